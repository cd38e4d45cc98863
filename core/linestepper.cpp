/*
 * An integer error term spreads the minor-axis steps evenly over the major axis; start() must run
 * before step().
 */
#include "core/linestepper.h"

#include <cstdlib>

#include "core/exactmath.h"
#include "core/segment.h"

void LINESTEPPER::start(const SEGMENT& s) {
    const int64_t dx = static_cast<int64_t>(s.b.x) - s.a.x, dy = static_cast<int64_t>(s.b.y) - s.a.y;
    // Differences are taken in 64 bits, as two 32-bit coordinates can lie further apart than 32
    // bits hold.
    const int32_t adx = clamp32(std::llabs(dx)), ady = clamp32(std::llabs(dy));
    x_step = dx < 0 ? -1 : 1;
    y_step = dy < 0 ? -1 : 1;
    if (ady < adx) {
        major = adx;
        minor = ady;
        major_x_step = x_step;
        major_y_step = 0;
    } else {
        major = ady;
        minor = adx;
        major_x_step = 0;
        major_y_step = y_step;
    }
    error = major / 2;
    x = s.a.x;
    y = s.a.y;
    count = 0;
    active = 1;
}

int LINESTEPPER::step() {
    if (!active) return 0;
    if (count >= major) {
        active = 0;
        return 0;
    }
    // From (0,0) to (4,2) error starts at 2; e is 0, -2, 0, -2, so steps alternate between
    // diagonal and straight.
    const int64_t e = static_cast<int64_t>(error) + minor - major;
    int taken;
    if (e < 0) {
        error += minor; // stays below major
        x += major_x_step;
        y += major_y_step;
        taken = major_y_step;
    } else {
        error = static_cast<int32_t>(e);
        x += x_step;
        y += y_step;
        taken = y_step;
    }
    ++count;
    return taken;
}
