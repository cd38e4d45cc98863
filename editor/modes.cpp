// The editing modes: the mode number follows the Mode tool bar's value, the callbacks a mode
// installs are cleared and set on each switch. So far the modes install no callbacks of their
// own (the placement, routing and picker modes come with their work), so every mode answers a
// press in the edit view by doing nothing.
#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/toolbars.h"
#include "layout/copperstore.h"
#include "layout/objectlist.h"

int PCBEDITOR::start_mode() {
    if ((command & CMD_CODE_MASK) == CMD_MODE_GROUP) {
        const int32_t group = (command >> 12) & 0xF;
        if (group >= 1 && group <= 4)
            modes_toolbar_select((group - 1) << 4);
        else if (group == 0xF)
            modes_toolbar_select(previous_mode < 16   ? previous_mode
                                 : previous_mode < 32 ? 0x10 | (previous_mode - 16)
                                                      : 0x20 | (previous_mode - 32));
    }
    if (mode_leave != nullptr) mode_leave(*this);
    previous_mode = mode;
    preview = nullptr;
    overlay_extent = nullptr;
    overlay_paint = nullptr;
    hover = nullptr;
    mode_leave = nullptr;
    const int32_t t = modes_toolbar_value();
    switch (t >> 4) {
    case 0:
        mode = t & 15;
        break;
    case 1:
        mode = 16 + (t & 15);
        break;
    case 2:
        mode = 32 + (t & 15);
        break;
    default:
        return 0; // neither the mode nor its callbacks change
    }
    mode_enter = nullptr;
    left_button = nullptr;
    right_button = nullptr;
    mode_commands = nullptr;
    picker_pane = nullptr;
    picker_callback = nullptr;
    if (mode_enter != nullptr) mode_enter(*this);
    automatic_naming = 0;
    update_menus();
    return 0;
}

void PCBEDITOR::set_mode(int32_t new_mode) {
    if (new_mode == mode) return;
    modes_toolbar_select(new_mode < 16   ? new_mode
                         : new_mode < 32 ? 0x10 | (new_mode - 16)
                                         : 0x20 | (new_mode - 32));
    start_mode();
}

void PCBEDITOR::mode_for_picker() {}

void PCBEDITOR::select(LAYOUTOBJECT* object) {
    current_object = object;
}

int PCBEDITOR::apply_selectors() {
    return 0;
}

void PCBEDITOR::untag_all() {
    object_list.untag_all();
    copper_store.untag_all();
    tag_box = BOX::empty();
}

int cmd_start_mode(PCBEDITOR& editor) {
    return editor.start_mode();
}

int cmd_apply_selectors(PCBEDITOR& editor) {
    return editor.apply_selectors();
}
