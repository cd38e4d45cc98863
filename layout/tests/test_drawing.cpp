/*
 * Runs pads, padstacks, tracks and objects against a recording device and compares its text log
 * with the calls that each drawing mode should give. The logged colour comes last in a line, so
 * the helpers append it to expected lines and some tests cut it off the end. The first tests draw
 * bare styles, while the later ones build copper and objects in the DESIGN fixture and watch their
 * flag bits as well as the log. Those bits carry over from one draw to the next, so the order of
 * draws inside a test matters.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/path.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/tests/design_fixture.h"
#include "output/testdevices/recorddvc.h"

namespace {
// The cast prints a negative value as its 32-bit pattern, so -1 gives FFFFFFFF. There are no
// leading zeros, and zero is the single digit 0. Eight digits and the terminator fit in the 16
// bytes.
std::string hex(int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(v));
    return b;
}

// The calls a style makes for one mode, on a device that only writes them down.
std::vector<std::string> drawn(const PADSTYLE& style, int mode, int pin = 0,
                               LAYERSET layers = LAYERSET_ALL_COPPER, TRANSFORM at = TRANSFORM{0, 0, 0, 0}) {
    // A new device for each call, so the log holds this draw alone and two results can be compared
    // directly.
    RECORDDVC dvc;
    dvc.pass_through = false;
    style.draw(layers, at, pin, dvc, mode);
    return dvc.log;
}

// The leading space belongs to the colour field: the result can be appended to an expected call or
// compared with the tail cut from a logged one.
std::string c(LAYERSET layers, int mode) {
    return " c" + hex(layers.colour(mode));
}

const LAYERSET copper = LAYERSET_ALL_COPPER;
} // namespace

// Size 1000, hole 400, mark 200 and guard 100 all differ, so a number in a log line can be traced
// to its field. Mode 8 adds the guard on both sides, 1000 + 2 * 100 = 1200, and mode 7 leaves a
// hole of the mark's size, 200. The circles of modes 6 and 10 are logged by radius: 500 for the
// pad, 200 for the hole.
TEST(PadDrawing, ARoundPadInEveryMode) {
    CPADSTYLE pad("C", 1000, 400);
    pad.mark = 200;
    pad.guard = 100;
    // With pin 1 the hole is drawn in the drill layer's screen colour, with pin 0 in colour 0.
    const std::string drill = " c" + hex(layer_screen_colours[LAYER_DRILL]);
    struct CASE {
        int mode, pin;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, {"pad_round 0,0 1000,1000 hole400,400" + c(copper, 0), "pad_round 0,0 400,400 hole0,0 c0"}},
        {5,
         1,
         {"pad_round 0,0 1000,1000 hole400,400" + c(copper, 5), "pad_round 0,0 400,400 hole0,0" + drill}},
        {1, 0, {"pad_round 0,0 1000,1000 hole0,0" + c(copper, 1)}},
        {2, 0, {"pad_round 0,0 1000,1000 hole400,400" + c(copper, 2)}},
        {6,
         0,
         {"circle 0,0 500,500 w0 pen" + hex(copper.colour(6)) + c(copper, 6),
          "circle 0,0 200,200 w0 pen" + hex(copper.colour(6)) + c(copper, 6)}},
        {7, 0, {"pad_round 0,0 1000,1000 hole200,200" + c(copper, 7)}},
        {8, 0, {"pad_round 0,0 1200,1200 hole0,0" + c(copper, 8)}},
        {8 | DRAW_NO_GROWTH, 0, {"pad_round 0,0 1000,1000 hole0,0" + c(copper, 8)}},
        {9, 0, {}},
        {12, 0, {}},
        {10, 0, {"circle 0,0 200,200 w0 pen" + hex(copper.colour(10)) + c(copper, 10)}},
        {11, 0, {"pad_round 0,0 400,400 hole400,400" + c(copper, 11)}},
        {13, 0, {"pad_round 0,0 1000,1000 hole400,400" + c(copper, 13)}},
    };
    for (const CASE& k : cases)
        EXPECT_EQ(drawn(pad, k.mode, k.pin), k.expected) << "mode " << k.mode;
}

// The device gets the angle as its own field instead of corners already turned. Angles are in
// tenths of a degree, so the placement mirrored in one axis turns 300 into 3600 - 300 = 3300.
TEST(PadDrawing, RectangularKindsUseTheirPlacementAndCorners) {
    SPADSTYLE square("S", 1000, 400);
    DPADSTYLE dil("D", 1000, 2000, 400);
    ECPADSTYLE finger("E", 1000, 3000);
    RSMPADSTYLE smd("R", 600, 800);
    const TRANSFORM turned{100, 200, 900, 0};
    EXPECT_EQ(drawn(square, 1, 0, copper, turned),
              (std::vector<std::string>{"pad_shape 100,200 r900 1000,1000 corner0 hole0,0" + c(copper, 1)}));
    const std::string drill = " c" + hex(layer_screen_colours[LAYER_DRILL]);
    // Only the corner value and the holes tell this from the mode 1 draw below, where the same pad
    // has corner 0 and its hole is not shown.
    EXPECT_EQ(drawn(dil, 0, 1),
              (std::vector<std::string>{"pad_shape 0,0 r0 1000,2000 corner200 hole400,400" + c(copper, 0),
                                        "pad_round 0,0 400,400 hole0,0" + drill}));
    EXPECT_EQ(drawn(dil, 1),
              (std::vector<std::string>{"pad_shape 0,0 r0 1000,2000 corner0 hole0,0" + c(copper, 1)}));
    // The finger's origin lies half a width from one end, so its centre moves along y by (3000 -
    // 1000) / 2 = 1000.
    EXPECT_EQ(drawn(finger, 2),
              (std::vector<std::string>{"pad_shape 0,1000 r0 1000,3000 corner0 hole0,0" + c(copper, 2)}));
    // Mode 10 shows a pad by its hole, and the finger has none.
    EXPECT_TRUE(drawn(finger, 10).empty());
    EXPECT_EQ(drawn(smd, 9),
              (std::vector<std::string>{"pad_shape 0,0 r0 600,800 corner0 hole0,0" + c(copper, 9)}));
    EXPECT_TRUE(drawn(smd, 11).empty());
    // A placement mirrored in one axis turns the rectangle the other way.
    EXPECT_EQ(drawn(smd, 2, 0, copper, TRANSFORM{0, 0, 300, 1}),
              (std::vector<std::string>{"pad_shape 0,0 r3300 600,800 corner0 hole0,0" + c(copper, 2)}));
}

// The guard alone decides the opening in mode 8: -1 gives none, 0 gives the pad's own size, and a
// larger value is added on both sides.
TEST(PadDrawing, ResistOpeningsFollowTheGuard) {
    CPADSTYLE round("C", 1000, 0);
    SPADSTYLE square("S", 1000, 0);
    DPADSTYLE dil("D", 1000, 2000, 0);
    ECPADSTYLE finger("E", 1000, 3000);
    CSMPADSTYLE smd_round("M", 1000);
    RSMPADSTYLE smd("R", 1000, 2000);
    PADSTYLE* all[] = {&round, &square, &dil, &finger, &smd_round, &smd};
    for (PADSTYLE* style : all) {
        style->guard = -1;
        EXPECT_TRUE(drawn(*style, 8).empty()) << style->name() << ": a covered pad has no opening";
        style->guard = 0;
        ASSERT_EQ(drawn(*style, 8).size(), 1u) << style->name();
        // With a guard of 0 there is nothing to add, so the bit that forbids growth must make no
        // difference.
        EXPECT_EQ(drawn(*style, 8), drawn(*style, 8 | DRAW_NO_GROWTH))
            << style->name() << ": exactly the pad";
    }
    // Sizes from a style file may be extreme: the grown opening stops at the largest size.
    constexpr int32_t HUGE_SIZE = 1270000000;
    CPADSTYLE big_round("C", HUGE_SIZE, 0);
    SPADSTYLE big_square("S", HUGE_SIZE, 0);
    DPADSTYLE big_dil("D", HUGE_SIZE, HUGE_SIZE, 0);
    ECPADSTYLE big_finger("E", HUGE_SIZE, HUGE_SIZE);
    CSMPADSTYLE big_smd_round("M", HUGE_SIZE);
    RSMPADSTYLE big_smd("R", HUGE_SIZE, HUGE_SIZE);
    PADSTYLE* big[] = {&big_round, &big_square, &big_dil, &big_finger, &big_smd_round, &big_smd};
    for (PADSTYLE* style : big) {
        // 1270000000 + 2 * 1270000000 is 3810000000, more than 32 bits with a sign can hold, so
        // the size has to stop at 2147483647.
        style->guard = HUGE_SIZE;
        const auto calls = drawn(*style, 8);
        ASSERT_EQ(calls.size(), 1u) << style->name();
        EXPECT_NE(calls[0].find(" 2147483647,2147483647 "), std::string::npos) << calls[0];
        // A sum that wrapped round would come out negative, so a minus sign anywhere in the line
        // fails the test.
        EXPECT_EQ(calls[0].find('-'), std::string::npos) << calls[0];
    }
}

TEST(PadDrawing, PolygonalPadsOnTheResistGrowOrFallBackToTheirBox) {
    PSMPADSTYLE square("P");
    // Each corner at 500 moves out by the guard of 100 to 600, and the log still counts four
    // points.
    square.polygon = POLYGON::from_box(BOX(-500, -500, 500, 500));
    square.guard = 100;
    auto grown = drawn(square, 8);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0].substr(0, 19), "pad_polygon 0,0 4: ");
    EXPECT_NE(grown[0].find("600,600"), std::string::npos) << grown[0];

    // A U shape whose slot runs from x = 400 to 600. A guard of 150 from both walls needs 300
    // where there are only 200, so the walls would pass each other. The opening is then the 1000
    // by 1000 box grown to 1300 and centred on 500,500.
    PSMPADSTYLE notch("N");
    for (POINT p : {POINT{0, 0}, POINT{1000, 0}, POINT{1000, 1000}, POINT{600, 1000}, POINT{600, 200},
                    POINT{400, 200}, POINT{400, 1000}, POINT{0, 1000}})
        notch.polygon.push(p);
    notch.guard = 150;
    EXPECT_EQ(drawn(notch, 8),
              (std::vector<std::string>{"pad_shape 500,500 r0 1300,1300 corner0 hole0,0" + c(copper, 8)}));
    EXPECT_EQ(notch.polygon.count(), 8) << "drawing leaves the style as it was";

    EXPECT_EQ(drawn(square, 9).size(), 1u); // surface mount: on the paste mask
    // The hole is the only thing changed: with one, the same style no longer counts as surface
    // mount and gets no paste opening.
    square.hole = 300;
    EXPECT_TRUE(drawn(square, 9).empty());
    EXPECT_EQ(drawn(square, 6).size(), 2u); // the placed polygon filled, the hole's circle
}

TEST(PadDrawing, StacksDrawTheirLayersInARegion) {
    // The stack is given pointers to these styles, so they are declared before it and outlive it.
    CPADSTYLE top("T", 1000, 0), bottom("B", 800, 0), resist("RS", 1200, 0);
    PADSTACK stack("K", nullptr);
    EXPECT_TRUE(drawn(stack, 0).empty()) << "no layer style: never drawn";
    stack.set_layer_style(0, &top);
    stack.set_layer_style(15, &bottom);
    stack.set_layer_style(18, &resist);
    auto screen = drawn(stack, 0);
    ASSERT_GE(screen.size(), 4u);
    // The order is fixed: the region opens, the pads are drawn in it, and the hole comes last so
    // that it lies over them.
    EXPECT_EQ(screen.front().substr(0, 15), "region_begin \"K") << "the region is keyed by the style's name";
    EXPECT_EQ(screen.back().substr(0, 19), "region_ellipse 0,0 ");
    EXPECT_NE(screen.back().find("25400,25400"), std::string::npos) << "the 50800 hole over the region";
    // Layers 0 and 15 give one pad each. The layer 18 style stays out of the screen drawing and
    // appears in the resist pass below.
    int pads = 0;
    for (const std::string& l : screen)
        pads += l.rfind("pad_round", 0) == 0;
    EXPECT_EQ(pads, 2);
    EXPECT_TRUE(drawn(stack, 1).empty());
    EXPECT_TRUE(drawn(stack, 6).empty());
    // The guard was not set above, so the constructor's value applies: 1200 + 2 * 25400 = 52000.
    auto resist_pass = drawn(stack, 8);
    ASSERT_EQ(resist_pass.size(), 1u);
    EXPECT_EQ(resist_pass[0].substr(0, 30), "pad_round 0,0 52000,52000 hole")
        << "the layer 18 style, grown by its guard";
    // The 50800 hole is logged by its radii of 25400. Bits 0 and 15 in the colour's layer set are
    // the two layers that were given a copper style.
    EXPECT_EQ(drawn(stack, 11),
              (std::vector<std::string>{"region_ellipse 0,0 25400,25400" + c(LAYERSET(0x80008001u), 11)}));
    EXPECT_TRUE(drawn(stack, 12).empty());
    // For a stack, mode 12 draws slots only: the round hole gave nothing just above, and changing
    // the kind gives one polygon.
    stack.hole_kind = STACK_SLOT;
    ASSERT_EQ(drawn(stack, 12).size(), 1u);
    EXPECT_EQ(drawn(stack, 12)[0].substr(0, 14), "region_polygon");
}

TEST(PadDrawing, AnUndrilledPadDrawsNoHole) {
    CPADSTYLE solid("C", 1000, 0);
    // A hole of 0 means undrilled and must give no call at all, not a circle of radius 0.
    for (int mode : {0, 1, 2, 5, 10, 11}) {
        RECORDDVC dvc;
        dvc.pass_through = false;
        solid.draw_drill(copper, TRANSFORM{0, 0, 0, 0}, dvc, mode);
        EXPECT_TRUE(dvc.log.empty()) << mode;
    }
    CPADSTYLE drilled("D", 1000, 400);
    RECORDDVC dvc;
    dvc.pass_through = false;
    // The placement moves the circle to 7,8, and the logged radii are half of the hole's 400.
    drilled.draw_drill(copper, TRANSFORM{7, 8, 0, 0}, dvc, 0);
    ASSERT_EQ(dvc.log.size(), 1u);
    EXPECT_EQ(dvc.log[0].substr(0, 20), "circle 7,8 200,200 w");
}

using COPPERDRAWING = DESIGN;

namespace {
// A device that only writes down the calls it gets.
struct RECORDER : RECORDDVC {
    RECORDER() { pass_through = false; }
};
} // namespace

// A pad's state can replace the mode asked for: in mode 0 a tagged pad is coloured as in mode 5
// and a highlighted one as in mode 4. An unflagged free pad keeps the mode with DRAW_FREE_PAD
// added. A pad on the void net is drawn in mode 0 but left out of mode 2.
TEST_F(COPPERDRAWING, PadsPickTheirModeFromTheirState) {
    PADREC* plain = free_pad(0, 0);
    PADREC* tagged = free_pad(1000000, 0);
    tagged->flags |= PAD_TAGGED;
    PADREC* bright = free_pad(2000000, 0);
    bright->flags |= PAD_HIGHLIGHT;
    PADREC* lost = free_pad(3000000, 0, 2, LAYERSET_ALL_COPPER, net_void());
    PADREC* hole = free_pad(4000000, 0, 0, LAYERSET(static_cast<uint32_t>(LAYER_DRILL)));
    struct CASE {
        PADREC* pad;
        int mode;
        std::string colour; // of the first call, "" when nothing is drawn
    } cases[] = {
        {plain, 0, c(copper, 0 | DRAW_FREE_PAD)},
        {tagged, 0, c(copper, 5)},
        {bright, 0, c(copper, 4)},
        {lost, 0, c(copper, 0 | DRAW_FREE_PAD)},
        {lost, 2, ""},
        {plain, 3, ""},
        {plain, 2, c(copper, 2 | DRAW_FREE_PAD)},
    };
    for (const CASE& k : cases) {
        RECORDER dvc;
        k.pad->draw(dvc, k.mode);
        // c() never returns an empty string, so an empty colour is free to mean that no call is
        // expected.
        if (k.colour.empty()) {
            EXPECT_TRUE(dvc.log.empty()) << k.mode;
            continue;
        }
        ASSERT_FALSE(dvc.log.empty()) << k.mode;
        // The colour is the last field, so the search for it runs from the end of the line.
        EXPECT_EQ(dvc.log[0].substr(dvc.log[0].rfind(" c")), k.colour) << dvc.log[0];
    }
    EXPECT_TRUE(plain->flags & PAD_DRAWN);
    RECORDER dvc;
    hole->draw(dvc, 0);
    ASSERT_EQ(dvc.log.size(), 1u);
    // The radius of 38100 stands for a hole 76200 across, and finding the text at position 0 makes
    // this a test of the line's start.
    EXPECT_EQ(dvc.log[0].rfind("circle 4000000,0 38100,38100", 0), 0u) << "a drill-layer pad is its hole";
}

// The mode selects tracks by layer and net. Mode 3 takes the silk track, as a line of width 0, and
// mode 8 the resist track, while the copper track is left out of both. The track on the void net
// shows in modes 0 and 1 but not in 2.
TEST_F(COPPERDRAWING, TracksDrawByModeAndLayer) {
    TRACK* copper_track = track(0, {{0, 0}, {100000, 0}});
    TRACK* silk = track(LAYER_TOP_SILK, {{0, 0}, {0, 100000}});
    TRACK* resist = track(LAYER_TOP_RESIST, {{0, 0}, {0, 100000}});
    TRACK* lost = track(1, {{0, 0}, {0, 100000}}, net_void());
    auto calls = [](TRACK* t, int mode) {
        RECORDDVC dvc;
        dvc.pass_through = false;
        t->draw(dvc, mode);
        return dvc.log;
    };
    EXPECT_FALSE(calls(copper_track, 0).empty());
    EXPECT_TRUE(copper_track->flags & TRACK_DRAWN);
    EXPECT_TRUE(calls(copper_track, 3).empty());
    auto centre_line = calls(silk, 3);
    ASSERT_EQ(centre_line.size(), 1u);
    EXPECT_EQ(centre_line[0].rfind("line 0,0 0,100000 w0", 0), 0u);
    EXPECT_TRUE(calls(copper_track, 8).empty());
    EXPECT_FALSE(calls(resist, 8).empty());
    EXPECT_TRUE(calls(resist, 9).empty());
    EXPECT_TRUE(calls(copper_track, 10).empty());
    EXPECT_TRUE(calls(lost, 2).empty());
    EXPECT_FALSE(calls(lost, 0).empty());
    EXPECT_FALSE(calls(lost, 1).empty());

    // Unlike the lambda above, this one leaves pass_through at its default, and it reads the last
    // thin or wide line in the log. The flag is taken off again after the draw, so one call does
    // not colour the next.
    auto outline_colour = [&](uint32_t flag) {
        copper_track->flags |= flag;
        RECORDDVC dvc;
        copper_track->draw(dvc, 0);
        copper_track->flags &= ~flag;
        std::string last;
        for (const std::string& l : dvc.log)
            if (l.rfind("thin", 0) == 0 || l.rfind("wide", 0) == 0) last = l;
        // Adding 2 steps over the space and the c and leaves the bare hex digits.
        return last.substr(last.rfind(" c") + 2);
    };
    EXPECT_EQ(outline_colour(TRACK_VISITED), "FF00");
    EXPECT_EQ(outline_colour(TRACK_TAGGED), hex(LAYERSET(0u).colour(5)));
}

TEST_F(COPPERDRAWING, RepaintPassesDrawWhatChangedAndClearTheBits) {
    PADREC* via = free_pad(0, 0);
    TRACK* t = track(0, {{0, 0}, {100000, 0}});
    TRACK* silk = track(LAYER_TOP_SILK, {{0, 0}, {0, 100000}});
    auto* part = new TESTOBJECT(BOX(0, 0, 10, 10), "U1");
    // The pin sits at x = 500000, a coordinate nothing else here uses, so searching the log for
    // that number finds the pin if it was drawn.
    part->add_pins({{500000, 0}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(part);
    BOX erase, draw;
    copper_store.refresh(erase, draw);
    // The redraw bits are set after refresh, so the passes below start from the bits chosen here.
    via->flags |= PAD_REDRAW;
    t->flags |= TRACK_REDRAW;
    part->pin(0)->flags |= PAD_REDRAW;

    RECORDER dvc;
    copper_store.draw_area(BOX::universe(), 0, dvc, 0);
    ASSERT_FALSE(dvc.log.empty());
    EXPECT_EQ(dvc.log.back().rfind("pad_round 0,0", 0), 0u) << "tracks first, then free pads";
    // The pass clears the redraw bit of what it draws. The pin belongs to a part, so the copper
    // store leaves both the pin and its bit alone.
    EXPECT_FALSE(via->flags & PAD_REDRAW);
    EXPECT_FALSE(t->flags & TRACK_REDRAW);
    EXPECT_TRUE(part->pin(0)->flags & PAD_REDRAW) << "pins are drawn by their objects";
    for (const std::string& l : dvc.log)
        EXPECT_EQ(l.find("500000"), std::string::npos) << l;

    RECORDER silk_only;
    copper_store.draw_area(BOX::universe(), 1, silk_only, 3);
    EXPECT_EQ(silk_only.log.size(), 1u) << "mode 3: silk tracks as centre lines, no pads";
    (void)silk;

    // A deleted via is erased in the background colour; a live track drawn again.
    via->flags |= PAD_DELETED | PAD_ERASE;
    t->flags |= TRACK_REDRAW;
    RECORDER changes;
    copper_store.draw_changes(changes);
    ASSERT_EQ(changes.log.empty(), false);
    // Colours are logged without leading zeros, so this can only match colour 0. Erasing has to
    // come first: the via and the track share the point 0,0, and a late erase would wipe out part
    // of the fresh track.
    EXPECT_NE(changes.log.front().find(" c0"), std::string::npos) << changes.log.front();
    EXPECT_FALSE(via->flags & (PAD_ERASE | PAD_REDRAW));
    EXPECT_FALSE(t->flags & (TRACK_ERASE | TRACK_REDRAW));
}

TEST_F(COPPERDRAWING, FlaggedCopperBlinks) {
    TRACK* t = track(0, {{0, 0}, {100000, 0}});
    // The highlight is set before refresh, after which the track must be in the flagged list that
    // draw_flagged works from.
    t->flags |= TRACK_HIGHLIGHT;
    BOX erase, draw;
    copper_store.refresh(erase, draw);
    ASSERT_EQ(copper_store.flagged_tracks.count(), 1);
    t->flags &= ~TRACK_MARK_REDRAW;
    std::vector<std::string> colours;
    for (int i = 0; i < 3; ++i) {
        RECORDER dvc;
        copper_store.draw_flagged(dvc, 0);
        ASSERT_FALSE(dvc.log.empty());
        colours.push_back(dvc.log[0].substr(dvc.log[0].rfind(" c")));
    }
    // Each call shows the other state: the mode 4 colour, then the mode 0 colour, then mode 4
    // again.
    EXPECT_EQ(colours[0], c(LAYERSET(0u), 4));
    EXPECT_EQ(colours[1], c(LAYERSET(0u), 0));
    EXPECT_EQ(colours[2], colours[0]);
    EXPECT_TRUE(t->flags & TRACK_ERASE);
}

namespace {
// An object that writes down its draw passes.
class PASSES : public TESTOBJECT {
public:
    // The log is held by reference and shared, so the calls of several objects land in one list in
    // the order they were made. The vector must outlive any draw of these objects; the name is
    // copied.
    PASSES(BOX body, std::vector<std::string>& log, const char* name)
        : TESTOBJECT(body), log_(log), name_(name) {}
    void draw_fill_pass(DVC&, int mode) override { log_.push_back(name_ + " fill " + std::to_string(mode)); }
    void draw_pad_pass(DVC&, int mode) override { log_.push_back(name_ + " pads " + std::to_string(mode)); }
    void draw_top_pass(DVC&, int mode) override { log_.push_back(name_ + " top " + std::to_string(mode)); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A straight segment of an outline.
class EDGE : public TESTOBJECT {
public:
    // An edge may run towards smaller coordinates, as from 100,100 to 0,100, so the box is made
    // from corners while the segment keeps its direction.
    EDGE(POINT a, POINT b) : TESTOBJECT(BOX::from_corners(a, b)), s_{a, b} {}
    // The layer set is ignored, so an edge offers itself on whatever layer is traced. The result
    // of append_segment goes straight back to the caller.
    int add_outline_segment(LAYERSET, PATH& path) override { return path.append_segment(s_); }

private:
    SEGMENT s_;
};
} // namespace

using OBJECTDRAWING = DESIGN;

TEST_F(OBJECTDRAWING, ThePassesDrawDirtyObjectsAndTaggedOnesHighlighted) {
    std::vector<std::string> log;
    auto* a = new PASSES(BOX(0, 0, 10, 10), log, "a");
    auto* b = new PASSES(BOX(20, 0, 30, 10), log, "b");
    auto* away = new PASSES(BOX(900, 900, 910, 910), log, "away");
    object_list.add(a);
    object_list.add(b);
    object_list.add(away);
    b->tag();
    RECORDDVC dvc;
    // In mode 0 the passes run across the objects, so all fills come before the first pads, and
    // the tagged b gets mode 5. The third object lies outside the area: it is not drawn, yet comes
    // out clean.
    object_list.draw(BOX(0, 0, 100, 100), 0, PASS_ALL, dvc, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a fill 0", "b fill 5", "a pads 0", "b pads 5", "a top 0",
                                             "b top 5"}));
    EXPECT_FALSE(a->dirty || b->dirty || away->dirty) << "every live object is clean after the top pass";
    log.clear();
    object_list.draw(BOX(0, 0, 100, 100), 0, PASS_ALL, dvc, 0);
    EXPECT_TRUE(log.empty()) << "nothing dirty";
    // With 1 as the second argument clean objects are drawn too, and PASS_PADS limits them to one
    // pass.
    object_list.draw(BOX(0, 0, 100, 100), 1, PASS_PADS, dvc, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a pads 0", "b pads 5"}));
    log.clear();
    // Mode 7 looks at neither the dirty state nor the tag, and it finishes the three passes of one
    // object before it starts the next.
    object_list.draw(BOX(0, 0, 100, 100), 0, PASS_ALL, dvc, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a fill 7", "a pads 7", "a top 7", "b fill 7", "b pads 7",
                                             "b top 7"}));
    log.clear();
    // Three objects with three passes each make 9, so the object outside the earlier area is drawn
    // as well.
    object_list.draw_to_device(dvc, 7);
    EXPECT_EQ(log.size(), 9u) << "a device without a page sees everything";
}

TEST_F(OBJECTDRAWING, OutlinesChainFromSegmentsInAnyOrder) {
    object_list.add(new EDGE({0, 0}, {100, 0}));
    // This edge touches neither end of the first, so it cannot simply be appended after it; the
    // trace has to come back to it.
    object_list.add(new EDGE({100, 100}, {0, 100}));
    object_list.add(new EDGE({0, 100}, {0, 0}));
    PATH path;
    EXPECT_EQ(object_list.trace_outline(0, LAYERSET(LAYER_BOARD_EDGE), path), 0) << "an open chain";
    object_list.add(new EDGE({100, 0}, {100, 100}));
    EXPECT_EQ(object_list.trace_outline(0, LAYERSET(LAYER_BOARD_EDGE), path), 1);
    EXPECT_TRUE(path.is_closed());
    // Four corners and the first one repeated at the end. The path was already used for the failed
    // trace, so the count also shows that nothing was left in it.
    EXPECT_EQ(path.count(), 5);
    EXPECT_EQ(object_list.trace_outline(1, LAYERSET(LAYER_BOARD_EDGE), path), 0) << "none is tagged";
}
