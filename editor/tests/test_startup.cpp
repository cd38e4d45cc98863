// The program's entry: what start-up has built when the loop runs, the switches that touch the
// settings, the command line table, a missing resources library and the batch build's failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/fontlist.h"
#include "core/registry.h"
#include "core/stringlist.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/autosave.h"
#include "editor/dde.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/splash.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/formshooks.h"
#include "layout/layouthooks.h"
#include "layout/library.h"
#include "layout/objectlist.h"
#include "layout/tests/libfixture.h"
#include "platform/tests/run_tool.h"
#include "platform/tests/scratch.h"

namespace {

// Follows the links from the head until the null end, so an empty list gives 0. It reads the
// global list, and so counts the design that is loaded at the time of the call.
int object_count() {
    int n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++n;
    return n;
}

} // namespace

// The checks come in two halves. Those in the step run while the program's loop is up, and those
// after run() see what its end has left. Several ask the same question twice: the main window is
// there and then null, the autosave state is OPEN and then CLOSED.
TEST_F(EditorRun, StartUpBuildsTheFrameAndOpensTheLayoutNamedOnTheCommandLine) {
    const std::string board = sample_copy("startup");
    // Set as the last statement of the step. Without it a step that was never called would make no
    // expectation at all, and its half of the test would pass unnoticed.
    bool checked = false;
    step([&] {
        EXPECT_NE(main_window(), nullptr);
        EXPECT_TRUE(IsWindowVisible(main_window()));
        EXPECT_TRUE(ui_hooks()->has_main_window()) << "the editor answers the core";
        EXPECT_EQ(forms_hooks()->main_window(), main_window());
        EXPECT_EQ(layout_hooks()->edit_view(), edit_view);
        EXPECT_EQ(splash_form(), nullptr) << "no splash with /Q";
        EXPECT_EQ(autosave_state(), AUTOSAVESTATE::OPEN);
        EXPECT_STREQ(dde_service_name(), "PCBEDITOR");
        EXPECT_EQ(preferences_read(), 1);
        EXPECT_EQ(std::string(pcb_editor.file_name), board);
        // The count belongs to the sample file, so a change to that design changes this number
        // too.
        EXPECT_EQ(object_count(), 6) << "the sample board's components and graphics";
        char title[256];
        GetWindowText(main_window(), title, sizeof title);
        // The title has the bare name of the design, without folder or extension, while file_name
        // and the status bar's own text hold the whole path.
        EXPECT_STREQ(title, "cadcam_sample - QUOR");
        EXPECT_STREQ(main_frame->status_bar->own_text(), board.c_str());
        EXPECT_GT(pcb_editor.zoom, 0) << "the design is shown whole";
        STRINGLIST fonts;
        EXPECT_GT(enum_fonts(fonts, 1), 0) << "the text style forms have faces to offer";
        checked = true;
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(main_window(), nullptr);
    EXPECT_EQ(autosave_state(), AUTOSAVESTATE::CLOSED) << "a normal end deletes this run's autosave file";
    EXPECT_FALSE(ui_hooks()->has_main_window()) << "the floors' defaults are back";
}

// Each row plants a value in the settings, runs the whole program with the row's switches and
// looks whether the value is still there. The step reports from inside the run whether the
// preferences were read.
TEST_F(EditorRun, SwitchesThatTouchTheSettingsActOnlyAsWholeWords) {
    struct CASE {
        const char* switches;
        bool settings_kept;
        bool preferences;
    };
    // Letter case decides: "/r" loses the settings and skips the preferences, "/R" only skips the
    // preferences. "/m" and "/M=" both skip them. The rows with a path or a dash must behave
    // exactly like "/Q" alone.
    const CASE cases[] = {
        {"/Q", true, true},
        {"/Q /r", false, false}, // every setting deleted, preferences not read
        {"/Q /R", true, false},  // only the preferences skipped
        {"/Q /m", true, false},
        {"/Q /M=play.mac", true, false},
        {"/Q -r", true, true},              // the entry's own tests are for "/" only
        {"/Q /rest/board.lyt", true, true}, // a path that begins with "/r" is a file name
        {"/Q /media/board.lyt", true, true},
    };
    for (const CASE& c : cases) {
        // The value is written anew for each row. The "/r" row deletes it, and the "/R" row after
        // it expects to find it, so one planting before the loop would not do.
        registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\6");
        settings_set_string("Test", "Kept", "yes");
        registry_close();
        // Neither 0 nor 1, so a run that ends without calling the step fails for both kinds of
        // row.
        int read = -1;
        step([&] { read = preferences_read(); });
        EXPECT_EQ(run(c.switches), EXIT_NORMAL) << c.switches;
        registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\6");
        char value[8] = "";
        // A result above 0 counts as found. The value "yes" fits easily into the 8 bytes.
        EXPECT_EQ(settings_get_string("Test", "Kept", value, sizeof value) > 0, c.settings_kept)
            << c.switches;
        registry_close();
        EXPECT_EQ(read, c.preferences ? 1 : 0) << c.switches;
    }
}

// Calls the parser directly, with no window and no running program, which is why it needs no
// fixture.
TEST(CommandLine, WordsAreSwitchesOnlyWhenTheyAreWholeKnownSwitches) {
    // The input line and the four results expected from it. The layout and the target come back in
    // strings, the macro file and the service name in members of the editor object.
    struct CASE {
        const char* line;
        const char* layout;
        const char* target;
        const char* macro;
        const char* service;
    };
    // Words take effect from left to right: "board.lyt /CL" can derive board.LIB from the layout
    // already read, "/CL board.lyt" cannot. A macro name loses its folder and gets the extension
    // MAC, so /tmp/x/run.txt becomes run.MAC, while a library name keeps an extension it has. The
    // 20 letters after "-s:" are cut to the first 15, and that row also shows that a dash, a small
    // letter and a colon are accepted.
    const CASE cases[] = {
        {"", "", "", "", "PCBEDITOR"},
        {"board.lyt", "board.lyt", "", "", "PCBEDITOR"},
        {"one.lyt two.lyt", "two.lyt", "", "", "PCBEDITOR"}, // the later plain word wins
        {"/home/me/board.lyt", "/home/me/board.lyt", "", "", "PCBEDITOR"},
        {"/media/x.lyt /Q", "/media/x.lyt", "", "", "PCBEDITOR"},
        {"\"/home/me/my board.lyt\"", "/home/me/my board.lyt", "", "", "PCBEDITOR"},
        {"/CL board.lyt", "board.lyt", "", "", "PCBEDITOR"},          // C before the layout: nothing
        {"board.lyt /CL", "board.lyt", "board.LIB", "", "PCBEDITOR"}, // the layout's name with LIB
        {"board /cl", "board", "board.LIB", "", "PCBEDITOR"},
        {"board.lyt /CL=parts", "board.lyt", "parts.LIB", "", "PCBEDITOR"},
        {"board.lyt /CL:parts.plb", "board.lyt", "parts.plb", "", "PCBEDITOR"}, // an extension is kept
        {"board.lyt /CL=parts.lib,more", "board.lyt", "parts.lib", "", "PCBEDITOR"},
        {"board.lyt /CX=parts", "board.lyt", "", "", "PCBEDITOR"}, // another sub-letter: nothing
        {"board.lyt /M", "board.lyt", "", "board.MAC", "PCBEDITOR"},
        {"/M=/tmp/x/run.txt board.lyt", "board.lyt", "", "run.MAC", "PCBEDITOR"},
        {"/S=editor2", "", "", "", "EDITOR2"},
        {"-s:abcdefghijklmnopqrst", "", "", "", "ABCDEFGHIJKLMNO"}, // at most 15, upper case
        {"/S", "", "", "", "PCBEDITOR"},
        {"/Sx", "/Sx", "", "", "PCBEDITOR"}, // not a switch: a file name
    };
    for (const CASE& c : cases) {
        // A fresh object and fresh strings for every row, so that a service or macro name set by
        // one line cannot satisfy the next.
        PCBEDITOR editor;
        std::string layout, target;
        parse_command_line(editor, c.line, layout, target);
        EXPECT_EQ(layout, c.layout) << c.line;
        EXPECT_EQ(target, c.target) << c.line;
        EXPECT_STREQ(editor.macro_file, c.macro) << c.line;
        EXPECT_STREQ(editor.dde_service, c.service) << c.line;
    }
}

TEST(CommandLine, ANameTooLongIsRefusedNotCut) {
    PCBEDITOR editor;
    std::string layout, target;
    // 5 + 300 + 4 = 309 characters. It stands after short.lyt because a later plain word normally
    // wins, so only a refusal leaves the first name in place.
    const std::string long_name = "/tmp/" + std::string(300, 'a') + ".lyt";
    parse_command_line(editor, ("short.lyt " + long_name).c_str(), layout, target);
    EXPECT_EQ(layout, "short.lyt") << "the long name does not replace it, cut or whole";
    // The string still holds short.lyt from the call before. The empty result therefore shows that
    // the parser clears it when the last argument is 1, and does not merely leave it alone.
    parse_command_line(editor, "board.lyt", layout, target, 1);
    EXPECT_EQ(layout, "") << "a recovered design ignores the layout name";
    parse_command_line(editor, "board.lyt /S=other", layout, target, 1);
    EXPECT_STREQ(editor.dde_service, "OTHER") << "and still takes the switches";
}

// The real program, run beside the resources library or without it.
class Program : public ::testing::Test {
protected:
    // Gives the program a folder of its own, since it looks for quor.DLL beside itself. copy_file
    // without options throws when the destination exists, so each test passes a different folder
    // name. Returns the folder, to which the callers add their file names.
    std::string copy_program(const std::string& folder, bool with_library) {
        const std::string dir = scratch_subdir(folder);
        std::filesystem::copy_file(std::string(QUOR_BIN_DIR) + "/quor", dir + "/quor");
        if (with_library)
            std::filesystem::copy_file(std::string(QUOR_BIN_DIR) + "/quor.DLL", dir + "/quor.DLL");
        return dir;
    }
};

TEST_F(Program, WithoutItsResourcesLibraryItSaysSoAndEndsWithCode1) {
    const std::string dir = copy_program("nolibrary", false);
    std::string output;
    EXPECT_EQ(run_tool({dir + "/quor"}, &output), 1);
    // The check ends at the equals sign: the message must name the full path of the library, but
    // the error number after it is left open.
    EXPECT_NE(output.find("Unable to load resources DLL (" + dir + "/quor.DLL).\nGetLastError()="),
              std::string::npos)
        << output;
}

TEST_F(Program, ABatchBuildWhoseLibraryDoesNotOpenFailsWithItsMessage) {
    const std::string dir = copy_program("batch", true);
    const std::string board = dir + "/board.lyt";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    std::string output;
    // No test code creates missing.lib, so opening the target has to fail. The exit code tells a
    // calling script, the text tells the user which file it was.
    EXPECT_EQ(run_tool({dir + "/quor", "/Q", board, "/CL=" + dir + "/missing.lib"}, &output),
              EXIT_BATCH_FAILED);
    EXPECT_NE(output.find("Cannot open target library:\n" + dir + "/missing.lib"), std::string::npos)
        << output;
}

TEST_F(Program, ABatchBuildWritesALibraryThatASecondRunReadsBackAndAReadOnlyTargetFails) {
    const std::string dir = copy_program("batchbuild", true);
    const std::string board = dir + "/board.lyt", target = dir + "/built.lib";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    // The target has to exist before the build, as the test above shows that a missing one ends
    // it.
    write_new_library(target, package_type, 0, 50);
    std::string output;
    ASSERT_EQ(run_tool({dir + "/quor", "/Q", board, "/CL=" + target}, &output), EXIT_NORMAL) << output;
    // Opens the library afresh at each call and returns the names in directory order. Each entry
    // is also read, so a directory that points at no data fails here. When the library does not
    // open the list is empty, which the check after the first call catches.
    auto names = [&] {
        LIBRARY library;
        std::vector<std::string> n;
        if (library.open(target.c_str(), package_type, 0, 0) != 1) return n;
        for (int32_t i = 0; i < library.directory().count(); ++i) {
            n.emplace_back(library.directory()[i]->name);
            EXPECT_FALSE(library.read_entry(library.directory()[i]).empty()) << n.back();
        }
        return n;
    };
    const std::vector<std::string> first = names();
    EXPECT_FALSE(first.empty());
    // A second run opens the library it wrote and replaces each package by its new copy.
    ASSERT_EQ(run_tool({dir + "/quor", "/Q", board, "/CL=" + target}, &output), EXIT_NORMAL) << output;
    // The same names in the same order and number: replacing a package neither adds a second entry
    // nor moves one.
    EXPECT_EQ(names(), first);

    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(run_tool({dir + "/quor", "/Q", board, "/CL=" + target}, &output), EXIT_BATCH_FAILED);
    EXPECT_NE(output.find("Library build into " + target + " stopped (error 206)"), std::string::npos)
        << output;
    // The mode is put back before the library is opened again. Its directory is then compared with
    // that of the first build.
    chmod(target.c_str(), 0644);
    EXPECT_EQ(names(), first) << "what the library held stays";
}
