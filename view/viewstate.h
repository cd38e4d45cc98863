#pragma once
// What the views show the design with: the display unit of coordinate readouts, the origin the
// readout counts from and the background colour of the screen views. The editor sets it from
// its settings and commands; the screen devices, readouts and rubber bands read it.
#include <cstdint>

#include "core/point.h"

struct VIEWSTATE {
    int32_t metric_units = 0;      // 1: coordinates in mm, 0: in thou
    POINT readout_origin{0, 0};    // the readout counts from here
    int32_t screen_background = 0; // 0x00BBGGRR of the views' background
};

extern VIEWSTATE view_state;
