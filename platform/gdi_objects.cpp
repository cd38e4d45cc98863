// GDI objects behind their handles: stock objects, pens, brushes, fonts, selection and deletion.
#include <cstring>
#include <map>
#include <mutex>

#include "platform/emfwriter.h"
#include "platform/gdiobj.h"

using namespace gdiimpl;

namespace {

// One lock guards both maps and both counters. Objects are shared, because a DC can hold one that
// has left the table; DCs have the table as their only owner. The counters start apart, which lets
// GetObjectType() look a value up in one map and then the other.
struct GDITABLE {
    std::recursive_mutex m;
    std::map<uintptr_t, std::shared_ptr<GDIOBJECT>> objects;
    std::map<uintptr_t, std::unique_ptr<DCOBJ>> dcs;
    uintptr_t nextObject = 0x1000000;
    uintptr_t nextDC = 0x2000000;
};
// Built on first use, so it also works for callers that run during static initialisation.
GDITABLE& table() {
    static GDITABLE t;
    return t;
}

// Indexed by the stock object numbers of the Windows API. Number 9 is not assigned there, so that
// entry stays null.
HGDIOBJ stock_handles[20] = {};

// Fills the handle array on the first call and does nothing after that. The objects go through
// add_object() like any others; their stock flag is what makes DeleteObject() leave them in the
// table.
void make_stock() {
    static bool made = false;
    if (made) return;
    made = true;
    auto pen = [](int i, COLORREF c, UINT style) {
        auto p = std::make_shared<PENOBJ>();
        p->color = c;
        p->style = style;
        p->stock = true;
        p->stockIndex = i;
        stock_handles[i] = add_object(p);
    };
    auto brush = [](int i, COLORREF c, UINT style) {
        auto b = std::make_shared<BRUSHOBJ>();
        b->color = c;
        b->style = style;
        b->stock = true;
        b->stockIndex = i;
        stock_handles[i] = add_object(b);
    };
    auto font = [](int i, const char* face, LONG h, LONG weight, BYTE charset, BYTE pitch) {
        auto f = std::make_shared<FONTOBJ>();
        f->lf.lfHeight = h;
        f->lf.lfWeight = weight;
        f->lf.lfCharSet = charset;
        f->lf.lfPitchAndFamily = pitch;
        std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
        f->stock = true;
        f->stockIndex = i;
        stock_handles[i] = add_object(f);
    };
    brush(WHITE_BRUSH, RGB(255, 255, 255), BS_SOLID);
    brush(LTGRAY_BRUSH, RGB(192, 192, 192), BS_SOLID);
    brush(GRAY_BRUSH, RGB(128, 128, 128), BS_SOLID);
    brush(DKGRAY_BRUSH, RGB(64, 64, 64), BS_SOLID);
    brush(BLACK_BRUSH, RGB(0, 0, 0), BS_SOLID);
    brush(NULL_BRUSH, 0, BS_NULL);
    pen(WHITE_PEN, RGB(255, 255, 255), PS_SOLID);
    pen(BLACK_PEN, 0, PS_SOLID);
    pen(NULL_PEN, 0, PS_NULL);
    font(OEM_FIXED_FONT, "Terminal", 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN);
    font(ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    font(ANSI_VAR_FONT, "MS Sans Serif", 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    font(SYSTEM_FONT, "System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    font(DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    // The palette is a bare GDIOBJECT with a type and no data. SelectObject() therefore refuses it
    // and GetObject() returns 0 for it.
    auto pal = std::make_shared<GDIOBJECT>(OBJ_PAL);
    pal->stock = true;
    pal->stockIndex = DEFAULT_PALETTE;
    stock_handles[DEFAULT_PALETTE] = add_object(pal);
    font(SYSTEM_FIXED_FONT, "Fixedsys", 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    // A negative height asks for a character height; the positive heights of the other fonts are
    // cell heights.
    font(DEFAULT_GUI_FONT, "MS Sans Serif", -11, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS);
    brush(DC_BRUSH, RGB(255, 255, 255), BS_SOLID);
    pen(DC_PEN, 0, PS_SOLID);
}

// The DC's pen with the DC pen colour applied for DC_PEN (and the same for brushes).
template <class T> std::shared_ptr<T> stock(int i) {
    // The handles are null until make_stock() has run, so it must come before the lookup. The cast
    // below is unchecked: T has to be the type that make_stock() created at index i.
    make_stock();
    return std::static_pointer_cast<T>(table().objects[reinterpret_cast<uintptr_t>(stock_handles[i])]);
}

} // namespace

// Defined here, where emfwriter.h is included, so that EMFWRITER is a complete type when a
// metafile DC destroys its writer.
DCOBJ::~DCOBJ() = default;

namespace gdiimpl {

// Returns a share in the object, so it stays usable for the caller even if its handle is deleted
// meanwhile. Unknown handles, null among them, give null.
std::shared_ptr<GDIOBJECT> object(HGDIOBJ h) {
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    return it == t.objects.end() ? nullptr : it->second;
}

HGDIOBJ add_object(std::shared_ptr<GDIOBJECT> o) {
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    // The counter is raised before use, so the first handle is 0x1000004 and the next 0x1000008.
    // Handles of deleted objects are not handed out again by this step, so a stale one is not
    // found instead of naming a newer object.
    uintptr_t h = t.nextObject += 4;
    t.objects[h] = std::move(o);
    return reinterpret_cast<HGDIOBJ>(h);
}

// The pointer is borrowed from the table and is valid until remove_dc() is called for this handle.
// The lock covers the lookup only, not what the caller does with the result.
DCOBJ* dc(HDC hdc) {
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
    return it == t.dcs.end() ? nullptr : it->second.get();
}

HDC add_dc(std::unique_ptr<DCOBJ> d) {
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    uintptr_t h = t.nextDC += 4;
    t.dcs[h] = std::move(d);
    return reinterpret_cast<HDC>(h);
}

bool remove_dc(HDC hdc) {
    GDITABLE& t = table();
    // Declared outside the locked block: the entry is moved here and erased under the lock, and
    // the DCOBJ is destroyed on return, when the lock has been released.
    std::unique_ptr<DCOBJ> d;
    {
        std::lock_guard<std::recursive_mutex> lock(t.m);
        auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
        if (it == t.dcs.end()) return false;
        d = std::move(it->second);
        t.dcs.erase(it);
    }
    return true;
}

// A snapshot of borrowed pointers. Callers can loop over it without holding the lock, but a DC
// removed during the loop leaves its pointer dangling.
std::vector<DCOBJ*> all_dcs() {
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    std::vector<DCOBJ*> v;
    for (auto& [h, d] : t.dcs)
        v.push_back(d.get());
    return v;
}

std::shared_ptr<PENOBJ> stock_pen(int i) {
    return stock<PENOBJ>(i);
}
std::shared_ptr<BRUSHOBJ> stock_brush(int i) {
    return stock<BRUSHOBJ>(i);
}
std::shared_ptr<FONTOBJ> stock_font(int i) {
    return stock<FONTOBJ>(i);
}
HGDIOBJ stock_handle(int i) {
    make_stock();
    return stock_handles[i];
}

// Gives a DC its default pen, brush and font and forgets its saved states. Object and handle are
// set in pairs, because drawing needs the one and SelectObject() and GetCurrentObject() return the
// other.
void reset_state(DCOBJ& d) {
    d.s = DCSTATE{};
    d.s.pen = stock_pen(BLACK_PEN);
    d.s.penHandle = stock_handle(BLACK_PEN);
    d.s.brush = stock_brush(WHITE_BRUSH);
    d.s.brushHandle = stock_handle(WHITE_BRUSH);
    d.s.font = stock_font(SYSTEM_FONT);
    d.s.fontHandle = stock_handle(SYSTEM_FONT);
    d.saved.clear();
}

QColor qcolor(COLORREF c) {
    // Only a top byte of 1 marks an index: 0x01000009 picks entry 9, pure red. The mask with 15
    // wraps larger indexes, so 17 picks entry 1. With another top byte the low three bytes are
    // used as red, green and blue.
    if ((c >> 24) == 1) { // PALETTEINDEX: the sixteen colours of the default palette
        static const COLORREF vga[16] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
            RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
            RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
            RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
        c = vga[c & 15];
    }
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF colorref(QRgb c) {
    return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c)));
}

} // namespace gdiimpl

// Writes a fixed layout that depends neither on the byte order of the machine nor on the padding
// of LOGFONT: five 32-bit values with the lowest byte first, eight single bytes, then the face
// name from offset 28. A height of -11 becomes F5 FF FF FF. logfont_from_bytes() reads the same
// offsets, so both must change together.
void logfont_to_bytes(const LOGFONT& lf, BYTE out[LOGFONT_STORED_SIZE]) {
    auto put32 = [&](size_t at, LONG v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = BYTE((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    put32(0, lf.lfHeight);
    put32(4, lf.lfWidth);
    put32(8, lf.lfEscapement);
    put32(12, lf.lfOrientation);
    put32(16, lf.lfWeight);
    out[20] = lf.lfItalic;
    out[21] = lf.lfUnderline;
    out[22] = lf.lfStrikeOut;
    out[23] = lf.lfCharSet;
    out[24] = lf.lfOutPrecision;
    out[25] = lf.lfClipPrecision;
    out[26] = lf.lfQuality;
    out[27] = lf.lfPitchAndFamily;
    std::memcpy(out + 28, lf.lfFaceName, LF_FACESIZE);
}

bool logfont_from_bytes(LOGFONT& lf, const BYTE* b, size_t size) {
    // Any size but the exact one is refused before lf is touched, so a failed call leaves the
    // caller's font as it was.
    if (!b || size != LOGFONT_STORED_SIZE) return false;
    auto get32 = [&](size_t at) {
        return LONG(uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                    (uint32_t(b[at + 3]) << 24));
    };
    lf.lfHeight = get32(0);
    lf.lfWidth = get32(4);
    lf.lfEscapement = get32(8);
    lf.lfOrientation = get32(12);
    lf.lfWeight = get32(16);
    lf.lfItalic = b[20];
    lf.lfUnderline = b[21];
    lf.lfStrikeOut = b[22];
    lf.lfCharSet = b[23];
    lf.lfOutPrecision = b[24];
    lf.lfClipPrecision = b[25];
    lf.lfQuality = b[26];
    lf.lfPitchAndFamily = b[27];
    std::memcpy(lf.lfFaceName, b + 28, LF_FACESIZE);
    // Stored bytes may hold a name without an end, so the last place is forced to zero.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return true;
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= 20 || index == 9) return nullptr;
    return stock_handle(index);
}

HPEN CreatePen(int style, int width, COLORREF c) {
    if (style < 0 || style > int(PS_INSIDEFRAME)) return nullptr;
    auto p = std::make_shared<PENOBJ>();
    p->style = UINT(style);
    // A negative width is taken as 0.
    p->width = std::max(0, width);
    p->color = c;
    return static_cast<HPEN>(add_object(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

// The last two parameters, the custom dash lengths, are ignored. PS_USERSTYLE lies above
// PS_INSIDEFRAME and is refused by the first test, so no accepted style needs them.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD, const DWORD*) {
    if (!lb || (style & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (!geometric && width != 1) return nullptr; // cosmetic pens are one pixel wide
    auto p = std::make_shared<PENOBJ>();
    p->style = style;
    // Cosmetic pens are stored with width 0, although the caller has to pass 1; geometric pens
    // keep their width.
    p->width = geometric ? int(width) : 0;
    p->color = lb->lbStyle == BS_NULL ? 0 : lb->lbColor;
    // A null brush makes the pen invisible: only the style bits are replaced by PS_NULL, while the
    // type, cap and join bits stay.
    if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    return static_cast<HPEN>(add_object(p));
}

HBRUSH CreateSolidBrush(COLORREF c) {
    auto b = std::make_shared<BRUSHOBJ>();
    b->color = c;
    return static_cast<HBRUSH>(add_object(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_shared<BRUSHOBJ>();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = c;
    return static_cast<HBRUSH>(add_object(b));
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
    auto bm = object_as<BITMAPOBJ>(bmp, OBJ_BITMAP);
    if (!bm || bm->img.isNull()) return nullptr;
    auto b = std::make_shared<BRUSHOBJ>();
    b->style = BS_PATTERN;
    // A deep copy, so the brush keeps its pattern when the bitmap is drawn on or deleted later.
    b->pattern = bm->img.copy();
    b->monoPattern = bm->bpp == 1;
    return static_cast<HBRUSH>(add_object(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        auto b = std::make_shared<BRUSHOBJ>();
        b->style = BS_NULL;
        return static_cast<HBRUSH>(add_object(b));
    }
    case BS_HATCHED:
        return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        // For a pattern brush lbHatch carries the bitmap handle instead of a hatch number.
        // CreatePatternBrush() looks it up and returns null if it is not a bitmap.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto f = std::make_shared<FONTOBJ>();
    f->lf = *lf;
    // The caller's name may fill the whole array, so its end is forced here.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(add_object(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeout, DWORD charset, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    // Zeroed first, because strncpy() below adds no terminator to a name of LF_FACESIZE - 1 or
    // more characters. A null face leaves the name empty.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeout);
    lf.lfCharSet = BYTE(charset);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// The program may add its own file as a font resource; it holds no fonts here.
int AddFontResource(LPCSTR) {
    return 0;
}
BOOL RemoveFontResource(LPCSTR) {
    return FALSE;
}

// Puts the object into the DC and returns the handle it replaces, for the caller to select back
// later. The DC keeps a shared pointer beside the handle, so a pen, brush or font that is deleted
// while selected can still draw.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DCOBJ* d = dc(hdc);
    auto o = object(h);
    if (!d || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        old = d->s.penHandle;
        d->s.pen = std::static_pointer_cast<PENOBJ>(o);
        d->s.penHandle = h;
        break;
    case OBJ_BRUSH:
        old = d->s.brushHandle;
        d->s.brush = std::static_pointer_cast<BRUSHOBJ>(o);
        d->s.brushHandle = h;
        break;
    case OBJ_FONT:
        old = d->s.fontHandle;
        d->s.font = std::static_pointer_cast<FONTOBJ>(o);
        d->s.fontHandle = h;
        break;
    case OBJ_BITMAP: {
        if (d->kind != DCOBJ::Memory) return nullptr;
        auto bm = std::static_pointer_cast<BITMAPOBJ>(o);
        // Selecting a bitmap again into the DC that already holds it is allowed.
        if (bm->selectedInto && bm->selectedInto != d) return nullptr; // one DC at a time
        old = d->s.bitmapHandle;
        // The old bitmap is released before the new one is marked. If both are the same bitmap,
        // the reverse order would leave it unmarked while still selected, and DeleteObject() would
        // then accept it.
        if (d->s.bitmap) d->s.bitmap->selectedInto = nullptr;
        d->s.bitmap = bm;
        d->s.bitmapHandle = h;
        bm->selectedInto = d;
        return old;
    }
    case OBJ_REGION:
        // For a region the result is the integer code from SelectClipRgn() cast to a handle, not a
        // previous object; it must not be selected back.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default:
        return nullptr;
    }
    // Pens, brushes and fonts come through here; bitmaps and regions have returned above. The
    // writer gets the handle too, the same value DeleteObject() later passes to object_deleted().
    if (d->emf) d->emf->select(h, *o);
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DCOBJ* d = dc(hdc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return d->s.penHandle;
    case OBJ_BRUSH:
        return d->s.brushHandle;
    case OBJ_FONT:
        return d->s.fontHandle;
    case OBJ_BITMAP:
        return d->s.bitmapHandle;
    case OBJ_PAL:
        // SelectObject() accepts no palette, so the default one is the answer for every DC.
        return stock_handle(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ h) {
    auto o = object(h);
    if (!o) return FALSE;
    // Stock objects report success but stay in the table, since all DCs share them.
    if (o->stock) return TRUE;
    // A bitmap is refused while a memory DC draws into it; other types may be deleted while
    // selected.
    if (o->type == OBJ_BITMAP && std::static_pointer_cast<BITMAPOBJ>(o)->selectedInto) return FALSE;
    // An object still selected somewhere lives on in that DC until it is replaced.
    for (DCOBJ* d : all_dcs())
        if (d->emf) d->emf->object_deleted(h);
    GDITABLE& t = table();
    std::lock_guard<std::recursive_mutex> lock(t.m);
    // Drops only the table's share. The object itself is destroyed when the last DC or caller lets
    // go of it.
    t.objects.erase(reinterpret_cast<uintptr_t>(h));
    return TRUE;
}

int GetObject(HGDIOBJ h, int size, LPVOID out) {
    auto o = object(h);
    if (!o) return 0;
    // Shared ending of the cases below: a null buffer asks for the size, a buffer that is too
    // small gets 0 and no partial data, otherwise n bytes are copied and n is returned.
    auto copy = [&](const void* src, int n) {
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, src, size_t(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto p = std::static_pointer_cast<PENOBJ>(o);
        // Only the line style is reported; the type, cap and join bits that ExtCreatePen() stores
        // are masked off.
        LOGPEN lp{p->style & PS_STYLE_MASK, POINT{p->width, 0}, p->color};
        return copy(&lp, sizeof lp);
    }
    case OBJ_BRUSH: {
        auto b = std::static_pointer_cast<BRUSHOBJ>(o);
        LOGBRUSH lb{b->style, b->color, ULONG_PTR(b->hatch)};
        return copy(&lb, sizeof lb);
    }
    case OBJ_FONT:
        return copy(&std::static_pointer_cast<FONTOBJ>(o)->lf, sizeof(LOGFONT));
    case OBJ_BITMAP: {
        auto b = std::static_pointer_cast<BITMAPOBJ>(o);
        // Rows are counted in whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 * 2 = 4
        // bytes, and 5 pixels at 24 bits give 16. The bits pointer is null, so callers get the
        // dimensions only.
        BITMAP bm{0, b->img.width(), b->img.height(), LONG(((b->img.width() * b->bpp + 15) / 16) * 2),
                  1, WORD(b->bpp),   nullptr};
        return copy(&bm, sizeof bm);
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h) {
    // Objects are tried first, then DCs; a value found in neither map gives 0.
    if (auto o = object(h)) return o->type;
    if (DCOBJ* d = dc(static_cast<HDC>(h))) {
        if (d->kind == DCOBJ::Memory) return OBJ_MEMDC;
        if (d->kind == DCOBJ::Metafile) return OBJ_ENHMETADC;
        return OBJ_DC;
    }
    return 0;
}

BOOL GdiFlush() {
    return TRUE;
}
