#pragma once
// One compiler run: the parts of the compiler and the state they share while a file is
// compiled. Every part holds a reference to this object and reaches its siblings through it.
#include "bs1/directives.h"
#include "bs1/driver.h"
#include "bs1/emitter.h"
#include "bs1/evaluator.h"
#include "bs1/host.h"
#include "bs1/letcompiler.h"
#include "bs1/listing.h"
#include "bs1/messages.h"
#include "bs1/music.h"
#include "bs1/operands.h"
#include "bs1/reporter.h"
#include "bs1/safety.h"
#include "bs1/sourcereader.h"
#include "bs1/st1check.h"
#include "bs1/statements.h"
#include "bs1/tables.h"
#include "bs1/tokeniser.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bs1 {

// Thrown to end the program with an exit code (usage, a missing file, a failed file, ...).
struct STOP {
    int code;
};
// Thrown after the first error of a statement: the rest of the line is skipped.
struct LINE_ABORT {};

struct SWITCHES {
    bool enhanced = false;
    bool strict = false;
    bool check = false;
    bool letfor = false;
    bool unsafe = false;
    int last_address = 255;
    int image_size() const { return last_address + 1; }
};

struct DEBUG_RECORD {
    int address; // bit position after the DEBUG token
    std::string text;
};

class COMPILER {
public:
    explicit COMPILER(HOST& host);
    COMPILER(const COMPILER&) = delete;
    COMPILER& operator=(const COMPILER&) = delete;

    HOST& host;
    std::ostream& console() { return host.console(); }

    // Reports the error and abandons the statement.
    [[noreturn]] void fail(std::string_view message);

    // Run-wide state (command line, clock).
    std::string program_name = "KELPMOOR";
    std::string command_line; // as shown in the listing head
    std::string switch_line;  // the switch words, upper-cased, for switch_present
    std::string date, time;
    bool wildcard = false;

    // The file being compiled.
    std::string source_dir;  // as given, with "/" at the end, or empty
    std::string display_dir; // source_dir, or the current folder
    std::string name;        // the matched file name, no folder
    std::string base;        // name up to its first "."
    std::string listing_name, error_name, image_name;
    SWITCHES sw;
    int pass = 1;
    bool statement_compiled = false; // the first statement has been reached (predefined made)
    bool not_optimised = false;
    bool check_debug_formats = false, check_unary = false, check_directives = false;
    int page = -1;
    bool rtc_used = false, ram_used = false;
    std::array<int, limit::ram_size> ram_values{}; // -1: not predefined
    std::vector<DEBUG_RECORD> debugs;

    void start_file();

    // The parts, in the order they are built.
    REPORTER reporter;
    TABLES tables;
    TOKENISER tok;
    SOURCEREADER reader;
    LISTING listing;
    EMITTER emitter;
    SAFETY safety;
    EVALUATOR evaluator;
    OPERANDS operands;
    LETCOMPILER let;
    MUSIC music;
    STATEMENTS statements;
    DIRECTIVES directives;
    ST1CHECK st1;
    DRIVER driver;
};

// Runs the compiler as the program does: the command-line words (without the program name)
// and the program's file name. Returns the exit code.
int compile_run(HOST& host, const std::vector<std::string>& args,
                const std::string& program_path = "kelpmoor");

} // namespace bs1
