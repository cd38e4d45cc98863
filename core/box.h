#pragma once
// An axis-aligned box in length units, normalised so that x1 <= x2 and y1 <= y2. A box with
// x2 < x1 or y2 < y1 is empty; the empty box is {1, 1, -1, -1}. Edges belong to the box.
#include <cstdint>

#include "core/point.h"

struct SEGMENT;
struct TRANSFORM;

struct BOX {
    int32_t x1, y1, x2, y2;

    // The empty box.
    constexpr BOX() : x1(1), y1(1), x2(-1), y2(-1) {}
    // Stores and normalises.
    BOX(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2);
    static BOX from_corners(POINT a, POINT b);
    // The coordinates exactly as given (for constants and stored boxes).
    static constexpr BOX raw(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) {
        BOX b;
        b.x1 = ax1;
        b.y1 = ay1;
        b.x2 = ax2;
        b.y2 = ay2;
        return b;
    }
    static constexpr BOX empty() { return BOX(); }
    static constexpr BOX universe() { return raw(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647); }
    static constexpr BOX zero() { return raw(0, 0, 0, 0); }

    bool operator==(const BOX&) const = default;
    bool is_empty() const { return x2 < x1 || y2 < y1; }

    void normalise();
    // A non-empty box grows (shrinks) by d on every side; an empty box stays as it is.
    void inflate(int32_t d);
    void deflate(int32_t d);
    // ((x1 + x2) / 2, (y1 + y2) / 2), the division toward zero, without overflow.
    POINT centre() const;
    bool contains(POINT p) const;
    bool contains_xy(int32_t x, int32_t y) const;
    // All four corners of the rectangle spanned by the points (or of the box) lie inside.
    bool contains_box(POINT a, POINT b) const;
    bool contains_box(const BOX& other) const;
    // True unless one box lies wholly beyond the other on some side; touching boxes overlap.
    bool overlaps(const BOX& other) const;
    // An empty box becomes the point; else the box widens to include it.
    void extend(POINT p);
    // An empty box becomes a copy of other; else an empty other changes nothing.
    void unite(const BOX& other);
    // 1 and the common part, or 0 and the empty box.
    int intersect(const BOX& other);
    // 0 when the segment lies wholly outside; else 1, plus 2 when its start, plus 4 when its
    // end lies inside (the segment is not changed).
    int clip_test(const SEGMENT& s) const;
    // Quarter turns move the corners exactly; other angles give the bounding box of the
    // four moved corners. An empty box stays empty.
    void transform(const TRANSFORM& t);
    // out[0] (x1, y1), out[1] (x2, y1), out[2] (x2, y2), out[3] (x1, y2), each transformed;
    // the box becomes the moved box for quarter turns and the empty box otherwise (and an
    // empty box stays empty).
    void transform_corners(const TRANSFORM& t, POINT* out);
};
