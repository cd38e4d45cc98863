/*
 * Keeps the name tables that the rest of the compiler looks names up in, and compiles the two
 * constructs that add to them: symbol definitions and statement labels. After clear(),
 * make_predefined() fills the tables for the current mode and marks where the predefined symbols
 * end, so that later definitions leave those entries alone. Symbol and label lookups run from the
 * newest entry back, which lets a later entry hide an earlier one. Labels are stored in pass 1
 * with their bit address, and pass 2 checks that it arrives at the same address.
 */
#include "bs1/tables.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
// The module's variables by number; the names marked "+" exist only in /ENHANCED mode.
const char* const variable_table[limit::max_variables] = {
    "PIN0",     "PIN1", "PIN2",     "PIN3", "PIN4",     "PIN5",  "PIN6",  "PIN7",  "DIR0",  "DIR1",  "DIR2",
    "DIR3",     "DIR4", "DIR5",     "DIR6", "DIR7",     "BIT0",  "BIT1",  "BIT2",  "BIT3",  "BIT4",  "BIT5",
    "BIT6",     "BIT7", "BIT8",     "BIT9", "BIT10",    "BIT11", "BIT12", "BIT13", "BIT14", "BIT15", "PINS",
    "DIRS",     "B0",   "B1",       "B2",   "B3",       "B4",    "B5",    "B6",    "B7",    "B8",    "B9",
    "B10",      "B11",  "B12",      "B13",  "PORT",     "+B14",  "W0",    "+B15",  "W1",    "+W7",   "W2",
    "+RAM[W0]", "W3",   "+RAM[W1]", "W4",   "+RAM[W2]", "W5",    "+MASK", "W6",    "",
};

constexpr std::string_view reserved_always =
    "AND BRANCH BSAVE BUTTON DEBUG EEPROM END FOR GOSUB GOTO HIGH IF INCLUDE INPUT LET LOOKDOWN LOOKUP LOW "
    "MAX "
    "MIN NAP NEXT OR OUTPUT PAUSE POT PULSIN PULSOUT PWM RANDOM REM REMARK READ RETURN REVERSE SERIN SEROUT "
    "SLEEP SOUND SYMBOL TOGGLE WRITE";
constexpr std::string_view reserved_extended =
    "ELSE ENDIF FOREVER INTERRUPT NOT ON PAGE PLAY RAM READADC REPEAT RTC UNTIL WEND WHILE";

const char* const serial_modes[] = {"T2400",  "T1200",  "T600",   "T300",   "N2400", "N1200",
                                    "N600",   "N300",   "OT2400", "OT1200", "OT600", "OT300",
                                    "ON2400", "ON1200", "ON600",  "ON300"};
const char* const fast_serial_modes[] = {"T38400",  "T19200",  "T9600",   "T4800",   "N38400", "N19200",
                                         "N9600",   "N4800",   "OT38400", "OT19200", "OT9600", "OT4800",
                                         "ON38400", "ON19200", "ON9600",  "ON4800"};
} // namespace

void TABLES::clear() {
    variables.clear();
    reserved.clear();
    symbols.clear();
    labels.clear();
    predefined_made = false;
    predefined_count = 0;
}

// Answers from the full table whatever the mode, with the "+" marker removed; a number outside the
// table gives an empty name.
std::string TABLES::variable_name(int number) {
    if (number < 0 || number >= limit::max_variables) return {};
    const char* n = variable_table[number];
    return n[0] == '+' ? std::string(n + 1) : std::string(n);
}

void TABLES::make_predefined() {
    const bool enhanced = c_.sw.enhanced, strict = c_.sw.strict;
    for (int i = 0; i < limit::max_variables; ++i) {
        const char* n = variable_table[i];
        // In normal mode a "+" name is entered as an empty string and not left out, because a
        // variable's number is its position: dropping "+B14" would move W0 from 50 to 49.
        // find_variable() refuses an empty name, so these slots can't be matched.
        define_variable_name(n[0] == '+' ? (enhanced ? std::string(n + 1) : std::string()) : std::string(n));
    }
    for (auto& w : split_words(reserved_always))
        define_reserved(w);
    if (!strict)
        for (auto& w : split_words(reserved_extended))
            define_reserved(w);
    // Strict mode leaves out the whole extended list, so the one word of it that is still needed
    // with /ENHANCED is added by itself.
    if (strict && enhanced) define_reserved("INTERRUPT");
    for (int i = 0; i < 16; ++i) {
        std::string t = "%" + bin_digits(static_cast<unsigned>(i), 4);
        // The position in the list is the value, and the text is the same number in binary: N1200
        // is entry 5, so it becomes %0101 with value 5. The fast modes continue from 16 with five
        // digits.
        define_symbol(serial_modes[i], t, t, TK_NUMBER, i);
    }
    if (enhanced) {
        for (int i = 0; i < 16; ++i) {
            std::string t = "%" + bin_digits(static_cast<unsigned>(16 + i), 5);
            define_symbol(fast_serial_modes[i], t, t, TK_NUMBER, 16 + i);
        }
    }
    if (!strict) {
        auto string_symbol = [&](const std::string& name, std::string_view value) {
            std::string t = quote(value);
            define_symbol(name, t, upper_case(t), TK_STRING, 0);
        };
        string_symbol("DATE$", c_.date);
        string_symbol("TIME$", c_.time);
        string_symbol("VERSION$", text::version);
    }
    // From here on define_symbol() searches for an existing entry, and only at or above this
    // count. While the predefined symbols were being added it simply appended.
    predefined_count = static_cast<int>(symbols.size());
    predefined_made = true;
}

void TABLES::define_variable_name(const std::string& name) {
    if (static_cast<int>(variables.size()) >= limit::max_variables) {
        c_.console() << msg::max_vars << "\n";
        throw STOP{1};
    }
    variables.push_back(name);
}

// The result is the number plus one so that 0 can mean "not found": PIN0 gives 1 and W0 gives 51.
// Callers must subtract one before using it as a variable number.
int TABLES::find_variable(const std::string& upper) const {
    if (upper.empty()) return 0;
    for (int i = static_cast<int>(variables.size()) - 1; i >= 0; --i)
        if (variables[static_cast<size_t>(i)] == upper) return i + 1;
    return 0;
}

void TABLES::define_reserved(const std::string& word) {
    if (static_cast<int>(reserved.size()) >= limit::max_reserved) {
        c_.console() << msg::max_reserved << "\n";
        throw STOP{1};
    }
    reserved.push_back(word);
}

bool TABLES::is_reserved(const std::string& upper) const {
    for (auto& w : reserved)
        if (w == upper) return true;
    return false;
}

bool TABLES::define_symbol(const std::string& name, const std::string& text, const std::string& upper,
                           int cls, long value) {
    // One entry per name: a user symbol defined again (also by pass 2) takes the new definition.
    // A predefined symbol is shadowed by a user entry, so the listing still tells them apart.
    std::string key = upper_case(name);
    for (int i = static_cast<int>(symbols.size()) - 1; i >= predefined_count && predefined_made; --i) {
        auto& s = symbols[static_cast<size_t>(i)];
        if (s.key == key) {
            s.text = text;
            s.upper = upper;
            s.cls = cls;
            s.value = value;
            return true;
        }
    }
    // Only a new name needs room, so redefining a user symbol still works when the table is full.
    // The caller has to report the false result.
    if (static_cast<int>(symbols.size()) >= limit::max_symbols) return false;
    symbols.push_back({name, key, text, upper, cls, value});
    return true;
}

// Searching backwards finds a user's entry before the predefined one of the same name. The pointer
// is into the vector, so it must not be kept across a definition that adds a symbol.
const SYMBOL_ENTRY* TABLES::find_symbol(const std::string& upper) const {
    for (int i = static_cast<int>(symbols.size()) - 1; i >= 0; --i)
        if (symbols[static_cast<size_t>(i)].key == upper) return &symbols[static_cast<size_t>(i)];
    return nullptr;
}

// Appends without looking for duplicates or checking the limit; statement_label() does both first.
void TABLES::define_label(const std::string& name, int address) {
    labels.push_back({name, upper_case(name), address});
}

const LABEL_ENTRY* TABLES::find_label(const std::string& upper) const {
    for (int i = static_cast<int>(labels.size()) - 1; i >= 0; --i)
        if (labels[static_cast<size_t>(i)].upper == upper) return &labels[static_cast<size_t>(i)];
    return nullptr;
}

int TABLES::size_of_operand(int cls, long value) {
    return EMITTER::field_length(cls == 1 ? GEN_VARIABLE : GEN_CONSTANT, value);
}

void TABLES::statement_label() {
    const TOKEN& t = c_.tok.tok();
    const int here = c_.emitter.bit_pointer;
    if (c_.pass == 1) {
        if (find_label(t.upper)) c_.fail(msg::label_used);
        if (static_cast<int>(labels.size()) >= limit::max_labels) c_.fail(msg::too_many_labels);
        define_label(t.text, here);
    } else {
        const LABEL_ENTRY* l = find_label(t.upper);
        if (!l) c_.fail(msg::label_lost);
        // A statement that failed earlier in this pass stopped half-written, so every later label
        // stands elsewhere than pass 1 put it: that is the user's one error, not lost sync.
        if (l->address != here && c_.reporter.errors == 0) c_.fail(msg::label_sync);
    }
}

void TABLES::compile_symbol() {
    TOKENISER& tk = c_.tok;
    // Replacement is off while the name is read, so a name that already has a definition, as in
    // pass 2, arrives as itself and not as its replacement.
    tk.set_replacement(false);
    tk.next_token();
    // A copy, since the tokeniser moves on before the name is used.
    const TOKEN name = tk.tok();
    if (name.cls == TK_VARIABLE) c_.fail(msg::redefine_variable);
    if (name.cls != TK_WORD) c_.fail(msg::invalid_symbol);
    if (is_reserved(name.upper)) c_.fail(msg::redefine_reserved);
    // This has to come before the next token is read: without "=" that token is already the
    // definition, and it may use an earlier symbol.
    tk.set_replacement(true);
    tk.next_token();
    if (c_.sw.strict) {
        tk.expect('=');
    } else if (tk.tok().is_op("=")) {
        tk.next_token();
    } else if (tk.tok().is_end()) {
        c_.fail(msg::definition_or_equals);
    }
    // Catches a line that ends after the "=".
    if (tk.tok().is_end()) c_.fail(msg::definition_expected);

    const TOKEN def = tk.tok();
    std::string text, upper;
    int cls = def.cls;
    long value = def.value;
    // Strict mode accepts exactly one token: a variable, a number or a one-character string.
    // Otherwise expressions are worked out here, once, and the symbol holds their result.
    if (c_.sw.strict) {
        if (def.cls == TK_STRING && def.text.size() != 1) c_.fail(msg::single_char);
        if (def.cls != TK_VARIABLE && def.cls != TK_NUMBER && def.cls != TK_STRING)
            c_.fail(msg::var_or_constant);
        text = def.cls == TK_STRING ? quote(def.text) : def.text;
        upper = upper_case(text);
        tk.next_token();
    } else if (c_.evaluator.starts_string(def)) {
        std::string s = c_.evaluator.evaluate_string();
        if (s.empty()) c_.fail(msg::empty_result);
        text = quote(s);
        upper = upper_case(text);
        cls = TK_STRING;
        value = 0;
    } else if (c_.evaluator.starts_term(def)) {
        c_.evaluator.reset_display();
        long long v = c_.evaluator.evaluate_expression(true);
        // The value is kept to 16 bits, so -1 is stored as 65535.
        value = static_cast<long>(v & 0xFFFF);
        text = upper = c_.evaluator.constant_text(v);
        cls = TK_NUMBER;
    } else if ((def.is_word("EEPROM") || def.is_word("RAM") || def.is_word("RTC")) && tk.peek().is_op("[")) {
        define_indexed(name.text);
        return;
    } else {
        text = def.text;
        upper = def.upper;
        tk.next_token();
    }
    if (!define_symbol(name.text, text, upper, cls, value)) c_.fail(msg::too_many_symbols);
    // Only the listing is shortened; the symbol keeps its full text.
    std::string shown =
        text.size() > static_cast<size_t>(limit::max_symbol_text_shown) ? text.substr(0, 33) + "..." : text;
    c_.listing.text("        " + shown);
}

void TABLES::define_indexed(const std::string& name) {
    // EEPROM[...], RAM[...] or RTC[...]: a constant RAM or RTC index makes an /ENHANCED variable;
    // anything else is kept as text and read again where the symbol is used.
    TOKENISER& tk = c_.tok;
    const std::string word = tk.tok().upper;
    std::string text = word;
    // The first step moves from the keyword to the "[" that the caller has seen, the second to the
    // start of the index.
    tk.next_token();
    text += "[";
    tk.next_token();
    int cls = TK_REREAD;
    long value = 0;
    if (c_.sw.enhanced && word != "EEPROM" && c_.evaluator.starts_term(tk.tok())) {
        // Kept so that the error can point at the index after the evaluator has moved past it.
        const TOKEN index = tk.tok();
        c_.evaluator.reset_display();
        // The mask turns a negative index into a large one, so -1 becomes 65535 and fails the
        // range checks below.
        long long v = c_.evaluator.evaluate_expression(false) & 0xFFFF;
        if (word == "RTC" && v > 7) {
            c_.reporter.report_at(msg::rtc_index, index);
            throw LINE_ABORT{};
        }
        if (word == "RAM" && v > 255) c_.fail(msg::byte_range);
        text += c_.evaluator.constant_text(v);
        cls = TK_VARIABLE;
        // Indexed variables get negative values, apart from the module's own numbers. RTC[0] to
        // RTC[7] become -1 to -8 and RAM[0] to RAM[255] become -257 to -512, so the two ranges
        // never meet and 0 is not used. RAM[3], for example, is -260.
        value = word == "RTC" ? -(static_cast<long>(v) + 1) : -(256 + static_cast<long>(v) + 1);
    } else {
        while (!tk.tok().is_end() && !tk.tok().is_op("]")) {
            // Tokens are joined without spaces, and strings get their quotes back so that the text
            // can be tokenised again.
            text += tk.tok().cls == TK_STRING ? quote(tk.tok().text) : tk.tok().text;
            tk.next_token();
        }
    }
    if (!tk.tok().is_op("]")) tk.expect(']');
    text += "]";
    tk.next_token();
    if (!define_symbol(name, text, upper_case(text), cls, value)) c_.fail(msg::too_many_symbols);
    c_.listing.text("        " + text);
}

} // namespace bs1
