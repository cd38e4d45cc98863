// Zone obstacles: the outline and relief ends of each kind, and the obstacle each pad style
// gives a zone at a placement and growth.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/polygon.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/obstacle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"

namespace {

// The vertices are copied in the order build_polygon gives them, so the expected lists below also
// fix the first corner and the direction.
std::vector<POINT> outline_of(const OBSTACLE& o) {
    POLYGON p;
    o.build_polygon(p);
    return std::vector<POINT>(p.points(), p.points() + p.count());
}

// Distance from p to the segment a-b.
double segment_distance(POINT p, POINT a, POINT b) {
    // The ends must differ: for a segment of no length the division below would be 0/0.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // t is where p projects onto the line, as a fraction of a-b. Clamping it makes a point beyond
    // an end measure to that end: for (13, 4) and the segment (0, 0)-(10, 0), t is 1.3, becomes 1,
    // and the distance is 5.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

} // namespace

TEST(ZoneObstacles, EachKindGivesItsOutlineBoxAndReliefEnds) {
    // A circle of radius 10000: the octagon's half side is 4142 (10000 x tan 22.5 degrees).
    const CIRCLEOBSTACLE circle({1000, 2000}, 20000);
    // About the centre (1000, 2000), the sides lie 10000 away and the corners 4142 to either side
    // of an axis: 1000 - 4142 = -3142 and 2000 - 10000 = -8000 give the first corner.
    EXPECT_EQ(outline_of(circle), (std::vector<POINT>{{-3142, -8000},
                                                      {5142, -8000},
                                                      {11000, -2142},
                                                      {11000, 6142},
                                                      {5142, 12000},
                                                      {-3142, 12000},
                                                      {-9000, 6142},
                                                      {-9000, -2142}}));
    EXPECT_EQ(circle.box, BOX(-9000, -8000, 11000, 12000));
    POINT centre{0, 0};
    int32_t xs[2] = {}, ys[2] = {};
    // A result of 1 means that the centre and the spoke ends on both axes were filled in. Segments
    // and zones return 0 below, so the outputs must not be used without checking it.
    ASSERT_EQ(circle.relief_ends(centre, xs, ys), 1);
    EXPECT_EQ(centre, (POINT{1000, 2000}));
    EXPECT_EQ(xs[0], -9000);
    EXPECT_EQ(xs[1], 11000);
    EXPECT_EQ(ys[0], -8000);
    EXPECT_EQ(ys[1], 12000);
    // Each spoke end lies on the octagon's boundary.
    POLYGON octagon;
    circle.build_polygon(octagon);
    for (POINT end : {POINT{xs[0], 2000}, POINT{xs[1], 2000}, POINT{1000, ys[0]}, POINT{1000, ys[1]}})
        EXPECT_TRUE(octagon.on_boundary(end)) << end.x << "," << end.y;

    const RECTOBSTACLE rect({0, 0}, 30001, 10000); // half of 30001 is 15000
    EXPECT_EQ(outline_of(rect),
              (std::vector<POINT>{{-15000, -5000}, {15000, -5000}, {15000, 5000}, {-15000, 5000}}));
    ASSERT_EQ(rect.relief_ends(centre, xs, ys), 1);
    EXPECT_EQ(centre, (POINT{0, 0}));
    EXPECT_EQ(xs[0], -15000);
    EXPECT_EQ(ys[1], 5000);

    // A horizontal segment: the eight corners of the capsule of half width 5000.
    const SEGMENTOBSTACLE flat({0, 0}, {100000, 0}, 10000);
    // Each end is half an octagon: it reaches 5000 past the end point, and its corners are 5000 x
    // tan 22.5 degrees = 2071 off the axis.
    EXPECT_EQ(outline_of(flat), (std::vector<POINT>{{-2071, 5000},
                                                    {-5000, 2071},
                                                    {-5000, -2071},
                                                    {-2071, -5000},
                                                    {102071, -5000},
                                                    {105000, -2071},
                                                    {105000, 2071},
                                                    {102071, 5000}}));
    EXPECT_EQ(flat.box, BOX(-5000, -5000, 105000, 5000));
    EXPECT_EQ(flat.relief_ends(centre, xs, ys), 0);
    // At any angle every side keeps the half width from the segment.
    const SEGMENTOBSTACLE slant({0, 0}, {30000, 40000}, 10000);
    const std::vector<POINT> slanted = outline_of(slant);
    ASSERT_EQ(slanted.size(), 8u);
    for (size_t i = 0; i < slanted.size(); ++i) {
        // Midpoints are measured because only there is a sloping side of an end at the half width;
        // the corners lie farther out, at about 5412. The tolerance of 2 takes up the rounding of
        // the corners and of the midpoint, and the modulo closes the outline.
        const POINT a = slanted[i], b = slanted[(i + 1) % slanted.size()];
        const POINT mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_NEAR(segment_distance(mid, {0, 0}, {30000, 40000}), 5000, 2) << i;
    }
    // A segment of no length has no direction to build sides from, so it gives no outline at all.
    EXPECT_TRUE(outline_of(SEGMENTOBSTACLE({5, 5}, {5, 5}, 10000)).empty());

    POLYGON other = POLYGON::from_box(BOX(0, 0, 50000, 50000));
    const ZONEOBSTACLE zone(other);
    other.translate({1000, 1000}); // the obstacle keeps its own copy
    // These corners run the opposite way round from the rectangle's above, so code that uses
    // outlines must not assume one direction for all kinds.
    EXPECT_EQ(outline_of(zone), (std::vector<POINT>{{0, 0}, {0, 50000}, {50000, 50000}, {50000, 0}}));
    EXPECT_EQ(zone.box, BOX(0, 0, 50000, 50000));
    EXPECT_EQ(zone.relief_ends(centre, xs, ys), 0);
}

TEST(ZoneObstacles, TheOctagonCircumscribesTheCircle) {
    // The odd diameters have no whole-number half, and 2 is small enough for rounding to show in
    // the shape.
    for (int32_t diameter : {2, 3, 100, 152400, 1000001}) {
        const CIRCLEOBSTACLE c({0, 0}, diameter);
        POLYGON p;
        c.build_polygon(p);
        // Every edge touches the circle (within the rounding): no part of the pad sticks out.
        for (int32_t i = 0; i < p.count(); ++i) {
            // For the last edge this asks for index count(), so at() has to wrap round to the
            // first corner.
            const POINT a = p.at(i), b = p.at(i + 1);
            // The two limits hold each edge close to the circle: the upper one stops the octagon
            // growing too large, the lower one stops it cutting into the pad by more than the
            // rounding.
            EXPECT_LE(segment_distance({0, 0}, a, b), c.radius + 0.5) << diameter;
            EXPECT_GE(segment_distance({0, 0}, a, b), c.radius - 1.0) << diameter;
        }
        EXPECT_EQ(p.orientation(), 1) << diameter;
    }
}

TEST(ZoneObstacles, EachPadStyleGivesItsObstacleAtThePlacement) {
    CPADSTYLE round("C60", 152400, 76200);
    CSMPADSTYLE round_smt("CS50", 127000);
    SPADSTYLE square("S60", 152400, 76200);
    DPADSTYLE dil("D60", 152400, 101600, 76200);
    RSMPADSTYLE rect_smt("R40", 101600, 50800);
    ECPADSTYLE finger("E", 100000, 400000);
    PSMPADSTYLE polygonal("P");
    // The box is deliberately off centre, with its middle at (10000, 0), so the obstacle has to
    // keep that offset from the placement point.
    polygonal.set_shape(POLYGON::from_box(BOX(-10000, -20000, 30000, 20000)), {0, 0});
    PADSTACK stack_with("STK", nullptr);
    // Only layer 15 has a style. On layer 0 the same stack falls back to a circle round its hole,
    // of radius 50800 / 2 + 10000 = 35400.
    stack_with.set_layer_style(15, &rect_smt);
    stack_with.hole = 50800;
    PADSTACK bare_stack("BARE", nullptr);
    bare_stack.hole = 50800;

    const TRANSFORM at{1000000, 2000000, 0, 0};
    // The rotation is in tenths of a degree, so 900 is a quarter turn. It swaps the half sizes of
    // the rectangular pad: 25400 + 10000 = 35400 along x and 50800 + 10000 = 60800 along y.
    const TRANSFORM turned{1000000, 2000000, 900, 0};
    // The growth is added on every side, not to the whole width: the round pad of 152400 reaches
    // 76200 + 10000 = 86200 from its centre.
    constexpr int32_t G = 10000;
    struct CASE {
        const char* what;
        const PADSTYLE* style;
        TRANSFORM placement;
        int layer;
        bool circle;
        BOX box;
    } cases[] = {
        {"round pad: its diameter grown", &round, at, 0, true,
         BOX(1000000 - 86200, 2000000 - 86200, 1086200, 2086200)},
        {"round SMT pad", &round_smt, at, 0, true, BOX(1000000 - 73500, 2000000 - 73500, 1073500, 2073500)},
        {"square pad: its box grown", &square, at, 0, false,
         BOX(1000000 - 86200, 2000000 - 86200, 1086200, 2086200)},
        {"DIL pad", &dil, at, 0, false, BOX(1000000 - 86200, 2000000 - 60800, 1086200, 2060800)},
        {"rectangular SMT pad turned", &rect_smt, turned, 0, false,
         BOX(1000000 - 35400, 2000000 - 60800, 1035400, 2060800)},
        // The finger reaches from -w/2 to h - w/2 along y: its box's centre is the obstacle's.
        {"edge connector finger", &finger, at, 0, false,
         BOX(1000000 - 60000, 2000000 - 60000, 1060000, 2360000)},
        {"polygonal pad: its box", &polygonal, at, 0, false,
         BOX(1000000 - 20000, 2000000 - 30000, 1040000, 2030000)},
        {"stack: the zone layer's style", &stack_with, at, 15, false,
         BOX(1000000 - 60800, 2000000 - 35400, 1060800, 2035400)},
        {"stack: no style on the layer, the hole", &stack_with, at, 0, true,
         BOX(1000000 - 35400, 2000000 - 35400, 1035400, 2035400)},
        {"stack without styles", &bare_stack, at, 7, true,
         BOX(1000000 - 35400, 2000000 - 35400, 1035400, 2035400)},
    };
    for (const CASE& c : cases) {
        OBSTACLELIST list;
        c.style->add_zone_obstacle(c.layer, c.placement, G, list);
        ASSERT_EQ(list.count(), 1) << c.what;
        // The box alone cannot tell the kinds apart, since the round and the square pad of one
        // size have equal boxes.
        EXPECT_EQ(dynamic_cast<CIRCLEOBSTACLE*>(list[0]) != nullptr, c.circle) << c.what;
        EXPECT_EQ(list[0]->box, c.box) << c.what;
        list.delete_all();
    }
}

TEST(ZoneObstacles, AShrinkingGrowthLeavesTheSmallestObstacleNotAnInvertedOne) {
    // A solid joint shrinks the pad's obstacle; past its size it stays a point-sized hole.
    CPADSTYLE via("V20", 50800, 25400);
    SPADSTYLE square("S20", 50800, 25400);
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const PADSTYLE* style :
         {static_cast<const PADSTYLE*>(&via), static_cast<const PADSTYLE*>(&square)}) {
        OBSTACLELIST list;
        // The pads reach 25400 from their centre, so a growth of -100000 would give a half size of
        // -74600 if it were not limited.
        style->add_zone_obstacle(0, {500, 500, 0, 0}, -100000, list);
        ASSERT_EQ(list.count(), 1);
        POLYGON p;
        list[0]->build_polygon(p);
        EXPECT_LE(list[0]->box.x2 - list[0]->box.x1, 2);
        // A box with x2 below x1 would pass the width check with a negative difference; this check
        // is the one that rules it out.
        EXPECT_TRUE(list[0]->box.contains({500, 500}));
        EXPECT_EQ(p.orientation(), 1);
        list.delete_all();
    }
    // A polygonal pad without a shape has nothing to keep clear.
    PSMPADSTYLE empty("P");
    OBSTACLELIST none;
    empty.add_zone_obstacle(0, {0, 0, 0, 0}, 1000, none);
    EXPECT_EQ(none.count(), 0);
}
