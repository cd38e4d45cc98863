#pragma once
// The vertices of a path: a growable array of points.
#include "core/point.h"
#include "core/valuearray.h"

class POINTARRAY : public VALUEARRAY<POINT> {
public:
    using VALUEARRAY<POINT>::VALUEARRAY;
};
