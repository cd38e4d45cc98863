#pragma once
// Making part library files: new empty libraries, an empty copy laid out like another library,
// compaction (the live parts copied into a fresh file that takes the library's place) and
// back-ups. The file format and every read and change of a library are the library layer's
// (layout/library.h); nothing here writes a library but through it.
#include <cstdint>

class LIBRARY;

// Writes an empty library file: the header (the type text, version 300, the two maxima, both
// counts 0), zeroed prefix slots and a zeroed directory; the library object takes that
// header. An existing file is replaced whole. Raises LIBRARY::CREATE_FAILED ("Cannot create
// library %s") when the file cannot be made or a maximum is negative.
void create_library(LIBRARY& library, const char* path, const char* type_text, int16_t max_prefixes,
                    int16_t max_entries);

// Objects of copy_library_layout.
enum : int {
    SAME_MAXIMUM = -1,   // as many entries as the source may hold
    DOUBLE_MAXIMUM = -2, // twice that (at most 32767)
};

// An empty library at path with the source's type text and maximum of prefixes and the
// maximum of objects asked (SAME_MAXIMUM, DOUBLE_MAXIMUM or a number), opened and held open
// in library, with the source's prefix table. Raises as create_library.
void copy_library_layout(LIBRARY& library, const char* path, LIBRARY& source, int objects);

// Compacts the library into a fresh file: one block per part (its names and time stamp kept,
// the space of replaced and removed blocks gone). The copy is written as the target's ".TMP"
// (target: the library's own path when null or empty); then the file at the target becomes its
// ".BAK", the copy takes the target's name and the library is opened again at its own path.
// Any failure keeps every file as it was, removes the ".TMP" and warns; parts whose data cannot
// be read are named in a warning (the ".BAK" still holds them). A read-only library and one
// older than version 3.00 (whose 16-bit block lengths a new file cannot take) are refused with a
// warning. 1 when the library is open afterwards (also after a failure or a refusal that left it
// as it was), 0 when it could not be opened again.
int compact_library(LIBRARY& library, const char* target);

// Copies the library file to the same path with the extension "BAK", replacing an older
// back-up only once the new one is complete. 1 when done; a back-up that cannot be read or
// written is reported by a warning (and the old ".BAK" is kept) and gives 0.
int backup_library(LIBRARY& library);
