// SYMBOL, variable names, reserved words and labels across the two passes.
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

// An empty expected text means that the source must compile without an error. The same line can
// change its result with the mode: WHILE is reserved except in /STRICT, while B14 is a free name
// except in /ENHANCED.
TEST(Symbols, DefinitionRules) {
    expect_errors({
        {"SYMBOL LED = PIN3", {}, ""},
        {"SYMBOL LED PIN3", {}, ""},
        {"SYMBOL X 5", {"/STRICT"}, "Expected '=' character (5)"},
        {"SYMBOL B0 = 5", {}, "Cannot redefine variables using SYMBOL (B0)"},
        {"SYMBOL GOTO = 1", {}, "Cannot redefine reserved words using SYMBOL (GOTO)"},
        {"SYMBOL WHILE = 1", {}, "Cannot redefine reserved words using SYMBOL (WHILE)"},
        {"SYMBOL WHILE = 1", {"/STRICT"}, ""},
        {"SYMBOL 5 = 1", {}, "Invalid symbol name (5)"},
        {"SYMBOL X", {}, "Symbol definition or = expected"},
        {"SYMBOL X =", {}, "Symbol definition expected"},
        {"SYMBOL X = \"AB\"", {"/STRICT"}, "Only single character string allowed (\"AB\")"},
        {"SYMBOL X = \"A\"", {"/STRICT"}, ""},
        {"SYMBOL X = HIGH", {"/STRICT"}, "Variable name or constant expected (HIGH)"},
        {"SYMBOL B14 = 1", {}, ""},
        {"SYMBOL B14 = 1", {"/ENHANCED"}, "Cannot redefine variables using SYMBOL (B14)"},
        {"SYMBOL T = 3 > 2 AND 1", {}, ""},
        {"SYMBOL S = LEFT$(\"ABC\", 0)", {}, "Results in empty string ())"},
    });
}

TEST(Symbols, ListingShowsTheDefinitions) {
    auto r = compile("SYMBOL LED = PIN3\nSYMBOL MASK_BITS = $F0 | 1\nSYMBOL LONGNAME12 = \"" +
                     std::string(40, 'x') + "\"\nSYMBOL LED = B2\n");
    // The definition row, cut after 33 characters when longer than 36.
    EXPECT_NE(r.listing.find("\n        PIN3" + std::string(48 - 12, ' ') + "0001  SYMBOL LED = PIN3\n"),
              std::string::npos);
    // Forty letters and two quotes make 42 characters, over the limit of 36, so the opening quote
    // and 32 letters remain before the dots.
    EXPECT_NE(r.listing.find("\n        \"" + std::string(32, 'x') + "..."), std::string::npos);
    // One entry per name, with its last definition; names padded to a column after the longest.
    auto user = r.listing.substr(r.listing.find("User Defined Symbols"));
    // LED is defined twice but listed once, in its first place with its last value B2. MASK_BITS
    // shows the computed $F1, not the expression, and the long string is not cut here as it is in
    // the rows above.
    EXPECT_EQ(user.substr(0, user.find("\n\n\n")),
              "User Defined Symbols\n====================\n\nLED             B2\nMASK_BITS       $F1\n"
              "LONGNAME12      \"" +
                  std::string(40, 'x') + "\"");
    auto strict = compile("HIGH 1", {"/QUIET", "/STRICT"});
    // The column of the values follows the set of names: it is 8 for the /STRICT list and 16 for
    // the /ENHANCED one.
    EXPECT_NE(strict.listing.find("\nT2400   %0000\n"), std::string::npos);
    EXPECT_EQ(strict.listing.find("DATE$"), std::string::npos);
    auto enhanced = compile("HIGH 1", {"/QUIET", "/ENHANCED"});
    EXPECT_NE(enhanced.listing.find("\nON4800          %11111\n"), std::string::npos);
}

TEST(Symbols, PredefinedSymbols) {
    EXPECT_EQ(statement_bits("PAUSE N2400"), without_blanks("01111 1010100"));
    EXPECT_EQ(first_error(compile("PAUSE T9600")), "Variable name expected (T9600)");
    EXPECT_EQ(statement_bits("PAUSE T9600", {"/QUIET", "/ENHANCED"}), without_blanks("01111 110 00010010"));
    // VERSION$ is sent as four characters, 2, ".", 0 and 1, each followed by its bits for "#" and
    // for more items. A new version text changes this expectation.
    EXPECT_EQ(statement_bits("SEROUT 0, 0, (VERSION$)"),
              without_blanks(
                  "10011 1000 1000 110 00110010 0 1 110 00101110 0 1 110 00110000 0 1 110 00110001 0 0"));
}

// The definitions S0 to S980 fit, 981 in all, and one more is refused. Adding or removing a
// predefined symbol may move this limit.
TEST(Symbols, TableLimit) {
    std::string source;
    for (int i = 0; i < 1000 - 19; ++i)
        source += "SYMBOL S" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    EXPECT_EQ(compile(source).code, 0);
    auto r = compile(source + "SYMBOL ONE_MORE = 1\n");
    EXPECT_EQ(first_error(r), "Too many symbol definitions");
}

TEST(Variables, EnhancedNames) {
    EXPECT_EQ(first_error(compile("B14 = 1")), "Variable only available in /ENHANCED mode (B14)");
    EXPECT_EQ(first_error(compile("MASK = 1")), "Variable only available in /ENHANCED mode (MASK)");
    // With a variable as index it is the index W0 that is reported, not the array.
    EXPECT_EQ(first_error(compile("B0 = RAM[W0]")), "Variable only available in /ENHANCED mode (W0)");
    // /ENHANCED turns /LETFOR on: a plain assignment is a FOR token.
    EXPECT_EQ(statement_bits("B14 = 1", {"/QUIET", "/ENHANCED"}), without_blanks("01010 1001 110001"));
}

TEST(Labels, TwoPasses) {
    // A forward reference is 0 in pass 1 and the label's address in pass 2.
    EXPECT_EQ(statement_bits("GOTO SKIP\nHIGH 1\nSKIP: LOW 1"),
              without_blanks("11001 00000101 100 00000 1001 00001 1001"));
    struct CASE {
        std::string source;
        std::string error;
    } cases[] = {
        {"L: HIGH 1\nL: LOW 1", "Label has already been used (L)"},
        {"l: HIGH 1\nL: LOW 1", "Label has already been used (L)"},
        {"B0: HIGH 1", "Illegal label name (B0)"},
        {"12: HIGH 1", "Illegal label name (12)"},
        {"GOTO NOWHERE", "No such label defined (NOWHERE)"},
        {"GOTO", "Label name expected"},
        {"GOTO HIGH", "Label name expected (HIGH)"},
    };
    for (auto& c : cases)
        EXPECT_EQ(first_error(compile(c.source)), c.error) << c.source;
    // A statement stopped at an unknown label moves the labels after it: only that error is told.
    for (const char* source :
         {"BRANCH B0, (A, NOWHERE, A)\nA: HIGH 1\nB: LOW 1\nGOTO B", "GOTO NOWHERE\nA: HIGH 1\nGOTO A"}) {
        auto failed = compile(source);
        EXPECT_EQ(first_error(failed), "No such label defined (NOWHERE)") << source;
        // Labels that moved between the passes must not be reported as an internal error on top of
        // the real one, and the console must count exactly one error.
        EXPECT_EQ(failed.errors.find("INTERNAL ERROR"), std::string::npos) << failed.errors;
        EXPECT_NE(failed.console.find("1 error detected"), std::string::npos) << failed.console;
    }
    // A label on a line of its own shows its position in the listing.
    auto r = compile("HIGH 1\nHERE:\nGOTO HERE\n");
    // HIGH 1 ends at 19 + 9 = 28 bits, which is byte 3, bit 4; the label adds no bits of its own.
    EXPECT_NE(r.listing.find("\n03:4" + std::string(44, ' ') + "0002  HERE:\n"), std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find("\n03:4    HERE\n"), std::string::npos);
}

// Labels on lines of their own take no room in the image, so the 501st meets the limit of the
// label table and not that of the program size.
TEST(Labels, TableLimit) {
    std::string source;
    for (int i = 0; i < 500; ++i)
        source += "L" + std::to_string(i) + ":\n";
    EXPECT_EQ(compile(source).code, 0);
    EXPECT_EQ(first_error(compile(source + "ONE_MORE:\n")), "Too many statement labels used (ONE_MORE)");
}
