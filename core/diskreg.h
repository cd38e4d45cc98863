#pragma once
// The settings store held as a tree in memory and in one binary settings file: the 16-byte
// header "REGISTRY FILE", 0x1A, 0, 0, then the root's entry list (int32 count, then each entry:
// uint8 type, uint8 name length, the name, int32 size, the payload), names in ascending order
// without regard to case (A-Z folded to a-z, no digit awareness).
#include <cstdint>
#include <string>

#include "core/registry.h"
#include "core/sortedarray.h"

class DISKREG;

struct DISKREG_ENTRY {
    char name[32];
    uint8_t type; // 1 string, 3 binary, 4 number, 255 subkey; any other has no payload
    int32_t size; // bytes of a string (with its NUL) or binary block; 0 otherwise
    char* data = nullptr;
    int32_t number = 0;
    DISKREG* child = nullptr;
    ~DISKREG_ENTRY();
};

class DISKREG : public REGISTRY {
public:
    static constexpr uint8_t SUBKEY = 255;
    // What a settings file may hold; a file beyond these is refused as damaged.
    static constexpr int MAX_DEPTH = 64;
    static constexpr int32_t MAX_ENTRIES = 10000; // per key

    DISKREG();
    ~DISKREG() override;

    const char* enum_first(const char* key, int mode) override;
    const char* enum_next() override;
    int delete_value(const char* key, const char* name) override;
    int delete_key(const char* key) override;
    int32_t value_size(const char* key, const char* name) override;
    int32_t get_value(const char* key, const char* name, int type, void* buffer, int32_t size,
                      const void* default_value, int32_t default_length) override;
    int set_value(const char* key, const char* name, int type, const void* data, int32_t size) override;

    // 1 when the file could be opened. A header that differs leaves the store empty (result 1); a
    // damaged body (truncated, or a count, size, name or depth out of bounds) leaves it empty too
    // and the file is kept as "<name>.damaged" when the store is next saved.
    int load(const char* file_name);
    // Writes the header and the root's entries to a new file that then replaces the old one;
    // 1 on success, 0 with the old file untouched.
    int save(const char* file_name);
    // Walks the path from this node; null when a component is absent (and not created), names a
    // value, is empty or longer than 31 characters.
    DISKREG* find_key(const char* path, int create);
    int remove_entry(const char* key, const char* name, int want_subkey);

    int32_t count() const { return entries_.count(); }

private:
    class ENTRIES : public SORTEDARRAY {
    public:
        explicit ENTRIES(int32_t grow) : SORTEDARRAY(grow, REPLACE, compare_names) {}
        void delete_item(void* item) override { delete static_cast<DISKREG_ENTRY*>(item); }
        const void* key_of(const void* item) const override {
            return static_cast<const DISKREG_ENTRY*>(item)->name;
        }
        DISKREG_ENTRY* operator[](int32_t i) const { return static_cast<DISKREG_ENTRY*>(at(i)); }
        static int compare_names(const char* a, const char* b);
    };

    explicit DISKREG(int32_t grow);
    int32_t locate(const char* name) const;
    DISKREG_ENTRY* entry(const char* name) const;
    void insert(DISKREG_ENTRY* e);
    bool read_list(const std::string& data, size_t& pos, int depth);
    void write_list(std::string& out) const;

    ENTRIES entries_;
    int32_t enum_index_ = 0;
    DISKREG* enum_node_ = nullptr;
    int32_t enum_mode_ = 0;
    char enum_buffer_[40];
    bool damaged_ = false;
};
