/*
 * Builds the child windows that list the entries of a sorted name list under a caption with small
 * buttons, and a variant that fills such a list from a library cache. Input is only recorded when
 * it arrives: the message handler counts presses and marks list clicks, and poll() later hands
 * them out and clears them, asking the virtual button() which presses to report. Each listed row
 * carries its item's pointer as item data, so the list has to be refilled, through refresh() or
 * fill_list(), once items have been replaced. A library pick travels from set_pick() through a
 * window message to take_pick(), which ends it as a list click for the next poll.
 */
#include "editor/selectorpane.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "editor/framewindow.h"
#include "forms/alert.h"
#include "forms/button.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "layout/libcache.h"
#include "layout/libitem.h"
#include "layout/libset.h"
#include "libman/libmanform.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"

namespace {

// The caption's colours while the pane is active.
constexpr COLORREF ACTIVE_CAPTION = 0x0000FF;
constexpr COLORREF ACTIVE_CAPTION_TEXT = 0x000000;

// The library picker's names: not owned, keyed by the part's name.
class LIBNAMES : public SORTEDARRAY {
public:
    explicit LIBNAMES(COMPAREFN compare) : SORTEDARRAY(100, KEEP, compare) {}
    // The key is read from the item itself, so an item has to stay alive for as long as it is in
    // the list.
    const void* key_of(const void* item) const override { return static_cast<const LIBITEM*>(item)->name(); }
};

// "Packages" for "PACKAGES": the first letter upper case, the rest lower case.
std::string capitalised(const char* text) {
    std::string out = text != nullptr ? text : "";
    for (size_t i = 0; i < out.size(); ++i) {
        // toupper and tolower are undefined for negative values, which a plain char above 127 may
        // be.
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

} // namespace

// ---- SELECTORPANE ----

SELECTORPANE::SELECTORPANE(HWND parent, const char* button_letters, int id, const char* caption_text,
                           const char* name_prefix, SORTEDARRAY* name_list)
    : names(name_list), caption(caption_text != nullptr ? caption_text : ""),
      prefix(name_prefix != nullptr ? name_prefix : "") {
    // Created without WS_VISIBLE, so the pane appears only through show(); the 100 by 100 size
    // holds until place() sets a real one.
    HWND window = CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), caption.c_str(),
                                 WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // Without a window, list stays null and buttons stays empty; fill_list(), select() and
    // current() return early on that.
    if (window == nullptr) return;
    attach(window);
    if (HFONT f = ui_control_font(1)) SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    list = new SELECTOR(window, PANE_LIST_ID, CTL_d,
                        WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
    // "P!L" makes P button 0, sets default_button to 1 at the "!", and then makes L button 1. The
    // limit of three matches the size of presses, which is indexed by button number.
    for (const char* p = button_letters; p != nullptr && *p != '\0' && buttons.size() < 3; ++p) {
        if (*p == '!') {
            // A "!" at the end of the string has no letter to mark. Stopping here keeps the two
            // increments of p from running past the terminator.
            if (p[1] == '\0') break;
            default_button = static_cast<int>(buttons.size());
            ++p;
        }
        const char label[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(*p))), '\0'};
        // The number given to the button is its place in the vector, the same index that the
        // DM_BUTTONCLICK case uses for presses.
        GRAPHICBTN* b = create_graphic_button(window, static_cast<int>(buttons.size()), label,
                                              BTN_TEXT | BTN_FRAME | BTN_NO_FOCUS, 0);
        if (b == nullptr) continue;
        b->flags &= ~CTL_SENDS_COMMAND;
        buttons.push_back(b);
    }
    layout();
}

SELECTORPANE::~SELECTORPANE() {
    HWND window = hwnd;
    for (GRAPHICBTN* b : buttons) {
        // The handle is copied first because the object is gone after the delete. The window may
        // be gone too, with its parent for example, hence the IsWindow test.
        HWND w = b->hwnd;
        delete b;
        if (w != nullptr && IsWindow(w)) DestroyWindow(w);
    }
    buttons.clear();
    if (list != nullptr) {
        HWND w = list->hwnd;
        delete list;
        list = nullptr;
        if (w != nullptr && IsWindow(w)) DestroyWindow(w);
    }
    // When WM_DESTROY has already come through handle_message(), hwnd was null on entry and this
    // block is skipped.
    if (window != nullptr) {
        detach();
        hwnd = nullptr;
        if (IsWindow(window)) DestroyWindow(window);
    }
}

// The key is taken through the list's own key_of(), so the pane needs no knowledge of the item's
// type, only that its key is a C string.
const char* SELECTORPANE::name_of(const void* item) const {
    if (item == nullptr || names == nullptr) return nullptr;
    return static_cast<const char*>(names->key_of(item));
}

// With the prefix "PAD_", "PAD_C1" is shown as "C1", while "X1" is returned unchanged.
std::string SELECTORPANE::shown_text(const char* name) const {
    if (name == nullptr) return "";
    if (!prefix.empty() && std::strncmp(name, prefix.c_str(), prefix.size()) == 0)
        return name + prefix.size();
    return name;
}

// Callers pass the result of name_of() unchecked; the null test here is what leaves out items
// without a name.
bool SELECTORPANE::listable(const char* name) const {
    return name != nullptr && (prefix.empty() || std::strncmp(name, prefix.c_str(), prefix.size()) == 0);
}

// Lists are compared by address, not by content.
int SELECTORPANE::update(const SORTEDARRAY* changed) {
    return changed == nullptr || changed == names;
}

// The plain pane reports each press; a derived pane returns something other than 1 for the presses
// it handles itself.
int SELECTORPANE::button(int) {
    return 1;
}

// Presses of {2, 0, 1} give the mask 5: several presses of one button merge into a single bit, and
// button() is asked once for each pressed button.
int SELECTORPANE::poll(HWND) {
    int mask = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (presses[i] > 0 && button(i) == 1) mask |= 1 << i;
        // Cleared after button() returns, so further presses of this button that arrive while
        // button() runs are dropped as well.
        presses[i] = 0;
    }
    // Tested after the loop, so a click that take_pick() records while button() runs is reported
    // by this same poll. A click takes precedence over the mask.
    if (list_clicked) {
        list_clicked = 0;
        return -1;
    }
    return mask;
}

void SELECTORPANE::set_extent() {
    if (list == nullptr || list->hwnd == nullptr) return;
    // A list box does not work out its scroll width from its texts, so this has to follow each
    // change of the rows. The 10 pixels are a margin beyond the widest text.
    SendMessage(list->hwnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(list->max_item_width() + 10), 0);
}

int SELECTORPANE::add_item(void* item, int show_it) {
    const char* name = name_of(item);
    if (name == nullptr || names == nullptr) return 0;
    // A name that is already present is refused, so an item can't replace another of the same name
    // here.
    if (names->index_of(name) >= 0) return 0;
    const int32_t at = names->insert(name, item);
    // The item counts as added only when it is found at the position that insert() returned.
    if (at < 0 || names->at(at) != item) return 0;
    if (show_it && list != nullptr && list->hwnd != nullptr && listable(name)) {
        // Its place among the listed names before it.
        int position = 0;
        // The position in names can't be used directly, because names may hold entries that the
        // pane does not list. With the prefix "P_" and the names A1, P_1, P_2, a new P_3 lands at
        // index 3 of names but at row 2 of the list.
        for (int32_t i = 0; i < at; ++i)
            if (listable(name_of(names->at(i)))) ++position;
        const std::string text = shown_text(name);
        // LB_INSERTSTRING puts the text at the given row without sorting, so the order comes from
        // names alone.
        const auto index =
            static_cast<int>(SendMessage(list->hwnd, LB_INSERTSTRING, static_cast<WPARAM>(position),
                                         reinterpret_cast<LPARAM>(text.c_str())));
        if (index >= 0) {
            // The item data is what current() hands back, so a row without it would not lead to an
            // item.
            SendMessage(list->hwnd, LB_SETITEMDATA, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(item));
            list->select(index);
        }
        set_extent();
    }
    // An item that was stored but not shown, because show_it was 0 or the name is not listable,
    // also counts as new.
    return 1;
}

void SELECTORPANE::fill_list() {
    if (list == nullptr || list->hwnd == nullptr) return;
    // The selection is kept by the text listed: the item behind it may be gone (a style table
    // read again by Undo, say).
    const int was = list->current();
    const char* selected = was >= 0 ? list->item_text(was) : nullptr;
    // Copied into a string before LB_RESETCONTENT throws the rows away.
    const std::string keep = selected != nullptr ? selected : "";
    // Drawing is off while the rows are rebuilt, to avoid flicker. Nothing between here and the
    // matching TRUE may return, or the list would stay frozen.
    SendMessage(list->hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessage(list->hwnd, LB_RESETCONTENT, 0, 0);
    int found = -1;
    for (int32_t i = 0; names != nullptr && i < names->count(); ++i) {
        void* item = names->at(i);
        const char* name = name_of(item);
        if (!listable(name)) continue;
        const std::string text = shown_text(name);
        const auto index = static_cast<int>(
            SendMessage(list->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        if (index < 0) continue;
        SendMessage(list->hwnd, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
        // An empty kept text matches nothing, so found stays -1 and no row is selected. If two
        // rows show the same text, the later one is taken.
        if (!keep.empty() && keep == text) found = index;
    }
    SendMessage(list->hwnd, WM_SETREDRAW, TRUE, 0);
    list->select(found);
    set_extent();
    // Turning WM_SETREDRAW on again does not repaint the rows by itself.
    InvalidateRect(list->hwnd, nullptr, TRUE);
}

int SELECTORPANE::select(const char* name, int refill) {
    if (list == nullptr || list->hwnd == nullptr || name == nullptr) return -1;
    // Found by the text listed, which stays valid when the items behind it have gone.
    const std::string text = shown_text(name);
    auto find = [&]() {
        // Without this test a name lacking the prefix could match the wrong row: with the prefix
        // "PAD_", "C1" is shown as "C1", the same text as the row of "PAD_C1".
        if (!listable(name)) return -1;
        const int n = list->count();
        for (int i = 0; i < n; ++i) {
            const char* item_text = list->item_text(i);
            if (item_text != nullptr && text == item_text) return i;
        }
        return -1;
    };
    int index = refill ? -1 : find();
    if (index < 0) {
        // The list is refilled at most once. A name that is still missing then leaves index at -1,
        // which is both selected and returned.
        fill_list();
        index = find();
    }
    list->select(index);
    return index;
}

void* SELECTORPANE::current() {
    if (list == nullptr || list->hwnd == nullptr) return nullptr;
    const int index = list->current();
    if (index < 0) return nullptr;
    // The data is the pointer stored by add_item() or fill_list(). It is valid only while that
    // item lives, so refill the list after items were deleted and before calling this.
    const LRESULT data = SendMessage(list->hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (data == LB_ERR) return nullptr;
    return reinterpret_cast<void*>(data);
}

const char* SELECTORPANE::current_name() {
    return name_of(current());
}

void SELECTORPANE::refresh(const SORTEDARRAY* changed) {
    // update() is virtual, and in LIBPICKER it rebuilds names from the cache. It therefore has to
    // run before fill_list(), which copies names into the list.
    if (update(changed) != 1) return;
    fill_list();
}

void SELECTORPANE::enable_buttons(uint32_t mask) {
    // The mask 5 enables buttons 0 and 2 and disables button 1.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->hwnd != nullptr) EnableWindow(buttons[i]->hwnd, (mask >> i) & 1 ? TRUE : FALSE);
}

void SELECTORPANE::set_active(int flag) {
    active = flag != 0;
    // Only the caption shows the active state, so the list is not redrawn; no erase is needed
    // because paint_caption() fills its whole area.
    if (hwnd != nullptr) InvalidateRect(hwnd, &caption_area, FALSE);
}

void SELECTORPANE::place(int x, int y, int width, int height) {
    if (hwnd == nullptr) return;
    SetWindowPos(hwnd, nullptr, x, y, std::max(width, 0), std::max(height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SIZE comes only when the size changes; the direct call lays the pane out in either case.
    layout();
}

void SELECTORPANE::show(int on) {
    if (hwnd != nullptr) ShowWindow(hwnd, on ? SW_SHOW : SW_HIDE);
}

bool SELECTORPANE::shown() const {
    // IsWindowVisible is also false when the pane itself is shown but one of its parents is
    // hidden.
    return hwnd != nullptr && IsWindowVisible(hwnd);
}

void SELECTORPANE::layout() {
    if (hwnd == nullptr) return;
    RECT client;
    GetClientRect(hwnd, &client);
    const int w = client.right, h_all = client.bottom;
    HDC dc = GetDC(hwnd);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    // Without a font from WM_GETFONT, the text is measured in the device context's default font.
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The caption row is five quarters of the text's height; its buttons are squares one pixel
    // taller, each over the edge of the one before.
    const int h = std::max(1, static_cast<int>(tm.tmHeight) * 5 / 4);
    caption_height = h;
    // A text height of 16 gives h = 20 and side = 22. The first button then covers columns -1 to
    // 20 and the second 20 to 41, sharing column 20, and the caption begins at 42.
    const int side = h + 2;
    int x = 0;
    for (GRAPHICBTN* b : buttons) {
        if (b->hwnd != nullptr)
            SetWindowPos(b->hwnd, nullptr, x - 1, -1, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
        x += side - 1;
    }
    // In a pane narrower than its buttons the left edge is held at the width, which gives an empty
    // rectangle and not an inverted one.
    caption_area = RECT{std::min(x, w), 0, w, h};
    // The list's border lies just outside the client area.
    if (list != nullptr && list->hwnd != nullptr)
        SetWindowPos(list->hwnd, nullptr, -1, h, w + 3, std::max(0, h_all - h) + 3,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void SELECTORPANE::paint_caption(HDC device) {
    const bool on = active != 0;
    const COLORREF back = on ? ACTIVE_CAPTION : GetSysColor(COLOR_INACTIVECAPTION);
    const COLORREF text = on ? ACTIVE_CAPTION_TEXT : GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(device, &caption_area, brush);
    DeleteObject(brush);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(device, font) : nullptr;
    SetBkMode(device, TRANSPARENT);
    SetTextColor(device, text);
    RECT r = caption_area;
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawText(device, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old != nullptr) SelectObject(device, old);
}

LRESULT SELECTORPANE::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window != hwnd) return WINDOW::handle_message(window, message, wparam, lparam);
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &ps);
        paint_caption(dc);
        EndPaint(window, &ps);
        if (list != nullptr && list->hwnd != nullptr) InvalidateRect(list->hwnd, nullptr, FALSE);
        return 0;
    }
    case PANE_REPAINT: {
        // Painted at once through GetDC, outside WM_PAINT, so the whole caption is drawn whatever
        // the update region is.
        HDC dc = GetDC(window);
        paint_caption(dc);
        ReleaseDC(window, dc);
        if (list != nullptr && list->hwnd != nullptr) InvalidateRect(list->hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing needs erasing: the caption fills its own area, and layout() spreads the buttons
        // and the list over the rest.
        return 1;
    case WM_SETCURSOR: {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(window, &at);
        // WM_SETCURSOR also reaches a parent for its children; wparam names the window under the
        // pointer, so this answers only for the pane's own caption. The break then leaves the
        // cursor itself to DefWindowProc.
        if (reinterpret_cast<HWND>(wparam) == window && at.y < caption_height) {
            // The frame shows the pane's status text and tip from its command information.
            HWND parent = GetParent(window);
            if (parent != nullptr)
                SendMessage(parent, FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(window),
                            MAKELPARAM(static_cast<uint16_t>(id()), 0));
        }
        break;
    }
    case DM_LBSELCHANGE:
    case DM_LBSAMECLICK:
        // A click on the row already selected counts too. This is a flag, not a counter, so
        // several clicks before a poll are reported once.
        list_clicked = 1;
        return 0;
    case WM_LBUTTONDBLCLK:
    case DM_LBDBLCLK:
        // The double click is counted like a press of the default button and goes through poll()
        // in the same way. A disabled default button ignores it.
        if (default_button >= 0 && default_button < static_cast<int>(buttons.size()) &&
            buttons[default_button]->hwnd != nullptr && IsWindowEnabled(buttons[default_button]->hwnd))
            ++presses[default_button];
        return 0;
    case DM_BUTTONCLICK:
        // The test keeps the index inside presses, since buttons never holds more than three.
        if (wparam < buttons.size()) ++presses[wparam];
        return 0;
    case PANE_STATUS_TEXT: {
        // A child's label request goes on to the parent with the pane's id in the high word.
        HWND parent = GetParent(window);
        if (parent == nullptr) return 0;
        if (static_cast<int>(wparam) == -1) return SendMessage(parent, message, wparam, lparam);
        // A request from child 100 (0x64) in pane 0x211 goes on as 0x02110064. A wparam of -1 is
        // passed on unchanged by the line above.
        return SendMessage(parent, message, MAKEWPARAM(LOWORD(wparam), static_cast<uint16_t>(id())), lparam);
    }
    case WM_DESTROY:
        // The window went with its parent: the object stays its owner's to delete.
        detach();
        hwnd = nullptr;
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

// ---- LIBPICKER ----

LIBPICKER::LIBPICKER(HWND parent, const char* button_letters, int id, const char* caption_text,
                     const char* name_prefix, const std::vector<std::string>& fixed_names,
                     LIBCACHE* part_cache, int picker_kind, COMPAREFN compare)
    : SELECTORPANE(parent, button_letters, id, caption_text, name_prefix, nullptr), cache(part_cache),
      fixed(fixed_names), kind(picker_kind) {
    // The base was given a null list because this one can only be made here. Unlike the plain
    // pane, a picker owns its name list and deletes it in its destructor.
    names = new LIBNAMES(compare != nullptr ? compare : natural_compare);
}

LIBPICKER::~LIBPICKER() {
    // The form was given this pane as its pick target, so it has to go before the pane does.
    close_pick_form();
    delete names;
    names = nullptr;
}

bool LIBPICKER::listable(const char* name) const {
    // fill() has already chosen the names, and a fixed name need not begin with the prefix; the
    // base's test would hide it.
    return name != nullptr;
}

int LIBPICKER::update(const SORTEDARRAY* changed) {
    // Asking is not free of effects here: a 1 means that names has just been rebuilt and the list
    // box no longer matches it until fill_list() runs.
    return fill(changed);
}

int LIBPICKER::fill(const SORTEDARRAY* changed) {
    if (changed != nullptr && changed != cache) return 0;
    if (names == nullptr || cache == nullptr) return 0;
    empty_list(*names);
    names->set_pinned(0);
    // The fixed names first, in their own order.
    for (const std::string& name : fixed) {
        LIBITEM* item = cache->get(name.c_str(), nullptr, 0);
        // A fixed name that the cache can't supply is left out, and a repeated one is taken once.
        if (item == nullptr || names->index_of(item->name()) >= 0) continue;
        // The base class insert takes an index and does no sorting, so the fixed names keep their
        // order. Two names found go to indexes 0 and 1 and leave the pinned count at 2.
        names->PTRARRAY::insert(item, names->pinned());
        names->set_pinned(names->pinned() + 1);
    }
    for (int32_t i = 0; i < cache->count(); ++i) {
        LIBITEM* item = cache->at(i);
        if (item == nullptr) continue;
        const char* name = item->name();
        const bool wanted =
            prefix.empty() ? name[0] != '$' : std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        // The index_of() test keeps a part that is already there as a fixed name from being listed
        // a second time.
        if (wanted && names->index_of(name) < 0) names->insert(name, item);
    }
    return 1;
}

int LIBPICKER::add_item(void* item, int show_it) {
    const int added = SELECTORPANE::add_item(item, show_it);
    if (added && cache != nullptr) {
        auto* part = static_cast<LIBITEM*>(item);
        // Reached only when the pane accepted the part; a part that came from the cache is not
        // added again.
        if (cache->index_of(part->name()) < 0) cache->add(part);
    }
    return added;
}

const char* LIBPICKER::pick_form_name(int picker_kind) {
    static const char* const names_of_kinds[] = {"LIB_PICK", "LIB_DVCPICK", "LIB_NUVOPICK", "LIB_NEWDVCPICK",
                                                 "LIB_NEWPKGPICK"};
    return picker_kind >= 0 && picker_kind < 5 ? names_of_kinds[picker_kind] : nullptr;
}

std::string LIBPICKER::pick_title(const char* caption_text) {
    return "Pick " + capitalised(caption_text);
}

int LIBPICKER::button(int index) {
    // The choice goes by position, not by letter, so the constructor's button string must put P
    // first and L second. Returning 0 keeps these presses out of the poll's mask.
    if (index == 0) {
        open_pick_form(GetParent(hwnd), "", 1);
        return 0;
    }
    if (index == 1) {
        if (cache != nullptr && cache->set() != nullptr)
            library_manager(*cache->set(), library_manager_title(caption.c_str()).c_str());
        return 0;
    }
    return 1;
}

int LIBPICKER::open_pick_form(HWND parent, const char* value, int modal) {
    if (cache == nullptr || cache->set() == nullptr || cache->set()->all_count() == 0) {
        alert_warning("No Libraries Found!");
        return 0;
    }
    const char* name = pick_form_name(kind);
    if (name == nullptr) return 0;
    // A picker has one pick form at a time; an earlier one is closed and deleted before the new
    // one is made.
    close_pick_form();
    const std::string settings_title = pick_title(caption.c_str()) + " Settings";
    LIBPICKTARGET* target = this;
    LIBCACHE* part_cache = cache;
    const FORMARG items[] = {FORMARG(target), FORMARG(part_cache), FORMARG(prefix.c_str()),
                             FORMARG(settings_title.c_str()), FORMARG(value != nullptr ? value : "")};
    const FORMARGLIST arguments{items, sizeof items / sizeof items[0]};
    auto* form = new FORM(parent, name, 0, nullptr, FORMARGLIST{});
    if (form->hwnd == nullptr) {
        delete form;
        return 0;
    }
    form->set_text(pick_title(caption.c_str()).c_str());
    // Set before the form runs, so that notify_pick() can see from its flags that it is running
    // modally.
    pick_form = form;
    if (modal) {
        form->run(arguments);
        if (pick_form == form) pick_form = nullptr;
        delete form;
    } else if (!form->show(SHOW_MODELESS, arguments)) {
        pick_form = nullptr;
        delete form;
        return 0;
    }
    return 1;
}

void LIBPICKER::close_pick_form() {
    FORM* form = pick_form;
    if (form == nullptr) return;
    // Cleared before close(), so a call that comes back here while the form closes finds nothing
    // to do and the form is deleted once.
    pick_form = nullptr;
    if (form->state != FORM_CLOSED) form->close();
    delete form;
}

void LIBPICKER::set_pick(const char* name, int32_t alternative, LIBRARY* library, HWND window) {
    pick_name = name != nullptr ? name : "";
    pick_alternative = alternative;
    pick_library = library;
    pick_pending = 1;
    if (hwnd == nullptr) return;
    // Sent from the main window, the pick is taken before this call returns; otherwise it waits in
    // the message queue. A second pick made before then overwrites the first.
    if (window != nullptr && window == main_window())
        SendMessage(hwnd, PANE_PICK_DONE, 0, 0);
    else
        PostMessage(hwnd, PANE_PICK_DONE, 0, 0);
}

void LIBPICKER::notify_pick() {
    if (hwnd == nullptr) return;
    // open_pick_form() deletes a modal form itself. For a modeless one the message is posted, so
    // the caller can return before close_pick_form() deletes the form.
    if (pick_form != nullptr && (pick_form->flags & FORM_RUN)) return;
    PostMessage(hwnd, PANE_PICK_DONE, 0, 0);
}

void LIBPICKER::take_pick() {
    // Cleared first, so the pick is used up even when its part can't be found.
    pick_pending = 0;
    if (cache == nullptr || pick_name.empty()) return;
    LIBITEM* item = cache->get(pick_name.c_str(), pick_library, 0);
    if (item == nullptr) return;
    if (names->index_of(item->name()) < 0)
        add_item(item, 1);
    else
        select(item->name(), 0);
    // The loop takes the pick as a click in the list: the mode follows the pane.
    list_clicked = 1;
}

LRESULT LIBPICKER::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == hwnd && message == PANE_PICK_DONE) {
        // A waiting pick goes first; only a message without one leads to clearing away a closed
        // form.
        if (pick_pending)
            take_pick();
        else if (pick_form != nullptr && pick_form->state == FORM_CLOSED)
            close_pick_form();
        return 0;
    }
    return SELECTORPANE::handle_message(window, message, wparam, lparam);
}

void empty_list(SORTEDARRAY& list) {
    // Removing from the end means that no remaining entry has to move.
    while (list.count() > 0)
        list.remove_at(list.count() - 1);
}
