/*
 * Implements a graphic held as one segment, with its line width taken from the style. Drawing,
 * paths and clearance shapes transform copies of the two end points, while transform() changes the
 * stored ones. The base class reads, writes and scales the ends as four plain values.
 */
#include "layout/gline.h"

#include "core/edithandle.h"
#include "core/path.h"
#include "core/ptrarray.h"
#include "layout/clearseg.h"
#include "output/dvc.h"

GLINE::GLINE() : GOBJECT(LINE, SIZE) {}

GLINE::GLINE(const SEGMENT& segment, const char* style_name)
    : GOBJECT(LINE, SIZE, style_name), line(segment) {}

GOBJECT* GLINE::clone(int) const {
    return new GLINE(*this);
}

BOX& GLINE::bounds(BOX& out) const {
    out = line.bounds();
    return widened(out);
}

// A distance equal to best still hits, so a later graphic wins a tie.
int GLINE::hit_test(POINT p, int32_t& best) const {
    const int32_t d = line.distance_to(p);
    if (best < d) return 0;
    best = d;
    return 1;
}

int GLINE::get_handles(PTRARRAY& handles) const {
    add_handle(handles, 0, line.a, edithandle_end_colour, CURSOR_SIZEALL);
    add_handle(handles, 1, line.b, edithandle_end_colour, CURSOR_SIZEALL);
    return 1;
}

// The index chooses the end, as numbered by get_handles; another index changes nothing and answers
// 0.
int GLINE::move_handle(const EDITHANDLE& handle) {
    if (handle.index == 0)
        line.a = handle.position;
    else if (handle.index == 1)
        line.b = handle.position;
    else
        return 0;
    return 1;
}

void GLINE::transform(const TRANSFORM& t) {
    line.a.transform(t);
    line.b.transform(t);
}

void GLINE::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    SEGMENT s = line;
    s.a.transform(t);
    s.b.transform(t);
    device.draw_line(s.a.x, s.a.y, s.b.x, s.b.y, style, colour);
}

int GLINE::edit_style() {
    return run_style_form("Line", 0);
}

// A line can extend a path that already has points, unlike a circle; the path's own answer tells
// whether the segment was taken.
int GLINE::add_to_path(PATH& path, const TRANSFORM& t, int) const {
    SEGMENT s = line;
    s.a.transform(t);
    s.b.transform(t);
    return path.append_segment(s);
}

void GLINE::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    // A line takes up no area, so it adds nothing for occupancy.
    if (shape_kind == SHAPE_OCCUPANCY) return;
    POINT ends[2] = {line.a, line.b};
    ends[0].transform(t);
    ends[1].transform(t);
    add_segment_chain(shapes, shape_kind, nullptr, layers, ends, 2, style.width);
}

int32_t GLINE::body_values(int32_t* out) const {
    out[0] = line.a.x;
    out[1] = line.a.y;
    out[2] = line.b.x;
    out[3] = line.b.y;
    return 4;
}

// The order must match body_values: x and y of the first end, then of the second. Missing values
// become 0.
void GLINE::set_body_values(const int32_t* v, int32_t n) {
    line = {{value_at(v, n, 0), value_at(v, n, 1)}, {value_at(v, n, 2), value_at(v, n, 3)}};
}
