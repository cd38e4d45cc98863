// Bitmaps, DIBs and blits: every raster operation of BitBlt, StretchBlt and PatBlt is evaluated per
// pixel from its truth table, with GDI's colour rules between monochrome and colour bitmaps.
#include <QPainter>
#include <cmath>
#include <cstring>

#include "platform/emfwriter.h"
#include "platform/gdi_raster.h"

using namespace gdiimpl;

namespace gdiimpl {
QRegion map_region(const DCSTATE& s, const QRegion& r);
}

namespace {

constexpr int MAX_SIDE = 32768;
constexpr long long MAX_PIXELS = 1LL << 28;

// Shared limit for new bitmaps and DIB headers. The product is taken in 64 bits, and zero or
// negative sides are refused: 32768 by 8192 is exactly 2^28 pixels and passes, 32768 by 8193 does
// not.
bool size_ok(long long w, long long h) {
    return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS;
}

// The pixels are held as 32-bit RGB whatever depth is asked for; bpp only records whether the
// bitmap counts as monochrome, so 4, 8 or 24 are stored as 32. A new bitmap starts opaque black,
// and the result is null when the size is refused or memory runs out.
HBITMAP new_bitmap(int w, int h, int bpp) {
    if (!size_ok(w, h)) return nullptr;
    auto b = std::make_shared<BITMAPOBJ>();
    b->img = QImage(w, h, QImage::Format_RGB32);
    if (b->img.isNull()) return nullptr;
    b->img.fill(0xFF000000u);
    b->bpp = bpp == 1 ? 1 : 32;
    return static_cast<HBITMAP>(add_object(b));
}

// ---- DIB layout ----
struct DIBINFO {
    int width = 0, height = 0; // height > 0: bottom-up
    int bpp = 0;
    DWORD compression = BI_RGB;
    // Offset from the start of the header to the colour table, so it also covers three masks that
    // follow a short header.
    size_t headerSize = 0;
    size_t colours = 0;    // colour-table entries
    size_t entryBytes = 4; // 3 for the old 12-byte header
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Bytes in a row, padded to a multiple of four.
    size_t stride = 0;
};

// Checks a DIB header and fills di with what the decoder needs. It reads no more than available
// bytes of the header and masks, but does not check that the colour table or pixels are there; a
// caller that knows the total size has to compare it itself, as bitmap_from_packed_dib does. On
// false, di may be partly filled and must not be used.
bool read_dib_info(const void* data, size_t available, DIBINFO& di) {
    auto* p = static_cast<const BYTE*>(data);
    if (!p || available < 4) return false;
    DWORD size;
    std::memcpy(&size, p, 4);
    // This header has unsigned 16-bit sides, so the height is never negative and the rows always
    // run bottom-up.
    if (size == 12) { // the old core header
        if (available < 12) return false;
        WORD w, h, planes, bpp;
        std::memcpy(&w, p + 4, 2);
        std::memcpy(&h, p + 6, 2);
        std::memcpy(&planes, p + 8, 2);
        std::memcpy(&bpp, p + 10, 2);
        di.width = w;
        di.height = h;
        di.bpp = bpp;
        di.headerSize = 12;
        di.entryBytes = 3;
        if (planes != 1) return false;
    } else {
        if (size < 40 || size > 124 || available < 40) return false;
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, 40);
        if (h.biPlanes != 1) return false;
        di.width = h.biWidth;
        di.height = h.biHeight;
        di.bpp = h.biBitCount;
        di.compression = h.biCompression;
        di.headerSize = size;
        if (h.biBitCount <= 8) {
            // A biClrUsed of 0 means a full table, 256 entries at 8 bits. More entries than the
            // depth can index are refused, which also bounds the table size.
            size_t full = size_t(1) << h.biBitCount;
            if (h.biClrUsed > full) return false;
            di.colours = h.biClrUsed ? h.biClrUsed : full;
        } else {
            di.colours = h.biClrUsed > 256 ? 0 : h.biClrUsed;
        }
        if (di.compression == BI_BITFIELDS) {
            if (di.bpp != 16 && di.bpp != 32) return false;
            // The masks sit in a header of 52 bytes or more, else right after it; either
            // way they must lie within what the caller has.
            const BYTE* m = size >= 52 ? p + 40 : p + size;
            if (size >= 52 && available < 52) return false;
            if (size < 52) {
                if (available < size + 12) return false;
                // With a 40-byte header the masks take bytes 40 to 51 and the colour table starts
                // at 52.
                di.headerSize = size + 12; // the masks follow the header
            }
            std::memcpy(di.masks, m, 12);
        } else if (di.compression != BI_RGB) {
            return false;
        } else if (di.bpp == 16) {
            // Plain 16-bit pixels are 5-5-5 with the top bit unused, so 0x7FFF is white.
            di.masks[0] = 0x7C00;
            di.masks[1] = 0x03E0;
            di.masks[2] = 0x001F;
        }
    }
    if (di.bpp != 1 && di.bpp != 4 && di.bpp != 8 && di.bpp != 16 && di.bpp != 24 && di.bpp != 32)
        return false;
    // llabs widens the height before the sign is dropped, so even the smallest int is measured
    // correctly and refused. From here on both sides fit an int and the byte counts cannot
    // overflow.
    if (!size_ok(di.width, std::llabs(di.height))) return false;
    // Rows are rounded up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    di.stride = ((size_t(di.width) * size_t(di.bpp) + 31) / 32) * 4;
    return true;
}

size_t table_bytes(const DIBINFO& di) {
    return di.colours * di.entryBytes;
}
size_t image_bytes(const DIBINFO& di) {
    return di.stride * size_t(std::llabs(di.height));
}

// Number of zero bits below the mask, 5 for 0x07E0. The test of m ends the loop for an empty mask,
// which gives 0.
int mask_shift(uint32_t m) {
    int s = 0;
    while (m && !(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}
// Length of the lowest unbroken run of ones, 6 for 0x07E0 and 0 for an empty mask.
int mask_bits(uint32_t m) {
    m >>= mask_shift(m);
    int n = 0;
    while (m & 1) {
        m >>= 1;
        ++n;
    }
    return n;
}
// Stretches a channel to 0..255 with rounding, so that the largest value becomes 255. With 5 bits,
// 31 gives 255 and 16 gives (16 * 255 + 15) / 31 = 132. Wider channels drop their low bits, so
// 10-bit 1023 becomes 255, and an absent channel is 0.
uint32_t scale_to_8(uint32_t v, int bits) {
    return bits <= 0   ? 0
           : bits >= 8 ? v >> (bits - 8)
                       : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

// Rows of a DIB as RGB32, top row first; `rows` from `first` (DIB scan lines count from the bottom
// of a bottom-up DIB).
QImage decode_dib(const DIBINFO& di, const BYTE* table, const BYTE* bits, UINT usage, int first, int rows,
                  const QImage* into = nullptr) {
    int H = int(std::llabs(di.height));
    // Given an image, the decoder works on a copy of it, which Qt separates from the original at
    // the first scanLine call. Pixels outside the decoded rows keep their old values, which lets
    // SetDIBits replace just a band.
    QImage img = into ? *into : QImage(di.width, H, QImage::Format_RGB32);
    if (!into) img.fill(0xFF000000u);
    std::vector<uint32_t> pal(di.colours);
    for (size_t i = 0; i < di.colours; ++i) {
        // Here the table holds 16-bit palette indices rather than colours, hence two bytes an
        // entry. The 0x01000000 flag marks a COLORREF as a palette index, which qcolor resolves.
        if (usage == DIB_PAL_COLORS) {
            WORD idx;
            std::memcpy(&idx, table + i * 2, 2);
            pal[i] = pixel_of(colorref(qcolor(0x01000000u | idx).rgb()));
        } else {
            // Table entries are stored blue, green, red.
            const BYTE* e = table + i * di.entryBytes;
            pal[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }
    int rs = mask_shift(di.masks[0]), gs = mask_shift(di.masks[1]), bs = mask_shift(di.masks[2]);
    int rb = mask_bits(di.masks[0]), gb = mask_bits(di.masks[1]), bb = mask_bits(di.masks[2]);
    for (int k = 0; k < rows; ++k) {
        int line = first + k; // DIB scan line
        if (line < 0 || line >= H) continue;
        int y = di.height > 0 ? H - 1 - line : line;
        if (y >= img.height()) continue;
        // The buffer starts at scan line first, so rows are counted by k and not by line.
        const BYTE* row = bits + di.stride * size_t(k);
        auto* out = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < di.width && x < img.width(); ++x) {
            uint32_t c = 0xFF000000u;
            switch (di.bpp) {
            case 1: {
                // The leftmost pixel is the highest bit: byte 0x80 sets pixel 0 only.
                size_t i = (row[x / 8] >> (7 - x % 8)) & 1;
                c = i < pal.size() ? pal[i] : 0xFF000000u;
                break;
            }
            case 4: {
                // The left pixel is the high half of the byte, so 0x3A holds index 3 and then 10.
                // An index past a shortened colour table becomes black instead of reading beyond
                // pal.
                size_t i = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                c = i < pal.size() ? pal[i] : 0xFF000000u;
                break;
            }
            case 8: {
                size_t i = row[x];
                c = i < pal.size() ? pal[i] : 0xFF000000u;
                break;
            }
            case 16: {
                uint32_t v = uint32_t(row[x * 2] | (row[x * 2 + 1] << 8));
                c = 0xFF000000u | (scale_to_8((v & di.masks[0]) >> rs, rb) << 16) |
                    (scale_to_8((v & di.masks[1]) >> gs, gb) << 8) | scale_to_8((v & di.masks[2]) >> bs, bb);
                break;
            }
            case 24:
                c = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) |
                    row[x * 3];
                break;
            case 32: {
                uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                if (di.compression == BI_BITFIELDS)
                    c = 0xFF000000u | (scale_to_8((v & di.masks[0]) >> rs, rb) << 16) |
                        (scale_to_8((v & di.masks[1]) >> gs, gb) << 8) |
                        scale_to_8((v & di.masks[2]) >> bs, bb);
                else
                    c = 0xFF000000u | (v & 0xFFFFFF);
                break;
            }
            }
            out[x] = c;
        }
    }
    return img;
}

// The colours a DIB of a depth below 16 bits is written with.
std::vector<uint32_t> standard_palette(int bpp, bool mono) {
    std::vector<uint32_t> p;
    if (bpp == 1) return {0xFF000000u, 0xFFFFFFFFu};
    static const COLORREF vga[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    (void)mono;
    for (COLORREF c : vga)
        p.push_back(pixel_of(c));
    // The 16 fixed colours are followed by a 6 by 6 by 6 cube in steps of 51, which makes 16 + 216
    // = 232 entries.
    if (bpp == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back(0xFF000000u | (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) |
                                uint32_t(b * 51));
        while (p.size() < 256) {
            // The last 24 entries are greys: entry 232 is 0, entry 233 is 10 and entry 255 is 230.
            int v = int(p.size() - 232) * 10;
            p.push_back(0xFF000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | uint32_t(v));
        }
    }
    return p;
}

// Index of the entry with the least squared RGB distance. On a tie the lower index wins, an exact
// match ends the search, and an empty palette gives 0. The alpha byte is ignored.
size_t nearest(const std::vector<uint32_t>& pal, uint32_t c) {
    size_t best = 0;
    long bd = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
        long dr = long((pal[i] >> 16) & 0xFF) - long((c >> 16) & 0xFF),
             dg = long((pal[i] >> 8) & 0xFF) - long((c >> 8) & 0xFF),
             db = long(pal[i] & 0xFF) - long(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bd < 0 || d < bd) {
            bd = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

// ---- Blits ----
struct PATTERN {
    bool solid = true;
    uint32_t colour = 0xFF000000u;
    QImage tile;
    QPoint org;
    uint32_t at(int x, int y) const {
        if (solid) return colour;
        int w = tile.width(), h = tile.height();
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again: with a tile 8 wide and its origin at 0, x = -1 gives -1, then 7,
        // the last column.
        int tx = ((x - org.x()) % w + w) % w, ty = ((y - org.y()) % h + h) % h;
        return reinterpret_cast<const uint32_t*>(tile.constScanLine(ty))[tx] | 0xFF000000u;
    }
};

PATTERN pattern_of(const DCOBJ& d, const SURFACE& s) {
    PATTERN p;
    const auto& b = d.s.brush;
    // Brush colours are reduced through mono_colour on a monochrome surface before they meet the
    // raster operation.
    auto col = [&](COLORREF c) { return pixel_of(s.mono ? mono_colour(c & 0xFFFFFF) : c & 0xFFFFFF); };
    if (!b || b->style == BS_NULL) {
        p.colour = col(RGB(255, 255, 255));
        p.colour = 0xFF000000u;
        return p;
    }
    // The surface origin is added because raster_blit asks for pattern pixels in surface
    // coordinates, which include it.
    p.org = d.s.brushOrg + s.origin;
    if (b->style == BS_SOLID) {
        // The stock DC brush has no fixed colour of its own here; the one currently set in the DC
        // is used.
        p.colour = col(b->stockIndex == DC_BRUSH ? d.s.dcBrush : b->color);
        return p;
    }
    p.solid = false;
    if (b->style == BS_HATCHED) {
        p.tile =
            hatch_image(b->hatch, col(b->color), col(d.s.bk), true).convertToFormat(QImage::Format_RGB32);
    } else {
        p.tile = b->pattern.convertToFormat(QImage::Format_RGB32);
        // A monochrome pattern takes its colours from the DC at the time of drawing: set pixels
        // get the background colour, clear ones the text colour. Only the tile is recoloured, as
        // setPixel separates it from the brush's image, so the same brush can serve another DC
        // with other colours.
        if (b->monoPattern)
            for (int y = 0; y < p.tile.height(); ++y)
                for (int x = 0; x < p.tile.width(); ++x)
                    p.tile.setPixel(x, y, (p.tile.pixel(x, y) & 0xFFFFFF) ? col(d.s.bk) : col(d.s.text));
    }
    // Without a tile, at would divide by a width of 0, so the pattern falls back to its solid
    // colour.
    if (p.tile.isNull()) p.solid = true;
    return p;
}

// The source pixels as the destination sees them: monochrome to colour takes the destination's text
// (black) and background (white) colours; colour to monochrome makes the source's background colour
// white and everything else black.
QImage converted_source(const QImage& src, bool srcMono, const DCOBJ& srcDc, bool dstMono,
                        const DCOBJ& dstDc) {
    if (srcMono && !dstMono) {
        QImage out = src.convertToFormat(QImage::Format_RGB32);
        uint32_t fg = pixel_of(dstDc.s.text), bg = pixel_of(dstDc.s.bk);
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                row[x] = (row[x] & 0xFFFFFF) ? bg : fg;
        }
        return out;
    }
    if (!srcMono && dstMono) {
        QImage out = src.convertToFormat(QImage::Format_RGB32);
        // Only an exact match with the source DC's background becomes white. With a white
        // background, 0xFEFEFE already turns black. Alpha is masked off on both sides of the
        // comparison.
        uint32_t bk = pixel_of(srcDc.s.bk) & 0xFFFFFF;
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                row[x] = (row[x] & 0xFFFFFF) == bk ? 0xFFFFFFFFu : 0xFF000000u;
        }
        return out;
    }
    return src;
}

// Maps both corners of a logical rectangle and orders them, reporting through the flags whether an
// axis ran backwards, from a negative extent or from the mapping. QRect's corners are inclusive,
// hence the -1: device edges 10 and 15 give columns 10 to 14, width 5. An extent of 0 gives an
// empty rectangle, which callers test for.
QRect device_rect_of(const DCSTATE& s, int x, int y, int w, int h, bool& flipX, bool& flipY) {
    QPoint a = lp_to_dp(s, x, y), b = lp_to_dp(s, x + w, y + h);
    flipX = b.x() < a.x();
    flipY = b.y() < a.y();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Applies rop over the destination rectangle (device coordinates) with an optional source image
// already stretched to the destination's image pixels (target_size) and converted.
bool raster_blit(DCOBJ& d, SURFACE& s, const QRect& dr, const QImage* src, DWORD rop) {
    if (dr.isEmpty()) return true;
    QRect target = dr.translated(s.origin);
    if (!s.img) { // printers: plain copies only
        QPainter p(s.dev);
        p.setClipRegion(s.clip);
        if (src)
            p.drawImage(target, *src);
        else if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)
            p.fillRect(target, rop == BLACKNESS   ? Qt::black
                               : rop == WHITENESS ? Qt::white
                                                  : QColor(pattern_of(d, s).colour));
        return true;
    }
    PATTERN pat = pattern_of(d, s);
    bool usesS = rop3_uses_source(rop);
    QImage& img = *s.img;
    // Image pixels (several a device pixel on a high-density screen), the pattern by device pixel.
    const QRect imageTarget = image_rect(img, target);
    QRegion area = s.clip.intersected(target);
    // The rectangles of a QRegion do not overlap. Operations that read the destination depend on
    // this, as inverting a pixel twice would restore it.
    for (const QRect& dev : area) {
        const QRect r = image_rect(img, dev) & img.rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
            // Source positions count from the whole target and not from the clipped piece, so
            // clipping does not shift the picture.
            const int sy = y - imageTarget.top();
            const uint32_t* srow = src && usesS && sy < src->height()
                                       ? reinterpret_cast<const uint32_t*>(src->constScanLine(sy))
                                       : nullptr;
            const int py = device_coord(img, y);
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = x - imageTarget.left();
                uint32_t sp = srow && sx < src->width() ? srow[sx] : 0xFF000000u;
                // The old pixel goes in as the destination operand and is then overwritten, so
                // each pixel needs just one visit.
                row[x] = apply_rop3(rop, pat.at(device_coord(img, x), py), sp, row[x]);
            }
        }
    }
    touched(s, target);
    return true;
}

// The size in image pixels of a destination rectangle (device coordinates) of a surface.
QSize target_size(const SURFACE& s, const QRect& dr) {
    return s.img ? image_rect(*s.img, dr.translated(s.origin)).size() : dr.size();
}

// Picks the nearest source pixel without blending, which keeps monochrome and exactly matched
// colours intact. From 4 columns to 2 it takes columns 0 and 2; from 2 to 4 it takes 0, 0, 1, 1,
// or 1, 1, 0, 0 when flipped.
QImage stretch(const QImage& src, int w, int h, bool flipX, bool flipY) {
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        int sy = int((long long)(flipY ? h - 1 - y : y) * src.height() / h);
        const auto* srow =
            reinterpret_cast<const uint32_t*>(src.constScanLine(std::clamp(sy, 0, src.height() - 1)));
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sx = int((long long)(flipX ? w - 1 - x : x) * src.width() / w);
            row[x] = srow[std::clamp(sx, 0, src.width() - 1)];
        }
    }
    return out;
}

// Common path of PatBlt, BitBlt and StretchBlt. It copies the source pixels, records the call if
// the destination has a metafile writer, then converts, stretches and combines them on the
// destination's surface if there is one. All extents are logical units of their own DC.
BOOL blit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
    DCOBJ* d = dc(hdst);
    if (!d) return FALSE;
    bool needSrc = rop3_uses_source(rop);
    // The source DC is looked up only when the operation reads it, so BLACKNESS or PATCOPY work
    // with a null source handle.
    DCOBJ* sd = needSrc ? dc(hsrc) : nullptr;
    if (needSrc && !sd) return FALSE;
    bool fx = false, fy = false;
    QRect dr = device_rect_of(d->s, x, y, w, h, fx, fy);
    QImage srcImg;
    bool srcMono = false;
    if (needSrc) {
        SURFACE ss;
        // A source has to have an image to read from; a surface without one, such as a printer,
        // makes the call fail.
        if (!surface(*sd, ss) || !ss.img) return FALSE;
        bool sfx = false, sfy = false;
        QRect sr = device_rect_of(sd->s, xs, ys, ws, hs, sfx, sfy).translated(ss.origin);
        if (sr.isEmpty()) return TRUE;
        // This is a real copy, so a blit within one bitmap, as in scrolling, cannot read pixels it
        // has already overwritten.
        srcImg = ss.img->copy(image_rect(*ss.img, sr)); // outside the source: black
        srcMono = ss.mono;
        // Mirroring on both sides cancels out; only a difference between source and destination
        // flips the picture.
        fx = fx != sfx;
        fy = fy != sfy;
    }
    if (d->emf) {
        if (needSrc && !srcImg.isNull()) {
            // The record holds a 24-bit colour DIB, so a monochrome source is given the
            // destination's text and background colours here, as for a colour surface.
            QImage shown = stretch(converted_source(srcImg, srcMono, *sd, false, *d),
                                   std::max(1, srcImg.width()), std::max(1, srcImg.height()), fx, fy);
            d->emf->stretch_dibits(RECT{x, y, x + w, y + h}, dib24_of(shown), rop, dr);
        } else {
            d->emf->pattern_blt(RECT{x, y, x + w, y + h}, rop, dr);
        }
    }
    SURFACE s;
    // A metafile DC may have no surface to draw on; the record made above is then the whole
    // result.
    if (!surface(*d, s)) return d->emf ? TRUE : FALSE;
    if (!needSrc) return raster_blit(*d, s, dr, nullptr, rop) ? TRUE : FALSE;
    QImage conv = converted_source(srcImg, srcMono, *sd, s.mono, *d);
    const QSize to = target_size(s, dr);
    QImage st = stretch(conv, to.width(), to.height(), fx, fy);
    return raster_blit(*d, s, dr, &st, rop) ? TRUE : FALSE;
}

} // namespace

namespace gdiimpl {

// Builds a packed DIB: a 40-byte header directly followed by the pixels, with no colour table. An
// image 3 pixels wide uses 9 of each row's 12 bytes, and the vector's initial zeros supply the
// padding.
std::vector<BYTE> dib24_of(const QImage& img) {
    int w = img.width(), h = img.height();
    size_t stride = ((size_t(w) * 24 + 31) / 32) * 4;
    std::vector<BYTE> out(40 + stride * size_t(h), 0);
    BITMAPINFOHEADER bh{40, w, h, 1, 24, BI_RGB, DWORD(stride * size_t(h)), 0, 0, 0, 0};
    std::memcpy(out.data(), &bh, 40);
    for (int y = 0; y < h; ++y) {
        // The positive height in the header means bottom-up, so image row 0 goes last.
        BYTE* row = out.data() + 40 + stride * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            QRgb c = img.pixel(x, y);
            row[x * 3] = BYTE(qBlue(c));
            row[x * 3 + 1] = BYTE(qGreen(c));
            row[x * 3 + 2] = BYTE(qRed(c));
        }
    }
    return out;
}

// Decodes the entire DIB, so bits must hold every row, and the colour table must directly follow
// the header or its masks. A refused header gives a null image.
QImage dib_image(const BITMAPINFO* info, const void* bits) {
    DIBINFO di;
    if (!info || !bits || !read_dib_info(info, 124, di)) return QImage();
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + di.headerSize;
    return decode_dib(di, table, static_cast<const BYTE*>(bits), DIB_RGB_COLORS, 0,
                      int(std::llabs(di.height)));
}

bool draw_qimage(HDC hdc, int x, int y, int w, int h, const QImage& img) {
    DCOBJ* d = dc(hdc);
    if (!d || img.isNull()) return false;
    bool fx, fy;
    QRect dr = device_rect_of(d->s, x, y, w, h, fx, fy);
    if (d->emf) {
        // The 24-bit record carries no alpha, so the picture is first laid over white; transparent
        // parts appear white when the metafile is played.
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(0xFFFFFFFFu);
        QPainter p(&flat);
        p.drawImage(0, 0, img);
        // The painter has to finish before the image's pixels are read.
        p.end();
        d->emf->stretch_dibits(RECT{x, y, x + w, y + h}, dib24_of(flat), SRCCOPY, dr);
    }
    SURFACE s;
    if (!surface(*d, s)) return d->emf != nullptr;
    GDIPAINTER gp(s, R2_COPYPEN);
    if (!gp.ok()) return false;
    gp.p().drawImage(QRectF(dr.left(), dr.top(), dr.width(), dr.height()), img.mirrored(fx, fy));
    gp.p().end();
    touched(s, dr.translated(s.origin));
    return true;
}

} // namespace gdiimpl

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    // No source is passed on, so operations that need one are refused here.
    if (rop3_uses_source(rop)) return FALSE;
    return blit(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    DCOBJ* d = dc(dst);
    DCOBJ* sd = dc(src);
    if (!d) return FALSE;
    // The source extent is the same number of device pixels as the destination's.
    int ws = w, hs = h;
    if (sd) {
        double kx = scale_x(d->s) / scale_x(sd->s), ky = scale_y(d->s) / scale_y(sd->s);
        // If the destination has 2 device pixels a unit and the source 1, a width of 10 covers 20
        // pixels and needs 20 source units. The contents are then copied at their own size, where
        // StretchBlt would scale them.
        ws = int(std::lround(w * kx));
        hs = int(std::lround(h * ky));
    }
    return blit(dst, x, y, w, h, src, xs, ys, ws, hs, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
    return blit(dst, x, y, w, h, src, xs, ys, ws, hs, rop);
}

// ---- Bitmaps ----
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1) return nullptr;
    // A side of 0 gives a 1 by 1 monochrome bitmap and not a failure, as in GDI.
    if (w == 0 || h == 0) w = h = 1, bpp = 1;
    HBITMAP hb = new_bitmap(w, h, int(bpp));
    auto b = object_as<BITMAPOBJ>(hb, OBJ_BITMAP);
    if (!b || !bits) return hb;
    auto* p = static_cast<const BYTE*>(bits);
    // Differs from a DIB's 32-bit padding: 3 pixels at 24 bits take (72 + 15) / 16 = 5 words, so
    // 10 bytes, where a DIB row takes 12.
    size_t stride = ((size_t(w) * bpp + 15) / 16) * 2; // device-dependent rows are word-aligned, top-down
    for (int y = 0; y < h; ++y) {
        const BYTE* row = p + stride * size_t(y);
        auto* out = reinterpret_cast<uint32_t*>(b->img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
                break;
            case 24:
                out[x] = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) |
                         row[x * 3];
                break;
            case 32: {
                uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                out[x] = 0xFF000000u | (v & 0xFFFFFF);
                break;
            }
            default:
                break;
            }
        }
    }
    return hb;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
    DCOBJ* d = dc(hdc);
    if (!d) return nullptr;
    if (w == 0 || h == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    // A memory DC's bitmap decides the format, the monochrome default bitmap included (as in Win32).
    bool mono = d->kind == DCOBJ::Memory && d->s.bitmap && d->s.bitmap->bpp == 1 && !d->external;
    return new_bitmap(w, h, mono ? 1 : 32);
}

// Bytes between the header and the pixels of a packed DIB, for example 256 * 4 = 1024 for an 8-bit
// DIB with biClrUsed 0. A header that is refused gives 0.
size_t dib_colour_table_bytes(const BITMAPINFOHEADER& h) {
    DIBINFO di;
    if (!read_dib_info(&h, sizeof h, di)) return 0;
    return table_bytes(di) + (di.headerSize > h.biSize ? di.headerSize - h.biSize : 0);
}

size_t dib_image_bytes(const BITMAPINFOHEADER& h) {
    DIBINFO di;
    if (!read_dib_info(&h, sizeof h, di)) return 0;
    return image_bytes(di);
}

int SetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    auto b = object_as<BITMAPOBJ>(bmp, OBJ_BITMAP);
    DIBINFO di;
    if (!b || !bits || !info || !read_dib_info(info, 124, di)) return 0;
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + di.headerSize;
    int H = int(std::llabs(di.height));
    // The count is cut to the scan lines left: with 100 rows and a start of 90, a request for 20
    // sets 10. This is also the number returned.
    int n = int(std::min<long long>(lines, std::max(0, H - int(start))));
    QImage img = decode_dib(di, table, static_cast<const BYTE*>(bits), usage, int(start), n, &b->img);
    // A monochrome bitmap has to stay black and white, because blits and GetDIBits rely on that
    // when they treat it as such.
    if (b->bpp == 1)
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, pixel_of(mono_colour(colorref(img.pixel(x, y)))));
    b->img = img;
    return n;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    DIBINFO di;
    if (!read_dib_info(header, sizeof(BITMAPINFOHEADER), di)) return nullptr;
    // The header decides only the size; the depth follows the DC, so a memory DC holding a
    // monochrome bitmap gives a monochrome one. Without a DC the bitmap is in colour.
    HBITMAP hb = hdc ? CreateCompatibleBitmap(hdc, di.width, int(std::llabs(di.height)))
                     : new_bitmap(di.width, int(std::llabs(di.height)), 32);
    if (!hb) return nullptr;
    if ((init & CBM_INIT) && bits && info)
        SetDIBits(hdc, hb, 0, UINT(std::llabs(di.height)), bits, info, usage);
    return hb;
}

int GetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT) {
    auto b = object_as<BITMAPOBJ>(bmp, OBJ_BITMAP);
    if (!b || !info || info->bmiHeader.biSize < 40) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    int W = b->img.width(), H = b->img.height();
    // Only the header is filled in on this path; no colour table or pixels are written, whatever
    // bits is.
    if (h.biBitCount == 0) { // the caller asks for the bitmap's own description
        h.biWidth = W;
        h.biHeight = H;
        h.biPlanes = 1;
        h.biBitCount = WORD(b->bpp == 1 ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(((size_t(W) * h.biBitCount + 31) / 32) * 4 * size_t(H));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return H;
    }
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    if (h.biWidth != W) h.biWidth = W;
    if (h.biHeight == 0) h.biHeight = H;
    // The caller's sign of biHeight chooses the row order and is kept, while the size itself is
    // replaced by the bitmap's own.
    bool bottomUp = h.biHeight > 0;
    h.biHeight = bottomUp ? H : -H;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    size_t stride = ((size_t(W) * size_t(bpp) + 31) / 32) * 4;
    h.biSizeImage = DWORD(stride * size_t(H));
    std::vector<uint32_t> pal;
    if (bpp <= 8) {
        pal = standard_palette(bpp, b->bpp == 1);
        h.biClrUsed = 0;
        for (size_t i = 0; i < pal.size(); ++i) {
            RGBQUAD q{BYTE(pal[i] & 0xFF), BYTE((pal[i] >> 8) & 0xFF), BYTE((pal[i] >> 16) & 0xFF), 0};
            // The table goes right behind the header, even when bits is null, so the caller's
            // buffer needs room for it: 8 bytes at 1 bit, 64 at 4 bits and 1024 at 8 bits.
            std::memcpy(reinterpret_cast<BYTE*>(info) + h.biSize + i * 4, &q, 4);
        }
    }
    // Without a pixel buffer the caller gets the header, including biSizeImage to allocate by, and
    // the table.
    if (!bits) return H;
    int n = int(std::min<long long>(lines, std::max(0, H - int(start))));
    auto* out = static_cast<BYTE*>(bits);
    for (int k = 0; k < n; ++k) {
        int line = int(start) + k;
        int y = bottomUp ? H - 1 - line : line;
        const auto* row = reinterpret_cast<const uint32_t*>(b->img.constScanLine(y));
        BYTE* dst = out + stride * size_t(k);
        // The 1-bit and 4-bit cases only OR bits in, so the row has to start at zero; this also
        // clears the padding.
        std::memset(dst, 0, stride);
        for (int x = 0; x < W; ++x) {
            uint32_t c = row[x];
            switch (bpp) {
            case 1:
                // Index 1 is white. Mid-grey 0x808080 lies nearer to white (127 a channel) than to
                // black (128), so its bit is set.
                if ((c & 0xFFFFFF) && nearest(pal, c)) dst[x / 8] |= BYTE(0x80 >> (x % 8));
                break;
            case 4:
                dst[x / 2] |= BYTE(nearest(pal, c) << (x % 2 ? 0 : 4));
                break;
            case 8:
                dst[x] = BYTE(nearest(pal, c));
                break;
            case 24:
                dst[x * 3] = BYTE(c & 0xFF);
                dst[x * 3 + 1] = BYTE((c >> 8) & 0xFF);
                dst[x * 3 + 2] = BYTE((c >> 16) & 0xFF);
                break;
            case 32: {
                uint32_t v = c & 0xFFFFFF;
                std::memcpy(dst + x * 4, &v, 4);
                break;
            }
            }
        }
    }
    return n;
}

HBITMAP bitmap_from_packed_dib(const void* data, size_t size) {
    DIBINFO di;
    if (!read_dib_info(data, size, di)) return nullptr;
    size_t need = di.headerSize + table_bytes(di) + image_bytes(di);
    // All three parts are checked against the given size before the decoder touches the table or
    // pixels, as the decoder has no limit of its own.
    if (need > size) return nullptr;
    auto* p = static_cast<const BYTE*>(data);
    const BYTE* table = p + di.headerSize;
    QImage img =
        decode_dib(di, table, table + table_bytes(di), DIB_RGB_COLORS, 0, int(std::llabs(di.height)));
    // A 1-bit DIB counts as monochrome only if its pixels are pure black and white. One with, say,
    // red and white entries becomes a colour bitmap, since a monochrome one would take on the text
    // and background colours when blitted.
    bool mono = di.bpp == 1;
    if (mono)
        for (int y = 0; y < img.height() && mono; ++y)
            for (int x = 0; x < img.width(); ++x) {
                uint32_t c = img.pixel(x, y) & 0xFFFFFF;
                if (c != 0 && c != 0xFFFFFF) {
                    mono = false;
                    break;
                }
            }
    HBITMAP hb = new_bitmap(img.width(), img.height(), mono ? 1 : 32);
    if (auto b = object_as<BITMAPOBJ>(hb, OBJ_BITMAP)) b->img = img;
    return hb;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    DCOBJ* d = dc(hdc);
    DIBINFO di;
    if (!d || !bits || !info || !read_dib_info(info, 124, di) || ws == 0 || hs == 0) return 0;
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + di.headerSize;
    int H = int(std::llabs(di.height));
    QImage full = decode_dib(di, table, static_cast<const BYTE*>(bits), usage, 0, H);
    // The source origin of a bottom-up DIB counts from its bottom row.
    int top = di.height > 0 ? H - ys - hs : ys;
    QImage part =
        full.copy(QRect(std::min(xs, xs + ws), std::min(top, top + hs), std::abs(ws), std::abs(hs)));
    bool fx = false, fy = false;
    QRect dr = device_rect_of(d->s, x, y, w, h, fx, fy);
    if (ws < 0) fx = !fx;
    if (hs < 0) fy = !fy;
    // Recorded from the decoded part before any reduction to monochrome, so the metafile keeps the
    // full colours.
    if (d->emf) d->emf->stretch_dibits(RECT{x, y, x + w, y + h}, dib24_of(part.mirrored(fx, fy)), rop, dr);
    SURFACE s;
    if (!surface(*d, s)) return d->emf ? std::abs(hs) : 0;
    QImage conv = part;
    if (s.mono)
        for (int yy = 0; yy < conv.height(); ++yy)
            for (int xx = 0; xx < conv.width(); ++xx)
                conv.setPixel(xx, yy, pixel_of(mono_colour(colorref(conv.pixel(xx, yy)))));
    const QSize to = target_size(s, dr);
    // At least one pixel each way keeps the stretched image valid when the destination is empty;
    // raster_blit then returns without drawing.
    QImage st = stretch(conv, std::max(1, to.width()), std::max(1, to.height()), fx, fy);
    raster_blit(*d, s, dr, &st, rop);
    return std::abs(hs);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    DIBINFO di;
    if (!bits || !info || !read_dib_info(info, 124, di)) return 0;
    // The band of scan lines given, placed as part of the whole DIB.
    int H = int(std::llabs(di.height));
    std::vector<BYTE> whole(image_bytes(di), 0);
    int n = int(std::min<long long>(lines, std::max(0, H - int(start))));
    // The band goes where its first scan line belongs, so the header's row numbering still holds:
    // with 32-byte rows and a start of 10 it begins at byte 320.
    std::memcpy(whole.data() + di.stride * start, bits, di.stride * size_t(n));
    // Source and destination get the same extents, and the result is the number of lines supplied,
    // not the height drawn.
    return StretchDIBits(hdc, x, y, int(w), int(h), xs, ys, int(w), int(h), whole.data(), info, usage,
                         SRCCOPY)
               ? n
               : 0;
}
