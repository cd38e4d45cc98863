/*
 * Paints the two panes at the bottom of the frame and passes clicks on them to the root window. In
 * the status bar, setters store text and invalidate the pane, and paint picks the message first,
 * then the help line, then the own text. A message can end by timer or, with a negative delay, by
 * the first pointer movement after its timer has run out. The info pane shows either the
 * coordinate readout or the activity pattern, and activity switches between them. Each pane owns
 * its fonts and deletes them in its destructor.
 */
#include "editor/statusbar.h"

#include <algorithm>
#include <cstring>

#include "core/strfuncs.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"

namespace {

constexpr int32_t BAR_LENGTH = 2048, BAR_DOCK_LENGTH = 400;
constexpr UINT MESSAGE_TIMER = 1;
constexpr COLORREF DEFAULT = static_cast<COLORREF>(-1);

// A negative height asks for a character height of 10 rather than a cell height. The caller owns
// the font and has to delete it.
HFONT pane_font(int weight) {
    return CreateFont(-10, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

// One text line of the pane's font plus 2 pixels.
int32_t line_height() {
    HDC dc = GetDC(nullptr);
    HFONT font = pane_font(FW_NORMAL);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight + 2;
}

// The info pane's length: its standard length, or more where the pane's font on this display is
// too wide for two readouts of nine characters ("+1000.000") and the unit field.
int32_t readout_length(int32_t standard) {
    HDC dc = GetDC(nullptr);
    SIZE unit{0, 0}, text{0, 0};
    GetTextExtentPoint32(dc, "(mm)", 4, &unit); // the unit field is measured in the default font
    HFONT font = pane_font(FW_NORMAL);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32(dc, "+0000.000", 9, &text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    // For example, a readout 55 pixels wide and a unit of 24 give 2 * 59 + 24 + 8 = 150, which
    // replaces a standard length of 126; with 40 pixels the sum is 120 and 126 stays.
    return std::max(standard, 2 * (text.cx + 4) + unit.cx + 8);
}

UINT align_format(char letter) {
    switch (letter) {
    case 'C':
        return DT_CENTER;
    case 'R':
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

// A click on a pane goes to the main window as one of four messages from base: left, left
// double, right, right double.
void tell_click(HWND pane, UINT base, UINT message) {
    const UINT offset = message == WM_LBUTTONDOWN     ? 0
                        : message == WM_LBUTTONDBLCLK ? 1
                        : message == WM_RBUTTONDOWN   ? 2
                                                      : 3;
    // SendMessage returns only when the main window has handled the click. A right double click on
    // the info pane arrives as 0x524 + 3 = 0x527.
    if (HWND main = GetAncestor(pane, GA_ROOT)) SendMessage(main, base + offset, 0, 0);
}

void sunken_frame(HDC dc, const RECT& r) {
    const UILOOK& look = ui_look();
    HGDIOBJ old = SelectObject(dc, look.shadow_pen);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    // LineTo leaves out its end point, so the top right corner is still undrawn and the highlight
    // pen starts with it; the bottom left corner keeps the shadow colour.
    SelectObject(dc, look.highlight_pen);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    SelectObject(dc, old);
}

} // namespace

// ---- STATUSBAR ----

STATUSBAR::STATUSBAR(HWND parent) : CHILDWINDOW(parent, STATUS_BAR_ID, BAR_LENGTH, line_height(), 0) {
    font_ = pane_font(FW_NORMAL);
    heavy_font_ = pane_font(FW_HEAVY);
}

int32_t STATUSBAR::length() {
    return BAR_DOCK_LENGTH;
}

STATUSBAR::~STATUSBAR() {
    if (font_ != nullptr) DeleteObject(font_);
    if (heavy_font_ != nullptr) DeleteObject(heavy_font_);
}

// Forgets the message and its timer but does not repaint; callers invalidate the pane themselves.
// Colours and attributes may stay, as paint applies them only while a message is set.
void STATUSBAR::clear_message() {
    if (timer_running_ && hwnd != nullptr) KillTimer(hwnd, MESSAGE_TIMER);
    timer_running_ = timed_out_ = false;
    message_set_ = false;
    message_.clear();
    kind_ = 0;
}

int STATUSBAR::show_message(char kind, const char* text, COLORREF text_colour, int attributes,
                            COLORREF background, int delay) {
    // Stopping the old timer first keeps it from ending the new message early.
    clear_message();
    if (text != nullptr) {
        message_set_ = true;
        message_ = text;
        kind_ = kind;
        text_colour_ = text_colour;
        background_ = background;
        attributes_ = attributes;
        if (delay != 0 && hwnd != nullptr) {
            SetTimer(hwnd, MESSAGE_TIMER, static_cast<UINT>((delay > 0 ? delay : -delay) * 1000), nullptr);
            timer_running_ = true;
        }
        // A negative delay: kept, then gone at the next pointer movement.
        if (delay < 0) attributes_ |= 0x100;
    }
    invalidate(nullptr, TRUE);
    return 1;
}

void STATUSBAR::set_help_text(const char* text) {
    const std::string next = text != nullptr ? text : "";
    if (next == help_) return;
    help_ = next;
    // Under a message the help line is hidden, so no repaint is needed until the message goes.
    if (!message_set_) invalidate(nullptr, TRUE);
}

void STATUSBAR::pointer_over(int over) {
    if (!over) return;
    if (!help_.empty()) set_help_text(nullptr);
    if (timed_out_) {
        clear_message();
        invalidate(nullptr, TRUE);
    }
}

void STATUSBAR::set_layout(const char* layout, const int* widths, int count) {
    field_count_ = 0;
    if (layout != nullptr && layout[0] != '\0') {
        // The first letter is the mode and is skipped. With "XLR" and a count of 2, field 0 is
        // left aligned and field 1 right aligned; letters beyond count or MAX_FIELDS are dropped.
        for (const char* p = layout + 1; *p != '\0' && field_count_ < MAX_FIELDS && field_count_ < count;
             ++p) {
            field_align_[field_count_] = *p;
            field_width_[field_count_] = widths[field_count_];
            ++field_count_;
        }
    }
    std::memset(last_, 0, sizeof last_);
    invalidate(nullptr, TRUE);
}

void STATUSBAR::paint_frame() {
    if (hwnd == nullptr) return;
    HDC dc = GetDC(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    sunken_frame(dc, r);
    ReleaseDC(hwnd, dc);
}

void STATUSBAR::set_own_text(const char* text) {
    const std::string next = text != nullptr ? text : "";
    if (next == own_) return;
    own_ = next;
    if (!message_set_ && help_.empty()) invalidate(nullptr, TRUE);
}

void STATUSBAR::paint(HDC dc, const RECT& client) {
    const bool with_message = message_set_;
    COLORREF back = with_message && background_ != DEFAULT ? GetNearestColor(dc, background_)
                                                           : GetSysColor(COLOR_BTNFACE);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    sunken_frame(dc, client);
    const std::string& text = with_message ? message_ : (!help_.empty() ? help_ : own_);
    HGDIOBJ old_font = SelectObject(dc, with_message && (attributes_ & BOLD) ? heavy_font_ : font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, with_message && text_colour_ != DEFAULT ? text_colour_ : GetSysColor(COLOR_BTNTEXT));
    RECT r{client.left + 4, client.top + 1, client.right - 4, client.bottom - 1};
    // The field layout a rubber band set stays after it; a text without tabs is not split into
    // fields, or the first field's width would cut it.
    if (field_count_ == 0 || text.find('\t') == std::string::npos) {
        // A tab splits a message over the first two fields: here its two halves.
        const size_t tab = text.find('\t');
        // Bits 4-5 choose the letter: 0x20 gives 2 and so R. The value 3 wraps to 0, left, which
        // keeps the index inside the string.
        const UINT align = align_format("LCR"[((attributes_ >> ALIGN_SHIFT) & 3) % 3]);
        if (tab == std::string::npos) {
            DrawText(dc, text.c_str(), -1, &r,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (with_message ? align : DT_LEFT));
        } else {
            RECT left = r;
            left.right = r.left + (r.right - r.left) / 3;
            DrawText(dc, text.c_str(), static_cast<int>(tab), &left,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            RECT right = r;
            right.left = left.right + 4;
            DrawText(dc, text.c_str() + tab + 1, -1, &right, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    } else {
        // The fields, from the left at their widths, split at tabs.
        size_t start = 0;
        int x = r.left;
        for (int i = 0; i < field_count_; ++i) {
            const size_t end = text.find('\t', start);
            // Once the text is used up, start is one past its size, where substr would throw;
            // hence the empty string. The text "ab", a tab and "cd" over three fields gives "ab",
            // "cd" and an empty field.
            const std::string field =
                start <= text.size()
                    ? text.substr(start, end == std::string::npos ? std::string::npos : end - start)
                    : std::string();
            RECT fr{x, r.top, x + field_width_[i], r.bottom};
            DrawText(dc, field.c_str(), -1, &fr,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align_format(field_align_[i]));
            str_copy_limited(last_[i], field.c_str(), sizeof last_[i] - 1);
            x += field_width_[i];
            start = end == std::string::npos ? text.size() + 1 : end + 1;
        }
    }
    SelectObject(dc, old_font);
}

LRESULT STATUSBAR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_TIMER:
        if (wparam == MESSAGE_TIMER) {
            // Windows timers repeat until killed, and this one is to fire once.
            KillTimer(window, MESSAGE_TIMER);
            timer_running_ = false;
            // show_message sets this flag for a negative delay; it lies clear of the bold and
            // alignment bits. The message stays on screen until pointer_over finds timed_out_ set.
            if (attributes_ & 0x100) {
                timed_out_ = true; // goes at the next pointer movement
            } else {
                clear_message();
                invalidate(nullptr, TRUE);
            }
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Windows sends WM_SETCURSOR as the pointer moves over the window, so it serves as the
        // movement signal; the base class still gets it afterwards.
        pointer_over(1);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        tell_click(window, STATUS_BAR_CLICK, message);
        return 0;
    default:
        break;
    }
    return CHILDWINDOW::handle_message(window, message, wparam, lparam);
}

// ---- INFOPANE ----

INFOPANE::INFOPANE(HWND parent)
    : CHILDWINDOW(parent, INFO_PANE_ID, readout_length(LENGTH), line_height(), 0) {
    font_ = pane_font(FW_NORMAL);
    fixed_font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, 0, 0, 0, FIXED_PITCH, "Terminal");
}

INFOPANE::~INFOPANE() {
    if (font_ != nullptr) DeleteObject(font_);
    if (fixed_font_ != nullptr) DeleteObject(fixed_font_);
}

void INFOPANE::set_readout(const char* x, const char* y, const char* unit, COLORREF x_colour,
                           COLORREF y_colour) {
    bool changed = x_colour != x_colour_ || y_colour != y_colour_;
    // A null text leaves its field alone, and an equal one does not count as a change, so
    // repeating the same short readout causes no repaint.
    auto take = [&changed](char(&field)[32], const char* text) {
        if (text == nullptr || std::strcmp(field, text) == 0) return;
        str_copy_limited(field, text, sizeof field - 1);
        changed = true;
    };
    take(x_, x);
    take(y_, y);
    take(unit_, unit);
    x_colour_ = x_colour;
    y_colour_ = y_colour;
    if (changed) invalidate(nullptr, TRUE);
}

void INFOPANE::set_unit_width(int32_t pixels) {
    unit_width_ = pixels;
    invalidate(nullptr, TRUE);
}

// The twelve bits fill with ones from the right and then empty the same way: 0x001, 0x003, up to
// 0xFFF, then 0xFFE, on to 0x800 and 0, after which a one comes in again, 24 states in all. A
// negative step resets the pattern and brings the readout back.
void INFOPANE::activity(int step) {
    if (step < 0) {
        active_ = false;
        counter_ = 0;
        pattern_ = 1;
        invalidate(nullptr, TRUE);
        return;
    }
    active_ = true;
    // The counter must exceed step: from a cleared counter, step 3 shifts the pattern on the
    // fourth call, and step 0 on the first.
    if (++counter_ > step) {
        counter_ = 0;
        // Shifts left; the new low bit is the inverse of bit 11.
        pattern_ = ((pattern_ << 1) | ((pattern_ >> 11) & 1 ? 0u : 1u)) & 0xFFF;
        invalidate(nullptr, TRUE);
    }
}

std::string INFOPANE::activity_text() const {
    if (!active_) return "";
    std::string out;
    // Bit 11 comes first, so bit 0 is the rightmost cell: pattern 0x003 gives ten blanks and two
    // lit cells.
    for (int bit = 11; bit >= 0; --bit)
        out += (pattern_ >> bit) & 1 ? '\xFE' : ' ';
    return out;
}

void INFOPANE::paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, ui_look().face_brush);
    sunken_frame(dc, client);
    SetBkMode(dc, TRANSPARENT);
    // While the indicator runs it replaces the readout; texts stored by set_readout meanwhile are
    // drawn once it is cleared.
    if (active_) {
        HGDIOBJ old = SelectObject(dc, fixed_font_);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const std::string text = activity_text();
        RECT r = client;
        DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        SelectObject(dc, old);
        return;
    }
    HGDIOBJ old = SelectObject(dc, font_);
    const int32_t text_right = client.right - unit_width_;
    // The unit field is cut off the right and the rest halved. A client 126 wide with a unit width
    // of 40 gives text_right 86 and half 43: x from 2 to 43, y from 43 to 86, unit from 86 to 124.
    const int32_t half = (text_right - client.left) / 2;
    RECT xr{client.left + 2, client.top, client.left + half, client.bottom};
    RECT yr{client.left + half, client.top, text_right, client.bottom};
    RECT ur{text_right, client.top, client.right - 2, client.bottom};
    SetTextColor(dc, x_colour_ != DEFAULT ? x_colour_ : GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, x_, -1, &xr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, y_colour_ != DEFAULT ? y_colour_ : GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, y_, -1, &yr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, UNIT_COLOUR);
    DrawText(dc, unit_, -1, &ur, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT INFOPANE::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        tell_click(window, INFO_PANE_CLICK, message);
        return 0;
    default:
        break;
    }
    return CHILDWINDOW::handle_message(window, message, wparam, lparam);
}
