// The tool bars: the orientation arithmetic and the angle text, the bars docked in the running
// frame (with a picture), a Mode tool bar click giving the mode command, the angle edit, and a
// key bound to a disabled button.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/pcbeditor.h"
#include "editor/rebarhost.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editorfixture.h"
#include "forms/numedit.h"
#include "platform/platform_test.h"
#include "view/inputstep.h"

// Angles are in tenths of a degree. Each row starts from an angle and mirror pair and gives the
// pair wanted after one button. The two rotate rows at 2700 and -2700 cover the full turn: 2700 +
// 900 and -2700 - 900 both reach a multiple of 3600, so the remainder is 0. The ORNT_ANGLE_270 row
// wants -900, not 2700, because that is how the command stores three quarters.
TEST(Orientation, ButtonsTurnAndMirrorTheAngle) {
    struct CASE {
        // The mirror is a pair of bits, 1 for x and 2 for y. A mirror button flips its own bit and
        // negates the angle, so ORNT_MIRROR_Y on mirror 3 leaves 1 and turns 900 into -900. The
        // quarter and rotate buttons leave the mirror alone, as the last row shows with mirror 2.
        int button;
        int32_t angle, mirror, want_angle, want_mirror;
    } cases[] = {
        {ORNT_ROTATE_MINUS, 0, 0, -900, 0}, {ORNT_ROTATE_PLUS, 0, 0, 900, 0},
        {ORNT_ROTATE_PLUS, 2700, 0, 0, 0},  {ORNT_ROTATE_MINUS, -2700, 0, 0, 0},
        {ORNT_ANGLE_270, 450, 1, -900, 1},  {ORNT_ANGLE_180, 0, 0, 1800, 0},
        {ORNT_MIRROR_X, 900, 0, -900, 1},   {ORNT_MIRROR_Y, 900, 3, -900, 1},
        {ORNT_ANGLE_0, 1234, 2, 0, 2},
    };
    for (const CASE& c : cases) {
        // The command changes its arguments in place, so it works on copies and the row stays
        // intact for the failure text.
        int32_t a = c.angle, m = c.mirror;
        EXPECT_TRUE(orientation_command(c.button, a, m)) << c.button;
        EXPECT_EQ(a, c.want_angle) << "button " << c.button << " at " << c.angle;
        EXPECT_EQ(m, c.want_mirror) << "button " << c.button << " at " << c.angle;
    }
    int32_t a = 5, m = 0;
    // The angle edit has an id in the bar but is no orientation button, so the command takes its
    // default branch, returns false and leaves the angle at 5.
    EXPECT_FALSE(orientation_command(ORNT_ANGLE_EDIT, a, m));
    EXPECT_EQ(a, 5);
}

TEST(Orientation, TheQuarterShownAndTheAngleTyped) {
    EXPECT_EQ(orientation_quarter_button(-900), ORNT_ANGLE_270);
    EXPECT_EQ(orientation_quarter_button(0), ORNT_ANGLE_0);
    EXPECT_EQ(orientation_quarter_button(1800), ORNT_ANGLE_180);
    EXPECT_EQ(orientation_quarter_button(-2700), ORNT_ANGLE_90);
    EXPECT_EQ(orientation_quarter_button(450), 0);
    struct CASE {
        const char* text;
        bool ok;
        int32_t tenths;
    } cases[] = {{"45", true, 450},    {" -90 ", true, -900}, {"12.34", true, 123}, {"3276.7", true, 32767},
                 {"3276.8", false, 0}, {"-3276.9", false, 0}, {"1e300", false, 0},  {"99999999999", false, 0},
                 {"abc", false, 0},    {"", false, 0},        {"45x", false, 0},    {"nan", false, 0}};
    for (const CASE& c : cases) {
        // The parser may write its result only on success. The start value of -1 is no result
        // wanted in the table, so a refused text that still wrote something would show up.
        int32_t t = -1;
        EXPECT_EQ(parse_angle_text(c.text, t), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(t, c.tenths) << c.text;
        } else {
            EXPECT_EQ(t, -1) << "a refused angle changes nothing: " << c.text;
        }
    }
}

namespace {

// Gives the middle of a button in screen coordinates, ready for the injected mouse messages.
// TB_GETITEMRECT wants a position in the bar and not a command id, hence the lookup first, and its
// rectangle is relative to the control, hence ClientToScreen.
POINT button_centre(const TOOLBAR& bar, int id) {
    const int index = static_cast<int>(SendMessage(bar.control, TB_COMMANDTOINDEX, id, 0));
    RECT r{0, 0, 0, 0};
    SendMessage(bar.control, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(bar.control, &p);
    return p;
}

} // namespace

// Checks the result of create_toolbars and dock_toolbars in the running frame: which host each bar
// sits in, how many buttons it got and whether its pictures were loaded. The steps are carried out
// inside run at the end, so the lambdas may refer to the test's local variables.
TEST_F(EditorRun, TheToolBarsAreDockedInTheFrame) {
    const std::string board = sample_copy("toolbars");
    step([&] {
        ASSERT_NE(file_toolbar, nullptr);
        // The orientation bar needs the cast because a braced list in a range loop must have
        // elements of one type.
        for (TOOLBAR* bar : {file_toolbar, view_toolbar, edit_toolbar, layout_toolbar, selector_toolbar,
                             static_cast<TOOLBAR*>(orientation_toolbar)}) {
            EXPECT_EQ(bar->host, main_frame->top) << bar->title;
            EXPECT_GE(main_frame->top->band_of(*bar), 0) << bar->title;
            EXPECT_TRUE(IsWindowVisible(bar->hwnd)) << bar->title;
        }
        ASSERT_NE(mode_toolbar, nullptr);
        // dock_toolbars picks the left host on a screen narrower than 801 pixels and the right one
        // otherwise, so the test accepts either and does not depend on the machine's display.
        EXPECT_TRUE(mode_toolbar->host == main_frame->right || mode_toolbar->host == main_frame->left);
        // TB_BUTTONCOUNT counts separators too. The file bar has seven buttons and two separators,
        // which makes 9; the view bar has twelve and two, which makes 14. Adding a button or
        // separator to plain_bars means changing the number here.
        EXPECT_EQ(SendMessage(file_toolbar->control, TB_BUTTONCOUNT, 0, 0), 9);
        EXPECT_EQ(SendMessage(view_toolbar->control, TB_BUTTONCOUNT, 0, 0), 14);
        EXPECT_EQ(SendMessage(edit_toolbar->control, TB_BUTTONCOUNT, 0, 0), 11);
        EXPECT_EQ(SendMessage(layout_toolbar->control, TB_BUTTONCOUNT, 0, 0), 9);
        EXPECT_EQ(SendMessage(selector_toolbar->control, TB_BUTTONCOUNT, 0, 0), 5);
        EXPECT_EQ(selector_toolbar->title, "Object Selector Toolbar");
        EXPECT_NE(selector_toolbar->images, nullptr);
        for (int id : {0x31, 0x32, 0x34, 0x35, 0x37})
            EXPECT_TRUE(view_toolbar->has_button(id)) << id;
        for (int id = 0x60; id <= 0x64; ++id)
            EXPECT_TRUE(layout_toolbar->has_button(id)) << id;
        // Eight buttons of the first group, eight pads, nine graphics; separators between groups.
        EXPECT_EQ(SendMessage(mode_toolbar->control, TB_BUTTONCOUNT, 0, 0), 8 + 8 + 9 + 2);
        // The id is 0x1000 plus 16 for each group plus the bit in the group's mask. The third
        // mask, 0x01FF, has bit 8 set, so the ninth graphics button exists; the first mask,
        // 0x00FF, does not, so 0x1000 + 8 is a gap in the numbering.
        EXPECT_TRUE(mode_toolbar->has_button(0x1000 + 32 + 8));
        EXPECT_FALSE(mode_toolbar->has_button(0x1000 + 8));
        EXPECT_NE(file_toolbar->images, nullptr) << "the image strip is in the resources library";
        platform_test::save_window_image(main_window(), artifact("frame_toolbars.png"));
    });
    step([&] {
        // The mode tool bar docked along a side is a column.
        RECT r;
        GetWindowRect(mode_toolbar->hwnd, &r);
        EXPECT_GT(r.bottom - r.top, r.right - r.left);
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Follows a real click through the whole path: the mouse messages reach the tool bar control, its
// WM_COMMAND reaches MODETOOLBAR::pressed, which moves the check and leaves CMD_MODE pending, and
// the editor's loop then takes that and changes its own mode.
TEST_F(EditorRun, AModeButtonClickGivesTheModeCommandWithItsMode) {
    const std::string board = sample_copy("modeclick");
    step([&] {
        ASSERT_NE(mode_toolbar, nullptr);
        EXPECT_EQ(modes_toolbar_value(), 0);
        EXPECT_TRUE(mode_toolbar->button_checked(0x1000));
        const POINT at = button_centre(*mode_toolbar, 0x1000 + 2); // tracks
        platform_test::inject_mouse(WM_MOUSEMOVE, at);
        platform_test::inject_mouse(WM_LBUTTONDOWN, at);
        platform_test::inject_mouse(WM_LBUTTONUP, at);
    });
    // The injected mouse input is handled after the step that sent it, so the test waits until the
    // bar has the new value before the next step looks at the buttons and the editor.
    wait_for([&] { return modes_toolbar_value() == 2; });
    step([&] {
        EXPECT_TRUE(mode_toolbar->button_checked(0x1002));
        EXPECT_FALSE(mode_toolbar->button_checked(0x1000)) << "one button checked at a time";
        EXPECT_EQ(pcb_editor.mode, 2) << "the mode command ran with the new button's mode";
        // Clicking the current one again gives nothing and keeps it checked.
        mode_toolbar->click(0x1002);
        // MODETOOLBAR::pressed returns before it sets pending when the mode is already the current
        // one, so the command is not run a second time.
        EXPECT_EQ(mode_toolbar->pending, 0u);
        EXPECT_TRUE(mode_toolbar->button_checked(0x1002));
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Guards against a mode button's id being taken for another command. The ids clicked are 0x1010,
// 0x1012 and 0x1020, and the low bytes of the first two, 0x10 and 0x12, are also commands on the
// file bar.
TEST_F(EditorRun, APadModeButtonClickChangesTheModeAndNothingElse) {
    const std::string board = sample_copy("padmodeclick");
    std::string name;
    step([&] {
        // Keeps a copy of the design's name from before the clicks, to compare once they have all
        // been handled.
        name = pcb_editor.file_name;
        // Button 16 + n's id ends in 0x01n, the codes of the File commands.
        for (int id : {0x1000 + 16, 0x1000 + 16 + 2, 0x1000 + 32}) {
            const POINT at = button_centre(*mode_toolbar, id);
            platform_test::inject_mouse(WM_MOUSEMOVE, at);
            platform_test::inject_mouse(WM_LBUTTONDOWN, at);
            platform_test::inject_mouse(WM_LBUTTONUP, at);
        }
    });
    // 32 is the mode of the last of the three buttons, so reaching it means that the two earlier
    // clicks have been handled as well.
    wait_for([&] { return modes_toolbar_value() == 32; });
    step([] { post_command(0x30); }); // a turn more for anything the clicks left pending
    step([&] {
        EXPECT_EQ(pcb_editor.mode, 32);
        EXPECT_EQ(std::string(pcb_editor.file_name), name) << "the design was not replaced";
        // The text after << is evaluated only when the check fails, that is when the list has an
        // entry, so front() is not called on an empty list.
        EXPECT_TRUE(alerts.empty()) << alerts.front();
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Walks the whole id range of the mode bar, three groups of 16, and asks for the status text and
// tip of each button found. The mode buttons have no commands of their own: command_info looks up
// CMD_MODE with the button's offset as parameter, and a lookup by the bare id would miss that.
TEST_F(EditorRun, EveryModeButtonHasItsStatusTextAndTip) {
    const std::string board = sample_copy("modetips");
    int buttons = 0;
    step([&] {
        ASSERT_NE(mode_toolbar, nullptr);
        for (int id = 0x1000; id < 0x1000 + 48; ++id) {
            // The masks leave gaps in the range, 0x1008 to 0x100F for example, and those ids have
            // no button to ask about.
            if (!mode_toolbar->has_button(id)) continue;
            ++buttons;
            const CMDLOOKUP* info = mode_toolbar->command_info(id);
            ASSERT_NE(info, nullptr) << std::hex << id;
            const CMDTEXT* status = main_frame->status_of(*info);
            ASSERT_NE(status, nullptr) << std::hex << id;
            EXPECT_EQ(status->text, "Choose the editing mode") << std::hex << id;
            EXPECT_FALSE(info->tooltip == nullptr || info->tooltip->empty()) << std::hex << id;
        }
        // The pointer over a button other than the first puts the text on the status bar.
        main_frame->status_bar->set_help_text(nullptr);
        // Moving the pointer makes the button hot; the bar answers the control's TBN_HOTITEMCHANGE
        // by sending FRAME_COMMAND_INFO to the frame. The help text was cleared just before, so
        // any text found later comes from this move.
        platform_test::inject_mouse(WM_MOUSEMOVE, button_centre(*mode_toolbar, 0x1000 + 4));
    });
    wait_for([&] { return std::strcmp(main_frame->status_bar->help_text(), "") != 0; });
    step([&] {
        // 8 + 8 + 9 buttons, the bits set in the three masks. Without this count the loop would
        // also pass on a bar with no buttons.
        EXPECT_EQ(buttons, 25);
        EXPECT_STREQ(main_frame->status_bar->help_text(), "Choose the editing mode");
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Takes the orientation bar through a button click, a good angle, a bad one and Escape, by calling
// its methods directly, and then checks that the edit holds the focus over a turn of the loop.
TEST_F(EditorRun, TheAngleEditTakesATypedAngleAndRefusesABadOne) {
    const std::string board = sample_copy("angle");
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        bar.click(ORNT_ROTATE_MINUS);
        EXPECT_EQ(bar.angle, -900);
        EXPECT_EQ(bar.angle_text(), "-90");
        // The stored angle is -900; adding a full turn gives 2700, three quarters past
        // ORNT_ANGLE_0.
        EXPECT_TRUE(bar.button_checked(ORNT_ANGLE_270)) << "-90 degrees shows as 270";
        EXPECT_EQ(bar.poll(), CMD_ORIENTATION);
        // Setting the text alone changes neither the angle nor the pending command; enter_angle is
        // what reads it back and stores 450.
        bar.set_angle_text("45");
        EXPECT_EQ(bar.enter_angle(), 1);
        EXPECT_EQ(bar.angle, 450);
        // 450 is not a whole number of quarters, so set_orientation releases all four quarter
        // buttons.
        for (int id = ORNT_ANGLE_0; id <= ORNT_ANGLE_270; ++id)
            EXPECT_FALSE(bar.button_checked(id)) << id;
        EXPECT_EQ(bar.poll(), CMD_ORIENTATION);
        bar.set_angle_text("ninety");
        EXPECT_EQ(bar.enter_angle(), 0);
        EXPECT_EQ(bar.angle, 450) << "the old angle stays";
        EXPECT_STREQ(main_frame->status_bar->message(), "Invalid Angle");
        // A refused text leaves nothing pending, so the editor does not see an orientation command
        // for it.
        EXPECT_EQ(bar.poll(), 0u);
        bar.escape_angle();
        // Escape writes the stored angle back over the rejected text: 450 tenths shows as 45.
        EXPECT_EQ(bar.angle_text(), "45");
        bar.click(ORNT_MIRROR_Y);
        // Mirroring negates the angle, 450 to -450. Since -450 is no quarter turn, set_orientation
        // stores it only while odd_angles is set, so this line relies on that flag too.
        EXPECT_EQ(bar.angle, -450);
        EXPECT_TRUE(bar.button_checked(ORNT_MIRROR_Y));
        // Typing into the edit: its keys are its own and the loop's turns leave it the focus.
        ASSERT_NE(bar.edit, nullptr);
        SetFocus(bar.edit->hwnd);
        EXPECT_EQ(SendMessage(main_window(), INPUT_KEY_QUERY, '4', 0), 1);
        post_command(0x30); // redraw
    });
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        EXPECT_EQ(GetFocus(), bar.edit->hwnd) << "a loop turn took the focus from the typed angle";
        EXPECT_STREQ(main_frame->status_bar->message(), "Invalid Angle") << "gone before it was seen";
        bar.set_angle_text("30");
        EXPECT_EQ(bar.enter_angle(), 1);
        EXPECT_NE(GetFocus(), bar.edit->hwnd) << "Enter gives the keyboard back";
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Sends real keystrokes to the angle edit, unlike the test before it. Each step sets the focus and
// injects a key, and the step after it looks at where the focus went, because
// ORIENTATIONTOOLBAR::poll handles the key in between. The findings are kept in locals and checked
// after run returns.
TEST_F(EditorRun, EnterOrEscapeTypedInTheAngleEditGiveTheKeyboardBack) {
    const std::string board = sample_copy("anglekeys");
    bool held = false, back_after_escape = false, back_after_enter = false;
    int32_t angle = 0;
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        ASSERT_NE(bar.edit, nullptr);
        SetFocus(bar.edit->hwnd);
        platform_test::inject_keystroke(VK_ESCAPE);
        post_command(0x30);
    });
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        back_after_escape = GetFocus() != bar.edit->hwnd;
        SetFocus(bar.edit->hwnd);
        // The text is set by hand so that Enter has a known angle to read: 45 must arrive as 450
        // tenths in the next step.
        bar.set_angle_text("45");
        platform_test::inject_keystroke(VK_RETURN);
        post_command(0x30);
    });
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        back_after_enter = GetFocus() != bar.edit->hwnd;
        angle = bar.angle;
        // Other keys stay the edit's.
        SetFocus(bar.edit->hwnd);
        // ORIENTATIONTOOLBAR::poll takes just Return and Escape from the edit. A digit must leave
        // the focus where it is, or a second digit could not be typed.
        platform_test::inject_keystroke('7', false, "7");
        post_command(0x30);
    });
    step([&] { held = GetFocus() == orientation_toolbar->edit->hwnd; });
    EXPECT_EQ(run("/Q " + board), 0);
    EXPECT_TRUE(back_after_escape) << "Escape left the keyboard in the angle edit";
    EXPECT_TRUE(back_after_enter) << "Enter left the keyboard in the angle edit";
    EXPECT_EQ(angle, 450);
    EXPECT_TRUE(held);
}

// Checks that the button pictures are brought up to date when the bar is painted. The bar sets
// each button's image number in custom_draw, so the test forces a paint before it reads the
// numbers.
TEST_F(EditorRun, TheOrientationPicturesFollowTheFlagsWhenPainted) {
    const std::string board = sample_copy("orntpictures");
    QImage plain, lit;
    RECT edit_rect{0, 0, 0, 0};
    step([&] {
        ORIENTATIONTOOLBAR& bar = *orientation_toolbar;
        // Asks the control for the image number it holds for a button, which shows what the last
        // paint stored and not what image_of would answer now.
        const auto shown = [&](int id) {
            return static_cast<int>(SendMessage(bar.control, TB_GETBITMAP, id, 0));
        };
        bar.set_orientation(0, 0);
        bar.repaint(0);
        // repaint just marks the control as needing paint. UpdateWindow has it painted at once;
        // without it the numbers read below could be those from before the change.
        UpdateWindow(bar.control);
        // The order of the strip: 0, 90, 180, 270, anticlockwise, clockwise; then highlighted.
        const int quarter_and_rotate[] = {ORNT_ANGLE_0,   ORNT_ANGLE_90,     ORNT_ANGLE_180,
                                          ORNT_ANGLE_270, ORNT_ROTATE_MINUS, ORNT_ROTATE_PLUS};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown(quarter_and_rotate[i]), i) << quarter_and_rotate[i];
        EXPECT_EQ(shown(ORNT_MIRROR_X), ORNT_FIRST_MIRROR);
        EXPECT_EQ(shown(ORNT_MIRROR_Y), ORNT_FIRST_MIRROR + 2);
        plain = platform_test::grab_window(bar.hwnd);
        plain.save(QString::fromStdString(artifact("orientation_plain.png")));

        bar.repaint(1);
        // The click leaves the angle at 0, since minus 0 is 0, and sets mirror bit 1. The
        // highlight flag set on the line before moves the six quarter and rotate pictures on to
        // the highlighted set, while the mirror pictures do not depend on it.
        bar.click(ORNT_MIRROR_X); // mirrors in x: its pressed picture, y stays released
        UpdateWindow(bar.control);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown(quarter_and_rotate[i]), ORNT_FIRST_HIGHLIGHTED + i) << quarter_and_rotate[i];
        EXPECT_EQ(shown(ORNT_MIRROR_X), ORNT_FIRST_MIRROR + 1);
        EXPECT_EQ(shown(ORNT_MIRROR_Y), ORNT_FIRST_MIRROR + 2);
        lit = platform_test::grab_window(bar.hwnd);
        lit.save(QString::fromStdString(artifact("orientation_highlighted.png")));

        // A second click on x clears its bit and the click on y sets bit 2, so the pictures swap
        // roles: x released, y pressed.
        bar.click(ORNT_MIRROR_X);
        bar.click(ORNT_MIRROR_Y);
        UpdateWindow(bar.control);
        EXPECT_EQ(shown(ORNT_MIRROR_X), ORNT_FIRST_MIRROR);
        EXPECT_EQ(shown(ORNT_MIRROR_Y), ORNT_FIRST_MIRROR + 3);
        GetWindowRect(bar.edit->hwnd, &edit_rect);
        // Turns the edit's rectangle from screen coordinates into those of the bar's window, the
        // window the picture was grabbed from. A RECT is passed as two points, hence the count of
        // 2.
        MapWindowPoints(nullptr, bar.hwnd, reinterpret_cast<POINT*>(&edit_rect), 2);
        bar.repaint(0);
    });
    EXPECT_EQ(run("/Q " + board), 0);
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(plain.size(), lit.size());
    EXPECT_NE(plain, lit) << "the highlighted pictures are painted";
    // The angle edit's frame has a black line along its top and left, just outside the edit.
    const int mid_x = (edit_rect.left + edit_rect.right) / 2, mid_y = (edit_rect.top + edit_rect.bottom) / 2;
    // The mask drops the alpha byte of the pixel, leaving the colour. The middle of each side is
    // sampled, well away from the corners.
    EXPECT_EQ(plain.pixel(mid_x, edit_rect.top - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(plain.pixel(edit_rect.left - 1, mid_y) & 0xFFFFFF, 0u);
}

// The bar's poll turns a bound key into a button click, but the button's state decides whether it
// counts. The same key is tried twice, with the button enabled and then disabled.
TEST_F(EditorRun, AKeyBoundToADisabledButtonDoesNothing) {
    const std::string board = sample_copy("disabledkey");
    step([&] {
        TOOLBAR& bar = *layout_toolbar;
        // The function keys have consecutive codes, so F4 plus 5 is F9.
        const int32_t f9 = VK_F4 + 5; // F9
        key_map.add(KEY_CONTEXT_MAIN, 0x61, f9);
        const uint32_t on[] = {0x61};
        bar.enable_list(on, 1);
        input_state.key = f9;
        EXPECT_EQ(bar.poll(), 0x61u) << "the key carries out an enabled button";
        // With no id list, the state argument applies to every button, so 0 disables the whole
        // bar.
        bar.enable_list(nullptr, 0, 0);
        EXPECT_FALSE(bar.button_enabled(0x61));
        // The successful poll above cleared the key, so it has to be set again for the second try.
        input_state.key = f9;
        EXPECT_EQ(bar.poll(), 0u);
        EXPECT_EQ(bar.pending, 0u);
        // The poll that refused the key left it in input_state. It is cleared here, and the
        // binding is removed below, so that neither acts on the loop's later turns.
        input_state.key = 0;
        key_map.remove_command(KEY_CONTEXT_MAIN, 0x61);
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// The selector bar has its own poll function. The test fills the enabled list first because click
// ignores a disabled button, then checks that a command is handed over once and that
// toolbars_enable switches off what its list lacks.
TEST_F(EditorRun, TheObjectSelectorBarGivesTheLoopItsCommands) {
    const std::string board = sample_copy("selectorbar");
    step([&] {
        ASSERT_NE(selector_toolbar, nullptr);
        TOOLBAR& bar = *selector_toolbar;
        const uint32_t on[] = {0x70, 0x71, 0x72, 0x51};
        bar.enable_list(on, 4);
        bar.click(0x71);
        EXPECT_EQ(selector_toolbar_poll(), 0x71u);
        EXPECT_EQ(selector_toolbar_poll(), 0u) << "taken once";
        // Disabled by the enabled list of the editor's commands: a click gives nothing.
        toolbars_enable({0x70});
        EXPECT_TRUE(bar.button_enabled(0x70));
        EXPECT_FALSE(bar.button_enabled(0x51));
        bar.click(0x51);
        EXPECT_EQ(selector_toolbar_poll(), 0u);
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

// Docking rebuilds the control for the direction of its host, so the bar must come out taller than
// wide at the side and wider than tall on top, with its buttons intact.
TEST_F(EditorRun, ABarMovedToASideHostBecomesAColumnAndBackARow) {
    const std::string board = sample_copy("barmove");
    auto move_to = [](TOOLBAR& bar, REBARHOST& target) {
        // What letting the bar's gripper go over another host does.
        bar.host->remove_band(bar);
        // dock returns at once while the bar still has a host, so the pointer must be cleared
        // between the two calls or the bar would not move.
        bar.host = nullptr;
        bar.dock(target, -1);
    };
    step([&] {
        ASSERT_NE(main_frame->left, nullptr);
        TOOLBAR& bar = *layout_toolbar;
        move_to(bar, *main_frame->left);
        EXPECT_EQ(bar.host, main_frame->left);
        EXPECT_GT(bar.height, bar.width) << "a column";
        // The count is 9 with the separator: the new control is filled from the records the bar
        // keeps, not from the old control.
        EXPECT_EQ(SendMessage(bar.control, TB_BUTTONCOUNT, 0, 0), 9) << "the same buttons";
        move_to(bar, *main_frame->top);
        EXPECT_EQ(bar.host, main_frame->top);
        EXPECT_GT(bar.width, bar.height) << "a row again";
    });
    EXPECT_EQ(run("/Q " + board), 0);
}
