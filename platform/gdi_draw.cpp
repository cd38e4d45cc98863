// Drawing with pens and brushes: lines, polygons, rectangles, ellipses, arcs, Béziers, pixels, rectangle
// fills and paths. Thin lines are set pixel by pixel as GDI sets them (the last pixel of a line left
// out, styles running on along a figure, raster operations per pixel); everything else is QPainter
// with the raster operation as its composition mode.
#include <cmath>

#include "platform/emfwriter.h"
#include "platform/gdi_raster.h"

using namespace gdiimpl;

namespace gdiimpl {

// Builds an 8 by 8 tile from one byte per row, where bit 7 is the leftmost pixel. Clear bits take
// bg when opaque; otherwise they become pixel value 0, fully transparent, so the destination shows
// through.
QImage hatch_image(int hatch, QRgb fg, QRgb bg, bool opaque) {
    static const BYTE rows[6][8] = {
        {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
    QImage img(8, 8, QImage::Format_ARGB32);
    // The clamp keeps an unknown hatch number inside the table's six rows.
    int h = std::clamp(hatch, 0, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, (rows[h][y] >> (7 - x)) & 1 ? fg : opaque ? bg : 0u);
    return img;
}

// ---- What a DC draws with ----
struct CTX {
    DCOBJ* d = nullptr;
    SURFACE s;
    bool ok = false;
};

CTX context(HDC hdc) {
    CTX c;
    c.d = dc(hdc);
    if (c.d) c.ok = surface(*c.d, c.s);
    return c;
}

// Drops the top byte of the COLORREF before use; a monochrome surface then gets the colour
// mono_colour picks for it.
COLORREF surface_colour(const SURFACE& s, COLORREF c) {
    return s.mono ? mono_colour(c & 0xFFFFFF) : (c & 0xFFFFFF);
}

// The stock DC_PEN has no colour of its own here, so the DC's dcPen is read at each use and a
// later change to it shows at once. No pen at all yields 0, black.
COLORREF pen_colour(const DCOBJ& d) {
    return d.s.pen && d.s.pen->stockIndex == DC_PEN ? d.s.dcPen : d.s.pen ? d.s.pen->color : 0;
}

bool pen_null(const DCOBJ& d) {
    return !d.s.pen || d.s.pen->kind() == PS_NULL;
}

// The pen's width in device pixels; 1 for cosmetic pens.
int pen_device_width(const DCOBJ& d) {
    // Widths 0 and 1 stay one pixel at any scale. Wider pens follow the horizontal scale only:
    // width 3 at scale 2 gives 6, and width 2 at scale 0.1 rounds to 0 and is raised to 1.
    if (!d.s.pen || d.s.pen->width <= 1) return 1;
    return std::max(1, int(std::lround(d.s.pen->width * std::fabs(scale_x(d.s)))));
}

bool pen_thin(const DCOBJ& d) {
    return pen_device_width(d) <= 1;
}

// Turns the GDI brush into a Qt one using the DC's present colours, so it is built afresh for each
// paint. A missing or null brush gives NoBrush. A pattern brush whose image is null falls through
// to the solid colour at the end.
QBrush qbrush(const DCOBJ& d, const SURFACE& s, const std::shared_ptr<BRUSHOBJ>& b) {
    if (!b || b->style == BS_NULL) return Qt::NoBrush;
    if (b->style == BS_HATCHED) {
        QRgb fg = pixel_of(surface_colour(s, b->color)), bg = pixel_of(surface_colour(s, d.s.bk));
        return QBrush(hatch_image(b->hatch, fg, bg, d.s.bkMode == OPAQUE));
    }
    if (b->style == BS_PATTERN && !b->pattern.isNull()) {
        // In a 32-bit format setPixel takes a colour; in an indexed one it would take a palette
        // index, and the recolouring below would go wrong.
        QImage pat = b->pattern.convertToFormat(QImage::Format_ARGB32);
        // A monochrome pattern has no colours of its own: black pixels take the DC's text colour
        // and all others its background colour.
        if (b->monoPattern) {
            QRgb fg = pixel_of(surface_colour(s, d.s.text)), bg = pixel_of(surface_colour(s, d.s.bk));
            for (int y = 0; y < pat.height(); ++y)
                for (int x = 0; x < pat.width(); ++x)
                    pat.setPixel(x, y, (pat.pixel(x, y) & 0xFFFFFF) ? bg : fg);
        } else if (s.mono) {
            for (int y = 0; y < pat.height(); ++y)
                for (int x = 0; x < pat.width(); ++x)
                    pat.setPixel(x, y, pixel_of(mono_colour(colorref(pat.pixel(x, y)))));
        }
        return QBrush(pat);
    }
    // As with DC_PEN, the stock DC_BRUSH takes its colour from the DC.
    COLORREF c = b->stockIndex == DC_BRUSH ? d.s.dcBrush : b->color;
    return QBrush(qcolor(surface_colour(s, c)));
}

// Builds the pen for strokes made by QPainter. Dash styles apply only at width 1; from width 2 up
// the line is solid and the pen's cap and join bits count instead.
QPen qpen(const DCOBJ& d, const SURFACE& s) {
    if (pen_null(d)) return Qt::NoPen;
    QColor c = qcolor(surface_colour(s, pen_colour(d)));
    int w = pen_device_width(d);
    if (w <= 1) {
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
        QPen p(c, 0);
        UINT k = d.s.pen->kind();
        QVector<qreal> dash;
        // Lengths alternate between drawn and skipped, so PS_DASH draws 18 units and leaves out 6.
        if (k == PS_DASH) dash = {18, 6};
        if (k == PS_DOT) dash = {3, 3};
        if (k == PS_DASHDOT) dash = {9, 6, 3, 6};
        if (k == PS_DASHDOTDOT) dash = {9, 3, 3, 3, 3, 3};
        if (!dash.isEmpty()) p.setDashPattern(dash);
        return p;
    }
    QPen p(c, w);
    UINT cap = d.s.pen->style & PS_ENDCAP_MASK, join = d.s.pen->style & PS_JOIN_MASK;
    p.setCapStyle(cap == PS_ENDCAP_FLAT     ? Qt::FlatCap
                  : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                            : Qt::RoundCap);
    p.setJoinStyle(join == PS_JOIN_MITER   ? Qt::MiterJoin
                   : join == PS_JOIN_BEVEL ? Qt::BevelJoin
                                           : Qt::RoundJoin);
    return p;
}

// In opaque mode QPainter fills the gaps of dashed lines with this background; in transparent mode
// it leaves them alone.
void setup_background(QPainter& p, const DCOBJ& d, const SURFACE& s) {
    p.setBackgroundMode(d.s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(QBrush(qcolor(surface_colour(s, d.s.bk))));
}

// Thin outline through device points.
void thin_polyline(CTX& c, const std::vector<QPoint>& pts, bool closed) {
    if (pts.size() < 2 || pen_null(*c.d) || !c.s.img) return;
    // One style state serves every segment, the closing one included. A new one for each segment
    // would restart the dashes at each corner.
    LINESTYLE st{c.d->s.pen->kind(), 0};
    uint32_t col = pixel_of(surface_colour(c.s, pen_colour(*c.d)));
    uint32_t gap = pixel_of(surface_colour(c.s, c.d->s.bk));
    bool opaque = c.d->s.bkMode == OPAQUE;
    QRect touchedRect;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        touchedRect |= thin_line(*c.s.img, c.s.clip, pts[i] + c.s.origin, pts[i + 1] + c.s.origin, false, col,
                                 c.d->s.rop2, st, opaque, gap);
    // If the caller's last point already repeats the first, the figure is closed and a further
    // segment would have no length.
    if (closed && pts.front() != pts.back())
        touchedRect |= thin_line(*c.s.img, c.s.clip, pts.back() + c.s.origin, pts.front() + c.s.origin, false,
                                 col, c.d->s.rop2, st, opaque, gap);
    touched(c.s, touchedRect.adjusted(-1, -1, 1, 1));
}

// Fills (and with a pen that is not thin, strokes) a device path; thin outlines are drawn by the caller.
void paint_path(CTX& c, const QPainterPath& path, bool fill, bool stroke) {
    // Safe to reach without a surface: nothing happens. The path must be in device coordinates
    // without the surface origin, which is added only for the touched area at the end.
    if (!c.ok) return;
    GDIPAINTER gp(c.s, c.d->s.rop2);
    if (!gp.ok()) return;
    QPainter& p = gp.p();
    setup_background(p, *c.d, c.s);
    p.setBrushOrigin(c.d->s.brushOrg);
    p.setPen(stroke ? qpen(*c.d, c.s) : QPen(Qt::NoPen));
    p.setBrush(fill ? qbrush(*c.d, c.s, c.d->s.brush) : QBrush(Qt::NoBrush));
    p.drawPath(path);
    // Painting is finished before the changed area is reported.
    p.end();
    // The area grows by the whole pen width on each side, though a straight stroke reaches only
    // half of it outwards. A path from x 10 to 20 with a pen of 4 reports pixels 6 to 23.
    QRect r = path.boundingRect().toAlignedRect().adjusted(-pen_device_width(*c.d), -pen_device_width(*c.d),
                                                           pen_device_width(*c.d), pen_device_width(*c.d));
    touched(c.s, r.translated(c.s.origin));
}

std::vector<QPoint> to_device_points(const DCSTATE& s, const POINT* pts, int n) {
    // A negative count gives an empty list, and the loop below then does not run.
    std::vector<QPoint> v(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = lp_to_dp(s, pts[i].x, pts[i].y);
    return v;
}

// Maps both corners and sorts them afterwards, so a mirrored axis or swapped arguments still give
// an upright rectangle. The right and bottom edges are exclusive: 10 to 20 unscaled covers pixels
// 10 to 19, width 10. Equal edges give an empty rectangle.
QRect device_rect(const DCSTATE& s, int l, int t, int r, int b) {
    QPoint a = lp_to_dp(s, l, t), z = lp_to_dp(s, r, b);
    return QRect(QPoint(std::min(a.x(), z.x()), std::min(a.y(), z.y())),
                 QPoint(std::max(a.x(), z.x()) - 1, std::max(a.y(), z.y()) - 1));
}

// Each point counts as a 1 by 1 rectangle, because uniting QRects ignores null ones and a bare
// point would be lost. No points give a null rectangle.
QRect bounds_of(const std::vector<QPoint>& pts) {
    QRect r;
    for (const QPoint& p : pts)
        r |= QRect(p, QSize(1, 1));
    return r;
}

// Widens the metafile's bounds; without a metafile it does nothing. Callers pass half the pen
// width as grow, in whole pixels: a pen of 5 adds 2, a thin one 0.
void emf_bounds(DCOBJ& d, const QRect& deviceRect, int grow = 0) {
    if (d.emf) d.emf->add_bounds(deviceRect.adjusted(-grow, -grow, grow, grow));
}

} // namespace gdiimpl

// ---- Lines ----
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    // The current position is kept in logical units, so it is returned unmapped, and a later
    // change of mapping moves the place on the device where the next line starts. It must be read
    // before the next statement overwrites it.
    if (old) *old = POINT{d->s.cur.x(), d->s.cur.y()};
    d->s.cur = QPoint(x, y);
    if (d->pathOpen) d->path.moveTo(lp_to_dp(d->s, x, y));
    if (d->emf) d->emf->set_point(EMR_MOVETOEX, x, y);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    CTX c = context(hdc);
    if (!c.d) return FALSE;
    // The start point is mapped from the old position, so this has to come before the position is
    // updated.
    QPoint a = lp_to_dp(c.d->s, c.d->s.cur.x(), c.d->s.cur.y()), b = lp_to_dp(c.d->s, x, y);
    c.d->s.cur = QPoint(x, y);
    if (c.d->pathOpen) {
        // A path that begins with LineTo has no start yet; without this move Qt would start the
        // line at (0, 0).
        if (c.d->path.elementCount() == 0) c.d->path.moveTo(a);
        c.d->path.lineTo(b);
        if (c.d->emf) c.d->emf->set_point(EMR_LINETO, x, y);
        return TRUE;
    }
    if (c.d->emf) {
        c.d->emf->set_point(EMR_LINETO, x, y);
        emf_bounds(*c.d, QRect(a, b).normalized(), pen_device_width(*c.d) / 2);
    }
    // A null pen or a missing surface is no failure: the position has moved and the line has been
    // recorded.
    if (!c.ok || pen_null(*c.d)) return TRUE;
    if (pen_thin(*c.d) && c.s.img) {
        thin_polyline(c, {a, b}, false);
    } else {
        QPainterPath p;
        p.moveTo(a);
        p.lineTo(b);
        paint_path(c, p, false, true);
    }
    return TRUE;
}

// Shared by Polyline and PolylineTo. dev holds the device points to draw; with fromCurrent its
// first entry is the current position, one point more than pts and n, which hold just the caller's
// points for the metafile. The current position itself is left to the caller.
static BOOL polyline_impl(HDC hdc, const std::vector<QPoint>& dev, const POINT* pts, int n,
                          bool fromCurrent) {
    CTX c = context(hdc);
    if (!c.d || dev.size() < 2) return FALSE;
    if (c.d->pathOpen) {
        // Continuing from the current position, an open path goes on from its own end; a move here
        // would split the figure in two.
        if (!fromCurrent || c.d->path.elementCount() == 0) c.d->path.moveTo(dev[0]);
        for (size_t i = 1; i < dev.size(); ++i)
            c.d->path.lineTo(dev[i]);
    } else if (c.ok && !pen_null(*c.d)) {
        if (pen_thin(*c.d) && c.s.img) {
            thin_polyline(c, dev, false);
        } else {
            QPainterPath p;
            p.moveTo(dev[0]);
            for (size_t i = 1; i < dev.size(); ++i)
                p.lineTo(dev[i]);
            paint_path(c, p, false, true);
        }
    }
    if (c.d->emf) {
        if (fromCurrent)
            c.d->emf->poly(EMR_POLYLINETO16, EMR_POLYLINETO, pts, n, bounds_of(dev));
        else
            c.d->emf->poly(EMR_POLYLINE16, EMR_POLYLINE, pts, n, bounds_of(dev));
        emf_bounds(*c.d, bounds_of(dev), pen_device_width(*c.d) / 2);
    }
    return TRUE;
}

// Neither reads nor changes the current position, unlike PolylineTo.
BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DCOBJ* d = dc(hdc);
    if (!d || !pts || count < 2) return FALSE;
    return polyline_impl(hdc, to_device_points(d->s, pts, count), pts, count, false);
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
    DCOBJ* d = dc(hdc);
    // One point is enough, since the current position supplies the start of the line.
    if (!d || !pts || count < 1) return FALSE;
    std::vector<QPoint> dev{lp_to_dp(d->s, d->s.cur.x(), d->s.cur.y())};
    for (DWORD i = 0; i < count; ++i)
        dev.push_back(lp_to_dp(d->s, pts[i].x, pts[i].y));
    BOOL r = polyline_impl(hdc, dev, pts, int(count), true);
    // Set only after drawing, to the last point in logical units.
    d->s.cur = QPoint(pts[count - 1].x, pts[count - 1].y);
    return r;
}

// Each run of points becomes a separate Polyline, recorded as such. A run with fewer than two
// points stops the call with FALSE, and the runs before it stay drawn. Zero runs succeed.
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys) {
    if (!pts || !counts) return FALSE;
    const POINT* p = pts;
    for (DWORD i = 0; i < polys; ++i) {
        if (!Polyline(hdc, p, int(counts[i]))) return FALSE;
        p += counts[i];
    }
    return TRUE;
}

// ---- Filled shapes ----
static BOOL polygons_impl(HDC hdc, const POINT* pts, const INT* counts, int polys) {
    CTX c = context(hdc);
    if (!c.d || !pts || !counts || polys < 1) return FALSE;
    QPainterPath path;
    path.setFillRule(c.d->s.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    std::vector<std::vector<QPoint>> rings;
    const POINT* p = pts;
    for (int k = 0; k < polys; ++k) {
        // This loop only collects, so a polygon that is too short makes the call fail before
        // anything is painted or recorded.
        if (counts[k] < 2) return FALSE;
        std::vector<QPoint> dev = to_device_points(c.d->s, p, counts[k]);
        QPolygonF poly;
        for (const QPoint& q : dev)
            poly << q;
        // addPolygon leaves the figure open; closing it gives the stroke its last side and a
        // proper join at the first point.
        path.addPolygon(poly);
        path.closeSubpath();
        rings.push_back(dev);
        p += counts[k];
    }
    if (c.d->pathOpen) {
        c.d->path.addPath(path);
        return TRUE;
    }
    if (c.d->emf) {
        if (polys == 1)
            c.d->emf->poly(EMR_POLYGON16, EMR_POLYGON, pts, counts[0], path.boundingRect().toAlignedRect());
        else
            c.d->emf->polypolygon(pts, counts, polys, path.boundingRect().toAlignedRect());
        emf_bounds(*c.d, path.boundingRect().toAlignedRect(), pen_device_width(*c.d) / 2);
    }
    if (!c.ok) return TRUE;
    bool thin = pen_thin(*c.d) && c.s.img;
    // The fill goes first so that the thin outline lies on top of it.
    paint_path(c, path, true, !thin);
    if (thin)
        for (auto& ring : rings)
            thin_polyline(c, ring, true);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    INT n = count;
    return polygons_impl(hdc, pts, &n, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
    return polygons_impl(hdc, pts, counts, polys);
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    CTX c = context(hdc);
    if (!c.d) return FALSE;
    QRect dr = device_rect(c.d->s, l, t, r, b); // pixels l .. r-1, t .. b-1
    if (c.d->pathOpen) {
        c.d->path.addRect(QRectF(dr.left(), dr.top(), dr.width(), dr.height()));
        return TRUE;
    }
    if (c.d->emf) {
        c.d->emf->rect_record(EMR_RECTANGLE, RECT{l, t, r, b});
        emf_bounds(*c.d, dr, pen_device_width(*c.d) / 2);
    }
    if (!c.ok || dr.isEmpty()) return TRUE;
    if (pen_null(*c.d)) { // without a pen GDI leaves out the last row and column
        QPainterPath p;
        // For l = 10 and r = 20 the rectangle holds pixels 10 to 19, and the fill then covers 10
        // to 18.
        p.addRect(QRectF(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1));
        paint_path(c, p, true, false);
        return TRUE;
    }
    if (pen_thin(*c.d) && c.s.img) {
        // The fill leaves out the one-pixel border: with pixels 10 to 19 it covers 11 to 18. Under
        // an exclusive-or mode a pixel both filled and outlined would be changed twice. At a width
        // or height of 2 or less there is no interior to fill.
        if (dr.width() > 2 && dr.height() > 2) {
            QPainterPath p;
            p.addRect(QRectF(dr.left() + 1, dr.top() + 1, dr.width() - 2, dr.height() - 2));
            paint_path(c, p, true, false);
        }
        thin_polyline(c, {dr.topLeft(), dr.topRight(), dr.bottomRight(), dr.bottomLeft()}, true);
        if (dr.width() == 1 || dr.height() == 1)
            thin_polyline(c, {dr.topLeft(), dr.bottomRight() + QPoint(1, 1)}, false);
        return TRUE;
    }
    int w = pen_device_width(*c.d);
    QRectF rf(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1);
    // Moves the outline in by half the pen so the stroke stays within the rectangle. With edges 10
    // to 19 and a pen of 4 the line runs along 12 and 17 and covers 10 to 19.
    if (c.d->s.pen->kind() == PS_INSIDEFRAME) rf.adjust(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    QPainterPath p;
    p.addRect(rf);
    paint_path(c, p, true, true);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    CTX c = context(hdc);
    if (!c.d) return FALSE;
    QRect dr = device_rect(c.d->s, l, t, r, b);
    // w and h are the full width and height of the corner ellipse, so half of each is the radius:
    // w = 10 at scale 2 gives rx = 10. The absolute value keeps radii positive under a mirrored
    // mapping.
    double rx = std::fabs(w * scale_x(c.d->s)) / 2, ry = std::fabs(h * scale_y(c.d->s)) / 2;
    QPainterPath p;
    p.addRoundedRect(QRectF(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1), rx, ry);
    if (c.d->pathOpen) {
        c.d->path.addPath(p);
        return TRUE;
    }
    if (c.d->emf) {
        c.d->emf->round_rect(RECT{l, t, r, b}, w, h);
        emf_bounds(*c.d, dr, pen_device_width(*c.d) / 2);
    }
    if (c.ok) paint_path(c, p, true, !pen_null(*c.d));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    CTX c = context(hdc);
    if (!c.d) return FALSE;
    QRect dr = device_rect(c.d->s, l, t, r, b);
    QRectF rf(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1);
    // For PS_INSIDEFRAME the ellipse shrinks by half the pen on each side, so the stroke does not
    // pass the bounding rectangle.
    if (!pen_null(*c.d) && c.d->s.pen->kind() == PS_INSIDEFRAME) {
        double w = pen_device_width(*c.d) / 2.0;
        rf.adjust(w, w, -w, -w);
    }
    QPainterPath p;
    p.addEllipse(rf);
    if (c.d->pathOpen) {
        c.d->path.addPath(p);
        return TRUE;
    }
    if (c.d->emf) {
        c.d->emf->rect_record(EMR_ELLIPSE, RECT{l, t, r, b});
        emf_bounds(*c.d, dr, pen_device_width(*c.d) / 2);
    }
    if (c.ok && !dr.isEmpty()) paint_path(c, p, true, !pen_null(*c.d));
    return TRUE;
}

namespace {

enum class ARCKIND { Arc, ArcTo, Chord, Pie };

// The arc between the radials through the start and end points, in the DC's arc direction (seen on
// the device: a mapping that mirrors one axis turns it round).
BOOL arc_impl(HDC hdc, ARCKIND kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    CTX c = context(hdc);
    if (!c.d) return FALSE;
    QRect dr = device_rect(c.d->s, l, t, r, b);
    QRectF rf(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1);
    QPointF ctr = rf.center();
    QPointF s = lp_to_dpf(c.d->s, xs, ys), e = lp_to_dpf(c.d->s, xe, ye);
    // Scaling each offset by the other side turns the ellipse into a circle, as Qt's arc angles
    // expect, and the minus sign is there because device y runs downwards. For a 200 by 100 box
    // centred at (100, 50), the point (200, 0) gives atan2(10000, 10000), that is 45 degrees.
    double a1 = std::atan2(-(s.y() - ctr.y()) * rf.width(), (s.x() - ctr.x()) * rf.height()) * 180.0 / M_PI;
    double a2 = std::atan2(-(e.y() - ctr.y()) * rf.width(), (e.x() - ctr.x()) * rf.height()) * 180.0 / M_PI;
    bool ccw = c.d->s.arcDir == AD_COUNTERCLOCKWISE;
    if (scale_x(c.d->s) * scale_y(c.d->s) < 0) ccw = !ccw;
    // The span is brought to the sign of the direction. From 0 to 90 degrees it is 90
    // counterclockwise and -270 clockwise. Equal angles give a full turn, not an empty arc.
    double span = a2 - a1;
    if (ccw) {
        while (span <= 0)
            span += 360;
    } else {
        while (span >= 0)
            span -= 360;
    }
    QPainterPath p;
    if (kind == ARCKIND::Pie) {
        p.moveTo(ctr);
        // arcTo first joins the current point to the start of the arc, which draws the first
        // radius from the centre; closing the figure draws the second.
        p.arcTo(rf, a1, span);
        p.closeSubpath();
    } else {
        p.arcMoveTo(rf, a1);
        if (kind == ARCKIND::ArcTo) {
            // arcMoveTo is used here only to find where the arc starts. The path is then begun
            // again at the current position with a line to that point.
            QPointF start = p.currentPosition();
            p = QPainterPath();
            p.moveTo(lp_to_dpf(c.d->s, c.d->s.cur.x(), c.d->s.cur.y()));
            p.lineTo(start);
        }
        p.arcTo(rf, a1, span);
        if (kind == ARCKIND::Chord) p.closeSubpath();
    }
    if (kind == ARCKIND::ArcTo) {
        QPointF end = p.currentPosition();
        // The end of the arc is known in device units while the position is kept in logical ones,
        // so it goes back through the inverse mapping and is rounded.
        QTransform inv = to_device(c.d->s).inverted();
        QPointF le = inv.map(end);
        c.d->s.cur = QPoint(int(std::lround(le.x())), int(std::lround(le.y())));
    }
    if (c.d->pathOpen) {
        c.d->path.addPath(p);
        return TRUE;
    }
    if (c.d->emf) {
        DWORD type = kind == ARCKIND::Arc     ? EMR_ARC
                     : kind == ARCKIND::ArcTo ? EMR_ARCTO
                     : kind == ARCKIND::Chord ? EMR_CHORD
                                              : EMR_PIE;
        c.d->emf->arc_record(type, RECT{l, t, r, b}, POINT{xs, ys}, POINT{xe, ye});
        emf_bounds(*c.d, p.boundingRect().toAlignedRect(), pen_device_width(*c.d) / 2);
    }
    if (!c.ok) return TRUE;
    // Arc and ArcTo are open lines and never use the brush.
    bool filled = kind == ARCKIND::Chord || kind == ARCKIND::Pie;
    paint_path(c, p, filled, !pen_null(*c.d));
    return TRUE;
}

} // namespace

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_impl(hdc, ARCKIND::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_impl(hdc, ARCKIND::ArcTo, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_impl(hdc, ARCKIND::Chord, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_impl(hdc, ARCKIND::Pie, l, t, r, b, xs, ys, xe, ye);
}

// Draws cubic curves of three points each: two controls and an end that starts the next curve.
// Unless fromCurrent is set, the first point is the start.
static BOOL bezier_impl(HDC hdc, const POINT* pts, DWORD count, bool fromCurrent) {
    CTX c = context(hdc);
    if (!c.d || !pts) return FALSE;
    // Continuing from the current position needs a multiple of three points; otherwise one more is
    // needed, so 4, 7 or 10.
    if (fromCurrent ? (count == 0 || count % 3 != 0) : (count < 4 || (count - 1) % 3 != 0)) return FALSE;
    QPainterPath own;
    // With a path open, p is the DC's own path and the curves go straight into it; otherwise they
    // collect in a local one that is painted below.
    QPainterPath& p = c.d->pathOpen ? c.d->path : own;
    DWORD i = 0;
    if (fromCurrent) {
        if (!c.d->pathOpen || p.elementCount() == 0)
            p.moveTo(lp_to_dpf(c.d->s, c.d->s.cur.x(), c.d->s.cur.y()));
    } else {
        p.moveTo(lp_to_dpf(c.d->s, pts[0].x, pts[0].y));
        i = 1;
    }
    for (; i + 2 < count; i += 3)
        p.cubicTo(lp_to_dpf(c.d->s, pts[i].x, pts[i].y), lp_to_dpf(c.d->s, pts[i + 1].x, pts[i + 1].y),
                  lp_to_dpf(c.d->s, pts[i + 2].x, pts[i + 2].y));
    // Must follow the moveTo above, which still needs the old position.
    if (fromCurrent) c.d->s.cur = QPoint(pts[count - 1].x, pts[count - 1].y);
    if (c.d->emf)
        c.d->emf->poly(fromCurrent ? EMR_POLYBEZIERTO16 : EMR_POLYBEZIER16,
                       fromCurrent ? EMR_POLYBEZIERTO : EMR_POLYBEZIER, pts, int(count),
                       p.boundingRect().toAlignedRect());
    if (c.d->pathOpen) return TRUE;
    emf_bounds(*c.d, p.boundingRect().toAlignedRect(), pen_device_width(*c.d) / 2);
    if (c.ok && !pen_null(*c.d)) paint_path(c, p, false, true);
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count) {
    return bezier_impl(hdc, pts, count, false);
}
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
    return bezier_impl(hdc, pts, count, true);
}

// ---- Pixels ----
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    CTX c = context(hdc);
    if (!c.d) return CLR_INVALID;
    COLORREF actual = c.ok ? surface_colour(c.s, colour) : colour & 0xFFFFFF;
    if (c.d->emf) {
        c.d->emf->set_pixel(x, y, colour);
        QPoint p = lp_to_dp(c.d->s, x, y);
        emf_bounds(*c.d, QRect(p, QSize(1, 1)));
    }
    // With no surface, having recorded the pixel counts as success; without a metafile either,
    // nothing was done.
    if (!c.ok) return c.d->emf ? actual : CLR_INVALID;
    QPoint p = lp_to_dp(c.d->s, x, y) + c.s.origin;
    if (!c.s.clip.contains(p)) return CLR_INVALID;
    if (c.s.img) {
        for_image_pixels(*c.s.img, p, [&](uint32_t& px) { px = pixel_of(actual); });
    } else {
        QPainter painter(c.s.dev);
        painter.fillRect(QRect(p, QSize(1, 1)), qcolor(actual));
    }
    touched(c.s, QRect(p, QSize(1, 1)));
    return actual;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour) {
    return SetPixel(hdc, x, y, colour) != CLR_INVALID;
}

// Reads only from an image in memory; a surface reached just through a painter gives CLR_INVALID,
// as does a point outside the clip.
COLORREF GetPixel(HDC hdc, int x, int y) {
    CTX c = context(hdc);
    if (!c.ok || !c.s.img) return CLR_INVALID;
    QPoint p = lp_to_dp(c.d->s, x, y) + c.s.origin;
    if (!c.s.clip.contains(p)) return CLR_INVALID;
    return colorref(device_pixel(*c.s.img, p));
}

// ---- Rectangles with a brush ----
namespace {

// Win32 lets callers pass a system colour index plus one in place of a brush handle. Values 1 to
// 31 are taken as such, so 6 becomes the brush of system colour 5; null and real handles pass
// unchanged.
HBRUSH real_brush(HBRUSH b) {
    auto v = reinterpret_cast<uintptr_t>(b);
    return v > 0 && v <= 31 ? GetSysColorBrush(int(v) - 1) : b;
}

// Fills device pixels with a brush, as a pattern copy (no raster operation of the pen applies).
void fill_device(CTX& c, const QRegion& r, const std::shared_ptr<BRUSHOBJ>& b) {
    if (!c.ok || r.isEmpty() || !b || b->style == BS_NULL) return;
    GDIPAINTER gp(c.s, R2_COPYPEN);
    if (!gp.ok()) return;
    gp.p().setBrushOrigin(c.d->s.brushOrg);
    // Intersecting keeps the clip already set on the painter; replacing it would let the fill
    // spill outside.
    gp.p().setClipRegion(r, Qt::IntersectClip);
    QBrush br = qbrush(*c.d, c.s, b);
    for (const QRect& rc : r)
        gp.p().fillRect(rc, br);
    gp.p().end();
    touched(c.s, r.boundingRect().translated(c.s.origin));
}

} // namespace

namespace gdiimpl {
// The region is already in device coordinates and is not mapped. Nothing goes to the metafile
// here, so a caller that needs a record must write it.
void fill_region_device(HDC hdc, const QRegion& r, HBRUSH brush) {
    CTX c = context(hdc);
    auto b = object_as<BRUSHOBJ>(real_brush(brush), OBJ_BRUSH);
    if (c.d && b) fill_device(c, r, b);
}
} // namespace gdiimpl

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    CTX c = context(hdc);
    auto b = object_as<BRUSHOBJ>(real_brush(brush), OBJ_BRUSH);
    if (!c.d || !rc || !b) return 0;
    QPoint a = lp_to_dp(c.d->s, rc->left, rc->top), z = lp_to_dp(c.d->s, rc->right, rc->bottom);
    QRect dr(QPoint(std::min(a.x(), z.x()), std::min(a.y(), z.y())),
             QPoint(std::max(a.x(), z.x()) - 1, std::max(a.y(), z.y()) - 1));
    if (c.d->emf) {
        // The record gets the resolved handle, since a colour index plus one is not a brush
        // object.
        c.d->emf->fill_rect(*rc, real_brush(brush), *b);
        emf_bounds(*c.d, dr);
    }
    fill_device(c, QRegion(dr), b);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    DCOBJ* d = dc(hdc);
    if (!d || !rc || rc->right <= rc->left || rc->bottom <= rc->top) return 0;
    // Four strips, each one logical unit thick, so a scale of 3 makes a frame three pixels wide.
    // The corners are filled twice, which changes nothing because FillRect copies and ignores the
    // raster operation.
    RECT parts[4] = {{rc->left, rc->top, rc->right, rc->top + 1},
                     {rc->left, rc->bottom - 1, rc->right, rc->bottom},
                     {rc->left, rc->top, rc->left + 1, rc->bottom},
                     {rc->right - 1, rc->top, rc->right, rc->bottom}};
    for (const RECT& p : parts)
        FillRect(hdc, &p, brush);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
    if (!rc) return FALSE;
    // DSTINVERT uses no brush, and a second call on the same rectangle restores the pixels.
    return PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
    CTX c = context(hdc);
    if (!c.d || !rc) return FALSE;
    if (!c.ok || !c.s.img) return TRUE;
    QRect dr = device_rect(c.d->s, rc->left, rc->top, rc->right, rc->bottom);
    if (dr.isEmpty()) return TRUE;
    // A dotted frame drawn in exclusive or, every other pixel.
    QImage& img = *c.s.img;
    // Inverts the three colour channels and forces alpha to full. Since inverting twice gives the
    // old colour back, a second DrawFocusRect with the same rectangle removes the frame.
    auto flip = [&](int x, int y) {
        QPoint p = QPoint(x, y) + c.s.origin;
        if (!c.s.clip.contains(p)) return;
        for_image_pixels(img, p, [](uint32_t& px) { px = (px ^ 0x00FFFFFFu) | 0xFF000000u; });
    };
    for (int x = dr.left(); x <= dr.right(); x += 2) {
        flip(x, dr.top());
        // In a rectangle one pixel high both rows are the same, and a second flip would undo the
        // first. The check on the columns below does the same for width 1.
        if (dr.bottom() != dr.top()) flip(x, dr.bottom());
    }
    // The sides start two pixels down and stop before the bottom row, as the corners belong to the
    // loop above. For pixels 10 to 14 both ways, the rows flip x = 10, 12 and 14 and the sides
    // only y = 12.
    for (int y = dr.top() + 2; y < dr.bottom(); y += 2) {
        flip(dr.left(), y);
        if (dr.right() != dr.left()) flip(dr.right(), y);
    }
    touched(c.s, dr.translated(c.s.origin));
    return TRUE;
}

// ---- Paths ----
BOOL BeginPath(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    // Starting again drops any path still open or finished but unused.
    d->pathOpen = true;
    d->pathDone = false;
    d->path = QPainterPath();
    if (d->emf) d->emf->simple(EMR_BEGINPATH);
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    DCOBJ* d = dc(hdc);
    // Fails unless BeginPath came first. The geometry stays in the DC until a consumer such as
    // FillPath or SelectClipPath takes it.
    if (!d || !d->pathOpen) return FALSE;
    d->pathOpen = false;
    d->pathDone = true;
    if (d->emf) d->emf->simple(EMR_ENDPATH);
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    d->pathOpen = d->pathDone = false;
    d->path = QPainterPath();
    if (d->emf) d->emf->simple(EMR_ABORTPATH);
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d || !d->pathOpen) return FALSE;
    d->path.closeSubpath();
    if (d->emf) d->emf->simple(EMR_CLOSEFIGURE);
    return TRUE;
}

// Common end of the three path-drawing calls. It takes the path out of the DC before painting, so
// each path can be drawn only once and a second call returns FALSE. The fill rule is the one in
// force now, not when the path was built.
static BOOL finish_path(HDC hdc, bool fill, bool stroke, DWORD emr) {
    CTX c = context(hdc);
    if (!c.d || !c.d->pathDone) return FALSE;
    QPainterPath p = c.d->path;
    p.setFillRule(c.d->s.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    c.d->pathDone = false;
    c.d->path = QPainterPath();
    if (c.d->emf) {
        c.d->emf->path_op(emr, p.boundingRect().toAlignedRect());
        emf_bounds(*c.d, p.boundingRect().toAlignedRect(), pen_device_width(*c.d) / 2);
    }
    // Even a thin pen is stroked by QPainter here, not by thin_polyline.
    if (c.ok) paint_path(c, p, fill, stroke && !pen_null(*c.d));
    return TRUE;
}

BOOL StrokePath(HDC hdc) {
    return finish_path(hdc, false, true, EMR_STROKEPATH);
}
BOOL FillPath(HDC hdc) {
    return finish_path(hdc, true, false, EMR_FILLPATH);
}
BOOL StrokeAndFillPath(HDC hdc) {
    return finish_path(hdc, true, true, EMR_STROKEANDFILLPATH);
}

namespace gdiimpl {
// Flattens curves into a polygon, rounds it to whole pixels and fills it by the DC's polygon mode.
// The DC's path is left as it is, so callers clear it afterwards.
QRegion path_region(DCOBJ& d) {
    QPainterPath p = d.path;
    p.setFillRule(d.s.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return QRegion(p.toFillPolygon().toPolygon(),
                   d.s.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}
} // namespace gdiimpl

HRGN PathToRegion(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d || !d->pathDone) return nullptr;
    // The region has to be built before the path is cleared. The new region handle then belongs to
    // the caller.
    QRegion r = path_region(*d);
    d->pathDone = false;
    d->path = QPainterPath();
    return make_region(r);
}

BOOL SelectClipPath(HDC hdc, int mode) {
    DCOBJ* d = dc(hdc);
    if (!d || !d->pathDone) return FALSE;
    HRGN r = make_region(path_region(*d));
    // The path is used up before the clip is changed, so it is gone even if ExtSelectClipRgn
    // reports an error.
    d->pathDone = false;
    d->path = QPainterPath();
    int res = ExtSelectClipRgn(hdc, r, mode);
    // The region was only a temporary operand for the clip and is released here whatever the
    // result.
    DeleteObject(r);
    return res != RGN_ERROR;
}
