/*
 * Hands routing's functions to the layout and form registries: the zone factory built on
 * ZONE_copy(nullptr), the clearance check, the worker stop and two form callbacks.
 */
#include "routing/registration.h"

#include "forms/formcallbacks.h"
#include "layout/registry.h"
#include "routing/drccheck.h"
#include "routing/electraform.h"
#include "routing/zone.h"
#include "routing/zoneform.h"

void routing_register() {
    register_object_kind(1, 'Z', [] { return static_cast<LAYOUTOBJECT*>(ZONE::ZONE_copy(nullptr)); });
    register_clearance_check(drc_check_item);
    register_before_clear(zone_stop_all_workers);
    register_form_callback("zone_edit", zone_edit_callback);
    register_form_callback("tl_electra", electra_form_callback);
}
