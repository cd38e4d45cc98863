#pragma once
// Entries of the named graphic-style and text-style tables: a name of up to 20 characters,
// a flags byte and the style value. Built-in entries carry the static flag and are never
// freed. The style types themselves belong to the drawing styles, which instantiate these
// as NAMEDSTYLE<GSTYLE> and NAMEDSTYLE<TEXTSTYLE>.
#include <cstdint>
#include <cstring>

#include "core/ptrarray.h"

constexpr uint8_t NAMEDSTYLE_STATIC = 0x10;

template <class STYLE> struct NAMEDSTYLE {
    NAMEDSTYLE() { name[0] = '\0'; }
    // Copies the style and the name (cut to 20 characters) and sets the flags.
    NAMEDSTYLE(const STYLE& value, const char* text, uint8_t flag_bits) : flags(flag_bits), style(value) {
        set_name(text);
    }
    void set_name(const char* text) {
        if (text == nullptr) text = "";
        size_t n = strnlen(text, sizeof name - 1);
        std::memcpy(name, text, n);
        name[n] = '\0';
    }

    char name[21];
    uint8_t flags = 0;
    STYLE style{};
};

// A table of named style entries in table order. Clearing it removes every entry from the
// front and deletes those that are not static.
template <class STYLE> class NAMEDSTYLETABLE : public PTRARRAY {
public:
    using ENTRY = NAMEDSTYLE<STYLE>;
    explicit NAMEDSTYLETABLE(int32_t grow_step = 100) : PTRARRAY(grow_step) {}
    ~NAMEDSTYLETABLE() override { clear(); }

    void delete_item(void* item) override {
        auto* entry = static_cast<ENTRY*>(item);
        if ((entry->flags & NAMEDSTYLE_STATIC) == 0) delete entry;
    }
    void clear() {
        while (count() > 0)
            delete_item(remove_at(0));
    }
    ENTRY* operator[](int32_t index) const { return static_cast<ENTRY*>(at(index)); }
};
