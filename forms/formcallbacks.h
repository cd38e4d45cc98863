#pragma once
// The registry of form callbacks by template name: a form opened without a callback takes the
// one registered for its template. The toolkit registers its own forms' callbacks at start-up;
// the application adds its rows (the editor's table of form callbacks) at its start-up. The
// pages of tabbed forms look in the page-callback table first, then here. Names compare
// without regard to case, as templates are found in the resources library; a later row for a
// name replaces the earlier one.
#include <cstddef>

#include "forms/form.h"

struct FORMCALLBACKROW {
    const char* name;
    FORMCALLBACK callback;
};

// The callback of that template, or null.
FORMCALLBACK find_form_callback(const char* name);
void register_form_callbacks(const FORMCALLBACKROW* rows, size_t count);
void register_form_callback(const char* name, FORMCALLBACK callback);

// The page-callback table of tabbed forms.
FORMCALLBACK find_page_callback(const char* name);
void register_page_callbacks(const FORMCALLBACKROW* rows, size_t count);

// Empties both (tests).
void clear_form_callbacks();
