#pragma once
// The alerts: the program's message boxes. The warning entries go through the user interface's
// warning alert (UIHOOKS::alert_warning); alert_box shows the form "ALERTFORM" with an icon,
// the message and up to five buttons from a button list (labels separated by "\"; "+" marks
// the default button, "-" the one Escape and the close box answer).
//
// So far alert_box lays out the icon, a plain message and the buttons; the rich and aligned
// texts, the detail text, the hidden messages of "Hidden Messages", the help button, the time-out
// and the flashing, and the other entries come with the alerts' own work.
#include <cstdint>

#include "platform/wintypes.h"

// Alert kinds: the icon.
enum : int { ALERT_WARNING = 0, ALERT_QUESTION = 1, ALERT_INFORMATION = 2, ALERT_ERROR = 3 };

// Warnings shown so far in this run.
extern int32_t alert_warning_count;

// A warning from a printf format (at most 4095 characters); returns when it is closed.
void alert_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning whose format is the text of a numbered message (app_messages); an unknown number
// shows "Internal Error:\nNo message found for ID 0x%08X.". The index of the button chosen (0).
int alert_warning_id(int number, ...);

// The alert form (owner null: the active form's window, else the active window; title null: the
// program's title): the index of the button chosen (0 the first), the cancel index for Escape,
// the close box or a time-out, -1 when the form cannot be shown. Without a display and without
// a test driving it, the form answers as cancelled.
int alert_box(HWND owner, const char* dialog_id, int kind, int help_id, const char* title,
              const char* buttons, uint32_t timeout_ms, int flags, const char* text, const char* detail);
// The alert of a printf format, and of a numbered message, with a given button list.
int alert_show(int kind, const char* buttons, const char* format, ...) __attribute__((format(printf, 3, 4)));
int alert_show_id(int kind, const char* buttons, int number, ...);
