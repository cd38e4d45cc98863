#pragma once
// A board view for the tests of the screen device, the pointer tracker and the rubber bands: a
// top-level window holding a screen device of 200 x 150 pixels that shows the world box
// (-100, -75) to (100, 75) pixels of 10 thou each with y up, and a tracker mapped to match,
// snapping to nothing and drawing the full cross-hair. Input is injected as the display would
// deliver it; a test that loses its way is ended by an alarm rather than hanging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/uihooks.h"
#include "platform/platform_test.h"
#include "platform/winuser.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"
#include "view/windvc.h"

// The status bar of a main window that is not there: what the routines show is kept.
class STATUSLOG : public UIHOOKS {
public:
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        if (text == nullptr) return 1;
        std::string line(1, kind);
        line += ':';
        line += text;
        texts.push_back(line);
        return 1;
    }
    void set_status_fields(const char* layout, const int* widths, int count) override {
        std::string s = layout != nullptr ? layout : "";
        for (int i = 0; i < count; ++i) {
            s += ' ';
            s += std::to_string(widths[i]);
        }
        fields.push_back(s);
    }
    std::vector<std::string> texts, fields;
};

class VIEWTEST : public ::testing::Test {
public:
    static constexpr int32_t UNIT = 25400; // world units per pixel
    static constexpr int W = 200, H = 150;

    static void SetUpTestSuite() {
        // Folders whose test programs start without a Qt application get one here.
        if (QApplication::instance() == nullptr) {
            if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
            std::setlocale(LC_ALL, "C");
        }
    }

protected:
    static const char* top_class() {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "QuorTestFrame";
            registered = RegisterClass(&wc) != 0;
        }
        return "QuorTestFrame";
    }

    void SetUp() override {
        alarm(60);
        platform_test::reset_input();
        input_state = INPUTSTATE{};
        view_state = VIEWSTATE{};
        old_hooks_ = set_ui_hooks(&status_);
        top_ = CreateWindowEx(0, top_class(), "board", WS_POPUP | WS_VISIBLE, 100, 100, W + 20, H + 20,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        SetActiveWindow(top_);
        view_ = new WINDVC(top_, 0x201, BOX::raw(10, 10, 10 + W - 1, 10 + H - 1), 0, 2540000);
        ASSERT_NE(view_->hwnd, nullptr);
        SetFocus(view_->hwnd);
        view_->begin_page(BOX::raw(-100 * UNIT, -75 * UNIT, 100 * UNIT, 75 * UNIT), 0, 0);
        track_ = new MOUSETRACK(*view_);
        track_->scale_x = track_->scale_y = 1;
        track_->scale_denominator = UNIT;
        track_->world_reference = {0, 0};
        track_->set_mapping(0, 1, 1);
        track_->set_cursor_kind(MOUSETRACK::CURSOR_CROSS_HAIR);
        platform_test::pump_messages();
    }
    void TearDown() override {
        delete track_;
        delete view_;
        if (IsWindow(top_)) DestroyWindow(top_);
        platform_test::pump_messages();
        platform_test::reset_input();
        while (cursor_show_count() > 0)
            cursor_hide();
        set_ui_hooks(old_hooks_);
        alarm(0);
    }

    // The screen point of a world point, and of a pixel of the view.
    POINT screen(POINT world) const {
        POINT c = track_->world_to_client(world);
        ClientToScreen(view_->hwnd, &c);
        return c;
    }
    POINT screen_of_pixel(int x, int y) const {
        POINT c{x, y};
        ClientToScreen(view_->hwnd, &c);
        return c;
    }
    // World points in pixels of the view from its centre.
    static POINT px(int x, int y) { return {x * UNIT, y * UNIT}; }

    void move(POINT world) { platform_test::inject_mouse(WM_MOUSEMOVE, screen(world)); }
    void down(POINT world, UINT message = WM_LBUTTONDOWN) {
        platform_test::inject_mouse(message, screen(world));
    }
    void up(POINT world, UINT message = WM_LBUTTONUP) { platform_test::inject_mouse(message, screen(world)); }
    void key(int vk, bool extended = false) { platform_test::inject_keystroke(vk, extended); }
    // What ends a routine that is still running once the events of a test are used up: Escape
    // and every button let go.
    void finish(POINT at) {
        key(VK_ESCAPE);
        up(at, WM_RBUTTONUP);
        up(at, WM_LBUTTONUP);
        move(at);
    }

    QImage picture() const {
        return platform_test::grab_window(view_->hwnd).convertToFormat(QImage::Format_RGB32);
    }

    HWND top_ = nullptr;
    WINDVC* view_ = nullptr;
    MOUSETRACK* track_ = nullptr;
    STATUSLOG status_;
    UIHOOKS* old_hooks_ = nullptr;
};
