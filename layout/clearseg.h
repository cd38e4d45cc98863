#pragma once
// The design-check shape of one track segment.
#include <cstdint>

#include "layout/clearshape.h"
#include "layout/net.h"

class PTRARRAY;

class CLEARSEG : public CLEARSHAPE {
public:
    // The extent is the box of the two points grown by half the width and the largest clearance.
    CLEARSEG(int item_kind, const STRATEGY* strategy, int layer, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2, int32_t width);

    double distance_to_box(const BOX& box) const override;
    double distance_to_track(const SEGMENT& s, int32_t width) const override;

    // Moves the moving end towards the fixed end, by halving, to the farthest point at which the
    // segment from the fixed end keeps its clearance to the copper of other nets (that of the
    // net excluded). 1 when it moved.
    int clip_to_clearance(POINT fixed, POINT& moving, NET net, PTRARRAY* markers) const;

    SEGMENT segment;
    int32_t width;
};
