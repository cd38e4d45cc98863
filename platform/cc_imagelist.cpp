// Image lists: images of one size kept with their transparency, drawn normally, selected, focused or
// greyed (toolbars draw disabled buttons so).
#include <QPainter>
#include <map>
#include <memory>

#include "platform/ctlimpl.h"
#include "platform/gdiobj.h"

using namespace ctlimpl;

namespace {

// Keeps image lists in a table under generated handles and draws their images by index. Pictures
// enter through ImageList_Add, ImageList_AddMasked or ImageList_ReplaceIcon, the first two of
// which turn a mask or mask colour into alpha, so drawing, mask output, icons and the disabled
// look need only the pixels themselves. Later calls find their list through list_of and answer
// with a failure value when the handle is unknown. Removing an image moves the later ones down by
// one index. The table has no lock, so calls have to come from one thread.
struct IMAGELIST {
    int cx = 16, cy = 16;
    UINT flags = 0;
    int grow = 4;
    // Each image is cx by cy pixels; the adding functions build them at that size.
    std::vector<QImage> images; // ARGB32
    COLORREF bk = CLR_NONE;
};

// Being a static inside a function, the table is made on first use and is ready even for a list
// created during static initialisation.
std::map<uintptr_t, std::unique_ptr<IMAGELIST>>& lists() {
    static std::map<uintptr_t, std::unique_ptr<IMAGELIST>> m;
    return m;
}
uintptr_t next_list = 0x5100000;

// The pointer is good until the list is destroyed, so callers look it up per call and do not keep
// it.
IMAGELIST* list_of(HIMAGELIST h) {
    auto it = lists().find(reinterpret_cast<uintptr_t>(h));
    return it == lists().end() ? nullptr : it->second.get();
}

// Cuts a strip into images of the list's size; transparent where the mask says so.
int add_strip(IMAGELIST* l, const QImage& strip, const QImage* mask, const QRgb* maskColour) {
    if (strip.isNull() || l->cx <= 0) return -1;
    int first = int(l->images.size());
    // Whole images only: a strip 70 wide with cx 16 gives 4 images and drops the last 6 columns. A
    // strip narrower than cx still gives one image, with the rest transparent.
    int n = std::max(1, strip.width() / l->cx);
    for (int k = 0; k < n; ++k) {
        QImage img(l->cx, l->cy, QImage::Format_ARGB32);
        img.fill(0);
        for (int y = 0; y < std::min(l->cy, strip.height()); ++y)
            for (int x = 0; x < l->cx && k * l->cx + x < strip.width(); ++x) {
                // The strip's own alpha is overridden with opaque, so transparency comes solely
                // from the mask or the mask colour.
                QRgb p = strip.pixel(k * l->cx + x, y) | 0xFF000000u;
                bool clear = false;
                if (maskColour) clear = (p & 0xFFFFFF) == (*maskColour & 0xFFFFFF);
                // A nonzero mask pixel means transparent. Where the mask is smaller than the strip
                // the pixel stays opaque, and a list made without ILC_MASK ignores the mask.
                if (mask && (l->flags & ILC_MASK) && x + k * l->cx < mask->width() && y < mask->height())
                    clear = (mask->pixel(k * l->cx + x, y) & 0xFFFFFF) != 0;
                img.setPixel(x, y, clear ? 0 : p);
            }
        l->images.push_back(img);
    }
    return first;
}

QImage tinted(const QImage& src, QColor c, int percent) {
    QImage out = src;
    QPainter p(&out);
    // SourceAtop tints the visible pixels and keeps the image's alpha, so transparent parts are
    // not filled with colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    c.setAlpha(255 * percent / 100);
    p.fillRect(out.rect(), c);
    return out;
}

} // namespace

namespace ctlimpl {

// An image of a list drawn as disabled: embossed from its shape.
bool imagelist_draw_disabled(HIMAGELIST h, int i, HDC hdc, int x, int y) {
    IMAGELIST* l = list_of(h);
    if (!l || i < 0 || i >= int(l->images.size())) return false;
    const QImage& src = l->images[size_t(i)];
    // One buffer serves both passes; shade rewrites each pixel of it, so nothing of the first
    // colour is left in the second.
    QImage shape(src.size(), QImage::Format_ARGB32);
    auto shade = [&](COLORREF c) {
        QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        for (int yy = 0; yy < src.height(); ++yy)
            for (int xx = 0; xx < src.width(); ++xx) {
                QRgb p = src.pixel(xx, yy);
                // Dark pixels of the image stand out; light ones vanish into the face.
                bool dark = qAlpha(p) > 128 && qGray(p) < 192;
                shape.setPixel(xx, yy, dark ? rgb : 0);
            }
        return shape;
    };
    // The light copy goes down first, one pixel to the right and below, and the shadow copy then
    // covers most of it, leaving a light rim.
    gdiimpl::draw_qimage(hdc, x + 1, y + 1, l->cx, l->cy, shade(GetSysColor(COLOR_3DHILIGHT)));
    gdiimpl::draw_qimage(hdc, x, y, l->cx, l->cy, shade(GetSysColor(COLOR_3DSHADOW)));
    return true;
}

} // namespace ctlimpl

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
    auto l = std::make_unique<IMAGELIST>();
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    l->grow = std::max(1, grow);
    l->images.reserve(size_t(std::max(0, initial)));
    // The number is raised before use, so the first handle is 0x5100004. Numbers are not given out
    // twice, so a stale handle finds nothing instead of another list.
    uintptr_t h = next_list += 4;
    lists()[h] = std::move(l);
    return reinterpret_cast<HIMAGELIST>(h);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    return lists().erase(reinterpret_cast<uintptr_t>(list)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    IMAGELIST* l = list_of(list);
    return l ? int(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    IMAGELIST* l = list_of(list);
    if (!l) return FALSE;
    if (cx) *cx = l->cx;
    if (cy) *cy = l->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    IMAGELIST* l = list_of(list);
    auto bm = gdiimpl::object_as<BITMAPOBJ>(image, OBJ_BITMAP);
    if (!l || !bm) return -1;
    auto mk = gdiimpl::object_as<BITMAPOBJ>(mask, OBJ_BITMAP);
    return add_strip(l, bm->img, mk ? &mk->img : nullptr, nullptr);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    IMAGELIST* l = list_of(list);
    auto bm = gdiimpl::object_as<BITMAPOBJ>(image, OBJ_BITMAP);
    if (!l || !bm) return -1;
    QRgb m = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    // Without ILC_MASK, or with CLR_NONE as the colour, the pixels stay opaque.
    bool masked = (l->flags & ILC_MASK) && mask != CLR_NONE;
    return add_strip(l, bm->img, nullptr, masked ? &m : nullptr);
}

// Index -1 appends and an existing index replaces that image. The answer is the index used, or -1
// when the icon could not be drawn.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    IMAGELIST* l = list_of(list);
    if (!l || index < -1 || index >= int(l->images.size())) return -1;
    QImage img(l->cx, l->cy, QImage::Format_ARGB32);
    img.fill(0);
    // The DC draws straight into img, so it is deleted before img goes into the list.
    HDC hdc = gdiimpl::create_image_dc(&img);
    BOOL ok = DrawIconEx(hdc, 0, 0, icon, l->cx, l->cy, 0, nullptr, DI_NORMAL);
    DeleteDC(hdc);
    if (!ok) return -1;
    if (index == -1) {
        l->images.push_back(img);
        return int(l->images.size()) - 1;
    }
    l->images[size_t(index)] = img;
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    IMAGELIST* l = list_of(list);
    if (!l) return FALSE;
    if (index == -1) {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= int(l->images.size())) return FALSE;
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF c) {
    IMAGELIST* l = list_of(list);
    if (!l) return CLR_NONE;
    COLORREF old = l->bk;
    l->bk = c;
    return old;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style) {
    IMAGELIST* l = list_of(list);
    if (!l || index < 0 || index >= int(l->images.size())) return FALSE;
    QImage img = l->images[size_t(index)];
    // A dx or dy of 0 means the list's size. Other values do not scale: the copy below cuts the
    // image to w by h, or pads it with transparent pixels when that is larger.
    int w = dx ? dx : l->cx, h = dy ? dy : l->cy;
    if (style & ILD_MASK) {
        QImage mask(img.size(), QImage::Format_ARGB32);
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                mask.setPixel(xx, yy, qAlpha(img.pixel(xx, yy)) ? 0xFF000000u : 0xFFFFFFFFu);
        return gdiimpl::draw_qimage(hdc, x, y, w, h, mask.copy(0, 0, w, h)) ? TRUE : FALSE;
    }
    // CLR_DEFAULT takes the colour set with ImageList_SetBkColor. If that gives CLR_NONE, nothing
    // is filled and the destination shows through.
    COLORREF back = bk == CLR_DEFAULT ? l->bk : bk;
    if (!(style & ILD_TRANSPARENT) && back != CLR_NONE && back != CLR_DEFAULT) {
        RECT r{x, y, x + w, y + h};
        HBRUSH b = CreateSolidBrush(back);
        FillRect(hdc, &r, b);
        DeleteObject(b);
    }
    if (style & (ILD_SELECTED | ILD_FOCUS)) {
        COLORREF c = fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg;
        // Selected wins over focused when both are set: 50 percent of the colour against 25.
        img = tinted(img, gdiimpl::qcolor(c), (style & ILD_SELECTED) ? 50 : 25);
    }
    return gdiimpl::draw_qimage(hdc, x, y, w, h, img.copy(0, 0, w, h)) ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    IMAGELIST* l = list_of(list);
    if (!l || index < 0 || index >= int(l->images.size())) return nullptr;
    const QImage& img = l->images[size_t(index)];
    HBITMAP colour = CreateBitmap(l->cx, l->cy, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(l->cx, l->cy, 1, 1, nullptr);
    if (auto c = gdiimpl::object_as<BITMAPOBJ>(colour, OBJ_BITMAP))
        c->img = img.convertToFormat(QImage::Format_RGB32);
    if (auto m = gdiimpl::object_as<BITMAPOBJ>(mask, OBJ_BITMAP))
        for (int y = 0; y < l->cy; ++y)
            for (int x = 0; x < l->cx; ++x)
                m->img.setPixel(x, y, qAlpha(img.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    // CreateIconIndirect copies both bitmaps, so the temporary ones are freed here and the caller
    // owns just the icon.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

HIMAGELIST ImageList_LoadImage(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                               UINT) {
    if (type != IMAGE_BITMAP) return nullptr;
    HBITMAP bm = LoadBitmap(inst, name);
    if (!bm) return nullptr;
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    // The bitmap's height becomes the image height and its width decides the count: 64 by 16 with
    // cx 16 gives 4 images.
    HIMAGELIST l =
        ImageList_Create(cx, info.bmHeight, ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0), 0, grow);
    if (l) ImageList_AddMasked(l, bm, mask);
    DeleteObject(bm);
    return l;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
    return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void InitCommonControls() {}
