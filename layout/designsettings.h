#pragma once
// Settings that travel with the design in its layout file: the autorouter's grid pitch, the
// trace and relief style names of the design rules, the layers offered for tracks and for
// graphics, and the design notes (named texts such as the one stored under "CADCAM").
#include <cstdint>

#include "core/layerset.h"
#include "core/namevaluelist.h"
#include "core/units.h"

// Longest rule style name (a 12-byte field).
constexpr int RULE_STYLE_NAME_MAX = 11;
constexpr int32_t DEFAULT_ROUTING_GRID = 50 * LENGTH_MIL;
// The defaults of the layer settings: all copper layers; Top and Bottom Copper, the silk,
// resist, paste and mechanical layers, Keepout, Board Edge, Drill and Occupancy.
constexpr uint32_t DEFAULT_TRACK_LAYERS = 0x8000FFFF;
constexpr uint32_t DEFAULT_GRAPHIC_LAYERS = 0xFBFF8001;

extern int32_t routing_grid_pitch;
// The tolerance of flattening arcs and curves into the segments the clearance check measures
// (the design-rule settings edit it; 1 th by default).
constexpr int32_t DEFAULT_CURVE_TOLERANCE = LENGTH_MIL;
extern int32_t curve_tolerance;
extern char rule_trace_style[RULE_STYLE_NAME_MAX + 1];
extern char relief_trace_style[RULE_STYLE_NAME_MAX + 1];
extern LAYERSET track_layers;
extern LAYERSET graphic_layers;
extern NAMEVALUELIST design_notes;

// Sets a rule style name, cut to its field.
void set_rule_style_name(char (&field)[RULE_STYLE_NAME_MAX + 1], const char* name);
// The track and graphic layers from the settings ("Layers": "Track Layers", "Graphic
// Layers"), each keeping its default when absent.
void load_layer_settings();
