// The button, static and edit controls: clicks and their notifications, check states, owner drawing,
// colours asked of the parent, and the edit's text, positions, limits and notifications, with a
// subclass seeing its keys first.
#include <QApplication>
#include <QClipboard>
#include <QImage>

#include "platform/tests/dlgfixture.h"

namespace {

// Drives button, static and edit controls as children of one visible popup, with injected mouse
// and key input or direct messages, then compares their state, their pixels and what the parent
// heard. Injected input takes effect only when the message queue is pumped, while SendMessage has
// acted by the time it returns. The recorder's log gathers messages as a test goes on, so tests
// clear it just before the step whose notifications they compare.
class CtlTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        parent_ = top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
        SetActiveWindow(parent_);
    }
    // The id travels in the HMENU argument, which for a WS_CHILD window is the control's
    // identifier, and it comes back as the low word of WM_COMMAND's wParam. Controls made with the
    // default position lie on top of each other, so a test that clicks one of several must place
    // them apart.
    HWND make(LPCSTR cls, LPCSTR text, DWORD style, int id, int x = 10, int y = 10, int w = 100, int h = 24) {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    // The WM_COMMAND words the parent heard, in order.
    std::vector<WPARAM> commands() {
        std::vector<WPARAM> v;
        for (const LOGGED& e : RECORDER::log())
            if (e.hwnd == parent_ && e.msg == WM_COMMAND) v.push_back(e.wp);
        return v;
    }
    // Queues all the keystrokes first and pumps once at the end, so the text has been handled when
    // this returns. It goes to whichever window has the focus.
    void type(const char* text) {
        for (const char* p = text; *p; ++p) {
            char c = *p;
            // Virtual key codes of letters are the capitals' character codes, so 'a' (97) gives
            // 65. Other characters pass unchanged, which suits capitals, digits and the space;
            // punctuation has different key codes.
            int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            char s[2] = {c, 0};
            platform_test::inject_keystroke(vk, false, s);
        }
        platform_test::pump_messages();
    }
    HWND parent_ = nullptr;
};

// ---- Buttons ----
TEST_F(CtlTest, APushButtonClicksWhenReleasedOverItself) {
    HWND b = make(WC_BUTTON, "Go", BS_PUSHBUTTON, 11);
    POINT c = centre_of(b);
    platform_test::inject_mouse(WM_LBUTTONDOWN, c);
    platform_test::pump_messages();
    // Checked between press and release, since the pushed state lasts only while the button is
    // held.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_EQ(GetFocus(), b);
    platform_test::inject_mouse(WM_LBUTTONUP, c);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // Pressed, then released elsewhere: no click.
    platform_test::inject_mouse(WM_LBUTTONDOWN, c);
    // The button is 100 wide and the pointer starts at its centre, so 200 to the right is well
    // outside it, though still over the parent.
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{c.x + 200, c.y});
    platform_test::inject_mouse(WM_LBUTTONUP, POINT{c.x + 200, c.y});
    platform_test::pump_messages();
    // The space bar and BM_CLICK click too.
    platform_test::inject_keystroke(VK_SPACE, false, " ");
    platform_test::pump_messages();
    SendMessage(b, BM_CLICK, 0, 0);
    // Three clicks from four tries: the mouse, the space bar and BM_CLICK. A click from the
    // release outside would make a fourth entry.
    EXPECT_EQ(commands(), (std::vector<WPARAM>(3, MAKEWPARAM(11, BN_CLICKED))));
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // A dialog asks for this code to learn which button Enter should press, so changing the style
    // must change the answer.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(CtlTest, AutomaticButtonsKeepTheirOwnCheckState) {
    struct CASE {
        DWORD style;
        std::vector<LRESULT> states; // after each click
    };
    // The states are 0 unchecked, 1 checked and 2 indeterminate, starting from 0. A three-state
    // box therefore goes 1, 2 and back to 0, while a radio button stays at 1 because clicking it
    // again does not clear it.
    const CASE cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_CHECKBOX, {0, 0, 0}}, // the program checks it
        {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    for (const CASE& c : cases) {
        HWND b = make(WC_BUTTON, "x", c.style, 20);
        std::vector<LRESULT> got;
        for (size_t i = 0; i < c.states.size(); ++i) {
            SendMessage(b, BM_CLICK, 0, 0);
            got.push_back(SendMessage(b, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(got, c.states) << std::hex << c.style;
        DestroyWindow(b);
    }
    // Automatic radio buttons of one group uncheck each other; another group is left alone.
    HWND r1 = make(WC_BUTTON, "1", BS_AUTORADIOBUTTON | WS_GROUP, 31);
    HWND r2 = make(WC_BUTTON, "2", BS_AUTORADIOBUTTON, 32);
    HWND r3 = make(WC_BUTTON, "3", BS_AUTORADIOBUTTON | WS_GROUP, 33);
    // Checked beforehand, so that r3 would show it if a click in the first group reached too far.
    SendMessage(r3, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(r1, BM_CLICK, 0, 0);
    SendMessage(r2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1);
}

TEST_F(CtlTest, OwnerDrawnButtonsAreDrawnByTheParent) {
    std::vector<UINT> states;
    // Returning true marks the message as handled with r as its result; false leaves it to the
    // usual handling. The hook is in place before the button exists, so its first drawing is
    // caught too.
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (h != parent_ || m != WM_DRAWITEM) return false;
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        states.push_back(di->itemState);
        // The colour encodes the state, so one pixel read back tells which state was drawn last.
        HBRUSH b = CreateSolidBrush((di->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
        r = TRUE;
        return true;
    };
    HWND b = make(WC_BUTTON, "", BS_OWNERDRAW, 40);
    UpdateWindow(b);
    HDC hdc = GetDC(b);
    EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(0, 255, 0));
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    // Carries out the pending repaint at once; without it the pixel could still show the earlier
    // green.
    UpdateWindow(b);
    EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(0, 0, 255));
    ReleaseDC(b, hdc);
    // Extra repaints are allowed, so only a minimum is required and just the first and last states
    // are judged.
    ASSERT_GE(states.size(), 2u);
    EXPECT_FALSE(states.front() & ODS_SELECTED);
    EXPECT_TRUE(states.back() & ODS_SELECTED);
    // The hook holds references to this test's locals, so it must go before they do.
    RECORDER::hook() = nullptr;
}

// ---- Statics ----
TEST_F(CtlTest, StaticsLetClicksThroughUnlessTheyNotify) {
    HWND label = make(WC_STATIC, "label", SS_LEFT, 50);
    // Placed at y 50, below the first label, which ends at 34, so each click hits just one of
    // them.
    HWND link = make(WC_STATIC, "link", SS_LEFT | SS_NOTIFY, 51, 10, 50);
    platform_test::inject_click(centre_of(label));
    platform_test::inject_click(centre_of(link));
    platform_test::pump_messages();
    // Exactly one press: a second would mean the SS_NOTIFY label had let its click through as
    // well.
    EXPECT_EQ(RECORDER::of(parent_, {WM_LBUTTONDOWN}).size(), 1u)
        << "the plain label's click reached the parent";
    EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(51, STN_CLICKED)}));
    HICON a = LoadIcon(nullptr, IDI_WARNING), b = LoadIcon(nullptr, IDI_ERROR);
    HWND icon = make(WC_STATIC, "", SS_ICON, 52);
    // STM_SETICON returns the icon it replaces, hence 0 the first time and the first icon the
    // second time.
    EXPECT_EQ(SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(a), 0), 0);
    EXPECT_EQ(SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(b), 0), reinterpret_cast<LRESULT>(a));
    EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(b));
}

// Without SS_NOPREFIX "&" marks the next letter (underlined) and "&&" is one ampersand; with it
// every "&" is drawn as it stands.
TEST_F(CtlTest, StaticsWithoutPrefixDrawTheirAmpersands) {
    // All four have the same size and do not overlap, so their images can be compared whole and
    // differ only by what the text draws.
    HWND literal = make(WC_STATIC, "R&D", SS_LEFT | SS_NOPREFIX, 53, 10, 10, 80, 20);
    HWND doubled = make(WC_STATIC, "R&&D", SS_LEFT, 54, 10, 40, 80, 20);
    HWND marked = make(WC_STATIC, "R&D", SS_LEFT, 55, 10, 70, 80, 20);
    HWND plain = make(WC_STATIC, "RD", SS_LEFT, 56, 10, 100, 80, 20);
    for (HWND h : {literal, doubled, marked, plain})
        UpdateWindow(h);
    const QImage a = platform_test::grab_window(literal);
    const QImage b = platform_test::grab_window(doubled);
    const QImage c = platform_test::grab_window(marked);
    const QImage d = platform_test::grab_window(plain);
    // Two null images compare equal, so without this check the first comparison could pass with
    // nothing grabbed.
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b) << "the label shows R&D as the doubled ampersand does";
    EXPECT_NE(a, c);
    EXPECT_NE(c, d) << "the marked letter is underlined";
    // The text itself keeps its ampersands either way.
    EXPECT_EQ(ctlimpl::text_of(literal), "R&D");
}

// ---- Edits ----
TEST_F(CtlTest, EditsOfADisabledWindowOrOfOneOverADisabledOwnerDrawAsEnabled) {
    // The modal way: the owner is disabled while a window it owns is open, and that window in
    // turn while a message is open over it. Only the input stops; what they show stays as it is.
    auto darkest = [](HWND e) {
        UpdateWindow(e);
        const QImage shown = platform_test::grab_window(e);
        int v = 255;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                v = std::min(v, qGray(shown.pixel(x, y)));
        return v;
    };
    // Enabled text is drawn black, disabled text grey.
    for (bool open_first : {true, false}) {
        SCOPED_TRACE(open_first ? "owner disabled after" : "owner disabled before");
        auto make_owned = [&] {
            return CreateWindowEx(0, test_class(0), "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150,
                                  240, 120, parent_, nullptr, nullptr, nullptr);
        };
        HWND owned = open_first ? make_owned() : nullptr;
        EnableWindow(parent_, FALSE);
        if (!open_first) owned = make_owned();
        ASSERT_NE(owned, nullptr);
        // Created directly because make() would put it in parent_, and here it must be a child of
        // the owned window.
        HWND e = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, owned,
                                reinterpret_cast<HMENU>(70), nullptr, nullptr);
        SetActiveWindow(owned);
        SetFocus(e);
        type("ok");
        EXPECT_EQ(ctlimpl::text_of(e), "ok");
        EXPECT_LT(darkest(e), 64);
        // Disables only the window around the edit; the edit's own enabled flag stays set, and
        // that flag decides the text colour.
        EnableWindow(owned, FALSE);
        EXPECT_LT(darkest(e), 64) << "a disabled window's edit";
        // The counter-check: it shows that the threshold of 64 does tell grey text from black.
        EnableWindow(e, FALSE);
        EXPECT_GE(darkest(e), 64) << "a disabled edit is grey";
        // Destroying the owned window takes its edit along. The parent is then enabled and
        // activated again, so the second pass starts from the same state.
        DestroyWindow(owned);
        EnableWindow(parent_, TRUE);
        SetActiveWindow(parent_);
    }
}

TEST_F(CtlTest, ASingleLineEditNotifiesLimitsAndKeepsItsSelection) {
    HWND e = make(WC_EDIT, "start", WS_BORDER | ES_AUTOHSCROLL, 60, 10, 10, 200, 24);
    EXPECT_EQ(ctlimpl::text_of(e), "start");
    SetFocus(e);
    // Cleared after SetFocus, because gaining the focus can itself send the parent a notification.
    RECORDER::log().clear();
    // From 0 to -1 selects the whole text, so the first typed letter replaces "start".
    SendMessage(e, EM_SETSEL, 0, -1);
    type("ab");
    EXPECT_EQ(ctlimpl::text_of(e), "ab");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // One pair for each key, EN_UPDATE before EN_CHANGE. The first key both removes the selection
    // and inserts a letter, yet counts as one change.
    EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(60, EN_UPDATE), MAKEWPARAM(60, EN_CHANGE),
                                               MAKEWPARAM(60, EN_UPDATE), MAKEWPARAM(60, EN_CHANGE)}));
    // Text the program sets is reported too, and clears the modified flag.
    RECORDER::log().clear();
    SetWindowText(e, "hello");
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{MAKEWPARAM(60, EN_UPDATE), MAKEWPARAM(60, EN_CHANGE)}));
    // Selection, replacement, the caret keys and Backspace.
    SendMessage(e, EM_SETSEL, 1, 3);
    DWORD s = 0, en = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&en));
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(en, 3u);
    // The selection from 1 to 3 is the "el" of "hello", so the result is "hEElo".
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("EE"));
    EXPECT_EQ(ctlimpl::text_of(e), "hEElo");
    // Home and Delete remove the "h", leaving "EElo"; End and Backspace remove the "o", leaving
    // "EEl".
    platform_test::inject_keystroke(VK_HOME, true);
    platform_test::inject_keystroke(VK_DELETE, true);
    platform_test::inject_keystroke(VK_END, true);
    platform_test::inject_keystroke(VK_BACK);
    platform_test::pump_messages();
    EXPECT_EQ(ctlimpl::text_of(e), "EEl");
    // The limit: what does not fit is refused with EN_MAXTEXT.
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    RECORDER::log().clear();
    type("xyz");
    EXPECT_EQ(ctlimpl::text_of(e), "EElx");
    // EN_UPDATE and EN_CHANGE for "x", then one EN_MAXTEXT each for "y" and "z".
    EXPECT_EQ(RECORDER::of(parent_, {WM_COMMAND}).size(), 4u);
    EXPECT_EQ(commands().back(), MAKEWPARAM(60, EN_MAXTEXT));
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 4);
    SetWindowText(e, "longer than four");
    EXPECT_EQ(ctlimpl::text_of(e), "longer than four") << "the limit is the user's";
    // A read-only edit takes no typing.
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    type("q");
    EXPECT_EQ(ctlimpl::text_of(e), "longer than four");
}

TEST_F(CtlTest, EditStylesShapeWhatIsTyped) {
    struct CASE {
        DWORD style;
        const char* typed;
        const char* result;
        int beeps;
    };
    const CASE cases[] = {
        {ES_UPPERCASE, "ab1", "AB1", 0},
        {ES_LOWERCASE, "AB1", "ab1", 0},
        {ES_NUMBER, "1a2", "12", 1},
    };
    for (const CASE& c : cases) {
        HWND e = make(WC_EDIT, "", c.style, 61);
        SetFocus(e);
        // The counter keeps running across cases, so each case compares the difference. In "1a2"
        // only the "a" is refused, which gives one beep.
        int beeps = platform_test::beep_count();
        for (const char* p = c.typed; *p; ++p) {
            char s[2] = {*p, 0};
            int vk = (*p >= 'a' && *p <= 'z') ? *p - 32 : *p;
            // Shift is held just around a capital. Each key is pumped before Shift is let go, so
            // the edit handles it while the key state still holds; this is why type(), which pumps
            // once at the end, is not used.
            if (*p >= 'A' && *p <= 'Z') platform_test::set_key_state(VK_SHIFT, true);
            platform_test::inject_keystroke(vk, false, s);
            platform_test::pump_messages();
            platform_test::set_key_state(VK_SHIFT, false);
        }
        EXPECT_EQ(ctlimpl::text_of(e), c.result) << std::hex << c.style;
        EXPECT_EQ(platform_test::beep_count() - beeps, c.beeps);
        DestroyWindow(e);
    }
}

TEST_F(CtlTest, AMultiLineEditHoldsCrLfAndCountsItInPositions) {
    HWND e = make(WC_EDIT, "", ES_MULTILINE | WS_VSCROLL, 62, 10, 10, 200, 100);
    RECORDER::log().clear();
    SetWindowText(e, "first\r\nsecond\r\n\r\nlast");
    EXPECT_TRUE(commands().empty()) << "a multi-line edit does not report text set by the program";
    EXPECT_EQ(ctlimpl::text_of(e), "first\r\nsecond\r\n\r\nlast");
    EXPECT_EQ(GetWindowTextLength(e), 21);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 17);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
    // EM_LINELENGTH takes a character position, not a line number; position 8 lies inside
    // "second".
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 8, 0), 6);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 17, 0), 3);
    char buf[16] = {};
    // EM_GETLINE reads the buffer's size from its first word, so that must be written before the
    // call. The copied line gets no terminator, hence the explicit length of 6 below.
    WORD max = sizeof buf;
    std::memcpy(buf, &max, sizeof max);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 6);
    EXPECT_EQ(std::string(buf, 6), "second");
    // Positions after a line break count it as two characters.
    SendMessage(e, EM_SETSEL, 7, 13);
    // Replaces "second", positions 7 to 13. The lone line feed becomes a CR LF pair, so six
    // characters go in and the caret ends at 7 + 6 = 13.
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("2nd\n+"));
    EXPECT_EQ(ctlimpl::text_of(e), "first\r\n2nd\r\n+\r\n\r\nlast");
    DWORD s = 0, en = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&en));
    EXPECT_EQ(s, 13u);
    EXPECT_EQ(en, 13u);
    EXPECT_EQ(RECORDER::of(parent_, {WM_COMMAND}).size(), 2u) << "the replacement is a change";
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

// A subclass that refuses the letter x, as the toolkit's input filters do.
WNDPROC edit_default = nullptr;
LRESULT refuse_x(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Returning without passing the message on keeps the character from the edit; everything else
    // goes to the former procedure, so the edit works as usual.
    if (m == WM_CHAR && (w == 'x' || w == 'X')) {
        MessageBeep(0);
        return 0;
    }
    return CallWindowProc(edit_default, h, m, w, l);
}

TEST_F(CtlTest, ASubclassSeesTheEditsKeysBeforeTheEditActs) {
    HWND e = make(WC_EDIT, "", 0, 63);
    edit_default =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(refuse_x)));
    SetFocus(e);
    int beeps = platform_test::beep_count();
    type("axb");
    EXPECT_EQ(ctlimpl::text_of(e), "ab");
    EXPECT_EQ(platform_test::beep_count(), beeps + 1);
    // A click goes the same way: the edit takes the focus from it.
    HWND other = make(WC_BUTTON, "b", BS_PUSHBUTTON, 64, 10, 60);
    // Moves the focus away first, so that finding it on the edit afterwards proves the click
    // brought it there.
    SetFocus(other);
    platform_test::inject_click(centre_of(e));
    platform_test::pump_messages();
    EXPECT_EQ(GetFocus(), e);
    // Puts the former procedure back, so the edit ends its life without the subclass.
    SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_default));
}

TEST_F(CtlTest, EditClipboardCommandsAndTheContextMenu) {
    HWND e = make(WC_EDIT, "copy me", 0, 65);
    SendMessage(e, EM_SETSEL, 0, 4);
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copy"));
    // An empty selection at the end of the seven characters, so the paste is inserted there and
    // replaces nothing.
    SendMessage(e, EM_SETSEL, 7, 7);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(ctlimpl::text_of(e), "copy mecopy");
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(ctlimpl::text_of(e), "copy me");
    // The right button offers the edit's own menu; choosing Select All selects everything.
    std::vector<std::string> items;
    // Stands in for the user's choice: it is given the menu, notes its items and returns the
    // chosen command, which for Select All is EM_SETSEL.
    platform_test::set_menu_answer([&](HMENU m) -> UINT {
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            char t[32] = {};
            GetMenuString(m, UINT(i), t, sizeof t, MF_BYPOSITION);
            // Separators have no text and are left out of the list.
            if (t[0]) items.push_back(t);
        }
        return EM_SETSEL;
    });
    POINT c = centre_of(e);
    platform_test::inject_mouse(WM_RBUTTONDOWN, c);
    platform_test::inject_mouse(WM_RBUTTONUP, c);
    platform_test::pump_messages();
    EXPECT_EQ(items,
              (std::vector<std::string>{"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
    // Called without pointers, EM_GETSEL gives its answer packed into the result: start 0 in the
    // low word, end 7 in the high word.
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 7)));
}

TEST_F(CtlTest, EditsPaintWithTheColoursTheParentGives) {
    // The brush stays the test's own. The edit paints with the handle the hook returns, so it is
    // deleted only after the image is taken and the hook removed.
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (h != parent_ || m != WM_CTLCOLOREDIT) return false;
        SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 0, 0));
        r = reinterpret_cast<LRESULT>(yellow);
        return true;
    };
    HWND e = make(WC_EDIT, "", WS_BORDER, 66, 10, 10, 120, 30);
    platform_test::pump_messages();
    QImage img = platform_test::grab_window(e);
    ASSERT_FALSE(img.isNull());
    // Four pixels in from the right edge at mid-height is inside the border, and the edit is
    // empty, so only background can be there.
    EXPECT_EQ(QColor(img.pixel(img.width() - 4, img.height() / 2)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(0, 0, 0)) << "the border is the window's own";
    RECORDER::hook() = nullptr;
    DeleteObject(yellow);
}

} // namespace
