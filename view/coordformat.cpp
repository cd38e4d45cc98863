/*
 * Turns integer points and lengths into text in the view's display unit. Both formatters write
 * through put, so each target buffer must hold COORD_TEXT_SIZE bytes. The unit argument may be
 * null; otherwise it receives a string literal, which the caller must not free.
 */
#include "view/coordformat.h"

#include <cstdio>

#include "core/units.h"
#include "output/cformat.h"
#include "view/viewstate.h"

namespace {

void put(char* out, const std::string& text) {
    // Longer text is cut to 31 characters and still ends in a null.
    std::snprintf(out, COORD_TEXT_SIZE, "%s", text.c_str());
}

} // namespace

void format_cursor_point(const VIEWSTATE& view, int32_t x, int32_t y, char* x_text, char* y_text,
                         const char** unit) {
    // Converting x first keeps the subtraction out of 32-bit arithmetic, where distant points
    // could overflow.
    const double dx = static_cast<double>(x) - view.readout_origin.x;
    const double dy = static_cast<double>(y) - view.readout_origin.y;
    if (view.metric_units) {
        put(x_text, c_format("%+.3f", dx / LENGTH_MM));
        put(y_text, c_format("%+.3f", dy / LENGTH_MM));
    } else {
        put(x_text, c_format("%+.1f", dx / LENGTH_MIL));
        put(y_text, c_format("%+.1f", dy / LENGTH_MIL));
    }
    if (unit != nullptr) *unit = view.metric_units ? "mm" : "th";
}

void format_length(const VIEWSTATE& view, int32_t length, char* text, const char** unit) {
    if (view.metric_units)
        put(text, c_format("%9.3f", length / static_cast<double>(LENGTH_MM)));
    else
        put(text, c_format("%9.1f", length / static_cast<double>(LENGTH_MIL)));
    if (unit != nullptr) *unit = view.metric_units ? "mm" : "th";
}
