// Buttons, check boxes and their groups as a user works them: clicks and keys injected into a
// shown form, values stored in the width of the caller's variable and nothing beside it, the
// notifications the form hears, auto-repeat by the timer periods it sets.
#include "forms/button.h"
#include "forms/checkbtn.h"
#include "forms/groupbox.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"

namespace {

// A variable with guards on either side: a store that is wider than the variable shows.
template <class T> struct GUARDED {
    uint32_t before = 0xA5A5A5A5;
    T value{};
    uint32_t after = 0x5A5A5A5A;
    bool intact() const { return before == 0xA5A5A5A5 && after == 0x5A5A5A5A; }
};

// One variable for each argument that TC_BUTTONS takes, with the types chosen to differ in width.
struct BUTTONVARS {
    GUARDED<uint8_t> byte;
    GUARDED<int16_t> word;
    GUARDED<int32_t> wide;
    GUARDED<uint8_t> three;
    GUARDED<uint16_t> flag;
    GUARDED<int16_t> radio;
    GUARDED<uint8_t> boxes;
    GUARDED<uint8_t> tools;
    GUARDED<int16_t> head;
};

class Buttons : public ControlTest {
protected:
    BUTTONVARS v;
    // The addresses are matched to the controls by position, so their order and types must follow
    // the template. The form keeps writing through them: v is a member of the fixture and so
    // outlives the form, which each test holds in a local.
    std::unique_ptr<FORM> open_buttons() {
        return open("TC_BUTTONS", {&v.byte.value, &v.word.value, &v.wide.value, &v.three.value, &v.flag.value,
                                   &v.radio.value, &v.boxes.value, &v.tools.value, &v.head.value});
    }
    // Asks the window and not the variable, so that a test can tell what is shown from what is
    // stored.
    static int check_of(HWND w) { return static_cast<int>(SendMessage(w, BM_GETCHECK, 0, 0)); }
};

} // namespace

TEST_F(Buttons, CheckBoxesStoreInTheWidthOfTheirVariableAndAtTheirMoment) {
    // The values are set before the form opens because opening it loads them.
    v.byte.value = 1;
    v.word.value = 0;
    v.wide.value = 1;
    auto f = open_buttons();
    EXPECT_EQ(check_of(item(*f, 256)), 1) << "the bound value is loaded";
    EXPECT_EQ(check_of(item(*f, 257)), 0);
    EXPECT_EQ(check_of(item(*f, 258)), 1);
    struct CASE {
        int id;
        int check_after;
        int stored_at_once; // the variable right after the click
    };
    // 256 goes from 1 to 0 and 257 from 0 to 1, both stored by the click. 258 is unchecked too,
    // but its variable keeps 1 until transfer_all(0).
    const CASE cases[] = {
        {256, 0, 0}, // D: stored at every change
        {257, 1, 1},
        {258, 0, 1}, // U: stored only when the form stores back
    };
    for (const CASE& c : cases) {
        click(item(*f, c.id));
        EXPECT_EQ(check_of(item(*f, c.id)), c.check_after) << c.id;
    }
    EXPECT_EQ(v.byte.value, 0);
    EXPECT_EQ(v.word.value, 1);
    EXPECT_EQ(v.wide.value, 1);
    // 0 stores the controls into their variables and 1 loads them again.
    f->transfer_all(0);
    EXPECT_EQ(v.wide.value, 0) << "U stores when the form stores back";
    for (bool intact : {v.byte.intact(), v.word.intact(), v.wide.intact()})
        EXPECT_TRUE(intact) << "nothing beside the variable is written";
    // The space bar clicks as the mouse does.
    SetFocus(item(*f, 257));
    press_key(VK_SPACE);
    EXPECT_EQ(v.word.value, 0);
}

TEST_F(Buttons, AThreeStateBoxGoesRoundItsStatesAndReportsEachChange) {
    auto f = open_buttons();
    HWND three = item(*f, 259);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        click(three);
        seen.push_back(v.three.value);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0})) << "three clicks return to 0";
    auto changes = heard(DM_BUTTONCLICK);
    ASSERT_EQ(changes.size(), 3u);
    // The low half holds both states: the second click goes from 1 to 2, which is 1 << 8 | 2 =
    // 0x0102, and the third from 2 to 0, which is 0x0200.
    const uint32_t expected[] = {0xFFFF0001u, 0xFFFF0102u, 0xFFFF0200u}; // old << 8 | new
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].first, 259u);
        // LPARAM can be wider than 32 bits and is signed; the cast brings it to the form of the
        // table.
        EXPECT_EQ(static_cast<uint32_t>(changes[i].second), expected[i]);
    }
    // The two lowest bits of BM_GETSTATE are the check state, and 0x8 is the focus.
    EXPECT_EQ(SendMessage(three, BM_GETSTATE, 0, 0) & 0x3, 0);
    EXPECT_EQ(SendMessage(three, BM_GETSTATE, 0, 0) & 0x8, 0x8) << "focused by the click";
}

TEST_F(Buttons, ACheckFlagSetsAndClearsOnlyTheBitsOfItsMask) {
    // Bits outside the mask are set from the start, to show that they survive: 0x0101 becomes
    // 0x0111 by the click and 0x0101 again by the next.
    v.flag.value = 0x0101;
    auto f = open_buttons();
    HWND flag = item(*f, 261);
    EXPECT_EQ(check_of(flag), 0);
    click(flag);
    EXPECT_EQ(v.flag.value, 0x0111);
    click(flag);
    EXPECT_EQ(v.flag.value, 0x0101);
    v.flag.value = 0x7FFF;
    // The variable was changed behind the control's back, so it has to be loaded before the check
    // mark can follow.
    f->transfer_all(1);
    EXPECT_EQ(check_of(flag), 1) << "loaded again: checked while a bit of the mask is set";
    EXPECT_TRUE(v.flag.intact());
}

TEST_F(Buttons, AnUnreadableBackgroundColourIsReportedAndTheWindowColourKept) {
    auto f = open_buttons();
    // The number in the report is the control's id in hex, 262.
    EXPECT_NE(recorded().errors.find("Expected background colour from CHECKBTN 0x0106\n"), std::string::npos)
        << recorded().errors;
    auto* box = dynamic_cast<CHECKBTN*>(f->control_by_name("BADCOLOUR"));
    ASSERT_NE(box, nullptr);
    // -1 stands for no colour of its own; THREE, below, shows a colour that could be read.
    EXPECT_EQ(box->background, -1);
    auto* three = dynamic_cast<CHECKBTN*>(f->control_by_name("THREE"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->background, 0xFFFF80);
}

// The variable holds the index of the checked button, or -1 for none. The four items become one
// CHECKGROUP under id 0x200, and their windows have the ids 0x200 to 0x203.
TEST_F(Buttons, ARadioGroupHoldsAnIndexAndOnlyItsCheckedButtonIsATabStop) {
    v.radio.value = 2;
    auto f = open_buttons();
    auto* group = dynamic_cast<CHECKGROUP*>(f->control_by_name("RADIO"));
    ASSERT_NE(group, nullptr) << "four radio items make one group object";
    EXPECT_EQ(f->control_by_id(0x200), group);
    ASSERT_EQ(group->buttons.size(), 4u);
    // Reads the tab stop style of each button as 1 or 0, so that one comparison covers the whole
    // group.
    auto stops = [&] {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) {
            HWND b = item(*f, 0x200 | i);
            EXPECT_NE(b, nullptr) << "button ids are the group id | index";
            out.push_back((GetWindowLong(b, GWL_STYLE) & WS_TABSTOP) ? 1 : 0);
        }
        return out;
    };
    // The same for the check marks; stops and checks are compared side by side because the tab
    // stop has to move with the mark.
    auto checks = [&] {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(check_of(item(*f, 0x200 | i)));
        return out;
    };
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 0})) << "2 checks the third button";
    EXPECT_EQ(stops(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(text_of(item(*f, 0x201)), "T&wo") << "a follower's kind byte is not its text";
    EXPECT_EQ(text_of(item(*f, 0x202)), "Th&ree");
    EXPECT_EQ(text_of(item(*f, 0x203)), "Fo&ur");

    click(item(*f, 0x200));
    EXPECT_EQ(v.radio.value, 0);
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(stops(), (std::vector<int>{1, 0, 0, 0}));
    auto changes = heard(DM_BUTTONCLICK);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().first, 0x200u);
    // The old index is in the second byte and the new one in the lowest: 2 << 8 | 0 = 0x0200.
    EXPECT_EQ(static_cast<uint32_t>(changes.back().second) & 0xFFFF, 0x0200u) << "old 2, new 0";

    // The arrow keys move the choice (the dialogue manager clicks the next radio button).
    press_key(VK_DOWN);
    // The arrow key moves the focus and the check mark together, from index 0 to 1.
    EXPECT_EQ(v.radio.value, 1);
    EXPECT_EQ(GetFocus(), item(*f, 0x201));

    // None checked: the first button stays reachable from the keyboard.
    v.radio.value = -1;
    f->transfer_all(1);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(stops(), (std::vector<int>{1, 0, 0, 0}));
    group->set_check(3, 1);
    // A change made by a call is stored at once, as a click is.
    EXPECT_EQ(v.radio.value, 3);
    EXPECT_TRUE(v.radio.intact());
}

// Bit i of the variable is the check mark of button i. The enable mask is read the same way: 0x5
// has bits 0 and 2, so the second button is off.
TEST_F(Buttons, ACheckBoxGroupHoldsABitMaskAndEnablesByItsMask) {
    v.boxes.value = 0x2;
    auto f = open_buttons();
    auto* group = dynamic_cast<CHECKGROUP*>(f->control_by_name("BOXES"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(IsWindowEnabled(item(*f, 0x300)));
    EXPECT_FALSE(IsWindowEnabled(item(*f, 0x301))) << "the enable mask 0x5 leaves the second off";
    EXPECT_TRUE(IsWindowEnabled(item(*f, 0x302)));
    click(item(*f, 0x300));
    click(item(*f, 0x302));
    // 0x2 gains bit 0 and bit 2: 0x2 | 0x1 | 0x4 = 0x7. The next click takes bit 0 away and leaves
    // 0x6.
    EXPECT_EQ(v.boxes.value, 0x7);
    click(item(*f, 0x300));
    EXPECT_EQ(v.boxes.value, 0x6);
    // The mask replaces the earlier one and adds nothing to it: 0x2 turns the second button on and
    // the first off.
    group->enable_buttons(0x2);
    EXPECT_TRUE(IsWindowEnabled(item(*f, 0x301)));
    EXPECT_FALSE(IsWindowEnabled(item(*f, 0x300)));
    group->set_check(1, -1);
    // Button 1 was checked, and the call with -1 unchecks it: 0x6 without 0x2 is 0x4.
    EXPECT_EQ(v.boxes.value, 0x4);
    // select tells whether the value changed, and 0x4 is already there.
    EXPECT_FALSE(group->select(0x4)) << "no change";
    EXPECT_TRUE(v.boxes.intact());
}

TEST_F(Buttons, ACheckBoxGroupOfTwentyIsReportedAndHandlesSixteen) {
    auto f = make("TC_TWENTY");
    EXPECT_NE(recorded().errors.find("CHECKGROUP (0200) declared with 20 buttons!"), std::string::npos)
        << recorded().errors;
    auto* group = dynamic_cast<CHECKGROUP*>(f->control_by_name("MANY"));
    ASSERT_NE(group, nullptr);
    // The buttons beyond the sixteenth are dropped, after the report. The last one kept has index
    // 15 and so the id 0x200 | 15 = 0x20F.
    EXPECT_EQ(group->buttons.size(), 16u);
    // The group counts as one control of the form; its buttons are not counted.
    EXPECT_EQ(f->control_count(), 1);
    EXPECT_NE(GetDlgItem(f->hwnd, 0x20F), nullptr);
    group->set_check(15, 1);
    // Bit 15 is the highest a group of sixteen can use. The value must come back as positive
    // 0x8000 and not as a negative number.
    EXPECT_EQ(group->value, 0x8000);
}

// The low 24 bits of the notification are the mouse button, the old state and the new state, one
// byte each. A right click on CYCLE gives 02, 00, 02: stepping back from 0 wraps to the last of
// three states. With a count of 1 the state counts up for either button, and with 0 it stays.
TEST_F(Buttons, AGraphicButtonStepsItsStateByTheMouseButtonAndItsCount) {
    auto f = open_buttons();
    struct CASE {
        const char* name;
        UINT down;
        int index_after; // from 0
        bool reported;   // DM_BUTTONCLICK heard
        uint32_t change; // its low 24 bits
    };
    const CASE cases[] = {
        {"CYCLE", WM_LBUTTONDOWN, 1, true, 0x010001},   // count 3, left: forward
        {"CYCLE", WM_RBUTTONDOWN, 2, true, 0x020002},   // right: backward, 0 - 1 = 2
        {"CYCLE", WM_MBUTTONDOWN, 1, true, 0x100001},   // middle: forward
        {"COUNTER", WM_LBUTTONDOWN, 1, true, 0x010001}, // count 1: counts up
        {"COUNTER", WM_RBUTTONDOWN, 1, true, 0x020001},
        {"EVERY", WM_LBUTTONDOWN, 0, true, 0x010000}, // count 0: no change, every click reported
    };
    for (const CASE& c : cases) {
        auto* b = dynamic_cast<GRAPHICBTN*>(f->control_by_name(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        // Each row starts from state 0 with an empty record, since CYCLE and COUNTER are used more
        // than once.
        b->index = 0;
        RECORDINGCALLBACK::heard().clear();
        click(b->hwnd, c.down);
        EXPECT_EQ(b->index, c.index_after) << c.name << " " << c.down;
        auto changes = heard(DM_BUTTONCLICK);
        ASSERT_EQ(changes.size(), c.reported ? 1u : 0u) << c.name << " " << c.down;
        if (c.reported) {
            // The bits above the low 24 are left out of the comparison.
            EXPECT_EQ(static_cast<uint32_t>(changes[0].second) & 0xFFFFFF, c.change) << c.name;
        }
    }
    // The text of a state is its part of the content.
    auto* cycle = dynamic_cast<GRAPHICBTN*>(f->control_by_name("CYCLE"));
    // The window text stays the whole content with its bars, whatever state is shown.
    EXPECT_EQ(text_of(cycle->hwnd), "Off|On|Auto");
}

// The run is one RADIOBMPGROUP with a single index and variable. Its windows can still be clicked
// by their ids, though the form has no control object for them.
TEST_F(Buttons, ARunOfGraphicButtonsActsAsRadioButtonsAndStoresWhenTheFormDoes) {
    v.tools.value = 1;
    auto f = open_buttons();
    auto* tools = dynamic_cast<RADIOBMPGROUP*>(f->control_by_name("TOOLS"));
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->buttons.size(), 3u);
    EXPECT_EQ(tools->index, 1);
    EXPECT_EQ(f->control_by_name("0501"), nullptr) << "the run's items have no objects of their own";
    click(item(*f, 0x502));
    EXPECT_EQ(tools->index, 2);
    EXPECT_EQ(v.tools.value, 1) << "U: not yet";
    auto changes = heard(DM_BUTTONCLICK);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 0x500u);
    // Left button, old index 1, new index 2.
    EXPECT_EQ(static_cast<uint32_t>(changes[0].second) & 0xFFFFFF, 0x010102u);
    click(item(*f, 0x502));
    EXPECT_EQ(heard(DM_BUTTONCLICK).size(), 1u) << "the selected one again changes nothing";
    // Until now the variable still held 1; storing the form brings it to 2.
    f->transfer_all(0);
    EXPECT_EQ(v.tools.value, 2);
    EXPECT_TRUE(v.tools.intact());
}

// The delays are checked by the timer's period and the ticks are sent by hand, so the test does
// not depend on real time. A period of -1 means that no timer is running.
TEST_F(Buttons, AHeldButtonRepeatsAfterTheDoubleClickTimeThenEverySixtyMilliseconds) {
    auto f = open_buttons();
    GRAPHICBTN* spin = create_graphic_button(f->hwnd, 0x1000, "SPINUP", BTN_NAMED | BTN_TWO_COLOURS, 1);
    // The repeat is switched on after the button is made and before the press, which is when the
    // timer starts.
    spin->flags |= CTL_AUTO_REPEAT;
    spin->flags |= CTL_L;
    // Kept in a local because the button object is deleted before the last check of its window.
    HWND w = spin->hwnd;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(platform_test::timer_period(w, BUTTON_REPEAT_TIMER), -1);
    mouse(w, WM_LBUTTONDOWN);
    EXPECT_EQ(platform_test::timer_period(w, BUTTON_REPEAT_TIMER), static_cast<int>(GetDoubleClickTime()))
        << "the first repeat waits the double-click time";
    EXPECT_TRUE(heard(DM_BUTTONCLICK).empty()) << "nothing on the press itself";
    std::vector<int> periods;
    for (int tick = 0; tick < 3; ++tick) {
        // The first tick replaces the long first delay with the period of 60; the later ones must
        // leave it there.
        SendMessage(w, WM_TIMER, BUTTON_REPEAT_TIMER, 0);
        periods.push_back(platform_test::timer_period(w, BUTTON_REPEAT_TIMER));
    }
    EXPECT_EQ(periods, (std::vector<int>{60, 60, 60}));
    auto repeats = heard(DM_BUTTONCLICK);
    ASSERT_EQ(repeats.size(), 3u);
    for (auto& r : repeats) {
        EXPECT_EQ(r.first, 0x1000u);
        // A repeat carries this fixed value and no old or new state, so a form can tell it from
        // the click at the release.
        EXPECT_EQ(r.second, BUTTON_REPEAT_CLICK);
    }
    mouse(w, WM_LBUTTONUP);
    EXPECT_EQ(platform_test::timer_period(w, BUTTON_REPEAT_TIMER), -1) << "the release ends the repeat";
    // Three repeats and the click of the release make four.
    EXPECT_EQ(heard(DM_BUTTONCLICK).size(), 4u) << "and clicks once";
    EXPECT_EQ(static_cast<uint32_t>(heard(DM_BUTTONCLICK).back().second) & 0xFF0000, 0x010000u);
    // A tick after the release (already queued) is a plain tick of a timer that is gone.
    delete spin;
    EXPECT_FALSE(IsWindow(w)) << "its own window goes with it";
}

TEST_F(Buttons, AButtonReleasedOutsideDoesNotClickAndOtherButtonsAreReported) {
    auto f = open_buttons();
    auto* b = dynamic_cast<GRAPHICBTN*>(f->control_by_name("EVERY"));
    ASSERT_NE(b, nullptr);
    mouse(b->hwnd, WM_LBUTTONDOWN);
    // Negative coordinates lie above and to the left of the button. The mouse button is still
    // held, so this leaves the button without ending the press.
    EXPECT_EQ(SendMessage(b->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, -20)), 0);
    EXPECT_FALSE(b->state & BTNSTATE_INSIDE) << "drawn released while outside";
    SendMessage(b->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
    EXPECT_TRUE(heard(DM_BUTTONCLICK).empty());
    // Bit 0 lets only the left button click; a right click is then passed on as DM_OTHERBUTTON.
    b->click_mask = 0x1;
    click(b->hwnd, WM_RBUTTONDOWN);
    EXPECT_TRUE(heard(DM_BUTTONCLICK).empty());
    auto others = heard(DM_OTHERBUTTON);
    ASSERT_EQ(others.size(), 1u);
    // The message that ended the click is in the high word, and the low word is 0.
    EXPECT_EQ(others[0].second, static_cast<LPARAM>(WM_RBUTTONUP) << 16);
}

// Runs the same form twice, by mouse and by Enter. DM_SUSPEND is counted because a form ended
// twice could still return IDOK.
TEST_F(Buttons, APushButtonEndsItsFormOnceWhetherClickedOrChosenByEnter) {
    for (int by_key = 0; by_key < 2; ++by_key) {
        RECORDINGCALLBACK::heard().clear();
        // Built with make and not with open_buttons, because run carries the form through its
        // modal loop itself.
        auto f =
            make("TC_BUTTONS", {&v.byte.value, &v.word.value, &v.wide.value, &v.three.value, &v.flag.value,
                                &v.radio.value, &v.boxes.value, &v.tools.value, &v.head.value});
        drive([&](FORM& form) {
            if (by_key)
                key(VK_RETURN);
            else
                click_item(form.hwnd, IDOK);
        });
        EXPECT_EQ(f->run(FORMARGLIST{}), IDOK) << by_key;
        int suspends = 0;
        for (const HEARD& h : RECORDINGCALLBACK::heard())
            suspends += h.message == DM_SUSPEND;
        EXPECT_EQ(suspends, 1) << by_key;
    }
}

TEST_F(Buttons, AnOwnerDrawnButtonIsPaintedByItsForm) {
    auto f = open_buttons();
    HWND owner = item(*f, 1536);
    // The first painting is let through before the record is cleared, so that only the repaint
    // asked for below is counted.
    platform_test::pump_messages();
    RECORDINGCALLBACK::heard().clear();
    // TRUE asks for the background to be erased as well, which the form hears as DM_ODERASE.
    // UpdateWindow then paints before it returns, so the record can be read straight away.
    InvalidateRect(owner, nullptr, TRUE);
    UpdateWindow(owner);
    EXPECT_EQ(heard(DM_ODERASE).size(), 1u);
    ASSERT_EQ(heard(DM_ODPAINT).size(), 1u);
    EXPECT_EQ(heard(DM_ODPAINT)[0].second, reinterpret_cast<LPARAM>(owner));
    mouse(owner, WM_LBUTTONDOWN);
    UpdateWindow(owner);
    // The press changes the message: the form is told to paint the pressed look instead of the
    // plain one.
    EXPECT_EQ(heard(DM_ODPAINTPRESSED).size(), 1u) << "pressed inside";
    mouse(owner, WM_LBUTTONUP);
}

TEST_F(Buttons, AGroupBoxJoinsItsFrameToItsHeadingControl) {
    auto f = open_buttons();
    auto* group = dynamic_cast<GROUPBOX*>(f->control_by_name("GROUP"));
    ASSERT_NE(group, nullptr);
    // The heading is held as the window of the other control, found by its id: 0x012C is 300.
    EXPECT_EQ(group->heading, item(*f, 300)) << "0x012C names the check box 300";
    EXPECT_EQ(text_of(group->hwnd), "ignored");
    auto* plain = dynamic_cast<GROUPBOX*>(f->control_by_name("PLAIN"));
    ASSERT_NE(plain, nullptr);
    // Without a control id in its caption the box has no heading window and draws its own text.
    EXPECT_EQ(plain->heading, nullptr);
    EXPECT_EQ(text_of(plain->hwnd), "Plain &group");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(plain->hwnd, WM_GETFONT, 0, 0)), ui_control_font(2));
}

// Two different errors: group box 0x0190 names no id at all, and 0x0191 names 0x0999, which the
// form does not have. Both are reported while the form is still built, and the second box keeps
// its title.
TEST_F(Buttons, GroupBoxHeadingsThatDoNotResolveAreReportedAndDrawnPlain) {
    auto f = make("TC_GROUPERRORS");
    EXPECT_NE(recorded().errors.find("Control ID expected in group box (0x0190).\n"), std::string::npos)
        << recorded().errors;
    EXPECT_NE(recorded().errors.find("Control ID 0x0999 specified for group box 0x0191 not found.\n"),
              std::string::npos)
        << recorded().errors;
    auto* unknown = dynamic_cast<GROUPBOX*>(f->control_by_name("UNKNOWN"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->heading, nullptr);
    EXPECT_EQ(text_of(unknown->hwnd), "Title");
}

TEST_F(Buttons, HotTrackingLetsGoOfTheClickMeantForAnotherButton) {
    auto f = open("TC_HOVER");
    auto* hot = dynamic_cast<GRAPHICBTN*>(f->control_by_name("HOT"));
    auto* other = dynamic_cast<GRAPHICBTN*>(f->control_by_name("OTHER"));
    ASSERT_NE(hot, nullptr);
    ASSERT_NE(other, nullptr);
    // The move carries no mouse button, so the capture comes from the pointer being over the
    // button and not from a press.
    SendMessage(hot->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), hot->hwnd) << "the pointer over it: the capture tells when it leaves";
    // A click on the other button while the first still holds the capture.
    click(other->hwnd);
    EXPECT_NE(GetCapture(), hot->hwnd);
    // Delivers whatever is still queued before the clicks are counted, so that a second one would
    // be seen too.
    platform_test::pump_messages();
    auto clicks = heard(DM_BUTTONCLICK);
    ASSERT_EQ(clicks.size(), 1u) << "the click reaches the button under the pointer";
    EXPECT_EQ(clicks[0].first, 1025u);
}

// Sets up many looks for one picture: the second radio button checked, the three-state box at 2,
// and the first and third boxes of the group checked (0x5 is bits 0 and 2).
TEST_F(Buttons, TheFormOfButtonsAsShown) {
    v.radio.value = 1;
    v.three.value = 2;
    v.boxes.value = 0x5;
    auto f = open_buttons();
    // One control is disabled and another focused, so that both looks are in the picture as well.
    EnableWindow(item(*f, 302), FALSE);
    SetFocus(item(*f, 256));
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("buttons.png")));
}
