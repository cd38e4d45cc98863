// The page preview: the mapping between the control and the page, the clamps that keep the image
// in the printable area, distances from the paper edges in millimetres and inches, the readout,
// dragging, the context menu and the margins form; controls too small for their border.
#include <cstring>

#include "forms/alert.h"
#include "forms/pagepreview.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"

namespace {

// A4 at 300 dots per inch with 50-dot printer margins and a 1000 x 1000 image.
constexpr int32_t PAPER_W = 2480, PAPER_H = 3508, MARGIN = 50;

// Checks the arithmetic and the handling of a page preview whose page is measured in printer dots
// and whose window is measured in pixels. The fixture opens the form, fixes the preview's size and
// gives it a page and then an image, so the expected numbers can be worked out by hand. From there
// the tests call the mapping and clamping methods directly, or reach them through mouse messages,
// the context menu and the margins form, and read the image position back. Moves made by the user
// are also looked for in the form's record of heard messages.
class PreviewTest : public ControlTest {
protected:
    // The callback is registered before a test opens the form, and the record is emptied so that
    // it starts with this test's messages.
    void SetUp() override {
        ControlTest::SetUp();
        register_form_callback("TC_PREVIEW", RECORDINGCALLBACK::callback);
        RECORDINGCALLBACK::heard().clear();
    }
    void TearDown() override {
        // Goes first because the answer may refer to locals of the finished test.
        platform_test::set_menu_answer(nullptr);
        ControlTest::TearDown();
    }
    // The form with its preview sized to 210 x 307 pixels: a drawing area of 200 x 297.
    std::unique_ptr<FORM> preview_form() {
        auto f = open("TC_PREVIEW");
        preview = dynamic_cast<PAGEPREVIEW*>(f->control_by_name("PAGE"));
        // ASSERT cannot be used in a function that returns a value, so a missing preview is
        // reported here and the tests stop on their own ASSERT.
        EXPECT_NE(preview, nullptr);
        if (preview != nullptr) {
            SetWindowPos(preview->hwnd, nullptr, 0, 0, 210, 307, SWP_NOMOVE | SWP_NOZORDER);
            // The page comes before the image, since placing the image clamps it to the paper and
            // margins known at that moment.
            preview->set_page(PAPER_W, PAPER_H, MARGIN, MARGIN, MARGIN, MARGIN);
            preview->set_image_size(1000, 1000, 100, 100);
        }
        pump();
        return f;
    }
    static void mouse_at(HWND window, UINT message, int x, int y) {
        // The injected mouse takes screen coordinates, so the client point is converted and then
        // finds its window as a real click would.
        POINT p{x, y};
        ClientToScreen(window, &p);
        platform_test::inject_mouse(message, p);
    }
    // Belongs to the form, so it may be used only while the form returned by preview_form is
    // alive.
    PAGEPREVIEW* preview = nullptr;
};

} // namespace

TEST_F(PreviewTest, MappingFitsThePaper) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->area_width(), 200);
    EXPECT_EQ(preview->area_height(), 297);
    // The width decides: 2480 dots on 200 pixels; the paper centred vertically.
    EXPECT_EQ(preview->scale_numerator(), PAPER_W);
    // Width needs 2480 / 200 = 12.4 dots per pixel and height 3508 / 297 = 11.8. The larger ratio
    // wins, or part of the sheet would fall outside the area. At 12.4 the 297 rows cover 3683
    // dots.
    EXPECT_EQ(preview->scale_denominator(), 200);
    EXPECT_EQ(preview->visible_x(), PAPER_W);
    EXPECT_EQ(preview->visible_y(), 3683);
    EXPECT_EQ(preview->offset_x(), 0);
    // The spare height is split evenly: (3508 - 3683) / 2 is -87 in whole dots, so the area begins
    // above the paper.
    EXPECT_EQ(preview->offset_y(), -87);
    struct CASE {
        int cx, cy;
        LONG x, y;
    };
    // A 5-pixel border comes off first. For 105, 155 that leaves 100 and 150 pixels, or 1240 and
    // 1860 dots, and the offset of -87 turns 1860 into 1773.
    for (const CASE& c : {CASE{5, 5, 0, -87}, CASE{205, 5, 2480, -87}, CASE{105, 155, 1240, 1773}}) {
        const POINT p = preview->to_page(c.cx, c.cy);
        EXPECT_EQ(p.x, c.x) << c.cx;
        EXPECT_EQ(p.y, c.y) << c.cy;
    }
    EXPECT_EQ(preview->to_control_x(0), 5);
    EXPECT_EQ(preview->to_control_x(PAPER_W), 205);
    // The paper's top is 87 dots down, 7 pixels at 12.4, plus the border of 5.
    EXPECT_EQ(preview->to_control_y(0), 12);
    // The height decides for a landscape sheet.
    preview->set_page(PAPER_H, 1000, 0, 0, 0, 0);
    // Here 3508 is the width passed in: 17.5 dots per pixel across against 3.4 down.
    EXPECT_EQ(preview->scale_numerator(), PAPER_H);
    EXPECT_EQ(preview->scale_denominator(), 200);
    preview->set_page(1000, 2970, 0, 0, 0, 0);
    // Now the height needs 10 dots per pixel and the width 5, so the ratio comes from the height.
    EXPECT_EQ(preview->scale_numerator(), 2970);
    EXPECT_EQ(preview->scale_denominator(), 297);
    // Zoom 2 shows half the paper.
    preview->zoom_allowed = 1;
    preview->set_zoom(2, 1);
    // (the scroll bars take their room from the area)
    EXPECT_EQ(preview->scale_denominator(), 2 * preview->area_height());
    // Half of 2970, whatever height the scroll bars leave, because the area's height cancels out.
    EXPECT_EQ(preview->visible_y(), 1485);
    preview->set_page(PAPER_W, PAPER_H, MARGIN, MARGIN, MARGIN, MARGIN);
    preview->set_image_size(1000, 1000, 300, 300);
    preview->set_zoom(1, 1);
    InvalidateRect(f->hwnd, nullptr, TRUE);
    pump();
    EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("page_preview.png")));
}

TEST_F(PreviewTest, ClampsKeepTheImageInTheArea) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    struct CASE {
        int32_t width;
        double x;
        int32_t expected;
    };
    // The printable area runs from 50 to 2430, so an image 1000 wide can start at 1430 at most.
    // One 3000 wide cannot fit into 2380 dots and keeps its left edge on the margin.
    const CASE cases[] = {
        {1000, 10, MARGIN},                                         // before the left margin
        {1000, 700.4, 700},                                         // to the closest dot
        {1000, 700.6, 701},  {1000, 5000, PAPER_W - MARGIN - 1000}, // past the right margin
        {3000, 500, MARGIN}, // larger than the area: at the left margin
    };
    for (const CASE& c : cases) {
        // Puts the image back at 300 before each clamp, so a row does not inherit the previous
        // result.
        preview->set_image_size(c.width, 1000, 300, 300);
        preview->clamp_x(c.x);
        EXPECT_EQ(preview->image_x, c.expected) << c.width << " " << c.x;
    }
    preview->set_image_size(1000, 1000, 300, 300);
    // A negative position means no change. Were it clamped like the others, the image would go to
    // 50.
    preview->clamp_x(-5); // ignored
    EXPECT_EQ(preview->image_x, 300);
    // An image larger than the printable area both ways sits at the left and top margins.
    preview->set_image_size(4000, 5000, 700, 900);
    // set_image_size clamps by itself; no separate call is needed after it.
    EXPECT_EQ(preview->image_x, MARGIN);
    EXPECT_EQ(preview->image_y, MARGIN);
    EXPECT_FALSE(preview->check_fit(1));
    // Asked, the warning may be hidden in future with the answer chosen.
    ALERTSEEN seen{};
    // The fixture's own hook is kept and put back before the local that this one refers to goes
    // away.
    ALERTHOOK fixture_hook = set_alert_hook([&seen](const ALERTSEEN& alert) {
        seen = alert;
        return 0;
    });
    // The image still does not fit, yet the answer given through the alert makes the result true.
    EXPECT_TRUE(preview->check_fit(0));
    set_alert_hook(fixture_hook);
    EXPECT_EQ(seen.dialogue_id, "0000ED80");
    EXPECT_TRUE(seen.flags & ALERT_HIDE_CHOSEN);
    // Without the printer's margins the image reaches the paper's edges.
    preview->set_image_size(1000, 1000, 300, 300);
    // The command is a switch: this call turns the margins off, and the same command further down
    // turns them on again.
    preview->command(PREVIEW_PRINTER_MARGINS);
    EXPECT_EQ(preview->printer_margins, 0);
    preview->clamp_x(0);
    preview->clamp_y(5000);
    EXPECT_EQ(preview->image_x, 0);
    EXPECT_EQ(preview->image_y, PAPER_H - 1000);
    EXPECT_TRUE(preview->check_fit(1));
    // Centred in the printable area.
    preview->command(PREVIEW_PRINTER_MARGINS);
    preview->centre(-1);
    EXPECT_EQ(preview->image_x, (PAPER_W - 1000) / 2);
    // The centre is measured from the left margin, not the paper's edge: 740 + 500 - 50 = 1190.
    EXPECT_EQ(preview->image_centre_x(), 500 + (PAPER_W - 1000) / 2 - MARGIN);
    preview->min_right = 150;
    preview->set_page(PAPER_W, PAPER_H, MARGIN, MARGIN, 150, MARGIN);
    preview->centre(-1);
    // With unequal margins the image is centred between them, not on the paper: the area from 50
    // to 2330 has its middle at 1190, so the image starts at 690.
    EXPECT_EQ(preview->image_x, (PAPER_W + MARGIN - 150 - 1000) / 2);
}

TEST_F(PreviewTest, EdgeDistancesInMillimetresAndInches) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    struct CASE {
        int metric;
        char edge;
        double value;
        // -1 marks the direction a row does not check.
        int32_t x, y;
    };
    // 10 mm is 10 / 25.4 * 300 = 118 dots. Right and bottom distances are taken from the far edge
    // and the image's size comes off too: 2480 - 118 - 1000 = 1362. 1 mm would be 12 dots, inside
    // the 50-dot margin.
    const CASE cases[] = {
        {1, 'L', 10, 118, -1}, // 10 mm = 118.1 dots
        {1, 'R', 10, PAPER_W - 118 - 1000, -1},
        {1, 'T', 20, -1, 236},
        {1, 'B', 20, -1, PAPER_H - 236 - 1000},
        {0, 'L', 1, 300, -1}, // 1 inch
        {0, 'B', 0.5, -1, PAPER_H - 150 - 1000},
        {1, 'L', 1, MARGIN, -1}, // inside the margin: clamped
    };
    for (const CASE& c : cases) {
        // The distance carries no unit, so this must be set before the call that converts it.
        preview->metric = c.metric;
        preview->set_edge_distance(c.edge, c.value);
        if (c.x >= 0) {
            EXPECT_EQ(preview->image_x, c.x) << c.edge << c.value;
        }
        if (c.y >= 0) {
            EXPECT_EQ(preview->image_y, c.y) << c.edge << c.value;
        }
    }
}

TEST_F(PreviewTest, ReadoutInMillimetresAndInches) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    preview->metric = 1;
    EXPECT_EQ(preview->position_text(300, 600), "X: 25.4  Y: 50.8 mm");
    preview->metric = 0;
    EXPECT_EQ(preview->position_text(300, 450), "X:1.00  Y:1.50 in");
    // One dot is 0.003 inch and disappears in two decimals.
    EXPECT_EQ(preview->position_text(1, 0), "X:0.00  Y:0.00 in");
    HWND readout = item(*f, 301);
    preview->set_readout(readout);
    SendMessage(preview->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(105, 5));
    // Pixel 105, 5 is page point 1240, -87. Divided by 300 that gives 4.13 and -0.29, negative
    // because the top row of the area lies above the paper.
    EXPECT_EQ(text_of(readout), "X:4.13  Y:-0.29 in");
    // A preview without a window ignores readout updates.
    PAGEPREVIEW copy;
    copy.set_readout(readout);
    copy.show_position(0, 0);
    EXPECT_EQ(text_of(readout), "X:4.13  Y:-0.29 in");
}

TEST_F(PreviewTest, TooSmallOrUnsizedDrawsOnlyTheFrame) {
    auto f = preview_form();
    auto* tiny = dynamic_cast<PAGEPREVIEW*>(f->control_by_name("TINY"));
    ASSERT_NE(tiny, nullptr);
    // The border takes 5 pixels on either side, so even size 10 leaves nothing to draw in. The
    // area is still reported as at least 1, which keeps a divisor from becoming zero.
    for (int size : {0, 4, 10}) {
        SetWindowPos(tiny->hwnd, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER);
        tiny->set_page(PAPER_W, PAPER_H, MARGIN, MARGIN, MARGIN, MARGIN);
        tiny->set_image_size(1000, 1000, 100, 100);
        EXPECT_GE(tiny->area_width(), 1) << size;
        EXPECT_GE(tiny->scale_denominator(), 1) << size;
        InvalidateRect(tiny->hwnd, nullptr, FALSE);
        // Paints at once, while the window still has this size.
        UpdateWindow(tiny->hwnd);
        // No drag starts on it.
        SendMessage(tiny->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        EXPECT_EQ(tiny->dragging, 0) << size;
    }
    // A copy without a window computes on a one-pixel area.
    PAGEPREVIEW copy;
    copy.copy_from(*preview);
    EXPECT_EQ(copy.image_x, preview->image_x);
    // The position is copied but the window is not, which is why the width drops to 1.
    EXPECT_EQ(copy.area_width(), 1);
    EXPECT_EQ(copy.to_page(5, 5).x, copy.offset_x());
}

TEST_F(PreviewTest, DragStopsAtThePrintableEdge) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    preview->set_image_size(1000, 1000, 500, 500);
    // Pressed at page point 1000, 1000, inside an image that covers 500 to 1500 both ways.
    const int start_x = preview->to_control_x(1000), start_y = preview->to_control_y(1000);
    mouse_at(preview->hwnd, WM_LBUTTONDOWN, start_x, start_y);
    pump();
    EXPECT_EQ(preview->dragging, 1);
    // 10 pixels right: 124 dots.
    mouse_at(preview->hwnd, WM_MOUSEMOVE, start_x + 10, start_y);
    pump();
    // 10 pixels at 12.4 dots each, added to the starting 500.
    EXPECT_EQ(preview->image_x, 624);
    // Far past the right and the top: the image stops at the printable edges.
    mouse_at(preview->hwnd, WM_MOUSEMOVE, start_x + 400, start_y - 400);
    pump();
    // The pointer is now outside the window, and the move still counts. 400 pixels would be 4960
    // dots, so both directions end at their limits, 1430 and 50.
    EXPECT_EQ(preview->image_x, PAPER_W - MARGIN - 1000);
    EXPECT_EQ(preview->image_y, MARGIN);
    mouse_at(preview->hwnd, WM_LBUTTONUP, start_x + 400, start_y - 400);
    pump();
    EXPECT_EQ(preview->dragging, 0);
    // The capture has to be given up with the button, or later mouse messages would keep going to
    // the preview.
    EXPECT_NE(GetCapture(), preview->hwnd);
    EXPECT_GE(heard(DM_PREVIEWMOVED).size(), 2u);
    EXPECT_EQ(heard(DM_PREVIEWMOVED)[0].first, 300u);
    // A locked image does not move.
    preview->set_locked(1);
    const int32_t x = preview->image_x;
    mouse_at(preview->hwnd, WM_LBUTTONDOWN, 100, 100);
    mouse_at(preview->hwnd, WM_MOUSEMOVE, 50, 100);
    mouse_at(preview->hwnd, WM_LBUTTONUP, 50, 100);
    pump();
    EXPECT_EQ(preview->image_x, x);
}

TEST_F(PreviewTest, ContextMenuFollowsTheSwitches) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    // Filled in while the popup is open and checked after it has closed.
    struct SEEN {
        bool zoom_item = false, margins_item = false, first_is_separator = false;
        UINT top_state = 0, printer_state = 0;
    } seen;
    // Captured by reference, so changing it later changes the choice without installing a new
    // answer.
    UINT answer = PREVIEW_CENTRE;
    platform_test::set_menu_answer([&](HMENU menu) -> UINT {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        // The type is looked at only if the call succeeded.
        seen.first_is_separator = GetMenuItemInfo(menu, 0, TRUE, &info) && (info.fType & MFT_SEPARATOR);
        // GetMenuState gives -1 for a command that is not in the menu, which is how a left-out
        // item is told from a grey one.
        seen.zoom_item = GetMenuState(menu, PREVIEW_ZOOM_1, MF_BYCOMMAND) != static_cast<UINT>(-1);
        seen.margins_item = GetMenuState(menu, PREVIEW_MARGINS_FORM, MF_BYCOMMAND) != static_cast<UINT>(-1);
        seen.top_state = GetMenuState(menu, PREVIEW_TO_TOP, MF_BYCOMMAND);
        seen.printer_state = GetMenuState(menu, PREVIEW_PRINTER_MARGINS, MF_BYCOMMAND);
        return answer;
    });
    preview->set_image_size(1000, 1000, 100, 100);
    mouse_at(preview->hwnd, WM_RBUTTONDOWN, 50, 50);
    mouse_at(preview->hwnd, WM_RBUTTONUP, 50, 50);
    pump();
    EXPECT_FALSE(seen.zoom_item);
    // With the zoom items left out, no dividing line may remain at the top.
    EXPECT_FALSE(seen.first_is_separator);
    EXPECT_TRUE(seen.margins_item);
    EXPECT_TRUE(seen.printer_state & MF_CHECKED);
    EXPECT_FALSE(seen.top_state & MF_GRAYED);
    EXPECT_EQ(preview->image_x, (PAPER_W - 1000) / 2);
    // Exactly one report, from the centring; setting the page and the image from code sent none.
    EXPECT_EQ(heard(DM_PREVIEWMOVED).size(), 1u);

    // Locked, with zoom and without the margins form.
    preview->set_locked(1);
    preview->zoom_allowed = 1;
    preview->margins_form = 0;
    answer = PREVIEW_TO_LEFT;
    mouse_at(preview->hwnd, WM_RBUTTONDOWN, 50, 50);
    mouse_at(preview->hwnd, WM_RBUTTONUP, 50, 50);
    pump();
    EXPECT_TRUE(seen.zoom_item);
    EXPECT_FALSE(seen.margins_item);
    EXPECT_TRUE(seen.top_state & MF_GRAYED);
    EXPECT_TRUE(seen.printer_state & MF_GRAYED);
    // The command was returned by the menu although the image is locked, so the preview itself has
    // to refuse it: the image stays at 740.
    EXPECT_EQ(preview->image_x, (PAPER_W - 1000) / 2); // refused
}

TEST_F(PreviewTest, MarginsFormEditsACopy) {
    auto f = preview_form();
    ASSERT_NE(preview, nullptr);
    preview->set_image_size(1000, 1000, 100, 100);
    bool ran = false;
    std::string margin_text, paper_text, left_text;
    drive([&](FORM& form) {
        // Leaves forms of other templates alone.
        if (std::strcmp(form.template_name, "PAGEPREVIEW_SETMARGINS") != 0) return;
        ran = true;
        auto* copy = dynamic_cast<PAGEPREVIEW*>(form.control_by_name("PREVIEW"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->image_x, 100);
        // The preview inside the form is marked as such and has its own margins form switched off,
        // so it does not offer the form again.
        EXPECT_EQ(copy->for_margins_form, 1);
        EXPECT_EQ(copy->margins_form, 0);
        // Copied into outer strings, since these controls are gone when the values are compared.
        margin_text = text_of(form.control_by_name("LMARGIN")->hwnd);
        paper_text = text_of(form.control_by_name("PDIMENSIONS")->hwnd);
        left_text = text_of(form.control_by_name("LEFT")->hwnd);
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, forms_artifact("page_margins_form.png")));
        // The bottom-right button, then 20 mm typed as the left distance.
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(0x444, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, 0x444)));
        // SendMessage returns after the button has been handled, so the copy has already moved:
        // 3508 - 50 - 1000 = 2458.
        EXPECT_EQ(copy->image_y, PAPER_H - MARGIN - 1000);
        HWND left = form.control_by_name("LEFT")->hwnd;
        SetFocus(left);
        SetWindowText(left, "20");
        HWND ok = GetDlgItem(form.hwnd, IDOK);
        // Posted, not sent, so this function finishes with the form before OK closes it.
        PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    });
    // Returns after the form has closed, so its effect on the original can be checked right away.
    SendMessage(preview->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 50));
    ASSERT_TRUE(ran);
    // 50 dots at 300 per inch are 4.23 mm, and the image's 100 dots from the left are 8.47 mm.
    EXPECT_EQ(margin_text, "4.23 mm");
    EXPECT_EQ(paper_text, "209.97 x 297.01 mm");
    EXPECT_EQ(left_text, "8.47");
    // The typed 20 mm are 236.2 dots, stored as 236.
    EXPECT_EQ(preview->image_x, 236);
    EXPECT_EQ(preview->image_y, PAPER_H - MARGIN - 1000);
    // Taking the result back must not bring over the two switches that were changed for the copy.
    EXPECT_EQ(preview->margins_form, 1);
    EXPECT_EQ(preview->for_margins_form, 0);

    // Cancelled: nothing changes.
    drive([&](FORM& form) {
        if (std::strcmp(form.template_name, "PAGEPREVIEW_SETMARGINS") != 0) return;
        // A button is pressed first, so the form has had input before it is cancelled.
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(0x411, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, 0x411)));
        PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, IDCANCEL)));
    });
    EXPECT_FALSE(preview->run_margins_form());
    EXPECT_EQ(preview->image_x, 236);
}
