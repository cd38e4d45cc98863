/*
 * Converts single fields of a style line between text and stored values.
 */
#include "layout/stylefields.h"

#include <cstring>

#include "core/scanner.h"
#include "core/units.h"

int scan_style_length(const char*& cursor, int32_t& field) {
    // Scanning into a local leaves the field unchanged when it fails.
    int32_t value = 0;
    if (!scan_coord(cursor, value, LENGTH_MIL, 1)) return 0;
    field = value;
    return 1;
}

const char* style_length(int32_t value, char (&buffer)[NUMBER_TEXT_SIZE]) {
    return format_coord(value, nullptr, 1, buffer, sizeof buffer);
}

const char* style_field_name(const char* name, char* buffer, size_t size) {
    if (std::strpbrk(name, ",\"") == nullptr) return name;
    size_t n = 0;
    if (size < 3) return name;
    buffer[n++] = '"';
    // Each round leaves room for a doubled quote, the closing quote and the terminator, so long
    // names are cut. For example, A"B becomes "A""B".
    for (const char* p = name; *p && n + 3 < size; ++p) {
        if (*p == '"') buffer[n++] = '"';
        buffer[n++] = *p;
    }
    buffer[n++] = '"';
    buffer[n] = '\0';
    return buffer;
}
