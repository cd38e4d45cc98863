#pragma once
// Compiles sources in memory for the tests and gives the outputs back.
#include "bs1/compiler.h"
#include "bs1/memhost.h"
#include "bs1/text.h"

#include <string>
#include <vector>

namespace bs1test {

struct RUN {
    int code = 0;
    std::string console;
    std::string listing; // PROG.PRN
    std::string errors;  // PROG.ERR, empty when there is none
    std::string image;   // PROG.OBJ
    bool has_errors_file = false;
    bool has_image = false;
    int bit_pointer = 0; // at the end of the last pass
    std::string bits;    // the image as "0" and "1"
    std::vector<std::string> files;
};

// Compiles `source` as PROG.BS1 with these command-line words after the name.
RUN compile(const std::string& source, const std::vector<std::string>& switches = {"/QUIET"},
            bs1::MEMHOST* host = nullptr);

// The bits the statements of `source` compile to (after the 19-bit header, before the closing
// END and the GOSUB table), with blanks removed. "ERROR: ..." with the first report when it fails.
std::string statement_bits(const std::string& source, const std::vector<std::string>& switches = {"/QUIET"});
std::string without_blanks(std::string s);

// The first report of the error file (the message with its token), or "" when clean.
std::string first_error(const RUN& r);

std::string bits_of(const std::string& bytes);
// The image as the listing's "Compiled Image" section shows it.
std::string dumped_image(const std::string& listing);

// "/QUIET" and these switches.
std::vector<std::string> quiet(const std::vector<std::string>& extra = {});

// A table of sources and the first error each reports ("" for none), with /QUIET and these switches.
struct ERROR_CASE {
    std::string source;
    std::vector<std::string> switches;
    std::string error;
};
void expect_errors(const std::vector<ERROR_CASE>& cases, bs1::MEMHOST* host = nullptr);

} // namespace bs1test
