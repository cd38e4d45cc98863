/*
 * Runs the tidy and grid-check commands on a small board built in the test and checks what is
 * removed, moved or refused. A test editor installs itself as the layout hooks, so the commands
 * take their grid, board area and yes/no answers from fields the test sets. Tables, caches and the
 * copper store are shared state: each scenario fills them first, calls the command, then looks the
 * objects up again. The editor must be alive during the call, and looped cases clear the copper
 * store so that earlier pads do not count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/boardtidy.h"
#include "layout/component.h"
#include "layout/connection.h"
#include "layout/designdoc.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/netlistpart.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/messagelog.h"

namespace {

// The editor answers questions as the test says and remembers which were asked.
class EDITOR : public LAYOUTHOOKS {
public:
    // set_layout_hooks returns the hooks it replaces, and the destructor puts them back, so
    // editors must be destroyed in reverse order of creation. old_ is declared last, so the other
    // fields already have their values when the hooks go in.
    EDITOR() : old_(set_layout_hooks(this)) {}
    ~EDITOR() override { set_layout_hooks(old_); }
    int32_t grid(int& is_metric) override {
        is_metric = metric;
        return grid_units;
    }
    int block_box(BOX& out) override {
        out = BOX();
        return 0;
    }
    BOX board_area() override { return board; }
    // The question is recorded before it is answered, so a declined one shows up in asked too.
    bool ask_question(int id, const std::string&) override {
        asked.push_back(id);
        return yes != 0;
    }
    DESIGNDOC doc;
    int yes = 1;
    std::vector<int> asked;
    int metric = 0;
    // One thou is 2540 units, so the default grid of 25 thou is 63500 units.
    int32_t grid_units = 25 * 2540;
    BOX board{-5000000, -5000000, 5000000, 5000000};

private:
    LAYOUTHOOKS* old_;
};

class BOARDTIDY : public BOARD {
protected:
    static bool deleted(const PADREC* p) { return p->is_deleted(); }
    static std::vector<TRACK*> live_tracks(int layer) {
        std::vector<TRACK*> out;
        copper_store.for_each_track(layer, [&](TRACK* t) { out.push_back(t); });
        return out;
    }
};

} // namespace

TEST_F(BOARDTIDY, TheTidyRemovesWhatTheDesignNoLongerUses) {
    EDITOR editor;
    // First pass: the void via is the only candidate, so declining must give exactly one question,
    // a result of 0 and an untouched board. The same via is then reused for the accepted pass.
    editor.yes = 0;
    NET n = net_table.intern("N1");
    PADREC* void_via = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, net_void());
    EXPECT_EQ(cmd_tidy(editor.doc), 0);
    EXPECT_FALSE(deleted(void_via));
    ASSERT_EQ(editor.asked.size(), 1u);
    EXPECT_EQ(editor.asked[0], 7434);
    editor.yes = 1;

    // Vias: on {VOID}; on a through-hole pin with the same outer layers; on a surface-mount pin.
    auto* th = new TESTOBJECT(BOX(900000, -100000, 1100000, 100000), "J1");
    // This pin covers all copper layers, so the via put on it below adds no connection. The J2 pin
    // is on top copper only, where a via still leads to the other layers and has to stay.
    th->add_pins({{1000000, 0}}, 0, LAYERSET(LAYERSET_ALL_COPPER));
    th->attach();
    auto* smd = new TESTOBJECT(BOX(1900000, -100000, 2100000, 100000), "J2");
    smd->add_pins({{2000000, 0}}, 1, LAYERSET(LAYER_TOP_COPPER));
    smd->attach();
    PADREC* on_th = free_pad(1000000, 0, 2, LAYERSET_ALL_COPPER, n);
    PADREC* on_smd = free_pad(2000000, 0, 2, LAYERSET_ALL_COPPER, n);
    // Tracks: one on {VOID}, a chain with a zero-length segment, a plain track.
    TRACK* void_track = track(LAYER_BOTTOM_COPPER, {{0, 1000000}, {100000, 1000000}}, net_void());
    // The repeated point (100000, 2000000) makes the middle one of three segments zero-length;
    // after the tidy two segments must remain in one track.
    track(LAYER_TOP_COPPER, {{0, 2000000}, {100000, 2000000}, {100000, 2000000}, {200000, 2100000}}, n);
    TRACK* plain = track(LAYER_TOP_COPPER, {{0, 3000000}, {100000, 3000000}, {200000, 3100000}}, n);
    // Strategies: one that no net names goes, SIGNAL stays; the connections forget their caches.
    STRATEGY* unused = strategy_table.make("UNUSED");
    strategy_table.make("SIGNAL");
    // The part after the equals sign names the net's strategy, which is what keeps POWER in the
    // table.
    net_table.intern("VCC=POWER");
    strategy_table.make("POWER");
    auto* c = new CONNECTION(th->pin(0), smd->pin(0));
    // The cache points at the strategy about to be removed; unless the tidy resets it, the
    // connection keeps a dangling pointer.
    c->cached_strategy = unused;
    connection_list.add(c);
    // Library items and netlist parts: an unplaced part with a package and no pin map goes.
    PACKAGE* kept = cached(dil4(false));
    cached(collect("SPARE", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}}));
    // U1 keeps DIL4 in use even though U9, which has the same package, goes. SPARE has no user at
    // all.
    auto* placed = new COMPONENT("U1", "", kept, LAYERSET(LAYER_TOP_SILK), TRANSFORM{-2000000, 0, 0, 0});
    placed->attach();
    auto* loose = new NETLISTPART("U9");
    loose->package = kept;
    netlist_parts.insert(loose->reference, loose);
    unplaced_parts.insert(loose->reference, loose);
    // An object outside the board.
    auto* note = new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK),
                                   new GLINE(SEGMENT{{9000000, 9000000}, {9100000, 9000000}}, nullptr));
    note->attach();

    EXPECT_EQ(cmd_tidy(editor.doc), 1);
    EXPECT_TRUE(deleted(void_via));
    EXPECT_TRUE(deleted(on_th));
    EXPECT_FALSE(deleted(on_smd));
    EXPECT_TRUE(void_track->is_deleted());
    EXPECT_FALSE(plain->is_deleted());
    // Either end may come first after the tidy, so both are compared. A count of one shows that
    // the chain was neither lost nor split.
    int chains = 0;
    for (TRACK* t : live_tracks(LAYER_TOP_COPPER))
        if (t->first().y == 2000000 || t->last().y == 2000000 || t->last().y == 2100000) {
            ++chains;
            EXPECT_EQ(t->segments, 2);
        }
    EXPECT_EQ(chains, 1);
    EXPECT_EQ(strategy_table.find_strategy("UNUSED"), nullptr);
    EXPECT_NE(strategy_table.find_strategy("SIGNAL"), nullptr);
    EXPECT_NE(strategy_table.find_strategy("POWER"), nullptr);
    // The cache is read before strategy() is called, because that call may fill it again.
    EXPECT_EQ(c->cached_strategy, nullptr);
    EXPECT_NE(c->strategy(), nullptr);
    EXPECT_EQ(package_cache.index_of("SPARE"), -1);
    EXPECT_GE(package_cache.index_of("DIL4"), 0);
    EXPECT_EQ(netlist_parts.find_part("U9"), nullptr);
    EXPECT_EQ(unplaced_parts.count(), 0);
    // The object has left the list but its memory is still there, marked as waiting to be erased,
    // so reading it here is valid.
    EXPECT_EQ(note->erase_pending, 1);
    bool live = false;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        live = live || o == note;
    EXPECT_FALSE(live);
}

TEST_F(BOARDTIDY, TheGridCheckMovesTheBlockOntoTheGrid) {
    // The offset comes from the remainder most pads share. On a 25 thou grid 3, 28 and 53 all
    // leave 3, so the block moves by -3, while 110 leaves 10 and is outvoted. A remainder of 20 is
    // nearer the next grid line, hence +5. For -22 and -47 the remainder is also 3, not -22.
    struct CASE {
        int32_t grid_thou;
        std::vector<int32_t> x_thou; // pads at these x, y = x
        int32_t moved_thou;          // expected offset in x and y
    } cases[] = {
        {25, {3, 28, 53, 110}, -3},
        {25, {20, 45, 70, 1}, 5},
        {25, {-22, -47, 3, 11}, -3},   // residues taken the same on both sides of the origin
        {250, {197, 447, 697, 7}, 53}, // a grid beyond 100 thou
        {1, {3, 8}, 0},
    };
    for (const CASE& c : cases) {
        copper_store.clear();
        EDITOR editor;
        editor.grid_units = c.grid_thou * 2540;
        std::vector<PADREC*> pads;
        for (int32_t x : c.x_thou) {
            PADREC* p = free_pad(x * 2540, x * 2540, 2);
            p->set_tagged(1);
            pads.push_back(p);
        }
        const int moved = cmd_grid_check(editor.doc);
        EXPECT_EQ(moved, c.moved_thou != 0) << c.grid_thou;
        for (size_t i = 0; i < pads.size(); ++i) {
            // The outvoted pad moves by the same offset and may stay off the grid: 110 becomes
            // 107.
            EXPECT_EQ(pads[i]->x, (c.x_thou[i] + c.moved_thou) * 2540) << c.grid_thou << " pad " << i;
            EXPECT_EQ(pads[i]->y, (c.x_thou[i] + c.moved_thou) * 2540) << c.grid_thou << " pad " << i;
        }
        if (c.moved_thou != 0) {
            // back() is undefined on an empty vector, so this check must stop the test first.
            ASSERT_FALSE(editor.asked.empty());
            EXPECT_EQ(editor.asked.back(), 7433);
        }
    }
}

TEST_F(BOARDTIDY, TheGridCheckRefusesWhatItCannotDo) {
    MESSAGELOG log;
    // Each row breaks one condition: a metric grid, 2000 units (less than the 2540 of one thou),
    // or no tagged pad. The other settings are usable, so the message can only come from that one.
    struct CASE {
        int metric;
        int32_t grid;
        bool pads;
        const char* message;
    } cases[] = {
        {1, 100000, true, "metric"},
        {0, 2000, true, "at least 1 thou"},
        {0, 25 * 2540, false, "tagged pads"},
    };
    for (const CASE& c : cases) {
        copper_store.clear();
        EDITOR editor;
        editor.metric = c.metric;
        editor.grid_units = c.grid;
        if (c.pads) free_pad(7620, 0, 2)->set_tagged(1);
        // The log outlives the cases, so it is emptied to count just this case's message.
        log.shown.clear();
        EXPECT_EQ(cmd_grid_check(editor.doc), 0);
        ASSERT_EQ(log.shown.size(), 1u) << c.message;
        EXPECT_NE(log.shown[0].find(c.message), std::string::npos) << log.shown[0];
        EXPECT_TRUE(editor.asked.empty());
    }
    // Declining the question moves nothing.
    copper_store.clear();
    EDITOR editor;
    editor.yes = 0;
    // At 7620 units the pad is 3 thou off the default 25 thou grid, so there is a move to decline.
    PADREC* p = free_pad(7620, 7620, 2);
    p->set_tagged(1);
    free_pad(7620 + 25400, 7620, 2)->set_tagged(1);
    EXPECT_EQ(cmd_grid_check(editor.doc), 0);
    EXPECT_EQ(p->x, 7620);
}
