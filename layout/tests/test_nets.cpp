/*
 * Exercises nets as shared strings: a net is a pointer to its name, the table holds one entry for
 * each name up to the equals sign, and the rest picks a strategy. Later tests put pads, tracks and
 * connections on such nets, then join, split and collect them, which renames copper and changes
 * the table. A string outlives its table entry until nets_clear, so copper may still point at a
 * name the table has dropped.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/connection.h"
#include "layout/net.h"
#include "layout/strategy.h"
#include "layout/tests/design_fixture.h"

using NETS = DESIGN;

TEST_F(NETS, NamesAreOneEntryUpToTheEqualsSign) {
    // The strategy given first stays with the entry: asking later for VCC or VCC=OTHER returns the
    // string that says POWER.
    NET vcc = net_table.intern("VCC=POWER");
    EXPECT_EQ(net_table.find_net("VCC"), vcc);
    EXPECT_EQ(net_table.intern("VCC"), vcc); // no second string
    EXPECT_EQ(net_table.find_net("VCC=OTHER"), vcc);
    EXPECT_EQ(net_table.find_net("VCC2"), nullptr);

    strategy_table.make("SIGNAL");
    strategy_table.make("POWER");
    strategy_table.make("B=C");
    // Only the first equals sign divides the name, so A=B=C asks for strategy B=C. An unknown
    // suffix, no suffix and a null net fall back to SIGNAL, which therefore has to exist.
    EXPECT_STREQ(strategy_for_net(vcc)->name, "POWER");
    EXPECT_STREQ(strategy_for_net("A=B=C")->name, "B=C");
    EXPECT_STREQ(strategy_for_net("X=NOSUCH")->name, "SIGNAL");
    EXPECT_STREQ(strategy_for_net("{NC}")->name, "SIGNAL");
    EXPECT_STREQ(strategy_for_net(nullptr)->name, "SIGNAL");
}

// Every change of the table keeps finding a name what comparing it with each entry finds:
// names alike but for digits, leading zeros or what follows "=", entries that give way to an
// equal one, removals by index, by string and by key, and the table emptied.
TEST_F(NETS, FindingANameAnswersAsLookingThroughEveryEntry) {
    const std::vector<std::string> names = {"GND",   "GND=POWER", "GND=OTHER", "N1",  "N01",
                                            "N10",   "n1",        "N1=X",      "VCC", "VCC2",
                                            "A=B=C", "A",         "%00001",    "%1",  "{NC}"};
    auto looked_through = [](const char* name) -> NET {
        for (int32_t i = 0; i < net_table.count(); ++i)
            if (net_name_compare(name, net_table.net_at(i)) == 0) return net_table.net_at(i);
        return nullptr;
    };
    std::mt19937 rng(3);
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap round to the largest size_t; the
    // check of count before a removal by index keeps to that.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int step = 0; step < 400; ++step) {
        const char* name = names[pick(names.size())].c_str();
        switch (pick(6)) {
        case 0:
        case 1:
            net_table.intern(name);
            break;
        case 2:
            net_table.add(net_new_string(name)); // an equal entry gives way
            break;
        case 3:
            // find_net gives null for a name that is not there, so this also tries removing null.
            net_table.remove_net(net_table.find_net(name));
            break;
        case 4:
            if (net_table.count() > 0)
                net_table.remove_at(static_cast<int32_t>(pick(static_cast<size_t>(net_table.count()))));
            break;
        default:
            // Emptying is rare, one in 20 of one case in six, or about three times in 400 steps,
            // so the table has time to fill. The reserved nets go too and have to be made again.
            if (pick(20) == 0) {
                nets_clear();
                create_reserved_nets(net_table);
            } else {
                net_table.remove(name);
            }
            break;
        }
        // Asks for every name after each step, since a change to one entry could upset the lookup
        // of another.
        for (const std::string& n : names)
            ASSERT_EQ(net_table.find_net(n.c_str()), looked_through(n.c_str()))
                << n << " after step " << step;
    }
}

TEST_F(NETS, StrategyOfALongSuffixIsFoundUnderItsStoredName) {
    strategy_table.make("SIGNAL");
    STRATEGY* made = strategy_table.make("VERYLONGSTRATEGY");
    EXPECT_STREQ(made->name, "VERYLONGSTR"); // 11 characters kept
    // The lookup cuts the suffix the same way, so the net does not fall back to SIGNAL and a
    // second make finds the first.
    EXPECT_EQ(strategy_for_net("N=VERYLONGSTRATEGY"), made);
    EXPECT_EQ(strategy_table.make("VERYLONGSTRATEGY"), made);
    EXPECT_EQ(strategy_table.count(), 2);
    // The fallback is itself an entry of the table, so a caller has to expect null when the table
    // is empty.
    strategy_table.clear();
    EXPECT_EQ(strategy_for_net("N=VERYLONGSTRATEGY"), nullptr); // no SIGNAL either
}

TEST_F(NETS, StrategiesSortByKindThenNameAndGiveTheirClearances) {
    for (const char* name : {"SIGNAL", "ZED", "BUS", "POWER", "ALPHA"})
        strategy_table.make(name);
    std::string order;
    for (int32_t i = 0; i < strategy_table.count(); ++i)
        order += std::string(strategy_table.strategy_at(i)->name) + " ";
    EXPECT_EQ(order, "POWER BUS ALPHA SIGNAL ZED ");

    STRATEGY* power = strategy_table.find_strategy("POWER");
    EXPECT_EQ(power->kind, STRATEGY_POWER);
    EXPECT_EQ(power->option2, 0);
    EXPECT_EQ(strategy_table.find_strategy("BUS")->option3, 1);
    EXPECT_EQ(power->layer_pairs[0].a, LAYERSET(LAYER_TOP_COPPER));
    EXPECT_EQ(power->layer_pairs[1].b, LAYERSET());

    STRATEGY s("X");
    EXPECT_EQ(s.clearance[CLEAR_GRAPHICS], 38100); // 15 th by default
    const int32_t rules[5] = {1, 2, 3, 4, 5};
    std::memcpy(s.clearance, rules, sizeof rules);
    int32_t out[6];
    // Rules numbered 1 to 5 show which entry goes where: the first three results depend on the
    // item, 2, 3, 3 for a track and 1, 2, 2 for a pad; then come the fourth and fifth rules and a
    // 0. An unknown kind overwrites all six results with zeros.
    s.clearances(ITEM_TRACK, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + 6), (std::vector<int32_t>{2, 3, 3, 4, 5, 0}));
    s.clearances(ITEM_PAD, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + 6), (std::vector<int32_t>{1, 2, 2, 4, 5, 0}));
    s.clearances(7, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + 6), (std::vector<int32_t>(6, 0)));
    EXPECT_EQ(s.same_kind_clearance(ITEM_VIA), 3);
}

// The lowest free number is taken, not the highest plus one: with 0 and 2 in use the first call
// gives 1, and the next, the gap being closed, gives 3.
TEST_F(NETS, AutomaticNamesFillTheFirstGapAndReservedNamesKeepTheirIdentity) {
    net_table.intern("%00000");
    net_table.intern("%00002");
    EXPECT_STREQ(new_auto_net(), "%00001");
    EXPECT_STREQ(new_auto_net(), "%00003");
    EXPECT_TRUE(net_is_unnamed(nullptr));
    EXPECT_TRUE(net_is_unnamed("%00001"));
    EXPECT_FALSE(net_is_unnamed("GND"));

    NET nc = net_nc(), void_net = net_void();
    ASSERT_NE(nc, nullptr);
    // The reserved strings are entered in the new table, not made anew, so pointers taken before
    // stay equal.
    NETTABLE fresh; // as a netlist import starts a new table
    create_reserved_nets(fresh);
    EXPECT_EQ(net_nc(), nc); // copper already on {VOID} is still recognised
    EXPECT_EQ(net_void(), void_net);
    EXPECT_TRUE(fresh.contains(nc));
}

// The automatic name gives way to CLK on everything reached from a1; a2 comes along through the
// track between them.
TEST_F(NETS, JoiningRenamesTheAutomaticIslandAndKeepsTheOldStringValid) {
    NET automatic = net_table.intern("%00003");
    NET clk = net_table.intern("CLK");
    PADREC* a1 = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, automatic);
    PADREC* a2 = free_pad(500000, 0, 2, LAYERSET_ALL_COPPER, automatic);
    TRACK* joined = track(0, {{0, 0}, {500000, 0}}, automatic);
    // Copper on the old net that the island does not reach keeps pointing at its string.
    TRACK* stray = track(0, {{0, 900000}, {100000, 900000}}, automatic);
    PADREC* b = free_pad(0, -500000, 2, LAYERSET_ALL_COPPER, clk);
    a2->flags |= PAD_TAGGED; // a selection does not keep a pad out of its island

    EXPECT_EQ(join_pad_nets(a1, b), 1);
    EXPECT_EQ(a1->net, clk);
    EXPECT_EQ(a2->net, clk);
    EXPECT_EQ(joined->net, clk);
    EXPECT_FALSE(net_table.contains(automatic));
    EXPECT_STREQ(stray->net, "%00003"); // still a valid string
    EXPECT_TRUE(a2->is_tagged());
    EXPECT_FALSE(a1->is_tagged()); // the collection's own tags are put back

    NET data = net_table.intern("DATA");
    PADREC* d = free_pad(0, -900000, 2, LAYERSET_ALL_COPPER, data);
    EXPECT_EQ(join_pad_nets(b, d), 0);
    EXPECT_EQ(d->net, data);

    PADREC* e = free_pad(700000, 700000);
    PADREC* f = free_pad(800000, 700000);
    EXPECT_EQ(join_pad_nets(e, f), 1);
    EXPECT_TRUE(net_is_unnamed(e->net) && e->net != nullptr);
    EXPECT_EQ(join_pad_nets(e, e), 1);
}

TEST_F(NETS, DeletingAConnectionSplitsAnAutomaticNet) {
    NET automatic = net_table.intern("%00001");
    PADREC* a = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, automatic);
    PADREC* b = free_pad(500000, 0, 2, LAYERSET_ALL_COPPER, automatic);
    auto* c = new CONNECTION(a, b);
    connection_list.add(c);
    // Each half is a single pad without copper, so both pads lose their net and the name leaves
    // the table. The connection is marked done and can still be read through c.
    EXPECT_EQ(split_net_at_connection(c), 1);
    EXPECT_EQ(c->kind(), CONNECTION_DONE);
    EXPECT_EQ(a->net, nullptr);
    EXPECT_EQ(b->net, nullptr);
    EXPECT_FALSE(net_table.contains(automatic));

    // Halves with copper: side A keeps the name, side B gets a new one.
    NET two = net_table.intern("%00002");
    PADREC* p = free_pad(0, 300000, 2, LAYERSET_ALL_COPPER, two);
    track(0, {{0, 300000}, {0, 400000}}, two);
    PADREC* q = free_pad(900000, 300000, 2, LAYERSET_ALL_COPPER, two);
    track(0, {{900000, 300000}, {900000, 400000}}, two);
    auto* pq = new CONNECTION(p, q);
    connection_list.add(pq);
    EXPECT_EQ(split_net_at_connection(pq), 1);
    EXPECT_EQ(p->net, two);
    EXPECT_NE(q->net, two);
    EXPECT_TRUE(net_table.contains(q->net));

    // Pads still joined by copper are not split apart.
    NET three = net_table.intern("%00003");
    PADREC* r = free_pad(0, 700000, 2, LAYERSET_ALL_COPPER, three);
    PADREC* s = free_pad(300000, 700000, 2, LAYERSET_ALL_COPPER, three);
    track(0, {{0, 700000}, {300000, 700000}}, three);
    auto* rs = new CONNECTION(r, s);
    connection_list.add(rs);
    // The track still runs from r to s, so dropping the connection separates nothing and the call
    // returns 0.
    EXPECT_EQ(split_net_at_connection(rs), 0);
    EXPECT_EQ(r->net, three);
    EXPECT_EQ(s->net, three);

    NET user = net_table.intern("GND");
    PADREC* g1 = free_pad(0, -300000, 2, LAYERSET_ALL_COPPER, user);
    PADREC* g2 = free_pad(100000, -300000, 2, LAYERSET_ALL_COPPER, user);
    auto* g = new CONNECTION(g1, g2);
    connection_list.add(g);
    // GND is a given name, not an automatic one, and stays whole even with no copper between the
    // pads.
    EXPECT_EQ(split_net_at_connection(g), 0);
    EXPECT_EQ(g2->net, user);
}

// The walk goes from a to b over the open connection and stops there, as the one to c is done. It
// leaves the pads it found tagged, so a caller that does not want the tags has to clear them.
TEST_F(NETS, IslandsFollowOpenConnectionsButNotDoneOnes) {
    NET net = net_table.intern("%00001");
    PADREC* a = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, net);
    PADREC* b = free_pad(500000, 0, 2, LAYERSET_ALL_COPPER, net);
    PADREC* c = free_pad(900000, 0, 2, LAYERSET_ALL_COPPER, net);
    connection_list.add(new CONNECTION(a, b));
    auto* done = new CONNECTION(b, c);
    done->mark_done();
    connection_list.add(done);
    PTRARRAY pads, tracks;
    collect_net_island(a, pads, tracks);
    EXPECT_EQ(items(pads), (std::vector<void*>{a, b}));
    EXPECT_TRUE(a->is_tagged() && b->is_tagged() && !c->is_tagged());
}

TEST_F(NETS, ClearingTheDesignFreesTheStore) {
    net_table.intern("A");
    new_auto_net();
    // A, the automatic name and the two reserved nets make at least 4 strings.
    EXPECT_GE(net_store_count(), 4);
    // Empties the store of the strings themselves, so NET pointers taken earlier must not be used
    // afterwards.
    nets_clear();
    EXPECT_EQ(net_store_count(), 0);
    EXPECT_EQ(net_table.count(), 0);
    EXPECT_EQ(net_nc(), nullptr);
}
