#pragma once
// The clearance shape of one straight piece of copper or graphic: a track segment (kind 1, or
// 2 for a via segment) or a line of a graphic. Never filled.
#include "layout/clearshape.h"

class CLEARSEG : public CLEARSHAPE {
public:
    CLEARSEG(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const SEGMENT& ends,
             int32_t width);
    CLEARSEG(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, int32_t x1, int32_t y1,
             int32_t x2, int32_t y2, int32_t width);

    int32_t distance_to_shape(const CLEARSHAPE& other) const override;
    int32_t distance_to_point(POINT p) const override;
    int32_t distance_to_segment(const SEGMENT& g) const override;
    int32_t farthest_distance(POINT p) const override;
    POINT copper_point_toward(const CLEARSHAPE& other) const override;
    POINT closest_point(POINT p) const override;
    POINT closest_point_to_segment(const SEGMENT& g) const override;
    POINT farthest_point(POINT p) const override;

    // The clear part of a segment from start toward end, by halving: end becomes the farthest
    // halving point up to which this shape, run from start, violates none of the list's shapes
    // (start itself when none is). The segment then runs from start to that point; its box is
    // not recomputed.
    void clip_to_clearance(POINT start, POINT& end, const SHAPELIST& shapes);

    SEGMENT segment;
};

// One segment shape per consecutive pair of the n points (nothing with fewer than two).
void add_segment_chain(SHAPELIST& shapes, int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers,
                       const POINT* points, int32_t n, int32_t width);
