#pragma once
// What the layout database asks of the floors above it (the editor's forms, views and questions):
// the document services that opening, saving, clearing and undo call, the block editor of script
// blocks, the property forms of layout objects, the package picker, the block (tagged area)
// services, the Esc poll of long checks, and the editor settings the database reads. The editor
// installs its own LAYOUTHOOKS at start-up; until then (and in batch runs and tests) each call
// answers as a program without windows: nothing is drawn, no form is shown, every question counts
// as refused, every form and file dialogue as cancelled and there is no block, so the database
// never waits on a window it cannot have and nothing is lost for want of a user.
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"
#include "platform/wintypes.h"

class DLGCONTROL;
class DVC;
class LAYOUTOBJECT;
class STYLE;
class TEXTBLOCK;

class LAYOUTHOOKS {
public:
    virtual ~LAYOUTHOOKS();

    // ---- Document services ----
    // Question 3591 about a modified design: ANSWER_SAVE, ANSWER_DISCARD or ANSWER_CANCEL
    // (headless: ANSWER_CANCEL).
    virtual int ask_save_changes();
    // A yes/no question with the text of a numbered message: true for yes (headless: no).
    virtual bool ask_question(int message_id, const std::string& text);
    // An information box (headless: nothing).
    virtual void show_info(const std::string& text);
    // The open or save dialogue: the chosen path in the buffer and true, false when cancelled
    // (headless). For opening, read_only receives the dialogue's read-only box.
    virtual bool choose_file(int save, const char* title, const char* filter, char* path, int size,
                             int* read_only);
    // The path of recent-file entry n, or null (headless: null).
    virtual const char* recent_file(int n);
    // Re-enters the current editing mode (its state reset); headless: nothing.
    virtual void restart_mode();
    // The views' zoom; the empty box means everything. Headless: nothing.
    virtual void set_zoom(int32_t x, int32_t y, int32_t factor);
    virtual void zoom_to_box(const BOX& box);
    // Repaints both views whole, or one area of both. Headless: nothing.
    virtual void redraw_all();
    virtual void repaint_area(const BOX& box);
    // Empties the autosave file (a new or opened design has nothing to recover); headless:
    // nothing.
    virtual void autosave_reset();
    // Another design took the place of the one edited (new or opened): what the editor kept of
    // the old one, such as its tag box, goes. Headless: nothing.
    virtual void design_replaced();
    // Re-applies the current text styles to every object, package and symbol (headless: the
    // cached packages and the objects).
    virtual void apply_text_styles();
    // The text-style set-up form (files too old to hold text styles); headless: nothing.
    virtual void run_text_style_setup();
    // Closes the design-check report windows; headless: nothing.
    virtual void close_check_windows();
    // Forgets the object being placed and the pending object list; headless: nothing.
    virtual void forget_pending_objects();

    // ---- Forms, blocks and settings ----

    // Runs the block editor on the text block under the title: 1 when the user accepted it
    // (the block then holds the edited text), 0 when cancelled (the block is left as it was).
    virtual int edit_script_block(TEXTBLOCK& block, const char* title);
    // Runs the object's property form for the point (layer, x, y): 1 when the object changed.
    virtual int edit_object_properties(LAYOUTOBJECT& object, LAYERSET layer, int32_t x, int32_t y);
    // The package picker for a netlist part, the name (in and out, size bytes) to edit: 1 use
    // the name, 130 use it and remember the device's translation, 154 no package for this
    // part, 3 no package and stop asking.
    virtual int pick_package(const char* reference, const char* device, const char* value, char* name,
                             int size);
    // The block: 1 and its box when one is defined (the tag box, else the tagged objects'
    // bounds, snapped outwards to the grid).
    virtual int block_box(BOX& out);
    // The user drags the outline into place: 1 and the offset chosen, 0 when cancelled.
    virtual int block_drag(const BOX& outline, POINT& offset);
    // 1 when no tagged object is locked (the editor may ask, and re-tag the locked ones).
    virtual int block_check_locked();
    // 1 when the user pressed Esc since the last poll.
    virtual int user_abort();
    // The editor's grid in length units and whether it is metric; the snap of a box outwards
    // to that grid (1 when valid).
    virtual int32_t grid(int& metric);
    virtual int snap_box_to_grid(BOX& box);
    // The design's board area.
    virtual BOX board_area();
    // The middle of the edit view.
    virtual POINT view_centre();
    // The edit view the copper checks highlight on, or null (nothing is drawn).
    virtual DVC* edit_view();

    // ---- Style selectors of forms ----
    // The style selectors of form templates are controls of the editor's. These refill one with
    // the styles of a selector kind (0-11; bit 0x80 puts the empty entry first), select a style
    // in it (null: the empty entry; 1 when the list holds it) and tell the style chosen in it
    // (null: the empty entry or nothing chosen). Without the editor no such control is built, so
    // the defaults fill nothing, find nothing and answer null.
    virtual int fill_style_selector(DLGCONTROL& selector, int kind);
    virtual int select_selector_style(DLGCONTROL& selector, const STYLE* style);
    virtual STYLE* selector_style(DLGCONTROL& selector);
};

// The hooks in use (never null). set_layout_hooks(null) returns to the default; the caller
// keeps ownership of what it installs. Returns the hooks replaced.
LAYOUTHOOKS* layout_hooks();
LAYOUTHOOKS* set_layout_hooks(LAYOUTHOOKS* hooks);
