/*
 * Turns the mouse, keyboard, timer and command messages of button windows into clicks, and paints
 * those buttons. BUTTON::handle_message runs one press at a time through press, end_press and
 * release, which share pressing, state and state_window; a completed press reaches click by way of
 * do_click. GRAPHICBTN's click steps an index through its states, RADIOBMPGROUP's sets the index
 * to the position of the clicked window among several served by one object, and OWNERDRAWBTN
 * leaves the drawing to the parent. Results go to the parent as sent messages and, for a bound
 * control, into a one-byte variable that store writes and transfer reads back.
 */
#include "forms/button.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/offscreen.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// A null window gives an empty rectangle, so inside answers false for it and paint_button draws
// nothing.
RECT client_of(HWND window) {
    RECT r{0, 0, 0, 0};
    if (window != nullptr) GetClientRect(window, &r);
    return r;
}

// The coordinates are read as signed values, because under capture the pointer can be left of or
// above the window. PtInRect leaves out the right and bottom edges: in a window 25 wide, x = 24 is
// inside and x = 25 is not.
bool inside(HWND window, LPARAM lparam) {
    RECT r = client_of(window);
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    return PtInRect(&r, p) != FALSE;
}

// The mouse-button bits of a button message: 1 left, 2 right, 0x10 middle.
uint8_t mouse_bits(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return 0x1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return 0x2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return 0x10;
    default:
        return 0;
    }
}

// The type is a number in the low style bits, not a set of flags, so callers compare the masked
// value with == and never test single bits.
DWORD button_type(HWND window) {
    return window != nullptr ? static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK : 0;
}

// Draws a bitmap centred in the rectangle; a monochrome one in the colour on the face.
void draw_bitmap_centred(HDC device, HBITMAP bitmap, const RECT& r, int64_t colour) {
    BITMAP info{};
    // GetObject supplies the size needed for centring; a null or invalid handle ends here with
    // nothing drawn.
    if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return;
    HDC memory = CreateCompatibleDC(device);
    if (memory == nullptr) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    // An odd remainder is rounded down: a bitmap 16 wide in a rectangle from 0 to 25 starts at (25
    // - 16) / 2 = 4.
    const int x = (r.left + r.right - info.bmWidth) / 2, y = (r.top + r.bottom - info.bmHeight) / 2;
    // When BitBlt copies a one-bit bitmap to a colour device, 0 bits take the text colour and 1
    // bits the background colour. A colour bitmap ignores both. A negative colour means none was
    // given, and black is used.
    const COLORREF old_text =
        SetTextColor(device, colour >= 0 ? static_cast<COLORREF>(colour) : RGB(0, 0, 0));
    const COLORREF old_back = SetBkColor(device, ui_look().face);
    BitBlt(device, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SetBkColor(device, old_back);
    SetTextColor(device, old_text);
    // The bitmap must leave the device context before the caller may delete it, as paint_face does
    // with those it loads.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Half of the pixels of the rectangle become the face colour, by the grey pattern's bits: the
// look of a disabled button's content.
void grey_out(HDC device, const RECT& r) {
    HMODULE resources = strtable_module();
    HBITMAP pattern = resources != nullptr ? LoadBitmap(resources, "GRAYBITMAP") : nullptr;
    // The checkerboard stands in when the pattern bitmap cannot be loaded, so a disabled button is
    // greyed either way.
    bool bits[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits[y][x] = ((x + y) & 1) != 0;
    if (pattern != nullptr) {
        HDC memory = CreateCompatibleDC(device);
        HGDIOBJ old = SelectObject(memory, pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits[y][x] = GetPixel(memory, x, y) != RGB(0, 0, 0);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(pattern);
    }
    const COLORREF face = ui_look().face;
    // The 8 by 8 pattern repeats from the device origin, not from the corner of the rectangle: x =
    // 9 uses column 1. Pixels whose bit is clear keep what was drawn before, so this must run
    // after the content is painted.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (bits[y & 7][x & 7]) SetPixelV(device, x, y, face);
}

} // namespace

// ---- BUTTON ----

BUTTON::BUTTON(HWND window) : DLGCONTROL(window, nullptr) {
    flags |= CTL_SENDS_COMMAND;
}

// Timer and capture belong to the windows, which may outlive this object or be gone already, hence
// the IsWindow tests. A timer left running would go on sending WM_TIMER for a button that no
// longer exists.
BUTTON::~BUTTON() {
    if (hwnd != nullptr && IsWindow(hwnd)) KillTimer(hwnd, BUTTON_REPEAT_TIMER);
    if (state_window != nullptr && IsWindow(state_window)) {
        KillTimer(state_window, BUTTON_REPEAT_TIMER);
        if (GetCapture() == state_window) ReleaseCapture();
    }
    members_.clear();
}

// Lets one object serve a further window. The WINDOW made here is kept in members_ so that pass
// can later find the default procedure belonging to that window; on failure nothing is added.
bool BUTTON::attach_member(HWND window) {
    auto member = std::make_unique<WINDOW>();
    if (!member->subclass(window, this)) return false;
    members_.push_back(std::move(member));
    return true;
}

bool BUTTON::is_member(HWND window) const {
    if (window == nullptr) return false;
    if (window == hwnd) return true;
    for (const auto& m : members_)
        if (m->hwnd == window) return true;
    return false;
}

// Hands a message on through the object that holds this very window, since each member has a
// default_proc of its own. A window that is not a member gets the system's default handling.
LRESULT BUTTON::pass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == hwnd) return default_proc(message, wparam, lparam);
    for (const auto& m : members_)
        if (m->hwnd == window) return m->default_proc(message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

// Sent, not posted: the parent has finished handling the message when this returns, and its answer
// is the result. Without a parent the answer is 0.
LRESULT BUTTON::notify(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND parent = window != nullptr ? GetParent(window) : nullptr;
    return parent != nullptr ? SendMessage(parent, message, wparam, lparam) : 0;
}

// No erasing is asked for: paint_button covers the whole client area in one copy, and erasing
// first would only flicker.
void BUTTON::repaint(HWND window) {
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

// Several windows can share this state, so only the one being pressed looks pressed, and only
// while the pointer is over it. Dragging out of the button raises it again without ending the
// press.
bool BUTTON::drawn_pressed(HWND window) const {
    return window == state_window && (state & BTNSTATE_PRESSED) && (state & BTNSTATE_INSIDE);
}

// Marks the time during which click runs, so that on_command and the focus handling can tell that
// a command or focus change comes from the click itself. The earlier mark is put back instead of
// cleared: a click nested in another must not end the outer one's mark.
void BUTTON::do_click(HWND window, int code) {
    const uint8_t before = state & BTNSTATE_CLICKING;
    state |= BTNSTATE_CLICKING;
    click(window, code);
    state = static_cast<uint8_t>((state & ~BTNSTATE_CLICKING) | before);
}

// The variable must be bound before transfer(1), which loads its present value into the control.
void BUTTON::bind_flags(uint32_t add_flags, FORMVARIABLE variable, intptr_t data) {
    flags |= add_flags;
    bind_variable(variable, data);
    transfer(1);
}

void BUTTON::bind_variable(FORMVARIABLE, intptr_t) {}

void BUTTON::press(HWND window, uint8_t bits) {
    if (pressing != 0) return; // one button at a time
    // The state is set before SetCapture and SetFocus, because both can send messages back into
    // handle_message, which reads pressing and state_window.
    state_window = window;
    pressing = bits;
    state |= BTNSTATE_PRESSED | BTNSTATE_INSIDE;
    // With the capture the button-up message arrives even when the pointer has left the window;
    // without it the press would never end.
    SetCapture(window);
    // Pressed first: the focus this takes does not select a radio button, the release does.
    if (GetFocus() != window) SetFocus(window);
    repaint(window);
    if (flags & CTL_AUTO_REPEAT) {
        state |= BTNSTATE_FIRST_DELAY;
        // The first repeat waits for the double-click time, so a short click causes none; WM_TIMER
        // then changes to the shorter interval.
        SetTimer(window, BUTTON_REPEAT_TIMER, GetDoubleClickTime(), nullptr);
    }
}

// Ends the press without clicking. It serves completed and broken-off presses alike; whether a
// click follows is up to the caller.
void BUTTON::end_press(HWND window) {
    KillTimer(window, BUTTON_REPEAT_TIMER);
    pressing = 0;
    state &= static_cast<uint8_t>(~(BTNSTATE_PRESSED | BTNSTATE_INSIDE | BTNSTATE_FIRST_DELAY));
    repaint(window);
}

// Only the mouse button that started the press can end it; the release of another is ignored.
// Buttons in click_mask click, those only in notify_mask are reported with the up message in the
// high word: WM_RBUTTONUP, 0x0205, gives 0x02050000.
void BUTTON::release(HWND window, uint8_t bits, UINT up_message, LPARAM lparam) {
    if (!(pressing & bits) || state_window != window) return;
    const bool in = inside(window, lparam);
    // The press ends before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and that case would otherwise take the press as broken off.
    end_press(window);
    if (GetCapture() == window) ReleaseCapture();
    if (!in) return;
    if (bits & click_mask)
        do_click(window, bits);
    else if (bits & notify_mask)
        notify(window, DM_OTHERBUTTON, static_cast<WPARAM>(id()), static_cast<LPARAM>(up_message) << 16);
}

// Draws or removes the raised frame as the pointer enters or leaves, straight onto the window and
// only when the state changes. During a press the capture belongs to the press, so hovering is
// left alone.
void BUTTON::hot_track(HWND window, LPARAM lparam) {
    if (!(flags & CTL_3D) || pressing != 0) return;
    const bool in = inside(window, lparam);
    if (in == hot_) return;
    hot_ = in;
    RECT r = client_of(window);
    if (HDC dc = GetDC(window)) {
        if (in)
            draw_3d_frame(dc, &r, 'w', nullptr);
        else
            FrameRect(dc, &r, ui_look().face_brush);
        ReleaseDC(window, dc);
    }
    // The capture tells when the pointer leaves.
    if (in)
        SetCapture(window);
    else if (GetCapture() == window)
        ReleaseCapture();
}

LRESULT BUTTON::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // The second press of a double click arrives as a DBLCLK message in place of a DOWN message.
    // Treating both alike makes quick clicks all count.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        const uint8_t bits = mouse_bits(message);
        // A right click with Shift is the window's own.
        if (bits == 0x2 && GetKeyState(VK_SHIFT) < 0) return pass(window, message, wparam, lparam);
        if (hot_ && !inside(window, lparam)) {
            // The hover capture took a click meant for another window: hand it on.
            hot_ = false;
            if (GetCapture() == window) ReleaseCapture();
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ClientToScreen(window, &p);
            HWND target = WindowFromPoint(p);
            if (target != nullptr && target != window) {
                // The position is relative to this window's client area and has to be converted to
                // the target's. The message is posted, so the target handles it after this call
                // has returned.
                ScreenToClient(target, &p);
                PostMessage(target, message, wparam, MAKELPARAM(p.x, p.y));
            }
            return 0;
        }
        hot_ = false;
        press(window, bits);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        release(window, mouse_bits(message), message, lparam);
        return 0;
    case WM_MOUSEMOVE:
        // 0x13 covers the three mouse bits (0x1, 0x2, 0x10) and leaves out 4, the space bar:
        // moving the mouse does not affect a key press.
        if ((pressing & 0x13) && state_window == window) {
            const bool in = inside(window, lparam);
            if (in != ((state & BTNSTATE_INSIDE) != 0)) {
                state = static_cast<uint8_t>(in ? (state | BTNSTATE_INSIDE) : (state & ~BTNSTATE_INSIDE));
                repaint(window);
            }
        } else {
            hot_track(window, lparam);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lparam is the window that gains the capture. If it is another one or none, the up
        // message may never arrive here, so the mouse press ends without a click.
        if (reinterpret_cast<HWND>(lparam) != window) {
            hot_ = false;
            if ((pressing & 0x13) && state_window == window) end_press(window);
        }
        return 0;
    case WM_CANCELMODE:
        if (pressing != 0 && state_window == window) {
            end_press(window);
            if (GetCapture() == window) ReleaseCapture();
        }
        return pass(window, message, wparam, lparam);
    case WM_TIMER:
        if (wparam != BUTTON_REPEAT_TIMER) break;
        // Setting a timer with the same id replaces the running one, so the interval changes from
        // the first delay to BUTTON_REPEAT_MS once only.
        if (state & BTNSTATE_FIRST_DELAY) {
            state &= static_cast<uint8_t>(~BTNSTATE_FIRST_DELAY);
            SetTimer(window, BUTTON_REPEAT_TIMER, BUTTON_REPEAT_MS, nullptr);
        }
        notify(window, DM_BUTTONCLICK, static_cast<WPARAM>(id()), BUTTON_REPEAT_CLICK);
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_SPACE) {
            // A held key sends WM_KEYDOWN again and again; only the first starts a press. The
            // message is swallowed in any case, so the window's own button procedure does not act
            // on the space bar too.
            if (pressing == 0) {
                state_window = window;
                pressing = 4;
                state |= BTNSTATE_PRESSED | BTNSTATE_INSIDE;
                repaint(window);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wparam == VK_SPACE) {
            if (pressing == 4 && state_window == window) {
                // As with the mouse, the click comes on release, after the button has been drawn
                // raised. If the focus was lost in between, pressing is 0 and no click follows.
                end_press(window);
                do_click(window, 4);
            }
            return 0;
        }
        // A key-up goes to the window that has the focus by then, so the automatic radio button
        // the arrow key moved to is the one clicked.
        if ((wparam == VK_LEFT || wparam == VK_RIGHT || wparam == VK_UP || wparam == VK_DOWN) &&
            button_type(window) == BS_AUTORADIOBUTTON) {
            do_click(window, 4);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // The window's own procedure runs first; the repaint then shows the focus rectangle.
        LRESULT r = pass(window, message, wparam, lparam);
        const DWORD type = button_type(window);
        // Moving the focus onto a radio button selects it.
        if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) && (flags & CTL_SENDS_COMMAND) &&
            !(state & BTNSTATE_CLICKING) && pressing == 0)
            notify(window, WM_COMMAND, MAKEWPARAM(id(), BN_CLICKED), reinterpret_cast<LPARAM>(window));
        repaint(window);
        return r;
    }
    case WM_KILLFOCUS:
        // A key press ends with the focus; a mouse press goes on while the button is held (a
        // spin's arrow gives the focus to its edit and keeps repeating).
        if (pressing == 4 && state_window == window) end_press(window);
        repaint(window);
        return pass(window, message, wparam, lparam);
    case WM_ENABLE:
        // The enabled state decides both the greying and the wide default frame, so a change needs
        // a full repaint.
        repaint(window);
        return 0;
    case WM_SETTEXT: {
        // The new text has to be stored before the repaint, as part_text reads the window text
        // when no content was given.
        LRESULT r = pass(window, message, wparam, lparam);
        repaint(window);
        return r;
    }
    case WM_PAINT:
        return answer_paint(window, [&](HDC dc) { paint(window, dc); });
    case WM_ERASEBKGND:
        return 1;
    case BM_CLICK:
        // A click made by the program carries the code -1, which shows as 0xFFFF in the high word
        // of a DM_BUTTONCLICK value. A disabled button ignores it.
        if (IsWindowEnabled(window)) do_click(window, -1);
        return 0;
    case BM_SETSTATE:
        SetFocus(window);
        return 0;
    case WM_GETDLGCODE:
        // Only a main window with no earlier procedure to ask answers for itself; a subclassed one
        // lets its original procedure tell the dialogue what it is.
        if (window == hwnd ? saved_proc == nullptr : false) return DLGC_BUTTON;
        return pass(window, message, wparam, lparam);
    case DM_GETHELPID:
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    default:
        break;
    }
    return pass(window, message, wparam, lparam);
}

// Turns a BN_CLICKED command into a click with code 8. The result is 1 for command ids 1 to 255,
// else 0.
int BUTTON::on_command(WPARAM wparam, LPARAM lparam) {
    if (HIWORD(wparam) != BN_CLICKED) return 0;
    const int command_id = LOWORD(wparam);
    const int push = command_id >= 1 && command_id <= 255 ? 1 : 0;
    // The command was sent by a click still in progress; clicking again here would step the index
    // twice.
    if (state & BTNSTATE_CLICKING) return push;
    HWND window = reinterpret_cast<HWND>(lparam);
    // A command that names no window of this control acts on the main one.
    if (!is_member(window)) window = hwnd;
    // Keeps click from sending the parent the same WM_COMMAND that brought us here.
    from_command_ = true;
    do_click(window, 8);
    from_command_ = false;
    return push;
}

// ---- GRAPHICBTN ----

GRAPHICBTN::GRAPHICBTN(const CONTROLSPEC& spec) : BUTTON(spec.window) {
    read_parameters(spec, true);
    if (spec.window != nullptr) subclass(spec.window);
}

// For derived classes that attach their windows themselves: this constructor does not subclass,
// and read_count says whether a state count follows the content field.
GRAPHICBTN::GRAPHICBTN(const CONTROLSPEC& spec, bool read_count) : BUTTON(spec.window) {
    read_parameters(spec, read_count);
}

GRAPHICBTN::GRAPHICBTN(HWND window) : BUTTON(window) {
    style = BTN_TEXT | BTN_FRAME | BTN_CHECK_LOOK;
    if (window != nullptr) {
        button_font = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
        subclass(window);
    }
}

GRAPHICBTN::GRAPHICBTN(HWND parent, int id, const char* content, uint32_t button_style, int state_count)
    : BUTTON(nullptr) {
    // The window starts as 25 by 25 at the parent's corner, and nothing here moves it.
    hwnd = CreateWindowEx(WS_EX_NOPARENTNOTIFY, window_class_name(WINDOWCLASS::NODC), "",
                          WS_CHILD | WS_VISIBLE, 0, 0, 25, 25, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (hwnd != nullptr) attach(hwnd);
    // An assignment: it drops whatever flags were set before, so CTL_SENDS_COMMAND has to be added
    // again.
    flags = CTL_OWN_WINDOW;
    flags |= CTL_SENDS_COMMAND;
    style = button_style;
    // BTN_L fixes the count at two states whatever state_count says; otherwise the count is held
    // to 0 to 255 to fit its byte.
    count = static_cast<uint8_t>((button_style & BTN_L) ? 2 : std::clamp(state_count, 0, 255));
    button_font =
        parent != nullptr ? reinterpret_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0)) : nullptr;
    set_content(content, 0);
}

GRAPHICBTN::~GRAPHICBTN() {
    // A window of its own goes with the object, without it.
    if ((flags & CTL_OWN_WINDOW) && hwnd != nullptr && WINDOW::of(hwnd) == this) detach();
}

// Reads the fields after the caption in fixed order: start index, flag letters, content and, with
// read_count, the number of states. Each read moves p on, so none may be skipped or swapped.
void GRAPHICBTN::read_parameters(const CONTROLSPEC& spec, bool read_count) {
    const char* p = parse_caption(spec.params, 1);
    flags |= CTL_SENDS_COMMAND;
    style = BTN_TEXT | BTN_FRAME | BTN_CHECK_LOOK;
    if (spec.window != nullptr)
        button_font = reinterpret_cast<HFONT>(SendMessage(spec.window, WM_GETFONT, 0, 0));
    if (p == nullptr) return; // plain: the window text is the content
    // Taken off even when a variable supplies the index, so that the flag letters come next.
    const std::string index_field = param_field_trimmed(p);
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        if (spec.form != nullptr && spec.form->args.take_variable(v, 1, name()))
            variable_ = static_cast<uint8_t*>(v.pointer);
    } else {
        int64_t n = 0;
        if (param_int(index_field, spec.form, name(), n)) index = static_cast<uint8_t>(n);
    }
    for (char c : param_field(p)) {
        switch (c) {
        // Clears the default look and also any letter before it: "F0T" leaves only BTN_TEXT, while
        // "F" adds to the defaults.
        case '0':
            style = 0;
            break;
        case 'B':
            style |= BTN_NAMED;
            break;
        case 'F':
            style |= BTN_FRAME;
            break;
        case 'I':
            style |= BTN_NUMBERED;
            break;
        case 'L':
            style |= BTN_L;
            break;
        case 'N':
            style |= BTN_NO_FOCUS;
            break;
        case 'P':
            break;
        case 'T':
            style |= BTN_TEXT;
            break;
        // The choice between variable and number has already been made above, so this letter takes
        // no variable; store does nothing until one is bound.
        case 'U':
            flags |= CTL_BOUND;
            break;
        case 'X':
            style |= BTN_X;
            break;
        default:
            internal_error("Unknown button flag [%c]!\n", c);
            break;
        }
    }
    const std::string content = param_field(p);
    if (read_count) {
        int64_t n = 0;
        if (param_int(param_field_trimmed(p), spec.form, name(), n))
            count = static_cast<uint8_t>(std::clamp<int64_t>(n, 0, 255));
    }
    set_content(content.c_str(), 0);
    // The variable's value replaces the index once the content is in place.
    if (variable_ != nullptr) transfer(1);
}

// A variable without size unbinds the control, after which store and transfer do nothing. A data
// value other than 0 is the address of a new content string.
void GRAPHICBTN::bind_variable(FORMVARIABLE variable, intptr_t data) {
    variable_ = variable.size >= 1 ? static_cast<uint8_t*>(variable.pointer) : nullptr;
    if (data != 0) set_content(reinterpret_cast<const char*>(data), 1);
}

void GRAPHICBTN::store() {
    if (variable_ != nullptr) *variable_ = index;
}

// 1 loads the variable into the control and repaints; any other direction stores the index.
void GRAPHICBTN::transfer(int direction) {
    if (variable_ == nullptr) return;
    if (direction == 1) {
        index = *variable_;
        repaint(hwnd);
    } else {
        store();
    }
}

void GRAPHICBTN::set_content(const char* content, int redraw) {
    const char* c = content != nullptr ? content : "";
    if (style & BTN_NUMBERED) {
        first_number_ = std::atoi(c);
    } else {
        content_ = c;
        // Empty content leaves the window text alone, because part_text falls back on that text.
        if ((style & BTN_TEXT) && hwnd != nullptr && content_[0] != '\0') SetWindowText(hwnd, c);
    }
    if (redraw) repaint(hwnd);
}

// The handles are used at each painting and are not deleted here, so they must stay valid as long
// as the button shows them. BTN_HANDLES replaces the three other kinds of content.
void GRAPHICBTN::set_bitmaps(const std::vector<HBITMAP>& bitmaps, int redraw) {
    bitmaps_ = bitmaps;
    style = (style & ~(BTN_TEXT | BTN_NAMED | BTN_NUMBERED)) | BTN_HANDLES;
    if (redraw) repaint(hwnd);
}

void GRAPHICBTN::set_colours(const std::vector<COLORREF>& colours) {
    colours_ = colours;
}

// Finds the colour's place in the list: by state, by pressed or not, or both. With both styles,
// state 2 pressed is entry 2 * 2 + 1 = 5; with neither, entry 0 serves throughout. -1 means that
// the list has no such entry and the caller picks a default.
int64_t GRAPHICBTN::colour_of(int part, bool pressed) const {
    size_t i = (style & BTN_STATE_COLOURS) ? static_cast<size_t>(part) : 0;
    if (style & BTN_TWO_COLOURS) i = i * 2 + (pressed ? 1 : 0);
    return i < colours_.size() ? static_cast<int64_t>(colours_[i]) : -1;
}

// Cuts one state's piece out of the content at the bars: of "On|Off", part 0 is "On" and part 1
// "Off". A part beyond the last is empty, which draws no text and loads no bitmap.
std::string GRAPHICBTN::part_text(HWND window, int part) const {
    std::string all = content_;
    if (all.empty() && window != nullptr) {
        char text[1024] = {};
        GetWindowText(window, text, sizeof text);
        all = text;
    }
    size_t start = 0;
    for (int i = 0; i < part; ++i) {
        size_t bar = all.find('|', start);
        if (bar == std::string::npos) return "";
        start = bar + 1;
    }
    size_t end = all.find('|', start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void GRAPHICBTN::paint_face(HWND window, HDC device, int part, bool pressed) {
    RECT r = client_of(window);
    // The content moves one pixel right and down with the pressed bevel, unless BTN_STILL holds it
    // in place.
    if (pressed && !(style & BTN_STILL)) OffsetRect(&r, 1, 1);
    const int64_t colour = colour_of(part, pressed);
    // Handles come before named or numbered bitmaps and those before text. The order matters: the
    // flag letters can add BTN_NAMED while the default BTN_TEXT is still set.
    if (style & BTN_HANDLES) {
        if (part >= 0 && static_cast<size_t>(part) < bitmaps_.size())
            draw_bitmap_centred(device, bitmaps_[static_cast<size_t>(part)], r, colour);
    } else if (style & (BTN_NAMED | BTN_NUMBERED)) {
        HMODULE resources = strtable_module();
        HBITMAP bitmap = nullptr;
        if (resources != nullptr) {
            if (style & BTN_NAMED) {
                const std::string name = part_text(window, part);
                if (!name.empty()) bitmap = LoadBitmap(resources, name.c_str());
            } else {
                int number = first_number_ + part;
                // Two images per state lie side by side, raised then pressed: with first number
                // 100, state 2 pressed loads 100 + 4 + 1 = 105.
                if (style & BTN_TWO_IMAGES) number = first_number_ + 2 * part + (pressed ? 1 : 0);
                if (number > 0 && number < 0x10000) bitmap = LoadBitmap(resources, MAKEINTRESOURCE(number));
            }
        }
        draw_bitmap_centred(device, bitmap, r, colour);
        // These bitmaps are loaded anew at each painting and have to be freed each time.
        if (bitmap != nullptr) DeleteObject(bitmap);
    } else {
        const std::string text = part_text(window, part);
        HFONT f = button_font != nullptr ? button_font : font();
        HGDIOBJ old = SelectObject(device, f);
        SetBkMode(device, TRANSPARENT);
        SetTextColor(device, colour >= 0 ? static_cast<COLORREF>(colour) : GetSysColor(COLOR_BTNTEXT));
        DrawText(device, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(device, old);
    }
    if (window != nullptr && !IsWindowEnabled(window)) {
        // Greying starts again from the unshifted client area and stays two pixels off the edge,
        // keeping the outer frame clear.
        RECT all = client_of(window);
        InflateRect(&all, -2, -2);
        grey_out(device, all);
    }
}

// Builds the button in a memory bitmap and copies it over in one step, so no half-drawn state
// shows. Each layer draws on the one before: face colour, frame, bevel, content, focus rectangle.
void GRAPHICBTN::paint_button(HWND window, HDC device, int part, bool pressed) {
    RECT r = client_of(window);
    const int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0) return;
    HDC memory = CreateCompatibleDC(device);
    HBITMAP image = CreateCompatibleBitmap(device, w, h);
    HGDIOBJ old = SelectObject(memory, image);
    FillRect(memory, &r, ui_look().face_brush);
    RECT face = r;
    if (IsWindowEnabled(window) && button_type(window) == BS_DEFPUSHBUTTON) {
        // The default push button: a frame two pixels wide.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(memory, &face, black);
        InflateRect(&face, -1, -1);
        FrameRect(memory, &face, black);
        InflateRect(&face, -1, -1);
    } else if (style & BTN_FRAME) {
        FrameRect(memory, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&face, -1, -1);
    }
    draw_3d_bevel(memory, &face, 0, 1, pressed ? 1 : 0);
    paint_face(window, memory, part, pressed);
    if (GetFocus() == window && !(style & BTN_NO_FOCUS)) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(memory, &focus);
    }
    BitBlt(device, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // The image must be out of the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(image);
    DeleteDC(memory);
}

void GRAPHICBTN::paint(HWND window, HDC device) {
    paint_button(window, device, index, drawn_pressed(window));
}

void GRAPHICBTN::click(HWND window, int code) {
    const uint8_t old = index;
    if (count == 1) {
        ++index;
    } else if (count > 1) {
        // A right click (0x2) steps backwards, any other code forwards, both wrapping round: with
        // three states, right from 0 gives (0 + 3 - 1) % 3 = 2 and left from 2 gives 0. Adding
        // count first keeps the value from going below zero.
        index = static_cast<uint8_t>(code == 0x2 ? (index + count - 1) % count : (index + 1) % count);
    }
    if (old != index) repaint(window);
    // Stored before the messages go out, so the parent's handlers already find the new value in
    // the variable.
    if (flags & CTL_BOUND) store();
    if ((flags & CTL_SENDS_COMMAND) && !from_command_)
        notify(window, WM_COMMAND, MAKEWPARAM(id(), BN_CLICKED), reinterpret_cast<LPARAM>(window));
    // A button without states reports each click; one with states only a real change, and only
    // with CTL_L. The value holds index, old index and code from the low byte up: from 2 to 0 by a
    // left click is 0x00010200.
    if (count == 0 || (old != index && (flags & CTL_L))) {
        const uint32_t change =
            (static_cast<uint32_t>(old) << 8) | index | ((static_cast<uint32_t>(code) & 0xFFFF) << 16);
        notify(window, DM_BUTTONCLICK, static_cast<WPARAM>(id()), static_cast<LPARAM>(change));
    }
    if (flags & CTL_E) notify(window, DM_ENDFORM, static_cast<WPARAM>(id()), 0);
}

LRESULT GRAPHICBTN::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return BUTTON::handle_message(window, message, wparam, lparam);
}

GRAPHICBTN* create_graphic_button(HWND parent, int id, const char* content, uint32_t button_style,
                                  int state_count) {
    return new GRAPHICBTN(parent, id, content, button_style, state_count);
}

// ---- RADIOBMPGROUP ----

RADIOBMPGROUP::RADIOBMPGROUP(const CONTROLSPEC& spec) : GRAPHICBTN(spec, false) {
    count = static_cast<uint8_t>(std::clamp(spec.buttons, 1, 255));
    // The low byte of each id becomes the button's position: from 0x1203 the group is 0x1200 and
    // its buttons are 0x1200, 0x1201 and so on. This has to precede the loop that assigns them.
    group_id = spec.id & ~0xFF;
    HWND w = spec.window;
    HFONT f = w != nullptr ? reinterpret_cast<HFONT>(SendMessage(w, WM_GETFONT, 0, 0)) : nullptr;
    for (int i = 0; w != nullptr && i < spec.buttons && i < 256; ++i) {
        SetWindowLong(w, GWL_ID, group_id | i);
        if (f != nullptr) SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        // The first window is the control's main one, the others are members; the position in
        // buttons is what click and paint work with.
        const bool attached = i == 0 ? subclass(w) != 0 : attach_member(w);
        if (attached) buttons.push_back(w);
        w = GetWindow(w, GW_HWNDNEXT);
    }
}

// The position of the button that has the focus or, when none of them has it, the selected one.
int RADIOBMPGROUP::group_index() {
    HWND focus = GetFocus();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == focus) return static_cast<int>(i);
    return index;
}

LRESULT RADIOBMPGROUP::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return GRAPHICBTN::handle_message(window, message, wparam, lparam);
}

// Selects the clicked button; clicking the selected one again changes nothing but still sends
// WM_COMMAND. Messages carry group_id, not the button's own id, so the parent sees one control.
// Here DM_BUTTONCLICK goes out before WM_COMMAND, the reverse of GRAPHICBTN::click.
void RADIOBMPGROUP::click(HWND window, int code) {
    int clicked = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == window) clicked = static_cast<int>(i);
    const uint8_t old = index;
    index = static_cast<uint8_t>(clicked);
    if (old != index) {
        // The old index may have come from a variable and lie beyond the last button.
        if (old < buttons.size()) repaint(buttons[old]);
        repaint(window);
        if (flags & CTL_BOUND) store();
        if (flags & CTL_L) {
            const uint32_t change =
                (static_cast<uint32_t>(old) << 8) | index | ((static_cast<uint32_t>(code) & 0xFFFF) << 16);
            notify(window, DM_BUTTONCLICK, static_cast<WPARAM>(group_id), static_cast<LPARAM>(change));
        }
    }
    if ((flags & CTL_SENDS_COMMAND) && !from_command_)
        notify(window, WM_COMMAND, MAKEWPARAM(group_id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
}

// The part drawn is the window's position in the group, not the index as in a single button, so
// each window shows its own piece of the content.
void RADIOBMPGROUP::paint(HWND window, HDC device) {
    int part = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == window) part = static_cast<int>(i);
    // A button reads as checked while it is pressed inside or selected.
    paint_button(window, device, part, drawn_pressed(window) || part == index);
}

void RADIOBMPGROUP::set_colours(const std::vector<COLORREF>& colours) {
    GRAPHICBTN::set_colours(colours);
    for (HWND b : buttons)
        repaint(b);
}

// The base class repaints only the main window, but a loaded index can change the look of two
// others.
void RADIOBMPGROUP::transfer(int direction) {
    GRAPHICBTN::transfer(direction);
    if (direction == 1)
        for (HWND b : buttons)
            repaint(b);
}

// ---- OWNERDRAWBTN ----

OWNERDRAWBTN::OWNERDRAWBTN(const CONTROLSPEC& spec) : GRAPHICBTN(spec) {}

OWNERDRAWBTN::OWNERDRAWBTN(HWND window) : GRAPHICBTN(window) {}

// The parent paints the background, with the device context in wparam. Answering 1 keeps the
// system from erasing over it.
LRESULT OWNERDRAWBTN::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) {
        notify(window, DM_ODERASE, wparam, reinterpret_cast<LPARAM>(window));
        return 1;
    }
    return GRAPHICBTN::handle_message(window, message, wparam, lparam);
}

// The parent draws straight into the given device context, with no memory bitmap between; the
// message number alone tells it whether the button is pressed.
void OWNERDRAWBTN::paint(HWND window, HDC device) {
    notify(window, drawn_pressed(window) ? DM_ODPAINTPRESSED : DM_ODPAINT, reinterpret_cast<WPARAM>(device),
           reinterpret_cast<LPARAM>(window));
}

// ---- Drawing ----

void draw_transparent(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                      int source_y, COLORREF transparent) {
    if (destination == nullptr || source == nullptr || width <= 0 || height <= 0) return;
    // A one-bit mask of the source with the transparent colour as its background: 1 there.
    HDC mask_dc = CreateCompatibleDC(destination);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    // Copying to a one-bit bitmap turns pixels equal to the source's background colour into 1 and
    // all others into 0, so this colour has to be set before the copy.
    const COLORREF old_back = SetBkColor(source, transparent);
    BitBlt(mask_dc, 0, 0, width, height, source, source_x, source_y, SRCCOPY);
    SetBkColor(source, old_back);
    // source XOR destination, AND the mask (black where the source is opaque), XOR the source.
    const COLORREF old_text = SetTextColor(destination, RGB(0, 0, 0));
    const COLORREF old_dest_back = SetBkColor(destination, RGB(255, 255, 255));
    // With S the source and D the destination, this leaves S XOR D. Where the mask is white, the
    // last step gives S XOR D XOR S = D and the background stays; where it is black, 0 XOR S = S
    // and the source shows.
    BitBlt(destination, x, y, width, height, source, source_x, source_y, SRCINVERT);
    BitBlt(destination, x, y, width, height, mask_dc, 0, 0, SRCAND);
    BitBlt(destination, x, y, width, height, source, source_x, source_y, SRCINVERT);
    SetBkColor(destination, old_dest_back);
    SetTextColor(destination, old_text);
    SelectObject(mask_dc, old_mask);
    DeleteObject(mask);
    DeleteDC(mask_dc);
}

// ---- The kind table's constructors ----

DLGCONTROL* make_graphic_button(const CONTROLSPEC& spec) {
    // More than one window makes a group with one shared index; 0 or 1 gives a single button.
    if (spec.buttons > 1) return new RADIOBMPGROUP(spec);
    return new GRAPHICBTN(spec);
}

DLGCONTROL* make_owner_draw_button(const CONTROLSPEC& spec) {
    return new OWNERDRAWBTN(spec);
}

DLGCONTROL* wrap_push_button(HWND window) {
    return new GRAPHICBTN(window);
}

DLGCONTROL* wrap_owner_draw_button(HWND window) {
    return new OWNERDRAWBTN(window);
}
