// Paths: appending and joining, closing, flattening, tidying, editing through handles, hit
// testing, the binary record and its damaged forms.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/closeststate.h"
#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/segment.h"

namespace {

// Writes each point as x,y:kind/run. Kind 0 is the start, 1 a line and 2 a curve; the run is the
// number of points coded together from that point on, so one string compares shape and coding at
// once.
std::string describe(const PATH& p) {
    std::string out;
    for (int32_t i = 0; i < p.count(); ++i) {
        if (i) out += ' ';
        out += std::to_string(p.points[i].x) + "," + std::to_string(p.points[i].y) + ":" +
               std::to_string(p.kind_at(i)) + "/" + std::to_string(p.run_at(i));
    }
    return out;
}

// The outer two points are the ends of the curve, the inner two its control points.
BEZIERSEG curve(POINT a, POINT b, POINT c, POINT d) {
    BEZIERSEG s;
    s.p[0] = a;
    s.p[1] = b;
    s.p[2] = c;
    s.p[3] = d;
    return s;
}

// Five points, as the last repeats the first. An edge goes by the index of the point it ends at,
// so edge 1 runs from (0,0) to (0,300).
PATH square_path() {
    PATH p;
    p.set_box(BOX(0, 0, 300, 300));
    return p;
}

// A closed path of one line and one curve: (0,0) to (300,0), then a curve back.
PATH line_and_curve() {
    // Gives five points: 0 is the start, 1 the end of the line, 2 and 3 the control points, and 4
    // the end of the curve, equal to point 0. The curve goes by index 2 in the tests below.
    PATH p;
    p.append_point({0, 0});
    p.append_point({300, 0});
    p.append_bezier(curve({300, 0}, {300, 300}, {0, 300}, {0, 0}));
    p.close(); // closed by the curve already: this brings the bounds up to date
    return p;
}

// Only index, position and colour are set. The colour carries meaning: it tells a vertex from a
// control point, and the default is a vertex.
EDITHANDLE handle(int32_t index, POINT at = {0, 0}, int32_t colour = edithandle_end_colour) {
    EDITHANDLE h;
    h.index = index;
    h.position = at;
    h.colour = colour;
    return h;
}

} // namespace

TEST(PathAppend, JoinsAtTheLastPointEitherWayRound) {
    PATH p;
    EXPECT_EQ(p.append_segment({{0, 0}, {10, 0}}), 1);
    EXPECT_EQ(p.append_segment({{20, 0}, {10, 0}}), 1); // joined by its end: reversed
    EXPECT_EQ(p.append_segment({{50, 50}, {60, 60}}), 0);
    EXPECT_EQ(p.append_bezier(curve({30, 5}, {25, 5}, {20, 5}, {20, 0})), 1); // reversed too
    const POINT pts[] = {{0, 0}, {10, 10}, {30, 5}};
    // The path ends at (30,5), which is the last point of the polyline, so it is added backwards:
    // (10,10), then (0,0). That lands on the start and closes the path.
    EXPECT_EQ(p.append_polyline(pts, 3), 1);
    EXPECT_EQ(describe(p), "0,0:0/1 10,0:1/1 20,0:1/1 20,5:2/3 25,5:2/1 30,5:2/1 10,10:1/2 0,0:1/1");
    EXPECT_TRUE(p.flags & PATH::HAS_BEZIER);
    EXPECT_TRUE(p.is_closed());
    // Nothing joins a closed path.
    EXPECT_EQ(p.append_point({99, 99}), 0);
    EXPECT_EQ(p.append_segment({{0, 0}, {5, 5}}), 0);
    EXPECT_EQ(p.count(), 8);
    PATH q;
    q.append_point({1, 1});
    EXPECT_EQ(q.append_point({1, 1}), 0); // a repeated point
}

TEST(PathAppend, LongPolylinesAreCodedInRunsOfAtMost255) {
    std::vector<POINT> pts;
    for (int32_t i = 0; i < 600; ++i)
        pts.push_back({i, i % 2});
    PATH p;
    ASSERT_EQ(p.append_polyline(pts.data(), 600), 1);
    EXPECT_EQ(p.run_at(1), 255);
    EXPECT_EQ(p.run_at(256), 255);
    // The start point has a code of its own, which leaves 599 points: 255 + 255 + 89. The runs
    // therefore begin at 1, 256 and 511.
    EXPECT_EQ(p.run_at(511), 89);
    p.close();
    EXPECT_EQ(p.tidy(), 1);
    POINTARRAY flat;
    p.flatten(flat, 0);
    // close() added a point, since (599,1) is not the start; 600 + 1 points come out, one for each
    // vertex.
    EXPECT_EQ(flat.count(), 601);
}

TEST(PathShape, BoxAndPolygonBecomeClosedPaths) {
    PATH p = square_path();
    EXPECT_EQ(describe(p), "0,0:0/1 0,300:1/1 300,300:1/1 300,0:1/1 0,0:1/1");
    EXPECT_EQ(p.bounds, BOX::raw(0, 0, 300, 300));
    POLYGON poly;
    for (POINT q : {POINT{0, 0}, POINT{100, 0}, POINT{50, 80}})
        poly.push(q);
    PATH t;
    t.from_polygon(poly);
    // The polygon's own points share a run of 2, and the closing line back to (0,0) forms a run by
    // itself.
    EXPECT_EQ(describe(t), "0,0:0/1 100,0:1/2 50,80:1/1 0,0:1/1");
    POLYGON back;
    t.to_polygon(back, 0);
    // The closing point is dropped again on the way back, so the three corners make the round trip
    // unchanged.
    EXPECT_EQ(back.count(), 3);
}

TEST(PathFlatten, CurvesFlattenWithinTheToleranceAndAtMost512Pieces) {
    PATH p;
    p.append_point({0, 0});
    p.append_bezier(curve({0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}));
    struct {
        int32_t tolerance;
        int32_t most;
    } cases[] = {{0, 513}, {10, 130}, {1000, 20}, {100000, 2}};
    // Starts above any count the cases can give. The tolerances rise from row to row, so the
    // number of points may only stay or fall.
    int32_t previous = 1 << 30;
    for (const auto& c : cases) {
        POINTARRAY flat;
        p.flatten(flat, c.tolerance);
        // The limits are in points, one more than the pieces: 512 pieces give 513 points, and a
        // single piece gives 2.
        EXPECT_LE(flat.count(), c.most) << c.tolerance;
        EXPECT_LE(flat.count(), previous);
        previous = flat.count();
        // The end must be met exactly whatever the tolerance, or the next element would start with
        // a gap.
        EXPECT_EQ(flat[flat.count() - 1], (POINT{100000, 0}));
    }
    // A straight curve is one piece.
    POINTARRAY flat;
    curve({0, 0}, {10, 0}, {20, 0}, {30, 0}).flatten(flat, 0);
    EXPECT_EQ(flat.count(), 2);
}

TEST(PathFlatten, BrokenRunsEndTheWalkInsteadOfLooping) {
    PATH p = square_path();
    // A run of 0 would never move the walk forward. Only the start point is given out before the
    // walk stops.
    p.codes[1] = PATH::code(PATH::KIND_LINE, 0);
    POINTARRAY flat;
    p.flatten(flat, 0); // must return
    EXPECT_EQ(flat.count(), 1);
    // A run of 200 would read far beyond the five points, so it ends the walk just as the 0 does.
    p.codes[1] = PATH::code(PATH::KIND_LINE, 200);
    flat.clear();
    p.flatten(flat, 0);
    EXPECT_EQ(flat.count(), 1);
    EXPECT_EQ(p.tidy(), 0);
}

TEST(PathTidy, ConsistencyTable) {
    struct {
        const char* what;
        PATH path;
        int consistent;
    } cases[] = {
        {"one point",
         [] {
             PATH p;
             p.append_point({1, 1});
             return p;
         }(),
         0},
        {"two lines",
         [] {
             PATH p;
             p.append_point({0, 0});
             // The path stays open and is still consistent: tidy() looks at the coding, not at
             // whether the ends meet.
             p.append_point({1, 0});
             p.append_point({1, 1});
             return p;
         }(),
         1},
        {"square", square_path(), 1},
        {"run past the end",
         [] {
             PATH p = square_path();
             // The last point has index 4 of 5, so a run of 2 starting there needs a sixth point.
             p.codes[4] = PATH::code(1, 2);
             return p;
         }(),
         0},
        {"Bezier run not in threes",
         [] {
             PATH p = line_and_curve();
             // Together with the next line this keeps the runs adding up to the five points, so
             // the curve run of 2, not a multiple of three, is the only thing left to refuse.
             p.codes[2] = PATH::code(2, 2);
             p.codes[4] = PATH::code(1, 1);
             return p;
         }(),
         0},
        {"no start code",
         [] {
             PATH p = square_path();
             // All runs still fit; just the kind of the first point is changed from start to line.
             p.codes[0] = PATH::code(1, 1);
             return p;
         }(),
         0},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.path.tidy(), c.consistent) << c.what;
    PATH merged = square_path();
    ASSERT_EQ(merged.tidy(), 1);
    EXPECT_EQ(merged.run_at(1), 4); // consecutive line vertices merge into one run
    merged.split_runs();
    // split_runs() undoes the merging, which code that changes single vertices can rely on to find
    // a run of 1 at a line point.
    EXPECT_EQ(merged.run_at(1), 1);
}

TEST(PathEdit, InsertingIntoALine) {
    PATH p = square_path();
    // The new vertex takes index 1 and the old end of the edge moves to 2. The five line points
    // after the start then share one run.
    EXPECT_EQ(p.insert_vertex(1, 0, 150, 0), 1);
    EXPECT_EQ(describe(p), "0,0:0/1 0,150:1/5 0,300:1/1 300,300:1/1 300,0:1/1 0,0:1/1");
    // With the curve flag the segment becomes two curves with control points at the thirds.
    PATH q = square_path();
    EXPECT_EQ(q.insert_vertex(1, 0, 150, 1), 1);
    // Splitting makes the expected string independent of merged line runs; a curve keeps its run
    // of 3, as its points belong together.
    q.split_runs();
    EXPECT_EQ(
        describe(q),
        "0,0:0/1 0,50:2/3 0,100:2/1 0,150:2/1 0,200:2/3 0,250:2/1 0,300:2/1 300,300:1/1 300,0:1/1 0,0:1/1");
    EXPECT_TRUE(q.flags & PATH::HAS_BEZIER);
}

TEST(PathEdit, InsertingIntoACurve) {
    PATH p = line_and_curve();
    // The curve's three points give way to two line ends, so the count drops from 5 to 4. With no
    // curve left the flag has to go as well.
    EXPECT_EQ(p.insert_vertex(2, 100, 100, 0), 1); // two straight segments through the point
    EXPECT_EQ(describe(p), "0,0:0/1 300,0:1/3 100,100:1/1 0,0:1/1");
    EXPECT_FALSE(p.flags & PATH::HAS_BEZIER);

    PATH q = line_and_curve();
    CLOSESTSTATE state;
    POINT at{230, 230};
    // The element found is passed on to insert_vertex below, which needs the same index, 2, the
    // curve's first control point.
    ASSERT_EQ(q.closest_element(state, at, 100), 2);
    EXPECT_EQ(q.insert_vertex(2, at.x, at.y, 1), 1);
    // Two curves take six points where one took three, so 5 becomes 8, and the point they share is
    // at index 4.
    ASSERT_EQ(q.count(), 8);
    // The split point joins the two curves and lies on the old one: the shape stays.
    const BEZIERSEG old = curve({300, 0}, {300, 300}, {0, 300}, {0, 0});
    EXPECT_LE(old.distance(q.points[4], 0), 2);
    // The target lies beside the curve. The vertex goes to a point of the curve near it, not to
    // the target itself.
    EXPECT_LE(POINT::distance(q.points[4], at), 30);
    EXPECT_EQ(q.points[7], (POINT{0, 0}));
    EXPECT_EQ(q.tidy(), 1);
    // A point the curve does not pass near is not inserted.
    PATH r = line_and_curve();
    // Refusal must leave the path as it was, which the unchanged count confirms.
    EXPECT_EQ(r.insert_vertex(2, 5000, 5000, 1), 0);
    EXPECT_EQ(r.count(), 5);
}

TEST(PathEdit, DeletingVertices) {
    // A square loses a corner and stays closed.
    PATH p = square_path();
    // Without (300,300) the neighbours (0,300) and (300,0) are joined directly, and the three
    // remaining lines merge into one run.
    ASSERT_EQ(p.edit_handle(handle(2), 0, 0, 0, PATH::OP_DELETE, PATH::MOD_CONFIRMED), 1);
    EXPECT_EQ(describe(p), "0,0:0/1 0,300:1/3 300,0:1/1 0,0:1/1");
    // The seam: deleting the last point moves the start onto the new last one.
    PATH s = square_path();
    // Point 0 and the last point are the same corner. After the deletion (300,0) is both the last
    // point and the start, so the path stays closed.
    ASSERT_EQ(s.delete_vertex(0), 1);
    EXPECT_EQ(s.points[0], s.points[s.count() - 1]);
    EXPECT_EQ(s.points[0], (POINT{300, 0}));

    // Each row must be turned down for a reason of its own; apart from the third, all pass the
    // confirming modifier so that its absence cannot be the cause.
    struct {
        const char* what;
        PATH path;
        EDITHANDLE h;
        int modifiers;
    } refused[] = {
        {"a triangle (4 points)",
         [] {
             PATH t = square_path();
             // Four points are a triangle with its closing point. Losing one more would leave a
             // line there and back, without area.
             t.delete_vertex(2);
             return t;
         }(),
         handle(1), PATH::MOD_CONFIRMED},
        {"a control point", line_and_curve(), handle(2, {0, 0}, edithandle_control_colour),
         PATH::MOD_CONFIRMED},
        {"without the modifier", square_path(), handle(1), 0},
        // One line and one curve: losing the curve would leave a line there and back.
        {"a line and a curve", line_and_curve(), handle(4), PATH::MOD_CONFIRMED},
        {"the line of a line and a curve", line_and_curve(), handle(1), PATH::MOD_CONFIRMED},
    };
    for (auto& c : refused) {
        // Comparing the description before and after catches an edit that returns 0 but has
        // already moved points or changed codes.
        const std::string before = describe(c.path);
        EXPECT_EQ(c.path.edit_handle(c.h, 0, 0, 0, PATH::OP_DELETE, c.modifiers), 0) << c.what;
        EXPECT_EQ(describe(c.path), before) << c.what;
    }
    // Deleting before a curve straightens it; a curved outline of two elements remains.
    PATH d;
    d.append_point({0, 0});
    d.append_point({300, 0});
    d.append_point({300, 300});
    d.append_bezier(curve({300, 300}, {200, 400}, {0, 400}, {0, 0}));
    // (300,0) stands between two lines, which become one from (0,0) to (300,300). The curve after
    // it keeps its control points and its end.
    ASSERT_EQ(d.delete_vertex(1), 1);
    EXPECT_EQ(describe(d), "0,0:0/1 300,300:1/1 200,400:2/3 0,400:2/1 0,0:2/1");
    ASSERT_EQ(d.delete_vertex(4), 0); // only one element would be left
}

TEST(PathEdit, HandlesAndMovingThem) {
    PATH p = line_and_curve();
    PTRARRAYOF<EDITHANDLE> handles;
    ASSERT_EQ(p.get_handles(handles), 1);
    // Five points give four handles: on a closed path point 0 coincides with the last point, so
    // the first handle has index 1.
    ASSERT_EQ(handles.count(), 4);
    EXPECT_EQ(handles[0]->index, 1);
    EXPECT_EQ(handles[1]->colour, edithandle_control_colour);
    EXPECT_EQ(handles[2]->colour, edithandle_control_colour);
    EXPECT_EQ(handles[3]->colour, edithandle_end_colour);
    EXPECT_EQ(handles[3]->cursor, CURSOR_SIZEALL);
    // The array holds pointers to the handles, so they are deleted before it goes out of scope.
    handles.delete_all();
    // The last point of a closed path takes the first with it.
    EXPECT_EQ(p.move_handle(handle(4, {-10, -10})), 1);
    EXPECT_EQ(p.points[0], (POINT{-10, -10}));
    EXPECT_TRUE(p.is_closed());
    // An open path has no seam: its start stays.
    PATH open;
    open.append_point({0, 0});
    open.append_point({100, 0});
    open.append_point({100, 100});
    EXPECT_EQ(open.move_handle(handle(2, {50, 50})), 1);
    EXPECT_EQ(open.points[0], (POINT{0, 0}));
    EXPECT_EQ(open.points[2], (POINT{50, 50}));
}

TEST(PathHit, NearestElementWithinTheDistance) {
    PATH p = line_and_curve();
    // best goes in as the greatest distance allowed and comes back as the distance found, so it
    // has to be set again before each call.
    int32_t best = 20;
    EXPECT_EQ(p.hit_test(150, 10, best), 1);
    EXPECT_EQ(best, 10);
    best = 20;
    EXPECT_EQ(p.hit_test(700, 700, best), 0);
    best = 20;
    EXPECT_EQ(p.hit_test(150, 220, best), 2); // near the curve's middle (150, 225)
    // The point lies 5 below the curve's middle: 225 - 220.
    EXPECT_EQ(best, 5);
    PATH one;
    one.append_point({0, 0});
    best = -1;
    // A single point has no element to hit, even when the target is on it.
    EXPECT_EQ(one.hit_test(0, 0, best), 0);
    EXPECT_EQ(p.find_point({300, 0}), 1);
    // (0,0) is both point 0 and point 4, and the lower index is returned. Here 0 is a valid answer
    // and -1 means not found, whereas hit_test() uses 0 for nothing hit.
    EXPECT_EQ(p.find_point({0, 0}), 0);
    EXPECT_EQ(p.find_point({7, 7}), -1);
}

TEST(PathRecord, RoundTripIsByteExact) {
    PATH p = line_and_curve();
    RECORDBUF b(4096, 1);
    p.write(b);
    // A header of 22 bytes is followed by 8 bytes of coordinates per point and then 2 bytes of
    // code per point, kind before run. The codes of five points start at 22 + 40.
    ASSERT_EQ(b.length(), 22 + 10 * 5);
    const uint8_t* d = b.data();
    // Numbers are stored low byte first: 300 is 0x012C, hence the 0x2C checked below.
    EXPECT_EQ(d[0] | d[1] << 8, 5);
    EXPECT_EQ(d[20] | d[21] << 8, 1); // has curves
    EXPECT_EQ(d[22 + 8], 0x2C);       // second point x = 300, low byte
    EXPECT_EQ(d[22 + 40 + 4], 2);     // third code: kind 2
    EXPECT_EQ(d[22 + 40 + 5], 3);     // run 3
    PATH back;
    back.read(b);
    EXPECT_EQ(describe(back), describe(p));
    EXPECT_EQ(back.bounds, p.bounds);
}

TEST(PathRecord, DamagedRecordsAreRefused) {
    // Writes a sound record, lets the given function change its bytes, and reads the result back
    // under trap_run, whose return value is the error code or 0.
    auto damaged = [](void (*spoil)(std::vector<uint8_t>&)) {
        PATH p = line_and_curve();
        RECORDBUF b(4096, 1);
        p.write(b);
        std::vector<uint8_t> bytes(b.data(), b.data() + b.length());
        spoil(bytes);
        RECORDBUF r(4096, 1);
        // append() makes room and returns where it begins. Copying into a new buffer gives the
        // reader exactly the changed bytes, including a shorter length.
        std::memcpy(r.append(static_cast<int32_t>(bytes.size())), bytes.data(), bytes.size());
        PATH q;
        int code = trap_run([&] { q.read(r); });
        // A refused record must leave the path empty, not half filled; an accepted one has all
        // five points.
        EXPECT_EQ(q.count(), code != 0 ? 0 : 5);
        return code;
    };
    // A constant known at compile time, so the lambdas can use it without a capture. That matters
    // because only lambdas without captures convert to the function pointer that damaged() takes.
    const int code_offset = 22 + 8 * 5;
    EXPECT_EQ(damaged([](std::vector<uint8_t>& v) { v[code_offset + 2 + 1] = 0; }),
              RECORDBUF::DAMAGED); // run 0
    EXPECT_EQ(damaged([](std::vector<uint8_t>& v) { v[code_offset + 4 + 1] = 9; }),
              RECORDBUF::DAMAGED); // past the end
    EXPECT_EQ(damaged([](std::vector<uint8_t>& v) { v[code_offset + 4] = 7; }), RECORDBUF::DAMAGED); // kind 7
    // The high byte makes the 16-bit count 0x8005, which is negative when read as signed.
    EXPECT_EQ(damaged([](std::vector<uint8_t>& v) { v[1] = 0x80; }), RECORDBUF::DAMAGED); // count < 0
    EXPECT_EQ(damaged([](std::vector<uint8_t>& v) { v.resize(v.size() - 1); }),
              RECORDBUF::DAMAGED); // cut short
    // The untouched record has to pass, which shows that the refusals above come from the changed
    // bytes and not from the copying.
    EXPECT_EQ(damaged([](std::vector<uint8_t>&) {}), 0);
}

TEST(Bezier, HalvingAndQuarterEllipses) {
    BEZIERSEG left, right;
    curve({0, 0}, {0, 100}, {100, 100}, {100, 0}).halve(left, right);
    // Halving takes midpoints in steps: (0,50), (50,100) and (100,50) from the sides, then (25,75)
    // and (75,75), then the split point (50,75), where both halves meet.
    EXPECT_EQ(left.p[1], (POINT{0, 50}));
    EXPECT_EQ(left.p[2], (POINT{25, 75}));
    EXPECT_EQ(left.p[3], (POINT{50, 75}));
    EXPECT_EQ(right.p[1], (POINT{75, 75}));
    EXPECT_EQ(right.p[2], (POINT{100, 50}));
    BEZIERSEG q = BEZIERSEG::quarter_ellipse({1000, 0}, {0, 1000}, 0);
    EXPECT_EQ(q.p[1], (POINT{1000, 562})); // 562.5, rounded to even
    EXPECT_EQ(q.p[2], (POINT{562, 1000}));
}

TEST(Bezier, ArcsAreTheirPartOfTheQuarterAndNeverNaN) {
    // The quadrant's own ends, either way round: the whole quarter.
    BEZIERSEG full = BEZIERSEG::from_arc({0, 0, 1000, 0, 0, 1000, 1000, 1000});
    EXPECT_EQ(full.p[0], (POINT{1000, 0}));
    EXPECT_EQ(full.p[1], (POINT{1000, 562}));
    EXPECT_EQ(full.p[2], (POINT{562, 1000}));
    EXPECT_EQ(full.p[3], (POINT{0, 1000}));
    BEZIERSEG reversed = BEZIERSEG::from_arc({0, 0, 0, 1000, 1000, 0, 1000, 1000});
    // Start and end of the arc are exchanged, yet the curve still begins at (1000,0), so the order
    // of the ends does not decide its direction.
    EXPECT_EQ(reversed.p[0], (POINT{1000, 0}));
    EXPECT_EQ(reversed.p[3], (POINT{0, 1000}));
    // Half of it: from the start to 45 degrees, the split point on the curve.
    BEZIERSEG half = BEZIERSEG::from_arc({0, 0, 1000, 0, 707, 707, 1000, 1000});
    EXPECT_EQ(half.p[0], (POINT{1000, 0}));
    EXPECT_EQ(half.p[3], (POINT{707, 707}));
    // Halfway between (1000,0) and the whole quarter's control point (1000,562.5), the same
    // midpoint step as in halving: 281.25, rounded.
    EXPECT_EQ(half.p[1], (POINT{1000, 281}));
    // Degenerate arcs: both ends at the quarter's end, zero radii, an end at the centre.
    const ARCDESC degenerate[] = {
        {0, 0, 0, 1000, 0, 1000, 1000, 1000},
        {0, 0, 0, 0, 0, 500, 0, 1000},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {100, 100, 100, 100, 300, 100, 200, 200},
    };
    for (const ARCDESC& a : degenerate) {
        BEZIERSEG b = BEZIERSEG::from_arc(a);
        for (POINT p : b.p) {
            // Converting NaN to an integer has no defined result and on x86 commonly gives the
            // lowest value, which these limits would catch.
            EXPECT_GE(p.x, -1000);
            EXPECT_LE(p.x, 1000);
            EXPECT_GE(p.y, -1000);
            EXPECT_LE(p.y, 1000);
        }
    }
    BEZIERSEG at_end = BEZIERSEG::from_arc(degenerate[0]);
    // An arc without length becomes a curve with all four points in one place, still valid for
    // later code.
    for (POINT p : at_end.p)
        EXPECT_EQ(p, (POINT{0, 1000}));
}

TEST(Bezier, ClosestParameterAndDistance) {
    BEZIERSEG line = curve({0, 0}, {100, 0}, {200, 0}, {300, 0});
    EXPECT_NEAR(line.closest_parameter({150, 0}, 10), 0.5, 0.01);
    // -1.0 lies outside the range 0 to 1 of a parameter and means that no part of the curve is
    // within the distance of 10.
    EXPECT_EQ(line.closest_parameter({150, 500}, 10), -1.0);
    EXPECT_EQ(line.distance({150, 40}, 0), 40);
    // A curve shrunk to one point has no meaningful parameter, so even its own position gives
    // -1.0.
    EXPECT_EQ(curve({5, 5}, {5, 5}, {5, 5}, {5, 5}).closest_parameter({5, 5}, 10), -1.0);
}

TEST(Closest, SegmentsOfBoardSizeDoNotOverflow) {
    struct {
        SEGMENT s;
        POINT target;
        POINT foot;
        int mark;
    } cases[] = {
        {{{0, 0}, {10000000, 0}}, {5000000, 3000000}, {5000000, 0}, 2},
        {{{0, 0}, {0, 10000000}}, {3000000, 4000000}, {0, 4000000}, 1},
        {{{0, 0}, {10000000, 10000000}}, {10000000, 0}, {5000000, 5000000}, 3},
        // Across the whole coordinate range the squared lengths pass 64 bits.
        {{{INT32_MIN, 0}, {INT32_MIN + 10, 0}}, {INT32_MAX, 0}, {INT32_MIN + 10, 0}, 0},
        {{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}}, {0, INT32_MAX}, {0, INT32_MIN}, 2},
    };
    for (const auto& c : cases) {
        // The state holds both the target and the best point so far, so each case starts with a
        // new one.
        CLOSESTSTATE state;
        state.target = c.target;
        int flags = 0;
        // Coordinates can be 4294967295 apart, which overflows 32 bits, and the square, about
        // 1.8e19, overflows signed 64 bits. INT32_MAX as the maximum does not shut out the fourth
        // row, whose foot is 4294967285 away.
        EXPECT_EQ(closest_on_segment(c.s, flags, state, INT32_MAX), 1);
        EXPECT_EQ(state.best, c.foot);
        EXPECT_EQ(flags, 3 | c.mark);
    }
    // Beyond the maximum nothing is taken; beyond an end only that end is tried.
    CLOSESTSTATE state;
    state.target = {0, 5000};
    int flags = 0;
    EXPECT_EQ(closest_on_segment({{-100, 0}, {100, 0}}, flags, state, 100), 0);
    state.target = {500, 10};
    // The foot on the extended line would be (500,0), beyond the segment, so the nearer end
    // (100,0) is taken, about 400 away and within the 1000.
    EXPECT_EQ(closest_on_segment({{-100, 0}, {100, 0}}, flags, state, 1000), 1);
    EXPECT_EQ(state.best, (POINT{100, 0}));
    const POINT tri[] = {{0, 0}, {100, 0}, {0, 100}};
    state.target = {60, 60};
    flags = 0;
    // The nearest edge is the slanted one from (100,0) to (0,100), and (60,60) projects onto its
    // middle.
    EXPECT_EQ(closest_on_polygon(tri, 3, flags, state, 1000), 1);
    EXPECT_EQ(state.best, (POINT{50, 50}));
}
