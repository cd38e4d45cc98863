#pragma once
// Screen and window geometry of the system layer: colours, work-area clamping and the saved
// window positions.
#include <cstdint>

#include "platform/wintypes.h"

// Each of red, green and blue changed by n percent of itself, clamped to 0-255.
COLORREF colour_adjust_percent(COLORREF colour, int n);
// Moves the rectangle into the area, 1 when it changed: one wider (higher) than the area takes
// the area's sides; one that starts before the area moves in; one that ends after it moves back.
int rect_clamp_to_area(RECT* rect, const RECT& area);
// The value name of a saved window position: the name's letters and digits only.
void window_position_name(const char* name, char* out, size_t size);
