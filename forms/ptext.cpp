/*
 * Turns mark-up into measured, scrollable, painted text inside a window. The constructor or
 * set_markup has the inherited parser fill the list of lines, and layout then places the runs
 * relative to the top left of the text. Painting, hit testing and plain-text copying read those
 * stored positions, so layout has to follow a parse. The view rectangle and the two scroll offsets
 * turn text positions into client positions; a change of window size refreshes them without a new
 * layout. Window messages drive the rest: scrolling, links, flashing and the context menu.
 */
#include "forms/ptext.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/screen.h"
#include "core/shellutil.h"
#include "core/strtable.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"

namespace {

// A negative colour means that none was chosen. Colours read from the mark-up are cut to 24 bits,
// so they are not negative and pass through unchanged.
COLORREF or_default(int32_t colour, COLORREF fallback) {
    return colour < 0 ? fallback : static_cast<COLORREF>(colour);
}

// Measures with the font selected into the device, so the caller must select the run's font first.
// The size stays 0 by 0 if the call fails.
SIZE text_size(HDC device, const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32(device, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The pieces of a text between blanks (a blank ends each piece but the last).
std::vector<std::string> words_of(const std::string& text) {
    // Starting with one empty piece makes the count one more than the number of blanks, also for
    // an empty text or for blanks in a row: "a  b" gives "a", "" and "b". Justified painting
    // relies on this to count one blank between neighbouring pieces.
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    return words;
}

} // namespace

// The text is chosen first, then the window is taken over, and parsing and layout come last
// because layout measures with the window's device and font_.
PTEXT::PTEXT(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    std::string text;
    const char* params = parse_caption(spec.params, 1);
    if (params == nullptr) {
        text = spec.params != nullptr ? spec.params : "";
        // A leading "<...>" is cut from the plain form, so "<x>Hello" becomes "Hello". Without a
        // closing ">" the text stays whole. An empty text may be tested this way because index 0
        // then reads the terminator.
        if (text[0] == '<') {
            const size_t close = text.find('>');
            if (close != std::string::npos) text.erase(0, close + 1);
        }
    } else if (std::strcmp(params, "*") == 0) {
        const char* argument = nullptr;
        // Without a form, or when take_text fails, the text stays empty and nothing is parsed
        // below.
        if (spec.form != nullptr && spec.form->args.take_text(argument, name() != nullptr ? name() : "PTEXT"))
            text = argument;
    } else {
        text = params;
    }
    if (spec.window != nullptr) {
        char cls[16] = {};
        GetClassName(spec.window, cls, sizeof cls);
        // Window class names ignore case, so the comparison does too. The result decides how the
        // object is tied to the window and, later, how WM_NCHITTEST is answered.
        static_window = strcasecmp(cls, "static") == 0;
        if (static_window)
            subclass(spec.window);
        else
            attach(spec.window);
        // Goes straight to the default procedure to store the window text. Sending WM_SETTEXT to
        // this class instead would parse and lay out here, before font_ is set, and then again
        // below.
        default_proc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    font_ = ui_control_font(4);
    if (!text.empty()) {
        parse_text(text.c_str(), true);
        layout();
    }
}

PTEXT::~PTEXT() {
    stop_timer();
}

// The flag, not the timer's number, tells whether a timer runs, because the number is 0. A second
// call does nothing.
void PTEXT::stop_timer() {
    if (timer_ && hwnd != nullptr) KillTimer(hwnd, FLASH_TIMER);
    timer_ = false;
}

void PTEXT::clear() {
    PTEXTMARKUP::clear();
    stop_timer();
    flashing = false;
    flash_phase = false;
    // These are indexes into the lines just removed. Left as they were, the next WM_SETCURSOR
    // would reach for a run that is gone.
    hover_line_ = hover_run_ = -1;
    text_width = text_height = 0;
    tallest = 1;
    scroll_x = scroll_y = 0;
}

// A null text leaves the control empty, because parse_text returns at once. The stored window text
// is not changed here; the WM_SETTEXT case does that before it calls.
void PTEXT::set_markup(const char* text) {
    clear();
    parse_text(text, true);
    layout();
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
}

HFONT PTEXT::base_font() {
    return font_ != nullptr ? font_ : font();
}

// Makes a new font for one run out of the base font. The caller owns it and must delete it after
// selecting it out of the device.
HFONT PTEXT::run_font(const PTEXTRUN& run) {
    LOGFONT lf{};
    GetObject(base_font(), sizeof lf, &lf);
    // The run's size is a percentage: a height of -16 at 150 becomes -24. The sign is kept, so the
    // height keeps its meaning for the font mapper. The product is formed in 64 bits before the
    // division.
    lf.lfHeight = static_cast<LONG>(static_cast<int64_t>(lf.lfHeight) * run.size / 100);
    if (run.bold) lf.lfWeight = FW_HEAVY;
    if (run.italic) lf.lfItalic = 1;
    // A face that is empty or starts with a dot keeps the base font's face.
    if (!run.face.empty() && run.face[0] != '.')
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", run.face.c_str());
    return CreateFontIndirect(&lf);
}

void PTEXT::layout() {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, base_font());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The base font gives the units for tab stops, indents and empty lines. Both are at least 1,
    // so dividing by char_width, here and in plain_text, cannot divide by zero.
    char_width = std::max<int>(1, tm.tmAveCharWidth);
    font_height = std::max<int>(1, tm.tmHeight);
    text_width = 0;
    text_height = 0;
    tallest = 1;
    flashing = false;
    bool first = true;
    for (PTEXTLINE& line : lines) {
        // A line with justification 'X' is hidden: it takes neither height nor leading. Painting,
        // hit testing and plain_text skip it as well and must keep doing so, because its runs are
        // not measured here.
        if (line.justification == 'X') continue;
        // Tab stops lie every tab width in characters; a width of 0 counts as 1.
        const int stop = std::max(1, line.tab_width) * char_width;
        const int indent = line.indent * char_width;
        int x = indent;
        int height = 0;
        for (PTEXTRUN& run : line.runs) {
            HFONT f = run_font(run);
            HGDIOBJ previous = SelectObject(dc, f);
            SIZE size = text_size(dc, ptext_shown_text(run.text));
            TEXTMETRIC rtm{};
            GetTextMetrics(dc, &rtm);
            // The earlier font goes back into the device before the run's font is deleted, since a
            // font must not be deleted while it is selected.
            SelectObject(dc, previous);
            DeleteObject(f);
            run.width = size.cx;
            run.height = std::max<int>(size.cy, rtm.tmHeight);
            // A positive tab counts stops from the text's left edge, a negative one from the
            // line's indent. With stops every 48 pixels and x at 100, tab 1 gives (2 + 1) * 48 =
            // 144. With an indent of 12, tab -1 gives 12 + (88 / 48 + 1) * 48 = 108.
            if (run.tab > 0)
                x = (x / stop + run.tab) * stop;
            else if (run.tab < 0)
                x = indent + ((std::max(0, x - indent)) / stop - run.tab) * stop;
            run.x = x;
            x += run.width;
            height = std::max(height, run.height);
            if (run.flash != PTEXT_DEFAULT_COLOUR) flashing = true;
        }
        // The width runs from the text's left edge, so it includes the indent and the gaps made by
        // tabs.
        line.width = line.runs.empty() ? 0 : x;
        // The half height applies just to lines without runs; a line with text is as high as its
        // highest run.
        line.height = line.runs.empty() ? (line.half_height ? font_height / 2 : font_height) : height;
        // Leading goes between lines; runs stand on their line's bottom (y from the text's top).
        if (!first) text_height += leading;
        first = false;
        for (PTEXTRUN& run : line.runs)
            run.y = text_height + line.height - run.height;
        text_height += line.height;
        text_width = std::max(text_width, line.width);
        tallest = std::max(tallest, line.height);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    update_scroll();
    // Testing timer_ keeps a repeated layout from setting a running timer again, which would
    // restart its interval. When no run flashes any more, the timer is stopped.
    if (flashing && hwnd != nullptr && !timer_) {
        SetTimer(hwnd, FLASH_TIMER, FLASH_MS, nullptr);
        timer_ = true;
    } else if (!flashing) {
        stop_timer();
    }
}

void PTEXT::update_scroll() {
    RECT client{};
    if (hwnd != nullptr) GetClientRect(hwnd, &client);
    view = RECT{client.left + x_margin, client.top + y_margin, client.right - x_margin,
                client.bottom - y_margin};
    // A window smaller than its margins gets an empty view, not one of negative size.
    if (view.right < view.left) view.right = view.left;
    if (view.bottom < view.top) view.bottom = view.top;
    if (hwnd == nullptr) return;
    const int w = view.right - view.left, h = view.bottom - view.top;
    // A shorter text or a larger window can leave the old offsets past the end, so they are pulled
    // back before the bars are set.
    scroll_x = std::clamp(scroll_x, 0, std::max(0, text_width - w));
    scroll_y = std::clamp(scroll_y, 0, std::max(0, text_height - h));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar's range includes nMax, and Windows lets the position go up to nMax - nPage + 1. A
    // text 300 high in a view of 100 gives 299 - 100 + 1 = 200, the same limit as the clamp above.
    si.nMax = std::max(0, text_height - 1);
    si.nPage = static_cast<UINT>(h);
    si.nPos = scroll_y;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    si.nMax = std::max(0, text_width - 1);
    si.nPage = static_cast<UINT>(w);
    si.nPos = scroll_x;
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
}

// Right and centred lines are placed against the widest line, not the view. With a widest line of
// 300, a line of 200 moves by 100 for 'R' and by 50 for 'C'. The widest line is known only when
// layout has ended, so the offset is worked out at each use and is not part of run.x.
int PTEXT::line_offset(const PTEXTLINE& line) const {
    if (line.justification == 'R') return text_width - line.width;
    if (line.justification == 'C') return (text_width - line.width) / 2;
    return 0;
}

RECT PTEXT::run_rect(const PTEXTLINE& line, const PTEXTRUN& run) const {
    const int x = view.left - scroll_x + line_offset(line) + run.x;
    const int y = view.top - scroll_y + run.y;
    // A justified line may stretch its runs to the view's right edge.
    const int right = line.justification == 'J' ? view.right : x + run.width;
    return RECT{x, y, right, y + run.height};
}

bool PTEXT::run_at(POINT pt, int& line_index, int& run_index) {
    line_index = run_index = -1;
    for (size_t l = 0; l < lines.size(); ++l) {
        const PTEXTLINE& line = lines[l];
        if (line.justification == 'X') continue;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            RECT rr = run_rect(line, line.runs[r]);
            if (PtInRect(&rr, pt)) {
                line_index = static_cast<int>(l);
                run_index = static_cast<int>(r);
                return true;
            }
        }
    }
    return false;
}

void PTEXT::paint_frame() {
    if (hwnd == nullptr || !(GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER)) return;
    // A frame letter from the mark-up wins; without one, a control with the CTL_3D flag gets 'b'.
    draw_frame_around(*this, frame != 0 ? frame : (flags & CTL_3D) ? 'b' : 0);
}

void PTEXT::paint(HDC device) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Fills the whole client area, margins included, before the clip region is set. WM_ERASEBKGND
    // relies on this, as it paints nothing.
    fill_rect_colour(device, &client, or_default(background, ui_look().face));
    const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);
    SetBkMode(device, TRANSPARENT);
    HRGN clip = CreateRectRgnIndirect(&view);
    SelectClipRgn(device, clip);
    const int view_width = view.right - view.left;
    int top = 0;
    bool first = true;
    for (size_t l = 0; l < lines.size(); ++l) {
        const PTEXTLINE& line = lines[l];
        if (line.justification == 'X') continue;
        if (!first) top += leading;
        first = false;
        if (line.rule) {
            // The rule is a shadow line with a highlight line one pixel below it, at the middle of
            // the line's height. It spans the view and does not move with horizontal scrolling.
            const int y = view.top - scroll_y + top + line.height / 2;
            HGDIOBJ pen = SelectObject(device, ui_look().shadow_pen);
            MoveToEx(device, view.left, y, nullptr);
            LineTo(device, view.right, y);
            SelectObject(device, ui_look().highlight_pen);
            MoveToEx(device, view.left, y + 1, nullptr);
            LineTo(device, view.right, y + 1);
            SelectObject(device, pen);
        }
        // Justified lines share the room left over among their blanks.
        const int extra =
            line.justification == 'J' && line.blanks > 0 ? std::max(0, view_width - line.width) : 0;
        // The count runs on through all runs of the line, so the spare room is shared over the
        // whole line and not within each run.
        int blanks_seen = 0;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            const PTEXTRUN& run = line.runs[r];
            const bool hovered = static_cast<int>(l) == hover_line_ && static_cast<int>(r) == hover_run_;
            // Later choices win: the run's own colour, then its flash colour in the flash phase,
            // then the link colour under the mouse.
            COLORREF colour = or_default(run.colour, window_text);
            if (flash_phase && run.flash != PTEXT_DEFAULT_COLOUR) colour = static_cast<COLORREF>(run.flash);
            if (hovered && !run.link.empty()) colour = STATIC_LINK_COLOUR;
            HFONT f = run_font(run);
            HGDIOBJ previous = SelectObject(device, f);
            TEXTMETRIC tm{};
            GetTextMetrics(device, &tm);
            SetTextColor(device, colour);
            // Moves the run by the room already given to the blanks of earlier runs.
            const int shift = line.blanks > 0 ? extra * blanks_seen / line.blanks : 0;
            int x = view.left - scroll_x + line_offset(line) + run.x + shift;
            const int y = view.top - scroll_y + run.y;
            const std::string shown = ptext_shown_text(run.text);
            int end = x;
            if (extra == 0) {
                TextOut(device, x, y, shown.c_str(), static_cast<int>(shown.size()));
                end = x + run.width;
            } else {
                const int blank = text_size(device, " ").cx;
                const std::vector<std::string> words = words_of(shown);
                for (size_t w = 0; w < words.size(); ++w) {
                    TextOut(device, x, y, words[w].c_str(), static_cast<int>(words[w].size()));
                    x += text_size(device, words[w]).cx;
                    end = x;
                    if (w + 1 < words.size()) {
                        // Each blank gets the difference between two running totals, so rounding
                        // loses nothing. With 10 pixels for 3 blanks the totals are 3, 6 and 10,
                        // and the blanks grow by 3, 3 and 4.
                        const int before = extra * blanks_seen / line.blanks;
                        ++blanks_seen;
                        x += blank + extra * blanks_seen / line.blanks - before;
                    }
                }
            }
            // An underline of the default colour follows the colour the text is drawn in, flashing
            // included.
            if (run.underline != PTEXT_NO_UNDERLINE) {
                const COLORREF u = hovered && !run.link.empty() ? STATIC_LINK_COLOUR
                                   : run.underline == PTEXT_DEFAULT_COLOUR
                                       ? colour
                                       : static_cast<COLORREF>(run.underline);
                HPEN pen = CreatePen(PS_SOLID, 0, u);
                HGDIOBJ old_pen = SelectObject(device, pen);
                const int uy = y + tm.tmAscent + 1;
                // The start is worked out again because the word loop has moved x to the run's
                // end.
                MoveToEx(device, view.left - scroll_x + line_offset(line) + run.x + shift, uy, nullptr);
                LineTo(device, end, uy);
                SelectObject(device, old_pen);
                DeleteObject(pen);
            }
            SelectObject(device, previous);
            DeleteObject(f);
        }
        top += line.height;
    }
    // The device works with its own copy of the region, so the region can be deleted here.
    SelectClipRgn(device, nullptr);
    DeleteObject(clip);
}

void PTEXT::scroll_to(int x, int y) {
    const int w = view.right - view.left, h = view.bottom - view.top;
    x = std::clamp(x, 0, std::max(0, text_width - w));
    y = std::clamp(y, 0, std::max(0, text_height - h));
    if (x == scroll_x && y == scroll_y) return;
    // These are old minus new offsets: scrolling down from 0 to 20 gives dy = -20, which moves the
    // picture up.
    const int dx = scroll_x - x, dy = scroll_y - y;
    scroll_x = x;
    scroll_y = y;
    if (hwnd == nullptr) return;
    // With the view as both scroll and clip rectangle, the margins stay still. The uncovered strip
    // becomes invalid and is drawn by the next WM_PAINT.
    ScrollWindow(hwnd, dx, dy, &view, &view);
    SetScrollPos(hwnd, SB_VERT, scroll_y, TRUE);
    SetScrollPos(hwnd, SB_HORZ, scroll_x, TRUE);
}

// The new position may fall outside the range, because scroll_to clamps it. That is why SB_BOTTOM
// can simply ask for the full height or width.
void PTEXT::scroll_by(UINT bar, int code) {
    const bool vertical = bar == SB_VERT;
    const int step = vertical ? tallest : char_width;
    const int page = vertical ? view.bottom - view.top : view.right - view.left;
    const int maximum = vertical ? text_height : text_width;
    int pos = vertical ? scroll_y : scroll_x;
    switch (code) {
    case SB_LINEUP:
        pos -= step;
        break;
    case SB_LINEDOWN:
        pos += step;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        // The message carries just 16 bits of the thumb position, so the full value is asked for;
        // a long text can be higher than 65535 pixels.
        GetScrollInfo(hwnd, static_cast<int>(bar), &si);
        pos = si.nTrackPos;
        break;
    }
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = maximum;
        break;
    default:
        return;
    }
    if (vertical)
        scroll_to(scroll_x, pos);
    else
        scroll_to(pos, scroll_y);
}

std::string PTEXT::plain_text() {
    std::string out;
    bool first = true;
    for (const PTEXTLINE& line : lines) {
        if (line.justification == 'X') continue;
        if (!first) out += "\r\n";
        first = false;
        std::string text;
        const int offset = line_offset(line);
        for (const PTEXTRUN& run : line.runs) {
            // Pixel positions become columns of average characters: a run at x = 48 with
            // characters 6 wide belongs at column 8, so "Name" before it is followed by four
            // blanks. If the text already reaches that column, a tabbed run still gets one blank
            // to keep it apart.
            const size_t column = static_cast<size_t>(std::max(0, (offset + run.x) / char_width));
            if (text.size() < column)
                text.append(column - text.size(), ' ');
            else if (!text.empty() && run.tab != 0)
                text.push_back(' ');
            text += ptext_shown_text(run.text);
        }
        out += text;
    }
    return out;
}

void PTEXT::copy_to_clipboard() {
    const std::string text = plain_text();
    clipboard_put_text(text.c_str(), static_cast<int>(text.size()), 1);
}

LRESULT PTEXT::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint_frame();
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        LRESULT r = default_proc(message, wparam, lparam);
        paint_frame();
        return r;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint fills it; erasing first would make the
        // text flicker.
        return 1;
    case WM_NCHITTEST:
        // A static window may answer that it is transparent to the mouse, and then gets no clicks
        // or cursor messages. Links need both.
        if (static_window) return HTCLIENT;
        break;
    case WM_SETTEXT: {
        // The default procedure stores the window text first; then the same string is parsed for
        // display.
        default_proc(message, wparam, lparam);
        set_markup(reinterpret_cast<const char*>(lparam));
        return TRUE;
    }
    case WM_SIZE:
    case WM_ENABLE:
        // Lines are not wrapped to the window, so a new size changes the view and the scroll
        // limits but not the layout.
        update_scroll();
        InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_SETCURSOR: {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(window, &pt);
        int l = -1, r = -1;
        const bool over_link =
            run_at(pt, l, r) && !lines[static_cast<size_t>(l)].runs[static_cast<size_t>(r)].link.empty();
        // Runs without a link count as no hit, so the hover indexes refer to links or are -1, and
        // both rectangles below belong to runs that exist.
        if (!over_link) l = r = -1;
        if (l != hover_line_ || r != hover_run_) {
            if (hover_line_ >= 0) {
                RECT old =
                    run_rect(lines[static_cast<size_t>(hover_line_)],
                             lines[static_cast<size_t>(hover_line_)].runs[static_cast<size_t>(hover_run_)]);
                InvalidateRect(window, &old, TRUE);
            }
            hover_line_ = l;
            hover_run_ = r;
            if (l >= 0) {
                RECT now = run_rect(lines[static_cast<size_t>(l)],
                                    lines[static_cast<size_t>(l)].runs[static_cast<size_t>(r)]);
                InvalidateRect(window, &now, TRUE);
            }
        }
        if (over_link) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        int l = -1, r = -1;
        if (run_at(pt, l, r) && !lines[static_cast<size_t>(l)].runs[static_cast<size_t>(r)].link.empty()) {
            // The target is copied, so the string stays valid even if the lines are replaced while
            // open_link runs.
            const std::string target = lines[static_cast<size_t>(l)].runs[static_cast<size_t>(r)].link;
            open_link(window, target.c_str(), 1);
        } else {
            MessageBeep(0);
        }
        return 0;
    }
    case WM_VSCROLL:
        scroll_by(SB_VERT, LOWORD(wparam));
        return 0;
    case WM_HSCROLL:
        scroll_by(SB_HORZ, LOWORD(wparam));
        return 0;
    case WM_CONTEXTMENU: {
        HMENU menu = LoadMenu(strtable_module(), "PTEXT_POPUPMENU");
        if (menu == nullptr) return 0;
        HMENU popup = GetSubMenu(menu, 0);
        POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        // A context menu opened from the keyboard reports -1, -1; the mouse position is used
        // instead.
        if (pt.x == -1 && pt.y == -1) GetCursorPos(&pt);
        const UINT command =
            static_cast<UINT>(TrackPopupMenu(popup != nullptr ? popup : menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                             pt.x, pt.y, 0, window, nullptr));
        DestroyMenu(menu);
        // TPM_RETURNCMD makes the call return the chosen command, and 0 means that the menu was
        // left without a choice.
        if (command != 0) copy_to_clipboard();
        return 0;
    }
    case WM_TIMER:
        if (wparam == FLASH_TIMER) {
            flash_phase = !flash_phase;
            // Only the rectangles of flashing runs are made invalid, so the rest of the text is
            // not redrawn twice a second.
            for (const PTEXTLINE& line : lines)
                for (const PTEXTRUN& run : line.runs)
                    if (run.flash != PTEXT_DEFAULT_COLOUR) {
                        RECT rr = run_rect(line, run);
                        InvalidateRect(window, &rr, TRUE);
                    }
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (static_swallows_syscommand(*this, wparam)) return 0;
        break;
    case WM_DESTROY:
        // The timer is stopped while the window handle can still be used to do it.
        stop_timer();
        break;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_ptext(const CONTROLSPEC& spec) {
    return new PTEXT(spec);
}
