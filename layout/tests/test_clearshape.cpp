// Clearance shapes and their distance kernels: rounding, the tolerance in the checked item's
// favour, the larger of two demands, filled and hollow shapes, the inside rules and the
// clearance clip of a segment.
#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "layout/clearcircle.h"
#include "layout/clearpoly.h"
#include "layout/clearrect.h"
#include "layout/clearseg.h"
#include "layout/strategy.h"

namespace {

constexpr int32_t TH = LENGTH_MIL;

SEGMENT seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return SEGMENT{{x1, y1}, {x2, y2}};
}

// A strategy whose five clearances are all the value (pad-pad, pad-track, track-track,
// graphics, edge).
STRATEGY rules(int32_t clearance) {
    STRATEGY s("TEST");
    for (int32_t& c : s.clearance)
        c = clearance;
    return s;
}

} // namespace

TEST(ClearanceKernels, DistancesAreRoundedToTheClosestInteger) {
    struct CASE {
        POINT a, b;
        int32_t distance;
    } cases[] = {
        {{0, 0}, {1, 1}, 1},   // 1.414
        {{0, 0}, {1, 2}, 2},   // 2.236
        {{0, 0}, {2, 3}, 4},   // 3.606: truncation would give 3
        {{0, 0}, {3, 4}, 5},   // exact
        {{-5, 7}, {-5, 7}, 0}, // the same point
    };
    for (const CASE& c : cases)
        EXPECT_EQ(point_distance(c.a, c.b), c.distance) << c.b.x << "," << c.b.y;
}

TEST(ClearanceKernels, PointToSegment) {
    struct CASE {
        SEGMENT s;
        POINT p;
        int32_t distance;
    } cases[] = {
        {seg(0, 0, 100, 0), {50, 30}, 30},   // foot inside: the line distance
        {seg(0, 0, 100, 0), {-3, 4}, 5},     // beyond end a
        {seg(0, 0, 100, 0), {102, 3}, 4},    // beyond end b: 3.606 rounded up
        {seg(0, 0, 100, 100), {0, 100}, 71}, // 70.71 from the diagonal
        {seg(7, 7, 7, 7), {10, 11}, 5},      // a segment of no length is its point
    };
    for (const CASE& c : cases)
        EXPECT_EQ(segment_distance_to(c.s, c.p), c.distance) << c.p.x << "," << c.p.y;
    EXPECT_EQ(segment_farthest_end_distance(seg(0, 0, 100, 0), {0, 3}), 100);
}

TEST(ClearanceKernels, SegmentToSegment) {
    struct CASE {
        SEGMENT a, b;
        int32_t distance;
    } cases[] = {
        {seg(0, 0, 100, 100), seg(0, 100, 100, 0), 0}, // crossing
        {seg(0, 0, 100, 0), seg(50, 0, 150, 0), 0},    // collinear and overlapping
        {seg(0, 0, 100, 0), seg(0, 40, 100, 40), 40},  // parallel
        {seg(0, 0, 100, 0), seg(50, 10, 50, 90), 10},  // a T short of touching
        {seg(0, 0, 100, 0), seg(103, 4, 200, 4), 5},   // end to end
        {seg(0, 0, 100, 0), seg(150, 0, 200, 0), 50},  // collinear apart
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(segment_segment_distance(c.a, c.b), c.distance);
        EXPECT_EQ(segment_segment_distance(c.b, c.a), c.distance);
    }
}

TEST(ClearanceKernels, ClosestAndFarthestPoints) {
    // The foot of the perpendicular, rounded per coordinate; the ends beyond it.
    EXPECT_EQ(segment_closest_point({50, 30}, seg(0, 0, 100, 0)), POINT({50, 0}));
    EXPECT_EQ(segment_closest_point({-20, 5}, seg(0, 0, 100, 0)), POINT({0, 0}));
    EXPECT_EQ(segment_closest_point({120, 5}, seg(0, 0, 100, 0)), POINT({100, 0}));
    EXPECT_EQ(segment_closest_point({0, 3}, seg(0, 0, 3, 3)), POINT({2, 2})); // 1.5 rounds to even
    EXPECT_EQ(segment_closest_point({4, 4}, seg(9, 9, 9, 9)), POINT({9, 9}));
    // Crossing segments meet at the crossing point; otherwise the nearest pair chooses.
    EXPECT_EQ(segment_closest_point_to_segment(seg(0, 0, 100, 100), seg(0, 100, 100, 0)), POINT({50, 50}));
    EXPECT_EQ(segment_closest_point_to_segment(seg(0, 0, 100, 0), seg(50, 10, 50, 90)), POINT({50, 10}));
    EXPECT_EQ(segment_closest_point_to_segment(seg(50, 10, 50, 90), seg(0, 0, 100, 0)), POINT({50, 0}));
    // The farther end; b on a tie.
    EXPECT_EQ(segment_farther_end({10, 0}, seg(0, 0, 100, 0)), POINT({100, 0}));
    EXPECT_EQ(segment_farther_end({90, 0}, seg(0, 0, 100, 0)), POINT({0, 0}));
    EXPECT_EQ(segment_farther_end({50, 7}, seg(0, 0, 100, 0)), POINT({100, 0}));
    const int32_t values[] = {4, -2, 9, -2};
    EXPECT_EQ(int_array_min(values, 4), -2);
    EXPECT_EQ(int_array_max(values, 4), 9);
    EXPECT_EQ(int_array_max(values, 1), 4);
}

// Two tracks of 10 th, their centre lines 20 th apart: 10 th between their copper. The
// clearance each strategy demands decides; 100 units over is still clear.
TEST(ClearanceViolation, ToleranceOfOneMicrometreForTheCheckedItem) {
    struct CASE {
        int32_t clearance_a, clearance_b;
        int violates;
    } cases[] = {
        {10 * TH, 10 * TH, 0},       // exactly the clearance
        {10 * TH + 100, 10 * TH, 0}, // 100 over: within the tolerance
        {10 * TH + 101, 10 * TH, 1}, // 101 over
        {10 * TH, 10 * TH + 101, 1}, // the larger of the two demands counts
        {5 * TH, 12 * TH, 1},        //
        {12 * TH, 0, 1},             //
        {0, 0, 0},                   //
    };
    for (const CASE& c : cases) {
        const STRATEGY sa = rules(c.clearance_a), sb = rules(c.clearance_b);
        const CLEARSEG a(SHAPE_TRACE, &sa, LAYERSET(0u), seg(0, 0, 1000000, 0), 10 * TH);
        const CLEARSEG b(SHAPE_TRACE, &sb, LAYERSET(0u), seg(0, 20 * TH, 1000000, 20 * TH), 10 * TH);
        int32_t pair[2] = {-1, -1};
        EXPECT_EQ(a.violates(b, pair), c.violates) << c.clearance_a << " " << c.clearance_b;
        EXPECT_EQ(b.violates(a, nullptr), c.violates);
        if (c.violates) {
            EXPECT_EQ(pair[0], std::max(c.clearance_a, c.clearance_b));
            EXPECT_EQ(pair[1], 10 * TH);
        } else {
            EXPECT_EQ(pair[0], -1) << "the pair is written only on a violation";
        }
    }
}

TEST(ClearanceViolation, WithoutStrategyOrCommonLayer) {
    const STRATEGY strict = rules(30 * TH);
    const CLEARSEG bare(SHAPE_TRACE, nullptr, LAYERSET(0u), seg(0, 0, 100000, 0), 0);
    for (int32_t c : bare.clearances)
        EXPECT_EQ(c, 0) << "a shape without a strategy demands nothing";
    const CLEARSEG near(SHAPE_TRACE, &strict, LAYERSET(0u), seg(0, 25400, 100000, 25400), 0);
    EXPECT_TRUE(bare.violates(near, nullptr)) << "the other shape's demand still applies";
    const CLEARSEG bare_far(SHAPE_TRACE, nullptr, LAYERSET(0u), seg(0, 25400, 100000, 25400), 0);
    EXPECT_FALSE(bare.violates(bare_far, nullptr));
    // Crossing, but on layers that share none.
    const CLEARSEG top(SHAPE_TRACE, &strict, LAYERSET(0u), seg(0, 0, 100000, 100000), 25400);
    const CLEARSEG bottom(SHAPE_TRACE, &strict, LAYERSET(15u), seg(0, 100000, 100000, 0), 25400);
    EXPECT_FALSE(top.violates(bottom, nullptr));
    const CLEARSEG inner(SHAPE_TRACE, &strict, LAYERSET(LAYERSET_ALL_COPPER), seg(0, 100000, 100000, 0),
                         25400);
    EXPECT_TRUE(top.violates(inner, nullptr));
    // Strategies fill the demands of the shape's kind (pad: pad-pad, pad-track, pad-track,
    // graphics, edge, 0).
    STRATEGY s("S");
    const int32_t five[] = {1, 2, 3, 4, 5};
    std::memcpy(s.clearance, five, sizeof five);
    const CLEARCIRCLE pad(SHAPE_PAD, &s, LAYERSET(0u), {0, 0}, 100, 1, 0);
    EXPECT_EQ(std::vector<int32_t>(pad.clearances, pad.clearances + 6),
              (std::vector<int32_t>{1, 2, 2, 4, 5, 0}));
    EXPECT_STREQ(pad.kind_name(), "PAD");
}

TEST(ClearanceShapes, FilledAndHollowRectangles) {
    const BOX b(0, 0, 1000, 500);
    const CLEARRECT filled(SHAPE_PAD, nullptr, LAYERSET(0u), b, 1, 0);
    const CLEARRECT hollow(SHAPE_GRAPHIC, nullptr, LAYERSET(0u), b, 0, 0);
    struct CASE {
        POINT p;
        int32_t filled, hollow;
    } cases[] = {
        {{500, 250}, 0, 250},                      // inside: 0, or the distance to the nearest edge
        {{100, 250}, 0, 100},    {{0, 250}, 0, 0}, // on an edge
        {{1300, 900}, 500, 500}, {{-30, 40}, 30, 30},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(filled.distance_to_point(c.p), c.filled) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hollow.distance_to_point(c.p), c.hollow) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(filled.farthest_distance({0, 0}), point_distance({0, 0}, {1000, 500}));
    // A segment with one end inside touches a filled rectangle.
    EXPECT_EQ(filled.distance_to_segment(seg(500, 250, 5000, 250)), 0);
    EXPECT_EQ(filled.distance_to_segment(seg(400, 200, 600, 300)), 0);
    EXPECT_EQ(hollow.distance_to_segment(seg(400, 200, 600, 300)), 200);
    EXPECT_EQ(filled.box, BOX(0, 0, 1000, 500));
    EXPECT_EQ(filled.reference, POINT({0, 0}));
}

TEST(ClearanceShapes, PlacedRectangle) {
    // A 40 x 20 box about the origin turned a quarter, placed at (1000, 0): it stands 20 wide and
    // 40 high.
    const CLEARRECT r(SHAPE_PAD, nullptr, LAYERSET(0u), BOX(-20, -10, 20, 10), TRANSFORM{1000, 0, 900, 0}, 1,
                      0);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 20);
    EXPECT_EQ(r.box, BOX(990, -20, 1010, 20));
    EXPECT_TRUE(r.contains({1005, 15}));
    EXPECT_FALSE(r.contains({1015, 0}));
    EXPECT_EQ(r.distance_to_point({1030, 0}), 20);
    EXPECT_EQ(r.distance_to_point({1000, 60}), 40);
    // At 45 degrees the corners are rounded and the box is that of the corners.
    const CLEARRECT d(SHAPE_PAD, nullptr, LAYERSET(0u), BOX(-100, -100, 100, 100), TRANSFORM{0, 0, 450, 0}, 1,
                      0);
    EXPECT_EQ(d.box, BOX(-141, -141, 141, 141));
    EXPECT_TRUE(d.contains({0, 140}));
    EXPECT_FALSE(d.contains({100, 100}));
    EXPECT_EQ(d.distance_to_point({200, 0}), 59);
}

TEST(ClearanceShapes, Circles) {
    const CLEARCIRCLE disc(SHAPE_PAD, nullptr, LAYERSET(0u), {0, 0}, 100, 1, 0);
    const CLEARCIRCLE ring(SHAPE_GRAPHIC, nullptr, LAYERSET(0u), {0, 0}, 1000, 0, 20);
    EXPECT_EQ(disc.distance_to_point({300, 400}), 400);
    EXPECT_EQ(disc.distance_to_point({30, 40}), 0);
    EXPECT_EQ(ring.distance_to_point({30, 40}), 950);
    EXPECT_EQ(ring.box, BOX(-1010, -1010, 1010, 1010));
    EXPECT_EQ(ring.reference, POINT({1000, 0}));
    // A pad wholly inside the ring keeps clearance by its margin to the ring: the radius less
    // the pad's farthest distance from the centre.
    const CLEARCIRCLE inside(SHAPE_PAD, nullptr, LAYERSET(0u), {300, 0}, 100, 1, 0);
    EXPECT_EQ(ring.distance_to_shape(inside), 1000 - 400);
    EXPECT_EQ(inside.distance_to_shape(ring), 1000 - 400);
    const CLEARRECT square(SHAPE_PAD, nullptr, LAYERSET(0u), BOX(-100, -100, 100, 100), 1, 0);
    EXPECT_EQ(ring.distance_to_shape(square), 1000 - point_distance({0, 0}, {100, 100}));
    EXPECT_EQ(disc.distance_to_shape(CLEARCIRCLE(SHAPE_PAD, nullptr, LAYERSET(0u), {500, 0}, 150, 1, 0)),
              250);
    EXPECT_EQ(disc.distance_to_segment(seg(-500, 300, 500, 300)), 200);
    EXPECT_EQ(ring.distance_to_segment(seg(-100, 0, 100, 0)), 900);
    EXPECT_EQ(disc.farthest_distance({0, 300}), 400);
    EXPECT_EQ(disc.closest_point({0, 300}), POINT({0, 100}));
    EXPECT_EQ(disc.farthest_point({0, 300}), POINT({0, -100}));
}

TEST(ClearanceShapes, PolygonsCountTheirVerticesAndHorizontalEdgesAsInside) {
    // An L: (0,0) (100,0) (100,40) (40,40) (40,100) (0,100).
    const POINT l[] = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
    const CLEARPOLY poly(SHAPE_PAD, nullptr, LAYERSET(0u), TRANSFORM{0, 0, 0, 0}, l, 6, 1, 0);
    struct CASE {
        POINT p;
        int inside;
    } cases[] = {
        {{20, 20}, 1}, {{70, 20}, 1}, {{20, 70}, 1}, {{70, 70}, 0},  {{100, 40}, 1}, // a vertex
        {{70, 40}, 1},                                                               // a horizontal edge
        {{0, 50}, 1},                                                                // a vertical edge
        {{120, 0}, 0}, {{-1, 0}, 0},  {{50, -1}, 0}, {{50, 101}, 0}, {{40, 100}, 1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(poly.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(poly.distance_to_point({70, 70}), 30);
    EXPECT_EQ(poly.distance_to_point({20, 20}), 0);
    // The farthest distance is the largest farthest-end distance of its edges.
    EXPECT_EQ(poly.farthest_distance({0, 0}), point_distance({0, 0}, {40, 100}));
    EXPECT_EQ(poly.diagonal, point_distance({0, 0}, {100, 100}));
    // The outline closes itself; each point is placed once.
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    const CLEARPOLY moved(SHAPE_PAD, nullptr, LAYERSET(0u), TRANSFORM{100, 0, 0, 0}, tri, 3, 1, 0);
    ASSERT_EQ(moved.edges.size(), 3u);
    EXPECT_EQ(moved.edges[2], seg(100, 10, 100, 0));
    EXPECT_FALSE(
        CLEARPOLY(SHAPE_PAD, nullptr, LAYERSET(0u), TRANSFORM{0, 0, 0, 0}, l, 6, 0, 0).contains({20, 20}));
    // Without points there is nothing to meet: the largest distance, and no violation.
    const CLEARPOLY empty(SHAPE_PAD, nullptr, LAYERSET(0u), TRANSFORM{0, 0, 0, 0}, nullptr, 0, 1, 0);
    EXPECT_EQ(empty.distance_to_point({0, 0}), INT_MAX);
    const STRATEGY s = rules(10 * TH);
    const CLEARSEG over(SHAPE_TRACE, &s, LAYERSET(0u), seg(0, 0, 10, 0), 10 * TH);
    EXPECT_FALSE(over.violates(empty, nullptr));
}

TEST(ClearanceShapes, MarkerPointsOnTheCopperEdges) {
    // Crossing segments: the crossing point on both.
    const CLEARSEG a(SHAPE_TRACE, nullptr, LAYERSET(0u), seg(0, 0, 100, 100), 0);
    const CLEARSEG b(SHAPE_TRACE, nullptr, LAYERSET(0u), seg(0, 100, 100, 0), 0);
    EXPECT_EQ(a.distance_to_shape(b), 0);
    EXPECT_EQ(a.copper_point_toward(b), POINT({50, 50}));
    EXPECT_EQ(b.copper_point_toward(a), POINT({50, 50}));
    // A track of 10 th above a round pad: the points face each other on the copper edges.
    const CLEARCIRCLE pad(SHAPE_PAD, nullptr, LAYERSET(0u), {0, 0}, 10000, 1, 0);
    const CLEARSEG track(SHAPE_TRACE, nullptr, LAYERSET(0u), seg(-50000, 30000, 50000, 30000), 10000);
    EXPECT_EQ(pad.copper_point_toward(track), POINT({0, 10000}));
    EXPECT_EQ(track.copper_point_toward(pad), POINT({0, 25000}));
    const CLEARRECT box(SHAPE_PAD, nullptr, LAYERSET(0u), BOX(-10000, -10000, 10000, 10000), 1, 0);
    EXPECT_EQ(box.copper_point_toward(track), POINT({10000, 10000}))
        << "the first nearest edge (the right one)";
    EXPECT_TRUE(track.within({0, 24000}, 1001));
    EXPECT_FALSE(track.within({0, 24000}, 1000));
}

TEST(ClearanceShapes, ClipToClearance) {
    // A 10 th track along y = 0 toward a round pad of radius 10000 at (100000, 30000), 10 th
    // clearance: clear while its end stays 10000 + 12700 + 25400 - 100 = 48000 from the centre.
    const STRATEGY s = rules(10 * TH);
    SHAPELIST obstacles;
    obstacles.add(new CLEARCIRCLE(SHAPE_PAD, &s, LAYERSET(0u), {100000, 30000}, 10000, 1, 0));
    CLEARSEG track(SHAPE_TRACE, &s, LAYERSET(0u), seg(0, 0, 200000, 0), 10 * TH);
    ASSERT_TRUE(shape_violates_any(track, obstacles));
    POINT end{200000, 0};
    track.clip_to_clearance({0, 0}, end, obstacles);
    EXPECT_EQ(end.y, 0);
    EXPECT_LE(point_distance(end, {100000, 30000}), 48001);
    EXPECT_GE(point_distance(end, {100000, 30000}), 48000);
    EXPECT_LT(end.x, 100000);
    EXPECT_EQ(track.segment, seg(0, 0, end.x, 0));
    // From the other end.
    POINT start{0, 0};
    track.clip_to_clearance({200000, 0}, start, obstacles);
    EXPECT_GT(start.x, 100000);
    EXPECT_GE(point_distance(start, {100000, 30000}), 48000);
    // Starting too close already: nothing of it is clear.
    POINT short_end{200000, 0};
    track.clip_to_clearance({100000, 0}, short_end, obstacles);
    EXPECT_EQ(short_end, POINT({100000, 0}));
}
