/*
 * Keeps one program-wide pointer to the hooks that answer the library operations, starting at a
 * static default object, so callers of libman_hooks need no null check.
 */
#include "libman/libmanhooks.h"

#include <cstdio>
#include <cstring>

#include "core/uihooks.h"

namespace {
LIBMANHOOKS default_hooks;
LIBMANHOOKS* installed = &default_hooks;
} // namespace

LIBMANHOOKS::~LIBMANHOOKS() = default;

int LIBMANHOOKS::ask(const std::string&, const char* buttons) {
    return default_button(buttons);
}

void LIBMANHOOKS::warn(const std::string& text) {
    ui_hooks()->alert_warning(text.c_str());
}

void LIBMANHOOKS::inform(const std::string&) {}

bool LIBMANHOOKS::progress(const char*, int, int) {
    return false;
}

void LIBMANHOOKS::beep() {}

bool LIBMANHOOKS::choose_file(int, const char*, const char*, char*, int) {
    return false;
}

void LIBMANHOOKS::show_text(const char*, const std::string&) {}

LIBMANHOOKS* libman_hooks() {
    return installed;
}

LIBMANHOOKS* set_libman_hooks(LIBMANHOOKS* hooks) {
    LIBMANHOOKS* old = installed;
    installed = hooks ? hooks : &default_hooks;
    return old;
}

bool libman_hooks_default() {
    return installed == &default_hooks;
}

// Only a "+" that starts a label counts: for "Yes\+No" the scan steps past one backslash and
// returns 1. An empty or null list gives 0.
int default_button(const char* buttons) {
    int index = 0;
    for (const char* p = buttons ? buttons : ""; *p; ++index) {
        if (*p == '+') return index;
        const char* end = std::strchr(p, '\\');
        if (!end) break;
        p = end + 1;
    }
    return 0;
}

bool progress_text(const char* label, int done, int total, std::string& text) {
    text.clear();
    if (!label) return true;
    if (total <= 0) {
        text = label;
        return true;
    }
    // The 64-bit product keeps large counts from overflowing, and the division truncates: 7 of 20
    // gives 35 and is shown, 1 of 3 gives 33 and returns false with the text already cleared.
    const int percent = static_cast<int>(100LL * done / total);
    if (percent % 5 != 0) return false; // the other steps only poll Esc
    char line[64];
    std::snprintf(line, sizeof line, "%3d%%", percent);
    text = std::string("\"") + label + "\": " + line;
    return true;
}
