#pragma once
// LISTVIEW: a list view in report view (class "SysListView32") for forms that show tables
// (template kind 0xB0): columns and rows, columns sized to their contents, rows sorted by a
// column, a centred text while the list is empty, and one cell edited in place by an edit or a
// drop-down combo laid over it, with Tab, Shift+Tab, Up and Down moving between cells.
//
// The form places the in-place editor (begin_cell_edit, begin_cell_combo, or one of its own
// recorded with set_editor); the list keeps it and ends it: Enter, or the editor losing the
// focus, a scroll, a press on the list, a header column resized or clicked, keeps the new
// text; Esc, or DM messages 0x619 and 0x658 from the editor, drops it. A changed text is first
// offered to the form (DM_LVCELLCHANGED), which may refuse it.
//
// Parameter text, after the kind byte: only the common head (NAME,FLAGS). Flags: L reports
// mouse buttons (DM_LVMOUSE), S system commands (as the static control), h the pointer (the
// hover message).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/dlgcontrol.h"

class FORMARGCURSOR;
class COMBOBOX;
struct CONTROLSPEC;

// Notifications to the form (wParam the list's id unless said otherwise).
constexpr UINT DM_LVMOUSE = 0x710;       // LVMOUSE record: a nonzero answer consumes the message
constexpr UINT DM_LVNAVIGATE = 0x711;    // posted; wParam id | letter << 16, lParam item << 16 | subitem
constexpr UINT LV_ENDEDIT = 0x712;       // to the list itself (posted): end the edit, wParam keep
constexpr UINT DM_LVCELLCHANGED = 0x713; // LVCELLCHANGE record: a nonzero answer refuses the change
constexpr UINT DM_LVPAINTED = 0x714;     // the updated rectangle, after each paint

// The ids of the in-place editors.
constexpr int LV_EDIT_ID = 0x7F00, LV_COMBO_ID = 0x7F01;

// Letters of DM_LVNAVIGATE.
constexpr char LV_NEXT_CELL = 'R', LV_PREVIOUS_CELL = 'L', LV_ROW_ABOVE = 'U', LV_ROW_BELOW = 'D';

struct LVMOUSE {
    HWND window;
    UINT message;
    WPARAM keys;
    int x, y;
    int item, subitem;
};

struct LVCELLCHANGE {
    HWND list;
    int item, subitem;
    const char* old_text;
    const char* new_text;
};

class LISTVIEW : public DLGCONTROL {
public:
    // Only the common head is read (NAME,FLAGS); the list's font is the lists' font slot; the
    // window is put into report view and subclassed.
    LISTVIEW(FORMARGCURSOR* args, HWND window, const char* params);
    // Ends an edit without keeping it.
    ~LISTVIEW() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Justification 'R' right, 'C' centre, else left; the column's index.
    int insert_column(const char* text, char justification, int width, int index);
    void delete_columns();
    int column_count();
    // Each column (column -1: all) fitted to its contents (and header, by_header), then widened
    // to minimum_width when narrower; redrawing is off meanwhile.
    void fit_columns(int column, int minimum_width, int by_header);
    // The rows in ascending byte order of the column's texts; rows are exchanged whole (data,
    // states other than the selection, every column's text).
    void sort_by_column(int column);
    // Whether the row went to that index.
    bool insert_item(int index, const char* text, LPARAM data);
    int item_count();
    LPARAM item_data(int item);
    // In the list's own buffer, valid until the next call.
    const char* item_text(int item, int subitem);
    int item_text_length(int item, int subitem);
    void set_item_text(int item, int subitem, const char* text);
    void select_all(int on);
    int focused_item();
    void set_item_selected(int item, int on);
    // The text shown centred while the list is empty (at most 1023 characters); a null format
    // clears it.
    void set_empty_text(int repaint, const char* format, ...) __attribute__((format(printf, 3, 4)));
    const char* empty_text() const { return empty_text_.empty() ? nullptr : empty_text_.c_str(); }
    // The cell at a client point: the item (-1 none) and subitem; the item.
    int hit_test(int x, int y, int& item, int& subitem);

    // Records an in-place editor placed over a cell (an edit of id 0x7F00 or a combo of id
    // 0x7F01, a child of the list): the list owns it from now on. After a changed text the
    // column is fitted to autosize_minimum (0: not) and with sort the rows are sorted again.
    void set_editor(DLGCONTROL* editor, int item, int subitem, int autosize_minimum, bool sort);
    // An edit over the cell holding its text, focused; null for a cell outside the list.
    DLGCONTROL* begin_cell_edit(int item, int subitem, int autosize_minimum = 0, bool sort = false);
    // A drop-down list over the cell with the choices, the cell's text selected, focused.
    COMBOBOX* begin_cell_combo(int item, int subitem, const std::vector<std::string>& choices,
                               int autosize_minimum = 0, bool sort = false);
    // Ends the in-place edit; with keep a changed text is offered to the form and, unless it
    // refuses, stored in the cell.
    void end_edit(int keep);
    bool editing() const { return editor_ != nullptr; }
    int edited_item() const { return edit_item_; }
    int edited_subitem() const { return edit_subitem_; }

    COLORREF background = 0;

private:
    void swap_rows(int a, int b);
    RECT cell_rect(int item, int subitem);
    void post_end(int keep);
    LRESULT editor_key(WPARAM wparam);
    LRESULT draw_combo_item(DRAWITEMSTRUCT* item);
    void paint_empty_text();

    std::string buffer_;
    std::string empty_text_;
    int anchor_ = -1, current_ = -1;
    int edit_item_ = -1, edit_subitem_ = -1;
    DLGCONTROL* editor_ = nullptr; // the edit or the combo in place
    bool editor_is_combo_ = false;
    int autosize_minimum_ = 0;
    bool sort_after_edit_ = false;
    RECT edit_rect_{};
    HBRUSH background_brush_ = nullptr;
    bool ending_ = false;
};

// The constructor of kind 0xB0.
DLGCONTROL* make_list_view(const CONTROLSPEC& spec);
