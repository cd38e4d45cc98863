#include "output/outputhooks.h"

namespace {
OUTPUTHOOKS default_hooks;
OUTPUTHOOKS* current = &default_hooks;
} // namespace

OUTPUTHOOKS::~OUTPUTHOOKS() = default;

COLORREF OUTPUTHOOKS::screen_background() {
    return 0;
}

OUTPUTHOOKS* output_hooks() {
    return current;
}

OUTPUTHOOKS* set_output_hooks(OUTPUTHOOKS* hooks) {
    OUTPUTHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
