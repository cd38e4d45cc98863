// The text viewer: lines split at every line end, the buttons following the content and the
// flags, appending with the last line in view, Save As through the save dialogue (and a file
// that cannot be written), copying and pasting the clipboard's text, the keys, closing and
// deleting, the "Internal Errors" window of the forms hooks and the wheel's scroll requests.
#include <cstring>

#include "core/registry.h"
#include "core/shellutil.h"
#include "core/usermsg.h"
#include "forms/formsui.h"
#include "forms/tests/formfixture.h"
#include "forms/textviewer.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"

namespace {

// SELF_DELETE and MODAL are left out on purpose of lifetime: most viewers here are local
// variables, and one that deleted itself on closing would be destroyed a second time at the end of
// its scope. A test that wants either flag adds it with | to a viewer made by new.
constexpr uint16_t ALL = TEXTVIEWER::CAN_CLOSE | TEXTVIEWER::CAN_SAVE | TEXTVIEWER::CAN_COPY;

class TextViewerTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        registry_open_file((scratch_subdir("textviewer") + "/settings.reg").c_str());
        // Questions are answered Yes, unless a test says otherwise.
        set_alert_hook([this](const ALERTSEEN& a) {
            alerts_.push_back(a.text);
            return answer_;
        });
    }
    // The driver goes first because the one set by the save test holds references to that test's
    // locals, which are gone by now. Local viewers have been destroyed too, so the loop meets only
    // those made by new. It ends because a deleted viewer takes itself out of text_viewers; a
    // destructor that stopped doing so would make it spin on a dead pointer.
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        while (!text_viewers.empty())
            delete text_viewers.back();
        settings_delete_key(nullptr);
        FormTest::TearDown();
    }
    static bool enabled(TEXTVIEWER& v, int id) { return IsWindowEnabled(GetDlgItem(v.hwnd, id)) != 0; }
    static std::string title(TEXTVIEWER& v) {
        char text[300] = {};
        GetWindowText(v.hwnd, text, sizeof text);
        return text;
    }
    // Clicks at the button's centre in screen coordinates, as a user would, so the viewer must be
    // shown and the button uncovered; callers call show() first. The queue is pumped before
    // returning, so the button's command has been carried out when the caller checks its effect.
    static void press(TEXTVIEWER& v, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(v.hwnd, id), &r);
        platform_test::inject_click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        platform_test::pump_messages();
    }
    std::vector<std::string> alerts_;
    // The number handed back to whoever raised the question: 0 is Yes and 1 is No.
    int answer_ = 0;
};

} // namespace

TEST_F(TextViewerTest, LinesEndAtCrLfLfCrOrTheEnd) {
    struct CASE {
        const char* text;
        std::vector<std::string> lines;
    };
    // A CR LF pair ends one line, not two, so "one\r\ntwo" has no empty line between. Two LFs in a
    // row keep the empty line, a line end at the very end opens no further line, and an empty text
    // has no line at all rather than one empty one.
    const CASE cases[] = {
        {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
        {"one\n\ntwo\n", {"one", "", "two"}},
        {"\r\n", {""}},
        {"last without end", {"last without end"}},
        {"", {}},
    };
    for (const CASE& c : cases) {
        TEXTVIEWER v("Lines", c.text, nullptr, ALL);
        std::vector<std::string> lines;
        for (int i = 0; i < v.pane->line_count(); ++i)
            lines.push_back(v.pane->line(i));
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(TextViewerTest, TheButtonsFollowTheContentAndTheFlags) {
    // A null text is allowed and means no content. Close depends on its flag alone, while Save and
    // Copy need both their flag and at least one line.
    TEXTVIEWER empty("Empty", nullptr, nullptr, ALL);
    EXPECT_EQ(title(empty), "Empty - QUOR");
    EXPECT_FALSE(enabled(empty, TEXTVIEWER::SAVE_ID));
    EXPECT_FALSE(enabled(empty, TEXTVIEWER::COPY_ID));
    EXPECT_TRUE(enabled(empty, TEXTVIEWER::CLOSE_ID));
    // No line end here: an unfinished line already counts as content and must switch the buttons
    // on.
    empty.append_text("now a line", true);
    EXPECT_TRUE(enabled(empty, TEXTVIEWER::SAVE_ID));
    EXPECT_TRUE(enabled(empty, TEXTVIEWER::COPY_ID));

    TEXTVIEWER fixed("Fixed", "text", nullptr, TEXTVIEWER::CAN_COPY);
    EXPECT_FALSE(enabled(fixed, TEXTVIEWER::SAVE_ID));
    EXPECT_TRUE(enabled(fixed, TEXTVIEWER::COPY_ID));
    EXPECT_FALSE(enabled(fixed, TEXTVIEWER::CLOSE_ID));
    // Escape and the close box do not close what may not be closed.
    fixed.show();
    PostMessage(fixed.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    platform_test::pump_messages();
    EXPECT_TRUE(IsWindowVisible(fixed.hwnd));
}

TEST_F(TextViewerTest, AppendingKeepsTheLastLineInView) {
    TEXTVIEWER v("Log", nullptr, nullptr, ALL);
    v.show();
    platform_test::pump_messages();
    for (int i = 0; i < 300; ++i)
        v.append_text(("report " + std::to_string(i) + "\n").c_str(), true);
    ASSERT_EQ(v.pane->line_count(), 300);
    // Without this check the next one could pass as 0 == 0 when all the lines fit in the pane. 300
    // lines force a real scroll range.
    EXPECT_GT(v.pane->vertical_max, 0);
    EXPECT_EQ(v.pane->first_line, v.pane->vertical_max);
    // The pane keeps its own position beside that of the window's scroll bar; the two must move
    // together.
    EXPECT_EQ(GetScrollPos(v.pane->hwnd, SB_VERT), v.pane->vertical_max);
    // The keys scroll: Home to the top, Down one line, End to the bottom.
    SendMessage(v.pane->hwnd, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(v.pane->first_line, 0);
    SendMessage(v.pane->hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(v.pane->first_line, 1);
    SendMessage(v.pane->hwnd, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(v.pane->first_line, v.pane->vertical_max);
    // A long line scrolls sideways by characters.
    v.append_text(std::string(500, 'w').c_str(), true);
    // The steps below need room to move sideways, so the test stops here if 500 characters did not
    // give any.
    ASSERT_GT(v.pane->horizontal_max, 0);
    SendMessage(v.pane->hwnd, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(v.pane->first_column, 1);
    SendMessage(v.pane->hwnd, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(v.pane->first_column, v.pane->horizontal_max);
    SendMessage(v.pane->hwnd, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    EXPECT_EQ(v.pane->first_column, v.pane->horizontal_max) << "never beyond the maximum";
    // The wheel: one notch towards the user is one line down.
    SendMessage(v.pane->hwnd, WM_KEYDOWN, VK_HOME, 0);
    // The high word of wParam is the signed wheel distance, 120 to a notch and negative towards
    // the user. The cast keeps the 16-bit pattern of -120. The queue is pumped before each check
    // so that scrolling passed on by posted messages counts too.
    SendMessage(v.pane->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    platform_test::pump_messages();
    EXPECT_EQ(v.pane->first_line, 1);
    SendMessage(v.pane->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), 0);
    platform_test::pump_messages();
    EXPECT_GT(v.pane->first_line, 2) << "Ctrl: a page";
    SendMessage(v.pane->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(120)), 0);
    platform_test::pump_messages();
    EXPECT_GT(v.pane->first_line, 2) << "other keys: nothing";
}

TEST_F(TextViewerTest, ACopyHoldsEveryLineWithCrLf) {
    TEXTVIEWER v("Copy", "alpha\nbeta\r\ngamma", nullptr, ALL);
    v.show();
    platform_test::pump_messages();
    press(v, TEXTVIEWER::COPY_ID);
    // The text is a new array that belongs to the caller and must be released with delete[].
    char* text = clipboard_get_text();
    ASSERT_NE(text, nullptr);
    const size_t length = 5 + 4 + 5, lines = 3;
    // The letters make 14 and three line ends of two characters make 6, so 20 in all. The lone LF
    // has become CR LF, and "gamma", which had no line end, has gained one.
    EXPECT_EQ(std::strlen(text), length + 2 * lines);
    EXPECT_STREQ(text, "alpha\r\nbeta\r\ngamma\r\n");
    delete[] text;
}

TEST_F(TextViewerTest, PasteTakesTheClipboardsTextAndAsksBeforeReplacingOne) {
    // 1023 characters, or 1024 bytes with the closing zero: either way the size shows as 1.0k to
    // one decimal.
    const std::string long_text(1023, 'x');
    ASSERT_TRUE(clipboard_put_text(long_text.c_str(), -1, 1));
    TEXTVIEWER v("Empty", nullptr, nullptr, ALL);
    v.show();
    // WM_SYSKEYDOWN is what a key pressed together with Alt sends, so this pastes by keyboard; the
    // second half calls paste() directly.
    SendMessage(v.pane->hwnd, WM_SYSKEYDOWN, 'V', 0);
    EXPECT_EQ(title(v), "Clipboard (1.0k bytes) - QUOR");
    EXPECT_EQ(v.pane->line_count(), 1);
    EXPECT_TRUE(alerts_.empty()) << "an empty viewer loses nothing";

    // A big text of many lines, pasted over a log: asked first, refused, nothing changes.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(clipboard_put_text(many.c_str(), -1, 1));
    TEXTVIEWER log("Internal Errors", "first report\nsecond report\n", nullptr, ALL);
    answer_ = 1; // No
    EXPECT_FALSE(log.paste());
    // Exactly one question so far, which also confirms that the first paste into the empty viewer
    // asked nothing.
    EXPECT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(log.pane->line_count(), 2);
    EXPECT_EQ(title(log), "Internal Errors - QUOR");
    answer_ = 0; // Yes
    EXPECT_TRUE(log.paste());
    // 5000 and not 5002: the pasted text replaces the two old reports instead of following them.
    EXPECT_EQ(log.pane->line_count(), 5000);
    EXPECT_EQ(log.pane->line(4999), "line 4999");
    EXPECT_EQ(log.pane->first_line, log.pane->vertical_max);
}

TEST_F(TextViewerTest, SaveAsWritesTheLinesOrSaysItCannot) {
    const std::string dir = scratch_subdir("textviewer/save");
    TEXTVIEWER v("Report", "first\nsecond\rthird", nullptr, ALL);
    v.set_save_name(dir.c_str(), "report.txt");
    std::string offered;
    // The driver is called with the dialogue's window while save_as waits for it. It posts OK
    // rather than sending it, so that it has returned before the dialogue begins to close.
    platform_test::set_common_dialog_driver([&](HWND dlg, const char* kind) {
        EXPECT_STREQ(kind, "save");
        char name[600] = {};
        GetDlgItemText(dlg, edt1, name, sizeof name);
        offered = name;
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    v.show();
    press(v, TEXTVIEWER::SAVE_ID);
    // Searched for, not compared, since the name field may hold the folder as well.
    EXPECT_NE(offered.find("report.txt"), std::string::npos) << offered;
    EXPECT_EQ(read_file(dir + "/report.txt"), "first\r\nsecond\r\nthird\r\n");

    // A folder that is gone: the name is reported and nothing is written.
    const std::string gone = dir + "/gone/report.txt";
    platform_test::set_common_dialog_driver([&](HWND dlg, const char*) {
        SetDlgItemText(dlg, edt1, gone.c_str());
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Cancel waits in the queue behind OK. If OK leaves the dialogue open because the folder
        // does not exist, Cancel ends it; otherwise save_as would never return.
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    alerts_.clear();
    EXPECT_FALSE(v.save_as());
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(v.pane->line_count(), 3);
}

TEST_F(TextViewerTest, CloseHidesOrDeletesAndModalViewersGiveTheirOwnerBack) {
    // Made by new because SELF_DELETE ends in a delete. Once Escape has been handled v points to
    // nothing, so the result is read from text_viewers and not through v.
    auto* v = new TEXTVIEWER("Gone", "text", nullptr, ALL | TEXTVIEWER::SELF_DELETE);
    v->show();
    ASSERT_EQ(text_viewers.size(), 1u);
    SendMessage(v->pane->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    platform_test::pump_messages();
    EXPECT_TRUE(text_viewers.empty()) << "Escape closed it and it deleted itself";

    TEXTVIEWER kept("Kept", "text", nullptr, ALL);
    kept.show();
    press(kept, TEXTVIEWER::CLOSE_ID);
    EXPECT_FALSE(IsWindowVisible(kept.hwnd));
    // Without SELF_DELETE closing only hides: the viewer stays in the list and could be shown
    // again.
    EXPECT_TRUE(text_viewer_exists(&kept));

    // Modal: the owner is disabled while it shows and enabled again after.
    static HWND owner;
    // Static, like owner, because the timer procedure is a lambda turned into a plain function
    // pointer and can capture nothing.
    static bool disabled_while_shown;
    owner = CreateWindowEx(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
    disabled_while_shown = false;
    auto* modal = new TEXTVIEWER("Modal", "text", nullptr, ALL | TEXTVIEWER::MODAL | TEXTVIEWER::SELF_DELETE);
    modal->owner = owner;
    // The timer must be set before show(), which for a modal viewer returns only once it has
    // closed. It then fires inside the modal loop, stops itself so that it runs once, notes the
    // owner's state and asks the viewer to close. After show() the pointer modal must not be used.
    SetTimer(modal->hwnd, 7, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
        KillTimer(h, id);
        disabled_while_shown = !IsWindowEnabled(owner);
        PostMessage(h, WM_CLOSE, 0, 0);
    });
    modal->show();
    EXPECT_TRUE(disabled_while_shown);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "given back";
    // The one left is kept, hidden but still listed.
    EXPECT_EQ(text_viewers.size(), 1u) << "the modal one is gone";
    DestroyWindow(owner);
}

TEST_F(TextViewerTest, TheInternalErrorsWindowGathersEveryReport) {
    FORMSUI hooks;
    // The hooks object is a local, so the old hooks must be back in place before the test returns,
    // or later reports would reach a destroyed object.
    UIHOOKS* old = set_ui_hooks(&hooks);
    internal_error("Unknown option letter '%c'.", 'Q');
    TEXTVIEWER* v = hooks.internal_errors_viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(title(*v), "Internal Errors - QUOR");
    EXPECT_TRUE(IsWindowVisible(v->hwnd));
    // Hidden here so that the second report has to bring the same window back, not merely add to a
    // visible one.
    ShowWindow(v->hwnd, SW_HIDE);
    internal_error("A second report.\n");
    EXPECT_EQ(hooks.internal_errors_viewer(), v) << "one window for the run";
    EXPECT_TRUE(IsWindowVisible(v->hwnd)) << "shown again";
    // The first report has no line end and the second has one, yet each takes exactly one line:
    // they neither run together nor leave an empty line between.
    ASSERT_EQ(v->pane->line_count(), 2);
    EXPECT_EQ(v->pane->line(0), "Unknown option letter 'Q'.");
    EXPECT_EQ(v->pane->line(1), "A second report.");
    EXPECT_TRUE(enabled(*v, TEXTVIEWER::CLOSE_ID));
    EXPECT_TRUE(enabled(*v, TEXTVIEWER::SAVE_ID));
    // Warnings of the lower floors become the warning alert.
    hooks.alert_warning("Careful.");
    ASSERT_FALSE(alerts_.empty());
    EXPECT_EQ(alerts_.back(), "Careful.");
    set_ui_hooks(old);
}

TEST_F(TextViewerTest, Picture) {
    std::string text = "Library Dump\n\n";
    // The sizes run from DIL8 (i = 0) to DIL26 (i = 9) and start again at i = 10. The tabs give
    // the picture columns to line up under different text widths.
    for (int i = 0; i < 40; ++i)
        text += "PART" + std::to_string(i) + "\tDIL" + std::to_string(8 + 2 * (i % 10)) + "\t0.3in\n";
    TEXTVIEWER v("Library Dump", text.c_str(), nullptr, ALL);
    MoveWindow(v.hwnd, 40, 40, 420, 320, TRUE);
    v.show();
    v.pane->refresh(-1, 0);
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(v.hwnd, forms_artifact("textviewer.png")));
}
