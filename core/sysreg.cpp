/*
 * Reads, writes, lists and deletes registry values and keys below a root and a base path. Value
 * calls open key_ through open_key, do one operation and release it with close_key(0). Enumeration
 * holds its own handle, enum_key_, from enum_first until enum_next fails, so value calls may come
 * in between. Only one enumeration runs at a time, and each name it returns sits in enum_buffer_
 * until the next step overwrites it.
 */
#include "core/sysreg.h"

#include <cstring>
#include <string>

SYSREG::SYSREG(HKEY root, const char* base_path)
    : root_(root), base_path_(strdup(base_path ? base_path : "")) {
    enum_buffer_[0] = '\0';
}

SYSREG::~SYSREG() {
    close_key(1);
    if (enum_key_) RegCloseKey(enum_key_);
    std::free(base_path_);
}

HKEY SYSREG::set_root(HKEY root) {
    close_key(1);
    HKEY old = root_;
    root_ = root;
    return old;
}

int SYSREG::open_key(const char* key, REGSAM rights) {
    if (key_) close_key(1); // two operations never share a handle
    char path[REGISTRY_PATH_SIZE];
    if (!registry_join_path(path, base_path_, key)) return 0;
    LONG rc;
    // Rights to write create a missing key; read rights alone leave it missing and the call fails.
    if (rights & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))
        rc =
            RegCreateKeyEx(root_, path, 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &key_, nullptr);
    else
        rc = RegOpenKeyEx(root_, path, 0, rights, &key_);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) {
        key_ = nullptr;
        return 0;
    }
    rights_ = rights;
    uses_ = 1;
    return 1;
}

void SYSREG::close_key(int force) {
    if (!key_) return;
    if (force || --uses_ <= 0) {
        RegCloseKey(key_);
        key_ = nullptr;
        uses_ = 0;
    }
}

const char* SYSREG::enum_first(const char* key, int mode) {
    if (enum_key_) {
        RegCloseKey(enum_key_);
        enum_key_ = nullptr;
    }
    enum_mode_ = mode;
    enum_index_ = 0;
    char path[REGISTRY_PATH_SIZE];
    if (!registry_join_path(path, base_path_, key)) return nullptr;
    if (RegOpenKeyEx(root_, path, 0, KEY_READ, &enum_key_) != static_cast<LONG>(ERROR_SUCCESS)) {
        enum_key_ = nullptr;
        return nullptr;
    }
    return enum_next();
}

const char* SYSREG::enum_next() {
    if (!enum_key_) return nullptr;
    LONG rc;
    if (enum_mode_ == 1) {
        rc = RegEnumKey(enum_key_, static_cast<DWORD>(enum_index_), enum_buffer_, sizeof enum_buffer_);
    } else {
        // The name starts at the second byte, after the type letter, so one byte less is on offer;
        // a REG_DWORD named "Size" comes back as "dSize".
        DWORD len = sizeof enum_buffer_ - 1, type = 0;
        rc = RegEnumValue(enum_key_, static_cast<DWORD>(enum_index_), enum_buffer_ + 1, &len, nullptr, &type,
                          nullptr, nullptr);
        if (rc == static_cast<LONG>(ERROR_SUCCESS))
            enum_buffer_[0] = type == REG_SZ         ? 's'
                              : type == REG_BINARY   ? 'b'
                              : type == REG_DWORD    ? 'd'
                              : type == REG_MULTI_SZ ? 'm'
                                                     : '?';
    }
    // Raised before the length check, or the recursive call would meet the same overlong name for
    // ever.
    ++enum_index_;
    if (rc == static_cast<LONG>(ERROR_MORE_DATA)) {
        // A name too long for the buffer is passed over rather than cut.
        return enum_next();
    }
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) {
        RegCloseKey(enum_key_);
        enum_key_ = nullptr;
        return nullptr;
    }
    return enum_buffer_;
}

int SYSREG::delete_value(const char* key, const char* name) {
    if (!open_key(key, KEY_SET_VALUE)) return 0;
    LONG rc = RegDeleteValue(key_, name);
    close_key(0);
    return rc == static_cast<LONG>(ERROR_SUCCESS) ? 1 : 0;
}

int SYSREG::delete_key(const char* key) {
    char path[REGISTRY_PATH_SIZE];
    // Subkeys go first because RegDeleteKey refuses a key that still has some. Each pass starts
    // over at index 0, since deleting shifts the indexes and the recursive call uses the same
    // enumeration state.
    while (const char* sub = enum_first(key, 1)) {
        // A copy, because the recursive call writes over enum_buffer_.
        std::string child = sub;
        if (enum_key_) {
            RegCloseKey(enum_key_);
            enum_key_ = nullptr;
        }
        if (!registry_join_path(path, key, child.c_str()) || !delete_key(path)) return 0;
    }
    // The path now becomes the full one, and an empty result is refused, so the root itself is not
    // deleted.
    if (!registry_join_path(path, base_path_, key) || !*path) return 0;
    return RegDeleteKey(root_, path) == static_cast<LONG>(ERROR_SUCCESS) ? 1 : 0;
}

int32_t SYSREG::value_size(const char* key, const char* name) {
    if (!open_key(key, KEY_QUERY_VALUE)) return -1;
    DWORD size = 0;
    LONG rc = RegQueryValueEx(key_, name, nullptr, nullptr, nullptr, &size);
    close_key(0);
    return rc == static_cast<LONG>(ERROR_SUCCESS) ? static_cast<int32_t>(size) : -1;
}

int32_t SYSREG::get_value(const char* key, const char* name, int type, void* buffer, int32_t size,
                          const void* default_value, int32_t default_length) {
    int32_t result = -1;
    if (buffer && size > 0 && open_key(key, KEY_QUERY_VALUE)) {
        // Goes in as the room in the buffer and comes back as the bytes stored; a value that does
        // not fit makes the call fail, so the default is used.
        DWORD got = static_cast<DWORD>(size), stored_type = 0;
        LONG rc = RegQueryValueEx(key_, name, nullptr, &stored_type, static_cast<BYTE*>(buffer), &got);
        close_key(0);
        if (rc == static_cast<LONG>(ERROR_SUCCESS) && stored_type == static_cast<DWORD>(type)) {
            result = static_cast<int32_t>(got);
            // Registry strings may be stored without their NUL.
            if (type == REG_SZ) result = terminate_string(static_cast<char*>(buffer), result, size);
        }
    }
    return result >= 0 ? result : use_default(buffer, size, default_value, default_length);
}

int SYSREG::set_value(const char* key, const char* name, int type, const void* data, int32_t size) {
    // A size of -1 would become 4294967295 in the cast to DWORD.
    if (size < 0 || !open_key(key, KEY_SET_VALUE)) return 0;
    LONG rc = RegSetValueEx(key_, name, 0, static_cast<DWORD>(type), static_cast<const BYTE*>(data),
                            static_cast<DWORD>(size));
    close_key(0);
    return rc == static_cast<LONG>(ERROR_SUCCESS) ? 1 : 0;
}
