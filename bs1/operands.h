#pragma once
// The operand readers of the statements (pin, operand, variable, byte constant, constant,
// comparator, label) and the configuration lines that set switches from inside the source.
#include <string>

namespace bs1 {

class COMPILER;

struct OPERAND {
    int cls = 2;      // 1 variable, 2 constant, 3 character constant
    long value = 0;   // variable number (negative: an indexed form) or the 16-bit constant
    std::string text; // for the listing (a character constant in its quotes)
};

struct LABELREF {
    int address = 0; // bit address, or the page number of a page call
    std::string name;
    bool page = false;
};

class OPERANDS {
public:
    explicit OPERANDS(COMPILER& c) : c_(c) {}

    OPERAND read_pin();
    // A variable or a constant. A constant is a whole expression, or with `whole` false one
    // term, where operators that follow belong to the LET statement's own chain.
    OPERAND read_operand(bool whole = true);
    // A variable; `indexed` allows the /ENHANCED RAM[n] and RTC[n] forms (negative numbers).
    OPERAND read_variable(bool indexed);
    OPERAND read_byte_constant();
    OPERAND read_constant();       // a whole constant expression
    OPERAND read_constant_value(); // one constant: a number, a string, or one term of an expression
    int read_comparator();
    LABELREF read_label();
    void compile_configuration();

    bool starts_constant();
    void gen_operand(const OPERAND& o);
    static int size_of(const OPERAND& o);
    void gen_label(const LABELREF& l);

private:
    OPERAND read_indexed(bool indexed);
    COMPILER& c_;
};

} // namespace bs1
