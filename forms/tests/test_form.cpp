// Forms from templates run as a user runs them: keys and clicks through the modal loop, the DM
// protocol as the callback hears it, values stored back only when the form is accepted.
#include <cstring>

#include "core/registry.h"
#include "forms/formshooks.h"
#include "forms/tabbedform.h"
#include "forms/tests/formfixture.h"
#include "forms/windowclasses.h"
#include "platform/tests/scratch.h"
#include "platform/tests/winfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

HWND item(FORM& f, int id) {
    return GetDlgItem(f.hwnd, id);
}

class FormRun : public FormTest {
protected:
    int32_t width = 5, height = 7;
    FORMARG args_[2] = {&width, &height};
    FORMARGLIST list() { return FORMARGLIST{args_, 2}; }
};

} // namespace

TEST_F(FormRun, EveryWayOfEndingGivesItsResultAndOnlyAcceptingStoresTheValues) {
    struct CASE {
        const char* how;
        std::function<void(FORM&)> end;
        int32_t result;
        bool stored;
    };
    const CASE cases[] = {
        {"Enter", [](FORM&) { key(VK_RETURN); }, 1, true},
        {"a click on OK", [](FORM& f) { click_item(f.hwnd, IDOK); }, 1, true},
        {"Escape", [](FORM&) { key(VK_ESCAPE); }, 2, false},
        {"a click on Cancel", [](FORM& f) { click_item(f.hwnd, IDCANCEL); }, 2, false},
        {"the close box", [](FORM& f) { click_close_box(f.hwnd); }, 2, false},
    };
    for (const CASE& c : cases) {
        width = 5;
        height = 7;
        FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
        ASSERT_NE(f.hwnd, nullptr) << recorded().errors;
        EXPECT_EQ(text_of(item(f, 257)), "5") << "the bound value is loaded at construction";
        drive([&](FORM& form) {
            SetWindowText(item(form, 257), "42");
            SetWindowText(item(form, 513), "43");
            c.end(form);
        });
        EXPECT_EQ(f.run(list()), c.result) << c.how;
        EXPECT_EQ(f.state, FORM_CLOSED) << c.how;
        EXPECT_EQ(width, c.stored ? 42 : 5) << c.how;
        EXPECT_EQ(height, c.stored ? 43 : 7) << c.how;
        EXPECT_FALSE(IsWindowVisible(f.hwnd)) << c.how;
    }
}

TEST_F(FormRun, TheCallbackHearsTheProtocolInOrder) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM&) { key(VK_RETURN); });
    f.run(list());
    EXPECT_EQ(RECORDINGCALLBACK::protocol(), (std::vector<UINT>{DM_INITIALISE, DM_SHOWN, DM_SUSPEND, DM_CLOSE,
                                                                DM_UPDATEARGS, DM_TERMINATE}));
    RECORDINGCALLBACK::heard().clear();
    drive([](FORM&) { key(VK_ESCAPE); });
    f.run(list());
    EXPECT_EQ(RECORDINGCALLBACK::protocol(),
              (std::vector<UINT>{DM_INITIALISE, DM_SHOWN, DM_SUSPEND, DM_CLOSE, DM_TERMINATE}))
        << "Cancel stores nothing";
    // Before DM_INITIALISE the callback hears no window message.
    RECORDINGCALLBACK::heard().clear();
    FORM g(nullptr, "TF_BASIC", 0, nullptr, list());
    SendMessage(g.hwnd, WM_USER + 100, 0, 0);
    EXPECT_TRUE(RECORDINGCALLBACK::heard().empty());
}

TEST_F(FormRun, ACallbackThatRefusesToSuspendKeepsTheFormOpen) {
    int suspends = 0;
    int32_t state_after_refusal = 0;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT m, WPARAM, LPARAM) {
        if (m == DM_SUSPEND && ++suspends < 3) {
            PostMessage(form->hwnd, WM_APP, 0, 0);
            return 2;
        }
        if (m == WM_APP) {
            state_after_refusal = form->state;
            key(VK_RETURN);
        }
        return 0;
    };
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) { click_item(form.hwnd, IDOK); });
    EXPECT_EQ(f.run(list()), 1);
    EXPECT_EQ(suspends, 3);
    EXPECT_EQ(state_after_refusal, FORM_RUNNING);
}

TEST_F(FormRun, AnInvalidFieldKeepsTheFormRunningUntilItIsMended) {
    int suspends = 0;
    std::vector<std::string> warnings_then;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT m, WPARAM, LPARAM) {
        if (m == DM_SUSPEND && ++suspends == 1) PostMessage(form->hwnd, WM_APP, 0, 0);
        if (m == WM_APP) {
            warnings_then = recorded().warnings;
            EXPECT_EQ(form->state, FORM_RUNNING);
            EXPECT_EQ(GetFocus(), GetDlgItem(form->hwnd, 257)) << "the invalid field has the focus";
            SetWindowText(GetDlgItem(form->hwnd, 257), "9");
            key(VK_RETURN);
        }
        return 0;
    };
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) {
        SetWindowText(item(form, 257), "abc");
        key(VK_RETURN);
    });
    EXPECT_EQ(f.run(list()), 1);
    EXPECT_EQ(warnings_then, std::vector<std::string>{"WIDTH is not a number"});
    EXPECT_EQ(width, 9);
    // Cancel does not validate.
    drive([](FORM& form) {
        SetWindowText(item(form, 257), "abc");
        key(VK_ESCAPE);
    });
    recorded().warnings.clear();
    EXPECT_EQ(f.run(list()), 2);
    EXPECT_TRUE(recorded().warnings.empty());
}

TEST_F(FormRun, AControlWhoseNotificationAnswersNonzeroEndsTheFormWithItsId) {
    struct NOTIFYING : DLGCONTROL {
        using DLGCONTROL::DLGCONTROL;
        int on_command(WPARAM wparam, LPARAM) override { return HIWORD(wparam) == EN_CHANGE; }
    };
    CONTROLCONSTRUCTOR old = nullptr;
    set_control_constructor(
        0x87,
        [](const CONTROLSPEC& spec) -> DLGCONTROL* {
            auto* c = new NOTIFYING(spec.window, nullptr);
            c->parse_caption(spec.params, 1);
            return c;
        },
        &old);
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    set_control_constructor(0x87, old, nullptr);
    drive([](FORM& form) {
        PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(513, EN_CHANGE),
                    reinterpret_cast<LPARAM>(item(form, 513)));
    });
    EXPECT_EQ(f.run(list()), 513);
    const HEARD* suspend = nullptr;
    for (const HEARD& h : RECORDINGCALLBACK::heard())
        if (h.message == DM_SUSPEND) suspend = &h;
    ASSERT_NE(suspend, nullptr);
    EXPECT_EQ(suspend->wparam, 513u);
    EXPECT_EQ(LOWORD(suspend->lparam), 1) << "validating";
}

TEST_F(FormRun, ATimedOutFormAnswersMinusOneAndStoresNothing) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) { SetWindowText(item(form, 257), "42"); });
    ASSERT_TRUE(f.show(0, list()));
    EXPECT_EQ(f.run_modal(3000, 0), -1);
    EXPECT_EQ(f.state, FORM_TIMED_OUT);
    f.close();
    EXPECT_EQ(width, 5);
}

TEST_F(FormRun, AFlashingLoopFlashesTheForm) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) { SetTimer(form.hwnd, 7, 120, nullptr); });
    RECORDINGCALLBACK::answer() = [](FORM* form, UINT m, WPARAM w, LPARAM) {
        if (m == WM_TIMER && w == 7 && platform_test::flash_count(form->hwnd) >= 2) {
            KillTimer(form->hwnd, 7);
            PostMessage(form->hwnd, WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    };
    ASSERT_TRUE(f.show(0, list()));
    EXPECT_EQ(f.run_modal(0, 40), 2);
    EXPECT_GE(platform_test::flash_count(f.hwnd), 2);
    f.close();
}

TEST_F(FormRun, NestedModalFormsUnwindInOrder) {
    HWND during_inner = nullptr, after_inner = nullptr;
    FORM_RESULT inner{};
    int32_t inner_width = 1;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT m, WPARAM, LPARAM) {
        if (m == WM_APP && std::strcmp(form->template_name, "TF_BASIC") == 0) {
            inner = *form_open("TF_RUN", &inner_width).result;
            after_inner = active_form_window();
            PostMessage(form->hwnd, WM_COMMAND, IDOK, 0);
        }
        return 0;
    };
    drive([&](FORM& form) {
        if (std::strcmp(form.template_name, "TF_BASIC") == 0) {
            PostMessage(form.hwnd, WM_APP, 0, 0);
        } else {
            during_inner = active_form_window();
            SetWindowText(item(form, 257), "77");
            key(VK_RETURN);
        }
    });
    FORM outer(nullptr, "TF_BASIC", 0, nullptr, list());
    HWND focus_before = GetFocus();
    EXPECT_EQ(outer.run(list()), 1);
    EXPECT_NE(during_inner, nullptr);
    EXPECT_NE(during_inner, outer.hwnd) << "the inner form is the active form while it runs";
    EXPECT_EQ(after_inner, outer.hwnd) << "then the outer form again";
    EXPECT_EQ(active_form_window(), nullptr) << "and none once both are closed";
    EXPECT_EQ(GetFocus(), focus_before);
    EXPECT_EQ(inner.result, 1);
    EXPECT_EQ(inner_width, 77);
}

TEST_F(FormRun, DmCloseIsAnsweredOnceAndASecondCloseStoresNothing) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) {
        SetWindowText(item(form, 257), "42");
        key(VK_RETURN);
    });
    ASSERT_TRUE(f.show(0, list()));
    f.run_modal(0, 0);
    f.close();
    EXPECT_EQ(width, 42);
    width = 5;
    f.close();
    EXPECT_EQ(SendMessage(f.hwnd, DM_CLOSE, IDOK, 0), 0);
    EXPECT_EQ(RECORDINGCALLBACK::count(DM_CLOSE), 1);
    EXPECT_EQ(RECORDINGCALLBACK::count(DM_UPDATEARGS), 1);
    EXPECT_EQ(width, 5);
}

TEST_F(FormRun, ACallbackDecidesWhatTheCloseStores) {
    struct CASE {
        int answer;
        int32_t result;
        bool stored;
    };
    for (const CASE& c : {CASE{2, IDOK, false}, CASE{1, IDCANCEL, true}, CASE{0, 300, true}}) {
        width = 5;
        RECORDINGCALLBACK::answer() = [&](FORM*, UINT m, WPARAM, LPARAM) {
            return m == DM_CLOSE ? c.answer : 0;
        };
        FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
        drive([&](FORM& form) {
            SetWindowText(item(form, 257), "42");
            SendMessage(form.hwnd, DM_SUSPEND, static_cast<WPARAM>(c.result), 0);
        });
        f.run(list());
        EXPECT_EQ(width, c.stored ? 42 : 5) << c.answer << " for " << c.result;
    }
}

TEST_F(FormRun, CtrlTabGoesToTheFormAndOtherwiseIsAnOrdinaryKey) {
    // Timers come after queued input: each marks the moment the key before it was taken.
    std::vector<WPARAM> next_tabs;
    bool consume = true;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT m, WPARAM w, LPARAM) {
        if (m == DM_NEXTTAB) {
            next_tabs.push_back(w);
            return consume ? 1 : 0;
        }
        if (m == WM_TIMER && w == 1) {
            KillTimer(form->hwnd, 1);
            EXPECT_EQ(GetFocus(), GetDlgItem(form->hwnd, 257)) << "consumed: the focus stays";
            consume = false;
            key(VK_TAB, true);
            SetTimer(form->hwnd, 2, 0, nullptr);
        }
        if (m == WM_TIMER && w == 2) {
            KillTimer(form->hwnd, 2);
            EXPECT_EQ(GetFocus(), GetDlgItem(form->hwnd, 513)) << "passed on: Tab moves the focus";
            PostMessage(form->hwnd, WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    };
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) {
        SetFocus(item(form, 257));
        key(VK_TAB, true, true);
        SetTimer(form.hwnd, 1, 0, nullptr);
    });
    EXPECT_EQ(f.run(list()), 2);
    EXPECT_EQ(next_tabs, (std::vector<WPARAM>{0x8000, 0}));
}

TEST_F(FormRun, ArgumentsOfTheWrongKindOrSizeBindNothing) {
    int16_t small = 3;
    struct CASE {
        std::vector<FORMARG> args;
        const char* report;
    };
    const CASE cases[] = {
        {{FORMARG(5), FORMARG(&height)},
         "Form 'TF_BASIC': argument 1 is an integer, where WIDTH expects a pointer to 4 bytes."},
        {{FORMARG(&small), FORMARG(&height)},
         "Form 'TF_BASIC': argument 1 is a pointer, of 2 bytes, where WIDTH expects a pointer to 4 bytes."},
        {{FORMARG(&width)},
         "Form 'TF_BASIC': HEIGHT expects a pointer to 4 bytes, but the 1 arguments are all taken."},
    };
    for (const CASE& c : cases) {
        recorded().errors.clear();
        width = 5;
        height = 7;
        FORM f(nullptr, "TF_BASIC", 0, nullptr, FORMARGLIST{c.args.data(), c.args.size()});
        EXPECT_NE(recorded().errors.find(c.report), std::string::npos) << recorded().errors;
        drive([](FORM& form) {
            SetWindowText(item(form, 257), "42");
            SetWindowText(item(form, 513), "43");
            key(VK_RETURN);
        });
        EXPECT_EQ(f.run(FORMARGLIST{c.args.data(), c.args.size()}), 1);
        EXPECT_EQ(small, 3) << c.report;
    }
    EXPECT_EQ(height, 7) << "the missing argument bound nothing";
    EXPECT_EQ(width, 42) << "the other control still binds";
}

TEST_F(FormRun, TheStarCaptionTakesItsTitleFromTheArgumentsInTitleCase) {
    struct CASE {
        const char* given;
        const char* shown;
    };
    for (const CASE& c : {CASE{"LAYER SETS", "Layer Sets"}, CASE{"keep my case", "keep my case"}}) {
        std::string title;
        drive([&](FORM& form) {
            title = text_of(form.hwnd);
            key(VK_RETURN);
        });
        const FORM_RESULT* r = form_open("TF_TITLED", c.given).result;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->result, 1);
        EXPECT_EQ(title, c.shown);
    }
    // A child form takes no title and no argument for it: the control takes the first.
    FORM parent(nullptr, "TF_BASIC", 0, nullptr, list());
    int32_t child_width = 12;
    FORMARG child_args[] = {&child_width};
    FORM child(parent.hwnd, "TF_CHILD", 1, nullptr, FORMARGLIST{child_args, 1});
    ASSERT_NE(child.hwnd, nullptr);
    EXPECT_EQ(text_of(child.hwnd), "");
    EXPECT_FALSE(GetWindowLong(child.hwnd, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLong(child.hwnd, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(text_of(GetDlgItem(child.hwnd, 257)), "12");
}

TEST_F(FormRun, ARunToCompletionFormFillsTheResultRecord) {
    struct CASE {
        int key;
        FORM_RESULT expected;
    };
    for (const CASE& c : {CASE{VK_RETURN, {1, 0, 1}}, CASE{VK_ESCAPE, {0, 1, 2}}}) {
        drive([&](FORM&) { key(c.key); });
        FORMOPENED opened = form_open("TF_RUN", &width);
        EXPECT_EQ(opened.form, nullptr) << "an A form is deleted once run";
        ASSERT_EQ(opened.result, &form_result);
        EXPECT_EQ(opened.result->accepted, c.expected.accepted);
        EXPECT_EQ(opened.result->cancelled, c.expected.cancelled);
        EXPECT_EQ(opened.result->result, c.expected.result);
    }
    // Aborted by its callback at DM_INITIALISE: no loop runs and the record carries -1.
    RECORDINGCALLBACK::answer() = [](FORM*, UINT m, WPARAM, LPARAM) { return m == DM_INITIALISE ? 3 : 0; };
    bool driven = false;
    drive([&](FORM&) { driven = true; });
    EXPECT_EQ(form_open("TF_RUN", &width).result->result, -1);
    EXPECT_FALSE(driven);
    EXPECT_EQ(active_form_window(), nullptr) << "an aborted form is not left the active form";
}

TEST_F(FormRun, WithoutADisplayAModalFormAnswersCancel) {
    set_form_test_driver(nullptr);
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    SetWindowText(item(f, 257), "42");
    EXPECT_EQ(f.run(list()), IDCANCEL);
    EXPECT_EQ(width, 5);
}

TEST_F(FormRun, AMissingTemplateShowsTheSystemFailureBox) {
    FORMOPENED opened = form_open("TF_NO_SUCH_FORM", &width);
    ASSERT_NE(opened.form, nullptr);
    EXPECT_EQ(opened.form->hwnd, nullptr);
    EXPECT_EQ(opened.form->result, -1);
    EXPECT_FALSE(opened.form->show(0, {}));
    EXPECT_EQ(boxes_,
              std::vector<std::string>{"System Failure|Failed to load dialogue resource (error 1814):\n"
                                       "TF_NO_SUCH_FORM"});
    EXPECT_FALSE(form_template_exists("TF_NO_SUCH_FORM"));
    EXPECT_TRUE(form_template_exists("tf_basic"));
}

TEST_F(FormRun, TabbedNamesBuildTabbedForms) {
    for (const char* name : {"tabbed_tf_pages", "TABBED_TF_PAGES"}) {
        FORMOPENED opened = form_open(name);
        EXPECT_NE(dynamic_cast<TABBEDFORM*>(opened.form.get()), nullptr) << name;
    }
    FORMOPENED plain = form_open("TF_BASIC", &width, &height);
    ASSERT_NE(plain.form, nullptr);
    EXPECT_EQ(dynamic_cast<TABBEDFORM*>(plain.form.get()), nullptr);
}

namespace {
// A main window that keeps the help requests it is sent.
struct HELPMAIN : FORMSHOOKS {
    HWND window = nullptr;
    HWND main_window() override { return window; }
};
std::vector<DWORD> help_contexts;
LRESULT help_main_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == HELP_REQUEST) help_contexts.push_back(reinterpret_cast<HELPINFO*>(l)->dwContextId);
    return DefWindowProc(h, m, w, l);
}
} // namespace

TEST_F(FormRun, HelpGoesToTheMainWindowWithTheFormsHelpBase) {
    WNDCLASS wc{};
    wc.lpfnWndProc = help_main_proc;
    wc.lpszClassName = "FORMS_TEST_MAIN";
    RegisterClass(&wc);
    HELPMAIN hooks;
    hooks.window = CreateWindowEx(0, "FORMS_TEST_MAIN", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    FORMSHOOKS* old = set_forms_hooks(&hooks);
    help_contexts.clear();
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    for (int id : {257, IDCANCEL}) {
        HELPINFO hi{};
        hi.cbSize = sizeof hi;
        hi.iCtrlId = id;
        hi.hItemHandle = item(f, id);
        SendMessage(f.hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
    }
    // The control id is the context of a control without a help id; "<20>" gives 0x20.
    EXPECT_EQ(help_contexts, (std::vector<DWORD>{0x1F0000 | 257, 0x1F0000 | 0x20}));
    set_forms_hooks(old);
    DestroyWindow(hooks.window);
}

TEST_F(FormRun, LabelsAreFoundByTheControlsFlagsOrTheStaticBefore) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    ASSERT_NE(f.hwnd, nullptr);
    struct CASE {
        int id;
        const char* label; // null: none
    };
    for (const CASE& c : {CASE{257, "Name"}, CASE{301, "Far label"}, CASE{556, "Far label"},
                          CASE{770, "Group label"}, CASE{801, nullptr}}) {
        char buffer[100] = {};
        LRESULT r = SendMessage(f.hwnd, DM_GETLABEL, (static_cast<WPARAM>(c.id) << 16) | sizeof buffer,
                                reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(r != 0, c.label != nullptr) << c.id;
        if (c.label) {
            EXPECT_STREQ(buffer, c.label) << c.id;
        }
    }
    // The callback answers first.
    RECORDINGCALLBACK::answer() = [](FORM*, UINT m, WPARAM, LPARAM l) {
        if (m != DM_GETLABEL) return 0;
        std::strcpy(reinterpret_cast<char*>(l), "Mine");
        return 1;
    };
    SendMessage(f.hwnd, DM_INITIALISE, 0, 0); // unmutes the callback
    char buffer[100] = {};
    EXPECT_EQ(
        SendMessage(f.hwnd, DM_GETLABEL, (257u << 16) | sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_STREQ(buffer, "Mine");
}

TEST_F(FormRun, TheTextCheckNamesTheFieldByItsLabel) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    DLGCONTROL* name = f.control_by_name("NAME");
    DLGCONTROL* unlabelled = f.control_by_name("UNLABELLED");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(unlabelled, nullptr);
    uint8_t letters[256] = {};
    for (int c = 'a'; c <= 'z'; ++c)
        letters[c] = 1;
    struct CASE {
        DLGCONTROL* control;
        const char* text;
        int minimum, maximum;
        const uint8_t* allowed;
        const char* warning; // null: valid
    };
    const CASE cases[] = {
        {name, "", 1, 32, nullptr, "Field 'Name' cannot be left blank!"},
        {name, "abc", 5, 32, nullptr, "Field 'Name' must have at least 5 characters!"},
        {name, "abc", 0, 2, nullptr, "Field 'Name' cannot have more than 2 characters!"},
        {name, "ab!c", 1, 32, letters, "Field 'Name' contains an invalid character: '!'."},
        {name, "", 3, 3, nullptr, nullptr},
        {name, "abc", 1, 32, letters, nullptr},
        {unlabelled, "", 1, 32, nullptr, "Text field cannot be left blank!"},
    };
    for (const CASE& c : cases) {
        recorded().warnings.clear();
        SetWindowText(c.control->hwnd, c.text);
        int valid = c.control->validate_text(c.minimum, c.maximum, c.allowed, 0);
        EXPECT_EQ(valid, c.warning == nullptr) << c.text;
        EXPECT_EQ(recorded().warnings,
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.text;
    }
    // The offending character is selected; quiet checks say nothing.
    SetWindowText(name->hwnd, "ab!c");
    name->validate_text(1, 32, letters, 0);
    DWORD start = 0, end = 0;
    SendMessage(name->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);
    recorded().warnings.clear();
    EXPECT_EQ(name->validate_text(1, 32, letters, 1), 0);
    EXPECT_TRUE(recorded().warnings.empty());
}

TEST_F(FormRun, NumbersAreReadAndWrittenWithTheirUnits) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    DLGCONTROL* c = f.control_by_name("NAME");
    ASSERT_NE(c, nullptr);
    c->set_real(2.5, "mm");
    EXPECT_EQ(text_of(c->hwnd), "2.5mm");
    c->set_int(3, "th");
    EXPECT_EQ(text_of(c->hwnd), "3 th");
    c->set_int(-12, nullptr);
    EXPECT_EQ(text_of(c->hwnd), "-12");
    struct INTCASE {
        const char* text;
        const char* unit;
        bool ok;
        int32_t value;
    };
    for (const INTCASE& k :
         {INTCASE{"3 th", "th", true, 3}, INTCASE{"3", "th", true, 3}, INTCASE{" -4 TH ", "th", true, -4},
          INTCASE{"3 mm", "th", false, 0}, INTCASE{"3 th", nullptr, false, 0}, INTCASE{"", nullptr, false, 0},
          INTCASE{"x", nullptr, false, 0}}) {
        SetWindowText(c->hwnd, k.text);
        int32_t v = 99;
        EXPECT_EQ(c->get_int(v, k.unit) == 1, k.ok) << k.text;
        EXPECT_EQ(v, k.ok ? k.value : 99) << k.text;
    }
    struct REALCASE {
        const char* text;
        const char* unit;
        bool ok;
        double value;
    };
    for (const REALCASE& k : {REALCASE{"2.5mm", "mm", true, 2.5}, REALCASE{"2.5 mm", "mm", true, 2.5},
                              REALCASE{"2.5", "mm", true, 2.5}, REALCASE{"2.5 in", "mm", false, 0},
                              REALCASE{"", "mm", false, 0}}) {
        SetWindowText(c->hwnd, k.text);
        double v = 99;
        EXPECT_EQ(c->get_real(v, k.unit) == 1, k.ok) << k.text;
        EXPECT_EQ(v, k.ok ? k.value : 99) << k.text;
    }
}

TEST_F(FormRun, ASizeableFormOffersToSaveItsPlacement) {
    registry_open_file((scratch_subdir("placement") + "/settings.reg").c_str());
    FORM f(nullptr, "TF_SIZEABLE", 0, nullptr, {});
    ASSERT_NE(f.hwnd, nullptr);
    EXPECT_TRUE(f.flags & FORM_SIZEABLE);
    EXPECT_FALSE(f.flags & FORM_PLACED) << "N";
    SendMessage(f.hwnd, DM_INITIALISE, 0, 0);
    SendMessage(f.hwnd, DM_INITIALISE, 0, 0);
    HMENU menu = GetSystemMenu(f.hwnd, FALSE);
    char label[64] = {};
    GetMenuString(menu, SC_SAVE_PLACEMENT, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "&Save Window Position");
    int items = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items += GetMenuItemID(menu, i) == SC_SAVE_PLACEMENT;
    EXPECT_EQ(items, 1) << "initialised twice, offered once";
    EXPECT_EQ(f.placement_key(), "SizeableForm");
    SetWindowPos(f.hwnd, nullptr, 40, 50, 300, 200, SWP_NOZORDER);
    SendMessage(f.hwnd, WM_SYSCOMMAND, SC_SAVE_PLACEMENT, 0);
    SetWindowPos(f.hwnd, nullptr, 0, 0, 100, 100, SWP_NOZORDER);
    SendMessage(f.hwnd, DM_INITIALISE, 0, 0);
    RECT r{};
    GetWindowRect(f.hwnd, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 300);
    registry_close();
}

TEST_F(FormRun, AFormPicture) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, list());
    drive([](FORM& form) {
        SetWindowText(item(form, 257), "42");
        SetFocus(item(form, 513));
        SetTimer(form.hwnd, 9, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
            KillTimer(h, id);
            EXPECT_TRUE(platform_test::save_window_image(h, forms_artifact("form_basic.png")));
            PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
    });
    f.run(list());
}

TEST_F(FormRun, AChildFormEndsItsParentAndThePlainMessagesAnswer) {
    FORM parent(nullptr, "TF_BASIC", 0, nullptr, list());
    int32_t child_width = 12;
    FORMARG child_args[] = {&child_width};
    FORM child(parent.hwnd, "TF_CHILD", 1, nullptr, FORMARGLIST{child_args, 1});
    SendMessage(parent.hwnd, DM_INITIALISE, 0, 0);
    RECORDINGCALLBACK::heard().clear();
    // DM_ENDFORM of a page: the parent suspends, validating unless the result is Cancel.
    EXPECT_EQ(SendMessage(child.hwnd, DM_ENDFORM, IDOK, 0), 1);
    EXPECT_EQ(parent.state, FORM_SUSPENDED);
    EXPECT_EQ(parent.result, IDOK);
    ASSERT_EQ(RECORDINGCALLBACK::protocol(), std::vector<UINT>{DM_SUSPEND});
    EXPECT_EQ(LOWORD(RECORDINGCALLBACK::heard()[0].lparam), 1);
    // A top-level form takes DM_ENDFORM as its own DM_SUSPEND.
    SendMessage(parent.hwnd, DM_ENDFORM, IDCANCEL, 0);
    EXPECT_EQ(parent.result, IDCANCEL);
    // DM_GETNAME gives the template name within the buffer.
    char name[6] = {};
    EXPECT_EQ(SendMessage(parent.hwnd, DM_GETNAME, sizeof name, reinterpret_cast<LPARAM>(name)), 5);
    EXPECT_STREQ(name, "TF_BA");
    // DM_SETDEFID moves the default look between the buttons.
    SendMessage(parent.hwnd, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(GetWindowLong(item(parent, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(item(parent, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(LOWORD(SendMessage(parent.hwnd, DM_GETDEFID, 0, 0)), IDCANCEL);
    // A control marked XJ3DCTL gets the face background.
    HWND edit = item(parent, 257);
    HDC dc = GetDC(edit);
    SetProp(edit, "XJ3DCTL", reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(SendMessage(parent.hwnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(edit)),
              reinterpret_cast<LRESULT>(ui_look().face_brush));
    EXPECT_EQ(GetBkColor(dc), ui_look().face);
    RemoveProp(edit, "XJ3DCTL");
    ReleaseDC(edit, dc);
}

TEST_F(FormRun, AnOpenFormIsShownByItsConstructorWithoutActivation) {
    HWND other = CreateWindowEx(0, "BUTTON", "other", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                                nullptr, nullptr);
    SetActiveWindow(other);
    FORM f(nullptr, "TF_OPEN", 0, nullptr, {});
    ASSERT_NE(f.hwnd, nullptr);
    EXPECT_TRUE(f.flags & FORM_SHOWN);
    EXPECT_FALSE(f.flags & FORM_MODAL) << "M";
    EXPECT_TRUE(IsWindowVisible(f.hwnd));
    EXPECT_EQ(GetActiveWindow(), other) << "X: shown without activation";
    EXPECT_EQ(f.run_modal(0, 0), -1) << "a modeless form has no modal loop";
    f.close();
    EXPECT_FALSE(IsWindowVisible(f.hwnd));
    DestroyWindow(other);
}

TEST_F(FormRun, ControlsEnableTheirLabelsAndRuns) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    DLGCONTROL* name = f.control_by_name("NAME");
    ASSERT_NE(name, nullptr);
    name->enable_with_label(0);
    EXPECT_FALSE(IsWindowEnabled(name->hwnd));
    EXPECT_FALSE(IsWindowEnabled(item(f, 256))) << "the label before it";
    EXPECT_TRUE(IsWindowEnabled(item(f, 300)));
    name->enable_with_label(1);
    EXPECT_TRUE(IsWindowEnabled(item(f, 256)));
    // A run: the following windows whose ids differ only in the low byte (0x300, 0x302, 0x320,
    // 0x321 here).
    DLGCONTROL head(item(f, 768), nullptr);
    head.enable_run(0);
    EXPECT_FALSE(IsWindowEnabled(item(f, 768)));
    EXPECT_FALSE(IsWindowEnabled(item(f, 770)));
    EXPECT_FALSE(IsWindowEnabled(item(f, 801)));
    EXPECT_TRUE(IsWindowEnabled(item(f, 556))) << "the window before it is another run";
    // Grown by a margin in the parent's coordinates.
    RECT before = name->window_rect_in_parent();
    name->inflate_to(3, nullptr);
    RECT after = name->window_rect_in_parent();
    EXPECT_EQ(after.left, before.left - 3);
    EXPECT_EQ(after.right, before.right + 3);
    EXPECT_EQ(f.focus_next(name->hwnd, 1), 1);
    EXPECT_EQ(GetFocus(), item(f, 556)) << "the next visible, enabled tab stop";
    EXPECT_EQ(f.focus_next(item(f, 556), 1), 0) << "the rest of the run is disabled";
}
