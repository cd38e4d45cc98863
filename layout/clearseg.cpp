/*
 * Handles clearance for a single straight piece by passing its segment to the shared geometry
 * functions or to the other shape. It can also shorten the piece until it keeps its clearance, and
 * a path is turned into a chain of such pieces.
 */
#include "layout/clearseg.h"

CLEARSEG::CLEARSEG(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, const SEGMENT& ends,
                   int32_t width)
    : CLEARSHAPE(item_kind, strategy, on_layers, 0, width), segment(ends) {
    box = ends.bounds();
    box.inflate(half_width);
    reference = ends.a;
}

CLEARSEG::CLEARSEG(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2, int32_t width)
    : CLEARSEG(item_kind, strategy, on_layers, SEGMENT{{x1, y1}, {x2, y2}}, width) {}

int32_t CLEARSEG::distance_to_shape(const CLEARSHAPE& other) const {
    return other.distance_to_segment(segment);
}

int32_t CLEARSEG::distance_to_point(POINT p) const {
    return segment_distance_to(segment, p);
}

int32_t CLEARSEG::distance_to_segment(const SEGMENT& g) const {
    return segment_segment_distance(segment, g);
}

int32_t CLEARSEG::farthest_distance(POINT p) const {
    return segment_farthest_end_distance(segment, p);
}

POINT CLEARSEG::copper_point_toward(const CLEARSHAPE& other) const {
    // q is the other shape's point facing this segment and r the segment's point nearest to q;
    // half_width from r towards q lies on the border of the piece.
    const POINT q = other.closest_point_to_segment(segment);
    const POINT r = segment_closest_point(q, segment);
    return SEGMENT{q, r}.point_from_end(half_width);
}

POINT CLEARSEG::closest_point(POINT p) const {
    return segment_closest_point(p, segment);
}

POINT CLEARSEG::closest_point_to_segment(const SEGMENT& g) const {
    return segment_closest_point_to_segment(g, segment);
}

POINT CLEARSEG::farthest_point(POINT p) const {
    return segment_farther_end(p, segment);
}

// Halving works because a longer piece contains the shorter one, so once a violation appears it
// stays. With ends at 0 and 96 and clearance up to 30, the midpoints are 48 (violates), 24
// (clear), 36 (violates) and 30 (clear). The start is never tested itself, so callers should pass
// one that is clear.
void CLEARSEG::clip_to_clearance(POINT start, POINT& end, const SHAPELIST& shapes) {
    POINT good = start, bad = end;
    POINT current = end;
    // Halving stops where the midpoint repeats; 64 rounds reach that for any 32-bit span.
    for (int round = 0; round < 64; ++round) {
        const POINT remembered = current;
        const POINT mid = SEGMENT{good, bad}.midpoint();
        current = mid;
        segment = {start, mid};
        (shape_violates_any(*this, shapes) ? bad : good) = mid;
        if (mid == remembered) break;
    }
    // The last midpoint tried may have been a violating one, so the segment is set back to the
    // last clear point.
    segment = {start, good};
    end = good;
}

// The chain stays open: four points give three segments, and the last point is not joined to the
// first.
void add_segment_chain(SHAPELIST& shapes, int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers,
                       const POINT* points, int32_t n, int32_t width) {
    for (int32_t i = 1; points != nullptr && i < n; ++i)
        shapes.add(new CLEARSEG(item_kind, strategy, on_layers, SEGMENT{points[i - 1], points[i]}, width));
}
