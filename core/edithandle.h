#pragma once
// The edit-handle record that graphics and layout objects hand to the editor: which handle,
// where it is, how it is drawn and which pointer shape it shows. The fields after the cursor
// belong to the editor's handle tracking.
#include <cstdint>

#include "core/point.h"

struct EDITHANDLE {
    int32_t index = 0;
    POINT position{0, 0};
    int32_t colour = 0;
    int32_t cursor = 0;
    int32_t editor[4] = {};
};

// The colours handles are drawn in: end points (white at start) and Bézier control points
// (cyan at start). The editor may change them.
extern int32_t edithandle_end_colour;
extern int32_t edithandle_control_colour;

// The standard pointer shapes of handles.
enum : int32_t {
    CURSOR_SIZEALL = 32640,
    CURSOR_SIZENWSE = 32642,
    CURSOR_SIZENESW = 32643,
    CURSOR_SIZEWE = 32644,
    CURSOR_SIZENS = 32645,
};
