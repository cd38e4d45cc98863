// Input as the program takes it: click and key message order, activation by a click, double clicks,
// the extended-key bit, key state, capture, wheel, disabled windows, focus and activation.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <thread>

#include "platform/tests/winfixture.h"

namespace {

using MSGS = std::vector<UINT>;

// Turns client coordinates of h into the screen coordinates that the inject functions take.
POINT at(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
}

TEST_F(WinTest, AClickGivesHitTestSetCursorAndButtonMessagesInOrder) {
    HWND w = top(100, 100, 200, 150);
    // The window is active before the click, so no WM_MOUSEACTIVATE may come. It stays in the
    // filter below to prove that.
    SetActiveWindow(w);
    RECORDER::log().clear();
    platform_test::inject_click(at(w, 15, 25));
    platform_test::pump_messages();
    MSGS mouse =
        RECORDER::of(w, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(mouse,
              (MSGS{WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONUP}));
    const LOGGED* down = RECORDER::last(w, WM_LBUTTONDOWN);
    EXPECT_EQ(down->wp, MK_LBUTTON);
    EXPECT_EQ(GET_X_LPARAM(down->lp), 15);
    EXPECT_EQ(GET_Y_LPARAM(down->lp), 25);
    // The low word of lParam is the hit test result, the high word the mouse message that caused
    // the question. The last one belongs to the release.
    const LOGGED* sc = RECORDER::last(w, WM_SETCURSOR);
    EXPECT_EQ(LOWORD(uintptr_t(sc->lp)), HTCLIENT);
    EXPECT_EQ(HIWORD(uintptr_t(sc->lp)), WM_LBUTTONUP);
    // Every move asks for the cursor too.
    RECORDER::log().clear();
    platform_test::inject_mouse(WM_MOUSEMOVE, at(w, 30, 30));
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(w, {WM_SETCURSOR, WM_MOUSEMOVE}), (MSGS{WM_SETCURSOR, WM_MOUSEMOVE}));
}

TEST_F(WinTest, AClickIntoAnInactiveWindowMayOnlyActivateIt) {
    HWND other = top(400, 100, 100, 100);
    HWND w = top(100, 100, 200, 150);
    HWND view = child(w, 10, 10, 100, 100);
    SetActiveWindow(other);
    // Returning true makes r the answer to the message; returning false lets it take its normal
    // course. The message is logged in both cases.
    RECORDER::hook() = [view](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h == view && m == WM_MOUSEACTIVATE) {
            r = MA_ACTIVATEANDEAT;
            return true;
        }
        return false;
    };
    RECORDER::log().clear();
    platform_test::inject_click(at(view, 5, 5));
    platform_test::pump_messages();
    EXPECT_EQ(GetActiveWindow(), w);
    const LOGGED* act = RECORDER::last(w, WM_ACTIVATE);
    ASSERT_NE(act, nullptr);
    // WA_CLICKACTIVE tells activation by the mouse from activation by a call, which would give
    // WA_ACTIVE.
    EXPECT_EQ(LOWORD(act->wp), WA_CLICKACTIVE);
    EXPECT_EQ(RECORDER::of(view, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (MSGS{WM_MOUSEACTIVATE, WM_LBUTTONUP}))
        << "the press is eaten, the release is not";
    RECORDER::log().clear();
    // The hook is still in place and would eat this press as well, but w is active now, so the
    // question is not asked and the press arrives.
    platform_test::inject_click(at(view, 5, 5));
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(view, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN}), (MSGS{WM_LBUTTONDOWN}))
        << "active: no question";
}

TEST_F(WinTest, DoubleClicksOnlyForClassesThatAskForThem) {
    struct CASE {
        UINT style;
        MSGS expected;
    };
    // Both cases click the same way and differ in the class style: without CS_DBLCLKS the second
    // press stays a plain WM_LBUTTONDOWN.
    for (const CASE& c : {CASE{CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
                          CASE{0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}}}) {
        HWND w = top(100, 100, 100, 100, WS_POPUP | WS_VISIBLE, c.style);
        SetActiveWindow(w);
        RECORDER::log().clear();
        platform_test::inject_click(at(w, 10, 10));
        // One pixel to the side still counts as the same place for a double click.
        platform_test::inject_click(at(w, 11, 10));
        platform_test::pump_messages();
        EXPECT_EQ(RECORDER::of(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.expected)
            << "style " << c.style;
        // The next case puts its window at the same place, so this one has to go first.
        DestroyWindow(w);
    }
}

TEST_F(WinTest, AKeystrokeGivesKeyDownCharAndKeyUp) {
    HWND w = top();
    SetFocus(w);
    RECORDER::log().clear();
    // The key is the virtual key 'A', the text is what was typed: WM_KEYDOWN reports the first and
    // WM_CHAR the second.
    platform_test::inject_keystroke('A', false, "a");
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(w, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (MSGS{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    const LOGGED* down = RECORDER::last(w, WM_KEYDOWN);
    EXPECT_EQ(down->wp, WPARAM('A'));
    // In a key message's lParam bits 0 to 15 hold the repeat count and bits 16 to 23 the scan
    // code.
    EXPECT_EQ((down->lp >> 16) & 0xFF, 0x1E) << "scan code";
    EXPECT_EQ(down->lp & 0xFFFF, 1) << "repeat count";
    EXPECT_EQ(RECORDER::last(w, WM_CHAR)->wp, WPARAM('a'));
    const LOGGED* up = RECORDER::last(w, WM_KEYUP);
    // Bit 31 marks the release and bit 30 that the key was down before; a WM_KEYUP has both set.
    // The cast leaves just the low 32 bits of lParam to test.
    EXPECT_TRUE(uint32_t(up->lp) & (1u << 31));
    EXPECT_TRUE(uint32_t(up->lp) & (1u << 30));

    // Without typed text the US layout with the held Shift gives the character.
    RECORDER::log().clear();
    // Shift has to be down when the key is taken from the queue, so its press and release are
    // queued around the keystroke.
    platform_test::inject_key(VK_SHIFT, true);
    platform_test::inject_keystroke('B');
    platform_test::inject_key(VK_SHIFT, false);
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::last(w, WM_CHAR)->wp, WPARAM('B'));

    // With Alt held keys are system keys and mnemonics WM_SYSCHAR.
    RECORDER::log().clear();
    platform_test::inject_key(VK_MENU, true);
    platform_test::inject_keystroke('F', false, "f");
    platform_test::inject_key(VK_MENU, false);
    platform_test::pump_messages();
    // The first WM_SYSKEYDOWN is Alt's own and the second is that of F. WM_KEYDOWN and WM_CHAR are
    // in the filter to show that neither comes.
    EXPECT_EQ(RECORDER::of(w, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_CHAR}),
              (MSGS{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR}));
    EXPECT_TRUE(RECORDER::last(w, WM_SYSCHAR)->lp & (1 << 29)) << "the context bit";
}

// Keys as Qt reports them: the grey navigation keys carry the extended bit, the keypad's do not;
// the keypad's Enter does.
TEST_F(WinTest, TheExtendedKeyBitTellsGreyKeysFromKeypadKeys) {
    HWND w = top();
    SetFocus(w);
    POINT centre = at(w, 10, 10);
    // The Qt events need a widget as receiver; the one showing the window is found by a screen
    // point inside it.
    QWidget* widget = QApplication::topLevelAt(QPoint(centre.x, centre.y));
    struct CASE {
        Qt::Key key;
        bool keypad;
        int vk;
        bool extended;
    };
    // The pairs matter: Key_Left gives VK_LEFT with and without the keypad modifier, and bit 24
    // alone tells them apart. Key_4 on the keypad becomes VK_NUMPAD0 + 4 instead.
    for (const CASE& c :
         {CASE{Qt::Key_Left, false, VK_LEFT, true}, CASE{Qt::Key_Left, true, VK_LEFT, false},
          CASE{Qt::Key_PageDown, false, VK_NEXT, true}, CASE{Qt::Key_Delete, true, VK_DELETE, false},
          CASE{Qt::Key_Enter, true, VK_RETURN, true}, CASE{Qt::Key_Return, false, VK_RETURN, false},
          CASE{Qt::Key_4, true, VK_NUMPAD0 + 4, false}, CASE{Qt::Key_Slash, true, VK_DIVIDE, true},
          CASE{Qt::Key_F1, false, VK_F1, false}}) {
        RECORDER::log().clear();
        // Qt marks keypad keys by a modifier and not by a key code of their own.
        Qt::KeyboardModifiers mods = c.keypad ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, c.key, mods), release(QEvent::KeyRelease, c.key, mods);
        ASSERT_NE(widget, nullptr);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        platform_test::pump_messages();
        const LOGGED* d = RECORDER::last(w, WM_KEYDOWN);
        ASSERT_NE(d, nullptr) << c.key;
        EXPECT_EQ(int(d->wp), c.vk) << c.key;
        // Bit 24 of lParam is the extended-key bit.
        EXPECT_EQ(bool(d->lp & (1 << 24)), c.extended) << c.key;
    }
}

TEST_F(WinTest, KeyStateAsTakenAndAsItIsNow) {
    HWND w = top();
    SetFocus(w);
    // Nothing is pumped before the next two checks: the press is still in the queue, which is
    // exactly when the two states differ.
    platform_test::inject_key(VK_SHIFT, true);
    // The high bit of the returned SHORT means that the key is down, so a held key reads as
    // negative.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the display's state at once";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the queue's state only when the message is taken";
    SHORT during = 0;
    // Reads the state from inside the message's handling, where the queue's state must already
    // include the key being delivered.
    RECORDER::hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN) during = GetKeyState(VK_SHIFT);
        return false;
    };
    platform_test::pump_messages();
    EXPECT_LT(during, 0);
    // A press of plain VK_SHIFT counts as the left Shift key as well.
    EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
    platform_test::inject_key(VK_SHIFT, false);
    platform_test::pump_messages();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Sets both states at once; no message has to be taken in between.
    platform_test::set_key_state(VK_CONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    platform_test::set_key_state(VK_CONTROL, false);
    // Buttons too.
    platform_test::inject_mouse(WM_LBUTTONDOWN, at(w, 5, 5));
    // As with keys, the display's state follows the injected press before any message is pumped.
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    platform_test::inject_mouse(WM_LBUTTONUP, at(w, 5, 5));
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(WinTest, CaptureTakesThePointerAndItsReleaseIsAnnounced) {
    HWND a = top(100, 100, 100, 100);
    HWND b = top(300, 100, 100, 100);
    SetActiveWindow(a);
    // The capture is set while the press is handled, when the move over b is already queued. The
    // move's target must therefore be settled when it is taken, not when it is injected.
    RECORDER::hook() = [a](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (h == a && m == WM_LBUTTONDOWN) SetCapture(h);
        return false;
    };
    RECORDER::log().clear();
    platform_test::inject_mouse(WM_LBUTTONDOWN, at(a, 10, 10));
    platform_test::inject_mouse(WM_MOUSEMOVE, at(b, 10, 10));
    platform_test::pump_messages();
    EXPECT_EQ(GetCapture(), a);
    const LOGGED* mv = RECORDER::last(a, WM_MOUSEMOVE);
    ASSERT_NE(mv, nullptr);
    // The point lies at 300 + 10 = 310 on the screen, and a starts at 100, so x is 210, well
    // beyond a's own width of 100.
    EXPECT_EQ(GET_X_LPARAM(mv->lp), 210) << "client coordinates of the capturing window";
    EXPECT_TRUE(RECORDER::of(b, {WM_MOUSEMOVE, WM_SETCURSOR, WM_NCHITTEST}).empty());
    // The single WM_SETCURSOR belongs to the press, which came before the capture.
    EXPECT_EQ(RECORDER::of(a, {WM_SETCURSOR}).size(), 1u) << "no WM_SETCURSOR while captured";
    ReleaseCapture();
    // No pumping is needed: ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    EXPECT_NE(RECORDER::last(a, WM_CAPTURECHANGED), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WinTest, AReleaseOutsideEveryWindowStillReachesThePressedWindow) {
    HWND a = top(100, 100, 100, 100);
    SetActiveWindow(a);
    RECORDER::log().clear();
    platform_test::inject_mouse(WM_LBUTTONDOWN, at(a, 10, 10));
    // The point is far outside a, which ends at 200,200, and nothing here has called SetCapture.
    platform_test::inject_mouse(WM_LBUTTONUP, POINT{790, 790});
    platform_test::pump_messages();
    ASSERT_NE(RECORDER::last(a, WM_LBUTTONUP), nullptr);
    // The button flags in wParam give the state after the release, so the left button is no longer
    // among them.
    EXPECT_EQ(RECORDER::last(a, WM_LBUTTONUP)->wp & MK_LBUTTON, 0u);
}

TEST_F(WinTest, DisabledWindowsHearOnlyWmSetCursorWithHtError) {
    HWND owner = top(100, 100, 200, 200);
    EnableWindow(owner, FALSE);
    RECORDER::log().clear();
    platform_test::inject_click(at(owner, 20, 20));
    platform_test::pump_messages();
    EXPECT_TRUE(RECORDER::of(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    auto sc = RECORDER::of(owner, {WM_SETCURSOR});
    // One for the press and one for the release.
    ASSERT_EQ(sc.size(), 2u);
    const LOGGED* first = nullptr;
    // RECORDER::last would find the release's message; the press's is the first, so the log is
    // searched from the front. The size check above makes sure that there is one.
    for (const LOGGED& e : RECORDER::log())
        if (e.msg == WM_SETCURSOR) {
            first = &e;
            break;
        }
    // HTERROR is negative, so the low word must go through SHORT to get its sign back: 0xFFFE
    // becomes -2.
    EXPECT_EQ(SHORT(LOWORD(uintptr_t(first->lp))), HTERROR);
    EXPECT_EQ(HIWORD(uintptr_t(first->lp)), WM_LBUTTONDOWN);
    // A disabled child's clicks go to its parent.
    EnableWindow(owner, TRUE);
    HWND c = child(owner, 0, 0, 50, 50);
    EnableWindow(c, FALSE);
    SetActiveWindow(owner);
    RECORDER::log().clear();
    platform_test::inject_click(at(c, 5, 5));
    platform_test::pump_messages();
    EXPECT_TRUE(RECORDER::of(c, {WM_LBUTTONDOWN}).empty());
    EXPECT_EQ(RECORDER::of(owner, {WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(WinTest, TheWheelGoesToTheFocusAndClimbs) {
    HWND p = top();
    HWND c = child(p, 0, 0, 50, 50);
    SetFocus(c);
    // The pointer is over p, outside the 50 by 50 child, so a message at c can only be due to the
    // focus. -240 is two notches of 120 towards the user.
    platform_test::inject_wheel(at(p, 100, 100), -240);
    platform_test::pump_messages();
    const LOGGED* cw = RECORDER::last(c, WM_MOUSEWHEEL);
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(cw->wp), -240);
    // c does not handle the wheel, and the default handling passes it on to the parent.
    EXPECT_NE(RECORDER::last(p, WM_MOUSEWHEEL), nullptr);
}

TEST_F(WinTest, QtMouseEventsBecomeMessagesOfTheWindowBelow) {
    HWND w = top(100, 100, 200, 150);
    HWND c = child(w, 50, 50, 40, 40);
    SetActiveWindow(w);
    RECORDER::log().clear();
    POINT s = at(c, 3, 4);
    QWidget* widget = QApplication::topLevelAt(QPoint(s.x, s.y));
    ASSERT_NE(widget, nullptr);
    // A QMouseEvent carries the position twice, relative to its receiver and on the screen, and
    // the two have to agree.
    QPointF local = widget->mapFromGlobal(QPointF(s.x, s.y));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(s.x, s.y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes to the top-level widget, yet the message must reach the child under the
    // point, in the child's own coordinates.
    QApplication::sendEvent(widget, &press);
    platform_test::pump_messages();
    const LOGGED* d = RECORDER::last(c, WM_LBUTTONDOWN);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(GET_X_LPARAM(d->lp), 3);
    EXPECT_EQ(GET_Y_LPARAM(d->lp), 4);
}

TEST_F(WinTest, ActivationAndFocusMessages) {
    HWND a = top();
    HWND b = top();
    HWND bc = child(b, 0, 0, 10, 10);
    SetActiveWindow(a);
    RECORDER::log().clear();
    // Focusing a child of an inactive window first activates its top-level window, so a loses
    // activation and focus, and b gains activation, within this one call.
    SetFocus(bc);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), bc);
    EXPECT_EQ(RECORDER::of(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              (MSGS{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(RECORDER::of(b, {WM_NCACTIVATE, WM_ACTIVATE}), (MSGS{WM_NCACTIVATE, WM_ACTIVATE}));
    EXPECT_EQ(RECORDER::of(bc, {WM_SETFOCUS}).size(), 1u);
    // The application as a whole is told when it loses and gains the active window.
    RECORDER::log().clear();
    SetActiveWindow(nullptr);
    // b was the active window, but a hears of it as well: WM_ACTIVATEAPP goes to the application's
    // top-level windows, not just to the one concerned. The check on b below shows the same for
    // the way back.
    EXPECT_EQ(RECORDER::of(a, {WM_ACTIVATEAPP}).size(), 1u);
    EXPECT_EQ(RECORDER::last(a, WM_ACTIVATEAPP)->wp, WPARAM(FALSE));
    SetActiveWindow(a);
    EXPECT_EQ(RECORDER::last(b, WM_ACTIVATEAPP)->wp, WPARAM(TRUE));
    // The last active popup of an owner.
    HWND popup = CreateWindowEx(0, test_class(), "p", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, a, nullptr,
                                nullptr, nullptr);
    // a owns the popup and remembers it as last active, even after b takes over. Once the popup is
    // destroyed, a answers with itself.
    SetActiveWindow(popup);
    SetActiveWindow(b);
    EXPECT_EQ(GetLastActivePopup(a), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetLastActivePopup(a), a);
}

TEST_F(WinTest, AWindowHiddenAndActivatedAgainStaysActive) {
    // The display's report of the hiding arrives after the window is active again: it is out of
    // date and must not take the activation (and with it the keys) away.
    HWND w = top();
    HWND c = child(w, 0, 0, 10, 10);
    SetFocus(c);
    platform_test::pump_messages(); // the display has made it active too
    ShowWindow(w, SW_HIDE);
    // Makes the hidden window active again before the display's report of the hiding has been
    // taken; the pump below then delivers that report late.
    SetFocus(c);
    ShowWindow(w, SW_SHOW);
    platform_test::pump_messages();
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), c);
    platform_test::inject_keystroke('A');
    MSG m{};
    // Looks at the key without removing or dispatching it. The message's window shows where the
    // keys go, which is what a lost activation would change.
    EXPECT_TRUE(PeekMessage(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, c);
}

} // namespace

namespace {

// Key names as key_name_text asks for them: the scan code of the virtual key, the extended bit
// telling the grey keys from the keypad's.
TEST(Keys, NamesAndScanCodesOfVirtualKeys) {
    struct CASE {
        int vk;
        bool extended;
        const char* name;
    };
    for (CASE k :
         {CASE{'A', false, "A"}, CASE{VK_F1 + 11, false, "F12"}, CASE{VK_LEFT, true, "Left"},
          CASE{VK_NUMPAD0 + 4, false, "Num 4"}, CASE{VK_PRIOR, true, "Page Up"},
          CASE{VK_NUMPAD0 + 9, false, "Num 9"}, CASE{VK_DELETE, true, "Delete"},
          CASE{VK_DECIMAL, false, "Num Del"}, CASE{VK_RETURN, true, "Num Enter"},
          CASE{VK_MULTIPLY, false, "Num *"}, CASE{VK_OEM_1, false, ";"}, CASE{VK_ESCAPE, false, "Esc"}}) {
        // The scan code alone does not tell grey keys from keypad keys: VK_LEFT and VK_NUMPAD0 + 4
        // both have 0x4B. The table therefore supplies the extended bit, which makes one "Left"
        // and the other "Num 4".
        UINT scan = MapVirtualKey(UINT(k.vk), MAPVK_VK_TO_VSC);
        // Zero would mean that the virtual key has no scan code, and the name asked for below
        // would be meaningless.
        ASSERT_NE(scan, 0u) << k.name;
        char buf[32];
        // The argument is laid out like a key message's lParam: the scan code from bit 16 and the
        // extended bit at 24.
        GetKeyNameText(LONG((scan << 16) | (k.extended ? 1u << 24 : 0)), buf, sizeof buf);
        EXPECT_STREQ(buf, k.name);
    }
    EXPECT_EQ(MapVirtualKey(0x4B, MAPVK_VSC_TO_VK), UINT(VK_NUMPAD0 + 4)) << "without the bit: the keypad";
    EXPECT_EQ(MapVirtualKey(VK_OEM_2, MAPVK_VK_TO_CHAR), UINT('/'));
    // Starts out non-empty, so the last check proves that a failed lookup clears the buffer rather
    // than leaving it alone.
    char none[8] = "x";
    EXPECT_EQ(GetKeyNameText(0, none, sizeof none), 0);
    EXPECT_STREQ(none, "");
}

} // namespace

TEST_F(WinTest, KeyMessagesTellWhereThePointerWas) {
    HWND w = top(100, 100, 200, 150);
    SetFocus(w);
    platform_test::inject_mouse(WM_MOUSEMOVE, at(w, 40, 30));
    platform_test::inject_keystroke(VK_ESCAPE);
    MSG m{};
    bool seen = false;
    // The test runs its own loop instead of pump_messages because it has to look at the MSG
    // itself: the position is in pt, which a window procedure is not given.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_KEYDOWN) {
            seen = true;
            EXPECT_EQ(m.pt, at(w, 40, 30));
        }
        DispatchMessage(&m);
    }
    // Without this the test would pass even if no WM_KEYDOWN came, as the check in the loop would
    // never run.
    EXPECT_TRUE(seen);
}

TEST_F(WinTest, PostedPaintAndTimerMessagesTellWhereThePointerIs) {
    HWND w = top(100, 100, 200, 150);
    platform_test::inject_mouse(WM_MOUSEMOVE, at(w, 40, 30));
    // Takes the move and the first painting out of the queue, so the messages seen below come from
    // the three requests that follow.
    platform_test::pump_messages();
    PostMessage(w, WM_USER + 5, 0, 0);
    InvalidateRect(w, nullptr, FALSE);
    SetTimer(w, 7, 1, nullptr);
    std::vector<UINT> seen;
    MSG m{};
    // The timer needs time to run out, so the queue is emptied again and again with short sleeps:
    // until all three kinds were seen, or for 200 rounds of at least 2 ms, some 400 ms.
    for (int tries = 0; tries < 200 && seen.size() < 3; ++tries) {
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_USER + 5 || m.message == WM_PAINT || m.message == WM_TIMER) {
                // The timer repeats, so each kind is noted once, while the position is checked for
                // every message.
                if (std::find(seen.begin(), seen.end(), m.message) == seen.end()) seen.push_back(m.message);
                EXPECT_EQ(m.pt, at(w, 40, 30)) << m.message;
            }
            // Dispatching is needed for the loop to end: WM_PAINT keeps coming back until the
            // window's handling has validated the area.
            DispatchMessage(&m);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    KillTimer(w, 7);
    EXPECT_EQ(seen.size(), 3u);
}
