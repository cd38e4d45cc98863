#pragma once
// An elliptic quarter arc as arcs and their records hold it: centre, start and end points and
// two signed radii, whose signs choose the quadrant (x radius < 1: left half; y radius < 1:
// lower half).
#include <cstdint>

struct ARCDESC {
    int32_t cx, cy;
    int32_t sx, sy; // start
    int32_t ex, ey; // end
    int32_t rx, ry;
};
