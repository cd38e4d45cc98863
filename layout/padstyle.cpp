/*
 * Treats a pad as a width by height rectangle centred on its origin, with an optional round hole,
 * and derives extent, hit test, clearance and zone obstacle from that. Pad kinds of another shape
 * override these operations, and a stack forwards them to its layers' styles. The hole, box and
 * text line helpers are shared code for those derived styles.
 */
#include "layout/padstyle.h"

#include "core/exactmath.h"
#include "core/numformat.h"
#include "core/scanner.h"
#include "core/stream.h"
#include "layout/clearcircle.h"
#include "layout/clearrect.h"
#include "layout/drilltool.h"
#include "layout/dsnwriter.h"
#include "layout/obstacle.h"
#include "layout/stylefields.h"

PADSTYLE::PADSTYLE(const char* name) : STYLE(name) {}

BOX PADSTYLE::bounds(const TRANSFORM& placement) const {
    // Halves are rounded outward so that an odd size is fully covered: width 5 gives -3 to 3,
    // width 4 gives -2 to 2.
    BOX b = BOX::raw(-(width + 1) / 2, -(height + 1) / 2, (width + 1) / 2, (height + 1) / 2);
    b.transform(placement);
    return b;
}

int PADSTYLE::is_stack() const {
    return 0;
}

int PADSTYLE::has_hole() const {
    return hole != 0;
}

int PADSTYLE::is_smt() const {
    return (type_code_ == STYLE_CSMPAD || type_code_ == STYLE_RSMPAD || type_code_ == STYLE_PSMPAD) &&
           hole == 0;
}

LAYERSET PADSTYLE::copper_layers(LAYERSET layers) const {
    return layers;
}

// Tests the unplaced box, so the caller must first undo the pad's position, rotation and
// mirroring.
int PADSTYLE::hit_test(int32_t x, int32_t y) const {
    return BOX::raw(-(width + 1) / 2, -(height + 1) / 2, (width + 1) / 2, (height + 1) / 2).contains_xy(x, y);
}

void PADSTYLE::register_drill_tool(DRILLTOOLLIST& tools) {
    if (!has_hole()) return;
    char key[NUMBER_TEXT_SIZE];
    // The formatted size is the key, so pads with equal holes ask for the same tool.
    format_coord(hole, nullptr, 1, key, sizeof key);
    drill_tool = tools.find_or_add(key, hole);
}

int32_t PADSTYLE::colour(LAYERSET layers, int mode) const {
    return layers.colour(mode);
}

void PADSTYLE::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                    SHAPELIST& shapes) const {
    // Halves are cut toward zero here, unlike in bounds: width 5 gives -2 to 2.
    const BOX body = BOX::raw(-width / 2, -height / 2, width / 2, height / 2);
    shapes.add(new CLEARRECT(SHAPE_PAD, strategy, layers, body, placement, 1, 0));
}

void PADSTYLE::add_hole_shape(const STRATEGY* strategy, LAYERSET, const TRANSFORM& placement,
                              SHAPELIST& shapes) const {
    if (hole == 0) return;
    // The layers passed in play no part, because a drilled hole goes through all the copper.
    shapes.add(new CLEARCIRCLE(SHAPE_EDGE, strategy, LAYERSET(LAYERSET_ALL_COPPER), placement.offset(),
                               hole / 2, 1, 0));
}

void PADSTYLE::add_zone_obstacle(int, const TRANSFORM& placement, int32_t growth, PTRARRAY& obstacles) const {
    add_box_obstacle(placement.offset(), bounds(placement), growth, obstacles);
}

void PADSTYLE::add_box_obstacle(POINT centre, const BOX& b, int32_t growth, PTRARRAY& obstacles) {
    // A box from -100 to 100 with growth 20 becomes 240 wide. Working in 64 bits keeps extreme
    // coordinates from overflowing before the clamp.
    const int64_t w = static_cast<int64_t>(b.x2) - b.x1 + 2 * static_cast<int64_t>(growth);
    const int64_t h = static_cast<int64_t>(b.y2) - b.y1 + 2 * static_cast<int64_t>(growth);
    obstacles.insert(new RECTOBSTACLE(centre, clamp32(w), clamp32(h)), -1);
}

void PADSTYLE::write_dsn_box(DSNWRITER& writer, const char* layer, const BOX& box, const TRANSFORM& t) {
    // Rotation is in tenths of a degree, so 900 is a quarter turn, after which the box is still
    // parallel to the axes. At 450 a rect would describe the larger enclosing box, hence the four
    // corners.
    if (t.rotation % 900 == 0) {
        BOX moved = box;
        moved.transform(t);
        dsn_write(writer, "(rect %s %p %p)", layer, moved.x1, moved.y1, moved.x2, moved.y2);
        return;
    }
    BOX corners_of = box;
    POINT c[4];
    corners_of.transform_corners(t, c);
    dsn_write(writer, "(polygon %s 0 %p %p %p %p)", layer, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
              c[3].x, c[3].y);
}

// A stack answers from its resolved layer styles, so its references must be resolved first. With a
// hole the side makes no difference; without one the set is built for the top and flipped as a
// whole.
LAYERSET PADSTYLE::side_layers(int side_layer) const {
    LAYERSET layers = is_stack() ? copper_layers(LAYERSET_ALL_COPPER) : LAYERSET(LAYERSET_ALL_COPPER);
    if (has_hole()) return layers;
    if (!is_stack()) layers = LAYERSET(LAYER_TOP_COPPER);
    if (LAYERSET(static_cast<uint32_t>(side_layer)).is_bottom()) layers.flip();
    return layers;
}

void PADSTYLE::read_pad_line(const char* line) {
    const char* c = line;
    char name[STYLE_NAME_MAX + 1] = "";
    if (scan_token(c, name, ",", STYLE_NAME_MAX)) set_name(name);
    int32_t* fields[] = {&width, &height, &hole, &guard};
    if (!scan_skip_past(c, ',')) return;
    char keyword[21];
    // Scanned only to step over it; the keyword changes nothing here.
    scan_token(c, keyword, ",", 20);
    for (int32_t* field : fields) {
        if (!scan_skip_past(c, ',')) {
            // The line may stop at any length. "A,KW,60,40,20" sets width, height and hole, leaves
            // guard at its earlier value and makes the mark 20 as well.
            mark = hole;
            return;
        }
        scan_style_length(c, *field);
    }
    if (!scan_skip_past(c, ','))
        mark = hole;
    else
        scan_style_length(c, mark);
}

void PADSTYLE::write_pad_line(char* buffer, size_t size, STREAM& stream) const {
    char name[2 * STYLE_NAME_MAX + 3];
    // One buffer per length, since all five texts must exist together when the line is formatted.
    char w[NUMBER_TEXT_SIZE], h[NUMBER_TEXT_SIZE], d[NUMBER_TEXT_SIZE], g[NUMBER_TEXT_SIZE],
        k[NUMBER_TEXT_SIZE];
    std::snprintf(buffer, size, "%s,%s,%s,%s,%s,%s,%s\n", style_field_name(name_, name, sizeof name),
                  keyword(), style_length(width, w), style_length(height, h), style_length(hole, d),
                  style_length(guard, g), style_length(mark, k));
    stream.puts(buffer);
}
