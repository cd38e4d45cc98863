/*
 * Wraps a report-style list view and adds sorting, an empty-list text and editing of a cell in
 * place. An edit or combo box is laid over the cell as a child of the list, and its keys, focus
 * changes and drawing requests arrive in handle_message. Whatever should close the editor goes
 * through post_end, which posts LV_ENDEDIT; end_edit then reads the text, asks the form and stores
 * the result. The list owns the editor, and editor_ is null while no cell is being edited. The
 * form hears of changes, painting, mouse actions and navigation keys by message.
 */
#include "forms/listview.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "forms/combobox.h"
#include "forms/controlkinds.h"
#include "forms/ctlnotify.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "forms/textedit.h"
#include "forms/toolkit.h"
#include "platform/commctrl.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// The longest empty-list text.
constexpr size_t EMPTY_TEXT_MAX = 1023;

bool is_mouse_button(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_MBUTTONDBLCLK;
}

// Double clicks belong here because Windows sends the second press of a pair as a double click in
// place of a button-down message.
bool is_button_press(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

HFONT list_font() {
    return ui_control_font(1);
}

// The toolkit's small font: the empty-list text.
HFONT small_font() {
    HFONT f = ui_control_font(2);
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

LISTVIEW::LISTVIEW(FORMARGCURSOR*, HWND window, const char* params) : DLGCONTROL(window, nullptr) {
    parse_caption(params, 1);
    background = GetSysColor(COLOR_WINDOW);
    // Handed out for WM_CTLCOLOREDIT and WM_CTLCOLORLISTBOX, so it has to live as long as the list
    // and is freed in the destructor.
    background_brush_ = CreateSolidBrush(background);
    if (hwnd == nullptr) return;
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    // The cell and column functions below rely on report mode, so another view type in the style
    // is replaced.
    if ((style & LVS_TYPEMASK) != LVS_REPORT)
        SetWindowLong(hwnd, GWL_STYLE, (style & ~LVS_TYPEMASK) | LVS_REPORT);
    if (HFONT f = list_font()) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    subclass(hwnd);
}

LISTVIEW::~LISTVIEW() {
    // The editor goes first, its text discarded, because its window paints with the brush deleted
    // next.
    end_edit(0);
    if (background_brush_ != nullptr) DeleteObject(background_brush_);
}

// ---- Columns and rows ----

int LISTVIEW::insert_column(const char* text, char justification, int width, int index) {
    if (hwnd == nullptr) return -1;
    LVCOLUMN c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // R and C choose right and centre; another letter means left.
    c.fmt = justification == 'R' ? LVCFMT_RIGHT : justification == 'C' ? LVCFMT_CENTER : LVCFMT_LEFT;
    c.cx = width;
    c.pszText = const_cast<char*>(text != nullptr ? text : "");
    c.iSubItem = index;
    return static_cast<int>(
        SendMessage(hwnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&c)));
}

int LISTVIEW::column_count() {
    HWND header = hwnd != nullptr ? reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0)) : nullptr;
    const LRESULT n = header != nullptr ? SendMessage(header, HDM_GETITEMCOUNT, 0, 0) : 0;
    return n < 0 ? 0 : static_cast<int>(n);
}

void LISTVIEW::delete_columns() {
    // Deletes the column at index 0 until the control reports failure, which it does once no
    // column is left.
    while (hwnd != nullptr && SendMessage(hwnd, LVM_DELETECOLUMN, 0, 0))
        ;
}

void LISTVIEW::fit_columns(int column, int minimum_width, int by_header) {
    if (hwnd == nullptr) return;
    const int n = column_count();
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    // A negative column fits all of them; otherwise the loop starts at the one asked for and stops
    // after it. An index past the last column changes nothing.
    for (int c = column < 0 ? 0 : column; c < n && (column < 0 || c == column); ++c) {
        SendMessage(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c),
                    by_header ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE);
        // The minimum can only widen: with 60 asked for, a fitted width of 42 becomes 60 and one
        // of 85 stays.
        if (minimum_width > 0 &&
            SendMessage(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0) < minimum_width)
            SendMessage(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), minimum_width);
    }
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    // With redrawing switched off the changes were not painted, so the whole list is marked for it
    // now.
    InvalidateRect(hwnd, nullptr, TRUE);
}

int LISTVIEW::item_count() {
    const LRESULT n = hwnd != nullptr ? SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0) : 0;
    return n < 0 ? 0 : static_cast<int>(n);
}

bool LISTVIEW::insert_item(int index, const char* text, LPARAM data) {
    if (hwnd == nullptr) return false;
    LVITEM it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = index;
    it.pszText = const_cast<char*>(text != nullptr ? text : "");
    it.lParam = data;
    // True only if the row landed where it was asked for. Index 10 in a list of 3 rows appends the
    // row at 3 and returns false, although the row exists.
    return SendMessage(hwnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)) == index;
}

LPARAM LISTVIEW::item_data(int item) {
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = item;
    if (hwnd == nullptr || !SendMessage(hwnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it))) return 0;
    return it.lParam;
}

// The result points into buffer_ and holds only until the next call of item_text or
// item_text_length. Callers that need two texts, or keep one across other calls, copy it into a
// string first.
const char* LISTVIEW::item_text(int item, int subitem) {
    // The buffer grows until the whole text fits (31 characters at first).
    size_t capacity = std::max<size_t>(buffer_.capacity(), 32);
    for (;;) {
        buffer_.assign(capacity, '\0');
        LVITEM it{};
        it.iSubItem = subitem;
        it.pszText = buffer_.data();
        it.cchTextMax = static_cast<int>(capacity);
        const LRESULT n = hwnd != nullptr ? SendMessage(hwnd, LVM_GETITEMTEXT, static_cast<WPARAM>(item),
                                                        reinterpret_cast<LPARAM>(&it))
                                          : 0;
        // A text that fills the buffer cannot be told from one that was cut, so it is read again
        // with twice the room. At 32 bytes a text of 30 characters is accepted, while one of 31 is
        // read again with 64.
        if (static_cast<size_t>(n) + 1 < capacity) {
            buffer_.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
            return buffer_.c_str();
        }
        capacity *= 2;
    }
}

int LISTVIEW::item_text_length(int item, int subitem) {
    return static_cast<int>(std::strlen(item_text(item, subitem)));
}

void LISTVIEW::set_item_text(int item, int subitem, const char* text) {
    if (hwnd == nullptr) return;
    LVITEM it{};
    it.iSubItem = subitem;
    it.pszText = const_cast<char*>(text != nullptr ? text : "");
    SendMessage(hwnd, LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}

void LISTVIEW::select_all(int on) {
    if (hwnd == nullptr) return;
    LVITEM it{};
    it.stateMask = LVIS_SELECTED;
    it.state = on ? LVIS_SELECTED : 0;
    // Item -1 makes the control apply the state to every row.
    SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&it));
}

int LISTVIEW::focused_item() {
    // The search begins before the first row, so row 0 can be found as well.
    const LRESULT i =
        hwnd != nullptr ? SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) : -1;
    return i < 0 ? -1 : static_cast<int>(i);
}

void LISTVIEW::set_item_selected(int item, int on) {
    if (hwnd == nullptr) return;
    LVITEM it{};
    it.stateMask = LVIS_SELECTED;
    it.state = on ? LVIS_SELECTED : 0;
    SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}

// Each text is copied before the next is read, since item_text reuses its buffer. The selection
// stays with the place, not with the row's contents.
void LISTVIEW::swap_rows(int a, int b) {
    if (a == b) return;
    // Every column's text, the data and the states but the selection change places.
    const int columns = std::max(1, column_count());
    for (int c = 0; c < columns; ++c) {
        const std::string ta = item_text(a, c);
        const std::string tb = item_text(b, c);
        set_item_text(a, c, tb.c_str());
        set_item_text(b, c, ta.c_str());
    }
    LVITEM ia{}, ib{};
    ia.mask = ib.mask = LVIF_PARAM | LVIF_STATE;
    ia.stateMask = ib.stateMask = ~static_cast<UINT>(LVIS_SELECTED);
    ia.iItem = a;
    ib.iItem = b;
    SendMessage(hwnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&ia));
    SendMessage(hwnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&ib));
    // Exchanging only the row numbers sends each row's data and state to the other's place.
    std::swap(ia.iItem, ib.iItem);
    for (LVITEM* it : {&ia, &ib}) {
        // Set again because the structure has been through LVM_GETITEM, which may alter its
        // fields.
        it->mask = LVIF_PARAM | LVIF_STATE;
        it->stateMask = ~static_cast<UINT>(LVIS_SELECTED);
        SendMessage(hwnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(it));
    }
}

// Sorts an index table first and then moves the rows with swap_rows, so the control's own sorting
// is not used. The order is by byte value, case counts, and rows with equal keys keep their order.
void LISTVIEW::sort_by_column(int column) {
    const int n = item_count();
    if (hwnd == nullptr || n < 2) return;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.emplace_back(item_text(i, column));
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // The comparison takes in the shorter key's NUL, so a prefix sorts first: "ab" and "abc"
        // are compared over 3 bytes, and the NUL is less than 'c'.
        return std::memcmp(
                   keys[static_cast<size_t>(a)].c_str(), keys[static_cast<size_t>(b)].c_str(),
                   std::min(keys[static_cast<size_t>(a)].size(), keys[static_cast<size_t>(b)].size()) + 1) <
               0;
    });
    // Exchanged row by row into place: place p takes the row that belongs there.
    std::vector<int> now(static_cast<size_t>(n));
    // Both tables are needed because each exchange moves a second row as well. For the keys b, c,
    // a the order is 2, 0, 1: places 0 and 2 are exchanged, giving a, c, b, then places 1 and 2,
    // giving a, b, c.
    std::iota(now.begin(), now.end(), 0); // now[p]: the original row at place p
    std::vector<int> where = now;         // where[r]: the place of original row r
    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    for (int p = 0; p < n; ++p) {
        const int row = order[static_cast<size_t>(p)];
        const int q = where[static_cast<size_t>(row)];
        // The row is already in place; skipping it saves an exchange of every column.
        if (q == p) continue;
        swap_rows(p, q);
        const int displaced = now[static_cast<size_t>(p)];
        now[static_cast<size_t>(q)] = displaced;
        where[static_cast<size_t>(displaced)] = q;
        now[static_cast<size_t>(p)] = row;
        where[static_cast<size_t>(row)] = p;
    }
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A null format clears the text. paint_empty_text does not look at the number of rows and draws as
// long as a text is set. Longer texts are cut at 1023 characters.
void LISTVIEW::set_empty_text(int repaint, const char* format, ...) {
    empty_text_.clear();
    if (format != nullptr) {
        char text[EMPTY_TEXT_MAX + 1];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        empty_text_ = text;
    }
    if (repaint && hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
}

int LISTVIEW::hit_test(int x, int y, int& item, int& subitem) {
    LVHITTESTINFO ht{};
    ht.pt = POINT{x, y};
    // These values stand if there is no window; a point outside the rows also gives item -1.
    item = -1;
    subitem = 0;
    if (hwnd == nullptr) return -1;
    SendMessage(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    item = ht.iItem;
    subitem = ht.iSubItem;
    return item;
}

RECT LISTVIEW::cell_rect(int item, int subitem) {
    // The control reads its request out of the rectangle it is to fill: left holds the kind of
    // area and top the subitem.
    RECT r{LVIR_BOUNDS, subitem, 0, 0};
    if (hwnd == nullptr ||
        !SendMessage(hwnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)))
        return RECT{0, 0, 0, 0};
    // For subitem 0 the control returns the bounds of the entire row. With a row from 0 to 300 and
    // a first column 80 wide, right becomes 80.
    if (subitem == 0 && column_count() > 1) {
        // The first column's cell, not the whole row.
        r.right = r.left + static_cast<int>(SendMessage(hwnd, LVM_GETCOLUMNWIDTH, 0, 0));
    }
    return r;
}

// ---- Editing in place ----

void LISTVIEW::set_editor(DLGCONTROL* editor, int item, int subitem, int autosize_minimum, bool sort) {
    // An edit still open is finished and kept before its fields are overwritten. Calling with a
    // null editor therefore only closes the current one. From here on the list owns the editor and
    // deletes it in end_edit.
    end_edit(1);
    if (editor == nullptr) return;
    editor_ = editor;
    editor_is_combo_ = editor->id() == LV_COMBO_ID;
    edit_item_ = item;
    edit_subitem_ = subitem;
    autosize_minimum_ = autosize_minimum;
    sort_after_edit_ = sort;
    edit_rect_ = cell_rect(item, subitem);
    // Remembered so that end_edit can select and focus this row again.
    current_ = item;
    anchor_ = static_cast<int>(SendMessage(hwnd, LVM_GETSELECTIONMARK, 0, 0));
}

DLGCONTROL* LISTVIEW::begin_cell_edit(int item, int subitem, int autosize_minimum, bool sort) {
    // Out-of-range cells are refused before a window is created. Column 0 is accepted even in a
    // list without columns.
    if (hwnd == nullptr || item < 0 || item >= item_count() || subitem < 0 ||
        subitem >= std::max(1, column_count()))
        return nullptr;
    // Copied, since the calls that follow may reuse the buffer behind item_text.
    const std::string text = item_text(item, subitem);
    const RECT r = cell_rect(item, subitem);
    TEXTEDIT* edit = create_edit_window(hwnd, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, LV_EDIT_ID,
                                        text.c_str());
    edit->flags |= CTL_EDIT_ALL_KEYS; // Tab, Enter and Esc come to the list first
    if (HFONT f = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
        SendMessage(edit->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    MoveWindow(edit->hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    set_editor(edit, item, subitem, autosize_minimum, sort);
    // Focus comes after set_editor, because closing an earlier editor there can put the focus back
    // on the list.
    edit->focus(1);
    return edit;
}

COMBOBOX* LISTVIEW::begin_cell_combo(int item, int subitem, const std::vector<std::string>& choices,
                                     int autosize_minimum, bool sort) {
    if (hwnd == nullptr || item < 0 || item >= item_count() || subitem < 0 ||
        subitem >= std::max(1, column_count()))
        return nullptr;
    const std::string text = item_text(item, subitem);
    const RECT r = cell_rect(item, subitem);
    auto* combo =
        new COMBOBOX(hwnd, LV_COMBO_ID, CTL_WANT_ALL_KEYS | CTL_OFFER_KEYS,
                     WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    combo->set_texts(choices, COMBO_SELECT_NONE);
    combo->select_text(text.c_str());
    const int height = r.bottom - r.top;
    // Index -1 sets the height of the closed field, index 0 that of the rows in the dropped list.
    // The window's height includes the dropped list: a cell 18 high gives a field of 12, rows of
    // 18 and a window of 144.
    SendMessage(combo->hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, height - 6));
    SendMessage(combo->hwnd, CB_SETITEMHEIGHT, 0, std::max(1, height));
    MoveWindow(combo->hwnd, r.left, r.top, r.right - r.left, height * 8, TRUE);
    set_editor(combo, item, subitem, autosize_minimum, sort);
    SetFocus(combo->hwnd);
    return combo;
}

// Posted rather than done at once, because callers may be inside a message that the editor itself
// caused, and end_edit deletes the editor. If the edit is already over when the message arrives,
// end_edit returns without doing anything.
void LISTVIEW::post_end(int keep) {
    if (editor_ != nullptr && hwnd != nullptr) PostMessage(hwnd, LV_ENDEDIT, static_cast<WPARAM>(keep), 0);
}

// With keep 0 the text is dropped, with 1 it is compared with the cell and stored if it differs.
void LISTVIEW::end_edit(int keep) {
    // ending_ stops a second pass when the form, while it handles the notice below, causes another
    // call.
    if (editor_ == nullptr || ending_) return;
    ending_ = true;
    if (keep) {
        std::string now;
        if (editor_is_combo_) {
            now = static_cast<COMBOBOX*>(editor_)->current_text();
        } else if (editor_->hwnd != nullptr) {
            const int n = GetWindowTextLength(editor_->hwnd);
            // One character more for the NUL that GetWindowText writes; the resize then drops it.
            now.assign(static_cast<size_t>(n) + 1, '\0');
            GetWindowText(editor_->hwnd, now.data(), n + 1);
            now.resize(std::strlen(now.c_str()));
        }
        const std::string before = item_text(edit_item_, edit_subitem_);
        if (now != before) {
            // The two text pointers refer to local strings, so the form must copy what it wants to
            // keep after the call.
            LVCELLCHANGE change{hwnd, edit_item_, edit_subitem_, before.c_str(), now.c_str()};
            // A result of 0 accepts the change; another value refuses it and the cell keeps its
            // old text.
            if (notify_form(*this, DM_LVCELLCHANGED, static_cast<WPARAM>(id()),
                            reinterpret_cast<LPARAM>(&change)) == 0) {
                set_item_text(edit_item_, edit_subitem_, now.c_str());
                // The column is fitted before sorting; both steps need the new text to be in the
                // cell.
                if (autosize_minimum_ > 0) fit_columns(edit_subitem_, autosize_minimum_, 0);
                if (sort_after_edit_) sort_by_column(edit_subitem_);
            }
            keep = 2; // changed (or refused): the list repaints the cell with what it holds
        }
    }
    if (keep != 2 && hwnd != nullptr) InvalidateRect(hwnd, &edit_rect_, TRUE);
    DLGCONTROL* editor = editor_;
    // Cleared before the delete, so that a focus notice sent while the editor goes away finds no
    // editor and posts no further end.
    editor_ = nullptr;
    // Has to be asked before the delete, when the editor's window still exists.
    const bool had_focus = editor->hwnd != nullptr && GetFocus() == editor->hwnd;
    delete editor;
    if (had_focus && hwnd != nullptr) SetFocus(hwnd);
    edit_item_ = edit_subitem_ = -1;
    // The form may have removed rows during the notice, so the remembered row is checked against
    // the present count.
    if (current_ >= 0 && current_ < item_count()) {
        set_item_selected(current_, 1);
        LVITEM it{};
        it.stateMask = LVIS_FOCUSED;
        it.state = LVIS_FOCUSED;
        SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(current_), reinterpret_cast<LPARAM>(&it));
    }
    anchor_ = current_ = -1;
    ending_ = false;
}

// Returns 1 for a key the list has taken and 0 to leave it to the editor. The virtual key is in
// the upper half of wparam.
LRESULT LISTVIEW::editor_key(WPARAM wparam) {
    if (editor_ == nullptr) return 0;
    const auto key = static_cast<UINT>(wparam >> 16);
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
        // While the combo's list is dropped, Enter and Esc are the combo's.
        if (editor_is_combo_ && SendMessage(editor_->hwnd, CB_GETDROPPEDSTATE, 0, 0)) return 0;
        post_end(key == VK_RETURN ? 1 : 0);
        return 1;
    case VK_TAB:
    case VK_UP:
    case VK_DOWN: {
        if (editor_is_combo_ && key != VK_TAB) return 0; // the combo's own choice
        // The list does not move the edit itself. It sends the form a direction letter along with
        // the current cell, packed as row and column: row 3, column 2 gives 0x30002. The message
        // is posted, so the form acts after the key has been dealt with.
        const char letter = key == VK_TAB  ? (GetKeyState(VK_SHIFT) < 0 ? LV_PREVIOUS_CELL : LV_NEXT_CELL)
                            : key == VK_UP ? LV_ROW_ABOVE
                                           : LV_ROW_BELOW;
        HWND form = GetParent(hwnd);
        if (form != nullptr)
            PostMessage(form, DM_LVNAVIGATE,
                        static_cast<WPARAM>(id() & 0xFFFF) | (static_cast<WPARAM>(letter) << 16),
                        static_cast<LPARAM>((edit_item_ << 16) | (edit_subitem_ & 0xFFFF)));
        return 1;
    }
    default:
        return 0;
    }
}

LRESULT LISTVIEW::draw_combo_item(DRAWITEMSTRUCT* item) {
    if (item == nullptr || editor_ == nullptr || !editor_is_combo_) return FALSE;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item number of -1 stands for a combo with nothing to show; only the background and the
    // focus frame are drawn then.
    if (static_cast<int>(item->itemID) >= 0) {
        auto* combo = static_cast<COMBOBOX*>(editor_);
        const std::string text = combo->item_text(static_cast<int>(item->itemID));
        RECT r = item->rcItem;
        r.left += 4;
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(item->hDC, combo->font());
        DrawText(item->hDC, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(item->hDC, old);
    }
    if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
    return TRUE;
}

// ---- Messages ----

void LISTVIEW::paint_empty_text() {
    if (empty_text_.empty() || hwnd == nullptr) return;
    RECT r{};
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, small_font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Centred in the client area, as many lines as it has.
    RECT measure = r;
    // The first call only measures the wrapped text, since DT_VCENTER works for single lines
    // alone. In a client area 200 high a text of 40 is drawn from 80 to 120.
    DrawText(dc, empty_text_.c_str(), -1, &measure, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int height = measure.bottom - measure.top;
    RECT text{r.left, (r.top + r.bottom - height) / 2, r.right, (r.top + r.bottom + height) / 2};
    DrawText(dc, empty_text_.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

LRESULT LISTVIEW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto cid = static_cast<WPARAM>(id());
    if (is_mouse_button(message)) {
        // The end is posted, so the list handles this press first and the editor closes
        // afterwards.
        if (is_button_press(message)) post_end(1);
        if (flags & CTL_L) {
            LVMOUSE m{hwnd, message, wparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), -1, 0};
            hit_test(m.x, m.y, m.item, m.subitem);
            // A form that answers other than 0 has used the event, and the control does not see
            // it.
            if (notify_form(*this, DM_LVMOUSE, cid, reinterpret_cast<LPARAM>(&m)) != 0) return 0;
        }
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_PAINT: {
        RECT updated{};
        // Read before the default painting, which validates the window and leaves the update area
        // empty.
        GetUpdateRect(hwnd, &updated, FALSE);
        const LRESULT r = default_proc(message, wparam, lparam);
        // The form is told once the rows are on screen, so what it draws lies on top of them.
        notify_form(*this, DM_LVPAINTED, cid, reinterpret_cast<LPARAM>(&updated));
        paint_empty_text();
        return r;
    }
    case WM_COMMAND: {
        const int from = LOWORD(wparam);
        // The editors are children of the list, so their notices come here. Losing the focus keeps
        // the text, as Enter does.
        if ((from == LV_EDIT_ID && HIWORD(wparam) == EN_KILLFOCUS) ||
            (from == LV_COMBO_ID && HIWORD(wparam) == CBN_KILLFOCUS))
            post_end(1);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        // The editor stays at fixed coordinates and would end up over a different cell once the
        // rows move.
        post_end(1);
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header != nullptr &&
            header->hwndFrom == reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0))) {
            const UINT code = header->code;
            // These header actions can change widths or the order of rows beneath the editor, so
            // the edit is closed and kept.
            if (code == HDN_BEGINTRACK || code == HDN_TRACK || code == HDN_ITEMCHANGING ||
                code == HDN_ITEMCLICK || code == HDN_DIVIDERDBLCLICK)
                post_end(1);
        }
        break;
    }
    case DM_LBCANCELMODE:
    case DM_CBCANCELMODE:
        // A cancelled edit drops its text, unlike a lost focus.
        post_end(0);
        return 0;
    case LV_ENDEDIT:
        end_edit(static_cast<int>(wparam));
        return 0;
    case DM_KEYDOWN:
    case DM_CBKEYDOWN:
        return editor_key(wparam);
    case DM_CHAR: // the characters of those keys are no text
        return editor_ != nullptr &&
                       ((wparam >> 16) == '\t' || (wparam >> 16) == '\r' || (wparam >> 16) == 0x1B)
                   ? 1
                   : 0;
    // The releases of Enter, Esc and Tab are claimed along with their presses, so the editor does
    // not get half a keystroke.
    case DM_KEYUP:
    case DM_CBKEYUP:
        return editor_ != nullptr && ((wparam >> 16) == VK_RETURN || (wparam >> 16) == VK_ESCAPE ||
                                      (wparam >> 16) == VK_TAB)
                   ? 1
                   : 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        // Only the cell combo is drawn here; a request from another control goes to the base
        // class.
        if (item != nullptr && item->CtlID == static_cast<UINT>(LV_COMBO_ID)) return draw_combo_item(item);
        break;
    }
    case WM_MEASUREITEM:
        break;
    case WM_SYSCOMMAND:
        if (static_swallows_syscommand(*this, wparam)) return 0;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // Gives the text the same background colour as the brush returned for the rest of the
        // editor.
        SetBkColor(reinterpret_cast<HDC>(wparam), background);
        return reinterpret_cast<LRESULT>(background_brush_);
    case WM_NCPAINT: {
        const LRESULT r = default_proc(message, wparam, lparam);
        // Drawn after the default frame, which would otherwise paint over it.
        draw_control_border(*this);
        return r;
    }
    case WM_SETCURSOR:
        if (flags & CTL_h)
            notify_form(*this, DM_HOVER, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(cid));
        break;
    case WM_UPDATEUISTATE:
        // Dropped under this look, so the control's focus cues are not switched by the message.
        if (ui_look_flags & LOOK_WIN2000) return 0;
        break;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_list_view(const CONTROLSPEC& spec) {
    return new LISTVIEW(spec.form != nullptr ? &spec.form->args : nullptr, spec.window, spec.params);
}
