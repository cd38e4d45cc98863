/*
 * Keeps an item's name in a zero-padded fixed field and its alternate name as an owned heap copy,
 * and supplies the do-nothing defaults that derived parts may override.
 */
#include "layout/libitem.h"

#include <cstring>
#include <ctime>

#include "core/strfuncs.h"

LIBITEM::LIBITEM(const char* name) : time_stamp_(static_cast<int32_t>(std::time(nullptr))) {
    set_name(name);
}

LIBITEM::~LIBITEM() {
    delete[] alternate_;
}

void LIBITEM::draw(const TRANSFORM&, DVC*) {}

void LIBITEM::reserved(void*) {}

int LIBITEM::is_listed() const {
    return std::strncmp(name_, "$MKR", 4) != 0 && name_[0] != '[';
}

void LIBITEM::set_name(const char* name) {
    std::memset(name_, 0, sizeof name_);
    str_copy_limited(name_, name, NAME_CHARS);
}

void LIBITEM::set_alternate(const char* name) {
    char* copy = nullptr;
    if (name) {
        const size_t n = std::strlen(name);
        copy = new char[n + 1];
        std::memcpy(copy, name, n + 1);
    }
    // Copying comes first, so passing the item's own alternate() works.
    delete[] alternate_;
    alternate_ = copy;
}
