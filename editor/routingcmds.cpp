// The commands of routing, checks and zones: the design rule check, the gate-swap optimiser, the
// autorouter and the zones' commands run routing's own.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "routing/autoroute.h"
#include "routing/drccheck.h"
#include "routing/gateswap.h"
#include "routing/zonesettings.h"

int cmd_design_rule_check(PCBEDITOR& editor) {
    return drc_run(editor);
}

int cmd_gate_swap(PCBEDITOR& editor) {
    return gate_swap_run(editor);
}

// The menu's check item of automatic regeneration: each use turns the switch over.
int cmd_regenerate_zones(PCBEDITOR&) {
    return cmd_zone_auto_regenerate(!zone_settings.auto_regenerate);
}
int cmd_autoroute(PCBEDITOR& editor) {
    return autoroute(editor);
}
int cmd_zone_settings(PCBEDITOR&) {
    int32_t auto_switch = zone_settings.auto_regenerate;
    return cmd_zone_settings(CMD_ZONE_SETTINGS, auto_switch);
}
int cmd_power_plane(PCBEDITOR&) {
    return cmd_power_plane();
}
