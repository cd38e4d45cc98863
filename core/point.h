#pragma once
// The one point type of the program: a position in length units of 10 nm.
// It is also the point of the platform's Win32-style calls (same layout: two 32-bit
// integers), which is why it lives in a header of its own with no other dependencies.
#include <cstdint>

struct TRANSFORM;

struct POINT {
    int32_t x;
    int32_t y;

    // Geometry operations (defined with the rest of the geometry). Angles are tenths of a
    // degree, anticlockwise; mirror flags: bit 0 negates x, bit 1 negates y.
    bool operator==(const POINT&) const = default;
    POINT add(POINT other) const;
    POINT sub(POINT other) const;
    POINT negate() const;
    // sqrt(dx² + dy²) in doubles, truncated.
    static int32_t distance(POINT a, POINT b);
    void mirror(int flags);
    // About the origin; quarter turns are exact, other angles rounded.
    void rotate(int angle);
    // Mirror, rotate, then add the origin; unplace undoes it.
    void place(POINT origin, int angle, int flags);
    void unplace(POINT origin, int angle, int flags);
    void transform(const TRANSFORM& t);
};
