// The block, view and edit commands. So far the view commands the loop and the keys need:
// redraw, recentre and zoom; the others answer 0 until the block, view and edit commands'
// own work.
#include <algorithm>
#include <cmath>

#include "editor/commands.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/views.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

namespace {

constexpr double ZOOM_STEP = 1.5;

} // namespace

int cmd_block(PCBEDITOR&) {
    return 0;
}
int block_replicate(PCBEDITOR&) {
    return 0;
}

int cmd_redraw(PCBEDITOR& editor) {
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
// A bound menu item has set its option already; a key or a posted command sets it here.
static bool set_by_menu() {
    return main_menu != nullptr && main_menu->from_binding;
}

int cmd_units(PCBEDITOR& editor) {
    if (!set_by_menu()) view_state.metric_units = view_state.metric_units ? 0 : 1;
    editor.update_snap_grid(view_state.readout_origin, 1);
    return 0;
}
int cmd_origin(PCBEDITOR& editor) {
    if (!set_by_menu()) {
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
    if (!set_by_menu()) editor.grid_index = std::clamp((editor.command >> 12) & 0xF, 0, 3);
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
int cmd_front_back(PCBEDITOR&) {
    return 0;
}
int cmd_vias_to_pads(PCBEDITOR&) {
    return 0;
}
int cmd_edit_under_pointer(PCBEDITOR&) {
    return 0;
}
int cmd_search_tag(PCBEDITOR&) {
    return 0;
}
