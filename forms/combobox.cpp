/*
 * Runs combo boxes of forms as subclassed windows whose selection or text can be bound to a
 * caller's variable, and draws brush and pen style pickers on top of them. A control is built from
 * template parameters, from a parent window or around an existing window; set_up then hooks the
 * combo and its edit child, after which the items go in and the bound value is loaded last,
 * because loading searches the items. User changes arrive as notifications, go through
 * selection_changed to store_value and are passed to the form as DM_CB messages. Indices seen by
 * callers leave out the optional "(None)" row, which the window itself counts, so they are shifted
 * by none_offset() on the way in and out. Selecting for a load bypasses the store, so loading
 * never writes to the variable.
 */
#include "forms/combobox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/scanner.h"
#include "core/usermsg.h"
#include "forms/controlkinds.h"
#include "forms/ctlnotify.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

// The code packs a GDI brush: the low four bits are the LOGBRUSH style and the high four the
// hatch. "Cross" is 0x42: style 2 (BS_HATCHED) with hatch 4 (HS_CROSS). on_draw unpacks it the
// same way, and kind S stores this byte, so changing a code changes the meaning of stored values.
const STYLEITEM brush_items[8] = {
    {"None", 0x01},       {"Solid", 0x00},     {"Horz.", 0x02}, {"Vert.", 0x12},
    {"Back Diag.", 0x22}, {"Fwd Diag.", 0x32}, {"Cross", 0x42}, {"Trellis", 0x52},
};
// The codes are the GDI pen styles themselves; on_draw hands them to CreatePen unchanged.
const STYLEITEM pen_items[6] = {
    {"(none)", PS_NULL}, {"Solid", PS_SOLID},      {"Dashed", PS_DASH},
    {"Dotted", PS_DOT},  {"Dash-dot", PS_DASHDOT}, {"Dash-dot-dot", PS_DASHDOTDOT},
};

namespace {

constexpr const char* NONE_TEXT = "(None)";
constexpr const char* CONTROL_COLOUR_PROPERTY = "XJ3DCTL";
// The most a text store writes, whatever the buffer's size.
constexpr size_t TEXT_STORE_MAX = 4096;

bool is_value_kind(char c) {
    return c == 'I' || c == 'B' || c == 'T' || c == 'V' || c == 'S' || c == '-';
}

// The bytes a bound variable of the kind must have.
size_t variable_size(char kind) {
    switch (kind) {
    case 'I':
    case 'V':
        return sizeof(int32_t);
    default: // B, S: a byte; T: a buffer of at least its NUL; '-': stores nothing
        return 1;
    }
}

// Leaves p on the comma or the final NUL, so the caller has to step over the comma before reading
// the next field.
std::string read_field(const char*& p) {
    std::string out;
    while (*p != '\0' && *p != ',')
        out.push_back(*p++);
    return out;
}

// Looks through the direct children only and compares the class without case. A drop-down list has
// no edit child and gives null, which the rest of the code takes as "no typed text possible".
HWND find_edit_child(HWND combo) {
    for (HWND w = GetWindow(combo, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[16] = {};
        if (GetClassName(w, cls, sizeof cls) > 0 && strcasecmp(cls, "EDIT") == 0) return w;
    }
    return nullptr;
}

} // namespace

// The edit child of a drop-down combo: its keys and clicks reach the combo first.
class COMBOEDITHOOK : public WINDOW {
public:
    explicit COMBOEDITHOOK(COMBOBOX* owner) : owner_(owner) {}
    LRESULT handle_message(HWND, UINT message, WPARAM wparam, LPARAM lparam) override {
        // Whatever edit_message does not claim must reach the edit's own procedure, or typing and
        // painting would stop working.
        bool handled = false;
        LRESULT r = owner_->edit_message(message, wparam, lparam, handled);
        return handled ? r : default_proc(message, wparam, lparam);
    }

private:
    COMBOBOX* owner_;
};

// Only attaches the window. The caller runs set_up afterwards, once the flags that decide the look
// have been parsed.
COMBOBOX::COMBOBOX(HWND window) : DLGCONTROL(window, nullptr) {}

COMBOBOX::COMBOBOX(HWND parent, int id, uint32_t given_flags, DWORD style)
    : DLGCONTROL(CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                 nullptr) {
    // The flags have to be in place before set_up, which derives the look from CTL_3D.
    flags = given_flags | CTL_OWN_WINDOW;
    no_frame = !(style & WS_BORDER);
    set_up((flags & CTL_3D) != 0);
}

COMBOBOX::~COMBOBOX() {
    delete edit_hook_;
    edit_hook_ = nullptr;
}

// The font comes first, since it changes the height of the field that is then measured and
// inflated. The edit child must be known before the colour property and the hook, which both
// depend on it.
void COMBOBOX::set_up(bool three_d) {
    if (hwnd == nullptr) return;
    if (HFONT f = ui_control_font(1)) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    const int margin = (ui_look_flags & LOOK_NEW_SHELL) ? 1 : 0;
    // The low two style bits hold the combo type as a number (simple 1, drop-down 2, drop-down
    // list 3), so they are compared as a whole and not tested bit by bit.
    if ((GetWindowLong(hwnd, GWL_STYLE) & 3) != CBS_SIMPLE) {
        // The window grows around its dropped list too: its height is the field's and the list's.
        RECT dropped{};
        SendMessage(hwnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // The dropped rectangle arrives in screen coordinates, while a child window is placed in
        // its parent's client coordinates.
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&dropped), 2);
        inflate_to(margin, &dropped);
    } else {
        inflate_to(margin, nullptr);
    }
    if ((GetWindowLong(hwnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) edit_ = find_edit_child(hwnd);
    if (!(ui_look_flags & LOOK_NEW_SHELL) && !three_d && edit_ != nullptr)
        SetProp(hwnd, CONTROL_COLOUR_PROPERTY, reinterpret_cast<HANDLE>(1));
    subclass(hwnd);
    if (edit_ != nullptr) {
        // edit_hook_ is set only after the subclassing has succeeded, so a non-null pointer means
        // its default_proc can be used. The combo owns the hook and deletes it in the destructor.
        auto* hook = new COMBOEDITHOOK(this);
        if (hook->subclass(edit_))
            edit_hook_ = hook;
        else
            delete hook;
    }
}

// The row goes to window index 0, ahead of items already present. Setting none_text_ also switches
// on the translation of "(None)" to empty text in handle_message.
void COMBOBOX::add_none_entry() {
    none_text_ = NONE_TEXT;
    if (hwnd != nullptr) SendMessage(hwnd, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(NONE_TEXT));
}

// A non-null variable is shown at once, so the items should be in the list by now. With a null
// pointer the display stays as it is, and later loads and stores do nothing.
void COMBOBOX::set_variable(FORMVARIABLE variable, char kind) {
    variable_ = variable;
    value_kind = kind;
    if (variable_.pointer != nullptr) load_value();
}

void COMBOBOX::bind_text(char* buffer, size_t size, int limit) {
    flags |= CTL_BOUND;
    // One byte is kept for the NUL, and the store's maximum caps large buffers. A size of 20 with
    // limit -1 or 50 gives 19, with limit 10 it gives 10; a size of 10000 with limit -1 gives
    // 4095.
    const int most = size > 0 ? static_cast<int>(std::min(size - 1, TEXT_STORE_MAX - 1)) : 0;
    text_limit_ = limit < 0 || limit > most ? most : limit;
    if (hwnd != nullptr) SendMessage(hwnd, CB_LIMITTEXT, static_cast<WPARAM>(text_limit_), 0);
    set_variable(buffer != nullptr && size > 0 ? FORMVARIABLE{buffer, size} : FORMVARIABLE{}, 'T');
}

void COMBOBOX::bind_variable(int32_t* index) {
    flags |= CTL_BOUND;
    set_variable(index != nullptr ? FORMVARIABLE{index, sizeof *index} : FORMVARIABLE{}, 'I');
}

// ---- Items and the selection ----

int COMBOBOX::count() {
    if (hwnd == nullptr) return 0;
    const LRESULT n = SendMessage(hwnd, CB_GETCOUNT, 0, 0);
    // An error answer is negative and counts as an empty list. With the "(None)" row and three
    // items the window reports 4 and the result is 3.
    return n < 0 ? 0 : std::max(0, static_cast<int>(n) - none_offset());
}

int COMBOBOX::current() {
    if (hwnd == nullptr) return -1;
    const LRESULT i = SendMessage(hwnd, CB_GETCURSEL, 0, 0);
    // Both "nothing selected" (-1 from the window) and the "(None)" row come out as -1. With an
    // offset of 1, window index 0 gives -1 and window index 3 gives 2.
    return i < none_offset() ? -1 : static_cast<int>(i) - none_offset();
}

const char* COMBOBOX::item_text(int index) {
    // The result points into buffer_, which item_text, current_text and window_text share, so it
    // lasts only until the next call of one of them. A caller that needs it longer copies it. An
    // index outside the list gives an empty string.
    buffer_.clear();
    if (hwnd != nullptr && index >= 0 && index < count()) {
        const WPARAM at = static_cast<WPARAM>(index + none_offset());
        const LRESULT n = SendMessage(hwnd, CB_GETLBTEXTLEN, at, 0);
        if (n > 0) {
            buffer_.assign(static_cast<size_t>(n) + 1, '\0');
            SendMessage(hwnd, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(buffer_.data()));
            buffer_.resize(std::strlen(buffer_.c_str()));
        }
    }
    return buffer_.c_str();
}

const char* COMBOBOX::current_text() {
    return item_text(current());
}

const char* COMBOBOX::window_text() {
    buffer_.clear();
    if (hwnd != nullptr) {
        // Both calls send messages that pass through handle_message, so a combo showing "(None)"
        // reads as empty here and a text store writes an empty string for it.
        const int n = GetWindowTextLength(hwnd);
        if (n > 0) {
            buffer_.assign(static_cast<size_t>(n) + 1, '\0');
            GetWindowText(hwnd, buffer_.data(), n + 1);
            buffer_.resize(std::strlen(buffer_.c_str()));
        }
    }
    return buffer_.c_str();
}

LPARAM COMBOBOX::item_data(int index) {
    // An index outside the list gives 0, which cannot be told apart from an item whose data is 0.
    if (hwnd == nullptr || index < 0 || index >= count()) return 0;
    return SendMessage(hwnd, CB_GETITEMDATA, static_cast<WPARAM>(index + none_offset()), 0);
}

int COMBOBOX::add_with_data(const char* text, LPARAM data) {
    if (hwnd == nullptr) return -1;
    const LRESULT i =
        SendMessage(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    // Both failure codes of CB_ADDSTRING, a general error and lack of space, are negative. The
    // data is attached at the index the window returned, because a sorted list may not put the new
    // string at the end.
    if (i < 0) return -1;
    SendMessage(hwnd, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
    return static_cast<int>(i) - none_offset();
}

int COMBOBOX::find_text(const char* text, int ignore_case) {
    if (text == nullptr) return -1;
    // The first match wins among duplicates. text must not be a pointer returned by item_text or
    // window_text, because the loop overwrites that shared buffer.
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const char* t = item_text(i);
        if (ignore_case ? strcasecmp(t, text) == 0 : std::strcmp(t, text) == 0) return i;
    }
    return -1;
}

namespace {

// Selects in the window without storing; false for an index outside the list.
bool select_in_window(HWND window, int index, int count, int offset) {
    if (window == nullptr || index < -1 || index >= count) return false;
    // Index -1 shows the "(None)" row where there is one and otherwise clears the selection.
    if (index == -1)
        SendMessage(window, CB_SETCURSEL, offset != 0 ? 0 : static_cast<WPARAM>(-1), 0);
    else
        SendMessage(window, CB_SETCURSEL, static_cast<WPARAM>(index + offset), 0);
    return true;
}

} // namespace

int COMBOBOX::select(int index) {
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the bound variable has to be stored here, and the
    // form gets no message. An index outside the list returns 0 and changes nothing; -1 is valid
    // and returns 1.
    if (!select_in_window(hwnd, index, count(), none_offset())) return 0;
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int COMBOBOX::select_text(const char* text) {
    const int i = find_text(text, 1);
    if (i < 0) {
        // An unknown text clears the selection, and select(-1) also stores that in a bound
        // variable, although the result is 0.
        select(-1);
        return 0;
    }
    return select(i);
}

void COMBOBOX::set_texts(const ITEMTEXTS& texts, int policy) {
    if (hwnd == nullptr) return;
    // Text, index and edit selection are taken before the reset wipes them. The text is copied
    // because the find_text calls below reuse the buffer it came from.
    const std::string old_text = window_text();
    const int old_index = current();
    const LRESULT old_selection = edit_ != nullptr ? SendMessage(hwnd, CB_GETEDITSEL, 0, 0) : 0;
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
    // The reset removes the "(None)" row too, so it is put back first to keep the index shift
    // right.
    if (!none_text_.empty())
        SendMessage(hwnd, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(none_text_.c_str()));
    for (const std::string& t : texts)
        SendMessage(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    const int n = count(), off = none_offset();
    switch (policy) {
    case COMBO_SELECT_OLD_TEXT:
    case COMBO_SELECT_OLD_TEXT_TOO:
        select_in_window(hwnd, find_text(old_text.c_str(), 1), n, off);
        break;
    case COMBO_SELECT_OLD_OR_FIRST: {
        const int i = find_text(old_text.c_str(), 1);
        // The old text is looked up first, then the first item serves as fallback, and an empty
        // list gets no selection.
        select_in_window(hwnd, i >= 0 ? i : n > 0 ? 0 : -1, n, off);
        break;
    }
    case COMBO_KEEP_SELECTION:
        // The position is kept, not the text. With old index 5 and three new items the selection
        // is refused and cleared instead.
        if (!select_in_window(hwnd, old_index, n, off)) select_in_window(hwnd, -1, n, off);
        break;
    case COMBO_RESTORE_TEXT:
        // Typed text returns even when no new item matches it. CB_GETEDITSEL packs start and end
        // in the form CB_SETEDITSEL expects, so the old value goes back unchanged.
        if (edit_ != nullptr) {
            SetWindowText(hwnd, old_text.c_str());
            SendMessage(hwnd, CB_SETEDITSEL, 0, old_selection);
        } else {
            select_in_window(hwnd, find_text(old_text.c_str(), 1), n, off);
        }
        break;
    default:
        // Here a policy of 0 or more is the index to select; one past the end clears the
        // selection.
        if (!select_in_window(hwnd, policy >= 0 ? policy : -1, n, off)) select_in_window(hwnd, -1, n, off);
        break;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (flags & CTL_BOUND) store_value();
}

void COMBOBOX::set_items(const void* const* array, int32_t n, size_t text_offset, int policy) {
    set_texts(texts_at_offset(array, n, text_offset), policy);
}

void COMBOBOX::fill_from_list(const PTRARRAY& list, size_t text_offset, int policy) {
    set_texts(texts_of_list(list, text_offset), policy);
}

void COMBOBOX::fill_from_packed(const void* records, size_t stride, int32_t n, int policy) {
    set_texts(texts_of_packed(records, stride, n), policy);
}

// ---- The bound value ----

void COMBOBOX::load_value() {
    // Shows the variable by way of select_in_window, never select, so nothing is written back
    // while loading.
    if (variable_.pointer == nullptr || hwnd == nullptr) return;
    const int n = count(), off = none_offset();
    switch (value_kind) {
    case 'I': {
        int32_t index = 0;
        // An index outside the list is refused by select_in_window, and the present selection
        // stays.
        std::memcpy(&index, variable_.pointer, sizeof index);
        select_in_window(hwnd, index, n, off);
        break;
    }
    case 'B': {
        // The byte 0xFF is "none", as a byte store writes -1.
        const uint8_t index = *static_cast<const uint8_t*>(variable_.pointer);
        select_in_window(hwnd, index == 0xFF ? -1 : index, n, off);
        break;
    }
    case 'V':
    case 'T': {
        char number[16];
        std::string text;
        if (value_kind == 'V') {
            int32_t value = 0;
            std::memcpy(&value, variable_.pointer, sizeof value);
            std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
            text = number;
        } else {
            const auto* p = static_cast<const char*>(variable_.pointer);
            // The size bounds the read, so a buffer without a NUL is not read past its end.
            text.assign(p, strnlen(p, variable_.size));
        }
        // A value of 25 selects the item "25" if there is one. Otherwise "25" is written into the
        // edit field, and a list without an edit field ends with no selection.
        const int i = find_text(text.c_str(), 1);
        if (i >= 0)
            select_in_window(hwnd, i, n, off);
        else if (edit_ != nullptr)
            SetWindowText(hwnd, text.c_str());
        else
            select_in_window(hwnd, -1, n, off);
        break;
    }
    case 'S': {
        const uint8_t code = *static_cast<const uint8_t*>(variable_.pointer);
        int found = -1;
        // Kind S compares the low byte of the item data, not the position. The first item with the
        // code wins, and an unknown code clears the selection.
        for (int i = 0; i < n && found < 0; ++i)
            if (static_cast<uint8_t>(item_data(i)) == code) found = i;
        select_in_window(hwnd, found, n, off);
        break;
    }
    default:
        break;
    }
    // The loaded item becomes the "previous" one that the next DM_CBSELCHANGE reports.
    last_index_ = current();
}

void COMBOBOX::store_value() {
    if (variable_.pointer == nullptr || hwnd == nullptr) return;
    switch (value_kind) {
    case 'I': {
        const int32_t index = current();
        // No selection is stored as -1. The copy by memcpy puts no alignment demand on the
        // caller's variable.
        std::memcpy(variable_.pointer, &index, sizeof index);
        break;
    }
    case 'B':
        *static_cast<uint8_t*>(variable_.pointer) = static_cast<uint8_t>(current());
        break;
    case 'V': {
        const char* p = text(31);
        int32_t value = 0;
        // Text that does not scan as a number leaves the variable at its last value.
        if (scan_long(p, value)) std::memcpy(variable_.pointer, &value, sizeof value);
        break;
    }
    case 'T': {
        const char* t = window_text();
        size_t n = std::strlen(t);
        // The size must be at least 1 here; bind_text turns a zero size into no variable. A size
        // of 8 leaves room for 7 characters and the NUL, and longer text is cut.
        const size_t room = std::min(variable_.size, TEXT_STORE_MAX) - 1;
        if (n > room) n = room;
        std::memcpy(variable_.pointer, t, n);
        static_cast<char*>(variable_.pointer)[n] = '\0';
        break;
    }
    case 'S': {
        const int i = current();
        // With nothing selected there is no code to write, so the byte keeps its old value.
        if (i >= 0) *static_cast<uint8_t*>(variable_.pointer) = static_cast<uint8_t>(item_data(i));
        break;
    }
    default:
        break;
    }
}

void COMBOBOX::transfer(int direction) {
    if (direction == 1)
        load_value();
    else
        store_value();
}

// ---- Messages ----

bool COMBOBOX::offer_key(UINT message, WPARAM wparam, LPARAM lparam) {
    UINT code = 0;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && (flags & (CTL_WANT_ALL_KEYS | CTL_OFFER_KEYS)))
        code = message == WM_KEYDOWN ? DM_CBKEYDOWN : DM_CBKEYUP;
    else if (message == WM_CHAR && (flags & CTL_OFFER_CHARS))
        code = DM_CBCHAR;
    // True means the form answered nonzero and has used up the key; the callers then keep it from
    // the control. Without the matching flag the form is not asked.
    return code != 0 && notify_form(*this, code, key_and_id(*this, wparam), lparam) != 0;
}

void COMBOBOX::focus_changed(bool gained) {
    if (gained) {
        // Remembers where the user starts, so that the first change can report the item it came
        // from.
        last_index_ = current();
        notify_form(*this, DM_CBFOCUS, static_cast<WPARAM>(id()), 1);
        return;
    }
    // An edit field the user emptied shows "(None)" again. The length is asked of the edit child,
    // because the combo itself reports 0 while "(None)" is showing.
    if (edit_ != nullptr && !none_text_.empty() && GetWindowTextLength(edit_) == 0)
        SetWindowText(edit_, none_text_.c_str());
    notify_form(*this, DM_CBFOCUS, static_cast<WPARAM>(id()), 0);
    if (flags & CTL_X) store_value();
}

void COMBOBOX::selection_changed(bool edit_change) {
    // Typing has no list index and is reported as -1.
    const int now = edit_change ? -1 : current();
    const auto cid = static_cast<WPARAM>(id());
    // The order is visible to the form: DM_CBSELECTING arrives before the variable is stored,
    // DM_CBSELCHANGE or DM_CBCHANGE after it.
    if (flags & CTL_L) notify_form(*this, DM_CBSELECTING, cid, now);
    if (flags & CTL_BOUND) store_value();
    if (flags & CTL_L) {
        const bool drop_list = (GetWindowLong(hwnd, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
        // Only a drop-down list reports old and new index together: going from item 1 to item 3
        // sends MAKELPARAM(3, 1). Choosing the same item again falls through to DM_CBCHANGE. In
        // the packed words -1 appears as 0xFFFF.
        if (drop_list && !edit_change && now != last_index_)
            notify_form(*this, DM_CBSELCHANGE, cid, MAKELPARAM(now, last_index_));
        else
            notify_form(*this, DM_CBCHANGE, cid, now);
    }
    if (!edit_change) last_index_ = now;
}

int COMBOBOX::on_command(WPARAM wparam, LPARAM) {
    switch (HIWORD(wparam)) {
    case CBN_SETFOCUS:
        focus_changed(true);
        break;
    case CBN_KILLFOCUS:
        focus_changed(false);
        break;
    case CBN_SELCHANGE:
        selection_changed(false);
        break;
    case CBN_EDITCHANGE:
        selection_changed(true);
        break;
    case CBN_DBLCLK: // in the list of a simple combo
        if (flags & CTL_d) notify_form(*this, DM_CBDBLCLK, static_cast<WPARAM>(id()), 0);
        if (flags & CTL_E) notify_form(*this, DM_ENDFORM, static_cast<WPARAM>(id()), 0);
        break;
    default:
        break;
    }
    return 0;
}

void COMBOBOX::draw_border() {
    if (hwnd == nullptr || (flags & CTL_3D) || no_frame || !IsWindowVisible(hwnd)) return;
    RECT r{};
    GetClientRect(hwnd, &r);
    const LRESULT field = SendMessage(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    // Item -1 asks for the height of the selection field. The frame is limited to that field plus
    // 6 pixels, so it does not run around the list of a simple combo; a field of 15 ends the frame
    // at 21 at most.
    if (field > 0) r.bottom = std::min(r.bottom, static_cast<LONG>(field + 6));
    HDC dc = GetDC(hwnd);
    if (dc == nullptr) return;
    draw_3d_border(dc, &r, nullptr, 0, 1);
    ReleaseDC(hwnd, dc);
}

LRESULT COMBOBOX::edit_message(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // With an edit child the typing focus is there and not on the combo, so keys are offered
        // to the form from here as well as from handle_message.
        handled = offer_key(message, wparam, lparam);
        return 0;
    case WM_GETDLGCODE:
        if (!(flags & CTL_WANT_ALL_KEYS) || edit_hook_ == nullptr) return 0;
        handled = true;
        return edit_hook_->default_proc(message, wparam, lparam) | DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN: {
        // A click on the "(None)" text opens the list, the text selected.
        char shown[16] = {};
        if (none_text_.empty() || edit_ == nullptr) return 0;
        GetWindowText(edit_, shown, sizeof shown);
        if (none_text_ != shown) return 0;
        // The edit's own click handling is skipped, since it would place the caret and undo the
        // selection. That is why the focus is set by hand, and the text is selected last, after
        // the list has opened.
        handled = true;
        SetFocus(edit_);
        SendMessage(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessage(edit_, EM_SETSEL, 0, -1);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT COMBOBOX::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETTEXT: {
        // Clearing the text of a combo with a "(None)" row shows that word instead of an empty
        // field.
        const auto* t = reinterpret_cast<const char*>(lparam);
        if (edit_ != nullptr && !none_text_.empty() && (t == nullptr || *t == '\0'))
            return default_proc(message, wparam, reinterpret_cast<LPARAM>(none_text_.c_str()));
        break;
    }
    case WM_GETTEXT: {
        const LRESULT n = default_proc(message, wparam, lparam);
        auto* buffer = reinterpret_cast<char*>(lparam);
        // The counterpart of WM_SETTEXT above: readers get an empty string where the user sees
        // "(None)".
        if (!none_text_.empty() && buffer != nullptr && wparam > 0 &&
            std::strcmp(buffer, none_text_.c_str()) == 0) {
            buffer[0] = '\0';
            return 0;
        }
        return n;
    }
    case WM_GETTEXTLENGTH: {
        const LRESULT n = default_proc(message, wparam, lparam);
        // The length has to agree with what WM_GETTEXT returns. The text is fetched only when the
        // length fits, through default_proc, since the handler above would already have emptied
        // it. "Dotted" also has 6 characters but differs and keeps its length.
        if (!none_text_.empty() && n == static_cast<LRESULT>(none_text_.size())) {
            char t[16] = {};
            default_proc(WM_GETTEXT, sizeof t, reinterpret_cast<LPARAM>(t));
            if (none_text_ == t) return 0;
        }
        return n;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (offer_key(message, wparam, lparam)) return 0;
        break;
    case WM_GETDLGCODE:
        if (flags & CTL_WANT_ALL_KEYS) return default_proc(message, wparam, lparam) | DLGC_WANTALLKEYS;
        break;
    case WM_SYSCOMMAND:
        if (reports_system_command(*this, wparam)) {
            notify_form(*this, DM_CBSYSCOMMAND, static_cast<WPARAM>(id()), static_cast<LPARAM>(wparam));
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // The control handles the double click first, so the form hears of it, and may be told to
        // end, only afterwards.
        const LRESULT r = default_proc(message, wparam, lparam);
        if (flags & CTL_d) notify_form(*this, DM_CBDBLCLK, static_cast<WPARAM>(id()), lparam);
        if (flags & CTL_E) notify_form(*this, DM_ENDFORM, static_cast<WPARAM>(id()), 0);
        return r;
    }
    case WM_CANCELMODE:
        if (flags & CTL_WANT_ALL_KEYS)
            notify_form(*this, DM_CBCANCELMODE, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(hwnd));
        break;
    case WM_NCPAINT:
    case WM_PAINT: {
        // The frame goes on after the default painting, which would otherwise draw over it.
        const LRESULT r = default_proc(message, wparam, lparam);
        draw_border();
        return r;
    }
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

int COMBOBOX::sample_text_height() {
    if (hwnd == nullptr) return 0;
    HDC dc = GetDC(hwnd);
    // A fresh device context holds the system font, so the control's font must be selected before
    // measuring, and the old one put back before the release.
    HGDIOBJ old = SelectObject(dc, font());
    SIZE size{};
    GetTextExtentPoint32(dc, "ABCilpqj1", 9, &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return static_cast<int>(size.cy);
}

int COMBOBOX::edit_field_height() {
    // A text height of 13 gives a field of 15 in the new shell look and 20 otherwise.
    return sample_text_height() + ((ui_look_flags & LOOK_NEW_SHELL) ? 2 : 7);
}

// ---- Brush and pen combos ----

void STYLECOMBO::fill_styles() {
    if (hwnd == nullptr) return;
    SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
    if (pens_)
        for (const STYLEITEM& s : pen_items)
            add_with_data(s.name, s.code);
    else
        for (const STYLEITEM& s : brush_items)
            add_with_data(s.name, s.code);
    const int sample = sample_text_height();
    const bool shell = (ui_look_flags & LOOK_NEW_SHELL) != 0;
    // Item -1 sets the height of the closed field, item 0 that of the list rows. A text height of
    // 13 gives rows of 17 or 22.
    SendMessage(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), edit_field_height());
    SendMessage(hwnd, CB_SETITEMHEIGHT, 0, sample + (shell ? 4 : 9));
}

void STYLECOMBO::bind_code(uint8_t* code) {
    flags |= CTL_BOUND;
    // Kind S stores the style code and not the position, so the order of the table can change
    // without altering bound values.
    set_variable(code != nullptr ? FORMVARIABLE{code, 1} : FORMVARIABLE{}, 'S');
}

int STYLECOMBO::find_code(uint8_t code) {
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (static_cast<uint8_t>(item_data(i)) == code) return i;
    return -1;
}

LRESULT STYLECOMBO::on_draw(DRAWITEMSTRUCT* item) {
    if (item == nullptr) return FALSE;
    const RECT& target = item->rcItem;
    if (item->itemState & ODS_DISABLED) {
        FillRect(item->hDC, &target, ui_look().face_brush);
        return TRUE;
    }
    const int width = target.right - target.left, height = target.bottom - target.top;
    if (width <= 0 || height <= 0) return TRUE;
    // The item is composed in a memory bitmap and copied in one step at the end, which avoids
    // flicker between background, sample and text.
    HDC dc = CreateCompatibleDC(item->hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, width, height);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    RECT r{0, 0, width, height};
    HBRUSH window_brush = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &r, window_brush);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // An empty field is drawn with item -1; it gets the background only.
    if (static_cast<int>(item->itemID) >= 0) {
        const auto code = static_cast<uint8_t>(item->itemData);
        // The sample is a square with 2 pixels free above and below. A height of 17 gives a side
        // of 13 and the rectangle 2, 2, 15, 15.
        const int side = std::max(4, height - 4);
        RECT sample{2, (height - side) / 2, 2 + side, (height - side) / 2 + side};
        HPEN outline = CreatePen(PS_SOLID, 0, ink);
        HGDIOBJ old_pen = SelectObject(dc, outline);
        if (pens_) {
            // The frame of the sample, then the line across it in its style.
            HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, sample.left, sample.top, sample.right, sample.bottom);
            SelectObject(dc, old_brush);
            // Width 0 draws one pixel wide; GDI shows the dashed and dotted styles only at that
            // width.
            HPEN line = CreatePen(code, 0, ink);
            SelectObject(dc, line);
            const int y = (sample.top + sample.bottom) / 2;
            MoveToEx(dc, sample.left + 2, y, nullptr);
            LineTo(dc, sample.right - 2, y);
            // The line pen must be out of the device context before it is deleted.
            SelectObject(dc, outline);
            DeleteObject(line);
        } else {
            // Splits the code from brush_items: 0x52 becomes style 2 with hatch 5.
            LOGBRUSH lb{static_cast<UINT>(code & 0x0F), ink, static_cast<ULONG_PTR>(code >> 4)};
            HBRUSH fill = CreateBrushIndirect(&lb);
            HGDIOBJ old_brush = SelectObject(dc, fill);
            // The gaps between hatch lines are filled with the background colour, as the device
            // context is still opaque at this point.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            Rectangle(dc, sample.left, sample.top, sample.right, sample.bottom);
            SelectObject(dc, old_brush);
            DeleteObject(fill);
        }
        SelectObject(dc, old_pen);
        DeleteObject(outline);
        RECT label{sample.right + 4, 0, width, height};
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        SIZE extent{};
        HGDIOBJ old_font = SelectObject(dc, font());
        // itemID counts the "(None)" row while item_text does not, hence the shift.
        const char* name = item_text(static_cast<int>(item->itemID) - none_offset());
        GetTextExtentPoint32(dc, name, static_cast<int>(std::strlen(name)), &extent);
        if (selected) {
            // Only the name is highlighted, so the sample keeps its true colours. With the label
            // at 19 and a text 30 wide the mark runs from 17 to 51, cut at the item's right edge.
            RECT mark{label.left - 2, 1, std::min(width, static_cast<int>(label.left + extent.cx + 2)),
                      height - 1};
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, ink);
        }
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, name, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old_font);
        if (item->itemState & ODS_FOCUS) {
            RECT focus{label.left - 2, 1, std::min(width, static_cast<int>(label.left + extent.cx + 2)),
                       height - 1};
            DrawFocusRect(dc, &focus);
        }
    }
    BitBlt(item->hDC, target.left, target.top, width, height, dc, 0, 0, SRCCOPY);
    // The bitmap has to be deselected before it can be deleted, and the device context goes last.
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return TRUE;
}

// ---- Construction from templates ----

DLGCONTROL* make_combo_box(const CONTROLSPEC& spec) {
    // Reads what follows the caption as flags, value and item source. "IN,2,R,..." gives kind I, a
    // "(None)" row, initial index 2 and the items from the rest of the text.
    auto* c = new COMBOBOX(spec.window);
    const char* p = c->parse_caption(spec.params, 1);
    // Runs after parse_caption, which supplies the control's flags; a 3D form makes its combos 3D
    // as well.
    c->set_up((c->flags & CTL_3D) || (spec.form != nullptr && (spec.form->flags & FORM_3D)));
    if (p == nullptr) return c;
    char kind = '-';
    bool none = false;
    // Of several kind letters the last one counts. An unknown letter is reported and skipped.
    for (; *p != '\0' && *p != ','; ++p) {
        if (*p == 'I' || *p == 'B' || *p == 'T' || *p == 'V')
            kind = *p;
        else if (*p == 'N')
            none = true;
        else if (*p != '-')
            internal_error("Invalid Combobox Flag: '%c'.\n", *p);
    }
    if (*p == ',') ++p;
    const std::string value = read_field(p);
    if (*p == ',') ++p;
    const bool bound = (c->flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) != 0;
    FORMVARIABLE variable;
    bool have_variable = false, have_initial = false;
    int64_t initial = 0;
    std::string initial_text;
    // Arguments are consumed in order, so the variable or initial value must be taken before the
    // item arrays below. A bound control ignores the text of the value field.
    if (bound) {
        have_variable =
            spec.form != nullptr && spec.form->args.take_variable(variable, variable_size(kind), c->name());
    } else if (value == "*") {
        if (spec.form != nullptr) {
            if (kind == 'T') {
                const char* t = nullptr;
                have_initial = spec.form->args.take_text(t, c->name());
                if (have_initial) initial_text = t;
            } else {
                have_initial = spec.form->args.take_int(initial, c->name());
            }
        }
    } else if (!value.empty()) {
        if (kind == 'T') {
            initial_text = value.substr(0, ITEM_TEXT_MAX);
            have_initial = true;
        } else {
            const char* q = value.c_str();
            int32_t v = 0;
            have_initial = scan_long(q, v) != 0;
            initial = v;
        }
    }
    // The item source.
    ITEMTEXTS items;
    // D and W take an array of texts from the arguments and differ in how its count is passed, S
    // takes packed records, and R lists the items in the parameter text itself.
    const char source = *p != '\0' ? *p++ : '\0';
    switch (source) {
    case 'D':
    case 'W':
        if (spec.form != nullptr)
            take_text_array(spec.form->args, source == 'D' ? ITEMCOUNT::POINTER : ITEMCOUNT::VALUE, false,
                            c->name(), items);
        break;
    case 'S':
        if (spec.form != nullptr) take_packed_records(spec.form->args, c->name(), items);
        break;
    case 'R':
        if (*p == ',') ++p;
        items = split_item_list(p);
        break;
    default:
        break;
    }
    // The list is filled before any value is set, because the selection by index or text is
    // checked against the items present.
    if (none) c->add_none_entry();
    for (const std::string& t : items)
        c->add_with_data(t.c_str(), 0);
    c->value_kind = kind;
    if (have_variable) {
        c->set_variable(variable, kind);
    } else if (have_initial) {
        if (kind == 'T' || kind == 'V') {
            char number[24];
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(initial));
            const char* text = kind == 'T' ? initial_text.c_str() : number;
            // An initial text or number selects the matching item and is otherwise written into
            // the edit field. A drop-down list has none, so a value without a match is dropped.
            if (c->find_text(text, 1) >= 0)
                c->select_text(text);
            else if (c->hwnd != nullptr && (GetWindowLong(c->hwnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST)
                SetWindowText(c->hwnd, text);
        } else {
            // The other kinds take the initial value as an index; one outside the list changes
            // nothing.
            c->select(static_cast<int>(initial));
        }
    }
    return c;
}

DLGCONTROL* make_style_combo(const CONTROLSPEC& spec) {
    STYLECOMBO* c = spec.kind == 0xA5 ? static_cast<STYLECOMBO*>(new PENCOMBO(spec.window))
                                      : static_cast<STYLECOMBO*>(new BRUSHCOMBO(spec.window));
    const char* p = c->parse_caption(spec.params, 1);
    c->set_up((c->flags & CTL_3D) || (spec.form != nullptr && (spec.form->flags & FORM_3D)));
    // The styles must be in the list before set_variable below, which looks for the stored code or
    // index among them.
    c->fill_styles();
    if (p == nullptr) return c;
    char kind = '-';
    if (*p != '\0' && *p != ',') {
        // Only one letter is read. T and V are refused because the choice here is a fixed style
        // and not typed text.
        if (is_value_kind(*p) && *p != 'T' && *p != 'V')
            kind = *p;
        else
            internal_error("Invalid Combobox Flag: '%c'.\n", *p);
    }
    c->value_kind = kind;
    FORMVARIABLE variable;
    // Without a variable the combo keeps its kind but loads and stores nothing.
    if ((c->flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) && spec.form != nullptr &&
        spec.form->args.take_variable(variable, variable_size(kind), c->name()))
        c->set_variable(variable, kind);
    return c;
}

DLGCONTROL* wrap_combo_box(HWND window) {
    // The window already exists with its items, so only the font, size and hooks are applied.
    // Nothing is bound until the caller binds a variable.
    auto* c = new COMBOBOX(window);
    c->set_up(false);
    return c;
}
