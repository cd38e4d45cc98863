// The world-to-device mapping: rotations, mirrors and y direction, its inverse and matrix,
// pages, visible areas and the guards of degenerate set-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "output/dvc.h"
#include "output/testdevices/recorddvc.h"

namespace {

// A device of 1:1 scale (divisor = resolution) with the given set-up.
struct MAPPED : RECORDDVC {
    MAPPED(int16_t rotation, int16_t mirror_flags, int y_is_up, int16_t base = 0) {
        // The resolution comes first because set_rotation works out the scale from it: a factor of
        // 1/2 on 2540000 gives the 1270000 checked further down.
        set_resolution(2540000, 2540000, base, y_is_up, 0);
        set_rotation(1, 1, 1, rotation, mirror_flags);
    }
    POINT at(int32_t x, int32_t y) {
        POINT p;
        map_point(p, x, y);
        return p;
    }
};

} // namespace

TEST(Mapping, RotationsMirrorsAndYDirection) {
    struct {
        int16_t rotation, mirror;
        int y_up;
        POINT expect;
        int swapped;
    } cases[] = {
        {0, 0, 1, {100, 30}, 0},     {900, 0, 1, {-30, 100}, 1},  {1800, 0, 1, {-100, -30}, 0},
        {2700, 0, 1, {30, -100}, 1}, {-900, 0, 1, {30, -100}, 1}, {0, 1, 1, {-100, 30}, 0},
        {0, 2, 1, {100, -30}, 0},    {0, 0, 0, {100, -30}, 0},    {900, 0, 0, {-30, -100}, 1},
    };
    for (const auto& c : cases) {
        MAPPED d(c.rotation, c.mirror, c.y_up);
        EXPECT_EQ(d.at(100, 30), c.expect) << c.rotation << " " << c.mirror << " " << c.y_up;
        EXPECT_EQ(d.axis_swap, c.swapped);
        POINT back;
        d.unmap_point(back, c.expect.x, c.expect.y);
        EXPECT_EQ(back, (POINT{100, 30})) << c.rotation << " " << c.mirror << " " << c.y_up;
        // The matrix gives the same map.
        DVCMATRIX m;
        d.device_matrix(1, m);
        // The matrix works on row vectors, so x takes m11 and m21, not m11 and m12. Swapped terms
        // would show only in the quarter turns.
        EXPECT_FLOAT_EQ(m.m11 * 100 + m.m21 * 30 + m.dx, static_cast<float>(c.expect.x));
        EXPECT_FLOAT_EQ(m.m12 * 100 + m.m22 * 30 + m.dy, static_cast<float>(c.expect.y));
    }
}

TEST(Mapping, HalfTurnAfterQuarterTurnLeavesNoSwapAndBaseRotationCounts) {
    MAPPED d(900, 0, 1);
    // A new rotation replaces the old one. Were they added, 900 and 1800 would make 2700 and the
    // axes would still be swapped.
    d.set_rotation(1, 1, 1, 1800, 0);
    EXPECT_EQ(d.axis_swap, 0);
    MAPPED sideways(900, 0, 1, 900); // a medium that runs sideways, turned back
    EXPECT_EQ(sideways.axis_swap, 0);
    // The base is taken off the rotation. Added to it, the two quarter turns would give (-100,
    // -30).
    EXPECT_EQ(sideways.at(100, 30), (POINT{100, 30}));
}

TEST(Mapping, OriginCentreScaleAndAspect) {
    MAPPED d(0, 0, 1);
    d.set_rotation(1, 2, 4, 0, 0); // x scale 1/4, y scale 1/2
    // The origin is subtracted before scaling and the centre added after it: (1400 - 1000) / 4 +
    // 50 = 150 and 400 / 2 + 60 = 260. map_size uses neither, only the scale.
    d.origin = {1000, 1000};
    d.centre = {50, 60};
    EXPECT_EQ(d.at(1400, 1400), (POINT{150, 260}));
    POINT s;
    d.map_size(s, 400, 400);
    EXPECT_EQ(s, (POINT{100, 200}));
    d.set_aspect(2.0f, 1.0f);
    // The aspect multiplies the scaled distance but not the centre: 100 * 2 + 50 = 250.
    EXPECT_EQ(d.at(1400, 1400), (POINT{250, 260}));
    POINT back;
    d.unmap_point(back, 250, 260);
    EXPECT_EQ(back, (POINT{1400, 1400}));
    // A medium lying sideways takes the factors for its own axes the other way round.
    MAPPED sideways(0, 0, 1, 900);
    sideways.set_aspect(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(sideways.aspect_x, 1.0f);
    EXPECT_FLOAT_EQ(sideways.aspect_y, 2.0f);
}

TEST(Mapping, ZeroDenominatorKeepsTheScale) {
    MAPPED d(0, 0, 1);
    d.set_rotation(1, 1, 2, 0, 0);
    d.set_rotation(0, 0, 0, 900, 0); // a fit to a box of no size
    EXPECT_TRUE(std::isfinite(d.scale_x) && std::isfinite(d.scale_y));
    EXPECT_DOUBLE_EQ(d.scale_mag_x, 1270000);
    // Only the scale survives the zero call; the new rotation still counts. (100, 30) turns to
    // (-30, 100) and the kept 1/2 makes it (-15, 50).
    EXPECT_EQ(d.at(100, 30), (POINT{-15, 50}));
}

TEST(Mapping, RasterStepFollowsThePenWidth) {
    MAPPED d(0, 0, 1);
    d.set_resolution(1000, 2000, 0, 1, 0);
    // Set before set_rotation, which is where the step is worked out: 0.003 inch at 1000 and 2000
    // dots per inch gives 3 and 6.
    d.pen_width = 7620; // 3 thou
    d.set_rotation(1, 1, 1, 0, 0);
    EXPECT_EQ(d.raster_step, (POINT{3, 6}));
}

TEST(Pages, BeginPageSetsOriginAndPageOrNoPage) {
    MAPPED d(0, 0, 1);
    d.begin_page(BOX::empty(), 700, 800);
    EXPECT_EQ(d.origin, (POINT{700, 800}));
    EXPECT_TRUE(d.page_box.is_empty());
    EXPECT_EQ(d.centre, (POINT{0, 0}));
    BOX v;
    d.visible_area(v);
    EXPECT_EQ(v, BOX::universe());

    d.begin_page(BOX(0, 0, 1000, 500), 0, 0);
    // With a real page the origin is the middle of the box, and the centre is placed so that world
    // 0,0 stays at device 0,0. The visible area is the page grown by one unit on each side.
    EXPECT_EQ(d.origin, (POINT{500, 250}));
    EXPECT_EQ(d.page_box, BOX::raw(0, 0, 1000, 500));
    EXPECT_EQ(d.at(0, 0), (POINT{0, 0}));
    d.visible_area(v);
    EXPECT_EQ(v, BOX::raw(-1, -1, 1001, 501));

    d.centred_page = 1;
    d.begin_page(BOX(0, 0, 1001, 500), 0, 0);
    // The page now lies around device zero. 1001 / 2 is cut to 500, so the odd unit goes to the
    // far side: -500 to 501.
    EXPECT_EQ(d.page_box, BOX::raw(-500, -250, 501, 250));
    EXPECT_EQ(d.centre, (POINT{0, 0}));
}

TEST(Pages, ClearUsesTheBackgroundOrDrawsNothing) {
    MAPPED d(0, 0, 1);
    d.begin_page(BOX(0, 0, 100, 50), 0, 0);
    d.pass_through = false;
    d.reset();
    d.clear(BOX::empty());
    EXPECT_TRUE(d.log.empty()); // background -1
    d.background = 0xFFFFFF;
    // An empty box stands for the whole page, a filled one for just that part.
    d.clear(BOX::empty());
    d.clear(BOX(10, 10, 20, 30));
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"fill_box 0,0 100,50 cFFFFFF", "fill_box 10,10 20,30 cFFFFFF"}));
}

TEST(Pages, ScrollMovesTheCentre) {
    MAPPED d(0, 0, 1);
    d.begin_page(BOX(0, 0, 1000, 500), 0, 0);
    POINT view;
    d.scroll_by(100, -50, view);
    // The centre moves against the scroll, 500 - 100 and 250 + 50, while the view point moves with
    // it, 500 + 100 and 250 - 50.
    EXPECT_EQ(d.centre, (POINT{400, 300}));
    EXPECT_EQ(view, (POINT{600, 200}));
}
