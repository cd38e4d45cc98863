// The library dump against reviewed expected files, dates normalised.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/stringlist.h"
#include "layout/library.h"
#include "layout/tests/expectedtext.h"
#include "layout/tests/libfixture.h"
#include "libman/libdump.h"
#include "libman/tests/libmantest.h"

namespace {
// The user's date and time vary with the locale and the zone: the line keeps its label.
std::string without_dates(const std::string& text) {
    return std::regex_replace(text, std::regex("Last modified\\.\\.\\.\\.\\.: [^\n]*[0-9][^\n]*"),
                              "Last modified.....: <date>");
}

// A device library with prefixes enough to wrap, a part of two names with a property text
// of several lines, a part without a time stamp and a pinout script.
class DUMP : public ::testing::Test {
protected:
    void SetUp() override {
        path = new_library("dumped.lib", 12, 30, "DEVICE LIBRARY\x1A");
        ASSERT_EQ(lib.open(path.c_str(), "DEVICE LIBRARY\x1A", 0, 0), 1);
        const char* prefixes[] = {"CONN-", "IC-",  "RES-", "CAP-", "DIODE-", "XTAL-",
                                  "IND-",  "LED-", "SW-",  "TP-",  "FUSE-",  "TRANS-"};
        char slots[12 * 8] = {};
        for (int i = 0; i < 12; ++i)
            std::snprintf(slots + 8 * i, 8, "%s", prefixes[i]);
        lib.set_prefixes(slots, 12);
        const LIBRARY::BLOCK a =
            make_block(std::string(1200, 'x'), "*COMPONENT\nVALUE=7400\n{MFR=Maker}\n*INDEX\nCAT=IC\n");
        const int32_t at = lib.add("7400", a.data());
        STRINGLIST names;
        names.add("7400");
        names.add("74HC00");
        lib.set_names(at, names);
        const LIBRARY::BLOCK b = make_block("plain");
        lib.add("R0805", b.data());
        lib.add("[PINOUT]", make_block("script", "*COMPONENT\nNOT=SHOWN\n").data());
        lib.hold_open(1);
        lib.find("R0805")->time_stamp = 0;
        lib.hold_open(0);
    }

    std::string dump(const std::vector<std::string>* names, int with_properties) {
        MEMSTREAM out;
        EXPECT_EQ(dump_library(out, lib, names, with_properties), 0);
        std::string text = text_of(out);
        // The path of the scratch folder changes from run to run.
        const size_t at = text.find(path);
        if (at != std::string::npos) text.replace(at, path.size(), "<folder>/dumped.lib");
        return without_dates(text);
    }

    LIBMANLOG log;
    std::string path;
    LIBRARY lib;
};
} // namespace

TEST_F(DUMP, SelectedPartsWithTheirProperties) {
    const std::vector<std::string> names = {"74HC00", "NOSUCH", "R0805", "[PINOUT]"};
    const std::string expected = data_file("dump_selected.txt");
    const std::string got = dump(&names, 1);
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"\"Dumping\":   0%", "\"Dumping\":  25%",
                                                   "\"Dumping\":  50%", "\"Dumping\":  75%"}));
}

TEST_F(DUMP, NothingSelectedAndNoPrefixes) {
    const std::string expected = data_file("dump_library.txt");
    const std::string got = dump(nullptr, 1);
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);

    // A library without prefixes has no prefix line.
    LIBRARY plain;
    const std::string plain_path = new_library("plain.lib", 0, 5);
    ASSERT_EQ(plain.open(plain_path.c_str(), package_type, 0, 0), 1);
    MEMSTREAM out;
    dump_library(out, plain, nullptr, 0);
    EXPECT_EQ(text_of(out).find("Prefixes"), std::string::npos);
    EXPECT_NE(text_of(out).find("Number of prefixes: 0\n"), std::string::npos);
}

TEST_F(DUMP, EscStopsBetweenParts) {
    log.esc_at_step = 2;
    const std::vector<std::string> names = {"7400", "R0805"};
    MEMSTREAM out;
    EXPECT_EQ(dump_library(out, lib, &names, 0), 1);
    const std::string text = text_of(out);
    EXPECT_NE(text.find("Object name.......: 7400\n"), std::string::npos);
    EXPECT_EQ(text.find("R0805"), std::string::npos);
    EXPECT_EQ(lib.is_held(), 0);
}

TEST_F(DUMP, NamesOnlyLeaveOutPinoutScripts) {
    MEMSTREAM out;
    dump_names(out, lib);
    EXPECT_EQ(text_of(out), "74HC00\n7400\nR0805\n"); // in the directory's natural order
}
