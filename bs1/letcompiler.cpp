/*
 * Turns an assignment into interpreter code, one step after another from left to right.
 * compile_let reads the target and picks the form: EEPROM access, an indirect target, ++ or --,
 * negation, a FOR token or plain LET. Forms that may have further operators leave those to
 * compile_let_chain, whose flag written says whether the first step exists yet. In the LET form a
 * bit after each step tells whether another follows: 1 continues, 0 ends the statement.
 */
#include "bs1/letcompiler.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
constexpr int op_negate = 0, op_assign = 1, op_minus = 2, op_plus = 3, op_times = 4, op_mod = 6,
              op_divide = 7, op_and_not = 8, op_and = 9, op_or = 11, op_xor = 13;
// The index is the code in the LET token's four-bit field, so the order is fixed. Word forms share
// the entry of their sign: MOD is listed as //.
constexpr const char* names[16] = {"= -", "=", "-",  "+", "*",  "**", "//",  "/",
                                   "&/",  "&", "|/", "|", "^/", "^",  "MIN", "MAX"};
} // namespace

int LETCOMPILER::operator_code(const std::string& op) {
    if (op == "-") return op_minus;
    if (op == "+") return op_plus;
    if (op == "*") return op_times;
    if (op == "**") return 5;
    if (op == "//" || op == "MOD") return op_mod;
    if (op == "/") return op_divide;
    if (op == "&/") return op_and_not;
    if (op == "&" || op == "AND") return op_and;
    if (op == "|/") return 10;
    if (op == "|" || op == "OR") return op_or;
    if (op == "^/") return 12;
    if (op == "^" || op == "XOR") return op_xor;
    if (op == "MIN") return 14;
    if (op == "MAX") return 15;
    return -1;
}

const char* LETCOMPILER::operator_name(int code) {
    return code >= 0 && code < 16 ? names[code] : "";
}

bool LETCOMPILER::at_operator() const {
    const TOKEN& t = c_.tok.tok();
    if (t.cls != TK_OTHER && t.cls != TK_WORD) return false;
    return operator_code(t.upper) >= 0 || t.upper == "<<" || t.upper == ">>";
}

void LETCOMPILER::first_step(const OPERAND& operand, const OPERAND& target, int code) {
    EMITTER& e = c_.emitter;
    e.gen_token(TOKENCODE::LET, "LET");
    c_.operands.gen_operand(operand);
    e.gen(GEN_VARNUM, target.value, lower_case(target.text));
    e.gen(-4, code, operator_name(code));
}

void LETCOMPILER::compile_eeprom_write() {
    // EEPROM[address] = value: the WRITE token.
    TOKENISER& tk = c_.tok;
    if (c_.sw.strict) c_.fail(msg::not_strict);
    tk.next_token();
    tk.expect('[');
    OPERAND address = c_.operands.read_operand();
    tk.expect(']');
    tk.expect('=');
    OPERAND value = c_.operands.read_operand();
    EMITTER& e = c_.emitter;
    e.gen_token(TOKENCODE::WRITE, "WRITE");
    // Both operands are read before any code is written because this address depends on their
    // sizes. With bit_pointer at 100 after the token and two sizes of 6, it is 100 + 11 + 6 + 6 =
    // 123.
    e.gen(GEN_ADDRESS, e.bit_pointer + 11 + OPERANDS::size_of(address) + OPERANDS::size_of(value), "");
    c_.operands.gen_operand(address);
    c_.operands.gen_operand(value);
}

void LETCOMPILER::compile_let() {
    TOKENISER& tk = c_.tok;
    EMITTER& e = c_.emitter;
    if (tk.tok().is_word("LET")) tk.next_token();
    if (tk.tok().is_word("EEPROM") && tk.peek().is_op("[")) {
        compile_eeprom_write();
        return;
    }
    const OPERAND target = c_.operands.read_variable(true);
    if (target.value < 0) {
        // An /ENHANCED indirect target: written with the IF token, never with LET.
        tk.expect('=');
        if (tk.tok().is_op("-")) c_.fail(msg::unary_array);
        OPERAND operand = c_.operands.read_operand(false);
        e.gen_token(TOKENCODE::IF, "IF (LET)");
        // An indirect target holds its number as -number - 1, so that 0 stays distinct from a
        // plain variable: -3 stands for 2.
        e.gen(GEN_CONSTANT, -target.value - 1, target.text);
        e.gen(-6, 63, "=");
        c_.operands.gen_operand(operand);
        // Later steps do not name the target, so the same chain serves here; true stops it from
        // writing a LET token.
        compile_let_chain(target, true);
        return;
    }
    if (tk.tok().is_op("++") || tk.tok().is_op("--")) {
        const bool up = tk.tok().is_op("++");
        tk.next_token();
        OPERAND operand;
        if (tk.tok().is_end()) {
            // ++ or -- with nothing after it counts by the constant 1; an operand after it is the
            // amount instead.
            operand.cls = 2;
            operand.value = 1;
            operand.text = "1";
        } else {
            operand = c_.operands.read_operand(false);
        }
        first_step(operand, target, up ? op_plus : op_minus);
        e.gen(-1, 0, "");
        return;
    }
    tk.expect('=');
    if (tk.tok().is_word("EEPROM")) {
        // target = EEPROM[address]: the READ token.
        if (c_.sw.strict) c_.fail(msg::not_strict);
        tk.next_token();
        tk.expect('[');
        OPERAND address = c_.operands.read_operand();
        tk.expect(']');
        e.gen_token(TOKENCODE::READ, "READ");
        e.gen(GEN_ADDRESS, e.bit_pointer + 11 + OPERANDS::size_of(address) + 6, "");
        c_.operands.gen_operand(address);
        e.gen(GEN_VARNUM, target.value, lower_case(target.text));
        return;
    }
    if (tk.tok().is_op("-")) {
        c_.check_unary = true;
        tk.next_token();
        OPERAND operand = c_.operands.read_operand(false);
        first_step(operand, target, op_negate);
        compile_let_chain(target, true);
        return;
    }
    OPERAND operand = c_.operands.read_operand(false);
    const bool self = operand.cls == 1 && operand.value == target.value;
    const bool strict = c_.sw.strict, check = c_.sw.check;
    bool written = false;
    if (self) {
        // A variable assigned to itself has no effect: strict mode refuses it, check mode writes
        // it out, and otherwise no code is produced.
        if (!at_operator()) {
            if (strict) c_.fail(msg::self_assignment);
            if (check) {
                first_step(operand, target, op_assign);
                c_.not_optimised = true;
                written = true;
            }
        }
        // With an operator after it, the chain's first step becomes the statement's first step.
    } else if (at_operator()) {
        first_step(operand, target, op_assign);
        written = true;
    } else if (strict || check || !c_.sw.letfor) {
        first_step(operand, target, op_assign);
        // The shorter form was asked for, but strict or check mode forces the longer one; the flag
        // records that.
        if (c_.sw.letfor) c_.not_optimised = true;
        written = true;
    } else {
        // The shorter form /LETFOR asks for: a FOR token that only assigns.
        e.gen_token(TOKENCODE::FOR, "FOR (LET)");
        c_.operands.gen_operand(operand);
        e.gen(GEN_VARNUM, target.value, lower_case(target.text));
        return;
    }
    compile_let_chain(target, written);
}

// For a = b + 2 the first step, = b, is already written, so the loop adds bit 1, the operand 2 and
// the code 3, then bit 0 follows. For a = a + 2 written is false, and + 2 itself becomes the first
// step.
void LETCOMPILER::compile_let_chain(const OPERAND& target, bool written) {
    TOKENISER& tk = c_.tok;
    EMITTER& e = c_.emitter;
    const bool keep = c_.sw.strict || c_.sw.check;
    while (at_operator()) {
        const std::string op = tk.tok().upper;
        tk.next_token();
        OPERAND operand;
        int code;
        if (op == "<<" || op == ">>") {
            OPERAND n = c_.operands.read_constant_value();
            if (n.value == 0) continue;
            operand.cls = 2;
            // Past 15 places nothing of a 16-bit value is left, so & 0 takes the place of the
            // shift. Otherwise << 3 becomes * 8 and >> 3 becomes / 8.
            if (n.value > 15) {
                code = op_and;
                operand.value = 0;
                operand.text = "0";
            } else {
                code = op == "<<" ? op_times : op_divide;
                operand.value = 1L << n.value;
                operand.text = std::to_string(operand.value);
            }
        } else {
            operand = c_.operands.read_operand(false);
            code = operator_code(op);
            if (operand.cls != 1) {
                if ((code == op_divide || code == op_mod) && operand.value == 0)
                    c_.fail(msg::let_division_by_zero);
                // These steps leave the value as it is. They are dropped unless strict or check
                // mode is on, so a = a + 0 may write nothing at all.
                const bool nothing =
                    (operand.value == 0 && (code == op_plus || code == op_minus || code == op_or ||
                                            code == op_xor || code == op_and_not)) ||
                    (operand.value == 1 && code == op_times);
                if (nothing) {
                    if (!keep) continue;
                    c_.not_optimised = true;
                }
            }
        }
        if (!written) {
            first_step(operand, target, code);
            written = true;
        } else {
            e.gen(-1, 1, "");
            c_.operands.gen_operand(operand);
            e.gen(-4, code, operator_name(code));
        }
    }
    // When no step was written there is no statement to close.
    if (written) e.gen(-1, 0, "");
    if (!tk.tok().is_end()) c_.fail(msg::end_or_operator);
}

} // namespace bs1
