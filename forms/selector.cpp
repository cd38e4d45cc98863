#include "forms/selector.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/scanner.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/checkbtn.h"
#include "forms/controlkinds.h"
#include "forms/ctlnotify.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr const char* CONTROL_COLOUR_PROPERTY = "XJ3DCTL";
// How near an item's edge a press moves the selected items there.
constexpr int EDGE_PIXELS = 2;

std::string read_field(const char*& p) {
    std::string out;
    while (*p != '\0' && *p != ',')
        out.push_back(*p++);
    return out;
}

HCURSOR drop_cursor() {
    static HCURSOR cursor = nullptr;
    if (cursor == nullptr && strtable_module() != nullptr) cursor = LoadCursor(strtable_module(), "LBXDROP");
    return cursor;
}

} // namespace

SELECTOR::SELECTOR(HWND window) : DLGCONTROL(window, nullptr) {}

SELECTOR::SELECTOR(HWND parent, int id, uint32_t given_flags, DWORD style)
    : DLGCONTROL(CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                 nullptr) {
    flags = given_flags | CTL_OWN_WINDOW;
    set_up();
}

void SELECTOR::set_up() {
    if (hwnd == nullptr) return;
    if (HFONT f = ui_control_font(1)) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    single_ = !(GetWindowLong(hwnd, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    inflate_to(-1, nullptr);
    subclass(hwnd);
}

void SELECTOR::bind(FORMVARIABLE variable, char kind) {
    flags |= CTL_BOUND;
    set_variable(variable, kind);
}

void SELECTOR::set_variable(FORMVARIABLE variable, char kind) {
    variable_ = variable;
    value_kind = kind;
    load_value();
}

// ---- Items ----

int SELECTOR::count() {
    const LRESULT n = hwnd != nullptr ? SendMessage(hwnd, LB_GETCOUNT, 0, 0) : 0;
    return n < 0 ? 0 : static_cast<int>(n);
}

const char* SELECTOR::item_text(int index) {
    buffer_.clear();
    if (hwnd == nullptr || index < 0 || index >= count()) return buffer_.c_str();
    const LRESULT n = SendMessage(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n > 0) {
        buffer_.assign(static_cast<size_t>(n) + 1, '\0');
        SendMessage(hwnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer_.data()));
        buffer_.resize(std::strlen(buffer_.c_str()));
    }
    return buffer_.c_str();
}

int SELECTOR::find_text(const char* text) {
    if (hwnd == nullptr || text == nullptr) return -1;
    const LRESULT i =
        SendMessage(hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    return i < 0 ? -1 : static_cast<int>(i);
}

int SELECTOR::add(const char* text, LPARAM data, int select_it) {
    if (hwnd == nullptr) return -1;
    const LRESULT i =
        SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    if (i < 0) return -1;
    SendMessage(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(i), data);
    if (select_it) select(static_cast<int>(i));
    return static_cast<int>(i);
}

int SELECTOR::add_flagged(const char* text, int32_t* flag, int position) {
    if (hwnd == nullptr) return -1;
    const auto t = reinterpret_cast<LPARAM>(text != nullptr ? text : "");
    const bool sorted = (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) != 0;
    LRESULT i = sorted ? SendMessage(hwnd, LB_ADDSTRING, 0, t)
                       : SendMessage(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(position), t);
    if (i < 0) i = SendMessage(hwnd, LB_ADDSTRING, 0, t);
    if (i < 0) return -1;
    SendMessage(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(flag));
    if (flag != nullptr && *flag != 0) mark_selected(static_cast<int>(i));
    return static_cast<int>(i);
}

void SELECTOR::set_texts(const ITEMTEXTS& texts, int policy) {
    if (hwnd == nullptr) return;
    const int old_index = current();
    const std::string old_text = old_index >= 0 ? item_text(old_index) : "";
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& t : texts)
        SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    if (single_) {
        const int n = count();
        int chosen = -1;
        const int same = old_index >= 0 ? find_text(old_text.c_str()) : -1;
        switch (policy) {
        case LIST_SELECT_NONE:
            break;
        case LIST_SELECT_OLD_TEXT:
            chosen = same;
            break;
        case LIST_SELECT_OLD_OR_FIRST:
            chosen = same >= 0 ? same : n > 0 ? 0 : -1;
            break;
        case LIST_SELECT_OLD_OR_INDEX:
            chosen = same >= 0 ? same : std::min(std::max(old_index, 0), n - 1);
            break;
        default:
            chosen = policy >= 0 && policy < n ? policy : -1;
            break;
        }
        SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (flags & CTL_BOUND) store_value();
}

void SELECTOR::set_items(const void* const* array, int32_t n, size_t offset, int policy) {
    set_texts(texts_at_offset(array, n, offset), policy);
}

void SELECTOR::fill_from_list(const PTRARRAY& list, size_t offset, int policy) {
    set_texts(texts_of_list(list, offset), policy);
}

void SELECTOR::fill_from_packed(const void* texts, size_t length, int32_t n, int policy) {
    set_texts(texts_of_packed(texts, length, n), policy);
}

void SELECTOR::replace_item(int index, const char* text) {
    if (hwnd == nullptr || index < 0 || index >= count()) return;
    const LPARAM data = SendMessage(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    const bool selected = is_selected(index);
    const int caret = focus_item();
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessage(hwnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    SendMessage(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(index), data);
    if (selected) {
        mark_selected(index);
    }
    if (caret >= 0) SendMessage(hwnd, LB_SETCARETINDEX, static_cast<WPARAM>(caret), FALSE);
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SELECTOR::delete_selected(int select_next) {
    std::vector<int> chosen = selection_now();
    if (single_) chosen = current() >= 0 ? std::vector<int>{current()} : std::vector<int>{};
    if (chosen.empty()) return;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        SendMessage(hwnd, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
    const int n = count();
    if (select_next && n > 0) {
        const int next = chosen.front() < n ? chosen.front() : 0;
        mark_selected(next);
    }
    if (flags & CTL_BOUND) store_value();
}

int SELECTOR::move_item(int from, int to) {
    const int n = count();
    if (hwnd == nullptr || from < 0 || from >= n || to < 0 || to > n) return -1;
    if (to == from || to == from + 1) return from;
    const std::string text = item_text(from);
    const LPARAM data = SendMessage(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(from), 0);
    const bool selected = is_selected(from);
    SendMessage(hwnd, LB_DELETESTRING, static_cast<WPARAM>(from), 0);
    const int at = to > from ? to - 1 : to;
    LRESULT i =
        SendMessage(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
    if (i < 0) i = SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (i < 0) return -1;
    SendMessage(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(i), data);
    if (selected) {
        mark_selected(i);
    }
    return static_cast<int>(i);
}

void SELECTOR::move_selected(int mode, int target) {
    const int n = count();
    std::vector<int> chosen =
        single_ ? (current() >= 0 ? std::vector<int>{current()} : std::vector<int>{}) : selection_now();
    if (chosen.empty()) return;
    std::vector<bool> is_chosen(static_cast<size_t>(n), false);
    for (int i : chosen)
        is_chosen[static_cast<size_t>(i)] = true;
    // The order wanted: order[p] is the item (by its index now) that goes to place p.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> others;
    for (int i = 0; i < n; ++i)
        if (!is_chosen[static_cast<size_t>(i)]) others.push_back(i);
    auto place = [&](size_t before_others) {
        order.assign(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(before_others));
        order.insert(order.end(), chosen.begin(), chosen.end());
        order.insert(order.end(), others.begin() + static_cast<std::ptrdiff_t>(before_others), others.end());
    };
    switch (mode) {
    case MOVE_TO_TOP:
        place(0);
        break;
    case MOVE_TO_BOTTOM:
        place(others.size());
        break;
    case MOVE_UP: {
        int limit = 0; // items above it that cannot move further
        for (int s : chosen) {
            if (s == limit) {
                limit = s + 1;
            } else {
                std::swap(order[static_cast<size_t>(s) - 1], order[static_cast<size_t>(s)]);
                limit = s;
            }
        }
        break;
    }
    case MOVE_DOWN: {
        int limit = n - 1;
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            const int s = *it;
            if (s == limit) {
                limit = s - 1;
            } else {
                std::swap(order[static_cast<size_t>(s) + 1], order[static_cast<size_t>(s)]);
                limit = s;
            }
        }
        break;
    }
    case MOVE_BEFORE: {
        const int t = std::clamp(target, 0, n);
        place(static_cast<size_t>(std::count_if(others.begin(), others.end(), [t](int i) { return i < t; })));
        break;
    }
    default:
        return;
    }
    std::vector<int> now(static_cast<size_t>(n));
    std::iota(now.begin(), now.end(), 0);
    if (order == now) return;
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    for (int p = 0; p < n; ++p) {
        const auto q =
            static_cast<int>(std::find(now.begin(), now.end(), order[static_cast<size_t>(p)]) - now.begin());
        if (q == p) continue;
        move_item(q, p);
        const int moved = now[static_cast<size_t>(q)];
        now.erase(now.begin() + q);
        now.insert(now.begin() + p, moved);
    }
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (flags & CTL_BOUND) store_value();
}

// ---- The selection ----

void SELECTOR::mark_selected(int index) {
    if (single_)
        SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SendMessage(hwnd, LB_SETSEL, TRUE, index);
}

bool SELECTOR::is_selected(int index) {
    return single_ ? current() == index : SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

int SELECTOR::current() {
    if (hwnd == nullptr) return -1;
    if (!single_) return focus_item();
    const LRESULT i = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
    return i < 0 ? -1 : static_cast<int>(i);
}

std::vector<int> SELECTOR::selection_now() {
    std::vector<int> out;
    if (hwnd == nullptr) return out;
    if (single_) {
        if (current() >= 0) out.push_back(current());
        return out;
    }
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.push_back(i);
    return out;
}

int SELECTOR::select(int index) {
    if (hwnd == nullptr || index < -1 || index >= count() || (!single_ && index < 0)) return 0;
    mark_selected(index);
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int SELECTOR::select_text(const char* text) {
    const int i = find_text(text);
    return i >= 0 ? select(i) : 0;
}

int SELECTOR::select_all(int on) {
    if (hwnd == nullptr) return 0;
    if (single_) {
        if (on) return 0;
        SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    } else {
        SendMessage(hwnd, LB_SETSEL, on ? TRUE : FALSE, -1);
    }
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int SELECTOR::select_indexes(const int32_t* indexes, size_t capacity) {
    if (single_ || hwnd == nullptr || indexes == nullptr) return 0;
    const int n = count();
    SendMessage(hwnd, LB_SETSEL, FALSE, -1);
    for (size_t i = 0; i < capacity && indexes[i] != -1; ++i)
        if (indexes[i] >= 0 && indexes[i] < n) SendMessage(hwnd, LB_SETSEL, TRUE, indexes[i]);
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int SELECTOR::select_flags(const int32_t* given, size_t n) {
    if (single_ || hwnd == nullptr || given == nullptr) return 0;
    const size_t items = static_cast<size_t>(count());
    for (size_t i = 0; i < items; ++i)
        SendMessage(hwnd, LB_SETSEL, i < n && given[i] != 0 ? TRUE : FALSE, static_cast<LPARAM>(i));
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int SELECTOR::select_mask(uint32_t mask) {
    if (single_ || hwnd == nullptr) return 0;
    const int n = count();
    for (int i = 0; i < n; ++i)
        SendMessage(hwnd, LB_SETSEL, i < 32 && (mask >> i) & 1 ? TRUE : FALSE, i);
    if (flags & CTL_BOUND) store_value();
    return 1;
}

int SELECTOR::selected_count() {
    if (hwnd == nullptr) return 0;
    if (single_) return current() >= 0 ? 1 : 0;
    const LRESULT n = SendMessage(hwnd, LB_GETSELCOUNT, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

int SELECTOR::selected_items(int32_t* out, size_t capacity) {
    if (single_ || out == nullptr) return 0;
    const std::vector<int> chosen = selection_now();
    const size_t n = std::min(capacity, chosen.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = chosen[i];
    return static_cast<int>(n);
}

int SELECTOR::selected_flags(int32_t* out, size_t n) {
    if (single_ || out == nullptr) return 0;
    const size_t items = std::min(n, static_cast<size_t>(count()));
    for (size_t i = 0; i < items; ++i)
        out[i] = SendMessage(hwnd, LB_GETSEL, i, 0) > 0 ? 1 : 0;
    return static_cast<int>(items);
}

uint32_t SELECTOR::selected_mask() {
    if (single_) return 0;
    uint32_t mask = 0;
    for (int i : selection_now())
        if (i < 32) mask |= 1u << i;
    return mask;
}

int SELECTOR::focus_item() {
    const LRESULT i = hwnd != nullptr ? SendMessage(hwnd, LB_GETCARETINDEX, 0, 0) : -1;
    return i < 0 || i >= count() ? -1 : static_cast<int>(i);
}

int SELECTOR::max_item_width() {
    if (hwnd == nullptr) return 0;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font());
    int widest = 0;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const char* t = item_text(i);
        SIZE size{};
        GetTextExtentPoint32(dc, t, static_cast<int>(std::strlen(t)), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return widest;
}

namespace {

// Where a client point lies against the items of a list box.
int edge_at(HWND list, POINT p, int count, int& index) {
    index = -1;
    const LRESULT hit = SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (hit < 0 || HIWORD(hit) != 0 || static_cast<int>(LOWORD(hit)) >= count) return EDGE_NO_ITEM;
    index = LOWORD(hit);
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    if (p.y < r.top || p.y >= r.bottom) return EDGE_NO_ITEM;
    if (p.y < r.top + EDGE_PIXELS) return EDGE_TOP;
    if (p.y >= r.bottom - EDGE_PIXELS) return EDGE_BOTTOM;
    return EDGE_INSIDE;
}

} // namespace

int SELECTOR::hit_edge(int& index) {
    index = -1;
    if (hwnd == nullptr) return EDGE_NO_ITEM;
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!PtInRect(&client, p)) return EDGE_NO_ITEM;
    return edge_at(hwnd, p, count(), index);
}

// ---- The bound value ----

void SELECTOR::load_value() {
    if (hwnd == nullptr) return;
    const int n = count();
    if (value_kind == 'P') {
        for (int i = 0; i < n; ++i) {
            const auto* flag = reinterpret_cast<const int32_t*>(SendMessage(hwnd, LB_GETITEMDATA, i, 0));
            const bool on = flag != nullptr && *flag != 0;
            if (single_) {
                if (on) SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            } else {
                SendMessage(hwnd, LB_SETSEL, on ? TRUE : FALSE, i);
            }
        }
        last_selection_ = current();
        return;
    }
    if (variable_.pointer == nullptr) return;
    const size_t words = variable_.size / sizeof(int32_t);
    std::vector<int32_t> v(words);
    std::memcpy(v.data(), variable_.pointer, words * sizeof(int32_t));
    if (single_) {
        const int32_t index = v.empty() ? -1 : v[0];
        SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index >= 0 && index < n ? index : -1), 0);
    } else if (value_kind == 'I') {
        SendMessage(hwnd, LB_SETSEL, FALSE, -1);
        for (size_t i = 0; i < words && v[i] != -1; ++i)
            if (v[i] >= 0 && v[i] < n) SendMessage(hwnd, LB_SETSEL, TRUE, v[i]);
    } else if (value_kind == 'B') {
        for (int i = 0; i < n; ++i)
            SendMessage(hwnd, LB_SETSEL,
                        static_cast<size_t>(i) < words && v[static_cast<size_t>(i)] != 0 ? TRUE : FALSE, i);
    } else if (value_kind == 'D') {
        const uint32_t mask = v.empty() ? 0 : static_cast<uint32_t>(v[0]);
        for (int i = 0; i < n; ++i)
            SendMessage(hwnd, LB_SETSEL, i < 32 && (mask >> i) & 1 ? TRUE : FALSE, i);
    }
    last_selection_ = current();
}

void SELECTOR::store_value() {
    if (hwnd == nullptr) return;
    const int n = count();
    if (value_kind == 'P') {
        for (int i = 0; i < n; ++i) {
            auto* flag = reinterpret_cast<int32_t*>(SendMessage(hwnd, LB_GETITEMDATA, i, 0));
            if (flag == nullptr) continue;
            *flag = single_ ? current() == i : SendMessage(hwnd, LB_GETSEL, i, 0) > 0;
        }
        return;
    }
    if (variable_.pointer == nullptr) return;
    const size_t words = variable_.size / sizeof(int32_t);
    auto* out = static_cast<int32_t*>(variable_.pointer);
    auto put = [&](size_t i, int32_t value) { std::memcpy(out + i, &value, sizeof value); };
    if (single_) {
        put(0, current());
        return;
    }
    const std::vector<int> chosen = selection_now();
    switch (value_kind) {
    case 'I': {
        // As many indexes as the array holds before its -1.
        size_t k = std::min(chosen.size(), words - 1);
        if (k < chosen.size())
            internal_error(
                "%s: %zu items are selected, but the array holds only %zu indexes; the first %zu are "
                "stored.\n",
                name() != nullptr ? name() : "A list", chosen.size(), k, k);
        for (size_t i = 0; i < k; ++i)
            put(i, chosen[i]);
        put(k, -1);
        break;
    }
    case 'B':
        for (size_t i = 0; i < words && i < static_cast<size_t>(n); ++i)
            put(i, std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) != chosen.end() ? 1 : 0);
        break;
    case 'D':
        put(0, static_cast<int32_t>(selected_mask()));
        break;
    default:
        break;
    }
}

void SELECTOR::transfer(int direction) {
    if (direction == 1)
        load_value();
    else
        store_value();
}

// ---- Messages ----

bool SELECTOR::offer_key(UINT message, WPARAM wparam, LPARAM lparam) {
    UINT code = 0;
    LPARAM detail = lparam;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && (flags & (CTL_WANT_ALL_KEYS | CTL_OFFER_KEYS))) {
        code = message == WM_KEYDOWN ? DM_LBKEYDOWN : DM_LBKEYUP;
    } else if (message == WM_CHAR && (flags & (CTL_WANT_ALL_KEYS | CTL_OFFER_CHARS))) {
        code = DM_LBCHAR;
        detail = static_cast<LPARAM>(wparam);
    }
    return code != 0 && notify_form(*this, code, key_and_id(*this, wparam), detail) != 0;
}

void SELECTOR::report_change(const std::vector<int>& before, UINT same_message, LPARAM same_lparam) {
    const int now = current();
    if (flags & CTL_L) {
        const auto cid = static_cast<WPARAM>(id());
        if (selection_now() != before || (flags & CTL_1))
            notify_form(*this, DM_LBSELCHANGE, cid, single_ ? MAKELPARAM(now, last_selection_) : -1);
        else
            notify_form(*this, same_message, cid, same_lparam);
    }
    if (flags & CTL_BOUND) store_value();
    last_selection_ = now;
}

int SELECTOR::fill_tip(LISTITEMTIP* tip) {
    int index = -1;
    if (tip == nullptr || hit_edge(index) == EDGE_NO_ITEM) return 0;
    tip->text = item_text(index);
    tip->command = -1;
    tip->parameter = 0;
    SendMessage(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tip->item));
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&tip->item), 2);
    return 1;
}

LRESULT SELECTOR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto cid = static_cast<WPARAM>(id());
    switch (message) {
    case WM_SETFOCUS: {
        const LRESULT r = default_proc(message, wparam, lparam);
        last_selection_ = current();
        notify_form(*this, DM_LBFOCUS, cid, reinterpret_cast<LPARAM>(hwnd));
        return r;
    }
    case WM_KEYDOWN: {
        if ((flags & CTL_2) && GetKeyState(VK_CONTROL) < 0 &&
            (wparam == 'T' || wparam == 'U' || wparam == 'D')) {
            move_selected(wparam == 'T' ? MOVE_TO_TOP : wparam == 'U' ? MOVE_UP : MOVE_DOWN, 0);
            return 0;
        }
        if (offer_key(message, wparam, lparam)) return 0;
        const std::vector<int> before = selection_now();
        const LRESULT r = default_proc(message, wparam, lparam);
        report_change(before, DM_LBSAMEKEY, static_cast<LPARAM>(wparam));
        return r;
    }
    case WM_KEYUP:
        if (offer_key(message, wparam, lparam)) return 0;
        break;
    case WM_CHAR:
        // The characters of the move keys are no search.
        if ((flags & CTL_2) && GetKeyState(VK_CONTROL) < 0 &&
            (wparam == 0x14 || wparam == 0x15 || wparam == 0x04))
            return 0;
        if (offer_key(message, wparam, lparam)) return 0;
        break;
    case WM_GETDLGCODE:
        if (flags & CTL_WANT_ALL_KEYS) return default_proc(message, wparam, lparam) | DLGC_WANTALLKEYS;
        break;
    case WM_LBUTTONDOWN: {
        if (flags & CTL_2) {
            int index = -1;
            const int edge = edge_at(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, count(), index);
            if (edge == EDGE_TOP || edge == EDGE_BOTTOM) {
                move_selected(MOVE_BEFORE, edge == EDGE_TOP ? index : index + 1);
                return 0;
            }
        }
        pressed_selection_ = selection_now();
        pressed_ = true;
        break;
    }
    case WM_LBUTTONUP: {
        const LRESULT r = default_proc(message, wparam, lparam);
        if (pressed_) report_change(pressed_selection_, DM_LBSAMECLICK, WM_LBUTTONUP);
        pressed_ = false;
        return r;
    }
    case WM_LBUTTONDBLCLK: {
        pressed_selection_ = selection_now();
        pressed_ = true;
        const LRESULT r = default_proc(message, wparam, lparam);
        if (flags & CTL_d) notify_form(*this, DM_LBDBLCLK, cid, lparam - 0x10000);
        if (flags & CTL_E) notify_form(*this, DM_ENDFORM, cid, 0);
        return r;
    }
    case LIST_ITEM_TIP:
        return fill_tip(reinterpret_cast<LISTITEMTIP*>(lparam));
    case WM_SETCURSOR: {
        if (flags & CTL_h)
            notify_form(*this, DM_HOVER, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(cid));
        int index = -1;
        const int edge = (flags & CTL_2) ? hit_edge(index) : EDGE_NO_ITEM;
        if ((edge == EDGE_TOP || edge == EDGE_BOTTOM) && drop_cursor() != nullptr) {
            SetCursor(drop_cursor());
            return TRUE;
        }
        break;
    }
    case WM_SYSCOMMAND:
        if (reports_system_command(*this, wparam)) {
            notify_form(*this, DM_LBSYSCOMMAND, cid, static_cast<LPARAM>(wparam));
            return 0;
        }
        break;
    case WM_CANCELMODE:
        if ((flags & CTL_WANT_ALL_KEYS) && popup_shown)
            notify_form(*this, DM_LBCANCELMODE, cid, reinterpret_cast<LPARAM>(hwnd));
        break;
    case WM_NCPAINT: {
        const LRESULT r = default_proc(message, wparam, lparam);
        draw_control_border(*this);
        return r;
    }
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

// ---- Check-box lists ----

void CHECKSEL::set_up_checks() {
    if (hwnd == nullptr) return;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font());
    SIZE size{};
    GetTextExtentPoint32(dc, "AWZplijq", 8, &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    SendMessage(hwnd, LB_SETITEMHEIGHT, 0, std::max(12, static_cast<int>(size.cy) + 2));
    if (!(flags & CTL_1)) SetProp(hwnd, CONTROL_COLOUR_PROPERTY, reinterpret_cast<HANDLE>(1));
}

HBRUSH CHECKSEL::row_brush() {
    const bool face = hwnd != nullptr && GetProp(hwnd, CONTROL_COLOUR_PROPERTY) != nullptr;
    return face ? ui_look().face_brush : GetSysColorBrush(COLOR_WINDOW);
}

LRESULT CHECKSEL::on_draw(DRAWITEMSTRUCT* item) {
    if (item == nullptr) return FALSE;
    if (static_cast<int>(item->itemID) < 0) return TRUE;
    const RECT& r = item->rcItem;
    FillRect(item->hDC, &r, row_brush());
    // The box of a check box, the mark when the item is selected.
    const int side = 10;
    RECT box{r.left + 2, (r.top + r.bottom - side) / 2, r.left + 2 + side,
             (r.top + r.bottom - side) / 2 + side};
    const COLORREF fill = GetSysColor(COLOR_WINDOW), ink = GetSysColor(COLOR_WINDOWTEXT);
    HBRUSH fill_brush = CreateSolidBrush(fill);
    draw_3d_frame(item->hDC, &box, 'b', fill_brush);
    DeleteObject(fill_brush);
    if (item->itemState & ODS_SELECTED) {
        RECT inside = box;
        InflateRect(&inside, -1, -1);
        const bool enabled = !(item->itemState & ODS_DISABLED);
        draw_mark_bitmap(item->hDC, enabled ? "SOLIDCHECK" : "LIGHTCHECK", inside, ink, fill);
    }
    const char* t = item_text(static_cast<int>(item->itemID));
    RECT label{box.right + 4, r.top, r.right, r.bottom};
    HGDIOBJ old_font = SelectObject(item->hDC, font());
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC,
                 GetSysColor((item->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    DrawText(item->hDC, t, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(item->hDC, old_font);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &label);
    return TRUE;
}

// ---- Construction from templates ----

DLGCONTROL* make_selector(const CONTROLSPEC& spec) {
    SELECTOR* s = spec.kind == 0x99 ? new CHECKSEL(spec.window) : new SELECTOR(spec.window);
    const char* p = s->parse_caption(spec.params, 1);
    s->set_up();
    if (spec.kind == 0x99) static_cast<CHECKSEL*>(s)->set_up_checks();
    if (p == nullptr) return s;
    FORMARGCURSOR* args = spec.form != nullptr ? &spec.form->args : nullptr;
    const bool bound = (s->flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) != 0;
    const std::string value = read_field(p);
    char kind = 0;
    FORMVARIABLE variable;
    bool have_variable = false, have_initial = false;
    int64_t initial = 0;
    if (bound) {
        kind = value.empty() ? 0 : value[0];
        if (kind == '*') {
            int64_t letter = 0;
            kind = args != nullptr && args->take_int(letter, s->name()) ? static_cast<char>(letter) : 0;
        }
        if (kind != 'P' && args != nullptr)
            have_variable = args->take_variable(variable, sizeof(int32_t), s->name());
    } else if (value == "*") {
        have_initial = args != nullptr && args->take_int(initial, s->name());
    } else if (!value.empty() && value != "-") {
        const char* q = value.c_str();
        int32_t v = 0;
        have_initial = scan_long(q, v) != 0;
        initial = v;
    }
    if (*p == ',') ++p;
    ITEMTEXTS items;
    if (bound && kind == 'P') {
        const std::string n_text = read_field(p);
        int64_t pairs = 0;
        if (n_text == "*") {
            if (args == nullptr || !args->take_int(pairs, s->name())) pairs = 0;
        } else if (!n_text.empty() && n_text != "-") {
            const char* q = n_text.c_str();
            int32_t v = 0;
            if (scan_long(q, v)) pairs = v;
        }
        for (int64_t i = 0; args != nullptr && i < pairs; ++i) {
            const char* text = nullptr;
            FORMVARIABLE flag;
            if (!args->take_text(text, s->name())) break;
            const std::string copy = text;
            if (!args->take_variable(flag, sizeof(int32_t), s->name())) break;
            s->add_flagged(copy.c_str(), static_cast<int32_t*>(flag.pointer), -1);
        }
    } else {
        const char source = *p == ',' || *p == '\0' ? '\0' : *p;
        if ((source == 'D' || source == 'W') && args != nullptr)
            take_text_array(*args, source == 'D' ? ITEMCOUNT::POINTER : ITEMCOUNT::VALUE, true, s->name(),
                            items);
        read_field(p);
    }
    if (*p == ',' && s->hwnd != nullptr) SetWindowText(s->hwnd, p + 1);
    for (const std::string& t : items)
        SendMessage(s->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    if (bound && (have_variable || kind == 'P')) {
        s->set_variable(variable, kind);
    } else if (have_initial) {
        if (s->is_single())
            s->select(static_cast<int>(initial));
        else
            s->select_all(initial != 0 ? 1 : 0);
    }
    return s;
}

DLGCONTROL* wrap_list_box(HWND window) {
    auto* s = new SELECTOR(window);
    s->set_up();
    return s;
}
