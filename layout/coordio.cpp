/*
 * Reads and writes coordinates, shapes and placements, turning file units into length units on the
 * way in only. The readers build on each other, so a point, segment or box gets its factor once,
 * in scale_coord, while placements read raw numbers and scale the whole transform afterwards. A
 * stream's factor comes from the form lent to it; region lines take it from their reader. Apart
 * from the point list, the readers fill a local first, so a failed read leaves the output alone.
 */
#include "layout/coordio.h"

#include "core/exactmath.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"

namespace {
constexpr RECORDFORM own_form{1, LAYOUT_FORMAT};
} // namespace

const RECORDFORM& record_form(const STREAM& stream) {
    return stream.form() != nullptr ? *stream.form() : own_form;
}

// Keeps the form that was lent before, so nested loans unwind in reverse order. The stream is
// given the form's address, so the form must outlive this object.
LENTFORM::LENTFORM(STREAM& stream, const RECORDFORM& form)
    : stream_(stream), before_(stream.lend_form(&form)) {}

LENTFORM::~LENTFORM() {
    stream_.lend_form(before_);
}

int32_t scaled_by(int32_t v, int32_t factor) {
    // Widened before the product: 2000000000 times 3 is 6000000000, which the clamp brings down to
    // 2147483647 instead of wrapping.
    return clamp32(static_cast<WIDE>(v) * factor);
}

int32_t scale_coord(const STREAM& stream, int32_t v) {
    return scaled_by(v, record_form(stream).unit_factor);
}

int read_coord(STREAM& stream, int32_t& out) {
    int32_t v = 0;
    if (!stream_read_int32(stream, &v)) return 0;
    out = scale_coord(stream, v);
    return 1;
}

int write_coord(STREAM& stream, int32_t v) {
    return stream_write_int32(stream, v);
}

int read_point(STREAM& stream, POINT& out) {
    POINT p{0, 0};
    if (!read_coord(stream, p.x) || !read_coord(stream, p.y)) return 0;
    out = p;
    return 1;
}

int write_point(STREAM& stream, POINT p) {
    return write_coord(stream, p.x) && write_coord(stream, p.y);
}

int read_segment(STREAM& stream, SEGMENT& out) {
    SEGMENT s{{0, 0}, {0, 0}};
    if (!read_point(stream, s.a) || !read_point(stream, s.b)) return 0;
    out = s;
    return 1;
}

int write_segment(STREAM& stream, const SEGMENT& s) {
    return write_point(stream, s.a) && write_point(stream, s.b);
}

int read_box(STREAM& stream, BOX& out) {
    POINT a{0, 0}, b{0, 0};
    if (!read_point(stream, a) || !read_point(stream, b)) return 0;
    out = BOX::from_corners(a, b);
    return 1;
}

int read_point_list(STREAM& stream, POLYGON& out) {
    out.clear();
    int32_t count = 0;
    if (!stream_read_int32(stream, &count) || count < 0) return 0;
    // The count is only trusted as far as points really follow.
    out.set_capacity(count < 4096 ? count : 4096);
    for (int32_t i = 0; i < count; ++i) {
        POINT p{0, 0};
        if (!read_point(stream, p)) {
            // A list cut short leaves the output empty, not as it was.
            out.clear();
            return 0;
        }
        out.push(p);
    }
    return 1;
}

int write_point_list(STREAM& stream, const POINT* points, int32_t count) {
    // Written as 0, since read_point_list refuses a negative count.
    if (count < 0) count = 0;
    if (!stream_write_int32(stream, count)) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (!write_point(stream, points[i])) return 0;
    return 1;
}

int read_transform(STREAM& stream, TRANSFORM& out) {
    TRANSFORM t{0, 0, 0, 0};
    if (!stream_read_int32(stream, &t.x) || !stream_read_int32(stream, &t.y) ||
        !stream_read_int16(stream, &t.rotation) || !stream_read_int16(stream, &t.mirror_flags))
        return 0;
    // x and y were read without read_coord, so the factor reaches them only here; using both would
    // apply it twice.
    t.scale(record_form(stream).unit_factor, 1);
    out = t;
    return 1;
}

int write_transform(STREAM& stream, const TRANSFORM& t) {
    return stream_write_int32(stream, t.x) && stream_write_int32(stream, t.y) &&
           stream_write_int16(stream, t.rotation) && stream_write_int16(stream, t.mirror_flags);
}

int read_path(STREAM& stream, PATH& out) {
    RECORDBUF block(4096, 1);
    if (!block.read(stream)) return 0;
    // Skips the length, so that path.read starts at the path record.
    block.take(4);
    PATH path;
    path.read(block);
    out.assign(path);
    return 1;
}

int write_path(STREAM& stream, const PATH& path) {
    RECORDBUF block(4096, 1);
    // Holds the place of the four length bytes that read_path skips.
    block.append(4);
    path.write(block);
    return block.write(stream);
}

int read_placement_text(REGIONREADER& reader, TRANSFORM& out) {
    TRANSFORM t{0, 0, 0, 0};
    if (!reader.read_int(t.x) || !reader.read_int(t.y) || !reader.read_short(t.rotation) ||
        !reader.read_short(t.mirror_flags))
        return 0;
    t.scale(reader.unit_factor(), 1);
    out = t;
    return 1;
}

void write_placement_text(REGIONWRITER& writer, const TRANSFORM& t) {
    writer.printf("%d %d %d %d", t.x, t.y, t.rotation, t.mirror_flags);
}
