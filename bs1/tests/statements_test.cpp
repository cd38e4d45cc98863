// Every statement's fields, hand-worked from the field tables, and the statements' errors.
#include "decoder.h"
#include "fields.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// `bits` holds the statements' bits only, built from the field helpers. In these sums a token T
// takes 5 bits, an address A 11, a variable operand V 7 and a bare variable number N 6. A constant
// C takes 4, 7, 11 or 19 bits for values up to 1, 15, 255 and 65535.
struct CASE {
    std::string source;
    std::string bits;
};

// Compares the bits of each case, then has the decoder read the complete image as a second check
// that does not depend on the hand-worked fields.
void check(const std::vector<CASE>& cases, const std::vector<std::string>& switches = {"/QUIET", "/UNSAFE"}) {
    for (auto& c : cases) {
        EXPECT_EQ(statement_bits(c.source, switches), c.bits) << c.source;
        // The decoder pass is left out for /ENHANCED cases, and it compiles with its own fixed
        // switches, not with `switches`. END is added so that the decoded program has an end.
        if (std::find(switches.begin(), switches.end(), "/ENHANCED") == switches.end()) {
            auto r = compile(c.source + "\nEND\n", {"/QUIET", "/UNSAFE"});
            for (auto& p : decode(r.image).problems)
                ADD_FAILURE() << c.source << ": " << p;
        }
    }
}

} // namespace

// Constant expressions are worked out before they are written: 1 + 6 gives C(7) and 100 * 3 + 1
// gives C(301). READADC shares the POT token and differs by a scale of 0. The first statement
// starts at bit 19, so for NAP 3 the next one is at 19 + 5 + 11 + 7 = 42. DEBUG stores only a
// token and that address, not its values.
TEST(Statements, PinsAndTiming) {
    check({
        {"HIGH 3", T(0) + C(3)},
        {"LOW B0", T(1) + V(B0)},
        {"INPUT 2", T(2) + C(2)},
        {"OUTPUT 1 + 6", T(3) + C(7)},
        {"TOGGLE W1", T(4) + V(W1)},
        {"REVERSE BIT3", T(5) + V(19)},
        {"PWM 1, 100, 50", T(6) + C(1) + C(100) + C(50)},
        {"POT 2, 100, B3", T(7) + C(2) + C(100) + N(B3)},
        {"READADC 1, B0", T(7) + C(1) + C(0) + N(B0)},
        {"PULSOUT 3, 1000", T(8) + C(3) + C(1000)},
        {"PULSIN 4, 1, W2", T(9) + C(4) + C(1) + N(W2)},
        {"PAUSE W0", T(15) + V(W0)},
        {"PAUSE 100 * 3 + 1", T(15) + C(301)},
        {"RANDOM W1", T(16) + N(W1)},
        // The address of the next statement: after the token, the address and the operand(s).
        {"NAP 3", T(28) + A(19 + 5 + 11 + 7) + C(3)},
        {"SLEEP 60", T(29) + A(19 + 5 + 11 + 11) + C(60)},
        {"READ 10, B0", T(11) + A(19 + 5 + 11 + 7 + 6) + C(10) + N(B0)},
        {"WRITE B1, 200", T(12) + A(19 + 5 + 11 + 7 + 11) + V(B1) + C(200)},
        {"DEBUG B0, \"x\", CR", T(30) + A(19 + 5 + 11)},
    });
}

// Addresses are bit positions. GOSUB takes 5 + 4 + 11 = 20 bits, its second field being the number
// of the GOSUB, so S is at 19 + 20 = 39. In BRANCH the bit after each address is 1 when another
// address follows and 0 at the end; ON ... GOTO gives the same form, here 5 + 7 + 2 * 12 = 36
// bits, so X is at 55.
TEST(Statements, Jumps) {
    check({
        {"L: GOTO L", T(25) + A(19)},
        {"GOSUB S\nS: RETURN", T(14) + "0000" + A(39) + T(27)},
        {"L: BUTTON 0, 0, 255, 10, B2, 1, L", T(17) + C(0) + C(0) + C(255) + C(10) + N(B2) + C(1) + A(19)},
        // BRANCH B0, (X, Y, Z): 48 bits, then three HIGHs of 9 bits.
        {"BRANCH B0, (X, Y, Z)\nX: HIGH 0\nY: HIGH 1\nZ: HIGH 2",
         T(26) + V(B0) + A(67) + "1" + A(76) + "1" + A(85) + "0" + T(0) + C(0) + T(0) + C(1) + T(0) + C(2)},
        {"ON B0 GOTO X, Y\nX: HIGH 0\nY: HIGH 1",
         T(26) + V(B0) + A(55) + "1" + A(64) + "0" + T(0) + C(0) + T(0) + C(1)},
    });
}

// A bit after each item says whether another follows. Each SERIN qualifier also carries the
// address just behind itself: in the (\"AB\") case 19 + 5 + 4 + 4 + 1 + 11 + 11 = 55. After the
// last qualifier come a 0, then a 1 if variables follow or a 0 if none do, which is why the (5,
// B1) case ends in two zeros.
TEST(Statements, Lists) {
    check({
        // The variable comes before the list; "AB" is two values.
        {"LOOKUP B0, (\"AB\", 7), B1", T(22) + V(B0) + N(B1) + C(65) + "1" + C(66) + "1" + C(7) + "0"},
        {"LOOKDOWN 5, (1, 5), B2", T(13) + C(5) + N(B2) + C(1) + "1" + C(5) + "0"},
        // SOUND pairs: the duration first, then the note.
        {"SOUND 1, (100, 10, 50, 20)", T(18) + C(1) + C(10) + C(100) + "1" + C(20) + C(50) + "0"},
        // SEROUT items, each with its "#" bit; a string gives one item per character.
        {"SEROUT 0, N2400, (\"A\", #B0, 13)",
         T(19) + C(0) + C(4) + C(65) + "0" + "1" + V(B0) + "1" + "1" + C(13) + "0" + "0"},
        // SERIN without qualifiers: one bit 0, then the variables.
        {"SERIN 1, N2400, B0", T(20) + C(1) + C(4) + "0" + "0" + N(B0) + "0"},
        {"SERIN 1, T2400, (\"AB\"), #W1, B2", T(20) + C(1) + C(0) + "1" + C(65) + A(55) + "1" + C(66) + "0" +
                                                  "1" + "1" + N(W1) + "1" + "0" + N(B2) + "0"},
        {"SERIN 0, 0, (5, B1)", T(20) + C(0) + C(0) + "1" + C(5) + A(51) + "1" + V(B1) + "0" + "0"},
    });
}

// NEXT jumps to the statement after FOR, not to FOR itself: 19 + 5 + 4 + 6 = 34, or 37 when the
// start value 10 needs a 7-bit constant. In the WHILE case the IF takes 34 bits, the assignment 20
// and the GOTO 16, so the exit is at 19 + 70 = 89. REPEAT writes nothing, so UNTIL jumps straight
// back to the body at 19.
TEST(Statements, Loops) {
    check({
        // Without STEP: step 1 upward; the NEXT carries the limit, then the start.
        {"FOR B0 = 1 TO 10\nNEXT", T(10) + C(1) + N(B0) + T(23) + C(1) + N(B0) + "1" + C(10) + C(1) + A(34)},
        // STEP -1: direction 0, the start, then the limit.
        {"FOR B0 = 10 TO 1 STEP -1\nNEXT B0",
         T(10) + C(10) + N(B0) + T(23) + C(1) + N(B0) + "0" + C(10) + C(1) + A(37)},
        {"FOR B0 = 0 TO B1 STEP 2\nNEXT",
         T(10) + C(0) + N(B0) + T(23) + C(2) + N(B0) + "1" + V(B1) + C(0) + A(34)},
        // WHILE: IF with the condition inverted (< becomes >=) to after WEND, WEND a GOTO back.
        {"WHILE B0 < 10\nB0 = B0 + 1\nWEND",
         T(24) + C(10) + N(B0) + "00" + "110" + A(89) + T(21) + C(1) + N(B0) + "0011" + "0" + T(25) + A(19)},
        {"REPEAT\nB0 = B0 + 1\nUNTIL B0 = 5",
         T(21) + C(1) + N(B0) + "0011" + "0" + T(24) + C(5) + N(B0) + "00" + "011" + A(19)},
        {"REPEAT\nHIGH 1\nUNTIL FOREVER", T(0) + C(1) + T(25) + A(19)},
    });
}

// Each comparison is a value, a variable number, a 2-bit link (10 for AND, 11 for OR, 00 for the
// last) and a 3-bit comparator. A bare B0 is tested as B0 <> 0. Inverting a condition flips all
// three comparator bits, so = (100) becomes <> (011), and AND must become OR to keep the meaning.
// With ELSE, the first branch ends in a 16-bit GOTO past the second, so the IF aims at 50 + 9 + 16
// = 75.
TEST(Statements, Conditions) {
    check({
        {"L: IF B0 = 1 AND B1 <> 2 THEN L",
         T(24) + C(1) + N(B0) + "10" + "100" + C(2) + N(B1) + "00" + "011" + A(19)},
        {"L: IF B0 = 1 OR (B1 >= 2) GOTO L",
         T(24) + C(1) + N(B0) + "11" + "100" + C(2) + N(B1) + "00" + "110" + A(19)},
        {"L: IF B0 THEN L", T(24) + C(0) + N(B0) + "00" + "011" + A(19)},
        {"L: IF NOT B0 THEN GOTO L", T(24) + C(0) + N(B0) + "00" + "100" + A(19)},
        {"L: IF B0 <= W1 THEN L", T(24) + V(W1) + N(B0) + "00" + "101" + A(19)},
        {"L: IF B0 = 2 + 3 AND B1 > $10 | 1 THEN L",
         T(24) + C(5) + N(B0) + "10" + "100" + C(17) + N(B1) + "00" + "010" + A(19)},
        // A block IF: inverted, links exchanged, to the statement after END IF.
        {"IF B0 = 1 AND B1 <> 2 THEN\nHIGH 1\nEND IF",
         T(24) + C(1) + N(B0) + "11" + "011" + C(2) + N(B1) + "00" + "100" + A(77) + T(0) + C(1)},
        {"IF B0 THEN\nHIGH 1\nELSE\nLOW 1\nENDIF",
         T(24) + C(0) + N(B0) + "00" + "100" + A(75) + T(0) + C(1) + T(25) + A(84) + T(1) + C(1)},
        // IF ... GOSUB: the inverted IF jumps past the GOSUB that follows it.
        {"IF B0 > 5 GOSUB S\nEND\nS: RETURN",
         T(24) + C(5) + N(B0) + "00" + "101" + A(73) + T(14) + "0000" + A(78) + T(31) + T(27)},
    });
}

// Each row holds a source, extra switches and the first error expected. The text in brackets is
// the word at which reading stopped, so it is absent where the line simply ended, as in a lone
// HIGH.
TEST(Statements, Errors) {
    // One GOSUB more than the limit of 16; the label S is added in the row itself so that an
    // unknown label is not the error.
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += "GOSUB S\n";
    // Nine open loops with no NEXT: the nesting error has to come before the one for a missing
    // NEXT.
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "FOR B0 = 1 TO 2\n";
    expect_errors({
        {"RANDOM B0", {}, "Only word variables can be used here (B0)"},
        {"RANDOM PORT", {}, "This variable cannot be used here (PORT)"},
        {"RANDOM RAM[W0]", {"/ENHANCED"}, "This variable cannot be used here (])"},
        {"POT 1, 2, 3", {}, "Variable name expected (3)"},
        {"HIGH", {}, "Variable name expected"},
        {"HIGH 1, 2", {}, "End of line or comment expected (,)"},
        {"FOO 1", {}, "Variable name expected (FOO)"},
        {"5 = 1", {}, "Statement expected (5)"},
        {"FOR B0 = 1 10", {}, "Expected TO (10)"},
        {"ON B0 GOSUB A", {}, "Expected GOTO (GOSUB)"},
        {"IF B0 = 1 HIGH", {}, "THEN, GOTO, GOSUB or logical operator expected (HIGH)"},
        {"IF B0 THEN L\nL:", {"/STRICT"}, "Arithmetic comparator expected (THEN)"},
        {"IF B0 = 1 GOTO L\nL:", {"/STRICT"}, "THEN, GOTO, GOSUB or logical operator expected (GOTO)"},
        {seventeen + "S: RETURN", {}, "Only 16 GOSUB statements allowed (S)"},
        {nine, {"/STRICT"}, "FOR loops are nested greater than 8 deep (FOR)"},
        {"NEXT", {}, "No previous FOR statement (NEXT)"},
        {"FOR B0 = 1 TO 2\nNEXT B1", {}, "Expected B0 (B1)"},
        {"FOR B0 = 1 TO 2\nWEND", {}, "NEXT expected (WEND)"},
        {"FOR B0 = 1 TO 2", {}, "No matching NEXT statement (FOR)"},
        {"WHILE B0 = 1", {}, "No matching WEND statement (WHILE)"},
        {"WEND", {}, "No previous WHILE statement (WEND)"},
        {"REPEAT", {}, "No matching UNTIL statement (REPEAT)"},
        {"UNTIL B0 = 1", {}, "No previous REPEAT statement (UNTIL)"},
        {"IF B0 = 1 THEN\nHIGH 1", {}, "No matching ELSE or END IF statement"},
        {"IF B0 = 1 THEN\nELSE\nHIGH 1", {}, "No matching END IF statement (ELSE)"},
        {"ELSE", {}, "No previous IF .. THEN block statement (ELSE)"},
        {"END IF", {}, "No previous IF .. THEN block statement (END)"},
        {"WHILE B0 = 1\nWEND", {"/STRICT"}, "Not supported in /STRICT mode (WHILE)"},
        {"REPEAT\nUNTIL B0 = 1", {"/STRICT"}, "Not supported in /STRICT mode (REPEAT)"},
        {"IF B0 = 1 THEN\nEND IF", {"/STRICT"}, "Not supported in /STRICT mode"},
        {"PLAY 1, (\"C\")", {"/STRICT"}, "Not supported in /STRICT mode (PLAY)"},
        {"READADC 1, B0", {"/STRICT"}, "Not supported in /STRICT mode (READADC)"},
        {"PAGE 3", {}, "Only available in /ENHANCED mode (PAGE)"},
        {"INTERRUPT OFF", {}, "Only available in /ENHANCED mode (INTERRUPT)"},
        {"RAM (1, 2)", {}, "Only available in /ENHANCED mode (RAM)"},
        {"GOTO PAGE 3", {}, "Only supported in /ENHANCED mode (PAGE)"},
        {"EEPROM 300, (1)", {}, "Byte constant value must be in the range 0 to 255 (300)"},
        {"EEPROM 200, (1)", {"/128"}, "Address is greater than size of EEPROM (200)"},
    });
}

TEST(Statements, StrictEepromAddressWraps) {
    // Any constant in /STRICT mode, taken modulo 256.
    auto r = compile("EEPROM 258, (7)\nEND", {"/QUIET", "/STRICT"});
    ASSERT_EQ(r.code, 0) << r.console;
    // 258 modulo 256 is 2, and EEPROM addresses count down from the end of the image, so the value
    // lands at 255 - 2 = 253.
    EXPECT_EQ(r.image[253], 7);
}

TEST(Statements, DebugRecords) {
    auto r = compile("DEBUG #$B0, %B1, @W1, \"a\"\"b\", CR, CLS, TAB\nDEBUG\n");
    ASSERT_EQ(r.code, 0) << r.console;
    // A record's position is just after its token: 19 + 5 = 24 bits is byte 3, bit 0. The first
    // DEBUG takes 16 bits in the program, so the second record is at 35 + 5 = 40, or 05:0.
    // Variable names come out in lower case, blanks are dropped and the doubled quote stays
    // doubled.
    EXPECT_NE(r.listing.find("\n03:0    DEBUG #$b0,%b1,@w1,\"a\"\"b\",CR,CLS,TAB\n05:0    DEBUG\n"),
              std::string::npos)
        << r.listing;
    EXPECT_EQ(first_error(compile("DEBUG TAB", {"/QUIET", "/STRICT"})),
              "Not supported in /STRICT mode (TAB)");
    EXPECT_EQ(first_error(compile("DEBUG 5")), "Variable name expected (5)");
}

// Switches written in the source act like those on the command line, but must come before the
// statements.
TEST(Statements, ConfigurationLines) {
    EXPECT_EQ(compile("/64\nHIGH 1").image.size(), 64u);
    // B14 exists only in /ENHANCED mode, so code 0 shows that the line took effect.
    EXPECT_EQ(compile("/ENHANCED\nB14 = B14 + 1").code, 0);
    EXPECT_EQ(statement_bits("/LETFOR\nB0 = 5"), T(10) + C(5) + N(B0));
    // /STRICT does not know the 0x notation: 0 is read as the number and x10 is left over.
    EXPECT_EQ(first_error(compile("/STRICT\nPAUSE 0x10")), "End of line or comment expected (x10)");
    // The image size can be lowered but not raised again, whether the two switches are on separate
    // lines or on one.
    expect_errors({
        {"/128\n/256", {}, "Cannot make compiled image bigger than size set earlier (256)"},
        {"/FOO", {}, "Unknown configuration switch (FOO)"},
        {"HIGH 1\n/STRICT", {}, "Configuration switches must appear before other statements (/)"},
        {"/64 /128", {}, "Cannot make compiled image bigger than size set earlier (128)"},
    });
}

TEST(Statements, Enhanced) {
    // The handler's 11-bit address is widened with five zeros to fill a 16-bit constant, while a
    // page is written as an ordinary small constant. RTC[3] keeps the 8-bit form although 3 would
    // fit in four bits. As a target, RAM[5] is written as 256 + 5 = 261. DEBUG and SERIN have a
    // single 1 where the normal mode has an 11-bit address.
    check(
        {
            // INTERRUPT: a FOR token, a pointer to the handler as a 16-bit constant, variable 63.
            {"L: INTERRUPT L", T(10) + "11100000" + A(19) + N(63)},
            {"INTERRUPT OFF", T(10) + C(0) + N(63)},
            {"INTERRUPT PAGE 1", T(10) + "100" + "1" + N(63)},
            {"INTERRUPT PAGE 5", T(10) + "101" + "0101" + N(63)},
            {"GOTO PAGE 3", T(25) + A(3)},
            // Indirect variables: RTC[n] in eight bits, RAM[n] in sixteen holding n.
            {"PAUSE RTC[3]", T(15) + "110" + bits(3, 8)},
            {"PAUSE RAM[5]", T(15) + "111" + bits(5, 16)},
            {"PAUSE RAM[W1]", T(15) + V(57)},
            // An indirect target is written with the IF token.
            {"RAM[5] = B0 + 1", T(24) + C(261) + N(63) + V(B0) + "1" + C(1) + "0011" + "0"},
            // The 1-bit page marks of DEBUG and SERIN.
            {"DEBUG B0", T(30) + "1"},
            {"SERIN 0, 0, (1), B0", T(20) + C(0) + C(0) + "1" + C(1) + "1" + "0" + "1" + "0" + N(B0) + "0"},
            // GOSUBs are not counted: the number field holds 15 and there is no return table.
            {"GOSUB S\nS: RETURN", T(14) + "1111" + A(39) + T(27)},
        },
        {"/QUIET", "/ENHANCED"});
    // Page 0 would be written as the constant 0, which is what INTERRUPT OFF writes, so it is
    // refused as a handler.
    expect_errors({
        {"INTERRUPT PAGE 0", {"/ENHANCED"}, "Interrupt handler cannot be PAGE 0 (0)"},
        {"PAGE 16", {"/ENHANCED"}, "Page number must be in the range 0 to 15"},
        {"PAGE 1\nPAGE 2", {"/ENHANCED"}, "PAGE specifier already given"},
        {"GOTO PAGE 16", {"/ENHANCED"}, "Page number can only be in the range 0 to 15 (16)"},
        {"PAUSE RTC[8]", {"/ENHANCED"}, "Constant index can only be in the range 0 to 7 (8)"},
        {"FOR RTC[1] = 1 TO 2", {"/ENHANCED"}, "The RTC array cannot be used here (1)"},
        {"FOR RAM[1] = 1 TO 2", {"/ENHANCED"}, "Only w0, w1 and w2 indexing can be used here (1)"},
        {"PAUSE RAM[B0]", {"/ENHANCED"}, "Only w0, w1 and w2 indexing can be used here (B0)"},
        {"PAUSE RAM[5]", {}, "Indirect variables are only available in /ENHANCED mode (5)"},
        {"RAM (1, 2)\nRAM (1, (3))", {"/ENHANCED"}, "Preload of ram[$0001] has already been done"},
        {"RAM[1] = -B0", {"/ENHANCED"}, "Unary assignments cannot be made to this array (-)"},
        {"PAUSE EEPROM[1]", {"/ENHANCED"}, "The EEPROM array cannot be used here (EEPROM)"},
    });
    // PAGE, RAM values and the arrays show in the code signature's flag word and the listing.
    auto r = compile("PAGE 2\nRAM (16, (1, \"A\"))\nB0 = RTC[1] + RAM[2]\n", {"/QUIET", "/ENHANCED"});
    ASSERT_EQ(r.code, 0) << r.console;
    EXPECT_NE(r.listing.find(" A287\n"), std::string::npos) << r.listing;
    // The preload starts at address 16, so the row is labelled 10 in hexadecimal; it holds 1 and
    // the code of "A", and cells that were not preloaded show as "--".
    EXPECT_NE(r.listing.find("\n10 : 01 41 -- --"), std::string::npos);
}
