#pragma once
// The control base: the wrapper object the toolkit puts around one control window of a form.
// Every control class derives from it (and so do the application's selector controls). It
// holds the control's name, flags, kind byte and help id, parses the common head of the
// control's parameter text, answers help requests, and defines the operations through which
// the form talks to its controls: notifications, validation, transfer of the bound value, and
// integer and real access with units.
//
// Parameter text (the item title after the kind byte):
//   plain:  [<HEX>]TEXT              the window text, with an optional help id
//   named:  =[<HEX>]NAME,FLAGS,REST  NAME a "..." text or up to the comma (63 characters at
//                                    most), FLAGS letters (table below), REST the class's own
//                                    parameters
// A bound control (D or U) or one whose parameters hold "*" takes its next argument from the
// form (FORMARGCURSOR) while it is constructed, in template order.
#include <cstdint>
#include <string>

#include "forms/dmcodes.h"
#include "forms/window.h"

struct DRAWITEMSTRUCT;

// Control flag bits (the letters of the parameter text).
enum : uint32_t {
    CTL_BOUND = 0x1,          // D: stores into the caller's variable at every change
    CTL_BOUND_ON_STORE = 0x2, // U: stores only when the form stores back
    CTL_X = 0x4,
    CTL_L = 0x10,
    CTL_S = 0x40,
    CTL_h = 0x80,
    CTL_C = 0x100,
    CTL_d = 0x8000,
    CTL_E = 0x10000,
    CTL_WANT_ALL_KEYS = 0x200, // no letter: lists and combos ask for all keys, report cancel mode
    CTL_OFFER_KEYS = 0x400,    // no letter: key-down and key-up are offered to the form
    CTL_OFFER_CHARS = 0x800,   // no letter: characters are offered to the form
    CTL_TAKES_FOCUS = 0x20000, // !: takes the focus when the form is shown
    CTL_N = 0x100000,
    CTL_3D = 0x200000,              // set by the form flag 3
    CTL_LABEL_MINUS_256 = 0x400000, // I: the label is the item with id - 256
    CTL_LABEL_LOW_BYTE = 0x800000,  // G: the label is the item with the id's low byte cleared
    CTL_1 = 0x1000000,
    CTL_2 = 0x2000000,
    CTL_3 = 0x4000000,
    CTL_4 = 0x8000000,
    CTL_OWN_WINDOW = 0x10000000, // created its window and destroys it with itself
    CTL_NAMED = 0x20000000,      // the parameter text began with "="
};

class DLGCONTROL : public WINDOW {
public:
    // Wraps the window (WS_EX_NOPARENTNOTIFY is added to it); the name is copied.
    DLGCONTROL(HWND window, const char* name);
    // Frees the name, detaches from the window and, with CTL_OWN_WINDOW, destroys it.
    ~DLGCONTROL() override;

    // ---- The window operations it overrides ----
    // Answers DM_GETHELPID; everything else goes to default_proc.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // The form's answer to 0x507, else for a push button (id 1-255) the letters and digits of
    // its text, else the control's name; then WINDOW::make_help_name.
    const char* query_help_name() override;

    // ---- The control operations, in slot order ----
    // The keyword of the kind byte.
    virtual const char* type_keyword();
    // WM_COMMAND of the control: nonzero ends the form with the control's id.
    virtual int on_command(WPARAM wparam, LPARAM lparam);
    virtual int on_scroll(int code, HWND scroll_bar);
    // The answer to WM_DRAWITEM.
    virtual LRESULT on_draw(DRAWITEMSTRUCT* item);
    // 1 when the control's value is valid.
    virtual int validate(int argument);
    // 1 loads the bound variable into the control, 0 stores the control's value into it.
    virtual void transfer(int direction);
    // A signed decimal number, then optionally the unit (case-insensitive prefix) and white
    // space only; 1 with the value.
    virtual int get_int(int32_t& out, const char* unit);
    // "%ld", or "%ld %s" with a unit.
    virtual void set_int(int32_t value, const char* unit);
    // A real number (a unit word right after it is skipped), then only the unit or nothing.
    virtual int get_real(double& out, const char* unit);
    // "%g", or "%g%s" with a unit.
    virtual void set_real(double value, const char* unit);

    // ---- Helpers ----
    // An empty text leaves no name.
    void set_name(const char* text);
    const char* name() const { return name_.empty() ? nullptr : name_.c_str(); }
    // Parses the common head and answers the class parameters (null for the plain form). With
    // reset the flags become exactly CTL_NAMED before the letters of a named text are read.
    const char* parse_caption(const char* text, int reset);
    // The window's font, else the system font.
    HFONT font();
    // The window text in a buffer shared by all controls (at most 1023 characters; a limit of
    // -1 or 1024 and above means 1023), valid until the next call.
    const char* text(int limit);
    // The window and the window before it (its label).
    void enable_with_label(int on);
    // The window and each following window whose id differs only in its low byte.
    void enable_run(int on);
    // The window rectangle in the parent's client coordinates.
    RECT window_rect_in_parent();
    RECT rect_in_parent();
    // Moves and sizes the window to its rectangle (united with extra when given) grown by margin.
    void inflate_to(int margin, const RECT* extra);
    // The text check of the edits: length (when minimum and maximum differ) and characters of
    // an allowed set (256 flags, or null). On a problem, unless quiet, a warning names the
    // field by its label; the control takes the focus with the offending character selected.
    int validate_text(int minimum, int maximum, const uint8_t* allowed, int quiet);

    uint8_t secondary_style = 0; // 0x43 by the letter F
    uint32_t flags = 0;
    uint32_t class_word = 0;
    uint8_t kind = 0;
    uint32_t help_id = 0; // 0: the control id

private:
    std::string name_;
};
