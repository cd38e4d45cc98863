/*
 * Builds, copies and frees directory entries whose name sits in a fixed field inside the object,
 * while the five index texts are separate heap copies owned by the entry. Copying, assignment and
 * destruction all replace those texts through one helper, so no two entries share a text.
 */
#include "layout/libentry.h"

#include <cstring>

#include "core/strfuncs.h"

LIBENTRY::LIBENTRY(const char* entry_name, int32_t entry_offset, int32_t stamp, int16_t sum)
    : offset(entry_offset), time_stamp(stamp), checksum(sum) {
    set_name(entry_name);
}

// The member initialisers have already made the texts null, so the assignment finds nothing to
// free.
LIBENTRY::LIBENTRY(const LIBENTRY& other) {
    *this = other;
}

LIBENTRY& LIBENTRY::operator=(const LIBENTRY& other) {
    if (this == &other) return *this;
    std::memcpy(name, other.name, sizeof name);
    offset = other.offset;
    time_stamp = other.time_stamp;
    checksum = other.checksum;
    set_text(cat, other.cat);
    set_text(type, other.type);
    set_text(subcat, other.subcat);
    set_text(mfr, other.mfr);
    set_text(desc, other.desc);
    match = other.match;
    return *this;
}

LIBENTRY::~LIBENTRY() {
    clear_index();
}

void LIBENTRY::set_name(const char* text) {
    // Zero-filled, so that the name field goes to the file without stray bytes.
    std::memset(name, 0, sizeof name);
    str_copy_limited(name, text, NAME_CHARS);
}

void LIBENTRY::clear_index() {
    set_text(cat, nullptr);
    set_text(type, nullptr);
    set_text(subcat, nullptr);
    set_text(mfr, nullptr);
    set_text(desc, nullptr);
}

void LIBENTRY::set_text(char*& field, const char* text) {
    if (field == text) return;
    char* copy = nullptr;
    if (text) {
        size_t n = std::strlen(text);
        copy = new char[n + 1];
        std::memcpy(copy, text, n + 1);
    }
    // Freed only after the copy is made, so text may point into the old field.
    delete[] field;
    field = copy;
}
