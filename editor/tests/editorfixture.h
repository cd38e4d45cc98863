#pragma once
// Runs the real program in the test process: app_main with a command line (the tests' resources
// library is the program's, under the test program's name), and a script of steps that run one
// by one inside the editing loop whenever it waits for input (no command running, no form up).
// Alerts are answered from a queue and their texts kept; message boxes are recorded. Settings,
// temporary and autosave files live in a scratch folder. A run that loses its way is ended by
// an alarm rather than hanging.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/point.h"
#include "platform/winuser.h"

class FORM;
class SELECTORPANE;

// Where the editor's tests leave their pictures (build/artifacts/editor/).
std::string editor_artifact(const std::string& name);
// The screen point at the middle of a picker pane's button.
POINT pane_button_point(SELECTORPANE& pane, int index);

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A step of the script; wait_for holds the script until the condition holds (it is asked
    // again at every tick the loop waits for input).
    void step(std::function<void()> work) {
        steps_.push_back([w = std::move(work)] {
            w();
            return true;
        });
    }
    void wait_for(std::function<bool()> ready) { steps_.push_back(std::move(ready)); }
    // Runs the program; its exit code. When the steps are used up and the program still runs,
    // the frame is closed (answering a save question with Discard).
    int run(const std::string& command_line);

    // The answers of the next alerts: the index of the button (0 the first), -1 for Escape.
    void answer_alerts(std::vector<int> answers) { answers_.assign(answers.begin(), answers.end()); }
    // Forms other than alerts: handled when it answers true, else cancelled.
    std::function<bool(FORM& form)> on_form;
    std::vector<std::string> alerts; // "caption|text" of each alert shown
    std::vector<std::string> boxes;  // "caption|text" of each message box
    int steps_run = 0;

    // Input as a user gives it to the running program.
    static void post_command(uint32_t code);
    static void key(int vk, bool ctrl = false, bool shift = false);
    // The screen point of a board point in the edit view.
    static POINT screen_of(POINT board);
    static void click_board(POINT board, UINT down = WM_LBUTTONDOWN);
    static std::string artifact(const std::string& name);
    // A copy of the sample board in a scratch folder; its path.
    static std::string sample_copy(const std::string& folder);

private:
    std::deque<std::function<bool()>> steps_;
    std::deque<int> answers_;
    friend LRESULT script_proc(HWND, UINT, WPARAM, LPARAM);
};
