// The commands of routing and zones: they hand the editor to routing once the zones and the
// autorouter exist; until then they answer 0.
#include "editor/commands.h"

int cmd_regenerate_zones(PCBEDITOR&) {
    return 0;
}
int cmd_autoroute(PCBEDITOR&) {
    return 0;
}
int cmd_zone_settings(PCBEDITOR&) {
    return 0;
}
