#include "editor/menubar.h"

#include <algorithm>
#include <cstring>

#include "core/pathutil.h"
#include "editor/keymap.h"
#include "view/inputstep.h"

MENUBAR* main_menu = nullptr;

namespace {

constexpr const char* PRODUCT = "QUOR";
constexpr int MAX_POPUPS = 512;

// Every popup of the menu, breadth first.
std::vector<HMENU> all_popups(HMENU bar) {
    std::vector<HMENU> out;
    if (bar == nullptr) return out;
    out.push_back(bar);
    for (size_t i = 0; i < out.size() && out.size() < MAX_POPUPS; ++i) {
        const int n = GetMenuItemCount(out[i]);
        for (int k = 0; k < n; ++k)
            if (HMENU sub = GetSubMenu(out[i], k)) out.push_back(sub);
    }
    return out;
}

} // namespace

MENUBAR::MENUBAR(HWND frame_window) : frame(frame_window) {}

MENUBAR::~MENUBAR() = default;

void MENUBAR::on_popup(HMENU) {}

bool MENUBAR::find_item(uint32_t id, HMENU& popup, int& position) const {
    for (HMENU m : all_popups(GetMenu(frame))) {
        const int n = GetMenuItemCount(m);
        for (int k = 0; k < n; ++k) {
            if (GetSubMenu(m, k) != nullptr) continue;
            if (GetMenuItemID(m, k) == id) {
                popup = m;
                position = k;
                return true;
            }
        }
    }
    return false;
}

int MENUBAR::item_enabled(uint32_t id) const {
    HMENU popup = nullptr;
    int position = 0;
    if (!find_item(id, popup, position)) return -1;
    return (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) ? 0
                                                                                                         : 1;
}

void MENUBAR::set_title(const char* file_name, const char* read_only_text, int add) {
    char base[520] = "";
    if (path_base_name(base, sizeof base, file_name) == nullptr) base[0] = '\0';
    char title[1200];
    if (read_only_text != nullptr)
        std::snprintf(title, sizeof title, "%s - %s (%s)", base, PRODUCT, read_only_text);
    else
        std::snprintf(title, sizeof title, "%s - %s", base, PRODUCT);
    if (title != title_) {
        title_ = title;
        SetWindowText(frame, title);
    }
    if (add) add_recent(file_name);
}

void MENUBAR::add_recent(const char* file_name) {
    if (file_name == nullptr || file_name[0] == '\0') return;
    auto it = std::find(recent_.begin(), recent_.end(), std::string(file_name));
    if (it != recent_.end()) recent_.erase(it);
    recent_.insert(recent_.begin(), file_name);
    if (recent_.size() > RECENT_FILES) recent_.resize(RECENT_FILES);
}

const char* MENUBAR::recent(int index) const {
    return index >= 0 && index < recent_count() ? recent_[static_cast<size_t>(index)].c_str() : nullptr;
}

void menu_post_command(MENUBAR& menu, uint32_t code) {
    menu.pending = code;
}

uint32_t menu_poll_command(MENUBAR& menu) {
    if (menu.pending != 0) {
        const uint32_t c = menu.pending;
        menu.pending = 0;
        return c;
    }
    if (input_state.key == 0) return 0;
    const KEYENTRY e = key_map.command_for_key(KEY_CONTEXT_MAIN, input_state.key);
    if (e.command == 0) return 0;
    input_state.key = 0;
    const uint32_t code = static_cast<uint32_t>(e.command);
    // A key whose menu item is grey does nothing.
    return menu.item_enabled(code) != 0 ? code : 0;
}

void menu_enable_commands(MENUBAR& menu, const std::vector<uint32_t>& codes) {
    for (HMENU m : all_popups(GetMenu(menu.frame))) {
        if (m == GetMenu(menu.frame)) continue; // the bar's popups stay as they are
        const int n = GetMenuItemCount(m);
        for (int k = 0; k < n; ++k) {
            if (GetSubMenu(m, k) != nullptr) continue;
            const UINT id = GetMenuItemID(m, k);
            if (id == static_cast<UINT>(-1)) continue; // a separator
            const uint32_t c = id & 0xFFF;
            const bool on = c != 0 && std::find(codes.begin(), codes.end(), c) != codes.end();
            EnableMenuItem(m, static_cast<UINT>(k), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
        }
    }
}
