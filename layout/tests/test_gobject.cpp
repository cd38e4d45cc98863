// Geometry of the graphics: bounds, hit tests, handles, transforms, drawing and outlines.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/edithandle.h"
#include "core/ptrarray.h"
#include "core/stringlist.h"
#include "layout/garc.h"
#include "layout/gbezier.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpath.h"
#include "layout/gpolyline.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/tests/gfx_fixture.h"
#include "output/testdevices/recorddvc.h"

using GraphicsGeometry = GFXTEST;

namespace {
// The fields are an x and y offset, a rotation in tenths of a degree and mirror flags, where flag
// 1 negates x and flag 2 negates y. A point is mirrored first, then turned counter-clockwise, then
// moved, and the expected values below depend on that order.
const TRANSFORM identity{0, 0, 0, 0};

// The width goes straight into the style, because the constructor only takes the name of a style
// and the bounds test needs an exact number.
std::unique_ptr<GOBJECT> line(POINT a, POINT b, int32_t width = 0) {
    auto g = std::make_unique<GLINE>(SEGMENT{a, b}, nullptr);
    g->style.width = width;
    return g;
}

// The constructor takes pointers to the first and the last point, the last one included, so pts
// must hold at least one point. A single point gives two equal pointers.
std::unique_ptr<GPOLYLINE> polyline(std::vector<POINT> pts) {
    return std::make_unique<GPOLYLINE>(pts.data(), pts.data() + pts.size() - 1, nullptr);
}

// Draws into a recording device and gives back one string for each call that reached it. The fixed
// colour 0x01000055 shows up in the log as c1000055.
std::vector<std::string> drawn(const GOBJECT& g, const TRANSFORM& t = identity) {
    RECORDDVC dvc;
    dvc.pass_through = false;
    g.draw(t, dvc, 0x01000055);
    return dvc.log;
}

// Owns the handles that get_handles puts into the list. The list holds untyped pointers, so the
// destructor casts each one back before deleting it. As a local object it also frees them when a
// failed ASSERT leaves the test early.
struct HANDLES {
    PTRARRAY list;
    ~HANDLES() {
        for (int32_t i = 0; i < list.count(); ++i)
            delete static_cast<EDITHANDLE*>(list.at(i));
    }
    // The index is passed on unchecked, so the tests assert the count before they use it.
    const EDITHANDLE& operator[](int32_t i) const { return *static_cast<EDITHANDLE*>(list.at(i)); }
};
} // namespace

// Each primitive's box in its own coordinates, grown by half the line width.
TEST_F(GraphicsGeometry, BoundsOfEachPrimitive) {
    const POINT curve[4] = {{0, 0}, {100, 300}, {200, -50}, {300, 0}};
    // The corners (100, 0), (100, 50) and (0, 50) turn by 45 degrees to about (71, 71), (35, 106)
    // and (-35, 35). Added to (1000, 1000) they span 965 to 1071 and 1000 to 1106.
    GBOX turned(BOX(0, 0, 100, 50), nullptr);
    turned.placement = {1000, 1000, 450, 0};
    struct CASE {
        const char* what;
        std::unique_ptr<GOBJECT> g;
        BOX want;
    };
    // Half the line width is taken in whole units: width 11 grows the box by 5, so x from -30 to
    // 10 becomes -35 to 15. For the circle at the edge, the right side would be INT32_MAX + 90 and
    // must stop at INT32_MAX instead of wrapping round to a negative number.
    CASE cases[] = {
        {"line", line({10, 20}, {-30, 40}, 11), BOX(-35, 15, 15, 45)},
        {"box", std::make_unique<GBOX>(BOX(0, 0, 100, 50), nullptr), BOX(0, 0, 100, 50)},
        {"box turned 45", std::unique_ptr<GOBJECT>(turned.clone(0)), BOX(965, 1000, 1071, 1106)},
        {"circle", std::make_unique<GCIRCLE>(100, 100, 50, nullptr), BOX(50, 50, 150, 150)},
        // Circles from a file may pass the edge of the coordinate range: the box stops there.
        {"circle at the edge", std::make_unique<GCIRCLE>(INT32_MAX - 10, INT32_MIN + 10, 100, nullptr),
         BOX(INT32_MAX - 110, INT32_MIN, INT32_MAX, INT32_MIN + 110)},
        {"circle beyond the range", std::make_unique<GCIRCLE>(1000, -1000, INT32_MAX, nullptr),
         BOX(1000 - INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX - 1000)},
        {"bezier", std::make_unique<GBEZIER>(curve, nullptr), BOX(0, -50, 300, 300)},
        {"polyline", polyline({{0, 0}, {10, 5}, {-4, 8}}), BOX(-4, 0, 10, 8)},
    };
    for (CASE& c : cases) {
        BOX b;
        EXPECT_EQ(c.g->bounds(b), c.want) << c.what;
    }
    // A polyline without points has to give an empty box, not a box of one point at the origin.
    GPOLYLINE none;
    BOX b;
    EXPECT_TRUE(none.bounds(b).is_empty());
}

// Hit tests measure the distance to the outline, and hit when the distance to beat is at
// least that far.
TEST_F(GraphicsGeometry, HitTestsOfEachPrimitive) {
    // The curve's highest point is at its middle, where y is 3/8 of 1000 taken twice, or 750. The
    // probe at y 752 is therefore 2 away, although the control points reach up to 1000.
    const POINT curve[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    struct CASE {
        const char* what;
        std::unique_ptr<GOBJECT> g;
        POINT at;
        // Goes in as the largest distance that still counts. A hit replaces it with the distance
        // found and a miss leaves it alone, so one variable can be carried through several
        // graphics to find the nearest.
        int32_t best;
        int hit;
        int32_t distance; // best afterwards
    };
    // Past the end of a line the distance runs to the end point: from (103, 4) to (100, 0) it is 3
    // across and 4 up, so 5. A polyline of one point has no leg to measure and is missed even by a
    // probe exactly on that point.
    CASE cases[] = {
        {"line near", line({0, 0}, {100, 0}), {50, 7}, 10, 1, 7},
        {"line too far", line({0, 0}, {100, 0}), {50, 17}, 10, 0, 10},
        {"line beyond its end", line({0, 0}, {100, 0}), {103, 4}, 10, 1, 5},
        {"box edge", std::make_unique<GBOX>(BOX(0, 0, 100, 50), nullptr), {50, 48}, 5, 1, 2},
        {"box inside is no hit", std::make_unique<GBOX>(BOX(0, 0, 100, 50), nullptr), {50, 25}, 5, 0, 5},
        {"circle rim", std::make_unique<GCIRCLE>(0, 0, 100, nullptr), {0, 97}, 5, 1, 3},
        {"circle centre", std::make_unique<GCIRCLE>(0, 0, 100, nullptr), {0, 0}, 5, 0, 5},
        {"bezier top", std::make_unique<GBEZIER>(curve, nullptr), {500, 752}, 10, 1, 2},
        {"bezier outside its box", std::make_unique<GBEZIER>(curve, nullptr), {500, 1020}, 10, 0, 10},
        {"polyline second leg", polyline({{0, 0}, {100, 0}, {100, 100}}), {104, 50}, 5, 1, 4},
        {"one-point polyline", polyline({{0, 0}}), {0, 0}, 5, 0, 5},
    };
    for (CASE& c : cases) {
        // hit_test writes to its argument, so it gets a copy.
        int32_t best = c.best;
        EXPECT_EQ(c.g->hit_test(c.at, best), c.hit) << c.what;
        EXPECT_EQ(best, c.distance) << c.what;
    }
}

// Quarter turns and mirrors are exact; box, text and symbol keep their shape and compose
// their placement.
TEST_F(GraphicsGeometry, TransformsInPlace) {
    struct CASE {
        TRANSFORM t;
        POINT a, b;
    };
    // The last case shows the order of the steps: (10, 20) is mirrored to (-10, 20), turned to
    // (-20, -10) and moved by 100 to (80, -10). Turning before mirroring would give (120, 10).
    const CASE cases[] = {
        {{0, 0, 900, 0}, {-20, 10}, {-40, 30}},  {{0, 0, 1800, 0}, {-10, -20}, {-30, -40}},
        {{0, 0, 2700, 0}, {20, -10}, {40, -30}}, {{5, 5, 0, 1}, {-5, 25}, {-25, 45}},
        {{0, 0, 0, 2}, {10, -20}, {30, -40}},    {{100, 0, 900, 1}, {80, -10}, {60, -30}},
    };
    for (const CASE& c : cases) {
        GLINE l(SEGMENT{{10, 20}, {30, 40}}, nullptr);
        l.transform(c.t);
        EXPECT_EQ(l.line.a, c.a) << c.t.rotation << "/" << c.t.mirror_flags;
        EXPECT_EQ(l.line.b, c.b);
        auto p = polyline({{10, 20}, {30, 40}});
        p->transform(c.t);
        EXPECT_EQ(p->points[1], c.b);
    }
    // The box is held as a corner, a size and a rotation. The turn moves the corner (10, 20) to
    // (-20, 10) and is noted in the placement, while the width stays 100; only the bounds show the
    // sides exchanged.
    GBOX box(BOX(10, 20, 110, 70), nullptr);
    box.transform({0, 0, 900, 0});
    EXPECT_EQ(box.placement, (TRANSFORM{-20, 10, 900, 0}));
    EXPECT_EQ(box.width, 100);
    BOX b;
    EXPECT_EQ(box.bounds(b), BOX(-70, 10, -20, 110));
    GCIRCLE circle(10, 20, 5, nullptr);
    // Both mirror flags together negate x and y: (10, 20) becomes (-10, -20), then the offset of 1
    // gives (-9, -19).
    circle.transform({1, 1, 0, 3});
    EXPECT_EQ(circle.centre, (POINT{-9, -19}));
}

TEST_F(GraphicsGeometry, HandlesAndMovingThem) {
    GBOX box(BOX(0, 0, 100, 50), nullptr);
    box.placement = {1000, 0, 900, 0};
    {
        HANDLES h;
        ASSERT_TRUE(box.get_handles(h.list));
        ASSERT_EQ(h.list.count(), 8);
        EXPECT_EQ(h[2].position, (POINT{950, 100})); // (w, h) turned a quarter
        EXPECT_EQ(h[2].cursor, CURSOR_SIZENESW);
        // The middle of the top edge, (50, 50) in the box's own coordinates, turns to (-50, 50)
        // and moves to (950, 50).
        EXPECT_EQ(h[5].position, (POINT{950, 50}));
        EXPECT_EQ(h[6].cursor, CURSOR_SIZEWE);
    }
    // The bottom edge's middle handle dragged past the top edge: a negative height, kept.
    GBOX flat(BOX(0, 0, 100, 50), nullptr);
    EDITHANDLE drag;
    drag.index = 4;
    // Only y counts for this handle. The bottom edge goes to 80 while the top edge stays at 50, so
    // the height becomes 50 - 80 = -30.
    drag.position = {50, 80};
    ASSERT_TRUE(flat.move_handle(drag));
    EXPECT_EQ(flat.placement, (TRANSFORM{0, 80, 0, 0}));
    EXPECT_EQ(flat.height, -30);
    EXPECT_EQ(flat.width, 100);
    // This drag starts from the box the last one left behind. The opposite corner stays at (100,
    // 50), so the new size is 100 - 10 = 90 by 50 - 5 = 45, and the height is positive again.
    drag.index = 0;
    drag.position = {10, 5};
    ASSERT_TRUE(flat.move_handle(drag));
    EXPECT_EQ(flat.placement, (TRANSFORM{10, 5, 0, 0}));
    EXPECT_EQ(flat.width, 90);
    EXPECT_EQ(flat.height, 45);
    // The handles are numbered 0 to 7, so 8 is the first index to be refused.
    drag.index = 8;
    EXPECT_FALSE(flat.move_handle(drag));

    GCIRCLE circle(0, 0, 10, nullptr);
    drag.index = 3;
    // The radius becomes the distance from the centre to the dragged point: 30 across and 40 up
    // make 50.
    drag.position = {30, 40};
    EXPECT_TRUE(circle.move_handle(drag));
    EXPECT_EQ(circle.radius, 50);

    const POINT curve[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    GBEZIER bezier(curve, nullptr);
    HANDLES h;
    bezier.get_handles(h.list);
    ASSERT_EQ(h.list.count(), 4);
    EXPECT_EQ(h[0].colour, edithandle_end_colour);
    EXPECT_EQ(h[1].colour, edithandle_control_colour);
    EXPECT_EQ(h[3].colour, edithandle_end_colour);

    // Classes without handles of their own.
    HANDLES none;
    EXPECT_FALSE(polyline({{0, 0}, {1, 1}})->get_handles(none.list));
}

TEST_F(GraphicsGeometry, DrawingCalls) {
    // The log holds coordinates after the transform: (10, 0) turns to (0, 10) and moves to (5,
    // 15).
    EXPECT_EQ(drawn(*line({0, 0}, {10, 0}), {5, 5, 900, 0}),
              (std::vector<std::string>{"line 5,5 5,15 w0 pen0 c1000055"}));
    GBOX box(BOX(0, 0, 100, 50), nullptr);
    // A quarter turn keeps the sides parallel to the axes, so the device still gets a box, with
    // its corners put in ascending order.
    EXPECT_EQ(drawn(box, {0, 0, 900, 0}), (std::vector<std::string>{"box -50,0 0,100 w0 pen0 c1000055"}));
    // Turned by an angle that is not a quarter turn: a four-point polygon.
    const std::vector<std::string> turned = drawn(box, {0, 0, 300, 0});
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(turned.size(), 1u);
    // Searching backwards from position 0 matches only at the start of the string. The corner
    // (100, 0) turned by 30 degrees is (86.6, 50), rounded to 87,50.
    EXPECT_EQ(turned[0].rfind("polygon 4: 0,0 87,50 ", 0), 0u) << turned[0];
    EXPECT_EQ(
        drawn(*polyline({{0, 0}, {10, 0}, {10, 10}})),
        (std::vector<std::string>{"line 0,0 10,0 w0 pen0 c1000055", "line 10,0 10,10 w0 pen0 c1000055"}));
    EXPECT_EQ(drawn(GCIRCLE(1, 2, 3, nullptr), {10, 0, 0, 1}),
              (std::vector<std::string>{"circle 9,2 3,3 w0 pen0 c1000055"}));
}

// Outlines built from graphics: boxes and circles only start a path.
TEST_F(GraphicsGeometry, AddingToAPath) {
    PATH path;
    GBOX box(BOX(0, 0, 100, 50), nullptr);
    EXPECT_EQ(box.add_to_path(path, {10, 0, 0, 0}, 0), 1);
    EXPECT_TRUE(path.is_closed());
    // Four corners and the first one repeated, which closes the outline.
    EXPECT_EQ(path.count(), 5);
    EXPECT_EQ(path.points[2], (POINT{110, 50}));
    // The path already holds an outline, so the box answers 0 and must leave the five points
    // untouched.
    EXPECT_EQ(box.add_to_path(path, identity, 0), 0);
    EXPECT_EQ(GCIRCLE(0, 0, 10, nullptr).add_to_path(path, identity, 0), 0);
    EXPECT_EQ(path.count(), 5);

    PATH round;
    ASSERT_EQ(GCIRCLE(0, 0, 10, nullptr).add_to_path(round, {100, 100, 0, 0}, 0), 1);
    EXPECT_TRUE(round.is_closed());
    EXPECT_GT(round.count(), 20);
    for (int32_t i = 0; i < round.count(); ++i) {
        // The points are whole numbers, so a point on the circle of radius 10 may come out
        // slightly nearer to the centre.
        const int32_t d = POINT::distance(round.points[i], {100, 100});
        EXPECT_TRUE(d >= 9 && d <= 10) << i;
    }

    // A graphic joins the path when one of its ends meets the path's end. The second line is given
    // from (20, 0) to (10, 0) and is added backwards, which is why the path then ends at (20, 0).
    // The polyline's last point falls on the path's start and closes it.
    PATH chain;
    EXPECT_EQ(line({0, 0}, {10, 0})->add_to_path(chain, identity, 0), 1);
    EXPECT_EQ(line({20, 0}, {10, 0})->add_to_path(chain, identity, 0), 1);  // joined by its end
    EXPECT_EQ(line({50, 50}, {60, 0})->add_to_path(chain, identity, 0), 0); // touches neither end
    EXPECT_EQ(chain.points[chain.count() - 1], (POINT{20, 0}));
    EXPECT_EQ(polyline({{20, 0}, {20, 20}, {0, 0}})->add_to_path(chain, identity, 0), 1);
    EXPECT_TRUE(chain.is_closed());

    // A path graphic copies itself into an empty path and answers 1 in every case.
    GPATH outline(chain, nullptr);
    PATH copy;
    EXPECT_EQ(outline.add_to_path(copy, {0, 0, 1800, 0}, 0), 1);
    EXPECT_EQ(copy.points[1], (POINT{-10, 0}));
    // The path is no longer empty: the answer is still 1, but the count shows that nothing was
    // added.
    EXPECT_EQ(outline.add_to_path(copy, identity, 0), 1);
    EXPECT_EQ(copy.count(), chain.count());
}

// Arcs: the part of the quarter ellipse between start and end.
TEST_F(GraphicsGeometry, ArcsAreQuarterEllipseCurves) {
    // The arc runs from (100, 0) to (0, 100) around the origin and is turned into a curve when it
    // is made, hence the kind BEZIER. Its inner points lie 56 along the tangents at both ends, so
    // their box is also the box of the arc.
    GARC whole(ARCDESC{0, 0, 100, 0, 0, 100, 100, 100}, nullptr);
    EXPECT_EQ(whole.kind, GOBJECT::BEZIER);
    EXPECT_EQ(whole.curve.p[1], (POINT{100, 56}));
    EXPECT_EQ(whole.curve.p[2], (POINT{56, 100}));
    BOX b;
    EXPECT_EQ(whole.bounds(b), BOX(0, 0, 100, 100));
}

TEST_F(GraphicsGeometry, PlacementsAndStyles) {
    TRANSFORM t;
    // A circle has neither turn nor mirroring, so it answers 0, yet it still fills in its centre.
    EXPECT_EQ(GCIRCLE(10, 20, 5, nullptr).get_placement(t), 0);
    EXPECT_EQ(t, (TRANSFORM{10, 20, 0, 0}));
    GTEXT text({7, 8, 900, 1}, nullptr, "A");
    EXPECT_EQ(text.get_placement(t), 1);
    EXPECT_EQ(t, (TRANSFORM{7, 8, 900, 1}));

    // Without a style: all zero and everything inherited; with a named one: its values.
    GLINE plain(SEGMENT{}, nullptr);
    EXPECT_EQ(plain.style.flags, 0x7F80);
    EXPECT_EQ(plain.style.parent, nullptr);
    GSTYLE thick;
    thick.init_line(0x123456, 5000);
    auto* entry = new NAMEDGSTYLE(thick, "Thick", 0);
    // The style must be in the list before the line below is made, since the constructor looks it
    // up by name. The line then holds both the link to the entry and its values.
    graphic_styles.add(entry);
    GLINE styled(SEGMENT{}, "Thick");
    EXPECT_EQ(styled.style.parent, entry);
    EXPECT_EQ(styled.style.width, 5000);
    EXPECT_EQ(styled.style.pen_colour, 0x123456);
    PTRARRAY used;
    STRINGLIST names;
    // Collected twice on purpose: a style already in the list must not be added again.
    styled.collect_used(names, used);
    styled.collect_used(names, used);
    EXPECT_EQ(used.count(), 1);
    // An unknown name is no error; the line is left without a parent.
    EXPECT_EQ(GLINE(SEGMENT{}, "Missing").style.parent, nullptr);
}

// Texts measure with the stroke font: the character count times the width, by the height,
// placed by the justification and then by the placement.
TEST_F(GraphicsGeometry, TextBoundsHitTestsAndTransforms) {
    struct CASE {
        const char* what;
        TRANSFORM at;
        uint16_t justification;
        BOX want;
    };
    // Three characters of width 60 make 180 by 100. Centred both ways, the box starts 90 left of
    // and 50 below the placement, at (910, 1950). The justification is applied before the turn or
    // the mirroring.
    const CASE cases[] = {
        {"left, bottom", {1000, 2000, 0, 0}, 0, BOX(1000, 2000, 1180, 2100)},
        {"centre, middle", {1000, 2000, 0, 0}, 2 | 8, BOX(910, 1950, 1090, 2050)},
        {"right, top", {1000, 2000, 0, 0}, 1 | 4, BOX(820, 1900, 1000, 2000)},
        {"turned a quarter", {1000, 2000, 900, 0}, 0, BOX(900, 2000, 1000, 2180)},
        {"mirrored", {1000, 2000, 0, 1}, 0, BOX(820, 2000, 1000, 2100)},
    };
    for (const CASE& c : cases) {
        GTEXT text(c.at, nullptr, "ABC");
        text.height = 100;
        text.width = 60;
        text.justification = c.justification;
        BOX b;
        EXPECT_EQ(text.bounds(b), c.want) << c.what;
    }

    GTEXT text({1000, 2000, 900, 0}, nullptr, "ABC");
    text.height = 100;
    text.width = 60;
    // The turned box covers x 900 to 1000 and y 2000 to 2180. The last probe is 10 past its end,
    // more than the 7 allowed.
    struct PROBE {
        POINT at;
        int hit;
    } const probes[] = {
        {{950, 2100}, 1},  // inside the turned box
        {{1050, 2100}, 0}, // where the unturned box would be
        {{950, 2190}, 0},  // beyond its last character
    };
    for (const PROBE& p : probes) {
        int32_t best = 7;
        EXPECT_EQ(text.hit_test(p.at, best), p.hit) << p.at.x << "," << p.at.y;
        // Inside its box a text is at distance 0, unlike the outlines of a box or circle, which
        // are missed from within.
        EXPECT_EQ(best, p.hit ? 0 : 7);
    }

    // Transforming composes the placement; the text keeps its own size.
    GTEXT moved({1000, 2000, 0, 0}, nullptr, "ABC");
    moved.height = 100;
    moved.width = 60;
    moved.transform({0, 0, 900, 0});
    EXPECT_EQ(moved.placement, (TRANSFORM{-2000, 1000, 900, 0}));
    BOX b;
    EXPECT_EQ(moved.bounds(b), BOX(-2100, 1000, -2000, 1180));
    GTEXT flipped({1000, 2000, 0, 0}, nullptr, "ABC");
    flipped.height = 100;
    flipped.width = 60;
    flipped.transform({0, 0, 0, 1});
    EXPECT_EQ(flipped.placement, (TRANSFORM{-1000, 2000, 0, 1}));
    EXPECT_EQ(flipped.bounds(b), BOX(-1180, 2000, -1000, 2100));
    EXPECT_EQ(moved.height, 100);
    EXPECT_EQ(moved.width, 60);
}

// Paths measure their flattened outline, widened; the hit test measures every element.
TEST_F(GraphicsGeometry, PathBoundsHitTestsAndTransforms) {
    PATH square;
    for (POINT p : {POINT{0, 0}, POINT{1000, 0}, POINT{1000, 1000}, POINT{0, 1000}})
        square.append_point(p);
    square.close();
    GPATH lines(square, nullptr);
    // Half of 21 is 10 in whole units, the amount added on each side.
    lines.style.width = 21;
    BOX b;
    EXPECT_EQ(lines.bounds(b), BOX(-10, -10, 1010, 1010));

    BEZIERSEG arch;
    arch.p[0] = {0, 0};
    arch.p[1] = {0, 1000};
    arch.p[2] = {1000, 1000};
    arch.p[3] = {1000, 0};
    PATH curved;
    ASSERT_TRUE(curved.append_bezier(arch));
    curved.close();
    GPATH bow(curved, nullptr);
    EXPECT_EQ(bow.bounds(b), BOX(0, 0, 1000, 750)) << "the curve's top, not its control points";

    struct CASE {
        const char* what;
        // The cases refer to the two paths without copying them, so the paths are transformed only
        // after the loop.
        const GPATH& g;
        POINT at;
        int32_t best;
        int hit;
        int32_t distance; // best afterwards
    };
    // The corner probe (1004, 995) is 4 from the right edge and about 6 from the top edge. The
    // nearer edge must win whichever is measured first.
    const CASE cases[] = {
        {"near an edge", lines, {500, 7}, 10, 1, 7},
        {"inside is no hit", lines, {500, 500}, 10, 0, 10},
        {"beyond the grown bounds", lines, {500, 1021}, 10, 0, 10},
        {"near a corner, the closer edge", lines, {1004, 995}, 10, 1, 4},
        {"on the curve's top", bow, {500, 752}, 10, 1, 2},
        {"under the control points", bow, {500, 990}, 10, 0, 10},
        {"on the closing line", bow, {500, 3}, 10, 1, 3},
    };
    for (const CASE& c : cases) {
        int32_t best = c.best;
        EXPECT_EQ(c.g.hit_test(c.at, best), c.hit) << c.what;
        EXPECT_EQ(best, c.distance) << c.what;
    }

    // Turned a quarter and moved: every point, and the bounds with them.
    bow.transform({100, 0, 900, 0});
    // The curve's control points are stored among the path's points, so they are transformed like
    // any others: (0, 1000) turns to (-1000, 0) and moves to (-900, 0).
    EXPECT_EQ(bow.path.points[1], (POINT{-900, 0}));
    EXPECT_EQ(bow.path.points[3], (POINT{100, 1000}));
    // The top of the curve at 750 now points left, to 100 - 750 = -650. The probe at -652 is again
    // 2 away.
    EXPECT_EQ(bow.bounds(b), BOX(-650, 0, 100, 1000));
    int32_t best = 10;
    EXPECT_EQ(bow.hit_test({-652, 500}, best), 1);
    EXPECT_EQ(best, 2);
    lines.transform({0, 0, 0, 2});
    EXPECT_EQ(lines.path.points[2], (POINT{1000, -1000}));
    EXPECT_EQ(lines.bounds(b), BOX(-10, -1010, 1010, 10));
}

// Curves move their four points; their bounds are the control points' box, widened.
TEST_F(GraphicsGeometry, BezierTransformsAndWidenedBounds) {
    const POINT curve[4] = {{0, 0}, {100, 300}, {200, -50}, {300, 0}};
    GBEZIER bezier(curve, nullptr);
    bezier.style.width = 11;
    BOX b;
    EXPECT_EQ(bezier.bounds(b), BOX(-5, -55, 305, 305));
    // The point (100, 300) turns to (-300, 100) and moves to (-290, 120). The bounds afterwards
    // are taken from the moved points and widened by 5 again.
    bezier.transform({10, 20, 900, 0});
    EXPECT_EQ(bezier.curve.p[0], (POINT{10, 20}));
    EXPECT_EQ(bezier.curve.p[1], (POINT{-290, 120}));
    EXPECT_EQ(bezier.curve.p[2], (POINT{60, 220}));
    EXPECT_EQ(bezier.curve.p[3], (POINT{10, 320}));
    EXPECT_EQ(bezier.bounds(b), BOX(-295, 15, 65, 325));
    // Applied to the points as the first transform left them, so the two add up.
    bezier.transform({0, 0, 0, 1});
    EXPECT_EQ(bezier.curve.p[1], (POINT{290, 120}));
    // The hit test follows the moved curve: its start is now at (-10, 20), where nothing was.
    int32_t best = 10;
    EXPECT_EQ(bezier.curve.p[0], (POINT{-10, 20}));
    EXPECT_EQ(bezier.hit_test({-10, 20}, best), 1);
    EXPECT_EQ(best, 0);
}
