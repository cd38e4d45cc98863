// The report windows of the checks, headless with injected clicks: the rows the design rule
// check leaves, what a click, a double click and a selection post to the main window, label
// editing refused, and closing that deletes the markers; the connectivity window's double click.
// A screenshot of the design-rule window goes to build/artifacts/routing/.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/window.h"
#include "forms/windowclasses.h"
#include "layout/connectionlist.h"
#include "layout/designdoc.h"
#include "layout/tests/design_fixture.h"
#include "platform/commctrl.h"
#include "platform/platform_test.h"
#include "routing/drccheck.h"
#include "routing/drcerrors.h"
#include "routing/drcmarker.h"
#include "routing/routinghooks.h"
#include "routing/tests/mainwindow.h"
#include "routing/tests/markers.h"

namespace {

// The main window: records what the report windows post to it.
class MAINWINDOW : public TESTMAINWINDOW {
public:
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == MSG_ZOOM_TO_POINTS) {
            const auto* p = reinterpret_cast<const POINT*>(wparam);
            zoomed.assign(p, p + 2);
        } else if (message == MSG_GO_TO_MARKER) {
            went.push_back({wparam, lparam});
        } else if (message == WM_COMMAND) {
            commands.push_back(wparam);
        }
        return WINDOW::handle_message(window, message, wparam, lparam);
    }
    std::vector<POINT> zoomed;
    std::vector<std::pair<WPARAM, LPARAM>> went;
    std::vector<WPARAM> commands;
};

std::string cell(HWND list, int row, int column) {
    char text[80] = "";
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

POINT row_point(HWND list, int row) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
}

class ERRORWINDOWS : public DESIGN {
protected:
    void SetUp() override {
        DESIGN::SetUp();
        strategy_table.make("SIGNAL");
        a_ = net_table.intern("A");
        b_ = net_table.intern("B");
        platform_test::reset_input();
    }
    void TearDown() override {
        close_check_windows();
        drc_errors().destroy_window();
        conn_errors().destroy_window();
        platform_test::pump_messages();
        DESIGN::TearDown();
    }

    MAINWINDOW main_;
    DESIGNDOC doc_;
    NET a_ = nullptr, b_ = nullptr;
};

} // namespace

TEST_F(ERRORWINDOWS, TheDesignRuleWindowListsTheMarkersAndClosingDeletesThem) {
    ASSERT_EQ(drc_errors().create_window(main_.hwnd), 1);
    HWND window = drc_errors().hwnd, list = drc_errors().list();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden";
    char title[64];
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Design Rule Errors");
    // A third of the main window's client area, 8 pixels in from its top right corner.
    RECT client, placed;
    GetClientRect(main_.hwnd, &client);
    GetWindowRect(window, &placed);
    POINT corner{client.right, client.top};
    ClientToScreen(main_.hwnd, &corner);
    EXPECT_EQ(placed.right - placed.left, client.right / 3);
    EXPECT_EQ(placed.left, corner.x - client.right / 3 - 8);
    EXPECT_EQ(placed.top, corner.y + 8);

    free_pad(0, 0, 2, LAYERSET(0u), a_);
    free_pad(101600, 0, 2, LAYERSET(0u), b_);
    track(0, {{0, 500000}, {500000, 500000}}, a_);
    track(0, {{0, 540000}, {500000, 540000}}, b_);
    drc_run(doc_);
    platform_test::pump_messages();
    EXPECT_TRUE(IsWindowVisible(window)) << "shown when the first row arrives";
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(list, 0, 0), "PAD-PAD");
    EXPECT_EQ(cell(list, 0, 1), "10.00th");
    EXPECT_EQ(cell(list, 0, 2), "0.00th");
    EXPECT_EQ(cell(list, 1, 0), "TRACE-TRACE");
    EXPECT_EQ(cell(list, 1, 2), "5.75th");
    std::filesystem::create_directories(std::string(QUOR_ARTIFACTS_DIR) + "/routing");
    EXPECT_TRUE(platform_test::save_window_image(window, std::string(QUOR_ARTIFACTS_DIR) +
                                                             "/routing/drc_errors.png"));

    // A click selects the row, which tags its marker and asks for a redraw, and asks the main
    // window to bring the marker into view; a double click asks with the zoom.
    DRCMARKER* second = drc_errors().marker_at(1);
    platform_test::inject_click(row_point(list, 1));
    platform_test::pump_messages();
    EXPECT_TRUE(second->tagged);
    ASSERT_FALSE(main_.went.empty());
    EXPECT_EQ(main_.went.back(), (std::pair<WPARAM, LPARAM>{0, static_cast<LPARAM>(second->serial)}));
    EXPECT_EQ(find_drc_marker(static_cast<uint32_t>(main_.went.back().second)), second);
    EXPECT_FALSE(main_.commands.empty());
    EXPECT_EQ(main_.commands.back(), COMMAND_REDRAW);
    platform_test::inject_click(row_point(list, 1));
    platform_test::pump_messages();
    EXPECT_EQ(main_.went.back().first, MARKER_ZOOM);
    // Selecting the other row untags this marker.
    platform_test::inject_click(row_point(list, 0));
    platform_test::pump_messages();
    EXPECT_FALSE(second->tagged);
    EXPECT_TRUE(drc_errors().marker_at(0)->tagged);

    // Label editing is refused.
    SendMessage(list, LVM_EDITLABEL, 0, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);

    // Deleting one marker on the board removes exactly its row.
    const uint32_t gone = second->serial;
    second->detach();
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(cell(list, 0, 0), "PAD-PAD");
    main_.went.clear();
    EXPECT_EQ(find_drc_marker(gone), nullptr) << "a posted serial of a deleted marker finds nothing";

    // Closing hides the window, deletes every marker from the board and asks for a redraw.
    main_.commands.clear();
    SendMessage(window, WM_CLOSE, 0, 0);
    platform_test::pump_messages();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(drc_errors().count(), 0);
    EXPECT_EQ(live_markers(), 0);
    EXPECT_EQ(main_.commands, std::vector<WPARAM>{COMMAND_REDRAW});
}

TEST_F(ERRORWINDOWS, TheConnectivityWindowShowsAPairOnADoubleClick) {
    ASSERT_EQ(conn_errors().create_window(main_.hwnd), 1);
    HWND window = conn_errors().hwnd, list = conn_errors().list();
    auto* u1 = new TESTOBJECT(BOX(-1000, -1000, 1000, 1000), "U1");
    u1->add_pins({{0, 0}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(u1);
    auto* u2 = new TESTOBJECT(BOX(499000, -1000, 501000, 1000), "U2");
    u2->add_pins({{500000, 0}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(u2);
    auto* u3 = new TESTOBJECT(BOX(-1000, 299000, 1000, 301000), "U3");
    u3->add_pins({{0, 300000}}, 0, LAYERSET_ALL_COPPER);
    object_list.add(u3);
    u1->pin(0)->net = u2->pin(0)->net = a_;
    auto* missing = new CONNECTION(u1->pin(0), u2->pin(0));
    connection_list.add(missing);
    TRACK* joining = track(0, {{0, 0}, {0, 300000}});

    conn_errors().add_missing(u1->pin(0), u2->pin(0));
    conn_errors().add_extra(u1->pin(0), u3->pin(0));
    EXPECT_TRUE(IsWindowVisible(window));
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(list, 0, 0), "Missing");
    EXPECT_EQ(cell(list, 0, 1), "U1:1");
    EXPECT_EQ(cell(list, 0, 2), "U2:1");
    EXPECT_EQ(cell(list, 1, 0), "Extra");

    // Missing: both pins and the connection between them tagged; the main window shown both.
    const POINT at = row_point(list, 0);
    platform_test::inject_click(at);
    platform_test::inject_click(at);
    platform_test::pump_messages();
    EXPECT_TRUE(u1->pin(0)->is_tagged());
    EXPECT_TRUE(u2->pin(0)->is_tagged());
    EXPECT_EQ(missing->kind(), CONNECTION_TAGGED);
    EXPECT_EQ(main_.zoomed, (std::vector<POINT>{{0, 0}, {500000, 0}}));
    // Extra: what joins the two pins is tagged, and the earlier tags are gone.
    const POINT extra = row_point(list, 1);
    platform_test::inject_click(extra);
    platform_test::inject_click(extra);
    platform_test::pump_messages();
    EXPECT_TRUE(joining->is_tagged());
    EXPECT_TRUE(u3->pin(0)->is_tagged());
    EXPECT_FALSE(u2->pin(0)->is_tagged());
    EXPECT_EQ(missing->kind(), CONNECTION_OPEN);
    EXPECT_EQ(main_.zoomed, (std::vector<POINT>{{0, 0}, {0, 300000}}));

    // Closing hides the window and empties it.
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ERRORWINDOWS, ClosingTheCheckWindowsWhenTheDesignIsCleared) {
    ASSERT_EQ(drc_errors().create_window(main_.hwnd), 1);
    free_pad(0, 0, 2, LAYERSET(0u), a_);
    free_pad(101600, 0, 2, LAYERSET(0u), b_);
    drc_run(doc_);
    ASSERT_EQ(live_markers(), 1);
    close_check_windows();
    EXPECT_FALSE(IsWindowVisible(drc_errors().hwnd));
    EXPECT_EQ(live_markers(), 0);
    EXPECT_EQ(SendMessage(drc_errors().list(), LVM_GETITEMCOUNT, 0, 0), 0);
}
