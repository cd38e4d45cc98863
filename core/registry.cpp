/*
 * Keeps one REGISTRY object as the program's current store and sends the settings_ calls to it.
 * Opening a store first closes the old one, and store_file is filled only for a store loaded from
 * a named file, which tells registry_save_at_exit that there is something to write. With no store
 * open, the settings_ calls answer a failure value or the caller's default.
 */
#include "core/registry.h"

#include <cstring>
#include <string>

#include "core/diskreg.h"
#include "core/scanner.h"
#include "core/sysreg.h"

namespace {
// Owned here and freed by registry_close, so a pointer from registry_current is dead after the
// next open or close.
REGISTRY* store = nullptr;
std::string store_file;

int fold_upper(int c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}
} // namespace

REGISTRY::~REGISTRY() = default;

HKEY REGISTRY::set_root(HKEY) {
    return nullptr;
}

int32_t REGISTRY::use_default(void* buffer, int32_t size, const void* default_value, int32_t default_length) {
    if (!default_value || !buffer || size <= 0) return -1;
    if (default_length > 0) {
        int32_t n = default_length < size ? default_length : size;
        std::memcpy(buffer, default_value, static_cast<size_t>(n));
        return n;
    }
    auto* out = static_cast<char*>(buffer);
    // A size of 4 cuts "Metric" to "Met" and answers 4; strnlen keeps the scan within the part
    // that can be copied.
    size_t n = strnlen(static_cast<const char*>(default_value), static_cast<size_t>(size - 1));
    std::memcpy(out, default_value, n);
    out[n] = '\0';
    return static_cast<int32_t>(n) + 1;
}

// Three bytes "abc" become 4 in a buffer of 8, but in a buffer of 3 the answer is -1, as no room
// is left for the NUL. A read of 0 gives the empty string and answers 1.
int32_t REGISTRY::terminate_string(char* buffer, int32_t read, int32_t size) {
    if (read > 0 && buffer[read - 1] == '\0') return read;
    if (read >= size) return -1;
    buffer[read] = '\0';
    return read + 1;
}

int32_t REGISTRY::get_int(const char* key, const char* name, int32_t default_value) {
    int32_t v = 0;
    return get_value(key, name, REG_DWORD, &v, 4, nullptr, 0) == 4 ? v : default_value;
}

int REGISTRY::get_bool(const char* key, const char* name, int default_value) {
    char text[30];
    if (get_value(key, name, REG_SZ, text, sizeof text, nullptr, 0) <= 0) return default_value;
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(fold_upper(static_cast<unsigned char>(*p)));
    for (const char* yes : {"YES", "ON", "TRUE", "1"})
        if (!std::strcmp(text, yes)) return 1;
    for (const char* no : {"NO", "OFF", "FALSE", "0"})
        if (!std::strcmp(text, no)) return 0;
    return default_value;
}

bool registry_join_path(char* out, const char* path, const char* sub_path) {
    // Built in a string of its own, so out may be the same buffer as path or sub_path.
    std::string r = path ? path : "";
    if (sub_path) {
        if (*sub_path == '\\') ++sub_path;
        if (!r.empty() && r.back() != '\\' && *sub_path) r += '\\';
        r += sub_path;
    }
    // Path "A\" with sub path "\B\" gives "A\B"; a lone "\" shrinks to the empty path, the base
    // key.
    while (!r.empty() && r.back() == '\\')
        r.pop_back();
    if (r.size() >= static_cast<size_t>(REGISTRY_PATH_SIZE)) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, r.c_str(), r.size() + 1);
    return true;
}

void registry_close() {
    delete store;
    store = nullptr;
    // An emptied name keeps registry_save_at_exit from treating a later system store as a file
    // store.
    store_file.clear();
}

void registry_open_system(HKEY root, const char* base_path) {
    registry_close();
    store = new SYSREG(root, base_path);
}

void registry_open_file(const char* file_name) {
    registry_close();
    auto* d = new DISKREG();
    d->load(file_name);
    store = d;
    store_file = file_name ? file_name : "";
}

int registry_save_at_exit() {
    if (!store || store_file.empty()) return 1;
    // The cast holds because a non-empty store_file is set only beside a DISKREG.
    return static_cast<DISKREG*>(store)->save(store_file.c_str());
}

REGISTRY* registry_current() {
    return store;
}

HKEY settings_set_root(HKEY root) {
    return store ? store->set_root(root) : nullptr;
}
int32_t settings_value_size(const char* key, const char* name) {
    return store ? store->value_size(key, name) : -1;
}
int32_t settings_query_size(const char* key, const char* name) {
    return settings_value_size(key, name);
}

int settings_set_string(const char* key, const char* name, const char* text) {
    if (!store || !text) return 0;
    // The NUL is counted in: "Yes" is stored as 4 bytes.
    return store->set_value(key, name, REG_SZ, text, static_cast<int32_t>(std::strlen(text) + 1));
}

int settings_set_binary(const char* key, const char* name, const void* data, int32_t n) {
    return store ? store->set_value(key, name, REG_BINARY, data, n) : 0;
}

int settings_set_int(const char* key, const char* name, int32_t value) {
    return store ? store->set_value(key, name, REG_DWORD, &value, 4) : 0;
}

int settings_set_bool(const char* key, const char* name, int flag) {
    return settings_set_string(key, name, flag ? "Yes" : "No");
}

int32_t settings_get_string(const char* key, const char* name, char* buffer, int32_t size) {
    return store ? store->get_value(key, name, REG_SZ, buffer, size, nullptr, 0) : -1;
}

int32_t settings_get_binary(const char* key, const char* name, void* buffer, int32_t size) {
    return store ? store->get_value(key, name, REG_BINARY, buffer, size, nullptr, 0) : -1;
}

// Answers -1 without a store, 0 when the value is absent or not a 4-byte number, 1 when found.
// value is written only with 1, and may be null to test for presence.
int settings_get_dword(const char* key, const char* name, uint32_t* value) {
    if (!store) return -1;
    uint32_t v = 0;
    if (store->get_value(key, name, REG_DWORD, &v, 4, nullptr, 0) != 4) return 0;
    if (value) *value = v;
    return 1;
}

int32_t settings_get_int(const char* key, const char* name, int32_t default_value) {
    return store ? store->get_int(key, name, default_value) : default_value;
}

int settings_get_bool(const char* key, const char* name, int default_value) {
    return store ? store->get_bool(key, name, default_value) : default_value;
}

uint32_t settings_get_colour(const char* key, const char* name, uint32_t default_value) {
    char text[32];
    // A count of 1 is the NUL alone, so an empty text also gives the default.
    if (!store || store->get_value(key, name, REG_SZ, text, sizeof text, nullptr, 0) <= 1)
        return default_value;
    const char* cursor = text;
    uint32_t colour = 0;
    // "(255,128,0)" gives 0x0080FF; text after the closing bracket is ignored.
    return scan_colour(cursor, colour) ? colour : default_value;
}

int settings_delete_value(const char* key, const char* name) {
    return store ? store->delete_value(key, name) : 0;
}
int settings_delete_key(const char* key) {
    return store ? store->delete_key(key) : 0;
}
const char* settings_enum_first(const char* key, int mode) {
    return store ? store->enum_first(key, mode) : nullptr;
}
// Takes no key, so the position of the walk is kept by the store: enum_first has to come first, on
// the same store.
const char* settings_enum_next() {
    return store ? store->enum_next() : nullptr;
}
