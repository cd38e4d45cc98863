#pragma once
// What the two report windows of the checks share ("Design Rule Errors" and "Connectivity
// Errors"): a popup tool window over the main window holding a report list view that fills it,
// rows added and removed as the reports come and go, label editing refused, the background not
// erased (the list covers it), and a close that hides the window (the subclass says what else
// it does). The window is made hidden and shows itself when a row arrives.
//
// The window object lives for the whole run; its window is made once by the user-interface
// construction (create_window) and may be destroyed again (destroy_window). Without a window
// the object keeps only its own record of the rows.
#include <cstdint>

#include "forms/window.h"

struct NMHDR;

class ERRORWINDOW : public WINDOW {
public:
    // A column: its header text and width in pixels (0: fitted to the header).
    struct COLUMN {
        const char* text;
        int width;
    };
    // The list view's child identifier.
    static constexpr int LIST_ID = 1;

    ERRORWINDOW(const char* title, const COLUMN* columns, int column_count);
    ~ERRORWINDOW() override;

    // The window hidden, a third of the parent's client area in each direction, at its top right
    // corner less 8 pixels; minimise and maximise disabled. 1 when made (also when it existed).
    int create_window(HWND parent);
    void destroy_window();
    HWND list() const { return list_; }

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    // A row at the end with its texts (one per column) and parameter; the window is shown.
    void append_row(const char* const* texts, LPARAM param);
    void delete_row(int row);
    int row_count() const;
    // The row whose parameter is the value, or -1.
    int find_row(LPARAM param) const;
    void fit_column(int column);
    // The text of a cell, cut to the buffer.
    void row_text(int row, int column, char* buffer, int size) const;

    // The list view's notifications other than label editing (answered 0 by default), and the
    // close (hidden by the base before).
    virtual LRESULT on_notify(NMHDR& header);
    virtual void on_close();

private:
    const char* title_;
    const COLUMN* columns_;
    int column_count_;
    HWND list_ = nullptr;
};

// Posts to the main window of the routing hooks; nothing when there is none.
void post_to_main_window(UINT message, WPARAM wparam, LPARAM lparam);
