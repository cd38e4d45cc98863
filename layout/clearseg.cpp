#include "layout/clearseg.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "layout/registry.h"

namespace {
double point_to_segment(POINT p, const SEGMENT& s) {
    const double ax = s.a.x, ay = s.a.y, dx = double(s.b.x) - ax, dy = double(s.b.y) - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy));
}

double point_to_box(POINT p, const BOX& b) {
    const double dx = p.x < b.x1 ? double(b.x1) - p.x : p.x > b.x2 ? double(p.x) - b.x2 : 0;
    const double dy = p.y < b.y1 ? double(b.y1) - p.y : p.y > b.y2 ? double(p.y) - b.y2 : 0;
    return std::hypot(dx, dy);
}

double segment_to_segment(const SEGMENT& s, const SEGMENT& t) {
    if (segment_intersection(s, t, nullptr) != 0) return 0;
    return std::min({point_to_segment(s.a, t), point_to_segment(s.b, t), point_to_segment(t.a, s),
                     point_to_segment(t.b, s)});
}
} // namespace

CLEARSEG::CLEARSEG(int item_kind, const STRATEGY* net_strategy, int on_layer, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2, int32_t track_width)
    : CLEARSHAPE(item_kind, net_strategy, on_layer), segment{{x1, y1}, {x2, y2}}, width(track_width) {
    extent = segment.bounds();
    extent.inflate(width / 2 + largest_clearance());
}

double CLEARSEG::distance_to_box(const BOX& box) const {
    if (box.is_empty()) return HUGE_VAL;
    double d = 0;
    if (box.clip_test(segment) == 0) {
        const POINT corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
        d = std::min(point_to_box(segment.a, box), point_to_box(segment.b, box));
        for (POINT c : corners)
            d = std::min(d, point_to_segment(c, segment));
    }
    return std::max(0.0, d - width / 2.0);
}

double CLEARSEG::distance_to_track(const SEGMENT& s, int32_t other_width) const {
    return std::max(0.0, segment_to_segment(segment, s) - (width + other_width) / 2.0);
}

int CLEARSEG::clip_to_clearance(POINT fixed, POINT& moving, NET net, PTRARRAY* markers) const {
    auto clear = [&](POINT to) {
        CLEARSEG probe(kind, strategy, layer, fixed.x, fixed.y, to.x, to.y, width);
        return !check_clearance(probe, net, markers);
    };
    if (clear(moving)) return 0;
    POINT good = fixed, bad = moving;
    while (std::abs(int64_t{bad.x} - good.x) > 1 || std::abs(int64_t{bad.y} - good.y) > 1) {
        const POINT mid = SEGMENT{good, bad}.midpoint();
        if (mid == good || mid == bad) break;
        (clear(mid) ? good : bad) = mid;
    }
    moving = good;
    return 1;
}
