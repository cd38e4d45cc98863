/*
 * Builds the surroundings the forms tests run in and puts them back after each test. The first
 * call to forms_test_library compiles the scripts and the templates above into one library, loads
 * it and starts the toolkit; later calls only return the module. SetUp then swaps the global hooks
 * and the constructor of kind 0x87 for recording or test ones, and keeps the old ones in the
 * fixture for TearDown to restore. What is recorded lives in function statics shared by the whole
 * process, so SetUp empties it before a test begins.
 */
#include "forms/tests/formfixture.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "forms/alert.h"
#include "platform/tests/run_tool.h"
#include "platform/tests/scratch.h"

namespace {

// The test templates. Kind bytes: 0x80 a plain control, 0x87 the test integer edit.
const char* const test_templates = R"(
dialog TF_BASIC
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    rect 0 0 200 90
    caption "1F,,Basic Form"
    font 8 "MS Sans Serif"
    control 256 STATIC "&Width:" 5 8 40 10
    control 257 EDIT "\x87=WIDTH,D" 50 6 60 12 style WS_TABSTOP | WS_BORDER
    control 512 STATIC "&Height:" 5 26 40 10
    control 513 EDIT "\x87=HEIGHT,U" 50 24 60 12 style WS_TABSTOP | WS_BORDER
    control 1 BUTTON "\x80OK" 5 70 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "\x80<20>Cancel" 60 70 50 14 style WS_TABSTOP
end
dialog TF_RUN
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    rect 0 0 160 60
    caption "0,A,Run Form"
    font 8 "MS Sans Serif"
    control 257 EDIT "\x87=WIDTH,U" 50 6 60 12 style WS_TABSTOP | WS_BORDER
    control 1 BUTTON "\x80OK" 5 40 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "\x80Cancel" 60 40 50 14 style WS_TABSTOP
end
dialog TF_TITLED
    rect 0 0 100 40
    caption "0,*A,Ignored"
    control 1 BUTTON "\x80OK" 5 20 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
end
dialog TF_KINDS
    rect 0 0 200 150
    caption "0,K3,Kinds"
    control 200 BUTTON "\x80" 5 5 50 10
    control 300 BUTTON "\x95=RADIO" 5 20 50 10 style BS_AUTORADIOBUTTON | WS_GROUP
    control 301 BUTTON "\x95=" 5 30 50 10 style BS_AUTORADIOBUTTON
    control 302 BUTTON "\x95" 5 40 50 10 style BS_AUTORADIOBUTTON
    control 310 BUTTON "\x95=SINGLE" 5 55 50 10 style BS_AUTOCHECKBOX | WS_GROUP
    control 311 BUTTON "\x95=NEXT" 5 65 50 10 style BS_AUTORADIOBUTTON
    control 400 EDIT "\x83=SHORT" 70 5 50 12
    control 401 EDIT "\x9C=BROWSER" 70 20 50 12
    control 402 EDIT "\xAB=EDITKEY" 70 35 50 12
    control 403 COMBOBOX "\x03=NETS" 70 50 50 40
    control 404 STATIC "\x05=APP" 70 95 50 10
    control 405 STATIC "\x80=ZULU" 130 5 50 10
    control 406 STATIC "\x80=ALPHA" 130 20 50 10
end
dialog TF_TWINS
    rect 0 0 100 60
    caption "0,,Twins"
    control 256 STATIC "\x80=SAME" 5 5 50 10
    control 257 STATIC "\x80=SAME" 5 20 50 10
end
dialog TF_BADFLAG
    rect 0 0 100 40
    caption "10,Z,Title"
    control 1 BUTTON "\x80OK" 5 20 50 14
end
dialog TF_NOBASE
    rect 0 0 100 40
    caption "Title"
    control 1 BUTTON "\x80OK" 5 20 50 14
end
dialog TF_EMPTYCAPTION
    rect 0 0 100 40
    control 1 BUTTON "\x80OK" 5 20 50 14
end
dialog TF_NOTITLE
    rect 0 0 100 40
    caption "10,,"
    control 1 BUTTON "\x80OK" 5 20 50 14
end
dialog TF_CHILD
    style WS_POPUP | WS_CAPTION
    rect 0 0 100 40
    caption "0,*,Child Title"
    control 257 EDIT "\x87=WIDTH,U" 5 5 60 12 style WS_TABSTOP | WS_BORDER
end
dialog TF_LABELS
    rect 0 0 200 120
    caption "0,,Labels"
    control 256 STATIC "&Name:" 5 5 40 10
    control 257 EDIT "\x80=NAME" 50 5 60 12 style WS_TABSTOP | WS_BORDER
    control 300 STATIC "Far &label:" 5 20 40 10
    control 301 STATIC "\x80=X" 50 20 20 10
    control 556 EDIT "\x80=MINUS,I" 50 35 60 12 style WS_TABSTOP | WS_BORDER
    control 768 STATIC "Group label" 5 50 60 10
    control 770 EDIT "\x80=GROUPED,G" 50 65 60 12 style WS_TABSTOP | WS_BORDER
    control 800 BUTTON "Not a label" 5 80 60 12
    control 801 EDIT "\x80=UNLABELLED" 70 80 60 12 style WS_TABSTOP | WS_BORDER
end
dialog tabbed_tf_pages
    rect 0 0 100 40
    caption "0,,Tabs"
    control 1 BUTTON "\x80OK" 5 20 50 14
end
dialog TF_OPEN
    rect 0 0 100 40
    caption "0,OMX,Opened At Once"
    control 1 BUTTON "\x80OK" 5 20 50 14 style WS_TABSTOP
end
dialog TF_SIZEABLE
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
    rect 0 0 100 40
    caption "0,N,Sizeable Form"
    control 1 BUTTON "\x80OK" 5 20 50 14
end
)";

} // namespace

// One object for the whole process: SetUp hands its address to set_ui_hooks, so it must stay alive
// for as long as the hook is installed.
RECORDINGHOOKS& recorded() {
    static RECORDINGHOOKS hooks;
    return hooks;
}

// The initialiser of the static runs once, on the first call, and its result is kept even when it
// is null. A compile or load that fails is therefore reported by the test that came first and is
// not tried again. EXPECT is used because ASSERT returns no value and could not stand in a
// function that returns a module.
HMODULE forms_test_library() {
    static HMODULE module = [] {
        // The program's scripts (their images are named from their folder), the templates of the
        // control classes' tests (forms/tests/*.rcs) and the templates below, compiled by the
        // resource compiler into one library.
        std::vector<std::string> args = {QUOR_BIN_DIR "/quorrc", "-o", scratch_dir() + "/forms_test.DLL"};
        std::vector<std::string> scripts;
        for (const char* folder : {QUOR_SOURCE_DIR "/resources", QUOR_SOURCE_DIR "/forms/tests"})
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.path().extension() == ".rcs") scripts.push_back(e.path().string());
        // A directory is walked in no fixed order; sorting gives the resource compiler the same
        // command line on each run.
        std::sort(scripts.begin(), scripts.end());
        args.insert(args.end(), scripts.begin(), scripts.end());
        const std::string templates = scratch_dir() + "/forms_test.rcs";
        // Written to the scratch folder, outside the two folders walked above, and added after the
        // sort, so the test templates come last.
        write_file(templates, test_templates);
        args.push_back(templates);
        std::string messages;
        EXPECT_EQ(run_tool(args, &messages), 0) << messages;
        // args[2] is the output path: 0 is the tool, 1 is "-o". It must keep that place if options
        // are added.
        HMODULE m = LoadLibrary(args[2].c_str());
        EXPECT_NE(m, nullptr);
        strtable_set_module(m);
        LOGFONT lf{};
        // A negative height asks for characters 11 units high, not for a cell of that height; the
        // fields left at zero take the defaults.
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "MS Sans Serif");
        ui_startup(&lf);
        return m;
    }();
    return module;
}

std::vector<CONTROLSPEC>& specs_seen() {
    static std::vector<CONTROLSPEC> v;
    return v;
}

// The caption is parsed first because the binding flags and the name used below come from it. A
// control without a form, or one whose argument cannot be taken, keeps a null variable and is then
// left alone by transfer.
TESTINTEDIT::TESTINTEDIT(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    parse_caption(spec.params, 1);
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        // The size passed here is what makes the cast below valid: the pointer must lead to a
        // 32-bit integer.
        if (spec.form != nullptr && spec.form->args.take_variable(v, sizeof(int32_t), name())) {
            variable = static_cast<int32_t*>(v.pointer);
            set_int(*variable, nullptr);
        }
    }
    if (spec.window != nullptr) subclass(spec.window);
}

// Returns 1 when the text is a number. Otherwise it warns and returns 0, setting the focus after
// the warning so that it ends on this control.
int TESTINTEDIT::validate(int) {
    int32_t v = 0;
    if (get_int(v, nullptr)) return 1;
    alert_warning("%s is not a number", name());
    set_focus();
    return 0;
}

// Direction 1 loads the variable into the edit, and any other value stores the text back. Text
// that is no number stores nothing: with 200 in the variable and "abc" in the edit, the variable
// stays 200.
void TESTINTEDIT::transfer(int direction) {
    if (variable == nullptr) return;
    if (direction == 1) {
        set_int(*variable, nullptr);
    } else {
        int32_t v = 0;
        if (get_int(v, nullptr)) *variable = v;
    }
}

// The library comes first because loading it also starts the toolkit. Input left by an earlier
// test is dropped before any hook is installed.
void FormTest::SetUp() {
    forms_test_library();
    platform_test::reset_input();
    RECORDINGCALLBACK::heard().clear();
    RECORDINGCALLBACK::answer() = nullptr;
    specs_seen().clear();
    recorded().errors.clear();
    recorded().warnings.clear();
    old_hooks_ = set_ui_hooks(&recorded());
    // Warnings are recorded and answered at once; other alerts run their form.
    old_alert_hook_ = set_alert_hook([](const ALERTSEEN& alert) {
        // The icon is a resource number in the form of a pointer, so comparing the pointers is
        // enough.
        if (alert.icon != IDI_WARNING) return ALERT_SHOW;
        recorded().warnings.push_back(alert.text);
        return alert.default_index;
    });
    boxes_.clear();
    // The hook holds this fixture's address, so TearDown has to take it out before the fixture is
    // destroyed. It answers IDOK at once, so no box waits for a user.
    old_box_hook_ = set_message_box_hook([this](HWND, const char* text, const char* caption, UINT) {
        boxes_.push_back(std::string(caption) + "|" + text);
        return IDOK;
    });
    // The constructor table is global; the old entry is written to old_edit_ and put back in
    // TearDown.
    set_control_constructor(0x87, TESTINTEDIT::make, &old_edit_);
    clear_form_callbacks();
    for (const char* name : {"TF_BASIC", "TF_RUN", "TF_TITLED", "TF_CHILD", "TF_LABELS", "TF_SIZEABLE"})
        register_form_callback(name, RECORDINGCALLBACK::callback);
}

// The driver and the answer function may refer to locals of the finished test, so both are dropped
// here. Messages still queued are pumped away so that the next test does not receive them.
void FormTest::TearDown() {
    set_form_test_driver(nullptr);
    set_control_constructor(0x87, old_edit_, nullptr);
    clear_form_callbacks();
    set_message_box_hook(old_box_hook_);
    set_ui_hooks(old_hooks_);
    set_alert_hook(old_alert_hook_);
    RECORDINGCALLBACK::answer() = nullptr;
    platform_test::pump_messages();
    platform_test::reset_input();
    SetFocus(nullptr);
    SetActiveWindow(nullptr);
}

// The modifiers go down before the key and come up after it in reverse order. With both set the
// queue gets Ctrl down, Shift down, the keystroke, Shift up, Ctrl up.
void FormTest::key(int vk, bool ctrl, bool shift) {
    if (ctrl) platform_test::inject_key(VK_CONTROL, true);
    if (shift) platform_test::inject_key(VK_SHIFT, true);
    platform_test::inject_keystroke(vk);
    if (shift) platform_test::inject_key(VK_SHIFT, false);
    if (ctrl) platform_test::inject_key(VK_CONTROL, false);
}

// Clicks the middle of the item in screen coordinates: with left 100 and right 150, x is 125.
void FormTest::click_item(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    RECT r{};
    GetWindowRect(item, &r);
    platform_test::inject_click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// Posted and not sent, so the loop handles it after the steps have returned.
void FormTest::click_close_box(HWND window) {
    // What the display's close box delivers.
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}
