#pragma once
// The placement modes' panes: COMPONENTS (the design's netlist parts), PACKAGES (the package
// libraries), one pane per pad kind (the style names of that kind), SYMBOLS and MARKERS (the
// symbol libraries; the markers are the symbols named "$MKR...", shown without that prefix).
#include <cstdint>

#include "platform/wintypes.h"

class LIBPICKER;
class PCBEDITOR;
class SELECTORPANE;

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
