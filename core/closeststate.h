#pragma once
// The search for the point of a shape closest to a target, shared by path editing and the
// editor's snapping. The caller keeps a flags word beside the state: 0 until a best point is
// found, then the marks of how it was found (3 for an end or a projection, 2 for the foot on
// a horizontal segment, 1 on a vertical one).
#include <cstdint>

#include "core/point.h"

struct SEGMENT;

struct CLOSESTSTATE {
    POINT target{0, 0};
    POINT best{0, 0};
};

// Each answers 1 when it improved the best point.
int closest_try_point(POINT candidate, int& flags, CLOSESTSTATE& state, int32_t maximum);
int closest_on_segment(const SEGMENT& segment, int& flags, CLOSESTSTATE& state, int32_t maximum);
// Every edge of the closed point list, the last closing to the first.
int closest_on_polygon(const POINT* points, int32_t count, int& flags, CLOSESTSTATE& state, int32_t maximum);
