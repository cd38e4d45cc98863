/*
 * Lets the user assign a key by pressing it in a read-only edit field. A key press only records
 * the key and the modifiers held; the release builds the 32-bit code, shows its name through
 * set_key and tells the form with DM_KEYASSIGNED. transfer carries the code between the control
 * and a bound variable. Characters and most mouse actions are swallowed so that the edit window
 * does not act on them itself.
 */
#include "forms/keyedit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/systext.h"
#include "core/usermsg.h"
#include "forms/alert.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// The question of a second Esc in a row: its first answer keeps the form open.
constexpr int MSG_TWO_ESCAPES = 0xF316;

// GetKeyState sets the high bit of its 16-bit result for a key that is down, which makes the value
// negative. It reflects the keyboard as of the message being handled, not the present instant.
bool held(int vk) {
    return GetKeyState(vk) < 0;
}

} // namespace

KEYEDIT::KEYEDIT(const CONTROLSPEC& spec) : EDITBASE(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        const std::string value = param_field_trimmed(p);
        // A bound control keeps the address of the caller's variable, which must therefore outlive
        // the control. Otherwise the field itself supplies the first code.
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
            FORMVARIABLE v;
            if (spec.form != nullptr && spec.form->args.take_variable(v, sizeof(uint32_t), name()))
                variable_ = static_cast<uint32_t*>(v.pointer);
        } else {
            int64_t n = 0;
            if (param_int(value, spec.form, name(), n)) code = static_cast<uint32_t>(n);
        }
        // Letters are read left to right and the last mode letter wins: "UI" gives mode 3. An
        // unknown letter is reported and skipped.
        for (char c : param_field(p)) {
            switch (c) {
            case 'U':
                mode = 1;
                break;
            case 'A':
                mode = 2;
                break;
            case 'I':
                mode = 3;
                break;
            case 'T':
                tab_moves = true;
                break;
            default:
                internal_error("Uknown flag '%c' in KEYEDIT control %04X\n", c,
                               static_cast<unsigned>(spec.id));
                break;
            }
        }
        const std::string none = param_field(p);
        if (!none.empty()) std::snprintf(none_text, sizeof none_text, "%s", none.c_str());
    }
    if (spec.window != nullptr) SendMessage(spec.window, EM_SETREADONLY, TRUE, 0);
    setup(spec.form != nullptr && (spec.form->flags & FORM_3D));
    // The first key is shown only now because set_key may need none_text, which has just been
    // read.
    if (variable_ != nullptr)
        transfer(1);
    else if (set_key(code) == 0 && hwnd != nullptr)
        SetWindowText(hwnd, ""); // a key without a name shows nothing
}

int KEYEDIT::set_key(uint32_t key_code) {
    if (key_code == 0) {
        code = 0;
        if (hwnd != nullptr) SetWindowText(hwnd, none_text);
        return 1;
    }
    char key[32];
    if (!key_name_text(key_code, key)) return 0;
    char text[160] = {};
    modifier_names_text(key_code, text, sizeof text, "+", "WCAS");
    // strncat writes its NUL beyond the given limit, hence the 1 taken off.
    std::strncat(text, key, sizeof text - std::strlen(text) - 1);
    code = key_code;
    if (hwnd != nullptr) SetWindowText(hwnd, text);
    return 1;
}

// Example with F2 (0x71), left Shift and right Alt held: mode 1 gives 0x55071, mode 2 gives
// 0x51071 and mode 3 gives 0x41071.
uint32_t KEYEDIT::code_of(int vk, bool extended) const {
    uint32_t c = (static_cast<uint32_t>(vk) & 0xFF) | key_extended_bit(static_cast<unsigned>(vk), extended);
    struct SIDES {
        int left, right;
        uint32_t left_bit, right_bit;
    };
    const SIDES kinds[] = {{VK_LSHIFT, VK_RSHIFT, KEY_LSHIFT, KEY_RSHIFT},
                           {VK_LCONTROL, VK_RCONTROL, KEY_LCTRL, KEY_RCTRL},
                           {VK_LMENU, VK_RMENU, KEY_LALT, KEY_RALT},
                           {VK_LWIN, VK_RWIN, KEY_LWIN, KEY_RWIN}};
    for (const SIDES& k : kinds) {
        const bool l = held(k.left), r = held(k.right);
        if (!l && !r) continue;
        if (mode == 3 || (mode == 2 && k.left == VK_LMENU)) {
            if (l) c |= k.left_bit;
            if (r) c |= k.right_bit;
        } else {
            c |= k.left_bit | k.right_bit;
        }
    }
    return c;
}

void KEYEDIT::key_up(int vk, LPARAM lparam) {
    // Only the release of the key last pressed counts, so letting go of Ctrl before F2 does
    // nothing here. Print Screen is let through because Windows sends a window its release without
    // a press.
    if (vk != pressed && vk != VK_SNAPSHOT) return;
    pressed = 0;
    // The lock keys do their usual work but are not assigned.
    if (vk == VK_CAPITAL || vk == VK_SCROLL || vk == VK_NUMLOCK) return;
    HWND form = GetParent(hwnd);
    if (tab_moves && vk == VK_TAB) {
        if (HWND next = GetNextDlgTabItem(form, hwnd, held(VK_SHIFT) ? TRUE : FALSE)) SetFocus(next);
        return;
    }
    // Bit 24 of lparam marks an extended key. The modifiers from the press are joined with those
    // still held: Ctrl down, F2 down, Ctrl up, F2 up gives 0x22071 in mode 1, where the state at
    // release alone would give 0x71.
    const uint32_t key_code = code_of(vk, (lparam & (1 << 24)) != 0) | pressed_modifiers;
    pressed_modifiers = 0;
    if (set_key(key_code) && form != nullptr)
        SendMessage(form, DM_KEYASSIGNED, static_cast<WPARAM>(id()), static_cast<LPARAM>(key_code));
    if (vk != VK_ESCAPE) {
        escapes = 0;
        return;
    }
    // Esc has already been assigned like another key by now. Esc, Esc brings up the question; Esc,
    // F2, Esc does not, since F2 sets the count back to 0.
    if (++escapes < 2) return;
    escapes = 0;
    // Two in a row: the user may want to leave rather than assign Esc.
    if (alert_show_id(ALERT_QUESTION, "+&Yes\\-&No", MSG_TWO_ESCAPES) != 0 && form != nullptr)
        SendMessage(form, DM_SUSPEND, IDCANCEL, 0);
}

LRESULT KEYEDIT::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Without this answer the dialogue manager would take Tab, Enter and Esc for itself.
        return default_proc(message, wparam, lparam) | DLGC_WANTALLKEYS;
    case WM_CHAR:
    case WM_SYSCHAR:
    case DM_WANTKEY:
        return 1;
    // The system variants are handled too and do not go on to the default procedure, so keys
    // pressed with Alt and F10 can be captured instead of opening a menu.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const int vk = static_cast<int>(wparam & 0xFF);
        // Shift, Ctrl and the right Windows key alone are never the key.
        if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_RWIN && vk != VK_LSHIFT && vk != VK_RSHIFT &&
            vk != VK_LCONTROL && vk != VK_RCONTROL) {
            pressed = vk;
            // A modifier let go a moment before the key still counts: fast typing often does that.
            // Alt or Windows pressed as the key itself is not its own modifier.
            uint32_t own = 0;
            if (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) own = KEY_LALT | KEY_RALT;
            if (vk == VK_LWIN || vk == VK_RWIN) own = KEY_LWIN | KEY_RWIN;
            // Keeps modifier bits only. For Alt pressed alone in mode 1, code_of gives 0x44012 and
            // own takes away 0x44000, which leaves 0.
            pressed_modifiers = code_of(vk, false) & ~(0xFFu | KEY_EXTENDED | own);
        }
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        key_up(static_cast<int>(wparam & 0xFF), lparam);
        return 0;
    // The click is not passed on, so it cannot start a selection; the caret goes to the end of the
    // text.
    case WM_LBUTTONDOWN: {
        SetFocus(window);
        const auto length = default_proc(WM_GETTEXTLENGTH, 0, 0);
        SendMessage(window, EM_SETSEL, static_cast<WPARAM>(length), length);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(window);
        SendMessage(window, EM_SETSEL, 0, -1);
        return EDITBASE::handle_message(window, message, wparam, lparam);
    case WM_MOUSEMOVE:
        return 0;
    default:
        return EDITBASE::handle_message(window, message, wparam, lparam);
    }
}

void KEYEDIT::transfer(int direction) {
    if (variable_ == nullptr) return;
    if (direction == 1) {
        // A code without a name shows as blank but is still kept in code, so a later store writes
        // the same value back instead of losing it.
        if (set_key(*variable_) == 0 && hwnd != nullptr) {
            code = *variable_;
            SetWindowText(hwnd, "");
        }
    } else {
        *variable_ = code;
    }
}

DLGCONTROL* make_key_edit(const CONTROLSPEC& spec) {
    return new KEYEDIT(spec);
}
