#pragma once
// A main window for routing's tests: routing's hooks name it while it lives, so what routing
// posts to the main window reaches it. Derived tests record the messages they look for.
#include "forms/window.h"
#include "forms/windowclasses.h"
#include "platform/winuser.h"
#include "routing/routinghooks.h"

class TESTMAINWINDOW : public WINDOW, public ROUTINGHOOKS {
public:
    explicit TESTMAINWINDOW(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) : old_(set_routing_hooks(this)) {
        attach(CreateWindowEx(0, window_class_name(WINDOWCLASS::DCLKNODC), "Main", style, 40, 40, 1300, 720,
                              nullptr, nullptr, nullptr, nullptr));
    }
    ~TESTMAINWINDOW() override {
        set_routing_hooks(old_);
        HWND h = hwnd;
        detach();
        DestroyWindow(h);
    }
    TESTMAINWINDOW(const TESTMAINWINDOW&) = delete;
    TESTMAINWINDOW& operator=(const TESTMAINWINDOW&) = delete;
    HWND main_window() override { return hwnd; }

private:
    ROUTINGHOOKS* old_;
};
