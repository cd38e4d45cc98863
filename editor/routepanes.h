#pragma once
// The panes of the routing modes: TRACES lists the trace styles, VIAS the via styles (round and
// square). Button C makes a new style, E (or a double click in the list) edits the one selected.
// The style selected in each pane is the one new tracks and vias take (routemodes.h).
#include "platform/wintypes.h"

class PCBEDITOR;
class SELECTORPANE;

// Window ids of the routing panes.
enum : int {
    PANE_TRACES_ID = 0x220,
    PANE_VIAS_ID = 0x221,
};

struct ROUTINGPANES {
    SELECTORPANE* traces = nullptr;
    SELECTORPANE* vias = nullptr;
};
extern ROUTINGPANES routing_panes;

// The two panes as children of the frame (start-up), and their end (shut-down).
void create_routing_panes(HWND frame);
void destroy_routing_panes();

// On entering a routing mode: the mode's pane and button callback (VIAS in the via mode, TRACES
// in the track and zone modes); both panes list the styles as the tables have them now, keeping
// their selection; a pane with nothing selected selects "DEFAULT", or else the style the routing
// takes without a selection; the pane's buttons are enabled unless the design is read-only.
void routing_panes_enter(PCBEDITOR& editor);

// The pane buttons (bit 0 C, bit 1 E). Nothing happens in a read-only design (6668).
void traces_pane_button(PCBEDITOR& editor, int button);
void vias_pane_button(PCBEDITOR& editor, int button);
// A new trace style through its edit form, added (or replacing one of its name) unless the form
// was cancelled or left the name empty; the track mode then shows it selected. 1 when made.
int new_trace_style(PCBEDITOR& editor);
// A new round or square via style named in form "ed_nvf" (a name of the pad style table asks
// 6666 first), edited in its own form and added; the via mode then shows it selected. 1 when
// made.
int new_via_style_form(PCBEDITOR& editor);
