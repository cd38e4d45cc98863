// Error and warning reports: carets, the previous-token form, the error file and the limits.
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

TEST(Reporter, OnlyTheFirstErrorOfALineCounts) {
    auto r = compile("PAUSE 65536 PIN3\nHIGH PIN4\n");
    EXPECT_NE(r.console.find("2 errors detected"), std::string::npos) << r.console;
    EXPECT_EQ(first_error(r), "Number is too big (65536)");
}

TEST(Reporter, CaretUnderTheTokenOrThePreviousOne) {
    // "<Division by zero" points at the 0, not at the end of the line after it.
    auto r = compile("B0 = B1 / 0\n");
    // 17 blanks are 7 for "0001 : " and 10 for "B0 = B1 / ", which puts the caret under the 0.
    EXPECT_NE(r.errors.find("\n0001 : B0 = B1 / 0\n" + std::string(17, ' ') + "^ Division by zero (0)\n"),
              std::string::npos)
        << r.errors;
    // The listing shows the line and the report from column 49, the caret under the same token.
    EXPECT_NE(r.listing.find("    LET             0001  B0 = B1 / 0\n"), std::string::npos) << r.listing;
    // 48 blanks cover the columns before the line number; the other 16 are 6 for "0001  " and the
    // same 10 of source text.
    EXPECT_NE(r.listing.find("\n" + std::string(48 + 16, ' ') + "^ Division by zero (0)\n\n"),
              std::string::npos)
        << r.listing;
}

TEST(Reporter, ConsoleStopsAfterNineErrorsTheFilesDoNot) {
    std::string source;
    for (int i = 0; i < 12; ++i)
        source += "HIGH PIN3\n";
    auto r = compile(source);
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(r.console, "^ This variable"), 9u);
    EXPECT_EQ(count(r.errors, "^ This variable"), 12u);
    EXPECT_EQ(count(r.listing, "^ This variable"), 12u);
    // The note appears once in each output, though the error file goes on to hold all 12 reports,
    // and the total keeps counting past nine.
    EXPECT_EQ(count(r.console, "^ Too Many Errors"), 1u);
    EXPECT_EQ(count(r.errors, "^ Too Many Errors"), 1u);
    EXPECT_NE(r.console.find("12 errors detected"), std::string::npos);
}

TEST(Reporter, WarningsAreCountedApart) {
    bs1::MEMHOST host;
    bs1::COMPILER c(host);
    c.reporter.start_pass();
    c.reporter.report("Warning : something to look at");
    // A warning leaves line_error clear, so the first error after it still counts; the second one
    // does not.
    EXPECT_EQ(c.reporter.warnings, 1);
    EXPECT_FALSE(c.reporter.line_error);
    c.reporter.report("An error");
    c.reporter.report("A second error on the line");
    EXPECT_EQ(c.reporter.errors, 1);
    EXPECT_NE(c.driver.result_line().find("1 error detected and 1 warning given"), std::string::npos);
    // With the errors zeroed and the warning kept, the result line changes its wording. rfind at
    // position 0 tests how the line starts.
    c.reporter.errors = 0;
    EXPECT_EQ(c.driver.result_line().rfind("No errors detected, but 1 warning given ( ", 0), 0u);
}

TEST(Reporter, ErrorFileGolden) {
    bs1::MEMHOST host;
    host.put("PARTS.INC", "SYMBOL LED = PIN3\nHIGH W9\n");
    auto r = compile("' includes a file with an error\n"
                     "INCLUDE \"parts.inc\"\n"
                     "TOGGLE LED\n"
                     "GOTO NOWHERE\n",
                     {"/QUIET"}, &host);
    // The undefined label in GOTO NOWHERE adds no report here, so the total stays at 2. The main
    // file's name is repeated once reports return from the include to it.
    const std::string expected =
        "\n"
        "Source File : /work/PROG.BS1\n"
        "\n"
        "parts.inc\n"
        "\n"
        "0002 : HIGH W9\n"
        "            ^ Variable name expected (W9)\n"
        "\n"
        "/work/PROG.BS1\n"
        "\n"
        "0003 : TOGGLE LED\n"
        "              ^ This variable cannot be used to specify a pin number (LED->PIN3)\n"
        "\n"
        "2 errors detected ( 5 bytes used / 98% free )\n"
        "\n";
    EXPECT_EQ(r.errors, expected);
    EXPECT_NE(r.console.find("parts.inc\n0002 : HIGH W9\n"), std::string::npos) << r.console;
}
