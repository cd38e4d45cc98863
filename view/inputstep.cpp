#include "view/inputstep.h"

#include <chrono>

#include "core/systext.h"
#include "view/mousetrack.h"

INPUTSTATE input_state;
HWND input_main_window = nullptr;
int32_t input_tooltip_shown = 0;

namespace {

int32_t read_modifiers() {
    int32_t m = 0;
    if (GetAsyncKeyState(VK_SHIFT) < 0) m |= INPUT_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0) m |= INPUT_CONTROL;
    if (GetAsyncKeyState(VK_MENU) < 0) m |= INPUT_ALT;
    return m;
}

bool take_message(MSG& msg, int flags, DWORD timeout) {
    if (!(flags & INPUT_WAIT)) {
        const UINT remove = (flags & INPUT_GETMESSAGE) ? PM_REMOVE : PM_REMOVE | PM_NOYIELD;
        return PeekMessage(&msg, nullptr, 0, 0, remove) != 0;
    }
    if ((flags & INPUT_GETMESSAGE) && timeout == 0) return GetMessage(&msg, nullptr, 0, 0) != -1;
    // Sleeps on the queue until something arrives or the time-out (0: none) is over; a wake-up that
    // brings nothing to take (input nobody receives) waits again for the rest of the time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return true;
        DWORD wait = INFINITE;
        if (timeout != 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            wait = DWORD(left.count());
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

// Alt with a letter, for a window that is not the main window or one of its children: the
// main window's menu takes it.
bool alt_letter_for_another_window(const MSG& msg, int32_t modifiers) {
    if (input_main_window == nullptr || !(modifiers & INPUT_ALT)) return false;
    if (msg.wParam < 'A' || msg.wParam > 'Z') return false;
    return msg.hwnd != input_main_window && !IsChild(input_main_window, msg.hwnd);
}

void give_to_main_window(MSG& msg) {
    SetActiveWindow(input_main_window);
    msg.hwnd = input_main_window;
}

} // namespace

int32_t input_key_code(const MSG& msg, int32_t modifiers) {
    const auto vk = static_cast<int32_t>(msg.wParam & 0xFF);
    const bool extended = (static_cast<uint32_t>(msg.lParam) >> 24) & 1;
    int32_t code = vk | modifiers;
    // The keypad's navigation keys give the codes of the grey keys; the keypad's Enter gives
    // the main Enter's.
    if (key_extended_bit(static_cast<unsigned>(vk), extended) != 0) code |= INPUT_EXTENDED_KEY;
    return code;
}

UINT input_next_event(int flags, DWORD timeout) {
    INPUTSTATE& st = input_state;
    st.key = 0;
    st.trackers_fed = 0;
    const int32_t old_modifiers = st.modifiers;
    st.modifiers = read_modifiers();

    MSG msg{};
    if (!take_message(msg, flags, timeout)) {
        if (st.modifiers != old_modifiers) {
            MOUSETRACK::update_all({WindowFromPoint(st.pointer), st.pointer});
            st.trackers_fed = 1;
        }
        return 0;
    }
    // The editor ends by its quit flag; a quit message has nobody to go to.
    if (msg.message == WM_QUIT) return WM_QUIT;
    st.previous = st.pointer;
    st.pointer = msg.pt;
    st.window = msg.hwnd;

    bool dispatch = true;
    const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    bool key_message = false;
    if (mouse) {
        const WPARAM keys = GET_KEYSTATE_WPARAM(msg.wParam);
        if (msg.message == WM_MOUSEMOVE) {
            // A move only tells of buttons let go elsewhere.
            if (!(keys & MK_LBUTTON)) st.left = 0;
            if (!(keys & MK_RBUTTON)) st.right = 0;
            if (!(keys & MK_MBUTTON)) st.middle = 0;
        } else if (msg.message == WM_MOUSEWHEEL) {
            st.wheel = GET_WHEEL_DELTA_WPARAM(msg.wParam) / WHEEL_DELTA;
        } else {
            st.left = (keys & MK_LBUTTON) != 0;
            st.right = (keys & MK_RBUTTON) != 0;
            st.middle = (keys & MK_MBUTTON) != 0;
        }
        if (flags & INPUT_NO_MOUSE) dispatch = false;
        if (input_tooltip_shown && input_main_window != nullptr)
            SendMessage(input_main_window, INPUT_TOOLTIP_MOUSE, msg.message,
                        static_cast<LPARAM>((static_cast<uint32_t>(msg.pt.y & 0xFFFF) << 16) |
                                            static_cast<uint32_t>(msg.pt.x & 0xFFFF)));
    } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        key_message = true;
        if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam != VK_SHIFT &&
            msg.wParam != VK_CONTROL && msg.wParam != VK_MENU) {
            const int32_t code = input_key_code(msg, st.modifiers);
            HWND active = GetActiveWindow();
            const LRESULT claim = active != nullptr ? SendMessage(active, INPUT_KEY_QUERY, code, 0) : 0;
            if (claim == 1) {
                st.key = 0;
            } else {
                st.key = code;
                if (claim == 2) {
                    dispatch = false;
                } else if (alt_letter_for_another_window(msg, st.modifiers)) {
                    give_to_main_window(msg); // claims 0 and 3: the menu sees it
                } else if (claim == 3) {
                    dispatch = false;
                }
            }
        }
    }

    if (((flags & INPUT_TRACKERS) && (mouse || key_message)) || st.modifiers != old_modifiers) {
        MOUSETRACK::update_all({msg.hwnd, msg.pt});
        st.trackers_fed = 1;
    }
    if (dispatch) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.message;
}

// ---- The wrappers ----

UINT input_wait_event() {
    return input_next_event(INPUT_GETMESSAGE | INPUT_WAIT | INPUT_TRACKERS | INPUT_WRAPPER_BIT3, 0);
}

void input_wait_buttons_up() {
    INPUTSTATE& st = input_state;
    // The flags are cleared by mouse messages only; one let go where no window of the program
    // saw it would leave a flag set for ever, so the button state itself is read too.
    auto drop_released = [&st] {
        if (GetAsyncKeyState(VK_LBUTTON) >= 0) st.left = 0;
        if (GetAsyncKeyState(VK_RBUTTON) >= 0) st.right = 0;
        if (GetAsyncKeyState(VK_MBUTTON) >= 0) st.middle = 0;
    };
    drop_released();
    while (st.left || st.right || st.middle) {
        input_next_event(INPUT_GETMESSAGE | INPUT_WAIT | INPUT_WRAPPER_BIT3, 50);
        drop_released();
    }
}

void input_flush() {
    while (input_next_event(INPUT_WRAPPER_BIT3 | INPUT_WRAPPER_BIT4 | INPUT_NO_MOUSE, 0) != 0) {
    }
}

int user_abort() {
    input_next_event(INPUT_WRAPPER_BIT3, 0);
    return input_state.key == VK_ESCAPE ? 1 : 0;
}

int user_abort_poll() {
    input_next_event(INPUT_GETMESSAGE | INPUT_WRAPPER_BIT3, 0);
    return input_state.key == VK_ESCAPE ? 1 : 0;
}
