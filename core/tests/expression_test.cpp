#include "core/expression.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct CASE {
    const char* text;
    int error;
    double value;
};

void check(const CASE* cases, size_t n, int tolerant, const EXPRVARIABLES* variables = nullptr) {
    for (size_t i = 0; i < n; ++i) {
        const CASE& c = cases[i];
        EXPRSTATE state;
        const char* cursor = c.text;
        double v = -12345;
        EXPECT_EQ(evaluate_expression(state, v, cursor, variables, tolerant, 1), c.error) << c.text;
        EXPECT_EQ(state.error, c.error) << c.text;
        if (c.error == 0) {
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(v)) << c.text;
            } else {
                EXPECT_NEAR(v, c.value, 1e-12 * (1 + std::fabs(c.value))) << c.text;
            }
            EXPECT_STREQ(cursor, "") << c.text;
        }
    }
}

TEST(Expression, PrecedenceOperatorsAndLiterals) {
    const CASE cases[] = {
        {"2+3*4", 0, 14},
        {"(2+3)*4", 0, 20},
        {"2^3^2", 0, 64},
        {"-2^2", 0, 4},
        {" 10 - 4 - 3 ", 0, 3},
        {"12/4/3", 0, 1},
        {"2--3", 0, 5},
        {"7 % 3", 0, 1},
        {"-7 % 3", 0, -1},
        {"7.9 % 3.9", 0, 1},
        {"1e30 % 7", 0, std::fmod(1e30, 7)}, // beyond any 64-bit integer: still defined
        {"$FF", 0, 255},
        {"0x1f", 0, 31},
        {"%101", 0, 5},
        {"0b101", 0, 5},
        {"4k7*2", 0, 9400},
        {"1.5e3", 0, 1500},
        {"((((((((((1))))))))))", 0, 1},
    };
    check(cases, std::size(cases), 0);
}

TEST(Expression, ErrorsAndWhereTheyStop) {
    const CASE cases[] = {
        {"1/0", 6, 0},
        {"5 % 0.5", 6, 0},
        {"3)", 1, 0},
        {"3 4", 12, 0},
        {"(((((((((((1)))))))))))", 5, 0},
        {"(1+2", 3, 0},
        {"sin 1", 2, 0},
        {"foo(1)", 8, 0},
        {"2*widht", 8, 0},
        {"limit(1,2)", 13, 0},
        {"limit(1,2,3", 3, 0},
        {"<>", 7, 0},
        {"<x", 4, 0},
        {"*2", 9, 0},
        {"", 9, 0},
        {"2+", 9, 0},
        {"0x", 12, 0},
    };
    check(cases, std::size(cases), 0);
    // An unknown name leaves the cursor at its start.
    EXPRSTATE state;
    const char* text = "1 + widht";
    const char* cursor = text;
    double v;
    EXPECT_EQ(evaluate_expression(state, v, cursor, nullptr, 0, 0), 8);
    EXPECT_STREQ(cursor, "widht");
}

TEST(Expression, TolerantFlagAndVariables) {
    const CASE tolerant[] = {
        {"foo", 0, 0},
        {"1/0", 0, 1},
        {"9 % 0", 0, 9},
        {"2+<bar>", 0, 2},
    };
    check(tolerant, std::size(tolerant), 1);

    EXPRVARIABLES vars;
    auto add = [&](const char* name, double value) {
        auto* v = new EXPRVARIABLE{name, value};
        vars.insert(v->name.c_str(), v);
    };
    add("w", 2.5);
    add("gap", 0.5);
    const CASE with_vars[] = {
        {"w*2+gap", 0, 5.5},
        {"<w> * <gap>", 0, 1.25},
        {"w/(gap-0.5)", 6, 0},
    };
    check(with_vars, std::size(with_vars), 0, &vars);
    vars.delete_all();
}

TEST(Expression, Functions) {
    const CASE cases[] = {
        {"limit(0, 5, 3)", 0, 3},
        {"limit(0,-1,3)", 0, 0},
        {"LIMIT(0,2,3)", 0, 2},
        {"tanh(0)", 0, 0},
        {"u(0)", 0, 0.5},
        {"stp(-1)", 0, 0},
        {"uramp(-2)", 0, 0},
        {"uramp(3)", 0, 3},
        {"ln(-2.5)", 0, std::log(2.5)},
        {"log(-100)", 0, 2},
        {"mod(-7.5, 2)", 0, -1},
        {"mod(7, 0.4)", 0, NAN},
        {"pwr(-2, 2)", 0, 4},
        {"pwrs(-2, 3)", 0, -8},
        {"pwrs(0, 3)", 0, 0},
        {"frac(-2.75)", 0, -0.75},
        {"integer(-2.75)", 0, -2},
        {"sgn(-3)", 0, -1},
        {"acosh(1)", 0, 0},
        {"asinh(0)", 0, 0},
        {"atanh(0)", 0, 0},
        {"floor(-1.5)+ceil(1.2)", 0, 0},
        {"sqrt(16)+exp(0)", 0, 5},
        {"e12(4.5)*1000", 0, 4700},
    };
    check(cases, std::size(cases), 0);
}

TEST(Expression, ValidationAndErrorTexts) {
    EXPECT_EQ(expression_is_valid("2*(3+4)"), 1);
    EXPECT_EQ(expression_is_valid("2*width"), 1); // names are checked when computed, not here
    EXPECT_EQ(expression_is_valid("2*(3+4"), 0);
    EXPECT_STREQ(expression_error_text(), "Close bracket ')' expected");
    EXPECT_EQ(expression_is_valid("3 4"), 0);
    EXPECT_STREQ(expression_error_text(), "Unknown parser error code");
    EXPECT_STREQ(expression_error_text(13), "Comma and function argument expected");
}

TEST(PreferredValues, E12AndE24) {
    const struct {
        double (*f)(double);
        double x;
        double value;
    } cases[] = {
        {e12, 4.5, 4.7},        {e12, 4.2, 3.9},     {e24, 0.011, 0.011}, {e12, 1000, 1000}, {e12, 9.5, 10},
        {e12, 0.00123, 0.0012}, {e24, 95000, 91000}, {e12, 1e-9, 1e-9},   {e24, 7.3, 7.5},   {e12, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.f(c.x), c.value) << c.x;
    EXPECT_TRUE(std::isnan(e12(0)));
    EXPECT_TRUE(std::isnan(e12(-5)));
    // Every value of the decades around the edges lands in the series.
    for (int k = -12; k <= 12; ++k) {
        double d = std::pow(10.0, k);
        for (double m : {1.0, 9.9999999, 10.0})
            EXPECT_FALSE(std::isnan(e24(m * d))) << m * d;
    }
}

} // namespace
