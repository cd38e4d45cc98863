/*
 * Stores private new[] copies of texts in a sorted array whose order comes from natural_compare,
 * with null taken as an empty text.
 */
#include "core/stringlist.h"

#include <cstring>

#include "core/natural_compare.h"

char* stringlist_copy(const char* text) {
    if (text == nullptr) text = "";
    size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

STRINGLIST::STRINGLIST(int32_t grow_step) : SORTEDARRAY(grow_step, FREE_AND_REPLACE, natural_compare) {}

STRINGLIST::~STRINGLIST() {
    // Done here because a virtual call made from the base destructor would no longer reach
    // delete_item of this class.
    delete_all();
}

void STRINGLIST::delete_item(void* item) {
    delete[] static_cast<char*>(item);
}

int32_t STRINGLIST::add(const char* text) {
    char* copy = stringlist_copy(text);
    return insert(copy, copy);
}

int32_t STRINGLIST::add_unique(const char* text) {
    int32_t index = index_of(text != nullptr ? text : "");
    return index >= 0 ? index : add(text);
}
