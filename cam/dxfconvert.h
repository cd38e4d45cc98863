#pragma once
// The DXF converter "vectorimp": the program's own DXF reader (cam/dxfreader.h) behind the
// converter interface of the layout database (CONVERTERLIB, layout/designdoc.h). getinfo tells
// a drawing's extents and layers; convert writes the shapes of the chosen layers as graphics of
// one board layer into a region file, which the import (or the opening of a drawing as a design)
// then reads.
//
// Units: one drawing unit is one thou times the scale. The options: options[0] nonzero draws
// arcs and circles as lines, within options[2] tenths of a micrometre (0.1 um, the import
// form's tolerance in length units / 10) of the curve; the other options are not used.
//
//   register_dxf_converter();          // at start-up
//   const CONVERTERLIB* dxf = find_converter("vectorimp");
#include <string>

#include "layout/designdoc.h"

struct DXFDRAWING;

enum : int { DXF_OPTION_LINES = 0, DXF_OPTION_TOLERANCE = 2 };

// The converter's five calls.
const CONVERTERLIB& dxf_converter();
// Registers it as "vectorimp".
void register_dxf_converter();

// What the conversion made of a drawing.
struct DXFCONVERSION {
    std::string region_text; // the region file
    int graphics = 0;        // graphics written
    int left_out = 0;        // shapes on layers not chosen
};
// The region text of the drawing's shapes on the chosen layers, on the board layer of the
// arguments: false with the message for an unknown board layer, a drawing that reaches beyond
// the board's coordinates at the scale, or nothing on the chosen layers.
bool dxf_region_text(const DXFDRAWING& drawing, const CONVERTARGS& args, DXFCONVERSION& out,
                     std::string& error);
