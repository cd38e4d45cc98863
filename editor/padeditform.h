#pragma once
// The property forms of pads: a component's pin (pin_edit), a pad object's pad (pad_edit) and a
// free via (via_edit). Each changes the pad's style and its zone-connection code.
#include "layout/net.h"
#include "platform/wintypes.h"

class FORM;
struct PADREC;

// Mode 1: a pin, shown with its name and net. Otherwise a pad owned by an object, or a free via
// with its first and last copper layer. 1 when accepted (the pad is marked for repainting).
int pad_edit_form(PADREC& pad, int mode, const char* name, NET net);
// For pin_edit and pad_edit: on opening and when STYLE changes, the LAYER selector lists all
// copper layers for a pad stack with a drill hole, the top or bottom copper for one without.
int pad_edit_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
