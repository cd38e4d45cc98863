// Scroll bars: the bars of windows (WS_HSCROLL, WS_VSCROLL, in the non-client area) and the scroll-bar
// control, with one drawing, one hit test and one tracking loop (Win32's: the bar runs its own loop
// while the button is held, sending WM_HSCROLL or WM_VSCROLL).
#include "platform/ctlimpl.h"
#include "platform/winbase.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

// Id of the timer that track() sets on the bar's window to repeat arrow and page steps; track()
// tells its own ticks from other WM_TIMER messages by this value together with the window.
constexpr UINT_PTR repeat_timer = 0xFFF1;

// Per-control data of the scroll-bar control. A window's own bars keep the same SCROLLSTATE inside
// WINOBJ instead, and state_of() picks between the two.
struct BARDATA : CTLDATA {
    SCROLLSTATE s;
};

// Parts of a bar, as hit codes.
enum PART { NONE = 0, ARROW_BACK = 1, PAGE_BACK = 2, THUMB = 3, PAGE_FWD = 4, ARROW_FWD = 5 };

// Layout of a bar for one moment, computed by geometry() and not kept up to date. Offsets run
// along the bar from its start, so the same arithmetic serves both directions.
struct GEOM {
    RECT bar{}; // in the coordinates of the DC it is drawn in
    bool vertical = true;
    int arrow = 0;    // length of each arrow button
    int thumbPos = 0; // offset of the thumb from the bar's start
    int thumbLen = 0; // 0: no thumb (nothing to scroll)
};

int length_of(const GEOM& g) {
    return g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
}

// The highest position the range allows.
int max_pos(const SCROLLSTATE& s) {
    return std::max(s.min, s.max - std::max(int(s.page) - 1, 0));
}

bool scrollable(const SCROLLSTATE& s) {
    // A page that covers the whole range leaves nothing to scroll: for 0..99, page 99 still
    // scrolls and page 100 does not. Page 0 means no page size was set, so the range alone
    // decides.
    return s.max > s.min && (s.page == 0 || s.page <= unsigned(s.max - s.min));
}

// Turns a scroll state into pixels. Example: a vertical bar 17 wide and 200 long, range 0..99,
// page 10, position 45. The arrows take 17 each, the track is 166, the thumb is 166 * 10 / 100 =
// 16, and its offset in the track is 150 * 45 / 90 = 75, so thumbPos is 92.
GEOM geometry(const RECT& bar, bool vertical, const SCROLLSTATE& s, bool useTrack) {
    GEOM g;
    g.bar = bar;
    g.vertical = vertical;
    int len = length_of(g);
    int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // Arrows are square until the bar gets too short, then they share it: 20 long and 17 thick
    // gives two arrows of 10 and no track.
    g.arrow = std::min(thick, len / 2);
    int track = len - 2 * g.arrow;
    // thumbLen stays 0 here, which makes the whole track dead for part_at(). The limit of 8
    // matches the smallest thumb set below.
    if (!scrollable(s) || s.arrows == ESB_DISABLE_BOTH || track < 8) return g;
    // Widened before subtracting, because a range such as INT_MIN..INT_MAX does not fit in an int.
    long long range = (long long)s.max - s.min + 1;
    // A proportional thumb never shrinks below 8 pixels, so it can still be grabbed in a huge
    // range. Without a page size the thumb is as long as the bar is thick.
    int tl = s.page ? int(std::max<long long>(8, (long long)track * s.page / range)) : std::min(thick, track);
    tl = std::min(tl, track);
    // During a drag the thumb follows the dragged position, while s.pos keeps the value last set
    // by the owner.
    int pos = useTrack && s.tracking ? s.trackPos : s.pos;
    int span = max_pos(s) - s.min;
    int off = span > 0 ? int((long long)(track - tl) * (pos - s.min) / span) : 0;
    g.thumbLen = tl;
    g.thumbPos = g.arrow + std::clamp(off, 0, track - tl);
    return g;
}

// Tests run from the start of the bar to its end, so a comparison can rely on the earlier ones
// having failed. Edges are half-open: with the thumb at 92 and 16 long, 92 to 107 hit the thumb
// and 108 is already the page area after it.
PART part_at(const GEOM& g, POINT p) {
    if (p.x < g.bar.left || p.x >= g.bar.right || p.y < g.bar.top || p.y >= g.bar.bottom) return NONE;
    int at = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
    int len = length_of(g);
    if (at < g.arrow) return ARROW_BACK;
    if (at >= len - g.arrow) return ARROW_FWD;
    if (!g.thumbLen) return NONE;
    if (at < g.thumbPos) return PAGE_BACK;
    if (at < g.thumbPos + g.thumbLen) return THUMB;
    return PAGE_FWD;
}

// Rectangle of a stretch along the bar, at the bar's full thickness; from and to are offsets from
// its start.
RECT part_rect(const GEOM& g, int from, int to) {
    if (g.vertical) return RECT{g.bar.left, g.bar.top + from, g.bar.right, g.bar.top + to};
    return RECT{g.bar.left + from, g.bar.top, g.bar.left + to, g.bar.bottom};
}

// Paints the whole bar from scratch, background included, so callers need no erase beforehand. A
// null track brush falls back to the system scroll-bar colour.
void draw_bar(HDC hdc, const GEOM& g, const SCROLLSTATE& s, HBRUSH track, bool enabled) {
    int len = length_of(g);
    // A disabled bar, or one with nothing to scroll, shows greyed arrows and no thumb, whatever
    // the individual arrow flags say.
    bool on = enabled && scrollable(s);
    FillRect(hdc, &g.bar, track ? track : GetSysColorBrush(COLOR_SCROLLBAR));
    RECT a1 = part_rect(g, 0, g.arrow), a2 = part_rect(g, len - g.arrow, len);
    bool p1 = s.pressed == ARROW_BACK, p2 = s.pressed == ARROW_FWD;
    draw_button_face(hdc, a1, p1, false, p1);
    draw_button_face(hdc, a2, p2, false, p2);
    // The glyph of a pressed arrow moves by one pixel together with its sunken face.
    if (p1) OffsetRect(&a1, 1, 1);
    if (p2) OffsetRect(&a2, 1, 1);
    draw_arrow(hdc, a1, g.vertical ? 0 : 2, on && !(s.arrows & ESB_DISABLE_LTUP));
    draw_arrow(hdc, a2, g.vertical ? 1 : 3, on && !(s.arrows & ESB_DISABLE_RTDN));
    if (g.thumbLen && on) {
        // While the button is held on the track, the stretch between that arrow and the thumb is
        // darkened.
        if (s.pressed == PAGE_BACK || s.pressed == PAGE_FWD) {
            RECT pr = s.pressed == PAGE_BACK ? part_rect(g, g.arrow, g.thumbPos)
                                             : part_rect(g, g.thumbPos + g.thumbLen, len - g.arrow);
            fill_sys(hdc, pr, COLOR_3DDKSHADOW);
        }
        draw_button_face(hdc, part_rect(g, g.thumbPos, g.thumbPos + g.thumbLen), false, false);
    }
}

// The bars of a window, in window coordinates.
bool window_bar_rect(const WINOBJ& w, int bar, RECT& r) {
    int W = w.rect.right - w.rect.left, H = w.rect.bottom - w.rect.top;
    // The nc insets bound the client area; the bars lie directly outside its right and bottom
    // edges, so the insets must already have room for them.
    RECT cl{w.nc.left, w.nc.top, W - w.nc.right, H - w.nc.bottom};
    int sb = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    if (w.cls->widgetScrollBars) return false;
    if (bar == SB_VERT) {
        if (!(w.style & WS_VSCROLL)) return false;
        r = RECT{cl.right, cl.top, cl.right + sb, cl.bottom};
    } else {
        if (!(w.style & WS_HSCROLL)) return false;
        r = RECT{cl.left, cl.bottom, cl.right, cl.bottom + sb};
    }
    return true;
}

// Finds the state behind a bar and reports whether it belongs to a control. Returns null for a
// dead window or a bar code that names no single bar, such as SB_BOTH. The pointer leads into the
// window's own data, so code that sends messages must fetch it again afterwards: a handler may
// destroy the window.
SCROLLSTATE* state_of(HWND hwnd, int bar, bool& control) {
    WINOBJ* w = window_raw(hwnd);
    control = false;
    if (!w) return nullptr;
    if (bar == SB_CTL) {
        BARDATA* b = existing<BARDATA>(hwnd);
        control = true;
        return b ? &b->s : nullptr;
    }
    if (bar == SB_VERT) return &w->vscroll;
    if (bar == SB_HORZ) return &w->hscroll;
    return nullptr;
}

void redraw_bar(HWND hwnd, int bar) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return;
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        // A window's bar lies outside the client area, where InvalidateRect does not reach, so the
        // frame is marked dirty and the UI woken to repaint it.
        w->ncDirty = true;
        wake_ui();
    }
}

// Shows or hides a window's own bar: the style bit, the client area and a WM_SIZE when it changed.
void show_window_bar(HWND hwnd, int bar, bool show) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return;
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // Leaving when nothing changes also ends the recursion when a WM_SIZE handler sets the scroll
    // range again.
    if (bool(w->style & bit) == show) return;
    int cw = w->clientWidth(), ch = w->clientHeight();
    w->style = show ? (w->style | bit) : (w->style & ~bit);
    // The style bit alone does not move the client edge; SWP_FRAMECHANGED makes the frame be
    // calculated anew.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Looked up again because SetWindowPos can run handlers that destroy the window.
    w = window_raw(hwnd);
    if (w && (w->clientWidth() != cw || w->clientHeight() != ch)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
    }
}

// The bar as drawn now, for hit testing and tracking (coordinates of its DC: window or client).
bool current_geometry(HWND hwnd, int bar, GEOM& g) {
    WINOBJ* w = window_raw(hwnd);
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    if (!w || !s) return false;
    RECT r;
    if (control) {
        r = client_rect(hwnd);
        g = geometry(r, (w->style & SBS_VERT) != 0, *s, true);
        return true;
    }
    if (!window_bar_rect(*w, bar, r)) return false;
    g = geometry(r, bar == SB_VERT, *s, true);
    return true;
}

// A position from a point over the track while the thumb is dragged.
int pos_from(const GEOM& g, const SCROLLSTATE& s, int along, int grabOffset) {
    int track = length_of(g) - 2 * g.arrow - g.thumbLen;
    if (track <= 0) return s.min;
    int off = std::clamp(along - grabOffset - g.arrow, 0, track);
    int span = max_pos(s) - s.min;
    return s.min + int(((long long)off * span + track / 2) / track);
}

// The tracking loop after a press on a bar (window coordinates for a window's bar, client for the
// control); the bar's owner hears WM_VSCROLL or WM_HSCROLL.
void track(HWND hwnd, int bar, POINT p) {
    GEOM g;
    if (!current_geometry(hwnd, bar, g)) return;
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    PART part = part_at(g, p);
    if (part == NONE || !IsWindowEnabled(hwnd)) return;
    // A control reports to its parent and passes its own handle in lParam; a window's bar reports
    // to the window itself with lParam 0.
    HWND target = control ? parent_of(hwnd) : hwnd;
    UINT msg = g.vertical ? WM_VSCROLL : WM_HSCROLL;
    LPARAM ctl = control ? reinterpret_cast<LPARAM>(hwnd) : 0;
    auto send = [&](WORD code, int pos) {
        // Only the low 16 bits of a position fit in the message. Owners with larger ranges read
        // the full value through GetScrollInfo with SIF_TRACKPOS.
        if (IsWindow(target)) SendMessage(target, msg, MAKEWPARAM(code, WORD(pos)), ctl);
    };
    int along0 = g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
    int grab = along0 - g.thumbPos;
    // Sends the code for one step. The thumb falls to the default case and sends nothing; its
    // messages come from mouse moves.
    auto step = [&](PART what) {
        switch (what) {
        case ARROW_BACK:
            if (!(s->arrows & ESB_DISABLE_LTUP)) send(SB_LINEUP, 0);
            break;
        case ARROW_FWD:
            if (!(s->arrows & ESB_DISABLE_RTDN)) send(SB_LINEDOWN, 0);
            break;
        case PAGE_BACK:
            send(SB_PAGEUP, 0);
            break;
        case PAGE_FWD:
            send(SB_PAGEDOWN, 0);
            break;
        default:
            break;
        }
    };
    s->pressed = part;
    if (part == THUMB) {
        s->tracking = true;
        // Set before the redraw, so the thumb is drawn where it already was rather than at the
        // trackPos of an earlier drag.
        s->trackPos = s->pos;
    }
    redraw_bar(hwnd, bar);
    // The first step happens on the press itself; the timer then supplies the repeats.
    step(part);
    SetCapture(hwnd);
    // The first repeat waits for the double-click time, so a short click scrolls one step only.
    // After that tick the timer is set to 50 ms.
    SetTimer(hwnd, repeat_timer, GetDoubleClickTime(), nullptr);
    bool first = true;
    WINOBJ* w = window_raw(hwnd);
    // Mouse messages carry client coordinates, but a window's bar is measured from the window's
    // corner; the insets make up the difference. A control needs no shift.
    QPoint origin = w ? QPoint(control ? 0 : int(w->nc.left), control ? 0 : int(w->nc.top)) : QPoint();
    for (;;) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer loop
            // to end as well.
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (CallMsgFilter(&m, MSGF_SCROLLBAR)) continue;
        // Another window took the capture, or it was released, for instance when a handler opened
        // a dialog; the drag is over.
        if (GetCapture() != hwnd) break;
        // Fetched again for each message, since the handlers run in the last round may have
        // destroyed the window.
        s = state_of(hwnd, bar, control);
        if (!s) break;
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == repeat_timer) {
            if (first) {
                KillTimer(hwnd, repeat_timer);
                SetTimer(hwnd, repeat_timer, 50, nullptr);
                first = false;
            }
            POINT cur;
            GetCursorPos(&cur);
            ScreenToClient(hwnd, &cur);
            cur.x += origin.x();
            cur.y += origin.y();
            GEOM now;
            // The layout is computed afresh because the owner has moved the thumb meanwhile.
            // Paging therefore pauses once the thumb arrives under the pointer, and stepping
            // pauses while the pointer is off the pressed part.
            if (part != THUMB && current_geometry(hwnd, bar, now) && part_at(now, cur) == part) step(part);
            continue;
        }
        if (m.message == WM_MOUSEMOVE && m.hwnd == hwnd) {
            if (part == THUMB) {
                POINT cur{GET_X_LPARAM(m.lParam) + origin.x(), GET_Y_LPARAM(m.lParam) + origin.y()};
                int along = g.vertical ? cur.y - g.bar.top : cur.x - g.bar.left;
                // Uses the layout from the moment of the press, which keeps grab valid for the
                // whole drag.
                int np = pos_from(g, *s, along, grab);
                // Moves within the same position are dropped, so the owner hears SB_THUMBTRACK
                // only when the value changes.
                if (np != s->trackPos) {
                    s->trackPos = np;
                    redraw_bar(hwnd, bar);
                    send(SB_THUMBTRACK, np);
                }
            }
            continue;
        }
        // Other mouse messages are swallowed so that no window reacts to them in mid-drag;
        // everything else, painting included, is dispatched as usual.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    KillTimer(hwnd, repeat_timer);
    if (GetCapture() == hwnd) ReleaseCapture();
    s = state_of(hwnd, bar, control);
    if (!s) return;
    // Sent while tracking is still on, so an owner that asks for SIF_TRACKPOS in its handler gets
    // the final dragged position.
    if (part == THUMB) send(SB_THUMBPOSITION, s->trackPos);
    s->tracking = false;
    s->pressed = NONE;
    redraw_bar(hwnd, bar);
    send(SB_ENDSCROLL, 0);
}

// Common path of the setters for position, range and page. Range, page and position are applied in
// that order because each is limited by the ones before it. Returns the position after limiting,
// or 0 without a state or info.
int set_info(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        // A maximum below the minimum collapses to an empty range, which keeps max >= min for the
        // clamp further down.
        s->max = std::max(info->nMin, info->nMax);
    }
    // The page is capped at the size of the range: 500 on 0..99 becomes 100, which then counts as
    // nothing to scroll.
    if (info->fMask & SIF_PAGE) s->page = std::min<unsigned>(info->nPage, unsigned(s->max - s->min + 1));
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Runs even when no position was given, since a smaller range or larger page can leave the old
    // one out of bounds: position 95 on 0..99 drops to 90 when the page becomes 10.
    s->pos = std::clamp(s->pos, s->min, max_pos(*s));
    // Setting a range or page also decides whether a window's bar is visible: it disappears when
    // nothing scrolls, unless SIF_DISABLENOSCROLL keeps it in place. A change of position alone
    // never shows or hides it, and a control is left as it is.
    if (!control && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        bool need = scrollable(*s);
        if (need || (info->fMask & SIF_DISABLENOSCROLL))
            show_window_bar(hwnd, bar, true);
        else
            show_window_bar(hwnd, bar, false);
        // Showing or hiding the bar can send WM_SIZE, and its handler may have destroyed the
        // window.
        s = state_of(hwnd, bar, control);
    }
    if (redraw) redraw_bar(hwnd, bar);
    return s ? s->pos : 0;
}

} // namespace

namespace winimpl {

// Called by the default procedure.
void paint_window_scrollbars(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !(w->style & (WS_VSCROLL | WS_HSCROLL)) || w->cls->widgetScrollBars) return;
    HDC hdc = GetWindowDC(hwnd);
    HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
    RECT rv{}, rh{};
    bool v = window_bar_rect(*w, SB_VERT, rv), h = window_bar_rect(*w, SB_HORZ, rh);
    bool on = !(w->style & WS_DISABLED);
    if (v) draw_bar(hdc, geometry(rv, true, w->vscroll, true), w->vscroll, track, on);
    if (h) draw_bar(hdc, geometry(rh, false, w->hscroll, true), w->hscroll, track, on);
    if (v && h) {
        // Where both bars are present, the square between their ends belongs to neither and is
        // filled here.
        RECT corner{rv.left, rh.top, rv.right, rh.bottom};
        fill_sys(hdc, corner, COLOR_3DFACE);
    }
    ReleaseDC(hwnd, hdc);
}

// The hit code of a point (screen) on a window's bars, HTNOWHERE when on neither.
LRESULT scrollbar_hit(HWND hwnd, POINT screen) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return HTNOWHERE;
    QPoint o = window_origin_on_screen(*w);
    POINT p{screen.x - o.x(), screen.y - o.y()};
    RECT r;
    if (window_bar_rect(*w, SB_VERT, r) && PtInRect(&r, p)) return HTVSCROLL;
    if (window_bar_rect(*w, SB_HORZ, r) && PtInRect(&r, p)) return HTHSCROLL;
    return HTNOWHERE;
}

// A press on a window's bar (screen point).
void scrollbar_track_window(HWND hwnd, int bar, POINT screen) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return;
    QPoint o = window_origin_on_screen(*w);
    track(hwnd, bar, POINT{screen.x - o.x(), screen.y - o.y()});
}

} // namespace winimpl

// ---- The bars' functions ----
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    return set_info(hwnd, bar, info, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    // Outside a drag trackPos is stale, so the current position is given instead.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

// Returns the position before the change, unlike SetScrollInfo, which returns the new one. The new
// position is limited to the range.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    if (!s) return 0;
    int old = s->pos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    set_info(hwnd, bar, &si, redraw);
    return old;
}

// During a thumb drag this is still the position last set, not the dragged one.
int GetScrollPos(HWND hwnd, int bar) {
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    return s ? s->pos : 0;
}

// Goes through set_info(), so it can also move the position into the new range and show or hide a
// window's bar.
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    bool control;
    if (!state_of(hwnd, bar, control)) return FALSE;
    set_info(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    bool control;
    SCROLLSTATE* s = state_of(hwnd, bar, control);
    if (!s) return FALSE;
    if (min) *min = s->min;
    if (max) *max = s->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    // The comma drops ShowWindow's result, which tells the earlier visibility rather than success.
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (bar == SB_VERT || bar == SB_BOTH) show_window_bar(hwnd, SB_VERT, show != FALSE);
    if (bar == SB_HORZ || bar == SB_BOTH) show_window_bar(hwnd, SB_HORZ, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH stands for the two window bars; a control is touched only when SB_CTL is asked
        // for.
        if (!(b == bar || (bar == SB_BOTH && b != SB_CTL))) continue;
        bool control;
        if (SCROLLSTATE* s = state_of(hwnd, b, control)) {
            s->arrows = arrows & ESB_DISABLE_BOTH;
            redraw_bar(hwnd, b);
        }
    }
    return TRUE;
}

// ---- The scroll-bar control ----
namespace ctlimpl {

LRESULT scrollbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    BARDATA* b = data<BARDATA>(h);
    if (!b) return 0;
    bool vertical = (style_of(h) & SBS_VERT) != 0;
    switch (msg) {
    case WM_CREATE:
        b->s.max = 0; // a new control scrolls nothing
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus, so they arrive here as
        // WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // Reports the background as done, because draw_bar() covers the whole bar; erasing first
        // would only flicker.
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) {
            HBRUSH track = ctl_colour(h, hdc, WM_CTLCOLORSCROLLBAR);
            draw_bar(hdc, geometry(client_rect(h), vertical, b->s, true), b->s, track, enabled(h));
        });
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click; treating it as a press makes
    // rapid clicking scroll each time.
    case WM_LBUTTONDBLCLK:
        if (style_of(h) & WS_TABSTOP) SetFocus(h);
        track(h, SB_CTL, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    // Keys do not move the thumb: as in track(), the parent hears the code and sets the position.
    // The line and page codes have the same values for both directions, so one table serves
    // vertical and horizontal bars.
    case WM_KEYDOWN: {
        WORD code;
        switch (int(wp)) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return DefWindowProc(h, msg, wp, lp);
        }
        SendMessage(parent_of(h), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0),
                    reinterpret_cast<LPARAM>(h));
        // Closes the key's scroll in the same way as the end of a mouse drag.
        SendMessage(parent_of(h), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                    reinterpret_cast<LPARAM>(h));
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case SBM_SETPOS: {
        // Read before set_info() overwrites it, as the message answers with the previous position.
        int old = b->s.pos;
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, int(wp), 0};
        set_info(h, SB_CTL, &si, BOOL(lp));
        return old;
    }
    case SBM_GETPOS:
        return b->s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = b->s.pos;
        SCROLLINFO si{sizeof si, SIF_RANGE, int(wp), int(lp), 0, 0, 0};
        // The two messages differ only in whether the bar is redrawn at once.
        set_info(h, SB_CTL, &si, msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (wp) *reinterpret_cast<int*>(wp) = b->s.min;
        if (lp) *reinterpret_cast<int*>(lp) = b->s.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        b->s.arrows = UINT(wp) & ESB_DISABLE_BOTH;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case SBM_SETSCROLLINFO:
        return set_info(h, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), BOOL(wp));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
