#pragma once
// Inside the graphics layer: raster operations, GDI's thin lines pixel by pixel, and a QPainter set
// up the way a device context draws.
#include <QPainter>

#include "platform/gdiobj.h"

namespace gdiimpl {

inline uint32_t pixel_of(COLORREF c) {
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
uint32_t apply_rop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t apply_rop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);
bool rop3_uses_source(DWORD rop);
bool rop3_uses_pattern(DWORD rop);
bool rop3_uses_dest(DWORD rop);
// The colour a monochrome bitmap takes for a drawing colour: the nearer of black and white.
COLORREF mono_colour(COLORREF c);

// Calls f with each image pixel (RGB32) of device pixel p of an image.
template <class F> void for_image_pixels(QImage& img, QPoint p, F f) {
    if (img.devicePixelRatio() == 1) {
        f(reinterpret_cast<uint32_t*>(img.scanLine(p.y()))[p.x()]);
        return;
    }
    const QRect r = image_rect(img, QRect(p, QSize(1, 1))) & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            f(row[x]);
    }
}
// The colour of device pixel p of an image (its first image pixel).
inline QRgb device_pixel(const QImage& img, QPoint p) {
    return img.pixel(image_coord(img, p.x()), image_coord(img, p.y()));
}

// Cosmetic pens: the on/off run lengths of the styles, in pixels.
struct LINESTYLE {
    UINT style = PS_SOLID;
    int position = 0; // carried from segment to segment of one figure
};

// A one-pixel line from a to b in image coordinates, without b unless lastPixel; pixels outside clip
// are left alone. Returns the rectangle it may have changed.
QRect thin_line(QImage& img, const QRegion& clip, QPoint a, QPoint b, bool lastPixel, uint32_t colour,
                int rop2, LINESTYLE& style, bool opaqueGaps, uint32_t gapColour);

QPainter::CompositionMode rop2_mode(int rop2);

// A painter on the surface in device coordinates, clipped, aliased, with the raster operation.
class GDIPAINTER {
public:
    GDIPAINTER(SURFACE& s, int rop2);
    QPainter& p() { return p_; }
    bool ok() const { return ok_; }

private:
    QPainter p_;
    bool ok_ = false;
};

} // namespace gdiimpl
