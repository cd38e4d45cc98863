#pragma once
// The preference commands 0x91-0x9e (the zone settings 0x9c and the key map 0x9f have their
// own): colours "cfg_ccf", design rules "cfg_drf", snap grids "cfg_gcf", layer pairs
// "cfg_lpcf", environment "cfg_ecf", paths "cfg_paths", printers and plotters "cfg_pecf" (what
// the print and plot commands start from), work area "cfg_wcf64", layers in use
// "cfg_sluf", 0x9d saving the preferences, and 0x33 the layers shown "ds_layers" (names, screen
// colours and visibility).
#include <cstdint>

class PCBEDITOR;

// The work area's size limits (one inch to 10^9 units).
constexpr int32_t WORK_AREA_MIN = 2540000, WORK_AREA_MAX = 1000000000;

// The work area resized about its centre; a size outside the limits (or -1) leaves that side
// as it was. 1 when it changed.
int set_work_area_size(PCBEDITOR& editor, int32_t width, int32_t height);
// 0x9d: the preferences stored (the layers' screen colours with them), info 1794.
int cmd_save_preferences(PCBEDITOR& editor);
// 0x99: the net strategy form over a copy of the strategy chosen (SIGNAL at first); 1 when
// accepted.
int cmd_set_strategies(PCBEDITOR& editor);
// The tooltip options of the environment settings applied to the frame.
void apply_menu_options();
// The settings forms' callbacks into the registry (start-up).
void register_settings_form_callbacks();
