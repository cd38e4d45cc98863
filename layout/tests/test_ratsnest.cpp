#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/disjointset.h"
#include "layout/forcevector.h"
#include "layout/msgtext.h"
#include "layout/ratsnest.h"
#include "layout/tests/design_fixture.h"
#include "layout/tests/messagelog.h"
#include "output/testdevices/recorddvc.h"

namespace {

// Pins given group by group.
std::vector<RATSNESTPIN> pins_of(const std::vector<std::vector<POINT>>& groups) {
    std::vector<RATSNESTPIN> pins;
    for (size_t g = 0; g < groups.size(); ++g)
        for (POINT p : groups[g])
            pins.push_back({p, static_cast<int32_t>(g)});
    return pins;
}

// The lines a device was given (thin or wide).
std::vector<RECORDDVC::PRIMITIVE> strokes(const RECORDDVC& view) {
    std::vector<RECORDDVC::PRIMITIVE> out;
    for (const auto& p : view.primitives)
        if (p.kind == 't' || p.kind == 'w') out.push_back(p);
    return out;
}

std::vector<std::pair<int32_t, int32_t>> as_pairs(const std::vector<RATSNESTPAIR>& pairs) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const RATSNESTPAIR& p : pairs)
        out.emplace_back(p.a, p.b);
    return out;
}

} // namespace

TEST(RatsnestPairs, HandBuiltNets) {
    using PAIRS = std::vector<std::pair<int32_t, int32_t>>;
    struct CASE {
        const char* name;
        std::vector<std::vector<POINT>> groups;
        PAIRS expected;
    };
    const CASE cases[] = {
        // Collinear pins join their neighbours, never across.
        {"collinear", {{{300, 0}}, {{0, 0}}, {{100, 0}}, {{200, 0}}}, {{0, 3}, {1, 2}, {2, 3}}},
        // A square on a pitch: four lengths of 100; the lower groups win.
        {"square", {{{0, 0}}, {{100, 0}}, {{0, 100}}, {{100, 100}}}, {{0, 1}, {0, 2}, {1, 3}}},
        // Two pins in one group: its nearer pin takes the connection.
        {"grouped", {{{0, 0}, {1000, 0}}, {{1100, 0}}, {{-50, 0}}}, {{0, 3}, {1, 2}}},
        // Lengths are rounded: 141.42 and 141.0 are one length, so the pin order decides.
        {"rounded", {{{0, 0}}, {{100, 100}, {141, 0}}}, {{0, 1}}},
        {"one group", {{{0, 0}, {10, 10}}}, {}},
    };
    for (const CASE& c : cases) {
        const auto pins = pins_of(c.groups);
        DISJOINTSET sorted(static_cast<int32_t>(c.groups.size()), 1),
            grown(static_cast<int32_t>(c.groups.size()), 1);
        EXPECT_EQ(as_pairs(ratsnest_pairs_sorted(pins, sorted)), c.expected) << c.name;
        EXPECT_EQ(as_pairs(ratsnest_pairs_grown(pins, grown)), c.expected) << c.name;
    }
    // Groups joined already need no pair between them.
    const auto pins = pins_of({{{0, 0}}, {{100, 0}}, {{1000, 0}}});
    DISJOINTSET sets(3, 1);
    sets.join(0, 1);
    EXPECT_EQ(ratsnest_candidate_count(pins, sets), 2);
    EXPECT_EQ(as_pairs(ratsnest_pairs(pins, sets)), (PAIRS{{1, 2}}));
    EXPECT_EQ(sets.label(0), sets.label(2));
}

TEST(RatsnestPairs, SortedAndGrownGiveTheSamePairs) {
    // Small nets on a coarse grid, so that equal lengths abound, with some groups pre-joined.
    std::mt19937 random(12345);
    for (int net = 0; net < 300; ++net) {
        const int pins_wanted = 2 + static_cast<int>(random() % 40);
        const int groups = 1 + static_cast<int>(random() % static_cast<unsigned>(pins_wanted));
        std::vector<std::vector<POINT>> by_group(static_cast<size_t>(groups));
        for (int i = 0; i < pins_wanted; ++i)
            by_group[random() % static_cast<unsigned>(groups)].push_back(
                {static_cast<int32_t>(random() % 6) * 2540, static_cast<int32_t>(random() % 6) * 2540});
        by_group.erase(std::remove_if(by_group.begin(), by_group.end(), [](auto& g) { return g.empty(); }),
                       by_group.end());
        const auto pins = pins_of(by_group);
        const auto n = static_cast<int32_t>(by_group.size());
        DISJOINTSET a(n, 1), b(n, 1);
        for (int j = 0; j < n / 4; ++j) {
            const auto x = static_cast<int32_t>(random() % static_cast<unsigned>(n));
            const auto y = static_cast<int32_t>(random() % static_cast<unsigned>(n));
            a.join(x, y);
            b.join(x, y);
        }
        const auto sorted = ratsnest_pairs_sorted(pins, a);
        const auto grown = ratsnest_pairs_grown(pins, b);
        ASSERT_EQ(as_pairs(sorted), as_pairs(grown)) << "net " << net;
        for (int32_t g = 1; g < n; ++g) {
            EXPECT_EQ(a.label(g), a.label(0));
            EXPECT_EQ(b.label(g), b.label(0));
        }
    }
}

namespace {
// A part whose pins have a force vector.
class PART : public TESTOBJECT {
public:
    using TESTOBJECT::TESTOBJECT;
    int get_force_vector(FORCEVECTOR*& out) override {
        out = &force;
        return 1;
    }
    FORCEVECTOR force;
};

class RATSNEST : public DESIGN {
protected:
    void SetUp() override {
        DESIGN::SetUp();
        a_ = net_table.intern("A");
        b_ = net_table.intern("B");
    }
    // One object with pins at the points, on the net.
    PART* part(const std::vector<POINT>& at, NET net, LAYERSET on = LAYERSET(0u)) {
        BOX body;
        for (POINT p : at)
            body.extend(p);
        auto* o = new PART(body);
        o->add_pins(at, 0, on);
        for (size_t i = 0; i < at.size(); ++i)
            o->pin(static_cast<int>(i))->net = net;
        object_list.add(o);
        return o;
    }
    static std::vector<CONNECTION*> live() {
        std::vector<CONNECTION*> out;
        for (int32_t i = 0; i < connection_list.count(); ++i)
            if (!connection_list.at(i)->is_gone()) out.push_back(connection_list.at(i));
        return out;
    }
    static std::set<std::pair<const PADREC*, const PADREC*>> ends(const std::vector<CONNECTION*>& list) {
        std::set<std::pair<const PADREC*, const PADREC*>> out;
        for (CONNECTION* c : list)
            out.insert(
                {std::min<const PADREC*>(c->end_a, c->end_b), std::max<const PADREC*>(c->end_a, c->end_b)});
        return out;
    }
    static std::pair<const PADREC*, const PADREC*> pair(const PADREC* x, const PADREC* y) {
        return {std::min(x, y), std::max(x, y)};
    }
    static void update(int force_vectors = 0, DVC* view = nullptr) {
        BOX erase, draw;
        int redraw = 0;
        connection_list.update(erase, draw, redraw, view, 1, force_vectors);
    }

    NET a_ = nullptr, b_ = nullptr;
};
} // namespace

TEST_F(RATSNEST, ConnectionEndsFollowOneOrder) {
    PART* o = part({{0, 0}, {0, 500}, {700, 0}, {300, 900}}, a_);
    PADREC *low = o->pin(0), *high = o->pin(1), *right = o->pin(2), *other = o->pin(3);
    struct CASE {
        PADREC *p1, *p2, *a, *b;
    };
    const CASE cases[] = {
        {high, low, low, high},   {low, high, low, high},   {right, low, low, right},
        {low, right, low, right}, {other, low, other, low}, {low, other, low, other},
    };
    for (const CASE& k : cases) {
        CONNECTION c(k.p1, k.p2);
        EXPECT_EQ(c.end_a, k.a);
        EXPECT_EQ(c.end_b, k.b);
        EXPECT_EQ(c.point_a, k.a->centre());
        EXPECT_EQ(c.kind(), CONNECTION_OPEN);
        EXPECT_EQ(c.shown_kind(), CONNECTION_DONE);
    }
    CONNECTION empty(nullptr, low);
    EXPECT_EQ(empty.end_a, nullptr);
    EXPECT_EQ(empty.end_b, nullptr);
    EXPECT_EQ(empty.point_a, POINT({0, 0}));
}

TEST_F(RATSNEST, CopperJoinedPinsNeedNoConnectionUntilCut) {
    PART* o = part({{0, 0}, {1000000, 0}, {1000000, 300000}}, a_);
    o->pin(2)->layers = LAYERSET(15u); // pins on several layers
    TRACK* t1 = track(0, {{0, 0}, {1000000, 0}}, a_);
    PADREC* via = free_pad(1000000, 150000, 2, LAYERSET_ALL_COPPER, a_);
    track(0, {{1000000, 0}, {1000000, 150000}}, a_);
    track(15, {{1000000, 150000}, {1000000, 300000}}, a_);
    connection_list.rebuild_all();
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(connection_list.group_net_pins(a_), 1);
    EXPECT_TRUE(o->pin(0)->flags & PAD_COPPER);
    EXPECT_EQ(o->pin(1)->group, 0);
    EXPECT_EQ(connection_list.grouped_pin_count(), 3);
    connection_list.clear_groups();
    EXPECT_EQ(o->pin(1)->group, -1);

    // Cut the long track: one connection, between the two nearest pins of the two groups.
    t1->flags |= TRACK_DELETED;
    connection_list.mark_net_dirty(a_);
    update();
    auto now = live();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(ends(now), (std::set{pair(o->pin(0), o->pin(1))}));
    EXPECT_EQ(connection_list.dirty_count(), 0);

    // Without the via the bottom pin is a group of its own again.
    via->flags |= PAD_DELETED;
    connection_list.mark_net_dirty(a_);
    update();
    EXPECT_EQ(ends(live()), (std::set{pair(o->pin(0), o->pin(1)), pair(o->pin(1), o->pin(2))}));
}

TEST_F(RATSNEST, TracksReachedFromOneSideStillJoinTheirPins) {
    // The track's end lies on the second pin without being bound: the tracer reaches the
    // first pin from the second, but not the second from the first.
    part({{0, 0}, {500000, 0}}, a_);
    track(0, {{0, 0}, {500000, 0}}, a_, false)->flags |= TRACK_START_BOUND;
    EXPECT_EQ(connection_list.group_net_pins(a_), 1);
    connection_list.clear_groups();
    connection_list.rebuild_all();
    EXPECT_TRUE(live().empty());
}

TEST_F(RATSNEST, UpdateRebuildsOnlyDirtyNets) {
    PART* pa = part({{0, 0}, {300000, 0}}, a_);
    PART* pb = part({{0, 500000}, {200000, 500000}}, b_);
    TRACK* ta = track(0, {{0, 0}, {300000, 0}}, a_);
    TRACK* tb = track(0, {{0, 500000}, {200000, 500000}}, b_);
    connection_list.rebuild_all();
    EXPECT_TRUE(live().empty());
    // Both nets lose their copper; only A is marked.
    ta->flags |= TRACK_DELETED;
    tb->flags |= TRACK_DELETED;
    connection_list.mark_net_dirty(a_);
    update();
    auto after = live();
    EXPECT_EQ(ends(after), (std::set{pair(pa->pin(0), pa->pin(1))}));
    connection_list.mark_net_dirty(b_);
    update();
    EXPECT_EQ(ends(live()), (std::set{pair(pa->pin(0), pa->pin(1)), pair(pb->pin(0), pb->pin(1))}));
    // A connection still needed stays, even when a shorter one would now do; nothing is made
    // twice.
    CONNECTION* kept = after[0];
    pa->pin(1)->x = 100000;
    connection_list.mark_net_dirty(a_);
    update();
    EXPECT_EQ(live().size(), 2u);
    EXPECT_NE(std::find(live().begin(), live().end(), kept), live().end());
}

TEST_F(RATSNEST, PinsChangingNetAreJoinedUpOnTheirNewNet) {
    PART* pa = part({{0, 0}, {100000, 0}}, a_);
    PART* pb = part({{1000000, 0}, {1100000, 0}, {2000000, 0}}, b_);
    connection_list.rebuild_all();
    ASSERT_EQ(live().size(), 3u);
    // B's far pin joins A, and only A is marked (as the copper store's refresh marks the pin's
    // new net). A's rebuild takes B's lines at the pin's old neighbour; B is joined up again in
    // the same update.
    PADREC* moved = pb->pin(2);
    moved->set_net(a_);
    moved->x = 200000;
    connection_list.mark_net_dirty(a_);
    update();
    EXPECT_EQ(ends(live()), (std::set{pair(pa->pin(0), pa->pin(1)), pair(pa->pin(1), moved),
                                      pair(pb->pin(0), pb->pin(1))}));
    EXPECT_EQ(connection_list.dirty_count(), 0);
}

TEST_F(RATSNEST, ConnectPinsJoinsANewObject) {
    PART* placed = part({{0, 0}, {1000000, 0}}, a_);
    connection_list.rebuild_all();
    ASSERT_EQ(live().size(), 1u);
    CONNECTION* long_line = live()[0];
    // A new part, not yet in the object list, with a pin on A between the two.
    PART fresh(BOX(400000, -1000, 600000, 1000));
    fresh.add_pins({{500000, 0}, {500000, 100000}}, 0, LAYERSET(0u));
    fresh.pin(0)->net = a_;
    fresh.pin(1)->net = b_;
    PTRARRAY made, dropped;
    connection_list.connect_pins(fresh.pin(0), 2, &made, &dropped, 1);
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0), long_line);
    EXPECT_EQ(long_line->kind(), CONNECTION_DONE);
    ASSERT_EQ(made.count(), 2); // the single pin on B has nothing to join
    std::vector<CONNECTION*> list;
    for (int32_t i = 0; i < made.count(); ++i)
        list.push_back(static_cast<CONNECTION*>(made.at(i)));
    EXPECT_EQ(ends(list), (std::set{pair(placed->pin(0), fresh.pin(0)), pair(fresh.pin(0), placed->pin(1))}));
    EXPECT_EQ(fresh.pin(0)->group, -1);
    for (CONNECTION* c : list)
        delete c;
    connection_list.clear();
}

TEST_F(RATSNEST, DisplayFollowsKindModeAndStrategy) {
    STRATEGY* quiet = strategy_table.make("QUIET");
    quiet->hide_ratsnest = 1;
    strategy_table.make("SIGNAL");
    PART* o = part({{0, 0}, {1000, 0}}, a_);
    NET hidden = net_table.intern("H=QUIET");
    PART* h = part({{0, 5000}, {1000, 5000}}, hidden);
    CONNECTION open(o->pin(0), o->pin(1));
    CONNECTION tagged(o->pin(0), o->pin(1));
    tagged.tag();
    CONNECTION failed(o->pin(0), o->pin(1));
    failed.mark_failed();
    failed.tag(); // a failed line stays failed
    CONNECTION quiet_open(h->pin(0), h->pin(1));
    CONNECTION quiet_tagged(h->pin(0), h->pin(1));
    quiet_tagged.tag();
    struct CASE {
        CONNECTION* c;
        int mode0, mode1, mode2;
    };
    const CASE cases[] = {{&open, 0, 1, 1},
                          {&tagged, 1, 1, 1},
                          {&failed, 0, 0, 0},
                          {&quiet_open, 0, 0, 1},
                          {&quiet_tagged, 1, 1, 1}};
    for (const CASE& k : cases) {
        EXPECT_EQ(k.c->is_shown(0), k.mode0);
        EXPECT_EQ(k.c->is_shown(1), k.mode1);
        EXPECT_EQ(k.c->is_shown(2), k.mode2);
    }
    EXPECT_EQ(quiet_open.strategy(), quiet);

    // Refresh and draw: a new open line is drawn once, in the ratsnest colour.
    RECORDDVC view;
    BOX erase, draw;
    int redraw = 0;
    open.refresh(erase, draw, redraw, 1, &view);
    EXPECT_TRUE(open.state & CONNECTION_MUST_DRAW);
    EXPECT_EQ(draw, BOX(0, 0, 1000, 0));
    open.draw(view, 0, 1, 0);
    EXPECT_EQ(open.shown_kind(), CONNECTION_OPEN);
    EXPECT_FALSE(open.state & CONNECTION_MUST_DRAW);
    auto lines = strokes(view);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, ratsnest_colour);
    view.reset();
    open.draw(view, 0, 1, 0); // nothing pending: nothing drawn
    EXPECT_TRUE(strokes(view).empty());

    // Its pin moves: the old line is erased at once (background) and the new one waits.
    o->pin(1)->x = 2000;
    erase = draw = BOX();
    open.refresh(erase, draw, redraw, 1, &view);
    ASSERT_EQ(strokes(view).size(), 1u);
    EXPECT_EQ(strokes(view)[0].colour, colour_table_entry(1));
    EXPECT_EQ(redraw, 1);
    EXPECT_EQ(draw, BOX(0, 0, 2000, 0));
    EXPECT_EQ(open.point_b, POINT({2000, 0}));
    // Without a view the old line goes to the erase box; untagged in mode 0 it is not shown.
    tagged.draw(view, 0, 0, 1);
    tagged.untag();
    erase = draw = BOX();
    redraw = 0;
    tagged.refresh(erase, draw, redraw, 0, nullptr);
    EXPECT_EQ(erase, BOX(0, 0, 1000, 0)); // where it was drawn
    EXPECT_TRUE(draw.is_empty());
    EXPECT_EQ(redraw, 0);
    EXPECT_EQ(tagged.shown_kind(), CONNECTION_DONE); // off the screen now
    erase = BOX();
    tagged.refresh(erase, draw, redraw, 0, nullptr);
    EXPECT_TRUE(erase.is_empty()); // and not erased again

    // Hover text and the hit test.
    char text[80];
    EXPECT_EQ(quiet_open.hover_text({500, 5010}, 20, text, sizeof text), 1);
    EXPECT_STREQ(text, "Net - H=QUIET, Strategy - QUIET");
    EXPECT_EQ(quiet_open.hover_text({500, 5100}, 20, text, sizeof text), 0);
    int32_t d = 50;
    EXPECT_FALSE(failed.closer_than({500, 10}, d));
    EXPECT_TRUE(open.closer_than({500, 10}, d));
    EXPECT_EQ(d, 10);
}

TEST_F(RATSNEST, HitTestTakesTheClosestLaterAmongEquals) {
    PART* o = part({{0, 0}, {1000, 0}, {0, 40}, {1000, 40}}, a_);
    auto* below = new CONNECTION(o->pin(0), o->pin(1));
    auto* above = new CONNECTION(o->pin(2), o->pin(3));
    connection_list.add(below);
    connection_list.add(above);
    EXPECT_EQ(connection_list.hit_test({500, 10}, 30), below);
    EXPECT_EQ(connection_list.hit_test({500, 20}, 30), above);
    EXPECT_EQ(connection_list.hit_test({500, 100}, 30), nullptr);
    above->mark_failed();
    EXPECT_EQ(connection_list.hit_test({500, 30}, 30), below);
}

TEST_F(RATSNEST, DeletingTaggedConnectionsSplitsOnlyAutomaticNets) {
    MESSAGELOG log;
    NET automatic = new_auto_net();
    PART* o = part({{0, 0}, {1000, 0}}, automatic);
    PART* named = part({{0, 5000}, {1000, 5000}}, a_);
    connection_list.rebuild_all();
    ASSERT_EQ(live().size(), 2u);
    for (CONNECTION* c : live())
        c->tag();
    connection_list.delete_tagged();
    EXPECT_EQ(o->pin(0)->net, nullptr);
    EXPECT_EQ(o->pin(1)->net, nullptr);
    EXPECT_EQ(named->pin(0)->net, a_);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_EQ(live()[0]->end_a->net, a_);
    EXPECT_EQ(log.shown, (std::vector<std::string>{"E:" + message_text(8961, "")}));
}

TEST_F(RATSNEST, ForceVectorsPullTowardsConnectedPins) {
    PART* mover = part({{0, 0}, {200000, 0}}, a_);
    mover->pin(1)->net = b_;
    PART* left = part({{-1000000, 400000}}, a_);
    part({{1000000, 0}}, b_);
    NET c = net_table.intern("C");
    PART* attached = part({{0, -600000}, {500000, -600000}}, c);
    track(0, {{0, -600000}, {0, -700000}}, c);
    connection_list.rebuild_all();
    BOX erase, draw;
    int redraw = 0;
    connection_list.update(erase, draw, redraw, nullptr, 1, 1);
    // The mover's centre is (100000, 0); it is pulled to the mean of (-1000000, 400000) and
    // (1000000, 0). Lines within one object do not pull.
    EXPECT_EQ(mover->force.centre, POINT({100000, 0}));
    EXPECT_EQ(mover->force.count, 2);
    EXPECT_EQ(mover->force.drawn_from, POINT({100000, 0}));
    EXPECT_EQ(mover->force.drawn_to, POINT({0, 200000}));
    EXPECT_EQ(attached->force.count, -1); // copper on a pin: no vector
    EXPECT_EQ(attached->force.drawn_from, attached->force.drawn_to);
    EXPECT_TRUE(attached->force.extent().is_empty());
    BOX expected = BOX::from_corners({100000, 0}, {0, 200000});
    expected.inflate(203200);
    EXPECT_EQ(mover->force.extent(), expected);
    BOX covered = draw;
    covered.unite(expected);
    EXPECT_EQ(covered, draw);

    // Pins without a net or on an automatic net do not pull.
    FORCEVECTOR alone;
    alone.reset(*mover);
    PADREC unnamed = *left->pin(0);
    unnamed.net = nullptr;
    alone.add_pull(unnamed);
    unnamed.net = net_table.intern("%00000");
    alone.add_pull(unnamed);
    EXPECT_EQ(alone.count, 0);

    // Drawing: the arrow in the force-vector colour; after the left part goes, the old arrow
    // is erased on the view and the new one points right.
    RECORDDVC view;
    mover->force.draw(view);
    EXPECT_GE(view.count("polygon_outline"), 1);
    left->pin(0)->flags |= PAD_DELETED;
    view.reset();
    erase = draw = BOX();
    connection_list.update(erase, draw, redraw, &view, 1, 1);
    EXPECT_EQ(mover->force.drawn_to, POINT({1000000, 0}));
    EXPECT_EQ(redraw, 1);
    EXPECT_FALSE(strokes(view).empty());
    // Without force vectors wanted they are reset but left as drawn.
    connection_list.update(erase, draw, redraw, nullptr, 1, 0);
    EXPECT_EQ(mover->force.count, 0);
    EXPECT_EQ(mover->force.drawn_to, POINT({1000000, 0}));
}

TEST_F(RATSNEST, ConnectionsLeaveBeforeTheirPadsAreReleased) {
    PADREC* p = free_pad(0, 0);
    PADREC* q = free_pad(1000, 0);
    connection_list.add(new CONNECTION(p, q));
    connection_list.add(new CONNECTION(q, free_pad(0, 9000)));
    p->flags |= PAD_DELETED;
    copper_store.release_free_chunks(); // p's chunk goes: nothing may point into it
    ASSERT_EQ(connection_list.count(), 1);
    EXPECT_EQ(connection_list.at(0)->end_a, q);
}

namespace {
// Many small nets on a coarse lattice, so that pins, vias and track ends of different nets
// meet: pins on one layer or on all copper, tracks bound, unbound or bound at one end, on
// copper and on silk, some linked, some deleted, vias with and without a net.
class MANYNETS : public RATSNEST {
protected:
    struct LINE {
        const PADREC* a;
        const PADREC* b;
        POINT at_a, at_b;
        uint32_t state;
        int32_t length;
        bool operator==(const LINE&) const = default;
    };

    void build(uint32_t seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        auto lattice = [&] { return POINT{pick(14) * 100000, pick(14) * 100000}; };
        char name[16];
        for (int i = 0; i < 60; ++i) {
            std::snprintf(name, sizeof name, "S%d", i);
            nets_.push_back(net_table.intern(name));
        }
        auto any_net = [&]() -> NET {
            const int k = pick(12);
            return k == 0 ? nullptr : k < 4 ? nets_[0] : nets_[static_cast<size_t>(pick(60))];
        };
        for (int o = 0; o < 50; ++o) {
            std::vector<POINT> at;
            for (int k = 0; k < 4; ++k)
                at.push_back(lattice());
            PART* p = part(at, nullptr, pick(3) == 0 ? LAYERSET(LAYERSET_ALL_COPPER) : LAYERSET(0u));
            for (int k = 0; k < 4; ++k) {
                p->pin(k)->net = any_net();
                pins_.push_back(p->pin(k));
            }
        }
        std::vector<PADREC*> vias;
        for (int v = 0; v < 30; ++v) {
            const POINT at = lattice();
            vias.push_back(free_pad(at.x, at.y, 2, LAYERSET_ALL_COPPER, any_net()));
        }
        auto any_of = [&](const std::vector<PADREC*>& list) {
            return list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
        };
        const int layers[] = {0, 0, 0, 15, 16};
        for (int i = 0; i < 250; ++i) {
            PADREC* from = any_of(pick(5) == 0 ? vias : pins_);
            std::vector<POINT> points{pick(6) == 0 ? lattice() : from->centre()};
            if (pick(3) == 0) points.push_back(lattice());
            // Mostly to another pad of the net (or of none), else anywhere.
            PADREC* to = nullptr;
            for (int tries = 0; tries < 20 && to == nullptr; ++tries) {
                PADREC* p = any_of(pick(4) == 0 ? vias : pins_);
                if (p != from && p->net == from->net) to = p;
            }
            points.push_back(to != nullptr && pick(4) != 0 ? to->centre() : lattice());
            if (points.back() == points.front()) continue;
            const int binding = pick(3);
            TRACK* t = track(layers[pick(5)], points, pick(5) == 0 ? any_net() : from->net, binding == 0);
            if (binding == 2) t->flags |= TRACK_START_BOUND;
            if (pick(10) == 0) {
                t->start_link = static_cast<uint8_t>(pick(3));
                t->end_link = static_cast<uint8_t>(pick(3));
            }
            if (pick(12) == 0) t->flags |= TRACK_DELETED;
            tracks_.push_back(t);
        }
        for (PADREC* via : vias)
            if (pick(10) == 0) via->flags |= PAD_DELETED;
    }

    static std::vector<LINE> lines(const std::vector<CONNECTION*>& list) {
        std::vector<LINE> out;
        for (const CONNECTION* c : list)
            out.push_back({c->end_a, c->end_b, c->point_a, c->point_b, c->state, c->length()});
        return out;
    }
    static std::vector<CONNECTION*> listed() {
        std::vector<CONNECTION*> out;
        for (int32_t i = 0; i < connection_list.count(); ++i)
            out.push_back(connection_list.at(i));
        return out;
    }
    // What grouping leaves on the pins.
    std::vector<std::pair<int32_t, uint32_t>> pin_marks() const {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (const PADREC* p : pins_)
            out.emplace_back(p->group, p->flags & PAD_COPPER);
        return out;
    }
    // The old whole rebuild: net by net in table order, each from the design itself.
    static std::vector<LINE> rebuilt_net_by_net() {
        connection_list.clear();
        std::vector<CONNECTION*> made;
        for (int32_t i = 0; i < net_table.count(); ++i) {
            PTRARRAY one;
            connection_list.rebuild_net(net_table.net_at(i), &one, nullptr);
            for (int32_t k = 0; k < one.count(); ++k)
                made.push_back(static_cast<CONNECTION*>(one.at(k)));
        }
        std::vector<LINE> out = lines(made);
        for (CONNECTION* c : made)
            delete c;
        return out;
    }

    std::vector<NET> nets_;
    std::vector<PADREC*> pins_;
    std::vector<TRACK*> tracks_;
};
} // namespace

TEST_F(MANYNETS, RebuildingAllNetsAtOnceMatchesRebuildingEachNet) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        SetUp(); // a fresh design
        build(seed);
        const std::vector<LINE> expected = rebuilt_net_by_net();
        const auto expected_marks = pin_marks();
        ASSERT_GT(expected.size(), 40u);
        connection_list.rebuild_all();
        EXPECT_EQ(lines(listed()), expected);
        EXPECT_EQ(pin_marks(), expected_marks);
        nets_.clear();
        pins_.clear();
        tracks_.clear();
    }
}

TEST_F(MANYNETS, UpdatingManyDirtyNetsMatchesUpdatingThemOneByOne) {
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        SetUp(); // a fresh design
        build(seed);
        connection_list.rebuild_all();
        // Copper cut, pins moved and pins taken to other nets: lines become done, stay, or are
        // taken from the nets the pins leave.
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        for (TRACK* t : tracks_)
            if (pick(5) == 0) t->flags |= TRACK_DELETED;
        for (PADREC* p : pins_) {
            if (pick(5) == 0) p->set_net(nets_[static_cast<size_t>(pick(60))]);
            if (pick(8) == 0) p->x += 50000;
        }
        std::vector<NET> dirty;
        for (NET net : nets_)
            if (pick(2) == 0) dirty.push_back(net);
        std::vector<CONNECTION> before;
        for (CONNECTION* c : listed())
            before.push_back(*c);

        for (NET net : dirty)
            connection_list.mark_net_dirty(net);
        update();
        const std::vector<LINE> together = lines(listed());
        const auto together_marks = pin_marks();

        // Again from the same lines, the nets rebuilt one by one as the update did before.
        connection_list.clear();
        for (const CONNECTION& c : before)
            connection_list.add(new CONNECTION(c));
        for (NET net : dirty)
            connection_list.mark_net_dirty(net);
        while (connection_list.dirty_count() > 0) {
            std::vector<NET> nets;
            for (int32_t i = 0; i < connection_list.dirty_count(); ++i)
                nets.push_back(connection_list.dirty_net(i));
            connection_list.clear_dirty();
            for (NET net : nets)
                connection_list.rebuild_net(net, nullptr, nullptr);
        }
        update();
        EXPECT_EQ(lines(listed()), together);
        EXPECT_EQ(pin_marks(), together_marks);
        nets_.clear();
        pins_.clear();
        tracks_.clear();
    }
}
