#include "layout/spadstyle.h"

#include "core/units.h"

SPADSTYLE::SPADSTYLE(const char* name, int32_t side, int32_t hole_size) : PADSTYLE(name) {
    type_code_ = STYLE_SPAD;
    width = height = side != 0 ? side : 152400;
    if (hole_size == -1) {
        mark = 10 * LENGTH_MIL;
        hole = 20 * LENGTH_MIL;
    } else {
        mark = hole = hole_size;
    }
}

int SPADSTYLE::edit(STYLEEDITCONTEXT&) {
    return 0;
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
