#pragma once
// The hook the toolkit gives the standard common dialogues (file selector, colour, font and
// print set-up): their controls get the toolkit's control objects and the dialogue the 3-D
// look.
//
// Each child window is wrapped by its class: "LISTBOX", "COMBOBOX", "EDIT", "BUTTON" (by its
// type: push, group box, owner-drawn, other) and "STATIC"; the table of wrapper constructors in
// commdlghook.cpp has one row per wrapper, filled by the control classes (until then a row
// wraps a plain DLGCONTROL). The wrappers live in a control list under the dialogue's window
// property "XJCTRLS" until the dialogue is destroyed.
#include "platform/winuser.h"

class DLGCONTROL;
class SORTEDARRAY;

enum class COMMDLGWRAPPER {
    LIST,
    COMBO,
    EDIT,
    PUSH_BUTTON,
    GROUP_BOX,
    OWNER_DRAW_BUTTON,
    CHECK_BUTTON,
    STATIC
};
// A wrapper around a common dialogue's control window.
using WRAPPERCONSTRUCTOR = DLGCONTROL* (*)(HWND window);

// WM_INITDIALOG wraps the controls and centres the dialogue on its parent (answer 0);
// WM_DESTROY deletes the wrappers; WM_ERASEBKGND, WM_NCPAINT and WM_NCACTIVATE paint the 3-D
// look. A message it handles answers 1 with the message result 1; all others 0.
UINT_PTR commdlghookfn(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void commdlg_attach_controls(HWND dialog);
void commdlg_detach_controls(HWND dialog);
// The wrappers of a dialogue (null when none).
SORTEDARRAY* commdlg_controls(HWND dialog);
// Replaces a wrapper's constructor; answers the one replaced.
WRAPPERCONSTRUCTOR set_commdlg_wrapper(COMMDLGWRAPPER kind, WRAPPERCONSTRUCTOR constructor);
