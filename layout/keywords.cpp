#include "layout/keywords.h"

#include <cstring>

#include "core/strfuncs.h"
#include "core/textchar.h"

namespace {
bool is_word_char(char c, const char* separators) {
    if (separators) return c != '\0' && std::strchr(separators, c) == nullptr;
    return is_alnum(c) || c == '_';
}

void store(KEYWORD& slot, const char* start, size_t n) {
    if (n > sizeof(KEYWORD) - 1) n = sizeof(KEYWORD) - 1;
    std::memcpy(slot, start, n);
    slot[n] = '\0';
}
} // namespace

void split_keywords(const char* text, KEYWORD* slots, int& count, int max, const char* separators) {
    const char* p = text ? text : "";
    while (*p && count < max) {
        if (*p == '"') {
            const char* start = ++p;
            while (*p && *p != '"')
                ++p;
            const size_t n = static_cast<size_t>(p - start);
            if (*p == '"') ++p;
            if (n > 0) store(slots[count++], start, n);
        } else if (is_word_char(*p, separators)) {
            const char* start = p;
            while (*p && *p != '"' && is_word_char(*p, separators))
                ++p;
            store(slots[count++], start, static_cast<size_t>(p - start));
        } else {
            ++p;
        }
    }
}

const char* find_list_item(const char* item, const char* list, char separator) {
    if (!item || !list) return nullptr;
    const size_t n = std::strlen(item);
    for (const char* p = list;;) {
        const char* end = std::strchr(p, separator);
        const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && std::memcmp(p, item, n) == 0) return p;
        if (!end) return nullptr;
        p = end + 1;
    }
}
