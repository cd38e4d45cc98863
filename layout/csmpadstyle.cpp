/*
 * Models a round pad style that sets no hole or mark of its own. The diameter in width drives the
 * hit test and each shape handed out, and height is copied from it after construction and after
 * editing. Field input and output are left to the pad line helpers.
 */
#include "layout/csmpadstyle.h"

#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include <cmath>

#include "core/exactmath.h"
#include "core/rounding.h"
#include "layout/clearcircle.h"
#include "layout/dsnwriter.h"
#include "layout/obstacle.h"

CSMPADSTYLE::CSMPADSTYLE(const char* name, int32_t diameter) : PADSTYLE(name) {
    type_code_ = STYLE_CSMPAD;
    width = height = diameter != 0 ? diameter : 152400;
}

int CSMPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    // The form is given width but not height, so height is stale until the copy below.
    const int accepted = edit_style_with_form(*this, "pads_csmef", pad_styles, context, &width, &guard);
    // Whether or not the form was accepted: a round pad is as high as wide.
    height = width;
    return accepted;
}

void CSMPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void CSMPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

int CSMPADSTYLE::hit_test(int32_t x, int32_t y) const {
    // The casts come before the multiplication because a coordinate of 46341 squared already
    // exceeds 32 bits.
    double r = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    // Adding 1 rounds an odd width up: width 5 gives 3, so rounded distances 0 to 2 hit.
    return round_to_whole(r) < (width + 1) / 2;
}

void CSMPADSTYLE::add_zone_obstacle(int, const TRANSFORM& placement, int32_t growth,
                                    PTRARRAY& obstacles) const {
    // The sum is formed in 64 bits and then clamped, so a large growth cannot wrap round.
    obstacles.insert(
        new CIRCLEOBSTACLE(placement.offset(), clamp32(width + 2 * static_cast<int64_t>(growth))), -1);
}

void CSMPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM&) const {
    dsn_write(writer, "(circle %s %c 0 0)", layer, width);
}

void CSMPADSTYLE::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                       SHAPELIST& shapes) const {
    // The circle takes a radius, and an odd width loses its half unit here.
    shapes.add(new CLEARCIRCLE(SHAPE_PAD, strategy, layers, placement.offset(), width / 2, 1, 0));
}
