#pragma once
// A table of named style entries (NAMEDGSTYLE, NAMEDTEXTSTYLE) kept sorted by name in the
// digit-aware order. It owns its entries except the static built-in ones, which outlive it.
#include <cstdint>

#include "core/namedstyle.h"
#include "core/sortedarray.h"

template <class ENTRY> class NAMEDENTRYTABLE : public SORTEDARRAY {
public:
    explicit NAMEDENTRYTABLE(int32_t grow_step = 100) : SORTEDARRAY(grow_step, KEEP, nullptr) {}
    ~NAMEDENTRYTABLE() override { clear(); }

    const void* key_of(const void* item) const override { return static_cast<const ENTRY*>(item)->name; }
    void delete_item(void* item) override {
        auto* entry = static_cast<ENTRY*>(item);
        if ((entry->flags & NAMEDSTYLE_STATIC) == 0) delete entry;
    }
    // Removes every entry, deleting those that are not static.
    void clear() {
        while (count() > 0)
            delete_item(PTRARRAY::remove_at(count() - 1));
    }
    // Inserts the entry under its name: 1, or 0 when the name is taken (the entry is then
    // deleted unless static).
    int add(ENTRY* entry) {
        int32_t index = SORTEDARRAY::insert(entry->name, entry);
        if (at(index) == entry) return 1;
        delete_item(entry);
        return 0;
    }
    ENTRY* find_name(const char* name) const { return static_cast<ENTRY*>(find(name)); }
    ENTRY* operator[](int32_t index) const { return static_cast<ENTRY*>(at(index)); }
};
