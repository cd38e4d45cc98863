/*
 * Combines pen, pattern, source and destination colours by the GDI raster operations, and draws
 * with them in two ways. thin_line() sets single pixels in an image through apply_rop2(), while
 * GDIPAINTER opens a QPainter and gives it the matching composition mode from rop2_mode(). Pixels
 * are 32-bit values whose top byte is forced to 0xFF after each operation, since inverting or
 * XORing would otherwise clear the alpha. The dash position lives in the caller's LINESTYLE, so
 * the segments of a figure have to be drawn in order with the same one.
 */
#include "platform/gdi_raster.h"

#include <cstdlib>

namespace gdiimpl {

uint32_t apply_rop2(int rop, uint32_t p, uint32_t d) {
    uint32_t r;
    switch (rop) {
    case R2_BLACK:
        r = 0;
        break;
    case R2_NOTMERGEPEN:
        r = ~(p | d);
        break;
    case R2_MASKNOTPEN:
        r = ~p & d;
        break;
    case R2_NOTCOPYPEN:
        r = ~p;
        break;
    case R2_MASKPENNOT:
        r = p & ~d;
        break;
    case R2_NOT:
        r = ~d;
        break;
    case R2_XORPEN:
        r = p ^ d;
        break;
    case R2_NOTMASKPEN:
        r = ~(p & d);
        break;
    case R2_MASKPEN:
        r = p & d;
        break;
    case R2_NOTXORPEN:
        r = ~(p ^ d);
        break;
    case R2_NOP:
        r = d;
        break;
    case R2_MERGENOTPEN:
        r = ~p | d;
        break;
    case R2_MERGEPENNOT:
        r = p | ~d;
        break;
    case R2_MERGEPEN:
        r = p | d;
        break;
    case R2_WHITE:
        r = 0xFFFFFFFFu;
        break;
    default:
        r = p;
        break; // R2_COPYPEN
    }
    return r | 0xFF000000u;
}

// The operation's truth table: bit (P << 2 | S << 1 | D) of the code's third byte.
uint32_t apply_rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    // The common operations are answered directly; the others are built bit by bit from the code
    // below, with the same result.
    switch (rop) {
    case SRCCOPY:
        return s | 0xFF000000u;
    case SRCAND:
        return (s & d) | 0xFF000000u;
    case SRCPAINT:
        return (s | d) | 0xFF000000u;
    case SRCINVERT:
        return (s ^ d) | 0xFF000000u;
    case PATCOPY:
        return p | 0xFF000000u;
    case PATINVERT:
        return (p ^ d) | 0xFF000000u;
    case DSTINVERT:
        return ~d | 0xFF000000u;
    case BLACKNESS:
        return 0xFF000000u;
    case WHITENESS:
        return 0xFFFFFFFFu;
    default:
        break;
    }
    unsigned code = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        // Each set bit i adds the positions where pattern, source and destination have exactly the
        // values in i. For i = 5 that is p & ~s & d.
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r | 0xFF000000u;
}

// An operation uses an operand when its result changes with that operand for some inputs.
static bool uses(DWORD rop, unsigned bit) {
    unsigned code = (rop >> 16) & 0xFF;
    for (unsigned i = 0; i < 8; ++i)
        if (((code >> i) & 1) != ((code >> (i ^ bit)) & 1)) return true;
    return false;
}
bool rop3_uses_pattern(DWORD rop) {
    return uses(rop, 4);
}
bool rop3_uses_source(DWORD rop) {
    return uses(rop, 2);
}
bool rop3_uses_dest(DWORD rop) {
    return uses(rop, 1);
}

COLORREF mono_colour(COLORREF c) {
    long r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    long toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    long toBlack = r * r + g * g + b * b;
    // Compares squared distances. Grey 128 gives 48387 to white against 49152 to black and turns
    // white; grey 127 turns black. A tie would go to black.
    return toWhite < toBlack ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// Returns run lengths that alternate between on and off, starting with on. A null result with n =
// 0 means a line without gaps, which also covers PS_NULL, so callers must sort that style out
// themselves.
static const int* style_runs(UINT style, int& n) {
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6},
                     dashdotdot[] = {9, 3, 3, 3, 3, 3};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH:
        n = 2;
        return dash;
    case PS_DOT:
        n = 2;
        return dot;
    case PS_DASHDOT:
        n = 4;
        return dashdot;
    case PS_DASHDOTDOT:
        n = 6;
        return dashdotdot;
    default:
        n = 0;
        return nullptr;
    }
}

QRect thin_line(QImage& img, const QRegion& clip, QPoint a, QPoint b, bool lastPixel, uint32_t colour,
                int rop2, LINESTYLE& style, bool opaqueGaps, uint32_t gapColour) {
    if (rop2 == R2_NOP) return QRect();
    int runsN = 0;
    const int* runs = style_runs(style.style, runsN);
    int period = 0;
    for (int i = 0; i < runsN; ++i)
        period += runs[i];
    auto on = [&](int pos) {
        if (!runs) return true;
        // With dashes of 18 and 6 the period is 24: positions 0 to 17 are on, 18 to 23 off, and 24
        // starts the next dash.
        int k = pos % period;
        for (int i = 0; i < runsN; ++i) {
            if (k < runs[i]) return i % 2 == 0;
            k -= runs[i];
        }
        return true;
    };
    QRect bounds = clip.boundingRect() & device_extent(img);
    bool simple = clip.rectCount() <= 1;
    auto plot = [&](int x, int y) {
        bool draw = on(style.position);
        // Counted before the clip tests, so hidden pixels use up the pattern too and the dashes do
        // not shift when the clip changes.
        style.position++;
        if (!draw && !opaqueGaps) return;
        if (!bounds.contains(x, y)) return;
        // A clip of one rectangle is fully covered by the bounds test; only complex regions need
        // this slower one.
        if (!simple && !clip.contains(QPoint(x, y))) return;
        const uint32_t c = draw ? colour : gapColour;
        for_image_pixels(img, QPoint(x, y), [&](uint32_t& px) { px = apply_rop2(rop2, c, px); });
    };
    int x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int steps = std::max(dx, dy);
    if (steps == 0) {
        if (lastPixel) plot(x0, y0);
        return QRect(a, a).normalized();
    }
    // Bresenham's method, with the error starting at half the longer side. From (0,0) to (4,2) it
    // visits (0,0), (1,0), (2,1), (3,1) and, if lastPixel is set, (4,2).
    int err = (dx > dy ? dx : -dy) / 2;
    int x = x0, y = y0;
    for (int i = 0; i <= steps; ++i) {
        if (i == steps && !lastPixel) break;
        plot(x, y);
        // Both tests must use the error from before this step, because the first one changes err.
        int e2 = err;
        if (e2 > -dx) {
            err -= dy;
            x += sx;
        }
        if (e2 < dy) {
            err += dx;
            y += sy;
        }
    }
    return QRect(a, b).normalized();
}

QPainter::CompositionMode rop2_mode(int rop) {
    switch (rop) {
    case R2_BLACK:
        return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE:
        return QPainter::RasterOp_SetDestination;
    default:
        // Stands for R2_COPYPEN. R2_NOP would land here as well and paint, so GDIPAINTER turns it
        // away beforehand.
        return QPainter::CompositionMode_SourceOver;
    }
}

GDIPAINTER::GDIPAINTER(SURFACE& s, int rop2) {
    // Here and when begin() fails, ok_ stays false; callers must check ok() before they draw.
    if (!s.dev || rop2 == R2_NOP) return;
    if (!p_.begin(s.dev)) return;
    ok_ = true;
    p_.setRenderHint(QPainter::Antialiasing, false);
    // Set before the translation, so the clip is taken in device coordinates and is not moved by
    // the origin.
    p_.setClipRegion(s.clip);
    p_.translate(s.origin);
    // Raster operations exist only on the raster engine; printers draw in plain copy.
    if (s.img) p_.setCompositionMode(rop2_mode(rop2));
}

} // namespace gdiimpl
