// The assignment statement: its operator chain, short forms and optimisations.
#include "fields.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// The LET token's first step: operand, target, operator; further steps: 1, operand, operator.
std::string first(const std::string& operand, int target, int op) {
    return T(21) + operand + N(target) + bits(op, 4);
}
std::string step(const std::string& operand, int op) {
    return "1" + operand + bits(op, 4);
}
} // namespace

TEST(Let, EveryOperator) {
    struct CASE {
        std::string op;
        int code;
    } cases[] = {{"-", 2},   {"+", 3},   {"*", 4},  {"**", 5},   {"//", 6},   {"MOD", 6},
                 {"/", 7},   {"&/", 8},  {"&", 9},  {"AND", 9},  {"|/", 10},  {"|", 11},
                 {"OR", 11}, {"^/", 12}, {"^", 13}, {"XOR", 13}, {"MIN", 14}, {"MAX", 15}};
    for (auto& c : cases)
        EXPECT_EQ(statement_bits("B0 = B1 " + c.op + " 7"), first(V(B1), B0, 1) + step(C(7), c.code) + "0")
            << c.op;
}

TEST(Let, FormsAndOptimisations) {
    struct CASE {
        std::string source;
        std::vector<std::string> switches;
        std::string bits;
    } cases[] = {
        {"B0 = 5", {}, first(C(5), B0, 1) + "0"},
        {"LET B0 = 5", {}, first(C(5), B0, 1) + "0"},
        {"W1 = 100 * 3 / 7 + 2",
         {},
         first(C(100), W1, 1) + step(C(3), 4) + step(C(7), 7) + step(C(2), 3) + "0"},
        {"W1 = (100 * 3 / 7 + 2)", {}, first(C(44), W1, 1) + "0"},
        // A self-assignment writes nothing, or disappears into the first step.
        {"B0 = B0", {}, ""},
        {"B0 = B0", {"/CHECK"}, first(V(B0), B0, 1) + "0"},
        {"B0 = B0 + 5", {}, first(C(5), B0, 3) + "0"},
        // Steps that change nothing are dropped, and kept in /STRICT and /CHECK mode.
        {"B0 = B1 + 0 * 1", {}, first(V(B1), B0, 1) + "0"},
        {"B0 = B1 + 0 * 1", {"/STRICT"}, first(V(B1), B0, 1) + step(C(0), 3) + step(C(1), 4) + "0"},
        {"B0 = B1 - 0 | 0 ^ 0 &/ 0 OR 0 XOR 0", {}, first(V(B1), B0, 1) + "0"},
        {"B0 = B1 * 0 & 0", {}, first(V(B1), B0, 1) + step(C(0), 4) + step(C(0), 9) + "0"},
        // Shifts become products and quotients; by 0 nothing, beyond 15 "& 0".
        {"B0 = B1 << 3", {}, first(V(B1), B0, 1) + step(C(8), 4) + "0"},
        {"B0 = B1 >> 4", {}, first(V(B1), B0, 1) + step(C(16), 7) + "0"},
        {"B0 = B1 << 0", {}, first(V(B1), B0, 1) + "0"},
        {"B0 = B1 >> 16", {}, first(V(B1), B0, 1) + step(C(0), 9) + "0"},
        // /LETFOR writes a plain assignment as a FOR token, but not in /STRICT or /CHECK mode.
        {"W1 = 5", {"/LETFOR"}, T(10) + C(5) + N(W1)},
        {"W1 = 5", {"/LETFOR", "/STRICT"}, first(C(5), W1, 1) + "0"},
        // Unary minus, ++ and --.
        {"B0 = -B1", {}, first(V(B1), B0, 0) + "0"},
        {"B0 = -B1 + 1", {}, first(V(B1), B0, 0) + step(C(1), 3) + "0"},
        {"B2 ++", {}, first(C(1), B2, 3) + "0"},
        {"B2 -- 3", {}, first(C(3), B2, 2) + "0"},
        {"B0 = B1 + -1", {}, first(V(B1), B0, 1) + step(C(65535), 3) + "0"},
        {"B0 = \"A\"", {}, first(C(65), B0, 1) + "0"},
        {"W0 = \"AB\"", {}, first(C(65 * 256 + 66), W0, 1) + "0"},
        // Reading and writing the EEPROM.
        {"B0 = EEPROM[B1]", {}, T(11) + A(19 + 5 + 11 + 7 + 6) + V(B1) + N(B0)},
        {"EEPROM[5] = B2", {}, T(12) + A(19 + 5 + 11 + 7 + 7) + C(5) + V(B2)},
    };
    for (auto& c : cases) {
        std::vector<std::string> sw{"/QUIET", "/UNSAFE"};
        sw.insert(sw.end(), c.switches.begin(), c.switches.end());
        if (std::find(sw.begin(), sw.end(), "/CHECK") != sw.end()) {
            // /CHECK also runs the outside compiler, which is not here; the bits are still written.
            auto r = compile(c.source + "\nEND\n", sw);
            EXPECT_EQ(r.bits.substr(19, c.bits.size()), c.bits) << c.source;
            continue;
        }
        EXPECT_EQ(statement_bits(c.source, sw), c.bits) << c.source;
    }
}

TEST(Let, Errors) {
    expect_errors({
        {"B0 = B1 / 0", {}, "Division by zero (0)"},
        {"B0 = B1 // 0", {}, "Division by zero (0)"},
        {"B0 = B0", {"/STRICT"}, "Arithmetic operator expected after self-assignment"},
        {"B0 = B1 + 2 3", {}, "End of line or arithmetic operator expected (3)"},
        {"B0 = EEPROM[1]", {"/STRICT"}, "Not supported in /STRICT mode (EEPROM)"},
        {"B0 = \"ABC\"", {}, "Only single or two character string allowed (\"ABC\")"},
        {"B0 = \"AB\"", {"/STRICT"}, "Only single character string allowed (\"AB\")"},
        {"B0 5", {}, "Expected '=' character (5)"},
        {"B0 = ", {}, "Variable name expected"},
    });
    // Unary negation and kept optimisations are what /CHECK reports on.
    auto r = compile("B0 = -B1", {"/QUIET", "/CHECK"});
    EXPECT_NE(r.console.find("ST1.EXE doesn't support unary negation"), std::string::npos) << r.console;
}
