#pragma once
// What routing asks of the editor above it: the main window that its report windows post to
// (the zoom requests 0x5A0 and 0x5A1 and the redraw command), and the net strategies that the
// autorouter's form lets the user edit. The editor installs its own
// ROUTINGHOOKS at start-up; until then (batch runs and tests) there is no main window and
// nothing is posted.
#include "platform/wintypes.h"

class ROUTINGHOOKS {
public:
    virtual ~ROUTINGHOOKS();

    // The main window, or null (the default): nothing is posted.
    virtual HWND main_window();
    // The net-strategy form run for the autorouter's form, an undo checkpoint committed when it
    // is accepted: 1 then. The default has no such form and answers 0.
    virtual int edit_strategies();
};

// The hooks in use (never null). set_routing_hooks(null) returns to the default; the caller
// keeps ownership of what it installs. Returns the hooks replaced.
ROUTINGHOOKS* routing_hooks();
ROUTINGHOOKS* set_routing_hooks(ROUTINGHOOKS* hooks);
