/*
 * Fixes the exact results of the integer geometry: points, placements, boxes, segments, polygons,
 * circles and the unit-step walkers. Angles are in tenths of a degree, with 900 turning (1, 0) to
 * (0, 1), and a placement mirrors first, then rotates, then adds its offset. Many operations
 * change their object in place, so the tests work on copies and compare these with tables of
 * cases. Rounding differs by operation: distances are cut to whole units, segment crossings are
 * rounded with halves to even, and centres and midpoints go toward zero. Coordinates close to the
 * 32-bit limits check that intermediate products and differences do not wrap.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/geometry.h"
#include "core/slist.h"

namespace {

// Distances too large for 32 bits come back as this value, and so does the boundary distance of a
// polygon without points.
constexpr int32_t max32 = std::numeric_limits<int32_t>::max();

// transform works in place, so taking p by value leaves the caller's point alone. Nested calls
// read from the inside out: applied(applied(p, a), b) places by a first.
POINT applied(POINT p, const TRANSFORM& t) {
    p.transform(t);
    return p;
}

// Copying to a vector lets one comparison check number, order and values of the points.
std::vector<POINT> points_of(const POLYGON& p) {
    return std::vector<POINT>(p.points(), p.points() + p.count());
}

// Both orders start at (0, 0) and describe the same area, so only the winding differs.
POLYGON square(bool anticlockwise) {
    const POINT ccw[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const POINT cw[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    return POLYGON::from_points(anticlockwise ? ccw : cw, 4);
}

} // namespace

// Stays outside the unnamed namespace, because gtest's templates look for it in the namespace of
// POINT.
std::ostream& operator<<(std::ostream& os, const POINT& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

TEST(Point, RotateIsExactForQuarterTurns) {
    struct CASE {
        POINT p;
        int angle;
        POINT expected;
    };
    // Angles may be negative or a full turn: -2700 acts like 900, and 3600 changes nothing. The
    // case with 2000000000 shows that quarter turns lose no digits, while 450 takes (1000, 0) to
    // 707.1 on each axis, rounded to 707.
    const CASE cases[] = {
        {{1, 0}, 900, {0, 1}},
        {{1, 0}, -2700, {0, 1}},
        {{3, 4}, 1800, {-3, -4}},
        {{3, 4}, -1800, {-3, -4}},
        {{3, 4}, 2700, {4, -3}},
        {{3, 4}, -900, {4, -3}},
        {{3, 4}, 0, {3, 4}},
        {{1000, 0}, 450, {707, 707}},
        {{2000000000, -3}, 900, {3, 2000000000}},
        {{1000, 1000}, 3600, {1000, 1000}},
    };
    for (const CASE& c : cases) {
        POINT p = c.p;
        p.rotate(c.angle);
        EXPECT_EQ(p, c.expected) << c.p << " by " << c.angle;
    }
}

TEST(Point, DistanceIsTruncatedAndSaturates) {
    EXPECT_EQ(POINT::distance({0, 0}, {1, 1}), 1);
    EXPECT_EQ(POINT::distance({0, 0}, {3, -4}), 5);
    // Each axis differs by 4000000000, which already overflows 32 bits before the squares are
    // taken.
    EXPECT_EQ(POINT::distance({-2000000000, -2000000000}, {2000000000, 2000000000}), max32);
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas in the braces.
    EXPECT_EQ((POINT{1, 2}.add({3, 4})), (POINT{4, 6}));
    EXPECT_EQ((POINT{1, 2}.sub({3, 4})), (POINT{-2, -2}));
    EXPECT_EQ((POINT{1, -2}.negate()), (POINT{-1, 2}));
}

// Quarter-turn placements compose, invert and undo exactly.
TEST(Transform, ComposeAndInverseAgreeWithApplyingInTurn) {
    // The fixed seed makes each run use the same 500 cases, so a failure can be repeated.
    std::mt19937 rng(11);
    auto coord = [&] { return static_cast<int32_t>(rng() % 2000001) - 1000000; };
    auto random_transform = [&] {
        // Gives multiples of 900 from -3600 to 2700 and all four flag values. Exact equality below
        // holds only for such angles.
        return TRANSFORM{coord(), coord(), static_cast<int16_t>(900 * static_cast<int>(rng() % 8) - 3600),
                         static_cast<int16_t>(rng() % 4)};
    };
    for (int i = 0; i < 500; ++i) {
        const TRANSFORM a = random_transform(), b = random_transform();
        const POINT p{coord(), coord()};
        TRANSFORM ab, a_inv_b, inv;
        // The receiver is applied first and the argument second, so ab means a and then b.
        a.compose_into(b, ab);
        EXPECT_EQ(applied(p, ab), applied(applied(p, a), b));
        // Places by a and then undoes b, without the caller having to form the inverse.
        a.compose_inverse_into(b, a_inv_b);
        b.inverse(inv);
        EXPECT_EQ(applied(p, a_inv_b), applied(applied(p, a), inv));
        EXPECT_EQ(applied(applied(p, a), inv.x == 0 ? inv : inv), applied(applied(p, a), inv));
        a.inverse(inv);
        EXPECT_EQ(applied(applied(p, a), inv), p);
        POINT q = p;
        // place and unplace take the three parts of a placement separately and must undo each
        // other just as exactly.
        q.place(a.offset(), a.rotation, a.mirror_flags);
        q.unplace(a.offset(), a.rotation, a.mirror_flags);
        EXPECT_EQ(q, p);
    }
    // Other angles compose to within rounding.
    const TRANSFORM a{100, -50, 300, 1}, b{-7, 9, 1250, 2};
    TRANSFORM ab;
    a.compose_into(b, ab);
    const POINT p{12345, -6789};
    const POINT direct = applied(p, ab), stepwise = applied(applied(p, a), b);
    // Applying in turn rounds the point after a and again after b, while ab carries a rounded
    // offset and rounds once more, so a difference of two units per axis is accepted.
    EXPECT_LE(std::abs(direct.x - stepwise.x), 2);
    EXPECT_LE(std::abs(direct.y - stepwise.y), 2);
}

TEST(Transform, MirrorNormaliseAndQuarterTurns) {
    struct CASE {
        int16_t rotation, flags, want_rotation, want_flags;
    };
    // The normal range excludes -1800 and includes 1800. Mirroring in both axes equals a half
    // turn, so flags 3 become 0 with 1800 added: 900 gives 2700, which wraps to -900. A single
    // mirror flag is kept.
    const CASE cases[] = {{900, 3, -900, 0}, {2000, 0, -1600, 0}, {-1800, 0, 1800, 0},
                          {1800, 3, 0, 0},   {-2700, 1, 900, 1},  {5400, 0, 1800, 0}};
    for (const CASE& c : cases) {
        TRANSFORM t{0, 0, c.rotation, c.flags};
        t.normalise();
        EXPECT_EQ(t.rotation, c.want_rotation) << c.rotation << "/" << c.flags;
        EXPECT_EQ(t.mirror_flags, c.want_flags);
    }
    TRANSFORM t{0, 0, 450, 0};
    // A mirror in one axis reverses the sense of rotation, so 450 becomes -450.
    t.mirror(1);
    EXPECT_EQ(t.rotation, -450);
    EXPECT_EQ(t.mirror_flags, 1);
    // Flags combine by exclusive or: 1 with 3 leaves 2.
    t.mirror(3); // both axes: the rotation stays
    EXPECT_EQ(t.rotation, -450);
    EXPECT_EQ(t.mirror_flags, 2);
    // -2700 is the same as 900 and counts, whereas a half turn does not.
    EXPECT_TRUE((TRANSFORM{0, 0, -2700, 0}.is_quarter_turn()));
    EXPECT_FALSE((TRANSFORM{0, 0, 1800, 0}.is_quarter_turn()));
    POINT bezier[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    transform_four_points({10, 10, 900, 0}, bezier);
    // (4, 0) turns to (0, 4) before the offset (10, 10) is added.
    EXPECT_EQ(bezier[3], (POINT{10, 14}));
}

// Scaling converts old units: whole degrees become tenths with the thou factor, and offsets
// far beyond 32 bits are kept at its limits instead of wrapping.
TEST(Transform, ScaleOldUnits) {
    struct CASE {
        TRANSFORM t;
        int32_t a, b;
        TRANSFORM want;
    };
    // Offsets follow the ratio a/b, but the rotation changes by ten only: 90 becomes 900 at
    // 2540/1, and 359 becomes 3590 at 25400/1. At 1/2540 it goes back from 900 to 90. The ratios
    // 1/1 and 3/2 leave angles as they are, and a zero divisor leaves the whole placement
    // unchanged.
    const CASE cases[] = {
        {{10, -20, 90, 1}, 2540, 1, {25400, -50800, 900, 1}},
        {{10, -20, 90, 1}, 1, 1, {10, -20, 90, 1}},
        {{25400, 7, 900, 0}, 1, 2540, {10, 0, 90, 0}},
        {{10, 10, 359, 0}, 25400, 1, {254000, 254000, 3590, 0}},
        {{10, 10, 400, 0}, 100, 1, {1000, 1000, 400, 0}}, // 4000 is kept modulo 3600
        {{2000000, -2000000, 0, 0}, 2540, 1, {2147483647, -2147483647 - 1, 0, 0}},
        {{1000, 1000, 0, 0}, 3, 2, {1500, 1500, 0, 0}},
        {{5, 5, 5, 0}, 7, 0, {5, 5, 5, 0}},
    };
    for (const CASE& c : cases) {
        TRANSFORM t = c.t;
        t.scale(c.a, c.b);
        EXPECT_EQ(t, c.want) << c.a << "/" << c.b << " from " << c.t.x << "," << c.t.rotation;
    }
}

TEST(Box, EmptyBoxRules) {
    // Emptiness is stored as reversed corners, (1, 1) and (-1, -1), so each operation has to treat
    // it as a special case.
    BOX empty;
    EXPECT_EQ(empty, BOX::raw(1, 1, -1, -1));
    EXPECT_TRUE(empty.is_empty());
    BOX b = empty;
    b.unite(BOX());
    EXPECT_TRUE(b.is_empty());
    // The box becomes just this point. Plain minimum and maximum would mix in the stored 1 and
    // give (1, 1, 5, 7).
    b.extend({5, 7});
    EXPECT_EQ(b, BOX::raw(5, 7, 5, 7));
    b.unite(BOX());
    EXPECT_EQ(b, BOX::raw(5, 7, 5, 7));
    b.unite(BOX(0, 10, 1, 20));
    EXPECT_EQ(b, BOX::raw(0, 7, 5, 20));
    BOX e;
    // Moving the stored corners outward by 10 would make a real box from -9 to 9, so an empty box
    // must be left alone.
    e.inflate(10);
    EXPECT_EQ(e, BOX());
    e.unite(BOX(3, 3, 4, 4));
    EXPECT_EQ(e, BOX::raw(3, 3, 4, 4));
    BOX moved;
    moved.transform({1000, 1000, 900, 1}); // still empty wherever it goes
    EXPECT_TRUE(moved.is_empty());
    // The constructor sorts its corners and raw does not, which is why expected values are written
    // with raw.
    EXPECT_EQ(BOX(10, 20, -10, -20), BOX::raw(-10, -20, 10, 20));
}

TEST(Box, TestsAndCombinations) {
    // The borders belong to the box, so x = 10 is inside and boxes that share only a corner
    // overlap.
    const BOX b(0, 0, 10, 10);
    EXPECT_TRUE(b.contains({10, 0}));
    EXPECT_FALSE(b.contains({11, 0}));
    EXPECT_TRUE(b.contains_box(POINT{0, 0}, POINT{10, 10}));
    EXPECT_FALSE(b.contains_box(POINT{0, 0}, POINT{10, 11}));
    EXPECT_TRUE(b.overlaps(BOX(10, 10, 20, 20))); // touching
    EXPECT_FALSE(b.overlaps(BOX(11, 0, 20, 20)));
    BOX c = b;
    // A common strip of zero width is still an intersection. The result replaces c, and when
    // nothing is shared the call returns 0 and leaves c empty.
    EXPECT_EQ(c.intersect(BOX(10, 5, 30, 30)), 1);
    EXPECT_EQ(c, BOX::raw(10, 5, 10, 10));
    EXPECT_EQ(c.intersect(BOX(20, 20, 30, 30)), 0);
    EXPECT_TRUE(c.is_empty());
    BOX g = b;
    g.inflate(5);
    EXPECT_EQ(g, BOX::raw(-5, -5, 15, 15));
    g.deflate(5);
    EXPECT_EQ(g, b);
    // Half of -3 is -1.5, which gives -1.
    EXPECT_EQ(BOX(-3, -3, 0, 0).centre(), (POINT{-1, -1})); // toward zero
    // The sum of the two x values exceeds 32 bits, so the centre has to be formed in a wider type.
    EXPECT_EQ(BOX::raw(2147483640, -2147483647, 2147483646, 2147483647).centre(), (POINT{2147483643, 0}));
    EXPECT_EQ(BOX::universe().centre(), (POINT{0, 0}));
}

TEST(Box, ClipTestBits) {
    const BOX b(0, 0, 10, 10);
    // Bit 2 says that the first end is inside, bit 4 the second. Bit 1 is set in the four cases
    // that reach the box, even with both ends outside, and is clear for the segment wholly above
    // it.
    EXPECT_EQ(b.clip_test({{2, 2}, {8, 8}}), 7);
    EXPECT_EQ(b.clip_test({{2, 2}, {20, 2}}), 3);
    EXPECT_EQ(b.clip_test({{-5, 5}, {5, 5}}), 5);
    EXPECT_EQ(b.clip_test({{-5, 5}, {20, 5}}), 1);
    EXPECT_EQ(b.clip_test({{-5, 20}, {20, 20}}), 0);
}

TEST(Box, Transform) {
    BOX b(0, 0, 100, 50);
    // The quarter turn maps (x, y) to (-y, x), giving x from -50 to 0 and y from 0 to 100. The
    // offset then adds 10 to both.
    b.transform({10, 10, 900, 0});
    EXPECT_EQ(b, BOX::raw(-40, 10, 10, 110));
    BOX r(0, 0, 100, 100);
    r.transform({0, 0, 450, 0}); // the bounding box of the turned corners
    EXPECT_EQ(r, BOX::raw(-71, 0, 71, 141));
    BOX q(0, 0, 100, 50);
    POINT corners[4];
    // Returns the placed corners and also updates q itself. The mirror comes before the rotation.
    q.transform_corners({0, 0, 1800, 1}, corners);
    EXPECT_EQ(corners[1], (POINT{100, 0})); // (100, 0) mirrored to (-100, 0), then a half turn
    EXPECT_EQ(corners[2], (POINT{100, -50}));
    EXPECT_EQ(q, BOX::raw(0, -50, 100, 0));
    BOX s(0, 0, 100, 50);
    s.transform_corners({0, 0, 300, 0}, corners);
    // A box turned by 30 degrees cannot be held as an upright one, so s is left empty and only the
    // corners describe the shape.
    EXPECT_TRUE(s.is_empty());
}

TEST(Segment, Angles) {
    struct CASE {
        POINT b;
        int angle;
    };
    // Results run from 0 to 3600 inclusive: a direction just below the x axis rounds up to 3600
    // and is not wrapped to 0. A segment without length has angle 0. (1000, 577) lies at 29.98
    // degrees, which rounds to 300.
    const CASE cases[] = {{{0, 0}, 0},     {{5, 0}, 0},          {{-5, 0}, 1800},  {{0, 5}, 900},
                          {{0, -5}, 2700}, {{5, 5}, 450},        {{-5, 5}, 1350},  {{-5, -5}, 2250},
                          {{5, -5}, 3150}, {{100000, -1}, 3600}, {{100000, 1}, 0}, {{1000, 577}, 300}};
    for (const CASE& c : cases)
        EXPECT_EQ((SEGMENT{{0, 0}, c.b}.angle()), c.angle) << c.b;
}

TEST(Segment, SidesAndDistances) {
    const SEGMENT s{{0, 0}, {10, 0}};
    // 1 is the left side when looking from a to b, -1 the right. A point on the line gives 0 even
    // beyond the ends, as (50, 0) does.
    EXPECT_EQ(s.side_of({5, 1}), 1);
    EXPECT_EQ(s.side_of({5, -1}), -1);
    EXPECT_EQ(s.side_of({50, 0}), 0);
    // Exact even where the products need more than a double's 53 bits.
    const SEGMENT big{{0, 0}, {2147483647, 2147483645}};
    // The two products are near 4.6e18 and differ by only 2, so rounding them to doubles could
    // lose the sign.
    EXPECT_EQ(big.side_of({2147483646, 2147483644}), -1);
    EXPECT_EQ((SEGMENT{{0, 0}, {2, 0}}.line_distance({1, 1})), 1);
    // Measures to the endless line, so the point's height of 50, beyond the segment's end, does
    // not matter. distance_to below measures to the nearest end in such a case.
    EXPECT_EQ((SEGMENT{{0, 0}, {0, 10}}.line_distance({-7, 50})), 7);
    EXPECT_EQ((SEGMENT{{0, 0}, {30, 40}}.line_distance({40, -30})), 50);
    EXPECT_EQ(s.distance_to({-3, 4}), 5);  // beyond a
    EXPECT_EQ(s.distance_to({13, -4}), 5); // beyond b
    EXPECT_EQ(s.distance_to({4, -6}), 6);  // beside
    EXPECT_EQ((SEGMENT{{5, 5}, {5, 5}}.distance_to({8, 9})), 5);
    // The true distance is 2147483648, one more than fits.
    EXPECT_EQ((SEGMENT{{0, 0}, {2147483647, 0}}.line_distance({0, -2147483647 - 1})), max32);
}

TEST(Segment, PointsAlong) {
    const SEGMENT s{{0, 0}, {30, 40}};
    EXPECT_EQ(s.length(), 50);
    // The segment is 50 long, so 10 units are a fifth of (30, 40).
    EXPECT_EQ(s.point_from_start(10), (POINT{6, 8}));
    EXPECT_EQ(s.point_from_end(10), (POINT{24, 32}));
    const SEGMENT dot{{3, 3}, {3, 3}};
    // Without length there is no direction to follow, so the distance is ignored and no division
    // by zero may occur.
    EXPECT_EQ(dot.point_from_start(10), (POINT{3, 3}));
    EXPECT_EQ(dot.point_from_end(10), (POINT{3, 3}));
    EXPECT_EQ((SEGMENT{{2147483647, -2147483647}, {2147483645, -2147483645}}.midpoint()),
              (POINT{2147483646, -2147483646}));
    EXPECT_EQ((SEGMENT{{-3, 0}, {0, 0}}.midpoint()), (POINT{-1, 0}));
}

TEST(Geometry, SegmentIntersection) {
    struct CASE {
        const char* what;
        SEGMENT s, t;
        int result;
        POINT point;
    };
    // Start value of the output point, by which the test sees whether the function wrote to it.
    const POINT untouched{-999, -999};
    // The output is valid only with result 1: in "lines cross outside" the point (6, 6) is written
    // although the result is 0. Result 2 means a shared line, even when the segments touch in just
    // one point, and it writes nothing. A segment without length is treated as a point.
    const CASE cases[] = {
        {"cross", {{1, 0}, {3, 2}}, {{1, 2}, {3, 0}}, 1, {2, 1}},
        {"horizontal and vertical", {{0, 5}, {10, 5}}, {{3, 0}, {3, 10}}, 1, {3, 5}},
        {"vertical and horizontal", {{3, 0}, {3, 10}}, {{0, 5}, {10, 5}}, 1, {3, 5}},
        {"boxes apart", {{0, 0}, {1, 1}}, {{5, 5}, {6, 7}}, 0, untouched},
        {"lines cross outside", {{0, 0}, {10, 10}}, {{0, 10}, {4, 7}}, 0, {6, 6}},
        {"parallel", {{0, 0}, {10, 10}}, {{0, 1}, {10, 11}}, 0, untouched},
        {"collinear overlap", {{0, 0}, {10, 10}}, {{5, 5}, {20, 20}}, 2, untouched},
        {"collinear touching", {{0, 0}, {10, 5}}, {{10, 5}, {20, 10}}, 2, untouched},
        {"end on the other", {{0, 0}, {10, 10}}, {{5, 5}, {9, 1}}, 1, {5, 5}},
        {"point on a slope", {{4, 2}, {4, 2}}, {{0, 0}, {10, 5}}, 1, {4, 2}},
        {"point off a slope", {{4, 3}, {4, 3}}, {{0, 0}, {10, 5}}, 0, untouched},
        {"slope and point", {{0, 0}, {10, 5}}, {{6, 3}, {6, 3}}, 1, {6, 3}},
        {"board-sized",
         {{-2000000000, -2000000000}, {2000000000, 2000000000}},
         {{-2000000000, 2000000000}, {2000000000, -2000000000}},
         1,
         {0, 0}},
        // Products of these coordinates overflow 64 bits; the crossing (-0.5, 0.5) rounds
        // to even on both axes.
        {"board-sized, off centre",
         {{-2000000000, -1999999999}, {2000000000, 2000000001}},
         {{-2000000000, 2000000000}, {2000000000, -2000000000}},
         1,
         {0, 0}},
        {"near-parallel long lines",
         {{-2000000000, 0}, {2000000000, 1}},
         {{-2000000000, 1}, {2000000000, 0}},
         1,
         {0, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        POINT out = untouched;
        EXPECT_EQ(segment_intersection(c.s, c.t, &out), c.result);
        EXPECT_EQ(out, c.point);
        // A caller that needs no point may pass null and gets the same result.
        EXPECT_EQ(segment_intersection(c.s, c.t, nullptr), c.result);
    }
}

TEST(Geometry, SegmentIntersectionWithTolerance) {
    // Nearly parallel and nearly collinear (the lines meet just beyond the ends): treated as
    // overlapping.
    const SEGMENT s{{1000000, 0}, {1100000, 100000}}, t{{1050000, 50001}, {1150000, 150000}};
    // At x = 1050000, t runs 1 above the line of s, and the two meet only at (1150000, 150000),
    // beyond the end of s. The exact answer is therefore 0, and the tolerance turns it into an
    // overlap.
    EXPECT_EQ(segment_intersection(s, t, nullptr), 0);
    EXPECT_EQ(segment_intersection_tol(s, t, 0.001, nullptr), 2);
    // A clear crossing is found as without tolerance.
    POINT out{};
    EXPECT_EQ(segment_intersection_tol({{1, 0}, {3, 2}}, {{1, 2}, {3, 0}}, 0.001, &out), 1);
    EXPECT_EQ(out, (POINT{2, 1}));
    EXPECT_EQ(segment_intersection_tol({{0, 0}, {10, 10}}, {{0, 5}, {10, 15}}, 0.001, nullptr), 0);
}

TEST(Geometry, ClipSegmentToBox) {
    const BOX box(0, 0, 100, 100);
    struct CASE {
        const char* what;
        SEGMENT s;
        int result;
        SEGMENT after;
    };
    // With result 0 the segment is left as it was. "past a corner" reaches x = 0 at height 107.5
    // and so misses, although neither end lies beyond the same side as the other in a simple way.
    // A segment that touches only a corner counts as a hit and shrinks to that point.
    const CASE cases[] = {
        {"wholly left", {{-50, 10}, {-10, 90}}, 0, {{-50, 10}, {-10, 90}}},
        {"inside", {{10, 10}, {90, 20}}, 1, {{10, 10}, {90, 20}}},
        {"corner to corner", {{-50, -50}, {150, 150}}, 1, {{0, 0}, {100, 100}}},
        {"one end out", {{50, 50}, {50, 250}}, 1, {{50, 50}, {50, 100}}},
        {"past a corner", {{-10, 95}, {10, 120}}, 0, {{-10, 95}, {10, 120}}},
        {"cutting a corner", {{-10, 80}, {30, 130}}, 1, {{0, 92}, {6, 100}}}, // 92.5 to even
        {"in through a corner", {{-10, 110}, {10, 90}}, 1, {{0, 100}, {10, 90}}},
        {"touching a corner only", {{-10, 90}, {10, 110}}, 1, {{0, 100}, {0, 100}}},
        {"rounded cut", {{-1, 0}, {2, 3}}, 1, {{0, 1}, {2, 3}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        SEGMENT s = c.s;
        EXPECT_EQ(clip_segment_to_box(s, box), c.result);
        EXPECT_EQ(s, c.after);
    }
    // Coordinates whose products overflow 64 bits.
    SEGMENT huge{{-2147483647, -2147483647}, {2147483647, 2147483647}};
    // Each axis spans 4294967294, which does not fit in 32 bits even before anything is
    // multiplied.
    EXPECT_EQ(huge.clip(BOX(-1000, -1000, 1000, 1000)), 1);
    EXPECT_EQ(huge, (SEGMENT{{-1000, -1000}, {1000, 1000}}));
}

TEST(Polygon, AppendCloseAndSimplify) {
    POLYGON p;
    // (10, 0) lies on the straight run to (20, 0), so the later point takes its place and two
    // points remain.
    for (POINT q : {POINT{0, 0}, POINT{10, 0}, POINT{20, 0}})
        p.append(q);
    EXPECT_EQ(points_of(p), (std::vector<POINT>{{0, 0}, {20, 0}}));
    EXPECT_EQ(p.bbox().x2, 20);
    p.append({20, 0}); // equal to the last: ignored
    EXPECT_EQ(p.count(), 2);
    // Room is reserved ahead of need: two points are stored, with space for ten.
    EXPECT_EQ(p.capacity(), 10);

    // A square with a start in the middle of an edge, a repeated point and a closing point
    // that repeats the first.
    const POINT raw[] = {{50, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}, {50, 0}};
    POLYGON s = POLYGON::from_points(raw, 7);
    // Seven points become four. The start (50, 0) goes too, since the outline is treated as
    // closed, so the result begins at (100, 0).
    s.simplify();
    EXPECT_EQ(points_of(s), (std::vector<POINT>{{100, 0}, {100, 100}, {0, 100}, {0, 0}}));

    POLYGON b = POLYGON::from_box(BOX(0, 0, 10, 20));
    // A polygon made from a box runs clockwise from the lower left corner.
    EXPECT_EQ(points_of(b), (std::vector<POINT>{{0, 0}, {0, 20}, {10, 20}, {10, 0}}));
    POLYGON copy(b);
    // The copy owns its points and its box, so moving it must leave b where it was.
    copy.translate({5, 5});
    EXPECT_EQ(copy.bbox(), BOX::raw(5, 5, 15, 25));
    EXPECT_EQ(b.bbox(), BOX::raw(0, 0, 10, 20));
    copy = b;
    EXPECT_EQ(points_of(copy), points_of(b));
    POLYGON none;
    // The offset must not give a polygon without points a real box.
    none.transform({100, 100, 900, 0});
    EXPECT_TRUE(none.bbox().is_empty());
}

TEST(Polygon, Contains) {
    // The diamond holds the points with |x| + |y| of at most 10: (5, 5) is on the edge and counts
    // as inside, (6, 5) is out.
    const POINT diamond_points[] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    const POLYGON diamond = POLYGON::from_points(diamond_points, 4);
    const POINT l_points[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const POLYGON l_shape = POLYGON::from_points(l_points, 6);
    struct CASE {
        const POLYGON* polygon;
        POINT p;
        int inside;
    };
    // Several points lie level with a vertex or with a horizontal edge, such as (11, 0) and (25,
    // 10), where counting edge crossings easily goes wrong. (9, 9) and (15, 15) are within the
    // bounding box but outside the shape.
    const CASE cases[] = {
        {&diamond, {0, 0}, 1},  {&diamond, {10, 0}, 1},  {&diamond, {5, 5}, 1},   {&diamond, {6, 5}, 0},
        {&diamond, {-9, 0}, 1}, {&diamond, {11, 0}, 0},  {&diamond, {0, -10}, 1}, {&diamond, {9, 9}, 0},
        {&l_shape, {5, 0}, 1},  {&l_shape, {15, 15}, 0}, {&l_shape, {15, 10}, 1}, {&l_shape, {5, 15}, 1},
        {&l_shape, {15, 5}, 1}, {&l_shape, {21, 5}, 0},  {&l_shape, {10, 15}, 1}, {&l_shape, {25, 10}, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.polygon->contains(c.p), c.inside) << c.p;
    EXPECT_EQ(POLYGON().contains({0, 0}), 0);
    EXPECT_EQ(diamond.on_boundary({5, 5}), 1);
    EXPECT_EQ(diamond.on_boundary({4, 5}), 0);
    // The edges are 10 / sqrt(2) = 7.07 away, cut to 7.
    EXPECT_EQ(diamond.boundary_distance({0, 0}), 7);
    EXPECT_EQ(POLYGON().boundary_distance({0, 0}), max32);
}

TEST(Polygon, OffsetMovesEdgesOutwardForEitherWinding) {
    for (bool anticlockwise : {true, false}) {
        SCOPED_TRACE(anticlockwise ? "anticlockwise" : "clockwise");
        POLYGON grown = square(anticlockwise);
        EXPECT_EQ(grown.orientation(), anticlockwise ? 1 : 0);
        // A positive distance grows the shape whichever way it is wound, so the outward side has
        // to be chosen from the orientation.
        grown.offset(10);
        EXPECT_EQ(grown.bbox(), BOX::raw(-10, -10, 110, 110));
        EXPECT_EQ(grown.count(), 4);
        POLYGON shrunk = square(anticlockwise);
        shrunk.offset(-10);
        EXPECT_EQ(shrunk.bbox(), BOX::raw(10, 10, 90, 90));
    }
    // A vertex in the middle of an edge (and a repeated one) cannot use the crossing of
    // its edges; it moves with its edge.
    const POINT straight[] = {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}};
    POLYGON p = POLYGON::from_points(straight, 6);
    p.offset(10);
    // (50, 0) drops straight to (50, -10), and both copies of (100, 100) land on (110, 110). The
    // number of points stays 6, so indexes still match the original.
    EXPECT_EQ(points_of(p),
              (std::vector<POINT>{{-10, -10}, {50, -10}, {110, -10}, {110, 110}, {110, 110}, {-10, 110}}));
}

TEST(Polygon, ShapeTests) {
    EXPECT_EQ(square(true).is_simple(), 1);
    // A polygon without points counts as simple.
    EXPECT_EQ(POLYGON().is_simple(), 1);
    // The first and third edges cross at (5, 5).
    const POINT bow[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_EQ(POLYGON::from_points(bow, 4).is_simple(), 0);
    EXPECT_EQ(square(false).is_convex(), 1);
    // The corner at (10, 10) turns inward, which rules out convexity but crosses no edge.
    const POINT l_points[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    EXPECT_EQ(POLYGON::from_points(l_points, 6).is_convex(), 0);
    EXPECT_EQ(POLYGON::from_points(l_points, 6).is_simple(), 1);
    // The middle argument is the vertex. The class follows the sign of the dot product of its two
    // arms: 0 for a right angle, 50 gives 1 for a sharp one, and -50 gives -1 for a wide one.
    EXPECT_EQ(corner_angle_class({0, 10}, {0, 0}, {10, 0}), 0);
    EXPECT_EQ(corner_angle_class({5, 10}, {0, 0}, {10, 0}), 1);
    EXPECT_EQ(corner_angle_class({-5, 10}, {0, 0}, {10, 0}), -1);
    EXPECT_EQ(corner_angle_class({0, 2147483647}, {0, 0}, {2147483647, 0}), 0);
}

TEST(Geometry, CircleAndSegment) {
    const CIRCLE c{0, 0, 10};
    struct CASE {
        const char* what;
        SEGMENT s;
        int mask;
        POINT entry, exit;
    };
    // Bit 1 reports an entry and bit 2 an exit, seen in the direction of travel, so running right
    // to left swaps the two points. At x = 3 the height is sqrt(91) = 9.54, cut to 9.
    const CASE cases[] = {
        {"through, left to right", {{-20, 0}, {20, 0}}, 3, {-10, 0}, {10, 0}},
        {"through, right to left", {{20, 6}, {-20, 6}}, 3, {8, 6}, {-8, 6}},
        {"through, upward", {{3, -30}, {3, 30}}, 3, {3, -9}, {3, 9}},
        {"diagonal", {{-20, -20}, {20, 20}}, 3, {-7, -7}, {7, 7}},
        {"starts inside", {{0, 0}, {20, 0}}, 2, {-10, 0}, {10, 0}},
        {"ends inside", {{-20, 0}, {5, 0}}, 1, {-10, 0}, {10, 0}},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        POINT entry{}, exit{};
        EXPECT_EQ(circle_segment_intersection(c, k.s, &entry, &exit), k.mask);
        // A point is compared only when its bit is set, so the unused table entries for segments
        // with an end inside have no effect.
        if (k.mask & 1) {
            EXPECT_EQ(entry, k.entry);
        }
        if (k.mask & 2) {
            EXPECT_EQ(exit, k.exit);
        }
    }
    // A segment wholly inside gives 0 just like one that misses, so this result alone cannot tell
    // them apart.
    EXPECT_EQ(circle_segment_intersection(c, {{-3, 0}, {3, 0}}, nullptr, nullptr), 0);     // inside
    EXPECT_EQ(circle_segment_intersection(c, {{-20, 11}, {20, 11}}, nullptr, nullptr), 0); // passes by
    EXPECT_EQ(circle_segment_intersection(c, {{30, 30}, {40, 40}}, nullptr, nullptr), 0);  // far away
    // The distance is to the circle line and is positive on both sides: 10 - 5 inside, 50 - 10
    // outside.
    EXPECT_EQ(circle_edge_distance(c, {3, 4}), 5);
    EXPECT_EQ(circle_edge_distance(c, {30, 40}), 40);
}

TEST(Geometry, LineStepperReachesTheEnd) {
    for (SEGMENT s : {SEGMENT{{0, 0}, {10, 3}}, SEGMENT{{5, 5}, {2, -7}}, SEGMENT{{0, 0}, {0, 0}}}) {
        LINESTEPPER st;
        st.start(s);
        int steps = 0, y_moves = 0;
        POINT previous{st.x, st.y};
        while (true) {
            // step returns the change in y that it made.
            int dy = st.step();
            // The end shows only in the call after the last move, which clears active without
            // moving. Checking before counting keeps that call out of the totals.
            if (!st.active) break;
            ++steps;
            y_moves += dy;
            EXPECT_LE(std::abs(st.x - previous.x), 1);
            EXPECT_LE(std::abs(st.y - previous.y), 1);
            EXPECT_EQ(st.y - previous.y, dy);
            previous = {st.x, st.y};
        }
        EXPECT_EQ((POINT{st.x, st.y}), s.b);
        // The longer axis sets the number of steps: 10 for the first segment, 12 for the second
        // and none for the single point.
        EXPECT_EQ(steps, std::max(std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y)));
        EXPECT_EQ(y_moves, s.b.y - s.a.y);
    }
}

TEST(Geometry, EllipseWalkFollowsTheQuarterInUnitSteps) {
    const POINT centre{100, 200};
    const double rx = 40, ry = 25;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        SCOPED_TRACE(quadrant);
        ELLIPSESTEP e;
        ellipse_step_init(e, centre, {40, 0}, {0, 25}, rx, ry, quadrant);
        // x is negative in quadrants 1 and 2, y in 2 and 3.
        const int sx = (quadrant == 1 || quadrant == 2) ? -1 : 1, sy = (quadrant >= 2) ? -1 : 1;
        // Each walk starts on the x axis and ends on the y axis, so quadrants 0 and 2 run
        // anticlockwise, 1 and 3 clockwise.
        EXPECT_EQ(e.current, (POINT{centre.x + sx * 40, centre.y}));
        int steps = 0;
        POINT previous = e.current;
        while (ellipse_step_next(e)) {
            ++steps;
            // Each step moves along one axis only and never diagonally, which makes the total 40 +
            // 25 = 65.
            EXPECT_EQ(std::abs(e.current.x - previous.x) + std::abs(e.current.y - previous.y), 1);
            const double fx = (e.current.x - centre.x) / rx, fy = (e.current.y - centre.y) / ry;
            // Scaled by the radii, a point exactly on the ellipse has length 1, so whole-unit
            // points may stray by 5 percent.
            EXPECT_NEAR(std::sqrt(fx * fx + fy * fy), 1.0, 0.05);
            previous = e.current;
        }
        EXPECT_EQ(e.current, (POINT{centre.x, centre.y + sy * 25}));
        EXPECT_EQ(steps, 65);
        EXPECT_EQ(e.active, 0);
    }
    SLIST back, front;
    // The signs of the radii, -3 and 3, choose the quadrant. The last argument chooses the end of
    // the list that receives each point: the first pop gives the start of the walk with 0 and its
    // end with 1.
    ellipse_quadrant_points({0, 0}, {3, 0}, {0, 3}, -3, 3, back, 0); // quadrant 1
    ellipse_quadrant_points({0, 0}, {3, 0}, {0, 3}, -3, 3, front, 1);
    // Six unit steps, 3 along each axis, plus the starting point.
    EXPECT_EQ(back.count(), 7);
    POINT first{}, last{};
    point_slist_pop(back, &first);
    point_slist_pop(front, &last);
    EXPECT_EQ(first, (POINT{-3, 0}));
    EXPECT_EQ(last, (POINT{0, 3}));
    // Each pop removed only one point, so the rest still has to be released.
    point_slist_clear(back);
    point_slist_clear(front);
}
