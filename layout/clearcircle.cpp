/*
 * Measures a circle against other shapes from its centre: the other shape reports its distance to
 * the centre, and the radius is taken off. Once the other shape reaches inside the radius, a
 * filled circle counts as touched, while a hollow one measures outward to its ring.
 */
#include "layout/clearcircle.h"

CLEARCIRCLE::CLEARCIRCLE(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, POINT at, int32_t r,
                         int is_filled, int32_t width)
    : CLEARSHAPE(item_kind, strategy, on_layers, is_filled, width), centre(at), radius(r) {
    box = BOX::raw(at.x - r, at.y - r, at.x + r, at.y + r);
    box.inflate(half_width);
    reference = {at.x + r, at.y};
}

// In a hollow circle the other shape's farthest point decides. With radius 100, a shape reaching
// 70 from the centre is 30 away from the ring; one reaching 130 crosses it and gives -30.
int32_t CLEARCIRCLE::distance_to_shape(const CLEARSHAPE& other) const {
    const int32_t d = other.distance_to_point(centre) - radius;
    if (d >= 0) return d;
    if (filled) return 0;
    return radius - other.farthest_distance(centre);
}

int32_t CLEARCIRCLE::distance_to_point(POINT p) const {
    const int32_t d = point_distance(centre, p) - radius;
    if (d >= 0) return d;
    return filled ? 0 : -d;
}

int32_t CLEARCIRCLE::distance_to_segment(const SEGMENT& g) const {
    const int32_t d = segment_distance_to(g, centre) - radius;
    if (d >= 0) return d;
    if (filled) return 0;
    return radius - segment_farthest_end_distance(g, centre);
}

int32_t CLEARCIRCLE::farthest_distance(POINT p) const {
    return point_distance(centre, p) + radius;
}

// The stroke is half_width to each side of the ring, so a shape outside faces the outer border
// (radius + half_width) and one inside a hollow circle faces the inner border (radius -
// half_width).
POINT CLEARCIRCLE::copper_point_toward(const CLEARSHAPE& other) const {
    if (other.distance_to_point(centre) > radius)
        return point_toward(centre, other.closest_point(centre), radius + half_width);
    if (filled) return other.closest_point(centre);
    return point_toward(centre, other.farthest_point(centre), radius - half_width);
}

POINT CLEARCIRCLE::closest_point(POINT p) const {
    return point_toward(centre, p, radius);
}

POINT CLEARCIRCLE::closest_point_to_segment(const SEGMENT& g) const {
    if (segment_distance_to(g, centre) < radius) {
        if (filled) return segment_closest_point(centre, g);
        return point_toward(centre, segment_farther_end(centre, g), radius);
    }
    return point_toward(centre, segment_closest_point(centre, g), radius);
}

// The negative distance steps from the centre away from p, to the opposite side of the rim.
POINT CLEARCIRCLE::farthest_point(POINT p) const {
    return point_toward(centre, p, -radius);
}
