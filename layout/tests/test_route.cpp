/*
 * Builds routes as doubly linked chains of vertices and segments, commits them to the copper
 * store, and checks the tracks, vias, pad nets and messages that result. The first two tests stay
 * on the chain itself, while the later ones call commit against pins and tracks placed beforehand.
 * In those calls the first commit argument forces a route through a net conflict and the second
 * keeps it quiet. A commit writes tracks and vias, cuts existing tracks where the route meets
 * them, and replaces cut copper by new objects instead of editing it in place. The last test goes
 * the other way, lifting committed tracks back into routes before removing and relaying them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/msgtext.h"
#include "layout/route.h"
#include "layout/tests/messagelog.h"
#include "layout/tests/route_fixture.h"

TEST_F(ROUTES, BuildingMarksLayerChangesBreaksAndSplits) {
    ROUTE r(0, 0);
    ROUTEVERTEX* start = r.append_vertex(0, 0, 0, 0, nullptr);
    EXPECT_EQ(r.append_vertex(0, 0, 0, 0, nullptr), start); // the same point: the same vertex
    ROUTEVERTEX* same_style = r.append_vertex(1000, 0, 0, 0, nullptr);
    // Layer and style passed to append_vertex belong to the segment that arrives at the new
    // vertex. The change at (2000, 0) therefore only appears with the next append, which leaves
    // this vertex in style 1.
    ROUTEVERTEX* style_change = r.append_vertex(2000, 0, 0, 0, nullptr);
    ROUTEVERTEX* layer_change = r.append_vertex(3000, 0, 0, 1, nullptr);
    r.append_vertex(3000, 1000, 15, 1, nullptr);
    ROUTEVERTEX* front = r.prepend_vertex(-1000, 0, 0, 0, nullptr);
    EXPECT_EQ(r.vertex_count(), 6);
    EXPECT_EQ(r.first, front);
    // The run from x = -1000 to x = 3000 gives 4000 and the vertical segment on layer 15 gives
    // 1000, so the prepended segment counts too.
    EXPECT_EQ(r.length(), 4000 + 1000);
    // An inner vertex on one layer between segments of one style is no track end; a style or
    // layer change is, and a layer change needs a via.
    EXPECT_FALSE(start->is_break);
    EXPECT_FALSE(same_style->is_break);
    EXPECT_TRUE(style_change->is_break); // T10 in, T5 out
    EXPECT_FALSE(style_change->bound);
    EXPECT_TRUE(layer_change->is_break);
    EXPECT_TRUE(layer_change->bound);
    // Bits 0 and 15 stand for the two layers that meet here. Bit 31 is set as well in this mask
    // form, whereas a small value such as LAYERSET(15u) below selects the single layer 15.
    EXPECT_EQ(layer_change->layers, LAYERSET(0x80008001u));
    EXPECT_TRUE(front->is_break && r.last->is_break);

    // Splitting at an end vertex only makes it current and a break; inside, a new vertex.
    ROUTECURSOR c{same_style, same_style->out};
    // The cursor names the segment from (1000, 0) to (2000, 0) by its start vertex and that
    // vertex's outgoing segment. Both ends are tried before the inner point, because the inner cut
    // shortens this very segment.
    EXPECT_EQ(r.split_segment(c, 2000, 0), style_change);
    EXPECT_EQ(r.split_segment(c, 1000, 0), same_style);
    EXPECT_TRUE(same_style->is_break && same_style->split);
    ROUTEVERTEX* cut = r.split_segment(c, 1500, 0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->prev, same_style);
    EXPECT_EQ(cut->next, style_change);
    EXPECT_TRUE(cut->split && cut->is_break);
    EXPECT_EQ(same_style->out->x2, 1500);
    EXPECT_EQ(cut->out->x1, 1500);
    EXPECT_EQ(cut->out->x2, 2000);
    EXPECT_EQ(r.vertex_count(), 7);
    EXPECT_EQ(r.current, cut);

    // Hit tests: start vertex, end vertex, near the segment on its layer, elsewhere.
    struct CASE {
        LAYERSET layers;
        POINT p;
        int expected;
    };
    // The results are 5 for the start vertex, 6 for the end vertex, 7 for the stretch between and
    // 0 for a miss. After the cut the segment ends at x = 1500, so that point now gives 6. Two
    // units off the line still hit, three do not.
    const CASE cases[] = {
        {LAYERSET(0u), {1000, 0}, 5}, {LAYERSET(0u), {1500, 0}, 6},  {LAYERSET(0u), {1200, 2}, 7},
        {LAYERSET(0u), {1200, 3}, 0}, {LAYERSET(15u), {1200, 0}, 0}, {LAYERSET_ALL_COPPER, {1200, -2}, 7},
    };
    for (const CASE& k : cases)
        EXPECT_EQ(r.hit_test_segment(ROUTECURSOR{same_style, same_style->out}, k.layers, k.p), k.expected)
            << k.p.x << "," << k.p.y;
    // The whole-route test filters by layer too: (3000, 500) lies on the layer 15 segment, while
    // (2500, 0) lies on copper of layer 0 and is missed.
    EXPECT_EQ(r.hit_test(LAYERSET(15u), {3000, 500}), 7);
    EXPECT_EQ(r.hit_test(LAYERSET(15u), {2500, 0}), 0);

    // The copy starts with mode 1 so that reading mode 0 afterwards proves copy_from overwrites
    // it. The differing first pointers show that the copy has its own vertices, so editing one
    // chain leaves the other alone.
    ROUTE copy(1, 3);
    copy.copy_from(r);
    EXPECT_EQ(copy.vertex_count(), 7);
    EXPECT_EQ(copy.mode, 0);
    EXPECT_EQ(copy.last->in->layer, 15);
    EXPECT_NE(copy.first, r.first);
}

TEST_F(ROUTES, SimplifyDropsEmptySegmentsAndNeedlessVertices) {
    ROUTE r(0, 0);
    path({{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {2000, 2000}, {3000, 3000}}, 0, 0, &r);
    // The split comes first, so the chain is (0, 0), (500, 0), (1000, 0), (2000, 0) and so on.
    // That is why the corner is three steps from the first vertex.
    ROUTECURSOR c{r.first, r.first->out};
    r.split_segment(c, 500, 0)->bound = 1;           // a bound vertex stays
    ROUTEVERTEX* corner = r.first->next->next->next; // (2000, 0)
    // Style and layer are the same on both sides of this corner, so the break set by hand has no
    // cause, and simplify is expected to clear it while keeping the vertex.
    corner->is_break = 1;
    ASSERT_EQ(corner->x, 2000);
    EXPECT_EQ(r.simplify(), 1);
    std::vector<POINT> left;
    for (ROUTEVERTEX* v = r.first; v != nullptr; v = v->next)
        left.push_back({v->x, v->y});
    // (1000, 0) and (2000, 1000) lie on straight runs; the corners stay, the corner loses its break.
    EXPECT_EQ(left, (std::vector<POINT>{{0, 0}, {500, 0}, {2000, 0}, {2000, 2000}, {3000, 3000}}));
    EXPECT_FALSE(corner->is_break);
    // Dropping (1000, 0) must stretch the segment before it, so the one leaving (500, 0) now ends
    // at x = 2000.
    EXPECT_EQ(r.first->next->out->x2, 2000);
    // The return value reports whether anything changed, so a second pass over an already
    // simplified route gives 0.
    EXPECT_EQ(r.simplify(), 0);

    ROUTE twice(0, 0);
    twice.append_vertex(0, 0, 0, 0, nullptr);
    twice.append_vertex(100, 0, 0, 0, nullptr);
    // Segments store their own end coordinates, so the vertex and its incoming segment must be
    // moved together to keep the chain consistent.
    twice.last->x = 0; // a zero-length segment
    twice.last->in->x2 = 0;
    EXPECT_EQ(twice.simplify(), 1);
    EXPECT_EQ(twice.vertex_count(), 1);
    EXPECT_EQ(twice.first->out, nullptr);
}

TEST_F(ROUTES, CommitWithinOneNetBindsEndsAndNamesUnnamedCopper) {
    MESSAGELOG log;
    PADREC* p = pin({0, 0}, a_);
    PADREC* q = pin({1000000, 0}, nullptr);
    // The route has four segments with three corners, all in one style on one layer, and it ends
    // on a pin that has no net yet.
    std::unique_ptr<ROUTE> r(path({{0, 0}, {500000, 0}, {500000, 400000}, {1000000, 400000}, {1000000, 0}}));
    ASSERT_EQ(r->commit(0, 0), 1);
    auto tracks = live_tracks();
    ASSERT_EQ(tracks.size(), 1u); // one style on one layer: no break inside
    TRACK* t = tracks[0];
    EXPECT_EQ(t->segments, 4);
    EXPECT_EQ(t->net, a_);
    EXPECT_EQ(t->flags & (TRACK_START_BOUND | TRACK_END_BOUND), TRACK_START_BOUND | TRACK_END_BOUND);
    // A bound end takes its radius from the pad it lands on, here the pad's drill margin radius.
    EXPECT_EQ(t->start_radius, p->drill_margin_radius());
    EXPECT_EQ(t->flags & (TRACK_CHANGED | TRACK_REDRAW), TRACK_CHANGED | TRACK_REDRAW);
    EXPECT_FALSE(t->flags & TRACK_HIGHLIGHT);
    EXPECT_EQ(q->net, a_); // copper without a net takes the route's net
    EXPECT_TRUE(q->flags & PAD_NET_CHANGED);
    EXPECT_TRUE(p->flags & PAD_COPPER);
    EXPECT_TRUE(connection_list.is_net_dirty(a_));
    // The log puts "I:" before information and "E:" before errors. Giving the unnamed pin net A is
    // reported once, although the commit succeeds.
    EXPECT_EQ(log.shown, (std::vector<std::string>{"I:" + message_text(MSG_ROUTE_NET_GIVEN, "s", "A")}));
    EXPECT_TRUE(copper_store.pads_connected(p, q));
}

TEST_F(ROUTES, ShortsAreRefusedUnlessForced) {
    MESSAGELOG log;
    PADREC* p = pin({0, 0}, a_);
    PADREC* q = pin({1000000, 0}, b_);
    // The flags are saved before the commit because a refused route must leave the pads exactly as
    // they were, with no half-applied marks.
    const uint32_t p_flags = p->flags, q_flags = q->flags;
    std::unique_ptr<ROUTE> r(path({{0, 0}, {1000000, 0}}));
    r->set_end_pad(q);
    r->set_start_pad(p);
    EXPECT_EQ(r->commit(0, 0), 0);
    EXPECT_TRUE(live_tracks().empty());
    EXPECT_EQ(p->flags, p_flags);
    EXPECT_EQ(q->flags, q_flags);
    EXPECT_TRUE(r->refused);
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], "E:" + message_text(MSG_ROUTE_TWO_NETS, "ss", "A", "B"));
    EXPECT_NE(log.shown[0].find("A and B"), std::string::npos);
    EXPECT_EQ(r->commit(0, 1), 0); // quiet
    // The quiet attempt is refused just the same but adds no message, so the count stays at one.
    EXPECT_EQ(log.shown.size(), 1u);

    // Forced: laid on the entry net, highlighted, without vias at the pins.
    EXPECT_EQ(r->commit(1, 1), 1);
    auto tracks = live_tracks();
    ASSERT_EQ(tracks.size(), 1u);
    // A forced route takes the net of the pad it starts from, and the other pad keeps its own net.
    // The short is shown by the highlight flag instead of being hidden by renaming copper.
    EXPECT_EQ(tracks[0]->net, a_);
    EXPECT_TRUE(tracks[0]->flags & TRACK_HIGHLIGHT);
    EXPECT_TRUE(live_free_pads().empty());
    EXPECT_EQ(q->net, b_);

    // More than two nets, and the not-connected net.
    PADREC* c = pin({0, 500000}, net_table.intern("C"));
    PADREC* nc = pin({2000000, 0}, net_nc());
    // This route visits the pins of nets C, A and B in turn. It runs on layer 15, away from the
    // track the forced commit laid on layer 0.
    std::unique_ptr<ROUTE> three(path({{0, 500000}, {0, 0}, {1000000, 0}}, 15));
    // The pins are opened to all copper layers before the commit, so that a route on layer 15
    // meets all three nets.
    c->layers = p->layers = q->layers = LAYERSET_ALL_COPPER;
    EXPECT_EQ(three->commit(0, 0), 0);
    std::unique_ptr<ROUTE> to_nc(path({{1500000, 0}, {2000000, 0}}));
    EXPECT_EQ(to_nc->commit(0, 0), 0);
    EXPECT_EQ(nc->flags & PAD_COPPER, 0u);
    // One message remains from the first refusal and two come from these commits; the quiet and
    // forced attempts in between added none.
    ASSERT_EQ(log.shown.size(), 3u);
    EXPECT_EQ(log.shown[1], "E:" + message_text(MSG_ROUTE_MANY_NETS, ""));
    EXPECT_EQ(log.shown[2], "E:" + message_text(MSG_ROUTE_NC, ""));
}

TEST_F(ROUTES, EndingOnATrackSplitsIt) {
    PADREC* p = pin({0, 0}, a_);
    PADREC* q = pin({1000000, 0}, a_);
    PADREC* s = pin({500000, 500000}, a_);
    TRACK* old = track(0, {{0, 0}, {1000000, 0}}, a_);
    std::unique_ptr<ROUTE> r(path({{500000, 500000}, {500000, 0}}));
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(old->is_deleted());
    // The old track gives way to two halves cut at (500000, 0), and the new track from the third
    // pin makes three.
    EXPECT_EQ(live_tracks().size(), 3u);
    TRACK* left = track_between({0, 0}, {500000, 0});
    TRACK* right = track_between({500000, 0}, {1000000, 0});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->first(), POINT({0, 0})); // written the same way round
    EXPECT_TRUE(left->flags & TRACK_START_BOUND);
    // The cut end lies on bare copper with no pad, so it is not bound, while the outer ends on the
    // pins are.
    EXPECT_FALSE(left->flags & TRACK_END_BOUND);
    EXPECT_TRUE(right->flags & TRACK_END_BOUND);
    EXPECT_EQ(left->net, a_);
    EXPECT_FALSE(old->flags & TRACK_REMERGE);
    EXPECT_TRUE(copper_store.pads_connected(s, p));
    EXPECT_TRUE(copper_store.pads_connected(s, q));
}

// The route ends exactly on an inner vertex of the old track, so the cut falls between whole
// segments: one piece keeps the first segment and the other the second.
TEST_F(ROUTES, EndingOnAVertexBetweenTwoSegmentsSplitsTheTrackThere) {
    PADREC* p = pin({0, 0}, a_);
    PADREC* q = pin({500000, 500000}, a_);
    TRACK* old = track(0, {{0, 0}, {0, 200000}, {100000, 300000}}, a_);
    std::unique_ptr<ROUTE> r(path({{500000, 500000}, {0, 200000}}));
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(old->is_deleted());
    EXPECT_NE(track_between({0, 0}, {0, 200000}), nullptr);
    EXPECT_NE(track_between({0, 200000}, {100000, 300000}), nullptr);
    EXPECT_TRUE(copper_store.pads_connected(p, q));
}

TEST_F(ROUTES, CrossingsMeetAtOneRoundedPoint) {
    // The lines cross at about (499.99975, 500.4997): both are cut at (500, 500).
    TRACK* old = track(0, {{0, 0}, {1000, 1001}});
    std::unique_ptr<ROUTE> r(path({{0, 1000}, {1001, 0}}));
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(old->is_deleted());
    for (auto [p, q] : {std::pair<POINT, POINT>{{0, 0}, {500, 500}},
                        {{500, 500}, {1000, 1001}},
                        {{0, 1000}, {500, 500}},
                        {{500, 500}, {1001, 0}}})
        EXPECT_NE(track_between(p, q), nullptr) << q.x << "," << q.y;
    // Tracing from one outer end must reach all four pieces. That works because every piece ends
    // at the same rounded point; if each line were rounded separately, the joint could fall apart.
    PTRARRAY pads, tracks;
    copper_store.trace_from_point({0, 0}, LAYERSET(0u), pads, tracks);
    EXPECT_EQ(tracks.count(), 4);

    // A crossing at a track's own end joins it without cutting it.
    TRACK* end_on = track(0, {{5000, 0}, {5000, 1000}});
    // The crossing at (5000, 1000) is inside the new route but at the end of the existing track,
    // so only the new route is cut in two.
    std::unique_ptr<ROUTE> across(path({{4000, 1000}, {6000, 1000}}));
    ASSERT_EQ(across->commit(0, 1), 1);
    EXPECT_FALSE(end_on->is_deleted());
    EXPECT_NE(track_between({4000, 1000}, {5000, 1000}), nullptr);
    EXPECT_NE(track_between({5000, 1000}, {6000, 1000}), nullptr);
}

TEST_F(ROUTES, OverlapsLayNoCopperTwice) {
    pin({0, 0}, a_);
    pin({600000, 0}, a_);
    TRACK* old = track(0, {{200000, 0}, {400000, 0}}, a_);
    std::unique_ptr<ROUTE> r(path({{0, 0}, {600000, 0}}));
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(old->is_deleted());
    auto tracks = live_tracks();
    // The old stretch from 200000 to 400000 splits the route into three, and the shared middle
    // appears once instead of twice.
    EXPECT_EQ(tracks.size(), 3u);
    for (size_t i = 0; i < tracks.size(); ++i)
        for (size_t k = i + 1; k < tracks.size(); ++k)
            EXPECT_FALSE(tracks[i]->first() == tracks[k]->first() && tracks[i]->last() == tracks[k]->last());
    EXPECT_NE(track_between({200000, 0}, {400000, 0}), nullptr);
    EXPECT_NE(track_between({0, 0}, {200000, 0}), nullptr);
}

TEST_F(ROUTES, ViasAtVertices) {
    PADREC* old = free_pad(0, 0, 2, LAYERSET_ALL_COPPER, a_);
    pin({500000, 0}, a_, LAYERSET(15u));
    std::unique_ptr<ROUTE> r(path({{0, 0}, {500000, 0}}, 15));
    r->set_start_pad(old);
    // Setting a free pad as the start pad makes the first vertex a via, which commit then has to
    // write.
    ASSERT_TRUE(r->first->via);
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(old->is_deleted());
    EXPECT_TRUE(old->flags & PAD_MARKED);
    auto vias = live_free_pads();
    // The via is replaced, not doubled: the old pad is deleted and marked, and one new pad with
    // the same place, net and style stands in for it.
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_EQ(vias[0]->centre(), POINT({0, 0}));
    EXPECT_EQ(vias[0]->net, a_);
    EXPECT_EQ(vias[0]->style, 2);
    // The route's vertex must follow to the new pad, or it would keep pointing at the deleted one.
    EXPECT_EQ(r->first->pad, vias[0]);

    // A via vertex set on the route is written with its style; the tracks end bound at it.
    std::unique_ptr<ROUTE> two(path({{0, 800000}, {300000, 800000}}));
    two->append_vertex(300000, 1200000, 15, 0, nullptr);
    // set_via works on the current vertex, so current has to be moved to the layer change first.
    two->current = two->first->next;
    two->set_via(LAYERSET_ALL_COPPER, 2);
    ASSERT_EQ(two->commit(0, 1), 1);
    TRACK* top = track_between({0, 800000}, {300000, 800000}, 0);
    TRACK* bottom = track_between({300000, 800000}, {300000, 1200000}, 15);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(top->flags & TRACK_END_BOUND);
    EXPECT_EQ(top->end_radius, pad_styles.pad(2)->drill_margin_radius());
    EXPECT_EQ(live_free_pads().size(), 2u);
    PTRARRAY pads, tracks;
    copper_store.trace_from_point({0, 800000}, LAYERSET(0u), pads, tracks);
    // The trace starts on layer 0 only, so counting two tracks shows that it passed through the
    // via to layer 15.
    EXPECT_EQ(tracks.count(), 2);
}

TEST_F(ROUTES, EndLinksKeepPresetNetsAndLeaveCrossedTracks) {
    TRACK* other = track(0, {{500000, -500000}, {500000, 500000}}, b_);
    // The route is built with mode 1 and link 7, and the laid track carries both: the autorouted
    // flag, and 7 as the link at each end.
    ROUTE r(1, 7);
    path({{0, 0}, {1000000, 0}}, 0, 0, &r);
    // There are no pads at the ends to supply a net, so it is set on the route beforehand.
    r.add_net(a_);
    ASSERT_EQ(r.commit(0, 1), 1);
    EXPECT_FALSE(other->is_deleted());
    auto tracks = live_tracks();
    ASSERT_EQ(tracks.size(), 2u);
    // The crossed track is still live, so the new one is picked by exclusion rather than by
    // relying on the order of the list.
    TRACK* laid = tracks[0] == other ? tracks[1] : tracks[0];
    EXPECT_EQ(laid->net, a_);
    EXPECT_EQ(laid->segments, 1);
    EXPECT_EQ(laid->start_link, 7);
    EXPECT_EQ(laid->end_link, 7);
    EXPECT_TRUE(laid->flags & TRACK_AUTOROUTED);
}

TEST_F(ROUTES, CommitBetweenPadsLandsOnTheCentres) {
    PADREC* p = pin({0, 0}, a_);
    PADREC* q = pin({1000000, 0}, a_);
    std::unique_ptr<ROUTE> r(path({{30000, 10000}, {970000, 10000}}));
    ASSERT_EQ(r->commit_between_pads(p, q, 1), 1);
    EXPECT_EQ(r->first->x, 0);
    EXPECT_EQ(r->last->x, 1000000);
    std::vector<POINT> vertices;
    for (ROUTEVERTEX* v = r->first; v != nullptr; v = v->next)
        vertices.push_back({v->x, v->y});
    const int32_t half = p->extent_of(0).x2;
    // The drawn ends lie off the centres at y = 10000. The route is kept between the facing pad
    // edges, at x = half and x = 1000000 - half, and one extra segment joins each edge point to
    // its pad's centre.
    EXPECT_EQ(vertices, (std::vector<POINT>{{0, 0}, {half, 10000}, {1000000 - half, 10000}, {1000000, 0}}));
    EXPECT_TRUE(copper_store.pads_connected(p, q));
}

TEST_F(ROUTES, ChainsLiftIntoRoutesAndLeaveWithTheirVias) {
    auto* part = new TESTOBJECT(BOX(-1000, -1000, 1001000, 1000), "U1");
    part->add_pins({{0, 0}, {1000000, 0}, {1000000, 600000}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(part);
    PADREC* via = free_pad(500000, 0, 2, LAYERSET_ALL_COPPER, a_);
    TRACK* t1 = track(0, {{0, 0}, {500000, 0}}, a_);
    TRACK* t2 = track(15, {{500000, 0}, {1000000, 0}}, a_);
    TRACK* branch_a = track(0, {{1000000, 600000}, {1500000, 600000}}, a_, false);
    TRACK* branch_b = track(0, {{1500000, 600000}, {1500000, 900000}}, a_);
    // Three tracks meet at (1500000, 600000), which makes it a branch point with no single way to
    // continue.
    TRACK* branch_c = track(0, {{1500000, 600000}, {2000000, 600000}}, a_);
    t1->flags |= TRACK_AUTOROUTED | 0x30000;
    t2->flags |= TRACK_AUTOROUTED | 0x50000;

    PTRARRAY routes;
    EXPECT_EQ(copper_store.routes_through_point(LAYERSET(0u), {250000, 0}, 0, routes), 1);
    // This point lies on the second track of the chain already listed, so the chain is recognised
    // and the count stays at one. A point on other copper, as below, adds a new route to the same
    // list.
    EXPECT_EQ(copper_store.routes_through_point(LAYERSET_ALL_COPPER, {750000, 0}, 0, routes), 1);
    auto* r = static_cast<ROUTE*>(routes.at(0));
    EXPECT_TRUE(r->contains_track(t1));
    EXPECT_TRUE(r->contains_track(t2));
    ASSERT_EQ(r->vertex_count(), 3);
    ROUTEVERTEX* middle = r->first->next;
    EXPECT_EQ(POINT({middle->x, middle->y}), POINT({500000, 0}));
    EXPECT_TRUE(middle->via);
    EXPECT_EQ(middle->pad, via);
    EXPECT_EQ(r->mode, 1);
    // The route carries the value 0x50000 from the second track. Combining the bits of both tracks
    // would have given 0x70000.
    EXPECT_EQ(r->work_bits, 0x50000u);
    EXPECT_TRUE(r->first->bound && r->last->bound); // the pins
    EXPECT_TRUE(r->single_net() == a_);

    // A branch ends a chain.
    EXPECT_EQ(copper_store.routes_through_point(LAYERSET(0u), {1200000, 600000}, 0, routes), 2);
    auto* chain = static_cast<ROUTE*>(routes.at(1));
    EXPECT_TRUE(chain->contains_track(branch_a));
    EXPECT_FALSE(chain->contains_track(branch_b) || chain->contains_track(branch_c));

    // Taking the first chain out deletes its tracks and the via that joins nothing any more;
    // laid again it makes the same copper.
    copper_store.remove_route_copper(*r, 0);
    EXPECT_TRUE(t1->is_deleted() && t2->is_deleted());
    EXPECT_TRUE(via->is_deleted());
    EXPECT_TRUE(connection_list.is_net_dirty(a_));
    // The route keeps its own geometry, layers and vias, so it can be committed again after its
    // copper has been deleted, and the single via is written anew.
    ASSERT_EQ(r->commit(0, 1), 1);
    EXPECT_TRUE(copper_store.pads_connected(part->pin(0), part->pin(1)));
    EXPECT_EQ(live_free_pads().size(), 1u);
    // The caller owns the lifted routes. The array holds untyped pointers, so each must be cast
    // back to ROUTE before delete for its destructor to run.
    for (int32_t i = 0; i < routes.count(); ++i)
        delete static_cast<ROUTE*>(routes.at(i));

    // The listed form: tracks go, a via left on one layer goes with them.
    PADREC* lone = free_pad(3000000, 0, 2, LAYERSET_ALL_COPPER, a_);
    TRACK* onto = track(0, {{2500000, 0}, {3000000, 0}}, a_);
    TRACK* off = track(15, {{3000000, 0}, {3500000, 0}}, a_);
    PTRARRAY vias, tracks;
    vias.insert(lone, -1);
    tracks.insert(off, -1);
    copper_store.delete_tracks_and_orphan_vias(vias, tracks, 1);
    // A track deleted this way is flagged for remerging, unlike the one replaced by its two halves
    // in EndingOnATrackSplitsIt.
    EXPECT_TRUE(off->is_deleted() && (off->flags & TRACK_REMERGE));
    EXPECT_FALSE(onto->is_deleted());
    // With the layer 15 track gone only the layer 0 track still reaches the via, so it joins no
    // layers and is removed, while that track stays.
    EXPECT_TRUE(lone->is_deleted());
    EXPECT_TRUE(lone->flags & PAD_MARKED);
}
