#pragma once
// The form callback of the key-assignment form ("edit_keyboard_map"); cmd_keyboard_map
// (editor/commands.h) opens it.
#include "forms/form.h"

int keymap_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
