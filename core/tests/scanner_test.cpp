/*
 * These tests pin down the contract of the scan functions, which read one item from a text through
 * a cursor passed by reference. A successful call returns 1, stores the value and leaves the
 * cursor on the first character it did not use, so calls can be chained along a line. A failed
 * number, colour or name normally leaves the cursor where it was, but an unknown length unit and
 * the skipping functions do move it. Most tests walk a table of input, expected result and
 * remaining text.
 */
#include "core/scanner.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Lengths are whole steps of 10 nm: "100nm" gives 10 and "1mm" gives 100000.
struct COORDCASE {
    const char* text;
    // Steps for one unit of a number written without a unit: "10" with 2540 gives 25400, and "5"
    // with 100000 gives 500000.
    int32_t default_unit;
    // The length in steps is divided by this and rounded: 1 mm is 100000 / 2540 = 39.37, stored as
    // 39. Zero is refused.
    int32_t divisor;
    int ok;
    int32_t value;
    const char* rest; // what the cursor points at afterwards
};

// A bare number after a foot mark counts as inches, so 1'6 is 30480000 + 6 * 2540000 = 45720000.
// Rounding comes last: the e17 case is 12345678.9 nm, or 1234567.89 steps, stored as 1234568. The
// largest accepted result here is 2147483646; one step more is already refused, and so is
// -2147483648. A minus sign or second point after the number simply ends it.
TEST(ScanCoord, UnitsSignsExponentsAndBadInput) {
    const COORDCASE cases[] = {
        {"10", 2540, 1, 1, 25400, ""},
        {"1mm", 2540, 1, 1, 100000, ""},
        {"0.5in", 2540, 1, 1, 1270000, ""},
        {"1'6", 2540, 1, 1, 45720000, ""},
        {"1'6\" x", 2540, 1, 1, 45720000, " x"},
        {"1'", 2540, 1, 1, 30480000, ""},
        {"2\"", 2540, 1, 1, 5080000, ""},
        {"5", 100000, 1, 1, 500000, ""},
        {"60th,", 2540, 1, 1, 152400, ","},
        {"1.524mm", 2540, 1, 1, 152400, ""},
        {"0.06in", 2540, 1, 1, 152400, ""},
        {"2MIL", 100000, 1, 1, 5080, ""},
        {"100nm", 2540, 1, 1, 10, ""},
        {"1um", 2540, 1, 1, 100, ""},
        {"1cm", 2540, 1, 1, 1000000, ""},
        {"1ft", 2540, 1, 1, 30480000, ""},
        {"1yd", 2540, 1, 1, 91440000, ""},
        {"0.2m", 2540, 1, 1, 20000000, ""},
        {"  -2.5mm", 2540, 1, 1, -250000, ""},
        {"+3th", 2540, 1, 1, 7620, ""},
        {"10 mm", 2540, 1, 1, 1000000, ""},
        {"1e2th", 2540, 1, 1, 254000, ""},
        {"15E-1mm", 2540, 1, 1, 150000, ""},
        {".5mm", 2540, 1, 1, 50000, ""},
        {"5-3", 2540, 1, 1, 12700, "-3"},
        {"1.2.3", 100000, 1, 1, 120000, ".3"},
        // The divisor turns a length into steps of the caller's scale.
        {"1mm", 2540, 2540, 1, 39, ""},
        {"10", 2540, 2540, 1, 10, ""},
        // More than nine integer digits still count in full.
        {"1234567890nm", 2540, 1, 1, 123456789, ""},
        {"0.0000000001234567890123e17nm", 2540, 1, 1, 1234568, ""},
        {"21474.83646mm", 2540, 1, 1, 2147483646, ""},
        // Failures leave the output alone; an unknown unit name is consumed.
        {"5xyz,1", 2540, 1, 0, 0, ",1"},
        {"3000m", 2540, 1, 0, 0, "3000m"},
        {"21474.83647mm", 2540, 1, 0, 0, "21474.83647mm"},
        {"-21474.83648mm", 2540, 1, 0, 0, "-21474.83648mm"},
        {"1e5000", 2540, 1, 0, 0, "1e5000"},
        {"1e", 2540, 1, 0, 0, "1e"},
        {"", 2540, 1, 0, 0, ""},
        {"-", 2540, 1, 0, 0, "-"},
        {".", 2540, 1, 0, 0, "."},
        {"mm", 2540, 1, 0, 0, "mm"},
        {"5", 2540, 0, 0, 0, "5"},
    };
    for (const COORDCASE& c : cases) {
        const char* cursor = c.text;
        // Starting from 0 lets the same comparison serve failures, whose expected value is 0.
        int32_t out = 0;
        EXPECT_EQ(scan_coord(cursor, out, c.default_unit, c.divisor), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
}

struct REALCASE {
    const char* text;
    // The decimal character for this call; the comma case reads "3,5" as 3.5.
    char separator;
    int ok;
    // Failures are listed with what the output then holds: infinity where the number is too large
    // for a double, otherwise NaN.
    double value;
    const char* rest;
};

// A magnitude letter may stand in place of the decimal point, so "4k7" is 4700 and "4R7" is 4.7.
// It also combines with an exponent: "1e3k" is 1000 * 1000. The letter must follow directly, so "1
// k" stops before the blank. An exponent of 999 is read and overflows to infinity, while 5000 is
// rejected and gives NaN.
TEST(ScanReal, MantissaMagnitudeLettersAndExponents) {
    const REALCASE cases[] = {
        {"4k7", '.', 1, 4700, ""},
        {"1.5E3", '.', 1, 1500, ""},
        {"-3.25", '.', 1, -3.25, ""},
        {"+2", '.', 1, 2, ""},
        {".5", '.', 1, 0.5, ""},
        {"5.", '.', 1, 5, ""},
        {"10m", '.', 1, 0.01, ""},
        {"2.2u", '.', 1, 2.2e-6, ""},
        {"4R7", '.', 1, 4.7, ""},
        {"1e3k", '.', 1, 1e6, ""},
        {"3,5", ',', 1, 3.5, ""},
        {"1 k", '.', 1, 1, " k"},
        {"7-2", '.', 1, 7, "-2"},
        // A second separator ends the number.
        {"1.2.3", '.', 1, 1.2, ".3"},
        // Digits beyond nine are kept, with positive and negative exponents alike.
        {"12345678901234567890", '.', 1, 1.2345678901234567e19, ""},
        {"12345678901234e-5", '.', 1, 123456789.01234, ""},
        {"2E5000", '.', 0, NAN, "2E5000"},
        {"1e999", '.', 0, INFINITY, "1e999"},
        {"1e", '.', 0, NAN, "1e"},
        {"1e+-3", '.', 0, NAN, "1e+-3"},
        {".", '.', 0, NAN, "."},
        {"-", '.', 0, NAN, "-"},
        {"k", '.', 0, NAN, "k"},
    };
    for (const REALCASE& c : cases) {
        const char* cursor = c.text;
        double out = 0;
        EXPECT_EQ(scan_real(cursor, out, c.separator), c.ok) << c.text;
        // NaN differs even from itself, so it needs its own check; infinity compares equal and
        // goes through the ordinary one.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(out)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        }
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
}

// One letter alone is a magnitude, but a longer word is a unit and is dropped without scaling:
// "1.5m" is 0.0015, "1.5mm" is 1.5 and "10kHz" is 10, not 10000. After a blank the word is not
// touched.
TEST(ScanDouble, UnitWordIsSkippedAndNotTakenAsMagnitude) {
    const REALCASE cases[] = {
        {"1.5mm", '.', 1, 1.5, ""},     {"1.5m", '.', 1, 0.0015, ""}, {"4k7", '.', 1, 4700, ""},
        {"2.5 mm", '.', 1, 2.5, " mm"}, {"10kHz;", '.', 1, 10, ";"},  {"1e3mm", '.', 1, 1000, ""},
        {"33deg", '.', 1, 33, ""},      {"x", '.', 0, NAN, "x"},
    };
    for (const REALCASE& c : cases) {
        const char* cursor = c.text;
        double out = 0;
        EXPECT_EQ(scan_double(cursor, out), c.ok) << c.text;
        // On failure only the return value and the cursor are compared, not the output.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        }
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
}

struct INTCASE {
    const char* text;
    int ok;
    // 64 bits wide so that one table type holds the full range of both int32_t and uint32_t
    // results.
    int64_t value;
    const char* rest;
};

// T is named by the caller to set the output type, while F is deduced from the function passed. On
// failure the output must still be the 0 it started with.
template <class T, class F> void check_ints(F scan, std::initializer_list<INTCASE> cases) {
    for (const INTCASE& c : cases) {
        const char* cursor = c.text;
        T out = 0;
        EXPECT_EQ(scan(cursor, out), c.ok) << c.text;
        EXPECT_EQ(static_cast<int64_t>(out), c.ok ? c.value : 0) << c.text;
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
}

TEST(ScanIntegers, SignsBasesAndOverflow) {
    // A blank between sign and digits is refused. Both ends of the 32-bit range are accepted, and
    // one beyond either end fails with the cursor unmoved.
    check_ints<int32_t>(scan_int, {
                                      {"- 5", 0, 0, "- 5"},
                                      {"-5", 1, -5, ""},
                                      {"  +7x", 1, 7, "x"},
                                      {"2147483647", 1, 2147483647, ""},
                                      {"-2147483648", 1, -2147483648LL, ""},
                                      {"2147483648", 0, 0, "2147483648"},
                                      {"-2147483649", 0, 0, "-2147483649"},
                                      {"abc", 0, 0, "abc"},
                                  });
    // A minus sign is refused outright and not wrapped to a large value.
    check_ints<uint32_t>(scan_uint, {
                                        {"4294967295", 1, 4294967295LL, ""},
                                        {"4294967296", 0, 0, "4294967296"},
                                        {"-1", 0, 0, "-1"},
                                        {" 12 ", 1, 12, " "},
                                    });
    check_ints<uint32_t>(scan_hex, {
                                       {" 1F,", 1, 31, ","},
                                       {"ffffffff", 1, 0xFFFFFFFFLL, ""},
                                       {"100000000", 0, 0, "100000000"},
                                       {"g", 0, 0, "g"},
                                   });
    // "$" and "0x" introduce hexadecimal, "%" and "0B" binary. Hexadecimal may fill all 32 bits,
    // so $FFFFFFFF comes out as -1. A prefix without a valid digit fails as a whole; it is not
    // read as 0 with the letter left over.
    check_ints<int32_t>(
        scan_number, {
                         {"$1F", 1, 31, ""},
                         {"%101", 1, 5, ""},
                         {"0x1f", 1, 31, ""},
                         {"0B101", 1, 5, ""},
                         {"0x", 0, 0, "0x"},
                         {"0xg", 0, 0, "0xg"},
                         {"$FFFFFFFF", 1, -1, ""},
                         {"-12", 1, -12, ""},
                         {"%1111111111111111111111111111111111", 0, 0, "%1111111111111111111111111111111111"},
                     });
}

// The first component goes into the lowest byte: (255,0,0x10) gives 0x10 << 16 | 0 << 8 | 0xFF =
// 0x1000FF. Each component must lie within 0 to 255, and both brackets are required.
TEST(ScanColour, ComponentsAreCheckedAndCursorMovesOnlyOnSuccess) {
    const struct {
        const char* text;
        int ok;
        uint32_t value;
    } cases[] = {
        {"(255,0,0x10) ", 1, 0x1000FF},
        {" ( 1 , 2 , 3 ) ", 1, 0x030201},
        {"(0x0A,0XFF,7) ", 1, 0x07FF0A},
        {"(256,0,0)", 0, 0},
        {"(0,0,0x100)", 0, 0},
        {"(1,2)", 0, 0},
        {"(1,2,3", 0, 0},
        {"1,2,3)", 0, 0},
        {"(-1,2,3)", 0, 0},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        uint32_t out = 0;
        EXPECT_EQ(scan_colour(cursor, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        if (c.ok) {
            EXPECT_STREQ(cursor, " ") << c.text;
        } else {
            // Compared as pointers, so leading blanks skipped before the failure must be given
            // back too.
            EXPECT_EQ(cursor, c.text) << c.text;
        }
    }
}

TEST(ScanTokens, QuotedStopSetAndLimits) {
    // The limits passed below count characters without the NUL, so 7 is the most this buffer can
    // take.
    char buf[8];
    const char* cursor = "\"a\"\"b\",x";
    // Inside quotes a doubled quote stands for one quote, and the closing quote is consumed.
    EXPECT_EQ(scan_token(cursor, buf, ",", 7), 1);
    EXPECT_STREQ(buf, "a\"b");
    EXPECT_STREQ(cursor, ",x");

    cursor = "  abcdefghij,def";
    EXPECT_EQ(scan_token(cursor, buf, ",", 3), 1);
    EXPECT_STREQ(buf, "abc"); // cut, but the whole token is consumed
    EXPECT_STREQ(cursor, ",def");

    // Without a closing quote the token runs to the end of the text; the eight letters are cut to
    // seven.
    cursor = "\"unclosed";
    EXPECT_EQ(scan_token(cursor, buf, ",", 7), 1);
    EXPECT_STREQ(buf, "unclose");
    EXPECT_STREQ(cursor, "");

    // The first call moves over the blanks to the end, which is why the identical second call
    // returns 0.
    cursor = "   ";
    EXPECT_EQ(scan_token(cursor, buf, ",", 7), 1); // white space only: an empty token
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(scan_token(cursor, buf, ",", 7), 0); // already at the end

    std::string big(3000, 'q');
    std::string text = big + ";rest";
    cursor = text.c_str();
    std::string out;
    EXPECT_EQ(scan_token_unbounded(cursor, out, ";"), 1);
    EXPECT_EQ(out, big);
    EXPECT_STREQ(cursor, ";rest");
}

TEST(ScanTokens, IdentifiersAreBounded) {
    char buf[4];
    const char* cursor = "  _ab1 x";
    // Four bytes hold three characters and the NUL, so "_ab1" is stored as "_ab".
    EXPECT_EQ(scan_identifier(cursor, buf), 1);
    EXPECT_STREQ(buf, "_ab");
    EXPECT_STREQ(cursor, " x"); // the whole identifier is consumed

    std::string longname(5000, 'n');
    cursor = longname.c_str();
    EXPECT_EQ(scan_identifier(cursor, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "nnn");
    EXPECT_STREQ(cursor, "");

    cursor = "abcdef";
    // Here the limit counts characters, not bytes of buffer, and it also bounds how much is
    // consumed.
    EXPECT_EQ(scan_identifier_n(cursor, buf, 3), 1);
    EXPECT_STREQ(buf, "abc");
    EXPECT_STREQ(cursor, "def"); // the rest stays unread

    cursor = "1abc";
    EXPECT_EQ(scan_identifier(cursor, buf), 0);
    EXPECT_STREQ(cursor, "1abc");
}

// On success the stop character is consumed as well. Blanks around the name are dropped, and
// quotes protect a stop character inside it. An empty name is refused even when quoted, as is text
// without the stop character; both leave the cursor in place.
TEST(ScanTokens, NameToStopCharacter) {
    char buf[64];
    const struct {
        const char* text;
        int ok;
        const char* name;
        const char* rest;
    } cases[] = {
        {"  KEY  = value", 1, "KEY", " value"},
        {"\"a=b\" = v", 1, "a=b", " v"},
        {"=v", 0, "", "=v"},
        {"noeq", 0, "noeq", "noeq"},
        {"\"\"=v", 0, "", "\"\"=v"},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(scan_name_to(cursor, buf, sizeof buf, '='), c.ok) << c.text;
        if (c.ok) {
            EXPECT_STREQ(buf, c.name) << c.text;
        }
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
    // 63 characters fit, 64 do not; a small buffer is never overrun.
    std::string key63 = std::string(63, 'k') + "=1";
    std::string key64 = std::string(64, 'k') + "=1";
    const char* cursor = key63.c_str();
    EXPECT_EQ(scan_name_to(cursor, buf, sizeof buf, '='), 1);
    cursor = key64.c_str();
    EXPECT_EQ(scan_name_to(cursor, buf, sizeof buf, '='), 0);
    char small[4];
    cursor = "abcdef=1";
    // A name that is too long is refused, not cut as scan_token would do.
    EXPECT_EQ(scan_name_to(cursor, small, sizeof small, '='), 0);
    cursor = "abc=1";
    EXPECT_EQ(scan_name_to(cursor, small, sizeof small, '='), 1);
    EXPECT_STREQ(small, "abc");
}

TEST(ScanSkipping, MatchKeywordAndSkipOverQuotes) {
    const char* cursor = " ,x";
    EXPECT_EQ(scan_match_char(cursor, ','), 1);
    EXPECT_STREQ(cursor, "x");
    EXPECT_EQ(scan_match_char(cursor, ','), 0);
    EXPECT_STREQ(cursor, "x");

    cursor = "  Place x";
    EXPECT_EQ(scan_keyword(cursor, "PLACE"), 1);
    EXPECT_STREQ(cursor, " x");
    // A keyword must end where the word ends, so PLACE does not match PLACES; scan_keyword_prefix
    // drops that condition.
    cursor = "PLACES";
    EXPECT_EQ(scan_keyword(cursor, "PLACE"), 0);
    EXPECT_STREQ(cursor, "PLACES");
    cursor = " PLAces";
    EXPECT_EQ(scan_keyword_prefix(cursor, "place"), 1);
    EXPECT_STREQ(cursor, "s");

    // The first comma is quoted and passed over. scan_skip_to stops on the character found,
    // scan_skip_past just behind it, and both run to the end of the text when there is none.
    cursor = "a\"x,y\",b";
    EXPECT_EQ(scan_skip_to(cursor, ','), 1);
    EXPECT_STREQ(cursor, ",b");
    EXPECT_EQ(scan_skip_past(cursor, ','), 1);
    EXPECT_STREQ(cursor, "b");
    EXPECT_EQ(scan_skip_past(cursor, ','), 0);
    EXPECT_STREQ(cursor, "");
    cursor = "\"never closed, b";
    EXPECT_EQ(scan_skip_to(cursor, ','), 0);
    EXPECT_STREQ(cursor, "");

    cursor = " \t\r\n";
    // The result tells whether any text is left after the white space.
    EXPECT_EQ(scan_skip_white(cursor), 0);
    cursor = "  z";
    EXPECT_EQ(scan_skip_white(cursor), 1);
    EXPECT_STREQ(cursor, "z");
}

} // namespace
