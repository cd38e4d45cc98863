#pragma once
// The application's selector controls of forms: the layer selector (LAYERSEL, layerbar.h), the
// style selector, the net selector and the check list of netlist parts. The forms toolkit hands
// the template kinds 0x01-0x04 to create_selector_control through the editor's FORMSHOOKS.
//
// Parameter text of the kinds 0x01-0x04, after the common head (=NAME,FLAGS,...):
//   LETTER,KIND
//     LETTER  T the bound variable is a text buffer (the entry's name), I an int32 index,
//             anything else the entry's value (LAYERSEL a LAYERSET, STYLESEL a STYLE*, NETSEL a
//             NET); the check list takes SELECTOR's letters (I indexes, B flags, else a mask)
//     KIND    a decimal number, or "*" for an integer taken from the form's arguments (after the
//             bound variable)
// A bound control (D or U) takes its variable as the next argument.
#include <cstdint>

#include "forms/combobox.h"
#include "forms/formargs.h"
#include "forms/selector.h"

class FORM;
class STYLE;
class NETLISTPART;

// Control kinds of form templates built here.
enum : uint8_t { KIND_LAYERSEL = 1, KIND_STYLESEL = 2, KIND_NETSEL = 3, KIND_CHPSEL = 4 };

// A drop-down list of {name, value} entries (the value is the item data) bound to a text, an
// index or a value: the base of the layer, style and net selectors.
class ENTRYCOMBO : public COMBOBOX {
public:
    // Around a template item.
    explicit ENTRYCOMBO(HWND window);
    // A list of its own (the layer bar's).
    ENTRYCOMBO(HWND parent, int id, DWORD style);

    // Takes the variable and its binding letter (loaded by the next transfer).
    void bind(FORMVARIABLE variable, char letter);
    // Loading selects the bound entry (T by name, I by index, else by value); storing writes
    // the name, the index or the value of the selected entry. With nothing selected a bound name
    // stays as it was and an index becomes -1.
    void transfer(int direction) override;
    int on_command(WPARAM wparam, LPARAM lparam) override;

    // The entry with that value, -1 when none.
    int find_value(uintptr_t value);
    // Item heights from the list font; the dropped list shows at most `rows` entries.
    void size_items(int rows);

    char binding() const { return binding_; }
    // The first entry stands for "none" (its name binds as an empty text).
    bool has_default_entry() const { return default_entry_; }

protected:
    // The value of the bound variable, false when it cannot be read (too small).
    virtual bool read_bound(uintptr_t& value) = 0;
    // Writes the value of the selected entry (index -1: nothing is selected; the style and net
    // selectors then leave the variable as it was, the layer selector writes the empty set).
    virtual void write_bound(int index) = 0;
    // Loading a value that no entry holds.
    virtual void select_missing(uintptr_t) {}
    FORMVARIABLE bound_{};
    char binding_ = 0;
    bool default_entry_ = false;
};

// Style selector kinds: 0-6 the pad styles of that type code, 7 through-hole (0-2), 8 SMT
// (4-6), 9 every pad type 0-7, 10 trace styles, 11 via styles (8, 9); bit 0x80 puts the default
// entry first. The entries are sorted by name.
class STYLESEL : public ENTRYCOMBO {
public:
    using ENTRYCOMBO::ENTRYCOMBO;
    void fill(int kind);
    // Selects the style (null: the default entry); 1 when found.
    int select_style(const STYLE* style);
    STYLE* style();

protected:
    bool read_bound(uintptr_t& value) override;
    void write_bound(int index) override;
};

// Net selector: the design's nets by name, never the reserved "{...}" names; kinds 0-255
// without any of the low seven bits leave out the generated "#" and "%" nets (except the bound
// net); bit 0x80 puts the default entry first.
class NETSEL : public ENTRYCOMBO {
public:
    using ENTRYCOMBO::ENTRYCOMBO;
    void fill(int kind);
    // Selects the net (null: the default entry); 1 when found.
    int select_net(const char* net);
    const char* net();

protected:
    bool read_bound(uintptr_t& value) override;
    void write_bound(int index) override;
};

// The check list of the design's netlist parts (item data the part), each row also showing
// the part's package name.
class CHPSEL : public CHECKSEL {
public:
    explicit CHPSEL(HWND window) : CHECKSEL(window) {}
    void fill();
    NETLISTPART* part(int index);
    LRESULT on_draw(DRAWITEMSTRUCT* item) override;
};

// The factory of the kinds 0x01-0x04 (null for any other kind).
DLGCONTROL* create_selector_control(FORM& form, uint8_t kind, int id, const char* caption, HWND window);
// "LAYERSEL", "STYLESEL", "NETSEL", "CHPSEL" for 1-4, else "UNKNOWN".
const char* selector_control_type_name(int kind);
