// The picker modes: mode 7 edits components (and names them automatically), mode 6 highlights
// nets, mode 5 edits the ratsnest. The automatic naming tool gives each component or pad clicked
// in mode 7 the prefix and the counter. The panes, their buttons and the ratsnest mode's presses
// are in pickerpanes.cpp.
#include <cstdio>
#include <string>

#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/pickerpanes.h"
#include "editor/propertyforms.h"
#include "editor/views.h"
#include "forms/formopen.h"
#include "layout/copperstore.h"
#include "layout/net.h"
#include "layout/objectlist.h"
#include "layout/undosnapshot.h"
#include "view/mousetrack.h"

namespace {

constexpr uint32_t CMD_AUTOMATIC_NAMING = 0x64;
constexpr int32_t MODE_RATSNEST = 5, MODE_NETS = 6;
constexpr int MSG_NET_UNNAMED = 3074, MSG_NO_PAD = 3075, MSG_NET_SHOWN = 3086, MSG_READ_ONLY = 3088;
// The layer bar's kinds of the picker modes.
constexpr int LAYER_KIND_NETS = 5, LAYER_KIND_RATSNEST = 9, LAYER_KIND_ALL = 10;

// The automatic naming: the prefix and the next number.
char naming_prefix[16] = "";
int32_t naming_counter = 1;

// Mode 6: every pad and track connected to the pad under the pointer is tagged and its net named.
int highlight_net_at(PCBEDITOR& editor, POINT at, LAYERSET layer) {
    PADREC* pad = nullptr;
    if (!copper_store.find_at_point(layer, at, &pad, nullptr, nullptr) || pad == nullptr) {
        error_by_id(MSG_NO_PAD);
        return 0;
    }
    copper_store.set_trace_scope(pad->net, 0);
    copper_store.tag_connected(pad);
    copper_store.clear_trace_scope();
    if (net_is_user_named(pad->net)) {
        show_net_in_pane(pad->net);
        info_by_id(MSG_NET_SHOWN, net_text(pad->net));
    } else {
        info_by_id(MSG_NET_UNNAMED, "<NONE>");
    }
    if (edit_view != nullptr) editor.redraw_view(*edit_view);
    return 0;
}

// Mode 7: a tagged object under the pointer (on any layer) is dragged, an untagged one edited at
// the pointer.
int edit_component_at(PCBEDITOR& editor, POINT at) {
    const LAYERSET layer{0xFFFFFFFFu};
    LAYOUTOBJECT* o = object_list.hit_test(layer, at.x, at.y, editor.hit_tolerance);
    if (o == nullptr) return 0;
    if (o->tagged) return editor.drag_object(o, nullptr, 1);
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    if (!o->edit_properties(layer, at.x, at.y)) {
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    editor.redraw_changes();
    return 1;
}

int picker_mode_press(PCBEDITOR& editor) {
    if (editor.read_only) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    if (edit_track == nullptr) return 0;
    const POINT at = edit_track->snapped;
    const LAYERSET layer = layer_bar_layer();
    if (editor.mode == MODE_PICK_COMPONENTS) return edit_component_at(editor, at);
    if (editor.mode == MODE_NETS) return highlight_net_at(editor, at, layer);
    if (editor.mode == MODE_RATSNEST) return ratsnest_press(editor, at);
    return 0;
}

int picker_mode_right_press(PCBEDITOR& editor) {
    if (editor.mode == MODE_PICK_COMPONENTS || editor.mode == MODE_NETS) return editor.tag_or_delete();
    if (editor.mode == MODE_RATSNEST && edit_track != nullptr)
        return ratsnest_right_press(editor, edit_track->snapped);
    return 0;
}

void picker_mode_enter(PCBEDITOR& editor) {
    picker_pane_enter(editor);
    const int kind = editor.mode == MODE_NETS       ? LAYER_KIND_NETS
                     : editor.mode == MODE_RATSNEST ? LAYER_KIND_RATSNEST
                                                    : LAYER_KIND_ALL;
    if (layer_bar != nullptr) layer_bar->set_kind(kind);
}

} // namespace

std::string next_automatic_name() {
    char name[48];
    std::snprintf(name, sizeof name, "%s%d", naming_prefix, static_cast<int>(naming_counter));
    ++naming_counter;
    return name;
}

// The naming tool: the prefix and first number asked anew each time; accepted, naming is on and
// the component picker mode starts. Given with any other command word it switches naming off.
int cmd_automatic_naming(PCBEDITOR& editor) {
    if ((static_cast<uint32_t>(editor.command) & 0xFFF) != CMD_AUTOMATIC_NAMING) {
        editor.automatic_naming = 0;
        return 0;
    }
    naming_prefix[0] = '\0';
    naming_counter = 1;
    if (!form_accepted("tl_ang", naming_prefix, &naming_counter)) {
        editor.automatic_naming = 0;
        return 0;
    }
    editor.automatic_naming = 1;
    editor.set_mode(MODE_PICK_COMPONENTS);
    return 0;
}

// The picker modes: every layer and kind may be tagged; no command table.
void setup_picker_mode(PCBEDITOR& editor) {
    editor.mode_enter = picker_mode_enter;
    editor.left_button = picker_mode_press;
    editor.right_button = picker_mode_right_press;
    editor.hover = picker_hover;
    editor.mode_commands = nullptr;
    editor.tag_layer = -1;
    editor.tag_kinds = 0xFFFFFFFF;
}
