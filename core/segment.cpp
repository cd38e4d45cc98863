/*
 * Computes direction, side, distances and points along a segment. Differences are widened to
 * double or 64 bits before subtracting, because two 32-bit coordinates can lie further apart than
 * 32 bits hold. distance_to decides between an end and the line, and leaves the latter to
 * line_distance.
 */
#include "core/segment.h"

#include <cmath>
#include <cstdlib>

#include "core/box.h"
#include "core/exactmath.h"
#include "core/geometry.h"
#include "core/rounding.h"

namespace {
double sq(double v) {
    return v * v;
}
} // namespace

BOX SEGMENT::bounds() const {
    return BOX::from_corners(a, b);
}

int32_t SEGMENT::length() const {
    return POINT::distance(a, b);
}

int SEGMENT::angle() const {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // The axis directions are answered first, which keeps a zero dx out of the division below and
    // gives a zero-length segment 0.
    if (dy == 0) return dx < 0 ? 1800 : 0;
    if (dx == 0) return dy > 0 ? 900 : 2700;
    const double q = std::atan(std::fabs(dy) / std::fabs(dx)) * 1800.0 / M_PI;
    // q is the angle to the x axis within one quadrant, unfolded here by the signs. From (0,0) to
    // (-10,10), q is 450 and the result 1800 - 450 = 1350.
    double angle = dx > 0 ? (dy > 0 ? q : 3600 - q) : (dy > 0 ? 1800 - q : 1800 + q);
    return round_to_int(angle);
}

int SEGMENT::side_of(POINT p) const {
    // (p.y - a.y)(b.x - a.x) - (p.x - a.x)(b.y - a.y) is the cross product (b - a) x (p - a).
    return sign_of(cross3(a, b, p));
}

int32_t SEGMENT::distance_to(POINT p) const {
    const double g = sq(static_cast<double>(b.x) - p.x) + sq(static_cast<double>(b.y) - p.y);
    const double h = sq(static_cast<double>(b.x) - a.x) + sq(static_cast<double>(b.y) - a.y);
    const double l = sq(static_cast<double>(a.x) - p.x) + sq(static_cast<double>(a.y) - p.y);
    // Compares squared sides: g >= h + l means the angle at a is at least 90 degrees, so a is
    // nearest. For a (0,0), b (10,0), p (-3,4): 185 >= 100 + 25 gives 5. A zero-length segment
    // always ends here, since h is 0 and g equals l.
    if (g >= h + l) return truncate_to_int(std::sqrt(l));
    if (l >= h + g) return truncate_to_int(std::sqrt(g));
    return line_distance(p);
}

int32_t SEGMENT::line_distance(POINT p) const {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
    if (dy == 0) return clamp32(std::llabs(static_cast<int64_t>(p.y) - a.y));
    if (dx == 0) return clamp32(std::llabs(static_cast<int64_t>(p.x) - a.x));
    // The cross product is the parallelogram's area; divided by the base length it gives the
    // height. Both dx and dy are nonzero by now, so the root is too.
    const double cross = static_cast<double>(cross3(a, b, p));
    return round_to_int(std::fabs(cross) /
                        std::sqrt(sq(static_cast<double>(dx)) + sq(static_cast<double>(dy))));
}

POINT SEGMENT::midpoint() const {
    return {static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
            static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
}

POINT SEGMENT::point_from_start(int32_t d) const {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // The divisor is the rounded length, so a d equal to it lands exactly on b. d is not limited:
    // a larger one goes beyond b, a negative one behind a.
    const int32_t l = round_to_int(std::sqrt(dx * dx + dy * dy));
    if (l == 0) return a;
    return a.add({round_to_int(d * dx / l), round_to_int(d * dy / l)});
}

POINT SEGMENT::point_from_end(int32_t d) const {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const int32_t l = round_to_int(std::sqrt(dx * dx + dy * dy));
    if (l == 0) return a;
    return b.sub({round_to_int(d * dx / l), round_to_int(d * dy / l)});
}

int SEGMENT::clip(const BOX& box) {
    return clip_segment_to_box(*this, box);
}
