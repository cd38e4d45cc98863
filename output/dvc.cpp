// The device's set-up, its world-to-device mapping and the world-coordinate operations.
#include "output/dvc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/arcdesc.h"
#include "core/exactmath.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/rounding.h"
#include "core/units.h"
#include "output/gstyle.h"
#include "platform/sheencall.h"

namespace {

// Device arithmetic truncates toward zero; values beyond 32 bits saturate instead of wrapping
// (and a value that is not a number, from a zero scale, gives 0).
int32_t trunc32(double v) {
    return truncate_to_int(v);
}

int32_t add_sat(double a, int32_t b) {
    return truncate_to_int(a + b);
}

// a - b, saturated (negating the most negative coordinate has no 32-bit answer).
int32_t sub_sat(int32_t a, int32_t b) {
    return truncate_to_int(static_cast<double>(a) - b);
}

} // namespace

// The scales start equal to the divisor, so one world unit is one device unit until set_rotation
// runs. A null function pointer makes its primitive draw nothing.
DVC::DVC(SETPIXELFN set_pixel, THINLINEFN thin_line, WIDELINEFN wide_line, double div)
    : set_pixel_fn(set_pixel), thin_line_fn(thin_line), wide_line_fn(wide_line), resolution_x(div),
      resolution_y(div), scale_x(div), scale_y(div), scale_mag_x(std::fabs(div)), scale_mag_y(std::fabs(div)),
      divisor(div) {}

DVC::~DVC() = default;

// ---- Primitives and small helpers ----

void DVC::set_pixel(POINT p, int32_t colour) {
    if (set_pixel_fn != nullptr) set_pixel_fn(*this, p, colour);
}

void DVC::thin_line(const SEGMENT& s, int32_t colour) {
    if (thin_line_fn != nullptr) thin_line_fn(*this, s, colour);
}

void DVC::wide_line(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) {
    if (wide_line_fn != nullptr) wide_line_fn(*this, s, width_x, width_y, colour);
}

// Uses the unsigned magnitude, so mirroring does not change the sign of a size. With a magnitude
// of 300 and a divisor of 1000, 25 becomes 7.
int32_t DVC::scale_x_size(int32_t v) const {
    return trunc32(scale_mag_x * v / divisor);
}

int32_t DVC::scale_y_size(int32_t v) const {
    return trunc32(scale_mag_y * v / divisor);
}

int32_t DVC::pen_colour(const GSTYLE& style, int32_t colour) {
    return (colour & DVC_COLOUR_PEN) ? colour & 0xFFFFFF : style.pen_colour;
}

bool DVC::wants_fill(const GSTYLE& style, int32_t colour) {
    return (colour & DVC_COLOUR_NO_FILL) == 0 && (style.fill_pattern & 0x0F) != GSTYLE::FILL_NONE;
}

POINT DVC::map(POINT p) {
    POINT out;
    map_point(out, p.x, p.y);
    return out;
}

// ---- Set-up ----

void DVC::set_resolution(int32_t x, int32_t y, int16_t base, int y_is_up, int centred) {
    resolution_x = x;
    resolution_y = y;
    base_rotation = base;
    y_up = y_is_up;
    centred_page = centred;
    centre_pending = 0;
}

// Builds the signed scales that map_point and the size functions work from. nx / d and ny / d are
// the zoom of world x and y; the angle, in tenths of a degree, is taken relative to the base
// rotation and reduced to an axis swap plus sign flips. It has to follow set_resolution, which
// only stores its values and leaves the scales as they were.
void DVC::set_rotation(int32_t nx, int32_t ny, int32_t d, int16_t rot, int16_t mirror_flags) {
    // Saved before the branches change it: the kept magnitudes belong to device axes, and the
    // zero-denominator case has to know which world axis each one served.
    const int32_t old_swap = axis_swap;
    rotation = rot;
    mirror = mirror_flags;
    // The remainder keeps the sign of the difference, so each quarter turn has two spellings: rot
    // 0 on a base of 900 gives -900, the same as 2700. At an angle that is no quarter turn no
    // branch matches, and axis_swap keeps its earlier value.
    const int r = (rot - base_rotation) % 3600;
    int flip_x = 0, flip_y = 0;
    if (r == 0) {
        axis_swap = 0;
    } else if (r == 900 || r == -2700) {
        axis_swap = 1;
        // With y up, world (1, 0) goes to device y and world (0, 1) to negative device x, a
        // quarter turn anticlockwise.
        flip_x = 1;
    } else if (r == 1800 || r == -1800) {
        axis_swap = 0;
        flip_x = flip_y = 1;
    } else if (r == 2700 || r == -900) {
        axis_swap = 1;
        flip_y = 1;
    }
    page_transform = TRANSFORM{0, 0, 0, 0};
    page_transform.mirror(mirror_flags);
    page_transform.rotation = static_cast<int16_t>(r);
    if (!y_up) {
        // A y-down device needs one more flip. Toggling lets it cancel the one from a half turn,
        // so 1800 then flips x alone.
        flip_y ^= 1;
        page_transform.mirror(2);
    }
    double a, b;
    if (d != 0) {
        a = static_cast<double>(nx) * resolution_x / d;
        b = static_cast<double>(ny) * resolution_y / d;
    } else {
        // No scale can be formed from a zero denominator (a fit to a box of no size): the
        // magnitudes stay as they were and only the orientation changes.
        a = old_swap ? scale_mag_y : scale_mag_x;
        b = old_swap ? scale_mag_x : scale_mag_y;
    }
    // Mirroring acts on the world axes, so it comes before a and b are handed to device axes;
    // after a quarter turn it would otherwise mirror the wrong way.
    if (mirror_flags & 1) a = -a;
    if (mirror_flags & 2) b = -b;
    if (!axis_swap) {
        scale_x = a;
        scale_y = b;
    } else {
        scale_y = a;
        scale_x = b;
    }
    if (flip_x) scale_x = -scale_x;
    if (flip_y) scale_y = -scale_y;
    scale_mag_x = std::fabs(scale_x);
    scale_mag_y = std::fabs(scale_y);
    raster_step.x = trunc32(std::max(1.0, resolution_x * pen_width / static_cast<double>(LENGTH_INCH)));
    raster_step.y = trunc32(std::max(1.0, resolution_y * pen_width / static_cast<double>(LENGTH_INCH)));
}

void DVC::set_origin(int32_t x, int32_t y) {
    origin = {x, y};
    // Ends a scroll: scroll_by has shifted the device centre and reported the world point now in
    // the middle. When that point is given as the origin, the centre can return to the page's
    // middle and the picture stays in place.
    if (centre_pending) {
        centre = centred_page ? POINT{0, 0} : page_box.centre();
        centre_pending = 0;
    }
}

void DVC::set_page_size(int32_t w, int32_t h) {
    if (centred_page) {
        // Subtracting the half keeps odd sizes whole: a width of 5 spans -2 to 3.
        page_box = BOX::raw(-(w / 2), -(h / 2), w - w / 2, h - h / 2);
        centre = {0, 0};
    } else {
        page_box = BOX::raw(0, 0, w, h);
        centre = {w / 2, h / 2};
    }
}

void DVC::set_page_box(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy) {
    page_box = BOX::raw(x, y, add_sat(x, w), add_sat(y, h));
    centre = {cx, cy};
}

void DVC::set_aspect(float fx, float fy) {
    aspect = fx != 1.0f || fy != 1.0f;
    // The factors are given for the page as it is seen; a medium lying sideways has its own
    // axes the other way round.
    if (base_rotation % 1800 != 0) std::swap(fx, fy);
    aspect_x = fx;
    aspect_y = fy;
}

void DVC::scroll_by(int32_t dx, int32_t dy, POINT& out) {
    centre.x = add_sat(-std::trunc(scale_x * dx / divisor), centre.x);
    centre.y = add_sat(-std::trunc(scale_y * dy / divisor), centre.y);
    centre_pending = 1;
    BOX area;
    visible_area(area);
    out = area.centre();
}

// Undoes map_point in reverse order: centre, aspect, scale, then origin. Both directions truncate,
// so a point taken there and back can land slightly off.
void DVC::unmap_point(POINT& out, int32_t dx, int32_t dy) {
    double ox = static_cast<double>(dx) - centre.x, oy = static_cast<double>(dy) - centre.y;
    if (aspect) {
        ox /= aspect_x;
        oy /= aspect_y;
    }
    double x, y;
    if (!axis_swap) {
        x = std::trunc(divisor * ox / scale_x);
        y = std::trunc(divisor * oy / scale_y);
    } else {
        x = std::trunc(divisor * oy / scale_y);
        y = std::trunc(divisor * ox / scale_x);
    }
    // At the centre itself a zero scale divides 0 by 0, which is not a number; 0 stands in, giving
    // the origin. Other points give infinity, which add_sat saturates.
    if (std::isnan(x)) x = 0;
    if (std::isnan(y)) y = 0;
    out = {add_sat(x, origin.x), add_sat(y, origin.y)};
}

// Gives map_point's mapping as a matrix in single precision, without its truncation. Points are
// row vectors, so m21 carries world y into device x; that is the entry used when the axes are
// swapped.
void DVC::device_matrix(int with_translation, DVCMATRIX& out) const {
    const auto fx = static_cast<float>(scale_x * aspect_x / divisor),
               fy = static_cast<float>(scale_y * aspect_y / divisor);
    DVCMATRIX scaling;
    scaling.m11 = axis_swap ? 0 : fx;
    scaling.m22 = axis_swap ? 0 : fy;
    scaling.m21 = axis_swap ? fx : 0;
    scaling.m12 = axis_swap ? fy : 0;
    if (!with_translation) {
        out = scaling;
        return;
    }
    // Translate by the negated origin, scale, then translate by the device centre.
    DVCMATRIX to_origin, to_centre;
    to_origin.dx = static_cast<float>(-origin.x);
    to_origin.dy = static_cast<float>(-origin.y);
    to_centre.dx = static_cast<float>(centre.x);
    to_centre.dy = static_cast<float>(centre.y);
    out = combine_matrices(combine_matrices(to_origin, scaling), to_centre);
}

// The result applies first and then second, and the order matters: moving by -10 and then scaling
// by 2 gives an offset of -20, while the reverse gives -10.
DVCMATRIX combine_matrices(const DVCMATRIX& first, const DVCMATRIX& second) {
    const float a[6] = {first.m11, first.m12, first.m21, first.m22, first.dx, first.dy};
    const float b[6] = {second.m11, second.m12, second.m21, second.m22, second.dx, second.dy};
    float r[6];
    _gdiplus_combinetransform(r, a, b);
    DVCMATRIX m;
    m.m11 = r[0];
    m.m12 = r[1];
    m.m21 = r[2];
    m.m22 = r[3];
    m.dx = r[4];
    m.dy = r[5];
    return m;
}

// ---- Virtual operations answered here ----

void DVC::begin_document() {}

void DVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    // An empty box asks for no page limits: the given origin lands on device (0, 0) and
    // visible_area reports the universe. Otherwise the given origin is ignored and the box's
    // centre is used.
    if (world.is_empty()) {
        origin = {origin_x, origin_y};
        page_box = BOX::empty();
        centre = {0, 0};
        return;
    }
    origin = world.centre();
    double w = static_cast<double>(world.x2) - world.x1, h = static_cast<double>(world.y2) - world.y1;
    if (axis_swap) std::swap(w, h);
    set_page_size(trunc32(scale_mag_x * w / divisor), trunc32(scale_mag_y * h / divisor));
}

int DVC::next_pass() {
    // 1 ends the drawing after a single pass; the drill device returns 0 while it has passes left.
    return 1;
}

void DVC::end_page() {}
void DVC::end_document() {}

DVC* DVC::begin_offscreen(const BOX&) {
    return this;
}

void DVC::end_offscreen() {}

HDC DVC::hdc() {
    return nullptr;
}

int DVC::is_screen() {
    return 0;
}

int DVC::is_plotter() {
    return 0;
}

void DVC::visible_area(BOX& out) {
    if (page_box.is_empty()) {
        out = BOX::universe();
        return;
    }
    BOX grown = page_box;
    // One device unit of margin makes up for the truncation in the mapping, which could otherwise
    // lose a sliver at the edge.
    grown.inflate(1);
    POINT a, b;
    unmap_point(a, grown.x1, grown.y1);
    unmap_point(b, grown.x2, grown.y2);
    out = BOX::from_corners(a, b);
}

void DVC::map_size(POINT& out, int32_t dx, int32_t dy) {
    // For offsets, not positions: neither origin nor centre is added, and the sign survives,
    // unlike in scale_x_size. With swapped axes (10, 0) comes out along device y.
    const double wx = axis_swap ? dy : dx, wy = axis_swap ? dx : dy;
    out = {trunc32(scale_x * wx / divisor), trunc32(scale_y * wy / divisor)};
}

void DVC::map_point(POINT& out, int32_t x, int32_t y) {
    const double ox = static_cast<double>(x) - origin.x, oy = static_cast<double>(y) - origin.y;
    // Truncation works on the distance from the origin, so figures symmetrical about it stay so:
    // 1.5 and -1.5 give 1 and -1.
    double dx = std::trunc(scale_x * (axis_swap ? oy : ox) / divisor);
    double dy = std::trunc(scale_y * (axis_swap ? ox : oy) / divisor);
    if (aspect) {
        dx = std::trunc(dx * aspect_x);
        dy = std::trunc(dy * aspect_y);
    }
    out = {add_sat(dx, centre.x), add_sat(dy, centre.y)};
}

// ---- World-coordinate drawing ----

void DVC::clear(const BOX& world) {
    if (background == -1) return;
    BOX b;
    if (world.is_empty()) {
        b = page_box;
    } else {
        b = BOX::from_corners(map({world.x1, world.y1}), map({world.x2, world.y2}));
    }
    fill_box(b, background);
}

void DVC::draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GSTYLE& style, int32_t colour) {
    // -1 means no colour. It has to be caught here because all its bits are set, so the pen and
    // no-fill flags would read as present.
    if (colour == -1) return;
    line({map({x1, y1}), map({x2, y2})}, style, colour);
}

void DVC::draw_box(const BOX& world, const GSTYLE& style, int32_t colour) {
    if (colour == -1) return;
    box(BOX::from_corners(map({world.x1, world.y1}), map({world.x2, world.y2})), style, colour);
}

void DVC::draw_placed_box(const BOX& world, const TRANSFORM& t, const GSTYLE& style, int32_t colour) {
    if (colour == -1) return;
    BOX moved = world;
    POINT corners[4];
    // Moves the box and also yields its four corners. At multiples of 900 the moved box is still
    // upright and is enough; other angles need the corners.
    moved.transform_corners(t, corners);
    if (t.rotation % 900 == 0)
        draw_box(moved, style, colour);
    else
        draw_polygon(corners, 4, style, colour);
}

void DVC::draw_circle(int32_t cx, int32_t cy, int32_t r, const GSTYLE& style, int32_t colour) {
    if (colour == -1) return;
    POINT c = map({cx, cy});
    circle(c.x, c.y, scale_x_size(r), scale_y_size(r), style, colour);
}

void DVC::draw_circle_at(POINT centre_point, int32_t r, const GSTYLE& style, int32_t colour) {
    draw_circle(centre_point.x, centre_point.y, r, style, colour);
}

void DVC::draw_arc(POINT c, POINT start, POINT end, int32_t rx, int32_t ry, const GSTYLE& style,
                   int32_t colour) {
    if (colour == -1) return;
    const POINT mc = map(c);
    // Offsets and radii go through the signed scales, so that the radii's signs (the
    // quadrant) follow the device's orientation.
    auto offset = [&](double wx, double wy) -> POINT {
        if (axis_swap) std::swap(wx, wy);
        return {add_sat(std::trunc(scale_x * wx / divisor), mc.x),
                add_sat(std::trunc(scale_y * wy / divisor), mc.y)};
    };
    ARCDESC a;
    a.cx = mc.x;
    a.cy = mc.y;
    POINT s = offset(static_cast<double>(start.x) - c.x, static_cast<double>(start.y) - c.y);
    POINT e = offset(static_cast<double>(end.x) - c.x, static_cast<double>(end.y) - c.y);
    a.sx = s.x;
    a.sy = s.y;
    a.ex = e.x;
    a.ey = e.y;
    double wrx = rx, wry = ry;
    if (axis_swap) std::swap(wrx, wry);
    a.rx = trunc32(scale_x * wrx / divisor);
    a.ry = trunc32(scale_y * wry / divisor);
    arc(a, style, colour);
}

void DVC::draw_bezier(const POINT* p, const GSTYLE& style, int32_t colour) {
    if (colour == -1) return;
    POINT m[4] = {map(p[0]), map(p[1]), map(p[2]), map(p[3])};
    bezier(m, style, colour);
}

void DVC::draw_polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    if (colour == -1 || p == nullptr || n <= 0) return;
    POINTARRAY m(n);
    for (int32_t i = 0; i < n; ++i)
        m.insert(map(p[i]), -1);
    polyline(m.items(), n, style, colour);
}

void DVC::draw_polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    if (colour == -1 || p == nullptr || n <= 0) return;
    POINTARRAY m(n);
    for (int32_t i = 0; i < n; ++i)
        m.insert(map(p[i]), -1);
    polygon(m.items(), n, style, colour);
}

void DVC::draw_path(const PATH& p, const GSTYLE& style, int32_t colour) {
    if (colour == -1) return;
    const int32_t n = p.count();
    if (n > 1 && p.is_closed()) {
        PATH mapped(p);
        for (int32_t i = 0; i < n; ++i)
            mapped.points[i] = map(p.points[i]);
        if (!p.bounds.is_empty())
            mapped.bounds =
                BOX::from_corners(map({p.bounds.x1, p.bounds.y1}), map({p.bounds.x2, p.bounds.y2}));
        path(mapped, style, colour);
        return;
    }
    // An open path: its runs one by one.
    for (int32_t i = 1; i < n;) {
        // i is the first point a run adds; the run starts from the point before it. With 5 points,
        // a line run of 1 at i = 1 uses points 0 and 1, then a bezier run of 3 at i = 2 uses
        // points 1 to 4, and the loop ends at 5.
        const int kind = p.kind_at(i), run = p.run_at(i);
        // A run below 1 would never advance i, and one past the end would read outside the points.
        if (run < 1 || i + run > n) break;
        if (kind == PATH::KIND_LINE) {
            draw_polyline(&p.points[i - 1], run + 1, style, colour);
        } else if (kind == PATH::KIND_BEZIER) {
            // Each curve takes three new points plus the previous end; a leftover of one or two is
            // not drawn.
            for (int32_t k = i; k + 2 < i + run; k += 3)
                draw_bezier(&p.points[k - 1], style, colour);
        } else {
            break;
        }
        i += run;
    }
}

void DVC::fill_world_box(const BOX& world, int32_t colour) {
    if (colour == -1) return;
    fill_box(BOX::from_corners(map({world.x1, world.y1}), map({world.x2, world.y2})), colour);
}

void DVC::fill_placed_box(const BOX& world, const TRANSFORM& t, int32_t colour) {
    if (colour == -1) return;
    BOX moved = world;
    POINT corners[4];
    moved.transform_corners(t, corners);
    if (t.rotation % 900 == 0) {
        fill_world_box(moved, colour);
        return;
    }
    POLYGON quad;
    for (POINT& c : corners)
        quad.push(map(c));
    convex_fill(quad, colour);
}

// Opens a region: until end_region, the pad operations take region_hole and region_colour in place
// of their own arguments. The key joins prefix, angle, mirroring and device size but not position,
// so the same region placed elsewhere gets the same key.
void DVC::begin_region(const char* prefix, const TRANSFORM& t, const BOX& world, int32_t hole,
                       int32_t colour) {
    if (colour == -1) return;
    if (prefix == nullptr) prefix = "";
    const int32_t w = trunc32(scale_mag_x * (static_cast<double>(world.x2) - world.x1) / divisor);
    const int32_t h = trunc32(scale_mag_y * (static_cast<double>(world.y2) - world.y1) / divisor);
    std::string key(std::strlen(prefix) + 32, '\0');
    // Angle 900, mirror 1 and a size of 256 by 16 append 0384010000010000000010.
    int n = std::snprintf(key.data(), key.size(), "%s%04X%02X%08X%08X", prefix,
                          static_cast<unsigned>(static_cast<int>(t.rotation)),
                          static_cast<unsigned>(static_cast<int>(t.mirror_flags)), static_cast<unsigned>(w),
                          static_cast<unsigned>(h));
    key.resize(n > 0 ? static_cast<size_t>(n) : 0);
    BOX b = BOX::from_corners(map({world.x1, world.y1}), map({world.x2, world.y2}));
    region_active = 1;
    region_point = map({t.x, t.y});
    region_hole = hole;
    region_colour = colour;
    region_begin(key.c_str(), b, region_point.x, region_point.y);
}

void DVC::end_region() {
    region_active = 0;
    region_fill(masked(region_colour));
}

// Builds a rectangular pad's outline around p, which must already be in device units, while w, h
// and the corner cut k are world sizes. With w = 100, h = 60 and k = 10 the first corners are
// (-50, 20) and (-40, 30).
void DVC::pad_outline(POLYGON& out, POINT p, int rot, int32_t w, int32_t h, int32_t k) {
    const int32_t a = w / 2, b = h / 2;
    POINT corners[8];
    int n;
    if (k <= 0) {
        corners[0] = {-a, b};
        corners[1] = {a, b};
        corners[2] = {a, -b};
        corners[3] = {-a, -b};
        n = 4;
    } else {
        corners[0] = {-a, b - k};
        corners[1] = {-a + k, b};
        corners[2] = {a - k, b};
        corners[3] = {a, b - k};
        corners[4] = {a, -b + k};
        corners[5] = {a - k, -b};
        corners[6] = {-a + k, -b};
        corners[7] = {-a, -b + k};
        n = 8;
    }
    out.clear();
    for (int i = 0; i < n; ++i) {
        POINT v = corners[i];
        // Turned in world units first: after map_size, unequal x and y scales would skew the
        // rotation.
        v.rotate(rot);
        POINT d;
        map_size(d, v.x, v.y);
        out.append({add_sat(d.x, p.x), add_sat(d.y, p.y)});
    }
}

void DVC::draw_round_pad(int32_t x, int32_t y, int, int, int32_t diameter, int32_t hole, int32_t colour) {
    if (colour == -1) return;
    // Inside a region the region decides hole and colour. This comes before masked, which has to
    // see the colour actually drawn.
    if (region_active) {
        hole = region_hole;
        colour = region_colour;
    }
    const int32_t c = masked(colour);
    const POINT p = map({x, y});
    if (pad_outlines) {
        GSTYLE outline;
        outline.init_line(c, 0);
        circle(p.x, p.y, scale_x_size(diameter) / 2, scale_y_size(diameter) / 2, outline, c);
        return;
    }
    pad_round(p, scale_x_size(diameter), scale_y_size(diameter), scale_x_size(hole), scale_y_size(hole), c);
}

void DVC::draw_rect_pad(int32_t x, int32_t y, int rot, int32_t width, int32_t height, int32_t hole,
                        int32_t corner, int32_t colour) {
    if (colour == -1) return;
    if (region_active) {
        hole = region_hole;
        colour = region_colour;
    }
    const int32_t c = masked(colour);
    if (pad_outlines) {
        POLYGON outline;
        pad_outline(outline, map({x, y}), rot, width, height, corner);
        polygon_outline(outline, c);
        return;
    }
    // Placement, size and corner stay in world units here, while the hole is already in device
    // units for each axis.
    pad_shape(TRANSFORM{x, y, static_cast<int16_t>(rot), 0}, width, height, corner, scale_x_size(hole),
              scale_y_size(hole), c);
}

void DVC::draw_poly_pad(int32_t x, int32_t y, int rot, int mir, const POLYGON& poly, int32_t hole,
                        int32_t colour) {
    if (colour == -1) return;
    if (region_active) {
        hole = region_hole;
        colour = region_colour;
    }
    const int32_t c = masked(colour);
    POLYGON relative;
    for (int32_t i = 0; i < poly.count(); ++i) {
        POINT v = poly.points()[i];
        // Mirror first, then rotate: at a quarter turn the other order would leave an asymmetrical
        // pad half a turn off.
        v.mirror(mir);
        v.rotate(rot);
        POINT d;
        map_size(d, v.x, v.y);
        relative.push(d);
    }
    const POINT p = map({x, y});
    if (pad_outlines) {
        relative.translate(p);
        polygon_outline(relative, c);
        return;
    }
    pad_polygon(p, relative, scale_x_size(hole), scale_y_size(hole), c);
}

void DVC::draw_region_ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t colour) {
    if (colour == -1) return;
    region_ellipse(map({x, y}), scale_x_size(rx), scale_y_size(ry), masked(colour));
}

void DVC::draw_region_polygon(int32_t x, int32_t y, int rot, int32_t width, int32_t height, int32_t corner,
                              int32_t outline_width, int32_t colour) {
    if (colour == -1) return;
    POLYGON outline;
    pad_outline(outline, map({x, y}), rot, width, height, corner);
    region_polygon(outline, scale_x_size(outline_width), scale_y_size(outline_width), masked(colour));
}

// n counts segments, so p must hold n + 1 points. Devices of kind 2 are given centre lines and
// widths through track; for the others track_outline works each segment out into trk before
// track_fill, or a whole arc goes to track_quadrant.
void DVC::draw_track(int arc_track, int32_t width, int32_t start_cut, int32_t end_cut, int32_t n,
                     const POINT* p, int32_t colour) {
    if (colour == -1 || p == nullptr || n < 0) return;
    const int32_t c = masked(colour);
    const int32_t wx = scale_x_size(width), wy = scale_y_size(width);
    // A cut of 0 asks for an end cap. With n = 0 both calls use the same point and nothing else is
    // drawn.
    if (start_cut == 0) track_end(map(p[0]), wx, wy, c);
    if (end_cut == 0) track_end(map(p[n]), wx, wy, c);
    if (!arc_track || device_kind == 2 || n < 1) {
        for (int32_t i = 0; i < n; ++i) {
            if (device_kind == 2) {
                trk.start = map(p[i]);
                trk.end = map(p[i + 1]);
            } else {
                // Only the outer ends of the track are cut: with three segments the pairs are
                // (start_cut, 0), (0, 0) and (0, end_cut).
                track_outline({p[i], p[i + 1]}, width, i == 0 ? start_cut : 0, i == n - 1 ? end_cut : 0);
            }
            if (i > 0) track_end(map(p[i]), wx, wy, c);
            if (device_kind == 2)
                track({trk.start, trk.end}, wx, wy, c);
            else
                track_fill(c);
        }
        return;
    }
    // An arc track on a device that fills tracks itself: a quarter annulus.
    const POINT a = map(p[0]), b = map(p[n]);
    // The first and last steps tell which way the quarter bends. If world x changes more at the
    // start, the arc leaves p[0] along x and its centre shares a's x and b's y. From (100, 0)
    // through (98, 20) and (20, 98) to (0, 100) the steps are 2 and 20, so the centre is (b.x,
    // a.y), here (0, 0). Swapped axes reverse the test.
    const int64_t first = std::llabs(static_cast<int64_t>(p[1].x) - p[0].x);
    const int64_t last = std::llabs(static_cast<int64_t>(p[n].x) - p[n - 1].x);
    if ((!axis_swap && first > last) || (axis_swap && first < last))
        track_quadrant(a.x, b.y, sub_sat(b.x, a.x), sub_sat(a.y, b.y), wx, wy, c);
    else
        track_quadrant(b.x, a.y, sub_sat(a.x, b.x), sub_sat(b.y, a.y), wx, wy, c);
}

void DVC::draw_track_outline(const SEGMENT& world, int32_t width, int32_t start_cut, int32_t end_cut,
                             int32_t colour) {
    if (colour == -1) return;
    track_outline(world, width, start_cut, end_cut);
    const int32_t c = masked(colour);
    // Sides that meet at either end mean the width came to nothing in device units, so one centre
    // line stands for the track.
    if (trk.side_a.a == trk.side_b.a || trk.side_a.b == trk.side_b.b) {
        thin_line({trk.start, trk.end}, c);
        return;
    }
    GSTYLE outline;
    outline.init_line(c, 0);
    // A cut end is closed by a straight line between the sides, an uncut one by a whole circle.
    if (trk.start_cut.x != 0 || trk.start_cut.y != 0)
        thin_line({trk.side_a.a, trk.side_b.a}, c);
    else
        circle(trk.start.x, trk.start.y, trk.half.x, trk.half.y, outline, c);
    if (trk.end_cut.x != 0 || trk.end_cut.y != 0)
        thin_line({trk.side_a.b, trk.side_b.b}, c);
    else
        circle(trk.end.x, trk.end.y, trk.half.x, trk.half.y, outline, c);
    thin_line(trk.side_a, c);
    thin_line(trk.side_b, c);
}

void DVC::fill_world_polygon(const POLYGON& world, int32_t colour) {
    if (colour == -1) return;
    POLYGON mapped;
    for (int32_t i = 0; i < world.count(); ++i)
        mapped.push(map(world.points()[i]));
    if (fill_mode == 0)
        fill_polygon(mapped, nullptr, masked(colour));
    else
        polygon_outline(mapped, masked(colour));
}

void DVC::stroke_edges(const POLYGON& world, int32_t wx, int32_t wy, int32_t colour, int width) {
    const int32_t n = world.count();
    for (int32_t i = 0; i < n; ++i) {
        const SEGMENT edge{world.points()[i], world.points()[(i + 1) % n]};
        if (width == 0) {
            thin_line({map(edge.a), map(edge.b)}, colour);
        } else if (device_kind == 2) {
            const POINT a = map(edge.a);
            // One cap per edge, at its start, is enough: the next edge of the ring caps the other
            // end.
            track_end(a, wx, wy, colour);
            track({a, map(edge.b)}, wx, wy, colour);
        } else {
            // track_outline comes first because it sets trk.start, used for the cap, and the shape
            // track_fill paints. width is the world size here, wx and wy its device sizes.
            track_outline(edge, width, 0, 0);
            track_end(trk.start, wx, wy, colour);
            track_fill(colour);
        }
    }
}

void DVC::draw_area(const POLYGON& world, const PTRARRAY* holes, int32_t spacing, int32_t width,
                    int32_t colour) {
    if (colour == -1) return;
    const int32_t wx = scale_x_size(width), wy = scale_y_size(width);
    if (width != 0 || spacing != 0) {
        stroke_edges(world, wx, wy, colour, width);
        for (int32_t h = 0; holes != nullptr && h < holes->count(); ++h)
            stroke_edges(*static_cast<const POLYGON*>(holes->at(h)), wx, wy, colour, width);
    }
    POLYGON mapped;
    for (int32_t i = 0; i < world.count(); ++i)
        mapped.push(map(world.points()[i]));
    // Spacing 0 is a solid fill; otherwise two scan fills follow, one spaced in device y and one
    // in device x. The holes go down as they came, in world units, unlike the mapped outline.
    if (spacing == 0) {
        fill_polygon(mapped, holes, colour);
    } else {
        fill_scan(mapped, holes, 0, scale_y_size(spacing), wx, wy, colour);
        fill_scan(mapped, holes, 4, scale_x_size(spacing), wx, wy, colour);
    }
}

void DVC::draw_arrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t half_width, int32_t length,
                     int32_t colour) {
    if (colour == -1) return;
    const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    const auto len =
        static_cast<int64_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // An arrow of no length points nowhere: there is no head to draw.
    if (len == 0) return;
    // The head's base lies length back from the tip, and (ox, oy) is the half width turned square
    // to the shaft. From (0, 0) to (100, 0) with half_width 5 and length 20, the head is (100, 0),
    // (80, 5), (80, -5). A length beyond the line's puts the base behind the start.
    const int64_t bx = x1 + (len - length) * dx / len, by = y1 + (len - length) * dy / len;
    const int64_t ox = half_width * -dy / len, oy = half_width * dx / len;
    POLYGON head;
    head.push(map({x2, y2}));
    head.push(map({clamp32(bx + ox), clamp32(by + oy)}));
    head.push(map({clamp32(bx - ox), clamp32(by - oy)}));
    polygon_outline(head, colour);
    thin_line({map({x1, y1}), map({x2, y2})}, colour);
}

void DVC::draw_bitmap(const BITMAPPLACEMENT& b) {
    if (b.colour == -1) return;
    BOX area = BOX::raw(0, 0, b.width, b.height);
    POINT corners[4];
    area.transform_corners(b.placement, corners);
    for (POINT& c : corners)
        c = map(c);
    bitmap(corners, b.bits, b.info, b.colour);
}

int DVC::is_visible_size(int32_t w, int32_t h) {
    POINT s;
    map_size(s, w, h);
    // Both directions must reach 4 device units, so 3 by 100 does not count as visible; signs left
    // by mirroring are dropped.
    return std::llabs(s.x) >= 4 && std::llabs(s.y) >= 4;
}
