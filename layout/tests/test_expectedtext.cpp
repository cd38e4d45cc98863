// Text files checked against reviewed expected files in tests/data: a small board written as a
// region file, and a style file with a style of every kind. Reading the expected text must give
// every field its value, and writing must give the expected text line for line, so a field that
// writer and reader both move is caught.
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
#include "layout/tracestyle.h"
#include "routing/zone.h"

namespace {

std::string data_file(const char* name) {
    std::ifstream in(std::string(QUOR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string text_of(MEMSTREAM& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

// The first line at which two texts differ, for a readable failure.
std::string first_line_difference(const std::string& expected, const std::string& got) {
    std::istringstream a(expected), b(got);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, x));
        const bool more_b = static_cast<bool>(std::getline(b, y));
        if (!more_a && !more_b) return "none";
        if (!more_a || !more_b || x != y)
            return "line " + std::to_string(line) + ": expected [" + (more_a ? x : "") + "] got [" +
                   (more_b ? y : "") + "]";
    }
}

template <class T> std::vector<T*> objects_of() {
    std::vector<T*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
}

const BOX REGION_AREA(-3000000, -3000000, 5000000, 5000000);

class REGIONTEXT : public BOARD {
protected:
    // The board of small_board.rgn: a component of a two-pin package (its top silk a box), a
    // free pad, a box graphic, a hatched zone, a via and a track on each of Top Copper and Top
    // Silk.
    static void populate() {
        PACKAGE* r2 =
            cached(collect("R2", {0, 0, 0, 0}, {{{-50000, 0}, 0, "1"}, {{50000, 0}, 0, "2"}}, true, false));
        auto* r1 =
            new COMPONENT("R1", "10k", r2, LAYERSET(LAYER_TOP_SILK), TRANSFORM{1000000, 500000, 900, 0});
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
        zone->drop_unconnected = 1;
        zone->set_zone_style("V40");
        zone->set_relief_style("T10");
        zone->set_net_name("GND");
        zone->clearance = 25400;
        zone->hatch_step = 50800;
        zone->outline_path.set_box(BOX(2000000, 2000000, 4000000, 4000000));
        zone->flatten_outline();
        zone->attach();
        free_pad(2500000, 2500000, 2, LAYERSET_ALL_COPPER);
        TRACK* linked = track(LAYER_TOP_COPPER, {{1000000, 550000}, {1500000, 550000}, {1500000, 900000}});
        linked->end_link = 3;
        track(LAYER_TOP_SILK, {{0, -700000}, {700000, -700000}});
    }
    static std::string exported() {
        MEMSTREAM s;
        EXPECT_TRUE(write_region_stream(s, REGION_AREA, nullptr));
        return text_of(s);
    }
    DESIGNDOC doc_;
};

} // namespace

TEST_F(REGIONTEXT, ASmallBoardIsWrittenAsTheExpectedText) {
    populate();
    const std::string expected = data_file("small_board.rgn");
    ASSERT_FALSE(expected.empty());
    const std::string got = exported();
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);
}

TEST_F(REGIONTEXT, TheExpectedTextReadsFieldByField) {
    BOX area;
    ASSERT_TRUE(read_region_file(doc_, QUOR_TEST_DATA_DIR "/small_board.rgn", 1, &area));
    EXPECT_EQ(area, REGION_AREA);

    const auto components = objects_of<COMPONENT>();
    ASSERT_EQ(components.size(), 1u);
    const COMPONENT* r1 = components[0];
    EXPECT_EQ(r1->placement.x, 1000000);
    EXPECT_EQ(r1->placement.y, 500000);
    EXPECT_EQ(r1->placement.rotation, 900);
    EXPECT_EQ(r1->layers.value, static_cast<uint32_t>(LAYER_TOP_SILK));
    EXPECT_STREQ(r1->reference_label.text, "R1");
    EXPECT_EQ(r1->reference_label.placement.y, 650000);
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
    EXPECT_EQ(r1->package->pins[0].pad.x, -50000);
    EXPECT_EQ(r1->package->pins[0].pad.y, 0);
    EXPECT_EQ(r1->package->pins[1].pad.x, 50000);
    ASSERT_NE(r1->package->layers[PACKAGE_TOP_SILK], nullptr);
    ASSERT_EQ(r1->package->layers[PACKAGE_TOP_SILK]->members.count(), 1);
    const auto* silk = dynamic_cast<const GBOX*>(r1->package->layers[PACKAGE_TOP_SILK]->members[0]);
    ASSERT_NE(silk, nullptr);
    EXPECT_EQ(silk->placement.x, -100800);
    EXPECT_EQ(silk->placement.y, -50800);
    EXPECT_EQ(silk->width, 201600);
    EXPECT_EQ(silk->height, 101600);
    ASSERT_EQ(r1->pin_count, 2);
    EXPECT_EQ(r1->pins[0].x, 1000000);
    EXPECT_EQ(r1->pins[0].y, 450000);
    EXPECT_EQ(r1->pins[0].rotation, 900);
    EXPECT_EQ(r1->pins[1].y, 550000);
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
    EXPECT_EQ(bounds, BOX(-300000, -300000, 300000, 200000));

    const auto zones = objects_of<ZONE>();
    ASSERT_EQ(zones.size(), 1u);
    const ZONE* zone = zones[0];
    EXPECT_EQ(zone->layer, LAYER_BOTTOM_COPPER);
    EXPECT_EQ(zone->zone_type, ZONE_HATCHED);
    EXPECT_EQ(zone->isolate_tracks, 1);
    EXPECT_EQ(zone->drop_unconnected, 1);
    EXPECT_STREQ(zone->zone_style, "V40");
    EXPECT_STREQ(zone->relief_style, "T10");
    EXPECT_STREQ(zone->net_name, "GND");
    EXPECT_EQ(zone->clearance, 25400);
    EXPECT_EQ(zone->hatch_step, 50800);
    ASSERT_EQ(zone->outline.count(), 4);
    EXPECT_EQ(zone->outline.at(0), (POINT{2000000, 4000000}));
    EXPECT_EQ(zone->outline.at(1), (POINT{4000000, 4000000}));
    EXPECT_EQ(zone->outline.at(2), (POINT{4000000, 2000000}));

    std::vector<PADREC*> vias;
    copper_store.for_each_pad([&](PADREC* p) {
        if (!p->is_owned()) vias.push_back(p);
    });
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_EQ(vias[0]->x, 2500000);
    EXPECT_EQ(vias[0]->y, 2500000);
    EXPECT_STREQ(pad_styles.style(vias[0]->style)->name(), "V40");

    std::vector<TRACK*> top, silk_tracks;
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

namespace {
// One pad style's fields as the expected style file gives them, in thou.
struct PADFIELDS {
    const char* name;
    int32_t type;
    int32_t width, height, hole, guard, mark;
};
constexpr int32_t TH = 2540;
} // namespace

TEST(STYLETEXT, AStyleOfEveryKindReadsFieldByFieldAndIsWrittenBackAsTheFile) {
    const std::string expected = data_file("every_kind.sty");
    ASSERT_FALSE(expected.empty());
    MEMSTREAM in;
    in.write(expected.data(), static_cast<int>(expected.size()));
    in.rewind();
    STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
    pads.read_section(in, nullptr);
    traces.read_section(in, nullptr);

    const PADFIELDS fields[] = {
        {"C60", STYLE_CPAD, 60 * TH, 60 * TH, 30 * TH, 10 * TH, 24 * TH},
        {"S60", STYLE_SPAD, 60 * TH, 60 * TH, 32 * TH, 8 * TH, 20 * TH},
        {"D60", STYLE_DPAD, 60 * TH, 100 * TH, 36 * TH, 6 * TH, 16 * TH},
        {"EC1", STYLE_ECPAD, 60 * TH, 400 * TH, 0, 12 * TH, 0},
        {"CS40", STYLE_CSMPAD, 40 * TH, 40 * TH, 0, 5 * TH, 0},
        {"R1", STYLE_RSMPAD, 40 * TH, 60 * TH, 0, -2 * TH, 0},
        {"P3", STYLE_PSMPAD, 0, 0, 0, 4 * TH, 0},
        {"K1", STYLE_STACK, 0, 0, 36 * TH, PAD_DEFAULT_GUARD, 22 * TH},
        {"K2", STYLE_STACK, 0, 0, 50800, PAD_DEFAULT_GUARD, 25400},
        {"K3", STYLE_STACK, 0, 0, 50800, PAD_DEFAULT_GUARD, 25400},
        {"V40", STYLE_CVIA, 40 * TH, 40 * TH, 20 * TH, 10 * TH, 14 * TH},
        {"SV40", STYLE_SVIA, 40 * TH, 40 * TH, 18 * TH, 6 * TH, 12 * TH},
    };
    ASSERT_EQ(pads.count(), static_cast<int32_t>(std::size(fields)));
    for (int32_t i = 0; i < pads.count(); ++i) {
        const PADFIELDS& f = fields[i];
        const PADSTYLE* p = pads.pad(i);
        EXPECT_STREQ(p->name(), f.name);
        EXPECT_EQ(p->type_code(), f.type) << f.name;
        if (f.type != STYLE_PSMPAD && f.type != STYLE_STACK) {
            EXPECT_EQ(p->width, f.width) << f.name;
            EXPECT_EQ(p->height, f.height) << f.name;
        }
        EXPECT_EQ(p->hole, f.hole) << f.name;
        EXPECT_EQ(p->guard, f.guard) << f.name;
        EXPECT_EQ(p->mark, f.mark) << f.name;
    }
    // The edge-connector finger: its origin half a width from the end at smaller y.
    const PADSTYLE* finger = pads.pad(3);
    EXPECT_EQ(finger->bounds(TRANSFORM{0, 0, 0, 0}), BOX(-30 * TH, -30 * TH, 30 * TH, 370 * TH));
    EXPECT_FALSE(finger->has_hole());
    EXPECT_TRUE(pads.pad(4)->is_smt());

    const auto* polygon = static_cast<const PSMPADSTYLE*>(pads.pad(6));
    ASSERT_EQ(polygon->polygon.count(), 3);
    EXPECT_EQ(polygon->polygon.points()[1], (POINT{40 * TH, 0}));
    EXPECT_EQ(polygon->polygon.points()[2], (POINT{0, 30 * TH}));

    const auto* hole = static_cast<const PADSTACK*>(pads.pad(7));
    EXPECT_EQ(hole->hole_kind, STACK_HOLE);
    EXPECT_EQ(hole->layer_style(0), pads.pad(0));
    EXPECT_EQ(hole->layer_style(1), nullptr);
    EXPECT_EQ(hole->layer_style(15), pads.pad(1));
    EXPECT_EQ(hole->layer_style(18), pads.pad(4));
    EXPECT_EQ(hole->layer_style(19), nullptr);
    EXPECT_EQ(hole->layer_style(21), pads.pad(5));
    const auto* slot = static_cast<const PADSTACK*>(pads.pad(8));
    EXPECT_EQ(slot->hole_kind, STACK_SLOT);
    EXPECT_EQ(slot->slot_a, 25 * TH);
    EXPECT_EQ(slot->slot_b, 50 * TH);
    EXPECT_EQ(slot->slot_c, 5 * TH);
    EXPECT_EQ(slot->layer_style(0), pads.pad(2));
    const auto* smt = static_cast<const PADSTACK*>(pads.pad(9));
    EXPECT_EQ(smt->hole_kind, STACK_SMT);
    EXPECT_EQ(smt->layer_style(0), pads.pad(5));
    EXPECT_EQ(smt->layer_style(18), pads.pad(4));
    EXPECT_EQ(smt->layer_style(20), pads.pad(5));
    EXPECT_EQ(smt->layer_style(21), nullptr);

    ASSERT_EQ(traces.count(), 2);
    EXPECT_STREQ(traces.trace(1)->name(), "T25");
    EXPECT_EQ(traces.trace(1)->width, 25 * TH);

    const int32_t previous = set_output_unit(TH);
    MEMSTREAM out;
    pads.write_section(out, "PAD STYLES");
    traces.write_section(out, "TRACE STYLES");
    set_output_unit(previous);
    const std::string got = text_of(out);
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);
}
