// The placement modes and their commands. They come with the placement work; until then the
// commands answer 0.
#include "editor/commands.h"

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
