#pragma once
// A placement: mirror by the flags (bit 0 mirrors x, bit 1 mirrors y), then rotate about
// the origin by the rotation (tenths of a degree, anticlockwise), then add the offset.
// Exact for quarter turns.
#include <cstdint>

#include "core/point.h"

struct TRANSFORM {
    int32_t x;
    int32_t y;
    int16_t rotation;
    int16_t mirror_flags;

    bool operator==(const TRANSFORM&) const = default;

    // XORs the flags in; a mirror of one axis also negates the rotation.
    void mirror(int flags);
    // This transform followed by other, in place (compose_into: into out).
    void compose(const TRANSFORM& other);
    void compose_into(const TRANSFORM& other, TRANSFORM& out) const;
    // This transform followed by the inverse of other.
    void compose_inverse(const TRANSFORM& other);
    void compose_inverse_into(const TRANSFORM& other, TRANSFORM& out) const;
    void inverse(TRANSFORM& out) const;
    // Both mirror flags become a half turn; the rotation is brought into -1799..1800.
    void normalise();
    // 1 when the rotation is a quarter turn either way (|rotation| 900 or 2700).
    int is_quarter_turn() const;
    // Converts old units: the offset becomes numerator * offset / denominator, computed in
    // 64 bits and kept within 32 bits. Old units stored whole degrees, so the rotation is
    // multiplied by 10 when numerator > 1 and denominator == 1 and divided by 10 when
    // numerator == 1 and denominator > 1 (modulo 3600). A denominator below 1 changes nothing.
    void scale(int32_t numerator, int32_t denominator);

    POINT offset() const { return {x, y}; }
};

// Transforms four consecutive points (the control points of a Bézier curve).
void transform_four_points(const TRANSFORM& t, POINT* points);
