#include "output/dibfile.h"

#include <cstring>
#include <vector>

#include "platform/filebeside.h"
#include "platform/lefield.h"
#include "platform/winbase.h"

namespace {

constexpr size_t INFO_HEADER = 40, CORE_HEADER = 12, FILE_HEADER = 14;

int depth_for(int bits) {
    for (int d : {1, 4, 8, 16, 24, 32})
        if (bits <= d) return d;
    return 32;
}

// The information header in its stored form.
void put_info_header(uint8_t* p, int32_t width, int32_t height, int bits, uint32_t image_size) {
    std::memset(p, 0, INFO_HEADER);
    put_le32(p, INFO_HEADER);
    put_le32(p + 4, static_cast<uint32_t>(width));
    put_le32(p + 8, static_cast<uint32_t>(height));
    put_le16(p + 12, 1);
    put_le16(p + 14, static_cast<uint16_t>(bits));
    put_le32(p + 16, 0); // no compression
    put_le32(p + 20, image_size);
}

// The packed bitmap: header, colour table and pixels.
bool packed_bitmap(HBITMAP bitmap, int bits, std::vector<uint8_t>& out) {
    BITMAP bm{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    const int depth = depth_for(bits > 0 ? bits : bm.bmPlanes * bm.bmBitsPixel);
    const uint64_t stride = (static_cast<uint64_t>(depth) * static_cast<uint64_t>(bm.bmWidth) + 31) / 32 * 4;
    const uint64_t image = stride * static_cast<uint64_t>(bm.bmHeight);
    if (image > 0x7FFFFFFFu) return false;
    uint8_t header[INFO_HEADER];
    put_info_header(header, bm.bmWidth, bm.bmHeight, depth, static_cast<uint32_t>(image));
    const size_t table = static_cast<size_t>(dib_colour_table_size(header));
    out.assign(INFO_HEADER + table + image, 0);
    // GetDIBits fills a BITMAPINFO in memory; the stored header is copied from it field by
    // field afterwards.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = bm.bmWidth;
    bi->bmiHeader.biHeight = bm.bmHeight;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(depth);
    bi->bmiHeader.biCompression = BI_RGB;
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                                out.data() + INFO_HEADER + table, bi, DIB_RGB_COLORS);
    if (screen != nullptr) DeleteDC(screen);
    if (lines != bm.bmHeight) return false;
    std::memcpy(out.data(), header, INFO_HEADER);
    for (size_t i = 0; i < table / 4; ++i) {
        const RGBQUAD& q = bi->bmiColors[i];
        uint8_t* e = out.data() + INFO_HEADER + 4 * i;
        e[0] = q.rgbBlue;
        e[1] = q.rgbGreen;
        e[2] = q.rgbRed;
        e[3] = 0;
    }
    return true;
}

HGLOBAL to_global(const uint8_t* data, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    if (h == nullptr) return nullptr;
    void* p = GlobalLock(h);
    if (p == nullptr) {
        GlobalFree(h);
        return nullptr;
    }
    std::memcpy(p, data, n);
    GlobalUnlock(h);
    return h;
}

} // namespace

int32_t dib_colour_count(const void* header) {
    const auto* h = static_cast<const uint8_t*>(header);
    if (h == nullptr) return 0;
    const uint32_t size = get_le32_unsigned(h);
    int bits;
    uint32_t used = 0;
    if (size == CORE_HEADER) {
        bits = get_le16(h + 10);
    } else {
        bits = get_le16(h + 14);
        used = get_le32_unsigned(h + 32);
    }
    if (bits > 8) return 0;
    if (used != 0) return static_cast<int32_t>(used < 256u ? used : 256u);
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

int32_t dib_colour_table_size(const void* header) {
    if (header == nullptr) return 0;
    const int32_t per_entry = get_le32_unsigned(static_cast<const uint8_t*>(header)) == CORE_HEADER ? 3 : 4;
    return dib_colour_count(header) * per_entry;
}

HGLOBAL dib_make_header(HBITMAP bitmap, int bits, int with_room) {
    BITMAP bm{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof bm, &bm) == 0) return nullptr;
    const int depth = depth_for(bits > 0 ? bits : bm.bmPlanes * bm.bmBitsPixel);
    const uint64_t image = (static_cast<uint64_t>(depth) * static_cast<uint64_t>(bm.bmWidth) + 31) / 32 * 4 *
                           static_cast<uint64_t>(bm.bmHeight);
    if (image > 0x7FFFFFFFu) return nullptr;
    uint8_t header[INFO_HEADER];
    put_info_header(header, bm.bmWidth, bm.bmHeight, depth, static_cast<uint32_t>(image));
    const size_t n =
        with_room ? INFO_HEADER + static_cast<size_t>(dib_colour_table_size(header)) + image : INFO_HEADER;
    std::vector<uint8_t> block(n, 0);
    std::memcpy(block.data(), header, INFO_HEADER);
    return to_global(block.data(), n);
}

HGLOBAL dib_write(const char* file_name, HBITMAP bitmap, HPALETTE, int bits) {
    std::vector<uint8_t> packed;
    if (!packed_bitmap(bitmap, bits, packed)) return nullptr;
    if (file_name == nullptr) return to_global(packed.data(), packed.size());
    const uint32_t offset = static_cast<uint32_t>(FILE_HEADER + INFO_HEADER +
                                                  static_cast<size_t>(dib_colour_table_size(packed.data())));
    std::vector<uint8_t> file(FILE_HEADER + packed.size());
    put_le16(file.data(), 0x4D42); // "BM"
    put_le32(file.data() + 2, static_cast<uint32_t>(file.size()));
    put_le32(file.data() + 6, 0);
    put_le32(file.data() + 10, offset);
    std::memcpy(file.data() + FILE_HEADER, packed.data(), packed.size());
    return write_file_beside(file_name, file.data(), file.size()) ? reinterpret_cast<HGLOBAL>(1) : nullptr;
}
