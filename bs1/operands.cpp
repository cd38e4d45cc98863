/*
 * Reads the operands of statements from the token stream and returns them as a class, a value and
 * a listing text, which gen_operand and gen_label later pass to the emitter. A reader starts at
 * the current token and moves past what it accepts. The strict switch narrows constants to plain
 * numbers and strings, while the enhanced switch opens the RAM and RTC forms. Errors go through
 * c_.fail, and the code after such a call relies on it not coming back. The configuration reader
 * at the end sets those same switches, in pass 1 only.
 */
#include "bs1/operands.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
// The two rows run in parallel: read_indexed turns a word variable into its RAM[w] form by keeping
// the offset, so 52 becomes 57. Both must keep the same spacing.
constexpr long var_w0 = 50, var_w1 = 52, var_w2 = 54;
constexpr long var_ram_w0 = 55, var_ram_w1 = 57, var_ram_w2 = 59;
// Indexed forms travel as negative variable numbers -(c + 1): c below 256 is RTC[c],
// c = 256 + n is RAM[n] (the field then holds n).
constexpr long ram_base = 256;
} // namespace

// Only looks at the current token and consumes nothing, so callers can choose a reader afterwards.
bool OPERANDS::starts_constant() {
    const TOKEN& t = c_.tok.tok();
    if (t.cls == TK_NUMBER || t.cls == TK_STRING) return true;
    if (c_.sw.strict) return false;
    return c_.evaluator.starts_term(t) || c_.evaluator.starts_string(t);
}

OPERAND OPERANDS::read_constant_value() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    OPERAND o;
    if (t.cls == TK_STRING || (!c_.sw.strict && c_.evaluator.starts_string(t))) {
        if (t.cls == TK_STRING && c_.sw.strict && t.text.size() != 1) c_.fail(msg::single_char);
        if (t.cls == TK_STRING && t.text.size() > 2) c_.fail(msg::two_char);
        std::string s = c_.evaluator.evaluate_string();
        if (s.empty()) c_.fail(msg::empty_result);
        // The evaluator has already moved past the string here, so the "<" makes the reporter
        // point at the previous token instead of the current one.
        if (s.size() > 2) c_.fail(std::string("<") + std::string(msg::two_char));
        o.cls = 3;
        o.text = quote(s);
        // Two characters form a word with the first as the high byte: "AB" is 65 * 256 + 66 =
        // 16706. The casts keep characters above 127 from turning negative.
        o.value = s.size() == 1 ? static_cast<unsigned char>(s[0])
                                : static_cast<unsigned char>(s[0]) * 256 + static_cast<unsigned char>(s[1]);
        return o;
    }
    if (c_.sw.strict ? t.cls != TK_NUMBER : !c_.evaluator.starts_term(t)) c_.fail(msg::constant_expected);
    c_.evaluator.reset_display();
    long long v = c_.evaluator.evaluate_term();
    o.cls = 2;
    // Values wrap to 16 bits, so -1 is stored as 65535, while the listing text is built from the
    // unwrapped result.
    o.value = static_cast<long>(v & 0xFFFF);
    o.text = c_.evaluator.constant_text(v);
    return o;
}

// Unlike read_constant_value, this consumes operators too, and it takes a string as a character
// constant of class 3 only in strict mode.
OPERAND OPERANDS::read_constant() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    OPERAND o;
    if (c_.sw.strict) {
        if (t.cls == TK_STRING) {
            if (t.text.size() != 1) c_.fail(msg::single_char);
            tk.next_token();
            o.cls = 3;
            o.text = quote(t.text);
            o.value = static_cast<unsigned char>(t.text[0]);
            return o;
        }
        if (t.cls != TK_NUMBER) c_.fail(msg::constant_expected);
    } else if (!c_.evaluator.starts_term(t)) {
        c_.fail(msg::constant_expected);
    }
    c_.evaluator.reset_display();
    long long v = c_.evaluator.evaluate_expression(false);
    o.cls = 2;
    o.value = static_cast<long>(v & 0xFFFF);
    o.text = c_.evaluator.constant_text(v);
    return o;
}

OPERAND OPERANDS::read_byte_constant() {
    const TOKEN t = c_.tok.tok();
    // A one-character string is taken as it stands, so an operator after it stays unread for the
    // caller.
    if (t.cls == TK_STRING && t.text.size() == 1) {
        c_.tok.next_token();
        OPERAND o;
        o.cls = 3;
        o.text = quote(t.text);
        o.value = static_cast<unsigned char>(t.text[0]);
        return o;
    }
    if (c_.sw.strict ? t.cls != TK_NUMBER : !c_.evaluator.starts_term(t)) c_.fail(msg::byte_expected);
    OPERAND o = read_constant();
    // The value is already wrapped to 16 bits, so a negative result such as -1 arrives as 65535
    // and is refused here as well.
    if (o.value > 255) c_.fail(msg::byte_range);
    return o;
}

OPERAND OPERANDS::read_operand(bool whole) {
    if (starts_constant()) {
        const TOKEN& t = c_.tok.tok();
        // Strings go to the single-constant reader even when a whole expression is allowed,
        // because only that one accepts two characters.
        if (!whole || t.cls == TK_STRING || c_.evaluator.starts_string(t)) return read_constant_value();
        return read_constant();
    }
    const TOKEN& t = c_.tok.tok();
    if (t.is_word("EEPROM") && c_.tok.peek().is_op("[")) c_.fail(msg::eeprom_array);
    return read_variable(true);
}

OPERAND OPERANDS::read_pin() {
    if (starts_constant()) return read_constant();
    const TOKEN& t = c_.tok.tok();
    // Outside strict mode, plain variables pass only if their name starts with B, W or "RAM[".
    // Indexed forms have negative numbers and skip this test; read_variable checks them.
    if (t.cls == TK_VARIABLE && t.value >= 0 && !c_.sw.strict) {
        std::string name = TABLES::variable_name(static_cast<int>(t.value));
        if (name[0] != 'B' && name[0] != 'W' && name.rfind("RAM[", 0) != 0) c_.fail(msg::pin_variable);
    }
    return read_variable(true);
}

OPERAND OPERANDS::read_variable(bool indexed) {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    if (t.cls == TK_VARIABLE) {
        OPERAND o;
        o.cls = 1;
        o.value = t.value;
        if (t.value < 0) {
            // Undoes the -(c + 1) coding: -1 gives 0, which is RTC[0], and -257 gives 256, which
            // is RAM[0].
            const bool rtc = (-t.value - 1) < ram_base;
            if (!c_.sw.enhanced) c_.fail(msg::indirect);
            if (!indexed) c_.fail(rtc ? msg::rtc_array : msg::w_index);
            (rtc ? c_.rtc_used : c_.ram_used) = true;
            o.text = lower_case(t.text);
        } else {
            // RAM reached through a word variable has a positive number, so it needs its own test
            // to set the flag that the negative forms set above.
            if (t.value == var_ram_w0 || t.value == var_ram_w1 || t.value == var_ram_w2) c_.ram_used = true;
            o.text = lower_case(TABLES::variable_name(static_cast<int>(t.value)));
        }
        tk.next_token();
        return o;
    }
    if (t.cls == TK_WORD) {
        if (t.upper == "B14" || t.upper == "B15" || t.upper == "W7" || t.upper == "MASK")
            c_.fail(msg::enhanced_variable);
        if ((t.upper == "RAM" || t.upper == "RTC") && tk.peek().is_op("[")) return read_indexed(indexed);
        if (t.upper == "EEPROM" && tk.peek().is_op("[")) c_.fail(msg::eeprom_array);
    }
    c_.fail(msg::variable_expected);
}

// Expects the current token to be RAM or RTC with "[" next, as read_variable has checked; the two
// steps below skip both without looking again.
OPERAND OPERANDS::read_indexed(bool indexed) {
    TOKENISER& tk = c_.tok;
    const bool rtc = tk.tok().upper == "RTC";
    tk.next_token();
    tk.next_token();
    // A copy is kept because the RTC range error must still point at the index after read_constant
    // has moved on.
    const TOKEN index = tk.tok();
    OPERAND o;
    o.cls = 1;
    // A word variable as index is accepted even when `indexed` is false, since it yields an
    // ordinary variable number.
    if (!rtc && index.cls == TK_VARIABLE &&
        (index.value == var_w0 || index.value == var_w1 || index.value == var_w2) && tk.peek().is_op("]")) {
        if (!c_.sw.enhanced) c_.fail(msg::enhanced_variable);
        o.value = var_ram_w0 + (index.value - var_w0);
        o.text = "ram[" + lower_case(index.upper) + "]";
        tk.next_token();
        tk.expect(']');
        c_.ram_used = true;
        return o;
    }
    if (!c_.sw.enhanced) c_.fail(msg::indirect);
    if (rtc) {
        if (!indexed) c_.fail(msg::rtc_array);
        OPERAND n = read_constant();
        if (n.value > 7) {
            // report_at returns, unlike c_.fail, so the throw is needed to abandon the line.
            c_.reporter.report_at(msg::rtc_index, index);
            throw LINE_ABORT{};
        }
        tk.expect(']');
        c_.rtc_used = true;
        // RTC[3] becomes -4. The added 1 keeps index 0 negative and so distinct from variable 0.
        o.value = -(n.value + 1);
        o.text = "rtc[" + n.text + "]";
        return o;
    }
    if (!indexed || index.cls == TK_VARIABLE) c_.fail(msg::w_index);
    OPERAND n = read_byte_constant();
    tk.expect(']');
    c_.ram_used = true;
    // RAM[10] becomes -(256 + 10 + 1) = -267, below the whole RTC range.
    o.value = -(ram_base + n.value + 1);
    o.text = "ram[" + n.text + "]";
    return o;
}

int OPERANDS::read_comparator() {
    const TOKEN& t = c_.tok.tok();
    // Zero means no match, so the real codes start at 1.
    int code = 0;
    if (t.cls == TK_OTHER) {
        if (t.text == "<") code = 1;
        if (t.text == ">") code = 2;
        if (t.text == "<>" || t.text == "!=") code = 3;
        if (t.text == "=" || t.text == "==") code = 4;
        if (t.text == "<=") code = 5;
        if (t.text == ">=") code = 6;
    }
    if (code == 0) c_.fail(msg::comparator_expected);
    c_.tok.next_token();
    return code;
}

LABELREF OPERANDS::read_label() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    LABELREF l;
    if (t.is_word("PAGE") && !c_.sw.strict) {
        if (!c_.sw.enhanced) c_.fail(msg::enhanced_supported);
        tk.next_token();
        OPERAND n = read_constant();
        if (n.value > 15) c_.fail(msg::page_range_label);
        l.address = static_cast<int>(n.value);
        l.name = "PAGE " + std::to_string(n.value);
        l.page = true;
        return l;
    }
    if (t.cls != TK_WORD || c_.tables.is_reserved(t.upper)) c_.fail(msg::label_expected);
    const LABEL_ENTRY* found = c_.tables.find_label(t.upper);
    // In pass 1 a label may be defined further down, so an unknown one gets address 0 for now; in
    // pass 2 it is an error.
    if (c_.pass == 2 && !found) c_.fail(msg::no_such_label);
    l.address = found ? found->address : 0;
    l.name = t.text;
    tk.next_token();
    return l;
}

void OPERANDS::gen_label(const LABELREF& l) {
    c_.emitter.gen(GEN_ADDRESS, l.address, l.page ? "" : " " + l.name);
}

void OPERANDS::gen_operand(const OPERAND& o) {
    if (o.cls == 1)
        c_.emitter.gen(GEN_VARIABLE, o.value, o.text);
    else if (o.cls == 3)
        c_.emitter.gen(GEN_CHARACTER, 0, o.text);
    else
        c_.emitter.gen(GEN_CONSTANT, o.value, o.text);
}

int OPERANDS::size_of(const OPERAND& o) {
    return TABLES::size_of_operand(o.cls, o.value);
}

void OPERANDS::compile_configuration() {
    TOKENISER& tk = c_.tok;
    // Pass 2 keeps what pass 1 set; after an error the switches are not read.
    if (c_.pass != 1 || c_.reporter.errors > 0) {
        tk.skip_line();
        return;
    }
    if (c_.statement_compiled) c_.fail(msg::switches_first);
    while (tk.tok().is_op("/")) {
        tk.next_token();
        const std::string w = tk.tok().upper;
        SWITCHES& sw = c_.sw;
        // Enhanced and strict exclude each other, so the later of the two on the line wins.
        if (w == "ENHANCED") {
            sw.enhanced = true;
            sw.strict = false;
        } else if (w == "STRICT") {
            sw.strict = true;
            sw.enhanced = false;
        } else if (w == "LETFOR") {
            sw.letfor = true;
        } else if (w == "UNSAFE") {
            sw.unsafe = true;
        } else if (w == "CHECK") {
            sw.check = true;
        } else if (tk.tok().cls == TK_NUMBER && (w == "64" || w == "128" || w == "256")) {
            // The switch gives a size but the limit is a last address, so 128 becomes 127. The
            // image can shrink or stay the same here; asking for more than the present limit is an
            // error.
            int last = std::stoi(w) - 1;
            if (last > sw.last_address) c_.fail(msg::image_bigger);
            if (last < sw.last_address) {
                sw.last_address = last;
                c_.emitter.resize(last + 1);
            }
        } else {
            c_.fail(msg::unknown_switch);
        }
        tk.next_token();
    }
}

} // namespace bs1
