/*
 * Answers the distance and nearest-point questions for closed outlines by trying the edges in turn
 * and keeping the best one. The other shape is asked for its distance to an edge, so its type need
 * not be known here. Distances to a filled outline then pass through inside_rule, because
 * something deep inside is away from the edges yet still touches the copper.
 */
#include "layout/clearoutline.h"

#include <climits>

// The strict comparison keeps the first of several equal edges, so the edge order settles ties.
// The index stays -1 without edges, which callers must test before they use it.
template <class F> CLEAROUTLINE::PICK CLEAROUTLINE::first_least(F f) const {
    PICK best{-1, 0};
    for (size_t i = 0; i < edges.size(); ++i) {
        const int32_t v = f(edges[i]);
        if (best.index < 0 || v < best.value) best = {static_cast<int>(i), v};
    }
    return best;
}

template <class F> CLEAROUTLINE::PICK CLEAROUTLINE::first_greatest(F f) const {
    PICK best{-1, 0};
    for (size_t i = 0; i < edges.size(); ++i) {
        const int32_t v = f(edges[i]);
        if (best.index < 0 || v > best.value) best = {static_cast<int>(i), v};
    }
    return best;
}

// A distance of zero or less already means contact and passes unchanged. For a filled 100 by 40
// rectangle, a point at the middle is 20 from the nearest edge and becomes 0; a distance of 60
// exceeds the shorter side, so contains is not even asked.
int32_t CLEAROUTLINE::inside_rule(int32_t m, POINT probe, const POINT* second_probe) const {
    if (!filled || m <= 0 || !may_hold(m)) return m;
    if (contains(probe) || (second_probe != nullptr && contains(*second_probe))) return 0;
    return m;
}

int32_t CLEAROUTLINE::distance_to_shape(const CLEARSHAPE& other) const {
    const PICK k = first_least([&](const SEGMENT& e) { return other.distance_to_segment(e); });
    // One probe is enough: when no edge is touched, the other shape lies wholly inside or wholly
    // outside, and its reference point tells which.
    return k.index < 0 ? INT_MAX : inside_rule(k.value, other.reference, nullptr);
}

int32_t CLEAROUTLINE::distance_to_point(POINT p) const {
    const PICK k = first_least([&](const SEGMENT& e) { return segment_distance_to(e, p); });
    return k.index < 0 ? INT_MAX : inside_rule(k.value, p, nullptr);
}

int32_t CLEAROUTLINE::distance_to_segment(const SEGMENT& g) const {
    const PICK k = first_least([&](const SEGMENT& e) { return segment_segment_distance(e, g); });
    return k.index < 0 ? INT_MAX : inside_rule(k.value, g.a, &g.b);
}

// The farthest point of an outline is at a corner, so comparing edge ends suffices. Without edges
// the answer is 0, not INT_MAX.
int32_t CLEAROUTLINE::farthest_distance(POINT p) const {
    return first_greatest([&](const SEGMENT& e) { return segment_farthest_end_distance(e, p); }).value;
}

POINT CLEAROUTLINE::copper_point_toward(const CLEARSHAPE& other) const {
    const PICK k = first_least([&](const SEGMENT& e) { return other.distance_to_segment(e); });
    if (k.index < 0) return reference;
    const SEGMENT& edge = edges[static_cast<size_t>(k.index)];
    // Finds the facing pair, q on the other shape and r on this edge, then steps half_width from r
    // along their line to reach the border of the stroke.
    const POINT q = other.closest_point_to_segment(edge);
    const POINT r = segment_closest_point(q, edge);
    return SEGMENT{q, r}.point_from_end(half_width);
}

POINT CLEAROUTLINE::closest_point(POINT p) const {
    const PICK k = first_least([&](const SEGMENT& e) { return segment_distance_to(e, p); });
    return k.index < 0 ? reference : segment_closest_point(p, edges[static_cast<size_t>(k.index)]);
}

POINT CLEAROUTLINE::closest_point_to_segment(const SEGMENT& g) const {
    const PICK k = first_least([&](const SEGMENT& e) { return segment_segment_distance(g, e); });
    return k.index < 0 ? reference : segment_closest_point_to_segment(g, edges[static_cast<size_t>(k.index)]);
}

POINT CLEAROUTLINE::farthest_point(POINT p) const {
    const PICK k = first_greatest([&](const SEGMENT& e) { return segment_farthest_end_distance(e, p); });
    return k.index < 0 ? reference : segment_farther_end(p, edges[static_cast<size_t>(k.index)]);
}
