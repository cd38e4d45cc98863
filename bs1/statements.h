#pragma once
// The statement dispatcher and the statement compilers: each checks its syntax and mode rules
// and writes its token fields; structured statements become IF and GOTO tokens.
#include "bs1/emitter.h"
#include "bs1/operands.h"

#include <string>
#include <vector>

namespace bs1 {

class COMPILER;

class STATEMENTS {
public:
    explicit STATEMENTS(COMPILER& c) : c_(c) {}

    void start_file();
    void start_pass();
    void compile_line(const std::string& line);
    // A statement line from its current token: an optional label, then statements.
    void compile_statement_line();
    void dispatch_statement();
    // Whether the program needs the closing END (its last statement was not END, GOTO or RETURN).
    bool needs_end() const { return last_ != LAST_END && last_ != LAST_GOTO && last_ != LAST_RETURN; }
    void ensure_predefined();

    // What pass 1 learnt about a statement, for pass 2 (indexed by the statement's number).
    struct RECORD {
        bool okay = false; // its closing statement was found
        int target = 0;    // the address the closing statement gave
        int form = 0;      // IF: plain, GOSUB or block
        long var = 0;      // LOOKUP, LOOKDOWN: the variable named after the list
        std::string var_text;
    };

private:
    enum LAST { LAST_OTHER, LAST_END, LAST_GOTO, LAST_RETURN };
    enum BLOCK_KIND { B_FOR, B_WHILE, B_REPEAT, B_IF, B_ELSE };
    enum IF_FORM { IF_PLAIN = 0, IF_GOSUB = 1, IF_BLOCK = 2 };

    struct BLOCK {
        BLOCK(BLOCK_KIND k, std::string c, int s) : kind(k), closing(std::move(c)), statement(s) {}
        BLOCK_KIND kind;
        std::string closing; // the keyword expected
        int statement;       // number of the opening statement
        int start = 0;       // WHILE, REPEAT: where the loop starts; FOR: the first statement of the body
        OPERAND var, from, limit, step;
        bool down = false;
    };

    struct COMPARISON {
        OPERAND right;
        long var;
        std::string var_text;
        int link;
        int comparator;
    };

    RECORD& record(int number);
    RECORD* pass1_record(int number); // null in pass 2 (nothing is learnt then)
    const RECORD* pass2_record(int number) const;
    void token(TOKENCODE code, const char* name);
    void bit(int value, const std::string& meaning = "");
    void comma();
    void check_strict() const;
    void check_enhanced() const;
    OPERAND read_var6();
    void gen_var6(const OPERAND& v);
    void label_field(const LABELREF& l, int kind);
    // Finds the open block a closing statement needs; reports when it is missing or not on top.
    BLOCK& closing_block(std::initializer_list<BLOCK_KIND> kinds, std::string_view none);

    std::vector<COMPARISON> read_condition();
    void gen_condition(const std::vector<COMPARISON>& condition, bool invert);
    void gosub_fields(const LABELREF& l);

    void compile_end();
    void compile_return();
    void compile_pin_only(TOKENCODE code, const char* name);
    void compile_pwm();
    void compile_pot(bool readadc);
    void compile_pulsout();
    void compile_pulsin();
    void compile_pause();
    void compile_random();
    void compile_button();
    void compile_nap_sleep(TOKENCODE code, const char* name);
    void compile_read();
    void compile_write();
    void compile_goto();
    void compile_gosub();
    void compile_branch(bool on_goto);
    void compile_lookup(TOKENCODE code, const char* name);
    void compile_sound();
    void compile_play();
    void compile_serout();
    void compile_serin();
    void compile_debug();
    void compile_for();
    void compile_next();
    void compile_if();
    void compile_else();
    void compile_endif();
    void compile_while();
    void compile_wend();
    void compile_repeat();
    void compile_until();
    void compile_eeprom();
    void compile_interrupt();
    void compile_page();
    void compile_ram();

    COMPILER& c_;
    int number_ = 0; // running statement number of the pass
    int current_ = 0;
    std::vector<RECORD> records_;
    std::vector<BLOCK> blocks_;
    LAST last_ = LAST_OTHER;
    LAST statement_kind_ = LAST_OTHER; // of the statement being compiled
    int label_position_ = -1;
    int eeprom_pointer_ = 0;
    bool page_seen_ = false;
};

} // namespace bs1
