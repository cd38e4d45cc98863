#pragma once
// The error and warning reporter: every check of the compiler reports through it. It attaches
// the offending token and a caret, writes the console, the error file and the listing, and
// counts errors and warnings.
#include "bs1/tokeniser.h"

#include <string>
#include <string_view>

namespace bs1 {

class COMPILER;

class REPORTER {
public:
    explicit REPORTER(COMPILER& c) : c_(c) {}

    void start_file(const std::string& source_shown); // the error file starts anew
    void start_pass();
    void start_line() { line_error = false; }

    // At the current token, or at the previous one when the message starts with "<".
    void report(std::string_view message);
    void report_at(std::string_view message, const TOKEN& t);
    // At the current token, showing this text in place of the token.
    void report_text(std::string_view message, std::string_view shown);

    int errors = 0;
    int warnings = 0;
    bool line_error = false;
    bool suppress = false;  // expect-error mode: reports are only noted
    std::string error_text; // what the error file holds so far

private:
    void emit(std::string_view message, const TOKEN& t);

    COMPILER& c_;
    std::string last_named_;
};

} // namespace bs1
