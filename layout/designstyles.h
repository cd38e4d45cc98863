#pragma once
// The design's named graphic styles and text styles, which the styles of graphics, labels and
// text blocks follow by name.
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"

extern GSTYLETABLE graphic_styles;
extern TEXTSTYLETABLE text_styles;
