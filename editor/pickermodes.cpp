// The picker modes and their tools. They come with the picker work; until then the automatic
// naming tool answers 0.
#include "editor/commands.h"
#include "editor/pcbeditor.h"

int cmd_automatic_naming(PCBEDITOR&) {
    return 0;
}

// The picker modes: their buttons and callbacks come with their work.
void setup_picker_mode(PCBEDITOR&) {}
