#pragma once
// The zone form ("zone_edit"): the values it edits, apart from the form, and its callback.
// Bound in this order: the net name, the layer, the zone style (BSTYLE), the relief style
// (RSTYLE), the type (combo TYPE), the hatch step (STEP), the clearance, reliefs, isolated
// tracks, unconnected islands dropped; the power-plane flag (PPG) by value.
#include <cstdint>

#include "core/layerset.h"
#include "platform/wintypes.h"
#include "routing/zone.h"

class FORM;
struct FORM_RESULT;

// Item ids of the zone form's template.
enum : int {
    ZONE_FORM_NET = 101,
    ZONE_FORM_LAYER = 102,
    ZONE_FORM_BSTYLE = 103,
    ZONE_FORM_RSTYLE = 104,
    ZONE_FORM_TYPE = 105,
    ZONE_FORM_STEP = 106,
    ZONE_FORM_CLEARANCE = 107,
    ZONE_FORM_RELIEFS = 108,
    ZONE_FORM_ISOLATE = 109,
    ZONE_FORM_DROP = 110,
    ZONE_FORM_PPG = 111,
};

struct ZONEFORMVALUES {
    char net[256] = "";
    LAYERSET layer;
    char zone_style[ZONE::STYLE_NAME_MAX + 1] = "";
    char relief_style[ZONE::STYLE_NAME_MAX + 1] = "";
    int32_t type = ZONE_SOLID;
    int32_t step = 0;
    int32_t clearance = 0;
    int32_t use_reliefs = 0;
    int32_t isolate_tracks = 0;
    int32_t drop_unconnected = 0;
    int32_t power_plane = 0;
};

// What the form shows of a zone (a step of 0 shows the default step).
ZONEFORMVALUES zone_form_values(const ZONE& zone);
// Stores accepted values into the zone: a change of net, layer, zone style, clearance, the
// three options or between generated (0-2) and other types (3-4) drops its copper for a new
// generation; the relief style, the step and a type within its group only redraw. A net name
// beginning with '#' or '%' is warned about (8459) and stored all the same.
void zone_form_apply(ZONE& zone, const ZONEFORMVALUES& values);
// Whether the relief style is no wider than the zone style (by name; missing styles as the
// first style of the table).
int zone_form_relief_fits(const char* relief, const char* zone);

// The callback of "zone_edit": STEP only for hatched zones, PPG only for types 0 and 2; on
// acceptance a relief style wider than the zone style keeps the form open (warning 8452 and
// the focus to RSTYLE when asked for a message).
int zone_edit_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// A form result that stores back: accepted, run, not cancelled.
int form_accepted(const FORM_RESULT& result);
