// A small board written as a region file, checked against a reviewed expected file in
// tests/data (it stands with routing's tests for its zone, routing's kind): reading the expected
// text must give every field its value, and writing must give the expected text line for line,
// so a field that writer and reader both move is caught.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/numformat.h"
#include "layout/component.h"
#include "layout/designdoc.h"
#include "layout/gbox.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/padobject.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/regionfile.h"
#include "layout/styletable.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/expectedtext.h"
#include "layout/tracestyle.h"
#include "routing/zone.h"

namespace {

// Walks the global object_list from head to its null end, so the result keeps list order. The
// dynamic_cast also accepts classes derived from T. The pointers are to the objects in the list
// itself, not copies, so they are good only while those objects live.
template <class T> std::vector<T*> objects_of() {
    std::vector<T*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
}

// Wide enough to hold everything populate() places, whose coordinates run from -700000 to 4000000.
// The area is part of the text too: the reading test expects it back.
const BOX REGION_AREA(-3000000, -3000000, 5000000, 5000000);

class REGIONTEXT : public BOARD {
protected:
    // The board of small_board.rgn: a component of a two-pin package (its top silk a box), a
    // free pad, a box graphic, a hatched zone, a via and a track on each of Top Copper and Top
    // Silk.
    static void populate() {
        PACKAGE* r2 =
            cached(collect("R2", {0, 0, 0, 0}, {{{-50000, 0}, 0, "1"}, {{50000, 0}, 0, "2"}}, true, false));
        // Rotation is in tenths of a degree, so 900 is a quarter turn: the package's pins, 50000
        // either side of its origin in x, end up 50000 either side of 500000 in y.
        auto* r1 =
            new COMPONENT("R1", "10k", r2, LAYERSET(LAYER_TOP_SILK), TRANSFORM{1000000, 500000, 900, 0});
        // Label placements are in board coordinates, not relative to the component: 650000 is its
        // y of 500000 plus 150000.
        r1->reference_label.placement = TRANSFORM{1000000, 650000, 0, 0};
        r1->value_label.placement = TRANSFORM{1000000, 350000, 0, 0};
        r1->attach();
        auto* tp = new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 2000000, 2000000, 450, 1);
        tp->set_name("TP1");
        tp->attach();
        (new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK),
                           new GBOX(BOX(-300000, -300000, 300000, 200000), nullptr)))
            ->attach();
        ZONE* zone = ZONE::ZONE_copy(nullptr);
        zone->layer = LAYER_BOTTOM_COPPER;
        zone->layers = LAYERSET(LAYER_BOTTOM_COPPER);
        zone->zone_type = ZONE_HATCHED;
        zone->isolate_tracks = 1;
        // Differs on purpose from what reading gives back: the reading test expects 0 from the
        // same expected text.
        zone->drop_unconnected = 1;
        zone->set_zone_style("V40");
        zone->set_relief_style("T10");
        zone->set_net_name("GND");
        zone->clearance = 25400;
        zone->hatch_step = 50800;
        // The box goes into outline_path first, and flatten_outline() then derives the plain
        // points of outline from it, so the order of the two calls matters.
        zone->outline_path.set_box(BOX(2000000, 2000000, 4000000, 4000000));
        zone->flatten_outline();
        zone->attach();
        // Style 2 is the one the reading test knows by its name, V40.
        free_pad(2500000, 2500000, 2, LAYERSET_ALL_COPPER);
        // Starts at (1000000, 550000), exactly where the turned second pin of R1 lies.
        TRACK* linked = track(LAYER_TOP_COPPER, {{1000000, 550000}, {1500000, 550000}, {1500000, 900000}});
        linked->end_link = 3;
        track(LAYER_TOP_SILK, {{0, -700000}, {700000, -700000}});
    }
    static std::string exported() {
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. A
        // failed write is recorded and the text so far is still returned for comparison.
        MEMSTREAM s;
        EXPECT_TRUE(write_region_stream(s, REGION_AREA, nullptr));
        return text_of(s);
    }
    // GoogleTest builds a new fixture for each test, so no document is shared between them. As a
    // member of the derived class it is built after BOARD and destroyed before it.
    DESIGNDOC doc_;
};

} // namespace

TEST_F(REGIONTEXT, ASmallBoardIsWrittenAsTheExpectedText) {
    populate();
    const std::string expected = data_file("small_board.rgn");
    // Without this stop, an empty expected text would match an empty export.
    ASSERT_FALSE(expected.empty());
    const std::string got = exported();
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);
}

TEST_F(REGIONTEXT, TheExpectedTextReadsFieldByField) {
    BOX area;
    // populate() is not called here, so the objects counted below come from the file. The path is
    // joined at compile time, which needs QUOR_TEST_DATA_DIR to be a string literal.
    ASSERT_TRUE(read_region_file(doc_, QUOR_TEST_DATA_DIR "/small_board.rgn", 1, &area));
    EXPECT_EQ(area, REGION_AREA);

    const auto components = objects_of<COMPONENT>();
    ASSERT_EQ(components.size(), 1u);
    const COMPONENT* r1 = components[0];
    EXPECT_EQ(r1->placement.x, 1000000);
    EXPECT_EQ(r1->placement.y, 500000);
    EXPECT_EQ(r1->placement.rotation, 900);
    // Compares the whole mask, so an extra layer fails just as a missing one does.
    EXPECT_EQ(r1->layers.value, static_cast<uint32_t>(LAYER_TOP_SILK));
    EXPECT_STREQ(r1->reference_label.text, "R1");
    EXPECT_EQ(r1->reference_label.placement.y, 650000);
    // populate() sets only the placement of the labels, so these sizes and the flags are what a
    // new component's labels carry into the text.
    EXPECT_EQ(r1->reference_label.style.width, 40000);
    EXPECT_EQ(r1->reference_label.style.height, 50800);
    EXPECT_EQ(r1->reference_label.flags, 10);
    EXPECT_STREQ(r1->value_label.text, "10k");
    EXPECT_EQ(r1->value_label.placement.y, 350000);
    EXPECT_EQ(r1->value_label.style.width, 30000);
    EXPECT_EQ(r1->value_label.style.height, 40640);
    // The package built from the component's parts, in its own frame.
    ASSERT_NE(r1->package, nullptr);
    EXPECT_STREQ(r1->package->name(), "R2");
    ASSERT_EQ(r1->package->pin_count, 2);
    EXPECT_STREQ(r1->package->pins[0].name, "1");
    // Offsets free of the component's position and quarter turn, as populate() gave them to the
    // package.
    EXPECT_EQ(r1->package->pins[0].pad.x, -50000);
    EXPECT_EQ(r1->package->pins[0].pad.y, 0);
    EXPECT_EQ(r1->package->pins[1].pad.x, 50000);
    ASSERT_NE(r1->package->layers[PACKAGE_TOP_SILK], nullptr);
    ASSERT_EQ(r1->package->layers[PACKAGE_TOP_SILK]->members.count(), 1);
    const auto* silk = dynamic_cast<const GBOX*>(r1->package->layers[PACKAGE_TOP_SILK]->members[0]);
    ASSERT_NE(silk, nullptr);
    // The box is centred on the origin and reaches 50800 past the pins: 50000 + 50800 = 100800 to
    // each side, hence a width of 201600.
    EXPECT_EQ(silk->placement.x, -100800);
    EXPECT_EQ(silk->placement.y, -50800);
    EXPECT_EQ(silk->width, 201600);
    EXPECT_EQ(silk->height, 101600);
    ASSERT_EQ(r1->pin_count, 2);
    EXPECT_EQ(r1->pins[0].x, 1000000);
    // The pin at (-50000, 0) turned by 90 degrees becomes (0, -50000); adding the placement
    // (1000000, 500000) gives (1000000, 450000).
    EXPECT_EQ(r1->pins[0].y, 450000);
    EXPECT_EQ(r1->pins[0].rotation, 900);
    EXPECT_EQ(r1->pins[1].y, 550000);
    // Pins keep their own layers, although the component itself is on Top Silk only.
    EXPECT_EQ(r1->pins[1].layers.value, LAYERSET_ALL_COPPER);

    const auto pads = objects_of<PADOBJECT>();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_STREQ(pads[0]->name, "TP1");
    ASSERT_NE(pads[0]->pad, nullptr);
    EXPECT_EQ(pads[0]->pad->x, 2000000);
    EXPECT_EQ(pads[0]->pad->y, 2000000);
    EXPECT_EQ(pads[0]->pad->rotation, 450);
    EXPECT_EQ(pads[0]->pad->layers.value, static_cast<uint32_t>(LAYER_TOP_COPPER));
    EXPECT_STREQ(pad_styles.style(pads[0]->pad->style)->name(), "SMD");

    const auto graphics = objects_of<GRAPHICOBJECT>();
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0]->layers.value, static_cast<uint32_t>(LAYER_TOP_SILK));
    BOX bounds;
    graphics[0]->get_bounds(bounds, 0);
    // The box is uneven in y, -300000 to 200000, so a mirrored or shifted box would show here.
    EXPECT_EQ(bounds, BOX(-300000, -300000, 300000, 200000));

    const auto zones = objects_of<ZONE>();
    ASSERT_EQ(zones.size(), 1u);
    const ZONE* zone = zones[0];
    EXPECT_EQ(zone->layer, LAYER_BOTTOM_COPPER);
    EXPECT_EQ(zone->zone_type, ZONE_HATCHED);
    EXPECT_EQ(zone->isolate_tracks, 1);
    EXPECT_EQ(zone->use_reliefs, 1);
    EXPECT_EQ(zone->drop_unconnected, 0) << "region files do not carry it";
    EXPECT_STREQ(zone->zone_style, "V40");
    EXPECT_STREQ(zone->relief_style, "T10");
    EXPECT_STREQ(zone->net_name, "GND");
    EXPECT_EQ(zone->clearance, 25400);
    EXPECT_EQ(zone->hatch_step, 50800);
    // Four points for a box: the closing corner is not repeated.
    ASSERT_EQ(zone->outline.count(), 4);
    EXPECT_EQ(zone->outline.at(0), (POINT{2000000, 4000000}));
    EXPECT_EQ(zone->outline.at(1), (POINT{4000000, 4000000}));
    EXPECT_EQ(zone->outline.at(2), (POINT{4000000, 2000000}));

    std::vector<PADREC*> vias;
    copper_store.for_each_pad([&](PADREC* p) {
        // Pads that belong to an object are skipped, which leaves the free ones; the count of one
        // below relies on it.
        if (!p->is_owned()) vias.push_back(p);
    });
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_EQ(vias[0]->x, 2500000);
    EXPECT_EQ(vias[0]->y, 2500000);
    // Compared by name, so the test does not depend on the number the style has in the table after
    // reading.
    EXPECT_STREQ(pad_styles.style(vias[0]->style)->name(), "V40");

    std::vector<TRACK*> top, silk_tracks;
    // Tracks are visited one layer at a time. The lambdas only collect, since a fatal assertion
    // inside one would leave the lambda and not the test.
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) { top.push_back(t); });
    copper_store.for_each_track(LAYER_TOP_SILK, [&](TRACK* t) { silk_tracks.push_back(t); });
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->segments, 2);
    EXPECT_EQ(top[0]->first(), (POINT{1000000, 550000}));
    EXPECT_EQ(top[0]->vertices()[1], (POINT{1500000, 550000}));
    EXPECT_EQ(top[0]->last(), (POINT{1500000, 900000}));
    EXPECT_EQ(top[0]->end_link, 0) << "the letter P is not read back";
    ASSERT_EQ(silk_tracks.size(), 1u);
    EXPECT_EQ(silk_tracks[0]->first(), (POINT{0, -700000}));
    EXPECT_EQ(silk_tracks[0]->last(), (POINT{700000, -700000}));
}
