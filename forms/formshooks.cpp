/*
 * Keeps one pointer to the hooks in use, which starts at a static object whose answers are null or
 * false, so callers need no null test.
 */
#include "forms/formshooks.h"

namespace {
FORMSHOOKS default_hooks;
FORMSHOOKS* current = &default_hooks;
} // namespace

FORMSHOOKS::~FORMSHOOKS() = default;

HWND FORMSHOOKS::main_window() {
    return nullptr;
}

DLGCONTROL* FORMSHOOKS::create_app_control(FORM&, uint8_t, int, const char*, HWND) {
    return nullptr;
}

bool FORMSHOOKS::measure_menu_item(MEASUREITEMSTRUCT&) {
    return false;
}

bool FORMSHOOKS::draw_menu_item(const DRAWITEMSTRUCT&) {
    return false;
}

FORMSHOOKS* forms_hooks() {
    return current;
}

// Only the pointer is kept: the installed object must stay alive until it is replaced.
FORMSHOOKS* set_forms_hooks(FORMSHOOKS* hooks) {
    FORMSHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
