#pragma once
// The design's named graphic styles and text styles, which the styles of graphics, labels and
// text blocks follow by name.
#include "output/gstyle.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"
#include "output/textstyle.h"

extern GSTYLETABLE graphic_styles;
extern TEXTSTYLETABLE text_styles;

// The text styles that the design keeps for the texts of its objects, by their table names.
enum DESIGNTEXTSTYLE : int {
    REFERENCE_TEXT_STYLE, // "PART REFERENCE": component references
    VALUE_TEXT_STYLE,     // "PART VALUE": component values
    DIMENSION_TEXT_STYLE, // "DIMENSION": the length texts of dimensions
    SCRIPT_TEXT_STYLE,    // "SCRIPT": script blocks
};

// The entry of the design's text-style table for that use, or null while the table lacks it.
NAMEDTEXTSTYLE* design_text_style(DESIGNTEXTSTYLE which);
// The first entry of the graphic-style table, or null while it is empty.
NAMEDGSTYLE* first_graphic_style();

// The style takes the entry as its parent and its inherited fields from it; a null entry
// leaves the style as it is.
void take_text_parent(TEXTSTYLE& style, NAMEDTEXTSTYLE* entry);
void take_graphic_parent(GSTYLE& style, NAMEDGSTYLE* entry);
