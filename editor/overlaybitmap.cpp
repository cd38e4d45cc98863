// The overlay bitmap export: the board drawn twice into one bitmap, the first pass screened
// into a half-tone under the second.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cam/outputjobs.h"
#include "cam/outputsettings.h"
#include "core/layerset.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/outputcmds.h"
#include "editor/pcbeditor.h"
#include "forms/alert.h"
#include "forms/formopen.h"
#include "layout/msgtext.h"
#include "output/bmpdvc.h"
#include "output/outputhooks.h"
#include "platform/wingdi.h"

namespace {

constexpr int MSG_DRAWING_OVERLAY = 8193, MSG_OVERLAY_TOO_LARGE = 8194;
constexpr COLORREF WHITE = 0xFFFFFF, BLACK = 0x000000;

// The layers of the first pass's mask bits 2-15; the last bit stands for every inner layer.
constexpr int FIRST_PASS_LAYERS[13] = {
    LAYER_TOP_COPPER, LAYER_BOTTOM_COPPER, LAYER_TOP_SILK,   LAYER_BOTTOM_SILK, 18,         19, 20, 21,
    LAYER_MECH_1,     LAYER_MECH_1 + 1,    LAYER_MECH_1 + 2, LAYER_MECH_1 + 3,  LAYER_DRILL};

struct OVERLAYCHOICE {
    int16_t mask = 0x1 | 0x2 | 0x4 | 0x8; // colour, board edge, Top and Bottom Copper
    uint8_t options = 0x1 | 0x4 | 0x8;    // Top Silk, colour, board edge
    int32_t resolution_index = 2;
    int32_t depth_index = 3;
    char file[260] = "";
};
OVERLAYCHOICE choice;
OUTPUTSETTINGS overlay_settings;

// A bitmap device whose page stays open over several board runs: the bitmap is made by the
// first and written (or put on the clipboard) when finished.
class OVERLAYDVC : public BMPDVC {
public:
    using BMPDVC::BMPDVC;
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override {
        if (!made_) {
            BMPDVC::begin_page(world, origin_x, origin_y);
            made_ = page_bitmap != nullptr;
        } else {
            GDIDVC::begin_page(world, origin_x, origin_y);
        }
    }
    void end_page() override {
        if (finished_) BMPDVC::end_page();
    }
    void finish() {
        finished_ = true;
        BMPDVC::end_page();
    }
    bool made() const { return made_; }

private:
    bool made_ = false, finished_ = false;
};

void clear_layers(OUTPUTSETTINGS& s) {
    std::fill(std::begin(s.layers), std::end(s.layers), 0);
}

// The first pass shown as a half-tone: the background drawn over it in dots or lines.
void screen_image(HDC dc, int32_t width, int32_t height, COLORREF background, bool dots) {
    HPEN pen = CreatePen(PS_SOLID, 1, background);
    HBRUSH brush = CreateSolidBrush(background);
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
    SelectClipRgn(dc, nullptr);
    if (dots) {
        for (int32_t y = 0; y < height; y += 2) {
            const int32_t shift = (y / 2) % 2 != 0 ? 2 : 0;
            for (int32_t x = shift; x < width; x += 4) {
                RECT r{x, y, x + 2, y + 2};
                FillRect(dc, &r, brush);
            }
        }
    } else {
        const int32_t limit = 2 * std::max(width, height);
        for (int32_t n = 0; n < limit; n += 2) {
            MoveToEx(dc, n, 0, nullptr);
            LineTo(dc, 0, n);
        }
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

} // namespace

bool overlay_bitmap_size(const BOX& area, int rotate, int32_t dpi, int64_t& width, int64_t& height) {
    if (area.is_empty() || dpi <= 0) return false;
    width = (static_cast<int64_t>(area.x2) - area.x1 + 1) * dpi / 2540000 + 1;
    height = (static_cast<int64_t>(area.y2) - area.y1 + 1) * dpi / 2540000 + 1;
    if (rotate) std::swap(width, height);
    return width > 0 && height > 0 && width <= OVERLAY_MAX_SIDE && height <= OVERLAY_MAX_SIDE &&
           width * height <= OVERLAY_MAX_PIXELS;
}

int cmd_overlay_bitmap(PCBEDITOR& editor) {
    OUTPUTSETTINGS& s = overlay_settings;
    output_settings_prepare(editor, s);
    const FORM_RESULT* r = nullptr;
    {
        std::vector<FORMARG> args;
        for (int i = 0; i < 16; ++i)
            args.push_back(FORMARG(&choice.mask));
        for (int i = 0; i < 6; ++i)
            args.push_back(FORMARG(&choice.options));
        args.push_back(FORMARG(&choice.resolution_index));
        args.push_back(FORMARG(&choice.depth_index));
        args.push_back(FORMARG(choice.file));
        r = form_open_list("OP_OVERLAY", FORMARGLIST{args.data(), args.size()}).result;
    }
    if (r == nullptr || r->result != IDOK) return 0;

    const int32_t dpi = bitmap_resolution(choice.resolution_index);
    int64_t width = 0, height = 0;
    if (!overlay_bitmap_size(s.area, s.rotate, dpi, width, height)) {
        if (s.area.is_empty()) {
            error_text_by_id(5385, "");
            return 0;
        }
        const std::string size = std::to_string(width) + " by " + std::to_string(height);
        alert_warning_id(MSG_OVERLAY_TOO_LARGE, size.c_str());
        return 0;
    }
    const bool to_file = choice.file[0] != '\0';
    const COLORREF background = s.invert ? BLACK : WHITE;
    OVERLAYDVC bitmap(to_file ? choice.file : nullptr, !to_file, bitmap_depth(choice.depth_index),
                      static_cast<int32_t>(background), OUTPUT_DIVISOR, dpi);
    process_by_id(MSG_DRAWING_OVERLAY);

    // The first pass: its drawing options and layers, then screened.
    OUTPUTSETTINGS first = s;
    first.mode = OUTPUT_ARTWORK;
    clear_layers(first);
    first.colour = (choice.mask & 0x1) != 0;
    first.layers[LAYER_BOARD_EDGE] = (choice.mask & 0x2) != 0;
    for (int bit = 0; bit < 13; ++bit)
        if (choice.mask & (1 << (bit + 2))) first.layers[FIRST_PASS_LAYERS[bit]] = 1;
    if (choice.mask & (1 << 15))
        for (int layer = 1; layer < LAYER_BOTTOM_COPPER; ++layer)
            first.layers[layer] = 1;
    output_render_board(editor, first, bitmap, nullptr);
    if (!bitmap.made()) return 0;
    const int32_t w = bitmap.page_box.x2 - bitmap.page_box.x1, h = bitmap.page_box.y2 - bitmap.page_box.y1;
    screen_image(bitmap.context, w, h, background, (choice.options & 0x20) != 0);

    // The second pass over it.
    OUTPUTSETTINGS second = s;
    second.mode = OUTPUT_ARTWORK;
    clear_layers(second);
    second.layers[LAYER_TOP_SILK] = (choice.options & 0x1) != 0;
    second.layers[LAYER_BOTTOM_SILK] = (choice.options & 0x2) != 0;
    second.colour = (choice.options & 0x4) != 0;
    second.layers[LAYER_BOARD_EDGE] = (choice.options & 0x8) != 0;
    second.layers[LAYER_DRILL] = (choice.options & 0x10) != 0;
    second.erase_background = 0; // always: drawn over the first pass
    output_render_board(editor, second, bitmap, nullptr);
    bitmap.finish();
    return 0;
}
