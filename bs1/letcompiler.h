#pragma once
// The assignment statement: target = operand, operator, operand ... computed from left to right
// into one variable, with its short forms and the optimisations that drop useless steps.
#include "bs1/operands.h"

#include <string>

namespace bs1 {

class COMPILER;

class LETCOMPILER {
public:
    explicit LETCOMPILER(COMPILER& c) : c_(c) {}

    void compile_let();
    // The operator codes of the LET token; -1 for a word that is not an operator.
    static int operator_code(const std::string& op);
    static const char* operator_name(int code);

private:
    void compile_let_chain(const OPERAND& target, bool written);
    void first_step(const OPERAND& operand, const OPERAND& target, int code);
    void compile_eeprom_write();
    bool at_operator() const;

    COMPILER& c_;
};

} // namespace bs1
