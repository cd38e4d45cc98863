#pragma once
// Opening forms by template name: every subsystem opens its forms here, with its variables as
// arguments in template order (formargs.h).
//
//   int32_t layers = 0;
//   const FORM_RESULT* r = form_open("ds_layers", &layers).result;   // a form flagged A
//   std::unique_ptr<FORM> f = form_open("op_notes", text).form;       // any other form
#include <memory>
#include <utility>

#include "forms/form.h"

// What form_open gives: for a form flagged A (run to completion) the program's FORM_RESULT
// record and no form; for any other form the form object, the caller's to show, run and
// delete.
struct FORMOPENED {
    std::unique_ptr<FORM> form;
    const FORM_RESULT* result = nullptr;
};

// A TABBEDFORM for names beginning "tabbed_" (any case), else a FORM, top-level, with the
// callback registered for the name. An A form is shown, run without time-out and closed; its
// record carries the result (-1 when it never ran, its template missing or DM_INITIALISE
// aborting it).
FORMOPENED form_open_with(HWND owner, const char* name, FORMARGLIST arguments);
// The owner is the active form's window, else the system's active window.
FORMOPENED form_open_list(const char* name, FORMARGLIST arguments);
template <class... ARGS> FORMOPENED form_open(const char* name, ARGS&&... arguments) {
    const FORMARG items[] = {FORMARG(), FORMARG(arguments)...};
    return form_open_list(name, FORMARGLIST{items + 1, sizeof...(ARGS)});
}

// A form flagged A run to completion: whether it was accepted (ended by a button other than
// Cancel; a form that never ran, timed out or has no template is not).
template <class... ARGS> bool form_accepted(const char* name, ARGS&&... arguments) {
    const FORM_RESULT* r = form_open(name, std::forward<ARGS>(arguments)...).result;
    return r != nullptr && r->accepted && r->result > 0;
}

// Whether the resources library holds a dialogue template of that name.
bool form_template_exists(const char* name);

// The dialogue procedure of every form: the form object named by the window's "XJ_THISPTR"
// property handles the message; 0 without one.
INT_PTR dlgcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
