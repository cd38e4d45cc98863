/*
 * Holds one pointer to the hooks in use, which starts at a static default object whose operations
 * mostly do nothing. Callers reach the hooks through ui_hooks, and set_ui_hooks swaps the pointer
 * without taking ownership.
 */
#include "core/uihooks.h"

#include <cstdarg>
#include <cstdio>

#include "platform/msgbox.h"

namespace {
UIHOOKS default_hooks;
UIHOOKS* current = &default_hooks;
} // namespace

UIHOOKS::~UIHOOKS() = default;
bool UIHOOKS::has_main_window() {
    return false;
}
int UIHOOKS::show_status(char, const char*, int, int, COLORREF, COLORREF, int) {
    return 0;
}
char UIHOOKS::status_kind() {
    return 0;
}
const char* UIHOOKS::status_text() {
    return "";
}
int UIHOOKS::set_caption(const char*) {
    return 0;
}
void UIHOOKS::activity_tick(int) {}
void UIHOOKS::set_status_fields(const char*, const int*, int) {}

int UIHOOKS::internal_error(const char* text) {
    // Reports are joined as they come; the line feed is added only on the standard error.
    internal_errors_ += text;
    std::fprintf(stderr, "Internal error: %s\n", text);
    return 1;
}

void UIHOOKS::alert_warning(const char* text) {
    MessageBox(nullptr, text, "QUOR", MB_OK | MB_ICONWARNING);
}

void UIHOOKS::splash_status(const char*) {}

void UIHOOKS::fatal_error(int, const char*) {}

bool UIHOOKS::font_device(FONTDEVICE&) {
    return false;
}

void splash_status(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // A longer text is cut to 1023 characters and still ends in NUL.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    current->splash_status(text);
}

UIHOOKS* ui_hooks() {
    return current;
}

UIHOOKS* set_ui_hooks(UIHOOKS* hooks) {
    UIHOOKS* old = current;
    // Installed hooks must outlive their use here. The pointer returned may be that of the
    // default, and passing it back restores it.
    current = hooks ? hooks : &default_hooks;
    return old;
}
