// The device's default decompositions of lines, outlines, curves, pads, tracks and regions,
// down to the three primitives.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/ellipsestep.h"
#include "core/exactmath.h"
#include "core/linestepper.h"
#include "core/path.h"
#include "core/pointarray.h"
#include "core/polygon.h"
#include "core/rounding.h"
#include "output/dvc.h"
#include "output/gstyle.h"

namespace {

// A short local name for truncate_to_int, used where a double expression becomes a device
// coordinate or width.
int32_t trunc32(double v) {
    return truncate_to_int(v);
}

// The signs of the radii pick the quadrant, counted from 0 at right and positive y through 1
// (left, positive), 2 (left, negative) to 3 (right, negative). A zero falls on the negative side:
// (5, 0) gives 3 and (0, 5) gives 1.
int quadrant_of(int32_t rx, int32_t ry) {
    if (rx < 1) return ry > 0 ? 1 : 2;
    return ry > 0 ? 0 : 3;
}

// Moves two coordinates of a track's ends toward each other by their cut-backs.
void pull_together(int32_t& a, int32_t& b, int32_t cut_a, int32_t cut_b) {
    // The direction is taken once, before a changes, so both ends move along the original line
    // even when the cuts exceed its length. It is 64 bits wide to keep the products from
    // overflowing. Ends 0 and 10 with cuts 2 and 3 become 2 and 7.
    const int64_t direction = a <= b ? 1 : -1;
    a = clamp32(a + direction * cut_a);
    b = clamp32(b - direction * cut_b);
}

// One unit further from zero (as far as 32 bits go); a zero goes the way of the hint.
int32_t away_from_zero(int32_t v, double hint) {
    // The hint is consulted for a zero alone; a hint of zero counts as positive.
    if (v > 0) return v < INT32_MAX ? v + 1 : v;
    if (v < 0) return v > INT32_MIN ? v - 1 : v;
    return hint < 0 ? -1 : 1;
}

// A coordinate moved by an offset; a track at the edge of the range keeps its sides on it.
int32_t shifted(int32_t v, int64_t by) {
    return clamp32(static_cast<WIDE>(v) + by);
}
// Both coordinates are clamped separately, so a point pushed past the range on one axis still
// moves fully on the other.
POINT shifted(POINT p, int64_t dx, int64_t dy) {
    return {shifted(p.x, dx), shifted(p.y, dy)};
}

} // namespace

// Half the width of an ellipse, a along the result and b along r, on the line at distance r from
// its centre; -1 means that the line misses it. With a = 10, b = 5 and r = 3, q is 0.6, the root
// 0.8 and the result 8.
int32_t ellipse_extent(double a, double b, int64_t r) {
    if (a < 0 || b < 0 || r > b) return -1;
    // A flat ellipse has just its centre line. Answering here also keeps the division below from
    // meeting a zero b.
    if (b == 0) return r == 0 ? static_cast<int32_t>(std::llround(a)) : -1;
    const double q = static_cast<double>(r) / b;
    return static_cast<int32_t>(std::floor(a * std::sqrt(std::max(0.0, 1.0 - q * q)) + 0.5));
}

// The segment is passed on as it is, in device coordinates; the style's width is scaled here,
// separately for the two axes.
void DVC::line(const SEGMENT& s, const GSTYLE& style, int32_t colour) {
    wide_line(s, scale_x_size(style.width), scale_y_size(style.width), pen_colour(style, colour));
}

// The sides run head to tail, so each corner is shared by two wide lines. The fill comes after the
// outline, in the same colour and with the corners in the same order.
void DVC::box(const BOX& b, const GSTYLE& style, int32_t colour) {
    const int32_t c = pen_colour(style, colour);
    const int32_t wx = scale_x_size(style.width), wy = scale_y_size(style.width);
    wide_line({{b.x1, b.y1}, {b.x2, b.y1}}, wx, wy, c);
    wide_line({{b.x2, b.y1}, {b.x2, b.y2}}, wx, wy, c);
    wide_line({{b.x2, b.y2}, {b.x1, b.y2}}, wx, wy, c);
    wide_line({{b.x1, b.y2}, {b.x1, b.y1}}, wx, wy, c);
    if (wants_fill(style, colour)) {
        POLYGON corners;
        corners.push({b.x1, b.y1});
        corners.push({b.x2, b.y1});
        corners.push({b.x2, b.y2});
        corners.push({b.x1, b.y2});
        fill_polygon(corners, nullptr, c);
    }
}

// Four quarter arcs, each given as offsets from the centre running from (rx, 0) to (0, ry); the
// quadrant number places them. ellipse_fill takes full sizes, hence the doubled radii, computed in
// 64 bits and clamped.
void DVC::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) {
    const ARCDESC a{cx, cy, cx + rx, cy, cx, cy + ry, rx, ry};
    for (int q = 0; q < 4; ++q)
        elliptic_arc(a, rx, 0, 0, ry, rx, ry, q, style, colour);
    if (wants_fill(style, colour))
        ellipse_fill({cx, cy}, clamp32(2 * static_cast<int64_t>(rx)), clamp32(2 * static_cast<int64_t>(ry)),
                     pen_colour(style, colour));
}

// Turns an arc into unsigned offsets from its centre plus a quadrant taken from the signs of its
// radii. Centre (100, 100), start (100, 150), end (50, 100) and radii -50 and 50 give the offsets
// (0, 50) and (50, 0) in quadrant 1.
void DVC::arc(const ARCDESC& a, const GSTYLE& style, int32_t colour) {
    const int q = quadrant_of(a.rx, a.ry);
    POINT s{clamp32(std::llabs(static_cast<int64_t>(a.sx) - a.cx)),
            clamp32(std::llabs(static_cast<int64_t>(a.sy) - a.cy))};
    POINT e{clamp32(std::llabs(static_cast<int64_t>(a.ex) - a.cx)),
            clamp32(std::llabs(static_cast<int64_t>(a.ey) - a.cy))};
    // The stepper gets the end with the larger x offset first, the same order circle uses. In the
    // example above the two ends change places.
    if (e.x > s.x) std::swap(s, e);
    elliptic_arc(a, s.x, s.y, e.x, e.y, clamp32(std::llabs(a.rx)), clamp32(std::llabs(a.ry)), q, style,
                 colour);
}

// Walks the arc step by step and draws it in one of two ways: pixel by pixel for thin lines on
// devices that can set pixels, otherwise as wide chords spanning several steps.
void DVC::elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                       int32_t ry, int quadrant, const GSTYLE& style, int32_t colour) {
    const int32_t c = pen_colour(style, colour);
    // The scale may be negative, so the width is taken as a magnitude after truncation.
    const int32_t wx = std::abs(trunc32(scale_x * style.width / divisor));
    const int32_t wy = std::abs(trunc32(scale_y * style.width / divisor));
    ELLIPSESTEP step;
    ellipse_step_init(step, {a.cx, a.cy}, {x1, y1}, {x2, y2}, rx, ry, quadrant);
    // The starting point is set before the loop because ellipse_step_next moves on first; without
    // this the arc would lack its first pixel.
    if (set_pixel_fn != nullptr && wx <= 1 && wy <= 1) {
        set_pixel(step.current, c);
        while (ellipse_step_next(step))
            set_pixel(step.current, c);
        return;
    }
    // Chords of E steps. The scale is taken as a magnitude: on a device whose y grows
    // downward (or a mirrored one) the signed scale would make the denominator zero or E
    // negative.
    const double r = std::max(std::fabs(static_cast<double>(rx)), std::fabs(static_cast<double>(ry)));
    // The scale belongs to the axis with the longer radius, matching r, which is that radius.
    const double s = std::fabs(std::abs(rx) >= std::abs(ry) ? scale_x : scale_y);
    const double half = std::trunc(s * std::trunc(divisor / 2) / divisor);
    const double three = std::trunc(s * std::trunc(3 * divisor) / divisor);
    // E grows with the radius but stays below half, so small arcs get short chords and large ones
    // a bounded length. With half = 5 and three = 30, a radius of 30 gives 150 / 60 = 2 steps and
    // a radius of 270 gives 1350 / 300, cut to 4.
    const int64_t e = r + three > 0 ? static_cast<int64_t>(std::trunc(r * half / (r + three))) : 0;
    // Starting at half of E makes the first chord about half as long as the others: with E = 4 it
    // ends after two steps, the next after four more.
    int64_t counter = e / 2;
    POINT previous = step.current;
    while (ellipse_step_next(step)) {
        ++counter;
        // E of zero must be tested first, as it would be a division by zero in the remainder; it
        // draws a chord for each step. A step that leaves the stepper inactive also closes a
        // chord, so a tail shorter than E is still drawn.
        if (e == 0 || counter % e == 0 || !step.active) {
            wide_line({previous, step.current}, wx, wy, c);
            previous = step.current;
        }
    }
}

namespace {

// Flattening tolerance of curves: exact where pixels are set, else a thousandth of the scale.
int32_t curve_tolerance(const DVC& d) {
    if (d.set_pixel_fn != nullptr) return 0;
    // The smaller of the two scale magnitudes decides. Magnitudes of 2540.7 and 3000 give 2540 /
    // 1000, cut to 2; anything below 1000 gives 0, the same as on a device that sets pixels.
    return truncate_to_int(std::trunc(std::min(d.scale_mag_x, d.scale_mag_y)) / 1000);
}

} // namespace

// Flattens the curve to points and joins neighbours with wide lines. Fewer than two points draw
// nothing, as the loop starts at the second.
void DVC::bezier(const POINT* p, const GSTYLE& style, int32_t colour) {
    BEZIERSEG curve;
    curve.copy(p);
    POINTARRAY flat(64);
    curve.flatten(flat, curve_tolerance(*this));
    const int32_t c = pen_colour(style, colour);
    const int32_t wx = scale_x_size(style.width), wy = scale_y_size(style.width);
    for (int32_t i = 1; i < flat.count(); ++i)
        wide_line({flat[i - 1], flat[i]}, wx, wy, c);
}

// The outline and the fill share one flattened point list but are decided apart: a path without a
// line pattern can still be filled. Unlike bezier, this checks the line pattern before drawing.
void DVC::path(const PATH& p, const GSTYLE& style, int32_t colour) {
    POINTARRAY flat(64);
    p.flatten(flat, curve_tolerance(*this));
    const int32_t c = pen_colour(style, colour);
    if (style.line_pattern != GSTYLE::LINE_NONE) {
        const int32_t wx = scale_x_size(style.width), wy = scale_y_size(style.width);
        for (int32_t i = 1; i < flat.count(); ++i)
            wide_line({flat[i - 1], flat[i]}, wx, wy, c);
    }
    if (wants_fill(style, colour) && flat.count() > 0) {
        POLYGON outline = POLYGON::from_points(flat.items(), flat.count());
        // A half-tone fills every other row.
        const bool half = (style.fill_pattern & 0x0F) == GSTYLE::FILL_HALFTONE;
        // The row step of a half-tone is doubled after being raised to at least 1, so a raster
        // step of 3 gives 6 and one of 0 gives 2. An ordinary fill passes the raster step on
        // unchanged.
        fill_scan(outline, nullptr, 0, half ? 2 * std::max<int32_t>(1, raster_step.y) : raster_step.y, 0, 0,
                  c);
    }
}

// Draws an open line; polygon adds the closing side itself. One point has no segment, so nothing
// is drawn for it.
void DVC::polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    if (p == nullptr || n < 2) return;
    const int32_t c = pen_colour(style, colour);
    const int32_t wx = scale_x_size(style.width), wy = scale_y_size(style.width);
    for (int32_t i = 1; i < n; ++i)
        wide_line({p[i - 1], p[i]}, wx, wy, c);
}

void DVC::polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    if (p == nullptr || n <= 0) return;
    polyline(p, n, style, colour);
    const int32_t c = pen_colour(style, colour);
    // Skips the closing side when the last point already repeats the first, which would otherwise
    // add a zero-length wide line.
    if (n >= 2 && !(p[n - 1] == p[0]))
        wide_line({p[n - 1], p[0]}, scale_x_size(style.width), scale_y_size(style.width), c);
    if (wants_fill(style, colour)) fill_polygon(POLYGON::from_points(p, n), nullptr, c);
}

// The remainder joins the last point back to the first, so the outline closes without a repeated
// point. An empty polygon does not enter the loop, which keeps n = 0 away from the remainder.
void DVC::polygon_outline(const POLYGON& poly, int32_t colour) {
    const int32_t n = poly.count();
    for (int32_t i = 0; i < n; ++i)
        thin_line({poly.points()[i], poly.points()[(i + 1) % n]}, colour);
}

// Rows start at y1 and are a raster step apart; y2 gets a row only if the step lands on it. Rows 0
// to 10 with a step of 4 draw 0, 4 and 8. The 64-bit counter lets the loop end when y2 is the
// largest 32-bit value.
void DVC::fill_box(const BOX& b, int32_t colour) {
    const int64_t step = std::max<int32_t>(1, raster_step.y);
    for (int64_t y = b.y1; y <= b.y2; y += step)
        thin_line({{b.x1, static_cast<int32_t>(y)}, {b.x2, static_cast<int32_t>(y)}}, colour);
}

// The defaults keep no region: these two do nothing, and region_ellipse and region_polygon draw
// directly as long as region_active is false.
void DVC::region_begin(const char*, const BOX&, int32_t, int32_t) {}
void DVC::region_fill(int32_t) {}

// Takes full sizes, not radii, and draws horizontal lines in pairs from the rim to the centre.
// Pads also call it with colour 0 for their holes.
void DVC::ellipse_fill(POINT p, int32_t w, int32_t h, int32_t colour) {
    int32_t a = w / 2, b = h / 2;
    // In colour 0 a size of one, whose half would be cut to zero, counts as a half size of one, so
    // that it is drawn rather than dropped below.
    if (colour == 0) {
        if (w == 1) a = 1;
        if (h == 1) b = 1;
    }
    // A size whose half is zero leaves one dot, or nothing in colour 0. That is how a pad with
    // hole sizes of zero keeps its middle.
    if (a == 0 || b == 0) {
        if (colour != 0) thin_line({p, p}, colour);
        return;
    }
    // Negative sizes are drawn by their magnitude, since mapping can turn the sign.
    a = std::abs(a);
    b = std::abs(b);
    const int32_t step = std::max<int32_t>(1, raster_step.y);
    for (int32_t r = b; r >= 0; --r) {
        // Rows are counted from the rim inwards, and the rim and the centre row are kept whatever
        // the step. With b = 10 and a step of 4 the rows are 10, 6, 2 and 0.
        if (!(r == 0 || r == b || (b - r) % step == 0)) continue;
        const int32_t x = ellipse_extent(a, b, r);
        if (x < 0) continue;
        const int32_t x1 = clamp32(static_cast<int64_t>(p.x) - x),
                      x2 = clamp32(static_cast<int64_t>(p.x) + x);
        thin_line(
            {{x1, clamp32(static_cast<int64_t>(p.y) + r)}, {x2, clamp32(static_cast<int64_t>(p.y) + r)}},
            colour);
        // The centre row has no mirror image; without the test it would be drawn twice.
        if (r != 0)
            thin_line(
                {{x1, clamp32(static_cast<int64_t>(p.y) - r)}, {x2, clamp32(static_cast<int64_t>(p.y) - r)}},
                colour);
    }
}

// Finds the leftmost and rightmost crossing of each row with the edges and draws one line between
// them. This needs a convex outline: in a concave one the notches would be filled as well.
void DVC::convex_fill(const POLYGON& poly, int32_t colour) {
    const int32_t n = poly.count();
    if (n == 0) return;
    const BOX& b = poly.bbox();
    for (int64_t y = b.y1; y <= b.y2; ++y) {
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (int32_t i = 0; i < n; ++i) {
            const POINT e1 = poly.points()[i], e2 = poly.points()[(i + 1) % n];
            // A horizontal edge has no single crossing and would divide by zero below, so it adds
            // both its ends to its own row.
            if (e1.y == e2.y) {
                if (e1.y != y) continue;
                lo = std::min<int64_t>({lo, e1.x, e2.x});
                hi = std::max<int64_t>({hi, e1.x, e2.x});
            } else if (y >= std::min(e1.y, e2.y) && y <= std::max(e1.y, e2.y)) {
                // Interpolates in whole numbers, multiplying before dividing. On the edge from (0,
                // 0) to (10, 4), row 3 gives 3 * 10 / 4 = 7.
                const int64_t x = e1.x + (y - e1.y) * (static_cast<int64_t>(e2.x) - e1.x) /
                                             (static_cast<int64_t>(e2.y) - e1.y);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo <= hi)
            thin_line({{clamp32(lo), static_cast<int32_t>(y)}, {clamp32(hi), static_cast<int32_t>(y)}},
                      colour);
    }
}

// The order matters: the hole goes in with colour 0 after the pad, which would otherwise cover it.
void DVC::pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y, int32_t colour) {
    ellipse_fill(p, size_x, size_y, colour);
    ellipse_fill(p, hole_x, hole_y, 0);
}

void DVC::pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y,
                   int32_t hole_x, int32_t hole_y, int32_t colour) {
    // Rows are drawn in pairs outwards from the centre. With half sizes hw = 10 and hh = 8 and
    // corners of 4, rows up to 4 are 10 wide to each side, row 6 is 10 + 4 * 2 / 4 - 4 = 8 and row
    // 8 is 6.
    const int64_t hh = size_y / 2, hw = size_x / 2;
    for (int64_t i = 0; i <= hh; ++i) {
        int64_t half = hw;
        // The chamfer: the half width shrinks by the corner across the last corner-y rows.
        if (corner_y > 0 && i > hh - corner_y) half = hw + corner_x * (hh - i) / corner_y - corner_x;
        const int32_t x1 = clamp32(p.x - half), x2 = clamp32(p.x + half);
        thin_line({{x1, clamp32(p.y + i)}, {x2, clamp32(p.y + i)}}, colour);
        if (i != 0) thin_line({{x1, clamp32(p.y - i)}, {x2, clamp32(p.y - i)}}, colour);
    }
    ellipse_fill(p, hole_x, hole_y, 0);
}

// Right-angled pads take the rectangle route, others become a polygon. Width, height and corner
// are scaled here for the rectangle, but the hole sizes go through unchanged and so must already
// be in device units.
void DVC::pad_shape(const TRANSFORM& t, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                    int32_t hole_y, int32_t colour) {
    POINT p;
    map_point(p, t.x, t.y);
    if (t.rotation % 900 == 0) {
        // Width and height change places if exactly one of the two holds, a quarter turn or
        // swapped axes; both together cancel out. A 60 by 20 pad turned once on an unswapped
        // device takes x from 20 and y from 60.
        const bool exchange = (t.is_quarter_turn() != 0) != (axis_swap != 0);
        const int32_t xs = scale_x_size(exchange ? height : width);
        const int32_t ys = scale_y_size(exchange ? width : height);
        pad_rect(p, xs, ys, scale_x_size(corner), scale_y_size(corner), hole_x, hole_y, colour);
        return;
    }
    POLYGON outline;
    // The outline is built around zero because pad_polygon moves it to p.
    pad_outline(outline, {0, 0}, t.rotation, width, height, corner);
    pad_polygon(p, outline, hole_x, hole_y, colour);
}

// Moves a copy, leaving the caller's outline alone. It is filled by convex_fill, so it has to be
// convex.
void DVC::pad_polygon(POINT p, const POLYGON& poly, int32_t hole_x, int32_t hole_y, int32_t colour) {
    POLYGON moved(poly);
    moved.translate(p);
    convex_fill(moved, colour);
    ellipse_fill(p, hole_x, hole_y, 0);
}

void DVC::region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t colour) {
    // A round pad takes sizes: twice the radii, its hole the same.
    const int32_t w = clamp32(2 * static_cast<WIDE>(rx)), h = clamp32(2 * static_cast<WIDE>(ry));
    if (!region_active) pad_round(p, w, h, w, h, colour);
}

// Draws the closed outline in wide lines; the widths are passed on unscaled, so they are device
// sizes.
void DVC::region_polygon(const POLYGON& poly, int32_t width_x, int32_t width_y, int32_t colour) {
    if (region_active) return;
    const int32_t n = poly.count();
    for (int32_t i = 0; i < n; ++i)
        wide_line({poly.points()[i], poly.points()[(i + 1) % n]}, width_x, width_y, colour);
}

// ---- Tracks ----

void DVC::set_track_sides(double dx, double dy) {
    // Computes the two long sides of the track from trk's ends, widths and cuts, which must be set
    // beforehand. The direction dx, dy matters just for sloped tracks. Coinciding ends have no
    // direction, so both sides collapse onto the point and no cut is applied.
    POINT p1 = trk.start, p2 = trk.end;
    const POINT sc = trk.start_cut, ec = trk.end_cut;
    if (p1 == p2) {
        trk.side_a = trk.side_b = {p1, p2};
        return;
    }
    if (p1.y == p2.y) {
        pull_together(p1.x, p2.x, sc.x, ec.x);
        trk.side_a = {shifted(p1, 0, -trk.half.y), shifted(p2, 0, -trk.half.y)};
        trk.side_b = {shifted(p1, 0, trk.half.y), shifted(p2, 0, trk.half.y)};
    } else if (p1.x == p2.x) {
        pull_together(p1.y, p2.y, sc.y, ec.y);
        trk.side_a = {shifted(p1, -trk.half.x, 0), shifted(p2, -trk.half.x, 0)};
        trk.side_b = {shifted(p1, trk.half.x, 0), shifted(p2, trk.half.x, 0)};
    } else {
        // Keeping the length at one or more avoids a division by zero. The cuts then move the ends
        // along the direction: for (300, 400), length 500 and a cut of 10, the start moves by 6
        // and 8.
        const double len = std::max(1.0, std::sqrt(dx * dx + dy * dy));
        if (sc.x != 0 || sc.y != 0) {
            p1.x = clamp32(p1.x + static_cast<int64_t>(std::trunc(dx * sc.x / len)));
            p1.y = clamp32(p1.y + static_cast<int64_t>(std::trunc(dy * sc.y / len)));
        }
        if (ec.x != 0 || ec.y != 0) {
            p2.x = clamp32(p2.x - static_cast<int64_t>(std::trunc(dx * ec.x / len)));
            p2.y = clamp32(p2.y - static_cast<int64_t>(std::trunc(dy * ec.y / len)));
        }
        // The offset is at right angles to the track, so x takes dy and y takes dx. Direction
        // (300, 400) with width 10 gives 8 and 6; half of it puts one side at (-4, 3) and the
        // other at (4, -3).
        int32_t ox = trunc32(dy * trk.width.x / len), oy = trunc32(dx * trk.width.y / len);
        // Truncation can leave the offset short of the width: push the larger component out
        // by one, then the other.
        const int64_t target = static_cast<int64_t>(trk.width.x) * trk.width.y;
        auto sum = [&] { return static_cast<int64_t>(ox) * ox + static_cast<int64_t>(oy) * oy; };
        const bool oy_larger = std::fabs(dx) >= std::fabs(dy);
        if (sum() < target) {
            if (oy_larger)
                oy = away_from_zero(oy, dx);
            else
                ox = away_from_zero(ox, dy);
            if (sum() < target) {
                if (oy_larger)
                    ox = away_from_zero(ox, dy);
                else
                    oy = away_from_zero(oy, dx);
            }
        }
        trk.side_a = {shifted(p1, -(ox / 2), oy / 2), shifted(p2, -(ox / 2), oy / 2)};
        trk.side_b = {shifted(p1, ox / 2, -(oy / 2)), shifted(p2, ox / 2, -(oy / 2))};
    }
    // The shortened ends are stored back because track_fill and the line routines below read them
    // from trk.
    trk.start = p1;
    trk.end = p2;
}

// Prepares trk from a track in world units without drawing it; track_fill does that. Width and
// cuts are scaled for each axis, and a device of kind 2 gets no cuts.
void DVC::track_outline(const SEGMENT& world, int32_t width, int32_t start_cut, int32_t end_cut) {
    map_point(trk.start, world.a.x, world.a.y);
    map_point(trk.end, world.b.x, world.b.y);
    trk.width = {scale_x_size(width), scale_y_size(width)};
    trk.half = {trk.width.x / 2, trk.width.y / 2};
    if (device_kind == 2) {
        trk.start_cut = trk.end_cut = {0, 0};
    } else {
        trk.start_cut = {scale_x_size(start_cut), scale_y_size(start_cut)};
        trk.end_cut = {scale_x_size(end_cut), scale_y_size(end_cut)};
    }
    // The direction in world units, turned the way the device's axes run.
    double wdx = static_cast<double>(world.b.x) - world.a.x, wdy = static_cast<double>(world.b.y) - world.a.y;
    // The swap comes before the signs, because scale_x and scale_y belong to the device's axes.
    // The direction stays in world units, so its ratio to the length times the scaled width is
    // right even where the scales differ.
    if (axis_swap) std::swap(wdx, wdy);
    const double dx = scale_x < 0 ? -wdx : wdx, dy = scale_y < 0 ? -wdy : wdy;
    set_track_sides(dx, dy);
}

// Expects the sides to be set. A track of no length has equal y and goes to line_horizontal, which
// draws a single dot for it.
void DVC::track_fill(int32_t colour) {
    if (trk.start.y == trk.end.y)
        line_horizontal(colour);
    else if (trk.start.x == trk.end.x)
        line_vertical(colour);
    else
        line_sloped(colour);
}

// Takes ends and widths in device units, without cuts, so the round ends drawn last sit exactly on
// the ends of the body.
void DVC::track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) {
    trk.start = s.a;
    trk.end = s.b;
    trk.width = {width_x, width_y};
    trk.half = {width_x / 2, width_y / 2};
    trk.start_cut = trk.end_cut = {0, 0};
    // Weighting the device direction by the widths gives the world direction back on a
    // device whose two scales differ.
    set_track_sides((static_cast<double>(s.b.x) - s.a.x) * width_y,
                    (static_cast<double>(s.b.y) - s.a.y) * width_x);
    track_fill(colour);
    track_end(s.a, width_x, width_y, colour);
    track_end(s.b, width_x, width_y, colour);
}

// Fills a quarter ring around the corner point, between ellipses half a width inside and outside
// the legs, one line per row or column. A zero leg has no quadrant and draws nothing.
void DVC::track_quadrant(int32_t corner_x, int32_t corner_y, int32_t leg_x, int32_t leg_y, int32_t width_x,
                         int32_t width_y, int32_t colour) {
    if (leg_x == 0 || leg_y == 0) return;
    const int q = quadrant_of(leg_x, leg_y);
    const int64_t sx = (q == 0 || q == 3) ? 1 : -1, sy = (q == 0 || q == 1) ? 1 : -1;
    const double lx = std::fabs(static_cast<double>(leg_x)), ly = std::fabs(static_cast<double>(leg_y));
    const double inner_x = lx - width_x / 2, inner_y = ly - width_y / 2;
    const double outer_x = lx + width_x / 2, outer_y = ly + width_y / 2;
    // Scanning goes across the larger inner extent; in_a and out_a are then extents along the
    // lines, in_b and out_b the range of r.
    const bool by_rows = inner_x >= inner_y;
    // Along rows the extents are x extents at a row; along columns y extents at a column.
    const double in_a = by_rows ? inner_x : inner_y, in_b = by_rows ? inner_y : inner_x;
    const double out_a = by_rows ? outer_x : outer_y, out_b = by_rows ? outer_y : outer_x;
    for (int64_t r = 0;; ++r) {
        const int32_t outer = ellipse_extent(out_a, out_b, r);
        // The ring ends where the outer ellipse has shrunk to nothing. With legs of 10 and width 4
        // that is r = 12, whose extent is 0; the last line drawn is r = 11.
        if (outer <= 0 && r > 0) break;
        if (outer < 0) break;
        // Past the inner ellipse, or if the width leaves none, lines start at the corner's axis.
        // In the same example r = 6 runs from 5 to 10, and r = 9 from 0 to 8.
        int32_t inner = in_a > 0 && in_b > 0 ? ellipse_extent(in_a, in_b, r) : 0;
        if (inner < 0) inner = 0;
        if (by_rows) {
            const int32_t y = clamp32(corner_y + sy * r);
            thin_line({{clamp32(corner_x + sx * inner), y}, {clamp32(corner_x + sx * outer), y}}, colour);
        } else {
            const int32_t x = clamp32(corner_x + sx * r);
            thin_line({{x, clamp32(corner_y + sy * inner)}, {x, clamp32(corner_y + sy * outer)}}, colour);
        }
    }
}

void DVC::track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) {
    ellipse_fill(p, width_x, width_y, colour);
}

// Fills the rows from one side to the other, both included, so widths 4 and 5, each with a half of
// 2, give five rows.
void DVC::line_horizontal(int32_t colour) {
    const int64_t y1 = std::min(trk.side_a.a.y, trk.side_b.a.y),
                  y2 = std::max(trk.side_a.a.y, trk.side_b.a.y);
    for (int64_t y = y1; y <= y2; ++y)
        thin_line({{trk.start.x, static_cast<int32_t>(y)}, {trk.end.x, static_cast<int32_t>(y)}}, colour);
}

// The same as line_horizontal with the axes exchanged: one vertical line per column between the
// sides.
void DVC::line_vertical(int32_t colour) {
    const int64_t x1 = std::min(trk.side_a.a.x, trk.side_b.a.x),
                  x2 = std::max(trk.side_a.a.x, trk.side_b.a.x);
    for (int64_t x = x1; x <= x2; ++x)
        thin_line({{static_cast<int32_t>(x), trk.start.y}, {static_cast<int32_t>(x), trk.end.y}}, colour);
}

// Traces the four edges of the track's outline, notes the smallest and largest x met in each row,
// then draws one line per row.
void DVC::line_sloped(int32_t colour) {
    // A width too small to part the sides leaves a single thin line.
    if (trk.side_a == trk.side_b) {
        thin_line({trk.start, trk.end}, colour);
        return;
    }
    const int64_t top = static_cast<int64_t>(std::min(trk.start.y, trk.end.y)) - trk.half.y;
    const int64_t bottom = static_cast<int64_t>(std::max(trk.start.y, trk.end.y)) + trk.half.y;
    // Must come before the row count, which would turn a negative difference into a huge unsigned
    // size.
    if (bottom < top) return;
    const auto rows = static_cast<size_t>(bottom - top + 1);
    std::vector<int32_t> lo(rows, INT32_MAX), hi(rows, INT32_MIN);
    auto visit = [&](int32_t x, int32_t y) {
        // Rounding can put an edge point outside the rows set aside; it is ignored rather than
        // written beyond the vectors.
        if (y < top || y > bottom) return;
        const auto i = static_cast<size_t>(y - top);
        lo[i] = std::min(lo[i], x);
        hi[i] = std::max(hi[i], x);
    };
    // Besides the two sides, the short edges joining their ends are needed to close the outline at
    // the start and the end.
    const SEGMENT edges[4] = {
        trk.side_a, trk.side_b, {trk.side_a.a, trk.side_b.a}, {trk.side_a.b, trk.side_b.b}};
    for (const SEGMENT& e : edges) {
        LINESTEPPER st;
        st.start(e);
        // The stepper stands on the first point after start, so it is noted before the first step.
        visit(st.x, st.y);
        for (;;) {
            st.step();
            if (!st.active) break;
            visit(st.x, st.y);
        }
    }
    // A row that no edge touched still has its starting values, with lo above hi, and is skipped.
    for (size_t i = 0; i < rows; ++i)
        if (lo[i] <= hi[i]) {
            const auto y = static_cast<int32_t>(top + static_cast<int64_t>(i));
            thin_line({{lo[i], y}, {hi[i], y}}, colour);
        }
}
