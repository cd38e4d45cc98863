#pragma once
// The alerts: the program's message boxes. So far the warning entries, shown through the user
// interface's warning alert (UIHOOKS::alert_warning); the alert form with its icons, button
// lists and hidden answers takes their place with the other entries.
#include <cstdint>

// Warnings shown so far in this run.
extern int32_t alert_warning_count;

// A warning from a printf format (at most 4095 characters); returns when it is closed.
void alert_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning whose format is the text of a numbered message (app_messages); an unknown number
// shows "Internal Error:\nNo message found for ID 0x%08X.". The index of the button chosen (0).
int alert_warning_id(int number, ...);
