/*
 * Reads a zip archive through minizip with one current entry, known by index_ (-1 when there is
 * none) and name_. open comes first, then first, next or find choose an entry for extract, while
 * extract_all walks them all. The first failure is latched in error_ with its text, and opening,
 * moving and extracting then return 0 until clear_error. A folder made for extraction is
 * remembered in created_folder_ until remove_folder.
 */
#include "core/unziparchive.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <minizip/unzip.h>

#include "core/pathutil.h"
#include "core/strfuncs.h"
#include "core/ziparchive.h"
#include "platform/winbase.h"

namespace {
STRTABLE unzip_errors("UNZIPARCHIVE_ERRORS", 1);

// Indexed by error number, with slot 0 unused: "s" is a string and "i" an int, in the order latch
// receives them. Error 3, "isii", takes the index, the archive name, the result code and errno. A
// latch call that differs from its entry would make the arguments be read wrongly.
const char* const unzip_arguments[] = {nullptr, "si",   "sii",  "isii", "issii",
                                       "issii", "ssii", "sssi", "sii",  "ss"};
constexpr size_t max_name = 516;
constexpr size_t chunk = 2048;

unz_file_info* info_of(void* p) {
    return static_cast<unz_file_info*>(p);
}
} // namespace

STRTABLE& UNZIPARCHIVE::error_table() {
    return unzip_errors;
}

const char* UNZIPARCHIVE::error_arguments(int number) {
    return number >= 1 && number <= 9 ? unzip_arguments[number] : nullptr;
}

UNZIPARCHIVE::UNZIPARCHIVE() : info_(new unz_file_info{}) {}

UNZIPARCHIVE::~UNZIPARCHIVE() {
    close();
    // info_ has no type of its own, so it is cast back before delete.
    delete info_of(info_);
}

void UNZIPARCHIVE::latch(int number, ...) {
    // Only the first error is kept, so failures that follow from it during clean-up do not hide
    // the cause.
    if (error_) return;
    va_list args;
    va_start(args, number);
    error_ = number;
    error_text_ = ZIPARCHIVE::format_error(unzip_errors, number, error_arguments(number), args);
    va_end(args);
}

void UNZIPARCHIVE::clear_error() {
    error_ = 0;
    error_text_.clear();
}

int UNZIPARCHIVE::open(const char* path) {
    close();
    // Also stops here when closing the previous archive failed, as close latches that error.
    if (error_) return 0;
    archive_name_ = path ? path : "";
    archive_ = unzOpen(archive_name_.c_str());
    if (!archive_) {
        latch(1, archive_name_.c_str(), errno);
        return 0;
    }
    return 1;
}

// Loads the name of the entry minizip stands on. failure picks the error to latch: 2 from first, 3
// with the index from next.
int UNZIPARCHIVE::read_current(int failure) {
    char name[max_name + 1];
    int rc = unzGetCurrentFileInfo(archive_, info_of(info_), name, max_name, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) {
        if (failure == 2)
            latch(2, archive_name_.c_str(), rc, errno);
        else
            latch(3, index_, archive_name_.c_str(), rc, errno);
        index_ = -1;
        return 0;
    }
    // minizip adds no NUL when the name fills the whole length it was given; the extra byte makes
    // room for this one.
    name[max_name] = '\0';
    name_ = name;
    return 1;
}

int UNZIPARCHIVE::first() {
    index_ = -1;
    name_.clear();
    if (error_ || !archive_) return 0;
    int rc = unzGoToFirstFile(archive_);
    // Running out of entries returns 0 without an error, so callers tell the two apart by error_.
    if (rc == UNZ_END_OF_LIST_OF_FILE) return 0;
    if (rc != UNZ_OK) {
        latch(2, archive_name_.c_str(), rc, errno);
        return 0;
    }
    index_ = 0;
    return read_current(2);
}

int UNZIPARCHIVE::next() {
    if (error_ || !archive_ || index_ < 0) return 0;
    int rc = unzGoToNextFile(archive_);
    if (rc == UNZ_END_OF_LIST_OF_FILE) {
        index_ = -1;
        name_.clear();
        return 0;
    }
    if (rc != UNZ_OK) {
        // index_ still names the entry before, so the one being moved to is index_ + 1.
        latch(3, index_ + 1, archive_name_.c_str(), rc, errno);
        index_ = -1;
        return 0;
    }
    ++index_;
    return read_current(3);
}

// The search starts at the first entry each time and leaves the match current, ready for extract.
// The result points into name_ and holds only until the cursor moves or the archive is closed.
// Null means no match or an error.
const char* UNZIPARCHIVE::find(const char* pattern) {
    for (int ok = first(); ok; ok = next())
        if (wildcard_compare_nocase(pattern ? pattern : "*", name_.c_str(), 0) == 0) return name_.c_str();
    return nullptr;
}

bool UNZIPARCHIVE::choose_folder(const char* given, int use_temp, int new_folder, std::string& out) {
    if (given && *given && !use_temp) {
        out = given;
    } else {
        char temp[MAX_PATH];
        if (!GetTempPath(sizeof temp, temp)) return false;
        out = temp;
        // Trailing slashes go, but a bare "/" stays.
        while (out.size() > 1 && out.back() == '/')
            out.pop_back();
    }
    if (!new_folder) return true;
    // Tries ~UNZ0000 to ~UNZFFFF and takes the first name that is not there yet and can be
    // created; a failed creation just moves on to the next.
    for (unsigned i = 0; i <= 0xFFFF; ++i) {
        char name[16], path[MAX_PATH];
        std::snprintf(name, sizeof name, "~UNZ%04X", i);
        if (!path_join(path, out.c_str(), name)) return false;
        if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) continue;
        if (create_private_directory(path)) {
            created_folder_ = path; // an earlier folder is forgotten, not removed
            out = path;
            return true;
        }
    }
    return false;
}

int UNZIPARCHIVE::extract_into(const std::string& folder) {
    if (error_ || index_ < 0) return 0;
    const char* entry = name_.c_str();
    if (!name_.empty() && (name_.back() == '/' || name_.back() == '\\'))
        return 1; // a folder entry: folders are not made
    const char* file = path_file_name(entry);
    // The entry's own folders are dropped, so "a/b.txt" is written as b.txt in the folder, and a
    // later entry with the same file name overwrites it. A name that is empty, "." or ".." cannot
    // be a file and is refused.
    if (!*file || !std::strcmp(file, ".") || !std::strcmp(file, "..")) {
        latch(9, archive_name_.c_str(), entry);
        return 0;
    }
    int rc = unzOpenCurrentFile(archive_);
    if (rc != UNZ_OK) {
        latch(4, index_, archive_name_.c_str(), entry, rc, errno);
        return 0;
    }
    char target[1024];
    std::FILE* out = path_join(target, folder.c_str(), file) ? std::fopen(target, "wb") : nullptr;
    if (!out) {
        // Reported, not passed over: the caller would otherwise take the entry as extracted.
        latch(7, archive_name_.c_str(), entry, target, errno);
    } else {
        char buffer[chunk];
        int n;
        // A positive n is a count of bytes, 0 the end of the entry and a negative value a minizip
        // error. After a failed write n is still positive, so the check below the loop does not
        // fire.
        while ((n = unzReadCurrentFile(archive_, buffer, chunk)) > 0) {
            if (std::fwrite(buffer, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
                latch(7, archive_name_.c_str(), entry, target, errno);
                break;
            }
        }
        if (n < 0) latch(6, archive_name_.c_str(), entry, n, errno);
        // fclose writes out what is still buffered, so a full disk may show only here.
        if (std::fclose(out) != 0) latch(7, archive_name_.c_str(), entry, target, errno);
    }
    // Done after a failed write too, since the entry was opened. For an entry read to its end this
    // is also where minizip reports a wrong checksum.
    rc = unzCloseCurrentFile(archive_);
    if (rc != UNZ_OK) latch(5, index_, archive_name_.c_str(), entry, rc, errno);
    return error_ ? 0 : 1;
}

int UNZIPARCHIVE::extract(char* folder, int use_temp) {
    if (error_ || index_ < 0) return 0;
    std::string chosen;
    if (!choose_folder(folder, use_temp, 0, chosen)) {
        latch(7, archive_name_.c_str(), name_.c_str(), "", errno);
        return 0;
    }
    // folder is both input and output: it must have room for MAX_PATH bytes and receives the
    // folder used, which matters when that is the temporary one.
    if (folder) std::snprintf(folder, MAX_PATH, "%s", chosen.c_str());
    return extract_into(chosen);
}

int UNZIPARCHIVE::extract_all(char* folder, int use_temp, int new_folder) {
    if (error_) return 0;
    std::string chosen;
    if (!choose_folder(folder, use_temp, new_folder, chosen)) {
        latch(7, archive_name_.c_str(), "", "", errno);
        return 0;
    }
    if (folder) std::snprintf(folder, MAX_PATH, "%s", chosen.c_str());
    for (int ok = first(); ok; ok = next())
        if (!extract_into(chosen)) return 0;
    // The loop ends in the same way after the last entry and after a failed move, so error_
    // decides the result.
    return error_ ? 0 : 1;
}

int UNZIPARCHIVE::remove_folder() {
    if (created_folder_.empty()) return 0;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile((created_folder_ + "/*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do
            if (fd.cFileName[0] != '.' && !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFile((created_folder_ + "/" + fd.cFileName).c_str());
        while (FindNextFile(h, &fd));
        // The search is closed before the folder is removed, and the folder can go only once it is
        // empty.
        FindClose(h);
    }
    int result = RemoveDirectory(created_folder_.c_str());
    // Forgotten whatever the result, so a second call returns 0 without touching the disk.
    created_folder_.clear();
    return result;
}

int UNZIPARCHIVE::close() {
    index_ = -1;
    name_.clear();
    if (archive_) {
        int rc = unzClose(archive_);
        if (rc != UNZ_OK) latch(8, archive_name_.c_str(), rc, errno);
        // Cleared even when closing failed, so the handle is not closed twice.
        archive_ = nullptr;
    }
    // An error latched earlier also gives 0, even if this close went well.
    return error_ ? 0 : 1;
}
