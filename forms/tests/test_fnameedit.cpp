// File-name edits as a user types, browses and accepts: names kept relative to the current
// folder unless kept as typed, stores bounded by the caller's buffer, the checks of names that
// must exist with their questions, and the browse button's file selector and folder browser.
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "forms/fnameedit.h"
#include "forms/tests/controlfixture.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"

namespace {

// Every text of a window's children, one after another.
std::string texts_in(HWND window) {
    std::string all;
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        all += text_of(c) + "|";
    return all;
}

class FileNames : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        char here[4096] = {};
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd_ = here;
        dir_ = scratch_subdir("fnameedit");
        std::filesystem::create_directories(dir_ + "/sub");
        write_file(dir_ + "/sub/a.LYT", "x");
        write_file(dir_ + "/b.LYT", "x");
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        set_form_test_driver(nullptr);
        if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
        ControlTest::TearDown();
    }
    std::unique_ptr<FORM> open_files() { return open("TC_FILES", {file.text, folder.text, only.text}); }
    static FNAMEEDIT* control(FORM& f, const char* name) {
        return dynamic_cast<FNAMEEDIT*>(f.control_by_name(name));
    }
    // Answers each alert by Enter (its first button) or Esc, recording its texts.
    void answer_alerts(bool first) {
        drive([this, first](FORM& alert) {
            asked_.push_back(texts_in(alert.hwnd));
            key(first ? VK_RETURN : VK_ESCAPE);
        });
    }
    GUARDEDTEXT<260> file, folder;
    GUARDEDTEXT<12> only; // smaller than a name may be
    std::string dir_, cwd_;
    std::vector<std::string> asked_;
};

} // namespace

TEST_F(FileNames, NamesAreKeptRelativeUnlessTypedAndStoredWithinTheBuffer) {
    std::strcpy(file.text, (dir_ + "/sub/a.LYT").c_str());
    auto f = open_files();
    FNAMEEDIT* e = control(*f, "FILE");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(text_of(e->edit->hwnd), "sub/a.LYT") << "shown relative to the current folder";
    EXPECT_EQ(text_of(e->hwnd), "sub/a.LYT") << "the frame answers with the name";
    EXPECT_NE(recorded().errors.find("Unknown fname edit flag [Z]!\n"), std::string::npos)
        << recorded().errors;
    FNAMEEDIT* typed = control(*f, "TYPED");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(text_of(typed->edit->hwnd), "initial");
    SetWindowText(typed->hwnd, (dir_ + "/b.LYT").c_str());
    EXPECT_EQ(typed->name_text, dir_ + "/b.LYT") << "A keeps the name as typed";

    // Typed into the edit: the name follows the text; stored when the form stores.
    SetWindowText(e->edit->hwnd, "");
    e->edit->set_focus();
    type("b.LYT");
    EXPECT_EQ(e->name_text, "b.LYT");
    FNAMEEDIT* o = control(*f, "NAMEONLY");
    ASSERT_NE(o, nullptr);
    SetWindowText(o->hwnd, "a_rather_long_name.LYT");
    f->transfer_all(0);
    EXPECT_STREQ(file.text, "b.LYT");
    EXPECT_STREQ(only.text, "a_rather_lo") << "cut to the caller's buffer of 12";
    EXPECT_TRUE(file.intact() && folder.intact() && only.intact());
    // The default filter of a names-only edit refuses folder separators as they are typed.
    SetWindowText(o->edit->hwnd, "");
    o->edit->set_focus();
    const int beeps = platform_test::beep_count();
    type("a/b");
    EXPECT_EQ(text_of(o->edit->hwnd), "ab");
    EXPECT_EQ(platform_test::beep_count() - beeps, 1);
}

TEST_F(FileNames, ANameThatMustExistIsCheckedWithItsQuestions) {
    auto f = open_files();
    FNAMEEDIT* e = control(*f, "FILE");
    FNAMEEDIT* d = control(*f, "FOLDER");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(d, nullptr);
    struct CASE {
        FNAMEEDIT* edit;
        const char* name;
        bool first;       // the answer: the first button, else Esc
        int valid;        // what the check answers
        const char* said; // a piece of the question asked, or null for none
    };
    const CASE cases[] = {
        {e, "sub/a.LYT", true, 1, nullptr},
        {e, "nofolder/x.LYT", true, 0, "The folder of"}, // a missing folder: invalid whatever the answer
        {e, "nofolder/x.LYT", false, 0, "The folder of"},
        {e, "sub/none.LYT", true, 0, "The file"},  // the first answer changes the name
        {e, "sub/none.LYT", false, 1, "The file"}, // another takes it as it is
        {d, "sub", true, 1, nullptr},
        {d, "nothere", true, 0, "nothere does not exist"},
        {d, "nothere", false, 1, "nothere does not exist"},
    };
    for (const CASE& c : cases) {
        SetWindowText(c.edit->hwnd, c.name);
        asked_.clear();
        answer_alerts(c.first);
        EXPECT_EQ(c.edit->validate(0), c.valid) << c.name << " " << c.first;
        if (c.said == nullptr) {
            EXPECT_TRUE(asked_.empty()) << c.name;
        } else {
            ASSERT_EQ(asked_.size(), 1u) << c.name;
            EXPECT_NE(asked_[0].find(c.said), std::string::npos) << c.name << ": " << asked_[0];
        }
        asked_.clear();
        EXPECT_EQ(c.edit->validate(1), c.said == nullptr ? 1 : 0) << "quiet: " << c.name;
        EXPECT_TRUE(asked_.empty()) << "quiet asks nothing";
    }
    // An empty name is refused by the edit's own length check (E allows it).
    SetWindowText(e->hwnd, "");
    EXPECT_EQ(e->validate(1), 0);
}

TEST_F(FileNames, ANamesOnlyEditRefusesAFolderPart) {
    auto f = open_files();
    FNAMEEDIT* o = control(*f, "NAMEONLY");
    ASSERT_NE(o, nullptr);
    // The window text bypasses the typing filter; the check still refuses the folder part.
    o->set_name_text("sub/a.LYT");
    recorded().warnings.clear();
    EXPECT_EQ(o->validate(0), 0);
    ASSERT_FALSE(recorded().warnings.empty());
    o->set_name_text("b.LYT");
    EXPECT_EQ(o->validate(0), 1);
}

TEST_F(FileNames, BrowsingChoosesAFileOrAFolderAndTellsTheForm) {
    auto f = open_files();
    FNAMEEDIT* e = control(*f, "FILE");
    FNAMEEDIT* d = control(*f, "FOLDER");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(d, nullptr);
    std::string title, start;
    platform_test::set_common_dialog_driver([&](HWND dlg, const char*) {
        title = text_of(dlg);
        SetDlgItemText(dlg, edt1, (dir_ + "/sub/a.LYT").c_str());
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    RECORDINGCALLBACK::heard().clear();
    click(e->button->hwnd);
    EXPECT_EQ(title, "Choose a File");
    EXPECT_EQ(e->name_text, "sub/a.LYT") << "the chosen name, relative";
    EXPECT_EQ(text_of(e->edit->hwnd), "sub/a.LYT");
    auto changed = heard(DM_TEXTCHANGED);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back().first, 257u);
    EXPECT_EQ(GetFocus(), e->edit->hwnd);

    // A cancelled selector leaves the name.
    platform_test::set_common_dialog_driver(
        [](HWND dlg, const char*) { PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    click(e->button->hwnd);
    EXPECT_EQ(e->name_text, "sub/a.LYT");

    // A folder edit browses for folders.
    platform_test::set_common_dialog_driver([&](HWND dlg, const char*) {
        SetDlgItemText(dlg, edt1, "sub");
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    click(d->button->hwnd);
    EXPECT_EQ(d->name_text, "sub");
    f->transfer_all(0);
    EXPECT_STREQ(folder.text, "sub");
}
