/*
 * Checks netlist parts without reading a netlist text: a part's package becomes its pin map, and
 * nets, gates and the placed component follow from that map. The tests make parts with part, which
 * enters them in the global netlist_parts, and set the properties they need before set_package.
 * Nets go into the map first, and apply carries them to the component. An ALERTS object collects
 * the warnings raised while it lives.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/uihooks.h"
#include "layout/component.h"
#include "layout/netlistpart.h"
#include "layout/tests/board_fixture.h"

namespace {

// The warning boxes shown while it lives.
class ALERTS : public UIHOOKS {
public:
    ALERTS() : old_(set_ui_hooks(this)) {}
    ~ALERTS() override { set_ui_hooks(old_); }
    void alert_warning(const char* text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;

private:
    UIHOOKS* old_;
};

class NETLISTPARTS : public BOARD {
protected:
    // A six-pin package "SIX" with pins 1-6.
    static PACKAGE* six() {
        std::vector<PINSPEC> pins;
        static const char* const names[] = {"1", "2", "3", "4", "5", "6"};
        for (int i = 0; i < 6; ++i)
            pins.push_back({{100000 * i, 0}, 0, names[i]});
        return cached(collect("SIX", {0, 0, 0, 0}, pins));
    }
    // Enters the part under its own reference string, not the argument, so the table's key and the
    // part agree.
    static NETLISTPART* part(const char* reference) {
        auto* p = new NETLISTPART(reference);
        netlist_parts.insert(p->reference, p);
        return p;
    }
};

std::vector<int> swap_groups(const NETLISTPART& p) {
    std::vector<int> out;
    for (int32_t i = 0; i < p.pin_count; ++i)
        out.push_back(p.pin_map[i].swap_group);
    return out;
}

} // namespace

TEST_F(NETLISTPARTS, APackageGivesAPinMapWithTheSwapGroupsOfPinswap) {
    PACKAGE* pkg = six();
    // Groups count from 1 and a semicolon starts the next; 0 means none. So 1,2;3,4,5 puts pins 1
    // and 2 in group 1, pins 3 to 5 in group 2 and leaves pin 6 at 0. In the cut case 123456
    // becomes 12345, which matches no pin, and the list goes on to 2.
    struct CASE {
        const char* swaps; // null: no property
        std::vector<int> groups;
    } cases[] = {
        {nullptr, {0, 0, 0, 0, 0, 0}},    {"1,2;3,4,5", {1, 1, 2, 2, 2, 0}},
        {"1,9;6", {1, 0, 0, 0, 0, 2}},    // a pin the package lacks is skipped
        {"1,2 3,4", {1, 1, 0, 0, 0, 0}},  // an unknown separator ends the list
        {"123456,2", {0, 1, 0, 0, 0, 0}}, // names longer than five characters are cut
        {"", {0, 0, 0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        NETLISTPART* p = part("U1");
        // Has to come before the package, because the swap groups are worked out when set_package
        // builds the map.
        if (c.swaps) p->properties.set("PINSWAP", c.swaps);
        p->set_package(pkg);
        ASSERT_EQ(p->pin_count, 6);
        EXPECT_EQ(swap_groups(*p), c.groups) << (c.swaps ? c.swaps : "none");
        EXPECT_EQ(p->pin_map[4].index, 4);
        p->set_package(nullptr);
        EXPECT_EQ(p->pin_map, nullptr);
        EXPECT_EQ(p->pin_count, 0);
        netlist_parts.clear();
    }
}

// A pin name may stand for several pins: one call gives the net to both pins called G.
TEST_F(NETLISTPARTS, NetsGoToEveryPinOfTheNameAndUnknownPinsAreReported) {
    PACKAGE* pkg = cached(
        collect("TAB", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}, {{100000, 0}, 0, "G"}, {{200000, 0}, 0, "G"}}));
    NETLISTPART* p = part("Q1");
    p->set_package(pkg);
    ALERTS alerts;
    NET gnd = net_table.intern("GND");
    p->set_pin_net("G", gnd);
    EXPECT_EQ(p->pin_map[0].net, nullptr);
    EXPECT_EQ(p->pin_map[1].net, gnd);
    EXPECT_EQ(p->pin_map[2].net, gnd);
    EXPECT_TRUE(alerts.shown.empty());
    p->set_pin_net("g", gnd);
    ASSERT_EQ(alerts.shown.size(), 1u) << "pin names compare exactly";
    p->set_pin_net_at(0, gnd);
    p->set_pin_net_at(3, gnd); // beyond the map: nothing
    EXPECT_EQ(p->pin_map[0].net, gnd);
}

TEST_F(NETLISTPARTS, GatesJoinTheirListedPinsForPartsOfTheirDevice) {
    PACKAGE* pkg = six();
    NETLISTPART* nand = part("U2");
    nand->set_device("7400");
    nand->properties.set("EID_B", "1F");
    nand->set_package(pkg);
    NETLISTPART* other = part("U3");
    other->set_device("7404");
    other->set_package(pkg);
    const char* const pins[] = {"4", "5", "6", "9"};
    nand->add_gate("7400", 1, 'B', pins, 4);
    other->add_gate("7400", 1, 'B', pins, 4);
    ASSERT_EQ(gate_records.count(), 1) << "only the part of that device";
    GATE* g = gate_records[0];
    EXPECT_STREQ(g->name, "U2:B");
    EXPECT_EQ(g->element_id, 0x1F);
    EXPECT_EQ(g->part, nand);
    EXPECT_EQ(nand->pin_map[4].gate, g);
    // Pin 5 is index 4 in the package but second in the gate's list, so its position is 1.
    EXPECT_EQ(nand->pin_map[4].position, 1);
    EXPECT_EQ(nand->pin_map[0].gate, nullptr);
    EXPECT_EQ(other->pin_map[4].gate, nullptr);
}

// The map is indexed by pin, so it survives only a package with as many pins: six to six keeps it,
// six to four discards it with a warning. The replacement itself returns 1 both times.
TEST_F(NETLISTPARTS, ReplacingThePackageDropsAPinMapThatNoLongerFits) {
    PACKAGE* pkg = six();
    PACKAGE* same = cached(collect("SIXB", {0, 0, 0, 0},
                                   {{{0, 0}, 0, "1"},
                                    {{1, 0}, 0, "2"},
                                    {{2, 0}, 0, "3"},
                                    {{3, 0}, 0, "4"},
                                    {{4, 0}, 0, "5"},
                                    {{5, 0}, 0, "6"}}));
    PACKAGE* four = cached(dil4(false));
    NETLISTPART* p = part("U4");
    p->set_package(pkg);
    ALERTS alerts;
    EXPECT_EQ(p->replace_package(four, same), 0) << "not its package: nothing changes";
    EXPECT_EQ(p->package, pkg);
    EXPECT_EQ(p->replace_package(pkg, same), 1);
    EXPECT_NE(p->pin_map, nullptr) << "the same pin count keeps the map";
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(p->replace_package(same, four), 1);
    EXPECT_EQ(p->pin_map, nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], "Netlist information for U4 now invalid.");
}

TEST_F(NETLISTPARTS, ApplyingAPartUpdatesItsComponent) {
    PACKAGE* pkg = cached(dil4(false));
    PACKAGE* other = six();
    NETLISTPART* p = part("U6");
    p->set_package(pkg);
    p->set_value("74HC04");
    auto* c = new COMPONENT(p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    c->attach();
    NET clk = net_table.intern("CLK");
    // Sets the net in the part's map; apply then brings it to the component's pin of the same
    // index.
    p->set_pin_net_at(2, clk);
    EXPECT_EQ(p->apply(), 1);
    EXPECT_STREQ(c->value_label.text, "74HC04");
    EXPECT_EQ(c->pins[2].net, clk);
    EXPECT_TRUE(c->pins[2].is_tagged()) << "a pin whose net changed is tagged";
    EXPECT_FALSE(c->pins[1].is_tagged());

    // Another package of another pin count: the component leaves the board.
    p->package = other;
    // The new map has six pins and the component still has the four of DIL4, so apply cannot match
    // them. It takes the component off and lists the part as unplaced, yet returns 1 because the
    // part itself is kept.
    p->set_package(other);
    EXPECT_EQ(p->apply(), 1);
    EXPECT_EQ(p->component, nullptr);
    EXPECT_EQ(object_list.head(), nullptr);
    EXPECT_EQ(unplaced_parts.find_part("U6"), p);

    // A part without a pin map but with a package is not kept.
    NETLISTPART* bare = part("U7");
    // Assigned directly, without set_package, so the part has a package but no map, and apply
    // answers 0.
    bare->package = pkg;
    EXPECT_EQ(bare->apply(), 0);
    NETLISTPART* none = part("U8");
    EXPECT_EQ(none->apply(), 1) << "a part that explicitly has no package is kept";
}
