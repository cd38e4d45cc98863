/*
 * Computes constant numbers and strings while reading tokens, by recursive descent.
 * evaluate_expression fetches terms and hands each operator with its two values to apply;
 * evaluate_term handles literals, signs, parentheses and numeric functions, whose arguments lead
 * back into evaluate_expression or evaluate_string. Parsing starts at the tokeniser's current
 * token and, on success, leaves the first token after the construct as the current one. Errors are
 * reported and yield 0 or an empty string. Literals and some operators also raise display_, so it
 * has to be reset before an evaluation and constant_text called after it.
 */
#include "bs1/evaluator.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

#include <algorithm>

namespace bs1 {

namespace {
constexpr std::string_view numeric_functions[] = {"ASC",     "LEN",    "INSTR", "LSB",    "MSB",
                                                  "HIGHEST", "LOWEST", "BCD",   "SWITCH", "EXISTS"};
// string_function must know each name here: it has no error branch, and a name it does not test
// for is read as MID$.
constexpr std::string_view string_functions[] = {"CHR$",   "LEFT$",  "RIGHT$", "MID$",   "SPACE$", "STRING$",
                                                 "LTRIM$", "RTRIM$", "TRIM$",  "LCASE$", "UCASE$", "STR$",
                                                 "DIR$",   "HEX$",   "BIN$",   "OCT$"};
constexpr std::string_view plain_operators[] = {"+", "-",   "*",  "**", "/",  "\\",  "//",  "MOD", "&", "|",
                                                "^", "XOR", "&/", "|/", "^/", "MIN", "MAX", "<<",  ">>"};
constexpr std::string_view logical_operators[] = {"AND", "OR", "=", "==", "<>", "!=", ">", ">=", "<", "<="};
constexpr long long on_value = 65535; // a true SWITCH or EXISTS: -1 as a 16-bit constant

template <size_t N> bool in_list(const std::string_view (&list)[N], const std::string& word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

long long wrap(unsigned long long v) {
    return static_cast<long long>(v);
}
} // namespace

void EVALUATOR::enter() {
    // Parentheses and functions nest by recursion; a bound keeps hostile input off the stack.
    if (++depth_ > limit::max_expression_nesting) {
        --depth_;
        c_.fail(msg::nested_expression);
    }
}

bool EVALUATOR::is_operator(const TOKEN& t, bool logical) const {
    if (t.cls != TK_OTHER && t.cls != TK_WORD) return false;
    return in_list(plain_operators, t.upper) || (logical && in_list(logical_operators, t.upper));
}

bool EVALUATOR::starts_term(const TOKEN& t) {
    if (t.cls == TK_NUMBER || t.cls == TK_STRING) return true;
    if (t.is_op("(") || t.is_op("-") || t.is_op("+") || t.is_word("NOT")) return true;
    if (t.cls == TK_WORD && !c_.sw.strict && in_list(numeric_functions, t.upper))
        return c_.tok.peek().is_op("(");
    return false;
}

bool EVALUATOR::starts_string(const TOKEN& t) {
    if (t.cls == TK_STRING) return true;
    if (t.cls == TK_WORD && !c_.sw.strict && in_list(string_functions, t.upper))
        return c_.tok.peek().is_op("(");
    return false;
}

// No operator binds tighter than another: 2 + 3 * 4 is (2 + 3) * 4 = 20. Only right-hand terms are
// cut to 16 bits; the first term and the running value keep 64, so 65535 + 1 is 65536 here.
long long EVALUATOR::evaluate_expression(bool logical) {
    bool failed = false;
    int errors = c_.reporter.errors;
    long long value = evaluate_term();
    while (is_operator(c_.tok.tok(), logical)) {
        std::string op = c_.tok.tok().upper;
        c_.tok.next_token();
        long long right = evaluate_term() & 0xFFFF;
        value = apply(op, value, right, failed);
    }
    // An error met on the way makes the whole expression 0, so no half-computed value gets out.
    if (failed || c_.reporter.errors != errors) return 0;
    return value;
}

// right arrives as 0 to 65535 from evaluate_expression, while value is a signed 64-bit number.
// Thus 0 - 1 leaves -1, which compares as less than 5 and divides as a negative number.
long long EVALUATOR::apply(const std::string& op, long long value, long long right, bool& failed) {
    const unsigned long long v = static_cast<unsigned long long>(value);
    const unsigned long long r = static_cast<unsigned long long>(right);
    if (op == "+") return wrap(v + r);
    if (op == "-") return wrap(v - r);
    if (op == "*") return wrap(v * r);
    // The high word of the product: 1000 ** 1000 is 1000000, and 1000000 >> 16 is 15.
    if (op == "**") return static_cast<long long>(((v * r) >> 16) & 0xFFFF);
    if (op == "/" || op == "\\" || op == "//" || op == "MOD") {
        // A zero divisor must not reach / or %, where it is undefined behaviour. As right is not
        // negative, the overflow of the lowest value divided by -1 cannot arise.
        if (right == 0) {
            c_.reporter.report(msg::division_by_zero);
            failed = true;
            return 0;
        }
        return (op == "/" || op == "\\") ? value / right : value % right;
    }
    if (op == "&" || op == "AND" || op == "|" || op == "OR" || op == "^" || op == "XOR" || op == "&/" ||
        op == "|/" || op == "^/") {
        note(HEX);
        // The forms ending in "/" invert the low 16 bits of the right operand first: $FF &/ $0F is
        // $FF & $FFF0 = $F0.
        unsigned long long rr = op.size() == 2 && op[1] == '/' ? (r ^ 65535) : r;
        if (op[0] == '&' || op == "AND") return wrap(v & rr);
        if (op[0] == '|' || op == "OR") return wrap(v | rr);
        return wrap(v ^ rr);
    }
    if (op == "MIN") return std::min(value, right);
    if (op == "MAX") return std::max(value, right);
    if (op == "=" || op == "==") return value == right;
    if (op == "<>" || op == "!=") return value != right;
    if (op == ">") return value > right;
    if (op == ">=") return value >= right;
    if (op == "<") return value < right;
    if (op == "<=") return value <= right;
    if (op == "<<") {
        note(HEX4);
        return right >= 64 ? 0 : wrap(v << r);
    }
    if (op == ">>") {
        note(HEX4);
        // Division rounds toward zero, so (0 - 3) >> 1 is -1 where an arithmetic shift would give
        // -2. The bound is 63 because 1LL << 63 does not fit a signed 64-bit value.
        return right >= 63 ? 0 : value / (1LL << right);
    }
    return value;
}

long long EVALUATOR::evaluate_term() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    if (t.is_op("(")) {
        enter();
        tk.next_token();
        // Comparators are allowed inside parentheses even when the outer expression bars them: (3
        // > 2) + 1 is 2.
        long long v = evaluate_expression(true);
        tk.expect(')');
        leave();
        return v;
    }
    if (t.cls == TK_NUMBER) {
        if (t.kind == NK_HEX) note(HEX);
        if (t.kind == NK_BINARY) note(BINARY);
        tk.next_token();
        return t.value;
    }
    if (t.cls == TK_STRING) {
        tk.next_token();
        // "A" is 65 and, outside strict mode, "AB" is 65 * 256 + 66 = 16706. An empty literal or a
        // longer one is reported.
        if (t.text.size() == 1) return static_cast<unsigned char>(t.text[0]);
        if (t.text.size() == 2 && !c_.sw.strict)
            return static_cast<unsigned char>(t.text[0]) * 256 + static_cast<unsigned char>(t.text[1]);
        c_.reporter.report(c_.sw.strict ? msg::single_char : msg::two_char);
        return 0;
    }
    if (t.is_op("-") || t.is_op("+")) {
        enter();
        tk.next_token();
        // The sign takes just the next term and works in 16 bits: -5 is 65531, and -0 stays 0
        // through the final mask. So -2 + 3 is 65534 + 3 = 65537, which constant_text cuts to 1.
        long long v = evaluate_term() & 0xFFFF;
        leave();
        return t.is_op("-") ? (65536 - v) & 0xFFFF : v;
    }
    if (t.is_word("NOT")) {
        enter();
        tk.next_token();
        long long v = evaluate_term();
        leave();
        // A bitwise inversion, not a logical one: NOT 1 is 65534, which is still non-zero.
        return ~v & 0xFFFF;
    }
    if (t.cls == TK_WORD && in_list(numeric_functions, t.upper) && tk.peek().is_op("(")) {
        enter();
        tk.next_token();
        tk.next_token();
        long long v = function(t.upper);
        tk.expect(')');
        leave();
        return v;
    }
    c_.reporter.report(msg::constant_expected);
    return 0;
}

long long EVALUATOR::function(const std::string& name) {
    TOKENISER& tk = c_.tok;
    auto comma = [&] { tk.expect(','); };
    if (name == "ASC") {
        std::string s = evaluate_string();
        return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
    }
    if (name == "LEN") return static_cast<long long>(evaluate_string().size());
    if (name == "INSTR") {
        std::string a = evaluate_string();
        comma();
        std::string b = evaluate_string();
        auto at = a.find(b);
        return at == std::string::npos ? 0 : static_cast<long long>(at) + 1;
    }
    if (name == "LSB") return evaluate_expression(true) & 255;
    if (name == "MSB") return (evaluate_expression(true) & 0xFF00) / 256;
    if (name == "BCD") {
        note(HEX);
        // Each decimal digit moves into its own group of four bits: 1234 becomes $1234. From 10000
        // on, a fifth digit lies above bit 15, and constant_text drops it.
        unsigned long long x = static_cast<unsigned long long>(evaluate_expression(true)) & 0xFFFF;
        unsigned long long out = 0;
        for (int shift = 0; x; shift += 4, x /= 10)
            out |= (x % 10) << shift;
        return static_cast<long long>(out);
    }
    if (name == "HIGHEST" || name == "LOWEST") {
        long long a = evaluate_expression(true);
        comma();
        long long b = evaluate_expression(true);
        return name == "HIGHEST" ? std::max(a, b) : std::min(a, b);
    }
    if (name == "SWITCH") {
        // The switch name is read as written: a symbol of the same name must not replace it.
        tk.set_replacement(false);
        std::string word;
        // Joins the tokens up to ")", which stays for evaluate_term to check; the end test stops
        // the loop when ")" is absent. SWITCH(/STRICT) and SWITCH(STRICT) come out the same, as a
        // leading "/" is dropped.
        while (!tk.tok().is_end() && !tk.tok().is_op(")")) {
            word += tk.tok().upper;
            tk.next_token();
        }
        tk.set_replacement(true);
        if (!word.empty() && word[0] == '/') word.erase(0, 1);
        bool on = false;
        if (word == "ENHANCED")
            on = c_.sw.enhanced;
        else if (word == "STRICT")
            on = c_.sw.strict;
        else if (word == "CHECK")
            on = c_.sw.check;
        else if (word == "64" || word == "128" || word == "256")
            on = std::to_string(c_.sw.image_size()) == word;
        else
            on = !word.empty() && c_.driver.switch_present("/" + word);
        return on ? on_value : 0;
    }
    if (name == "EXISTS") {
        std::string file = trim(evaluate_string());
        return !file.empty() && c_.host.find_file(file) ? on_value : 0;
    }
    c_.reporter.report(msg::not_implemented);
    return 0;
}

std::string EVALUATOR::evaluate_string() {
    TOKENISER& tk = c_.tok;
    const TOKEN t = tk.tok();
    if (t.cls == TK_STRING) {
        tk.next_token();
        return t.text;
    }
    if (t.cls == TK_WORD && in_list(string_functions, t.upper) && tk.peek().is_op("(")) {
        enter();
        tk.next_token();
        tk.next_token();
        std::string s = string_function(t.upper);
        tk.expect(')');
        leave();
        return s;
    }
    c_.reporter.report(msg::string_expected);
    return {};
}

std::string EVALUATOR::string_function(const std::string& name) {
    TOKENISER& tk = c_.tok;
    auto comma = [&] { tk.expect(','); };
    auto number = [&] { return evaluate_expression(true); };
    // Returns true after reporting when n is outside 0 to max_string_length, which also keeps a
    // negative number from turning into a huge size_t.
    auto bad_length = [&](long long n) {
        if (n >= 0 && n <= limit::max_string_length) return false;
        c_.reporter.report(msg::string_length);
        return true;
    };
    if (name == "CHR$") {
        long long n = number();
        if (n < 32 || n > 127) {
            c_.reporter.report(msg::char_range);
            return {};
        }
        return std::string(1, static_cast<char>(n));
    }
    if (name == "SPACE$") {
        long long n = number();
        return bad_length(n) ? std::string() : std::string(static_cast<size_t>(n), ' ');
    }
    if (name == "STRING$") {
        long long n = number();
        comma();
        char ch = ' ';
        if (starts_string(tk.tok())) {
            std::string s = evaluate_string();
            if (!s.empty()) ch = s[0];
        } else {
            ch = static_cast<char>(number() & 255);
        }
        // n is tested only after the fill argument was read, so the tokeniser has passed both
        // arguments even when the length is refused. STRING$(3, "AB") and STRING$(3, 65) both give
        // AAA.
        return bad_length(n) ? std::string() : std::string(static_cast<size_t>(n), ch);
    }
    // The value is not cut to 16 bits: STR$(0 - 1) is -1 while STR$(-1) is 65535.
    if (name == "STR$") return std::to_string(number());
    if (name == "DIR$") {
        std::string pattern = trim(evaluate_string());
        auto [dir, file] = HOST::split_path(pattern);
        auto found = c_.host.matches(dir, file);
        return found.empty() ? std::string() : found.front();
    }
    if (name == "HEX$" || name == "BIN$" || name == "OCT$") {
        long long n = number();
        comma();
        long long size = number();
        if (size < 1 || size > 16) {
            c_.reporter.report(msg::format_size);
            return {};
        }
        auto v = static_cast<unsigned long long>(n);
        int digits = static_cast<int>(size);
        return name == "HEX$"   ? hex_digits(v, digits)
               : name == "BIN$" ? bin_digits(v, digits)
                                : oct_digits(v, digits);
    }
    std::string s = evaluate_string();
    if (name == "LTRIM$") return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
    if (name == "RTRIM$")
        return s.substr(0, s.find_last_not_of(' ') == std::string::npos ? 0 : s.find_last_not_of(' ') + 1);
    if (name == "TRIM$") return trim(s);
    if (name == "LCASE$") return lower_case(s);
    if (name == "UCASE$") return upper_case(s);
    comma();
    long long n = number();
    if (name == "LEFT$") return bad_length(n) ? std::string() : s.substr(0, static_cast<size_t>(n));
    if (name == "RIGHT$") {
        if (bad_length(n)) return {};
        size_t k = std::min(s.size(), static_cast<size_t>(n));
        return s.substr(s.size() - k);
    }
    // MID$(s, start, length)
    comma();
    long long length = number();
    // The test n < 1 comes first so that a negative start is reported once, by the line below, and
    // not by bad_length too.
    if (n < 1 || bad_length(n) || bad_length(length)) {
        if (n < 1) c_.reporter.report(msg::string_length);
        return {};
    }
    size_t from = static_cast<size_t>(n - 1);
    // substr throws for a start past the end; here such a start gives an empty string without an
    // error. MID$("HELLO", 2, 3) begins at index 1 and gives ELL.
    if (from >= s.size()) return {};
    return s.substr(from, static_cast<size_t>(length));
}

std::string EVALUATOR::constant_text(long long value) const {
    const unsigned v = static_cast<unsigned>(static_cast<unsigned long long>(value) & 0xFFFF);
    switch (display_) {
    case BINARY: {
        int n = 1;
        // Finds the fewest digits that hold v, at least one: 5 stops at n = 3 and shows as %101, 0
        // shows as %0.
        while (n < 16 && (v >> n))
            ++n;
        return "%" + bin_digits(v, n);
    }
    case HEX:
        return "$" + hex_min(v, 2);
    case HEX4:
        return "$" + hex_digits(v, 4);
    default:
        return std::to_string(v);
    }
}

} // namespace bs1
