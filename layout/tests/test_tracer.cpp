/*
 * These tests check which pads and tracks count as joined on a board built through the DESIGN
 * fixture. Each one places copper with free_pad, track or a TESTOBJECT's pins, runs a search of
 * copper_store and compares the pointers it collected. Two kinds of state outlive a single call:
 * the visited flags, which sit on the pads and tracks themselves, and the trace scope, which the
 * store holds until clear_trace_scope. Most tests therefore end by checking that no mark remains,
 * and those that set a scope clear it again before they go on.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "layout/tests/design_fixture.h"

namespace {
class TRACER : public DESIGN {
protected:
    // A plain trace from the pad: what it reaches, pads then tracks.
    static std::pair<std::vector<void*>, std::vector<void*>> reach(PADREC* from) {
        // The items keep the order in which the trace added them, so a test may compare whole
        // vectors where the order matters and use has() where it does not.
        PTRARRAY pads, tracks;
        copper_store.trace_from_pad(from, pads, tracks);
        return {items(pads), items(tracks)};
    }
    static bool has(const std::vector<void*>& list, const void* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // No visited mark is left behind by a trace.
    static void expect_no_marks() {
        // A mark left on an item would keep it out of the lists of a later search, so one trace
        // could spoil the next.
        copper_store.for_each_pad([](PADREC* p) { EXPECT_FALSE(p->flags & PAD_VISITED); });
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(
                layer, [](TRACK* t) { EXPECT_FALSE(t->flags & (TRACK_VISITED | TRACK_FROM_START)); });
    }
};
} // namespace

TEST_F(TRACER, JoiningIsExactAndUnboundEndsDoNotLeadToPads) {
    PADREC* pad = free_pad(0, 0);
    // Its first vertex is one unit from the pad's centre: joining compares exact coordinates, with
    // no tolerance and no regard to the pad's size.
    TRACK* off_by_one = track(0, {{1, 0}, {1, 900000}});
    TRACK* unbound = track(0, {{0, 0}, {500000, 0}}, nullptr, false);
    auto [pads, tracks] = reach(pad);
    EXPECT_EQ(pads, (std::vector<void*>{pad}));
    EXPECT_TRUE(has(tracks, unbound)); // the pad searches tracks at its centre
    EXPECT_FALSE(has(tracks, off_by_one));

    PTRARRAY from_end_pads, from_end_tracks;
    // This starts at the far end of the unbound track. The track is collected, and its other end
    // lies exactly on the pad, yet the pad is not looked for there until the bound flags are set
    // below.
    copper_store.trace_from_point({500000, 0}, LAYERSET(0u), from_end_pads, from_end_tracks);
    EXPECT_EQ(items(from_end_tracks), (std::vector<void*>{unbound}));
    EXPECT_EQ(from_end_pads.count(), 0); // arriving along the track does not reach the pad
    unbound->flags |= TRACK_END_BOUND | TRACK_START_BOUND;
    PTRARRAY bound_pads, bound_tracks;
    copper_store.trace_from_point({500000, 0}, LAYERSET(0u), bound_pads, bound_tracks);
    EXPECT_EQ(items(bound_pads), (std::vector<void*>{pad}));
    expect_no_marks();
}

TEST_F(TRACER, ViasJoinLayersAndPadToPadGivesThePathInOrder) {
    auto* part = new TESTOBJECT(BOX(-100000, -100000, 300000, 100000), "U1");
    part->add_pins({{0, 0}, {200000, 0}}, 1, LAYERSET(0u));
    part->pin(1)->layers = LAYERSET(15u); // one pin on each side
    object_list.add(part);
    PADREC* a = part->pin(0);
    PADREC* b = part->pin(1);
    PADREC* via = free_pad(100000, 0);
    // The only way from a to b is along top to (100000, 0), down through the via and along bottom
    // to (200000, 0), since a is on layer 0 and b on layer 15.
    TRACK* top = track(0, {{0, 0}, {50000, 0}, {100000, 0}});
    TRACK* bottom = track(15, {{100000, 0}, {200000, 0}});
    // A dead end that starts at the via: the plain trace has to collect it, while the pad-to-pad
    // path has to leave it out.
    TRACK* branch = track(0, {{100000, 0}, {100000, 80000}});
    TRACK* other_layer = track(1, {{0, 0}, {0, 90000}}); // layer 1 is not one of a's layers

    PTRARRAY path_pads, path_tracks;
    // On success the call returns 1 and the lists hold just the path, ordered from the first pad
    // to the second.
    EXPECT_EQ(copper_store.trace_pad_to_pad(a, b, path_pads, path_tracks), 1);
    EXPECT_EQ(items(path_pads), (std::vector<void*>{a, via, b}));
    EXPECT_EQ(items(path_tracks), (std::vector<void*>{top, bottom}));
    EXPECT_TRUE(copper_store.pads_connected(b, a));

    auto [pads, tracks] = reach(a);
    EXPECT_EQ(pads.size(), 3u);
    EXPECT_TRUE(has(tracks, branch));
    EXPECT_FALSE(has(tracks, other_layer));
    EXPECT_EQ(tracks.size(), 3u); // each track once

    // Cut the bottom track: no path any more.
    bottom->flags |= TRACK_DELETED;
    // The track is only flagged, not taken out of the store, so the trace itself has to pass over
    // deleted tracks.
    EXPECT_FALSE(copper_store.pads_connected(a, b));
    expect_no_marks();
}

TEST_F(TRACER, EndLinksJoinTracksOfOneNetInPlainTracesOnly) {
    NET n = net_table.intern("N");
    PADREC* a = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, n);
    PADREC* b = free_pad(900100, 900000, 2, LAYERSET_ALL_COPPER, n);
    TRACK* near = track(0, {{0, 0}, {100, 0}}, n);
    // The end at (100, 0) touches no other copper. It joins far only because both ends carry the
    // link number 5 and both tracks are on net N.
    near->end_link = 5;
    TRACK* far = track(0, {{900000, 900000}, {900100, 900000}}, n);
    far->start_link = 5;
    // The same link number on another net must not join, so a link is matched by number and net
    // together.
    TRACK* other_net = track(0, {{400000, 400000}, {400100, 400000}}, net_table.intern("M"));
    other_net->start_link = 5;

    auto [pads, tracks] = reach(a);
    EXPECT_TRUE(has(tracks, near));
    EXPECT_TRUE(has(tracks, far));
    EXPECT_FALSE(has(tracks, other_net));
    EXPECT_TRUE(has(pads, b)); // the flood goes on from the far track's unlinked end
    // A track reached over a link must still be collected once, although the flood then runs on
    // along it to b.
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), far), 1);

    PTRARRAY path_pads, path_tracks;
    // The pad-to-pad search does not follow links: it returns 0 and adds nothing to the path,
    // although the plain trace above reached b from a.
    EXPECT_EQ(copper_store.trace_pad_to_pad(a, b, path_pads, path_tracks), 0);
    EXPECT_EQ(path_pads.count(), 0);
    expect_no_marks();
}

// From a track: the flood starts at its first vertex, on its own layer, and looks for a pad
// there as a start point does; an unbound pad at its last vertex is not reached.
TEST_F(TRACER, ATraceFromATrackStartsAtItsFirstVertexOnItsLayer) {
    PADREC* at_start = free_pad(0, 0, 1, LAYERSET(15u));
    // This pad lies at the far vertex of back. That track is reached at (0, 0), but its ends are
    // unbound, so the flood does not look for a pad at -300000.
    PADREC* at_end = free_pad(-300000, 0, 1, LAYERSET(15u));
    TRACK* first = track(15, {{0, 0}, {100000, 0}}, nullptr, false);
    TRACK* second = track(15, {{100000, 0}, {200000, 0}});
    PADREC* via = free_pad(200000, 0);
    // The bound end makes the flood look for a pad at (200000, 0). Without it the via would not be
    // found, and top on layer 0 could not be reached.
    second->flags |= TRACK_END_BOUND;
    TRACK* top = track(0, {{200000, 0}, {300000, 0}});
    // It shares the point (0, 0) with first but lies on layer 0. The pad there is on layer 15
    // only, so nothing leads across.
    TRACK* same_point_other_layer = track(0, {{0, 0}, {0, 500000}});
    TRACK* back = track(15, {{-300000, 0}, {0, 0}}, nullptr, false);

    PTRARRAY pads, tracks;
    copper_store.trace_from_track(first, pads, tracks);
    const auto reached_pads = items(pads);
    const auto reached_tracks = items(tracks);
    EXPECT_TRUE(has(reached_pads, at_start)) << "the start point looks for a pad";
    EXPECT_TRUE(has(reached_pads, via));
    EXPECT_FALSE(has(reached_pads, at_end)) << "reached along an unbound end";
    EXPECT_TRUE(has(reached_tracks, first));
    EXPECT_TRUE(has(reached_tracks, second));
    EXPECT_TRUE(has(reached_tracks, top)) << "through the via";
    EXPECT_TRUE(has(reached_tracks, back)) << "it ends at the start point";
    EXPECT_FALSE(has(reached_tracks, same_point_other_layer));
    // The start track has a vertex at the very point that is searched first, so it could be found
    // again there; it must be listed once.
    EXPECT_EQ(std::count(reached_tracks.begin(), reached_tracks.end(), first), 1);
    expect_no_marks();

    // From the track on top copper: its first vertex is on the via, which leads down again.
    PTRARRAY from_top_pads, from_top_tracks;
    copper_store.trace_from_track(top, from_top_pads, from_top_tracks);
    EXPECT_TRUE(has(items(from_top_pads), via));
    EXPECT_TRUE(has(items(from_top_tracks), second));
    EXPECT_FALSE(has(items(from_top_tracks), same_point_other_layer));
    expect_no_marks();

    PTRARRAY none_pads, none_tracks;
    // A null start track is accepted and leaves both lists empty.
    copper_store.trace_from_track(nullptr, none_pads, none_tracks);
    EXPECT_EQ(none_pads.count() + none_tracks.count(), 0);
}

TEST_F(TRACER, ATaggedOnlyScopeStopsAtUntaggedCopper) {
    PADREC* a = free_pad(0, 0);
    PADREC* v = free_pad(100000, 0);
    TRACK* t1 = track(0, {{0, 0}, {100000, 0}});
    TRACK* t2 = track(0, {{100000, 0}, {200000, 0}});
    // Everything along the line is tagged except t2, which meets the tagged via at (100000, 0).
    // The flood has to stop there although the copper touches.
    a->flags |= PAD_TAGGED;
    t1->flags |= TRACK_TAGGED;
    v->flags |= PAD_TAGGED;
    // The scope stays in the store for later traces, so it has to be cleared before the
    // unrestricted trace at the end can reach t2.
    copper_store.set_trace_scope(nullptr, 1);
    auto [pads, tracks] = reach(a);
    copper_store.clear_trace_scope();
    EXPECT_EQ(pads, (std::vector<void*>{a, v}));
    EXPECT_EQ(tracks, (std::vector<void*>{t1}));
    EXPECT_EQ(reach(a).second.size(), 2u); // without the scope t2 is reached
    (void)t2;
    expect_no_marks();
}

TEST_F(TRACER, TaggingConnectedCopperTellsAttachedObjects) {
    struct ZONE_STUB : TESTOBJECT {
        ZONE_STUB() : TESTOBJECT(BOX(0, 0, 1, 1)) {}
        void mark_island_by_pad(PADREC*) override { ++pads_told; }
        void mark_island_by_track(TRACK*) override { ++tracks_told; }
        int pads_told = 0, tracks_told = 0;
    } zone;
    PADREC* a = free_pad(0, 0);
    TRACK* t = track(0, {{0, 0}, {100000, 0}});
    // The stub is a local object while the pad and the track stay in the store, so both must be
    // detached before the test body ends.
    a->attach_zone(&zone);
    t->attach_zone(&zone);
    copper_store.tag_connected(a);
    EXPECT_TRUE(a->is_tagged());
    EXPECT_TRUE(t->is_tagged());
    EXPECT_EQ(zone.pads_told, 1);
    EXPECT_EQ(zone.tracks_told, 1);
    a->detach_zone(&zone);
    t->detach_zone(&zone);
}

TEST_F(TRACER, ZonesCarryTheFloodBetweenTheirItems) {
    // A zone joining two pads that no track joins.
    struct ZONE_STUB : TESTOBJECT {
        ZONE_STUB() : TESTOBJECT(BOX(0, 0, 1, 1)) {}
        // The flood hands a reached pad to its zone, and the zone passes it on by visiting its
        // other members with the same two lists. The pad it came from is skipped.
        void trace_from_pad(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks) override {
            for (PADREC* p : members)
                if (p != pad) p->trace_visit(this, pads, tracks);
        }
        std::vector<PADREC*> members;
    } zone;
    PADREC* a = free_pad(0, 0);
    PADREC* b = free_pad(700000, 700000);
    PADREC* c = free_pad(900000, 0);
    TRACK* from_b = track(0, {{700000, 700000}, {900000, 0}});
    zone.members = {a, b};
    a->attach_zone(&zone);
    b->attach_zone(&zone);
    auto [pads, tracks] = reach(a);
    // The order shows the route: a, then b through the zone, then c along the track that starts at
    // b.
    EXPECT_EQ(pads, (std::vector<void*>{a, b, c}));
    EXPECT_EQ(tracks, (std::vector<void*>{from_b}));
    a->detach_zone(nullptr);
    b->detach_zone(nullptr);
    expect_no_marks();
}

TEST_F(TRACER, PointSearchCountsTrackEnds) {
    TRACK* loop = track(0, {{0, 0}, {100000, 0}, {0, 0}}, nullptr, false);
    TRACK* spoke = track(0, {{0, 0}, {0, 100000}}, nullptr, false);
    PTRARRAY found;
    // Ends are counted, not tracks: the loop has both of its ends at the point and the spoke has
    // one, which makes 3, while the list holds the 2 tracks.
    EXPECT_EQ(copper_store.tracks_at_point(LAYERSET(0u), {0, 0}, POINT_SEARCH_COUNT, found), 3);
    EXPECT_EQ(found.count(), 2);
    // Visited earlier, they still count their ends.
    PTRARRAY again;
    EXPECT_EQ(copper_store.tracks_at_point(LAYERSET(0u), {0, 0}, POINT_SEARCH_COUNT, again), 3);
    EXPECT_EQ(again.count(), 0);
    // This search leaves its visited marks on the tracks, and the caller clears them through the
    // list. It has to be the first list, because the second one stayed empty.
    COPPERSTORE::clear_track_marks(found);
    (void)loop;
    (void)spoke;
}

TEST_F(TRACER, AViaJoiningOneLayerIsRemoved) {
    // Two tracks meet at this via, but both are on layer 0, so it joins no layers. The number of
    // tracks does not decide; the other via also has two, on layers 0 and 15, and stays.
    PADREC* lonely = free_pad(0, 0);
    track(0, {{0, 0}, {100000, 0}});
    track(0, {{0, 0}, {0, 100000}});
    PADREC* joining = free_pad(500000, 0);
    track(0, {{500000, 0}, {600000, 0}});
    track(15, {{500000, 0}, {500000, 100000}});
    EXPECT_EQ(copper_store.remove_via_if_unjoined(lonely), 1);
    EXPECT_TRUE(lonely->is_deleted());
    EXPECT_EQ(copper_store.remove_via_if_unjoined(joining), 0);
    EXPECT_FALSE(joining->is_deleted());
    expect_no_marks();
}

TEST_F(TRACER, NetsAreDerivedAgainFromThePins) {
    NET a_net = net_table.intern("A"), b_net = net_table.intern("B");
    auto* part = new TESTOBJECT(BOX(-100000, -100000, 1000000, 100000), "U1");
    part->add_pins({{0, 0}, {400000, 0}, {0, 500000}, {800000, 0}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(part);
    PADREC* pa = part->pin(0);
    PADREC* pb = part->pin(1);
    PADREC* pc = part->pin(2);
    PADREC* pd = part->pin(3);
    pa->net = a_net;
    pb->net = b_net;
    TRACK* a_to_b = track(0, {{0, 0}, {400000, 0}}, a_net);
    // It shares pin pa with a_to_b, which joins two nets. That conflict must not spread through
    // the pin: this track still gets net A and carries it to pc.
    TRACK* a_to_c = track(0, {{0, 0}, {0, 500000}}, b_net); // a stale net: re-derived
    PADREC* via = free_pad(800000, 800000, 2, LAYERSET_ALL_COPPER, a_net);
    TRACK* dangling = track(0, {{800000, 0}, {800000, 300000}});

    PTRARRAY pads, tracks;
    for (PADREC* p : {pa, pb, pc, pd, via})
        pads.insert(p, -1);
    for (TRACK* t : {a_to_b, a_to_c, dangling})
        tracks.insert(t, -1);
    // The same lists serve as the scope and as the items to work on, so the floods keep to the
    // copper whose nets are being derived.
    copper_store.set_trace_scope_lists(pads, tracks);
    copper_store.propagate_pin_nets(pads, tracks);
    copper_store.clear_trace_scope();

    EXPECT_EQ(a_to_b->net, net_void()); // joins pins of two nets
    EXPECT_EQ(via->net, net_void());    // joins no pin
    EXPECT_EQ(a_to_c->net, a_net);      // leads from A to a pin without a net
    EXPECT_EQ(pc->net, a_net);
    EXPECT_EQ(pb->net, b_net);
    // A pin without a net keeps its null net, while the track that touches it is given the void
    // net.
    EXPECT_EQ(pd->net, nullptr);
    EXPECT_EQ(dangling->net, net_void());
    EXPECT_FALSE(pa->is_tagged() || via->is_tagged() || a_to_c->is_tagged());
    expect_no_marks();
}
