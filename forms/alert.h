#pragma once
// The alerts: the program's message boxes, the form "ALERTFORM" laid out around the message:
// an icon, the message (plain, aligned or rich text), an optional scrolling detail text, up to
// five buttons from a button list and an optional check box that hides the message in future.
// The entries differ in icon, button set and how the text is given (a printf format, or the
// number of a message of app_messages whose text is the format).
//
//   alert_warning("Cannot read %s.", name);             // one OK button
//   if (alert_ask_id(MSG_REPLACE_FILE, name)) ...        // the first button chosen
//   switch (alert_choose_id(MSG_SAVE_CHANGES, name)) {   // 0, 1, 2: save, discard, cancel
//
// Button lists: labels separated by "\" in button order; "+" before a label marks the default
// button (and the answer Enter gives), "-" the cancel button (the answer of Escape, the close box
// and a time-out; -1 when none). The lists of the entries are library strings 0xE600-0xE605.
//
// Texts: a text (or format) beginning with the three bytes 0xAB, a letter, 0xBB ("«P»", "«L»",
// "«C»") is rich text (the mark-up of ptextmarkup.h), left-aligned word-wrapped or centred; no
// prefix: centred for one line without detail text, else left-aligned. Only the format decides:
// arguments are never read as a prefix, and in rich text every "{" of an argument shows as a
// brace ("{{"). Formatted texts stop at 4095 characters.
//
// Hidden messages: with the flag ALERT_HIDE_DEFAULT or ALERT_HIDE_CHOSEN and a dialogue id
// ("%08X" of a message number), the check box lets the user hide the message; the answer is kept
// as a number under "Hidden Messages"/id and given at once the next time, nothing shown.
//
// Without a display the form answers as cancelled (and the message goes to the standard error),
// unless a test drives the form (set_form_test_driver) or takes the alerts (set_alert_hook).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

// Kinds of alert_show: the icon (4: a warning that flashes).
enum : int {
    ALERT_WARNING = 0,
    ALERT_QUESTION = 1,
    ALERT_INFORMATION = 2,
    ALERT_ERROR = 3,
    ALERT_FLASHING = 4
};

// Alert flags.
enum : uint32_t {
    ALERT_BEEP = 0x1,
    ALERT_FLASH = 0x2,         // the window flashes every 400 ms while waiting
    ALERT_EXTRA_BUTTON = 0x4,  // appends the label 0xE607 and shows no detail text
    ALERT_HIDE_DEFAULT = 0x10, // may be hidden, the remembered answer the default button
    ALERT_HIDE_CHOSEN = 0x20,  // may be hidden, the remembered answer the button chosen
};

// Library strings of the alerts.
enum : int {
    ALERT_BUTTONS_OK = 0xE600,        // information and warning boxes
    ALERT_BUTTONS_CONFIRM = 0xE601,   // alert_ask_id1
    ALERT_BUTTONS_YES_NO = 0xE602,    // alert_ask, alert_ask_id
    ALERT_BUTTONS_THREE = 0xE603,     // alert_ask3, alert_ask_id3
    ALERT_BUTTONS_CHOICE = 0xE605,    // alert_choose_id: save, discard, cancel
    ALERT_LABEL_HELP = 0xE606,        // appended with a help id
    ALERT_LABEL_EXTRA = 0xE607,       // appended with ALERT_EXTRA_BUTTON
    ALERT_HIDE_ONE_BUTTON = 0xE608,   // the check box of a box with one button
    ALERT_HIDE_KEEP_DEFAULT = 0xE609, // ... with ALERT_HIDE_DEFAULT ("%s" the default label)
    ALERT_HIDE_KEEP_CHOSEN = 0xE60A,  // ... otherwise
};

// The settings section of hidden messages.
constexpr const char* HIDDEN_MESSAGES = "Hidden Messages";
// The program's title, the caption of alerts without one.
constexpr const char* PROGRAM_TITLE = "QUOR";

// Warnings shown so far in this run.
extern int32_t alert_warning_count;

// ---- By printf format ----
void alert_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning (counted, with a beep); returns when it is closed.
void alert_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A question: true when the first button (Yes) is chosen.
bool alert_ask(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool alert_ask3(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An alert of the kind with the given button list: the chosen button's index.
int alert_show(int kind, const char* buttons, const char* format, ...) __attribute__((format(printf, 3, 4)));

// ---- By message number; an unknown number shows an internal-error text naming it ----
int alert_info_id(int number, ...);
int alert_warning_id(int number, ...);
bool alert_ask_id1(int number, ...);
bool alert_ask_id(int number, ...);
bool alert_ask_id3(int number, ...);
// The question with three answers (0 save, 1 discard, 2 cancel): the index.
int alert_choose_id(int number, ...);
int alert_show_id(int kind, const char* buttons, int number, ...);

// The alert itself: owner (null: the active form, else the active window), dialogue id (null:
// none), icon (IDI_...), help id (0: none; else a Help button sends help context help id +
// 0x20000000 to the main window), title (null: PROGRAM_TITLE), button list, time-out in ms (0:
// none), flags, message text, detail text (null: none). The chosen button's index (0 the first),
// the cancel index for Cancel or a time-out, or -1 when the form never ran.
int alert_box(HWND owner, const char* dialogue_id, LPCSTR icon, uint32_t help_id, const char* title,
              const char* buttons, uint32_t timeout_ms, uint32_t flags, const char* text, const char* detail);

// Tests: each alert, once its text and buttons are known and before any form is made. An
// answer of 0 or more is taken as the button chosen (nothing is shown; the hidden-message box
// counts as unticked); ALERT_SHOW lets the form run. An empty function removes the hook.
struct ALERTSEEN {
    LPCSTR icon;
    std::string title;
    std::string text; // without its prefix
    char text_kind;   // 'P' rich, 'L' left, 'C' centred, 0 none
    std::string detail;
    std::vector<std::string> buttons; // without "+" and "-"
    int default_index;
    int cancel_index;
    uint32_t flags;
    std::string dialogue_id;
};
constexpr int ALERT_SHOW = -2;
using ALERTHOOK = std::function<int(const ALERTSEEN& alert)>;
ALERTHOOK set_alert_hook(ALERTHOOK hook);
