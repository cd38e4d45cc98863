/*
 * Compiles a source text held in memory and turns the result into strings that tests can compare.
 * compile() does the run and gathers console, files and emitter state into a RUN; first_error,
 * statement_bits and dumped_image each extract one thing from such a result. expect_errors runs a
 * whole table of faulty sources through the same path.
 */
#include "harness.h"

#include "bs1/text.h"

#include <gtest/gtest.h>
#include <sstream>

namespace bs1test {

std::string bits_of(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes)
        out += bs1::bin_digits(b, 8);
    return out;
}

std::string without_blanks(std::string s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ') out += ch;
    return out;
}

RUN compile(const std::string& source, const std::vector<std::string>& switches, bs1::MEMHOST* given) {
    bs1::MEMHOST local;
    bs1::MEMHOST& host = given ? *given : local;
    host.put("PROG.BS1", source);
    std::vector<std::string> args{"PROG"};
    args.insert(args.end(), switches.begin(), switches.end());
    // The compiler is built here rather than through bs1::compile_run because the emitter's bits
    // are read after the run.
    bs1::COMPILER c(host);
    RUN r;
    r.code = c.driver.compile_run(args, "kelpmoor");
    r.console = host.console_text();
    r.listing = host.get("PROG.PRN").value_or("");
    auto err = host.get("PROG.ERR");
    r.has_errors_file = err.has_value();
    r.errors = err.value_or("");
    auto img = host.get("PROG.OBJ");
    r.has_image = img.has_value();
    r.image = img.value_or("");
    r.bit_pointer = c.emitter.bit_pointer;
    r.bits = c.emitter.bits;
    r.files = host.all_files();
    return r;
}

std::string first_error(const RUN& r) {
    // A report line starts with a blank and holds a caret, or stands alone after a blank.
    for (auto& line : bs1::split_lines(r.errors)) {
        // Lines that do not start with a blank, such as the file header and the echoed source, are
        // passed over.
        if (line.empty() || line[0] != ' ') continue;
        auto caret = line.find("^ ");
        return caret == std::string::npos ? bs1::trim(line) : line.substr(caret + 2);
    }
    return "";
}

std::string statement_bits(const std::string& source, const std::vector<std::string>& switches) {
    RUN r = compile(source + "\nEND\n", switches);
    if (r.code != 0) return "ERROR: " + first_error(r);
    // The header's address field holds where the GOSUB table starts, just after the END.
    const std::string& bits = r.bits;
    // The address field is the 11 bits after the first 8, which gives the 19 header bits skipped
    // below.
    int table = std::stoi(bits.substr(8, 11), nullptr, 2);
    bool strict = false;
    for (auto& s : switches)
        strict |= bs1::upper_case(s) == "/STRICT";
    // One END token of 5 bits is cut off, or two under /STRICT. For HIGH 1 the table starts at 19
    // + 9 + 5 = 33, so `end` is 28 and 9 bits are returned.
    int end = table - 5 * (strict ? 2 : 1);
    return bits.substr(19, static_cast<size_t>(end - 19));
}

} // namespace bs1test

namespace bs1test {

std::vector<std::string> quiet(const std::vector<std::string>& extra) {
    std::vector<std::string> sw{"/QUIET"};
    sw.insert(sw.end(), extra.begin(), extra.end());
    return sw;
}

void expect_errors(const std::vector<ERROR_CASE>& cases, bs1::MEMHOST* host) {
    for (auto& c : cases)
        EXPECT_EQ(first_error(compile(c.source, quiet(c.switches), host)), c.error) << c.source;
}

} // namespace bs1test

namespace bs1test {

std::string dumped_image(const std::string& listing) {
    std::string bytes;
    auto at = listing.find("Compiled Image File : ");
    // The listing must contain the heading: substr throws when `at` is npos.
    std::istringstream in(listing.substr(at));
    std::string line;
    std::getline(in, line);
    // Drops the line after the heading; rows follow, with a colon at index 3, until a line of
    // another shape.
    std::getline(in, line);
    while (std::getline(in, line) && line.size() > 4 && line[3] == ':') {
        std::istringstream row(line.substr(4));
        std::string hex;
        while (row >> hex)
            bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
    }
    return bytes;
}

} // namespace bs1test
