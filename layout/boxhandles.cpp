/*
 * Translates between handle numbers and box geometry: one function gives a handle's place and
 * cursor, the other applies a dragged point to the edges. Both switches must keep the same
 * numbering.
 */
#include "layout/boxhandles.h"

#include "core/edithandle.h"

BOXHANDLE box_handle(int index, int32_t w, int32_t h) {
    switch (index) {
    case 0:
        return {{0, 0}, CURSOR_SIZENESW};
    case 1:
        return {{w, 0}, CURSOR_SIZENWSE};
    case 2:
        return {{w, h}, CURSOR_SIZENESW};
    case 3:
        return {{0, h}, CURSOR_SIZENWSE};
    case 4:
        return {{w / 2, 0}, CURSOR_SIZENS};
    case 5:
        return {{w / 2, h}, CURSOR_SIZENS};
    case 6:
        return {{0, h / 2}, CURSOR_SIZEWE};
    // Every index outside 0-6 lands here, not just 7, whereas box_move_handle refuses an index it
    // does not know.
    default:
        return {{w, h / 2}, CURSOR_SIZEWE};
    }
}

// Edges are not put back in order: dragging the left edge past the right one leaves left greater
// than right.
int box_move_handle(int index, POINT p, int32_t& left, int32_t& bottom, int32_t& right, int32_t& top) {
    switch (index) {
    case 0:
        left = p.x;
        bottom = p.y;
        return 1;
    case 1:
        right = p.x;
        bottom = p.y;
        return 1;
    case 2:
        right = p.x;
        top = p.y;
        return 1;
    case 3:
        left = p.x;
        top = p.y;
        return 1;
    case 4:
        bottom = p.y;
        return 1;
    case 5:
        top = p.y;
        return 1;
    case 6:
        left = p.x;
        return 1;
    case 7:
        right = p.x;
        return 1;
    default:
        return 0;
    }
}
