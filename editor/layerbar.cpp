#include "editor/layerbar.h"

uint32_t layer_bar_poll() {
    return 0;
}

void layer_bar_close_dropdown() {}

bool layer_bar_edit_has_focus() {
    return false;
}
