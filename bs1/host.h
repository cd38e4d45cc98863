#pragma once
// What the compiler needs of the machine it runs on: the console, the environment, the clock,
// files in folders and starting one outside program. DISKHOST is the real machine; MEMHOST keeps
// everything in memory, so tests and the fuzz target compile without touching the disk.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bs1 {

class HOST {
public:
    virtual ~HOST() = default;

    virtual std::ostream& console() = 0;
    virtual std::optional<std::string> environment(const std::string& name) = 0;
    // The console's date ("MM-DD-YYYY") and time ("HH:MM:SS").
    virtual std::string console_date() = 0;
    virtual std::string console_time() = 0;

    // Paths use "/"; a path without a folder is in the current folder.
    virtual std::string current_directory() = 0;                             // ends with "/"
    virtual std::vector<std::string> list_files(const std::string& dir) = 0; // regular files, names only
    virtual bool file_exists(const std::string& path) = 0;                   // exactly this name
    virtual std::optional<std::string> read_file(const std::string& path) = 0;
    virtual bool write_file(const std::string& path, std::string_view bytes) = 0; // replaces as a whole
    virtual bool remove_file(const std::string& path) = 0;
    virtual bool rename_file(const std::string& from, const std::string& to) = 0;
    virtual bool is_protected(const std::string& path) = 0; // read-only or not a plain file
    virtual bool same_file(const std::string& a, const std::string& b) = 0;

    // Starts a program directly with this argument vector (no shell), its output discarded, and
    // waits for it. Returns its exit code, or -1 when it could not be started.
    virtual int run_program(const std::string& path, const std::vector<std::string>& args) = 0;

    // Helpers on top of the above.
    // Splits "dir/name" (either separator) into the folder with its trailing "/" and the name.
    static std::pair<std::string, std::string> split_path(std::string_view path);
    // Names in dir matching the pattern ("*" and "?"), ignoring case, sorted.
    std::vector<std::string> matches(const std::string& dir, std::string_view pattern);
    // The file of this name whatever its case: the exact name when it exists, else the first
    // match ignoring case. Returns the full path as found.
    std::optional<std::string> find_file(std::string_view path);
    static bool wildcard_match(std::string_view pattern, std::string_view name);
    static bool less_name(const std::string& a, const std::string& b);
};

} // namespace bs1
