/*
 * Turns device drawing calls into DXF text, one group code or value to a line. Line segments,
 * whether they come through the two callbacks or through track, all pass through segment, which
 * keeps one polyline open across calls and remembers its layer, width and pending end point.
 * Another entity written in between would land inside that polyline, so the circle, text and pad
 * methods close it first. begin_document has to run before any drawing because it opens the
 * ENTITIES section, which end_document finishes.
 */
#include "output/dxdvc.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/exactmath.h"
#include "core/geometry.h"
#include "core/polygon.h"
#include "output/devicefile.h"
#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/textstyle.h"

namespace {

// Matches the resolution of 1000 set in the constructor: 2540 device units are written as
// 2.540000.
double inches(double device_units) {
    return device_units / 1000.0;
}

} // namespace

DXDVC::DXDVC(const char* search_path, double div)
    : DVC(nullptr, thin_line_cb, wide_line_cb, div), search_path_(search_path != nullptr ? search_path : "") {
    // The base receives no pixel callback, only the two line callbacks. A null search path is
    // stored as an empty string because std::string cannot be built from null.
    set_resolution(1000, 1000, 0, 1, 1);
    device_kind = 2;
    set_rotation(1, 1, 1, 0, 0);
}

void DXDVC::begin_document() {
    copy_prologue(search_path_.c_str(), "DXDVC.DXF");
    output_file_printf("0\nSECTION\n2\nENTITIES\n");
}

void DXDVC::end_document() {
    // The chain still lacks its last vertex and its SEQEND, which must come before the section
    // ends.
    close_polyline();
    output_file_printf("0\nENDSEC\n");
    output_file_printf("0\nEOF\n\n");
}

// ---- Polylines ----

void DXDVC::vertex(int32_t layer, POINT p) {
    // Group 8 is the layer, 10 and 20 are x and y. A VERTEX is valid only between a POLYLINE and
    // its SEQEND.
    output_file_printf("0\nVERTEX\n8\n%d\n10\n%2.6f\n20\n%2.6f\n", layer, inches(p.x), inches(p.y));
}

void DXDVC::close_polyline() {
    if (open_layer_ == -1) return;
    // The end of the last segment was held back until now. After (0,0)-(1000,0) and
    // (1000,0)-(1000,500) two vertices are in the file, and this writes the third at 1, 0.5.
    vertex(open_layer_, open_end_);
    output_file_printf("0\nSEQEND\n8\n%d\n", open_layer_);
    open_layer_ = -1;
}

void DXDVC::segment(const SEGMENT& s, int32_t width, int32_t colour) {
    // Some decompositions pass the colour word with its flags; the layer is the colour.
    const int32_t layer = masked(colour);
    // A chain goes on only when layer and width are unchanged and the new start equals the pending
    // end exactly. A segment given in the opposite direction therefore starts a new polyline.
    if (open_layer_ != -1 && (layer != open_layer_ || width != open_width_ || !(s.a == open_end_)))
        close_polyline();
    if (open_layer_ == -1) {
        output_file_printf("0\nPOLYLINE\n8\n%d\n", layer);
        // Group 66 announces that vertices follow; 40 and 41 are the default start and end widths
        // for all of them.
        output_file_printf("66\n1\n40\n%2.6f\n41\n%2.6f\n", inches(width), inches(width));
        open_layer_ = layer;
        open_width_ = width;
    }
    // Only the start is written, and the end waits in open_end_, so a point shared by two segments
    // appears once.
    vertex(layer, s.a);
    open_end_ = s.b;
}

void DXDVC::thin_line_cb(DVC& d, const SEGMENT& s, int32_t colour) {
    // The cast relies on this callback being registered by the DXDVC constructor alone. Thin lines
    // have width 0 and so never chain with wider ones.
    static_cast<DXDVC&>(d).segment(s, 0, colour);
}

void DXDVC::wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t, int32_t colour) {
    static_cast<DXDVC&>(d).segment(s, width_x, colour);
}

void DXDVC::track(const SEGMENT& s, int32_t width_x, int32_t, int32_t colour) {
    segment(s, width_x, colour);
}

// Writes nothing and leaves the chain open, so the next track can still join it.
void DXDVC::track_end(POINT, int32_t, int32_t, int32_t) {}

void DXDVC::bitmap(const POINT* corners, const void*, const BITMAPINFO*, int32_t colour) {
    // Only the frame through the four corners is exported; the pixels are ignored.
    polygon_outline(POLYGON::from_points(corners, 4), colour);
}

// ---- Entities ----

void DXDVC::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) {
    // A CIRCLE entity has a single radius, so unequal radii are left to the base class.
    if (rx != ry) {
        DVC::circle(cx, cy, rx, ry, style, colour);
        return;
    }
    // The layer its outline would have as lines: the call's colour when it carries one.
    close_polyline();
    output_file_printf("0\nCIRCLE\n8\n%d\n10\n%2.6f\n20\n%2.6f\n40\n%2.6f\n",
                       masked(pen_colour(style, colour)), inches(cx), inches(cy),
                       inches(std::abs(static_cast<double>(rx))));
}

// The hole's circle: its radius is half the hole.
void DXDVC::hole(POINT p, int32_t size) {
    // Goes on layer 0 whatever the pad's layer. The polyline must already be closed, as the pad
    // methods do. A size of 25 gives a radius of 12.5 units, written as 0.012500.
    output_file_printf("0\nCIRCLE\n8\n0\n10\n%2.6f\n20\n%2.6f\n40\n%2.6f\n", inches(p.x), inches(p.y),
                       inches(size / 2.0));
}

void DXDVC::pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t, int32_t colour) {
    close_polyline();
    output_file_printf("0\nINSERT\n8\n%d\n2\nEPAD\n", masked(colour));
    output_file_printf("10\n%2.6f\n20\n%2.6f\n", inches(p.x), inches(p.y));
    // The block measures one unit, so the insert's scale factors are simply the pad's sizes in
    // inches.
    output_file_printf("41\n%2.6f\n42\n%2.6f\n", inches(size_x), inches(size_y));
    if (hole_x > 0) hole(p, hole_x);
}

bool DXDVC::page_direction(int rotation, int32_t length, double& device_length, double& degrees) {
    double c, s;
    // The rotation is in tenths of a degree, as the +900 for a right angle in pad_shape shows.
    // With scales -2 and 2, divisor 1 and no axis swap, length 1000 at rotation 0 becomes (-2000,
    // 0): length 2000, 180 degrees, reflected.
    cos_sin(rotation, c, s);
    double wx = length * c, wy = length * s;
    if (axis_swap) std::swap(wx, wy);
    const double dx = scale_x * wx / divisor, dy = scale_y * wy / divisor;
    device_length = std::trunc(std::hypot(dx, dy));
    degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
    // A negative zero would otherwise give an angle of -0, or 180 for a vector of no length.
    if (dy == 0 && dx >= 0) degrees = 0;
    // atan2 also returns negative angles; -90 becomes 270.
    if (degrees < 0) degrees += 360;
    // The page reflects when its two scales have opposite signs (the same signs when it
    // exchanges the axes).
    const bool opposite = (scale_x < 0) != (scale_y < 0);
    return axis_swap ? opposite : !opposite;
}

void DXDVC::pad_shape(const TRANSFORM& t, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                      int32_t hole_y, int32_t colour) {
    POINT p;
    map_point(p, t.x, t.y);
    if (corner != 0) {
        POLYGON outline;
        // The RPAD block is a plain square and cannot show a shaped corner. The outline is built
        // around zero because pad_polygon adds the position itself.
        pad_outline(outline, {0, 0}, t.rotation, width, height, corner);
        pad_polygon(p, outline, hole_x, hole_y, colour);
        return;
    }
    // Sizes and angle as the page shows the pad: the placement's own on an unrotated page.
    double w, h, degrees, up;
    // Width and height are measured along their own directions because the page's x and y scales
    // may differ. The second angle and both reflection results are dropped: a mirrored rectangle
    // looks the same.
    page_direction(t.rotation, width, w, degrees);
    page_direction(t.rotation + 900, height, h, up);
    close_polyline();
    output_file_printf("0\nINSERT\n8\n%d\n2\nRPAD\n", masked(colour));
    output_file_printf("10\n%2.6f\n20\n%2.6f\n", inches(p.x), inches(p.y));
    output_file_printf("41\n%2.6f\n42\n%2.6f\n", inches(w), inches(h));
    output_file_printf("50\n%2.6f\n", degrees);
    if (hole_x >= 1) hole(p, hole_x);
}

void DXDVC::pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t, int32_t word) {
    const int32_t colour = masked(word);
    close_polyline();
    output_file_printf("0\nPOLYLINE\n8\n%d\n", colour);
    output_file_printf("66\n1\n70\n1\n40\n0\n41\n0\n");
    const int32_t n = polygon.count();
    // Runs one step past the end so that the first vertex is repeated: four corners give five
    // vertices. The test of n keeps an empty polygon away from the modulo by zero.
    for (int32_t i = 0; i <= n && n > 0; ++i) {
        const POINT v = polygon.points()[i % n];
        // Added in 64 bits and clamped, so a far position cannot wrap round.
        vertex(colour, {clamp32(static_cast<int64_t>(v.x) + p.x), clamp32(static_cast<int64_t>(v.y) + p.y)});
    }
    output_file_printf("0\nSEQEND\n8\n%d\n", colour);
    if (hole_x > 0) hole(p, hole_x);
}

void DXDVC::text(POINT p, int rotation, int mirror, const char* str, const char*, const TEXTSTYLE& style,
                 int32_t, int32_t colour) {
    close_polyline();
    const int32_t layer = masked((colour & DVC_COLOUR_PEN) ? colour & 0xFFFFFF : style.colour);
    // Four fifths of the style's height, with the tenth rounded down first: 100 gives 80, 55 gives
    // 45.
    const int32_t height = scale_y_size(style.height - 2 * (style.height / 10));
    // Group 41 is the width relative to the height; a height scaled to nothing takes 1 instead of
    // dividing by zero.
    const double factor = height != 0 ? static_cast<double>(scale_x_size(style.width)) / height : 1.0;
    double length, degrees;
    // The length is only nominal: the angle and the reflection are what is used here.
    const bool direct = page_direction(rotation, 1000000, length, degrees);
    // A page that reflects the text turns it upside down in the text's own frame.
    const int flags = ((mirror & 1) ? 2 : 0) ^ ((mirror & 2) ? 4 : 0) ^ (direct ? 0 : 4);
    // The baseline a tenth of the height above the reference; each further line of a text of
    // several lines one height lower.
    const std::vector<std::string> lines = printable_lines(str);
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line writes no entity but still counts in i, so the lines below keep their
        // places.
        if (lines[i].empty()) continue;
        // For height 100 the lines sit at 10, -90 and -190 before rotation.
        POINT up{0, clamp32(style.height / 10 - static_cast<int64_t>(i) * style.height)};
        up.rotate(rotation);
        POINT d;
        // The offset is mapped as a size, without the origin, because p is already a device point.
        map_size(d, up.x, up.y);
        const POINT at{clamp32(static_cast<int64_t>(p.x) + d.x), clamp32(static_cast<int64_t>(p.y) + d.y)};
        output_file_printf("0\nTEXT\n8\n%d\n", layer);
        output_file_printf("10\n%2.6f\n20\n%2.6f\n", inches(at.x), inches(at.y));
        output_file_printf("40\n%2.6f\n41\n%2.6f\n", inches(height), factor);
        if (degrees != 0) output_file_printf("50\n%2.6f\n", degrees);
        if (flags != 0) output_file_printf("71\n%d\n", flags);
        output_file_printf("1\n%s\n", lines[i].c_str());
    }
}
