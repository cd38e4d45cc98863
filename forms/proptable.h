#pragma once
// PROPTABLE (template kind 0xAC, PROPTBL): a scrolling grid of name and value pairs with a
// narrow third column for the row's state ("N,V", "V", "N" or nothing for the states 0 to 3).
// The user selects rows with the mouse (Ctrl toggles, a drag selects a range), edits a name or
// a value in place in an edit window laid over the cell (Up, Down, Tab and Shift+Tab move it,
// Enter keeps the text, Esc drops it), steps a row's state by clicking its state cell and
// deletes the selected rows with Delete. Esc in the table cancels the form.
//
// Parameter text (after NAME,FLAGS): an optional section name (a field beginning with a letter
// or a digit, at most 31 characters); then a bound table (D or U) takes a pointer from the
// arguments and keeps it, otherwise "*" takes a text from the arguments or the rest of the
// field is the window text. The table starts with 20 rows "Property %d" = "Value %d"; the form
// reads and replaces the rows through rows() and set_rows(): the table stores nothing itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"

struct PROPROW {
    std::string name;
    std::string value;
    uint32_t selected = 0;
    uint16_t state = 0; // 0 to 3
};

class PROPTABLE : public DLGCONTROL {
public:
    explicit PROPTABLE(const CONTROLSPEC& spec);
    ~PROPTABLE() override;
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // With keep the edit window's text (at most 1023 characters) replaces the edited name or
    // value; with close the edit window goes and the table repaints.
    void end_edit(int keep, int close);
    // Sets the flags of the rows from anchor to row to on (the other rows off when asked);
    // whether any flag changed.
    bool select_range(int anchor, int row, int on, int others_off);
    bool select_all(int on);
    // Opens the edit window over a cell (column 0 name, 1 value).
    void begin_edit(int row, int column);

    const std::vector<PROPROW>& rows() const { return rows_; }
    void set_rows(std::vector<PROPROW> rows);
    // The row at a client point's y, or -1.
    int row_at(int y) const;

    char section[32] = {};
    void* bound = nullptr; // kept for the form
    int first_visible = 0;
    int visible_rows = 0;
    int pressed_row = -1;
    int row_height = 1;
    int name_right = 0;
    int value_right = 0;
    POINT press_point{0, 0};
    HWND edit_window = nullptr;
    int edit_row = -1;
    int edit_column = 0;

private:
    void layout();
    void paint(HDC device);
    void scroll_to(int first);
    void on_edit_key(int key);
    void delete_selected();
    RECT cell_rect(int row, int column) const;
    LRESULT edit_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::vector<PROPROW> rows_;
    std::unique_ptr<WINDOW> edit_hook_;
    bool dragging_ = false;
    bool ctrl_press_ = false;
};

DLGCONTROL* make_property_table(const CONTROLSPEC& spec);
