#include "bs1/compiler.h"

namespace bs1 {

COMPILER::COMPILER(HOST& h)
    : host(h), reporter(*this), tables(*this), tok(*this), reader(*this), listing(*this), emitter(*this),
      safety(*this), evaluator(*this), operands(*this), let(*this), music(*this), statements(*this),
      directives(*this), st1(*this), driver(*this) {
    ram_values.fill(-1);
}

void COMPILER::fail(std::string_view message) {
    reporter.report(message);
    throw LINE_ABORT{};
}

void COMPILER::start_file() {
    auto dot = name.find('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    listing_name = base + ".PRN";
    error_name = base + ".ERR";
    image_name = base + ".OBJ";
    pass = 1;
    statement_compiled = false;
    not_optimised = false;
    check_debug_formats = check_unary = check_directives = false;
    page = -1;
    rtc_used = ram_used = false;
    ram_values.fill(-1);
    debugs.clear();
    tables.clear();
    statements.start_file();
}

int compile_run(HOST& host, const std::vector<std::string>& args, const std::string& program_path) {
    COMPILER compiler(host);
    return compiler.driver.compile_run(args, program_path);
}

} // namespace bs1
