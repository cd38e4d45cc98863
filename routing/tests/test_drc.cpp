// The design rule check on small boards with known violations: which pairs give markers, how
// they are named and measured, what is never an obstacle, and that markers neither repeat nor
// survive saving.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/stringstream.h"
#include "layout/clearcircle.h"
#include "layout/clearseg.h"
#include "layout/designdoc.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/layoutfile.h"
#include "layout/regionfile.h"
#include "layout/regionwriter.h"
#include "layout/tests/design_fixture.h"
#include "output/testdevices/recorddvc.h"
#include "routing/drccheck.h"
#include "routing/drcerrors.h"
#include "routing/drcmarker.h"
#include "routing/drcsearch.h"
#include "routing/tests/markers.h"

namespace {

constexpr int32_t TH = LENGTH_MIL;
const LAYERSET TOP(0u), BOTTOM(15u), ALL_COPPER(LAYERSET_ALL_COPPER);

class DRC : public DESIGN {
protected:
    void SetUp() override {
        DESIGN::SetUp();
        signal_ = strategy_table.make("SIGNAL"); // 10 th, and 15 th to graphics and edges
        a_ = net_table.intern("A");
        b_ = net_table.intern("B");
    }
    void TearDown() override {
        drc_errors().clear();
        DESIGN::TearDown();
    }

public:
    std::vector<FOUND> run() {
        EXPECT_EQ(drc_run(doc_), 1);
        return listed();
    }
    // An object with one pin of the style at the point on the layers.
    TESTOBJECT* part(POINT at, uint16_t style, LAYERSET on, NET net, const char* reference = "U1") {
        auto* o = new TESTOBJECT(BOX(at.x - 1000, at.y - 1000, at.x + 1000, at.y + 1000), reference);
        o->add_pins({at}, style, on);
        o->pin(0)->net = net;
        object_list.add(o);
        return o;
    }
    GRAPHICOBJECT* line_on(int layer, SEGMENT s) {
        auto* g = new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(layer)), new GLINE(s, nullptr));
        object_list.add(g);
        return g;
    }

    DESIGNDOC doc_;
    STRATEGY* signal_ = nullptr;
    NET a_ = nullptr, b_ = nullptr;
};

} // namespace

TEST_F(DRC, ACleanBoardHasNoMarkers) {
    // Two vias 100 th apart with a 10 th track from each, on two nets, all far apart.
    free_pad(0, 0, 2, ALL_COPPER, a_);
    free_pad(254000, 0, 2, ALL_COPPER, b_);
    track(0, {{0, 0}, {0, 254000}}, a_);
    track(0, {{254000, 0}, {254000, 254000}}, b_);
    line_on(LAYER_TOP_SILK, SEGMENT{{0, 10000}, {254000, 10000}}); // silk crosses both: no obstacle
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(live_markers(), 0);
}

TEST_F(DRC, PairsThatComeTooClose) {
    // Each case: the pad or track of net A first (its group is checked first), then net B's.
    struct CASE {
        const char* what;
        void (*build)(DRC&, NET, NET);
        std::vector<FOUND> expected;
    } cases[] = {
        {"track passing a pad",
         [](DRC&, NET a, NET b) {
             free_pad(0, 0, 2, ALL_COPPER, a); // V40: radius 20 th
             track(0, {{-200000, 65000}, {200000, 65000}}, b);
         },
         // 65000 - 50800 - 12700 = 1500 between the copper.
         {{"PAD-TRACE", 10 * TH, 1500}}},
        {"pads touching",
         [](DRC&, NET a, NET b) {
             free_pad(0, 0, 2, TOP, a);
             free_pad(101600, 0, 2, TOP, b);
         },
         {{"PAD-PAD", 10 * TH, 0}}},
        {"tracks on one layer",
         [](DRC&, NET a, NET b) {
             track(0, {{0, 0}, {500000, 0}}, a);
             track(0, {{0, 40000}, {500000, 40000}}, b);
         },
         {{"TRACE-TRACE", 10 * TH, 40000 - 25400}}},
        {"tracks across layers",
         [](DRC&, NET a, NET b) {
             track(0, {{0, 0}, {500000, 0}}, a);
             track(15, {{0, 0}, {500000, 0}}, b);
         },
         {}},
        {"tracks crossing",
         [](DRC&, NET a, NET b) {
             track(0, {{0, 0}, {500000, 500000}}, a);
             track(0, {{0, 500000}, {500000, 0}}, b);
         },
         {{"TRACE-TRACE", 10 * TH, -25400}}},
        {"a track past a pin's drill hole where the pin has no copper",
         [](DRC& t, NET a, NET b) {
             t.part({0, 0}, 0, TOP, a); // C60 pin on top only, 30 th hole
             track(15, {{-200000, 45000}, {200000, 45000}}, b);
         },
         // The hole's edge at 38100, the track's at 45000 - 12700: 15 th to an edge is required.
         {{"EDGE-TRACE", 15 * TH, 45000 - 12700 - 38100}}},
        {"a track past a keep-out line",
         [](DRC& t, NET a, NET) {
             track(7, {{0, 0}, {500000, 0}}, a);
             t.line_on(LAYER_KEEPOUT, SEGMENT{{0, 30000}, {500000, 30000}});
         },
         {{"TRACE-EDGE", 15 * TH, 30000 - 12700}}},
        {"a pad by the board edge",
         [](DRC& t, NET a, NET) {
             free_pad(0, 0, 2, TOP, a);
             t.line_on(LAYER_BOARD_EDGE, SEGMENT{{-500000, 80000}, {500000, 80000}});
         },
         {{"PAD-EDGE", 15 * TH, 80000 - 50800}}},
        {"a copper graphic of another item",
         [](DRC& t, NET a, NET) {
             free_pad(0, 0, 2, TOP, a);
             t.line_on(0, SEGMENT{{-500000, 60000}, {500000, 60000}});
         },
         {{"PAD-GRAPHIC", 15 * TH, 60000 - 50800}}},
        {"graphics on silk and mechanical layers",
         [](DRC& t, NET a, NET) {
             free_pad(0, 0, 2, ALL_COPPER, a);
             t.line_on(LAYER_TOP_SILK, SEGMENT{{-500000, 0}, {500000, 0}});
             t.line_on(LAYER_MECH_1, SEGMENT{{-500000, 0}, {500000, 0}});
         },
         {}},
    };
    for (const CASE& c : cases) {
        reset_design();
        SetUp();
        c.build(*this, a_, b_);
        EXPECT_EQ(run(), c.expected) << c.what;
        EXPECT_EQ(live_markers(), static_cast<int>(c.expected.size())) << c.what;
        drc_errors().clear();
    }
}

TEST_F(DRC, OneHundredUnitsShortIsStillClear) {
    // Two vias whose copper is 10 th apart less the shortfall.
    for (int32_t shortfall : {0, 100, 101, 2540}) {
        reset_design();
        SetUp();
        free_pad(0, 0, 2, TOP, a_);
        free_pad(101600 + 10 * TH - shortfall, 0, 2, TOP, b_);
        const auto found = run();
        if (shortfall <= 100) {
            EXPECT_TRUE(found.empty()) << shortfall;
        } else {
            EXPECT_EQ(found, (std::vector<FOUND>{{"PAD-PAD", 10 * TH, 10 * TH - shortfall}})) << shortfall;
        }
        drc_errors().clear();
    }
}

TEST_F(DRC, CopperOfOneGroupNeverMeetsItself) {
    // Two vias of net A joined by a track, overlapping: one group.
    free_pad(0, 0, 2, ALL_COPPER, a_);
    free_pad(50000, 0, 2, ALL_COPPER, a_);
    track(0, {{0, 0}, {50000, 0}}, a_);
    EXPECT_TRUE(run().empty());
}

TEST_F(DRC, CopperNoPadReachesIsCheckedToo) {
    // Two pieces of track without pads, of two nets, crossing: a group each.
    track(3, {{0, 0}, {100000, 100000}}, a_);
    track(3, {{0, 100000}, {100000, 0}}, b_);
    const auto found = run();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "TRACE-TRACE");
    const DRCMARKER* m = drc_errors().marker_at(0);
    EXPECT_EQ(m->end1, POINT({50000, 50000})) << "crossing segments meet at the crossing point";
    EXPECT_EQ(m->end2, POINT({50000, 50000}));
}

TEST_F(DRC, WithoutStrategiesOnlyCopperOverlappingByMoreThanTheToleranceViolates) {
    // No strategy demands anything, so only copper edges that overlap count: filled shapes
    // overlapping measure 0 between them (their centre geometries touch), tracks less their
    // half widths.
    strategy_table.clear();
    EXPECT_EQ(largest_clearance(), 0);
    free_pad(0, 0, 2, TOP, a_);
    free_pad(101600 + 1, 0, 2, TOP, b_); // 1 unit apart
    free_pad(0, 600000, 2, TOP, a_);
    free_pad(100000, 600000, 2, TOP, b_); // overlapping
    track(5, {{0, 0}, {500000, 0}}, a_);
    track(5, {{0, 25400 + 1}, {500000, 25400 + 1}}, b_); // 1 unit apart
    track(6, {{0, 0}, {500000, 0}}, a_);
    track(6, {{0, 25400 - 101}, {500000, 25400 - 101}}, b_); // 101 overlapping
    EXPECT_EQ(run(), (std::vector<FOUND>{{"TRACE-TRACE", 0, -101}}));
}

TEST_F(DRC, LargestClearanceOverEveryStrategy) {
    STRATEGY* power = strategy_table.make("POWER");
    power->clearance[CLEAR_EDGE] = 40 * TH;
    EXPECT_EQ(largest_clearance(), 40 * TH);
    power->clearance[CLEAR_EDGE] = 0;
    EXPECT_EQ(largest_clearance(), 15 * TH);
}

TEST_F(DRC, ASecondRunGivesTheSameMarkers) {
    free_pad(0, 0, 2, TOP, a_);
    free_pad(101600, 0, 2, TOP, b_);
    track(0, {{0, 0}, {0, 300000}}, a_);
    track(0, {{30000, 100000}, {30000, 300000}}, b_);
    const auto first = run();
    ASSERT_EQ(first.size(), 2u);
    std::vector<POINT> ends;
    for (int32_t i = 0; i < drc_errors().count(); ++i)
        ends.push_back(drc_errors().marker_at(i)->end1);
    EXPECT_EQ(run(), first);
    EXPECT_EQ(live_markers(), 2) << "the first run's markers went before the second began";
    for (int32_t i = 0; i < drc_errors().count(); ++i)
        EXPECT_EQ(drc_errors().marker_at(i)->end1, ends[static_cast<size_t>(i)]);
}

TEST_F(DRC, ClearingTheListDeletesTheMarkersAndDeletingOneRemovesItsRow) {
    free_pad(0, 0, 2, TOP, a_);
    free_pad(101600, 0, 2, TOP, b_);
    free_pad(0, 500000, 2, TOP, a_);
    free_pad(101600, 500000, 2, TOP, b_);
    ASSERT_EQ(run().size(), 2u);
    DRCMARKER* first = drc_errors().marker_at(0);
    DRCMARKER* second = drc_errors().marker_at(1);
    const uint32_t serial = first->serial;
    EXPECT_EQ(find_drc_marker(serial), first);
    first->detach(); // deleted on the board like any object
    EXPECT_EQ(drc_errors().count(), 1);
    EXPECT_EQ(drc_errors().marker_at(0), second);
    EXPECT_EQ(find_drc_marker(serial), nullptr) << "a deleted marker is not found again";
    drc_errors().clear();
    EXPECT_EQ(drc_errors().count(), 0);
    EXPECT_EQ(live_markers(), 0);
}

TEST_F(DRC, MarkersAreNeverSaved) {
    free_pad(0, 0, 2, TOP, a_);
    free_pad(101600, 0, 2, TOP, b_);
    ASSERT_EQ(run().size(), 1u);
    ASSERT_EQ(live_markers(), 1);
    MEMSTREAM file;
    file.set_flags(STREAM_PORTABLE);
    ASSERT_EQ(layout_write(doc_, file), 1);
    // The region file holds nothing of a marker.
    MEMSTREAM region;
    {
        REGIONWRITER writer(region);
        write_region_objects(writer, nullptr);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(region.data()), static_cast<size_t>(region.size())),
              "\n*OBJECTS\n*END_OBJECTS\n");
    file.seek(0, 0);
    ASSERT_EQ(layout_read(doc_, file), 1);
    EXPECT_EQ(live_markers(), 0);
    EXPECT_EQ(drc_errors().count(), 0) << "the old markers went with the old design";
}

TEST_F(DRC, OnlineCheckOfOneSegment) {
    PADREC* near = free_pad(100000, 30000, 2, TOP, b_);
    free_pad(100000, -30000, 2, TOP, a_);
    track(0, {{0, 45000}, {200000, 45000}}, b_);
    const CLEARSEG probe(SHAPE_TRACE, signal_, TOP, SEGMENT{{0, 0}, {200000, 0}}, 10 * TH);
    SHAPELIST offenders;
    // Net A's pad is the probe's own; B's pad and track are too near.
    EXPECT_EQ(drc_check_item(probe, a_, &offenders), 2);
    EXPECT_EQ(offenders.count(), 2);
    EXPECT_EQ(drc_check_item(probe, a_, nullptr), 2);
    EXPECT_EQ(drc_check_item(probe, nullptr, nullptr), 3);
    near->set_tagged(1);
    EXPECT_EQ(drc_check_item(probe, a_, nullptr), 1) << "tagged copper is left out";
    near->set_tagged(0);
    // Copper without a net joined to tagged copper is the probe's own; alone it offends.
    reset_design();
    SetUp();
    PADREC* own = free_pad(0, 0, 2, TOP, nullptr);
    PADREC* loose = free_pad(100000, 30000, 2, TOP, nullptr);
    track(0, {{0, 0}, {100000, 30000}}, nullptr);
    const CLEARSEG past(SHAPE_TRACE, signal_, TOP, SEGMENT{{100000, 0}, {100000, 0}}, 10 * TH);
    EXPECT_EQ(drc_check_item(past, nullptr, nullptr), 2);
    own->set_tagged(1);
    EXPECT_EQ(drc_check_item(past, nullptr, nullptr), 0) << "joined to the tagged pad: excused";
    own->set_tagged(0);
    loose->net = b_;
    EXPECT_EQ(drc_check_item(past, nullptr, nullptr), 2) << "named copper is never excused";
}

TEST_F(DRC, TheNeighbourSearchFindsEveryExtentThatMeetsTheBox) {
    // A 40 x 60 th pad turned 45 degrees reaches 35.4 th from its centre on each axis; a 10 th
    // track's copper 5 th from its centre line.
    PADREC* turned = free_pad(0, 0, 1, TOP, a_);
    turned->rotation = 450;
    turned->extent = turned->extent_of(0);
    TRACK* t = track(0, {{200000, -100000}, {200000, 100000}}, b_);
    const DRCSEARCH search(1);
    struct CASE {
        BOX box;
        bool pad, track;
    } cases[] = {
        {BOX(88000, -1000, 90000, 1000), true, false},  // inside the pad's extent
        {BOX(91000, -1000, 92000, 1000), false, false}, // beyond it
        {BOX(187000, 0, 187400, 10), false, true},      // over the track's copper edge (187300)
        {BOX(180000, 0, 185000, 10), false, false},     // short of it
        {BOX(-10, 110000, 10, 120000), false, false},   // above both
    };
    for (const CASE& c : cases) {
        std::vector<PADREC*> pads;
        std::vector<TRACK*> tracks;
        search.pads_in(c.box, pads);
        search.tracks_in(0, c.box, tracks);
        EXPECT_EQ(pads == std::vector<PADREC*>{turned}, c.pad) << c.box.x1;
        EXPECT_EQ(pads.empty(), !c.pad) << c.box.x1;
        EXPECT_EQ(tracks == std::vector<TRACK*>{t}, c.track) << c.box.x1;
        EXPECT_EQ(tracks.empty(), !c.track) << c.box.x1;
    }
}

TEST_F(DRC, TheMarkerObject) {
    const CLEARSEG track_shape(SHAPE_TRACE, signal_, LAYERSET(3u), SEGMENT{{0, 100000}, {400000, 100000}}, 0);
    const CLEARCIRCLE hole(SHAPE_EDGE, nullptr, ALL_COPPER, {200000, 0}, 50000, 1, 0);
    DRCMARKER m(track_shape, hole, 15 * TH, 50000);
    EXPECT_STREQ(m.name, "TRACE-EDGE");
    EXPECT_EQ(m.layers, ALL_COPPER);
    EXPECT_EQ(m.end1, POINT({200000, 100000}));
    EXPECT_EQ(m.end2, POINT({200000, 50000}));
    BOX b;
    EXPECT_EQ(m.get_bounds(b, BOUNDS_BODY),
              BOX(200000 - 127000, 75000 - 127000, 200000 + 127000, 75000 + 127000));
    const BOX body = b;
    m.get_bounds(b, BOUNDS_ALL);
    EXPECT_TRUE(b.contains_box(body));
    m.move_by(TRANSFORM{1000, -1000, 0, 0});
    EXPECT_EQ(m.end1, POINT({201000, 99000}));
    EXPECT_EQ(m.end2, POINT({201000, 49000}));
    // Drawn as a circle about the midpoint and a line between the ends: red and white untagged,
    // in the layers' colour when tagged or in another mode; not at all in mode 3 or above 6.
    RECORDDVC device;
    device.pass_through = false;
    m.draw_top_pass(device, 0);
    ASSERT_EQ(device.count("circle"), 1);
    ASSERT_EQ(device.count("line"), 1);
    EXPECT_EQ(device.lines("circle")[0], "circle 201000,74000 127000,127000 w0 penFF cFF");
    EXPECT_EQ(device.lines("line")[0], "line 201000,99000 201000,49000 w0 penFFFFFF cFFFFFF");
    for (int mode : {3, 7, 9}) {
        device.reset();
        m.draw_top_pass(device, mode);
        EXPECT_EQ(device.log.size(), 0u) << mode;
    }
    m.tag();
    device.reset();
    m.draw_top_pass(device, 0);
    EXPECT_EQ(device.lines("circle").size(), 1u);
    const std::string tagged_colour = "c" + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(ALL_COPPER.colour(0)));
        return std::string(hex);
    }();
    EXPECT_NE(device.lines("circle")[0].find(tagged_colour), std::string::npos)
        << "tagged: the layers' colour";
    m.validate();
    EXPECT_FALSE(m.tagged);
}
