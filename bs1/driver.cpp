/*
 * Takes a compile from the argument list to the exit code. The words are sorted into a switch line
 * and one source name, the name is resolved to one file or a series of them, and each file has its
 * old outputs removed, is compiled in one or two passes and gets its listing and any error file.
 * Pass 1 measures the code, and pass 2 uses that length and table address in the header. An early
 * end is a thrown STOP, which compile_run turns into the exit code.
 */
#include "bs1/driver.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
constexpr std::string_view known_switches[] = {"QUIET",  "STRICT", "ENHANCED", "LETFOR",    "64",     "128",
                                               "UNSAFE", "CHECK",  "LICENCE",  "KEEPGOING", "NOTIDY", "?"};

bool plain_word(std::string_view s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}
} // namespace

bool DRIVER::is_switch_word(const std::string& word) {
    // A lone "/" is too short to be a switch and is left as a file name.
    if (word.size() < 2 || word[0] != '/') return false;
    const std::string u = upper_case(word);
    if (u[1] == '$') return true; // "/$MAGIC:..." carries its own value
    // Switches may stand directly behind one another: "/CHECK/QUIET".
    std::vector<std::string> pieces;
    size_t i = 1;
    // The loop runs up to and including the end, so a trailing slash gives an empty piece.
    // "/CHECK/" becomes "CHECK" and "", the empty one is unknown, and the word is taken as a file
    // name.
    while (i <= u.size()) {
        size_t j = u.find('/', i);
        if (j == std::string::npos) j = u.size();
        pieces.push_back(u.substr(i, j - i));
        i = j + 1;
    }
    bool all_known = true;
    for (auto& p : pieces) {
        bool known = false;
        // A known name may carry a value behind a colon, but a longer word does not match:
        // "CHECK:1" is known, "CHECKS" is not.
        for (auto k : known_switches)
            if (p == k || (p.size() > k.size() && p.compare(0, k.size(), k) == 0 && p[k.size()] == ':'))
                known = true;
        all_known = all_known && known;
    }
    if (all_known) return true;
    // One more word of letters and digits is a switch of the user's own (for SWITCH() in the
    // source); anything else, such as /home/me/prog.bs1, is a file name.
    return pieces.size() == 1 && plain_word(pieces[0]);
}

// Searches the upper-case switch line as plain text, so name must include its slash. A space,
// slash or colon has to follow: "/CHECK" is found in "/CHECK/QUIET" but not in "/CHECKS". The
// character added to the line lets its last switch match too.
bool DRIVER::switch_present(std::string_view name) const {
    const std::string s = upper_case(name);
    const std::string& line = c_.switch_line;
    return (line + " ").find(s + " ") != std::string::npos ||
           (line + "/").find(s + "/") != std::string::npos || (line + "/").find(s + ":") != std::string::npos;
}

// Does not return; callers go on as if the failed case were over.
void DRIVER::stop_with(std::string_view text) {
    c_.console() << text << "\n";
    throw STOP{1};
}

void DRIVER::delete_if_exists(const std::string& name) {
    HOST& host = c_.host;
    // Both questions are needed: on the disk host a folder of this name is no existing file, yet
    // it is protected and would block the output.
    if (!host.file_exists(name) && !host.is_protected(name)) return;
    if (host.is_protected(name) || !host.remove_file(name))
        stop_with(std::string(msg::cannot_delete) + name + std::string(msg::cannot_delete_tail));
}

void DRIVER::show_frame() {
    std::ostream& con = c_.console();
    // The box of the DOS console, drawn with the Unicode equivalents of its code page 437
    // characters; each line is ended, since a terminal here need not be 80 columns wide.
    std::string rule;
    for (int i = 0; i < 78; ++i)
        rule += "\u2550";
    const std::string banner(text::banner);
    // The banner must not be longer than 78 characters, or this unsigned subtraction would wrap.
    // One of 40 characters gets 19 spaces on the left, and pad_to fills the right.
    const size_t left = (78 - banner.size()) / 2;
    std::string middle = std::string(left, ' ') + banner;
    pad_to(middle, 78);
    con << "\n";
    con << "\u2554" << rule << "\u2557\n";
    con << "\u2551" << middle << "\u2551\n";
    con << "\u255A" << rule << "\u255D\n";
}

void DRIVER::read_command_line(const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    std::string defaults = trim(c_.host.environment(c_.program_name).value_or(std::string()));
    if (!defaults.empty()) {
        // The defaults go before the first switch, as if typed there.
        auto env_words = split_words(defaults);
        auto at = words.begin();
        // With "prog.bs1 /CHECK" typed and "/QUIET" as default, the words become "prog.bs1 /QUIET
        // /CHECK". A source typed first therefore stays ahead of any file name in the defaults.
        while (at != words.end() && !is_switch_word(*at))
            ++at;
        words.insert(at, env_words.begin(), env_words.end());
    }
    c_.command_line.clear();
    c_.switch_line.clear();
    source_.clear();
    bool have_source = false;
    for (auto& w : words) {
        c_.command_line += (c_.command_line.empty() ? "" : " ") + w;
        if (is_switch_word(w)) {
            c_.switch_line += (c_.switch_line.empty() ? "" : " ") + upper_case(w);
        } else if (!have_source) {
            // The first word that is neither a switch nor blank is the source. Later ones are kept
            // in command_line only.
            source_ = trim(w);
            have_source = !source_.empty();
        }
    }

    // This pair is handled before the source is looked at, so it works without one. It writes the
    // version file and ends with code 0, whereas usage and licence end with 1.
    if (switch_present("/?") && switch_present(text::version_switch)) {
        const std::string file(text::version_file);
        delete_if_exists(file);
        if (!c_.host.write_file(file, std::string(text::version) + "\n"))
            stop_with(std::string(msg::cannot_write) + file);
        throw STOP{0};
    }
    if (source_.empty() || switch_present("/?") || switch_present("/LICENCE")) {
        show_frame();
        std::ostream& con = c_.console();
        if (switch_present("/LICENCE")) {
            for (auto line : text::licence) {
                // A line holding just "." ends the licence text, and "~" stands for a double quote
                // in it.
                if (line == ".") break;
                std::string shown(line);
                for (auto& ch : shown)
                    if (ch == '~') ch = '"';
                con << shown << "\n";
            }
        } else {
            for (auto line : text::usage)
                con << line << "\n";
        }
        throw STOP{1};
    }
}

int DRIVER::compile_run(const std::vector<std::string>& args, const std::string& program_path) {
    try {
        // The defaults variable is named after the program file, without its extension.
        std::string program = HOST::split_path(program_path).second;
        // "abc.exe" gives ABC, while a name whose only dot comes first, such as ".abc", is left
        // whole.
        if (auto dot = program.rfind('.'); dot != std::string::npos && dot > 0) program.erase(dot);
        c_.program_name = upper_case(program.empty() ? std::string(text::program) : program);
        // Date and time as a pair: read again when midnight came between them.
        HOST& host = c_.host;
        std::string date, time;
        for (int tries = 0; tries < 10; ++tries) {
            date = host.console_date();
            time = host.console_time();
            if (host.console_date() == date) break;
        }
        // The console gives month-day-year; the listing wants the year first.
        c_.date = date.size() >= 10 ? date.substr(date.size() - 4) + "-" + date.substr(0, 5) : date;
        c_.time = time;

        read_command_line(args);
        if (!switch_present("/QUIET")) c_.console() << text::banner << "\n\n";
        resolve_and_walk();
        // Zero means that no STOP was thrown. Under /KEEPGOING a file with compile errors does not
        // throw one.
        return 0;
    } catch (const STOP& stop) {
        c_.console().flush();
        return stop.code;
    }
}

void DRIVER::resolve_and_walk() {
    HOST& host = c_.host;
    auto [dir, name] = HOST::split_path(source_);
    c_.source_dir = dir;
    c_.display_dir = dir.empty() ? host.current_directory() : dir;
    c_.wildcard = name.find_first_of("*?") != std::string::npos;

    std::string pattern;
    // The name is tried as typed, then with each extension, and the first hit wins: "prog",
    // "prog.BS1", "prog.BAS". For a wildcard, a hit means at least one matching file.
    for (std::string candidate : {name, name + ".BS1", name + ".BAS"}) {
        bool found =
            c_.wildcard ? !host.matches(dir, candidate).empty() : host.find_file(dir + candidate).has_value();
        if (found) {
            pattern = candidate;
            break;
        }
    }
    if (pattern.empty())
        stop_with(std::string(msg::cannot_find) + dir + name + std::string(msg::cannot_find_ext));

    std::vector<std::string> found;
    if (c_.wildcard) {
        found = host.matches(dir, pattern);
    } else {
        // The search ignores case, so the name is taken from the path found and not from what was
        // typed.
        found.push_back(HOST::split_path(*host.find_file(dir + pattern)).second);
    }
    // Reading the first file now shows that it can be opened before compile_file deletes any
    // outputs.
    if (found.empty() || !host.read_file(dir + found.front()))
        stop_with(std::string(msg::cannot_find) + dir + pattern);

    std::string current = found.front();
    for (;;) {
        c_.name = current;
        compile_file();
        if (!c_.wildcard) break;
        // Compiling may have added files: search again and take the one after this.
        std::string next;
        // The first name greater than the current one is taken, which relies on matches() giving
        // names in less_name order. Since each step moves strictly forward, the walk ends even if
        // files come or go, and a file added earlier in the order is not visited.
        for (auto& f : host.matches(dir, pattern)) {
            if (HOST::less_name(current, f)) {
                next = f;
                break;
            }
        }
        if (next.empty()) break;
        current = next;
    }
}

// One error and two warnings give "1 error detected and 2 warnings given". With 300 bytes used of
// 256, the size part reads "300 bytes used / 44 bytes too many".
std::string DRIVER::result_line() const {
    const int errors = c_.reporter.errors, warnings = c_.reporter.warnings;
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + (n == 1 ? one : many);
    };
    std::string r;
    if (errors == 0) {
        r = "No errors detected";
        if (warnings) r += ", but " + count(warnings, " warning given", " warnings given");
    } else {
        r = count(errors, " error", " errors") + " detected";
        if (warnings) r += " and " + count(warnings, " warning given", " warnings given");
    }
    const int size = c_.emitter.image_size();
    const int used = c_.emitter.code_bytes() + c_.emitter.data_count;
    r += " ( " + count(used, " byte", " bytes") + " used / ";
    if (used > size)
        r += count(used - size, " byte", " bytes") + " too many";
    else
        r += std::to_string(c_.listing.free_percent()) + "% free";
    return r + " )";
}

void DRIVER::compile_file() {
    HOST& host = c_.host;
    std::ostream& con = c_.console();
    c_.start_file();
    const bool check_switch = switch_present("/CHECK");
    // Name and result share one console line only for a wildcard in the current folder without
    // /CHECK.
    const bool inline_result = c_.wildcard && c_.source_dir.empty() && !check_switch;
    if (c_.wildcard) {
        if (inline_result)
            con << "Compiling : " << c_.name;
        else
            con << "Compiling : " << c_.source_dir << c_.name << "\n";
    }
    // An output of the same name as the source would destroy it before it is read.
    const std::string source = c_.source_dir + c_.name;
    for (const std::string& out :
         {c_.listing_name, c_.error_name, c_.image_name, std::string(text::code_obj)}) {
        if (host.same_file(source, out)) {
            if (inline_result) con << "\n";
            con << msg::output_is_source << source << msg::output_is_source_tail << out << "\n";
            if (!switch_present("/KEEPGOING")) throw STOP{1};
            return;
        }
    }
    // Old outputs go first, so a compile that fails cannot leave earlier results looking like new
    // ones.
    delete_if_exists(c_.listing_name);
    delete_if_exists(c_.error_name);
    delete_if_exists(c_.image_name);
    delete_if_exists(std::string(text::code_obj));
    c_.reporter.start_file(c_.display_dir + c_.name);

    SWITCHES& sw = c_.sw;
    // Starting from defaults keeps settings of the previous file out of this one.
    sw = SWITCHES{};
    sw.enhanced = switch_present("/ENHANCED");
    sw.strict = switch_present("/STRICT");
    sw.check = check_switch;
    sw.letfor = switch_present("/LETFOR");
    sw.unsafe = switch_present("/UNSAFE");
    const bool s64 = switch_present("/64"), s128 = switch_present("/128");
    if (s64 && s128) {
        // The error file is written by hand here, because stop_with skips the normal saving at the
        // end.
        host.write_file(c_.error_name, c_.reporter.error_text);
        stop_with(msg::size_switches);
    }
    sw.last_address = s64 ? 63 : s128 ? 127 : 255;
    // Must come after last_address is set, as the image size is taken from the switches.
    c_.emitter.start_file(sw.image_size());

    compile_pass(1);
    // Pass 2 needs the measurements of a pass 1 without errors. The test of c_.pass below makes
    // sure that the analysis sees a finished second pass.
    if (c_.reporter.errors == 0) compile_pass(2);
    if (c_.pass == 2 && c_.reporter.errors == 0 && !sw.strict && !sw.enhanced && !sw.unsafe)
        c_.safety.analyse();
    c_.listing.write_sections();

    const std::string result = result_line();
    c_.listing.line("");
    c_.listing.line(result);
    c_.listing.line("");
    c_.reporter.error_text += "\n" + result + "\n\n";
    const bool clean = c_.reporter.errors == 0 && c_.reporter.warnings == 0;
    if (inline_result && clean) {
        // "Compiling : " is 12 characters long, so an 8-letter name gives column 21. The result is
        // moved out to result_column, with at least one space if the name is already too long.
        const size_t column = 12 + c_.name.size() + 1;
        con << std::string(column < static_cast<size_t>(limit::result_column)
                               ? static_cast<size_t>(limit::result_column) - column
                               : 1,
                           ' ')
            << "- ";
    } else if (c_.wildcard && !inline_result) {
        con << "\n";
    }
    con << result << "\n";

    if (sw.check && c_.reporter.errors == 0) {
        if (c_.st1.check_with_st1()) {
            c_.listing.line(text::validated);
            c_.listing.line("");
        } else if (c_.reporter.errors == 0) {
            c_.reporter.errors = 1;
        }
        if (c_.wildcard) con << "\n";
    }
    // Saved only now, because the check above may add its line to the listing.
    c_.listing.save();
    if (c_.reporter.errors != 0) {
        if (!host.write_file(c_.error_name, c_.reporter.error_text))
            stop_with(std::string(msg::cannot_write) + c_.error_name);
        if (!switch_present("/KEEPGOING")) throw STOP{1};
    }
    c_.tables.clear();
}

// Everything kept per pass is reset before the first field is generated. Both passes must then
// produce fields of the same lengths, or the addresses measured in pass 1 would be wrong in pass
// 2.
void DRIVER::compile_pass(int pass) {
    COMPILER& c = c_;
    EMITTER& e = c.emitter;
    c.pass = pass;
    c.reporter.start_pass();
    e.start_pass();
    c.safety.start_pass();
    c.statements.start_pass();
    c.directives.start_pass();
    c.listing.begin();
    c.ram_values.fill(-1);
    c.debugs.clear();
    c.listing.write_head();

    // The header: the length byte and the address of the GOSUB return table.
    if (pass == 1) {
        // Zeros hold the place of values not yet known; the two fields take 8 and 11 bits in
        // either pass.
        e.gen(-8, 0, "");
        c.listing.line("");
        e.gen(GEN_ADDRESS, 0, "");
    } else {
        // Whole bytes only: 403 bits give 50, or $32, which is stored as 50 XOR 255 = 205.
        const int bytes = first_length_ / 8;
        e.gen(-8, ((bytes & 255) ^ 255), "$" + hex_min(static_cast<unsigned>(bytes), 2) + " XOR $FF");
        c.listing.line("");
        e.gen(GEN_ADDRESS, first_table_start_, "");
    }
    c.listing.line("");

    c.reader.read_source();
    if (!c.tables.predefined_made) c.statements.ensure_predefined();
    c.directives.end_of_source();
    // From here on store() stops reserving room for the return table, since the table itself is
    // about to use that room.
    e.reading_source = false;
    if (c.sw.strict || c.statements.needs_end()) {
        // Marked before the token is generated, so the mark holds the position where END starts.
        c.safety.mark(e.bit_pointer, SAFETY::APPENDED_END);
        e.gen_token(TOKENCODE::END, "END");
    }
    // Taken after any appended END, and also when there is no GOSUB and the table is empty.
    const int table_start = e.bit_pointer;
    if (!e.gosub_returns.empty()) {
        c.listing.line("");
        c.listing.line("");
        c.listing.line("GOSUB Return Address Table");
        c.listing.line("==========================");
        c.listing.line("");
        for (size_t i = 0; i < e.gosub_returns.size(); ++i)
            e.gen(GEN_ADDRESS, e.gosub_returns[i], " (" + std::to_string(i) + ")");
    }
    if (pass == 1) {
        // The length includes the return table, so the header's byte count covers it.
        first_length_ = e.bit_pointer;
        first_table_start_ = table_start;
    }
}

} // namespace bs1
