#pragma once
// Clearance shapes: what every clearance question of the program is asked of (the design
// rule check, the online check of a track being placed, the obstacles of the routing grids).
// An item of the board contributes one or more shapes; each knows the kind of item it stands
// for, the clearances its net strategy demands against each kind, the layers it occupies, its
// half width and its centre geometry (a circle, a rectangle, a polygon or a segment: the four
// classes of clearcircle.h, clearrect.h, clearpoly.h and clearseg.h). The classes answer eight
// queries through one virtual interface, so any two shapes are measured against each other by
// asking the other shape point and segment questions about their own geometry.
//
// Lengths are in 10 nm units; every computed distance is rounded to the closest integer.
// Distances are between centre geometries (half widths not subtracted); 0 or less means they
// touch. Clearances are compared with a tolerance of 100 units in the checked item's favour.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"
#include "core/segment.h"
#include "core/units.h"

class STRATEGY;

// Kinds of item a shape stands for; also the index of the clearance demanded against it.
enum : int32_t {
    SHAPE_PAD = 0,       // pad or pin copper
    SHAPE_TRACE = 1,     // track segment
    SHAPE_VIA = 2,       // via segment (tracks flagged TRACK_AUTOROUTED)
    SHAPE_GRAPHIC = 3,   // graphic, bitmap, dimension or text on a copper layer
    SHAPE_EDGE = 4,      // board edge, keep-out and drill holes
    SHAPE_OCCUPANCY = 5, // placement obstacles
    SHAPE_KINDS = 6,
};

// The tolerance in the checked item's favour (1 um).
constexpr int32_t CLEARANCE_TOLERANCE = LENGTH_UM;

class CLEARSHAPE {
public:
    CLEARSHAPE(const CLEARSHAPE&) = delete;
    CLEARSHAPE& operator=(const CLEARSHAPE&) = delete;

    // ---- Virtual operations, in order ----
    virtual ~CLEARSHAPE();
    // Between the two centre geometries.
    virtual int32_t distance_to_shape(const CLEARSHAPE& other) const = 0;
    virtual int32_t distance_to_point(POINT p) const = 0;
    virtual int32_t distance_to_segment(const SEGMENT& g) const = 0;
    // The greatest distance from the point to the shape.
    virtual int32_t farthest_distance(POINT p) const = 0;
    // The point of this shape's copper edge closest to the other shape.
    virtual POINT copper_point_toward(const CLEARSHAPE& other) const = 0;
    // Points on the centre geometry.
    virtual POINT closest_point(POINT p) const = 0;
    virtual POINT closest_point_to_segment(const SEGMENT& g) const = 0;
    virtual POINT farthest_point(POINT p) const = 0;

    // ---- Non-virtual operations ----
    // 1 when the two share a layer and come closer (copper edge to copper edge) than the larger
    // of the clearances each demands of the other's kind, less the tolerance. On a violation
    // out_pair, when given, receives {required, actual}.
    int violates(const CLEARSHAPE& other, int32_t* out_pair) const;
    // 1 when the copper edge lies nearer the point than the distance.
    int within(POINT p, int32_t distance) const;
    // "PAD", "TRACE", "GRAPHIC", "EDGE", "OCCA"; "" for a kind outside the table.
    const char* kind_name() const;

    // ---- Fields, in order ----
    int32_t kind;
    // Demanded against an item of kind 0 to 5 (STRATEGY::clearances of this kind; zeros
    // without a strategy).
    int32_t clearances[SHAPE_KINDS];
    LAYERSET layers;
    // Set: the inside of a closed shape is part of it (a point inside is at distance 0).
    int32_t filled;
    // The copper edge lies this far outside the centre geometry (the width / 2, toward zero).
    int32_t half_width;
    // The centre geometry's box grown by the half width.
    BOX box;
    // A point on the shape: the other shape's probe in the inside tests.
    POINT reference{0, 0};

protected:
    CLEARSHAPE(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers, int is_filled, int32_t width);
};

// A list of shapes that owns them: clearing it (or its end) destroys every shape.
class SHAPELIST {
public:
    SHAPELIST() = default;
    SHAPELIST(const SHAPELIST&) = delete;
    SHAPELIST& operator=(const SHAPELIST&) = delete;

    // Takes ownership; null is ignored.
    void add(CLEARSHAPE* shape);
    // Moves every shape of the other list to the end of this one.
    void take_all(SHAPELIST& other);
    void clear() { shapes_.clear(); }
    int32_t count() const { return static_cast<int32_t>(shapes_.size()); }
    bool empty() const { return shapes_.empty(); }
    CLEARSHAPE* operator[](int32_t i) const { return shapes_[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<CLEARSHAPE>> shapes_;
};

// Destroys every shape of the list.
inline void clear_shape_list(SHAPELIST& list) {
    list.clear();
}

// 1 when the shape violates any shape of the list (the shapes' own test, no markers).
int shape_violates_any(const CLEARSHAPE& shape, const SHAPELIST& list);

// ---- Kernels on segments {a, b} and points, in doubles, rounded to the closest integer ----
// Euclidean distance.
int32_t point_distance(POINT a, POINT b);
// To the nearer end when the foot of the perpendicular falls outside the segment, else to
// the segment's line.
int32_t segment_distance_to(const SEGMENT& s, POINT p);
// The larger of the distances from the point to the two ends.
int32_t segment_farthest_end_distance(const SEGMENT& s, POINT p);
// 0 when the two cross or overlap, else the least of the four end-to-segment distances.
int32_t segment_segment_distance(const SEGMENT& a, const SEGMENT& b);
// The point of the segment closest to p.
POINT segment_closest_point(POINT p, const SEGMENT& s);
// The point of b closest to a.
POINT segment_closest_point_to_segment(const SEGMENT& a, const SEGMENT& b);
// The end farther from p (b on a tie).
POINT segment_farther_end(POINT p, const SEGMENT& s);
// The least and greatest of n values (the first one when n is 1; 0 for none).
int32_t int_array_min(const int32_t* values, int32_t n);
int32_t int_array_max(const int32_t* values, int32_t n);
// The point at distance d from `from` toward `to` (away for a negative d; `from` itself when the
// two are equal).
POINT point_toward(POINT from, POINT to, int32_t d);
