// The hook library's stand-in: a pointer hook that closes a popup on a press outside it.
#include "platform/trapwell.h"

#include "platform/windlg.h"

namespace {

HWND popup_window = nullptr;
HHOOK mouse_hook = nullptr;

bool is_press(WPARAM msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_NCLBUTTONDOWN ||
           msg == WM_NCRBUTTONDOWN;
}

LRESULT mouse_proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && is_press(wp) && popup_window && IsWindow(popup_window)) {
        const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp);
        RECT r;
        GetWindowRect(popup_window, &r);
        if (!PtInRect(&r, m->pt)) {
            SendMessage(popup_window, WM_CANCELMODE, 0, 0);
            return 1; // swallowed
        }
    }
    return CallNextHookEx(mouse_hook, code, wp, lp);
}

} // namespace

int trapwell_init(HINSTANCE) {
    return 1;
}

int trapwell_hook(HWND popup) {
    if (!IsWindow(popup)) return 0;
    popup_window = popup;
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
