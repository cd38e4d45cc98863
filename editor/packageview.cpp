#include "editor/packageview.h"

#include <cstring>

#include "core/drawmode.h"
#include "core/errortrap.h"
#include "core/layerset.h"
#include "core/memstream.h"
#include "core/units.h"
#include "layout/libitem.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/padrec.h"
#include "layout/symbol.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "view/windvc.h"

namespace {
constexpr COLORREF TEXT_COLOUR = 0x00FFFF;
constexpr int FONT_POINTS = 10;
constexpr int16_t QUARTER_CLOCKWISE = -900;
} // namespace

PACKAGEVIEW::PACKAGEVIEW() = default;
PACKAGEVIEW::~PACKAGEVIEW() = default;

PACKAGEVIEW& dde_package_view() {
    static PACKAGEVIEW view;
    return view;
}

void PACKAGEVIEW::drop() {
    package_.reset();
    scale_x_ = scale_y_ = 0;
}

bool PACKAGEVIEW::load(const char* name) {
    drop();
    LIBENTRY* entry = nullptr;
    LIBRARY* library = nullptr;
    if (name == nullptr || !package_libraries.find_entry(name, &entry, &library)) return false;
    LIBRARY::BLOCK block = library->read_entry(entry);
    if (block.empty()) return false;
    auto package = std::make_unique<PACKAGE>(name);
    MEMSTREAM stream;
    stream.from_buffer(block.data(), static_cast<int32_t>(block.size()));
    stream.set_flags(library->version() < 300 ? LIBITEM::NARROW_BLOCKS : 0);
    int ok = 0;
    // A damaged block is no package to show.
    if (trap_run([&] { ok = package->read(stream); }) != 0 || !ok) return false;
    package_ = std::move(package);
    return true;
}

void PACKAGEVIEW::draw(HWND window, const char* name) {
    HDC dc = GetDC(window);
    if (dc == nullptr) return;
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    HFONT font = CreateFont(-FONT_POINTS * 96 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                            "MS SANS SERIF");
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TEXT_COLOUR);
    if (package_ == nullptr) {
        scale_x_ = scale_y_ = 0;
        if (name == nullptr || std::strcmp(name, "[NONE]") != 0) {
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DrawText(dc, "Package Not Found!", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    } else {
        BOX bounds;
        package_->compute_bounds(bounds);
        const int64_t w = static_cast<int64_t>(bounds.x2) - bounds.x1,
                      h = static_cast<int64_t>(bounds.y2) - bounds.y1;
        turn_ = TRANSFORM{0, 0, static_cast<int16_t>(3 * w > 2 * h ? QUARTER_CLOCKWISE : 0), 0};
        bounds.transform(turn_);
        bounds.inflate(SYMBOL::PREVIEW_MARGIN);
        world_centre_ = bounds.centre();
        {
            WINDVC device(window, dc, 0, LENGTH_INCH);
            device.begin_page(bounds, world_centre_.x, world_centre_.y);
            package_->draw_at(turn_, device, DRAW_NORMAL);
            for (int32_t i = 0; i < package_->pin_count; ++i) {
                PADREC& row = package_->pins[i].pad;
                if (row.flags & PAD_TAGGED) {
                    PADREC pin = package_->placed_pin(i, turn_);
                    pin.flags |= PAD_TAGGED;
                    pin.draw(device, DRAW_NORMAL | DRAW_PIN);
                }
                row.flags &= ~static_cast<uint32_t>(PAD_REDRAW);
            }
            device.end_page();
            // The mapping, for finding pins under a pixel later.
            constexpr int32_t probe = LENGTH_INCH;
            POINT at{0, 0}, size{0, 0};
            device.map_point(at, world_centre_.x, world_centre_.y);
            device.map_size(size, probe, probe);
            pixel_centre_ = at;
            scale_x_ = static_cast<double>(size.x) / probe;
            scale_y_ = static_cast<double>(size.y) / probe;
        }
    }
    SelectObject(dc, old_font);
    DeleteObject(font);
    ReleaseDC(window, dc);
}

bool PACKAGEVIEW::tag_pin(const char* pin_name, bool tagged) {
    if (package_ == nullptr || pin_name == nullptr) return false;
    const int32_t i = package_->find_pin(pin_name);
    if (i < 0) return false;
    PADREC& row = package_->pins[i].pad;
    if (((row.flags & PAD_TAGGED) != 0) != tagged) row.flags ^= PAD_TAGGED | PAD_REDRAW;
    return true;
}

void PACKAGEVIEW::tag_all(bool tagged) {
    if (package_ == nullptr) return;
    for (int32_t i = 0; i < package_->pin_count; ++i)
        tag_pin(package_->pins[i].name, tagged);
}

bool PACKAGEVIEW::has_pin(const char* pin_name) const {
    return package_ != nullptr && pin_name != nullptr && package_->find_pin(pin_name) >= 0;
}

std::string PACKAGEVIEW::pin_at(POINT pixel) const {
    if (package_ == nullptr || scale_x_ == 0 || scale_y_ == 0) return {};
    const double x = world_centre_.x + (pixel.x - pixel_centre_.x) / scale_x_;
    const double y = world_centre_.y + (pixel.y - pixel_centre_.y) / scale_y_;
    for (int32_t i = 0; i < package_->pin_count; ++i) {
        const PADREC pin = package_->placed_pin(i, turn_);
        if (pin.hit_test(LAYERSET(LAYERSET_ALL_COPPER), static_cast<int32_t>(x), static_cast<int32_t>(y)))
            return package_->pins[i].name;
    }
    return {};
}
