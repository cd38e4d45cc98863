// Spin edits stepped by their arrows, the arrow keys, the wheel and held buttons; the scroll bar
// moved by lines, pages and its thumb; the activity bar's progress.
#include "forms/activitybar.h"
#include "forms/scrollbar.h"
#include "forms/spinedit.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"

namespace {

// The members are the caller's variables that the TC_SPINS controls are bound to by address, so a
// test can tell a value merely shown from one already stored. Googletest builds a new fixture for
// each test, so each starts from these values. They outlive the form, which is a local of the test
// body.
class Spins : public ControlTest {
protected:
    int32_t count = 0;
    // Kept in tenths of what the edit shows: 2700 shows as 270, and a shown -360 is stored as
    // -3600.
    int16_t angle = 2700;
    int32_t percent = 250;
    double real = 0.5;
    int16_t scroll = 5;
    // Deliberately beyond 16 bits, so a position cut to a word anywhere on its way would show.
    int32_t wide = 700000;
    std::unique_ptr<FORM> open_spins() {
        // The list is positional: a new control in the template needs its variable at the matching
        // place here.
        return open("TC_SPINS", {&count, &angle, &percent, &real, &scroll, &wide});
    }
    // Gives null for a control of another class as well as for a missing one, hence the ASSERT_NE
    // before each first use.
    template <class T> static T* control(FORM& f, const char* name) {
        return dynamic_cast<T*>(f.control_by_name(name));
    }
    static void arrow(SPINEDIT* s, bool up) { click((up ? s->up : s->down)->hwnd); }
    static std::string shown(SPINEDIT* s) { return text_of(s->edit->hwnd); }
};

} // namespace

TEST_F(Spins, TheArrowsStepWithinTheRangeAndAStepThatChangesNothingBeeps) {
    auto f = open_spins();
    auto* c = control<ISPINEDIT>(*f, "COUNT");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->edit->name(), std::string("EDIT"));
    EXPECT_EQ(text_of(c->hwnd), "0") << "the spin's text is its edit's";
    // Range code 2 (zero or positive), step 1, clamped: down at 0 beeps and reports nothing.
    int beeps = platform_test::beep_count();
    arrow(c, false);
    // The beep counter runs on, so only the difference belongs to this step.
    EXPECT_EQ(platform_test::beep_count() - beeps, 1);
    EXPECT_TRUE(heard(DM_SPINCHANGED).empty());
    EXPECT_EQ(shown(c), "0");
    arrow(c, true);
    EXPECT_EQ(shown(c), "1");
    auto changes = heard(DM_SPINCHANGED);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().first, 257u);
    EXPECT_EQ(changes.size(), 1u) << "one report per step";
    EXPECT_EQ(GetFocus(), c->edit->hwnd) << "the edit takes the focus";
    EXPECT_EQ(count, 0) << "U: stored when the form stores";
    // Direction 0 stores the controls into the caller's variables. Until this call the stepped 1
    // exists only in the edit.
    f->transfer_all(0);
    EXPECT_EQ(count, 1);

    // An angle with the default range and wrap: 270 + 90 shows -360.
    auto* a = control<FSPINEDIT>(*f, "ANGLE");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mode, 1);
    EXPECT_EQ(shown(a), "270");
    arrow(a, true);
    EXPECT_EQ(shown(a), "-360");
    f->transfer_all(0);
    EXPECT_EQ(angle, -3600);

    // A step of 10 percent of the value shown: 250 steps by 25.
    auto* p = control<ISPINEDIT>(*f, "PERCENT");
    ASSERT_NE(p, nullptr);
    arrow(p, true);
    EXPECT_EQ(shown(p), "275");
    // The step is worked out from the text at each press. From 275 it would be 27.5, so the text
    // is put back to 250 to make the step down 25 again and land on 225.
    SetWindowText(p->edit->hwnd, "250");
    arrow(p, false);
    EXPECT_EQ(shown(p), "225");

    // A real step, clamped at the maximum.
    auto* r = control<FSPINEDIT>(*f, "REALSTEP");
    ASSERT_NE(r, nullptr);
    arrow(r, true);
    arrow(r, true);
    arrow(r, true);
    double v = 0;
    // Read back as a number, so the check does not depend on how many decimals the edit shows.
    EXPECT_TRUE(r->get_real(v, nullptr));
    EXPECT_DOUBLE_EQ(v, 1.0);
    // An unknown mode letter is reported but does not keep the form from opening; the controls
    // above have already worked.
    EXPECT_NE(recorded().errors.find("Unexpected mode (Q) for SPIN control 0x0104\n"), std::string::npos)
        << recorded().errors;
}

TEST_F(Spins, TheArrowKeysAndTheWheelStepFromTheEdit) {
    auto f = open_spins();
    auto* c = control<ISPINEDIT>(*f, "COUNT");
    ASSERT_NE(c, nullptr);
    // Focus given to the spin must land in its edit, because the key presses below go to whichever
    // window has the focus.
    c->set_focus();
    EXPECT_EQ(GetFocus(), c->edit->hwnd);
    press_key(VK_UP);
    press_key(VK_UP);
    EXPECT_EQ(shown(c), "2");
    press_key(VK_DOWN);
    EXPECT_EQ(shown(c), "1");
    // The high word of wparam is the wheel's turn; 120 is one notch forward, which counts as one
    // step up.
    SendMessage(c->edit->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(shown(c), "2");
    // Other keys are the edit's own.
    SendMessage(c->edit->hwnd, EM_SETSEL, 1, 1);
    type("5");
    EXPECT_EQ(shown(c), "25");
    // The spin's label is the static before it.
    SetWindowText(c->edit->hwnd, "-4");
    // Setting the text directly goes round the clamp that stepping applies, so the negative value
    // is left for validate to find. It answers 0 and leaves a warning.
    EXPECT_EQ(c->validate(0), 0);
    ASSERT_FALSE(recorded().warnings.empty());
    EXPECT_EQ(recorded().warnings.back(), "The value for 'Count' must not be negative.");
}

TEST_F(Spins, AHeldArrowRepeatsTheStep) {
    auto f = open_spins();
    auto* c = control<ISPINEDIT>(*f, "COUNT");
    ASSERT_NE(c, nullptr);
    HWND up = c->up->hwnd;
    mouse(up, WM_LBUTTONDOWN);
    // The press alone steps nothing; it starts the timer with the double-click time as the delay
    // before repeating.
    EXPECT_EQ(platform_test::timer_period(up, BUTTON_REPEAT_TIMER), static_cast<int>(GetDoubleClickTime()));
    // The ticks are sent by hand, so the test waits for no real time. They take the count from 0
    // to 4, and the release adds the fifth step.
    for (int i = 0; i < 4; ++i)
        SendMessage(up, WM_TIMER, BUTTON_REPEAT_TIMER, 0);
    // Once repeating has begun, the timer runs at the shorter period of 60 ms.
    EXPECT_EQ(platform_test::timer_period(up, BUTTON_REPEAT_TIMER), 60);
    EXPECT_EQ(shown(c), "4") << "one step per tick";
    mouse(up, WM_LBUTTONUP);
    EXPECT_EQ(shown(c), "5") << "and the release";
    EXPECT_EQ(heard(DM_SPINCHANGED).size(), 5u);
}

TEST_F(Spins, TheSpinLaysOutItsEditAndArrows) {
    auto f = open_spins();
    auto* c = control<ISPINEDIT>(*f, "COUNT");
    ASSERT_NE(c, nullptr);
    RECT frame;
    GetClientRect(c->hwnd, &frame);
    const int bar = GetSystemMetrics(SM_CXVSCROLL), h = frame.bottom, w = frame.right;
    auto box = [&](HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        // The two corners are mapped as two points from the screen to the spin's client area, in
        // which all the expected positions are given.
        MapWindowPoints(nullptr, c->hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // With w = 100, h = 20 and bar = 16, the edit spans 1 to 84 across and 2 to 19 down, and the
    // arrows start at 84. Each arrow is 9 high: up spans 1 to 10, down 10 to 19. With h = 21 the
    // halves round down, so down starts at 11 and one row stays free between them.
    const RECT e = box(c->edit->hwnd), u = box(c->up->hwnd), d = box(c->down->hwnd);
    EXPECT_EQ(e.left, 1);
    EXPECT_EQ(e.top, 2);
    EXPECT_EQ(e.right - e.left, w - bar - 1);
    EXPECT_EQ(e.bottom - e.top, h - 3);
    EXPECT_EQ(u.left, w - bar);
    EXPECT_EQ(u.top, 1);
    EXPECT_EQ(u.bottom - u.top, h / 2 - 1);
    EXPECT_EQ(d.top, h - (h / 2 - 1) - 1);
    EXPECT_EQ(GetWindowLong(c->hwnd, GWL_STYLE) & WS_BORDER, 0) << "the frame has no border of its own";
}

TEST_F(Spins, TheScrollBarMovesByLinesAndPagesAndStoresWholePositions) {
    auto f = open_spins();
    auto* s = control<SCROLLBAR>(*f, "SCROLL");
    auto* w = control<SCROLLBAR>(*f, "WIDE");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(w, nullptr);
    auto move = [&](SCROLLBAR* bar, int code) {
        // Sent to the form, since a scroll bar reports to its parent and names itself by the
        // handle in lparam. Only the code is filled in; the new position is the control's own
        // work.
        SendMessage(f->hwnd, WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bar->hwnd));
    };
    struct CASE {
        int code;
        int32_t after;
    };
    // The rows depend on their order, each starting where the one before stopped: 5, 0, 25, 35,
    // 100, 100, 0.
    const CASE cases[] = {
        {SB_LINEUP, 0},                                          // 5 - 10 stops at the minimum
        {SB_PAGEDOWN, 25},                                       // + 25
        {SB_LINEDOWN, 35}, {SB_BOTTOM, 100}, {SB_PAGEDOWN, 100}, // stops at the maximum
        {SB_TOP, 0},
    };
    EXPECT_EQ(s->position, 5);
    for (const CASE& c : cases) {
        move(s, c.code);
        EXPECT_EQ(s->position, c.after) << c.code;
        // The object, the window's bar and the caller's variable must agree after each move;
        // unlike the spins, no transfer_all is needed.
        EXPECT_EQ(GetScrollPos(s->hwnd, SB_CTL), c.after);
        EXPECT_EQ(scroll, c.after) << "stored at each change";
    }
    // Positions beyond 16 bits stay whole in a 32-bit bar.
    EXPECT_EQ(w->position, 700000);
    // The line and the page together add 100001. Cut to 16 bits, the resulting 800001 would read
    // as 13569.
    move(w, SB_LINEDOWN);
    move(w, SB_PAGEDOWN);
    EXPECT_EQ(wide, 800001);
    EXPECT_EQ(GetScrollPos(w->hwnd, SB_CTL), 800001);
    // The thumb dragged: the position read whole from the bar.
    RECT r;
    GetWindowRect(w->hwnd, &r);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const int track = (r.right - r.left) - 2 * arrow;
    // Finds the thumb by its share of the track between the two arrows. The product needs 64 bits:
    // 800001 times a track of more than 2684 pixels exceeds a 32-bit integer.
    const int thumb_x = r.left + arrow + static_cast<int>(static_cast<int64_t>(track) * 800001 / 1000000);
    const int y = (r.top + r.bottom) / 2;
    platform_test::inject_mouse(WM_LBUTTONDOWN, POINT{thumb_x, y});
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{r.left + arrow + 2, y});
    platform_test::inject_mouse(WM_LBUTTONUP, POINT{r.left + arrow + 2, y});
    pump();
    // Only a bound, because one pixel stands for many positions: about 5000 on a track of 200
    // pixels.
    EXPECT_LT(wide, 100000) << "dragged to the left end";
    EXPECT_EQ(wide, w->position);
}

TEST_F(Spins, TheActivityBarFollowsItsMessagesOnlyWithH) {
    auto f = open_spins();
    auto* bar = control<ACTIVITYBAR>(*f, "BAR");
    auto* quiet = control<ACTIVITYBAR>(*f, "QUIET");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(ACTIVITYBAR::of(bar->hwnd), bar) << "a window of the toolkit's class keeps its object";
    EXPECT_EQ(SendMessage(quiet->hwnd, ACTIVITY_START, 200, 0), 0);
    EXPECT_EQ(SendMessage(quiet->hwnd, ACTIVITY_SET, 50, 0), 0);
    EXPECT_EQ(quiet->position, 0) << "without H nothing changes";
    EXPECT_EQ(quiet->shown_text(), "");
    SendMessage(bar->hwnd, ACTIVITY_START, 200, 0);
    SendMessage(bar->hwnd, ACTIVITY_SET, 50, 0);
    // 50 of 200 is 25 percent.
    EXPECT_EQ(bar->shown_text(), "25%");
    // Large ranges do not overflow.
    SendMessage(bar->hwnd, ACTIVITY_START, 2000000000, 0);
    // Multiplying 1500000000 by 100 does not fit 32 bits, so the percentage has to be worked out
    // in a wider type.
    SendMessage(bar->hwnd, ACTIVITY_SET, 1500000000, 0);
    EXPECT_EQ(bar->shown_text(), "75%");
    // A format of the caller's that is not one integer is refused.
    SendMessage(bar->hwnd, ACTIVITY_START, 10, reinterpret_cast<LPARAM>("%s done"));
    EXPECT_NE(recorded().errors.find("does not print one integer"), std::string::npos);
    SendMessage(bar->hwnd, ACTIVITY_START, 10, reinterpret_cast<LPARAM>("Layer %d%% done"));
    // 3 of 10 gives 30, put in place of %d; the doubled percent sign prints as one.
    SendMessage(bar->hwnd, ACTIVITY_SET, 3, 0);
    EXPECT_EQ(bar->shown_text(), "Layer 30% done");
    // Drawn: the done part in its colour, the rest in the face colour.
    HDC screen = GetDC(bar->hwnd);
    RECT r;
    GetClientRect(bar->hwnd, &r);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP image = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, image);
    // Painted into a bitmap, so the pixels do not depend on the window being visible. At 30
    // percent, a point 4 pixels from the left lies in the done part and one 4 from the right in
    // the rest, both well away from the middle.
    bar->paint(memory);
    EXPECT_EQ(GetPixel(memory, 4, r.bottom / 2), bar->done);
    EXPECT_EQ(GetPixel(memory, r.right - 4, r.bottom / 2), bar->remaining);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(image);
    DeleteDC(memory);
    ReleaseDC(bar->hwnd, screen);
}
