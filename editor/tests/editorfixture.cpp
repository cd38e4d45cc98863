/*
 * Runs the program inside the test process and feeds it a script from a window timer. `run` starts
 * the timer and calls `app_main`, whose message loops deliver ticks to `script_proc`; each tick
 * takes one step from the queue of the fixture in `running`, and an empty queue closes the frame.
 * `SetUp` installs hooks that record message boxes and answer forms, and `TearDown` removes them,
 * so a run belongs between the two. The remaining functions inject input, convert board points to
 * screen points and prepare files.
 */
#include "editorfixture.h"

#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "editor/appmain.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/selectorpane.h"
#include "editor/views.h"
#include "forms/button.h"
#include "forms/form.h"
#include "platform/msgbox.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "view/mousetrack.h"

namespace {

// The fixture whose script is being run; while it is null, `script_proc` leaves its ticks to the
// default handling.
EditorRun* running = nullptr;
constexpr UINT SCRIPT_TIMER = 1;
constexpr int GIVE_UP_TICKS = 400; // ticks with nothing to do before the frame is closed

int idle_ticks = 0;
// Waits that answer false are counted in a row: the 2001st failure ends the wait, at least ten
// seconds at 5 ms a tick.
constexpr int MAX_WAIT_TICKS = 2000;

constexpr int ALERT_TEXT_ID = 101, ALERT_BTN1_ID = 16;

} // namespace

LRESULT script_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_TIMER || wparam != SCRIPT_TIMER || running == nullptr)
        return DefWindowProc(window, message, wparam, lparam);
    // A tick that finds a command or a form busy is dropped without being counted, so slow
    // commands do not use up a wait.
    if (main_window() == nullptr || pcb_editor.command_in_progress || active_form_window() != nullptr)
        return 0;
    if (!running->steps_.empty()) {
        // A step may open forms and run commands: the front is taken off first.
        auto work = std::move(running->steps_.front());
        running->steps_.pop_front();
        static int waited = 0;
        if (work()) {
            ++running->steps_run;
            waited = 0;
        } else if (++waited > MAX_WAIT_TICKS) {
            // The wait is not put back, so the script goes on with the next step after the
            // failure.
            ADD_FAILURE() << "a wait of the script never ended";
            waited = 0;
        } else {
            running->steps_.push_front(std::move(work));
        }
        idle_ticks = 0;
    } else if (++idle_ticks == GIVE_UP_TICKS || idle_ticks == 1) {
        // The script is done: the frame is closed (changes discarded).
        running->answers_.push_back(1);
        // Posted on the first empty tick and again on the 400th, each time with answer 1 queued
        // for the save question.
        PostMessage(main_window(), WM_CLOSE, 0, 0);
    }
    return 0;
}

void EditorRun::SetUp() {
    // An uncaught SIGALRM ends the whole process after 120 seconds; `TearDown` cancels it.
    alarm(120);
    scratch_dir();
    platform_test::reset_input();
    running = this;
    set_message_box_hook([this](HWND, const char* text, const char* caption, UINT type) {
        boxes.push_back(std::string(caption != nullptr ? caption : "") + "|" + (text != nullptr ? text : ""));
        return message_box_default_answer(type);
    });
    set_form_test_driver([this](FORM& form) {
        if (std::string(form.template_name) != "ALERTFORM") {
            // Posted rather than sent, so the form gets the cancel from its queue and not inside
            // this driver.
            if (!on_form || !on_form(form)) PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        char caption[256] = "", text[4096] = "";
        GetWindowText(form.hwnd, caption, sizeof caption);
        GetDlgItemText(form.hwnd, ALERT_TEXT_ID, text, sizeof text);
        alerts.push_back(std::string(caption) + "|" + text);
        // With no answer queued the first button is pressed; answer 1 presses the control with id
        // 16 + 1 = 17.
        const int answer = answers_.empty() ? 0 : answers_.front();
        if (!answers_.empty()) answers_.pop_front();
        if (answer < 0)
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        else
            PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ALERT_BTN1_ID + answer, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, ALERT_BTN1_ID + answer)));
    });
}

void EditorRun::TearDown() {
    set_form_test_driver({});
    set_message_box_hook({});
    platform_test::reset_input();
    running = nullptr;
    alarm(0);
}

int EditorRun::run(const std::string& command_line) {
    static bool registered = false;
    // A class name can be registered once per process, while `run` may be called many times.
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = script_proc;
        wc.lpszClassName = "QuorTestScript";
        registered = RegisterClass(&wc) != 0;
    }
    HWND script =
        CreateWindowEx(0, "QuorTestScript", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The timer has to exist before `app_main`, which returns only when the program has ended.
    SetTimer(script, SCRIPT_TIMER, 5, nullptr);
    idle_ticks = 0;
    const int code = app_main(nullptr, nullptr, command_line.c_str(), SW_SHOWNORMAL);
    KillTimer(script, SCRIPT_TIMER);
    DestroyWindow(script);
    platform_test::pump_messages();
    return code;
}

void EditorRun::post_command(uint32_t code) {
    // The code travels in the high word: 0x107 gives a wparam of 0x01070000. The command starts
    // after the posting step has returned, so its effect is checked in a later step.
    PostMessage(main_window(), WM_COMMAND, MAKEWPARAM(0, code), 0);
}

void EditorRun::key(int vk, bool ctrl, bool shift) {
    if (ctrl) platform_test::inject_key(VK_CONTROL, true);
    if (shift) platform_test::inject_key(VK_SHIFT, true);
    platform_test::inject_keystroke(vk);
    if (shift) platform_test::inject_key(VK_SHIFT, false);
    if (ctrl) platform_test::inject_key(VK_CONTROL, false);
}

POINT EditorRun::screen_of(POINT board) {
    POINT c = edit_track->world_to_client(board);
    ClientToScreen(edit_view->hwnd, &c);
    return c;
}

void EditorRun::click_board(POINT board, UINT down) {
    const POINT s = screen_of(board);
    platform_test::inject_mouse(WM_MOUSEMOVE, s);
    platform_test::inject_mouse(down, s);
    // Any button message other than WM_LBUTTONDOWN is released as the right button.
    platform_test::inject_mouse(down == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, s);
}

std::string EditorRun::artifact(const std::string& name) {
    return editor_artifact(name);
}

POINT pane_button_point(SELECTORPANE& pane, int index) {
    RECT r{};
    GetClientRect(pane.buttons[static_cast<size_t>(index)]->hwnd, &r);
    // A client rectangle starts at 0,0, so half of right and bottom is the middle: 24 by 20 gives
    // 12,10.
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(pane.buttons[static_cast<size_t>(index)]->hwnd, &p);
    return p;
}

std::string editor_artifact(const std::string& name) {
    const std::string dir = std::string(QUOR_ARTIFACTS_DIR) + "/editor";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

std::string EditorRun::sample_copy(const std::string& folder) {
    const std::string dir = scratch_subdir(folder);
    const std::string path = dir + "/cadcam_sample.LYT";
    // The test works on this copy, so nothing it saves reaches the example in the source tree.
    write_file(path, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    return path;
}
