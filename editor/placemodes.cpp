// The placement modes: components, packages, free pads and pad stacks, 2-D graphics, text,
// symbols and markers. Each mode shows the pane of what it places beside the edit view.
#include "editor/placemodes.h"

#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/selectorpane.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/package.h"
#include "layout/styletable.h"
#include "layout/symbol.h"

PLACEMENTPANES placement_panes;
int32_t pad_kind_index = 0;

namespace {

constexpr int32_t FIRST_PAD_MODE = 16, LAST_PAD_MODE = 23, STACK_MODE = 23;
constexpr int32_t FIRST_GRAPHIC_MODE = 32, MARKER_MODE = 39;

const char* const PAD_PANE_CAPTIONS[PAD_KINDS] = {"CIRC THRU", "SQR THRU", "DIL THRU", "EDGE CONS",
                                                  "CIRC SMT",  "RECT SMT", "POLY SMT", "PAD STACKS"};
// The pad panes' own name lists (the style names of their kind, digit-aware order).
STYLELIST pad_pane_names[PAD_KINDS];

// The placement modes' one command: the picker selection changed.
const CMDENTRY placement_commands[] = {
    {CMD_PICKER_CHANGED, set_stack_layer_kind, 0},
    {0, nullptr, 0},
};

// The layer bar's kind for the mode.
int layer_kind_of(int32_t mode) {
    if (mode < FIRST_PAD_MODE) return 0;
    if (mode <= 18) return 2;
    if (mode <= 22) return 3;
    if (mode == STACK_MODE) return -1; // chosen by the stack selected
    return 8;
}

} // namespace

void create_placement_panes(HWND frame) {
    PLACEMENTPANES& p = placement_panes;
    p.components = new SELECTORPANE(frame, "C", PANE_COMPONENTS_ID, "COMPONENTS", nullptr, &netlist_parts);
    p.packages = new LIBPICKER(frame, "PL", PANE_PACKAGES_ID, "PACKAGES", nullptr, {}, &package_cache, 0);
    for (int i = 0; i < PAD_KINDS; ++i)
        p.pads[i] = new SELECTORPANE(frame, "C!E", PANE_FIRST_PAD_ID + i, PAD_PANE_CAPTIONS[i], nullptr,
                                     &pad_pane_names[i]);
    p.symbols = new LIBPICKER(frame, "PL", PANE_SYMBOLS_ID, "SYMBOLS", nullptr, {}, &symbol_cache, 0);
    p.markers = new LIBPICKER(frame, "", PANE_MARKERS_ID, "MARKERS", "$MKR", {}, &symbol_cache, 0);
}

void destroy_placement_panes() {
    PLACEMENTPANES& p = placement_panes;
    pcb_editor.picker_pane = nullptr;
    delete p.components;
    delete p.packages;
    for (SELECTORPANE*& pane : p.pads) {
        delete pane;
        pane = nullptr;
    }
    delete p.symbols;
    delete p.markers;
    p = PLACEMENTPANES{};
    for (STYLELIST& names : pad_pane_names)
        while (names.count() > 0)
            names.remove_at(names.count() - 1);
}

void placement_mode_enter(PCBEDITOR& editor) {
    PLACEMENTPANES& p = placement_panes;
    const int32_t mode = editor.mode;
    SELECTORPANE* pane = nullptr;
    if (mode == MODE_COMPONENTS) {
        pane = p.components;
    } else if (mode == MODE_PACKAGES) {
        pane = p.packages;
    } else if (mode >= FIRST_PAD_MODE && mode <= LAST_PAD_MODE) {
        pad_kind_index = mode - FIRST_PAD_MODE;
        pane = p.pads[pad_kind_index];
        // The pane lists the styles of its kind as the table has them now.
        STYLELIST& names = pad_pane_names[pad_kind_index];
        while (names.count() > 0)
            names.remove_at(names.count() - 1);
        pad_styles.collect_type(pad_kind_index, names);
    } else if (mode >= FIRST_GRAPHIC_MODE) {
        pane = mode == MARKER_MODE ? p.markers : p.symbols;
    }
    editor.picker_pane = pane;
    if (pane != nullptr) pane->enable_buttons(editor.read_only ? 0 : 0x7);
    const int kind = layer_kind_of(mode);
    if (kind >= 0) {
        if (layer_bar != nullptr) layer_bar->set_kind(kind);
    } else {
        if (pane != nullptr) pane->refresh(nullptr);
        set_stack_layer_kind(editor);
    }
}

int set_stack_layer_kind(PCBEDITOR&) {
    return 0;
}
int cmd_new_component(PCBEDITOR&) {
    return 0;
}
int cmd_new_pad_style(PCBEDITOR&) {
    return 0;
}
int cmd_new_pad_stack(PCBEDITOR&) {
    return 0;
}

// The placement modes: the enter callback chooses the pane; the right button tags and deletes.
void setup_placement_mode(PCBEDITOR& editor) {
    editor.mode_enter = placement_mode_enter;
    editor.right_button = mode_tag_or_delete;
    editor.mode_commands = placement_commands;
    editor.tag_layer = -1;
    editor.tag_kinds = 0xFFFFFFFF;
}
