// The rich text control: its text from the template, the arguments and WM_SETTEXT, layout
// (half-height lines, rules, tab stops), flashing, links clicked and hovered, scrolling, and
// copying from its context menu.
#include <QImage>

#include "core/shellutil.h"
#include "forms/ptext.h"
#include "forms/tests/formfixture.h"
#include "platform/winctl.h"
#include "platform/winshell.h"

namespace {

// Each test builds one form through open() and works on the raw PTEXT pointer it returns. The form
// in form_ owns that control, so a second open() or the end of the fixture leaves the pointer
// dangling.
class PtextTest : public FormTest {
protected:
    void TearDown() override {
        // Tests install lambdas that capture their own locals by reference, so both hooks must be
        // cleared here, or a later test could call into a dead stack frame.
        set_shell_open_hook(nullptr);
        platform_test::set_menu_answer(nullptr);
        FormTest::TearDown();
    }
    // The form TF_PTEXT with the text; the control.
    PTEXT* open(const char* text) {
        items_[0] = FORMARG(text);
        form_ = std::make_unique<FORM>(nullptr, "TF_PTEXT", 0, nullptr, FORMARGLIST{items_, 1});
        // The cast gives null when the control is missing or of another type, which is why the
        // tests assert the pointer before using it.
        return dynamic_cast<PTEXT*>(form_->control_by_name("RICH"));
    }
    // The client point of a run's middle.
    static POINT middle_of(PTEXT& p, int line, int run) {
        const PTEXTRUN& r = p.lines[static_cast<size_t>(line)].runs[static_cast<size_t>(run)];
        const PTEXTLINE& l = p.lines[static_cast<size_t>(line)];
        // Only centred lines are shifted: with a text width of 200 and a line width of 80 the
        // offset is 60. Other justifications count as starting at the left edge.
        const int offset = l.justification == 'C' ? (p.text_width - l.width) / 2 : 0;
        // r.y is taken from the top of the text, not of its line, and scroll_y is not subtracted,
        // so the point holds only while the text is unscrolled.
        return POINT{p.view.left + offset + r.x + r.width / 2, p.view.top + r.y + r.height / 2};
    }
    FORMARG items_[1];
    std::unique_ptr<FORM> form_;
};

} // namespace

TEST_F(PtextTest, TheTextComesFromTheArgumentsTheTemplateAndSetText) {
    PTEXT* p = open("{J=C,C=0000FF}Title\nBody text");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->static_window);
    ASSERT_EQ(p->lines.size(), 2u);
    EXPECT_EQ(p->lines[0].justification, 'C');
    EXPECT_EQ(p->lines[0].runs[0].colour, 0x0000FF);
    EXPECT_GT(p->text_width, 0);
    // Leading lies between lines and not after the last one: two lines of 13 with a leading of 2
    // make 28.
    EXPECT_EQ(p->text_height, p->lines[0].height + p->leading + p->lines[1].height);
    // Setting the window text parses it anew; the window keeps the mark-up as its text.
    SetWindowText(p->hwnd, "{C=FF00}New");
    ASSERT_EQ(p->lines.size(), 1u);
    EXPECT_EQ(p->lines[0].runs[0].text, "New");
    char text[64] = {};
    GetWindowText(p->hwnd, text, sizeof text);
    EXPECT_STREQ(text, "{C=FF00}New");

    FORM s(nullptr, "TF_PTEXTSTATIC", 0, nullptr, {});
    auto* over_static = dynamic_cast<PTEXT*>(s.control_by_name("RICH"));
    ASSERT_NE(over_static, nullptr);
    EXPECT_TRUE(over_static->static_window);
    ASSERT_EQ(over_static->lines.size(), 2u);
    EXPECT_EQ(over_static->lines[1].runs[0].link, "https://example.com/");
    // A plain static control answers HTTRANSPARENT, which passes the mouse on to the parent;
    // HTCLIENT keeps clicks on links coming to this window.
    EXPECT_EQ(SendMessage(over_static->hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(recorded().errors, "");
}

TEST_F(PtextTest, HalfLinesRulesAndTabStops) {
    PTEXT* p = open("top\n{H}\n{HR}\n{W=4}a\tb\n{I=3}c{t}d\n{T=2}e");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->lines.size(), 6u);
    EXPECT_EQ(p->lines[1].height, p->font_height / 2);
    EXPECT_EQ(p->lines[2].height, p->font_height);
    const int cw = p->char_width;
    // A tab goes to the next stop (every 4 characters here); t counts from the indent, T from
    // the line's left edge.
    EXPECT_EQ(p->lines[3].runs[1].x, 4 * cw);
    EXPECT_EQ(p->lines[4].runs[0].x, 3 * cw);
    // (The tab width carries to the following lines.)
    EXPECT_GE(p->lines[4].runs[1].x, 3 * cw + 4 * cw);
    // Stops lie 4, 8 and so on characters after the indent of 3, so the run starts at 7 characters
    // or a later stop if "c" is wide; the remainder check accepts either.
    EXPECT_EQ((p->lines[4].runs[1].x - 3 * cw) % (4 * cw), 0);
    // Stop 2 at 4 characters each is 8 from the line's left edge; counted from an indent of 3 it
    // would be 11.
    EXPECT_EQ(p->lines[5].runs[0].x, 8 * cw);
    // The rule: a shadow line and a highlight line across the middle of its line.
    ASSERT_TRUE(form_->show(SHOW_MODELESS, FORMARGLIST{items_, 1}));
    platform_test::pump_messages();
    QImage image = platform_test::grab_window(p->hwnd);
    // The leading after each of the two lines above is included, so this is the top of the rule's
    // own line in client pixels.
    const int line_top = p->view.top + p->lines[0].height + p->leading + p->lines[1].height + p->leading;
    auto row_of = [&](COLORREF c, int y) {
        const QRgb expected = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        int n = 0;
        for (int x = p->view.left; x < p->view.right; ++x)
            n += image.pixel(x, y) == expected;
        // More than nine tenths of the view must match, so over a width of 200 at least 181
        // pixels; a rule that stops a little short of the edges still counts, but stray pixels of
        // the same colour do not.
        return n > (p->view.right - p->view.left) * 9 / 10;
    };
    // Stays -1 when no pair of rows matches, which then fails the comparison with the line's
    // middle.
    int rule_y = -1;
    for (int y = line_top; y < line_top + p->lines[2].height && rule_y < 0; ++y)
        if (row_of(ui_look().shadow, y) && row_of(ui_look().highlight, y + 1)) rule_y = y;
    EXPECT_NEAR(rule_y, line_top + p->lines[2].height / 2, 1);
    form_->close();
}

TEST_F(PtextTest, OnlyAFlashingTextStartsTheTimer) {
    PTEXT* p = open("steady {C=FF}text");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->flashing);
    SetWindowText(p->hwnd, "{f=0000FF}alarm{f} calm");
    EXPECT_TRUE(p->flashing);
    EXPECT_FALSE(p->flash_phase);
    // The timer message is sent directly, so the phase flips at once and the test need not wait
    // for real time to pass.
    SendMessage(p->hwnd, WM_TIMER, PTEXT::FLASH_TIMER, 0);
    EXPECT_TRUE(p->flash_phase);
    SetWindowText(p->hwnd, "calm again");
    EXPECT_FALSE(p->flashing);
}

TEST_F(PtextTest, ALinkClickedOpensOnceAndOtherRunsBeep) {
    std::vector<std::string> opened;
    // The hook records the target and reports success, so a link click is seen here without
    // starting a browser.
    set_shell_open_hook([&](const char*, const char* file, const char*, const char*) {
        opened.push_back(file);
        return true;
    });
    PTEXT* p = open("plain {L=https://example.com/help}help{L}\n{L=file:///usr/bin/xterm}program");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(form_->show(SHOW_MODELESS, FORMARGLIST{items_, 1}));
    const int beeps = platform_test::beep_count();
    // The mark-up splits the first line into "plain " as run 0 and the link "help" as run 1.
    POINT link = middle_of(*p, 0, 1);
    SendMessage(p->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link.x, link.y));
    SendMessage(p->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(link.x, link.y));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/help"});
    EXPECT_EQ(platform_test::beep_count(), beeps);
    POINT plain = middle_of(*p, 0, 0);
    SendMessage(p->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plain.x, plain.y));
    EXPECT_EQ(platform_test::beep_count(), beeps + 1);
    // A link to a program opens nothing and says so.
    POINT program = middle_of(*p, 1, 0);
    SendMessage(p->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(program.x, program.y));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(recorded().warnings.size(), 1u);
    // Over a link the hand cursor shows.
    POINT screen = link;
    ClientToScreen(p->hwnd, &screen);
    // WM_SETCURSOR carries a hit-test code but no position, so the real cursor has to be put over
    // the link first, in screen coordinates.
    SetCursorPos(screen.x, screen.y);
    EXPECT_EQ(SendMessage(p->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(p->hwnd), HTCLIENT), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    form_->close();
}

TEST_F(PtextTest, ATallTextScrollsByItsTallestLine) {
    std::string text;
    for (int i = 1; i <= 30; ++i)
        text += "Line " + std::to_string(i) + (i == 5 ? " {!.#200}big" : "") + "\n";
    PTEXT* p = open(text.c_str());
    ASSERT_NE(p, nullptr);
    SCROLLINFO si{};
    // GetScrollInfo needs the structure's size filled in before the call.
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(p->hwnd, SB_VERT, &si));
    // The scroll range is inclusive: a text 600 pixels high runs from 0 to 599.
    EXPECT_EQ(si.nMax, p->text_height - 1);
    EXPECT_LT(static_cast<int>(si.nPage), p->text_height);
    EXPECT_GT(p->tallest, p->font_height);
    SendMessage(p->hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(p->scroll_y, p->tallest);
    EXPECT_EQ(GetScrollPos(p->hwnd, SB_VERT), p->tallest);
    SendMessage(p->hwnd, WM_VSCROLL, SB_BOTTOM, 0);
    // The last position shows the text's end at the view's bottom: 600 high in a view of 150 stops
    // at 450.
    EXPECT_EQ(p->scroll_y, p->text_height - (p->view.bottom - p->view.top));
    SendMessage(p->hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(p->scroll_y, p->text_height - (p->view.bottom - p->view.top)) << "never past the end";
    SendMessage(p->hwnd, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(p->scroll_y, 0);
}

TEST_F(PtextTest, TheContextMenuCopiesThePlainText) {
    PTEXT* p = open("Hello {L=https://example.com/}world{L}\n{{braces} {C=FF}red");
    ASSERT_NE(p, nullptr);
    // A known text goes in first, so a copy that did nothing would show up as "before".
    clipboard_put_text("before", -1, 1);
    UINT offered = 0;
    platform_test::set_menu_answer([&](HMENU menu) {
        // Answers with the first item's own id, so the test does not depend on its number; offered
        // stays 0 if no menu appears.
        offered = GetMenuItemID(menu, 0);
        return offered;
    });
    SendMessage(p->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(p->hwnd), MAKELPARAM(10, 10));
    EXPECT_NE(offered, 0u) << "the menu PTEXT_POPUPMENU was shown";
    char* copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    // Mark-up and link targets are dropped, a doubled opening brace becomes one, and lines are
    // parted by CR LF.
    EXPECT_STREQ(copied, "Hello world\r\n{braces} red");
    // The returned text is an array the caller must free, here and after the second read.
    delete[] copied;
    // Closing the menu without a choice copies nothing.
    clipboard_put_text("kept", -1, 1);
    platform_test::set_menu_answer([](HMENU) { return 0u; });
    SendMessage(p->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(p->hwnd), MAKELPARAM(10, 10));
    copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied, "kept");
    delete[] copied;
}

TEST_F(PtextTest, APicture) {
    PTEXT* p =
        open("{J=C,!.#150,BOLD}Rich text\n{HR}\n{J=L,C=0000C0}Coloured{C=000000} and {U}underlined{U} runs,\n"
             "{I=2}an indented line with a {L=https://example.com/}link{L},\n"
             "{J=R}right-aligned\n{J=J}a justified line whose blanks are stretched to the view");
    ASSERT_NE(p, nullptr);
    // Both windows get their size before the form is shown, so the picture has the same dimensions
    // on each run. Only the saving is checked; the look is left to whoever opens the image.
    SetWindowPos(form_->hwnd, nullptr, 0, 0, 420, 220, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(p->hwnd, nullptr, 8, 8, 390, 150, SWP_NOZORDER);
    ASSERT_TRUE(form_->show(SHOW_MODELESS, FORMARGLIST{items_, 1}));
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(form_->hwnd, forms_artifact("ptext.png")));
    form_->close();
}
