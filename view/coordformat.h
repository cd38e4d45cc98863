#pragma once
// The editor's point and length formatters of the status texts: a point relative to the
// readout origin ("%+.3f" in mm or "%+.1f" in thou) and a length ("%9.3f" or "%9.1f"), by
// the view state's display unit; the unit's name is "mm" or "th". Numbers keep their decimal
// point whatever the user's locale.
#include <cstddef>
#include <cstdint>

struct VIEWSTATE;

constexpr size_t COORD_TEXT_SIZE = 32;

void format_cursor_point(const VIEWSTATE& view, int32_t x, int32_t y, char* x_text, char* y_text,
                         const char** unit);
void format_length(const VIEWSTATE& view, int32_t length, char* text, const char** unit);
