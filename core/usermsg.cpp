/*
 * Formats a message into a fixed buffer and hands it to the user-interface hooks, tagged with its
 * kind letter. The printf-style, by-id and va_list forms for the five kinds all end in show, which
 * decides between status pane and caption and picks the look for the kind. Internal errors bypass
 * show and go straight to the hooks. The only state kept here is the error look, read from the
 * settings once and reused by later error messages.
 */
#include "core/usermsg.h"

#include <cstdio>
#include <cstring>

#include "core/registry.h"
#include "core/strtable.h"
#include "core/uihooks.h"
#include "platform/msgbox.h"

namespace {
// Longer texts are cut by vsnprintf to 1023 characters and the terminator.
constexpr size_t message_size = 1024;

struct ERRORSTYLE {
    bool read = false;
    COLORREF text = 0;
    COLORREF background = RGB(255, 255, 0);
    int delay = 3;
    int bold = 1;
} error_style;

// Sorts out a clash between a long operation and the other kinds before displaying. With 'P' on
// display, a new 'S' first moves the pane's present text to the caption, then takes the pane. With
// 'H' on display, say, a new 'P' goes to the caption only and the hint stays.
int show(char kind, const char* format, va_list args) {
    UIHOOKS* ui = ui_hooks();
    if (!ui->has_main_window()) return 0;
    char text[message_size];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    char on_display = ui->status_kind();
    if (kind == 'S' && on_display == 'P') ui->set_caption(ui->status_text());
    if (kind == 'P' && on_display != 0 && on_display != 'P') return ui->set_caption(text);
    switch (kind) {
    case 'I':
        return ui->show_status('I', text, 0, 1, 0, static_cast<COLORREF>(-1), -3);
    case 'E': {
        if (!error_style.read) {
            // Set before the settings are read, so the four lookups run once until
            // forget_error_message_style resets the record.
            error_style.read = true;
            error_style.text = static_cast<COLORREF>(settings_get_colour(nullptr, "Error Text Colour", 0));
            error_style.background = static_cast<COLORREF>(
                settings_get_colour(nullptr, "Error Background Colour", RGB(255, 255, 0)));
            error_style.delay = settings_get_int(nullptr, "Error Message Delay", 3);
            error_style.bold = settings_get_bool(nullptr, "Error Message Bold", 1);
        }
        int r = ui->show_status('E', text, error_style.bold, 1, error_style.text, error_style.background,
                                error_style.delay);
        MessageBeep(0);
        return r;
    }
    default:
        return ui->show_status(kind, text, 0, 0, 0, static_cast<COLORREF>(-1), 0);
    }
}

// The table's text is used as a printf format, so the arguments of a by-id call must fit the
// placeholders of that entry.
int show_id(char kind, int id, va_list args) {
    return show(kind, app_messages.text(id), args);
}
} // namespace

// Works only in a function whose last named parameter is called first; the call expression uses
// the args declared here. It ends in a return, so it must be the last statement of the body.
#define QUOR_FORWARD(call)                                                                                   \
    va_list args;                                                                                            \
    va_start(args, first);                                                                                   \
    int r = call;                                                                                            \
    va_end(args);                                                                                            \
    return r

int show_info_message(const char* format, va_list args) {
    return show('I', format, args);
}
int show_status_message(const char* format, va_list args) {
    return show('S', format, args);
}
int show_process_message(const char* format, va_list args) {
    return show('P', format, args);
}
int show_hint_message(const char* format, va_list args) {
    return show('H', format, args);
}
int show_error_message(const char* format, va_list args) {
    return show('E', format, args);
}

int info_message(const char* first, ...) {
    QUOR_FORWARD(show('I', first, args));
}
int status_message(const char* first, ...) {
    QUOR_FORWARD(show('S', first, args));
}
int process_message(const char* first, ...) {
    QUOR_FORWARD(show('P', first, args));
}
int error_message(const char* first, ...) {
    QUOR_FORWARD(show('E', first, args));
}
int info_by_id(int first, ...) {
    QUOR_FORWARD(show_id('I', first, args));
}
int status_by_id(int first, ...) {
    QUOR_FORWARD(show_id('S', first, args));
}
int process_by_id(int first, ...) {
    QUOR_FORWARD(show_id('P', first, args));
}
int hint_by_id(int first, ...) {
    QUOR_FORWARD(show_id('H', first, args));
}
int error_by_id(int first, ...) {
    QUOR_FORWARD(show_id('E', first, args));
}

int log_internal_error(const char* format, va_list args) {
    char text[message_size];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    return ui_hooks()->internal_error(text);
}

int internal_error(const char* first, ...) {
    QUOR_FORWARD(log_internal_error(first, args));
}

void status_activity_tick(int n) {
    if (ui_hooks()->has_main_window()) ui_hooks()->activity_tick(n);
}

void set_status_fields(const char* layout, ...) {
    int widths[10];
    int n = 0;
    va_list args;
    va_start(args, layout);
    // The mode letter is skipped; an empty or null layout must not be stepped into. "SLR", for
    // instance, reads two widths.
    for (const char* p = layout && *layout ? layout + 1 : ""; *p && n < 10; ++p)
        widths[n++] = va_arg(args, int);
    va_end(args);
    if (ui_hooks()->has_main_window()) ui_hooks()->set_status_fields(layout, widths, n);
}

void forget_error_message_style() {
    error_style = ERRORSTYLE{};
}
