#pragma once
// What the rectangle and polygon shapes share: a closed outline of edges, measured edge by edge,
// and the inside rule of a filled outline. A filled outline counts a probe inside it as touching
// when the least edge distance is small enough for the probe to lie inside at all (the subclass
// says how small: the rectangle's shorter side, the polygon's diagonal).
#include <vector>

#include "layout/clearshape.h"

class CLEAROUTLINE : public CLEARSHAPE {
public:
    int32_t distance_to_shape(const CLEARSHAPE& other) const override;
    int32_t distance_to_point(POINT p) const override;
    int32_t distance_to_segment(const SEGMENT& g) const override;
    int32_t farthest_distance(POINT p) const override;
    POINT copper_point_toward(const CLEARSHAPE& other) const override;
    POINT closest_point(POINT p) const override;
    POINT closest_point_to_segment(const SEGMENT& g) const override;
    POINT farthest_point(POINT p) const override;

    // 1 when the point lies inside or on a filled outline (0 for an unfilled one).
    virtual int contains(POINT p) const = 0;

    std::vector<SEGMENT> edges;

protected:
    using CLEARSHAPE::CLEARSHAPE;
    // Whether a least distance m allows a probe inside.
    virtual bool may_hold(int64_t m) const = 0;
    // m, or 0 when the outline is filled, m is positive and allowed, and a probe is inside.
    int32_t inside_rule(int32_t m, POINT probe, const POINT* second_probe) const;
    // The first edge with the least (greatest) value of f and that value; index -1 without edges.
    struct PICK {
        int index;
        int32_t value;
    };
    template <class F> PICK first_least(F f) const;
    template <class F> PICK first_greatest(F f) const;
};
