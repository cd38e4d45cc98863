// The colour controls: colours from the parameter text, the palette popup under the control (a
// picked cell, the colour dialogue through "OTHER", a click outside closing it), the paper
// colour's word, the palette box's sets and the custom colours kept in the settings.
#include <cstring>

#include "core/registry.h"
#include "forms/colourctl.h"
#include "forms/tests/controlfixture.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"

namespace {

// Each test first queues with drive() what should happen inside the popup and then makes the click
// or key press that opens it, because that click or key press returns only after the popup has
// closed. The checks after it therefore see the final state. Messages sent to the form are
// collected by RECORDINGCALLBACK and read back through heard().
class ColourTest : public ControlTest {
protected:
    // The settings are pointed at a scratch file before the deletion, so that the deletion acts on
    // that file. The list of heard messages is shared between tests and is emptied here; otherwise
    // the exact counts below would include messages of an earlier test.
    void SetUp() override {
        ControlTest::SetUp();
        registry_open_file((scratch_subdir("colours") + "/settings.reg").c_str());
        settings_delete_key(nullptr);
        register_form_callback("TC_COLOURS", RECORDINGCALLBACK::callback);
        register_form_callback("TC_PALETTE", RECORDINGCALLBACK::callback);
        RECORDINGCALLBACK::heard().clear();
    }
    // The dialogue driver may hold references to locals of the test body, which are gone by now,
    // so it is removed before the base class tears the rest down.
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        settings_delete_key(nullptr);
        ControlTest::TearDown();
    }
    // Opens the colour form with the swatch's and the button's variables.
    std::unique_ptr<FORM> colours() {
        // The order must match the arguments the form text refers to: the swatch's variable, the
        // plain colour shown by GIVEN, the button's variable, the button's paper colour, and the
        // variable of the control under the popup. The form writes into these members, so it must
        // be destroyed before the fixture; the tests hold it in a local for that reason.
        return open("TC_COLOURS", {&swatch_, FORMARG(0x123456), &button_, FORMARG(0xC0C0C0), &under_});
    }
    // Clicks a point of a window's client area (screen input).
    static void click_at(HWND window, POINT client) {
        // The window serves only to convert the point, which is a copy and can be changed in
        // place. The injected press and release name no window, so the position alone decides
        // where they land.
        ClientToScreen(window, &client);
        platform_test::inject_mouse(WM_LBUTTONDOWN, client);
        platform_test::inject_mouse(WM_LBUTTONUP, client);
    }
    // While the popup runs: clicks a cell of its palette box.
    void pick_cell(int cell) {
        // The cell number is captured by value because the lambda runs after pick_cell has
        // returned.
        drive([cell](FORM& popup) {
            if (std::strcmp(popup.template_name, "PALETTEPOPUP") != 0) return;
            auto* box = dynamic_cast<PALETTEBOX*>(popup.control_by_name("PALETTE"));
            // A failing ASSERT leaves the lambda only; the test body goes on and fails at its own
            // checks.
            ASSERT_NE(box, nullptr);
            const RECT r = box->cell_rect(cell);
            click_at(box->hwnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        });
    }
    // While the popup runs: presses "OTHER".
    void press_other() {
        drive([](FORM& popup) {
            if (std::strcmp(popup.template_name, "PALETTEPOPUP") != 0) return;
            HWND other = GetDlgItem(popup.hwnd, PALETTE_OTHER);
            RECT r;
            // A client rectangle starts at 0,0, so half of right and bottom is the middle of the
            // button.
            GetClientRect(other, &r);
            click_at(other, POINT{r.right / 2, r.bottom / 2});
        });
    }
    // The start values differ from the colours picked later, so a variable that was not written
    // shows up.
    uint32_t swatch_ = 0x00FF00;
    uint32_t button_ = 0x0000FF;
    uint8_t under_ = 0;
};

// A control of another class gives null. Most tests use the result unchecked and so rely on the
// form text declaring that name with this class.
COLOURBTN* button_of(FORM& f, const char* name) {
    return dynamic_cast<COLOURBTN*>(f.control_by_name(name));
}
EDITCOLOUR* swatch_of(FORM& f, const char* name) {
    return dynamic_cast<EDITCOLOUR*>(f.control_by_name(name));
}

} // namespace

TEST_F(ColourTest, ColoursFromTheParameterText) {
    // Emptied before the form is opened, since the errors checked below are recorded while its
    // text is read.
    recorded().errors.clear();
    auto f = colours();
    struct CASE {
        const char* name;
        COLORREF colour;
    };
    // 0xFF is pure red (0x00BBGGRR); a bound swatch shows its variable; a bad colour keeps black.
    const CASE cases[] = {{"SWATCH", 0x00FF00},
                          {"RED", 0x0000FF},
                          {"DECIMAL", 0x00FF00},
                          {"GIVEN", 0x123456},
                          {"BAD", 0x000000}};
    for (const CASE& c : cases) {
        EDITCOLOUR* s = swatch_of(*f, c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->colour, c.colour) << c.name;
    }
    EXPECT_EQ(swatch_of(*f, "RED")->palette_flags, 0x3);
    // Both errors go into one text, so they are looked for inside it and not compared with the
    // whole.
    EXPECT_NE(recorded().errors.find("Unknown palette flag [Q]!"), std::string::npos) << recorded().errors;
    EXPECT_NE(recorded().errors.find("'purple' is not a colour"), std::string::npos) << recorded().errors;
    EXPECT_EQ(button_of(*f, "BUTTON")->colour, 0x0000FF);
    // The paper colour comes from the fourth argument given in colours().
    EXPECT_EQ(button_of(*f, "BUTTON")->paper, 0xC0C0C0);
    EXPECT_EQ(button_of(*f, "NARROW")->colour, PALETTE_PAPER);
    EXPECT_EQ(button_of(*f, "NARROW")->closest, 0);
    // Without a paper colour the member holds -1, which no 0x00BBGGRR value equals.
    EXPECT_EQ(button_of(*f, "NOPAPER")->paper, -1);
    // The button (261) and control 256 must give the same answer, by which the dialogue's keyboard
    // handling learns what input a control wants.
    EXPECT_EQ(SendMessage(item(*f, 261), WM_GETDLGCODE, 0, 0), 0xA0);
    EXPECT_EQ(SendMessage(item(*f, 256), WM_GETDLGCODE, 0, 0), 0xA0);
}

TEST_F(ColourTest, PaperWordFitsTheSwatch) {
    auto f = colours();
    COLOURBTN* b = button_of(*f, "NARROW");
    struct CASE {
        int width;
        const char* word;
    };
    for (const CASE& c : {CASE{30, "P"}, CASE{100, "(paper)"}}) {
        // SWP_NOMOVE makes the two zeros for the position meaningless; the width alone changes
        // between the cases.
        SetWindowPos(b->hwnd, nullptr, 0, 0, c.width, 24, SWP_NOMOVE | SWP_NOZORDER);
        InvalidateRect(b->hwnd, nullptr, FALSE);
        // UpdateWindow paints at once when part of the window is invalid. Without the two calls
        // shown_text could still hold the word of the previous width.
        UpdateWindow(b->hwnd);
        EXPECT_EQ(b->shown_text, c.word) << c.width;
        if (c.width == 30) {
            EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("colour_buttons.png")));
        }
    }
}

TEST_F(ColourTest, PickedCellBecomesTheColour) {
    auto f = colours();
    COLOURBTN* b = button_of(*f, "BUTTON");
    bool saw_popup = false;
    RECT popup_rect{}, button_rect{};
    // Taken before the click, as the position of the popup is checked against it.
    GetWindowRect(b->hwnd, &button_rect);
    // Capturing by reference is sound here because the popup runs inside click(), while these
    // locals are alive.
    drive([&](FORM& popup) {
        if (std::strcmp(popup.template_name, "PALETTEPOPUP") != 0) return;
        saw_popup = true;
        GetWindowRect(popup.hwnd, &popup_rect);
        // Handles the waiting messages, paints among them, before the picture is taken.
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(popup.hwnd, forms_artifact("palette_popup.png")));
        auto* box = dynamic_cast<PALETTEBOX*>(popup.control_by_name("PALETTE"));
        ASSERT_NE(box, nullptr);
        // The standard colours, the program's 16 custom ones and the paper cell.
        EXPECT_EQ(box->cell_count(), static_cast<int>(standard_colours().size()) + 16 + 1);
        const RECT r = box->cell_rect(7); // pure red
        click_at(box->hwnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    // The button's variable starts as red, the colour that will be picked. Starting from green
    // makes the pick a real change.
    b->set_colour(0x00FF00);
    click(b->hwnd);
    ASSERT_TRUE(saw_popup);
    // Under the control's lower left corner.
    EXPECT_EQ(popup_rect.left, button_rect.left - 1);
    // The popup sits one pixel left of the button and two below it; a button with left 100 and
    // bottom 50 puts it at 99, 52.
    EXPECT_EQ(popup_rect.top, button_rect.bottom + 2);
    EXPECT_EQ(b->colour, 0x0000FF);
    EXPECT_EQ(button_, 0x0000FFu); // D stores at once
    const auto changed = heard(DM_COLOURCHANGED);
    // Exactly one message, from the pick; the set_colour call before it sends none.
    ASSERT_EQ(changed.size(), 1u);
    // The first value is the control's id and the second its new colour.
    EXPECT_EQ(changed[0].first, 261u);
    EXPECT_EQ(changed[0].second, 0x0000FF);
    EXPECT_EQ(GetFocus(), b->hwnd);

    // The paper cell gives the paper colour's value.
    const int paper_cell = static_cast<int>(standard_colours().size()) + 16;
    // Cells are numbered through the sets in order: standard colours, 16 custom ones, then the
    // paper cell. With 40 standard colours it would be cell 56.
    pick_cell(paper_cell);
    click(b->hwnd);
    EXPECT_EQ(b->colour, PALETTE_PAPER);
    EXPECT_EQ(static_cast<int32_t>(button_), PALETTE_PAPER);
}

TEST_F(ColourTest, SwatchOpensThePopupBySpace) {
    auto f = colours();
    EDITCOLOUR* s = swatch_of(*f, "SWATCH");
    pick_cell(0); // black
    // The key press goes to the window with the focus, so the swatch must have it first.
    SetFocus(s->hwnd);
    press_key(VK_SPACE);
    EXPECT_EQ(s->colour, 0x000000u);
    EXPECT_EQ(swatch_, 0x000000u);
    EXPECT_EQ(heard(DM_COLOURCHANGED).size(), 1u);
}

TEST_F(ColourTest, OtherRunsTheColourDialogue) {
    auto f = colours();
    COLOURBTN* b = button_of(*f, "BUTTON");
    b->set_colour(0x0000FF);
    RECORDINGCALLBACK::heard().clear();
    // A cancelled dialogue changes nothing and sends nothing.
    COLORREF started = 0xFFFFFFFF;
    press_other();
    // Two handlers take part in one click: the popup's presses "OTHER", and this one then works
    // the dialogue that opens. Both must be in place before the click.
    platform_test::set_common_dialog_driver([&](HWND dlg, const char* kind) {
        ASSERT_STREQ(kind, "colour");
        // Rebuilds a COLORREF from the three number fields, red in the lowest byte: 255, 0, 0
        // gives 0x0000FF. The start value 0xFFFFFFFF cannot come out of byte-sized fields, so it
        // would reveal a driver that never ran.
        started = static_cast<COLORREF>(GetDlgItemInt(dlg, COLOR_RED, nullptr, FALSE)) |
                  static_cast<COLORREF>(GetDlgItemInt(dlg, COLOR_GREEN, nullptr, FALSE)) << 8 |
                  static_cast<COLORREF>(GetDlgItemInt(dlg, COLOR_BLUE, nullptr, FALSE)) << 16;
        // Posted and not sent, so the dialogue handles it after this driver has returned.
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    click(b->hwnd);
    EXPECT_EQ(started, 0x0000FFu); // it starts at the current colour
    EXPECT_EQ(b->colour, 0x0000FF);
    EXPECT_TRUE(heard(DM_COLOURCHANGED).empty());

    // OK takes the dialogue's colour; a colour added to the custom ones is saved.
    press_other();
    platform_test::set_common_dialog_driver([](HWND dlg, const char*) {
        SetDlgItemInt(dlg, COLOR_RED, 10, FALSE);
        SetDlgItemInt(dlg, COLOR_GREEN, 20, FALSE);
        SetDlgItemInt(dlg, COLOR_BLUE, 30, FALSE);
        // Sent, so the colour is added before the OK queued on the next line is handled.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(COLOR_ADD, BN_CLICKED), 0);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    click(b->hwnd);
    EXPECT_EQ(b->colour, RGB(10, 20, 30));
    ASSERT_EQ(heard(DM_COLOURCHANGED).size(), 1u);
    bool kept = false;
    // The slot that receives the added colour is not fixed by the test, so the 16 are searched.
    for (int i = 0; i < 16; ++i)
        kept = kept || custom_colours()[i] == RGB(10, 20, 30);
    EXPECT_TRUE(kept);
    char text[64] = {};
    bool stored = false;
    for (int i = 0; i < 16 && !stored; ++i) {
        // Room for the longest name, "15", and its terminator.
        char name[4];
        std::snprintf(name, sizeof name, "%d", i);
        settings_get_string("Custom Colours", name, text, sizeof text);
        // The stored form is two-digit hexadecimal in the order red, green, blue: 10, 20, 30
        // become 0x0A, 0x14, 0x1E.
        stored = std::strcmp(text, "(0x0A,0x14,0x1E)") == 0;
    }
    EXPECT_TRUE(stored);
}

TEST_F(ColourTest, ClickOutsideClosesThePopupOnly) {
    auto f = colours();
    COLOURBTN* b = button_of(*f, "BUTTON");
    b->set_colour(0x00FF00);
    HWND under = item(*f, 264);
    bool outside = false;
    drive([&](FORM& popup) {
        if (std::strcmp(popup.template_name, "PALETTEPOPUP") != 0) return;
        RECT r, p;
        GetClientRect(under, &r);
        POINT at{5, r.bottom / 2};
        ClientToScreen(under, &at);
        GetWindowRect(popup.hwnd, &p);
        // The test means something only if the point lies outside the popup, so this is recorded
        // and asserted after the click.
        outside = !PtInRect(&p, at);
        click_at(under, POINT{5, r.bottom / 2});
    });
    click(b->hwnd);
    ASSERT_TRUE(outside);
    EXPECT_EQ(b->colour, 0x00FF00);
    EXPECT_TRUE(heard(DM_COLOURCHANGED).empty());
    // Handles what is still queued, so a click passed on to the control below would have taken
    // effect before the checks.
    pump();
    EXPECT_EQ(SendMessage(under, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(under_, 0);
}

TEST_F(ColourTest, PaletteBoxSets) {
    const COLORREF standard[3] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    const COLORREF custom[2] = {RGB(9, 9, 9), RGB(8, 8, 8)};
    const COLORREF paper = RGB(255, 255, 255);
    int32_t chosen = RGB(9, 9, 9);
    // Two standard colours by count (the third is not read), both custom ones, the paper cell.
    auto f =
        open("TC_PALETTE", {&chosen, form_items(standard, sizeof standard), form_items(custom, sizeof custom),
                            FORMARG(5), form_items(&paper, sizeof paper), FORMARG(1)});
    auto* box = dynamic_cast<PALETTEBOX*>(f->control_by_name("BOX"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->standard.size(), 2u);
    EXPECT_EQ(box->custom.size(), 2u); // a count beyond the array is cut to it
    EXPECT_TRUE(box->has_paper);
    // Cells 0 and 1 are the standard colours, so RGB(9, 9, 9), the first custom one, is cell 2.
    EXPECT_EQ(box->selected, 2); // the bound value's cell
    // With two standard and two custom colours, the custom ones take cells 2 and 3 and the paper
    // cell is 4.
    const RECT first = box->cell_rect(0), custom_first = box->cell_rect(2), paper_cell = box->cell_rect(4);
    EXPECT_EQ(first.left, 3);
    EXPECT_EQ(first.top, 3);
    EXPECT_EQ(first.right - first.left, 11);
    EXPECT_GT(custom_first.top, first.bottom);
    EXPECT_EQ(box->cell_at((paper_cell.left + paper_cell.right) / 2, paper_cell.top + 2), 4);
    // A point on no cell gives -1.
    EXPECT_EQ(box->cell_at(200, 200), -1);
    click_at(box->hwnd, POINT{first.left + 5, first.top + 5});
    pump();
    EXPECT_EQ(chosen, static_cast<int32_t>(RGB(1, 2, 3)));
    // Without E the form goes on.
    EXPECT_TRUE(IsWindowVisible(f->hwnd));
}

TEST_F(ColourTest, CustomColoursFromTheSettings) {
    settings_set_string("Custom Colours", "0", "(0x10,0x20,0x30)");
    settings_set_string("Custom Colours", "1", "not a colour");
    // A marker in the table: text that cannot be read as a colour must leave the entry as it was
    // and report an error naming its number.
    custom_colours()[1] = RGB(1, 1, 1);
    recorded().errors.clear();
    custom_colours_load();
    EXPECT_EQ(custom_colours()[0], RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(custom_colours()[1], RGB(1, 1, 1));
    EXPECT_NE(recorded().errors.find("Custom colour 1"), std::string::npos);
    custom_colours()[2] = RGB(0xAB, 0xCD, 0xEF);
    custom_colours_save();
    char text[64] = {};
    settings_get_string("Custom Colours", "2", text, sizeof text);
    EXPECT_STREQ(text, "(0xAB,0xCD,0xEF)");
}
