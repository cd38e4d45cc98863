// The command line, the environment defaults, source names and the walk over several files.
#include "harness.h"

#include "bs1/text.h"

#include <gtest/gtest.h>

using bs1::MEMHOST;
using namespace bs1test;

namespace {

// `good` has no errors and `bad` has exactly one, since PIN3 cannot name a pin. The byte counts in
// the tests below depend on these texts: 19 header bits, 9 for HIGH 1 and 5 for a final END make
// 33 bits, hence 5 bytes.
const char* const good = "HIGH 1\n";
const char* const bad = "HIGH PIN3\n";

// Unlike compile() in the harness, this adds no source file, so a test decides what the host holds
// and can inspect it afterwards. The program name matters because the name of the environment
// variable comes from it.
int run(MEMHOST& host, std::vector<std::string> args, const std::string& program = "kelpmoor") {
    return bs1::compile_run(host, args, program);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Switches may be joined in one word, as in /128/QUIET, and those from the environment combine
// with those of the command line. /640 must not be read as /64, so its image keeps 256 bytes. The
// /CHECK case expects exit code 1 and an image as well: the compile succeeds but the checking
// program is not found.
TEST(CommandLine, SwitchesAndExitCodes) {
    struct CASE {
        std::vector<std::string> args;
        std::string env; // KELPMOOR
        int code;
        std::vector<std::string> shown, not_shown;
        int image_size; // 0: no image
    } cases[] = {
        {{}, "", 1, {"\n\u2554", "Usage : KELPMOOR <filename>", "/CHECK      Check compilation"}, {}, 0},
        {{"PROG", "/?"}, "", 1, {"Usage : KELPMOOR"}, {"No errors"}, 0},
        {{"PROG", "/LICENCE"}, "", 1, {"provided \"as is\""}, {"Usage", "~"}, 0},
        {{"/$MAGIC:CREATE:*.VER"}, "", 1, {"Usage : KELPMOOR"}, {}, 0},
        {{"PROG"}, "", 0, {"KELPMOOR - Version 2.01", "No errors detected"}, {}, 256},
        {{"PROG", "/QUIET"}, "", 0, {"No errors detected"}, {"Version"}, 256},
        {{"PROG", "/quiet"}, "", 0, {}, {"Version"}, 256},
        {{"PROG", "/64"}, "", 0, {}, {}, 64},
        {{"PROG", "/128/QUIET"}, "", 0, {}, {"Version"}, 128},
        {{"PROG", "/640"}, "", 0, {}, {}, 256},
        {{"PROG", "/64", "/128"}, "", 1, {"Cannot use /64 and /128 together"}, {"No errors"}, 0},
        {{"PROG"}, "/QUIET /64", 0, {}, {"Version"}, 64},
        {{"PROG", "/128"}, "/QUIET", 0, {}, {"Version"}, 128},
        {{"PROG", "/CHECK/QUIET"}, "", 1, {"not in current directory"}, {"Version"}, 256},
        {{"/work/PROG.BS1", "/QUIET"}, "", 0, {"No errors detected"}, {}, 256},
        {{"NOSUCH"}, "", 1, {"Cannot find source file : NOSUCH.BS1 ( nor .BAS )"}, {}, 0},
    };
    for (auto& c : cases) {
        // A fresh host for each case, otherwise a PROG.OBJ left by an earlier case would pass for
        // this one's image.
        MEMHOST host;
        host.put("PROG.BS1", good);
        if (!c.env.empty()) host.env["KELPMOOR"] = c.env;
        std::string what = "args:";
        for (auto& a : c.args)
            what += " " + a;
        EXPECT_EQ(run(host, c.args), c.code) << what;
        for (auto& s : c.shown)
            EXPECT_TRUE(has(host.console_text(), s)) << what << "\n" << host.console_text();
        for (auto& s : c.not_shown)
            EXPECT_FALSE(has(host.console_text(), s)) << what << "\n" << host.console_text();
        // A missing image counts as size 0, which lets one comparison cover both outcomes.
        auto image = host.get("PROG.OBJ");
        EXPECT_EQ(image ? static_cast<int>(image->size()) : 0, c.image_size) << what;
        // CODE.OBJ has to be a byte for byte copy of the named image.
        if (c.image_size) {
            EXPECT_EQ(host.get("CODE.OBJ"), image) << what;
        }
    }
}

TEST(CommandLine, FramedBannerIsThreeLinesOfEightyColumns) {
    MEMHOST host;
    run(host, {});
    auto lines = bs1::split_lines(host.console_text());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    // 80 characters each: two corners and 78 of the border, or two sides around the banner.
    auto columns = [](const std::string& s) {
        // Counts UTF-8 characters instead of bytes by skipping continuation bytes, those of the
        // form 10xxxxxx. A border character such as U+2551 takes three bytes but one column, so
        // size() would give too much.
        size_t n = 0;
        for (unsigned char ch : s)
            n += (ch & 0xC0) != 0x80;
        return n;
    };
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(columns(lines[static_cast<size_t>(i)]), 80u) << lines[static_cast<size_t>(i)];
    std::string banner = "KELPMOOR - Version 2.01 BASIC Stamp 1 compiler";
    // The banner has 46 characters, so 78 - 46 leaves 32 blanks, 16 on each side. With an odd
    // remainder the division rounds down and the extra blank goes to the right.
    size_t left = (78 - banner.size()) / 2;
    EXPECT_EQ(lines[2], "\u2551" + std::string(left, ' ') + banner +
                            std::string(78 - left - banner.size(), ' ') + "\u2551");
    EXPECT_EQ(lines[4], "Usage : KELPMOOR <filename> /QUIET /STRICT /ENHANCED /LETFOR /64 /128 /UNSAFE");
}

// The create switch alone shows the usage page and returns 1, as the table above has it. Together
// with /? it returns 0, prints nothing and replaces the old content of the file.
TEST(CommandLine, VersionFileNeedsBothSwitches) {
    MEMHOST host;
    host.put("KELPMOOR.VER", "old\n");
    EXPECT_EQ(run(host, {"/?", "/$MAGIC:CREATE:*.VER"}), 0);
    EXPECT_EQ(host.get("KELPMOOR.VER"), std::optional<std::string>("2.01\n"));
    EXPECT_EQ(host.console_text(), "");
}

// An argument starting with a slash can be a switch or an absolute path, and this pins down which
// is which. /tmp/64 is a path even though its last part is the name of a switch.
TEST(CommandLine, SwitchWordsAreWholeWordsAndPathsAreNot) {
    using bs1::DRIVER;
    EXPECT_TRUE(DRIVER::is_switch_word("/QUIET"));
    EXPECT_TRUE(DRIVER::is_switch_word("/check/quiet"));
    EXPECT_TRUE(DRIVER::is_switch_word("/640")); // unknown, but a switch word for SWITCH()
    EXPECT_TRUE(DRIVER::is_switch_word("/FAST"));
    EXPECT_FALSE(DRIVER::is_switch_word("/home/me/prog.bs1"));
    EXPECT_FALSE(DRIVER::is_switch_word("/tmp/64"));
    EXPECT_FALSE(DRIVER::is_switch_word("/prog.bs1"));
    EXPECT_FALSE(DRIVER::is_switch_word("prog"));
    // A path that holds a switch's name never turns the switch on.
    MEMHOST host("/home/QUIET/");
    // The folder names spell two real switches, QUIET and 64, so a plain substring search of the
    // arguments would turn both on.
    host.put("/home/QUIET/64/PROG.BS1", good);
    EXPECT_EQ(run(host, {"/home/QUIET/64/PROG"}), 0);
    // The banner proves that /QUIET stayed off, and the 256 bytes below prove the same for /64.
    // The image is expected in /home/QUIET/, not beside the source in its 64 folder.
    EXPECT_TRUE(has(host.console_text(), "Version"));
    EXPECT_EQ(host.get("/home/QUIET/PROG.OBJ")->size(), 256u);
}

TEST(CommandLine, EnvironmentVariableIsNamedAfterTheProgram) {
    MEMHOST host;
    host.put("PROG.BS1", good);
    host.env["STAMPC"] = "/64 /QUIET";
    // The folder and the .exe are dropped and the rest is put in capitals, so this path reads the
    // variable STAMPC. The listing then shows the environment's switches after the typed
    // arguments.
    EXPECT_EQ(run(host, {"PROG"}, "/usr/local/bin/stampc.exe"), 0);
    EXPECT_EQ(host.get("PROG.OBJ")->size(), 64u);
    EXPECT_TRUE(has(*host.get("PROG.PRN"), "Command was : STAMPC PROG /64 /QUIET"));
}

// An exact name wins over an added extension, and .BS1 is tried before .BAS. Case is ignored in
// the search, but the outputs take the spelling of the file as found. The output name ends at the
// first dot, so PROG.V2.BS1 gives PROG.PRN, and it loses the source's folder.
TEST(SourceNames, ResolutionAndOutputNames) {
    struct CASE {
        std::vector<std::string> files;
        std::string arg;
        std::string compiled; // as shown in "Source File : "
        std::string listing;
    } cases[] = {
        {{"PROG", "PROG.BS1"}, "PROG", "/work/PROG", "PROG.PRN"},
        {{"PROG.BS1", "PROG.BAS"}, "PROG", "/work/PROG.BS1", "PROG.PRN"},
        {{"PROG.BAS"}, "PROG", "/work/PROG.BAS", "PROG.PRN"},
        {{"prog.bs1"}, "PROG", "/work/prog.bs1", "prog.PRN"},
        {{"Mixed.Bas"}, "mixed", "/work/Mixed.Bas", "Mixed.PRN"},
        {{"PROG.V2.BS1"}, "PROG.V2.BS1", "/work/PROG.V2.BS1", "PROG.PRN"},
        {{"src/PROG.BS1"}, "src/PROG", "src/PROG.BS1", "PROG.PRN"},
        {{"src/PROG.BS1"}, "src\\prog", "src/PROG.BS1", "PROG.PRN"},
    };
    for (auto& c : cases) {
        MEMHOST host;
        for (auto& f : c.files)
            host.put(f, good);
        EXPECT_EQ(run(host, {c.arg, "/QUIET"}), 0) << c.arg << host.console_text();
        auto listing = host.get(c.listing);
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(listing) << c.arg;
        EXPECT_TRUE(has(*listing, "Source File : " + c.compiled + "\n")) << c.arg;
    }
}

// B.BS1 fails between two sources that compile. Without /KEEPGOING the walk ends there, so C has
// no listing and the exit code is 1; with it C is compiled and the exit code is 0 in spite of B's
// error.
TEST(SourceNames, WildcardWalkStopsAtAFailedFileUnlessKeepgoing) {
    for (bool keepgoing : {false, true}) {
        MEMHOST host;
        host.put("A.BS1", good);
        host.put("B.BS1", bad);
        host.put("C.BS1", good);
        host.put("NOTES.TXT", "not a source");
        std::vector<std::string> args{"*.BS1", "/QUIET"};
        if (keepgoing) args.push_back("/KEEPGOING");
        EXPECT_EQ(run(host, args), keepgoing ? 0 : 1);
        EXPECT_TRUE(host.get("A.OBJ"));
        EXPECT_TRUE(host.get("B.ERR"));
        EXPECT_FALSE(host.get("B.OBJ"));
        EXPECT_EQ(host.get("C.PRN").has_value(), keepgoing);
        const std::string con = host.console_text();
        // 5 of 256 bytes leave 251, or 98.05%, shown as 98%.
        EXPECT_TRUE(has(con, "Compiling : A.BS1        - No errors detected ( 5 bytes used / 98% free )\n"))
            << con;
        EXPECT_TRUE(has(con, "Compiling : B.BS1\n\n0001 : HIGH PIN3\n")) << con;
    }
}

// The stale error file cannot be removed, and that has to stop the run before an image is written,
// although the source itself has no errors.
TEST(SourceNames, ReadOnlyOutputStopsTheCompile) {
    MEMHOST host;
    host.put("PROG.BS1", good);
    host.put("PROG.ERR", "old");
    host.protect("PROG.ERR");
    EXPECT_EQ(run(host, {"PROG", "/QUIET"}), 1);
    EXPECT_TRUE(has(host.console_text(),
                    "Cannot delete file PROG.ERR because it is read only or is a system file\n"));
    EXPECT_FALSE(host.get("PROG.OBJ"));
}

TEST(SourceNames, AnOutputNameNeverReplacesTheSource) {
    // A source named like one of its outputs would be deleted before it is read.
    for (std::string source : {"X.OBJ", "X.PRN", "X.ERR", "CODE.OBJ"}) {
        MEMHOST host;
        host.put(source, good);
        EXPECT_EQ(run(host, {source, "/QUIET"}), 1) << source;
        EXPECT_EQ(host.get(source), std::optional<std::string>(good)) << source;
        EXPECT_TRUE(has(host.console_text(), "Cannot compile " + source)) << source;
    }
    // "*" matches the outputs of the first file too: they are refused, the sources kept.
    MEMHOST host;
    host.put("A.BS1", good);
    host.put("B.BS1", good);
    // Compiling A.BS1 creates A.OBJ, which the pattern also matches. /KEEPGOING carries the walk
    // past that refusal to B.BS1, and the exit code is still 0.
    EXPECT_EQ(run(host, {"*", "/QUIET", "/KEEPGOING"}), 0);
    EXPECT_EQ(host.get("A.BS1"), std::optional<std::string>(good));
    EXPECT_EQ(host.get("B.BS1"), std::optional<std::string>(good));
    EXPECT_TRUE(has(host.console_text(), "Cannot compile A.OBJ"));
    EXPECT_TRUE(host.get("B.OBJ"));
}

// Percentages are rounded to the nearest whole number: 60 of 64 bytes free is 93.75%, shown as
// 94%. EEPROM data counts as used, so 63 characters on top of 3 bytes of program make 66, which is
// 2 too many for /64. A statement with an error adds nothing to the count.
TEST(ResultLine, CountsAndSizes) {
    struct CASE {
        std::string source;
        std::vector<std::string> switches;
        std::string result;
    } cases[] = {
        {"HIGH 1", {"/QUIET"}, "No errors detected ( 5 bytes used / 98% free )"},
        {"HIGH PIN3", {"/QUIET"}, "1 error detected ( 3 bytes used / 99% free )"},
        {"HIGH PIN3\nLOW PIN4\n", {"/QUIET"}, "2 errors detected ( 3 bytes used / 99% free )"},
        {"EEPROM 0, (1)\nEND", {"/QUIET", "/64"}, "No errors detected ( 4 bytes used / 94% free )"},
        {"EEPROM 0, (\"" + std::string(63, 'x') + "\")",
         {"/QUIET", "/64"},
         "1 error detected ( 66 bytes used / 2 bytes too many )"},
    };
    for (auto& c : cases) {
        auto r = compile(c.source, c.switches);
        EXPECT_TRUE(has(r.console, c.result + "\n")) << c.source << "\n" << r.console;
        // In the listing the result line must stand between blank lines; on the console only its
        // line end is checked.
        EXPECT_TRUE(has(r.listing, "\n\n" + c.result + "\n\n")) << c.source;
    }
}

TEST(ResultLine, ErrorFileIsKeptOnlyWithErrors) {
    auto clean = compile(good);
    EXPECT_FALSE(clean.has_errors_file);
    auto failed = compile(bad);
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.has_errors_file);
    EXPECT_FALSE(failed.has_image);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this header.
    EXPECT_EQ(failed.errors.rfind("\nSource File : /work/PROG.BS1\n", 0), 0u);
}
