/*
 * Runs the outside compiler on the same source and compares its image with ours, returning true
 * only when all 256 bytes agree. A chain of early exits comes first, for settings that rule the
 * comparison out, a missing image or program, and another image size; each prints its reason and
 * returns false.
 */
#include "bs1/st1check.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

bool ST1CHECK::check_with_st1() {
    HOST& host = c_.host;
    std::ostream& con = c_.console();
    con << "\n";
    if (c_.check_debug_formats || c_.check_unary || c_.check_directives) {
        con << msg::cannot_check_source << "\n";
        if (c_.check_debug_formats) con << msg::st1_debug << "\n";
        if (c_.check_unary) con << msg::st1_unary << "\n";
        if (c_.check_directives) con << msg::st1_directives << "\n";
        return false;
    }
    if (!host.file_exists(c_.image_name)) {
        con << msg::cannot_check_no << c_.image_name << msg::cannot_check_no_tail << "\n";
        return false;
    }
    auto program = host.find_file(std::string(text::st1_program));
    if (!program) {
        con << msg::cannot_check_st1 << "\n";
        return false;
    }
    if (c_.sw.image_size() != 256) {
        con << msg::cannot_check_size << "\n";
        return false;
    }
    const std::string theirs_name(text::st1_image);
    // An image left by an earlier run would otherwise pass for this run's result if the program
    // writes none.
    c_.driver.delete_if_exists(theirs_name);
    // Started directly with its arguments: a file name can never become shell syntax. It is
    // given the source as it was compiled, with its folder.
    std::string path = *program;
    if (path.find('/') == std::string::npos) path = "./" + path;
    host.run_program(path, {"/o" + theirs_name, c_.source_dir + c_.name});
    con << "\n\n";
    auto theirs = host.read_file(theirs_name);
    if (!theirs) {
        con << msg::st1_no_image << "\n";
        return false;
    }
    std::string ours = host.read_file(c_.image_name).value_or(std::string());
    if (!c_.driver.switch_present("/NOTIDY")) host.remove_file(theirs_name);
    const size_t n = 256;
    auto byte_at = [](const std::string& s, size_t i) -> int {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : -1;
    };
    // Both sizes are tested first because byte_at gives -1 past the end of either string, so two
    // short images could compare equal there.
    bool same = theirs->size() >= n && ours.size() >= n;
    for (size_t i = 0; same && i < n; ++i)
        same = byte_at(*theirs, i) == byte_at(ours, i);
    if (same) {
        con << msg::st1_match << "\n";
        return true;
    }
    con << msg::st1_mismatch;
    // A byte missing from a short file is shown as "--".
    auto shown = [](int b) { return b < 0 ? std::string("--") : hex_digits(static_cast<unsigned>(b), 2); };
    int differences = 0;
    for (size_t i = 0; i < n; ++i) {
        int a = byte_at(*theirs, i), b = byte_at(ours, i);
        if (a == b) continue;
        ++differences;
        // At most 21 differences are listed. The 22nd prints the closing message instead and ends
        // the loop, and the line break after the loop is then left out.
        if (differences == 22) {
            con << msg::st1_more << "\n";
            break;
        }
        con << "\n" << hex_digits(i, 2) << msg::st1_generated << shown(a) << msg::st1_ours << shown(b);
    }
    if (differences < 22) con << "\n";
    return false;
}

} // namespace bs1
