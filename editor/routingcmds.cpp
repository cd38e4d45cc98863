// The commands of routing, checks and zones: the design rule check and the gate-swap optimiser
// run routing's own commands; the zones and the autorouter answer 0 until they exist.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "routing/drccheck.h"
#include "routing/gateswap.h"

int cmd_design_rule_check(PCBEDITOR& editor) {
    return drc_run(editor);
}

int cmd_gate_swap(PCBEDITOR& editor) {
    return gate_swap_run(editor);
}

int cmd_regenerate_zones(PCBEDITOR&) {
    return 0;
}
int cmd_autoroute(PCBEDITOR&) {
    return 0;
}
int cmd_zone_settings(PCBEDITOR&) {
    return 0;
}
