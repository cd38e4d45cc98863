#pragma once
// A growable list of points with its bounding box, closed implicitly (the last point joins
// the first). An empty polygon has no storage and the empty box.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"

struct TRANSFORM;

class POLYGON {
public:
    POLYGON() = default;
    static POLYGON from_points(const POINT* points, int32_t n);
    static POLYGON from_box(const BOX& box);
    POLYGON(const POLYGON& other); // copy_construct
    POLYGON& operator=(const POLYGON& other);
    POLYGON(POLYGON&& other) noexcept;
    POLYGON& operator=(POLYGON&& other) noexcept;
    ~POLYGON();

    void assign(const POLYGON& other) { *this = other; }
    // The four corners (x1, y1), (x1, y2), (x2, y2), (x2, y1), added with append.
    void set_box(const BOX& box);
    // Room for n points (never below the count).
    void set_capacity(int32_t n);
    void clear();

    // Adds the point (room for 10, then doubling) and extends the box.
    void push(POINT p);
    // Ignores a point equal to the last; replaces the last point when the new one is
    // collinear with the last two; else push.
    void append(POINT p);
    // With three or more points: drops the first point when it is collinear with the second
    // and the last, and the last when collinear with the one before it and the first.
    void close();
    // Rebuilds through append and close.
    void simplify();
    void translate(POINT offset);
    void update_bbox();
    void transform(const TRANSFORM& t);
    // 1 when the shoelace sum is >= 0 (anticlockwise or degenerate), else 0.
    int orientation() const;
    // Moves every edge outward by d (inward for negative d) whatever the winding; each
    // vertex goes to the crossing of its two moved edges. A repeated point moves with its
    // twin; a vertex on a straight run moves along the normal of its edge.
    void offset(int32_t d);
    // 1 when no edge meets a non-adjacent one; an empty polygon is simple.
    int is_simple() const;
    // 1 when all non-zero turns of consecutive edges have the same sign.
    int is_convex() const;
    int on_boundary(POINT p) const;
    // The least distance from p to an edge; 2147483647 for an empty polygon.
    int32_t boundary_distance(POINT p) const;
    // 1 inside (by crossing count) or on an edge or vertex; 0 outside.
    int contains(POINT p) const;

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    const POINT* points() const { return points_; }
    POINT* points() { return points_; }
    // The point at index i modulo the count (the polygon is closed); the count must be > 0.
    const POINT& at(int32_t i) const { return points_[((i % count_) + count_) % count_]; }
    const BOX& bbox() const { return bbox_; }

private:
    void remove_point(int32_t index);

    int32_t capacity_ = 0;
    int32_t count_ = 0;
    POINT* points_ = nullptr;
    BOX bbox_;
};

// corner_angle_class (A, C, E): 1 when the angle at C is acute, 0 right, -1 obtuse.
int corner_angle_class(POINT a, POINT c, POINT e);
