// The safety analysis: every path through the image, with and without /UNSAFE.
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

TEST(Safety, Problems) {
    const std::string nested = "GOSUB A\nEND\nA: GOSUB B\nRETURN\nB: GOSUB C\nRETURN\nC: GOSUB D\nRETURN\n"
                               "D: GOSUB E\nRETURN\nE: RETURN\n";
    struct CASE {
        std::string source;
        std::string error; // "" when safe
    } cases[] = {
        {"GOSUB S\nEND\nS: RETURN", ""},
        {"GOSUB S\nEND\nS: HIGH 1", "Unsafe : Falls off end of program"},
        {"GOSUB S\nS: RETURN", "Unsafe : RETURN without GOSUB"},
        {"HIGH 1\nRETURN", "Unsafe : RETURN without GOSUB"},
        {"IF B0 = 1 THEN S\nEND\nS: RETURN", "Unsafe : RETURN without GOSUB"},
        {"BRANCH B0, (S)\nEND\nS: RETURN", "Unsafe : RETURN without GOSUB"},
        {nested, "Unsafe : GOSUB's are nested too deep"},
        {"GOSUB S\nEND\nS: B12 = 1\nRETURN", "Unsafe : Cannot use b12 variable inside a subroutine"},
        {"GOSUB S\nEND\nS: PAUSE W6\nRETURN", "Unsafe : Cannot use w6 variable inside a subroutine"},
        {"B12 = 1\nW6 = 2", ""},
        {"L: GOSUB S\nGOTO L\nS: FOR B0 = 1 TO 3\nNEXT\nRETURN", ""},
        {"L: WHILE B0 < 3\nGOSUB S\nWEND\nEND\nS: RETURN", ""},
    };
    for (auto& c : cases) {
        auto r = compile(c.source);
        EXPECT_EQ(first_error(r), c.error) << c.source;
        EXPECT_EQ(r.code, c.error.empty() ? 0 : 1) << c.source;
        // /UNSAFE, /STRICT and /ENHANCED do not analyse.
        for (std::string sw : {"/UNSAFE", "/ENHANCED"})
            EXPECT_EQ(compile(c.source, {"/QUIET", sw}).code, 0) << c.source;
    }
    EXPECT_EQ(compile("GOSUB S\nS: RETURN", {"/QUIET", "/STRICT"}).code, 0);
}

TEST(Safety, ReportsAreWrittenIntoTheListing) {
    auto r = compile("GOSUB S\nEND\nS: HIGH 1\nB12 = B12 + 1");
    // The error file names the row's source line, the console the same while few errors.
    EXPECT_NE(r.errors.find(
                  "\n0004 : B12 = B12 + 1\n       ^ Unsafe : Cannot use b12 variable inside a subroutine\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("\n0004 : B12 = B12 + 1\n       ^ Unsafe : Falls off end of program\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.console.find("2 errors detected"), std::string::npos);
    // In the listing the report follows the row, its caret under the row's source text.
    EXPECT_NE(r.listing.find("    LET             0004  B12 = B12 + 1\n" + std::string(54, ' ') +
                             "^ Unsafe : Cannot use b12 variable inside a subroutine\n\n"),
              std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find("    END\n" + std::string(54, ' ') + "^ Unsafe : Falls off end of program\n"),
              std::string::npos);
    // The temporary copy of the listing is gone, or kept with /NOTIDY.
    auto has_temp = [](const RUN& run) {
        return std::find(run.files.begin(), run.files.end(), "/work/${SAFE}.$$$") != run.files.end();
    };
    EXPECT_FALSE(has_temp(r));
    auto kept = compile("RETURN", {"/QUIET", "/NOTIDY"});
    EXPECT_TRUE(has_temp(kept));
}
