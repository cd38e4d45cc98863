// What the layer's controls share: their classes, notifications to the parent, colours and fonts
// asked of it, the classic 3-D drawing, and the way input of Qt widgets inside layer windows goes
// through the message queue.
#include <QEvent>
#include <QWidget>
#include <cstring>

#include "platform/ctlimpl.h"
#include "platform/gdiobj.h"

using namespace winimpl;

namespace ctlimpl {

// Registers the window class first and then looks its record up by name, because the widget
// factory and the scroll bar flag have no place in WNDCLASS. If the lookup finds nothing, both are
// dropped silently. CS_GLOBALCLASS is added to whatever style the caller gives.
void register_class(const char* name, UINT style, WNDPROC proc, int extra, LPCSTR cursor,
                    std::function<QWidget*(HWND, QWidget*)> factory, bool widgetScrollBars) {
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
    if (auto c = find_class(name)) {
        c->widgetFactory = std::move(factory);
        c->widgetScrollBars = widgetScrollBars;
    }
}

void register_system_classes() {
    register_class(WC_BUTTON, CS_DBLCLKS | CS_PARENTDC, button_proc, 0, IDC_ARROW);
    register_class(WC_STATIC, CS_DBLCLKS | CS_PARENTDC, static_proc, 0, IDC_ARROW);
    register_class(WC_EDIT, CS_DBLCLKS, edit_proc, 0, IDC_IBEAM, edit_widget, true);
    register_class(WC_LISTBOX, CS_DBLCLKS, listbox_proc, 0, IDC_ARROW);
    // Shares listbox_proc with the ordinary list box, so a change in that procedure reaches the
    // lists of combos too.
    register_class("ComboLBox", CS_DBLCLKS | CS_SAVEBITS, listbox_proc, 0, IDC_ARROW);
    // A combo's WS_VSCROLL and WS_HSCROLL are its list's bars, not its own.
    register_class(WC_COMBOBOX, CS_DBLCLKS | CS_PARENTDC, combo_proc, 0, IDC_ARROW, {}, true);
    register_class(WC_SCROLLBAR, CS_DBLCLKS, scrollbar_proc, 0, IDC_ARROW);
    // DefDlgProc keeps its own data in the window's extra bytes, hence DLGWINDOWEXTRA where the
    // other classes ask for 0.
    register_class("#32770", CS_DBLCLKS, DefDlgProc, DLGWINDOWEXTRA, IDC_ARROW);
    register_class(WC_LISTVIEW, CS_DBLCLKS, listview_proc, 0, IDC_ARROW);
    register_class(WC_HEADER, CS_DBLCLKS, header_proc, 0, IDC_ARROW);
    register_class(TOOLTIPS_CLASS, CS_SAVEBITS, tooltip_proc, 0, IDC_ARROW);
    register_class(TOOLBARCLASSNAME, CS_DBLCLKS, toolbar_proc, 0, IDC_ARROW);
    register_class(REBARCLASSNAME, CS_DBLCLKS, rebar_proc, 0, IDC_ARROW);
}

DWORD style_of(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w ? w->style : 0;
}

// Gives 0 for a dead handle and for a window that is not a child, so 0 does not prove that a
// control has the identifier 0.
int id_of(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && w->isChild() ? int(w->id) : 0;
}

// A window that is not a child answers with its owner, so the notifications and colour requests of
// a popup control go there.
HWND parent_of(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

// The identifier is cut to 16 bits to fit the low word, with the code in the high word.
// SendMessage returns only after the parent has handled the message, and the handler may destroy
// the control, so callers must not assume that ctl still exists afterwards.
void notify_parent(HWND ctl, WORD code) {
    HWND p = parent_of(ctl);
    if (IsWindow(p))
        SendMessage(p, WM_COMMAND, MAKEWPARAM(WORD(id_of(ctl)), code), reinterpret_cast<LPARAM>(ctl));
}

// Fills the header even when there is no parent to tell. The parent receives the caller's own
// structure, so whatever it writes there is visible to the caller on return. Without a parent the
// answer is 0.
LRESULT notify_parent(HWND ctl, NMHDR* hdr, UINT code) {
    HWND p = parent_of(ctl);
    hdr->hwndFrom = ctl;
    hdr->idFrom = UINT_PTR(id_of(ctl));
    hdr->code = code;
    if (!IsWindow(p)) return 0;
    return SendMessage(p, WM_NOTIFY, WPARAM(id_of(ctl)), reinterpret_cast<LPARAM>(hdr));
}

// The parent may also set text and background colours on hdc while it answers, so this has to run
// before the control draws its text.
HBRUSH ctl_colour(HWND ctl, HDC hdc, UINT msg) {
    HWND p = parent_of(ctl);
    HBRUSH b = nullptr;
    if (IsWindow(p))
        b = reinterpret_cast<HBRUSH>(
            SendMessage(p, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(ctl)));
    // A parent's procedure can return any number here. Whatever is not a brush handle is replaced
    // by the default procedure's answer, so that painting never goes on with a stray value.
    if (!b || GetObjectType(b) != OBJ_BRUSH)
        b = reinterpret_cast<HBRUSH>(
            DefWindowProc(ctl, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(ctl)));
    return b;
}

HFONT font_of(HWND ctl) {
    WINOBJ* w = window_raw(ctl);
    if (!w) return nullptr;
    if (w->font) return w->font;
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Returns the font that was selected before. The caller has to select it back before it releases
// the DC, as font_metrics and text_extent do.
HFONT select_font(HWND ctl, HDC hdc) {
    HFONT f = font_of(ctl);
    return static_cast<HFONT>(SelectObject(hdc, f));
}

TEXTMETRIC font_metrics(HWND ctl) {
    HDC hdc = GetDC(ctl);
    HGDIOBJ old = select_font(ctl, hdc);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(ctl, hdc);
    return tm;
}

// Counts every character, including "&": "&OK" is measured as three characters although DrawText
// would normally show two.
SIZE text_extent(HWND ctl, const std::string& text) {
    HDC hdc = GetDC(ctl);
    HGDIOBJ old = select_font(ctl, hdc);
    SIZE sz{};
    GetTextExtentPoint32(hdc, text.c_str(), int(text.size()), &sz);
    SelectObject(hdc, old);
    ReleaseDC(ctl, hdc);
    return sz;
}

// A null font stands for the system font, while a handle that is not a font gives Qt's default
// font.
QFont qfont_of(HFONT font) {
    auto f = gdiimpl::object_as<FONTOBJ>(font ? font : GetStockObject(SYSTEM_FONT), OBJ_FONT);
    if (!f) return QFont();
    return gdiimpl::qfont_for(f->lf, 1.0, false);
}

std::string text_of(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    // One byte more than the length leaves room for the terminator. For "Open" the buffer has 5
    // bytes, GetWindowText reports 4, and the string is cut back to 4.
    std::string s(size_t(std::max(0, n)) + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), int(s.size()));
    s.resize(size_t(std::max(0, got)));
    return s;
}

bool enabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

bool has_focus(HWND hwnd) {
    return GetFocus() == hwnd;
}

RECT client_rect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// Turns a scroll message into the wanted position without clamping it: SB_LINEUP at position 0
// with a line of 1 gives -1, so the caller must limit the result. An empty result means that there
// is nothing to move, as for SB_ENDSCROLL, or for SB_TOP and SB_BOTTOM when no end was given.
std::optional<int> scroll_request(WPARAM wp, int pos, int line, int page, int thumbScale,
                                  std::optional<int> end) {
    switch (LOWORD(wp)) {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The message carries only 16 bits of thumb position. The scale lets longer ranges
        // through: a thumb at 300 with a scale of 4 asks for position 1200.
        return HIWORD(wp) * thumbScale;
    case SB_TOP:
        if (end) return 0;
        break;
    case SB_BOTTOM:
        if (end) return *end;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// ---- Drawing ----
void fill_sys(HDC hdc, const RECT& rc, int colour) {
    // System colour brushes belong to the system, so there is nothing to delete.
    FillRect(hdc, &rc, GetSysColorBrush(colour));
}

// LineTo leaves out the end point: a line from x 3 to x 6 paints pixels 3, 4 and 5. Callers
// therefore pass an end one past the last pixel.
void line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 0, c);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    // The pen must be out of the DC before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

namespace {
// One bevel: top and left in one colour, bottom and right in the other.
void bevel(HDC hdc, RECT& rc, int topLeft, int bottomRight) {
    // Shrinking a rectangle one pixel wide turns its width negative, and this test makes the next
    // bevel on it do nothing.
    if (rc.right - rc.left < 1 || rc.bottom - rc.top < 1) return;
    // The first two strips stop one pixel short, so the top-right and bottom-left corners take the
    // bottom-right colour. In a 10 by 10 box at the origin the top strip covers x 0 to 8 and the
    // bottom one x 0 to 9.
    fill_sys(hdc, RECT{rc.left, rc.top, rc.right - 1, rc.top + 1}, topLeft);
    fill_sys(hdc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom - 1}, topLeft);
    fill_sys(hdc, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
    fill_sys(hdc, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
    InflateRect(&rc, -1, -1);
}
} // namespace

// The flags combine, and each bevel shrinks r by one pixel a side, so the outer ones must be drawn
// before the inner ones. An outer and an inner edge turn 20 by 20 into 16 by 16, which the caller
// gets back only if adjust is set.
void draw_edge(HDC hdc, RECT& rc, UINT edge, bool adjust) {
    RECT r = rc;
    if (edge & EDGE_RAISED_OUTER) bevel(hdc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    if (edge & EDGE_SUNKEN_OUTER) bevel(hdc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    if (edge & EDGE_RAISED_INNER) bevel(hdc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    if (edge & EDGE_SUNKEN_INNER) bevel(hdc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    if (adjust) rc = r;
}

// Works on its own copy of the rectangle: each bevel takes one ring off it and the face fills the
// rest. A plain button has two rings, a default one three when up and two when pushed, a flat one
// a single ring.
void draw_button_face(HDC hdc, RECT rc, bool pushed, bool isDefault, bool flat) {
    if (isDefault) bevel(hdc, rc, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    if (pushed) {
        if (isDefault || flat) {
            bevel(hdc, rc, COLOR_3DSHADOW, COLOR_3DSHADOW);
        } else {
            bevel(hdc, rc, COLOR_3DDKSHADOW, COLOR_3DHILIGHT);
            bevel(hdc, rc, COLOR_3DSHADOW, COLOR_3DLIGHT);
        }
    } else if (flat) {
        bevel(hdc, rc, COLOR_3DHILIGHT, COLOR_3DSHADOW);
    } else {
        bevel(hdc, rc, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
        bevel(hdc, rc, COLOR_3DLIGHT, COLOR_3DSHADOW);
    }
    fill_sys(hdc, rc, COLOR_3DFACE);
}

// State 0 draws no mark and 2 is the undecided state of a check box, a shadow-coloured tick on the
// face colour. A round box treats every state but 0 as checked.
void draw_check_mark(HDC hdc, RECT box, int state, bool radio, bool on, bool pushed) {
    int inner = (pushed || !on) ? COLOR_3DFACE : COLOR_WINDOW;
    COLORREF ink = GetSysColor(on ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (!radio) {
        RECT r = box;
        draw_edge(hdc, r, EDGE_SUNKEN_OUTER | EDGE_SUNKEN_INNER);
        fill_sys(hdc, r, state == 2 ? COLOR_3DFACE : inner);
        if (state) {
            if (state == 2) ink = GetSysColor(COLOR_3DSHADOW);
            // A tick seven pixels wide and three thick.
            int x = r.left + (r.right - r.left - 7) / 2, y = r.top + (r.bottom - r.top - 7) / 2 + 2;
            for (int i = 0; i < 7; ++i) {
                // The offsets run 0, 1, 2, 1, 0, -1, -2: three columns going down, then four going
                // up. The 2 added to y makes room for the rising end.
                int dy = i < 3 ? i : 4 - i;
                line(hdc, x + i, y + dy, x + i, y + dy + 3, ink);
            }
        }
        return;
    }
    // A round box: shadow arcs top-left, highlight bottom-right, the dot when checked.
    auto pen_brush = [&](COLORREF pen, int brush, const RECT& r) {
        HPEN p = CreatePen(PS_SOLID, 0, pen);
        HGDIOBJ op = SelectObject(hdc, p);
        // A negative brush number means outline only.
        HGDIOBJ ob = SelectObject(hdc, brush < 0 ? GetStockObject(NULL_BRUSH) : GetSysColorBrush(brush));
        Ellipse(hdc, r.left, r.top, r.right, r.bottom);
        SelectObject(hdc, ob);
        SelectObject(hdc, op);
        DeleteObject(p);
    };
    // The circle takes the shorter side, sits at the left and is centred vertically: a box 13 wide
    // and 17 high gives a diameter of 13, starting 2 pixels down.
    int d = std::min(box.right - box.left, box.bottom - box.top);
    RECT r{box.left, box.top + (box.bottom - box.top - d) / 2, box.left + d, 0};
    r.bottom = r.top + d;
    // The order of the three ellipses makes the relief. The shadow ring ends one pixel earlier at
    // the right and bottom and leaves the highlight visible there; the inner disc starts one pixel
    // later at the left and top and leaves the shadow visible there.
    pen_brush(GetSysColor(COLOR_3DHILIGHT), -1, r);
    RECT r2{r.left, r.top, r.right - 1, r.bottom - 1};
    pen_brush(GetSysColor(COLOR_3DSHADOW), -1, r2);
    RECT r3{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    pen_brush(GetSysColor(inner), inner, r3);
    if (state) {
        RECT dot{r.left + d / 2 - 2, r.top + d / 2 - 2, r.left + d / 2 + 2, r.top + d / 2 + 2};
        HBRUSH b = CreateSolidBrush(ink);
        HPEN p = CreatePen(PS_SOLID, 0, ink);
        HGDIOBJ ob = SelectObject(hdc, b), op = SelectObject(hdc, p);
        Ellipse(hdc, dot.left, dot.top, dot.right, dot.bottom);
        SelectObject(hdc, ob);
        SelectObject(hdc, op);
        DeleteObject(b);
        DeleteObject(p);
    }
}

void draw_arrow(HDC hdc, RECT rc, int dir, bool on) {
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Row i is 2i + 1 pixels long. A 16 by 16 box gives n = 4, with rows of 1, 3, 5 and 7 pixels.
    int n = std::max(2, std::min(w, h) / 4); // the triangle's height
    int cx = rc.left + w / 2, cy = rc.top + h / 2;
    auto draw = [&](int ox, int oy, COLORREF c) {
        for (int i = 0; i < n; ++i) {
            switch (dir) {
            case 0: // up: the tip at the top
                line(hdc, cx - i + ox, cy - n / 2 + i + oy, cx + i + 1 + ox, cy - n / 2 + i + oy, c);
                break;
            case 1:
                line(hdc, cx - i + ox, cy + n / 2 - i + oy, cx + i + 1 + ox, cy + n / 2 - i + oy, c);
                break;
            case 2:
                line(hdc, cx - n / 2 + i + ox, cy - i + oy, cx - n / 2 + i + ox, cy + i + 1 + oy, c);
                break;
            default:
                line(hdc, cx + n / 2 - i + ox, cy - i + oy, cx + n / 2 - i + ox, cy + i + 1 + oy, c);
                break;
            }
        }
    };
    if (on) {
        draw(0, 0, GetSysColor(COLOR_BTNTEXT));
    } else {
        // The highlight copy goes first, one pixel down and right, so that the shadow copy covers
        // it except along the edge, which looks engraved.
        draw(1, 1, GetSysColor(COLOR_3DHILIGHT));
        draw(0, 0, GetSysColor(COLOR_3DSHADOW));
    }
}

// Enabled text uses the colour already set in the DC, for instance by the parent during
// ctl_colour; disabled text ignores it. The rectangle is a copy, so a size computed through
// DT_CALCRECT does not reach the caller.
void draw_text(HDC hdc, const std::string& text, RECT rc, UINT format, bool on) {
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    if (on) {
        DrawText(hdc, text.c_str(), int(text.size()), &rc, format);
    } else {
        COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
        RECT r = rc;
        OffsetRect(&r, 1, 1);
        DrawText(hdc, text.c_str(), int(text.size()), &r, format);
        SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
        DrawText(hdc, text.c_str(), int(text.size()), &rc, format);
        SetTextColor(hdc, old);
    }
    SetBkMode(hdc, oldMode);
}

// Returns the character after the first single "&", in the case it was written, or 0. A doubled
// "&&" is a literal ampersand and both are skipped: "A && &B" gives 'B'. A trailing "&" marks
// nothing.
char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

// ---- Input of Qt widgets inside layer windows ----
namespace {
// Shared by all routers. It is a count and not a flag, so that the end of an inner REPLAY does not
// end the outer one.
int replay_depth = 0;

// Takes input away from the widgets of one layer window and hands it to input_from_qt under that
// window's handle. While a REPLAY object lives it steps aside, and the same kinds of event reach
// the widgets.
class ROUTER : public QObject {
public:
    ROUTER(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded: {
            auto* ce = static_cast<QChildEvent*>(e);
            // Covers widgets created after route_input ran. The child may still be under
            // construction, so only its QWidget part may be used here.
            if (ce->child()->isWidgetType()) watch(static_cast<QWidget*>(ce->child()));
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (replay_depth > 0) return false;
            winimpl::input_from_qt(hwnd_, e);
            // Returning true keeps the event from the widget, and accepting it keeps Qt from
            // offering it to the parent widget as well.
            e->accept();
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            // Keys and the context menu belong to the window's procedure.
            if (replay_depth > 0) return false;
            // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of firing a shortcut, and that KeyPress then takes the route above.
            e->accept();
            return true;
        default:
            (void)o;
            return false;
        }
    }

public:
    // Walks the whole existing subtree. Watching a widget twice does no harm, since Qt keeps a
    // given filter only once per object.
    void watch(QWidget* w) {
        w->installEventFilter(this);
        w->setFocusPolicy(Qt::NoFocus); // the layer decides which window has the focus
        for (QObject* c : w->children())
            if (c->isWidgetType()) watch(static_cast<QWidget*>(c));
    }

private:
    HWND hwnd_;
};
} // namespace

void route_input(QWidget* widget, HWND hwnd) {
    // The widget owns the router, so both go together. The router is itself among the widget's
    // children, and watch passes over it because it is not a widget.
    auto* r = new ROUTER(hwnd, widget);
    r->watch(widget);
}

bool replaying() {
    return replay_depth > 0;
}
// Must live for as long as an event is being handed to a widget. An event that is only posted and
// arrives after the destructor counts as fresh input and is routed again.
REPLAY::REPLAY() {
    ++replay_depth;
}
REPLAY::~REPLAY() {
    --replay_depth;
}

} // namespace ctlimpl
