#pragma once
// The library forms' tests: the toolkit started once with the program's resources library,
// the settings in a scratch file, and steps run against a form once its modal loop runs and it
// has been painted (its picture saved first when named), with the help to press its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

inline bool start_forms_toolkit() {
    static const bool started = [] {
        strtable_set_module(program_library());
        LOGFONT lf{};
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "MS Sans Serif");
        return ui_startup(&lf) == 1;
    }();
    return started;
}

// Where the library forms' pictures go.
inline std::string libman_artifact(const std::string& name) {
    const std::string dir = std::string(QUOR_ARTIFACTS_DIR) + "/libman";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// A click of a form's button as its window reports it.
inline LRESULT press(HWND form, int id) {
    return SendMessage(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(form, id)));
}
inline LRESULT press(const FORM& form, int id) {
    return press(form.hwnd, id);
}

inline std::string window_text(HWND window) {
    char text[1024] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}
inline std::string item_text(const FORM& form, int id) {
    return window_text(GetDlgItem(form.hwnd, id));
}
inline bool enabled(const FORM& form, int id) {
    return IsWindowEnabled(GetDlgItem(form.hwnd, id)) != FALSE;
}

// The rows of a list box.
inline std::vector<std::string> list_rows(HWND list) {
    std::vector<std::string> rows;
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}
// The rows of a combo box.
inline std::vector<std::string> combo_rows(HWND combo) {
    std::vector<std::string> rows;
    const LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = "";
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}
inline std::vector<int> list_selection(HWND list) {
    std::vector<int> rows;
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) rows.push_back(static_cast<int>(i));
    return rows;
}
// Selects the rows of a multiple-selection list as a user's clicks would, and tells its form.
inline void select_rows(HWND form, int id, const std::vector<int>& rows) {
    HWND list = GetDlgItem(form, id);
    SendMessage(list, LB_SETSEL, FALSE, -1);
    for (int r : rows)
        SendMessage(list, LB_SETSEL, TRUE, r);
    if (!rows.empty()) SendMessage(list, LB_SETCARETINDEX, static_cast<WPARAM>(rows.front()), 0);
    SendMessage(form, 0x610 /* DM_LBSELCHANGE */, static_cast<WPARAM>(id), -1);
}

// Runs the steps against each form whose template is named once it is shown and painted (and
// its picture saved when a name is given); other forms go to `others` (none: cancelled).
class FORMSTEPS {
public:
    using STEPS = std::function<void(FORM&)>;
    void on(const char* template_name, STEPS steps, const std::string& picture = "") {
        table_.push_back({template_name, std::move(steps), picture});
    }
    void install() {
        set_form_test_driver([this](FORM& form) {
            for (ROW& row : table_)
                if (strcasecmp(row.name.c_str(), form.template_name) == 0) {
                    pending_ = &row;
                    pending_form_ = &form;
                    // After painting: the timer comes after the queued paint.
                    SetTimer(form.hwnd, 77, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
                        KillTimer(h, id);
                        FORMSTEPS* self = current();
                        ROW* r = self->pending_;
                        FORM* f = self->pending_form_;
                        if (r == nullptr || f == nullptr || f->hwnd != h) return;
                        self->pending_ = nullptr;
                        if (!r->picture.empty())
                            EXPECT_TRUE(platform_test::save_window_image(h, libman_artifact(r->picture)));
                        r->steps(*f);
                    });
                    current() = this;
                    return;
                }
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
    }
    ~FORMSTEPS() { set_form_test_driver(nullptr); }

private:
    struct ROW {
        std::string name;
        STEPS steps;
        std::string picture;
    };
    static FORMSTEPS*& current() {
        static FORMSTEPS* self = nullptr;
        return self;
    }
    std::vector<ROW> table_;
    ROW* pending_ = nullptr;
    FORM* pending_form_ = nullptr;
};
