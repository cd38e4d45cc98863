// The key map (assigning, the settings, key map files, aliases, key names on the menu) and the
// menu object (bound check marks and radio groups, recent files, mnemonics), on their own and in
// the running program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/registry.h"
#include "core/strtable.h"
#include "editor/cmdinfo.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/winres.h"
#include "view/viewstate.h"

namespace {

// Runs key maps against a small command table and menu objects against a hidden window that is
// never shown. The KeyMap tests build a KEYMAP by hand, pass it through validation, the settings
// or a text file, and ask which command has which key. The Menus tests hang a menu on the window
// with set_menu, let a MENUBAR or KEYMAP work on it, and read the result back through Win32 calls
// by command id. They share the window and a settings key that is emptied of key and recent-file
// entries before each test. The last test queues its steps first and calls run() at the end, so
// its checks happen while the editor is up.
CMDINFO info(uint16_t context, uint16_t code, const char* name, uint16_t flags = 0, int32_t alias_of = -1) {
    CMDINFO c;
    c.context = context;
    c.command = code;
    c.code = code;
    c.name = name;
    c.flags = flags;
    c.alias_of = alias_of;
    return c;
}

// Main context: New 0x10, Open 0x11, Redraw 0x30, an alias of Redraw 0x31; drag context:
// Rotate 0x114; another family: 0x200 "File New" of the same name as 0x10.
CMDINFOTABLE table() {
    // The 2 in the alias row is the index of "View Redraw" in this list, counted from 0, so
    // inserting a row before it means changing that number too.
    return {info(0x100, 0x10, "File New"),     info(0x100, 0x11, "File Open"),
            info(0x100, 0x30, "View Redraw"),  info(0x100, 0x31, "View Redraw Again", CMDINFO_ALIAS, 2),
            info(0x110, 0x114, "Drag Rotate"), info(0x200, 0x10, "File New")};
}

// Modifier bits are combined with a virtual key code into one key value: CTRL | 'N' is 0x2204E and
// CTRL | SHIFT | 'O' is 0x3304F, the numbers the tests look for in the settings and in key map
// files.
constexpr int32_t CTRL = 0x22000, SHIFT = 0x11000;

// Gives each test a fresh window without a menu; a test has to call set_menu before it uses
// text(), checked() or a MENUBAR.
class Menus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_dir();
        // The string table module belongs to the whole process, so it is loaded only when nothing
        // has set it yet.
        if (strtable_module() == nullptr) strtable_set_module(LoadLibrary(QUOR_BIN_DIR "/quor.DLL"));
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "MenuTestFrame";
        RegisterClass(&wc);
    }
    void SetUp() override {
        registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\MenuTests");
        // Entries left by an earlier test or an aborted run would otherwise be read back: a
        // MENUBAR loads the recent files when it is constructed.
        settings_delete_key("MRU Files");
        settings_delete_key(KEY_TRANSLATIONS);
        window = CreateWindowEx(0, "MenuTestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // Destroying the window also destroys the menu attached to it with its popups, so set_menu
        // needs no matching clean-up.
        DestroyWindow(window);
        registry_close();
    }
    // A menu bar of popups, each a list of {text, id} (id 0: a separator).
    void set_menu(const std::vector<std::vector<std::pair<const char*, UINT>>>& popups) {
        HMENU bar = CreateMenu();
        int n = 0;
        for (const auto& items : popups) {
            HMENU p = CreatePopupMenu();
            for (const auto& [text, id] : items)
                if (id == 0)
                    AppendMenu(p, MF_SEPARATOR, 0, nullptr);
                else
                    AppendMenu(p, MF_STRING, id, text);
            char title[16];
            // The titles run "&Amenu", "&Bmenu" and so on, which gives each popup its own mnemonic
            // letter.
            std::snprintf(title, sizeof title, "&%cmenu", 'A' + n++);
            AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(p), title);
        }
        SetMenu(window, bar);
    }
    std::string text(uint32_t id) {
        char t[300] = "";
        // The lookup by command also searches the popups. For an id that is not there the buffer
        // keeps its initial empty string.
        GetMenuString(GetMenu(window), id, t, sizeof t, MF_BYCOMMAND);
        return t;
    }
    bool checked(uint32_t id) { return (GetMenuState(GetMenu(window), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    HWND window = nullptr;
};

std::string scratch_file(const std::string& name, const std::string& content) {
    const std::string path = scratch_dir() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the caller gets the path.
    std::ofstream(path) << content;
    return path;
}

} // namespace

TEST(KeyMap, AssigningAKeyTakesItFromTheOtherCommandOfTheFamilyOnly) {
    const CMDINFOTABLE t = table();
    KEYMAP map;
    // add() puts the same key in two families, 0x100 and 0x200, so that the assignment below has
    // one entry to take away and one to leave alone.
    map.add(0x100, 0x10, CTRL | 'N');
    map.add(0x200, 0x10, CTRL | 'N');
    map.prevalidate(t);
    map.assign(0x110, 0x114, CTRL | 'N'); // the drag context is in the main family
    // Command 0 is the answer for a key that has no entry.
    EXPECT_EQ(map.command_for_key(0x100, CTRL | 'N').command, 0);
    EXPECT_EQ(map.command_for_key(0x110, CTRL | 'N').command, 0x114);
    EXPECT_EQ(map.command_for_key(0x200, CTRL | 'N').command, 0x10) << "another family keeps its key";
    // Giving a command a new key moves its entry.
    map.assign(0x110, 0x114, 'R');
    EXPECT_EQ(map.command_for_key(0x110, CTRL | 'N').command, 0);
    EXPECT_EQ(map.entry_for_command(0x110, 0x114).key, 'R');
    map.remove_command(0x110, 0x114);
    map.remove_key(0x200, CTRL | 'N');
    // Two entries were left, 'R' for the drag command and Ctrl+N in context 0x200; one goes by its
    // command and the other by its key.
    EXPECT_EQ(map.count(), 0);
}

TEST(KeyMap, PrevalidatingDropsUnknownCommandsAndGivesAliasesTheirTargetsKey) {
    KEYMAP map;
    map.add(0x100, 0x30, 0x74);       // F5: redraw
    map.add(0x100, 0x77, 0x75);       // a command the information no longer has
    map.add(0x100, 0x31, 0x76);       // an alias's own entry
    // Code 0x10 exists in contexts 0x100 and 0x200 but not in 0x110, so this entry is dropped:
    // context and code must match together.
    map.add(0x110, 0x10, CTRL | 'N'); // a command of another context
    map.prevalidate(table());
    // Of the four entries only the one for 0x30 survives, and the alias 0x31 is given an entry
    // with the same key, replacing its own 0x76.
    ASSERT_EQ(map.count(), 2);
    EXPECT_EQ(map.entry_for_command(0x100, 0x30).key, 0x74);
    EXPECT_EQ(map.entry_for_command(0x100, 0x31).key, 0x74) << "the alias shows its target's key";
    EXPECT_EQ(map.command_for_key(0x100, 0x75).command, 0);
}

TEST_F(Menus, TheUsersKeysGoThroughTheSettingsAndBadValuesAreDropped) {
    const CMDINFOTABLE t = table();
    KEYMAP map;
    map.assign(0x100, 0x10, CTRL | 'N');
    map.assign(0x100, 0x11, CTRL | SHIFT | 'O');
    map.assign(0x110, 0x114, 'R');
    map.save_settings(KEY_TRANSLATIONS);
    char value[64] = "";
    settings_get_string(KEY_TRANSLATIONS, "VERSION", value, sizeof value);
    EXPECT_STREQ(value, "1.0");
    settings_get_string(KEY_TRANSLATIONS, "0100:0011", value, sizeof value);
    // The name is context and code as four hex digits each, the data is the key as eight hex
    // digits, then a comma and a quoted string, empty here.
    EXPECT_STREQ(value, "0003304F,\"\"");
    // A command gone from the information, a name and data that do not match.
    settings_set_string(KEY_TRANSLATIONS, "0100:0077", "00000041,\"\"");
    // A dash in place of the colon spoils the name. The next two entries have good names and bad
    // data: one lacks the number and comma form, the other has "zz" where hex digits belong.
    settings_set_string(KEY_TRANSLATIONS, "0100-0030", "00000074,\"\"");
    settings_set_string(KEY_TRANSLATIONS, "0100:0030", "F5");
    settings_set_string(KEY_TRANSLATIONS, "0100:0031", "zz,\"\"");
    // load_settings takes no table, unlike read_file, so the commands to check against go into the
    // global command_info, which is emptied again right after the load.
    command_info = t;
    KEYMAP back;
    back.load_settings(KEY_TRANSLATIONS);
    command_info.clear();
    // Equality proves both halves: the three saved keys came back and none of the four bad entries
    // added anything.
    EXPECT_TRUE(back.equals(map));
    KEYMAP::delete_settings(KEY_TRANSLATIONS);
    EXPECT_EQ(settings_enum_first(KEY_TRANSLATIONS, 0), nullptr);
}

TEST(KeyMap, AKeyMapFileGoesRoundAndOddLinesAreIgnored) {
    const CMDINFOTABLE t = table();
    KEYMAP map;
    map.add(0x100, 0x10, CTRL | 'N');
    map.add(0x100, 0x30, 0x74);
    map.add(0x110, 0x114, 'R');
    map.add(0x100, 0x99, 'Q'); // not in the information: written as a comment
    const std::string path = scratch_dir() + "/keys.kmf";
    ASSERT_EQ(map.write_file(path.c_str(), t), 1);
    std::ifstream in(path);
    std::string first, line, all;
    // The first line is read apart from the rest because only its fixed beginning is compared.
    std::getline(in, first);
    EXPECT_EQ(first.rfind("; Keymap file generated ", 0), 0u) << first;
    while (std::getline(in, line))
        all += line + "\n";
    EXPECT_NE(all.find("\"File New\"                               (00000100:00000010) = 0002204E"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("; Cannot match (00000100:00000099) = 00000051"), std::string::npos) << all;

    KEYMAP back;
    ASSERT_EQ(back.read_file(path.c_str(), t), 1);
    // "File New" names commands of two contexts: both take the key. The alias follows F5.
    EXPECT_EQ(back.entry_for_command(0x200, 0x10).key, CTRL | 'N');
    EXPECT_EQ(back.entry_for_command(0x100, 0x10).key, CTRL | 'N');
    EXPECT_EQ(back.entry_for_command(0x100, 0x31).key, 0x74);
    EXPECT_EQ(back.entry_for_command(0x110, 0x114).key, 'R');
    // Three usable lines become five entries: "File New" counts twice, "View Redraw" brings its
    // alias, and "Drag Rotate" counts once. The line for 0x99 starts with a semicolon and is
    // skipped.
    EXPECT_EQ(back.count(), 5);

    // Only two of these lines count: leading blanks, an odd text in the parentheses and words
    // after the number are tolerated. An unquoted name, a value that is not hex and a name of 150
    // characters are not.
    const std::string odd = scratch_file("odd.kmf", "; a comment\n"
                                                    "plain text = 41\n"
                                                    "  \"File Open\" (x) = 0002204F\n"
                                                    "\"View Redraw\" = not hex\n"
                                                    "\"" +
                                                        std::string(150, 'x') +
                                                        "\" = 41\n"
                                                        "\"Drag Rotate\" = 52 trailing\n");
    ASSERT_EQ(back.read_file(odd.c_str(), t), 1);
    // The map held five entries before this read, so reading a file replaces the content instead
    // of adding to it.
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(back.entry_for_command(0x100, 0x11).key, CTRL | 'O');
    EXPECT_EQ(back.entry_for_command(0x110, 0x114).key, 'R');
    EXPECT_EQ(back.read_file((scratch_dir() + "/missing/none.kmf").c_str(), t), 0);
}

TEST_F(Menus, KeyNamesReplaceTheTextsAfterTheTab) {
    // The three items cover a key text to be replaced, one to be added where there was no tab, and
    // one to be removed because the map has no key for 0x30.
    set_menu({{{"&New\tCtrl+Q", 0x10}, {"&Open", 0x11}, {"&Redraw\tF9", 0x30}}});
    KEYMAP map;
    map.add(0x100, 0x10, CTRL | 'N');
    map.add(0x100, 0x11, CTRL | SHIFT | 'O');
    map.put_keys_on_menu(0x100, GetMenu(window));
    EXPECT_EQ(text(0x10), "&New\tCtrl+N");
    EXPECT_EQ(text(0x11), "&Open\tCtrl+Shift+O");
    EXPECT_EQ(text(0x30), "&Redraw") << "an item without a key loses its key text";
    EXPECT_EQ(key_text(CTRL | 0x121), "Ctrl+Page-Up");
}

TEST_F(Menus, PrefixedItemsBindCheckMarksAndRadioGroups) {
    // "T," marks a toggle, "t," a read-only toggle and "G" a radio group. The items of a group
    // share the low 12 bits of their id and carry their index above them: 0x203b is index 2 of
    // command 0x3b.
    set_menu({{{"T,&One", 0x34}, {"t,&Two", 0x36}, {"Plain, with a comma", 0x30}},
              {{"G,&Small", 0x3b},
               {"G,&Medium", 0x103b},
               {"G,&Large", 0x203b},
               {"x", 0},
               {"G4,Four", 0x50},
               {"G7,Seven", 0x1050},
               {"y", 0},
               {"G*,&A", 0x60},
               {"G,&B", 0x1060}}});
    int32_t one = 0, two = 1, size = 2, fours = 0, starred = 0;
    const int32_t values[] = {10, 20};
    // The variables are matched to the prefixed items and groups in menu order, so the two orders
    // must agree. The last element binds no variable: it supplies the values for the "G*" group.
    MENUBAR menu(window, {{&one}, {&two}, {&size}, {&fours}, {&starred}, {nullptr, values}});
    // Six elements give five bindings, since the value list is not one of its own.
    ASSERT_EQ(menu.bindings().size(), 5u);
    EXPECT_EQ(text(0x34), "&One");
    EXPECT_EQ(text(0x30), "Plain, with a comma") << "a comma after no prefix stays";
    // The marks are set from the variables when a popup opens: size is 2, so 0x203b is checked and
    // 0x3b is not.
    menu.on_popup(nullptr);
    EXPECT_FALSE(checked(0x34));
    EXPECT_TRUE(checked(0x36));
    EXPECT_TRUE(checked(0x203b));
    EXPECT_FALSE(checked(0x3b));

    EXPECT_EQ(menu.item_chosen(0x34), 0x34u);
    EXPECT_EQ(one, 1);
    // Choosing an item updates its mark at once, without another on_popup.
    EXPECT_TRUE(checked(0x34));
    EXPECT_EQ(menu.item_chosen(0x36), 0x36u) << "a read-only toggle leaves it to the command";
    EXPECT_EQ(two, 1);
    EXPECT_EQ(menu.item_chosen(0x103b), 0x3bu) << "a radio item answers its command without parameter";
    EXPECT_EQ(size, 1);
    EXPECT_TRUE(checked(0x103b));
    EXPECT_FALSE(checked(0x203b));
    menu.item_chosen(0x1050);
    // A number after the G is the value that item stores, in place of its index: "G7" stores 7
    // although it is item 1.
    EXPECT_EQ(fours, 7);
    menu.item_chosen(0x50);
    EXPECT_EQ(fours, 4);
    menu.item_chosen(0x1060);
    // Item 1 of the starred group stores values[1], which is 20.
    EXPECT_EQ(starred, 20);

    // Replaces both the text and the stored value of item 1 in the group, so choosing it now sets
    // size to 9 where it set 1 before.
    menu.set_bound_texts(0x3b, 1, "Snap 5.0 th", 9);
    EXPECT_EQ(text(0x103b), "Snap 5.0 th");
    menu.item_chosen(0x103b);
    EXPECT_EQ(size, 9);
}

TEST_F(Menus, ARadioGroupOfMoreThanSixteenItemsIsRefused) {
    std::vector<std::pair<const char*, UINT>> items;
    // Indexes 0 to 15 fit in the four bits above a 12-bit command in a 16-bit id; the seventeenth
    // item gets 0x10040, which does not.
    for (UINT i = 0; i < 17; ++i)
        items.emplace_back("G,item", 0x40 | i << 12);
    items.emplace_back("T,After", 0x41);
    set_menu({items});
    int32_t group = 0, after = 0;
    MENUBAR menu(window, {{&group}, {&after}});
    // The refused group still uses up its variable, so the toggle is bound to the second one, as
    // the check on after shows.
    ASSERT_EQ(menu.bindings().size(), 1u) << "only the toggle after the group";
    menu.item_chosen(0x40 | 16u << 12);
    EXPECT_EQ(group, 0);
    menu.item_chosen(0x41);
    EXPECT_EQ(after, 1);
}

TEST_F(Menus, RecentFilesKeepTenMostRecentFirstInTheFileMenuAndTheSettings) {
    set_menu({{{"&New", 0x10}, {"x", 0}, {"E&xit", 0x16}}});
    settings_set_string("MRU Files", "0", "/boards/kept.lyt");
    settings_set_string("MRU Files", "1", std::string(600, 'a').c_str()); // too long: dropped
    settings_set_string("MRU Files", "2", "");
    {
        MENUBAR menu(window);
        ASSERT_EQ(menu.recent_count(), 1);
        // With the file from the settings these make eleven, so kept.lyt falls off the end and b9
        // stands first.
        for (int i = 0; i < 10; ++i)
            menu.add_recent(("/boards/b" + std::to_string(i) + ".lyt").c_str());
        EXPECT_EQ(menu.recent_count(), 10);
        EXPECT_STREQ(menu.recent(0), "/boards/b9.lyt");
        EXPECT_STREQ(menu.recent(9), "/boards/b0.lyt") << "the eleventh file drops the oldest";
        // A file already listed moves to the front and is not added again. The order becomes b3,
        // b9, b8, b7, b6, so position 4 is b6 and the count stays 10.
        menu.add_recent("/boards/b3.lyt");
        EXPECT_STREQ(menu.recent(0), "/boards/b3.lyt");
        EXPECT_STREQ(menu.recent(4), "/boards/b6.lyt");
        EXPECT_EQ(menu.recent_count(), 10);
        // New, separator, ten files, separator, Exit.
        HMENU file = GetSubMenu(GetMenu(window), 0);
        ASSERT_EQ(GetMenuItemCount(file), 14);
        EXPECT_EQ(GetMenuItemID(file, 2), 0x1Du);
        // Recent files use one command, 0x1D, with the list index from bit 12 up: the tenth is
        // 0x901D.
        EXPECT_EQ(GetMenuItemID(file, 11), 0x1Du | 9u << 12);
        EXPECT_EQ(text(0x1D), "&1  /boards/b3.lyt");
        // The tenth file has the digit 0 as its mnemonic, so that each one keeps a single key.
        EXPECT_EQ(text(0x1D | 9u << 12), "&0  /boards/b0.lyt");
        EXPECT_NE(GetMenuState(file, 12, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    }
    char value[64] = "";
    settings_get_string("MRU Files", "0", value, sizeof value);
    EXPECT_STREQ(value, "/boards/b3.lyt");
    // The window's menu still shows the ten files of the first object, so a second MENUBAR has to
    // recognise that block.
    MENUBAR again(window);
    EXPECT_EQ(again.recent_count(), 10);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(window), 0)), 14)
        << "the block is rebuilt, not added twice";
}

TEST_F(Menus, MnemonicsOfTheMenuBar) {
    set_menu({{{"&New", 0x10}}, {{"&Open", 0x11}}});
    // The letters come back in lower case and in menu order, while the lookup below accepts a
    // capital and answers the title without its ampersand.
    EXPECT_EQ(menu_mnemonics(GetMenu(window)), "ab");
    EXPECT_EQ(menu_item_for_mnemonic(GetMenu(window), 'B', 1), "Bmenu");
    EXPECT_EQ(menu_item_for_mnemonic(GetMenu(window), 'z', 1), "");
}

TEST_F(EditorRun, TheViewMenusOptionsFollowTheirItemsAndTheSnapItemsTheUnits) {
    const std::string board = sample_copy("menus");
    auto item = [](uint32_t id) {
        char t[200] = "";
        GetMenuString(GetMenu(main_window()), id, t, sizeof t, MF_BYCOMMAND);
        return std::string(t);
    };
    // Declared outside the steps because the lambdas fill them by reference and they are compared
    // after run() has returned.
    std::string imperial, metric;
    step([&] {
        // Starts from imperial units whatever was set before, since the first text read depends on
        // it.
        view_state.metric_units = 0;
        imperial = item(0x103b);
        EXPECT_TRUE(platform_test::pick_menu_item(main_window(), 0x103b));
    });
    step([&] {
        EXPECT_EQ(pcb_editor.grid_index, 1) << "Snap 2 picked";
        // 5.0 thou at 2540 board units per thou is 12700.
        EXPECT_EQ(pcb_editor.snap_grid, 12700);
        EXPECT_TRUE(platform_test::pick_menu_item(main_window(), 0x34));
    });
    step([&] {
        EXPECT_EQ(view_state.metric_units, 1);
        EXPECT_EQ(pcb_editor.grid_index, 1) << "the grid stays";
        // Index 1 now selects from the metric grids: 0.500 mm is 50000 board units.
        EXPECT_EQ(pcb_editor.snap_grid, 50000);
        metric = item(0x103b);
        EXPECT_NE(GetMenuState(GetMenu(main_window()), 0x34, MF_BYCOMMAND) & MF_CHECKED, 0u);
        // The key of the key map does the same as the item.
        post_command(0x34);
    });
    // A posted command is handled only after the step that posted it, so its effect is checked in
    // the next one. This second toggle brings the units back to imperial.
    step([&] {
        EXPECT_EQ(view_state.metric_units, 0);
        EXPECT_EQ(item(0x3f), "Zoom &All\tHome");
    });
    EXPECT_EQ(run("/Q " + board), 0);
    EXPECT_EQ(imperial, "Snap 5.0 th");
    EXPECT_EQ(metric, "Snap 0.500 mm");
}
