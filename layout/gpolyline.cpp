/*
 * Keeps up to MAX_POINTS points in a fixed array and treats each neighbouring pair as a line
 * segment for hit testing, drawing and clearance. Only the first count entries are meaningful to
 * these methods, and they do nothing when there are too few points to form a segment. Records pass
 * through a flat list of integers, the count first and then X and Y in turn; the legacy reader
 * builds the same list and hands it to set_body_values, which settles the final count.
 */
#include "layout/gpolyline.h"

#include <algorithm>

#include "core/exactmath.h"
#include "core/path.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/clearseg.h"
#include "output/dvc.h"

GPOLYLINE::GPOLYLINE() : GOBJECT(POLYLINE, SIZE) {}

GPOLYLINE::GPOLYLINE(const POINT* first, const POINT* last, const char* style_name)
    : GOBJECT(POLYLINE, SIZE, style_name) {
    // Both ends are included, so pointers three apart give 4 points and an object size of 40 + 8 *
    // 4 = 72. A null first or a last before first gives no points.
    const ptrdiff_t n = first != nullptr && last >= first ? last - first + 1 : 0;
    count = static_cast<int32_t>(std::min<ptrdiff_t>(n, MAX_POINTS));
    std::copy(first, first + count, points);
    object_size = 40 + 8 * count;
}

GOBJECT* GPOLYLINE::clone(int) const {
    return new GPOLYLINE(*this);
}

BOX& GPOLYLINE::bounds(BOX& out) const {
    out = BOX();
    for (int32_t i = 0; i < count; ++i)
        out.extend(points[i]);
    return widened(out);
}

int GPOLYLINE::hit_test(POINT p, int32_t& best) const {
    if (count < 2) return 0;
    int32_t d = SEGMENT{points[0], points[1]}.distance_to(p);
    for (int32_t i = 2; i < count; ++i)
        d = std::min(d, SEGMENT{points[i - 1], points[i]}.distance_to(p));
    // A segment exactly as far away as the best so far still counts as a hit, so among equals the
    // object tested last wins.
    if (best < d) return 0;
    best = d;
    return 1;
}

void GPOLYLINE::transform(const TRANSFORM& t) {
    for (int32_t i = 0; i < count; ++i)
        points[i].transform(t);
}

void GPOLYLINE::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    for (int32_t i = 1; i < count; ++i) {
        POINT a = points[i - 1], b = points[i];
        a.transform(t);
        b.transform(t);
        device.draw_line(a.x, a.y, b.x, b.y, style, colour);
    }
}

int GPOLYLINE::edit_style() {
    return run_style_form("Polyline", 0);
}

int GPOLYLINE::add_to_path(PATH& path, const TRANSFORM& t, int) const {
    POINT placed[MAX_POINTS];
    for (int32_t i = 0; i < count; ++i) {
        placed[i] = points[i];
        placed[i].transform(t);
    }
    return path.append_polyline(placed, count);
}

void GPOLYLINE::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    // The count, then the points as X and Y values (Y changes sign).
    int32_t values[MAX_VALUES] = {};
    int32_t n = 0;
    // Each value takes two bytes from offset 10 on. A record of 22 bytes yields 6 values: the
    // count, two full points and a lone X, which set_body_values does not count as a point.
    for (int32_t offset = 10; offset + 2 <= length && n < MAX_VALUES; offset += 2, ++n) {
        const int32_t v = static_cast<int16_t>(get_le16(r + offset));
        values[n] = n == 0 || n % 2 == 1 ? v : -v;
    }
    set_body_values(values, n);
    object_size = HEADER_SIZE + 4 * n;
}

void GPOLYLINE::scale(int32_t numerator, int32_t denominator) {
    if (denominator < 1) return;
    for (int32_t i = 0; i < count; ++i) {
        // The product is formed in the wider type, so it cannot overflow 32 bits before the
        // division brings it down; the quotient is then clamped.
        points[i].x = clamp32(static_cast<WIDE>(points[i].x) * numerator / denominator);
        points[i].y = clamp32(static_cast<WIDE>(points[i].y) * numerator / denominator);
    }
}

void GPOLYLINE::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                                SHAPELIST& shapes) const {
    if (layers == LAYERSET(static_cast<uint32_t>(LAYER_OCCUPANCY)) || count < 2) return;
    POINT placed[MAX_POINTS];
    for (int32_t i = 0; i < count; ++i) {
        placed[i] = points[i];
        placed[i].transform(t);
    }
    add_segment_chain(shapes, shape_kind, nullptr, layers, placed, count, style.width);
}

// Writes the whole array whatever the count, so out needs room for 1 + 2 * 256 = 513 values.
int32_t GPOLYLINE::body_values(int32_t* out) const {
    out[0] = count;
    for (int32_t i = 0; i < MAX_POINTS; ++i) {
        out[1 + 2 * i] = points[i].x;
        out[2 + 2 * i] = points[i].y;
    }
    return 1 + 2 * MAX_POINTS;
}

void GPOLYLINE::set_body_values(const int32_t* v, int32_t n) {
    // The count is only believed as far as points follow it.
    const int32_t given = n > 0 ? (n - 1) / 2 : 0;
    // With n = 7 there are 3 whole points, so a stored count of 5 becomes 3; a negative count
    // becomes 0.
    count = std::clamp(value_at(v, n, 0), 0, std::min(given, MAX_POINTS));
    for (int32_t i = 0; i < MAX_POINTS; ++i)
        points[i] = {value_at(v, n, 1 + 2 * i), value_at(v, n, 2 + 2 * i)};
}
