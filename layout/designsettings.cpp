/*
 * Holds the design-wide settings with their starting values and reloads the two layer masks from
 * the registry settings.
 */
#include "layout/designsettings.h"

#include "core/registry.h"
#include "core/strfuncs.h"

int32_t routing_grid_pitch = DEFAULT_ROUTING_GRID;
int32_t curve_tolerance = DEFAULT_CURVE_TOLERANCE;
char rule_trace_style[RULE_STYLE_NAME_MAX + 1] = "T10";
char relief_trace_style[RULE_STYLE_NAME_MAX + 1] = "RELIEF";
LAYERSET track_layers(DEFAULT_TRACK_LAYERS);
LAYERSET graphic_layers(DEFAULT_GRAPHIC_LAYERS);
NAMEVALUELIST design_notes(20, 1);

void set_rule_style_name(char (&field)[RULE_STYLE_NAME_MAX + 1], const char* name) {
    str_copy_limited(field, name, RULE_STYLE_NAME_MAX);
}

void load_layer_settings() {
    uint32_t value = DEFAULT_TRACK_LAYERS;
    // The default is assigned again on failure, so the result never depends on what an
    // unsuccessful read left in value.
    if (!settings_get_dword("Layers", "Track Layers", &value)) value = DEFAULT_TRACK_LAYERS;
    track_layers = LAYERSET(value);
    value = DEFAULT_GRAPHIC_LAYERS;
    if (!settings_get_dword("Layers", "Graphic Layers", &value)) value = DEFAULT_GRAPHIC_LAYERS;
    graphic_layers = LAYERSET(value);
}
