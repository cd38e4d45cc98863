/*
 * Draws a pin's name at the pin's position, sized from the pin's extent, and returns early when
 * device, mode, colour, name or size rule it out.
 */
#include "layout/pinname.h"

#include <cmath>

#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "output/dvc.h"
#include "output/textstyle.h"

int32_t pin_name_colour = 0xFFFFC0;

void draw_pin_name(DVC& device, const PADREC& pin, const char* name, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    if (!device.is_screen() || m == DRAW_FIXED || m == DRAW_OUTLINE_VIEW || (pin_name_colour & 0xFFFFFF) == 0)
        return;
    if (name == nullptr || name[0] == '\0') return;
    const BOX e = pin.extent_of(0);
    if (e.is_empty()) return;
    // The subtraction is done in double, so extreme extents can't overflow. An extent of 60 by 100
    // gives side 60, height 42 and width 21.
    const double side = std::min(static_cast<double>(e.x2) - e.x1, static_cast<double>(e.y2) - e.y1);
    const auto height = static_cast<int32_t>(std::lround(0.7 * side));
    const int32_t width = height / 2;
    if (!device.is_visible_size(width, height)) return;
    const TEXTSTYLE style("Arial", height, width, pin_name_colour & 0xFFFFFF, TEXTSTYLE::VISIBLE);
    TEXTPLACEMENT t;
    t.x = pin.x;
    t.y = pin.y;
    t.justification = JUST_CENTRE | JUST_MIDDLE;
    t.text = name;
    t.style = &style;
    t.colour = pin_name_colour & 0xFFFFFF;
    device.draw_text(t);
}
