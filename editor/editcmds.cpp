// The block, view and edit commands. The block is the tag box (objects outside it untagged)
// or, without one, the bounds of the tagged objects, snapped outwards to the grid.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/scanner.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/layerbar.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/pickerpanes.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padobject.h"
#include "layout/padrec.h"
#include "layout/undosnapshot.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

namespace {

constexpr double ZOOM_STEP = 1.5;
// Component and pin gotos switch to this zoom; a goto by coordinates keeps the current one.
constexpr int32_t GOTO_ZOOM = 400;
constexpr int MSG_ROTATE_POINT = 1025, MSG_NO_BLOCK = 1026, MSG_REPLICATING = 1027, MSG_MAKING_COPY = 1028,
              MSG_COPY_OUTSIDE = 1029, MSG_LOCKED_IN_BLOCK = 1030;
constexpr int MSG_PAN_POINT = 1537, MSG_ZOOM_BOX = 1538, MSG_ORIGIN_POINT = 1539, MSG_NO_COMPONENT = 1540,
              MSG_NO_PIN = 1541, MSG_OUTSIDE_WORK_AREA = 1542, MSG_SEARCHING = 1543, MSG_SEARCH_RESULT = 1544;
constexpr LAYERSET ALL_LAYERS{0xFFFFFFFFu};

// Repaints the old and new block areas (either may be empty).
void repaint_block(PCBEDITOR& editor, const BOX& old_box, const BOX& new_box) {
    // The repaint area is the union of both boxes, or whichever of the two is not empty; with both
    // empty nothing is drawn.
    BOX area = old_box;
    if (area.is_empty())
        area = new_box;
    else if (!new_box.is_empty())
        area.unite(new_box);
    if (area.is_empty()) return;
    // The area is merged into the pending erase and draw areas instead of replacing them, so
    // changes noted earlier but not yet redrawn are covered by the same pass.
    if (editor.change_erase.is_empty())
        editor.change_erase = area;
    else
        editor.change_erase.unite(area);
    if (editor.change_draw.is_empty())
        editor.change_draw = area;
    else
        editor.change_draw.unite(area);
    editor.redraw_changes();
}

// The COMPONENTS pane lists what the design now holds.
void refresh_components_pane() {
    if (placement_panes.components != nullptr) placement_panes.components->refresh(nullptr);
}

// The block and no locked object in it: 1 with the box.
int block_ready(BOX& box) {
    // The order matters: block_box untags the objects that are not wholly inside the tag box, so
    // the lock check that follows counts only the objects really in the block.
    if (!block_box(box)) {
        error_by_id(MSG_NO_BLOCK);
        return 0;
    }
    return block_check_locked();
}

// Removes tagged objects, copper and connections in turn, then clears the tags before the repaint.
// The box is taken beforehand because it can no longer be worked out from tagged objects once they
// are gone. A missing block or a locked object stops the command before anything is deleted.
int block_delete(PCBEDITOR& editor) {
    BOX box;
    if (!block_ready(box)) return 0;
    const int32_t objects = object_list.detach_tagged();
    const int32_t copper = copper_store.delete_tagged();
    connection_list.delete_tagged();
    editor.untag_all();
    repaint_block(editor, box, BOX::empty());
    // The editor must not keep pointing at an object that is marked for erasing.
    if (editor.current_object != nullptr && editor.current_object->erase_pending)
        editor.current_object = nullptr;
    refresh_components_pane();
    // Deleted connections may have split or emptied unnamed nets.
    refresh_nets_pane();
    return objects + copper > 0 ? 1 : 0;
}

// Moves the tagged objects and the tagged copper inside the box by the transform; the tag box
// becomes the moved box.
int block_apply_transform(PCBEDITOR& editor, const BOX& box, const TRANSFORM& t) {
    // The successor is read before move_by runs, so the walk does not depend on the object's link
    // afterwards.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr;) {
        LAYOUTOBJECT* next = OBJECTLIST::next(o);
        if (o->tagged) o->move_by(t);
        o = next;
    }
    // The copper is selected by the box at its old position, so this call needs the untransformed
    // box. The moved box is a separate copy, which also leaves the old one available for the
    // repaint.
    copper_store.transform_tagged(box, t);
    BOX moved = box;
    moved.transform(t);
    editor.tag_box = moved;
    repaint_block(editor, box, moved);
    return 1;
}

// The block's outline carried with the pointer from its low corner: 1 and the offset, 0 when
// cancelled or without a view.
} // namespace

// The offset is zeroed before any early return, so a caller sees no movement when there is no view
// or the drag is cancelled. The pointer is warped to the low corner first, so that pointer and
// outline start from the same point and the offset is measured from there.
int block_drag_tagged(const BOX& box, POINT& offset) {
    offset = POINT{0, 0};
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    const POINT start{box.x1, box.y1};
    edit_track->warp_pointer(start);
    edit_track->set_cursor("BLOCKMOVE", 0);
    const int moved = drag_outline(box, start, offset, *edit_view, *edit_track);
    edit_track->set_cursor(nullptr, 0);
    return moved;
}

// Waits for one mouse press and returns 1 for the left button, 0 for another button or without a
// view. A null start leaves the pointer where it is. After a press with another button the point
// has still been written, so callers must go by the result and not by the point.
int pick_point(int hint, const char* cursor, const POINT* start, POINT& at) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    hint_by_id(hint);
    if (start != nullptr) edit_track->warp_pointer(*start);
    edit_track->set_cursor(cursor, 0);
    edit_track->wait_press();
    // Button and snapped position are read between press and release, so the point is where the
    // button went down and a slip of the mouse before the release has no effect.
    const bool clicked = edit_track->left != 0;
    at = edit_track->snapped;
    edit_track->wait_release();
    edit_track->set_cursor(nullptr, 0);
    status_message("%s", "");
    return clicked ? 1 : 0;
}

namespace {

int block_move(PCBEDITOR& editor) {
    BOX box;
    if (!block_ready(box)) return 0;
    POINT offset;
    // A drag that ends where it began counts as cancelled: the command returns 0 and neither the
    // layout nor the tag box is touched.
    if (!block_drag_tagged(box, offset) || (offset.x == 0 && offset.y == 0)) return 0;
    return block_apply_transform(editor, box, TRANSFORM{offset.x, offset.y, 0, 0});
}

} // namespace

// The grid snap of the layout floor, on the editor's snap grid.
int snap_box_to_grid(BOX& box) {
    return layout_hooks()->snap_box_to_grid(box);
}

// Works out the block and returns the result of the grid snap, which callers treat as "no block"
// when it is zero. It is not a pure query: with a tag box present it also changes which objects
// are tagged, so it has to run before any step that acts on the tagged objects.
int block_box(BOX& out) {
    out = BOX::empty();
    if (pcb_editor.tag_box.is_empty()) {
        // Without a tag box the block is the union of the bounds of tagged objects and tagged
        // copper; either part may be missing, and with neither the box goes to the snap empty.
        BOX objects = BOX::empty(), copper = BOX::empty();
        const int have_objects = object_list.bounds(1, objects);
        const int have_copper = copper_store.extent(1, copper);
        if (have_objects) out = objects;
        if (have_copper) {
            if (out.is_empty())
                out = copper;
            else
                out.unite(copper);
        }
    } else {
        out = pcb_editor.tag_box;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            if (!o->tagged) continue;
            BOX b;
            o->get_bounds(b, 0);
            // An object must lie wholly inside to stay tagged. With a tag box from 0,0 to 100,100,
            // an object spanning x 90 to 110 loses its tag and is left out of the command.
            if (!out.contains_box(b)) o->untag();
        }
    }
    return snap_box_to_grid(out);
}

// Returns 1 only if no tagged object is locked. Otherwise the result is 0 whatever the user
// answers, so the calling command stops; the question only decides whether the locked objects are
// shown.
int block_check_locked() {
    int32_t locked = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->tagged && o->locked) ++locked;
    if (locked == 0) return 1;
    if (layout_hooks()->ask_question(MSG_LOCKED_IN_BLOCK,
                                     message_text(MSG_LOCKED_IN_BLOCK, "i", static_cast<int>(locked)))) {
        // On yes, the tags are cleared and every locked object of the design is tagged, not just
        // those in the block, which replaces the user's earlier selection.
        pcb_editor.untag_all();
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->locked) o->tag();
        if (edit_view != nullptr) pcb_editor.redraw_view(*edit_view);
    }
    return 0;
}

namespace {

// The tagged objects and the tagged copper copied by the offset.
void block_copy_by(POINT offset) {
    // Objects and copper get the same offset, so the copied tracks keep their place relative to
    // the copied parts.
    object_list.duplicate_tagged_by(offset.x, offset.y);
    copper_store.copy_tagged_by(offset.x, offset.y);
}

// Repeated copies of the block, each dragged into place: every copy after the first is an undo
// step of its own.
int block_copy(PCBEDITOR& editor) {
    BOX box;
    // Copying uses block_box alone, without the lock check, since the originals stay where they
    // are.
    if (!block_box(box)) {
        error_by_id(MSG_NO_BLOCK);
        return 0;
    }
    int copies = 0;
    // The loop runs until a drag is cancelled or ends with a zero offset. The command returns 1 if
    // at least one copy was placed by then, so ending the loop does not discard earlier copies.
    for (;;) {
        POINT offset;
        if (!block_drag_tagged(box, offset) || (offset.x == 0 && offset.y == 0)) break;
        // The checkpoint comes before the tag box and the layout change, so that undoing this step
        // returns to the state after the previous copy.
        if (copies > 0) layout_undo_checkpoint(editor, UNDO_BEGIN);
        const BOX from = box;
        // The box advances with every copy, so the next outline starts from the copy just placed
        // and its offset is relative to that copy, not to the first block.
        box.transform(TRANSFORM{offset.x, offset.y, 0, 0});
        editor.tag_box = box;
        block_copy_by(offset);
        repaint_block(editor, from, box);
        ++copies;
    }
    return copies > 0 ? 1 : 0;
}

// The angle and mirror flags of the last rotation (the toolbar's when first used).
int16_t rotate_angle = 0, rotate_mirror = 0;
// Set once the toolbar has been consulted, even if the form is then cancelled. From then on the
// form opens with the values of its last use and later toolbar changes are not picked up.
bool rotate_preset = false;

int block_rotate(PCBEDITOR& editor) {
    BOX box;
    if (!block_ready(box)) return 0;
    if (!rotate_preset && orientation_toolbar != nullptr) {
        rotate_angle = static_cast<int16_t>(orientation_toolbar->angle % 3600);
        rotate_mirror = static_cast<int16_t>(orientation_toolbar->mirror & 3);
    }
    rotate_preset = true;
    if (!form_accepted("ed_rotf", &rotate_angle, &rotate_mirror, &rotate_mirror)) return 0;
    // Brings the angle into 0 to 3599, where 3600 is a full turn. The remainder of a negative
    // number is negative in C++, hence the added turn: -900 stays -900, becomes 2700 and remains
    // 2700, while 3700 becomes 100. The mirror value is cut to its two low bits.
    rotate_angle = static_cast<int16_t>(((rotate_angle % 3600) + 3600) % 3600);
    rotate_mirror &= 3;
    const POINT centre = box.centre();
    POINT about;
    if (!pick_point(MSG_ROTATE_POINT, "BLOCKROTATE", &centre, about)) return 0;
    // Rotation about the picked point is built from three steps: shift the point to the origin,
    // rotate and mirror there, shift back. With the point at 500,300 it goes to 0,0, is unmoved by
    // the rotation and returns to 500,300. In another order the block would swing around the
    // design's origin.
    TRANSFORM t{-about.x, -about.y, 0, 0};
    t.compose(TRANSFORM{0, 0, rotate_angle, rotate_mirror});
    t.compose(TRANSFORM{about.x, about.y, 0, 0});
    return block_apply_transform(editor, box, t);
}

} // namespace

// The low 12 bits of the command select the operation; the bits above them can carry an argument,
// as cmd_snap_refresh shows, so they are masked off here. An unknown code returns 0.
int cmd_block(PCBEDITOR& editor) {
    switch (editor.command & 0xFFF) {
    case 0x105:
        return block_copy(editor);
    case 0x106:
        return block_move(editor);
    case 0x107:
        return block_delete(editor);
    case 0x108:
        return block_rotate(editor);
    default:
        return 0;
    }
}

// The steps and count of the last replication.
static int32_t replicate_dx = 0, replicate_dy = 0, replicate_count = 1;

// Places copies at fixed steps from the original block. Locked objects do not prevent this, as the
// original is not moved. Cancelling the form, a zero step in both directions, or a count below 1
// makes no copy and returns 0.
int block_replicate(PCBEDITOR& editor) {
    BOX box;
    if (!block_box(box)) {
        error_by_id(MSG_NO_BLOCK);
        return 0;
    }
    if (!form_accepted("ed_repf", &replicate_dx, &replicate_dy, &replicate_count) ||
        (replicate_dx == 0 && replicate_dy == 0))
        return 0;
    process_by_id(MSG_REPLICATING);
    int made = 0;
    BOX area = BOX::empty();
    for (int32_t i = 1; i <= replicate_count; ++i) {
        status_by_id(MSG_MAKING_COPY, static_cast<int>(i));
        // Each offset is a multiple of the step, not added to the previous one: a step of 100,0
        // with a count of 3 gives 100, 200 and 300.
        const POINT offset{static_cast<int32_t>(static_cast<int64_t>(replicate_dx) * i),
                           static_cast<int32_t>(static_cast<int64_t>(replicate_dy) * i)};
        BOX at = box;
        at.transform(TRANSFORM{offset.x, offset.y, 0, 0});
        // A copy that would not fit wholly inside the work area is reported by its number and
        // skipped. The loop goes on, and skipped copies count neither towards the result nor
        // towards the repaint area.
        if (!editor.work_area.contains_box(at)) {
            warning_by_id(MSG_COPY_OUTSIDE, "i", static_cast<int>(i));
            continue;
        }
        block_copy_by(offset);
        if (area.is_empty())
            area = at;
        else
            area.unite(at);
        ++made;
    }
    status_message("%s", "");
    repaint_block(editor, box, area);
    return made > 0 ? 1 : 0;
}

int cmd_redraw(PCBEDITOR& editor) {
    // Runs once, ahead of both views, so that the main view and the overview are drawn from the
    // same zone state. Either view may be absent.
    zones_before_redraw();
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    if (overview != nullptr) editor.redraw_view(*overview);
    return 0;
}

int cmd_recentre(PCBEDITOR& editor) {
    // Centre and zoom are passed back unchanged; the complete redraw is done by cmd_redraw.
    editor.set_zoom(editor.view_centre.x, editor.view_centre.y, editor.zoom, 0);
    return cmd_redraw(editor);
}

// True when the command comes from a menu item bound to the option. The handlers then take the
// option as already changed and only apply it; toggling again would cancel the user's choice.
bool option_set_by_menu() {
    return main_menu != nullptr && main_menu->from_binding;
}

int cmd_units(PCBEDITOR& editor) {
    // The unit is switched first, because the objects below take theirs from the new value.
    if (!option_set_by_menu()) view_state.metric_units = view_state.metric_units ? 0 : 1;
    editor.update_snap_grid(view_state.readout_origin, 1);
    // Dimensions and other objects that show lengths follow the display unit.
    const int32_t unit = view_state.metric_units ? LENGTH_MM : LENGTH_MIL;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        o->set_units(unit);
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    return 0;
}
int cmd_origin(PCBEDITOR& editor) {
    if (!option_set_by_menu()) {
        // Command 0x37 toggles the polar readout, any other code the false origin.
        int32_t& option = (editor.command & 0xFFF) == 0x37 ? editor.polar_readout : editor.false_origin;
        option = option ? 0 : 1;
    }
    POINT origin = editor.grid_origin;
    // As long as either option is on, a new origin is wanted, so switching one off while the other
    // remains on asks for a point again. With both off the origin falls back to the grid origin.
    if (editor.false_origin || editor.polar_readout) {
        if (editor.command_at_pointer) {
            origin = editor.last_pointer;
        } else {
            const POINT centre = editor.work_area.centre();
            // A failed pick may already have overwritten the point, so the current readout origin
            // is put back explicitly. The option toggled above keeps its new value.
            if (!pick_point(MSG_ORIGIN_POINT, "TARGET", &centre, origin)) origin = view_state.readout_origin;
        }
    }
    editor.update_snap_grid(origin, 1);
    return 0;
}

// The cross-hair styles in turn: the full cross-hair, the small cross, none.
int cmd_cursor_style(PCBEDITOR& editor) {
    // The style is stored multiplied by 16, so the stored values run 0, 16, 32 and back to 0: from
    // 32, 32 / 16 + 1 is 3, and 3 % 3 is 0. The undivided index selects the entry in the table
    // below, whose order must match.
    const int32_t style = (editor.cursor_style / 16 + 1) % 3;
    editor.cursor_style = style * 16;
    if (edit_track != nullptr) {
        static const int16_t kinds[3] = {MOUSETRACK::CURSOR_CROSS_HAIR, MOUSETRACK::CURSOR_SMALL_CROSS,
                                         MOUSETRACK::CURSOR_NONE};
        edit_track->set_cursor_kind(kinds[style]);
    }
    return 0;
}

namespace {

// The view centred on a target inside the work area, the pointer on it; else error 1542.
int go_to(PCBEDITOR& editor, POINT target, int32_t zoom) {
    // The range check comes first, so a target outside the work area leaves both view and pointer
    // as they were.
    if (!editor.work_area.contains(target)) {
        error_by_id(MSG_OUTSIDE_WORK_AREA);
        return 0;
    }
    // The zoom is set before the pointer is warped, so that the pointer is placed according to the
    // new view.
    editor.set_zoom(target.x, target.y, zoom, 1);
    if (edit_track != nullptr) edit_track->warp_pointer(target);
    return 1;
}

// Where an object is: its placement, else the centre of its bounds.
POINT object_position(LAYOUTOBJECT* o) {
    TRANSFORM t{0, 0, 0, 0};
    if (o->get_placement(t)) return POINT{t.x, t.y};
    BOX b;
    o->get_bounds(b, 0);
    return b.centre();
}

// The texts of the goto forms, kept between uses.
char goto_x[10] = "", goto_y[10] = "", goto_name[31] = "", goto_pin[64] = "";

void goto_point(PCBEDITOR& editor) {
    if (!form_accepted("ds_gotoxy", goto_x, goto_y)) return;
    const int32_t unit = view_state.metric_units ? LENGTH_MM : LENGTH_MIL;
    // Starting from the view centre means that a coordinate whose text cannot be scanned keeps its
    // present value, and the view then moves along the other axis only.
    POINT target = editor.view_centre;
    int32_t v = 0;
    const char* p = goto_x;
    if (scan_coord(p, v, unit, 1)) target.x = v;
    p = goto_y;
    if (scan_coord(p, v, unit, 1)) target.y = v;
    go_to(editor, target, editor.zoom);
}

// Goes to the first object in list order whose NAME equals the text exactly, upper and lower case
// being distinct. The object is tagged before go_to checks the work area, so it stays tagged even
// if the view cannot move there.
void goto_component(PCBEDITOR& editor) {
    if (!form_accepted("ds_gotocpt", goto_name)) return;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        const char* name = o->get_property("NAME");
        if (name == nullptr || std::strcmp(name, goto_name) != 0) continue;
        o->tag();
        go_to(editor, object_position(o), GOTO_ZOOM);
        return;
    }
    error_by_id(MSG_NO_COMPONENT, goto_name);
}

void goto_pin_of(PCBEDITOR& editor) {
    if (!form_accepted("ds_gotopin", goto_pin)) return;
    // The reference and the pin: split at the first hyphen, else at the first full stop.
    const std::string text = goto_pin;
    // Both "U1-3" and "U1.3" give reference "U1" and pin "3", looked up as "U1:3". A hyphen wins
    // wherever it stands: "A-B.1" splits into "A" and "B.1". With neither separator no lookup is
    // made, and the error shows the whole text with an empty pin.
    size_t at = text.find('-');
    if (at == std::string::npos) at = text.find('.');
    const std::string reference = at == std::string::npos ? text : text.substr(0, at);
    const std::string pin = at == std::string::npos ? std::string() : text.substr(at + 1);
    PADREC* pad = at == std::string::npos ? nullptr : object_list.find_pin((reference + ":" + pin).c_str());
    if (pad == nullptr) {
        error_by_id(MSG_NO_PIN, reference.c_str(), pin.c_str());
        return;
    }
    pad->set_tagged(1);
    pad->flags |= PAD_MARK_REDRAW;
    go_to(editor, pad->centre(), GOTO_ZOOM);
}

} // namespace

int cmd_goto(PCBEDITOR& editor) {
    switch (editor.command & 0xFFF) {
    case 0x38:
        goto_point(editor);
        break;
    case 0x39:
        goto_component(editor);
        break;
    case 0x3A:
        goto_pin_of(editor);
        break;
    default:
        break;
    }
    return 0;
}

int cmd_snap_refresh(PCBEDITOR& editor) {
    // The grid number sits in the four bits above the command code and can be 0 to 15; it is
    // limited to the four grids 0 to 3. A command of 0x2000 plus its code selects grid 2, one of
    // 0x5000 plus its code gives 5 and so grid 3.
    if (!option_set_by_menu()) editor.grid_index = std::clamp((editor.command >> 12) & 0xF, 0, 3);
    editor.update_snap_grid(editor.grid_origin, 1);
    return 0;
}

int cmd_zoom(PCBEDITOR& editor) {
    const int code = editor.command & 0xFFF;
    const bool at_pointer = editor.command_at_pointer != 0;
    // A command given at the pointer acts about the last pointer position, otherwise about the
    // view centre.
    const POINT about = at_pointer ? editor.last_pointer : editor.view_centre;
    switch (code) {
    case 0x3C: {
        POINT at = about;
        // Panning without a pointer position needs a picked point; cancelling the pick leaves the
        // view alone.
        if (!at_pointer && !pick_point(MSG_PAN_POINT, "TARGET", nullptr, at)) break;
        editor.set_zoom(at.x, at.y, editor.zoom, 1);
        break;
    }
    case 0x3D:
    case 0x3E: {
        // The two codes multiply or divide by the same step and round to the nearest whole zoom:
        // 400 becomes 600 or, from 266.67, 267. Rounding means that a step one way and back need
        // not return exactly to the starting value.
        const double factor = code == 0x3D ? editor.zoom * ZOOM_STEP : editor.zoom / ZOOM_STEP;
        editor.set_zoom(about.x, about.y, static_cast<int32_t>(std::lround(factor)), 1);
        break;
    }
    case 0x3F:
        editor.zoom_to_box(BOX::empty(), 0, 1);
        break;
    case 0xC0: {
        if (edit_view == nullptr || edit_track == nullptr) break;
        hint_by_id(MSG_ZOOM_BOX);
        edit_track->set_cursor("BOXENTER", 0);
        edit_track->wait_press();
        BOX box = BOX::empty();
        // Only a left press starts the box; another button leaves it empty and counts as
        // cancelled. Cursor and hint are restored in both cases, before any zoom.
        const int dragged = edit_track->left ? drag_box(box, *edit_view, *edit_track, 0) : 0;
        edit_track->set_cursor(nullptr, 0);
        status_message("%s", "");
        if (dragged) editor.zoom_to_box(box, 0, 1);
        break;
    }
    default:
        break;
    }
    // The place under the pointer has moved to the middle of the view, so the pointer follows it
    // there and a repeated command keeps acting on the same place. The centre is read after the
    // zoom for this reason.
    if (at_pointer && edit_track != nullptr) edit_track->warp_pointer(editor.view_centre);
    return 0;
}

int cmd_toolbars_form(PCBEDITOR&) {
    // The four arrays run in parallel with the form's fields. A bar that was never created keeps
    // an empty title and a cleared box, and is passed over again when the choices are applied.
    TOOLBAR* bars[4] = {file_toolbar, view_toolbar, edit_toolbar, layout_toolbar};
    char titles[4][31] = {};
    int32_t shown[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (bars[i] == nullptr || bars[i]->hwnd == nullptr) continue;
        GetWindowText(bars[i]->hwnd, titles[i], sizeof titles[i]);
        shown[i] = IsWindowVisible(bars[i]->hwnd) ? 1 : 0;
    }
    if (!form_accepted("disp_tbars", static_cast<const char*>(titles[0]), &shown[0],
                       static_cast<const char*>(titles[1]), &shown[1], static_cast<const char*>(titles[2]),
                       &shown[2], static_cast<const char*>(titles[3]), &shown[3]))
        return 0;
    for (int i = 0; i < 4; ++i)
        if (bars[i] != nullptr && bars[i]->hwnd != nullptr) bars[i]->show(shown[i] ? SW_SHOW : SW_HIDE);
    return 0;
}

namespace {

// The layer names offered by the layer forms: every layer 0-29, with "All layers" first for the
// selection filter.
struct LAYERLIST {
    std::string names[LAYER_COUNT];
    // These pointers refer to the strings in names, so the list must outlive the form that uses it
    // and must not be copied: a copy's items would still point into the original.
    const char* items[LAYER_COUNT] = {};
    int32_t count = 0;
    explicit LAYERLIST(bool with_all) {
        if (with_all) names[count++] = "All layers";
        for (int layer = 0; layer < LAYER_OCCUPANCY; ++layer)
            names[count++] = layer_name(layer);
        for (int32_t i = 0; i < count; ++i)
            items[i] = names[i].c_str();
    }
};

// The kind boxes of the selection filter and their bits of the kind mask.
constexpr uint32_t FILTER_BITS[7] = {0x3, 0x4, 0x8, 0x10, 0xFF00, 0x3FF0000, 0x20};

} // namespace

int cmd_selection_filter(PCBEDITOR& editor) {
    LAYERLIST layers(true);
    // Row 0 of the list is "All layers", stored as -1, so every layer is shifted by one: layer 5
    // is row 6, and the reverse step below turns row 6 back into 5.
    int32_t layer_index = editor.tag_layer < 0 ? 0 : editor.tag_layer + 1;
    int32_t boxes[7] = {};
    for (int i = 0; i < 7; ++i)
        boxes[i] = (editor.tag_kinds & FILTER_BITS[i]) != 0 ? 1 : 0;
    if (!form_accepted("ed_filter", &layer_index, layers.items, &layers.count, &boxes[0], &boxes[1],
                       &boxes[2], &boxes[3], &boxes[4], &boxes[5], &boxes[6]))
        return 0;
    uint32_t mask = 0;
    for (int i = 0; i < 7; ++i)
        if (boxes[i]) mask |= FILTER_BITS[i];
    editor.tag_kinds = mask;
    editor.tag_layer = layer_index <= 0 ? -1 : layer_index - 1;
    // With a tag box the new filter is applied at once by tagging its contents afresh; without one
    // it is only stored.
    if (!editor.tag_box.is_empty()) {
        const LAYERSET on =
            editor.tag_layer < 0 ? ALL_LAYERS : LAYERSET(static_cast<uint32_t>(editor.tag_layer));
        // Old tags go first, otherwise objects that the new filter excludes would stay tagged.
        editor.untag_all();
        object_list.tag_in_box(editor.tag_box, mask, on);
        // The copper store receives only the track and free pad bits, as the other kinds belong to
        // the object list.
        copper_store.tag_in_area(editor.tag_box,
                                 static_cast<int>(mask & (TAG_AREA_TRACKS | TAG_AREA_FREE_PADS)), on);
        repaint_block(editor, editor.tag_box, BOX::empty());
    }
    return 0;
}

namespace {

// The choices of the layer copy and move forms, kept between uses.
int32_t layer_from = LAYER_TOP_COPPER, layer_to = LAYER_BOTTOM_COPPER;
int32_t layer_tracks = 1, layer_zones = 1, layer_graphics = 1;

constexpr int32_t KIND_ZONE = 4, KIND_GRAPHICS_FIRST = 32, KIND_GRAPHICS_LAST = 39;
constexpr int ID_SRC = 301, ID_DST = 303, ID_TRACKS = 311, ID_ZONES = 312;

// Tracks and zones only between copper layers; OK only for two different layers.
int layer_copy_form_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    // Runs when the form opens and after every change of a list, so the controls fit the layers
    // from the start. The list row is the layer number, because this form's list has no "All
    // layers" row, and a list without a selection gives -1.
    if (message != DM_INITIALISE && message != DM_CBSELCHANGE) return 0;
    HWND w = form->hwnd;
    const auto selected = [&](int id) {
        return static_cast<int32_t>(SendMessage(GetDlgItem(w, id), CB_GETCURSEL, 0, 0));
    };
    const int32_t from = selected(ID_SRC), to = selected(ID_DST);
    const bool copper = from >= 0 && from <= LAYER_BOTTOM_COPPER && to >= 0 && to <= LAYER_BOTTOM_COPPER;
    for (int id : {ID_TRACKS, ID_ZONES}) {
        // The tick is removed as well as the control disabled, so tracks and zones are not
        // requested for a layer pair that cannot hold them. It does not come back by itself when
        // copper layers are chosen again.
        if (!copper) SendMessage(GetDlgItem(w, id), BM_SETCHECK, BST_UNCHECKED, 0);
        form->enable_control(id, copper ? 1 : 0);
    }
    form->enable_control(IDOK, from >= 0 && to >= 0 && from != to ? 1 : 0);
    return 0;
}

int layer_copy_or_move(PCBEDITOR& editor, int move) {
    // The callbacks must be registered before the form opens, since they also handle its
    // initialisation.
    register_form_callback("ed_lyrcpy", layer_copy_form_callback);
    register_form_callback("ed_lyrmove", layer_copy_form_callback);
    LAYERLIST layers(false);
    if (!form_accepted(move ? "ed_lyrmove" : "ed_lyrcpy", &layer_from, layers.items, &layers.count, &layer_to,
                       layers.items, &layers.count, &layer_tracks, &layer_zones, &layer_graphics))
        return 0;
    if (layer_from == layer_to || layer_from < 0 || layer_to < 0) return 0;
    const bool copper = layer_from <= LAYER_BOTTOM_COPPER && layer_to <= LAYER_BOTTOM_COPPER;
    // Without a tag box the command covers the whole layout, regardless of what is tagged. With
    // one it takes only tagged objects, and only tracks within the box.
    const bool all = editor.tag_box.is_empty();
    const LAYERSET from(static_cast<uint32_t>(layer_from)), to(static_cast<uint32_t>(layer_to));
    // The objects are gathered first and changed afterwards, because copying and detaching would
    // alter the list while it is being walked.
    std::vector<LAYOUTOBJECT*> chosen;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        if (!all && !o->tagged) continue;
        int32_t kind = -1;
        LAYERSET on;
        // An object qualifies if the source layer is among its layers, even when it lies on others
        // too; one that reports no kind is passed over.
        if (!o->get_kind_and_layers(kind, on) || !on.intersects(from)) continue;
        const bool zone = kind == KIND_ZONE && layer_zones && copper;
        const bool graphic = kind >= KIND_GRAPHICS_FIRST && kind <= KIND_GRAPHICS_LAST && layer_graphics;
        if (zone || graphic) chosen.push_back(o);
    }
    int32_t done = 0;
    for (LAYOUTOBJECT* o : chosen) {
        o->copy_to_layer(to);
        // A move is a copy followed by detaching the original, so the copy has to be made first.
        if (move) o->detach();
        ++done;
    }
    if (layer_tracks && copper)
        done +=
            copper_store.copy_tracks_to_layer(layer_from, layer_to, all ? nullptr : &editor.tag_box, move);
    if (done == 0) return 0;
    refresh_components_pane();
    if (all) {
        if (edit_view != nullptr) editor.redraw_view(*edit_view);
    } else {
        repaint_block(editor, editor.tag_box, BOX::empty());
    }
    return 1;
}

} // namespace

int cmd_layer_copy(PCBEDITOR& editor) {
    return layer_copy_or_move(editor, 0);
}
int cmd_layer_move(PCBEDITOR& editor) {
    return layer_copy_or_move(editor, 1);
}
int cmd_front_back(PCBEDITOR& editor) {
    // The flag picks which end of the list receives the tagged objects, true for 0x47 only. If
    // none moved, there is nothing to redraw.
    const int32_t moved = object_list.move_tagged_to_end((editor.command & 0xFFF) == 0x47);
    if (moved == 0) return 0;
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    return 1;
}
// Every tagged free via becomes a pad object of its own (attached and tagged).
int cmd_vias_to_pads(PCBEDITOR& editor) {
    PTRARRAY vias;
    copper_store.take_tagged_vias(vias);
    for (int32_t i = 0; i < vias.count(); ++i) {
        PADOBJECT* pad = PADOBJECT::from_record(static_cast<PADREC*>(vias.at(i)), "");
        pad->attach();
        pad->tag();
    }
    if (vias.count() == 0) return 0;
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    return 1;
}
// The property form of the object under the pointer on the current layer.
int cmd_edit_under_pointer(PCBEDITOR& editor) {
    const POINT at = editor.last_pointer;
    // The search covers all layers unless the layer bar has a current one. The same layer set is
    // then given to the property form, so that it refers to what was hit.
    LAYERSET layer = ALL_LAYERS;
    if (layer_bar != nullptr && layer_bar->selector != nullptr) {
        const uint32_t current = layer_bar->selector->value();
        if (current != LAYERSET_NONE) layer = LAYERSET(current);
    }
    LAYOUTOBJECT* o = object_list.hit_test(layer, at.x, at.y, editor.hit_tolerance);
    if (o == nullptr) return 0;
    return o->edit_properties(layer, at.x, at.y);
}

namespace {

// The search settings, kept between uses.
int32_t search_property = 0, search_mode = 0, search_side = 2;
char search_text[64] = "";

// Null text becomes an empty string. The cast to unsigned char is required, because toupper is
// undefined for negative values and a plain char can be negative for accented letters.
std::string upper(const char* text) {
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Equal, begins with or contains by the mode (mode mod 3), negated for modes 3-5.
bool search_matches(const std::string& value, const std::string& text, int32_t mode) {
    bool found = false;
    // Mode 4 gives 4 % 3 = 1, "begins with", and 4 / 3 = 1, negated: it accepts values that do not
    // begin with the text. An empty text is contained in, and begins, every value.
    switch (mode % 3) {
    case 0:
        found = value == text;
        break;
    case 1:
        // If the value is shorter than the text, the whole value is compared and the result is
        // unequal: "R1" does not begin with "R10".
        found = value.compare(0, text.size(), text) == 0;
        break;
    default:
        found = value.find(text) != std::string::npos;
        break;
    }
    return mode / 3 == 1 ? !found : found;
}

} // namespace

int cmd_search_tag(PCBEDITOR& editor) {
    // The form returns an index into this table, so the order of the names and the count below
    // belong together. The index is clamped before use.
    static const char* const properties[] = {"REF", "VALUE", "PACKAGE"};
    int32_t property_count = 3;
    const int code = editor.command & 0xFFF;
    const char* title = code == 0x71 ? "OR SEARCH & TAG" : code == 0x72 ? "AND SEARCH & TAG" : "SEARCH & TAG";
    if (!form_accepted("tl_srch", title, &search_property, properties, &property_count, search_text,
                       &search_mode, &search_side))
        return 0;
    process_by_id(MSG_SEARCHING, title);
    const char* property = properties[std::clamp(search_property, 0, property_count - 1)];
    const std::string text = upper(search_text);
    const int32_t mode = std::clamp(search_mode, 0, 5);
    int32_t matches = 0, tagged = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        const bool on_side = search_side == 0   ? o->layers.has_layer(LAYER_TOP_SILK)
                             : search_side == 1 ? o->layers.has_layer(LAYER_BOTTOM_SILK)
                                                : true;
        // Objects off the chosen side are neither counted as matches nor changed, so a tag they
        // already have remains.
        if (!on_side) continue;
        // An object without the property (a graphic, a pad) matches no search.
        const char* value = o->get_property(property);
        const bool match = value != nullptr && search_matches(upper(value), text, mode);
        if (match) ++matches;
        // The three commands differ in what they do to existing tags. With A and B tagged and B
        // and C matching, 0x72 only removes and leaves B, 0x71 only adds and gives A, B and C, and
        // 0x70 replaces the selection with B and C.
        if (code == 0x72) {
            if (o->tagged && !match) o->untag();
        } else if (match) {
            o->tag();
        } else if (code == 0x70 && o->tagged) {
            o->untag();
        }
    }
    // Tags are counted in a separate pass over all objects, including those skipped above, so the
    // number reported can differ from the matches: the 0x71 example has 2 matches but 3 tagged.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->tagged) ++tagged;
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    info_by_id(MSG_SEARCH_RESULT, static_cast<int>(matches), static_cast<int>(tagged));
    return 0;
}
