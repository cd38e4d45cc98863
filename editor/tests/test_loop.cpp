// The editing loop in the running program: the error trap and its two ways out, the question
// when the frame is closed over unsaved changes, a read-only design, keys, the wheel, dropped
// files, the notification area and a picture of the frame.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "core/errortrap.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/appmain.h"
#include "editor/autosave.h"
#include "editor/cmdtable.h"
#include "editor/framewindow.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/designfile.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/windlg.h"
#include "routing/zonedone.h"

namespace {

// A value the test can recognise: finding it in work_area shows that the command got as far as its
// change before it failed.
const BOX CHANGED_AREA = BOX::raw(-100000, -100000, 100000, 100000);

// Changes the design, then fails.
int change_and_fail(PCBEDITOR& editor) {
    // The change comes first, so that there is something left for Undo to take back. The function
    // needs no return after raise(), which leaves it through the error trap.
    editor.work_area = CHANGED_AREA;
    ERRORTRAP::raise(42, "the %s ran out", "copper");
}

// CMD_UNDO_SNAPSHOT has the state before the command kept as an undo step, which the test of the
// trap relies on. The table is handed over as a bare pointer, so the zero row marks its end.
const CMDENTRY failing_table[] = {{0x300, change_and_fail, CMD_UNDO_SNAPSHOT}, {0, nullptr, 0}};

// Longer titles are cut to 255 characters by the buffer.
std::string title() {
    char text[256] = "";
    GetWindowText(main_window(), text, sizeof text);
    return text;
}

// Posts a command and waits until the loop has run it.
struct TURN {
    int seen = 0;
};

} // namespace

// The alert's answer is set before run(), because the question comes up while the loop is inside
// the command. Answer 0 stands for OK.
TEST_F(EditorRun, AnErrorInACommandIsReportedAndOKGoesOnWithUndoTakingTheCommandBack) {
    const std::string board = sample_copy("trap");
    BOX original;
    step([&] {
        // Read inside the step, since the design is only loaded once run() has started the
        // program.
        original = pcb_editor.work_area;
        pcb_editor.mode_commands = failing_table;
        post_command(0x300);
    });
    answer_alerts({0});
    // The posted command runs on a later turn of the loop, so the checks have to wait for its
    // alert.
    wait_for([&] { return !alerts.empty(); });
    step([&] {
        EXPECT_EQ(alerts[0],
                  std::string("QUOR|") + "The command could not be completed:\n\nthe copper ran out\n\n" +
                      "Choose OK to go on editing (Undo takes the design back to where it was before " +
                      "the command), or Abort to end QUOR; the design is then kept for recovery at the " +
                      "next start.");
        EXPECT_EQ(pcb_editor.work_area, CHANGED_AREA) << "what the command did stays";
        // The failed command never reached its normal end, so the trap has to clear this state;
        // left set, it would block later work such as opening a dropped file.
        EXPECT_EQ(pcb_editor.command_in_progress, 0);
        EXPECT_EQ(pcb_editor.current_object, nullptr);
        EXPECT_EQ(pcb_editor.undo_list.count(), 1) << "the step before the command was committed";
        // Takes the failing table away before Undo is posted, so that 0x41 is looked up without
        // it.
        pcb_editor.mode_commands = nullptr;
        post_command(0x41);
    });
    // Waiting for the old work area is itself the check that Undo worked: it held CHANGED_AREA
    // until then.
    wait_for([&] { return pcb_editor.work_area == original; });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(steps_run, 4) << "two steps and two waits";
    EXPECT_EQ(autosave_state(), AUTOSAVESTATE::CLOSED);
}

// Ending through Abort still returns EXIT_NORMAL. What tells it from an ordinary end is the
// autosave file, KEPT here and CLOSED after the run that went on with OK.
TEST_F(EditorRun, AbortingAfterAnErrorEndsTheProgramAndKeepsTheAutosaveFile) {
    // Abort, and Escape (no other answer may lose the design).
    for (int answer : {1, -1}) {
        // The list would otherwise still hold the alert of the first round, and the count of one
        // below would fail in the second.
        alerts.clear();
        step([] {
            pcb_editor.mode_commands = failing_table;
            post_command(0x300);
        });
        answer_alerts({answer});
        EXPECT_EQ(run("/Q " + sample_copy("abort")), EXIT_NORMAL) << answer;
        EXPECT_EQ(alerts.size(), 1u) << answer;
        EXPECT_EQ(autosave_state(), AUTOSAVESTATE::KEPT) << answer;
        // pcb_editor outlives the run, so the table would stay in force for whatever runs next.
        pcb_editor.mode_commands = nullptr;
    }
}

TEST_F(EditorRun, ClosingOverUnsavedChangesAsksAndSavesDiscardsOrCancels) {
    struct CASE {
        int answer; // 0 save, 1 discard, 2 cancel
        bool saved;
    };
    // Only a save may change the file. The copy's name carries the answer, so that no round starts
    // from a file written by another.
    for (const CASE c : {CASE{2, false}, CASE{1, false}, CASE{0, true}}) {
        const std::string board = sample_copy("close" + std::to_string(c.answer));
        const std::string before = read_file(board);
        alerts.clear();
        bool still_running = false;
        step([&] {
            // Assigning the field directly does not mark the design as changed, so modified is set
            // by hand; without it there would be no question.
            pcb_editor.work_area = BOX::raw(-3000000, -3000000, 3000000, 3000000);
            pcb_editor.modified = 1;
            answer_alerts({c.answer});
            // Posted, not sent, so that the step returns first and the loop itself handles the
            // close.
            PostMessage(main_window(), WM_CLOSE, 0, 0);
        });
        // Only after Cancel is there a program left to look at. After the other answers it ends,
        // and a further step would have no window to work on.
        if (c.answer == 2)
            step([&] {
                still_running = main_window() != nullptr && !pcb_editor.quit;
                pcb_editor.modified = 0; // the script's own close then asks nothing
            });
        EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
        // The first alert is read next, so an empty list has to stop the test here.
        ASSERT_GE(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], "QUOR|The design " + board + " has changed. Save the changes?");
        EXPECT_EQ(still_running, c.answer == 2) << c.answer;
        EXPECT_EQ(read_file(board) != before, c.saved) << c.answer;
        if (c.saved) {
            // The backup lies in the same folder as the design. Comparing it with the content read
            // before the run shows that saving replaced the file without losing the old one.
            const std::string backup =
                std::filesystem::path(board).parent_path() / "Last Loaded cadcam_sample.LBK";
            EXPECT_EQ(read_file(backup), before) << "the old file is the backup";
        }
    }
}

TEST_F(EditorRun, AReadOnlyDesignSaysSoInTheTitleAndRefusesWhatWouldChangeIt) {
    const std::string board = sample_copy("readonly");
    const std::string before = read_file(board);
    // The last argument, 1, opens the design read-only; run() has already opened it for writing,
    // so this replaces that design.
    step([&] { layout_open_file(pcb_editor, board.c_str(), 1); });
    step([&] { post_command(0x30); }); // a turn to bring the title and menus up to date
    step([&] {
        EXPECT_EQ(title(), std::string("cadcam_sample - QUOR (") + app_strings.text(3429) + ")");
        EXPECT_EQ(main_menu->item_enabled(0x12), 0) << "Save is grey";
        EXPECT_EQ(main_menu->item_enabled(0x41), 0) << "Undo is grey";
        EXPECT_EQ(main_menu->item_enabled(0x20), 1) << "Print is not";
        // Posting the command goes past the grey menu item, so the refusal has to come from the
        // command's own path.
        post_command(0x12);
    });
    wait_for([] { return main_frame->status_bar->kind() == 'E'; });
    step([&] {
        EXPECT_STREQ(main_frame->status_bar->message(), app_messages.text(3332));
        // The key of a grey item does nothing at all.
        main_frame->status_bar->show_message(0, nullptr, 0, 0, static_cast<COLORREF>(-1), 0);
        // The second argument holds Ctrl down, making this Ctrl+S. Two more steps follow before
        // the check, which gives the key time to have an effect if it had one.
        key('S', true);
    });
    step([&] { post_command(0x30); });
    step([&] { EXPECT_EQ(main_frame->status_bar->kind(), 0) << "Ctrl+S was not even refused"; });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    // Compares the whole file, so a save that slipped past the refusal would show even if no
    // message did.
    EXPECT_EQ(read_file(board), before);
}

TEST_F(EditorRun, TheTitleNamesTheDesignAgainAfterALongOperationTookTheCaption) {
    std::string during;
    step([&] {
        // A long operation that starts while another message is shown puts its text in the caption.
        info_message("%s", "Ready.");
        process_message("%s", "Checking design rules...");
        // Kept for a check after the run, because the next turn gives the caption back to the
        // design.
        during = title();
        post_command(0x30);
    });
    step([&] { EXPECT_EQ(title(), "cadcam_sample - QUOR"); });
    EXPECT_EQ(run("/Q " + sample_copy("caption")), EXIT_NORMAL);
    EXPECT_EQ(during, "Checking design rules...");
}

// The message has to be of a kind that outlasts a turn; a passing one would be gone after the
// second command, before the user could read it.
TEST_F(EditorRun, HelpThatCannotBeShownSaysSoUntilTheUserHasSeenIt) {
    step([&] { post_command(0xA0); });
    step([&] { post_command(0x30); }); // the loop turns once more before the user looks
    step([&] {
        EXPECT_STREQ(main_frame->status_bar->message(), "Help (QUOR.HLP) is not available on this system.");
    });
    EXPECT_EQ(run("/Q " + sample_copy("nohelp")), EXIT_NORMAL);
}

TEST_F(EditorRun, KeysOfTheKeyMapAndTheWheelZoom) {
    const std::string board = sample_copy("zoom");
    int32_t zoom = 0;
    step([&] {
        zoom = pcb_editor.zoom;
        // Keystrokes go to the window with the focus, and the key map is meant to act on those for
        // the edit view.
        SetFocus(edit_view->hwnd);
        platform_test::inject_keystroke(VK_PRIOR, true); // PageUp: zoom in
    });
    wait_for([&] { return pcb_editor.zoom != zoom; });
    step([&] {
        // Rounded just as the editor does it, since zoom is a whole number: 1001 * 1.5 = 1501.5
        // becomes 1502.
        EXPECT_EQ(pcb_editor.zoom, static_cast<int32_t>(std::lround(zoom * 1.5)));
        zoom = pcb_editor.zoom;
        // The keypad's PageDown (not extended) gives the grey key's command.
        platform_test::inject_keystroke(VK_NEXT, false);
    });
    wait_for([&] { return pcb_editor.zoom != zoom; });
    step([&] {
        // Worked out from the rounded value and not from the first zoom: 1502 / 1.5 = 1001.33
        // gives 1001.
        EXPECT_EQ(pcb_editor.zoom, static_cast<int32_t>(std::lround(zoom / 1.5)));
        zoom = pcb_editor.zoom;
        const POINT at = screen_of(POINT{2540000, 1270000});
        // Moves the pointer over the board first, so that the wheel turn arrives with the mouse
        // already in the view.
        platform_test::inject_mouse(WM_MOUSEMOVE, at);
        // 120 is one notch of the wheel, and a positive amount turns it away from the user.
        platform_test::inject_wheel(at, 120);
    });
    wait_for([&] { return pcb_editor.zoom != zoom; });
    step([&] {
        EXPECT_GT(pcb_editor.zoom, zoom) << "a wheel turn up zooms in";
        EXPECT_EQ(pcb_editor.command, 0) << "the wheel leaves no command behind";
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}

TEST_F(EditorRun, ADroppedLayoutIsOpenedAndOtherFilesOnlyBeep) {
    const std::string first = sample_copy("drop1");
    const std::string dir = scratch_subdir("drop2");
    const std::string lower = dir + "/second.lyt"; // the extension in any case
    // A copy of a real design, so that it can be opened and the extension is the only thing
    // unusual about it.
    write_file(lower, read_file(first));
    const std::string text = dir + "/notes.txt";
    write_file(text, "not a board");
    int beeps = 0;
    step([&] {
        // The count runs on over the whole program, so each check compares it with a value taken
        // just before the drop.
        beeps = platform_test::beep_count();
        platform_test::drop_files(main_window(), {text}, POINT{100, 100});
    });
    step([&] {
        EXPECT_EQ(platform_test::beep_count(), beeps + 1);
        EXPECT_EQ(std::string(pcb_editor.file_name), first);
        // The layout comes first and the text file second: the unsuitable file beside it must not
        // keep the layout from opening.
        platform_test::drop_files(main_window(), {lower, text}, POINT{100, 100});
    });
    wait_for([&] { return std::string(pcb_editor.file_name) == lower; });
    step([&] {
        // While a command runs, a drop is refused.
        beeps = platform_test::beep_count();
        pcb_editor.command_in_progress = 1;
        platform_test::drop_files(main_window(), {first}, POINT{100, 100});
        // The drop has to be handled while the flag is still set. Left to the loop, it would
        // arrive after the flag is cleared and the file would be opened.
        platform_test::pump_messages();
        pcb_editor.command_in_progress = 0;
        EXPECT_EQ(platform_test::beep_count(), beeps + 1);
    });
    // Looks again on a later turn, in case the refused file was only put off.
    step([&] { EXPECT_EQ(std::string(pcb_editor.file_name), lower); });
    EXPECT_EQ(run("/Q " + first), EXIT_NORMAL);
}

TEST_F(EditorRun, MinimisingGoesToTheNotificationAreaWhenAskedOrWithCtrlHeld) {
    struct CASE {
        const char* setting;
        bool ctrl;
        bool to_tray;
    };
    // The setting decides by itself in the first two rows; in the third, Ctrl sends the frame to
    // the notification area although the setting says No.
    const CASE cases[] = {{"Yes", false, true}, {"No", false, false}, {"No", true, true}};
    for (const CASE& c : cases) {
        registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\6");
        settings_set_string(nullptr, "Minimize To Tray", c.setting);
        registry_close();
        bool hidden = false, restored = false;
        size_t icons = 0;
        step([&] {
            if (c.ctrl) platform_test::set_key_state(VK_CONTROL, true);
            // A nonzero high word in wparam tells the window that it is being minimised.
            // SendMessage returns only when the frame has dealt with it, so Ctrl can be released
            // straight after.
            SendMessage(main_window(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
            platform_test::set_key_state(VK_CONTROL, false);
            icons = platform_test::tray_icons().size();
            hidden = !IsWindowVisible(main_window());
            // Clicks only when an icon exists, so the row that stays out of the area goes through
            // the same step.
            if (icons > 0) platform_test::click_tray_icon(main_window(), 1);
            platform_test::pump_messages();
            // Both must hold: the frame visible again and its icon gone.
            restored = IsWindowVisible(main_window()) && platform_test::tray_icons().empty();
        });
        EXPECT_EQ(run("/Q " + sample_copy("tray")), EXIT_NORMAL);
        EXPECT_EQ(icons, c.to_tray ? 1u : 0u) << c.setting << c.ctrl;
        EXPECT_EQ(hidden, c.to_tray) << c.setting << c.ctrl;
        if (c.to_tray) {
            EXPECT_TRUE(restored) << "a click on the icon brings the frame back";
        }
    }
}

TEST_F(EditorRun, TheFrameShowsTheSampleBoard) {
    const std::string board = sample_copy("picture");
    QImage picture;
    RECT view{0, 0, 0, 0};
    step([&] {
        picture = platform_test::grab_window(main_window());
        platform_test::save_window_image(main_window(), artifact("frame_sample_board.png"));
        GetWindowRect(edit_view->hwnd, &view);
        RECT frame;
        GetWindowRect(main_window(), &frame);
        // Turns screen coordinates into coordinates within the frame, which is what the grabbed
        // picture uses.
        OffsetRect(&view, -frame.left, -frame.top);
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    ASSERT_FALSE(picture.isNull());
    // The edit view is the board on black: lit pixels of tracks, pads and outline, most of it dark.
    const double ratio = picture.devicePixelRatio();
    int lit = 0, total = 0;
    for (int y = view.top; y < view.bottom; y += 2)
        for (int x = view.left; x < view.right; x += 2) {
            const QRgb p = picture.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
            ++total;
            // The sum of the three channels runs to 765, so a pixel counts as lit when its
            // channels average more than 50.
            lit += (qRed(p) + qGreen(p) + qBlue(p)) > 150;
        }
    // The share of lit pixels has to lie between 0.2 and 20 percent: of 100000 samples, more than
    // 200 and fewer than 20000. An empty view fails the lower bound and a bright one the upper.
    EXPECT_GT(lit, total / 500) << "the board is drawn";
    EXPECT_LT(lit, total / 5) << "on the view's dark background";
}

namespace {
int overlay_asked = 0;
// Only counts the calls and leaves both boxes as they are, so it adds nothing to the repaint it
// observes.
void count_overlay(PCBEDITOR&, BOX&, BOX&) {
    ++overlay_asked;
}
} // namespace

TEST_F(EditorRun, ARepaintAreaAddedWhileWaitingBecomesTheRepaintCommand) {
    const std::string board = sample_copy("repaint");
    step([] {
        overlay_asked = 0;
        pcb_editor.overlay_extent = count_overlay;
        // What the zone worker posts: values only.
        ZONEDONE done;
        done.zone_id = 7;
        done.extent = BOX::raw(0, 0, 500000, 500000);
        PostMessageWithData(main_window(), ZONE_DONE_MESSAGE, &done, sizeof done, 0);
    });
    // The posted message is handled after the step has returned, so the repaint can only be seen
    // from a later turn.
    wait_for([] { return overlay_asked > 0; });
    step([] {
        EXPECT_EQ(overlay_asked, 1) << "one repaint (command 6) for the area";
        EXPECT_EQ(pcb_editor.command, 0);
        // Taken out again because pcb_editor lives on after this test.
        pcb_editor.overlay_extent = nullptr;
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}

TEST_F(EditorRun, EachTurnClearsPassingMessagesButKeepsInformationAndErrors) {
    const std::string board = sample_copy("messages");
    struct CASE {
        char kind;
        bool kept;
    };
    for (const CASE c :
         {CASE{'S', false}, CASE{'H', false}, CASE{'P', false}, CASE{'I', true}, CASE{'E', true}}) {
        // Takes c by value: the steps run inside run(), long after the loop variable is gone.
        step([c] {
            main_frame->status_bar->show_message(c.kind, "a message", 0, 0, static_cast<COLORREF>(-1), 0);
            post_command(0x30); // one turn
        });
        step([c] {
            EXPECT_EQ(main_frame->status_bar->kind() == c.kind, c.kept) << c.kind;
            // Empties the status bar, or a message that was kept would still be there when the
            // next kind is tried.
            main_frame->status_bar->show_message(0, nullptr, 0, 0, static_cast<COLORREF>(-1), 0);
        });
    }
    step([&] {
        EXPECT_STREQ(main_menu->recent(0), board.c_str()) << "the design's name heads the recent files";
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}

namespace {
int keys_taken = 0;
// A control that wants every key, as an edit does.
LRESULT key_taker(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // This answer is how a control tells a message loop that it wants the keys for itself; without
    // it the loop would be free to treat Page Up as a command.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    if (message == WM_KEYDOWN) ++keys_taken;
    return DefWindowProc(window, message, wparam, lparam);
}
} // namespace

TEST_F(EditorRun, AKeyForAControlThatTakesKeysNeverBecomesACommand) {
    const std::string board = sample_copy("editkeys");
    WNDCLASS wc{};
    wc.lpfnWndProc = key_taker;
    wc.lpszClassName = "QuorTestKeyTaker";
    RegisterClass(&wc);
    HWND taker = nullptr;
    int32_t zoom = 0;
    step([&] {
        taker = CreateWindowEx(0, "QuorTestKeyTaker", "", WS_CHILD | WS_VISIBLE, 200, 200, 100, 20,
                               main_window(), nullptr, nullptr, nullptr);
        // SetFocus works within the active window, so the frame is activated before its child gets
        // the focus.
        SetActiveWindow(main_window());
        SetFocus(taker);
        keys_taken = 0;
        zoom = pcb_editor.zoom;
        platform_test::inject_keystroke(VK_PRIOR, true); // PageUp: the key map's zoom in
    });
    // Gives the loop another turn, so that a wrongly started zoom would have happened before the
    // check.
    step([&] { post_command(0x30); });
    step([&] {
        EXPECT_EQ(keys_taken, 1) << "the control has the key";
        EXPECT_EQ(pcb_editor.zoom, zoom) << "and it did not zoom";
        // Removed while the program still runs, so the extra child plays no part in closing the
        // frame.
        DestroyWindow(taker);
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}
