#pragma once
// The clearance shape of a circle: a round pad, a via, a drill hole or a circle graphic (which is
// hollow: only its ring counts).
#include "layout/clearshape.h"

class CLEARCIRCLE : public CLEARSHAPE {
public:
    CLEARCIRCLE(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, POINT at, int32_t r,
                int is_filled, int32_t width);

    int32_t distance_to_shape(const CLEARSHAPE& other) const override;
    int32_t distance_to_point(POINT p) const override;
    int32_t distance_to_segment(const SEGMENT& g) const override;
    int32_t farthest_distance(POINT p) const override;
    POINT copper_point_toward(const CLEARSHAPE& other) const override;
    POINT closest_point(POINT p) const override;
    POINT closest_point_to_segment(const SEGMENT& g) const override;
    POINT farthest_point(POINT p) const override;

    POINT centre;
    int32_t radius;
};
