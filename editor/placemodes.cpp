// The placement modes and their commands. They come with the placement work; until then the
// commands answer 0.
#include "editor/commands.h"
#include "editor/pcbeditor.h"

int set_stack_layer_kind(PCBEDITOR&) {
    return 0;
}
int cmd_new_component(PCBEDITOR&) {
    return 0;
}
int cmd_new_pad_style(PCBEDITOR&) {
    return 0;
}
int cmd_new_pad_stack(PCBEDITOR&) {
    return 0;
}

// The placement modes (components, packages, pads, graphics): so far only the right button, which
// tags and deletes.
void setup_placement_mode(PCBEDITOR& editor) {
    editor.right_button = mode_tag_or_delete;
}
