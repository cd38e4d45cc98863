#pragma once
// Shared by the forms tests: a resources library holding the program's resources and the test
// templates below, the toolkit started once, the internal-error log and the warnings recorded,
// a recording form callback, a bound test control for kind 0x87, and the modal loop driven by
// queued keys and clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/strtable.h"
#include "core/uihooks.h"
#include "forms/alert.h"
#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/platform_test.h"
#include "platform/winres.h"

// Reports and warnings instead of the "Internal Errors" window and the alert boxes.
class RECORDINGHOOKS : public UIHOOKS {
public:
    int internal_error(const char* text) override {
        errors += text;
        return 1;
    }
    void alert_warning(const char* text) override { warnings.push_back(text); }
    std::string errors;
    std::vector<std::string> warnings;
};

RECORDINGHOOKS& recorded();

// The library of the program's resources and the test templates, set as the resources module.
HMODULE forms_test_library();

// One message a form's callback heard.
struct HEARD {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// The callback of the test forms: records every message and answers through `answer` (0 when
// none is set).
struct RECORDINGCALLBACK {
    static std::vector<HEARD>& heard() {
        static std::vector<HEARD> h;
        return h;
    }
    static std::function<int(FORM*, UINT, WPARAM, LPARAM)>& answer() {
        static std::function<int(FORM*, UINT, WPARAM, LPARAM)> a;
        return a;
    }
    static int callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
        heard().push_back(HEARD{message, wparam, lparam});
        return answer() ? answer()(form, message, wparam, lparam) : 0;
    }
    // The DM messages heard (0x601-0x60F), in order.
    static std::vector<UINT> protocol() {
        std::vector<UINT> v;
        for (const HEARD& h : heard())
            if (h.message >= DM_INITIALISE && h.message <= DM_GETNAME) v.push_back(h.message);
        return v;
    }
    static int count(UINT message) {
        int n = 0;
        for (const HEARD& h : heard())
            n += h.message == message;
        return n;
    }
};

// A 32-bit integer edit standing in for the edit classes (kind 0x87 in the test templates):
// bound with D or U to an int32_t taken from the arguments; its text must be a number.
class TESTINTEDIT : public DLGCONTROL {
public:
    TESTINTEDIT(const CONTROLSPEC& spec);
    int validate(int argument) override;
    void transfer(int direction) override;
    int32_t* variable = nullptr;
    static DLGCONTROL* make(const CONTROLSPEC& spec) { return new TESTINTEDIT(spec); }
};

// Everything built by the kind table: the specs the constructor saw (test constructors).
std::vector<CONTROLSPEC>& specs_seen();

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs steps against each form as its modal loop starts.
    void drive(std::function<void(FORM&)> steps) { set_form_test_driver(std::move(steps)); }
    // Queued input: a keystroke (with Ctrl and Shift held while it is taken) and a click.
    static void key(int vk, bool ctrl = false, bool shift = false);
    static void click_item(HWND dialog, int id);
    static void click_close_box(HWND window);
    std::vector<std::string> boxes_; // message boxes: "caption|text"
    MESSAGEBOXHOOK old_box_hook_;
    UIHOOKS* old_hooks_ = nullptr;
    ALERTHOOK old_alert_hook_;
    CONTROLCONSTRUCTOR old_edit_ = nullptr;
};

// A window's text (at most 255 characters).
inline std::string text_of(HWND window) {
    char t[256] = {};
    GetWindowText(window, t, sizeof t);
    return t;
}

// Where the forms tests leave their pictures.
inline std::string forms_artifact(const std::string& name) {
    std::string dir = std::string(QUOR_ARTIFACTS_DIR) + "/forms";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}
