#pragma once
// A directory search by wildcard pattern, one at a time. Entries are skipped while they are
// folders and the mask lacks 0x10, or while their hidden and system bits (0x02, 0x04) differ
// from the mask's. Hidden means a name beginning with '.'; there are no 8.3 names (the short
// name is empty).
#include <cstdint>

#include "platform/winbase.h"

struct DIRENTRY {
    int32_t attributes;
    int32_t size;
    FILETIME created;
    FILETIME accessed;
    FILETIME written;
    uint16_t created_date, created_time;
    uint16_t written_date, written_time;
    char name[MAX_PATH];
    char short_name[14];
};

const DIRENTRY* dir_find_first(const char* pattern, int32_t attribute_mask);
const DIRENTRY* dir_find_next();
void dir_find_close();
