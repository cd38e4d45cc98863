/*
 * Builds forms for tests and feeds them input, so that a test can look up what their callback
 * heard. SetUp registers the recording callback by template name before make or open builds a
 * form. click, press_key, type and hold inject input and then pump, whereas mouse sends its
 * message straight to the window and pumps nothing.
 */
#include "forms/tests/controlfixture.h"

#include "platform/winctl.h"
#include "platform/windlg.h"

void ControlTest::SetUp() {
    FormTest::SetUp();
    // The real text edit, not the fixture's stand-in.
    set_control_constructor(0x87, old_edit_, nullptr);
    for (const char* name : {"TC_BUTTONS", "TC_TWENTY", "TC_GROUPERRORS", "TC_HOVER", "TC_EDITS",
                             "TC_NUMBERS", "TC_KEYS", "TC_SPINS", "TC_FILES", "TC_ALL"})
        register_form_callback(name, RECORDINGCALLBACK::callback);
}

void ControlTest::TearDown() {
    FormTest::TearDown();
}

std::unique_ptr<FORM> ControlTest::make(const char* name, std::initializer_list<FORMARG> arguments) {
    // The list given to the form points into this member, which the next make or open refills. A
    // form without a window fails the test's expectation but is still returned, so open checks the
    // handle before showing it.
    args_.assign(arguments.begin(), arguments.end());
    auto f = std::make_unique<FORM>(nullptr, name, 0, nullptr, FORMARGLIST{args_.data(), args_.size()});
    EXPECT_NE(f->hwnd, nullptr) << name << ": " << recorded().errors;
    return f;
}

std::unique_ptr<FORM> ControlTest::open(const char* name, std::initializer_list<FORMARG> arguments) {
    auto f = make(name, arguments);
    if (f->hwnd != nullptr) {
        f->show(SHOW_MODELESS, FORMARGLIST{args_.data(), args_.size()});
        SetActiveWindow(f->hwnd);
    }
    platform_test::pump_messages();
    return f;
}

void ControlTest::pump() {
    // As the editor's loop takes the messages of a modeless form: the dialogue manager first.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Read anew for each message, since handling the previous one may have activated another
        // window.
        HWND active = GetActiveWindow();
        // A window that wants a key gets it before the dialogue manager's navigation.
        const bool key = m.message >= WM_KEYDOWN && m.message <= WM_SYSDEADCHAR && m.hwnd != nullptr;
        if (!(key && SendMessage(m.hwnd, DM_WANTKEY, 0, 0) != 0) && active != nullptr &&
            IsDialogMessage(active, &m))
            continue;
        // Posts the character message for a key press, which a later turn of this loop picks up.
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    platform_test::pump_messages();
}

void ControlTest::click(HWND window, UINT down) {
    RECT r{};
    GetWindowRect(window, &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform_test::inject_mouse(down, p);
    // Each button's up message is its down message plus one, as WM_LBUTTONDOWN 0x201 and
    // WM_LBUTTONUP 0x202.
    platform_test::inject_mouse(down + 1, p);
    pump();
}

void ControlTest::press_key(int vk, bool extended) {
    platform_test::inject_keystroke(vk, extended);
    pump();
}

void ControlTest::type(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        const char one[2] = {*p, '\0'};
        const unsigned char c = static_cast<unsigned char>(*p);
        // Letters share one key code for both cases: "a" and "A" both give 0x41, and the string
        // passed along carries the case.
        int vk = c >= 'a' && c <= 'z'                               ? c - 'a' + 'A'
                 : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c
                                                                    : 0;
        if (vk == 0) vk = c == ' ' ? VK_SPACE : 0xBA; // an OEM key carries the other characters
        platform_test::inject_keystroke(vk, false, one);
    }
    pump();
}

void ControlTest::hold(int vk, bool down) {
    platform_test::inject_key(vk, down);
    pump();
}

void ControlTest::mouse(HWND window, UINT message) {
    RECT r{};
    GetClientRect(window, &r);
    // Only the two down messages carry a button flag; others, such as a move or a release, are
    // sent with none.
    WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : message == WM_RBUTTONDOWN ? MK_RBUTTON : 0;
    SendMessage(window, message, keys, MAKELPARAM(r.right / 2, r.bottom / 2));
}

std::vector<std::pair<WPARAM, LPARAM>> ControlTest::heard(UINT message) {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const HEARD& h : RECORDINGCALLBACK::heard())
        if (h.message == message) out.emplace_back(h.wparam, h.lparam);
    return out;
}

std::string ControlTest::text_of(HWND window) {
    // Longer texts are cut to 1023 characters and the terminating null.
    char t[1024] = {};
    GetWindowText(window, t, sizeof t);
    return t;
}
