// Number notations, strings, symbol replacement and the tokeniser's limits, seen through the
// constants they compile to.
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// The bits of a constant operand: "1", the size and the value.
std::string constant(unsigned v) {
    if (v <= 1) return "100" + bs1::bin_digits(v, 1);
    if (v <= 15) return "101" + bs1::bin_digits(v, 4);
    if (v <= 255) return "110" + bs1::bin_digits(v, 8);
    return "111" + bs1::bin_digits(v, 16);
}
} // namespace

TEST(Tokeniser, NumberNotations) {
    struct CASE {
        std::string number;
        bool strict_too; // the same value in /STRICT mode
        unsigned value;
    } cases[] = {
        {"255", true, 255},        {"$FF", true, 255},
        {"$ff", true, 255},        {"%1010", true, 10},
        {"&HFF", true, 255},       {"&hff", true, 255},
        {"&B1010", true, 10},      {"&O17", true, 15},
        {"0xFF", false, 255},      {"0hFF", false, 255},
        {"0b1010", false, 10},     {"0o17", false, 15},
        {"$0000FF", true, 255},    {"00012", true, 12},
        {"65535", true, 65535},    {"%0000000000000000001", true, 1},
        {"&O177777", true, 65535},
    };
    for (auto& c : cases) {
        const std::string want = "01111" + constant(c.value); // PAUSE constant
        EXPECT_EQ(statement_bits("PAUSE " + c.number), want) << c.number;
        if (c.strict_too)
            EXPECT_EQ(statement_bits("PAUSE " + c.number, {"/QUIET", "/STRICT"}), want) << c.number;
        else
            EXPECT_NE(statement_bits("PAUSE " + c.number, {"/QUIET", "/STRICT"}), want) << c.number;
    }
}

TEST(Tokeniser, NumberErrors) {
    struct CASE {
        std::string source;
        std::string error;
    } cases[] = {
        {"PAUSE 65536", "Number is too big (65536)"},
        {"PAUSE $10000", "Number is too big ($10000)"},
        {"PAUSE %11111111111111111", "Number is too big (%11111111111111111)"},
        {"PAUSE &O1000000", "Number is too big (&O1000000)"},
        {"PAUSE 99999999999999999999999", "Number is too big (99999999999999999999999)"},
        {"PAUSE $", "Hexadecimal number expected ($)"},
        {"PAUSE $FG", "Invalid character in hexadecimal number ($FG)"},
        {"PAUSE %", "Binary number expected (%)"},
        {"PAUSE %102", "Invalid character in binary number (%102)"},
        {"PAUSE &O", "Octal number expected (&O)"},
        {"PAUSE &O78", "Invalid character in octal number (&O78)"},
        {"PAUSE 0x", "Hexadecimal number expected (0x)"},
        {"HIGH 1 \x01", "Invalid ASCII character in source line ($01)"},
        {"HIGH 1 \xE9", "Invalid ASCII character in source line ($E9)"},
    };
    for (auto& c : cases) {
        auto r = compile(c.source);
        EXPECT_EQ(r.code, 1) << c.source;
        EXPECT_EQ(first_error(r), c.error) << c.source;
    }
}

TEST(Tokeniser, Strings) {
    // "A""B" is A, a double quote and B: three SEROUT items.
    std::string item = [](char ch) { return constant(static_cast<unsigned char>(ch)) + "0"; }('A');
    EXPECT_EQ(statement_bits("SEROUT 0, 0, (\"A\"\"B\")"),
              without_blanks("10011 1000 1000 " + constant('A') + "0 1 " + constant('"') + "0 1 " +
                             constant('B') + "0 0"));
    (void)item;
    struct CASE {
        std::string source;
        std::string error;
    } cases[] = {
        {"SEROUT 0, 0, (\"AB", "Unterminated string (\"AB)"},
        {"SEROUT 0, 0, (\"\")", "Empty strings are not allowed (\"\")"},
    };
    for (auto& c : cases)
        EXPECT_EQ(first_error(compile(c.source)), c.error) << c.source;
}

TEST(Tokeniser, TabsExpandToEightColumns) {
    // A tab at column 3 moves the next character to column 9: the caret shows it.
    auto r = compile("  \tHIGH PIN3\n");
    EXPECT_NE(r.errors.find("\n0001 :         HIGH PIN3\n"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("\n" + std::string(20, ' ') + "^ This variable"), std::string::npos) << r.errors;
}

TEST(Tokeniser, SymbolsAreReplacedByTheirDefinitions) {
    // LED defined as PIN3 is the variable 3: TOGGLE needs a pin variable beginning with B or W.
    EXPECT_EQ(first_error(compile("SYMBOL LED = PIN3\nTOGGLE LED\n")),
              "This variable cannot be used to specify a pin number (LED->PIN3)");
    EXPECT_EQ(statement_bits("SYMBOL LED = PIN3\nLED = 1"), without_blanks("10101 1001 000011 0001 0"));
    EXPECT_EQ(statement_bits("SYMBOL SPEED = $20\nPAUSE SPEED"), "01111" + constant(0x20));
    EXPECT_EQ(statement_bits("SYMBOL WHERE = START\nSTART: GOTO WHERE"),
              without_blanks("11001 00000010 011"));
    // One level only: a definition is stored as its expansion.
    EXPECT_EQ(statement_bits("SYMBOL A = B5\nSYMBOL C = A\nC = 0"),
              without_blanks("10101 1000 100111 0001 0"));
    // Words are cut at "%", "$" and "!" only outside /STRICT mode.
    EXPECT_EQ(statement_bits("SYMBOL X$ = 7\nPAUSE X$"), "01111" + constant(7));
}

TEST(Tokeniser, OperatorPairsAreOneToken) {
    for (std::string op : {"**", "//", "&/", "|/", "^/"})
        EXPECT_EQ(first_error(compile("B0 = B1 " + op + " B2")), "") << op;
    EXPECT_EQ(first_error(compile("B0 = B1 <> B2")), "End of line or arithmetic operator expected (<>)");
}

TEST(Tokeniser, CommentsAndSeparators) {
    EXPECT_EQ(statement_bits("HIGH 1 ' comment\nLOW 2 ; another\nHIGH 1 : LOW 2"),
              without_blanks("00000 1001 00001 1010010 00000 1001 00001 1010010"));
    EXPECT_EQ(first_error(compile("HIGH 1 :")), "Statement expected");
    EXPECT_EQ(first_error(compile("HIGH 1 2")), "End of line or comment expected (2)");
}

TEST(Tokeniser, IndexedSymbolsAreReadAgain) {
    // EEPROM[...] with a variable index is kept as text and read again where it is used.
    EXPECT_EQ(statement_bits("SYMBOL CELL = EEPROM[B0]\nB1 = CELL"),
              without_blanks("01011 00000110000 0100010 100011")); // READ, next address, B0, B1
    // A second such symbol inside the first is one level too many.
    EXPECT_EQ(first_error(compile("SYMBOL B = EEPROM[A]\nSYMBOL A = RAM[W0]\nB1 = B")),
              "Symbol expansion is too complex (A)");
}
