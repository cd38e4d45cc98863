/*
 * Provides the answers the database gets while no editor is installed, and keeps the one pointer
 * through which the hooks are reached. Most defaults refuse, cancel or do nothing; the text-style
 * refresh and the snapping to the grid do real work. An editor derives from the class, overrides
 * what it can serve and installs itself with set_layout_hooks.
 */
#include "layout/layouthooks.h"

#include <cstdint>

#include "core/units.h"
#include "layout/designdoc.h"
#include "layout/libcache.h"
#include "layout/objectlist.h"
#include "layout/package.h"

namespace {
LAYOUTHOOKS default_hooks;
LAYOUTHOOKS* current = &default_hooks;
} // namespace

LAYOUTHOOKS::~LAYOUTHOOKS() = default;

int LAYOUTHOOKS::ask_save_changes() {
    return ANSWER_CANCEL;
}

bool LAYOUTHOOKS::ask_question(int, const std::string&) {
    return false;
}

void LAYOUTHOOKS::show_info(const std::string&) {}

bool LAYOUTHOOKS::choose_file(int, const char*, const char*, char*, int, int*) {
    return false;
}

const char* LAYOUTHOOKS::recent_file(int) {
    return nullptr;
}

void LAYOUTHOOKS::restart_mode() {}
void LAYOUTHOOKS::design_replaced() {}
void LAYOUTHOOKS::set_zoom(int32_t, int32_t, int32_t) {}
void LAYOUTHOOKS::zoom_to_box(const BOX&) {}
void LAYOUTHOOKS::redraw_all() {}
void LAYOUTHOOKS::repaint_area(const BOX&) {}
void LAYOUTHOOKS::autosave_reset() {}

void LAYOUTHOOKS::apply_text_styles() {
    // The cast is unchecked: the cache must hold nothing but packages.
    for (int32_t i = 0; i < package_cache.count(); ++i)
        static_cast<PACKAGE*>(package_cache.at(i))->refresh_text_styles();
    object_list.refresh_text_styles();
}

void LAYOUTHOOKS::run_text_style_setup() {}
void LAYOUTHOOKS::close_check_windows() {}
void LAYOUTHOOKS::forget_pending_objects() {}

int LAYOUTHOOKS::edit_script_block(TEXTBLOCK&, const char*) {
    return 0;
}

int LAYOUTHOOKS::edit_object_properties(LAYOUTOBJECT&, LAYERSET, int32_t, int32_t) {
    return 0;
}

int LAYOUTHOOKS::pick_package(const char*, const char*, const char*, char*, int) {
    // 3 rather than 154, so the caller stops asking instead of coming back for each further part.
    return 3;
}

int LAYOUTHOOKS::block_box(BOX& out) {
    // Set even though there is no block, so the caller is not left with an old box.
    out = BOX();
    return 0;
}

int LAYOUTHOOKS::block_drag(const BOX&, POINT& offset) {
    offset = POINT{0, 0};
    return 0;
}

// Without a block nothing locked can be in it, so the caller may go on.
int LAYOUTHOOKS::block_check_locked() {
    return 1;
}

int LAYOUTHOOKS::user_abort() {
    return 0;
}

int32_t LAYOUTHOOKS::grid(int& metric) {
    metric = 0;
    return 25 * LENGTH_MIL;
}

int LAYOUTHOOKS::snap_box_to_grid(BOX& box) {
    if (box.is_empty()) return 0;
    int metric = 0;
    // Asked through the virtual call, so an editor that overrides only grid also changes the
    // snapping. 64 bits keep the sums below from overflowing.
    const int64_t g = grid(metric);
    // Without a usable grid the box stays as it is and still counts as valid.
    if (g <= 0) return 1;
    auto down = [g](int32_t v) {
        int64_t q = v / g;
        // Division cuts towards zero, so a negative value off the grid needs one step more: with a
        // grid of 25, -30 goes to -50 and 30 to 25.
        if (v % g != 0 && v < 0) --q;
        return q * g;
    };
    // A value on the grid stays; others go to the next line above: 30 to 50, -30 to -25.
    auto up = [g, &down](int32_t v) { return down(v) == v ? static_cast<int64_t>(v) : down(v) + g; };
    // An edge snapped past the 32-bit range is held at its limit, which need not lie on the grid.
    auto fit = [](int64_t v) {
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    box = BOX(fit(down(box.x1)), fit(down(box.y1)), fit(up(box.x2)), fit(up(box.y2)));
    return 1;
}

BOX LAYOUTHOOKS::board_area() {
    // 12 by 10 inches centred on the origin, as a cleared design.
    return DEFAULT_WORK_AREA;
}

POINT LAYOUTHOOKS::view_centre() {
    return POINT{0, 0};
}

DVC* LAYOUTHOOKS::edit_view() {
    return nullptr;
}

int LAYOUTHOOKS::fill_style_selector(DLGCONTROL&, int) {
    return 0;
}

int LAYOUTHOOKS::select_selector_style(DLGCONTROL&, const STYLE*) {
    return 0;
}

STYLE* LAYOUTHOOKS::selector_style(DLGCONTROL&) {
    return nullptr;
}

LAYOUTHOOKS* layout_hooks() {
    return current;
}

LAYOUTHOOKS* set_layout_hooks(LAYOUTHOOKS* hooks) {
    LAYOUTHOOKS* old = current;
    // Null selects the default object, so current always points at something. The hooks returned
    // let a temporary installer put the former ones back.
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
