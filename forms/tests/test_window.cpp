// The window framework: objects on their windows by window long or by subclassing, the
// registered classes and their procedures, help-context names, deferred moves, tooltips.
#include <QImage>
#include <cstring>

#include "core/box.h"
#include "core/screen.h"
#include "forms/tests/formfixture.h"
#include "forms/window.h"
#include "forms/windowclasses.h"
#include "platform/tests/winfixture.h"

namespace {

// A window object that records what it hears and answers some messages itself.
class LISTENER : public WINDOW {
public:
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        // Recording comes first, so heard also holds the messages that are passed on to the base
        // class.
        heard.push_back(message);
        // DefWindowProc answers 0 to a WM_USER message, so a result of 42 shows that the object's
        // procedure took it.
        if (message == WM_USER + 1) return 42;
        // With an empty child_name the request goes to the base class like any other message, so a
        // listener names its children only once a test has set the field.
        if (message == HELPNAME_REQUEST && !child_name.empty()) {
            auto* request = reinterpret_cast<HELPNAMEREQUEST*>(lparam);
            std::snprintf(request->name, sizeof request->name, "%s", child_name.c_str());
            return 1;
        }
        return WINDOW::handle_message(window, message, wparam, lparam);
    }
    std::vector<UINT> heard;
    std::string child_name; // answered for the children's help names
};

// CreateWindowEx takes the menu argument as the child id only for WS_CHILD windows. For a popup it
// is a real menu handle, which is why the popup callers pass 0.
HWND framework_window(WINDOWCLASS kind, HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowEx(0, window_class_name(kind), "", style, 0, 0, 50, 20, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

RECT child_rect_of(HWND w) {
    RECT r{};
    child_window_rect(GetParent(w), w, &r);
    return r;
}

class Framework : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        forms_test_library();
    }
};

} // namespace

TEST_F(Framework, FrameworkClassesHandTheirMessagesToTheObjectInWindowLongZero) {
    for (WINDOWCLASS kind : {WINDOWCLASS::NODC, WINDOWCLASS::DCLKNODC, WINDOWCLASS::OWNDC}) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(nullptr, window_class_name(kind), &wc)) << window_class_name(kind);
        EXPECT_EQ(wc.lpfnWndProc, wincallback);
        // The object's pointer sits at offset 0 of the extra bytes, so they must hold a whole
        // LONG_PTR; a plain LONG would cut the pointer in a 64-bit program.
        EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR))) << "a pointer fits";
        EXPECT_EQ(wc.hbrBackground, nullptr);
        EXPECT_NE(wc.hIcon, nullptr) << "APPICON";
    }
    EXPECT_STREQ(window_class_name(WINDOWCLASS::NODC), "XJ_QUOR_NoDC");
    EXPECT_STREQ(window_class_name(WINDOWCLASS::DCLKNODC), "XJ_QUOR_DClkNoDC");
    EXPECT_STREQ(window_class_name(WINDOWCLASS::OWNDC), "XJ_QUOR_OwnDC");
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, window_class_name(WINDOWCLASS::TOOLTIP), &wc));
    EXPECT_EQ(wc.lpfnWndProc, ttcallback);
    // The style is compared whole here: CS_SAVEBITS and no other bit. For the double-click class
    // below only the one bit is tested.
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_SAVEBITS));
    GetClassInfo(nullptr, window_class_name(WINDOWCLASS::DCLKNODC), &wc);
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_NE(GlobalFindAtom("XJ_THISPTR"), 0);

    LISTENER object;
    HWND w = framework_window(WINDOWCLASS::NODC, top(), 5);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0) << "before the object is stored: DefWindowProc";
    object.attach(w);
    EXPECT_EQ(WINDOW::from_window(w), &object);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 42);
    object.detach();
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0) << "after it is cleared: DefWindowProc";
    // Three sends leave one entry, because the first came before attach and the third after
    // detach. The messages of the window's creation are missing for the same reason.
    EXPECT_EQ(object.heard, std::vector<UINT>{WM_USER + 1});
    DestroyWindow(w);
}

TEST_F(Framework, SubclassingAttachesOnceAndGivesTheWindowBack) {
    HWND parent = top();
    HWND w = child(parent, 0, 0, 10, 10, 7);
    LISTENER first, second;
    ASSERT_TRUE(first.subclass(w));
    EXPECT_EQ(WINDOW::from_window(w), &first);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 42);
    EXPECT_FALSE(first.subclass(w)) << "attached already";
    EXPECT_FALSE(second.subclass(w)) << "another object on the same window";
    EXPECT_FALSE(second.subclass(nullptr));
    // Messages it does not answer reach the window's own procedure.
    RECORDER::log().clear();
    SendMessage(w, WM_USER + 2, 0, 0);
    EXPECT_EQ(RECORDER::of(w, {WM_USER + 2}).size(), 1u);
    first.unsubclass();
    EXPECT_EQ(WINDOW::from_window(w), nullptr);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0) << "its own procedure again";
    // The two refused calls and the send after unsubclass left nothing here. WM_USER + 2 is listed
    // although the window's own procedure answered it, since recording comes before forwarding.
    EXPECT_EQ(first.heard, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    ASSERT_TRUE(second.subclass(w)) << "free for another object now";
    // An owner object may take the messages of a window another object wraps.
    LISTENER owner, wrapper;
    HWND v = child(parent, 0, 0, 10, 10, 8);
    // The second argument names the object that hears the messages; wrapper holds the subclassing
    // but its own handle_message is not called.
    ASSERT_TRUE(wrapper.subclass(v, &owner));
    SendMessage(v, WM_USER + 1, 0, 0);
    EXPECT_EQ(owner.heard, std::vector<UINT>{WM_USER + 1});
    EXPECT_TRUE(wrapper.heard.empty());
    // A window long of a class that is not the program's is never read as an object.
    SetWindowLongPtr(w, 0, 12345);
    // With the subclassing gone, the stored 12345 is all that could be mistaken for an object
    // pointer, and from_window must still answer null.
    second.unsubclass();
    EXPECT_EQ(WINDOW::from_window(w), nullptr);
}

TEST_F(Framework, HelpNamesComeFromTheParentAndTheWindowsOwnName) {
    LISTENER frame;
    HWND f = framework_window(WINDOWCLASS::DCLKNODC, nullptr, 0, WS_POPUP);
    frame.attach(f);
    // The frame itself: no parent object, no answer: "%04X" of its id alone.
    EXPECT_STREQ(frame.query_help_name(), "0000");
    LISTENER pane;
    HWND p = framework_window(WINDOWCLASS::NODC, f, 0x203);
    pane.attach(p);
    frame.child_name = "edit win";
    // The answer replaces the child's id, so 0x203 does not show. "edit win" is put in upper case,
    // its space becomes a hyphen, and an underscore joins it to the parent's "0000".
    EXPECT_STREQ(pane.query_help_name(), "0000_EDIT-WIN") << "the parent's name, then the answer";
    frame.child_name = "changed";
    // The first query fixes the name, so a test must set child_name before it asks.
    EXPECT_STREQ(pane.query_help_name(), "0000_EDIT-WIN") << "built once";
    // Under a parent without an object: the own name or id alone.
    HWND plain = top();
    LISTENER a, b;
    HWND wa = child(plain, 0, 0, 5, 5, 0x1A);
    a.subclass(wa);
    EXPECT_STREQ(a.query_help_name(), "001A");
    // A long answer is cut to 32 characters.
    LISTENER c;
    pane.child_name = std::string(40, 'x');
    HWND wc = framework_window(WINDOWCLASS::NODC, p, 9);
    c.attach(wc);
    // The limit counts the answer alone: 14 characters of prefix and 32 of the 40 x's give a name
    // of 46. The prefix is the pane's full name, itself built from the frame's.
    EXPECT_EQ(std::string(c.query_help_name()), "0000_EDIT-WIN_" + std::string(32, 'X'));
    // The innermost window goes first. Destroying a parent destroys its children too, and the
    // later calls would then be given dead handles.
    DestroyWindow(wc);
    DestroyWindow(p);
    DestroyWindow(f);
}

TEST_F(Framework, AControlsHelpNameIsItsFormsAnswerItsButtonTextOrItsName) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    ASSERT_NE(f.hwnd, nullptr);
    DLGCONTROL* name = f.control_by_name("NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(f.query_help_name(), "TF_LABELS");
    EXPECT_STREQ(name->query_help_name(), "TF_LABELS_NAME");
    // A push button (id 1-255) is named by the letters and digits of its text.
    DLGCONTROL button(CreateWindowEx(0, "BUTTON", "&Apply Now!", WS_CHILD, 0, 0, 5, 5, f.hwnd,
                                     reinterpret_cast<HMENU>(static_cast<intptr_t>(12)), nullptr, nullptr),
                      "IGNORED");
    // The ampersand, the space and the exclamation mark of "&Apply Now!" drop out, and the text
    // wins over the control name "IGNORED" because id 12 lies within 1-255.
    EXPECT_STREQ(button.query_help_name(), "TF_LABELS_APPLYNOW");
}

TEST_F(Framework, MovesMadeInABatchTakeEffectWhenItEnds) {
    HWND parent = top(0, 0, 300, 300);
    LISTENER a, b;
    a.attach(framework_window(WINDOWCLASS::NODC, parent, 1));
    b.attach(framework_window(WINDOWCLASS::NODC, parent, 2));
    ASSERT_TRUE(deferred_positions_begin(2));
    EXPECT_TRUE(deferred_positions_open());
    a.move(10, 20);
    b.set_position(30, 40, 70, 80);
    // This second change to the same window must keep the move queued before it: after the batch
    // the window is at (10, 20) and measures 55 x 66.
    a.resize(55, 66);
    BOX box;
    a.client_box(box);
    // The window was made 50 wide, so its inclusive right corner is 49 until the batch ends.
    EXPECT_EQ(box.x2, 49) << "not yet";
    RECT r = child_rect_of(a.hwnd);
    EXPECT_EQ(r.left, 0);
    EXPECT_TRUE(deferred_positions_end());
    EXPECT_FALSE(deferred_positions_open());
    r = child_rect_of(a.hwnd);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 55);
    EXPECT_EQ(r.bottom - r.top, 66);
    r = child_rect_of(b.hwnd);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 70);
    // Outside a batch a move is made at once.
    a.move(1, 2);
    EXPECT_EQ(child_rect_of(a.hwnd).left, 1);
    int w = 0, h = 0;
    a.client_size(w, h);
    EXPECT_EQ(w, 55);
    a.client_box(box);
    EXPECT_EQ(box.x2, 54) << "inclusive corners";
    DestroyWindow(a.hwnd);
    DestroyWindow(b.hwnd);
}

TEST_F(Framework, TooltipsShowTheirTextOnTheTooltipColour) {
    HWND tip = CreateWindowEx(0, window_class_name(WINDOWCLASS::TOOLTIP), "Tip text", WS_POPUP | WS_VISIBLE,
                              10, 10, 120, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    // UpdateWindow has a pending WM_PAINT handled at once, so the image is taken after the text is
    // drawn.
    UpdateWindow(tip);
    QImage image = platform_test::grab_window(tip);
    ASSERT_FALSE(image.isNull());
    const COLORREF back = GetSysColor(COLOR_INFOBK);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the parts are
    // carried over one by one. The masks below leave alpha out of the comparison.
    const QRgb expected = qRgb(GetRValue(back), GetGValue(back), GetBValue(back));
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, expected & 0xFFFFFF) << "the background";
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
    // The font decides the exact number of text pixels, so the test asks only for more than a few
    // stray ones.
    EXPECT_GT(ink, 20) << "the text";
    EXPECT_EQ(SendMessage(tip, WM_ERASEBKGND, 0, 0), 1);
    DestroyWindow(tip);
}

TEST_F(Framework, WindowsCentreOverOthersAndComeBackOnScreen) {
    HWND big = top(100, 100, 400, 300);
    LISTENER small;
    small.attach(framework_window(WINDOWCLASS::NODC, nullptr, 0, WS_POPUP | WS_VISIBLE));
    small.set_position(0, 0, 100, 50);
    small.centre_over(big);
    RECT r{};
    GetWindowRect(small.hwnd, &r);
    // The big window's centre is 100 + 400 / 2 = 300 across and 100 + 300 / 2 = 250 down.
    EXPECT_EQ((r.left + r.right) / 2, 300);
    EXPECT_EQ((r.top + r.bottom) / 2, 250);
    BOX box;
    small.window_box(box);
    EXPECT_EQ(box.x1, r.left);
    EXPECT_EQ(box.x2, r.right - 1) << "inclusive corners";
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    small.move(work.right + 500, work.bottom + 500);
    small.keep_on_screen();
    GetWindowRect(small.hwnd, &r);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    // The handle is copied before detach, so the destroy call does not depend on what detach
    // leaves in the object.
    HWND w = small.hwnd;
    small.detach();
    DestroyWindow(w);
}
