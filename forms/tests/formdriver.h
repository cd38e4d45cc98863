#pragma once
// Steps that run on the next form once it is shown: from a timer of the form, so the form is up
// (and its first messages handled) when they run. The steps replace the test driver of forms.
#include <functional>
#include <utility>

#include "forms/form.h"
#include "platform/winuser.h"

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
