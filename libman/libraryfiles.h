#pragma once
// Making part library files.
#include <cstdint>

class LIBRARY;

// Writes an empty library file: the header (the type text, version 300, the two maxima, both
// counts 0), zeroed prefix slots and a zeroed directory; the library object takes that
// header. An existing file is replaced whole. Raises LIBRARY::CREATE_FAILED ("Cannot create
// library %s") when the file cannot be made or a maximum is negative.
void create_library(LIBRARY& library, const char* path, const char* type_text, int16_t max_prefixes,
                    int16_t max_entries);
