#pragma once
// The one editor object of the program. Only the fields the drawing devices and the rubber
// bands read are here yet: the display unit, the origin of the coordinate readout and the
// screen background colour.
#include <cstdint>

#include "core/point.h"

class PCBEDITOR {
public:
    int32_t metric_units = 0;      // 1: coordinates in mm, 0: in thou
    POINT readout_origin{0, 0};    // the readout counts from here
    int32_t screen_background = 0; // 0x00BBGGRR of the views' background
};

extern PCBEDITOR pcb_editor;
