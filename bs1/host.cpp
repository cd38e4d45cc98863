/*
 * Looks up files regardless of case on top of the virtual list_files and file_exists: find_file
 * splits the path, tries the exact name, and otherwise takes the first name from matches, which
 * filters with wildcard_match and sorts.
 */
#include "bs1/host.h"

#include <algorithm>

namespace bs1 {

namespace {
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::pair<std::string, std::string> HOST::split_path(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    auto cut = p.rfind('/');
    if (cut == std::string::npos) return {"", p};
    return {p.substr(0, cut + 1), p.substr(cut + 1)};
}

bool HOST::wildcard_match(std::string_view pattern, std::string_view name) {
    // Iterative glob with backtracking to the last "*": linear enough for file names.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // The "*" swallows one more character and matching resumes after it. With A*B against
            // AXBYB the first B leads nowhere, so n returns to mark and the last B is tried.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool HOST::less_name(const std::string& a, const std::string& b) {
    auto key = [](const std::string& s) {
        std::string u(s);
        std::transform(u.begin(), u.end(), u.begin(), upper);
        return u;
    };
    std::string ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    // Names equal but for case are ordered by their bytes, so that find_file picks the same one
    // whatever order list_files gives.
    return a < b;
}

std::vector<std::string> HOST::matches(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> found;
    for (auto& name : list_files(dir))
        if (wildcard_match(pattern, name)) found.push_back(name);
    std::sort(found.begin(), found.end(), less_name);
    return found;
}

std::optional<std::string> HOST::find_file(std::string_view path) {
    auto [dir, name] = split_path(path);
    if (name.empty()) return std::nullopt;
    if (file_exists(dir + name)) return dir + name;
    // matches would read these characters as wildcards and could return some other file.
    if (name.find_first_of("*?") != std::string::npos) return std::nullopt;
    auto found = matches(dir, name);
    if (found.empty()) return std::nullopt;
    return dir + found.front();
}

} // namespace bs1
