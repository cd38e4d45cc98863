// The combo box: simple, drop-down and drop-down list, made of the layer's own edit (id 1001) and
// list box (a child for the simple combo, a popup "ComboLBox" for the others), with owner drawing
// of the closed field.
#include <cstring>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace ctlimpl {
// Makes one control out of an edit and a list box: the list holds the items, and most CB_ messages
// are passed on to it as LB_ messages. The record keeps the committed selection, while the open
// list may have another row highlighted until combo_list_done commits or drops it. Keys arrive
// from the combo itself or through combo_takes_key from its edit and meet in key. A choice of the
// user goes through commit, which notifies the parent; a choice of the program goes through
// set_cur, which does not. The combo window is kept as high as its field unless it is simple, and
// the rest of the height it is given becomes that of the dropped list.
void listbox_set_combo(HWND list, HWND combo);
// Defined further down, but key already calls it.
void combo_list_done(HWND combo, bool accepted);
} // namespace ctlimpl

namespace {

struct COMBODATA : CTLDATA {
    HWND edit = nullptr;
    HWND list = nullptr;
    // The committed item, -1 for none. Insertions and deletions before it must move it along, as
    // it is an index and not tied to the item.
    int cur = -1;
    bool dropped = false;
    // Set while close_up runs, whose calls can send messages that lead back to it.
    bool closing = false;
    // Height of the closed field with its borders; the item height that callers see is 6 less.
    int fieldH = 20;
    // Greatest height of the dropped list, without the field; drop_down uses less when the items
    // need less.
    int droppedH = 100;
    // Least width of the dropped list; at 0 it is as wide as the combo.
    int droppedW = 0;
    bool extUI = false;
    // The combo or its edit has the focus.
    bool focused = false;
    bool setting = false; // the combo itself sets the edit's text
};

DWORD kind(HWND h) {
    // The three kinds are numbers in the two low bits and not flags, so they are compared with ==
    // after masking.
    return style_of(h) & 3;
}

COMBODATA* combo_of(HWND h) {
    return existing<COMBODATA>(h);
}

int button_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

std::string item_text(COMBODATA* c, int i) {
    // No selection (-1) gives an empty text, which is how set_cur clears the edit.
    if (i < 0 || !c->list) return {};
    LRESULT n = SendMessage(c->list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (n < 0) return {};
    // LB_GETTEXT writes a terminating NUL that LB_GETTEXTLEN does not count: room for one more,
    // cut off again afterwards.
    std::string s(size_t(n) + 1, '\0');
    SendMessage(c->list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(size_t(n));
    return s;
}

void set_edit_text(COMBODATA* c, const std::string& t) {
    if (!c->edit) return;
    // SetWindowText makes the edit report a change; the flag keeps WM_COMMAND from passing it on
    // as if the user had typed.
    c->setting = true;
    SetWindowText(c->edit, t.c_str());
    SendMessage(c->edit, EM_SETSEL, 0, -1);
    c->setting = false;
}

// The committed selection changed: the field shows it.
void set_cur(HWND h, COMBODATA* c, int i) {
    // Sends no notification. With -1 the list loses its selection and the edit becomes empty.
    c->cur = i;
    if (c->list) SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
    if (c->edit) set_edit_text(c, item_text(c, i));
    InvalidateRect(h, nullptr, FALSE);
}

RECT field_rect(HWND h, COMBODATA* c) {
    RECT rc = client_rect(h);
    return RECT{0, 0, rc.right, std::min(int(rc.bottom), c->fieldH)};
}

RECT button_rect(HWND h, COMBODATA* c) {
    RECT f = field_rect(h, c);
    // Lies within the 2-pixel border: a field of 120 by 21 and a button width of 17 give 101 to
    // 118 across and 2 to 19 down.
    return RECT{f.right - 2 - button_width(), 2, f.right - 2, f.bottom - 2};
}

void place_children(HWND h, COMBODATA* c) {
    RECT rc = client_rect(h);
    // The simple combo has no arrow button. For the others the edit stops short of it: 120 wide
    // with a button of 17 leaves 97. A popup list is not placed here but by drop_down each time it
    // opens.
    int bw = kind(h) == CBS_SIMPLE ? 0 : button_width();
    if (c->edit)
        MoveWindow(c->edit, 3, 3, std::max(0, int(rc.right) - bw - 6), std::max(0, c->fieldH - 6), TRUE);
    if (kind(h) == CBS_SIMPLE && c->list)
        MoveWindow(c->list, 0, c->fieldH, rc.right, std::max(0, int(rc.bottom) - c->fieldH), TRUE);
}

void close_up(HWND h, COMBODATA* c) {
    if (!c->dropped || c->closing) return;
    c->closing = true;
    // Cleared before the capture is released and the list hidden, so that whatever these set off
    // finds the combo closed. The selection is not settled here; the callers commit or restore it.
    c->dropped = false;
    if (GetCapture() == c->list) ReleaseCapture();
    ShowWindow(c->list, SW_HIDE);
    InvalidateRect(h, nullptr, FALSE);
    notify_parent(h, CBN_CLOSEUP);
    c->closing = false;
}

void drop_down(HWND h, COMBODATA* c) {
    if (c->dropped || kind(h) == CBS_SIMPLE || !c->list) return;
    // Sent before the items are counted, since a parent may fill the list in its handler. It may
    // also destroy the combo, hence the check after it.
    notify_parent(h, CBN_DROPDOWN);
    if (!IsWindow(h)) return;
    RECT wr;
    GetWindowRect(h, &wr);
    int n = int(SendMessage(c->list, LB_GETCOUNT, 0, 0));
    int ih = int(SendMessage(c->list, LB_GETITEMHEIGHT, 0, 0));
    // As high as the items with 2 for the border, but no more than droppedH and at least one row.
    // With rows of 16 and a droppedH of 100, 5 items give 82, 20 items give 100 and an empty list
    // gives 18.
    int height = std::max(ih + 2, std::min(c->droppedH, n * ih + 2));
    int width = std::max(int(wr.right - wr.left), c->droppedW);
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    int y = wr.bottom;
    // Opens upwards when there is no room below but enough above; with too little on both sides it
    // stays below.
    if (y + height > work.bottom && wr.top - height >= work.top) y = wr.top - height;
    // Shown without activation, so the focus stays in the combo or its edit and keys still arrive
    // there.
    SetWindowPos(c->list, HWND_TOPMOST, wr.left, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Starts from the committed item, scrolled into view, whatever row was highlighted before.
    SendMessage(c->list, LB_SETCURSEL, WPARAM(c->cur), 0);
    if (c->cur >= 0) SendMessage(c->list, LB_SETTOPINDEX, WPARAM(c->cur), 0);
    c->dropped = true;
    // With the capture the list also hears clicks outside itself.
    SetCapture(c->list);
    InvalidateRect(h, nullptr, FALSE);
}

void commit(HWND h, COMBODATA* c, int i) {
    // Choosing the same item again sends no CBN_SELCHANGE. The new index is in place before the
    // parent is told, so its handler can ask for it.
    int old = c->cur;
    set_cur(h, c, i);
    if (i != old) notify_parent(h, CBN_SELCHANGE);
}

void paint(HWND h, HDC hdc, COMBODATA* c) {
    RECT rc = client_rect(h);
    RECT f = field_rect(h, c);
    HGDIOBJ oldFont = select_font(h, hdc);
    HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORLISTBOX);
    // The text colour that goes with the background brush; kept because the drawing below changes
    // it and it is put back at the end.
    COLORREF textColour = GetTextColor(hdc);
    // The edit and the list are child windows that draw themselves, so background and border are
    // enough.
    if (kind(h) == CBS_SIMPLE) {
        FillRect(hdc, &rc, bg);
        RECT e = f;
        draw_edge(hdc, e, EDGE_SUNKEN_OUTER | EDGE_SUNKEN_INNER);
        SelectObject(hdc, oldFont);
        return;
    }
    RECT inner = f;
    draw_edge(hdc, inner, EDGE_SUNKEN_OUTER | EDGE_SUNKEN_INNER);
    RECT b = button_rect(h, c);
    RECT text{inner.left, inner.top, b.left, inner.bottom};
    FillRect(hdc, &text, bg);
    if (kind(h) == CBS_DROPDOWNLIST) {
        // While the list is open the highlight is shown there and not in the field.
        bool focus = c->focused && !c->dropped;
        DWORD st = style_of(h);
        if (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // ODS_COMBOBOXEDIT tells the parent that this is the closed field and not a row of the
            // list. Without a selection itemID is -1 as a UINT and the item data is 0.
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_COMBOBOX;
            di.CtlID = UINT(id_of(h));
            di.itemID = UINT(c->cur);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState =
                ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled(h) ? 0 : ODS_DISABLED);
            di.hwndItem = h;
            di.hDC = hdc;
            di.rcItem = RECT{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1};
            di.itemData = c->cur >= 0 && c->list
                              ? ULONG_PTR(SendMessage(c->list, LB_GETITEMDATA, WPARAM(c->cur), 0))
                              : 0;
            SendMessage(parent_of(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        } else {
            RECT sel{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1};
            if (focus) {
                fill_sys(hdc, sel, COLOR_HIGHLIGHT);
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(hdc, enabled(h) ? textColour : GetSysColor(COLOR_GRAYTEXT));
            }
            SetBkMode(hdc, TRANSPARENT);
            std::string t = item_text(c, c->cur);
            RECT tr{sel.left + 2, sel.top, sel.right, sel.bottom};
            // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next
            // letter.
            DrawText(hdc, t.c_str(), int(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (focus) DrawFocusRect(hdc, &sel);
        }
    }
    draw_button_face(hdc, b, c->dropped, false, c->dropped);
    RECT ar = b;
    if (c->dropped) OffsetRect(&ar, 1, 1);
    draw_arrow(hdc, ar, 1, enabled(h));
    if (rc.bottom > f.bottom) {
        RECT below{0, f.bottom, rc.right, rc.bottom};
        FillRect(hdc, &below, bg);
    }
    SetTextColor(hdc, textColour);
    SelectObject(hdc, oldFont);
}

bool in_combo(HWND h, HWND w) {
    // A popup list is owned by the combo but is not its child, so it does not count here.
    return w && (w == h || IsChild(h, w));
}

void gained_focus(HWND h, COMBODATA* c) {
    // The focus can pass between the combo and its edit; the flag turns this into one
    // CBN_SETFOCUS.
    if (c->focused) return;
    c->focused = true;
    InvalidateRect(h, nullptr, FALSE);
    notify_parent(h, CBN_SETFOCUS);
}

void lost_focus(HWND h, COMBODATA* c, HWND to) {
    // Moving to a part of the combo is no loss. A null window is: then the focus has left
    // altogether.
    if (!c->focused || in_combo(h, to)) return;
    c->focused = false;
    // Leaving an open list dismisses it: the committed item is restored, and the parent hears
    // CBN_CLOSEUP, CBN_SELENDCANCEL and then CBN_KILLFOCUS.
    if (c->dropped) {
        SendMessage(c->list, LB_SETCURSEL, WPARAM(c->cur), 0);
        close_up(h, c);
        notify_parent(h, CBN_SELENDCANCEL);
    }
    InvalidateRect(h, nullptr, FALSE);
    notify_parent(h, CBN_KILLFOCUS);
}

// Keys of the combo and of its edit. true when taken.
bool key(HWND h, COMBODATA* c, UINT msg, int vk) {
    bool alt = msg == WM_SYSKEYDOWN;
    // F4, or Alt with an up or down arrow, opens the list; when it is open they close it and take
    // the highlighted row.
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (kind(h) == CBS_SIMPLE) return false;
        if (c->dropped)
            combo_list_done(h, true);
        else
            drop_down(h, c);
        return true;
    }
    if (alt) return false;
    // With the list open, these keys move its highlight and leave the committed item alone until
    // Enter. Other keys are not taken, so an edit can go on with them.
    if (c->dropped) {
        if (vk == VK_RETURN) {
            combo_list_done(h, true);
            return true;
        }
        if (vk == VK_ESCAPE) {
            combo_list_done(h, false);
            return true;
        }
        if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME ||
            vk == VK_END) {
            SendMessage(c->list, WM_KEYDOWN, WPARAM(vk), 0);
            return true;
        }
        return false;
    }
    // With the extended interface the down arrow opens the list instead of stepping through the
    // items.
    if (vk == VK_DOWN && c->extUI && kind(h) != CBS_SIMPLE) {
        drop_down(h, c);
        return true;
    }
    int n = c->list ? int(SendMessage(c->list, LB_GETCOUNT, 0, 0)) : 0;
    // In an empty list the vertical arrows are still taken, so they do nothing else.
    if (!n) return vk == VK_UP || vk == VK_DOWN;
    // With the list closed the keys step through the items directly. Without a selection (-1), up
    // and down both lead to 0 and page down to 7, the last of the first page.
    int i = c->cur, page = 8;
    switch (vk) {
    case VK_UP:
        i = i < 0 ? 0 : i - 1;
        break;
    case VK_DOWN:
        i = i + 1;
        break;
    case VK_PRIOR:
        i -= page;
        break;
    case VK_NEXT:
        i = i < 0 ? page - 1 : i + page;
        break;
    case VK_HOME:
        // In an edit, Home and End move the caret.
        if (c->edit) return false;
        i = 0;
        break;
    case VK_END:
        if (c->edit) return false;
        i = n - 1;
        break;
    default:
        return false;
    }
    // Steps beyond the ends stop there: page down from 3 in 5 items gives 11, cut to 4. At the end
    // already, the index stays the same and the parent hears nothing.
    commit(h, c, std::clamp(i, 0, n - 1));
    return true;
}

LRESULT forward_list(COMBODATA* c, UINT msg, WPARAM wp, LPARAM lp) {
    return c->list ? SendMessage(c->list, msg, wp, lp) : CB_ERR;
}

// A combo with a list that drops is as high as its field.
void fit_to_field(HWND h, COMBODATA* c) {
    // fieldH must hold the new height before this call. WM_WINDOWPOSCHANGING then sees exactly
    // that height and leaves droppedH as it is.
    if (kind(h) == CBS_SIMPLE) return;
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, c->fieldH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

namespace ctlimpl {

// The drop-down list is done: with a choice taken, or dismissed.
void combo_list_done(HWND combo, bool accepted) {
    COMBODATA* c = combo_of(combo);
    if (!c) return;
    // The highlighted row, which may differ from the committed one.
    int chosen = c->list ? int(SendMessage(c->list, LB_GETCURSEL, 0, 0)) : -1;
    // The list of a simple combo is always open, so a choice is committed without closing anything
    // and a dismissal changes nothing.
    if (kind(combo) == CBS_SIMPLE) {
        if (accepted && chosen >= 0) commit(combo, c, chosen);
        return;
    }
    // A second call for the same opening has no effect.
    if (!c->dropped) return;
    // Closed first, so the parent hears CBN_CLOSEUP, then CBN_SELCHANGE if the item changed, then
    // CBN_SELENDOK. Accepting without a highlighted row counts as a dismissal.
    close_up(combo, c);
    if (accepted && chosen >= 0) {
        commit(combo, c, chosen);
        notify_parent(combo, CBN_SELENDOK);
    } else {
        SendMessage(c->list, LB_SETCURSEL, WPARAM(c->cur), 0);
        notify_parent(combo, CBN_SELENDCANCEL);
    }
}

void combo_list_track(HWND, int) {}

// The edit of a combo hands these keys to it.
bool combo_takes_key(HWND combo, UINT msg, int vk) {
    COMBODATA* c = combo_of(combo);
    if (!c) return false;
    return key(combo, c, msg, vk);
}

bool combo_dropped(HWND combo) {
    COMBODATA* c = combo_of(combo);
    return c && c->dropped;
}

LRESULT combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    COMBODATA* c = data<COMBODATA>(h);
    if (!c) return 0;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        DWORD st = style_of(h);
        TEXTMETRIC tm = font_metrics(h);
        // Text height with 8 for border and margins: 13 gives 21. Set before the parts are
        // created, as their sizes depend on it.
        c->fieldH = int(tm.tmHeight) + 8;
        if (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // Item -1 asks the parent for the height of the closed field. The text height is
            // filled in beforehand and stands if the parent does not answer.
            MEASUREITEMSTRUCT mi{ODT_COMBOBOX, UINT(id_of(h)), UINT(-1), 0, UINT(tm.tmHeight), 0};
            SendMessage(parent_of(h), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
            c->fieldH = int(mi.itemHeight) + 6;
        }
        // Without integral height the list keeps exactly the height drop_down works out.
        DWORD listStyle = LBS_NOTIFY | LBS_COMBOBOX | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
        if (st & CBS_SORT) listStyle |= LBS_SORT;
        if (st & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
        if (st & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
        if (st & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
        if (st & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
        int width = cs ? cs->cx : 100, total = cs ? cs->cy : 100;
        if (kind(h) == CBS_SIMPLE) {
            c->list = CreateWindowEx(WS_EX_CLIENTEDGE, "ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0,
                                     c->fieldH, width, std::max(0, total - c->fieldH), h,
                                     reinterpret_cast<HMENU>(1000), nullptr, reinterpret_cast<LPVOID>(h));
        } else {
            // The height the combo is created with covers field and list: 120 with a field of 21
            // leaves 99. If too little is left, the list gets the height of the field.
            c->droppedH = std::max(c->fieldH, total - c->fieldH);
            // Created without WS_VISIBLE; drop_down gives it its place and shows it.
            c->list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER | listStyle, 0,
                                     0, width, c->droppedH, h, nullptr, nullptr, reinterpret_cast<LPVOID>(h));
        }
        if (c->list) {
            listbox_set_combo(c->list, h);
            if (HFONT f = font_of(h)) SendMessage(c->list, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        }
        if (kind(h) != CBS_DROPDOWNLIST) {
            DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT;
            if (st & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
            if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
            if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
            // Created at 1 by 1; place_children below gives it its real size.
            c->edit = CreateWindowEx(0, WC_EDIT, "", es, 0, 0, 1, 1, h,
                                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(COMBO_EDIT_ID)), nullptr,
                                     nullptr);
        }
        if (kind(h) != CBS_SIMPLE)
            SetWindowPos(h, nullptr, 0, 0, width, c->fieldH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        place_children(h, c);
        return 0;
    }
    case WM_DESTROY:
        // A popup list is not destroyed along with the children, so it is done here. The list of a
        // simple combo is a child and goes by itself.
        if (c->list && !IsChild(h, c->list)) DestroyWindow(c->list);
        c->list = nullptr;
        return DefWindowProc(h, msg, wp, lp);
    case WM_SIZE:
        place_children(h, c);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A combo whose list drops stays as high as its field: the height it is given is that of
        // the field and the dropped list together.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // A height of 121 with a field of 21 becomes a droppedH of 100 and a window of 21. The
        // height of the field itself is let through, so that fitting the window does not shrink
        // the list.
        if (pos && kind(h) != CBS_SIMPLE && !(pos->flags & SWP_NOSIZE) && pos->cy != c->fieldH) {
            c->droppedH = std::max(c->fieldH, pos->cy - c->fieldH);
            pos->cy = c->fieldH;
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_SETFONT:
        // Stores the font first, since font_metrics below has to measure the new one.
        DefWindowProc(h, msg, wp, lp);
        if (c->edit) SendMessage(c->edit, WM_SETFONT, wp, lp);
        if (c->list) SendMessage(c->list, WM_SETFONT, wp, lp);
        // An owner-drawn field keeps the height its parent gave.
        if (!(style_of(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
            TEXTMETRIC tm = font_metrics(h);
            c->fieldH = int(tm.tmHeight) + 8;
            fit_to_field(h, c);
        }
        place_children(h, c);
        if (lp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
        auto* m = reinterpret_cast<const MSG*>(lp);
        // While the list is open, Enter and Escape are for it; otherwise they go to the dialogue
        // and its default and cancel buttons.
        if (c->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, c); });
    case WM_SETFOCUS:
        // gained_focus then follows from the EN_SETFOCUS of the edit.
        if (c->edit) {
            SetFocus(c->edit);
            return 0;
        }
        gained_focus(h, c);
        return 0;
    case WM_KILLFOCUS:
        // With an edit the loss is reported by EN_KILLFOCUS; here it would be noticed when the
        // focus just moves on to the edit.
        if (!c->edit) lost_focus(h, c, reinterpret_cast<HWND>(wp));
        return 0;
    case WM_ENABLE:
        if (c->edit) EnableWindow(c->edit, BOOL(wp));
        if (c->list) EnableWindow(c->list, BOOL(wp));
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_COMMAND:
        // The second test matters in a drop-down list, where edit is null and would equal a
        // message without a control.
        if (reinterpret_cast<HWND>(lp) == c->edit && c->edit) {
            switch (HIWORD(wp)) {
            case EN_CHANGE:
                if (!c->setting) notify_parent(h, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!c->setting) notify_parent(h, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                gained_focus(h, c);
                break;
            case EN_KILLFOCUS:
                // EN_KILLFOCUS does not name the window that gets the focus, so it is asked for.
                lost_focus(h, c, GetFocus());
                break;
            default:
                break;
            }
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The parts ask the combo's parent, as for the combo itself.
        if (IsWindow(parent_of(h))) return SendMessage(parent_of(h), msg, wp, lp);
        return DefWindowProc(h, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        SetFocus(c->edit ? c->edit : h);
        RECT b = button_rect(h, c);
        // A drop-down list opens from a click on any part of the field, one with an edit from its
        // arrow button alone. A second click dismisses the list without taking its row.
        if (kind(h) == CBS_DROPDOWNLIST || (kind(h) == CBS_DROPDOWN && PtInRect(&b, p))) {
            if (c->dropped)
                combo_list_done(h, false);
            else
                drop_down(h, c);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (key(h, c, msg, int(wp))) return 0;
        return DefWindowProc(h, msg, wp, lp);
    case WM_CHAR:
        if (kind(h) == CBS_DROPDOWNLIST && wp > ' ' && c->list) {
            char s[2] = {char(wp), 0};
            // The search begins after the committed item and wraps round, so with the list closed
            // the same letter typed again goes to the next match.
            LRESULT i = SendMessage(c->list, LB_FINDSTRING, WPARAM(c->cur), reinterpret_cast<LPARAM>(s));
            if (i >= 0) {
                // In the open list the highlight alone moves; closed, the match is committed and
                // the parent notified.
                if (c->dropped)
                    SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
                else
                    commit(h, c, int(i));
            }
            return 0;
        }
        if (c->edit) return SendMessage(c->edit, msg, wp, lp);
        return 0;
    case WM_CANCELMODE:
        if (c->dropped) combo_list_done(h, false);
        return DefWindowProc(h, msg, wp, lp);
    case WM_SETTEXT: {
        const char* t = lp ? reinterpret_cast<const char*>(lp) : "";
        // An edit takes any text and the selected item stays as it was. Without one the text must
        // be that of an item, letter case aside, which is then selected.
        if (c->edit) {
            set_edit_text(c, t);
            return TRUE;
        }
        LRESULT i = forward_list(c, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(t));
        if (i < 0) return CB_ERR;
        set_cur(h, c, int(i));
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        std::string t = c->edit ? text_of(c->edit) : item_text(c, c->cur);
        if (msg == WM_GETTEXTLENGTH) return LRESULT(t.size());
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf || wp == 0) return 0;
        // Cut to the buffer with its NUL: "Regular" into 4 bytes gives "Reg" and returns 3.
        size_t n = std::min(t.size(), size_t(wp) - 1);
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case CB_ADDSTRING:
        return forward_list(c, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: {
        LRESULT r = forward_list(c, LB_INSERTSTRING, wp, lp);
        // An item put in at or before the selected one moves it down: with cur 2, an insertion at
        // 1 makes it 3.
        if (r >= 0 && c->cur >= int(r)) ++c->cur;
        return r;
    }
    case CB_DELETESTRING: {
        LRESULT r = forward_list(c, LB_DELETESTRING, wp, lp);
        if (r >= 0) {
            // Deleting the selected item clears the field; deleting one before it moves the index
            // up, from 3 to 2.
            if (c->cur == int(wp))
                set_cur(h, c, -1);
            else if (c->cur > int(wp))
                --c->cur;
        }
        return r;
    }
    case CB_RESETCONTENT:
        forward_list(c, LB_RESETCONTENT, 0, 0);
        c->cur = -1;
        if (c->edit) set_edit_text(c, "");
        InvalidateRect(h, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return forward_list(c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return c->cur;
    case CB_SETCURSEL: {
        int n = int(forward_list(c, LB_GETCOUNT, 0, 0));
        // Any index outside the list, -1 included, clears the selection and returns CB_ERR, even
        // when clearing was what the caller wanted.
        int i = int(intptr_t(wp));
        if (i < 0 || i >= n) {
            set_cur(h, c, -1);
            return CB_ERR;
        }
        set_cur(h, c, i);
        return i;
    }
    case CB_GETLBTEXT:
        return forward_list(c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
        return forward_list(c, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
        return forward_list(c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
        return forward_list(c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
        // Finds an item that begins with the text. Without a match the selection stays.
        LRESULT i = forward_list(c, LB_FINDSTRING, wp, lp);
        if (i < 0) return CB_ERR;
        set_cur(h, c, int(i));
        return i;
    }
    case CB_GETITEMDATA:
        return forward_list(c, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA:
        return forward_list(c, LB_SETITEMDATA, wp, lp);
    case CB_GETTOPINDEX:
        return forward_list(c, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return forward_list(c, LB_SETTOPINDEX, wp, 0);
    case CB_LIMITTEXT:
        if (c->edit) SendMessage(c->edit, EM_LIMITTEXT, wp, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return c->edit ? SendMessage(c->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SETEDITSEL:
        if (!c->edit) return CB_ERR;
        // Both positions come in one value as 16-bit halves; the signed conversion makes 0xFFFF a
        // -1, so that 0 and -1 select the whole text.
        SendMessage(c->edit, EM_SETSEL, WPARAM(SHORT(LOWORD(uintptr_t(lp)))),
                    LPARAM(SHORT(HIWORD(uintptr_t(lp)))));
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Hiding the list this way dismisses it: the highlighted row is not taken.
        if (wp)
            drop_down(h, c);
        else if (c->dropped)
            combo_list_done(h, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT r;
        GetWindowRect(h, &r);
        // The greatest extent of the list below the field; with few items it opens shorter, and it
        // may open upwards.
        r.bottom = r.top + c->fieldH + c->droppedH;
        r.right = std::max(r.right, r.left + c->droppedW);
        if (lp) *reinterpret_cast<RECT*>(lp) = r;
        return TRUE;
    }
    case CB_SETITEMHEIGHT:
        if (lp < 1 || lp > 255) return CB_ERR;
        // Item -1 stands for the closed field, other values for the rows of the list. A field item
        // of 15 makes the field 21 high.
        if (int(intptr_t(wp)) == -1) {
            c->fieldH = int(lp) + 6;
            fit_to_field(h, c);
            place_children(h, c);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        }
        return forward_list(c, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
        if (int(intptr_t(wp)) == -1) return c->fieldH - 6;
        return forward_list(c, LB_GETITEMHEIGHT, wp, 0);
    case CB_SETEXTENDEDUI:
        c->extUI = wp != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c->extUI ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: {
        RECT r;
        GetWindowRect(h, &r);
        // The width drop_down will use: the wider of the combo and the width that was set.
        return std::max(int(r.right - r.left), c->droppedW);
    }
    case CB_SETDROPPEDWIDTH:
        // Takes effect when the list is next opened.
        c->droppedW = int(wp);
        return c->droppedW;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
