#pragma once
// The colour word of graphics drawn in a layer's colour: the layer's colour in the draw mode
// replacing the pen and fill colours of their styles, or -1 (nothing drawn) while the layer
// is not shown.
#include <cstdint>

#include "core/layerset.h"
#include "output/dvc.h"

inline int32_t layer_pen_colour(LAYERSET layer, int mode) {
    const int32_t c = layer.colour(mode);
    return c == -1 ? -1 : (c & 0xFFFFFF) | DVC_COLOUR_PEN | DVC_COLOUR_FILL;
}
