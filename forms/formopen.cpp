/*
 * Turns a template name into a form object and, for forms that carry FORM_RUN, also shows, runs
 * and closes it before returning. form_open_list only chooses the owner and passes on to
 * form_open_with. dlgcallback leads window messages back to the object.
 */
#include "forms/formopen.h"

#include <strings.h>

#include "core/strtable.h"
#include "forms/tabbedform.h"
#include "forms/windowclasses.h"
#include "platform/windlg.h"
#include "platform/winres.h"

FORMOPENED form_open_with(HWND owner, const char* name, FORMARGLIST arguments) {
    FORMOPENED out;
    if (name != nullptr && strncasecmp(name, "tabbed_", 7) == 0)
        out.form = std::make_unique<TABBEDFORM>(owner, name, 0, arguments);
    else
        out.form = std::make_unique<FORM>(owner, name, 0, nullptr, arguments);
    if (!(out.form->flags & FORM_RUN)) return out;
    std::unique_ptr<FORM> form = std::move(out.form);
    // Reset before show, so a form that does not get to run leaves the result -1.
    form_result = FORM_RESULT{0, 0, -1};
    if (form->show(0, arguments)) {
        form->run_modal(0, 0);
        form_result.accepted = form->result != IDCANCEL;
        form->close();
        // A form opened while this one closed has filled the record in between: it is filled
        // again whole, from this form's own result.
        const int32_t result = form->result;
        form_result = FORM_RESULT{result != IDCANCEL, result == IDCANCEL, result};
    }
    // The record is shared by all such forms: read it before opening the next one.
    out.result = &form_result;
    return out;
}

FORMOPENED form_open_list(const char* name, FORMARGLIST arguments) {
    // The remembered window may already be destroyed, hence the IsWindow test.
    HWND owner = active_form_window();
    if (owner == nullptr || !IsWindow(owner)) owner = GetActiveWindow();
    return form_open_with(owner, name, arguments);
}

bool form_template_exists(const char* name) {
    HMODULE module = strtable_module();
    return module != nullptr && name != nullptr && FindResource(module, name, RT_DIALOG) != nullptr;
}

INT_PTR dlgcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The property must hold a WINDOW pointer, as load_template stores it, because the void
    // pointer is cast back to exactly that type.
    auto* form = dynamic_cast<FORM*>(static_cast<WINDOW*>(GetProp(window, window_object_property())));
    if (form == nullptr) return 0;
    return form->handle_message(window, message, wparam, lparam);
}
