// The dialogue manager's keyboard: tab stops, groups and arrows, mnemonics, the default button,
// Enter and Esc, the controls' WM_GETDLGCODE answers; message-filter hooks; context help.
#include "platform/tests/dlgfixture.h"

namespace {

// Feeds keystrokes and clicks to open dialogues and checks where the focus lands, which buttons
// report a click and what the program is told. NavTest opens this form for each of its tests with
// the focus in edit 101 and an empty log. Its key method injects a keystroke and lets drive work
// off the messages, after which focus_id, clicks and shows_default are read. The order of the
// controls is part of the test: Tab follows it, and WS_GROUP marks where the arrows turn back.
const char* const form_source = R"(
dialog FORM
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP
    rect 0 0 200 120
    caption "Form"
    font 8 "MS Sans Serif"
    control 100 STATIC "&Name:" 5 5 40 10
    control 101 EDIT "" 50 5 100 12 style WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL
    control 1 BUTTON "OK" 5 100 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "Cancel" 60 100 50 14 style WS_TABSTOP
    control 200 BUTTON "&Red" 5 30 60 10 style BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
    control 201 BUTTON "&Green" 5 42 60 10 style BS_AUTORADIOBUTTON
    control 202 BUTTON "&Blue" 5 54 60 10 style BS_AUTORADIOBUTTON
    control 300 BUTTON "&Check" 100 30 60 10 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
    control 400 EDIT "" 100 45 90 40 style WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN
end
)";

class NavTest : public DlgTest {
protected:
    void SetUp() override {
        DlgTest::SetUp();
        m_ = library(form_source);
        ASSERT_NE(m_, nullptr);
        d_ = dialog(m_, "FORM");
        ASSERT_NE(d_, nullptr);
        ShowWindow(d_, SW_SHOW);
        SetFocus(item(101));
        // Cleared last, because opening the dialogue and setting the focus log messages of their
        // own, and the tests compare whole lists.
        DLGRECORDER::log().clear();
    }
    HWND item(int id) { return GetDlgItem(d_, id); }
    // Shift must stay down until drive has handled the key, since its state decides the direction
    // of Tab. It is let go afterwards, or the next Tab would go backwards as well.
    void key(int vk, bool shift = false) {
        if (shift) platform_test::set_key_state(VK_SHIFT, true);
        platform_test::inject_keystroke(vk);
        drive(d_);
        if (shift) platform_test::set_key_state(VK_SHIFT, false);
    }
    int focus_id() { return GetDlgCtrlID(GetFocus()); }
    // The button kinds are numbers in the low bits, not separate flags: BS_DEFPUSHBUTTON is 1 and
    // BS_AUTORADIOBUTTON is 9, which contains that bit. Hence the comparison under the mask.
    bool shows_default(int id) {
        return (GetWindowLong(item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
    // Collects the clicks in order since the log was last cleared. Other notifications, such as
    // those of an edit, also come as WM_COMMAND and are left out by their high word.
    std::vector<WPARAM> clicks() {
        std::vector<WPARAM> v;
        for (WPARAM c : DLGRECORDER::commands())
            if (HIWORD(c) == BN_CLICKED) v.push_back(c);
        return v;
    }
    HMODULE m_ = nullptr;
    HWND d_ = nullptr;
};

TEST_F(NavTest, TabVisitsTheTabStopsInTemplateOrderSkippingLabelsAndDisabledControls) {
    std::vector<int> seen;
    // Seven steps from 101 go once round the six tab stops and one further, so the way back from
    // the last control to the first is covered.
    for (int i = 0; i < 7; ++i) {
        key(VK_TAB);
        seen.push_back(focus_id());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 200, 300, 400, 101, 1}));
    // From OK back to 101; the next step passes over the label 100 and comes round to the last
    // control.
    key(VK_TAB, true);
    EXPECT_EQ(focus_id(), 101);
    key(VK_TAB, true);
    EXPECT_EQ(focus_id(), 400) << "Shift+Tab comes round the other way";
    // With Cancel disabled and the check box hidden, Tab from OK must go to 200 and then straight
    // to 400.
    EnableWindow(item(2), FALSE);
    ShowWindow(item(300), SW_HIDE);
    SetFocus(item(1));
    key(VK_TAB);
    EXPECT_EQ(focus_id(), 200);
    key(VK_TAB);
    EXPECT_EQ(focus_id(), 400);
    // Tab in an edit selects its text, as the dialogue manager does for DLGC_HASSETSEL.
    SetWindowText(item(101), "abc");
    SetFocus(item(400));
    key(VK_TAB);
    EXPECT_EQ(focus_id(), 101);
    // The low word is the start and the high word the end of the selection, so 0 to 3 is the whole
    // of "abc".
    EXPECT_EQ(SendMessage(item(101), EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 3)));
}

TEST_F(NavTest, ArrowsMoveWithinTheGroupAndCheckRadioButtons) {
    SetFocus(item(200));
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), 201);
    EXPECT_EQ(IsDlgButtonChecked(d_, 201), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d_, 200), 0u);
    key(VK_DOWN);
    // The second and third Down go from 201 to 202 and on to 200. Both the focus and the check
    // move at each step.
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), 200) << "the group wraps; the check box starts a group of its own";
    EXPECT_EQ(IsDlgButtonChecked(d_, 202), 0u);
    key(VK_UP);
    EXPECT_EQ(focus_id(), 202);
    // One click for each arrow key: 201, 202 and 200 on the way down, then 202 after Up.
    EXPECT_EQ(clicks(), (std::vector<WPARAM>{MAKEWPARAM(201, BN_CLICKED), MAKEWPARAM(202, BN_CLICKED),
                                             MAKEWPARAM(200, BN_CLICKED), MAKEWPARAM(202, BN_CLICKED)}));
    // The checked radio button alone is a tab stop of its group.
    EXPECT_TRUE(GetWindowLong(item(202), GWL_STYLE) & WS_TABSTOP);
    // In the template 200 was the tab stop; the style has moved with the check, so Tab would now
    // enter the group at 202.
    EXPECT_FALSE(GetWindowLong(item(200), GWL_STYLE) & WS_TABSTOP);
    // An edit wants the arrows itself.
    SetFocus(item(101));
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), 101);
}

TEST_F(NavTest, MnemonicsFocusTheLabelledControlOrClickTheButton) {
    SetFocus(item(1));
    // Alt+N: the label "&Name:" gives the focus to the edit after it.
    platform_test::set_key_state(VK_MENU, true);
    // The text given along with the key makes it yield a character too, which is what a mnemonic
    // is matched against.
    platform_test::inject_keystroke('N', false, "n");
    drive(d_);
    platform_test::set_key_state(VK_MENU, false);
    // A label cannot take the focus itself, so it passes to the next control in the template.
    EXPECT_EQ(focus_id(), 101);
    // The plain letter works where the focus takes no characters...
    SetFocus(item(1));
    // OK has the focus and wants no characters, so the bare G reaches "&Green", which is both
    // focused and checked.
    platform_test::inject_keystroke('G', false, "g");
    drive(d_);
    EXPECT_EQ(IsDlgButtonChecked(d_, 201), 1u);
    EXPECT_EQ(focus_id(), 201);
    // ...but in an edit it is typed.
    SetFocus(item(101));
    platform_test::inject_keystroke('C', false, "c");
    drive(d_);
    // C is the mnemonic of "&Check", so a letter taken from the edit would have checked the box.
    EXPECT_EQ(IsDlgButtonChecked(d_, 300), 0u);
    EXPECT_EQ(ctlimpl::text_of(item(101)), "c");
}

// A label with SS_NOPREFIX shows its "&" and offers no mnemonic.
TEST_F(DlgTest, ALabelWithoutPrefixOffersNoMnemonic) {
    HMODULE m = library(R"(
dialog PRICES
    style WS_POPUP | WS_CAPTION
    rect 0 0 160 60
    caption "Prices"
    font 8 "MS Sans Serif"
    control 500 STATIC "&Price" 5 5 40 10 style SS_NOPREFIX
    control 501 EDIT "" 50 5 100 12 style WS_TABSTOP | WS_BORDER
    control 502 STATIC "&Quantity" 5 20 40 10
    control 503 EDIT "" 50 20 100 12 style WS_TABSTOP | WS_BORDER
    control 1 BUTTON "OK" 5 40 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
end
)");
    ASSERT_NE(m, nullptr);
    HWND d = dialog(m, "PRICES");
    ASSERT_NE(d, nullptr);
    ShowWindow(d, SW_SHOW);
    // Starts from OK each time, so a result of 1 means that the focus did not move.
    auto alt = [&](int vk, const char* text) {
        SetFocus(GetDlgItem(d, 1));
        platform_test::set_key_state(VK_MENU, true);
        platform_test::inject_keystroke(vk, false, text);
        drive(d);
        platform_test::set_key_state(VK_MENU, false);
        return GetDlgCtrlID(GetFocus());
    };
    // If the style were ignored, "&Price" would send the focus to 501.
    EXPECT_EQ(alt('P', "p"), 1) << "Alt+P moves nothing";
    EXPECT_EQ(alt('Q', "q"), 503);
}

TEST_F(NavTest, EnterPressesTheFocusedOrDefaultButtonAndEscCancels) {
    // The focus is still in the edit, which is no button, so Enter falls to the default button OK.
    key(VK_RETURN);
    SetFocus(item(2));
    key(VK_RETURN);
    SetFocus(item(101));
    key(VK_ESCAPE);
    EXPECT_EQ(clicks(), (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                             MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
    // A multi-line edit with ES_WANTRETURN takes Enter as a line break.
    DLGRECORDER::log().clear();
    SetFocus(item(400));
    // Only queued here; the drive inside key then handles the letter and the Enter after it in
    // order.
    platform_test::inject_keystroke('A', false, "a");
    key(VK_RETURN);
    platform_test::inject_keystroke('B', false, "b");
    drive(d_);
    EXPECT_TRUE(clicks().empty());
    EXPECT_EQ(ctlimpl::text_of(item(400)), "a\r\nb");
    // A disabled default button beeps instead.
    SetFocus(item(101));
    EnableWindow(item(1), FALSE);
    // The count runs on from one test to the next, so only the difference is compared.
    int beeps = platform_test::beep_count();
    key(VK_RETURN);
    EXPECT_EQ(platform_test::beep_count(), beeps + 1);
    EXPECT_TRUE(clicks().empty());
}

TEST_F(NavTest, TheDefaultLookFollowsTheFocusAndDmSetDefId) {
    EXPECT_TRUE(shows_default(1));
    key(VK_TAB); // OK
    key(VK_TAB); // Cancel
    EXPECT_TRUE(shows_default(2));
    EXPECT_FALSE(shows_default(1));
    key(VK_TAB); // a radio button: the dialogue's default shows again
    EXPECT_TRUE(shows_default(1));
    EXPECT_FALSE(shows_default(2));
    // A radio button has the focus at this point, so the look of the default button must move from
    // OK to Cancel at once, without a change of focus.
    SendMessage(d_, DM_SETDEFID, 2, 0);
    EXPECT_EQ(SendMessage(d_, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(2, DC_HASDEFID)));
    EXPECT_TRUE(shows_default(2));
    EXPECT_FALSE(shows_default(1));
    SetFocus(item(101));
    // Enter in the edit now gives Cancel, so the message changed what Enter does and not only the
    // look.
    key(VK_RETURN);
    EXPECT_EQ(clicks(), (std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
}

// A control that wants every key: the dialogue manager leaves Tab and Enter to it.
LRESULT greedy_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // With this answer the dialogue manager passes the keys on to the control and does not move
    // the focus or press a button.
    if (m == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTTAB;
    if (m == WM_LBUTTONDOWN) SetFocus(h);
    return DefWindowProc(h, m, w, l);
}

TEST_F(NavTest, ControlsClaimKeysThroughWmGetDlgCode) {
    WNDCLASS wc{};
    wc.lpfnWndProc = greedy_proc;
    wc.lpszClassName = "XJ_TEST_GREEDY";
    RegisterClass(&wc);
    // Added to the open dialogue as one more child. For a child window the menu argument carries
    // the control's id, here 500.
    HWND g = CreateWindowEx(0, "XJ_TEST_GREEDY", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, d_,
                            reinterpret_cast<HMENU>(500), nullptr, nullptr);
    SetFocus(g);
    key(VK_TAB);
    key(VK_RETURN);
    // Left to the dialogue, Esc would have logged a click of IDCANCEL.
    key(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), g);
    EXPECT_TRUE(clicks().empty());
}

TEST_F(NavTest, MessageFilterHooksSeeTheDialogueMessagesFirst) {
    // The hook is a plain function pointer, so its lambda can capture nothing and writes to a
    // static. That keeps its contents between runs and is therefore cleared.
    static std::vector<int> codes;
    codes.clear();
    HHOOK hook = SetWindowsHookEx(
        WH_MSGFILTER,
        [](int code, WPARAM, LPARAM lp) -> LRESULT {
            // The hook gets the message itself, not a copy, so what it changes is what the
            // dialogue goes on with.
            auto* m = reinterpret_cast<MSG*>(lp);
            codes.push_back(code);
            if (m->message == WM_KEYDOWN && m->wParam == WPARAM(VK_TAB)) {
                // Returning 0 lets the message go on, so the Tab is stopped by changing what it is
                // and not by the return value.
                m->message = WM_NULL; // swallowed
                return 0;
            }
            return 0;
        },
        nullptr, 0);
    ASSERT_NE(hook, nullptr);
    key(VK_TAB);
    EXPECT_EQ(focus_id(), 101) << "the hook turned the key into nothing";
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), MSGF_DIALOGBOX);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    // A hook that has been removed is no longer known, so a second removal fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    key(VK_TAB);
    EXPECT_EQ(focus_id(), 1);
    EXPECT_EQ(SetWindowsHookEx(
                  WH_GETMESSAGE, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, 0),
              nullptr)
        << "only the hooks the program uses exist";
}

TEST_F(NavTest, ContextHelpAsksForTheHelpOfTheClickedControl) {
    static int asked = 0;
    // Static because the hook below captures nothing; reset so that an earlier run cannot supply
    // the answer.
    asked = 0;
    DLGRECORDER::hook() = [](HWND, UINT msg, WPARAM, LPARAM lp, INT_PTR&) {
        if (msg == WM_HELP) asked = reinterpret_cast<HELPINFO*>(lp)->iCtrlId;
        return false;
    };
    HMENU sys = GetSystemMenu(d_, FALSE);
    // GetMenuState gives -1 for a command the menu does not have. The form asks for the entry with
    // DS_CONTEXTHELP.
    EXPECT_NE(GetMenuState(sys, SC_CONTEXTHELP, MF_BYCOMMAND), UINT(-1)) << "offered on the system menu";
    // The click is queued before the command, because SendMessage returns only when the help mode
    // is over and the click is what ends it.
    platform_test::inject_click(centre_of(item(101)));
    SendMessage(d_, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_EQ(asked, 101);
    // The mode must give the mouse back, or later clicks would still go to the dialogue.
    EXPECT_EQ(GetCapture(), nullptr);
    // F1 asks for the focused control's help.
    SetFocus(item(300));
    key(VK_F1);
    // The value was 101 until now, so 300 can only come from the F1 just pressed.
    EXPECT_EQ(asked, 300);
}

} // namespace
