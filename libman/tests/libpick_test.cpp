// The browse form of the picker panes: the suffixes of part names, the libraries, the filter by
// suffix, the picks handed to the pane and what the form remembers for the next opening.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/registry.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/selector.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/tests/libfixture.h"
#include "libman/libpick.h"
#include "libman/libpicktarget.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"
#include "platform/commctrl.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"

namespace {

using NAMES = std::vector<std::string>;

// The library lies in a scratch file, and the seven names cover a dot, no dot, two dots, a pair
// differing in case, brackets and a $ prefix.
TEST(LIBPICK, SuffixesAreTheTextsAfterTheFirstDotAfterNormal) {
    const std::string path = new_library("suffixes.lib", 0, 20);
    LIBRARY library;
    ASSERT_EQ(library.open(path.c_str(), package_type, 0, 0), 1);
    for (const char* n : {"R0805.hv", "R0805", "C1.AXIAL", "C2.axial", "[PIN.X]", "$MKR.Z", "Q.a.b"})
        library.add(n, make_block(n, "").data());
    // Seven names give five entries. AXIAL and axial count as one, Q.a.b is cut at its first dot
    // and R0805 falls under Normal. [PIN.X] adds nothing here, although name_suffix finds X in it
    // below. After Normal the order ignores case: a.b stands before AXIAL.
    EXPECT_EQ(library_suffixes(library, ""), (NAMES{"Normal", "a.b", "AXIAL", "hv", "Z"}));
    // With a prefix given, just $MKR.Z is looked at. Normal still heads the list although that
    // name has a dot.
    EXPECT_EQ(library_suffixes(library, "$MKR"), (NAMES{"Normal", "Z"}));
    struct CASE {
        const char* name;
        const char* suffix;
    } cases[] = {{"R0805", "Normal"}, {"R0805.HV", "HV"}, {"[PIN.X]", "X"}, {"Q.a.b", "a.b"}};
    for (const CASE& c : cases)
        EXPECT_EQ(name_suffix(c.name), c.suffix) << c.name;
}

// Stands in for a picker pane and records what the form hands over. Entry i of picks and entry i
// of libraries come from the same call, so the two vectors must grow together.
class PANE : public LIBPICKTARGET {
public:
    // The name is copied into a string because the tests read it after the form has closed. The
    // library is kept as a bare pointer that the pane does not own, enough to compare with the
    // fixture's library.
    void set_pick(const char* name, int32_t, LIBRARY* library, HWND) override {
        picks.emplace_back(name);
        libraries.push_back(library);
    }
    // Counted instead of flagged, so that a form telling the pane twice fails the tests, which
    // expect exactly 1.
    void notify_pick() override { ++ended; }
    NAMES picks;
    std::vector<LIBRARY*> libraries;
    int ended = 0;
};

// Runs a pick form modally with the arguments a picker pane gives it.
void run_pick_form(const char* name, PANE& pane, LIBCACHE& cache, const char* settings) {
    // The pane is converted to its base class first, so that FORMARG is given a LIBPICKTARGET* and
    // not a PANE*.
    LIBPICKTARGET* target = &pane;
    LIBCACHE* part_cache = &cache;
    // The arguments go by position. The count 5 passed to run below must be changed together with
    // this array.
    const FORMARG items[] = {FORMARG(target), FORMARG(part_cache), FORMARG(""), FORMARG(settings),
                             FORMARG("")};
    // The form is made with no arguments and gets them in run. A failed ASSERT leaves this helper
    // alone: the calling test goes on and then fails on what the form should have recorded.
    FORM form(nullptr, name, 0, nullptr, FORMARGLIST{});
    ASSERT_NE(form.hwnd, nullptr);
    // Modal: the steps a test registered run inside this call, and it returns once the form is
    // closed. Callers therefore read their captured values after it.
    form.run(FORMARGLIST{items, 5});
}

// Adds two dotted names to the left library, giving it a suffix list, while the right one keeps
// its single name without a dot. The tests register their steps first and then call run_form.
class PICKFORM : public TWOLIBRARIES {
protected:
    PICKFORM() : TWOLIBRARIES("pickform") {}
    void SetUp() override {
        // Must come first: it opens the settings file, scans the set and sets left, which is used
        // below.
        TWOLIBRARIES::SetUp();
        ASSERT_TRUE(start_forms_toolkit());
        register_libman_forms();
        // Both names are added through the set's own LIBRARY object after the scan, so the form
        // meets them when it lists that library.
        left->add("R0805.HV", block("high voltage").data());
        left->add("R0603.LV", block("low voltage").data());
        steps.install();
    }
    void run_form(const char* name = "LIB_PICK") { run_pick_form(name, pane, cache, "Pick Test Settings"); }
    static HWND list(FORM& form, const char* name) { return form.control_by_name(name)->hwnd; }
    // LB_SETCURSEL tells the parent nothing, so the message the form reacts to is sent by hand
    // with the list's control id. Without it the row would change and the dependent lists would
    // stay as they were.
    static void select(FORM& form, const char* name, int row) {
        SendMessage(list(form, name), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessage(form.hwnd, DM_LBSELCHANGE, static_cast<WPARAM>(GetDlgCtrlID(list(form, name))), 0);
    }
    // Compares without regard to case and gives -1 when no row matches. In select a -1 would clear
    // the selection, because LB_SETCURSEL takes it so.
    static int row_of(FORM& form, const char* name, const std::string& text) {
        const NAMES rows = list_rows(list(form, name));
        for (size_t i = 0; i < rows.size(); ++i)
            if (strcasecmp(rows[i].c_str(), text.c_str()) == 0) return static_cast<int>(i);
        return -1;
    }

    FORMSTEPS steps;
    PANE pane;
    // The cache keeps working with the set of the base class. Base members are built before this
    // one and destroyed after it, so the address holds for the cache's whole life.
    LIBCACHE cache{10, PACKAGE::create, &set};
};

} // namespace

// The step copies the lists at each stage into locals, and the comparisons wait until the form has
// closed. One part is picked by double click and one by Return, to show that both ways reach the
// pane.
TEST_F(PICKFORM, TheLibrariesSuffixesAndPartsAreListedAndEachPickGoesToThePane) {
    NAMES libraries, suffixes, parts, filtered, right_parts;
    // Each flag starts at the opposite of what is expected, so the test also fails if the step
    // never runs.
    bool suffixes_shown = false, suffixes_shown_right = true;
    steps.on("LIB_PICK", [&](FORM& form) {
        libraries = list_rows(list(form, "LIBLIST"));
        select(form, "LIBLIST", row_of(form, "LIBLIST", "left"));
        suffixes = list_rows(list(form, "EXTLIST"));
        suffixes_shown = IsWindowVisible(list(form, "EXTLIST")) != FALSE;
        parts = list_rows(list(form, "OBJLIST"));
        // Without "HV" its part is not listed.
        HWND ext = list(form, "EXTLIST");
        // LB_SETSEL takes the state in wParam and the row in lParam, for a list with multiple
        // selection. A row of -1 would deselect all rows, which the later check for R0603.LV would
        // catch.
        SendMessage(ext, LB_SETSEL, FALSE, row_of(form, "EXTLIST", "HV"));
        SendMessage(form.hwnd, DM_LBSELCHANGE, static_cast<WPARAM>(GetDlgCtrlID(ext)), -1);
        filtered = list_rows(list(form, "OBJLIST"));
        const int objlist = GetDlgCtrlID(list(form, "OBJLIST"));
        select(form, "OBJLIST", row_of(form, "OBJLIST", "DIP14"));
        SendMessage(form.hwnd, DM_LBDBLCLK, static_cast<WPARAM>(objlist), 0);
        select(form, "OBJLIST", row_of(form, "OBJLIST", "C0603"));
        // The control id is in the low word and the key in the high word. This is the second pick,
        // with no double click involved.
        SendMessage(form.hwnd, DM_LBKEYUP, MAKEWPARAM(objlist, VK_RETURN), 0);
        // Lets the queued paint messages run before the window is saved as an image.
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lib_pick.png")));
        // Chosen last on purpose: the library current at closing is the one expected under First
        // Library.
        select(form, "LIBLIST", row_of(form, "LIBLIST", "right"));
        suffixes_shown_right = IsWindowVisible(list(form, "EXTLIST")) != FALSE;
        right_parts = list_rows(list(form, "OBJLIST"));
        // Posted, not sent, so that this step returns before the form begins to close.
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form();
    EXPECT_EQ(libraries.size(), 2u);
    EXPECT_EQ(suffixes, (NAMES{"Normal", "HV", "LV"}));
    EXPECT_TRUE(suffixes_shown);
    EXPECT_NE(std::find(parts.begin(), parts.end(), "R0805.HV"), parts.end());
    // The two checks belong together: the part with HV is gone, and the one with LV is still
    // there, so one suffix was filtered out and not all of them.
    EXPECT_EQ(std::find(filtered.begin(), filtered.end(), "R0805.HV"), filtered.end());
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), "R0603.LV"), filtered.end());
    EXPECT_FALSE(suffixes_shown_right) << "a library whose names have no '.' shows no suffix list";
    EXPECT_EQ(right_parts, (NAMES{"R0805"}));
    EXPECT_EQ(pane.picks, (NAMES{"DIP14", "C0603"}));
    // Stops the test here if a pick is lacking, since the next line indexes the vector.
    ASSERT_EQ(pane.libraries.size(), 2u);
    EXPECT_EQ(pane.libraries[0], left);
    EXPECT_EQ(pane.ended, 1) << "closing ends picking";
    char first[64] = "";
    settings_get_string("Pick Test Settings", "First Library", first, sizeof first);
    EXPECT_STREQ(first, "right") << "remembered for the next opening";
    // The default asked for is 1, so a 0 can come only from the file: the deselected suffix is
    // stored under its own name.
    EXPECT_EQ(settings_get_int("Pick Test Settings", "HV", 1), 0);
}

// Selecting a row is not a pick. The step selects the script and cancels, so the pane gets no name
// but is still told once that picking ended.
TEST_F(PICKFORM, ThePackageFormShowsAPinoutScriptAndNoPackageInItsSecondPreview) {
    bool split = false;
    steps.on("LIB_DVCPICK", [&](FORM& form) {
        select(form, "LIBLIST", row_of(form, "LIBLIST", "left"));
        select(form, "OBJLIST", row_of(form, "OBJLIST", "[PINOUT]"));
        RECT preview, alternative;
        GetWindowRect(list(form, "PREVIEW"), &preview);
        GetWindowRect(list(form, "ALTVIEW"), &alternative);
        // Both rectangles are in screen coordinates, so they compare directly: the second preview
        // begins at or below the bottom of the first and shares its left edge.
        split = preview.bottom <= alternative.top && preview.left == alternative.left;
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lib_dvcpick.png")));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form("LIB_DVCPICK");
    EXPECT_TRUE(split) << "the second preview stands below the first";
    EXPECT_TRUE(pane.picks.empty());
    EXPECT_EQ(pane.ended, 1);
}

namespace {

// Runs the search form over one library whose parts carry index texts. The set, the settings file
// and the current folder are made anew for each test, so stored limits and column flags do not
// pass from one test to the next.
class SEARCHFORM : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(start_forms_toolkit());
        register_libman_forms();
        folder = scratch_subdir("searchform");
        // Clears libraries and settings left by an earlier run. It has to happen before the folder
        // becomes the current one and before the settings file is opened in it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        old_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        registry_open_file((folder + "/QUOR.DAT").c_str());
        write_new_library(folder + "/index.lib", package_type, 0, 20);
        set.scan(folder.c_str(), package_type);
        // search(0) below needs this one entry, so a set without it ends the setup here.
        ASSERT_EQ(set.search_count(), 1);
        LIBRARY& library = set.search(0)->library;
        // SN7400 and SN7402 share the words quad and gate, R0805 is the one Passive part, and
        // LOOSE has no index text. The expected counts in the tests rest on these four.
        struct PART {
            const char* name;
            const char* properties;
        } parts[] = {
            {"SN7400", "*INDEX\nCAT=IC\nTYPE=DIP\nDESC=Quad NAND gate\n"},
            {"SN7402", "*INDEX\nCAT=IC\nTYPE=DIP\nDESC=Quad NOR gate\n"},
            {"R0805", "*INDEX\nCAT=Passive\nTYPE=SMD\nDESC=Chip resistor\n"},
            {"LOOSE", ""},
        };
        for (const PART& p : parts)
            library.add(p.name, make_block(p.name, p.properties).data());
        steps.install();
    }
    void TearDown() override {
        set.close();
        registry_close();
        std::filesystem::current_path(old_folder);
    }
    void run_form() { run_pick_form("LIB_NEWPKGPICK", pane, cache, "Search Test Settings"); }
    static HWND control(FORM& form, const char* name) { return form.control_by_name(name)->hwnd; }
    // Without enter the form is told only that the text changed, and the search waits for a pause.
    // With enter a Return from the edit follows, which makes the form search at once, so the
    // results can be read on the next line.
    static void keywords(FORM& form, const char* text, bool enter) {
        HWND edit = control(form, "KWDS");
        SetWindowText(edit, text);
        SendMessage(form.hwnd, DM_TEXTCHANGED, static_cast<WPARAM>(GetDlgCtrlID(edit)), 0);
        if (enter) SendMessage(form.hwnd, DM_CHAR, MAKEWPARAM(GetDlgCtrlID(edit), VK_RETURN), 0);
    }
    static LISTVIEW* results(FORM& form) { return dynamic_cast<LISTVIEW*>(form.control_by_name("RES")); }
    // The names listed, or the text the empty list shows.
    static NAMES rows(FORM& form) {
        LISTVIEW* list = results(form);
        NAMES names;
        for (int i = 0; i < list->item_count(); ++i)
            names.emplace_back(list->item_text(i, 0));
        // An empty list yields one entry, its message, so a size of 1 does not by itself mean one
        // part. The tests compare the texts for that reason.
        if (names.empty() && list->empty_text() != nullptr) names.emplace_back(list->empty_text());
        return names;
    }
    // Reads the titles from the header control itself, so they are what the user sees, in column
    // order.
    static NAMES headers(FORM& form) {
        HWND header = reinterpret_cast<HWND>(SendMessage(results(form)->hwnd, LVM_GETHEADER, 0, 0));
        NAMES names;
        for (int i = 0; i < results(form)->column_count(); ++i) {
            char text[64] = "";
            HDITEM item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            // The buffer size counts the closing zero, so a title of up to 63 characters arrives
            // whole.
            item.cchTextMax = sizeof text;
            SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            names.emplace_back(text);
        }
        return names;
    }
    static std::string caption(FORM& form) { return window_text(control(form, "RESTEXT")); }

    LIBMANLOG log;
    FORMSTEPS steps;
    std::string folder;
    std::filesystem::path old_folder;
    LIBSET set{10, 1};
    // Declared after set because it takes its address: members are built in this order and
    // destroyed in reverse.
    LIBCACHE cache{10, PACKAGE::create, &set};
    PANE pane;
};

} // namespace

// Six snapshots of caption and rows are taken in one run of the form, and seen[0] to seen[5]
// follow the order of the push_back calls.
TEST_F(SEARCHFORM, KeywordsAndFiltersFindPartsAndTooManyResultsListNothing) {
    struct SEEN {
        std::string caption;
        NAMES rows;
    };
    std::vector<SEEN> seen;
    NAMES categories;
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        seen.push_back({caption(form), rows(form)}); // no criteria
        categories = combo_rows(control(form, "CAT"));
        keywords(form, "quad", false);
        // No message loop runs between the typing and this snapshot, so the delayed search has had
        // no chance to start.
        seen.push_back({caption(form), rows(form)}); // typing: not searched yet
        keywords(form, "quad", true);
        seen.push_back({caption(form), rows(form)});
        keywords(form, "zzz", true);
        seen.push_back({caption(form), rows(form)});
        // The form reads the limit at each search, not just on opening. Reaching it is already too
        // many: gate matches two parts, and with a limit of 2 nothing is listed.
        settings_set_int("Search Test Settings", "Maximum Results", 2);
        keywords(form, "gate", true);
        seen.push_back({caption(form), rows(form)});
        settings_set_int("Search Test Settings", "Maximum Results", 1000);
        // Clears the keywords so that the category is the only filter left for the next snapshot.
        keywords(form, "", true);
        HWND cat = control(form, "CAT");
        // Row 3 counts from 0 in the list of categories checked below. CB_SETCURSEL sends no
        // notification, so the change is reported by hand in the next line.
        SendMessage(cat, CB_SETCURSEL, 3, 0); // Passive
        SendMessage(form.hwnd, DM_CBSELCHANGE, static_cast<WPARAM>(GetDlgCtrlID(cat)), 0);
        seen.push_back({caption(form), rows(form)});
        EXPECT_TRUE(enabled(form, IDOK)) << "the only result is selected";
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    run_form();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].caption, "&Results:");
    EXPECT_EQ(seen[0].rows, (NAMES{"Type keywords or choose a filter to search."}));
    EXPECT_EQ(categories, (NAMES{"(All categories)", "(Unclassified)", "IC", "Passive"}));
    EXPECT_EQ(seen[1].caption, "&Results:") << "the search waits for a pause in typing";
    EXPECT_EQ(seen[2].caption, "&Results (2):");
    EXPECT_EQ(seen[2].rows, (NAMES{"SN7400", "SN7402"}));
    EXPECT_EQ(seen[3].caption, "&Results (None):");
    EXPECT_EQ(seen[3].rows, (NAMES{"No part matches."}));
    EXPECT_EQ(seen[4].caption, "&Results (Too Many):");
    EXPECT_EQ(seen[4].rows, (NAMES{"Too many parts match: add keywords or filters."}));
    EXPECT_EQ(seen[5].caption, "&Results (1):");
    EXPECT_EQ(seen[5].rows, (NAMES{"R0805"}));
    EXPECT_EQ(pane.picks, (NAMES{"R0805"}));
    EXPECT_EQ(pane.ended, 1);
    // The default is 0, so 1 must have been written by the form, although this test never switches
    // a column.
    EXPECT_EQ(settings_get_bool("Search Test Settings", "Library Column", 0), 1)
        << "the column flags are stored";
}

// The keys are sent as coming from the keyword edit, yet Down moves the row in the results, so the
// user can keep typing there.
TEST_F(SEARCHFORM, TheKeysOfTheResultsWorkFromTheKeywordsAndEscCloses) {
    // Starts at -2, which is neither a row nor the usual -1 for no row, so an unset value cannot
    // pass for an answer.
    int moved_to = -2;
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        keywords(form, "gate", true);
        HWND edit = control(form, "KWDS");
        LISTVIEW* list = results(form);
        // Puts the list in a known state, row 0 alone selected and focused, so that one Down must
        // lead to row 1.
        list->select_all(0);
        list->set_item_selected(0, 1);
        LVITEM focus{};
        // LVM_SETITEMSTATE changes only the bits in stateMask, so the selection made above is left
        // alone.
        focus.stateMask = focus.state = LVIS_FOCUSED;
        SendMessage(list->hwnd, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
        SendMessage(form.hwnd, DM_KEYDOWN, MAKEWPARAM(GetDlgCtrlID(edit), VK_DOWN), 0);
        moved_to = list->focused_item();
        SendMessage(form.hwnd, DM_CHAR, MAKEWPARAM(GetDlgCtrlID(edit), VK_ESCAPE), 0);
    });
    run_form();
    EXPECT_EQ(moved_to, 1);
    EXPECT_TRUE(pane.picks.empty()) << "Esc closes without picking";
    EXPECT_EQ(pane.ended, 1);
}

// A right click on the result header offers the optional columns checked as shown; the one chosen
// is switched and the results shown again with their selection, and the flags are kept at close.
TEST_F(SEARCHFORM, TheHeaderMenuSwitchesColumnsAndTheRowsArePickedFromTheList) {
    struct MENUSEEN {
        UINT category, manufacturer, library;
    } menu{};
    NAMES before, after, cells;
    bool all_selected = false;
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        keywords(form, "gate", true);
        LISTVIEW* list = results(form);
        before = headers(form);
        // Row 1 is selected before the columns change, to see whether the selection comes through
        // the rebuilding of the list.
        list->set_item_selected(1, 1);
        // Answers the popup in place of a user: it notes the state of three items while the menu
        // exists, then returns 211, the command that switches the Manufacturer column.
        platform_test::set_menu_answer([&](HMENU m) -> UINT {
            menu = {GetMenuState(m, 208, MF_BYCOMMAND), GetMenuState(m, 211, MF_BYCOMMAND),
                    GetMenuState(m, 212, MF_BYCOMMAND)};
            return 211;
        });
        HWND header = reinterpret_cast<HWND>(SendMessage(list->hwnd, LVM_GETHEADER, 0, 0));
        POINT at{10, 5};
        // The injected mouse takes screen coordinates, while the point was chosen inside the
        // header.
        ClientToScreen(header, &at);
        platform_test::inject_mouse(WM_RBUTTONDOWN, at);
        platform_test::inject_mouse(WM_RBUTTONUP, at);
        platform_test::pump_messages();
        // Takes the answer away again, so that it serves this one click.
        platform_test::set_menu_answer(nullptr);
        after = headers(form);
        for (int c = 0; c < list->column_count(); ++c)
            cells.emplace_back(list->item_text(1, c));
        EXPECT_EQ(rows(form), (NAMES{"SN7400", "SN7402"}));
        EXPECT_TRUE(enabled(form, IDOK)) << "the selection outlives the new columns";

        // Ctrl+A in the list selects every row; OK picks them all.
        SetFocus(list->hwnd);
        // Control must be held while the keystroke is handled, so it is released only after the
        // queue has run. Left down, it would alter later keystrokes.
        platform_test::set_key_state(VK_CONTROL, true);
        platform_test::inject_keystroke('A');
        platform_test::pump_messages();
        platform_test::set_key_state(VK_CONTROL, false);
        all_selected = SendMessage(list->hwnd, LVM_GETSELECTEDCOUNT, 0, 0) == 2;
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    run_form();
    EXPECT_EQ(before, (NAMES{"Name", "Library", "Description"}));
    // GetMenuState gives all bits set for an item that does not exist, so a 0 here also shows that
    // the item is in the menu.
    EXPECT_EQ(menu.category & MF_CHECKED, 0u);
    EXPECT_EQ(menu.manufacturer & MF_CHECKED, 0u);
    EXPECT_NE(menu.library & MF_CHECKED, 0u);
    // The new column takes its place between Name and Library instead of being added at the end.
    EXPECT_EQ(after, (NAMES{"Name", "Manufacturer", "Library", "Description"}));
    EXPECT_EQ(cells, (NAMES{"SN7402", "", "index", "Quad NOR gate"}));
    EXPECT_TRUE(all_selected);
    EXPECT_EQ(pane.picks, (NAMES{"SN7400", "SN7402"}));
    EXPECT_EQ(settings_get_bool("Search Test Settings", "Manufacturer Column", 0), 1);
    EXPECT_EQ(settings_get_bool("Search Test Settings", "Library Column", 0), 1);
}

// The form is closed with Cancel, so the picked name can have come only from the double click.
TEST_F(SEARCHFORM, ADoubleClickOnARowPicksIt) {
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        keywords(form, "gate", true);
        LISTVIEW* list = results(form);
        // LVM_GETITEMRECT reads the wanted part of the row from left before it overwrites the
        // rectangle.
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(list->hwnd, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
        // The order Windows uses for a double click: the second press arrives as WM_LBUTTONDBLCLK
        // in place of another WM_LBUTTONDOWN.
        SendMessage(list->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(list->hwnd, WM_LBUTTONUP, 0, at);
        SendMessage(list->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessage(list->hwnd, WM_LBUTTONUP, 0, at);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form();
    EXPECT_EQ(pane.picks, (NAMES{"SN7402"}));
}

// Resting the pointer on a row shows that row's tip: its name, library file, the index texts of the
// form's filters and its description, broken once a line is long; moving to another row shows its.
TEST_F(SEARCHFORM, ThePointerOnARowShowsItsTip) {
    const std::string letters = "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij";
    // Needs round brackets: braces would make a string of two characters, the one with code 50 and
    // k.
    const std::string ks(50, 'k');
    set.search(0)->library.add(
        "LONG",
        make_block("LONG", ("*INDEX\nCAT=IC\nDESC=widget " + letters + " " + ks + "-end\n").c_str()).data());
    std::string first, second, long_tip, drawn;
    bool shown = false;
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        LISTVIEW* list = results(form);
        HWND tips = reinterpret_cast<HWND>(SendMessage(list->hwnd, LVM_GETTOOLTIPS, 0, 0));
        ASSERT_NE(tips, nullptr);
        // Cuts both waits to 5 ms, the one before a first tip and the one when moving on to
        // another row.
        SendMessage(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 5);
        SendMessage(tips, TTM_SETDELAYTIME, TTDT_RESHOW, 5);
        // Moves the pointer onto a row, waits for the tip and returns its text. It also sets
        // shown, which therefore tells about the latest call only.
        auto rest_on = [&](int row) {
            RECT r{LVIR_BOUNDS, 0, 0, 0};
            SendMessage(list->hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
            POINT at{r.left + 5, (r.top + r.bottom) / 2};
            ClientToScreen(list->hwnd, &at);
            // A tip still visible from the row before would end the wait below at once.
            ShowWindow(tips, SW_HIDE);
            platform_test::inject_mouse(WM_MOUSEMOVE, at);
            // Gives up after 1000 rounds of 2 ms, about two seconds. The queue has to be pumped
            // meanwhile, since the pointer move and the tip's timer are handled through it.
            for (int i = 0; i < 1000 && IsWindowVisible(tips) == FALSE; ++i) {
                platform_test::pump_messages();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            shown = IsWindowVisible(tips) != FALSE;
            return window_text(tips);
        };
        keywords(form, "gate", true);
        second = rest_on(1);
        first = rest_on(0);
        drawn =
            platform_test::save_window_image(tips, libman_artifact("lib_newpkgpick_tip.png")) ? "yes" : "no";
        keywords(form, "widget", true);
        long_tip = rest_on(0);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form();
    EXPECT_TRUE(shown);
    EXPECT_EQ(drawn, "yes");
    // Splits at line breaks. The rest after the last break is added too, so a text with seven
    // breaks gives eight lines.
    const auto lines = [](const std::string& tip) {
        NAMES out;
        size_t at = 0;
        for (size_t nl; (nl = tip.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(tip.substr(at, nl - at));
        out.push_back(tip.substr(at));
        return out;
    };
    // Lines: name, library, when written, then the four filters' texts and the description.
    const NAMES got = lines(second);
    // Three fixed lines, four filters and the description make eight. SN7402 has neither
    // sub-category nor manufacturer, but their labels stay, so the count does not depend on the
    // part.
    ASSERT_EQ(got.size(), 8u) << second;
    EXPECT_EQ(got[0], "Name: SN7402");
    EXPECT_EQ(got[1], "Library: index.lib");
    // Only the beginning is compared, because the time written differs from run to run.
    EXPECT_EQ(got[2].rfind("Written: ", 0), 0u) << got[2];
    EXPECT_EQ((NAMES{got.begin() + 3, got.end()}), (NAMES{"Category: IC", "Type: DIP", "Sub-category: ",
                                                          "Manufacturer: ", "Description: Quad NOR gate"}));
    EXPECT_EQ(lines(first)[0], "Name: SN7400");
    EXPECT_EQ(lines(first).back(), "Description: Quad NAND gate");
    // A space at the break gives way to it; other characters end their line.
    EXPECT_EQ(long_tip.substr(long_tip.find("Description: ")),
              "Description: widget " + letters + "\n    " + ks + "-\n    end");
}

// The form lays its controls out again when resized: the results and the preview share the width
// and reach down to the buttons at the bottom right.
TEST_F(SEARCHFORM, TheControlsFollowTheFormsSize) {
    RECT client{}, list{}, preview{}, ok{}, close{};
    steps.on("LIB_NEWPKGPICK", [&](FORM& form) {
        keywords(form, "gate", true);
        // This is the outer size with the frame, so the client area is asked for afterwards and
        // serves as the measure below.
        SetWindowPos(form.hwnd, nullptr, 0, 0, 1000, 760, SWP_NOZORDER | SWP_NOMOVE);
        platform_test::pump_messages();
        GetClientRect(form.hwnd, &client);
        auto at = [&](HWND w) {
            RECT r{};
            GetWindowRect(w, &r);
            // Turns both corners from screen into client coordinates of the form, which makes them
            // comparable with client.
            MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        list = at(control(form, "RES"));
        preview = at(control(form, "PREVIEW"));
        ok = at(GetDlgItem(form.hwnd, IDOK));
        close = at(GetDlgItem(form.hwnd, IDCANCEL));
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lib_newpkgpick.png")));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form();
    // The checks form a chain with gaps of 5: Close sits in the bottom right corner, OK to its
    // left, and the results and the preview end 5 above OK.
    EXPECT_EQ(close.right, client.right - 5);
    EXPECT_EQ(close.bottom, client.bottom - 5);
    EXPECT_LT(ok.right, close.left);
    EXPECT_EQ(preview.right, client.right - 5);
    EXPECT_LT(list.right, preview.left);
    EXPECT_GT(list.right - list.left, preview.right - preview.left);
    EXPECT_EQ(list.bottom, ok.top - 5);
    EXPECT_EQ(preview.bottom, list.bottom);
}
