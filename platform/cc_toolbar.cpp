// The toolbar: buttons of an image list in a row (or a column with CCS_VERT), plain, check and
// check-group buttons and separators, hot tracking with TBN_HOTITEMCHANGE, clicks reported as
// WM_COMMAND, tips through a tooltip of its own (TBSTYLE_TOOLTIPS), and NM_CUSTOMDRAW stages.
#include <cstring>

#include "platform/ctlimpl.h"

using namespace winimpl;
using namespace ctlimpl;

namespace {

// Holds a toolbar's buttons as a list and computes their rectangles afresh whenever painting, hit
// testing, tips or size queries need them. Messages edit the list and then call changed if buttons
// may shift, or just invalidate if only the look differs. A mouse press is remembered in pressed
// and inside until the button comes up, when click updates the check states and tells the parent.
// Hot tracking goes through set_hot, which asks the parent first. After a call to the parent, code
// that still needs the toolbar's data looks it up again.
constexpr UINT_PTR hot_timer = 1;
constexpr int separator_width = 8;

struct TBBTN {
    // For a separator this is its width, not an image index; 0 or less gives separator_width.
    int image = 0;
    int id = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    DWORD_PTR data = 0;
    INT_PTR string = 0;
    int cx = 0; // a width of its own (TBIF_SIZE), 0: the standard width
};

struct TBDATA : CTLDATA {
    std::vector<TBBTN> buttons;
    // Size of the records the program passes. It selects the format in read_button and
    // write_button and is the step between records in TB_ADDBUTTONS.
    size_t structSize = sizeof(TBBUTTON);
    SIZE bitmap{16, 15};
    SIZE padding{7, 6};
    SIZE button{0, 0}; // 0: bitmap + padding
    HIMAGELIST images = nullptr, disabled = nullptr, hot = nullptr;
    HWND tips = nullptr;
    std::vector<UINT_PTR> tipIds; // the tools the toolbar gave its tooltip
    int hotItem = -1;
    // Index of the button held down by the mouse, -1 when none. It is separate from
    // TBSTATE_PRESSED, which the program sets.
    int pressed = -1;
    // Whether the pointer is over the held button. Only then does the press show, and only then
    // does letting go count as a click.
    bool inside = false;
    DWORD ex = 0;
    // Written by layout, so it is only as fresh as the last call.
    int rows = 1;
};

TBDATA* tb(HWND h) {
    return existing<TBDATA>(h);
}

bool vertical(HWND h) {
    return (style_of(h) & CCS_VERT) != 0;
}

// Room for the divider, a dark and a light line that paint draws along the top edge.
int top_margin(HWND h) {
    return (style_of(h) & CCS_NODIVIDER) || vertical(h) ? 0 : 2;
}

// With the defaults this is 16 + 7 by 15 + 6, so 23 by 21. A set width of 0 falls back to the sum,
// whatever the set height.
SIZE button_size(TBDATA* d) {
    if (d->button.cx > 0) return d->button;
    return SIZE{d->bitmap.cx + d->padding.cx, d->bitmap.cy + d->padding.cy};
}

bool is_sep(const TBBTN& b) {
    return (b.style & BTNS_SEP) != 0;
}

// The rectangles of the buttons, laid out in a row (wrapped when TBSTYLE_WRAPABLE) or a column.
std::vector<RECT> layout(HWND h, TBDATA* d) {
    // Returns one rectangle per button in list order, so callers use a button's index on it
    // directly. It also stores the row count in the toolbar's data.
    std::vector<RECT> out;
    SIZE bs = button_size(d);
    RECT rc = client_rect(h);
    int x = 0, y = top_margin(h);
    int rows = 1;
    for (const TBBTN& b : d->buttons) {
        if (b.state & TBSTATE_HIDDEN) {
            // An empty rectangle keeps the indexes in step with the list, and PtInRect never
            // matches it.
            out.push_back(RECT{x, y, x, y});
            continue;
        }
        int len = is_sep(b) ? (b.image > 0 ? b.image : separator_width) : (b.cx > 0 ? b.cx : int(bs.cx));
        if (vertical(h)) {
            // In a column a separator's width becomes its height, and buttons take the standard
            // size even if they have a width of their own.
            int hgt = is_sep(b) ? len : int(bs.cy);
            out.push_back(RECT{0, y, int(bs.cx), y + hgt});
            y += hgt;
            continue;
        }
        // In a client area 100 wide, buttons of 40 stand at 0 and 40; the third would end at 120,
        // so it starts the next row. The test on x keeps a button wider than the bar from leaving
        // an empty row before it. A separator does not wrap by itself.
        if ((style_of(h) & TBSTYLE_WRAPABLE) && x > 0 && x + len > rc.right && !is_sep(b)) {
            x = 0;
            y += bs.cy;
            ++rows;
        }
        out.push_back(RECT{x, y, x + len, y + int(bs.cy)});
        x += len;
        if (b.state & TBSTATE_WRAP) {
            x = 0;
            y += bs.cy;
            ++rows;
        }
    }
    d->rows = rows;
    return out;
}

int index_of(TBDATA* d, int id) {
    for (size_t i = 0; i < d->buttons.size(); ++i)
        if (d->buttons[i].id == id) return int(i);
    return -1;
}

// Disabled buttons are found too, so the callers test TBSTATE_ENABLED themselves.
int button_at(HWND h, TBDATA* d, POINT p) {
    std::vector<RECT> r = layout(h, d);
    for (size_t i = 0; i < r.size(); ++i)
        if (!is_sep(d->buttons[i]) && !(d->buttons[i].state & TBSTATE_HIDDEN) && PtInRect(&r[i], p))
            return int(i);
    return -1;
}

// Each button is a tool of the tooltip, its tip asked of the toolbar's parent (TTN_GETDISPINFO).
void update_tips(HWND h, TBDATA* d) {
    if (!d->tips) return;
    // The old tools are removed by the ids saved last time, because the buttons may since have
    // been deleted or given other ids.
    for (UINT_PTR id : d->tipIds) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = h;
        ti.uId = id;
        SendMessage(d->tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
    d->tipIds.clear();
    std::vector<RECT> r = layout(h, d);
    for (size_t i = 0; i < d->buttons.size(); ++i) {
        if (is_sep(d->buttons[i])) continue;
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        // TTF_SUBCLASS lets the tooltip watch the toolbar's mouse messages itself, so none are
        // relayed to it here.
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = h;
        ti.uId = UINT_PTR(d->buttons[i].id);
        ti.rect = r[i];
        ti.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(d->tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        d->tipIds.push_back(ti.uId);
    }
}

// For changes that may move buttons: the tooltip holds rectangles of its own, which would
// otherwise stay at the old places.
void changed(HWND h, TBDATA* d) {
    update_tips(h, d);
    InvalidateRect(h, nullptr, TRUE);
}

void set_hot(HWND h, TBDATA* d, int i, DWORD why) {
    // Mouse moves within the hot button end here and send no notice.
    if (i == d->hotItem) return;
    NMTBHOTITEM nm{};
    nm.idOld = d->hotItem >= 0 && d->hotItem < int(d->buttons.size()) ? d->buttons[size_t(d->hotItem)].id : 0;
    nm.idNew = i >= 0 ? d->buttons[size_t(i)].id : 0;
    nm.dwFlags = why | (d->hotItem < 0 ? HICF_ENTERING : 0) | (i < 0 ? HICF_LEAVING : 0);
    if (notify_parent(h, &nm.hdr, TBN_HOTITEMCHANGE)) return; // the parent keeps the old one
    // The handler may have destroyed the toolbar.
    d = tb(h);
    if (!d) return;
    d->hotItem = i;
    InvalidateRect(h, nullptr, FALSE);
    // Once the pointer has left the window no mouse move arrives to say so, hence a timer that
    // checks every 100 ms where the pointer is. Setting it again with the same id replaces the
    // running one.
    if (i >= 0)
        SetTimer(h, hot_timer, 100, nullptr);
    else
        KillTimer(h, hot_timer);
}

// A click: check buttons toggle, a check group keeps one checked; the parent hears the command.
void click(HWND h, TBDATA* d, int i) {
    TBBTN& b = d->buttons[size_t(i)];
    // BTNS_CHECKGROUP is the group and check bits together, so the masked value is compared with
    // the whole. A plain check button has one of the two and would pass a test for nonzero.
    if ((b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
        // The group: the neighbouring check-group buttons up to a separator or another kind.
        int first = i, last = i;
        while (first > 0 && (d->buttons[size_t(first - 1)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
            --first;
        while (last + 1 < int(d->buttons.size()) &&
               (d->buttons[size_t(last + 1)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
            ++last;
        // With group buttons at 2, 3 and 4, a click on 3 checks it and clears 2 and 4. Clicking
        // the checked button leaves it checked, so clicks cannot empty a group.
        for (int k = first; k <= last; ++k)
            d->buttons[size_t(k)].state = BYTE(k == i ? d->buttons[size_t(k)].state | TBSTATE_CHECKED
                                                      : d->buttons[size_t(k)].state & ~TBSTATE_CHECKED);
    } else if (b.style & BTNS_CHECK) {
        b.state ^= TBSTATE_CHECKED;
    }
    int id = b.id;
    InvalidateRect(h, nullptr, FALSE);
    // The command goes out last because its handler may change the buttons or destroy the toolbar,
    // and nothing is read from them afterwards. It carries only the low 16 bits of the id.
    SendMessage(parent_of(h), WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

// Sends one drawing stage to the parent and returns its CDRF_ flags, by which paint decides what
// to skip and which later stages to send.
LRESULT custom_draw(HWND h, DWORD stage, HDC hdc, RECT r, DWORD_PTR item, UINT state, LPARAM lp) {
    NMTBCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = r;
    cd.nmcd.dwItemSpec = item;
    cd.nmcd.uItemState = state;
    cd.nmcd.lItemlParam = lp;
    cd.clrText = GetSysColor(COLOR_BTNTEXT);
    cd.clrBtnFace = GetSysColor(COLOR_3DFACE);
    cd.clrBtnHighlight = GetSysColor(COLOR_3DHILIGHT);
    return notify_parent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
}

void paint(HWND h, HDC hdc, TBDATA* d) {
    RECT rc = client_rect(h);
    // This answer decides whether the stages for single buttons and the closing one are sent at
    // all.
    LRESULT cd = custom_draw(h, CDDS_PREPAINT, hdc, rc, 0, 0, 0);
    d = tb(h);
    if (!d) return;
    fill_sys(hdc, rc, COLOR_3DFACE);
    if (top_margin(h)) {
        fill_sys(hdc, RECT{0, 0, rc.right, 1}, COLOR_3DSHADOW);
        fill_sys(hdc, RECT{0, 1, rc.right, 2}, COLOR_3DHILIGHT);
    }
    bool flat = (style_of(h) & TBSTYLE_FLAT) != 0;
    std::vector<RECT> r = layout(h, d);
    for (size_t i = 0; i < d->buttons.size(); ++i) {
        // A copy, since the parent's handlers called below may change the list while this button
        // is being drawn.
        const TBBTN b = d->buttons[i];
        if (b.state & TBSTATE_HIDDEN) continue;
        RECT br = r[i];
        if (is_sep(b)) {
            // Only a flat toolbar draws a line for a separator; otherwise it is just a gap.
            if (flat) {
                int mid = vertical(h) ? (br.top + br.bottom) / 2 : (br.left + br.right) / 2;
                if (vertical(h)) {
                    fill_sys(hdc, RECT{br.left + 2, mid - 1, br.right - 2, mid}, COLOR_3DSHADOW);
                    fill_sys(hdc, RECT{br.left + 2, mid, br.right - 2, mid + 1}, COLOR_3DHILIGHT);
                } else {
                    fill_sys(hdc, RECT{mid - 1, br.top + 2, mid, br.bottom - 2}, COLOR_3DSHADOW);
                    fill_sys(hdc, RECT{mid, br.top + 2, mid + 1, br.bottom - 2}, COLOR_3DHILIGHT);
                }
            }
            continue;
        }
        bool on = (b.state & TBSTATE_ENABLED) != 0;
        bool hot = int(i) == d->hotItem && on;
        // Down either by the program's state bit or by the mouse with the pointer still on the
        // button. Sliding off raises it without ending the press.
        bool down = (b.state & TBSTATE_PRESSED) || (int(i) == d->pressed && d->inside);
        bool checked = (b.state & TBSTATE_CHECKED) != 0;
        UINT st = (down ? CDIS_SELECTED : 0) | (on ? 0 : CDIS_DISABLED) | (checked ? CDIS_CHECKED : 0) |
                  (hot ? CDIS_HOT : 0);
        LRESULT item = CDRF_DODEFAULT;
        if (cd & CDRF_NOTIFYITEMDRAW)
            item = custom_draw(h, CDDS_ITEMPREPAINT, hdc, br, DWORD_PTR(b.id), st, LPARAM(b.data));
        d = tb(h);
        if (!d) return;
        // CDRF_SKIPDEFAULT leaves the whole button to the parent, edge and image alike.
        if (!(item & CDRF_SKIPDEFAULT)) {
            if (down || checked) {
                RECT e = br;
                draw_edge(hdc, e, EDGE_SUNKEN_OUTER | (flat ? 0 : EDGE_SUNKEN_INNER));
                if (checked && !down) fill_sys(hdc, e, COLOR_3DHILIGHT);
            } else if (!flat || hot) {
                RECT e = br;
                draw_edge(hdc, e, flat ? EDGE_RAISED_INNER : EDGE_RAISED_OUTER | EDGE_RAISED_INNER);
            }
            // Centres the image: 16 wide in a button of 23 starts at (23 - 16) / 2 = 3. A sunken
            // button shifts it one pixel right and down, so that it seems pushed in.
            int x = br.left + (br.right - br.left - d->bitmap.cx) / 2;
            int y = br.top + (br.bottom - br.top - d->bitmap.cy) / 2;
            if (down || checked) {
                ++x;
                ++y;
            }
            // A hot button without a hot list uses the normal one. A disabled button uses the
            // disabled list if there is one and otherwise goes through imagelist_draw_disabled
            // with the normal list.
            HIMAGELIST list = hot && d->hot ? d->hot : d->images;
            if (!on && d->disabled)
                ImageList_Draw(d->disabled, b.image, hdc, x, y, ILD_TRANSPARENT);
            else if (!on)
                imagelist_draw_disabled(d->images, b.image, hdc, x, y);
            else if (list)
                ImageList_Draw(list, b.image, hdc, x, y, ILD_TRANSPARENT);
        }
        if (item & CDRF_NOTIFYPOSTPAINT)
            custom_draw(h, CDDS_ITEMPOSTPAINT, hdc, br, DWORD_PTR(b.id), st, LPARAM(b.data));
        d = tb(h);
        if (!d) return;
    }
    if (cd & CDRF_NOTIFYPOSTPAINT) custom_draw(h, CDDS_POSTPAINT, hdc, rc, 0, 0, 0);
}

// One button record of the program, in either record size.
TBBTN read_button(TBDATA* d, const BYTE* p) {
    TBBTN b;
    if (d->structSize == TBBUTTON_SIZE_32) {
        // The 32-bit record: image and id at offsets 0 and 4, state and style as single bytes at 8
        // and 9, data at 12 and string at 16. Copying with memcpy makes no demand on the alignment
        // of the program's pointer.
        int32_t v[2];
        std::memcpy(v, p, 8);
        b.image = v[0];
        b.id = v[1];
        b.state = p[8];
        b.style = p[9];
        uint32_t data, str;
        std::memcpy(&data, p + 12, 4);
        std::memcpy(&str, p + 16, 4);
        b.data = data;
        // Widened with its sign, so that -1 stays -1 in a 64-bit INT_PTR, while data above is
        // widened with zeros.
        b.string = INT_PTR(int32_t(str));
    } else {
        TBBUTTON t;
        std::memcpy(&t, p, sizeof t);
        b.image = t.iBitmap;
        b.id = t.idCommand;
        b.state = t.fsState;
        b.style = t.fsStyle;
        b.data = t.dwData;
        b.string = t.iString;
    }
    return b;
}

void write_button(TBDATA* d, const TBBTN& b, BYTE* p) {
    if (d->structSize == TBBUTTON_SIZE_32) {
        // Clears the bytes between style and data too, which nothing below fills.
        std::memset(p, 0, TBBUTTON_SIZE_32);
        int32_t v[2] = {b.image, b.id};
        std::memcpy(p, v, 8);
        p[8] = b.state;
        p[9] = b.style;
        // On 64-bit builds the upper halves of both values are lost in this record.
        uint32_t data = uint32_t(b.data), str = uint32_t(b.string);
        std::memcpy(p + 12, &data, 4);
        std::memcpy(p + 16, &str, 4);
    } else {
        TBBUTTON t{};
        t.iBitmap = b.image;
        t.idCommand = b.id;
        t.fsState = b.state;
        t.fsStyle = b.style;
        t.dwData = b.data;
        t.iString = b.string;
        std::memcpy(p, &t, sizeof t);
    }
}

void set_state_bit(HWND h, TBDATA* d, int id, BYTE bit, bool on) {
    int i = index_of(d, id);
    // An unknown id changes nothing here; the message handlers report it by asking index_of again.
    if (i < 0) return;
    BYTE& s = d->buttons[size_t(i)].state;
    BYTE now = on ? BYTE(s | bit) : BYTE(s & ~bit);
    // No repaint when the bit already stands as asked.
    if (now == s) return;
    s = now;
    // Hiding or showing shifts the buttons that follow; the other bits passed here affect just the
    // look.
    if (bit == TBSTATE_HIDDEN)
        changed(h, d);
    else
        InvalidateRect(h, nullptr, FALSE);
}

} // namespace

namespace ctlimpl {

LRESULT toolbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TBDATA* d = data<TBDATA>(h);
    if (!d) return 0;
    switch (msg) {
    case WM_CREATE:
        if (style_of(h) & TBSTYLE_TOOLTIPS) {
            // The tooltip starts without tools; they are registered through changed as buttons are
            // added.
            d->tips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                     h, nullptr, nullptr, nullptr);
        }
        return 0;
    case WM_DESTROY:
        // This also destroys a tooltip handed over with TB_SETTOOLTIPS. Clearing the field keeps
        // later messages from using a dead handle.
        if (d->tips) DestroyWindow(d->tips);
        d->tips = nullptr;
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_update(h, [&](HDC hdc) { paint(h, hdc, d); });
    case WM_SIZE:
        // A new width can wrap the buttons differently, so the tools need new rectangles.
        update_tips(h, d);
        return 0;
    case WM_NOTIFY: {
        // The tips of the buttons come from the toolbar's parent.
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        // Passing lp on unchanged lets the parent write the tip's text into the tooltip's own
        // record.
        if (hdr && hdr->hwndFrom == d->tips) return SendMessage(parent_of(h), WM_NOTIFY, wp, lp);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = button_at(h, d, p);
        // While a button is held, moves only track whether the pointer is on it, and no other
        // button turns hot.
        if (d->pressed >= 0) {
            bool in = i == d->pressed;
            if (in != d->inside) {
                d->inside = in;
                InvalidateRect(h, nullptr, FALSE);
            }
            return 0;
        }
        // A disabled button counts as no button, so moving onto it clears the hot one.
        if (i >= 0 && !(d->buttons[size_t(i)].state & TBSTATE_ENABLED)) i = -1;
        if (style_of(h) & TBSTYLE_FLAT) set_hot(h, d, i, HICF_MOUSE);
        return 0;
    }
    case WM_TIMER:
        if (wp == hot_timer) {
            POINT p;
            GetCursorPos(&p);
            if (WindowFromPoint(p) != h) set_hot(h, d, -1, HICF_MOUSE);
        }
        return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick clicks arrives as a double-click message. Handling it as a press
    // keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = button_at(h, d, p);
        if (i < 0 || !(d->buttons[size_t(i)].state & TBSTATE_ENABLED)) return 0;
        // A drop-down button only notifies the parent, with its rectangle in client coordinates.
        // It is not held down and does not reach click, so no WM_COMMAND follows.
        if (d->buttons[size_t(i)].style & BTNS_DROPDOWN) {
            NMTOOLBAR nm{};
            nm.iItem = d->buttons[size_t(i)].id;
            nm.rcButton = layout(h, d)[size_t(i)];
            notify_parent(h, &nm.hdr, TBN_DROPDOWN);
            return 0;
        }
        d->pressed = i;
        d->inside = true;
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        // The press is copied and cleared before ReleaseCapture, since that sends
        // WM_CAPTURECHANGED at once, whose handler acts on a press still pending.
        int i = d->pressed;
        bool inside = d->inside;
        d->pressed = -1;
        d->inside = false;
        if (GetCapture() == h) ReleaseCapture();
        if (i >= 0) {
            InvalidateRect(h, nullptr, FALSE);
            // The program may have removed or disabled the button while it was held, so both are
            // checked again.
            if (inside && i < int(d->buttons.size()) && (d->buttons[size_t(i)].state & TBSTATE_ENABLED))
                click(h, d, i);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press without a click.
        if (reinterpret_cast<HWND>(lp) != h && d->pressed >= 0) {
            d->pressed = -1;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        // A size other than these two is ignored and the former one stays in force. It must be set
        // before buttons are added in that format.
        if (wp == TBBUTTON_SIZE_32 || wp == sizeof(TBBUTTON)) d->structSize = wp;
        return 0;
    case TB_SETBITMAPSIZE:
        d->bitmap = SIZE{std::max(1, int(LOWORD(uintptr_t(lp)))), std::max(1, int(HIWORD(uintptr_t(lp))))};
        changed(h, d);
        return TRUE;
    case TB_SETBUTTONSIZE:
        d->button = SIZE{LOWORD(uintptr_t(lp)), HIWORD(uintptr_t(lp))};
        changed(h, d);
        return TRUE;
    case TB_GETBUTTONSIZE: {
        SIZE s = button_size(d);
        return LRESULT(MAKELONG(WORD(s.cx), WORD(s.cy)));
    }
    case TB_SETPADDING: {
        SIZE old = d->padding;
        d->padding = SIZE{LOWORD(uintptr_t(lp)), HIWORD(uintptr_t(lp))};
        changed(h, d);
        return LRESULT(MAKELONG(WORD(old.cx), WORD(old.cy)));
    }
    case TB_GETPADDING:
        return LRESULT(MAKELONG(WORD(d->padding.cx), WORD(d->padding.cy)));
    case TB_SETMAXTEXTROWS:
        return TRUE;
    case TB_SETIMAGELIST: {
        HIMAGELIST old = d->images;
        d->images = reinterpret_cast<HIMAGELIST>(lp);
        int cx = 0, cy = 0;
        // The size of the list's images replaces one set earlier with TB_SETBITMAPSIZE. The former
        // list is returned, not destroyed.
        if (d->images && ImageList_GetIconSize(d->images, &cx, &cy)) d->bitmap = SIZE{cx, cy};
        changed(h, d);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(d->images);
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
        const BYTE* p = reinterpret_cast<const BYTE*>(lp);
        if (!p) return FALSE;
        int n = msg == TB_ADDBUTTONS ? int(wp) : 1;
        int at = msg == TB_ADDBUTTONS ? int(d->buttons.size())
                                      : std::clamp(int(intptr_t(wp)), 0, int(d->buttons.size()));
        // A negative index means append, so it overrides the 0 that the clamp gave. An index past
        // the end was already brought down to the end.
        if (msg == TB_INSERTBUTTON && int(intptr_t(wp)) < 0) at = int(d->buttons.size());
        // Keeps the order of the records: three added to a list of five land at 5, 6 and 7.
        for (int k = 0; k < n; ++k)
            d->buttons.insert(d->buttons.begin() + at + k, read_button(d, p + size_t(k) * d->structSize));
        changed(h, d);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (int(wp) < 0 || int(wp) >= int(d->buttons.size())) return FALSE;
        if (d->hotItem == int(wp)) d->hotItem = -1;
        d->buttons.erase(d->buttons.begin() + int(wp));
        changed(h, d);
        return TRUE;
    case TB_BUTTONCOUNT:
        return LRESULT(d->buttons.size());
    case TB_COMMANDTOINDEX:
        return index_of(d, int(wp));
    case TB_GETBUTTON:
        if (int(wp) < 0 || int(wp) >= int(d->buttons.size()) || !lp) return FALSE;
        write_button(d, d->buttons[size_t(wp)], reinterpret_cast<BYTE*>(lp));
        return TRUE;
    case TB_ENABLEBUTTON:
        set_state_bit(h, d, int(wp), TBSTATE_ENABLED, LOWORD(uintptr_t(lp)) != 0);
        return index_of(d, int(wp)) >= 0;
    case TB_CHECKBUTTON:
        set_state_bit(h, d, int(wp), TBSTATE_CHECKED, LOWORD(uintptr_t(lp)) != 0);
        return index_of(d, int(wp)) >= 0;
    case TB_PRESSBUTTON:
        set_state_bit(h, d, int(wp), TBSTATE_PRESSED, LOWORD(uintptr_t(lp)) != 0);
        return index_of(d, int(wp)) >= 0;
    case TB_HIDEBUTTON:
        set_state_bit(h, d, int(wp), TBSTATE_HIDDEN, LOWORD(uintptr_t(lp)) != 0);
        return index_of(d, int(wp)) >= 0;
    case TB_INDETERMINATE:
        set_state_bit(h, d, int(wp), TBSTATE_INDETERMINATE, LOWORD(uintptr_t(lp)) != 0);
        return index_of(d, int(wp)) >= 0;
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
        int i = index_of(d, int(wp));
        // Tells an unknown id from a clear bit. As -1 is nonzero, a caller testing only for truth
        // takes it as set.
        if (i < 0) return -1;
        BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                   : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                   : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                               : TBSTATE_HIDDEN;
        return (d->buttons[size_t(i)].state & bit) ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
        int i = index_of(d, int(wp));
        return i < 0 ? -1 : d->buttons[size_t(i)].state;
    }
    case TB_SETSTATE: {
        int i = index_of(d, int(wp));
        if (i < 0) return FALSE;
        // All state bits are replaced at once, hidden and wrap among them, so buttons may move and
        // changed is needed.
        d->buttons[size_t(i)].state = BYTE(LOWORD(uintptr_t(lp)));
        changed(h, d);
        return TRUE;
    }
    case TB_CHANGEBITMAP: {
        int i = index_of(d, int(wp));
        if (i < 0) return FALSE;
        d->buttons[size_t(i)].image = int(LOWORD(uintptr_t(lp)));
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case TB_GETBITMAP: {
        int i = index_of(d, int(wp));
        return i < 0 ? -1 : d->buttons[size_t(i)].image;
    }
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
        auto* bi = reinterpret_cast<TBBUTTONINFO*>(lp);
        if (!bi) return -1;
        int i = (bi->dwMask & TBIF_BYINDEX) ? int(wp) : index_of(d, int(wp));
        // Covers both a bad index given with TBIF_BYINDEX and the -1 of an id that was not found.
        if (i < 0 || i >= int(d->buttons.size())) return -1;
        TBBTN& b = d->buttons[size_t(i)];
        if (msg == TB_GETBUTTONINFO) {
            if (bi->dwMask & TBIF_COMMAND) bi->idCommand = b.id;
            if (bi->dwMask & TBIF_IMAGE) bi->iImage = b.image;
            if (bi->dwMask & TBIF_STATE) bi->fsState = b.state;
            if (bi->dwMask & TBIF_STYLE) bi->fsStyle = b.style;
            if (bi->dwMask & TBIF_LPARAM) bi->lParam = b.data;
            if (bi->dwMask & TBIF_SIZE) {
                // Reports the width as laid out, since a button without a width of its own has 0
                // stored.
                std::vector<RECT> r = layout(h, d);
                bi->cx = WORD(r[size_t(i)].right - r[size_t(i)].left);
            }
            return i;
        }
        if (bi->dwMask & TBIF_COMMAND) b.id = bi->idCommand;
        if (bi->dwMask & TBIF_IMAGE) b.image = bi->iImage;
        if (bi->dwMask & TBIF_STATE) b.state = bi->fsState;
        if (bi->dwMask & TBIF_STYLE) b.style = bi->fsStyle;
        if (bi->dwMask & TBIF_LPARAM) b.data = bi->lParam;
        // The style has been set by now, so the separator test judges the new kind of button.
        if (bi->dwMask & TBIF_SIZE) {
            b.cx = bi->cx;
            if (is_sep(b)) b.image = bi->cx; // a separator's width
        }
        changed(h, d);
        return TRUE;
    }
    case TB_GETITEMRECT: {
        int i = int(wp);
        if (i < 0 || i >= int(d->buttons.size()) || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = layout(h, d)[size_t(i)];
        return TRUE;
    }
    case TB_GETRECT: {
        int i = index_of(d, int(wp));
        if (i < 0 || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = layout(h, d)[size_t(i)];
        return TRUE;
    }
    case TB_HITTEST: {
        auto* p = reinterpret_cast<const POINT*>(lp);
        if (!p) return -1;
        std::vector<RECT> r = layout(h, d);
        // Indexes from 0 up are buttons. A separator at index 2 answers -1 - 2 = -3, and a miss
        // among five buttons answers -6.
        for (size_t i = 0; i < r.size(); ++i)
            if (PtInRect(&r[i], *p)) return is_sep(d->buttons[i]) ? -1 - LRESULT(i) : LRESULT(i);
        return -1 - LRESULT(d->buttons.size());
    }
    case TB_GETMAXSIZE: {
        auto* s = reinterpret_cast<SIZE*>(lp);
        if (!s) return FALSE;
        std::vector<RECT> r = layout(h, d);
        LONG w = 0, ht = 0;
        // Takes the furthest right and bottom edges over all rows, so the height includes the
        // divider's margin.
        for (const RECT& x : r) {
            w = std::max(w, x.right);
            ht = std::max(ht, x.bottom);
        }
        *s = SIZE{w, ht};
        return TRUE;
    }
    case TB_AUTOSIZE: {
        DWORD st = style_of(h);
        if (st & CCS_NORESIZE) return 0;
        // Needed for its side effect: it brings the row count up to date for the thickness below.
        std::vector<RECT> r = layout(h, d);
        SIZE bs = button_size(d);
        RECT wr;
        GetWindowRect(h, &wr);
        HWND parent = parent_of(h);
        RECT pr = client_rect(parent);
        int thickness;
        if (vertical(h)) {
            thickness = bs.cx;
            // Here -1 stands for keeping the present position. CCS_BOTTOM on a vertical bar means
            // the right edge.
            int x = (st & CCS_NOPARENTALIGN) ? -1 : ((st & 3) == CCS_BOTTOM ? int(pr.right) - thickness : 0);
            if (x < 0)
                SetWindowPos(h, nullptr, 0, 0, thickness, wr.bottom - wr.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            else
                SetWindowPos(h, nullptr, x, 0, thickness, pr.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // Two rows of 21 with a divider make 2 * 21 + 2 = 44.
            thickness = d->rows * bs.cy + top_margin(h);
            if (st & CCS_NOPARENTALIGN) {
                SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, thickness,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                int y = (st & 3) == CCS_BOTTOM ? int(pr.bottom) - thickness : 0;
                SetWindowPos(h, nullptr, 0, y, pr.right, thickness, SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        return 0;
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(d->tips);
    case TB_SETTOOLTIPS:
        d->tips = reinterpret_cast<HWND>(wp);
        update_tips(h, d);
        return 0;
    case TB_SETSTYLE:
        // Replaces the low half, which holds the control's own styles. The high half holds window
        // styles such as WS_VISIBLE and must survive.
        SetWindowLong(h, GWL_STYLE, LONG((style_of(h) & 0xFFFF0000u) | (DWORD(lp) & 0xFFFF)));
        changed(h, d);
        return 0;
    case TB_GETSTYLE:
        return style_of(h) & 0xFFFF;
    case TB_GETHOTITEM:
        return d->hotItem;
    case TB_SETHOTITEM: {
        int old = d->hotItem;
        int i = int(intptr_t(wp));
        // An index out of range clears the hot button. The parent may refuse the change, so the
        // old value returned can still be the current one.
        set_hot(h, d, i >= 0 && i < int(d->buttons.size()) ? i : -1, HICF_OTHER);
        return old;
    }
    case TB_SETEXTENDEDSTYLE: {
        DWORD old = d->ex;
        d->ex = DWORD(lp);
        return old;
    }
    case TB_GETEXTENDEDSTYLE:
        return d->ex;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
