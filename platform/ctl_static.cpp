// The static control: text (aligned, word-wrapped or on one line, with ellipses), icons, bitmaps,
// filled and framed rectangles, etched lines and owner-drawn statics.
#include "platform/ctlimpl.h"

using namespace ctlimpl;

namespace {

// Keeps a static's picture, paints the control by its SS_ type and answers its messages.
// static_proc fetches the window's STATICDATA, made on first use, and gives it to paint for both
// WM_PAINT and WM_PRINTCLIENT, so screen and print come out alike. Messages that change the text,
// font, picture or enabled state draw nothing themselves: they invalidate the window, and paint
// reads the current state next time. The type comes from the window style on every paint and is
// not cached.
struct STATICDATA : CTLDATA {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    // True only for a bitmap loaded in WM_CREATE. One set by STM_SETIMAGE stays the caller's and
    // is not deleted here.
    bool ownBitmap = false;
    ~STATICDATA() override {
        if (ownBitmap && bitmap) DeleteObject(bitmap);
    }
};

// The type is a number in the low style bits, not a set of flags, so it is masked out and compared
// as a whole.
DWORD kind_of(HWND h) {
    return style_of(h) & SS_TYPEMASK;
}

// Builds the DT_ flags in steps, the later ones overriding the earlier: type, prefix, vertical
// centring, ellipsis. SS_CENTER with SS_ENDELLIPSIS starts as DT_CENTER | DT_WORDBREAK and ends as
// DT_CENTER | DT_END_ELLIPSIS | DT_SINGLELINE, with DT_EXPANDTABS kept throughout.
UINT text_format(DWORD style) {
    UINT f = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        f |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        f |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        // Assigned, not or-ed, so DT_EXPANDTABS is dropped for this type.
        f = DT_LEFT | DT_SINGLELINE;
        break;
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        f |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
    // DT_VCENTER works only with DT_SINGLELINE, so word wrapping has to go.
    if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_END_ELLIPSIS | DT_SINGLELINE;
        break;
    case SS_PATHELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_PATH_ELLIPSIS | DT_SINGLELINE;
        break;
    case SS_WORDELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_WORD_ELLIPSIS | DT_SINGLELINE;
        break;
    default:
        break;
    }
    return f;
}

// Draws a shadow line with a highlight line beside it, along the top or the left edge. For a
// rectangle 100 wide at the origin, horizontal fills rows 0 and 1 and leaves the rest untouched.
void etched(HDC hdc, RECT r, bool horizontal, bool vertical) {
    if (horizontal) {
        fill_sys(hdc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{r.left, r.top + 1, r.right, r.top + 2}, COLOR_3DHILIGHT);
    }
    if (vertical) {
        fill_sys(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{r.left + 1, r.top, r.left + 2, r.bottom}, COLOR_3DHILIGHT);
    }
}

void paint(HWND h, HDC hdc, STATICDATA* s) {
    DWORD style = style_of(h);
    DWORD k = style & SS_TYPEMASK;
    RECT rc = client_rect(h);
    // Selected for every type, so the parent of an owner-drawn static gets the DC with the
    // control's font in it. The old font goes back at the end, since the DC is the caller's.
    HGDIOBJ oldFont = select_font(h, hdc);
    switch (k) {
    case SS_BLACKRECT:
        fill_sys(hdc, rc, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYRECT:
        fill_sys(hdc, rc, COLOR_BACKGROUND);
        break;
    case SS_WHITERECT:
        fill_sys(hdc, rc, COLOR_WINDOW);
        break;
    case SS_BLACKFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_BACKGROUND));
        break;
    case SS_WHITEFRAME:
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
        break;
    case SS_ETCHEDHORZ:
        etched(hdc, rc, true, false);
        break;
    case SS_ETCHEDVERT:
        etched(hdc, rc, false, true);
        break;
    case SS_ETCHEDFRAME: {
        // draw_edge takes its rectangle by reference and may adjust it; the copy keeps rc whole
        // for the sunken border below.
        RECT r = rc;
        draw_edge(hdc, r, EDGE_SUNKEN_OUTER | EDGE_RAISED_INNER);
        break;
    }
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_STATIC;
        di.CtlID = UINT(id_of(h));
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = enabled(h) ? 0 : ODS_DISABLED;
        di.hwndItem = h;
        di.hDC = hdc;
        di.rcItem = rc;
        // di may live on the stack because SendMessage returns only after the parent has drawn.
        SendMessage(parent_of(h), WM_DRAWITEM, WPARAM(id_of(h)), reinterpret_cast<LPARAM>(&di));
        break;
    }
    case SS_ICON: {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &rc, bg);
        if (s->icon) {
            int x = rc.left, y = rc.top;
            if (style & SS_CENTERIMAGE) {
                // A 100 pixel wide control and a 32 pixel icon give x = 34. An icon larger than
                // the control gets a negative offset and is cut on both sides.
                x = (rc.right - GetSystemMetrics(SM_CXICON)) / 2;
                y = (rc.bottom - GetSystemMetrics(SM_CYICON)) / 2;
            }
            // With zero sizes, DI_DEFAULTSIZE draws at the system icon size, the same one the
            // centring above reckons with.
            DrawIconEx(hdc, x, y, s->icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        }
        break;
    }
    case SS_BITMAP: {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &rc, bg);
        if (s->bitmap) {
            BITMAP bm{};
            GetObject(s->bitmap, sizeof bm, &bm);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, s->bitmap);
            BitBlt(hdc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            // The bitmap has to leave the memory DC before that is deleted, so that it can be
            // selected again at the next paint.
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        break;
    }
    default: {
        HBRUSH bg = ctl_colour(h, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &rc, bg);
        std::string text = text_of(h);
        draw_text(hdc, text, rc, text_format(style), enabled(h));
        break;
    }
    }
    // Drawn last, over the content. The highlight follows the shadow and so takes the top right
    // and bottom left corners.
    if (style & SS_SUNKEN) {
        fill_sys(hdc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, COLOR_3DHILIGHT);
        fill_sys(hdc, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, COLOR_3DHILIGHT);
    }
    SelectObject(hdc, oldFont);
}

} // namespace

namespace ctlimpl {

LRESULT static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    STATICDATA* s = data<STATICDATA>(h);
    if (!s) return 0;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        DWORD k = kind_of(h);
        // For these two types the window title names a resource instead of being a text to show.
        if (cs && cs->lpszName && (k == SS_ICON || k == SS_BITMAP)) {
            if (k == SS_ICON) {
                s->icon = LoadIcon(cs->hInstance, cs->lpszName);
                // The control shrinks or grows to the icon, unless the icon is to be centred in
                // the size it was given.
                if (s->icon && !(style_of(h) & SS_CENTERIMAGE))
                    SetWindowPos(h, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                s->bitmap = LoadBitmap(cs->hInstance, cs->lpszName);
                s->ownBitmap = s->bitmap != nullptr;
            }
        }
        return 0;
    }
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse passes through to the window beneath, so the click cases
        // below normally see nothing.
        return (style_of(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        // Reports the background as erased; paint fills it for text, icons and bitmaps, and
        // erasing first would flicker.
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, s); });
    case WM_PRINTCLIENT:
        paint(h, reinterpret_cast<HDC>(wp), s);
        return 0;
    case WM_SETTEXT: {
        // The default procedure runs first, so the new text is in place before the repaint is
        // asked for.
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        if (lp) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        if (style_of(h) & SS_NOTIFY) notify_parent(h, wp ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_LBUTTONDOWN:
        if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_DBLCLK);
        return 0;
    case STM_SETICON: {
        HICON old = s->icon;
        s->icon = reinterpret_cast<HICON>(wp);
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE:
        // STM_SETIMAGE carries the handle in lParam, STM_SETICON in wParam.
        if (wp == IMAGE_ICON) return static_proc(h, STM_SETICON, WPARAM(lp), 0);
        if (wp == IMAGE_BITMAP) {
            HBITMAP old = s->bitmap;
            if (s->ownBitmap && old) {
                DeleteObject(old);
                // An owned bitmap was just deleted, so the caller gets null instead of a dead
                // handle. A bitmap the caller had set is handed back intact.
                old = nullptr;
            }
            s->bitmap = reinterpret_cast<HBITMAP>(lp);
            s->ownBitmap = false;
            InvalidateRect(h, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        return 0;
    case STM_GETIMAGE:
        if (wp == IMAGE_ICON) return reinterpret_cast<LRESULT>(s->icon);
        if (wp == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
