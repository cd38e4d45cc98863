// Text edits as a user types into them: input filters, stores bounded by the caller's buffer,
// length checks with the field's label, multi-line line ends and shortcuts, property sections,
// and the notifications the form hears.
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/propertytext.h"
#include "forms/tests/controlfixture.h"
#include "forms/textedit.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"

namespace {

class Edits : public ControlTest {
protected:
    // The size includes the closing NUL, so 9 holds 8 characters. intact() tells whether anything
    // was written beyond the text.
    GUARDEDTEXT<9> name;
    GUARDEDTEXT<7> code;
    GUARDEDTEXT<16> one;
    GUARDEDTEXT<21> nofilter;
    GUARDEDTEXT<5> small; // smaller than the template's maximum of 50
    GUARDEDTEXT<200> notes;
    // Lines before the first "*" head belong to the unnamed section; Pins lies between it and
    // Other, so a store that reaches too far either way would show.
    PROPERTYTEXT props{"x=1\n*Pins\n1=A\n2=B\n*Other\ny=2\n"};
    PROPERTYTEXT whole{"a=1\n"};
    // The order of the arguments is fixed by the template. The "0" is a filter and "42" the
    // initial text of the same edit. The buffers are members of the fixture and so outlive the
    // form a test holds.
    std::unique_ptr<FORM> open_edits() {
        return open("TC_EDITS", {name.text, code.text, one.text, nofilter.text, "0", "42", small.text,
                                 notes.text, &props, &whole});
    }
    // Gives null both for a missing name and for a control that is not a TEXTEDIT.
    TEXTEDIT* edit(FORM& f, const char* n) { return dynamic_cast<TEXTEDIT*>(f.control_by_name(n)); }
};

} // namespace

TEST_F(Edits, TypedCharactersPassTheirFilter) {
    auto f = open_edits();
    struct CASE {
        const char* edit;
        const char* typed;
        const char* shown;
        int beeps;
    };
    const CASE cases[] = {
        {"NAME", "ab\"c", "abc", 1},     // the name set refuses the double quote
        {"CODE", "a1-b", "A1B", 1},      // U: upper case; only letters and digits
        {"NOFILTER", "\"!*", "\"!*", 0}, // "!" alone names nothing: no filter
        {"ARG", "4x2", "42", 1},         // the filter "0" from the arguments
    };
    for (const CASE& c : cases) {
        TEXTEDIT* e = edit(*f, c.edit);
        ASSERT_NE(e, nullptr) << c.edit;
        // The field is emptied first, since typing adds to what is there and the comparison is
        // with the whole text.
        SetWindowText(e->hwnd, "");
        e->set_focus();
        const int before = platform_test::beep_count();
        type(c.typed);
        EXPECT_EQ(text_of(e->hwnd), c.shown) << c.edit;
        EXPECT_EQ(platform_test::beep_count() - before, c.beeps) << c.edit;
    }
    // Backspace and the other control codes pass the name set.
    TEXTEDIT* n = edit(*f, "NAME");
    n->set_focus();
    // NAME still shows "abc" from the first case. The caret is put behind the c, so Backspace must
    // leave "ab".
    SendMessage(n->hwnd, EM_SETSEL, 3, 3);
    press_key(VK_BACK);
    EXPECT_EQ(text_of(n->hwnd), "ab");
    EXPECT_EQ(text_of(edit(*f, "ARG")->hwnd), "42") << "the initial text from the arguments";
    EXPECT_EQ(text_of(edit(*f, "FREE")->hwnd), "initial text");
}

TEST_F(Edits, StoresNeverPassTheCallersBuffer) {
    // The buffers are filled before the form opens, because the edits take their first text from
    // them.
    std::strcpy(name.text, "R1");
    std::memcpy(small.text, "ABCDE", 5); // no NUL inside: only the buffer is read
    auto f = open_edits();
    EXPECT_EQ(text_of(item(*f, 257)), "R1");
    EXPECT_EQ(text_of(item(*f, 263)), "ABCDE");
    struct CASE {
        const char* edit;
        const char* typed;
        const char* stored;
    };
    const CASE cases[] = {
        {"NAME", "abcdefghijk", "abcdefgh"}, // the maximum 8
        {"SMALL", "0123456789", "0123"},     // the buffer of 5, not the maximum of 50
        {"CODE", "ABCDEFGHIJ", "ABCDEF"},
    };
    for (const CASE& c : cases) {
        TEXTEDIT* e = edit(*f, c.edit);
        ASSERT_NE(e, nullptr);
        SetWindowText(e->hwnd, "");
        e->set_focus();
        type(c.typed);
        // Each round stores all fields. The texts typed earlier are still in their windows and are
        // stored again, so the buffers can be compared once after the loop.
        f->transfer_all(0);
    }
    EXPECT_STREQ(name.text, "abcdefgh");
    EXPECT_STREQ(small.text, "0123");
    EXPECT_STREQ(code.text, "ABCDEF");
    EXPECT_TRUE(name.intact() && small.intact() && code.intact() && one.intact() && nofilter.intact() &&
                notes.intact());
    // A program's text longer than the buffer is cut at the store, the buffer's end kept.
    SetWindowText(item(*f, 263), "a longer text than five");
    f->transfer_all(0);
    EXPECT_STREQ(small.text, "a lo");
    EXPECT_TRUE(small.intact());
}

TEST_F(Edits, LengthsAreCheckedWithTheFieldsLabelUnlessTheLimitsAreEqual) {
    auto f = open_edits();
    TEXTEDIT* n = edit(*f, "NAME");
    SetWindowText(n->hwnd, "");
    // The argument 1 asks for the verdict alone; 0 also shows the warning and moves the focus to
    // the field.
    EXPECT_EQ(n->validate(1), 0);
    EXPECT_TRUE(recorded().warnings.empty()) << "quiet";
    EXPECT_EQ(n->validate(0), 0);
    ASSERT_EQ(recorded().warnings.size(), 1u);
    EXPECT_EQ(recorded().warnings[0], "Field 'Name' cannot be left blank!");
    EXPECT_EQ(GetFocus(), n->hwnd);
    // Text set by the program goes round the filter on typed keys, so validation has to look at
    // the characters again.
    SetWindowText(n->hwnd, "a\"b");
    EXPECT_EQ(n->validate(0), 0);
    EXPECT_EQ(recorded().warnings.back(), "Field 'Name' contains an invalid character: '\"'.");
    // Equal limits (1 and 1) mean no length check: an empty text and a long one are valid.
    TEXTEDIT* o = edit(*f, "ONE");
    for (const char* t : {"", "much longer than one"}) {
        SetWindowText(o->hwnd, t);
        EXPECT_EQ(o->validate(1), 1) << t;
    }
    f->transfer_all(0);
    // The buffer of 16 takes 15 characters and the NUL, which ends the text inside "than".
    EXPECT_STREQ(one.text, "much longer tha") << "kept to the buffer, not cut to the equal limits";
    // A disabled edit with N is valid; a multi-line one always.
    SetWindowText(n->hwnd, "");
    // The same empty text failed at the start of this test while the edit was enabled and had no
    // N.
    n->flags |= CTL_N;
    EnableWindow(n->hwnd, FALSE);
    EXPECT_EQ(n->validate(1), 1);
}

TEST_F(Edits, AMultiLineEditHoldsCrLfAndReadsBackLineFeeds) {
    auto f = open_edits();
    HWND notes_window = item(*f, 300);
    SetWindowText(notes_window, "a\nb");
    auto* e = dynamic_cast<EDITBASE*>(f->control_by_name("NOTES"));
    ASSERT_NE(e, nullptr);
    char raw[16] = {};
    // Calling the saved procedure goes past the control's own handling and shows what the window
    // really holds; an ordinary WM_GETTEXT would already be converted.
    CallWindowProc(e->saved_proc, notes_window, WM_GETTEXT, sizeof raw, reinterpret_cast<LPARAM>(raw));
    EXPECT_STREQ(raw, "a\r\nb") << "the window holds CR LF";
    EXPECT_EQ(text_of(notes_window), "a\nb\n") << "read back with a line feed at the end";
    EXPECT_EQ(GetWindowTextLength(notes_window), 4);
    // The new text gets a line of its own, and the line feed at the end of the reading is not
    // doubled.
    e->append_text("c", 1);
    EXPECT_EQ(text_of(notes_window), "a\nb\nc\n");
    f->transfer_all(0);
    EXPECT_STREQ(notes.text, "a\nb\nc\n");
    // A single-line edit reads without the blanks around its text.
    SetWindowText(item(*f, 261), "  padded  ");
    EXPECT_EQ(text_of(item(*f, 261)), "padded");
}

TEST_F(Edits, CtrlLPutsTheCuttingFileIntoAMultiLineEditWithinItsLimit) {
    const std::string folder = scratch_dir() + "/cutting";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder + "/CUTTING.TXT");
    char old_folder[1024] = {};
    // The working folder belongs to the whole process and the cutting file is looked for there, so
    // the old one is kept and set again at the end.
    ASSERT_NE(getcwd(old_folder, sizeof old_folder), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    auto f = open_edits();
    HWND notes_window = item(*f, 300);
    SetWindowText(notes_window, "mine");
    SetFocus(notes_window);
    int before = platform_test::beep_count();
    // Control characters have the letter's place in the alphabet as their code: 12 is Ctrl+L, and
    // below 5 is Ctrl+E and 1 is Ctrl+A.
    SendMessage(notes_window, WM_CHAR, 12, 0);
    EXPECT_EQ(platform_test::beep_count() - before, 1) << "no file: a beep";
    EXPECT_EQ(text_of(notes_window), "mine\n");

    write_file(folder + "/cutting.txt", "line one\nline two\n"); // found whatever its case
    SendMessage(notes_window, EM_LIMITTEXT, 12, 0);
    SendMessage(notes_window, WM_CHAR, 12, 0);
    // The first line takes 8 characters and its CR LF 2, which leaves 2 of the 12 for "li". The
    // last line feed is added by the reading and does not count.
    EXPECT_EQ(text_of(notes_window), "line one\nli\n") << "cut to the edit's limit of 12 (CR LF counts two)";
    SendMessage(notes_window, EM_UNDO, 0, 0);
    EXPECT_EQ(text_of(notes_window), "mine\n") << "the user's text can be had back";
    ASSERT_EQ(chdir(old_folder), 0);
}

TEST_F(Edits, MultiLineShortcutsEndTheFormOrExplainThemselves) {
    auto f = open_edits();
    HWND notes_window = item(*f, 300);
    SendMessage(notes_window, WM_CHAR, 5, 0); // Ctrl+E
    ASSERT_EQ(recorded().warnings.size(), 1u);
    EXPECT_EQ(recorded().warnings[0].rfind("Shortcuts of multi-line edits:", 0), 0u);
    SetWindowText(notes_window, "text");
    SendMessage(notes_window, WM_CHAR, 1, 0); // Ctrl+A
    // Both start at 9, a value the selection of "text" cannot give, so an unanswered message would
    // be noticed.
    DWORD start = 9, end = 9;
    SendMessage(notes_window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    // Esc cancels (nothing stored, not accepted); Ctrl+Enter ends the form with the edit's id.
    SendMessage(notes_window, WM_CHAR, 27, 0);
    EXPECT_EQ(f->state, FORM_SUSPENDED);
    EXPECT_EQ(f->result, IDCANCEL);
    // The first form has ended with Cancel, so the second shortcut needs a form of its own.
    auto g = open_edits();
    // NAME may not be blank, and ending the form with anything but Cancel needs valid fields.
    SetWindowText(item(*g, 257), "valid");
    // The character 10 arrives while Ctrl is held down, as with a real Ctrl+Enter; the key is
    // released again before the check.
    hold(VK_CONTROL, true);
    SendMessage(item(*g, 300), WM_CHAR, 10, 0);
    hold(VK_CONTROL, false);
    EXPECT_EQ(g->result, 300);
}

TEST_F(Edits, APropertyEditShowsAndReplacesItsSection) {
    auto f = open_edits();
    // The section is shown without its "*Pins" head, so the user cannot rename or lose it here.
    EXPECT_EQ(text_of(item(*f, 301)), "1=A\n2=B\n");
    EXPECT_EQ(text_of(item(*f, 302)), "a=1\n") << "without a section: the whole text";
    SetWindowText(item(*f, 301), "1=VCC\n2=GND\n3=OUT");
    SetWindowText(item(*f, 302), "b=2");
    // Each text is set without a line end after its last line. The store supplies it, as "b=2"
    // becomes "b=2\n", and the old "a=1" is gone because the whole text is replaced.
    f->transfer_all(0);
    EXPECT_EQ(props.get("Pins", "3").value_or(""), "OUT");
    EXPECT_EQ(props.get("Pins", "1").value_or(""), "VCC");
    EXPECT_EQ(props.get("Other", "y").value_or(""), "2") << "the other sections stay";
    EXPECT_EQ(props.get("", "x").value_or(""), "1");
    EXPECT_STREQ(whole.text(), "b=2\n");
}

TEST_F(Edits, ChangesFocusAndForwardedKeysReachTheForm) {
    auto f = open_edits();
    TEXTEDIT* n = edit(*f, "NAME");
    n->set_focus();
    // Cleared after the focus has moved, so that only messages caused by the typing are left.
    RECORDINGCALLBACK::heard().clear();
    type("x");
    EXPECT_FALSE(heard(DM_TEXTCHANGED).empty()) << "L: every change";
    EXPECT_EQ(heard(DM_TEXTCHANGED)[0].first, 257u);
    EXPECT_STREQ(name.text, "x") << "D: stored at the change";

    // A composite control's inner edit hands characters and keys to its form first; a nonzero
    // answer consumes them.
    TEXTEDIT* k = edit(*f, "KEYS");
    // The flags are set by hand here, so an ordinary edit plays the inner edit.
    k->flags |= CTL_EDIT_CHARS_FIRST | CTL_EDIT_KEYS_FIRST;
    // The high word of the first parameter carries the character or key, the low word the
    // control's id. Only q and Home are answered with 1; everything else goes on to the edit.
    RECORDINGCALLBACK::answer() = [](FORM*, UINT m, WPARAM w, LPARAM) {
        return (m == DM_CHAR && (w >> 16) == 'q') || (m == DM_KEYDOWN && (w >> 16) == VK_HOME) ? 1 : 0;
    };
    k->set_focus();
    RECORDINGCALLBACK::heard().clear();
    type("aqb");
    EXPECT_EQ(text_of(k->hwnd), "ab");
    auto chars = heard(DM_CHAR);
    // All three characters were offered to the form, the consumed q included, though only two
    // reached the text.
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[1].first, (static_cast<WPARAM>('q') << 16) | 264u);
    EXPECT_EQ(chars[1].second, reinterpret_cast<LPARAM>(k->hwnd));
    RECORDINGCALLBACK::heard().clear();
    // With the caret between a and b, both Home and End would move it, so position 1 afterwards
    // proves that Home was held back.
    SendMessage(k->hwnd, EM_SETSEL, 1, 1);
    press_key(VK_HOME);
    EXPECT_EQ(heard(DM_KEYDOWN).size(), 1u);
    DWORD caret = 9;
    SendMessage(k->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 1u) << "the form consumed Home";
    press_key(VK_END);
    SendMessage(k->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 2u) << "End went on to the edit";
    // The wheel becomes the arrow keys.
    RECORDINGCALLBACK::heard().clear();
    // 120 is one notch of the wheel, away from the user. It must arrive as exactly one press and
    // one release of the Up key.
    SendMessage(k->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(heard(DM_KEYDOWN).size(), 1u);
    EXPECT_EQ(heard(DM_KEYDOWN)[0].first >> 16, static_cast<WPARAM>(VK_UP));
    EXPECT_EQ(heard(DM_KEYUP).size(), 1u);
}

TEST_F(Edits, AnEditMadeByCodeOwnsItsWindowAndBindsABuffer) {
    auto f = open_edits();
    char buffer[6] = "hello";
    TEXTEDIT* e = create_edit_window(f->hwnd, WS_BORDER, 0x700, "start");
    HWND w = e->hwnd;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text_of(w), "start");
    // The limit is the smaller of the given maximum and the room in the buffer: 255 against 6
    // bytes less the NUL gives 5.
    e->bind_text(buffer, sizeof buffer, 255);
    EXPECT_EQ(text_of(w), "hello");
    EXPECT_EQ(SendMessage(w, EM_GETLIMITTEXT, 0, 0), 5) << "no more than the buffer takes";
    f->add_control(e); // the form hands it its notifications now
    SetWindowText(w, "bye");
    EXPECT_STREQ(buffer, "bye") << "D: stored at every change";
    TEXTEDIT* other = create_edit_window(f->hwnd, WS_BORDER, 0x701, "");
    // The handle is copied first, because the object cannot be asked for it after the delete. This
    // edit was never added to the form, so the test deletes it itself.
    HWND ow = other->hwnd;
    delete other;
    EXPECT_FALSE(IsWindow(ow));
}
