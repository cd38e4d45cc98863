#pragma once
// Routing's additions to the layout database: the zone object kind (type 1 in the layout file,
// "Z" in the region file), the one-item design check as the clearance check of route commits
// and the stop of every zone worker before the design is cleared. The editor calls it at
// start-up, as do the programs and tests that read zones.
void routing_register();
