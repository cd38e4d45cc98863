// Cursors and icons: the system's shapes, cursors and icons made from planes or from the resource
// format, the pointer position and its confinement, and drawing icons.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QStyle>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdiobj.h"
#include "platform/platform_test.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace {

// Keeps icons and cursors as records in one table under handle numbers made here, so a handle is
// looked up with icon_of before use and an unknown one finds nothing. Loading from resources goes
// from a group directory through lookup_icon_id to the bytes of one image, which
// CreateIconFromResourceEx turns into a record; system shapes and loaded images are cached and
// marked shared. SetCursor and ShowCursor change the current handle and the show count, and
// apply_cursor carries both to the widget. The pointer position and its clip rectangle live in
// USERSTATE, where SetCursorPos keeps the one inside the other.
struct ICONOBJ {
    bool icon = false;
    int shape = -1;    // a Qt cursor shape for the system cursors
    QImage image;      // ARGB32
    QImage sharp;      // the same at the screen's pixel ratio (system icons on a high-density screen)
    QImage bits, mask; // monochrome cursors: Qt's bitmap and mask (keeps inverting pixels)
    QPoint hot;
    bool shared = false; // system and loaded cursors stay until the program ends
};

std::map<uintptr_t, std::shared_ptr<ICONOBJ>>& icons() {
    static std::map<uintptr_t, std::shared_ptr<ICONOBJ>> m;
    return m;
}
// Raised by 4 before each use, so the first handle is 0x3000004; a destroyed handle's number is
// not given out again, and a stale handle therefore finds nothing instead of another icon.
uintptr_t next_icon = 0x3000000;

HICON add_icon(std::shared_ptr<ICONOBJ> o) {
    uintptr_t h = next_icon += 4;
    icons()[h] = std::move(o);
    return reinterpret_cast<HICON>(h);
}

// The returned pointer shares ownership, so a caller can go on using the record even if the handle
// is destroyed meanwhile.
std::shared_ptr<ICONOBJ> icon_of(HICON h) {
    auto it = icons().find(reinterpret_cast<uintptr_t>(h));
    return it == icons().end() ? nullptr : it->second;
}

// Only the handle is kept, not the record: if the cursor is destroyed while current, apply_cursor
// finds no record and shows a blank pointer.
HCURSOR current_cursor = nullptr;
// The pointer shows while this is 0 or more: one ShowCursor(FALSE) gives -1 and hides it, and as
// many TRUE calls are needed to bring it back.
int show_count = 0;

// The order matters: a system shape has no picture at all, and a monochrome cursor also has an
// ARGB image, which cannot express inverting pixels, so the bitmap pair must be tried before it.
QCursor qcursor_of(const ICONOBJ& c) {
    if (c.shape >= 0) return QCursor(Qt::CursorShape(c.shape));
    if (!c.bits.isNull())
        return QCursor(QBitmap::fromImage(c.bits), QBitmap::fromImage(c.mask), c.hot.x(), c.hot.y());
    return QCursor(QPixmap::fromImage(c.image), c.hot.x(), c.hot.y());
}

void apply_cursor() {
    // Widgets may be touched on the GUI thread only; elsewhere the stored state changes and
    // nothing is shown.
    if (!have_gui() || !is_ui_thread()) return;
    POINT p;
    GetCursorPos(&p);
    // A window holding the capture decides the pointer even when the pointer is over another
    // window.
    HWND h = GetCapture() ? GetCapture() : WindowFromPoint(p);
    // The cursor is set on the top-level window's widget, whichever child lies under the pointer.
    HWND top = h ? top_level_of(h) : nullptr;
    WINOBJ* w = window_raw(top);
    if (!w || !w->widget) return;
    std::shared_ptr<ICONOBJ> c = icon_of(current_cursor);
    if (show_count < 0 || !c)
        w->widget->setCursor(Qt::BlankCursor);
    else
        w->widget->setCursor(qcursor_of(*c));
}

// A DIB with its AND mask below the colour part, as in the cursor and icon resources.
bool image_from_resource_dib(const BYTE* p, size_t size, ICONOBJ& out) {
    // 40 bytes is the size of BITMAPINFOHEADER; it is copied out because p need not be aligned for
    // the structure.
    if (size < 40) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, 40);
    // The height counts the colour rows and the mask rows together, hence a limit of 512 for a
    // picture 256 high. Zero or negative heights, which would mean top-down rows, are refused.
    if (h.biSize < 40 || h.biSize > size || h.biWidth <= 0 || h.biWidth > 256 || h.biHeight <= 0 ||
        h.biHeight > 512 || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return false;
    // Half of the stored height is the picture: a header of 32 by 64 gives 32 rows of colour and
    // 32 rows of mask.
    int w = h.biWidth, ht = h.biHeight / 2, bpp = h.biBitCount;
    if (ht <= 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return false;
    // A biClrUsed of 0, or one not below the maximum, means a full palette: at 4 bits, 0 gives 16
    // colours and 10 gives 10. Above 8 bits there is no palette.
    size_t colours = bpp <= 8 ? (h.biClrUsed && h.biClrUsed < (1u << bpp) ? h.biClrUsed : (1u << bpp)) : 0;
    size_t off = h.biSize + colours * 4;
    // Rows are padded to 4 bytes. A width of 20 at 4 bits takes 80 bits, so 12 bytes; its mask row
    // takes 20 bits, so 4 bytes.
    size_t xorStride = ((size_t(w) * bpp + 31) / 32) * 4, andStride = ((size_t(w) + 31) / 32) * 4;
    // Header, palette, colour rows and mask rows must all fit before a pixel is read; the loops
    // below rely on this and check no bounds of their own.
    if (off + xorStride * ht + andStride * ht > size) return false;
    const BYTE* pal = p + h.biSize;
    const BYTE* xr = p + off;
    const BYTE* an = xr + xorStride * ht;
    out.image = QImage(w, ht, QImage::Format_ARGB32);
    if (bpp == 1) {
        out.bits = QImage(w, ht, QImage::Format_Mono);
        out.mask = QImage(w, ht, QImage::Format_Mono);
        // Index 0 is white and 1 is black, as in a QBitmap, to which qcursor_of converts both
        // images.
        out.bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        out.mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    }
    for (int y = 0; y < ht; ++y) {
        // The rows are stored bottom up: y 0 reads the last stored row, ht - 1.
        const BYTE* xrow = xr + xorStride * size_t(ht - 1 - y);
        const BYTE* arow = an + andStride * size_t(ht - 1 - y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit of its byte.
            bool andBit = (arow[x / 8] >> (7 - x % 8)) & 1;
            QRgb c = 0;
            int idx = -1;
            switch (bpp) {
            case 1:
                idx = (xrow[x / 8] >> (7 - x % 8)) & 1;
                break;
            case 4:
                // Two pixels share a byte, the left one in the high half: for 0x5A, x 0 gives 5
                // and x 1 gives 10.
                idx = (xrow[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                break;
            case 8:
                idx = xrow[x];
                break;
            case 24:
                // The bytes lie in the order blue, green, red.
                c = qRgb(xrow[x * 3 + 2], xrow[x * 3 + 1], xrow[x * 3]);
                break;
            case 32:
                c = qRgba(xrow[x * 4 + 2], xrow[x * 4 + 1], xrow[x * 4], xrow[x * 4 + 3]);
                break;
            }
            // An index past a short palette gives 0, which becomes opaque black below unless the
            // mask makes the pixel transparent.
            if (idx >= 0)
                c = size_t(idx) < colours ? qRgb(pal[idx * 4 + 2], pal[idx * 4 + 1], pal[idx * 4]) : 0;
            // A 32-bit pixel with some alpha keeps it and ignores the mask. With alpha 0 the mask
            // decides, so an image that leaves its alpha bytes empty still shows up opaque where
            // the mask bit is clear.
            if (bpp != 32 || qAlpha(c) == 0)
                c = andBit ? (bpp == 32 ? 0 : qRgba(0, 0, 0, 0)) : (c | 0xFF000000u);
            if (bpp == 1) {
                // Qt's pair for the four cases of AND and XOR: 0,0 gives bit 1, mask 1 (black);
                // 0,1 gives 0,1 (white); 1,0 gives 0,0 (transparent); 1,1 gives 1,0 (inverting).
                out.bits.setPixel(x, y, !(andBit ^ (idx == 1)) ? 1 : 0);
                out.mask.setPixel(x, y, andBit ? 0 : 1);
                if (andBit && idx == 1) c = qRgba(0, 0, 0, 255); // inverting pixel: shown dark in images
            }
            out.image.setPixel(x, y, c);
        }
    }
    return true;
}

// Icons and cursors of a module's resources are shared: loading one again gives the same handle
// (as the system does), so code that loads its cursor at every WM_SETCURSOR makes no new object.
std::map<std::tuple<HINSTANCE, int, int>, HICON>& loaded_images() {
    static std::map<std::tuple<HINSTANCE, int, int>, HICON> images;
    return images;
}

// A remembered handle counts only while its record is still in the table.
HICON loaded_image(HINSTANCE inst, int type, int id) {
    auto it = loaded_images().find({inst, type, id});
    return it != loaded_images().end() && icon_of(it->second) ? it->second : nullptr;
}

// A failed load is not remembered, so the next call tries again.
HICON remember_image(HINSTANCE inst, int type, int id, HICON image) {
    if (image) loaded_images()[{inst, type, id}] = image;
    return image;
}

} // namespace

// Without an instance the name is a system cursor's number and the handle is cached by it; with
// one, the name leads to a group directory in the module's resources and from there to a single
// image.
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    static std::map<uintptr_t, HCURSOR> system;
    if (!inst) {
        // A system cursor is named by number only; a string pointer must not be taken for an id.
        if (!IS_INTRESOURCE(name)) return nullptr;
        auto id = reinterpret_cast<uintptr_t>(name);
        auto it = system.find(id);
        if (it != system.end()) return it->second;
        static const std::pair<uintptr_t, Qt::CursorShape> shapes[] = {
            {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},        {32514, Qt::WaitCursor},
            {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},      {32640, Qt::SizeAllCursor},
            {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor},    {32643, Qt::SizeBDiagCursor},
            {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},      {32646, Qt::SizeAllCursor},
            {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
            {32651, Qt::WhatsThisCursor}};
        for (auto& s : shapes)
            if (s.first == id) {
                auto c = std::make_shared<ICONOBJ>();
                c->shape = s.second;
                // Shared records survive DestroyCursor, so the handle cached in system stays valid
                // whatever callers do with it.
                c->shared = true;
                return system[id] = add_icon(c);
            }
        return nullptr;
    }
    // The program's cursors come from its resources; a missing one gives no cursor.
    std::vector<BYTE> group = winimpl::resource_data(inst, name, MAKEINTRESOURCE(12));
    if (group.empty()) return nullptr;
    // The directory lists the same cursor in several sizes; this picks the image nearest to 32 by
    // 32.
    int id = lookup_icon_id(group.data(), group.size(), FALSE, 32, 32, 0);
    if (id <= 0) return nullptr;
    // The key is the image's id, not the group's name, so two names that lead to the same image
    // share one handle. The 1 here and the 3 in LoadIcon keep a cursor and an icon with equal ids
    // apart.
    if (HICON known = loaded_image(inst, 1, id)) return known;
    std::vector<BYTE> bits = winimpl::resource_data(inst, MAKEINTRESOURCE(id), MAKEINTRESOURCE(1));
    if (bits.empty()) return nullptr;
    HCURSOR c = CreateIconFromResourceEx(bits.data(), DWORD(bits.size()), FALSE, 0x00030000, 32, 32, 0);
    // CreateIconFromResourceEx makes a record the caller may destroy; it has to be marked before
    // the handle is remembered and given out again.
    if (auto o = icon_of(c)) o->shared = true;
    return remember_image(inst, 1, id, c);
}

// Works as LoadCursor does, but a system icon needs a real picture, taken from the Qt style's
// standard icons.
HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
    static std::map<uintptr_t, HICON> system;
    if (!inst) {
        if (!IS_INTRESOURCE(name)) return nullptr;
        auto id = reinterpret_cast<uintptr_t>(name);
        auto it = system.find(id);
        if (it != system.end()) return it->second;
        QStyle::StandardPixmap sp;
        switch (id) {
        case 32513:
            sp = QStyle::SP_MessageBoxCritical;
            break;
        case 32514:
            sp = QStyle::SP_MessageBoxQuestion;
            break;
        case 32515:
            sp = QStyle::SP_MessageBoxWarning;
            break;
        case 32516:
            sp = QStyle::SP_MessageBoxInformation;
            break;
        case 32512:
        case 32517:
            sp = QStyle::SP_DesktopIcon;
            break;
        default:
            return nullptr;
        }
        auto c = std::make_shared<ICONOBJ>();
        c->icon = true;
        c->shared = true;
        c->image = QImage(32, 32, QImage::Format_ARGB32);
        // Without a GUI or a style the icon stays a fully transparent 32 by 32 picture, so the
        // handle is valid all the same.
        c->image.fill(0);
        if (have_gui() && qApp->style()) {
            QIcon qi = qApp->style()->standardIcon(sp);
            c->image = qi.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            const qreal ratio = qApp->devicePixelRatio();
            if (ratio > 1)
                c->sharp = qi.pixmap(QSize(32, 32), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
        }
        return system[id] = add_icon(c);
    }
    std::vector<BYTE> group = winimpl::resource_data(inst, name, MAKEINTRESOURCE(14));
    if (group.empty()) return nullptr;
    int id = lookup_icon_id(group.data(), group.size(), TRUE, 32, 32, 0);
    if (id <= 0) return nullptr;
    if (HICON known = loaded_image(inst, 3, id)) return known;
    std::vector<BYTE> bits = winimpl::resource_data(inst, MAKEINTRESOURCE(id), MAKEINTRESOURCE(3));
    if (bits.empty()) return nullptr;
    HICON c = CreateIconFromResourceEx(bits.data(), DWORD(bits.size()), TRUE, 0x00030000, 32, 32, 0);
    if (auto o = icon_of(c)) o->shared = true;
    return remember_image(inst, 3, id, c);
}

// The wanted size is ignored: the record keeps the size stored in the resource. A failure leaves
// no handle behind, since the record enters the table only at the end.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD, int, int, UINT) {
    if (!bits) return nullptr;
    auto c = std::make_shared<ICONOBJ>();
    c->icon = icon;
    const BYTE* p = bits;
    size_t n = size;
    if (!icon) { // cursors start with the hot spot
        if (n < 4) return nullptr;
        // Two little-endian words, x then y: the bytes 5, 0, 7, 0 give the hot spot 5, 7. The
        // bitmap header follows them.
        c->hot = QPoint(p[0] | (p[1] << 8), p[2] | (p[3] << 8));
        p += 4;
        n -= 4;
    }
    if (!image_from_resource_dib(p, n, *c)) return nullptr;
    return add_icon(c);
}

int LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int cx, int cy, UINT flags) {
    // Win32 gives no size: the directory is taken to hold as many entries as it says (64 at most).
    return lookup_icon_id(dir, 6 + 14 * 64, icon, cx, cy, flags);
}

// Answers the id of the best entry, or 0 for a directory that is malformed, of the other kind or
// without a fitting entry.
int lookup_icon_id(const BYTE* dir, size_t size, BOOL icon, int cx, int cy, UINT) {
    if (!dir || size < 6) return 0;
    WORD type = WORD(dir[2] | (dir[3] << 8)), count = WORD(dir[4] | (dir[5] << 8));
    // A header of 6 bytes and 14 bytes for each entry must fit: 3 entries need 48 bytes. Type 1 is
    // icons and type 2 cursors.
    if (type != (icon ? 1 : 2) || count == 0 || count > 64 || 6 + size_t(count) * 14 > size) return 0;
    int best = 0;
    long bestScore = -1;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        int w, h;
        if (icon) {
            // An icon's size is one byte each way, where 0 stands for 256.
            w = e[0] ? e[0] : 256;
            h = e[1] ? e[1] : 256;
        } else {
            w = e[0] | (e[1] << 8);
            // A cursor entry holds words, and its height includes the mask rows, hence the half.
            h = (e[2] | (e[3] << 8)) / 2;
        }
        int bits = e[6] | (e[7] << 8);
        // Each pixel of difference costs 100 and each bit of depth earns 1, so size goes before
        // depth: asked for 32 by 32, an entry of that size at 4 bits scores 100004, and one of 16
        // by 16 at 32 bits scores 96832.
        long score = 100000 - std::abs(w - cx) * 100 - std::abs(h - cy) * 100 + bits;
        // On a tie the earlier entry stays.
        if (score > bestScore) {
            bestScore = score;
            best = e[12] | (e[13] << 8);
        }
    }
    return best;
}

HCURSOR CreateCursor(HINSTANCE, int xHot, int yHot, int w, int h, const void* andPlane,
                     const void* xorPlane) {
    if (w <= 0 || h <= 0 || w > 256 || h > 256 || !andPlane || !xorPlane) return nullptr;
    auto c = std::make_shared<ICONOBJ>();
    c->hot = QPoint(xHot, yHot);
    // These rows are padded to 2 bytes, not 4 as in the resource format, and run top down: a width
    // of 20 takes 4 bytes.
    int stride = ((w + 15) / 16) * 2;
    auto* a = static_cast<const BYTE*>(andPlane);
    auto* x = static_cast<const BYTE*>(xorPlane);
    c->image = QImage(w, h, QImage::Format_ARGB32);
    c->bits = QImage(w, h, QImage::Format_Mono);
    c->mask = QImage(w, h, QImage::Format_Mono);
    c->bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    c->mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            bool ab = (a[yy * stride + xx / 8] >> (7 - xx % 8)) & 1,
                 xb = (x[yy * stride + xx / 8] >> (7 - xx % 8)) & 1;
            // The same pairing of AND and XOR bits as in image_from_resource_dib.
            c->bits.setPixel(xx, yy, !(ab ^ xb) ? 1 : 0);
            c->mask.setPixel(xx, yy, ab ? 0 : 1);
            // The plain image has no way to invert, so pixels with both bits set are drawn black
            // there.
            c->image.setPixel(xx, yy, ab && !xb ? 0 : xb && !ab ? 0xFFFFFFFFu : 0xFF000000u);
        }
    return add_icon(c);
}

HICON CreateIconIndirect(ICONINFO* info) {
    if (!info) return nullptr;
    // Without a colour bitmap the mask alone serves as the picture.
    auto bm = gdiimpl::object_as<BITMAPOBJ>(info->hbmColor ? info->hbmColor : info->hbmMask, OBJ_BITMAP);
    if (!bm) return nullptr;
    auto c = std::make_shared<ICONOBJ>();
    c->icon = info->fIcon;
    c->hot = QPoint(int(info->xHotspot), int(info->yHotspot));
    c->image = bm->img.convertToFormat(QImage::Format_ARGB32);
    if (auto mask = gdiimpl::object_as<BITMAPOBJ>(info->hbmMask, OBJ_BITMAP); mask && info->hbmColor) {
        // A mask pixel that is not black makes the icon transparent there. Only the area both
        // bitmaps cover is masked; the rest of the colour picture stays as it is.
        for (int y = 0; y < std::min(c->image.height(), mask->img.height()); ++y)
            for (int x = 0; x < std::min(c->image.width(), mask->img.width()); ++x)
                if ((mask->img.pixel(x, y) & 0xFFFFFF) != 0) c->image.setPixel(x, y, 0);
    }
    return add_icon(c);
}

BOOL DestroyIcon(HICON icon) {
    auto it = icons().find(reinterpret_cast<uintptr_t>(icon));
    if (it == icons().end()) return FALSE;
    // A shared handle reports success but stays, because the load caches still give it out.
    if (!it->second->shared) icons().erase(it);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR c) {
    return DestroyIcon(c);
}

// Makes two new bitmaps at each call, which the caller owns and must delete, as in Win32.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    auto c = icon_of(icon);
    if (!c || !info) return FALSE;
    info->fIcon = c->icon;
    info->xHotspot = DWORD(c->hot.x());
    info->yHotspot = DWORD(c->hot.y());
    // A system cursor has a shape and no image; a transparent 32 by 32 picture stands for it.
    QImage img = c->image.isNull() ? QImage(32, 32, QImage::Format_ARGB32) : c->image;
    if (c->image.isNull()) img.fill(0);
    int w = img.width(), h = img.height();
    info->hbmColor = CreateBitmap(w, h, 1, 32, nullptr);
    info->hbmMask = CreateBitmap(w, h, 1, 1, nullptr);
    if (auto colour = gdiimpl::object_as<BITMAPOBJ>(info->hbmColor, OBJ_BITMAP))
        colour->img = img.convertToFormat(QImage::Format_RGB32);
    // White marks transparent pixels and black the others, the convention CreateIconIndirect reads
    // back. Partly transparent pixels count as opaque.
    if (auto mask = gdiimpl::object_as<BITMAPOBJ>(info->hbmMask, OBJ_BITMAP))
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask->img.setPixel(x, y, qAlpha(img.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    auto c = icon_of(icon);
    if (!c) return FALSE;
    QImage img = c->image;
    // A system cursor has no picture to draw; the call still reports success.
    if (img.isNull() && c->shape >= 0) return TRUE;
    // The size is settled from the plain image, so taking the sharp one below adds detail without
    // changing the area drawn.
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : img.width();
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : img.height();
    return gdiimpl::draw_qimage(hdc, x, y, cx, cy, c->sharp.isNull() ? img : c->sharp) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = current_cursor;
    // A handle without a record is treated as no cursor, and GetCursor then answers null.
    current_cursor = icon_of(cursor) ? cursor : nullptr;
    // The cursor is applied even when the handle is the same, because the pointer may have moved
    // to another window whose widget has not got it yet.
    if (old != current_cursor)
        apply_cursor();
    else if (have_gui())
        apply_cursor();
    return old;
}

HCURSOR GetCursor() {
    return current_cursor;
}

int ShowCursor(BOOL show) {
    show_count += show ? 1 : -1;
    apply_cursor();
    return show_count;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    USERSTATE& st = state();
    // A stored position goes before the real pointer while it is marked as known, and without a
    // GUI it is the only one.
    QPoint p = st.cursorPosKnown || !have_gui() ? st.cursorPos : QCursor::pos();
    *pt = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    USERSTATE& st = state();
    if (st.hasClip) {
        // The right and bottom edges lie outside the clip: a clip from 0 to 100 lets x reach 99.
        // ClipCursor takes no empty rectangle, so the lower bound cannot pass the upper one.
        x = std::clamp(x, int(st.clipCursor.left), int(st.clipCursor.right) - 1);
        y = std::clamp(y, int(st.clipCursor.top), int(st.clipCursor.bottom) - 1);
    }
    // Stored before the move is reported, so that a handler asking GetCursorPos already gets the
    // new place.
    st.cursorPos = QPoint(x, y);
    st.cursorPosKnown = true;
    // Win32 reports the move as a mouse move at the new place: the display does so where it moves a
    // real pointer, the layer itself where there is none.
    if (!platform_is_headless())
        QCursor::setPos(x, y);
    else
        platform_test::inject_mouse(WM_MOUSEMOVE, POINT{x, y});
    return TRUE;
}

BOOL ClipCursor(const RECT* rc) {
    USERSTATE& st = state();
    if (!rc) {
        st.hasClip = false;
        return TRUE;
    }
    // An empty rectangle is refused and the earlier clip stays in force.
    if (rc->right <= rc->left || rc->bottom <= rc->top) return FALSE;
    st.hasClip = true;
    st.clipCursor = *rc;
    POINT p;
    GetCursorPos(&p);
    // The clip is stored first because SetCursorPos clamps to it: this call pulls a pointer
    // outside to the nearest point inside.
    if (!PtInRect(rc, p)) SetCursorPos(p.x, p.y);
    return TRUE;
}

BOOL GetClipCursor(RECT* rc) {
    if (!rc) return FALSE;
    USERSTATE& st = state();
    if (st.hasClip) {
        *rc = st.clipCursor;
    } else {
        // Without a clip the answer is the whole virtual screen.
        int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        *rc = RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    return TRUE;
}
