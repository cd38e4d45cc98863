#pragma once
// The compiler driver: the command line with its default switches from the environment, the
// banner, usage and notice, the source names with wildcards, and the compile of each file.
#include <string>
#include <string_view>
#include <vector>

namespace bs1 {

class COMPILER;

class DRIVER {
public:
    explicit DRIVER(COMPILER& c) : c_(c) {}

    int compile_run(const std::vector<std::string>& args, const std::string& program_path);
    void read_command_line(const std::vector<std::string>& args);
    bool switch_present(std::string_view name) const;
    void compile_file();
    void compile_pass(int pass);
    void delete_if_exists(const std::string& name);
    std::string result_line() const;

    // Whether a command-line word is a switch (and not a file name that starts with "/").
    static bool is_switch_word(const std::string& word);
    const std::string& source_argument() const { return source_; }

private:
    void show_frame();
    void resolve_and_walk();
    void stop_with(std::string_view text);

    COMPILER& c_;
    std::string source_;
    int first_length_ = 0;      // L: the bit pointer at the end of pass 1
    int first_table_start_ = 0; // where pass 1 put the GOSUB return table
};

} // namespace bs1
