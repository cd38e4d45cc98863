#pragma once
// Shared by the tests of the control classes: forms built from the templates of
// forms/tests/controls.rcs with typed arguments, shown without a modal loop so that injected
// clicks and keys reach them as a user's would, and the messages their callback heard.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "forms/tests/formfixture.h"
#include "platform/platform_test.h"

class ControlTest : public FormTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A form of the control templates with the arguments (not shown).
    std::unique_ptr<FORM> make(const char* name, std::initializer_list<FORMARG> arguments = {});
    // The same, shown without a modal loop (active, visible) and its messages handled.
    std::unique_ptr<FORM> open(const char* name, std::initializer_list<FORMARG> arguments = {});

    // Handles the queued messages as a modeless form's loop does (the dialogue manager first).
    static void pump();
    // Injected input, handled before they return.
    static void click(HWND window, UINT down = WM_LBUTTONDOWN);
    static void press_key(int vk, bool extended = false);
    static void type(const char* text);
    static void hold(int vk, bool down);
    // Sent straight to a window as the display would deliver them (the pointer in its middle).
    static void mouse(HWND window, UINT message);

    // What the form's callback heard of one message, in order (wParam, lParam).
    static std::vector<std::pair<WPARAM, LPARAM>> heard(UINT message);
    static HWND item(const FORM& form, int id) { return GetDlgItem(form.hwnd, id); }
    static std::string text_of(HWND window);

private:
    std::vector<FORMARG> args_;
};

// A caller's text buffer with a guard after it: intact() tells that no store ran past its end.
template <size_t N> struct GUARDEDTEXT {
    char text[N];
    char after[8];
    GUARDEDTEXT() {
        std::memset(text, 0, N);
        std::memset(after, '#', sizeof after);
    }
    bool intact() const {
        for (char c : after)
            if (c != '#') return false;
        return true;
    }
};
