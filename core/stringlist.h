#pragma once
// A sorted list of owned C strings in natural (digit-aware, case-sensitive) order.
// An equal string inserted later replaces the earlier one, which is freed.
#include "core/sortedarray.h"

class STRINGLIST : public SORTEDARRAY {
public:
    explicit STRINGLIST(int32_t grow_step = 100);
    ~STRINGLIST() override;

    // Strings are new[] copies owned by the list.
    void delete_item(void* item) override;

    // Adds a copy of the text in sorted place; the index where it now is.
    int32_t add(const char* text);
    // Adds a copy unless an equal string is present; the index of the string in the list.
    int32_t add_unique(const char* text);

    const char* operator[](int32_t index) const { return static_cast<const char*>(at(index)); }
};

// A new[] copy of a text (an empty text for null), as the string lists own them.
char* stringlist_copy(const char* text);
