// The rebar: bands in rows, each a gripper, a title and a child window; hidden bands, the bar's
// thickness (RBN_HEIGHTCHANGE when it changes), dragging by the gripper (RBN_BEGINDRAG, or the
// owner's RB_BEGINDRAG, RB_DRAGMOVE, RB_ENDDRAG) and vertical rebars (CCS_VERT), whose rows run left
// to right and bands top to bottom.
#include <algorithm>
#include <cstring>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

// Keeps a list of bands for each window and answers the rebar's messages from it. Requests that
// change a band edit the list and then call layout, which groups the visible bands into rows, sets
// their rectangles, moves the child windows and resizes the bar itself. Painting, hit tests and
// dragging then read those stored rows and rectangles. A drag runs through drag_move and end_drag,
// whether the mouse or the owner's messages drive it. Geometry is worked out along and across the
// bar and turned into x and y last, so the same sums serve both directions.
constexpr int gripper_len = 8, border = 2;

// The program's settings come first, the results of layout last. A hidden band stays in the list
// and keeps its index, so its settings are still there when it is shown again.
struct BAND {
    UINT style = 0;
    std::string text;
    HWND child = nullptr;
    int minLen = 0, minThick = 0; // cxMinChild, cyMinChild
    // The length asked for, header included. Layout may stretch or shorten the band on screen, but
    // it does not write the result back here.
    int len = 0;                  // cx
    UINT id = 0;
    // The ideal length does not count the header; the double-click code adds it.
    int cyChild = 0, cyMax = 0, cyIntegral = 0, ideal = 0;
    LPARAM lParam = 0;
    int header = -1; // cxHeader, -1: computed
    COLORREF fore = CLR_DEFAULT, back = CLR_DEFAULT;
    int image = -1;
    // Laid out:
    int row = -1;
    // Layout does not reset this for a hidden band, so test row before relying on it.
    RECT rect{}; // in client coordinates, along/across already turned for vertical bars
};

struct RBDATA : CTLDATA {
    std::vector<BAND> bands;
    HIMAGELIST images = nullptr;
    int thickness = 0;
    // One entry per row of the last layout, indexed by a band's row.
    std::vector<int> rowThick;
    // Index of the band being dragged, -1 when none. It has to follow the band whenever a move
    // changes its index.
    int drag = -1;
    POINT dragPos{};
    // The first flag records that a drag changed something, so that end_drag knows whether to
    // report a new layout. The second tells a drag started here by the mouse, which holds the
    // capture, from one the owner drives with messages.
    bool dragged = false, ownDrag = false;
    // True while layout runs, so that the WM_SIZE caused by its own SetWindowPos does not start it
    // again.
    bool laying = false;
};

RBDATA* rb(HWND h) {
    return existing<RBDATA>(h);
}

bool vertical(HWND h) {
    return (style_of(h) & CCS_VERT) != 0;
}

bool borders(HWND h) {
    return (style_of(h) & RBS_BANDBORDERS) != 0;
}

// Along and across in client coordinates.
int along(HWND h, POINT p) {
    return vertical(h) ? p.y : p.x;
}
int across(HWND h, POINT p) {
    return vertical(h) ? p.x : p.y;
}
// Builds a rectangle from a start and an end along the bar and across it. With 10, 0, 50, 24 a
// horizontal bar gets left 10, top 0, right 50, bottom 24; a vertical one gets left 0, top 10,
// right 24, bottom 50.
RECT turn(HWND h, int a1, int c1, int a2, int c2) {
    return vertical(h) ? RECT{c1, a1, c2, a2} : RECT{a1, c1, a2, c2};
}

int visible_count(RBDATA* d) {
    return int(std::count_if(d->bands.begin(), d->bands.end(),
                             [](const BAND& b) { return !(b.style & RBBS_HIDDEN); }));
}

// Vertical bars reserve no room for the title, and paint does not draw it there either. The 4
// pixels are slack after the text.
int text_len(HWND h, const std::string& t) {
    if (t.empty() || vertical(h)) return 0;
    return text_extent(h, t).cx + 4;
}

// RBBS_NOGRIPPER wins over RBBS_GRIPPERALWAYS. Otherwise a lone visible band has no gripper, so
// showing or hiding one band can change the header width of the others.
int gripper_of(RBDATA* d, const BAND& b) {
    if (b.style & RBBS_NOGRIPPER) return 0;
    if ((b.style & RBBS_GRIPPERALWAYS) || visible_count(d) > 1) return gripper_len;
    return 0;
}

// The space before the child: a gripper and a title measured at 40 pixels give 8 + 44 + 2 = 54. A
// width set by the program, zero included, replaces the whole sum.
int header_of(HWND h, RBDATA* d, const BAND& b) {
    if (b.header >= 0) return b.header;
    return gripper_of(d, b) + text_len(h, b.text) + 2;
}

// The thickness a band asks of its row. The child edge adds 4, which layout takes off again when
// it sizes the child.
int thick_of(const BAND& b) {
    int t = (b.style & RBBS_VARIABLEHEIGHT) && b.cyChild > 0 ? b.cyChild : b.minThick;
    return std::max(0, t) + ((b.style & RBBS_CHILDEDGE) ? 4 : 0);
}

void notify_height(HWND h) {
    NMHDR hdr{};
    notify_parent(h, &hdr, RBN_HEIGHTCHANGE);
}

// Works in three passes: split the bands into rows, find each row's thickness, then settle lengths
// and place the children. It must run after a change to the bands or the window size, since the
// other functions read the row and rect values it leaves.
void layout(HWND h, RBDATA* d) {
    if (d->laying) return;
    d->laying = true;
    RECT rc = client_rect(h);
    int barLen = vertical(h) ? rc.bottom : rc.right;
    // Rows: a break, or a band whose least length does not fit, starts the next one (bands longer
    // than the row give way down to their least lengths, as below).
    std::vector<std::vector<int>> rows;
    int pos = 0;
    for (size_t i = 0; i < d->bands.size(); ++i) {
        BAND& b = d->bands[i];
        b.row = -1;
        if (b.style & RBBS_HIDDEN) continue;
        int minLen = header_of(h, d, b) + b.minLen;
        // Fitting is judged by least lengths, not by the lengths asked for. In a bar 200 long
        // without borders, least lengths of 120, 70 and 30 put the first two in one row (190) and
        // the third in the next, as 220 is too much. A band longer than the bar gets a row to
        // itself.
        if (rows.empty() || ((b.style & RBBS_BREAK) && !rows.back().empty()) ||
            (!rows.back().empty() && pos + minLen > barLen)) {
            rows.emplace_back();
            pos = 0;
        }
        rows.back().push_back(int(i));
        pos += minLen + (borders(h) ? border : 0);
    }
    d->rowThick.clear();
    int maxThick = 0;
    for (const auto& row : rows) {
        int t = 0;
        for (int i : row)
            t = std::max(t, thick_of(d->bands[size_t(i)]));
        d->rowThick.push_back(t);
        maxThick = std::max(maxThick, t);
    }
    // Without RBS_VARHEIGHT the thickest row sets the thickness of all.
    if (!(style_of(h) & RBS_VARHEIGHT))
        for (int& t : d->rowThick)
            t = maxThick;
    int c = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        int gaps = borders(h) ? border * int(row.size() - 1) : 0;
        // Lengths: each as asked (at least its least), the excess taken from the right, the rest given
        // to the last band.
        std::vector<int> lens;
        int sum = gaps;
        for (int i : row) {
            BAND& b = d->bands[size_t(i)];
            int least = header_of(h, d, b) + b.minLen;
            lens.push_back(std::max(least, b.len));
            sum += lens.back();
        }
        // Say the bar is 200 long and two bands ask for 120 each, with least lengths of 50 and
        // 100. The right one can give up only 20 of the 40 too many, the left one gives the other
        // 20, and both end at 100. If all are already at their least, the row runs past the end of
        // the bar.
        for (int k = int(row.size()) - 1; k >= 0 && sum > barLen; --k) {
            BAND& b = d->bands[size_t(row[size_t(k)])];
            int least = header_of(h, d, b) + b.minLen;
            int cut = std::min(sum - barLen, lens[size_t(k)] - least);
            lens[size_t(k)] -= cut;
            sum -= cut;
        }
        if (sum < barLen) lens.back() += barLen - sum;
        int a = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            BAND& b = d->bands[size_t(row[k])];
            b.row = int(r);
            b.rect = turn(h, a, c, a + lens[k], c + d->rowThick[r]);
            a += lens[k] + (borders(h) ? border : 0);
            if (b.child && IsWindow(b.child)) {
                int head = header_of(h, d, b);
                int t = thick_of(b) - ((b.style & RBBS_CHILDEDGE) ? 4 : 0);
                // Centres the child across the row: a child 22 thick in a row of 30 starts 4
                // pixels in.
                int c0 = c + (d->rowThick[r] - t) / 2;
                RECT cr = turn(h, along(h, POINT{b.rect.left, b.rect.top}) + head, c0,
                               along(h, POINT{b.rect.right, b.rect.bottom}), c0 + t);
                SetWindowPos(b.child, nullptr, cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        // Borders lie between rows and not after the last, so rows of 24 and 30 make 24 + 2 + 30 =
        // 56. With no visible band the total is 0.
        c += d->rowThick[r] + (borders(h) && r + 1 < rows.size() ? border : 0);
    }
    int old = d->thickness;
    d->thickness = c;
    // The bar takes the thickness of its rows unless told not to.
    DWORD st = style_of(h);
    if (!(st & CCS_NORESIZE)) {
        RECT wr;
        GetWindowRect(h, &wr);
        // SetWindowPos takes a child window's position in its parent's client coordinates, so the
        // screen rectangle is converted first. Under CCS_NOPARENTALIGN this x and y are passed
        // back unchanged.
        MapWindowPoints(nullptr, parent_of(h), reinterpret_cast<POINT*>(&wr), 2);
        int x = wr.left, y = wr.top, w = wr.right - wr.left, ht = wr.bottom - wr.top;
        WINOBJ* win = window_raw(h);
        // The rows fill the client area, so the non-client edges are added to get the thickness of
        // the window.
        int ncAcross =
            win ? (vertical(h) ? int(win->nc.left + win->nc.right) : int(win->nc.top + win->nc.bottom)) : 0;
        if (vertical(h))
            w = d->thickness + ncAcross;
        else
            ht = d->thickness + ncAcross;
        if (!(st & CCS_NOPARENTALIGN)) {
            RECT pr = client_rect(parent_of(h));
            // The low two bits hold the alignment. CCS_BOTTOM means the bottom edge, or the right
            // edge when combined with CCS_VERT.
            bool far = (st & 3) == CCS_BOTTOM;
            if (vertical(h)) {
                x = far ? int(pr.right) - w : 0;
                y = 0;
                ht = pr.bottom;
            } else {
                y = far ? int(pr.bottom) - ht : 0;
                x = 0;
                w = pr.right;
            }
        }
        SetWindowPos(h, nullptr, x, y, w, ht, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(h, nullptr, TRUE);
    // Cleared before the notice, so that a parent answering RBN_HEIGHTCHANGE with messages that
    // change the bands gets a new layout.
    d->laying = false;
    if (old != d->thickness) notify_height(h);
}

void paint(HWND h, HDC hdc, RBDATA* d) {
    RECT rc = client_rect(h);
    fill_sys(hdc, rc, COLOR_3DFACE);
    HGDIOBJ oldFont = select_font(h, hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (const BAND& b : d->bands) {
        if (b.row < 0) continue;
        int a0 = along(h, POINT{b.rect.left, b.rect.top}), c0 = across(h, POINT{b.rect.left, b.rect.top});
        int c1 = across(h, POINT{b.rect.right, b.rect.bottom});
        int g = gripper_of(d, b);
        if (g) {
            for (int k = 0; k < 2; ++k) {
                // Two raised strips, from 2 to 5 and from 5 to 8, so the second ends exactly at
                // gripper_len.
                RECT gr = turn(h, a0 + 2 + k * 3, c0 + 2, a0 + 5 + k * 3, c1 - 2);
                draw_edge(hdc, gr, EDGE_RAISED_INNER);
            }
        }
        if (!b.text.empty() && !vertical(h)) {
            RECT tr{a0 + g + 2, c0, a0 + header_of(h, d, b), c1};
            DrawText(hdc, b.text.c_str(), int(b.text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (borders(h)) {
            int a1 = along(h, POINT{b.rect.right, b.rect.bottom});
            // The separator fills the gap that layout leaves after the band.
            RECT sep = turn(h, a1, c0, a1 + border, c1);
            RECT s2 = sep;
            draw_edge(hdc, s2, EDGE_SUNKEN_OUTER);
        }
    }
    SelectObject(hdc, oldFont);
}

// Copies the members named in fMask into the band and leaves the rest alone, so it serves both a
// new band and a change to an existing one. Records come in several lengths; a null one, or one
// that ends before cyChild, fails before anything is written.
bool read_band(BAND& b, const REBARBANDINFO* bi) {
    if (!bi || bi->cbSize < offsetof(REBARBANDINFO, cyChild)) return false;
    UINT m = bi->fMask;
    // A member is present when cbSize reaches the offset of the member after it.
    auto has = [&](size_t end) { return bi->cbSize >= end; };
    if (m & RBBIM_STYLE) b.style = bi->fStyle;
    if (m & RBBIM_COLORS) {
        b.fore = bi->clrFore;
        b.back = bi->clrBack;
    }
    // A null pointer or a text callback leaves the old title in place.
    if ((m & RBBIM_TEXT) && bi->lpText && bi->lpText != LPSTR_TEXTCALLBACK) b.text = bi->lpText;
    if (m & RBBIM_IMAGE) b.image = bi->iImage;
    if (m & RBBIM_CHILD) b.child = bi->hwndChild;
    if (m & RBBIM_CHILDSIZE) {
        b.minLen = int(bi->cxMinChild);
        b.minThick = int(bi->cyMinChild);
        if (has(offsetof(REBARBANDINFO, cxIdeal))) {
            b.cyChild = int(bi->cyChild);
            b.cyMax = int(bi->cyMaxChild);
            b.cyIntegral = int(bi->cyIntegral);
        }
    }
    if (m & RBBIM_SIZE) b.len = int(bi->cx);
    if (m & RBBIM_ID) b.id = bi->wID;
    if ((m & RBBIM_IDEALSIZE) && has(offsetof(REBARBANDINFO, lParam))) b.ideal = int(bi->cxIdeal);
    if ((m & RBBIM_LPARAM) && has(offsetof(REBARBANDINFO, cxHeader))) b.lParam = bi->lParam;
    // A negative width goes back to the computed header. Reading a band's record and writing it
    // back keeps that, since -1 survives the trip through UINT.
    if ((m & RBBIM_HEADERSIZE) && has(sizeof(REBARBANDINFO))) b.header = int(bi->cxHeader);
    return true;
}

// The mirror of read_band, but it checks neither the pointer nor the least size; the caller must,
// as RB_GETBANDINFO does.
void write_band(const BAND& b, REBARBANDINFO* bi) {
    UINT m = bi->fMask;
    auto has = [&](size_t end) { return bi->cbSize >= end; };
    if (m & RBBIM_STYLE) bi->fStyle = b.style;
    if (m & RBBIM_COLORS) {
        bi->clrFore = b.fore;
        bi->clrBack = b.back;
    }
    if ((m & RBBIM_TEXT) && bi->lpText && bi->cch > 0) {
        // The count includes the closing zero: with cch 6 the title "Address" comes out as
        // "Addre".
        size_t n = std::min(b.text.size(), size_t(bi->cch - 1));
        std::memcpy(bi->lpText, b.text.data(), n);
        bi->lpText[n] = 0;
    }
    if (m & RBBIM_IMAGE) bi->iImage = b.image;
    if (m & RBBIM_CHILD) bi->hwndChild = b.child;
    if (m & RBBIM_CHILDSIZE) {
        bi->cxMinChild = UINT(b.minLen);
        bi->cyMinChild = UINT(b.minThick);
        if (has(offsetof(REBARBANDINFO, cxIdeal))) {
            bi->cyChild = UINT(b.cyChild);
            bi->cyMaxChild = UINT(b.cyMax);
            bi->cyIntegral = UINT(b.cyIntegral);
        }
    }
    if (m & RBBIM_SIZE) bi->cx = UINT(b.len);
    if (m & RBBIM_ID) bi->wID = b.id;
    if ((m & RBBIM_IDEALSIZE) && has(offsetof(REBARBANDINFO, lParam))) bi->cxIdeal = UINT(b.ideal);
    if ((m & RBBIM_LPARAM) && has(offsetof(REBARBANDINFO, cxHeader))) bi->lParam = b.lParam;
    if ((m & RBBIM_HEADERSIZE) && has(sizeof(REBARBANDINFO))) bi->cxHeader = UINT(b.header);
}

// The child must belong to the rebar before layout places it, because layout works in the rebar's
// client coordinates.
void adopt_child(HWND h, const BAND& b) {
    if (!b.child || !IsWindow(b.child)) return;
    if (GetParent(b.child) != h) SetParent(b.child, h);
    ShowWindow(b.child, (b.style & RBBS_HIDDEN) ? SW_HIDE : SW_SHOW);
}

// Returns the band under the point and sets flags to the part hit, measured from the band's start:
// first the gripper, then the rest of the header, then the child's area. Gaps between bands give
// -1 with RBHT_NOWHERE.
int hit(HWND h, RBDATA* d, POINT p, UINT& flags) {
    flags = RBHT_NOWHERE;
    for (size_t i = 0; i < d->bands.size(); ++i) {
        const BAND& b = d->bands[i];
        if (b.row < 0 || !PtInRect(&b.rect, p)) continue;
        int at = along(h, p) - along(h, POINT{b.rect.left, b.rect.top});
        int g = gripper_of(d, b);
        flags = at < g ? RBHT_GRABBER : at < header_of(h, d, b) ? RBHT_CAPTION : RBHT_CLIENT;
        return int(i);
    }
    return -1;
}

// Returns the parent's answer. With an index out of range the notice still goes out, with style,
// id and lParam left zero.
LRESULT notify_band(HWND h, UINT code, int i) {
    RBDATA* d = rb(h);
    NMREBAR nm{};
    nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
    nm.uBand = UINT(i);
    if (d && i >= 0 && i < int(d->bands.size())) {
        nm.fStyle = d->bands[size_t(i)].style;
        nm.wID = d->bands[size_t(i)].id;
        nm.lParam = d->bands[size_t(i)].lParam;
    }
    return notify_parent(h, &nm.hdr, code);
}

// Moves band i to index `to`, keeping the rows' first bands marked as breaks.
void move_band(RBDATA* d, int i, int to) {
    // The target index counts positions after the band has been taken out. References into the
    // list no longer mean the same band afterwards, so callers change styles first and move last.
    BAND b = d->bands[size_t(i)];
    d->bands.erase(d->bands.begin() + i);
    d->bands.insert(d->bands.begin() + std::clamp(to, 0, int(d->bands.size())), b);
}

// The drag of band i moved the pointer to p (client coordinates).
void drag_move(HWND h, RBDATA* d, POINT p) {
    int i = d->drag;
    // A drag whose band is gone or hidden does nothing until it ends.
    if (i < 0 || i >= int(d->bands.size()) || d->bands[size_t(i)].row < 0) return;
    int row = d->bands[size_t(i)].row;
    int rows = int(d->rowThick.size());
    int c = across(h, p);
    // Which row the pointer is over (-1 above the first, rows below the last).
    int target = -1, start = 0;
    for (int r = 0; r < rows; ++r) {
        if (c >= start && c < start + d->rowThick[size_t(r)]) target = r;
        start += d->rowThick[size_t(r)] + (borders(h) ? border : 0);
    }
    if (c >= start) target = rows;
    if (c < 0) target = -1;
    // Movement since the last call, not since the start of the drag, because dragPos is renewed
    // below.
    int moved = along(h, p) - along(h, d->dragPos);
    // A lone band pulled below its only row has no new row to make, so it counts as staying where
    // it is.
    if (target == row || (target == rows && rows == 1 && visible_count(d) == 1)) {
        // Along the row: the band before it gives or takes the length.
        int prev = -1;
        for (int k = i - 1; k >= 0; --k)
            if (d->bands[size_t(k)].row == row) {
                prev = k;
                break;
            }
        if (prev >= 0 && moved) {
            BAND& pb = d->bands[size_t(prev)];
            int width =
                along(h, POINT{pb.rect.right, pb.rect.bottom}) - along(h, POINT{pb.rect.left, pb.rect.top});
            // A band 100 long with a least length of 60 asks for 115 after a move of 15, but for
            // 60 after a move of -50. The dragged band itself needs no change here: layout shifts
            // it when the one before it grows or shrinks.
            pb.len = std::max(header_of(h, d, pb) + pb.minLen, width + moved);
            d->dragged = true;
        }
    } else {
        // Into another row, or a new one above or below.
        BAND& b = d->bands[size_t(i)];
        bool wasFirst = true;
        for (int k = 0; k < i; ++k)
            if (d->bands[size_t(k)].row == row) wasFirst = false;
        // If the dragged band led its row, the next band there takes over the break; otherwise the
        // rest of that row could join the row above.
        if (wasFirst)
            for (size_t k = size_t(i) + 1; k < d->bands.size(); ++k)
                if (d->bands[k].row == row) {
                    d->bands[k].style |= RBBS_BREAK;
                    break;
                }
        b.style &= ~RBBS_BREAK;
        if (target < 0) {
            BAND moving = b;
            int first = -1;
            for (size_t k = 0; k < d->bands.size(); ++k)
                if (d->bands[k].row >= 0 && int(k) != i) {
                    first = int(k);
                    break;
                }
            // The band that was on top gets a break, so that it does not slide up into the new
            // first row.
            if (first >= 0) d->bands[size_t(first)].style |= RBBS_BREAK;
            move_band(d, i, 0);
            d->drag = 0;
        } else if (target >= rows) {
            b.style |= RBBS_BREAK;
            move_band(d, i, int(d->bands.size()) - 1);
            d->drag = int(d->bands.size()) - 1;
        } else {
            // Before the first band of the target row that starts after the pointer.
            int at = -1, last = -1;
            for (size_t k = 0; k < d->bands.size(); ++k) {
                if (d->bands[k].row != target || int(k) == i) continue;
                last = int(k);
                if (at < 0 && along(h, POINT{d->bands[k].rect.left, d->bands[k].rect.top}) > along(h, p))
                    at = int(k);
            }
            if (at < 0) at = last + 1;
            bool first = true;
            for (size_t k = 0; k < d->bands.size(); ++k)
                if (d->bands[k].row == target && int(k) != i && int(k) < at) first = false;
            // Placed ahead of the row's first band, the dragged band has to carry the break in its
            // stead.
            if (first && at < int(d->bands.size())) {
                d->bands[size_t(at)].style &= ~RBBS_BREAK;
                b.style |= RBBS_BREAK;
            }
            // The band is taken out before it is put back, so positions behind it drop by one:
            // moving band 1 in front of band 4 means inserting at 3.
            int to = at > i ? at - 1 : at;
            move_band(d, i, to);
            d->drag = to;
        }
        d->dragged = true;
    }
    d->dragPos = p;
    layout(h, d);
}

void end_drag(HWND h, RBDATA* d) {
    if (d->drag < 0) return;
    int i = d->drag;
    bool changed = d->dragged;
    // The state is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that
    // handler would otherwise end the same drag a second time.
    d->drag = -1;
    d->dragged = false;
    d->ownDrag = false;
    if (GetCapture() == h) ReleaseCapture();
    notify_band(h, RBN_ENDDRAG, i);
    if (changed) {
        NMHDR hdr{};
        notify_parent(h, &hdr, RBN_LAYOUTCHANGED);
    }
}

POINT pos_of(HWND h, LPARAM lp) {
    // Here -1 asks for the pointer position of the current message. That is in screen coordinates,
    // and the SHORT casts keep the sign for monitors left of or above the main one.
    if (lp == -1) {
        DWORD mp = GetMessagePos();
        POINT p{SHORT(LOWORD(mp)), SHORT(HIWORD(mp))};
        ScreenToClient(h, &p);
        return p;
    }
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

namespace ctlimpl {

LRESULT rebar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    RBDATA* d = data<RBDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_CREATE:
        layout(h, d);
        return 0;
    case WM_SIZE:
        if (!d->laying) layout(h, d);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing it first would only add flicker.
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, d); });
    case WM_NOTIFY:
    case WM_COMMAND:
        // The bands' windows speak to the rebar's parent.
        return SendMessage(parent_of(h), msg, wp, lp);
    case WM_SETCURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        UINT flags;
        if (hit(h, d, p, flags) >= 0 && flags == RBHT_GRABBER) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
            // TRUE stops further handling, which could put another cursor back.
            return TRUE;
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        UINT flags;
        int i = hit(h, d, p, flags);
        if (i < 0 || flags != RBHT_GRABBER || (style_of(h) & RBS_FIXEDORDER)) return 0;
        if (notify_band(h, RBN_BEGINDRAG, i)) return 0; // the parent drags it itself
        // The parent's handler may have destroyed the window, so the data is looked up again.
        d = rb(h);
        if (!d) return 0;
        d->drag = i;
        d->dragPos = p;
        d->ownDrag = true;
        SetCapture(h);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        UINT flags;
        int i = hit(h, d, p, flags);
        if (i >= 0 && flags == RBHT_GRABBER && (style_of(h) & RBS_DBLCLKTOGGLE)) {
            BAND& b = d->bands[size_t(i)];
            int least = header_of(h, d, b) + b.minLen;
            int width =
                along(h, POINT{b.rect.right, b.rect.bottom}) - along(h, POINT{b.rect.left, b.rect.top});
            // Switches between least and large. With a header of 20, an ideal length of 150 and a
            // least length of 60, a band 200 long asks for 60, and one already at 60 asks for 170.
            // Without an ideal length it asks for 10000 and layout cuts that down to what fits.
            b.len = width > least ? least : (b.ideal > 0 ? b.ideal + header_of(h, d, b) : 10000);
            layout(h, d);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        // Drags driven by the owner ignore the mouse here and wait for RB_DRAGMOVE.
        if (d->drag >= 0 && d->ownDrag) drag_move(h, d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONUP:
        if (d->drag >= 0 && d->ownDrag) end_drag(h, d);
        return 0;
    case WM_CAPTURECHANGED:
        // lp is the window taking the capture. If it is another one, the button-up may never
        // arrive here, so the drag ends now.
        if (d->ownDrag && reinterpret_cast<HWND>(lp) != h) end_drag(h, d);
        return 0;
    case RB_INSERTBAND: {
        BAND b;
        if (!read_band(b, reinterpret_cast<const REBARBANDINFO*>(lp))) return FALSE;
        int at = int(intptr_t(wp));
        // An index of -1, or one past the end, appends.
        if (at < 0 || at > int(d->bands.size())) at = int(d->bands.size());
        d->bands.insert(d->bands.begin() + at, b);
        adopt_child(h, b);
        layout(h, d);
        return TRUE;
    }
    case RB_SETBANDINFO: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size())) return FALSE;
        HWND oldChild = d->bands[size_t(i)].child;
        if (!read_band(d->bands[size_t(i)], reinterpret_cast<const REBARBANDINFO*>(lp))) return FALSE;
        const BAND& b = d->bands[size_t(i)];
        // A replaced child is only hidden, not destroyed.
        if (b.child != oldChild && oldChild && IsWindow(oldChild)) ShowWindow(oldChild, SW_HIDE);
        adopt_child(h, b);
        layout(h, d);
        return TRUE;
    }
    case RB_GETBANDINFO: {
        int i = int(wp);
        auto* bi = reinterpret_cast<REBARBANDINFO*>(lp);
        if (i < 0 || i >= int(d->bands.size()) || !bi || bi->cbSize < offsetof(REBARBANDINFO, cyChild))
            return FALSE;
        write_band(d->bands[size_t(i)], bi);
        return TRUE;
    }
    case RB_DELETEBAND: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size())) return FALSE;
        // The parent is told while the band can still be queried. Its handler may delete bands or
        // the window, so both are checked again before the erase.
        notify_band(h, RBN_DELETINGBAND, i);
        d = rb(h);
        if (!d || i >= int(d->bands.size())) return FALSE;
        HWND child = d->bands[size_t(i)].child;
        d->bands.erase(d->bands.begin() + i);
        if (d->drag == i) d->drag = -1;
        if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
        notify_band(h, RBN_DELETEDBAND, i);
        d = rb(h);
        if (d) layout(h, d);
        return TRUE;
    }
    case RB_GETBANDCOUNT:
        return LRESULT(d->bands.size());
    case RB_GETROWCOUNT:
        return LRESULT(d->rowThick.size());
    case RB_GETROWHEIGHT: {
        int i = int(wp);
        // wp is the index of a band, not of a row; a hidden band has no row and gives 0.
        if (i < 0 || i >= int(d->bands.size()) || d->bands[size_t(i)].row < 0) return 0;
        return d->rowThick[size_t(d->bands[size_t(i)].row)];
    }
    case RB_GETBARHEIGHT:
        return d->thickness;
    case RB_IDTOINDEX:
        for (size_t i = 0; i < d->bands.size(); ++i)
            if (d->bands[i].id == UINT(wp)) return LRESULT(i);
        return -1;
    case RB_SHOWBAND: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size())) return FALSE;
        BAND& b = d->bands[size_t(i)];
        if (lp)
            b.style &= ~RBBS_HIDDEN;
        else
            b.style |= RBBS_HIDDEN;
        if (b.child && IsWindow(b.child)) ShowWindow(b.child, lp ? SW_SHOW : SW_HIDE);
        layout(h, d);
        return TRUE;
    }
    case RB_MOVEBAND: {
        int from = int(wp), to = int(lp);
        if (from < 0 || from >= int(d->bands.size()) || to < 0 || to >= int(d->bands.size())) return FALSE;
        // The break style travels with the band, so a move can also change where rows start.
        move_band(d, from, to);
        layout(h, d);
        return TRUE;
    }
    case RB_GETRECT: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size()) || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = d->bands[size_t(i)].rect;
        return TRUE;
    }
    case RB_GETBANDBORDERS: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size()) || !lp) return 0;
        int head = header_of(h, d, d->bands[size_t(i)]);
        *reinterpret_cast<RECT*>(lp) = vertical(h) ? RECT{0, head, 0, 0} : RECT{head, 0, 0, 0};
        return 0;
    }
    case RB_HITTEST: {
        auto* ht = reinterpret_cast<RBHITTESTINFO*>(lp);
        if (!ht) return -1;
        ht->iBand = hit(h, d, ht->pt, ht->flags);
        return ht->iBand;
    }
    case RB_SETBARINFO: {
        auto* ri = reinterpret_cast<const REBARINFO*>(lp);
        if (!ri) return FALSE;
        // The rebar keeps just the handle; nothing here destroys the list.
        if (ri->fMask & RBIM_IMAGELIST) d->images = ri->himl;
        return TRUE;
    }
    case RB_GETBARINFO: {
        auto* ri = reinterpret_cast<REBARINFO*>(lp);
        if (!ri) return FALSE;
        if (ri->fMask & RBIM_IMAGELIST) ri->himl = d->images;
        return TRUE;
    }
    case RB_BEGINDRAG: {
        int i = int(wp);
        if (i < 0 || i >= int(d->bands.size())) return 0;
        d->drag = i;
        d->dragPos = pos_of(h, lp);
        // With this false and no capture taken, the owner has to send the moves and the end
        // itself.
        d->ownDrag = false;
        d->dragged = false;
        return 0;
    }
    case RB_DRAGMOVE:
        if (d->drag >= 0) drag_move(h, d, pos_of(h, lp));
        return 0;
    case RB_ENDDRAG:
        end_drag(h, d);
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
