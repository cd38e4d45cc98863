/*
 * Runs the forms in which the user chooses a library, narrows its entries by name suffix and hands
 * one or all of them to a pane. library_pick_callback turns form messages into calls of the
 * helpers above it, which share one static PICKSTATE. Choices flow downwards: fill_libraries
 * selects a library, choose_library rebuilds the suffix list and the layout, and refill_parts
 * rebuilds the part list and the current name that the preview draws. The functions after the
 * callback find controls, read the form's arguments, place the form and register the callbacks.
 */
#include "libman/libpick.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/registry.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "libman/classify.h"
#include "libman/libbrowser.h"
#include "libman/libmanager.h"
#include "libman/libpicktarget.h"
#include "libman/ordernames.h"
#include "libman/pickform.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

// paint_preview multiplies the number in the preview control's text by this: a text of "50" passes
// 50 * 2540 = 127000 to draw_part_preview.
constexpr int32_t UNITS_PER_THOU = 2540;
constexpr int GAP = 5;
constexpr int VK_ADD_KEY = 107; // keypad plus

// The one instance outlives each form, so DM_INITIALISE assigns a fresh PICKSTATE before anything
// reads it and DM_TERMINATE drops the pointers again. Those pointers are borrowed; nothing here
// deletes them.
struct PICKSTATE {
    LIBPICKTARGET* pane = nullptr;
    LIBCACHE* cache = nullptr;
    std::string prefix;
    std::string key; // the settings key path of the form
    LIBRARY* library = nullptr;
    std::vector<std::string> suffixes;
    std::string current; // prefix + the entry name
    // True only when the form has an EXTLIST and there are at least two suffixes to choose from.
    // While it is false, refill_parts filters by prefix alone and saves no suffix settings.
    bool suffixes_shown = false;
};
PICKSTATE state;

// A missing list, row -1 and the negative LB_ERR for a bad row all give an empty string, so
// callers can pass on LB_GETCURSEL's answer unchecked.
std::string list_text(HWND list, int row) {
    if (list == nullptr || row < 0) return {};
    const LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (n < 0) return {};
    // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence the extra
    // character, which the resize below drops again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A name shorter than the prefix fails, because the comparison meets its end first. refill_parts
// relies on this when it steps over prefix.size() characters of a matching name.
bool has_prefix(const char* name, const std::string& prefix) {
    return prefix.empty() || strncasecmp(name, prefix.c_str(), prefix.size()) == 0;
}

const LIBSET* set_of() {
    return state.cache != nullptr ? state.cache->set() : nullptr;
}

// Changes only what the library list displays: mode 1 gives lower case, 2 upper case, other values
// leave the name alone. choose_library returns to the set by row number, so the altered spelling
// is not used for a lookup.
std::string cased(std::string name) {
    const int32_t mode = settings_get_int("", "LibraryListCase", 0);
    for (char& c : name)
        c = static_cast<char>(mode == 1   ? std::tolower(static_cast<unsigned char>(c))
                              : mode == 2 ? std::toupper(static_cast<unsigned char>(c))
                                          : c);
    return name;
}

void layout(FORM* form);

// The part list from the chosen library and the suffixes selected.
void refill_parts(FORM* form) {
    HWND parts = pick_control(form, "OBJLIST"), ext = pick_control(form, "EXTLIST");
    std::vector<bool> shown(state.suffixes.size(), true);
    // The selection in the list box decides the filter and is saved on each refill, so it must
    // already be restored from the settings when this runs. Otherwise freshly added, unselected
    // rows would be saved as 0.
    if (ext != nullptr && state.suffixes_shown)
        for (size_t i = 0; i < state.suffixes.size(); ++i) {
            shown[i] = SendMessage(ext, LB_GETSEL, i, 0) > 0;
            settings_set_int(state.key.c_str(), state.suffixes[i].c_str(), shown[i] ? 1 : 0);
        }
    if (parts == nullptr) return;
    SendMessage(parts, LB_RESETCONTENT, 0, 0);
    int32_t widest = 0;
    if (state.library != nullptr) {
        HDC dc = GetDC(parts);
        // A context from GetDC does not start with the list's own font, so that font is selected
        // before measuring. The old one goes back before the context is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(parts, WM_GETFONT, 0, 0)));
        const LIBRARY::DIRECTORY& directory = state.library->directory();
        for (int32_t i = 0; i < directory.count(); ++i) {
            const char* name = directory[i]->name;
            if (!has_prefix(name, state.prefix)) continue;
            // name_suffix gives "Normal" for a name without a dot, so those entries are shown or
            // hidden by the "Normal" row.
            if (state.suffixes_shown) {
                const std::string suffix = name_suffix(name);
                bool on = false;
                for (size_t k = 0; k < state.suffixes.size(); ++k)
                    on = on || (shown[k] && strcasecmp(state.suffixes[k].c_str(), suffix.c_str()) == 0);
                if (!on) continue;
            }
            const char* visible = name + state.prefix.size();
            SendMessage(parts, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(visible));
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, visible, static_cast<int>(std::strlen(visible)), &size);
            widest = std::max<int32_t>(widest, size.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(parts, dc);
    }
    // A fifth is added as space between columns: a widest name of 50 pixels gives 60. The minimum
    // of 1 keeps the width positive when the list is empty.
    SendMessage(parts, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max<int32_t>(1, widest + widest / 5)), 0);
    SendMessage(parts, LB_SETCURSEL, 0, 0);
    const std::string first = list_text(parts, 0);
    // LB_SETCURSEL sends no selection notification, so the current name, the caption and the
    // preview are brought up to date here. With an empty list the name becomes empty too.
    state.current = first.empty() ? std::string() : state.prefix + first;
    if (HWND caption = pick_control(form, "BSRCAPN")) SetWindowText(caption, state.current.c_str());
    if (HWND preview = pick_control(form, "PREVIEW")) InvalidateRect(preview, nullptr, TRUE);
}

// A library chosen in the library list.
void choose_library(FORM* form) {
    HWND libs = pick_control(form, "LIBLIST");
    const int row = libs != nullptr ? static_cast<int>(SendMessage(libs, LB_GETCURSEL, 0, 0)) : -1;
    const LIBSET* set = set_of();
    state.library = nullptr;
    // The row serves directly as an index into the search order, so the list must keep the
    // libraries in the order in which fill_libraries added them.
    if (set != nullptr && row >= 0 && row < set->search_count()) {
        LIBSET::ELEMENT* element = set->search(row);
        state.library = &element->library;
        settings_set_string(state.key.c_str(), "First Library", element->name);
    }
    state.suffixes = state.library != nullptr ? library_suffixes(*state.library, state.prefix)
                                              : std::vector<std::string>{"Normal"};
    HWND ext = pick_control(form, "EXTLIST");
    state.suffixes_shown = ext != nullptr && state.suffixes.size() >= 2;
    if (ext != nullptr) {
        SendMessage(ext, LB_RESETCONTENT, 0, 0);
        for (size_t i = 0; i < state.suffixes.size(); ++i) {
            SendMessage(ext, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.suffixes[i].c_str()));
            // A suffix with no saved setting counts as selected, so its parts are visible when it
            // first turns up.
            const int on = settings_get_int(state.key.c_str(), state.suffixes[i].c_str(), 1);
            SendMessage(ext, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(i));
        }
        ShowWindow(ext, state.suffixes_shown ? SW_SHOW : SW_HIDE);
        if (HWND caption = pick_control(form, "EXTCAPN"))
            ShowWindow(caption, state.suffixes_shown ? SW_SHOW : SW_HIDE);
    }
    // The layout depends on suffixes_shown, since the library list takes the full left width when
    // the suffix list is hidden. The parts come last because they read the selections restored
    // above.
    layout(form);
    refill_parts(form);
}

// The saved "First Library" is looked up ignoring case, and row 0 is taken when no name matches.
// choose_library then has to be called directly, and it saves the library it ends up with.
void fill_libraries(FORM* form) {
    HWND libs = pick_control(form, "LIBLIST");
    const LIBSET* set = set_of();
    if (libs == nullptr || set == nullptr) return;
    SendMessage(libs, LB_RESETCONTENT, 0, 0);
    char first[LIBRARY::PATH_SIZE] = "";
    settings_get_string(state.key.c_str(), "First Library", first, sizeof first);
    int select = 0;
    for (int32_t i = 0; i < set->search_count(); ++i) {
        const std::string name = cased(set->search(i)->name);
        SendMessage(libs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (strcasecmp(set->search(i)->name, first) == 0) select = static_cast<int>(i);
    }
    SendMessage(libs, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    choose_library(form);
}

// The list shows names without the prefix, so it is put back before the pane gets the name. With
// no current row, no pane or no library nothing is picked.
void pick_current(FORM* form) {
    HWND parts = pick_control(form, "OBJLIST");
    const int row = parts != nullptr ? static_cast<int>(SendMessage(parts, LB_GETCURSEL, 0, 0)) : -1;
    if (row < 0 || state.pane == nullptr || state.library == nullptr) return;
    const std::string name = state.prefix + list_text(parts, row);
    state.pane->set_pick(name.c_str(), -1, state.library, form->hwnd);
}

// Every entry of the library into the design's cache and the pane.
void pick_all(FORM* form) {
    if (state.library == nullptr || state.cache == nullptr || state.pane == nullptr) return;
    const LIBRARY::DIRECTORY& directory = state.library->directory();
    // The names are copied first, so the loop below does not walk the library's directory while
    // the cache and the pane do their work. Only the prefix filters here; entries hidden by the
    // suffix list are included.
    std::vector<std::string> names;
    for (int32_t i = 0; i < directory.count(); ++i)
        if (has_prefix(directory[i]->name, state.prefix)) names.emplace_back(directory[i]->name);
    for (const std::string& name : names) {
        state.cache->get(name.c_str(), state.library, 0);
        state.pane->set_pick(name.c_str(), -1, state.library, form->hwnd);
    }
}

void order_libraries(FORM* form) {
    LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    if (set == nullptr) return;
    std::vector<const char*> names;
    for (int32_t i = 0; i < set->search_count(); ++i)
        names.push_back(set->search(i)->name);
    // A false answer leaves the set's order alone. Otherwise the pointers are read back from the
    // same array and copied into strings before the set is reordered.
    if (!order_names("Set Library Order", names.data(), static_cast<int>(names.size()))) return;
    set_library_order(*set, std::vector<std::string>(names.begin(), names.end()));
    // Choosing again after the reorder also fetches state.library anew from the set.
    fill_libraries(form);
}

// A text centred on light grey over the whole window.
void paint_notice(HWND window, const char* text) {
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &client, grey);
    DeleteObject(grey);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ReleaseDC(window, dc);
    // Drawing through GetDC does not clear the update region as BeginPaint does, so the window is
    // validated here; otherwise Windows would go on asking for it to be painted.
    ValidateRect(window, nullptr);
}

void paint_preview(FORM* form) {
    // Packages and symbols carry no packages of their own: the second preview has none to show.
    if (HWND alternative = pick_control(form, "ALTVIEW")) paint_notice(alternative, "No PCB Package");
    HWND preview = pick_control(form, "PREVIEW");
    if (preview == nullptr) return;
    const std::string& name = state.current;
    // The size test comes first because front and back need a string that is not empty. "[AB]"
    // gets the notice, while a lone "[" goes on to the part preview.
    if (name.size() > 1 && name.front() == '[' && name.back() == ']') {
        paint_notice(preview, "Pinout Script");
        return;
    }
    char text[32] = "";
    GetWindowText(preview, text, sizeof text);
    draw_part_preview(preview, state.cache, name.empty() ? nullptr : name.c_str(), state.library,
                      static_cast<int32_t>(std::strtol(text, nullptr, 10)) * UNITS_PER_THOU);
}

// A null window is skipped, which lets layout name controls that a form does not have. The minimum
// of 1 catches sizes that turn zero or negative in a small window.
void place(HWND window, int x, int y, int w, int h) {
    if (window != nullptr) MoveWindow(window, x, y, std::max(w, 1), std::max(h, 1), TRUE);
}

// Widths are worked out from the right. With a client width of 484 the preview gets 145 and the
// left side 484 - 145 - 15 = 324; if suffixes are shown, their list gets its minimum of 100 and
// the library list 324 - 100 - 5 = 219. Uses suffixes_shown, so it must run again whenever that
// changes.
void layout(FORM* form) {
    RECT client;
    GetClientRect(form->hwnd, &client);
    const int W = client.right, H = client.bottom;
    HDC dc = GetDC(form->hwnd);
    SIZE line{0, 0};
    GetTextExtentPoint32(dc, "ABCjyq", 6, &line);
    ReleaseDC(form->hwnd, dc);
    const int caption = line.cy + 2;
    const int preview_w = W * 30 / 100;
    const int left_w = W - preview_w - 3 * GAP;
    const int top_h = H * 20 / 100;
    const int ext_w = state.suffixes_shown ? std::max(100, W * 15 / 100) : 0;
    const int lib_w = state.suffixes_shown ? left_w - ext_w - GAP : left_w;
    int y = GAP;
    place(pick_control(form, "LIBCAPN"), GAP, y, lib_w, caption);
    place(pick_control(form, "EXTCAPN"), GAP + lib_w + GAP, y, ext_w, caption);
    y += caption;
    place(pick_control(form, "LIBLIST"), GAP, y, lib_w, top_h);
    place(pick_control(form, "EXTLIST"), GAP + lib_w + GAP, y, ext_w, top_h);
    y += top_h + GAP;
    place(pick_control(form, "OBJCAPN"), GAP, y, left_w, caption);
    y += caption;
    place(pick_control(form, "OBJLIST"), GAP, y, left_w, H - y - GAP);
    const int px = GAP + left_w + GAP;
    place(pick_control(form, "BSRCAPN"), px, GAP, preview_w, caption);
    HWND alternative = pick_control(form, "ALTVIEW"), packages = pick_control(form, "VIEWCBX");
    const int column_h = H - caption - 2 * GAP;
    if (alternative != nullptr && packages != nullptr) {
        // The column split: the preview above, the second preview and its drop-down below.
        const int half = column_h / 2;
        place(pick_control(form, "PREVIEW"), px, GAP + caption, preview_w, half);
        // The height of a horizontal scroll bar is kept free at the bottom for the closed
        // drop-down.
        const int alt_h = column_h - half - GAP - GetSystemMetrics(SM_CYHSCROLL);
        place(alternative, px, GAP + caption + half + GAP, preview_w, alt_h);
        // For a drop-down the height given to MoveWindow includes the opened list, so 200 does not
        // make the closed control that tall.
        place(packages, px, GAP + caption + half + GAP + alt_h, preview_w, 200);
    } else {
        place(pick_control(form, "PREVIEW"), px, GAP + caption, preview_w, column_h);
    }
}

} // namespace

// The first dot starts the suffix and a "]" ends it: "AB.X" and "[AB.X]" both give "X", while "AB"
// and null give "Normal".
std::string name_suffix(const char* name) {
    const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
    if (dot == nullptr) return "Normal";
    std::string suffix = dot + 1;
    const size_t bracket = suffix.find(']');
    if (bracket != std::string::npos) suffix.erase(bracket);
    return suffix;
}

// Names starting with "[" add no suffix of their own. Duplicates are dropped ignoring case and the
// first spelling stays: "B.SMD", "A.alt" and "C.smd" give "Normal", "alt", "SMD". "Normal" is left
// out of the search and inserted after the sort, so it comes first and appears once.
std::vector<std::string> library_suffixes(const LIBRARY& library, const std::string& prefix) {
    std::vector<std::string> found;
    const LIBRARY::DIRECTORY& directory = library.directory();
    for (int32_t i = 0; i < directory.count(); ++i) {
        const char* name = directory[i]->name;
        if (name[0] == '[' || !has_prefix(name, prefix)) continue;
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr) continue;
        const std::string suffix = dot + 1;
        bool known = strcasecmp(suffix.c_str(), "Normal") == 0;
        for (const std::string& f : found)
            known = known || strcasecmp(f.c_str(), suffix.c_str()) == 0;
        if (!known) found.push_back(suffix);
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    found.insert(found.begin(), "Normal");
    return found;
}

int library_pick_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE: {
        state = PICKSTATE{};
        const PICKARGUMENTS arguments = take_pick_arguments(form);
        state.pane = arguments.pane;
        state.cache = arguments.cache;
        state.prefix = arguments.prefix;
        state.key = arguments.key;
        if (auto* parts = dynamic_cast<SELECTOR*>(form->control_by_name("OBJLIST")))
            parts->flags |= CTL_OFFER_KEYS | CTL_d;
        if (auto* libs = dynamic_cast<SELECTOR*>(form->control_by_name("LIBLIST")))
            libs->flags |= CTL_OFFER_KEYS;
        if (HMENU menu = GetSystemMenu(form->hwnd, FALSE))
            AppendMenu(menu, MF_STRING, SC_LIBRARY_ORDER, "Set Library Order");
        // The form is moved before the lists are filled, so that the layout reached through
        // fill_libraries measures the final client area.
        place_pick_form(form);
        fill_libraries(form);
        return 0;
    }
    case DM_LBSELCHANGE: {
        const int id = static_cast<int>(wparam);
        if (id == pick_control_id(form, "LIBLIST")) {
            choose_library(form);
        } else if (id == pick_control_id(form, "EXTLIST")) {
            refill_parts(form);
        } else if (id == pick_control_id(form, "OBJLIST")) {
            HWND parts = pick_control(form, "OBJLIST");
            const std::string name =
                list_text(parts, static_cast<int>(SendMessage(parts, LB_GETCURSEL, 0, 0)));
            state.current = name.empty() ? std::string() : state.prefix + name;
            if (HWND caption = pick_control(form, "BSRCAPN")) SetWindowText(caption, state.current.c_str());
            paint_preview(form);
        }
        return 0;
    }
    case DM_LBDBLCLK:
        if (static_cast<int>(wparam) == pick_control_id(form, "OBJLIST")) pick_current(form);
        return 0;
    case DM_LBKEYUP: {
        const int key = static_cast<int>(HIWORD(wparam)), id = static_cast<int>(LOWORD(wparam));
        // Enter in the library list also hands over the part list's current row, so a library can
        // be chosen and its selected part picked without changing lists.
        if (key == VK_RETURN &&
            (id == pick_control_id(form, "OBJLIST") || id == pick_control_id(form, "LIBLIST"))) {
            pick_current(form);
            return 1;
        }
        // GetKeyState is negative while the key is held down, so keypad plus picks everything only
        // together with Ctrl.
        if (key == VK_ADD_KEY && id == pick_control_id(form, "OBJLIST") && GetKeyState(VK_CONTROL) < 0) {
            pick_all(form);
            return 1;
        }
        return 0;
    }
    case DM_STATICPAINT:
        if (reinterpret_cast<HWND>(lparam) == pick_control(form, "PREVIEW") ||
            static_cast<int>(wparam) == pick_control_id(form, "PREVIEW"))
            paint_preview(form);
        return 1;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off.
        // SC_LIBRARY_ORDER must therefore have those bits clear.
        if ((wparam & 0xFFF0) == SC_LIBRARY_ORDER) {
            order_libraries(form);
            return 1;
        }
        return 0;
    case WM_COMMAND:
        // Enter does not close the form.
        return LOWORD(wparam) == IDOK && HIWORD(wparam) == 0 ? 1 : 0;
    case WM_SIZE:
        layout(form);
        return 0;
    case WM_GETMINMAXINFO:
        return answer_min_track_size(lparam, 484, 256);
    case DM_SUSPEND:
        return 0;
    case DM_CLOSE:
        // The pane is told while its pointer is still in the state, which is why the state is
        // emptied under DM_TERMINATE and not here.
        if (state.pane != nullptr) state.pane->notify_pick();
        return 0;
    case DM_TERMINATE:
        state = PICKSTATE{};
        return 0;
    default:
        return 0;
    }
}

// Null for a control the form lacks. The code above tests for this, so one callback can serve
// forms with different sets of controls.
HWND pick_control(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

int pick_control_id(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->id() : -1;
}

// An argument that cannot be taken leaves its field at the default. The casts check nothing at run
// time, so whoever opens the form must pass a LIBPICKTARGET as "pane" and a LIBCACHE as "part
// cache".
PICKARGUMENTS take_pick_arguments(FORM* form) {
    PICKARGUMENTS out;
    FORMVARIABLE pane, cache;
    const char* text = nullptr;
    if (form->args.take_array(pane, 1, "pane")) out.pane = static_cast<LIBPICKTARGET*>(pane.pointer);
    if (form->args.take_array(cache, 1, "part cache")) out.cache = static_cast<LIBCACHE*>(cache.pointer);
    if (form->args.take_text(text, "prefix") && text != nullptr) out.prefix = text;
    if (form->args.take_text(text, "settings") && text != nullptr) out.key = text;
    // The keywords are optional, so the end of the arguments is tested before they are asked for.
    if (!form->args.at_end() && form->args.take_text(text, "keywords") && text != nullptr)
        out.keywords = text;
    return out;
}

// Asks the parent and then each owner up the chain with PICK_FORM_PLACE, and covers the first
// window that is returned. If none answers, the form takes the parent's size, shifted by 20
// pixels; without a parent it stays where it is.
void place_pick_form(FORM* form) {
    HWND parent = GetParent(form->hwnd);
    if (parent == nullptr) parent = GetWindow(form->hwnd, GW_OWNER);
    RECT at{0, 0, 0, 0};
    for (HWND w = parent; w != nullptr; w = GetWindow(w, GW_OWNER)) {
        const auto place = reinterpret_cast<HWND>(SendMessage(w, PICK_FORM_PLACE, 0, 0));
        if (place != nullptr) {
            GetWindowRect(place, &at);
            MoveWindow(form->hwnd, at.left, at.top, at.right - at.left, at.bottom - at.top, FALSE);
            return;
        }
    }
    if (parent == nullptr) return;
    GetWindowRect(parent, &at);
    MoveWindow(form->hwnd, at.left + 20, at.top + 20, at.right - at.left, at.bottom - at.top, FALSE);
}

// Returns 1 once the minimum has been written into the caller's MINMAXINFO, and 0 when there is no
// structure to fill.
int answer_min_track_size(LPARAM lparam, int width, int height) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    if (info == nullptr) return 0;
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
    return 1;
}

// The first three forms share library_pick_callback and with it the single PICKSTATE. The names
// must match those of the forms, since the callbacks are registered by name.
void register_libman_forms() {
    register_form_callback("LIB_PICK", library_pick_callback);
    register_form_callback("LIB_DVCPICK", library_pick_callback);
    register_form_callback("LIB_NUVOPICK", library_pick_callback);
    register_form_callback("LIB_NEWDVCPICK", keyword_pick_callback);
    register_form_callback("LIB_NEWPKGPICK", keyword_pick_callback);
    register_form_callback("lb_pick", library_browser_callback);
    register_form_callback("lb_mpf", classify_part_callback);
}
