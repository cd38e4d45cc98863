// Invalidation and painting: update regions, WM_PAINT, BeginPaint and EndPaint, window device
// contexts (they draw into the window's backing image, so GetDC works outside painting too), the
// non-client area and scrolling.
#include <QPainter>
#include <cstring>

#include "platform/gdiobj.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace {

QRegion client_area(const WINOBJ& w) {
    return QRegion(0, 0, w.clientWidth(), w.clientHeight());
}

QRect qrect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT rect_of(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int region_type(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void flush_nc(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->ncDirty || !window_visible(*w)) return;
    w->ncDirty = false;
    send(hwnd, WM_NCPAINT, 1, 0);
}

void erase_now(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->erasePending) return;
    w->erasePending = false;
    HDC hdc = GetDC(hwnd);
    if (DCOBJ* d = gdiimpl::dc(hdc)) d->sysClip = w->update;
    send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (DCOBJ* d = gdiimpl::dc(hdc)) d->sysClip.reset();
    ReleaseDC(hwnd, hdc);
}

} // namespace

namespace winimpl {

void invalidate_client(WINOBJ& w, const QRegion& r, bool erase) {
    QRegion add = r.intersected(client_area(w));
    if (add.isEmpty()) return;
    w.update += add;
    if (erase) w.erasePending = true;
    wake_ui();
}

bool find_paint(MSG* out, HWND filter) {
    for (HWND h : all_windows()) {
        WINOBJ* w = window_raw(h);
        if (!w || !window_visible(*w)) continue;
        if (filter && filter != reinterpret_cast<HWND>(-1) && h != filter && !IsChild(filter, h)) continue;
        if (filter == reinterpret_cast<HWND>(-1)) continue;
        if (w->ncDirty) flush_nc(h);
        w = window_raw(h);
        if (!w) continue;
        if (w->update.isEmpty() && !w->internalPaint) continue;
        *out = MSG{h, WM_PAINT, 0, 0, now_ms(), {0, 0}, 0};
        return true;
    }
    return false;
}

// Borders of the window's own non-client area, in the system colours.
void paint_default_nc(WINOBJ& w) {
    if (w.backing.isNull()) return;
    int W = w.rect.right - w.rect.left, H = w.rect.bottom - w.rect.top;
    QPainter p(&w.backing);
    auto col = [](int i) { return gdiimpl::qcolor(GetSysColor(i)); };
    QRect r(0, 0, W, H);
    auto frame = [&](const QColor& tl, const QColor& br) {
        if (r.width() <= 0 || r.height() <= 0) return;
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        r.adjust(1, 1, -1, -1);
    };
    bool framed = w.isChild() || !((w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_THICKFRAME));
    if (framed) {
        if (w.style & (WS_THICKFRAME | WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
            int n =
                (w.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
            frame(col(COLOR_3DLIGHT), col(COLOR_3DDKSHADOW));
            frame(col(COLOR_3DHILIGHT), col(COLOR_3DSHADOW));
            for (int i = 2; i < n; ++i)
                frame(col(COLOR_3DFACE), col(COLOR_3DFACE));
        } else if (w.style & WS_BORDER) {
            frame(col(COLOR_WINDOWFRAME), col(COLOR_WINDOWFRAME));
        }
    }
    if (w.exStyle & WS_EX_CLIENTEDGE) {
        frame(col(COLOR_3DSHADOW), col(COLOR_3DHILIGHT));
        frame(col(COLOR_3DDKSHADOW), col(COLOR_3DLIGHT));
    }
    if (w.exStyle & WS_EX_STATICEDGE) frame(col(COLOR_3DSHADOW), col(COLOR_3DHILIGHT));
    if (w.isChild() && (w.style & WS_CAPTION) == WS_CAPTION) {
        int ch = w.nc.top - (r.top());
        QRect cap(r.left(), r.top(), r.width(), std::max(0, ch));
        bool active = active_window() == top_level_of(w.handle);
        p.fillRect(cap, col(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        p.setPen(col(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        p.drawText(cap.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, from_ansi(w.text.c_str()));
    }
    p.end();
    widget_changed(w, QRect(0, 0, W, H));
}

} // namespace winimpl

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (!hwnd) {
        for (HWND h : top_level_windows())
            InvalidateRect(h, nullptr, erase);
        return TRUE;
    }
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    invalidate_client(*w, rc ? QRegion(qrect(*rc)) : client_area(*w), erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    invalidate_client(*w, rgn && gdiimpl::is_region(rgn) ? gdiimpl::region_of(rgn) : client_area(*w), erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    if (!rc) {
        w->update = QRegion();
        w->internalPaint = false;
        w->erasePending = false;
    } else {
        w->update -= QRegion(qrect(*rc));
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    if (!rgn || !gdiimpl::is_region(rgn)) return ValidateRect(hwnd, nullptr);
    w->update -= gdiimpl::region_of(rgn);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rc, BOOL erase) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    if (rc) *rc = w->update.isEmpty() ? RECT{0, 0, 0, 0} : rect_of(w->update.boundingRect());
    if (erase && !w->update.isEmpty()) erase_now(hwnd);
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !gdiimpl::is_region(rgn)) return RGN_ERROR;
    gdiimpl::region_of(rgn) = w->update;
    int t = region_type(w->update);
    if (erase && !w->update.isEmpty()) erase_now(hwnd);
    return t;
}

BOOL UpdateWindow(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    flush_nc(hwnd);
    w = window_raw(hwnd);
    if (w && window_visible(*w) && (!w->update.isEmpty() || w->internalPaint)) send(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
    if (!hwnd) {
        for (HWND h : top_level_windows())
            RedrawWindow(h, rc, rgn, flags);
        return TRUE;
    }
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    QRegion r = rgn && gdiimpl::is_region(rgn) ? gdiimpl::region_of(rgn)
                : rc                           ? QRegion(qrect(*rc))
                                               : client_area(*w);
    if (flags & RDW_INVALIDATE) {
        invalidate_client(*w, r, flags & RDW_ERASE);
        if (flags & RDW_FRAME) w->ncDirty = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
        w->update -= r;
        if (flags & RDW_NOFRAME) w->ncDirty = false;
        if (flags & RDW_NOERASE) w->erasePending = false;
    }
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if (flags & RDW_ALLCHILDREN) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW & ~RDW_ERASENOW);
    }
    if (flags & (RDW_ERASENOW | RDW_UPDATENOW)) {
        flush_nc(hwnd);
        erase_now(hwnd);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(hwnd);
        if (flags & RDW_ALLCHILDREN) {
            WINOBJ* ww = window_raw(hwnd);
            std::vector<HWND> kids = ww ? ww->children : std::vector<HWND>{};
            for (HWND c : kids)
                RedrawWindow(c, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || !ps) return nullptr;
    flush_nc(hwnd);
    if (!IsWindow(hwnd)) return nullptr;
    HDC hdc = GetDC(hwnd);
    DCOBJ* d = gdiimpl::dc(hdc);
    if (!d) return nullptr;
    QRegion region = w->update.intersected(client_area(*w));
    w->update = QRegion();
    w->internalPaint = false;
    d->sysClip = region;
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = region.isEmpty() ? RECT{0, 0, 0, 0} : rect_of(region.boundingRect());
    ps->fErase = TRUE;
    if (w->erasePending) {
        w->erasePending = false;
        ps->fErase = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    }
    w->inPaint++;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    WINOBJ* w = window_raw(hwnd);
    if (!ps) return FALSE;
    if (DCOBJ* d = gdiimpl::dc(ps->hdc)) d->sysClip.reset();
    if (w && w->inPaint > 0) w->inPaint--;
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    if (w->cls->style & (CS_OWNDC | CS_CLASSDC)) {
        if (!gdiimpl::dc(w->ownDC)) {
            w->ownDC = gdiimpl::create_window_dc(hwnd, false);
            if (DCOBJ* d = gdiimpl::dc(w->ownDC)) d->ownDC = true;
        }
        return w->ownDC;
    }
    return gdiimpl::create_window_dc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!window_raw(hwnd)) return nullptr;
    return gdiimpl::create_window_dc(hwnd, true);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    HDC hdc = (flags & DCX_WINDOW) ? GetWindowDC(hwnd) : GetDC(hwnd);
    DCOBJ* d = gdiimpl::dc(hdc);
    if (d && clip && gdiimpl::is_region(clip)) {
        QRegion r = gdiimpl::region_of(clip);
        if (flags & DCX_INTERSECTRGN) d->sysClip = r;
        if (flags & DCX_EXCLUDERGN) {
            WINOBJ* w = window_raw(hwnd);
            QRegion all(0, 0, w ? w->rect.right - w->rect.left : 0, w ? w->rect.bottom - w->rect.top : 0);
            d->sysClip = all.subtracted(r);
        }
    }
    return hdc;
}

int ReleaseDC(HWND, HDC hdc) {
    DCOBJ* d = gdiimpl::dc(hdc);
    if (!d) return 0;
    if (d->ownDC) return 1;
    DeleteDC(hdc);
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    DCOBJ* d = gdiimpl::dc(hdc);
    return d && d->kind == DCOBJ::Window ? d->hwnd : nullptr;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rc, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w) return RGN_ERROR;
    QRect area = rc ? qrect(*rc) : QRect(0, 0, w->clientWidth(), w->clientHeight());
    QRect cl = (clip ? qrect(*clip) : QRect(0, 0, w->clientWidth(), w->clientHeight()))
                   .intersected(QRect(0, 0, w->clientWidth(), w->clientHeight()));
    QRect src = area.intersected(cl);
    QRegion exposed;
    if (!src.isEmpty() && (dx || dy)) {
        QPoint off(w->nc.left, w->nc.top);
        QRect dst = src.translated(dx, dy).intersected(cl);
        // The image pixels move, as many a device pixel as the backing image has.
        QImage& img = w->backing;
        const QRect from = gdiimpl::image_rect(img, src.translated(off)) & img.rect();
        const QImage part = img.copy(from);
        const QPoint shift =
            gdiimpl::image_rect(img, src.translated(off + QPoint(dx, dy))).topLeft() - from.topLeft();
        const QRect to = gdiimpl::image_rect(img, dst.translated(off)) & img.rect();
        for (int y = to.top(); y <= to.bottom(); ++y) {
            const int sy = y - shift.y() - from.top();
            if (sy < 0 || sy >= part.height()) continue;
            const int x0 = std::max(to.left(), from.left() + shift.x()),
                      x1 = std::min(to.right(), from.right() + shift.x());
            if (x1 < x0) continue;
            std::memcpy(reinterpret_cast<uint32_t*>(img.scanLine(y)) + x0,
                        reinterpret_cast<const uint32_t*>(part.constScanLine(sy)) +
                            (x0 - shift.x() - from.left()),
                        size_t(x1 - x0 + 1) * 4);
        }
        exposed = QRegion(src).subtracted(QRegion(dst));
        // The part of the update region that moved moves with the pixels.
        QRegion movedUpdate = w->update.intersected(src).translated(dx, dy).intersected(cl);
        w->update = w->update.subtracted(src) + movedUpdate;
        widget_changed(*w, cl.translated(off));
    }
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            WINOBJ* cw = window_raw(c);
            if (!cw) continue;
            if (!rc || qrect(cw->rect).intersects(area))
                SetWindowPos(c, nullptr, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (flags & SW_INVALIDATE) invalidate_client(*w, exposed, flags & SW_ERASE);
    if (update && gdiimpl::is_region(update)) gdiimpl::region_of(update) = exposed;
    if (updateRect) *updateRect = exposed.isEmpty() ? RECT{0, 0, 0, 0} : rect_of(exposed.boundingRect());
    return region_type(exposed);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rc, const RECT* clip) {
    return ScrollWindowEx(hwnd, dx, dy, rc, clip, nullptr, nullptr,
                          SW_INVALIDATE | (rc ? 0 : SW_SCROLLCHILDREN)) != RGN_ERROR;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}
