// Alerts: the box laid out around its message, answered by keys and clicks, hidden messages
// answered from the settings, the text kinds and their alignment, rich text arguments shown as
// text, unknown message numbers, the help button and the long texts.
#include <cstring>

#include "core/registry.h"
#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/ptext.h"
#include "forms/static.h"
#include "forms/tests/formfixture.h"
#include "platform/tests/scratch.h"

namespace {

// The buttons have consecutive ids from 16 to 20, so BTN1 + i is the window of entry i in a button
// list.
constexpr int BTN1 = 16, NOTAGAIN = 21, STEXT = 101, PTEXT_ID = 103, LTEXT = 102;

// Makes each alert open its real form. A test must call answer before it raises an alert that will
// be shown, or nothing closes the box.
class AlertTest : public FormTest {
protected:
    // The base runs first because it installs an alert hook of its own, which this one replaces.
    // The hook returned here is not kept: the base already holds the original and restores it.
    // Remembered answers are deleted so that no earlier run can answer a message of this test.
    void SetUp() override {
        FormTest::SetUp();
        registry_open_file((scratch_subdir("alerts") + "/settings.reg").c_str());
        settings_delete_key(HIDDEN_MESSAGES);
        // Every alert runs its form, so that the test can answer it.
        set_alert_hook([this](const ALERTSEEN& a) {
            seen_.push_back(a);
            return ALERT_SHOW;
        });
        shown_ = 0;
    }
    void TearDown() override {
        settings_delete_key(nullptr);
        FormTest::TearDown();
    }
    // Answers each form as its loop starts with the steps.
    void answer(std::function<void(FORM&)> steps) {
        // The steps are copied into the driver, which outlives this call and stays in place until
        // the next answer or TearDown. Counting here means that shown_ stands still when an alert
        // is answered without a form.
        drive([this, steps](FORM& f) {
            ++shown_;
            steps(f);
        });
    }
    std::vector<ALERTSEEN> seen_;
    int shown_ = 0;
};

} // namespace

// In a button list a backslash separates the entries, + marks the default and - the cancel button.
// "&One\\+&Two\\-&Three" therefore gives Enter index 1 and Escape index 2, while a click gives the
// place of the button in the list.
TEST_F(AlertTest, KeysAndClicksGiveTheButtonsIndexes) {
    struct CASE {
        const char* what;
        std::function<void(FORM&)> steps;
        int expected;
    };
    const CASE cases[] = {
        {"Escape gives the cancel index", [](FORM&) { key(VK_ESCAPE); }, 2},
        {"the close box gives the cancel index", [](FORM& f) { click_close_box(f.hwnd); }, 2},
        {"a click on the first button", [](FORM& f) { click_item(f.hwnd, BTN1); }, 0},
        {"a click on the second", [](FORM& f) { click_item(f.hwnd, BTN1 + 1); }, 1},
        {"Enter presses the default button", [](FORM&) { key(VK_RETURN); }, 1},
    };
    for (const CASE& c : cases) {
        answer(c.steps);
        EXPECT_EQ(alert_show(ALERT_QUESTION, "&One\\+&Two\\-&Three", "Pick one."), c.expected) << c.what;
    }
    // Without a cancel button Escape answers -1.
    answer([](FORM&) { key(VK_ESCAPE); });
    // Only + is present in this list, so there is no index for Escape to return.
    EXPECT_EQ(alert_show(ALERT_WARNING, "+OK\\Other", "No way out."), -1);
    // The entries' button lists: the first button is true.
    answer([](FORM& f) { click_item(f.hwnd, BTN1); });
    EXPECT_TRUE(alert_ask("Go on?"));
    answer([](FORM&) { key(VK_ESCAPE); });
    // Escape gives something other than index 0, and alert_ask turns that into false.
    EXPECT_FALSE(alert_ask("Go on?"));
    answer([](FORM& f) { click_item(f.hwnd, BTN1 + 1); });
    // alert_choose_id hands back the index itself and not a yes or no, so the second button gives
    // 1.
    EXPECT_EQ(alert_choose_id(65002), 1) << "save, discard, cancel";
}

TEST_F(AlertTest, TheFormShowsTheLabelsAndHidesTheUnusedButtons) {
    std::vector<std::string> labels;
    std::vector<bool> visible;
    HWND focus = nullptr;
    answer([&](FORM& f) {
        // All five buttons are read, including the two this alert does not use, to see that those
        // are hidden.
        for (int i = 0; i < 5; ++i) {
            char text[64] = {};
            GetWindowText(GetDlgItem(f.hwnd, BTN1 + i), text, sizeof text);
            labels.push_back(text);
            visible.push_back(IsWindowVisible(GetDlgItem(f.hwnd, BTN1 + i)) != 0);
        }
        focus = GetFocus();
        key(VK_ESCAPE);
    });
    alert_show(ALERT_QUESTION, "&Yes\\+&No\\-Cancel", "Three buttons.");
    // Only the first three labels are compared. The + and - marks are gone from them, while the &
    // of the access key stays.
    EXPECT_EQ((std::vector<std::string>{labels.begin(), labels.begin() + 3}),
              (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false}));
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().default_index, 1);
    EXPECT_EQ(seen_.back().cancel_index, 2);
    EXPECT_EQ(seen_.back().title, "QUOR");
    EXPECT_EQ(seen_.back().icon, IDI_QUESTION);
}

TEST_F(AlertTest, AHiddenMessageIsAnsweredFromTheSettings) {
    // Shown with the box ticked and the second button chosen: remembered.
    answer([](FORM& f) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(f.hwnd, NOTAGAIN)));
        // Both clicks are queued before the loop takes them. The box must be ticked first, since
        // the second click ends the form.
        click_item(f.hwnd, NOTAGAIN);
        click_item(f.hwnd, BTN1 + 1);
    });
    EXPECT_FALSE(alert_ask_id(65000, "a.txt"));
    EXPECT_EQ(shown_, 1);
    // The value is named by the message number in eight hex digits, 65000 being 0000FDE8, and
    // holds the chosen index. The text argument is no part of the name, so the next question is
    // answered although it names another file.
    EXPECT_EQ(settings_get_int(HIDDEN_MESSAGES, "0000FDE8", -1), 1);
    // Asked again: answered at once, nothing shown.
    EXPECT_FALSE(alert_ask_id(65000, "b.txt"));
    EXPECT_EQ(shown_, 1);
    // A remembered answer that is no button of the list is not taken.
    settings_set_int(HIDDEN_MESSAGES, "0000FDE8", 7);
    // The stored 7 lies outside the button list, so the form opens again and needs an answer;
    // shown_ goes from 1 to 2.
    answer([](FORM& f) { click_item(f.hwnd, BTN1); });
    EXPECT_TRUE(alert_ask_id(65000, "c.txt"));
    EXPECT_EQ(shown_, 2);
}

TEST_F(AlertTest, HidingWithTheDefaultAnswerLeavesOnlyTheDefaultButton) {
    // Each flag starts at the opposite of what is expected, so the checks fail if the steps did
    // not run.
    bool other_enabled = true, default_enabled = false;
    std::string label;
    answer([&](FORM& f) {
        char text[200] = {};
        GetWindowText(GetDlgItem(f.hwnd, NOTAGAIN), text, sizeof text);
        label = text;
        click_item(f.hwnd, NOTAGAIN);
        // The click on the check box is only queued. It has to be handled before the states are
        // read, or they would still be those of the unticked box.
        platform_test::pump_messages();
        other_enabled = IsWindowEnabled(GetDlgItem(f.hwnd, BTN1 + 1)) != 0;
        default_enabled = IsWindowEnabled(GetDlgItem(f.hwnd, BTN1)) != 0;
        click_item(f.hwnd, BTN1);
    });
    EXPECT_TRUE(alert_ask_id(65001));
    EXPECT_FALSE(other_enabled);
    EXPECT_TRUE(default_enabled);
    // The label quotes the default button's text without its access key mark.
    EXPECT_EQ(label, "&Always answer \"Yes\" without asking");
    // Remembered: the default index, whatever the stored value.
    EXPECT_TRUE(alert_ask_id(65001));
    EXPECT_EQ(shown_, 1);
}

TEST_F(AlertTest, HidingWithoutADialogueIdIsReportedAndOffered) {
    bool box_visible = true;
    answer([&](FORM& f) {
        box_visible = IsWindowVisible(GetDlgItem(f.hwnd, NOTAGAIN)) != 0;
        click_item(f.hwnd, BTN1);
    });
    // Asks for hiding but gives no id under which an answer could be stored. The box still opens
    // and returns its button, and the mistake goes to the error log.
    EXPECT_EQ(
        alert_box(nullptr, nullptr, IDI_WARNING, 0, nullptr, "+OK", 0, ALERT_HIDE_CHOSEN, "Hidden?", nullptr),
        0);
    EXPECT_FALSE(box_visible) << "nothing could remember the answer";
    EXPECT_NE(recorded().errors.find("MBF_ALLOW_HIDE_AND_DEFAULT cannot be used with a NULL dialogue ID!"),
              std::string::npos);
}

TEST_F(AlertTest, OneLineIsCentredAndMoreLinesAreLeftAligned) {
    struct CASE {
        const char* text;
        const char* detail;
        bool centred;
    };
    // A line feed at the very end does not make a second line, and a detail text makes even a
    // single line left aligned. The C and L prefixes override the count of lines. The prefixes are
    // split into separate literals because a hex escape takes in each hex digit that follows: \xAB
    // and C would join into one escape.
    const CASE cases[] = {
        {"One line.", nullptr, true},
        {"One line.\n", nullptr, true},
        {"Two\nlines.", nullptr, false},
        {"One line with details.", "The details.", false},
        {"\xAB"
         "C\xBB"
         "Centred\nlines.",
         nullptr, true},
        {"\xAB"
         "L\xBB"
         "Left.",
         nullptr, false},
    };
    for (const CASE& c : cases) {
        uint16_t justification = 0xFFFF;
        bool detail_shown = false;
        answer([&](FORM& f) {
            if (auto* s = dynamic_cast<STATIC*>(f.control_by_id(STEXT))) justification = s->justification;
            detail_shown = IsWindowVisible(GetDlgItem(f.hwnd, LTEXT)) != 0;
            key(VK_RETURN);
        });
        alert_box(nullptr, nullptr, IDI_INFORMATION, 0, nullptr, "+OK", 0, 0, c.text, c.detail);
        // Only the centring bit is tested, as the justification can carry other bits.
        EXPECT_EQ((justification & DT_CENTER) != 0, c.centred) << c.text;
        EXPECT_EQ(detail_shown, c.detail != nullptr) << c.text;
    }
}

TEST_F(AlertTest, RichTextArgumentsShowAsText) {
    std::string shown, plain;
    answer([&](FORM& f) {
        auto* p = dynamic_cast<PTEXT*>(f.control_by_id(PTEXT_ID));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(IsWindowVisible(p->hwnd));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(f.hwnd, STEXT)));
        plain = p->plain_text();
        // Gathers the target of each link in the laid out text; an empty result means that the
        // argument made none.
        for (const PTEXTLINE& l : p->lines)
            for (const PTEXTRUN& r : l.runs)
                if (!r.link.empty()) shown += "link:" + r.link;
        key(VK_RETURN);
    });
    // The markup of the format is obeyed, while the same kind of markup inside the argument must
    // appear letter for letter.
    alert_show(ALERT_INFORMATION, "+OK",
               "\xAB"
               "P\xBB"
               "{C=0000FF}Cannot read %s.",
               "{L=file:///bin/sh}x");
    EXPECT_EQ(shown, "") << "no link planted by an argument";
    EXPECT_NE(plain.find("Cannot read {L=file:///bin/sh}x."), std::string::npos) << plain;
    // An argument that looks like a prefix is text too.
    seen_.clear();
    answer([](FORM&) { key(VK_RETURN); });
    alert_show(ALERT_INFORMATION, "+OK", "%s",
               "\xAB"
               "P\xBB"
               "{Q}");
    ASSERT_EQ(seen_.size(), 1u);
    // The kind is settled from the format, here a bare "%s", so the argument's prefix stays in the
    // text and does not turn it into rich text.
    EXPECT_EQ(seen_[0].text_kind, 'C');
    EXPECT_EQ(seen_[0].text, "\xAB"
                             "P\xBB"
                             "{Q}");
}

TEST_F(AlertTest, AnUnknownMessageNumberNamesItInTheBox) {
    answer([](FORM&) { key(VK_RETURN); });
    // No text exists for this number. The box then reports the number itself, and the dialogue id
    // is formed from it in eight hex digits.
    alert_info_id(0xFFFE);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].text_kind, 'P');
    EXPECT_NE(seen_[0].text.find("Internal Error:\nNo message found for ID 0x0000FFFE."), std::string::npos);
    EXPECT_EQ(seen_[0].dialogue_id, "0000FFFE");
}

TEST_F(AlertTest, TheHelpButtonAsksTheMainWindowAndTheBoxStays) {
    ASSERT_EQ(seen_.size(), 0u);
    answer([](FORM& f) {
        char text[32] = {};
        GetWindowText(GetDlgItem(f.hwnd, BTN1 + 2), text, sizeof text);
        EXPECT_STREQ(text, "&Help");
        click_item(f.hwnd, BTN1 + 2); // help: the box stays
        click_item(f.hwnd, BTN1);
    });
    // Both clicks are queued at once. Had the help button closed the box, its index 2 would have
    // come back as false, so true shows that the second click still found the box open.
    EXPECT_TRUE(alert_ask_id(65002));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].buttons.size(), 3u);
}

TEST_F(AlertTest, LongTextsAreCutAndTallMessagesScroll) {
    const std::string word(5000, 'w');
    answer([](FORM&) { key(VK_RETURN); });
    alert_show(ALERT_INFORMATION, "+OK", "%s", word.c_str());
    ASSERT_EQ(seen_.size(), 1u);
    // Of the 5000 characters 4095 are left.
    EXPECT_EQ(seen_[0].text.size(), 4095u);

    // Many lines: the message becomes the detail text, the box stays on the screen.
    std::string tall;
    // 200 lines are meant to be more than the box can show as a plain message.
    for (int i = 0; i < 200; ++i)
        tall += "Line " + std::to_string(i) + " of a long report with a great deal to say about it all\n";
    RECT box{}, screen{};
    bool detail = false;
    answer([&](FORM& f) {
        GetWindowRect(f.hwnd, &box);
        detail = IsWindowVisible(GetDlgItem(f.hwnd, LTEXT)) != 0;
        // Lets the box paint before its picture is taken.
        platform_test::pump_messages();
        platform_test::save_window_image(f.hwnd, forms_artifact("alert_tall.png"));
        key(VK_RETURN);
    });
    alert_box(nullptr, nullptr, IDI_WARNING, 0, nullptr, "+OK", 0, 0, tall.c_str(), nullptr);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    // No detail text was passed, so a visible detail control can only hold the message itself.
    EXPECT_TRUE(detail);
    EXPECT_LE(box.right - box.left, screen.right - screen.left);
    EXPECT_LE(box.bottom - box.top, screen.bottom - screen.top);
}

// Leaves two pictures to be looked at and checks nothing itself. Escape closes both boxes.
TEST_F(AlertTest, Pictures) {
    answer([](FORM& f) {
        platform_test::pump_messages();
        platform_test::save_window_image(f.hwnd, forms_artifact("alert_question.png"));
        key(VK_ESCAPE);
    });
    alert_ask_id(65000, "board.lyt");
    answer([](FORM& f) {
        platform_test::pump_messages();
        platform_test::save_window_image(f.hwnd, forms_artifact("alert_rich.png"));
        key(VK_ESCAPE);
    });
    // {J=C} and {J=L} change the alignment between the lines of one text, and the braces in the
    // argument must show as plain characters.
    alert_show(ALERT_ERROR, "+OK\\-Cancel",
               "\xAB"
               "P\xBB"
               "{J=C,C=0000C0}Rich text\n{J=L}in an alert about %s.",
               "{braces}");
}
