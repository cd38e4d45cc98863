/*
 * Approximates a quarter ellipse by a chain of unit steps between two offsets. The walk runs
 * wholly in first-quadrant offsets, and each point reached is then mirrored and moved to board
 * coordinates. The state must be initialised first, which already yields the start point; each
 * step then adds one more. The list builder drives the same walk and stores every point.
 */
#include "core/ellipsestep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/exactmath.h"
#include "core/slist.h"

namespace {

POINT to_board(const ELLIPSESTEP& s, POINT local) {
    const int64_t x = (s.quadrant == 1 || s.quadrant == 2) ? -static_cast<int64_t>(local.x) : local.x;
    const int64_t y = (s.quadrant == 2 || s.quadrant == 3) ? -static_cast<int64_t>(local.y) : local.y;
    return {wrap32(s.centre.x + x), wrap32(s.centre.y + y)};
}

// How far a point lies off the ellipse: |x²/a² + y²/b² - 1|. A radius of 0 (a flat
// ellipse) is treated as a tiny one so that the walk still runs along the axis.
double miss(const ELLIPSESTEP& s, int64_t x, int64_t y) {
    const double a = std::max(s.rx, 1e-6), b = std::max(s.ry, 1e-6);
    const double fx = static_cast<double>(x) / a, fy = static_cast<double>(y) / b;
    return std::fabs(fx * fx + fy * fy - 1.0);
}

POINT absolute(POINT p) {
    // The absolute value is taken in 64 bits, because that of -2147483648 does not fit in 32; it
    // is clamped to 2147483647.
    return {clamp32(std::llabs(p.x)), clamp32(std::llabs(p.y))};
}

} // namespace

void ellipse_step_init(ELLIPSESTEP& s, POINT centre, POINT start, POINT end, double rx, double ry,
                       int quadrant) {
    s.centre = centre;
    s.start = absolute(start);
    s.end = absolute(end);
    s.rx = std::fabs(rx);
    s.ry = std::fabs(ry);
    s.quadrant = quadrant & 3;
    s.local = s.start;
    s.current = to_board(s, s.local);
    // With equal start and end there is nothing to walk, and the start is the single point.
    s.active = s.local == s.end ? 0 : 1;
}

int ellipse_step_next(ELLIPSESTEP& s) {
    if (!s.active) return 0;
    const int64_t x = s.local.x, y = s.local.y;
    // The signs point toward the end, and an axis that has arrived gets 0. No step overshoots, so
    // the walk takes exactly |dx| + |dy| steps.
    const int64_t sx = s.end.x > x ? 1 : s.end.x < x ? -1 : 0;
    const int64_t sy = s.end.y > y ? 1 : s.end.y < y ? -1 : 0;
    bool step_x;
    if (sx == 0)
        step_x = false;
    else if (sy == 0)
        step_x = true;
    else
        step_x = miss(s, x + sx, y) <= miss(s, x, y + sy);
    if (step_x)
        s.local.x = static_cast<int32_t>(x + sx);
    else
        s.local.y = static_cast<int32_t>(y + sy);
    s.current = to_board(s, s.local);
    if (s.local == s.end) s.active = 0;
    return 1;
}

void ellipse_quadrant_points(POINT centre, POINT start, POINT end, double rx, double ry, SLIST& list,
                             int direction) {
    const int quadrant = rx >= 1 ? (ry >= 1 ? 0 : 3) : (ry >= 1 ? 1 : 2);
    ELLIPSESTEP s;
    ellipse_step_init(s, centre, start, end, rx, ry, quadrant);
    auto put = [&](POINT p) {
        if (direction == 0)
            point_slist_push_back(list, p);
        else
            point_slist_push_front(list, p);
    };
    // The start is stored before the loop, since stepping yields only the points after it.
    put(s.current);
    while (ellipse_step_next(s))
        put(s.current);
}
