/*
 * Windows made by the fixture use a class from test_class, whose procedure logs a message first
 * and then lets the hook or DefWindowProc answer it. The log and hook are shared by the whole test
 * program, so the fixture resets them around each test. A test typically creates windows, acts on
 * them and then queries the log.
 */
#pragma once
// Shared by the window tests: a class whose procedure records every message, and a fixture that
// leaves no window, capture, key or timer behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform_test.h"
#include "platform/winuser.h"

struct LOGGED {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// What the recording procedure saw, and optional answers per message.
struct RECORDER {
    static std::vector<LOGGED>& log() {
        static std::vector<LOGGED> v;
        return v;
    }
    // Returning true makes the value left in the last argument the answer; false passes the
    // message on to DefWindowProc.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& hook() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> h;
        return h;
    }
    static LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        // Logged before it is handled, so messages sent while handling this one come after it in
        // the log.
        log().push_back(LOGGED{h, m, w, l});
        LRESULT r = 0;
        if (hook() && hook()(h, m, w, l, r)) return r;
        return DefWindowProc(h, m, w, l);
    }
    // The messages of one window, in order, keeping only those listed (all when `only` is empty).
    static std::vector<UINT> of(HWND h, std::vector<UINT> only = {}) {
        std::vector<UINT> out;
        for (const LOGGED& e : log())
            if (e.hwnd == h && (only.empty() || std::find(only.begin(), only.end(), e.msg) != only.end()))
                out.push_back(e.msg);
        return out;
    }
    // The latest matching entry, or null. The pointer goes into the log itself, so use it before
    // another message is logged or the log is cleared.
    static const LOGGED* last(HWND h, UINT msg) {
        for (auto it = log().rbegin(); it != log().rend(); ++it)
            if (it->hwnd == h && it->msg == msg) return &*it;
        return nullptr;
    }
};

// Registers one class per style, on first use: style 8 gives "XJ_TEST_8". Use the returned pointer
// at once, since adding another style may move the stored names.
inline const char* test_class(UINT style = 0) {
    static std::vector<std::pair<UINT, std::string>> made;
    for (auto& [s, n] : made)
        if (s == style) return n.c_str();
    std::string name = "XJ_TEST_" + std::to_string(style);
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RECORDER::proc;
    wc.cbWndExtra = int(2 * sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name.c_str();
    RegisterClass(&wc);
    made.emplace_back(style, name);
    return made.back().second.c_str();
}

class WinTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::reset_input();
        RECORDER::log().clear();
        RECORDER::hook() = nullptr;
    }
    void TearDown() override {
        // Cleared first, because the hook may refer to locals of the test body, which are gone by
        // now, and destroying windows sends more messages.
        RECORDER::hook() = nullptr;
        for (HWND h : created_)
            if (IsWindow(h)) DestroyWindow(h);
        // Handles what is still queued while the log exists to take it; the log is emptied last.
        platform_test::pump_messages();
        platform_test::reset_input();
        SetFocus(nullptr);
        SetActiveWindow(nullptr);
        platform_test::set_menu_answer(nullptr);
        RECORDER::log().clear();
    }
    HWND top(int x = 100, int y = 100, int w = 200, int h = 150, DWORD style = WS_POPUP | WS_VISIBLE,
             UINT cls = 0) {
        HWND h0 =
            CreateWindowEx(0, test_class(cls), "top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        created_.push_back(h0);
        return h0;
    }
    // Not added to created_, since destroying the parent destroys its children. For a child window
    // the menu argument carries the id.
    HWND child(HWND parent, int x, int y, int w, int h, int id = 0, DWORD style = WS_CHILD | WS_VISIBLE,
               UINT cls = 0, DWORD ex = 0) {
        return CreateWindowEx(ex, test_class(cls), "child", style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    std::vector<HWND> created_;
};
