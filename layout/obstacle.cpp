/*
 * Turns pads, track segments and zone outlines into the polygons that a copper zone must keep
 * clear of. Each constructor settles the sizes and the box once, and build_polygon later derives
 * the outline from the stored values alone. Circles and segment ends become octagon corners
 * outside the true curve, so the outline does not cut into the clearance by more than rounding.
 * Only circles and rectangles offer ends for relief spokes.
 */
#include "layout/obstacle.h"

#include <cmath>

#include "core/exactmath.h"
#include "core/rounding.h"

namespace {
// tan(22.5 degrees): half the side of the octagon round a circle of radius 1.
constexpr double OCTAGON_HALF_SIDE = 0.41421356237309515;

// The sum is made in 64 bits and then clamped, so 2147483647 plus 10 stays at 2147483647 and does
// not wrap to a negative coordinate.
int32_t offset(int32_t v, int64_t d) {
    return clamp32(static_cast<int64_t>(v) + d);
}

BOX box_about(POINT c, int32_t half_x, int32_t half_y) {
    return BOX::raw(offset(c.x, -half_x), offset(c.y, -half_y), offset(c.x, half_x), offset(c.y, half_y));
}

POINT rounded(double x, double y) {
    return {round_to_int(x), round_to_int(y)};
}
} // namespace

OBSTACLE::~OBSTACLE() = default;

int OBSTACLE::relief_ends(POINT&, int32_t*, int32_t*) const {
    return 0;
}

// Diameter 9 gives radius 4, and 0 or 1 gives 1. The box is set in the body because it needs the
// finished radius.
CIRCLEOBSTACLE::CIRCLEOBSTACLE(POINT at, int32_t diameter)
    : OBSTACLE(BOX()), centre(at), radius(diameter < 2 ? 1 : diameter / 2) {
    box = box_about(centre, radius, radius);
}

// With radius 100, b is 41, and the corners lie at 41 across and 100 up or down, or the reverse;
// each side touches the circle.
void CIRCLEOBSTACLE::build_polygon(POLYGON& out) const {
    const int32_t r = radius;
    const int32_t b = round_to_int(r * OCTAGON_HALF_SIDE);
    const int32_t x = centre.x, y = centre.y;
    const POINT corners[8] = {{offset(x, -b), offset(y, -r)}, {offset(x, b), offset(y, -r)},
                              {offset(x, r), offset(y, -b)},  {offset(x, r), offset(y, b)},
                              {offset(x, b), offset(y, r)},   {offset(x, -b), offset(y, r)},
                              {offset(x, -r), offset(y, b)},  {offset(x, -r), offset(y, -b)}};
    for (const POINT& p : corners)
        out.append(p);
    out.close();
}

int CIRCLEOBSTACLE::relief_ends(POINT& c, int32_t xs[2], int32_t ys[2]) const {
    c = centre;
    xs[0] = offset(centre.x, -radius);
    xs[1] = offset(centre.x, radius);
    ys[0] = offset(centre.y, -radius);
    ys[1] = offset(centre.y, radius);
    return 1;
}

RECTOBSTACLE::RECTOBSTACLE(POINT at, int32_t width, int32_t height)
    : OBSTACLE(BOX()), centre(at), half_width(width < 2 ? 1 : width / 2),
      half_height(height < 2 ? 1 : height / 2) {
    box = box_about(centre, half_width, half_height);
}

void RECTOBSTACLE::build_polygon(POLYGON& out) const {
    out.append({box.x1, box.y1});
    out.append({box.x2, box.y1});
    out.append({box.x2, box.y2});
    out.append({box.x1, box.y2});
    out.close();
}

int RECTOBSTACLE::relief_ends(POINT& c, int32_t xs[2], int32_t ys[2]) const {
    c = centre;
    xs[0] = box.x1;
    xs[1] = box.x2;
    ys[0] = box.y1;
    ys[1] = box.y2;
    return 1;
}

SEGMENTOBSTACLE::SEGMENTOBSTACLE(POINT from, POINT to, int32_t segment_width)
    : OBSTACLE(BOX::from_corners(from, to)), a(from), b(to), width(segment_width) {
    // Grown by half the width on all sides, which also covers the caps beyond both end points.
    box.inflate(width / 2);
}

void SEGMENTOBSTACLE::build_polygon(POLYGON& out) const {
    // Converted to double before subtracting, as the difference of two far coordinates can
    // overflow 32 bits.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    // Without a length there is no direction, and the divisions below would be by zero.
    if (length == 0) return;
    // u along the segment, n a quarter turn left of it; h the half width, k the octagon's
    // half side at radius 1.
    const double ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
    const double h = width / 2.0, hk = h * OCTAGON_HALF_SIDE;
    auto at = [&](POINT p, double along, double across) {
        return rounded(p.x + along * ux + across * nx, p.y + along * uy + across * ny);
    };
    // From (0,0) to (100,0) with width 20, h is 10 and hk about 4.14: the corners start at
    // (-4,10), (-10,4), (-10,-4), (-4,-10) round a and go on with (104,-10) round b.
    const POINT corners[8] = {at(a, -hk, h), at(a, -h, hk), at(a, -h, -hk), at(a, -hk, -h),
                              at(b, hk, -h), at(b, h, -hk), at(b, h, hk),   at(b, hk, h)};
    for (const POINT& p : corners)
        out.append(p);
    out.close();
}

ZONEOBSTACLE::ZONEOBSTACLE(const POLYGON& grown_outline)
    : OBSTACLE(grown_outline.bbox()), outline(grown_outline) {}

// Replaces whatever out held, where the other shapes append to it.
void ZONEOBSTACLE::build_polygon(POLYGON& out) const {
    out = outline;
}
