#pragma once
// The current-layer bar and the object selector's edit. So far no bar exists: its polls give no
// command, its drop-down is never open and its edit never has the focus. The layer bar, the
// object selector and their selector controls come with the tool bars.
#include <cstdint>

// The command the layer bar has for the loop, 0 when none.
uint32_t layer_bar_poll();
// Closes the layer list's drop-down (CB_SHOWDROPDOWN 0).
void layer_bar_close_dropdown();
// The object selector's edit has the keyboard focus (its keys are its own).
bool layer_bar_edit_has_focus();
