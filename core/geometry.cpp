/*
 * Intersects segments, circles and boxes on integer coordinates. Both segment tests first settle
 * the simple cases through one shared helper, then either compute a crossing or compare the two
 * lines for collinearity. Their crossing and the box clipping use wide integers, so that only the
 * final division rounds, while the circle test works in doubles. Rounded points are checked
 * against the segments' bounding boxes, since the formulas describe endless lines.
 */
#include "core/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/exactmath.h"

namespace {

bool horizontal(const SEGMENT& s) {
    return s.a.y == s.b.y;
}

bool vertical(const SEGMENT& s) {
    return s.a.x == s.b.x;
}

// A zero-length segment against any other: the point when it lies on the other.
int point_on_segment(POINT p, const SEGMENT& t, POINT* out) {
    // A zero cross product puts p on the endless line through t; the box check limits that to the
    // segment itself.
    if (!t.bounds().contains(p) || cross3(t.a, t.b, p) != 0) return 0;
    if (out != nullptr) *out = p;
    return 1;
}

// The crossing of two non-parallel lines, rounded exactly (numerators are 96-bit).
POINT line_crossing(const SEGMENT& s, const SEGMENT& t) {
    // The coordinates are widened before subtracting, because the difference of two 32-bit values
    // can need 33 bits.
    const WIDE dx1 = static_cast<int64_t>(s.b.x) - s.a.x, dy1 = static_cast<int64_t>(s.b.y) - s.a.y;
    const WIDE dx2 = static_cast<int64_t>(t.b.x) - t.a.x, dy2 = static_cast<int64_t>(t.b.y) - t.a.y;
    // Must not be zero, so callers rule out parallel lines first. For (0,0)-(4,4) and (0,4)-(4,0),
    // den is -32, xn -64 and yn 64, which gives the point (2,2).
    const WIDE den = dx1 * dy2 - dx2 * dy1;
    const WIDE xn = (static_cast<WIDE>(s.a.y) - t.a.y) * dx1 * dx2 + static_cast<WIDE>(t.a.x) * dx1 * dy2 -
                    static_cast<WIDE>(s.a.x) * dx2 * dy1;
    const WIDE yn = (static_cast<WIDE>(s.a.x) - t.a.x) * dy1 * dy2 + static_cast<WIDE>(t.a.y) * dy1 * dx2 -
                    static_cast<WIDE>(s.a.y) * dy2 * dx1;
    // yn is built with the roles of x and y exchanged, which flips the sign of the denominator.
    return {clamp32(round_div_even(xn, den)), clamp32(round_div_even(yn, -den))};
}

// Steps 1 and 2 of both intersection tests: -1 when the caller must go on.
int box_and_axis_cases(const SEGMENT& s, const SEGMENT& t, POINT* out) {
    if (!s.bounds().overlaps(t.bounds())) return 0;
    // The boxes of a horizontal and a vertical segment are lines themselves, so their overlap
    // already proves the crossing. A zero-length segment counts as both and can be settled here
    // too.
    if (horizontal(s) && vertical(t)) {
        if (out != nullptr) *out = {t.a.x, s.a.y};
        return 1;
    }
    if (vertical(s) && horizontal(t)) {
        if (out != nullptr) *out = {s.a.x, t.a.y};
        return 1;
    }
    // A point gets this far only against a slanted segment, where box overlap does not prove
    // contact.
    if (s.a == s.b) return point_on_segment(s.a, t, out);
    if (t.a == t.b) return point_on_segment(t.a, s, out);
    return -1;
}

// The point is written before the range check, so out can hold a crossing of the extended lines
// even when the result is 0.
int crossing_result(const SEGMENT& s, const SEGMENT& t, POINT* out) {
    POINT p = line_crossing(s, t);
    if (out != nullptr) *out = p;
    return s.bounds().contains(p) && t.bounds().contains(p) ? 1 : 0;
}

} // namespace

int segment_intersection(const SEGMENT& s, const SEGMENT& t, POINT* out) {
    int early = box_and_axis_cases(s, t, out);
    if (early >= 0) return early;
    const WIDE dx1 = static_cast<int64_t>(s.b.x) - s.a.x, dy1 = static_cast<int64_t>(s.b.y) - s.a.y;
    const WIDE dx2 = static_cast<int64_t>(t.b.x) - t.a.x, dy2 = static_cast<int64_t>(t.b.y) - t.a.y;
    // Compared in wide integers, so the parallel test is exact. The boxes are known to overlap
    // here, so collinear segments share at least one point.
    if (dx2 * dy1 != dx1 * dy2) return crossing_result(s, t, out);
    // Parallel: collinear when t's start lies on s's line (the intercepts are equal).
    return cross3(s.a, s.b, t.a) == 0 ? 2 : 0;
}

int segment_intersection_tol(const SEGMENT& s, const SEGMENT& t, double tolerance, POINT* out) {
    int early = box_and_axis_cases(s, t, out);
    if (early >= 0) return early;
    const double dx1 = static_cast<double>(s.b.x) - s.a.x, dy1 = static_cast<double>(s.b.y) - s.a.y;
    const double dx2 = static_cast<double>(t.b.x) - t.a.x, dy2 = static_cast<double>(t.b.y) - t.a.y;
    const double p1 = dx2 * dy1, p2 = dx1 * dy2;
    // Products of large differences exceed the 53 bits of a double, so exact parallelism is
    // decided in integers; this keeps a zero denominator out of line_crossing.
    const bool exactly_parallel = static_cast<WIDE>(static_cast<int64_t>(dx2)) * static_cast<int64_t>(dy1) ==
                                  static_cast<WIDE>(static_cast<int64_t>(dx1)) * static_cast<int64_t>(dy2);
    // With tolerance 0.001, directions (1000,1000) and (1000,1001) give products 1000000 and
    // 1001000; their difference 1000 is below the limit 2001, so they count as parallel.
    if (!exactly_parallel && std::fabs(p1 - p2) > tolerance * (std::fabs(p1) + std::fabs(p2)))
        return crossing_result(s, t, out);
    double c1, c2;
    // Flat lines are compared by where they cross x = 0, steep ones by where they cross y = 0,
    // which avoids dividing by a small difference.
    if (std::fabs(dx1) > std::fabs(dy1) && dx1 != 0 && dx2 != 0) {
        c1 = s.a.y - s.a.x * dy1 / dx1;
        c2 = t.a.y - t.a.x * dy2 / dx2;
    } else if (dy1 != 0 && dy2 != 0) {
        c1 = s.a.x - s.a.y * dx1 / dy1;
        c2 = t.a.x - t.a.y * dx2 / dy2;
    } else {
        return 0;
    }
    // The allowance grows with the intercepts: 5000 and 5008 differ by 8, within 0.001 * 10008,
    // and count as equal.
    return std::fabs(c1 - c2) <= tolerance * (std::fabs(c1) + std::fabs(c2)) ? 2 : 0;
}

int circle_segment_intersection(const CIRCLE& c, const SEGMENT& s, POINT* entry, POINT* exit) {
    const POINT centre{c.x, c.y};
    BOX around =
        BOX::raw(wrap32(static_cast<int64_t>(c.x) - c.radius), wrap32(static_cast<int64_t>(c.y) - c.radius),
                 wrap32(static_cast<int64_t>(c.x) + c.radius), wrap32(static_cast<int64_t>(c.y) + c.radius));
    const BOX bounds = s.bounds();
    if (!bounds.overlaps(around)) return 0;
    if (s.distance_to(centre) > c.radius) return 0;
    const bool start_inside = POINT::distance(s.a, centre) <= c.radius;
    const bool end_inside = POINT::distance(s.b, centre) <= c.radius;
    if (start_inside && end_inside) return 0;
    // A start inside leaves only the exit possible (2), an end inside only the entry (1); with
    // both outside, both are candidates.
    int mask = start_inside ? 2 : end_inside ? 1 : 3;

    const double r2 = static_cast<double>(c.radius) * c.radius;
    POINT in{}, out{};
    if (horizontal(s)) {
        const double dy = static_cast<double>(s.a.y) - c.y;
        // Half the chord length: radius 5 and a segment 3 units from the centre give 4. The
        // direction of the segment then decides which side is the entry.
        const int32_t h = truncate_to_int(std::sqrt(std::max(0.0, r2 - dy * dy)));
        const int32_t left = wrap32(static_cast<int64_t>(c.x) - h),
                      right = wrap32(static_cast<int64_t>(c.x) + h);
        in = {s.b.x >= s.a.x ? left : right, s.a.y};
        out = {s.b.x >= s.a.x ? right : left, s.a.y};
    } else if (vertical(s)) {
        const double dx = static_cast<double>(s.a.x) - c.x;
        const int32_t h = truncate_to_int(std::sqrt(std::max(0.0, r2 - dx * dx)));
        const int32_t low = wrap32(static_cast<int64_t>(c.y) - h),
                      high = wrap32(static_cast<int64_t>(c.y) + h);
        in = {s.a.x, s.b.y >= s.a.y ? low : high};
        out = {s.a.x, s.b.y >= s.a.y ? high : low};
    } else {
        const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The length cannot be zero, because a zero-length segment counts as horizontal and took
        // the first branch.
        const double ux = dx / length, uy = dy / length;
        const double along =
            (static_cast<double>(c.x) - s.a.x) * ux + (static_cast<double>(c.y) - s.a.y) * uy;
        // The foot of the perpendicular from the centre; the crossings lie half a chord before and
        // after it along the segment's direction.
        const double fx = s.a.x + along * ux, fy = s.a.y + along * uy;
        const double cf2 = (fx - c.x) * (fx - c.x) + (fy - c.y) * (fy - c.y);
        const double h = std::sqrt(std::max(0.0, r2 - cf2));
        in = {round_to_int(fx - h * ux), round_to_int(fy - h * uy)};
        out = {round_to_int(fx + h * ux), round_to_int(fy + h * uy)};
    }
    // A crossing of the extended line beyond the segment's ends loses its bit. Both points are
    // still written out, so callers must go by the mask.
    if (!bounds.contains(in)) mask &= ~1;
    if (!bounds.contains(out)) mask &= ~2;
    if (entry != nullptr) *entry = in;
    if (exit != nullptr) *exit = out;
    return mask;
}

int32_t circle_edge_distance(const CIRCLE& c, POINT p) {
    const int64_t d = static_cast<int64_t>(POINT::distance(p, {c.x, c.y})) - c.radius;
    return clamp32(d < 0 ? -d : d);
}

namespace {

// Points on the box edges count as inside. Bits 1 and 2 mean above y2 and below y1, bits 4 and 8
// beyond x2 and before x1.
int outcode(POINT p, const BOX& box) {
    int code = 0;
    if (p.y > box.y2)
        code |= 1;
    else if (p.y < box.y1)
        code |= 2;
    if (p.x > box.x2)
        code |= 4;
    else if (p.x < box.x1)
        code |= 8;
    return code;
}

} // namespace

int clip_segment_to_box(SEGMENT& s, const BOX& box) {
    // Works on a copy, so that a rejected segment stays unchanged.
    SEGMENT c = s;
    int ca = outcode(c.a, box), cb = outcode(c.b, box);
    // Each move puts one coordinate on the box; rounding of the other can at worst bring
    // back a bit a few times, so the loop is bounded and ends by clamping.
    for (int round = 0; round < 16; ++round) {
        if ((ca | cb) == 0) {
            s = c;
            return 1;
        }
        // A shared bit puts both ends beyond the same edge, so nothing can remain. Past this check
        // the ends differ in the coordinate being cut, and the divisor below is not zero.
        if (ca & cb) return 0;
        POINT& p = ca != 0 ? c.a : c.b;
        const int code = ca != 0 ? ca : cb;
        const WIDE dx = static_cast<int64_t>(c.b.x) - c.a.x, dy = static_cast<int64_t>(c.b.y) - c.a.y;
        if (code & 3) {
            const int32_t edge = (code & 1) ? box.y2 : box.y1;
            // Moving (0,0) towards (20,10) to the edge y = 5 gives x = 0 + 20 * 5 / 10 = 10.
            p.x = clamp32(p.x + round_div_even(dx * (static_cast<WIDE>(edge) - p.y), dy));
            p.y = edge;
        } else {
            const int32_t edge = (code & 4) ? box.x2 : box.x1;
            p.y = clamp32(p.y + round_div_even(dy * (static_cast<WIDE>(edge) - p.x), dx));
            p.x = edge;
        }
        ca = outcode(c.a, box);
        cb = outcode(c.b, box);
    }
    if (ca & cb) return 0;
    c.a = {std::clamp(c.a.x, box.x1, box.x2), std::clamp(c.a.y, box.y1, box.y2)};
    c.b = {std::clamp(c.b.x, box.x1, box.x2), std::clamp(c.b.y, box.y1, box.y2)};
    s = c;
    return 1;
}

void cos_sin(int rotation, double& c, double& s) {
    // Brings negative angles and full turns into 0 to 3599: -900 becomes 2700. The quarter turns
    // are listed because std::cos of a rounded pi / 2 is not exactly 0.
    switch (((rotation % 3600) + 3600) % 3600) {
    case 0:
        c = 1, s = 0;
        return;
    case 900:
        c = 0, s = 1;
        return;
    case 1800:
        c = -1, s = 0;
        return;
    case 2700:
        c = 0, s = -1;
        return;
    default: {
        const double a = rotation * std::numbers::pi / 1800;
        c = std::cos(a);
        s = std::sin(a);
    }
    }
}
