#pragma once
// A machine in memory: files in a map, a fixed clock, a console that collects its text and an
// outside program that is a function. Tests and the fuzz target compile through it.
#include "bs1/host.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace bs1 {

class MEMHOST : public HOST {
public:
    explicit MEMHOST(std::string cwd = "/work/");

    std::ostream& console() override { return out_; }
    std::optional<std::string> environment(const std::string& name) override;
    std::string console_date() override { return date; }
    std::string console_time() override { return time; }
    std::string current_directory() override { return cwd_; }
    std::vector<std::string> list_files(const std::string& dir) override;
    bool file_exists(const std::string& path) override;
    std::optional<std::string> read_file(const std::string& path) override;
    bool write_file(const std::string& path, std::string_view bytes) override;
    bool remove_file(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool is_protected(const std::string& path) override;
    bool same_file(const std::string& a, const std::string& b) override;
    int run_program(const std::string& path, const std::vector<std::string>& args) override;

    // Setting up and looking at the machine.
    void put(const std::string& path, std::string bytes) { files_[absolute(path)] = std::move(bytes); }
    std::optional<std::string> get(const std::string& path) const;
    void protect(const std::string& path) { protected_.insert(absolute(path)); }
    std::string console_text() const { return out_.str(); }
    std::vector<std::string> all_files() const;
    std::string absolute(const std::string& path) const;

    std::string date = "01-02-2024";
    std::string time = "12:34:56";
    std::map<std::string, std::string> env;
    std::function<int(MEMHOST&, const std::string&, const std::vector<std::string>&)> program;
    std::vector<std::vector<std::string>> runs; // argument vectors of the programs started

private:
    std::string cwd_;
    std::map<std::string, std::string> files_;
    std::set<std::string> protected_;
    std::ostringstream out_;
};

} // namespace bs1
