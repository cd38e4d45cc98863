/*
 * Checks the progress display, the companion files kept beside a design, and the choice of fonts
 * offered to the user. Progress and fonts reach the user interface through the installed UIHOOKS,
 * so the tests put their own object there and take it out again afterwards. The companion file
 * tests work on real files in a temporary folder that is deleted after each test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fontlist.h"
#include "core/progress.h"
#include "core/sidefile.h"
#include "core/stringlist.h"
#include "core/uihooks.h"

namespace {

class STATUSLOG : public UIHOOKS {
public:
    bool has_main_window() override { return true; }
    int show_status(char, const char* text, int, int, COLORREF, COLORREF, int) override {
        // A null text is recorded as a word, because a std::string cannot be built from a null
        // pointer.
        shown.push_back(text ? text : "<null>");
        return 1;
    }
    std::vector<std::string> shown;
};

class Progress : public ::testing::Test {
protected:
    void SetUp() override { set_ui_hooks(&log_); }
    void TearDown() override {
        // Ending the progress shows an empty status text, so it has to come before the hooks are
        // taken away; these must go before log_ is destroyed.
        progress_end();
        set_ui_hooks(nullptr);
    }
    STATUSLOG log_;
};

TEST_F(Progress, PercentagesInStepsOfFive) {
    progress_begin(40, "Reading %s", "board");
    std::vector<int> shown_at;
    // Of 40 steps, 5 percent is 2, so the display changes at 2, 4 and so on up to 40. Steps 41 to
    // 45 show nothing more. The log also holds the 0% from progress_begin.
    for (int count = 1; count <= 45; ++count)
        if (progress_step()) shown_at.push_back(count);
    ASSERT_EQ(shown_at.size(), 20u); // 5, 10, ... 100 percent, each once
    EXPECT_EQ(shown_at.front(), 2);
    EXPECT_EQ(shown_at.back(), 40);
    EXPECT_EQ(log_.shown.front(), "Reading board0%");
    EXPECT_EQ(log_.shown[1], "Reading board5%");
    EXPECT_EQ(log_.shown.back(), "Reading board100%");
}

TEST_F(Progress, MarkedTextNamesWithPercentAndTheBar) {
    // A "%" that comes from a name is text, never a conversion.
    progress_begin(4, "Saving %s: 100%% done", "50%x %s %n.LYT");
    progress_step();
    EXPECT_EQ(log_.shown.front(), "Saving 50%x %s %n.LYT: 0% done");
    EXPECT_EQ(log_.shown.back(), "Saving 50%x %s %n.LYT: 25% done");

    log_.shown.clear();
    // A total of 0 means the length is unknown: each step adds a [] instead, and after four the
    // fifth step starts again from none. The 7% here is plain text.
    progress_begin(0, "Tracing %d%%", 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(progress_step(), 1);
    EXPECT_EQ(log_.shown,
              (std::vector<std::string>{"Tracing 7%", "Tracing 7% []", "Tracing 7% [][]", "Tracing 7% [][][]",
                                        "Tracing 7% [][][][]", "Tracing 7% ", "Tracing 7% []"}));
    progress_end();
    EXPECT_EQ(log_.shown.back(), "");
    EXPECT_EQ(progress_step(), 0);
}

class SideFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sidefile-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string at(const char* name) const { return (dir_ / name).string(); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call looks at it.
    static void write(const std::string& path, const char* text) { std::ofstream(path) << text; }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    std::filesystem::path dir_;
};

TEST_F(SideFile, EmptyFilesGoContentStays) {
    SIDEFILE side(1);
    side.set_path(at("board.LYT").c_str(), "SDF");
    EXPECT_EQ(side.path(), at("board.SDF"));
    EXPECT_EQ(side.open(0), 1); // a check: made, then removed again as empty
    EXPECT_FALSE(exists(at("board.SDF")));
    ASSERT_EQ(side.open(1), 1);
    side.close(); // nothing written: removed
    EXPECT_FALSE(exists(at("board.SDF")));

    write(at("board.SDF"), "NET A\n");
    ASSERT_EQ(side.open(1), 1);
    side.close();
    EXPECT_TRUE(exists(at("board.SDF")));

    // Built with 0, the object does not create a missing file: open fails and leaves nothing
    // behind.
    SIDEFILE readonly(0);
    readonly.set_path(at("none.LYT").c_str(), "SDF");
    EXPECT_EQ(readonly.open(1), 0);
    EXPECT_FALSE(exists(at("none.SDF")));
}

// Save As onto a design that has a companion file of its own must not delete that file.
TEST_F(SideFile, MoveKeepsAnExistingCompanionFile) {
    write(at("old.SDF"), "old");
    write(at("new.SDF"), "the new design's netlist");
    SIDEFILE side(1);
    side.set_path(at("old.LYT").c_str(), "SDF");
    EXPECT_EQ(side.move_to(at("elsewhere.LYT").c_str()), 1); // not open: only the path moves
    EXPECT_EQ(side.path(), at("elsewhere.SDF"));
    side.set_path(at("old.LYT").c_str(), "SDF");
    ASSERT_EQ(side.open(1), 1);
    // Moving an open side file changes its path but carries no text along: new.SDF keeps its own
    // content, and old.SDF stays since it is not empty.
    EXPECT_EQ(side.move_to(at("new.LYT").c_str()), 1);
    EXPECT_EQ(side.path(), at("new.SDF"));
    EXPECT_TRUE(exists(at("old.SDF")));
    std::ifstream in(at("new.SDF"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the new design's netlist");

    ASSERT_EQ(side.open(1), 1);
    EXPECT_EQ(side.move_to(at("fresh.LYT").c_str()), 1);
    EXPECT_FALSE(exists(at("fresh.SDF"))); // made to check, empty, removed
}

// The user interface's printer, with the faces the test gives it.
class FONTSOURCE : public UIHOOKS {
public:
    // The object is installed for as long as it lives; the hooks found at construction are kept so
    // that the destructor can put them back.
    FONTSOURCE() : old_(set_ui_hooks(this)) {}
    ~FONTSOURCE() override { set_ui_hooks(old_); }
    bool font_device(FONTDEVICE& d) override {
        d = device;
        return true;
    }
    FONTDEVICE device;

private:
    UIHOOKS* old_;
};

TEST(FontList, SelectionRules) {
    auto source = std::make_unique<FONTSOURCE>();
    source->device.technology = 2;
    source->device.text_caps = 0;
    // Two of the six remain: the second Arial is a duplicate, the last has no name, and Courier
    // and Printer, with 0x00 as their first number, are left out. Asking for TrueType drops Modern
    // too.
    source->device.faces = {{"Arial", 0x04, 0x04},   {"Modern", 0x02, 0x00}, {"Courier", 0x00, 0x01},
                            {"Printer", 0x00, 0x02}, {"Arial", 0x04, 0x04},  {"", 0x04, 0x04}};
    STRINGLIST all, truetype;
    EXPECT_EQ(enum_fonts(all, 0), 2);
    EXPECT_STREQ(all[0], "Arial");
    EXPECT_STREQ(all[1], "Modern");
    EXPECT_EQ(enum_fonts(truetype, 1), 1);

    // Here the rule turns round: Arial is left out, and Plotter is listed with the same numbers
    // that excluded Printer above.
    source->device.technology = 0; // a plotter that rotates its own fonts
    source->device.text_caps = 0x0010;
    source->device.faces = {{"Arial", 0x04, 0x04}, {"Plotter", 0x00, 0x02}};
    STRINGLIST plotter;
    EXPECT_EQ(enum_fonts(plotter, 0), 1);
    EXPECT_STREQ(plotter[0], "Plotter");
    // Deleting the source restores the earlier hooks, so the test's font device is gone and the
    // list stays empty.
    source.reset();
    STRINGLIST none;
    EXPECT_EQ(enum_fonts(none, 0), 0);
}

} // namespace
