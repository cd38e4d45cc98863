/*
 * Describes a square pad with a hole, where width is the leading size and height follows it. The
 * constructor and the edit step both restore that equality.
 */
#include "layout/spadstyle.h"

#include <algorithm>
#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include "core/units.h"

SPADSTYLE::SPADSTYLE(const char* name, int32_t side, int32_t hole_size) : PADSTYLE(name) {
    type_code_ = STYLE_SPAD;
    width = height = side != 0 ? side : 152400;
    // A hole_size of -1 asks for the default mark and hole; any other value, 0 included, is used
    // for both.
    if (hole_size == -1) {
        mark = 10 * LENGTH_MIL;
        hole = 20 * LENGTH_MIL;
    } else {
        mark = hole = hole_size;
    }
}

int SPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    register_style_form_callbacks();
    // Height is not bound to the form, so it has to be derived from width afterwards. With width
    // 100 and hole 150 entered, the style ends with hole 100 and height 100.
    const int accepted =
        edit_style_with_form(*this, "pads_spef", pad_styles, context, &width, &mark, &hole, &guard);
    // Whether or not the form was accepted: the hole fits the pad, which is as high as wide.
    hole = std::min(hole, width);
    height = width;
    return accepted;
}

void SPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void SPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

void SPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    write_dsn_box(writer, layer, BOX::raw(-width / 2, -height / 2, width / 2, height / 2), t);
}
