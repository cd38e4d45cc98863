// The hook library's stand-in: a pointer hook that closes a popup on a press outside it.
#include "platform/trapwell.h"

#include "platform/windlg.h"

namespace {

// Holds one popup and one mouse hook: mouse_proc gives each HC_ACTION message to
// popup_cancel_on_press_outside, returns 1 when that took it, and otherwise passes it down the
// hook chain.
HWND popup_window = nullptr;
HHOOK mouse_hook = nullptr;

LRESULT mouse_proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && popup_cancel_on_press_outside(popup_window, UINT(wp),
                                                           reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp)->pt))
        return 1; // swallowed
    return CallNextHookEx(mouse_hook, code, wp, lp);
}

} // namespace

bool popup_cancel_on_press_outside(HWND popup, UINT message, POINT screen) {
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                       message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
    RECT r;
    // PtInRect leaves out the right and bottom edges, so with a window rectangle of 0, 0, 100, 50
    // a press at x 100 already counts as outside.
    if (!press || !popup || !IsWindow(popup) || !GetWindowRect(popup, &r) || PtInRect(&r, screen))
        return false;
    SendMessage(popup, WM_CANCELMODE, 0, 0);
    return true;
}

int trapwell_init(HINSTANCE) {
    return 1;
}

int trapwell_hook(HWND popup) {
    if (!IsWindow(popup)) return 0;
    popup_window = popup;
    // A second call finds the hook installed and changes popup_window only.
    if (!mouse_hook) mouse_hook = SetWindowsHookEx(WH_MOUSE, mouse_proc, nullptr, 0);
    return mouse_hook ? 1 : 0;
}

int trapwell_unhook() {
    bool was = popup_window != nullptr;
    popup_window = nullptr;
    if (mouse_hook) UnhookWindowsHookEx(mouse_hook);
    mouse_hook = nullptr;
    return was ? 1 : 0;
}
