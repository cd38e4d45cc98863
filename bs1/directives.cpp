/*
 * Carries out the lines that begin with # and decides which source lines count. A stack of flags
 * holds one entry for each open condition above a bottom entry that is true, and its top is what
 * active() returns. Conditions push, flip and pop that stack even where lines are being skipped,
 * so nesting stays matched; the other directives are passed over there. start_pass has to run
 * before each pass, and end_of_source once the last line is read.
 */
#include "bs1/directives.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

void DIRECTIVES::start_pass() {
    states_.assign(1, true);
    too_deep_ = false;
}

void DIRECTIVES::compile_directive() {
    TOKENISER& tk = c_.tok;
    c_.check_directives = true;
    tk.next_token(); // "#"
    tk.next_token();
    const TOKEN t = tk.tok();
    if (t.is_end()) c_.fail(msg::directive_expected);
    const std::string w = t.upper;
    if (w == "IF") {
        if (depth() >= limit::max_condition_depth) c_.fail(msg::nested_directives);
        tk.next_token();
        c_.evaluator.reset_display();
        const bool on = c_.evaluator.evaluate_expression(true) != 0;
        if (tk.tok().is_word("THEN")) tk.next_token();
        // Inside a skipped block the new entry is false whatever the expression gave, so an inner
        // condition cannot switch lines back on.
        states_.push_back(on && states_.back());
    } else if (w == "ELSE") {
        if (depth() == 0) c_.fail(msg::no_previous_hash_if);
        const bool was = states_.back();
        // The depth check leaves at least two entries here, so this index exists. With the
        // enclosing entry false, both branches stay false.
        const bool enclosing = states_[states_.size() - 2];
        states_.back() = !was && enclosing;
        tk.next_token();
    } else if (w == "ENDIF" || w == "END") {
        if (w == "END") {
            tk.next_token();
            if (!tk.tok().is_word("IF")) c_.fail(msg::expected_endif);
        }
        if (depth() == 0) c_.fail(msg::no_previous_hash_if);
        tk.next_token();
        states_.pop_back();
    } else if (w == "DEFINE" || w == "INCLUDE" || w == "FAIL") {
        if (!active()) {
            tk.skip_line();
            return;
        }
        if (w == "DEFINE") c_.tables.compile_symbol();
        if (w == "INCLUDE") include_file();
        if (w == "FAIL") {
            compile_fail();
            return;
        }
    } else {
        c_.fail(msg::unknown_directive);
    }
    // A separator is refused as well as other text, so nothing can follow a directive on its line.
    if (!tk.tok().is_end() || tk.tok().is_separator()) c_.fail(msg::end_expected);
}

void DIRECTIVES::compile_fail() {
    // The rest of the line must produce an error; its reports are only noted and nothing is emitted.
    REPORTER& r = c_.reporter;
    r.suppress = true;
    try {
        c_.tok.next_token();
        c_.statements.compile_statement_line();
    } catch (const LINE_ABORT&) {
    }
    // Reports must work again before the check below, which gives one itself when the line
    // compiled without an error.
    r.suppress = false;
    c_.tok.skip_line();
    if (!r.line_error) r.report(msg::no_error_detected);
}

void DIRECTIVES::include_file() {
    TOKENISER& tk = c_.tok;
    if (c_.sw.strict) c_.fail(msg::not_strict);
    tk.next_token();
    if (tk.tok().cls != TK_STRING) c_.fail(msg::string_expected);
    const std::string name = trim(tk.tok().text);
    if (name.empty()) c_.fail(msg::filename_expected);
    tk.next_token();
    if (!tk.tok().is_end() || tk.tok().is_separator()) c_.fail(msg::end_expected);
    if (name.find_first_of("*?") != std::string::npos) c_.fail(msg::wildcards);
    // The name is opened as given; only its case is not taken into account, as on DOS.
    auto found = c_.host.find_file(name);
    if (!found) c_.fail(msg::no_such_file);
    std::string shown = upper_case(name);
    // A longer name keeps its last 33 characters behind three dots, 36 in all. The limit must be
    // at least 32, or the subtraction would wrap.
    if (shown.size() > static_cast<size_t>(limit::max_symbol_text_shown))
        shown = "..." + shown.substr(shown.size() - 33);
    c_.listing.text("        " + shown);
    // A file that includes itself twice would double the work at every level: once the nesting
    // has gone too deep, the pass includes nothing more.
    if (c_.reader.levels() >= limit::max_include_levels || too_deep_) {
        too_deep_ = true;
        c_.fail(msg::include_depth);
    }
    if (!c_.reader.push(name, *found)) c_.fail(msg::too_many_files);
}

void DIRECTIVES::end_of_source() {
    if (depth() != 0) c_.reporter.report(msg::missing_endif);
}

} // namespace bs1
