/*
 * Holds an outline of lines and Bezier curves in two parallel arrays, points and codes; a code
 * packs an element's kind and a run length. An element is named by the index of its first point: a
 * line takes one point, a curve three, and both begin at the point before them. The append methods
 * leave bounds alone until close() refreshes them, and hit_test and closest_element reject by
 * bounds first. Vertex edits break runs up with split_runs, change single elements and finish with
 * tidy, which merges the runs and renews flags and bounds.
 */
#include "core/path.h"

#include <algorithm>

#include "core/bezierseg.h"
#include "core/closeststate.h"
#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/segment.h"
#include "core/transform.h"
#include "core/usermsg.h"

namespace {

// Appends keep one point spare so that any path can still be closed.
constexpr int32_t APPEND_LIMIT = PATH::MAX_POINTS - 1;

BEZIERSEG curve_at(const POINTARRAY& points, int32_t i) {
    BEZIERSEG b;
    b.copy(&points[i - 1]);
    return b;
}

// A third and two thirds of the way from a to b, truncated.
POINT at_third(POINT a, POINT b, int thirds) {
    return {static_cast<int32_t>(a.x + (static_cast<int64_t>(b.x) - a.x) * thirds / 3),
            static_cast<int32_t>(a.y + (static_cast<int64_t>(b.y) - a.y) * thirds / 3)};
}

} // namespace

PATH::PATH(const PATH& other)
    : bounds(other.bounds), flags(other.flags), points(other.points), codes(other.codes) {}

PATH& PATH::operator=(const PATH& other) {
    assign(other);
    return *this;
}

void PATH::assign(const PATH& other) {
    if (&other == this) return;
    bounds = other.bounds;
    flags = other.flags;
    points.assign(other.points);
    codes.assign(other.codes);
}

void PATH::clear() {
    points = POINTARRAY(10);
    codes = SHORTARRAY(10);
    bounds = BOX::empty();
    flags = 0;
}

void PATH::push(POINT p, int kind, int run) {
    points.insert(p, -1);
    codes.insert(code(kind, run), -1);
}

void PATH::insert_at(int32_t index, POINT p, int kind, int run) {
    points.insert(p, index);
    codes.insert(code(kind, run), index);
}

void PATH::remove_at(int32_t index, int32_t n) {
    points.remove_range(index, n);
    codes.remove_range(index, n);
}

// Gives five points, the corners and the first again. A box with x1 equal to x2 loses its third
// point, because append_point refuses a point equal to the last one.
void PATH::set_box(const BOX& box) {
    clear();
    append_point({box.x1, box.y1});
    append_point({box.x1, box.y2});
    append_point({box.x2, box.y2});
    append_point({box.x2, box.y1});
    close();
}

void PATH::from_polygon(const POLYGON& polygon) {
    clear();
    append_polyline(polygon.points(), polygon.count());
    bounds = polygon.bbox();
    close();
}

int PATH::append_point(POINT p) {
    if (is_closed() || count() >= APPEND_LIMIT) return 0;
    if (count() == 0) {
        push(p, KIND_START, 1);
        return 1;
    }
    if (points[count() - 1] == p) return 0;
    push(p, KIND_LINE, 1);
    return 1;
}

// Whichever end meets the path's last point is the join, and the other end is added. On an empty
// path s.a becomes the start, so a refusal never leaves a lone start point behind.
int PATH::append_segment(const SEGMENT& s) {
    if (is_closed() || count() + 2 > APPEND_LIMIT) return 0;
    if (count() == 0) push(s.a, KIND_START, 1);
    POINT last = points[count() - 1];
    if (last == s.a)
        push(s.b, KIND_LINE, 1);
    else if (last == s.b)
        push(s.a, KIND_LINE, 1);
    else
        return 0;
    return 1;
}

int PATH::append_bezier(const BEZIERSEG& c) {
    if (is_closed() || count() + 4 > APPEND_LIMIT) return 0;
    if (count() == 0) push(c.p[0], KIND_START, 1);
    POINT last = points[count() - 1];
    if (last == c.p[0]) {
        push(c.p[1], KIND_BEZIER, 3);
        push(c.p[2], KIND_BEZIER, 1);
        push(c.p[3], KIND_BEZIER, 1);
    } else if (last == c.p[3]) {
        // Taken backwards, the same curve needs its control points in reverse order as well. Only
        // the first of the three codes carries the length.
        push(c.p[2], KIND_BEZIER, 3);
        push(c.p[1], KIND_BEZIER, 1);
        push(c.p[0], KIND_BEZIER, 1);
    } else {
        return 0;
    }
    flags |= HAS_BEZIER;
    return 1;
}

int PATH::append_polyline(const POINT* pts, int32_t n) {
    if (pts == nullptr || n < 1 || is_closed() || count() + n > APPEND_LIMIT) return 0;
    if (count() == 0) push(pts[0], KIND_START, 1);
    POINT last = points[count() - 1];
    int step;
    int32_t from;
    if (last == pts[0]) {
        from = 1;
        step = 1;
    } else if (last == pts[n - 1]) {
        // A path ending at C, given the polyline A, B, C, comes here: from = 1, step = -1, and B
        // then A are added.
        from = n - 2;
        step = -1;
    } else {
        return 0;
    }
    // A run length is one byte: a longer polyline is coded as several runs.
    const int32_t m = n - 1;
    for (int32_t k = 0; k < m; ++k)
        push(pts[from + step * k], KIND_LINE, k % MAX_RUN == 0 ? std::min<int32_t>(MAX_RUN, m - k) : 1);
    return 1;
}

void PATH::close() {
    if (count() == 0) return;
    if (!is_closed()) push(points[0], KIND_LINE, 1);
    // Also when the appends closed it: the bounds follow the outline either way.
    update_bounds();
}

// Point 0 gets no handle, since on a closed path it coincides with the last. A handle's index
// counts the list, so it equals the point's index only when the list is empty on entry.
int PATH::get_handles(PTRARRAY& handles) const {
    int added = 0;
    auto add = [&](int32_t i, int32_t colour) {
        auto* h = new EDITHANDLE;
        h->index = handles.count() + 1;
        h->position = points[i];
        h->colour = colour;
        h->cursor = CURSOR_SIZEALL;
        handles.insert(h, -1);
        added = 1;
    };
    for (int32_t i = 1; i < count();) {
        if (kind_at(i) == KIND_LINE) {
            add(i, edithandle_end_colour);
            i += 1;
        } else if (kind_at(i) == KIND_BEZIER && i + 2 < count()) {
            add(i, edithandle_control_colour);
            add(i + 1, edithandle_control_colour);
            add(i + 2, edithandle_end_colour);
            i += 3;
        } else {
            break;
        }
    }
    return added;
}

// A delete without MOD_CONFIRMED only shows a message. The count must exceed 4 because a closed
// triangle already has 4 points. For an insert, closest_element moves the point onto the outline,
// and the new vertex goes there.
int PATH::edit_handle(const EDITHANDLE& handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                      int modifiers) {
    if (operation == OP_DELETE) {
        if ((modifiers & MOD_CONFIRMED) == 0) {
            info_by_id(MSG_DELETE_HOW);
            return 0;
        }
        if (handle.colour == edithandle_control_colour) {
            error_by_id(MSG_NO_CONTROL_DELETE);
            return 0;
        }
        if (count() > 4 && delete_vertex(handle.index)) return 1;
        error_by_id(MSG_TOO_FEW_POINTS);
        return 0;
    }
    if (operation == OP_INSERT) {
        CLOSESTSTATE state;
        POINT at{x, y};
        int32_t element = closest_element(state, at, tolerance);
        if (element > 0) return insert_vertex(element, at.x, at.y, (modifiers & MOD_CURVE) != 0);
    }
    return 0;
}

int PATH::move_handle(const EDITHANDLE& handle) {
    const int32_t n = count();
    if (n == 0) return 0;
    // Brings any index into range: with n = 5, -1 becomes 4 and 5 becomes 0.
    const int32_t i = ((handle.index % n) + n) % n;
    const bool closed = is_closed();
    points[i] = handle.position;
    // Only a closed path has a seam; the ends of an open one move on their own.
    if (closed && i == n - 1) points[0] = handle.position;
    if (closed && i == 0) points[n - 1] = handle.position;
    update_bounds();
    return 1;
}

// split_runs gives each element a code of its own, so points can be inserted without correcting a
// run length around them. The room asked for covers the largest case, a line turned into two
// curves, which adds five points.
int PATH::insert_vertex(int32_t index, int32_t x, int32_t y, int curve) {
    if (index < 1 || index >= count() || !has_room(5)) return 0;
    split_runs();
    const POINT n{x, y};
    if (kind_at(index) == KIND_LINE) {
        if (curve) {
            const POINT a = points[index - 1], b = points[index];
            // Inserting at one index pushes earlier inserts back, so the calls run from last point
            // to first. The controls lie at thirds of the lines a to n and n to b, so both curves
            // start out straight: from 0 to 100 they are at 33 and 66. Point b stays as the end of
            // the second curve.
            codes[index] = code(KIND_BEZIER, 1);
            insert_at(index, at_third(n, b, 2), KIND_BEZIER, 1);
            insert_at(index, at_third(n, b, 1), KIND_BEZIER, 3);
            insert_at(index, n, KIND_BEZIER, 1);
            insert_at(index, at_third(a, n, 2), KIND_BEZIER, 1);
            insert_at(index, at_third(a, n, 1), KIND_BEZIER, 3);
        } else {
            insert_at(index, n, KIND_LINE, 1);
        }
    } else if (kind_at(index) == KIND_BEZIER && run_at(index) == 3 && index + 2 < count()) {
        const BEZIERSEG segment = curve_at(points, index);
        if (curve) {
            double t = segment.closest_parameter(n, 1);
            if (t < 0.0) return 0; // nothing near enough: nothing inserted
            BEZIERSEG left, right;
            // The cut is at the parameter nearest to n, so the vertex comes from the curve and n
            // itself is not stored. The left part takes the three old places and the right part
            // adds three.
            segment.split_at(t, left, right);
            points[index] = left.p[1];
            points[index + 1] = left.p[2];
            points[index + 2] = left.p[3];
            insert_at(index + 3, right.p[3], KIND_BEZIER, 1);
            insert_at(index + 3, right.p[2], KIND_BEZIER, 1);
            insert_at(index + 3, right.p[1], KIND_BEZIER, 3);
        } else {
            // The curve becomes two lines, to n and on to its old end point. Only one control
            // point is removed, since n takes the place of the other.
            points[index] = n;
            codes[index] = code(KIND_LINE, 1);
            remove_at(index + 1, 1);
            codes[index + 1] = code(KIND_LINE, 1);
        }
    } else {
        return 0;
    }
    tidy();
    return 1;
}

// Removes the element that ends at the vertex, working on a copy so that a refusal leaves this
// path untouched. On a square A, B, C, D, A, index 0 is read as 4: the last A goes, point 0
// becomes D, and the triangle D, B, C, D remains.
int PATH::delete_vertex(int32_t index) {
    if (!is_closed()) return 0;
    if (index == 0) index = count() - 1;
    if (index < 1 || index >= count()) return 0;
    PATH trial(*this);
    trial.split_runs();
    int32_t start, n;
    if (trial.kind_at(index) == KIND_LINE) {
        start = index;
        n = 1;
    } else if (trial.kind_at(index) == KIND_BEZIER && index >= 3 && trial.kind_at(index - 2) == KIND_BEZIER &&
               trial.run_at(index - 2) == 3) {
        start = index - 2;
        n = 3;
    } else {
        return 0;
    }
    trial.remove_at(start, n);
    // The element after the removed vertex now starts elsewhere: its curve is made straight.
    int32_t next = start < trial.count() ? start : 1;
    if (next < trial.count() && trial.kind_at(next) == KIND_BEZIER && trial.run_at(next) == 3 &&
        next + 2 < trial.count()) {
        trial.remove_at(next, 2);
        trial.codes[next] = code(KIND_LINE, 1);
    }
    trial.points[0] = trial.points[trial.count() - 1];
    // A closed outline keeps at least three elements, or two of which one is curved; losing
    // more would leave a line back and forth or a single point.
    if (!trial.tidy() || !trial.encloses()) return 0;
    assign(trial);
    return 1;
}

// best comes in as the reach and goes out as the distance of the element returned. It shrinks with
// each hit, and on equal distances the later element wins. A negative distance is taken as no hit.
int32_t PATH::hit_test(int32_t x, int32_t y, int32_t& best) const {
    const POINT p{x, y};
    BOX grown = bounds;
    grown.inflate(best);
    if (count() <= 1 || !grown.contains(p)) return 0;
    int32_t result = 0;
    auto offer = [&](int32_t i, int32_t distance) {
        if (distance < 0) return;
        if (best == -1 || best >= distance) {
            best = distance;
            result = i;
        }
    };
    for (int32_t i = 1; i < count();) {
        if (kind_at(i) == KIND_LINE) {
            offer(i, SEGMENT{points[i - 1], points[i]}.distance_to(p));
            i += 1;
        } else if (kind_at(i) == KIND_BEZIER && i + 2 < count()) {
            offer(i, curve_at(points, i).distance(p, 0));
            i += 3;
        } else {
            break;
        }
    }
    return result;
}

// point is replaced by the nearest place found, and only when an element was hit. A curve is
// tested chord by chord, yet the result stays the curve's own index, which insert_vertex expects.
int32_t PATH::closest_element(CLOSESTSTATE& state, POINT& point, int32_t tolerance) const {
    BOX grown = bounds;
    grown.inflate(tolerance);
    if (!grown.contains(point)) return 0;
    state.target = point;
    int flags = 0;
    int32_t result = 0;
    POINTARRAY scratch(16);
    scratch.reserve(32);
    for (int32_t i = 1; i < count();) {
        if (kind_at(i) == KIND_LINE) {
            if (closest_on_segment({points[i - 1], points[i]}, flags, state, tolerance)) result = i;
            i += 1;
        } else if (kind_at(i) == KIND_BEZIER && i + 2 < count()) {
            scratch.clear();
            curve_at(points, i).flatten(scratch, 0);
            for (int32_t k = 1; k < scratch.count(); ++k)
                if (closest_on_segment({scratch[k - 1], scratch[k]}, flags, state, tolerance)) result = i;
            i += 3;
        } else {
            break;
        }
    }
    if (result != 0) point = state.best;
    return result;
}

// Looks at the start and at element ends, never at control points. For a curve the element's index
// is returned, not the point's: a first curve ending at points[3] gives 1.
int32_t PATH::find_point(POINT p) const {
    if (count() == 0) return -1;
    if (points[0] == p) return 0;
    for (int32_t i = 1; i < count();) {
        if (kind_at(i) == KIND_LINE) {
            if (points[i] == p) return i;
            i += 1;
        } else if (kind_at(i) == KIND_BEZIER && i + 2 < count()) {
            if (points[i + 2] == p) return i;
            i += 3;
        } else {
            break;
        }
    }
    return -1;
}

void PATH::transform(const TRANSFORM& t) {
    for (int32_t i = 0; i < count(); ++i)
        points[i].transform(t);
    bounds.transform(t);
}

void PATH::flatten(POINTARRAY& out, int32_t tolerance) const {
    const int32_t n = count();
    for (int32_t i = 0; i < n;) {
        const int kind = kind_at(i), run = run_at(i);
        // A run that is empty or passes the end stops the walk rather than loop or overrun.
        if (run < 1 || i + run > n) break;
        if (kind == KIND_START || kind == KIND_LINE) {
            for (int32_t k = i; k < i + run; ++k)
                out.insert(points[k], -1);
        } else if (kind == KIND_BEZIER && i >= 1) {
            for (int32_t k = i; k + 2 < i + run; k += 3)
                curve_at(points, k).flatten(out, tolerance);
        } else {
            break;
        }
        i += run;
    }
}

void PATH::to_polygon(POLYGON& out, int32_t tolerance) const {
    POINTARRAY flat(64);
    flatten(flat, tolerance);
    out.clear();
    // A closed path repeats its first point at the end, so the walk starts at 1 to give it once.
    for (int32_t i = 1; i < flat.count(); ++i)
        out.append(flat[i]);
    out.close();
}

// Accepts an empty path, or one start code followed by runs of a single kind that fill the array
// exactly, with curve runs in multiples of 3. Lengths stored inside a run are not tested.
bool PATH::walkable() const {
    const int32_t n = count();
    if (codes.count() != n) return false;
    if (n == 0) return true;
    if (kind_at(0) != KIND_START || run_at(0) != 1) return false;
    for (int32_t i = 1; i < n;) {
        const int kind = kind_at(i), run = run_at(i);
        if (run < 1 || i + run > n) return false;
        if (kind != KIND_LINE && kind != KIND_BEZIER) return false;
        if (kind == KIND_BEZIER && run % 3 != 0) return false;
        for (int32_t k = i; k < i + run; ++k)
            if (kind_at(k) != kind) return false;
        i += run;
    }
    return true;
}

int32_t PATH::element_count() const {
    int32_t elements = 0;
    for (int32_t i = 1; i < count(); i += kind_at(i) == KIND_BEZIER ? 3 : 1)
        ++elements;
    return elements;
}

bool PATH::encloses() const {
    const int32_t elements = element_count();
    return elements >= 3 || (elements == 2 && (flags & HAS_BEZIER));
}

// Renews HAS_BEZIER from the codes, as an edit may have added the first curve or removed the last.
// delete_vertex needs this before encloses, which reads that flag. On 0 the bounds are left as
// they were.
int PATH::tidy() {
    merge_runs();
    flags = static_cast<int16_t>(flags & ~HAS_BEZIER);
    for (int32_t i = 0; i < codes.count(); ++i)
        if ((codes[i] & 0xFF) == KIND_BEZIER) flags |= HAS_BEZIER;
    if (count() <= 2 || !walkable()) return 0;
    update_bounds();
    return 1;
}

// Measures the flattened outline, so control points lying outside the curve do not widen the box.
void PATH::update_bounds() {
    POINTARRAY flat(64);
    flatten(flat, 0);
    bounds = BOX::empty();
    for (int32_t i = 0; i < flat.count(); ++i)
        bounds.extend(flat[i]);
}

// Only the first code of a run is rewritten; those inside keep old lengths, which walks by run
// step over. Four line runs of 1 become one of 4. Whole runs are joined, so a curve run stays a
// multiple of 3.
void PATH::merge_runs() {
    const int32_t n = count();
    for (int32_t i = 1; i < n;) {
        const int kind = kind_at(i);
        int run = run_at(i);
        if (run < 1 || i + run > n) return;
        int32_t j = i + run;
        while (j < n && kind_at(j) == kind) {
            const int next = run_at(j);
            if (next < 1 || j + next > n || run + next > MAX_RUN) break;
            run += next;
            j += next;
        }
        codes[i] = code(kind, run);
        i = j;
    }
}

// After this a run of 3 marks the first control point of each curve, which insert_vertex and
// delete_vertex test for: a curve run of 6 becomes 3, 1, 1, 3, 1, 1.
void PATH::split_runs() {
    const int32_t n = count();
    for (int32_t i = 1; i < n;) {
        const int kind = kind_at(i), run = run_at(i);
        if (run < 1 || i + run > n || (kind != KIND_LINE && kind != KIND_BEZIER)) return;
        for (int32_t k = i; k < i + run; ++k)
            codes[k] = code(kind, kind == KIND_BEZIER && (k - i) % 3 == 0 ? 3 : 1);
        i += run;
    }
}

// The record is a 22-byte head (count, two zero bytes, box, flags), then 8 bytes per point, then 2
// per code: 72 bytes for a closed rectangle of 5 points. read uses the same offsets.
void PATH::write(RECORDBUF& buffer) const {
    const int32_t n = std::min(count(), MAX_POINTS);
    auto* p = static_cast<uint8_t*>(buffer.append(22 + 10 * n));
    put_le16(p, static_cast<uint16_t>(n));
    put_le16(p + 2, 0);
    put_le32(p + 4, bounds.x1);
    put_le32(p + 8, bounds.y1);
    put_le32(p + 12, bounds.x2);
    put_le32(p + 16, bounds.y2);
    put_le16(p + 20, static_cast<uint16_t>(flags));
    uint8_t* q = p + 22;
    for (int32_t i = 0; i < n; ++i, q += 8) {
        put_le32(q, points[i].x);
        put_le32(q + 4, points[i].y);
    }
    for (int32_t i = 0; i < n; ++i, q += 2)
        put_le16(q, static_cast<uint16_t>(codes[i]));
}

void PATH::read(RECORDBUF& buffer) {
    clear();
    const auto* h = static_cast<const uint8_t*>(buffer.take(22));
    const int32_t n = static_cast<int16_t>(get_le16(h));
    if (n < 0) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged path record: %d points.", n);
    const auto* q = static_cast<const uint8_t*>(buffer.take(10 * n));
    points.reserve(n);
    codes.reserve(n);
    for (int32_t i = 0; i < n; ++i)
        points.insert({get_le32(q + 8 * i), get_le32(q + 8 * i + 4)}, -1);
    for (int32_t i = 0; i < n; ++i)
        codes.insert(static_cast<int16_t>(get_le16(q + 8 * n + 2 * i)), -1);
    if (!walkable()) {
        clear();
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged path record: its element codes do not walk.");
    }
    bounds = BOX::raw(get_le32(h + 4), get_le32(h + 8), get_le32(h + 12), get_le32(h + 16));
    // The curve flag is worked out from the codes just read, not taken from the record; the other
    // flags and the box are used as stored.
    flags = static_cast<int16_t>(get_le16(h + 20) & ~HAS_BEZIER);
    for (int32_t i = 0; i < n; ++i)
        if (kind_at(i) == KIND_BEZIER) flags |= HAS_BEZIER;
    merge_runs();
}
