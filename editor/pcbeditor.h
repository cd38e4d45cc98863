#pragma once
// The one editor object of the program. It is the design document the floors below work on
// (the layout's document data and the output area and origin of the board outputs), so the
// object the commands pass to layout_clear, output_render_board and the others is this one.
// What the editor does for those floors (its forms, views and status bar) it gives through
// their service interfaces, installed at start-up (editor/editorhooks.h); the view state lives
// in view/viewstate.h.
//
// The document's own fields serve the editor as they are: file_name (the design's name,
// "UNTITLED.LYT" for a new one), modified, quit (ends the editing loop), read_only (commands
// flagged CMD_REFUSED_READ_ONLY are refused), command (the command word of the current turn:
// bits 0-11 the code, bits 12-15 a parameter; 1 from set_defaults until the first poll, 0 while
// waiting, -1 after a pick from the picker pane), work_area (the board area) and change_erase /
// change_draw (the pending repaint areas of the edit view).
#include <cstdint>
#include <vector>

#include "cam/outputeditor.h"
#include "core/box.h"
#include "core/point.h"
#include "core/ptrarray.h"

class CONNECTION;
class DVC;
class LAYOUTOBJECT;
struct PADREC;
struct FORCEVECTOR;
class PCBEDITOR;
class SELECTORPANE;
class SORTEDARRAY;
struct CMDENTRY;
struct EDITHANDLE;

// The callbacks an editing mode installs (each may be null).
using MODEFN = void (*)(PCBEDITOR& editor);
using BUTTONFN = int (*)(PCBEDITOR& editor);
using PICKERFN = void (*)(PCBEDITOR& editor, int item);
using OVERLAYEXTENTFN = void (*)(PCBEDITOR& editor, BOX& edit_view_box, BOX& overview_box);
using OVERLAYPAINTFN = void (*)(PCBEDITOR& editor, DVC& view, const BOX& area);

// The modes toolbar's value of the components mode, the first button of the first group.
constexpr int32_t MODE_COMPONENTS = 0;
constexpr int32_t MODE_PACKAGES = 1, MODE_TRACKS = 2, MODE_VIAS = 3, MODE_ZONES = 4;
// The picker mode over the components pane.
constexpr int32_t MODE_PICK_COMPONENTS = 7;

class PCBEDITOR : public OUTPUTEDITOR {
public:
    // ---- The editing mode and its callbacks ----
    int32_t mode = MODE_COMPONENTS;
    int32_t previous_mode = MODE_COMPONENTS;
    MODEFN mode_enter = nullptr;
    MODEFN mode_leave = nullptr;
    BUTTONFN left_button = nullptr;  // a press of the left button in the edit view
    BUTTONFN right_button = nullptr; // a press of the right button
    const CMDENTRY* mode_commands = nullptr;
    SELECTORPANE* picker_pane = nullptr;
    PICKERFN picker_callback = nullptr;
    MODEFN preview = nullptr;
    OVERLAYEXTENTFN overlay_extent = nullptr;
    OVERLAYPAINTFN overlay_paint = nullptr;
    MODEFN hover = nullptr;
    // Set by the hover step: something selectable is under the pointer.
    int32_t hover_state = 0;

    // ---- Flags ----
    int32_t overview_stale = 0;
    // The macro file the M switch names (extension "MAC"), played when the loop has started.
    char macro_file[517] = "";

    // ---- View options (each 0 or 1 unless said) ----
    int32_t grid_index = 3;    // the snap grid chosen, 0-3
    int32_t snap_grid = 0;     // its step in length units
    int32_t grid_spacing = 0;  // the grid dots' spacing shown
    int32_t hit_tolerance = 0; // half the snap grid
    int32_t view_mirror = 0;
    int32_t grid_shown = 1;
    int32_t false_origin = 0;
    int32_t ratsnest_shown = 1;
    int32_t force_vectors = 1;
    int32_t cursor_style = 0; // the style times 16
    int32_t polar_readout = 0;
    int32_t hover_feedback = 1;

    // ---- Where the view is ----
    POINT true_origin{0, 0};
    POINT view_centre{0, 0};
    int32_t zoom = 0;      // pixels per inch; 0 until the first zoom
    int32_t zoom_back = 0; // the zoom before the last one: -1 after a zoom to a box, 0 after all
    BOX last_zoom_box = BOX::empty();

    // ---- Routing options of the Layout toolbar ----
    int32_t route_to_pad_edges = 1;
    int32_t route_45_degrees = 1;
    int32_t route_by_strategy = 1;
    int32_t route_default_style = 1;
    int32_t zone_option = 0;
    int32_t automatic_naming = 0;

    // The name the DDE server serves under (at most 15 characters).
    char dde_service[16] = "PCBEDITOR";

    // ---- The turn ----
    int32_t edit_view_in_use = 0;
    int32_t overview_in_use = 0;
    int32_t command_in_progress = 0;
    // The command came from a key or the wheel with the pointer in the edit view: view
    // commands work about the pointer.
    int32_t command_at_pointer = 0;
    POINT last_pointer{0, 0};
    // A view key pressed during a command: the zoom (0: all) the view takes at the tracker's
    // next step, about the view centre.
    int32_t rezoom_pending = 0;
    int32_t view_key_pending = 0; // the key, acted on at the tracker's next step
    int32_t rezoom_factor = 0;

    // ---- Selection ----
    LAYOUTOBJECT* current_object = nullptr;
    LAYOUTOBJECT* edited_object = nullptr;
    PTRARRAY handle_list; // the handles of the edited object, fetched when first drawn
    // The ratsnest lines of the pins being dragged: drawn with them, not in the view's picture.
    std::vector<CONNECTION*> dragged_connections;
    const FORCEVECTOR* dragged_force = nullptr; // the arrow moving with a drag, left out of repaints
    BOX tag_box = BOX::empty();
    int32_t tag_layer = -1;
    uint32_t tag_kinds = 0xFFFFFFFF;

    // ---- Operations ----
    // The editor's defaults (the design itself is cleared with layout_clear).
    void set_defaults();
    // The program's message loop: opens the layout named (a new design when empty) and runs
    // until the quit flag is set.
    void edit_loop(const char* layout_name);
    // One turn of the loop, outside its error trap (tests run turns one by one).
    void edit_turn();
    // The enabled commands onto the menu and the toolbars.
    void update_menus();

    // Modes (editor/modes.cpp).
    int start_mode();
    // Finishes a mode switch: the enter callback, the picker pane, the preview, the menus.
    int activate_mode();
    void set_mode(int32_t new_mode);
    void mode_for_picker();
    // Refreshes the picker pane shown, if any, when it shows the changed list (null: any).
    void refresh_picker(const SORTEDARRAY* changed);
    void select(LAYOUTOBJECT* object);
    int apply_selectors();
    void untag_all();
    // The right button of the placement modes and the zone mode: an untagged object under the
    // pointer is selected and tagged, a tagged one deleted, empty board starts a tag box.
    int tag_or_delete();
    // Rubber-band tagging with the right button: 0 when cancelled or of no size.
    int tag_box_drag();
    // Offered every press in the edit view before the mode's handlers: a press on a handle of
    // the edited object (or with Alt on the object) edits it; nonzero when the press was taken.
    int edit_handles();
    // The interactive drag of an object (the whole of it, one of its labels or one of its pins)
    // or of a pad record, while the left button is held; the drag keys turn it by a quarter,
    // Escape or the right button puts it back. A click on a tagged object without moving opens
    // its property form. 1 unless cancelled.
    int drag_object(LAYOUTOBJECT* object, PADREC* pad, int snapshot);

    // The views (editor/viewcontrol.cpp).
    void zoom_to_box(const BOX& box, int margin, int redraw);
    void set_zoom(int32_t x, int32_t y, int32_t factor, int redraw);
    void update_overview();
    void update_snap_grid(POINT readout_origin, int repaint);
    void redraw_view(DVC& view);
    int redraw_changes();
    void paint_box(const BOX& box, int mode, DVC& view);
    void paint_area(const BOX& box, int erase, DVC& view);
};

extern PCBEDITOR pcb_editor;

// The handle of the list whose area holds p: its point grown by the tolerance, and by at least two
// pixels at the zoom (pixels per inch). Null when none.
EDITHANDLE* handle_at(PTRARRAY& handles, POINT p, int32_t zoom, int32_t tolerance);
