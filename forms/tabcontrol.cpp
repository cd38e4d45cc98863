/*
 * Draws a strip of tabs, or in wizard style a single heading, and lets the form refuse a change of
 * tab. The constructor only parses the title into page entries; the strip stays empty until
 * add_tab is called, and each insertion remeasures the edges that painting and hit testing share.
 * Clicks, arrow keys and step go through ask, which moves the current index only with the form's
 * consent, while set_current moves it unasked. frame_rect measures the tab height that page_rect,
 * tab_at and paint then use, so it comes before them in a layout.
 */
#include "forms/tabcontrol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/usermsg.h"
#include "forms/controlkinds.h"
#include "forms/ctlnotify.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/windlg.h"

namespace {

// Presses this near the top fall on the tabs.
constexpr int TAB_PRESS_DEPTH = 31;
// Space beside a tab's label.
constexpr int TAB_PADDING = 8;
// The current tab stands out by this much on each side.
constexpr int RAISE = 2;

// DT_CALCRECT makes DrawText grow the rectangle instead of drawing, so with DT_WORDBREAK the
// result covers every line the text needs at that width.
int text_height(HFONT font, const char* text, int width, UINT format) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, std::max(1, width), 0};
    DrawText(dc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return r.bottom - r.top;
}

// Measuring and painting both take this font, so the edges and the strip's height fit the labels
// as drawn.
HFONT strip_font() {
    HFONT f = ui_control_font(3);
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

} // namespace

TABCONTROL::TABCONTROL(FORM* form, HWND window, const char* params) : DLGCONTROL(window, nullptr) {
    const char* p = params != nullptr ? params : "";
    bool wizard = false;
    for (; *p != '\0' && *p != ','; ++p) {
        if (*p == 'W')
            wizard = true;
        else if (*p != 'C')
            internal_error("Unknown flag '%c' in TABCONTROL for '%s' form.\n", *p,
                           form != nullptr ? form->template_name : "");
    }
    // The page list: LABEL=PAGE entries up to the end or an entry without "=".
    while (*p == ',') {
        ++p;
        std::string entry;
        while (*p != '\0' && *p != ',')
            entry.push_back(*p++);
        // The first "=" splits the entry: "A=B=C" gives label "A" and page "B=C". A trailing comma
        // yields an empty entry, which ends the list and keeps the entries read so far.
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) break;
        pages_.push_back(TABPAGE{entry.substr(0, equals), entry.substr(equals + 1)});
    }
    if (window != nullptr) {
        if (is_framework_window(window))
            attach(window);
        else
            subclass(window);
    }
    if (wizard) set_wizard();
}

TABCONTROL::~TABCONTROL() {
    if (wizard_font_ != nullptr) DeleteObject(wizard_font_);
}

void TABCONTROL::set_wizard() {
    wizard_ = true;
    LOGFONT lf{};
    if (HFONT first = ui_control_font(0)) GetObject(first, sizeof lf, &lf);
    // Without a first control font lf is still all zero, so -11 stands in; the next line then
    // gives -132 / 10 = -13. The sign is kept because a negative height means character height.
    const int height = lf.lfHeight != 0 ? lf.lfHeight : -11;
    lf.lfHeight = height * 12 / 10;
    // Zero lets the font mapper choose a width that suits the new height; the old width would
    // distort the enlarged letters.
    lf.lfWidth = 0;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "ARIAL");
    // Frees the font of an earlier call, since the destructor deletes only the last one.
    if (wizard_font_ != nullptr) DeleteObject(wizard_font_);
    wizard_font_ = CreateFontIndirect(&lf);
    if (hwnd != nullptr) EnableWindow(hwnd, FALSE);
}

void TABCONTROL::add_tab(const char* label, const char* wizard_text, int position, int redraw) {
    TAB t;
    t.label = label != nullptr ? label : "";
    // Recorded apart from the text, so that an empty wizard text gives an empty heading while null
    // makes heading() fall back to the label.
    t.has_wizard_text = wizard_text != nullptr;
    if (wizard_text != nullptr) t.wizard_text = wizard_text;
    // Positions 0 to count() insert there; others, such as -1, append.
    const auto at = position < 0 || position > count() ? tabs_.size() : static_cast<size_t>(position);
    tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(at), std::move(t));
    measure();
    if (redraw && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

// Rebuilds edges_ with one more entry than there are tabs. Label widths of 30 and 40 give 2, 48,
// 104, as each tab adds its text and 8 on both sides. The start at RAISE leaves room for the first
// tab to widen to the left when it is current.
void TABCONTROL::measure() {
    edges_.assign(1, RAISE);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, strip_font());
    for (const TAB& t : tabs_) {
        SIZE size{};
        GetTextExtentPoint32(dc, t.label.c_str(), static_cast<int>(t.label.size()), &size);
        edges_.push_back(edges_.back() + static_cast<int>(size.cx) + 2 * TAB_PADDING);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

// The index is not checked, so there must be a tab; paint returns early on an empty strip for this
// reason.
const std::string& TABCONTROL::heading(int index) const {
    const TAB& t = tabs_[static_cast<size_t>(index)];
    return t.has_wizard_text ? t.wizard_text : t.label;
}

// A tab owns its left edge but not its right one: with edges 2, 48, 104, x = 48 is tab 1 and x =
// 104 is none. Both depth limits apply, so the last row that counts is 21 for a tab height of 20
// and 30 for a height of 40.
int TABCONTROL::tab_at(POINT p) const {
    if (wizard_ || p.y < 0 || p.y >= TAB_PRESS_DEPTH || p.y >= tab_height_ + RAISE) return -1;
    // Written as i + 1 < size() because edges_ is empty before the first add_tab, where size() - 1
    // would wrap round.
    for (size_t i = 0; i + 1 < edges_.size(); ++i)
        if (p.x >= edges_[i] && p.x < edges_[i + 1]) return static_cast<int>(i);
    return -1;
}

// Going from tab 0 to tab 2 sends 0x00020000. On a zero answer current_ is left as it was.
bool TABCONTROL::ask(int index) {
    const auto lparam = static_cast<LPARAM>(MAKELPARAM(current_, index));
    if (notify_form(*this, DM_TABCHANGING, static_cast<WPARAM>(id()), lparam) == 0) return false;
    set_current(index);
    return true;
}

bool TABCONTROL::step(int delta) {
    const int n = count();
    if (n == 0) return false;
    // The remainder of a negative number is negative in C++, hence the added n: from tab 0 of 3,
    // delta -1 gives (-1 + 3) % 3 = 2.
    const int next = ((current_ + delta) % n + n) % n;
    return ask(next);
}

// Ignoring an index out of range keeps current_ valid for heading() and for the edges.
void TABCONTROL::set_current(int index) {
    if (index < 0 || index >= count()) return;
    current_ = index;
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

// The inverse of page_rect. With a text height of 13 the tab height is 65 / 3 = 21, so a page top
// of 100 gives 100 - 2 - 21 = 77, and page_rect leads back to 100. Change the margins in both
// together.
RECT TABCONTROL::frame_rect(RECT page) {
    RECT r = page;
    if (wizard_) {
        int tallest = 0;
        const int width = page.right - page.left;
        // The tallest heading of all tabs counts, so the strip keeps one height whichever page is
        // current.
        for (int i = 0; i < count(); ++i)
            tallest = std::max(
                tallest, text_height(wizard_font_, heading(i).c_str(), width, DT_WORDBREAK | DT_NOPREFIX));
        tab_height_ = tallest + 17;
        r.top -= 3;
        r.bottom += 3;
    } else {
        InflateRect(&r, 2, 2);
        tab_height_ = text_height(strip_font(), "ABC123xyz", 1000, DT_SINGLELINE) * 5 / 3;
    }
    r.top -= tab_height_;
    return r;
}

RECT TABCONTROL::page_rect() {
    RECT r = window_rect_in_parent();
    if (wizard_) {
        r.top += tab_height_ + 3;
        r.bottom -= 3;
    } else {
        InflateRect(&r, -2, -2);
        r.top += tab_height_;
    }
    return r;
}

void TABCONTROL::paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, ui_look().face_brush);
    const UILOOK& look = ui_look();
    if (wizard_) {
        if (count() == 0) return;
        // The heading, word-wrapped and standing on the line that divides it from the page.
        RECT text{client.left + 6, client.top + 3, client.right - 6, tab_height_ - 3};
        const std::string& h = heading(current_);
        const int height =
            text_height(wizard_font_, h.c_str(), text.right - text.left, DT_WORDBREAK | DT_NOPREFIX);
        // Moves the top down so that the text ends at the bottom margin: with a tab height of 50
        // and a text of 13 it starts at 34. A text too tall for the strip starts at the upper
        // margin instead.
        text.top = std::max(text.top, static_cast<LONG>(text.bottom - height));
        HGDIOBJ old = SelectObject(dc, wizard_font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
        DrawText(dc, h.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        RECT line{client.left, tab_height_, client.right, tab_height_ + 2};
        draw_3d_frame(dc, &line, 'g', nullptr);
        return;
    }
    // The page area: a raised frame below the strip.
    RECT area{client.left, tab_height_, client.right, client.bottom};
    draw_3d_frame(dc, &area, 'w', nullptr);
    HGDIOBJ old_font = SelectObject(dc, strip_font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const bool focused = GetFocus() == hwnd;
    for (int i = 0; i < count(); ++i) {
        const bool now = i == current_;
        RECT t{edges_[static_cast<size_t>(i)], RAISE, edges_[static_cast<size_t>(i) + 1], tab_height_};
        if (now) {
            InflateRect(&t, RAISE, 0);
            t.top = 0;
            t.bottom = tab_height_ + 1;
        }
        // Top and left edges lit, the right edge in shadow, rounded corners cut.
        HGDIOBJ old_pen = SelectObject(dc, look.highlight_pen);
        MoveToEx(dc, t.left, t.bottom - 1, nullptr);
        LineTo(dc, t.left, t.top + 2);
        LineTo(dc, t.left + 2, t.top);
        LineTo(dc, t.right - 2, t.top);
        SelectObject(dc, look.shadow_pen);
        MoveToEx(dc, t.right - 2, t.top + 1, nullptr);
        // LineTo leaves out its end point, so the line stops on the row above t.bottom.
        LineTo(dc, t.right - 2, t.bottom);
        SelectObject(dc, look.dark_shadow_pen);
        MoveToEx(dc, t.right - 1, t.top + 2, nullptr);
        LineTo(dc, t.right - 1, t.bottom);
        SelectObject(dc, old_pen);
        if (now) {
            // Joined to the page: the page's top line under the tab is the face colour.
            RECT join{t.left + 1, tab_height_, t.right - 2, tab_height_ + 1};
            FillRect(dc, &join, look.face_brush);
        }
        RECT label{t.left + 1, t.top + 1, t.right - 2, t.bottom - (now ? 1 : 0)};
        DrawText(dc, tabs_[static_cast<size_t>(i)].label.c_str(), -1, &label,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (now && focused) {
            InflateRect(&label, -2, -3);
            DrawFocusRect(dc, &label);
        }
    }
    SelectObject(dc, old_font);
}

LRESULT TABCONTROL::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc != nullptr) paint(dc);
        // Needed even when no device context came back, as it pairs with BeginPaint.
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Claims the erasing as done, because paint fills the whole client area itself.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        return 1;
    case WM_GETDLGCODE:
        return 0x21; // the arrows, and no default push button
    case WM_KEYDOWN:
        if (wparam == VK_LEFT || wparam == VK_RIGHT) {
            step(wparam == VK_LEFT ? -1 : 1);
            return 0;
        }
        break;
    // A press on the current tab, or beside the tabs, asks nothing and only takes the focus.
    case WM_LBUTTONDOWN: {
        if (wizard_) return 0;
        const int tab = tab_at(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        // A refused change leaves the focus where the page's check put it.
        if (tab >= 0 && tab != current_ && !ask(tab)) return 0;
        SetFocus(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        return 0;
    // paint draws the focus rectangle from GetFocus, so gaining or losing the focus needs a
    // repaint; the base class still gets the message.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_tab_control(const CONTROLSPEC& spec) {
    return new TABCONTROL(spec.form, spec.window, spec.params);
}
