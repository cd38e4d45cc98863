/*
 * Places components made from small packages and checks where their pins, labels, silk and copper
 * end up. The tests share global state: the package and symbol caches, the netlist and unplaced
 * part tables, the copper store, the net table and the ratsnest. A netlist part is first entered
 * in netlist_parts and given its package, and then a component is built on it, because the
 * component takes its package and pin nets from the part. Components that get attached are made
 * with new, while those that are merely inspected live on the stack. Several tests compare a
 * second route to the same result, such as a record read back or a package remade from a placed
 * component.
 */
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/stringlist.h"
#include "layout/component.h"
#include "layout/gsymbol.h"
#include "layout/layouthooks.h"
#include "layout/pinname.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/messagelog.h"
#include "layout/textblock.h"

namespace {

using PLACED = std::tuple<int32_t, int32_t, int, int, uint32_t>; // x, y, rotation, mirror, layers

std::vector<PLACED> pins_of(const LAYOUTOBJECT& object) {
    PADREC* first = nullptr;
    int32_t n = 0;
    // get_pins is not callable on a const object, hence the cast. The pads are copied into plain
    // tuples, so a list taken here can still be compared after the component has been detached or
    // its pins replaced.
    const_cast<LAYOUTOBJECT&>(object).get_pins(first, n);
    std::vector<PLACED> out;
    for (int32_t i = 0; i < n; ++i)
        out.emplace_back(first[i].x, first[i].y, first[i].rotation, first[i].mirror, first[i].layers.value);
    return out;
}

// The live tracks of the store, as layer and vertices, in a stable order.
std::multiset<std::vector<int32_t>> live_tracks() {
    // A multiset keeps equal tracks apart, so copper laid twice counts as two, and its sorting
    // makes two snapshots comparable whatever order the store walks its tracks in.
    std::multiset<std::vector<int32_t>> out;
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            std::vector<int32_t> v{layer};
            // A track of n segments has n + 1 vertices, so the loop includes i == segments;
            // stopping earlier would leave the last end of the track out of the comparison.
            for (int32_t i = 0; i <= t->segments; ++i) {
                v.push_back(t->vertices()[i].x);
                v.push_back(t->vertices()[i].y);
            }
            out.insert(v);
        });
    return out;
}

// Rotation is in tenths of a degree, so upright means from 0 up to but not including 180 degrees:
// 900 reads upright, 1800 does not. A copy is normalised, which leaves the label itself untouched.
bool reads_upright(const LABEL& label) {
    TRANSFORM t = label.placement;
    t.normalise();
    return t.rotation >= 0 && t.rotation <= 1799;
}

class COMPONENTS : public BOARD {};

} // namespace

TEST_F(COMPONENTS, PlacementTurnsAndMirrorsThePinsAndLabelsAndChoosesTheSide) {
    // The third pin stands alone at y 200000 and the second has a rotation of its own, so a wrong
    // turn or a wrong mirror axis shows up in the pin list instead of cancelling out by symmetry.
    PACKAGE* p = cached(collect("MIX", {0, 0, 0, 0},
                                {{{-100000, 0}, 0, "1"}, {{100000, 0}, 1, "2", 900}, {{0, 200000}, 1, "3"}}));
    // Mirror 1 and 2 flip one axis each and put the part on the bottom. Mirror 3 flips both, which
    // amounts to a half turn, so that part stays on top.
    struct CASE {
        int16_t rotation, mirror;
        bool bottom;
    } cases[] = {{0, 0, false}, {900, 0, false}, {1800, 0, false}, {2700, 0, false},
                 {0, 1, true},  {900, 1, true},  {2700, 2, true},  {900, 3, false}};
    for (const CASE& c : cases) {
        const TRANSFORM at{1000000, -500000, c.rotation, c.mirror};
        COMPONENT part("U1", "74HC00", p,
                       LAYERSET(static_cast<uint32_t>(c.bottom ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK)), at);
        const std::string what =
            "rotation " + std::to_string(c.rotation) + " mirror " + std::to_string(c.mirror);
        // The expected pins are worked out from the package's own pads, position and layers
        // separately, because the through-hole rule below overrides just the layers.
        std::vector<PLACED> expected;
        for (int32_t i = 0; i < p->pin_count; ++i) {
            PADREC pad = p->pins[i].pad;
            pad.transform(at);
            LAYERSET l = p->pins[i].pad.layers;
            l.transform(at);
            if (p->pins[i].pad.style == 0)
                l = LAYERSET(LAYERSET_ALL_COPPER); // through-hole stays on all copper
            expected.emplace_back(pad.x, pad.y, pad.rotation, pad.mirror, l.value);
        }
        EXPECT_EQ(pins_of(part), expected) << what;
        // Surface-mount pins follow the side: top copper, or bottom copper when mirrored by one axis.
        EXPECT_EQ(part.pins[1].layers.value, c.bottom ? static_cast<uint32_t>(LAYER_BOTTOM_COPPER)
                                                      : static_cast<uint32_t>(LAYER_TOP_COPPER))
            << what;
        int32_t kind = -1;
        LAYERSET side;
        part.get_kind_and_layers(kind, side);
        EXPECT_EQ(kind, SELECT_COMPONENT) << what;
        EXPECT_EQ(side.value, c.bottom ? LAYERSET_BOTTOM_SIDE : LAYERSET_TOP_SIDE) << what;
        EXPECT_TRUE(reads_upright(part.reference_label) && reads_upright(part.value_label)) << what;
        // The placement that get_placement reports is the centre of the pins and not the package
        // origin, so the expected point is the centre of the package's pin box carried through the
        // same transform.
        TRANSFORM centre;
        part.get_placement(centre);
        BOX pin_box;
        POINT c0 = p->pin_box(pin_box).centre();
        c0.transform(at);
        EXPECT_EQ(POINT(centre.x, centre.y), c0) << what;
    }
}

TEST_F(COMPONENTS, TurningByAQuarterAboutThePinCentreKeepsTheLabelsUpright) {
    PACKAGE* p = cached(dil4(false));
    auto* part =
        new COMPONENT("R1", "10k", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {500000, 0, 0, 0});
    part->attach();
    TRANSFORM before;
    part->get_placement(before);
    for (int turn = 1; turn <= 4; ++turn) {
        // The x and y of 0 do not send the part to the origin: its pin centre must stay where it
        // was before the first turn. The fourth pass hands in 3600, a whole turn, which must leave
        // the labels upright as well.
        part->set_placement(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                            {0, 0, static_cast<int16_t>(900 * turn), 0});
        TRANSFORM now;
        part->get_placement(now);
        EXPECT_EQ(POINT(now.x, now.y), POINT(before.x, before.y)) << "the centre of the pins stays put";
        EXPECT_TRUE(reads_upright(part->reference_label)) << turn;
        EXPECT_TRUE(reads_upright(part->value_label)) << turn;
    }
    // Placed on the other side: the placement mirrors, the component lies on Bottom Silk.
    part->set_placement(LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)), {0, 0, 0, 1});
    // The side is checked through the layer and through the mirror, since the two have to agree
    // for a part on the bottom.
    EXPECT_TRUE(part->on_bottom());
    EXPECT_TRUE(part->flipped());
}

TEST_F(COMPONENTS, AMirroredComponentShowsItsTopSilkOnBottomSilk) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT top("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    COMPONENT bottom("U2", "", p, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)), {0, 0, 0, 1});
    // A point on the silk box's left edge (the box runs 50 800 outside the pins), clear of
    // the labels above and below it.
    const POINT edge{-150000 - 50800, 0};
    const LAYERSET top_silk(static_cast<uint32_t>(LAYER_TOP_SILK)),
        bottom_silk(static_cast<uint32_t>(LAYER_BOTTOM_SILK));
    // The probe lies at x = -150000 - 50800 = -200800. The value of d is set again before each
    // probe, so that nothing an earlier call left in it can decide the next result.
    int32_t d = 1000;
    EXPECT_EQ(top.hit_test(top_silk, edge.x, edge.y, d), 1);
    d = 1000;
    EXPECT_EQ(top.hit_test(bottom_silk, edge.x, edge.y, d), 0);
    d = 1000;
    EXPECT_EQ(bottom.hit_test(bottom_silk, edge.x, edge.y, d), 1);
    d = 1000;
    EXPECT_EQ(bottom.hit_test(top_silk, edge.x, edge.y, d), 0);

    // The colour table is put back first, so the expected colours do not depend on what an earlier
    // test may have set.
    layerset_reset_colours();
    const int32_t top_colour = LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)).colour(0);
    const int32_t bottom_colour = LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)).colour(0);
    for (auto* c : {&top, &bottom}) {
        RECORDDVC dvc;
        dvc.pass_through = false;
        c->draw_top_pass(dvc, 0);
        // The colour fills the low 24 bits and the pen and fill flags are joined to it below, so
        // higher bits are masked off before they can mix with the flags.
        const int32_t expected = (c == &bottom ? bottom_colour : top_colour) & 0xFFFFFF;
        std::vector<std::string> boxes = dvc.lines("box ");
        // This has to be an ASSERT: the lines below read boxes[0], which does not exist in an
        // empty list.
        ASSERT_FALSE(boxes.empty());
        char colour[16];
        std::snprintf(colour, sizeof colour, "%X",
                      static_cast<unsigned>(expected | DVC_COLOUR_PEN | DVC_COLOUR_FILL));
        EXPECT_NE(boxes[0].find(colour), std::string::npos) << boxes[0];
    }
}

TEST_F(COMPONENTS, PropertiesAnswerByExactName) {
    PACKAGE* p = cached(dil4(false));
    auto* part = new NETLISTPART("U7");
    part->set_device("7400");
    part->set_value("74HC00");
    // This property differs from the built-in VALUE by case alone. Asking for "VALUE" must give
    // the part's value 74HC00, "Value" the netlist property, and "value" nothing.
    part->properties.set("Value", "netlist value");
    netlist_parts.insert(part->reference, part);
    part->set_package(p);
    COMPONENT tied(part, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    // This component has no netlist part behind it, so it can answer for its reference but has
    // neither a device nor netlist properties.
    COMPONENT loose("R1", "10k", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    struct CASE {
        COMPONENT* component;
        const char* name;
        const char* expected; // null: none
    } cases[] = {
        {&tied, "REF", "U7"},       {&tied, "PID", "U7"},
        {&tied, "NAME", "U7"},      {&tied, "VAL", "74HC00"},
        {&tied, "VALUE", "74HC00"}, {&tied, "PACKAGE", "DIL4"},
        {&tied, "DEVICE", "7400"},  {&tied, "Value", "netlist value"},
        {&tied, "value", nullptr},  {&loose, "DEVICE", nullptr},
        {&loose, "Value", nullptr}, {&loose, "ref", nullptr},
        {&loose, "REF", "R1"},
    };
    for (const CASE& c : cases) {
        const char* got = c.component->get_property(c.name);
        // A null expectation is compared as a pointer, which keeps "no such property" apart from a
        // property whose text is empty.
        if (c.expected == nullptr)
            EXPECT_EQ(got, nullptr) << c.name;
        else
            EXPECT_STREQ(got, c.expected) << c.name;
    }
    int32_t kind = -1;
    LAYERSET side;
    tied.get_kind_and_layers(kind, side);
    // Having a netlist part changes the kind reported: a component without one gives
    // SELECT_COMPONENT.
    EXPECT_EQ(kind, SELECT_COMPONENT_NETLIST);
    STRINGLIST names;
    loose.list_property_names(names);
    EXPECT_EQ(names.count(), 3);
}

TEST_F(COMPONENTS, PinsSharingANameAreTracedTogether) {
    PACKAGE* p = cached(
        collect("TAB", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}, {{300000, 0}, 0, "G"}, {{600000, 0}, 0, "G"}}));
    auto* part = new COMPONENT("Q1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    part->attach();
    PTRARRAY pads, tracks;
    // No track is laid in this test, so the pad at 600000 can be reached from the one at 300000
    // solely because both are named G.
    copper_store.trace_from_pad(&part->pins[1], pads, tracks);
    auto holds = [](const PTRARRAY& list, const void* item) {
        for (int32_t i = 0; i < list.count(); ++i)
            if (list.at(i) == item) return true;
        return false;
    };
    EXPECT_TRUE(holds(pads, &part->pins[2])) << "the other G pin is reached";
    PTRARRAY alone_pads, alone_tracks;
    copper_store.trace_from_pad(&part->pins[0], alone_pads, alone_tracks);
    // Belonging to the same component is not enough: pin 1 has a name of its own, so tracing from
    // it must not reach a G pin.
    EXPECT_FALSE(holds(alone_pads, &part->pins[1]));
    // The other pin of the name is reached through the component, so the ratsnest never asks
    // for a connection between the two.
    char name[32];
    part->describe_pin(&part->pins[2], name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "Q1:G");
}

TEST_F(COMPONENTS, DescribingPinsNamesTheReferenceThePinTheNetAndTheStyle) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT part("U3", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    // Just one pin gets a net, so the same component shows both forms of the long text: the net's
    // name for pin 2 and <NONE> for pin 1.
    part.pins[1].net = net_table.intern("GND");
    char short_name[32], long_text[128];
    ASSERT_EQ(part.describe_pin(&part.pins[1], short_name, sizeof short_name, long_text, sizeof long_text),
              1);
    EXPECT_STREQ(short_name, "U3:2");
    EXPECT_STREQ(long_text, "Component - U3, Pin - 2, Net - GND, Style - C60.");
    // Either text can be left out by passing null with a size of 0; here the short name is
    // skipped, and in the call for the stranger the long text.
    part.describe_pin(&part.pins[0], nullptr, 0, long_text, sizeof long_text);
    EXPECT_STREQ(long_text, "Component - U3, Pin - 1, Net - <NONE>, Style - C60.");
    // A pad that is not among the component's pins is not described, and the call reports 0.
    PADREC stranger{};
    EXPECT_EQ(part.describe_pin(&stranger, short_name, sizeof short_name, nullptr, 0), 0);
}

TEST_F(COMPONENTS, PinNamesShowOnScreenOnlyWhenSwitchedOnAndLargeEnough) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT part("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    // The pin name colour is a global, so it is kept here and put back after the loop; otherwise
    // the last case would leak into later tests.
    const int32_t saved = pin_name_colour;
    struct CASE {
        const char* what;
        bool screen;
        int32_t colour;
        int mode;
        bool zoomed_out; // 40 000 length units a device unit
        int texts;       // pin names drawn
    } cases[] = {
        {"screen, on", true, 0xFFFFC0, 0, false, 4},
        {"switched off", true, 0, 0, false, 0},
        {"only the low 24 bits count", true, 0x7F000000, 0, false, 0},
        {"not a screen", false, 0xFFFFC0, 0, false, 0},
        {"mode 2", true, 0xFFFFC0, 2, false, 0},
        {"mode 3", true, 0xFFFFC0, 3, false, 0},
        // 0.7 x 152 400 high is about 107 000 units: below 4 device units at 40 000 a unit.
        {"too small", true, 0xFFFFC0, 0, true, 0},
    };
    for (const CASE& c : cases) {
        pin_name_colour = c.colour;
        std::unique_ptr<RECORDDVC> dvc =
            c.screen ? std::make_unique<SCREENDVC>() : std::make_unique<RECORDDVC>();
        // At 40000 length units a device unit, a name 0.7 x 152400 = 106680 high comes to about
        // 2.7 device units, under the limit of 4, so no names are drawn.
        if (c.zoomed_out) dvc->set_rotation(1, 1, 40000, 0, 0);
        dvc->pass_through = false;
        part.draw_top_pass(*dvc, c.mode);
        int names = 0;
        // The quotation marks are part of the search, so the reference "U1" is not mistaken for
        // the pin name "1". A line adds 1 for a match and 0 otherwise, which makes 4 for the four
        // pins.
        for (const std::string& line : dvc->lines("text "))
            for (const char* n : {"\"1\"", "\"2\"", "\"3\"", "\"4\""})
                names += line.find(n) != std::string::npos;
        EXPECT_EQ(names, c.texts) << c.what;
    }
    pin_name_colour = saved;
}

TEST_F(COMPONENTS, BoundsAreTheBodyThenThePinsThenTheLabels) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT part("U1", "VALUE", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {1000000, 0, 900, 0});
    // The placement turns the part by 900, so the package's body box has to be transformed before
    // it can be compared with the bounds of the placed component.
    BOX body = p->body;
    body.transform(part.placement);
    BOX b;
    EXPECT_EQ(part.get_bounds(b, BOUNDS_BODY), body);
    // The three bounds nest: the pins are added to the body, then the two labels to that result,
    // so a wider mode can never give a smaller box.
    BOX with_pins = body;
    for (int32_t i = 0; i < part.pin_count; ++i)
        with_pins.unite(part.pins[i].extent_of(0));
    EXPECT_EQ(part.get_bounds(b, BOUNDS_WITH_PINS), with_pins);
    BOX all = with_pins;
    all.unite(part.reference_label.bounds());
    all.unite(part.value_label.bounds());
    EXPECT_EQ(part.get_bounds(b, BOUNDS_ALL), all);
}

TEST_F(COMPONENTS, LabelsGoWhereThePinsLeaveRoom) {
    // Labels are placed by their centre, so half a text height is the distance from an edge at
    // which the text just touches it.
    const int32_t hr = REF_HEIGHT / 2, hv = VALUE_HEIGHT / 2;
    struct CASE {
        const char* what;
        std::vector<PINSPEC> pins;
        int16_t rotation; // of both labels
        bool beside;      // placed left and right of the graphics (else above and below)
    } cases[] = {
        {"no pins: above and below", {}, 0, false},
        {"pins left and right: the centre column", {{{-500000, 0}, 0, "1"}, {{500000, 0}, 0, "2"}}, 0, false},
        {"pins above and below: beside, turned", {{{0, -500000}, 0, "1"}, {{0, 500000}, 0, "2"}}, 900, true},
    };
    for (const CASE& c : cases) {
        // The silk box spans the pins; pins at its edges lie outside the box of markers and
        // graphics only when there is no silk, so build these packages without silk.
        std::unique_ptr<PACKAGE> p(collect("L", {0, 0, 0, 0}, c.pins, c.pins.empty()));
        LABEL ref, value;
        p->init_labels(ref, value);
        EXPECT_EQ(ref.placement.rotation, c.rotation) << c.what;
        EXPECT_EQ(ref.flags, LABEL::CENTRED) << c.what;
        const POINT centre = p->body.centre();
        // The graphics box starts as a single point at the body's centre. A package without silk
        // keeps that point, so its labels are measured from the centre itself.
        BOX graphics = BOX::raw(centre.x, centre.y, centre.x, centre.y);
        if (p->layers[PACKAGE_TOP_SILK]) {
            BOX s;
            graphics.unite(p->layers[PACKAGE_TOP_SILK]->bounds(s));
        }
        if (c.beside) {
            // A label turned by 900 has its height along x, which is why half the height is taken
            // off the left edge here and added to the right edge for the value.
            EXPECT_EQ(POINT(ref.placement.x, ref.placement.y), POINT(graphics.x1 - hr, centre.y)) << c.what;
            EXPECT_EQ(POINT(value.placement.x, value.placement.y), POINT(graphics.x2 + hv, centre.y))
                << c.what;
        } else if (c.pins.empty()) {
            // Larger y is higher: the reference sits on the top edge of the silk and the value
            // hangs below the bottom edge.
            EXPECT_EQ(POINT(ref.placement.x, ref.placement.y), POINT(centre.x, graphics.y2 + hr)) << c.what;
            EXPECT_EQ(POINT(value.placement.x, value.placement.y), POINT(centre.x, graphics.y1 - hv))
                << c.what;
        } else {
            // With the sides taken by pins, both labels share the centre column: the reference
            // fills the height from the centre up and the value from the centre down, so they meet
            // without overlapping.
            EXPECT_EQ(POINT(ref.placement.x, ref.placement.y), POINT(centre.x, centre.y + hr)) << c.what;
            EXPECT_EQ(POINT(value.placement.x, value.placement.y), POINT(centre.x, centre.y - hv)) << c.what;
        }
        EXPECT_EQ(ref.style.height, REF_HEIGHT) << "the reference follows its text style";
    }
}

TEST_F(COMPONENTS, AReferenceMarkerPlacesTheReferenceLabel) {
    SYMBOL* marker = new SYMBOL("$MKRREFERENCE");
    // The marker is an ordinary symbol recognised by its name. It stands away from the centre of
    // the silk box below and is turned by 900, so the default place of the label cannot pass for
    // it.
    symbol_cache.add(marker);
    PTRARRAY graphics[PACKAGE_LAYER_LISTS], rows, tracks;
    graphics[PACKAGE_TOP_SILK].insert(new GSYMBOL({123000, 456000, 900, 0}, marker), -1);
    graphics[PACKAGE_TOP_SILK].insert(new GBOX(BOX(-100000, -100000, 100000, 100000), nullptr), -1);
    PACKAGE p("MK", {0, 0, 0, 0}, graphics, rows, tracks, PROPERTYTEXT());
    LABEL ref, value;
    p.init_labels(ref, value);
    // The label takes over the whole placement of the marker, its rotation included, and not just
    // the position.
    EXPECT_EQ(ref.placement, (TRANSFORM{123000, 456000, 900, 0}));
    EXPECT_EQ(value.placement.rotation, 0) << "the value has no marker: its default place";
}

TEST_F(COMPONENTS, MakingAPackageFromAPlacedComponentAndPlacingItAgainGivesTheSameBoard) {
    PACKAGE* p = cached(dil4(true));
    const TRANSFORM at{2000000, 1000000, 900, 1};
    auto* original = new COMPONENT("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)), at);
    original->attach();
    // Pins, copper and bounds are copied now, because the original is detached before the remade
    // component exists to be compared with them.
    const std::vector<PLACED> pins = pins_of(*original);
    const auto copper = live_tracks();
    ASSERT_EQ(copper.size(), 1u) << "the package's track is laid as copper";
    BOX extent_before, body_before;
    original->get_bounds(extent_before, BOUNDS_WITH_PINS);
    original->get_bounds(body_before, BOUNDS_BODY);
    const POINT probe{at.x + 50000, at.y - 150000}; // on pin 1 of the turned package
    int32_t d = 0;
    const int score_before = original->hit_test(LAYERSET(LAYERSET_BOTTOM_SIDE), probe.x, probe.y, d);
    // The name marker is placed 254000 below the bottom of extent, as checked further down, so
    // extent has to hold the current bounds before add_to_package runs.
    original->extent = extent_before;

    // What making a package collects: the component's parts and its copper.
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    ASSERT_EQ(original->add_to_package(markers, graphics, rows, tracks, texts), 1);
    // add_to_package is given the component's own parts; its laid copper is gathered here from
    // both outer layers, so the track is found on whichever side the mirrored placement put it.
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) { tracks.insert(t, -1); });
    copper_store.for_each_track(LAYER_BOTTOM_COPPER, [&](TRACK* t) { tracks.insert(t, -1); });
    ASSERT_EQ(markers.count(), 1);
    auto* name_marker = static_cast<TEXTBLOCK*>(markers.at(0));
    EXPECT_EQ(name_marker->get("PACKAGE", "NAME").value_or(""), "DIL4");
    EXPECT_EQ(name_marker->get("INDEX", "CAT").value_or(""), "IC");
    EXPECT_EQ(name_marker->label.placement.y, original->extent.y1 - 254000);
    // The list holds bare pointers, so the marker is freed here, once nothing reads it any more.
    delete name_marker;
    // The package must be built before the original is detached, because tracks points at the live
    // copper that detaching takes away. The original's turn and mirror are now part of the
    // package's geometry, with its origin at the old placement point.
    auto* remade = new PACKAGE("DIL4B", {at.x, at.y, 0, 0}, graphics, rows, tracks, PROPERTYTEXT());
    cached(remade);
    original->detach();
    EXPECT_TRUE(live_tracks().empty()) << "detaching takes the component's copper away";

    // Placed at the same point with no turn or mirror, on Top Silk. The pins must still land on
    // the old side, since the side is now built into the package; applying the old turn and mirror
    // again would double them.
    auto* again =
        new COMPONENT("U2", "", remade, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {at.x, at.y, 0, 0});
    again->attach();
    EXPECT_EQ(pins_of(*again), pins) << "the same pins, turned and on the same side";
    EXPECT_EQ(live_tracks(), copper) << "the same copper";
    BOX extent_after, body_after;
    again->get_bounds(extent_after, BOUNDS_WITH_PINS);
    again->get_bounds(body_after, BOUNDS_BODY);
    EXPECT_EQ(extent_after, extent_before);
    EXPECT_EQ(body_after, body_before);
    d = 0;
    EXPECT_EQ(again->hit_test(LAYERSET(LAYERSET_BOTTOM_SIDE | LAYERSET_ALL_COPPER), probe.x, probe.y, d),
              score_before);
    // A hit on a pin scores 2, while silk alone scored 1 in the earlier probes. Fixing the number
    // also rules out that the two equal scores above were both misses.
    EXPECT_EQ(score_before, 2);
}

TEST_F(COMPONENTS, ANetlistComponentIsRefusedForAPackage) {
    MESSAGELOG log;
    PACKAGE* p = cached(dil4(false));
    auto* part = new NETLISTPART("U9");
    netlist_parts.insert(part->reference, part);
    part->set_package(p);
    COMPONENT tied(part, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    // The refusal must come before anything is collected: the result is 0, the list of rows stays
    // empty and a single message names the part.
    EXPECT_EQ(tied.add_to_package(markers, graphics, rows, tracks, texts), 0);
    EXPECT_EQ(rows.count(), 0);
    ASSERT_EQ(log.shown.size(), 1u);
    // Finding "E:" at position 0 means that the message starts with it.
    EXPECT_EQ(log.shown[0].rfind("E:", 0), 0u);
    EXPECT_NE(log.shown[0].find("U9"), std::string::npos);
}

TEST_F(COMPONENTS, AttachingAndDetachingMoveThePartInAndOutOfTheUnplacedTable) {
    PACKAGE* p = cached(dil4(false));
    auto* part = new NETLISTPART("U5");
    netlist_parts.insert(part->reference, part);
    part->set_package(p);
    // Two pins on one net are the least that gives the ratsnest something to connect; pins 1 and 2
    // are left without a net to show that they stay null.
    part->set_pin_net_at(0, net_table.intern("VCC"));
    part->set_pin_net_at(3, net_table.intern("VCC"));
    // Applying the part enters it in the unplaced table, from which attach takes it and to which
    // detach returns it.
    ASSERT_EQ(part->apply(), 1);
    EXPECT_EQ(unplaced_parts.find_part("U5"), part);
    auto* c = new COMPONENT(part, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    EXPECT_STREQ(c->pins[0].net, "VCC") << "pins take the nets of the part's pin map";
    EXPECT_EQ(c->pins[1].net, nullptr);
    c->attach();
    EXPECT_EQ(part->component, c);
    EXPECT_EQ(unplaced_parts.find_part("U5"), nullptr);
    EXPECT_EQ(part->placed_pin(3), &c->pins[3]);
    EXPECT_GT(connection_list.count(), 0) << "the part's nets are connected in the ratsnest";
    c->detach();
    EXPECT_EQ(part->component, nullptr);
    EXPECT_EQ(unplaced_parts.find_part("U5"), part);
    // After the detach the part must not hand out pins of a component that is no longer on the
    // board.
    EXPECT_EQ(part->placed_pin(0), nullptr);
}

TEST_F(COMPONENTS, AnotherPackageOfOtherPinCountReallocatesThePinsKeepingTheirNets) {
    PACKAGE* four = cached(dil4(false));
    PACKAGE* six = cached(six_pins("SIX"));
    auto* c =
        new COMPONENT("U1", "", four, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {100000, 0, 0, 0});
    c->attach();
    c->pins[2].net = net_table.intern("CLK");
    // The address is saved first, because replacing the package gives the component a new run of
    // pins and c->pins no longer leads to the old one.
    PADREC* old_pins = c->pins;
    // The first argument names the package being replaced. The component uses four and not six, so
    // it is left alone and the call still reports success; null, as in the next call, matches
    // whatever package it has.
    EXPECT_EQ(c->package_replaced(six, four), 1) << "another package than its own: nothing to do";
    EXPECT_EQ(c->package, four);
    ASSERT_EQ(c->package_replaced(nullptr, six), 1);
    EXPECT_EQ(c->package, six);
    ASSERT_EQ(c->pin_count, 6);
    EXPECT_TRUE(old_pins[0].is_deleted()) << "the old run is released";
    // Nets are carried over by index: CLK stays on index 2, and the pins added at indexes 4 and 5
    // start without a net.
    EXPECT_STREQ(c->pins[2].net, "CLK");
    EXPECT_EQ(c->pins[5].net, nullptr);
    // The part is placed at x 100000 without a turn, so this pin lies at (300000, 200000) in the
    // package.
    EXPECT_EQ(POINT(c->pins[5].x, c->pins[5].y), POINT(400000, 200000));
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(c->pins[i].owner, c);
    EXPECT_EQ(c->package_replaced(nullptr, nullptr), 0) << "a component is never left without a package";
}

TEST_F(COMPONENTS, TheRecordReadsBackWithItsPackagePartAndPins) {
    PACKAGE* p = cached(dil4(false));
    auto* part = new NETLISTPART("U4");
    netlist_parts.insert(part->reference, part);
    part->set_package(p);
    unplaced_parts.insert(part->reference, part);
    COMPONENT original(part, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)), {300000, 200000, 2700, 1});
    original.pins[0].net = net_table.intern("A");
    MEMSTREAM out;
    original.write_binary(out);
    const std::vector<uint8_t> bytes(out.data(), out.data() + out.size());
    ASSERT_EQ(bytes[0], 0) << "the type byte";

    MEMSTREAM in;
    // read_binary starts after the type byte, so the buffer skips the first byte and is one byte
    // shorter.
    in.from_buffer(const_cast<uint8_t*>(bytes.data() + 1), static_cast<int32_t>(bytes.size() - 1));
    // The link is cleared so that finding it set afterwards proves that reading the record made
    // it; the unplaced entry inserted above must disappear in the same step.
    part->component = nullptr;
    COMPONENT back;
    back.read_binary(in);
    EXPECT_EQ(back.package, p);
    EXPECT_EQ(back.part, part);
    EXPECT_EQ(part->component, &back);
    EXPECT_EQ(unplaced_parts.find_part("U4"), nullptr);
    EXPECT_TRUE(back.on_bottom());
    EXPECT_EQ(pins_of(back), pins_of(original));
    EXPECT_STREQ(back.pins[0].net, "A");
    MEMSTREAM again;
    back.write_binary(again);
    // Writing the read component again must give the same bytes, which also covers fields that are
    // not compared one by one above.
    EXPECT_EQ(std::vector<uint8_t>(again.data(), again.data() + again.size()), bytes);

    // Cut short anywhere, the record is refused and nothing is left half read.
    for (size_t n : {size_t{0}, size_t{5}, size_t{12}, size_t{30}, bytes.size() - 2}) {
        MEMSTREAM cut;
        // The lengths count from after the type byte, where the whole record is bytes.size() - 1
        // long, so the last case is short by a single byte.
        cut.from_buffer(const_cast<uint8_t*>(bytes.data() + 1), static_cast<int32_t>(n));
        COMPONENT partial;
        EXPECT_EQ(trap_run([&] { partial.read_binary(cut); }), RECORDBUF::DAMAGED) << n;
        EXPECT_EQ(partial.pin_count, 0) << n;
    }
    // A pin count beyond the data costs nothing before it is refused.
    COMPONENT empty("E1", "", nullptr, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    MEMSTREAM none;
    empty.write_binary(none);
    std::vector<uint8_t> huge(none.data() + 1, none.data() + none.size());
    // With no pins the record ends in its four-byte pin count, lowest byte first. Three bytes of
    // 0xFF and a last one of 0x7F make it 2147483647, the largest int32_t.
    for (int k = 1; k <= 4; ++k)
        huge[huge.size() - static_cast<size_t>(k)] = k == 1 ? 0x7F : 0xFF;
    MEMSTREAM claim;
    claim.from_buffer(huge.data(), static_cast<int32_t>(huge.size()));
    COMPONENT greedy;
    EXPECT_EQ(trap_run([&] { greedy.read_binary(claim); }), RECORDBUF::DAMAGED);
}

TEST_F(COMPONENTS, AComponentWhosePackageIsMissingKeepsItsPinsAndItsPackageName) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT original("X1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    MEMSTREAM out;
    original.write_binary(out);
    const std::vector<uint8_t> bytes(out.data(), out.data() + out.size());
    // The cache is emptied after the record is written, so the package name in it no longer leads
    // to a package when it is read.
    package_cache.clear();

    MEMSTREAM in;
    in.from_buffer(const_cast<uint8_t*>(bytes.data() + 1), static_cast<int32_t>(bytes.size() - 1));
    auto* lost = new COMPONENT();
    lost->read_binary(in);
    EXPECT_EQ(lost->package, nullptr);
    EXPECT_STREQ(lost->get_property("PACKAGE"), "DIL4");
    lost->attach();
    RECORDDVC dvc;
    dvc.pass_through = false;
    lost->draw(dvc, 0);
    EXPECT_EQ(dvc.count("box "), 0) << "no package graphics to draw";
    EXPECT_GT(dvc.count("pad_round "), 0) << "its pins draw";
    int32_t d = 0;
    // With no package there is no body to hit near the origin, though the same component still
    // answers on copper at its first pin.
    EXPECT_EQ(lost->hit_test(LAYERSET(LAYERSET_TOP_SIDE), 1, 1, d), 0);
    EXPECT_EQ(lost->hit_test(LAYERSET(LAYERSET_ALL_COPPER), -150000, -50000, d), 2)
        << "its pins are still copper";
    char name[32];
    lost->describe_pin(&lost->pins[3], name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "X1:4") << "pins without a package go by number";
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    EXPECT_EQ(lost->add_to_package(markers, graphics, rows, tracks, texts), 1);
    // The pointer lists do not free what add_to_package puts into them, so the test deletes the
    // rows and markers with their real types.
    for (int32_t i = 0; i < rows.count(); ++i)
        delete static_cast<PINROW*>(rows.at(i));
    for (int32_t i = 0; i < markers.count(); ++i)
        delete static_cast<TEXTBLOCK*>(markers.at(i));
    MEMSTREAM again;
    lost->write_binary(again);
    // The record is unchanged although the package was not found, so saving a board in this state
    // does not lose the package name.
    EXPECT_EQ(std::vector<uint8_t>(again.data(), again.data() + again.size()), bytes);
}

TEST_F(COMPONENTS, ClearingTheNetlistLinkGivesEachReferenceOnePart) {
    PACKAGE* p = cached(dil4(false));
    COMPONENT a("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    COMPONENT twin("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    COMPONENT unnamed("", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    unnamed.pins[0].net = net_table.intern("N1");
    twin.pins[0].net = net_table.intern("N2");
    // The order decides the outcome: the first component named U1 gets the new part, and the twin
    // then finds its reference taken.
    a.clear_netlist_link(&netlist_parts);
    twin.clear_netlist_link(&netlist_parts);
    unnamed.clear_netlist_link(&netlist_parts);
    ASSERT_EQ(netlist_parts.count(), 1);
    NETLISTPART* part = netlist_parts.part(0);
    EXPECT_EQ(a.part, part);
    EXPECT_EQ(part->component, &a);
    EXPECT_EQ(part->package, p);
    EXPECT_EQ(part->pin_map, nullptr);
    EXPECT_EQ(twin.part, nullptr) << "the second of one reference gets no part";
    EXPECT_EQ(twin.pins[0].net, nullptr);
    EXPECT_EQ(unnamed.pins[0].net, nullptr);
    // A component without a reference gets no part either; its net is removed and its pin is left
    // tagged.
    EXPECT_TRUE(unnamed.pins[0].is_tagged());
}

TEST_F(COMPONENTS, DuplicatingGivesAMovedCopyWithItsOwnPins) {
    PACKAGE* p = cached(dil4(true));
    auto* c = new COMPONENT("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    c->attach();
    // The source is tagged to show that the copy and its pins do not inherit the tag.
    c->tag();
    c->duplicate(1000000, 0);
    // The copy is expected at the end of the object list. Had nothing been added, the tail could
    // still be the source itself, hence the ASSERT before the copy is used.
    auto* copy = static_cast<COMPONENT*>(object_list.tail());
    ASSERT_NE(copy, c);
    EXPECT_FALSE(copy->tagged);
    EXPECT_NE(copy->pins, c->pins);
    for (int32_t i = 0; i < copy->pin_count; ++i) {
        // Pins point back at their component, so a copied pad that kept its old owner would still
        // lead to the source.
        EXPECT_EQ(copy->pins[i].owner, copy);
        EXPECT_FALSE(copy->pins[i].is_tagged());
        EXPECT_EQ(copy->pins[i].x, c->pins[i].x + 1000000);
    }
    EXPECT_EQ(copy->placement.x, 1000000);
    EXPECT_EQ(live_tracks().size(), 2u) << "the copy lays its package's copper too";
}
