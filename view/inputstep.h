#pragma once
// The input step: the one place where the editor takes input, one message at a time. It
// keeps the state of the buttons, the modifier keys, the pointer and the last key, decides
// whether a key belongs to the focused control or is a command key, feeds the pointer
// trackers and dispatches the message. Only the user-interface thread runs it.
#include <cstdint>

#include "core/point.h"
#include "platform/winuser.h"

// Modifier bits of the state and of key codes.
enum : int32_t {
    INPUT_SHIFT = 0x11000,
    INPUT_CONTROL = 0x22000,
    INPUT_ALT = 0x44000,
    INPUT_EXTENDED_KEY = 0x100, // an extended or keypad navigation key
};

// Flags of input_next_event.
enum : int {
    INPUT_GETMESSAGE = 0x01, // with INPUT_WAIT and no time-out: GetMessage
    INPUT_WAIT = 0x02,       // wait for a message (else take at most one)
    INPUT_TRACKERS = 0x04,   // every pointer tracker follows each key and mouse message
    INPUT_NO_MOUSE = 0x20,   // mouse messages are taken but not dispatched
    // Bits 3 and 4 are set by the wrappers below as they always were; the step gives them no
    // meaning of its own.
    INPUT_WRAPPER_BIT3 = 0x08,
    INPUT_WRAPPER_BIT4 = 0x10,
};

// Sent to the active window with a key code: 0 nobody claims the key, 1 the focused control
// wants it, 2 the key map binds it, 3 as 2 but an Alt key for another window still goes there.
constexpr UINT INPUT_KEY_QUERY = 0x509;
// Sent to the main window for every mouse message while a tooltip is shown: wParam the
// message, lParam the screen point (x in the low, y in the high 16 bits).
constexpr UINT INPUT_TOOLTIP_MOUSE = 0x52A;

struct INPUTSTATE {
    POINT pointer{0, 0};   // screen position of the last message
    POINT previous{0, 0};  // the one before
    HWND window = nullptr; // window of the last message
    int32_t left = 0, right = 0, middle = 0;
    int32_t key = 0;          // virtual key | INPUT_EXTENDED_KEY | modifiers; 0 when none
    int32_t modifiers = 0;    // INPUT_SHIFT | INPUT_CONTROL | INPUT_ALT
    int32_t wheel = 0;        // notches of the last wheel message
    int32_t trackers_fed = 0; // the last step gave its message to the trackers
    // The editor's coordinate entry: while active its position replaces the pointer's.
    int32_t entry_active = 0;
    POINT entry_position{0, 0};
};

extern INPUTSTATE input_state;

// The main window, which gets the Alt keys meant for other windows and, while tooltip_shown
// is set, the tooltip's mouse reports; null when there is none. The frame sets both.
extern HWND input_main_window;
extern int32_t input_tooltip_shown;

// Takes one message as the flags say (waiting at most timeout ms when one is given) and
// answers its identifier, or 0 when none was taken.
UINT input_next_event(int flags, DWORD timeout);
// The key code of a key message: the virtual key with INPUT_EXTENDED_KEY and the modifiers.
int32_t input_key_code(const MSG& message, int32_t modifiers);

// ---- The wrappers ----
// Waits for the next message and takes it, feeding the trackers.
UINT input_wait_event();
// Takes input until no mouse button is held. A button let go where no window of the program
// saw it (outside the windows, without capture) is read back from the button state, so the
// wait always ends.
void input_wait_buttons_up();
// Takes every message queued now without waiting: mouse messages are dropped, everything else
// (keys, paint, timers, posted messages) is delivered.
void input_flush();
// Takes at most one message; 1 when the key it brought is Escape.
int user_abort();
int user_abort_poll();
