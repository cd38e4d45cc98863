/*
 * Describes a rectangular pad with independent width and height, leaving its style line and edit
 * form to helpers called with this object's fields.
 */
#include "layout/rsmpadstyle.h"

#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include "core/units.h"

RSMPADSTYLE::RSMPADSTYLE(const char* name, int32_t pad_width, int32_t pad_height) : PADSTYLE(name) {
    type_code_ = STYLE_RSMPAD;
    width = pad_width;
    height = pad_height;
    // The fallback size needs both sides to be zero; a pad of 0 by 500 keeps its zero width.
    if (width == 0 && height == 0) {
        width = 152400;
        height = LENGTH_INCH / 10;
    }
}

int RSMPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    const int accepted =
        edit_style_with_form(*this, "pads_rsmef", pad_styles, context, &width, &height, &guard);
    return accepted;
}

void RSMPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void RSMPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

void RSMPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    // The halves truncate towards zero, so a width of 5 gives a box from -2 to 2.
    write_dsn_box(writer, layer, BOX::raw(-width / 2, -height / 2, width / 2, height / 2), t);
}
