// The common dialogues answered as a user would: through their controls, with the caller's hook
// watching, and the message boxes they ask.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/tests/winfixture.h"
#include "platform/winbase.h"
#include "platform/winctl.h"

namespace {

// Drives the open, save, colour, font, print set-up and folder dialogues from inside their own
// modal calls and checks what each hands back. A test fills the caller's record, registers its
// steps with drive, then makes the blocking call; the driver works the controls by messages and
// posts the commands that close the dialogue. The dialogue hook and the message box hook leave
// what they see in file-level variables, which the test reads once the call has returned. The
// driver must be registered before a call that opens a dialogue, or nobody answers it.
std::vector<UINT> hooked;
// The lParam of the last WM_INITDIALOG seen. SetUp does not reset it, so it means something only
// after a dialogue with the hook has run.
LPARAM init_param = 0;
bool edit_seen_at_init = false;
// Returns 0 so that the dialogue goes on to handle the message itself. The open, colour and print
// set-up records share it, and hooked grows over all dialogues of one test, so hooked.front()
// belongs to the first of them.
UINT_PTR recording_hook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
    hooked.push_back(msg);
    if (msg == WM_INITDIALOG) {
        init_param = lp;
        // Looked up here because the controls are gone by the time the test has control again.
        edit_seen_at_init = GetDlgItem(dlg, edt1) != nullptr;
    }
    return 0;
}

// Texts of the message boxes in the order they were asked; the size tells how many questions there
// were.
std::vector<std::string> boxes;
int focus_at_picture = 0; // the id of the control with the focus when the picture was taken

class CommDlg : public ::testing::Test {
protected:
    // Rebuilds the folder for each test, since the tests add to it (New Folder) and compare whole
    // listings. The upper-case extension of b.TXT checks that filters ignore case, and c.pcb is
    // the file a *.TXT filter must leave out.
    void SetUp() override {
        dir_ = scratch_subdir("commdlg");
        for (const char* f : {"a.txt", "b.TXT", "c.pcb"})
            write_file(dir_ + "/" + f, "x");
        std::filesystem::create_directories(dir_ + "/sub");
        write_file(dir_ + "/sub/d.txt", "x");
        hooked.clear();
        boxes.clear();
        answer_ = IDNO;
        // The lambda holds this, so TearDown has to put the old hook back before the fixture goes.
        // answer_ is read when a box is asked, which lets a driver change the answer while the
        // dialogue is open.
        old_ = set_message_box_hook([this](HWND, const char* text, const char*, UINT) {
            boxes.push_back(text);
            return answer_;
        });
    }
    void TearDown() override {
        platform_test::set_common_dialog_driver(nullptr);
        set_message_box_hook(old_);
    }
    // Runs steps against the dialogue once it is up, then presses OK (and Cancel, should OK leave
    // it open, so that a failing test never hangs).
    // With a picture name the dialogue is first shown as the steps left it and kept as a picture.
    void drive(std::function<void(HWND)> steps, int press = IDOK, const char* picture = nullptr) {
        // Captured by value, because the driver runs inside the later dialogue call, when drive
        // has already returned.
        platform_test::set_common_dialog_driver([steps, press, picture](HWND dlg, const char*) {
            steps(dlg);
            // The timer callback is a plain function pointer and cannot capture, so the path and
            // the button reach it through statics.
            static std::string path;
            static int button;
            button = press;
            if (!picture) return finish(dlg, press);
            path = std::string(QUOR_ARTIFACTS_DIR) + "/" + picture;
            std::filesystem::create_directories(QUOR_ARTIFACTS_DIR);
            SetTimer(dlg, 1, 0, [](HWND d, UINT, UINT_PTR id, DWORD) {
                // A timer repeats until it is killed; a second tick would post the closing
                // commands again.
                KillTimer(d, id);
                platform_test::save_window_image(d, path);
                focus_at_picture = GetDlgCtrlID(GetFocus());
                finish(d, button);
            });
        });
    }
    // Posted rather than sent, so both commands wait until the driver has returned to the
    // dialogue's message loop. If OK is refused, the Cancel behind it makes the call return
    // failure.
    static void finish(HWND dlg, int press) {
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    static std::vector<std::string> items(HWND dlg, int id) {
        std::vector<std::string> out;
        LRESULT n = SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[256] = {};
            SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Sent, not posted: the dialogue has dealt with the press when this returns, so the next step
    // can read the outcome.
    static void press(HWND dlg, int id, WORD code = BN_CLICKED) {
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }
    std::string dir_;
    int answer_ = IDNO;
    MESSAGEBOXHOOK old_;
};

// The record points to buf and to the text of dir, so both must outlive the dialogue call.
OPENFILENAME open_record(char* buf, DWORD size, const std::string& dir) {
    OPENFILENAME o{};
    o.lStructSize = 88;
    // Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
    // empty string that ends the list. nFilterIndex counts from 1, so 1 is *.TXT.
    o.lpstrFilter = "Text Files\0*.TXT\0All Files\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = buf;
    o.nMaxFile = size;
    o.lpstrInitialDir = dir.c_str();
    o.lpstrDefExt = "TXT";
    o.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    o.lpfnHook = recording_hook;
    return o;
}

TEST_F(CommDlg, OpenListsTheFolderByTypeEntersFoldersAndAddsTheDefaultExtension) {
    char buf[MAX_PATH] = "";
    OPENFILENAME o = open_record(buf, sizeof buf, dir_);
    std::vector<std::string> listed, all;
    drive(
        [&](HWND dlg) {
            listed = items(dlg, lst1);
            // Setting the selection by message sends no CBN_SELCHANGE, so the next line sends it
            // by hand. Index 1 counts from 0 and is the second filter, reported as nFilterIndex 2.
            SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 1, 0);
            press(dlg, cmb1, CBN_SELCHANGE);
            all = items(dlg, lst1);
            SetDlgItemText(dlg, edt1, "sub");
            press(dlg, IDOK); // a folder: the dialogue shows it and stays
            SetDlgItemText(dlg, edt1, "d");
        },
        IDOK, "platform_open_dialogue.png");
    ASSERT_TRUE(GetOpenFileName(&o));
    EXPECT_EQ(listed, (std::vector<std::string>{"[sub]", "a.txt", "b.TXT"}));
    EXPECT_EQ(all, (std::vector<std::string>{"[sub]", "a.txt", "b.TXT", "c.pcb"}));
    std::string want = dir_ + "/sub/d.txt";
    // Typed as "d" with the default extension TXT, yet returned as the file is spelt on disk.
    EXPECT_EQ(std::string(buf), want);
    // "d.txt" has 5 characters, so the name starts 5 before the end of the path.
    EXPECT_EQ(o.nFileOffset, want.size() - 5);
    EXPECT_EQ(std::string(buf + o.nFileExtension), "txt");
    EXPECT_EQ(o.nFilterIndex, 2u);
    EXPECT_EQ(focus_at_picture, edt1) << "the name takes the focus";
    // The hook saw the dialogue from its start, with its controls, to its end.
    ASSERT_FALSE(hooked.empty());
    EXPECT_EQ(hooked.front(), UINT(WM_INITDIALOG));
    EXPECT_EQ(init_param, reinterpret_cast<LPARAM>(&o));
    EXPECT_TRUE(edit_seen_at_init);
    EXPECT_NE(std::find(hooked.begin(), hooked.end(), UINT(WM_DESTROY)), hooked.end());
}

TEST_F(CommDlg, OpenRefusesMissingFilesAndReportsABufferTooSmall) {
    char buf[MAX_PATH] = "";
    OPENFILENAME o = open_record(buf, sizeof buf, dir_);
    drive(
        [](HWND dlg) {
            SetDlgItemText(dlg, edt1, "missing.pcb");
            press(dlg, IDOK);
        },
        IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&o));
    // Zero is what tells a cancelled dialogue from a failed one, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("File not found."), std::string::npos);

    char small[8] = "";
    o = open_record(small, sizeof small, dir_);
    drive([](HWND dlg) { SetDlgItemText(dlg, edt1, "a.txt"); });
    EXPECT_FALSE(GetOpenFileName(&o));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need;
    std::memcpy(&need, small, 2);
    // The size needed is the folder plus 7: one slash, five characters of "a.txt" and the final
    // null.
    EXPECT_EQ(need, dir_.size() + 7);
    o.lStructSize = 0;
    EXPECT_FALSE(GetOpenFileName(&o));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(CommDlg, SaveAsksBeforeReplacingAFile) {
    char buf[MAX_PATH] = "";
    OPENFILENAME o = open_record(buf, sizeof buf, dir_);
    // Replaces the flags of open_record, so OFN_ENABLEHOOK is gone and the hook in the record
    // stays idle.
    o.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    int attempts = 0;
    drive([&](HWND dlg) {
        SetDlgItemText(dlg, edt1, "a");
        press(dlg, IDOK); // a.txt exists: the answer No keeps the dialogue
        // Counted here, since the OK that drive posts afterwards asks the question a second time,
        // now answered Yes.
        attempts = int(boxes.size());
        answer_ = IDYES;
    });
    ASSERT_TRUE(GetSaveFileName(&o));
    EXPECT_EQ(attempts, 1);
    EXPECT_NE(boxes[0].find("already exists"), std::string::npos);
    EXPECT_EQ(std::string(buf), dir_ + "/a.txt") << "the extension compared without regard to case";
    // A new name needs no question; a proposed name with a folder starts there.
    boxes.clear();
    // With no initial folder given, the start folder can only come from this proposed path.
    std::strcpy(buf, (dir_ + "/sub/new.txt").c_str());
    o.lpstrInitialDir = nullptr;
    drive([](HWND) {});
    ASSERT_TRUE(GetSaveFileName(&o));
    EXPECT_EQ(std::string(buf), dir_ + "/sub/new.txt");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommDlg, ColourFromTheBasicColoursTheEditsAndTheCustomColours) {
    COLORREF custom[16] = {};
    // A marker in a later slot, to show that adding a colour touches only the first one.
    custom[3] = RGB(1, 2, 3);
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(10, 20, 30);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    cc.lpfnHook = recording_hook;
    UINT red = 0;
    drive(
        [&](HWND dlg) {
            red = GetDlgItemInt(dlg, COLOR_RED, nullptr, FALSE);
            press(dlg, COLOR_BOX1 + 8); // pure red
            press(dlg, COLOR_ADD);      // into the first custom colour
            SetDlgItemText(dlg, COLOR_GREEN, "128");
        },
        IDOK, "platform_colour_dialogue.png");
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(red, 10u) << "starts at the given colour";
    // The edit changed green alone: 255, 0, 0 became 255, 128, 0. The custom colour was stored
    // before that and stays pure red.
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
    EXPECT_EQ(custom[0], RGB(255, 0, 0));
    EXPECT_EQ(custom[3], RGB(1, 2, 3));
    EXPECT_EQ(hooked.front(), UINT(WM_INITDIALOG));
    // Cancel changes nothing.
    drive([](HWND dlg) { press(dlg, COLOR_BOX1 + 47); }, IDCANCEL);
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
}

TEST_F(CommDlg, FontKeepsItsSizeWithinTheLimits) {
    LOGFONT lf{};
    // A negative height is the character height in pixels: 12 * 96 / 72 = 16.
    lf.lfHeight = -16; // 12 points at 96 dots per inch
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE;
    cf.nSizeMin = 4;
    cf.nSizeMax = 256;
    char initialSize[16] = {};
    drive(
        [&](HWND dlg) {
            GetDlgItemText(dlg, cmb3, initialSize, sizeof initialSize);
            SetDlgItemText(dlg, cmb3, "300");
            press(dlg, IDOK); // refused: the dialogue stays
            SetDlgItemText(dlg, cmb3, "20");
            SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, 3, 0); // bold italic
            CheckDlgButton(dlg, chx2, BST_CHECKED);
            SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, 9, 0); // red
        },
        IDOK, "platform_font_dialogue.png");
    ASSERT_TRUE(ChooseFont(&cf));
    EXPECT_STREQ(initialSize, "12");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("between 4 and 256"), std::string::npos);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
    // iPointSize is in tenths of a point, so 20 points read 200.
    EXPECT_EQ(cf.iPointSize, 200);
    // 20 * 96 / 72 = 26.67, rounded to 27 and kept negative.
    EXPECT_EQ(lf.lfHeight, -27) << "20 points at 96 dots per inch";
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    EXPECT_TRUE(cf.nFontType & BOLD_FONTTYPE);
    // Now above nSizeMax, which is 256, so the record is refused for its limits.
    cf.nSizeMin = 300;
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
}

TEST_F(CommDlg, PrintSetUpReturnsTheDefaultOrTheChosenPrinter) {
    platform_test::set_printers({{.name = "Laser", .port = "LPT1:", .isDefault = true},
                                 {.name = "Colour Jet", .port = "USB1:", .maxCopies = 9}});
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDevNames, nullptr);
    ASSERT_NE(pd.hDevMode, nullptr);
    // wDeviceOffset counts from the start of the block. The name is copied into a string before
    // the unlock, as the pointer holds only while the block is locked.
    auto device = [](HGLOBAL names) {
        auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
        std::string s = reinterpret_cast<const char*>(dn) + dn->wDeviceOffset;
        GlobalUnlock(names);
        return s;
    };
    EXPECT_EQ(device(pd.hDevNames), "Laser");
    // The handles are still those of the call before, which is what makes this one fail.
    EXPECT_FALSE(PrintDlg(&pd)) << "return-default wants empty handles";
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);

    pd.Flags = PD_PRINTSETUP | PD_RETURNIC | PD_ENABLESETUPHOOK;
    pd.lpfnSetupHook = recording_hook;
    bool startsAtLaser = false;
    drive(
        [&](HWND dlg) {
            // Read before the selection changes; it shows that the dialogue took its start from
            // the blocks passed in.
            startsAtLaser = SendDlgItemMessage(dlg, cmb4, CB_GETCURSEL, 0, 0) == 0;
            SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, 1, 0);
            press(dlg, cmb4, CBN_SELCHANGE);
            CheckRadioButton(dlg, rad1, rad2, rad2);
        },
        IDOK, "platform_print_setup_dialogue.png");
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_TRUE(startsAtLaser);
    EXPECT_EQ(device(pd.hDevNames), "Colour Jet");
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), "Colour Jet");
    GlobalUnlock(pd.hDevMode);
    ASSERT_NE(pd.hDC, nullptr);
    // Landscape has to reach the returned device context too: wider than high.
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
    DeleteDC(pd.hDC);
    EXPECT_EQ(hooked.front(), UINT(WM_INITDIALOG));
    // Cancel keeps the blocks the caller had.
    HGLOBAL names = pd.hDevNames;
    drive([](HWND) {}, IDCANCEL);
    pd.Flags = PD_PRINTSETUP;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDevNames, names);
    // The caller owns both blocks and frees them.
    GlobalFree(pd.hDevNames);
    GlobalFree(pd.hDevMode);
    // The printer list is not part of the fixture, so the test empties it itself.
    platform_test::set_printers({});
}

// data is the lParam of the BROWSEINFO, here a vector whose first entry is the start folder;
// refused names are added behind it. The vector must therefore hold an entry before the dialogue
// opens.
int start_folder_callback(HWND dlg, UINT msg, LPARAM lp, LPARAM data) {
    auto* seen = reinterpret_cast<std::vector<std::string>*>(data);
    if (msg == BFFM_INITIALIZED)
        SendMessage(dlg, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(seen->front().c_str()));
    if (msg == BFFM_VALIDATEFAILED) {
        seen->push_back(std::string("invalid ") + reinterpret_cast<const char*>(lp));
        return 1; // keep the dialogue open
    }
    return 0;
}

TEST_F(CommDlg, TheFolderBrowserStartsWhereAskedAndValidatesTypedFolders) {
    std::vector<std::string> seen{dir_};
    char name[MAX_PATH] = "";
    BROWSEINFO bi{};
    bi.pszDisplayName = name;
    bi.lpszTitle = "Choose a folder";
    bi.ulFlags = BIF_NEWDIALOGSTYLE | BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    bi.lpfn = start_folder_callback;
    bi.lParam = reinterpret_cast<LPARAM>(&seen);
    std::vector<std::string> listed;
    drive([&](HWND dlg) {
        listed = items(dlg, lst1);
        SetDlgItemText(dlg, edt1, "nowhere");
        press(dlg, IDOK); // refused by the callback
        SetDlgItemText(dlg, edt1, "sub");
    });
    // The caller owns the returned list and frees it with CoTaskMemFree once the path is read.
    LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    CoTaskMemFree(pidl);
    EXPECT_EQ(std::string(path), dir_ + "/sub");
    EXPECT_STREQ(name, "sub");
    // Only folders are listed, the way up first; the files SetUp wrote do not appear.
    EXPECT_EQ(listed, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(seen.back(), "invalid nowhere");
    // Make New Folder, then OK on it.
    seen = {dir_};
    // The steps type no name, so the OK that follows must return the folder just made.
    drive([](HWND dlg) { press(dlg, psh1); });
    pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    SHGetPathFromIDList(pidl, path);
    CoTaskMemFree(pidl);
    EXPECT_EQ(std::string(path), dir_ + "/New Folder");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    drive([](HWND) {}, IDCANCEL);
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
}

} // namespace
