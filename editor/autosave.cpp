#include "editor/autosave.h"

namespace {
AUTOSAVESTATE state = AUTOSAVESTATE::CLOSED;
}

void autosave_open(PCBEDITOR&, const char*) {
    state = AUTOSAVESTATE::OPEN;
}

void autosave_end(int keep) {
    if (state != AUTOSAVESTATE::OPEN) return;
    state = keep ? AUTOSAVESTATE::KEPT : AUTOSAVESTATE::CLOSED;
}

void autosave_reset() {}

void autosave_tick(PCBEDITOR&) {}

AUTOSAVESTATE autosave_state() {
    return state;
}
