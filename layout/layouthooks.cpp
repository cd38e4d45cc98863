#include "layout/layouthooks.h"

namespace {
LAYOUTHOOKS default_hooks;
LAYOUTHOOKS* current = &default_hooks;
} // namespace

LAYOUTHOOKS::~LAYOUTHOOKS() = default;

int LAYOUTHOOKS::edit_script_block(TEXTBLOCK&, const char*) {
    return 0;
}

int LAYOUTHOOKS::edit_object_properties(LAYOUTOBJECT&, LAYERSET, int32_t, int32_t) {
    return 0;
}

LAYOUTHOOKS* layout_hooks() {
    return current;
}

LAYOUTHOOKS* set_layout_hooks(LAYOUTHOOKS* hooks) {
    LAYOUTHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
