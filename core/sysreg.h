#pragma once
// The settings store in the system's registry, under a root key and a base key path. Each
// operation opens the key it needs and closes it before it returns.
#include "core/registry.h"

class SYSREG : public REGISTRY {
public:
    SYSREG(HKEY root, const char* base_path);
    ~SYSREG() override;

    const char* enum_first(const char* key, int mode) override;
    const char* enum_next() override;
    int delete_value(const char* key, const char* name) override;
    int delete_key(const char* key) override;
    HKEY set_root(HKEY root) override;
    int32_t value_size(const char* key, const char* name) override;
    int32_t get_value(const char* key, const char* name, int type, void* buffer, int32_t size,
                      const void* default_value, int32_t default_length) override;
    int set_value(const char* key, const char* name, int type, const void* data, int32_t size) override;

    // Opens base\key: with a writing right it creates the key when missing. 1 when open.
    int open_key(const char* key, REGSAM rights);
    // Drops one use of the open key (closing it at 0), or closes it at once when forced.
    void close_key(int force);

private:
    HKEY root_;
    HKEY key_ = nullptr;
    REGSAM rights_ = 0;
    int32_t uses_ = 0;
    char* base_path_;
    char enum_buffer_[100];
    HKEY enum_key_ = nullptr;
    int32_t enum_mode_ = 0;
    int32_t enum_index_ = 0;
};
