// The TRACES and VIAS panes of the routing modes on the sample board: what they list and select
// on entering the modes, new styles made through the C buttons and through the commands (a
// cancelled form or an empty name leaving no undo step, a pad style's name asking first, a
// read-only design refusing), the E button, and new tracks and vias taking the styles selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/routemodes.h"
#include "editor/routepanes.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/msgtext.h"
#include "layout/padrec.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"

namespace {

std::vector<std::string> listed(SELECTORPANE& pane) {
    std::vector<std::string> out;
    for (int i = 0; i < pane.list->count(); ++i)
        out.emplace_back(pane.list->item_text(i));
    return out;
}

std::string selected(SELECTORPANE& pane) {
    const char* name = pane.current_name();
    return name != nullptr ? name : "";
}

int32_t style_code(const STYLETABLE& table, const char* name) {
    const int32_t i = table.find(name, -1);
    return i >= 0 ? table.style(i)->type_code() : -1;
}

// A click on a name in a pane's list, as the user gives it.
void click_item(SELECTORPANE& pane, const char* name) {
    int index = -1;
    for (int i = 0; i < pane.list->count(); ++i)
        if (std::string(pane.list->item_text(i)) == name) index = i;
    ASSERT_GE(index, 0) << name;
    RECT r{};
    SendMessage(pane.list->hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(pane.list->hwnd, &p);
    platform_test::inject_click(p);
}

std::string status() {
    return main_frame->status_bar->message();
}

// Whether the pane's selected item is a style of the table (not one destroyed since).
bool holds_live_style(SELECTORPANE& pane, const STYLETABLE& table) {
    const void* item = pane.current();
    for (int32_t i = 0; i < table.count(); ++i)
        if (table.at(i) == item) return true;
    return false;
}

} // namespace

class RoutePanesRun : public EditorRun {
protected:
    void enter_mode(int mode) {
        step([mode] {
            modes_toolbar_select(mode);
            post_command(0x100);
        });
    }
    // A trace style DEFAULT and T20 beside the sample's T10; round V30 and square VSQ beside V40.
    void add_styles() {
        step([] {
            trace_styles.add_or_replace(new TRACESTYLE("T20", 20 * LENGTH_MIL));
            trace_styles.add_or_replace(new TRACESTYLE("DEFAULT", 8 * LENGTH_MIL));
            auto* round = new CPADSTYLE("V30", 30 * LENGTH_MIL, 15 * LENGTH_MIL);
            round->set_type_code(STYLE_CVIA);
            pad_styles.add_or_replace(round);
            auto* square = new SPADSTYLE("VSQ", 50 * LENGTH_MIL, 25 * LENGTH_MIL);
            square->set_type_code(STYLE_SVIA);
            pad_styles.add_or_replace(square);
        });
    }
    // Typing into the open form: the edit control's text, then OK.
    static void type_and_accept(FORM& form, int control, const char* text) {
        SetWindowText(GetDlgItem(form.hwnd, control), text);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(RoutePanesRun, ThePanesListTheStylesSelectDefaultAndGiveTheRoutingItsStyles) {
    add_styles();
    enter_mode(2);
    step([] {
        SELECTORPANE& traces = *routing_panes.traces;
        SELECTORPANE& vias = *routing_panes.vias;
        ASSERT_EQ(pcb_editor.picker_pane, &traces);
        EXPECT_TRUE(traces.shown());
        EXPECT_FALSE(vias.shown());
        EXPECT_EQ(listed(traces), (std::vector<std::string>{"DEFAULT", "T10", "T20"}));
        EXPECT_EQ(listed(vias), (std::vector<std::string>{"V30", "V40", "VSQ"})) << "via styles only";
        EXPECT_EQ(selected(traces), "DEFAULT");
        // No via style is called DEFAULT: the pane shows the one the routing takes.
        EXPECT_EQ(selected(vias), pad_styles.style(routing_via_style())->name());
        EXPECT_EQ(routing_trace_style(), trace_styles.find("DEFAULT", -1));
        platform_test::save_window_image(main_frame->hwnd, editor_artifact("routing_traces_pane.png"));
        // A style set by the routing itself (a right click on a track) shows in the pane.
        set_routing_trace_style(trace_styles.find("T10", -1));
        EXPECT_EQ(selected(traces), "T10");
        click_item(traces, "T20");
    });
    wait_for([] { return selected(*routing_panes.traces) == "T20"; });
    step([] {
        EXPECT_EQ(routing_trace_style(), trace_styles.find("T20", -1));
        EXPECT_EQ(pcb_editor.mode, MODE_TRACKS) << "a pick in the pane keeps the mode";
    });
    // A route drawn over empty board beside the work area's corner takes T20.
    POINT a{0, 0}, b{0, 0};
    step([&] {
        const int32_t d = 8 * pcb_editor.snap_grid;
        a = POINT{pcb_editor.work_area.x1 + d, pcb_editor.work_area.y1 + d};
        pcb_editor.zoom_to_box(BOX::from_corners({a.x - d, a.y - d}, {a.x + 2 * d, a.y + d}), 1, 1);
    });
    step([&] { platform_test::inject_mouse(WM_MOUSEMOVE, screen_of(a)); });
    step([&] {
        a = edit_track->snapped;
        b = POINT{a.x + 8 * pcb_editor.snap_grid, a.y};
        PADREC* pad = nullptr;
        TRACK* track = nullptr;
        ASSERT_FALSE(copper_store.find_at_point(LAYERSET(LAYERSET_ALL_COPPER), a, &pad, &track, nullptr))
            << "empty board";
        click_board(a);
        click_board(b);
        click_board(b, WM_RBUTTONDOWN);
    });
    step([&] {
        std::vector<TRACK*> made;
        copper_store.for_each_track(routing_layer(), [&](TRACK* t) {
            if (t->first() == a || t->last() == a) made.push_back(t);
        });
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->style, trace_styles.find("T20", -1));
    });
    // The via mode shows VIAS; a via placed takes the style picked there.
    enter_mode(3);
    step([] {
        ASSERT_EQ(pcb_editor.picker_pane, routing_panes.vias);
        EXPECT_TRUE(routing_panes.vias->shown());
        EXPECT_FALSE(routing_panes.traces->shown());
        EXPECT_EQ(selected(*routing_panes.traces), "T20") << "the panes keep their selection";
        click_item(*routing_panes.vias, "VSQ");
    });
    wait_for([] { return selected(*routing_panes.vias) == "VSQ"; });
    step([&] { click_board(a); });
    step([&] {
        PADREC* via = nullptr;
        copper_store.find_at_point(LAYERSET(LAYERSET_ALL_COPPER), a, &via, nullptr, nullptr);
        ASSERT_NE(via, nullptr);
        EXPECT_EQ(via->style, pad_styles.find("VSQ", -1));
    });
    EXPECT_EQ(run("/Q " + sample_copy("routepanes")), 0);
}

TEST_F(RoutePanesRun, NewStylesComeFromTheButtonsAndTheCommandsAndCancellingLeavesNothing) {
    // What the forms are given: the trace style's form the name (and its width), the new via
    // form the name and the shape, the via's own form is accepted as it is.
    std::vector<std::string> opened;
    std::string trace_name = "T30", trace_width = "30", via_name = "VN";
    int via_shape_button = 302; // square
    bool cancel = false;
    on_form = [&](FORM& form) {
        const std::string name = form.template_name;
        opened.push_back(name);
        if (cancel) return false;
        if (name == "trc_tsef") {
            SetWindowText(GetDlgItem(form.hwnd, 311), trace_width.c_str());
            type_and_accept(form, 301, trace_name.c_str());
            return true;
        }
        if (name == "ed_nvf") {
            HWND radio = form.control_by_name("SHAPE")->hwnd;
            if (via_shape_button == 302) radio = GetWindow(radio, GW_HWNDNEXT);
            SendMessage(radio, BM_CLICK, 0, 0);
            type_and_accept(form, 257, via_name.c_str());
            return true;
        }
        if (name == "pads_cpef" || name == "pads_spef") {
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    };
    int32_t undo_steps = 0, pad_count = 0;
    // From a placement mode, the C button of TRACES is not there: the command makes the style
    // and switches to the track mode.
    step([&] {
        undo_steps = pcb_editor.undo_list.count();
        post_command(0x4c);
    });
    step([&] {
        EXPECT_EQ(opened, (std::vector<std::string>{"trc_tsef"}));
        const int32_t made = trace_styles.find("T30", -1);
        ASSERT_GE(made, 0);
        EXPECT_EQ(trace_styles.trace(made)->width, 30 * LENGTH_MIL);
        EXPECT_EQ(pcb_editor.mode, MODE_TRACKS);
        EXPECT_EQ(selected(*routing_panes.traces), "T30");
        EXPECT_EQ(pcb_editor.undo_list.count(), undo_steps + 1);
        undo_steps = pcb_editor.undo_list.count();
        // The C button with the form cancelled, then with the name left empty: nothing, and no
        // undo step.
        opened.clear();
        cancel = true;
        platform_test::inject_click(pane_button_point(*routing_panes.traces, 0));
    });
    wait_for([&] { return !opened.empty(); });
    step([&] {
        cancel = false;
        trace_name = "";
        opened.clear();
        platform_test::inject_click(pane_button_point(*routing_panes.traces, 0));
    });
    wait_for([&] { return !opened.empty(); });
    step([&] {
        EXPECT_EQ(trace_styles.count(), 2) << "T10 and T30";
        EXPECT_EQ(pcb_editor.undo_list.count(), undo_steps);
        // The C button, named: made, selected, one undo step.
        trace_name = "T40";
        trace_width = "40";
        platform_test::inject_click(pane_button_point(*routing_panes.traces, 0));
    });
    wait_for([] { return trace_styles.find("T40", -1) >= 0; });
    step([&] {
        EXPECT_EQ(selected(*routing_panes.traces), "T40");
        EXPECT_EQ(listed(*routing_panes.traces), (std::vector<std::string>{"T10", "T30", "T40"}));
        EXPECT_EQ(pcb_editor.undo_list.count(), undo_steps + 1);
        undo_steps = pcb_editor.undo_list.count();
        // E on T40 (the pane's default button, a double click in the list would press it too):
        // the width changed in place.
        trace_name = "T40";
        trace_width = "45";
        platform_test::inject_click(pane_button_point(*routing_panes.traces, 1));
    });
    wait_for([] { return trace_styles.trace(trace_styles.find("T40", -1))->width == 45 * LENGTH_MIL; });
    step([&] {
        EXPECT_EQ(selected(*routing_panes.traces), "T40");
        EXPECT_EQ(pcb_editor.undo_list.count(), undo_steps + 1);
        // A new square via through the command: its own form follows, then the via mode shows it.
        opened.clear();
        post_command(0x4d);
    });
    step([&] {
        EXPECT_EQ(opened, (std::vector<std::string>{"ed_nvf", "pads_spef"}));
        EXPECT_EQ(style_code(pad_styles, "VN"), STYLE_SVIA);
        EXPECT_EQ(pcb_editor.mode, MODE_VIAS);
        ASSERT_EQ(pcb_editor.picker_pane, routing_panes.vias);
        EXPECT_EQ(selected(*routing_panes.vias), "VN");
        // A round one through the C button.
        via_name = "VR";
        via_shape_button = 301;
        opened.clear();
        platform_test::inject_click(pane_button_point(*routing_panes.vias, 0));
    });
    wait_for([] { return style_code(pad_styles, "VR") >= 0; });
    step([&] {
        EXPECT_EQ(opened, (std::vector<std::string>{"ed_nvf", "pads_cpef"}));
        EXPECT_EQ(style_code(pad_styles, "VR"), STYLE_CVIA);
        EXPECT_EQ(listed(*routing_panes.vias), (std::vector<std::string>{"V40", "VN", "VR"}));
        // The name of a pad style: asked first; No changes nothing.
        via_name = "C60";
        alerts.clear();
        answer_alerts({1});
        undo_steps = pcb_editor.undo_list.count();
        post_command(0x4d);
    });
    step([&] {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(message_text(6666, "s", "C60")), std::string::npos) << alerts[0];
        EXPECT_EQ(style_code(pad_styles, "C60"), STYLE_CPAD);
        EXPECT_EQ(pcb_editor.undo_list.count(), undo_steps);
        // Yes replaces the via style V40 by a round one of the new defaults.
        via_name = "V40";
        answer_alerts({0});
        post_command(0x4d);
    });
    step([&] {
        const int32_t v = pad_styles.find("V40", -1);
        ASSERT_GE(v, 0);
        EXPECT_EQ(pad_styles.style(v)->type_code(), STYLE_CVIA);
        EXPECT_EQ(pad_styles.pad(v)->width, 152400) << "the round via's default diameter";
        EXPECT_EQ(selected(*routing_panes.vias), "V40");
        // Read-only: the commands and the buttons change nothing and open no form.
        pad_count = pad_styles.count();
        pcb_editor.read_only = 1;
        opened.clear();
        post_command(0x4c);
        post_command(0x4d);
    });
    step([] { platform_test::inject_click(pane_button_point(*routing_panes.vias, 0)); });
    step([&] {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(trace_styles.count(), 3);
        EXPECT_EQ(pad_styles.count(), pad_count);
        std::string told = status();
        for (const std::string& box : boxes)
            told += "\n" + box;
        EXPECT_NE(told.find(message_text(6668, "")), std::string::npos) << told;
        pcb_editor.read_only = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("routepanestyles")), 0);
}

TEST_F(RoutePanesRun, AfterUndoThePanesKeepTheirPicksAndHoldOnlyLiveStyles) {
    add_styles();
    // C60 picked in the round pads' pane, T20 in TRACES.
    step([] { pcb_editor.set_mode(16); });
    step([] { ASSERT_GE(placement_panes.pads[0]->select("C60", 0), 0); });
    enter_mode(2);
    step([] { click_item(*routing_panes.traces, "T20"); });
    wait_for([] { return selected(*routing_panes.traces) == "T20"; });
    // Something to take back: the sample's tracks deleted. Undo reads the style tables again.
    step([] {
        for (int layer = 0; layer < COPPER_STORES; ++layer)
            copper_store.for_each_track(layer, [](TRACK* t) { t->set_tagged(1); });
        post_command(0x107);
    });
    step([] { post_command(0x41); });
    step([] {
        EXPECT_EQ(selected(*routing_panes.traces), "T20");
        EXPECT_TRUE(holds_live_style(*routing_panes.traces, trace_styles));
        EXPECT_EQ(routing_trace_style(), trace_styles.find("T20", -1));
        pcb_editor.set_mode(16);
    });
    step([] {
        SELECTORPANE& pads = *placement_panes.pads[0];
        EXPECT_TRUE(holds_live_style(pads, pad_styles)) << "the list was filled again";
        EXPECT_EQ(selected(pads), "C60");
    });
    EXPECT_EQ(run("/Q " + sample_copy("routepanesundo")), 0);
}
