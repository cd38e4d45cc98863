/*
 * Keeps a rectangle as a placement with a width and height, and works out the corners whenever
 * they are needed. corners serves the bounds, the hit test, drawing and paths, while the handles
 * and the rule-check shapes apply the placement themselves. transform changes only the placement;
 * dragging a handle or scaling can change the sizes as well. The older record forms hold two
 * corners and go through set_box, the others through the base class.
 */
#include "layout/gbox.h"

#include <algorithm>

#include "core/edithandle.h"
#include "core/exactmath.h"
#include "core/path.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/boxhandles.h"
#include "layout/clearrect.h"
#include "layout/regionreader.h"
#include "output/dvc.h"

GBOX::GBOX() : GOBJECT(BOX_KIND, SIZE) {}

GBOX::GBOX(const BOX& box, const char* style_name) : GOBJECT(BOX_KIND, SIZE, style_name) {
    set_box(box);
}

void GBOX::set_box(const BOX& box) {
    placement = {box.x1, box.y1, 0, 0};
    // The difference is taken in 64 bits: from -2000000000 to 2000000000 it is 4000000000, too
    // large for int32.
    width = clamp32(static_cast<int64_t>(box.x2) - box.x1);
    height = clamp32(static_cast<int64_t>(box.y2) - box.y1);
    object_size = SIZE;
}

GOBJECT* GBOX::clone(int) const {
    return new GBOX(*this);
}

void GBOX::corners(const TRANSFORM& t, POINT* out) const {
    TRANSFORM placed = placement;
    // The box's own placement comes first and t after it; the other order would turn the box about
    // a different point.
    placed.compose(t);
    out[0] = {0, 0};
    out[1] = {width, 0};
    out[2] = {width, height};
    out[3] = {0, height};
    for (int i = 0; i < 4; ++i)
        out[i].transform(placed);
}

BOX& GBOX::bounds(BOX& out) const {
    POINT c[4];
    corners({0, 0, 0, 0}, c);
    // All four corners are gathered, because after a rotation any of them can be the outermost.
    out = BOX();
    for (const POINT& p : c)
        out.extend(p);
    return widened(out);
}

int GBOX::hit_test(POINT p, int32_t& best) const {
    POINT c[4];
    corners({0, 0, 0, 0}, c);
    // Starts with the side from the last corner back to the first; the loop adds the other three.
    // Only the outline counts, so a point deep inside a large box is no hit.
    int32_t d = SEGMENT{c[3], c[0]}.distance_to(p);
    for (int i = 0; i < 3; ++i)
        d = std::min(d, SEGMENT{c[i], c[i + 1]}.distance_to(p));
    if (best < d) return 0;
    best = d;
    return 1;
}

int GBOX::get_handles(PTRARRAY& handles) const {
    for (int i = 0; i < 8; ++i) {
        const BOXHANDLE spot = box_handle(i, width, height);
        POINT p = spot.at;
        // The spot is in the box's own coordinates and has to be placed like the corners.
        p.transform(placement);
        add_handle(handles, i, p, edithandle_end_colour, spot.cursor);
    }
    return 1;
}

int GBOX::move_handle(const EDITHANDLE& handle) {
    POINT p = handle.position;
    // Back in the box's own coordinates the sides are parallel to the axes again, whatever the
    // rotation.
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    int32_t left = 0, bottom = 0, right = width, top = height;
    if (!box_move_handle(handle.index, p, left, bottom, right, top)) return 0;
    // The corner (0, 0) may have moved, and is placed with the old placement before that is
    // changed. An unrotated, unmirrored box at x 100 with width 200 whose left side is dragged to
    // 30 gets x 130 and width 170, so its right side stays at 300.
    POINT origin{left, bottom};
    origin.transform(placement);
    placement.x = origin.x;
    placement.y = origin.y;
    width = right - left;
    height = top - bottom;
    return 1;
}

void GBOX::transform(const TRANSFORM& t) {
    placement.compose(t);
}

void GBOX::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    POINT c[4];
    corners(t, c);
    TRANSFORM placed = placement;
    placed.compose(t);
    // Rotations are in tenths of a degree: at multiples of 900 the sides are parallel to the axes
    // and two opposite corners describe the box. At 450 all four are needed.
    if (placed.rotation % 900 == 0)
        device.draw_box(BOX::from_corners(c[0], c[2]), style, colour);
    else
        device.draw_polygon(c, 4, style, colour);
}

int GBOX::edit_style() {
    return run_style_form("Box", 1);
}

int GBOX::add_to_path(PATH& path, const TRANSFORM& t, int) const {
    // A box is a closed outline of its own, so it cannot continue a path that already has points.
    if (path.count() != 0) return 0;
    POINT c[4];
    corners(t, c);
    for (const POINT& p : c)
        path.append_point(p);
    path.close();
    return 1;
}

void GBOX::read_binary(RECORDBUF& reader) {
    const int32_t remaining = reader.remaining();
    // Ten bytes must be left before byte 9, which tells the two forms apart, may be read.
    if (remaining >= 10 && reader.data()[reader.position() + 9] == 0) {
        // The oldest layout files hold the two corners.
        int32_t length = 0;
        const uint8_t* r = take_record(reader, &length);
        // Four values of 4 bytes from offset 16 end at 32.
        if (length < 32) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged box record: %d bytes.", length);
        set_box(BOX(get_le32(r + 16), get_le32(r + 20), get_le32(r + 24), get_le32(r + 28)));
        return;
    }
    GOBJECT::read_binary(reader);
}

void GBOX::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    if (length < 18) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged box record: %d bytes.", length);
    const auto value = [&](int offset) {
        // Widened with its sign before the negation below, so that -32768 can become 32768.
        return static_cast<int32_t>(static_cast<int16_t>(get_le16(r + offset)));
    };
    set_box(BOX(value(10), -value(12), value(14), -value(16)));
}

void GBOX::scale(int32_t numerator, int32_t denominator) {
    // Also keeps the divisions below from dividing by 0.
    if (denominator < 1) return;
    placement.scale(numerator, denominator);
    // Multiplied before dividing, to keep the fraction: 100 * 3 / 2 is 150, while 3 / 2 taken
    // first would leave 100. The product needs the wider type.
    width = clamp32(static_cast<WIDE>(width) * numerator / denominator);
    height = clamp32(static_cast<WIDE>(height) * numerator / denominator);
}

int GBOX::read_text(REGIONREADER& file) {
    if (file.version() >= 300) return GOBJECT::read_text(file);
    // Older region files: a value passed over, then the two corners.
    int32_t v[5];
    // The box is set only after all five values have been read, so a failure leaves it unchanged.
    for (int32_t& x : v)
        if (!file.read_int(x)) return 0;
    set_box(BOX(v[1], v[2], v[3], v[4]));
    return 1;
}

void GBOX::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    TRANSFORM placed = placement;
    placed.compose(t);
    BOX b(0, 0, width, height);
    if (shape_kind == SHAPE_OCCUPANCY) {
        // The area just inside the outline, so that boxes side by side do not meet.
        b.deflate(1);
        // A box too small to shrink adds no shape.
        if (!b.is_empty()) shapes.add(new CLEARRECT(shape_kind, nullptr, layers, b, placed, 1, 0));
        return;
    }
    // Other kinds get the full box together with the line width of its style.
    shapes.add(new CLEARRECT(shape_kind, nullptr, layers, b, placed, 0, style.width));
}

int32_t GBOX::body_values(int32_t* out) const {
    out[0] = placement.x;
    out[1] = placement.y;
    // The rotation goes into the low 16 bits and the mirror flags into the high ones. The casts
    // through uint16_t keep a negative rotation from filling the upper half: -1 with flags 2 gives
    // 0x0002FFFF.
    out[2] = static_cast<int32_t>(static_cast<uint16_t>(placement.rotation) |
                                  static_cast<uint32_t>(static_cast<uint16_t>(placement.mirror_flags)) << 16);
    out[3] = width;
    out[4] = height;
    return 5;
}

void GBOX::set_body_values(const int32_t* v, int32_t n) {
    // Unsigned, so that the shift brings in zeros; the int16_t casts restore the sign, and
    // 0x0002FFFF gives rotation -1 and flags 2 again.
    const auto packed = static_cast<uint32_t>(value_at(v, n, 2));
    placement = {value_at(v, n, 0), value_at(v, n, 1), static_cast<int16_t>(packed & 0xFFFF),
                 static_cast<int16_t>(packed >> 16)};
    width = value_at(v, n, 3);
    height = value_at(v, n, 4);
}
