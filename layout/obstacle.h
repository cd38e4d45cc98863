#pragma once
// What a copper zone keeps clear of: the outline of one pad, track segment or other zone, grown
// by the clearance the zone must keep, and its box. The pad styles, tracks and zones produce
// them on the user-interface thread; each holds its own values (a zone's outline is copied in),
// so a list of them is a snapshot that the zone worker thread may read while the design
// changes. Lengths in length units.
//
//     OBSTACLELIST obstacles;
//     style->add_zone_obstacle(layer, pad->placement(), clearance, obstacles);
//     POLYGON outline;
//     obstacles[0]->build_polygon(outline);
#include <cstdint>

#include "core/box.h"
#include "core/polygon.h"
#include "core/ptrarray.h"

class OBSTACLE {
public:
    explicit OBSTACLE(const BOX& obstacle_box) : box(obstacle_box) {}
    virtual ~OBSTACLE();
    OBSTACLE(const OBSTACLE&) = delete;
    OBSTACLE& operator=(const OBSTACLE&) = delete;

    // ---- Virtual operations, in slot order ----
    // The outline (appended to an empty polygon); nothing for an obstacle without area.
    virtual void build_polygon(POLYGON& out) const = 0;
    // 1 when thermal-relief spokes may join the obstacle: its centre, the x of its left and
    // right ends and the y of its bottom and top ends, where spokes from the centre end.
    // The base answers 0 (no reliefs).
    virtual int relief_ends(POINT& centre, int32_t xs[2], int32_t ys[2]) const;

    BOX box;
};

// A pointer array owning obstacles.
using OBSTACLELIST = PTRARRAYOF<OBSTACLE>;

// A round pad: the regular octagon that circumscribes the circle.
class CIRCLEOBSTACLE : public OBSTACLE {
public:
    // The radius is half the diameter; a diameter below 2 counts as 2.
    CIRCLEOBSTACLE(POINT at, int32_t diameter);
    void build_polygon(POLYGON& out) const override;
    int relief_ends(POINT& centre, int32_t xs[2], int32_t ys[2]) const override;

    POINT centre;
    int32_t radius;
};

// A rectangular pad, axis-aligned: centre and half sizes (half of each size; at least 1).
class RECTOBSTACLE : public OBSTACLE {
public:
    RECTOBSTACLE(POINT at, int32_t width, int32_t height);
    void build_polygon(POLYGON& out) const override;
    int relief_ends(POINT& centre, int32_t xs[2], int32_t ys[2]) const override;

    POINT centre;
    int32_t half_width, half_height;
};

// A track segment of a width: an eight-point capsule round it.
class SEGMENTOBSTACLE : public OBSTACLE {
public:
    SEGMENTOBSTACLE(POINT from, POINT to, int32_t segment_width);
    // Nothing for a segment of no length.
    void build_polygon(POLYGON& out) const override;

    POINT a, b;
    int32_t width;
};

// Another zone's outline grown by the clearance: a copy of it.
class ZONEOBSTACLE : public OBSTACLE {
public:
    explicit ZONEOBSTACLE(const POLYGON& grown_outline);
    void build_polygon(POLYGON& out) const override;

    POLYGON outline;
};
