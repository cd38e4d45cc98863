#pragma once
// Integer plane geometry in length units of 10 nm; angles in tenths of a degree. This
// header brings in all of it and holds the operations between shapes.
#include <cstdint>

#include "core/box.h"
#include "core/ellipsestep.h"
#include "core/linestepper.h"
#include "core/point.h"
#include "core/polygon.h"
#include "core/rounding.h"
#include "core/segment.h"
#include "core/transform.h"

// Cosine and sine of an angle in tenths of a degree, exact for quarter turns.
void cos_sin(int rotation, double& c, double& s);

struct CIRCLE {
    int32_t x, y, radius;
};

// 0 no common point, 1 one crossing (the point rounded to whole units and inside both
// segments' boxes), 2 collinear and overlapping. The out point, when given, receives the
// computed point unless the result is 2 (it is meaningful only for 1). A zero-length
// segment meets the other when its point lies on it.
int segment_intersection(const SEGMENT& s, const SEGMENT& t, POINT* out);
// The same, but lines count as parallel when the two direction products differ by no more
// than tolerance times their absolute sum, and parallel lines as collinear when their
// intercepts do (callers pass 0.001).
int segment_intersection_tol(const SEGMENT& s, const SEGMENT& t, double tolerance, POINT* out);

// Where the segment enters and leaves the circle: bit 0 the entry, bit 1 the exit point is
// valid. 0 when the segment misses the circle or lies wholly inside it.
int circle_segment_intersection(const CIRCLE& circle, const SEGMENT& s, POINT* entry, POINT* exit);
// |distance to the centre - radius| (the distance truncated).
int32_t circle_edge_distance(const CIRCLE& circle, POINT p);

// Cohen-Sutherland clipping in place, cut ends rounded: 1 when some part (a single point
// included) remains and the segment now holds it; 0 when it lies wholly outside, and then
// the segment is left as it was.
int clip_segment_to_box(SEGMENT& s, const BOX& box);
