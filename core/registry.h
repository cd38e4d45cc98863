#pragma once
// The settings store: a tree of keys holding named, typed values (1 string with its NUL,
// 3 binary, 4 32-bit number). REGISTRY is its interface; SYSREG keeps it in the system's
// registry, DISKREG in a settings file. One store is current for the whole program and the
// settings_ functions reach it. Key paths separate components by '\'; a null or empty path
// names the store's base key.
#include <cstdint>

#include "platform/winreg.h"

class REGISTRY {
public:
    virtual ~REGISTRY();
    // Starts enumerating the key's subkeys (mode 1) or values (mode 0); the first item or null.
    virtual const char* enum_first(const char* key, int mode) = 0;
    // A subkey's name, or a value's name after its type letter ("s", "b", "d", "m", "?").
    virtual const char* enum_next() = 0;
    virtual int delete_value(const char* key, const char* name) = 0;
    // The key with all its subkeys and values; a null key deletes every setting of the store.
    virtual int delete_key(const char* key) = 0;
    // The previous root; a store without roots answers 0.
    virtual HKEY set_root(HKEY root);
    // Size in bytes, or -1 when absent.
    virtual int32_t value_size(const char* key, const char* name) = 0;
    // The bytes placed in the buffer, or -1. The value must exist, be of the type asked and fit
    // the buffer; otherwise a given default is used (see use_default).
    virtual int32_t get_value(const char* key, const char* name, int type, void* buffer, int32_t size,
                              const void* default_value, int32_t default_length) = 0;
    // Creates the key path as needed; 1 on success.
    virtual int set_value(const char* key, const char* name, int type, const void* data, int32_t size) = 0;

    // The 32-bit number, else the default.
    int32_t get_int(const char* key, const char* name, int32_t default_value);
    // A string of at most 29 characters: "YES", "ON", "TRUE", "1" give 1, "NO", "OFF", "FALSE",
    // "0" give 0 (compared whole, upper-cased); anything else gives the default.
    int get_bool(const char* key, const char* name, int default_value);

protected:
    // With a default length above 0, that many default bytes (at most size); with 0 the default
    // as a string cut to size - 1 characters, answering its length + 1; -1 without a default.
    static int32_t use_default(void* buffer, int32_t size, const void* default_value, int32_t default_length);
    // A string read into the buffer must end in its NUL: one is added when there is room.
    static int32_t terminate_string(char* buffer, int32_t read, int32_t size);
};

// out = path, then the sub path behind one '\' (none when out is empty or ends in '\'; a leading
// '\' of the sub path is dropped), every '\' at the end removed. Paths are at most 1023
// characters: false (and out empty) when the result would be longer.
bool registry_join_path(char* out, const char* path, const char* sub_path);
constexpr int REGISTRY_PATH_SIZE = 1024;

void registry_open_system(HKEY root, const char* base_path);
void registry_open_file(const char* file_name);
// Writes a store that came from a file back to it; 1 on success or when there is nothing to do.
int registry_save_at_exit();
REGISTRY* registry_current();
// Ends the current store without saving (for tests and the end of the program).
void registry_close();

HKEY settings_set_root(HKEY root);
int32_t settings_value_size(const char* key, const char* name);
int32_t settings_query_size(const char* key, const char* name);
int settings_set_string(const char* key, const char* name, const char* text);
int settings_set_binary(const char* key, const char* name, const void* data, int32_t n);
int settings_set_int(const char* key, const char* name, int32_t value);
int settings_set_bool(const char* key, const char* name, int flag);
int32_t settings_get_string(const char* key, const char* name, char* buffer, int32_t size);
int32_t settings_get_binary(const char* key, const char* name, void* buffer, int32_t size);
int settings_get_dword(const char* key, const char* name, uint32_t* value);
int32_t settings_get_int(const char* key, const char* name, int32_t default_value);
int settings_get_bool(const char* key, const char* name, int default_value);
// "(r,g,b)" read with the scanner's colour reader; red in the low byte.
uint32_t settings_get_colour(const char* key, const char* name, uint32_t default_value);
int settings_delete_value(const char* key, const char* name);
int settings_delete_key(const char* key);
const char* settings_enum_first(const char* key, int mode);
const char* settings_enum_next();
