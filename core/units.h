#pragma once
// Lengths are whole counts of 10 nm (the unit of POINT, BOX and every stored coordinate). The
// units the program reads, writes and shows lengths in, as counts of that unit: 10 * LENGTH_MIL
// is ten thou. A division that must keep its fraction converts first:
// length / static_cast<double>(LENGTH_MM).
#include <cstdint>

constexpr int32_t LENGTH_UM = 100;
constexpr int32_t LENGTH_MM = 100000;
constexpr int32_t LENGTH_CM = 1000000;
constexpr int32_t LENGTH_M = 100000000;
constexpr int32_t LENGTH_MIL = 2540; // a thou
constexpr int32_t LENGTH_INCH = 2540000;
constexpr int32_t LENGTH_FOOT = 30480000;
constexpr int32_t LENGTH_YARD = 91440000;
