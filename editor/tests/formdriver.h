#pragma once
// Driving a form's named controls from a test as the user does: typing into an edit and reading
// the entry chosen in a drop-down list.
#include <gtest/gtest.h>

#include <string>

#include "forms/form.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

// The window of the form's control of that name; a form without it fails the test.
inline HWND form_control(FORM& form, const char* name) {
    DLGCONTROL* c = form.control_by_name(name);
    EXPECT_NE(c, nullptr) << name;
    return c != nullptr ? c->hwnd : nullptr;
}

// Typed into an edit: the text, and the edit marked as changed.
inline void type_into(FORM& form, const char* name, const std::string& text) {
    HWND w = form_control(form, name);
    ASSERT_NE(w, nullptr) << name;
    SetWindowText(w, text.c_str());
    SendMessage(w, EM_SETMODIFY, TRUE, 0);
}

// The text of a drop-down list's chosen entry ("" when nothing is chosen).
inline std::string list_text(FORM& form, const char* name) {
    HWND w = form_control(form, name);
    const LRESULT i = SendMessage(w, CB_GETCURSEL, 0, 0);
    if (i < 0) return "";
    char text[64] = "";
    SendMessage(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}
