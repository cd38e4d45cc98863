// The manual routing modes and their commands. They come with the routing work; until then the
// commands answer 0.
#include "editor/commands.h"

int cmd_new_trace_style(PCBEDITOR&) {
    return 0;
}
int cmd_new_via_style(PCBEDITOR&) {
    return 0;
}
