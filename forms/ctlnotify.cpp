/*
 * These free functions work from a control's window handle, flags and secondary style, keep no
 * state of their own and accept a control whose window is null.
 */
#include "forms/ctlnotify.h"

#include "forms/look3d.h"

LRESULT notify_form(const DLGCONTROL& control, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND form = control.hwnd != nullptr ? GetParent(control.hwnd) : nullptr;
    return form != nullptr ? SendMessage(form, message, wparam, lparam) : 0;
}

WPARAM key_and_id(const DLGCONTROL& control, WPARAM key) {
    const int id = control.hwnd != nullptr ? GetDlgCtrlID(control.hwnd) : 0;
    return (static_cast<WPARAM>(key & 0xFFFF) << 16) | static_cast<WPARAM>(id & 0xFFFF);
}

bool reports_system_command(const DLGCONTROL& control, WPARAM command) {
    if (!(control.flags & CTL_S)) return false;
    // SC_CLOSE is 0xF060: shifted it is 0xF06, whose low five bits give 6, a bit set in 0x43.
    // SC_KEYMENU, 0xF100, gives 16 and is turned down by the bound of 8.
    const unsigned bit = static_cast<unsigned>((command >> 4) & 31);
    return bit < 8 && (control.secondary_style >> bit) & 1;
}

int draw_control_border(const DLGCONTROL& control) {
    HWND w = control.hwnd;
    if (w == nullptr || (control.flags & CTL_3D) || !IsWindowVisible(w)) return 0;
    const DWORD style = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLong(w, GWL_EXSTYLE));
    if (!(style & WS_BORDER) && !(ex & WS_EX_CLIENTEDGE)) return 0;
    RECT r{};
    GetWindowRect(w, &r);
    // A window DC has its origin at the window's own corner, so the screen rectangle is moved to
    // 0,0.
    OffsetRect(&r, -r.left, -r.top);
    HDC dc = GetWindowDC(w);
    if (dc == nullptr) return 0;
    draw_3d_border(dc, &r, nullptr, style, 1);
    ReleaseDC(w, dc);
    return 1;
}
