/*
 * Declares the host that works directly on the operating system, so code written against HOST
 * reaches actual files and processes. It has no data members, so there is nothing to set up before
 * a call. Failures are told through return values: an empty optional, false, or -1 from
 * run_program.
 */
#pragma once
// The real machine: the process's console, environment, clock and current folder.
#include "bs1/host.h"

namespace bs1 {

class DISKHOST : public HOST {
public:
    std::ostream& console() override;
    std::optional<std::string> environment(const std::string& name) override;
    std::string console_date() override;
    std::string console_time() override;
    std::string current_directory() override;
    std::vector<std::string> list_files(const std::string& dir) override;
    bool file_exists(const std::string& path) override;
    std::optional<std::string> read_file(const std::string& path) override;
    bool write_file(const std::string& path, std::string_view bytes) override;
    bool remove_file(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool is_protected(const std::string& path) override;
    bool same_file(const std::string& a, const std::string& b) override;
    int run_program(const std::string& path, const std::vector<std::string>& args) override;
};

} // namespace bs1
