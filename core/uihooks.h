#pragma once
// What the core library asks of the user interface: the main window's status bar and caption,
// the "Internal Errors" window, warning alerts, the fatal-error report and the printer's fonts.
// The editor installs its own UIHOOKS at start-up, once its windows exist; until then (and in
// batch runs and tests) the default answers as a program without a main window: status messages
// go nowhere, internal errors are kept in memory and written to the standard error, warnings go
// to a message box, a fatal error is reported on the standard error only and there is no font to
// list.
#include <string>

#include "platform/wintypes.h"

struct FONTDEVICE;

class UIHOOKS {
public:
    virtual ~UIHOOKS();

    // True while the main window exists; the status operations are only called then.
    virtual bool has_main_window();
    // The status bar's display operation: ends the message on display, then shows a copy of the
    // text (when not null) with the kind letter, boldness, alignment (0 left, 1 centred,
    // 2 right), colours (-1 the pane's default) and delay (0 until replaced; n > 0 removed
    // after n s; n < 0 kept at least -n s, then removed at the next pointer movement).
    virtual int show_status(char kind, const char* text, int bold, int align, COLORREF text_colour,
                            COLORREF background, int delay);
    // The kind letter and text of the message on display (0 and "" when none).
    virtual char status_kind();
    virtual const char* status_text();
    // Sets the main window's caption as it stands.
    virtual int set_caption(const char* text);
    virtual void activity_tick(int n);
    virtual void set_status_fields(const char* layout, const int* widths, int count);

    // Appends a report to the "Internal Errors" window (made on the first report as a
    // stand-alone window with Close, Save As and Clipboard) and shows it when hidden.
    virtual int internal_error(const char* text);
    // The warning alert (one OK button); returns when it is closed.
    virtual void alert_warning(const char* text);
    // The status line of the start-up splash window; nothing while there is none (the
    // default: no splash window exists).
    virtual void splash_status(const char* text);
    // An error with no trap frame ends the program: called after the report went to the
    // standard error and before the program exits with the code, for a dialogue (the default
    // shows nothing more). It may be called from any thread.
    virtual void fatal_error(int code, const char* message);
    // Fills the device of the default printer (else of the display) whose fonts the text style
    // forms list: false when none can be asked (the default: no font to list).
    virtual bool font_device(FONTDEVICE& device);

    // The reports the default kept (the headless "Internal Errors" window).
    const std::string& internal_errors() const { return internal_errors_; }

private:
    std::string internal_errors_;
};

// The hooks in use (never null). set_ui_hooks(null) returns to the default; the caller keeps
// ownership of what it installs. Returns the hooks replaced.
UIHOOKS* ui_hooks();
UIHOOKS* set_ui_hooks(UIHOOKS* hooks);

// A start-up progress line for the splash window, formatted into at most 1023 characters.
void splash_status(const char* format, ...) __attribute__((format(printf, 1, 2)));
