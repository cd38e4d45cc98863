/*
 * Turns a box, placed or not, into four edges and tests whether points lie inside by the side they
 * take to each edge. Both constructors share set_corners, which needs the corners in order around
 * the outline.
 */
#include "layout/clearrect.h"

CLEARRECT::CLEARRECT(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const BOX& rect,
                     int is_filled, int32_t line_width)
    : CLEAROUTLINE(item_kind, strategy, on_layers, is_filled, line_width) {
    const BOX r(rect.x1, rect.y1, rect.x2, rect.y2);
    width = r.x2 - r.x1;
    height = r.y2 - r.y1;
    const POINT corners[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    set_corners(corners);
}

CLEARRECT::CLEARRECT(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const BOX& rect,
                     const TRANSFORM& placement, int is_filled, int32_t line_width)
    : CLEAROUTLINE(item_kind, strategy, on_layers, is_filled, line_width) {
    BOX r(rect.x1, rect.y1, rect.x2, rect.y2);
    // Taken before placement, since the bounding box of a turned rectangle is larger than its
    // sides and would loosen the limit in may_hold.
    width = r.x2 - r.x1;
    height = r.y2 - r.y1;
    POINT corners[4];
    r.transform_corners(placement, corners);
    set_corners(corners);
}

void CLEARRECT::set_corners(const POINT* c) {
    edges = {{c[0], c[1]}, {c[1], c[2]}, {c[2], c[3]}, {c[3], c[0]}};
    box = BOX();
    for (int i = 0; i < 4; ++i)
        box.extend(c[i]);
    box.inflate(half_width);
    reference = c[0];
}

// This works because a rectangle is convex, and it holds for either direction of travel, so a
// mirrored placement needs no special case. A point on an edge's line sets neither flag for that
// edge.
int CLEARRECT::contains(POINT p) const {
    if (!filled) return 0;
    bool left = false, right = false;
    for (const SEGMENT& e : edges) {
        const int side = e.side_of(p);
        left = left || side > 0;
        right = right || side < 0;
    }
    return left && right ? 0 : 1;
}
