#pragma once
// The start-up splash: the form "QUOR_TTL" with the bitmap its argument names, a version line
// and a status line that start-up writes its progress to (splash_status). Its callback is
// found by the template's name in the form callback registry (editorforms.h).
#include "forms/form.h"

// The splash form's callback: the bitmap, the lines, and WM_SETTEXT setting the status line.
int splash_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
// Shows the splash (modeless, no owner); closes and destroys it.
void splash_open();
void splash_close();
// The splash form while it exists, else null.
FORM* splash_form();
