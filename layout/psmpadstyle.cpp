/*
 * Keeps a pad shape as a polygon in pad coordinates and reads, writes, measures and exports it.
 * Placements are applied to copies or passed along, so the stored polygon changes only through
 * set_shape and read_fields. write_fields and read_fields must agree on the field order and on one
 * line per vertex.
 */
#include "layout/psmpadstyle.h"

#include <cstring>

#include "layout/styleforms.h"

#include <cstdio>

#include "core/scanner.h"
#include "core/stream.h"
#include "core/units.h"
#include "layout/clearpoly.h"
#include "layout/dsnwriter.h"
#include "layout/stylefields.h"
#include "layout/styletable.h"

PSMPADSTYLE::PSMPADSTYLE(const char* name) : PADSTYLE(name) {
    type_code_ = STYLE_PSMPAD;
    mark = hole = guard = 0;
}

int PSMPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    const int accepted = edit_style_with_form(*this, "pads_psmef", pad_styles, context, &guard);
    return accepted;
}

void PSMPADSTYLE::set_shape(const POLYGON& shape, POINT origin) {
    polygon = shape;
    // The point given as origin becomes 0,0: with origin 100,50 a vertex at 130,50 is stored as
    // 30,0.
    polygon.translate(origin.negate());
}

int PSMPADSTYLE::is_valid() const {
    // The count is tested first, so is_simple() only sees polygons with three or more vertices.
    return polygon.count() >= 3 && polygon.is_simple();
}

// NAME,PSMPAD,COUNT,HOLE,MARK,GUARD, then COUNT lines "+ X,Y".
void PSMPADSTYLE::read_fields(const char* line, STREAM& stream) {
    const char* c = line;
    char name[STYLE_NAME_MAX + 1] = "";
    if (scan_token(c, name, ",", STYLE_NAME_MAX)) set_name(name);
    uint32_t count = 0;
    if (scan_skip_past(c, ',')) {
        char keyword[21];
        scan_token(c, keyword, ",", 20);
        if (scan_skip_past(c, ',')) scan_uint(c, count);
        int32_t* fields[] = {&hole, &mark, &guard};
        // A field that the line lacks keeps the value it had before the call.
        for (int32_t* field : fields)
            if (scan_skip_past(c, ',')) scan_style_length(c, *field);
    }
    polygon.clear();
    // The count is the file's word: room is made for a bounded number of vertices only, and a
    // short entry gives up at the section's terminator instead of swallowing it.
    polygon.set_capacity(static_cast<int32_t>(count < PSMPAD_RESERVE_MAX ? count : PSMPAD_RESERVE_MAX));
    char text[1024];
    // The loop counts lines, not vertices. A line that doesn't parse is skipped but still uses up
    // its turn: count 4 with one bad line gives three vertices.
    for (uint32_t i = 0; i < count; ++i) {
        long at = stream.tell();
        if (!read_style_line(stream, text, sizeof text)) break;
        if (text[0] == '*') {
            // Goes back to the start of the terminator line, so the next reader finds it.
            stream.seek(at, 0);
            break;
        }
        const char* p = text;
        if (!scan_match_char(p, '+')) continue;
        int32_t x = 0, y = 0;
        if (!scan_coord(p, x, LENGTH_MIL, 1) || !scan_skip_past(p, ',') || !scan_coord(p, y, LENGTH_MIL, 1))
            continue;
        polygon.append({x, y});
    }
    polygon.close();
}

void PSMPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    char name[2 * STYLE_NAME_MAX + 3];
    char d[NUMBER_TEXT_SIZE], k[NUMBER_TEXT_SIZE], g[NUMBER_TEXT_SIZE];
    // The count written here tells read_fields how many vertex lines to take, so it must match the
    // loop below.
    std::snprintf(buffer, size, "%s,%s,%d,%s,%s,%s\n", style_field_name(name_, name, sizeof name), keyword(),
                  polygon.count(), style_length(hole, d), style_length(mark, k), style_length(guard, g));
    stream.puts(buffer);
    char x[NUMBER_TEXT_SIZE], y[NUMBER_TEXT_SIZE];
    for (int32_t i = 0; i < polygon.count(); ++i) {
        std::snprintf(buffer, size, "+ %s,%s\n", style_length(polygon.points()[i].x, x),
                      style_length(polygon.points()[i].y, y));
        stream.puts(buffer);
    }
}

BOX PSMPADSTYLE::bounds(const TRANSFORM& placement) const {
    POLYGON placed = polygon;
    placed.transform(placement);
    return placed.bbox();
}

// The point is tested in pad coordinates without a placement, so the caller must bring it there
// first. An empty polygon is never hit.
int PSMPADSTYLE::hit_test(int32_t x, int32_t y) const {
    return polygon.count() > 0 && polygon.contains({x, y});
}

void PSMPADSTYLE::add_zone_obstacle(int, const TRANSFORM& placement, int32_t growth,
                                    PTRARRAY& obstacles) const {
    // A pad without a shape has nothing to keep clear.
    if (polygon.count() == 0) return;
    // The obstacle is the placed bounding box, not the polygon, so notches in the shape are kept
    // clear as well.
    const BOX b = bounds(placement);
    add_box_obstacle(b.centre(), b, growth, obstacles);
}

void PSMPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    dsn_write(writer, "(polygon %s 0", layer);
    for (int32_t i = 0; i < polygon.count(); ++i) {
        POINT p = polygon.points()[i];
        // Only the local copy of the vertex is moved; the writer gets placed coordinates.
        p.transform(t);
        dsn_write(writer, " %p", p.x, p.y);
    }
    dsn_write(writer, ")");
}

void PSMPADSTYLE::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                       SHAPELIST& shapes) const {
    // A pad without a shape has nothing to keep clear.
    if (polygon.count() == 0) return;
    shapes.add(
        new CLEARPOLY(SHAPE_PAD, strategy, layers, placement, polygon.points(), polygon.count(), 1, 0));
}
