#pragma once
// The source reader: the lines of the source file and of included files, tabs expanded,
// numbered for the listing and the error reports.
#include <string>
#include <vector>

namespace bs1 {

class COMPILER;

class SOURCEREADER {
public:
    explicit SOURCEREADER(COMPILER& c) : c_(c) {}

    void read_source(); // the line loop of a pass
    // Opens an included file as the next level; false when it cannot be read.
    bool push(const std::string& shown, const std::string& path);
    int levels() const { return static_cast<int>(stack_.size()); }

    bool reading() const { return reading_; }
    int line_number() const { return number_; }
    const std::string& line_text() const { return line_; }
    const std::string& file_name() const { return file_; }

    static std::string expand_tabs(const std::string& raw);
    static std::vector<std::string> lines_of(const std::string& bytes);

private:
    struct LEVEL {
        std::string name;
        std::vector<std::string> lines;
        size_t next = 0;
        int number = 0;
    };
    COMPILER& c_;
    std::vector<LEVEL> stack_;
    bool reading_ = false;
    std::string line_;
    std::string file_;
    int number_ = 0;
};

} // namespace bs1
