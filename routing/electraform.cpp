/*
 * Drives the autorouter's option form from one callback. Each call first handles its message, then
 * sets the enabled state of the file controls from MODE, so they follow MODE without a handler of
 * their own for its changes. The helpers look controls up by name and do nothing, or report null,
 * 0 or false, when one is absent.
 */
#include "routing/electraform.h"

#include "forms/checkbtn.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/fileslct.h"
#include "forms/form.h"
#include "platform/msgbox.h"
#include "platform/winshell.h"
#include "platform/winuser.h"

char electra_install_path[260] = "";

namespace {
HWND window_of(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

// MODE's value: a check group's choice, else the control's number.
int mode_value(FORM* form) {
    DLGCONTROL* c = form->control_by_name("MODE");
    if (c == nullptr) return 0;
    if (auto* group = dynamic_cast<CHECKGROUP*>(c)) return group->value;
    int32_t v = 0;
    // A value that get_int refuses counts as 0, the same as MODE switched off.
    return c->get_int(v, nullptr) ? v : 0;
}

// A check group is judged by its first button's window, or by its own when it has no buttons; a
// control without a window counts as disabled.
bool mode_enabled(FORM* form) {
    DLGCONTROL* c = form->control_by_name("MODE");
    if (c == nullptr) return false;
    if (auto* group = dynamic_cast<CHECKGROUP*>(c))
        return !group->buttons.empty() ? IsWindowEnabled(group->buttons[0]) != FALSE
                                       : c->hwnd != nullptr && IsWindowEnabled(c->hwnd) != FALSE;
    return c->hwnd != nullptr && IsWindowEnabled(c->hwnd) != FALSE;
}

void set_mode_off(FORM* form) {
    DLGCONTROL* c = form->control_by_name("MODE");
    if (c == nullptr) return;
    if (auto* group = dynamic_cast<CHECKGROUP*>(c))
        group->select(0);
    else
        c->set_int(0, nullptr);
}

void enable(HWND w, bool on) {
    if (w != nullptr) EnableWindow(w, on ? TRUE : FALSE);
}
} // namespace

int electra_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    if (form == nullptr) return 0;
    const bool installed = electra_install_path[0] != '\0';
    int answer = 0;
    // MODE is set to 0 before the shared end of the function runs, so DOFILE and BROWSE are
    // disabled within this same call. The answer stays 0.
    if (message == DM_INITIALISE && !installed) {
        set_mode_off(form);
        enable(GetDlgItem(form->hwnd, IDOK), false);
    } else if (message == DM_SHOWN && !installed) {
        MessageBox(form->hwnd,
                   "The ELECTRA autorouter is not installed (or cannot be found) on this machine.", "ELECTRA",
                   MB_OK | MB_ICONINFORMATION);
        answer = 1;
    } else if (message == DM_BUTTONCLICK && LOWORD(wparam) == ELECTRA_FORM_BROWSE) {
        FILESLCT selector("Electra DO File", 0, "DO Files/*.DO/All Files/*.*", 1);
        DLGCONTROL* file = form->control_by_name("DOFILE");
        const char* initial = file != nullptr ? file->text(-1) : "";
        // DOFILE changes only when the selector returns a choice; the answer is 1 even when it
        // does not.
        if (selector.open(initial, nullptr) != nullptr && file != nullptr && file->hwnd != nullptr)
            SetWindowText(file->hwnd, selector.file);
        answer = 1;
    } else if (message == DM_BUTTONCLICK && LOWORD(wparam) == ELECTRA_FORM_HELP) {
        WinHelp(form->hwnd, "QUOR.HLP", HELP_CONTEXT, 0x80000000u);
        answer = 1;
    }
    const bool on = mode_enabled(form) && mode_value(form) != 0;
    enable(window_of(form, "DOFILE"), on);
    enable(window_of(form, "BROWSE"), on);
    return answer;
}
