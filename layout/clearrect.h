#pragma once
// The clearance shape of a rectangle: a rectangular pad, a bitmap, a text box or a box graphic,
// axis-parallel or turned by a placement.
#include "core/transform.h"
#include "layout/clearoutline.h"

class CLEARRECT : public CLEAROUTLINE {
public:
    // The box as it stands: edges (x1,y1)-(x2,y1), (x2,y1)-(x2,y2), (x2,y2)-(x1,y2), (x1,y2)-(x1,y1).
    CLEARRECT(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const BOX& rect, int is_filled,
              int32_t width);
    // The box under a placement (BOX::transform_corners): edges c0-c1, c1-c2, c2-c3, c3-c0; width
    // and height are those of the box before it is placed.
    CLEARRECT(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const BOX& rect,
              const TRANSFORM& placement, int is_filled, int32_t width);

    // Filled: inside unless one edge sees the point on its left and another on its right
    // (points on an edge are inside).
    int contains(POINT p) const override;

    int32_t width;
    int32_t height;

private:
    bool may_hold(int64_t m) const override { return m <= width && m <= height; }
    void set_corners(const POINT* corners);
};
