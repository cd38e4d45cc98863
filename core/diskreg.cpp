/*
 * Holds settings as a tree of named entries in memory and moves the whole tree to and from one
 * binary file. An entry is a string, a binary block, a 32-bit number or a subkey that owns a
 * further node. Paths are resolved by find_key, which creates missing nodes for set_value but not
 * for reading, deleting or enumerating. read_list and write_list recurse over the same layout and
 * must change together. A failed load leaves an empty tree and sets damaged_, which makes the next
 * save move the old file aside first.
 */
#include "core/diskreg.h"

#include <cstdio>
#include <cstring>

#include "core/scanner.h"
#include "platform/lefield.h"
#include "platform/winbase.h"

namespace {
const char header[16] = {'R', 'E', 'G', 'I', 'S', 'T', 'R', 'Y', ' ', 'F', 'I', 'L', 'E', 0x1A, 0, 0};
constexpr size_t max_name = 31;
constexpr long max_file_size = 256L * 1024 * 1024;

// Folds ASCII letters alone, so the order of names does not depend on the locale.
int fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

void put32(std::string& out, uint32_t v) {
    char bytes[4];
    put_le32(bytes, v);
    out.append(bytes, 4);
}

bool get32(const std::string& data, size_t& pos, int32_t& v) {
    // Needs pos <= data.size(), or the unsigned subtraction would wrap; the readers here advance
    // pos after checking what is left.
    if (data.size() - pos < 4) return false;
    v = get_le32(data.data() + pos);
    pos += 4;
    return true;
}

bool name_ok(const char* name) {
    return name && std::strlen(name) <= max_name;
}
} // namespace

// Deleting a subkey entry deletes its child node, whose destructor clears that node's entries in
// turn, so a whole branch goes at once.
DISKREG_ENTRY::~DISKREG_ENTRY() {
    delete[] data;
    delete child;
}

int DISKREG::ENTRIES::compare_names(const char* a, const char* b) {
    // Names that differ in ASCII case alone are equal, and a prefix sorts first: "ab" against
    // "abc" gives 0 - 'c', a negative result.
    for (;; ++a, ++b) {
        int x = fold(static_cast<unsigned char>(*a)), y = fold(static_cast<unsigned char>(*b));
        if (x != y || !x) return x - y;
    }
}

DISKREG::DISKREG() : DISKREG(10) {}
DISKREG::DISKREG(int32_t grow) : entries_(grow) {
    enum_buffer_[0] = '\0';
}
DISKREG::~DISKREG() {
    entries_.delete_all();
}

// Binary search: the index of the entry of that name, or -1.
int32_t DISKREG::locate(const char* name) const {
    // The search range is lo up to but not including hi, and it relies on the entries being sorted
    // by compare_names.
    int32_t lo = 0, hi = entries_.count();
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int c = ENTRIES::compare_names(entries_[mid]->name, name);
        if (c == 0) return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

DISKREG_ENTRY* DISKREG::entry(const char* name) const {
    int32_t i = locate(name);
    return i < 0 ? nullptr : entries_[i];
}

// An entry of the same name (of either kind) is replaced and released.
void DISKREG::insert(DISKREG_ENTRY* e) {
    // The old entry goes first: with two entries of one name, locate could return either.
    int32_t i = locate(e->name);
    if (i >= 0) delete static_cast<DISKREG_ENTRY*>(entries_.remove_at(i));
    entries_.insert(e->name, e);
}

DISKREG* DISKREG::find_key(const char* path, int create) {
    // Null, an empty path and a lone backslash each mean this node itself.
    if (!path) return this;
    const char* cursor = path;
    if (*cursor == '\\') ++cursor;
    DISKREG* node = this;
    while (*cursor) {
        std::string part;
        if (!scan_token_unbounded(cursor, part, "\\") || part.empty() || part.size() > max_name)
            return nullptr;
        if (*cursor && *cursor != '\\') return nullptr; // text after a quoted component
        DISKREG_ENTRY* e = node->entry(part.c_str());
        // A value in the middle of a path ends the search, even with create; it is not turned into
        // a subkey.
        if (e && e->type != SUBKEY) return nullptr;
        if (!e) {
            if (!create) return nullptr;
            e = new DISKREG_ENTRY;
            std::snprintf(e->name, sizeof e->name, "%s", part.c_str());
            e->type = SUBKEY;
            e->size = 0;
            e->child = new DISKREG(4);
            node->insert(e);
        }
        node = e->child;
        if (*cursor == '\\') {
            ++cursor;
            if (!*cursor) return nullptr; // a path may not end in '\'
        }
    }
    return node;
}

int DISKREG::set_value(const char* key, const char* name, int type, const void* data, int32_t size) {
    // The arguments are checked before find_key, so a call refused here creates no nodes.
    if (!name_ok(name) || (type != REG_SZ && type != REG_BINARY && type != REG_DWORD) || !data) return 0;
    if (type == REG_BINARY && size < 0) return 0;
    DISKREG* node = find_key(key, 1);
    if (!node) return 0;
    auto* e = new DISKREG_ENTRY;
    std::snprintf(e->name, sizeof e->name, "%s", name);
    e->type = static_cast<uint8_t>(type);
    if (type == REG_SZ) {
        // The stored size counts the terminating zero, so "abc" takes 4 bytes; the size argument
        // is not used for strings.
        size_t n = std::strlen(static_cast<const char*>(data)) + 1;
        e->size = static_cast<int32_t>(n);
        e->data = new char[n];
        std::memcpy(e->data, data, n);
    } else if (type == REG_BINARY) {
        e->size = size;
        // An empty block still gets one byte, as in read_list.
        e->data = new char[size ? size : 1];
        std::memcpy(e->data, data, static_cast<size_t>(size));
    } else {
        // Numbers live in the entry itself and keep size 0; value_size answers 4 for them by type.
        e->size = 0;
        std::memcpy(&e->number, data, 4);
    }
    node->insert(e);
    return 1;
}

int32_t DISKREG::get_value(const char* key, const char* name, int type, void* buffer, int32_t size,
                           const void* default_value, int32_t default_length) {
    // Stays -1 when the key or name is missing, the type differs or the buffer is too small; each
    // of these ends in the default. A stored empty block gives 0 and counts as found.
    int32_t result = -1;
    DISKREG* node = name_ok(name) ? find_key(key, 0) : nullptr;
    DISKREG_ENTRY* e = node ? node->entry(name) : nullptr;
    if (e && e->type == type && buffer) {
        if (type == REG_DWORD) {
            if (size >= 4) {
                std::memcpy(buffer, &e->number, 4);
                result = 4;
            }
        } else if ((type == REG_SZ || type == REG_BINARY) && e->size <= size) {
            std::memcpy(buffer, e->data, static_cast<size_t>(e->size));
            result = e->size;
            // read_list does not check that a string ends in a zero, so the copied text still goes
            // through terminate_string.
            if (type == REG_SZ) result = terminate_string(static_cast<char*>(buffer), result, size);
        }
    }
    return result >= 0 ? result : use_default(buffer, size, default_value, default_length);
}

int32_t DISKREG::value_size(const char* key, const char* name) {
    DISKREG* node = name_ok(name) ? find_key(key, 0) : nullptr;
    DISKREG_ENTRY* e = node ? node->entry(name) : nullptr;
    if (!e || e->type == SUBKEY) return -1;
    if (e->type == REG_DWORD) return 4;
    return (e->type == REG_SZ || e->type == REG_BINARY) ? e->size : -1;
}

int DISKREG::remove_entry(const char* key, const char* name, int want_subkey) {
    DISKREG* node = find_key(key, 0);
    if (!node || !name) return 0;
    int32_t i = node->locate(name);
    // The kind must match as well: delete_value leaves a subkey of that name alone, and delete_key
    // leaves a value.
    if (i < 0 || (node->entries_[i]->type == SUBKEY) != (want_subkey != 0)) return 0;
    DISKREG* removed = node->entries_[i]->child;
    // Whether the enumeration stands inside the removed branch is not worked out; removing a
    // subkey ends it in either case.
    if (enum_node_ && removed) enum_node_ = nullptr; // an enumeration never walks a released node
    delete static_cast<DISKREG_ENTRY*>(node->entries_.remove_at(i));
    return 1;
}

int DISKREG::delete_value(const char* key, const char* name) {
    return remove_entry(key, name, 0);
}

// Unlike the first settings file, a path below the root finds its key, and a null key deletes
// every setting, as the store promises.
int DISKREG::delete_key(const char* key) {
    if (!key || !*key) {
        entries_.delete_all();
        enum_node_ = nullptr;
        return 1;
    }
    std::string path = key;
    // find_key refuses a path that ends in a backslash, and the split below would yield an empty
    // last name.
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    // "A\B\C" splits into parent "A\B" and last "C"; a name without a backslash is looked up in
    // this node.
    size_t slash = path.rfind('\\');
    std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return remove_entry(parent.empty() ? nullptr : parent.c_str(), last.c_str(), 1);
}

// Mode 1 lists subkeys, other modes list values. The position is kept in the object the call is
// made on, so a new enumeration there replaces the one under way.
const char* DISKREG::enum_first(const char* key, int mode) {
    enum_mode_ = mode;
    enum_index_ = 0;
    enum_node_ = find_key(key, 0);
    return enum_node_ ? enum_next() : nullptr;
}

const char* DISKREG::enum_next() {
    if (!enum_node_) return nullptr;
    while (enum_index_ < enum_node_->entries_.count()) {
        // The index moves on before the entry is examined, so the next call resumes behind it.
        DISKREG_ENTRY* e = enum_node_->entries_[enum_index_++];
        bool subkey = e->type == SUBKEY;
        if (subkey != (enum_mode_ == 1)) continue;
        if (subkey) {
            std::snprintf(enum_buffer_, sizeof enum_buffer_, "%s", e->name);
        } else {
            char letter = e->type == REG_SZ       ? 's'
                          : e->type == REG_BINARY ? 'b'
                          : e->type == REG_DWORD  ? 'd'
                                                  : '?';
            // Values carry a type letter in front: a number named Width comes back as "dWidth",
            // while subkeys come back bare. The buffer is overwritten by the next hit.
            std::snprintf(enum_buffer_, sizeof enum_buffer_, "%c%s", letter, e->name);
        }
        return enum_buffer_;
    }
    enum_node_ = nullptr;
    return nullptr;
}

// A list is a 32-bit count followed by its entries: type byte, name length byte, name, 32-bit
// size, then the content. The content is size bytes for strings and blocks, 4 bytes for a number
// and a nested list for a subkey. False means damage, with the entries inserted so far left for
// the caller to clear.
bool DISKREG::read_list(const std::string& data, size_t& pos, int depth) {
    int32_t count;
    if (depth > MAX_DEPTH || !get32(data, pos, count)) return false;
    // Every entry takes at least six bytes: a count beyond what is left cannot be true.
    if (count < 0 || count > MAX_ENTRIES || static_cast<size_t>(count) > (data.size() - pos) / 6)
        return false;
    std::printf("DISKREG::read(). Read %d items.\n", count);
    entries_.grow(count);
    for (int32_t i = 0; i < count; ++i) {
        if (data.size() - pos < 2) return false;
        auto type = static_cast<uint8_t>(data[pos]);
        // Going through unsigned char keeps a length byte above 127 from turning into a huge
        // size_t.
        auto len = static_cast<size_t>(static_cast<unsigned char>(data[pos + 1]));
        pos += 2;
        if (len > max_name || data.size() - pos < len) return false;
        auto* e = new DISKREG_ENTRY;
        std::memcpy(e->name, data.data() + pos, len);
        e->name[len] = '\0';
        pos += len;
        e->type = type;
        // A zero byte inside the name would make it shorter than its stored length. The entry is
        // not in the tree yet, so it has to be deleted here.
        if (std::strlen(e->name) != len || !get32(data, pos, e->size)) {
            delete e;
            return false;
        }
        bool ok = true;
        if (type == REG_SZ || type == REG_BINARY) {
            // The sign is tested before the cast, which would turn a negative size into a huge
            // one.
            ok = e->size >= 0 && static_cast<size_t>(e->size) <= data.size() - pos;
            if (ok) {
                e->data = new char[e->size ? e->size : 1];
                std::memcpy(e->data, data.data() + pos, static_cast<size_t>(e->size));
                pos += static_cast<size_t>(e->size);
            }
        } else if (type == REG_DWORD) {
            ok = get32(data, pos, e->number);
        } else if (type == SUBKEY) {
            e->child = new DISKREG(4);
            // The depth limit at the top of read_list bounds this recursion for deeply nested
            // input.
            ok = e->child->read_list(data, pos, depth + 1);
        }
        insert(e); // released with the tree even when it is incomplete
        if (!ok) return false;
    }
    return true;
}

// Writes the layout that read_list expects. The name length fits its byte, since names are held to
// 31 characters on the way in.
void DISKREG::write_list(std::string& out) const {
    put32(out, static_cast<uint32_t>(entries_.count()));
    for (int32_t i = 0; i < entries_.count(); ++i) {
        const DISKREG_ENTRY* e = entries_[i];
        out.push_back(static_cast<char>(e->type));
        size_t len = std::strlen(e->name);
        out.push_back(static_cast<char>(len));
        out.append(e->name, len);
        put32(out, static_cast<uint32_t>(e->size));
        if (e->type == REG_SZ || e->type == REG_BINARY)
            out.append(e->data, static_cast<size_t>(e->size));
        else if (e->type == REG_DWORD)
            put32(out, static_cast<uint32_t>(e->number));
        else if (e->type == SUBKEY)
            e->child->write_list(out);
    }
}

int DISKREG::load(const char* file_name) {
    // The tree is emptied before the file is opened, so a missing file leaves no settings and
    // returns 0.
    entries_.delete_all();
    damaged_ = false;
    std::FILE* f = file_name ? std::fopen(file_name, "rb") : nullptr;
    if (!f) return 0;
    std::string data;
    char buf[16384];
    size_t n;
    // The size is tested before each append, so an oversized file ends up above the limit in data
    // and is reported as damaged below instead of being parsed cut short.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && data.size() <= static_cast<size_t>(max_file_size))
        data.append(buf, n);
    std::fclose(f);
    if (data.size() < 16 || std::memcmp(data.data(), header, 15) != 0)
        return 1; // not a settings file: start empty, overwritten at the save
    size_t pos = 16;
    // Bytes left over behind the outermost list count as damage too.
    if (data.size() > static_cast<size_t>(max_file_size) || !read_list(data, pos, 0) || pos != data.size()) {
        // Drops the entries read before the damage, so that no partial settings are used.
        entries_.delete_all();
        damaged_ = true;
        std::fprintf(stderr, "The settings file %s is damaged; it is kept as %s.damaged.\n", file_name,
                     file_name);
    }
    return 1;
}

int DISKREG::save(const char* file_name) {
    if (!file_name) return 0;
    // The whole image is built in memory before the file on disk is touched.
    std::string out(header, sizeof header);
    write_list(out);
    if (damaged_) {
        std::string keep = std::string(file_name) + ".damaged";
        // The flag is cleared once the rename has worked; otherwise the next save tries it again.
        if (std::rename(file_name, keep.c_str()) == 0) damaged_ = false;
    }
    return save_file_atomic(file_name, out.data(), out.size()) ? 1 : 0;
}
