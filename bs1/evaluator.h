#pragma once
// The constant-expression evaluator: numbers, symbols, operators taken strictly from left to
// right, numeric functions and string functions. Values are 64-bit; every right-hand operand
// is first cut to 16 bits, and arithmetic wraps modulo 2^64 on purpose.
#include "bs1/tokeniser.h"

#include <string>

namespace bs1 {

class COMPILER;

class EVALUATOR {
public:
    // How an evaluated constant is shown in the listing; the strongest kind met wins.
    enum DISPLAY { DECIMAL = 0, HEX = 1, BINARY = 2, HEX4 = 3 };

    explicit EVALUATOR(COMPILER& c) : c_(c) {}

    // With `logical`, comparators and AND / OR are operators too (SYMBOL, #DEFINE, #IF).
    long long evaluate_expression(bool logical);
    long long evaluate_term();
    std::string evaluate_string();

    bool starts_term(const TOKEN& t);
    bool starts_string(const TOKEN& t);

    void reset_display() { display_ = DECIMAL; }
    DISPLAY display() const { return display_; }
    // The constant's listing text, by the display kind collected since the last reset.
    std::string constant_text(long long value) const;

private:
    long long apply(const std::string& op, long long value, long long right, bool& failed);
    long long function(const std::string& name);
    std::string string_function(const std::string& name);
    bool is_operator(const TOKEN& t, bool logical) const;
    void note(DISPLAY d) {
        if (d > display_) display_ = d;
    }
    void enter();
    void leave() { --depth_; }

    COMPILER& c_;
    DISPLAY display_ = DECIMAL;
    int depth_ = 0;
};

} // namespace bs1
