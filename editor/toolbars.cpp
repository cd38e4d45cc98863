#include "editor/toolbars.h"

namespace {
int32_t mode_value = 0;
}

int32_t modes_toolbar_value() {
    return mode_value;
}

void modes_toolbar_select(int32_t value) {
    mode_value = value;
}

uint32_t modes_toolbar_poll() {
    return 0;
}

uint32_t selector_toolbar_poll() {
    return 0;
}

void toolbars_show_states(const PCBEDITOR&) {}

void toolbars_enable(const std::vector<uint32_t>&) {}
