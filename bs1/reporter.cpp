/*
 * Sends each message to the console, the error text and the listing at once, and counts it as an
 * error or a warning. The public report functions only choose the token to show; emit does the
 * rest. After an error, line_error silences further messages until start_line, start_pass or
 * start_file clears it, so a line yields one error at most.
 */
#include "bs1/reporter.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

void REPORTER::start_file(const std::string& source_shown) {
    error_text = "\nSource File : " + source_shown + "\n";
    last_named_ = source_shown;
    errors = warnings = 0;
    line_error = false;
    suppress = false;
}

// Clears the counts but keeps error_text, so messages from an earlier pass stay in the error file.
void REPORTER::start_pass() {
    errors = warnings = 0;
    line_error = false;
}

void REPORTER::report(std::string_view message) {
    if (!message.empty() && message[0] == '<') {
        emit(message.substr(1), c_.tok.prev());
        return;
    }
    emit(message, c_.tok.tok());
}

void REPORTER::report_at(std::string_view message, const TOKEN& t) {
    if (!message.empty() && message[0] == '<') message.remove_prefix(1);
    emit(message, t);
}

void REPORTER::report_text(std::string_view message, std::string_view shown) {
    TOKEN t = c_.tok.tok();
    t.text = std::string(shown);
    // As TK_OTHER and without a symbol, the replacement text appears without quotes or an arrow,
    // while the caret keeps the token's column.
    t.cls = TK_OTHER;
    t.symbol.clear();
    emit(message, t);
}

void REPORTER::emit(std::string_view message, const TOKEN& t) {
    if (suppress) {
        line_error = true;
        return;
    }
    std::ostream& con = c_.console();
    if (errors == 0 && warnings == 0 && c_.wildcard) con << "\n\n";
    if (line_error) return;
    // A message counts as a warning purely by containing this word, so changing a message's
    // wording can change how it is counted.
    const bool warning = message.find("Warning") != std::string_view::npos;
    const bool reading = c_.reader.reading();
    const bool shown = errors <= limit::max_errors_shown;

    std::string prefix, caret;
    if (t.column > 0 && reading) {
        prefix = four_digits(c_.reader.line_number()) + " : ";
        // The prefix "0012 : " has 7 characters, so column 1 gets 6 spaces; the blank written
        // ahead of the caret makes up the seventh.
        caret = std::string(prefix.size() + static_cast<size_t>(t.column) - 2, ' ') + "^ ";
    }
    std::string text(message);
    if (!t.text.empty()) {
        std::string token = t.cls == TK_STRING ? quote(t.text) : t.text;
        if (!t.symbol.empty() && upper_case(t.symbol) != upper_case(token))
            text += " (" + t.symbol + "->" + token + ")";
        else
            text += " (" + token + ")";
    }
    if (reading) {
        const std::string& file = c_.reader.file_name();
        if (file != last_named_) {
            if (shown) con << file << "\n";
            error_text += "\n" + file + "\n";
            last_named_ = file;
        }
        if (shown) con << prefix << c_.reader.line_text() << "\n";
        error_text += "\n" + prefix + c_.reader.line_text() + "\n";
    }
    if (shown) con << " " << caret << text << "\n";
    error_text += " " + caret + text + "\n";
    c_.listing.flush_pending();
    c_.listing.at_source_column(caret + text);

    if (warning) {
        ++warnings;
    } else {
        line_error = true;
        ++errors;
        // The equality test prints this notice once; later errors are still counted and written to
        // the error text.
        if (errors == limit::too_many_errors) {
            con << " " << caret << msg::too_many_errors << "\n";
            error_text += " " + caret + std::string(msg::too_many_errors) + "\n";
            c_.listing.at_source_column(caret + std::string(msg::too_many_errors));
        }
    }
    c_.listing.line("");
}

} // namespace bs1
