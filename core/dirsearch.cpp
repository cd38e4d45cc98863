/*
 * Runs one directory search at a time on file-level state: the handle, the mask and the entry
 * returned. dir_find_first ends a running search and opens a new one; both it and dir_find_next
 * pass through next_wanted, which skips unwanted entries and fills the shared record. A returned
 * pointer therefore shows new contents after the next hit. An invalid handle means that no search
 * is running.
 */
#include "core/dirsearch.h"

#include <cstdio>

namespace {
HANDLE search = INVALID_HANDLE_VALUE;
int32_t mask = 0;
DIRENTRY record;

bool wanted(const WIN32_FIND_DATA& fd) {
    // The folder bit in the mask admits folders besides files; it does not exclude files.
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(mask & FILE_ATTRIBUTE_DIRECTORY)) return false;
    DWORD hs = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Both bits must match: mask 0x02 finds hidden entries without the system bit, mask 0 those
    // with neither.
    return (fd.dwFileAttributes & hs) == (static_cast<DWORD>(mask) & hs);
}

void dos_time(const FILETIME& ft, uint16_t& date, uint16_t& time) {
    FILETIME local;
    WORD d = 0, t = 0;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToDosDateTime(&local, &d, &t)) d = t = 0;
    date = d;
    time = t;
}

const DIRENTRY* fill(const WIN32_FIND_DATA& fd) {
    record.attributes = static_cast<int32_t>(fd.dwFileAttributes);
    // Sizes above 2 GiB read as the largest int32, never as a negative size.
    record.size = fd.nFileSizeHigh || fd.nFileSizeLow > 0x7FFFFFFFu ? 0x7FFFFFFF
                                                                    : static_cast<int32_t>(fd.nFileSizeLow);
    record.created = fd.ftCreationTime;
    record.accessed = fd.ftLastAccessTime;
    record.written = fd.ftLastWriteTime;
    dos_time(fd.ftCreationTime, record.created_date, record.created_time);
    dos_time(fd.ftLastWriteTime, record.written_date, record.written_time);
    std::snprintf(record.name, sizeof record.name, "%s", fd.cFileName);
    std::snprintf(record.short_name, sizeof record.short_name, "%s", fd.cAlternateFileName);
    return &record;
}

// have tells whether fd already holds an entry. Running out closes the search, so a further
// dir_find_next returns null at once.
const DIRENTRY* next_wanted(WIN32_FIND_DATA& fd, bool have) {
    while (have) {
        if (wanted(fd)) return fill(fd);
        have = FindNextFile(search, &fd);
    }
    dir_find_close();
    return nullptr;
}
} // namespace

const DIRENTRY* dir_find_first(const char* pattern, int32_t attribute_mask) {
    dir_find_close();
    mask = attribute_mask;
    WIN32_FIND_DATA fd;
    search = FindFirstFile(pattern, &fd);
    if (search == INVALID_HANDLE_VALUE) return nullptr;
    return next_wanted(fd, true);
}

const DIRENTRY* dir_find_next() {
    if (search == INVALID_HANDLE_VALUE) return nullptr;
    WIN32_FIND_DATA fd;
    return next_wanted(fd, FindNextFile(search, &fd));
}

void dir_find_close() {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    search = INVALID_HANDLE_VALUE;
}
