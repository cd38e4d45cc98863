/*
 * Implements a rectangular pad whose origin lies near one end instead of at its centre. The
 * bounds, the hit test and the clearance shape share finger_box, which works in pad coordinates,
 * and the zone obstacle goes through bounds. finger_placement and write_dsn_shape work out the
 * offset of the centre themselves, so a change of geometry has to be made in all three places.
 */
#include "layout/ecpadstyle.h"

#include <cstring>

#include "layout/styleforms.h"
#include "layout/styletable.h"

#include "layout/clearrect.h"
#include "layout/dsnwriter.h"

ECPADSTYLE::ECPADSTYLE(const char* name, int32_t pad_width, int32_t pad_height) : PADSTYLE(name) {
    type_code_ = STYLE_ECPAD;
    width = pad_width;
    height = pad_height;
    // One size of 0 alone is kept as given; the defaults need both to be 0.
    if (width == 0 && height == 0) {
        width = 152400;
        height = 1016000;
    }
}

int ECPADSTYLE::edit(STYLEEDITCONTEXT& context) {
    const int accepted =
        edit_style_with_form(*this, "pads_ecef", pad_styles, context, &width, &height, &guard);
    return accepted;
}

void ECPADSTYLE::read_fields(const char* line, STREAM&) {
    read_pad_line(line);
}

void ECPADSTYLE::write_fields(char* buffer, size_t size, STREAM& stream) const {
    write_pad_line(buffer, size, stream);
}

namespace {
// The finger's box about the pad origin: x from -w/2 to w/2, y from -w/2 to h - w/2 (each half
// truncated toward zero).
BOX finger_box(int32_t w, int32_t h) {
    // For 152400 x 1016000: x from -76200 to 76200, y from -76200 to 939800.
    return BOX::raw(-(w / 2), -(w / 2), w / 2, h - w / 2);
}
} // namespace

BOX ECPADSTYLE::bounds(const TRANSFORM& placement) const {
    BOX b = finger_box(width, height);
    b.transform(placement);
    return b;
}

int ECPADSTYLE::hit_test(int32_t x, int32_t y) const {
    return finger_box(width, height).contains_xy(x, y);
}

TRANSFORM ECPADSTYLE::finger_placement(const TRANSFORM& placement) const {
    // The shift comes before the placement, so it turns with the pad; the default sizes give
    // 431800.
    TRANSFORM t{0, (height - width) / 2, 0, 0};
    t.compose(placement);
    return t;
}

void ECPADSTYLE::add_zone_obstacle(int, const TRANSFORM& placement, int32_t growth,
                                   PTRARRAY& obstacles) const {
    const BOX b = bounds(placement);
    add_box_obstacle(b.centre(), b, growth, obstacles);
}

void ECPADSTYLE::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    const int32_t shift = (height - width) / 2;
    // With the default sizes y runs from -508000 + 431800 = -76200 to 939800, as in finger_box.
    write_dsn_box(writer, layer, BOX::raw(-width / 2, -height / 2 + shift, width / 2, height / 2 + shift), t);
}

void ECPADSTYLE::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                      SHAPELIST& shapes) const {
    shapes.add(new CLEARRECT(SHAPE_PAD, strategy, layers, finger_box(width, height), placement, 1, 0));
}
