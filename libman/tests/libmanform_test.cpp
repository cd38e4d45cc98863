// The library manager's form driven as a user would: the two sides, the direction and the
// buttons as the libraries allow, copying and the settings it keeps, renaming a pinout script,
// the names of a part, the information, dump and order forms, a new library, and Esc stopping
// an operation without closing the form. A picture of the form goes under build/artifacts/libman/.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/stringlist.h"
#include "forms/textviewer.h"
#include "layout/libset.h"
#include "layout/tests/libfixture.h"
#include "libman/libmanform.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"

namespace fs = std::filesystem;

namespace {
using NAMES = std::vector<std::string>;

// These numbers must agree with the controls of the manager's form. Each side has its library box,
// heading, part list and count line, and the right side's numbers are the left side's plus ten.
enum : int {
    LNAME = 300,
    LTEXT = 301,
    LLIST = 302,
    LSTAT = 303,
    RNAME = 310,
    RTEXT = 311,
    RLIST = 312,
    RSTAT = 313,
    STATUS = 321,
    ID_DELETE = 129,
    ID_RENAME = 134,
    ID_NEW = 136,
    ID_COPY = 137,
    ID_MOVE = 138,
    ID_NAMES = 149,
    ID_INFO = 151,
    ID_DUMP = 165,
    ID_ADI = 164,
    ID_ALL = 146,
    ID_ORDER = 174,
    ID_READ_ONLY = 170,
};

// The two libraries and a read-only "third" with none; the manager's right side is "right".
class MANAGERFORM : public TWOLIBRARIES {
protected:
    MANAGERFORM() : TWOLIBRARIES("managerform") {}
    // The toolkit has to run before a form can be opened. The count of three shows that
    // more_libraries had made its file by the time the set was filled. The setting is written
    // last, ready for the manager to read on opening.
    void SetUp() override {
        ASSERT_TRUE(start_forms_toolkit());
        TWOLIBRARIES::SetUp();
        ASSERT_EQ(set.all_count(), 3);
        settings_set_string("Library Manager", "Right Library", "right");
    }
    void more_libraries() override {
        write_new_library(folder + "/third.lib", package_type, 0, 4);
        // The permission is dropped after the file is written, since the library could not be
        // created in a file closed to writing.
        fs::permissions(folder + "/third.lib", fs::perms::owner_write, fs::perm_options::remove);
    }
    void TearDown() override {
        TWOLIBRARIES::TearDown();
        // This overload throws if the file is missing, so third.lib must still exist after the
        // base class has finished.
        fs::permissions(folder + "/third.lib", fs::perms::owner_write, fs::perm_options::add);
    }
    // Opens the manager; the steps run once it is shown, then it is closed.
    void run(FORMSTEPS::STEPS steps, const std::string& picture = "") {
        // The handler is registered under the form's name and must be installed before the manager
        // opens. library_manager returns when the form has closed, so tests can carry values out
        // in locals and check them after run. The steps are captured by value because steps_ keeps
        // the handler longer than this call lasts.
        steps_.on(
            "LM_MEF",
            [steps](FORM& form) {
                steps(form);
                // The Cancel is posted, not sent: it waits in the queue until the steps have
                // returned, and the form then closes from its own message loop.
                PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            },
            picture);
        steps_.install();
        library_manager(set, library_manager_title("PACKAGES").c_str());
    }

    FORMSTEPS steps_;
};
} // namespace

// The caption's letter case does not matter, and its plural is turned into a singular: PACKAGES
// and Devices give Package and Device.
TEST(MANAGERTITLE, FromThePanesCaption) {
    EXPECT_EQ(library_manager_title("PACKAGES"), "Package Libraries Manager");
    EXPECT_EQ(library_manager_title("symbols"), "Symbol Libraries Manager");
    EXPECT_EQ(library_manager_title("Devices"), "Device Libraries Manager");
}

TEST_F(MANAGERFORM, SidesDirectionButtonsAndCopying) {
    // If the steps were not run, the expectations inside them would be skipped in silence. The
    // flag turns that into a failure.
    bool ran = false;
    run(
        [&](FORM& form) {
            ran = true;
            EXPECT_EQ(window_text(form.hwnd), "Package Libraries Manager");
            RECT r{};
            GetWindowRect(form.hwnd, &r);
            EXPECT_EQ(r.right - r.left, 640);
            EXPECT_EQ(r.bottom - r.top, 480);
            EXPECT_EQ(item_text(form, LNAME), "left");
            EXPECT_EQ(item_text(form, RNAME), "right");
            EXPECT_EQ(list_rows(GetDlgItem(form.hwnd, LLIST)),
                      (NAMES{"C0603", "DIL14", "DIP14", "R0805", "SO14W", "[PINOUT]"}));
            // Free entries are the table size less the names: 10 - 6 = 4 on the left and 4 - 1 = 3
            // on the right.
            EXPECT_EQ(item_text(form, LSTAT), "6 Items (4 Free).");
            EXPECT_EQ(item_text(form, RSTAT), "1 Items (3 Free).");
            EXPECT_EQ(item_text(form, LTEXT), "Source");
            EXPECT_EQ(item_text(form, RTEXT), "Destination");
            EXPECT_FALSE(item_text(form, STATUS).empty()) << "the welcome line";
            EXPECT_NE(LoadIcon(program_library(), "LEFTTORIGHT"), nullptr);
            EXPECT_NE(LoadIcon(program_library(), "RIGHTTOLEFT"), nullptr);
            // Nothing selected: no copy; the library operations are there.
            EXPECT_FALSE(enabled(form, ID_COPY));
            EXPECT_FALSE(enabled(form, ID_DELETE));
            EXPECT_TRUE(enabled(form, ID_INFO));
            EXPECT_TRUE(enabled(form, ID_ALL));
            EXPECT_TRUE(enabled(form, ID_NAMES));

            // Rows count from 0 in the sorted list shown above.
            select_rows(form.hwnd, LLIST, {0, 1}); // C0603, DIL14
            EXPECT_TRUE(enabled(form, ID_COPY));
            EXPECT_TRUE(enabled(form, ID_MOVE));
            log.answers = {0};
            press(form, ID_COPY);
            EXPECT_EQ(log.questions.back(), "Copy 2 Items From \"left\" To \"right\"?");
            EXPECT_EQ(names_of(*right), (NAMES{"C0603", "DIL14", "R0805"}));
            // Two names were added to the one there, so 4 - 3 = 1 entry is left. The count and the
            // list must be refreshed by the copy itself.
            EXPECT_EQ(item_text(form, RSTAT), "3 Items (1 Free).");
            EXPECT_EQ(list_rows(GetDlgItem(form.hwnd, RLIST)), (NAMES{"C0603", "DIL14", "R0805"}));

            // The right list takes the focus: it is the source now.
            SetFocus(GetDlgItem(form.hwnd, RLIST));
            EXPECT_EQ(item_text(form, RTEXT), "Source");
            EXPECT_EQ(item_text(form, LTEXT), "Destination");
            EXPECT_FALSE(enabled(form, ID_COPY)) << "nothing selected on the right";

            // A read-only library as the destination: no copy into it.
            SetFocus(GetDlgItem(form.hwnd, LLIST));
            HWND rname = GetDlgItem(form.hwnd, RNAME);
            SendMessage(rname, CB_SETCURSEL, 2, 0); // third
            // CB_SETCURSEL does not notify the parent window, so the form has to be told of the
            // new choice by hand.
            SendMessage(form.hwnd, 0x650 /* DM_CBSELCHANGE */, RNAME, 0);
            EXPECT_EQ(item_text(form, RTEXT), "{0000C0}Destination (read-only)");
            // A part is selected on purpose: the copy button is then off because of the read-only
            // destination and not for want of a selection.
            select_rows(form.hwnd, LLIST, {3});
            EXPECT_FALSE(enabled(form, ID_COPY));
            // The right library and the focus on its list are restored last because the form
            // stores its state on closing, and the checks after the run expect "right" and a
            // source on the right.
            SendMessage(rname, CB_SETCURSEL, 1, 0);
            SendMessage(form.hwnd, 0x650, RNAME, 0);
            SetFocus(GetDlgItem(form.hwnd, RLIST));
        },
        "lm_mef.png");
    EXPECT_TRUE(ran);
    // What the form keeps for the next time.
    char text[64] = "";
    settings_get_string("Library Manager", "Left Library", text, sizeof text);
    EXPECT_STREQ(text, "left");
    settings_get_string("Library Manager", "Right Library", text, sizeof text);
    EXPECT_STREQ(text, "right");
    // The default passed is 1, so the 0 can come only from a stored value.
    EXPECT_EQ(settings_get_bool("Library Manager", "Source LIbrary Left", 1), 0);
}

TEST_F(MANAGERFORM, RenamingAPinoutScriptKeepsItsBrackets) {
    std::string offered, prompt;
    // The handler for the name prompt is registered before run, because pressing the button inside
    // the steps opens that form at once.
    steps_.on("df_getname_uc", [&](FORM& form) {
        offered = item_text(form, 258);
        prompt = item_text(form, 256);
        // The new name is typed without brackets; they are put back when the script is renamed.
        SetWindowText(GetDlgItem(form.hwnd, 258), "NEWPIN");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    run([&](FORM& form) {
        select_rows(form.hwnd, LLIST, {5}); // [PINOUT]
        EXPECT_TRUE(enabled(form, ID_RENAME));
        press(form, ID_RENAME);
    });
    EXPECT_EQ(offered, "PINOUT");
    // The prompt states the limit for a script, 17 characters: two fewer than for other names,
    // because the brackets take up two.
    EXPECT_NE(prompt.find("17"), std::string::npos);
    EXPECT_EQ(names_of(*left), (NAMES{"C0603", "DIL14", "DIP14", "R0805", "SO14W", "[NEWPIN]"}));
}

TEST_F(MANAGERFORM, TheNamesFormAddsAndDeletesNamesOfThePart) {
    NAMES shown;
    std::string title;
    steps_.on("LM_ENF", [&](FORM& form) {
        title = item_text(form, 300);
        shown = list_rows(GetDlgItem(form.hwnd, 301));
        SetWindowText(GetDlgItem(form.hwnd, 302), "DIP14W");
        press(form, 140);                                            // add
        // DIP14 is at row 1 whether the added DIP14W goes to the end of the list or into its
        // sorted place, so the deletion hits the name intended.
        SendMessage(GetDlgItem(form.hwnd, 301), LB_SETCURSEL, 1, 0); // DIP14
        press(form, 129);                                            // delete it
        // OK applies both edits together; until then they exist in the form's list.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    run([&](FORM& form) {
        // One name is selected, yet the form lists the three names of its part.
        select_rows(form.hwnd, LLIST, {1}); // DIL14
        press(form, ID_NAMES);
    });
    EXPECT_EQ(title, "&Names (maximum 7):");
    EXPECT_EQ(shown, (NAMES{"DIL14", "DIP14", "SO14W"}));
    STRINGLIST now;
    left->names_at(left->offset_of("DIL14"), now);
    NAMES got;
    for (int32_t i = 0; i < now.count(); ++i)
        got.emplace_back(now[i]);
    // The order in which the library returns the names is not part of the test, so they are sorted
    // before the comparison.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (NAMES{"DIL14", "DIP14W", "SO14W"}));
    EXPECT_EQ(left->find("DIP14"), nullptr);
}

TEST_F(MANAGERFORM, InformationWithoutAPartAndTheDump) {
    std::string part_name;
    bool part_disabled = false;
    // With no part chosen, the name field shows the message and is disabled.
    steps_.on("LM_OIF", [&](FORM& form) {
        part_name = item_text(form, 272);
        part_disabled = !enabled(form, 272);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    run([&](FORM& form) {
        // The information is asked for before a row is selected, as this is the case without a
        // part. The selection made afterwards is for the dump.
        press(form, ID_INFO);
        select_rows(form.hwnd, LLIST, {0});
        press(form, ID_DUMP);
    });
    EXPECT_EQ(part_name, "No part chosen.");
    EXPECT_TRUE(part_disabled);
    ASSERT_EQ(log.shown.size(), 1u);
    // The hook records a shown text as its title, a bar and the content, so the title is checked
    // at position 0 and the parts are searched for in the rest.
    EXPECT_EQ(log.shown[0].rfind("Library Dump|", 0), 0u);
    EXPECT_NE(log.shown[0].find("C0603"), std::string::npos);
    EXPECT_EQ(log.shown[0].find("R0805"), std::string::npos) << "only the part selected";
}

TEST_F(MANAGERFORM, ANewLibraryGoesToTheDestinationSide) {
    // An existing file is refused before the number of objects is asked.
    log.chosen_files = {folder + "/left.lib", folder + "/made.lib"};
    log.answers = {0}; // create it though the folder is not on the library path
    // One call in two presses shows that the refusal came before the form for the number of
    // objects was opened. For the same reason the single answer above is still there for the
    // second press.
    int objects_asked = 0;
    steps_.on("LM_NLF", [&](FORM& form) {
        ++objects_asked;
        SetWindowText(GetDlgItem(form.hwnd, 257), "20");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    std::string right_name, right_count;
    run([&](FORM& form) {
        press(form, ID_NEW);
        press(form, ID_NEW);
        // The fields are read while the form is still open, as its controls are gone after run.
        right_name = item_text(form, RNAME);
        right_count = item_text(form, RSTAT);
    });
    EXPECT_EQ(log.file_titles, (NAMES{"New Library", "New Library"}));
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("left.lib"), std::string::npos);
    EXPECT_EQ(objects_asked, 1);
    EXPECT_TRUE(fs::exists(folder + "/made.lib"));
    // The left side is the source by default, so the destination that receives the new library is
    // the right one.
    EXPECT_EQ(right_name, "made");
    EXPECT_EQ(right_count, "0 Items (20 Free).");
}

TEST_F(MANAGERFORM, TheOrderFormSetsTheSearchOrder) {
    steps_.on("df_ordernames", [&](FORM& form) {
        EXPECT_EQ(window_text(form.hwnd), "Library Search Order");
        // The third row goes to the top and the others move down in their old order: 0, 1, 2
        // becomes 2, 0, 1.
        select_rows(form.hwnd, 300, {2});
        press(form, 162); // to the top
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // The names are copied as strings before the manager runs, since the set's own order changes
    // underneath.
    NAMES before;
    for (int32_t i = 0; i < set.search_count(); ++i)
        before.emplace_back(set.search(i)->name);
    run([&](FORM& form) { press(form, ID_ORDER); });
    ASSERT_EQ(set.search_count(), 3);
    EXPECT_EQ(std::string(set.search(0)->name), before[2]);
    EXPECT_EQ(std::string(set.search(1)->name), before[0]);
}

TEST_F(MANAGERFORM, EscStopsAnOperationAndItsCancelDoesNotCloseTheForm) {
    // The form's own alerts and progress line this time.
    set_libman_hooks(nullptr);
    int questions = 0;
    steps_.on("ALERTFORM", [&](FORM& form) {
        ++questions;
        // The key is down before Yes is handled, so the deletion finds Esc pressed the first time
        // it looks.
        platform_test::set_key_state(VK_ESCAPE, true);                     // held while the parts go
        PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(16, BN_CLICKED), 0); // Yes
    });
    bool open_after_cancel = false;
    run([&](FORM& form) {
        select_rows(form.hwnd, LLIST, {0, 3}); // C0603, R0805
        press(form, ID_DELETE);
        platform_test::set_key_state(VK_ESCAPE, false);
        // The Cancel the stopping Esc makes is swallowed once.
        SendMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        open_after_cancel = form.state == FORM_RUNNING;
    });
    // The hooks are put back before the checks, so that the fixture's log is in place again for
    // what follows.
    set_libman_hooks(&log);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(open_after_cancel);
    EXPECT_EQ(names_of(*left).size(), 6u) << "stopped before the first part";
}

TEST_F(MANAGERFORM, AnAdiScriptFromTheFileChosenChangesTheSelectedParts) {
    // The file is loaded with the extension ADI, whatever the one chosen, and kept for next time.
    {
        // Only fix.ADI is written, while the file chosen is fix.txt: the script can be loaded only
        // if the extension is replaced.
        std::FILE* f = std::fopen((folder + "/fix.ADI").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("IF TRUE\nCAT=IC\nEND\n", f);
        std::fclose(f);
    }
    log.chosen_files = {folder + "/fix.txt", folder + "/missing.txt"};
    run([&](FORM& form) {
        select_rows(form.hwnd, LLIST, {0}); // C0603
        press(form, ID_ADI);
        select_rows(form.hwnd, LLIST, {0}); // the lists were refilled
        press(form, ID_ADI);                // a file that cannot be opened
    });
    EXPECT_EQ(log.file_titles, (NAMES{"Load ADI File", "Load ADI File"}));
    EXPECT_EQ(left->read("C0603"), make_block("capacitor", "*COMPONENT\nVALUE=capacitor\nCAT=IC\n"));
    EXPECT_EQ(left->read("R0805"), block("left resistor")) << "not selected";
    char last[LIBRARY::PATH_SIZE] = "";
    settings_get_string("Library Manager", "Last ADI File", last, sizeof last);
    // The last file is remembered even though it could not be opened, and with its extension
    // already changed to ADI.
    EXPECT_EQ(std::string(last), folder + "/missing.ADI");
    // One text for two runs: the first script loads without a message, and the second brings up
    // the list of errors.
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].rfind("ADI LOAD ERRORS|", 0), 0u);
    EXPECT_NE(log.shown[0].find("Unable to open file ["), std::string::npos);
    EXPECT_EQ(log.beeps, 1);
}

TEST_F(MANAGERFORM, AltNOpensTheNamesOfTheCurrentPart) {
    std::string title;
    HWND manager = nullptr;
    // The handler closes both forms: the names form first, then the manager through the handle
    // saved when it opened.
    steps_.on("LM_ENF", [&](FORM& form) {
        title = item_text(form, 300);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        PostMessage(manager, WM_COMMAND, IDCANCEL, 0);
    });
    // run is not used here because it posts its Cancel right after the steps, while the injected
    // keys still have to pass through the message loop after the steps have returned.
    steps_.on("LM_MEF", [&](FORM& form) {
        manager = form.hwnd;
        // Should the key not open the form, the manager still closes (and the test fails).
        SetTimer(form.hwnd, 78, 3000, [](HWND h, UINT, UINT_PTR id, DWORD) {
            // A Windows timer repeats until it is killed, so it is stopped on its first tick and
            // one Cancel is posted.
            KillTimer(h, id);
            PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        // Keyboard input goes to the window with the focus, and the row selected is the part whose
        // names are to be opened.
        SetFocus(GetDlgItem(form.hwnd, LLIST));
        select_rows(form.hwnd, LLIST, {1}); // DIL14
        platform_test::inject_key(VK_MENU, true);
        platform_test::inject_keystroke('N');
        platform_test::inject_key(VK_MENU, false);
    });
    steps_.install();
    library_manager(set, "Package Libraries Manager");
    EXPECT_EQ(title, "&Names (maximum 7):");
}

TEST_F(MANAGERFORM, MoveTheReadOnlyAttributeAndARaisedErrorThroughTheForm) {
    std::string left_count, left_text_read_only, error;
    // The flags start with the value that fails, so steps that did not run cannot pass the checks
    // below.
    bool delete_while_read_only = true, running_after_error = false;
    run([&](FORM& form) {
        log.answers = {0};
        select_rows(form.hwnd, LLIST, {0}); // C0603
        press(form, ID_MOVE);
        // One of the left library's six names has moved away: 5 are left and 10 - 5 = 5 entries
        // are free.
        left_count = item_text(form, LSTAT);

        log.answers = {0}; // make it read-only
        press(form, ID_READ_ONLY);
        left_text_read_only = item_text(form, LTEXT);
        // A row is selected again first, so that the delete button is off because the library is
        // read-only and not because nothing is selected.
        select_rows(form.hwnd, LLIST, {0});
        delete_while_read_only = enabled(form, ID_DELETE);
        log.answers = {0}; // and writable again
        press(form, ID_READ_ONLY);

        // A part whose data is damaged ends the copy with the error, and the form goes on.
        std::string file = read_file(folder + "/left.lib");
        // One bit of the stored block is flipped at an offset looked up now, after the move has
        // changed the library.
        file[static_cast<size_t>(left->offset_of("R0805")) + 9] ^= 1;
        write_file(folder + "/left.lib", file);
        log.warnings.clear();
        log.answers = {0};
        select_rows(form.hwnd, LLIST, {2}); // R0805, C0603 having gone
        press(form, ID_COPY);
        error = log.warnings.empty() ? "" : log.warnings.back();
        running_after_error = form.state == FORM_RUNNING;
    });
    EXPECT_EQ(left_count, "5 Items (5 Free).");
    EXPECT_EQ(left->find("C0603"), nullptr);
    EXPECT_EQ(right->read("C0603"), block("capacitor"));
    EXPECT_EQ(left_text_read_only, "{0000C0}Source (read-only)");
    EXPECT_FALSE(delete_while_read_only);
    EXPECT_EQ(left->read_only(), 0);
    EXPECT_EQ(error.rfind("Internal Exception: \"Part R0805 of library ", 0), 0u) << error;
    EXPECT_TRUE(running_after_error);
    // R0805 exists on the right as well. The failed copy must leave that part untouched.
    EXPECT_EQ(right->read("R0805"), block("right resistor"));
}

TEST_F(MANAGERFORM, TheDumpOpensATextViewer) {
    set_libman_hooks(nullptr); // the form's own
    // The list of viewers is global, so the test compares against its length beforehand and does
    // not assume that it is empty.
    const size_t before = text_viewers.size();
    std::string first_line;
    run([&](FORM& form) {
        select_rows(form.hwnd, LLIST, {0}); // C0603
        press(form, ID_DUMP);
        // A failed ASSERT returns from these steps alone; run still posts its Cancel afterwards,
        // so the manager closes and the test does not hang.
        ASSERT_EQ(text_viewers.size(), before + 1);
        TEXTVIEWER* viewer = text_viewers.back();
        ASSERT_NE(viewer->pane, nullptr);
        for (int i = 0; i < viewer->pane->line_count(); ++i)
            if (viewer->pane->line(i).find("C0603") != std::string::npos) first_line = viewer->pane->line(i);
        // The line was copied into a string before this, because the viewer and its pane must not
        // be touched once close has returned.
        viewer->close(); // deletes itself
    });
    set_libman_hooks(&log);
    EXPECT_EQ(text_viewers.size(), before);
    EXPECT_NE(first_line.find("C0603"), std::string::npos);
}
