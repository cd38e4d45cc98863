/*
 * Draws through a Windows device context, using the pen, brush, polygon and region calls of GDI,
 * with text and bitmaps passed to a GDI+ wrapper. Scoped helpers select the drawing objects and
 * put the former ones back, so each operation leaves the context's pens and brushes as it found
 * them. While region_active is set, pads are not painted but gathered into one region, which
 * region_begin empties and region_fill paints. Drawing can also be diverted to a bitmap by
 * begin_offscreen, and end_offscreen copies that back.
 */
#include "output/gdidvc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/exactmath.h"
#include "core/path.h"
#include "core/pointarray.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/rounding.h"
#include "core/units.h"
#include "output/dvcgraphics.h"
#include "output/gstyle.h"
#include "output/outputhooks.h"
#include "output/textstyle.h"
#include "output/vectorfont.h"
#include "platform/sheencall.h"
#include "platform/wingdi.h"

namespace {

// The cast relies on the line and pixel callbacks being handed to the base only by the GDIDVC
// constructor.
GDIDVC& self(DVC& d) {
    return static_cast<GDIDVC&>(d);
}

// Selects an object for the lifetime of the scope and deletes it afterwards (stock objects
// are only deselected).
class SELECTED {
public:
    SELECTED(HDC context, HGDIOBJ object, bool owned = true)
        : context_(context), object_(object), owned_(owned) {
        // A null object, such as a pen that could not be created, leaves the selection alone, and
        // the destructor then has nothing to put back.
        previous_ = object != nullptr ? SelectObject(context, object) : nullptr;
    }
    ~SELECTED() {
        // The former object goes back first, because GDI does not delete an object while it is
        // selected.
        if (previous_ != nullptr) SelectObject(context_, previous_);
        if (owned_ && object_ != nullptr) DeleteObject(object_);
    }
    SELECTED(const SELECTED&) = delete;
    SELECTED& operator=(const SELECTED&) = delete;

private:
    HDC context_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
    bool owned_;
};

// The pen (and for filled operations the brush) of a styled operation, with the background
// colour and mode they need; everything is restored when the scope ends.
class STYLEDPAINT {
public:
    STYLEDPAINT(GDIDVC& d, const GSTYLE& style, int32_t colour, bool filled) : context_(d.context) {
        const int pattern = (colour & DVC_COLOUR_SOLID) ? static_cast<int>(PS_SOLID) : style.line_pattern;
        // GDI draws dashed and dotted pens only at a width of at most one pixel, so a pattern
        // forces width 0. A solid pen takes the style's width scaled to the device and cut to a
        // whole number.
        width = ((colour & DVC_COLOUR_THIN) || pattern != static_cast<int>(PS_SOLID))
                    ? 0
                    : truncate_to_int(d.scale_mag_x * style.width / d.divisor);
        const int32_t pen_colour = (colour & DVC_COLOUR_PEN) ? colour & 0xFFFFFF : style.pen_colour;
        // Each setter returns the former value, which is kept for the destructor.
        old_bk_colour_ = SetBkColor(context_, d.device_colour(d.background));
        old_bk_mode_ = SetBkMode(context_, OPAQUE);
        pen_.emplace(context_, CreatePen(pattern, width, d.device_colour(pen_colour)));
        if (filled) {
            const int32_t fill = (colour & DVC_COLOUR_FILL) ? colour & 0xFFFFFF : style.fill_colour;
            const int32_t hatch = (colour & DVC_COLOUR_HATCH) ? colour & 0xFFFFFF : style.hatch_colour;
            HBRUSH brush = nullptr;
            bool hatched = false;
            if (!(colour & DVC_COLOUR_NO_FILL) && (style.fill_pattern & 0x0F) == GSTYLE::FILL_HALFTONE) {
                // Every other pixel in the fill colour, the others in the background.
                brush = halftone_brush();
                // A monochrome pattern brush takes its two colours from the context's text and
                // background colours, so both must be set while it is in use.
                old_text_colour_ = SetTextColor(context_, d.device_colour(fill));
                restore_text_ = true;
                SetBkColor(context_, d.device_colour(d.background));
            } else if (!(colour & DVC_COLOUR_NO_FILL) && (style.fill_pattern & 0x0F) != GSTYLE::FILL_NONE) {
                LOGBRUSH lb{};
                lb.lbColor = d.device_colour(fill);
                // This flag in the colour word overrides the style's own pattern with a fixed
                // hatch.
                if (colour & DVC_COLOUR_CROSS_HATCH) {
                    lb.lbStyle = BS_HATCHED;
                    lb.lbHatch = 2;
                } else {
                    // The low four bits are the LOGBRUSH style and the bits above them the hatch:
                    // 0x32 gives style 2, BS_HATCHED, with hatch 3.
                    lb.lbStyle = style.fill_pattern & 0x0F;
                    lb.lbHatch = style.fill_pattern >> 4;
                }
                hatched = lb.lbStyle == BS_HATCHED;
                brush = CreateBrushIndirect(&lb);
            }
            // The background colour fills the gaps of an opaque hatch. A halftone needs the page
            // background there, set above, so it is left alone.
            if (!restore_text_) SetBkColor(context_, d.device_colour(hatch));
            SetBkMode(context_, hatched && (style.flags & GSTYLE::OPAQUE_HATCH) ? OPAQUE : TRANSPARENT);
            // Without a fill the stock null brush is selected; otherwise whatever brush the
            // context already held would fill the shape.
            if (brush != nullptr)
                brush_.emplace(context_, brush);
            else
                brush_.emplace(context_, GetStockObject(NULL_BRUSH), false);
        } else if (pattern != static_cast<int>(PS_SOLID)) {
            // Leaves the gaps of a dashed line unpainted instead of filling them with the
            // background.
            SetBkMode(context_, TRANSPARENT);
        }
    }
    ~STYLEDPAINT() {
        // Undone in the reverse order of selection, before the colours and modes that the drawing
        // used are put back.
        brush_.reset();
        pen_.reset();
        if (restore_text_) SetTextColor(context_, old_text_colour_);
        SetBkColor(context_, old_bk_colour_);
        SetBkMode(context_, old_bk_mode_);
    }
    STYLEDPAINT(const STYLEDPAINT&) = delete;
    STYLEDPAINT& operator=(const STYLEDPAINT&) = delete;

    int32_t width = 0;

private:
    HDC context_;
    std::optional<SELECTED> pen_, brush_;
    COLORREF old_bk_colour_ = 0;
    int old_bk_mode_ = OPAQUE;
    COLORREF old_text_colour_ = 0;
    bool restore_text_ = false;

    // A brush of an 8 x 8 checkerboard: set pixels take the background, clear ones the text
    // colour.
    static HBRUSH halftone_brush() {
        // CreateBitmap expects rows aligned to 16 bits, so each row of eight pixels takes a WORD.
        static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH b = CreatePatternBrush(pattern);
        DeleteObject(pattern);
        return b;
    }
};

// A solid brush without pen.
class SOLIDPAINT {
public:
    // The null pen is a stock object and is therefore not owned, while the brush is deleted with
    // the scope.
    SOLIDPAINT(HDC context, COLORREF colour)
        : brush_(context, CreateSolidBrush(colour)), pen_(context, GetStockObject(NULL_PEN), false) {}

private:
    SELECTED brush_;
    SELECTED pen_;
};

void gdi_set_pixel(DVC& d, POINT p, int32_t colour) {
    GDIDVC& g = self(d);
    SetPixel(g.context, p.x, p.y, g.device_colour(colour));
}

void gdi_thin_line(DVC& d, const SEGMENT& s, int32_t colour) {
    GDIDVC& g = self(d);
    SELECTED pen(g.context, CreatePen(PS_SOLID, 1, g.device_colour(colour)));
    // Polyline leaves out its final pixel, so a third point one to the right makes the real end
    // visible. A line from x 0 to 10 includes pixel 10, and a line of no length still shows one
    // pixel.
    const POINT p[3] = {s.a, s.b, {s.b.x + 1, s.b.y}};
    Polyline(g.context, p, 3);
}

void gdi_wide_line(DVC& d, const SEGMENT& s, int32_t width_x, int32_t, int32_t colour) {
    GDIDVC& g = self(d);
    // A GDI pen has a single width, so the y width is not used.
    SELECTED pen(g.context, CreatePen(PS_SOLID, width_x, g.device_colour(colour)));
    MoveToEx(g.context, s.a.x, s.a.y, nullptr);
    LineTo(g.context, s.b.x, s.b.y);
}

// A line that ends one pixel beyond its end when the pen is thin, so that its last pixel is
// drawn as GDI leaves it out.
void draw_segment(HDC context, POINT a, POINT b, int32_t pen_width) {
    if (pen_width < 2) {
        const POINT p[3] = {a, b, {b.x + 1, b.y}};
        Polyline(context, p, 3);
    } else {
        MoveToEx(context, a.x, a.y, nullptr);
        LineTo(context, b.x, b.y);
    }
}

// The map from the context's logical units (this device's units) to its device pixels, which
// the graphics wrapper works in: the same unless the context has a mapping mode of its own (a
// metafile's).
DVCMATRIX logical_to_pixels(HDC context) {
    // LPtoDP returns whole pixels, so a long probe is needed to recover a fractional scale. At 96
    // pixels for 600 units, 65536 maps to 10486, which divided back gives 0.16000.
    POINT p[3] = {{0, 0}, {1 << 16, 0}, {0, 1 << 16}};
    DVCMATRIX m;
    if (context == nullptr || !LPtoDP(context, p, 3)) return m;
    const float unit = 1 << 16;
    // Subtracting the mapped origin leaves the pure scale and rotation; the origin itself becomes
    // the translation below.
    m.m11 = static_cast<float>(p[1].x - p[0].x) / unit;
    m.m12 = static_cast<float>(p[1].y - p[0].y) / unit;
    m.m21 = static_cast<float>(p[2].x - p[0].x) / unit;
    m.m22 = static_cast<float>(p[2].y - p[0].y) / unit;
    m.dx = static_cast<float>(p[0].x);
    m.dy = static_cast<float>(p[0].y);
    return m;
}

bool has_curves(const PATH& p) {
    // Starts at 1 because point 0 is only the starting point of the path.
    for (int32_t i = 1; i < p.count(); ++i)
        if (p.kind_at(i) == PATH::KIND_BEZIER) return true;
    return false;
}

} // namespace

GDIDVC::GDIDVC(HDC dc, int32_t background_colour, double div)
    : DVC(gdi_set_pixel, gdi_thin_line, gdi_wide_line, div), context(dc), reference_context(dc) {
    font_text = 1;
    device_kind = 2;
    background = background_colour;
    // The context may be null here: the metafile device passes none and gets its context when a
    // page begins.
    if (context != nullptr) SetPolyFillMode(context, WINDING);
    // Every system this runs on draws curves and paths (only Win32s could not).
    no_curves = 0;
}

GDIDVC::~GDIDVC() {
    // A pending offscreen picture is copied out and its objects are freed. The device context
    // itself is not deleted here.
    end_offscreen();
    if (region != nullptr) DeleteObject(region);
}

COLORREF GDIDVC::device_colour(int32_t colour) const {
    // The background marker is swapped for the real colour first, and only then are the flags
    // masked off.
    if (colour == DVC_BACKGROUND) colour = background;
    return static_cast<COLORREF>(masked(colour));
}

int GDIDVC::font_quality() {
    return is_screen() ? 3 : 0;
}

// ---- Pages and offscreen drawing ----

void GDIDVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    if (world.is_empty()) {
        // The origin arguments count only for an empty world, which also sets no clipping;
        // otherwise the centre of the world box is the origin.
        origin = {origin_x, origin_y};
        return;
    }
    origin = world.centre();
    POINT a, b;
    map_point(a, world.x1, world.y1);
    map_point(b, world.x2, world.y2);
    // Mapping may flip or swap the axes, so the corners are put in order again.
    const BOX clip = BOX::from_corners(a, b);
    // A region excludes its right and bottom edges; the added one keeps the last column and row.
    HRGN r = CreateRectRgn(clip.x1, clip.y1, clip.x2 + 1, clip.y2 + 1);
    SelectClipRgn(context, r);
    // SelectClipRgn works on a copy, so this region can go at once.
    DeleteObject(r);
}

DVC* GDIDVC::begin_offscreen(const BOX& world) {
    // Only one offscreen drawing exists at a time, so an earlier one is copied out and closed
    // first.
    end_offscreen();
    POINT a, b;
    map_point(a, world.x1, world.y1);
    map_point(b, world.x2, world.y2);
    offscreen_box = BOX::from_corners(a, b);
    const int32_t w = offscreen_box.x2 - offscreen_box.x1, h = offscreen_box.y2 - offscreen_box.y1;
    // Returning this device makes the caller draw directly. offscreen_device stays null, so the
    // matching end_offscreen does nothing. The same happens below when the bitmap cannot be made.
    if (world.is_empty() || w <= 0 || h <= 0) return this;
    offscreen_context = CreateCompatibleDC(context);
    offscreen_bitmap = offscreen_context != nullptr ? CreateCompatibleBitmap(context, w, h) : nullptr;
    if (offscreen_bitmap == nullptr) {
        if (offscreen_context != nullptr) DeleteDC(offscreen_context);
        offscreen_context = nullptr;
        return this;
    }
    // The former bitmap is remembered because ours must be deselected before it can be deleted.
    offscreen_previous = SelectObject(offscreen_context, offscreen_bitmap);
    SetMapMode(offscreen_context, MM_TEXT);
    auto* d =
        new GDIDVC(offscreen_context, static_cast<int32_t>(output_hooks()->screen_background()), LENGTH_INCH);
    d->set_resolution(LENGTH_INCH, LENGTH_INCH, 0, y_up, 0);
    // The same scale, orientation and mirror as here, so that the box drawn there matches what
    // this device would have drawn.
    const double world_x_scale = axis_swap ? scale_mag_y : scale_mag_x;
    const double world_y_scale = axis_swap ? scale_mag_x : scale_mag_y;
    // The scale is passed as a fraction over LENGTH_INCH, which is also the new device's divisor
    // and resolution.
    d->set_rotation(truncate_to_int(world_x_scale * LENGTH_INCH / divisor),
                    truncate_to_int(world_y_scale * LENGTH_INCH / divisor), LENGTH_INCH, rotation, mirror);
    d->set_page_size(w, h);
    d->set_origin(world.centre().x, world.centre().y);
    // This device keeps ownership: the returned pointer is valid until end_offscreen, and the
    // caller must not delete it.
    offscreen_device = d;
    return d;
}

void GDIDVC::end_offscreen() {
    if (offscreen_device == nullptr) return;
    const int32_t w = offscreen_box.x2 - offscreen_box.x1, h = offscreen_box.y2 - offscreen_box.y1;
    // The copy has to come before anything is taken apart, since the picture exists only in the
    // offscreen bitmap.
    BitBlt(context, offscreen_box.x1, offscreen_box.y1, w, h, offscreen_context, 0, 0, SRCCOPY);
    // The device goes before the context it draws on; then the bitmap is deselected, and only
    // after that are bitmap and context deleted.
    delete offscreen_device;
    offscreen_device = nullptr;
    SelectObject(offscreen_context, offscreen_previous);
    DeleteObject(offscreen_bitmap);
    DeleteDC(offscreen_context);
    offscreen_bitmap = nullptr;
    offscreen_context = nullptr;
    offscreen_previous = nullptr;
}

HDC GDIDVC::hdc() {
    return context;
}

int GDIDVC::is_plotter() {
    // Without a context there is nothing to ask, and the answer is no.
    return context != nullptr && GetDeviceCaps(context, TECHNOLOGY) == DT_PLOTTER;
}

// ---- Lines, outlines and fills ----

void GDIDVC::line(const SEGMENT& s, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, false);
    // The width comes from the paint object because a pattern or a flag may have reduced it to 0,
    // which decides how the last pixel is drawn.
    draw_segment(context, s.a, s.b, paint.width);
}

void GDIDVC::box(const BOX& b, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, true);
    // Rectangle leaves out its right and bottom edges, so a box from 0 to 10 is passed as 0 to 11
    // and covers eleven pixels.
    Rectangle(context, b.x1, b.y1, b.x2 + 1, b.y2 + 1);
}

void GDIDVC::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, true);
    // With radius 5 the bounds run from cx - 5 to cx + 6, which is eleven pixels centred on cx.
    Ellipse(context, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
}

void GDIDVC::arc(const ARCDESC& a, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, false);
    // The sign of ry says which half the arc lies in and is used below; the bounding box needs
    // plain magnitudes.
    const int32_t rx = std::abs(a.rx), ry = std::abs(a.ry);
    // GDI draws anticlockwise on the screen: from the start in the lower half (y down) when
    // the start lies left of the end, in the upper half when it lies right of it.
    const bool forward = a.ry < 0 ? a.sx >= a.ex : a.ex >= a.sx;
    if (forward)
        Arc(context, a.cx - rx, a.cy - ry, a.cx + rx + 1, a.cy + ry + 1, a.sx, a.sy, a.ex, a.ey);
    else
        Arc(context, a.cx - rx, a.cy - ry, a.cx + rx + 1, a.cy + ry + 1, a.ex, a.ey, a.sx, a.sy);
}

void GDIDVC::bezier(const POINT* p, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, false);
    // The curve is also flattened when GDI refuses it, not only on devices without curves.
    if (!no_curves && PolyBezier(context, p, 4)) return;
    BEZIERSEG curve;
    curve.copy(p);
    POINTARRAY flat(20);
    curve.flatten(flat, 1);
    Polyline(context, flat.items(), flat.count());
}

void GDIDVC::polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, false);
    Polyline(context, p, n);
}

void GDIDVC::polygon_outline(const POLYGON& poly, int32_t colour) {
    // A pen of width 0 is one pixel wide at every scale, and the null brush leaves the inside
    // untouched.
    SELECTED pen(context, CreatePen(PS_SOLID, 0, device_colour(colour)));
    SELECTED brush(context, GetStockObject(NULL_BRUSH), false);
    const int old_mode = SetPolyFillMode(context, WINDING);
    Polygon(context, poly.points(), poly.count());
    SetPolyFillMode(context, old_mode);
}

void GDIDVC::polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) {
    STYLEDPAINT paint(*this, style, colour, true);
    Polygon(context, p, n);
}

void GDIDVC::path(const PATH& p, const GSTYLE& style, int32_t colour) {
    const int32_t n = p.count();
    // The code below reads the first point, so an empty path has to stop here.
    if (n == 0) return;
    STYLEDPAINT paint(*this, style, colour, true);
    // Straight sides alone need no GDI path: one Polygon call closes, fills and outlines them.
    if (!has_curves(p)) {
        Polygon(context, p.points.items(), n);
        return;
    }
    // Taken by the metafile device, which turns curves off.
    if (no_curves) {
        POINTARRAY flat(100);
        p.flatten(flat, 1);
        Polygon(context, flat.items(), flat.count());
        return;
    }
    BeginPath(context);
    MoveToEx(context, p.points[0].x, p.points[0].y, nullptr);
    for (int32_t i = 1; i < n;) {
        const int kind = p.kind_at(i), run = p.run_at(i);
        // A run below 1 would never advance the loop, and one past the end would read beyond the
        // points. Either stops the path at what has been added so far.
        if (run < 1 || i + run > n) break;
        // Each Bezier curve needs exactly three further points, so a run of 7 passes 6 to GDI,
        // while i still moves on by the whole run.
        if (kind == PATH::KIND_BEZIER)
            PolyBezierTo(context, &p.points[i], static_cast<DWORD>(run - run % 3));
        else if (run == 1)
            LineTo(context, p.points[i].x, p.points[i].y);
        else
            PolylineTo(context, &p.points[i], static_cast<DWORD>(run));
        i += run;
    }
    EndPath(context);
    // Closes open figures, then uses the pen and brush that the paint object has selected.
    StrokeAndFillPath(context);
}

void GDIDVC::fill_box(const BOX& b, int32_t colour) {
    SOLIDPAINT paint(context, device_colour(colour));
    Rectangle(context, b.x1, b.y1, b.x2 + 1, b.y2 + 1);
}

void GDIDVC::fill_polygon(const POLYGON& poly, const PTRARRAY* holes, int32_t colour) {
    if (poly.count() == 0) return;
    if (holes == nullptr || holes->count() == 0) {
        // The outline has the fill's own colour, so the edge pixels belong to the filled area.
        SELECTED pen(context, CreatePen(PS_SOLID, 0, device_colour(colour)));
        SELECTED brush(context, CreateSolidBrush(device_colour(colour)));
        const int old_mode = SetPolyFillMode(context, WINDING);
        Polygon(context, poly.points(), poly.count());
        SetPolyFillMode(context, old_mode);
        return;
    }
    if (no_curves) {
        // The GDI path below is not used on devices without curves; the base class deals with the
        // holes there.
        DVC::fill_polygon(poly, holes, colour);
        return;
    }
    BOX visible;
    // The polygon is already in device coordinates, but the holes are in world coordinates. They
    // are therefore tested against the visible world area first and mapped only if they overlap
    // it.
    visible_area(visible);
    SOLIDPAINT paint(context, device_colour(colour));
    // Under the alternate rule a point inside a hole is enclosed twice and stays unfilled,
    // whichever way the hole winds. FillPath applies the mode in force, so it is restored only
    // after that call.
    const int old_mode = SetPolyFillMode(context, ALTERNATE);
    BeginPath(context);
    Polygon(context, poly.points(), poly.count());
    for (int32_t h = 0; h < holes->count(); ++h) {
        const auto* hole_polygon = static_cast<const POLYGON*>(holes->at(h));
        if (hole_polygon == nullptr || hole_polygon->count() == 0 || !hole_polygon->bbox().overlaps(visible))
            continue;
        std::vector<POINT> mapped(static_cast<size_t>(hole_polygon->count()));
        for (int32_t i = 0; i < hole_polygon->count(); ++i)
            map_point(mapped[static_cast<size_t>(i)], hole_polygon->points()[i].x,
                      hole_polygon->points()[i].y);
        Polygon(context, mapped.data(), static_cast<int>(mapped.size()));
    }
    EndPath(context);
    FillPath(context);
    SetPolyFillMode(context, old_mode);
}

// ---- Text ----

void GDIDVC::text_font(POINT p, int rot, int mir, const char* str, const char* attributes,
                       const TEXTSTYLE& style, int just, int32_t colour) {
    if (str == nullptr) return;
    if (is_screen() && GetROP2(context) == R2_XORPEN) {
        // Rubber-banded text is its box: drawn twice it leaves nothing behind.
        POINT world;
        // The placement handed to fill_placed_box is in world coordinates, so the device point is
        // mapped back first.
        unmap_point(world, p.x, p.y);
        BOX extent;
        text_extent(extent, style, just, str);
        fill_placed_box(extent,
                        TRANSFORM{world.x, world.y, static_cast<int16_t>(rot), static_cast<int16_t>(mir)},
                        colour);
        return;
    }
    // Text less than four device units high would be unreadable and is reduced to one pixel.
    if (scale_y_size(style.height) < 4) {
        set_pixel(p, colour);
        return;
    }
    DVCMATRIX to_device;
    device_matrix(0, to_device);
    // The matrix's own translation is replaced because p is already a device position.
    to_device.dx = static_cast<float>(p.x);
    to_device.dy = static_cast<float>(p.y);
    // The order matters: text space to device units, then device units to pixels. The last step
    // makes a difference where the context has its own mapping, as in a metafile.
    const DVCMATRIX m = combine_matrices(
        combine_matrices(text_space_matrix(style.height, rot, mir), to_device), logical_to_pixels(context));
    const float matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
    const FONTRECORD f = font_record(style, static_cast<uint8_t>(font_quality()));
    LOGFONT lf;
    logfont_from_record(f, lf);
    _gdiplus_drawtext(context, matrix, &lf, just, str, attributes, device_colour(colour));
}

void GDIDVC::text_vector(POINT p, int rot, int mir, int32_t height, int32_t width, int32_t stroke_width,
                         const char* str, const char* attributes, int32_t colour) {
    if (str == nullptr) return;
    const int32_t pen_width = scale_x_size(stroke_width);
    const COLORREF c = device_colour(colour);
    SELECTED pen(context, CreatePen(PS_SOLID, pen_width, c));
    // Applies the text's rotation and mirror to a point, relative to the given base.
    auto place = [&](POINT q, POINT base) { return text_point(q, base, rot, mir); };
    // Characters too small to be seen are drawn as one pixel per cell.
    const bool dots_only = !is_visible_size(width, height);
    POINT cursor{0, 0};
    std::vector<POINT> stroke;
    for (const char* s = str; *s; ++s) {
        // Each cell is placed from p by the whole advance so far, so rounding does not build up
        // along the text: at width 100 the third character is placed from 200.
        const POINT cell = place(cursor, p);
        cursor.x = clamp32(static_cast<int64_t>(cursor.x) + width);
        if (dots_only) {
            SetPixel(context, cell.x, cell.y, c);
            continue;
        }
        const uint8_t* glyph = vector_glyph(static_cast<unsigned char>(*s));
        // The cursor has already moved on, so an empty glyph still takes up its cell.
        if (glyph[0] == VECTOR_GLYPH_EMPTY) continue;
        stroke.clear();
        for (int i = 0; i < VECTOR_GLYPH_BYTES; ++i) {
            const uint8_t b = glyph[i];
            // The low three bits hold the column and bits 4 to 6 the row, with the remaining bits
            // left for flags: 0x35 is column 5, row 3.
            stroke.push_back(place(vector_grid_point(b & 7, (b >> 4) & 7, width, height), cell));
            // A glyph may consist of several strokes, so the list is drawn and emptied here and
            // the next point starts a new one.
            if (b & VECTOR_STROKE_END) {
                // A thin pen, or a dot, needs the pixel right of the last to show the last.
                if (pen_width < 2 || stroke.size() == 1)
                    stroke.push_back({stroke.back().x + 1, stroke.back().y});
                if (stroke.size() == 2) {
                    MoveToEx(context, stroke[0].x, stroke[0].y, nullptr);
                    LineTo(context, stroke[1].x, stroke[1].y);
                } else {
                    Polyline(context, stroke.data(), static_cast<int>(stroke.size()));
                }
                stroke.clear();
            }
            // Tested after the stroke end, so a byte that carries both flags still draws its
            // stroke.
            if (b & VECTOR_GLYPH_LAST) break;
        }
    }
    if (attributes != nullptr)
        text_overline(p, rot, mir, height, width, stroke_width, str, attributes, colour);
}

// ---- Pads and copper regions ----

void GDIDVC::region_add(HRGN shape, int cut_out) {
    // Takes over the shape in every case: it either becomes the region or is merged and deleted. A
    // cut-out arriving first has nothing to remove. Later additions are not affected by earlier
    // cut-outs, so the order of calls matters.
    if (shape == nullptr) return;
    if (region == nullptr) {
        if (cut_out)
            DeleteObject(shape);
        else
            region = shape;
        return;
    }
    CombineRgn(region, region, shape, cut_out ? RGN_DIFF : RGN_OR);
    DeleteObject(shape);
}

void GDIDVC::solid_ellipse(POINT p, int32_t w, int32_t h, COLORREF colour) {
    SOLIDPAINT paint(context, colour);
    // Halves are rounded down, so widths 10 and 11 both reach 5 pixels to either side of the
    // centre.
    Ellipse(context, p.x - w / 2, p.y - h / 2, p.x + w / 2 + 1, p.y + h / 2 + 1);
}

void GDIDVC::solid_polygon(const POINT* p, int32_t n, int fill_mode, COLORREF colour) {
    SOLIDPAINT paint(context, colour);
    const int old_mode = SetPolyFillMode(context, fill_mode);
    Polygon(context, p, n);
    SetPolyFillMode(context, old_mode);
}

void GDIDVC::hole(POINT p, int32_t hole_x, int32_t hole_y) {
    // The hole is painted over the pad in the background colour, so it must be drawn after it. A
    // hole with both sizes 0 is left out.
    if (hole_x != 0 || hole_y != 0) solid_ellipse(p, hole_x, hole_y, device_colour(background));
}

void GDIDVC::region_begin(const char*, const BOX& b, int32_t, int32_t) {
    region_box = b;
    // A region that was gathered but never filled is dropped, so its shapes cannot leak into the
    // next one.
    if (region != nullptr) DeleteObject(region);
    region = nullptr;
}

void GDIDVC::region_fill(int32_t colour) {
    // Nothing was gathered, or the region has been filled already; filling also ends it.
    if (region == nullptr) return;
    HBRUSH brush = CreateSolidBrush(device_colour(colour));
    FillRgn(context, region, brush);
    DeleteObject(brush);
    DeleteObject(region);
    region = nullptr;
}

void GDIDVC::pad_round(POINT p, int32_t w, int32_t h, int32_t hole_x, int32_t hole_y, int32_t colour) {
    // While a region is being gathered, neither the colour nor the hole is used here: the shape
    // only joins the region, and region_fill supplies the colour.
    if (region_active) {
        region_add(CreateEllipticRgn(p.x - w / 2, p.y - h / 2, p.x + w / 2 + 1, p.y + h / 2 + 1), 0);
        return;
    }
    solid_ellipse(p, w, h, device_colour(colour));
    hole(p, hole_x, hole_y);
}

void GDIDVC::pad_rect(POINT p, int32_t w, int32_t h, int32_t cx, int32_t cy, int32_t hole_x, int32_t hole_y,
                      int32_t colour) {
    const int32_t a = w / 2, b = h / 2;
    if (cx != 0 || cy != 0) {
        // The corners are cut by cx along x and cy along y. For a 20 by 20 pad at (0,0) with both
        // cuts 3, the first point is (-7,-10) and the last (-10,-7).
        const POINT o[8] = {{p.x - a + cx, p.y - b},         {p.x + a + 1 - cx, p.y - b},
                            {p.x + a + 1, p.y - b + cy},     {p.x + a + 1, p.y + b + 1 - cy},
                            {p.x + a + 1 - cx, p.y + b + 1}, {p.x - a + cx, p.y + b + 1},
                            {p.x - a, p.y + b + 1 - cy},     {p.x - a, p.y - b + cy}};
        if (region_active) {
            region_add(CreatePolygonRgn(o, 8, ALTERNATE), 0);
            return;
        }
        solid_polygon(o, 8, ALTERNATE, device_colour(colour));
    } else {
        if (region_active) {
            region_add(CreateRectRgn(p.x - a, p.y - b, p.x + a + 1, p.y + b + 1), 0);
            return;
        }
        SOLIDPAINT paint(context, device_colour(colour));
        Rectangle(context, p.x - a, p.y - b, p.x + a + 1, p.y + b + 1);
    }
    hole(p, hole_x, hole_y);
}

void GDIDVC::pad_polygon(POINT p, const POLYGON& poly, int32_t hole_x, int32_t hole_y, int32_t colour) {
    // Works on a copy because the caller's polygon must stay where it is.
    POLYGON moved(poly);
    moved.translate(p);
    if (region_active) {
        region_add(CreatePolygonRgn(moved.points(), moved.count(), ALTERNATE), 0);
        return;
    }
    solid_polygon(moved.points(), moved.count(), ALTERNATE, device_colour(colour));
    hole(p, hole_x, hole_y);
}

void GDIDVC::region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t colour) {
    COLORREF paint_colour = device_colour(colour);
    // During gathering the ellipse is cut out of the region and also painted in the background at
    // once, which clears what was drawn there earlier. Otherwise it is simply painted in its
    // colour.
    if (region_active) {
        region_add(CreateEllipticRgn(p.x - rx, p.y - ry, p.x + rx + 1, p.y + ry + 1), 1);
        paint_colour = device_colour(background);
    }
    SOLIDPAINT paint(context, paint_colour);
    Ellipse(context, p.x - rx, p.y - ry, p.x + rx + 1, p.y + ry + 1);
}

void GDIDVC::region_polygon(const POLYGON& poly, int32_t width_x, int32_t, int32_t colour) {
    COLORREF paint_colour = device_colour(colour);
    // Follows the same scheme as region_ellipse: cut out and painted in the background while
    // gathering, painted in the given colour otherwise.
    if (region_active) {
        region_add(CreatePolygonRgn(poly.points(), poly.count(), ALTERNATE), 1);
        paint_colour = device_colour(background);
    }
    SELECTED pen(context, CreatePen(PS_SOLID, width_x, paint_colour));
    SELECTED brush(context, CreateSolidBrush(paint_colour));
    const int old_mode = SetPolyFillMode(context, ALTERNATE);
    Polygon(context, poly.points(), poly.count());
    SetPolyFillMode(context, old_mode);
}

void GDIDVC::track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) {
    // Called directly, since a track needs nothing beyond the wide line's round pen.
    gdi_wide_line(*this, s, width_x, width_y, colour);
}

void GDIDVC::track_end(POINT, int32_t, int32_t, int32_t) {
    // GDI's pens end round.
}

void GDIDVC::bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) {
    if (corners == nullptr || bits == nullptr || info == nullptr) return;
    // LPtoDP changes the points in place, so the caller's corners are copied. The wrapper expects
    // device pixels, which differ from this device's units in a metafile.
    POINT pixels[4] = {corners[0], corners[1], corners[2], corners[3]};
    LPtoDP(context, pixels, 4);
    _gdiplus_drawbitmap(context, pixels, bits, info, device_colour(colour));
}
