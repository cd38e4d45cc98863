// The key-assignment form in the running program: a key assigned to a command is taken from the
// command that had it, OK stores the map and relabels the menu, Cancel puts the map back, and the
// keys that shadow the menu's mnemonics or the help key are warned about.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/registry.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editorfixture.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/keyedit.h"
#include "forms/selector.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winuser.h"

namespace {

constexpr int ID_COMMANDS = 302, ID_KEY = 304, ID_ASSIGN = 310, ID_UNASSIGN = 311;
constexpr int ALERT_TEXT_ID = 101, ALERT_BTN1_ID = 16;
constexpr int32_t CTRL_O = 0x2204F, CTRL_Q = 0x22051, ALT_F = 0x44046, F1 = 0x70;
constexpr int32_t CMD_NEW = 0x10, CMD_OPEN = 0x11, CMD_SAVE = 0x12, CTRL_S = 0x22053;

// Selects the listed command whose text starts with the name.
bool choose_command(FORM& form, const char* name) {
    auto* list = dynamic_cast<SELECTOR*>(form.control_by_name("CMDS"));
    if (list == nullptr) return false;
    for (int i = 0; i < list->count(); ++i)
        if (std::strncmp(list->item_text(i), name, std::strlen(name)) == 0) {
            list->select(i);
            SendMessage(form.hwnd, DM_LBSELCHANGE, ID_COMMANDS, i);
            return true;
        }
    return false;
}

// A key typed into the key edit.
void type_key(FORM& form, int32_t key) {
    auto* edit = dynamic_cast<KEYEDIT*>(form.control_by_name("KEY"));
    ASSERT_NE(edit, nullptr);
    edit->set_key(static_cast<uint32_t>(key));
    SendMessage(form.hwnd, DM_KEYASSIGNED, ID_KEY, key);
}

void click(FORM& form, int id) {
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, id)));
}

} // namespace

TEST_F(EditorRun, TheKeyFormAssignsTakesKeysAwayStoresOnOkAndPutsBackOnCancel) {
    std::vector<std::string> warnings;
    std::function<void(FORM&)> work;
    set_form_test_driver([&](FORM& form) {
        if (std::strcmp(form.template_name, "ALERTFORM") == 0) {
            char text[1024] = "";
            GetDlgItemText(form.hwnd, ALERT_TEXT_ID, text, sizeof text);
            warnings.emplace_back(text);
            PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ALERT_BTN1_ID, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(form.hwnd, ALERT_BTN1_ID)));
            return;
        }
        if (std::strcmp(form.template_name, "edit_keyboard_map") != 0 || !work) {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        work(form);
    });
    bool enabled_unassign = false;
    std::string new_item;
    step([&] {
        work = [&](FORM& form) {
            ASSERT_TRUE(choose_command(form, "File New"));
            // Ctrl+O belongs to Open: New takes it, Open is left without a key.
            type_key(form, CTRL_O);
            click(form, ID_ASSIGN);
            enabled_unassign = IsWindowEnabled(GetDlgItem(form.hwnd, ID_UNASSIGN)) != 0;
            platform_test::pump_messages();
            platform_test::save_window_image(form.hwnd, artifact("keymap_form.png"));
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        };
        post_command(0x9F);
    });
    step([&] {
        EXPECT_EQ(key_map.entry_for_command(0x100, CMD_NEW).key, CTRL_O);
        EXPECT_EQ(key_map.entry_for_command(0x100, CMD_OPEN).key, 0);
        EXPECT_TRUE(enabled_unassign);
        char stored[64] = "";
        settings_get_string(KEY_TRANSLATIONS, "0100:0010", stored, sizeof stored);
        EXPECT_STREQ(stored, "0002204F,\"\"");
        char item[128] = "";
        GetMenuString(GetMenu(main_window()), CMD_NEW, item, sizeof item, MF_BYCOMMAND);
        new_item = item;
        // Changed and then cancelled: the map is as it was.
        warnings.clear();
        work = [&](FORM& form) {
            ASSERT_TRUE(choose_command(form, "File New"));
            type_key(form, CTRL_Q);
            click(form, ID_ASSIGN);
            EXPECT_EQ(key_map.entry_for_command(0x100, CMD_NEW).key, CTRL_Q);
            // Keys that shadow a menu's mnemonic or the help key are warned about.
            type_key(form, ALT_F);
            type_key(form, F1);
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        };
        post_command(0x9F);
    });
    step([&] {
        EXPECT_EQ(key_map.entry_for_command(0x100, CMD_NEW).key, CTRL_O);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("File"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[1].find("F1"), std::string::npos) << warnings[1];
        // A default key taken away stays away when the keys are read again.
        work = [&](FORM& form) {
            ASSERT_TRUE(choose_command(form, "File Save"));
            click(form, ID_UNASSIGN);
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        };
        post_command(0x9F);
    });
    step([&] {
        EXPECT_EQ(key_map.entry_for_command(0x100, CMD_SAVE).command, 0);
        EXPECT_EQ(key_map.command_for_key(0x100, CTRL_S).command, 0);
        EXPECT_EQ(key_map.entry_for_command(0x100, CMD_NEW).key, CTRL_O);
    });
    EXPECT_EQ(run("/Q " + sample_copy("keyform")), 0);
    EXPECT_NE(new_item.find("\tCtrl+O"), std::string::npos) << new_item;
}

TEST_F(EditorRun, TheKeyFormsLinesAndButtonsLieApart) {
    struct PLACED {
        int id;
        RECT r;
    };
    std::vector<PLACED> shown;
    set_form_test_driver([&](FORM& form) {
        if (std::strcmp(form.template_name, "edit_keyboard_map") == 0) {
            for (HWND c = GetWindow(form.hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r{};
                if (IsWindowVisible(c) && GetWindowRect(c, &r)) shown.push_back({GetDlgCtrlID(c), r});
            }
            platform_test::save_window_image(form.hwnd, artifact("keymap_form_layout.png"));
        }
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    step([&] { post_command(0x9F); });
    EXPECT_EQ(run("/Q " + sample_copy("keylayout")), 0);
    ASSERT_GT(shown.size(), 10u);
    // The hint and status lines are long texts: they must not lie over OK or any other control.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT both{};
            EXPECT_FALSE(IntersectRect(&both, &shown[i].r, &shown[j].r))
                << "controls " << shown[i].id << " and " << shown[j].id << " overlap";
        }
}
