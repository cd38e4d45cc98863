#include "core/pathutil.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/winbase.h"

namespace {
char* put(char* out, size_t size, const std::string& s) {
    if (!out || size == 0) return nullptr;
    if (s.size() + 1 > size) {
        out[0] = '\0';
        return nullptr;
    }
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

std::string current_folder() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// A path taken apart for make_relative_path: its drive letter (0 for none), whether the rest is
// rooted, and its components.
struct PATHPARTS {
    char drive = 0;
    bool rooted = false;
    std::vector<std::string> parts;
};

PATHPARTS take_apart(const std::string& path) {
    PATHPARTS p;
    size_t at = 0;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        p.drive = path[0];
        at = 2;
    }
    p.rooted = at < path.size() && (path[at] == '/' || path[at] == '\\');
    std::string part;
    for (size_t i = at; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (!part.empty()) p.parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return p;
}
} // namespace

int make_relative_path(char* out, size_t size, const char* base, int base_is_file, const char* target,
                       int target_is_file, int add_dot) {
    if (out == nullptr || size == 0) return 0;
    const std::string base_text = base != nullptr && *base ? base : current_folder();
    const std::string target_text = target != nullptr && *target ? target : current_folder();
    PATHPARTS from = take_apart(base_text), to = take_apart(target_text);
    if (from.drive != to.drive || !from.rooted || !to.rooted) {
        put(out, size, target_text);
        return 0;
    }
    if (base_is_file && !from.parts.empty()) from.parts.pop_back();
    std::string file;
    if (target_is_file && !to.parts.empty()) {
        file = to.parts.back();
        to.parts.pop_back();
    }
    size_t shared = 0;
    while (shared < from.parts.size() && shared < to.parts.size() && from.parts[shared] == to.parts[shared])
        ++shared;
    std::string relative;
    for (size_t i = shared; i < from.parts.size(); ++i)
        relative += "../";
    for (size_t i = shared; i < to.parts.size(); ++i)
        relative += to.parts[i] + "/";
    if (relative.empty() && add_dot) relative = file.empty() ? "." : "./";
    relative += file;
    if (put(out, size, relative) == nullptr) {
        put(out, size, target_text);
        return 0;
    }
    return 1;
}

int create_directory_path(const char* path) {
    if (path == nullptr) return 0;
    std::string text = path;
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))
        text.erase(0, 2);
    for (char& c : text)
        if (c == '\\') c = '/';
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text.empty()) return 0;
    // Each prefix up to a separator, then the whole path; the root itself is never made.
    for (size_t at = text.find('/', 1);; at = text.find('/', at + 1)) {
        const std::string folder = at == std::string::npos ? text : text.substr(0, at);
        if (!folder.empty() && folder.back() != '/' && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            break;
        if (at == std::string::npos) break;
    }
    struct stat st;
    return stat(text.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

const char* path_file_name(const char* path) {
    if (!path) return "";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (path_is_separator(*p)) name = p + 1;
    return name;
}

char* path_file_part(char* out, size_t size, const char* path) {
    return put(out, size, path_file_name(path));
}

const char* path_ext(const char* path) {
    const char* name = path_file_name(path);
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : name + std::strlen(name);
}

char* path_dir(char* out, size_t size, const char* path) {
    const char* name = path_file_name(path);
    std::string dir(path ? path : "", static_cast<size_t>(name - (path ? path : name)));
    // Drop the separator before the name, except a root's or a drive's.
    if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\') && dir[dir.size() - 2] != ':')
        dir.pop_back();
    return put(out, size, dir);
}

char* path_join(char* out, size_t size, const char* folder, const char* name) {
    std::string f = folder ? folder : "";
    size_t semi = f.find(';');
    if (semi != std::string::npos) f.resize(semi);
    std::string n = name ? name : "";
    if (f.empty()) return put(out, size, n);
    if (!path_is_separator(f.back())) f += '/';
    return put(out, size, f + n);
}

char* path_default_ext(char* out, size_t size, const char* path, const char* ext) {
    std::string p = path ? path : "";
    if (!*path_ext(p.c_str()) && ext && *ext) p += std::string(".") + (ext[0] == '.' ? ext + 1 : ext);
    return put(out, size, p);
}

char* path_set_ext(char* out, size_t size, const char* path, const char* ext) {
    std::string p = path ? path : "";
    p.resize(static_cast<size_t>(path_ext(p.c_str()) - p.c_str()));
    if (ext && *ext) p += std::string(".") + (ext[0] == '.' ? ext + 1 : ext);
    return put(out, size, p);
}

char* path_base_name(char* out, size_t size, const char* path) {
    const char* name = path_file_name(path);
    return put(out, size, std::string(name, static_cast<size_t>(path_ext(name) - name)));
}

char* path_strip_ext(char* out, size_t size, const char* path) {
    std::string p = path ? path : "";
    p.resize(static_cast<size_t>(path_ext(p.c_str()) - p.c_str()));
    return put(out, size, p);
}

int path_is_absolute(const char* path) {
    if (!path) return 0;
    if (path[0] == '/' || path[0] == '\\') return 1;
    return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
}

int path_is_unc(const char* path) {
    return path && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

char* parse_file_path(char* out, size_t size, const char* file_name, int) {
    if (!file_name || !*file_name) {
        put(out, size, "");
        return nullptr;
    }
    std::string p = file_name;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p[0] != '/') p = current_folder() + "/" + p;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string r;
    for (const std::string& part : parts)
        r += "/" + part;
    return put(out, size, r.empty() ? "/" : r);
}

char* path_resolve(char* out, size_t size, const char* base_folder, const char* path) {
    std::string p = path ? path : "";
    if (!path_is_absolute(p.c_str())) {
        std::string base = base_folder && *base_folder ? base_folder : current_folder();
        if (!path_is_separator(base.back())) base += '/';
        p = base + p;
    }
    return parse_file_path(out, size, p.c_str());
}

char* companion_path(char* out, size_t size, const char* path, const char* prefix, const char* ext) {
    char dir[4096], renamed[4096];
    std::string name = std::string(prefix ? prefix : "") + path_file_name(path);
    if (!path_dir(dir, path) || !path_set_ext(renamed, name.c_str(), ext)) {
        put(out, size, "");
        return nullptr;
    }
    std::string d = dir;
    if (d.empty()) return put(out, size, renamed);
    return path_join(out, size, d.c_str(), renamed);
}

char* shorten_path(char* out, size_t n, const char* path) {
    std::string p = path ? path : "";
    if (n == 0) return nullptr;
    size_t room = n - 1;
    if (p.size() < n) return put(out, n, p);
    if (room <= 4) return put(out, n, std::string("...").substr(0, room));
    const char* name = path_file_name(p.c_str());
    std::string file = name;
    std::string head;
    // The first component with its separator ("C:\", "/home/", "a\").
    size_t first = p.find_first_of("/\\", p[0] == '/' || p[0] == '\\' ? 1 : 0);
    if (first != std::string::npos && p.c_str() + first + 1 <= name) head = p.substr(0, first + 1);
    std::string mid = "...";
    if (!head.empty() && head.size() + mid.size() + 1 + file.size() <= room) {
        std::string tail = p.substr(head.size());
        size_t keep = room - head.size() - mid.size();
        tail = tail.substr(tail.size() - keep);
        // Start the tail at a separator when one is in it, so no folder name is cut.
        size_t sep = tail.find_first_of("/\\");
        if (sep != std::string::npos && tail.size() - sep >= file.size() + 1)
            tail = tail.substr(sep);
        else
            tail = "/" + file;
        return put(out, n, head + mid + tail);
    }
    if (file.size() <= room) return put(out, n, file);
    return put(out, n, file.substr(0, room - 3) + "...");
}

bool path_search_find(const char* path_list, const char* file_name, std::string& found) {
    if (!file_name || !*file_name) return false;
    if (find_file_nocase(file_name, found)) return true;
    std::string list = path_list ? path_list : "";
    size_t start = 0;
    while (start < list.size()) {
        size_t semi = list.find(';', start);
        std::string dir = list.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        start = semi == std::string::npos ? list.size() : semi + 1;
        if (dir.empty()) continue;
        for (char& c : dir)
            if (c == '\\') c = '/';
        if (dir.back() != '/' && dir.back() != ':') dir += '/';
        if (find_file_nocase((dir + file_name).c_str(), found)) return true;
    }
    return false;
}

std::FILE* path_search_open(const char* path_list, const char* file_name, const char* mode, int create) {
    if (!file_name || !*file_name) return nullptr;
    std::string found;
    if (path_search_find(path_list, file_name, found)) return std::fopen(found.c_str(), mode);
    return create ? std::fopen(file_name, mode) : nullptr;
}
