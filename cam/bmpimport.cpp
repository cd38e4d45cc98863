#include "cam/bmpimport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "cam/camhooks.h"
#include "core/layerset.h"
#include "core/recordfields.h"
#include "layout/bitmapobject.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"

namespace {

constexpr size_t FILE_HEADER = 14;
constexpr size_t INFO_HEADER = 40;
// No monochrome bitmap a board could take comes near this.
constexpr size_t MOST_FILE = 64u << 20;
// Length units of a pixel without a resolution: 100 pixels an inch.
constexpr int32_t UNITS_PER_PIXEL = 25400;
// The most a bitmap may measure on the board (a margin inside 32 bits).
constexpr double MOST_SIZE = 2.0e9;

// One side in length units: pixels over pixels per metre, or 100 pixels an inch without a
// resolution; 0 when it does not fit on a board.
int32_t side(int64_t pixels, int32_t per_metre, bool resolution) {
    const double units = resolution ? std::round(static_cast<double>(pixels) * 100000000.0 / per_metre)
                                    : static_cast<double>(pixels) * UNITS_PER_PIXEL;
    return units >= 1 && units <= MOST_SIZE ? static_cast<int32_t>(units) : 0;
}

// The bitmap's box from the corner; false when it leaves 32 bits.
bool box_at(int64_t x, int64_t y, const BMPIMPORTED& bitmap, BOX& out) {
    const auto fits = [](int64_t v) { return v >= -2147483647LL && v <= 2147483647LL; };
    if (!fits(x) || !fits(y) || !fits(x + bitmap.width) || !fits(y + bitmap.height)) return false;
    out = BOX::raw(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + bitmap.width),
                   static_cast<int32_t>(y + bitmap.height));
    return true;
}

} // namespace

int bmp_import_bytes(const uint8_t* data, size_t size, BMPIMPORTED& out) {
    out = BMPIMPORTED{};
    if (data == nullptr || size < FILE_HEADER + INFO_HEADER || get_le16(data) != 0x4D42)
        return MSG_BMP_NOT_BITMAP;
    const uint8_t* info = data + FILE_HEADER;
    const size_t info_size = size - FILE_HEADER;
    if (get_le16(info + 14) != 1) return MSG_BMP_NOT_MONOCHROME;

    BITMAPOBJECT::DIBLAYOUT layout;
    if (!BITMAPOBJECT::dib_layout(info, info_size, layout)) return MSG_BMP_NOT_BITMAP;
    // The pixels start where the file header says, which need not be right after the colours:
    // they must lie after them and inside the file.
    const auto bits_at = static_cast<uint32_t>(get_le32(data + 10));
    if (bits_at < FILE_HEADER + static_cast<uint64_t>(layout.pixel_offset()) || bits_at > size ||
        size - bits_at < static_cast<uint64_t>(layout.pixel_bytes))
        return MSG_BMP_NOT_BITMAP;

    // Packed as the bitmap object keeps it: the header with two colours, then the rows.
    std::vector<uint8_t> packed(info, info + layout.header_bytes);
    put_le32(packed.data() + 32, 2);
    for (int i = 0; i < 2; ++i) {
        uint8_t colour[4] = {0, 0, 0, 0};
        if (i < layout.colour_entries)
            std::copy(info + layout.header_bytes + 4 * i, info + layout.header_bytes + 4 * i + 4, colour);
        else
            std::fill(colour, colour + 3, i == 0 ? 0x00 : 0xFF);
        packed.insert(packed.end(), colour, colour + 4);
    }
    packed.insert(packed.end(), data + bits_at, data + bits_at + layout.pixel_bytes);
    BITMAPOBJECT::DIBLAYOUT check;
    if (!BITMAPOBJECT::dib_layout(packed.data(), packed.size(), check)) return MSG_BMP_NOT_BITMAP;

    // Its size on the board, from the resolution when both directions have one.
    const int32_t w = get_le32(info + 4), h = get_le32(info + 8);
    const int32_t x_ppm = get_le32(info + 24), y_ppm = get_le32(info + 28);
    const bool resolution = x_ppm > 0 && y_ppm > 0;
    out.width = side(w, x_ppm, resolution);
    out.height = side(std::llabs(static_cast<long long>(h)), y_ppm, resolution);
    if (out.width == 0 || out.height == 0) return MSG_BMP_TOO_LARGE;
    out.packed = std::move(packed);
    return 0;
}

int bmp_import_read(const char* path, BMPIMPORTED& out) {
    out = BMPIMPORTED{};
    std::FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) return MSG_BMP_CANNOT_OPEN;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    bool too_long = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + n > MOST_FILE) {
            too_long = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return MSG_BMP_CANNOT_OPEN;
    if (too_long) return MSG_BMP_TOO_LARGE;
    return bmp_import_bytes(bytes.data(), bytes.size(), out);
}

int bmp_import_place(DESIGNDOC&, const char* path) {
    BMPIMPORTED bitmap;
    if (const int refused = bmp_import_read(path, bitmap)) {
        cam_hooks()->warn(message_text(refused, "s", path != nullptr ? path : ""));
        return 0;
    }
    // The outline of its size on the middle of the edit view, dragged into place; both must lie
    // within the board's coordinates.
    const POINT centre = layout_hooks()->view_centre();
    BOX outline, placed;
    if (!box_at(static_cast<int64_t>(centre.x) - bitmap.width / 2,
                static_cast<int64_t>(centre.y) - bitmap.height / 2, bitmap, outline)) {
        cam_hooks()->warn(message_text(MSG_BMP_TOO_LARGE, "s", path));
        return 0;
    }
    POINT moved{0, 0};
    if (!layout_hooks()->block_drag(outline, moved)) {
        layout_hooks()->repaint_area(outline);
        return 0;
    }
    if (!box_at(static_cast<int64_t>(outline.x1) + moved.x, static_cast<int64_t>(outline.y1) + moved.y,
                bitmap, placed)) {
        cam_hooks()->warn(message_text(MSG_BMP_TOO_LARGE, "s", path));
        return 0;
    }
    auto* object =
        new BITMAPOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), placed, std::move(bitmap.packed));
    object->attach();
    layout_hooks()->repaint_area(placed);
    return 1;
}

int bmp_file_import(DESIGNDOC& editor) {
    char path[DOC_PATH_SIZE] = "";
    if (!layout_hooks()->choose_file(0, "Import BMP File", "BMP Files/*.BMP/All Files/*.*", path,
                                     static_cast<int>(sizeof path), nullptr))
        return 0;
    return bmp_import_place(editor, path);
}
