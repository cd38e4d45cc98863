/*
 * Builds a marker from two clearance shapes and keeps the error window in step with its life on
 * the board. The end points come from the shapes, and the midpoint, bounds and drawing are worked
 * out from them. Attaching adds the window row; detaching and destruction both ask for its
 * removal, and the later request finds nothing to do.
 */
#include "routing/drcmarker.h"

#include <cstdio>

#include "core/drawmode.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "layout/clearshape.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "routing/drcerrors.h"

namespace {
uint32_t last_serial = 0;
constexpr int32_t MARKER_CIRCLE_COLOUR = 255;
constexpr int32_t MARKER_LINE_COLOUR = 0xFFFFFF;
} // namespace

DRCMARKER::DRCMARKER(const CLEARSHAPE& checked, const CLEARSHAPE& offending, int32_t required_clearance,
                     int32_t actual_clearance)
    : required(required_clearance), actual(actual_clearance), serial(++last_serial) {
    std::snprintf(name, sizeof name, "%s-%s", checked.kind_name(), offending.kind_name());
    layers = checked.layers;
    layers.add(offending.layers);
    end1 = checked.copper_point_toward(offending);
    end2 = offending.copper_point_toward(checked);
    // Must follow the two end points, which get_bounds reads.
    get_bounds(extent, BOUNDS_ALL);
}

DRCMARKER::~DRCMARKER() {
    drc_errors().remove(this);
}

void DRCMARKER::validate() {
    untag();
}

void DRCMARKER::attach() {
    LAYOUTOBJECT::attach();
    drc_errors().add(name, required, actual, this);
}

int DRCMARKER::detach() {
    const int r = LAYOUTOBJECT::detach();
    drc_errors().remove(this);
    return r;
}

int DRCMARKER::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    end1.transform(t);
    end2.transform(t);
    return 1;
}

POINT DRCMARKER::midpoint() const {
    return SEGMENT{end1, end2}.midpoint();
}

// The basic box is 100 th square around the midpoint. With ends 300 th apart along x, BOUNDS_ALL
// widens it from 50 to 150 th on the left and right, so the whole line lies inside.
BOX& DRCMARKER::get_bounds(BOX& out, int mode) {
    const POINT m = midpoint();
    out = BOX::raw(m.x - SIZE, m.y - SIZE, m.x + SIZE, m.y + SIZE);
    if (mode == BOUNDS_ALL) {
        out.extend(end1);
        out.extend(end2);
    }
    return out;
}

void DRCMARKER::draw_top_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    if (m == DRAW_OUTLINE_VIEW || m > DRAW_OUTLINE) return;
    int32_t circle_colour = MARKER_CIRCLE_COLOUR, line_colour = MARKER_LINE_COLOUR;
    // The colour lookup takes the whole mode, not the masked m, so bits outside the mask still
    // reach it.
    if (m != DRAW_NORMAL || tagged) circle_colour = line_colour = layers.colour(mode);
    GSTYLE pen;
    pen.init_line(circle_colour, 0);
    device.draw_circle_at(midpoint(), SIZE, pen, circle_colour);
    pen.init_line(line_colour, 0);
    device.draw_line(end1.x, end1.y, end2.x, end2.y, pen, line_colour);
}

int DRCMARKER::edit_properties(LAYERSET, int32_t, int32_t) {
    char text[32];
    format_thou(text, sizeof text, actual);
    info_message("%s clearance", text);
    return 0;
}

int DRCMARKER::read_region(REGIONREADER&) {
    return 0;
}

void DRCMARKER::write_region(REGIONWRITER&) {}

DRCMARKER* find_drc_marker(uint32_t serial) {
    return drc_errors().find(serial);
}

// Dividing as double keeps the fraction: a length of 8.5 times LENGTH_MIL prints as 8.50th.
void format_thou(char* buffer, int size, int32_t length) {
    std::snprintf(buffer, static_cast<size_t>(size), "%.2fth", length / static_cast<double>(LENGTH_MIL));
}
