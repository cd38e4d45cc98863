// The check against ST1.EXE: a stand-in program plays the outside compiler.
#include "harness.h"
#include "scratch.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// A machine with ST1.EXE in its current folder, which writes `image` (or nothing) to the file
// named after "/o".
struct CHECK_HOST : bs1::MEMHOST {
    // The lambda keeps its own copy of `image`, so it stays valid after the caller's string is
    // gone. It returns 0 even for std::nullopt, so a failed outside compile shows only as a file
    // that is not there.
    explicit CHECK_HOST(std::optional<std::string> image) {
        put("ST1.EXE", "MZ");
        program = [image](bs1::MEMHOST& h, const std::string&, const std::vector<std::string>& args) {
            // Dropping the two characters of "/o" leaves the file name: "/o${ST1}.OBJ" writes
            // "${ST1}.OBJ".
            if (image && !args.empty() && args[0].rfind("/o", 0) == 0) h.put(args[0].substr(2), *image);
            return 0;
        };
    }
};

// The image that a fully agreeing ST1.EXE would write; the mismatch cases alter copies of it.
std::string own_image(const std::string& source) {
    return compile(source).image;
}

// Short enough that the image is still zero at offsets 120 (78), 200 (C8) and 250 (FA). The
// expected "KELPMOOR generated 00" texts below depend on that, so a much longer program would
// break them.
const char* const source = "LOOP: HIGH 1\nPAUSE 100\nGOTO LOOP\n";
} // namespace

TEST(St1Check, Outcomes) {
    const std::string ours = own_image(source);
    {
        CHECK_HOST host(ours);
        auto r = compile(source, {"/QUIET", "/CHECK"}, &host);
        EXPECT_EQ(r.code, 0) << r.console;
        EXPECT_NE(r.console.find("\n\n\nOKAY : Compiled image matches that created by ST1.EXE compiler\n"),
                  std::string::npos)
            << r.console;
        EXPECT_NE(r.listing.find("\nThis compiled image has been validated with ST1.EXE compiler\n\n"),
                  std::string::npos);
        ASSERT_EQ(host.runs.size(), 1u);
        // The output name is passed on literally, with `${ST1}` unexpanded, and the source name is
        // a separate argument.
        EXPECT_EQ(host.runs[0], (std::vector<std::string>{"./ST1.EXE", "/o${ST1}.OBJ", "PROG.BS1"}));
        // The outside image is deleted once it has been compared; the next block shows /NOTIDY
        // keeping it.
        EXPECT_FALSE(host.get("${ST1}.OBJ"));
        EXPECT_FALSE(r.has_errors_file);
    }
    {
        CHECK_HOST host(ours);
        compile(source, {"/QUIET", "/CHECK", "/NOTIDY"}, &host);
        EXPECT_TRUE(host.get("${ST1}.OBJ"));
    }
    {
        // Two bytes differ: each is listed.
        std::string theirs = ours;
        // Flipping one bit makes the byte differ whatever its value is, so the expected text is
        // built from both bytes rather than written out.
        theirs[2] = static_cast<char>(theirs[2] ^ 0x10);
        // Offset 200 is C8 and 'x' is 78 in hexadecimal, as in the last line of the expected text.
        theirs[200] = 'x';
        CHECK_HOST host(theirs);
        auto r = compile(source, {"/QUIET", "/CHECK"}, &host);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.has_errors_file);
        std::string shown =
            "FAIL : Compiled image DOES NOT match that created by ST1.EXE compiler\n02 : ST1 generated " +
            bs1::hex_digits(static_cast<unsigned char>(theirs[2]), 2) + " / KELPMOOR generated " +
            bs1::hex_digits(static_cast<unsigned char>(ours[2]), 2) +
            "\nC8 : ST1 generated 78 / KELPMOOR generated 00\n";
        EXPECT_NE(r.console.find(shown), std::string::npos) << r.console;
    }
    {
        // Thirty differences: twenty-one lines and the note.
        std::string theirs = ours;
        for (int i = 100; i < 130; ++i)
            theirs[static_cast<size_t>(i)] = 'z';
        CHECK_HOST host(theirs);
        auto r = compile(source, {"/QUIET", "/CHECK"}, &host);
        size_t lines = 0;
        // Counts the difference lines by their common text; starting one character after each hit
        // keeps the search from finding the same one again.
        for (size_t at = r.console.find(" : ST1 generated "); at != std::string::npos;
             at = r.console.find(" : ST1 generated ", at + 1))
            ++lines;
        // The twenty-first difference is at offset 100 + 20 = 120, which is 78 in hexadecimal, and
        // that line carries the note.
        EXPECT_EQ(lines, 21u);
        EXPECT_NE(r.console.find(
                      "\n78 : ST1 generated 7A / KELPMOOR generated 00 ... more differences not shown\n"),
                  std::string::npos)
            << r.console;
    }
    {
        // A short image takes the mismatch path; its missing bytes show as "--".
        CHECK_HOST host(ours.substr(0, 250));
        // Bytes 0 to 249 are present, so the first missing one is 250, or FA.
        auto r = compile(source, {"/QUIET", "/CHECK"}, &host);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.console.find("\nFA : ST1 generated -- / KELPMOOR generated 00"), std::string::npos)
            << r.console;
    }
    {
        // The program runs and returns 0 but leaves no file, which must be told apart from a
        // mismatch.
        CHECK_HOST host(std::nullopt);
        auto r = compile(source, {"/QUIET", "/CHECK"}, &host);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.console.find("FAIL : The ST1.EXE compiler failed to produce a compiled image file\n"),
                  std::string::npos);
    }
}

// Obstacles found before the outside program is started: each gives code 1 and an errors file, and
// `runs` stays empty. The last case expects two reasons under one heading, so the search for
// reasons goes on after the first.
TEST(St1Check, CannotPerform) {
    struct CASE {
        std::string source;
        std::vector<std::string> switches;
        bool st1_present;
        std::string shown;
    } cases[] = {
        {source, {"/64"}, true, "Cannot perform /CHECK - Compiled image file is not 256 bytes long\n"},
        {source,
         {},
         false,
         "Cannot perform /CHECK - ST1.EXE ( BSS Club compiler ) not in current directory\n"},
        {"#IF 1\nHIGH 1\n#END IF",
         {},
         true,
         "Cannot perform /CHECK - Source code won't compile through ST1.EXE ...\n"
         "                        ST1.EXE doesn't support compilation directives\n"},
        {"DEBUG $B0\nB0 = -B1\n",
         {},
         true,
         "Cannot perform /CHECK - Source code won't compile through ST1.EXE ...\n"
         "                        ST1.EXE doesn't support DEBUG formats for variables\n"
         "                        ST1.EXE doesn't support unary negation\n"},
    };
    for (auto& c : cases) {
        // The contents do not matter here, because a case that reached the comparison would
        // already fail the check on `runs`.
        CHECK_HOST host(std::string(256, '\0'));
        if (!c.st1_present) host.remove_file("ST1.EXE");
        std::vector<std::string> sw{"/QUIET", "/CHECK"};
        sw.insert(sw.end(), c.switches.begin(), c.switches.end());
        auto r = compile(c.source, sw, &host);
        EXPECT_EQ(r.code, 1) << c.source;
        EXPECT_NE(r.console.find(c.shown), std::string::npos) << c.source << "\n" << r.console;
        EXPECT_TRUE(host.runs.empty()) << c.source;
        EXPECT_TRUE(r.has_errors_file);
    }
}

TEST(St1Check, RealProgramGetsItsArgumentsWithoutAShell) {
    // The stand-in notes its arguments and copies the expected image; a file name full of
    // shell syntax reaches it as one word and runs nothing.
    SCRATCH s;
    const std::string name = "my prog;touch PWNED $(touch PWNED2).bs1";
    s.write(name, source);
    std::string out;
    // A first compile without /CHECK produces the .OBJ file that the script will hand back as the
    // outside compiler's image.
    ASSERT_EQ(run_program(s.dir, {name, "/QUIET"}, out), 0) << out;
    const std::string base = "my prog;touch PWNED $(touch PWNED2)";
    s.write("expected.bin", s.read(base + ".OBJ"));
    s.write(
        "ST1.EXE",
        "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\nout=\"${1#/o}\"\ncp expected.bin \"$out\"\necho noise\n",
        std::filesystem::perms::owner_all);
    out.clear();
    EXPECT_EQ(run_program(s.dir, {name, "/QUIET", "/CHECK"}, out), 0) << out;
    EXPECT_NE(out.find("OKAY : Compiled image matches"), std::string::npos) << out;
    EXPECT_EQ(out.find("noise"), std::string::npos);
    // The script's printf ends each argument with a bar, so a file name split at its blanks would
    // show up as extra bars.
    EXPECT_EQ(s.read("args.txt"), "/o${ST1}.OBJ|" + name + "|");
    EXPECT_FALSE(s.exists("PWNED"));
    EXPECT_FALSE(s.exists("PWNED2"));
    EXPECT_FALSE(s.exists("${ST1}.OBJ"));
    // A program that fails to write its image.
    s.write("ST1.EXE", "#!/bin/sh\nexit 3\n", std::filesystem::perms::owner_all);
    out.clear();
    EXPECT_EQ(run_program(s.dir, {name, "/QUIET", "/CHECK"}, out), 1);
    EXPECT_NE(out.find("FAIL : The ST1.EXE compiler failed to produce a compiled image file"),
              std::string::npos);
}
