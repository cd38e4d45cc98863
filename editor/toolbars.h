#pragma once
// The editor's tool bars: File, View, Edit and Layout, the Mode tool bar and the object
// selector. So far no tool bar exists: the Mode tool bar's value is the one set_mode_value last
// chose (group in bits 4 and up, button in bits 0-3), the polls give no command and the button
// states have nowhere to go. The tool bars, their bitmaps and the selector come with the tool
// bar work and take over these calls.
#include <cstdint>
#include <vector>

class PCBEDITOR;

// The Mode tool bar's value t: group t >> 4 (0, 1, 2), button t & 15.
int32_t modes_toolbar_value();
void modes_toolbar_select(int32_t value);
// The command of the Mode tool bar and of the object selector for the loop, 0 when none.
uint32_t modes_toolbar_poll();
uint32_t selector_toolbar_poll();
// The option switches shown pressed or released (TB_CHECKBUTTON) every turn.
void toolbars_show_states(const PCBEDITOR& editor);
// The File, View, Edit and Layout tool bars enable exactly the buttons of the listed codes.
void toolbars_enable(const std::vector<uint32_t>& codes);
