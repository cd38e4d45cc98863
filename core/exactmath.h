#pragma once
// Exact integer arithmetic for geometry: products of board coordinates need 64 bits and
// their triple products up to 96, so the exact tests (collinearity, sides, crossings) are
// done in 128-bit integers and only then rounded back.
#include <cstdint>
#include <limits>

#include "core/point.h"

using WIDE = __int128;

// (a - o) x (b - o): positive when o, a, b turn anticlockwise.
inline WIDE cross3(POINT o, POINT a, POINT b) {
    return static_cast<WIDE>(static_cast<int64_t>(a.x) - o.x) * (static_cast<int64_t>(b.y) - o.y) -
           static_cast<WIDE>(static_cast<int64_t>(a.y) - o.y) * (static_cast<int64_t>(b.x) - o.x);
}

inline int sign_of(WIDE v) {
    return (v > 0) - (v < 0);
}

// num / den rounded to the closest integer, an exact half to the even one (den != 0).
inline WIDE round_div_even(WIDE num, WIDE den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    WIDE q = num / den, r = num % den;
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    WIDE twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0)) q += 1;
    return q;
}

inline int32_t clamp32(WIDE v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Wraps like the 32-bit arithmetic of stored coordinates, without undefined behaviour.
inline int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
