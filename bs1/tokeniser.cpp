/*
 * Turns one source line at a time into tokens. next_token moves the current token to prev_ and
 * takes the look-ahead if peek has read one, else calls read, which uses up a pending symbol
 * definition before it goes on in the line. scan cuts one token and hands each word to replace,
 * which may put a definition into the buffer and read again. The reading positions are all in
 * state_, so restoring peek_state_ undoes a look-ahead. start_line reads no token itself:
 * next_token has to follow it.
 */
#include "bs1/tokeniser.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
bool is_letter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool is_word_char(char ch) {
    return is_letter(ch) || is_digit(ch) || ch == '_';
}

// 99 is above every base used here, so a digit loop stops at any other character; letters past F
// give 16 or more and stop it too.
int digit_value(char ch) {
    if (is_digit(ch)) return ch - '0';
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
    return 99;
}

constexpr std::string_view pairs[] = {
    "**", "//", "&/", "|/", "^/", "<>", "<=", ">=", "<<", ">>", "==", "!=", "++", "--", "&&", "||"};
} // namespace

// Both modes go back to their defaults, so a mode set on one line does not carry over to the next.
void TOKENISER::start_line(const std::string& line) {
    line_ = line;
    state_ = STATE{};
    have_peek_ = false;
    replacement_ = true;
    format_mode_ = false;
    prev_ = TOKEN{};
    cur_ = TOKEN{};
}

void TOKENISER::clear() {
    line_.clear();
    state_ = STATE{};
    have_peek_ = false;
    prev_ = TOKEN{};
    cur_ = TOKEN{};
}

void TOKENISER::next_token() {
    prev_ = cur_;
    if (have_peek_) {
        cur_ = peek_;
        have_peek_ = false;
    } else {
        cur_ = read();
    }
}

const TOKEN& TOKENISER::peek() {
    if (!have_peek_) {
        // Saved before the read, which moves state_ on and may fill or clear the definition
        // buffer.
        peek_state_ = state_;
        peek_ = read();
        have_peek_ = true;
    }
    return peek_;
}

void TOKENISER::skip_line() {
    // A pending definition goes too, or its tokens would still be read after the jump to the end
    // of the line.
    state_ = STATE{};
    state_.pos = line_.size();
    have_peek_ = false;
    cur_ = TOKEN{};
    cur_.column = static_cast<int>(line_.size()) + 1;
}

void TOKENISER::set_replacement(bool on) {
    if (on == replacement_) return;
    // The look-ahead was read under the old rule: read it again.
    if (have_peek_) {
        state_ = peek_state_;
        have_peek_ = false;
    }
    replacement_ = on;
}

void TOKENISER::set_format_mode(bool on) {
    if (on == format_mode_) return;
    // The look-ahead may have read % or $ under the other mode, so it is undone as in
    // set_replacement.
    if (have_peek_) {
        state_ = peek_state_;
        have_peek_ = false;
    }
    format_mode_ = on;
}

void TOKENISER::expect(char ch) {
    if (cur_.cls == TK_OTHER && cur_.text.size() == 1 && cur_.text[0] == ch) {
        next_token();
        return;
    }
    c_.fail(std::string("Expected '") + ch + "' character");
}

// Compares with the upper-case form, so the list must be in upper case. Operators can match, being
// TK_OTHER; variables and numbers never do.
bool TOKENISER::word_in_list(std::string_view list) const {
    if (cur_.cls != TK_WORD && cur_.cls != TK_OTHER) return false;
    for (auto& w : split_words(list))
        if (w == cur_.upper) return true;
    return false;
}

void TOKENISER::report(std::string_view message, const TOKEN& t) {
    c_.reporter.report_at(message, t);
}

TOKEN TOKENISER::read() {
    if (!state_.buffer.empty()) {
        TOKEN t = scan(state_.buffer, state_.buffer_pos, 0, true);
        if (!t.is_end()) {
            // Tokens of a definition take the columns of the symbol in the line, so they point at
            // what was written there.
            t.column = state_.buffer_column;
            t.end_column = state_.buffer_column + static_cast<int>(state_.buffer_symbol.size());
            if (t.symbol.empty()) t.symbol = state_.buffer_symbol;
            return t;
        }
        // An end inside the definition, even one made by a comment or ":", ends only the
        // definition; reading goes on in the line after the symbol.
        state_.buffer.clear();
        state_.buffer_pos = 0;
    }
    return scan(line_, state_.pos, 1, false);
}

// start is where the token begins, prefix included; pos comes in at the first digit and leaves
// after the last character taken. A bad or too large number is reported but still comes back as
// TK_NUMBER, with value 0.
void TOKENISER::scan_number(const std::string& src, size_t start, size_t& pos, TOKEN& t, int base,
                            NUMBER_KIND kind, std::string_view expected, std::string_view invalid,
                            int max_digits) {
    size_t first = pos;
    while (pos < src.size() && digit_value(src[pos]) < base)
        ++pos;
    size_t last = pos;
    bool bad = false;
    if (first == last) {
        bad = true;
        t.text = src.substr(start, pos - start);
        report(expected, t);
    } else if (!invalid.empty() && pos < src.size() && is_word_char(src[pos])) {
        // The rest of the word belongs to the bad number, so it is not read as another token.
        while (pos < src.size() && is_word_char(src[pos]))
            ++pos;
        bad = true;
        t.text = src.substr(start, pos - start);
        report(invalid, t);
    }
    t.text = src.substr(start, pos - start);
    t.cls = TK_NUMBER;
    t.kind = kind;
    t.value = 0;
    if (bad) return;
    // Leading zeros do not count against max_digits: $000FF has two digits left and gives 15 * 16
    // + 15 = 255.
    while (first < last && src[first] == '0')
        ++first;
    long value = 0;
    // Four hexadecimal or 16 binary digits cannot pass 65535, but six octal ones can (200000 is
    // 65536), so the loop checks the value as well. Decimal numbers pass 0, for no digit limit;
    // stopping at the first value over 65535 keeps a long one from overflowing.
    bool big = max_digits > 0 && static_cast<int>(last - first) > max_digits;
    for (size_t i = first; i < last && !big; ++i) {
        value = value * base + digit_value(src[i]);
        if (value > 65535) big = true;
    }
    if (big) {
        report(msg::too_big, t);
        return;
    }
    t.value = value;
}

TOKEN TOKENISER::scan(const std::string& src, size_t& pos, int column_base, bool in_buffer) {
    TOKEN t;
    while (pos < src.size() && src[pos] == ' ')
        ++pos;
    t.column = static_cast<int>(pos) + column_base;
    if (pos >= src.size()) {
        t.cls = TK_END;
        t.end_column = t.column;
        return t;
    }
    const char ch = src[pos];
    const bool strict = c_.sw.strict;
    auto finish = [&](size_t start) {
        t.text = src.substr(start, pos - start);
        t.upper = upper_case(t.text);
        t.end_column = static_cast<int>(pos) + column_base;
    };
    size_t start = pos;

    if (ch == '\'' || ch == ';') {
        pos = src.size();
        t.cls = TK_END;
        t.end_column = t.column;
        return t;
    }
    if (ch == ':') {
        // Only the colon is passed and its text is kept, so is_separator can tell it from the end
        // of the line and the next read goes on with the next statement.
        ++pos;
        t.cls = TK_END;
        finish(start);
        return t;
    }
    const auto code = static_cast<unsigned char>(ch);
    // A tab lands here too, as only blanks are skipped above; it is reported and shown as $09.
    if (code < 32 || code > 126) {
        ++pos;
        t.cls = TK_OTHER;
        t.text = "$" + hex_digits(code, 2);
        t.upper = t.text;
        t.end_column = static_cast<int>(pos) + column_base;
        report(msg::invalid_ascii, t);
        return t;
    }
    if (is_letter(ch)) {
        while (pos < src.size() && is_word_char(src[pos]))
            ++pos;
        // One suffix character joins the name, so A$ is a single word; in strict mode it is left
        // for the next token.
        if (!strict && pos < src.size() && (src[pos] == '%' || src[pos] == '$' || src[pos] == '!')) ++pos;
        t.cls = TK_WORD;
        finish(start);
        replace(t, in_buffer);
        return t;
    }
    if (is_digit(ch)) {
        if (!strict && ch == '0' && pos + 1 < src.size()) {
            char k = static_cast<char>(src[pos + 1] | 0x20);
            if (k == 'x' || k == 'h') {
                pos += 2;
                scan_number(src, start, pos, t, 16, NK_HEX, msg::hex_expected, msg::hex_invalid, 4);
                t.upper = upper_case(t.text);
                t.end_column = static_cast<int>(pos) + column_base;
                return t;
            }
            if (k == 'b') {
                pos += 2;
                scan_number(src, start, pos, t, 2, NK_BINARY, msg::bin_expected, msg::bin_invalid, 16);
                t.upper = upper_case(t.text);
                t.end_column = static_cast<int>(pos) + column_base;
                return t;
            }
            if (k == 'o') {
                pos += 2;
                scan_number(src, start, pos, t, 8, NK_OCTAL, msg::oct_expected, msg::oct_invalid, 6);
                t.upper = upper_case(t.text);
                t.end_column = static_cast<int>(pos) + column_base;
                return t;
            }
        }
        // No message for trailing letters is passed, so 12AB gives the number 12 and then the word
        // AB.
        scan_number(src, start, pos, t, 10, NK_DECIMAL, {}, {}, 0);
        t.upper = t.text;
        t.end_column = static_cast<int>(pos) + column_base;
        return t;
    }
    // In format mode both characters fall through to the end and become one-character TK_OTHER
    // tokens.
    if ((ch == '$' || ch == '%') && !format_mode_) {
        ++pos;
        if (ch == '$')
            scan_number(src, start, pos, t, 16, NK_HEX, msg::hex_expected, msg::hex_invalid, 4);
        else
            scan_number(src, start, pos, t, 2, NK_BINARY, msg::bin_expected, msg::bin_invalid, 16);
        t.upper = upper_case(t.text);
        t.end_column = static_cast<int>(pos) + column_base;
        return t;
    }
    if (ch == '&' && pos + 1 < src.size()) {
        char k = static_cast<char>(src[pos + 1] | 0x20);
        if (k == 'h' || k == 'b' || k == 'o') {
            pos += 2;
            if (k == 'h') scan_number(src, start, pos, t, 16, NK_HEX, msg::hex_expected, msg::hex_invalid, 4);
            if (k == 'b')
                scan_number(src, start, pos, t, 2, NK_BINARY, msg::bin_expected, msg::bin_invalid, 16);
            if (k == 'o')
                scan_number(src, start, pos, t, 8, NK_OCTAL, msg::oct_expected, msg::oct_invalid, 6);
            t.upper = upper_case(t.text);
            t.end_column = static_cast<int>(pos) + column_base;
            return t;
        }
    }
    if (ch == '"') {
        ++pos;
        std::string content;
        bool closed = false;
        while (pos < src.size()) {
            if (src[pos] == '"') {
                // A doubled quote stands for one and does not close the string: "A""B" gives A"B.
                if (pos + 1 < src.size() && src[pos + 1] == '"') {
                    content += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                closed = true;
                break;
            }
            content += src[pos++];
        }
        t.cls = TK_STRING;
        t.text = src.substr(start, pos - start);
        t.end_column = static_cast<int>(pos) + column_base;
        TOKEN shown = t; // reported as written, quotes and all
        shown.cls = TK_OTHER;
        if (!closed) {
            report(msg::unterminated, shown);
            // What was read is dropped for one blank, so the token's text is not empty.
            content = " ";
        } else if (content.empty()) {
            report(msg::empty_string, shown);
            content = " ";
        }
        t.text = content;
        t.upper = upper_case(content);
        return t;
    }
    for (auto p : pairs) {
        if (src.compare(pos, 2, p) == 0) {
            pos += 2;
            t.cls = TK_OTHER;
            finish(start);
            return t;
        }
    }
    ++pos;
    t.cls = TK_OTHER;
    finish(start);
    return t;
}

void TOKENISER::replace(TOKEN& t, bool in_buffer) {
    if (replacement_) {
        if (const SYMBOL_ENTRY* sym = c_.tables.find_symbol(t.upper)) {
            if (sym->cls == TK_REREAD) {
                // While a definition is read, the calling scan works on state_.buffer itself, and
                // there is only one buffer. A second definition would overwrite it, so the word is
                // reported and kept as it is.
                if (in_buffer) {
                    report(msg::too_complex, t);
                    return;
                }
                state_.buffer = sym->text;
                state_.buffer_pos = 0;
                state_.buffer_symbol = t.text;
                state_.buffer_column = t.column;
                TOKEN first = read();
                if (first.is_end()) {
                    // An empty definition cannot be made, but keep the word rather than lose it.
                    return;
                }
                t = first;
                return;
            }
            std::string written = t.text;
            t.cls = sym->cls;
            t.value = sym->value;
            if (sym->cls == TK_STRING) {
                t.text = unquote(sym->text);
                t.upper = upper_case(t.text);
            } else {
                t.text = sym->text;
                t.upper = sym->upper;
            }
            if (sym->cls == TK_NUMBER) t.kind = number_kind_of(sym->text);
            t.symbol = written;
            // A symbol that stands for a word goes on to the variable test, so it can name a
            // variable.
            if (t.cls != TK_WORD) return;
        }
    }
    if (t.cls == TK_WORD) {
        // find_variable gives the variable's number plus one, and 0 for none: a result of 1 is
        // variable 0.
        if (int v = c_.tables.find_variable(t.upper)) {
            t.cls = TK_VARIABLE;
            t.value = v - 1;
        }
    }
}

} // namespace bs1
