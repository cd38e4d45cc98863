// Device contexts: creation for windows, memory bitmaps, the display and information contexts; the
// attributes, SaveDC and RestoreDC, mapping modes and device capabilities.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/emfwriter.h"
#include "platform/gdiobj.h"
#include "platform/winobj.h"

using namespace gdiimpl;

namespace gdiimpl {
bool remove_dc(HDC hdc);
HGDIOBJ stock_handle(int i);

namespace {
std::shared_ptr<BITMAPOBJ> default_bitmap() {
    // A new memory DC holds a one-pixel monochrome bitmap, as in Win32.
    auto b = std::make_shared<BITMAPOBJ>();
    b->img = QImage(1, 1, QImage::Format_RGB32);
    b->img.fill(0xFFFFFFFF);
    b->bpp = 1;
    return b;
}
} // namespace

HDC create_window_dc(HWND hwnd, bool wholeWindow) {
    auto d = std::make_unique<DCOBJ>();
    d->kind = DCOBJ::Window;
    d->hwnd = hwnd;
    d->wholeWindow = wholeWindow;
    reset_state(*d);
    return add_dc(std::move(d));
}

HDC create_image_dc(QImage* img) {
    auto d = std::make_unique<DCOBJ>();
    d->kind = DCOBJ::Memory;
    reset_state(*d);
    d->external = img;
    return add_dc(std::move(d));
}

bool surface(DCOBJ& d, SURFACE& s) {
    s = SURFACE{};
    switch (d.kind) {
    case DCOBJ::Window: {
        WINOBJ* w = winimpl::window_raw(d.hwnd);
        if (!w) return false;
        winimpl::ensure_backing(*w);
        s.img = &w->backing;
        s.dev = s.img;
        s.win = w;
        QRect area;
        if (d.wholeWindow) {
            s.origin = QPoint(0, 0);
            area = device_extent(*s.img);
        } else {
            s.origin = QPoint(w->nc.left, w->nc.top);
            area = QRect(s.origin, QSize(w->clientWidth(), w->clientHeight()));
        }
        s.clip = QRegion(area);
        break;
    }
    case DCOBJ::Memory: {
        QImage* img = d.external ? d.external : d.s.bitmap ? &d.s.bitmap->img : nullptr;
        if (!img || img->isNull()) return false;
        s.img = img;
        s.dev = img;
        s.mono = !d.external && d.s.bitmap && d.s.bitmap->bpp == 1;
        s.clip = QRegion(device_extent(*img));
        break;
    }
    case DCOBJ::Device: {
        if (!d.device) return false;
        s.dev = d.device();
        if (!s.dev) return false;
        s.img = dynamic_cast<QImage*>(s.dev);
        s.clip = QRegion(0, 0, s.dev->width(), s.dev->height());
        break;
    }
    default:
        return false;
    }
    if (d.sysClip) s.clip &= d.sysClip->translated(s.origin);
    if (d.s.clip) s.clip &= d.s.clip->translated(s.origin);
    return true;
}

void touched(SURFACE& s, const QRect& r) {
    if (s.win) winimpl::widget_changed(*s.win, r.isNull() ? device_extent(*s.img) : r);
}

int display_dpi() {
    if (winimpl::have_gui() && QGuiApplication::primaryScreen())
        return std::max(1, int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchX())));
    return 96;
}

int display_caps(int index) {
    int dpi = display_dpi();
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return int(std::lround(w * 25.4 / dpi));
    case VERTSIZE:
        return int(std::lround(h * 25.4 / dpi));
    case HORZRES:
    case DESKTOPHORZRES:
        return w;
    case VERTRES:
    case DESKTOPVERTRES:
        return h;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMMARKERS:
    case NUMFONTS:
    case PDEVICESIZE:
    case SIZEPALETTE:
    case BLTALIGNMENT:
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    case CURVECAPS:
        return CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED | CC_WIDESTYLED |
               CC_INTERIORS | CC_ROUNDRECT;
    case LINECAPS:
        return LC_POLYLINE | LC_MARKER | LC_POLYMARKER | LC_WIDE | LC_STYLED | LC_WIDESTYLED | LC_INTERIORS;
    case POLYGONALCAPS:
        return PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED |
               PC_WIDESTYLED | PC_INTERIORS;
    case TEXTCAPS:
        return TC_OP_CHARACTER | TC_CR_ANY | TC_SA_CONTIN | TC_IA_ABLE | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
    case CLIPCAPS:
        return CP_RECTANGLE;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
               RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case VREFRESH:
        return 60;
    default:
        return 0;
    }
}

QTransform to_device(const DCSTATE& s) {
    double sx = s.wExt.width() ? double(s.vExt.width()) / s.wExt.width() : 1.0;
    double sy = s.wExt.height() ? double(s.vExt.height()) / s.wExt.height() : 1.0;
    return QTransform(sx, 0, 0, sy, s.vOrg.x() - s.wOrg.x() * sx, s.vOrg.y() - s.wOrg.y() * sy);
}

double scale_x(const DCSTATE& s) {
    return s.wExt.width() ? double(s.vExt.width()) / s.wExt.width() : 1.0;
}
double scale_y(const DCSTATE& s) {
    return s.wExt.height() ? double(s.vExt.height()) / s.wExt.height() : 1.0;
}

QPointF lp_to_dpf(const DCSTATE& s, double x, double y) {
    return QPointF((x - s.wOrg.x()) * scale_x(s) + s.vOrg.x(), (y - s.wOrg.y()) * scale_y(s) + s.vOrg.y());
}

QPoint lp_to_dp(const DCSTATE& s, int x, int y) {
    QPointF p = lp_to_dpf(s, x, y);
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

} // namespace gdiimpl

// ---- Creation ----
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !dc(hdc)) return nullptr;
    auto d = std::make_unique<DCOBJ>();
    d->kind = DCOBJ::Memory;
    reset_state(*d);
    d->s.bitmap = default_bitmap();
    d->s.bitmapHandle = add_object(d->s.bitmap);
    d->s.bitmap->stock = true;
    d->s.bitmap->selectedInto = d.get();
    return add_dc(std::move(d));
}

static HDC create_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devmode, bool ic) {
    std::string drv = driver ? driver : "";
    for (char& c : drv)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (drv == "DISPLAY" || (!driver && device && std::string(device) == "DISPLAY")) {
        auto d = std::make_unique<DCOBJ>();
        d->kind = ic ? DCOBJ::Info : DCOBJ::Display;
        reset_state(*d);
        return add_dc(std::move(d));
    }
    std::unique_ptr<DCOBJ> d = make_printer_dc(driver, device, output, devmode, ic);
    if (!d) return nullptr;
    reset_state(*d);
    return add_dc(std::move(d));
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devmode) {
    return create_dc(driver, device, output, devmode, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devmode) {
    return create_dc(driver, device, output, devmode, true);
}

BOOL DeleteDC(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (d->ownDC && winimpl::window_raw(d->hwnd)) return FALSE; // the window keeps its own DC
    if (d->s.bitmap && d->s.bitmap->selectedInto == d) d->s.bitmap->selectedInto = nullptr;
    for (DCSTATE& st : d->saved)
        if (st.bitmap && st.bitmap->selectedInto == d) st.bitmap->selectedInto = nullptr;
    if (d->s.bitmap && d->s.bitmap->stock && d->s.bitmapHandle) {
        // the default bitmap goes with its DC
    }
    return remove_dc(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    DCOBJ* d = dc(hdc);
    if (!d) return 0;
    d->saved.push_back(d->s);
    if (d->emf) d->emf->simple(EMR_SAVEDC);
    return int(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    int n = int(d->saved.size());
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return FALSE;
    std::shared_ptr<BITMAPOBJ> before = d->s.bitmap;
    d->s = d->saved[size_t(level - 1)];
    d->saved.resize(size_t(level - 1));
    if (before != d->s.bitmap) {
        if (before && before->selectedInto == d) before->selectedInto = nullptr;
        if (d->s.bitmap) d->s.bitmap->selectedInto = d;
    }
    if (d->emf) d->emf->restore_dc(saved < 0 ? saved : saved - (n + 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DCOBJ* d = dc(hdc);
    if (!d) return 0;
    if (d->kind == DCOBJ::Device && d->caps) return d->caps(index);
    if (d->kind == DCOBJ::Metafile && d->emf) return d->emf->ref_caps(index);
    return display_caps(index);
}

// ---- Attributes ----
namespace {
template <class T> T set_attr(HDC hdc, T DCSTATE::*field, T value, T fail, DWORD emr) {
    DCOBJ* d = dc(hdc);
    if (!d) return fail;
    T old = d->s.*field;
    d->s.*field = value;
    if (d->emf && emr) d->emf->set_dword(emr, DWORD(value));
    return old;
}
template <class T> T get_attr(HDC hdc, T DCSTATE::*field, T fail) {
    DCOBJ* d = dc(hdc);
    return d ? d->s.*field : fail;
}
} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    return set_attr(hdc, &DCSTATE::text, c, COLORREF(CLR_INVALID), EMR_SETTEXTCOLOR);
}
COLORREF GetTextColor(HDC hdc) {
    return get_attr(hdc, &DCSTATE::text, COLORREF(CLR_INVALID));
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    return set_attr(hdc, &DCSTATE::bk, c, COLORREF(CLR_INVALID), EMR_SETBKCOLOR);
}
COLORREF GetBkColor(HDC hdc) {
    return get_attr(hdc, &DCSTATE::bk, COLORREF(CLR_INVALID));
}
int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return set_attr(hdc, &DCSTATE::bkMode, mode, 0, EMR_SETBKMODE);
}
int GetBkMode(HDC hdc) {
    return get_attr(hdc, &DCSTATE::bkMode, 0);
}
int SetROP2(HDC hdc, int rop) {
    if (rop < R2_BLACK || rop > R2_WHITE) return 0;
    return set_attr(hdc, &DCSTATE::rop2, rop, 0, EMR_SETROP2);
}
int GetROP2(HDC hdc) {
    return get_attr(hdc, &DCSTATE::rop2, 0);
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return set_attr(hdc, &DCSTATE::polyFill, mode, 0, EMR_SETPOLYFILLMODE);
}
int GetPolyFillMode(HDC hdc) {
    return get_attr(hdc, &DCSTATE::polyFill, 0);
}
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return set_attr(hdc, &DCSTATE::stretch, mode, 0, EMR_SETSTRETCHBLTMODE);
}
int GetStretchBltMode(HDC hdc) {
    return get_attr(hdc, &DCSTATE::stretch, 0);
}
UINT SetTextAlign(HDC hdc, UINT align) {
    return set_attr(hdc, &DCSTATE::align, align, UINT(GDI_ERROR), EMR_SETTEXTALIGN);
}
UINT GetTextAlign(HDC hdc) {
    return get_attr(hdc, &DCSTATE::align, UINT(GDI_ERROR));
}
int SetArcDirection(HDC hdc, int dir) {
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
    return set_attr(hdc, &DCSTATE::arcDir, dir, 0, EMR_SETARCDIRECTION);
}
int GetArcDirection(HDC hdc) {
    return get_attr(hdc, &DCSTATE::arcDir, 0);
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) {
    return set_attr(hdc, &DCSTATE::dcBrush, c, COLORREF(CLR_INVALID), 0);
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c) {
    return set_attr(hdc, &DCSTATE::dcPen, c, COLORREF(CLR_INVALID), 0);
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = POINT{d->s.brushOrg.x(), d->s.brushOrg.y()};
    d->s.brushOrg = QPoint(x, y);
    if (d->emf) d->emf->set_point(EMR_SETBRUSHORGEX, x, y);
    return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
    DCOBJ* d = dc(hdc);
    if (!d) return CLR_INVALID;
    SURFACE s;
    if (surface(*d, s) && s.mono) {
        int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        long toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
        long toBlack = r * r + g * g + b * b;
        return toWhite < toBlack ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    return c & 0xFFFFFF;
}

// ---- Mapping ----
namespace {
void fix_isotropic(DCSTATE& s) {
    if (s.mapMode != MM_ISOTROPIC || !s.wExt.width() || !s.wExt.height()) return;
    double sx = double(s.vExt.width()) / s.wExt.width(), sy = double(s.vExt.height()) / s.wExt.height();
    if (std::fabs(sx) < std::fabs(sy))
        s.vExt.setHeight(
            int(std::lround(std::copysign(std::fabs(s.wExt.height() * sx), double(s.vExt.height())))));
    else if (std::fabs(sy) < std::fabs(sx))
        s.vExt.setWidth(
            int(std::lround(std::copysign(std::fabs(s.wExt.width() * sy), double(s.vExt.width())))));
}
} // namespace

int SetMapMode(HDC hdc, int mode) {
    DCOBJ* d = dc(hdc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = d->s.mapMode;
    d->s.mapMode = mode;
    int dpiX = GetDeviceCaps(hdc, LOGPIXELSX), dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    auto fixed = [&](int perInch) {
        d->s.wExt = QSize(perInch, perInch);
        d->s.vExt = QSize(dpiX, -dpiY);
    };
    switch (mode) {
    case MM_TEXT:
        d->s.wExt = d->s.vExt = QSize(1, 1);
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    default:
        break; // the two scalable modes keep the extents they have
    }
    if (d->emf) d->emf->set_dword(EMR_SETMAPMODE, DWORD(mode));
    return old;
}

int GetMapMode(HDC hdc) {
    return get_attr(hdc, &DCSTATE::mapMode, 0);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = POINT{d->s.wOrg.x(), d->s.wOrg.y()};
    d->s.wOrg = QPoint(x, y);
    if (d->emf) d->emf->set_point(EMR_SETWINDOWORGEX, x, y);
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = POINT{d->s.vOrg.x(), d->s.vOrg.y()};
    d->s.vOrg = QPoint(x, y);
    if (d->emf) d->emf->set_point(EMR_SETVIEWPORTORGEX, x, y);
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = SIZE{d->s.wExt.width(), d->s.wExt.height()};
    if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    d->s.wExt = QSize(x, y);
    fix_isotropic(d->s);
    if (d->emf) d->emf->set_point(EMR_SETWINDOWEXTEX, x, y);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = SIZE{d->s.vExt.width(), d->s.vExt.height()};
    if (d->s.mapMode != MM_ISOTROPIC && d->s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    d->s.vExt = QSize(x, y);
    fix_isotropic(d->s);
    if (d->emf) d->emf->set_point(EMR_SETVIEWPORTEXTEX, x, y);
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* pt) {
    DCOBJ* d = dc(hdc);
    if (!d || !pt) return FALSE;
    *pt = POINT{d->s.wOrg.x(), d->s.wOrg.y()};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* pt) {
    DCOBJ* d = dc(hdc);
    if (!d || !pt) return FALSE;
    *pt = POINT{d->s.vOrg.x(), d->s.vOrg.y()};
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, SIZE* sz) {
    DCOBJ* d = dc(hdc);
    if (!d || !sz) return FALSE;
    *sz = SIZE{d->s.wExt.width(), d->s.wExt.height()};
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* sz) {
    DCOBJ* d = dc(hdc);
    if (!d || !sz) return FALSE;
    *sz = SIZE{d->s.vExt.width(), d->s.vExt.height()};
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    return SetWindowOrgEx(hdc, d->s.wOrg.x() + dx, d->s.wOrg.y() + dy, old);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    DCOBJ* d = dc(hdc);
    if (!d) return FALSE;
    return SetViewportOrgEx(hdc, d->s.vOrg.x() + dx, d->s.vOrg.y() + dy, old);
}

BOOL LPtoDP(HDC hdc, POINT* pts, int count) {
    DCOBJ* d = dc(hdc);
    if (!d || (!pts && count)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = lp_to_dp(d->s, pts[i].x, pts[i].y);
        pts[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int count) {
    DCOBJ* d = dc(hdc);
    if (!d || (!pts && count)) return FALSE;
    double sx = scale_x(d->s), sy = scale_y(d->s);
    if (sx == 0 || sy == 0) return FALSE;
    for (int i = 0; i < count; ++i) {
        double x = (pts[i].x - d->s.vOrg.x()) / sx + d->s.wOrg.x();
        double y = (pts[i].y - d->s.vOrg.y()) / sy + d->s.wOrg.y();
        pts[i] = POINT{int(std::lround(x)), int(std::lround(y))};
    }
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* pt) {
    DCOBJ* d = dc(hdc);
    if (!d || !pt) return FALSE;
    *pt = POINT{d->s.cur.x(), d->s.cur.y()};
    return TRUE;
}
