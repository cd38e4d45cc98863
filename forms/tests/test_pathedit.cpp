// The path list edit: search paths split and joined, the paths' limit and existence checked by
// the validation, never a shortened path stored, cut, copy and paste through the clipboard, the
// buttons, the folder browser and the manual mode's lines.
#include <cstring>
#include <filesystem>

#include "core/registry.h"
#include "forms/pathedit.h"
#include "forms/tests/controlfixture.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/winbase.h"
#include "platform/winctl.h"

namespace {

class PathEditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        registry_open_file((scratch_subdir("pathedit") + "/settings.reg").c_str());
        settings_delete_key(nullptr);
        dir_ = scratch_subdir("pathedit/folders");
        for (const char* d : {"a", "b", "c"})
            std::filesystem::create_directories(dir_ + "/" + d);
        one_ = folder("c");
        register_form_callback("TC_PATHS", RECORDINGCALLBACK::callback);
        recorded().warnings.clear();
    }
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        settings_delete_key(nullptr);
        ControlTest::TearDown();
    }
    std::string folder(const char* name) const { return dir_ + "/" + name; }
    std::unique_ptr<FORM> paths_form(const std::string& text, size_t size = 512) {
        std::snprintf(buffer_, sizeof buffer_, "%s", text.c_str());
        auto f = open("TC_PATHS", {form_buffer(buffer_, size), one_.c_str()});
        edit = dynamic_cast<PATHEDIT*>(f->control_by_name("PATHS"));
        EXPECT_NE(edit, nullptr);
        return f;
    }
    std::string dir_;
    std::string one_;
    char buffer_[1024] = {};
    PATHEDIT* edit = nullptr;
};

} // namespace

TEST(SearchPath, SplitAndJoin) {
    struct CASE {
        const char* text;
        std::vector<std::string> parts;
    };
    const CASE cases[] = {
        {"", {}},
        {"C:\\A", {"C:\\A"}},
        {"  C:\\A ;\tD:\\B  ", {"C:\\A", "D:\\B"}},
        {"a;;b", {"a", "", "b"}},
        {";", {"", ""}},
        {"a; ;b;", {"a", "", "b", ""}},
        {"  ", {""}},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(split_search_path(c.text), c.parts) << '"' << c.text << '"';
        if (!join_search_path(c.parts).empty()) {
            EXPECT_EQ(split_search_path(join_search_path(c.parts).c_str()), c.parts);
        }
    }
    EXPECT_EQ(join_search_path({"a", "b", "c"}), "a;b;c");
}

TEST_F(PathEditTest, LoadsValidatesAndStores) {
    auto f = paths_form(folder("a") + " ; " + folder("b"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->max_paths, 2);
    EXPECT_EQ(edit->paths(), (std::vector<std::string>{folder("a"), folder("b")}));
    EXPECT_EQ(edit->validate(0), 1);
    EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("path_edit.png")));
    // A third path: too many for a maximum of 2; the form stays open.
    edit->set_paths(folder("c").c_str(), 2);
    recorded().warnings.clear();
    SendMessage(f->hwnd, DM_ENDFORM, IDOK, 0);
    EXPECT_TRUE(IsWindowVisible(f->hwnd));
    ASSERT_EQ(recorded().warnings.size(), 1u);
    EXPECT_EQ(recorded().warnings[0],
              "There are too many paths specified for the 'Library paths' list. The maximum allowed is 2.");
    // A missing folder: named, and the only one selected.
    edit->set_paths((folder("a") + ";" + folder("missing")).c_str(), -1);
    recorded().warnings.clear();
    EXPECT_EQ(edit->validate(0), 0);
    ASSERT_EQ(recorded().warnings.size(), 1u);
    EXPECT_NE(recorded().warnings[0].find(folder("missing")), std::string::npos);
    EXPECT_EQ(edit->selection(), std::vector<int>{1});
    // Stored on closing (U), joined with ";".
    edit->set_paths((folder("b") + ";" + folder("a")).c_str(), -1);
    SendMessage(f->hwnd, DM_ENDFORM, IDOK, 0);
    f->close();
    EXPECT_EQ(std::string(buffer_), folder("b") + ";" + folder("a"));
    // The second edit took its text from the arguments.
    EXPECT_EQ(dynamic_cast<PATHEDIT*>(f->control_by_name("ONE"))->paths(),
              std::vector<std::string>{folder("c")});
}

TEST_F(PathEditTest, NeverShortensTheCallersPath) {
    const std::string two = folder("a") + ";" + folder("b");
    auto f = paths_form(folder("a"), two.size()); // no room for the NUL of both
    ASSERT_NE(edit, nullptr);
    edit->set_paths(folder("b").c_str(), 1);
    recorded().warnings.clear();
    EXPECT_EQ(edit->validate(0), 0);
    ASSERT_EQ(recorded().warnings.size(), 1u);
    EXPECT_NE(recorded().warnings[0].find("too long"), std::string::npos);
    edit->transfer(0);
    EXPECT_EQ(std::string(buffer_), folder("a")); // left as it was, not cut
    // get_paths leaves out what does not fit and tells the length needed.
    char small[8];
    EXPECT_EQ(edit->get_paths(small, sizeof small, 0), two.size());
    EXPECT_STREQ(small, "");
}

TEST_F(PathEditTest, OverlongPaths) {
    const std::string long_path = "/" + std::string(300, 'x');
    // Loaded from the caller's buffer: kept whole, left to the validation.
    auto f = paths_form(long_path);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->paths(), std::vector<std::string>{long_path});
    EXPECT_EQ(edit->validate(1), 0);
    // Given by the user (typed, pasted, browsed): refused with a warning.
    recorded().warnings.clear();
    EXPECT_FALSE(edit->set_paths(long_path.c_str(), 0, true));
    EXPECT_EQ(recorded().warnings.size(), 1u);
    EXPECT_EQ(edit->paths().size(), 1u);
}

TEST_F(PathEditTest, ClipboardAndButtons) {
    auto f = paths_form(folder("a") + ";" + folder("b") + ";" + folder("c"));
    ASSERT_NE(edit, nullptr);
    SetFocus(edit->list);
    edit->select_only({1});
    hold(VK_CONTROL, true);
    press_key('X');
    hold(VK_CONTROL, false);
    EXPECT_EQ(edit->paths(), (std::vector<std::string>{folder("a"), folder("c")}));
    // Pasted after the current path.
    edit->select_only({0});
    hold(VK_CONTROL, true);
    press_key('V');
    hold(VK_CONTROL, false);
    EXPECT_EQ(edit->paths(), (std::vector<std::string>{folder("a"), folder("b"), folder("c")}));
    EXPECT_EQ(edit->selection(), std::vector<int>{1});
    // Ctrl+A and Ctrl+C put every path on the clipboard.
    hold(VK_CONTROL, true);
    press_key('A');
    press_key('C');
    hold(VK_CONTROL, false);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string clip = data != nullptr ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data != nullptr) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(clip, folder("a") + ";" + folder("b") + ";" + folder("c"));
    // The down button moves the selected path; remove is enabled only with a selection.
    edit->select_only({0});
    click(GetDlgItem(edit->hwnd, PATH_DOWN_ID));
    EXPECT_EQ(edit->paths()[1], folder("a"));
    EXPECT_EQ(edit->selection(), std::vector<int>{1});
    click(GetDlgItem(edit->hwnd, PATH_REMOVE_ID));
    EXPECT_EQ(edit->paths().size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(edit->hwnd, PATH_REMOVE_ID)));
    // Delete with nothing selected removes nothing.
    SetFocus(edit->list);
    press_key(VK_DELETE);
    EXPECT_EQ(edit->paths().size(), 2u);
    // Missing folders go with command 216.
    edit->set_paths("/no/such/folder", 0);
    edit->command(PATH_REMOVE_MISSING);
    EXPECT_EQ(edit->paths().size(), 2u);
}

TEST_F(PathEditTest, AddBrowsesFromTheSelectedPath) {
    auto f = paths_form(folder("a"));
    ASSERT_NE(edit, nullptr);
    edit->select_only({0});
    std::string started;
    platform_test::set_common_dialog_driver([&](HWND dlg, const char* kind) {
        ASSERT_STREQ(kind, "folder");
        started = text_of(GetDlgItem(dlg, stc2));
        SetDlgItemText(dlg, edt1, "../b");
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    click(GetDlgItem(edit->hwnd, PATH_ADD_ID));
    EXPECT_EQ(started, folder("a"));
    ASSERT_EQ(edit->paths().size(), 2u);
    EXPECT_EQ(std::filesystem::canonical(edit->paths()[1]), std::filesystem::canonical(folder("b")));
    // A cancelled browser adds nothing.
    platform_test::set_common_dialog_driver(
        [](HWND dlg, const char*) { PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    edit->command(PATH_ADD);
    EXPECT_EQ(edit->paths().size(), 2u);
}

TEST_F(PathEditTest, ManualModeAcceptsMissingFolders) {
    settings_set_bool("", "Manual Path Edits", 1);
    auto f = paths_form(folder("a") + ";/no/such/folder;;" + folder("b"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->manual());
    EXPECT_EQ(edit->paths(), (std::vector<std::string>{folder("a"), "/no/such/folder", folder("b")}));
    recorded().warnings.clear();
    EXPECT_EQ(edit->validate(0), 1);
    EXPECT_TRUE(recorded().warnings.empty());
    // Lines typed untidily are tidied when the edit loses the focus.
    SetWindowText(edit->list, "  x  \r\n\r\ny;z\r\n");
    SetFocus(edit->list);
    SetFocus(f->hwnd);
    EXPECT_EQ(text_of(edit->list), "x\r\ny\r\nz");
    char joined[64];
    edit->get_paths(joined, sizeof joined, 0);
    EXPECT_STREQ(joined, "x;y;z");
}
