// Window geometry, visibility and z-order, the non-client area's size, coordinates, hit testing,
// deferred positioning, flashing and the rectangle helpers.
//
// The window rectangle of a top-level window with a caption or sizing frame is the area inside the
// window system's decoration: the window system draws caption and frame, so the non-client area the
// program sees there is the menu bar only. Other windows draw their borders themselves.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <map>

#include "platform/hostwidget.h"
#include "platform/platform_test.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace winimpl {
// Keeps each window's rectangle, visibility and stacking, and nearly every change passes through
// SetWindowPos, which asks the program, stores the rectangle, recomputes the non-client area and
// backing image, moves the Qt widget, invalidates and reports. ShowWindow, MoveWindow and the
// deferred batches all end there. Moves and state changes made by the window system enter through
// display_geometry_changed and display_state_changed, which compare with the stored state so that
// a change made here does not come round again. A top-level rectangle is in screen coordinates, a
// child's is relative to its parent's client area.
int menu_bar_height(const WINOBJ& w); // with the menus
void raise_top_level(HWND hwnd);
void lower_top_level(HWND hwnd);
void invalidate_client(WINOBJ& w, const QRegion& r, bool erase);
} // namespace winimpl

namespace {

// WS_CAPTION consists of two bits, one of them WS_BORDER, so it is compared as a whole; a plain
// bit test would take a window with only a border for one with a caption.
bool wm_framed(DWORD style, bool child) {
    return !child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME));
}

// Works from style bits alone, so AdjustWindowRectEx can use it before a window exists. Scroll
// bars are not included; compute_nc adds them.
RECT nc_for(DWORD style, DWORD ex, bool child, int menuHeight) {
    RECT nc{0, 0, 0, 0};
    int b = 0;
    // Only the first matching frame counts, while the edge styles below add to it: with a border
    // of 1 and an edge of 2, WS_BORDER plus WS_EX_CLIENTEDGE gives 3 on each side.
    if (!wm_framed(style, child)) {
        if (style & WS_THICKFRAME)
            b += GetSystemMetrics(SM_CXFRAME);
        else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
            b += GetSystemMetrics(SM_CXDLGFRAME);
        else if (style & WS_BORDER)
            b += GetSystemMetrics(SM_CXBORDER);
    }
    if (ex & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
    if (ex & WS_EX_STATICEDGE) b += GetSystemMetrics(SM_CXBORDER);
    nc = RECT{b, b, b, b};
    // A child's caption is drawn inside its own rectangle, so it takes room at the top.
    if (child && (style & WS_CAPTION) == WS_CAPTION)
        nc.top += (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    if (!child) nc.top += menuHeight;
    return nc;
}

// Whether a window is now in its inverted state; a window that was never flashed counts as not
// inverted.
std::map<HWND, bool>& flash_states() {
    static std::map<HWND, bool> m;
    return m;
}
std::map<HWND, int>& flash_counts() {
    static std::map<HWND, int> m;
    return m;
}

QRect qrect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The owner goes first, so closing a dialog returns to the window it belongs to; otherwise the
// first usable top-level window in the list is taken, or null when there is none.
HWND next_to_activate(HWND leaving) {
    WINOBJ* w = window_raw(leaving);
    if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner) && !IsIconic(w->owner))
        return w->owner;
    for (HWND h : top_level_windows())
        if (h != leaving && IsWindowVisible(h) && IsWindowEnabled(h) && !IsIconic(h)) return h;
    return nullptr;
}

} // namespace

namespace winimpl {

// Must run after any change to style, menu or scroll bars, since the client size and the placing
// of child widgets are derived from nc.
void compute_nc(WINOBJ& w) {
    w.nc = nc_for(w.style, w.exStyle, w.isChild(), w.isChild() ? 0 : menu_bar_height(w));
    // The window's own scroll bars, unless its Qt widget draws them.
    if (!w.cls->widgetScrollBars) {
        if (w.style & WS_VSCROLL) w.nc.right += GetSystemMetrics(SM_CXVSCROLL);
        if (w.style & WS_HSCROLL) w.nc.bottom += GetSystemMetrics(SM_CYHSCROLL);
    }
}

// The device pixel ratio of the screen a window is shown on (its top-level window's), 1 without a
// display.
qreal backing_ratio(const WINOBJ& w) {
    // Only top-level and some child windows need have a widget of their own, so the search climbs
    // to the nearest one, and falls back on the primary screen before any exists.
    if (!have_gui()) return 1;
    for (const WINOBJ* p = &w; p; p = p->isChild() ? window_raw(p->parent) : nullptr)
        if (p->widget) return p->widget->devicePixelRatio();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

void ensure_backing(WINOBJ& w) {
    // At least one pixel each way, because a QImage without size is null and cannot be painted on.
    QSize size(std::max(1, int(w.rect.right - w.rect.left)), std::max(1, int(w.rect.bottom - w.rect.top)));
    const qreal k = backing_ratio(w);
    // Rounded up so that a fraction of a pixel is still covered: 101 by 50 at a ratio of 1.5 gives
    // 152 by 75.
    const QSize pixels(int(std::ceil(size.width() * k)), int(std::ceil(size.height() * k)));
    const bool sameRatio = w.backing.devicePixelRatio() == k;
    // Size and ratio must both match; the same pixel count at another ratio stands for another
    // window size.
    if (w.backing.size() == pixels && sameRatio) return;
    QImage img(pixels, QImage::Format_RGB32);
    img.setDevicePixelRatio(k);
    img.fill(QColor(255, 255, 255));
    if (!w.backing.isNull() && sameRatio) {
        // At an unchanged ratio the common part is copied row by row, 4 bytes a pixel, so the old
        // content stays and only newly gained parts need painting.
        for (int y = 0; y < std::min(img.height(), w.backing.height()); ++y)
            std::memcpy(img.scanLine(y), w.backing.constScanLine(y),
                        size_t(std::min(img.width(), w.backing.width())) * 4);
    } else if (!w.backing.isNull()) {
        // Another screen: the old picture scaled, until the window has painted itself anew.
        QPainter p(&img);
        // Both images carry their own ratio, so drawing at the origin scales the old picture to
        // the new density.
        p.drawImage(QPointF(0, 0), w.backing);
        // The painter must let go of the image before it is handed to the window.
        p.end();
        w.ncDirty = true;
        invalidate_client(w, QRegion(0, 0, w.clientWidth(), w.clientHeight()), true);
    }
    w.backing = img;
}

void sync_widget_geometry(WINOBJ& w) {
    if (!w.widget) return;
    // The flag is up for as long as this function changes the widget and is lowered at the end; a
    // return in between would leave it up.
    if (w.host) w.host->applying = true;
    QRect r = qrect(w.rect);
    if (w.isChild()) {
        WINOBJ* p = window_raw(w.parent);
        // The widget of the parent covers its borders too, whereas the child's rectangle starts at
        // the client area: x 10 in a parent with a border of 2 puts the widget at 12.
        if (p) r.translate(p->nc.left, p->nc.top);
    }
    if (w.widget->geometry() != r) w.widget->setGeometry(r);
    // The menu bar lies inside the border at full width, in the band that nc.top keeps free for
    // it.
    if (w.menuBar) {
        int b = w.nc.left;
        w.menuBar->setGeometry(b, b, std::max(0, int(w.rect.right - w.rect.left) - 2 * b),
                               menu_bar_height(w));
    }
    if (w.host) w.host->applying = false;
}

void widget_changed(WINOBJ& w, const QRect& r) {
    if (w.widget && w.host) w.host->update(r);
}

// The window system moved or resized a top-level window: the program hears of it as of a move it
// made itself.
void display_geometry_changed(HWND hwnd) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    // The geometry of a minimized window is ignored, so rect keeps the place to return to.
    if (!w || !w->widget || w->minimized) return;
    QRect g = w->widget->geometry();
    // Built from width and height, because QRect's right() and bottom() are one less than the
    // edges a RECT holds.
    RECT nr{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // This ends the circle: SetWindowPos stores rect before it moves the widget, so the report of
    // that move finds both equal.
    if (std::memcmp(&nr, &w->rect, sizeof nr) == 0) return;
    if (w->host) w->host->applying = true;
    SetWindowPos(hwnd, nullptr, nr.left, nr.top, nr.right - nr.left, nr.bottom - nr.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (w->host) w->host->applying = false;
}

void display_state_changed(HWND hwnd) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || !w->widget) return;
    Qt::WindowStates s = w->widget->windowState();
    bool mini = s & Qt::WindowMinimized, maxi = s & Qt::WindowMaximized;
    // ShowWindow sets its flags before it changes the widget, so the resulting report stops here.
    if (mini == w->minimized && maxi == w->maximized) return;
    // Queued, so ShowWindow and the messages it sends run from the event loop and not in the
    // middle of the widget's own state change.
    QMetaObject::invokeMethod(
        qApp,
        [hwnd, mini, maxi] {
            // The window may be gone by the time the queued call runs; for that reason the handle
            // is captured and not the record.
            if (!IsWindow(hwnd)) return;
            if (mini)
                ShowWindow(hwnd, SW_MINIMIZE);
            else if (maxi)
                ShowWindow(hwnd, SW_MAXIMIZE);
            else
                ShowWindow(hwnd, SW_RESTORE);
        },
        Qt::QueuedConnection);
}

bool window_visible_raw(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && window_visible(*w);
}

} // namespace winimpl

// The steps depend on their order: the program may alter the request first, then the stored state
// changes, then the widget, and only then come painting, activation and the final report. Handlers
// run at several points, and each may destroy the window.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || !is_ui_thread()) return FALSE;
    // Negative sizes become 0 before the program sees them.
    WINDOWPOS wp{hwnd, after, x, y, std::max(0, cx), std::max(0, cy), flags};
    // The parts that do not change are filled in from the present rectangle, so a
    // WM_WINDOWPOSCHANGING handler reads true values.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsWindow(hwnd)) return FALSE;
    }
    // The handler may have edited wp in place; from here on its flags, position and size count,
    // not the caller's.
    flags = wp.flags;
    RECT old = w->rect;
    RECT nr = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom move first, while left and top still hold the old place: from 10 to 60
        // with a new x of 30, right becomes 80 and then left becomes 30.
        nr.right += wp.x - nr.left;
        nr.bottom += wp.y - nr.top;
        nr.left = wp.x;
        nr.top = wp.y;
    }
    if (!(flags & SWP_NOSIZE)) {
        nr.right = nr.left + std::max(0, wp.cx);
        nr.bottom = nr.top + std::max(0, wp.cy);
    }
    int oldW = old.right - old.left, oldH = old.bottom - old.top;
    int newW = nr.right - nr.left, newH = nr.bottom - nr.top;
    bool sized = oldW != newW || oldH != newH;
    bool moved = old.left != nr.left || old.top != nr.top;
    // The old client size must be read before rect changes, since it is derived from it; it is
    // used below to find the newly uncovered part.
    int oldCw = w->clientWidth(), oldCh = w->clientHeight();
    w->rect = nr;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        RECT oldNc = w->nc;
        compute_nc(*w);
        if (flags & SWP_FRAMECHANGED) {
            // A copy is sent, so what the handler writes into it does not alter the window's
            // rectangle.
            RECT c = w->rect;
            send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&c));
        }
        ensure_backing(*w);
        w->ncDirty = true;
        // Child rectangles are relative to the client area and stay the same, but their widgets
        // sit relative to the parent's widget and must shift when the borders or the menu change.
        if (std::memcmp(&oldNc, &w->nc, sizeof oldNc) != 0) {
            for (HWND c : w->children)
                if (WINOBJ* cw = window_raw(c)) sync_widget_geometry(*cw);
        }
    }
    // True only for a real change of visibility, so showing a visible window again neither
    // repaints nor activates it.
    bool show = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    bool hide = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (!(flags & SWP_NOZORDER)) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        std::vector<HWND>* siblings = nullptr;
        if (w->isChild()) {
            if (WINOBJ* p = window_raw(w->parent)) siblings = &p->children;
        }
        // The front of the list is the top of the order. The window is taken out first, so it
        // cannot appear twice: C placed after A in A, B, C leaves A, B and then gives A, C, B.
        auto place = [&](std::vector<HWND>& v) {
            v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
            if (after == HWND_BOTTOM)
                v.push_back(hwnd);
            else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST ||
                     !IsWindow(after))
                v.insert(v.begin(), hwnd);
            else {
                auto it = std::find(v.begin(), v.end(), after);
                // A window that exists but is no sibling is not found, and this one then goes to
                // the bottom.
                v.insert(it == v.end() ? v.end() : it + 1, hwnd);
            }
        };
        if (siblings) {
            place(*siblings);
            // The widgets are put in the same order as the list, since Qt stacks them by its own
            // account.
            if (w->widget) {
                if (after == HWND_BOTTOM)
                    w->widget->lower();
                else if (WINOBJ* a = window_raw(after); a && a->widget && after != HWND_TOP)
                    w->widget->stackUnder(a->widget);
                else
                    winimpl::raise_widget(w->widget);
            }
        } else if (!w->isChild()) {
            if (after == HWND_BOTTOM)
                lower_top_level(hwnd);
            else
                raise_top_level(hwnd);
            if (w->widget && w->widget->isVisible() && after != HWND_BOTTOM) winimpl::raise_widget(w->widget);
        }
    }
    sync_widget_geometry(*w);
    if (w->widget) {
        if (show) {
            // Keeps Qt from activating the window by itself; activation is decided below by
            // SWP_NOACTIVATE.
            if (!w->isChild()) w->widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
            w->widget->setVisible(true);
            if (w->menuBar) w->menuBar->show();
        }
        if (hide) w->widget->setVisible(false);
    }
    // What needs painting anew.
    if (show) {
        w->ncDirty = true;
        // Nothing painted while hidden can be relied on, so the whole client area is invalidated.
        invalidate_client(*w, QRegion(0, 0, w->clientWidth(), w->clientHeight()), true);
    } else if (sized && !(flags & SWP_NOREDRAW)) {
        UINT cs = w->cls->style;
        // A class can ask for a full repaint on a change of width or height. Otherwise only what
        // was gained is invalidated: from 100 by 50 to 120 by 50, the strip from x 100 to 120.
        bool whole = ((cs & CS_HREDRAW) && oldW != newW) || ((cs & CS_VREDRAW) && oldH != newH) ||
                     (flags & SWP_NOCOPYBITS) || (flags & SWP_FRAMECHANGED);
        QRegion all(0, 0, w->clientWidth(), w->clientHeight());
        invalidate_client(*w, whole ? all : all.subtracted(QRegion(0, 0, oldCw, oldCh)), true);
    } else if (flags & SWP_FRAMECHANGED) {
        w->ncDirty = true;
    }
    if (show && !w->isChild() && !(flags & SWP_NOACTIVATE)) activate_window(hwnd, WA_ACTIVE);
    if (hide) {
        // The activation passes on only after WS_VISIBLE was cleared, so the hidden window is no
        // longer a candidate.
        if (active_window() == hwnd) activate_window(next_to_activate(hwnd), WA_ACTIVE);
        HWND f = GetFocus();
        // Focus inside a hidden child goes to its parent, as keys would otherwise reach a window
        // nobody sees.
        if (f && (f == hwnd || IsChild(hwnd, f)) && w->isChild()) SetFocus(w->parent);
    }
    // Handlers run by the activation or focus change may have destroyed the window; the move
    // itself was done, so the answer is TRUE.
    if (!IsWindow(hwnd)) return TRUE;
    wp.x = nr.left;
    wp.y = nr.top;
    wp.cx = newW;
    wp.cy = newH;
    // Flags for what did not change are added, so DefWindowProc sends WM_SIZE or WM_MOVE only for
    // a real change.
    if (!sized) wp.flags |= SWP_NOSIZE;
    if (!moved) wp.flags |= SWP_NOMOVE;
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The answer is whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || !is_ui_thread()) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        if (w->isChild()) return wasVisible;
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!w->minimized) {
            // The normal rectangle is saved only from the normal state: when a maximized window is
            // minimized, the one saved at maximizing stays.
            if (!w->maximized) w->normalRect = w->rect;
            w->minimized = true;
            w->style |= WS_MINIMIZE;
        }
        // A minimized window still counts as visible and keeps its rectangle; only the minimized
        // flag and the widget's state differ.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (w->widget && !(w->widget->windowState() & Qt::WindowMinimized)) w->widget->showMinimized();
        if (active_window() == hwnd) activate_window(next_to_activate(hwnd), WA_ACTIVE);
        // Sent here because the rectangle does not change, so SetWindowPos reports no size.
        send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        return wasVisible;
    }
    case SW_MAXIMIZE: {
        if (w->isChild()) return wasVisible;
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // Maximizing from the minimized state leaves the saved rectangle alone as well.
        if (!w->maximized && !w->minimized) w->normalRect = w->rect;
        w->minimized = false;
        w->maximized = true;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        RECT wa;
        // The maximized window fills the work area, which is stored as its rectangle before the
        // widget is told, so the client size in WM_SIZE below is already the new one.
        SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
        SetWindowPos(hwnd, nullptr, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top,
                     SWP_SHOWWINDOW | SWP_NOZORDER);
        if (w->widget && !(w->widget->windowState() & Qt::WindowMaximized)) w->widget->showMaximized();
        send(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->minimized || w->maximized) {
            bool wasMin = w->minimized;
            w->minimized = false;
            w->style &= ~WS_MINIMIZE;
            if (w->maximized && !(wasMin && cmd == SW_RESTORE && false)) {
                w->maximized = false;
                w->style &= ~WS_MAXIMIZE;
            }
            if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
            RECT r = w->normalRect;
            // With no saved rectangle the window keeps the one it has and is only shown.
            if (r.right > r.left)
                SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             SWP_SHOWWINDOW | SWP_NOZORDER);
            else
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            if (w->widget) w->widget->showNormal();
            send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
            if (!w->isChild()) activate_window(hwnd, WA_ACTIVE);
            return wasVisible;
        }
        // A window that is neither minimized nor maximized has nothing to restore and is simply
        // shown.
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: {
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window.
        if (!IsWindow(hwnd)) return wasVisible;
        UINT f = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
        // Children are shown in place: neither activated nor moved in the stacking order.
        if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || w->isChild()) f |= SWP_NOACTIVATE | SWP_NOZORDER;
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, f);
        return wasVisible;
    }
    default:
        return wasVisible;
    }
}

BOOL IsWindowVisible(HWND hwnd) {
    return window_visible_raw(hwnd) ? TRUE : FALSE;
}
BOOL IsIconic(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}
BOOL IsZoomed(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

// ---- Deferred positioning ----
namespace {
// The requests of one batch, in the order they came, at most one for each window.
struct DEFERRED {
    std::vector<WINDOWPOS> items;
};
std::map<uintptr_t, DEFERRED>& deferred() {
    static std::map<uintptr_t, DEFERRED> m;
    return m;
}
uintptr_t next_dwp = 0x5000;
} // namespace

// The count is only checked for being negative; the batch grows as needed.
HDWP BeginDeferWindowPos(int count) {
    if (count < 0) return nullptr;
    uintptr_t h = next_dwp += 4;
    deferred()[h] = DEFERRED{};
    return reinterpret_cast<HDWP>(h);
}

// Nothing moves yet. A null answer means that the batch or the window is unknown, and this request
// was not added.
HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    auto it = deferred().find(reinterpret_cast<uintptr_t>(dwp));
    if (it == deferred().end() || !IsWindow(hwnd)) return nullptr;
    for (WINDOWPOS& p : it->second.items)
        if (p.hwnd == hwnd) { // a later request for the same window replaces what it changes
            // A move followed by a request with only a size thus becomes one item with both, and
            // its NOSIZE flag is cleared so that the size takes effect. The place in the order
            // stays that of the first request.
            if (!(flags & SWP_NOMOVE)) {
                p.x = x;
                p.y = y;
                p.flags &= ~SWP_NOMOVE;
            }
            if (!(flags & SWP_NOSIZE)) {
                p.cx = cx;
                p.cy = cy;
                p.flags &= ~SWP_NOSIZE;
            }
            return dwp;
        }
    it->second.items.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});
    return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
    auto it = deferred().find(reinterpret_cast<uintptr_t>(dwp));
    if (it == deferred().end()) return FALSE;
    // The batch is taken out and erased before anything moves, because SetWindowPos runs handlers
    // that may open batches of their own or end this one again.
    std::vector<WINDOWPOS> items = std::move(it->second.items);
    deferred().erase(it);
    // Applied one after another; a window destroyed by an earlier step is passed over.
    for (const WINDOWPOS& p : items)
        if (IsWindow(p.hwnd)) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
    return TRUE;
}

// ---- Rectangles and coordinates ----
BOOL GetWindowRect(HWND hwnd, RECT* rc) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !rc) return FALSE;
    // A child's stored rectangle is relative to its parent, so the screen origin is computed and
    // only the size is taken from rect.
    QPoint o = window_origin_on_screen(*w);
    *rc = RECT{o.x(), o.y(), o.x() + (w->rect.right - w->rect.left), o.y() + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rc) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !rc) return FALSE;
    *rc = RECT{0, 0, w->clientWidth(), w->clientHeight()};
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !wp) return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    wp->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    // For a minimized or maximized window this is the place it would return to, if one was saved;
    // otherwise the present rectangle.
    wp->rcNormalPosition =
        (w->minimized || w->maximized) && w->normalRect.right > w->normalRect.left ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !wp) return FALSE;
    const RECT& r = wp->rcNormalPosition;
    // The new rectangle must not move a minimized or maximized window now; it is kept for the next
    // restore.
    if (w->minimized || w->maximized)
        w->normalRect = r;
    else
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // Other show commands have no effect here, so a placement read from a normal window does not
    // restore a minimized one.
    if (wp->showCmd == SW_SHOWMINIMIZED || wp->showCmd == SW_SHOWMAXIMIZED)
        ShowWindow(hwnd, int(wp->showCmd));
    return TRUE;
}

// The reverse of taking nc off a window: a client area of 0, 0, 200, 100 with 3 on each side
// becomes -3, -3, 203, 103. A child has no menu, so the menu argument is ignored for it.
BOOL AdjustWindowRectEx(RECT* rc, DWORD style, BOOL menu, DWORD ex) {
    if (!rc) return FALSE;
    bool child = style & WS_CHILD;
    RECT nc = nc_for(style, ex, child, menu && !child ? GetSystemMetrics(SM_CYMENU) : 0);
    rc->left -= nc.left;
    rc->top -= nc.top;
    rc->right += nc.right;
    rc->bottom += nc.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rc, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rc, style, menu, 0);
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !pt) return FALSE;
    QPoint o = client_origin_on_screen(*w);
    pt->x += o.x();
    pt->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !pt) return FALSE;
    QPoint o = client_origin_on_screen(*w);
    pt->x -= o.x();
    pt->y -= o.y();
    return TRUE;
}

// Null and the desktop stand for the screen, whose origin is 0, 0.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
    QPoint a, b;
    if (from && from != GetDesktopWindow()) {
        WINOBJ* w = window_raw(from);
        if (!w) return 0;
        a = client_origin_on_screen(*w);
    }
    if (to && to != GetDesktopWindow()) {
        WINOBJ* w = window_raw(to);
        if (!w) return 0;
        b = client_origin_on_screen(*w);
    }
    // One shift serves all points: from a client origin of 100, 50 to one of 30, 20 adds 70 and
    // 30.
    QPoint d = a - b;
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += d.x();
        pts[i].y += d.y();
    }
    // The shift is packed as two signed 16-bit halves. A shift of nothing also gives 0, the same
    // answer as for an unknown window.
    return MAKELONG(WORD(SHORT(d.x())), WORD(SHORT(d.y())));
}

namespace {

// Looks at direct children only and from the top of the order down, so the first hit is the one in
// front.
HWND child_at(HWND parent, QPoint screen, UINT flags) {
    WINOBJ* p = window_raw(parent);
    if (!p) return nullptr;
    QPoint origin = client_origin_on_screen(*p);
    for (HWND c : p->children) {
        WINOBJ* cw = window_raw(c);
        if (!cw) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cw->exStyle & WS_EX_TRANSPARENT)) continue;
        if (qrect(cw->rect).translated(origin).contains(screen)) return c;
    }
    return nullptr;
}

} // namespace

// Goes down from the topmost visible window at the point, one level at a time, until no child lies
// there.
HWND WindowFromPoint(POINT pt) {
    QPoint s(pt.x, pt.y);
    for (HWND h : top_level_windows()) {
        WINOBJ* w = window_raw(h);
        // A top-level rectangle is already in screen coordinates, so the point is compared
        // directly.
        if (!w || !(w->style & WS_VISIBLE) || w->minimized || !qrect(w->rect).contains(s)) continue;
        HWND cur = h;
        for (;;) {
            HWND c = child_at(cur, s, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            if (!c) return cur;
            if (!IsWindowEnabled(c)) return cur; // a disabled child answers for its parent
            cur = c;
        }
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    WINOBJ* p = window_raw(parent);
    if (!p) return nullptr;
    QPoint s = client_origin_on_screen(*p) + QPoint(pt.x, pt.y);
    // A point outside the client area gives null, while one inside that meets no child gives the
    // parent itself.
    if (!QRect(client_origin_on_screen(*p), QSize(p->clientWidth(), p->clientHeight())).contains(s))
        return nullptr;
    HWND c = child_at(parent, s, flags);
    return c ? c : parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    // A reference into the map, so the assignment below is remembered for the next call.
    bool& s = flash_states()[hwnd];
    BOOL was = s ? TRUE : FALSE;
    // With invert the state flips at each call; without it the flashing ends in the normal state.
    s = invert ? !s : false;
    if (invert) flash_counts()[hwnd]++;
    if (invert && w->widget && have_gui()) QApplication::alert(w->widget, 500);
    // When not inverted, the caption goes back to what the window's real activation says.
    send(hwnd, WM_NCACTIVATE, s ? TRUE : (active_window() == hwnd), 0);
    return was;
}

BOOL AnimateWindow(HWND hwnd, DWORD, DWORD flags) {
    if (!IsWindow(hwnd)) return FALSE;
    // The display's own effects stand for the blend; the window's state changes at once.
    if (flags & AW_HIDE) return ShowWindow(hwnd, SW_HIDE), TRUE;
    // Without AW_ACTIVATE the window appears but leaves the active window as it is.
    ShowWindow(hwnd, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    return TRUE;
}

// Counts only the calls that invert; a window that was never flashed gives 0.
int platform_test::flash_count(HWND hwnd) {
    return flash_counts()[hwnd];
}

// ---- Rectangle helpers ----
BOOL SetRect(RECT* rc, int l, int t, int r, int b) {
    if (!rc) return FALSE;
    *rc = RECT{l, t, r, b};
    return TRUE;
}
BOOL SetRectEmpty(RECT* rc) {
    return SetRect(rc, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
// A missing rectangle counts as empty, and so does one whose edges are crossed.
BOOL IsRectEmpty(const RECT* rc) {
    return !rc || rc->right <= rc->left || rc->bottom <= rc->top;
}
// Left and top belong to the rectangle, right and bottom do not, so two rectangles that share an
// edge never both contain a point.
BOOL PtInRect(const RECT* rc, POINT pt) {
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}
BOOL OffsetRect(RECT* rc, int dx, int dy) {
    if (!rc) return FALSE;
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
    return TRUE;
}
// Each side moves, so 0 to 10 grown by 2 becomes -2 to 12, and negative values shrink it.
BOOL InflateRect(RECT* rc, int dx, int dy) {
    if (!rc) return FALSE;
    rc->left -= dx;
    rc->right += dx;
    rc->top -= dy;
    rc->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Worked out in a local first, so dst may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty rectangle adds nothing, so its position must not stretch the result.
    if (IsRectEmpty(a)) {
        *dst = *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dst);
}
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = *a;
    RECT i;
    // Without an overlap nothing is cut, and the result is a as it was.
    if (!IntersectRect(&i, a, b)) return !IsRectEmpty(dst);
    // Only a cut through a whole side leaves a rectangle.
    if (i.top == a->top && i.bottom == a->bottom) {
        // With a from 0 to 100 and b covering 60 to 150 over the full height, the overlap is 60 to
        // 100; it touches the right side, so dst ends at 60. A cut from the middle touches neither
        // side and leaves a whole.
        if (i.left == a->left)
            dst->left = i.right;
        else if (i.right == a->right)
            dst->right = i.left;
    } else if (i.left == a->left && i.right == a->right) {
        if (i.top == a->top)
            dst->top = i.bottom;
        else if (i.bottom == a->bottom)
            dst->bottom = i.top;
    }
    // When b covers all of a, the edge moves onto the opposite one, and the result is set to
    // zeros.
    if (IsRectEmpty(dst)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// A shown window is drawn anew through Qt, which includes its child widgets; a hidden one gives a
// copy of its own backing image. Without a widget the image is null.
QImage platform_test::grab_window(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->widget) return QImage();
    bool shown = w->widget->isVisible();
    if (!shown) return w->backing.copy();
    return w->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window that gives no image answers false, and no file is written.
bool platform_test::save_window_image(HWND hwnd, const std::string& path) {
    QImage img = grab_window(hwnd);
    return !img.isNull() && img.save(QString::fromStdString(path));
}
