// Help and the about box. They come with the help work; until then they answer 0.
#include "editor/commands.h"

int cmd_about(PCBEDITOR&) {
    return 0;
}
int cmd_help(PCBEDITOR&) {
    return 0;
}
