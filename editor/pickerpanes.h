#pragma once
// The panes of the picker modes and the ratsnest mode. COMPONENTS lists the design's netlist
// parts and NETS its net table, each with one button T: in the components mode (7) T zooms to
// the selected part's component and tags it, in the nets mode (6) it tags the selected net's
// copper, in the ratsnest mode (5) the net's connections. The ratsnest mode adds connections
// with a rubber band between pins, carries a pin's connections to another pin (or swaps two
// equivalent pins) and tags and deletes connections with the right button.
#include <cstdint>

#include "core/point.h"
#include "layout/net.h"
#include "platform/wintypes.h"

class PCBEDITOR;
class SELECTORPANE;

constexpr int32_t MODE_PICK_RATSNEST = 5;
constexpr int32_t MODE_PICK_NETS = 6;

// Window ids of the picker panes.
enum : int {
    PANE_PICK_COMPONENTS_ID = 0x230,
    PANE_PICK_NETS_ID = 0x231,
};

struct PICKERPANES {
    SELECTORPANE* components = nullptr;
    SELECTORPANE* nets = nullptr;
};
extern PICKERPANES picker_panes;

// The two panes as children of the frame (start-up), and their end (shut-down).
void create_picker_panes(HWND frame);
void destroy_picker_panes();

// On entering a picker mode: the mode's pane and its button callback (components in 7, nets in
// 6 and 5, none otherwise), its buttons enabled (read-only: only the nets pane's T).
void picker_pane_enter(PCBEDITOR& editor);
// The pane buttons: the selected part's component zoomed to and tagged; the selected net's
// copper (or, in the ratsnest mode, its connections) tagged.
void zoom_to_picked_part(PCBEDITOR& editor, int buttons);
void tag_picked_net(PCBEDITOR& editor, int buttons);
// The net shown selected in the NETS pane (a named net only).
void show_net_in_pane(NET net);
// The NETS pane refilled from the net table (after nets were made, joined or split).
void refresh_nets_pane();

// The ratsnest mode's presses at the point.
int ratsnest_press(PCBEDITOR& editor, POINT at);
int ratsnest_right_press(PCBEDITOR& editor, POINT at);

// The hover text at the point: a pad's, and in the ratsnest mode a connection's. 1 when written.
int picker_hover_text(PCBEDITOR& editor, POINT at, char* buffer, int size);
// The picker modes' hover callback: the text under the pointer to the status bar's help line.
void picker_hover(PCBEDITOR& editor);
