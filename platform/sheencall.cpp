/*
 * Transformed text and bitmaps are turned into device-pixel geometry and then sent to up to two
 * places. If the DC is recording a metafile, the shape or image goes there first, in logical
 * units; if the DC also has a surface, it is painted there and the changed area is reported
 * through touched(). A DC with a metafile but no surface therefore still succeeds, while one with
 * neither yields 0. The drawing calls keep no state between them and do not consult the startup
 * count.
 */
#include "platform/sheencall.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/emfwriter.h"
#include "platform/gdi_raster.h"

using namespace gdiimpl;

namespace gdiimpl {
QImage dib_image(const BITMAPINFO* info, const void* bits);
}

namespace {

// Startups not yet matched by a shutdown. It stops at zero, so a surplus shutdown cannot cancel a
// later startup.
int started = 0;

QTransform qmatrix(const float m[6]) {
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

QFont em_font(const LOGFONT& rec, bool mono) {
    LOGFONT lf = rec;
    // A negative height asks for the em rather than the cell height. The record's own size is
    // dropped, so the caller's matrix has to carry the real size: a scale of 0.2 gives a 20 pixel
    // em.
    lf.lfHeight = -100; // the record's height is the em
    lf.lfWidth = 0;
    // Rotation comes from the matrix alone; leaving the record's angles in would turn the text
    // twice.
    lf.lfEscapement = lf.lfOrientation = 0;
    if (lf.lfQuality == DEFAULT_QUALITY) lf.lfQuality = ANTIALIASED_QUALITY;
    return qfont_for(lf, 1.0, mono);
}

// The glyph outlines of the text placed by the justification, in text units.
QPainterPath text_path(const QFont& f, const QString& s, int just, std::vector<QRectF>* cells) {
    QFontMetricsF fm(f);
    double w = fm.horizontalAdvance(s), asc = fm.ascent(), desc = fm.descent(), h = asc + desc;
    double x0 = (just & 3) == 1 ? -w : (just & 3) == 2 ? -w / 2 : 0;
    // The box's top relative to the origin; the baseline then lies one ascent below it. With
    // ascent 90 and descent 20, middle gives top -55 and baseline 35, while bottom gives top -110
    // and baseline -20.
    double top = (just & 12) == 4 ? 0 : (just & 12) == 8 ? -h / 2 : -h;
    QPainterPath p;
    // With winding fill, glyph outlines that overlap stay solid; the odd-even rule would punch
    // holes where they cross.
    p.setFillRule(Qt::WindingFill);
    p.addText(QPointF(x0, top + asc), f, s);
    if (cells) {
        double x = x0;
        for (QChar c : s) {
            double a = fm.horizontalAdvance(c);
            // One cell is stored per QChar, so cells[i] belongs to s[i], which the overline loop
            // relies on.
            cells->push_back(QRectF(x, top, a, h));
            x += a;
        }
    }
    return p;
}

} // namespace

int _gdiplus_startup() {
    ++started;
    return 1;
}

void _gdiplus_shutdown() {
    if (started > 0) --started;
}

void _gdiplus_combinetransform(float out[6], const float a[6], const float b[6]) {
    // Qt applies the left operand first. Doubling and then moving by 10 takes x = 3 to 16; the
    // reverse order would give 26. Both inputs are read before out is written, so out may be the
    // same array as a or b.
    QTransform t = qmatrix(a) * qmatrix(b);
    float r[6] = {float(t.m11()), float(t.m12()), float(t.m21()),
                  float(t.m22()), float(t.dx()),  float(t.dy())};
    for (int i = 0; i < 6; ++i)
        out[i] = r[i];
}

int _gdiplus_textsize(const LOGFONT* font, const char* text, float* width, float* height) {
    if (!font || !text) return 0;
    QFont f = em_font(*font, false);
    QFontMetricsF fm(f);
    QString s = decode(*font, text, -1);
    if (width) *width = float(fm.horizontalAdvance(s));
    if (height) *height = float(fm.ascent() + fm.descent());
    return 1;
}

int _gdiplus_drawtext(HDC hdc, const float m[6], const LOGFONT* font, int just, const char* text,
                      const char* attrs, COLORREF colour) {
    DCOBJ* d = dc(hdc);
    if (!d || !m || !font || !text) return 0;
    QString s = decode(*font, text, -1);
    SURFACE sf;
    // A missing surface is not yet a failure, because the metafile may still take the text.
    bool have = surface(*d, sf);
    QFont f = em_font(*font, have && sf.mono);
    std::vector<QRectF> cells;
    QPainterPath path = text_path(f, s, just, &cells);
    // Overlined characters: a bar along the top of their cells.
    QPainterPath bars;
    // In text units, so the matrix scales the bar with the glyphs: a pixel size of 100 gives about
    // 6.7.
    double t = std::max(1.0, f.pixelSize() / 15.0);
    // A zero byte ends attrs, so it may be shorter than the text; the characters after it get no
    // bar.
    for (int i = 0; attrs && i < s.size() && attrs[i]; ++i)
        if (static_cast<unsigned char>(attrs[i]) & 0x80)
            bars.addRect(
                QRectF(cells[size_t(i)].left(), cells[size_t(i)].top(), cells[size_t(i)].width(), t));
    QTransform tm = qmatrix(m);
    // Adding paths in Qt forms their union, so a bar crossing a glyph merges with it.
    QPainterPath device = tm.map(path) + tm.map(bars);
    if (d->emf) {
        // Outlines in the metafile, in logical units of its DC.
        QTransform inv = to_device(d->s).inverted();
        std::vector<std::vector<POINT>> rings;
        // Subpaths with overlapping bounds come back as one polygon, which keeps the hole of an
        // "o" together with its outline.
        for (const QPolygonF& poly : device.toFillPolygons()) {
            std::vector<POINT> r;
            for (const QPointF& p : poly) {
                QPointF l = inv.map(p);
                r.push_back(POINT{int(std::lround(l.x())), int(std::lround(l.y()))});
            }
            rings.push_back(r);
        }
        d->emf->fill_polygons(rings, colour, device.boundingRect().toAlignedRect());
    }
    if (!have) return d->emf ? 1 : 0;
    GDIPAINTER gp(sf, R2_COPYPEN);
    if (!gp.ok()) return 0;
    QPainter& p = gp.p();
    bool smooth = !sf.mono && font->lfQuality != NONANTIALIASED_QUALITY;
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    p.setPen(Qt::NoPen);
    // The top byte of a COLORREF is not part of its RGB value, so it is masked off before
    // conversion.
    COLORREF c = sf.mono ? mono_colour(colour & 0xFFFFFF) : colour & 0xFFFFFF;
    p.setBrush(qcolor(c));
    p.drawPath(device);
    p.end();
    // The margin of 2 takes in pixels that smoothing tints just outside the outline.
    touched(sf, device.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2).translated(sf.origin));
    return 1;
}

int _gdiplus_drawbitmap(HDC hdc, const POINT corners[4], const void* bits, const BITMAPINFO* info,
                        COLORREF colour) {
    DCOBJ* d = dc(hdc);
    if (!d || !corners || !bits || !info) return 0;
    QImage img = dib_image(info, bits);
    // This also keeps the divisions by w and h below from dividing by zero.
    if (img.isNull()) return 0;
    int w = img.width(), h = img.height();
    // Maps image pixels to device pixels: (0, 0) to corner 0, (w, 0) to corner 1 and (0, h) to
    // corner 3. With w = 32 and a top edge from x = 100 to 164, m11 is 2 and column 16 lands at
    // 132.
    QTransform t(double(corners[1].x - corners[0].x) / w, double(corners[1].y - corners[0].y) / w,
                 double(corners[3].x - corners[0].x) / h, double(corners[3].y - corners[0].y) / h,
                 corners[0].x, corners[0].y);
    bool mono = info->bmiHeader.biBitCount == 1 && colour != CLR_INVALID;
    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    if (mono)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(argb.scanLine(y));
            for (int x = 0; x < w; ++x) {
                QRgb v = row[x];
                // Judged on the converted colour, not the raw bit, so either bit value can be the
                // dark one.
                bool dark = qGray(v) < 128;
                // COLORREF keeps red in its low byte and QRgb in bits 16 to 23, hence the
                // reordering: 0x0000FF becomes 0xFFFF0000. Light pixels get alpha 0, which both
                // the run search and drawImage skip.
                row[x] = dark ? (0xFF000000u | (uint32_t(GetRValue(colour)) << 16) |
                                 (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour))
                              : 0;
            }
        }
    QRect devBounds = t.mapRect(QRectF(0, 0, w, h)).toAlignedRect();
    if (d->emf) {
        QTransform inv = to_device(d->s).inverted();
        if (mono) { // the set pixels as outlines, row by row
            std::vector<std::vector<POINT>> rings;
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
                for (int x = 0; x < w;) {
                    if (!(row[x] >> 24)) {
                        ++x;
                        continue;
                    }
                    // A run of neighbouring opaque pixels becomes one rectangle: opaque columns 1
                    // to 3 give x1 = 1, x = 4 and a width of 3.
                    int x1 = x;
                    while (x < w && (row[x] >> 24))
                        ++x;
                    QPolygonF q = (inv.isIdentity() ? t : t * inv).map(QPolygonF(QRectF(x1, y, x - x1, 1)));
                    std::vector<POINT> r;
                    for (const QPointF& p : q)
                        r.push_back(POINT{int(std::lround(p.x())), int(std::lround(p.y()))});
                    rings.push_back(r);
                }
            }
            d->emf->fill_polygons(rings, colour, devBounds);
        } else {
            QRectF lr = inv.mapRect(QRectF(devBounds));
            // The record takes an upright rectangle, so rotation and shear are worked into the
            // image itself. The offset is left out because dest carries the position.
            QImage flat = argb.transformed(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0))
                              .convertToFormat(QImage::Format_RGB32);
            std::vector<BYTE> dib = dib24_of(flat);
            RECT dest{int(std::lround(lr.left())), int(std::lround(lr.top())), int(std::lround(lr.right())),
                      int(std::lround(lr.bottom()))};
            d->emf->stretch_dibits(dest, dib, SRCCOPY, devBounds);
        }
    }
    SURFACE sf;
    if (!surface(*d, sf)) return d->emf ? 1 : 0;
    GDIPAINTER gp(sf, R2_COPYPEN);
    if (!gp.ok()) return 0;
    // setTransform replaces the painter's transform, so the existing one is multiplied in, to be
    // applied after t.
    gp.p().setTransform(t * gp.p().transform());
    gp.p().drawImage(0, 0, argb);
    gp.p().end();
    touched(sf, devBounds.adjusted(-1, -1, 1, 1).translated(sf.origin));
    return 1;
}

int _gdiplus_drawhbitmap(HDC hdc, HBITMAP bmp, int x, int y, int width, int height) {
    DCOBJ* d = dc(hdc);
    auto b = object_as<BITMAPOBJ>(bmp, OBJ_BITMAP);
    // Negative extents are accepted and mirror the picture; zero ones have no area to draw.
    if (!d || !b || b->img.isNull() || width == 0 || height == 0) return 0;
    QPoint a = lp_to_dp(d->s, x, y), z = lp_to_dp(d->s, x + width, y + height);
    // z is exclusive, but QRect's two-point form includes its second point: 10 to 30 must become
    // 10 to 29 to be 20 wide.
    QRect dr = QRect(a, z - QPoint(1, 1)).normalized();
    if (d->emf) {
        std::vector<BYTE> dib = dib24_of(b->img);
        d->emf->stretch_dibits(RECT{x, y, x + width, y + height}, dib, SRCCOPY, dr);
    }
    SURFACE sf;
    if (!surface(*d, sf)) return d->emf ? 1 : 0;
    GDIPAINTER gp(sf, R2_COPYPEN);
    if (!gp.ok()) return 0;
    gp.p().setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The target gets positive sides and the image is flipped instead. If a.x is 30 and z.x is 10,
    // it starts at 10, is 20 wide and is mirrored horizontally.
    gp.p().drawImage(QRectF(std::min(a.x(), z.x()), std::min(a.y(), z.y()), std::abs(z.x() - a.x()),
                            std::abs(z.y() - a.y())),
                     b->img.mirrored(z.x() < a.x(), z.y() < a.y()));
    gp.p().end();
    touched(sf, dr.translated(sf.origin));
    return 1;
}
