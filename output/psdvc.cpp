/*
 * Writes a drawing as PostScript text into the shared output file, which must already be open.
 * Drawing calls push their operands and name a prologue procedure, so begin_document has to copy
 * the prologue before the first page. Page sizes and the page count gather in widest_, tallest_
 * and pages_ while pages are written, and end_document prints them in the trailer that the
 * header's (atend) entries point to.
 */
#include "output/psdvc.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <strings.h>

#include "core/arcdesc.h"
#include "core/exactmath.h"
#include "core/pathutil.h"
#include "core/polygon.h"
#include "output/devicefile.h"
#include "output/gstyle.h"
#include "output/outputfile.h"

PSDVC::PSDVC(const char* search_path, const char* title, int encapsulated, double div)
    : DVC(nullptr, thin_line_cb, wide_line_cb, div), search_path_(search_path != nullptr ? search_path : ""),
      title_(printable_text(title)), encapsulated_(encapsulated) {
    set_resolution(1000, 1000, 0, 1, 0);
    pen_width = 10;
    device_kind = 2;
    set_rotation(1, 1, 1, 0, 0);
}

// Case is ignored: "board.PS" gives 0, while "board.eps" or a null path gives 1.
int PSDVC::encapsulated_for(const char* path) {
    if (path == nullptr) return 1;
    const char* ext = path_ext(path);
    return strcasecmp(ext, ".ps") == 0 ? 0 : 1;
}

void PSDVC::begin_document() {
    output_file_printf(encapsulated_ ? "%%!PS-Adobe-2.0 EPSF-1.2\n" : "%%!PS-Adobe-1.0\n");
    output_file_printf("%%%%Title: %s\n", title_.c_str());
    output_file_printf("%%%%Creator: XJ_PSDVC\n");
    const std::time_t now = std::time(nullptr);
    // asctime_r ends its text with a newline, so the format below has none; the initial "\n" still
    // ends the line if localtime_r fails.
    char date[64] = "\n";
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
    output_file_printf("%%%%CreationDate: %s", date);
    output_file_printf("%%%%BoundingBox: (atend)\n");
    if (!encapsulated_) output_file_printf("%%%%Pages: (atend)\n");
    output_file_printf("%%%%EndComments\n");
    // Saved ahead of the prologue, so the restore in end_document also drops the prologue's
    // definitions.
    output_file_printf("\n/docstate save def\n");
    copy_prologue(search_path_.c_str(), "PSDVC.PS");
    output_file_printf("%%%%EndProlog\n\n");
    pages_ = 0;
    widest_ = tallest_ = 0;
}

// The passed origin is ignored; the base class gets the centre of the world box instead.
void PSDVC::begin_page(const BOX& world, int32_t, int32_t) {
    const POINT c = world.centre();
    DVC::begin_page(world, c.x, c.y);
    // Subtracted in 64 bits, since the span of two 32-bit edges can overflow; an empty page counts
    // as 0.
    const int32_t w = page_box.is_empty() ? 0 : clamp32(static_cast<int64_t>(page_box.x2) - page_box.x1);
    const int32_t h = page_box.is_empty() ? 0 : clamp32(static_cast<int64_t>(page_box.y2) - page_box.y1);
    widest_ = std::max(widest_, w);
    tallest_ = std::max(tallest_, h);
    ++pages_;
    if (!encapsulated_) {
        output_file_printf("\n%%%%Page: ? %d\n", pages_);
        // Must precede the translate and clip, so that end_page's restore undoes both before the
        // next page.
        output_file_printf("/pagestate save def\n");
    }
    output_file_printf("%d dup translate\n", 300);
    output_file_printf("0 0 moveto %d 0 lineto %d %d lineto 0 %d lineto clip newpath\n", w, w, h, h);
}

void PSDVC::end_page() {
    if (encapsulated_) return;
    output_file_printf("showpage\n");
    output_file_printf("pagestate restore\n\n");
}

void PSDVC::end_document() {
    output_file_printf("docstate restore\n\n");
    output_file_printf("%%%%Trailer\n");
    // Units of 1/1000 inch become points: 43200 is 72 times 600, the 300-unit shift counted on
    // both sides. A width of 4000 gives 331200 / 1000 = 331, the fraction being dropped.
    output_file_printf("%%%%BoundingBox: 0 0 %ld %ld\n", (static_cast<long>(widest_) * 72 + 43200) / 1000,
                       (static_cast<long>(tallest_) * 72 + 43200) / 1000);
    if (!encapsulated_) {
        output_file_printf("%%%%Pages: %d\n", pages_);
        // Ctrl-D, the end-of-job mark for PostScript printers; EPS goes without it.
        output_file_printf("\004");
    }
}

// ---- Lines and curves ----

void PSDVC::thin_line_cb(DVC&, const SEGMENT& s, int32_t) {
    output_file_printf("%d %d %d %d %d line\n", s.a.x, s.a.y, s.b.x, s.b.y, 10);
}

// Only the x width is written, as the line procedure takes a single width.
void PSDVC::wide_line_cb(DVC&, const SEGMENT& s, int32_t width_x, int32_t, int32_t) {
    output_file_printf("%d %d %d %d %d line\n", s.a.x, s.a.y, s.b.x, s.b.y, width_x);
}

// The thin flag in the colour overrides the style's width with 1 unit.
int32_t PSDVC::curve_pen(const GSTYLE& style, int32_t colour) const {
    if (colour & DVC_COLOUR_THIN) return 1;
    return std::abs(scale_x_size(style.width));
}

void PSDVC::elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                         int32_t ry, int quadrant, const GSTYLE& style, int32_t colour) {
    output_file_printf("%d %d %d %d %d %d %d %d %d %d quadrant\n", a.cx, a.cy, x1, y1, x2, y2, rx, ry,
                       quadrant, curve_pen(style, colour));
}

// Points 1 to 3 stand in the order curveto takes them, with the start point above them on the
// stack.
void PSDVC::bezier(const POINT* p, const GSTYLE& style, int32_t colour) {
    output_file_printf("%d %d %d %d %d %d %d %d %d bezier\n", p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
                       p[0].x, p[0].y, curve_pen(style, colour));
}

void PSDVC::track(const SEGMENT& s, int32_t width_x, int32_t, int32_t) {
    output_file_printf("%d %d %d %d %d track\n", s.a.x, s.a.y, s.b.x, s.b.y, width_x);
}

void PSDVC::track_end(POINT p, int32_t width_x, int32_t width_y, int32_t) {
    output_file_printf("%d %d %d %d 1 eblob\n", p.x, p.y, width_x, width_y);
}

// ---- Pads ----

void PSDVC::hole(POINT p, int32_t hole_x, int32_t hole_y) {
    // The final 0 marks a hole where pads and track ends pass 1; a size of 0 or less in either
    // direction writes nothing.
    if (hole_x > 0 && hole_y > 0) output_file_printf("%d %d %d %d 0 eblob\n", p.x, p.y, hole_x, hole_y);
}

// Pushing the points last first leaves point 0 on top, just below the count: a triangle is written
// as P2 P1 P0 3 1 pblob.
void PSDVC::blob(const POLYGON& polygon, POINT offset) {
    const int32_t n = polygon.count();
    if (n == 0) return;
    for (int32_t i = n; i-- > 0;) {
        const POINT v = polygon.points()[i];
        output_file_printf("%d %d ", clamp32(static_cast<int64_t>(v.x) + offset.x),
                           clamp32(static_cast<int64_t>(v.y) + offset.y));
    }
    output_file_printf("%d 1 pblob\n", n);
}

// The hole must follow the pad, because later PostScript painting covers earlier.
void PSDVC::pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y, int32_t) {
    output_file_printf("%d %d %d %d 1 eblob\n", p.x, p.y, size_x, size_y);
    hole(p, hole_x, hole_y);
}

void PSDVC::pad_shape(const TRANSFORM& t, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                      int32_t hole_y, int32_t) {
    POINT p;
    map_point(p, t.x, t.y);
    POLYGON outline;
    pad_outline(outline, p, t.rotation, width, height, corner);
    // The outline is already built around p, hence the zero offset; pad_polygon's points are
    // relative and get p added.
    blob(outline, {0, 0});
    hole(p, hole_x, hole_y);
}

void PSDVC::pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y, int32_t) {
    blob(polygon, p);
    hole(p, hole_x, hole_y);
}
