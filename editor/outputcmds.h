#pragma once
// The editor's callback of the output set-up forms: at the start it fills MODE with the output
// modes and LAYERS with the layers of the mode chosen (each selected as the settings say); a new
// mode refills the list, buttons 162 and 163 select or clear every layer of it, and acceptance
// stores the mode and the layers chosen into the settings.
#include "platform/wintypes.h"

class FORM;

int output_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
