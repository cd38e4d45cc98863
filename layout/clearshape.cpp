/*
 * Holds the clearance test common to all shapes and the segment geometry they measure with. A
 * shape takes its required clearances from its strategy when it is built; violates then compares
 * the larger demand of a pair with the gap between their borders. Distances run between centre
 * lines or outlines, and the line widths come off afterwards. Squares are computed in double, as
 * 32-bit products would overflow.
 */
#include "layout/clearshape.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/rounding.h"
#include "layout/strategy.h"

namespace {

double squared_distance(POINT a, POINT b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy;
}

} // namespace

// Without a strategy the clearances stay zero, so in a pair the other shape's demand decides. The
// halved width is truncated: a width of 5 gives 2.
CLEARSHAPE::CLEARSHAPE(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, int is_filled,
                       int32_t width)
    : kind(item_kind), clearances{}, layers(on_layers), filled(is_filled ? 1 : 0), half_width(width / 2) {
    if (strategy != nullptr) strategy->clearances(kind, clearances);
}

CLEARSHAPE::~CLEARSHAPE() = default;

// With distance 30 and half widths of 5 each, the actual gap is 20; a required 25 is violated if
// 25 - CLEARANCE_TOLERANCE is still above 20. Shapes without a common layer never conflict. The
// pair (required, actual) is written only on a violation.
int CLEARSHAPE::violates(const CLEARSHAPE& other, int32_t* out_pair) const {
    if (!layers.intersects(other.layers)) return 0;
    // Wide arithmetic: a shape without edges answers the largest distance.
    const int64_t actual =
        static_cast<int64_t>(distance_to_shape(other)) - (int64_t{half_width} + other.half_width);
    // A kind outside the table demands nothing instead of reading past the array.
    const auto demand = [](const CLEARSHAPE& s, int32_t against) {
        return against >= 0 && against < SHAPE_KINDS ? s.clearances[against] : 0;
    };
    const int32_t required = std::max(demand(*this, other.kind), demand(other, kind));
    if (int64_t{required} - CLEARANCE_TOLERANCE <= actual) return 0;
    if (out_pair != nullptr) {
        out_pair[0] = required;
        out_pair[1] = saturate_to_int(static_cast<double>(actual));
    }
    return 1;
}

int CLEARSHAPE::within(POINT p, int32_t distance) const {
    return int64_t{distance_to_point(p)} - half_width < distance;
}

const char* CLEARSHAPE::kind_name() const {
    static const char* const names[SHAPE_KINDS] = {"PAD", "TRACE", "TRACE", "GRAPHIC", "EDGE", "OCCA"};
    return kind >= 0 && kind < SHAPE_KINDS ? names[kind] : "";
}

void SHAPELIST::add(CLEARSHAPE* shape) {
    if (shape != nullptr) shapes_.emplace_back(shape);
}

void SHAPELIST::take_all(SHAPELIST& other) {
    // Taking from itself would append to the vector being walked and then clear it.
    if (&other == this) return;
    for (auto& s : other.shapes_)
        shapes_.push_back(std::move(s));
    other.shapes_.clear();
}

int shape_violates_any(const CLEARSHAPE& shape, const SHAPELIST& list) {
    for (int32_t i = 0; i < list.count(); ++i)
        if (shape.violates(*list[i], nullptr)) return 1;
    return 0;
}

int32_t point_distance(POINT a, POINT b) {
    return round_to_int(std::sqrt(squared_distance(a, b)));
}

// Compares squared sides to see where p projects. For (0, 0)-(10, 0) and p = (-3, 4), db = 185 is
// at least len + da = 125, so end a is nearest, at 5. For p = (4, 3) neither end wins, and the
// distance to the line, 3, counts.
int32_t segment_distance_to(const SEGMENT& s, POINT p) {
    const double da = squared_distance(p, s.a), db = squared_distance(p, s.b),
                 len = squared_distance(s.a, s.b);
    if (db >= len + da) return round_to_int(std::sqrt(da));
    if (len + db > da) return s.line_distance(p);
    return round_to_int(std::sqrt(db));
}

int32_t segment_farthest_end_distance(const SEGMENT& s, POINT p) {
    return std::max(point_distance(p, s.a), point_distance(p, s.b));
}

int32_t segment_segment_distance(const SEGMENT& a, const SEGMENT& b) {
    const int crossing = segment_intersection(a, b, nullptr);
    if (crossing == 1 || crossing == 2) return 0;
    // Segments that do not meet are closest at an end of one of them, so four end distances cover
    // every case.
    return std::min({segment_distance_to(a, b.a), segment_distance_to(a, b.b), segment_distance_to(b, a.a),
                     segment_distance_to(b, a.b)});
}

POINT segment_closest_point(POINT p, const SEGMENT& s) {
    const double da = squared_distance(p, s.a), db = squared_distance(p, s.b),
                 len = squared_distance(s.a, s.b);
    // A zero-length segment has da equal to db and returns here, so the division by len below
    // never sees zero.
    if (db >= len + da) return s.a;
    if (len + db > da) {
        const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
        const double t =
            (dx * (static_cast<double>(p.x) - s.a.x) + dy * (static_cast<double>(p.y) - s.a.y)) / len;
        return {round_to_int(s.a.x + t * dx), round_to_int(s.a.y + t * dy)};
    }
    return s.b;
}

// The answer lies on b. Only intersection result 1 is used as a point; otherwise the nearest end
// decides, either an end of b itself or the foot on b of an end of a.
POINT segment_closest_point_to_segment(const SEGMENT& a, const SEGMENT& b) {
    POINT crossing{0, 0};
    if (segment_intersection(a, b, &crossing) == 1) return crossing;
    const int32_t d[4] = {segment_distance_to(a, b.a), segment_distance_to(a, b.b),
                          segment_distance_to(b, a.a), segment_distance_to(b, a.b)};
    int k = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[k]) k = i;
    switch (k) {
    case 0:
        return b.a;
    case 1:
        return b.b;
    case 2:
        return segment_closest_point(a.a, b);
    default:
        return segment_closest_point(a.b, b);
    }
}

// On equal distances b is chosen.
POINT segment_farther_end(POINT p, const SEGMENT& s) {
    return squared_distance(p, s.b) >= squared_distance(p, s.a) ? s.b : s.a;
}

// An empty array gives 0, which callers cannot tell from a real minimum of 0.
int32_t int_array_min(const int32_t* values, int32_t n) {
    return n > 0 ? *std::min_element(values, values + n) : 0;
}

int32_t int_array_max(const int32_t* values, int32_t n) {
    return n > 0 ? *std::max_element(values, values + n) : 0;
}

POINT point_toward(POINT from, POINT to, int32_t d) {
    return SEGMENT{from, to}.point_from_start(d);
}
