// The drawing core's font text and bitmaps on the platform: the graphics wrapper draws into
// memory bitmaps compatible with the screen, whose pixels are then read back as a raster.
#include <map>

#include "output/dvc.h"
#include "output/dvcgraphics.h"
#include "platform/sheencall.h"
#include "platform/wingdi.h"

// Copies the record field by field into a cleared LOGFONT. The face arrays must be of equal size,
// and the last byte is then forced to zero, so a name that fills the whole array loses its final
// character.
void logfont_from_record(const FONTRECORD& f, LOGFONT& lf) {
    lf = LOGFONT{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strike_out;
    lf.lfCharSet = f.charset;
    lf.lfOutPrecision = f.out_precision;
    lf.lfClipPrecision = f.clip_precision;
    lf.lfQuality = f.quality;
    lf.lfPitchAndFamily = f.pitch_and_family;
    static_assert(sizeof lf.lfFaceName == sizeof f.face);
    for (size_t i = 0; i < sizeof f.face; ++i)
        lf.lfFaceName[i] = f.face[i];
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
}

namespace {

LOGFONT logfont_of(const FONTRECORD& f) {
    LOGFONT lf;
    logfont_from_record(f, lf);
    return lf;
}

int text_size(const FONTRECORD& font, const char* text, float* width, float* height) {
    const LOGFONT lf = logfont_of(font);
    return _gdiplus_textsize(&lf, text, width, height);
}

// The bitmap selected into each raster context, and the one it replaced.
struct RASTER {
    HBITMAP bitmap;
    HGDIOBJ previous;
};
std::map<HDC, RASTER>& rasters() {
    // Created on first use and shared by raster_begin, which adds an entry, and raster_end, which
    // removes it.
    static std::map<HDC, RASTER> open;
    return open;
}

// Answers a memory context with a black w by h bitmap selected, or null when the context or the
// bitmap could not be made. Each context answered must be given to raster_end.
HDC raster_begin(int32_t w, int32_t h) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC context = CreateCompatibleDC(screen);
    // The bitmap is made from the screen context, not the new memory context: that one still holds
    // its initial monochrome bitmap, and a bitmap compatible with it would have no colours.
    HBITMAP bitmap = context != nullptr ? CreateCompatibleBitmap(screen, w, h) : nullptr;
    if (screen != nullptr) DeleteDC(screen);
    if (bitmap == nullptr) {
        if (context != nullptr) DeleteDC(context);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(context, bitmap);
    // A new bitmap's pixels are undefined until something is painted on them.
    PatBlt(context, 0, 0, w, h, BLACKNESS);
    rasters()[context] = {bitmap, previous};
    return context;
}

void raster_end(HDC context) {
    auto it = rasters().find(context);
    // A null context, or one already ended, is not in the map and is ignored.
    if (it == rasters().end()) return;
    // GDI does not delete a bitmap that is still selected, so the earlier one goes back first.
    SelectObject(context, it->second.previous);
    DeleteObject(it->second.bitmap);
    DeleteDC(context);
    rasters().erase(it);
}

void draw_text(HDC context, const DVCMATRIX& m, const FONTRECORD& font, int justification, const char* text,
               const char* attributes, int32_t colour) {
    const float matrix[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
    const LOGFONT lf = logfont_of(font);
    _gdiplus_drawtext(context, matrix, &lf, justification, text, attributes, static_cast<COLORREF>(colour));
}

void draw_bitmap(HDC context, const POINT* corners, const void* bits, const BITMAPINFO* info,
                 int32_t colour) {
    _gdiplus_drawbitmap(context, corners, bits, info, static_cast<COLORREF>(colour));
}

const DVCGRAPHICS platform = [] {
    DVCGRAPHICS g;
    g.text_size = text_size;
    g.raster_begin = raster_begin;
    g.raster_end = raster_end;
    g.draw_text = draw_text;
    g.draw_bitmap = draw_bitmap;
    g.get_pixel = GetPixel;
    return g;
}();

} // namespace

const DVCGRAPHICS* platform_dvc_graphics() {
    return &platform;
}
