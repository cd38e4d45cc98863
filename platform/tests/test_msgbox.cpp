// Message boxes: the default answers without a display, the hook, and the box itself as a dialogue
// of the layer driven by keys and clicks, with the program's timers and worker results going on
// while it is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/msgbox.h"
#include "platform/tests/winfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

TEST(MessageBox, HeadlessBoxesTakeTheirDefaultButton) {
    ASSERT_TRUE(platform_is_headless()); // the tests run on the offscreen platform
    struct CASE {
        UINT type;
        int answer;
    };
    const CASE cases[] = {{MB_OK | MB_ICONERROR, IDOK},
                          {MB_YESNO, IDYES},
                          {MB_YESNO | MB_DEFBUTTON2, IDNO},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                          {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                          {MB_OKCANCEL | MB_DEFBUTTON3, IDOK}}; // no third button: the first
    for (const CASE& c : cases)
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer) << c.type;
}

TEST(MessageBox, HookAnswersInPlaceOfTheUser) {
    std::string seen;
    set_message_box_hook([&](HWND, const char* text, const char* caption, UINT type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(nullptr, "Save?", "QUOR", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, "QUOR|Save?|" + std::to_string(MB_YESNO | MB_ICONQUESTION));
    set_message_box_hook(nullptr);
    EXPECT_EQ(MessageBox(nullptr, "Save?", "QUOR", MB_YESNO), IDYES);
    EXPECT_TRUE(MessageBeep(0));
}

namespace {

class BoxTest : public WinTest {
protected:
    void TearDown() override {
        platform_test::set_message_box_driver(nullptr);
        WinTest::TearDown();
    }
    static POINT centre_of(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A box its test could not answer ends after a long while with an answer no box gives, so a
    // fault fails the test instead of hanging it.
    static void guard(HWND box) {
        SetTimer(box, 77, 20000, [](HWND h, UINT, UINT_PTR, DWORD) { EndDialog(h, 999); });
    }
    static std::string text_of(HWND h) {
        char buf[256] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
};

} // namespace

// The box is the layer's dialogue: its items, their texts (the message's "&" shown as it stands), the
// default button holding the focus, the owner disabled while it is up; a picture of it is kept.
TEST_F(BoxTest, TheBoxIsADialogueOfTheLayerOverItsDisabledOwner) {
    HWND owner = top(50, 50, 500, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    bool ownerEnabled = true;
    std::vector<std::string> buttons;
    std::string message, caption;
    int focus = 0;
    RECT textRect{}, iconRect{};
    platform_test::set_message_box_driver([&](HWND box) {
        guard(box);
        ownerEnabled = IsWindowEnabled(owner) != 0;
        caption = text_of(box);
        message = text_of(GetDlgItem(box, 0xFFFF));
        for (int id : {IDYES, IDNO, IDCANCEL})
            if (HWND b = GetDlgItem(box, id)) buttons.push_back(text_of(b));
        focus = GetDlgCtrlID(GetFocus());
        GetWindowRect(GetDlgItem(box, 0xFFFF), &textRect);
        GetWindowRect(GetDlgItem(box, 20), &iconRect);
        platform_test::pump_messages(); // painted before the picture is taken
        std::filesystem::create_directories(std::string(QUOR_ARTIFACTS_DIR) + "/platform");
        EXPECT_TRUE(platform_test::save_window_image(box, std::string(QUOR_ARTIFACTS_DIR) +
                                                              "/platform/message_box.png"));
        platform_test::inject_keystroke(VK_ESCAPE);
    });
    const char* text =
        "Save the changes to BOARD&1.LYT before closing?\n\nThe board was changed since it was "
        "last saved; closing without saving loses those changes.";
    EXPECT_EQ(MessageBox(owner, text, "QUOR", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner comes back with the answer";
    EXPECT_EQ(caption, "QUOR");
    EXPECT_EQ(message, text);
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(focus, IDNO);
    EXPECT_GE(textRect.left, iconRect.right) << "the text stands beside the icon";
    EXPECT_GT(textRect.bottom - textRect.top, iconRect.bottom - iconRect.top) << "the long text wraps";
}

// Keys answer as the dialogue manager and the box's rules say: Enter the focused button, Esc Cancel
// (or OK when that is all there is, else nothing), a letter its button, Tab the next button.
TEST_F(BoxTest, KeysAnswerTheBox) {
    struct CASE {
        UINT type;
        std::vector<std::pair<int, const char*>> keys;
        int answer;
    };
    const CASE cases[] = {
        {MB_OK, {{VK_ESCAPE, nullptr}}, IDOK},
        {MB_OKCANCEL, {{VK_ESCAPE, nullptr}}, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN, "\r"}}, IDCANCEL},
        {MB_YESNO, {{VK_ESCAPE, nullptr}, {VK_RETURN, "\r"}}, IDYES}, // no Cancel: Esc is ignored
        {MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, "\r"}}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {{VK_RETURN, "\r"}}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {{'I', "i"}}, IDIGNORE},
        {MB_RETRYCANCEL, {{VK_TAB, "\t"}, {VK_RETURN, "\r"}}, IDCANCEL},
    };
    for (const CASE& c : cases) {
        platform_test::set_message_box_driver([&c](HWND box) {
            guard(box);
            for (auto [vk, typed] : c.keys)
                platform_test::inject_keystroke(vk, false, typed);
        });
        EXPECT_EQ(MessageBox(nullptr, "Question", "QUOR", c.type), c.answer) << c.type;
        platform_test::reset_input();
    }
}

// While a box waits for its answer, a timer that comes due and a result a worker posts are both
// dispatched to their window; the user's click on a button then ends the box.
TEST_F(BoxTest, TimersAndPostedResultsAreDispatchedWhileTheBoxIsUp) {
    HWND owner = top(50, 50, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    std::vector<std::string> seen;
    HWND box = nullptr;
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (h == owner && m == WM_TIMER && wp == 5) {
            KillTimer(owner, 5);
            seen.push_back("timer");
        }
        if (h == owner && m == WM_USER + 7) seen.push_back("worker");
        if (box && std::count(seen.begin(), seen.end(), "timer") &&
            std::count(seen.begin(), seen.end(), "worker"))
            platform_test::inject_click(centre_of(GetDlgItem(box, IDNO)));
        return false;
    };
    std::thread worker;
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    platform_test::set_message_box_driver([&](HWND b) {
        box = b;
        SetTimer(owner, 5, 10, nullptr);
        worker = std::thread([&, b] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PostMessage(owner, WM_USER + 7, 0, 0);
            // Should the box never see its click, Yes ends it (and the test fails) in place of a hang.
            std::unique_lock<std::mutex> lock(m);
            if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return closed; }))
                PostMessage(b, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        });
    });
    const int answer = MessageBox(owner, "Route the board?", "QUOR", MB_YESNO | MB_ICONQUESTION);
    seen.push_back("closed");
    {
        std::lock_guard<std::mutex> lock(m);
        closed = true;
    }
    cv.notify_all();
    worker.join();
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "timer"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "worker"), 1);
}

// A task-modal box without an owner holds off every window of the program until it is answered.
TEST_F(BoxTest, ATaskModalBoxWithoutAnOwnerDisablesTheProgramsWindows) {
    HWND a = top(10, 10, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = top(300, 10, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND off = top(10, 300, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EnableWindow(off, FALSE);
    std::vector<bool> during;
    platform_test::set_message_box_driver([&](HWND box) {
        guard(box);
        during = {IsWindowEnabled(a) != 0, IsWindowEnabled(b) != 0};
        platform_test::inject_keystroke(VK_RETURN, false, "\r");
    });
    EXPECT_EQ(MessageBox(nullptr, "Stop", "QUOR", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_EQ(during, (std::vector<bool>{false, false}));
    EXPECT_TRUE(IsWindowEnabled(a));
    EXPECT_TRUE(IsWindowEnabled(b));
    EXPECT_FALSE(IsWindowEnabled(off)) << "a window disabled before stays so";
    // Application-modal without an owner: nothing is disabled.
    platform_test::set_message_box_driver([&](HWND box) {
        guard(box);
        during = {IsWindowEnabled(a) != 0, IsWindowEnabled(b) != 0};
        platform_test::inject_keystroke(VK_RETURN, false, "\r");
    });
    EXPECT_EQ(MessageBox(nullptr, "Note", "QUOR", MB_OK), IDOK);
    EXPECT_EQ(during, (std::vector<bool>{true, true}));
}
