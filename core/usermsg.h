#pragma once
// User messages: short texts in the message pane of the main window's status bar, in five
// kinds (I information, S status, P long operation, H hint, E error), and reports of
// conditions that should not arise, collected in the "Internal Errors" window. The forms by id
// take a message of app_messages whose text is the format; an unknown id gives an empty message.
// Each answers what the status bar's display answers, or 0 while there is no main window.
#include <cstdarg>

#define QUOR_PRINTF(f, a) __attribute__((format(printf, f, a)))

int info_message(const char* format, ...) QUOR_PRINTF(1, 2);
int info_by_id(int id, ...);
int show_info_message(const char* format, va_list args);

int status_message(const char* format, ...) QUOR_PRINTF(1, 2);
int status_by_id(int id, ...);
int show_status_message(const char* format, va_list args);

int process_message(const char* format, ...) QUOR_PRINTF(1, 2);
int process_by_id(int id, ...);
int show_process_message(const char* format, va_list args);

int hint_by_id(int id, ...);
int show_hint_message(const char* format, va_list args);

int error_message(const char* format, ...) QUOR_PRINTF(1, 2);
int error_by_id(int id, ...);
int show_error_message(const char* format, va_list args);

// Internal errors are reported even without a main window.
int internal_error(const char* format, ...) QUOR_PRINTF(1, 2);
int log_internal_error(const char* format, va_list args);

void status_activity_tick(int n);
// The layout text's first letter selects the pane's mode, each further letter (at most 10) one
// field's alignment (L, C, R); one int width per field follows.
void set_status_fields(const char* layout, ...);

// The error look is read from the settings at the first error message of a run; this forgets
// it so the next error message reads it again (for tests).
void forget_error_message_style();
