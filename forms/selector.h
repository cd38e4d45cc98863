#pragma once
// SELECTOR: a list box (single, multiple or extended selection) as a form control. It can be
// bound to a caller's variable in several shapes, reports selection changes, keys and double
// clicks to its form (the DM_LB* notifications below), lets the user reorder the selected items
// (Ctrl+T to the top, Ctrl+U up, Ctrl+D down, or a press on an item's edge, shown by the cursor
// "LBXDROP"), and tells the item under the pointer for tooltips (LIST_ITEM_TIP). CHECKSEL is a
// SELECTOR drawn as a list of check boxes, where selected means checked.
//
// Parameter text (template kinds 0x98, 0x99), after the common head: VALUE,SOURCE[,TEXT]
//   VALUE   bound (D or U): the kind letter ('*': a character from the arguments), then the
//           variable is the next argument (not for P); not bound: '*' the initial selection
//           from the arguments, '-' none, else a decimal number (the index of a single-selection
//           list; nonzero selects every item of a multiple-selection list)
//   SOURCE  kind P: a count ('*' from the arguments, '-' none, else decimal) and that many pairs
//           of arguments (the item's text, a pointer to its int32 flag); otherwise D an array of
//           texts and a pointer to its int32 count, W an array and the count (a negative count:
//           the array is packed texts, each NUL-terminated, ending with an empty text)
//   TEXT    the list's window text
//
// Bound kinds: a single-selection list stores its index (int32, -1 none) whatever the letter;
// a multiple-selection list: I the selected indexes into an int32 array, -1 terminated (as
// many as the array holds); B one int32 flag per item; D an int32 mask of items 0-31; P each
// item's own flag. Every store stays within the variable's size.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/dlgcontrol.h"
#include "forms/formargs.h"
#include "forms/itemsource.h"

class PTRARRAY;
struct CONTROLSPEC;

// Notifications to the form (wParam the list's id unless said otherwise).
constexpr UINT DM_LBSELCHANGE = 0x610;  // single: old index << 16 | new index; multiple: -1
constexpr UINT DM_LBDBLCLK = 0x611;     // the position minus 0x10000
constexpr UINT DM_LBKEYDOWN = 0x612;    // wParam key << 16 | id, key data: nonzero swallows it
constexpr UINT DM_LBKEYUP = 0x613;      // the same
constexpr UINT DM_LBCHAR = 0x614;       // wParam character << 16 | id, the character
constexpr UINT DM_LBSYSCOMMAND = 0x615; // the command (flag S)
constexpr UINT DM_LBFOCUS = 0x616;      // the list window
constexpr UINT DM_LBSAMECLICK = 0x617;  // a click left the selection as it was: the mouse message
constexpr UINT DM_LBSAMEKEY = 0x618;    // a key left the selection as it was: the key
constexpr UINT DM_LBCANCELMODE = 0x619; // cancel mode while a popup is shown: the list window

// Asked of a list with a LISTITEMTIP record in lParam: answers 1 with the record filled when
// the pointer is over an item (the frame's tooltips).
constexpr UINT LIST_ITEM_TIP = 0x52C;
struct LISTITEMTIP {
    std::string text;      // the item's text
    int32_t command = -1;  // no command
    int32_t parameter = 0; // and no parameter
    RECT item{};           // the item's rectangle, screen coordinates
};

// Selection policies of set_items and its kin for a single-selection list (n >= 0 item n).
enum : int {
    LIST_SELECT_NONE = -1,
    LIST_SELECT_OLD_TEXT = -2,     // the item with the previously selected text, else nothing
    LIST_SELECT_OLD_OR_FIRST = -3, // that item, else the first
    LIST_SELECT_OLD_OR_INDEX = -4, // that item, else the previous index (at least 0)
};

// Modes of move_selected.
enum : int { MOVE_TO_TOP = 0, MOVE_UP = 1, MOVE_DOWN = 2, MOVE_TO_BOTTOM = 3, MOVE_BEFORE = 4 };

// Where the pointer is against the items (hit_edge).
enum : int { EDGE_NO_ITEM = 0, EDGE_INSIDE = 1, EDGE_TOP = 2, EDGE_BOTTOM = 3 };

class SELECTOR : public DLGCONTROL {
public:
    // A list around an existing list box (a template item, a common dialogue's list); set_up
    // makes it one.
    explicit SELECTOR(HWND window);
    // A list made by the program without a template: a new list box it owns, set up.
    SELECTOR(HWND parent, int id, uint32_t flags, DWORD style);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // Font, size and the single-selection flag; subclasses the window.
    void set_up();
    // Binds the variable with its kind (sets D) and loads it.
    void bind(FORMVARIABLE variable, char kind);
    // Takes the variable and kind without touching the flags, and loads it.
    void set_variable(FORMVARIABLE variable, char kind);

    int add(const char* text, LPARAM data, int select);
    // Inserts at the position (appends for a sorted list) with the flag's pointer as its data,
    // selected when the flag is nonzero; the index.
    int add_flagged(const char* text, int32_t* flag, int position);

    // Replace every item (redrawing off meanwhile) by the texts at the offset inside each
    // element; a single-selection list then selects by the policy (a multiple-selection list
    // is left without selection); a bound list (D) stores its value.
    void set_items(const void* const* array, int32_t count, size_t offset, int policy);
    void set_items(const char* const* texts, int32_t count, int policy) {
        set_items(reinterpret_cast<const void* const*>(texts), count, 0, policy);
    }
    void fill_from_list(const PTRARRAY& list, size_t offset, int policy);
    void fill_from_packed(const void* texts, size_t length, int32_t count, int policy);
    void set_texts(const ITEMTEXTS& texts, int policy);

    // Keeps the item's data and the selection.
    void replace_item(int index, const char* text);
    // Deletes the selected items; with select_next the item after the first deleted one (or
    // the first item) becomes selected.
    void delete_selected(int select_next);
    // Moves an item with its data and selection to before the item `to`; its new index (to - 1
    // when moving down). A failed insert appends the item.
    int move_item(int from, int to);
    // Moves the selected items (MOVE_*; target for MOVE_BEFORE), keeping their order and their
    // selection; a block already at an end does not move.
    void move_selected(int mode, int target);

    // Selection changes store into a bound variable (D) at once. Those that need a multiple-
    // selection list answer 0 and change nothing on a single-selection list.
    int select(int index);
    int select_text(const char* text);
    int select_all(int on);
    int select_indexes(const int32_t* indexes, size_t capacity);
    int select_flags(const int32_t* flags, size_t count);
    int select_mask(uint32_t mask);
    int find_text(const char* text);
    // In the list's own buffer, valid until the next call.
    const char* item_text(int index);
    int count();
    int current();
    int selected_count();
    // The selected indexes, as many as fit (capacity); their number.
    int selected_items(int32_t* out, size_t capacity);
    int selected_flags(int32_t* out, size_t count);
    uint32_t selected_mask();
    int focus_item();
    int max_item_width();
    bool is_single() const { return single_; }
    // Against the pointer: EDGE_NO_ITEM, EDGE_INSIDE, EDGE_TOP or EDGE_BOTTOM (within 2 pixels
    // of the item's edge), with the item's index.
    int hit_edge(int& index);

    // Set by composite controls while they show a popup over the list.
    bool popup_shown = false;
    char value_kind = 0;

protected:
    void store_value();
    void load_value();
    // The selection to compare before and after a key or click.
    std::vector<int> selection_now();
    void report_change(const std::vector<int>& before, UINT same_message, LPARAM same_lparam);
    bool offer_key(UINT message, WPARAM wparam, LPARAM lparam);
    int fill_tip(LISTITEMTIP* tip);
    // Selects the item in the window (alone in a single-selection list), without storing.
    void mark_selected(int index);
    bool is_selected(int index);
    FORMVARIABLE variable_;
    std::string buffer_;
    int last_selection_ = -1;
    bool single_ = true;
    std::vector<int> pressed_selection_;
    bool pressed_ = false; // a button went down on the list: its release reports
};

class CHECKSEL : public SELECTOR {
public:
    explicit CHECKSEL(HWND window) : SELECTOR(window) {}
    // The item height and the face background; after SELECTOR::set_up.
    void set_up_checks();
    LRESULT on_draw(DRAWITEMSTRUCT* item) override;
    // The background of the rows: the face colour, or the window colour with flag 1.
    HBRUSH row_brush();
};

// The constructors of kinds 0x98 (SELECTOR) and 0x99 (CHECKSEL).
DLGCONTROL* make_selector(const CONTROLSPEC& spec);
// The common-dialogue wrapper of list boxes.
DLGCONTROL* wrap_list_box(HWND window);
