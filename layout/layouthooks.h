#pragma once
// What the layout database asks of the editor's forms and views beyond the document services
// of DESIGNDOC: the block editor of script blocks, the property forms of layout objects, the
// package picker, the block (tagged area) services, the Esc poll of long checks, and the
// editor settings the database reads. The editor installs its own LAYOUTHOOKS once its forms exist; until
// then (and in batch runs and tests) no form is shown, every form counts as cancelled and there is no block,
// so the database never waits on a window it cannot have.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"

class DVC;
class LAYOUTOBJECT;
class TEXTBLOCK;

class LAYOUTHOOKS {
public:
    virtual ~LAYOUTHOOKS();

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
};

// The hooks in use (never null). set_layout_hooks(null) returns to the default; the caller
// keeps ownership of what it installs. Returns the hooks replaced.
LAYOUTHOOKS* layout_hooks();
LAYOUTHOOKS* set_layout_hooks(LAYOUTHOOKS* hooks);
