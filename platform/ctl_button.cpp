// The button control: push and default push buttons, check boxes (two and three states), radio
// buttons, group boxes and owner-drawn buttons.
#include "platform/ctlimpl.h"

using namespace ctlimpl;

namespace {

// Runs a button window from its messages: button_proc turns mouse, keyboard and BM_ messages into
// changes of one record kept for the window, and paint draws from that record and the window
// style. The mouse and the space bar hold the button through separate flags, but both show as
// pushed and both end in click, which changes the check of the automatic types and then sends
// BN_CLICKED. State changes go through set_pushed and set_check, which repaint on a real
// difference. A hold that is broken off (capture lost, focus lost, cancel mode) clears its flag
// without a click.
struct BUTTONDATA : CTLDATA {
    // 0 unchecked, 1 checked, 2 the third state of the three-state types.
    int check = 0;
    bool pushed = false;   // drawn pushed
    bool tracking = false; // the mouse button went down on it and is held
    bool space = false;    // the space bar is held
};

// Read from the style at each use, since BM_SETSTYLE can change the type of a living button.
DWORD type_of(HWND h) {
    return style_of(h) & BS_TYPEMASK;
}

bool is_push(DWORD t) {
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX;
}
bool is_radio(DWORD t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
bool is_check(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

void repaint(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

void set_pushed(HWND h, BUTTONDATA* b, bool on) {
    // A mouse move within the held button repeats the same value; this return keeps it from
    // repainting and from sending BN_HILITE again.
    if (b->pushed == on) return;
    b->pushed = on;
    repaint(h);
    if (style_of(h) & BS_NOTIFY) notify_parent(h, on ? BN_HILITE : BN_UNHILITE);
}

void set_check(HWND h, BUTTONDATA* b, int v) {
    DWORD t = type_of(h);
    if (!is_check(t) && !is_radio(t)) return;
    // Without a third state a 2 counts as checked: BM_SETCHECK with 2 on a BS_AUTOCHECKBOX stores
    // 1.
    if (t != BS_3STATE && t != BS_AUTO3STATE && v > 1) v = 1;
    if (b->check != v) {
        b->check = v;
        repaint(h);
    }
    // A radio button is a tab stop while it is checked.
    if (is_radio(t)) {
        // Done even when the check did not change, so a radio button set to 0 while already
        // unchecked still loses WS_TABSTOP.
        DWORD s = style_of(h);
        DWORD want = v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP);
        if (want != s) SetWindowLong(h, GWL_STYLE, LONG(want));
    }
}

// The other automatic radio buttons of its group lose their check.
void uncheck_group(HWND h) {
    HWND parent = GetParent(h);
    if (!parent) return;
    // The siblings are gathered before a message is sent, so the walk along the window list is
    // finished when their procedures run.
    std::vector<HWND> sib;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        sib.push_back(c);
    size_t at = 0;
    while (at < sib.size() && sib[at] != h)
        ++at;
    if (at == sib.size()) return;
    // Goes back to the nearest WS_GROUP, or to the first sibling if there is none. With A (group),
    // B, C, D (group) and h = C, first goes from 2 to 0 and the loop below visits A, B and C and
    // stops at D.
    size_t first = at;
    while (first > 0 && !(style_of(sib[first]) & WS_GROUP))
        --first;
    for (size_t i = first; i < sib.size(); ++i) {
        if (i > first && (style_of(sib[i]) & WS_GROUP)) break;
        // Plain BS_RADIOBUTTON siblings are left to the parent. The message lets the sibling work
        // on its own record and drop its tab stop; BM_SETCHECK does not call uncheck_group, so
        // this does not recurse.
        if (sib[i] != h && type_of(sib[i]) == BS_AUTORADIOBUTTON)
            SendMessage(sib[i], BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void click(HWND h, BUTTONDATA* b) {
    // The check changes before the parent is told, so a BM_GETCHECK in its BN_CLICKED handler gets
    // the new value. The types that are not automatic keep their check; setting it is up to the
    // parent.
    switch (type_of(h)) {
    case BS_AUTOCHECKBOX:
        set_check(h, b, b->check ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2, 0.
        set_check(h, b, (b->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        set_check(h, b, 1);
        uncheck_group(h);
        break;
    default:
        break;
    }
    // The messages sent above run other windows' code, which may have destroyed the button. The
    // record is not touched after this notification either.
    if (IsWindow(h)) notify_parent(h, BN_CLICKED);
}

void paint(HWND h, HDC hdc, BUTTONDATA* b) {
    DWORD style = style_of(h);
    DWORD t = style & BS_TYPEMASK;
    RECT rc = client_rect(h);
    bool on = enabled(h);
    bool focus = has_focus(h);
    std::string text = text_of(h);
    HGDIOBJ oldFont = select_font(h, hdc);
    if (t == BS_OWNERDRAW) {
        // The parent draws the whole button, caption and focus included; it gets the state in the
        // record and no background is filled here.
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_BUTTON;
        di.CtlID = UINT(id_of(h));
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = (b->pushed ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (on ? 0 : ODS_DISABLED);
        di.hwndItem = h;
        di.hDC = hdc;
        di.rcItem = rc;
        SendMessage(parent_of(h), WM_DRAWITEM, WPARAM(id_of(h)), reinterpret_cast<LPARAM>(&di));
    } else if (is_push(t)) {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORBTN);
        FillRect(hdc, &rc, bg);
        draw_button_face(hdc, rc, b->pushed, t == BS_DEFPUSHBUTTON, (style & BS_FLAT) != 0);
        RECT tr = rc;
        InflateRect(&tr, -4, -4);
        if (b->pushed) OffsetRect(&tr, 1, 1);
        // DT_VCENTER works with DT_SINGLELINE alone, so a multi-line caption starts at the top of
        // its rectangle.
        UINT fmt = (style & BS_MULTILINE) ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        draw_text(hdc, text, tr, fmt, on);
        if (focus) {
            RECT fr = rc;
            InflateRect(&fr, -4, -4);
            DrawFocusRect(hdc, &fr);
        }
    } else if (t == BS_GROUPBOX) {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &rc, bg);
        SIZE sz{};
        // Measured from a fixed letter, so a box without a caption has the same frame. The top
        // edge runs through the middle of the caption line: with a height of 16 it lies 8 below
        // the top.
        GetTextExtentPoint32(hdc, "X", 1, &sz);
        RECT fr{rc.left, rc.top + sz.cy / 2, rc.right, rc.bottom};
        RECT frame = fr;
        // An etched line: a shadow line with a highlight line one pixel further right and down,
        // for the four edges in turn.
        fill_sys(hdc, RECT{frame.left, frame.top, frame.right - 1, frame.top + 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{frame.left, frame.top, frame.left + 1, frame.bottom - 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 2}, COLOR_3DHILIGHT);
        fill_sys(hdc, RECT{frame.left + 1, frame.top + 1, frame.left + 2, frame.bottom - 2}, COLOR_3DHILIGHT);
        fill_sys(hdc, RECT{frame.left, frame.bottom - 2, frame.right, frame.bottom - 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{frame.left, frame.bottom - 1, frame.right, frame.bottom}, COLOR_3DHILIGHT);
        fill_sys(hdc, RECT{frame.right - 2, frame.top, frame.right - 1, frame.bottom - 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{frame.right - 1, frame.top, frame.right, frame.bottom}, COLOR_3DHILIGHT);
        if (!text.empty()) {
            RECT tr{rc.left + 8, rc.top, rc.right - 8, rc.top + sz.cy};
            RECT calc = tr;
            DrawText(hdc, text.c_str(), int(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
            // Clears the frame line behind the caption with 2 pixels to spare on both sides, hence
            // after the frame is drawn. The limit at tr.right keeps a long caption from wiping out
            // the corner.
            RECT back{tr.left - 2, tr.top, std::min(tr.right, calc.right + 2), tr.bottom};
            FillRect(hdc, &back, bg);
            draw_text(hdc, text, tr, DT_SINGLELINE | DT_LEFT | DT_TOP, on);
        }
        // A group box lies over the controls it frames (the first of a template is on top): only
        // its caption line and its frame are of it, the rest shows what lies below.
        if (WINOBJ* w = winimpl::window_raw(h); w && w->widget) {
            QRect all(int(rc.left), int(rc.top), int(rc.right - rc.left), int(rc.bottom - rc.top));
            // For a box of 100 by 60 and a caption line of 16 the hole is 96 by 42 at (2, 16),
            // which leaves the 2-pixel edges and the caption line.
            QRegion shape = QRegion(all) - QRegion(all.adjusted(2, int(sz.cy), -2, -2));
            shape = shape.translated(int(w->nc.left), int(w->nc.top));
            // Set on a difference alone, as a new mask during painting can bring on another paint.
            if (w->widget->mask() != shape) w->widget->setMask(shape);
        }
    } else {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &rc, bg);
        const int box = 13;
        bool left = (style & BS_LEFTTEXT) != 0;
        // Centres the box in the height: 21 high gives a top of 4.
        int cy = (rc.top + rc.bottom - box) / 2;
        RECT br =
            left ? RECT{rc.right - box, cy, rc.right, cy + box} : RECT{rc.left, cy, rc.left + box, cy + box};
        draw_check_mark(hdc, br, b->check, is_radio(t), on, b->pushed);
        RECT tr = left ? RECT{rc.left, rc.top, br.left - 4, rc.bottom}
                       : RECT{br.right + 4, rc.top, rc.right, rc.bottom};
        UINT fmt = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_VCENTER | DT_SINGLELINE;
        draw_text(hdc, text, tr, fmt | DT_LEFT, on);
        if (focus && !text.empty()) {
            RECT calc = tr;
            // Measures the caption so that the focus frame fits the text and not the whole field.
            // For a single line the frame is centred as the text is: a field of 0 to 20 and a text
            // height of 16 give 1 to 19.
            DrawText(hdc, text.c_str(), int(text.size()), &calc, (fmt & ~DT_VCENTER) | DT_CALCRECT);
            int hgt = calc.bottom - calc.top;
            RECT fr{tr.left - 1, (tr.top + tr.bottom - hgt) / 2 - 1, calc.right + 1,
                    (tr.top + tr.bottom + hgt) / 2 + 1};
            // A wrapped caption starts at the top, so the measured rectangle is used as it is.
            if (fmt & DT_WORDBREAK) fr = RECT{calc.left - 1, calc.top - 1, calc.right + 1, calc.bottom + 1};
            DrawFocusRect(hdc, &fr);
        }
    }
    SelectObject(hdc, oldFont);
}

} // namespace

namespace ctlimpl {

LRESULT button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    BUTTONDATA* b = data<BUTTONDATA>(h);
    if (!b) return 0;
    DWORD t = type_of(h);
    switch (msg) {
    case WM_GETDLGCODE:
        // Tested before is_push, which is true for the default button as well. The dialogue
        // manager uses these codes to move the default button and to treat radio buttons as a
        // group.
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (is_push(t)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (is_radio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // Lets the mouse through to the controls inside the box.
        if (t == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // paint fills the background itself, or leaves it to the parent of an owner-drawn button;
        // erasing first would flicker.
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, b); });
    case WM_LBUTTONDBLCLK:
        // Other buttons take the second press as a normal one, so quick clicks on a check box
        // toggle it each time. Here tracking stays off, and the release that follows does nothing.
        if (is_radio(t) || t == BS_OWNERDRAW || (style_of(h) & BS_NOTIFY)) {
            notify_parent(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (t == BS_GROUPBOX) return 0;
        SetFocus(h);
        // Keeps the moves and the release coming while the pointer is outside the button.
        SetCapture(h);
        b->tracking = true;
        set_pushed(h, b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b->tracking) {
            RECT rc = client_rect(h);
            set_pushed(h, b, PtInRect(&rc, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (b->tracking) {
            // Kept before set_pushed clears it: a release outside is no click. tracking is cleared
            // before ReleaseCapture, so the WM_CAPTURECHANGED this causes finds nothing to cancel.
            bool inside = b->pushed;
            b->tracking = false;
            set_pushed(h, b, false);
            if (GetCapture() == h) ReleaseCapture();
            if (inside) click(h, b);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (b->tracking && reinterpret_cast<HWND>(lp) != h) {
            b->tracking = false;
            set_pushed(h, b, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wp == WPARAM(VK_SPACE) && t != BS_GROUPBOX) {
            // A held key repeats WM_KEYDOWN; the first one alone counts.
            if (!b->space) {
                b->space = true;
                set_pushed(h, b, true);
            }
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    case WM_KEYUP:
        // A release whose press went to another window is not a click.
        if (wp == WPARAM(VK_SPACE) && b->space) {
            b->space = false;
            set_pushed(h, b, false);
            click(h, b);
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    case WM_SETFOCUS:
        repaint(h);
        if (style_of(h) & BS_NOTIFY) notify_parent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (b->space) {
            b->space = false;
            set_pushed(h, b, false);
        }
        repaint(h);
        if (style_of(h) & BS_NOTIFY) notify_parent(h, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        repaint(h);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        repaint(h);
        return r;
    }
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        if (lp) repaint(h);
        return 0;
    case WM_CANCELMODE:
        if (b->tracking) {
            b->tracking = false;
            set_pushed(h, b, false);
        }
        return DefWindowProc(h, msg, wp, lp);
    case BM_GETCHECK:
        return b->check;
    case BM_SETCHECK:
        set_check(h, b, int(wp));
        return 0;
    case BM_GETSTATE:
        return b->check | (b->pushed ? BST_PUSHED : 0) | (has_focus(h) ? BST_FOCUS : 0);
    case BM_SETSTATE:
        set_pushed(h, b, wp != 0);
        return 0;
    case BM_SETSTYLE: {
        // The button styles are the low 16 bits; the window styles above them, such as WS_VISIBLE,
        // are kept.
        DWORD s = (style_of(h) & 0xFFFF0000u) | DWORD(wp & 0xFFFF);
        SetWindowLong(h, GWL_STYLE, LONG(s));
        if (lp) repaint(h);
        return 0;
    }
    case BM_CLICK:
        if (!enabled(h)) return 0;
        // Pushed and released, so that a BS_NOTIFY parent hears both changes before BN_CLICKED.
        set_pushed(h, b, true);
        set_pushed(h, b, false);
        click(h, b);
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
