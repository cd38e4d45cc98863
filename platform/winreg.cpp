/*
 * Keeps typed values in a tree of keys under four fixed roots, stored as one text file and served
 * through registry-style calls. Each public function takes store_lock first. Reading calls turn
 * the handle into a path, let refresh() re-read the file if its stamp changed, and walk the tree
 * from the root. Changing calls do the same while holding a WRITELOCK, taken before refresh(), so
 * that what other processes wrote is read in before save() writes the whole tree back.
 */
#include "platform/winreg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/winbase.h"

namespace {
// The calls (split_sub_key, RegSetValueEx) and the file reader (unescape_key, parse_value_line)
// must keep the same name limits: a longer name let in by a call would be written and then make
// the next read report damage.
constexpr size_t max_key_name = 255;
constexpr size_t max_value_name = 16383;
// Keys below a root; a file with deeper keys is damaged (so walking, writing and freeing the
// tree never recurse further than this).
constexpr size_t max_key_depth = 64;
// A larger file is not read at all: refresh() marks it damaged and the tree stays empty.
constexpr long max_file_size = 64L * 1024 * 1024;
const char* const file_header = "QUOR REGISTRY 1";

// The bytes stay as the caller gave them, so a string's terminating NUL is part of data and counts
// in its size. A pointer to a value holds only until the node's vector of values grows or shrinks.
struct REGVALUE {
    std::string name;
    DWORD type;
    std::string data;
};

// Names compare without regard to case, in ASCII (the same in every locale).
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Gives -1, 0 or 1. Bytes compare as unsigned, so those from 0x80 up sort after ASCII. A name that
// begins another comes first: "ab" and "ABC" agree for two letters, then the length gives -1.
// REGNODE::subkeys is kept in this order.
int compare_names(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(fold(a[i])), y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
// Two names have the same folded form exactly when compare_names() gives 0, which lets READKEYS
// use it as a hash key.
std::string folded(const std::string& s) {
    std::string out(s);
    for (char& c : out)
        c = fold(c);
    return out;
}

// Sub-keys are held through unique_ptr, so a node keeps its address while the vector around it
// grows or is sorted; walk() and READKEYS rely on that. Lookup is a binary search and needs
// subkeys in compare_names() order. While a file is being read that order may be broken, until
// READKEYS::settle() restores it.
struct REGNODE {
    std::string name;
    std::vector<REGVALUE> values;                  // in the order they were made
    std::vector<std::unique_ptr<REGNODE>> subkeys; // in name order

    REGNODE* find(const std::string& n) {
        auto it = lower(n);
        return it != subkeys.end() && compare_names((*it)->name, n) == 0 ? it->get() : nullptr;
    }
    // The caller must know that the name is absent, as walk() does after find(); otherwise a
    // second node of that name would go in beside the first. The caller's spelling is kept.
    REGNODE* add(const std::string& n) {
        auto node = std::make_unique<REGNODE>();
        node->name = n;
        return subkeys.insert(lower(n), std::move(node))->get();
    }
    REGVALUE* value(const char* n) {
        const std::string name(n);
        for (auto& v : values)
            if (compare_names(v.name, name) == 0) return &v;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<REGNODE>>::iterator lower(const std::string& n) {
        return std::lower_bound(subkeys.begin(), subkeys.end(), n, [](const auto& k, const std::string& s) {
            return compare_names(k->name, s) < 0;
        });
    }
};

// In the same order as roots[] and the numbers from root_index(). These texts begin the key
// headings of the file and must match exactly, case included, when it is read.
const char* const root_names[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                   "HKEY_USERS"};

// What an HKEY of an opened key points at. It holds a path and no REGNODE pointer, because
// refresh() may free the whole tree between two calls. If the key is deleted the handle stays
// valid but finds nothing, and it works again once the key is made anew.
struct REGHANDLE {
    int root;
    std::vector<std::string> path;
    REGSAM access;
};

// dev and ino show that another file took the place of the one read, size and mtime that it was
// rewritten. A difference in any of them makes refresh() read again.
struct FILESTAMP {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1; // -1: no file
    bool regular = false;
    struct timespec mtime {};
    bool operator==(const FILESTAMP& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// Guards the variables below. The helpers in this namespace do not take it themselves; the public
// functions hold it when they call them.
std::recursive_mutex store_lock;
std::string override_path;
std::string loaded_path;
// False makes the next refresh() read the file whatever its stamp. That is how save() drops a
// change already made in the tree when it could not be written.
bool loaded = false;
// The file could not be opened or not fully understood. The tree then holds what could be read,
// and the next save() moves the file aside before writing.
bool damaged = false;
bool unusable = false;
FILESTAMP loaded_stamp;
REGNODE roots[4];
std::vector<REGHANDLE*> handles;

std::string default_path() {
    // A relative path in either variable is ignored. With neither usable the path is empty:
    // reading then sees an empty tree, and save() answers ERROR_PATH_NOT_FOUND.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config == '/') return std::string(config) + "/quor/registry";
    if (home && *home == '/') return std::string(home) + "/.config/quor/registry";
    return std::string();
}

std::string current_path() {
    return override_path.empty() ? default_path() : override_path;
}

FILESTAMP stamp_of(const std::string& path) {
    FILESTAMP s;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
        s.regular = S_ISREG(st.st_mode);
    }
    return s;
}

// The terminating NUL gives -1 too, so callers that test two digits in a row stop at the end of
// the text and do not read past it.
int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void put_hex_byte(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

// Control characters become \x and two digits, so a name or text cannot break its line in the
// file: a newline is written \x0a. Bytes from 0x80 up pass unchanged.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            put_hex_byte(out, c);
        } else
            out.push_back(ch);
    }
    return out + "\"";
}

// Reads a quoted text at p; false when it is malformed.
bool unquote(const char*& p, std::string& out) {
    // On success p is left just after the closing quote, where parse_value_line() looks for '=' or
    // the end of the line. On failure p and out may be left part-way.
    if (*p != '"') return false;
    ++p;
    out.clear();
    while (*p && *p != '"') {
        if (*p == '\\') {
            if (p[1] == '\\' || p[1] == '"') {
                out.push_back(p[1]);
                p += 2;
            } else if (p[1] == 'x' && hexval(p[2]) >= 0 && hexval(p[3]) >= 0) {
                out.push_back(static_cast<char>(hexval(p[2]) * 16 + hexval(p[3])));
                p += 4;
            } else
                return false;
        } else
            out.push_back(*p++);
    }
    if (*p != '"') return false;
    ++p;
    return true;
}

// The escape sign is % because a backslash separates the names in a heading: "50%" is written
// "50%25". A ']' needs no escape, since parse() strips only the last character of the line.
std::string escape_key(const std::string& s) {
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '%' || c < 0x20 || c == 0x7F) {
            out.push_back('%');
            put_hex_byte(out, c);
        } else
            out.push_back(ch);
    }
    return out;
}

bool unescape_key(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // Both digits must lie inside the name. In "a%4" the % is at 1 and the length is 3, so
            // 1 + 2 >= 3 and the name is refused.
            if (i + 2 >= s.size() || hexval(s[i + 1]) < 0 || hexval(s[i + 2]) < 0) return false;
            out.push_back(static_cast<char>(hexval(s[i + 1]) * 16 + hexval(s[i + 2])));
            i += 2;
        } else
            out.push_back(s[i]);
    }
    // Empty names are refused, so a heading with two backslashes in a row counts as damage,
    // whereas split_sub_key() skips the empty part.
    return !out.empty() && out.size() <= max_key_name;
}

// prefix is the path of this node, already escaped. If HKEY_USERS\a has no values and only the
// sub-key b, just [HKEY_USERS\a\b] is written, and reading that line makes a on the way to b.
void write_node(std::string& out, const std::string& prefix, const REGNODE& node) {
    // A key without values shows through its sub-keys; only an empty leaf needs its own line.
    if (!node.values.empty() || node.subkeys.empty()) out += "[" + prefix + "]\n";
    for (const REGVALUE& v : node.values) {
        out += v.name.empty() ? std::string("@") : quote(v.name);
        out += '=';
        // Only a REG_SZ with a single NUL, at its end, takes the quoted form, because
        // parse_value_line() adds exactly that NUL back. The bytes 68 69 00 become "hi"; 68 69
        // without the NUL become hex(1):68,69, so the value is read back byte for byte.
        bool plain_string = v.type == REG_SZ && !v.data.empty() && v.data.back() == '\0' &&
                            v.data.find('\0') == v.data.size() - 1;
        if (plain_string)
            out += quote(v.data.substr(0, v.data.size() - 1));
        else if (v.type == REG_DWORD && v.data.size() == 4) {
            // The first byte is the lowest: 78 56 34 12 is written dword:12345678. The casts to
            // unsigned keep bytes from 0x80 up from spreading their sign into the higher ones.
            uint32_t x = static_cast<unsigned char>(v.data[0]) |
                         (static_cast<unsigned char>(v.data[1]) << 8) |
                         (static_cast<unsigned char>(v.data[2]) << 16) |
                         (static_cast<uint32_t>(static_cast<unsigned char>(v.data[3])) << 24);
            char buf[20];
            std::snprintf(buf, sizeof buf, "dword:%08x", x);
            out += buf;
        } else {
            // The type goes along as a decimal number, so a value of a type unknown here, or a
            // REG_DWORD that is not four bytes long, also survives writing and reading.
            if (v.type == REG_BINARY)
                out += "hex:";
            else
                out += "hex(" + std::to_string(v.type) + "):";
            for (size_t i = 0; i < v.data.size(); ++i) {
                if (i) out.push_back(',');
                put_hex_byte(out, static_cast<unsigned char>(v.data[i]));
            }
        }
        out += '\n';
    }
    for (const auto& k : node.subkeys)
        write_node(out, prefix + "\\" + escape_key(k->name), *k);
}

std::string serialise() {
    std::string out = std::string(file_header) + "\n";
    for (int r = 0; r < 4; ++r)
        if (!roots[r].values.empty() || !roots[r].subkeys.empty()) write_node(out, root_names[r], roots[r]);
    return out;
}

// Appends the value a line gives; a value named twice is settled once the whole file is read.
bool parse_value_line(const char* p, REGNODE* node) {
    // Built apart from the node and added only when the whole line has been accepted, so a bad
    // line leaves no half-made value behind.
    REGVALUE v;
    if (*p == '@') {
        ++p;
    } else if (!unquote(p, v.name) || v.name.size() > max_value_name)
        return false;
    if (*p++ != '=') return false;
    if (*p == '"') {
        if (!unquote(p, v.data) || *p) return false;
        v.type = REG_SZ;
        v.data.push_back('\0');
    } else if (!std::strncmp(p, "dword:", 6)) {
        p += 6;
        char* end = nullptr;
        errno = 0;
        unsigned long x = std::strtoul(p, &end, 16);
        // unsigned long can be wider than 32 bits, in which case nine digits would not set errno;
        // hence the separate range test.
        if (end == p || *end || errno || x > 0xFFFFFFFFul) return false;
        v.type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            v.data.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
    } else {
        if (!std::strncmp(p, "hex:", 4)) {
            v.type = REG_BINARY;
            p += 4;
        } else if (!std::strncmp(p, "hex(", 4)) {
            char* end = nullptr;
            errno = 0;
            unsigned long t = std::strtoul(p + 4, &end, 10);
            if (end == p + 4 || errno || t > 0xFFFFFFFFul || std::strncmp(end, "):", 2) != 0) return false;
            v.type = static_cast<DWORD>(t);
            p = end + 2;
        } else
            return false;
        // Nothing after the colon is a value of no bytes, which is also how write_node() writes
        // one.
        while (*p) {
            if (hexval(p[0]) < 0 || hexval(p[1]) < 0) return false;
            v.data.push_back(static_cast<char>(hexval(p[0]) * 16 + hexval(p[1])));
            p += 2;
            if (*p == ',')
                ++p;
            else if (*p)
                return false;
        }
    }
    node->values.push_back(std::move(v));
    return true;
}

// The keys met while reading a file, by parent and name without regard to case: a file of
// many keys is read in time proportional to its size. Keys are appended as they come and put
// in name order at the end; a value named twice in a key keeps its first place and its last
// content.
class READKEYS {
public:
    // Finds or makes the key with one hash lookup. A parent that gains a sub-key is noted in
    // touched_, since appending may break its name order.
    REGNODE* child(REGNODE* parent, const std::string& name) {
        auto [it, added] = known_.try_emplace(KEY{parent, folded(name)}, nullptr);
        if (added) {
            auto node = std::make_unique<REGNODE>();
            node->name = name;
            it->second = node.get();
            parent->subkeys.push_back(std::move(node));
            touched_.insert(parent);
        }
        return it->second;
    }
    // Notes a key whose heading was read. Without this, a key with values but no sub-keys would
    // not be in touched_ and its repeated values would stay.
    void finish(REGNODE* node) { touched_.insert(node); }
    // Name order and single values in every key that was read.
    void settle() {
        // Must run before the tree is searched, as REGNODE::find() needs the order. A file from
        // serialise() is in order already and costs only the is_sorted() pass.
        for (REGNODE* n : touched_) {
            if (n->subkeys.size() > 1 && !std::is_sorted(n->subkeys.begin(), n->subkeys.end(), before))
                std::sort(n->subkeys.begin(), n->subkeys.end(), before);
            if (n->values.size() > 1) settle_values(*n);
        }
    }

private:
    // name is the folded form, so equality and HASH need no case rule of their own.
    struct KEY {
        const REGNODE* parent;
        std::string name;
        bool operator==(const KEY& o) const { return parent == o.parent && name == o.name; }
    };
    struct HASH {
        size_t operator()(const KEY& k) const {
            return std::hash<std::string>()(k.name) ^ (std::hash<const void*>()(k.parent) * 31);
        }
    };
    static bool before(const std::unique_ptr<REGNODE>& a, const std::unique_ptr<REGNODE>& b) {
        return compare_names(a->name, b->name) < 0;
    }
    // Moves each repeat into the place of the first, then closes the gaps. From a=1, b=2, A=3 the
    // third is a repeat of index 0: it overwrites that place and is marked in `later`, leaving
    // A=3, b=2. The spelling of the name is thus the last one too.
    static void settle_values(REGNODE& n) {
        std::unordered_map<std::string, size_t> first;
        std::vector<bool> later(n.values.size(), false);
        bool any = false;
        for (size_t i = 0; i < n.values.size(); ++i) {
            auto [it, added] = first.try_emplace(folded(n.values[i].name), i);
            if (added) continue;
            n.values[it->second] = std::move(n.values[i]);
            later[i] = any = true;
        }
        if (!any) return;
        size_t kept = 0;
        for (size_t i = 0; i < n.values.size(); ++i) {
            if (later[i]) continue;
            if (kept != i) n.values[kept] = std::move(n.values[i]);
            ++kept;
        }
        n.values.resize(kept);
    }

    std::unordered_map<KEY, REGNODE*, HASH> known_;
    std::unordered_set<REGNODE*> touched_;
};

void clear_tree();

// Reads the whole file; false when any of it could not be understood (what could is kept). A
// key nested deeper than the limit makes the whole file damaged and leaves the tree empty.
bool parse(const std::string& text) {
    // The roots must be empty here, as refresh() sees to: READKEYS knows only the keys it made
    // itself and would give a key already in the tree a twin.
    READKEYS keys;
    bool ok = true;
    REGNODE* node = nullptr;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            if (line != file_header) return false;
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Cleared before the heading is checked, so that values below a bad heading count as
            // damage and do not land in the key before it.
            node = nullptr;
            if (line.back() != ']') {
                ok = false;
                continue;
            }
            std::string body = line.substr(1, line.size() - 2);
            std::vector<std::string> parts;
            size_t s = 0;
            while (true) {
                size_t b = body.find('\\', s);
                parts.push_back(body.substr(s, b == std::string::npos ? std::string::npos : b - s));
                if (b == std::string::npos) break;
                s = b + 1;
            }
            int r = -1;
            for (int i = 0; i < 4; ++i)
                if (parts[0] == root_names[i]) r = i;
            if (r < 0) {
                ok = false;
                continue;
            }
            // parts[0] is the root, so 64 keys below it pass and 65 do not. clear_tree() frees the
            // nodes that `keys` still points at; returning at once skips settle(), which would use
            // them.
            if (parts.size() - 1 > max_key_depth) {
                clear_tree();
                return false;
            }
            REGNODE* n = &roots[r];
            bool good = true;
            for (size_t i = 1; i < parts.size() && good; ++i) {
                std::string name;
                if (!unescape_key(parts[i], name)) {
                    good = false;
                    break;
                }
                n = keys.child(n, name);
            }
            if (!good) {
                ok = false;
                continue;
            }
            node = n;
            keys.finish(node);
            continue;
        }
        if (!node || !parse_value_line(line.c_str(), node)) ok = false;
    }
    keys.settle();
    // `first` is still true for a file of no bytes: it lacks the header and so counts as damaged.
    return ok && !first;
}

void clear_tree() {
    for (auto& r : roots) {
        r.values.clear();
        r.subkeys.clear();
    }
}

// Brings the tree up to date with the file when it changed (or moved) since it was read.
void refresh() {
    std::string path = current_path();
    // Taken before the file is opened. If another process replaces the file in between, the older
    // stamp is the one stored and the next call reads again.
    FILESTAMP now = stamp_of(path);
    if (loaded && path == loaded_path && now == loaded_stamp) return;
    clear_tree();
    // Set even if the reading below fails, so a damaged file is not read and reported anew at
    // every call while its stamp stays the same.
    loaded = true;
    loaded_path = path;
    loaded_stamp = now;
    damaged = false;
    unusable = false;
    if (now.size < 0) return; // no file yet: an empty tree
    // Tested before fopen(), which could block on something like a named pipe.
    if (!now.regular) {
        unusable = true; // something else is in the way: never replaced
        return;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        damaged = true;
        return;
    }
    std::string text;
    if (now.size <= max_file_size) {
        text.resize(static_cast<size_t>(now.size));
        // Cut to what was really read, in case the file shrank after its size was taken.
        text.resize(std::fread(text.data(), 1, text.size(), f));
    }
    std::fclose(f);
    if (now.size > max_file_size || !parse(text)) {
        damaged = true;
        std::fprintf(stderr, "The settings file %s is damaged; it will be kept as %s.damaged\n", path.c_str(),
                     path.c_str());
    }
}

// Serialises a change: lock the file, read in what others wrote, change, write back.
class WRITELOCK {
public:
    // flock() waits while another process holds the lock. In the callers the guard of store_lock
    // is declared first, so it is taken before this lock and released after it.
    WRITELOCK() {
        std::string path = current_path();
        if (path.empty()) return;
        size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            std::string dir = path.substr(0, slash);
            std::string part;
            // Makes the directories one level at a time: for /a/b/c it tries /a, then /a/b, then
            // /a/b/c. mkdir() fails for those that exist, which does no harm. At index 0 of an
            // absolute path `part` is still empty and is skipped.
            for (size_t i = 0; i <= dir.size(); ++i) {
                if ((i == dir.size() || dir[i] == '/') && !part.empty()) mkdir(part.c_str(), 0700);
                if (i < dir.size()) part.push_back(dir[i]);
            }
        }
        // A separate file carries the lock, because save() may rename the data file while the lock
        // is held.
        fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~WRITELOCK() {
        if (fd_ >= 0) {
            flock(fd_, LOCK_UN);
            close(fd_);
        }
    }
    WRITELOCK(const WRITELOCK&) = delete;
    WRITELOCK& operator=(const WRITELOCK&) = delete;

private:
    int fd_ = -1;
};

// Called with the WRITELOCK held and the change already made in the tree. Callers return its
// result as their own, so a change that was not written is reported as failed.
LONG save() {
    std::string path = current_path();
    if (path.empty()) return static_cast<LONG>(ERROR_PATH_NOT_FOUND);
    // The refused change is already in the tree; clearing `loaded` makes the next refresh()
    // discard it.
    if (unusable) {
        loaded = false;
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    }
    // The tree has only what parse() understood, so writing over the file would lose the rest.
    // rename() replaces an earlier .damaged file.
    if (damaged) {
        std::string keep = path + ".damaged";
        std::rename(path.c_str(), keep.c_str());
        damaged = false;
    }
    std::string text = serialise();
    if (!save_file_atomic(path.c_str(), text.data(), text.size())) {
        loaded = false; // the file still holds the old tree: read it again next time
        return static_cast<LONG>(ERROR_CANTWRITE);
    }
    // Without the new stamp the next refresh() would take this write for someone else's and read
    // the file back.
    loaded_stamp = stamp_of(path);
    return static_cast<LONG>(ERROR_SUCCESS);
}

// The predefined keys are plain numbers, not pointers: 0x80000002 gives 2, which is
// HKEY_LOCAL_MACHINE in root_names. Everything else gives -1 and is looked up as an opened handle.
int root_index(HKEY key) {
    auto v = reinterpret_cast<uintptr_t>(key);
    if (v >= 0x80000000u && v <= 0x80000003u) return static_cast<int>(v - 0x80000000u);
    return -1;
}

// Compares the bare address with the open handles; callers dereference it only after it was found
// there.
REGHANDLE* handle_of(HKEY key) {
    auto* h = reinterpret_cast<REGHANDLE*>(key);
    return std::find(handles.begin(), handles.end(), h) == handles.end() ? nullptr : h;
}

// The root and path a key handle names; false for an unknown handle.
bool resolve_handle(HKEY key, int& root, std::vector<std::string>& path) {
    int r = root_index(key);
    if (r >= 0) {
        root = r;
        path.clear();
        return true;
    }
    REGHANDLE* h = handle_of(key);
    if (!h) return false;
    root = h->root;
    path = h->path;
    return true;
}

// Splits a sub-key path at '\' (empty components are skipped); false when a name is too long.
bool split_sub_key(const char* sub, std::vector<std::string>& path) {
    // Adds to the path the caller took from the handle, so the result counts from the root. Null
    // adds nothing and means the handle's own key. On failure the parts before the long one have
    // already been added.
    if (!sub) return true;
    std::string part;
    for (const char* p = sub;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!part.empty()) {
                if (part.size() > max_key_name) return false;
                path.push_back(part);
            }
            part.clear();
            if (!*p) break;
        } else
            part.push_back(*p);
    }
    return true;
}

// Null only when a part is missing and create is false. With create, every missing key on the way
// is made. *created is set to true but never to false, so the caller must initialise it.
REGNODE* walk(int root, const std::vector<std::string>& path, bool create, bool* created = nullptr) {
    REGNODE* n = &roots[root];
    for (const std::string& part : path) {
        REGNODE* child = n->find(part);
        if (!child) {
            if (!create) return nullptr;
            child = n->add(part);
            if (created) *created = true;
        }
        n = child;
    }
    return n;
}

// The node of an open key, read fresh from the file.
LONG node_of(HKEY key, REGNODE*& node) {
    // The node is good only until the next refresh(), so each call fetches it anew. A caller that
    // will change it must hold the WRITELOCK by now, or the tree could be out of date when saved.
    int root;
    std::vector<std::string> path;
    if (!resolve_handle(key, root, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    refresh();
    node = walk(root, path, false);
    return node ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(ERROR_KEY_DELETED);
}

// A value's type and bytes as the query functions give them: data null asks for the size only.
LONG copy_value(const REGVALUE& v, DWORD* type, BYTE* data, DWORD* size) {
    if (type) *type = v.type;
    auto need = static_cast<DWORD>(v.data.size());
    if (data) {
        if (!size) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        // The type has been given by now and *size receives the bytes needed, so the caller can
        // return with a larger buffer; data is left untouched.
        if (*size < need) {
            *size = need;
            return static_cast<LONG>(ERROR_MORE_DATA);
        }
        std::memcpy(data, v.data.data(), need);
    }
    if (size) *size = need;
    return static_cast<LONG>(ERROR_SUCCESS);
}

// The handle lives in the list until RegCloseKey() removes and deletes it.
HKEY new_handle(int root, std::vector<std::string> path, REGSAM access) {
    auto* h = new REGHANDLE{root, std::move(path), access};
    handles.push_back(h);
    return reinterpret_cast<HKEY>(h);
}
} // namespace

// Handles stay open across the switch: holding only a root and a path, they are looked up in the
// new file from the next call on.
void set_registry_file(const char* path) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    override_path = path ? path : "";
    loaded = false;
}

std::string registry_file_path() {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    return current_path();
}

// A null or empty sub_key gives a further handle to the same key, which has to be closed
// separately.
LONG RegOpenKeyEx(HKEY key, const char* sub_key, DWORD, REGSAM access, HKEY* result) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    int root;
    std::vector<std::string> path;
    if (!resolve_handle(key, root, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (!split_sub_key(sub_key, path)) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    refresh();
    if (!walk(root, path, false)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    *result = new_handle(root, std::move(path), access);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegCreateKeyEx(HKEY key, const char* sub_key, DWORD, char*, DWORD, REGSAM access, void*, HKEY* result,
                    DWORD* disposition) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    int root;
    std::vector<std::string> path;
    if (!resolve_handle(key, root, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    // The depth counts from the root, the handle's own path included. A deeper key would be
    // written and then make parse() reject the whole file.
    if (!split_sub_key(sub_key, path) || path.size() > max_key_depth)
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    WRITELOCK lock;
    refresh();
    bool created = false;
    walk(root, path, true, &created);
    // Opening a key that exists writes nothing. Otherwise one save covers all the keys made on the
    // way.
    if (created) {
        LONG rc = save();
        if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = new_handle(root, std::move(path), access);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    // Root keys are not allocated, so closing one frees nothing and it can be used afterwards.
    if (root_index(key) >= 0) return static_cast<LONG>(ERROR_SUCCESS);
    REGHANDLE* h = handle_of(key);
    if (!h) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    handles.erase(std::find(handles.begin(), handles.end(), h));
    delete h;
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    REGNODE* node;
    LONG rc = node_of(key, node);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    REGVALUE* v = node->value(name ? name : "");
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    return copy_value(*v, type, data, size);
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    if (!data && size) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (name && std::strlen(name) > max_value_name) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (type == REG_DWORD && size != 4) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    WRITELOCK lock;
    REGNODE* node;
    LONG rc = node_of(key, node);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // An existing value is changed in place, so it keeps its index in RegEnumValue() and the
    // spelling its name had.
    if (REGVALUE* v = node->value(name ? name : "")) {
        v->type = type;
        v->data = std::move(bytes);
    } else
        node->values.push_back(REGVALUE{name ? name : "", type, std::move(bytes)});
    return save();
}

LONG RegDeleteValue(HKEY key, const char* name) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    WRITELOCK lock;
    REGNODE* node;
    LONG rc = node_of(key, node);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    REGVALUE* v = node->value(name ? name : "");
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // value() points into the vector, so the distance from data() is the index. The values after
    // it move down by one, and so do their indexes in RegEnumValue().
    node->values.erase(node->values.begin() + (v - node->values.data()));
    return save();
}

// An empty sub_key deletes the key the handle itself names. Handles to a deleted key stay open;
// using them then gives ERROR_KEY_DELETED, and they still need closing.
LONG RegDeleteKey(HKEY key, const char* sub_key) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    int root;
    std::vector<std::string> path;
    if (!resolve_handle(key, root, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (!split_sub_key(sub_key, path)) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (path.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED); // a root is never deleted
    WRITELOCK lock;
    refresh();
    std::string last = path.back();
    path.pop_back();
    REGNODE* parent = walk(root, path, false);
    REGNODE* node = parent ? parent->find(last) : nullptr;
    if (!node) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // Only a key without sub-keys can go, so a caller removes a branch from its leaves upwards.
    // The key's values go with it.
    if (!node->subkeys.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it)
        if (it->get() == node) {
            parent->subkeys.erase(it);
            break;
        }
    return save();
}

LONG RegEnumKey(HKEY key, DWORD index, char* name, DWORD n) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    REGNODE* node;
    LONG rc = node_of(key, node);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    // The index follows name order in the present tree. After a key is deleted the next one takes
    // its index, so a loop that deletes as it goes should stay at the same index.
    if (index >= node->subkeys.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const std::string& k = node->subkeys[index]->name;
    // n counts the NUL: "abc" needs 4.
    if (!name || k.size() + 1 > n) return static_cast<LONG>(ERROR_MORE_DATA);
    std::memcpy(name, k.c_str(), k.size() + 1);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* name_length, DWORD*, DWORD* type, BYTE* data,
                  DWORD* size) {
    std::lock_guard<std::recursive_mutex> guard(store_lock);
    REGNODE* node;
    LONG rc = node_of(key, node);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) return rc;
    if (index >= node->values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    if (!name || !name_length) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    const REGVALUE& v = node->values[index];
    // *name_length is the room including the NUL on the way in and the length without it on the
    // way out: "abc" needs 4 and gives back 3. A loop must therefore set it again before each
    // call.
    if (v.name.size() + 1 > *name_length) return static_cast<LONG>(ERROR_MORE_DATA);
    std::memcpy(name, v.name.c_str(), v.name.size() + 1);
    *name_length = static_cast<DWORD>(v.name.size());
    // The name has been handed over by now, even if this answers ERROR_MORE_DATA for the bytes.
    return copy_value(v, type, data, size);
}
