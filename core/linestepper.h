#pragma once
// Walks the integer points of a segment one step along its major axis at a time.
#include <cstdint>

struct SEGMENT;

struct LINESTEPPER {
    int32_t major, minor, error, count;
    int32_t x_step, y_step;             // +1 or -1
    int32_t major_x_step, major_y_step; // the step along the major axis
    int32_t x, y;                       // the current point
    int32_t active;

    void start(const SEGMENT& s);
    // Moves one step (along the major axis, or diagonally when the error term says so);
    // the y step taken. When all steps are done the stepper becomes inactive and stays put.
    int step();
};
