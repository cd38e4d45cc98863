/*
 * Compiles source lines into the bit stream of the image. compile_line takes a line,
 * compile_statement_line strips a label and splits the rest at separators, and dispatch_statement
 * picks the method for each statement from a keyword table. Pass 1 stores, under the statement's
 * number, facts that stand later in the source, such as jump targets; pass 2 fetches them under
 * the same number, so both passes must number statements alike and write fields of equal size.
 * Open loops and IF blocks wait on blocks_ until their closing statement.
 */
#include "bs1/statements.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

#include <algorithm>

namespace bs1 {

namespace {
constexpr long var_port = 48;
bool is_ram_index_variable(long v) {
    return v == 55 || v == 57 || v == 59;
}
bool is_word_variable(long v) {
    return v == 50 || v == 52 || v == 53 || v == 54 || v == 56 || v == 58 || v == 60 || v == 62;
}
// The code is a set of three bits, 1 for less, 2 for greater and 4 for equal, so 3 is "<>" and 5
// is "<=". The values 0 and 7 have no name.
const char* comparator_name(int code) {
    static const char* names[8] = {"", "<", ">", "<>", "=", "<=", ">=", ""};
    return names[code & 7];
}
// Accepts both spellings of equal and unequal. read_condition uses it outside strict mode to tell
// a comparison from a variable standing alone, so a spelling missing here would be taken as the
// short form.
bool is_comparator(const TOKEN& t) {
    if (t.cls != TK_OTHER) return false;
    const std::string& s = t.text;
    return s == "<" || s == ">" || s == "<>" || s == "!=" || s == "=" || s == "==" || s == "<=" || s == ">=";
}
// The 1-bit page mark of /ENHANCED mode, where normal mode writes an address just after the field.
int page_mark(int bit_pointer) {
    // The mark flips every 1024 bits, counted 11 bits ahead. At bit 500 the quotient is 0 and the
    // mark 1; from bit 1013 to 2036 the quotient is 1 and the mark 0.
    return (1 ^ ((bit_pointer + 11) / 1024)) & 1;
}
} // namespace

// The records are dropped here and not in start_pass, because pass 2 reads what pass 1 stored in
// them.
void STATEMENTS::start_file() {
    records_.clear();
}

// Numbering restarts at 0 so that a statement of pass 2 finds the record that pass 1 made under
// its number. Blocks left open by the pass before are forgotten, and EEPROM data without an
// address starts at 0 again.
void STATEMENTS::start_pass() {
    number_ = 0;
    blocks_.clear();
    last_ = LAST_OTHER;
    eeprom_pointer_ = 0;
    page_seen_ = false;
}

// Grows the list when the number is new, and the numbers skipped get default records. Growth can
// move the whole list, so a reference from an earlier call must not be used after another one.
STATEMENTS::RECORD& STATEMENTS::record(int number) {
    if (number >= static_cast<int>(records_.size())) records_.resize(static_cast<size_t>(number) + 1);
    return records_[static_cast<size_t>(number)];
}

// Gives null outside pass 1 and while suppress is set, so callers wrap every store in an if and
// need no test of the pass themselves.
STATEMENTS::RECORD* STATEMENTS::pass1_record(int number) {
    if (c_.pass != 1 || c_.reporter.suppress) return nullptr;
    return &record(number);
}

// Null means only that this is not pass 2; in pass 2 the result always points to a record. Callers
// therefore test for null first and for okay second, and report a missing closing statement in
// pass 2 alone.
const STATEMENTS::RECORD* STATEMENTS::pass2_record(int number) const {
    // A statement that pass 1 learnt nothing about has no partner.
    static const RECORD nothing;
    if (c_.pass != 2) return nullptr;
    if (number >= static_cast<int>(records_.size())) return &nothing;
    return &records_[static_cast<size_t>(number)];
}

void STATEMENTS::ensure_predefined() {
    c_.statement_compiled = true;
    // The rest runs once, when the first line that needs the predefined names arrives.
    // Configuration lines do not come through here, so a mode they select before that is already
    // in sw when the /ENHANCED settings are forced below.
    if (c_.tables.predefined_made) return;
    c_.tables.make_predefined();
    if (c_.sw.enhanced) {
        c_.sw.strict = false;
        c_.sw.letfor = true;
    }
}

void STATEMENTS::token(TOKENCODE code, const char* name) {
    c_.emitter.gen_token(code, name);
}
// A negative first argument of gen is the width of the field in bits: -1 writes a single bit here,
// and the GOSUB number is written with -4.
void STATEMENTS::bit(int value, const std::string& meaning) {
    c_.emitter.gen(-1, value, meaning);
}
void STATEMENTS::comma() {
    c_.tok.expect(',');
}

// Fails when strict mode is on, so a statement that calls this is one that strict mode does not
// accept.
void STATEMENTS::check_strict() const {
    if (c_.sw.strict) c_.fail(msg::not_strict);
}

void STATEMENTS::check_enhanced() const {
    if (!c_.sw.enhanced) c_.fail(msg::enhanced_only);
}

OPERAND STATEMENTS::read_var6() {
    return c_.operands.read_variable(false);
}

void STATEMENTS::gen_var6(const OPERAND& v) {
    c_.emitter.gen(GEN_VARNUM, v.value, lower_case(v.text));
}

void STATEMENTS::label_field(const LABELREF& l, int kind) {
    // The mark belongs to the bit where the address field starts, not to the token, so it has to
    // be made before gen_label moves the pointer.
    c_.safety.mark(c_.emitter.bit_pointer, static_cast<SAFETY::KIND>(kind), l.address);
    c_.operands.gen_label(l);
}

// Only the innermost block can be closed. With a WHILE open inside a FOR, a NEXT fails and the
// message names WEND. The result refers into blocks_ and dies with the next push or pop, so
// callers that still need the block after that take a copy.
STATEMENTS::BLOCK& STATEMENTS::closing_block(std::initializer_list<BLOCK_KIND> kinds, std::string_view none) {
    auto wanted = [&](const BLOCK& b) {
        return std::find(kinds.begin(), kinds.end(), b.kind) != kinds.end();
    };
    if (blocks_.empty()) c_.fail(none);
    if (!wanted(blocks_.back())) c_.fail(blocks_.back().closing + std::string(msg::expected_suffix));
    return blocks_.back();
}

// ---------------------------------------------------------------------------------------------
// Lines and the dispatcher

void STATEMENTS::compile_line(const std::string& line) {
    c_.reporter.start_line();
    c_.tok.start_line(line);
    c_.emitter.produced = false;
    // A value of -1 means that the line has no label. Bit 0 is a valid label position, so 0 could
    // not serve.
    label_position_ = -1;
    c_.listing.set_pending(four_digits(c_.reader.line_number()) + "  " + line);
    const size_t first = line.find_first_not_of(' ');
    const char ch = first == std::string::npos ? '\0' : line[first];
    try {
        // The directive test comes before active(), so that a directive is still seen inside a
        // part skipped by #IF; otherwise nothing could end the skipping. In strict mode a "#" gets
        // no special treatment and goes on to the tests below.
        if (ch == '#' && !c_.sw.strict) {
            ensure_predefined();
            c_.directives.compile_directive();
        } else if (!c_.directives.active()) {
            // skipped by #IF
        } else if (ch != '\0' && ch != '\'' && ch != ';') {
            if (ch != '/') ensure_predefined();
            c_.tok.next_token();
            compile_statement_line();
        }
    } catch (const LINE_ABORT&) {
        // A failed line is given up as a whole: its later statements are not compiled, and the
        // next line starts afresh.
        c_.tok.skip_line();
    }
    LISTING& l = c_.listing;
    // A line with a label but no code would show no position in the listing, so the label's own is
    // printed. This must come before flush_pending, while the source text is still waiting.
    if (label_position_ >= 0 && !c_.emitter.produced && l.has_pending())
        l.text(position_text(label_position_));
    l.flush_pending();
    l.end_row();
    if (c_.emitter.produced) l.line("");
}

void STATEMENTS::compile_statement_line() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    // A separator can count as an end too, so the two tests together mean the true end of the
    // line.
    if (t.is_end() && !t.is_separator()) return;
    // Variables and numbers are let in here although they cannot be labels, so that "b0:" gets the
    // message about an illegal label. A reserved word before a separator, as in "RETURN:", is left
    // to be compiled as a statement.
    const bool may_be_label =
        (t.cls == TK_WORD && !c_.tables.is_reserved(t.upper)) || t.cls == TK_VARIABLE || t.cls == TK_NUMBER;
    if (may_be_label && tk.peek().is_separator()) {
        if (t.cls != TK_WORD) c_.fail(msg::illegal_label);
        c_.tables.statement_label();
        label_position_ = c_.emitter.bit_pointer;
        last_ = LAST_OTHER;
        // The first call moves from the label to the separator, the second to the token behind it.
        // A line may end there, so a label can stand alone.
        tk.next_token();
        tk.next_token();
        if (tk.tok().is_end() && !tk.tok().is_separator()) return;
    }
    // A separator promises another statement, so one at the very end of the line is an error,
    // unlike the one after a label. Tokens left over behind a statement are an error as well.
    for (;;) {
        dispatch_statement();
        if (tk.tok().is_separator()) {
            tk.next_token();
            if (tk.tok().is_end() && !tk.tok().is_separator()) c_.fail(msg::statement_expected);
            continue;
        }
        if (!tk.tok().is_end()) c_.fail(msg::end_expected);
        break;
    }
}

void STATEMENTS::dispatch_statement() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    // The number is taken before anything can fail, so a statement that aborts its line still uses
    // one up. Configuration lines use one too.
    current_ = number_++;
    if (t.is_op("/")) {
        c_.operands.compile_configuration();
        return;
    }
    ensure_predefined();
    using S = STATEMENTS;
    // The lambdas capture nothing, which lets them become plain function pointers; the object
    // reaches them as s. Words are compared whole, so END does not catch ENDIF. Where a word has
    // two uses the entry looks one token ahead: RAM and EEPROM before "[" are assignments, and END
    // before IF closes a block.
    struct KEYWORD {
        std::string_view word;
        void (*compile)(S&);
    };
    // The keywords in the order they are tested; a statement starting with none is an assignment.
    static const KEYWORD keywords[] = {
        {"BRANCH", [](S& s) { s.compile_branch(false); }},
        {"BSAVE", [](S& s) { s.c_.tok.next_token(); }},
        {"BUTTON", [](S& s) { s.compile_button(); }},
        {"DEBUG", [](S& s) { s.compile_debug(); }},
        {"EEPROM", [](S& s) { s.c_.tok.peek().is_op("[") ? s.c_.let.compile_let() : s.compile_eeprom(); }},
        {"ELSE", [](S& s) { s.compile_else(); }},
        {"END", [](S& s) { s.c_.tok.peek().is_word("IF") ? s.compile_endif() : s.compile_end(); }},
        {"ENDIF", [](S& s) { s.compile_endif(); }},
        {"FOR", [](S& s) { s.compile_for(); }},
        {"GOSUB", [](S& s) { s.compile_gosub(); }},
        {"GOTO", [](S& s) { s.compile_goto(); }},
        {"HIGH", [](S& s) { s.compile_pin_only(TOKENCODE::HIGH, "HIGH"); }},
        {"IF", [](S& s) { s.compile_if(); }},
        {"INCLUDE", [](S& s) { s.c_.directives.include_file(); }},
        {"INPUT", [](S& s) { s.compile_pin_only(TOKENCODE::INPUT, "INPUT"); }},
        {"INTERRUPT", [](S& s) { s.compile_interrupt(); }},
        {"LET", [](S& s) { s.c_.let.compile_let(); }},
        {"LOOKDOWN", [](S& s) { s.compile_lookup(TOKENCODE::LOOKDOWN, "LOOKDOWN"); }},
        {"LOOKUP", [](S& s) { s.compile_lookup(TOKENCODE::LOOKUP, "LOOKUP"); }},
        {"LOW", [](S& s) { s.compile_pin_only(TOKENCODE::LOW, "LOW"); }},
        {"NAP", [](S& s) { s.compile_nap_sleep(TOKENCODE::NAP, "NAP"); }},
        {"NEXT", [](S& s) { s.compile_next(); }},
        {"ON", [](S& s) { s.compile_branch(true); }},
        {"OUTPUT", [](S& s) { s.compile_pin_only(TOKENCODE::OUTPUT, "OUTPUT"); }},
        {"PAGE", [](S& s) { s.compile_page(); }},
        {"PAUSE", [](S& s) { s.compile_pause(); }},
        {"PLAY", [](S& s) { s.compile_play(); }},
        {"POT", [](S& s) { s.compile_pot(false); }},
        {"PULSIN", [](S& s) { s.compile_pulsin(); }},
        {"PULSOUT", [](S& s) { s.compile_pulsout(); }},
        {"PWM", [](S& s) { s.compile_pwm(); }},
        {"RANDOM", [](S& s) { s.compile_random(); }},
        {"RAM", [](S& s) { s.c_.tok.peek().is_op("[") ? s.c_.let.compile_let() : s.compile_ram(); }},
        {"REM", [](S& s) { s.c_.tok.skip_line(); }},
        {"REMARK", [](S& s) { s.c_.tok.skip_line(); }},
        {"READ", [](S& s) { s.compile_read(); }},
        {"READADC", [](S& s) { s.compile_pot(true); }},
        {"REPEAT", [](S& s) { s.compile_repeat(); }},
        {"RETURN", [](S& s) { s.compile_return(); }},
        {"REVERSE", [](S& s) { s.compile_pin_only(TOKENCODE::REVERSE, "REVERSE"); }},
        {"SERIN", [](S& s) { s.compile_serin(); }},
        {"SEROUT", [](S& s) { s.compile_serout(); }},
        {"SLEEP", [](S& s) { s.compile_nap_sleep(TOKENCODE::SLEEP, "SLEEP"); }},
        {"SOUND", [](S& s) { s.compile_sound(); }},
        {"SYMBOL", [](S& s) { s.c_.tables.compile_symbol(); }},
        {"TOGGLE", [](S& s) { s.compile_pin_only(TOKENCODE::TOGGLE, "TOGGLE"); }},
        {"UNTIL", [](S& s) { s.compile_until(); }},
        {"WEND", [](S& s) { s.compile_wend(); }},
        {"WHILE", [](S& s) { s.compile_while(); }},
        {"WRITE", [](S& s) { s.compile_write(); }},
    };
    // Set before the call because only END, RETURN and GOTO change it; for the other statements
    // this value stands.
    statement_kind_ = LAST_OTHER;
    if (t.cls == TK_VARIABLE) {
        c_.let.compile_let();
    } else if (t.cls != TK_WORD) {
        c_.fail(msg::statement_expected);
    } else {
        auto k = std::find_if(std::begin(keywords), std::end(keywords),
                              [&](const KEYWORD& w) { return w.word == t.upper; });
        // A word that is no keyword must be the left side of an assignment without LET, and errors
        // in it are reported from there.
        if (k != std::end(keywords))
            k->compile(*this);
        else
            c_.let.compile_let();
    }
    last_ = c_.reporter.line_error ? LAST_OTHER : statement_kind_;
}

void STATEMENTS::compile_end() {
    c_.tok.next_token();
    // END and RETURN are marked at the bit of their token, whereas jumps are marked at their
    // address field. Writing the token moves the pointer, so the mark comes first.
    c_.safety.mark(c_.emitter.bit_pointer, SAFETY::END);
    token(TOKENCODE::END, "END");
    statement_kind_ = LAST_END;
}

void STATEMENTS::compile_return() {
    c_.tok.next_token();
    c_.safety.mark(c_.emitter.bit_pointer, SAFETY::RETURN);
    token(TOKENCODE::RETURN, "RETURN");
    statement_kind_ = LAST_RETURN;
}

// ---------------------------------------------------------------------------------------------
// Simple statements: operands are read first, then the fields are written.

void STATEMENTS::compile_pin_only(TOKENCODE code, const char* name) {
    c_.tok.next_token();
    // With all operands read before the token is written, an error in one aborts the line while
    // this statement has not put a bit into the image. The list statements further down cannot
    // keep to this, as they write while they read.
    OPERAND pin = c_.operands.read_pin();
    token(code, name);
    c_.operands.gen_operand(pin);
}

void STATEMENTS::compile_pwm() {
    OPERANDS& o = c_.operands;
    c_.tok.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND duty = o.read_operand();
    comma();
    OPERAND cycles = o.read_operand();
    token(TOKENCODE::PWM, "PWM");
    o.gen_operand(pin);
    o.gen_operand(duty);
    o.gen_operand(cycles);
}

void STATEMENTS::compile_pot(bool readadc) {
    OPERANDS& o = c_.operands;
    if (readadc) check_strict();
    c_.tok.next_token();
    OPERAND pin = o.read_pin();
    comma();
    // READADC has no scale in the source and is written as a POT with the constant 0 in that
    // place: "READADC 1, b2" gives the same fields as "POT 1, 0, b2".
    OPERAND scale;
    scale.cls = 2;
    scale.value = 0;
    scale.text = "0";
    if (!readadc) {
        scale = o.read_operand();
        comma();
    }
    OPERAND var = read_var6();
    token(TOKENCODE::POT, "POT");
    o.gen_operand(pin);
    o.gen_operand(scale);
    gen_var6(var);
}

void STATEMENTS::compile_pulsout() {
    OPERANDS& o = c_.operands;
    c_.tok.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND time = o.read_operand();
    token(TOKENCODE::PULSOUT, "PULSOUT");
    o.gen_operand(pin);
    o.gen_operand(time);
}

void STATEMENTS::compile_pulsin() {
    OPERANDS& o = c_.operands;
    c_.tok.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND state = o.read_operand();
    comma();
    OPERAND var = read_var6();
    token(TOKENCODE::PULSIN, "PULSIN");
    o.gen_operand(pin);
    o.gen_operand(state);
    gen_var6(var);
}

void STATEMENTS::compile_pause() {
    c_.tok.next_token();
    OPERAND time = c_.operands.read_operand();
    token(TOKENCODE::PAUSE, "PAUSE");
    c_.operands.gen_operand(time);
}

void STATEMENTS::compile_random() {
    c_.tok.next_token();
    OPERAND var = c_.operands.read_variable(true);
    // These numbers are tested before the word test because none of them is in the word list; the
    // other way round they would all get the message about word variables.
    if (var.value < 0 || var.value == var_port || is_ram_index_variable(var.value))
        c_.fail(msg::variable_here);
    if (!is_word_variable(var.value)) c_.fail(msg::word_variable);
    token(TOKENCODE::RANDOM, "RANDOM");
    gen_var6(var);
}

void STATEMENTS::compile_button() {
    OPERANDS& o = c_.operands;
    c_.tok.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND down = o.read_operand();
    comma();
    OPERAND delay = o.read_operand();
    comma();
    OPERAND rate = o.read_operand();
    comma();
    OPERAND workspace = read_var6();
    comma();
    OPERAND target = o.read_operand();
    comma();
    LABELREF label = o.read_label();
    token(TOKENCODE::BUTTON, "BUTTON");
    o.gen_operand(pin);
    o.gen_operand(down);
    o.gen_operand(delay);
    o.gen_operand(rate);
    gen_var6(workspace);
    o.gen_operand(target);
    // The label is the last field and is marked as a branch, so the safety walk follows both the
    // target and the statement after BUTTON.
    label_field(label, SAFETY::BRANCH);
}

void STATEMENTS::compile_nap_sleep(TOKENCODE code, const char* name) {
    c_.tok.next_token();
    OPERAND period = c_.operands.read_operand();
    token(code, name);
    EMITTER& e = c_.emitter;
    // The field holds the address of the next statement: its own start, its 11 bits and the
    // operand behind it. With the field at bit 100 and an operand of 5 bits the value is 116. The
    // token must already be written, or bit_pointer would be too low.
    e.gen(GEN_ADDRESS, e.bit_pointer + 11 + OPERANDS::size_of(period), "");
    c_.operands.gen_operand(period);
}

void STATEMENTS::compile_read() {
    c_.tok.next_token();
    OPERAND address = c_.operands.read_operand();
    comma();
    OPERAND var = read_var6();
    token(TOKENCODE::READ, "READ");
    EMITTER& e = c_.emitter;
    // Here the 6-bit variable number follows the operand and is counted as well. A field at bit
    // 200 with an address operand of 9 bits gives 200 + 11 + 9 + 6 = 226. Any change to the fields
    // written below must be made in this sum too.
    e.gen(GEN_ADDRESS, e.bit_pointer + 11 + OPERANDS::size_of(address) + 6, "");
    c_.operands.gen_operand(address);
    gen_var6(var);
}

void STATEMENTS::compile_write() {
    c_.tok.next_token();
    OPERAND address = c_.operands.read_operand();
    comma();
    OPERAND value = c_.operands.read_operand();
    token(TOKENCODE::WRITE, "WRITE");
    EMITTER& e = c_.emitter;
    // Both operands stand between this field and the next statement, so both sizes go into the
    // sum.
    e.gen(GEN_ADDRESS, e.bit_pointer + 11 + OPERANDS::size_of(address) + OPERANDS::size_of(value), "");
    c_.operands.gen_operand(address);
    c_.operands.gen_operand(value);
}

void STATEMENTS::compile_goto() {
    c_.tok.next_token();
    LABELREF label = c_.operands.read_label();
    token(TOKENCODE::GOTO, "GOTO");
    label_field(label, SAFETY::GOTO);
    statement_kind_ = LAST_GOTO;
}

void STATEMENTS::gosub_fields(const LABELREF& l) {
    EMITTER& e = c_.emitter;
    int number = 15; // /ENHANCED: GOSUBs are not counted and keep no return table
    // While suppress is set nothing is counted either, so such a GOSUB takes no number away from
    // the others and is written with 15.
    const bool counted = !c_.sw.enhanced && !c_.reporter.suppress;
    if (counted) {
        if (e.gosub_count >= limit::max_gosubs) c_.fail(msg::too_many_gosubs);
        number = e.gosub_count++;
    }
    token(TOKENCODE::GOSUB, "GOSUB");
    e.gen(-4, number, "");
    label_field(l, SAFETY::GOSUB);
    // The pointer now stands behind the address field, which is the place where execution goes on
    // after the RETURN. It is stored after label_field for that reason; earlier it would point
    // into the GOSUB itself.
    if (counted) e.gosub_returns.push_back(e.bit_pointer);
}

void STATEMENTS::compile_gosub() {
    c_.tok.next_token();
    LABELREF label = c_.operands.read_label();
    gosub_fields(label);
}

// "ON b0 GOTO a, b" and "BRANCH b0, (a, b)" give the same bits; the two differ only in the words
// and brackets around the list.
void STATEMENTS::compile_branch(bool on_goto) {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    if (on_goto) check_strict();
    tk.next_token();
    OPERAND index = o.read_operand();
    if (on_goto) {
        if (!tk.tok().is_word("GOTO")) c_.fail(msg::expected_goto);
        tk.next_token();
    } else {
        comma();
        tk.expect('(');
    }
    token(TOKENCODE::BRANCH, "BRANCH");
    o.gen_operand(index);
    // The list has no count. Each address is followed by a bit, 1 when another follows and 0 after
    // the last, so three labels are written as address 1 address 1 address 0. Each address is
    // marked as a branch, which lets the safety walk go from one to the next and then past the
    // end.
    for (;;) {
        LABELREF label = o.read_label();
        label_field(label, SAFETY::BRANCH);
        if (tk.tok().is_op(",")) {
            bit(1);
            tk.next_token();
            continue;
        }
        if (!on_goto) tk.expect(')');
        bit(0);
        break;
    }
}

void STATEMENTS::compile_lookup(TOKENCODE code, const char* name) {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    EMITTER& e = c_.emitter;
    tk.next_token();
    OPERAND index = o.read_operand();
    comma();
    tk.expect('(');
    token(code, name);
    o.gen_operand(index);
    // The variable comes after the list in the source but before it in the image.
    if (const RECORD* r = pass2_record(current_))
        e.gen(GEN_VARNUM, r->var, lower_case(r->var_text));
    else
        e.gen(GEN_VARNUM, 0, "?");
    // From the second entry on, a 1 goes before each entry, and one 0 closes the list. A string
    // counts as one entry per character: ("ab", 5) becomes a 1 b 1 5 0.
    bool first = true;
    for (;;) {
        if (c_.evaluator.starts_string(tk.tok())) {
            std::string s = c_.evaluator.evaluate_string();
            // An empty string would add no entry, and a list made of nothing else would have no
            // first entry before its closing 0.
            if (s.empty()) c_.fail(msg::empty_result);
            for (char ch : s) {
                if (!first) bit(1);
                e.gen(GEN_CHARACTER, 0, quote(std::string(1, ch)));
                first = false;
            }
        } else {
            OPERAND value = o.read_operand();
            if (!first) bit(1);
            o.gen_operand(value);
            first = false;
        }
        if (tk.tok().is_op(",")) {
            tk.next_token();
            continue;
        }
        tk.expect(')');
        break;
    }
    bit(0);
    comma();
    OPERAND var = read_var6();
    // Pass 1 wrote variable 0 in the early field and learns the real one only here. Pass 2 writes
    // it from this record, in a field of the same size, so no address behind it shifts.
    if (RECORD* r = pass1_record(current_)) {
        r->var = var.value;
        r->var_text = var.text;
    }
}

void STATEMENTS::compile_sound() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    tk.next_token();
    OPERAND pin = o.read_pin();
    comma();
    tk.expect('(');
    token(TOKENCODE::SOUND, "SOUND");
    o.gen_operand(pin);
    for (;;) {
        OPERAND note = o.read_operand();
        comma();
        OPERAND duration = o.read_operand();
        // The source gives note then duration, the image duration then note, so both are read
        // before either is written. The bit after each pair is 1 when another pair follows and 0
        // at the end.
        o.gen_operand(duration);
        o.gen_operand(note);
        if (tk.tok().is_op(",")) {
            bit(1);
            tk.next_token();
            continue;
        }
        tk.expect(')');
        bit(0);
        break;
    }
}

void STATEMENTS::compile_play() {
    TOKENISER& tk = c_.tok;
    check_strict();
    tk.next_token();
    OPERAND pin = c_.operands.read_pin();
    comma();
    tk.expect('(');
    if (!c_.evaluator.starts_string(tk.tok())) c_.fail(msg::string_expected);
    std::string music = c_.evaluator.evaluate_string();
    tk.expect(')');
    // PLAY has no token of its own: it is written as a SOUND whose pairs come from the music
    // string. Only the closing 0 is written here, so the bits between the pairs are up to
    // compile_music.
    token(TOKENCODE::SOUND, "SOUND");
    c_.operands.gen_operand(pin);
    // An empty list cannot be written: the bit that would end it reads as the start of a pair.
    if (c_.music.compile_music(music) == 0) c_.fail(msg::no_music);
    bit(0);
}

void STATEMENTS::compile_serout() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    EMITTER& e = c_.emitter;
    tk.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND mode = o.read_operand();
    comma();
    tk.expect('(');
    token(TOKENCODE::SEROUT, "SEROUT");
    o.gen_operand(pin);
    o.gen_operand(mode);
    bool first = true;
    // Each item is followed by a format bit, 1 for "#" and 0 for the plain value, and from the
    // second item on a 1 goes before it. ("A", #b0) is written as A 0 1 b0 1 0, where the last 0
    // ends the list.
    for (;;) {
        bool hash = false;
        if (tk.tok().is_op("#")) {
            hash = true;
            tk.next_token();
        }
        if (c_.evaluator.starts_string(tk.tok())) {
            std::string s = c_.evaluator.evaluate_string();
            if (s.empty()) c_.fail(msg::empty_result);
            for (char ch : s) {
                if (!first) bit(1);
                e.gen(GEN_CHARACTER, 0, quote(std::string(1, ch)));
                bit(0);
                first = false;
            }
        } else {
            OPERAND item = o.read_operand();
            if (!first) bit(1);
            o.gen_operand(item);
            bit(hash ? 1 : 0, hash ? "#" : "");
            first = false;
        }
        if (tk.tok().is_op(",")) {
            tk.next_token();
            continue;
        }
        tk.expect(')');
        bit(0);
        break;
    }
}

void STATEMENTS::compile_serin() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    EMITTER& e = c_.emitter;
    tk.next_token();
    OPERAND pin = o.read_pin();
    comma();
    OPERAND mode = o.read_operand();
    comma();
    token(TOKENCODE::SERIN, "SERIN");
    o.gen_operand(pin);
    o.gen_operand(mode);
    // An operand is written at once and an empty string returned. A string is handed back
    // unwritten, because another field has to go between its first character and the rest. Since
    // empty strings are refused, an empty result can only mean an operand.
    auto qualifier = [&](bool first) {
        // A string is one qualifier per character.
        if (c_.evaluator.starts_string(tk.tok())) {
            std::string s = c_.evaluator.evaluate_string();
            if (s.empty()) c_.fail(msg::empty_result);
            return s;
        }
        OPERAND q = o.read_operand();
        if (!first) bit(1);
        o.gen_operand(q);
        return std::string();
    };
    bool variables = true;
    if (tk.tok().is_op("(")) {
        bit(1, "(");
        tk.next_token();
        std::string chars = qualifier(true);
        if (!chars.empty()) e.gen(GEN_CHARACTER, 0, quote(chars.substr(0, 1)));
        // This field stands directly behind the first qualifier and occurs once per list. In
        // normal mode it holds the address just after itself, 311 when it starts at bit 300; in
        // /ENHANCED mode a single bit takes its place.
        if (c_.sw.enhanced)
            e.gen(-1, page_mark(e.bit_pointer), "");
        else
            e.gen(GEN_ADDRESS, e.bit_pointer + 11, "");
        // The first character is already written, so the loop starts at 1. The qualifiers ("AB",
        // 5) become 1 A field 1 B 1 5 0, where the leading 1 says that there are qualifiers.
        for (size_t i = 1; i < chars.size(); ++i) {
            bit(1);
            e.gen(GEN_CHARACTER, 0, quote(chars.substr(i, 1)));
        }
        while (tk.tok().is_op(",")) {
            tk.next_token();
            std::string more = qualifier(false);
            for (char ch : more) {
                bit(1);
                e.gen(GEN_CHARACTER, 0, quote(std::string(1, ch)));
            }
        }
        tk.expect(')');
        bit(0, ")");
        // Behind a qualifier list the variables are optional, and one more bit tells whether any
        // follow.
        variables = tk.tok().is_op(",");
        if (variables) tk.next_token();
        bit(variables ? 1 : 0);
    } else {
        // Without qualifiers one bit 0, then the variables, which are then required.
        bit(0);
    }
    // The format bit comes before the variable here, the reverse of SEROUT, where it comes after
    // the item. The bit behind the variable is 1 when another follows, so "#b0, b1" is written as
    // 1 b0 1 0 b1 0.
    while (variables) {
        bool hash = false;
        if (tk.tok().is_op("#")) {
            hash = true;
            tk.next_token();
        }
        OPERAND var = read_var6();
        bit(hash ? 1 : 0, hash ? "#" : "");
        gen_var6(var);
        variables = tk.tok().is_op(",");
        if (variables) tk.next_token();
        bit(variables ? 1 : 0);
    }
}

void STATEMENTS::compile_debug() {
    TOKENISER& tk = c_.tok;
    EMITTER& e = c_.emitter;
    if (c_.sw.enhanced && static_cast<int>(c_.debugs.size()) >= limit::max_debug_records)
        c_.fail(msg::too_many_debugs);
    token(TOKENCODE::DEBUG, "DEBUG");
    // The debug record is tied to the position right behind the token. It is taken now because the
    // field written at the end moves the pointer.
    const int after = e.bit_pointer;
    std::vector<std::string> items;
    auto keep = [&](const std::string& text) {
        if (!c_.reporter.suppress) c_.debugs.push_back({after, text});
    };
    try {
        // "$" and "%" are format marks here, not the start of a number.
        tk.set_format_mode(true);
        // The mode has to be on before this call, since it reads the first item, which may begin
        // with a format mark.
        tk.next_token();
        while (!tk.tok().is_end()) {
            const TOKEN t = tk.tok();
            if (t.cls == TK_STRING) {
                items.push_back(quote(t.text));
                tk.next_token();
            } else if (t.is_word("CR") || t.is_word("CLS")) {
                items.push_back(t.upper);
                tk.next_token();
            } else if (t.is_word("TAB")) {
                check_strict();
                items.push_back(t.upper);
                tk.next_token();
            } else {
                std::string marks;
                // Two marks at most, one "#" and one of "$", "%" and "@", in either order. "#$b0"
                // takes both; in "$%b0" the loop stops at "%", which is then read as the start of
                // the variable.
                for (int k = 0; k < 2; ++k) {
                    const TOKEN& m = tk.tok();
                    bool hash = m.is_op("#") && marks.find('#') == std::string::npos;
                    bool format = (m.is_op("$") || m.is_op("%") || m.is_op("@")) &&
                                  marks.find_first_of("$%@") == std::string::npos;
                    if (!hash && !format) break;
                    marks += m.text;
                    tk.next_token();
                }
                OPERAND var = c_.operands.read_variable(true);
                // A format mark sets the flag on which check_with_st1 declines to compare the
                // images.
                if (!marks.empty()) c_.check_debug_formats = true;
                items.push_back(marks + lower_case(var.text));
            }
            if (!tk.tok().is_op(",")) break;
            tk.next_token();
        }
        tk.set_format_mode(false);
    } catch (const LINE_ABORT&) {
        // The token is already in the image at this point, so a bare record is kept for it before
        // the error goes on to compile_line.
        keep("DEBUG");
        throw;
    }
    if (c_.sw.enhanced)
        e.gen(-1, page_mark(e.bit_pointer), "");
    else
        e.gen(GEN_ADDRESS, e.bit_pointer + 11, "");
    std::string text = "DEBUG";
    // The record is put together from the tokens, not copied from the source, so spacing and case
    // are uniform: "debug  #B0 , cr" is kept as DEBUG #b0,CR.
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? " " : ",") + items[i];
    keep(text);
}

// ---------------------------------------------------------------------------------------------
// Loops, conditions and blocks

void STATEMENTS::compile_for() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    // The limit is on nesting, not on the number of loops: a FOR that has met its NEXT has left
    // blocks_ and no longer counts.
    if (c_.sw.strict) {
        long depth =
            std::count_if(blocks_.begin(), blocks_.end(), [](const BLOCK& x) { return x.kind == B_FOR; });
        if (depth >= limit::max_strict_for_depth) c_.fail(msg::for_depth);
    }
    // A missing NEXT is known only when pass 1 has seen the whole source, so the error is raised
    // in pass 2, at the line of the FOR.
    if (const RECORD* r = pass2_record(current_); r && !r->okay) c_.fail(msg::no_next);
    tk.next_token();
    BLOCK b(B_FOR, "NEXT", current_);
    b.var = read_var6();
    tk.expect('=');
    b.from = o.read_operand();
    if (!tk.tok().is_word("TO")) c_.fail(msg::expected_to);
    tk.next_token();
    b.limit = o.read_operand();
    // Without STEP the loop counts up by the constant 1. With a minus sign the step itself stays
    // positive, and the direction is kept apart in down, because NEXT writes it as a bit of its
    // own.
    b.step.cls = 2;
    b.step.value = 1;
    b.step.text = "1";
    if (tk.tok().is_word("STEP")) {
        tk.next_token();
        if (tk.tok().is_op("-")) {
            b.down = true;
            tk.next_token();
        }
        b.step = o.read_operand();
    }
    token(TOKENCODE::FOR, "FOR");
    o.gen_operand(b.from);
    gen_var6(b.var);
    // The start is taken behind the fields that set the variable, so the jump back from NEXT
    // enters the body without setting the variable again.
    b.start = c_.emitter.bit_pointer;
    blocks_.push_back(b);
}

void STATEMENTS::compile_next() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    // A copy, because the block is popped at the end while its fields are used throughout.
    const BLOCK b = closing_block({B_FOR}, msg::no_previous_for);
    tk.next_token();
    if (!tk.tok().is_end()) {
        OPERAND var = read_var6();
        // The name after NEXT is optional. It is compared by variable number, so another name for
        // the same variable is accepted.
        if (var.value != b.var.value) c_.fail(std::string(msg::expected_var) + upper_case(b.var.text));
    }
    token(TOKENCODE::NEXT, "NEXT");
    o.gen_operand(b.step);
    gen_var6(b.var);
    // The bit is 1 for counting up and 0 for counting down. "FOR b0 = 10 TO 1 STEP -3" ends with
    // step 3, b0, bit 0, then 10, 1 and the address of the body.
    bit(b.down ? 0 : 1);
    // The larger bound comes first either way.
    o.gen_operand(b.down ? b.from : b.limit);
    o.gen_operand(b.down ? b.limit : b.from);
    c_.safety.mark(c_.emitter.bit_pointer, SAFETY::BRANCH, b.start);
    c_.emitter.gen(GEN_ADDRESS, b.start, "");
    // Without this the FOR would be reported in pass 2 as having no NEXT. The record is that of
    // the FOR, found by the number kept in the block.
    if (RECORD* r = pass1_record(b.statement)) r->okay = true;
    blocks_.pop_back();
}

// Returns the comparisons in source order, each with the link to the one after it: 2 for AND, 3
// for OR, 0 for the last. Brackets can enclose a single comparison but not a group.
std::vector<STATEMENTS::COMPARISON> STATEMENTS::read_condition() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    std::vector<COMPARISON> list;
    for (;;) {
        COMPARISON cmp{};
        const bool paren = tk.tok().is_op("(");
        if (paren) tk.next_token();
        // Strict mode knows neither NOT nor the short forms. After NOT only a variable is read, so
        // a comparator behind it stays unread and the caller reports it.
        const bool negated = !c_.sw.strict && tk.tok().is_word("NOT");
        if (negated) tk.next_token();
        OPERAND var = read_var6();
        cmp.var = var.value;
        cmp.var_text = var.text;
        if (negated || (!c_.sw.strict && !is_comparator(tk.tok()))) {
            // The short forms: "var" means var <> 0, "NOT var" means var = 0.
            cmp.comparator = negated ? 4 : 3;
            cmp.right.cls = 2;
            cmp.right.value = 0;
            cmp.right.text = "0";
        } else {
            cmp.comparator = o.read_comparator();
            cmp.right = o.read_operand();
        }
        if (paren) tk.expect(')');
        cmp.link = tk.tok().is_word("AND") ? 2 : tk.tok().is_word("OR") ? 3 : 0;
        list.push_back(cmp);
        if (cmp.link == 0) break;
        tk.next_token();
    }
    return list;
}

// Writes each comparison as value, variable, link and comparator. To invert, the comparator's
// three bits are flipped and AND and OR change places: "b0 < 5 AND b1 = 2" becomes "b0 >= 5 OR b1
// <> 2", that is 1 to 6, link 2 to 3, and 4 to 3. The link 0 of the last comparison must stay 0.
void STATEMENTS::gen_condition(const std::vector<COMPARISON>& condition, bool invert) {
    EMITTER& e = c_.emitter;
    for (const auto& cmp : condition) {
        int link = cmp.link;
        int comparator = cmp.comparator;
        if (invert) {
            comparator ^= 7;
            if (link == 2 || link == 3) link ^= 1;
        }
        c_.operands.gen_operand(cmp.right);
        e.gen(-6, cmp.var, lower_case(cmp.var_text));
        e.gen(-2, link, link == 2 ? "AND" : link == 3 ? "OR" : " ");
        e.gen(-3, comparator, comparator_name(comparator));
    }
}

void STATEMENTS::compile_if() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    EMITTER& e = c_.emitter;
    tk.next_token();
    std::vector<COMPARISON> condition = read_condition();
    IF_FORM form = IF_PLAIN;
    LABELREF label;
    // Strict mode has only the form IF condition THEN label. The block form gets the message about
    // strict mode, not one about a missing label.
    if (c_.sw.strict) {
        if (!tk.tok().is_word("THEN")) c_.fail(msg::then_expected);
        tk.next_token();
        if (tk.tok().is_end()) c_.fail(msg::not_strict);
        label = o.read_label();
    } else {
        bool then = tk.tok().is_word("THEN");
        if (then) tk.next_token();
        // THEN with nothing behind it opens a block. This is tested first, because any other token
        // after THEN is taken as GOSUB, GOTO or a label.
        if (then && tk.tok().is_end()) {
            form = IF_BLOCK;
        } else if (tk.tok().is_word("GOSUB")) {
            tk.next_token();
            form = IF_GOSUB;
            label = o.read_label();
        } else if (tk.tok().is_word("GOTO")) {
            tk.next_token();
            label = o.read_label();
        } else if (then) {
            label = o.read_label();
        } else {
            c_.fail(msg::then_expected);
        }
    }
    if (RECORD* r = pass1_record(current_)) r->form = form;
    // Pass 1 writes the condition as it stands; the sizes are the same either way.
    const bool invert = c_.pass == 2 && form != IF_PLAIN;
    // The jump of a block IF skips the body, so it must be taken when the condition is false;
    // hence the inversion. The plain form jumps to its label when the condition is true.
    if (form == IF_BLOCK) {
        const RECORD* r = pass2_record(current_);
        if (r && !r->okay) c_.fail(msg::no_else_or_endif);
        token(TOKENCODE::IF, "IF");
        gen_condition(condition, invert);
        // Pass 1 does not know the target yet and writes 0. ELSE or END IF stores it in the
        // record, and pass 2 puts it in.
        const int target = r ? r->target : 0;
        c_.safety.mark(e.bit_pointer, SAFETY::BRANCH, target);
        e.gen(GEN_ADDRESS, target, "");
        blocks_.emplace_back(B_IF, "ELSE or END IF", current_);
        return;
    }
    if (form == IF_GOSUB) {
        // gosub_fields makes the same test, but only after the IF has been written. Testing here
        // first keeps a lone IF without its GOSUB out of the image.
        if (!c_.sw.enhanced && !c_.reporter.suppress && e.gosub_count >= limit::max_gosubs)
            c_.fail(msg::too_many_gosubs);
        token(TOKENCODE::IF, "IF");
        gen_condition(condition, invert);
        // Past the GOSUB that follows: its token, number and address.
        const int after = e.bit_pointer + 11 + 5 + 4 + 11;
        // With the address field at bit 400, after is 400 + 11 + 5 + 4 + 11 = 431, the statement
        // behind the GOSUB. The sum depends on what gosub_fields writes, and the two must change
        // together.
        c_.safety.mark(e.bit_pointer, SAFETY::BRANCH, after);
        e.gen(GEN_ADDRESS, after, "");
        gosub_fields(label);
        return;
    }
    token(TOKENCODE::IF, "IF");
    gen_condition(condition, false);
    label_field(label, SAFETY::BRANCH);
}

void STATEMENTS::compile_else() {
    EMITTER& e = c_.emitter;
    check_strict();
    BLOCK& b = closing_block({B_IF}, msg::no_previous_if);
    const RECORD* own = pass2_record(current_);
    if (own && !own->okay) c_.fail(msg::no_endif);
    c_.tok.next_token();
    const int target = own ? own->target : 0;
    // The GOTO ends the part before ELSE and carries it past the part behind. Its target is the
    // END IF, which pass 1 stores in the record of this ELSE.
    token(TOKENCODE::GOTO, "GOTO");
    c_.safety.mark(e.bit_pointer, SAFETY::GOTO, target);
    e.gen(GEN_ADDRESS, target, "");
    // The false jump of the IF lands behind this GOTO, so its target is taken only after the
    // address has been written.
    if (RECORD* r = pass1_record(b.statement)) {
        r->okay = true;
        r->target = e.bit_pointer;
    }
    // The open block now stands for the ELSE: END IF will fill the record of this statement and
    // not that of the IF, and a second ELSE is refused because closing_block accepts only B_IF
    // there.
    b.kind = B_ELSE;
    b.closing = "END IF";
    b.statement = current_;
}

void STATEMENTS::compile_endif() {
    TOKENISER& tk = c_.tok;
    check_strict();
    BLOCK& b = closing_block({B_IF, B_ELSE}, msg::no_previous_if);
    // "END IF" is two tokens and "ENDIF" one, so the first spelling needs the extra step. No code
    // is written.
    if (tk.tok().is_word("END")) tk.next_token();
    tk.next_token();
    // The record is that of the ELSE if there was one, else that of the IF. Either way the jump
    // lands on the statement after END IF.
    if (RECORD* r = pass1_record(b.statement)) {
        r->okay = true;
        r->target = c_.emitter.bit_pointer;
    }
    blocks_.pop_back();
}

void STATEMENTS::compile_while() {
    EMITTER& e = c_.emitter;
    check_strict();
    const RECORD* r = pass2_record(current_);
    if (r && !r->okay) c_.fail(msg::no_wend);
    c_.tok.next_token();
    std::vector<COMPARISON> condition = read_condition();
    BLOCK b(B_WHILE, "WEND", current_);
    // The start is taken before the condition is written, so that the jump back from WEND tests it
    // anew on each turn.
    b.start = e.bit_pointer;
    token(TOKENCODE::IF, "IF");
    // The condition is inverted in both passes, as the jump always leaves the loop. An IF does
    // this in pass 2 alone, since its form may leave the condition as it is.
    gen_condition(condition, true);
    const int target = r ? r->target : 0;
    c_.safety.mark(e.bit_pointer, SAFETY::BRANCH, target);
    e.gen(GEN_ADDRESS, target, "");
    blocks_.push_back(b);
}

void STATEMENTS::compile_wend() {
    EMITTER& e = c_.emitter;
    check_strict();
    const BLOCK b = closing_block({B_WHILE}, msg::no_previous_while);
    c_.tok.next_token();
    token(TOKENCODE::GOTO, "GOTO");
    c_.safety.mark(e.bit_pointer, SAFETY::GOTO, b.start);
    e.gen(GEN_ADDRESS, b.start, "");
    // The exit of the loop lies behind the GOTO just written, so the target is stored after its
    // address field; taken earlier, it would lead back into the loop.
    if (RECORD* r = pass1_record(b.statement)) {
        r->okay = true;
        r->target = e.bit_pointer;
    }
    blocks_.pop_back();
}

void STATEMENTS::compile_repeat() {
    check_strict();
    const RECORD* r = pass2_record(current_);
    if (r && !r->okay) c_.fail(msg::no_until);
    c_.tok.next_token();
    BLOCK b(B_REPEAT, "UNTIL", current_);
    // REPEAT writes no code; it only notes where the body begins, for the jump that UNTIL makes.
    b.start = c_.emitter.bit_pointer;
    blocks_.push_back(b);
}

void STATEMENTS::compile_until() {
    TOKENISER& tk = c_.tok;
    EMITTER& e = c_.emitter;
    check_strict();
    const BLOCK b = closing_block({B_REPEAT}, msg::no_previous_repeat);
    tk.next_token();
    // FOREVER needs no condition, so a plain GOTO leads back and is marked as one: the safety walk
    // then does not go on to the statement behind the loop by this route.
    if (tk.tok().is_word("FOREVER")) {
        tk.next_token();
        token(TOKENCODE::GOTO, "GOTO");
        c_.safety.mark(e.bit_pointer, SAFETY::GOTO, b.start);
    } else {
        std::vector<COMPARISON> condition = read_condition();
        token(TOKENCODE::IF, "IF");
        // Inverted, because the jump goes back to the start as long as the condition is not yet
        // met; once it is true, execution falls through. The address itself is the same for both
        // forms and is written below.
        gen_condition(condition, true);
        c_.safety.mark(e.bit_pointer, SAFETY::BRANCH, b.start);
    }
    e.gen(GEN_ADDRESS, b.start, "");
    if (RECORD* r = pass1_record(b.statement)) r->okay = true;
    blocks_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Data and /ENHANCED statements

void STATEMENTS::compile_eeprom() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    tk.next_token();
    // The address is optional. Without one the data goes on where the last EEPROM statement
    // stopped: EEPROM 10, ("AB") followed by EEPROM (5) fills 10, 11 and 12.
    if (!tk.tok().is_op("(")) {
        int address = 0;
        // Strict mode takes any constant and keeps its low 8 bits, so 300 becomes 44; otherwise
        // read_byte_constant decides which values pass.
        if (c_.sw.strict)
            address = static_cast<int>(o.read_constant().value & 255);
        else
            address = static_cast<int>(o.read_byte_constant().value);
        if (address > c_.sw.last_address) c_.fail(msg::eeprom_size);
        eeprom_pointer_ = address;
        comma();
    }
    tk.expect('(');
    for (;;) {
        if (c_.evaluator.starts_string(tk.tok())) {
            std::string s = c_.evaluator.evaluate_string();
            if (s.empty()) c_.fail(msg::empty_result);
            for (char ch : s)
                c_.emitter.data_byte(eeprom_pointer_++, static_cast<unsigned char>(ch),
                                     quote(std::string(1, ch)));
        } else {
            OPERAND value = o.read_constant();
            c_.emitter.data_byte(eeprom_pointer_++, static_cast<int>(value.value & 255), value.text);
        }
        if (tk.tok().is_op(",")) {
            tk.next_token();
            continue;
        }
        tk.expect(')');
        break;
    }
}

void STATEMENTS::compile_interrupt() {
    TOKENISER& tk = c_.tok;
    EMITTER& e = c_.emitter;
    check_enhanced();
    tk.next_token();
    if (tk.tok().is_word("OFF")) {
        tk.next_token();
        // The first fields of a FOR put an operand into a variable, so the statement is written as
        // a FOR without a NEXT: the pointer to the handler, or 0 for OFF, goes into variable 63.
        // No block is opened for it.
        token(TOKENCODE::FOR, "FOR");
        e.gen(GEN_CONSTANT, 0, "OFF");
    } else {
        LABELREF label = c_.operands.read_label();
        // A handler given as a page cannot be page 0, so the branches below deal with an ordinary
        // label, page 1 and the higher pages.
        if (label.page && label.address == 0) c_.fail(msg::interrupt_page0);
        token(TOKENCODE::FOR, "FOR");
        // A pointer to the handler, written as a constant operand.
        if (!label.page) {
            e.gen(-8, 224, "PTR TO");
            e.gen(GEN_ADDRESS, label.address, " " + label.name);
        } else if (label.address == 1) {
            e.gen(-3, 4, "PTR TO");
            e.gen(-1, 1, "PAGE 1");
        } else {
            e.gen(-3, 5, "PTR TO");
            e.gen(-4, label.address, "PAGE " + std::to_string(label.address));
        }
    }
    e.gen(GEN_VARNUM, 63, "INTERRUPT");
}

void STATEMENTS::compile_page() {
    check_enhanced();
    c_.tok.next_token();
    OPERAND n = c_.operands.read_constant();
    if (n.value > 15) c_.fail(msg::page_range);
    // PAGE may be given once in a pass. start_pass clears the flag, so the same line does not
    // count as a second one in pass 2.
    if (page_seen_) c_.fail(msg::page_given);
    page_seen_ = true;
    c_.page = static_cast<int>(n.value);
}

void STATEMENTS::compile_ram() {
    TOKENISER& tk = c_.tok;
    OPERANDS& o = c_.operands;
    check_enhanced();
    tk.next_token();
    tk.expect('(');
    int address = 0;
    bool inner = false;
    std::vector<std::pair<int, std::string>> values;
    auto item = [&] {
        if (c_.evaluator.starts_string(tk.tok())) {
            std::string s = c_.evaluator.evaluate_string();
            if (s.empty()) c_.fail(msg::empty_result);
            for (char ch : s)
                values.push_back({static_cast<unsigned char>(ch), quote(std::string(1, ch))});
        } else {
            OPERAND v = o.read_byte_constant();
            values.push_back({static_cast<int>(v.value), v.text});
        }
    };
    item();
    // The first item is read as a value and turns into the address only when ", (" follows. A
    // string of several characters cannot be an address, which is why exactly one value is
    // required. RAM (16, ("Hi")) puts 72 at 16 and 105 at 17.
    if (tk.tok().is_op(",") && tk.peek().is_op("(") && values.size() == 1) {
        // RAM (address, (values))
        address = values.front().first;
        values.clear();
        tk.next_token();
        tk.next_token();
        inner = true;
        item();
    }
    while (tk.tok().is_op(",")) {
        tk.next_token();
        item();
    }
    tk.expect(')');
    // The address form has opened two brackets, so it needs the second one closed as well.
    if (inner) tk.expect(')');
    for (auto& [value, text] : values) {
        if (address >= limit::ram_size) c_.fail(msg::ram_range);
        int& slot = c_.ram_values[static_cast<size_t>(address)];
        // A slot holds a negative number until it is given a value, so a second value for the same
        // address is refused. That also requires the slots to be negative again when a pass
        // starts.
        if (slot >= 0)
            c_.fail(std::string(msg::ram_preload) + hex_digits(static_cast<unsigned>(address), 4) +
                    std::string(msg::ram_preload_tail));
        // While suppress is set the value is checked but not stored, and the address still
        // advances so that the range test covers the whole list.
        if (!c_.reporter.suppress) slot = value;
        ++address;
    }
}

} // namespace bs1
