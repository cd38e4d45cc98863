// The feedback under the pointer in the edit view while no command runs: the status text of the
// pad under the pointer and the pointer's shape (selectable, plain, a handle's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/edithandle.h"
#include "core/ptrarray.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/pickerpanes.h"
#include "editor/routemodes.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/copperstore.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/route.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "platform/platform_test.h"
#include "view/mousetrack.h"

namespace {

// A pin of the first component with pins.
PADREC* some_pin() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        PADREC* pins = nullptr;
        int32_t n = 0;
        if (o->get_pins(pins, n) && n > 0) return &pins[0];
    }
    return nullptr;
}

// A point of the board area in the edit view with nothing to hover over.
POINT empty_point() {
    BOX visible;
    edit_view->visible_area(visible);
    const int32_t step = std::max((visible.x2 - visible.x1) / 16, 1);
    char text[300];
    for (int32_t y = visible.y1 + step; y < visible.y2; y += step)
        for (int32_t x = visible.x1 + step; x < visible.x2; x += step) {
            const POINT p{x, y};
            if (pcb_editor.work_area.contains(p) && !picker_hover_text(pcb_editor, p, text, sizeof text))
                return p;
        }
    ADD_FAILURE() << "no empty point in view";
    return POINT{visible.x1, visible.y1};
}

// Whether the edit view's tracker has followed the pointer to the client pixel.
bool tracked_to(POINT client) {
    const POINT at = edit_track->world_to_client(edit_track->position);
    return std::abs(at.x - client.x) <= 1 && std::abs(at.y - client.y) <= 1;
}

} // namespace

// The pointer to a board point, from beside it so that the tracker sees a move, the script held
// until the tracker has followed.
class HoverRun : public EditorRun {
protected:
    void hover_at(std::function<POINT()> board) {
        auto client = std::make_shared<POINT>();
        step([=] {
            *client = edit_track->world_to_client(board());
            POINT s = *client;
            ClientToScreen(edit_view->hwnd, &s);
            platform_test::inject_mouse(WM_MOUSEMOVE, POINT{s.x + 40, s.y});
        });
        wait_for([=] { return tracked_to(POINT{client->x + 40, client->y}); });
        step([=] {
            POINT s = *client;
            ClientToScreen(edit_view->hwnd, &s);
            platform_test::inject_mouse(WM_MOUSEMOVE, s);
        });
        wait_for([=] { return tracked_to(*client); });
    }
};

TEST_F(HoverRun, ThePointerOverAPadShowsItsTextAndTheSelectableShape) {
    HCURSOR selectable = nullptr, plain = nullptr;
    PADREC* pin = nullptr;
    struct SEEN {
        HCURSOR shape;
        std::string help;
    };
    SEEN over_pin{}, other_style{}, empty{}, switched_off{};
    const auto seen = [] { return SEEN{edit_track->cursor, main_frame->status_bar->help_text()}; };
    const auto pin_centre = [&] { return pin->centre(); };
    step([&] {
        selectable = hover_shape(1);
        plain = hover_shape(0);
        ASSERT_NE(selectable, nullptr);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(selectable, plain);
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        pin = some_pin();
        ASSERT_NE(pin, nullptr);
    });
    hover_at(pin_centre);
    step([&] {
        over_pin = seen();
        pcb_editor.cursor_style = 16;
    });
    hover_at(pin_centre);
    step([&] {
        other_style = seen();
        pcb_editor.cursor_style = 0;
    });
    hover_at(empty_point);
    step([&] {
        empty = seen();
        pcb_editor.hover_feedback = 0;
    });
    hover_at(pin_centre);
    step([&] {
        switched_off = seen();
        pcb_editor.hover_feedback = 1;
    });
    EXPECT_EQ(run("/Q " + sample_copy("hoverpad")), 0);
    EXPECT_EQ(over_pin.shape, selectable);
    EXPECT_FALSE(over_pin.help.empty());
    EXPECT_EQ(other_style.shape, plain) << "only the first cross-hair style shows the selectable shape";
    EXPECT_EQ(other_style.help, over_pin.help);
    EXPECT_EQ(empty.shape, plain);
    EXPECT_TRUE(empty.help.empty()) << empty.help;
    EXPECT_EQ(switched_off.shape, plain) << "without hover feedback nothing changes";
    EXPECT_TRUE(switched_off.help.empty()) << switched_off.help;
}

TEST_F(HoverRun, ThePointerOverAHandleOfTheEditedObjectShowsTheHandlesShape) {
    HCURSOR over = nullptr, away = nullptr, plain = nullptr;
    POINT spot{0, 0};
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        LAYOUTOBJECT* target = object_list.head();
        ASSERT_NE(target, nullptr);
        pcb_editor.select(target);
        pcb_editor.redraw_changes();
        // A handle of its own shape on empty board.
        spot = empty_point();
        auto* h = new EDITHANDLE;
        h->position = spot;
        h->cursor = CURSOR_SIZEALL;
        pcb_editor.handle_list.insert(h, -1);
    });
    hover_at([&] { return spot; });
    step([&] {
        over = edit_track->cursor;
        pcb_editor.select(nullptr);
        pcb_editor.redraw_changes();
    });
    hover_at([&] { return spot; });
    step([&] {
        away = edit_track->cursor;
        plain = hover_shape(0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("hoverhandle")), 0);
    EXPECT_EQ(over, LoadCursor(nullptr, MAKEINTRESOURCE(CURSOR_SIZEALL)));
    EXPECT_EQ(away, plain) << "no object edited: no handle";
}

namespace {

// The middle of a track's longest segment.
POINT track_middle(const TRACK& t) {
    POINT best{t.first()};
    int64_t longest = -1;
    for (int32_t i = 0; i < t.segments; ++i) {
        const POINT u = t.vertices()[i], v = t.vertices()[i + 1];
        const int64_t length = std::llabs(int64_t{v.x} - u.x) + std::llabs(int64_t{v.y} - u.y);
        if (length > longest) {
            longest = length;
            best = POINT{static_cast<int32_t>((int64_t{u.x} + v.x) / 2),
                         static_cast<int32_t>((int64_t{u.y} + v.y) / 2)};
        }
    }
    return best;
}

// Whether any pad, or any track of the layer (-1: none), has a hover text at the point.
bool copper_answers(POINT p, int layer) {
    char text[300];
    bool any = false;
    copper_store.for_each_pad([&](PADREC* pad) { any |= pad->hover_text(p, 0, text, sizeof text) != 0; });
    if (layer >= 0)
        copper_store.for_each_track(layer,
                                    [&](TRACK* t) { any |= t->hover_text(p, 0, text, sizeof text) != 0; });
    return any;
}

// In view, on the layer, the middle of a track that nothing else answers for: no pad, and no
// track of the other layer given (-1: none).
TRACK* lone_track(int layer, int other, POINT& at) {
    BOX visible;
    edit_view->visible_area(visible);
    TRACK* found = nullptr;
    copper_store.for_each_track(layer, [&](TRACK* t) {
        const POINT m = track_middle(*t);
        if (found != nullptr || !visible.contains(m) || copper_answers(m, other)) return;
        found = t;
        at = m;
    });
    return found;
}

} // namespace

TEST_F(HoverRun, InTheTrackModeTracksOfTheRoutingLayerAndTheRouteEndAnswerTheHover) {
    POINT on_layer{0, 0}, off_layer{0, 0};
    std::string style;
    bool other_found = false;
    std::string over_track, over_other;
    HCURSOR shape_over_track = nullptr, selectable = nullptr;
    int near_route_end = -1;
    step([&] {
        selectable = hover_shape(1);
        modes_toolbar_select(2);
        post_command(0x100);
    });
    step([&] {
        const int layer = routing_layer();
        TRACK* t = lone_track(layer, -1, on_layer);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->style_object(), nullptr);
        style = t->style_object()->name();
        for (int other = 0; other < COPPER_STORES && !other_found; ++other)
            if (other != layer && lone_track(other, layer, off_layer) != nullptr) other_found = true;
    });
    hover_at([&] { return on_layer; });
    step([&] {
        over_track = main_frame->status_bar->help_text();
        shape_over_track = edit_track->cursor;
    });
    hover_at([&] { return other_found ? off_layer : empty_point(); });
    step([&] {
        over_other = main_frame->status_bar->help_text();
        // The end of a route being drawn at the pointer counts as something to take.
        current_route.clear(0);
        current_route.append_vertex(edit_track->snapped.x, edit_track->snapped.y, routing_layer(),
                                    routing_trace_style(), nullptr);
        ASSERT_NE(pcb_editor.hover, nullptr);
        pcb_editor.hover_state = 0;
        pcb_editor.hover(pcb_editor);
        near_route_end = pcb_editor.hover_state;
        current_route.clear(0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("hoverroute")), 0);
    EXPECT_NE(over_track.find("Style - " + style), std::string::npos) << over_track;
    EXPECT_EQ(shape_over_track, selectable);
    EXPECT_TRUE(over_other.empty()) << "a track of another layer says nothing: " << over_other;
    EXPECT_EQ(near_route_end, 1);
}
