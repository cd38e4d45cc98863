#pragma once
// The clearance shape of a polygon: a polygonal pad or a path graphic. The outline is always
// closed: edge i runs from point i to point (i + 1) mod n, each point placed once.
#include "core/transform.h"
#include "layout/clearoutline.h"

class CLEARPOLY : public CLEAROUTLINE {
public:
    // A polygon has at least one point; without any the shape has no edges and answers the
    // largest distance.
    CLEARPOLY(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const TRANSFORM& placement,
              const POINT* points, int32_t n, int is_filled, int32_t width);

    // Filled: by crossing count; a point on a vertex, on a horizontal edge or on any edge is inside.
    int contains(POINT p) const override;

    // The distance between the two corners of the (grown) box.
    int32_t diagonal = 0;

private:
    bool may_hold(int64_t m) const override { return m <= diagonal; }
};
