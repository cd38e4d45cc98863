// Menu buttons pressed by a user: the menu of the resources library offered to the form first,
// the choice or its absence reported, owner-drawn items left to the frame's drawing, and the
// button drawn with its separator and arrow.
#include "forms/activitybar.h"
#include "forms/formshooks.h"
#include "forms/menubtn.h"
#include "forms/tests/controlfixture.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Plays the user of a menu button: a scripted answer stands in for the popup, clicks and keys go
// to the button, and the callback's record of heard messages shows what the form was told. The
// tests clear that record just before acting, so what they compare comes from one action. The menu
// answer and the callback's answer are shared between tests and are dropped at teardown. Drawing
// is checked apart from this, by painting into a bitmap and reading its pixels.
class MenuButtons : public ControlTest {
protected:
    // A scripted answer may hold references to a test's locals, which are gone by now, so both
    // answers are dropped before the base class tears down.
    void TearDown() override {
        platform_test::set_menu_answer(nullptr);
        RECORDINGCALLBACK::answer() = nullptr;
        ControlTest::TearDown();
    }
    // These live in the fixture because the form gets their addresses. The form is a local of the
    // test body and so is destroyed before them. Their order in the list passed to open matters.
    int32_t count = 0;
    int16_t angle = 0;
    int32_t percent = 0;
    double real = 0;
    int16_t scroll = 0;
    int32_t wide = 0;
    std::unique_ptr<FORM> open_menus() {
        return open("TC_SPINS", {&count, &angle, &percent, &real, &scroll, &wide});
    }
    // Filters by number, both ends included, and keeps the order heard, so a comparison with the
    // result checks the sequence as well as the set.
    static std::vector<UINT> menu_reports() {
        std::vector<UINT> r;
        for (const HEARD& h : RECORDINGCALLBACK::heard())
            if (h.message >= DM_MENUPOPUP && h.message <= DM_MENUCLOSED) r.push_back(h.message);
        return r;
    }
};

// The frame's drawing of owner-drawn menu items, as the editor installs it.
class MENUDRAWING : public FORMSHOOKS {
public:
    // The height is written into the caller's structure; the test later finds 21 there, which
    // shows that the hook received the sender's own structure.
    bool measure_menu_item(MEASUREITEMSTRUCT& item) override {
        item.itemHeight = 21;
        ++measured;
        return true;
    }
    bool draw_menu_item(const DRAWITEMSTRUCT& item) override {
        drawn = item.itemID;
        return true;
    }
    int measured = 0;
    UINT drawn = 0;
};

} // namespace

TEST_F(MenuButtons, TheChoiceOrItsAbsenceIsReportedAndTheFormMayRefuseTheMenu) {
    auto f = open_menus();
    HWND button = item(*f, 290);
    int offered = 0;
    std::vector<std::string> items;
    // The return value is the command chosen, 0 meaning none. The menu's texts are gathered here,
    // while the popup exists.
    platform_test::set_menu_answer([&](HMENU menu) -> UINT {
        ++offered;
        char t[64];
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            GetMenuString(menu, static_cast<UINT>(i), t, sizeof t, MF_BYPOSITION);
            items.push_back(t);
        }
        return 502;
    });
    RECORDINGCALLBACK::heard().clear();
    click(button);
    EXPECT_EQ(offered, 1);
    // Stops the test when there are fewer than two items, since items[1] is read next.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[1], "&Inches") << "the first submenu of the named menu";
    EXPECT_EQ(menu_reports(), (std::vector<UINT>{DM_MENUPOPUP, DM_MENUCOMMAND, DM_MENUCLOSED}));
    auto chosen = heard(DM_MENUCOMMAND);
    ASSERT_EQ(chosen.size(), 1u);
    // The first value is the button's ID, the second the command picked from the menu.
    EXPECT_EQ(chosen[0].first, 290u);
    EXPECT_EQ(chosen[0].second, 502);
    EXPECT_EQ(heard(DM_MENUPOPUP)[0].second, heard(DM_MENUCLOSED)[0].second) << "the same popup";
    // The choice must not arrive a second time as an ordinary command. The empty case is asked
    // first because back() needs an element.
    EXPECT_TRUE(heard(WM_COMMAND).empty() || heard(WM_COMMAND).back().first != 502u);

    // Dismissed without a choice.
    platform_test::set_menu_answer([](HMENU) -> UINT { return 0; });
    RECORDINGCALLBACK::heard().clear();
    // The keyboard way in: the space goes to the focused window, and the reports must frame the
    // menu just as after a click.
    SetFocus(button);
    press_key(VK_SPACE);
    EXPECT_EQ(menu_reports(), (std::vector<UINT>{DM_MENUPOPUP, DM_MENUNONE, DM_MENUCLOSED}));

    // The form answers 1 before the menu is shown: no menu, nothing more reported.
    offered = 0;
    RECORDINGCALLBACK::answer() = [](FORM*, UINT m, WPARAM, LPARAM) { return m == DM_MENUPOPUP ? 1 : 0; };
    RECORDINGCALLBACK::heard().clear();
    click(button);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(menu_reports(), (std::vector<UINT>{DM_MENUPOPUP}));
    RECORDINGCALLBACK::answer() = nullptr;

    // A menu that does not load: nothing shown, no choice, closed.
    RECORDINGCALLBACK::heard().clear();
    click(item(*f, 291));
    EXPECT_EQ(offered, 0);
    // Unlike a refusal, a failed load still reports the end, so a form that tidies up on
    // DM_MENUCLOSED gets its chance.
    EXPECT_EQ(menu_reports(), (std::vector<UINT>{DM_MENUNONE, DM_MENUCLOSED}));
    EXPECT_EQ(GetFocus(), item(*f, 291)) << "the button takes the focus after its menu";
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_UNDEFPUSHBUTTON);
}

TEST_F(MenuButtons, HighlightsAreReportedAndOwnerDrawnItemsGoToTheFramesDrawing) {
    auto f = open_menus();
    HWND button = item(*f, 290);
    RECORDINGCALLBACK::heard().clear();
    // The low word is the item, the high word its flags. The report puts the button's ID in place
    // of the flags and passes the last parameter on unchanged.
    SendMessage(button, WM_MENUSELECT, MAKEWPARAM(503, MF_OWNERDRAW), 0x1234);
    auto selected = heard(DM_MENUSELECT);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first, (290u << 16) | 503u);
    EXPECT_EQ(selected[0].second, 0x1234);

    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = 503;
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = 503;
    // This has to run before the hooks are installed, as it checks the answer without them.
    EXPECT_FALSE(SendMessage(button, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)))
        << "without the frame's drawing the item is the window's own";
    MENUDRAWING frame;
    // The hooks object is a local, so the previous one must be back before the test ends. The
    // checks between use EXPECT, which carries on after a failure.
    FORMSHOOKS* old = set_forms_hooks(&frame);
    EXPECT_TRUE(SendMessage(button, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_TRUE(SendMessage(button, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    set_forms_hooks(old);
    EXPECT_EQ(frame.measured, 1);
    EXPECT_EQ(measure.itemHeight, 21u);
    EXPECT_EQ(frame.drawn, 503u);
}

TEST_F(MenuButtons, TheSeparatorSitsNearerTheEdgeOfANarrowButton) {
    auto f = open_menus();
    auto* b = dynamic_cast<MENUBTN*>(f->control_by_name("MENU"));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(GetWindowLong(b->hwnd, GWL_STYLE) & WS_BORDER, 0);
    for (int width : {40, 120}) {
        MoveWindow(b->hwnd, 10, 10, width, 24, TRUE);
        RECT r;
        GetClientRect(b->hwnd, &r);
        HDC screen = GetDC(b->hwnd);
        // Painting goes to a bitmap, so the pixels can be read even where the window is covered or
        // clipped.
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP image = CreateCompatibleBitmap(screen, r.right, r.bottom);
        HGDIOBJ old = SelectObject(memory, image);
        b->paint(b->hwnd, memory);
        // The offset depends on the client width, not the window's: a client 40 wide has its line
        // at 26, one 118 wide at 98.
        const int separator = r.right - (r.right <= 40 ? 14 : 20);
        EXPECT_EQ(GetPixel(memory, separator, r.bottom / 2), ui_look().shadow) << width;
        EXPECT_EQ(GetPixel(memory, separator + 1, r.bottom / 2), ui_look().highlight) << width;
        EXPECT_EQ(GetPixel(memory, separator, 3), ui_look().face) << "6 pixels short of the top";
        // The arrow, right of the separator, filled dark.
        const int cx = (separator + 2 + r.right) / 2;
        EXPECT_EQ(GetPixel(memory, cx, r.bottom / 2), ui_look().dark_shadow) << width;
        // The bitmap has to leave the context before it can be deleted.
        SelectObject(memory, old);
        DeleteObject(image);
        DeleteDC(memory);
        ReleaseDC(b->hwnd, screen);
    }
}

// Every control kind of the edits and buttons on one form, drawn as the user sees it.
TEST_F(MenuButtons, TheFormOfEveryEditAndButtonAsShown) {
    auto f = open("TC_ALL");
    EXPECT_EQ(recorded().errors, "");
    EnableWindow(item(*f, 402), FALSE);
    HWND bar = item(*f, 420);
    SendMessage(bar, ACTIVITY_START, 200, 0);
    SendMessage(bar, ACTIVITY_SET, 130, 0);
    SetFocus(item(*f, 257));
    // Lets waiting paint messages run, so the picture shows the disabled control, the bar and the
    // focus.
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("edits-and-buttons.png")));
}
