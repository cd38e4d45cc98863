#pragma once
// Inside the graphics layer: the objects behind GDI handles and device contexts. Included only by
// platform/ sources.
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/wingdi.h"
#include "platform/winuser.h"

class EMFWRITER;
struct WINOBJ;
struct PRINTJOB;

struct GDIOBJECT {
    DWORD type;
    bool stock = false;
    int stockIndex = -1; // GetStockObject's index, for metafile records
    explicit GDIOBJECT(DWORD t) : type(t) {}
    virtual ~GDIOBJECT() = default;
};

struct PENOBJ : GDIOBJECT {
    UINT style = PS_SOLID; // with the end-cap, join and type bits of ExtCreatePen
    int width = 0;
    COLORREF color = 0;
    PENOBJ() : GDIOBJECT(OBJ_PEN) {}
    UINT kind() const { return style & PS_STYLE_MASK; }
};

struct BRUSHOBJ : GDIOBJECT {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;           // BS_PATTERN, as RGB32 (a monochrome pattern keeps black and white pixels)
    bool monoPattern = false; // its black pixels take the text colour, white the background colour
    BRUSHOBJ() : GDIOBJECT(OBJ_BRUSH) {}
};

struct FONTOBJ : GDIOBJECT {
    LOGFONT lf{};
    FONTOBJ() : GDIOBJECT(OBJ_FONT) {}
};

struct BITMAPOBJ : GDIOBJECT {
    QImage img;                   // RGB32; a monochrome bitmap holds only black and white
    int bpp = 32;                 // 1 for monochrome bitmaps
    void* selectedInto = nullptr; // the memory DC it is selected into
    BITMAPOBJ() : GDIOBJECT(OBJ_BITMAP) {}
};

struct REGIONOBJ : GDIOBJECT {
    QRegion rgn;
    REGIONOBJ() : GDIOBJECT(OBJ_REGION) {}
};

struct EMFOBJ : GDIOBJECT {
    std::vector<uint8_t> bytes;
    EMFOBJ() : GDIOBJECT(OBJ_ENHMETAFILE) {}
};

// The attributes SaveDC keeps.
struct DCSTATE {
    std::shared_ptr<PENOBJ> pen;
    std::shared_ptr<BRUSHOBJ> brush;
    std::shared_ptr<FONTOBJ> font;
    HGDIOBJ penHandle = nullptr, brushHandle = nullptr, fontHandle = nullptr;
    std::shared_ptr<BITMAPOBJ> bitmap; // memory DCs
    HGDIOBJ bitmapHandle = nullptr;
    COLORREF text = 0, bk = 0xFFFFFF, dcBrush = 0xFFFFFF, dcPen = 0;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFill = ALTERNATE;
    int stretch = BLACKONWHITE;
    UINT align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int arcDir = AD_COUNTERCLOCKWISE;
    QPoint brushOrg;
    int mapMode = MM_TEXT;
    QPoint wOrg, vOrg;
    QSize wExt{1, 1}, vExt{1, 1};
    QPoint cur;
    std::optional<QRegion> clip; // device coordinates
};

// Where a device context draws: the backing image of a window, a memory bitmap, a paint device a
// printer supplies (second platform issue), or nothing (information contexts, metafiles).
struct DCOBJ {
    enum Kind { Window, Memory, Display, Info, Metafile, Device } kind = Info;
    HWND hwnd = nullptr;
    bool wholeWindow = false; // GetWindowDC
    bool ownDC = false;       // CS_OWNDC: kept by the window, ReleaseDC does nothing
    DCSTATE s;
    std::vector<DCSTATE> saved;
    std::optional<QRegion> sysClip; // device coordinates: the update region during painting
    bool pathOpen = false, pathDone = false;
    QPainterPath path; // device coordinates
    std::unique_ptr<EMFWRITER> emf;
    QImage* external = nullptr; // a memory DC drawing into an image of the layer's own
    // Printers: the device to paint on and its capabilities.
    std::function<QPaintDevice*()> device;
    std::function<int(int)> caps;
    std::function<void()> flush;
    std::shared_ptr<PRINTJOB> job; // printer DCs: the printer and the document
    ~DCOBJ();
};

namespace gdiimpl {

std::shared_ptr<GDIOBJECT> object(HGDIOBJ h);
template <class T> std::shared_ptr<T> object_as(HGDIOBJ h, DWORD type) {
    auto o = object(h);
    return o && o->type == type ? std::static_pointer_cast<T>(o) : nullptr;
}
HGDIOBJ add_object(std::shared_ptr<GDIOBJECT> o);
DCOBJ* dc(HDC hdc);
HDC add_dc(std::unique_ptr<DCOBJ> d);

HDC create_window_dc(HWND hwnd, bool wholeWindow);
void reset_state(DCOBJ& d);

// Device pixels and image pixels. A window's backing image follows the device pixel ratio k of its
// screen: device pixel x (what GDI's device coordinates count) is shown by image pixels floor(x k) up
// to floor((x + 1) k), so at k = 2 every device pixel is two image pixels a side, and QPainter (which
// knows the ratio) draws text and shapes at the screen's resolution. Memory bitmaps and printers have
// k = 1: device and image pixels are the same.
inline int image_coord(const QImage& img, int v) {
    const qreal k = img.devicePixelRatio();
    return k == 1 ? v : int(std::floor(v * k));
}
inline QRect image_rect(const QImage& img, const QRect& r) {
    if (img.devicePixelRatio() == 1 || r.isEmpty()) return r;
    return QRect(QPoint(image_coord(img, r.left()), image_coord(img, r.top())),
                 QPoint(image_coord(img, r.right() + 1) - 1, image_coord(img, r.bottom() + 1) - 1));
}
// The device pixel an image pixel belongs to.
inline int device_coord(const QImage& img, int v) {
    const qreal k = img.devicePixelRatio();
    return k == 1 ? v : int(std::floor((v + 0.5) / k));
}
// The image's extent in device pixels.
inline QRect device_extent(const QImage& img) {
    const qreal k = img.devicePixelRatio();
    return k == 1 ? img.rect() : QRect(0, 0, int(img.width() / k), int(img.height() / k));
}

// The pixels a raster DC draws on, with the device-to-image offset and the drawable area (device
// pixels from the image's top left, clip included).
struct SURFACE {
    QImage* img = nullptr;
    QPaintDevice* dev = nullptr;
    QPoint origin; // device (0,0) in the image
    QRegion clip;  // image coordinates
    WINOBJ* win = nullptr;
    bool mono = false;
};
bool surface(DCOBJ& d, SURFACE& s);
void touched(SURFACE& s, const QRect& imageRect);

// Mapping from logical to device coordinates.
QTransform to_device(const DCSTATE& s);
QPoint lp_to_dp(const DCSTATE& s, int x, int y);
QPointF lp_to_dpf(const DCSTATE& s, double x, double y);
double scale_x(const DCSTATE& s);
double scale_y(const DCSTATE& s);

QRegion& region_of(HRGN rgn);
bool is_region(HRGN rgn);
HRGN make_region(const QRegion& r);

QColor qcolor(COLORREF c);
COLORREF colorref(QRgb c);
QFont qfont_for(const LOGFONT& lf, double pixelScale, bool mono);
QString decode(const LOGFONT& lf, const char* text, int len);

std::shared_ptr<PENOBJ> stock_pen(int index);
std::shared_ptr<BRUSHOBJ> stock_brush(int index);
std::shared_ptr<FONTOBJ> stock_font(int index);
QImage hatch_image(int hatch, QRgb fg, QRgb bg, bool opaque);

// A memory DC drawing straight into an image the caller keeps alive until DeleteDC.
HDC create_image_dc(QImage* img);

// An image as a packed 24-bit bottom-up DIB (header and rows), for metafile records.
std::vector<BYTE> dib24_of(const QImage& img);

// Draws an image (ARGB32, alpha honoured) stretched to a logical rectangle.
bool draw_qimage(HDC hdc, int x, int y, int w, int h, const QImage& img);

// A printer's device (or information) context by driver, device and port names and a mode record;
// null with the last error set when there is no such printer.
std::unique_ptr<DCOBJ> make_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR port, const void* mode, bool ic);

// Display capabilities (HORZRES, LOGPIXELSX ...).
int display_caps(int index);

} // namespace gdiimpl
