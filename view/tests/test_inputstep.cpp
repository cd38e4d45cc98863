// The input step: key codes with their modifiers and navigation keys, who a key belongs to,
// the button state it keeps, its timed waits, and the coordinate formatters of the status texts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/platform_test.h"
#include "platform/winuser.h"
#include "view/coordformat.h"
#include "view/inputstep.h"
#include "view/viewstate.h"

namespace {

LRESULT claim_answer = 0;
int keys_dispatched = 0;
int clicks_dispatched = 0;
int posted_dispatched = 0;
LRESULT frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == INPUT_KEY_QUERY) return claim_answer;
    if (m == WM_KEYDOWN) ++keys_dispatched;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) ++clicks_dispatched;
    if (m == WM_USER + 5) ++posted_dispatched;
    return DefWindowProc(h, m, w, l);
}

class InputStep : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::reset_input();
        input_state = INPUTSTATE{};
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = frame_proc;
            wc.lpszClassName = "QuorInputTest";
            registered = RegisterClass(&wc) != 0;
        }
        window_ = CreateWindowEx(0, "QuorInputTest", "", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        SetActiveWindow(window_);
        SetFocus(window_);
        claim_answer = 0;
        keys_dispatched = 0;
        clicks_dispatched = posted_dispatched = 0;
    }
    void TearDown() override {
        DestroyWindow(window_);
        platform_test::pump_messages();
        platform_test::reset_input();
    }
    // The key code of the key's press, taking everything queued.
    int32_t code_of_press() {
        int32_t code = 0;
        while (UINT m = input_next_event(0, 0))
            if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) code = input_state.key;
        return code;
    }
    HWND window_ = nullptr;
};

} // namespace

TEST_F(InputStep, KeyCodesCarryModifiersAndTheNavigationKeysAgree) {
    struct CASE {
        int vk;
        bool extended;
        int modifier; // 0 or a virtual key held
        int32_t code;
    };
    const CASE cases[] = {
        {VK_ESCAPE, false, 0, 27},
        {VK_LEFT, true, 0, 0x125},  // the grey arrow
        {VK_LEFT, false, 0, 0x125}, // the keypad's arrow gives the same
        {VK_DELETE, false, 0, 0x12E},
        {VK_RETURN, false, 0, 13},
        {VK_RETURN, true, 0, 13}, // the keypad's Enter is Enter
        {'A', false, VK_SHIFT, 'A' | INPUT_SHIFT},
        {VK_ESCAPE, false, VK_CONTROL, 27 | INPUT_CONTROL},
    };
    for (const CASE& c : cases) {
        if (c.modifier) platform_test::set_key_state(c.modifier, true);
        platform_test::inject_keystroke(c.vk, c.extended);
        EXPECT_EQ(code_of_press(), c.code) << c.vk << " " << c.extended;
        if (c.modifier) platform_test::set_key_state(c.modifier, false);
    }
}

TEST_F(InputStep, AKeyTheFocusedControlClaimsIsNoCommandAndOneTheKeyMapBindsIsNotDispatched) {
    struct CASE {
        LRESULT answer;
        int32_t pending;
        int dispatched;
    };
    for (const CASE& c : {CASE{0, 'B', 1}, CASE{1, 0, 1}, CASE{2, 'B', 0}, CASE{3, 'B', 0}}) {
        claim_answer = c.answer;
        keys_dispatched = 0;
        platform_test::inject_keystroke('B');
        EXPECT_EQ(code_of_press(), c.pending) << c.answer;
        EXPECT_EQ(keys_dispatched, c.dispatched) << c.answer;
    }
}

TEST_F(InputStep, ButtonsAreKeptFromTheMessagesAndAMoveOnlyLetsThemGo) {
    POINT p{20, 20};
    ClientToScreen(window_, &p);
    platform_test::inject_mouse(WM_LBUTTONDOWN, p);
    platform_test::inject_mouse(WM_RBUTTONDOWN, p);
    while (input_next_event(0, 0)) {
    }
    EXPECT_EQ(input_state.left, 1);
    EXPECT_EQ(input_state.right, 1);
    EXPECT_EQ(input_state.pointer, p);
    // A release seen elsewhere: the next move tells.
    input_state.left = 1;
    platform_test::inject_mouse(WM_RBUTTONUP, p);
    platform_test::inject_mouse(WM_LBUTTONUP, p);
    POINT q{30, 30};
    ClientToScreen(window_, &q);
    platform_test::inject_mouse(WM_MOUSEMOVE, q);
    while (input_next_event(0, 0)) {
    }
    EXPECT_EQ(input_state.left, 0);
    EXPECT_EQ(input_state.right, 0);
    EXPECT_EQ(input_state.previous, p);
    EXPECT_EQ(input_state.pointer, q);
    // Nothing queued: nothing taken, and a wait with a time-out ends.
    EXPECT_EQ(input_next_event(0, 0), 0u);
    EXPECT_EQ(input_next_event(INPUT_WAIT, 20), 0u);
}

// A timed wait (a drag's auto-repeat) takes what arrives while it waits: a worker's result or a
// timer, each dispatched; it gives up only when the time is over.
TEST_F(InputStep, ATimedWaitTakesWhatArrivesMeanwhile) {
    while (input_next_event(0, 0)) { // the new window's first painting
    }
    std::thread worker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(window_, WM_USER + 3, 0, 0);
    });
    EXPECT_EQ(input_next_event(INPUT_WAIT, 60000), WM_USER + 3u);
    worker.join();
    SetTimer(window_, 9, 20, nullptr);
    EXPECT_EQ(input_next_event(INPUT_WAIT | INPUT_TRACKERS, 60000), UINT(WM_TIMER));
    KillTimer(window_, 9);
    EXPECT_EQ(input_next_event(INPUT_WAIT, 30), 0u);
}

// The wrappers long operations use: a flush drops queued clicks but delivers the rest, Esc is
// seen by the abort poll, and the wait for the buttons ends when a button was let go unseen.
TEST_F(InputStep, TheWrappersFlushClicksSeeEscapeAndNeverWaitForAButtonAlreadyUp) {
    while (input_next_event(0, 0)) { // the new window's first painting
    }
    POINT p{20, 20};
    ClientToScreen(window_, &p);
    platform_test::inject_mouse(WM_LBUTTONDOWN, p);
    platform_test::inject_mouse(WM_LBUTTONUP, p);
    PostMessage(window_, WM_USER + 5, 0, 0);
    input_flush();
    EXPECT_EQ(clicks_dispatched, 0) << "the clicks are not acted on";
    EXPECT_EQ(posted_dispatched, 1) << "the posted message is delivered";
    EXPECT_EQ(input_next_event(0, 0), 0u) << "nothing is left";

    EXPECT_EQ(user_abort(), 0) << "nothing pressed";
    platform_test::inject_keystroke(VK_ESCAPE);
    int seen = 0;
    for (int i = 0; i < 4 && !seen; ++i)
        seen = user_abort();
    EXPECT_EQ(seen, 1);
    platform_test::pump_messages();

    // The left button's flag is set, but the button is up (released outside every window).
    input_state.left = 1;
    input_wait_buttons_up();
    EXPECT_EQ(input_state.left, 0);
}

TEST(CoordinateFormat, PointsFromTheReadoutOriginAndLengthsInTheDisplayUnit) {
    VIEWSTATE editor;
    char x[COORD_TEXT_SIZE], y[COORD_TEXT_SIZE], length[COORD_TEXT_SIZE];
    const char* unit = nullptr;
    editor.readout_origin = {2540, -2540};
    format_cursor_point(editor, 2540 + 12700, -2540 - 2540 * 3, x, y, &unit);
    EXPECT_STREQ(x, "+5.0");
    EXPECT_STREQ(y, "-3.0");
    EXPECT_STREQ(unit, "th");
    format_length(editor, 254000, length, &unit);
    EXPECT_STREQ(length, "    100.0");
    editor.metric_units = 1;
    format_cursor_point(editor, 2540 + 150000, -2540, x, y, &unit);
    EXPECT_STREQ(x, "+1.500");
    EXPECT_STREQ(y, "+0.000");
    EXPECT_STREQ(unit, "mm");
    format_length(editor, 254000, length, &unit);
    EXPECT_STREQ(length, "    2.540");
}
