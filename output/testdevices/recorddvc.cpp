/*
 * Writes the calls a device receives as lines of text, so that a test can compare what was asked
 * of it. An operation notes its name and arguments and, when pass_through is set, goes on to the
 * base class, whose own calls to other operations are then noted after it. At the bottom the
 * pixel, thin and wide callbacks add to the log and also to a list of primitives that keeps the
 * numbers. The few operations whose result the caller needs run the base class whatever
 * pass_through says.
 */
#include "output/testdevices/recorddvc.h"

#include <cstdio>
#include <string>

#include "core/arcdesc.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "output/gstyle.h"
#include "output/textstyle.h"

namespace {

std::string num(int64_t v) {
    return std::to_string(v);
}

// Upper case without padding: 255 gives FF. A negative value prints as its 32-bit pattern, so -1
// gives FFFFFFFF, which fits the buffer.
std::string hex(int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(v));
    return b;
}

// Width and pen colour are all that is written of a style, so a difference in its fill does not
// show in the log.
std::string style_text(const GSTYLE& s) {
    return "w" + num(s.width) + " pen" + hex(s.pen_colour);
}

// Two points (0, 0) and (5, 7) give "2: 0,0 5,7", and a count of 0 gives "0:" without reading p.
std::string points_text(const POINT* p, int32_t n) {
    std::string out = num(n) + ":";
    for (int32_t i = 0; i < n; ++i) {
        out += ' ';
        out += point_text(p[i]);
    }
    return out;
}

// Null is written without quotes, which keeps it apart from an empty string and from the text
// "null".
std::string text_of(const char* s) {
    return s != nullptr ? "\"" + std::string(s) + "\"" : "null";
}

// Valid because the callbacks that use it are handed to the base class by the RECORDDVC
// constructor and nowhere else.
RECORDDVC& self(DVC& d) {
    return static_cast<RECORDDVC&>(d);
}

// A pixel is stored as a segment with both ends on the same point, so that extent can treat the
// three kinds alike; its widths of 0 differ from the 1 of a thin line.
void record_pixel(DVC& d, POINT p, int32_t colour) {
    self(d).log.push_back("pixel " + point_text(p) + " c" + hex(colour));
    self(d).primitives.push_back({'p', {p, p}, 0, 0, colour});
}

void record_thin(DVC& d, const SEGMENT& s, int32_t colour) {
    self(d).log.push_back("thin " + segment_text(s) + " c" + hex(colour));
    self(d).primitives.push_back({'t', s, 1, 1, colour});
}

void record_wide(DVC& d, const SEGMENT& s, int32_t wx, int32_t wy, int32_t colour) {
    self(d).log.push_back("wide " + segment_text(s) + " w" + num(wx) + "," + num(wy) + " c" + hex(colour));
    self(d).primitives.push_back({'w', s, wx, wy, colour});
}

} // namespace

std::string point_text(POINT p) {
    return num(p.x) + "," + num(p.y);
}

std::string segment_text(const SEGMENT& s) {
    return point_text(s.a) + " " + point_text(s.b);
}

// Without with_pixel the base class gets no pixel callback, and no 'p' primitives are recorded.
// div serves both as the base class's divisor and, cut to a whole number, as the resolution in x
// and y.
RECORDDVC::RECORDDVC(bool with_pixel, double div)
    : DVC(with_pixel ? record_pixel : nullptr, record_thin, record_wide, div) {
    set_resolution(static_cast<int32_t>(div), static_cast<int32_t>(div), 0, 1, 0);
    set_rotation(1, 1, 1, 0, 0);
    page_box = BOX::empty(); // no page: nothing is clipped
}

// Clears the log and the primitives together, so the two keep describing the same calls;
// pass_through and the mapping stay as they are.
void RECORDDVC::reset() {
    log.clear();
    primitives.clear();
}

void RECORDDVC::note(const std::string& line) {
    log.push_back(line);
}

// A plain prefix test: "track" also finds the track_outline, track_quadrant and track_end lines,
// while "track " with the space finds just track. An empty prefix returns the whole log.
std::vector<std::string> RECORDDVC::lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

// The whole line must match, colour and all; lines is the one for partial matches.
bool RECORDDVC::has(const std::string& line) const {
    for (const std::string& l : log)
        if (l == line) return true;
    return false;
}

// Takes in the end points but not the widths: a wide line from (0, 0) to (10, 0) gives a box of no
// height, whatever its pen.
BOX RECORDDVC::extent() const {
    BOX b;
    for (const PRIMITIVE& p : primitives) {
        b.extend(p.s.a);
        b.extend(p.s.b);
    }
    return b;
}

// The kinds are 'p' for pixels, 't' for thin and 'w' for wide lines; any other letter gives an
// empty list. The copies stay valid after a reset.
std::vector<RECORDDVC::PRIMITIVE> RECORDDVC::of_kind(char kind) const {
    std::vector<PRIMITIVE> out;
    for (const PRIMITIVE& p : primitives)
        if (p.kind == kind) out.push_back(p);
    return out;
}

void RECORDDVC::begin_document() {
    note("begin_document");
    if (pass_through) DVC::begin_document();
}

// The area's two corners come first and the origin last, as "begin_page x1,y1 x2,y2 ox,oy".
void RECORDDVC::begin_page(const BOX& w, int32_t ox, int32_t oy) {
    note("begin_page " + point_text({w.x1, w.y1}) + " " + point_text({w.x2, w.y2}) + " " +
         point_text({ox, oy}));
    if (pass_through) DVC::begin_page(w, ox, oy);
}

// Asks the base class even without pass_through, because the answer decides whether a caller such
// as render draws once more.
int RECORDDVC::next_pass() {
    note("next_pass");
    return DVC::next_pass();
}

void RECORDDVC::end_page() {
    note("end_page");
    if (pass_through) DVC::end_page();
}

void RECORDDVC::end_document() {
    note("end_document");
    if (pass_through) DVC::end_document();
}

// The caller needs the device returned, so the base class runs in either mode.
DVC* RECORDDVC::begin_offscreen(const BOX& w) {
    note("begin_offscreen " + point_text({w.x1, w.y1}) + " " + point_text({w.x2, w.y2}));
    return DVC::begin_offscreen(w);
}

void RECORDDVC::end_offscreen() {
    note("end_offscreen");
    if (pass_through) DVC::end_offscreen();
}

void RECORDDVC::track_outline(const SEGMENT& s, int32_t w, int32_t sc, int32_t ec) {
    note("track_outline " + segment_text(s) + " w" + num(w) + " cut" + num(sc) + "," + num(ec));
    DVC::track_outline(s, w, sc, ec); // the state it fills is what callers read next
}

void RECORDDVC::line(const SEGMENT& s, const GSTYLE& st, int32_t c) {
    note("line " + segment_text(s) + " " + style_text(st) + " c" + hex(c));
    if (pass_through) DVC::line(s, st, c);
}

void RECORDDVC::box(const BOX& b, const GSTYLE& st, int32_t c) {
    note("box " + point_text({b.x1, b.y1}) + " " + point_text({b.x2, b.y2}) + " " + style_text(st) + " c" +
         hex(c));
    if (pass_through) DVC::box(b, st, c);
}

// The second pair holds the two radii, not a point.
void RECORDDVC::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& st, int32_t c) {
    note("circle " + point_text({cx, cy}) + " " + point_text({rx, ry}) + " " + style_text(st) + " c" +
         hex(c));
    if (pass_through) DVC::circle(cx, cy, rx, ry, st, c);
}

// The pairs are centre, start, end and radii. From here on the style is left out of the line, so
// arcs that differ only in their pen read the same.
void RECORDDVC::arc(const ARCDESC& a, const GSTYLE& st, int32_t c) {
    note("arc " + point_text({a.cx, a.cy}) + " " + point_text({a.sx, a.sy}) + " " + point_text({a.ex, a.ey}) +
         " " + point_text({a.rx, a.ry}) + " c" + hex(c));
    if (pass_through) DVC::arc(a, st, c);
}

// The centre is taken from the description, but the end points and radii from the separate
// arguments; those in the description are not written.
void RECORDDVC::elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                             int32_t ry, int q, const GSTYLE& st, int32_t c) {
    note("elliptic_arc " + point_text({a.cx, a.cy}) + " " + point_text({x1, y1}) + " " +
         point_text({x2, y2}) + " " + point_text({rx, ry}) + " q" + num(q) + " c" + hex(c));
    if (pass_through) DVC::elliptic_arc(a, x1, y1, x2, y2, rx, ry, q, st, c);
}

// Reads four points, so p must hold that many.
void RECORDDVC::bezier(const POINT* p, const GSTYLE& st, int32_t c) {
    note("bezier " + points_text(p, 4) + " c" + hex(c));
    if (pass_through) DVC::bezier(p, st, c);
}

void RECORDDVC::polyline(const POINT* p, int32_t n, const GSTYLE& st, int32_t c) {
    note("polyline " + points_text(p, n) + " c" + hex(c));
    if (pass_through) DVC::polyline(p, n, st, c);
}

void RECORDDVC::polygon_outline(const POLYGON& poly, int32_t c) {
    note("polygon_outline " + points_text(poly.points(), poly.count()) + " c" + hex(c));
    if (pass_through) DVC::polygon_outline(poly, c);
}

void RECORDDVC::polygon(const POINT* p, int32_t n, const GSTYLE& st, int32_t c) {
    note("polygon " + points_text(p, n) + " c" + hex(c));
    if (pass_through) DVC::polygon(p, n, st, c);
}

// The points are written without saying which belong to curves, so a curve and straight lines over
// the same points give the same text.
void RECORDDVC::path(const PATH& p, const GSTYLE& st, int32_t c) {
    note("path " + points_text(p.points.items(), p.count()) + " c" + hex(c));
    if (pass_through) DVC::path(p, st, c);
}

void RECORDDVC::fill_box(const BOX& b, int32_t c) {
    note("fill_box " + point_text({b.x1, b.y1}) + " " + point_text({b.x2, b.y2}) + " c" + hex(c));
    if (pass_through) DVC::fill_box(b, c);
}

// The base class goes first here, since offset is filled by it and is part of the line. It runs
// without pass_through too, as callers need the size it works out.
int RECORDDVC::text_box(const TEXTSTYLE& st, int just, const char* t, POINT& offset) {
    int result = DVC::text_box(st, just, t, offset);
    note("text_box " + text_of(t) + " j" + num(just) + " -> " + point_text(offset));
    return result;
}

// Both strings go through text_of and may be null. The text style is not written, so a test that
// cares about it must look at the calls that follow.
void RECORDDVC::text(POINT p, int rot, int mir, const char* t, const char* attrs, const TEXTSTYLE& st,
                     int32_t sw, int32_t c) {
    note("text " + point_text(p) + " r" + num(rot) + " m" + num(mir) + " " + text_of(t) + " " +
         text_of(attrs) + " sw" + num(sw) + " c" + hex(c));
    if (pass_through) DVC::text(p, rot, mir, t, attrs, st, sw, c);
}

// Unlike in text, the attributes are passed on but not written; the justification takes their
// place.
void RECORDDVC::text_font(POINT p, int rot, int mir, const char* t, const char* attrs, const TEXTSTYLE& st,
                          int just, int32_t c) {
    note("text_font " + point_text(p) + " r" + num(rot) + " m" + num(mir) + " " + text_of(t) + " j" +
         num(just) + " c" + hex(c));
    if (pass_through) DVC::text_font(p, rot, mir, t, attrs, st, just, c);
}

// The log gives width before height although the arguments come the other way round: h 100 and w
// 60 read "60,100".
void RECORDDVC::text_vector(POINT p, int rot, int mir, int32_t h, int32_t w, int32_t sw, const char* t,
                            const char* attrs, int32_t c) {
    note("text_vector " + point_text(p) + " r" + num(rot) + " m" + num(mir) + " " + point_text({w, h}) +
         " sw" + num(sw) + " " + text_of(t) + " c" + hex(c));
    if (pass_through) DVC::text_vector(p, rot, mir, h, w, sw, t, attrs, c);
}

// Writes just the point, the text and the colour; rotation, mirroring and sizes are passed on
// unseen.
void RECORDDVC::text_overline(POINT p, int rot, int mir, int32_t h, int32_t w, int32_t sw, const char* t,
                              const char* attrs, int32_t c) {
    note("text_overline " + point_text(p) + " " + text_of(t) + " c" + hex(c));
    if (pass_through) DVC::text_overline(p, rot, mir, h, w, sw, t, attrs, c);
}

void RECORDDVC::region_begin(const char* key, const BOX& b, int32_t x, int32_t y) {
    note("region_begin " + text_of(key) + " " + point_text({b.x1, b.y1}) + " " + point_text({b.x2, b.y2}) +
         " " + point_text({x, y}));
    if (pass_through) DVC::region_begin(key, b, x, y);
}

void RECORDDVC::region_fill(int32_t c) {
    note("region_fill c" + hex(c));
    if (pass_through) DVC::region_fill(c);
}

void RECORDDVC::pad_round(POINT p, int32_t sx, int32_t sy, int32_t hx, int32_t hy, int32_t c) {
    note("pad_round " + point_text(p) + " " + point_text({sx, sy}) + " hole" + point_text({hx, hy}) + " c" +
         hex(c));
    if (pass_through) DVC::pad_round(p, sx, sy, hx, hy, c);
}

// The corner is a pair here, one value for x and one for y, whereas pad_shape has a single number
// for it.
void RECORDDVC::pad_rect(POINT p, int32_t sx, int32_t sy, int32_t cx, int32_t cy, int32_t hx, int32_t hy,
                         int32_t c) {
    note("pad_rect " + point_text(p) + " " + point_text({sx, sy}) + " corner" + point_text({cx, cy}) +
         " hole" + point_text({hx, hy}) + " c" + hex(c));
    if (pass_through) DVC::pad_rect(p, sx, sy, cx, cy, hx, hy, c);
}

// Of the transform, the position and the rotation are written; w and h follow as a pair.
void RECORDDVC::pad_shape(const TRANSFORM& t, int32_t w, int32_t h, int32_t k, int32_t hx, int32_t hy,
                          int32_t c) {
    note("pad_shape " + point_text({t.x, t.y}) + " r" + num(t.rotation) + " " + point_text({w, h}) +
         " corner" + num(k) + " hole" + point_text({hx, hy}) + " c" + hex(c));
    if (pass_through) DVC::pad_shape(t, w, h, k, hx, hy, c);
}

// The point count stands in front of the outline, so the hole sizes can be found after that many
// pairs.
void RECORDDVC::pad_polygon(POINT p, const POLYGON& poly, int32_t hx, int32_t hy, int32_t c) {
    note("pad_polygon " + point_text(p) + " " + points_text(poly.points(), poly.count()) + " hole" +
         point_text({hx, hy}) + " c" + hex(c));
    if (pass_through) DVC::pad_polygon(p, poly, hx, hy, c);
}

void RECORDDVC::region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t c) {
    note("region_ellipse " + point_text(p) + " " + point_text({rx, ry}) + " c" + hex(c));
    if (pass_through) DVC::region_ellipse(p, rx, ry, c);
}

void RECORDDVC::region_polygon(const POLYGON& poly, int32_t wx, int32_t wy, int32_t c) {
    note("region_polygon " + points_text(poly.points(), poly.count()) + " w" + point_text({wx, wy}) + " c" +
         hex(c));
    if (pass_through) DVC::region_polygon(poly, wx, wy, c);
}

void RECORDDVC::track(const SEGMENT& s, int32_t wx, int32_t wy, int32_t c) {
    note("track " + segment_text(s) + " w" + point_text({wx, wy}) + " c" + hex(c));
    if (pass_through) DVC::track(s, wx, wy, c);
}

// "legs" carries lx and ly with their signs, so quadrants in different directions give different
// lines.
void RECORDDVC::track_quadrant(int32_t cx, int32_t cy, int32_t lx, int32_t ly, int32_t wx, int32_t wy,
                               int32_t c) {
    note("track_quadrant " + point_text({cx, cy}) + " legs" + point_text({lx, ly}) + " w" +
         point_text({wx, wy}) + " c" + hex(c));
    if (pass_through) DVC::track_quadrant(cx, cy, lx, ly, wx, wy, c);
}

void RECORDDVC::track_end(POINT p, int32_t wx, int32_t wy, int32_t c) {
    note("track_end " + point_text(p) + " w" + point_text({wx, wy}) + " c" + hex(c));
    if (pass_through) DVC::track_end(p, wx, wy, c);
}

// Colour is the sole argument, so the line cannot say where the stroke lies. The same goes for the
// vertical and sloped forms below.
void RECORDDVC::line_horizontal(int32_t c) {
    note("line_horizontal c" + hex(c));
    if (pass_through) DVC::line_horizontal(c);
}

void RECORDDVC::line_vertical(int32_t c) {
    note("line_vertical c" + hex(c));
    if (pass_through) DVC::line_vertical(c);
}

void RECORDDVC::line_sloped(int32_t c) {
    note("line_sloped c" + hex(c));
    if (pass_through) DVC::line_sloped(c);
}

// Holes appear as a number, not as outlines. A null array and an empty one both read "holes0".
void RECORDDVC::fill_polygon(const POLYGON& poly, const PTRARRAY* holes, int32_t c) {
    note("fill_polygon " + points_text(poly.points(), poly.count()) + " holes" +
         num(holes != nullptr ? holes->count() : 0) + " c" + hex(c));
    if (pass_through) DVC::fill_polygon(poly, holes, c);
}

// The two pen sizes follow the axis and the step, which makes the choice of scan direction and
// spacing testable without looking at the strokes themselves.
void RECORDDVC::fill_scan(const POLYGON& poly, const PTRARRAY* holes, int axis, int32_t step, int32_t px,
                          int32_t py, int32_t c) {
    note("fill_scan " + points_text(poly.points(), poly.count()) + " holes" +
         num(holes != nullptr ? holes->count() : 0) + " axis" + num(axis) + " step" + num(step) + " pen" +
         point_text({px, py}) + " c" + hex(c));
    if (pass_through) DVC::fill_scan(poly, holes, axis, step, px, py, c);
}

// corners must hold four points. The bits and the header are passed on but not written, so two
// different bitmaps in the same place read the same.
void RECORDDVC::bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t c) {
    note("bitmap " + points_text(corners, 4) + " c" + hex(c));
    if (pass_through) DVC::bitmap(corners, bits, info, c);
}

// The context handle is left out of the line, so expected text need not know its value.
void RECORDDVC::raster(HDC context, int32_t x, int32_t y, int32_t w, int32_t h, int32_t c) {
    note("raster " + point_text({x, y}) + " " + point_text({w, h}) + " c" + hex(c));
    if (pass_through) DVC::raster(context, x, y, w, h, c);
}
