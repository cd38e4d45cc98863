// Geometry on arbitrary 32-bit coordinates: every operation must stay free of overflow and
// other undefined behaviour (the fuzz build runs under the sanitizers) and must terminate.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/layerset.h"

namespace {
// Hands out the input as 32-bit values and never runs dry: a short tail fills only the first bytes
// of v, and after the end each call gives 0. On a little-endian machine the last two bytes 05 01
// read as 261.
struct READER {
    const uint8_t* data;
    size_t size;
    int32_t next() {
        int32_t v = 0;
        size_t n = size < 4 ? size : 4;
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    // Braces fix the evaluation order, so x is read before y.
    POINT point() { return {next(), next()}; }
};
} // namespace

// No result is compared here, so a failure shows only as a sanitizer report, a crash or a timeout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    READER r{data, size};
    const TRANSFORM t{r.next(), r.next(), static_cast<int16_t>(r.next()), static_cast<int16_t>(r.next() & 3)};
    const POINT p = r.point();
    const SEGMENT s{r.point(), r.point()}, u{r.point(), r.point()};
    BOX box = BOX::from_corners(r.point(), r.point());

    std::vector<POINT> points;
    // The fixed shapes above take 72 bytes, and only whole 8-byte points follow. An input of 100
    // bytes leaves 28, which makes three points; one of 72 or less makes an empty polygon.
    while (r.size >= 8 && points.size() < 48)
        points.push_back(r.point());
    POLYGON poly = POLYGON::from_points(points.data(), static_cast<int32_t>(points.size()));

    POINT out{};
    segment_intersection(s, u, &out);
    segment_intersection_tol(s, u, 0.001, &out);
    // Clipping works on a copy, because s is const and is used again below.
    SEGMENT c = s;
    clip_segment_to_box(c, box);
    box.clip_test(s);
    s.angle();
    s.side_of(p);
    s.distance_to(p);
    s.line_distance(p);
    s.point_from_start(p.x);
    s.point_from_end(p.y);
    s.midpoint();
    circle_segment_intersection({p.x, p.y, t.x}, s, &out, &out);
    circle_edge_distance({p.x, p.y, t.y}, s.a);
    corner_angle_class(s.a, s.b, p);

    POINT q = p;
    q.transform(t);
    q.unplace(t.offset(), t.rotation, t.mirror_flags);
    TRANSFORM composed, inverse;
    t.compose_into({p.x, p.y, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y & 3)}, composed);
    t.inverse(inverse);
    composed.normalise();
    box.transform(t);
    box.inflate(p.x);
    box.centre();
    box.unite(s.bounds());
    box.intersect(u.bounds());

    poly.contains(p);
    poly.on_boundary(p);
    poly.boundary_distance(p);
    poly.is_simple();
    poly.is_convex();
    poly.orientation();
    POLYGON simple = poly;
    simple.simplify();
    // The remainder keeps the offset distance within -99999 to 99999, whatever p.x holds.
    simple.offset(p.x % 100000);
    poly.transform(t);
    poly.translate(p);

    LINESTEPPER line;
    line.start(s);
    // The cap bounds the run time: a line between far corners of the 32-bit range could need
    // billions of steps.
    for (int i = 0; i < 1000 && line.active; ++i)
        line.step();
    ELLIPSESTEP e;
    // The remainders keep these values within -199 to 199; only p stays at full range.
    ellipse_step_init(e, p, {s.a.x % 200, s.a.y % 200}, {s.b.x % 200, s.b.y % 200}, u.a.x % 200, u.a.y % 200,
                      t.mirror_flags);
    for (int i = 0; i < 1000 && ellipse_step_next(e); ++i) {
    }

    LAYERSET l(static_cast<uint32_t>(p.x));
    l.add(static_cast<uint32_t>(p.y));
    l.intersect_with(static_cast<uint32_t>(t.x));
    l.flip();
    l.colour(t.y);
    l.first();
    l.last();
    return 0;
}
