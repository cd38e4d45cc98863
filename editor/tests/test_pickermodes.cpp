// The component picker mode in the running program: automatic naming of the components clicked
// and the component form of the body under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "layout/component.h"
#include "layout/copperstore.h"
#include "layout/objectlist.h"
#include "layout/padobject.h"
#include "layout/scriptblock.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"

namespace {

// A grid point on the component's body (off its labels) where the mode finds it; false when
// there is none.
bool grid_point_on(COMPONENT* c, POINT& out) {
    // The snap grid runs from the grid origin, not from zero, so the first column and row are
    // counted from there. The division cuts toward zero: with the origin at 0 and a step of 100,
    // an x1 of 250 starts at 200, outside the box, and -250 starts at -200, inside it. A start
    // outside does no harm, since the hit test below rejects points off the component.
    BOX b;
    c->get_bounds(b, 1);
    // A snap grid of 0 would divide by zero and keep the loops from advancing, so the step is at
    // least 1.
    const int32_t step = std::max(pcb_editor.snap_grid, 1);
    const POINT o = pcb_editor.grid_origin;
    // The counters are 64 bits wide so that the step past x2 or y2 cannot wrap when a bound lies
    // near the 32-bit limit.
    for (int64_t x = o.x + (b.x1 - o.x) / step * step; x <= b.x2; x += step)
        for (int64_t y = o.y + (b.y1 - o.y) / step * step; y <= b.y2; y += step) {
            const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
            // The hit test must return this very component. Where another object answers for the
            // point, a click would go to that one, so the search moves on.
            if (object_list.hit_test(LAYERSET(0xFFFFFFFFu), px, py, pcb_editor.hit_tolerance) == c &&
                c->label_at(LAYERSET(0xFFFFFFFFu), px, py) == nullptr) {
                out = POINT{px, py};
                return true;
            }
        }
    return false;
}

// Lists the components in the order of the object list. The pointers are borrowed, and an undo may
// replace the objects, so the list is taken afresh in the step that needs it.
std::vector<COMPONENT*> components() {
    std::vector<COMPONENT*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* c = dynamic_cast<COMPONENT*>(o)) out.push_back(c);
    return out;
}

void type_into(FORM& form, int id, const char* text) {
    SetDlgItemText(form.hwnd, id, text);
    // Text set by the program does not count as a user's edit, so the modified flag is raised by
    // hand. It comes after the text, because setting the text clears the flag.
    SendMessage(GetDlgItem(form.hwnd, id), EM_SETMODIFY, TRUE, 0);
}

// Accepts the automatic naming form with a prefix and a first number.
std::function<bool(FORM&)> naming_form(const char* prefix, const char* first) {
    // The closure keeps the two pointers, not copies of the texts, and runs long after this
    // function has returned. The arguments must outlive the run, as string literals do.
    return [prefix, first](FORM& form) {
        if (std::string(form.template_name) != "tl_ang") return false;
        type_into(form, 301, prefix);
        type_into(form, 303, first);
        // OK is posted, not sent, so the form closes after this handler has returned and not while
        // it is still using the form.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
}

} // namespace

// step() queues its body and run() at the end works through the queue, so what the steps share is
// declared outside them. A posted command or a click takes effect once the message loop turns,
// which is why its result is checked in the step after.
TEST_F(EditorRun, AutomaticNamingFromR10NamesThreeClickedComponentsR10R11R12) {
    on_form = naming_form("R", "10");
    std::vector<COMPONENT*> clicked;
    step([] { post_command(0x64); });
    step([&] {
        EXPECT_EQ(pcb_editor.mode, MODE_PICK_COMPONENTS);
        EXPECT_EQ(pcb_editor.automatic_naming, 1);
        for (COMPONENT* c : components()) {
            POINT at;
            // The order of the clicks decides the numbers: the first component clicked gets R10,
            // the next R11. Components with no free grid point are passed over.
            if (clicked.size() < 3 && grid_point_on(c, at)) {
                clicked.push_back(c);
                click_board(at);
            }
        }
        ASSERT_EQ(clicked.size(), 3u);
    });
    step([&] {
        // A failed ASSERT leaves just the lambda it stands in, and the following steps still run.
        // The size is checked again here before the elements are used.
        ASSERT_EQ(clicked.size(), 3u);
        EXPECT_STREQ(clicked[0]->reference_label.text, "R10");
        EXPECT_STREQ(clicked[1]->reference_label.text, "R11");
        EXPECT_STREQ(clicked[2]->reference_label.text, "R12");
        // Leaving the mode switches the naming off.
        pcb_editor.set_mode(0);
        EXPECT_EQ(pcb_editor.automatic_naming, 0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("autonaming")), 0);
}

TEST_F(EditorRun, AFreePadNamedAutomaticallyShowsItsNameUntilTheUserHasSeenIt) {
    on_form = naming_form("TP", "5");
    PADOBJECT* pad = nullptr;
    POINT spot{0, 0};
    step([&] {
        pcb_editor.set_mode(16);
        ASSERT_GE(placement_panes.pads[0]->select("C60", 1), 0);
        // A grid point of empty board in sight, near the view's top left corner.
        RECT client;
        GetClientRect(edit_view->hwnd, &client);
        // An eighth of the client area in from the corner: in a window of 800 by 600 this is the
        // pixel (100, 75).
        const POINT corner = edit_track->client_to_world(POINT{client.right / 8, client.bottom / 8});
        const int32_t step = std::max(pcb_editor.snap_grid, 1);
        spot = POINT{corner.x / step * step, corner.y / step * step};
        // The usual tolerance is applied, so an object close by also fails the test here. The
        // search after the placement uses tolerance 0 to get what lies on the point itself.
        ASSERT_EQ(object_list.hit_test(LAYERSET(0xFFFFFFFFu), spot.x, spot.y, pcb_editor.hit_tolerance),
                  nullptr);
        // place_new_object is called directly, without a mouse event, so the tracker's snapped
        // point and the editor's last pointer are both set by hand.
        edit_track->snapped = spot;
        pcb_editor.last_pointer = spot;
        ASSERT_EQ(place_new_object(pcb_editor), 1);
        pad = dynamic_cast<PADOBJECT*>(object_list.hit_test(LAYERSET(0xFFFFFFFFu), spot.x, spot.y, 0));
        ASSERT_NE(pad, nullptr);
        post_command(0x64);
    });
    step([&] {
        ASSERT_EQ(pcb_editor.automatic_naming, 1);
        click_board(spot);
    });
    step([&] { post_command(0x30); }); // the loop turns once more before the user looks
    step([&] {
        ASSERT_NE(pad, nullptr);
        EXPECT_STREQ(pad->name, "TP5");
        EXPECT_STREQ(main_frame->status_bar->message(), "ANG assigned: TP5");
    });
    EXPECT_EQ(run("/Q " + sample_copy("autonamepad")), 0);
}

TEST_F(EditorRun, TheComponentFormChangesValueAndRotationAndUndoTakesThemBack) {
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "cpt_edit") return false;
        type_into(form, 303, "NEWVAL");
        type_into(form, 309, "90");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    COMPONENT* target = nullptr;
    std::string reference, value;
    int32_t rotation = 0;
    step([&] {
        pcb_editor.set_mode(MODE_PICK_COMPONENTS);
        for (COMPONENT* c : components()) {
            POINT at;
            if (grid_point_on(c, at)) {
                target = c;
                // The texts are copied, because the form overwrites the labels and the undo is
                // checked against the old values.
                reference = c->reference_label.text;
                value = c->value_label.text;
                rotation = c->placement.rotation;
                click_board(at);
                break;
            }
        }
        ASSERT_NE(target, nullptr);
    });
    step([&] {
        EXPECT_STREQ(target->value_label.text, "NEWVAL");
        // The form takes degrees, the placement holds tenths of a degree. The sum brings the
        // difference into 0 to 3599: a turn from 3000 to 300 gives -2700, plus 3600 is 900.
        EXPECT_EQ(((target->placement.rotation - rotation) % 3600 + 3600) % 3600, 900);
        EXPECT_EQ(std::string(target->reference_label.text), reference);
        post_command(0x41);
    });
    step([&] {
        bool found = false;
        // The undo may have rebuilt the objects, so the component is looked up by its reference
        // and not through the old pointer. The found flag keeps the test from passing when nothing
        // matches.
        for (COMPONENT* c : components())
            if (reference == c->reference_label.text) {
                found = true;
                EXPECT_EQ(std::string(c->value_label.text), value);
                EXPECT_EQ(c->placement.rotation, rotation);
            }
        EXPECT_TRUE(found);
    });
    EXPECT_EQ(run("/Q " + sample_copy("componentform")), 0);
}

TEST_F(EditorRun, TheScriptBlockFormTakesTheTextTheTurnAndTheJustification) {
    std::string title;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "block_edit") return false;
        char caption[64] = "";
        GetWindowText(form.hwnd, caption, sizeof caption);
        title = caption;
        type_into(form, 301, "KEY=edited");
        // These clicks are sent and so take effect at once, before the posted OK is handled.
        SendMessage(GetDlgItem(form.hwnd, 0x201), BM_CLICK, 0, 0); // 90 degrees
        SendMessage(GetDlgItem(form.hwnd, 0x302), BM_CLICK, 0, 0); // right
        SendMessage(GetDlgItem(form.hwnd, 0x401), BM_CLICK, 0, 0); // bottom
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    std::unique_ptr<SCRIPTBLOCK> made;
    // The constructor itself opens the form, so the handler above runs before make_unique returns
    // and the block already holds the edited text.
    step([&] { made = std::make_unique<SCRIPTBLOCK>(LAYERSET(LAYER_TOP_SILK), 1000, 2000, "KEY=first"); });
    EXPECT_EQ(run("/Q"), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(title, "Create New Script Block");
    EXPECT_STREQ(made->block.text(), "KEY=edited\n") << "property text lines end with a line end";
    EXPECT_EQ(made->block.label.placement.rotation, 900);
    // The mask leaves the low four bits, which hold the justification.
    EXPECT_EQ(made->block.label.flags & 0xF, 1) << "right (1), bottom (0)";
}

TEST_F(EditorRun, TheNetsModeSaysWhenNoPadIsUnderThePointerAndNamesTheNetOfAPad) {
    PADREC* clicked = nullptr;
    std::string on_pad, off_pad;
    step([&] {
        pcb_editor.set_mode(6);
        // A grid point near the view's centre with no pad on it.
        const int32_t step = std::max(pcb_editor.snap_grid, 1);
        POINT empty = pcb_editor.view_centre;
        empty.x -= empty.x % step;
        empty.y -= empty.y % step;
        // Moves right one grid step at a time while a pad is found, at most 50 times. If all those
        // points were taken, the next one would be clicked unchecked and the message test below
        // would fail.
        for (int i = 0;
             i < 50 && copper_store.find_at_point(LAYERSET(0xFFFFFFFFu), empty, nullptr, nullptr, nullptr);
             ++i)
            empty.x += step;
        click_board(empty);
    });
    step([&] {
        // The message is read before the next click, which replaces it.
        off_pad = main_frame->status_bar->message();
        copper_store.for_each_pad([&](PADREC* p) {
            // The walk goes on over the remaining pads, so the null test keeps the first owned
            // one.
            if (clicked == nullptr && p->is_owned()) clicked = p;
        });
        ASSERT_NE(clicked, nullptr);
        click_board(clicked->centre());
    });
    step([&] { on_pad = main_frame->status_bar->message(); });
    EXPECT_EQ(run("/Q " + sample_copy("netsmode")), 0);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(off_pad, "There is no pad under the pointer.");
    // The sample's pins are on no net.
    EXPECT_EQ(on_pad, "The net is highlighted; it has no name (<NONE>).");
}
