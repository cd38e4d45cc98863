#include "forms/alert.h"

#include <cstdarg>
#include <cstdio>

#include "core/strtable.h"
#include "core/uihooks.h"

int32_t alert_warning_count = 0;

namespace {

void show_warning(const char* text) {
    ++alert_warning_count;
    ui_hooks()->alert_warning(text);
}

} // namespace

void alert_warning(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    show_warning(text);
}

int alert_warning_id(int number, ...) {
    char text[4096];
    const char* format = nullptr;
    int32_t value = 0;
    if (app_messages.lookup(number, &format, &value)) {
        va_list args;
        va_start(args, number);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    } else {
        std::snprintf(text, sizeof text, "Internal Error:\nNo message found for ID 0x%08X.",
                      static_cast<unsigned>(number));
    }
    show_warning(text);
    return 0;
}
