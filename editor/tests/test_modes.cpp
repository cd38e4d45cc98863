// Editing modes in the running program: the mode follows the Mode tool bar and the group
// commands, and the right button of the placement modes tags, deletes and starts a tag box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/edithandle.h"
#include "core/ptrarray.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "platform/platform_test.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"

namespace {

int32_t tagged_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return tagged;
}

} // namespace

TEST_F(EditorRun, TheModeFollowsTheModeToolBarAndTheGroupCommands) {
    struct CASE {
        int32_t toolbar;  // the tool bar's value before the command (-1: left as it is)
        uint32_t command; // 0x100 or a group command 0x8 | g << 12
        int32_t mode;     // the mode after it
        int32_t previous; // the mode before it
    };
    const CASE cases[] = {
        {0x00, 0x100, 0, 0},   {0x02, 0x100, 2, 0},   {0x07, 0x100, 7, 2},  {0x13, 0x100, 19, 7},
        {0x25, 0x100, 37, 19}, {-1, 0x2008, 16, 37},  {-1, 0xF008, 37, 16}, {-1, 0x1008, 0, 37},
        {-1, 0x3008, 32, 0},   {0x30, 0x100, 32, 32}, // a fourth group changes nothing
    };
    for (const CASE& c : cases) {
        step([&] {
            if (c.toolbar >= 0) modes_toolbar_select(c.toolbar);
            post_command(c.command);
        });
        step([&] {
            EXPECT_EQ(pcb_editor.mode, c.mode) << std::hex << c.command << " " << c.toolbar;
            EXPECT_EQ(pcb_editor.previous_mode, c.previous) << std::hex << c.command << " " << c.toolbar;
            // The placement modes and the track mode answer the right button.
            if (c.mode == 0 || c.mode == 2 || c.mode == 37) {
                EXPECT_NE(pcb_editor.right_button, nullptr);
            }
        });
    }
    EXPECT_EQ(run("/Q " + sample_copy("modes")), 0);
}

TEST_F(EditorRun, RightClicksTagThenDeleteAndOnEmptyBoardStartATagBox) {
    LAYOUTOBJECT* target = nullptr;
    POINT at{0, 0};
    int32_t before = 0;
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        // An object whose centre hits it on the layer bar's layer and no other object first.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            BOX b;
            o->get_bounds(b, 0);
            const POINT c = b.centre();
            if (object_list.hit_test(layer_bar_layer(), c.x, c.y, pcb_editor.hit_tolerance) == o) {
                target = o;
                at = c;
                break;
            }
        }
        ASSERT_NE(target, nullptr);
        int32_t total = 0;
        object_list.count(before, total);
        before = total;
        click_board(at, WM_RBUTTONDOWN);
    });
    wait_for([&] { return target->tagged != 0; });
    step([&] {
        EXPECT_EQ(pcb_editor.current_object, target);
        EXPECT_EQ(tagged_count(), 1);
        // The tagged component is drawn in the tag colour under the cross-hair.
        platform_test::save_window_image(main_window(), artifact("frame_selection.png"));
        click_board(at, WM_RBUTTONDOWN);
    });
    wait_for([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        return total == before - 1;
    });
    step([&] {
        EXPECT_EQ(pcb_editor.current_object, nullptr);
        // A right click far off the board: a tag box of no size tags nothing.
        click_board(POINT{-900000000, -900000000}, WM_RBUTTONDOWN);
    });
    step([&] {
        EXPECT_EQ(tagged_count(), 0);
        EXPECT_TRUE(pcb_editor.tag_box.is_empty());
        // Undo brings the deleted object back.
        post_command(0x41);
    });
    step([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        EXPECT_EQ(total, before);
    });
    EXPECT_EQ(run("/Q " + sample_copy("tagging")), 0);
}

namespace {

// What the test's left button saw: where the drag started and ended (snapped) and its answer.
struct DRAGSEEN {
    POINT start{0, 0}, end{0, 0};
    int answer = -1;
    int presses = 0;
};
DRAGSEEN drag_seen;

// A left button that drags the object under the pointer, as the placement modes do.
int drag_under_pointer(PCBEDITOR& editor) {
    drag_seen.start = edit_track->snapped;
    LAYOUTOBJECT* hit = object_list.hit_test(LAYERSET(0xFFFFFFFFu), drag_seen.start.x, drag_seen.start.y,
                                             editor.hit_tolerance);
    if (hit == nullptr) return 0;
    ++drag_seen.presses;
    drag_seen.answer = editor.drag_object(hit, nullptr, 1);
    drag_seen.end = edit_track->snapped;
    editor.redraw_changes();
    return 1;
}

// A point on the object's body where no label lies and no other object is hit first.
bool body_point(LAYOUTOBJECT* o, POINT& out) {
    BOX b;
    o->get_bounds(b, 1);
    for (int i = 1; i < 8; ++i)
        for (int k = 1; k < 8; ++k) {
            const POINT p{b.x1 + static_cast<int32_t>((static_cast<int64_t>(b.x2) - b.x1) * i / 8),
                          b.y1 + static_cast<int32_t>((static_cast<int64_t>(b.y2) - b.y1) * k / 8)};
            if (object_list.hit_test(LAYERSET(0xFFFFFFFFu), p.x, p.y, pcb_editor.hit_tolerance) == o &&
                o->label_at(LAYERSET(0xFFFFFFFFu), p.x, p.y) == nullptr) {
                out = p;
                return true;
            }
        }
    return false;
}

POINT screen_at(POINT board) {
    POINT c = edit_track->world_to_client(board);
    ClientToScreen(edit_view->hwnd, &c);
    return c;
}

void press_key(int vk, bool shift) {
    if (shift) platform_test::inject_key(VK_SHIFT, true);
    platform_test::inject_keystroke(vk);
    if (shift) platform_test::inject_key(VK_SHIFT, false);
}

// The first object of the list that the test accepts, or null.
LAYOUTOBJECT* find_object(const std::function<bool(LAYOUTOBJECT*)>& accept) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (accept(o)) return o;
    return nullptr;
}

// The point of the object's first handle; false when it has none.
bool first_handle(LAYOUTOBJECT* o, POINT& out) {
    PTRARRAY handles;
    const bool any = o->get_handles(handles) && handles.count() > 0;
    if (any) out = static_cast<EDITHANDLE*>(handles.at(0))->position;
    handles.delete_all();
    return any;
}

// A tagged component with pins and a point on its body, under a left button that drags it; null
// when the design has none.
LAYOUTOBJECT* drag_target(POINT& at) {
    LAYOUTOBJECT* target = find_object([&](LAYOUTOBJECT* o) {
        PADREC* pins = nullptr;
        int32_t n = 0;
        return o->get_pins(pins, n) && n > 1 && body_point(o, at);
    });
    if (target == nullptr) return nullptr;
    target->tag();
    pcb_editor.left_button = drag_under_pointer;
    return target;
}

// A press at the board point, moves and keys while the button is held, then the release.
void press_drag(POINT from, POINT to, const std::function<void()>& keys) {
    const POINT a = screen_at(from), b = screen_at(to);
    platform_test::inject_mouse(WM_MOUSEMOVE, a);
    platform_test::inject_mouse(WM_LBUTTONDOWN, a);
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{(a.x + b.x) / 2, (a.y + b.y) / 2});
    platform_test::inject_mouse(WM_MOUSEMOVE, b);
    keys();
    platform_test::inject_mouse(WM_MOUSEMOVE, b);
    platform_test::inject_mouse(WM_LBUTTONUP, b);
}

} // namespace

TEST_F(EditorRun, ADragFollowsThePointerTurnsByTheDragKeysAndEscapePutsItBack) {
    LAYOUTOBJECT* target = nullptr;
    POINT at{0, 0};
    TRANSFORM was{}, moved{};
    drag_seen = DRAGSEEN{};
    auto placement = [&] {
        TRANSFORM t{};
        target->get_placement(t);
        return t;
    };
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        target = drag_target(at);
        ASSERT_NE(target, nullptr);
        // A key of the drag table of its own for the quarter turn back.
        key_map.assign(KEY_CONTEXT_DRAG, 0x115, 'E');
        was = placement();
        const int32_t d = 6 * std::max(pcb_editor.snap_grid, 1);
        // Two quarter turns anticlockwise and one back: one quarter in all.
        press_drag(at, POINT{at.x + d, at.y + 2 * d}, [] {
            press_key('R', false);
            press_key('R', false);
            press_key('E', false);
        });
    });
    wait_for([&] { return drag_seen.presses == 1; });
    step([&] {
        EXPECT_EQ(drag_seen.answer, 1);
        moved = placement();
        EXPECT_EQ(moved.x - was.x, drag_seen.end.x - drag_seen.start.x);
        EXPECT_EQ(moved.y - was.y, drag_seen.end.y - drag_seen.start.y);
        EXPECT_NE(drag_seen.end.x, drag_seen.start.x);
        EXPECT_EQ(moved.rotation, (was.rotation + 900) % 3600);
        EXPECT_TRUE(target->tagged);
        platform_test::save_window_image(main_window(), artifact("frame_dragged.png"));
        // Turned again and then Escape: everything is where this drag found it.
        const int32_t d = 4 * std::max(pcb_editor.snap_grid, 1);
        POINT from{0, 0};
        ASSERT_TRUE(body_point(target, from));
        press_drag(from, POINT{from.x - d, from.y}, [] {
            press_key('R', false);
            press_key(VK_ESCAPE, false);
        });
    });
    wait_for([&] { return drag_seen.presses == 2; });
    step([&] {
        EXPECT_EQ(drag_seen.answer, 0);
        EXPECT_EQ(placement(), moved);
        // Undo takes the first drag back.
        post_command(0x41);
    });
    step([&] {
        LAYOUTOBJECT* back =
            object_list.hit_test(LAYERSET(0xFFFFFFFFu), at.x, at.y, pcb_editor.hit_tolerance);
        ASSERT_NE(back, nullptr);
        TRANSFORM t{};
        back->get_placement(t);
        EXPECT_EQ(t, was);
    });
    EXPECT_EQ(run("/Q " + sample_copy("drag")), 0);
}

TEST_F(EditorRun, APressOnAHandleOfTheEditedObjectDragsTheHandle) {
    LAYOUTOBJECT* target = nullptr;
    POINT handle{0, 0}, to{0, 0}, now{0, 0};
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        target = find_object([&](LAYOUTOBJECT* o) { return first_handle(o, handle); });
        ASSERT_NE(target, nullptr);
        pcb_editor.select(target);
        pcb_editor.redraw_changes();
        EXPECT_GT(pcb_editor.handle_list.count(), 0);
        const int32_t d = 8 * std::max(pcb_editor.snap_grid, 1);
        to = POINT{handle.x + d, handle.y + d};
        press_drag(handle, to, [] {});
    });
    wait_for([&] { return first_handle(target, now) && !(now == handle); });
    step([&] {
        // The handle went to the snapped pointer, and the object is edited again with its handles.
        EXPECT_EQ(now, edit_track->snapped);
        EXPECT_EQ(pcb_editor.edited_object, target);
        EXPECT_GT(pcb_editor.handle_list.count(), 0);
        // Read-only: the press is refused.
        pcb_editor.read_only = 1;
        press_drag(now, POINT{now.x - 100 * std::max(pcb_editor.snap_grid, 1), now.y}, [] {});
    });
    step([&] {
        POINT after{0, 0};
        EXPECT_TRUE(first_handle(target, after));
        EXPECT_EQ(after, now);
        pcb_editor.read_only = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("handles")), 0);
}

TEST_F(EditorRun, TheOrientationToolBarTurnsTheCurrentObjectUnlessItIsLocked) {
    LAYOUTOBJECT* target = nullptr;
    TRANSFORM was{};
    step([&] {
        target = find_object([](LAYOUTOBJECT* o) {
            PADREC* pins = nullptr;
            int32_t n = 0;
            return o->get_pins(pins, n) && n > 1;
        });
        ASSERT_NE(target, nullptr);
        target->get_placement(was);
        pcb_editor.select(target);
        ASSERT_NE(orientation_toolbar, nullptr);
        orientation_toolbar->set_orientation((was.rotation + 900) % 3600, was.mirror_flags);
        post_command(0x104);
    });
    step([&] {
        TRANSFORM now{};
        target->get_placement(now);
        EXPECT_EQ(now.rotation, (was.rotation + 900) % 3600);
        EXPECT_EQ(now.x, was.x);
        EXPECT_EQ(now.y, was.y);
        // A locked object keeps its orientation.
        target->locked = 1;
        pcb_editor.select(target);
        orientation_toolbar->set_orientation(was.rotation, was.mirror_flags);
        post_command(0x104);
    });
    step([&] {
        TRANSFORM now{};
        target->get_placement(now);
        EXPECT_EQ(now.rotation, (was.rotation + 900) % 3600);
        target->locked = 0;
        // Selecting the component chose its mode; the next run starts in the first one again.
        modes_toolbar_select(0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("orient")), 0);
}

TEST_F(EditorRun, ThePolarReadoutGivesDistanceAndAngleAndZeroAtTheOrigin) {
    struct CASE {
        POINT pixels; // from the readout origin on the screen (y down)
        const char* angle;
    };
    const CASE cases[] = {{{0, 0}, "+0.0\xB0"},       {{40, 0}, "+0.0\xB0"},     {{0, -40}, "+90.0\xB0"},
                          {{-40, -40}, "+135.0\xB0"}, {{-40, 40}, "-135.0\xB0"}, {{40, 40}, "-45.0\xB0"}};
    std::vector<std::string> angles, distances;
    POINT origin{0, 0};
    step([&] {
        pcb_editor.polar_readout = 1;
        const BOX& area = pcb_editor.work_area;
        origin = screen_at(POINT{area.x1 + (area.x2 - area.x1) / 2, area.y1 + (area.y2 - area.y1) / 2});
        platform_test::inject_mouse(WM_MOUSEMOVE, origin);
    });
    // The readout counts from where the pointer is.
    step([&] { pcb_editor.update_snap_grid(edit_track->snapped, 0); });
    for (const CASE& c : cases) {
        step([&, c] {
            platform_test::inject_mouse(WM_MOUSEMOVE,
                                        POINT{origin.x + c.pixels.x + 1, origin.y + c.pixels.y});
            platform_test::inject_mouse(WM_MOUSEMOVE, POINT{origin.x + c.pixels.x, origin.y + c.pixels.y});
        });
        step([&] {
            angles.emplace_back(main_frame->info_pane->y_text());
            distances.emplace_back(main_frame->info_pane->x_text());
        });
    }
    step([&] { pcb_editor.polar_readout = 0; });
    EXPECT_EQ(run("/Q " + sample_copy("polar")), 0);
    ASSERT_EQ(angles.size(), std::size(cases));
    for (size_t i = 0; i < angles.size(); ++i) {
        std::string got = angles[i];
        got.erase(0, got.find_first_not_of(' '));
        EXPECT_EQ(got, cases[i].angle) << i;
    }
    ASSERT_FALSE(distances[0].empty());
    EXPECT_EQ(std::stod(distances[0]), 0.0);
    EXPECT_GT(std::stod(distances[1]), 0.0);
}

TEST_F(EditorRun, AZoomKeyDuringADragZoomsAboutThePointerAndTheDragGoesOn) {
    LAYOUTOBJECT* target = nullptr;
    POINT at{0, 0};
    int32_t zoom = 0;
    drag_seen = DRAGSEEN{};
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        target = drag_target(at);
        ASSERT_NE(target, nullptr);
        zoom = pcb_editor.zoom;
        const int32_t d = 2 * std::max(pcb_editor.snap_grid, 1);
        press_drag(at, POINT{at.x + d, at.y}, [] { platform_test::inject_keystroke(VK_PRIOR, true); });
    });
    wait_for([&] { return drag_seen.presses == 1; });
    step([&] {
        EXPECT_EQ(drag_seen.answer, 1);
        EXPECT_EQ(pcb_editor.zoom, std::min(10000, static_cast<int32_t>(std::lround(zoom * 1.5))));
        EXPECT_EQ(pcb_editor.rezoom_pending, 0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("dragzoom")), 0);
}

TEST_F(EditorRun, ZoomIsClampedTheGridDotsThinOutAndPansStopAtTheCoordinateLimit) {
    struct ZOOMCASE {
        int32_t asked, zoom;
    };
    const ZOOMCASE zooms[] = {{5, 10}, {10, 10}, {500, 500}, {10000, 10000}, {20000, 10000}};
    struct GRIDCASE {
        int32_t zoom, spacing; // with the 1-thou grid
    };
    const GRIDCASE grids[] = {{10000, 2540}, {8000, 2540}, {1000, 20320}, {100, 325120}};
    step([&] {
        for (const ZOOMCASE& c : zooms) {
            pcb_editor.set_zoom(0, 0, c.asked, 0);
            EXPECT_EQ(pcb_editor.zoom, c.zoom) << c.asked;
        }
        const int32_t index = pcb_editor.grid_index;
        const int32_t metric = view_state.metric_units;
        pcb_editor.grid_index = 0;
        view_state.metric_units = 0;
        for (const GRIDCASE& c : grids) {
            pcb_editor.set_zoom(0, 0, c.zoom, 0);
            EXPECT_EQ(pcb_editor.snap_grid, 2540) << c.zoom;
            EXPECT_EQ(pcb_editor.grid_spacing, c.spacing) << c.zoom;
        }
        pcb_editor.grid_index = index;
        view_state.metric_units = metric;
        // A centre that would show points past 1000000000 is moved back so the view ends there
        pcb_editor.set_zoom(2000000000, -2000000000, 100, 0);
        BOX visible;
        edit_view->visible_area(visible);
        // (to within the pixels' rounding)
        const int32_t two_pixels = 2 * 2540000 / 100;
        EXPECT_NEAR(visible.x2, 1000000000, two_pixels);
        EXPECT_NEAR(visible.y1, -1000000000, two_pixels);
    });
    step([&] {
        // Zoom to all on the empty design: the board area with its margin fits the view.
        pcb_editor.zoom_to_box(BOX::empty(), 0, 1);
        BOX visible;
        edit_view->visible_area(visible);
        BOX wanted = pcb_editor.work_area;
        wanted.inflate(1270000);
        EXPECT_TRUE(visible.contains_box(wanted));
        EXPECT_EQ(pcb_editor.zoom_back, 0);
    });
    EXPECT_EQ(run("/Q"), 0);
}
