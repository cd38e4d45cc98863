#pragma once
// The per-vertex codes of a path: a growable array of 16-bit values.
#include <cstdint>

#include "core/valuearray.h"

class SHORTARRAY : public VALUEARRAY<int16_t> {
public:
    using VALUEARRAY<int16_t>::VALUEARRAY;
};
