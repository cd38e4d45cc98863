// The tooltip control: a popup that shows a tool's tip after the pointer rested on the tool for the
// initial delay, until it moves off, a button goes down or the automatic pop delay passes. Tools
// with TTF_SUBCLASS are watched through their window procedure; others are told of the pointer
// with TTM_RELAYEVENT.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

constexpr UINT_PTR show_timer = 1, pop_timer = 2;

struct TOOL {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    bool callback = false;
    std::string text;
    LPARAM lParam = 0;
};

struct TIPDATA : CTLDATA {
    std::vector<TOOL> tools;
    bool active = true;
    int initial = 500, autopop = 5000, reshow = 100;
    int maxWidth = -1;
    int hover = -1; // the tool under the pointer
    int shown = -1; // the tool whose tip shows
    DWORD hiddenAt = 0;
    std::string text; // what shows
};

// Windows watched for their tools: their own procedure and the tooltips watching them.
struct WATCHED {
    WNDPROC proc;
    std::vector<HWND> tips;
};
std::map<HWND, WATCHED>& watched() {
    static std::map<HWND, WATCHED> m;
    return m;
}

TIPDATA* tip(HWND h) {
    return existing<TIPDATA>(h);
}

HWND tool_window(const TOOL& t) {
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

int find_tool(TIPDATA* d, HWND hwnd, UINT_PTR id) {
    for (size_t i = 0; i < d->tools.size(); ++i)
        if (d->tools[i].hwnd == hwnd && d->tools[i].id == id) return int(i);
    return -1;
}

// The tool at a point of a window (client coordinates of that window).
int tool_at(TIPDATA* d, HWND w, POINT p) {
    for (size_t i = 0; i < d->tools.size(); ++i) {
        const TOOL& t = d->tools[i];
        if (tool_window(t) != w) continue;
        if (t.flags & TTF_IDISHWND) return int(i);
        if (PtInRect(&t.rect, p)) return int(i);
    }
    return -1;
}

void hide(HWND h, TIPDATA* d) {
    KillTimer(h, pop_timer);
    if (d->shown < 0) return;
    int was = d->shown;
    d->shown = -1;
    d->hiddenAt = now_ms();
    ShowWindow(h, SW_HIDE);
    if (was < int(d->tools.size())) {
        NMHDR hdr{};
        hdr.hwndFrom = h;
        hdr.idFrom = d->tools[size_t(was)].id;
        hdr.code = TTN_POP;
        SendMessage(d->tools[size_t(was)].hwnd, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    }
}

std::string text_of_tool(HWND h, TIPDATA* d, int i) {
    TOOL& t = d->tools[size_t(i)];
    if (!t.callback) return t.text;
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = h;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_GETDISPINFO;
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
    d = tip(h);
    if (!d || i >= int(d->tools.size())) return {};
    std::string s;
    if (di.lpszText && !IS_INTRESOURCE(di.lpszText))
        s = di.lpszText;
    else
        s.assign(di.szText, strnlen(di.szText, sizeof di.szText));
    if (di.uFlags & TTF_DI_SETITEM) {
        d->tools[size_t(i)].text = s;
        d->tools[size_t(i)].callback = false;
    }
    return s;
}

void show(HWND h, TIPDATA* d, int i) {
    KillTimer(h, show_timer);
    if (i < 0 || i >= int(d->tools.size()) || !d->active) return;
    std::string text = text_of_tool(h, d, i);
    d = tip(h);
    if (!d || text.empty()) return;
    d->text = text;
    d->shown = i;
    SetWindowText(h, text.c_str());
    // Sized to the text, placed under the pointer and kept on the screen.
    HDC hdc = GetDC(h);
    HGDIOBJ old = select_font(h, hdc);
    RECT r{0, 0, d->maxWidth > 0 ? d->maxWidth : 10000, 0};
    DrawText(hdc, text.c_str(), int(text.size()), &r,
             DT_CALCRECT | DT_EXPANDTABS | ((style_of(h) & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
                 (d->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    int w = r.right + 8, ht = r.bottom + 4;
    POINT p;
    GetCursorPos(&p);
    int x = p.x, y = p.y + 20;
    const TOOL& t = d->tools[size_t(i)];
    if (t.flags & TTF_CENTERTIP) {
        RECT tr;
        GetWindowRect(tool_window(t), &tr);
        if (!(t.flags & TTF_IDISHWND)) {
            tr = t.rect;
            MapWindowPoints(tool_window(t), nullptr, reinterpret_cast<POINT*>(&tr), 2);
        }
        x = (tr.left + tr.right - w) / 2;
        y = tr.bottom + 2;
    }
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    x = std::clamp(x, 0, std::max(0, sw - w));
    if (y + ht > sh) y = p.y - ht - 2;
    NMHDR hdr{h, t.id, TTN_SHOW};
    LRESULT placed = SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
    if (!IsWindow(h)) return;
    UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE;
    if (placed) flags |= SWP_NOMOVE;
    SetWindowPos(h, HWND_TOPMOST, x, y, w, ht, flags);
    InvalidateRect(h, nullptr, TRUE);
    SetTimer(h, pop_timer, UINT(d->autopop), nullptr);
}

// The pointer moved over a window: its tool, if any, waits for the delay.
void relay(HWND h, TIPDATA* d, const MSG& m) {
    if (!d->active) return;
    switch (m.message) {
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        int i = tool_at(d, m.hwnd, p);
        if (i == d->hover) return;
        d->hover = i;
        bool recent = d->shown >= 0 || now_ms() - d->hiddenAt < DWORD(d->reshow);
        hide(h, d);
        KillTimer(h, show_timer);
        if (i >= 0) SetTimer(h, show_timer, UINT(recent ? d->reshow : d->initial), nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        KillTimer(h, show_timer);
        hide(h, d);
        d->hover = -1;
        return;
    default:
        return;
    }
}

LRESULT watch_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = watched().find(w);
    if (it == watched().end()) return DefWindowProc(w, msg, wp, lp);
    WNDPROC proc = it->second.proc;
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE) {
        MSG m{w, msg, wp, lp, GetMessageTime(), {}, 0};
        std::vector<HWND> tips = it->second.tips;
        for (HWND t : tips)
            if (TIPDATA* d = tip(t)) relay(t, d, m);
    }
    if (msg == WM_NCDESTROY) {
        watched().erase(w);
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    }
    return CallWindowProc(proc, w, msg, wp, lp);
}

void watch(HWND tipWindow, HWND w) {
    if (!IsWindow(w)) return;
    auto it = watched().find(w);
    if (it == watched().end()) {
        auto old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch_proc)));
        it = watched().emplace(w, WATCHED{old, {}}).first;
    }
    if (std::find(it->second.tips.begin(), it->second.tips.end(), tipWindow) == it->second.tips.end())
        it->second.tips.push_back(tipWindow);
}

void unwatch(HWND tipWindow, HWND w) {
    auto it = watched().find(w);
    if (it == watched().end()) return;
    auto& v = it->second.tips;
    v.erase(std::remove(v.begin(), v.end(), tipWindow), v.end());
    // The window's own procedure comes back when nothing watches it and nobody subclassed it since.
    if (v.empty() && reinterpret_cast<WNDPROC>(GetWindowLongPtr(w, GWLP_WNDPROC)) == watch_proc) {
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.proc));
        watched().erase(it);
    }
}

TOOL tool_from(const TOOLINFO* ti) {
    TOOL t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.lParam = ti->lParam;
    if (ti->lpszText == LPSTR_TEXTCALLBACK)
        t.callback = true;
    else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText))
        t.text = ti->lpszText;
    return t;
}

void fill_info(const TOOL& t, TOOLINFO* ti) {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->lParam = t.lParam;
    ti->lpszText = t.callback ? LPSTR_TEXTCALLBACK : nullptr;
}

constexpr UINT toolinfo_least = offsetof(TOOLINFO, lParam);

} // namespace

namespace ctlimpl {

LRESULT tooltip_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TIPDATA* d = data<TIPDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) {
            RECT rc = client_rect(h);
            fill_sys(hdc, rc, COLOR_INFOBK);
            FrameRect(hdc, &rc, GetSysColorBrush(COLOR_INFOTEXT));
            HGDIOBJ old = select_font(h, hdc);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
            RECT tr{rc.left + 4, rc.top + 2, rc.right - 4, rc.bottom - 2};
            DrawText(hdc, d->text.c_str(), int(d->text.size()), &tr,
                     DT_EXPANDTABS | ((style_of(h) & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
                         (d->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
            SelectObject(hdc, old);
        });
    case WM_TIMER:
        if (wp == show_timer) {
            KillTimer(h, show_timer);
            show(h, d, d->hover);
        } else if (wp == pop_timer) {
            hide(h, d);
        }
        return 0;
    case WM_DESTROY: {
        std::vector<HWND> ws;
        for (const TOOL& t : d->tools)
            if (t.flags & TTF_SUBCLASS) ws.push_back(tool_window(t));
        for (HWND w : ws)
            unwatch(h, w);
        return DefWindowProc(h, msg, wp, lp);
    }
    case TTM_ACTIVATE:
        d->active = wp != 0;
        if (!d->active) {
            KillTimer(h, show_timer);
            hide(h, d);
        }
        return 0;
    case TTM_SETDELAYTIME: {
        int ms = int(SHORT(LOWORD(uintptr_t(lp))));
        switch (wp) {
        case TTDT_INITIAL:
            d->initial = ms < 0 ? 500 : ms;
            break;
        case TTDT_AUTOPOP:
            d->autopop = ms < 0 ? 5000 : ms;
            break;
        case TTDT_RESHOW:
            d->reshow = ms < 0 ? 100 : ms;
            break;
        default: // TTDT_AUTOMATIC
            if (ms < 0) ms = 500;
            d->initial = ms;
            d->autopop = ms * 10;
            d->reshow = ms / 5;
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wp == TTDT_AUTOPOP ? d->autopop : wp == TTDT_RESHOW ? d->reshow : d->initial;
    case TTM_ADDTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti || ti->cbSize < toolinfo_least) return FALSE;
        TOOL t = tool_from(ti);
        int at = find_tool(d, t.hwnd, t.id);
        if (at >= 0)
            d->tools[size_t(at)] = t;
        else
            d->tools.push_back(t);
        if (t.flags & TTF_SUBCLASS) watch(h, tool_window(t));
        return TRUE;
    }
    case TTM_DELTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti) return 0;
        int at = find_tool(d, ti->hwnd, ti->uId);
        if (at < 0) return 0;
        TOOL t = d->tools[size_t(at)];
        if (d->shown == at) hide(h, d);
        if (d->hover == at) d->hover = -1;
        d->tools.erase(d->tools.begin() + at);
        if (d->shown > at) --d->shown;
        if (d->hover > at) --d->hover;
        bool stillWatched = false;
        for (const TOOL& o : d->tools)
            stillWatched |= (o.flags & TTF_SUBCLASS) && tool_window(o) == tool_window(t);
        if ((t.flags & TTF_SUBCLASS) && !stillWatched) unwatch(h, tool_window(t));
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti) return 0;
        int at = find_tool(d, ti->hwnd, ti->uId);
        if (at >= 0) d->tools[size_t(at)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti) return 0;
        int at = find_tool(d, ti->hwnd, ti->uId);
        if (at < 0) return 0;
        TOOL& t = d->tools[size_t(at)];
        t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
        t.text = !t.callback && ti->lpszText && !IS_INTRESOURCE(ti->lpszText) ? ti->lpszText : "";
        if (d->shown == at) {
            d->text = t.text;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case TTM_GETTOOLINFO:
    case TTM_SETTOOLINFO: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lp);
        if (!ti) return FALSE;
        int at = find_tool(d, ti->hwnd, ti->uId);
        if (at < 0) return FALSE;
        if (msg == TTM_GETTOOLINFO)
            fill_info(d->tools[size_t(at)], ti);
        else
            d->tools[size_t(at)] = tool_from(ti);
        return TRUE;
    }
    case TTM_GETTEXT: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lp);
        if (!ti || !ti->lpszText) return 0;
        int at = find_tool(d, ti->hwnd, ti->uId);
        std::string s = at >= 0 ? d->tools[size_t(at)].text : std::string();
        size_t n = std::min(s.size(), wp ? size_t(wp) - 1 : size_t(79));
        std::memcpy(ti->lpszText, s.data(), n);
        ti->lpszText[n] = 0;
        return LRESULT(n);
    }
    case TTM_GETTOOLCOUNT:
        return LRESULT(d->tools.size());
    case TTM_RELAYEVENT:
        if (auto* m = reinterpret_cast<const MSG*>(lp)) relay(h, d, *m);
        return 0;
    case TTM_POP:
        KillTimer(h, show_timer);
        hide(h, d);
        return 0;
    case TTM_UPDATE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        int old = d->maxWidth;
        d->maxWidth = int(lp);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return d->maxWidth;
    case TTM_HITTEST:
        return FALSE;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
