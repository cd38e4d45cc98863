/*
 * Feeds a pass with source lines. The open files form a stack that is worked from the top, so a
 * file pushed while a line compiles is read to its end before the including file goes on. Line,
 * number and file name are stored before the statement compiler is called.
 */
#include "bs1/sourcereader.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

std::string SOURCEREADER::expand_tabs(const std::string& raw) {
    std::string out;
    for (char ch : raw) {
        // Tab stops lie every 8 columns: after 3 characters a tab adds 5 spaces, after 8 a full 8.
        if (ch == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += ch;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> SOURCEREADER::lines_of(const std::string& bytes) {
    // Text files from DOS may end with Ctrl-Z, which ends the text there.
    auto end = bytes.find('\x1A');
    return split_lines(end == std::string::npos ? std::string_view(bytes)
                                                : std::string_view(bytes).substr(0, end));
}

bool SOURCEREADER::push(const std::string& shown, const std::string& path) {
    auto bytes = c_.host.read_file(path);
    if (!bytes) return false;
    LEVEL level;
    level.name = shown;
    level.lines = lines_of(*bytes);
    stack_.push_back(std::move(level));
    return true;
}

void SOURCEREADER::read_source() {
    stack_.clear();
    const std::string path = c_.source_dir + c_.name;
    if (!push(c_.display_dir + c_.name, path)) {
        c_.console() << msg::cannot_find << path << "\n";
        throw STOP{1};
    }
    while (!stack_.empty()) {
        LEVEL& top = stack_.back();
        if (top.next >= top.lines.size()) {
            stack_.pop_back();
            continue;
        }
        // All that is needed from top is copied before compile_line, which may push a level and so
        // invalidate the reference.
        line_ = expand_tabs(top.lines[top.next++]);
        number_ = ++top.number;
        file_ = top.name;
        reading_ = true;
        c_.statements.compile_line(line_);
    }
    reading_ = false;
    c_.tok.clear();
}

} // namespace bs1
