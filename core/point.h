#pragma once
// The one point type of the program: a position in length units of 10 nm.
// It is also the point of the platform's Win32-style calls (same layout: two 32-bit
// integers), which is why it lives in a header of its own with no other dependencies.
#include <cstdint>

struct POINT {
    int32_t x;
    int32_t y;

    bool operator==(const POINT&) const = default;
    // Geometry operations are declared and defined with the rest of the geometry.
};
