// Pointer and key input: events from the display, their conversion to window messages when the
// program takes them from the queue, the key state tables, focus, activation and capture.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cstring>

#include "platform/platform_test.h"
#include "platform/userstate.h"

namespace winimpl {

// The clock starts on the first call and 1000 is added, so even the earliest event carries a time
// well above 0. The count wraps as a DWORD. Times are compared by unsigned subtraction, which
// stays right across the wrap.
DWORD now_ms() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return DWORD(clock.elapsed()) + 1000;
}

} // namespace winimpl

using namespace winimpl;

namespace {

// ---- Scan codes (set 1) of the virtual keys; bit 8 marks the extended keys ----
struct SCANKEY {
    int vk;
    int scan;
};
// Order matters where two keys share a code, because vk_of_scan returns the first match. 0x1D
// gives VK_CONTROL rather than VK_LCONTROL, 0x2A gives VK_SHIFT, and 0x4C gives the keypad 5
// rather than VK_CLEAR.
const SCANKEY scan_table[] = {
    {VK_ESCAPE, 0x01},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'0', 0x0B},
    {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D},
    {VK_BACK, 0x0E},
    {VK_TAB, 0x0F},
    {'Q', 0x10},
    {'W', 0x11},
    {'E', 0x12},
    {'R', 0x13},
    {'T', 0x14},
    {'Y', 0x15},
    {'U', 0x16},
    {'I', 0x17},
    {'O', 0x18},
    {'P', 0x19},
    {VK_OEM_4, 0x1A},
    {VK_OEM_6, 0x1B},
    {VK_RETURN, 0x1C},
    {VK_CONTROL, 0x1D},
    {VK_LCONTROL, 0x1D},
    {'A', 0x1E},
    {'S', 0x1F},
    {'D', 0x20},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28},
    {VK_OEM_3, 0x29},
    {VK_SHIFT, 0x2A},
    {VK_LSHIFT, 0x2A},
    {VK_OEM_5, 0x2B},
    {'Z', 0x2C},
    {'X', 0x2D},
    {'C', 0x2E},
    {'V', 0x2F},
    {'B', 0x30},
    {'N', 0x31},
    {'M', 0x32},
    {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34},
    {VK_OEM_2, 0x35},
    {VK_RSHIFT, 0x36},
    {VK_MULTIPLY, 0x37},
    {VK_MENU, 0x38},
    {VK_LMENU, 0x38},
    {VK_SPACE, 0x39},
    {VK_CAPITAL, 0x3A},
    {VK_F1, 0x3B},
    {VK_F1 + 1, 0x3C},
    {VK_F1 + 2, 0x3D},
    {VK_F1 + 3, 0x3E},
    {VK_F1 + 4, 0x3F},
    {VK_F1 + 5, 0x40},
    {VK_F1 + 6, 0x41},
    {VK_F1 + 7, 0x42},
    {VK_F1 + 8, 0x43},
    {VK_F1 + 9, 0x44},
    {VK_NUMLOCK, 0x145},
    {VK_SCROLL, 0x46},
    {VK_NUMPAD0 + 7, 0x47},
    {VK_NUMPAD0 + 8, 0x48},
    {VK_NUMPAD0 + 9, 0x49},
    {VK_SUBTRACT, 0x4A},
    {VK_NUMPAD0 + 4, 0x4B},
    {VK_NUMPAD0 + 5, 0x4C},
    {VK_NUMPAD0 + 6, 0x4D},
    {VK_ADD, 0x4E},
    {VK_NUMPAD0 + 1, 0x4F},
    {VK_NUMPAD0 + 2, 0x50},
    {VK_NUMPAD0 + 3, 0x51},
    {VK_NUMPAD0, 0x52},
    {VK_DECIMAL, 0x53},
    {VK_F1 + 10, 0x57},
    {VK_F1 + 11, 0x58},
    {VK_CLEAR, 0x4C},
    {VK_RCONTROL, 0x11D},
    {VK_DIVIDE, 0x135},
    {VK_SNAPSHOT, 0x137},
    {VK_RMENU, 0x138},
    {VK_PAUSE, 0x45},
    {VK_HOME, 0x147},
    {VK_UP, 0x148},
    {VK_PRIOR, 0x149},
    {VK_LEFT, 0x14B},
    {VK_RIGHT, 0x14D},
    {VK_END, 0x14F},
    {VK_DOWN, 0x150},
    {VK_NEXT, 0x151},
    {VK_INSERT, 0x152},
    {VK_DELETE, 0x153},
    {VK_LWIN, 0x15B},
    {VK_RWIN, 0x15C},
    {VK_APPS, 0x15D},
};

// Returns the whole entry, extended bit included, so callers that build a message mask it with
// 0xFF. A key outside the table, such as VK_SEPARATOR, gives 0.
int scan_of(int vk) {
    for (const SCANKEY& s : scan_table)
        if (s.vk == vk) return s.scan;
    return 0;
}

// The navigation keys share their scan codes with the keypad; the extended bit tells them apart.
int vk_of_scan(int scan, bool extended) {
    // Scan 0x48 with the extended bit looks for 0x148 and finds VK_UP; without it, the search for
    // 0x48 finds the keypad 8.
    int wanted = scan | (extended ? 0x100 : 0);
    for (const SCANKEY& s : scan_table)
        if (s.scan == wanted) return s.vk;
    // An extended key without an entry of its own falls back to the low byte. The keypad Enter
    // arrives as 0x1C extended, 0x11C is not listed, and the second pass finds VK_RETURN.
    if (extended)
        for (const SCANKEY& s : scan_table)
            if ((s.scan & 0xFF) == scan) return s.vk;
    return 0;
}

// A vk of 0 means the key has no counterpart, and input_from_qt then drops the event. The extended
// flag ends up in bit 24 of the message's lParam.
struct QTKEY {
    int vk;
    bool extended;
};

// The virtual key of a Qt key event, US layout for the punctuation keys.
QTKEY vk_from_qt(const QKeyEvent* ke) {
    int k = ke->key();
    // Qt gives the same key code for a keypad key and its twin on the main block; this modifier is
    // what separates them below.
    bool keypad = ke->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return {'A' + (k - Qt::Key_A), false};
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return {keypad ? VK_NUMPAD0 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0), false};
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return {VK_F1 + (k - Qt::Key_F1), false};
    // With the keypad modifier the key is a keypad key used for navigation and is not extended;
    // the dedicated arrows and the Insert and Delete block are.
    auto nav = [keypad](int vk) { return QTKEY{vk, !keypad}; };
    quint32 sym = ke->nativeVirtualKey();
    switch (k) {
    case Qt::Key_Escape:
        return {VK_ESCAPE, false};
    // Qt reports Shift+Tab as Key_Backtab. Both become VK_TAB, and the Shift is found in the key
    // tables instead.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {VK_TAB, false};
    case Qt::Key_Backspace:
        return {VK_BACK, false};
    case Qt::Key_Return:
        return {VK_RETURN, false};
    case Qt::Key_Enter:
        return {VK_RETURN, true};
    case Qt::Key_Insert:
        return nav(VK_INSERT);
    case Qt::Key_Delete:
        return nav(VK_DELETE);
    case Qt::Key_Home:
        return nav(VK_HOME);
    case Qt::Key_End:
        return nav(VK_END);
    case Qt::Key_Left:
        return nav(VK_LEFT);
    case Qt::Key_Up:
        return nav(VK_UP);
    case Qt::Key_Right:
        return nav(VK_RIGHT);
    case Qt::Key_Down:
        return nav(VK_DOWN);
    case Qt::Key_PageUp:
        return nav(VK_PRIOR);
    case Qt::Key_PageDown:
        return nav(VK_NEXT);
    case Qt::Key_Clear:
        return {VK_CLEAR, false};
    case Qt::Key_Pause:
        return {VK_PAUSE, false};
    case Qt::Key_Print:
        return {VK_SNAPSHOT, true};
    case Qt::Key_Shift:
        return {VK_SHIFT, false};
    case Qt::Key_Control:
        // Qt uses one key code for both Ctrl keys, so the display's native symbol has to tell the
        // extended one. Alt below works the same way.
        return {VK_CONTROL, sym == 0xFFE4};
    case Qt::Key_Alt:
        return {VK_MENU, sym == 0xFFEA};
    case Qt::Key_AltGr:
        return {VK_MENU, true};
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return {VK_LWIN, true};
    case Qt::Key_Super_R:
        return {VK_RWIN, true};
    case Qt::Key_Menu:
        return {VK_APPS, true};
    case Qt::Key_CapsLock:
        return {VK_CAPITAL, false};
    case Qt::Key_NumLock:
        return {VK_NUMLOCK, true};
    case Qt::Key_ScrollLock:
        return {VK_SCROLL, false};
    case Qt::Key_Space:
        return {VK_SPACE, false};
    case Qt::Key_Asterisk:
        // Away from the keypad an asterisk is Shift+8 in the US layout, so the key is '8'. The
        // shifted symbols below are likewise led back to the key that types them.
        return {keypad ? VK_MULTIPLY : '8', false};
    case Qt::Key_Plus:
        return {keypad ? VK_ADD : VK_OEM_PLUS, false};
    case Qt::Key_Minus:
        return {keypad ? VK_SUBTRACT : VK_OEM_MINUS, false};
    case Qt::Key_Slash:
        return keypad ? QTKEY{VK_DIVIDE, true} : QTKEY{VK_OEM_2, false};
    case Qt::Key_Period:
        return {keypad ? VK_DECIMAL : VK_OEM_PERIOD, false};
    case Qt::Key_Comma:
        return {keypad ? VK_SEPARATOR : VK_OEM_COMMA, false};
    case Qt::Key_Exclam:
        return {'1', false};
    case Qt::Key_At:
        return {'2', false};
    case Qt::Key_NumberSign:
        return {'3', false};
    case Qt::Key_Dollar:
        return {'4', false};
    case Qt::Key_Percent:
        return {'5', false};
    case Qt::Key_AsciiCircum:
        return {'6', false};
    case Qt::Key_Ampersand:
        return {'7', false};
    case Qt::Key_ParenLeft:
        return {'9', false};
    case Qt::Key_ParenRight:
        return {'0', false};
    case Qt::Key_Equal:
        return {VK_OEM_PLUS, false};
    case Qt::Key_Underscore:
        return {VK_OEM_MINUS, false};
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return {VK_OEM_1, false};
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return {VK_OEM_7, false};
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return {VK_OEM_3, false};
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return {VK_OEM_4, false};
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return {VK_OEM_5, false};
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return {VK_OEM_6, false};
    case Qt::Key_Less:
        return {VK_OEM_COMMA, false};
    case Qt::Key_Greater:
        return {VK_OEM_PERIOD, false};
    case Qt::Key_Question:
        return {VK_OEM_2, false};
    default:
        // A key that types something unknown here still gets a virtual key, so its text can travel
        // with the key-down message. One without text gives 0 and is ignored.
        return {ke->text().isEmpty() ? 0 : VK_OEM_8, false};
    }
}

// Each table byte follows the Win32 layout: bit 7 is set while the key is down, bit 0 is the
// toggle of the lock keys. Codes outside 1 to 255 are ignored, which keeps the index inside the
// 256-byte table.
void set_key(BYTE* table, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    bool was = table[vk] & 0x80;
    // The toggle flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // Caps Lock from 0x00: press 0x81, repeat 0x81, release 0x01, next press 0x80, release 0x00.
    if (down && !was && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) table[vk] ^= 1;
    table[vk] = BYTE((table[vk] & 1) | (down ? 0x80 : 0));
}

// A key and its generic and sided forms move together.
void set_key_family(BYTE* table, int vk, bool down, bool right) {
    switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        // A bare VK_SHIFT without the right flag counts as the left key, so a sided entry is
        // always set along with the generic one.
        set_key(table, right || vk == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT, down);
        // The generic key is derived from both sides after the sided one has changed. If both
        // Shifts are held and the left is released, VK_SHIFT stays down until the right one goes
        // up too.
        set_key(table, VK_SHIFT, (table[VK_LSHIFT] | table[VK_RSHIFT]) & 0x80);
        break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        set_key(table, right || vk == VK_RCONTROL ? VK_RCONTROL : VK_LCONTROL, down);
        set_key(table, VK_CONTROL, (table[VK_LCONTROL] | table[VK_RCONTROL]) & 0x80);
        break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        set_key(table, right || vk == VK_RMENU ? VK_RMENU : VK_LMENU, down);
        set_key(table, VK_MENU, (table[VK_LMENU] | table[VK_RMENU]) & 0x80);
        break;
    default:
        set_key(table, vk, down);
    }
}

// Brings the live table in line with the modifiers Qt reports with a pointer event, for a Shift,
// Ctrl or Alt that changed without a key event reaching the program. No key message is made, and
// keySync, which follows the messages taken, is not touched.
void sync_modifiers(Qt::KeyboardModifiers mods) {
    USERSTATE& st = state();
    auto fix = [&](int generic, int left, bool down) {
        bool now = st.keyAsync[generic] & 0x80;
        // When the table already agrees, nothing is written, so the record of which side is held
        // survives.
        if (now == down) return;
        if (!down) {
            // The right-hand code directly follows the left-hand one for all three keys (VK_LSHIFT
            // 0xA0, VK_RSHIFT 0xA1), so left + 1 clears the other side.
            set_key(st.keyAsync, left, false);
            set_key(st.keyAsync, left + 1, false);
            set_key(st.keyAsync, generic, false);
        } else {
            // The modifiers do not say which side is held, so the left one is assumed.
            set_key_family(st.keyAsync, generic, true, false);
        }
    };
    fix(VK_SHIFT, VK_LSHIFT, mods & Qt::ShiftModifier);
    fix(VK_CONTROL, VK_LCONTROL, mods & Qt::ControlModifier);
    fix(VK_MENU, VK_LMENU, mods & Qt::AltModifier);
}

// Builds the MK_ flags of a mouse message. It reads only the generic Shift and Ctrl entries, and
// so relies on set_key_family keeping them in step with the sided ones.
WORD mk_flags(const BYTE* table) {
    WORD k = 0;
    if (table[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (table[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (table[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (table[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (table[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Indexed by RAWEVENT::button: 0 left, 1 right, 2 middle. The message arithmetic in convert
// depends on the same order.
const int button_vk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

QPoint clamp_to_clip(QPoint p) {
    USERSTATE& st = state();
    if (!st.hasClip) return p;
    // The right and bottom edges lie outside the clip rectangle, as in any Win32 RECT: with left 0
    // and right 100, x ends up between 0 and 99.
    return QPoint(std::clamp(p.x(), int(st.clipCursor.left), int(st.clipCursor.right) - 1),
                  std::clamp(p.y(), int(st.clipCursor.top), int(st.clipCursor.bottom) - 1));
}

// Records a pointer event and updates the live state at once; the window message is made only when
// the program looks at the queue. Both input_from_qt and the test injection come through here.
void push_mouse(RAWEVENT::Kind kind, int button, QPoint screen, int wheel) {
    USERSTATE& st = state();
    // The button is entered before the flags are built, so a left press carries MK_LBUTTON and its
    // release no longer does.
    if (kind == RAWEVENT::ButtonDown) set_key(st.keyAsync, button_vk[button], true);
    if (kind == RAWEVENT::ButtonUp) set_key(st.keyAsync, button_vk[button], false);
    st.cursorPos = screen;
    st.cursorPosKnown = true;
    RAWEVENT e;
    e.kind = kind;
    e.button = button;
    e.screen = screen;
    e.wheelDelta = wheel;
    e.keys = mk_flags(st.keyAsync);
    e.time = now_ms();
    // Moves coalesce as in Win32: only the latest position of a run of moves is kept.
    if (kind == RAWEVENT::MouseMove && !st.raw.empty()) {
        RAWEVENT& last = st.raw.back();
        // Only the last event may be replaced, so a move never jumps over a press or a key. A move
        // already converted is kept, as the program may have peeked at it, and so is one with
        // other buttons or modifiers. The replacement needs no wake_ui, since the queue was not
        // empty.
        if (last.kind == RAWEVENT::MouseMove && !last.converted && last.keys == e.keys) {
            last = e;
            return;
        }
    }
    st.raw.push_back(e);
    wake_ui();
}

// right: the right-hand Shift, Ctrl or Alt (the latter two are extended keys as well).
void push_key(bool down, int vk, bool extended, bool right, bool repeat, const std::string& text) {
    USERSTATE& st = state();
    RAWEVENT e;
    e.kind = down ? RAWEVENT::KeyDown : RAWEVENT::KeyUp;
    e.vk = vk;
    // The two flags complete each other for Ctrl and Alt: right implies extended here, and
    // extended implies right below. A caller may give either one.
    if (vk == VK_CONTROL || vk == VK_MENU) extended = extended || right;
    e.extended = extended;
    e.right = right || ((vk == VK_CONTROL || vk == VK_MENU) && extended);
    // Both Shift keys arrive as VK_SHIFT and neither is extended, so the scan code is the only
    // trace of the side in the message: 0x36 for the right, 0x2A for the left.
    e.scan = vk == VK_SHIFT && e.right ? 0x36 : scan_of(vk) & 0xFF;
    // Has to be read before set_key_family marks the key as down; after it, even a first press
    // would look like a repeat.
    e.repeat = repeat || (down && (st.keyAsync[vk] & 0x80));
    e.text = text;
    set_key_family(st.keyAsync, vk, down, e.right);
    // Taken after the table update, so pressing Alt counts as Alt held and releasing it does not.
    e.alt = st.keyAsync[VK_MENU] & 0x80;
    e.ctrl = st.keyAsync[VK_CONTROL] & 0x80;
    e.keys = mk_flags(st.keyAsync);
    e.time = now_ms();
    e.screen = st.cursorPos; // every message tells where the pointer was
    st.raw.push_back(e);
    wake_ui();
}

// A conversion depends on focus, activation, capture and the enabled state of windows. Code that
// changes one of these calls this, so events still waiting are aimed again by the new state and
// not by the one they were first looked at under.
void invalidate_conversions() {
    for (RAWEVENT& e : state().raw)
        e.converted = false;
}

// ---- Hit testing ----
HWND deepest_at(HWND hwnd, QPoint screen) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    // Child rectangles are relative to the client area of their parent, so they are moved to
    // screen coordinates before the test.
    QPoint origin = client_origin_on_screen(*w);
    // The first child that holds the point wins, so the list has to run from the topmost window
    // down. beneath relies on the same order.
    for (HWND c : w->children) {
        WINOBJ* cw = window_raw(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        QRect r(origin + QPoint(cw->rect.left, cw->rect.top),
                QSize(cw->rect.right - cw->rect.left, cw->rect.bottom - cw->rect.top));
        if (!r.contains(screen)) continue;
        // This test comes before the transparent one and ends the search: siblings lying under a
        // disabled child do not get the point either.
        if (cw->style & WS_DISABLED) return hwnd; // a disabled child's input goes to its parent
        if (cw->exStyle & WS_EX_TRANSPARENT) continue;
        return deepest_at(c, screen);
    }
    return hwnd;
}

// The window below one that let a point through (HTTRANSPARENT): a lower sibling there, else the
// parent.
HWND beneath(HWND hwnd, QPoint screen) {
    WINOBJ* w = window_raw(hwnd);
    // A top-level window has nothing below it here; the null ends the search in convert.
    if (!w || !w->isChild()) return nullptr;
    WINOBJ* p = window_raw(w->parent);
    if (!p) return nullptr;
    QPoint origin = client_origin_on_screen(*p);
    // Siblings before hwnd in the list lie above it and are passed over; only those after it are
    // candidates.
    bool below = false;
    for (HWND c : p->children) {
        if (c == hwnd) {
            below = true;
            continue;
        }
        if (!below) continue;
        WINOBJ* cw = window_raw(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        QRect r(origin + QPoint(cw->rect.left, cw->rect.top),
                QSize(cw->rect.right - cw->rect.left, cw->rect.bottom - cw->rect.top));
        if (!r.contains(screen)) continue;
        if (cw->style & WS_DISABLED) return w->parent;
        // The sibling may have children of its own at that point, so the search goes down into it.
        return deepest_at(c, screen);
    }
    return w->parent;
}

// Returns disabled windows too. convert needs to see them, because a disabled window blocks the
// pointer rather than letting it through to the window behind.
HWND top_level_at(QPoint screen) {
    for (HWND h : top_level_windows()) {
        WINOBJ* w = window_raw(h);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized) continue;
        QRect r(w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
        if (r.contains(screen)) return h;
    }
    return nullptr;
}

// The client and non-client button messages run in the same order, so the distance from the left
// press carries over: WM_RBUTTONUP 0x205 - 0x201 + 0xA1 = 0xA5, WM_NCRBUTTONUP.
UINT nc_message(UINT clientMsg) {
    if (clientMsg == WM_MOUSEMOVE) return WM_NCMOUSEMOVE;
    return clientMsg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
}

// Works out the target and the message of an event from the present focus, activation and capture.
// It clears its earlier results first, so it can run again after invalidate_conversions. An event
// ends up with a message, marked as dropped for want of a target, or good for WM_SETCURSOR only.
void convert(RAWEVENT& e) {
    USERSTATE& st = state();
    // Set before anything is sent: if a WM_NCHITTEST handler changes the focus or the capture,
    // invalidate_conversions clears the mark again and a later look at the queue converts the
    // event anew.
    e.converted = true;
    e.dropped = false;
    e.setCursorOnly = false;
    e.cursorWindow = nullptr;
    e.msg = MSG{nullptr, 0, 0, 0, e.time, {e.screen.x(), e.screen.y()}, 0};
    if (e.kind == RAWEVENT::KeyDown || e.kind == RAWEVENT::KeyUp) {
        HWND target = IsWindow(st.focus) ? st.focus : nullptr;
        // Ctrl together with Alt is not a system key, since AltGr combinations arrive that way and
        // type characters. F10 and Alt itself are system keys whatever else is held.
        bool sys = (e.alt && !e.ctrl) || e.vk == VK_F10 || e.vk == VK_MENU;
        if (!target && IsWindow(st.active)) {
            target = st.active; // no focus: the active window gets its keys as system keys
            sys = true;
        }
        if (!target) {
            e.dropped = true;
            return;
        }
        bool down = e.kind == RAWEVENT::KeyDown;
        UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        // Repeat count 1 in the low word, scan code in bits 16 to 23, then extended (24), Alt held
        // (29), was down before (30) and going up (31). For 'A' with scan 0x1E, a first press
        // gives 0x001E0001 and the release 0xC01E0001.
        DWORD lp = 1u | (DWORD(e.scan & 0xFF) << 16) | (e.extended ? 1u << 24 : 0) |
                   (e.alt && !e.ctrl ? 1u << 29 : 0) | (!down || e.repeat ? 1u << 30 : 0) |
                   (down ? 0 : 1u << 31);
        e.msg.hwnd = target;
        e.msg.message = msg;
        e.msg.wParam = WPARAM(e.vk);
        e.msg.lParam = LPARAM(lp);
        return;
    }
    if (e.kind == RAWEVENT::Wheel) {
        // The wheel follows the focus, not the pointer or the capture. Only without a focus window
        // does the top-level window under the pointer get it.
        HWND target = IsWindow(st.focus) ? st.focus : top_level_at(e.screen);
        if (!target) {
            e.dropped = true;
            return;
        }
        e.msg.hwnd = target;
        e.msg.message = WM_MOUSEWHEEL;
        // The delta is signed and sits in the high word: -120 becomes 0xFF88. The position beside
        // it stays in screen coordinates, unlike that of the other client mouse messages.
        e.msg.wParam = MAKEWPARAM(e.keys, WORD(SHORT(e.wheelDelta)));
        e.msg.lParam = MAKELPARAM(WORD(e.screen.x()), WORD(e.screen.y()));
        return;
    }
    // Each button has three messages in a row, DOWN, UP and DBLCLK, hence the step of 3: a middle
    // release (button 2) is 0x202 + 6 = 0x208, WM_MBUTTONUP.
    UINT clientMsg = e.kind == RAWEVENT::MouseMove    ? WM_MOUSEMOVE
                     : e.kind == RAWEVENT::ButtonDown ? WM_LBUTTONDOWN + UINT(e.button) * 3
                                                      : WM_LBUTTONUP + UINT(e.button) * 3;
    HWND target = nullptr;
    LRESULT hit = HTCLIENT;
    // The capture window gets everything as client input, without a hit test. cursorWindow stays
    // null on this path, so no WM_SETCURSOR goes out for it.
    if (IsWindow(st.capture)) {
        target = st.capture;
    } else {
        HWND top = top_level_at(e.screen);
        if (top) {
            WINOBJ* tw = window_raw(top);
            if (tw->style & WS_DISABLED) {
                // Over a disabled window only WM_SETCURSOR goes out, with HTERROR.
                e.setCursorOnly = true;
                e.cursorWindow = top;
                e.hit = HTERROR;
                e.msg.message = clientMsg;
                return;
            }
            // The window found by position is only a first guess; its answer to WM_NCHITTEST
            // decides whether it keeps the point and which kind of message it gets.
            target = deepest_at(top, e.screen);
            hit = send(target, WM_NCHITTEST, 0, MAKELPARAM(WORD(e.screen.x()), WORD(e.screen.y())));
            // Windows that let the pointer through (statics, group boxes) pass it to the one below.
            for (int guard = 0; hit == HTTRANSPARENT && guard < 64; ++guard) {
                HWND below = beneath(target, e.screen);
                if (!below) break;
                target = below;
                hit = send(target, WM_NCHITTEST, 0, MAKELPARAM(WORD(e.screen.x()), WORD(e.screen.y())));
            }
            // Nothing below would take the point either. The last window asked gets a non-client
            // message with HTNOWHERE.
            if (hit == HTTRANSPARENT) hit = HTNOWHERE;
            // A WM_NCHITTEST handler may have destroyed the window; nothing below could use it
            // then.
            if (!IsWindow(target)) {
                e.dropped = true;
                return;
            }
            e.cursorWindow = target;
        } else if (e.kind == RAWEVENT::ButtonUp && IsWindow(st.lastPressTarget[e.button])) {
            // Released outside every window: the window that took the press still hears of it, so
            // nothing waits for a release that never comes.
            target = st.lastPressTarget[e.button];
        }
    }
    if (!target) {
        e.dropped = true;
        return;
    }
    e.hit = hit;
    e.msg.hwnd = target;
    WINOBJ* w = window_raw(target);
    if (hit == HTCLIENT || IsWindow(st.capture)) {
        // Under capture the pointer may be left of or above the window, so the offsets can be
        // negative and go out as signed words: x = -5 is sent as 0xFFFB.
        QPoint c = e.screen - client_origin_on_screen(*w);
        e.msg.message = clientMsg;
        e.msg.wParam = e.keys;
        e.msg.lParam = MAKELPARAM(WORD(SHORT(c.x())), WORD(SHORT(c.y())));
    } else if (hit == HTERROR) {
        // A window may answer HTERROR itself; the event is then treated like one over a disabled
        // window.
        e.setCursorOnly = true;
        e.msg.message = clientMsg;
    } else {
        // Non-client messages carry the hit code in place of the key flags, and the position in
        // screen coordinates.
        e.msg.message = nc_message(clientMsg);
        e.msg.wParam = WPARAM(hit);
        e.msg.lParam = MAKELPARAM(WORD(e.screen.x()), WORD(e.screen.y()));
    }
}

// Win32 turns a second press into a double click only for classes with CS_DBLCLKS.
void apply_double_click(RAWEVENT& e) {
    USERSTATE& st = state();
    if (e.kind != RAWEVENT::ButtonDown) return;
    // Same button, same window, close enough in time, and at most half the double-click size away:
    // with a size of 4, up to 2 pixels to either side. e.msg must hold the final target, so this
    // runs only on an event being taken.
    bool dbl = st.lastDownButton == e.button && st.lastDownWindow == e.msg.hwnd &&
               e.time - st.lastDownTime <= GetDoubleClickTime() &&
               std::abs(e.screen.x() - st.lastDownPos.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(e.screen.y() - st.lastDownPos.y()) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
        WINOBJ* w = window_raw(e.msg.hwnd);
        bool client = e.msg.message >= WM_MOUSEFIRST && e.msg.message <= WM_MOUSELAST;
        // WM_LBUTTONDOWN 0x201 + 2 = 0x203, WM_LBUTTONDBLCLK. Non-client presses are changed
        // whatever the class style; in the client area without CS_DBLCLKS the message stays a
        // plain press.
        if (!client || (w && (w->cls->style & CS_DBLCLKS))) e.msg.message += 2; // DOWN -> DBLCLK
        // Forget the pair, so that a quick third press starts a new one: press, double click,
        // press.
        st.lastDownTime = 0;
        st.lastDownButton = -1;
    } else {
        st.lastDownTime = e.time;
        st.lastDownButton = e.button;
        st.lastDownPos = e.screen;
        st.lastDownWindow = e.msg.hwnd;
    }
}

bool in_filter(const MSG& m, HWND filter, UINT first, UINT last) {
    if (!(first == 0 && last == 0) && (m.message < first || m.message > last)) return false;
    // A filter of -1 asks for messages that belong to no window, and input always has one.
    if (filter == reinterpret_cast<HWND>(-1)) return false;
    // A window filter admits the input of its descendants as well.
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
    return true;
}

// An event that only sets the cursor yields no message to compare, so it is handled when the
// wanted range overlaps the client or the non-client mouse messages, or when there is no range.
bool mouse_in_filter(UINT first, UINT last) {
    return (first == 0 && last == 0) || (first <= WM_MOUSELAST && last >= WM_MOUSEFIRST) ||
           (first <= WM_NCMBUTTONDBLCLK && last >= WM_NCMOUSEMOVE);
}

} // namespace

namespace winimpl {

// Defined in platform/user_hook.cpp, so the two signatures must stay the same. The hit code is
// passed on to the hook in its MOUSEHOOKSTRUCT.
bool mouse_hook_drops(const MSG& m, LRESULT hit);

// Takes the first input message the filter admits; with remove, performs what Win32 does on taking
// it: WM_MOUSEACTIVATE (a click may only activate), WM_SETCURSOR, the key state as of the message.
bool take_input(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    USERSTATE& st = state();
    // Each round handles one event. One that yields no message to the caller leads to a new scan
    // from the front, because the handlers called for it may have changed the queue, the focus or
    // the windows.
    for (;;) {
        size_t i = 0;
        bool found = false;
        for (; i < st.raw.size(); ++i) {
            RAWEVENT& e = st.raw[i];
            // Conversion waits until someone looks at the event, so input typed ahead goes to the
            // window that has the focus by then.
            if (!e.converted) convert(e);
            if (e.dropped || e.setCursorOnly) {
                // A mere peek steps over these events and leaves them queued. When taking, a
                // dropped event is cleared away under any filter, but a cursor-only one waits for
                // a caller interested in the mouse.
                if (remove && (e.dropped || mouse_in_filter(first, last))) {
                    found = true;
                    break;
                }
                continue;
            }
            if (in_filter(e.msg, filter, first, last)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        // A peek has no side effects on key state or activation, and a press still shows as a
        // plain one even if taking it will make it a double click.
        if (!remove) {
            *out = st.raw[i].msg;
            return true;
        }
        // Copied and removed before any message is sent: a handler may add input or take it in a
        // nested loop, and must not meet this event again.
        RAWEVENT e = st.raw[i];
        st.raw.erase(st.raw.begin() + long(i));
        bool isKey = e.kind == RAWEVENT::KeyDown || e.kind == RAWEVENT::KeyUp;
        // The synchronous table moves on as the event leaves the queue, ahead of the sends below,
        // so GetKeyState in a handler already reflects it. Dropped events count too; otherwise a
        // key released while no window could receive it would stay down.
        if (isKey) set_key_family(st.keySync, e.vk, e.kind == RAWEVENT::KeyDown, e.right);
        if (e.kind == RAWEVENT::ButtonDown) set_key(st.keySync, button_vk[e.button], true);
        if (e.kind == RAWEVENT::ButtonUp) set_key(st.keySync, button_vk[e.button], false);
        if (e.dropped) continue;
        // A WH_MOUSE hook may drop a pointer message before anything is done with it.
        if (!isKey && !e.setCursorOnly && mouse_hook_drops(e.msg, e.hit)) continue;
        // Kept aside because apply_double_click may change the message later, while
        // WM_MOUSEACTIVATE and WM_SETCURSOR name the plain press.
        UINT mouseMsg = e.msg.message;
        if (!isKey && e.kind != RAWEVENT::Wheel) {
            if (e.setCursorOnly) {
                send(e.cursorWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(e.cursorWindow),
                     MAKELPARAM(WORD(SHORT(HTERROR)), WORD(mouseMsg)));
                continue;
            }
            // Only a press can activate, and not under capture, where the target has nothing to do
            // with what lies under the pointer.
            if (e.kind == RAWEVENT::ButtonDown && !IsWindow(st.capture)) {
                HWND top = top_level_of(e.msg.hwnd);
                if (top && top != st.active) {
                    LRESULT ma = send(e.msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(WORD(SHORT(e.hit)), WORD(mouseMsg)));
                    // An answer of 0, from a window that has no opinion, activates as well.
                    if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                        activate_window(top, WA_CLICKACTIVE);
                    // The press is swallowed: the cursor is still updated, but the caller never
                    // sees the message and lastPressTarget keeps its old value.
                    if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
                        if (e.cursorWindow && IsWindow(e.cursorWindow))
                            send(e.cursorWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(e.cursorWindow),
                                 MAKELPARAM(WORD(SHORT(e.hit)), WORD(mouseMsg)));
                        continue;
                    }
                }
            }
            // The high word always names the client form of the message: WM_NCLBUTTONDOWN 0xA1 -
            // 0xA0 + 0x200 = 0x201, WM_LBUTTONDOWN.
            if (e.cursorWindow && IsWindow(e.cursorWindow) && !IsWindow(st.capture))
                send(e.cursorWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(e.cursorWindow),
                     MAKELPARAM(WORD(SHORT(e.hit)),
                                WORD(mouseMsg >= WM_NCMOUSEMOVE && mouseMsg <= WM_NCMBUTTONDBLCLK
                                         ? mouseMsg - WM_NCMOUSEMOVE + WM_MOUSEMOVE
                                         : mouseMsg)));
            // The handlers of the messages just sent may have destroyed the target; the event is
            // then gone and the next one is tried.
            if (!IsWindow(e.msg.hwnd)) continue;
            apply_double_click(e);
            // convert reads this to aim a release that happens outside every window.
            if (e.kind == RAWEVENT::ButtonDown) st.lastPressTarget[e.button] = e.msg.hwnd;
        }
        if (isKey && e.kind == RAWEVENT::KeyDown) {
            // The typed text does not fit in a MSG, so it is stored under a number carried in
            // lPrivate.
            DWORD ref = st.nextTextRef++ & 0x7FFFFFFFu;
            // Zero is skipped when the 31-bit counter wraps, so it never stands for a stored text.
            if (!ref) ref = st.nextTextRef++ & 0x7FFFFFFFu;
            // Without typed text TranslateMessage falls back to the US layout.
            if (!e.text.empty()) {
                st.keyTexts[ref] = e.text;
                // Key messages that are never translated would leave their texts behind, so the
                // store is held to 256 entries.
                while (st.keyTexts.size() > 256)
                    st.keyTexts.erase(st.keyTexts.begin());
                e.msg.lPrivate = ref;
            }
        }
        *out = e.msg;
        // The time and place at which the input happened, not those at which it was taken.
        st.messageTime = e.msg.time;
        st.messagePos = e.screen;
        return true;
    }
}

void input_from_qt(HWND hwnd, QEvent* ev) {
    (void)hwnd;
    switch (ev->type()) {
    // Qt's own double click counts as an ordinary press. apply_double_click decides later, as it
    // knows the target window and its class.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(ev);
        // Comes before push_mouse, which builds the message's Shift and Ctrl flags from the table
        // this corrects.
        sync_modifiers(me->modifiers());
        QPoint g = me->globalPosition().toPoint();
        QPoint c = clamp_to_clip(g);
        if (c != g) {
            QCursor::setPos(c); // confine the pointer where the display allows it
            g = c;
        }
        if (ev->type() == QEvent::MouseMove) {
            push_mouse(RAWEVENT::MouseMove, 0, g, 0);
            return;
        }
        int b = me->button() == Qt::LeftButton     ? 0
                : me->button() == Qt::RightButton  ? 1
                : me->button() == Qt::MiddleButton ? 2
                                                   : -1;
        // Further buttons have no message here and leave no event.
        if (b < 0) return;
        push_mouse(ev->type() == QEvent::MouseButtonRelease ? RAWEVENT::ButtonUp : RAWEVENT::ButtonDown, b, g,
                   0);
        return;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(ev);
        sync_modifiers(we->modifiers());
        int d = we->angleDelta().y();
        // A purely horizontal scroll has a vertical delta of 0 and is ignored.
        if (d) push_mouse(RAWEVENT::Wheel, 0, we->globalPosition().toPoint(), d);
        return;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        QTKEY k = vk_from_qt(ke);
        if (!k.vk) return;
        bool down = ev->type() == QEvent::KeyPress;
        quint32 sym = ke->nativeVirtualKey();
        // The side of a modifier is known only from the native symbol. push_key needs it for the
        // scan code and the sided entries of the key table.
        bool right = sym == 0xFFE2 || sym == 0xFFE4 || sym == 0xFFEA || sym == 0xFE03;
        // Text belongs to the press only, so a release can never type a second time.
        std::string text = down ? to_ansi(ke->text()) : std::string();
        if (k.vk == VK_DELETE || (k.vk == VK_DECIMAL && text == "\x7f")) text.clear(); // Delete types nothing
        push_key(down, k.vk, k.extended, right, ke->isAutoRepeat(), text);
        return;
    }
    default:
        return;
    }
}

} // namespace winimpl

// ---- Key state ----
SHORT GetKeyState(int vk) {
    // Tells the state as of the last input message taken, so a program working through a backlog
    // sees the keys as they were for that message.
    if (vk < 0 || vk > 255) return 0;
    BYTE b = state().keySync[vk];
    // A key that is down gives 0xFF80, negative as a SHORT, with the toggle in bit 0: Caps Lock
    // held and switched on reads 0xFF81.
    return SHORT((b & 0x80 ? 0xFF80 : 0) | (b & 1));
}

SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    // Reads the live table, which moves when input arrives, whether or not its message has been
    // taken. Only the down bit is given, not the toggle.
    return SHORT(state().keyAsync[vk] & 0x80 ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* out) {
    if (!out) return FALSE;
    // The caller's buffer must hold 256 bytes, one for each virtual key.
    std::memcpy(out, state().keySync, 256);
    return TRUE;
}

UINT MapVirtualKey(UINT code, UINT type) {
    switch (type) {
    case MAPVK_VK_TO_VSC:
        // The extended bit is cut off, so VK_UP and the keypad 8 both give 0x48.
        return UINT(scan_of(int(code)) & 0xFF);
    case MAPVK_VSC_TO_VK:
        return UINT(vk_of_scan(int(code & 0xFF), false));
    case MAPVK_VK_TO_CHAR:
        // Unshifted, but letters in upper case.
        if (code >= 'A' && code <= 'Z') return code;
        return UINT(us_char(int(code), false, false));
    default:
        return 0;
    }
}

int GetKeyNameText(LONG lParam, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    // The argument has the layout of a key message's lParam: 0x01480001 holds scan 0x48 with the
    // extended bit, which leads to VK_UP and "Up".
    int scan = (lParam >> 16) & 0xFF;
    bool ext = (lParam >> 24) & 1;
    int vk = vk_of_scan(scan, ext);
    std::string name;
    switch (vk) {
    case VK_ESCAPE:
        name = "Esc";
        break;
    case VK_BACK:
        name = "Backspace";
        break;
    case VK_TAB:
        name = "Tab";
        break;
    case VK_RETURN:
        // Both Enter keys come back as VK_RETURN from vk_of_scan, so only the extended bit can
        // name the keypad one.
        name = ext ? "Num Enter" : "Enter";
        break;
    case VK_CONTROL:
    case VK_LCONTROL:
        name = "Ctrl";
        break;
    case VK_RCONTROL:
        name = "Right Ctrl";
        break;
    case VK_SHIFT:
    case VK_LSHIFT:
        name = "Shift";
        break;
    case VK_RSHIFT:
        name = "Right Shift";
        break;
    case VK_MENU:
    case VK_LMENU:
        name = "Alt";
        break;
    case VK_RMENU:
        name = "Right Alt";
        break;
    case VK_SPACE:
        name = "Space";
        break;
    case VK_CAPITAL:
        name = "Caps Lock";
        break;
    case VK_NUMLOCK:
        name = "Num Lock";
        break;
    case VK_SCROLL:
        name = "Scroll Lock";
        break;
    case VK_MULTIPLY:
        name = "Num *";
        break;
    case VK_SUBTRACT:
        name = "Num -";
        break;
    case VK_ADD:
        name = "Num +";
        break;
    case VK_DIVIDE:
        name = "Num /";
        break;
    case VK_DECIMAL:
        name = "Num Del";
        break;
    case VK_HOME:
        name = "Home";
        break;
    case VK_UP:
        name = "Up";
        break;
    case VK_PRIOR:
        name = "Page Up";
        break;
    case VK_LEFT:
        name = "Left";
        break;
    case VK_RIGHT:
        name = "Right";
        break;
    case VK_END:
        name = "End";
        break;
    case VK_DOWN:
        name = "Down";
        break;
    case VK_NEXT:
        name = "Page Down";
        break;
    case VK_INSERT:
        name = "Insert";
        break;
    case VK_DELETE:
        name = "Delete";
        break;
    case VK_SNAPSHOT:
        name = "Prnt Scrn";
        break;
    case VK_PAUSE:
        name = "Pause";
        break;
    case VK_LWIN:
        name = "Left Windows";
        break;
    case VK_RWIN:
        name = "Right Windows";
        break;
    case VK_APPS:
        name = "Application";
        break;
    case VK_CLEAR:
        name = "Num 5";
        break;
    default:
        // The names left are built: "Num 0" to "Num 9", the function keys by number, and for the
        // rest the unshifted character if it is printable and not a space.
        if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
            name = std::string("Num ").append(std::to_string(vk - VK_NUMPAD0));
        else if (vk >= VK_F1 && vk <= VK_F24)
            name = std::string("F").append(std::to_string(vk - VK_F1 + 1));
        else if (UINT c = MapVirtualKey(UINT(vk), MAPVK_VK_TO_CHAR); c > 32 && c < 127)
            name = std::string(1, char(c));
    }
    // One byte is kept for the terminator, and a longer name is cut: with size 4, "Backspace"
    // becomes "Bac" and 3 is returned.
    size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(buf, name.data(), n);
    buf[n] = 0;
    return int(n);
}

// ---- Focus and activation ----
namespace winimpl {

// The stored handle is checked on each read, so a window destroyed in the meantime counts as no
// active window.
HWND active_window() {
    return IsWindow(state().active) ? state().active : nullptr;
}

// Clears whichever of focus, activation and capture the window held. It sends nothing, so no other
// window is told or takes over the role here.
void focus_lost_window(HWND gone) {
    USERSTATE& st = state();
    if (st.focus == gone) st.focus = nullptr;
    if (st.active == gone) st.active = nullptr;
    if (st.capture == gone) st.capture = nullptr;
    invalidate_conversions();
}

// The window the layer last asked the display to activate, and when: the display's late report of
// it is not news, but a request the window system never answers must not mute it for good.
static HWND pending_qt_activation = nullptr;
static DWORD pending_since = 0;
// Counts the layer's changes of the active window: a display report made before the latest one
// is out of date when it arrives (a window hidden and shown again hears of its hiding late).
static uint32_t activation_serial = 0;

// Runs in a fixed order: the old window is told it is inactive, the program that it is active if
// it was not, then the state changes and the new window is told. Every send may run code that
// destroys a window, hence the repeated IsWindow tests. Making a window active does not move the
// focus here; SetFocus does that.
void activate_window(HWND hwnd, WORD how) {
    USERSTATE& st = state();
    // A child cannot be active itself, so its top-level window stands in for it.
    if (hwnd) hwnd = top_level_of(hwnd);
    HWND old = active_window();
    if (hwnd == old) return;
    // From here on, display reports queued before this change are out of date and will be ignored.
    ++activation_serial;
    bool appWas = st.appActive;
    if (old) {
        WINOBJ* o = window_raw(old);
        send(old, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(old))
            send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o && o->minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd) {
        // The state is cleared before the broadcast, so handlers of WM_ACTIVATEAPP already find no
        // active window.
        st.active = nullptr;
        st.appActive = false;
        if (appWas)
            for (HWND h : top_level_windows())
                send(h, WM_ACTIVATEAPP, FALSE, 0);
        // Without an active window there is no focus either. SetFocus with null does not activate
        // anything, so this cannot come back here.
        if (st.focus) SetFocus(nullptr);
        invalidate_conversions();
        return;
    }
    // WM_ACTIVATEAPP goes out only when the program as a whole becomes active, not when activation
    // moves between its own windows.
    if (!appWas) {
        st.appActive = true;
        for (HWND h : top_level_windows())
            send(h, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!IsWindow(hwnd)) return;
    st.active = hwnd;
    raise_top_level(hwnd);
    WINOBJ* w = window_raw(hwnd);
    HWND root = GetAncestor(hwnd, GA_ROOTOWNER);
    // The root of the owner chain remembers the popup last used; GetLastActivePopup reads it.
    if (WINOBJ* r = window_raw(root)) r->lastActivePopup = hwnd;
    if (w->widget && w->widget->isVisible()) {
        // Noted before Qt is asked, so that the display's report of this very change is recognised
        // when it comes.
        pending_qt_activation = hwnd;
        pending_since = now_ms();
        winimpl::raise_widget(w->widget);
        w->widget->activateWindow();
    }
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(hwnd))
        send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, w->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
    // Keys go to the active window while nothing has the focus, so waiting events need a new
    // target.
    invalidate_conversions();
}

void display_activation_changed(HWND hwnd, bool active) {
    // Reports of activations the layer asked for arrive late; only a change the window system made
    // on its own (the user switched windows) is taken over.
    const uint32_t serial = activation_serial;
    // Queued, so that the check runs later from the event loop, when Qt's active window has
    // settled and can be compared. The serial is captured now and checked then.
    QMetaObject::invokeMethod(
        qApp,
        [hwnd, active, serial] {
            if (!IsWindow(hwnd) || serial != activation_serial) return;
            WINOBJ* w = window_raw(hwnd);
            QWidget* qa = QApplication::activeWindow();
            // The display had a second to confirm the request. After that it counts as unanswered,
            // and reports are listened to again.
            if (pending_qt_activation && now_ms() - pending_since > 1000) pending_qt_activation = nullptr;
            // While a request is open every report is swallowed, including the loss of activation
            // by the previous window. The one that finds Qt on the expected widget closes the
            // request.
            if (pending_qt_activation) {
                WINOBJ* p = window_raw(pending_qt_activation);
                if (p && p->widget && qa == p->widget) pending_qt_activation = nullptr;
                return;
            }
            // Taken over only if Qt still agrees at this moment; a report overtaken by another
            // switch does nothing.
            if (active && w->widget && qa == w->widget && state().active != hwnd) {
                for (const RAWEVENT& e : state().raw)
                    if (e.kind == RAWEVENT::ButtonDown) return; // a click decides through WM_MOUSEACTIVATE
                activate_window(hwnd, WA_ACTIVE);
            } else if (!active && !qa && state().active == hwnd) {
                // Keys released in another program never reach this one: forget what was held.
                for (BYTE& k : state().keyAsync)
                    k &= 1;
                // Qt has no active window left, so the user went to another program and the whole
                // application becomes inactive.
                activate_window(nullptr, WA_INACTIVE);
            }
        },
        Qt::QueuedConnection);
}

} // namespace winimpl

// Moves the focus, activating the window's top-level window first if needed, and returns the
// window that had it. The new state is stored before WM_KILLFOCUS goes out, so a handler calling
// GetFocus sees the new owner.
HWND SetFocus(HWND hwnd) {
    USERSTATE& st = state();
    HWND old = IsWindow(st.focus) ? st.focus : nullptr;
    if (!hwnd) {
        st.focus = nullptr;
        if (old) send(old, WM_KILLFOCUS, 0, 0);
        invalidate_conversions();
        return old;
    }
    if (!IsWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    HWND top = top_level_of(hwnd);
    // Only windows under the active top-level window may have the focus, so activation comes
    // first.
    if (top != active_window()) {
        activate_window(top, WA_ACTIVE);
        if (!IsWindow(hwnd)) return old;
        // Handlers of the activation may have moved the focus themselves, even to hwnd, so the old
        // owner is read again; otherwise WM_KILLFOCUS could go to the wrong window.
        old = IsWindow(st.focus) ? st.focus : nullptr;
        if (hwnd == old) return old;
    }
    st.focus = hwnd;
    if (old) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A WM_KILLFOCUS handler may have set the focus elsewhere or destroyed the window. The later
    // choice stands, and no WM_SETFOCUS is sent for this one.
    if (st.focus != hwnd || !IsWindow(hwnd)) return old;
    WINOBJ* w = window_raw(hwnd);
    if (w->widget) w->widget->setFocus(Qt::OtherFocusReason);
    send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    invalidate_conversions();
    return old;
}

HWND GetFocus() {
    return IsWindow(state().focus) ? state().focus : nullptr;
}

// Returns the window active before the call. Null is allowed and leaves no window active, while a
// handle that is no window changes nothing.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = active_window();
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    activate_window(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return active_window();
}

// Foreground and active window are one and the same in this layer, so GetForegroundWindow gives
// null while another program is in front.
BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    activate_window(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return active_window();
}

HWND GetLastActivePopup(HWND owner) {
    WINOBJ* w = window_raw(owner);
    if (!w) return nullptr;
    HWND p = w->lastActivePopup;
    WINOBJ* pw = window_raw(p);
    // The remembered popup may since have been destroyed, hidden, disabled or given another owner;
    // in each case the owner itself is the answer.
    if (p && pw && (pw->style & WS_VISIBLE) && !(pw->style & WS_DISABLED) &&
        GetAncestor(p, GA_ROOTOWNER) == GetAncestor(owner, GA_ROOTOWNER))
        return p;
    return owner;
}

// ---- Capture ----
HWND SetCapture(HWND hwnd) {
    USERSTATE& st = state();
    HWND old = IsWindow(st.capture) ? st.capture : nullptr;
    // A bad handle leaves the present capture as it is.
    if (!IsWindow(hwnd)) return old;
    st.capture = hwnd;
    // The capture has already moved when the old window hears of it. Setting it again to the same
    // window sends nothing.
    if (old && old != hwnd) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    invalidate_conversions();
    return old;
}

BOOL ReleaseCapture() {
    USERSTATE& st = state();
    HWND old = IsWindow(st.capture) ? st.capture : nullptr;
    // Cleared before the message, so GetCapture in a WM_CAPTURECHANGED handler already gives null.
    st.capture = nullptr;
    if (old) send(old, WM_CAPTURECHANGED, 0, 0);
    invalidate_conversions();
    return TRUE;
}

HWND GetCapture() {
    return IsWindow(state().capture) ? state().capture : nullptr;
}

// Returns whether the window was disabled before, not whether the call worked: enabling a disabled
// window gives TRUE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing to change, so no WM_ENABLE is sent.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (!enable) {
        // Sent while the window is still enabled, so it can end a drag or a menu in order. The
        // handler may also destroy it, hence the test that follows.
        send(hwnd, WM_CANCELMODE, 0, 0);
        if (!IsWindow(hwnd)) return wasDisabled;
        w->style |= WS_DISABLED;
        HWND f = GetFocus();
        // A disabled window must not keep receiving keys, whether directly or through one of its
        // children.
        if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(nullptr);
        if (GetCapture() == hwnd || IsChild(hwnd, GetCapture())) ReleaseCapture();
    } else {
        w->style &= ~WS_DISABLED;
    }
    apply_enabled(*w);
    send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // convert and deepest_at look at WS_DISABLED, so pointer events already converted may now
    // belong to another window.
    invalidate_conversions();
    return wasDisabled;
}

// Looks only at the window's own style: a child of a disabled window still counts as enabled.
BOOL IsWindowEnabled(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

UINT GetDoubleClickTime() {
    if (have_gui()) return UINT(QApplication::doubleClickInterval());
    // Without a GUI application there is no Qt setting to ask.
    return 500;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
    // Waits for the pointer to leave the drag rectangle (TRUE) or the left button to go up (FALSE).
    if (!IsWindow(hwnd)) return FALSE;
    int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    QPoint origin(pt.x, pt.y);
    WINOBJ* w = window_raw(hwnd);
    // pt is in client coordinates and MSG::pt in screen coordinates, so the start is converted
    // once for the comparison.
    QPoint screenStart = client_origin_on_screen(*w) + origin;
    for (;;) {
        MSG m;
        // Mouse messages of any window are taken here and not dispatched, so moves inside the
        // rectangle and the final release do not reach a window procedure.
        if (!PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            // With nothing waiting, the live key state ends the wait if the button is already up
            // and no WM_LBUTTONUP came through.
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return FALSE;
            continue;
        }
        if (m.message == WM_LBUTTONUP) return FALSE;
        if (m.message == WM_MOUSEMOVE) {
            // The pointer must go beyond the limit: with a size of 4, 2 pixels away is still a
            // click and 3 is a drag.
            if (std::abs(m.pt.x - screenStart.x()) > dx || std::abs(m.pt.y - screenStart.y()) > dy)
                return TRUE;
        }
    }
}

// ---- Test injection ----
namespace platform_test {

// Sets the synchronous and the live table together, as if the message had already been taken;
// nothing enters the queue.
void set_key_state(int vk, bool down) {
    USERSTATE& st = state();
    set_key_family(st.keySync, vk, down, false);
    set_key_family(st.keyAsync, vk, down, false);
}

// Uses the same queue as real input, so hit testing, capture and activation apply. The clip
// rectangle does not, as it is enforced in input_from_qt. Messages other than these are ignored.
void inject_mouse(UINT msg, POINT screen) {
    QPoint p(screen.x, screen.y);
    switch (msg) {
    case WM_MOUSEMOVE:
        push_mouse(RAWEVENT::MouseMove, 0, p, 0);
        break;
    case WM_LBUTTONDOWN:
        push_mouse(RAWEVENT::ButtonDown, 0, p, 0);
        break;
    case WM_LBUTTONUP:
        push_mouse(RAWEVENT::ButtonUp, 0, p, 0);
        break;
    case WM_RBUTTONDOWN:
        push_mouse(RAWEVENT::ButtonDown, 1, p, 0);
        break;
    case WM_RBUTTONUP:
        push_mouse(RAWEVENT::ButtonUp, 1, p, 0);
        break;
    case WM_MBUTTONDOWN:
        push_mouse(RAWEVENT::ButtonDown, 2, p, 0);
        break;
    case WM_MBUTTONUP:
        push_mouse(RAWEVENT::ButtonUp, 2, p, 0);
        break;
    default:
        break;
    }
}

// Two calls in quick succession at one place make a double click, through apply_double_click.
void inject_click(POINT screen) {
    inject_mouse(WM_LBUTTONDOWN, screen);
    inject_mouse(WM_LBUTTONUP, screen);
}

void inject_wheel(POINT screen, int delta) {
    push_mouse(RAWEVENT::Wheel, 0, QPoint(screen.x, screen.y), delta);
}

void inject_key(int vk, bool down, bool extended, const char* text) {
    // The side must be read before the sided codes are folded into the generic ones below, the
    // form in which push_key also gets real keys.
    bool right = vk == VK_RSHIFT || vk == VK_RCONTROL || vk == VK_RMENU;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
    push_key(down, vk, extended, right, false, text ? std::string(text) : std::string());
}

// The text goes with the press only, as for real input.
void inject_keystroke(int vk, bool extended, const char* text) {
    inject_key(vk, true, extended, text);
    inject_key(vk, false, extended, nullptr);
}

// Clears queued input, key tables, capture, the double-click record and the clip rectangle. Focus
// and active window stay as they are, and no window is sent a message.
void reset_input() {
    USERSTATE& st = state();
    st.raw.clear();
    std::memset(st.keySync, 0, sizeof st.keySync);
    std::memset(st.keyAsync, 0, sizeof st.keyAsync);
    st.capture = nullptr;
    st.lastDownTime = 0;
    // No button has the number -1, so the next press cannot pair with one made before the reset.
    st.lastDownButton = -1;
    st.lastDownWindow = nullptr;
    for (HWND& h : st.lastPressTarget)
        h = nullptr;
    st.hasClip = false;
}

} // namespace platform_test
