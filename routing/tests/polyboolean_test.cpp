// The polygon engine on small cases whose answers are known.
#include "routing/polyboolean.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/polygon.h"
#include "routing/tests/polyshapes.h"

namespace {

// Calls delete_all when the scope ends, so an ASSERT that returns early from a test still releases
// the result rings.
struct RINGS {
    POLYGONLIST list;
    ~RINGS() { list.delete_all(); }
};

// Without crossings the code alone is the answer: the caller is told which input stands for the
// result, and the ring list must stay empty.
TEST(PolygonBoolean, LayoutsWithoutCrossingsWriteNothing) {
    struct CASE {
        const char* name;
        POLYGON a, b;
        // Identical shapes show why each operation has its own code: the union says the second is
        // inside, so the first is the result, while the difference says the first is inside, so
        // nothing is left.
        int union_code, difference_code, test_code;
    };
    // In the second case the boxes share 7..10 on both axes, yet the square's nearest corner (7,
    // 7) has x + y = 14, beyond the triangle's slanted side at x + y = 10. A box check alone would
    // not give the right code.
    const CASE cases[] = {
        {"disjoint", square(0, 0, 10), square(20, 20, 10), POLYGON_DISJOINT, POLYGON_DISJOINT,
         POLYGON_DISJOINT},
        {"boxes overlap, shapes apart", triangle({0, 0}, {10, 0}, {0, 10}), square(7, 7, 5), POLYGON_DISJOINT,
         POLYGON_DISJOINT, POLYGON_DISJOINT},
        {"second inside first", square(0, 0, 30), square(10, 10, 5), POLYGON_SECOND_INSIDE,
         POLYGON_SECOND_INSIDE, POLYGON_SECOND_INSIDE},
        {"first inside second", square(10, 10, 5), square(0, 0, 30), POLYGON_FIRST_INSIDE,
         POLYGON_FIRST_INSIDE, POLYGON_FIRST_INSIDE},
        {"identical", square(0, 0, 10), square(0, 0, 10), POLYGON_SECOND_INSIDE, POLYGON_FIRST_INSIDE,
         POLYGON_SECOND_INSIDE},
        {"identical, one clockwise", square(0, 0, 10), reversed(square(0, 0, 10)), POLYGON_SECOND_INSIDE,
         POLYGON_FIRST_INSIDE, POLYGON_SECOND_INSIDE},
        {"identical octagons", octagon(0, 0, 1000), octagon(0, 0, 1000), POLYGON_SECOND_INSIDE,
         POLYGON_FIRST_INSIDE, POLYGON_SECOND_INSIDE},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RINGS u, d;
        EXPECT_EQ(polygon_boolean(c.a, c.b, POLYGON_UNION, u.list), c.union_code);
        EXPECT_EQ(polygon_boolean(c.a, c.b, POLYGON_DIFFERENCE, d.list), c.difference_code);
        EXPECT_EQ(polygon_test(c.a, c.b), c.test_code);
        EXPECT_EQ(u.list.count(), 0);
        EXPECT_EQ(d.list.count(), 0);
        // Both wrappers share one list, since neither may add to it; a ring from either would show
        // in the count.
        RINGS wrapped;
        EXPECT_EQ(polygon_union(c.a, c.b, wrapped.list, 1), c.union_code);
        EXPECT_EQ(polygon_difference(c.a, c.b, wrapped.list), c.difference_code);
        EXPECT_EQ(wrapped.list.count(), 0);
    }
}

TEST(PolygonBoolean, SquaresOverlappingAtACorner) {
    // 0..2 and 1..3 on both axes, in units of 1000.
    const POLYGON a = square(0, 0, 2000), b = square(1000, 1000, 2000);
    // All four combinations of direction must give the same rings, so the results may not depend
    // on how the caller ordered the points.
    for (bool clockwise_a : {false, true})
        for (bool clockwise_b : {false, true}) {
            SCOPED_TRACE(testing::Message() << "clockwise a " << clockwise_a << ", b " << clockwise_b);
            const POLYGON pa = clockwise_a ? reversed(a) : a, pb = clockwise_b ? reversed(b) : b;
            RINGS u;
            // ASSERT rather than EXPECT, here and for the count, because the lines below index the
            // first ring.
            ASSERT_EQ(polygon_union(pa, pb, u.list, 1), POLYGON_CROSSING);
            ASSERT_EQ(u.list.count(), 1);
            EXPECT_EQ(u.list[0]->orientation(), 1);
            // point_set sorts the points, so the ring may start at any corner. Sorting also loses
            // their order, which is why orientation and area are checked separately.
            EXPECT_EQ(point_set(*u.list[0]), point_set(from_points({{0, 0},
                                                                    {2000, 0},
                                                                    {2000, 1000},
                                                                    {3000, 1000},
                                                                    {3000, 3000},
                                                                    {1000, 3000},
                                                                    {1000, 2000},
                                                                    {0, 2000}})));
            // 4e6 + 4e6 less the shared 1e6. The area is signed, so a clockwise ring would give
            // -7e6 and fail.
            EXPECT_DOUBLE_EQ(area(*u.list[0]), 7e6);

            RINGS d;
            ASSERT_EQ(polygon_difference(pa, pb, d.list), POLYGON_CROSSING);
            ASSERT_EQ(d.list.count(), 1);
            EXPECT_EQ(d.list[0]->orientation(), 1);
            // The corner (1000, 1000) of b becomes the inner corner of the L that is left of a.
            EXPECT_EQ(point_set(*d.list[0]),
                      point_set(from_points(
                          {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}})));
            EXPECT_EQ(polygon_test(pa, pb), POLYGON_CROSSING);
        }
}

TEST(PolygonBoolean, CrossingShapesAgreeWithTheirAreas) {
    struct CASE {
        const char* name;
        POLYGON a, b;
        // For the plus, each bar has 200000 and they share 200 x 200 = 40000: the union is 360000
        // and the difference 160000, in two pieces. The diamond has 1280000 and leaves four corner
        // triangles of 20000 each uncovered, hence 1360000 and 80000.
        double union_area, difference_area;
        int difference_pieces;
    };
    // A plus sign made of two bars; a bar cutting a square in two; a square notched at one side.
    const CASE cases[] = {
        {"plus", rectangle(0, 400, 1000, 200), rectangle(400, 0, 200, 1000), 360000, 160000, 2},
        {"bar through square", square(0, 0, 1000), rectangle(-100, 400, 1200, 200), 1040000, 800000, 2},
        {"notch", square(0, 0, 1000), rectangle(400, 800, 200, 400), 1040000, 960000, 1},
        {"diamond on square", square(0, 0, 1000),
         from_points({{500, -300}, {1300, 500}, {500, 1300}, {-300, 500}}), 1360000, 80000, 4},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RINGS u, d;
        ASSERT_EQ(polygon_union(c.a, c.b, u.list, 1), POLYGON_CROSSING);
        ASSERT_EQ(u.list.count(), 1);
        EXPECT_NEAR(area(*u.list[0]), c.union_area, 1);
        ASSERT_EQ(polygon_difference(c.a, c.b, d.list), POLYGON_CROSSING);
        EXPECT_EQ(d.list.count(), c.difference_pieces);
        // Signed areas can be summed as they are because each piece is also checked to be
        // anticlockwise; a clockwise piece would take away from the total.
        double pieces = 0;
        for (int32_t i = 0; i < d.list.count(); ++i) {
            EXPECT_EQ(d.list[i]->orientation(), 1);
            pieces += area(*d.list[i]);
        }
        EXPECT_NEAR(pieces, c.difference_area, 1);
    }
}

TEST(PolygonBoolean, OutlinesThatMeetAlongSidesAndAtPoints) {
    // Sides that overlap along a line make no junction by themselves; corners on the other
    // outline do. A union of areas that meet only at a point traces a ring that comes back
    // along the other outline: it closes at the wrong node, and the two are left apart.
    struct CASE {
        const char* name;
        POLYGON a, b;
        // A refused union has the expected area 0, which stands for an empty ring list.
        int union_code;
        double union_area;
        double difference_area;
    };
    const CASE cases[] = {
        {"corner on corner", square(0, 0, 1000), square(1000, 1000, 1000), POLYGON_BAD_RING, 0, 1e6},
        {"corner on a side", square(0, 0, 1000), from_points({{1000, 500}, {2000, 0}, {2000, 1000}}),
         POLYGON_BAD_RING, 0, 1e6},
        {"whole side", square(0, 0, 1000), square(1000, 0, 1000), POLYGON_CROSSING, 2e6, 1e6},
        {"half a side", square(0, 0, 1000), square(1000, 500, 1000), POLYGON_CROSSING, 2e6, 1e6},
        {"side beyond both corners", square(0, 0, 1000), rectangle(-500, 1000, 2000, 500), POLYGON_CROSSING,
         2e6, 1e6},
        {"half inside along a side", square(0, 0, 1000), rectangle(0, 0, 500, 1000), POLYGON_CROSSING, 1e6,
         5e5},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RINGS u, d;
        // Not an ASSERT: the loop below takes any number of rings, and the difference is still
        // worth checking when the union's code is wrong.
        EXPECT_EQ(polygon_union(c.a, c.b, u.list, 1), c.union_code);
        double united = 0;
        for (int32_t i = 0; i < u.list.count(); ++i)
            united += area(*u.list[i]);
        EXPECT_DOUBLE_EQ(united, c.union_area);
        // Outlines that merely touch still count as crossing here, so the difference writes a ring
        // even when nothing is cut away: for "whole side" it is the full 1e6 of the first square.
        ASSERT_EQ(polygon_difference(c.a, c.b, d.list), POLYGON_CROSSING);
        ASSERT_EQ(d.list.count(), 1);
        EXPECT_DOUBLE_EQ(area(*d.list[0]), c.difference_area);
        // The test answers crossing even for the pairs whose union is refused, so this code does
        // not promise that a union will succeed.
        EXPECT_EQ(polygon_test(c.a, c.b), POLYGON_CROSSING);
    }
}

TEST(PolygonBoolean, PieceBoundedOnlyByCrossings) {
    // The corner (1000, 0) of the square lies in the other shape, whose notch reaches past the
    // square's right side: what is left of the square is a quadrilateral whose four corners
    // are all crossings, (480, 0), (857, 0), (1000, 167) and (1000, 289).
    const POLYGON square_a = square(0, 0, 1000);
    // The edge from (300, -100) to (1200, 400) rises 5 in 9: it meets y = 0 at x = 480 and x =
    // 1000 at y = 288.9, rounded to 289. The edge back to (600, -300) rises 7 in 6, giving 857 and
    // 167 in the same way.
    const POLYGON notched = from_points({{300, -100},
                                         {1200, 400},
                                         {600, -300},
                                         {600, -700},
                                         {1700, -700},
                                         {1700, 1500},
                                         {-500, 1500},
                                         {-500, -100}});
    RINGS d;
    ASSERT_EQ(polygon_difference(square_a, notched, d.list), POLYGON_CROSSING);
    ASSERT_EQ(d.list.count(), 1);
    EXPECT_EQ(point_set(*d.list[0]), point_set(from_points({{480, 0}, {857, 0}, {1000, 167}, {1000, 289}})));
    // The union closes the notch's tip beyond the square into a hole.
    RINGS u;
    ASSERT_EQ(polygon_union(square_a, notched, u.list, 1), POLYGON_CROSSING);
    // The outer ring comes first and the hole after it; the next check relies on that order.
    ASSERT_EQ(u.list.count(), 2);
    EXPECT_EQ(point_set(*u.list[1]), point_set(from_points({{1200, 400}, {1000, 167}, {1000, 289}})));
    // Up to the rounding of the crossings.
    EXPECT_NEAR(area(*u.list[0]) + area(*u.list[1]), area(notched) + area(*d.list[0]), 1000);
}

TEST(PolygonBoolean, UnionKeepsItsHoleOnlyWhenAsked) {
    // A C shape closed by a bar leaves a hole in the union.
    const POLYGON c_shape = from_points(
        {{0, 0}, {3000, 0}, {3000, 1000}, {1000, 1000}, {1000, 2000}, {3000, 2000}, {3000, 3000}, {0, 3000}});
    // The bar spans x from 2500 to 3500, overlapping the last 500 of both arms of the C and
    // shutting the gap between them.
    const POLYGON bar = rectangle(2500, -500, 1000, 4000);
    RINGS with, without;
    ASSERT_EQ(polygon_union(c_shape, bar, with.list, 1), POLYGON_CROSSING);
    ASSERT_EQ(with.list.count(), 2);
    EXPECT_EQ(with.list[0]->orientation(), 1);
    EXPECT_EQ(with.list[1]->orientation(), 0);
    // The C (7e6) and the bar (4e6) share 1e6; the closed gap 1.5e6 is the hole.
    EXPECT_NEAR(area(*with.list[0]), 11.5e6, 1);
    EXPECT_NEAR(area(*with.list[1]), -1500.0 * 1000, 1);
    // A last argument of 0 leaves out the hole but changes neither the code nor the outer ring.
    ASSERT_EQ(polygon_union(c_shape, bar, without.list, 0), POLYGON_CROSSING);
    ASSERT_EQ(without.list.count(), 1);
    EXPECT_EQ(point_set(*without.list[0]), point_set(*with.list[0]));
}

TEST(PolygonBoolean, TooFewPointsAnswerNoRing) {
    const POINT pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    // Counts 0, 1 and 2 all fall short of a ring; the third point is never used.
    for (int32_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const POLYGON thin = POLYGON::from_points(pts, n);
        const POLYGON full = square(0, 0, 500);
        RINGS out;
        // The list starts with one polygon, so that both clearing it and adding to it would show
        // in the count. RINGS deletes this polygon too.
        out.list.insert(new POLYGON(square(9, 9, 9)), -1);
        // The short polygon is tried as first, as second and as both operands.
        EXPECT_EQ(polygon_boolean(thin, full, POLYGON_UNION, out.list), POLYGON_NO_RING);
        EXPECT_EQ(polygon_boolean(full, thin, POLYGON_DIFFERENCE, out.list), POLYGON_NO_RING);
        EXPECT_EQ(polygon_test(full, thin), POLYGON_NO_RING);
        EXPECT_EQ(polygon_union(thin, thin, out.list, 1), POLYGON_NO_RING);
        // What the caller had is left alone.
        EXPECT_EQ(out.list.count(), 1);
    }
}

TEST(PolygonBoolean, InputsAreNotChanged) {
    // One input is clockwise, so turning it round in place to a common direction would be noticed.
    const POLYGON a = reversed(square(0, 0, 2000)), b = square(1000, 1000, 2000);
    const POLYGON a0 = a, b0 = b;
    RINGS out;
    polygon_boolean(a, b, POLYGON_UNION, out.list);
    polygon_boolean(a, b, POLYGON_DIFFERENCE, out.list);
    // point_list keeps the order of the points; the sorted point_set would miss a reversal.
    EXPECT_EQ(point_list(a), point_list(a0));
    EXPECT_EQ(point_list(b), point_list(b0));
}

TEST(PolygonBoolean, ThreadsShareTheEngine) {
    // Many operations from two threads at once give what one thread alone gives.
    std::vector<std::pair<POLYGON, POLYGON>> pairs;
    // The seeds come from the index, so every run works on the same forty pairs.
    for (int i = 0; i < 40; ++i)
        pairs.emplace_back(star(0, 0, 200, 1000 + 10 * i, i), star(300 + 7 * i, 100, 150, 900, 100 + i));
    std::vector<double> expected;
    for (auto& [a, b] : pairs) {
        RINGS out;
        polygon_union(a, b, out.list, 1);
        // A union without rings is entered as 0, which keeps one value per pair in the same
        // position in each vector.
        expected.push_back(out.list.count() ? area(*out.list[0]) : 0);
    }
    // One vector per thread: the workers share only the pairs, which they just read, so the test
    // needs no lock of its own.
    std::vector<double> got[2];
    auto work = [&](int t) {
        for (auto& [a, b] : pairs) {
            RINGS out;
            polygon_union(a, b, out.list, 1);
            got[t].push_back(out.list.count() ? area(*out.list[0]) : 0);
        }
    };
    std::thread first(work, 0), second(work, 1);
    // Both threads must have ended before their vectors are read.
    first.join();
    second.join();
    // Compared exactly, without a tolerance: the same inputs must give the same rounded points,
    // whichever thread runs first.
    EXPECT_EQ(got[0], expected);
    EXPECT_EQ(got[1], expected);
    // A worker that ended with the lock still held would make this fail. The lock taken by the
    // check itself is given back at once.
    EXPECT_TRUE(polygon_lock.try_lock());
    polygon_lock.unlock();
}

} // namespace
