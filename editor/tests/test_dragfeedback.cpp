// What a drag shows and opens: the ratsnest lines of the dragged pins leave the view's picture
// while they move with the drag, and a click on a tagged free pad or via opens its form.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(EditorRun, TheDraggedPinsLinesLeaveThePictureDuringTheDragAndComeBack) {
    seen = SEEN{};
    POINT at{0, 0};
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        ASSERT_NE(component_with_line(at), nullptr);
        pcb_editor.left_button = drag_object_under_pointer;
        pcb_editor.overlay_paint = note_hidden;
        const int32_t d = 6 * std::max(pcb_editor.snap_grid, 1);
        const POINT a = screen_of(at), b = screen_of(POINT{at.x + d, at.y + d});
        platform_test::inject_mouse(WM_MOUSEMOVE, a);
        platform_test::inject_mouse(WM_LBUTTONDOWN, a);
        platform_test::inject_mouse(WM_MOUSEMOVE, b);
        platform_test::inject_mouse(WM_MOUSEMOVE, b);
        platform_test::inject_mouse(WM_LBUTTONUP, b);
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
        platform_test::inject_mouse(WM_MOUSEMOVE, a);
        platform_test::inject_mouse(WM_LBUTTONDOWN, a);
        platform_test::inject_mouse(WM_MOUSEMOVE, b);
        platform_test::inject_mouse(WM_MOUSEMOVE, b);
        platform_test::inject_mouse(WM_LBUTTONUP, b);
    });
    wait_for([&] { return seen.presses == 2; });
    step([&] {
        EXPECT_EQ(seen.answer, 1);
        EXPECT_EQ(forms.size(), 1u);
    });
    EXPECT_EQ(run("/Q " + sample_copy("viaform")), 0);
}
