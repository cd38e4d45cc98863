// The header control: the column titles of a list view, clicked (HDS_BUTTONS) and sized by dragging
// a divider, each reported to the parent with WM_NOTIFY.
#include <cstring>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

// Tracks column widths and mouse state for a header window and asks its parent before most changes
// take effect. A press is placed by hit and becomes either a divider drag or a button press; that
// state stays in HDRDATA until the release or a loss of the capture ends it. Drags change a width
// through set_width, which asks the parent, stores the width and then reports it, and HDM_SETITEM
// keeps the same order. Item positions are not stored but summed from the widths, so painting and
// hit tests agree after any change.
struct HDRITEM {
    std::string text;
    int width = 50;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
};

struct HDRDATA : CTLDATA {
    std::vector<HDRITEM> items;
    int pressed = -1;  // the item held down
    int tracking = -1; // the item whose divider is dragged
    // Pointer x and item width at the press. The width is worked out afresh from them on each
    // move, so a drag from x 102 with width 100 to x 130 gives 128, and clamping on the way leaves
    // no error behind.
    int trackStart = 0, widthStart = 0;
    // Whether the pointer is over the pressed item, which decides both the sunken look and whether
    // the release counts as a click.
    bool inside = false;
};

constexpr int divider_grab = 4;

int item_left(HDRDATA* d, int i) {
    int x = 0;
    for (int k = 0; k < i; ++k)
        x += d->items[size_t(k)].width;
    return x;
}

RECT item_rect(HWND h, HDRDATA* d, int i) {
    RECT rc = client_rect(h);
    int x = item_left(d, i);
    return RECT{x, 0, x + d->items[size_t(i)].width, rc.bottom};
}

// The item under a point and whether it is on the item's right divider.
int hit(HWND h, HDRDATA* d, POINT p, bool& divider) {
    divider = false;
    RECT rc = client_rect(h);
    if (p.y < 0 || p.y >= rc.bottom) return -1;
    // Right to left, because an item of width 0 shares its right edge with the item before it and
    // has to be tried first.
    for (int i = int(d->items.size()) - 1; i >= 0; --i) {
        RECT r = item_rect(h, d, i);
        // With item 0 ending at 100 and an item 1 of width 0 ending there too, x 102 takes item
        // 1's divider, so a closed column can be dragged open again, while x 98 passes it by and
        // takes item 0's.
        if (std::abs(p.x - r.right) <= divider_grab && (d->items[size_t(i)].width > 0 || p.x >= r.right)) {
            divider = true;
            return i;
        }
    }
    // Away from the dividers the right edge is excluded, so a shared edge belongs to one item and
    // an item of width 0 is not hit here.
    for (int i = 0; i < int(d->items.size()); ++i) {
        RECT r = item_rect(h, d, i);
        if (p.x >= r.left && p.x < r.right) return i;
    }
    return -1;
}

LRESULT notify(HWND h, UINT code, int item, HDITEM* hi = nullptr) {
    NMHEADER nm{};
    nm.iItem = item;
    nm.iButton = 0;
    nm.pitem = hi;
    return notify_parent(h, &nm.hdr, code);
}

void set_width(HWND h, HDRDATA* d, int i, int width) {
    HDITEM hi{};
    hi.mask = HDI_WIDTH;
    hi.cxy = std::max(0, width);
    // A nonzero answer refuses the change. The parent may also write another width into hi.cxy,
    // and that one is stored and reported below.
    if (notify(h, HDN_ITEMCHANGING, i, &hi)) return;
    d->items[size_t(i)].width = hi.cxy;
    InvalidateRect(h, nullptr, FALSE);
    notify(h, HDN_ITEMCHANGED, i, &hi);
}

void fill_item(const HDRITEM& it, HDITEM* hi) {
    if (hi->mask & HDI_WIDTH) hi->cxy = it.width;
    if (hi->mask & HDI_FORMAT) hi->fmt = it.fmt;
    if (hi->mask & HDI_LPARAM) hi->lParam = it.lParam;
    if ((hi->mask & HDI_TEXT) && hi->pszText && hi->cchTextMax > 0) {
        // One byte is kept for the terminator, so with cchTextMax 5 the text "Total" comes back as
        // "Tota".
        size_t n = std::min(it.text.size(), size_t(hi->cchTextMax - 1));
        std::memcpy(hi->pszText, it.text.data(), n);
        hi->pszText[n] = 0;
    }
}

// Fields not named in the mask keep their value, which for a new item is the default from HDRITEM.
void take_item(HDRITEM& it, const HDITEM* hi) {
    if (hi->mask & HDI_WIDTH) it.width = std::max(0, hi->cxy);
    if (hi->mask & HDI_FORMAT) it.fmt = hi->fmt;
    if (hi->mask & HDI_LPARAM) it.lParam = hi->lParam;
    if ((hi->mask & HDI_TEXT) && hi->pszText && hi->pszText != LPSTR_TEXTCALLBACK) it.text = hi->pszText;
}

void paint(HWND h, HDC hdc, HDRDATA* d) {
    RECT rc = client_rect(h);
    HGDIOBJ oldFont = select_font(h, hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    for (size_t i = 0; i < d->items.size(); ++i) {
        RECT r = item_rect(h, d, int(i));
        bool down = int(i) == d->pressed && d->inside;
        if (r.right > r.left) {
            draw_button_face(hdc, r, down, false, down);
            RECT t{r.left + 6, r.top, r.right - 6, r.bottom};
            if (down) OffsetRect(&t, 1, 1);
            UINT just = (d->items[i].fmt & HDF_RIGHT)    ? DT_RIGHT
                        : (d->items[i].fmt & HDF_CENTER) ? DT_CENTER
                                                         : DT_LEFT;
            const std::string& s = d->items[i].text;
            DrawText(hdc, s.c_str(), int(s.size()), &t,
                     just | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        x = r.right;
    }
    // The bar past the last item gets an empty raised face, drawn 2 pixels too wide so that its
    // right edge lies outside the client area.
    if (x < rc.right) draw_button_face(hdc, RECT{x, 0, rc.right + 2, rc.bottom}, false, false);
    SelectObject(hdc, oldFont);
}

} // namespace

namespace ctlimpl {

LRESULT header_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    HDRDATA* d = data<HDRDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, d); });
    case WM_SETCURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        bool div = false;
        if (hit(h, d, p, div) >= 0 && div) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool div = false;
        int i = hit(h, d, p, div);
        if (i < 0) return 0;
        if (div) {
            if (notify(h, HDN_BEGINTRACK, i)) return 0; // the parent refused
            d->tracking = i;
            d->trackStart = p.x;
            d->widthStart = d->items[size_t(i)].width;
        } else if (style_of(h) & HDS_BUTTONS) {
            d->pressed = i;
            d->inside = true;
            InvalidateRect(h, nullptr, FALSE);
        } else {
            return 0;
        }
        // The capture keeps moves and the release coming here after the pointer leaves the window;
        // without it a drag could be left open.
        SetCapture(h);
        return 0;
    }
    case WM_RBUTTONUP: {
        // A right click anywhere on the header (item -1 past the last column), for a context menu.
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool div = false;
        notify(h, NM_RCLICK, hit(h, d, p, div));
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool div = false;
        int i = hit(h, d, p, div);
        if (i >= 0 && div)
            notify(h, HDN_DIVIDERDBLCLICK, i);
        else if (i >= 0)
            notify(h, HDN_ITEMDBLCLICK, i);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (d->tracking >= 0) {
            HDITEM hi{};
            hi.mask = HDI_WIDTH;
            hi.cxy = std::max(0, d->widthStart + p.x - d->trackStart);
            // Without HDS_FULLDRAG the column keeps its width until the release. A nonzero answer
            // to HDN_TRACK skips just this step, not the whole drag.
            if (!notify(h, HDN_TRACK, d->tracking, &hi) && (style_of(h) & HDS_FULLDRAG))
                set_width(h, d, d->tracking, hi.cxy);
        } else if (d->pressed >= 0) {
            RECT r = item_rect(h, d, d->pressed);
            bool in = PtInRect(&r, p) != FALSE;
            if (in != d->inside) {
                d->inside = in;
                InvalidateRect(h, nullptr, FALSE);
            }
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int tracked = d->tracking, pressed = d->pressed;
        bool inside = d->inside;
        // Reset before ReleaseCapture, because the WM_CAPTURECHANGED it causes must not find a
        // drag in progress. The copies taken above carry the work on.
        d->tracking = d->pressed = -1;
        d->inside = false;
        if (GetCapture() == h) ReleaseCapture();
        if (tracked >= 0) {
            HDITEM hi{};
            hi.mask = HDI_WIDTH;
            hi.cxy = std::max(0, d->widthStart + p.x - d->trackStart);
            notify(h, HDN_ENDTRACK, tracked, &hi);
            set_width(h, d, tracked, hi.cxy);
        } else if (pressed >= 0) {
            InvalidateRect(h, nullptr, FALSE);
            if (inside) notify(h, HDN_ITEMCLICK, pressed);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture cancels the action without HDN_ENDTRACK or a click. Widths already
        // set during a full drag stay as they are.
        if (reinterpret_cast<HWND>(lp) != h && (d->tracking >= 0 || d->pressed >= 0)) {
            d->tracking = d->pressed = -1;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case HDM_GETITEMCOUNT:
        return LRESULT(d->items.size());
    case HDM_INSERTITEM: {
        auto* hi = reinterpret_cast<const HDITEM*>(lp);
        if (!hi) return -1;
        HDRITEM it;
        take_item(it, hi);
        // An index past the end appends and a negative one inserts at the front; the index really
        // used is returned.
        int at = std::clamp(int(wp), 0, int(d->items.size()));
        d->items.insert(d->items.begin() + at, it);
        InvalidateRect(h, nullptr, FALSE);
        return at;
    }
    case HDM_DELETEITEM:
        if (int(wp) < 0 || int(wp) >= int(d->items.size())) return FALSE;
        d->items.erase(d->items.begin() + int(wp));
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case HDM_GETITEM:
        if (int(wp) < 0 || int(wp) >= int(d->items.size()) || !lp) return FALSE;
        fill_item(d->items[size_t(wp)], reinterpret_cast<HDITEM*>(lp));
        return TRUE;
    case HDM_SETITEM: {
        if (int(wp) < 0 || int(wp) >= int(d->items.size()) || !lp) return FALSE;
        auto* hi = reinterpret_cast<const HDITEM*>(lp);
        // The parent is shown a copy, so what it writes there does not reach the item, unlike the
        // width in set_width.
        HDITEM copy = *hi;
        if (notify(h, HDN_ITEMCHANGING, int(wp), &copy)) return FALSE;
        take_item(d->items[size_t(wp)], hi);
        InvalidateRect(h, nullptr, FALSE);
        notify(h, HDN_ITEMCHANGED, int(wp), &copy);
        return TRUE;
    }
    // Works out the header's place and takes its height off the top of the caller's rectangle.
    // Nothing is moved here; the caller does that with the WINDOWPOS. With HDS_HIDDEN the height
    // is 0 and the rectangle stays whole.
    case HDM_LAYOUT: {
        auto* l = reinterpret_cast<HDLAYOUT*>(lp);
        if (!l || !l->prc || !l->pwpos) return FALSE;
        TEXTMETRIC tm = font_metrics(h);
        int height = (style_of(h) & HDS_HIDDEN) ? 0 : int(tm.tmHeight) + 6;
        *l->pwpos = WINDOWPOS{h, nullptr, l->prc->left, l->prc->top, l->prc->right - l->prc->left, height, 0};
        l->prc->top += height;
        return TRUE;
    }
    case HDM_GETITEMRECT:
        if (int(wp) < 0 || int(wp) >= int(d->items.size()) || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = item_rect(h, d, int(wp));
        return TRUE;
    case HDM_HITTEST: {
        auto* ht = reinterpret_cast<HDHITTESTINFO*>(lp);
        if (!ht) return -1;
        bool div = false;
        ht->iItem = hit(h, d, ht->pt, div);
        ht->flags = ht->iItem < 0 ? HHT_NOWHERE : div ? HHT_ONDIVIDER : HHT_ONHEADER;
        return ht->iItem;
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
