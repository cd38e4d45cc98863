#pragma once
// Check boxes, three-state boxes and radio buttons drawn by the toolkit, bound to a caller's
// variable of 8, 16 or 32 bits:
//   CHECKBTN    (kind 0x95) one box; the value 0 unchecked, 1 checked, 2 the third state
//   CHECKFLAG   (kind 0xA3) one box for the bits of a mask in the variable
//   CHECKGROUP  (kind 0x95 over a run of items) boxes sharing one variable: the bit mask of
//               the checked boxes, or the index of the checked radio button
//
// CHECKBTN parameters (after NAME,FLAGS): VALUE,BACKGROUND,TEXT
//   VALUE       bound: the width letter B (8 bits), L (32) or any other for W (16), then the
//               variable from the arguments; else "*" (an integer argument) or a number
//   BACKGROUND  "-" the window colour, "*" from the arguments, or a colour number
//   TEXT        the rest
// CHECKFLAG: VALUE,BACKGROUND,MASK,TEXT (checked while value & mask is not 0).
// CHECKGROUP: VALUE,ENABLE,TEXT (ENABLE a bit per button, default all; TEXT the first
// button's; the others keep their own). At most 16 check boxes.
//
// DM_BUTTONCLICK (flag L) carries old value << 8 | new value | 0xFFFF0000.
#include <cstdint>
#include <vector>

#include "forms/button.h"

class CHECKBTN : public BUTTON {
public:
    // From a template item.
    explicit CHECKBTN(const CONTROLSPEC& spec);
    // A wrapper around a common dialogue's check box or radio button (unbound).
    explicit CHECKBTN(HWND window);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;

    // BM_SETCHECK: a changed value is stored at once with D and repainted; a radio button is a
    // tab stop exactly while it is checked.
    void set_check(int value);

    int value = 0;
    char width = 'W';
    bool radio = false;
    int64_t background = -1; // -1: the window colour

protected:
    CHECKBTN(const CONTROLSPEC& spec, bool flag_box);
    void bind_variable(FORMVARIABLE variable, intptr_t data) override;
    // Reads VALUE and BACKGROUND; answers the rest.
    const char* read_value(const CONTROLSPEC& spec, const char* p, const char* kind_name);
    void finish(const CONTROLSPEC& spec, const char* text);

    FORMVARIABLE variable_;
    const char* rest_ = nullptr; // the class fields while a derived class reads them
};

class CHECKFLAG : public CHECKBTN {
public:
    explicit CHECKFLAG(const CONTROLSPEC& spec);
    void transfer(int direction) override;

    uint32_t mask = 0;
};

class CHECKGROUP : public BUTTON {
public:
    explicit CHECKGROUP(const CONTROLSPEC& spec);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // Focuses the checked radio button (else the first enabled button).
    void set_focus() override;
    int id() override { return group_id; }
    // The index of the button that has the focus (else 0).
    int group_index() override;
    void transfer(int direction) override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;

    // Enables button i while bit i of the mask is set.
    void enable_buttons(uint32_t mask);
    // Makes the value current (radio: the index, -1 none; boxes: the mask); with D stored.
    // Whether it changed.
    bool select(int value);
    // Button i: op 0 clears, 1 sets, -1 toggles (radio: selects it).
    void set_check(int button, int op);
    // Whether button i reads as checked.
    bool checked(int button) const;

    uint16_t value = 0;
    char width = 'W';
    bool radio = false;
    uint16_t enable_mask = 0xFFFF;
    int group_id = 0;
    std::vector<HWND> buttons;

protected:
    void bind_variable(FORMVARIABLE variable, intptr_t data) override;
    int index_of(HWND window) const;

    FORMVARIABLE variable_;
};

// Draws a check box or radio button over the window's client area: the box (10 pixels, 12 for
// radio) at the left, or at the right with BS_LEFTTEXT, the mark of the value, and the text.
// The colour -1 draws the box in the window colours, another colour with its inverse.
// Into the device context given, else into the window's own.
void draw_check_box(HWND window, int value, int64_t colour, int radio, uint32_t button_style, int enabled,
                    HDC device = nullptr);

// A mark bitmap of the resources ("SOLIDCHECK", "LIGHTCHECK", "THIRDCHECK") centred in the box,
// its ink on the fill colour (check boxes, check-box lists).
void draw_mark_bitmap(HDC device, const char* name, const RECT& box, COLORREF ink, COLORREF fill);

// The constructors of the kind table and the common-dialogue wrapper.
DLGCONTROL* make_check_button(const CONTROLSPEC& spec);
DLGCONTROL* make_check_flag(const CONTROLSPEC& spec);
DLGCONTROL* wrap_check_button(HWND window);
