// The list view in report view: columns under a header child (id 0), rows of a label and subitem
// texts, selection by mouse and keys with LVN_ITEMCHANGING/LVN_ITEMCHANGED, the clicks and keys
// reported as NM_ and LVN_ notifications, sorting, searching, hit tests, and label editing offered
// to the parent with LVN_BEGINLABELEDIT (which may refuse it). The icon and list views are shown as
// a one-column report without header.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

// Runs a report-style list whose window messages all arrive in listview_proc. Column widths and
// titles live in the header child and are asked for when needed, while the list keeps each
// column's alignment and subitem. Selection and focus changes go through change_state, which lets
// the parent refuse them. Notifications run parent code that may delete rows or the window, so
// many methods fetch the data again with lv afterwards. After a change of geometry the usual order
// is layout, update_scroll, refresh, since the scroll ranges depend on the header height that
// layout sets.
struct LVCOL {
    int fmt = LVCFMT_LEFT;
    // The subitem whose text this column shows. It need not match the column's position, so
    // columns can be inserted or deleted without touching the rows.
    int sub = 0;
};

struct LVROW {
    std::vector<std::string> texts; // by subitem
    UINT state = 0;
    LPARAM lParam = 0;
    int image = 0;
    int indent = 0;
};

struct LVDATA : CTLDATA {
    std::vector<LVCOL> cols;
    std::vector<LVROW> rows;
    HWND header = nullptr;
    int headerH = 0;
    // Index of the first row shown. Vertical scrolling goes by whole rows, while hoffset below
    // counts pixels.
    int top = 0;
    int hoffset = 0;
    int rowH = 16;
    int mark = -1; // the selection mark (anchor of Shift selections)
    DWORD ex = 0;
    // CLR_NONE in bk or text stands for the system colour, looked up at each use so that a change
    // of the system colours is followed.
    COLORREF bk = CLR_NONE, text = CLR_NONE, textBk = CLR_NONE;
    // Lent by the parent: nothing here destroys these lists, and LVM_SETIMAGELIST hands the old
    // one back.
    HIMAGELIST small = nullptr, normal = nullptr, state = nullptr;
    int pressed = -1;
    bool pressedRight = false;
    bool down = false;        // a button went down here; the release after a double click is no click
    bool wasSelected = false; // the pressed item was selected and focused before (label editing)
    HWND edit = nullptr;
    int editing = -1;
    WNDPROC editProc = nullptr;
    HWND tips = nullptr; // with LVS_EX_INFOTIP: the row tips, asked of the parent (LVN_GETINFOTIP)
    int tipRow = -1;     // the row the tip's tool covers
    std::string tipText;
};

// Used again after a notification, because the parent may have destroyed the window meanwhile;
// callers then test the answer for null.
LVDATA* lv(HWND h) {
    return existing<LVDATA>(h);
}

DWORD view_of(HWND h) {
    return style_of(h) & LVS_TYPEMASK;
}
bool report(HWND h) {
    return view_of(h) == LVS_REPORT;
}

int count(LVDATA* d) {
    return int(d->rows.size());
}

// A row or subitem that does not exist reads as empty text. The answer refers into the row itself,
// so it must not be kept across a change of the rows.
const std::string& cell(LVDATA* d, int i, int sub) {
    static const std::string none;
    if (i < 0 || i >= count(d)) return none;
    const auto& t = d->rows[size_t(i)].texts;
    return sub >= 0 && sub < int(t.size()) ? t[size_t(sub)] : none;
}

// Rows hold only as many texts as were set; writing subitem 3 of a row with one text fills 1 and 2
// with empty ones. The caller makes sure that row i exists and that sub is not negative.
void set_cell(LVDATA* d, int i, int sub, const std::string& s) {
    auto& t = d->rows[size_t(i)].texts;
    if (int(t.size()) <= sub) t.resize(size_t(sub) + 1);
    t[size_t(sub)] = s;
}

// Outside report view the list acts as one column as wide as the client area, whatever columns
// have been inserted.
int column_count(HWND h, LVDATA* d) {
    return report(h) ? int(d->cols.size()) : 1;
}

int column_width(HWND h, LVDATA* d, int c) {
    if (!report(h)) return std::max(1, int(client_rect(h).right));
    HDITEM hi{};
    hi.mask = HDI_WIDTH;
    // The header is the one place where widths are kept, so a divider drag needs no copying back.
    // If it does not answer, the width stays 0.
    SendMessage(d->header, HDM_GETITEM, WPARAM(c), reinterpret_cast<LPARAM>(&hi));
    return hi.cxy;
}

int total_width(HWND h, LVDATA* d) {
    int w = 0;
    for (int c = 0; c < column_count(h, d); ++c)
        w += column_width(h, d, c);
    return w;
}

// Client coordinates, so the result is negative for a column scrolled out to the left.
int column_left(HWND h, LVDATA* d, int c) {
    int x = -d->hoffset;
    for (int k = 0; k < c; ++k)
        x += column_width(h, d, k);
    return x;
}

int rows_visible(HWND h, LVDATA* d) {
    RECT rc = client_rect(h);
    // Counts whole rows and is at least 1, so that paging and the scroll limits still work in a
    // window lower than one row.
    return std::max(1, int((rc.bottom - d->headerH) / std::max(1, d->rowH)));
}

RECT row_rect(HWND h, LVDATA* d, int i) {
    int y = d->headerH + (i - d->top) * d->rowH;
    // At least as wide as the client area, so that the row reaches the right edge when the columns
    // end before it.
    return RECT{-d->hoffset, y, -d->hoffset + std::max(total_width(h, d), int(client_rect(h).right)),
                y + d->rowH};
}

RECT cell_rect(HWND h, LVDATA* d, int i, int c) {
    RECT r = row_rect(h, d, i);
    r.left = column_left(h, d, c);
    r.right = r.left + column_width(h, d, c);
    return r;
}

int image_width(LVDATA* d) {
    int cx = 0, cy = 0;
    // The 2 extra pixels are the gap around the image, and paint moves the text by the same cx +
    // 2, so hit tests and drawing agree.
    if (d->small && ImageList_GetIconSize(d->small, &cx, &cy)) return cx + 2;
    return 0;
}

RECT label_rect(HWND h, LVDATA* d, int i) {
    RECT r = cell_rect(h, d, i, 0);
    r.left += image_width(d);
    return r;
}

// The row under a point, with its column in *column when that is wanted. The header strip and the
// space below the last row give -1.
int item_at(HWND h, LVDATA* d, POINT p, int* column) {
    if (column) *column = -1;
    RECT rc = client_rect(h);
    if (p.y < d->headerH || p.y >= rc.bottom) return -1;
    int i = d->top + (p.y - d->headerH) / std::max(1, d->rowH);
    if (i < 0 || i >= count(d)) return -1;
    for (int c = 0; c < column_count(h, d); ++c) {
        RECT r = cell_rect(h, d, i, c);
        if (p.x >= r.left && p.x < r.right) {
            if (column) *column = c;
            return i;
        }
    }
    // Past the last column a row counts as hit only with full row selection, and *column then
    // stays -1, which callers turn into 0.
    return (d->ex & LVS_EX_FULLROWSELECT) ? i : -1;
}

void update_scroll(HWND h, LVDATA* d) {
    // With 100 rows and 20 visible the range is 0 to 99 and the page 20, so the bar stops at 99 -
    // 20 + 1 = 80, the same limit as max_top.
    SCROLLINFO v{sizeof v,
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(0, count(d) - 1),
                 UINT(rows_visible(h, d)),
                 d->top,
                 0};
    SetScrollInfo(h, SB_VERT, &v, TRUE);
    RECT rc = client_rect(h);
    SCROLLINFO hs{sizeof hs,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, total_width(h, d) - 1),
                  UINT(rc.right),
                  d->hoffset,
                  0};
    SetScrollInfo(h, SB_HORZ, &hs, TRUE);
}

void layout(HWND h, LVDATA* d) {
    // A size message can come before the header child exists; then there is nothing to place yet.
    if (!d->header) return;
    RECT rc = client_rect(h);
    bool show = report(h) && !(style_of(h) & LVS_NOCOLUMNHEADER);
    if (show) {
        WINDOWPOS wp{};
        HDLAYOUT hl{&rc, &wp};
        SendMessage(d->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl));
        d->headerH = wp.cy;
        // The header is shifted left by hoffset to stay in line with the cells, and widened by the
        // same amount so that it still covers the client area on the right.
        SetWindowPos(d->header, nullptr, -d->hoffset, 0,
                     std::max(int(rc.right) + d->hoffset, total_width(h, d) + 100), wp.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        d->headerH = 0;
        ShowWindow(d->header, SW_HIDE);
    }
}

void refresh(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

int max_top(HWND h, LVDATA* d) {
    return std::max(0, count(d) - rows_visible(h, d));
}

void set_top(HWND h, LVDATA* d, int top) {
    // Clamped so that the last page stays full: with 100 rows and 20 visible, 95 becomes 80.
    top = std::clamp(top, 0, max_top(h, d));
    if (top == d->top) return;
    d->top = top;
    update_scroll(h, d);
    refresh(h);
}

void set_hoffset(HWND h, LVDATA* d, int x) {
    x = std::clamp(x, 0, std::max(0, total_width(h, d) - int(client_rect(h).right)));
    if (x == d->hoffset) return;
    d->hoffset = x;
    // The header is a child window and does not move with a repaint, so it is placed anew for the
    // changed offset.
    layout(h, d);
    update_scroll(h, d);
    refresh(h);
}

// Scrolls no further than needed: a row above the view becomes the top one, a row below it the
// last whole one. With 20 visible, row 25 puts the top at 6.
void ensure_visible(HWND h, LVDATA* d, int i) {
    if (i < 0 || i >= count(d)) return;
    if (i < d->top)
        set_top(h, d, i);
    else if (i >= d->top + rows_visible(h, d))
        set_top(h, d, i - rows_visible(h, d) + 1);
}

// ---- Notifications ----
LRESULT notify_lv(HWND h, UINT code, int item, int sub = 0, UINT newState = 0, UINT oldState = 0,
                  UINT changed = 0, POINT at = POINT{0, 0}) {
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = at;
    LVDATA* d = lv(h);
    // The row's lParam is filled in so that the parent can tell its own record; for item -1 or a
    // row that is gone it stays 0.
    if (d && item >= 0 && item < count(d)) nm.lParam = d->rows[size_t(item)].lParam;
    return notify_parent(h, &nm.hdr, code);
}

LRESULT notify_activate(HWND h, UINT code, int item, int sub, POINT at) {
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.ptAction = at;
    if (GetKeyState(VK_SHIFT) < 0) nm.uKeyFlags |= 0x4;
    if (GetKeyState(VK_CONTROL) < 0) nm.uKeyFlags |= 0x1;
    LVDATA* d = lv(h);
    if (d && item >= 0 && item < count(d)) nm.lParam = d->rows[size_t(item)].lParam;
    return notify_parent(h, &nm.hdr, code);
}

// A state change of one item, offered (LVN_ITEMCHANGING) and reported (LVN_ITEMCHANGED).
bool change_state(HWND h, LVDATA* d, int i, UINT state, UINT mask) {
    if (i < 0 || i >= count(d)) return false;
    UINT old = d->rows[size_t(i)].state;
    // Bits outside the mask are kept. With selected (2) and focused (1) set, state 0 under mask 2
    // gives 1: the selection goes and the focus stays.
    UINT now = (old & ~mask) | (state & mask);
    // No change means no notification but still success, so callers can set a state again without
    // disturbing the parent.
    if (now == old) return true;
    if (notify_lv(h, LVN_ITEMCHANGING, i, 0, now, old, LVIF_STATE)) return false;
    // The parent has just run and may have removed the row or the window, so both are checked
    // before the state is written.
    d = lv(h);
    if (!d || i >= count(d)) return false;
    // One item at a time has the focus.
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int k = 0; k < count(d); ++k)
            if (k != i && (d->rows[size_t(k)].state & LVIS_FOCUSED)) change_state(h, d, k, 0, LVIS_FOCUSED);
    d->rows[size_t(i)].state = now;
    refresh(h);
    // Sent after the state is stored, so a parent that asks for it during LVN_ITEMCHANGED reads
    // the new value.
    notify_lv(h, LVN_ITEMCHANGED, i, 0, now, old, LVIF_STATE);
    return true;
}

int focused(LVDATA* d) {
    for (int k = 0; k < count(d); ++k)
        if (d->rows[size_t(k)].state & LVIS_FOCUSED) return k;
    return -1;
}

// Clears the others first, so that a parent counting selected rows does not see two in a
// single-selection list. With i = -1 it only clears, and the focus stays where it is.
void select_only(HWND h, LVDATA* d, int i) {
    for (int k = 0; k < count(d); ++k)
        if (k != i) change_state(h, d, k, 0, LVIS_SELECTED);
    if (i >= 0) change_state(h, d, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The ends may come in either order. Each row is changed on its own, so the parent gets a
// notification for each row that really changes.
void select_range(HWND h, LVDATA* d, int a, int b, bool keepOthers) {
    if (a > b) std::swap(a, b);
    for (int k = 0; k < count(d); ++k) {
        bool in = k >= a && k <= b;
        if (in)
            change_state(h, d, k, LVIS_SELECTED, LVIS_SELECTED);
        else if (!keepOthers)
            change_state(h, d, k, 0, LVIS_SELECTED);
    }
}

// A click or key chose item i.
void choose(HWND h, LVDATA* d, int i, bool shift, bool ctrl, bool toggle) {
    bool single = (style_of(h) & LVS_SINGLESEL) != 0;
    // A single-selection list ignores Shift and Ctrl here, since either could leave more than one
    // row selected.
    if (single || (!shift && !ctrl)) {
        select_only(h, d, i);
        d->mark = i;
    } else if (shift && d->mark >= 0) {
        // The mark is not moved, so it stays the pivot: with the mark at 3, Shift and 7 select 3
        // to 7, and then Shift and 1 select 1 to 3. Ctrl held as well keeps rows outside the
        // range.
        select_range(h, d, d->mark, i, ctrl);
        change_state(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        // Reached with Ctrl, or with Shift when no mark is set yet. With toggle a selected row is
        // deselected, but it takes the focus and the mark either way.
        bool sel = d->rows[size_t(i)].state & LVIS_SELECTED;
        change_state(h, d, i, (toggle && sel ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                     LVIS_SELECTED | LVIS_FOCUSED);
        d->mark = i;
    }
    ensure_visible(h, d, i);
}

// ---- Label editing ----
void end_edit(HWND h, bool keep);

// Stands in front of the edit control's own procedure while a label is edited, and ends the edit
// on Enter, Escape or loss of focus. Other messages go through to the procedure it replaced.
LRESULT label_edit_proc(HWND e, UINT msg, WPARAM wp, LPARAM lp) {
    HWND h = GetParent(e);
    LVDATA* d = lv(h);
    // The list's data may be gone while the edit is still being destroyed; the plain edit
    // procedure then serves its last messages.
    WNDPROC base = d && d->editProc ? d->editProc : edit_proc;
    if (d && d->edit == e) {
        // Asks a dialog for all keys, as it would otherwise take Enter and Escape for its default
        // and cancel buttons.
        if (msg == WM_GETDLGCODE) return base(e, msg, wp, lp) | DLGC_WANTALLKEYS;
        if (msg == WM_KEYDOWN && (wp == WPARAM(VK_RETURN) || wp == WPARAM(VK_ESCAPE))) {
            end_edit(h, wp == WPARAM(VK_RETURN));
            return 0;
        }
        // The key press has already ended the edit, so its character must not reach the edit
        // control as input.
        if (msg == WM_CHAR && (wp == '\r' || wp == 27)) return 0;
        if (msg == WM_KILLFOCUS) {
            LRESULT r = base(e, msg, wp, lp);
            // Ending at once would destroy the window in the middle of its own focus change. The
            // edit's handle goes along so that a late message is not applied to a newer edit.
            PostMessage(h, WM_USER + 0x7FF, 1, reinterpret_cast<LPARAM>(e)); // ends once the focus has moved
            return r;
        }
    }
    return base(e, msg, wp, lp);
}

// Offers the edit to the parent first and opens an edit control over the label only if it agrees.
// Without LVS_EDITLABELS, or for a row that does not exist, nothing happens.
void begin_edit(HWND h, LVDATA* d, int i) {
    if (!(style_of(h) & LVS_EDITLABELS) || i < 0 || i >= count(d)) return;
    if (d->edit) end_edit(h, true);
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    di.item.iItem = i;
    // A copy, so that a parent writing into the buffer cannot change the row's own text.
    std::string t = cell(d, i, 0);
    di.item.pszText = t.data();
    di.item.cchTextMax = int(t.size()) + 1;
    di.item.lParam = d->rows[size_t(i)].lParam;
    di.item.state = d->rows[size_t(i)].state;
    if (notify_parent(h, &di.hdr, LVN_BEGINLABELEDIT)) return; // refused
    d = lv(h);
    if (!d || i >= count(d)) return;
    // Measured after the notification, since the parent may have scrolled or resized the list
    // during it.
    RECT r = label_rect(h, d, i);
    d->editing = i;
    d->edit = CreateWindowEx(
        0, WC_EDIT, cell(d, i, 0).c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
        std::max(40, int(r.right - r.left)), r.bottom - r.top, h, nullptr, nullptr, nullptr);
    if (!d->edit) {
        d->editing = -1;
        return;
    }
    SendMessage(d->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_of(h)), FALSE);
    // The old procedure is kept because label_edit_proc passes on to it what it does not handle
    // itself.
    d->editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(d->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(label_edit_proc)));
    SetFocus(d->edit);
    SendMessage(d->edit, EM_SETSEL, 0, -1);
}

// Closes the edit and offers the text to the parent. The row changes only if keep is set and the
// parent answers nonzero; a cancelled edit is reported with a null text.
void end_edit(HWND h, bool keep) {
    LVDATA* d = lv(h);
    if (!d || !d->edit) return;
    HWND e = d->edit;
    int i = d->editing;
    std::string text = text_of(e);
    // Cleared before the parent is told and before the window is destroyed: both can lead back
    // here through a loss of focus, and the second call then returns at once.
    d->edit = nullptr;
    d->editing = -1;
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.pszText = keep ? text.data() : nullptr;
    di.item.cchTextMax = int(text.size()) + 1;
    LRESULT ok = notify_parent(h, &di.hdr, LVN_ENDLABELEDIT);
    d = lv(h);
    if (d && keep && ok && i >= 0 && i < count(d)) set_cell(d, i, 0, text);
    // Asked before the window goes. The focus returns to the list only if the edit still had it,
    // so a click into another control is not undone.
    bool hadFocus = GetFocus() == e;
    DestroyWindow(e);
    if (hadFocus && IsWindow(h)) SetFocus(h);
    refresh(h);
}

// ---- Painting ----
void paint(HWND h, HDC hdc, LVDATA* d) {
    RECT rc = client_rect(h);
    HGDIOBJ oldFont = select_font(h, hdc);
    COLORREF bk = d->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->bk;
    HBRUSH bkBrush = CreateSolidBrush(bk);
    COLORREF textColour = d->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : d->text;
    bool focus = GetFocus() == h;
    // Without the focus the selection is hidden unless LVS_SHOWSELALWAYS is set, and it is then
    // drawn in grey instead of the highlight colour.
    bool showSel = focus || (style_of(h) & LVS_SHOWSELALWAYS);
    RECT area{0, d->headerH, rc.right, rc.bottom};
    FillRect(hdc, &area, bkBrush);
    SetBkMode(hdc, TRANSPARENT);
    int cols = column_count(h, d);
    for (int i = d->top; i < count(d); ++i) {
        RECT row = row_rect(h, d, i);
        if (row.top >= rc.bottom) break;
        bool sel = showSel && (d->rows[size_t(i)].state & LVIS_SELECTED);
        int selColour = focus ? COLOR_HIGHLIGHT : COLOR_3DFACE;
        if (sel && (d->ex & LVS_EX_FULLROWSELECT)) {
            RECT full{row.left, row.top, column_left(h, d, cols - 1) + column_width(h, d, cols - 1),
                      row.bottom};
            fill_sys(hdc, full, selColour);
        }
        for (int c = 0; c < cols; ++c) {
            RECT r = cell_rect(h, d, i, c);
            // Columns run from left to right, so the first one past the right edge ends the row,
            // while one scrolled out on the left is just skipped.
            if (r.left >= rc.right) break;
            if (r.right <= 0) continue;
            int sub = report(h) && c < int(d->cols.size()) ? d->cols[size_t(c)].sub : 0;
            const std::string& t = cell(d, i, sub);
            if (c == 0 && d->small) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(d->small, &cx, &cy);
                ImageList_Draw(d->small, d->rows[size_t(i)].image, hdc, r.left + 1,
                               r.top + (d->rowH - cy) / 2, ILD_TRANSPARENT);
                r.left += cx + 2;
            }
            bool hilite = sel && (c == 0 || (d->ex & LVS_EX_FULLROWSELECT));
            // Without full row selection the bar covers just the label's text plus 12 pixels, the
            // 6 on either side that the text rectangle below leaves free, and never more than the
            // column.
            if (hilite && c == 0 && !(d->ex & LVS_EX_FULLROWSELECT)) {
                SIZE sz{};
                GetTextExtentPoint32(hdc, t.c_str(), int(t.size()), &sz);
                RECT lab{r.left, r.top, std::min(r.right, r.left + sz.cx + 12), r.bottom};
                fill_sys(hdc, lab, selColour);
            }
            SetTextColor(hdc,
                         hilite ? GetSysColor(focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : textColour);
            int fmt = report(h) && c < int(d->cols.size()) ? d->cols[size_t(c)].fmt & LVCFMT_JUSTIFYMASK
                                                           : LVCFMT_LEFT;
            UINT just = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            RECT tr{r.left + 6, r.top, r.right - 6, r.bottom};
            DrawText(hdc, t.c_str(), int(t.size()), &tr,
                     just | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        if (d->ex & LVS_EX_GRIDLINES) {
            COLORREF grid = GetSysColor(COLOR_3DFACE);
            line(hdc, row.left, row.bottom - 1, row.right, row.bottom - 1, grid);
        }
        if (focus && i == focused(d)) {
            RECT fr = (d->ex & LVS_EX_FULLROWSELECT) ? row : label_rect(h, d, i);
            DrawFocusRect(hdc, &fr);
        }
    }
    // Drawn after the rows and down to the bottom edge, so the column lines also cross the empty
    // space below the last row.
    if ((d->ex & LVS_EX_GRIDLINES) && report(h))
        for (int c = 0; c < cols; ++c) {
            int x = column_left(h, d, c) + column_width(h, d, c) - 1;
            line(hdc, x, d->headerH, x, rc.bottom, GetSysColor(COLOR_3DFACE));
        }
    DeleteObject(bkBrush);
    SelectObject(hdc, oldFont);
}

void measure(HWND h, LVDATA* d) {
    TEXTMETRIC tm = font_metrics(h);
    int cx = 0, cy = 0;
    if (d->small) ImageList_GetIconSize(d->small, &cx, &cy);
    // The taller of text and image decides: a text height of 13 gives 16, an image of 16 gives 17,
    // so the rows are 17 high. It has to run again after a change of font or small image list.
    d->rowH = std::max(int(tm.tmHeight) + 3, cy + 1);
}

int text_width(HWND h, const std::string& s) {
    return text_extent(h, s).cx;
}

void set_column_width(HWND h, LVDATA* d, int c, int cx) {
    if (c < 0 || c >= int(d->cols.size())) return;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int w = 0;
        for (int i = 0; i < count(d); ++i)
            w = std::max(w, text_width(h, cell(d, i, d->cols[size_t(c)].sub)));
        // 12 is the 6 pixels paint leaves on either side of the text. The first column also needs
        // room for its image.
        w += 12 + (c == 0 ? image_width(d) : 0);
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
            char buf[256] = {};
            HDITEM hi{};
            hi.mask = HDI_TEXT;
            hi.pszText = buf;
            hi.cchTextMax = sizeof buf;
            SendMessage(d->header, HDM_GETITEM, WPARAM(c), reinterpret_cast<LPARAM>(&hi));
            w = std::max(w, text_width(h, buf) + 12);
            // The last column fills what is left of the width.
            if (c == int(d->cols.size()) - 1)
                w = std::max(w, int(client_rect(h).right) - column_left(h, d, c) - d->hoffset);
        }
        cx = w;
    }
    HDITEM hi{};
    hi.mask = HDI_WIDTH;
    hi.cxy = std::max(0, cx);
    // The header asks and tells through WM_NOTIFY, and its HDN_ITEMCHANGED makes this list lay
    // itself out again, so nothing more is done here. A refusal by the parent leaves the old
    // width.
    SendMessage(d->header, HDM_SETITEM, WPARAM(c), reinterpret_cast<LPARAM>(&hi));
}

void fill_item(LVDATA* d, int i, LVITEM* it) {
    const LVROW& r = d->rows[size_t(i)];
    // Only the state bits named in stateMask are reported; the other bits come back as 0.
    if (it->mask & LVIF_STATE) it->state = r.state & it->stateMask;
    if (it->mask & LVIF_PARAM) it->lParam = r.lParam;
    if (it->mask & LVIF_IMAGE) it->iImage = r.image;
    if (it->mask & LVIF_INDENT) it->iIndent = r.indent;
    if ((it->mask & LVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        const std::string& t = cell(d, i, it->iSubItem);
        // Cut to the buffer with one byte kept for the terminator: cchTextMax 4 gives at most 3
        // characters.
        size_t n = std::min(t.size(), size_t(it->cchTextMax - 1));
        std::memcpy(it->pszText, t.data(), n);
        it->pszText[n] = 0;
    }
}

bool take_item(HWND h, LVDATA* d, int i, const LVITEM* it) {
    LVROW& r = d->rows[size_t(i)];
    if ((it->mask & LVIF_TEXT) && it->pszText != LPSTR_TEXTCALLBACK)
        set_cell(d, i, it->iSubItem, it->pszText ? it->pszText : "");
    // Parameter, image, indent and state belong to the whole row, so they are ignored when the
    // item names a further subitem.
    if (it->iSubItem == 0) {
        if (it->mask & LVIF_PARAM) r.lParam = it->lParam;
        if (it->mask & LVIF_IMAGE) r.image = it->iImage;
        if (it->mask & LVIF_INDENT) r.indent = it->iIndent;
        // Comes last because its notifications run parent code that can change the rows, after
        // which the reference r must not be used.
        if (it->mask & LVIF_STATE) change_state(h, d, i, it->state, it->stateMask);
    }
    refresh(h);
    return true;
}

// The search begins after start, so -1 begins at row 0. LVNI_ABOVE and LVNI_BELOW are answered
// before any state flag is looked at. With no state flag the next row matches whatever its state.
int next_item(LVDATA* d, int start, UINT flags) {
    if (flags & LVNI_ABOVE) return start > 0 ? start - 1 : -1;
    if (flags & LVNI_BELOW) return start + 1 < count(d) ? start + 1 : -1;
    UINT want = 0;
    if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
    if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
    for (int k = start + 1; k < count(d); ++k)
        if ((d->rows[size_t(k)].state & want) == want) return k;
    return -1;
}

int insert_row(HWND h, LVDATA* d, const LVITEM* it) {
    int at = std::clamp(it->iItem, 0, count(d));
    std::string label =
        (it->mask & LVIF_TEXT) && it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "";
    DWORD s = style_of(h);
    // In a sorted list the position asked for is ignored. Case does not count and an equal label
    // goes after those already there: "banana" added to apple, Banana, cherry lands at 2.
    if (s & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        at = 0;
        bool up = (s & LVS_SORTASCENDING) != 0;
        while (at < count(d)) {
            int cmp = strcasecmp(cell(d, at, 0).c_str(), label.c_str());
            if (up ? cmp > 0 : cmp < 0) break;
            ++at;
        }
    }
    LVROW row;
    row.texts.push_back(label);
    if (it->mask & LVIF_PARAM) row.lParam = it->lParam;
    if (it->mask & LVIF_IMAGE) row.image = it->iImage;
    d->rows.insert(d->rows.begin() + at, row);
    // The mark names a row by index, so it moves along with its row when one is inserted at or
    // before it.
    if (d->mark >= at) ++d->mark;
    // Written directly, without LVN_ITEMCHANGING, so the parent cannot refuse the state a new row
    // starts with.
    if (it->mask & LVIF_STATE) d->rows[size_t(at)].state = it->state & it->stateMask;
    update_scroll(h, d);
    refresh(h);
    notify_lv(h, LVN_INSERTITEM, at);
    return at;
}

// The tip's tool leaves its row: the next pointer move asks for the tip again.
void drop_tip(HWND h, LVDATA* d) {
    if (!d->tips || d->tipRow < 0) return;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = h;
    // The same id as in relay_tip. Window and id together name the tool, so it is found without
    // its rectangle.
    ti.uId = 1;
    SendMessage(d->tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    d->tipRow = -1;
}

// With notify set the parent hears of the row while it still exists, so it can free what lParam
// refers to.
void delete_row(HWND h, LVDATA* d, int i, bool notify) {
    if (notify) notify_lv(h, LVN_DELETEITEM, i);
    d = lv(h);
    if (!d || i >= count(d)) return;
    // The rows below are about to move up, so the tool's rectangle would no longer lie on the row
    // that tipRow names.
    drop_tip(h, d);
    if (d->editing == i) end_edit(h, false);
    d = lv(h);
    d->rows.erase(d->rows.begin() + i);
    // Keeps the mark on its row when an earlier one goes. If the marked row itself goes, the mark
    // falls to the one before, and to -1 (none) from row 0.
    if (d->mark >= i) --d->mark;
    // Removing rows near the end can leave less than a page below the top, so the top is pulled
    // back.
    if (d->top > max_top(h, d)) d->top = max_top(h, d);
    update_scroll(h, d);
    refresh(h);
}

// Tells the parent of the key first, then acts on the focused row. Movement keys only work out a
// target, which is clamped and chosen after the switch; the other keys return from inside it.
void key(HWND h, LVDATA* d, int vk) {
    NMLVKEYDOWN kd{};
    kd.wVKey = WORD(vk);
    notify_parent(h, &kd.hdr, LVN_KEYDOWN);
    d = lv(h);
    if (!d) return;
    int n = count(d);
    int f = focused(d);
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int to = f;
    switch (vk) {
    case VK_UP:
        to = f - 1;
        break;
    case VK_DOWN:
        to = f + 1;
        break;
    case VK_PRIOR:
        // A page is one row less than is visible, so one row of the old page stays in view: with
        // 20 visible, Page Up goes from 50 to 31.
        to = f - std::max(1, rows_visible(h, d) - 1);
        break;
    case VK_NEXT:
        to = f + std::max(1, rows_visible(h, d) - 1);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_SPACE:
        // Ctrl and Space switch the focused row's selection over, while Space alone only ever
        // selects. Neither touches the other rows.
        if (f >= 0 && ctrl)
            change_state(h, d, f, (d->rows[size_t(f)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED,
                         LVIS_SELECTED);
        else if (f >= 0)
            change_state(h, d, f, LVIS_SELECTED, LVIS_SELECTED);
        return;
    case VK_RETURN: {
        NMHDR hdr{};
        notify_parent(h, &hdr, NM_RETURN);
        if (f >= 0) notify_activate(h, LVN_ITEMACTIVATE, f, 0, POINT{0, 0});
        return;
    }
    case VK_F1 + 1: // F2
        if (f >= 0) begin_edit(h, d, f);
        return;
    default:
        return;
    }
    // Has to come before the clamp, whose upper limit would be -1 in an empty list.
    if (n == 0) return;
    if (f < 0) to = 0;
    to = std::clamp(to, 0, n - 1);
    // Ctrl with a movement key moves the focus alone, so that Ctrl and Space can then add single
    // rows to the selection.
    if (ctrl && !shift) {
        change_state(h, d, to, LVIS_FOCUSED, LVIS_FOCUSED);
        ensure_visible(h, d, to);
        return;
    }
    choose(h, d, to, shift, false, false);
}

} // namespace

namespace ctlimpl {

// The info tips: one tool on the row under the pointer, moved as the pointer moves, and the pointer
// messages relayed to the tooltip.
void relay_tip(HWND h, LVDATA* d, UINT msg, WPARAM wp, LPARAM lp) {
    if (!d->tips) return;
    if (msg == WM_MOUSEMOVE) {
        int col = -1;
        int i = item_at(h, d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &col);
        // The tool is replaced only when the pointer reaches another row, so moves within a row do
        // not restart its tip.
        if (i != d->tipRow) {
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = h;
            ti.uId = 1;
            drop_tip(h, d);
            d->tipRow = i;
            if (i >= 0) {
                ti.rect = row_rect(h, d, i);
                // The tooltip asks for the text when it is about to show it, and the WM_NOTIFY
                // case then gets it from the parent.
                ti.lpszText = LPSTR_TEXTCALLBACK;
                SendMessage(d->tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
            }
        }
    }
    MSG m{h, msg, wp, lp, GetMessageTime(), {}, 0};
    SendMessage(d->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void set_infotips(HWND h, LVDATA* d) {
    bool want = (d->ex & LVS_EX_INFOTIP) != 0;
    // Returns when the tooltip already matches the style, so setting the style again makes no
    // second window.
    if (want == (d->tips != nullptr)) return;
    if (!want) {
        DestroyWindow(d->tips);
        d->tips = nullptr;
        d->tipRow = -1;
        return;
    }
    d->tips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                             0, 0, h, nullptr, nullptr, nullptr);
    // Tips may hold several lines.
    if (d->tips) SendMessage(d->tips, TTM_SETMAXTIPWIDTH, 0, 600);
}

LRESULT listview_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LVDATA* d = data<LVDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_CREATE: {
        // Without button style the header reports no clicks, which is how LVS_NOSORTHEADER keeps
        // LVN_COLUMNCLICK from being sent.
        DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((style_of(h) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        d->header = CreateWindowEx(0, WC_HEADER, "", hs, 0, 0, 1, 1, h, nullptr, nullptr, nullptr);
        measure(h, d);
        layout(h, d);
        update_scroll(h, d);
        return 0;
    }
    case WM_SIZE:
        layout(h, d);
        update_scroll(h, d);
        // Setting the same top again clamps it: a taller window shows more rows, and the old top
        // could leave empty space at the end.
        set_top(h, d, d->top);
        return 0;
    case WM_DESTROY:
        if (d->tips) DestroyWindow(d->tips);
        d->tips = nullptr;
        return DefWindowProc(h, msg, wp, lp);
    case WM_MOUSEMOVE:
        relay_tip(h, d, msg, wp, lp);
        return DefWindowProc(h, msg, wp, lp);
    case WM_STYLECHANGED:
        layout(h, d);
        refresh(h);
        return 0;
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        // The header takes its height from its own font, so it must have the new one before layout
        // asks for that height.
        if (d->header) SendMessage(d->header, WM_SETFONT, wp, lp);
        measure(h, d);
        layout(h, d);
        update_scroll(h, d);
        if (lp) refresh(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        // Reported as erased because paint fills the whole area below the header itself; erasing
        // first would only flicker.
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, d); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        refresh(h);
        NMHDR hdr{};
        notify_parent(h, &hdr, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        relay_tip(h, d, msg, wp, lp);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (d->edit) end_edit(h, true);
        d = lv(h);
        if (!d) return 0;
        int col = -1;
        int i = item_at(h, d, p, &col);
        // Noted before SetFocus and choose change it. A click that merely brings the focus or the
        // selection to a row must not open its label for editing.
        d->wasSelected =
            i >= 0 &&
            (d->rows[size_t(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
            GetFocus() == h;
        SetFocus(h);
        d = lv(h);
        if (!d) return 0;
        if (i >= 0) {
            bool right = msg == WM_RBUTTONDOWN;
            // A right click on a selected row leaves the selection alone, so that a context menu
            // can apply to all the selected rows.
            if (!right || !(d->rows[size_t(i)].state & LVIS_SELECTED))
                choose(h, d, i, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, true);
        } else if (!(wp & (MK_SHIFT | MK_CONTROL)) && !(style_of(h) & LVS_SINGLESEL)) {
            // A plain click on empty space clears the selection; with Shift or Ctrl it is kept.
            select_only(h, d, -1);
        }
        d = lv(h);
        if (!d) return 0;
        d->pressed = i;
        d->pressedRight = msg == WM_RBUTTONDOWN;
        d->down = true;
        SetCapture(h);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Copied first, because ReleaseCapture brings WM_CAPTURECHANGED, which resets both fields.
        bool wasDown = d->down;
        int pressed = d->pressed;
        d->down = false;
        d->pressed = -1;
        if (GetCapture() == h) ReleaseCapture();
        d = lv(h);
        if (!d) return 0;
        int col = -1;
        int i = item_at(h, d, p, &col);
        bool right = msg == WM_RBUTTONUP;
        // A release counts as a click only after a press of the same button here. A double click
        // does not set down, so its second release reports nothing.
        if (right != d->pressedRight || !wasDown) return 0;
        notify_activate(h, right ? NM_RCLICK : NM_CLICK, i, std::max(0, col), p);
        d = lv(h);
        // Editing begins on the release, when it is on the pressed row, in the first column, and
        // the row was already selected and focused before the press.
        if (d && !right && i >= 0 && i == pressed && col == 0 && d->wasSelected) {
            RECT lab = label_rect(h, d, i);
            if (PtInRect(&lab, p)) begin_edit(h, d, i);
        }
        if (right) {
            POINT s = p;
            ClientToScreen(h, &s);
            SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(WORD(s.x), WORD(s.y)));
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int col = -1;
        int i = item_at(h, d, p, &col);
        // An empty spot is reported as item -1, so the parent hears of double clicks there too;
        // LVN_ITEMACTIVATE below needs a row.
        notify_activate(h, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, i, std::max(0, col), p);
        if (msg == WM_LBUTTONDBLCLK && i >= 0) notify_activate(h, LVN_ITEMACTIVATE, i, std::max(0, col), p);
        return 0;
    }
    case WM_CAPTURECHANGED:
        d->pressed = -1;
        d->down = false;
        return 0;
    case WM_KEYDOWN:
        key(h, d, int(wp));
        return 0;
    case WM_CHAR:
        // The space is left out because WM_KEYDOWN already uses it for selecting.
        if (wp > ' ') {
            char s[2] = {char(wp), 0};
            int f = focused(d);
            for (int k = 1; k <= count(d); ++k) {
                // Starts after the focused row, wraps round and ends on that row itself: with 5
                // rows and focus on 2 the order is 3, 4, 0, 1, 2. Typing a letter again thus steps
                // through its matches.
                int i = (std::max(f, -1) + k) % count(d);
                if (strncasecmp(cell(d, i, 0).c_str(), s, 1) == 0) {
                    choose(h, d, i, false, false, false);
                    break;
                }
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The edit control does not move with the rows, so an open edit is finished before
        // scrolling.
        if (d->edit) end_edit(h, true);
        // Three rows per full wheel step: a delta of 240 goes up 6 rows. The division comes first,
        // so a delta below one step moves nothing.
        set_top(h, d, d->top - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        if (d->edit) end_edit(h, true);
        int page = std::max(1, rows_visible(h, d) - 1);
        // An empty answer means the request asks for no new position; set_top clamps any other.
        if (auto to = scroll_request(wp, d->top, 1, page, 1, count(d))) set_top(h, d, *to);
        return 0;
    }
    case WM_HSCROLL: {
        if (d->edit) end_edit(h, true);
        int page = client_rect(h).right;
        if (auto to = scroll_request(wp, d->hoffset, 10, page)) set_hoffset(h, d, *to);
        return 0;
    }
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr && d->tips && hdr->hwndFrom == d->tips && hdr->code == TTN_GETDISPINFO) {
            auto* di = reinterpret_cast<NMTTDISPINFO*>(lp);
            int row = d->tipRow;
            if (row < 0 || row >= count(d)) return 0;
            // The parent writes the tip into this buffer, which starts out as zeros, so a parent
            // that writes nothing yields an empty tip.
            std::vector<char> buf(INFOTIPSIZE, '\0');
            NMLVGETINFOTIP it{};
            it.pszText = buf.data();
            it.cchTextMax = int(buf.size());
            it.iItem = row;
            if (size_t(row) < d->rows.size()) it.lParam = d->rows[size_t(row)].lParam;
            notify_parent(h, &it.hdr, LVN_GETINFOTIP);
            d = lv(h);
            if (!d) return 0;
            // Kept in the list's data because the tooltip reads lpszText after this call has
            // returned and buf is gone. The length is bounded in case the parent left no
            // terminator.
            d->tipText.assign(buf.data(), strnlen(buf.data(), buf.size()));
            di->lpszText = d->tipText.data();
            return 0;
        }
        if (!hdr || hdr->hwndFrom != d->header) return DefWindowProc(h, msg, wp, lp);
        if (d->edit) end_edit(h, true);
        d = lv(h);
        if (!d) return 0;
        auto* nm = reinterpret_cast<NMHEADER*>(lp);
        if (hdr->code == HDN_ITEMCLICK) {
            // The column goes into the subitem field and the item is -1, as no row is meant.
            notify_lv(h, LVN_COLUMNCLICK, -1, nm->iItem);
            return 0;
        }
        if (hdr->code == HDN_DIVIDERDBLCLICK) {
            set_column_width(h, d, nm->iItem, LVSCW_AUTOSIZE);
            return 0;
        }
        // The rest go on to the list's parent, which may refuse a change.
        LRESULT r = SendMessage(parent_of(h), WM_NOTIFY, wp, lp);
        // The header already holds the new width by now, so placement, scroll range and cells can
        // follow it.
        if (hdr->code == HDN_ITEMCHANGED) {
            layout(h, d);
            update_scroll(h, d);
            refresh(h);
        }
        return r;
    }
    case WM_USER + 0x7FF: // a label edit lost the focus
        // Compared with the current edit, so a message posted for one that has since been closed
        // is ignored.
        if (d->edit && reinterpret_cast<HWND>(lp) == d->edit) end_edit(h, wp != 0);
        return 0;
    case LVM_GETITEMCOUNT:
        return count(d);
    case LVM_GETITEM: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count(d)) return FALSE;
        fill_item(d, it->iItem, it);
        return TRUE;
    }
    case LVM_SETITEM: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count(d)) return FALSE;
        return take_item(h, d, it->iItem, it);
    }
    case LVM_INSERTITEM: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || it->iSubItem != 0) return -1;
        return insert_row(h, d, it);
    }
    case LVM_DELETEITEM:
        if (int(wp) < 0 || int(wp) >= count(d)) return FALSE;
        delete_row(h, d, int(wp), true);
        return TRUE;
    case LVM_DELETEALLITEMS: {
        // A nonzero answer to LVN_DELETEALLITEMS tells that the parent wants no LVN_DELETEITEM for
        // each row.
        bool each = notify_lv(h, LVN_DELETEALLITEMS, -1) == 0;
        d = lv(h);
        if (d) drop_tip(h, d);
        while (d && count(d)) {
            // Taken from the end so that no remaining row has to move. The data is fetched again
            // each time, as a notification may have ended the window.
            delete_row(h, d, count(d) - 1, each);
            d = lv(h);
        }
        if (d) {
            d->top = 0;
            d->mark = -1;
            update_scroll(h, d);
        }
        return TRUE;
    }
    case LVM_GETNEXTITEM:
        return next_item(d, int(intptr_t(wp)), UINT(lp));
    case LVM_FINDITEM: {
        auto* fi = reinterpret_cast<const LVFINDINFO*>(lp);
        if (!fi) return -1;
        int start = int(intptr_t(wp));
        int n = count(d);
        for (int k = 1; k <= n; ++k) {
            // The start row is tried last, and only with LVFI_WRAP: with 5 rows and start 3 the
            // order is 4, 0, 1, 2, 3. A start of -1 begins at row 0.
            int i = start + k;
            if (i >= n) {
                if (!(fi->flags & LVFI_WRAP)) break;
                i -= n;
            }
            if (i < 0) continue;
            if ((fi->flags & LVFI_PARAM) && d->rows[size_t(i)].lParam == fi->lParam) return i;
            if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
                const std::string& t = cell(d, i, 0);
                bool match = (fi->flags & LVFI_PARTIAL)
                                 ? strncasecmp(t.c_str(), fi->psz, std::strlen(fi->psz)) == 0
                                 : strcasecmp(t.c_str(), fi->psz) == 0;
                if (match) return i;
            }
        }
        return -1;
    }
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        int i = int(wp);
        if (!r || i < 0 || i >= count(d)) return FALSE;
        // The caller passes the wanted part in left, so it is read before the rectangle is
        // overwritten.
        int code = r->left;
        if (code == LVIR_LABEL) {
            *r = label_rect(h, d, i);
        } else if (code == LVIR_ICON) {
            *r = cell_rect(h, d, i, 0);
            r->right = r->left + image_width(d);
        } else {
            *r = row_rect(h, d, i);
            // row_rect reaches at least to the window's right edge; the bounds reported to the
            // caller end with the last column.
            r->right = r->left + total_width(h, d);
        }
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        int i = int(wp);
        if (!r || i < 0 || i >= count(d) || r->top < 0 || r->top >= column_count(h, d)) return FALSE;
        // On entry top holds the column and left the wanted part; both are read before the answer
        // replaces them.
        int c = r->top, code = r->left;
        *r = c == 0 && code == LVIR_BOUNDS ? row_rect(h, d, i) : cell_rect(h, d, i, c);
        // For column 0 the bounds mean the whole row, so its own cell has to be asked for with
        // LVIR_LABEL, which leaves out the image.
        if (c == 0 && code == LVIR_BOUNDS) r->right = r->left + total_width(h, d);
        if (c == 0 && code == LVIR_LABEL) *r = label_rect(h, d, i);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
        if (!ht) return -1;
        RECT rc = client_rect(h);
        int col = -1;
        int i = item_at(h, d, ht->pt, &col);
        ht->iItem = i;
        ht->iSubItem = std::max(0, col);
        ht->flags = 0;
        // A point over the header counts as above the rows, as does one above the window.
        if (ht->pt.y < d->headerH) ht->flags |= LVHT_ABOVE;
        if (ht->pt.y >= rc.bottom) ht->flags |= LVHT_BELOW;
        if (ht->pt.x < 0) ht->flags |= LVHT_TOLEFT;
        if (ht->pt.x >= rc.right) ht->flags |= LVHT_TORIGHT;
        if (i >= 0) {
            RECT icon = cell_rect(h, d, i, 0);
            icon.right = icon.left + image_width(d);
            ht->flags |= (col == 0 && PtInRect(&icon, ht->pt)) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        } else if (!ht->flags) {
            // No row and no side flag: the point is inside the client area but on empty space.
            ht->flags = LVHT_NOWHERE;
        }
        return i;
    }
    case LVM_ENSUREVISIBLE:
        ensure_visible(h, d, int(wp));
        return TRUE;
    case LVM_SCROLL:
        set_hoffset(h, d, d->hoffset + int(intptr_t(wp)));
        // The vertical distance comes in pixels and is turned into whole rows: 40 with rows of 17
        // moves 2.
        set_top(h, d, d->top + int(lp) / std::max(1, d->rowH));
        return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        refresh(h);
        return TRUE;
    case LVM_GETTOPINDEX:
        return d->top;
    case LVM_GETCOUNTPERPAGE:
        return rows_visible(h, d);
    case LVM_GETCOLUMN: {
        auto* c = reinterpret_cast<LVCOLUMN*>(lp);
        int i = int(wp);
        if (!c || i < 0 || i >= int(d->cols.size())) return FALSE;
        if (c->mask & LVCF_FMT) c->fmt = d->cols[size_t(i)].fmt;
        if (c->mask & LVCF_WIDTH) c->cx = column_width(h, d, i);
        if (c->mask & LVCF_SUBITEM) c->iSubItem = d->cols[size_t(i)].sub;
        // Titles are kept by the header alone, which writes the text straight into the caller's
        // buffer.
        if ((c->mask & LVCF_TEXT) && c->pszText) {
            HDITEM hi{};
            hi.mask = HDI_TEXT;
            hi.pszText = c->pszText;
            hi.cchTextMax = c->cchTextMax;
            SendMessage(d->header, HDM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&hi));
        }
        return TRUE;
    }
    case LVM_SETCOLUMN:
    case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(lp);
        if (!c) return msg == LVM_INSERTCOLUMN ? -1 : FALSE;
        int i = int(wp);
        if (msg == LVM_INSERTCOLUMN) {
            i = std::clamp(i, 0, int(d->cols.size()));
            LVCOL col;
            // Without a given subitem the column takes the number of columns so far, so columns
            // added in turn show subitems 0, 1, 2.
            col.sub = (c->mask & LVCF_SUBITEM) ? c->iSubItem : int(d->cols.size());
            d->cols.insert(d->cols.begin() + i, col);
            HDITEM hi{};
            hi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
            hi.cxy = (c->mask & LVCF_WIDTH) ? c->cx : 50;
            hi.pszText = const_cast<LPSTR>("");
            // Makes a blank header item so that both sides count the same columns; the code shared
            // with LVM_SETCOLUMN below then sends its format and title.
            SendMessage(d->header, HDM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&hi));
        } else if (i < 0 || i >= int(d->cols.size())) {
            return FALSE;
        }
        LVCOL& col = d->cols[size_t(i)];
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        if ((c->mask & LVCF_SUBITEM) && msg == LVM_SETCOLUMN) col.sub = c->iSubItem;
        HDITEM hi{};
        hi.mask = HDI_FORMAT;
        int fmt = col.fmt & LVCFMT_JUSTIFYMASK;
        hi.fmt = HDF_STRING | (fmt == LVCFMT_RIGHT    ? HDF_RIGHT
                               : fmt == LVCFMT_CENTER ? HDF_CENTER
                                                      : HDF_LEFT);
        if (c->mask & LVCF_TEXT) {
            hi.mask |= HDI_TEXT;
            hi.pszText = c->pszText ? c->pszText : const_cast<LPSTR>("");
        }
        // On insertion the width has already been given to the new header item, so it is sent here
        // only for an existing column.
        if ((c->mask & LVCF_WIDTH) && msg == LVM_SETCOLUMN) {
            hi.mask |= HDI_WIDTH;
            hi.cxy = c->cx;
        }
        SendMessage(d->header, HDM_SETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&hi));
        layout(h, d);
        update_scroll(h, d);
        refresh(h);
        return msg == LVM_INSERTCOLUMN ? i : TRUE;
    }
    case LVM_DELETECOLUMN:
        if (int(wp) < 0 || int(wp) >= int(d->cols.size())) return FALSE;
        // The rows keep their texts. The other columns name their subitem by number and go on
        // showing the right ones.
        d->cols.erase(d->cols.begin() + int(wp));
        SendMessage(d->header, HDM_DELETEITEM, wp, 0);
        layout(h, d);
        update_scroll(h, d);
        refresh(h);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        if (int(wp) < 0 || int(wp) >= column_count(h, d)) return 0;
        return column_width(h, d, int(wp));
    case LVM_SETCOLUMNWIDTH:
        if (int(wp) < 0 || int(wp) >= int(d->cols.size())) return FALSE;
        // The low word is read as signed so that the special widths survive: 0xFFFF becomes -1,
        // which is LVSCW_AUTOSIZE.
        set_column_width(h, d, int(wp), int(SHORT(LOWORD(uintptr_t(lp)))));
        return TRUE;
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(d->header);
    case LVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(d->tips);
    case LVM_GETBKCOLOR:
        return d->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->bk;
    case LVM_SETBKCOLOR:
        d->bk = COLORREF(lp);
        refresh(h);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return d->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : d->text;
    case LVM_SETTEXTCOLOR:
        d->text = COLORREF(lp);
        refresh(h);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return d->textBk;
    case LVM_SETTEXTBKCOLOR:
        d->textBk = COLORREF(lp);
        refresh(h);
        return TRUE;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wp == 1 ? d->small : wp == 2 ? d->state : d->normal);
    case LVM_SETIMAGELIST: {
        HIMAGELIST& slot = wp == 1 ? d->small : wp == 2 ? d->state : d->normal;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lp);
        // The small list's image height can decide the row height, which in turn changes how many
        // rows fit and so the scroll range.
        measure(h, d);
        update_scroll(h, d);
        refresh(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it) return FALSE;
        int i = int(intptr_t(wp));
        // Index -1 applies the change to every row and answers TRUE even when the parent refused
        // some of them.
        if (i == -1) {
            for (int k = 0; k < count(d); ++k)
                change_state(h, d, k, it->state, it->stateMask);
            return TRUE;
        }
        return change_state(h, d, i, it->state, it->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
        if (int(wp) < 0 || int(wp) >= count(d)) return 0;
        return d->rows[size_t(wp)].state & UINT(lp);
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        int i = int(wp);
        if (!it || i < 0 || i >= count(d) || !it->pszText || it->cchTextMax <= 0) return 0;
        const std::string& t = cell(d, i, it->iSubItem);
        size_t n = std::min(t.size(), size_t(it->cchTextMax - 1));
        std::memcpy(it->pszText, t.data(), n);
        it->pszText[n] = 0;
        return LRESULT(n);
    }
    case LVM_SETITEMTEXT: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        int i = int(wp);
        if (!it || i < 0 || i >= count(d) || it->iSubItem < 0) return FALSE;
        set_cell(d, i, it->iSubItem, it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "");
        refresh(h);
        return TRUE;
    }
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!compare) return FALSE;
        // The callback gets the lParam values of two rows, not indexes or texts, so they must tell
        // rows apart. Equal rows keep their order, and selection and focus travel with the row.
        std::stable_sort(d->rows.begin(), d->rows.end(), [&](const LVROW& a, const LVROW& b) {
            return compare(a.lParam, b.lParam, LPARAM(wp)) < 0;
        });
        refresh(h);
        return TRUE;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(d->rows.begin(), d->rows.end(),
                             [](const LVROW& r) { return r.state & LVIS_SELECTED; });
    case LVM_GETSELECTIONMARK:
        return d->mark;
    case LVM_SETSELECTIONMARK: {
        int old = d->mark;
        d->mark = int(lp);
        return old;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = d->ex;
        // A mask of 0 means all bits. With full row select (0x20) and grid lines (0x1) set, mask
        // 0x1 and value 0 leave 0x20.
        DWORD mask = wp ? DWORD(wp) : 0xFFFFFFFFu;
        d->ex = (d->ex & ~mask) | (DWORD(lp) & mask);
        set_infotips(h, d);
        refresh(h);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return d->ex;
    case LVM_GETSTRINGWIDTH:
        return lp ? text_width(h, reinterpret_cast<const char*>(lp)) : 0;
    case LVM_EDITLABEL:
        // A negative index cancels the open edit without taking its text.
        if (int(intptr_t(wp)) < 0) {
            end_edit(h, false);
            return 0;
        }
        begin_edit(h, d, int(wp));
        // Fetched again because begin_edit asks the parent, which may have ended the window. The
        // answer is null when the edit was refused.
        d = lv(h);
        return reinterpret_cast<LRESULT>(d ? d->edit : nullptr);
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(d->edit);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
