#pragma once
// Forms run headless by tests: the toolkit started once (with the forms' usual 8-point font),
// and steps that run on the next form once it is shown, from a timer of the form, so the form
// is up (and its first messages handled) when they run. The steps replace the test driver of
// forms.
#include <cstdio>
#include <functional>
#include <utility>

#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

// Starts the toolkit the first time; whether it runs.
inline bool forms_ui_started() {
    static const bool started = [] {
        LOGFONT lf{};
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "MS Sans Serif");
        return ui_startup(&lf) == 1;
    }();
    return started;
}

inline void when_form_shown(std::function<void(FORM&)> steps) {
    static std::function<void(FORM&)> pending;
    static FORM* shown = nullptr;
    pending = std::move(steps);
    set_form_test_driver([](FORM& form) {
        shown = &form;
        SetTimer(form.hwnd, 9, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
            KillTimer(h, id);
            pending(*shown);
        });
    });
}
