// The picker modes and their tools. They come with the picker work; until then the automatic
// naming tool answers 0.
#include "editor/commands.h"

int cmd_automatic_naming(PCBEDITOR&) {
    return 0;
}
