/*
 * Draws pages as pen movements, either as command text through the output file or as GDI calls on
 * a printer context. Shapes are broken into rings, arcs and strokes spaced by the pen's width.
 * These reach plot, which words each operation for the dialect and remembers the pen's position so
 * that needless moves are left out. begin_page comes before any drawing and end_page after it,
 * since they issue the opening and closing operations. Lines that the base class produces come
 * back through line_cb and wide_line_cb.
 */
#include "output/plotdvc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/arcdesc.h"
#include "core/exactmath.h"
#include "core/polygon.h"
#include "core/rounding.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "output/gstyle.h"
#include "output/outputfile.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"

namespace {

// The quadrant of a quarter arc from the signs of its radii, as arcs take it.
int quadrant_of(int32_t rx, int32_t ry) {
    // A zero radius counts with the negative ones. For example (100, -50) gives 3 and (-100, 50)
    // gives 1.
    if (rx < 1) return ry > 0 ? 1 : 2;
    return ry > 0 ? 0 : 3;
}

POINT offset_point(POINT p, double dx, double dy) {
    return {clamp32(p.x + static_cast<int64_t>(std::trunc(dx))),
            clamp32(p.y + static_cast<int64_t>(std::trunc(dy)))};
}

// The points of a midpoint circle walk of radius r about (0, 0), anticlockwise from (r, 0),
// each once.
std::vector<POINT> circle_walk(int32_t r) {
    // Only one eighth is walked; mirroring it gives a quarter, and quarter turns give the rest.
    // For r = 2 the walk yields (2,0) and (2,1), the mirror adds (1,2) and (0,2), the last is
    // dropped, and four turns make 12 points.
    std::vector<POINT> octant;
    int64_t x = r, y = 0, err = 1 - static_cast<int64_t>(r);
    while (y <= x) {
        octant.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    std::vector<POINT> quarter(octant);
    for (size_t i = octant.size(); i-- > 0;) {
        const POINT m{octant[i].y, octant[i].x};
        // A walk that ends on the diagonal would repeat that point: for r = 4 it ends at (3,3),
        // which is its own mirror image.
        if (!(m == quarter.back())) quarter.push_back(m);
    }
    quarter.pop_back(); // (0, r) starts the next quarter
    std::vector<POINT> all;
    for (int q = 0; q < 4; ++q)
        for (POINT p : quarter) {
            for (int t = 0; t < q; ++t)
                p = {-p.y, p.x};
            all.push_back(p);
        }
    return all;
}

} // namespace

PLOTDVC::PLOTDVC(int16_t dialect, int32_t pen_width_units, int32_t velocity, int32_t segmentation, double div)
    : DVC(nullptr, line_cb, wide_line_cb, div), dialect_(dialect), velocity_(velocity),
      segmentation_(segmentation) {
    // This must run first: the pen's width and the calls below use the resolution and centring it
    // sets.
    defaults();
    // pen_ is the pen's width in device units, while pen_width below keeps half of it in length
    // units. A pen a tenth of an inch wide at 1016 per inch gives 101. The minimum of 1 matters
    // because pad_round and pad_rect shrink their outlines by pen_, and with 0 their loops would
    // never end.
    pen_ = std::max<int32_t>(1, truncate_to_int(static_cast<double>(pen_width_units) * resolution_ /
                                                static_cast<double>(LENGTH_INCH)));
    pen_width = pen_width_units / 2;
    set_resolution(resolution_, resolution_, 0, 1, centred_);
    set_rotation(1, 1, 1, 0, 0);
}

// The printer context stays the caller's: it is not deleted here, and it must outlive this object
// because the destructor may still select a pen into it.
PLOTDVC::PLOTDVC(HDC printer, int32_t pen_width_units, int32_t segmentation, double div)
    : DVC(nullptr, line_cb, wide_line_cb, div), dialect_(GDI), printer_(printer), velocity_(0),
      segmentation_(segmentation) {
    defaults();
    pen_ = std::max<int32_t>(1, truncate_to_int(static_cast<double>(pen_width_units) * resolution_ /
                                                static_cast<double>(LENGTH_INCH)));
    pen_width = pen_width_units / 2;
    set_resolution(resolution_, resolution_, 900, 0, centred_);
    set_rotation(1, 1, 1, 0, 0);
}

PLOTDVC::~PLOTDVC() {
    // A pen is left over only when the page was not ended; it must be out of the context before it
    // can be deleted.
    if (gdi_pen_ != nullptr) {
        SelectObject(printer_, GetStockObject(BLACK_PEN));
        DeleteObject(gdi_pen_);
    }
}

// Operation 0: the dialect's resolution, page centring and circle segmentation.
void PLOTDVC::defaults() {
    switch (dialect_) {
    case HPGL:
    case HPGL_CENTRED:
        resolution_ = 1016;
        centred_ = dialect_ == HPGL_CENTRED;
        break;
    case MADACA:
        resolution_ = 254;
        break;
    case AUAD:
        resolution_ = 1000;
        // plot writes nothing for a circle in this dialect, so a segmentation of 0, which asks for
        // the plotter's own circles, would lose them. With 50, circle_rule draws chords instead.
        if (segmentation_ == 0) segmentation_ = 50;
        break;
    default: {
        resolution_ = printer_ != nullptr ? GetDeviceCaps(printer_, LOGPIXELSX) : 0;
        const int32_t vertical = printer_ != nullptr ? GetDeviceCaps(printer_, LOGPIXELSY) : 0;
        // Drawing goes on at the horizontal resolution: the plot comes out stretched.
        if (resolution_ != vertical) error_by_id(MSG_UNEQUAL_RESOLUTION);
        // Covers a missing printer and one that reports no resolution, so that the scale is never
        // zero.
        if (resolution_ <= 0) resolution_ = 300;
    }
    }
}

// The pen operations of a printer driven as a plotter: GDI calls on its context.
void PLOTDVC::plot_gdi(int op, int32_t a, int32_t b, int32_t c, int32_t d) {
    switch (op) {
    case OP_BEGIN:
        StartPage(printer_);
        position_known_ = false;
        break;
    case OP_END:
        SelectObject(printer_, GetStockObject(BLACK_PEN));
        if (gdi_pen_ != nullptr) DeleteObject(gdi_pen_);
        gdi_pen_ = nullptr;
        EndPage(printer_);
        break;
    case OP_PEN: {
        // The new pen is selected before the old one is deleted, as GDI will not delete a pen in
        // use. A width of 0 asks for a line one pixel wide.
        HPEN pen = CreatePen(PS_SOLID, 0, static_cast<COLORREF>(masked(a)));
        SelectObject(printer_, pen);
        if (gdi_pen_ != nullptr) DeleteObject(gdi_pen_);
        gdi_pen_ = pen;
        break;
    }
    case OP_MOVE:
        MoveToEx(printer_, a, b, nullptr);
        position_ = {a, b};
        position_known_ = true;
        break;
    case OP_DRAW:
        LineTo(printer_, a, b);
        position_ = {a, b};
        position_known_ = true;
        break;
    case OP_LINE:
        // Connected lines skip the move: after a line that ended at (a, b), only the draw is
        // issued.
        if (!(position_known_ && position_ == POINT{a, b})) plot_gdi(OP_MOVE, a, b, 0, 0);
        plot_gdi(OP_DRAW, c, d, 0, 0);
        break;
    case OP_CIRCLE: {
        // A pen's circle: the context's brush would paint over what lies inside it.
        HGDIOBJ brush = SelectObject(printer_, GetStockObject(NULL_BRUSH));
        // Ellipse leaves out the right and bottom edges of its box, hence the added 1: centre 100
        // with radius 10 passes 90 and 111 and covers 90 to 110.
        Ellipse(printer_, a - c, b - c, a + c + 1, b + c + 1);
        SelectObject(printer_, brush);
        position_known_ = false;
        break;
    }
    default:
        break;
    }
}

// The meaning of a to d depends on the operation: a box for OP_BEGIN, two end points for OP_LINE,
// centre and radius for OP_CIRCLE, and a single value or point for the others. Operations are
// dropped while the device is not open.
void PLOTDVC::plot(int op, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (!is_open()) return;
    if (dialect_ == GDI) {
        plot_gdi(op, a, b, c, d);
        return;
    }
    const bool hpgl = dialect_ == HPGL || dialect_ == HPGL_CENTRED;
    switch (op) {
    case OP_BEGIN:
        if (hpgl) {
            output_file_printf("IN;");
            output_file_printf("IW %d,%d,%d,%d;", a, b, c, d);
            output_file_printf("PU 0,0;");
        } else if (dialect_ == MADACA) {
            output_file_printf("IW %d,%d,%d,%d\n", a, b, c, d);
            output_file_printf("HO\n");
        } else {
            output_file_printf(";:P1,H EC1 v7 EM254,255,0\n");
        }
        position_known_ = false;
        pen_down_ = false;
        // The language homes the pen and has no known flag: no line may start from where
        // the last page ended.
        if (dialect_ == AUAD) position_ = {INT32_MIN, INT32_MIN};
        break;
    case OP_END:
        if (hpgl) {
            output_file_printf("PU 0,0;");
            output_file_printf("SP 0;");
        } else if (dialect_ == MADACA) {
            output_file_printf("HO\n");
            output_file_printf("SP -1\n");
        } else {
            output_file_printf("H P0\n");
        }
        break;
    case OP_VELOCITY:
        output_file_printf(hpgl ? "VS %d;" : dialect_ == MADACA ? "VS%d\n" : "v%d;", a);
        break;
    case OP_PEN:
        output_file_printf(hpgl ? "SP %d;" : dialect_ == MADACA ? "SP %d\n" : "P%d\n", a);
        break;
    case OP_MOVE:
    case OP_DRAW: {
        // A draw that does not move the lowered pen adds nothing.
        if (op == OP_DRAW && pen_down_ && position_known_ && position_ == POINT{a, b}) break;
        static const char* const text[2][3] = {{"PU %d,%d;", "MA %d,%d\n", "AU %d,%d\n"},
                                               {"PD %d,%d;", "DA %d,%d\n", "AD %d,%d\n"}};
        // The first index is 1 for a draw, the second picks the dialect. A draw to (10, 20)
        // becomes "PD 10,20;", "DA 10,20" or "AD 10,20".
        output_file_printf(text[op == OP_DRAW][hpgl ? 0 : dialect_ == MADACA ? 1 : 2], a, b);
        position_ = {a, b};
        position_known_ = true;
        pen_down_ = op == OP_DRAW;
        break;
    }
    case OP_LINE: {
        // A line of no length: the pen's width already covers its point from the shapes
        // around it, and plotters take a draw that does not move as an error.
        if (a == c && b == d) break;
        // AUAD goes by the stored position even when the flag is cleared. A circle clears the flag
        // but writes nothing in that dialect, so the pen has not moved; the impossible position
        // set at OP_BEGIN still forces a move for the first line.
        const bool there = position_ == POINT{a, b} && (position_known_ || dialect_ == AUAD);
        if (!there) plot(OP_MOVE, a, b);
        plot(OP_DRAW, c, d);
        break;
    }
    case OP_CIRCLE:
        if (hpgl)
            output_file_printf("PU %d,%d; CI %d;", a, b, c);
        else if (dialect_ == MADACA)
            output_file_printf("CA %d,%d,%d,0,3600\n", a, b, c);
        // The next line must begin with its own move, since the pen's place after a circle is not
        // tracked.
        position_known_ = false;
        pen_down_ = false;
        break;
    default:
        break;
    }
}

void PLOTDVC::select_pen(int32_t colour) {
    // A printer takes each drawing's colour; a plotter file is drawn with one pen.
    if (dialect_ == GDI) {
        plot(OP_PEN, colour);
    } else if (current_pen_ < 0) {
        // begin_page sets current_pen_ to -1, so the pen is selected once a page, at the first
        // drawing.
        plot(OP_PEN, 1);
        current_pen_ = 1;
    }
}

void PLOTDVC::stroke(POINT a, POINT b, int32_t colour) {
    select_pen(colour);
    plot(OP_LINE, a.x, a.y, b.x, b.y);
}

void PLOTDVC::line_cb(DVC& d, const SEGMENT& s, int32_t colour) {
    static_cast<PLOTDVC&>(d).stroke(s.a, s.b, colour);
}

// The width and the other number are ignored: a wide line from the base class becomes a single
// stroke of the pen.
void PLOTDVC::wide_line_cb(DVC& d, const SEGMENT& s, int32_t, int32_t, int32_t colour) {
    static_cast<PLOTDVC&>(d).stroke(s.a, s.b, colour);
}

// ---- Page ----

void PLOTDVC::begin_page(const BOX& world, int32_t, int32_t) {
    // The page is centred on the world box; the centre passed by the caller is not used.
    const POINT c = world.centre();
    DVC::begin_page(world, c.x, c.y);
    POINT a, b;
    map_point(a, world.x1, world.y1);
    map_point(b, world.x2, world.y2);
    const BOX page = BOX::from_corners(a, b);
    plot(OP_BEGIN, page.x1, page.y1, page.x2, page.y2);
    // A negative velocity writes no command and leaves the plotter's own setting. On a printer the
    // operation is ignored.
    if (velocity_ >= 0) plot(OP_VELOCITY, velocity_);
    current_pen_ = -1;
}

int PLOTDVC::next_pass() {
    return 1;
}

void PLOTDVC::end_page() {
    plot(OP_END);
}

int PLOTDVC::is_plotter() {
    return 1;
}

// ---- Curves ----

void PLOTDVC::circle_rule(POINT c, int32_t r) {
    r = std::abs(r);
    // Without segmentation the device draws the circle itself; otherwise it is built from chords
    // between points of the walk.
    if (segmentation_ == 0) {
        plot(OP_CIRCLE, c.x, c.y, r);
        return;
    }
    // Chords of a circle of no size have no length.
    if (r == 0) return;
    const std::vector<POINT> walk = circle_walk(r);
    // The number of points skipped grows with the radius, which keeps the number of chords about
    // the same: with a segmentation of 50, radius 100 uses every 10th point and radius 1000 every
    // 100th.
    const int64_t every = std::max<int64_t>(1, static_cast<int64_t>(r) * segmentation_ / 500);
    auto at = [&](size_t i) {
        return POINT{clamp32(static_cast<int64_t>(c.x) + walk[i].x),
                     clamp32(static_cast<int64_t>(c.y) + walk[i].y)};
    };
    POINT previous = at(0);
    for (size_t i = 1; i < walk.size(); ++i)
        if (static_cast<int64_t>(i) % every == 0) {
            const POINT p = at(i);
            plot(OP_LINE, previous.x, previous.y, p.x, p.y);
            previous = p;
        }
    // The stride rarely divides the walk evenly, so a last chord, often a shorter one, closes the
    // circle.
    const POINT start = at(0);
    plot(OP_LINE, previous.x, previous.y, start.x, start.y);
}

void PLOTDVC::ring(POINT c, int32_t rx, int32_t ry, int32_t colour) {
    select_pen(colour);
    // Equal radii take the circle path; a true ellipse goes to the base class, with a colour flag
    // that asks for no fill.
    if (rx == ry) {
        circle_rule(c, rx);
        return;
    }
    GSTYLE outline;
    outline.init_line(colour, 0);
    DVC::circle(c.x, c.y, rx, ry, outline, colour | DVC_COLOUR_NO_FILL);
}

void PLOTDVC::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) {
    select_pen(colour);
    if (rx != ry) {
        DVC::circle(cx, cy, rx, ry, style, colour);
        // The base class receives the style only for ellipses. A round circle is drawn as an
        // outline, whatever fill the style has.
        return;
    }
    circle_rule({cx, cy}, rx);
}

// ---- Pads ----

void PLOTDVC::pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                        int32_t colour) {
    // Rings from the outer edge inwards, a pen width apart, the last one clear of the hole.
    // A pad narrower than the pen is one ring of no radius.
    int32_t rx = std::max(0, (size_x - pen_) / 2), ry = std::max(0, (size_y - pen_) / 2);
    const int32_t lx = hole_x > 0 ? hole_x / 2 + pen_ : 0, ly = hole_y > 0 ? hole_y / 2 + pen_ : 0;
    // Each axis stops at its own limit, so the rings can turn from ellipses into circles or back.
    // Size 100 with pen 10 and hole 40 starts at 45 with limit 30 and draws radii 45, 35 and 30;
    // the last step is cut short to land on the limit.
    for (;;) {
        ring(p, rx, ry, colour);
        if (rx <= lx && ry <= ly) break;
        if (rx > lx) rx = std::max(lx, rx - pen_);
        if (ry > ly) ry = std::max(ly, ry - pen_);
    }
}

void PLOTDVC::pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y,
                       int32_t hole_x, int32_t hole_y, int32_t colour) {
    select_pen(colour);
    // Nested octagons a pen width apart, from the outline (inside by half the pen) to the
    // hole's edge; an inset octagon's cut is shorter by (2 - sqrt 2) of the step.
    int32_t a = std::max(0, (size_x - pen_) / 2), b = std::max(0, (size_y - pen_) / 2);
    int32_t kx = std::max(0, corner_x), ky = std::max(0, corner_y);
    const int32_t la = hole_x > 0 ? hole_x / 2 + pen_ : 0, lb = hole_y > 0 ? hole_y / 2 + pen_ : 0;
    // For a pen of 10 this is 5, so a cut of 20 goes 20, 15, 10, 5, 0, after which the corners are
    // square.
    const auto cut_step = static_cast<int32_t>(std::trunc(pen_ * (2 - std::sqrt(2.0))));
    for (bool outer = true;; outer = false) {
        const int64_t ax = a, by = b;
        const int64_t corners[8][2] = {{-ax, by - ky}, {-ax + kx, by}, {ax - kx, by},   {ax, by - ky},
                                       {ax, -by + ky}, {ax - kx, -by}, {-ax + kx, -by}, {-ax, -by + ky}};
        auto at = [&](int i) {
            return POINT{clamp32(p.x + corners[i % 8][0]), clamp32(p.y + corners[i % 8][1])};
        };
        // An outline shrunk to a point adds nothing to the ones around it; only a pad no
        // wider than the pen is that one point.
        if (outer || a > 0 || b > 0) {
            // Index 8 wraps to corner 0 and closes the outline. Corners without a cut coincide in
            // pairs and are drawn once, leaving four sides. For a pad that is a single point, the
            // first draw is kept even though it goes nowhere, because it is what lowers the pen.
            plot(OP_MOVE, at(0).x, at(0).y);
            for (int i = 1; i <= 8; ++i)
                if (!(at(i) == at(i - 1)) || (outer && a == 0 && b == 0 && i == 1))
                    plot(OP_DRAW, at(i).x, at(i).y);
        }
        if (a <= la && b <= lb) break;
        if (a > la) a = std::max(la, a - pen_);
        if (b > lb) b = std::max(lb, b - pen_);
        kx = std::max(0, kx - cut_step);
        ky = std::max(0, ky - cut_step);
    }
}

void PLOTDVC::pad_polygon(POINT p, const POLYGON& polygon, int32_t, int32_t, int32_t colour) {
    if (polygon.count() == 0) return;
    select_pen(colour);
    POLYGON inner(polygon);
    // The outline moves by half a pen so that the stroke's outer edge falls on the pad's edge. If
    // the moved outline is no longer simple, the original shape is used as it is.
    inner.offset(-(pen_ / 2));
    if (!inner.is_simple()) inner = polygon;
    inner.translate(p);
    const POINT* v = inner.points();
    plot(OP_MOVE, v[0].x, v[0].y);
    // The outline is drawn first and closed by hand; the base class then fills the same moved
    // polygon.
    for (int32_t i = 1; i < inner.count(); ++i)
        plot(OP_DRAW, v[i].x, v[i].y);
    plot(OP_DRAW, v[0].x, v[0].y);
    DVC::fill_polygon(inner, nullptr, colour);
}

// ---- Tracks ----

void PLOTDVC::track_quadrant(int32_t corner_x, int32_t corner_y, int32_t leg_x, int32_t leg_y,
                             int32_t width_x, int32_t width_y, int32_t colour) {
    // A leg of zero has no quarter arc to draw, and quadrant_of could not tell its direction.
    if (leg_x == 0 || leg_y == 0) return;
    select_pen(colour);
    const int q = quadrant_of(leg_x, leg_y);
    const int32_t ax = std::abs(leg_x), ay = std::abs(leg_y);
    // Quarter arcs half a pen apart across the width, the outer and inner ones half a pen
    // inside the track's edges.
    const int32_t inset_x = std::max(0, (width_x - pen_) / 2), inset_y = std::max(0, (width_y - pen_) / 2);
    const int32_t step = std::max(1, pen_ / 2);
    GSTYLE outline;
    outline.init_line(colour, 0);
    // With width 50 and pen 10, the offsets run from -20 to 20 in steps of 5, so legs of 100 get
    // nine arcs with radii 80 to 120. The offset is capped at inset_x, so the outer arc is drawn
    // even when the steps do not meet it exactly.
    for (int32_t k = -inset_x;; k += step) {
        const int32_t dx = std::min(k, inset_x);
        // The y offset is scaled so that both axes reach their own edge on the same arc when the
        // widths differ.
        const int32_t dy =
            inset_x > 0 ? static_cast<int32_t>(static_cast<int64_t>(dx) * inset_y / inset_x) : 0;
        const int32_t rx = std::max(0, ax + dx), ry = std::max(0, ay + dy);
        // On a tight bend the inner arcs shrink to nothing and are skipped, while the outer ones
        // are still drawn.
        if (rx > 0 && ry > 0) {
            const ARCDESC arc{corner_x, corner_y, 0, 0, 0, 0, rx, ry};
            elliptic_arc(arc, rx, 0, 0, ry, rx, ry, q, outline, colour);
        }
        if (dx >= inset_x) break;
    }
}

void PLOTDVC::track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) {
    // Narrow tracks get no separate end: with a pen of 10, only widths above 20 do. The size is
    // reduced by half a pen before pad_round takes off its own allowance.
    if (width_x > 2 * pen_) pad_round(p, width_x - pen_ / 2, width_y - pen_ / 2, 0, 0, colour);
}

// A straight track: one stroke along the centre when no wider than the pen; otherwise its
// long sides half a pen inside its edges and a zig-zag across between them.
void PLOTDVC::straight_fill(bool horizontal, int32_t colour) {
    const int32_t width = horizontal ? trk.width.y : trk.width.x;
    if (width <= pen_) {
        stroke(trk.start, trk.end, colour);
        return;
    }
    const int32_t inset = (width - pen_) / 2;
    const POINT s = trk.start, e = trk.end;
    // Turns a position along the track and an offset across it into a point, so that one body
    // serves both directions.
    auto at = [&](int64_t along, int32_t across) {
        return horizontal ? POINT{clamp32(along), clamp32(static_cast<int64_t>(s.y) + across)}
                          : POINT{clamp32(static_cast<int64_t>(s.x) + across), clamp32(along)};
    };
    const int64_t from = horizontal ? std::min(s.x, e.x) : std::min(s.y, e.y);
    const int64_t to = horizontal ? std::max(s.x, e.x) : std::max(s.y, e.y);
    stroke(at(from, -inset), at(to, -inset), colour);
    // The second side is drawn backwards, so the pen finishes where the zig-zag starts and no move
    // is needed between them.
    stroke(at(to, inset), at(from, inset), colour);
    const int64_t step = std::max(1, pen_ / 2);
    int32_t side = inset;
    // From 0 to 12 with step 5 and inset 20, the strokes join (0,20), (5,-20), (10,20) and
    // (12,-20). The last step is shortened so that the fill does not run past the end.
    for (int64_t x = from; x < to;) {
        const int64_t next = std::min(x + step, to);
        stroke(at(x, side), at(next, -side), colour);
        side = -side;
        x = next;
    }
}

void PLOTDVC::line_horizontal(int32_t colour) {
    straight_fill(true, colour);
}

void PLOTDVC::line_vertical(int32_t colour) {
    straight_fill(false, colour);
}

void PLOTDVC::line_sloped(int32_t colour) {
    const double dx = static_cast<double>(trk.end.x) - trk.start.x,
                 dy = static_cast<double>(trk.end.y) - trk.start.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const int32_t inset = (trk.width.x - pen_) / 2;
    // Equal sides, a track of no length, or one hardly wider than the pen gets one centre stroke.
    // The length test also prevents a division by zero below.
    if (trk.side_a == trk.side_b || len == 0 || inset <= 0) {
        stroke(trk.start, trk.end, colour);
        return;
    }
    // The unit vector across the track: for a run of (3, 4) the length is 5 and this is (-0.8,
    // 0.6), so an inset of 20 moves a point by (-16, 12).
    const double nx = -dy / len, ny = dx / len;
    const POINT a1 = offset_point(trk.start, nx * inset, ny * inset),
                a2 = offset_point(trk.end, nx * inset, ny * inset);
    const POINT b1 = offset_point(trk.start, -nx * inset, -ny * inset),
                b2 = offset_point(trk.end, -nx * inset, -ny * inset);
    stroke(a1, a2, colour);
    stroke(a2, b2, colour);
    stroke(b2, b1, colour);
    stroke(b1, a1, colour);
    const int32_t step = std::max(1, pen_ / 2);
    bool forward = true;
    // The outline already covers both edges, so the fill keeps between them: inset 20 and step 5
    // give seven strokes from -15 to 15. Alternating their direction lets each one start near the
    // end of the last.
    for (int32_t t = -inset + step; t < inset; t += step) {
        const POINT p1 = offset_point(trk.start, nx * t, ny * t), p2 = offset_point(trk.end, nx * t, ny * t);
        if (forward)
            stroke(p1, p2, colour);
        else
            stroke(p2, p1, colour);
        forward = !forward;
    }
}
