/*
 * Reads line-based property scripts and applies them to library parts. parse_adi cuts the comment
 * off a line and hands the rest to the open block, which takes words from an ADILINE; a syntax
 * failure is thrown as ADISYNTAX, caught in parse_adi and reported, and reading goes on. Finished
 * blocks collect in script order. apply_adi_to_part runs them over one shared PARTPROPERTIES, so a
 * block sees what earlier ones changed, and writes the part back if its text differs. Check the
 * parser's answer before applying: good blocks stay in the list even when others had errors.
 */
#include "libman/adiscript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/binfile.h"
#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/pathutil.h"
#include "core/recordbuf.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/textchar.h"
#include "layout/msgtext.h"
#include "layout/package.h"
#include "libman/libmanhooks.h"
#include "platform/lefield.h"
#include "platform/winbase.h"

namespace {
enum : int { MSG_PART_UNREADABLE = 61459 };

// Package blocks of formats before this one keep no property text; they are read and written
// again in the current layout first.
constexpr int OLDEST_WITH_PROPERTIES = 650;

// Indexed by ADIERROR, so the order here must follow that enum: entry 16 is the text with "%s" for
// ADI_CANNOT_ACCESS. A new error needs its text at the same position.
const char* const error_texts[] = {
    "No Error.",
    "Syntax Error.",
    "Property Name Expected.",
    "Property Value Expected.",
    "Reference Expected.",
    "String Expected.",
    "Field Expected.",
    "Unexpected Close Bracket.",
    "Operator Expected.",
    "Command Expected.",
    "Close Bracket Expected.",
    "Colon Expected.",
    "Comma Expected.",
    "ASSIGN Keyword Expected.",
    "Numeric Value Expected.",
    "End-Of-Line Expected.",
    "Cannot Access Property [%s].",
    "Property Value Not Allowed.",
    "Bad Command Name.",
    "Block Name Expected",
    "Line Too Long.",
    "Value Too Long.",
    "Name Too Long.",
};

// A syntax error of one line: the error's number and its text.
struct ADISYNTAX {
    int error;
    std::string text;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_ident_start(char c) {
    return is_alpha(c) || c == '_';
}

bool is_ident_char(char c) {
    return is_alnum(c) || c == '_';
}

// The lengths are compared first, so a mere prefix does not count: "ENDX" is not equal to "END".
bool equal_nocase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    return a.size() == n && equal_nocase_n(a.c_str(), b, n);
}

// A real number as the numeric keys keep it.
std::string number_form(double value) {
    char text[64];
    // Both sides of a numeric key go through this form, so 14 and 14.0 both become "1.400000e+01"
    // and compare equal as text. Six decimals are kept, so numbers that differ only beyond them
    // count as the same.
    std::snprintf(text, sizeof text, "%e", value);
    return text;
}

// Whether the text reads as a number from its start (blanks before it allowed).
bool read_number(const std::string& text, double& value) {
    const char* p = text.c_str();
    while (is_blank(*p))
        ++p;
    return scan_double(p, value) != 0;
}

// The line as the parser sees it: cut at a carriage return and at a ';' outside double quotes.
std::string without_comment(const std::string& raw) {
    std::string line;
    bool quoted = false;
    for (char c : raw) {
        if (c == '\r') break;
        // A doubled quote inside a quoted text flips the flag twice and leaves it as it was, so in
        // "a"";b" the ';' is still inside the quotes and does not start a comment.
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) break;
        line += c;
    }
    return line;
}

bool is_blank_line(const std::string& line) {
    for (char c : line)
        if (!is_blank(c)) return false;
    return true;
}

// The section and name of a command's property: "SECTION:NAME", else the block's section.
void split_name(const std::string& full, const std::string& block_section, std::string& section,
                std::string& name) {
    // The first colon splits, so "A:B:C" is name "B:C" in section "A". With ":NAME" the section is
    // empty, which means "COMPONENT" even when a BLOCK line has set another target section.
    const size_t colon = full.find(':');
    if (colon == std::string::npos) {
        section = block_section;
        name = full;
    } else {
        section = full.substr(0, colon);
        name = full.substr(colon + 1);
    }
}

// The value of a property named as in a command.
std::optional<std::string> value_of(const PARTPROPERTIES& part, const std::string& full,
                                    const std::string& block_section) {
    std::string section, name;
    split_name(full, block_section, section, name);
    return part.get(section.c_str(), name.c_str());
}

// Each "<NAME>" replaced by that property's value (nothing when it is missing), "<<" by '<';
// a '<' without its '>' stands as it is.
std::string substitute(const std::string& value, const PARTPROPERTIES& part, const std::string& section) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '<') {
            out += value[i];
            continue;
        }
        if (i + 1 < value.size() && value[i + 1] == '<') {
            out += '<';
            ++i;
            continue;
        }
        const size_t close = value.find('>', i + 1);
        if (close == std::string::npos) {
            out += value.substr(i);
            break;
        }
        // The inserted value is not scanned again, so a '<' in a property's own text is copied as
        // it is. With NAME being 74HC00, "IC <NAME>" gives "IC 74HC00" and "a<<b" gives "a<b".
        out += value_of(part, value.substr(i + 1, close - i - 1), section).value_or("");
        i = close;
    }
    return out;
}

int mode_of(ADIIFBLOCK::COMMAND command) {
    switch (command) {
    case ADIIFBLOCK::SHOW:
        return PARTPROPERTIES::SHOWN;
    case ADIIFBLOCK::HIDE:
        return PARTPROPERTIES::HIDDEN;
    case ADIIFBLOCK::HIDEKWD:
        return PARTPROPERTIES::KEY_HIDDEN;
    case ADIIFBLOCK::HIDEVAL:
        return PARTPROPERTIES::VALUE_HIDDEN;
    // A command line without a command word (NONE) lands here and keeps the line's present
    // visibility. REMOVE is handled in apply before this is called.
    default:
        return PARTPROPERTIES::UNCHANGED;
    }
}

// Declared ahead because the two functions call each other: a bracketed group is a term that holds
// a list of terms.
bool term_true(const ADIIFBLOCK::TERM& term, const PARTPROPERTIES& part);

// Terms combined from left to right, with no precedence between AND and OR.
bool terms_true(const std::vector<ADIIFBLOCK::TERM>& terms, const PARTPROPERTIES& part) {
    bool result = false;
    for (size_t i = 0; i < terms.size(); ++i) {
        const bool t = term_true(terms[i], part);
        // The first term's or_joined is ignored, as nothing stands before it. "A OR B AND C" is
        // worked out as (A OR B) AND C: with A true and C false the result is false.
        result = i == 0 ? t : terms[i].or_joined ? (result || t) : (result && t);
    }
    return result;
}

bool term_true(const ADIIFBLOCK::TERM& term, const PARTPROPERTIES& part) {
    if (term.is_group) return terms_true(term.group, part);
    const char* value = part.get(term.name.c_str());
    // A bare name is true when the property exists, even with an empty value. A missing property
    // makes "NAME=x" false and so "NOT NAME=x" true. The pattern is compared with case, unlike the
    // keys of a DATA row.
    bool t = value != nullptr && (!term.has_value || wildcard_compare(term.value.c_str(), value, 0) == 0);
    return term.negate ? !t : t;
}

// One line of the input: at most MAX_LINE characters are kept, the rest only counted. False at
// the end of the input.
bool read_line(STREAM& input, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    int c = input.getc();
    // The end of input is reported only when not even one character could be read, so a last line
    // without a line feed is still returned, and an empty line is not taken for the end.
    if (c < 0) return false;
    for (; c >= 0 && c != '\n'; c = input.getc()) {
        // The rest of an overlong line is read and dropped, so the next call starts at the next
        // line and line numbers stay right. A carriage return just past the limit does not count:
        // 1024 characters followed by CR LF are accepted.
        if (line.size() < ADILINE::MAX_LINE)
            line += static_cast<char>(c);
        else if (c != '\r')
            too_long = true;
    }
    // A carriage return ends a line as its line end, not as one of its characters.
    if (!too_long && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void write_text(STREAM& report, const std::string& text) {
    report.write(text.data(), static_cast<int>(text.size()));
}

void report_error(STREAM& report, const std::string& line, int number, const std::string& text) {
    write_text(report, line);
    write_text(report, "\nLine " + std::to_string(number) + ": " + text + "\n\n");
}
} // namespace

// ---- Part properties ----

PARTPROPERTIES::PARTPROPERTIES(const char* text) : text_(text) {
    // The list starts as a copy of the text's "COMPONENT" section. set and remove have to change
    // both from then on, because get reads that section from the list while the part is saved from
    // the text.
    text_.load_section("COMPONENT", list_, 0, 0);
}

bool PARTPROPERTIES::is_component(const char* section) {
    return !section || !*section || equal_nocase(section, "COMPONENT");
}

void PARTPROPERTIES::add_reading_value(const char* name, const char* value) {
    list_.set(name, value);
}

const char* PARTPROPERTIES::get(const char* name) const {
    return list_.value(name);
}

std::optional<std::string> PARTPROPERTIES::get(const char* section, const char* name) const {
    if (is_component(section)) {
        const char* value = list_.value(name);
        if (!value) return std::nullopt;
        return std::string(value);
    }
    return text_.get(section, name);
}

int PARTPROPERTIES::set(const char* section, const char* name, const char* value, int mode) {
    if (!value) return remove(section, name);
    static const int options[] = {0, PROPERTYTEXT::WRAP_KEY, PROPERTYTEXT::WRAP_VALUE,
                                  PROPERTYTEXT::WRAP_KEY | PROPERTYTEXT::WRAP_VALUE,
                                  PROPERTYTEXT::KEEP_WRAPPING};
    // The table is indexed by the display mode, so its order must follow SHOWN to UNCHANGED. A
    // mode outside that range is treated like UNCHANGED.
    const int option = mode >= SHOWN && mode <= UNCHANGED ? options[mode] : PROPERTYTEXT::KEEP_WRAPPING;
    const bool component = is_component(section);
    // The text goes first and the list follows only when the text took the property. The other
    // order would let later conditions see a value that is never saved.
    if (!text_.set(component ? "COMPONENT" : section, name, value, option)) return 0;
    if (component) list_.set(name, value);
    return 1;
}

int PARTPROPERTIES::remove(const char* section, const char* name) {
    const bool component = is_component(section);
    const int removed = text_.remove(component ? "COMPONENT" : section, name);
    if (component) {
        // A reading value such as LIBRARY stands in the list but perhaps not in the text, so
        // finding it in the list answers 1 even if the text lost nothing. apply_adi_to_part
        // therefore compares the texts as well before it writes.
        for (int32_t i = 0; i < list_.count(); ++i)
            if (equal_nocase(list_.name_at(i), name)) {
                list_.remove_at(i);
                return 1;
            }
    }
    return removed;
}

// ---- Errors and the line reader ----

std::string adi_error_text(int error, const char* argument) {
    const int n = static_cast<int>(sizeof error_texts / sizeof error_texts[0]);
    // An unknown number falls back to the general syntax error, which keeps the index inside the
    // table. A null argument leaves the place of "%s" empty; with "CAT", error 16 reads "Cannot
    // Access Property [CAT]."
    if (error < 0 || error >= n) error = ADI_SYNTAX;
    const std::string text = error_texts[error];
    const size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + (argument ? argument : "") + text.substr(at + 2);
}

// Never returns, so the parse methods can go on after a failed check without testing again. The
// exception has to pass through parse_adi, which catches it for each line.
void ADILINE::fail(int error, const char* argument) {
    throw ADISYNTAX{error, adi_error_text(error, argument)};
}

void ADILINE::skip_blanks() {
    while (at_ < text_.size() && is_blank(text_[at_]))
        ++at_;
}

bool ADILINE::at_end() {
    skip_blanks();
    return at_ >= text_.size();
}

char ADILINE::peek() {
    skip_blanks();
    return at_ < text_.size() ? text_[at_] : '\0';
}

bool ADILINE::accept(char c) {
    // peek answers 0 at the end of the line, so without the second test accept('\0') would succeed
    // there and move the position past the text.
    if (peek() != c || c == '\0') return false;
    ++at_;
    return true;
}

bool ADILINE::accept_word(const char* word, bool ignore_case) {
    skip_blanks();
    const size_t n = std::strlen(word);
    if (at_ + n > text_.size()) return false;
    const bool same =
        ignore_case ? equal_nocase_n(text_.c_str() + at_, word, n) : text_.compare(at_, n, word) == 0;
    // The character after the word must not continue an identifier. Thus "NOT CAT" gives up its
    // NOT, while a property called NOTE or NOT_USED stays whole.
    if (!same || (at_ + n < text_.size() && is_ident_char(text_[at_ + n]))) return false;
    at_ += n;
    return true;
}

bool ADILINE::accept_text(const char* text) {
    skip_blanks();
    const size_t n = std::strlen(text);
    if (at_ + n > text_.size() || !equal_nocase_n(text_.c_str() + at_, text, n)) return false;
    at_ += n;
    return true;
}

std::string ADILINE::identifier() {
    skip_blanks();
    if (at_ >= text_.size() || !is_ident_start(text_[at_])) return {};
    const size_t start = at_;
    while (at_ < text_.size() && is_ident_char(text_[at_]))
        ++at_;
    if (at_ - start > MAX_NAME) fail(ADI_NAME_TOO_LONG);
    return text_.substr(start, at_ - start);
}

std::string ADILINE::name(const char* stops) {
    skip_blanks();
    const size_t start = at_;
    // Wider than identifier: digits may come first and a ':' is taken unless it is a stop, which
    // lets a command name "SECTION:NAME". strchr also finds the terminating zero, so a NUL in the
    // line ends the name too.
    while (at_ < text_.size() && !is_blank(text_[at_]) && !std::strchr(stops, text_[at_]))
        ++at_;
    if (at_ - start > MAX_NAME) fail(ADI_NAME_TOO_LONG);
    return text_.substr(start, at_ - start);
}

std::string ADILINE::value(const char* stops, bool blank_stops, bool* quoted) {
    skip_blanks();
    std::string out;
    if (quoted) *quoted = false;
    // In quotes the stop characters and blanks are ordinary text. The script text "5"" disc" is
    // read as 5" disc: the first of two quotes adds one quote and the second is skipped. What
    // follows the closing quote is left for the caller to accept or refuse.
    if (at_ < text_.size() && text_[at_] == '"') {
        for (++at_;; ++at_) {
            if (at_ >= text_.size()) fail(ADI_STRING_EXPECTED);
            if (text_[at_] == '"') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    out += '"';
                    ++at_;
                    continue;
                }
                ++at_;
                break;
            }
            out += text_[at_];
        }
        if (quoted) *quoted = true;
    } else {
        // When blanks do not stop the value, inner ones are kept and only trailing ones go: from
        // "Quad NAND , HIDE" with the stop ',' the value is "Quad NAND".
        while (at_ < text_.size() && !(blank_stops && is_blank(text_[at_])) &&
               !std::strchr(stops, text_[at_]))
            out += text_[at_++];
        while (!out.empty() && is_blank(out.back()))
            out.pop_back();
    }
    // The limit applies to the finished value, so enclosing quotes and the second quote of a pair
    // do not count.
    if (out.size() > MAX_VALUE) fail(ADI_VALUE_TOO_LONG);
    return out;
}

// ---- IF blocks ----

ADIBLOCK::~ADIBLOCK() = default;

// header := "TRUE" | expression
void ADIIFBLOCK::parse_header(ADILINE& line) {
    // TRUE is taken in any case and must stand alone: "TRUE AND X" gives an end-of-line error.
    // AND, OR and NOT are recognised in capitals only.
    if (line.accept_word("TRUE", true)) {
        always = true;
        if (!line.at_end()) ADILINE::fail(ADI_END_EXPECTED);
        return;
    }
    parse_expression(line, terms, 0);
}

// expression := term { ("AND" | "OR") term }, ended by the line's end or, in brackets, a ')'
void ADIIFBLOCK::parse_expression(ADILINE& line, std::vector<TERM>& into, int depth) {
    into.push_back(parse_term(line, depth));
    for (;;) {
        if (line.at_end()) {
            if (depth > 0) ADILINE::fail(ADI_CLOSE_EXPECTED);
            return;
        }
        // The bracket is only looked at here; parse_term, which opened the group, takes it. At
        // depth 0 no group is open, so a ')' is an error.
        if (line.peek() == ')') {
            if (depth == 0) ADILINE::fail(ADI_UNEXPECTED_CLOSE);
            return;
        }
        bool or_joined;
        if (line.accept_word("AND", false))
            or_joined = false;
        else if (line.accept_word("OR", false))
            or_joined = true;
        else
            ADILINE::fail(ADI_OPERATOR_EXPECTED);
        into.push_back(parse_term(line, depth));
        // The operator is stored on the term after it. "PACKAGE=DIP* AND NOT CAT" becomes PACKAGE
        // with pattern "DIP*" and then CAT with negate set and or_joined false.
        into.back().or_joined = or_joined;
    }
}

// term := "(" expression ")" | [ "NOT" ] name [ "=" value ]
ADIIFBLOCK::TERM ADIIFBLOCK::parse_term(ADILINE& line, int depth) {
    TERM term;
    if (line.accept('(')) {
        term.is_group = true;
        parse_expression(line, term.group, depth + 1);
        if (!line.accept(')')) ADILINE::fail(ADI_CLOSE_EXPECTED);
        return term;
    }
    if (line.accept_word("NOT", false)) term.negate = true;
    term.name = line.identifier();
    if (term.name.empty()) ADILINE::fail(ADI_NAME_EXPECTED);
    if (line.accept('=')) {
        bool quoted = false;
        // An unquoted value ends at a blank here, because AND or OR may follow. A value with
        // blanks needs quotes.
        term.value = line.value(",", true, &quoted);
        if (term.value.empty() && !quoted) ADILINE::fail(ADI_VALUE_EXPECTED);
        term.has_value = true;
    }
    return term;
}

// command := name [ "=" value ] [ "," command-word ]
void ADIIFBLOCK::parse_line(ADILINE& line) {
    // The order must follow the COMMAND enum from REMOVE on, since a word's index is added to
    // REMOVE: "HIDE" at index 2 gives 1 + 2 = 3, which is HIDE.
    static const char* const words[] = {"REMOVE", "SHOW", "HIDE", "HIDEKWD", "HIDEVAL"};
    ACTION action;
    action.name = line.name(",=");
    if (action.name.empty()) ADILINE::fail(ADI_NAME_EXPECTED);
    if (line.accept('=')) {
        bool quoted = false;
        // Blanks do not end a command's value, unlike one in a condition, so CAT = Logic IC, HIDE
        // needs no quotes. A value holding a comma does.
        action.value = line.value(",", false, &quoted);
        if (action.value.empty() && !quoted) ADILINE::fail(ADI_VALUE_EXPECTED);
        action.has_value = true;
    }
    if (line.accept(',')) {
        const std::string word = line.identifier();
        if (word.empty()) ADILINE::fail(ADI_COMMAND_EXPECTED);
        for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i)
            if (equal_nocase(word, words[i])) action.command = static_cast<COMMAND>(REMOVE + i);
        if (action.command == NONE) ADILINE::fail(ADI_BAD_COMMAND);
    }
    if (!line.at_end()) ADILINE::fail(ADI_END_EXPECTED);
    actions.push_back(action);
}

bool ADIIFBLOCK::apply(PARTPROPERTIES& part) {
    // Conditions read the "COMPONENT" list with its reading values, whatever section the block
    // targets. Only the commands below work on the target section.
    if (!always && !terms_true(terms, part)) return false;
    bool changed = false;
    for (const ACTION& action : actions) {
        std::string section, name;
        split_name(action.name, this->section, section, name);
        if (action.command == REMOVE) {
            // The removal stands before the || so that it runs even when changed is already true.
            changed = part.remove(section.c_str(), name.c_str()) != 0 || changed;
            continue;
        }
        // Without "= value" the present value is set again with the new visibility, so "CAT, HIDE"
        // only hides CAT, and a missing CAT is skipped. "NAME, SHOW" takes the reading value and
        // thereby writes NAME into the part's text.
        const std::optional<std::string> value =
            action.has_value ? std::optional<std::string>(substitute(action.value, part, this->section))
                             : part.get(section.c_str(), name.c_str());
        if (!value) continue;
        if (part.set(section.c_str(), name.c_str(), value->c_str(), mode_of(action.command)))
            changed = true;
        else
            last_error = adi_error_text(ADI_CANNOT_ACCESS, action.name.c_str());
    }
    return changed;
}

// ---- DATA blocks ----

// header := key { "+" key } ":" target { "," target }
// key := "(" field ")" | field          (in brackets: a numeric key)
// target := field [ "+" | "-" ]
// field := name | "[SKIP]"
void ADIDATABLOCK::parse_header(ADILINE& line) {
    // An empty name stands for "[SKIP]" in keys and targets. The column still takes its place in
    // each row, but it is neither compared nor set.
    auto field = [&line]() {
        if (line.accept_text("[SKIP]")) return std::string();
        std::string name = line.identifier();
        if (name.empty()) ADILINE::fail(ADI_NAME_EXPECTED);
        return name;
    };
    // "NAME + (PINS) : MFR+, DESC-" gives the keys NAME and numeric PINS, and the targets MFR with
    // mode SHOWN and DESC with mode HIDDEN. A target without a sign keeps UNCHANGED.
    do {
        KEY key;
        if (line.accept('(')) {
            key.numeric = true;
            key.name = field();
            if (!line.accept(')')) ADILINE::fail(ADI_CLOSE_EXPECTED);
        } else {
            key.name = field();
        }
        keys.push_back(key);
    } while (line.accept('+'));
    if (!line.accept(':')) ADILINE::fail(ADI_COLON_EXPECTED);
    do {
        TARGET target;
        target.name = field();
        if (line.accept('+'))
            target.mode = PARTPROPERTIES::SHOWN;
        else if (line.accept('-'))
            target.mode = PARTPROPERTIES::HIDDEN;
        targets.push_back(target);
    } while (line.accept(','));
    if (!line.at_end()) ADILINE::fail(ADI_END_EXPECTED);
}

// row := key-value { [","] key-value } ":" target-value { "," target-value }
void ADIDATABLOCK::parse_line(ADILINE& line) {
    ROW row;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The comma between key values is optional, since a blank ends a key value as well:
        // "74HC00 14 :" and "74HC00, 14 :" give the same keys.
        if (i > 0) line.accept(',');
        bool quoted = false;
        std::string value = line.value(",:", true, &quoted);
        if (value.empty() && !quoted) ADILINE::fail(ADI_VALUE_EXPECTED);
        // A skipped numeric column may hold text that is no number, as it is never compared.
        if (keys[i].numeric && keys[i].name.size() > 0) {
            double number = 0;
            if (!read_number(value, number)) ADILINE::fail(ADI_NUMBER_EXPECTED);
            value = number_form(number);
        }
        row.keys.push_back(value);
    }
    if (!line.accept(':')) ADILINE::fail(ADI_COLON_EXPECTED);
    // A row needs exactly one value per target; apply relies on this when it uses the target's
    // index for the row's values. Too few values fail at the missing comma, too many at the
    // end-of-line check.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i > 0 && !line.accept(',')) ADILINE::fail(ADI_VALUE_EXPECTED);
        bool quoted = false;
        std::string value = line.value(",", false, &quoted);
        if (value.empty() && !quoted) ADILINE::fail(ADI_VALUE_EXPECTED);
        row.values.push_back(value);
    }
    if (!line.at_end()) ADILINE::fail(ADI_END_EXPECTED);
    rows.push_back(row);
}

bool ADIDATABLOCK::row_matches(const ROW& row, const PARTPROPERTIES& part) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name.empty()) continue;
        const char* value = part.get(keys[i].name.c_str());
        // A missing property rules the row out, whatever pattern the row gives for it. To leave a
        // column out of the comparison, its key must be "[SKIP]" in the header.
        if (!value) return false;
        std::string compared = value;
        if (keys[i].numeric) {
            double number = 0;
            if (!read_number(compared, number)) return false;
            compared = number_form(number);
        }
        if (wildcard_compare_nocase(row.keys[i].c_str(), compared.c_str(), 0) != 0) return false;
    }
    return true;
}

bool ADIDATABLOCK::apply(PARTPROPERTIES& part) {
    bool changed = false;
    const char* in = section.c_str();
    // The search does not stop at the first match: all matching rows are applied in order, and
    // each is tested against the properties as earlier rows left them. A row that changes a key
    // property can thus make a later row match or fail.
    for (const ROW& row : rows) {
        if (!row_matches(row, part)) continue;
        for (size_t i = 0; i < targets.size(); ++i) {
            const TARGET& target = targets[i];
            const std::string& value = row.values[i];
            if (target.name.empty() || equal_nocase(value, "[SKIP]")) continue;
            const char* name = target.name.c_str();
            // The row keeps no note of quotes, so a quoted "[REMOVE]", "[NULL]" or "[SKIP]" acts
            // just like an unquoted one.
            if (equal_nocase(value, "[REMOVE]")) {
                changed = part.remove(in, name) != 0 || changed;
                continue;
            }
            std::string given = value;
            if (equal_nocase(value, "[NULL]")) {
                // [NULL] sets an empty value and so keeps the property, where [REMOVE] takes it
                // out.
                given.clear();
            } else if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
                // The fixed words are tested before this, so what remains in brackets is a
                // reference: "[MFR]" copies MFR from the block's section and "[INDEX:MFR]" from
                // INDEX. If the source is missing, the target is left as it is and the error is
                // kept in last_error.
                const std::string from = value.substr(1, value.size() - 2);
                const std::optional<std::string> other = value_of(part, from, section);
                if (!other) {
                    last_error = adi_error_text(ADI_CANNOT_ACCESS, from.c_str());
                    continue;
                }
                given = *other;
            }
            if (part.set(in, name, given.c_str(), target.mode))
                changed = true;
            else
                last_error = adi_error_text(ADI_CANNOT_ACCESS, name);
        }
    }
    return changed;
}

// ---- Reading a script ----

int parse_adi(STREAM& input, STREAM& report, ADISCRIPT& blocks, ADIBLOCKFACTORY factory) {
    int errors = 0;
    int number = 0;
    std::string target_section;
    std::unique_ptr<ADIBLOCK> block;
    std::string raw;
    bool too_long = false;
    while (read_line(input, raw, too_long)) {
        ++number;
        try {
            // Checked before the comment is cut, so a long comment also makes an error line, and
            // inside a block it causes that block to be dropped.
            if (too_long) ADILINE::fail(ADI_LINE_TOO_LONG);
            const std::string text = without_comment(raw);
            if (is_blank_line(text)) continue;
            // ADILINE holds a reference to the text, so the text must outlive the reader; passing
            // it a temporary string would leave the reference dangling.
            ADILINE line(text);
            if (block) {
                // END or '*' alone closes the block; a block that had an error is dropped.
                if ((line.accept_word("END", true) || line.accept('*')) && line.at_end()) {
                    if (!block->failed) blocks.push_back(std::move(block));
                    block.reset();
                    continue;
                }
                // A fresh reader is needed, because the test above may already have taken END or
                // '*' from the line. "END = 5" in an IF block is thus read as a command for a
                // property named END.
                ADILINE body(text);
                block->parse_line(body);
                continue;
            }
            // block-line := "BLOCK" "=" name | "DATA" header | "IF" header | factory-keyword header
            const std::string keyword = line.identifier();
            if (equal_nocase(keyword, "BLOCK")) {
                std::string name;
                if (!line.accept('=') || (name = line.identifier()).empty())
                    throw ADISYNTAX{ADI_BLOCK_NAME_EXPECTED, "Target block name expected"};
                if (!line.at_end()) ADILINE::fail(ADI_END_EXPECTED);
                // Stays in force for all following blocks until the next BLOCK line. As a name is
                // required, "BLOCK = COMPONENT" is the way back to the part's main section. Inside
                // an open block such a line counts as body text.
                target_section = name;
                continue;
            }
            std::string upper = keyword;
            for (char& c : upper)
                c = fold_upper(c);
            if (upper == "DATA")
                block = std::make_unique<ADIDATABLOCK>();
            else if (upper == "IF")
                block = std::make_unique<ADIIFBLOCK>();
            else if (factory && !upper.empty())
                block = factory(upper);
            if (!block) throw ADISYNTAX{ADI_SYNTAX, "Line not in a block."};
            block->section = target_section;
            // The block is already open when its header is parsed. After a header error its body
            // lines are still read as its own up to END, instead of each being reported as "Line
            // not in a block."
            block->parse_header(line);
        } catch (const ADISYNTAX& error) {
            ++errors;
            report_error(report, raw, number, error.text);
            if (block) {
                block->failed = true;
                block->last_error = error.text;
            }
        }
    }
    // A block still open at the end counts as an error and is not added to the list, even if its
    // lines were all good.
    if (block) {
        ++errors;
        write_text(report, "Line " + std::to_string(number) + ": Unexpected end of file.\n\n");
    }
    write_text(report, "Done: " + (errors ? std::to_string(errors) : std::string("No")) + " Errors.\n");
    return errors == 0;
}

int load_adi_file(const char* search_path, const char* file_name, STREAM& report, ADISCRIPT& blocks,
                  ADIBLOCKFACTORY factory) {
    write_text(report, "Loading ADI file...\n");
    // Only a regular file is read: a pipe or a device of that name never blocks the reading.
    std::string found;
    std::FILE* f =
        path_search_find(search_path, file_name, found) ? open_regular_file(found.c_str(), "rb") : nullptr;
    if (!f) {
        write_text(report, std::string("Unable to open file [") + (file_name ? file_name : "") + "].\n");
        return 0;
    }
    std::vector<uint8_t> data;
    const bool read_error = !read_rest_of_file(f, data);
    std::fclose(f);
    // The stream takes its length as an int32_t, so a larger file is refused here before the cast
    // below could change the number.
    if (read_error || data.size() > INT32_MAX) {
        write_text(report, std::string("Unable to open file [") + file_name + "].\n");
        return 0;
    }
    MEMSTREAM input;
    input.from_buffer(data.data(), static_cast<int32_t>(data.size()));
    return parse_adi(input, report, blocks, factory);
}

// ---- Applying a script ----

std::string block_properties(const LIBRARY::BLOCK& block, size_t* leading) {
    // Without a usable text offset the whole block counts as leading part, so a new text is then
    // appended at its end. With 100 bytes and an offset of 80, leading is 80 and the text is at
    // most 20 bytes.
    if (leading) *leading = block.size();
    if (block.size() < 8) return {};
    const uint32_t at = get_le32_unsigned(block.data() + 4);
    if (at < 8 || at >= block.size()) return {};
    if (leading) *leading = at;
    const char* text = reinterpret_cast<const char*>(block.data()) + at;
    // strnlen keeps the reading inside the block when the text has no closing NUL.
    return std::string(text, strnlen(text, block.size() - at));
}

LIBRARY::BLOCK block_with_properties(const LIBRARY::BLOCK& block, size_t leading, const std::string& text) {
    LIBRARY::BLOCK out(block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(std::min(leading, block.size())));
    if (out.size() < 8) out.resize(8, 0);
    // Must run before the text is appended, as the size at this point is where the text will
    // start. With 80 leading bytes and a text of 5 characters the offset is 80 and the total
    // length 80 + 5 + 1 = 86; with an empty text they are 0 and 80.
    put_le32(out.data() + 4, text.empty() ? 0u : static_cast<uint32_t>(out.size()));
    if (!text.empty()) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    // Comes last because it stores the final size, closing NUL included.
    put_le32(out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

namespace {
// A package block of a format before property texts, read and written again in the current
// layout; false when it cannot be read.
bool bring_package_up_to_date(LIBRARY::BLOCK& block, const char* name) {
    if (block.size() < static_cast<size_t>(PACKAGE::HEAD_SIZE)) return true; // no head to bring up
    const int16_t format = get_le16_signed(block.data() + 10);
    const int16_t version = get_le16_signed(block.data() + 6);
    if (format != 0 || version >= OLDEST_WITH_PROPERTIES) return true;
    PACKAGE package(name);
    MEMSTREAM in;
    in.from_buffer(block.data(), static_cast<int32_t>(block.size()));
    int read = 0;
    // A raised error and a plain 0 from read both count as unreadable. The caller's block is
    // replaced only after this succeeded.
    if (trap_run([&] { read = package.read(in); }) != 0 || !read) return false;
    RECORDBUF out(4096, 1);
    package.write(out);
    block.assign(out.data(), out.data() + out.length());
    return true;
}
} // namespace

int apply_adi_to_part(const ADISCRIPT& blocks, LIBRARY& library, const char* library_name,
                      const char* part_name) {
    if (!part_name || part_name[0] == '[') return 1;
    const LIBENTRY* entry = library.find(part_name);
    const int32_t offset = entry ? entry->offset : 0;
    // An unknown name and a library whose length field is not 4 bytes both give an empty block,
    // which leads to the same warning as a failed read.
    LIBRARY::BLOCK block =
        entry && library.length_field_size() == 4 ? library.read_entry(entry) : LIBRARY::BLOCK();
    // The conversion has to come before block_properties, because the text's offset is taken from
    // the converted bytes. It changes only this copy: if the script alters nothing, the library
    // keeps the package in its old layout.
    if (!block.empty() && library.is_type(LIBRARY::PACKAGE) && !bring_package_up_to_date(block, part_name))
        block.clear();
    if (block.empty()) {
        libman_hooks()->warn(message_text(MSG_PART_UNREADABLE, "s", part_name));
        return 0;
    }
    size_t leading = 0;
    const std::string before = block_properties(block, &leading);
    PARTPROPERTIES part(before.c_str());
    part.add_reading_value("LIBRARY", library_name ? library_name : "");
    part.add_reading_value("NAME", part_name);
    if (library.is_type(LIBRARY::DEVICE)) part.add_reading_value("DEVICE", part_name);
    if (library.is_type(LIBRARY::PACKAGE)) part.add_reading_value("PACKAGE", part_name);
    bool changed = false;
    // apply stands before the || so that each block runs, even after an earlier one reported a
    // change.
    for (const std::unique_ptr<ADIBLOCK>& b : blocks)
        changed = b->apply(part) || changed;
    // A script that set every value to what it was leaves the part (and its time stamp) alone.
    if (changed && std::string(part.text().text()) != before) {
        const LIBRARY::BLOCK written = block_with_properties(block, leading, part.text().text());
        // No size is passed along: the block carries its length in its first four bytes, which
        // block_with_properties has just set.
        library.replace(offset, written.data());
    }
    return 1;
}
