#pragma once
// The eight edit handles of a box of width w and height h in its own frame (corner (0, 0) at
// its placement), shared by box graphics and bitmaps: 0-3 the corners (0, 0), (w, 0), (w, h),
// (0, h), 4 and 5 the bottom and top edges, 6 and 7 the left and right edges.
#include <cstdint>

#include "core/point.h"

struct BOXHANDLE {
    POINT at;
    int32_t cursor;
};

// Handle i (0-7) of the box.
BOXHANDLE box_handle(int index, int32_t w, int32_t h);
// Moves the corner or edge of handle i to the point (in the box's frame): the edges left,
// bottom, right and top change as the handle says. 0 for an index outside 0-7.
int box_move_handle(int index, POINT p, int32_t& left, int32_t& bottom, int32_t& right, int32_t& top);
