/*
 * Evaluates arithmetic text by recursive descent, computing the value while it parses rather than
 * building a tree. Each grammar level calls the next tighter one, and names lead to a function
 * table or to the caller's variables. The evaluation state carries the options, the nesting depth
 * and the first error, which makes the operator loops stop. The caller's cursor moves along with
 * the parse, so after a failure it shows where reading stopped. The two preferred-number functions
 * can be called from expressions and from other code.
 */
#include "core/expression.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/scanner.h"
#include "core/textchar.h"

namespace {

// Brackets and function calls share this limit: ten nested levels pass and the eleventh fails. It
// also bounds the parser's recursion.
constexpr int max_depth = 10;
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

double step(double x) {
    // Zero gives 0.5, and so does NaN, since both comparisons are false for it.
    return x < 0 ? 0 : x > 0 ? 1 : 0.5;
}

// Both cut to whole numbers (towards zero); the remainder takes the sign of the first.
// fmod is exact and, unlike a conversion to a 64-bit integer, defined for every value.
double whole_remainder(double a, double b) {
    // For example, 7.9 and -3.2 are cut to 7 and -3 and give 1, while -7.9 and 3 give -1.
    return std::fmod(std::trunc(a), std::trunc(b));
}

// An entry with one argument is called through f1, any other through fn, which receives the
// arguments as an array. The pointer not used is null.
struct FUNCTION {
    const char* name;
    int args;
    double (*f1)(double);
    double (*fn)(const double*);
};

// Sorted by name: searched by binary search ignoring case.
const FUNCTION functions[] = {
    {"acos", 1, [](double x) { return std::acos(x); }, nullptr},
    {"acosh", 1, [](double x) { return std::log(x + std::sqrt(x * x - 1)); }, nullptr},
    {"asin", 1, [](double x) { return std::asin(x); }, nullptr},
    {"asinh", 1, [](double x) { return std::log(x + std::sqrt(x * x + 1)); }, nullptr},
    {"atan", 1, [](double x) { return std::atan(x); }, nullptr},
    {"atanh", 1, [](double x) { return std::log((1 + x) / (1 - x)) / 2; }, nullptr},
    {"ceil", 1, [](double x) { return std::ceil(x); }, nullptr},
    {"cos", 1, [](double x) { return std::cos(x); }, nullptr},
    {"cosh", 1, [](double x) { return std::cosh(x); }, nullptr},
    {"e12", 1, e12, nullptr},
    {"e24", 1, e24, nullptr},
    {"exp", 1, [](double x) { return std::exp(x); }, nullptr},
    {"floor", 1, [](double x) { return std::floor(x); }, nullptr},
    {"frac", 1, [](double x) { return x - std::trunc(x); }, nullptr},
    {"integer", 1, [](double x) { return std::trunc(x); }, nullptr},
    {"limit", 3, nullptr, [](const double* a) { return a[1] < a[0]   ? a[0]
                                                       : a[1] > a[2] ? a[2]
                                                                     : a[1]; }},
    {"ln", 1, [](double x) { return std::log(std::fabs(x)); }, nullptr},
    {"log", 1, [](double x) { return std::log10(std::fabs(x)); }, nullptr},
    {"mod", 2, nullptr,
     [](const double* a) { return std::trunc(a[1]) == 0 ? nan_value : whole_remainder(a[0], a[1]); }},
    {"pwr", 2, nullptr, [](const double* a) { return std::pow(std::fabs(a[0]), a[1]); }},
    {"pwrs", 2, nullptr,
     [](const double* a) {
         // The sign is taken off before the power and put back after it, so pwrs(-4, 0.5) is -2
         // where pow alone would give NaN. A zero base gives 0 whatever the exponent.
         return a[0] > 0 ? std::pow(a[0], a[1]) : a[0] < 0 ? -std::pow(-a[0], a[1]) : 0.0;
     }},
    {"sgn", 1, [](double x) { return x < 0   ? -1.0
                                     : x > 0 ? 1.0
                                             : 0.0; }, nullptr},
    {"sin", 1, [](double x) { return std::sin(x); }, nullptr},
    {"sinh", 1, [](double x) { return std::sinh(x); }, nullptr},
    {"sqrt", 1, [](double x) { return std::sqrt(x); }, nullptr},
    {"stp", 1, step, nullptr},
    {"tan", 1, [](double x) { return std::tan(x); }, nullptr},
    {"tanh", 1, [](double x) { return std::tanh(x); }, nullptr},
    {"u", 1, step, nullptr},
    {"uramp", 1, [](double x) { return x < 0 ? 0.0 : x; }, nullptr},
};

// The first text is a slice of n characters of the expression without a terminator. A slice that
// is only the beginning of the name sorts before it, so "sin" does not match "sinh".
int compare_nocase(const char* a, size_t n, const char* name) {
    for (size_t i = 0; i < n; ++i) {
        int d = fold_lower(a[i]) - fold_lower(name[i]);
        if (d || !name[i]) return d ? d : 1;
    }
    return name[n] ? -1 : 0;
}

const FUNCTION* find_function(const char* name, size_t n) {
    // The range is half open: hi is one past the last candidate, and the search ends when lo meets
    // it.
    size_t lo = 0, hi = sizeof functions / sizeof functions[0];
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int r = compare_nocase(name, n, functions[mid].name);
        if (r == 0) return &functions[mid];
        if (r < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

class PARSER {
public:
    // The cursor is held by reference, so every advance is seen by the caller of
    // evaluate_expression.
    PARSER(EXPRSTATE& state, const char*& cursor) : s_(state), p_(cursor) {}

    // expression: term { ("+" | "-") term }
    double expression() {
        // Working through the terms in a loop makes the operators group from the left: 10-4-3 is
        // 3.
        double v = term();
        while (!s_.error && (*p_ == '+' || *p_ == '-')) {
            char op = *p_++;
            skip();
            double r = term();
            v = op == '+' ? v + r : v - r;
        }
        return v;
    }

private:
    void skip() { scan_skip_white(p_); }
    double fail(int code) {
        // The first error is kept; later failures on the way out do not replace it.
        if (!s_.error) s_.error = code;
        return 0;
    }

    // term: power { ("*" | "/" | "%") power }
    double term() {
        double v = power();
        while (!s_.error && (*p_ == '*' || *p_ == '/' || *p_ == '%')) {
            char op = *p_++;
            skip();
            double r = power();
            if (s_.error) break;
            if (op == '*') {
                v *= r;
                continue;
            }
            // The remainder tests its divisor after cutting it to a whole number, so 5 % 0.5
            // counts as division by zero while 5 / 0.5 is 10.
            bool zero = op == '/' ? r == 0 : std::trunc(r) == 0;
            if (zero) {
                if (!s_.tolerant) return fail(EXPR_DIVISION_BY_ZERO);
                // In tolerant mode the division is skipped, so 6/0*2 gives 12.
                continue; // the left operand stands
            }
            v = op == '/' ? v / r : whole_remainder(v, r);
        }
        return v;
    }

    // power: primary { "^" primary }
    double power() {
        // Powers also group from the left, so 2^3^2 is 64. A leading minus belongs to the primary
        // and binds tighter than the power: -2^2 is 4.
        double v = primary();
        while (!s_.error && *p_ == '^') {
            ++p_;
            skip();
            double r = primary();
            v = std::pow(v, r);
        }
        return v;
    }

    // primary: ["-"] ( "(" expression ")" | function | variable | "<" name ">" | literal )
    double primary() {
        bool negate = false;
        if (*p_ == '-') {
            negate = true;
            ++p_;
            skip();
        }
        double v = operand();
        return negate ? -v : v;
    }

    double operand() {
        if (*p_ == '(') return bracketed();
        if (is_alpha(*p_)) return named();
        if (s_.chevron && *p_ == '<') return chevron();
        int32_t whole;
        // A '%' met here starts a number, because term() has already consumed one that stands as
        // an operator. Prefixed forms are tried before scan_real, and their value is a 32-bit
        // integer.
        bool prefixed = *p_ == '%' || *p_ == '$' ||
                        (p_[0] == '0' && (p_[1] == 'x' || p_[1] == 'X' || p_[1] == 'b' || p_[1] == 'B'));
        if (prefixed && scan_number(p_, whole)) {
            skip();
            return whole;
        }
        double v;
        if (!scan_real(p_, v, '.')) return fail(EXPR_NUMBER_EXPECTED);
        skip();
        return v;
    }

    double bracketed() {
        if (s_.depth >= max_depth) return fail(EXPR_TOO_MANY_BRACKETS);
        // The error exits leave the depth raised, which does no harm because evaluate_expression
        // resets it.
        ++s_.depth;
        ++p_;
        skip();
        double v = expression();
        if (s_.error) return v;
        if (*p_ != ')') return fail(EXPR_CLOSE_EXPECTED);
        --s_.depth;
        ++p_;
        skip();
        return v;
    }

    double named() {
        const char* start = p_;
        while (is_alnum(*p_) || *p_ == '_')
            ++p_;
        size_t n = static_cast<size_t>(p_ - start);
        skip();
        // Functions are looked up before variables, so a variable named like one, such as "u",
        // cannot be read by its bare name; the form <u> reaches it when chevrons are enabled.
        if (const FUNCTION* f = find_function(start, n)) return call(*f);
        return variable(start, n, start);
    }

    double call(const FUNCTION& f) {
        if (*p_ != '(') return fail(EXPR_OPEN_EXPECTED);
        if (s_.depth >= max_depth) return fail(EXPR_TOO_MANY_BRACKETS);
        ++s_.depth;
        ++p_;
        skip();
        // The array sets the largest argument count a table entry may have. Room for more is
        // needed here before a function with four is added.
        double args[3] = {0, 0, 0};
        for (int i = 0; i < f.args; ++i) {
            if (i > 0) {
                // Too few arguments are reported as a missing comma, as in limit(0,5), and too
                // many as a missing close bracket, as in sin(1,2).
                if (*p_ != ',') return fail(EXPR_COMMA_EXPECTED);
                ++p_;
                skip();
            }
            args[i] = expression();
            if (s_.error) return 0;
        }
        if (*p_ != ')') return fail(EXPR_CLOSE_EXPECTED);
        --s_.depth;
        ++p_;
        skip();
        return f.args == 1 ? f.f1(args[0]) : f.fn(args);
    }

    // A variable of the list; the cursor returns to `back` when it is not there.
    double variable(const char* name, size_t n, const char* back) {
        if (s_.variables) {
            // The name is copied because find() takes a terminated string and the slice has none.
            std::string key(name, n);
            if (auto* v = static_cast<const EXPRVARIABLE*>(s_.variables->find(key.c_str()))) return v->value;
        }
        // An unknown name counts as 0 in tolerant mode, and also when no list was given.
        if (s_.tolerant) return 0;
        p_ = back;
        return fail(EXPR_VARIABLE_NOT_FOUND);
    }

    double chevron() {
        // The position of '<' is kept so that an unknown variable puts the cursor back on the
        // bracket and not on the name.
        const char* start = p_++;
        skip();
        const char* name = p_;
        while (is_alnum(*p_) || *p_ == '_')
            ++p_;
        size_t n = static_cast<size_t>(p_ - name);
        // The loop above also accepts digits and underscores, so the first character is checked
        // separately: <1a> and <_a> are refused.
        if (n == 0 || !is_alpha(*name)) return fail(EXPR_NAME_EXPECTED);
        skip();
        if (*p_ != '>') return fail(EXPR_CHEVRON_EXPECTED);
        ++p_;
        double v = variable(name, n, start);
        if (!s_.error) skip();
        return v;
    }

    EXPRSTATE& s_;
    const char*& p_;
};

// Indexed by the EXPR_ codes, so the order must follow their numbering, and a new text needs its
// code at the same place.
const char* const error_texts[] = {
    "",
    "Close bracket found but no matching open bracket",
    "Open bracket '(' expected",
    "Close bracket ')' expected",
    "Close chevron '>' expected",
    "Too many brackets",
    "Division by zero",
    "Variable name expected",
    "Variable not found",
    "Numeric literal expected",
    "Too few arguments for function",
    "Unimplemented function",
    "Unknown parser error code",
    "Comma and function argument expected",
};

// Used by expression_is_valid and read by expression_error_text() without an argument; evaluations
// with a state of their own do not show up here.
thread_local EXPRSTATE global_state;

// The value of the series closest to x, the series followed by 10.
double preferred_value(double x, const double* series, size_t n) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values,
    // before log10 sees them.
    if (!(x > 0) || !std::isfinite(x)) return nan_value;
    int k = static_cast<int>(std::floor(std::log10(x)));
    // Negative decades divide by a positive power of ten, since 1000 is exact as a double and
    // 0.001 is not.
    auto scaled = [&](double v) { return k >= 0 ? v * std::pow(10.0, k) : v / std::pow(10.0, -k); };
    double m = x / std::pow(10.0, k);
    // log10 and the division can land a hair outside the decade.
    if (m >= 10) {
        ++k;
        m = x / std::pow(10.0, k);
    } else if (m < 1) {
        --k;
        m = x / std::pow(10.0, k);
    }
    if (m < 1) m = 1;
    if (m > 10) m = 10;
    for (size_t i = 0; i + 1 < n; ++i) {
        // The boundary between neighbours is their geometric mean, so closeness is judged by
        // ratio. For e12(4000), m is 4 and lies below 4.28, the mean of 3.9 and 4.7, which gives
        // 3900. For e12(9.5), m lies above 9.06 and gives 10.
        if (m < std::sqrt(series[i] * series[i + 1])) return scaled(series[i]);
        if (m <= series[i + 1]) return scaled(series[i + 1]);
    }
    return nan_value;
}

} // namespace

int evaluate_expression(EXPRSTATE& state, double& out, const char*& cursor, const EXPRVARIABLES* variables,
                        int tolerant, int chevron) {
    state.tolerant = tolerant;
    state.chevron = chevron;
    // Error and depth are cleared on every call, so one state can serve many evaluations.
    state.error = EXPR_OK;
    state.depth = 0;
    state.variables = variables;
    scan_skip_white(cursor);
    PARSER parser(state, cursor);
    out = parser.expression();
    // Text left over after a complete expression is an error: "1)" reports the unmatched bracket,
    // "2 3" the unknown error.
    if (!state.error && *cursor) state.error = *cursor == ')' ? EXPR_UNMATCHED_CLOSE : EXPR_UNKNOWN_ERROR;
    return state.error;
}

int expression_is_valid(const char* text) {
    const char* cursor = text ? text : "";
    double value;
    // Tolerant mode with no variables checks the form only: unknown names and division by zero
    // pass.
    return evaluate_expression(global_state, value, cursor, nullptr, 1, 1) == EXPR_OK;
}

const char* expression_error_text() {
    return expression_error_text(global_state.error);
}

const char* expression_error_text(int code) {
    if (code < 0 || code > EXPR_COMMA_EXPECTED) code = EXPR_UNKNOWN_ERROR;
    return error_texts[code];
}

double e12(double x) {
    // The closing 10.0 is the first value of the next decade, which preferred_value needs as the
    // upper neighbour of 8.2.
    static const double series[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0};
    return preferred_value(x, series, sizeof series / sizeof series[0]);
}

double e24(double x) {
    static const double series[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0, 3.3,
                                    3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1, 10.0};
    return preferred_value(x, series, sizeof series / sizeof series[0]);
}
