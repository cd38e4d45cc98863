#pragma once
// The edit controls of the toolkit, over the system "edit" window:
//   EDITBASE  the look and keys every edit shares: multi-line text with "\n" line ends, the
//             shortcuts of multi-line edits, an input filter on typed characters, keys and
//             characters forwarded to the form first when a composite control asks
//   TEXTEDIT  a bound text buffer with length limits (kinds 0x87 EDITTEXT, 0x88 EDITNAME)
//   PROPEDIT  one section of a property text (kind 0x90 EDITPROP)
// The numeric edits (numedit.h), the key edit (keyedit.h) and the file-name edit (fnameedit.h)
// build on EDITBASE.
//
// TEXTEDIT parameters (after NAME,FLAGS): FILTER,MINIMUM,MAXIMUM,TEXT
//   FILTER   a filter specification (charset.h) or "*" for one from the arguments; a leading
//            U makes the edit upper case; empty: EDITNAME's name set, else none
//   MINIMUM  length, a number or "*" (default 0); MAXIMUM likewise (default 9999); equal
//            limits mean no length check
//   TEXT     a bound edit (D, U or X) takes a char buffer from the arguments, whose real size
//            bounds every store; else "*" an initial text from the arguments, else the rest
// PROPEDIT parameters: [SECTION,]TEXT (a bound edit takes a PROPERTYTEXT from the arguments
// and edits its section, or the whole text without a section).
#include <cstdint>
#include <memory>
#include <string>

#include "forms/charset.h"
#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "forms/formargs.h"

class PROPERTYTEXT;

// Control flags of edits beside the letters (dlgcontrol.h), set by composite controls for their
// inner edits.
enum : uint32_t {
    CTL_EDIT_ALL_KEYS = 0x200,    // wants every key and character; they go to the form first
    CTL_EDIT_KEYS_FIRST = 0x400,  // key downs, key ups and the wheel go to the form first
    CTL_EDIT_CHARS_FIRST = 0x800, // characters go to the form first
};

// The value of the window property XJ3DCTL an edit sets: the face brush and background.
constexpr uintptr_t EDIT_3D_MARK = 5;

class EDITBASE : public DLGCONTROL {
public:
    // Wraps an edit window (a template item, or an edit of a standard dialogue).
    explicit EDITBASE(HWND window);
    // Removes the XJ3DCTL mark (and the window when it made it).
    ~EDITBASE() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // Focuses the window with its whole text selected (single-line edits).
    void set_focus() override { focus(1); }

    // After construction: the font (the multi-line edit font for ES_MULTILINE edits, else the
    // form's), the new-shell adjustments, then the window is subclassed. in_3d_form: the form
    // gives its controls the 3-D look.
    void setup(bool in_3d_form);
    // Focuses the window; selects the whole text when select is 1 and the edit is single-line,
    // else removes the selection.
    void focus(int select);
    void set_3d_mark(int on);
    // On: the edit draws its own frame (the no-frame flag off).
    void set_frame(int on);
    // Appends the text at the end (a line break first when asked and the last line is not
    // empty); the selection is kept.
    void append_text(const char* text, int new_line);
    // The window text as the edit gives it (multi-line: "\n" line ends).
    std::string text_copy();
    bool multiline() const;

    std::unique_ptr<CHARTABLE> filter; // null: every character allowed
    uint32_t no_frame = 0;
    uint32_t extra_dialog_code = 0; // or-ed into WM_GETDLGCODE's answer

protected:
    // The form this edit reports to (the parent window).
    LRESULT notify(UINT message, WPARAM wparam, LPARAM lparam);
    // The edit notifications every edit answers alike: at a focus change X stores and 3 sends the
    // focus message (lParam the notification code); at a change D stores and L sends the change
    // message (only while focused or not empty when asked). Answers 0.
    int edit_command(WPARAM wparam, UINT focus_message, UINT change_message, bool only_focused_or_filled);
    // A line-end conversion and the text with "\n" ends, as WM_GETTEXT answers.
    std::string read_text();

private:
    LRESULT on_char(HWND window, WPARAM wparam, LPARAM lparam);
    void replace_with_cutting_file();
};

class TEXTEDIT : public EDITBASE {
public:
    // From a template item; EDITNAME passes the name set as the default filter.
    TEXTEDIT(const CONTROLSPEC& spec, const CHARTABLE* default_filter);
    // Around a window (create_edit_window, the inner edits of composite controls): minimum 0,
    // maximum 9999, no filter.
    explicit TEXTEDIT(HWND window);

    int on_command(WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override;
    void transfer(int direction) override;

    // Binds a caller's buffer of `size` bytes with D, sets the maximum when given (>= 0), and
    // loads the buffer.
    void bind_text(char* buffer, size_t size, int maximum);
    // Sets both limits; EM_LIMITTEXT gets the maximum, or 32766 when they are equal (and never
    // more than the bound buffer holds).
    void set_limits(int minimum_length, int maximum_length);

    int minimum = 0;
    int maximum = 9999;

protected:
    void store();
    // The most characters a store may write: the maximum (32766 for equal limits), and one
    // less than the buffer's size.
    size_t store_limit() const;

    FORMVARIABLE buffer_;
};

class PROPEDIT : public EDITBASE {
public:
    explicit PROPEDIT(const CONTROLSPEC& spec);

    int on_command(WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    char section[32] = {}; // empty: the whole text
    PROPERTYTEXT* property = nullptr;
};

// An "edit" child window of 1 x 1 with a TEXTEDIT around it that owns the window.
TEXTEDIT* create_edit_window(HWND parent, DWORD style, int id, const char* text);
// The window of the edits made by code: an "edit" child of 1 x 1.
HWND create_edit_child(HWND parent, DWORD ex_style, DWORD style, int id, const char* text);

// Reads a filter field (up to the delimiter, stepped over): "*" takes the specification from
// the arguments; a leading U sets upper case (when asked for); a specification that names no
// character leaves no filter. Whether the field was empty.
bool read_filter_field(const char*& cursor, FORM* form, const char* what, std::unique_ptr<CHARTABLE>& filter,
                       bool* upper_case, int with_controls);

// The constructors of the kind table and the common-dialogue wrapper.
DLGCONTROL* make_text_edit(const CONTROLSPEC& spec);
DLGCONTROL* make_name_edit(const CONTROLSPEC& spec);
DLGCONTROL* make_property_edit(const CONTROLSPEC& spec);
DLGCONTROL* wrap_edit(HWND window);
