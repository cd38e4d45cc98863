#pragma once
// The option form of the outside autorouter ("tl_electra"): its callback, registered under the
// form's name. Controls: MODE (how the router is run; 0 without the router), BROWSE (button 155:
// choose the router's command file), DOFILE (that file's name), button 166 (help) and OK (1).
// Nothing in the program opens the form yet; an export to the router would.
#include "platform/wintypes.h"

class FORM;

// The router's install folder, read at start-up by the editor; empty when it is not installed.
extern char electra_install_path[260];

enum : int {
    ELECTRA_FORM_BROWSE = 155,
    ELECTRA_FORM_HELP = 166,
};

// Without an install folder MODE is 0 and OK is disabled, and a message says so when the form
// shows; BROWSE runs the file selector for DO files into DOFILE; help opens the help file.
// After every message DOFILE and BROWSE are enabled only while MODE is enabled and not 0.
int electra_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
