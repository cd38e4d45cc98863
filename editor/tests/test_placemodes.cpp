// The placement modes on the sample board: a netlist part placed by a click (and refused the
// second time), a pad dropped on a pin, a package over a free pad that shares a pin's place,
// the read-only refusal, a text left empty, the layer kinds of pad stacks, and the new
// component form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/alert.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "layout/component.h"
#include "layout/cpadstyle.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/padrec.h"
#include "layout/padstack.h"
#include "layout/styletable.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"

namespace {

// The tests compare this total before and after an action. A replacement, one object in and one
// out, leaves it unchanged, so such cases need a second check on the objects themselves.
int32_t objects() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return total;
}

// The search ends at the first object that answers to the reference. If that is not a component
// the result is null, even if a component further on has the same reference.
COMPONENT* component_named(const char* reference) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->has_reference(reference)) return dynamic_cast<COMPONENT*>(o);
    return nullptr;
}

// Returns a pointer into the object's own pin array, or null when it has no pins or the index is
// past the end. The index must not be negative. The pointer is good only as long as the object
// keeps that array.
PADREC* pin_of(LAYOUTOBJECT* o, int index) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    o->get_pins(pins, n);
    return pins != nullptr && index < n ? &pins[index] : nullptr;
}

bool message_says(const char* text) {
    return std::string(main_frame->status_bar->message()).find(text) != std::string::npos;
}

// Stands in for a mouse move in tests that call the placement functions directly. The tracker's
// snapped point and the editor's last pointer are set together so that they agree.
void point_at(POINT p) {
    edit_track->snapped = p;
    pcb_editor.last_pointer = p;
}

// Compares addresses and never reads through the argument, so it can be asked about an object that
// has already left the design.
bool in_design(const LAYOUTOBJECT* object) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o == object) return true;
    return false;
}

} // namespace

TEST_F(EditorRun, AClickPlacesTheSelectedPartOnceAndOnlyOnce) {
    NETLISTPART* part = nullptr;
    int32_t before = 0;
    POINT at{0, 0};
    step([&] {
        auto* package = static_cast<PACKAGE*>(package_cache.get("DIL4", nullptr, 0));
        ASSERT_NE(package, nullptr);
        part = new NETLISTPART("R9");
        part->set_value("10K");
        part->set_package(package);
        // The part goes into both lists under its reference: the netlist's parts, and those still
        // waiting to be placed, which the components pane offers.
        netlist_parts.insert(part->reference, part);
        unplaced_parts.insert(part->reference, part);
        ASSERT_EQ(pcb_editor.mode, MODE_COMPONENTS);
        ASSERT_EQ(pcb_editor.picker_pane, placement_panes.components);
        EXPECT_EQ(placement_panes.components->select("R9", 1), 0);
        // Counted before the click, which is handled only when the message loop turns after this
        // step.
        before = objects();
        at = pcb_editor.work_area.centre();
        click_board(at);
    });
    wait_for([&] { return part->component != nullptr; });
    step([&] {
        EXPECT_EQ(objects(), before + 1);
        TRANSFORM t{0, 0, 0, 0};
        part->component->get_placement(t);
        // The placement is snapped to the grid, so it may differ from the clicked point by up to
        // one grid step on each axis.
        EXPECT_LE(std::abs(t.x - at.x), pcb_editor.snap_grid);
        EXPECT_LE(std::abs(t.y - at.y), pcb_editor.snap_grid);
        EXPECT_TRUE(part->component->has_reference("R9"));
        // The same part again: refused, nothing added.
        click_board(POINT{at.x + 10 * pcb_editor.snap_grid, at.y});
    });
    // A refusal changes nothing on the board, so the status message is the one thing to wait for.
    wait_for([] { return message_says("R9 is placed already"); });
    step([&] { EXPECT_EQ(objects(), before + 1); });
    EXPECT_EQ(run("/Q " + sample_copy("placepart")), 0);
}

TEST_F(EditorRun, APadOnAPinBecomesThePinsPadAndAPackageReplacesWhatSharesItsPins) {
    int32_t before = 0;
    PADOBJECT* free_pad = nullptr;
    POINT spot{0, 0};
    step([&] {
        COMPONENT* u1 = component_named("U1");
        ASSERT_NE(u1, nullptr);
        PADREC* pin = pin_of(u1, 0);
        ASSERT_NE(pin, nullptr);
        // The second argument is what find returns for an unknown name. With -1 a missing style
        // can be told from the style at index 0.
        const int32_t square = pad_styles.find("S70", -1);
        ASSERT_GE(square, 0);
        before = objects();
        // A square pad dropped exactly on U1's first pin: the pin takes it, no pad is added.
        pcb_editor.set_mode(16 + 1);
        ASSERT_EQ(pcb_editor.picker_pane, placement_panes.pads[1]);
        EXPECT_GE(placement_panes.pads[1]->select("S70", 0), 0);
        point_at(POINT{pin->x, pin->y});
        // The result is 1 although no object is added: changing the pin's style counts as a
        // placement. The unchanged total below shows that no free pad was left on top of the pin.
        EXPECT_EQ(place_new_object(pcb_editor), 1);
        EXPECT_EQ(pin_of(u1, 0)->style, square);
        EXPECT_EQ(objects(), before);

        // Nothing selected: refused.
        placement_panes.pads[1]->list->select(-1);
        EXPECT_EQ(place_new_object(pcb_editor), 0);
        EXPECT_TRUE(message_says("Select a pad style"));

        // A read-only design refuses the press and changes nothing.
        pcb_editor.read_only = 1;
        // Here the press is tested, not place_new_object, since this is the call that answers for
        // a read-only design. The flag is cleared afterwards so that the placements below are not
        // refused as well.
        EXPECT_EQ(placement_mode_press(pcb_editor), 0);
        EXPECT_TRUE(message_says("read-only"));
        pcb_editor.read_only = 0;
        EXPECT_EQ(objects(), before);

        // A text whose form leaves it empty is not kept.
        pcb_editor.set_mode(37);
        EXPECT_EQ(place_new_object(pcb_editor), 0);
        EXPECT_EQ(objects(), before);

        // A big free pad, then a DIL4 placed so that its first pin lands on it: the pad refuses
        // the package, so the new component stays and the pad sharing its pin leaves.
        auto* big = new CPADSTYLE("BIG", 400 * LENGTH_MIL, 0);
        ASSERT_GE(pad_styles.add_or_replace(big), 0);
        pcb_editor.set_mode(16);
        placement_panes.pads[0]->select("BIG", 1);
        spot = POINT{pcb_editor.work_area.x1 + 20 * pcb_editor.snap_grid,
                     pcb_editor.work_area.y1 + 20 * pcb_editor.snap_grid};
        point_at(spot);
        EXPECT_EQ(place_new_object(pcb_editor), 1);
        EXPECT_EQ(objects(), before + 1);
        free_pad =
            dynamic_cast<PADOBJECT*>(object_list.hit_test(LAYERSET(LAYERSET_ALL_COPPER), spot.x, spot.y, 0));
        ASSERT_NE(free_pad, nullptr);
        pcb_editor.set_mode(MODE_PACKAGES);
        ASSERT_GE(placement_panes.packages->select("DIL4", 1), 0);
        TRANSFORM u1_at{0, 0, 0, 0};
        u1->get_placement(u1_at);
        // The pointer gives the package's origin, not its first pin, so the pin's offset is taken
        // off. U1 is a DIL4 too and supplies that offset: if its pin lies 100 right of its origin
        // and the spot is at 5000, the origin goes to 4900 and the pin lands on 5000.
        point_at(POINT{spot.x - (pin->x - u1_at.x), spot.y - (pin->y - u1_at.y)});
        EXPECT_EQ(place_new_object(pcb_editor), 1);
        EXPECT_FALSE(in_design(free_pad));
        // The total is the same as before the placement, one component in and one pad out, so the
        // line above has to show which object left.
        EXPECT_EQ(objects(), before + 1);
    });
    // One undo must take back both the new component and the removal of the pad, so the two have
    // to be recorded as a single step.
    step([] { post_command(0x41); });
    step([&] {
        // Undo brings the pad back and takes the component away.
        EXPECT_EQ(objects(), before + 1);
        // The total is the same with the pad or with the component, so the type of the object at
        // the spot decides. The pad is looked up by place, since the undo need not bring back the
        // same object.
        EXPECT_NE(
            dynamic_cast<PADOBJECT*>(object_list.hit_test(LAYERSET(LAYERSET_ALL_COPPER), spot.x, spot.y, 0)),
            nullptr);
    });
    EXPECT_EQ(run("/Q " + sample_copy("placepads")), 0);
}

TEST_F(EditorRun, AStackOffersAllCopperWithAHoleAndOneSideWithout) {
    step([&] {
        auto* through =
            new PADSTACK("THRU", static_cast<PADSTYLE*>(pad_styles.at(pad_styles.find("C60", 0))));
        through->hole_kind = STACK_HOLE;
        auto* smt = new PADSTACK("SMTSTK", static_cast<PADSTYLE*>(pad_styles.at(pad_styles.find("SMD", 0))));
        smt->hole_kind = STACK_SMT;
        // Both stacks are in the style table before the mode is entered, and the pane is then
        // expected to list exactly these two.
        ASSERT_GE(pad_styles.add_or_replace(through), 0);
        ASSERT_GE(pad_styles.add_or_replace(smt), 0);
        pcb_editor.set_mode(23);
        SELECTORPANE* pane = placement_panes.pads[7];
        ASSERT_EQ(pcb_editor.picker_pane, pane);
        EXPECT_EQ(pane->list->count(), 2);
        pane->select("SMTSTK", 0);
        set_stack_layer_kind(pcb_editor);
        EXPECT_EQ(layer_bar->selector->kind(), 3);
        pane->select("THRU", 0);
        set_stack_layer_kind(pcb_editor);
        EXPECT_EQ(layer_bar->selector->kind(), 4);
        pane->list->select(-1);
        set_stack_layer_kind(pcb_editor);
        // With nothing selected the kind stays at 4, the same as for a stack with a hole.
        EXPECT_EQ(layer_bar->selector->kind(), 4);
        // Another mode: the stack's rule does not apply.
        pcb_editor.set_mode(16);
        EXPECT_EQ(layer_bar->selector->kind(), 2);
    });
    EXPECT_EQ(run("/Q " + sample_copy("placestacks")), 0);
}

TEST_F(EditorRun, TheNewComponentFormMakesANetlistPartAndRefusesUsedReferencesAndUnknownPackages) {
    struct ENTRY {
        const char *reference, *value, *package;
    };
    // The driver below holds this by reference, so a later step changes what is typed into the
    // next form by assigning to it.
    ENTRY typed{"Q1", "BC547", "DIL4"};
    set_form_test_driver([&](FORM& form) {
        if (std::string(form.template_name) != "ed_ncf") {
            // An unexpected form is cancelled, because an open form would hold up the run.
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        SetWindowText(GetDlgItem(form.hwnd, 257), typed.reference);
        SetWindowText(GetDlgItem(form.hwnd, 259), typed.value);
        SetWindowText(GetDlgItem(form.hwnd, 261), typed.package);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    step([] { pcb_editor.set_mode(38); });
    // The call returns after the form has closed, with the driver having filled it in meanwhile.
    // The result, 1 for a part made and 0 for a refusal, can therefore be tested at once.
    step([] { EXPECT_EQ(new_component_form(pcb_editor), 1); });
    step([&] {
        auto* part = static_cast<NETLISTPART*>(netlist_parts.find("Q1"));
        ASSERT_NE(part, nullptr);
        EXPECT_STREQ(part->value, "BC547");
        ASSERT_NE(part->package, nullptr);
        EXPECT_STREQ(part->package->name(), "DIL4");
        EXPECT_NE(unplaced_parts.find("Q1"), nullptr);
        EXPECT_EQ(pcb_editor.mode, MODE_COMPONENTS) << "the form switches to the components mode";
        EXPECT_STREQ(placement_panes.components->current_name(), "Q1");
        // The same reference again, then an unknown package: refused with their messages.
        EXPECT_EQ(new_component_form(pcb_editor), 0);
        EXPECT_TRUE(message_says("Q1 is in use"));
        // Q2 is not in use, so only the package can cause this refusal. The check on netlist_parts
        // then shows that the refused form left no half-made part behind.
        typed = ENTRY{"Q2", "", "NOSUCH"};
        EXPECT_EQ(new_component_form(pcb_editor), 0);
        EXPECT_TRUE(message_says("NOSUCH not found"));
        EXPECT_EQ(netlist_parts.find("Q2"), nullptr);
    });
    EXPECT_EQ(run("/Q " + sample_copy("newpart")), 0);
}

TEST_F(EditorRun, TheNewPadStyleFormAddsAStyleOfTheKindChosenAndAsksBeforeReplacingOne) {
    struct ENTRY {
        const char* name;
        int kind_button; // 301 + kind
    };
    ENTRY typed{"P9", 301 + 2};
    std::vector<std::string> asked;
    // The driver also serves the alerts that come up while the new style form is handling its OK.
    // It records their texts, so the tests below can tell which question was asked and how many
    // there were.
    set_form_test_driver([&](FORM& form) {
        const std::string name = form.template_name;
        if (name == "ALERTFORM") {
            char text[512] = "";
            GetDlgItemText(form.hwnd, 101, text, sizeof text); // the alert's text
            asked.push_back(text);
            // No, the alert's second button (OK for a warning, which has one).
            const int button = GetDlgItem(form.hwnd, 17) != nullptr ? 17 : 16;
            // The message carries the button's id, the click code and the button's window, as a
            // real click on it would.
            PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, button)));
            return;
        }
        if (name != "ed_npf") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        SetWindowText(GetDlgItem(form.hwnd, 257), typed.name);
        // The kind's radio button: the group's first button and those after it.
        HWND radio = form.control_by_name("KIND")->hwnd;
        // Steps from the group's first button to the wanted one through the window order, which
        // relies on the buttons of the group following each other there. For 303 that is two
        // steps, for 307 six.
        for (int i = 301; i < typed.kind_button; ++i)
            radio = GetWindow(radio, GW_HWNDNEXT);
        SendMessage(radio, BM_CLICK, 0, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    step([&] {
        const int32_t styles = pad_styles.count();
        EXPECT_EQ(new_pad_style_form(pcb_editor), 1);
        const int32_t made = pad_styles.find("P9", -1);
        ASSERT_GE(made, 0);
        EXPECT_EQ(pad_styles.count(), styles + 1);
        // The type code equals the offset of the radio button: 303 less 301 is 2.
        EXPECT_EQ(static_cast<STYLE*>(pad_styles.at(made))->type_code(), 2);
        EXPECT_EQ(pcb_editor.mode, 16 + 2) << "the oblong pads' mode";
        EXPECT_STREQ(placement_panes.pads[2]->current_name(), "P9");
        // The same name again: the question, answered no, changes nothing.
        EXPECT_EQ(new_pad_style_form(pcb_editor), 0);
        // One alert after two calls: the first style was made without a question, the second call
        // asked.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("Replace the pad style P9"), std::string::npos);
        EXPECT_EQ(pad_styles.count(), styles + 1);
        // A polygonal pad with nothing tagged: no closed outline, no style.
        typed = ENTRY{"PP", 301 + 6};
        // The outline of a polygonal pad comes from the tagged objects, so any tags left over are
        // cleared to make sure that there is none.
        pcb_editor.untag_all();
        EXPECT_EQ(new_pad_style_form(pcb_editor), 0);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_NE(asked[1].find("closed outline"), std::string::npos);
        EXPECT_LT(pad_styles.find("PP", -1), 0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("newpadstyle")), 0);
}

TEST_F(EditorRun, ADoubleClickOnAPadStyleOpensItsEditFormAndACancelLeavesNoUndoStep) {
    std::vector<std::string> opened;
    set_form_test_driver([&](FORM& form) {
        opened.push_back(form.template_name);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    // The mode is set in a step of its own, so the pane has been shown and laid out before the
    // position of a list item is asked for.
    step([] { pcb_editor.set_mode(16); });
    step([&] {
        SELECTORPANE* pane = placement_panes.pads[0];
        ASSERT_EQ(pcb_editor.picker_pane, pane);
        ASSERT_TRUE(pane->shown());
        const int index = pane->select("C60", 0);
        ASSERT_GE(index, 0);
        RECT r{};
        SendMessage(pane->list->hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The item's rectangle is in the list's client coordinates, while injected mouse events
        // take screen coordinates.
        ClientToScreen(pane->list->hwnd, &p);
        platform_test::inject_mouse(WM_MOUSEMOVE, p);
        // Two presses at the same point in quick succession make the double click. The pointer is
        // moved there first.
        for (int i = 0; i < 2; ++i) {
            platform_test::inject_mouse(WM_LBUTTONDOWN, p);
            platform_test::inject_mouse(WM_LBUTTONUP, p);
        }
    });
    wait_for([&] { return !opened.empty(); });
    step([&] {
        // The comparison is with the whole list, so a second form opened by the same double click
        // would fail the test too.
        EXPECT_EQ(opened, (std::vector<std::string>{"pads_cpef"}));
        // The cancelled edit left nothing to take back.
        opened.clear();
        post_command(0x41);
    });
    // An undo step left by the cancelled edit would be taken back here without this message, so
    // the message shows that none was recorded.
    step([] { EXPECT_TRUE(message_says("nothing to undo")) << main_frame->status_bar->message(); });
    EXPECT_EQ(run("/Q " + sample_copy("editstyle")), 0);
}

TEST_F(EditorRun, DeletingAComponentInThePackagesModeSelectsItsPackage) {
    COMPONENT* u1 = nullptr;
    step([&] {
        pcb_editor.set_mode(MODE_PACKAGES);
        ASSERT_EQ(pcb_editor.picker_pane, placement_panes.packages);
        // Another package than U1's is selected first. Otherwise DIL4 could be the current name at
        // the end without the deletion having selected it.
        ASSERT_GE(placement_panes.packages->select("SMT2", 0), 0);
        u1 = component_named("U1");
        ASSERT_NE(u1, nullptr);
        u1->tag();
        PADREC* pin = pin_of(u1, 0);
        // U1 is tagged and the pointer lies on its pin, so tag_or_delete takes its delete branch.
        // Neither u1 nor pin is used after that call.
        point_at(POINT{pin->x, pin->y});
        EXPECT_EQ(pcb_editor.tag_or_delete(), 1);
        EXPECT_EQ(component_named("U1"), nullptr);
        EXPECT_STREQ(placement_panes.packages->current_name(), "DIL4");
    });
    EXPECT_EQ(run("/Q " + sample_copy("deletepackage")), 0);
}

TEST_F(EditorRun, APackageDroppedOnAComponentsPinIsTakenByThatComponent) {
    // Two one-pin packages with the pin at the origin.
    auto one_pin = [](const char* name) {
        auto* p = new PACKAGE(name);
        // The empty parentheses zero the new pin, so the fields not set below start from 0.
        p->pins = new PINROW[1]();
        p->pin_count = 1;
        // With the pin at the package's origin, the point given to the placement is also the place
        // of the pin. Both packages therefore put their pin on the same spot without any offset.
        p->pins[0].pad.init(LAYER_TOP_COPPER, 0, 0, 0, static_cast<uint16_t>(pad_styles.find("C60", 0)));
        std::snprintf(p->pins[0].name, sizeof p->pins[0].name, "1");
        p->body = BOX::raw(-50 * LENGTH_MIL, -50 * LENGTH_MIL, 50 * LENGTH_MIL, 50 * LENGTH_MIL);
        return p;
    };
    step([&] {
        ASSERT_GE(package_cache.add(one_pin("ONEPIN")), 0);
        ASSERT_GE(package_cache.add(one_pin("ONEPIN2")), 0);
        pcb_editor.set_mode(MODE_PACKAGES);
        // The two packages were added to the cache directly, so the pane is refilled before they
        // are selected by name.
        placement_panes.packages->refresh(nullptr);
        const int32_t before = objects();
        const POINT spot{pcb_editor.work_area.x1 + 30 * pcb_editor.snap_grid,
                         pcb_editor.work_area.y1 + 30 * pcb_editor.snap_grid};
        point_at(spot);
        ASSERT_GE(placement_panes.packages->select("ONEPIN", 0), 0);
        EXPECT_EQ(place_new_object(pcb_editor), 1);
        EXPECT_EQ(objects(), before + 1);
        auto* placed =
            dynamic_cast<COMPONENT*>(object_list.hit_test(LAYERSET(LAYERSET_ALL_COPPER), spot.x, spot.y, 0));
        ASSERT_NE(placed, nullptr);
        // The second package on the same pin: the component takes it, nothing is added.
        ASSERT_GE(placement_panes.packages->select("ONEPIN2", 0), 0);
        EXPECT_EQ(place_new_object(pcb_editor), 1);
        EXPECT_EQ(objects(), before + 1);
        // The component placed first is still the same object and has only changed its package, so
        // the old pointer serves for the check.
        ASSERT_NE(placed->package, nullptr);
        EXPECT_STREQ(placed->package->name(), "ONEPIN2");
    });
    EXPECT_EQ(run("/Q " + sample_copy("takepackage")), 0);
}

TEST_F(EditorRun, TheOverviewPreviewsTheSelectedPackageUntilTheSelectionGoes) {
    step([&] {
        pcb_editor.set_mode(MODE_PACKAGES);
        ASSERT_GE(placement_panes.packages->select("DIL4", 0), 0);
        preview_selected_item(pcb_editor);
        EXPECT_TRUE(placement_preview_shown());
        EXPECT_EQ(pcb_editor.overview_stale, 1) << "the overview shows no board while the preview is up";
        // Forces the overview to paint at once, so that the saved image shows the preview and not
        // what was drawn before it.
        InvalidateRect(overview->hwnd, nullptr, TRUE);
        UpdateWindow(overview->hwnd);
        EXPECT_TRUE(
            platform_test::save_window_image(overview->hwnd, editor_artifact("overview_preview.png")));
        // Clearing the selection does not have to redraw the overview by itself, so
        // preview_selected_item is called again. It finds nothing selected and gives the overview
        // back to the board.
        placement_panes.packages->list->select(-1);
        preview_selected_item(pcb_editor);
        EXPECT_FALSE(placement_preview_shown());
        EXPECT_EQ(pcb_editor.overview_stale, 0);
    });
    EXPECT_EQ(run("/Q " + sample_copy("preview")), 0);
}
