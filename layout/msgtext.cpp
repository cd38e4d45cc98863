/*
 * Each public function passes its variable arguments to format_message, then returns the text,
 * shows it as a warning or sends it to error_message.
 */
#include "layout/msgtext.h"

#include <cstdarg>
#include <cstdio>

#include "core/printfsig.h"
#include "core/strtable.h"
#include "core/uihooks.h"
#include "core/usermsg.h"

namespace {
std::string format_message(int id, const char* kinds, va_list args) {
    const char* format = app_messages.text(id);
    std::string sig;
    // With kinds "s", a text holding %d comes back unfilled; vsnprintf would otherwise read an
    // argument of the wrong type.
    if (!printf_signature(format, &sig) || sig != kinds) return format;
    char text[1024];
    // Longer results are cut to 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}
} // namespace

std::string message_text(int id, const char* kinds, ...) {
    va_list args;
    va_start(args, kinds);
    std::string text = format_message(id, kinds, args);
    va_end(args);
    return text;
}

void warning_by_id(int id, const char* kinds, ...) {
    va_list args;
    va_start(args, kinds);
    std::string text = format_message(id, kinds, args);
    va_end(args);
    ui_hooks()->alert_warning(text.c_str());
}

void error_text_by_id(int id, const char* kinds, ...) {
    va_list args;
    va_start(args, kinds);
    std::string text = format_message(id, kinds, args);
    va_end(args);
    // Passed through "%s" because the finished text may itself contain percent signs.
    error_message("%s", text.c_str());
}
