/*
 * Keeps rectangles with inclusive edges and combines, clips and transforms them. An empty box is a
 * state of its own: extend() and unite() start from it, a failed intersect() returns to it, and
 * growing or transforming leaves it empty.
 */
#include "core/box.h"

#include <algorithm>
#include <utility>

#include "core/exactmath.h"
#include "core/geometry.h"
#include "core/segment.h"
#include "core/transform.h"

BOX::BOX(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {
    normalise();
}

BOX BOX::from_corners(POINT a, POINT b) {
    return BOX(a.x, a.y, b.x, b.y);
}

void BOX::normalise() {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

void BOX::inflate(int32_t d) {
    if (is_empty()) return;
    // Computed in 64 bits and wrapped, as signed overflow would be undefined.
    x1 = wrap32(static_cast<int64_t>(x1) - d);
    y1 = wrap32(static_cast<int64_t>(y1) - d);
    x2 = wrap32(static_cast<int64_t>(x2) + d);
    y2 = wrap32(static_cast<int64_t>(y2) + d);
}

void BOX::deflate(int32_t d) {
    inflate(wrap32(-static_cast<int64_t>(d)));
}

POINT BOX::centre() const {
    // The sum needs 64 bits. Division goes towards zero: -3 and 0 give -1.
    return {static_cast<int32_t>((static_cast<int64_t>(x1) + x2) / 2),
            static_cast<int32_t>((static_cast<int64_t>(y1) + y2) / 2)};
}

bool BOX::contains(POINT p) const {
    return contains_xy(p.x, p.y);
}

bool BOX::contains_xy(int32_t x, int32_t y) const {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool BOX::contains_box(POINT a, POINT b) const {
    return contains_xy(a.x, a.y) && contains_xy(b.x, b.y) && contains_xy(a.x, b.y) && contains_xy(b.x, a.y);
}

bool BOX::contains_box(const BOX& other) const {
    return contains_box(POINT{other.x1, other.y1}, POINT{other.x2, other.y2});
}

bool BOX::overlaps(const BOX& other) const {
    // Boxes that only touch overlap too, so intersect() can give one of no width.
    return !(other.x2 < x1 || other.x1 > x2 || other.y2 < y1 || other.y1 > y2);
}

void BOX::extend(POINT p) {
    if (is_empty()) {
        x1 = x2 = p.x;
        y1 = y2 = p.y;
        return;
    }
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
}

void BOX::unite(const BOX& other) {
    if (is_empty()) {
        *this = other;
        return;
    }
    if (other.is_empty()) return;
    x1 = std::min(x1, other.x1);
    y1 = std::min(y1, other.y1);
    x2 = std::max(x2, other.x2);
    y2 = std::max(y2, other.y2);
}

int BOX::intersect(const BOX& other) {
    if (!overlaps(other)) {
        *this = BOX();
        return 0;
    }
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
    x2 = std::min(x2, other.x2);
    y2 = std::min(y2, other.y2);
    return 1;
}

int BOX::clip_test(const SEGMENT& s) const {
    SEGMENT clipped = s;
    if (!clip_segment_to_box(clipped, *this)) return 0;
    // Bit 1 says the segment hits the box, 2 and 4 that a or b was not moved by clipping: 7 is
    // wholly inside, 1 cut at both ends.
    int result = 1;
    if (clipped.a == s.a) result |= 2;
    if (clipped.b == s.b) result |= 4;
    return result;
}

void BOX::transform(const TRANSFORM& t) {
    if (is_empty()) return;
    POINT corners[4];
    transform_corners(t, corners);
    // At multiples of 900 transform_corners() has already set the box; at other angles it left it
    // empty, and the box around the four turned corners is taken.
    if (t.rotation % 900 == 0) return;
    BOX bounds;
    for (const POINT& p : corners)
        bounds.extend(p);
    *this = bounds;
}

void BOX::transform_corners(const TRANSFORM& t, POINT* out) {
    // Noted before the box is overwritten. The corners are written out even for an empty box,
    // which itself stays empty.
    const bool was_empty = is_empty();
    out[0] = {x1, y1};
    out[1] = {x2, y1};
    out[2] = {x2, y2};
    out[3] = {x1, y2};
    for (int i = 0; i < 4; ++i)
        out[i].transform(t);
    *this = !was_empty && t.rotation % 900 == 0 ? from_corners(out[0], out[2]) : BOX();
}
