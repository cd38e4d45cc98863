#pragma once
// The outline model: a chain of points in which every point belongs to a straight segment or
// to a cubic Bézier segment, normally closed. Each point carries a 16-bit element code: the
// kind in the low byte (start, line vertex, Bézier point) and in the high byte the length of
// the run of points the element covers, so that the chain is walked element by element.
// A Bézier segment from the previous point takes three points: two control points and its end.
#include <cstdint>

#include "core/box.h"
#include "core/pointarray.h"
#include "core/shortarray.h"

class PTRARRAY;
class POLYGON;
class RECORDBUF;
struct BEZIERSEG;
struct CLOSESTSTATE;
struct EDITHANDLE;
struct SEGMENT;
struct TRANSFORM;

class PATH {
public:
    enum : int { KIND_START = 0, KIND_LINE = 1, KIND_BEZIER = 2 };
    enum : int16_t { HAS_BEZIER = 0x0001 };
    // The record stores the point count in 16 signed bits.
    static constexpr int32_t MAX_POINTS = 32767;
    // A run length is one byte.
    static constexpr int MAX_RUN = 255;
    // Handle operations and modifier bits of edit_handle.
    enum : int { OP_DELETE = 2, OP_INSERT = 3 };
    enum : int { MOD_CURVE = 0x2000, MOD_CONFIRMED = 0x4000 };
    // Messages: how to delete, no deleting control points, too few points to delete.
    enum : int { MSG_DELETE_HOW = 58369, MSG_NO_CONTROL_DELETE = 58370, MSG_TOO_FEW_POINTS = 58371 };

    BOX bounds;
    int16_t flags = 0;
    POINTARRAY points{10};
    SHORTARRAY codes{10};

    PATH() = default;
    PATH(const PATH& other);
    PATH& operator=(const PATH& other);
    void assign(const PATH& other);
    void clear();

    static int16_t code(int kind, int run) { return static_cast<int16_t>((kind & 0xFF) | (run & 0xFF) << 8); }
    int kind_at(int32_t i) const { return codes[i] & 0xFF; }
    int run_at(int32_t i) const { return (codes[i] >> 8) & 0xFF; }
    int32_t count() const { return points.count(); }
    bool is_closed() const { return count() > 1 && points[count() - 1] == points[0]; }

    // The closed rectangle (x1,y1), (x1,y2), (x2,y2), (x2,y1).
    void set_box(const BOX& box);
    // The polygon's points as one polyline, closed.
    void from_polygon(const POLYGON& polygon);

    // Appends refuse a closed path, a path that would grow beyond MAX_POINTS and anything
    // that does not join the path's last point (a segment, curve or polyline joined by its
    // far end is taken reversed). 1 when appended.
    int append_point(POINT p);
    int append_segment(const SEGMENT& segment);
    int append_bezier(const BEZIERSEG& curve);
    int append_polyline(const POINT* pts, int32_t n);
    // Appends the first point when the path is not closed yet.
    void close();

    // One handle per point from point 1 (point 0 is the seam of a closed path). 1 when any.
    int get_handles(PTRARRAY& handles) const;
    // Delete (with the confirming modifier) or insert a vertex at a handle or point; the
    // result is 1 when a vertex was deleted or inserted.
    int edit_handle(const EDITHANDLE& handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                    int modifiers);
    // Moves the handle's point; on a closed path the seam's two points move together.
    int move_handle(const EDITHANDLE& handle);
    // At the line element ending at index, or the Bézier element whose first control point
    // is at index: a new vertex (or with curve, a split into two curves) through (x, y).
    int insert_vertex(int32_t index, int32_t x, int32_t y, int curve);
    // Removes the vertex at a point index of a closed path (0: the last point); the element
    // after it becomes straight. 0, changing nothing, when the path is open, the point is a
    // control point, or the outline left would no longer enclose anything.
    int delete_vertex(int32_t index);

    // The element nearest the point within best (best -1: any); best becomes its distance.
    // 0 when nothing is near enough.
    int32_t hit_test(int32_t x, int32_t y, int32_t& best) const;
    // The element with the closest point within the tolerance; point becomes that point.
    int32_t closest_element(CLOSESTSTATE& state, POINT& point, int32_t tolerance) const;
    // The first element whose end point is the point; -1 when none.
    int32_t find_point(POINT p) const;

    void transform(const TRANSFORM& t);
    // The outline as points: lines as they are, curves flattened with the tolerance.
    void flatten(POINTARRAY& out, int32_t tolerance) const;
    void to_polygon(POLYGON& out, int32_t tolerance) const;

    // Merges the runs and answers 1 when the path is consistent (more than 2 points, one code
    // per point, a start code and runs that walk exactly to the end); then the flags and
    // bounds are brought up to date.
    int tidy();
    void update_bounds();
    void merge_runs();
    void split_runs();

    // The record: int16 count, int16 0, bounds, int16 flags, the points, the codes.
    void write(RECORDBUF& buffer) const;
    // Reads the record and checks its codes; a record that does not hold a walkable path
    // raises RECORDBUF::DAMAGED and leaves the path empty.
    void read(RECORDBUF& buffer);

private:
    void push(POINT p, int kind, int run);
    void insert_at(int32_t index, POINT p, int kind, int run);
    void remove_at(int32_t index, int32_t n);
    bool has_room(int32_t n) const { return count() + n <= MAX_POINTS; }
    // The code structure walks: start code, runs of at least one point of a known kind that
    // end exactly at the count, Bézier runs in threes.
    bool walkable() const;
    int32_t element_count() const;
    bool encloses() const;
};
