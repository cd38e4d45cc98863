#pragma once
// One directory entry of a part library in memory: the part's name (key), where its data
// block lies, when the block was written and its checksum, then the index texts taken from
// the part (null when absent) and the mark the keyword search sets.
#include <cstdint>

class LIBENTRY {
public:
    static constexpr int NAME_CHARS = 19;

    LIBENTRY() = default;
    // The name is cut to NAME_CHARS characters.
    LIBENTRY(const char* name, int32_t offset, int32_t time_stamp, int16_t checksum);
    LIBENTRY(const LIBENTRY& other);
    LIBENTRY& operator=(const LIBENTRY& other);
    ~LIBENTRY();

    void set_name(const char* name);
    // Frees the five index texts.
    void clear_index();
    // Replaces one index text by a copy (null: absent).
    static void set_text(char*& field, const char* text);

    char name[NAME_CHARS + 1] = {};
    int32_t offset = 0;
    int32_t time_stamp = 0;
    int16_t checksum = 0;

    // Index texts: category, type, sub-category, manufacturer, description.
    char* cat = nullptr;
    char* type = nullptr;
    char* subcat = nullptr;
    char* mfr = nullptr;
    char* desc = nullptr;
    int32_t match = 0;
};

inline const char* libentry_name(const LIBENTRY* entry) {
    return entry->name;
}
