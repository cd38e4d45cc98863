// Block and edit commands in the running program: deleting and moving the tagged block (undo
// brings it back), the refusal when something tagged is locked, and the drawing order.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "layout/copperstore.h"
#include "layout/dimension.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"

namespace {

// The list counts tagged and live objects in one pass; this helper and the next each keep one of
// the two numbers.
int32_t live_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return total;
}
int32_t tagged_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return tagged;
}
BOX bounds_of(LAYOUTOBJECT* o) {
    BOX b;
    o->get_bounds(b, 0);
    return b;
}
// The first n live objects, tagged.
void tag_first(int n) {
    // Each object visited uses up one of n, whether or not it was tagged before; a list shorter
    // than n is tagged to its end.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && n > 0; o = OBJECTLIST::next(o), --n)
        o->tag();
}

} // namespace

TEST_F(EditorRun, BlockDeleteDetachesTheTaggedObjectsAndUndoBringsThemBack) {
    int32_t before = 0;
    // Steps are only queued here and run inside `run` at the end of the test. The locals they
    // capture by reference must therefore live in the test body, and values such as `before` are
    // known only once the first step has run.
    step([&] {
        before = live_count();
        // A failed ASSERT leaves this lambda only. The step still counts as done and the later
        // steps run, but the command below is not posted.
        ASSERT_GE(before, 3);
        tag_first(2);
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(live_count(), before - 2);
        EXPECT_EQ(tagged_count(), 0);
        EXPECT_TRUE(pcb_editor.tag_box.is_empty());
        // Nothing tagged now: no block, and nothing changes.
        post_command(0x107);
    });
    step([&] {
        // The second delete found nothing tagged. The undo posted next must still bring back the
        // first delete: with 6 objects the counts go 6, 4, 4, 6, and an undo step stored for the
        // empty command would leave the last at 4.
        EXPECT_EQ(live_count(), before - 2);
        post_command(0x41);
    });
    step([&] { EXPECT_EQ(live_count(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("blockdelete")), 0);
}

TEST_F(EditorRun, ALockedObjectInTheBlockStopsTheCommandAndIsShownTagged) {
    int32_t before = 0;
    LAYOUTOBJECT* locked = nullptr;
    step([&] {
        before = live_count();
        tag_first(3);
        // The second of the three tagged objects, so the locked one has unlocked neighbours that
        // must survive as well. The pointer is used again in the next step, which relies on the
        // refused command leaving the object in place.
        locked = OBJECTLIST::next(object_list.head());
        locked->locked = 1;
        answer_alerts({0}); // yes: show the locked objects
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(live_count(), before);
        ASSERT_FALSE(alerts.empty());
        EXPECT_NE(alerts.back().find("1 of the tagged objects are locked"), std::string::npos)
            << alerts.back();
        // Answering yes narrows the tags from three objects to the locked one, which is what shows
        // the user where it is.
        EXPECT_EQ(tagged_count(), 1);
        EXPECT_TRUE(locked->tagged);
        locked->locked = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("blocklocked")), 0);
}

TEST_F(EditorRun, BlockMoveCarriesTheBlockByTheDragAndUndoPutsItBack) {
    LAYOUTOBJECT* moved = nullptr;
    BOX was, block;
    step([&] {
        moved = object_list.head();
        moved->tag();
        was = bounds_of(moved);
        // Fills `block` with the box around what is tagged, and the drag target is worked out from
        // it, so tagging has to come first.
        ASSERT_TRUE(block_box(block));
        // The drag starts at the block's low corner; the click ends it 10 grid steps away.
        const int32_t d = 10 * std::max(pcb_editor.snap_grid, 1);
        // The move is posted ahead of the click, because the click is meant to end its drag and
        // not to act on an idle editor.
        post_command(0x106);
        click_board(POINT{block.x1 + d, block.y1 + d});
    });
    step([&] {
        // Worked out again because the earlier `d` was local to its step; both agree as long as
        // the snap grid stays the same. A grid of 2540 gives 25400, and a grid of 0 is taken as 1
        // and gives 10, so the drag is never empty.
        const int32_t d = 10 * std::max(pcb_editor.snap_grid, 1);
        const BOX now = bounds_of(moved);
        EXPECT_EQ(now.x1 - was.x1, d);
        EXPECT_EQ(now.y1 - was.y1, d);
        // The tag box has to travel with the block, or later commands on it would look at the old
        // place.
        EXPECT_EQ(pcb_editor.tag_box.x1, block.x1 + d);
        post_command(0x41);
    });
    // Undo rebuilds the objects: the first one is back where it was.
    step([&] { EXPECT_EQ(bounds_of(object_list.head()), was); });
    EXPECT_EQ(run("/Q " + sample_copy("blockmove")), 0);
}

TEST_F(EditorRun, FrontAndBackMoveTheTaggedObjectsInTheDrawingOrder) {
    LAYOUTOBJECT* first = nullptr;
    LAYOUTOBJECT* second = nullptr;
    step([&] {
        first = object_list.head();
        second = OBJECTLIST::next(first);
        first->tag();
        second->tag();
        // With objects a, b, c, d and the first two tagged, this command gives c, d, a, b and the
        // one in the next step gives a, b, c, d again.
        post_command(0x46);
    });
    step([&] {
        // To the tail in their own order: drawn last, on top.
        EXPECT_EQ(object_list.tail(), second);
        EXPECT_EQ(OBJECTLIST::prev(second), first);
        post_command(0x47);
    });
    step([&] {
        // The two objects were at the head to begin with, so sending them to the back restores the
        // start of the list without an undo.
        EXPECT_EQ(object_list.head(), first);
        EXPECT_EQ(OBJECTLIST::next(first), second);
    });
    EXPECT_EQ(run("/Q " + sample_copy("frontback")), 0);
}

TEST_F(EditorRun, TaggedViasBecomePadObjectsAndUndoTakesThemBack) {
    int32_t before = 0, vias = 0;
    step([&] {
        before = live_count();
        copper_store.for_each_pad([&](PADREC* p) {
            // Pads owned by an object are passed over; only the free ones can be turned into
            // objects of their own.
            if (!p->is_owned()) {
                p->set_tagged(1);
                ++vias;
            }
        });
        // Without a free via the checks below would hold even if the command did nothing.
        ASSERT_GT(vias, 0);
        post_command(0x48);
    });
    step([&] {
        // Each via adds one object: 6 objects and 4 vias give 10. No object was tagged beforehand,
        // so the tagged count equals the number of vias alone.
        EXPECT_EQ(live_count(), before + vias);
        EXPECT_EQ(tagged_count(), vias);
        post_command(0x41);
    });
    step([&] { EXPECT_EQ(live_count(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("viastopads")), 0);
}

TEST_F(EditorRun, TheUnitsCommandGivesDimensionsTheDisplayUnit) {
    DIMENSION* dimension = nullptr;
    int32_t was = 0;
    step([&] {
        dimension = new DIMENSION();
        // The dimension has to be attached before the command is posted, as a detached one is not
        // part of the design the command works on.
        dimension->attach();
        // The unit in force is noted instead of assumed, so the test holds whichever one the run
        // starts with.
        was = view_state.metric_units;
        post_command(0x34);
    });
    step([&] {
        EXPECT_NE(view_state.metric_units, was);
        EXPECT_EQ(dimension->unit, view_state.metric_units ? DIMENSION::UNIT_MM : DIMENSION::UNIT_THOU);
    });
    EXPECT_EQ(run("/Q " + sample_copy("units")), 0);
}

namespace {

// The number of live free pads and vias.
int32_t free_pad_count() {
    int32_t n = 0;
    copper_store.for_each_pad([&](PADREC* p) {
        if (!p->is_owned()) ++n;
    });
    return n;
}
// Typed into an edit: the text, and the edit marked as changed.
void set_text(FORM& form, int id, const std::string& text) {
    SetDlgItemText(form.hwnd, id, text.c_str());
    // Setting the text of an edit clears its modified flag, so the flag is set after the text and
    // not before.
    SendMessage(GetDlgItem(form.hwnd, id), EM_SETMODIFY, TRUE, 0);
}
void press_ok(FORM& form) {
    // Posted, so the form stays open until the driver has returned and the controls can still be
    // used after this call.
    PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
}
std::string status_text() {
    // Gives an empty text while there is no frame or status bar, so it can be used in failure
    // messages at any time.
    return main_frame != nullptr && main_frame->status_bar != nullptr ? main_frame->status_bar->message()
                                                                      : "";
}

} // namespace

TEST_F(EditorRun, ReplicationLeavesOutTheCopyThatWouldLeaveTheWorkAreaAndUndoTakesTheCopiesBack) {
    int32_t before = 0;
    LAYOUTOBJECT* original = nullptr;
    BOX block;
    int32_t step_thou = 0;
    // The driver is installed before the run but reads `step_thou` by reference when the form
    // opens, after the first step has worked it out. Returning false for other forms has the
    // fixture cancel them.
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "ed_repf") return false;
        set_text(form, 301, std::to_string(step_thou) + "th");
        set_text(form, 303, "0th");
        set_text(form, 305, "3");
        press_ok(form);
        return true;
    };
    step([&] {
        before = live_count();
        original = object_list.head();
        original->tag();
        ASSERT_TRUE(block_box(block));
        // Two steps stay inside the work area, the third goes beyond its right edge.
        const int32_t room = pcb_editor.work_area.x2 - block.x2;
        // One step takes 0.4 of the room to the right, so two take 0.8 and three 1.2. With room
        // for 1000 thou (2540000 units at 2540 to the thou) the step is 400, and the third copy
        // would need 1200.
        step_thou = static_cast<int32_t>(room * 0.4 / 2540);
        // The division is cut to a whole number, so a block close to the edge could give 0, and
        // the copies would then fall on the original.
        ASSERT_GT(step_thou, 0);
        post_command(0x43);
    });
    step([&] {
        EXPECT_EQ(live_count(), before + 2);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find("Copy 3 of the block"), std::string::npos) << alerts[0];
        // The copies are untagged and lie one and two steps to the right.
        EXPECT_EQ(tagged_count(), 1);
        const BOX was = bounds_of(original);
        // Copies are added at the end of the list in order, so the tail is the second copy, two
        // steps away from the original.
        const BOX second = bounds_of(object_list.tail());
        EXPECT_EQ(second.x1 - was.x1, 2 * step_thou * 2540);
        EXPECT_EQ(second.y1, was.y1);
        post_command(0x41);
    });
    // One undo takes back both copies, as the whole replication is a single undo step.
    step([&] { EXPECT_EQ(live_count(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("replicate")), 0);
}

TEST_F(EditorRun, BlockCopyMakesACopyForEveryDragUntilTheDragIsCancelled) {
    int32_t before = 0, pads_before = 0;
    step([&] {
        before = live_count();
        pads_before = free_pad_count();
        object_list.head()->tag();
        int tagged_vias = 0;
        copper_store.for_each_pad([&](PADREC* p) {
            // Only the first free via is tagged. With one object and one via in the block, each
            // copy must raise both counts by exactly one.
            if (!p->is_owned() && tagged_vias == 0) {
                p->set_tagged(1);
                ++tagged_vias;
            }
        });
        BOX block;
        ASSERT_TRUE(block_box(block));
        const int32_t d = 10 * std::max(pcb_editor.snap_grid, 1);
        post_command(0x105);
        // Two copies, then Escape ends the command.
        click_board(POINT{block.x1 + d, block.y1});
        click_board(POINT{block.x1 + 2 * d, block.y1});
        // The command goes on asking for places after each click, so without this key it would
        // stay in progress and the script would be held up.
        key(VK_ESCAPE);
    });
    step([&] {
        EXPECT_EQ(live_count(), before + 2);
        EXPECT_EQ(free_pad_count(), pads_before + 2);
        post_command(0x41);
    });
    // Each copy is an undo step of its own.
    step([&] {
        // Of the two copies one undo removes the later, object and via together: before + 2
        // becomes before + 1.
        EXPECT_EQ(live_count(), before + 1);
        EXPECT_EQ(free_pad_count(), pads_before + 1);
    });
    EXPECT_EQ(run("/Q " + sample_copy("blockcopy")), 0);
}

TEST_F(EditorRun, BlockRotationTurnsTheBlockAboutTheClickedPoint) {
    LAYOUTOBJECT* turned = nullptr;
    BOX was;
    POINT click{0, 0};
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "ed_rotf") return false;
        // The angle is typed in degrees; the expected transform below holds the same turn as 900,
        // in tenths of a degree.
        set_text(form, 301, "90");
        press_ok(form);
        // The rotation point, clicked once the form has gone.
        click_board(click);
        return true;
    };
    step([&] {
        turned = object_list.head();
        turned->tag();
        was = bounds_of(turned);
        BOX block;
        ASSERT_TRUE(block_box(block));
        // Set before the command is posted, because the form driver reads it by reference when the
        // form comes up.
        click = POINT{block.x2, block.y2};
        post_command(0x108);
    });
    step([&] {
        const POINT about = click; // on the grid: the block's corner
        // The expected box is built in three moves: the clicked point to the origin, the turn, and
        // back again. With the point at 100,50 that corner goes to 0,0 and returns to 100,50, so
        // it stays put while the rest swings round it. Another order would turn the block about
        // the board's origin.
        TRANSFORM t{-about.x, -about.y, 0, 0};
        t.compose(TRANSFORM{0, 0, 900, 0});
        t.compose(TRANSFORM{about.x, about.y, 0, 0});
        BOX expected = was;
        expected.transform(t);
        const BOX now = bounds_of(turned);
        // Two units of play allow for rounding in the turn.
        EXPECT_NEAR(now.x1, expected.x1, 2);
        EXPECT_NEAR(now.y1, expected.y1, 2);
        EXPECT_NEAR(now.x2, expected.x2, 2);
        EXPECT_NEAR(now.y2, expected.y2, 2);
        // Makes sure that something moved, since the tolerances alone would accept an expected box
        // equal to the old one.
        EXPECT_NE(now, was);
        post_command(0x41);
    });
    step([&] { EXPECT_EQ(bounds_of(object_list.head()), was); });
    EXPECT_EQ(run("/Q " + sample_copy("blockrotate")), 0);
}

TEST_F(EditorRun, GotoPinTakesAHyphenOrAFullStopAndReportsAnythingElse) {
    std::string reference, pin, typed;
    PADREC* target = nullptr;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "ds_gotopin") return false;
        set_text(form, 301, typed);
        press_ok(form);
        return true;
    };
    step([&] {
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && target == nullptr;
             o = OBJECTLIST::next(o)) {
            PADREC* pins = nullptr;
            int32_t n = 0;
            char name[64] = "";
            // The tests are in this order because `pins[0]` may be read only after `get_pins` has
            // succeeded with at least one pin.
            if (!o->get_pins(pins, n) || n == 0 || !o->describe_pin(&pins[0], name, sizeof name, nullptr, 0))
                continue;
            const std::string full = name;
            // The described name is split at its first colon: U1:3 gives the reference U1 and the
            // pin 3. Without a colon both parts would be the whole name.
            reference = full.substr(0, full.find(':'));
            pin = full.substr(full.find(':') + 1);
            target = &pins[0];
        }
        ASSERT_NE(target, nullptr);
    });
    struct CASE {
        std::string joiner;
        bool found;
    };
    for (const CASE& c : {CASE{"-", true}, CASE{".", true}, CASE{" ", false}}) {
        // The case is captured by value because the loop variable is gone by the time the steps
        // run; the rest outlives the run and is captured by reference.
        step([&, c] {
            // Each case starts from the same corner at zoom 100 with the pin untagged, so a result
            // left by the case before cannot pass for this one's.
            pcb_editor.set_zoom(pcb_editor.work_area.x1, pcb_editor.work_area.y1, 100, 1);
            target->set_tagged(0);
            typed = reference + c.joiner + pin;
            post_command(0x3a);
        });
        step([&, c] {
            if (c.found) {
                EXPECT_EQ(pcb_editor.view_centre, target->centre()) << typed;
                EXPECT_EQ(pcb_editor.zoom, 400);
                EXPECT_TRUE(target->is_tagged());
            } else {
                // A refused entry leaves the zoom at the 100 set above; a found pin would have
                // made it 400.
                EXPECT_EQ(pcb_editor.zoom, 100) << typed;
                EXPECT_NE(status_text().find("There is no pin"), std::string::npos) << status_text();
            }
        });
    }
    EXPECT_EQ(run("/Q " + sample_copy("gotopin")), 0);
}

TEST_F(EditorRun, SearchAndTagNotBeginningWithTagsEveryOtherValueWhateverTheCase) {
    std::string prefix;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "tl_srch") return false;
        SendMessage(GetDlgItem(form.hwnd, 301), CB_SETCURSEL, 1, 0); // VALUE
        set_text(form, 303, prefix);
        // BM_CLICK acts like the user's click and notifies the form, which merely setting the
        // check mark would not do.
        SendMessage(GetDlgItem(form.hwnd, 0x204), BM_CLICK, 0, 0); // not beginning with
        SendMessage(GetDlgItem(form.hwnd, 0x302), BM_CLICK, 0, 0); // both sides
        press_ok(form);
        return true;
    };
    std::vector<LAYOUTOBJECT*> expected;
    step([&] {
        // Stops at the first value that begins with a letter, as a digit has no case and could not
        // show that case is ignored.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && prefix.empty(); o = OBJECTLIST::next(o)) {
            const char* v = o->get_property("VALUE");
            if (v != nullptr && std::isalpha(static_cast<unsigned char>(v[0]))) prefix = std::string(1, v[0]);
        }
        ASSERT_FALSE(prefix.empty());
        // Lowered so that a value such as LM358 is matched only when case is ignored. With the
        // values LM358, lamp and 100n the prefix is l and only 100n is expected.
        prefix[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(prefix[0])));
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            const char* v = o->get_property("VALUE");
            // Objects without a VALUE are left out of the expected list, while an empty value
            // counts as not beginning with the prefix.
            if (v != nullptr && std::toupper(static_cast<unsigned char>(v[0])) != std::toupper(prefix[0]))
                expected.push_back(o);
        }
        // A tag set beforehand: the result must be exactly the expected objects, so it has to go
        // unless the head itself matches.
        object_list.head()->tag();
        post_command(0x70);
    });
    step([&] {
        std::vector<LAYOUTOBJECT*> tagged;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->tagged) tagged.push_back(o);
        // Both lists are gathered from head to tail, so comparing them in order is the same as
        // comparing them as sets.
        EXPECT_EQ(tagged, expected);
        EXPECT_NE(status_text().find("objects matched"), std::string::npos) << status_text();
    });
    EXPECT_EQ(run("/Q " + sample_copy("searchtag")), 0);
}

TEST_F(EditorRun, TheCursorStyleStepsThroughThreeStylesGivenToThePointerTracker) {
    std::vector<int> kinds, styles;
    step([&] {
        EXPECT_EQ(pcb_editor.cursor_style, 0);
        for (int i = 0; i < 3; ++i) {
            // The handler is called directly instead of through a posted command, so the command
            // number is set by hand and all three changes fit in one step.
            pcb_editor.command = 0x36;
            cmd_cursor_style(pcb_editor);
            styles.push_back(pcb_editor.cursor_style);
            kinds.push_back(edit_track->cursor_kind);
        }
    });
    EXPECT_EQ(run("/Q"), 0);
    // The style goes from 0 to 16, 32 and back to 0, and each value is paired with the tracker's
    // cursor kind at the same position in the next check.
    EXPECT_EQ(styles, (std::vector<int>{16, 32, 0}));
    EXPECT_EQ(kinds, (std::vector<int>{MOUSETRACK::CURSOR_SMALL_CROSS, MOUSETRACK::CURSOR_NONE,
                                       MOUSETRACK::CURSOR_CROSS_HAIR}));
}

namespace {

// The tracks of a layer that no object owns (package copper stays with its component).
int32_t tracks_on(int layer) {
    int32_t n = 0;
    copper_store.for_each_track(layer, [&](TRACK* t) {
        if (t->owner == nullptr) ++n;
    });
    return n;
}
void choose(FORM& form, int id, int index) {
    HWND combo = GetDlgItem(form.hwnd, id);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the change is reported by hand; otherwise the
    // form would not bring its other controls up to date.
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
bool enabled(FORM& form, int id) {
    return IsWindowEnabled(GetDlgItem(form.hwnd, id)) != 0;
}

} // namespace

TEST_F(EditorRun, LayerMoveTakesTheTracksAcrossAndItsFormAllowsOnlyCopperForTracks) {
    struct SEEN {
        // Filled in while the form is up and checked after the run. All fields start false, so the
        // two expected to be true also fail if the form never opens.
        bool ok_same, tracks_to_silk, zones_to_silk, tracks_checked_to_silk, ok_copper, tracks_copper;
    } seen{};
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "ed_lyrmove") return false;
        choose(form, 301, LAYER_TOP_COPPER);
        // Source and destination are the same here, which must leave OK disabled.
        choose(form, 303, LAYER_TOP_COPPER);
        seen.ok_same = enabled(form, IDOK);
        choose(form, 303, LAYER_TOP_SILK);
        seen.tracks_to_silk = enabled(form, 311);
        seen.zones_to_silk = enabled(form, 312);
        seen.tracks_checked_to_silk =
            SendMessage(GetDlgItem(form.hwnd, 311), BM_GETCHECK, 0, 0) == BST_CHECKED;
        choose(form, 303, LAYER_BOTTOM_COPPER);
        seen.ok_copper = enabled(form, IDOK);
        seen.tracks_copper = enabled(form, 311);
        // Choosing the silk layer took the check off the tracks, and it is set again now that the
        // destination is copper; otherwise no tracks would be moved.
        SendMessage(GetDlgItem(form.hwnd, 311), BM_SETCHECK, BST_CHECKED, 0);
        press_ok(form);
        return true;
    };
    int32_t top = 0, bottom = 0;
    step([&] {
        top = tracks_on(LAYER_TOP_COPPER);
        bottom = tracks_on(LAYER_BOTTOM_COPPER);
        ASSERT_GT(top, 0);
        post_command(0x4f);
    });
    step([&] {
        EXPECT_EQ(tracks_on(LAYER_TOP_COPPER), 0);
        // Tracks already on the bottom stay there: 12 on top and 5 on the bottom become 0 and 17.
        // The undo must separate them again.
        EXPECT_EQ(tracks_on(LAYER_BOTTOM_COPPER), bottom + top);
        post_command(0x41);
    });
    step([&] {
        EXPECT_EQ(tracks_on(LAYER_TOP_COPPER), top);
        EXPECT_EQ(tracks_on(LAYER_BOTTOM_COPPER), bottom);
    });
    EXPECT_EQ(run("/Q " + sample_copy("layermove")), 0);
    EXPECT_FALSE(seen.ok_same);
    EXPECT_FALSE(seen.tracks_to_silk);
    EXPECT_FALSE(seen.zones_to_silk);
    EXPECT_FALSE(seen.tracks_checked_to_silk);
    EXPECT_TRUE(seen.ok_copper);
    EXPECT_TRUE(seen.tracks_copper);
}

TEST_F(EditorRun, TheSelectionFilterRetagsTheTagBoxWithTheChosenKindsOnly) {
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "ed_filter") return false;
        // A click toggles the box, so this turns the kind off only because the form opens with it
        // checked.
        SendMessage(GetDlgItem(form.hwnd, 311), BM_CLICK, 0, 0); // components off
        SendMessage(GetDlgItem(form.hwnd, 313), BM_CLICK, 0, 0); // vias and free pads off
        press_ok(form);
        return true;
    };
    step([&] {
        // The box is set to the whole work area, so the filter's retagging reaches the entire
        // board without a mouse drag.
        pcb_editor.tag_box = pcb_editor.work_area;
        post_command(0x51);
    });
    step([&] {
        // The mask is compared as a whole, 0x3FFFF34 in all, so a bit cleared or left on by
        // mistake fails the test.
        EXPECT_EQ(pcb_editor.tag_kinds, 0x4u | 0x10u | 0xFF00u | 0x3FF0000u | 0x20u);
        int32_t tagged_components = 0, tagged_pads = 0, tagged_tracks = 0;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            int32_t kind = -1;
            LAYERSET layers;
            o->get_kind_and_layers(kind, layers);
            // The kind starts at -1, which also passes this test, so a tagged object whose kind
            // was not filled in is counted and not missed.
            if (o->tagged && kind <= 1) ++tagged_components;
        }
        copper_store.for_each_pad([&](PADREC* p) {
            if (!p->is_owned() && p->is_tagged()) ++tagged_pads;
        });
        for (int layer = 0; layer < 16; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                // Owned tracks count here too, unlike in `tracks_on`.
                if (t->is_tagged()) ++tagged_tracks;
            });
        EXPECT_EQ(tagged_components, 0);
        EXPECT_EQ(tagged_pads, 0);
        // Shows that the filter did tag something; the two zero counts would also hold if the
        // command had only cleared the tags.
        EXPECT_GT(tagged_tracks, 0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("filter")), 0);
}
