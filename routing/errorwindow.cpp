/*
 * Keeps one popup frame and the report list inside it, and offers derived classes the row
 * operations on that list. create_window makes the frame, attaches the object to it, then makes
 * the list and its columns; from then on handle_message sizes the list and passes its
 * notifications and the close to the two virtual hooks. The shared state is list_: while it is
 * null the row methods do nothing or report no rows, so they may be called before create_window
 * and after destroy_window.
 */
#include "routing/errorwindow.h"

#include <cstring>

#include "forms/windowclasses.h"
#include "platform/commctrl.h"
#include "routing/routinghooks.h"

// Title, column array and header texts are kept as pointers, so they must outlive the object.
ERRORWINDOW::ERRORWINDOW(const char* title, const COLUMN* columns, int column_count)
    : title_(title), columns_(columns), column_count_(column_count) {}

ERRORWINDOW::~ERRORWINDOW() {
    destroy_window();
}

int ERRORWINDOW::create_window(HWND parent) {
    // A non-null handle is not proof enough: Windows destroys an owned popup together with its
    // owner, which can leave a stale handle here. In that case a new window is made.
    if (hwnd != nullptr && IsWindow(hwnd)) return 1;
    RECT client{0, 0, 0, 0};
    if (parent != nullptr) GetClientRect(parent, &client);
    // A popup is placed in screen coordinates, hence the conversion. For a client area of 1200 by
    // 900 whose top right corner is at screen (1300, 100), the window is 400 by 300 at (892, 108),
    // so its right edge ends at 1292.
    POINT corner{client.right, client.top};
    if (parent != nullptr) ClientToScreen(parent, &corner);
    const int w = (client.right - client.left) / 3, h = (client.bottom - client.top) / 3;
    HWND window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, window_class_name(WINDOWCLASS::NODC),
                                 title_, WS_POPUPWINDOW | WS_CAPTION | WS_THICKFRAME, corner.x - w - 8,
                                 corner.y + 8, w, h, parent, nullptr, nullptr, nullptr);
    if (window == nullptr) return 0;
    attach(window);
    // With FALSE the call returns this window's own copy of the system menu, so other windows keep
    // their entries.
    if (HMENU system = GetSystemMenu(window, FALSE)) {
        EnableMenuItem(system, static_cast<UINT>(SC_MINIMIZE), MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
        EnableMenuItem(system, static_cast<UINT>(SC_MAXIMIZE), MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    }
    RECT inside{0, 0, 0, 0};
    GetClientRect(window, &inside);
    // For a child window the menu parameter carries the child identifier, which is why LIST_ID is
    // cast to HMENU.
    list_ = CreateWindowEx(0, WC_LISTVIEW, "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_NOSORTHEADER | LVS_EDITLABELS |
                               LVS_SHOWSELALWAYS | LVS_REPORT,
                           0, 0, inside.right, inside.bottom, window,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(LIST_ID)), nullptr, nullptr);
    for (int i = 0; i < column_count_; ++i) {
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = const_cast<LPSTR>(columns_[i].text);
        // Columns without a width start at 50 pixels and are refitted by the second loop.
        c.cx = columns_[i].width > 0 ? columns_[i].width : 50;
        c.iSubItem = i;
        SendMessage(list_, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    // Fitted once all are there: the last column is widened to what is left.
    for (int i = 0; i < column_count_; ++i)
        if (columns_[i].width <= 0) fit_column(i);
    return 1;
}

void ERRORWINDOW::destroy_window() {
    HWND window = hwnd;
    if (window == nullptr) return;
    // The members are cleared before DestroyWindow, so code reached during the destruction already
    // sees an object without a window.
    detach();
    hwnd = nullptr;
    list_ = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
}

LRESULT ERRORWINDOW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        // The size can arrive before the list exists, hence the null test. The low and high words
        // of lparam are the new client width and height.
        if (list_ != nullptr) MoveWindow(list_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        // Default processing would destroy the window on WM_CLOSE. Returning 0 here keeps the
        // window and its rows, so a later append_row can show it again.
        ShowWindow(window, SW_HIDE);
        on_close();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header == nullptr || header->hwndFrom != list_) break;
        if (header->code == LVN_BEGINLABELEDIT) return 1; // the rows are reports, not names
        return on_notify(*header);
    }
    default:
        break;
    }
    return WINDOW::handle_message(window, message, wparam, lparam);
}

// texts must hold column_count_ entries and at least one. Inserting an item sets column 0 alone,
// so the remaining columns are written one by one as subitems.
void ERRORWINDOW::append_row(const char* const* texts, LPARAM param) {
    if (list_ == nullptr) return;
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // The current count is the index just past the end: with 3 rows the new one gets index 3.
    item.iItem = row_count();
    item.pszText = const_cast<LPSTR>(texts[0]);
    item.lParam = param;
    const int row = static_cast<int>(SendMessage(list_, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    for (int i = 1; i < column_count_; ++i) {
        LVITEM sub{};
        sub.iSubItem = i;
        sub.pszText = const_cast<LPSTR>(texts[i]);
        SendMessage(list_, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
    // Shown without activation, so a report arriving during work does not take the keyboard focus.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

// Negative rows are ignored, so the -1 of find_row can be passed straight in.
void ERRORWINDOW::delete_row(int row) {
    if (list_ != nullptr && row >= 0) SendMessage(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

int ERRORWINDOW::row_count() const {
    return list_ != nullptr ? static_cast<int>(SendMessage(list_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int ERRORWINDOW::find_row(LPARAM param) const {
    if (list_ == nullptr) return -1;
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = param;
    // A start of -1 searches from the first row, so of several rows with the same parameter the
    // topmost is found.
    return static_cast<int>(
        SendMessage(list_, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void ERRORWINDOW::fit_column(int column) {
    if (list_ != nullptr)
        SendMessage(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                    static_cast<LPARAM>(LVSCW_AUTOSIZE_USEHEADER));
}

void ERRORWINDOW::row_text(int row, int column, char* buffer, int size) const {
    if (size <= 0) return;
    // Terminated before the list is asked, so the caller reads an empty text when there is no
    // list. size counts the terminating null too.
    buffer[0] = '\0';
    if (list_ == nullptr) return;
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = size;
    SendMessage(list_, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

LRESULT ERRORWINDOW::on_notify(NMHDR&) {
    return 0;
}

void ERRORWINDOW::on_close() {}

// Posting returns at once and the message is handled later, so whatever wparam or lparam point to
// must still exist then.
void post_to_main_window(UINT message, WPARAM wparam, LPARAM lparam) {
    if (HWND main = routing_hooks()->main_window()) PostMessage(main, message, wparam, lparam);
}
