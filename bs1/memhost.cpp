/*
 * Keeps a whole file system in one map from absolute path to contents. The file methods pass their
 * paths through absolute() first, so differing spellings meet at one key. Directories have no
 * entries of their own and exist only as the front part of a path.
 */
#include "bs1/memhost.h"

#include <vector>

namespace bs1 {

// absolute() puts relative names straight after cwd_, so it has to end with a slash.
MEMHOST::MEMHOST(std::string cwd) : cwd_(std::move(cwd)) {
    if (cwd_.empty() || cwd_.back() != '/') cwd_ += '/';
}

// With cwd_ "/work/", the path "..\lib\.\A.BS1" becomes "/lib/A.BS1". Letter case is kept, so
// names differing in case are different files.
std::string MEMHOST::absolute(const std::string& path) const {
    std::string p = path;
    for (auto& ch : p)
        if (ch == '\\') ch = '/';
    if (p.empty() || p[0] != '/') p = cwd_ + p;
    // Fold "." and ".." so that two spellings of one file compare equal.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part == "..") {
            // At the root ".." has nothing to remove and stays there.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (auto& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::optional<std::string> MEMHOST::environment(const std::string& name) {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MEMHOST::list_files(const std::string& dir) {
    std::string d = absolute(dir.empty() ? std::string(".") : dir);
    // The closing slash keeps "/work" from matching "/workshop/a". A further slash in the rest
    // means a deeper directory, which is skipped.
    if (d.back() != '/') d += '/';
    std::vector<std::string> names;
    for (auto& [path, bytes] : files_) {
        if (path.size() > d.size() && path.compare(0, d.size(), d) == 0 &&
            path.find('/', d.size()) == std::string::npos)
            names.push_back(path.substr(d.size()));
    }
    return names;
}

bool MEMHOST::file_exists(const std::string& path) {
    return files_.count(absolute(path)) != 0;
}

std::optional<std::string> MEMHOST::read_file(const std::string& path) {
    return get(path);
}

std::optional<std::string> MEMHOST::get(const std::string& path) const {
    auto it = files_.find(absolute(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

bool MEMHOST::write_file(const std::string& path, std::string_view bytes) {
    std::string p = absolute(path);
    if (protected_.count(p)) return false;
    files_[p] = std::string(bytes);
    return true;
}

bool MEMHOST::remove_file(const std::string& path) {
    return files_.erase(absolute(path)) != 0;
}

bool MEMHOST::rename_file(const std::string& from, const std::string& to) {
    auto it = files_.find(absolute(from));
    if (it == files_.end()) return false;
    // The contents are taken out before the old entry is erased, so renaming a file to itself
    // keeps it; an existing target is replaced.
    std::string bytes = std::move(it->second);
    files_.erase(it);
    files_[absolute(to)] = std::move(bytes);
    return true;
}

bool MEMHOST::is_protected(const std::string& path) {
    return protected_.count(absolute(path)) != 0;
}

// Two equal paths do not count as the same file while nothing is stored there.
bool MEMHOST::same_file(const std::string& a, const std::string& b) {
    return file_exists(a) && absolute(a) == absolute(b);
}

int MEMHOST::run_program(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    // The call is recorded even when no program is set and -1 is returned.
    runs.push_back(argv);
    if (!program) return -1;
    return program(*this, path, args);
}

std::vector<std::string> MEMHOST::all_files() const {
    std::vector<std::string> names;
    for (auto& [path, bytes] : files_)
        names.push_back(path);
    return names;
}

} // namespace bs1
