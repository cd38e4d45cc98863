// The editing modes: the mode number follows the Mode tool bar's value; each switch clears the
// callbacks of the mode left and runs the setup of the new mode's group. Selection, tagging by
// clicks and by a rubber band, and the right button that tags and then deletes.
#include "core/stringlist.h"
#include "core/usermsg.h"
#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/undosnapshot.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"

namespace {

constexpr int MSG_READ_ONLY = 3332;
constexpr int MSG_LOCKED = 3333;
constexpr uint32_t CMD_PREVIEW_REFRESH = 4;
constexpr uint32_t CMD_MAIN_MODE = 0x100, CMD_PICKER_MODE = 0x80;
constexpr uint32_t CMD_AUTOMATIC_NAMING = 0x64;
// Every layer, for the tag box and the hit test while no layer bar chooses one.
constexpr LAYERSET EVERY_LAYER{0xFFFFFFFFu};

// The modes toolbar's value of a mode.
int32_t toolbar_value(int32_t mode) {
    return mode < 16 ? mode : mode < 32 ? 0x10 | (mode - 16) : 0x20 | (mode - 32);
}

} // namespace

int PCBEDITOR::start_mode() {
    if ((command & CMD_CODE_MASK) == CMD_MODE_GROUP) {
        const int32_t group = (command >> 12) & 0xF;
        if (group >= 1 && group <= 4)
            modes_toolbar_select((group - 1) << 4);
        else if (group == 0xF)
            modes_toolbar_select(toolbar_value(previous_mode));
    }
    if (mode_leave != nullptr) mode_leave(*this);
    // The mode being left is the one a later 0xF008 goes back to.
    previous_mode = mode;
    preview = nullptr;
    overlay_extent = nullptr;
    overlay_paint = nullptr;
    hover = nullptr;
    mode_leave = nullptr;
    const int32_t t = modes_toolbar_value();
    const int32_t group = t >> 4;
    if (group < 0 || group > 2) return activate_mode(); // neither the mode nor its callbacks change
    mode = 16 * group + (t & 15);
    mode_enter = nullptr;
    left_button = nullptr;
    right_button = nullptr;
    mode_commands = nullptr;
    picker_callback = nullptr;
    if (group > 0 || mode <= MODE_PACKAGES)
        setup_placement_mode(*this);
    else if (mode <= MODE_ZONES)
        setup_routing_mode(*this);
    else if (mode <= MODE_PICK_COMPONENTS)
        setup_picker_mode(*this);
    return activate_mode();
}

int PCBEDITOR::activate_mode() {
    SELECTORPANE* const before = picker_pane;
    if (mode_enter != nullptr) mode_enter(*this);
    if (picker_pane != before) {
        // The pane the new mode chose takes the picker area beside the edit view.
        if (before != nullptr) before->show(0);
        if (picker_pane != nullptr) {
            place_picker_pane(*this);
            picker_pane->refresh(nullptr);
            picker_pane->show(1);
        }
    } else if (picker_pane != nullptr) {
        // The same pane: its items may be those of a design that has since gone (a new or
        // opened design, an undo), so it is listed afresh.
        picker_pane->refresh(nullptr);
    }
    const uint32_t code = command & CMD_CODE_MASK;
    if (preview != nullptr && (code == CMD_MAIN_MODE || code == CMD_PICKER_MODE)) {
        preview(*this);
    } else if (overview_stale) {
        update_overview();
        if (overview != nullptr) redraw_view(*overview);
        overview_stale = 0;
    }
    if (automatic_naming && mode != MODE_PICK_COMPONENTS) {
        // The naming command, run with another command word, switches the naming off.
        const int32_t saved = command;
        if ((command & CMD_CODE_MASK) == CMD_AUTOMATIC_NAMING) command = 0;
        cmd_automatic_naming(*this);
        command = saved;
        automatic_naming = 0;
    }
    update_menus();
    return 1;
}

void PCBEDITOR::set_mode(int32_t new_mode) {
    if (new_mode == mode) return;
    modes_toolbar_select(toolbar_value(new_mode));
    start_mode();
}

void PCBEDITOR::mode_for_picker() {
    // The pane shown decides the mode; any other pane keeps the mode as it is.
    int32_t wanted = mode;
    const int pane = picker_pane != nullptr ? picker_pane->id() : 0;
    if (pane == PANE_COMPONENTS_ID)
        wanted = mode == MODE_PICK_COMPONENTS ? MODE_PICK_COMPONENTS : MODE_COMPONENTS;
    else if (pane == PANE_PACKAGES_ID)
        wanted = MODE_PACKAGES;
    else if (pane == PANE_SYMBOLS_ID)
        wanted = 38;
    else if (pane == PANE_MARKERS_ID)
        wanted = 39;
    else if (pane >= PANE_FIRST_PAD_ID && pane <= PANE_LAST_PAD_ID)
        wanted = 16 + (pane - PANE_FIRST_PAD_ID);
    cursor_hide();
    set_mode(wanted);
    current_object = nullptr;
    edited_object = nullptr;
    if (preview != nullptr) preview(*this);
    if (main_window() != nullptr)
        PostMessage(main_window(), WM_COMMAND, MAKEWPARAM(0, CMD_PREVIEW_REFRESH), 0);
    cursor_show();
    input_wait_buttons_up();
}

void PCBEDITOR::refresh_picker(const SORTEDARRAY* changed) {
    if (picker_pane != nullptr) picker_pane->refresh(changed);
}

void PCBEDITOR::select(LAYOUTOBJECT* object) {
    if (object != nullptr) {
        int32_t selection_class = 0;
        LAYERSET layers;
        if (object->get_kind_and_layers(selection_class, layers) == 1)
            set_mode(selection_class == SELECT_BITMAP ? MODE_PICK_COMPONENTS : selection_class);
    }
    if (object != edited_object) {
        edited_object = nullptr;
        redraw_changes();
    }
    current_object = object;
    edited_object = object;
}

int PCBEDITOR::apply_selectors() {
    if (read_only) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    if (current_object == nullptr) {
        if (preview != nullptr) preview(*this);
        return 1;
    }
    if (current_object->locked) {
        select(current_object);
        error_by_id(MSG_LOCKED);
        return 0;
    }
    // The object takes the layer bar's layer and the orientation tool bar's angle and mirroring
    // about its own origin.
    layout_undo_checkpoint(*this, UNDO_BEGIN);
    const TRANSFORM orientation{
        0, 0, static_cast<int16_t>(orientation_toolbar != nullptr ? orientation_toolbar->angle : 0),
        static_cast<int16_t>(orientation_toolbar != nullptr ? orientation_toolbar->mirror : 0)};
    current_object->set_placement(layer_bar_layer(), orientation);
    edited_object = nullptr;
    redraw_changes();
    return 1;
}

void PCBEDITOR::untag_all() {
    object_list.untag_all();
    copper_store.untag_all();
    connection_list.untag_all();
    current_object = nullptr;
    edited_object = nullptr;
}

int PCBEDITOR::tag_or_delete() {
    const POINT at = edit_track != nullptr ? edit_track->snapped : last_pointer;
    LAYOUTOBJECT* hit = object_list.hit_test(layer_bar_layer(), at.x, at.y, hit_tolerance);
    if (hit == nullptr) return tag_box_drag();
    if (hit->tagged) {
        if (read_only) {
            error_by_id(MSG_READ_ONLY);
            return 0;
        }
        if (hit->locked) {
            error_by_id(MSG_LOCKED);
            return 0;
        }
        layout_undo_checkpoint(*this, UNDO_BEGIN);
        current_object = nullptr;
        edited_object = nullptr;
        hit->detach();
        // The packages pane shown points at the first package the object used.
        if (picker_pane != nullptr && picker_pane == placement_panes.packages) {
            STRINGLIST packages, symbols;
            hit->collect_used_library_items(packages, symbols);
            if (packages.count() > 0) picker_pane->select(packages[0], 0);
            picker_pane->refresh(nullptr);
        }
    } else {
        select(hit);
        hit->tag();
    }
    redraw_changes();
    return 1;
}

int PCBEDITOR::tag_box_drag() {
    reset_selector_rotation();
    untag_all();
    if (!tag_box.is_empty()) {
        if (change_draw.is_empty())
            change_draw = tag_box;
        else
            change_draw.unite(tag_box);
        tag_box = BOX::empty();
        redraw_changes();
    }
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    BOX box;
    if (!drag_box(box, *edit_view, *edit_track, 1) || box.x1 == box.x2 || box.y1 == box.y2) return 0;
    const LAYERSET layers = tag_layer < 0 ? EVERY_LAYER : LAYERSET(static_cast<uint32_t>(tag_layer));
    object_list.tag_in_box(box, tag_kinds, layers);
    copper_store.tag_in_area(box, static_cast<int>(tag_kinds & (TAG_AREA_TRACKS | TAG_AREA_FREE_PADS)),
                             layers);
    tag_box = box;
    change_draw = box;
    change_erase = BOX::empty();
    redraw_changes();
    return 1;
}

int cmd_start_mode(PCBEDITOR& editor) {
    return editor.start_mode();
}

int cmd_apply_selectors(PCBEDITOR& editor) {
    return editor.apply_selectors();
}

int mode_tag_or_delete(PCBEDITOR& editor) {
    return editor.tag_or_delete();
}
