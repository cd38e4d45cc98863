// Gate and pin swap on a small netlist: swaps that shorten the ratsnest are kept, equal ones
// undone, routed gates and gates of other packages never swapped, and the pin swap rules.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/netlistimport.h"
#include "layout/nettable.h"
#include "layout/tests/board_fixture.h"
#include "routing/gateswap.h"

namespace {

// The editor: answers the optimiser's question and Esc as the test says.
class EDITOR : public LAYOUTHOOKS {
public:
    // Installs itself while old_ is initialised and puts the previous hooks back on destruction,
    // so editors must end in the reverse order of their creation. The tests keep each one in its
    // own scope for that reason.
    EDITOR() : old_(set_layout_hooks(this)) {}
    ~EDITOR() override { set_layout_hooks(old_); }
    bool ask_question(int id, const std::string&) override {
        asked = id;
        return yes;
    }
    // The count goes up on every call, whatever the answer, so a test can read how often the run
    // polled. An abort_after of 0 means no abort; with 1 the first poll already answers 1.
    int user_abort() override { return ++polls >= abort_after && abort_after > 0; }
    bool yes = true;
    int asked = 0;
    int polls = 0;
    int abort_after = 0;

private:
    LAYOUTHOOKS* old_;
};

// Pin i of the package "G2" stands 1 000 000 above pin i - 1; gate A is pin 1, gate B pin 2, both of
// type 1; pin 3 is the supply, outside the gates. "P1" is one pin.
class GATESWAP : public BOARD {
protected:
    // Also called by hand after reset_design, to cache the packages again within one test. G2B has
    // the same pins at the same points as G2, so a refusal to swap between the two rests on the
    // package and not on geometry.
    void SetUp() override {
        BOARD::SetUp();
        cached(
            collect("G2", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}, {{0, 1000000}, 0, "2"}, {{300000, 0}, 0, "3"}}));
        cached(
            collect("G2B", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}, {{0, 1000000}, 0, "2"}, {{300000, 0}, 0, "3"}}));
        cached(collect("P1", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}}));
    }
    static COMPONENT* place(const char* reference, const char* package, POINT at) {
        // The package must already be in the cache under this name, which is why SetUp or the test
        // caches it first.
        auto* c = new COMPONENT(reference, "", static_cast<PACKAGE*>(package_cache.get(package, nullptr, 0)),
                                LAYERSET(LAYER_TOP_SILK), TRANSFORM{at.x, at.y, 0, 0});
        c->attach();
        return c;
    }
    // Parts are placed before this is called, so that their pads carry nets when the tests read
    // them afterwards.
    static void import(const std::string& text) {
        MEMSTREAM s;
        s.write(text.data(), static_cast<int>(text.size()));
        // Writing leaves the stream at its end; reading has to start at the first line.
        s.rewind();
        read_netlist(&s);
        BOX erase, draw;
        int redraw = 0;
        // Brings the ratsnest in line with the nets just read, so that ratsnest_length measures
        // the new netlist.
        connection_list.update(erase, draw, redraw, nullptr, 1, 0);
    }
    // Finds a gate by reference and letter, such as "U1:A"; null when there is none of that name.
    static GATE* gate(const char* name) {
        for (int32_t i = 0; i < gate_records.count(); ++i)
            if (std::string(gate_records[i]->name) == name) return gate_records[i];
        return nullptr;
    }
    // Sums the connections still in force. Entries marked gone can remain in the list and would
    // otherwise be counted beside their replacements.
    static int64_t ratsnest_length() {
        int64_t total = 0;
        for (int32_t i = 0; i < connection_list.count(); ++i)
            if (!connection_list.at(i)->is_gone()) total += connection_list.at(i)->length();
        return total;
    }
    // U1's gate A (pin 1) wired to a connector near its pin 2 and gate B to one near pin 1 (or
    // the two connectors at the distances given), and the supply to a third connector.
    void two_gates(POINT j1, POINT j2) {
        u1_ = place("U1", "G2", {0, 0});
        place("J1", "P1", j1);
        place("J2", "P1", j2);
        place("J3", "P1", {300000, -200000});
        import("*PARTLIST 4\n"
               "U1,BUF,BUF2,PACKAGE=G2\n"
               "J1,CON,PIN,PACKAGE=P1\n"
               "J2,CON,PIN,PACKAGE=P1\n"
               "J3,CON,PIN,PACKAGE=P1\n"
               "*NETLIST 3\n"
               "X,2\nU1,IO,1\nJ1,IO,1\n"
               "Y,2\nU1,IO,2\nJ2,IO,1\n"
               "VCC,2\nU1,PS,3\nJ3,IO,1\n"
               "*GATES 1\n"
               "BUF:1 A(1) B(2)\n");
        // The assertion returns from this helper alone, which must therefore stay void. Only U1 is
        // a BUF, so its gates A and B give the two records.
        ASSERT_EQ(gate_records.count(), 2);
    }

    DESIGNDOC doc_;
    COMPONENT* u1_ = nullptr;
};

} // namespace

TEST_F(GATESWAP, ASwapThatShortensTheRatsnestIsKept) {
    EDITOR editor;
    two_gates({0, 1050000}, {0, 50000});
    const int64_t before = ratsnest_length();
    // J1 at y 1 050 000 hangs on pin 1 at y 0, and J2 at 50 000 on pin 2 at 1 000 000, which gives
    // 1 050 000 and 950 000. The supply line of 200 000 is the same before and after. Swapped,
    // each signal line shrinks to 50 000, a saving of 1 900 000.
    EXPECT_EQ(before, 1050000 + 950000 + 200000);
    NET x = u1_->pins[0].net, y = u1_->pins[1].net;
    std::vector<SWAPENTRY> list;
    build_swap_list(list);
    ASSERT_EQ(list.size(), 1u);
    // Two gates make one pair, listed once; its distance equals the spacing of pin 1 and pin 2.
    EXPECT_EQ(list[0].distance, 1000000);
    EXPECT_EQ(gate_swap_run(doc_), 1);
    EXPECT_EQ(editor.asked, 3841);
    EXPECT_EQ(u1_->pins[0].net, y);
    EXPECT_EQ(u1_->pins[1].net, x);
    EXPECT_EQ(ratsnest_length(), 50000 + 50000 + 200000);
    // The run leaves no net waiting for an update and clears the change mark on the pad, so the
    // length above is that of a finished ratsnest.
    EXPECT_EQ(connection_list.dirty_count(), 0);
    EXPECT_FALSE(u1_->pins[0].flags & PAD_NET_CHANGED);
    // The gates changed places: gate A's record now holds pin 2.
    const NETLISTPART* part = netlist_parts.find_part("U1");
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->pin_map[0].gate->name, "U1:B");
    EXPECT_STREQ(part->pin_map[1].gate->name, "U1:A");
    EXPECT_EQ(part->pin_map[0].net, y);
}

TEST_F(GATESWAP, ASwapThatChangesNothingIsUndone) {
    EDITOR editor;
    // Each connector is 500 000 across and 500 000 up or down from both pins, so exchanging the
    // gates leaves both lengths as they were and the gain is exactly 0.
    two_gates({500000, 500000}, {-500000, 500000});
    NET x = u1_->pins[0].net;
    const int64_t before = ratsnest_length();
    const int32_t connections = connection_list.count();
    int64_t gain = 0;
    EXPECT_EQ(try_gate_swap(connection_list, gate_records[0], gate_records[1], 0, gain), 0);
    EXPECT_EQ(gain, 0);
    EXPECT_EQ(u1_->pins[0].net, x);
    EXPECT_EQ(ratsnest_length(), before);
    // Undoing has to restore the list as well as the nets: no connection left over from the trial
    // and no net still marked dirty.
    EXPECT_EQ(connection_list.count(), connections);
    EXPECT_EQ(connection_list.dirty_count(), 0);
    // The result is 1 although nothing was swapped: it tells that the run went ahead, not that it
    // improved anything.
    EXPECT_EQ(gate_swap_run(doc_), 1);
    EXPECT_EQ(u1_->pins[0].net, x);
}

TEST_F(GATESWAP, GatesNeverSwapped) {
    {
        // A routed pin: its copper reaches a track.
        EDITOR editor;
        two_gates({0, 1050000}, {0, 50000});
        // The track starts on pin 1 of U1 and is given that pin's net, so it counts as its
        // routing. The connectors stand where the swap would otherwise be kept, so the copper
        // alone prevents it.
        TRACK* t = track(0, {{0, 0}, {0, 300000}});
        t->net = u1_->pins[0].net;
        std::vector<SWAPENTRY> list;
        build_swap_list(list);
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(gates_equivalent(gate_records[0], gate_records[1]));
        NET x = u1_->pins[0].net;
        EXPECT_EQ(gate_swap_run(doc_), 1);
        EXPECT_EQ(u1_->pins[0].net, x);
    }
    // Two parts of one device, one gate each used: equivalent on the same package, not on two.
    for (const char* second : {"G2", "G2B"}) {
        // Starts each pass from an empty design; the count of four gates below would be wrong if
        // the parts of an earlier pass remained.
        reset_design();
        SetUp();
        u1_ = place("U1", "G2", {0, 0});
        // Each connector stands 50 000 from the other part's pin 1, while its own line spans 3 000
        // 000 across. Exchanging U1:A and U2:A would shorten both lines to 50 000. Moving a net to
        // gate B of the same part only lengthens it, as pin 2 is 950 000 away in y instead of 50
        // 000, so with G2B the total must stay equal.
        place("U2", second, {3000000, 0});
        place("J1", "P1", {3000000, 50000});
        place("J2", "P1", {0, 50000});
        import(std::string("*PARTLIST 4\n"
                           "U1,BUF,BUF2,PACKAGE=G2\n"
                           "U2,BUF,BUF2,PACKAGE=") +
               second +
               "\n"
               "J1,CON,PIN,PACKAGE=P1\n"
               "J2,CON,PIN,PACKAGE=P1\n"
               "*NETLIST 2\n"
               "X,2\nU1,IO,1\nJ1,IO,1\n"
               "Y,2\nU2,IO,1\nJ2,IO,1\n"
               "*GATES 1\n"
               "BUF:1 A(1) B(2)\n");
        // Both gates of each part get a record, though only pin 1 of each part is on a net.
        ASSERT_EQ(gate_records.count(), 4);
        const bool same = std::string(second) == "G2";
        EXPECT_EQ(gates_equivalent(gate("U1:A"), gate("U2:A")), same ? 1 : 0) << second;
        EDITOR editor;
        const int64_t before = ratsnest_length();
        EXPECT_EQ(gate_swap_run(doc_), 1);
        if (same)
            EXPECT_LT(ratsnest_length(), before);
        else
            EXPECT_EQ(ratsnest_length(), before) << "gates of parts with different packages stay";
    }
}

TEST_F(GATESWAP, DeclinedOrWithoutEquivalentGates) {
    EDITOR editor;
    editor.yes = false;
    two_gates({0, 1050000}, {0, 50000});
    NET x = u1_->pins[0].net;
    // A declined question gives 0, unlike a run that finds nothing to swap, which gives 1.
    EXPECT_EQ(gate_swap_run(doc_), 0);
    EXPECT_EQ(u1_->pins[0].net, x);
    // A design without gates runs one pass and saves nothing.
    reset_design();
    SetUp();
    place("J1", "P1", {0, 0});
    import("*PARTLIST 1\nJ1,CON,PIN,PACKAGE=P1\n*NETLIST 0\n");
    // Consent is needed again here, or the 1 expected below could not be told from a refusal.
    editor.yes = true;
    std::vector<SWAPENTRY> list;
    build_swap_list(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(gate_swap_run(doc_), 1);
}

TEST_F(GATESWAP, PinSwapRules) {
    // U1 of a device whose pins 1 and 2 form swap group 1 outside any gate; U2 with gates.
    cached(collect("Q4", {0, 0, 0, 0},
                   {{{0, 0}, 0, "1"}, {{100000, 0}, 0, "2"}, {{200000, 0}, 0, "3"}, {{300000, 0}, 0, "4"}}));
    // Pins 3 and 4 of U1 belong to no swap group; they serve as the refused case and give U3 its
    // nets C and D.
    COMPONENT* u1 = place("U1", "Q4", {0, 0});
    COMPONENT* u2 = place("U2", "Q4", {0, 1000000});
    COMPONENT* u3 = place("U3", "Q4", {0, 2000000});
    import("*PARTLIST 3\n"
           "U1,RES,R4,PACKAGE=Q4,PINSWAP=\"1,2\"\n"
           "U2,NAND,N4,PACKAGE=Q4,PINSWAP=\"1,2;3,4\"\n"
           "U3,NAND,N4,PACKAGE=Q4,PINSWAP=\"1,2;3,4\"\n"
           "*NETLIST 4\n"
           "A,2\nU1,IO,1\nU2,IO,1\n"
           "B,2\nU1,IO,2\nU2,IO,2\n"
           "C,2\nU1,IO,3\nU3,IO,1\n"
           "D,2\nU1,IO,4\nU3,IO,2\n"
           "*GATES 1\n"
           "NAND:1 A(1,2) B(3,4)\n");
    ASSERT_EQ(gate_records.count(), 4);
    // Each row changes one condition of the rule. The last two rows take the same pads and differ
    // in the mode alone, which shows that pins of different parts need SWAP_GATES.
    struct CASE {
        PADREC *a, *b;
        int mode;
        int allowed;
        const char* what;
    } cases[] = {
        {&u1->pins[0], &u1->pins[1], 0, 1, "same group of one object"},
        {&u1->pins[0], &u1->pins[0], 0, 0, "the same pad"},
        {&u1->pins[0], &u1->pins[2], 0, 0, "no swap group"},
        {&u1->pins[0], &u2->pins[0], 0, 0, "a gate pin and a pin outside gates"},
        {&u2->pins[0], &u2->pins[1], 0, 1, "pins of one gate"},
        {&u2->pins[0], &u2->pins[2], 0, 0, "another group"},
        {&u2->pins[0], &u3->pins[0], 0, 0, "an equivalent gate without gate swapping"},
        {&u2->pins[0], &u3->pins[0], SWAP_GATES, 1, "an equivalent gate with gate swapping"},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(can_swap_pins(c.a, c.b, c.mode), c.allowed) << c.what;
    // Sets the flag by hand to stand for routing, without laying a track. It is cleared again
    // below because this pin must be offered as a candidate afterwards.
    u1->pins[1].flags |= PAD_COPPER;
    EXPECT_EQ(can_swap_pins(&u1->pins[0], &u1->pins[1], 0), 0) << "a routed pin keeps its net";
    u1->pins[1].flags &= ~PAD_COPPER;

    std::vector<PADREC*> offered;
    // The result says whether there are candidates, not how many: three offered pads below still
    // give 1. Each call replaces the contents of the vector.
    EXPECT_EQ(swap_candidates(&u1->pins[0], 0, offered), 1);
    EXPECT_EQ(offered, (std::vector<PADREC*>{&u1->pins[1]}));
    EXPECT_EQ(swap_candidates(&u2->pins[0], 0, offered), 1);
    EXPECT_EQ(offered, (std::vector<PADREC*>{&u2->pins[1]}));
    EXPECT_EQ(swap_candidates(&u2->pins[0], 1, offered), 1);
    EXPECT_EQ(offered.size(), 3u) << "its gate's other pin and the pins of the equivalent gates";
    EXPECT_EQ(swap_candidates(&u1->pins[2], 0, offered), 0);

    // Pins outside gates exchange their nets; pins of one gate their rows.
    NET a = u1->pins[0].net, b = u1->pins[1].net;
    swap_pins(&u1->pins[0], &u1->pins[1]);
    EXPECT_EQ(u1->pins[0].net, b);
    EXPECT_EQ(u1->pins[1].net, a);
    // swap_pins marks the two nets but leaves the ratsnest as it is; bringing the connections up
    // to date is left to the caller.
    EXPECT_TRUE(connection_list.is_net_dirty(a));
    EXPECT_TRUE(connection_list.is_net_dirty(b));
    swap_pins(&u2->pins[0], &u2->pins[1]);
    EXPECT_EQ(u2->pins[0].net, b);
    EXPECT_EQ(u2->pins[1].net, a);
    const NETLISTPART* p2 = netlist_parts.find_part("U2");
    EXPECT_EQ(p2->pin_map[0].net, b);
    // The row of pin 1 took over the position in the gate along with the net, so it now holds
    // position 1, the second place.
    EXPECT_EQ(p2->pin_map[0].position, 1);
    // Pins of two gates: the gates change places first, then the pins within the gate.
    NET c = u3->pins[0].net, d = u3->pins[1].net;
    // Before this call U2 holds B, A and U3 holds C, D on pins 1 and 2. Exchanging the gates gives
    // U2 C, D and U3 B, A; turning the pins round within the gates gives U2 D, C and U3 A, B. So
    // the two pads not named in the call change nets too.
    swap_pins(&u2->pins[0], &u3->pins[1]);
    EXPECT_EQ(u3->pins[1].net, b) << "the first pin's connection ends on the second";
    EXPECT_EQ(u3->pins[0].net, a);
    EXPECT_EQ(u2->pins[0].net, d);
    EXPECT_EQ(u2->pins[1].net, c);
}

TEST_F(GATESWAP, EscStopsTheRunAfterTheSwapInHand) {
    EDITOR editor;
    // The first poll reports Esc. As the swap is still found in place afterwards, that poll comes
    // after the swap and not before it.
    editor.abort_after = 1;
    two_gates({0, 1050000}, {0, 50000});
    NET x = u1_->pins[0].net;
    EXPECT_EQ(gate_swap_run(doc_), 1);
    EXPECT_EQ(editor.polls, 1) << "no second pass";
    EXPECT_NE(u1_->pins[0].net, x) << "the swap made before Esc stays";
}

TEST_F(GATESWAP, SwappingThePinsOfTwoOneGatePinsExchangesTheirNets) {
    u1_ = place("U1", "G2", {0, 0});
    place("J1", "P1", {0, 1050000});
    place("J2", "P1", {0, 50000});
    import("*PARTLIST 3\n"
           "U1,BUF,BUF2,PACKAGE=G2,PINSWAP=\"1,2\"\n"
           "J1,CON,PIN,PACKAGE=P1\n"
           "J2,CON,PIN,PACKAGE=P1\n"
           "*NETLIST 2\n"
           "X,2\nU1,IO,1\nJ1,IO,1\n"
           "Y,2\nU1,IO,2\nJ2,IO,1\n"
           "*GATES 1\n"
           "BUF:1 A(1) B(2)\n");
    PADREC* one = &u1_->pins[0];
    PADREC* two = &u1_->pins[1];
    const NET x = one->net, y = two->net;
    // With equal nets the checks below would pass without a swap.
    ASSERT_NE(x, y);
    // Takes the pads in both argument orders; the second pass also undoes the first, which the
    // checks after the loop rely on.
    for (auto [a, b] : {std::pair{one, two}, std::pair{two, one}}) {
        // The pads belong to different gates, A and B, so this swap is asked for with gate
        // swapping on.
        ASSERT_EQ(can_swap_pins(a, b, SWAP_GATES), 1);
        const NET na = a->net, nb = b->net;
        swap_pins(a, b);
        EXPECT_EQ(a->net, nb);
        EXPECT_EQ(b->net, na);
    }
    // Twice swapped: back as it was, and the netlist rows agree with the pads.
    EXPECT_EQ(one->net, x);
    EXPECT_EQ(two->net, y);
    const NETLISTPART* part = netlist_parts.find_part("U1");
    ASSERT_NE(part, nullptr);
    // The netlist rows keep their own copy of each net, so both sides must have followed the two
    // swaps.
    EXPECT_EQ(part->pin_map[0].net, one->net);
    EXPECT_EQ(part->pin_map[1].net, two->net);
}
