#pragma once
// COMBOBOX: a combo box (simple, drop-down or drop-down list) as a form control, bound to a
// caller's variable holding an index, a number shown as text, a byte or a text. BRUSHCOMBO and
// PENCOMBO offer the fill and line styles of graphic styles as owner-drawn samples, bound to a
// style code byte. The combo forwards keys, focus changes, selection changes and double clicks
// to its form (the DM_CB* notifications below), so that form callbacks can react.
//
// Parameter text (template kinds 0x9A, 0xA4, 0xA5), after the common head:
//   COMBOBOX:  FLAGS,VALUE,SOURCE
//     FLAGS   '-' nothing; I, B, T, V the value kind; N an extra first item "(None)"
//     VALUE   bound (D or U): the variable is the next argument; else '*' the next argument
//             (I, V: the value; T: a text), or the value written here (T: a text of at most
//             63 characters; I, V: a decimal number)
//     SOURCE  D array of texts + pointer to its int32 count; W array + count; S array, count
//             (-1: up to an empty text) and record size (packed records); R the items written
//             here, separated by commas (a backslash takes the next character as it is)
//   BRUSHCOMBO, PENCOMBO: the value kind (normally S); bound: the variable is the next argument.
//
// Indexes given and answered never count "(None)"; -1 selects it (or nothing without it).
// Every store into a caller's variable is bounded by the variable's size; an index outside the
// list selects nothing and leaves the variable as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/dlgcontrol.h"
#include "forms/formargs.h"
#include "forms/itemsource.h"

class PTRARRAY;
struct CONTROLSPEC;

// Notifications to the form (wParam the combo's id unless said otherwise).
constexpr UINT DM_CBSELCHANGE = 0x650;  // a drop-down list's index changed: old << 16 | new
constexpr UINT DM_CBKEYDOWN = 0x651;    // wParam key << 16 | id, key data: nonzero swallows it
constexpr UINT DM_CBKEYUP = 0x652;      // the same
constexpr UINT DM_CBCHAR = 0x653;       // wParam character << 16 | id, key data
constexpr UINT DM_CBSYSCOMMAND = 0x654; // the command (flag S)
constexpr UINT DM_CBFOCUS = 0x655;      // 1 gained, 0 lost
constexpr UINT DM_CBCHANGE = 0x656;     // the new index, -1 for a change of the edit's text
constexpr UINT DM_CBDBLCLK = 0x657;     // the position (flag d)
constexpr UINT DM_CBCANCELMODE = 0x658; // the combo window
constexpr UINT DM_CBSELECTING = 0x659;  // the new index, asked before the change is stored

// Selection policies of set_items and its kin (n >= 0 selects item n).
enum : int {
    COMBO_SELECT_NONE = -1,         // nothing ("(None)" when present)
    COMBO_SELECT_OLD_TEXT = -2,     // the item with the old window text, else nothing
    COMBO_SELECT_OLD_OR_FIRST = -3, // that item, else the first, else nothing
    COMBO_KEEP_SELECTION = -4,      // the index selected before
    COMBO_RESTORE_TEXT = -5,        // the old window text and its edit selection
    COMBO_SELECT_OLD_TEXT_TOO = -6, // as -2
};

class COMBOBOX : public DLGCONTROL {
public:
    // A combo around an existing window (a template item, a common dialogue's combo); set_up
    // makes it one.
    explicit COMBOBOX(HWND window);
    // A combo made by the program without a template: a new window of class "COMBOBOX" that it
    // owns and destroys, set up.
    COMBOBOX(HWND parent, int id, uint32_t flags, DWORD style);
    ~COMBOBOX() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int on_command(WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // ---- The combo's own operations ----
    // The index of the item with that text (-1 when none); "(None)" is never found.
    virtual int find_text(const char* text, int ignore_case);
    // Selects the item with that text; an unknown text selects "(None)" (or nothing) and
    // answers 0.
    virtual int select_text(const char* text);

    // Binds a text buffer (kind T) with a text limit (at most size - 1), and loads it.
    void bind_text(char* buffer, size_t size, int limit);
    template <size_t N> void bind_text(char (&buffer)[N]) { bind_text(buffer, N, static_cast<int>(N) - 1); }
    // Binds a 32-bit index (kind I), and loads it.
    void bind_variable(int32_t* index);

    // Replaces every item (redrawing off meanwhile) by the texts at the offset inside each
    // element, then selects by the policy; a bound combo (D) stores its value.
    void set_items(const void* const* array, int32_t count, size_t offset, int policy);
    void set_items(const char* const* texts, int32_t count, int policy) {
        set_items(reinterpret_cast<const void* const*>(texts), count, 0, policy);
    }
    // The same from a sorted name list, and from packed records (count -1: to an empty text).
    void fill_from_list(const PTRARRAY& list, size_t offset, int policy);
    void fill_from_packed(const void* records, size_t stride, int32_t count, int policy);
    void set_texts(const ITEMTEXTS& texts, int policy);

    // 0 for an index outside the list (nothing changes); a bound combo (D) stores at once.
    int select(int index);
    int current();
    // The current item's text, an item's text, the window text ("" for "(None)"): in the
    // combo's own buffer, valid until the next call.
    const char* current_text();
    const char* item_text(int index);
    const char* window_text();
    int count();
    // Appends an item with its data; its index.
    int add_with_data(const char* text, LPARAM data);
    // The data of an item (0 outside the list).
    LPARAM item_data(int index);

    // Font, size, edit child and colours; subclasses the window. three_d: the control has the
    // 3-D look (also when its form is about to give it).
    void set_up(bool three_d);
    // Puts the "(None)" entry first (before the items are filled).
    void add_none_entry();
    // Takes the variable for the value kind (its size checked by the caller) without touching
    // the flags, and loads it.
    void set_variable(FORMVARIABLE variable, char kind);

    // The height of a sample text in the combo's font, and the height of the field that shows
    // the chosen item (the sample + 2, + 7 without the flat look).
    int sample_text_height();
    int edit_field_height();

    // The value kind: 'I', 'B', 'V', 'T', 'S' or '-'.
    char value_kind = '-';
    // Set for combos made by the program without WS_BORDER: no 3-D frame of its own.
    bool no_frame = false;

protected:
    // Stores the value into a bound variable; loads it.
    void store_value();
    void load_value();
    int none_offset() const { return none_text_.empty() ? 0 : 1; }
    bool has_edit() const { return edit_ != nullptr; }
    FORMVARIABLE variable_;
    std::string buffer_;
    std::string none_text_;
    HWND edit_ = nullptr;
    int last_index_ = -1;
    int text_limit_ = -1;

private:
    friend class COMBOEDITHOOK;
    // The edit child's messages, before its own procedure; handled says the answer is final.
    LRESULT edit_message(UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
    // Offers a key or character to the form: true when it swallowed it.
    bool offer_key(UINT message, WPARAM wparam, LPARAM lparam);
    void focus_changed(bool gained);
    void selection_changed(bool edit_change);
    void draw_border();
    WINDOW* edit_hook_ = nullptr;
};

// A combo of graphic style codes: the items carry their code as item data and are drawn as a
// sample of the fill (BRUSHCOMBO) or line (PENCOMBO) with the name beside it.
class STYLECOMBO : public COMBOBOX {
public:
    // Binds the style code byte (kind S), and loads it.
    void bind_code(uint8_t* code);
    // The index of the item with that code, or -1.
    int find_code(uint8_t code);
    LRESULT on_draw(DRAWITEMSTRUCT* item) override;
    bool pens() const { return pens_; }
    // Fills the style items and sets the item heights.
    void fill_styles();

protected:
    STYLECOMBO(HWND window, bool pens) : COMBOBOX(window), pens_(pens) {}

private:
    bool pens_;
};

class BRUSHCOMBO : public STYLECOMBO {
public:
    explicit BRUSHCOMBO(HWND window) : STYLECOMBO(window, false) {}
};

class PENCOMBO : public STYLECOMBO {
public:
    explicit PENCOMBO(HWND window) : STYLECOMBO(window, true) {}
};

// The brush codes (style in the low 4 bits, hatch in the high 4) and pen styles offered.
struct STYLEITEM {
    const char* name;
    uint8_t code;
};
extern const STYLEITEM brush_items[8];
extern const STYLEITEM pen_items[6];

// The constructors of kinds 0x9A (COMBOBOX) and 0xA4/0xA5 (BRUSHCOMBO, PENCOMBO).
DLGCONTROL* make_combo_box(const CONTROLSPEC& spec);
DLGCONTROL* make_style_combo(const CONTROLSPEC& spec);
// The common-dialogue wrapper of combo boxes.
DLGCONTROL* wrap_combo_box(HWND window);
