#pragma once
// The tokeniser: cuts the current source line into tokens, works out number values in every
// notation, replaces symbols by their definitions and recognises variable names.
#include <string>
#include <string_view>

namespace bs1 {

class COMPILER;

enum TOKEN_CLASS {
    TK_WORD = 0,
    TK_VARIABLE = 1,
    TK_NUMBER = 2,
    TK_STRING = 3,
    TK_END = 4, // end of line, comment or ":"
    TK_OTHER = 5,
    TK_REREAD = 7, // a symbol whose definition is read again as tokens
};

enum NUMBER_KIND { NK_DECIMAL, NK_HEX, NK_BINARY, NK_OCTAL };

struct TOKEN {
    std::string text;  // as written (for a string: its characters, without quotes)
    std::string upper; // upper case, for keyword comparison
    int cls = TK_END;
    long value = 0; // number value or variable number
    int column = 0; // of the first character, from 1
    int end_column = 0;
    std::string symbol; // the symbol name when the token came from a symbol
    NUMBER_KIND kind = NK_DECIMAL;

    bool is_word(std::string_view u) const { return cls == TK_WORD && upper == u; }
    bool is_op(std::string_view t) const { return cls == TK_OTHER && text == t; }
    bool is_end() const { return cls == TK_END; }
    bool is_separator() const { return cls == TK_END && text == ":"; }
};

class TOKENISER {
public:
    explicit TOKENISER(COMPILER& c) : c_(c) {}

    void start_line(const std::string& line);
    void clear(); // no line is being read
    void next_token();
    const TOKEN& tok() const { return cur_; }
    const TOKEN& prev() const { return prev_; }
    const TOKEN& peek();
    // Consumes the character when it is the current token, else reports and abandons the statement.
    void expect(char ch);
    bool word_in_list(std::string_view list) const;
    void skip_line(); // the rest of the line is not read

    void set_replacement(bool on);
    void set_format_mode(bool on);
    const std::string& line() const { return line_; }

private:
    struct STATE {
        size_t pos = 0;
        std::string buffer; // the definition of a class-7 symbol, read before the rest of the line
        size_t buffer_pos = 0;
        std::string buffer_symbol;
        int buffer_column = 0;
    };

    TOKEN read();
    TOKEN scan(const std::string& src, size_t& pos, int column_base, bool in_buffer);
    void scan_number(const std::string& src, size_t start, size_t& pos, TOKEN& t, int base, NUMBER_KIND kind,
                     std::string_view expected, std::string_view invalid, int max_digits);
    void replace(TOKEN& t, bool in_buffer);
    void report(std::string_view message, const TOKEN& t);

    COMPILER& c_;
    std::string line_;
    STATE state_;
    STATE peek_state_; // the state before the look-ahead was read
    TOKEN cur_, prev_, peek_;
    bool have_peek_ = false;
    bool replacement_ = true;
    bool format_mode_ = false;
};

} // namespace bs1
