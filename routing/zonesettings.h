#pragma once
// The zone settings and the zone commands. The three settings are those of the preferences
// block (offsets 196, 200 and 204), which the settings work binds to these values; the editor
// keeps its automatic-regeneration switch (the menu check of the regenerate command) and
// hands it to the commands.
#include <cstdint>

struct ZONESETTINGS {
    // Zones are regenerated after edits.
    int32_t auto_regenerate = 1;
    // Zones draw with a zero-width pen on the screen's draw modes.
    int32_t fast_drawing = 0;
    // The obstacle count from which automatic regeneration runs on the worker thread; 0 never.
    int32_t background_threshold = 1000;
};
extern ZONESETTINGS zone_settings;

// Command codes: the regenerate switch and the settings form are the editor's table's; the
// power-plane command's code is this subsystem's own choice.
constexpr int CMD_ZONE_AUTO_REGENERATE = 0x65;
constexpr int CMD_POWER_PLANE = 0x66;
constexpr int CMD_ZONE_SETTINGS = 0x9c;

// The zone settings form ("cfg_zcf") for CMD_ZONE_SETTINGS only; then, whatever the command,
// the editor's switch takes auto_regenerate. 1 when the form was accepted.
int cmd_zone_settings(int command, int32_t& auto_switch);

// The regenerate command: auto_regenerate takes the switch; switched on, every zone that is
// not valid is generated and the design redrawn (message 8453); off, message 8454. Answers
// the switch.
int cmd_zone_auto_regenerate(int32_t auto_switch);
// Every zone of the design that is not valid generated at once, without messages.
void regenerate_invalid_zones();

class ZONE;

// The power-plane command ("tl_pgf": a net, a layer, initially Bottom Copper, and a trace
// style, initially DEFAULT): refused with warning 8460 when a power plane is on the layer
// already and with error 8458 when the Board Edge layer holds no closed outline; otherwise a
// solid power-plane zone over the board outline, generated at the next update. Answers 1 when
// a plane was made, else the form's result (0 for a refusal).
int cmd_power_plane();
// A power plane of the net (interned; empty for none) on the layer over the traced board
// outline, attached to the design; null when the outline is not closed.
ZONE* create_power_plane(int32_t layer, const char* net, const char* style);
// Whether an object of the design is a power plane on the layer.
int power_plane_on_layer(int32_t layer);
