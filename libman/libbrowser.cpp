/*
 * Searches library directories for a part name as the user types and hands the chosen entry to a
 * picker pane. Clicks and text changes go through the form callback into refill, which rebuilds
 * the match table, list rows, caption, OK button and preview together. One file-wide state holds
 * the matches and the targets, so the code serves a single open browser at a time. List row
 * numbers double as indexes into the match table, and both the preview and the final pick read
 * their entry back through selected_match.
 */
#include "libman/libbrowser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/registry.h"
#include "core/strfuncs.h"
#include "forms/checkbtn.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "libman/libpicktarget.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "view/windvc.h"

namespace {

constexpr const char* TEMPLATE = "lb_pick";
constexpr int32_t UNITS_PER_THOU = 2540;
constexpr int32_t MODE_PLACE_PACKAGE = 1, MODE_PLACE_SYMBOL = 38;

// Holds borrowed pointers into the library set and its directories. Nothing is freed here, so an
// entry is good only while those directories stay as they were during the search.
struct MATCH {
    const LIBSET::ELEMENT* element = nullptr;
    LIBRARY* library = nullptr;
    const char* name = nullptr;
};

struct BROWSERSTATE {
    BROWSERTARGETS* targets = nullptr;
    MATCH matches[BROWSER_MATCHES_MAX];
    // Entries filled in matches. It stops at BROWSER_MATCHES_MAX while count goes on: 137 hits
    // leave kept at 100 and count at 137.
    int32_t kept = 0;
    int32_t count = 0;
};
BROWSERSTATE state;

DLGCONTROL* control(FORM* form, const char* name) {
    return form->control_by_name(name);
}

HWND window_of(FORM* form, const char* name) {
    DLGCONTROL* c = control(form, name);
    return c != nullptr ? c->hwnd : nullptr;
}

int group_value(FORM* form, const char* name) {
    // A dynamic_cast of null gives null, so a missing control and one of another type both read as
    // 0.
    if (auto* g = dynamic_cast<CHECKGROUP*>(control(form, name))) return g->value;
    return 0;
}

bool checked(FORM* form, const char* name) {
    auto* c = dynamic_cast<CHECKBTN*>(control(form, name));
    return c != nullptr && c->value != 0;
}

int kind(FORM* form) {
    // Any value other than 1 becomes 0, so the result can index the two panes directly.
    return group_value(form, "TYPE") == 1 ? 1 : 0;
}

LIBCACHE& cache_of(int kind) {
    return kind == 1 ? symbol_cache : package_cache;
}

SELECTOR* matches_list(FORM* form) {
    return dynamic_cast<SELECTOR*>(control(form, "MATCHES"));
}

// The selected row when it is a kept match, else -1.
int selected_match(FORM* form) {
    // The row number is used as the match index, so the list must keep its rows in the order they
    // were added. A list box that sorts would make the preview and the pick name a different part.
    SELECTOR* list = matches_list(form);
    const int row = list != nullptr ? list->current() : -1;
    return row >= 0 && row < state.kept ? row : -1;
}

void update_ok(FORM* form) {
    form->enable_control(IDOK, selected_match(form) >= 0 ? 1 : 0);
}

// The limit comes from the window text of the preview control itself: "5" gives 5 * 2540 = 12700
// units. Text that does not start with a number gives 0, and draw_part_preview then leaves the
// device's own limit alone.
int32_t fit_limit_of(HWND window) {
    char text[32] = "";
    GetWindowText(window, text, sizeof text);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10)) * UNITS_PER_THOU;
}

void redraw_preview(FORM* form) {
    HWND window = window_of(form, "BROWSER");
    if (window == nullptr) return;
    const int row = selected_match(form);
    // Without a selected match the null name and library are still passed on, so that the window
    // is cleared instead of keeping the previous part.
    const MATCH* m = row >= 0 ? &state.matches[row] : nullptr;
    draw_part_preview(window, &cache_of(kind(form)), m != nullptr ? m->name : nullptr,
                      m != nullptr ? m->library : nullptr, fit_limit_of(window));
}

std::string search_text(FORM* form) {
    HWND w = window_of(form, "TEXT");
    if (w == nullptr) return {};
    char text[1024] = "";
    GetWindowText(w, text, sizeof text);
    return text;
}

void enable_modes(FORM* form, bool on) {
    if (auto* g = dynamic_cast<CHECKGROUP*>(control(form, "MODE"))) {
        g->enable_buttons(on ? 0xF : 0);
        return;
    }
}

int32_t text_width(HWND list, const char* text) {
    HDC dc = GetDC(list);
    // The list's own font has to be selected before measuring, or the width would not fit the rows
    // as the list draws them.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return size.cx;
}

void refill(FORM* form) {
    const std::string text = search_text(form);
    const bool numeric_capable = browser_numeric_capable(text), wildcards = browser_has_wildcards(text);
    form->enable_control(control(form, "NCMP") != nullptr ? control(form, "NCMP")->id() : -1,
                         numeric_capable);
    enable_modes(form, !wildcards);
    SELECTOR* list = matches_list(form);
    // The rows and the match table are emptied together, so a search that finds nothing leaves no
    // stale row pointing at an old match.
    if (list != nullptr && list->hwnd != nullptr) SendMessage(list->hwnd, LB_RESETCONTENT, 0, 0);
    state.kept = state.count = 0;
    // The check box may stay checked while it is disabled, so its value counts only when the text
    // qualifies: with "74LS" it is ignored.
    BROWSERSEARCH search{text, group_value(form, "MODE"), numeric_capable && checked(form, "NCMP")};
    int32_t widest = 0;
    const LIBSET* set = cache_of(kind(form)).set();
    if (text.size() >= 2 && set != nullptr)
        for (int32_t l = 0; l < set->search_count(); ++l) {
            LIBSET::ELEMENT* element = set->search(l);
            const LIBRARY::DIRECTORY& directory = element->library.directory();
            for (int32_t i = 0; i < directory.count(); ++i) {
                const char* name = directory[i]->name;
                if (!browser_name_matches(search, name)) continue;
                // Past the limit the scan goes on for the count alone, which the caption shows.
                if (state.kept < BROWSER_MATCHES_MAX) {
                    state.matches[state.kept++] = MATCH{element, &element->library, name};
                    if (list != nullptr && list->hwnd != nullptr)
                        widest = std::max(widest, text_width(list->hwnd, name));
                }
                ++state.count;
            }
        }
    if (list != nullptr && list->hwnd != nullptr) {
        // The tab stop in dialogue units: four of them are the form's base width.
        RECT unit{0, 0, 4, 0};
        MapDialogRect(form->hwnd, &unit);
        // Rounds up so that the second column never starts inside the widest name: 100 pixels at a
        // base width of 7 give (400 + 6) / 7 = 58 units, or 101.5 pixels.
        int stop = unit.right > 0 ? (widest * 4 + unit.right - 1) / unit.right : widest;
        SendMessage(list->hwnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        int select = -1;
        for (int32_t i = 0; i < state.kept; ++i) {
            char row[LIBRARY::PATH_SIZE + 64];
            std::snprintf(row, sizeof row, "%s\t(%s)", state.matches[i].name, state.matches[i].element->name);
            SendMessage(list->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
            // Preselects the first name equal to the whole text, ignoring case.
            if (select < 0 && strcasecmp(state.matches[i].name, text.c_str()) == 0) select = i;
        }
        // A lone match is selected even if its name differs from the text. Otherwise -1 leaves the
        // list without a selection.
        if (state.count == 1) select = 0;
        SendMessage(list->hwnd, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    }
    if (HWND caption = window_of(form, "MATCHTXT"))
        SetWindowText(caption, browser_matches_caption(state.count).c_str());
    // LB_SETCURSEL sends no selection notification, so the button and the preview are brought up
    // to date here, after the selection is final.
    update_ok(form);
    redraw_preview(form);
}

void pick(FORM* form) {
    const int row = selected_match(form);
    if (row < 0 || state.targets == nullptr) return;
    const int k = kind(form);
    // The pane gets its part before the editor changes mode. With a null pane the mode still
    // changes.
    if (LIBPICKTARGET* pane = state.targets->panes[k])
        pane->set_pick(state.matches[row].name, -1, state.matches[row].library, GetParent(form->hwnd));
    if (state.targets->set_mode) state.targets->set_mode(k == 1 ? MODE_PLACE_SYMBOL : MODE_PLACE_PACKAGE);
}

// The name's decimal digits only.
std::string digits_of(const char* name) {
    std::string out;
    // "SN74LS00" becomes "7400"; a name without digits becomes empty.
    for (const char* p = name; *p != '\0'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) out += *p;
    return out;
}

} // namespace

bool browser_numeric_capable(const std::string& text) {
    // The cast matters because isdigit is undefined for negative char values.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '*' && c != '?') return false;
    return true;
}

bool browser_has_wildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

bool browser_name_matches(const BROWSERSEARCH& search, const char* name) {
    if (name == nullptr || name[0] == '[' || search.text.size() < 2) return false;
    // In a numeric search only the name is reduced to digits; the text already consists of digits
    // and wildcards.
    const std::string candidate = search.numeric ? digits_of(name) : std::string(name);
    const std::string& text = search.text;
    // A wildcard overrides the mode, which is why refill disables the mode buttons for such a
    // text.
    if (browser_has_wildcards(text)) return wildcard_compare_nocase(text.c_str(), candidate.c_str(), 0) == 0;
    const size_t n = text.size();
    switch (search.mode) {
    case 0:
        return strcasecmp(candidate.c_str(), text.c_str()) == 0;
    case 1:
        return candidate.size() >= n && strncasecmp(candidate.c_str(), text.c_str(), n) == 0;
    case 2:
        return str_find_nocase(candidate.c_str(), text.c_str()) != nullptr;
    case 3:
        // The size test must come first, or the subtraction would wrap around for a name shorter
        // than the text. For "R10" and "RES-R10" the comparison starts at offset 7 - 3 = 4.
        return candidate.size() >= n &&
               strcasecmp(candidate.c_str() + candidate.size() - n, text.c_str()) == 0;
    default:
        return false;
    }
}

std::string browser_matches_caption(int32_t count) {
    char caption[64];
    // 99 gives "&Matches (99):" and 137 gives "&Matches (First 100 of 137):".
    if (count <= 0)
        return "Matches (None):";
    else if (count < BROWSER_MATCHES_MAX)
        std::snprintf(caption, sizeof caption, "&Matches (%d):", static_cast<int>(count));
    else
        std::snprintf(caption, sizeof caption, "&Matches (First %d of %d):", BROWSER_MATCHES_MAX,
                      static_cast<int>(count));
    return caption;
}

int library_browser_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case DM_INITIALISE: {
        state = BROWSERSTATE{};
        FORMVARIABLE v;
        if (form->args.take_variable(v, sizeof(BROWSERTARGETS), "browser targets"))
            state.targets = static_cast<BROWSERTARGETS*>(v.pointer);
        uint32_t mode = 0;
        // A missing setting or one above 3 falls back to mode 0.
        if (!settings_get_dword("", "PickSearchMode", &mode) || mode > 3) mode = 0;
        if (auto* g = dynamic_cast<CHECKGROUP*>(control(form, "MODE"))) g->select(static_cast<int>(mode));
        if (auto* c = dynamic_cast<CHECKBTN*>(control(form, "NCMP")))
            c->set_check(settings_get_bool("", "PickNumericCompare", 0) ? 1 : 0);
        // Runs after the mode and the check box are restored, because it reads both from the
        // controls.
        refill(form);
        return 0;
    }
    case DM_BUTTONCLICK:
    case DM_TEXTCHANGED:
        refill(form);
        return 0;
    case DM_LBSELCHANGE:
        update_ok(form);
        redraw_preview(form);
        return 0;
    case DM_STATICPAINT:
        redraw_preview(form);
        return 1;
    case DM_SUSPEND: {
        SELECTOR* list = matches_list(form);
        // Only the list's own id with no current row is answered with a beep and 2; other controls
        // get 0.
        if (list != nullptr && static_cast<int>(wparam) == list->id() && list->current() < 0) {
            MessageBeep(0);
            return 2;
        }
        return 0;
    }
    case DM_UPDATEARGS:
        pick(form);
        return 1;
    case DM_TERMINATE:
        settings_set_int("", "PickSearchMode", group_value(form, "MODE"));
        settings_set_bool("", "PickNumericCompare", checked(form, "NCMP") ? 1 : 0);
        return 1;
    default:
        return 0;
    }
}

int library_browser(BROWSERTARGETS& targets) {
    register_form_callback(TEMPLATE, library_browser_callback);
    // The form receives a pointer to the caller's targets, so they must live until form_open
    // returns.
    BROWSERTARGETS* argument = &targets;
    const FORMOPENED opened = form_open(TEMPLATE, argument);
    return opened.result != nullptr && opened.result->result == IDOK ? 1 : 0;
}

void draw_part_preview(HWND window, LIBCACHE* cache, const char* name, LIBRARY* library, int32_t fit_limit) {
    if (window == nullptr) return;
    HDC dc = GetDC(window);
    {
        // The inner block ends the device's life before the DC it draws on is released.
        WINDVC device(window, dc, 0, LENGTH_INCH);
        if (fit_limit > 0) device.zoom_limit = fit_limit;
        std::string info;
        bool drawn = false;
        if (cache != nullptr && name != nullptr && library != nullptr)
            drawn = cache->preview(name, library, &device, &info) != 0;
        // Reached with no part or after a failed preview: an empty page over the client area
        // clears the window, and text left in info by the cache is drawn on top.
        if (!drawn) {
            RECT client;
            GetClientRect(window, &client);
            const BOX all = BOX::raw(client.left, client.top, client.right, client.bottom);
            device.begin_page(all, all.centre().x, all.centre().y);
            device.end_page();
            if (!info.empty()) {
                HFONT font =
                    CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS SANS SERIF");
                HGDIOBJ old = SelectObject(dc, font);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, RGB(192, 192, 192));
                TextOut(dc, 5, 5, info.c_str(), static_cast<int>(info.size()));
                // GDI does not delete a font properly while it is selected, so the old one goes
                // back first.
                SelectObject(dc, old);
                DeleteObject(font);
            }
        }
    }
    ReleaseDC(window, dc);
    // Marks the window as painted, so that this drawing is not followed by another paint request
    // for the same area.
    ValidateRect(window, nullptr);
}
