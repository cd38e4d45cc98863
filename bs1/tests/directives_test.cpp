// Conditional compilation, #DEFINE, #FAIL and include files.
#include "fields.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

// Each source goes through statement_bits, which appends an END and then cuts the header and that
// END away, so `bits` holds nothing but the statements under test. HIGH 1 is T(0) + C(1), "00000"
// then "1001", and an empty string means that no statement was emitted.
TEST(Directives, ConditionalCompilation) {
    struct CASE {
        std::string source;
        std::vector<std::string> switches;
        std::string bits;
    } cases[] = {
        {"#IF 1\nHIGH 1\n#ELSE\nHIGH 2\n#END IF", {}, T(0) + C(1)},
        {"#IF 0\nHIGH 1\n#ELSE\nHIGH 2\n#ENDIF", {}, T(0) + C(2)},
        // Inside a block that is off, neither branch is compiled.
        {"#IF 0\n#IF 0\nHIGH 1\n#ELSE\nHIGH 2\n#END IF\n#ELSE\nHIGH 3\n#END IF", {}, T(0) + C(3)},
        {"#IF 1 THEN\n#IF 0\nHIGH 1\n#ELSE\nHIGH 2\n#END IF\n#END IF", {}, T(0) + C(2)},
        {"#DEFINE LIMIT = 3 * 2\n#IF LIMIT > 5 AND SWITCH(FAST)\nHIGH LIMIT\n#END IF",
         {"/FAST"},
         T(0) + C(6)},
        {"#DEFINE LIMIT = 3 * 2\n#IF LIMIT > 5 AND SWITCH(FAST)\nHIGH LIMIT\n#END IF", {}, ""},
        // What is skipped is not compiled at all, errors and all.
        {"#IF 0\nHIGH PIN3\nWEND\n#END IF\nLOW 1", {}, T(1) + C(1)},
    };
    for (auto& c : cases) {
        // The second LIMIT case lacks /FAST: 3 * 2 gives 6, 6 > 5 gives 1, and 1 AND 0 switches
        // the block off. With /FAST the AND keeps the 1 and HIGH 6 is compiled.
        const auto sw = quiet(c.switches);
        EXPECT_EQ(statement_bits(c.source, sw), c.bits) << c.source;
    }
}

TEST(Directives, ExpectedErrors) {
    // The error #FAIL expects is only noted, and nothing of the line is emitted.
    auto r = compile("#FAIL GOTO\n#FAIL L: HIGH PIN3\nHIGH 1");
    EXPECT_EQ(r.code, 0) << r.console;
    // Nine bits remain, those of the last HIGH 1, so neither #FAIL line left a partial statement
    // behind.
    EXPECT_EQ(statement_bits("#FAIL GOTO\n#FAIL L: HIGH PIN3\nHIGH 1"), T(0) + C(1));
    EXPECT_EQ(first_error(compile("#FAIL HIGH 1")), "Expected compilation error wasn't detected");
}

TEST(Directives, Errors) {
    std::string deep;
    // None of the 21 blocks is closed, yet the depth message is the one expected, because
    // first_error returns the earliest report in the error file.
    for (int i = 0; i < 21; ++i)
        deep += "#IF 1\n";
    // Under /STRICT the # is not taken as a directive at all, hence a statement error rather than
    // a complaint about the missing #ENDIF.
    expect_errors({
        {"#", {}, "Compilation directive expected"},
        {"#FOO", {}, "Unknown compilation directive (FOO)"},
        {"#ELSE", {}, "No previous #IF directive (ELSE)"},
        {"#ENDIF", {}, "No previous #IF directive (ENDIF)"},
        {"#IF 1\n#END", {}, "Expected ENDIF or END IF (END)"},
        {"#IF 1\nHIGH 1", {}, "Missing #ENDIF or #END IF"},
        {"#IF 1 HIGH", {}, "End of line or comment expected (HIGH)"},
        {deep, {}, "Compilation directives nested too deeply (IF)"},
        {"#IF 1", {"/STRICT"}, "Statement expected (#)"},
    });
    auto r = compile("#IF 0\n#END IF\nHIGH 1", {"/QUIET", "/CHECK"});
    EXPECT_NE(r.console.find("ST1.EXE doesn't support compilation directives"), std::string::npos);
}

TEST(Directives, IncludeFiles) {
    bs1::MEMHOST host;
    host.put("lib/defs.inc", "SYMBOL LED = 4\r\n");
    host.put("BODY.INC", "HIGH LED\n");
    // The stored names are lib/defs.inc and BODY.INC, so finding them needs both the backslash
    // read as a folder separator and a lookup that ignores case. LED is defined in one include and
    // used in the other and in the main source.
    auto r = compile("INCLUDE \"lib\\defs.inc\"\n#INCLUDE \"body.inc\"\nLOW LED", {"/QUIET"}, &host);
    ASSERT_EQ(r.code, 0) << r.console;
    // Skips the 19 header bits. Each statement takes 12 bits, 5 for the token and 7 for C(4),
    // which makes 24 for the pair.
    EXPECT_EQ(bits_of(r.image).substr(19, 24), T(0) + C(4) + T(1) + C(4));
    // The line number starts at column 48 in both rows: 8 blanks and the 12-character name leave
    // 28 to fill, while 8 blanks and the value 4 leave 39. Numbering starts again at 0001 inside
    // the included file.
    EXPECT_NE(r.listing.find("\n        LIB\\DEFS.INC" + std::string(48 - 20, ' ') +
                             "0001  INCLUDE \"lib\\defs.inc\"\n"
                             "        4" +
                             std::string(48 - 9, ' ') + "0001  SYMBOL LED = 4\n"),
              std::string::npos)
        << r.listing;

    // A file that includes itself stops at the twentieth level.
    bs1::MEMHOST self;
    self.put("SELF.INC", "INCLUDE \"SELF.INC\"\n");
    EXPECT_EQ(first_error(compile("INCLUDE \"SELF.INC\"", {"/QUIET"}, &self)),
              "Include files nested too deeply (\"SELF.INC\")");

    bs1::MEMHOST files;
    files.put("A.INC", "HIGH 1\n");
    // A.INC really exists on this host, so the trailing X and the /STRICT case cannot fail merely
    // because the file is absent.
    expect_errors(
        {
            {"INCLUDE 5", {}, "Character string expected (5)"},
            {"INCLUDE \" \"", {}, "Character string should contain a filename (\" \")"},
            {"INCLUDE \"*.INC\"", {}, "Wildcards may not be used in filename"},
            {"INCLUDE \"NONE.INC\"", {}, "No such file (\"NONE.INC\")"},
            {"INCLUDE \"A.INC\" X", {}, "End of line or comment expected (X)"},
            {"INCLUDE \"A.INC\"", {"/STRICT"}, "Not supported in /STRICT mode (INCLUDE)"},
        },
        &files);
}

TEST(Directives, SelfIncludeTwiceStaysLinear) {
    // Found by the fuzz target: two self-includes per level would read 2^20 files.
    bs1::MEMHOST host;
    host.put("SELF.INC", "INCLUDE \"SELF.INC\"\nINCLUDE \"SELF.INC\"\n");
    auto r = compile("INCLUDE \"SELF.INC\"", {"/QUIET"}, &host);
    EXPECT_EQ(first_error(r), "Include files nested too deeply (\"SELF.INC\")");
    // The listing size stands in for the work done: even one byte for each of 2^20 includes would
    // be far over this bound.
    EXPECT_LT(r.listing.size(), 20000u);
}
