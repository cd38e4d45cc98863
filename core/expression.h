#pragma once
// The evaluator of real-valued arithmetic expressions typed where a number is expected:
// + - * / % ^ with the usual precedence (^ left to right), brackets, functions an
// electronics engineer uses (e12/e24 preferred values, steps, ramps, signed powers),
// variables from a list, and integer literals in binary ("%101", "0b101") and hexadecimal
// ("$FF", "0xFF"). Errors are codes in the state; the first one wins.
#include <cstdint>
#include <string>

#include "core/sortedarray.h"

// A named value of the variable list.
struct EXPRVARIABLE {
    std::string name;
    double value = 0;
};
inline const char* exprvariable_name(const EXPRVARIABLE* v) {
    return v->name.c_str();
}
using EXPRVARIABLES = SORTEDARRAYOF<EXPRVARIABLE, exprvariable_name>;

enum EXPRERROR : int {
    EXPR_OK = 0,
    EXPR_UNMATCHED_CLOSE = 1,
    EXPR_OPEN_EXPECTED = 2,
    EXPR_CLOSE_EXPECTED = 3,
    EXPR_CHEVRON_EXPECTED = 4,
    EXPR_TOO_MANY_BRACKETS = 5,
    EXPR_DIVISION_BY_ZERO = 6,
    EXPR_NAME_EXPECTED = 7,
    EXPR_VARIABLE_NOT_FOUND = 8,
    EXPR_NUMBER_EXPECTED = 9,
    EXPR_TOO_FEW_ARGUMENTS = 10,
    EXPR_UNIMPLEMENTED = 11,
    EXPR_UNKNOWN_ERROR = 12,
    EXPR_COMMA_EXPECTED = 13,
};

struct EXPRSTATE {
    // Names not found are 0 and a division by zero leaves the left operand.
    int tolerant = 0;
    // Variables may also be written between "<" and ">".
    int chevron = 0;
    int error = EXPR_OK;
    int depth = 0;
    const EXPRVARIABLES* variables = nullptr;
};

// Parses one expression at the cursor, which it advances (on an error it stays where the
// error was found). Text left after the expression is error 1 for ")" and 12 otherwise.
// Writes the value to out and returns the error code.
int evaluate_expression(EXPRSTATE& state, double& out, const char*& cursor, const EXPRVARIABLES* variables,
                        int tolerant, int chevron);

// 1 when the text is a complete expression. Unknown names and divisions by zero do not make it
// invalid: the text is checked without the variables it will later be computed with. The
// state is that of the calling thread.
int expression_is_valid(const char* text);
// The text of the last error of expression_is_valid on this thread.
const char* expression_error_text();
// The text of an error code.
const char* expression_error_text(int code);

// The closest value of the E12 or E24 series; not-a-number for x not above 0.
double e12(double x);
double e24(double x);
