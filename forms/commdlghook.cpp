#include "forms/commdlghook.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/screen.h"
#include "core/sortedarray.h"
#include "forms/button.h"
#include "forms/checkbtn.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/groupbox.h"
#include "forms/look3d.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "forms/textedit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr const char* CONTROLS_PROPERTY = "XJCTRLS";

DLGCONTROL* plain_wrapper(HWND window) {
    auto* control = new DLGCONTROL(window, nullptr);
    control->subclass(window);
    return control;
}

// One row per wrapper; a control class puts its constructor in place of plain_wrapper.
WRAPPERCONSTRUCTOR wrappers[] = {
    plain_wrapper,          // LIST: a list box
    wrap_combo_box,         // COMBO: a combo box
    wrap_edit,              // EDIT: an edit
    wrap_push_button,       // PUSH_BUTTON
    wrap_group_box,         // GROUP_BOX
    wrap_owner_draw_button, // OWNER_DRAW_BUTTON
    wrap_check_button,      // CHECK_BUTTON: check boxes and radio buttons
    wrap_static,            // STATIC
};

const char* wrapper_key(const DLGCONTROL* control) {
    return control->name() != nullptr ? control->name() : "";
}

int compare_names(const char* a, const char* b) {
    return std::strcmp(a, b);
}

using WRAPPERLIST = SORTEDARRAYOF<DLGCONTROL, wrapper_key>;

bool wrapper_of(HWND window, COMMDLGWRAPPER& out) {
    char cls[32] = {};
    if (GetClassName(window, cls, sizeof cls) <= 0) return false;
    if (strcasecmp(cls, "LISTBOX") == 0) {
        out = COMMDLGWRAPPER::LIST;
    } else if (strcasecmp(cls, "COMBOBOX") == 0) {
        out = COMMDLGWRAPPER::COMBO;
    } else if (strcasecmp(cls, "EDIT") == 0) {
        out = COMMDLGWRAPPER::EDIT;
    } else if (strcasecmp(cls, "STATIC") == 0) {
        out = COMMDLGWRAPPER::STATIC;
    } else if (strcasecmp(cls, "BUTTON") == 0) {
        DWORD type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK;
        out = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? COMMDLGWRAPPER::PUSH_BUTTON
              : type == BS_GROUPBOX                             ? COMMDLGWRAPPER::GROUP_BOX
              : type == BS_OWNERDRAW                            ? COMMDLGWRAPPER::OWNER_DRAW_BUTTON
                                                                : COMMDLGWRAPPER::CHECK_BUTTON;
    } else {
        return false;
    }
    return true;
}

} // namespace

SORTEDARRAY* commdlg_controls(HWND dialog) {
    return static_cast<SORTEDARRAY*>(GetProp(dialog, CONTROLS_PROPERTY));
}

void commdlg_attach_controls(HWND dialog) {
    if (commdlg_controls(dialog) != nullptr) return;
    auto* list = new WRAPPERLIST(24, SORTEDARRAY::FREE_AND_REPLACE, compare_names);
    if (!SetProp(dialog, CONTROLS_PROPERTY, static_cast<SORTEDARRAY*>(list))) {
        MessageBeep(0);
        delete list;
        return;
    }
    for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        COMMDLGWRAPPER kind;
        if (!wrapper_of(w, kind)) continue;
        DLGCONTROL* control = wrappers[static_cast<int>(kind)](w);
        if (control == nullptr) continue;
        if (control->name() == nullptr) {
            char number[8];
            std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(GetDlgCtrlID(w)) & 0xFFFF);
            control->set_name(number);
        }
        control->flags = (control->flags & 0xF0000000u) | 0x20;
        list->insert(wrapper_key(control), control);
    }
    for (int32_t i = 0; i < list->count(); ++i) {
        DLGCONTROL* c = (*list)[i];
        DWORD style = c->hwnd != nullptr ? static_cast<DWORD>(GetWindowLong(c->hwnd, GWL_STYLE)) : 0;
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP)) {
            c->set_focus();
            break;
        }
    }
}

void commdlg_detach_controls(HWND dialog) {
    auto* list = static_cast<WRAPPERLIST*>(commdlg_controls(dialog));
    if (list == nullptr) return;
    RemoveProp(dialog, CONTROLS_PROPERTY);
    list->delete_all();
    delete list;
}

UINT_PTR commdlghookfn(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    bool handled = false;
    switch (message) {
    case WM_INITDIALOG: {
        commdlg_attach_controls(dialog);
        int x = 0, y = 0;
        window_centre_position(dialog, GetParent(dialog), &x, &y);
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        commdlg_detach_controls(dialog);
        return 0;
    case WM_ERASEBKGND:
        fill_face(dialog, reinterpret_cast<HDC>(wparam));
        handled = true;
        break;
    case WM_NCPAINT:
        handled = draw_3d_nonclient(dialog, 1, GetActiveWindow() == dialog) != 0;
        break;
    case WM_NCACTIVATE:
        handled = draw_3d_nonclient(dialog, 0, wparam != 0) != 0;
        break;
    default:
        break;
    }
    if (!handled) return 0;
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1);
    return 1;
}

WRAPPERCONSTRUCTOR set_commdlg_wrapper(COMMDLGWRAPPER kind, WRAPPERCONSTRUCTOR constructor) {
    WRAPPERCONSTRUCTOR old = wrappers[static_cast<int>(kind)];
    wrappers[static_cast<int>(kind)] = constructor != nullptr ? constructor : plain_wrapper;
    return old;
}
