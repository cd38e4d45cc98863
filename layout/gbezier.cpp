/*
 * Keeps a graphic as the four points of one cubic curve and gives it editing, drawing, rule-check
 * and record behaviour. Methods that place the curve for output work on a copy, while transform
 * changes the stored points. Arc descriptions from older records go through set_arc and become a
 * curve at once, so no other method has to deal with arcs.
 */
#include "layout/gbezier.h"

#include "core/arcdesc.h"
#include "core/edithandle.h"
#include "core/path.h"
#include "core/pointarray.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/clearseg.h"
#include "layout/designsettings.h"
#include "layout/regionreader.h"
#include "output/dvc.h"

GBEZIER::GBEZIER() : GOBJECT(BEZIER, SIZE) {}

GBEZIER::GBEZIER(const POINT* points, const char* style_name) : GOBJECT(BEZIER, SIZE, style_name) {
    curve.copy(points);
}

GOBJECT* GBEZIER::clone(int) const {
    return new GBEZIER(*this);
}

void GBEZIER::set_arc(const ARCDESC& arc) {
    curve = BEZIERSEG::from_arc(arc);
    // The object now holds a curve, whatever record it came from, so the size is set to match.
    object_size = SIZE;
}

BOX& GBEZIER::bounds(BOX& out) const {
    out = curve.bounds();
    return widened(out);
}

int GBEZIER::hit_test(POINT p, int32_t& best) const {
    // The box grown by best rejects far points before the costlier distance to the curve is worked
    // out.
    BOX near = curve.bounds();
    near.inflate(best);
    if (!near.contains(p)) return 0;
    const int32_t d = curve.distance(p, best / 2);
    // best is both the limit and the result: it goes in as the largest distance accepted and comes
    // back as the one found. Passing it on from object to object therefore leaves the nearest, and
    // at equal distance the later object wins.
    if (d < 0 || best < d) return 0;
    best = d;
    return 1;
}

int GBEZIER::get_handles(PTRARRAY& handles) const {
    // The handle index is the point's number, by which move_handle finds it again.
    for (int i = 0; i < 4; ++i)
        add_handle(handles, i, curve.p[i],
                   i == 0 || i == 3 ? edithandle_end_colour : edithandle_control_colour, CURSOR_SIZEALL);
    return 1;
}

int GBEZIER::move_handle(const EDITHANDLE& handle) {
    if (handle.index < 0 || handle.index > 3) return 0;
    curve.p[handle.index] = handle.position;
    return 1;
}

void GBEZIER::transform(const TRANSFORM& t) {
    transform_four_points(t, curve.p);
}

void GBEZIER::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    BEZIERSEG placed = curve;
    transform_four_points(t, placed.p);
    device.draw_bezier(placed.p, style, colour);
}

int GBEZIER::edit_style() {
    return run_style_form("Bezier", 0);
}

int GBEZIER::add_to_path(PATH& path, const TRANSFORM& t, int) const {
    BEZIERSEG placed = curve;
    transform_four_points(t, placed.p);
    return path.append_bezier(placed);
}

void GBEZIER::read_arc_record(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_record(reader, &length);
    // Eight values of 4 bytes from offset 16 end at 48.
    if (length < 48) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged arc record: %d bytes.", length);
    ARCDESC arc{};
    // The order of this table is the order of the values in the record.
    int32_t* fields[8] = {&arc.cx, &arc.cy, &arc.sx, &arc.sy, &arc.ex, &arc.ey, &arc.rx, &arc.ry};
    for (int i = 0; i < 8; ++i)
        *fields[i] = get_le32(r + 16 + 4 * i);
    set_arc(arc);
}

void GBEZIER::read_binary(RECORDBUF& reader) {
    // Byte 9 tells the two forms apart, and ten bytes must be left before it is read. Looking does
    // not move the position, so either reader starts at the beginning of the record.
    if (reader.remaining() >= 10 && reader.data()[reader.position() + 9] == 0)
        read_arc_record(reader); // the oldest layout files hold an arc
    else
        GOBJECT::read_binary(reader);
}

int GBEZIER::read_arc_text(REGIONREADER& file) {
    int32_t v[9];
    // A value that cannot be read ends the call with the curve unchanged.
    for (int32_t& x : v)
        if (!file.read_int(x)) return 0;
    set_arc(ARCDESC{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    return 1;
}

int GBEZIER::read_text(REGIONREADER& file) {
    return file.version() < 300 ? read_arc_text(file) : GOBJECT::read_text(file);
}

void GBEZIER::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    if (layers == LAYERSET(static_cast<uint32_t>(LAYER_OCCUPANCY))) return;
    BEZIERSEG placed = curve;
    transform_four_points(t, placed.p);
    POINTARRAY points;
    // The rules are checked on a chain of straight segments with the line's width; curve_tolerance
    // governs how the curve is split.
    placed.flatten(points, curve_tolerance);
    add_segment_chain(shapes, shape_kind, nullptr, layers, points.items(), points.count(), style.width);
}

int32_t GBEZIER::body_values(int32_t* out) const {
    for (int i = 0; i < 4; ++i) {
        // Point i takes places 2i and 2i + 1, so the end lies in 6 and 7; set_body_values relies
        // on the same order.
        out[2 * i] = curve.p[i].x;
        out[2 * i + 1] = curve.p[i].y;
    }
    return 8;
}

void GBEZIER::set_body_values(const int32_t* v, int32_t n) {
    for (int i = 0; i < 4; ++i)
        curve.p[i] = {value_at(v, n, 2 * i), value_at(v, n, 2 * i + 1)};
}
