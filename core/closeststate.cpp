#include "core/closeststate.h"

#include <cmath>

#include "core/exactmath.h"
#include "core/rounding.h"
#include "core/segment.h"

namespace {

// Squared lengths in 128 bits: the 32-bit products overflow at a few tenths of a millimetre,
// and across the whole coordinate range even 64 bits do not hold them.
WIDE squared(POINT a, POINT b) {
    const WIDE dx = static_cast<WIDE>(b.x) - a.x, dy = static_cast<WIDE>(b.y) - a.y;
    return dx * dx + dy * dy;
}

bool nearer(POINT candidate, const CLOSESTSTATE& state) {
    return squared(candidate, state.target) < squared(state.best, state.target);
}

} // namespace

int closest_try_point(POINT candidate, int& flags, CLOSESTSTATE& state, int32_t maximum) {
    if (POINT::distance(candidate, state.target) > maximum) return 0;
    if (flags != 0 && !nearer(candidate, state)) return 0;
    state.best = candidate;
    flags |= 3;
    return 1;
}

int closest_on_segment(const SEGMENT& s, int& flags, CLOSESTSTATE& state, int32_t maximum) {
    const POINT t = state.target;
    // |TA|², |TB|², |AB|² do not fit 32 bits beyond about 0.46 mm; the sums not even 63 bits
    // at the extremes, so they are compared in doubles.
    const double ta = static_cast<double>(squared(t, s.a)), tb = static_cast<double>(squared(t, s.b));
    const double ab = static_cast<double>(squared(s.a, s.b));
    if (!(ta < ab + tb && tb < ab + ta)) {
        return closest_try_point(ta <= tb ? s.a : s.b, flags, state, maximum);
    }
    if (s.line_distance(t) > maximum) return 0;
    int improved = closest_try_point(s.a, flags, state, maximum);
    improved |= closest_try_point(s.b, flags, state, maximum);
    POINT foot;
    int mark;
    if (s.a.y == s.b.y) {
        foot = {t.x, s.a.y};
        mark = 2;
    } else if (s.a.x == s.b.x) {
        foot = {s.a.x, t.y};
        mark = 1;
    } else {
        const double dx = static_cast<double>(s.b.x) - s.a.x, dy = static_cast<double>(s.b.y) - s.a.y;
        const double u =
            ((static_cast<double>(t.x) - s.a.x) * dx + (static_cast<double>(t.y) - s.a.y) * dy) / ab;
        foot = {round_to_int(s.a.x + u * dx), round_to_int(s.a.y + u * dy)};
        mark = 3;
    }
    if (flags == 0 || nearer(foot, state)) {
        state.best = foot;
        flags |= mark;
        improved = 1;
    }
    return improved;
}

int closest_on_polygon(const POINT* points, int32_t count, int& flags, CLOSESTSTATE& state, int32_t maximum) {
    int improved = 0;
    for (int32_t i = 0; i < count; ++i)
        improved |= closest_on_segment({points[i], points[(i + 1) % count]}, flags, state, maximum);
    return improved;
}
