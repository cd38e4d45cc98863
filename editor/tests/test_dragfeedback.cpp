// What a drag shows and opens: the ratsnest lines of the dragged pins leave the view's picture
// while they move with the drag, a click on a tagged free pad or via opens its form, and at the
// view's edge the picture scrolls.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/pcbeditor.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/forcevector.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "platform/platform_test.h"
#include "view/mousetrack.h"

namespace {

struct SEEN {
    int presses = 0;
    int answer = -1;
    size_t hidden_in_paint = 0; // the most lines left out of a repaint during the drag
};
SEEN seen;

int drag_object_under_pointer(PCBEDITOR& editor) {
    const POINT at = edit_track->snapped;
    LAYOUTOBJECT* hit = object_list.hit_test(LAYERSET(0xFFFFFFFFu), at.x, at.y, editor.hit_tolerance);
    if (hit == nullptr) return 0;
    ++seen.presses;
    seen.answer = editor.drag_object(hit, nullptr, 1);
    editor.redraw_changes();
    return 1;
}

int drag_pad_under_pointer(PCBEDITOR& editor) {
    PADREC* pad = copper_store.pad_at_point(LAYERSET(0xFFFFFFFFu), edit_track->snapped);
    if (pad == nullptr || pad->is_owned()) return 0;
    ++seen.presses;
    seen.answer = editor.drag_object(nullptr, pad, 1);
    editor.redraw_changes();
    return 1;
}

// The left button pressed at one screen point and let go at another.
void press_move_release(POINT from, POINT to) {
    platform_test::inject_mouse(WM_MOUSEMOVE, from);
    platform_test::inject_mouse(WM_LBUTTONDOWN, from);
    platform_test::inject_mouse(WM_MOUSEMOVE, to);
    platform_test::inject_mouse(WM_LBUTTONUP, to);
}

void note_hidden(PCBEDITOR& editor, DVC&, const BOX&) {
    seen.hidden_in_paint = std::max(seen.hidden_in_paint, editor.dragged_connections.size());
}

// Whether the board point is in the edit view.
bool in_view(POINT p) {
    BOX visible;
    edit_view->visible_area(visible);
    return visible.contains(p);
}

// A tagged component with a pin in view under the pointer, given a ratsnest line to a pin of
// another component; the pin's point.
LAYOUTOBJECT* component_with_line(POINT& at) {
    LAYOUTOBJECT* found = nullptr;
    PADREC *pin = nullptr, *other = nullptr;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && other == nullptr; o = OBJECTLIST::next(o)) {
        PADREC* pins = nullptr;
        int32_t n = 0;
        if (!o->get_pins(pins, n) || pins == nullptr || n < 2) continue;
        if (found != nullptr) {
            other = &pins[0];
            break;
        }
        for (int32_t k = 0; k < n && found == nullptr; ++k)
            if (in_view(POINT{pins[k].x, pins[k].y}) &&
                object_list.hit_test(LAYERSET(0xFFFFFFFFu), pins[k].x, pins[k].y, 0) == o) {
                found = o;
                pin = &pins[k];
            }
    }
    if (other == nullptr) return nullptr;
    connection_list.add(new CONNECTION(pin, other));
    at = POINT{pin->x, pin->y};
    found->tag();
    return found;
}

} // namespace

// The drag tests start in the components mode with a tagged component given a ratsnest line,
// the left button dragging what it presses on.
class DragRun : public EditorRun {
protected:
    void start_with_a_component(POINT& at) {
        seen = SEEN{};
        step([] {
            modes_toolbar_select(0);
            post_command(0x100);
        });
        step([&at] {
            ASSERT_NE(component_with_line(at), nullptr);
            pcb_editor.left_button = drag_object_under_pointer;
        });
    }
};

TEST_F(DragRun, TheDraggedPinsLinesLeaveThePictureDuringTheDragAndComeBack) {
    POINT at{0, 0};
    start_with_a_component(at);
    step([&] {
        pcb_editor.overlay_paint = note_hidden;
        const int32_t d = 6 * std::max(pcb_editor.snap_grid, 1);
        const POINT a = screen_of(at), b = screen_of(POINT{at.x + d, at.y + d});
        press_move_release(a, b);
    });
    wait_for([&] { return seen.presses == 1; });
    step([&] {
        pcb_editor.overlay_paint = nullptr;
        EXPECT_EQ(seen.answer, 1);
        EXPECT_GT(seen.hidden_in_paint, 0u) << "the lines were left out of the repaint under the drag";
        EXPECT_TRUE(pcb_editor.dragged_connections.empty());
    });
    EXPECT_EQ(run("/Q " + sample_copy("draglines")), 0);
}

TEST_F(EditorRun, AClickOnATaggedFreeViaOpensItsFormAndAMoveDoesNot) {
    seen = SEEN{};
    std::vector<std::string> forms;
    on_form = [&](FORM& form) {
        forms.emplace_back(form.template_name);
        return false;
    };
    PADREC* via = nullptr;
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        copper_store.for_each_pad([&](PADREC* p) {
            if (via == nullptr && !p->is_owned() && in_view(POINT{p->x, p->y})) via = p;
        });
        ASSERT_NE(via, nullptr);
        via->set_tagged(1);
        pcb_editor.left_button = drag_pad_under_pointer;
        click_board(POINT{via->x, via->y});
    });
    wait_for([&] { return seen.presses == 1; });
    step([&] {
        EXPECT_EQ(seen.answer, 1);
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0], "via_edit");
        // Dragged away and back the via moves (nothing opens).
        const int32_t d = 6 * std::max(pcb_editor.snap_grid, 1);
        const POINT a = screen_of(POINT{via->x, via->y}), b = screen_of(POINT{via->x + d, via->y});
        press_move_release(a, b);
    });
    wait_for([&] { return seen.presses == 2; });
    step([&] {
        EXPECT_EQ(seen.answer, 1);
        EXPECT_EQ(forms.size(), 1u);
    });
    EXPECT_EQ(run("/Q " + sample_copy("viaform")), 0);
}

TEST_F(DragRun, ADragAtTheViewsEdgeScrollsThePictureAsARepaintWouldDrawIt) {
    POINT at{0, 0};
    POINT centre_before{0, 0};
    QImage scrolled, repainted;
    start_with_a_component(at);
    step([&] {
        centre_before = pcb_editor.view_centre;
        RECT r{};
        GetClientRect(edit_view->hwnd, &r);
        const POINT a = screen_of(at);
        POINT edge{r.right - 1, (r.top + r.bottom) / 2};
        ClientToScreen(edit_view->hwnd, &edge);
        press_move_release(a, edge);
    });
    wait_for([&] { return seen.presses == 1; });
    step([&] {
        EXPECT_EQ(seen.answer, 1);
        EXPECT_GT(pcb_editor.view_centre.x, centre_before.x) << "the view moved towards the edge";
        // The tracker and the view map the board alike.
        const POINT p{pcb_editor.view_centre.x + 12345, pcb_editor.view_centre.y - 6789};
        POINT by_view{0, 0};
        edit_view->map_point(by_view, p.x, p.y);
        const POINT by_tracker = edit_track->world_to_client(p);
        EXPECT_LE(std::abs(by_view.x - by_tracker.x), 1);
        EXPECT_LE(std::abs(by_view.y - by_tracker.y), 1);
        scrolled = platform_test::grab_window(edit_view->hwnd);
        pcb_editor.redraw_view(*edit_view);
        UpdateWindow(edit_view->hwnd);
        repainted = platform_test::grab_window(edit_view->hwnd);
        scrolled.save(QString::fromStdString(artifact("edge_scrolled.png")));
        repainted.save(QString::fromStdString(artifact("edge_repainted.png")));
    });
    EXPECT_EQ(run("/Q " + sample_copy("edgescroll")), 0);
    ASSERT_FALSE(scrolled.isNull());
    ASSERT_EQ(scrolled.size(), repainted.size());
    // The cross-hair is over the one picture and not the other: its row and column are left out.
    const int w = scrolled.width(), h = scrolled.height();
    std::vector<int> in_column(static_cast<size_t>(w)), in_row(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (scrolled.pixel(x, y) != repainted.pixel(x, y)) {
                ++in_column[static_cast<size_t>(x)];
                ++in_row[static_cast<size_t>(y)];
            }
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in_column[static_cast<size_t>(x)] < h - 8 && in_row[static_cast<size_t>(y)] < w - 8)
                differing += scrolled.pixel(x, y) != repainted.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the scrolled picture and a full repaint differ";
}

TEST_F(EditorRun, ARepaintDrawsTheForceVectorsItCovers) {
    int before = 0, after = 0;
    step([&] {
        // A component's arrow as the ratsnest update leaves it shown, across the middle of the view.
        FORCEVECTOR* force = nullptr;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && force == nullptr; o = OBJECTLIST::next(o))
            if (!o->get_force_vector(force)) force = nullptr;
        ASSERT_NE(force, nullptr);
        BOX visible;
        edit_view->visible_area(visible);
        const POINT centre = visible.centre();
        force->drawn_from = centre;
        force->drawn_to = POINT{centre.x + (visible.x2 - visible.x1) / 4, centre.y};
        force->draw_line(*edit_view, 0);
        // Pixels in the arrow's colour, however the device orders the colour's bytes.
        auto arrow_pixels = [] {
            const QImage image = platform_test::grab_window(edit_view->hwnd);
            const QRgb colour = static_cast<QRgb>(force_vector_colour);
            const QRgb swapped = qRgb(qBlue(colour), qGreen(colour), qRed(colour));
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                    n += p == (colour & 0xFFFFFF) || p == (swapped & 0xFFFFFF);
                }
            return n;
        };
        before = arrow_pixels();
        pcb_editor.redraw_view(*edit_view);
        UpdateWindow(edit_view->hwnd);
        after = arrow_pixels();
    });
    EXPECT_EQ(run("/Q " + sample_copy("forcerepaint")), 0);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before) << "a repaint wiped the force vectors";
}
