#pragma once
// The placement modes' panes: COMPONENTS (the design's netlist parts), PACKAGES (the package
// libraries), one pane per pad kind (the style names of that kind), SYMBOLS and MARKERS (the
// symbol libraries; the markers are the symbols named "$MKR...", shown without that prefix).
#include <cstdint>

#include "platform/wintypes.h"

class LIBPICKER;
class PCBEDITOR;
class SELECTORPANE;
class STYLE;

constexpr int PAD_KINDS = 8;

struct PLACEMENTPANES {
    SELECTORPANE* components = nullptr;
    LIBPICKER* packages = nullptr;
    SELECTORPANE* pads[PAD_KINDS] = {};
    LIBPICKER* symbols = nullptr;
    LIBPICKER* markers = nullptr;
};
extern PLACEMENTPANES placement_panes;
// The pad kind of the pad modes (0-7, the style type code), changed on entering a pad mode.
extern int32_t pad_kind_index;

// The twelve panes as children of the frame (start-up), and their end (shut-down).
void create_placement_panes(HWND frame);
void destroy_placement_panes();

// The enter callback of the placement modes: the pane, preview and button callback of the mode.
void placement_mode_enter(PCBEDITOR& editor);

// A left press in a placement mode: a tagged object under the pointer is dragged, anything else
// places a new object (refused in a read-only design with 5905).
int placement_mode_press(PCBEDITOR& editor);
// Makes the mode's object at the pointer, drags it into place when it came from the pane, and
// adds it to the design or merges its pins with the object under it. 1 when something changed.
int place_new_object(PCBEDITOR& editor);
// Draws the pane's selected item in the overview at the current rotation and side (the overview
// then counts as stale, so that it shows the board again when a command or mode needs it); with
// nothing selected a preview on show gives way to the board.
void preview_selected_item(PCBEDITOR& editor);
// Whether the overview shows a preview.
bool placement_preview_shown();
// The pane buttons: C of COMPONENTS, C and E of the pad panes (bit 0 C, bit 1 E).
void component_pane_button(PCBEDITOR& editor, int button);
void pad_pane_button(PCBEDITOR& editor, int button);
// The forms that make new items: a netlist part ("ed_ncf"), a pad style ("ed_npf"), a pad stack
// ("ed_nsf"). 1 when one was made.
int new_component_form(PCBEDITOR& editor);
int new_pad_style_form(PCBEDITOR& editor);
int new_pad_stack_form(PCBEDITOR& editor);
// Runs a style's edit form, with the offer to save it into the style file "DEFAULT.STY" when
// asked; whether the form was accepted.
int edit_style_saving(STYLE& style, int offer_save);
// Every object, pad and track follows a changed style; repaints.
void apply_changed_style(PCBEDITOR& editor, STYLE* style);
