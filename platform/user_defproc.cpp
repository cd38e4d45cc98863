// DefWindowProc: what the standard window procedure does for the messages the system relies on.
#include <cstring>

#include "platform/gdiobj.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace winimpl {
// Gives the default answer to a window's messages in one switch, working on the record found for
// the handle. Many cases send further messages to the window itself, its parent or its owner, so
// program code and nested DefWindowProc calls can run before a case returns. Commands follow such
// chains: Alt+F4 becomes WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow. The non-client sizes in
// nc, computed at WM_NCCALCSIZE, are what hit_test and the WM_MOVE report build on.
void paint_window_scrollbars(HWND hwnd);
LRESULT scrollbar_hit(HWND hwnd, POINT screen);
void scrollbar_track_window(HWND hwnd, int bar, POINT screen);
bool menu_key(HWND top, char c);   // Alt plus a mnemonic: opens that menu of the menu bar
bool system_menu_popup(HWND hwnd); // Alt+Space
void end_menus();
} // namespace winimpl

namespace {

// Tests from the inside out: the client area, the menu, a child's caption, the scroll bars, then
// the sizing frame. What is left inside the window is plain border.
LRESULT hit_test(HWND hwnd, const WINOBJ& w, POINT pt) {
    QPoint p(pt.x, pt.y);
    QPoint o = window_origin_on_screen(w);
    QRect wr(o, QSize(w.rect.right - w.rect.left, w.rect.bottom - w.rect.top));
    if (!wr.contains(p)) return HTNOWHERE;
    QRect cr(client_origin_on_screen(w), QSize(w.clientWidth(), w.clientHeight()));
    if (cr.contains(p)) return HTCLIENT;
    if (!w.isChild() && w.menu && p.y() < cr.top() && p.y() >= cr.top() - int(w.nc.top)) {
        // The left side of nc holds neither menu nor caption, so it gives the bare border width,
        // which is taken off the top before the menu begins.
        int b = w.nc.left;
        if (p.y() >= wr.top() + b) return HTMENU;
    }
    if (w.isChild() && (w.style & WS_CAPTION) == WS_CAPTION && p.y() < cr.top() && p.x() >= cr.left() &&
        p.x() < cr.right() && p.y() >= wr.top() + w.nc.left)
        return HTCAPTION;
    if (LRESULT bar = scrollbar_hit(hwnd, pt); bar != HTNOWHERE) return bar;
    if (w.style & WS_THICKFRAME) {
        // QRect's right() is the last column inside, hence the + 1: for a window from 0 to 100 and
        // a frame of 4, right() is 99 and the right edge covers columns 96 to 99.
        int f = GetSystemMetrics(SM_CXFRAME);
        bool l = p.x() < wr.left() + f, r = p.x() >= wr.right() + 1 - f, t = p.y() < wr.top() + f,
             b = p.y() >= wr.bottom() + 1 - f;
        // Corners come before sides, since a point in a corner also satisfies both side tests.
        if (t && l) return HTTOPLEFT;
        if (t && r) return HTTOPRIGHT;
        if (b && l) return HTBOTTOMLEFT;
        if (b && r) return HTBOTTOMRIGHT;
        if (l) return HTLEFT;
        if (r) return HTRIGHT;
        if (t) return HTTOP;
        if (b) return HTBOTTOM;
    }
    return HTBORDER;
}

HBRUSH background_brush(HBRUSH b) {
    auto v = reinterpret_cast<uintptr_t>(b);
    if (v > 0 && v <= 31) return GetSysColorBrush(int(v) - 1); // COLOR_x + 1
    return b;
}

// Reports the pointer's present position as the place help was asked for, even though the request
// came from the keyboard.
void send_help(HWND hwnd) {
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = GetDlgCtrlID(hwnd);
    hi.hItemHandle = hwnd;
    GetCursorPos(&hi.MousePos);
    send(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Holding the shared pointer keeps the record alive while messages sent below destroy the
    // window; whether the window still exists must be asked with IsWindow.
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The name may be a resource number in place of a pointer and must not be read as text
        // then.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        if (w->widget && !w->isChild()) w->widget->setWindowTitle(from_ansi(w->text.c_str()));
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        compute_nc(*w);
        r->left += w->nc.left;
        r->top += w->nc.top;
        r->right -= w->nc.right;
        r->bottom -= w->nc.bottom;
        // A window smaller than its borders gets an empty client area, never a negative one: from
        // 0 to 4 with borders of 3, left becomes 3, right 1, and right is then set to 3.
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
        return 0;
    }
    case WM_SETTEXT: {
        auto* t = reinterpret_cast<const char*>(lp);
        w->text = t ? t : "";
        if (w->widget && !w->isChild()) w->widget->setWindowTitle(from_ansi(w->text.c_str()));
        // The window system shows a top-level title, but a child's caption is painted here, so a
        // new text marks it for painting.
        if (w->isChild() && (w->style & WS_CAPTION) == WS_CAPTION) {
            w->ncDirty = true;
            wake_ui();
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf || wp == 0) return 0;
        // The buffer size wp includes the ending zero: "Hello" with wp 4 copies "Hel" and answers
        // 3.
        size_t n = std::min(w->text.size(), size_t(wp) - 1);
        std::memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair validates the update region; without it the same WM_PAINT would keep
        // coming.
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT:
        paint_default_nc(*w);
        paint_window_scrollbars(hwnd);
        return 0;
    case WM_NCACTIVATE:
        if (w->isChild() && (w->style & WS_CAPTION) == WS_CAPTION) paint_default_nc(*w);
        return TRUE;
    case WM_ERASEBKGND: {
        HBRUSH b = background_brush(w->cls->background);
        // 0 tells the sender that the background was not erased.
        if (!b) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, b);
        return 1;
    }
    case WM_NCHITTEST:
        // The coordinates are read as signed, since a screen left of or above the main one has
        // negative positions.
        return hit_test(hwnd, *w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_SETCURSOR: {
        // The parent is asked first, and a TRUE from it ends the matter before this window sets
        // its own cursor.
        if (w->isChild() && IsWindow(w->parent) && send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        // The hit code must be signed: HTERROR is -2 and would read as 65534 from the plain low
        // word.
        SHORT hit = SHORT(LOWORD(uintptr_t(lp)));
        WORD mouse = HIWORD(uintptr_t(lp));
        if (hit == HTCLIENT) {
            // A class without a cursor leaves the current one alone, so a program can set its own.
            if (w->cls->cursor) SetCursor(w->cls->cursor);
        } else if (hit == HTERROR) {
            if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
        } else if (hit == HTLEFT || hit == HTRIGHT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        } else if (hit == HTTOP || hit == HTBOTTOM) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENS));
        } else if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
        } else if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENESW));
        } else {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        }
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (w->isChild() && IsWindow(w->parent)) {
            LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wp, lp);
            // Any answer but 0 from the parent stands; otherwise the window is activated.
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word says the window is minimized; it gets no focus then.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
            HWND f = GetFocus();
            // Focus already on the window or one of its children stays where it is.
            if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are for the system's own use and are masked off
        // before comparing.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            send(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU:
            // lp carries the character pressed with Alt: a space opens the system menu, another
            // one is tried as a mnemonic, and 0 does nothing.
            if (lp == ' ') {
                system_menu_popup(top_level_of(hwnd));
            } else if (lp) {
                if (!menu_key(top_level_of(hwnd), char(lp))) MessageBeep(0);
            }
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // Bit 29 of lp says that Alt is down. The command is posted, not sent, so the window
        // closes after this key message has been dealt with.
        if (wp == VK_F4 + 0 && (lp & (1 << 29))) {
            PostMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return 0;
    case WM_SYSCHAR:
        if (lp & (1 << 29)) send(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wp & 0xFF));
        return 0;
    case WM_KEYDOWN:
        if (wp == WPARAM(VK_F1)) send_help(hwnd);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // The context menu key, or Shift+F10. The position of -1, -1 tells the receiver that the
        // keyboard asked, not the mouse.
        if (wp == WPARAM(VK_APPS) || (wp == WPARAM(VK_F10) && GetKeyState(VK_SHIFT) < 0))
            send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
        return 0;
    case WM_HELP:
        // Help climbs from child to parent and then from a top-level window to its owner, until a
        // window procedure answers it or the chain ends with TRUE.
        if (w->isChild() && IsWindow(w->parent)) return send(w->parent, WM_HELP, wp, lp);
        if (!w->isChild() && IsWindow(w->owner)) return send(w->owner, WM_HELP, wp, lp);
        return TRUE;
    case WM_CONTEXTMENU:
        if (w->isChild() && IsWindow(w->parent)) send(w->parent, WM_CONTEXTMENU, wp, lp);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The button message has client coordinates, while WM_CONTEXTMENU carries screen ones.
        ClientToScreen(hwnd, &p);
        send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(WORD(p.x), WORD(p.y)));
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (w->isChild() && IsWindow(w->parent)) return send(w->parent, WM_MOUSEWHEEL, wp, lp);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (!pos) return 0;
        // WM_MOVE reports the client area's corner, not the window's: left 10 with a border of 3
        // gives 13.
        if (!(pos->flags & SWP_NOMOVE))
            send(hwnd, WM_MOVE, 0,
                 MAKELPARAM(WORD(w->rect.left + w->nc.left), WORD(w->rect.top + w->nc.top)));
        // The WM_MOVE handler may have destroyed the window, hence the second IsWindow.
        if (!(pos->flags & SWP_NOSIZE) && IsWindow(hwnd))
            send(hwnd, WM_SIZE,
                 w->minimized   ? SIZE_MINIMIZED
                 : w->maximized ? SIZE_MAXIMIZED
                                : SIZE_RESTORED,
                 MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
        return 0;
    }
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
        if (!mmi) return 0;
        mmi->ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mmi->ptMaxPosition = POINT{0, 0};
        mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi->ptMaxTrackSize =
            POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 8, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 8};
        return 0;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CANCELMODE:
        // Only this window's own capture is released; another window's stays.
        if (GetCapture() == hwnd) ReleaseCapture();
        end_menus();
        return 0;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        HICON old = wp == ICON_BIG ? w->iconBig : w->iconSmall;
        (wp == ICON_BIG ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lp);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wp == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wp);
        // Edit and list boxes take the window colour, all the others the dialog face colour; text
        // background and brush must match or the text would stand in a differently coloured box.
        bool face = msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC ||
                    msg == WM_CTLCOLORMSGBOX || msg == WM_CTLCOLORSCROLLBAR;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(face ? COLOR_3DFACE : COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(face ? COLOR_3DFACE : COLOR_WINDOW));
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // The second press of a double click does not open the system menu again.
        if (wp == WPARAM(HTSYSMENU) && msg == WM_NCLBUTTONDOWN) system_menu_popup(top_level_of(hwnd));
        if (wp == WPARAM(HTVSCROLL) || wp == WPARAM(HTHSCROLL))
            scrollbar_track_window(hwnd, wp == WPARAM(HTVSCROLL) ? 1 : 0,
                                   POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    default:
        return 0;
    }
}
