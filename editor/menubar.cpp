/*
 * Binds the items of the frame's menu to program variables, keeps one pending command for the
 * editing loop and maintains the recent files. The constructor walks the popups, strips the
 * binding prefixes and stores a binding for a toggle or a whole radio group. A pick is then
 * resolved from its identifier to a popup and position, which select the binding that acts.
 * menu_post_pick hands the resulting command and its from_binding mark to menu_poll_command, which
 * turns to the waiting key when nothing is pending. The low 12 bits of an identifier are the
 * command; higher bits tell items of one command apart.
 */
#include "editor/menubar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/pathutil.h"
#include "core/registry.h"
#include "core/usermsg.h"
#include "editor/keymap.h"
#include "view/inputstep.h"

MENUBAR* main_menu = nullptr;

namespace {

constexpr const char* PRODUCT = "QUOR";
constexpr const char* RECENT_KEY = "MRU Files";
constexpr int MAX_POPUPS = 512;
constexpr int MAX_DEPTH = 29;

// Every popup of the menu, breadth first.
std::vector<HMENU> all_popups(HMENU bar) {
    std::vector<HMENU> out;
    if (bar == nullptr) return out;
    out.push_back(bar);
    // The vector is its own work queue: popups appended here are visited by later turns, so the
    // bar comes first and deeper levels follow. The size is tested between menus, so the menu
    // being read is still finished.
    for (size_t i = 0; i < out.size() && out.size() < MAX_POPUPS; ++i) {
        const int n = GetMenuItemCount(out[i]);
        for (int k = 0; k < n; ++k)
            if (HMENU sub = GetSubMenu(out[i], k)) out.push_back(sub);
    }
    return out;
}

std::string item_text(HMENU menu, int position) {
    char text[600] = "";
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

void set_item_text(HMENU menu, int position, const std::string& text) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    // MIIM_STRING alone changes just the text; the item's identifier, state and sub-popup stay as
    // they are.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text.c_str());
    SetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info);
}

bool is_separator(HMENU menu, int position) {
    if (position < 0 || position >= GetMenuItemCount(menu)) return true; // an end counts as one
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// A binding prefix: "T", "t", "G", "G<digits>" or "G*". kind 'T', 't' or 'G'.
struct PREFIX {
    char kind = 0;
    int has_value = 0;
    int32_t value = 0;
    int star = 0;
};

// Splits "G4,Grid" into kind 'G', value 4 and rest "Grid". An ordinary text with a comma, such as
// "Tile, all", fails because "Tile" is no prefix. On failure out may be partly filled ("Gone, two"
// sets the kind before the digit test fails), so use it only when the result is true.
bool parse_prefix(const std::string& text, PREFIX& out, std::string& rest) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    const std::string p = text.substr(0, comma);
    if (p == "T" || p == "t") {
        out.kind = p[0];
    } else if (p[0] == 'G') {
        out.kind = 'G';
        if (p == "G*") {
            out.star = 1;
        } else if (p.size() > 1) {
            // At most nine digits follow the G, so the largest value, 999999999, fits an int32_t
            // and stol cannot overflow.
            if (p.size() > 10) return false;
            for (size_t i = 1; i < p.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(p[i]))) return false;
            out.has_value = 1;
            out.value = static_cast<int32_t>(std::stol(p.substr(1)));
        }
    } else {
        return false;
    }
    rest = text.substr(comma + 1);
    return true;
}

// The name cut to about the width in pixels, with "..." in its middle.
std::string shorten(const std::string& name, int width) {
    HDC dc = GetDC(nullptr);
    auto fits = [&](const std::string& s) {
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx <= width;
    };
    std::string out = name;
    if (!fits(out)) {
        size_t keep = name.size();
        // Drops one character a turn, keeping a third at the head and the rest at the tail, where
        // a path has its file name. With keep at 4 that is 1 + "..." + 3 characters, returned even
        // if still too wide; names of four characters or fewer come back whole.
        while (keep > 4) {
            --keep;
            const size_t head = keep / 3, tail = keep - head;
            out = name.substr(0, head) + "..." + name.substr(name.size() - tail);
            if (fits(out)) break;
        }
    }
    ReleaseDC(nullptr, dc);
    return out;
}

} // namespace

TOGGLEBINDING::TOGGLEBINDING(HMENU m, int at, int ro, int32_t* v) : position(at), read_only(ro), variable(v) {
    menu = m;
}

void TOGGLEBINDING::show_state() {
    if (variable == nullptr) return;
    CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (*variable ? MF_CHECKED : MF_UNCHECKED));
}

uint32_t TOGGLEBINDING::chosen(int) {
    // The 0 makes item_chosen return the item's own identifier with from_binding clear, so the
    // command knows that the variable has not been changed yet.
    if (read_only || variable == nullptr) return 0;
    *variable = *variable ? 0 : 1;
    return GetMenuItemID(menu, position);
}

void TOGGLEBINDING::enable(int flag) {
    EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (flag ? MF_ENABLED : MF_GRAYED));
}

uint32_t TOGGLEBINDING::command_id() const {
    return GetMenuItemID(menu, position);
}

// A group starts as one item; bind_popup moves last forward as it meets further items. values is
// indexed by position minus first, so last may never pass first + MAX_ITEMS - 1.
RADIOBINDING::RADIOBINDING(HMENU m, int f, int32_t* v) : first(f), last(f), variable(v) {
    menu = m;
}

void RADIOBINDING::show_state() {
    if (variable == nullptr) return;
    for (int k = first; k <= last; ++k)
        CheckMenuItem(menu, static_cast<UINT>(k),
                      MF_BYPOSITION | (values[k - first] == *variable ? MF_CHECKED : MF_UNCHECKED));
}

uint32_t RADIOBINDING::chosen(int position) {
    if (position < first || position > last) return 0;
    if (variable != nullptr) *variable = values[position - first];
    // The items of a group share one command in the low 12 bits, so the mask gives the same
    // command for whichever item was picked; the variable tells which one it was.
    return GetMenuItemID(menu, position) & 0xFFF;
}

void RADIOBINDING::enable(int flag) {
    for (int k = first; k <= last; ++k)
        EnableMenuItem(menu, static_cast<UINT>(k), MF_BYPOSITION | (flag ? MF_ENABLED : MF_GRAYED));
}

uint32_t RADIOBINDING::command_id() const {
    return GetMenuItemID(menu, first) & 0xFFF;
}

MENUBAR::MENUBAR(HWND frame_window, std::vector<MENUARG> arguments) : frame(frame_window) {
    size_t next = 0;
    if (HMENU bar = GetMenu(frame)) bind_popup(bar, 0, arguments, next);
    // The list must be loaded before the menu is built from it. grey_missing is still 0 here, so
    // greying starts with a later rebuild.
    load_recent();
    rebuild_recent();
}

MENUBAR::~MENUBAR() {
    save_recent();
}

// Walks depth first, and next is shared by the whole recursion, so the arguments must stand in the
// order in which the items are met: a sub-popup's items take theirs before the items below it in
// the parent.
void MENUBAR::bind_popup(HMENU popup, int depth, std::vector<MENUARG>& args, size_t& next) {
    if (depth >= MAX_DEPTH) {
        error_message("Too many nested submenus!");
        return;
    }
    RADIOBINDING* group = nullptr;
    int place = 0;
    const int32_t* group_values = nullptr;
    bool refused = false;
    // Ends the open group, if there is one: a good group passes into the ownership of bindings_, a
    // refused one is deleted. Both flags are reset for the next group.
    auto close_group = [&] {
        if (group != nullptr && !refused)
            bindings_.emplace_back(group);
        else
            delete group;
        group = nullptr;
        refused = false;
    };
    const int n = GetMenuItemCount(popup);
    for (int k = 0; k < n; ++k) {
        if (HMENU sub = GetSubMenu(popup, k)) {
            if (group != nullptr) {
                error_message("New sub-menu before close of open menu group.");
                close_group();
            }
            bind_popup(sub, depth + 1, args, next);
            continue;
        }
        PREFIX prefix;
        std::string rest;
        const bool bound = !is_separator(popup, k) && parse_prefix(item_text(popup, k), prefix, rest);
        // Anything but a G item ends the group, so a group is an unbroken run of positions, and
        // two groups need a separator or another item between them.
        if (!bound || prefix.kind != 'G') close_group();
        if (!bound) continue;
        // The prefix is removed even when the arguments have run out; the binding then has a null
        // variable and shows no state.
        set_item_text(popup, k, rest);
        if (prefix.kind == 'T' || prefix.kind == 't') {
            int32_t* v = next < args.size() ? args[next++].variable : nullptr;
            bindings_.push_back(std::make_unique<TOGGLEBINDING>(popup, k, prefix.kind == 't', v));
            continue;
        }
        if (group == nullptr) {
            // The first item takes the group's variable, and with "G*" the values array right
            // after it. A star on a later item of the group takes no argument.
            group = new RADIOBINDING(popup, k, next < args.size() ? args[next++].variable : nullptr);
            place = 0;
            group_values = nullptr;
            if (prefix.star && next < args.size()) group_values = args[next++].values;
        } else {
            place = k - group->first;
        }
        // The seventeenth item has place 16 and refuses the whole group. The group stays open, so
        // its remaining items neither start a new group nor take arguments meant for later items,
        // and the message appears once.
        if (place >= RADIOBINDING::MAX_ITEMS) {
            if (!refused) error_message("A menu group has more than %d items.", RADIOBINDING::MAX_ITEMS);
            refused = true;
            continue;
        }
        group->last = k;
        // An explicit number wins over the array, and the array over the place: "G4,A" followed by
        // "G,B" gives the values 4 and 1.
        group->values[place] = prefix.has_value          ? prefix.value
                               : group_values != nullptr ? group_values[place]
                                                         : place;
    }
    close_group();
}

void MENUBAR::on_popup(HMENU popup) {
    // A null popup or the bar itself refreshes every binding; any other popup refreshes just its
    // own.
    for (auto& b : bindings_)
        if (popup == nullptr || b->menu == popup || popup == GetMenu(frame)) b->show_state();
}

uint32_t MENUBAR::item_chosen(uint32_t id) {
    // Cleared first, so that it is set on return only when a binding has changed its variable.
    from_binding = 0;
    HMENU popup = nullptr;
    int position = 0;
    if (!find_item(id, popup, position)) return id;
    for (auto& b : bindings_)
        if (b->covers(popup, position)) {
            const uint32_t c = b->chosen(position);
            if (c == 0) return id;
            from_binding = 1;
            b->show_state();
            return c;
        }
    return id;
}

bool MENUBAR::find_item(uint32_t id, HMENU& popup, int& position) const {
    for (HMENU m : all_popups(GetMenu(frame))) {
        // The popup's items are enabled and marked as they would be when it opens.
        SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m), 0);
        const int n = GetMenuItemCount(m);
        for (int k = 0; k < n; ++k) {
            // A popup entry has no command identifier of its own; its items are searched when the
            // list reaches that popup.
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
    // The search has the frame refresh the popup first, so the state read below is the current one
    // and not that of the last time the menu was opened.
    if (!find_item(id, popup, position)) return -1;
    return (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) ? 0
                                                                                                         : 1;
}

// Changes texts and radio values but no check marks; those follow at the next show_state. A toggle
// has a single item, so it answers to index 0 and ignores the value.
void MENUBAR::set_bound_texts(uint32_t command, int index, const char* text, int32_t value) {
    for (auto& b : bindings_) {
        if (b->command_id() != command) continue;
        if (auto* r = dynamic_cast<RADIOBINDING*>(b.get())) {
            if (index < 0 || r->first + index > r->last) continue;
            set_item_text(r->menu, r->first + index, text);
            r->values[index] = value;
        } else if (auto* t = dynamic_cast<TOGGLEBINDING*>(b.get())) {
            if (index == 0) set_item_text(t->menu, t->position, text);
        }
    }
}

void MENUBAR::set_title(const char* file_name, const char* read_only_text, int add) {
    char base[520] = "";
    if (path_base_name(base, sizeof base, file_name) == nullptr) base[0] = '\0';
    char title[1200];
    if (read_only_text != nullptr)
        std::snprintf(title, sizeof title, "%s - %s (%s)", base, PRODUCT, read_only_text);
    else
        std::snprintf(title, sizeof title, "%s - %s", base, PRODUCT);
    // A long operation's message may have taken the caption since: the name comes back then too.
    char shown[sizeof title] = "";
    if (frame != nullptr) GetWindowText(frame, shown, sizeof shown);
    // Both tests are needed: the first catches a new name, the second a caption that something
    // else has overwritten. When both match, the window text is left alone.
    if (title != title_ || std::strcmp(shown, title) != 0) {
        title_ = title;
        SetWindowText(frame, title);
    }
    if (add) add_recent(file_name);
}

void MENUBAR::add_recent(const char* file_name) {
    if (file_name == nullptr || file_name[0] == '\0') return;
    if (std::strlen(file_name) > RECENT_NAME_SIZE) return;
    // Each turn names the open design: the menu is rebuilt only when the list changes.
    if (!recent_.empty() && recent_.front() == file_name) return;
    // A name already in the list is moved to the front, not entered twice; past the limit the
    // oldest names fall off the end.
    auto it = std::find(recent_.begin(), recent_.end(), std::string(file_name));
    if (it != recent_.end()) recent_.erase(it);
    recent_.insert(recent_.begin(), file_name);
    if (recent_.size() > static_cast<size_t>(recent_limit_))
        recent_.resize(static_cast<size_t>(recent_limit_));
    rebuild_recent();
}

const char* MENUBAR::recent(int index) const {
    return index >= 0 && index < recent_count() ? recent_[static_cast<size_t>(index)].c_str() : nullptr;
}

void MENUBAR::set_recent_count(int n, int rebuild) {
    // Lowering the limit drops the oldest names at once, and raising it again does not bring them
    // back. Without rebuild the menu keeps its old items until the next rebuild.
    recent_limit_ = std::clamp(n, 0, RECENT_FILES);
    if (recent_.size() > static_cast<size_t>(recent_limit_))
        recent_.resize(static_cast<size_t>(recent_limit_));
    if (rebuild) rebuild_recent();
}

void MENUBAR::load_recent() {
    recent_.clear();
    for (int i = 0; i < RECENT_FILES; ++i) {
        char name[4];
        std::snprintf(name, sizeof name, "%d", i);
        // One character more than the longest accepted name fits, so an over-long value can be
        // told from one that just fits.
        char value[RECENT_NAME_SIZE + 2] = "";
        const int32_t n = settings_get_string(RECENT_KEY, name, value, sizeof value);
        // An empty, missing or over-long value is dropped.
        if (n <= 0 || value[0] == '\0' || std::strlen(value) > RECENT_NAME_SIZE) continue;
        if (std::find(recent_.begin(), recent_.end(), std::string(value)) != recent_.end()) continue;
        if (static_cast<int>(recent_.size()) < recent_limit_) recent_.emplace_back(value);
    }
}

void MENUBAR::save_recent() const {
    // The old entries go first: after a list of five shrinks to three, the names "3" and "4" would
    // otherwise stay in the settings and be loaded again.
    settings_delete_key(RECENT_KEY);
    for (size_t i = 0; i < recent_.size(); ++i)
        settings_set_string(RECENT_KEY, std::to_string(i).c_str(), recent_[i].c_str());
}

void MENUBAR::rebuild_recent() {
    HMENU file = submenu(0xFFFF);
    if (file == nullptr) return;
    int at = -1;
    // Goes backwards so that a removal does not shift the positions still to be visited; at ends
    // as the position of the topmost item removed, where the new ones go.
    for (int k = GetMenuItemCount(file) - 1; k >= 0; --k)
        if (GetSubMenu(file, k) == nullptr && !is_separator(file, k) &&
            (GetMenuItemID(file, k) & 0xFFF) == RECENT_COMMAND) {
            RemoveMenu(file, static_cast<UINT>(k), MF_BYPOSITION);
            at = k;
        }
    // With no recent items in the menu yet, the list goes in front of the last item: in a popup of
    // 12 items, at position 11.
    if (at < 0) at = std::max(0, GetMenuItemCount(file) - 1);
    if (recent_.empty()) {
        // Two separators left side by side become one.
        if (at > 0 && is_separator(file, at - 1) && is_separator(file, at) && at < GetMenuItemCount(file))
            RemoveMenu(file, static_cast<UINT>(at), MF_BYPOSITION);
        return;
    }
    // Position -1 counts as a separator, so a list at the very top gets no divider above it. The
    // test after the loop does the same for a list at the end.
    if (!is_separator(file, at - 1)) insert_item(file, "DIVIDER", 0, at++, 0);
    const int width = std::max(64, GetSystemMetrics(SM_CXSCREEN) / 4);
    for (size_t i = 0; i < recent_.size(); ++i) {
        char prefix[8];
        // The mnemonics run from 1 to 9, and the tenth file gets 0.
        std::snprintf(prefix, sizeof prefix, "&%c  ", static_cast<char>(i == 9 ? '0' : '1' + i));
        // The file's index sits above the command bits: the third file has 0x201D, whose low 12
        // bits are still RECENT_COMMAND.
        const uint32_t id = RECENT_COMMAND | static_cast<uint32_t>(i) << 12;
        insert_item(file, (prefix + shorten(recent_[i], width)).c_str(), id, at, 0);
        // Names that do not begin with a slash are not looked up on the disk and stay enabled.
        if (grey_missing && !recent_[i].empty() && recent_[i][0] == '/' &&
            !std::filesystem::exists(std::filesystem::path(recent_[i])))
            EnableMenuItem(file, static_cast<UINT>(at), MF_BYPOSITION | MF_GRAYED);
        ++at;
    }
    if (!is_separator(file, at)) insert_item(file, "DIVIDER", 0, at, 0);
    menu_apply_images(file, 0, KEY_CONTEXT_MAIN, command_info);
}

HMENU MENUBAR::submenu(uint32_t index) const {
    HMENU bar = GetMenu(frame);
    if (bar == nullptr) return nullptr;
    // 0x0002FFFF gives the third top-level popup itself, 0x00020001 the sub-popup at position 1
    // within it.
    HMENU top = GetSubMenu(bar, static_cast<int>(index >> 16));
    if (top == nullptr || (index & 0xFFFF) == 0xFFFF) return top;
    return GetSubMenu(top, static_cast<int>(index & 0xFFFF));
}

void MENUBAR::remove_items(HMENU popup, int first, int last) {
    // Runs from last to first so that the remaining positions stay valid. Removing one item of a
    // radio group drops the binding of the whole group. DeleteMenu also destroys a sub-popup the
    // item opens.
    for (int k = last; k >= first; --k) {
        std::erase_if(bindings_, [&](const std::unique_ptr<MENUBINDING>& b) { return b->covers(popup, k); });
        DeleteMenu(popup, static_cast<UINT>(k), MF_BYPOSITION);
    }
}

void MENUBAR::insert_item(HMENU popup, const char* text, uint32_t id, int position, int marked) {
    if (std::strcmp(text, "DIVIDER") == 0) {
        InsertMenu(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        return;
    }
    InsertMenu(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | (marked ? MF_CHECKED : 0), id,
               text);
}

void menu_post_command(MENUBAR& menu, uint32_t code) {
    // There is one slot: a later post replaces a command not yet polled, and 0 means that nothing
    // is pending.
    menu.pending = code;
    menu.from_binding = 0;
}

void menu_post_pick(MENUBAR& menu, uint32_t id) {
    const uint32_t code = menu.item_chosen(id);
    // Posting clears the mark, so it is saved before and restored after.
    const int bound = menu.from_binding;
    menu_post_command(menu, code);
    menu.from_binding = bound;
}

uint32_t menu_poll_command(MENUBAR& menu) {
    if (menu.pending != 0) {
        // from_binding is left as posted, for the caller to read along with the command.
        const uint32_t c = menu.pending;
        menu.pending = 0;
        return c;
    }
    menu.from_binding = 0;
    if (input_state.key == 0) return 0;
    const KEYENTRY e = key_map.command_for_key(KEY_CONTEXT_MAIN, input_state.key);
    if (e.command == 0) return 0;
    // The key is used up once the map has a command for it, even if the item turns out to be grey;
    // a key without a command stays for others.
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
            // Compared without the high bits, so the recent files, 0x001D to 0x901D, are all
            // enabled or greyed by the one code 0x1D.
            const uint32_t c = id & 0xFFF;
            const bool on = c != 0 && std::find(codes.begin(), codes.end(), c) != codes.end();
            EnableMenuItem(m, static_cast<UINT>(k), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
        }
    }
}

std::string menu_mnemonics(HMENU menu) {
    std::string out;
    const int n = menu != nullptr ? GetMenuItemCount(menu) : 0;
    // Items without a mnemonic add nothing, so an index into the result is not an item position:
    // "&File", "Tools", "&View" give "fv".
    for (int k = 0; k < n; ++k) {
        const std::string t = item_text(menu, k);
        const size_t amp = t.find('&');
        if (amp != std::string::npos && amp + 1 < t.size() && t[amp + 1] != '&')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(t[amp + 1])));
    }
    return out;
}

std::string menu_item_for_mnemonic(HMENU menu, char letter, int strip) {
    const int n = menu != nullptr ? GetMenuItemCount(menu) : 0;
    const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // The first item with the letter wins, in either case: 'F' finds "&File" and, with strip,
    // returns "File".
    for (int k = 0; k < n; ++k) {
        std::string t = item_text(menu, k);
        const size_t amp = t.find('&');
        if (amp == std::string::npos || amp + 1 >= t.size() ||
            std::tolower(static_cast<unsigned char>(t[amp + 1])) != want)
            continue;
        if (strip) t.erase(amp, 1);
        return t;
    }
    return "";
}
