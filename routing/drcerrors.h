#pragma once
// The report windows of the checks and what they post to the main window.
//
// "Design Rule Errors" (DRCERRORS) lists the design-rule markers on the board, one row each with
// the marker's name and its required and actual clearance. A marker lists itself when it is
// attached to the design and unlists itself when it is detached or destroyed; clearing the list
// (or closing the window) deletes every listed marker from the design. Selecting a row tags its
// marker; a click asks the main window to bring the marker into view (MSG_GO_TO_MARKER).
//
// "Connectivity Errors" (CONNERRORS) lists pairs of pins whose connection is missing or extra; a
// double click tags the two pins and what joins them (or should) and asks the main window to
// show both (MSG_ZOOM_TO_POINTS). Nothing in the program reports such pairs yet, so it stays
// hidden.
//
// Both windows are made once by the user-interface construction (create_window on the
// objects of drc_errors() and conn_errors()); without them the lists are kept all the same.
#include <cstdint>
#include <vector>

#include "routing/errorwindow.h"

class DRCMARKER;
struct PADREC;

// Posted to the main window. MSG_ZOOM_TO_POINTS: PostMessageWithData with two POINTs (the
// pins' positions), lParam 0. MSG_GO_TO_MARKER: wParam a zoom factor (0 the default), lParam
// the marker's serial number, which find_drc_marker turns back into the marker when it is
// still on the board.
constexpr UINT MSG_ZOOM_TO_POINTS = 0x5A0;
constexpr UINT MSG_GO_TO_MARKER = 0x5A1;
// The zoom factor of a double click on a marker's row.
constexpr WPARAM MARKER_ZOOM = 1000;
// The command word (WM_COMMAND's wParam) that asks the main window to redraw.
constexpr WPARAM COMMAND_REDRAW = 0x60000;

class DRCERRORS : public ERRORWINDOW {
public:
    DRCERRORS();
    ~DRCERRORS() override;

    // Appends a row for the marker (once: a marker listed already keeps its row) and shows the
    // window.
    void add(const char* name, int32_t required, int32_t actual, DRCMARKER* marker);
    // Removes the marker's row; nothing when it has none.
    void remove(DRCMARKER* marker);
    // Every row, last first: its marker is detached from the design (which removes the row).
    void clear();

    int32_t count() const { return static_cast<int32_t>(rows_.size()); }
    DRCMARKER* marker_at(int32_t row) const;
    // The listed marker of that serial number, or null.
    DRCMARKER* find(uint32_t serial) const;

protected:
    LRESULT on_notify(NMHDR& header) override;
    // Clears the list and asks for a redraw.
    void on_close() override;

private:
    DRCMARKER* listed_marker(int row) const;
    std::vector<DRCMARKER*> rows_;
};

class CONNERRORS : public ERRORWINDOW {
public:
    CONNERRORS();

    // A row "Missing" or "Extra" with the two pins' names ("REF:PIN") from their owners; the
    // second pin column is refitted and the window shown.
    void add_missing(PADREC* pin1, PADREC* pin2);
    void add_extra(PADREC* pin1, PADREC* pin2);
    // Every row, last first.
    void clear();

protected:
    LRESULT on_notify(NMHDR& header) override;
    void on_close() override;

private:
    void add_row(const char* kind, PADREC* pin1, PADREC* pin2);
    void show_pair(int row);
};

// The lists of the design.
DRCERRORS& drc_errors();
CONNERRORS& conn_errors();

// What the editor does when the design is cleared: both windows hidden, the connectivity rows
// and every design-rule marker gone.
void close_check_windows();
