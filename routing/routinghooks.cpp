/*
 * Holds one process-wide pointer to the hooks in use, which starts at a built-in default object
 * and goes back to it on null.
 */
#include "routing/routinghooks.h"

namespace {
ROUTINGHOOKS default_hooks;
ROUTINGHOOKS* current = &default_hooks;
} // namespace

ROUTINGHOOKS::~ROUTINGHOOKS() = default;

HWND ROUTINGHOOKS::main_window() {
    return nullptr;
}

int ROUTINGHOOKS::edit_strategies() {
    return 0;
}

ROUTINGHOOKS* routing_hooks() {
    return current;
}

ROUTINGHOOKS* set_routing_hooks(ROUTINGHOOKS* hooks) {
    ROUTINGHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
