// The commands of routing, checks and zones: the design rule check, the gate-swap optimiser, the
// autorouter and the zones' commands run routing's own.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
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

// The menu's check item of automatic regeneration has turned the switch over already; a key or a
// posted command turns it here. The preferences keep it.
int cmd_regenerate_zones(PCBEDITOR& editor) {
    if (!option_set_by_menu()) editor.zone_option = editor.zone_option ? 0 : 1;
    const int on = cmd_zone_auto_regenerate(editor.zone_option);
    preferences_keep_zone_settings();
    return on;
}
int cmd_autoroute(PCBEDITOR& editor) {
    return autoroute(editor);
}
// The zone settings form; accepted, the preferences keep the settings.
int cmd_zone_settings(PCBEDITOR& editor) {
    const int accepted = cmd_zone_settings(CMD_ZONE_SETTINGS, editor.zone_option);
    if (accepted) preferences_keep_zone_settings();
    return accepted;
}

void zones_before_redraw() {
    zone_settings.background_threshold = preference_zone_threshold();
    regenerate_invalid_zones();
}
int cmd_power_plane(PCBEDITOR&) {
    return cmd_power_plane();
}
