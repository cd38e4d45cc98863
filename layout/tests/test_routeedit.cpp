// Editing routes by hand: grabbing and moving sections, trimming, splicing, tagging, restyling.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "layout/route.h"
#include "layout/tests/route_fixture.h"

namespace {

std::vector<POINT> vertices_of(const ROUTE& r) {
    std::vector<POINT> out;
    for (const ROUTEVERTEX* v = r.first; v != nullptr; v = v->next)
        out.push_back({v->x, v->y});
    return out;
}

// Every segment runs between its two vertices, and the links agree both ways.
void expect_consistent(const ROUTE& r) {
    const ROUTEVERTEX* prev = nullptr;
    for (const ROUTEVERTEX* v = r.first; v != nullptr; prev = v, v = v->next) {
        EXPECT_EQ(v->prev, prev);
        EXPECT_EQ(v->in, prev != nullptr ? prev->out : nullptr);
        if (v->next == nullptr) {
            EXPECT_EQ(v, r.last);
            EXPECT_EQ(v->out, nullptr);
        } else {
            ASSERT_NE(v->out, nullptr);
            EXPECT_EQ(v->out->x1, v->x);
            EXPECT_EQ(v->out->y1, v->y);
            EXPECT_EQ(v->out->x2, v->next->x);
            EXPECT_EQ(v->out->y2, v->next->y);
        }
    }
}

} // namespace

TEST_F(ROUTES, GrabbingFindsTheVertexTheRunOrASplitPoint) {
    struct CASE {
        std::vector<POINT> route;
        POINT at;
        POINT first, last;
        int vertices_after; // the route's vertex count after the grab
    };
    const CASE cases[] = {
        // An inner vertex: itself.
        {{{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, {1000, 0}, {1000, 0}, {1000, 0}, 4},
        // Inside a vertical segment between corners: its two vertices.
        {{{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, {1000, 500}, {1000, 0}, {1000, 1000}, 4},
        // The middle of a horizontal run grows over its horizontal neighbours to both ends, where
        // new end vertices keep the route's ends in place.
        {{{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}, {1500, 0}, {0, 0}, {3000, 0}, 6},
        // A run doubling back is not in line.
        {{{0, 0}, {2000, 0}, {1000, 0}}, {500, 0}, {0, 0}, {2000, 0}, 4},
        // Inside a diagonal: split there.
        {{{0, 0}, {1000, 1000}, {2000, 1000}}, {500, 500}, {500, 500}, {500, 500}, 4},
        // The route's last vertex: an end vertex stays behind it.
        {{{0, 0}, {1000, 1000}, {2000, 1000}}, {2000, 1000}, {2000, 1000}, {2000, 1000}, 4},
    };
    for (const CASE& c : cases) {
        std::unique_ptr<ROUTE> r(path(c.route));
        ROUTEVERTEX* first = nullptr;
        ROUTEVERTEX* last = nullptr;
        ASSERT_EQ(route_grab_section(*r, 0, c.at.x, c.at.y, &first, &last), 1) << c.at.x << "," << c.at.y;
        EXPECT_EQ(POINT({first->x, first->y}), c.first) << c.at.x << "," << c.at.y;
        EXPECT_EQ(POINT({last->x, last->y}), c.last) << c.at.x << "," << c.at.y;
        EXPECT_EQ(r->vertex_count(), c.vertices_after) << c.at.x << "," << c.at.y;
        expect_consistent(*r);
    }
    std::unique_ptr<ROUTE> r(path({{0, 0}, {1000, 0}}));
    ROUTEVERTEX* first = nullptr;
    ROUTEVERTEX* last = nullptr;
    EXPECT_EQ(route_grab_section(*r, 0, 500, 100, &first, &last), 0);
    EXPECT_EQ(route_grab_section(*r, 1, 500, 0, &first, &last), 0); // another layer
    EXPECT_EQ(r->vertex_count(), 2);
}

TEST_F(ROUTES, MovingAGrabbedSectionKeepsTheRouteJoined) {
    // The first segment dragged down: the route's first vertex stays, joined by a new segment.
    std::unique_ptr<ROUTE> r(path({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}));
    ROUTEVERTEX* first = nullptr;
    ROUTEVERTEX* last = nullptr;
    ASSERT_EQ(route_grab_section(*r, 0, 500, 0, &first, &last), 1);
    route_move_section(*r, first, last, 0, -300);
    EXPECT_EQ(vertices_of(*r),
              (std::vector<POINT>{{0, 0}, {0, -300}, {1000, -300}, {1000, 1000}, {2000, 1000}}));
    expect_consistent(*r);
    r->simplify();
    EXPECT_EQ(r->vertex_count(), 5);

    // A vertical run moves in x only: the horizontal neighbours stretch.
    std::unique_ptr<ROUTE> v(path({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}));
    ASSERT_EQ(route_grab_section(*v, 0, 1000, 500, &first, &last), 1);
    route_move_section(*v, first, last, 200, 0);
    EXPECT_EQ(vertices_of(*v), (std::vector<POINT>{{0, 0}, {1200, 0}, {1200, 1000}, {2000, 1000}}));
    expect_consistent(*v);

    // A split diagonal point moves freely.
    std::unique_ptr<ROUTE> d(path({{0, 0}, {1000, 1000}, {2000, 1000}}));
    ASSERT_EQ(route_grab_section(*d, 0, 500, 500, &first, &last), 1);
    route_move_section(*d, first, last, 100, -100);
    EXPECT_EQ(vertices_of(*d), (std::vector<POINT>{{0, 0}, {600, 400}, {1000, 1000}, {2000, 1000}}));
    expect_consistent(*d);
}

TEST_F(ROUTES, TrimmingKeepsTheStretchBetweenTwoPoints) {
    for (bool swapped : {false, true}) {
        std::unique_ptr<ROUTE> r(path({{0, 0}, {3000, 0}, {3000, 1000}}));
        ROUTE head(0, 0), tail(0, 0);
        const POINT p{1000, 0}, q{3000, 500};
        const POINT a = swapped ? q : p, b = swapped ? p : q;
        ASSERT_EQ(route_trim_to_section(*r, 0, a.x, a.y, 0, b.x, b.y, &head, &tail), 1);
        EXPECT_EQ(vertices_of(*r), (std::vector<POINT>{{1000, 0}, {3000, 0}, {3000, 500}})) << swapped;
        EXPECT_EQ(vertices_of(head), (std::vector<POINT>{{0, 0}, {1000, 0}}));
        EXPECT_EQ(vertices_of(tail), (std::vector<POINT>{{3000, 500}, {3000, 1000}}));
        expect_consistent(*r);
        expect_consistent(head);
        expect_consistent(tail);
    }
    // Without lists the cut parts are freed; a point off the route or the same point twice
    // changes nothing.
    std::unique_ptr<ROUTE> r(path({{0, 0}, {3000, 0}}));
    EXPECT_EQ(route_trim_to_section(*r, 0, 1000, 0, 0, 1000, 0, nullptr, nullptr), 0);
    EXPECT_EQ(route_trim_to_section(*r, 0, 1000, 0, 0, 1000, 700, nullptr, nullptr), 0);
    EXPECT_EQ(vertices_of(*r), (std::vector<POINT>{{0, 0}, {3000, 0}}));
    ASSERT_EQ(route_trim_to_section(*r, 0, 0, 0, 0, 2000, 0, nullptr, nullptr), 1);
    EXPECT_EQ(vertices_of(*r), (std::vector<POINT>{{0, 0}, {2000, 0}}));
    expect_consistent(*r);
}

TEST_F(ROUTES, SplicingReplacesTheStretchBetweenTheDrawnEnds) {
    const std::vector<POINT> expected{{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {2000, 0}, {3000, 0}};
    std::vector<POINT> detour{{1000, 0}, {1000, 500}, {2000, 500}, {2000, 0}};
    for (bool against : {false, true}) {
        std::unique_ptr<ROUTE> r(path({{0, 0}, {3000, 0}}));
        std::vector<POINT> drawn_points = detour;
        if (against) std::reverse(drawn_points.begin(), drawn_points.end());
        std::unique_ptr<ROUTE> drawn(path(drawn_points));
        ASSERT_EQ(route_splice(*r, *drawn), 1) << against;
        EXPECT_EQ(vertices_of(*r), expected) << against;
        EXPECT_EQ(drawn->first, nullptr);
        expect_consistent(*r);
    }
    // A via where the old stretch was cut passes to the drawn path.
    std::unique_ptr<ROUTE> r(path({{0, 0}, {1000, 0}, {3000, 0}}));
    r->current = r->first->next;
    r->set_via(LAYERSET_ALL_COPPER, 0);
    std::unique_ptr<ROUTE> drawn(path({{1000, 0}, {1000, 500}, {2000, 500}, {2000, 0}}));
    ASSERT_EQ(route_splice(*r, *drawn), 1);
    EXPECT_TRUE(r->first->next->via);
    expect_consistent(*r);
    // A drawn path closing on itself, or ending off the route, changes nothing.
    std::unique_ptr<ROUTE> loop(path({{1000, 0}, {1000, 500}, {1000, 0}}));
    std::unique_ptr<ROUTE> off(path({{1000, 0}, {1000, 500}}));
    std::unique_ptr<ROUTE> plain(path({{0, 0}, {3000, 0}}));
    EXPECT_EQ(route_splice(*plain, *loop), 0);
    EXPECT_EQ(route_splice(*plain, *off), 0);
    EXPECT_EQ(vertices_of(*plain), (std::vector<POINT>{{0, 0}, {3000, 0}}));
}

TEST_F(ROUTES, ACommittedRouteTagsItsCopperAndTakesNewStyles) {
    std::unique_ptr<ROUTE> r(path({{0, 0}, {100000, 0}, {100000, 100000}}, 0, 1));
    r->current = r->first->next;
    r->set_via(LAYERSET_ALL_COPPER, 0);
    r->set_trace_style(trace_styles.trace(0));
    for (ROUTEVERTEX* v = r->first; v->out != nullptr; v = v->next)
        EXPECT_EQ(v->out->style, 0);
    BOX old, now;
    r->changed_extent(old, now);
    EXPECT_TRUE(now.contains({100000, 100000}));
    ASSERT_EQ(r->commit(0, 1), 1);
    r->tag_copper(1);
    ASSERT_EQ(live_tracks().size(), 2u);
    for (TRACK* t : live_tracks())
        EXPECT_TRUE(t->is_tagged());
    ASSERT_EQ(live_free_pads().size(), 1u);
    EXPECT_TRUE(live_free_pads()[0]->is_tagged());
    r->tag_copper(0);
    for (TRACK* t : live_tracks())
        EXPECT_FALSE(t->is_tagged());
}

TEST_F(ROUTES, TransformingASectionKeepsJoiningSegmentsInLine) {
    struct CASE {
        std::vector<POINT> route;
        int first, last; // vertex indexes of the section (either order)
        POINT by;        // the section's offset
        int keep_angles, keep_ends;
        std::vector<POINT> after;
    };
    // Stairs: horizontal, vertical, horizontal, vertical, horizontal.
    const std::vector<POINT> stairs{{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {300, 200}};
    // Diagonal, vertical, horizontal.
    const std::vector<POINT> slope{{0, 0}, {100, 100}, {100, 200}, {200, 200}};
    // Vertical, horizontal, vertical.
    const std::vector<POINT> hook{{0, 0}, {0, 100}, {100, 100}, {100, 200}};
    // Horizontal, two diagonals, vertical.
    const std::vector<POINT> ramp{{0, 0}, {100, 0}, {200, 100}, {300, 200}, {300, 300}};
    const CASE cases[] = {
        // A run moved across itself: the vertical neighbours only change length.
        {stairs, 2, 3, {0, 30}, 0, 0, {{0, 0}, {100, 0}, {100, 130}, {200, 130}, {200, 200}, {300, 200}}},
        // Moved along itself: the vertical neighbours carry the x offset; the horizontals beyond stretch.
        {stairs, 2, 3, {30, 0}, 0, 0, {{0, 0}, {130, 0}, {130, 100}, {230, 100}, {230, 200}, {300, 200}}},
        // The same with the section given last to first, and both flags (no end is reached).
        {stairs, 3, 2, {30, 0}, 1, 1, {{0, 0}, {130, 0}, {130, 100}, {230, 100}, {230, 200}, {300, 200}}},
        // A carried run ending at a diagonal: a new corner keeps the diagonal; the route's end moves.
        {slope, 2, 3, {30, 0}, 0, 0, {{0, 0}, {100, 100}, {130, 100}, {130, 200}, {230, 200}}},
        // A section at the route's end: it moves without keep ends, stays joined with them.
        {slope, 2, 3, {0, 30}, 0, 0, {{0, 0}, {100, 100}, {100, 230}, {200, 230}}},
        {slope, 2, 3, {0, 30}, 0, 1, {{0, 0}, {100, 100}, {100, 230}, {200, 230}, {200, 200}}},
        // A section at the route's start, with and without keep ends.
        {hook, 0, 1, {-30, 0}, 0, 1, {{0, 0}, {-30, 0}, {-30, 100}, {100, 100}, {100, 200}}},
        {hook, 0, 1, {-30, 0}, 0, 0, {{-30, 0}, {-30, 100}, {100, 100}, {100, 200}}},
        // Carried runs reaching both ends: the whole route shifts, or with keep ends both ends stay.
        {hook, 1, 2, {20, 0}, 0, 0, {{20, 0}, {20, 100}, {120, 100}, {120, 200}}},
        {hook, 1, 2, {20, 0}, 0, 1, {{0, 0}, {20, 0}, {20, 100}, {120, 100}, {120, 200}, {100, 200}}},
        // A 45-degree joining segment stretches without keep angles; with them its diagonal run
        // follows and a new corner joins it to the horizontal.
        {ramp, 3, 4, {0, 50}, 0, 0, {{0, 0}, {100, 0}, {200, 100}, {300, 250}, {300, 350}}},
        {ramp, 3, 4, {0, 50}, 1, 0, {{0, 0}, {100, 0}, {100, 50}, {200, 150}, {300, 250}, {300, 350}}},
        // A section at the start with both flags: the diagonal run follows up to the vertical,
        // which only shortens.
        {ramp, 0, 1, {0, 40}, 1, 1, {{0, 0}, {0, 40}, {100, 40}, {200, 140}, {300, 240}, {300, 300}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CASE& c = cases[i];
        std::unique_ptr<ROUTE> r(path(c.route));
        std::vector<ROUTEVERTEX*> at;
        for (ROUTEVERTEX* v = r->first; v != nullptr; v = v->next)
            at.push_back(v);
        r->transform_section(at[static_cast<size_t>(c.first)], at[static_cast<size_t>(c.last)],
                             TRANSFORM{c.by.x, c.by.y, 0, 0}, c.keep_angles, c.keep_ends);
        EXPECT_EQ(vertices_of(*r), c.after) << "case " << i;
        expect_consistent(*r);
    }
}

TEST_F(ROUTES, AKeptEndHoldsThePadAndViaOfTheRouteEnd) {
    PADREC* start = pin({0, 0}, a_);
    std::unique_ptr<ROUTE> r(path({{0, 0}, {1000, 0}, {1000, 1000}}));
    r->set_start_pad(start);
    ASSERT_TRUE(r->first->via);
    ROUTEVERTEX* moved = r->first;
    r->transform_section(moved, moved->next, TRANSFORM{0, 300, 0, 0}, 0, 1);
    EXPECT_EQ(vertices_of(*r), (std::vector<POINT>{{0, 0}, {0, 300}, {1000, 300}, {1000, 1000}}));
    EXPECT_EQ(r->first->pad, start);
    EXPECT_TRUE(r->first->via);
    EXPECT_EQ(moved->pad, nullptr);
    EXPECT_FALSE(moved->via);
    expect_consistent(*r);

    // Rotated whole with kept ends: both ends stay where they were, the rest turns.
    std::unique_ptr<ROUTE> w(path({{0, 0}, {1000, 0}, {1000, 1000}}));
    const TRANSFORM quarter{2000, 3000, 900, 0};
    POINT corner{1000, 0};
    corner.transform(quarter);
    w->transform_section(w->first, w->last, quarter, 1, 1);
    const std::vector<POINT> got = vertices_of(*w);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.front(), (POINT{0, 0}));
    EXPECT_EQ(got[2], corner);
    EXPECT_EQ(got.back(), (POINT{1000, 1000}));
    expect_consistent(*w);
}
