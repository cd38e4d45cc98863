// The block, view and edit commands. The block is the tag box (objects outside it untagged)
// or, without one, the bounds of the tagged objects, snapped outwards to the grid. Commands
// still answering 0 do nothing yet.
#include <algorithm>
#include <cmath>

#include "core/units.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/views.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padobject.h"
#include "layout/padrec.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

namespace {

constexpr double ZOOM_STEP = 1.5;
constexpr int MSG_NO_BLOCK = 1026, MSG_LOCKED_IN_BLOCK = 1030;

// Repaints the old and new block areas (either may be empty).
void repaint_block(PCBEDITOR& editor, const BOX& old_box, const BOX& new_box) {
    BOX area = old_box;
    if (area.is_empty())
        area = new_box;
    else if (!new_box.is_empty())
        area.unite(new_box);
    if (area.is_empty()) return;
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

// The block and no locked object in it: 1 with the box.
int block_ready(BOX& box) {
    if (!block_box(box)) {
        error_by_id(MSG_NO_BLOCK);
        return 0;
    }
    return block_check_locked();
}

int block_delete(PCBEDITOR& editor) {
    BOX box;
    if (!block_ready(box)) return 0;
    const int32_t objects = object_list.detach_tagged();
    const int32_t copper = copper_store.delete_tagged();
    connection_list.delete_tagged();
    editor.untag_all();
    repaint_block(editor, box, BOX::empty());
    if (editor.current_object != nullptr && editor.current_object->erase_pending)
        editor.current_object = nullptr;
    return objects + copper > 0 ? 1 : 0;
}

// Moves the tagged objects and the tagged copper inside the box by the transform; the tag box
// becomes the moved box.
int block_apply_transform(PCBEDITOR& editor, const BOX& box, const TRANSFORM& t) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr;) {
        LAYOUTOBJECT* next = OBJECTLIST::next(o);
        if (o->tagged) o->move_by(t);
        o = next;
    }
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

namespace {

int block_move(PCBEDITOR& editor) {
    BOX box;
    if (!block_ready(box)) return 0;
    POINT offset;
    if (!block_drag_tagged(box, offset) || (offset.x == 0 && offset.y == 0)) return 0;
    return block_apply_transform(editor, box, TRANSFORM{offset.x, offset.y, 0, 0});
}

} // namespace

// The grid snap of the layout floor, on the editor's snap grid.
int snap_box_to_grid(BOX& box) {
    return layout_hooks()->snap_box_to_grid(box);
}

int block_box(BOX& out) {
    out = BOX::empty();
    if (pcb_editor.tag_box.is_empty()) {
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
            if (!out.contains_box(b)) o->untag();
        }
    }
    return snap_box_to_grid(out);
}

int block_check_locked() {
    int32_t locked = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->tagged && o->locked) ++locked;
    if (locked == 0) return 1;
    if (layout_hooks()->ask_question(MSG_LOCKED_IN_BLOCK,
                                     message_text(MSG_LOCKED_IN_BLOCK, "i", static_cast<int>(locked)))) {
        pcb_editor.untag_all();
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->locked) o->tag();
        if (edit_view != nullptr) pcb_editor.redraw_view(*edit_view);
    }
    return 0;
}

int cmd_block(PCBEDITOR& editor) {
    switch (editor.command & 0xFFF) {
    case 0x106:
        return block_move(editor);
    case 0x107:
        return block_delete(editor);
    default:
        return 0;
    }
}
int block_replicate(PCBEDITOR&) {
    return 0;
}

int cmd_redraw(PCBEDITOR& editor) {
    zones_before_redraw();
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    if (overview != nullptr) editor.redraw_view(*overview);
    return 0;
}

int cmd_recentre(PCBEDITOR& editor) {
    editor.set_zoom(editor.view_centre.x, editor.view_centre.y, editor.zoom, 0);
    return cmd_redraw(editor);
}

int cmd_layers_form(PCBEDITOR&) {
    return 0;
}
bool option_set_by_menu() {
    return main_menu != nullptr && main_menu->from_binding;
}

int cmd_units(PCBEDITOR& editor) {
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
        int32_t& option = (editor.command & 0xFFF) == 0x37 ? editor.polar_readout : editor.false_origin;
        option = option ? 0 : 1;
    }
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    return 0;
}
int cmd_cursor_style(PCBEDITOR& editor) {
    editor.cursor_style = editor.cursor_style ? 0 : 16;
    return 0;
}
int cmd_goto(PCBEDITOR&) {
    return 0;
}

int cmd_snap_refresh(PCBEDITOR& editor) {
    if (!option_set_by_menu()) editor.grid_index = std::clamp((editor.command >> 12) & 0xF, 0, 3);
    editor.update_snap_grid(editor.grid_origin, 1);
    return 0;
}

int cmd_zoom(PCBEDITOR& editor) {
    const int code = editor.command & 0xFFF;
    const POINT about = editor.command_at_pointer ? editor.last_pointer : editor.view_centre;
    switch (code) {
    case 0x3C:
        editor.set_zoom(about.x, about.y, editor.zoom, 1);
        break;
    case 0x3D:
    case 0x3E: {
        const double factor = code == 0x3D ? editor.zoom * ZOOM_STEP : editor.zoom / ZOOM_STEP;
        editor.set_zoom(about.x, about.y, static_cast<int32_t>(std::lround(factor)), 1);
        break;
    }
    case 0x3F:
        editor.zoom_to_box(BOX::empty(), 0, 1);
        break;
    case 0xC0: {
        if (edit_view == nullptr || edit_track == nullptr) break;
        edit_track->set_cursor("BOXENTER", 0);
        edit_track->wait_press();
        BOX box = BOX::empty();
        const int dragged = edit_track->left ? drag_box(box, *edit_view, *edit_track, 0) : 0;
        edit_track->set_cursor(nullptr, 0);
        if (dragged) editor.zoom_to_box(box, 0, 1);
        break;
    }
    default:
        break;
    }
    return 0;
}

int cmd_toolbars_form(PCBEDITOR&) {
    return 0;
}
int cmd_selection_filter(PCBEDITOR&) {
    return 0;
}
int cmd_layer_copy(PCBEDITOR&) {
    return 0;
}
int cmd_layer_move(PCBEDITOR&) {
    return 0;
}
int cmd_front_back(PCBEDITOR& editor) {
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
int cmd_edit_under_pointer(PCBEDITOR&) {
    return 0;
}
int cmd_search_tag(PCBEDITOR&) {
    return 0;
}
