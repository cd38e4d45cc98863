// The commands of routing, checks and zones: the design rule check, the gate-swap optimiser and
// the autorouter run routing's own commands; the zones' commands answer 0 until they exist.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "routing/autoroute.h"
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
int cmd_autoroute(PCBEDITOR& editor) {
    return autoroute(editor);
}
int cmd_zone_settings(PCBEDITOR&) {
    return 0;
}
