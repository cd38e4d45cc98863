// The list box: single, multiple and extended selection, sorted and owner-drawn lists, several
// columns, and the drop-down list of a combo box (the class "ComboLBox", owned by its combo).
#include <QString>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace ctlimpl {
// Told by the combo box that owns a drop-down list; defined with the combo box.
void combo_list_done(HWND combo, bool accepted);
// Called after a key or a typed letter moved the selection in a combo's list, where an ordinary
// list would send LBN_SELCHANGE.
void combo_list_track(HWND combo, int item);
} // namespace ctlimpl

namespace {

// With strings, text holds the item; without them text stays empty and data holds the value the
// program passed in place of the pointer.
struct LBITEM {
    std::string text;
    ULONG_PTR data = 0;
    bool sel = false;
    // 0 means not measured, and height_of then falls back to the common itemHeight.
    int height = 0; // owner-drawn variable lists
};

// top, caret and anchor are indexes into items, with -1 for no caret or anchor. insert and remove
// adjust the caret and anchor, so change items through them.
struct LBDATA : CTLDATA {
    std::vector<LBITEM> items;
    // The first item shown. With several columns set_top keeps it at the start of a column.
    int top = 0;
    int caret = -1;
    // The fixed end of a Shift selection; the caret is the moving end.
    int anchor = -1;
    int itemHeight = 16;
    // 0 makes a column as wide as the client area.
    int columnWidth = 0;
    // The width in pixels set by LB_SETHORIZONTALEXTENT; while it is 0, no horizontal range is
    // set.
    int hextent = 0;
    int hoffset = 0; // pixels scrolled to the left
    // In pixels, already converted from dialog units by LB_SETTABSTOPS.
    std::vector<int> tabs;
    bool redraw = true;
    bool tracking = false;
    std::vector<bool> pressSel; // the selection at the press, to tell a change at the release
    int pressCaret = -1;
    HWND combo = nullptr;              // the combo box of a drop-down list
    bool wantV = false, wantH = false; // created with WS_VSCROLL, WS_HSCROLL: bars shown when needed
};

DWORD sty(HWND h) {
    return style_of(h);
}
bool single(HWND h) {
    return !(sty(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}
bool owner_draw(HWND h) {
    return (sty(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
// An owner-drawn list without LBS_HASSTRINGS keeps just a value for each item. Searching, sorting
// and LB_GETTEXT all depend on this.
bool has_strings(HWND h) {
    return !owner_draw(h) || (sty(h) & LBS_HASSTRINGS);
}
bool multicolumn(HWND h) {
    return (sty(h) & LBS_MULTICOLUMN) != 0;
}

// Where the owner-draw messages and the notifications go: the combo's parent for a combo's list.
HWND notify_target(HWND h, LBDATA* d) {
    if (d->combo) return parent_of(d->combo);
    return parent_of(h);
}

int count(LBDATA* d) {
    return int(d->items.size());
}

// At least 1 unless the item has its own positive height, so a walk over the items always moves
// down. An index outside the list gives the common height.
int height_of(HWND h, LBDATA* d, int i) {
    if ((sty(h) & LBS_OWNERDRAWVARIABLE) && i >= 0 && i < count(d) && d->items[size_t(i)].height > 0)
        return d->items[size_t(i)].height;
    return std::max(1, d->itemHeight);
}

// Whole rows of the common height: 100 pixels with rows of 16 give 6. The minimum of 1 matters
// because callers divide by the result. For items of different heights this is an estimate;
// max_top and ensure_visible add up the real ones.
int rows_visible(HWND h, LBDATA* d) {
    RECT rc = client_rect(h);
    return std::max(1, int(rc.bottom / std::max(1, d->itemHeight)));
}

int column_width(HWND h, LBDATA* d) {
    RECT rc = client_rect(h);
    return d->columnWidth > 0 ? d->columnWidth : std::max(1, int(rc.right));
}

// The rectangle of an item in client coordinates (visible or not).
RECT item_rect(HWND h, LBDATA* d, int i) {
    RECT rc = client_rect(h);
    if (multicolumn(h)) {
        int rows = rows_visible(h, d), cw = column_width(h, d);
        // Items fill a column from top to bottom before the next one starts. With 5 rows and top
        // at 5, item 12 is in column 2 - 1 = 1 and row 2; columns of 80 and rows of 16 give (80,
        // 32, 160, 48).
        int col = i / rows - d->top / rows, row = i % rows;
        return RECT{col * cw, row * d->itemHeight, (col + 1) * cw, (row + 1) * d->itemHeight};
    }
    int y = 0;
    // Heights are added up from the top item, as they can differ. An item scrolled off above gets
    // a negative y.
    if (i >= d->top) {
        for (int k = d->top; k < i; ++k)
            y += height_of(h, d, k);
    } else {
        for (int k = i; k < d->top; ++k)
            y -= height_of(h, d, k);
    }
    // The rectangle is as wide as the larger of client area and extent, then moved left by the
    // scrolled pixels.
    return RECT{-d->hoffset, y, std::max(int(rc.right), d->hextent) - d->hoffset, y + height_of(h, d, i)};
}

// The item at a client point, -1 below the last one.
int item_at(HWND h, LBDATA* d, POINT p) {
    // The search starts at top, so an item scrolled off above is never returned. In a single
    // column x plays no part.
    for (int i = d->top; i < count(d); ++i) {
        RECT r = item_rect(h, d, i);
        if (r.top > client_rect(h).bottom && !multicolumn(h)) break;
        if (p.y >= r.top && p.y < r.bottom && (multicolumn(h) ? p.x >= r.left && p.x < r.right : true))
            return i;
    }
    return -1;
}

void update_scroll(HWND h, LBDATA* d) {
    DWORD s = sty(h);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (s & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    if (multicolumn(h)) {
        int rows = rows_visible(h, d);
        // Rounded up, so that a part-filled column counts: 11 items in 5 rows make 3 columns.
        // Range, page and position are all in columns here.
        int cols = (count(d) + rows - 1) / rows;
        RECT rc = client_rect(h);
        si.nMax = std::max(0, cols - 1);
        si.nPage = UINT(std::max(1, int(rc.right / column_width(h, d))));
        si.nPos = d->top / rows;
        if (d->wantH) SetScrollInfo(h, SB_HORZ, &si, TRUE);
        return;
    }
    if (d->wantV) {
        // The scroll range includes its maximum, so this is the last index and not the count. The
        // same holds for the extent below.
        si.nMax = std::max(0, count(d) - 1);
        si.nPage = UINT(rows_visible(h, d));
        si.nPos = d->top;
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    if (d->wantH && d->hextent > 0) {
        SCROLLINFO hi{sizeof hi,
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      d->hextent - 1,
                      UINT(client_rect(h).right),
                      d->hoffset,
                      0};
        SetScrollInfo(h, SB_HORZ, &hi, TRUE);
    }
}

// Every repaint asked for through here stops while WM_SETREDRAW or LBS_NOREDRAW has drawing off;
// WM_SETREDRAW repaints the whole list when it is turned on again.
void refresh(HWND h, LBDATA* d) {
    if (d->redraw) InvalidateRect(h, nullptr, TRUE);
}

int max_top(HWND h, LBDATA* d) {
    // The first item of the last column: 12 items in 5 rows give 11 / 5 * 5 = 10.
    if (multicolumn(h)) return std::max(0, count(d) - 1) / rows_visible(h, d) * rows_visible(h, d);
    // The last page starts where the items that follow fill the client area.
    int avail = client_rect(h).bottom, i = count(d);
    // Counted back from the end: 20 items of 16 pixels in 100 leave room for six, so the last page
    // starts at 14.
    while (i > 0 && avail - height_of(h, d, i - 1) >= 0) {
        avail -= height_of(h, d, i - 1);
        --i;
    }
    return std::max(0, i);
}

void set_top(HWND h, LBDATA* d, int top) {
    // Rounded down to the start of a column: with 5 rows, 13 becomes 10. item_rect counts on this.
    if (multicolumn(h)) top = top / rows_visible(h, d) * rows_visible(h, d);
    top = std::clamp(top, 0, max_top(h, d));
    // Stopping here when nothing moved lets callers set the top freely without a repaint.
    if (top == d->top) return;
    d->top = top;
    update_scroll(h, d);
    refresh(h, d);
}

// Scrolls no further than needed, and does nothing for an index outside the list, such as a caret
// of -1.
void ensure_visible(HWND h, LBDATA* d, int i) {
    if (i < 0 || i >= count(d)) return;
    if (i < d->top) return set_top(h, d, i);
    if (multicolumn(h)) {
        int rows = rows_visible(h, d);
        int cols = std::max(1, int(client_rect(h).right / column_width(h, d)));
        // With 5 rows, 3 columns in view and top at 0, item 17 lies in column 3, so top becomes (3
        // - 3 + 1) * 5 = 5 and that column is the last in view.
        if (i >= d->top + rows * cols) set_top(h, d, (i / rows - cols + 1) * rows);
        return;
    }
    RECT r = item_rect(h, d, i);
    int bottom = client_rect(h).bottom;
    // One item at a time, because heights can differ. Stopping at i keeps an item taller than the
    // window from being scrolled past its own top.
    while (r.bottom > bottom && d->top < i) {
        set_top(h, d, d->top + 1);
        r = item_rect(h, d, i);
    }
}

// A snapshot that callers compare with a later one to tell whether LBN_SELCHANGE is due.
std::vector<bool> selection(LBDATA* d) {
    std::vector<bool> v;
    v.reserve(d->items.size());
    for (const LBITEM& it : d->items)
        v.push_back(it.sel);
    return v;
}

void notify(HWND h, LBDATA* d, WORD code) {
    // A combo's list sends nothing itself; its combo box hears through combo_list_track and
    // combo_list_done.
    if (d->combo) return;
    // These three need LBS_NOTIFY; the focus notifications go out without it.
    bool needsNotifyStyle = code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL;
    if (needsNotifyStyle && !(sty(h) & LBS_NOTIFY)) return;
    notify_parent(h, code);
}

// An index of -1 matches no item and so clears the whole selection.
void select_only(LBDATA* d, int i) {
    for (size_t k = 0; k < d->items.size(); ++k)
        d->items[k].sel = int(k) == i;
}

void select_range(LBDATA* d, int a, int b, bool on, bool clearOthers) {
    // The ends may come in either order and both belong to the range: 5 and 2 cover 2 to 5.
    if (a > b) std::swap(a, b);
    for (int k = 0; k < count(d); ++k) {
        bool in = k >= a && k <= b;
        if (in)
            d->items[size_t(k)].sel = on;
        else if (clearOthers)
            d->items[size_t(k)].sel = false;
    }
}

int cur_sel(HWND h, LBDATA* d) {
    // A list with multiple selection has no single answer, so the caret stands for it.
    if (!single(h)) return d->caret;
    for (int k = 0; k < count(d); ++k)
        if (d->items[size_t(k)].sel) return k;
    return -1;
}

// For LBS_OWNERDRAWVARIABLE the answer is stored in the one item; otherwise it becomes the height
// of all items, and 0 is ignored.
void measure(HWND h, LBDATA* d, int i) {
    if (!owner_draw(h)) return;
    MEASUREITEMSTRUCT mi{};
    mi.CtlType = d->combo ? ODT_COMBOBOX : ODT_LISTBOX;
    mi.CtlID = UINT(id_of(d->combo ? d->combo : h));
    mi.itemID = UINT(std::max(0, i));
    // Filled in before asking, so a parent that leaves the field alone keeps the present height.
    mi.itemHeight = UINT(d->itemHeight);
    mi.itemWidth = UINT(client_rect(h).right);
    if (i >= 0 && i < count(d)) mi.itemData = d->items[size_t(i)].data;
    SendMessage(notify_target(h, d), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    if (sty(h) & LBS_OWNERDRAWVARIABLE) {
        if (i >= 0 && i < count(d)) d->items[size_t(i)].height = int(mi.itemHeight);
    } else if (mi.itemHeight > 0) {
        d->itemHeight = int(mi.itemHeight);
    }
}

// Returns the index the item ended up at. A position of -1 or past the end appends, and sorted
// overrides the position when the items have strings.
int insert(HWND h, LBDATA* d, int at, const char* text, ULONG_PTR data, bool sorted) {
    LBITEM it;
    if (has_strings(h))
        it.text = text ? text : "";
    else
        it.data = reinterpret_cast<ULONG_PTR>(text);
    if (data) it.data = data;
    if (sorted && has_strings(h)) {
        at = 0;
        // Passing over equal texts as well puts a new item after those that compare the same
        // without regard to case.
        while (at < count(d) && strcasecmp(d->items[size_t(at)].text.c_str(), it.text.c_str()) <= 0)
            ++at;
    }
    if (at < 0 || at > count(d)) at = count(d);
    d->items.insert(d->items.begin() + at, it);
    // The caret and anchor stay with their items, which moved down by one. A value of -1 is below
    // any position and stays -1.
    if (d->caret >= at) ++d->caret;
    if (d->anchor >= at) ++d->anchor;
    // Measured after the insertion, because the height is written into the item itself.
    if ((sty(h) & LBS_OWNERDRAWVARIABLE)) measure(h, d, at);
    update_scroll(h, d);
    refresh(h, d);
    return at;
}

// The index must be valid; it is used unchecked, and the callers test it first.
void remove(HWND h, LBDATA* d, int i) {
    if (owner_draw(h)) {
        DELETEITEMSTRUCT di{d->combo ? ODT_COMBOBOX : ODT_LISTBOX, UINT(id_of(d->combo ? d->combo : h)),
                            UINT(i), h, d->items[size_t(i)].data};
        // Sent while the item is still in the list, so the owner can free what its data refers to.
        SendMessage(notify_target(h, d), WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    }
    d->items.erase(d->items.begin() + i);
    // A caret after the removed item moves down with its own item; one on a removed last item goes
    // to the new last, and to -1 when the list is empty. On a removed item in the middle the index
    // stays and names the next item.
    if (d->caret > i || d->caret >= count(d)) --d->caret;
    if (d->anchor > i || d->anchor >= count(d)) --d->anchor;
    if (d->top > 0 && d->top >= count(d)) d->top = std::max(0, count(d) - 1);
    update_scroll(h, d);
    refresh(h, d);
}

int find(HWND h, LBDATA* d, int start, const char* text, bool exact) {
    int n = count(d);
    if (!n || !text) return LB_ERR;
    size_t len = std::strlen(text);
    // The search begins after start, wraps around and tries start itself last: with 4 items and
    // start 2 the order is 3, 0, 1, 2. A start of -1 begins at item 0.
    for (int k = 1; k <= n; ++k) {
        int i = ((start < 0 ? -1 : start) + k) % n;
        const LBITEM& it = d->items[size_t(i)];
        if (!has_strings(h)) {
            if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
            continue;
        }
        // Case is ignored in both forms; without exact, text needs to match just the beginning of
        // the item.
        if (exact ? strcasecmp(it.text.c_str(), text) == 0 : strncasecmp(it.text.c_str(), text, len) == 0)
            return i;
    }
    return LB_ERR;
}

void paint(HWND h, HDC hdc, LBDATA* d) {
    RECT rc = client_rect(h);
    HWND colourFrom = d->combo ? d->combo : h;
    HBRUSH bg = ctl_colour(colourFrom, hdc, WM_CTLCOLORLISTBOX);
    // Read after ctl_colour, whose answer may have set it, and kept because the loop changes the
    // colour from item to item.
    COLORREF textColour = GetTextColor(hdc);
    HGDIOBJ oldFont = select_font(d->combo ? d->combo : h, hdc);
    // A combo's list also shows its caret while the focus is on the combo box or on a child such
    // as its edit.
    bool focus = has_focus(h) || (d->combo && (has_focus(d->combo) || IsChild(d->combo, GetFocus())));
    bool on = enabled(h);
    int lastBottom = 0;
    for (int i = d->top; i < count(d); ++i) {
        RECT r = item_rect(h, d, i);
        if (r.top >= rc.bottom && !multicolumn(h)) break;
        if (multicolumn(h) && r.left >= rc.right) break;
        const LBITEM& it = d->items[size_t(i)];
        bool caretHere = focus && i == d->caret;
        if (owner_draw(h)) {
            DRAWITEMSTRUCT di{};
            di.CtlType = d->combo ? ODT_COMBOBOX : ODT_LISTBOX;
            di.CtlID = UINT(id_of(d->combo ? d->combo : h));
            di.itemID = UINT(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState =
                (it.sel ? ODS_SELECTED : 0) | (caretHere ? ODS_FOCUS : 0) | (on ? 0 : ODS_DISABLED);
            di.hwndItem = d->combo ? d->combo : h;
            di.hDC = hdc;
            di.rcItem = r;
            di.itemData = it.data;
            // The owner gets a row already filled with the background, so a handler that draws
            // just text leaves no old pixels behind.
            FillRect(hdc, &r, bg);
            SendMessage(notify_target(h, d), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        } else {
            if (it.sel) {
                fill_sys(hdc, r, COLOR_HIGHLIGHT);
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                FillRect(hdc, &r, bg);
                SetTextColor(hdc, on ? textColour : GetSysColor(COLOR_GRAYTEXT));
            }
            SetBkMode(hdc, TRANSPARENT);
            RECT tr{r.left + 2, r.top, r.right, r.bottom};
            if (sty(h) & LBS_USETABSTOPS) {
                std::vector<INT> stops(d->tabs.begin(), d->tabs.end());
                // TabbedTextOut does not centre, so the text is moved down by half the height the
                // row has beyond itemHeight: a row of 24 with 16 starts it 4 lower.
                TabbedTextOut(hdc, tr.left, tr.top + (r.bottom - r.top - d->itemHeight) / 2, it.text.c_str(),
                              int(it.text.size()), int(stops.size()), stops.empty() ? nullptr : stops.data(),
                              tr.left);
            } else {
                DrawText(hdc, it.text.c_str(), int(it.text.size()), &tr,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            }
            if (caretHere) DrawFocusRect(hdc, &r);
        }
        lastBottom = std::max(lastBottom, int(r.bottom));
    }
    // WM_ERASEBKGND does no filling, so the area below the last item has to be painted here, or it
    // would show what was there before.
    if (!multicolumn(h) && lastBottom < rc.bottom) {
        RECT rest{0, lastBottom, rc.right, rc.bottom};
        FillRect(hdc, &rest, bg);
    }
    // An empty list has no caret item, so the focus is shown where the first row would be.
    if (focus && count(d) == 0 && !d->combo) {
        RECT fr{0, 0, rc.right, d->itemHeight};
        DrawFocusRect(hdc, &fr);
    }
    SetTextColor(hdc, textColour);
    SelectObject(hdc, oldFont);
}

void font_height(HWND h, LBDATA* d) {
    // Owner-drawn lists keep the height that came from measure or LB_SETITEMHEIGHT when the font
    // changes.
    if (owner_draw(h)) return;
    TEXTMETRIC tm = font_metrics(h);
    d->itemHeight = std::max(1, int(tm.tmHeight));
}

// A change of the selection by the user, reported when it changed.
void user_select(HWND h, LBDATA* d, int i, bool shift, bool ctrl, bool toggle) {
    // An index outside the list changes nothing. Notification is left to the callers, which
    // compare snapshots of the selection.
    if (i < 0 || i >= count(d)) return;
    std::vector<bool> before = selection(d);
    DWORD s = sty(h);
    if (s & LBS_NOSEL) {
        d->caret = i;
    } else if (single(h)) {
        select_only(d, i);
    } else if (s & LBS_MULTIPLESEL) {
        // toggle is true for a press of the button and false for drags and keys, so those do not
        // flip items on their way.
        if (toggle) d->items[size_t(i)].sel = !d->items[size_t(i)].sel;
    } else { // extended
        if (shift && d->anchor >= 0) {
            // The anchor is left in place, so the range can shrink again: with the anchor at 3,
            // going to 6 and then to 4 leaves 3 to 4 selected. With Ctrl as well, items outside
            // the range are kept.
            select_range(d, d->anchor, i, true, !ctrl);
        } else if (ctrl) {
            if (toggle) d->items[size_t(i)].sel = !d->items[size_t(i)].sel;
            d->anchor = i;
        } else {
            select_only(d, i);
            d->anchor = i;
        }
    }
    // The first item used becomes the anchor in every mode, so that a later Shift range has a
    // start.
    if (d->anchor < 0) d->anchor = i;
    d->caret = i;
    ensure_visible(h, d, i);
    refresh(h, d);
    (void)before;
}

void key(HWND h, LBDATA* d, int vk) {
    int n = count(d);
    // Without a caret, Down and Up both arrive at item 0: Down counts from -1, and Up from 0 is
    // clamped below.
    int c = d->caret < 0 ? (vk == VK_UP ? 0 : -1) : d->caret;
    // One row less than fits, so a row of the old page stays in view.
    int page = std::max(1, rows_visible(h, d) - 1);
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int to = c;
    switch (vk) {
    case VK_UP:
        to = c - 1;
        break;
    case VK_DOWN:
        to = c + 1;
        break;
    case VK_LEFT:
        // In a list with several columns one column is a full set of rows, so Left and Right jump
        // by that many items.
        to = multicolumn(h) ? c - rows_visible(h, d) : c - 1;
        break;
    case VK_RIGHT:
        to = multicolumn(h) ? c + rows_visible(h, d) : c + 1;
        break;
    case VK_PRIOR:
        to = c - page;
        break;
    case VK_NEXT:
        to = c + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_SPACE:
        // Space toggles the caret item in lists with multiple selection and is ignored in the
        // others.
        if (!(sty(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) || c < 0) return;
        {
            std::vector<bool> before = selection(d);
            d->items[size_t(c)].sel = !d->items[size_t(c)].sel;
            d->anchor = c;
            refresh(h, d);
            if (selection(d) != before) notify(h, d, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    if (n == 0) return;
    // At either end the target stays on the last valid item instead of wrapping.
    to = std::clamp(to, 0, n - 1);
    std::vector<bool> before = selection(d);
    int caretBefore = d->caret;
    // In an LBS_MULTIPLESEL list the keys move the caret alone; Space changes the selection.
    if (sty(h) & LBS_MULTIPLESEL) {
        d->caret = to;
        ensure_visible(h, d, to);
        refresh(h, d);
    } else {
        user_select(h, d, to, shift && (sty(h) & LBS_EXTENDEDSEL), ctrl && (sty(h) & LBS_EXTENDEDSEL), false);
        // Ctrl with a movement key moves the caret through an extended list and leaves the item as
        // it was before.
        if (ctrl && (sty(h) & LBS_EXTENDEDSEL) && !shift) d->items[size_t(to)].sel = before[size_t(to)];
    }
    if (d->combo) {
        combo_list_track(d->combo, to);
        return;
    }
    // In a single-selection list a moved caret counts as a change too, even if the selected flags
    // are the same.
    if (selection(d) != before || (single(h) && caretBefore != d->caret)) notify(h, d, LBN_SELCHANGE);
}

void type_ahead(HWND h, LBDATA* d, char c) {
    if (!has_strings(h) || count(d) == 0) return;
    char s[2] = {c, 0};
    // Searching from the caret makes a repeated letter walk through the matches: in "Ant", "Bat",
    // "Bee" with the caret on "Bat", B goes to "Bee" and then back to "Bat".
    int i = find(h, d, d->caret, s, false);
    if (i == LB_ERR) return;
    std::vector<bool> before = selection(d);
    user_select(h, d, i, false, false, false);
    if (d->combo) {
        combo_list_track(d->combo, i);
        return;
    }
    if (selection(d) != before) notify(h, d, LBN_SELCHANGE);
}

// A list with LBS_WANTKEYBOARDINPUT asks its parent what a key or character does (WM_VKEYTOITEM,
// WM_CHARTOITEM); true when the parent dealt with it (-2) or named the item to select.
bool parent_takes_key(HWND h, LBDATA* d, UINT query, WPARAM wp) {
    if (!(sty(h) & LBS_WANTKEYBOARDINPUT) || d->combo) return false;
    // The caret travels in the high word, where -1 cannot be told from a large index, so a missing
    // caret is sent as 0.
    LRESULT r = SendMessage(parent_of(h), query, MAKEWPARAM(WORD(wp), WORD(std::max(0, d->caret))),
                            reinterpret_cast<LPARAM>(h));
    if (r == -2) return true;
    // Other negative answers, such as -1, leave the key to the list's own handling.
    if (r >= 0) {
        user_select(h, d, int(r), false, false, false);
        return true;
    }
    return false;
}

} // namespace

namespace ctlimpl {

// The combo box tells its drop-down list who owns it.
void listbox_set_combo(HWND list, HWND combo) {
    if (LBDATA* d = data<LBDATA>(list)) {
        d->combo = combo;
        d->itemHeight = std::max(d->itemHeight, 1);
    }
}

LRESULT listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LBDATA* d = data<LBDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The combo box passes its own handle as the creation parameter of its list; the value is
        // used once it proves to be a window.
        if ((sty(h) & LBS_COMBOBOX) && cs && IsWindow(static_cast<HWND>(cs->lpCreateParams)))
            d->combo = static_cast<HWND>(cs->lpCreateParams);
        d->redraw = !(sty(h) & LBS_NOREDRAW);
        // Remembered from creation, and update_scroll goes by these copies instead of the current
        // style bits.
        d->wantV = (sty(h) & WS_VSCROLL) != 0;
        d->wantH = (sty(h) & WS_HSCROLL) != 0;
        font_height(h, d);
        // A list with a fixed height asks once, at creation; a variable one asks for each item as
        // it is inserted.
        if ((sty(h) & LBS_OWNERDRAWFIXED)) measure(h, d, 0);
        update_scroll(h, d);
        return 0;
    }
    case WM_SIZE:
        update_scroll(h, d);
        // Setting the same top again clamps it to the new last page, so a list that grew does not
        // leave empty space below its items.
        set_top(h, d, d->top);
        return 0;
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        font_height(h, d);
        update_scroll(h, d);
        if (lp) refresh(h, d);
        return 0;
    case WM_SETREDRAW:
        d->redraw = wp != 0;
        if (d->redraw) {
            update_scroll(h, d);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, d); });
    case WM_SETFOCUS:
        refresh(h, d);
        notify(h, d, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        refresh(h, d);
        notify(h, d, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        refresh(h, d);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (d->combo) {
            RECT rc = client_rect(h);
            if (sty(h) & WS_CHILD) { // the list of a simple combo: a choice at once
                int i = item_at(h, d, p);
                if (i >= 0) {
                    select_only(d, i);
                    d->caret = i;
                    refresh(h, d);
                    combo_list_done(d->combo, true);
                    if (msg == WM_LBUTTONDBLCLK) notify_parent(d->combo, CBN_DBLCLK);
                }
            } else if (!PtInRect(&rc, p)) {
                combo_list_done(d->combo, false); // a press outside the dropped list closes it
            } else if (int i = item_at(h, d, p); i >= 0) {
                // A press in the dropped list just marks the item; the choice is made when the
                // button comes up over an item.
                select_only(d, i);
                d->caret = i;
                refresh(h, d);
            }
            return 0;
        }
        SetFocus(h);
        int i = item_at(h, d, p);
        // Taken before the press changes anything, as the release compares against it.
        d->pressSel = selection(d);
        d->pressCaret = d->caret;
        if (i >= 0) {
            bool shift = (wp & MK_SHIFT) != 0, ctrl = (wp & MK_CONTROL) != 0;
            user_select(h, d, i, shift, ctrl, true);
        }
        // Set even when the press hit no item, so a drag that starts in empty space can still
        // select.
        d->tracking = true;
        SetCapture(h);
        if (msg == WM_LBUTTONDBLCLK) notify(h, d, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = item_at(h, d, p);
        if (d->combo) {
            RECT rc = client_rect(h);
            // In a dropped list the selection follows the pointer with no button held. Skipping
            // the item already marked saves a repaint at each move.
            if (!(sty(h) & WS_CHILD) && i >= 0 && PtInRect(&rc, p) && i != d->caret) {
                select_only(d, i);
                d->caret = i;
                refresh(h, d);
            }
            return 0;
        }
        if (!d->tracking) return 0;
        RECT rc = client_rect(h);
        // Dragging past an edge aims at the item just outside the view, and ensure_visible then
        // scrolls it in, so each further move scrolls on. In an empty list the index is -1 and is
        // dropped below.
        if (p.y < 0) i = std::max(0, d->top - 1);
        if (p.y >= rc.bottom && !multicolumn(h)) i = std::min(count(d) - 1, d->top + rows_visible(h, d));
        if (i < 0 || i == d->caret) return 0;
        // LBS_MULTIPLESEL matches neither branch: there a drag changes nothing after the press.
        if (single(h))
            user_select(h, d, i, false, false, false);
        else if (sty(h) & LBS_EXTENDEDSEL)
            user_select(h, d, i, true, (wp & MK_CONTROL) != 0, false);
        return 0;
    }
    case WM_LBUTTONUP:
        if (d->combo) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT rc = client_rect(h);
            int i = item_at(h, d, p);
            // Letting go outside the items neither chooses nor closes, so the press that opened
            // the list can end elsewhere.
            if (!(sty(h) & WS_CHILD) && PtInRect(&rc, p) && i >= 0) {
                select_only(d, i);
                d->caret = i;
                combo_list_done(d->combo, true);
            }
            return 0;
        }
        if (d->tracking) {
            d->tracking = false;
            if (GetCapture() == h) ReleaseCapture();
            // One notification covers the whole press and drag. Going to other items and back to
            // the starting state sends none.
            if (selection(d) != d->pressSel || (single(h) && d->caret != d->pressCaret))
                notify(h, d, LBN_SELCHANGE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        d->tracking = false;
        // Another window took the pointer from a dropped list: the list closes.
        if (d->combo && !(sty(h) & WS_CHILD) && reinterpret_cast<HWND>(lp) != h && IsWindowVisible(h))
            combo_list_done(d->combo, false);
        return 0;
    case WM_MOUSEWHEEL: {
        int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        // Turning the wheel away from the user is positive and moves towards the start: a delta of
        // 240 is two notches, six items back.
        set_top(h, d, d->top - notches * 3);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        bool cols = multicolumn(h) && msg == WM_HSCROLL;
        if (msg == WM_HSCROLL && !cols) {
            int page = client_rect(h).right;
            std::optional<int> x = scroll_request(wp, d->hoffset, 8, page);
            if (!x) return 0;
            // Single-column lists scroll sideways in pixels. An extent of 300 in a client width of
            // 200 allows at most 100.
            d->hoffset = std::clamp(*x, 0, std::max(0, d->hextent - page));
            update_scroll(h, d);
            refresh(h, d);
            return 0;
        }
        // top is an item index, so one column means a step of all its rows: with 5 rows, one step
        // to the right adds 5.
        int step = cols ? rows_visible(h, d) : 1;
        int page = cols ? rows_visible(h, d) * std::max(1, int(client_rect(h).right / column_width(h, d)))
                        : std::max(1, rows_visible(h, d) - 1);
        if (auto to = scroll_request(wp, d->top, step, page, step, count(d))) set_top(h, d, *to);
        return 0;
    }
    case WM_KEYDOWN: {
        // The parent is asked before the list acts, and a key it took must not move the caret a
        // second time.
        if (parent_takes_key(h, d, WM_VKEYTOITEM, wp)) return 0;
        key(h, d, int(wp));
        return 0;
    }
    case WM_CHAR:
        if (parent_takes_key(h, d, WM_CHARTOITEM, wp)) return 0;
        // Space is left out because key() already handles it; control characters have no text to
        // search for.
        if (wp > ' ') type_ahead(h, d, char(wp));
        return 0;
    case LB_ADDSTRING:
        return insert(h, d, -1, reinterpret_cast<const char*>(lp), 0, (sty(h) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // The given position holds even in a list with LBS_SORT.
        return insert(h, d, int(intptr_t(wp)), reinterpret_cast<const char*>(lp), 0, false);
    case LB_DELETESTRING:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        remove(h, d, int(wp));
        return count(d);
    case LB_RESETCONTENT:
        // Removed one by one so that an owner-drawn list sends WM_DELETEITEM for each; going from
        // the end means no remaining item has to shift.
        while (count(d))
            remove(h, d, count(d) - 1);
        d->top = 0;
        d->caret = d->anchor = -1;
        update_scroll(h, d);
        refresh(h, d);
        return 0;
    case LB_INITSTORAGE:
        d->items.reserve(d->items.size() + wp);
        return LRESULT(d->items.capacity());
    case LB_GETCOUNT:
        return count(d);
    case LB_GETTEXT: {
        int i = int(wp);
        if (i < 0 || i >= count(d)) return LB_ERR;
        if (!has_strings(h)) {
            if (lp) std::memcpy(reinterpret_cast<void*>(lp), &d->items[size_t(i)].data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        const std::string& t = d->items[size_t(i)].text;
        // The terminator is copied as well, and the message carries no buffer size: the caller
        // needs room for LB_GETTEXTLEN plus one.
        if (lp) std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
        return LRESULT(t.size());
    }
    case LB_GETTEXTLEN: {
        int i = int(wp);
        if (i < 0 || i >= count(d)) return LB_ERR;
        return has_strings(h) ? LRESULT(d->items[size_t(i)].text.size()) : LRESULT(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        return LRESULT(d->items[size_t(wp)].data);
    case LB_SETITEMDATA:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        d->items[size_t(wp)].data = ULONG_PTR(lp);
        return TRUE;
    case LB_SETCURSEL: {
        if (!single(h)) return LB_ERR;
        int i = int(intptr_t(wp));
        // An invalid index clears the selection too but leaves the caret where it was, while -1
        // also resets the caret. Both return LB_ERR, so for -1 that result does not mean failure.
        if (i < -1 || i >= count(d)) {
            select_only(d, -1);
            refresh(h, d);
            return LB_ERR;
        }
        select_only(d, i);
        d->caret = i;
        if (i >= 0) {
            d->anchor = i;
            ensure_visible(h, d, i);
        }
        refresh(h, d);
        return i < 0 ? LB_ERR : i;
    }
    case LB_GETCURSEL:
        return count(d) ? cur_sel(h, d) : LB_ERR;
    case LB_SETSEL: {
        if (single(h)) return LB_ERR;
        int i = int(lp);
        // -1 selects or clears every item and leaves the caret and anchor alone; a single index
        // moves both to that item.
        if (i == -1) {
            for (LBITEM& it : d->items)
                it.sel = wp != 0;
        } else {
            if (i < 0 || i >= count(d)) return LB_ERR;
            d->items[size_t(i)].sel = wp != 0;
            d->caret = i;
            d->anchor = i;
        }
        refresh(h, d);
        return 0;
    }
    case LB_GETSEL:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        return d->items[size_t(wp)].sel ? 1 : 0;
    case LB_GETSELCOUNT: {
        if (single(h)) return LB_ERR;
        return std::count_if(d->items.begin(), d->items.end(), [](const LBITEM& it) { return it.sel; });
    }
    case LB_GETSELITEMS: {
        if (single(h)) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // Stops at the number of entries the caller has room for, so n can be less than the number
        // selected.
        for (int k = 0; k < count(d) && n < int(wp); ++k)
            if (d->items[size_t(k)].sel) {
                if (out) out[n] = k;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
        if (single(h)) return LB_ERR;
        // Both ends are packed into lp with 16 bits each and are clamped to the list.
        select_range(d, std::clamp(int(LOWORD(uintptr_t(lp))), 0, std::max(0, count(d) - 1)),
                     std::clamp(int(HIWORD(uintptr_t(lp))), 0, std::max(0, count(d) - 1)), wp != 0, false);
        refresh(h, d);
        return 0;
    case LB_SELITEMRANGEEX: {
        if (single(h)) return LB_ERR;
        int a = int(intptr_t(wp)), b = int(lp);
        // The order of the ends carries the meaning: 3 to 7 selects those items, 7 to 3 clears
        // them.
        bool on = a <= b;
        if (count(d))
            select_range(d, std::clamp(a, 0, count(d) - 1), std::clamp(b, 0, count(d) - 1), on, false);
        refresh(h, d);
        return 0;
    }
    case LB_SETCARETINDEX:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        d->caret = int(wp);
        // A zero lp asks for the caret item to be scrolled into view.
        if (!lp) ensure_visible(h, d, d->caret);
        refresh(h, d);
        return 0;
    case LB_GETCARETINDEX:
        return d->caret;
    case LB_SETANCHORINDEX:
        if (int(wp) < 0 || int(wp) >= count(d)) return LB_ERR;
        d->anchor = int(wp);
        return 0;
    case LB_GETANCHORINDEX:
        return d->anchor;
    case LB_SELECTSTRING: {
        int i = find(h, d, int(intptr_t(wp)), reinterpret_cast<const char*>(lp), false);
        if (i == LB_ERR) return LB_ERR;
        if (single(h)) {
            select_only(d, i);
            d->caret = i;
        } else {
            // With multiple selection the match is added to what is already selected.
            d->items[size_t(i)].sel = true;
            d->caret = i;
        }
        ensure_visible(h, d, i);
        refresh(h, d);
        return i;
    }
    case LB_FINDSTRING:
        return find(h, d, int(intptr_t(wp)), reinterpret_cast<const char*>(lp), false);
    case LB_FINDSTRINGEXACT:
        return find(h, d, int(intptr_t(wp)), reinterpret_cast<const char*>(lp), true);
    case LB_SETTOPINDEX:
        if (int(wp) < 0 || (count(d) && int(wp) >= count(d))) return LB_ERR;
        set_top(h, d, int(wp));
        return 0;
    case LB_GETTOPINDEX:
        return d->top;
    case LB_GETITEMRECT: {
        int i = int(wp);
        // Index 0 is accepted for an empty list, so a caller can learn where the first item would
        // go.
        if (i < 0 || (i >= count(d) && !(i == 0 && count(d) == 0))) return LB_ERR;
        if (lp) *reinterpret_cast<RECT*>(lp) = item_rect(h, d, i);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT rc = client_rect(h);
        bool outside = !PtInRect(&rc, p);
        int i = item_at(h, d, p);
        if (i < 0) {
            // A point on no item reports the last one, with 1 in the high word to say the point
            // was outside.
            outside = true;
            i = std::max(0, count(d) - 1);
        }
        return LRESULT(MAKELONG(WORD(i), WORD(outside ? 1 : 0)));
    }
    case LB_SETITEMHEIGHT:
        if (lp < 1 || lp > 255) return LB_ERR;
        // With variable heights just the named item changes; in other lists the height is common
        // and wp is ignored.
        if ((sty(h) & LBS_OWNERDRAWVARIABLE) && int(wp) >= 0 && int(wp) < count(d))
            d->items[size_t(wp)].height = int(lp);
        else
            d->itemHeight = int(lp);
        update_scroll(h, d);
        refresh(h, d);
        return 0;
    case LB_GETITEMHEIGHT:
        return height_of(h, d, int(wp));
    case LB_SETHORIZONTALEXTENT:
        d->hextent = int(wp);
        update_scroll(h, d);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return d->hextent;
    case LB_SETCOLUMNWIDTH:
        d->columnWidth = int(wp);
        update_scroll(h, d);
        refresh(h, d);
        return 0;
    case LB_SETTABSTOPS: {
        d->tabs.clear();
        const int* t = reinterpret_cast<const int*>(lp);
        HWND dlg = parent_of(h);
        // With this default the conversion below leaves the numbers unchanged. In a dialog with a
        // base width of 6, a stop at 32 units becomes 32 * 6 / 4 = 48 pixels.
        int bx = 4;
        if (DLGDATA* dd = existing<DLGDATA>(dlg)) bx = dd->baseX;
        for (WPARAM k = 0; t && k < wp; ++k)
            d->tabs.push_back(muldiv(t[k], bx, 4));
        refresh(h, d);
        return TRUE;
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
