// The manual routing modes and their commands. They come with the routing work; until then the
// commands answer 0.
#include "editor/commands.h"
#include "editor/pcbeditor.h"

int cmd_new_trace_style(PCBEDITOR&) {
    return 0;
}
int cmd_new_via_style(PCBEDITOR&) {
    return 0;
}

// The routing modes (tracks, vias, zones): so far only the zone mode's right button, which tags
// and deletes.
void setup_routing_mode(PCBEDITOR& editor) {
    if (editor.mode == MODE_ZONES) editor.right_button = mode_tag_or_delete;
}
