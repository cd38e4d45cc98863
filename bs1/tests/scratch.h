#pragma once
// A scratch folder removed after the test, and the program started in it with an argument vector.
#include <filesystem>
#include <string>
#include <vector>

namespace bs1test {

struct SCRATCH {
    std::filesystem::path dir;
    SCRATCH();
    ~SCRATCH();
    void write(const std::string& name, const std::string& text,
               std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_write);
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
    std::vector<std::string> names() const;
};

// Runs the program in `dir` without the KELPMOOR variable; returns its exit code (-1 when a
// signal ended it) and its output. A file-size limit other than 0 applies to the program, which
// starts with SIGXFSZ at its default.
int run_program(const std::filesystem::path& dir, const std::vector<std::string>& args, std::string& output,
                const std::string& program = std::string(QUOR_BIN_DIR) + "/kelpmoor",
                unsigned long file_size_limit = 0);

} // namespace bs1test
