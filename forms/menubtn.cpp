/*
 * A push button that drops a menu from the string table's module below itself and reports the
 * choice to its parent form. A click leads to popup, which offers the menu to the form, tracks it
 * and then sends the outcome, with popped_ keeping a second run out meanwhile. The button is the
 * menu's owner window, so handle_message also answers the measuring and drawing of owner-drawn
 * items. paint builds the whole face in a memory bitmap from the pressed, enabled and focus state,
 * which is why changes of these call for a repaint.
 */
#include "forms/menubtn.h"

#include <cstring>

#include "core/strtable.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

MENUBTN::MENUBTN(const CONTROLSPEC& spec) : BUTTON(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    flags |= CTL_SENDS_COMMAND;
    if (p != nullptr) {
        menu_name = param_field_trimmed(p);
        if (menu_name.size() > 49) menu_name.resize(49);
        if (spec.window != nullptr) SetWindowText(spec.window, p);
    }
    // Without a window just the parameters are kept; the steps below need a real handle.
    if (spec.window == nullptr) return;
    SetWindowLong(spec.window, GWL_STYLE, GetWindowLong(spec.window, GWL_STYLE) | WS_BORDER);
    inflate_to(1, nullptr);
    subclass(spec.window);
}

// Returns only after the menu has closed, because popup waits for the choice.
void MENUBTN::click(HWND, int) {
    popup();
}

void MENUBTN::popup() {
    // TrackPopupMenu runs a message loop of its own and the form's handlers run inside this call,
    // so popup could be entered again while a menu is open; such a call does nothing.
    if (hwnd == nullptr || popped_) return;
    popped_ = true;
    HWND form = GetParent(hwnd);
    const auto wid = static_cast<WPARAM>(id());
    state_window = hwnd;
    state |= BTNSTATE_PRESSED | BTNSTATE_INSIDE;
    repaint(hwnd);
    // Paints the pressed face at once, before the menu's loop takes over.
    UpdateWindow(hwnd);
    HMODULE resources = strtable_module();
    HMENU menu =
        resources != nullptr && !menu_name.empty() ? LoadMenu(resources, menu_name.c_str()) : nullptr;
    // A menu resource is a bar, and its first submenu is what gets shown. That handle belongs to
    // the bar and dies with it.
    HMENU items = menu != nullptr ? GetSubMenu(menu, 0) : nullptr;
    bool cancelled = false;
    if (items != nullptr && form != nullptr &&
        SendMessage(form, DM_MENUPOPUP, wid, reinterpret_cast<LPARAM>(items)) == 1)
        cancelled = true; // the form said no: nothing shown, nothing more reported
    if (!cancelled) {
        UINT command = 0;
        if (items != nullptr) {
            RECT r;
            GetWindowRect(hwnd, &r);
            // TPM_RETURNCMD makes the call return the chosen item's id, or 0 when the menu is
            // dismissed. GetWindowRect gives the screen coordinates wanted here, so the menu hangs
            // from the button's lower-left corner.
            command = static_cast<UINT>(
                TrackPopupMenu(items, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, r.left,
                               r.bottom, 0, hwnd, nullptr));
        }
        if (form != nullptr) {
            // When no menu could be loaded the command is still 0, so the form gets DM_MENUNONE
            // and then DM_MENUCLOSED with a zero lParam.
            if (command != 0)
                SendMessage(form, DM_MENUCOMMAND, wid, static_cast<LPARAM>(command));
            else
                SendMessage(form, DM_MENUNONE, wid, 0);
            SendMessage(form, DM_MENUCLOSED, wid, reinterpret_cast<LPARAM>(items));
        }
    }
    // The bar is destroyed after DM_MENUCLOSED because that message still carries the submenu's
    // handle; the form cannot use the handle later.
    if (menu != nullptr) DestroyMenu(menu);
    // The form's handlers may have destroyed the window while the menu was up, so it is tested
    // before being repainted and given the focus.
    if (IsWindow(hwnd)) {
        state &= static_cast<uint8_t>(~(BTNSTATE_PRESSED | BTNSTATE_INSIDE));
        repaint(hwnd);
        SetFocus(hwnd);
    }
    popped_ = false;
}

void MENUBTN::paint(HWND window, HDC device) {
    if (!IsWindowVisible(window)) return;
    RECT r;
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0) return;
    const UILOOK& look = ui_look();
    HDC memory = CreateCompatibleDC(device);
    HBITMAP image = CreateCompatibleBitmap(device, w, h);
    HGDIOBJ old_image = SelectObject(memory, image);
    FillRect(memory, &r, look.face_brush);
    FrameRect(memory, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT face = r;
    InflateRect(&face, -1, -1);
    const bool pressed = drawn_pressed(window);
    draw_3d_bevel(memory, &face, 0, 1, pressed ? 1 : 0);
    const bool enabled = IsWindowEnabled(window) != FALSE;

    // The text: at most 99 characters, 6 pixels in, centred vertically.
    char text[100] = {};
    GetWindowText(window, text, sizeof text);
    const int separator = w - separator_offset(w);
    HFONT f = ui_control_font(2) != nullptr ? ui_control_font(2) : font();
    HGDIOBJ old_font = SelectObject(memory, f);
    RECT t{6, 0, separator - 2, h};
    SetBkMode(memory, TRANSPARENT);
    if (enabled) {
        SetTextColor(memory, RGB(0, 0, 0));
        DrawText(memory, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
        // draw_3d_text prints ampersands literally, so the mnemonic marks are removed first.
        draw_3d_text(memory, f, &t, without_mnemonics(text).c_str(), TEXT3D_VCENTRE);
    }
    if (GetFocus() == window) {
        RECT extent = t;
        // DT_CALCRECT measures without drawing. With a height of 24 and text 16 high the focus
        // rectangle runs from y 3 to 21.
        DrawText(memory, text, -1, &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        const int th = extent.bottom - extent.top;
        RECT focus{t.left - 2, (h - th) / 2 - 1, extent.right + 2, (h + th) / 2 + 1};
        DrawFocusRect(memory, &focus);
    }
    SelectObject(memory, old_font);

    // The separator: highlight and shadow, 6 pixels short of the top and the bottom.
    auto line = [&](HPEN pen, int x1, int y1, int x2, int y2) {
        HGDIOBJ old = SelectObject(memory, pen);
        MoveToEx(memory, x1, y1, nullptr);
        LineTo(memory, x2, y2);
        SelectObject(memory, old);
    };
    line(look.shadow_pen, separator, 6, separator, h - 6);
    line(look.highlight_pen, separator + 1, 6, separator + 1, h - 6);

    // The arrow, centred right of the separator; twice as large on a wide button.
    const int half = w > 40 ? 4 : 2;
    // Centred between the separator's two lines and the right edge. With w 100, h 24 and the
    // separator at 84, cx is 93 and cy 10, giving the points (89,10), (97,10) and (93,14).
    const int cx = (separator + 2 + w) / 2, cy = h / 2 - half / 2;
    const POINT arrow[3] = {{cx - half, cy}, {cx + half, cy}, {cx, cy + half}};
    HBRUSH fill = CreateSolidBrush(enabled ? look.dark_shadow : look.shadow);
    HGDIOBJ old_brush = SelectObject(memory, fill);
    HGDIOBJ old_pen = SelectObject(memory, enabled ? look.light_pen : look.highlight_pen);
    Polygon(memory, arrow, 3);
    SelectObject(memory, old_pen);
    SelectObject(memory, old_brush);
    DeleteObject(fill);

    BitBlt(device, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(memory, old_image);
    DeleteObject(image);
    DeleteDC(memory);
}

LRESULT MENUBTN::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        repaint(window);
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    // Claims the erasing as done, since paint covers the whole client area in one copy; erasing
    // first would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        // An item the hook does not take goes on to BUTTON, as does one that is not a menu's.
        if (item != nullptr && item->CtlType == ODT_MENU && forms_hooks()->measure_menu_item(*item))
            return TRUE;
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item != nullptr && item->CtlType == ODT_MENU && forms_hooks()->draw_menu_item(*item)) return TRUE;
        break;
    }
    case WM_GETDLGCODE:
        return DLGC_UNDEFPUSHBUTTON;
    case WM_MENUSELECT:
        if (HWND form = GetParent(window))
            SendMessage(form, DM_MENUSELECT, (static_cast<WPARAM>(id() & 0xFFFF) << 16) | LOWORD(wparam),
                        lparam);
        return 0;
    default:
        break;
    }
    return BUTTON::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_menu_button(const CONTROLSPEC& spec) {
    return new MENUBTN(spec);
}
