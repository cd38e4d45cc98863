#include "routing/registration.h"

#include "layout/registry.h"
#include "routing/drccheck.h"
#include "routing/zone.h"

void routing_register() {
    register_object_kind(1, 'Z', [] { return static_cast<LAYOUTOBJECT*>(ZONE::ZONE_copy(nullptr)); });
    register_clearance_check(drc_check_item);
    register_before_clear(zone_stop_all_workers);
}
