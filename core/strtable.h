#pragma once
// A table of numbered and named texts loaded from string table resources of the resources
// library. Tables made before the library is loaded wait in a queue until strtable_set_module.
#include <cstdint>

#include "core/indextable.h"
#include "platform/wintypes.h"

struct NUMBEREDTEXT {
    int16_t id;
    int32_t value;
    char* text;
};

struct NAMEDTEXT {
    char name[32];
    int32_t value;
    char* text;
};

// The key of an entry: a number 0-0xFFFF (name null) or a name.
struct STRKEY {
    int id;
    const char* name;
};

class STRTABLE {
public:
    STRTABLE(const char* names, int report_missing);
    ~STRTABLE();
    STRTABLE(const STRTABLE&) = delete;
    STRTABLE& operator=(const STRTABLE&) = delete;

    // Keeps the list, empties the table and parses the list's resources; 1 when all were found.
    int load(const char* names);
    // The entry's text, or "" when there is none. Numbers above 0xFFFF name nothing; names
    // compare without regard to case.
    const char* text(int id) const;
    const char* text(const char* name) const;
    // 1 with the entry's text and value, else 0 with "" and 0.
    int lookup(int id, const char** text, int32_t* value) const;
    int lookup(const char* name, const char** text, int32_t* value) const;
    // Numbered entries first (in id order), then named ones (in name order); 0 past the last.
    int entry_at(int32_t ordinal, STRKEY* key, const char** text) const;
    void clear();
    int parse_resources(const char* names);

    const char* names() const { return names_; }
    int32_t numbered_count() const { return numbered_.last() + 1; }
    int32_t named_count() const { return named_.last() + 1; }

private:
    bool parse_one(const char* resource_name, const unsigned char* data, uint32_t size);
    void sort();
    const NUMBEREDTEXT* find(int id) const;
    const NAMEDTEXT* find(const char* name) const;

    char names_[100];
    int32_t report_missing_;
    INDEXTABLE<NUMBEREDTEXT> numbered_;
    INDEXTABLE<NAMEDTEXT> named_;
};

// Gives every table the resources library and parses the queued tables in queue order;
// 1 when every resource of every queued table was found.
int strtable_set_module(HMODULE module);
HMODULE strtable_module();

extern STRTABLE app_strings;
extern STRTABLE app_messages;
