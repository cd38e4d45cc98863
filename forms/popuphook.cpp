#include "forms/popuphook.h"

#include "forms/toolkit.h"
#include "platform/trapwell.h"
#include "platform/windlg.h"

namespace {

HWND hooked_popup = nullptr;
HHOOK filter_hook = nullptr;

LRESULT message_filter(int code, WPARAM wparam, LPARAM lparam) {
    LRESULT next = CallNextHookEx(filter_hook, code, wparam, lparam);
    auto* m = reinterpret_cast<MSG*>(lparam);
    POINT cursor;
    GetCursorPos(&cursor);
    if (code >= 0 && m != nullptr && popup_cancel_on_press_outside(hooked_popup, m->message, cursor))
        m->message = 0; // swallowed
    return next;
}

} // namespace

void popup_hook_start(HWND popup) {
    hooked_popup = popup;
    if (trapwell_entries.hook != nullptr) {
        trapwell_entries.hook(popup);
    } else if (filter_hook == nullptr) {
        filter_hook = SetWindowsHookEx(WH_MSGFILTER, message_filter, nullptr, 0);
    }
}

void popup_hook_stop() {
    if (trapwell_entries.unhook != nullptr) trapwell_entries.unhook();
    if (filter_hook != nullptr) {
        UnhookWindowsHookEx(filter_hook);
        filter_hook = nullptr;
    }
    hooked_popup = nullptr;
}
