// Constant expressions: operators from left to right, functions, string functions, the listing
// text of the result, and values that would overflow.
#include "fields.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// The definition SYMBOL X = expression gets, as the listing shows it ("" when it failed).
std::string defined(const std::string& expression, std::vector<std::string> switches = {"/QUIET"},
                    bs1::MEMHOST* host = nullptr) {
    // X is the only symbol defined, so its entry comes directly below the heading of the symbol
    // table.
    auto r = compile("SYMBOL X = " + expression + "\nEND", switches, host);
    // A failure comes back as text with a prefix, which lets the tables below list values and
    // expected errors in the same column.
    if (r.code != 0) return "ERROR: " + first_error(r);
    auto at = r.listing.find("User Defined Symbols\n====================\n\nX");
    if (at == std::string::npos) return "?";
    // 44 is the length of the text searched for: two lines of 21 characters with their newlines,
    // one blank line and the X. The rest of that line is the value.
    auto line = r.listing.substr(at + 44);
    return bs1::trim(line.substr(0, line.find('\n')));
}
} // namespace

// No operator binds tighter than another: 2 + 3 * 4 is 5 * 4, or 20. `**` keeps the upper 16 bits
// of the product, so $1234 * $100 = $123400 gives $12. Operators ending in / invert their right
// side: $FF &/ $0F is $FF AND $FFF0, or $F0. Values are compared as listing text, so the number
// format counts too: shifts show four hex digits, and 3 - 10 shows as 65529.
TEST(Evaluator, OperatorsFromLeftToRight) {
    struct CASE {
        std::string expression;
        std::string value;
    } cases[] = {
        {"2 + 3 * 4", "20"},
        {"(2 + 3) * 4", "20"},
        {"2 + (3 * 4)", "14"},
        {"10 - 3", "7"},
        {"3 - 10", "65529"},
        {"$1234 ** $100", "$12"},
        {"100 // 7", "2"},
        {"100 MOD 7", "2"},
        {"100 / 7", "14"},
        {"100 \\ 7", "14"},
        {"5 MIN 3", "3"},
        {"5 MAX 3", "5"},
        {"$F0 & $3C", "$30"},
        {"$F0 AND $3C", "$30"},
        {"$F0 | 1", "$F1"},
        {"$F0 OR 1", "$F1"},
        {"$FF ^ $0F", "$F0"},
        {"$FF XOR $0F", "$F0"},
        {"$FF &/ $0F", "$F0"},
        {"0 |/ $FFF0", "$0F"},
        {"$F0F0 ^/ $FF00", "$F00F"},
        {"1 << 4", "$0010"},
        {"$100 >> 4", "$0010"},
        {"3 = 3", "1"},
        {"3 == 4", "0"},
        {"3 <> 4", "1"},
        {"3 != 3", "0"},
        {"4 > 3", "1"},
        {"3 >= 4", "0"},
        {"3 < 4", "1"},
        {"4 <= 4", "1"},
        {"1 = 1 AND 2", "$00"},
        {"-1", "65535"},
        {"+7", "7"},
        {"NOT 0", "65535"},
        {"NOT $FF00", "$FF"},
        {"%0101 + 1", "%110"},
        {"(\"A\" + 1)", "66"},
        {"\"AB\"", "\"AB\""},
        {"10 / 0", "ERROR: Division by zero"},
    };
    for (auto& c : cases)
        EXPECT_EQ(defined(c.expression), c.value) << c.expression;
}

// SWITCH and EXISTS answer 65535 for true, not the 1 that comparisons give. NOT works on bits, so
// only 65535 turns into 0 under it. INSTR counts from 1 and keeps 0 for "not found". BCD(45) is 4
// * 16 + 5, shown as $45.
TEST(Evaluator, NumericFunctions) {
    bs1::MEMHOST host;
    host.put("DATA.TXT", "x");
    struct CASE {
        std::string expression;
        std::vector<std::string> switches;
        std::string value;
    } cases[] = {
        {"LSB($1234)", {}, "$34"},
        {"MSB($1234)", {}, "$12"},
        {"BCD(45)", {}, "$45"},
        {"HIGHEST(3, 9)", {}, "9"},
        {"LOWEST(3, 9)", {}, "3"},
        {"ASC(\"A\")", {}, "65"},
        {"LEN(\"ABC\")", {}, "3"},
        {"INSTR(\"HELLO\", \"LL\")", {}, "3"},
        {"INSTR(\"HELLO\", \"Z\")", {}, "0"},
        {"SWITCH(STRICT)", {}, "0"},
        {"SWITCH(ENHANCED)", {"/ENHANCED"}, "65535"},
        {"SWITCH(/ENHANCED)", {"/ENHANCED"}, "65535"},
        {"SWITCH(64)", {"/64"}, "65535"},
        {"SWITCH(256)", {}, "65535"},
        {"SWITCH(FAST)", {"/FAST"}, "65535"},
        {"SWITCH(FAST)", {}, "0"},
        {"NOT SWITCH(FAST)", {}, "65535"},
        {"EXISTS(\"DATA.TXT\")", {}, "65535"},
        {"EXISTS(\"data.txt\")", {}, "65535"},
        {"EXISTS(\"NONE.TXT\")", {}, "0"},
        {"1 + B0", {}, "ERROR: Constant expected (B0)"},
        {"(1 + 2", {}, "ERROR: Expected ')' character"},
    };
    for (auto& c : cases) {
        const auto sw = quiet(c.switches);
        EXPECT_EQ(defined(c.expression, sw, &host), c.value) << c.expression;
    }
}

// Positions count from 1, so MID$("ABCD", 2, 2) is BC. A function that would return an empty
// string reports an error instead. A doubled quote stands for one quote and is doubled again in
// the listing.
TEST(Evaluator, StringFunctions) {
    bs1::MEMHOST host;
    // Stored in reverse order on purpose of the DIR$ case, which expects a.inc: the answer must
    // not depend on which file was added first.
    host.put("b.inc", "");
    host.put("a.inc", "");
    struct CASE {
        std::string expression;
        std::string value;
    } cases[] = {
        {"CHR$(65)", "\"A\""},
        {"LEFT$(\"ABCD\", 2)", "\"AB\""},
        {"RIGHT$(\"ABCD\", 1)", "\"D\""},
        {"MID$(\"ABCD\", 2, 2)", "\"BC\""},
        {"SPACE$(2) ", "\"  \""},
        {"STRING$(3, \"x\")", "\"xxx\""},
        {"STRING$(2, 65)", "\"AA\""},
        {"LTRIM$(\"  A \")", "\"A \""},
        {"RTRIM$(\"  A \")", "\"  A\""},
        {"TRIM$(\"  A \")", "\"A\""},
        {"LCASE$(\"AbC\")", "\"abc\""},
        {"UCASE$(\"AbC\")", "\"ABC\""},
        {"STR$(42)", "\"42\""},
        {"HEX$(255, 4)", "\"00FF\""},
        {"BIN$(5, 4)", "\"0101\""},
        {"OCT$(8, 3)", "\"010\""},
        {"DIR$(\"*.INC\")", "\"a.inc\""},
        {"UCASE$(LEFT$(\"abc\", 2))", "\"AB\""},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"CHR$(31)", "ERROR: Character value must be in the range 32 to 127 (31)"},
        {"SPACE$(256)", "ERROR: Illegal string length (256)"},
        {"HEX$(1, 17)", "ERROR: Format size must be 1 to 16 (17)"},
        {"LEFT$(\"AB\", 0)", "ERROR: Results in empty string ())"},
        {"LEN(5)", "ERROR: Character string expected (5)"},
    };
    for (auto& c : cases)
        EXPECT_EQ(defined(c.expression, {"/QUIET"}, &host), c.value) << c.expression;
}

// 65535 is -1 modulo 65536, so six factors give 1. Intermediate values keep their sign and width:
// (0 - 65535) / 2 is -32767, or 32769 as a constant, whereas cutting to 16 bits before the
// division would give 0. In the HIGHEST case the 1 is shifted out entirely, leaving 0 against 5.
// PAUSE gets 1000000 - 15 * 65536 = 16960.
TEST(Evaluator, HugeValuesWrapWithoutOverflow) {
    // Shifts by 64 and more, and products far beyond 64 bits, are defined (a sanitizer build
    // checks it): the result is cut to 16 bits as a constant.
    struct CASE {
        std::string expression;
        std::string value;
    } cases[] = {
        {"1 << 65535", "$0000"},
        {"1 << 63 >> 65535", "$0000"},
        {"65535 * 65535 * 65535 * 65535 * 65535 * 65535", "1"},
        {"(0 - 1) * 65535 * 65535 * 65535 * 65535", "65535"},
        {"(0 - 65535) / 2", "32769"},
        {"(1 << 40) / 3 ** 3", "$FFFF"},
        {"HIGHEST(1 << 62 << 2, 5)", "$0005"},
    };
    for (auto& c : cases)
        EXPECT_EQ(defined(c.expression), c.value) << c.expression;
    // In a statement the value is reduced to 16 bits.
    EXPECT_EQ(statement_bits("PAUSE (1000 * 1000)"), T(15) + C((1000 * 1000) & 0xFFFF));
}

// 200 open parentheses must be refused with a message and 60 must still work, so any limit on the
// depth has to lie between the two. The "(" shown inside the message is the token at which the
// evaluator gave up.
TEST(Evaluator, NestingIsBounded) {
    std::string deep(200, '(');
    EXPECT_EQ(defined(deep + "1" + std::string(200, ')')), "ERROR: Expression is nested too deeply (()");
    EXPECT_EQ(defined(std::string(60, '(') + "1" + std::string(60, ')')), "1");
}
