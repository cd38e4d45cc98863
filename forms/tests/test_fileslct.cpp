// The file selector: filter texts, the default extension, the dialogue's flags as the user sees
// them (read-only box, create and overwrite prompts, the current folder), the settings of
// "Open Dialog Form" (the hook, the enlarged dialogue and its relayout, the places bar), and
// names with either separator.
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/registry.h"
#include "forms/commdlghook.h"
#include "forms/fileslct.h"
#include "forms/tests/formfixture.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"
#include "platform/winreg.h"

namespace {

std::string shown_list(const std::string& list) {
    std::string s = list;
    for (char& c : s)
        if (c == '\0') c = '|';
    return s;
}

std::string text_of(HWND dlg, int id) {
    char text[600] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

RECT rect_in(HWND dlg, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class FileSelector : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        registry_open_file((scratch_subdir("fileslct") + "/settings.reg").c_str());
        dir_ = scratch_subdir("fileslct/files");
        for (const char* f : {"a.TXT", "b.txt", "board.lyt"})
            write_file(dir_ + "/" + f, "x");
        std::filesystem::create_directories(dir_ + "/sub");
        char here[4096] = {};
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd_ = here;
        answer_ = IDYES;
        old_boxes_ = set_message_box_hook([this](HWND, const char* text, const char*, UINT) {
            asked_.push_back(text);
            return answer_;
        });
    }
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        set_message_box_hook(old_boxes_);
        if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
        settings_delete_key(nullptr);
        FormTest::TearDown();
    }
    // Runs steps in the dialogue, then presses the button (and Cancel, should it stay open).
    void answer(std::function<void(HWND)> steps, int press = IDOK) {
        platform_test::set_common_dialog_driver([steps, press](HWND dlg, const char*) {
            steps(dlg);
            PostMessage(dlg, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
            PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
    }
    std::string dir_, cwd_;
    int answer_;
    std::vector<std::string> asked_;
    MESSAGEBOXHOOK old_boxes_;
};

} // namespace

TEST_F(FileSelector, FilterTextsAndTheDefaultExtension) {
    struct CASE {
        const char* filter;
        int index;
        const char* list;
        const char* extension;
        DWORD index_given;
    };
    const CASE cases[] = {
        {"Text Files/*.TXT/All Files/*.*", 2, "Text Files|*.TXT|All Files|*.*||", "TXT", 2},
        {"Text Files|*.TXT|All Files|*.*", 1, "Text Files|*.TXT|All Files|*.*||", "TXT", 1},
        {"", 3, "All Files|*.*||", "", 1},
        {nullptr, 2, "All Files|*.*||", "", 1},
        {"Any/*.*", 1, "Any|*.*||", "", 1},
        {"Odd/*.T?T", 1, "Odd|*.T?T||", "", 1},
        {"Makefiles/Makefile", 1, "Makefiles|Makefile||", "", 1},
        {"Boards/*.LYT;*.OLD/", 1, "Boards|*.LYT;*.OLD||", "OLD", 1},
        // A name without a pattern is dropped rather than read past the list's end.
        {"Text Files/*.TXT/Lonely", 1, "Text Files|*.TXT||", "TXT", 1},
        {"Lonely", 1, "All Files|*.*||", "", 1},
    };
    for (const CASE& c : cases) {
        FILESLCT s("Title", 0, c.filter, c.index);
        EXPECT_EQ(shown_list(s.filter_list()), c.list) << (c.filter ? c.filter : "(null)");
        EXPECT_EQ(s.default_extension(), c.extension) << (c.filter ? c.filter : "(null)");
        EXPECT_EQ(s.record.nFilterIndex, c.index_given) << (c.filter ? c.filter : "(null)");
    }
}

TEST_F(FileSelector, NamesBecomeFullPathsWithEitherSeparator) {
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    FILESLCT s("Title", 0, nullptr, 1);
    EXPECT_EQ(s.set_file("sub\\board.lyt"), &s);
    EXPECT_EQ(std::string(s.file), dir_ + "/sub/board.lyt");
    EXPECT_EQ(s.initial_folder(), dir_ + "/sub");
    EXPECT_EQ(s.set_file("/elsewhere/../tmp/x.lyt"), &s);
    EXPECT_STREQ(s.file, "/tmp/x.lyt");
    s.set_directory("/somewhere");
    EXPECT_EQ(s.initial_folder(), "/somewhere");
    EXPECT_STREQ(s.file, "");
    EXPECT_EQ(s.set_file(""), nullptr);
    EXPECT_EQ(s.initial_folder(), dir_);
    // A name longer than the buffer is refused, never cut into the name of another file.
    EXPECT_EQ(s.set_file(("/" + std::string(600, 'n')).c_str()), nullptr);
    EXPECT_STREQ(s.file, "");
}

TEST_F(FileSelector, OpenShowsTheReadOnlyBoxOnlyWhenAskedAndReturnsIt) {
    struct SEEN {
        bool box_visible;
        bool box_checked;
        std::string title, name;
        int types;
    } seen{};
    answer([&](HWND dlg) {
        seen.box_visible = (GetWindowLong(GetDlgItem(dlg, chx1), GWL_STYLE) & WS_VISIBLE) != 0;
        seen.box_checked = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
        char title[64] = {};
        GetWindowText(dlg, title, sizeof title);
        seen.title = title;
        seen.name = text_of(dlg, edt1);
        seen.types = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0));
        CheckDlgButton(dlg, chx1, seen.box_checked ? BST_UNCHECKED : BST_CHECKED);
    });
    FILESLCT s("Load Text", 0, "Text Files/*.TXT/All Files/*.*", 1);
    int read_only = 1;
    const std::string proposed = dir_ + "/b.txt";
    ASSERT_EQ(s.open(proposed.c_str(), &read_only), &s);
    EXPECT_TRUE(seen.box_visible);
    EXPECT_TRUE(seen.box_checked);
    EXPECT_EQ(read_only, 0) << "the box's state comes back";
    EXPECT_EQ(seen.title, "Load Text");
    EXPECT_EQ(seen.name, "b.txt");
    EXPECT_EQ(seen.types, 2);
    EXPECT_EQ(std::string(s.file), proposed);
    // Without a flag to return it to, the box is hidden.
    ASSERT_EQ(s.open(proposed.c_str(), nullptr), &s);
    EXPECT_FALSE(seen.box_visible);
    // A name without extension takes the default one, whatever the case of the file's.
    answer([](HWND dlg) { SetDlgItemText(dlg, edt1, "a"); });
    ASSERT_EQ(s.open(proposed.c_str(), nullptr), &s);
    EXPECT_EQ(std::string(s.file), dir_ + "/a.TXT");
    // Cancelled: null.
    answer([](HWND) {}, IDCANCEL);
    EXPECT_EQ(s.open(nullptr, nullptr), nullptr);
}

TEST_F(FileSelector, OpenRefusesOrOffersAMissingFileAndSaveAsksBeforeReplacing) {
    const std::string missing = dir_ + "/missing.txt";
    answer([&](HWND dlg) { SetDlgItemText(dlg, edt1, missing.c_str()); });
    FILESLCT open_only("Open", 0, "Text Files/*.TXT", 1);
    EXPECT_EQ(open_only.open(nullptr, nullptr), nullptr);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find("File not found"), std::string::npos) << asked_[0];
    asked_.clear();
    FILESLCT may_create("Open", FILESLCT::MAY_CREATE, "Text Files/*.TXT", 1);
    EXPECT_EQ(may_create.open(nullptr, nullptr), &may_create);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find("create it"), std::string::npos) << asked_[0];
    EXPECT_EQ(std::string(may_create.file), missing);

    asked_.clear();
    const std::string existing = dir_ + "/b.txt";
    answer([&](HWND dlg) {
        EXPECT_FALSE(GetWindowLong(GetDlgItem(dlg, chx1), GWL_STYLE) & WS_VISIBLE)
            << "save shows no read-only box";
        SetDlgItemText(dlg, edt1, existing.c_str());
    });
    FILESLCT saver("Save Text", 0, "Text Files/*.TXT", 1);
    answer_ = IDNO;
    EXPECT_EQ(saver.save(nullptr), nullptr);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find("replace"), std::string::npos) << asked_[0];
    answer_ = IDYES;
    EXPECT_EQ(saver.save(nullptr), &saver);
    EXPECT_EQ(std::string(saver.file), existing);
    // A new name gets the default extension.
    answer([&](HWND dlg) { SetDlgItemText(dlg, edt1, (dir_ + "/report").c_str()); });
    EXPECT_EQ(saver.save("proposed.txt"), &saver);
    EXPECT_EQ(std::string(saver.file), dir_ + "/report.TXT");
}

TEST_F(FileSelector, TheCurrentFolderChangesOnlyWhenTheSelectorAllowsIt) {
    const std::string chosen = dir_ + "/sub/new.txt";
    answer([&](HWND dlg) { SetDlgItemText(dlg, edt1, chosen.c_str()); });
    char before[4096] = {}, after[4096] = {};
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    FILESLCT keep("Save", 0, "Text Files/*.TXT", 1);
    ASSERT_EQ(keep.save(nullptr), &keep);
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
    FILESLCT change("Save", FILESLCT::CHANGE_FOLDER, "Text Files/*.TXT", 1);
    ASSERT_EQ(change.save(nullptr), &change);
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_EQ(std::string(after), dir_ + "/sub");
}

TEST_F(FileSelector, IllegalFlagsAreReportedAndTheDialogueStillRuns) {
    bool ran = false;
    answer([&](HWND) { ran = true; }, IDCANCEL);
    FILESLCT s("Title", 0x13, nullptr, 1);
    EXPECT_EQ(s.open(nullptr, nullptr), nullptr);
    EXPECT_TRUE(ran);
    EXPECT_NE(recorded().errors.find("Illegal flags (0x00000013) set for file selector!"), std::string::npos)
        << recorded().errors;
    recorded().errors.clear();
    FILESLCT fine("Title", 0x9, nullptr, 1); // bits 0 and 3 do nothing and are no error
    EXPECT_EQ(fine.open(nullptr, nullptr), nullptr);
    EXPECT_EQ(recorded().errors, "");
}

TEST_F(FileSelector, TheSettingsEnlargeTheDialogueAndItsControlsFollowItsSize) {
    struct SEEN {
        int width = 0, height = 0;
        bool wrapped = false;
        RECT ok{}, cancel{}, list{}, name{}, type{}, client{}, box{};
    };
    auto run_with = [&](int resize_by, int fixes, SEEN& seen, int* read_only = nullptr) {
        settings_set_int("Open Dialog Form", "ResizeBy", resize_by);
        settings_set_bool("Open Dialog Form", "DoFixes", fixes);
        answer(
            [&](HWND dlg) {
                RECT r{};
                GetWindowRect(dlg, &r);
                seen.width = r.right - r.left;
                seen.height = r.bottom - r.top;
                seen.wrapped = commdlg_controls(dlg) != nullptr;
                // The user makes it larger still: the controls follow.
                SetWindowPos(dlg, nullptr, 0, 0, seen.width + 100, seen.height + 60,
                             SWP_NOMOVE | SWP_NOZORDER);
                seen.ok = rect_in(dlg, IDOK);
                seen.cancel = rect_in(dlg, IDCANCEL);
                seen.list = rect_in(dlg, lst1);
                seen.name = rect_in(dlg, edt1);
                seen.type = rect_in(dlg, cmb1);
                seen.box = rect_in(dlg, chx1);
                GetClientRect(dlg, &seen.client);
            },
            IDCANCEL);
        FILESLCT s("Title", 0, nullptr, 1);
        s.open(nullptr, read_only);
    };
    SEEN plain, hundred, larger, boxed;
    run_with(100, 0, plain);
    run_with(100, 1, hundred);
    run_with(150, 1, larger);
    int read_only = 0;
    run_with(130, 1, boxed, &read_only);
    EXPECT_FALSE(plain.wrapped) << "without the fixes the dialogue has no hook";
    EXPECT_TRUE(hundred.wrapped);
    EXPECT_EQ(hundred.width, plain.width) << "100 percent or less leaves the size";
    EXPECT_EQ(hundred.height, plain.height);
    EXPECT_NEAR(larger.width, plain.width * 3 / 2, 2);
    EXPECT_NEAR(larger.height, plain.height * 3 / 2, 2);
    // Laid out for the new size: the buttons at the right margin, OK above Cancel, the list
    // filling the width, the fields ending before the buttons.
    const SEEN& s = larger;
    const int m = s.list.left;
    const int W = s.client.right;
    EXPECT_EQ(s.ok.right, W - m);
    EXPECT_EQ(s.cancel.right, W - m);
    EXPECT_LT(s.ok.bottom, s.cancel.top);
    EXPECT_EQ(s.list.right - s.list.left, W - 2 * m);
    const int g = s.cancel.top - s.ok.bottom;
    EXPECT_EQ(s.name.right, W - 2 * m - (s.ok.right - s.ok.left) - g);
    EXPECT_EQ(s.type.right, s.name.right);
    EXPECT_EQ(s.name.top, s.ok.top);
    EXPECT_EQ(s.type.top, s.cancel.top);
    // A read-only box goes to the bottom, and the buttons and fields stand above it.
    const int bm = boxed.list.left;
    EXPECT_EQ(boxed.box.top, boxed.client.bottom - bm - (boxed.name.bottom - boxed.name.top));
    EXPECT_EQ(boxed.cancel.bottom, boxed.box.top - bm);
    // Without the hook nothing moves: the plain dialogue's controls keep their template places.
    EXPECT_NE(plain.ok.right, plain.client.right - plain.list.left);
}

TEST_F(FileSelector, APlacesBarSettingNeverWritesThePolicyKey) {
    settings_set_bool("Open Dialog Form", "FixPlacesBar", 1);
    settings_set_string("Open Dialog Form", "Place0", "Desktop");
    answer([](HWND) {}, IDCANCEL);
    FILESLCT s("Title", 0, nullptr, 1);
    EXPECT_EQ(s.open(nullptr, nullptr), nullptr);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\comdlg32", 0, KEY_READ,
                           &key),
              ERROR_SUCCESS);
    if (key != nullptr) RegCloseKey(key);
}
