#include "core/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/exactmath.h"
#include "core/geometry.h"
#include "core/rounding.h"
#include "core/segment.h"
#include "core/transform.h"

namespace {

bool collinear(POINT a, POINT b, POINT c) {
    return cross3(a, b, c) == 0;
}

bool between(int32_t v, int32_t a, int32_t b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

WIDE sq_distance(POINT a, POINT b) {
    WIDE dx = static_cast<int64_t>(a.x) - b.x, dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

POLYGON POLYGON::from_points(const POINT* points, int32_t n) {
    POLYGON p;
    if (n <= 0 || points == nullptr) return p;
    p.points_ = new POINT[static_cast<size_t>(n)];
    std::memcpy(p.points_, points, sizeof(POINT) * static_cast<size_t>(n));
    p.capacity_ = p.count_ = n;
    p.update_bbox();
    return p;
}

POLYGON POLYGON::from_box(const BOX& box) {
    POLYGON p;
    p.set_box(box);
    return p;
}

POLYGON::POLYGON(const POLYGON& other)
    : capacity_(other.capacity_), count_(other.count_), bbox_(other.bbox_) {
    if (capacity_ > 0) {
        points_ = new POINT[static_cast<size_t>(capacity_)];
        std::memcpy(points_, other.points_, sizeof(POINT) * static_cast<size_t>(count_));
    }
}

POLYGON& POLYGON::operator=(const POLYGON& other) {
    if (this != &other) {
        POLYGON copy(other);
        *this = std::move(copy);
    }
    return *this;
}

POLYGON::POLYGON(POLYGON&& other) noexcept
    : capacity_(other.capacity_), count_(other.count_), points_(other.points_), bbox_(other.bbox_) {
    other.capacity_ = other.count_ = 0;
    other.points_ = nullptr;
    other.bbox_ = BOX();
}

POLYGON& POLYGON::operator=(POLYGON&& other) noexcept {
    if (this != &other) {
        delete[] points_;
        capacity_ = other.capacity_;
        count_ = other.count_;
        points_ = other.points_;
        bbox_ = other.bbox_;
        other.capacity_ = other.count_ = 0;
        other.points_ = nullptr;
        other.bbox_ = BOX();
    }
    return *this;
}

POLYGON::~POLYGON() {
    delete[] points_;
}

void POLYGON::clear() {
    count_ = 0;
    bbox_ = BOX();
}

void POLYGON::set_box(const BOX& box) {
    clear();
    append({box.x1, box.y1});
    append({box.x1, box.y2});
    append({box.x2, box.y2});
    append({box.x2, box.y1});
}

void POLYGON::set_capacity(int32_t n) {
    n = std::max(n, count_);
    if (n == capacity_) return;
    POINT* points = n > 0 ? new POINT[static_cast<size_t>(n)] : nullptr;
    if (count_ > 0) std::memcpy(points, points_, sizeof(POINT) * static_cast<size_t>(count_));
    delete[] points_;
    points_ = points;
    capacity_ = n;
}

void POLYGON::push(POINT p) {
    if (count_ == capacity_) set_capacity(capacity_ == 0 ? 10 : capacity_ * 2);
    points_[count_++] = p;
    bbox_.extend(p);
}

void POLYGON::append(POINT p) {
    if (count_ > 0 && points_[count_ - 1] == p) return;
    if (count_ >= 2 && collinear(points_[count_ - 2], points_[count_ - 1], p)) {
        points_[count_ - 1] = p;
        bbox_.extend(p);
        return;
    }
    push(p);
}

void POLYGON::remove_point(int32_t index) {
    std::memmove(points_ + index, points_ + index + 1,
                 sizeof(POINT) * static_cast<size_t>(count_ - index - 1));
    --count_;
}

void POLYGON::close() {
    if (count_ < 3) return;
    const POINT first = points_[0];
    if (collinear(points_[0], points_[1], points_[count_ - 1])) remove_point(0);
    if (count_ >= 2 && collinear(points_[count_ - 2], points_[count_ - 1], first)) remove_point(count_ - 1);
}

void POLYGON::simplify() {
    POLYGON rebuilt;
    for (int32_t i = 0; i < count_; ++i)
        rebuilt.append(points_[i]);
    rebuilt.close();
    *this = std::move(rebuilt);
}

void POLYGON::translate(POINT offset) {
    for (int32_t i = 0; i < count_; ++i)
        points_[i] = points_[i].add(offset);
    if (!bbox_.is_empty()) {
        POINT lo = POINT{bbox_.x1, bbox_.y1}.add(offset), hi = POINT{bbox_.x2, bbox_.y2}.add(offset);
        bbox_ = BOX::raw(lo.x, lo.y, hi.x, hi.y);
    }
}

void POLYGON::update_bbox() {
    bbox_ = BOX();
    for (int32_t i = 0; i < count_; ++i)
        bbox_.extend(points_[i]);
}

void POLYGON::transform(const TRANSFORM& t) {
    for (int32_t i = 0; i < count_; ++i)
        points_[i].transform(t);
    bbox_.transform(t);
}

int POLYGON::orientation() const {
    double sum = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const POINT& p = points_[i];
        const POINT& q = points_[(i + 1) % count_];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return sum >= 0 ? 1 : 0;
}

void POLYGON::offset(int32_t d) {
    if (count_ == 0) return;
    const double u = orientation() ? d : -static_cast<double>(d);
    POINT* moved = new POINT[static_cast<size_t>(capacity_)];
    for (int32_t i = 0; i < count_; ++i) {
        const POINT& V = points_[i];
        // The neighbours are the nearest points that differ from V, so a repeated point
        // moves with its twin instead of dividing by zero.
        int32_t back = 1, ahead = 1;
        while (back < count_ && at(i - back) == V)
            ++back;
        while (ahead < count_ && at(i + ahead) == V)
            ++ahead;
        if (back == count_) {
            moved[i] = V;
            continue;
        }
        const POINT& P = at(i - back);
        const POINT& N = at(i + ahead);
        const double v = static_cast<double>(P.x) - V.x, t = static_cast<double>(P.y) - V.y;
        const double o = static_cast<double>(N.x) - V.x, w = static_cast<double>(N.y) - V.y;
        const double g = std::hypot(v, t), h = std::hypot(o, w);
        if (cross3(V, N, P) != 0) {
            const double A = o * t - v * w;
            moved[i].x = round_to_int((o * (t * V.x - g * u) - v * (h * u + V.x * w)) / A);
            moved[i].y = round_to_int((t * (o * V.y - h * u) - w * (v * V.y + g * u)) / A);
            continue;
        }
        // The edges run in line here: V moves along the normal of its incoming edge.
        moved[i].x = round_to_int(V.x - u * t / g);
        moved[i].y = round_to_int(V.y + u * v / g);
    }
    delete[] points_;
    points_ = moved;
    update_bbox();
}

int POLYGON::is_simple() const {
    for (int32_t i = 0; i < count_; ++i) {
        SEGMENT e{points_[i], at(i + 1)};
        for (int32_t j = i + 2; j < count_; ++j) {
            if (i == 0 && j == count_ - 1) continue; // the last edge joins the first
            SEGMENT f{points_[j], at(j + 1)};
            if (segment_intersection(e, f, nullptr) != 0) return 0;
        }
    }
    return 1;
}

int POLYGON::is_convex() const {
    int seen = 0;
    for (int32_t i = 0; i < count_; ++i) {
        int s = sign_of(cross3(points_[i], at(i + 1), at(i + 2)));
        if (s == 0) continue;
        if (seen != 0 && s != seen) return 0;
        seen = s;
    }
    return 1;
}

int POLYGON::on_boundary(POINT p) const {
    if (count_ == 0 || !bbox_.contains(p)) return 0;
    for (int32_t i = 0; i < count_; ++i) {
        const POINT& a = points_[i];
        const POINT& b = at(i + 1);
        if (between(p.x, a.x, b.x) && between(p.y, a.y, b.y) && collinear(a, b, p)) return 1;
    }
    return 0;
}

int32_t POLYGON::boundary_distance(POINT p) const {
    int32_t best = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < count_; ++i)
        best = std::min(best, SEGMENT{points_[i], at(i + 1)}.distance_to(p));
    return best;
}

int POLYGON::contains(POINT p) const {
    if (count_ == 0 || !bbox_.contains(p)) return 0;
    int crossings = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const POINT& vi = points_[i];
        const POINT& vj = at(i + 1);
        if (vi == p) return 1;
        if (vi.y == p.y && vj.y == p.y && between(p.x, vi.x, vj.x)) return 1;
        if ((vi.y < p.y && p.y < vj.y) || (vj.y < p.y && p.y < vi.y)) {
            // (p.y - vi.y)(vj.x - vi.x) - (vj.y - vi.y)(p.x - vi.x)
            int f = sign_of(cross3(vi, vj, p));
            if (f == 0) return 1;
            if ((vj.y > vi.y && f < 0) || (vj.y < vi.y && f > 0)) ++crossings;
            continue;
        }
        // An edge with one end on the line through p (at or left of p) and the other end
        // above it counts once.
        if ((vi.y == p.y && vi.x <= p.x && vj.y > p.y) || (vj.y == p.y && vj.x <= p.x && vi.y > p.y))
            ++crossings;
    }
    return crossings % 2;
}

int corner_angle_class(POINT a, POINT c, POINT e) {
    WIDE ae = sq_distance(a, e), sides = sq_distance(a, c) + sq_distance(c, e);
    return ae < sides ? 1 : ae == sides ? 0 : -1;
}
