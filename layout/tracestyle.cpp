/*
 * Gives trace styles their default width, their editing form and their text form, a single
 * NAME,WIDTH line that read_fields takes in and write_fields puts out through the shared style
 * field helpers.
 */
#include "layout/tracestyle.h"

#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include <cstdio>

#include "core/scanner.h"
#include "core/stream.h"
#include "core/units.h"
#include "layout/stylefields.h"

TRACESTYLE::TRACESTYLE(const char* name, int32_t track_width)
    : STYLE(name), width(track_width != 0 ? track_width : 10 * LENGTH_MIL) {
    type_code_ = STYLE_TRACE;
}

int TRACESTYLE::edit(STYLEEDITCONTEXT& context) {
    const int accepted = edit_style_with_form(*this, "trc_tsef", trace_styles, context, &width);
    return accepted;
}

void TRACESTYLE::read_fields(const char* line, STREAM&) {
    const char* c = line;
    char name[STYLE_NAME_MAX + 1] = "";
    if (scan_token(c, name, ",", STYLE_NAME_MAX)) set_name(name);
    // Without a comma the width is not touched, so a line that holds just a name renames the style
    // and leaves its width as it was.
    if (scan_skip_past(c, ',')) scan_style_length(c, width);
}

void TRACESTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    char name[2 * STYLE_NAME_MAX + 3], w[NUMBER_TEXT_SIZE];
    std::snprintf(buffer, size, "%s,%s\n", style_field_name(name_, name, sizeof name),
                  style_length(width, w));
    stream.puts(buffer);
}
