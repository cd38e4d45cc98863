#pragma once
// A cubic Bézier segment (start, two control points, end) and the curve mathematics that
// paths, arcs and Bézier graphics share: subdivision, flattening into points, distance and
// closest parameter, quarter ellipses and elliptic arcs.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"

class POINTARRAY;
class SLIST;
struct ARCDESC;

// The square root rounded to the closest integer, and in doubles.
int32_t sqrt_round(double value);
double sqrt_double(double value);

struct BEZIERSEG {
    // Deepest subdivision of a flattening: a segment becomes at most 512 pieces.
    static constexpr int MAX_DEPTH = 8;
    // Control distance of a quarter ellipse, as a share of the radius.
    static constexpr double QUARTER = 0.5625;

    POINT p[4]{};

    void copy(const POINT* points);
    // The part of the quarter ellipse between the arc's start and end.
    static BEZIERSEG from_arc(const ARCDESC& arc);
    // A quarter ellipse from s to e, leaving s horizontally (or vertically without the flag).
    static BEZIERSEG quarter_ellipse(POINT s, POINT e, int horizontal_first);
    // The box of the four points.
    BOX bounds() const;
    // Both control points lie within the tolerance of the line through start and end.
    int is_flat(int32_t tolerance) const;
    // De Casteljau subdivision at 0.5 and at t; output points rounded.
    void halve(BEZIERSEG& left, BEZIERSEG& right) const;
    void split_at(double t, BEZIERSEG& left, BEZIERSEG& right) const;
    // Appends the end points of the pieces (and the start first when the array is empty).
    void flatten(POINTARRAY& out, int32_t tolerance) const;
    // The same into a list of point nodes (pushed at the back).
    void flatten_to_list(SLIST& list, int32_t tolerance) const;
    // The least distance from the point to the flattened curve; -1 when it has no pieces.
    int32_t distance(POINT point, int32_t tolerance) const;
    // The curve parameter nearest to the point within the distance, measured along the
    // flattened curve; -1.0 when no piece is that near or the curve has no length.
    double closest_parameter(POINT point, int32_t maximum) const;
};
