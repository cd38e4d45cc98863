/*
 * Holds the hooks that output code calls through one shared pointer, which starts at a built-in
 * default object. Installed hooks must stay alive until replaced; passing the returned pointer
 * back restores the earlier ones.
 */
#include "output/outputhooks.h"

#include "core/uihooks.h"

namespace {
OUTPUTHOOKS default_hooks;
OUTPUTHOOKS* current = &default_hooks;
} // namespace

OUTPUTHOOKS::~OUTPUTHOOKS() = default;

COLORREF OUTPUTHOOKS::screen_background() {
    return 0;
}

void OUTPUTHOOKS::output_file_error(const char* text) {
    ui_hooks()->alert_warning(text);
}

int OUTPUTHOOKS::user_abort() {
    return 0;
}

DVC* OUTPUTHOOKS::window_device(HWND, HDC, int32_t) {
    return nullptr;
}

OUTPUTHOOKS* output_hooks() {
    return current;
}

OUTPUTHOOKS* set_output_hooks(OUTPUTHOOKS* hooks) {
    OUTPUTHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
