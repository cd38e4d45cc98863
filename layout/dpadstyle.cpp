/*
 * Implements the DIL pad style: default sizes, editing through the pad form, and the DSN outline.
 * Reading and writing its fields is left to the shared pad line routines.
 */
#include "layout/dpadstyle.h"

#include <algorithm>
#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include "core/units.h"

DPADSTYLE::DPADSTYLE(const char* name, int32_t pad_width, int32_t pad_height, int32_t hole_size)
    : PADSTYLE(name) {
    type_code_ = STYLE_DPAD;
    width = pad_width;
    height = pad_height;
    if (width == 0 && height == 0) {
        width = 152400;
        height = LENGTH_INCH / 10;
    }
    // A hole size of -1 asks for the defaults, mark 25400 and hole 50800; another value sets both
    // alike.
    if (hole_size == -1) {
        mark = 10 * LENGTH_MIL;
        hole = 20 * LENGTH_MIL;
    } else {
        mark = hole = hole_size;
    }
}

int DPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    const int accepted =
        edit_style_with_form(*this, "pads_dpef", pad_styles, context, &width, &height, &mark, &hole, &guard);
    // Whether or not the form was accepted: the hole fits within both sides.
    hole = std::min(std::min(hole, width), height);
    return accepted;
}

void DPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void DPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

void DPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    // Division truncates towards zero, so the box stays symmetric for odd sizes: width 5 spans -2
    // to 2.
    write_dsn_box(writer, layer, BOX::raw(-width / 2, -height / 2, width / 2, height / 2), t);
}
