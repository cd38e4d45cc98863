// Tabbed forms and the tab strip, run as a user runs them: pages that share the caller's
// arguments in page order, a change of page refused while the page holds an invalid field,
// Ctrl+Tab and Ctrl+Shift+Tab, the wizard's buttons, the protocol the pages hear, and broken
// templates.
#include <cstring>

#include "forms/combobox.h"
#include "forms/tabbedform.h"
#include "forms/tabcontrol.h"
#include "forms/tests/formfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Helpers for tests that play the user inside a running form. Because run() returns only when the
// form ends, most tests queue input through drive() beforehand, or start a timer there and let the
// form's callback do one step at each tick, noting what it sees for checks after run() has
// returned.
class TabbedTest : public FormTest {
protected:
    // Valid only for a form opened as a tabbed one, since the cast is not checked. The FORMOPENED
    // keeps ownership and must outlive the reference.
    static TABBEDFORM& tabbed(FORMOPENED& o) { return *dynamic_cast<TABBEDFORM*>(o.form.get()); }
    // Page fields are looked up in the page's own window, because the same ids occur on several
    // pages: 257 is a field on each page of the book.
    static HWND page_item(TABBEDFORM& f, int page, int id) { return GetDlgItem(f.page(page)->hwnd, id); }
    // A press on a tab of the strip (screen coordinates of a point inside it).
    static void click_tab(TABCONTROL& tab, int index) {
        RECT r{};
        GetClientRect(tab.hwnd, &r);
        // Asks the strip itself which tab lies at each column, so the helper needs no knowledge of
        // tab widths. The press goes 4 pixels inside the first column found, clear of the edge
        // between two tabs.
        for (int x = 0; x < r.right; ++x)
            if (tab.tab_at(POINT{x, 8}) == index) {
                POINT p{x + 4, 8};
                ClientToScreen(tab.hwnd, &p);
                platform_test::inject_click(p);
                return;
            }
        // Marks the test as failed but lets it run on, so a form that is already running still
        // gets its remaining steps and can end.
        ADD_FAILURE() << "no tab " << index;
    }
    // Three different values, so an argument given to the wrong page or field shows up in its
    // text.
    int32_t width = 1, height = 2, depth = 3;
};

} // namespace

TEST_F(TabbedTest, PagesTakeTheCallersArgumentsInPageOrderAndStoreThemTogether) {
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    ASSERT_NE(f.hwnd, nullptr) << recorded().errors;
    ASSERT_EQ(f.page_count(), 3);
    EXPECT_EQ(recorded().errors, "");
    EXPECT_EQ(text_of(page_item(f, 0, 257)), "1") << "the first page takes the first two";
    EXPECT_EQ(text_of(page_item(f, 0, 513)), "2");
    EXPECT_EQ(text_of(page_item(f, 1, 257)), "3") << "the second page the third";
    EXPECT_FALSE(IsWindowVisible(page_item(f, 0, IDOK))) << "a page's own OK is hidden";
    EXPECT_FALSE(IsWindowEnabled(page_item(f, 0, IDOK)));
    int page_after_tab = -1;
    HWND focus_after_tab = nullptr;
    drive([&](FORM&) {
        SetWindowText(page_item(f, 0, 257), "10");
        SetWindowText(page_item(f, 0, 513), "20");
        key(VK_TAB, true); // Ctrl+Tab: the next page
        // Windows delivers WM_TIMER only when no other message is waiting, so the tick comes after
        // Ctrl+Tab has been handled.
        SetTimer(f.hwnd, 1, 0, nullptr);
    });
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        // Stopped at once: a further tick would overwrite the page and focus noted here.
        KillTimer(form->hwnd, 1);
        page_after_tab = f.current_page();
        focus_after_tab = GetFocus();
        SetWindowText(page_item(f, 1, 257), "30");
        key(VK_RETURN); // the page's Enter presses the form's OK
        return 1;
    };
    register_form_callback("tabbed_tf_book", RECORDINGCALLBACK::callback);
    // The form is already open, so registering by name no longer reaches it; the callback is set
    // on the form itself.
    f.callback = RECORDINGCALLBACK::callback;
    // The list is empty because form_open has already taken the addresses of the arguments.
    EXPECT_EQ(f.run(FORMARGLIST{}), IDOK);
    EXPECT_EQ(page_after_tab, 1);
    EXPECT_EQ(focus_after_tab, page_item(f, 1, 257)) << "the shown page focuses its first field";
    // The first page is hidden when Enter is pressed, yet its values are stored too: OK stores all
    // pages, not just the one shown.
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(depth, 30);
}

TEST_F(TabbedTest, APageHoldingAnInvalidFieldKeepsItsPlace) {
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    ASSERT_NE(f.tab_control(), nullptr);
    struct STEP {
        const char* width_text;
        std::function<void()> change;
        int page;
    };
    // In the first three steps the width is not a number, so each way of leaving the page must
    // fail; the last puts a valid width in and leaves by a click.
    const STEP steps[] = {
        {"wide", [&] { click_tab(*f.tab_control(), 1); }, 0},
        {"wide", [] { key(VK_TAB, true); }, 0},
        {"wide",
         [&] {
             click_tab(*f.tab_control(), 0); // the current tab: the strip takes the focus
             key(VK_RIGHT);
         },
         0},
        {"40", [&] { click_tab(*f.tab_control(), 2); }, 2},
    };
    std::vector<int> pages;
    std::vector<HWND> focus;
    size_t at = 0;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        // Noted at the start of a tick, before that tick's step. Entry 0 is thus the opening state
        // and entry i + 1 the outcome of step i, which makes five entries for four steps.
        pages.push_back(f.current_page());
        focus.push_back(GetFocus());
        if (at == std::size(steps)) {
            KillTimer(form->hwnd, 1);
            key(VK_ESCAPE);
            return 1;
        }
        SetWindowText(page_item(f, 0, 257), steps[at].width_text);
        steps[at].change();
        ++at;
        return 1;
    };
    f.callback = RECORDINGCALLBACK::callback;
    drive([&](FORM& form) { SetTimer(form.hwnd, 1, 0, nullptr); });
    EXPECT_EQ(f.run(FORMARGLIST{}), IDCANCEL);
    ASSERT_EQ(pages.size(), std::size(steps) + 1);
    EXPECT_EQ(pages[1], 0) << "a click on another tab is refused";
    // The focus was on the strip or moving there, so the refusal has to bring it back to the field
    // that needs mending.
    EXPECT_EQ(focus[1], page_item(f, 0, 257)) << "the invalid field has the focus";
    EXPECT_EQ(pages[2], 0) << "so is Ctrl+Tab";
    EXPECT_EQ(pages[3], 0) << "and the arrow on the strip";
    EXPECT_EQ(pages[4], 2) << "once mended, the page changes";
    EXPECT_EQ(f.tab_control()->current(), 2);
    // One warning for each of the three refused steps; the fourth adds none.
    EXPECT_EQ(recorded().warnings.size(), 3u) << "each refusal was the field's own warning";
    // The valid 40 was in the field when Escape was pressed, and it must not reach the caller.
    EXPECT_EQ(width, 1) << "Cancel stores nothing";
}

TEST_F(TabbedTest, CtrlShiftTabFromTheFirstOfThreePagesShowsTheThird) {
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    std::vector<int> pages;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        pages.push_back(f.current_page());
        if (pages.size() == 1) {
            // The second flag adds Shift, which turns the direction: from page 0 it goes round to
            // page 2. At the next tick, plain Ctrl+Tab goes from 2 on to 0.
            key(VK_TAB, true, true);
            return 1;
        }
        if (pages.size() == 2) {
            key(VK_TAB, true);
            return 1;
        }
        KillTimer(form->hwnd, 1);
        key(VK_ESCAPE);
        return 1;
    };
    f.callback = RECORDINGCALLBACK::callback;
    drive([&](FORM& form) { SetTimer(form.hwnd, 1, 0, nullptr); });
    f.run(FORMARGLIST{});
    EXPECT_EQ(pages, (std::vector<int>{0, 2, 0})) << "back round to the last, and on round to the first";
    // The last page was shown in between, so this also checks that leaving a page hides it again.
    EXPECT_FALSE(IsWindowVisible(f.page(2)->hwnd));
}

TEST_F(TabbedTest, AWizardMovesWithNextAndBackAndFinishesOnTheLastPage) {
    int32_t layers = 2;
    FORMOPENED opened = form_open("tabbed_tf_wizard", &width, &layers);
    TABBEDFORM& f = tabbed(opened);
    ASSERT_NE(f.hwnd, nullptr) << recorded().errors;
    ASSERT_TRUE(f.tab_control()->wizard());
    EXPECT_FALSE(IsWindowEnabled(f.tab_control()->hwnd)) << "a wizard's strip takes no clicks";
    struct STATE {
        int page;
        bool back, next, finish;
        int default_id;
        std::string heading;
    };
    std::vector<STATE> seen;
    auto look = [&] {
        // The reply carries the default button's id in the low word and a flag in the high word,
        // so only the low word is kept.
        const LRESULT def = SendMessage(f.hwnd, DM_GETDEFID, 0, 0);
        const int page = f.current_page();
        std::string heading;
        // A page need not have a heading control; its heading then stays empty.
        if (DLGCONTROL* w = f.page(page)->control_by_name("WIZARDTEXT")) heading = text_of(w->hwnd);
        seen.push_back(STATE{page, IsWindowEnabled(GetDlgItem(f.hwnd, TABBED_BACK_ID)) != 0,
                             IsWindowEnabled(GetDlgItem(f.hwnd, TABBED_NEXT_ID)) != 0,
                             IsWindowEnabled(GetDlgItem(f.hwnd, IDOK)) != 0, LOWORD(def), heading});
    };
    int step = 0;
    RECORDINGCALLBACK::answer() = [&](FORM* form, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        // Looks before acting, so each entry shows what the previous tick's step led to.
        look();
        // The steps lead through pages 0, 0, 1, 2, 1 and 2. The repeated 0 shows that Ctrl+Tab did
        // nothing.
        switch (step++) {
        case 0:
            key(VK_TAB, true); // no Ctrl+Tab in a wizard
            break;
        case 1:
            click_item(form->hwnd, TABBED_NEXT_ID);
            break;
        case 2:
            key(VK_RETURN); // Next is the default
            break;
        case 3:
            click_item(form->hwnd, TABBED_BACK_ID);
            break;
        case 4:
            click_item(form->hwnd, TABBED_NEXT_ID);
            break;
        default:
            KillTimer(form->hwnd, 1);
            // The field is on page 1 while page 2 is shown. Finishing must store the hidden pages
            // as well, which the final 4 in layers proves.
            SetWindowText(page_item(f, 1, 257), "4");
            key(VK_RETURN); // Finish
            break;
        }
        return 1;
    };
    f.callback = RECORDINGCALLBACK::callback;
    drive([&](FORM& form) { SetTimer(form.hwnd, 1, 0, nullptr); });
    EXPECT_EQ(f.run(FORMARGLIST{}), IDOK);
    const std::vector<int> pages = {0, 0, 1, 2, 1, 2};
    ASSERT_EQ(seen.size(), pages.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        const STATE& s = seen[i];
        const bool last = s.page == 2;
        EXPECT_EQ(s.page, pages[i]) << i;
        EXPECT_EQ(s.back, s.page > 0) << i;
        EXPECT_EQ(s.next, !last) << i;
        EXPECT_EQ(s.finish, last) << i << ": OK only on the last page";
        // Enter presses the default button, so it must move from Next to Finish on the last page
        // and back again when the user goes back.
        EXPECT_EQ(s.default_id, last ? IDOK : TABBED_NEXT_ID) << i;
    }
    EXPECT_EQ(seen[0].heading, "Choose the size of the new board: its width in thou.");
    EXPECT_EQ(seen[3].heading, "Ready.");
    EXPECT_EQ(layers, 4);
    EXPECT_EQ(width, 1);
}

TEST_F(TabbedTest, PagesHearTheProtocolAndThePageButtonFromTheirOwnCallbacks) {
    std::vector<std::pair<std::string, UINT>> heard;
    // The callbacks registered below are plain function pointers and cannot capture anything, so
    // whatever they reach, this pointer and the two functions, has to be static.
    static std::vector<std::pair<std::string, UINT>>* sink = nullptr;
    sink = &heard;
    auto record = [](const char* who) {
        return [who](FORM*, UINT message, WPARAM wparam, LPARAM) {
            // Keeps the range of form protocol messages and the button press; other window
            // messages would make the expected list depend on the system.
            if ((message >= DM_INITIALISE && message <= DM_GETNAME) || message == DM_BUTTON)
                sink->emplace_back(std::string(who) + (message == DM_PAGESHOWN ? (wparam ? "+" : "-") : ""),
                                   message);
            return 0;
        };
    };
    static std::function<int(FORM*, UINT, WPARAM, LPARAM)> page_a, page_b;
    page_a = record("a");
    page_b = record("b");
    const FORMCALLBACKROW rows[] = {
        {"TF_PAGE_A", [](FORM* f, UINT m, WPARAM w, LPARAM l) { return page_a(f, m, w, l); }}};
    register_page_callbacks(rows, 1);
    register_form_callback("TF_PAGE_B",
                           [](FORM* f, UINT m, WPARAM w, LPARAM l) { return page_b(f, m, w, l); });
    register_form_callback("TF_PAGE_A", RECORDINGCALLBACK::callback); // the page table comes first
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    drive([&](FORM& form) {
        // Three inputs drive the whole exchange: the page button, which only the shown page hears,
        // then a change of page, then Enter to accept.
        click_item(form.hwnd, TABBED_PAGE_BUTTON_ID);
        key(VK_TAB, true);
        key(VK_RETURN);
    });
    EXPECT_EQ(f.run(FORMARGLIST{}), IDOK);
    using H = std::pair<std::string, UINT>;
    // The order is the contract. Both pages are initialised before either is shown; the page being
    // left is suspended and hidden before the next appears. On OK the shown page is suspended and
    // hidden first, then both pages update their arguments, and only after that are both
    // terminated, in page order each time.
    const std::vector<H> expected = {
        {"a", DM_INITIALISE}, {"b", DM_INITIALISE}, {"a+", DM_PAGESHOWN}, {"a", DM_BUTTON},
        {"a", DM_SUSPEND},    {"a-", DM_PAGESHOWN}, {"b+", DM_PAGESHOWN}, {"b", DM_SUSPEND},
        {"b-", DM_PAGESHOWN}, {"a", DM_UPDATEARGS}, {"b", DM_UPDATEARGS}, {"a", DM_TERMINATE},
        {"b", DM_TERMINATE},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(RECORDINGCALLBACK::count(DM_INITIALISE), 0)
        << "the registry's callback of TF_PAGE_A is not asked";
    // The pointer is static and would otherwise keep the address of a vector that dies with this
    // test.
    sink = nullptr;
}

TEST_F(TabbedTest, BrokenTemplatesReportAndLeaveEmptyPages) {
    FORMOPENED broken = form_open("tabbed_tf_broken", &depth, &width);
    TABBEDFORM& f = tabbed(broken);
    ASSERT_NE(f.hwnd, nullptr);
    EXPECT_NE(recorded().errors.find("Unknown flag 'Z' in TABCONTROL for 'tabbed_tf_broken' form."),
              std::string::npos)
        << recorded().errors;
    ASSERT_EQ(f.page_count(), 3) << "the list ends at the entry without '='";
    EXPECT_NE(f.page(0)->hwnd, nullptr);
    // The page keeps its place in the list but has no window, so code that walks the pages must be
    // ready for a null hwnd.
    EXPECT_EQ(f.page(1)->hwnd, nullptr) << "a page that does not load is empty";
    EXPECT_EQ(f.tab_control()->count(), 3);
    // Stops the test here if no box came up, before the first one is read.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "System Failure|Failed to load dialogue resource (error 1814):\nTF_NO_SUCH_PAGE");
    // The empty page can be shown and left.
    drive([&](FORM&) {
        // Two steps, from page 0 over the empty page 1 to page 2, where Escape ends the form.
        key(VK_TAB, true);
        key(VK_TAB, true);
        key(VK_ESCAPE);
    });
    EXPECT_EQ(f.run(FORMARGLIST{}), IDCANCEL);
    EXPECT_EQ(f.current_page(), 2);
    // The first page took depth and the empty page took nothing, so the third shows width, which
    // is 1. A failed page must not use up an argument, or the pages after it would be bound to the
    // wrong variables.
    EXPECT_EQ(text_of(GetDlgItem(f.page(2)->hwnd, 257)), "1")
        << "the page after the empty one takes the next argument";

    // Emptied so that the next check can only find an error of the form opened below.
    recorded().errors.clear();
    FORMOPENED bare = form_open("tabbed_tf_pages");
    EXPECT_NE(
        recorded().errors.find("Tabbed dialogue form 'tabbed_tf_pages' missing TABCONTROL with ID 0x0100."),
        std::string::npos)
        << recorded().errors;
    EXPECT_EQ(tabbed(bare).page_count(), 0);

    boxes_.clear();
    FORMOPENED missing = form_open("tabbed_tf_no_such_form");
    // The form object exists even when its template does not. Callers have to look at hwnd to
    // learn whether opening worked.
    EXPECT_EQ(missing.form->hwnd, nullptr);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "System Failure|Failed to load tabbed dialog form 'tabbed_tf_no_such_form' (1814).");
}

TEST_F(TabbedTest, TheFormIsSizedForItsLargestPageAndKeepsThatAsItsLeast) {
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    RECT window{};
    GetWindowRect(f.hwnd, &window);
    MINMAXINFO info{};
    SendMessage(f.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The size at opening is also the smallest allowed, so no page can be cut off by making the
    // window smaller.
    EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left);
    EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
    const RECT area = f.tab_control()->page_rect();
    int widest = 0, tallest = 0;
    for (int i = 0; i < f.page_count(); ++i) {
        RECT r{};
        GetWindowRect(f.page(i)->hwnd, &r);
        // Pages differ in size in their templates; each is stretched to the area that the largest
        // one needs.
        EXPECT_EQ(r.right - r.left, area.right - area.left) << "every page fills the page area";
        EXPECT_EQ(r.bottom - r.top, area.bottom - area.top);
        widest = std::max(widest, static_cast<int>(r.right - r.left));
        tallest = std::max(tallest, static_cast<int>(r.bottom - r.top));
    }
    RECT tab{};
    GetWindowRect(f.tab_control()->hwnd, &tab);
    RECT cancel{}, ok{};
    GetWindowRect(GetDlgItem(f.hwnd, IDCANCEL), &cancel);
    GetWindowRect(GetDlgItem(f.hwnd, IDOK), &ok);
    EXPECT_EQ(cancel.top, tab.bottom + 6) << "the buttons 6 pixels below the strip";
    EXPECT_EQ(ok.right, cancel.left - 6) << "right to left, 6 apart";
    // The row of buttons ends flush with the strip's right edge, and the others are placed
    // leftwards from there.
    EXPECT_EQ(cancel.right, tab.right);
}

TEST_F(TabbedTest, PicturesOfATabbedFormAndAWizard) {
    FORMOPENED opened = form_open("tabbed_tf_book", &width, &height, &depth);
    TABBEDFORM& f = tabbed(opened);
    // Shown modeless, because run() would not return while the form is open and no picture could
    // be taken.
    ASSERT_TRUE(f.show(SHOW_MODELESS, FORMARGLIST{}));
    f.show_page(2);
    auto* fill = dynamic_cast<COMBOBOX*>(f.page(2)->control_by_name("FILL"));
    ASSERT_NE(fill, nullptr);
    fill->select(5);
    // The new page and the selection must be painted before the window is captured.
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(f.hwnd, forms_artifact("tabbed_form.png")));
    f.close();
    // Declared before the wizard, so the variable it is bound to outlives the form.
    int32_t layers = 2;
    FORMOPENED wizard = form_open("tabbed_tf_wizard", &width, &layers);
    ASSERT_TRUE(wizard.form->show(SHOW_MODELESS, FORMARGLIST{}));
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(wizard.form->hwnd, forms_artifact("tabbed_wizard.png")));
    wizard.form->close();
}
