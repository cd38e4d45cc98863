// Regions and clipping. Regions are sets of pixels (QRegion); a DC's clip region is kept in device
// coordinates, regions given to FillRgn and its kind in logical ones.
#include <cmath>

#include "platform/emfwriter.h"
#include "platform/gdi_raster.h"

using namespace gdiimpl;

namespace gdiimpl {

// Returns the handle's region by reference, so callers can assign through it. A handle that is not
// a region yields a shared empty one, emptied again on such a call so that nothing written there
// earlier shows up. Callers that must tell a bad handle from an empty region ask is_region first.
QRegion& region_of(HRGN rgn) {
    static QRegion none;
    auto o = object_as<REGIONOBJ>(rgn, OBJ_REGION);
    if (!o) {
        none = QRegion();
        return none;
    }
    return o->rgn;
}

bool is_region(HRGN rgn) {
    return object_as<REGIONOBJ>(rgn, OBJ_REGION) != nullptr;
}

HRGN make_region(const QRegion& r) {
    auto o = std::make_shared<REGIONOBJ>();
    o->rgn = r;
    return static_cast<HRGN>(add_object(o));
}

int region_type(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A region in logical coordinates on the device.
QRegion map_region(const DCSTATE& s, const QRegion& r) {
    if (s.wExt == s.vExt && s.wExt == QSize(1, 1)) return r.translated(s.vOrg - s.wOrg);
    QRegion out;
    for (const QRect& rc : r) {
        // QRect's right and bottom are the last pixels inside, so the corner past them is mapped
        // and one is taken off again. At two device pixels per unit, columns 0 to 9 map through 0
        // and 20 to columns 0 to 19; mapping 9 itself would end at 18.
        QPoint a = lp_to_dp(s, rc.left(), rc.top()), b = lp_to_dp(s, rc.right() + 1, rc.bottom() + 1);
        out += QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    return out;
}

// The area a DC can draw on, in device coordinates, when no clip region limits it.
QRegion whole_area(DCOBJ& d) {
    SURFACE s;
    if (surface(d, s)) {
        QRegion r = s.clip.translated(-s.origin);
        if (d.s.clip) { // without the DC's own clip
            // The first answer already has the DC's clip worked in, so surface() is asked again
            // with it lifted. The saved state is put back afterwards, which leaves the DC as the
            // caller had it.
            DCSTATE keep = d.s;
            d.s.clip.reset();
            SURFACE t;
            surface(d, t);
            r = t.clip.translated(-t.origin);
            d.s = keep;
        }
        return r;
    }
    // Without a surface no edge is known, so a square reaching about 67 million pixels each way
    // stands for unlimited. It lies well inside int, which leaves room for shifting it.
    return QRegion(-0x3FFFFFF, -0x3FFFFFF, 0x7FFFFFE, 0x7FFFFFE);
}

void fill_region_device(HDC hdc, const QRegion& r, HBRUSH brush);

} // namespace gdiimpl

HRGN CreateRectRgn(int l, int t, int r, int b) {
    // Corners may come in any order, and the right and bottom edges lie outside: 0, 0, 10, 10
    // holds pixels 0 to 9 both ways. Equal edges give a QRect whose right is one less than its
    // left, which counts as empty.
    return make_region(QRegion(
        QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1))));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    QRect rc(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1));
    return make_region(QRegion(rc, QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
    if (!pts || count < 3) return make_region(QRegion());
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    return make_region(QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode) {
    if (!pts || !counts || polys < 1) return nullptr;
    QRegion r;
    const POINT* p = pts;
    for (int k = 0; k < polys; ++k) {
        if (counts[k] < 0) return nullptr;
        QPolygon poly;
        for (int i = 0; i < counts[k]; ++i)
            poly << QPoint(p[i].x, p[i].y);
        QRegion one(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        // Polygons are merged one at a time. For two nested squares, ALTERNATE flips the inner
        // pixels twice and leaves a ring, while WINDING unites both into a full square.
        r = mode == WINDING ? r.united(one) : r.xored(one);
        p += counts[k];
    }
    return make_region(r);
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    if (!is_region(dst) || !is_region(a) || (mode != RGN_COPY && !is_region(b))) return RGN_ERROR;
    // Working on copies lets dst be the same handle as a or b. RGN_COPY does not look at b, so it
    // may be null there.
    QRegion ra = region_of(a), rb = mode == RGN_COPY ? QRegion() : region_of(b), out;
    switch (mode) {
    case RGN_AND:
        out = ra.intersected(rb);
        break;
    case RGN_OR:
        out = ra.united(rb);
        break;
    case RGN_XOR:
        out = ra.xored(rb);
        break;
    case RGN_DIFF:
        out = ra.subtracted(rb);
        break;
    case RGN_COPY:
        out = ra;
        break;
    default:
        return RGN_ERROR;
    }
    region_of(dst) = out;
    return region_type(out);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    return is_region(a) && is_region(b) && region_of(a) == region_of(b);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    if (!is_region(rgn)) return RGN_ERROR;
    region_of(rgn).translate(dx, dy);
    return region_type(region_of(rgn));
}

int GetRgnBox(HRGN rgn, RECT* rc) {
    if (!is_region(rgn) || !rc) return RGN_ERROR;
    QRect b = region_of(rgn).boundingRect();
    *rc = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return region_type(region_of(rgn));
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    return is_region(rgn) && region_of(rgn).contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    if (!is_region(rgn) || !rc) return FALSE;
    return region_of(rgn).intersects(QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1)));
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    if (!is_region(rgn)) return FALSE;
    region_of(rgn) = QRegion(
        QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)));
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DCOBJ* d = dc(hdc);
    if (!d || !is_region(rgn)) return FALSE;
    // The painted region has to be in device coordinates, while the metafile is given the logical
    // region together with its device bounds.
    QRegion dev = map_region(d->s, region_of(rgn));
    if (d->emf) {
        auto b = object_as<BRUSHOBJ>(brush, OBJ_BRUSH);
        if (b) d->emf->fill_rgn(region_of(rgn), brush, *b, dev.boundingRect());
    }
    fill_region_device(hdc, dev, brush);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    return FillRgn(hdc, rgn, static_cast<HBRUSH>(d->s.brushHandle));
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    if (!is_region(rgn)) return FALSE;
    QRegion r = region_of(rgn);
    // A pixel stays in inner when the pixels w to its left and right and h above and below it are
    // in r too. Taking inner away leaves the border: a 10 by 10 square with w and h of 1 has an
    // inner part of 8 by 8 and a frame of 36 pixels.
    QRegion inner = r.intersected(r.translated(w, 0))
                        .intersected(r.translated(-w, 0))
                        .intersected(r.translated(0, h))
                        .intersected(r.translated(0, -h));
    HRGN frame = make_region(r.subtracted(inner));
    BOOL ok = FillRgn(hdc, frame, brush);
    DeleteObject(frame);
    return ok;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    if (!is_region(rgn)) return FALSE;
    // QRegion's rectangles do not overlap, which matters here: a pixel inverted twice would be
    // back at its old colour.
    for (const QRect& rc : region_of(rgn))
        PatBlt(hdc, rc.left(), rc.top(), rc.width(), rc.height(), DSTINVERT);
    return TRUE;
}

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DCOBJ* d = dc(hdc);
    if (!d) return RGN_ERROR;
    if (!rgn) {
        if (mode != RGN_COPY) return RGN_ERROR;
        d->s.clip.reset();
        if (d->emf) d->emf->select_clip(nullptr, RGN_COPY);
        return SIMPLEREGION;
    }
    if (!is_region(rgn)) return RGN_ERROR;
    QRegion r = region_of(rgn);
    // With no clip set, combining starts from the whole drawable area, so that RGN_DIFF has
    // something to cut from.
    QRegion cur = d->s.clip ? *d->s.clip : whole_area(*d);
    switch (mode) {
    case RGN_AND:
        cur = cur.intersected(r);
        break;
    case RGN_OR:
        cur = cur.united(r);
        break;
    case RGN_XOR:
        cur = cur.xored(r);
        break;
    case RGN_DIFF:
        cur = cur.subtracted(r);
        break;
    case RGN_COPY:
        cur = r;
        break;
    default:
        return RGN_ERROR;
    }
    d->s.clip = cur;
    if (d->emf) d->emf->select_clip(&r, mode);
    return region_type(cur);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

// Maps two logical corners to the device rectangle between them, right and bottom edges excluded.
// Sorting after the mapping covers both swapped corners and flipped axes.
static QRect device_box(DCOBJ& d, int l, int t, int r, int b) {
    QPoint a = lp_to_dp(d.s, l, t), z = lp_to_dp(d.s, r, b);
    return QRect(QPoint(std::min(a.x(), z.x()), std::min(a.y(), z.y())),
                 QPoint(std::max(a.x(), z.x()) - 1, std::max(a.y(), z.y()) - 1));
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DCOBJ* d = dc(hdc);
    if (!d) return RGN_ERROR;
    QRegion cur = d->s.clip ? *d->s.clip : whole_area(*d);
    d->s.clip = cur.intersected(device_box(*d, l, t, r, b));
    if (d->emf) d->emf->rect_record(EMR_INTERSECTCLIPRECT, RECT{l, t, r, b});
    return region_type(*d->s.clip);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DCOBJ* d = dc(hdc);
    if (!d) return RGN_ERROR;
    QRegion cur = d->s.clip ? *d->s.clip : whole_area(*d);
    d->s.clip = cur.subtracted(device_box(*d, l, t, r, b));
    if (d->emf) d->emf->rect_record(EMR_EXCLUDECLIPRECT, RECT{l, t, r, b});
    return region_type(*d->s.clip);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DCOBJ* d = dc(hdc);
    if (!d) return RGN_ERROR;
    if (!d->s.clip) return SIMPLEREGION;
    // The offset is a distance, not a position: subtracting the mapped zero point cancels the
    // origins and keeps the scaling. At two pixels per unit, a dx of 5 moves the clip by 10.
    QPoint o = lp_to_dp(d->s, dx, dy) - lp_to_dp(d->s, 0, 0);
    d->s.clip->translate(o);
    return region_type(*d->s.clip);
}

int GetClipBox(HDC hdc, RECT* rc) {
    DCOBJ* d = dc(hdc);
    if (!d || !rc) return RGN_ERROR;
    QRegion vis;
    SURFACE s;
    // The surface's clip has the DC's own clip worked in. Without a surface that clip serves
    // alone, or else the device's full size.
    if (surface(*d, s))
        vis = s.clip.translated(-s.origin);
    else
        vis =
            d->s.clip ? *d->s.clip : QRegion(0, 0, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES));
    QRect b = vis.boundingRect();
    if (vis.isEmpty()) {
        *rc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    POINT pts[2] = {{b.left(), b.top()}, {b.right() + 1, b.bottom() + 1}};
    DPtoLP(hdc, pts, 2);
    *rc = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
    return region_type(vis);
}

// Answers -1 on bad arguments, 0 when the DC has no clip, leaving rgn as it was, and 1 once the
// clip is copied in device coordinates. An empty clip also answers 1.
int GetClipRgn(HDC hdc, HRGN rgn) {
    DCOBJ* d = dc(hdc);
    if (!d || !is_region(rgn)) return -1;
    if (!d->s.clip) return 0;
    region_of(rgn) = *d->s.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    SURFACE s;
    QPoint p = lp_to_dp(d->s, x, y);
    // Without a surface only the DC's own clip can rule a point out. With one, the point is moved
    // by the origin, since s.clip is in surface coordinates.
    if (!surface(*d, s)) return !d->s.clip || d->s.clip->contains(p);
    return s.clip.contains(p + s.origin);
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
    DCOBJ* d = dc(hdc);
    if (!d || !rc) return FALSE;
    QRect r = device_box(*d, rc->left, rc->top, rc->right, rc->bottom);
    SURFACE s;
    if (!surface(*d, s)) return !d->s.clip || d->s.clip->intersects(r);
    return s.clip.intersects(r.translated(s.origin));
}
