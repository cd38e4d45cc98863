/*
 * Serves a set of Win32 calls from POSIX, Linux and Qt: error codes, times, file attributes and
 * searches, private folders, temporary names, global memory blocks, and system and thread data.
 * Most calls that fail return the Win32 failure value and leave a per-thread code, often by way of
 * the errno translation, for GetLastError to read; open_regular_file reports through errno
 * instead. File times pass through one signed count of 100 ns ticks since 1601, which the
 * conversions split and join. Searches and global blocks are handles to heap objects, so each must
 * go back to FindClose or GlobalFree. The table of live blocks is shared by all threads and
 * guarded by a mutex.
 */
#include "platform/winbase.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <map>
#include <mutex>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <vector>

#include "platform/codepage.h"
#include "platform/filebeside.h"
#include "platform/memextent.h"

namespace {
// One code per thread, so a failure in a worker does not overwrite what the user-interface thread
// is about to read.
thread_local DWORD last_error = 0;

constexpr int64_t ticks_per_second = 10000000;
// Added to Unix seconds before scaling to ticks: Unix time 0 becomes 116444736000000000 ticks.
constexpr int64_t seconds_1601_to_1970 = 11644473600LL;

// A time with the top bit of the high word set comes back negative, which FileTimeToSystemTime
// refuses.
int64_t ticks_of(const FILETIME* ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime);
}

FILETIME filetime_of(int64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    return ft;
}

// struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. It holds no
// fraction of a second, hence the separate milliseconds.
void systemtime_of_tm(const struct tm& tm, WORD ms, SYSTEMTIME* st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = ms;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Splits at the last '/' or '\': the folder ("" when none) and the name.
void split_path(const char* path, std::string& dir, std::string& name) {
    const char* last = nullptr;
    for (const char* p = path; *p; ++p)
        if (is_separator(*p)) last = p;
    if (!last) {
        dir.clear();
        name = path;
        return;
    }
    // The separator stays with the folder, so folder + name is a usable path again and "/x" gives
    // "/", not the empty string that means the current folder. For example "a\b/c.txt" gives
    // "a/b/" and "c.txt".
    dir.assign(path, static_cast<size_t>(last - path) + 1);
    for (char& c : dir)
        if (c == '\\') c = '/';
    name = last + 1;
}

DWORD attributes_of(const char* name, const struct stat& st) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    else
        a |= FILE_ATTRIBUTE_ARCHIVE;
    // Looks at the owner's write bit alone, whoever runs the program.
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    // Needs the bare name, not a path: callers with a path pass it through last_component first.
    if (name[0] == '.') a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

// A separator with nothing after it starts no component, so "a/b/" gives "b/" rather than an empty
// name.
const char* last_component(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (is_separator(*p) && p[1]) name = p + 1;
    return name;
}

// The attributes, times and size that both record kinds begin with. There is no creation time
// here: the last write stands for it.
template <class DATA> void fill_attribute_data(DATA* data, const char* name, const struct stat& st) {
    data->dwFileAttributes = attributes_of(name, st);
    data->ftCreationTime = unix_time_to_filetime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    data->ftLastAccessTime = unix_time_to_filetime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    data->ftLastWriteTime = unix_time_to_filetime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    // A folder reports size 0, not the size of its directory entry. Larger files spill into the
    // high word: 5 GiB is high 1, low 0x40000000.
    auto size = static_cast<uint64_t>(S_ISDIR(st.st_mode) ? 0 : st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
}

// What a search handle points to. The folder is empty or ends in '/', and the pattern is already
// escaped for fnmatch. FindFirstFile makes it and FindClose frees it together with the open
// directory.
struct FINDSTATE {
    DIR* dir;
    std::string folder;
    std::string pattern;
};

bool fill_find_data(const FINDSTATE& fs, const char* name, WIN32_FIND_DATA* data) {
    std::string full = (fs.folder.empty() ? std::string() : fs.folder) + name;
    struct stat st;
    // stat follows links; when the target is gone, lstat describes the link itself, so a dangling
    // link is still listed. Both fail if the entry vanished after it was read, and next_match then
    // moves on.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) return false;
    std::memset(data, 0, sizeof *data);
    fill_attribute_data(data, name, st);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", name);
    return true;
}

// Continues from where the directory stream stands, so each call gives the next entry that
// matches. A false result means the end of the folder or a read error alike.
bool next_match(FINDSTATE* fs, WIN32_FIND_DATA* data) {
    while (struct dirent* e = readdir(fs->dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        // A name this long is left out of the results rather than handed over cut short.
        if (std::strlen(e->d_name) >= MAX_PATH) continue;
        // Without FNM_PERIOD a leading dot needs no special match, so "*" finds dot files too;
        // they carry the hidden attribute.
        if (fnmatch(fs->pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
        if (fill_find_data(*fs, e->d_name, data)) return true;
    }
    return false;
}

// Common ending of the text calls. The result counts the terminating null: "abc" gives 4, also
// when n is 0, which only asks for the size. A buffer that is too small is left untouched and
// gives 0.
int copy_out(const std::string& text, char* out, int n) {
    int need = static_cast<int>(text.size()) + 1;
    if (n == 0) return need;
    if (!out || n < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.c_str(), static_cast<size_t>(need));
    return need;
}

bool make_dirs(const std::string& path, mode_t mode) {
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        // The extra turn at i == path.size() makes the last component. For "/a/b" the calls are
        // mkdir "/a", then mkdir "/a/b". Steps that exist already are accepted, and on failure
        // errno is left for the caller to translate.
        if (i == path.size() || path[i] == '/') {
            if (!part.empty() && part != "/") {
                if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
            }
        }
        if (i < path.size()) part.push_back(path[i]);
    }
    return true;
}

// A folder this user owns alone: created 0700 when missing, never a link.
bool private_folder_ok(const std::string& path) {
    // Creates nothing itself: the caller runs mkdir first. lstat does not follow a link, so a link
    // fails the folder test even if it points to a folder of this user.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    // An existing folder open to group or others is narrowed instead of refused: 0755 becomes
    // 0700. Only a failed chmod rejects it.
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}
} // namespace

DWORD GetLastError() {
    return last_error;
}
void SetLastError(DWORD code) {
    last_error = code;
}

// Both stores and returns the code. Pass errno at once, before another library call can change it.
// Values without a case of their own become ERROR_GEN_FAILURE.
DWORD set_last_error_from_errno(int err) {
    DWORD code;
    switch (err) {
    case 0:
        code = ERROR_SUCCESS;
        break;
    case ENOENT:
        code = ERROR_FILE_NOT_FOUND;
        break;
    case ENOTDIR:
        code = ERROR_PATH_NOT_FOUND;
        break;
    case EACCES:
    case EPERM:
        code = ERROR_ACCESS_DENIED;
        break;
    case EMFILE:
    case ENFILE:
        code = ERROR_TOO_MANY_OPEN_FILES;
        break;
    case EBADF:
        code = ERROR_INVALID_HANDLE;
        break;
    case ENOMEM:
        code = ERROR_NOT_ENOUGH_MEMORY;
        break;
    case EROFS:
        code = ERROR_WRITE_PROTECT;
        break;
    case EEXIST:
        code = ERROR_ALREADY_EXISTS;
        break;
    case EINVAL:
        code = ERROR_INVALID_PARAMETER;
        break;
    case ENOSPC:
        code = ERROR_DISK_FULL;
        break;
    case ENAMETOOLONG:
        code = ERROR_FILENAME_EXCED_RANGE;
        break;
    case ENOTEMPTY:
        code = ERROR_DIR_NOT_EMPTY;
        break;
    case EBUSY:
        code = ERROR_BUSY;
        break;
    case EPIPE:
        code = ERROR_BROKEN_PIPE;
        break;
    case ELOOP:
        code = ERROR_CANTOPEN;
        break;
    default:
        code = ERROR_GEN_FAILURE;
        break;
    }
    last_error = code;
    return code;
}

// The nanoseconds are cut to whole ticks, so 1 s and 550 ns end in 5 ticks. Times before 1970 work
// as well, since a negative t just reduces the sum.
FILETIME unix_time_to_filetime(time_t t, long nanoseconds) {
    return filetime_of((static_cast<int64_t>(t) + seconds_1601_to_1970) * ticks_per_second +
                       nanoseconds / 100);
}

void GetSystemTime(SYSTEMTIME* st) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    gmtime_r(&ts.tv_sec, &tm);
    systemtime_of_tm(tm, static_cast<WORD>(ts.tv_nsec / 1000000), st);
}

// Reads the same clock as GetSystemTime, but splits it in the local time zone.
void GetLocalTime(SYSTEMTIME* st) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    systemtime_of_tm(tm, static_cast<WORD>(ts.tv_nsec / 1000000), st);
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    int64_t ticks = ticks_of(ft);
    if (ticks < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The division drops the fraction of a second, and the remainder gives it back below at 10000
    // ticks per millisecond: 15000000 ticks are 1 s and 500 ms. This relies on ticks not being
    // negative, as checked above.
    time_t secs = static_cast<time_t>(ticks / ticks_per_second - seconds_1601_to_1970);
    struct tm tm;
    if (!gmtime_r(&secs, &tm) || tm.tm_year + 1900 > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    systemtime_of_tm(tm, static_cast<WORD>((ticks % ticks_per_second) / 10000), st);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    // Checked by hand because timegm would quietly carry values out of range into the next unit.
    // The day of the week is not looked at.
    if (st->wYear < 1601 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Catches days that pass the range test but are not in the month, such as 30 February.
    QDate d(st->wYear, st->wMonth, st->wDay);
    if (!d.isValid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct tm tm {};
    tm.tm_year = st->wYear - 1900;
    tm.tm_mon = st->wMonth - 1;
    tm.tm_mday = st->wDay;
    tm.tm_hour = st->wHour;
    tm.tm_min = st->wMinute;
    tm.tm_sec = st->wSecond;
    // timegm reads the fields as UTC; mktime would shift the result by the local time zone.
    time_t secs = timegm(&tm);
    *ft = filetime_of((static_cast<int64_t>(secs) + seconds_1601_to_1970) * ticks_per_second +
                      static_cast<int64_t>(st->wMilliseconds) * 10000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    int64_t ticks = ticks_of(utc);
    time_t secs = static_cast<time_t>(ticks / ticks_per_second - seconds_1601_to_1970);
    struct tm tm;
    // Used for tm_gmtoff, the offset in force at that moment rather than now, so a summer date
    // gets summer time. An offset of 3600 s adds 36000000000 ticks.
    if (!localtime_r(&secs, &tm)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *local = filetime_of(ticks + static_cast<int64_t>(tm.tm_gmtoff) * ticks_per_second);
    return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time) {
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(ft, &st)) return FALSE;
    // The year has seven bits counted from 1980, so 2107 is the last that fits. 2024-03-05
    // 13:45:31 packs to date 22629 and time 28079; seconds are stored in halves, so 31 reads back
    // as 30.
    if (st.wYear < 1980 || st.wYear > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *date = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    *time = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return TRUE;
}

DWORD GetFileAttributes(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0) {
        // With a null path stat was not called and errno means nothing, so EINVAL stands in.
        set_last_error_from_errno(path ? errno : EINVAL);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes_of(last_component(path), st);
}

BOOL GetFileAttributesEx(const char* path, WIN32_FILE_ATTRIBUTE_DATA* data) {
    struct stat st;
    if (!path || stat(path, &st) != 0) {
        set_last_error_from_errno(path ? errno : EINVAL);
        return FALSE;
    }
    fill_attribute_data(data, last_component(path), st);
    return TRUE;
}

BOOL DeleteFile(const char* path) {
    if (unlink(path) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    return TRUE;
}

// The mode is 0777 less the umask, and the second argument is ignored. Folders for this user alone
// go through create_private_directory.
BOOL CreateDirectory(const char* path, void*) {
    if (mkdir(path, 0777) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(const char* path) {
    if (rmdir(path) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    return TRUE;
}

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
    if (!pattern || !*pattern) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* fs = new FINDSTATE{nullptr, {}, {}};
    std::string name;
    split_path(pattern, fs->folder, name);
    // In Win32 "*.*" means every name, but fnmatch would demand a dot and miss a name like
    // "README".
    if (name == "*.*") name = "*";
    for (char c : name) {
        // Brackets are plain characters in a Win32 pattern but open a set in fnmatch, so
        // "a[1].txt" becomes "a\[1\].txt".
        if (c == '[' || c == ']') fs->pattern.push_back('\\');
        fs->pattern.push_back(c);
    }
    fs->dir = opendir(fs->folder.empty() ? "." : fs->folder.c_str());
    if (!fs->dir) {
        // A missing folder is reported as ERROR_PATH_NOT_FOUND, to keep it apart from a folder
        // that exists but has no match.
        set_last_error_from_errno(errno == ENOENT ? ENOTDIR : errno);
        delete fs;
        return INVALID_HANDLE_VALUE;
    }
    // The handle is given out only with the first match already in data. Otherwise everything is
    // released here, and the caller has nothing to close.
    if (!next_match(fs, data)) {
        closedir(fs->dir);
        delete fs;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return fs;
}

BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data) {
    if (!search || search == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The end of the search does not free the handle; FindClose is still due.
    if (!next_match(static_cast<FINDSTATE*>(search), data)) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    if (!search || search == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* fs = static_cast<FINDSTATE*>(search);
    closedir(fs->dir);
    delete fs;
    return TRUE;
}

namespace {

// The root is made when missing but its owner and mode are not checked. An empty root marks a
// candidate that does not apply.
struct PRIVATEFOLDER {
    std::string root;
    std::vector<std::string> own; // made below the root: each must be this user's own folder
};

// The first candidate that can be made and is this user's alone at every step below its root
// (a link planted in its place gives way to the next), with a trailing '/' into the buffer.
DWORD first_private_folder(const PRIVATEFOLDER* candidates, int count, DWORD n, char* buffer) {
    std::string base;
    // Stands if every root is empty; otherwise the last candidate's failure is the one reported.
    DWORD failure = ERROR_PATH_NOT_FOUND;
    for (int i = 0; i < count; ++i) {
        const PRIVATEFOLDER& c = candidates[i];
        if (c.root.empty()) continue;
        if (!make_dirs(c.root, 0700)) {
            failure = set_last_error_from_errno(errno);
            continue;
        }
        std::string path = c.root;
        bool ok = true;
        // Each level is made and checked before the next is made inside it: root/quor first, then
        // root/quor/tmp.
        for (const std::string& part : c.own) {
            path += "/" + part;
            if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
                failure = set_last_error_from_errno(errno);
                ok = false;
                break;
            }
            if (!private_folder_ok(path)) {
                failure = ERROR_ACCESS_DENIED;
                ok = false;
                break;
            }
        }
        if (ok) {
            base = path;
            break;
        }
    }
    if (base.empty()) {
        SetLastError(failure);
        return 0;
    }
    base += '/';
    // Too small a buffer gives the size needed with the null; success gives the length without it.
    // "/a/quor/" returns 9 when n is below 9, otherwise 8, so a result of n or more means the
    // buffer was not filled.
    if (base.size() + 1 > n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return static_cast<DWORD>(base.size() + 1);
    }
    std::memcpy(buffer, base.c_str(), base.size() + 1);
    return static_cast<DWORD>(base.size());
}

} // namespace

DWORD GetTempPath(DWORD n, char* buffer) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    PRIVATEFOLDER candidates[2];
    // Only absolute values count, so the folder cannot depend on the current directory. The
    // runtime folder is tried first, then the cache folder; HOME matters only when XDG_CACHE_HOME
    // is not usable.
    if (runtime && *runtime == '/') candidates[0] = {runtime, {"quor"}};
    if (cache && *cache == '/')
        candidates[1] = {cache, {"quor", "tmp"}};
    else if (home && *home == '/')
        candidates[1] = {std::string(home) + "/.cache", {"quor", "tmp"}};
    return first_private_folder(candidates, 2, n, buffer);
}

// Has a single candidate, so if that folder cannot be made or is not this user's own the call
// fails instead of moving elsewhere.
DWORD get_state_path(DWORD n, char* buffer) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    PRIVATEFOLDER candidate;
    if (state && *state == '/')
        candidate = {state, {"quor"}};
    else if (home && *home == '/')
        candidate = {std::string(home) + "/.local/state", {"quor"}};
    return first_private_folder(&candidate, 1, n, buffer);
}

UINT GetTempFileName(const char* folder, const char* prefix, UINT unique, char* path) {
    std::string dir = folder ? folder : "";
    if (!dir.empty() && !is_separator(dir.back())) dir += '/';
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    auto name_for = [&](UINT u) {
        char num[16];
        std::snprintf(num, sizeof num, "%X", u & 0xFFFFu);
        return dir + pre + num + ".TMP";
    };
    // A number given by the caller only builds the name: no file is created and none is looked
    // for. Prefix "abcd" with 0x1A2B gives "abc1A2B.TMP".
    if (unique != 0) {
        std::string p = name_for(unique);
        if (p.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(path, p.c_str(), p.size() + 1);
        return unique & 0xFFFFu;
    }
    // Process and time spread the starting points. The loop then goes once round the 16-bit
    // numbers, wrapping after 0xFFFF.
    UINT start = static_cast<UINT>((getpid() ^ static_cast<UINT>(time(nullptr))) & 0xFFFFu);
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT u = ((start + i) & 0xFFFFu);
        // Zero is the failure result, so it cannot serve as a number.
        if (u == 0) continue;
        std::string p = name_for(u);
        if (p.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // O_EXCL makes the test and the creation one step, so two processes cannot both take the
        // same name. The empty file stays to hold the name, and the caller has to delete it.
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            std::memcpy(path, p.c_str(), p.size() + 1);
            return u;
        }
        // Only a name already taken is worth another number; a missing folder, say, would fail the
        // same way each time.
        if (errno != EEXIST) {
            set_last_error_from_errno(errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

// Unlike make_dirs, a folder that already exists is a failure (ERROR_ALREADY_EXISTS), so success
// means this call made it.
BOOL create_private_directory(const char* path) {
    if (mkdir(path, 0700) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL save_file_atomic(const char* path, const void* data, size_t n) {
    // Cleared so that a failure which sets no errno is not reported with an older one; EIO then
    // stands in and becomes ERROR_GEN_FAILURE.
    errno = 0;
    if (path != nullptr && write_file_beside(path, data, n)) return TRUE;
    set_last_error_from_errno(path == nullptr ? EINVAL : errno != 0 ? errno : EIO);
    return FALSE;
}

// Opens for reading, or with '+' for updating, and never creates or empties a file, since modes
// not starting with 'r' are refused. On failure the reason is in errno, not in GetLastError. The
// caller closes the stream.
std::FILE* open_regular_file(const char* path, const char* mode, long long* size) {
    if (path == nullptr || mode == nullptr || mode[0] != 'r') {
        errno = EINVAL;
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is then
    // checked on the descriptor, so the test applies to the very file that was opened.
    const int fd = open(path, (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    // Non-blocking mode was wanted for the open alone, so it is taken off before the stream is
    // made.
    const int flags = err == 0 ? fcntl(fd, F_GETFL) : -1;
    if (err == 0 && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) err = errno;
    std::FILE* f = err == 0 ? fdopen(fd, mode) : nullptr;
    if (f == nullptr) {
        if (err == 0) err = errno;
        // The error is kept in err because close may change errno.
        close(fd);
        errno = err;
        return nullptr;
    }
    if (size != nullptr) *size = static_cast<long long>(st.st_size);
    return f;
}

BOOL find_file_nocase(const char* path, std::string& found) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string dir, name;
    split_path(path, dir, name);
    std::string exact = dir + name;
    // The exact name wins without a scan. Otherwise the first entry equal but for case is taken,
    // in whatever order the directory gives them. The folder part must match exactly in both
    // cases.
    if (access(exact.c_str(), F_OK) == 0) {
        found = exact;
        return TRUE;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    bool ok = false;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = dir + e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    if (!ok) SetLastError(ERROR_FILE_NOT_FOUND);
    return ok ? TRUE : FALSE;
}

int GetDateFormat(LCID, DWORD flags, const SYSTEMTIME* st, const char* picture, char* out, int n) {
    SYSTEMTIME now;
    if (!st) {
        GetLocalTime(&now);
        st = &now;
    }
    QDate date(st->wYear, st->wMonth, st->wDay);
    if (!date.isValid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    QLocale locale = QLocale::system();
    QString text;
    // The flags choose between long and short form only when there is no picture.
    if (picture)
        text = locale.toString(date, QString::fromLatin1(picture));
    else
        text = locale.toString(date, (flags & DATE_LONGDATE) ? QLocale::LongFormat : QLocale::ShortFormat);
    return copy_out(unicode_to_cp1252(text), out, n);
}

int GetTimeFormat(LCID, DWORD flags, const SYSTEMTIME* st, const char* picture, char* out, int n) {
    SYSTEMTIME now;
    if (!st) {
        GetLocalTime(&now);
        st = &now;
    }
    QTime time(st->wHour, st->wMinute, st->wSecond);
    if (!time.isValid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    QLocale locale = QLocale::system();
    QString format;
    if (picture) {
        // Windows pictures: h/hh 12-hour, H/HH 24-hour, t/tt the AM/PM mark.
        bool quoted = false;
        // Turns the picture into a Qt format: a run of t outside quotes becomes AP, so "h:mm tt"
        // becomes "h:mm AP". Quotes are copied along, as Qt uses the same ones for literal text.
        for (const char* p = picture; *p; ++p) {
            if (*p == '\'') quoted = !quoted;
            if (!quoted && *p == 't') {
                while (p[1] == 't')
                    ++p;
                format += QStringLiteral("AP");
                continue;
            }
            format += QLatin1Char(*p);
        }
    } else {
        format = locale.timeFormat((flags & TIME_NOSECONDS) ? QLocale::ShortFormat : QLocale::LongFormat);
        // The long form may name the time zone; the Win32 texts never do.
        format.remove(QLatin1Char('t'));
        // Drops the space left before the removed zone mark: "HH:mm:ss t" ends as "HH:mm:ss".
        format = format.trimmed();
    }
    return copy_out(unicode_to_cp1252(locale.toString(time, format)), out, n);
}

int GetLocaleInfo(LCID, DWORD type, char* out, int n) {
    if (type != LOCALE_IDATE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The first of d, M or y outside quotes decides the answer: "M/d/yy" gives "0", "dd.MM.yyyy"
    // gives "1" and "yyyy-MM-dd" gives "2".
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const char* order = "0";
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char('d')) {
            order = "1";
            break;
        }
        if (c == QLatin1Char('y')) {
            order = "2";
            break;
        }
        if (c == QLatin1Char('M')) break;
    }
    return copy_out(order, out, n);
}

namespace {
// Sits directly before the bytes the caller sees; the handle is the address just past it. The
// alignment makes its size a multiple of 16, so the caller's data stays aligned to 16 when
// malloc's block is.
struct alignas(16) GLOBALHEADER {
    size_t size;
    uint32_t magic;
};
constexpr uint32_t global_magic = 0x474C4F42;

// Live blocks by address, so a pointer into one can be bounded (templates passed by pointer).
std::mutex global_lock;
// Kept for the whole run: blocks may still be freed by destructors of other statics at exit.
std::map<const char*, size_t>& global_blocks() {
    static auto* m = new std::map<const char*, size_t>;
    return *m;
}

// Steps back from the handle and reads the mark there, so h must be the start of a block from
// GlobalAlloc, not a pointer into its middle.
GLOBALHEADER* header_of(HGLOBAL h) {
    if (!h) return nullptr;
    auto* g = static_cast<GLOBALHEADER*>(h) - 1;
    return g->magic == global_magic ? g : nullptr;
}
} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t n) {
    // A request for 0 bytes still gets one byte of room, while the recorded size stays 0.
    auto* g = static_cast<GLOBALHEADER*>(std::malloc(sizeof(GLOBALHEADER) + (n ? n : 1)));
    if (!g) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    g->size = n;
    g->magic = global_magic;
    if (flags & GMEM_ZEROINIT) std::memset(g + 1, 0, n);
    {
        std::lock_guard<std::mutex> lock(global_lock);
        global_blocks()[reinterpret_cast<const char*>(g + 1)] = n;
    }
    return g + 1;
}

// Handle and pointer are the same address, so locking is just a check of the handle.
void* GlobalLock(HGLOBAL h) {
    if (!header_of(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return h;
}

BOOL GlobalUnlock(HGLOBAL h) {
    if (!header_of(h)) SetLastError(ERROR_INVALID_HANDLE);
    return FALSE; // no lock count is kept: the block is never locked afterwards
}

size_t GlobalSize(HGLOBAL h) {
    GLOBALHEADER* g = header_of(h);
    return g ? g->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    // A null result means success, so freeing null succeeds, while a handle that is not recognised
    // is given back.
    if (!h) return nullptr;
    GLOBALHEADER* g = header_of(h);
    if (!g) {
        SetLastError(ERROR_INVALID_HANDLE);
        return h;
    }
    g->magic = 0;
    {
        // The entry must go before the memory does: after free, another thread could get the same
        // address from GlobalAlloc, and this erase would then remove its new entry.
        std::lock_guard<std::mutex> lock(global_lock);
        global_blocks().erase(reinterpret_cast<const char*>(h));
    }
    std::free(g);
    return nullptr;
}

// Bytes from p to the end of the live block that holds it, or 0 when no block does. With a block
// of 50 bytes at 1000, 1010 gives 40 and 1050 gives 0.
size_t winimpl::global_extent(const void* p) {
    auto* c = static_cast<const char*>(p);
    std::lock_guard<std::mutex> lock(global_lock);
    auto& m = global_blocks();
    // Finds the first block starting after p, so the one before it is the only block that can
    // contain p.
    auto it = m.upper_bound(c);
    if (it == m.begin()) return 0;
    --it;
    if (c < it->first || c >= it->first + it->second) return 0;
    return size_t(it->first + it->second - c);
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    struct sysinfo si {};
    sysinfo(&si);
    // The fields hold 32 bits: 8 GiB is reported as 0xFFFFFFFF instead of wrapping to 0.
    auto clamp = [](unsigned long long v) {
        return static_cast<DWORD>(v > 0xFFFFFFFFull ? 0xFFFFFFFFull : v);
    };
    // sysinfo counts memory in units of mem_unit bytes, so each figure has to be multiplied.
    unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    unsigned long long total = si.totalram * unit, avail = (si.freeram + si.bufferram) * unit;
    status->dwLength = sizeof *status;
    // Percent in use, taken from the full figures before clamping: 1000 in total with 250
    // available gives 75. A total of 0, as when sysinfo fails, skips the division.
    status->dwMemoryLoad = total ? static_cast<DWORD>(100 - avail * 100 / total) : 0;
    status->dwTotalPhys = clamp(total);
    status->dwAvailPhys = clamp(avail);
    status->dwTotalPageFile = clamp(si.totalswap * unit);
    status->dwAvailPageFile = clamp(si.freeswap * unit);
    // A 32-bit process's address space, as the program was built for.
    status->dwTotalVirtual = 0x7FFE0000u;
    status->dwAvailVirtual = 0x7FFE0000u;
}

// ---- The system's version ----
BOOL GetVersionEx(OSVERSIONINFO* info) {
    // The caller must fill in the size field before the call.
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A fixed answer that does not depend on the system underneath.
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

long DllGetVersion(LPCSTR library, DLLVERSIONINFO* info) {
    if (!library || !info || info->cbSize < sizeof(DLLVERSIONINFO)) return -1;
    std::string name = library;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Only these two names are answered, whatever the folder or case given, and no library is
    // loaded. Failure is -1 with no last error set.
    if (name != "COMCTL32.DLL" && name != "SHELL32.DLL") return -1;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 2600;
    info->dwPlatformID = DLLVER_PLATFORM_NT;
    return 0;
}

// The kernel's thread id, which is what SetThreadPriorityOf and thread_nice_value take.
DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(gettid());
}

BOOL SetThreadPriorityOf(DWORD thread_id, int priority) {
    errno = 0;
    // On Linux the process id names the main thread, so this is the main thread's nice value.
    // Priorities above THREAD_PRIORITY_LOWEST all map to it; the lowest and below map to 19. Going
    // back from 19 may need a right the user lacks, and the call then fails.
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int nice_value = priority <= THREAD_PRIORITY_LOWEST ? 19 : process;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread_id), nice_value) != 0) {
        set_last_error_from_errno(errno);
        return FALSE;
    }
    return TRUE;
}

int thread_nice_value(DWORD thread_id) {
    // -1 is a valid nice value as well as the failure result; only errno, cleared first, tells
    // them apart. Failure gives INT_MIN, which no nice value can be.
    errno = 0;
    const int v = getpriority(PRIO_PROCESS, static_cast<id_t>(thread_id));
    return v == -1 && errno != 0 ? INT_MIN : v;
}
