/*
 * Compares a word with a list, ignoring case, and cuts a line into caller buffers in one pass
 * without allocating.
 */
#include "core/textlookup.h"

#include "core/textchar.h"

int find_string(const char* text, const char* const* strings) {
    if (!text || !strings) return -1;
    for (int i = 0; strings[i]; ++i) {
        const char* a = text;
        const char* b = strings[i];
        while (*a && fold_lower(*a) == fold_lower(*b)) {
            ++a;
            ++b;
        }
        // Both must end together: "ab" does not match "abc", and an empty text matches only an
        // empty entry.
        if (!*a && !*b) return i;
    }
    return -1;
}

void split_csv(const char* line, const CSVFIELD* fields, size_t count) {
    const char* p = line ? line : "";
    for (size_t i = 0; i < count; ++i) {
        char* out = fields[i].buffer;
        size_t room = fields[i].size ? fields[i].size - 1 : 0;
        size_t n = 0;
        if (*p == ',') ++p;
        char end = ',';
        if (*p == '"') {
            end = '"';
            ++p;
        }
        // A line feed is never stepped over, so the fields after it come out empty.
        while (*p && *p != end && *p != '\n') {
            // Reading goes on when the buffer is full: size 3 keeps "ab" of "abcd", and the next
            // field still starts at its comma.
            if (n < room) out[n++] = *p;
            ++p;
        }
        if (end == '"' && *p == '"') ++p;
        if (fields[i].size) out[n] = 0;
    }
}
