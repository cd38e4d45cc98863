// The library browser: how search texts match part names, the caption of the matches, and the
// form: its lists, its enabling, the preview and the pick handed to the pane of the kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/recordbuf.h"
#include "core/registry.h"
#include "forms/checkbtn.h"
#include "layout/libset.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/libfixture.h"
#include "libman/libbrowser.h"
#include "libman/libpicktarget.h"
#include "libman/packageparts.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"

namespace {

using NAMES = std::vector<std::string>;

// Cases fix the modes by example: 0 wants the whole name, 1 its start, 2 any place in it, 3 its
// end, and case is ignored. A wildcard in the text sets the mode aside: "7*" must fit from the
// first character, so SN7400 fails even in mode 3. The numeric flag compares digits alone, so
// SN7400N and 74.00 both count as 7400 while 74000 does not. One character without a wildcard
// matches nothing, and "PIN" does not find the bracketed [PINOUT].
TEST(LIBBROWSER, SearchTextsMatchNamesByModeWildcardsAndDigits) {
    struct CASE {
        const char* text;
        int mode;
        bool numeric;
        const char* name;
        bool matches;
    } cases[] = {
        {"74hc00", 0, false, "74HC00", true}, {"74HC", 0, false, "74HC00", false},
        {"74HC", 1, false, "74HC00", true},   {"HC0", 2, false, "74HC00", true},
        {"C00", 3, false, "74HC00", true},    {"74HC00X", 3, false, "C00", false},
        {"7*", 0, false, "7400", true},       {"7*", 3, false, "SN7400", false},
        {"7*", 0, true, "SN7400N", true},     {"74?0", 2, false, "7400", true},
        {"7400", 0, true, "SN7400N", true},   {"7400", 0, true, "74.00", true},
        {"7400", 0, true, "74000", false},    {"555", 0, false, "NE555", false},
        {"PIN", 2, false, "[PINOUT]", false}, {"$MKR", 1, false, "$MKRORIGIN", true},
        {"7", 1, false, "7400", false},
    };
    for (const CASE& c : cases) {
        const BROWSERSEARCH search{c.text, c.mode, c.numeric};
        EXPECT_EQ(browser_name_matches(search, c.name), c.matches)
            << c.text << " " << c.mode << " " << c.name;
    }
    // An empty text counts as numeric, as do digits mixed with wildcards; a single letter is
    // enough to rule the numeric comparison out.
    EXPECT_TRUE(browser_numeric_capable(""));
    EXPECT_TRUE(browser_numeric_capable("7*4?"));
    EXPECT_FALSE(browser_numeric_capable("74HC"));
    EXPECT_TRUE(browser_has_wildcards("7?"));
    EXPECT_FALSE(browser_has_wildcards("74"));
}

// The boundary lies at 100, not 101: exactly 100 matches already take the "First 100 of" wording
// although no row is left out. With no matches the caption also loses its "&".
TEST(LIBBROWSER, TheCaptionCountsTheMatchesUpToAHundred) {
    EXPECT_EQ(browser_matches_caption(0), "Matches (None):");
    EXPECT_EQ(browser_matches_caption(1), "&Matches (1):");
    EXPECT_EQ(browser_matches_caption(99), "&Matches (99):");
    EXPECT_EQ(browser_matches_caption(100), "&Matches (First 100 of 100):");
    EXPECT_EQ(browser_matches_caption(101), "&Matches (First 100 of 101):");
}

// Stands in for a pane and records what the browser hands over. Entries of picks and libraries at
// the same index come from the same call. The library pointers are borrowed and must not be used
// once the library set is closed.
class PICKS : public LIBPICKTARGET {
public:
    void set_pick(const char* name, int32_t alternative, LIBRARY* library, HWND) override {
        picks.push_back(std::string(name) + "/" + std::to_string(alternative));
        libraries.push_back(library);
    }
    void notify_pick() override {}
    NAMES picks;
    std::vector<LIBRARY*> libraries;
};

class BROWSERFORM : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        ASSERT_TRUE(start_forms_toolkit());
        folder = scratch_subdir("browser");
        // Both tests use this folder, so it is emptied first: a library left from an earlier run
        // would upset the search count of one, and a kept settings file would carry the numeric
        // choice from one test into the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        old_folder = std::filesystem::current_path();
        // The working folder belongs to the whole process, which is why the old one is remembered
        // and TearDown puts it back.
        std::filesystem::current_path(folder);
        registry_open_file((folder + "/QUOR.DAT").c_str());
        // Room for 120 entries covers the 107 added below: 101 numbered parts, five special names
        // and BAD.
        write_new_library(folder + "/parts.lib", package_type, 0, 120);
        package_libraries.scan(folder.c_str(), package_type);
        ASSERT_EQ(package_libraries.search_count(), 1);
        library = &package_libraries.search(0)->library;
        // One package is written once and its block stored under every readable name, since the
        // searches depend on the names and not on the contents.
        std::unique_ptr<PACKAGE> p(six_pins("P"));
        RECORDBUF block(4096, 1);
        p->write(block);
        ASSERT_EQ(library->hold_open(1), 1);
        // The loop includes 100, so P000 to P100 make 101 names, one more than the list shows. P0*
        // then finds exactly 100 (P000 to P099) and P05* finds 10.
        for (int i = 0; i <= 100; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%03d", i);
            library->add(name, block.data());
        }
        for (const char* n : {"SN7400N", "74.00", "74000", "[PINOUT]", "$MKRX"})
            library->add(n, block.data());
        // The name is found like the others, but the block's body is no package, so the failure
        // comes only when the part is read for its preview.
        library->add("BAD", make_block("not a package", "").data());
        library->hold_open(0);
        targets.panes[0] = &packages;
        targets.panes[1] = &symbols;
        targets.set_mode = [this](int32_t mode) { modes.push_back(mode); };
        // Installing before a test adds its steps works because the driver looks through the table
        // when a form appears, not now.
        steps.install();
    }
    void TearDown() override {
        package_libraries.close();
        registry_close();
        std::filesystem::current_path(old_folder);
        BOARD::TearDown();
    }
    // The message goes to the form by SendMessage, which returns after the form has handled it, so
    // a step can read the lists and the caption on the next line.
    static void type(FORM& form, const char* text) {
        HWND edit = form.control_by_name("TEXT")->hwnd;
        SetWindowText(edit, text);
        SendMessage(form.hwnd, DM_TEXTCHANGED, static_cast<WPARAM>(GetDlgCtrlID(edit)), 0);
    }
    static std::string caption(FORM& form) { return window_text(form.control_by_name("MATCHTXT")->hwnd); }
    static HWND list(FORM& form) { return form.control_by_name("MATCHES")->hwnd; }
    // Gives the row's index from 0, or -1 when no row is selected.
    static int selection(FORM& form) { return static_cast<int>(SendMessage(list(form), LB_GETCURSEL, 0, 0)); }

    LIBMANLOG log;
    FORMSTEPS steps;
    std::string folder;
    std::filesystem::path old_folder;
    LIBRARY* library = nullptr;
    PICKS packages, symbols;
    std::vector<int32_t> modes;
    BROWSERTARGETS targets;
};

} // namespace

TEST_F(BROWSERFORM, TheMatchesFollowTheTextAndThePickGoesToThePackagesPane) {
    struct SEEN {
        std::string caption;
        int rows, selected;
        bool ok, ncmp, modes;
    };
    // The form exists only while library_browser runs, so each state is copied here and checked
    // after the call returns.
    std::vector<SEEN> seen;
    auto look = [&](FORM& form) {
        seen.push_back({caption(form), static_cast<int>(list_rows(list(form)).size()), selection(form),
                        enabled(form, IDOK), IsWindowEnabled(form.control_by_name("NCMP")->hwnd) != FALSE,
                        IsWindowEnabled(GetDlgItem(form.hwnd, 1024)) != FALSE});
    };
    NAMES numeric_rows;
    steps.on("lb_pick", [&](FORM& form) {
        type(form, "P");
        look(form); // too short
        type(form, "P*");
        look(form); // 101
        type(form, "P0*");
        look(form); // 100
        type(form, "P05*");
        look(form); // 10
        // The box is ticked while the text still begins with P; typing 7400 next makes the search
        // run with digits compared.
        dynamic_cast<CHECKBTN*>(form.control_by_name("NCMP"))->set_check(1);
        type(form, "7400");
        numeric_rows = list_rows(list(form));
        look(form);
        type(form, "P042");
        look(form); // one: selected at once
        // Handles the queued messages, paints among them, so that the picture shows the latest
        // match.
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lb_pick.png")));
        // Posted rather than sent, so this step finishes before the form acts on the button and
        // closes.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(library_browser(targets), 1);
    // Must stop the test on a mismatch, because the lines below index seen up to 5; it also
    // catches a form that never ran its steps.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].caption, "Matches (None):");
    EXPECT_EQ(seen[0].rows, 0);
    EXPECT_EQ(seen[1].caption, "&Matches (First 100 of 101):");
    EXPECT_EQ(seen[1].rows, 100);
    EXPECT_FALSE(seen[1].ok);
    EXPECT_FALSE(seen[1].modes) << "a wildcard disables the modes";
    EXPECT_FALSE(seen[1].ncmp) << "P is no digit";
    EXPECT_EQ(seen[2].caption, "&Matches (First 100 of 100):");
    EXPECT_EQ(seen[3].caption, "&Matches (10):");
    // Each row is the name, a tab and the library's name in brackets.
    EXPECT_EQ(numeric_rows, (NAMES{"74.00\t(parts)", "SN7400N\t(parts)"})) << "in table order";
    EXPECT_TRUE(seen[4].ncmp);
    EXPECT_TRUE(seen[4].modes);
    EXPECT_EQ(seen[5].caption, "&Matches (1):");
    EXPECT_EQ(seen[5].selected, 0);
    EXPECT_TRUE(seen[5].ok) << "a single match is selected";
    // The recorded form is name/alternative, so this pick came with alternative -1.
    EXPECT_EQ(packages.picks, (NAMES{"P042/-1"}));
    ASSERT_EQ(packages.libraries.size(), 1u);
    EXPECT_EQ(packages.libraries[0], library);
    EXPECT_TRUE(symbols.picks.empty());
    EXPECT_EQ(modes, (std::vector<int32_t>{1}));
    EXPECT_EQ(settings_get_bool("", "PickNumericCompare", 0), 1) << "kept for the next opening";
}

TEST_F(BROWSERFORM, APartThatCannotBeReadPreviewsNothingAndSaysSo) {
    std::string info;
    {
        EXPECT_EQ(package_cache.preview("BAD", library, nullptr, &info), 0);
        EXPECT_EQ(info, "The part BAD cannot be read.");
        // Passing the same string again shows that a successful preview clears the message left by
        // the failed one.
        EXPECT_EQ(package_cache.preview("P001", library, nullptr, &info), 1);
        EXPECT_EQ(info, "");
    }
    steps.on("lb_pick", [&](FORM& form) {
        type(form, "BAD");
        // A single match is selected even when its part is unreadable; the failure touches the
        // preview, not the list.
        EXPECT_EQ(selection(form), 0);
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lb_pick_unreadable.png")));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(library_browser(targets), 0);
    EXPECT_TRUE(packages.picks.empty());
}
