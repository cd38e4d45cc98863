#pragma once
// A design-check shape: the copper of one item (kind 0 pad, 1 track, 2 via) on one layer, with
// the clearances of its net strategy (the design-rule defaults without one) and an extent that
// reaches as far as its largest clearance.
#include <cstdint>

#include "core/box.h"
#include "core/segment.h"

class STRATEGY;

class CLEARSHAPE {
public:
    CLEARSHAPE(int item_kind, const STRATEGY* strategy, int layer);
    virtual ~CLEARSHAPE();

    // The clearance kept against an item of the kind (0 pad, 1 track, 2 via).
    int32_t clearance_to(int other_kind) const;
    int32_t largest_clearance() const;

    // How far the shape's copper lies from a box, and from a track segment of the width
    // (0 when they touch).
    virtual double distance_to_box(const BOX& box) const = 0;
    virtual double distance_to_track(const SEGMENT& s, int32_t width) const = 0;

    int kind;
    const STRATEGY* strategy;
    int layer;
    BOX extent;
};
