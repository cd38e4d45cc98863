// The picker modes' panes in the running program: which pane each mode shows, the T buttons
// (zoom to a part, tag a net's copper or its connections), the read-only buttons, and the
// ratsnest mode's right button, rubber band and pin moves, with undo; the NETS pane after a
// block delete.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/propertytext.h"
#include "editor/dde.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/pickerpanes.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editorfixture.h"
#include "forms/button.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/gbox.h"
#include "layout/libcache.h"
#include "layout/netlistimport.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padrec.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winuser.h"

namespace {

// A package of round pins "1", "2", ... at the points, with a silk box the margin round them.
PACKAGE* make_package(const char* name, const std::vector<POINT>& pins, int32_t margin) {
    PTRARRAY graphics[PACKAGE_LAYER_LISTS];
    PTRARRAY rows, tracks;
    BOX around;
    int n = 0;
    for (const POINT& p : pins) {
        auto* row = new PINROW{};
        row->pad.init(LAYER_TOP_COPPER, p.x, p.y, 0, 0);
        row->pad.flags = 0;
        const std::string pin_name = std::to_string(++n);
        std::snprintf(row->name, sizeof row->name, "%s", pin_name.c_str());
        rows.insert(row, -1);
        around.extend(p);
    }
    around.inflate(margin);
    graphics[PACKAGE_TOP_SILK].insert(new GBOX(around, nullptr), -1);
    auto* package = new PACKAGE(name, TRANSFORM{0, 0, 0, 0}, graphics, rows, tracks, PROPERTYTEXT(""));
    package_cache.add(package);
    return package;
}

// A small board beside the sample's objects: U1 (two swappable pins of one gate) wired to J1 (net X)
// and J2 (net Y), and J3-J5 on no net; R9 is in the netlist but not placed. (The board's own
// references are kept clear of the sample's: QA1 for U1, KP1-KP5 for J1-J5, RZ9 for R9.)
struct PICKBOARD {
    COMPONENT* u1 = nullptr;
    COMPONENT* j[6] = {};
    POINT base{0, 0};
    int32_t step = 0;

    PADREC* pin(COMPONENT* c, int i) const { return &c->pins[i]; }
    // How far the silk outline stands off the pins (a grid point, clear of the labels).
    int32_t outline() const { return step * 2 / 5; }
    POINT at(COMPONENT* c, int i) const { return pin(c, i)->centre(); }

    void build(const std::string& netlist_path) {
        step = 10 * std::max(pcb_editor.snap_grid, 2540);
        // Left of the sample's objects, inside the work area, on the snap grid (which runs from the
        // grid origin).
        BOX used;
        if (!object_list.bounds(0, used)) used = BOX(0, 0, 0, 0);
        const POINT o = pcb_editor.grid_origin;
        base = POINT{o.x + ((used.x1 - o.x) / step - 5) * step,
                     o.y + ((pcb_editor.work_area.y1 - o.y) / step + 2) * step};
        ASSERT_TRUE(pcb_editor.work_area.contains(base));
        make_package("PK_G2", {{0, 0}, {0, step}}, outline());
        make_package("PK_P1", {{0, 0}}, outline());
        auto place = [&](const char* reference, const char* package, int dx, int dy) {
            auto* c = new COMPONENT(
                reference, "", static_cast<PACKAGE*>(package_cache.get(package, nullptr, 0)),
                LAYERSET(LAYER_TOP_SILK), TRANSFORM{base.x + dx * step, base.y + dy * step, 0, 0});
            c->attach();
            return c;
        };
        u1 = place("QA1", "PK_G2", 0, 0);
        j[1] = place("KP1", "PK_P1", 3, 0);
        j[2] = place("KP2", "PK_P1", 3, 1);
        j[3] = place("KP3", "PK_P1", 0, 3);
        j[4] = place("KP4", "PK_P1", 3, 3);
        j[5] = place("KP5", "PK_P1", 3, 5);
        const std::string text = "*PARTLIST 7\n"
                                 "QA1,BUF,BUF2,PACKAGE=PK_G2,PINSWAP=\"1,2\"\n"
                                 "KP1,TERMINAL,PIN,PACKAGE=PK_P1\n"
                                 "KP2,CON,PIN,PACKAGE=PK_P1\n"
                                 "KP3,CON,PIN,PACKAGE=PK_P1\n"
                                 "KP4,CON,PIN,PACKAGE=PK_P1\n"
                                 "KP5,CON,PIN,PACKAGE=PK_P1\n"
                                 "RZ9,RES,1K,PACKAGE=PK_P1\n"
                                 "*NETLIST 2\n"
                                 "X,2\nQA1,IO,1\nKP1,IO,1\n"
                                 "Y,2\nQA1,IO,2\nKP2,IO,1\n"
                                 "*GATES 1\n"
                                 "BUF:1 A(1,2)\n";
        std::ofstream(netlist_path) << text;
        ASSERT_EQ(read_netlist_file(netlist_path.c_str()), 1);
        const std::string::size_type dot = netlist_path.rfind('.');
        pcb_editor.netlist_file.set_path(netlist_path.substr(0, dot).c_str(), "SDF");
        BOX area(base.x - step, base.y - step, base.x + 4 * step, base.y + 6 * step);
        pcb_editor.zoom_to_box(area, 0, 1);
        pcb_editor.redraw_changes();
    }
};

// The live connection between the two pins, or null.
CONNECTION* connection_between(const PADREC* a, const PADREC* b) {
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (!c->is_gone() && c->has_end(a) && c->has_end(b)) return c;
    }
    return nullptr;
}

// Whether the pane's list shows the name now (the list is not refilled to look).
bool pane_lists(const SELECTORPANE& pane, const std::string& name) {
    if (pane.list == nullptr || pane.list->hwnd == nullptr) return false;
    const int n = pane.list->count();
    for (int i = 0; i < n; ++i) {
        const void* item = reinterpret_cast<const void*>(
            SendMessage(pane.list->hwnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        const char* listed = pane.name_of(item);
        if (listed != nullptr && name == listed) return true;
    }
    return false;
}

std::string status_text() {
    return main_frame != nullptr && main_frame->status_bar != nullptr ? main_frame->status_bar->message()
                                                                      : "";
}

} // namespace

TEST_F(EditorRun, PickerModesShowTheirPanesAndTheTButtonsZoomAndTag) {
    PICKBOARD board;
    SELECTORPANE* pane = nullptr;
    step([&] {
        board.build(artifact("pickpanes.SDF"));
        modes_toolbar_select(7);
        post_command(0x100);
    });
    step([&] {
        pane = pcb_editor.picker_pane;
        ASSERT_EQ(pane, picker_panes.components);
        EXPECT_EQ(pane->id(), PANE_PICK_COMPONENTS_ID);
        EXPECT_TRUE(pane->shown());
        ASSERT_GE(pane->select("QA1", 1), 0);
        platform_test::inject_click(pane_button_point(*pane, 0));
    });
    wait_for([&] { return board.u1->tagged != 0; });
    step([&] {
        // Zoomed to the part with a margin round it.
        EXPECT_TRUE(pcb_editor.last_zoom_box.contains(board.at(board.u1, 0)));
        EXPECT_GT(pcb_editor.last_zoom_box.x2 - pcb_editor.last_zoom_box.x1, 2 * 2540000);
        // A part that is not on the board.
        ASSERT_GE(pane->select("RZ9", 1), 0);
        platform_test::inject_click(pane_button_point(*pane, 0));
    });
    wait_for([&] { return status_text().find("RZ9") != std::string::npos; });
    step([&] {
        EXPECT_EQ(status_text(), "RZ9 is not placed.");
        pcb_editor.untag_all();
        modes_toolbar_select(6);
        post_command(0x100);
    });
    step([&] {
        pane = pcb_editor.picker_pane;
        ASSERT_EQ(pane, picker_panes.nets);
        EXPECT_EQ(pane->id(), PANE_PICK_NETS_ID);
        EXPECT_TRUE(pane->shown());
        EXPECT_FALSE(picker_panes.components->shown());
        ASSERT_GE(pane->select("X", 1), 0);
        platform_test::inject_click(pane_button_point(*pane, 0));
    });
    wait_for([&] { return board.pin(board.j[1], 0)->is_tagged(); });
    step([&] {
        // Net X's pins, not net Y's.
        EXPECT_TRUE(board.pin(board.u1, 0)->is_tagged());
        EXPECT_FALSE(board.pin(board.u1, 1)->is_tagged());
        EXPECT_FALSE(board.pin(board.j[2], 0)->is_tagged());
        pcb_editor.untag_all();
        modes_toolbar_select(5);
        post_command(0x100);
    });
    CONNECTION* y = nullptr;
    step([&] {
        ASSERT_EQ(pcb_editor.picker_pane, picker_panes.nets);
        y = connection_between(board.pin(board.u1, 1), board.pin(board.j[2], 0));
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->kind(), CONNECTION_OPEN);
        ASSERT_GE(picker_panes.nets->select("Y", 1), 0);
        platform_test::inject_click(pane_button_point(*picker_panes.nets, 0));
    });
    wait_for([&] { return y->kind() == CONNECTION_TAGGED; });
    step([&] {
        CONNECTION* x = connection_between(board.pin(board.u1, 0), board.pin(board.j[1], 0));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->kind(), CONNECTION_OPEN);
        // Read-only: the components pane's button is disabled, the nets pane's is not.
        pcb_editor.read_only = 1;
        modes_toolbar_select(7);
        post_command(0x100);
    });
    step([&] {
        EXPECT_FALSE(IsWindowEnabled(picker_panes.components->buttons[0]->hwnd));
        modes_toolbar_select(6);
        post_command(0x100);
    });
    step([&] {
        EXPECT_TRUE(IsWindowEnabled(picker_panes.nets->buttons[0]->hwnd));
        pcb_editor.read_only = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickpanes")), 0);
}

TEST_F(EditorRun, TheRatsnestModeTagsDeletesAddsAndMovesConnections) {
    PICKBOARD board;
    PADREC *u1a = nullptr, *j1 = nullptr, *j3 = nullptr;
    POINT pin_a{0, 0}, pin_b{0, 0};
    step([&] {
        board.build(artifact("pickratsnest.SDF"));
        u1a = board.pin(board.u1, 0);
        j1 = board.pin(board.j[1], 0);
        j3 = board.pin(board.j[3], 0);
        modes_toolbar_select(5);
        post_command(0x100);
    });
    step([&] {
        ASSERT_NE(connection_between(u1a, j1), nullptr);
        // The first right click tags the pin's connection.
        click_board(j1->centre(), WM_RBUTTONDOWN);
    });
    step([&] {
        ASSERT_NE(connection_between(u1a, j1), nullptr);
        EXPECT_EQ(connection_between(u1a, j1)->kind(), CONNECTION_TAGGED);
        // A tagged connection of a named net cannot be carried to another pin.
        click_board(j1->centre());
        click_board(j3->centre());
    });
    step([&] {
        EXPECT_EQ(status_text(), "The connection belongs to a named net and cannot be moved to another pin.");
        EXPECT_NE(connection_between(u1a, j1), nullptr);
        EXPECT_EQ(j3->net, nullptr);
        // Now all of the pin's connections are tagged: the next right click deletes them.
        click_board(j1->centre(), WM_RBUTTONDOWN);
    });
    step([&] {
        // The line goes; a user-named net keeps its pins.
        EXPECT_EQ(connection_between(u1a, j1), nullptr);
        EXPECT_EQ(u1a->net, j1->net);
        pin_a = u1a->centre();
        pin_b = j1->centre();
        post_command(0x41); // undo
    });
    step([&] {
        // Undo rebuilds the board: the pins are found again by place.
        PADREC* a = object_list.pin_at(LAYERSET(0xFFFFFFFFu), pin_a.x, pin_a.y);
        PADREC* b = object_list.pin_at(LAYERSET(0xFFFFFFFFu), pin_b.x, pin_b.y);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->net, b->net);
        EXPECT_NE(connection_between(a, b), nullptr);
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickratsnest")), 0);
}

TEST_F(EditorRun, TheRatsnestModeJoinsTwoPinsWithARubberBandAndCarriesTheConnection) {
    PICKBOARD board;
    PADREC *j3 = nullptr, *j4 = nullptr, *j5 = nullptr;
    step([&] {
        board.build(artifact("pickjoin.SDF"));
        j3 = board.pin(board.j[3], 0);
        j4 = board.pin(board.j[4], 0);
        j5 = board.pin(board.j[5], 0);
        modes_toolbar_select(5);
        post_command(0x100);
    });
    step([&] {
        EXPECT_EQ(j3->net, nullptr);
        // A click on J3 starts the band; the click on J4 ends it.
        click_board(j3->centre());
        click_board(j4->centre());
    });
    step([&] {
        ASSERT_NE(j3->net, nullptr);
        EXPECT_EQ(j3->net, j4->net);
        EXPECT_TRUE(net_is_unnamed(j3->net));
        pcb_editor.redraw_changes();
        ASSERT_NE(connection_between(j3, j4), nullptr);
        // Tagged, the connection is carried from J4 to J5.
        click_board(j4->centre(), WM_RBUTTONDOWN);
    });
    step([&] {
        ASSERT_NE(connection_between(j3, j4), nullptr);
        EXPECT_EQ(connection_between(j3, j4)->kind(), CONNECTION_TAGGED);
        click_board(j4->centre());
        click_board(j5->centre());
    });
    step([&] {
        pcb_editor.redraw_changes();
        EXPECT_EQ(connection_between(j3, j4), nullptr);
        EXPECT_NE(j3->net, nullptr);
        EXPECT_EQ(j3->net, j5->net);
        EXPECT_NE(j4->net, j3->net);
        EXPECT_NE(connection_between(j3, j5), nullptr);
        // The hover text names the pin under the pointer.
        char text[200];
        EXPECT_EQ(picker_hover_text(pcb_editor, j5->centre(), text, sizeof text), 1);
        EXPECT_NE(std::string(text).find("KP5"), std::string::npos) << text;
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickjoin")), 0);
}

TEST_F(EditorRun, RenamingATerminalInItsFormAsksFirstAndNoKeepsTheOldReference) {
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "cpt_edit") return false;
        SetDlgItemText(form.hwnd, 301, "KP9");
        SendMessage(GetDlgItem(form.hwnd, 301), EM_SETMODIFY, TRUE, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    PICKBOARD board;
    POINT body{0, 0};
    step([&] {
        board.build(artifact("pickterminal.SDF"));
        ASSERT_NE(board.j[1]->part, nullptr);
        // On the terminal's silk outline, off its pin and labels.
        body = POINT{board.at(board.j[1], 0).x + board.outline(), board.at(board.j[1], 0).y};
        pcb_editor.set_mode(MODE_PICK_COMPONENTS);
    });
    step([&] {
        answer_alerts({1}); // no
        click_board(body);
    });
    step([&] {
        ASSERT_FALSE(alerts.empty());
        EXPECT_NE(alerts.back().find("KP1 is a terminal. Rename it to KP9?"), std::string::npos)
            << alerts.back();
        EXPECT_STREQ(board.j[1]->reference_label.text, "KP1");
        alerts.clear();
        answer_alerts({0}); // yes
        click_board(body);
    });
    step([&] {
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_STREQ(board.j[1]->reference_label.text, "KP9");
        // Not a terminal: no question.
        alerts.clear();
        click_board(POINT{board.at(board.j[2], 0).x + board.outline(), board.at(board.j[2], 0).y});
    });
    step([&] {
        EXPECT_TRUE(alerts.empty());
        EXPECT_STREQ(board.j[2]->reference_label.text, "KP9");
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickterminal")), 0);
}

TEST_F(EditorRun, APinClickedInTheComponentsModeOpensItsPadFormWhichSetsTheZoneConnection) {
    std::string pin_shown, net_shown;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pin_edit") return false;
        char text[300];
        GetDlgItemText(form.hwnd, 301, text, sizeof text);
        pin_shown = text;
        GetDlgItemText(form.hwnd, 303, text, sizeof text);
        net_shown = text;
        // Zone connection: Solid.
        SendMessage(GetDlgItem(form.hwnd, 307), CB_SETCURSEL, 2, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    PICKBOARD board;
    step([&] {
        board.build(artifact("pickpinform.SDF"));
        pcb_editor.set_mode(MODE_PICK_COMPONENTS);
    });
    step([&] {
        EXPECT_EQ(board.pin(board.u1, 1)->flags & PAD_ZONE_CODE, 0u);
        click_board(board.at(board.u1, 1));
    });
    step([&] {
        EXPECT_EQ(pin_shown, "2");
        EXPECT_EQ(net_shown, "Y");
        EXPECT_EQ((board.pin(board.u1, 1)->flags & PAD_ZONE_CODE) >> 12, 2u);
        // The other pin keeps its code.
        EXPECT_EQ(board.pin(board.u1, 0)->flags & PAD_ZONE_CODE, 0u);
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickpinform")), 0);
}

TEST_F(EditorRun, ARatsnestEndDroppedOnAnEquivalentPinSwapsThePins) {
    PICKBOARD board;
    PADREC *a = nullptr, *b = nullptr;
    NET x = nullptr, y = nullptr;
    step([&] {
        board.build(artifact("pickswap.SDF"));
        a = board.pin(board.u1, 0);
        b = board.pin(board.u1, 1);
        x = a->net;
        y = b->net;
        ASSERT_NE(x, y);
        modes_toolbar_select(5);
        post_command(0x100);
    });
    step([&] { click_board(a->centre(), WM_RBUTTONDOWN); });
    step([&] {
        // Pin 1 carried onto pin 2 of the same gate: the two pins exchange their nets (named nets
        // are no obstacle to a swap).
        click_board(a->centre());
        click_board(b->centre());
    });
    step([&] {
        EXPECT_EQ(a->net, y);
        EXPECT_EQ(b->net, x);
        pcb_editor.redraw_changes();
        EXPECT_NE(connection_between(a, board.pin(board.j[2], 0)), nullptr);
        EXPECT_NE(connection_between(b, board.pin(board.j[1], 0)), nullptr);
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickswap")), 0);
}

TEST_F(EditorRun, ABlockDeleteThatEmptiesANetTakesItOffTheNetsPane) {
    PICKBOARD board;
    PADREC *j3 = nullptr, *j4 = nullptr;
    std::string joined;
    step([&] {
        board.build(artifact("pickblockdelete.SDF"));
        j3 = board.pin(board.j[3], 0);
        j4 = board.pin(board.j[4], 0);
        modes_toolbar_select(5);
        post_command(0x100);
    });
    step([&] {
        click_board(j3->centre());
        click_board(j4->centre());
    });
    step([&] {
        ASSERT_NE(j3->net, nullptr);
        joined = j3->net;
        EXPECT_TRUE(pane_lists(*picker_panes.nets, joined));
        pcb_editor.redraw_changes();
        click_board(j4->centre(), WM_RBUTTONDOWN);
    });
    step([&] {
        CONNECTION* c = connection_between(j3, j4);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->kind(), CONNECTION_TAGGED);
        // The block: a tag box round the two pins; deleting it deletes the tagged connection.
        BOX around = BOX::from_corners(j3->centre(), j4->centre());
        around.inflate(board.step / 2);
        pcb_editor.tag_box = around;
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(j3->net, nullptr);
        EXPECT_EQ(j4->net, nullptr);
        EXPECT_EQ(net_table.find_net(joined.c_str()), nullptr);
        EXPECT_FALSE(pane_lists(*picker_panes.nets, joined)) << "the emptied net is still listed";
        EXPECT_TRUE(pane_lists(*picker_panes.nets, "X"));
    });
    EXPECT_EQ(run("/Q " + sample_copy("pickblockdelete")), 0);
}

TEST_F(EditorRun, ThePickerPaneHoldsOnlyTheDesignsOwnPartsOnceAnotherDesignTakesItsPlace) {
    const std::string board = sample_copy("pickreplaced");
    PICKBOARD first;
    auto listed_part = [] {
        const void* item = picker_panes.components->current();
        for (int32_t i = 0; i < netlist_parts.count(); ++i)
            if (netlist_parts.at(i) == item) return true;
        return item == nullptr;
    };
    for (const std::string& command : {std::string("NEW"), "LOAD " + board}) {
        step([&] {
            first = PICKBOARD{};
            first.build(artifact("pickreplaced.SDF"));
            modes_toolbar_select(7);
            post_command(0x100);
        });
        step([&, command] {
            ASSERT_EQ(pcb_editor.picker_pane, picker_panes.components);
            ASSERT_GE(picker_panes.components->select("QA1", 1), 0);
            EXPECT_EQ(dde_execute(pcb_editor, command.c_str()), 1) << command;
            // The parts of the design before are gone: the pane neither lists nor answers them.
            EXPECT_EQ(pcb_editor.mode, MODE_PICK_COMPONENTS) << command;
            ASSERT_TRUE(listed_part()) << command;
            EXPECT_FALSE(pane_lists(*picker_panes.components, "QA1")) << command;
        });
    }
    EXPECT_EQ(run("/Q " + board), 0);
}
