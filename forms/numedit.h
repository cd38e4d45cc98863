#pragma once
// Numbers typed into edits and shown with units: INTEDIT for 16- and 32-bit integers (kinds
// 0x83 EDITSHORT, 0x84 EDITLONG), usually lengths in steps of a unit scale (10 nm units per
// step) shown in a display unit, and FPTEDIT for reals (0x85 EDITFLOAT, 0x86 EDITDOUBLE) and
// angles (0x91 EDITANGLE, bound to 16-bit tenths of a degree). Both check a range and explain
// a bad value with a numbered warning naming the field, and both step their value for the spin
// edits (spinedit.h).
//
// An edit with the flag letter S also takes an arithmetic expression where a number is
// expected ("2*(3+4)", "e24(4.6)", core/expression.h): its value is in the display unit of a
// length edit; an expression that cannot be computed is warned about (62222) with the reason.
//
// INTEDIT parameters (after NAME,FLAGS): UNIT,MINIMUM,MAXIMUM,VALUE
//   UNIT      a unit token (NU BA NM UM TH MM CM PT IN FT YD M, case-sensitive), "AP" (1), a
//             number (the scale itself) or "*" (the scale from the arguments); empty: plain
//   MINIMUM   "*" (an argument) or a length read in steps of the scale (a bare number is steps,
//   MAXIMUM   a number with a unit is converted) or a plain number; empty keeps the type's
//             limit. Equal limits select a range by code: 1 positive, 2 zero or positive,
//             3 negative, 4 zero or negative; any other equal pair means no range
//   VALUE     bound: the variable from the arguments; "*" an argument; "-" 0; else as above
// FPTEDIT parameters: VALUE,FORMAT,DECIMALS,MINIMUM,MAXIMUM
//   VALUE     bound: the variable; "*" a real argument; else a real
//   FORMAT    "*" (a text argument) or a printf format of one real beginning "%" (at most 5
//             characters); otherwise the number is shown in engineering form
//   DECIMALS  "*" or a number (default 3), read only without a "%" format
//   MINIMUM   "*" or a real; empty keeps the default (-360 and 360 for angles, else 0 and 0:
//   MAXIMUM   no range); equal limits select a range by code as above, between the type's
//             smallest positive value and its largest
#include <cstdint>
#include <string>

#include "forms/textedit.h"

// The flag letter S: the edit takes an arithmetic expression.
constexpr uint32_t CTL_EXPRESSIONS = CTL_S;

class NUMEDIT : public EDITBASE {
public:
    explicit NUMEDIT(HWND window) : EDITBASE(window) {}
    // Reads the class parameters at the cursor (left after the last field it took).
    virtual void parse_parameters(const char*& cursor, FORM* form) = 0;

protected:
    // " for 'label'" when the form answers DM_GETLABEL with a label, else "".
    std::string label_phrase();
    // After a failed check: the edit takes the focus with its text selected.
    void refocus();
};

class INTEDIT : public NUMEDIT {
public:
    // From a template item; type 'S' or 'L'.
    INTEDIT(const CONTROLSPEC& spec, char type);
    // Around a window, with the defaults (create_int_edit).
    INTEDIT(HWND window, char type);

    int on_command(WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override;
    void transfer(int direction) override;
    // With a scale: the length in steps read with the display unit as default unit (text after
    // the number only as the unit text given); without: the base's plain number.
    int get_int(int32_t& out, const char* unit) override;
    // With a scale: the length in its display unit (which it keeps for reading); without: the
    // number and the kept unit text. The selection is kept; D stores at once.
    void set_int(int32_t value, const char* unit) override;
    void parse_parameters(const char*& cursor, FORM* form) override;

    // Adds delta: mode 1 wraps into the range, 2 clamps into it (an empty range leaves the sum);
    // shows the value and marks the edit changed. 1 when the value changed.
    int step(int64_t delta, int mode);
    void set_range(int32_t low, int32_t high);

    char type = 'L';
    int32_t minimum, maximum;
    int range_code = 0; // 1-4 when the template chose the range by its code
    int32_t display_unit = 0;
    int32_t scale = 0; // 10 nm units per step; 0 a plain number
    char unit_text[5] = {};

protected:
    // The value as typed: 0 read, 1 unreadable, 2 a number beyond the type, 3 an expression
    // that cannot be computed (its reason in error).
    int read_value(int64_t& out, std::string* error);
    int32_t type_min() const;
    int32_t type_max() const;
    bool empty_range() const { return minimum == maximum; }

    void* variable_ = nullptr;
};

class FPTEDIT : public NUMEDIT {
public:
    // From a template item; type 'F', 'D' or 'A'.
    FPTEDIT(const CONTROLSPEC& spec, char type);
    FPTEDIT(HWND window, char type);

    int on_command(WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override;
    void transfer(int direction) override;
    // The number (an angle's degree sign counts as a blank), then only the kept unit text.
    int get_real(double& out, const char* unit) override;
    // The value printed with the format, or in engineering form with the decimals, and the
    // kept unit text. A value set so is stored back like a typed one.
    void set_real(double value, const char* unit) override;
    void parse_parameters(const char*& cursor, FORM* form) override;

    int step(double delta, int mode);
    // The value shown as loaded (not marked changed: an untouched edit stores nothing).
    void show(double value);

    char type = 'D';
    double minimum = 0, maximum = 0;
    int range_code = 0;
    char format[6] = {};
    int decimals = 3;
    char unit_text[5] = {};

protected:
    int read_value(double& out, std::string* error);
    // The type's smallest positive value and its largest.
    double type_small() const;
    double type_large() const;
    void put_text(double value);

    void* variable_ = nullptr;
};

// An "edit" child window (WS_EX_NOPARENTNOTIFY, 1 x 1) owned by a new numeric edit showing 0.
INTEDIT* create_int_edit(HWND parent, DWORD style, int id, char type);
FPTEDIT* create_real_edit(HWND parent, DWORD style, int id, char type);

// The constructors of the kind table.
DLGCONTROL* make_int_edit(const CONTROLSPEC& spec);
DLGCONTROL* make_real_edit(const CONTROLSPEC& spec);
