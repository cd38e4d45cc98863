#include "view/inputstep.h"

#include <chrono>

#include "view/mousetrack.h"

INPUTSTATE input_state;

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

bool is_navigation_key(WPARAM vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

} // namespace

int32_t input_key_code(const MSG& msg, int32_t modifiers) {
    const auto vk = static_cast<int32_t>(msg.wParam & 0xFF);
    const bool extended = (static_cast<uint32_t>(msg.lParam) >> 24) & 1;
    int32_t code = vk | modifiers;
    // The keypad's navigation keys give the codes of the grey keys; the keypad's Enter gives
    // the main Enter's.
    if ((extended && vk != VK_RETURN) || is_navigation_key(msg.wParam)) code |= INPUT_EXTENDED_KEY;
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
                if (claim == 2 || claim == 3) dispatch = false;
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
