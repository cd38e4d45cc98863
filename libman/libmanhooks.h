#pragma once
// What the library operations ask of the user: questions with their own buttons, warnings,
// information, the progress line with its Esc poll, and the beep before a destructive question.
// The library manager's form installs its own LIBMANHOOKS while it runs (its alerts and its
// STATUS line); without one (batch runs and tests) each call answers as a program without
// windows: a question takes its default button (the one marked "+", which the operations give
// to the answer that changes nothing), warnings go to the core's warning alert
// (UIHOOKS::alert_warning), information, progress and beeps go nowhere, Esc is never pressed, a
// file is never chosen and a text to show goes nowhere.
#include <string>

class LIBMANHOOKS {
public:
    virtual ~LIBMANHOOKS();

    // A question with a button list: labels separated by "\", a label beginning "+" is the
    // default button (the "+" is no part of the label). The index of the button chosen.
    virtual int ask(const std::string& text, const char* buttons);
    virtual void warn(const std::string& text);
    virtual void inform(const std::string& text);
    // The progress line (progress_text says what it shows for a step). True when the user
    // pressed Esc since the last call.
    virtual bool progress(const char* label, int done, int total);
    virtual void beep();
    // The file selector (save: a new file): the chosen path in the buffer and true, false when
    // cancelled. The buffer holds the initial name.
    virtual bool choose_file(int save, const char* title, const char* filter, char* path, int size);
    // A text for the user to read in a window of its own (a dump, the errors of a script).
    virtual void show_text(const char* title, const std::string& text);
};

// The hooks in use (never null). set_libman_hooks(null) returns to the default; the caller keeps
// ownership of what it installs. Returns the hooks replaced.
LIBMANHOOKS* libman_hooks();
LIBMANHOOKS* set_libman_hooks(LIBMANHOOKS* hooks);
// Whether the hooks in use are the headless defaults.
bool libman_hooks_default();

// The index of a button list's default button: the label marked "+", else 0.
int default_button(const char* buttons);
// The progress line's text for a step: with no label empty (the line is cleared); with a total
// "\"label\": nn%" (three places) when the percentage of done is a multiple of 5, else false
// (the step only polls Esc); without a total the label.
bool progress_text(const char* label, int done, int total, std::string& text);
