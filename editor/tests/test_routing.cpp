// Manual routing in the running program: a route drawn pad to pad with a 45-degree elbow (it
// ends by itself on the pin at the other end of the ratsnest line), undo, Escape and a read-only
// design, the right button's report and tagging, a dragged run (and its undo), a right drag that
// tags a stretch, a re-route spliced in, vias placed, tagged and deleted, and zone outlines that
// make nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/segment.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/routemodes.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/msgtext.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/route.h"
#include "platform/platform_test.h"
#include "view/mousetrack.h"

namespace {

int32_t live_free_pads() {
    int32_t n = 0;
    copper_store.for_each_pad([&](PADREC* p) { n += !p->is_owned(); });
    return n;
}

// Whether a live track of the layer has an end at the point.
// Whether a track of the layer ends at the point (or within that distance of it).
bool track_ends_at(int layer, POINT p, int64_t within = 0) {
    auto near = [&](POINT e) {
        const int64_t dx = int64_t{e.x} - p.x, dy = int64_t{e.y} - p.y;
        return dx * dx + dy * dy <= within * within;
    };
    bool found = false;
    copper_store.for_each_track(layer, [&](TRACK* t) { found |= near(t->first()) || near(t->last()); });
    return found;
}

// The live free pads and vias with their centre at the point.
int32_t free_pads_at(POINT p) {
    int32_t n = 0;
    copper_store.for_each_pad([&](PADREC* pad) { n += !pad->is_owned() && pad->centre() == p; });
    return n;
}

// Whether a live track of the layer runs through the point.
bool track_passes(int layer, POINT p) {
    bool found = false;
    copper_store.for_each_track(layer, [&](TRACK* t) {
        for (int32_t i = 0; i < t->segments && !found; ++i)
            found = SEGMENT{t->vertices()[i], t->vertices()[i + 1]}.distance_to(p) <= 2;
    });
    return found;
}

std::vector<TRACK*> live_tracks(int layer) {
    std::vector<TRACK*> out;
    copper_store.for_each_track(layer, [&](TRACK* t) { out.push_back(t); });
    return out;
}

// The longest axis-parallel segment of the tracks on the routing layer: its ends and length.
int64_t longest_straight_run(POINT& p, POINT& q) {
    int64_t longest = 0;
    for (TRACK* t : live_tracks(routing_layer()))
        for (int32_t i = 0; i < t->segments; ++i) {
            const POINT u = t->vertices()[i], v = t->vertices()[i + 1];
            const int64_t length = std::llabs(int64_t{v.x} - u.x) + std::llabs(int64_t{v.y} - u.y);
            if ((u.x == v.x || u.y == v.y) && length > longest) {
                longest = length;
                p = u;
                q = v;
            }
        }
    return longest;
}

// What the program told the user: the status bar's message, message boxes and alerts.
std::string shown(const std::vector<std::string>& boxes, const std::vector<std::string>& alerts) {
    std::string all =
        main_frame != nullptr && main_frame->status_bar != nullptr ? main_frame->status_bar->message() : "";
    for (const std::string& s : boxes)
        all += "\n" + s;
    for (const std::string& s : alerts)
        all += "\n" + s;
    return all;
}

} // namespace

// Steps shared by the tests: the track mode, then a ratsnest line whose two pins lie on the
// routing layer, apart from other copper, far enough apart to need an elbow.
class RoutingRun : public EditorRun {
protected:
    static void move_to(POINT board) { platform_test::inject_mouse(WM_MOUSEMOVE, screen_of(board)); }
    // The left button pressed at one board point and let go at another.
    static void press_move_release(POINT from, POINT to) {
        move_to(from);
        platform_test::inject_mouse(WM_LBUTTONDOWN, screen_of(from));
        move_to(to);
        platform_test::inject_mouse(WM_LBUTTONUP, screen_of(to));
    }
    void enter_mode(int mode) {
        step([mode] {
            modes_toolbar_select(mode);
            post_command(0x100);
        });
    }
    // Finds the line and puts the pointer on its first pin; the next step reads the snapped
    // points and works out the elbow. The sample's tracks are deleted first (a block delete of
    // all of them), so that its ratsnest lines are open.
    void choose_connection() {
        step([] {
            for (int layer = 0; layer < COPPER_STORES; ++layer)
                copper_store.for_each_track(layer, [](TRACK* t) { t->set_tagged(1); });
            post_command(0x107);
        });
        // The finest snap grid (1 thou), so that the pointer lands on the small pads.
        step([] { post_command(0x3B); });
        step([this] {
            // The closest two pins on the layer with no other pin near the route between them, whose
            // line needs an elbow; they are put on a net of their own.
            const int32_t layer = routing_layer();
            std::vector<PADREC*> pins;
            copper_store.for_each_pad([&](PADREC* p) {
                if (p->is_owned() && p->layers.has_layer(layer)) pins.push_back(p);
            });
            int64_t best = -1;
            for (PADREC* p : pins)
                for (PADREC* q : pins) {
                    const int64_t dx = int64_t{q->x} - p->x, dy = int64_t{q->y} - p->y;
                    // A 45-degree leg first, its corner more than a pad (100 thou) from the
                    // second pin, and no other pin on either leg.
                    // Each pair once, in board order (not by address, which differs from run to
                    // run), so that the route always starts at the same pin.
                    if (!(p->x < q->x || (p->x == q->x && p->y < q->y)) ||
                        std::min(std::llabs(dx), std::llabs(dy)) < 100000 ||
                        std::llabs(std::llabs(dx) - std::llabs(dy)) < 254000)
                        continue;
                    int bend = BEND_DIAGONAL;
                    POINT corner;
                    route_elbow({p->x, p->y}, {q->x, q->y}, corner, bend);
                    const SEGMENT legs[2] = {{{p->x, p->y}, corner}, {corner, {q->x, q->y}}};
                    bool clear = true;
                    for (const SEGMENT& leg : legs)
                        for (int k = 0; k <= 100 && clear; ++k) {
                            const POINT at{
                                leg.a.x + static_cast<int32_t>((int64_t{leg.b.x} - leg.a.x) * k / 100),
                                leg.a.y + static_cast<int32_t>((int64_t{leg.b.y} - leg.a.y) * k / 100)};
                            PADREC* o =
                                object_list.pin_at(LAYERSET(static_cast<uint32_t>(layer)), at.x, at.y);
                            if (o != nullptr && o != p && o != q) clear = false;
                        }
                    const int64_t d = dx * dx + dy * dy;
                    if (clear && (best < 0 || d < best)) {
                        best = d;
                        from = p;
                        to = q;
                    }
                }
            std::string listed;
            for (PADREC* p : pins)
                listed += std::to_string(p->x) + "," + std::to_string(p->y) + " ";
            ASSERT_NE(from, nullptr) << listed;
            const NET net = net_table.intern("ROUTETEST");
            from->net = to->net = net;
            connection_list.rebuild_net(net, nullptr, nullptr);
            for (int32_t i = 0; i < connection_list.count() && line == nullptr; ++i)
                if (connection_list.at(i)->has_end(from) && connection_list.at(i)->has_end(to))
                    line = connection_list.at(i);
            ASSERT_NE(line, nullptr) << connection_list.count() << " lines, layer " << layer;
            // The view shows just the two pins, so that a pixel is much finer than a track.
            pcb_editor.zoom_to_box(BOX::from_corners({from->x, from->y}, {to->x, to->y}), 1, 1);
        });
        // The pointer put on each pin until the tracker reads a point on it (the view may still
        // be settling after the zoom).
        auto settle_on = [this](PADREC* const* pin, POINT* out) {
            wait_for([this, pin, out] {
                const POINT p = edit_track->snapped;
                if (object_list.pin_at(LAYERSET(static_cast<uint32_t>(routing_layer())), p.x, p.y) == *pin) {
                    *out = p;
                    return true;
                }
                move_to({(*pin)->x, (*pin)->y});
                return false;
            });
        };
        settle_on(&from, &a);
        settle_on(&to, &b);
        step([this] {
            int bend = BEND_DIAGONAL;
            route_elbow(a, b, elbow, bend);
        });
    }
    // Press at a, click at the elbow and at b: the route ends by itself on b's pin.
    void route_it() {
        step([this] {
            tracks_before = live_tracks(routing_layer()).size();
            click_board(a);
            click_board(elbow);
            click_board(b);
        });
    }

    // The pointer put at the point of the route's straight run p-q the fraction along it (and
    // across it by the distance given, negative with flip), until the tracker's snapped point lies
    // on the run's line (or beside it, about that far across and not on it); that point.
    // The pointer brought onto a run at so many quarters of its length: on its centre line
    // within slack, or with across, that far beside it (flip: on the other side).
    void settle_on_run(const POINT* p, const POINT* q, int quarters, POINT* out,
                       const int32_t* across = nullptr, bool flip = false, const int32_t* slack = nullptr) {
        wait_for([p, q, quarters, out, across, flip, slack] {
            const bool horizontal = p->y == q->y;
            const int32_t aside = across == nullptr ? 0 : flip ? -*across : *across;
            POINT want{p->x + static_cast<int32_t>((int64_t{q->x} - p->x) * quarters / 4),
                       p->y + static_cast<int32_t>((int64_t{q->y} - p->y) * quarters / 4)};
            (horizontal ? want.y : want.x) += aside;
            POINT s = edit_track->snapped;
            const int64_t off = horizontal ? int64_t{s.y} - p->y : int64_t{s.x} - p->x;
            // The pointer moves by whole pixels, which at the board's zoom may be coarser than the
            // snap grid, so the centre line itself may be out of its reach: on the line is within
            // the slack (the point on the line is given); beside it, on the asked side within
            // twice the distance asked.
            const bool placed = aside == 0 ? std::llabs(off) <= (slack == nullptr ? 0 : *slack)
                                           : off != 0 && (off > 0) == (aside > 0) &&
                                                 std::llabs(off) < 2 * int64_t{std::abs(aside)};
            const int64_t along = horizontal ? int64_t{s.x} - want.x : int64_t{s.y} - want.y;
            if (placed && std::llabs(along) < 25400) {
                if (aside == 0) (horizontal ? s.y : s.x) = horizontal ? p->y : p->x;
                *out = s;
                return true;
            }
            move_to(want);
            return false;
        });
    }

    // Whether the route's two pins are joined by copper, the pins found again by place (undo
    // rebuilds the board, so the records seen before are gone).
    bool pins_joined_after_undo() const {
        const LAYERSET on(static_cast<uint32_t>(routing_layer()));
        PADREC* p = object_list.pin_at(on, a.x, a.y);
        PADREC* q = object_list.pin_at(on, b.x, b.y);
        return p != nullptr && q != nullptr && copper_store.pads_connected(p, q);
    }

    CONNECTION* line = nullptr;
    PADREC* from = nullptr;
    PADREC* to = nullptr;
    POINT a{0, 0}, b{0, 0}, elbow{0, 0};
    size_t tracks_before = 0;
};

TEST(RouteElbow, TheLegIsTheLongestStraightOrDiagonalRunTowardsThePointer) {
    // From (0, 0) to a pointer 10000 units out at the angle; within 22.5 degrees a straight leg,
    // beyond it the 45-degree run that reaches the pointer's y (below 45 degrees) or x (above).
    struct CASE {
        POINT end;
        int bend;
        POINT elbow;
    };
    const CASE cases[] = {
        {{10000, 4040}, BEND_HORIZONTAL, {10000, 0}},    // 22 degrees
        {{10000, 4245}, BEND_DIAGONAL, {4245, 4245}},    // 23 degrees: ends at the pointer's y
        {{10000, 10000}, BEND_DIAGONAL, {10000, 10000}}, // 45 degrees: at the pointer
        {{4245, 10000}, BEND_DIAGONAL, {4245, 4245}},    // 67 degrees: at the pointer's x
        {{4040, 10000}, BEND_VERTICAL, {0, 10000}},      // 68 degrees
        {{-10000, -4245}, BEND_DIAGONAL, {-4245, -4245}},
        {{-10000, 4040}, BEND_HORIZONTAL, {-10000, 0}},
        {{0, 0}, BEND_DIAGONAL, {0, 0}},
    };
    for (const CASE& c : cases) {
        int bend = BEND_UNDECIDED;
        POINT elbow{-1, -1};
        route_elbow({0, 0}, c.end, elbow, bend);
        EXPECT_EQ(bend, c.bend) << c.end.x << "," << c.end.y;
        EXPECT_EQ(elbow, c.elbow) << c.end.x << "," << c.end.y;
    }
    // A decided bend type is kept.
    int bend = BEND_VERTICAL;
    POINT elbow;
    route_elbow({0, 0}, {10000, 1000}, elbow, bend);
    EXPECT_EQ(bend, BEND_VERTICAL);
    EXPECT_EQ(elbow, POINT({0, 1000}));
}

TEST_F(RoutingRun, ARouteDrawnFromPinToPinEndsOnTheOtherPinAndUndoTakesItBack) {
    enter_mode(2);
    choose_connection();
    route_it();
    step([this] {
        EXPECT_TRUE(copper_store.pads_connected(from, to));
        // The tracks written are on the pins' net, with a 45-degree leg.
        const std::vector<TRACK*> tracks = live_tracks(routing_layer());
        EXPECT_GT(tracks.size(), tracks_before);
        bool diagonal = false;
        for (TRACK* t : tracks) {
            EXPECT_EQ(t->net, from->net);
            for (int32_t i = 0; i < t->segments; ++i) {
                const POINT p = t->vertices()[i], q = t->vertices()[i + 1];
                diagonal |= p.x != q.x && std::llabs(int64_t{q.x} - p.x) == std::llabs(int64_t{q.y} - p.y);
            }
        }
        std::string shape;
        for (TRACK* t : tracks) {
            for (int32_t i = 0; i <= t->segments; ++i)
                shape += std::to_string(t->vertices()[i].x) + "," + std::to_string(t->vertices()[i].y) + " ";
            shape += "| ";
        }
        EXPECT_TRUE(diagonal) << "a 45-degree leg to the elbow: " << shape << " a " << a.x << "," << a.y
                              << " elbow " << elbow.x << "," << elbow.y << " b " << b.x << "," << b.y;
        EXPECT_EQ(current_route.first, nullptr);
        EXPECT_EQ(current_route_connections.count(), 0);
        platform_test::save_window_image(edit_view->hwnd, artifact("routed_board.png"));
        post_command(0x41); // undo
    });
    step([this] { EXPECT_EQ(live_tracks(routing_layer()).size(), tracks_before); });
    EXPECT_EQ(run("/Q " + sample_copy("routepintopin")), 0);
}

TEST_F(RoutingRun, EscapeDropsTheRouteAndAReadOnlyDesignRefusesIt) {
    enter_mode(2);
    choose_connection();
    step([this] {
        tracks_before = live_tracks(routing_layer()).size();
        click_board(a);
        click_board(elbow);
        key(VK_ESCAPE);
    });
    step([this] {
        EXPECT_EQ(live_tracks(routing_layer()).size(), tracks_before);
        EXPECT_EQ(current_route.first, nullptr);
        pcb_editor.read_only = 1;
        click_board(a);
    });
    step([this] {
        EXPECT_EQ(live_tracks(routing_layer()).size(), tracks_before);
        const std::string told = shown(boxes, alerts);
        EXPECT_NE(told.find(message_text(6668, "")), std::string::npos) << told;
        pcb_editor.read_only = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("routeescape")), 0);
}
TEST_F(RoutingRun, TheRightButtonReportsALoneRouteAndTagsIt) {
    enter_mode(2);
    choose_connection();
    route_it();
    // The route's straight run (its longest axis-parallel segment).
    POINT p{0, 0}, q{0, 0};
    step([&] {
        ASSERT_GT(longest_straight_run(p, q), 0);
        boxes.clear();
        alerts.clear();
        // A right click on the untagged run: the report, and the route is tagged.
        click_board({(p.x + q.x) / 2, (p.y + q.y) / 2}, WM_RBUTTONDOWN);
    });
    step([&] {
        const std::string all = shown(boxes, alerts);
        EXPECT_NE(all.find("ROUTETEST"), std::string::npos) << all;
        int tagged = 0;
        for (TRACK* t : live_tracks(routing_layer()))
            tagged += t->is_tagged();
        EXPECT_GE(tagged, 1);
    });
    EXPECT_EQ(run("/Q " + sample_copy("routedrag")), 0);
}

TEST_F(RoutingRun, ADraggedTaggedRunMovesAcrossItselfAndStaysJoined) {
    enter_mode(2);
    choose_connection();
    route_it();
    POINT p{0, 0}, q{0, 0};
    const int32_t d = 254000; // 100 thou
    step([&] {
        // The route's straight run (its longest axis-parallel segment), tagged.
        for (TRACK* t : live_tracks(routing_layer()))
            t->set_tagged(1);
        ASSERT_GT(longest_straight_run(p, q), 0);
        // Drag the run across its direction with the left button held.
        const POINT mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
        const POINT there = p.y == q.y ? POINT{mid.x + d / 2, mid.y + d} : POINT{mid.x + d, mid.y + d / 2};
        move_to(mid);
        platform_test::inject_mouse(WM_LBUTTONDOWN, screen_of(mid));
        move_to(there);
        platform_test::inject_mouse(WM_LBUTTONUP, screen_of(there));
    });
    step([&] {
        // Still joined from pin to pin, with a run parallel to the old one about d across.
        EXPECT_TRUE(copper_store.pads_connected(from, to));
        const bool horizontal = p.y == q.y;
        bool moved = false;
        for (TRACK* t : live_tracks(routing_layer()))
            for (int32_t i = 0; i < t->segments; ++i) {
                const POINT u = t->vertices()[i], v = t->vertices()[i + 1];
                if (horizontal && u.y == v.y && std::abs(u.y - (p.y + d)) < d / 4) moved = true;
                if (!horizontal && u.x == v.x && std::abs(u.x - (p.x + d)) < d / 4) moved = true;
            }
        std::string shape;
        for (TRACK* t : live_tracks(routing_layer())) {
            for (int32_t i = 0; i <= t->segments; ++i)
                shape += std::to_string(t->vertices()[i].x) + "," + std::to_string(t->vertices()[i].y) + " ";
            shape += "| ";
        }
        EXPECT_TRUE(moved) << shape << " run " << p.x << "," << p.y << " " << q.x << "," << q.y;
        post_command(0x41); // undo
    });
    step([&] {
        // The run is back where it was, still joining the pins.
        EXPECT_TRUE(track_passes(routing_layer(), POINT{(p.x + q.x) / 2, (p.y + q.y) / 2}));
        EXPECT_TRUE(pins_joined_after_undo());
    });
    EXPECT_EQ(run("/Q " + sample_copy("routedragrun")), 0);
}

TEST_F(RoutingRun, AViaIsPlacedTaggedAndDeletedWithTheButtons) {
    enter_mode(3);
    int32_t before = 0;
    POINT at{0, 0};
    step([&] {
        before = live_free_pads();
        // Empty board in the middle of the view.
        RECT client;
        GetClientRect(edit_view->hwnd, &client);
        at = edit_track->client_to_world({client.right / 2, client.bottom / 2});
        move_to(at);
    });
    step([&] {
        at = edit_track->snapped;
        click_board(at);
    });
    step([&] {
        EXPECT_EQ(live_free_pads(), before + 1);
        click_board(at, WM_RBUTTONDOWN);
    });
    step([&] {
        PADREC* via = nullptr;
        copper_store.find_at_point(LAYERSET(LAYERSET_ALL_COPPER), at, &via, nullptr, nullptr);
        ASSERT_NE(via, nullptr);
        EXPECT_TRUE(via->is_tagged());
        click_board(at, WM_RBUTTONDOWN);
    });
    step([&] { EXPECT_EQ(live_free_pads(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("routevias")), 0);
}

TEST_F(RoutingRun, ZoneOutlinesOfOnePointOrCrossingThemselvesMakeNothing) {
    enter_mode(4);
    int32_t before = 0;
    // Screen points of the view: its centre and offsets in pixels from it.
    auto pixel = [](int dx, int dy) {
        RECT client;
        GetClientRect(edit_view->hwnd, &client);
        POINT s{client.right / 2 + dx, client.bottom / 2 + dy};
        ClientToScreen(edit_view->hwnd, &s);
        return s;
    };
    auto click = [](POINT s) {
        platform_test::inject_mouse(WM_MOUSEMOVE, s);
        platform_test::inject_mouse(WM_LBUTTONDOWN, s);
        platform_test::inject_mouse(WM_LBUTTONUP, s);
    };
    step([&] {
        int32_t tagged = 0;
        object_list.count(tagged, before);
        // One point, then Escape: no outline.
        click(pixel(0, 0));
        key(VK_ESCAPE);
    });
    step([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        EXPECT_EQ(total, before);
        // A bow tie closed on its first point.
        click(pixel(0, 0));
        click(pixel(80, 80));
        click(pixel(80, 0));
        click(pixel(0, 80));
        click(pixel(0, 0));
    });
    step([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        EXPECT_EQ(total, before);
        const std::string told = shown(boxes, alerts);
        EXPECT_NE(told.find(message_text(6660, "")), std::string::npos) << told;
        // A box dragged out: the zone's form comes up; cancelled, no zone stays.
        platform_test::inject_mouse(WM_MOUSEMOVE, pixel(-60, -60));
        platform_test::inject_mouse(WM_LBUTTONDOWN, pixel(-60, -60));
        platform_test::inject_mouse(WM_MOUSEMOVE, pixel(60, 40));
        platform_test::inject_mouse(WM_LBUTTONUP, pixel(60, 40));
    });
    step([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        EXPECT_EQ(total, before);
    });
    EXPECT_EQ(run("/Q " + sample_copy("routezones")), 0);
}

TEST_F(RoutingRun, ATaggedComponentIsDraggedWithTheTracksOnItsPinsAndUndoPutsItBack) {
    enter_mode(2);
    choose_connection();
    route_it();
    POINT was{0, 0};
    step([&] {
        ASSERT_TRUE(copper_store.pads_connected(from, to));
        ASSERT_NE(from->owner, nullptr);
        was = from->centre();
        ASSERT_TRUE(track_ends_at(routing_layer(), was));
        from->owner->tag();
        // Pressed on the tagged component's pin and dragged a quarter of the way to the other pin.
        press_move_release(a, POINT{a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4});
    });
    step([&] {
        const POINT now = from->centre();
        EXPECT_GT(std::llabs(int64_t{now.x} - was.x) + std::llabs(int64_t{now.y} - was.y), 10000)
            << "the component moved";
        EXPECT_TRUE(track_ends_at(routing_layer(), now)) << "the route's end followed the pin";
        EXPECT_FALSE(track_ends_at(routing_layer(), was));
        EXPECT_TRUE(copper_store.pads_connected(from, to));
        post_command(0x41); // undo
    });
    step([&] {
        EXPECT_NE(object_list.pin_at(LAYERSET(static_cast<uint32_t>(routing_layer())), was.x, was.y),
                  nullptr);
        EXPECT_TRUE(track_ends_at(routing_layer(), was));
    });
    EXPECT_EQ(run("/Q " + sample_copy("routedragpart")), 0);
}

TEST_F(RoutingRun, ATaggedFreeViaIsDraggedInTheTrackModeWithTheTracksEndingOnIt) {
    enter_mode(2);
    POINT was{0, 0};
    step([&] {
        // A free via in view with a track of the routing layer ending on it.
        BOX visible;
        edit_view->visible_area(visible);
        const int layer = routing_layer();
        PADREC* via = nullptr;
        copper_store.for_each_pad([&](PADREC* p) {
            if (via == nullptr && !p->is_owned() && p->layers.has_layer(layer) &&
                visible.contains(p->centre()) && track_ends_at(layer, p->centre()))
                via = p;
        });
        ASSERT_NE(via, nullptr);
        was = via->centre();
        via->set_tagged(1);
        const int32_t d = 6 * std::max(pcb_editor.snap_grid, 1);
        press_move_release(was, POINT{was.x + d, was.y});
    });
    step([&] {
        EXPECT_EQ(free_pads_at(was), 0) << "the via left its place";
        PADREC* moved = nullptr;
        copper_store.for_each_pad([&](PADREC* p) {
            if (!p->is_owned() && p->is_tagged()) moved = p;
        });
        ASSERT_NE(moved, nullptr);
        EXPECT_GT(moved->x, was.x);
        EXPECT_TRUE(track_ends_at(routing_layer(), moved->centre())) << "the track followed the via";
        EXPECT_FALSE(track_ends_at(routing_layer(), was));
        post_command(0x41); // undo
    });
    step([&] {
        EXPECT_EQ(free_pads_at(was), 1);
        EXPECT_TRUE(track_ends_at(routing_layer(), was));
    });
    EXPECT_EQ(run("/Q " + sample_copy("routedragvia")), 0);
}

TEST_F(RoutingRun, ANewViaIsDraggedIntoPlaceAndATaggedOneMovedEachUndoneStepByStep) {
    enter_mode(3);
    int32_t before = 0;
    POINT p{0, 0}, q{0, 0}, r{0, 0};
    step([&] {
        before = live_free_pads();
        RECT client;
        GetClientRect(edit_view->hwnd, &client);
        p = edit_track->client_to_world({client.right / 2, client.bottom / 2});
        move_to(p);
    });
    step([&] {
        p = edit_track->snapped;
        const int32_t d = 8 * std::max(pcb_editor.snap_grid, 1);
        q = POINT{p.x + d, p.y};
        r = POINT{p.x + d, p.y + d};
        // Pressed at p, let go at q: the new via is written where the drag ended.
        press_move_release(p, q);
    });
    step([&] {
        EXPECT_EQ(live_free_pads(), before + 1);
        EXPECT_EQ(free_pads_at(p), 0);
        q = edit_track->snapped;
        EXPECT_EQ(free_pads_at(q), 1) << "the via is where the drag ended";
        // Escape during the drag of a second one places nothing.
        move_to(p);
        platform_test::inject_mouse(WM_LBUTTONDOWN, screen_of(p));
        move_to(r);
        key(VK_ESCAPE);
        platform_test::inject_mouse(WM_LBUTTONUP, screen_of(r));
    });
    step([&] {
        EXPECT_EQ(live_free_pads(), before + 1);
        // Tagged by a right click, the via is dragged by the left button.
        click_board(q, WM_RBUTTONDOWN);
    });
    step([&] { press_move_release(q, r); });
    step([&] {
        EXPECT_EQ(live_free_pads(), before + 1);
        EXPECT_EQ(free_pads_at(q), 0);
        r = edit_track->snapped;
        EXPECT_EQ(free_pads_at(r), 1);
        post_command(0x41); // undo the move
    });
    step([&] {
        EXPECT_EQ(free_pads_at(q), 1);
        EXPECT_EQ(free_pads_at(r), 0);
        post_command(0x41); // undo the placing
    });
    step([&] { EXPECT_EQ(live_free_pads(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("routeviadrag")), 0);
}

TEST_F(RoutingRun, ARightDragAlongAnUntaggedRouteTagsOnlyTheStretchAndUndoJoinsItAgain) {
    enter_mode(2);
    choose_connection();
    route_it();
    POINT p{0, 0}, q{0, 0}, s1{0, 0}, s2{0, 0}, press{0, 0}, release{0, 0};
    int32_t across = 0;
    step([&] {
        ASSERT_GT(longest_straight_run(p, q), 0);
        copper_store.untag_all();
        // The drag runs beside the centre line, within the track's width, as a user's drag does.
        const TRACK* run = live_tracks(routing_layer()).front();
        across = run->width() / 4;
        ASSERT_GT(across, 2);
    });
    settle_on_run(&p, &q, 1, &press, &across);
    settle_on_run(&p, &q, 3, &release, &across, true);
    step([&] {
        // The right button pressed at a quarter of the run and let go at three quarters; the
        // stretch's ends are those points on the centre line.
        const bool horizontal = p.y == q.y;
        s1 = horizontal ? POINT{press.x, p.y} : POINT{p.x, press.y};
        s2 = horizontal ? POINT{release.x, p.y} : POINT{p.x, release.y};
        ASSERT_FALSE(press == s1);
        ASSERT_FALSE(release == s2);
        move_to(press);
        platform_test::inject_mouse(WM_RBUTTONDOWN, screen_of(press));
        move_to(release);
        platform_test::inject_mouse(WM_RBUTTONUP, screen_of(release));
    });
    step([&] {
        const int layer = routing_layer();
        EXPECT_TRUE(copper_store.pads_connected(from, to));
        // The copper is split at both ends of the stretch; only the stretch is tagged. The button
        // events land on whole pixels, which may be coarser than the grid: the ends may lie that
        // much from the points the pointer was settled on.
        EXPECT_TRUE(track_ends_at(layer, s1, across));
        EXPECT_TRUE(track_ends_at(layer, s2, across));
        const SEGMENT stretch{s1, s2};
        int tagged = 0, untagged = 0;
        for (TRACK* t : live_tracks(layer)) {
            if (!t->is_tagged()) {
                untagged += t->net == from->net;
                continue;
            }
            ++tagged;
            for (int32_t i = 0; i <= t->segments; ++i)
                EXPECT_LE(stretch.distance_to(t->vertices()[i]), across)
                    << "tagged copper beyond the stretch";
        }
        EXPECT_GE(tagged, 1);
        EXPECT_GE(untagged, 1) << "the rest of the route stays untagged";
        post_command(0x41); // undo
    });
    step([&] {
        // The route as it was: one piece along the run, not split at the stretch's ends.
        EXPECT_TRUE(pins_joined_after_undo());
        EXPECT_FALSE(track_ends_at(routing_layer(), s1, across));
        EXPECT_FALSE(track_ends_at(routing_layer(), s2, across));
    });
    EXPECT_EQ(run("/Q " + sample_copy("routetrim")), 0);
}

TEST_F(RoutingRun, ARerouteFromATaggedRunSplicesTheDetourInAndUndoPutsTheRunBack) {
    enter_mode(2);
    choose_connection();
    route_it();
    POINT p{0, 0}, q{0, 0}, s1{0, 0}, s2{0, 0}, middle{0, 0};
    const int32_t d = 254000; // the detour stands 100 thou off the run
    int32_t slack = 0;
    step([&] {
        ASSERT_GT(longest_straight_run(p, q), 0);
        for (TRACK* t : live_tracks(routing_layer()))
            t->set_tagged(1);
        // A press within the track's width starts from its centre line.
        slack = live_tracks(routing_layer()).front()->width() / 4;
    });
    settle_on_run(&p, &q, 1, &s1, nullptr, false, &slack);
    settle_on_run(&p, &q, 3, &s2, nullptr, false, &slack);
    step([&] {
        middle = POINT{(s1.x + s2.x) / 2, (s1.y + s2.y) / 2};
        ASSERT_TRUE(track_passes(routing_layer(), middle));
        // Pressed and let go on the tagged run: a new path from there, out to the side, along the
        // run and back onto it, where it lands.
        const POINT side = p.y == q.y ? POINT{0, d} : POINT{d, 0};
        click_board(s1);
        click_board({s1.x + side.x, s1.y + side.y});
        click_board({s2.x + side.x, s2.y + side.y});
        click_board(s2);
    });
    step([&] {
        const int layer = routing_layer();
        EXPECT_TRUE(copper_store.pads_connected(from, to)) << "the detour joins the pins";
        EXPECT_FALSE(track_passes(layer, middle)) << "the stretch it replaces is gone";
        EXPECT_EQ(current_route.first, nullptr);
        int tagged = 0;
        for (TRACK* t : live_tracks(layer))
            tagged += t->is_tagged();
        EXPECT_GE(tagged, 1) << "the re-routed copper is tagged";
        post_command(0x41); // undo
    });
    step([&] {
        EXPECT_TRUE(track_passes(routing_layer(), middle));
        EXPECT_TRUE(pins_joined_after_undo());
    });
    EXPECT_EQ(run("/Q " + sample_copy("routesplice")), 0);
}
