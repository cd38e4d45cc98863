/*
 * Models a pad style as a circle whose diameter is held in width. The constructor and edit set
 * height from width, and the hit test, zone obstacle, DSN shape and clearance shape work from
 * width alone. Reading and writing go through the pad line helpers. The shapes take only the
 * offset from a placement, since turning a circle changes nothing.
 */
#include "layout/cpadstyle.h"

#include <algorithm>
#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include <cmath>

#include "core/exactmath.h"
#include "core/rounding.h"
#include "core/units.h"
#include "layout/clearcircle.h"
#include "layout/dsnwriter.h"
#include "layout/obstacle.h"

// Only -1 asks for the default mark and hole: a hole_size of 0 is kept and makes both 0, while a
// diameter of 0 becomes 152400.
CPADSTYLE::CPADSTYLE(const char* name, int32_t diameter, int32_t hole_size) : PADSTYLE(name) {
    type_code_ = STYLE_CPAD;
    width = height = diameter != 0 ? diameter : 152400;
    if (hole_size == -1) {
        mark = 10 * LENGTH_MIL;
        hole = 20 * LENGTH_MIL;
    } else {
        mark = hole = hole_size;
    }
}

int CPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    register_style_form_callbacks();
    const int accepted =
        edit_style_with_form(*this, "pads_cpef", pad_styles, context, &width, &mark, &hole, &guard);
    // Whether or not the form was accepted: the hole fits the pad, which is as high as wide.
    hole = std::min(hole, width);
    height = width;
    return accepted;
}

void CPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void CPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

int CPADSTYLE::hit_test(int32_t x, int32_t y) const {
    // In doubles: the squares of board distances leave 32 bits from 0.46 mm on.
    double r = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    // The edge itself misses: width 152400 gives 76200, so a rounded distance of 76199 hits and
    // 76200 does not.
    return round_to_whole(r) < (width + 1) / 2;
}

void CPADSTYLE::add_zone_obstacle(int, const TRANSFORM& placement, int32_t growth,
                                  PTRARRAY& obstacles) const {
    // Growth counts on both sides, so width 152400 with growth 10000 gives diameter 172400.
    obstacles.insert(
        new CIRCLEOBSTACLE(placement.offset(), clamp32(width + 2 * static_cast<int64_t>(growth))), -1);
}

void CPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM&) const {
    dsn_write(writer, "(circle %s %c 0 0)", layer, width);
}

void CPADSTYLE::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                     SHAPELIST& shapes) const {
    shapes.add(new CLEARCIRCLE(SHAPE_PAD, strategy, layers, placement.offset(), width / 2, 1, 0));
}
