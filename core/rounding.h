#pragma once
// Bringing results that left the integers back into them. Two rules, never to be mixed up:
// rounded = to the closest integer, an exact half to the even neighbour (the floating-point
// unit's default); truncated = toward zero. Results beyond the 32-bit range saturate, and
// a result that is not a number gives 0. (The system services own these helpers; geometry
// uses them from here.)
#include <cmath>
#include <cstdint>
#include <limits>

inline double round_to_whole(double x) {
    return std::nearbyint(x);
}

inline int32_t saturate_to_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

inline int32_t round_to_int(double x) {
    return saturate_to_int(std::nearbyint(x));
}

inline int32_t truncate_to_int(double x) {
    return saturate_to_int(std::trunc(x));
}
