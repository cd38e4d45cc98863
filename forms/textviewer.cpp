/*
 * Shows lines of text in a scrolling window whose buttons copy, save or close. TEXTPANE keeps the
 * characters in one string with an offset and length per line and paints from those, while
 * TEXTVIEWER is the frame that owns the pane, the buttons, the colours and the font. The pane asks
 * its parent for colours and reports its line count by message, and the count decides which
 * buttons are enabled. Keys typed in the pane are sent up to the viewer, which hands scroll keys
 * back. Font and colours live in the settings, and the last window rectangle is shared by
 * successive viewers.
 */
#include "forms/textviewer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/pathutil.h"
#include "core/registry.h"
#include "core/screen.h"
#include "core/shellutil.h"
#include "forms/alert.h"
#include "forms/button.h"
#include "forms/commdlghook.h"
#include "forms/fileslct.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/commdlg.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winshell.h"

// Holds plain pointers and owns nothing: a viewer adds itself at the end of its constructor and
// takes itself out first thing in its destructor.
std::vector<TEXTVIEWER*> text_viewers;

// Compares addresses without following the pointer, so it can be asked about a viewer that may
// have deleted itself.
bool text_viewer_exists(const TEXTVIEWER* viewer) {
    return viewer != nullptr &&
           std::find(text_viewers.begin(), text_viewers.end(), viewer) != text_viewers.end();
}

// Turns a wheel message into a posted WM_VSCROLL, so the wheel ends in the same code as the scroll
// bar. The division drops part notches: a delta of 60 gives 0 and does nothing, -240 gives -2.
void mouse_wheel_scroll(HWND window, WPARAM wparam) {
    const int notches = static_cast<int16_t>(HIWORD(wparam)) / 120;
    if (notches == 0 || window == nullptr) return;
    // The low word holds the keys and mouse buttons held down. Control moves by a page, Control
    // with Alt goes to the start or end, and any other key or button held makes the wheel do
    // nothing.
    const WPARAM keys = LOWORD(wparam);
    if (keys & MK_CONTROL) {
        const bool alt = GetKeyState(VK_MENU) < 0;
        // Turned away from the user: towards the start.
        const WORD code = notches > 0 ? (alt ? SB_TOP : SB_PAGEUP) : (alt ? SB_BOTTOM : SB_PAGEDOWN);
        PostMessage(window, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    } else if (keys == 0) {
        // One line per notch: position 10 with two notches away from the user becomes 8. Only the
        // lower end is limited here; the receiving pane limits the upper end in scroll_target.
        const int position = std::max(0, GetScrollPos(window, SB_VERT) - notches);
        PostMessage(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), 0);
    }
}

// ---- TEXTPANE ----

namespace {

constexpr size_t GROWTH = 4096;
constexpr int PANE_W = 384, PANE_H = 480;

// The size is provisional, as the viewer's layout moves the pane later. For a child window the
// menu argument carries the control id, hence the cast.
HWND create_pane_window(HWND parent, int id) {
    return CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), "",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 5, 5, PANE_W, PANE_H, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

} // namespace

// set_font does more than store a handle: it measures the line height and character width on which
// scrolling and painting depend, so it must run before the pane is used.
TEXTPANE::TEXTPANE(HWND parent, int id) : DLGCONTROL(create_pane_window(parent, id), nullptr) {
    flags |= CTL_OWN_WINDOW;
    if (hwnd != nullptr) attach(hwnd);
    set_font(ui_control_font(0), false);
}

// Detaches only while the window still belongs to this object. When the viewer's WM_DESTROY has
// already detached the pane and cleared hwnd, nothing is left to do.
TEXTPANE::~TEXTPANE() {
    if (hwnd != nullptr && WINDOW::of(hwnd) == this) detach();
}

HWND TEXTPANE::viewer_window() const {
    return hwnd != nullptr ? GetParent(hwnd) : nullptr;
}

// Prepares the device for drawing text and returns the colour to erase with. SendMessage returns
// only after the viewer has set up the device, so the caller can draw at once. Without a parent
// the system colours are used.
COLORREF TEXTPANE::colours(HDC device) {
    HWND viewer = viewer_window();
    if (viewer != nullptr)
        return static_cast<COLORREF>(
            SendMessage(viewer, TEXTPANE_COLOURS, reinterpret_cast<WPARAM>(device), 0));
    SetTextColor(device, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(device, TRANSPARENT);
    return GetSysColor(COLOR_WINDOW);
}

// Releases the memory as well as the text. The line list and longest must be reset before
// set_scroll, which derives the scroll ranges from them. Nothing is repainted here; set_text does
// that through refresh.
void TEXTPANE::clear() {
    text_.clear();
    text_.shrink_to_fit();
    lines_.clear();
    longest = 0;
    first_line = first_column = 0;
    set_scroll(0, 0);
}

// A number out of range gives an empty string, which a caller cannot tell from an empty line.
std::string TEXTPANE::line(int n) const {
    if (n < 0 || n >= line_count()) return {};
    const LINE& l = lines_[static_cast<size_t>(n)];
    return text_.substr(l.offset, static_cast<size_t>(l.length));
}

// Adds up the sizes first so that the string is allocated once. The last line gets its CR LF too:
// the lines "ab" and "" give 6 bytes.
std::string TEXTPANE::text_crlf() const {
    std::string out;
    size_t total = 0;
    for (const LINE& l : lines_)
        total += static_cast<size_t>(l.length) + 2;
    out.reserve(total);
    for (const LINE& l : lines_) {
        out.append(text_, l.offset, static_cast<size_t>(l.length));
        out += "\r\n";
    }
    return out;
}

// Adds one line and returns where the next one starts, or null after the last, so callers loop
// until null. "a\n\nb" takes three calls and an empty string adds one empty line. The text must
// not point into text_, whose buffer may move when it grows.
const char* TEXTPANE::append_line(const char* text, bool draw) {
    if (text == nullptr) return nullptr;
    // 1. The line's end: the first CR (with the LF after it), else the first LF, else the end.
    size_t length = 0;
    while (text[length] != '\0' && text[length] != '\r' && text[length] != '\n')
        ++length;
    const char* rest = nullptr;
    if (text[length] == '\r')
        rest = text + length + (text[length + 1] == '\n' ? 2 : 1);
    else if (text[length] == '\n')
        rest = text + length + 1;
    // A line break at the very end closes its line without opening another, so "a\r\nb\n" gives
    // two lines, not three.
    if (rest != nullptr && *rest == '\0') rest = nullptr;
    // 2. The characters at the end of the text, the text growing by 4096 bytes (or the line's
    // length when longer).
    if (text_.size() + length > text_.capacity()) text_.reserve(text_.capacity() + std::max(GROWTH, length));
    // The current size is the new line's offset, so the entry has to be recorded before the
    // characters are appended.
    lines_.push_back(LINE{text_.size(), static_cast<int>(length)});
    text_.append(text, length);
    longest = std::max(longest, static_cast<int>(length));
    // 3. Shown at once.
    if (draw && drawing_ && hwnd != nullptr) {
        // vertical_max still dates from before this line, so the test asks whether the view was
        // away from the end. If it was, the view jumps there and everything is repainted;
        // set_scroll cuts INT32_MAX down to the last valid position.
        if (first_line < vertical_max) {
            set_scroll(-1, INT32_MAX);
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            int page = 0, columns = 0;
            page_size(page, columns);
            // Renews the scroll ranges for the added line while keeping the position; without it
            // the increment below could pass the old vertical_max.
            set_scroll(-1, first_line);
            const int row = line_count() - 1;
            if (row >= first_line + page && page > 0) {
                // One line up, the new one drawn in the freed row.
                ++first_line;
                SetScrollPos(hwnd, SB_VERT, first_line, TRUE);
                ScrollWindow(hwnd, 0, -line_height, nullptr, nullptr);
                ValidateRect(hwnd, nullptr);
            }
            HDC dc = GetDC(hwnd);
            HGDIOBJ old = SelectObject(dc, font_);
            colours(dc);
            draw_line(dc, row);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
        }
    }
    // 4. The viewer learns the count.
    if (HWND viewer = viewer_window())
        SendMessage(viewer, TEXTPANE_LINE_COUNT, static_cast<WPARAM>(line_count()), 0);
    return rest;
}

// Replaces the content and shows its end. Null and empty text both leave the pane without lines.
void TEXTPANE::set_text(const char* text) {
    clear();
    if (text != nullptr && *text != '\0') {
        // The stored characters never exceed the length of the text, so append_line does not have
        // to grow the buffer during the loop. The space reserved for line breaks is given back
        // afterwards.
        text_.reserve(std::strlen(text));
        for (const char* p = text; p != nullptr;)
            p = append_line(p, false);
        text_.shrink_to_fit();
        // vertical_max is still 0 from clear, so it must be computed for the new lines before
        // first_line can be set to it.
        refresh(-1, -1);
        first_line = vertical_max;
        refresh(-1, first_line);
    } else {
        refresh(0, 0);
    }
    // For an empty text no append_line has reported a count, so this message is what tells the
    // viewer to disable copying and saving.
    if (HWND viewer = viewer_window())
        SendMessage(viewer, TEXTPANE_LINE_COUNT, static_cast<WPARAM>(line_count()), 0);
}

// Counts whole lines and columns only: a height of 480 with lines of 13 gives 36. Without a window
// both are 0, and the lower limit of 1 keeps the divisions valid.
void TEXTPANE::page_size(int& lines, int& columns) {
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) GetClientRect(hwnd, &r);
    lines = (r.bottom - r.top) / std::max(1, line_height);
    columns = (r.right - r.left) / std::max(1, char_width);
}

// Recomputes both ranges and moves the view into them, so it must run after a change of lines,
// font or window size. A request of -1 keeps the position, other negative values mean 0 and large
// ones are cut to the maximum. It moves the bars but repaints no text; refresh does both.
void TEXTPANE::set_scroll(int column, int line) {
    int page = 0, columns = 0;
    page_size(page, columns);
    // Eight columns of room are left past the longest line: 100 characters in 60 columns give a
    // maximum of 48. Vertically, 50 lines with a page of 36 give 14, which puts the last line at
    // the bottom.
    horizontal_max = std::max(0, longest - columns + 8);
    vertical_max = std::max(0, line_count() - page);
    auto limit = [](int wanted, int current, int maximum) {
        if (maximum == 0) return 0;
        if (wanted == -1) return std::min(current, maximum);
        if (wanted < 0) return 0;
        return std::min(wanted, maximum);
    };
    first_column = limit(column, first_column, horizontal_max);
    first_line = limit(line, first_line, vertical_max);
    if (hwnd == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // No page size is passed, so the thumb can reach nMax itself, which is why nMax is the last
    // valid first line and not the line count. A maximum of 0 makes Windows hide the bar.
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = vertical_max;
    info.nPos = first_line;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    info.nMax = horizontal_max;
    info.nPos = first_column;
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
}

// While redrawing is switched off, the ranges and positions still follow the text and only the
// repaint is left out.
void TEXTPANE::refresh(int column, int line) {
    set_scroll(column, line);
    if (hwnd != nullptr && drawing_) InvalidateRect(hwnd, nullptr, TRUE);
}

// The pane only borrows the font: the caller must keep it alive until another one is set. Null
// selects the stock GUI font.
void TEXTPANE::set_font(HFONT font, bool redraw) {
    font_ = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (hwnd != nullptr) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, font_);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        line_height = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
        // This is an average width, so with a proportional font the columns are approximate.
        char_width = std::max<int>(1, tm.tmAveCharWidth);
    }
    // Other character sizes change how much fits in the window, so the ranges are worked out again
    // and the positions kept where possible.
    set_scroll(-1, -1);
    if (redraw && hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
}

// The caller must have selected the font and set the colours in the device.
void TEXTPANE::draw_line(HDC device, int n) {
    if (n < 0 || n >= line_count()) return;
    const LINE& l = lines_[static_cast<size_t>(n)];
    const int x = LEFT_INDENT - first_column * char_width;
    const int y = (n - first_line) * line_height;
    // Lines have no terminator inside text_, so the length is passed. Tab stops are counted from
    // x, so they move along with the text when it is scrolled sideways.
    TabbedTextOut(device, x, y, text_.data() + l.offset, l.length, 0, nullptr, x);
}

// The range may reach beyond the text at both ends; only lines that exist are drawn.
void TEXTPANE::paint_lines(HDC device, int from, int to) {
    for (int n = std::max(from, 0); n <= to && n < line_count(); ++n)
        draw_line(device, n);
}

namespace {

// The first line (or column) a scroll request asks for, within 0 .. maximum.
int scroll_target(int code, int position, int current, int page, int maximum) {
    int wanted = current;
    switch (code) {
    case SB_LINEUP:
        --wanted;
        break;
    case SB_LINEDOWN:
        ++wanted;
        break;
    case SB_PAGEUP:
        wanted -= page;
        break;
    case SB_PAGEDOWN:
        wanted += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        wanted = position;
        break;
    case SB_TOP:
        wanted = 0;
        break;
    case SB_BOTTOM:
        wanted = maximum;
        break;
    default:
        // Other codes, such as SB_ENDSCROLL when the button is released, keep the position, so
        // scroll then does nothing.
        return current;
    }
    return std::clamp(wanted, 0, maximum);
}

} // namespace

void TEXTPANE::scroll(int bar, int code, int position) {
    int page = 0, columns = 0;
    page_size(page, columns);
    const bool vertical = bar == SB_VERT;
    // The reference picks the position of one axis, so the rest of the method serves both bars.
    int& first = vertical ? first_line : first_column;
    const int wanted = scroll_target(code, position, first, vertical ? page : columns,
                                     vertical ? vertical_max : horizontal_max);
    if (wanted == first) return;
    const int shift = (first - wanted) * (vertical ? line_height : char_width);
    first = wanted;
    ScrollWindow(hwnd, vertical ? 0 : shift, vertical ? shift : 0, nullptr, nullptr);
    SetScrollPos(hwnd, bar, first, TRUE);
}

// True tells the viewer that the key is used up; false lets it test for Escape. Left and right act
// as up and down, so no key scrolls sideways.
bool TEXTPANE::scroll_key(int virtual_key) {
    switch (virtual_key) {
    case VK_PRIOR:
        scroll(SB_VERT, SB_PAGEUP, 0);
        return true;
    case VK_NEXT:
        scroll(SB_VERT, SB_PAGEDOWN, 0);
        return true;
    case VK_END:
        scroll(SB_VERT, SB_BOTTOM, 0);
        return true;
    case VK_HOME:
        scroll(SB_VERT, SB_TOP, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
        scroll(SB_VERT, SB_LINEUP, 0);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        scroll(SB_VERT, SB_LINEDOWN, 0);
        return true;
    default:
        return false;
    }
}

LRESULT TEXTPANE::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETREDRAW:
        // Kept as well as passed on to the base class, because append_line draws outside WM_PAINT
        // and has to check it itself.
        drawing_ = wparam != 0;
        break;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        const COLORREF back = colours(dc);
        RECT r{};
        GetClientRect(window, &r);
        fill_rect_colour(dc, &r, back);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        HGDIOBJ old = SelectObject(dc, font_);
        colours(dc);
        const int from = first_line + ps.rcPaint.top / line_height;
        const int to = first_line + (ps.rcPaint.bottom + line_height - 1) / line_height;
        paint_lines(dc, from, to);
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SIZE:
        // Another size changes the page and so both maxima; the position stays unless it now lies
        // past the end.
        set_scroll(-1, -1);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wparam), static_cast<int16_t>(HIWORD(wparam)));
        return 0;
    case WM_HSCROLL:
        scroll(SB_HORZ, LOWORD(wparam), static_cast<int16_t>(HIWORD(wparam)));
        return 0;
    case WM_MOUSEWHEEL:
        mouse_wheel_scroll(window, wparam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SETFONT:
        set_font(reinterpret_cast<HFONT>(wparam), LOWORD(lparam) != 0);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog's keyboard handling would take the arrow keys to move between
        // controls.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
        // Keys go to the viewer, which offers the scroll keys back.
        if (HWND viewer = viewer_window()) return SendMessage(viewer, message, wparam, lparam);
        break;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

// ---- TEXTVIEWER ----

namespace {

constexpr int BUTTON_W = 80, BUTTON_H = 24;
constexpr int MIN_TRACK_W = 265, MIN_TRACK_H = 100;
constexpr const char* POSITION_NAME = "TextViewerPosition";
constexpr const char* FONT_VALUE = "TextViewerFont";
constexpr const char* FG_VALUE = "TextViewerFgColour";
constexpr const char* BK_VALUE = "TextViewerBkColour";
// The rectangle of the viewer moved or sized last, for the next one.
RECT last_rect{0, 0, 0, 0};

// A stand-alone viewer is an ordinary window without owner; the others are popups that stay above
// their owner and are destroyed with it. The window starts hidden until show, and its size and
// title are provisional. The new viewer is not in the list yet, so the first one is numbered 0.
HWND create_viewer_window(uint16_t flags, HWND owner) {
    const DWORD style =
        (flags & TEXTVIEWER::STAND_ALONE)
            ? WS_OVERLAPPEDWINDOW
            : WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_MAXIMIZEBOX;
    char name[32];
    std::snprintf(name, sizeof name, "TEXT VIEWER %d", static_cast<int>(text_viewers.size()));
    return CreateWindowEx((flags & TEXTVIEWER::ON_TOP) ? WS_EX_TOPMOST : 0,
                          window_class_name(WINDOWCLASS::NODC), name, style | WS_CLIPCHILDREN, 0, 0, 400, 300,
                          (flags & TEXTVIEWER::STAND_ALONE) ? nullptr : owner, nullptr, nullptr, nullptr);
}

HWND default_owner() {
    HWND owner = active_form_window();
    return owner != nullptr ? owner : forms_hooks()->main_window();
}

// out is set only when the window was created, so code using the buttons tests for null. The
// viewer owns the object and deletes it in its destructor.
HWND make_push_button(HWND parent, int id, const char* text, GRAPHICBTN*& out) {
    HWND b = CreateWindowEx(0, "button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                            BUTTON_W, BUTTON_H, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                            nullptr, nullptr);
    if (b == nullptr) return nullptr;
    SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(ui_control_font(0)), 0);
    out = new GRAPHICBTN(b);
    // A click reports to the viewer (DM_BUTTONCLICK) and changes no state.
    out->count = 0;
    return b;
}

} // namespace

// The buttons and the pane must exist before set_content, because filling the pane sends a line
// count that enables or disables the buttons. Without a window there is no pane, and show returns
// at once.
TEXTVIEWER::TEXTVIEWER(const char* title, const char* text, FILESLCT* file_selector, uint16_t viewer_flags)
    : flags(viewer_flags) {
    owner = (flags & STAND_ALONE) ? nullptr : default_owner();
    HWND window = create_viewer_window(flags, owner);
    if (window != nullptr) attach(window);
    text_colour = static_cast<COLORREF>(
        settings_get_int("", FG_VALUE, static_cast<int32_t>(GetSysColor(COLOR_WINDOWTEXT))));
    background = static_cast<COLORREF>(
        settings_get_int("", BK_VALUE, static_cast<int32_t>(GetSysColor(COLOR_WINDOW))));
    if (window != nullptr) {
        make_push_button(window, COPY_ID, "&Clipboard", buttons[0]);
        make_push_button(window, SAVE_ID, "&Save As", buttons[1]);
        make_push_button(window, CLOSE_ID, "C&lose", buttons[2]);
        pane = new TEXTPANE(window, 1);
        BYTE bytes[LOGFONT_STORED_SIZE];
        LOGFONT lf{};
        const int32_t n = settings_get_binary("", FONT_VALUE, bytes, sizeof bytes);
        // If no usable font is stored, the pane takes the standard control font, which the viewer
        // does not own and does not delete.
        if (n > 0 && logfont_from_bytes(lf, bytes, static_cast<size_t>(n))) font_ = CreateFontIndirect(&lf);
        pane->set_font(font_ != nullptr ? font_ : ui_control_font(0), false);
        add_system_menu();
        place();
        if (flags & ON_TOP)
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(window, &client);
        // Moving the window sends WM_SIZE only if its size really changes, so the children are
        // arranged once explicitly.
        layout(client.right - client.left, client.bottom - client.top);
    }
    set_content(title, text, file_selector);
    text_viewers.push_back(this);
}

// The window is detached before it is destroyed; otherwise its WM_DESTROY would reach
// handle_message, which deletes the object a second time. After a destruction from outside hwnd is
// already null and the window steps are skipped.
TEXTVIEWER::~TEXTVIEWER() {
    text_viewers.erase(std::remove(text_viewers.begin(), text_viewers.end(), this), text_viewers.end());
    HWND window = hwnd;
    if (window != nullptr && WINDOW::of(window) == this) detach();
    hwnd = nullptr;
    for (GRAPHICBTN*& b : buttons) {
        // The handle is saved because the button object is gone by the time its window is
        // destroyed.
        HWND w = b != nullptr ? b->hwnd : nullptr;
        delete b;
        b = nullptr;
        if (w != nullptr && IsWindow(w)) DestroyWindow(w);
    }
    delete pane;
    pane = nullptr;
    if (window != nullptr && IsWindow(window)) {
        // The owner is enabled before the window goes, as Windows cannot activate a disabled owner
        // and would bring another window to the front.
        if (in_modal_ && owner != nullptr) EnableWindow(owner, TRUE);
        DestroyWindow(window);
    }
    // Deleted last, when the pane that draws with it no longer exists.
    if (font_ != nullptr) DeleteObject(font_);
}

// Changes this window's own copy of the system menu. The command numbers must have their low four
// bits clear, since WM_SYSCOMMAND masks those bits before comparing.
void TEXTVIEWER::add_system_menu() {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (menu == nullptr) return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, CMD_SAVE_POSITION, "Sa&ve Window Position");
    AppendMenu(menu, MF_STRING, CMD_FONT, "Change &Font");
    AppendMenu(menu, MF_STRING, CMD_BACKGROUND, "Set Bac&kground Colour");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, CMD_ON_TOP, "&Always on top\tALT+A");
    if (!(flags & CAN_CLOSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

// Tries the saved position first, then the rectangle of the viewer moved or sized last, and
// finally a part of the owner, the main window or the work area.
void TEXTVIEWER::place() {
    if (restore_window_position(hwnd, POSITION_NAME)) return;
    RECT r = last_rect;
    if (r.right <= r.left || r.bottom <= r.top) {
        HWND over = owner != nullptr ? owner : forms_hooks()->main_window();
        if (over != nullptr)
            GetWindowRect(over, &r);
        else
            SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        // The size is taken before the edges move. An area of 1000 by 600 at the origin loses 100
        // pixels on each side and becomes 100,100 to 900,500.
        const int w = r.right - r.left, h = r.bottom - r.top;
        r.left += w / 10;
        r.right -= w / 10;
        r.top += h / 6;
        r.bottom -= h / 6;
    }
    MoveWindow(hwnd, r.left, r.top, std::max<int>(MIN_TRACK_W, r.right - r.left),
               std::max<int>(MIN_TRACK_H, r.bottom - r.top), FALSE);
}

// For a client area of 400 by 300 the pane is 390 by 261 and ends at 266, the buttons start at
// 271, and their left edges are 26, 159 and 292, each centred in a third of the width.
void TEXTVIEWER::layout(int w, int h) {
    if (pane != nullptr && pane->hwnd != nullptr)
        MoveWindow(pane->hwnd, 5, 5, std::max(0, w - 10), std::max(0, h - 39), TRUE);
    const int y = h - 29;
    const int x0 = (w / 3 - BUTTON_W) / 2;
    for (int i = 0; i < 3; ++i)
        if (buttons[i] != nullptr && buttons[i]->hwnd != nullptr)
            MoveWindow(buttons[i]->hwnd, x0 + i * w / 3, y, BUTTON_W, BUTTON_H, TRUE);
    // The viewer paints the frame around the pane itself, so it has to be redrawn when the pane
    // has moved.
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Runs for each line count the pane reports. Copy and save need both text and permission, while
// close depends on its flag alone.
void TEXTVIEWER::update_buttons(int lines) {
    auto enable = [](GRAPHICBTN* b, bool on) {
        if (b != nullptr && b->hwnd != nullptr) EnableWindow(b->hwnd, on);
    };
    enable(buttons[0], lines > 0 && (flags & CAN_COPY));
    enable(buttons[1], lines > 0 && (flags & CAN_SAVE));
    enable(buttons[2], (flags & CAN_CLOSE) != 0);
}

// A null title keeps the caption, but a null text empties the pane. The selector is replaced even
// by null and is not owned, so it must stay valid while the viewer may save.
void TEXTVIEWER::set_content(const char* title, const char* text, FILESLCT* file_selector) {
    // Passed as an argument and not as the format, so percent signs in a title appear as they are.
    if (title != nullptr) set_title("%s", title);
    if (pane != nullptr) pane->set_text(text);
    selector = file_selector;
}

void TEXTVIEWER::set_title(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // A long title is cut to 1023 characters; the program name is added afterwards and so is never
    // cut off here.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string title = text;
    title += " - ";
    title += PROGRAM_TITLE;
    if (hwnd != nullptr) SetWindowText(hwnd, title.c_str());
}

// Both parts are cleared first, so nothing remains from an earlier call. A given folder takes
// precedence over the one in the path. Without a path the name stays empty, and save_as then
// suggests nothing.
void TEXTVIEWER::set_save_name(const char* folder, const char* path) {
    default_folder.clear();
    default_name.clear();
    if (folder != nullptr) {
        default_folder = folder;
    } else if (path != nullptr && *path != '\0') {
        char dir[1024];
        path_dir(dir, path);
        default_folder = dir;
    }
    if (path != nullptr) default_name = path_file_name(path);
}

void TEXTVIEWER::append_text(const char* text, bool draw) {
    if (pane == nullptr || text == nullptr) return;
    // Unlike append_line, this adds no line for an empty text.
    for (const char* p = text; p != nullptr && *p != '\0';)
        p = pane->append_line(p, draw);
    // Moves the view to the end even when the lines were added without drawing.
    pane->refresh(-1, INT32_MAX);
}

// A modeless viewer is shown and the call returns; a modal one runs its own message loop here
// until its window is hidden or destroyed.
void TEXTVIEWER::show() {
    if (hwnd == nullptr) return;
    if (!(flags & MODAL)) {
        ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(hwnd);
        return;
    }
    // The loop uses this copy because a message may delete the viewer. After the loop the window
    // is checked before any member is read, for the same reason.
    HWND window = hwnd;
    if (owner != nullptr) EnableWindow(owner, FALSE);
    in_modal_ = true;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG m{};
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetMessage(&m, nullptr, 0, 0) <= 0) {
            // GetMessage has removed the quit message, so it is posted again for the loop that
            // called this one.
            if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // A viewer that deleted itself has given its owner back already.
    if (IsWindow(window) && WINDOW::of(window) == this && in_modal_) {
        in_modal_ = false;
        if (owner != nullptr) EnableWindow(owner, TRUE);
    }
}

// Hides the window, which also ends the loop in show. The object stays usable for another show
// unless it deletes itself, so a caller must not touch it afterwards when SELF_DELETE is set.
void TEXTVIEWER::close() {
    if (hwnd != nullptr) {
        if (in_modal_) {
            // Cleared so that neither show nor the destructor enables the owner again. The owner
            // is enabled before the window is hidden, so that it can become active.
            in_modal_ = false;
            if (owner != nullptr) EnableWindow(owner, TRUE);
            ShowWindow(hwnd, SW_HIDE);
            if (owner != nullptr) SetFocus(owner);
        } else {
            ShowWindow(hwnd, SW_HIDE);
        }
    }
    if (flags & SELF_DELETE) delete this;
}

// Returns false when there is no text, when the user cancels and when writing fails; only the last
// shows a message.
bool TEXTVIEWER::save_as() {
    if (pane == nullptr || pane->line_count() == 0) return false;
    FILESLCT own("Save Text", 0, "Text Files/*.TXT/All Files/*.*", 1);
    FILESLCT* chooser = selector != nullptr ? selector : &own;
    char initial[1024] = "";
    // A suggestion needs both a folder and a name; otherwise the chooser is called with null.
    if (!default_folder.empty() && !default_name.empty())
        path_join(initial, default_folder.c_str(), default_name.c_str());
    FILESLCT* chosen = chooser->save(initial[0] != '\0' ? initial : nullptr);
    if (chosen == nullptr) return false;
    const std::string text = pane->text_crlf();
    // Binary mode, because the text already has CR LF; text mode would turn each LF into another
    // CR LF.
    std::FILE* f = std::fopen(chosen->file, "wb");
    bool written = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // save.
    if (f != nullptr && std::fclose(f) != 0) written = false;
    if (!written) {
        alert_show(ALERT_ERROR, nullptr, "Unable to open file for writing:\n%s", chosen->file);
        return false;
    }
    return true;
}

bool TEXTVIEWER::copy_to_clipboard() {
    if (pane == nullptr || pane->line_count() == 0) return false;
    // Every line with CR LF and a final NUL, as OEM text.
    const std::string text = pane->text_crlf();
    return clipboard_put_text(text.c_str(), static_cast<int>(text.size()), 1) != 0;
}

// The clipboard text belongs to this method and is released with delete[] on both ways out. The
// existing selector is handed back to set_content, which would otherwise replace it.
bool TEXTVIEWER::paste() {
    char* text = clipboard_get_text();
    if (text == nullptr) return false;
    // A viewer holding a text (a log gathered over the run, a report) loses it only when the
    // user agrees.
    if (pane != nullptr && pane->line_count() > 0 &&
        !alert_ask("Replace the text of this window with the text on the clipboard?")) {
        delete[] text;
        return false;
    }
    const size_t length = std::strlen(text);
    set_content(nullptr, text, selector);
    delete[] text;
    // The size includes the final NUL and its single decimal is cut, not rounded: 2560 bytes give
    // 2 and 25 % 10 = 5, shown as 2.5k.
    set_title("Clipboard (%d.%dk bytes)", static_cast<int>((length + 1) / 1024),
              static_cast<int>((length + 1) * 10 / 1024 % 10));
    if (pane != nullptr) pane->refresh(-1, INT32_MAX);
    return true;
}

// Starts the dialog with the font the pane uses now. Nothing is stored until the new font has
// really been created, so a cancel or a failure changes nothing.
bool TEXTVIEWER::choose_font() {
    LOGFONT lf{};
    if (pane != nullptr)
        GetObject(reinterpret_cast<HFONT>(SendMessage(pane->hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = hwnd;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
    cf.rgbColors = text_colour;
    cf.nSizeMin = 4;
    cf.nSizeMax = 256;
    cf.lpfnHook = commdlghookfn;
    if (!ChooseFont(&cf)) return false;
    HFONT chosen = CreateFontIndirect(&lf);
    if (chosen == nullptr) return false;
    BYTE bytes[LOGFONT_STORED_SIZE];
    logfont_to_bytes(lf, bytes);
    settings_set_binary("", FONT_VALUE, bytes, sizeof bytes);
    text_colour = cf.rgbColors;
    settings_set_int("", FG_VALUE, static_cast<int32_t>(text_colour));
    // The pane must receive the new font before the old one is deleted, or it would still hold a
    // dead handle.
    if (pane != nullptr) pane->set_font(chosen, true);
    if (font_ != nullptr) DeleteObject(font_);
    font_ = chosen;
    return true;
}

bool TEXTVIEWER::choose_background() {
    // Static because the dialog writes the user's custom colours here, and they should be there
    // again the next time, in whichever viewer.
    static COLORREF custom[16];
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = hwnd;
    cc.rgbResult = background;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ENABLEHOOK;
    cc.lpfnHook = commdlghookfn;
    if (!ChooseColor(&cc)) return false;
    background = cc.rgbResult;
    settings_set_int("", BK_VALUE, static_cast<int32_t>(background));
    // Erasing makes the pane ask the viewer for its colours again, which brings in the new
    // background.
    if (pane != nullptr) InvalidateRect(pane->hwnd, nullptr, TRUE);
    return true;
}

// The flag is kept in step with the window because the menu's check mark and the next toggle read
// it.
void TEXTVIEWER::set_on_top(bool on) {
    flags = static_cast<uint16_t>(on ? flags | ON_TOP : flags & ~ON_TOP);
    if (hwnd != nullptr)
        SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Copy, save and close report the key as used even when their flag forbids the action, so it gets
// no default handling.
bool TEXTVIEWER::handle_alt_key(int key) {
    switch (key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) {
    case 'A':
        set_on_top(!(flags & ON_TOP));
        return true;
    case 'C':
        if (flags & CAN_COPY) copy_to_clipboard();
        return true;
    case 'F':
        choose_font();
        return true;
    case 'K':
        choose_background();
        return true;
    case 'L':
        // Posted and not called directly, because closing may delete the viewer while this method
        // is still running.
        if (flags & CAN_CLOSE) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return true;
    case 'S':
        if (flags & CAN_SAVE) save_as();
        return true;
    case 'V':
        paste();
        return true;
    default:
        return false;
    }
}

LRESULT TEXTVIEWER::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        layout(LOWORD(lparam), HIWORD(lparam));
        [[fallthrough]];
    case WM_MOVE:
        // A minimised window reports a position off the screen, which would be a useless place for
        // the next viewer.
        if (!IsIconic(window)) GetWindowRect(window, &last_rect);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize.x = MIN_TRACK_W;
        info->ptMinTrackSize.y = MIN_TRACK_H;
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        // The system colours replace the chosen ones in this viewer only; the settings stay as
        // they are, so a later viewer starts from the stored colours.
        text_colour = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
        if (pane != nullptr) InvalidateRect(pane->hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        fill_face(window, reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        if (pane != nullptr && pane->hwnd != nullptr) {
            // The pane's sunken frame.
            RECT r = pane->window_rect_in_parent();
            // The frame lies in the viewer's own area, two pixels outside the pane, within the
            // margin of five that layout leaves.
            InflateRect(&r, 2, 2);
            draw_3d_frame(dc, &r, 'b', nullptr);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case TEXTPANE_COLOURS: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, text_colour);
        SetBkColor(dc, background);
        SetBkMode(dc, TRANSPARENT);
        return static_cast<LRESULT>(background);
    }
    case TEXTPANE_LINE_COUNT:
        update_buttons(static_cast<int>(wparam));
        return 0;
    case WM_INITMENUPOPUP:
        // Other popups are left alone. The marks are set each time the menu opens, because the
        // flag can also change through the keyboard.
        if (HMENU menu = GetSystemMenu(window, FALSE); reinterpret_cast<HMENU>(wparam) == menu) {
            CheckMenuItem(menu, CMD_ON_TOP, MF_BYCOMMAND | ((flags & ON_TOP) ? MF_CHECKED : MF_UNCHECKED));
            EnableMenuItem(menu, CMD_SAVE_POSITION,
                           MF_BYCOMMAND | (IsIconic(window) ? MF_GRAYED : MF_ENABLED));
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are removed before
        // comparing.
        switch (wparam & 0xFFF0) {
        case CMD_FONT:
            choose_font();
            return 0;
        case CMD_BACKGROUND:
            choose_background();
            return 0;
        case CMD_ON_TOP:
            set_on_top(!(flags & ON_TOP));
            return 0;
        case CMD_SAVE_POSITION:
            save_window_position(window, POSITION_NAME);
            return 0;
        case SC_CLOSE:
            // Refused here as well as greyed in the menu, since the command can arrive without the
            // menu.
            if (!(flags & CAN_CLOSE)) return 0;
            break;
        default:
            break;
        }
        break;
    case WM_SYSKEYDOWN:
        if (handle_alt_key(static_cast<int>(wparam))) return 0;
        break;
    case WM_SYSCHAR:
        // Swallowed because default handling would look for a menu with that letter and beep when
        // there is none.
        return 0;
    case WM_KEYDOWN:
        if (pane != nullptr && pane->scroll_key(static_cast<int>(wparam))) return 0;
        if (wparam == VK_ESCAPE && (flags & CAN_CLOSE)) PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_MOUSEWHEEL:
        if (pane != nullptr) mouse_wheel_scroll(pane->hwnd, wparam);
        return 0;
    case WM_ACTIVATE:
        // Gives the pane the focus on activation, so the scroll keys work without a click first.
        if (LOWORD(wparam) != WA_INACTIVE && pane != nullptr && pane->hwnd != nullptr) SetFocus(pane->hwnd);
        return 0;
    case DM_BUTTONCLICK:
        switch (static_cast<int>(wparam)) {
        case SAVE_ID:
            save_as();
            break;
        case COPY_ID:
            copy_to_clipboard();
            break;
        case CLOSE_ID:
            PostMessage(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        // Takes the focus off the clicked button so that keys scroll again. The viewer still
        // exists at this point because closing is only posted.
        if (pane != nullptr && pane->hwnd != nullptr && IsWindow(pane->hwnd)) SetFocus(pane->hwnd);
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    case WM_DESTROY:
        // Destroyed from outside (with its owner): the object goes with it, the windows of the
        // buttons and the pane going with their parent.
        detach();
        // With the handles cleared, the destructor skips its DestroyWindow calls and just releases
        // the objects and the font.
        hwnd = nullptr;
        // Child windows are destroyed after their parent has received WM_DESTROY, so they still
        // get messages. The pane and the buttons must be disconnected first, or those messages
        // would reach deleted objects.
        if (pane != nullptr) {
            pane->detach();
            pane->hwnd = nullptr;
        }
        for (GRAPHICBTN* b : buttons)
            if (b != nullptr) {
                b->unsubclass();
                b->hwnd = nullptr;
            }
        delete this;
        return 0;
    default:
        break;
    }
    return WINDOW::handle_message(window, message, wparam, lparam);
}
