#pragma once
// Kernel services under their Win32 names: last error, module path, file attributes and times,
// directory search, the per-user temporary folder, date and time texts, movable memory blocks.
// Paths are Linux paths; '\' is accepted as a separator wherever a path is taken apart.
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/winerror.h"
#include "platform/wintypes.h"

// Last error (per thread, as on Win32).
DWORD GetLastError();
void SetLastError(DWORD code);
// The system error code for a C library errno value; also stored as the last error.
DWORD set_last_error_from_errno(int err);

// Path of the running program (module null) or of a loaded resources library, like
// GetModuleFileName: the length copied; on truncation the length n with
// ERROR_INSUFFICIENT_BUFFER (the buffer still ends in a NUL).
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD n);

// 100-ns intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time);
FILETIME unix_time_to_filetime(time_t t, long nanoseconds = 0);

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Linux meanings: read-only when the owner may not write, hidden for a name beginning with '.',
// directory, and archive for every other file; never system.
DWORD GetFileAttributes(const char* path);

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
BOOL GetFileAttributesEx(const char* path, WIN32_FILE_ATTRIBUTE_DATA* data);

BOOL DeleteFile(const char* path);
BOOL CreateDirectory(const char* path, void* security = nullptr);
BOOL RemoveDirectory(const char* path);

// Directory search. The pattern's last component may hold '*' and '?', matched without regard
// to case ("*.*" matches every name). The entries "." and ".." are not reported. There are no
// 8.3 names here: cAlternateFileName stays empty.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE search);

// The per-user temporary folder, with a trailing '/': $XDG_RUNTIME_DIR/quor, else (or when that
// one is not usable) $XDG_CACHE_HOME/quor/tmp (default ~/.cache/quor/tmp). It is created with
// mode 0700 and used only when it is a real folder (not a link) owned by this user. The length,
// 0 on failure.
DWORD GetTempPath(DWORD n, char* buffer);
// The per-user state folder, with a trailing '/': $XDG_STATE_HOME/quor (default
// ~/.local/state/quor), for what must outlive a logout or a reboot (the runtime folder is
// emptied then). Made and checked as the temporary folder is. The length, 0 on failure.
DWORD get_state_path(DWORD n, char* buffer);
// Creates a new empty file "<prefix><hex>.TMP" in the folder exclusively with mode 0600 (never
// through a link) and stores its path (MAX_PATH bytes). unique != 0 names the file without
// creating it, as on Win32. The number used, 0 on failure.
UINT GetTempFileName(const char* folder, const char* prefix, UINT unique, char* path);
// Creates a folder that only this user may enter (mode 0700, no link followed).
BOOL create_private_directory(const char* path);

// Replaces the regular file at path by the given bytes (write_file_beside, platform/filebeside.h):
// a temporary file beside it is written, flushed to disk and renamed over the old one, so a
// failure leaves the old file as it was. A target that is no regular file is refused.
BOOL save_file_atomic(const char* path, const void* data, size_t n);
// Opens a file for reading ("rb", "r" or "r+b") without ever waiting on it: only a regular file
// is opened, so a pipe, a device or a folder gives null (errno EINVAL) instead of a read that
// blocks or never ends. size, when given, receives the file's size as it was opened; readers
// read no more than that.
std::FILE* open_regular_file(const char* path, const char* mode, long long* size = nullptr);
// The path of an existing file whose last component equals the one given without regard to case
// (the exact name first). FALSE when none exists.
BOOL find_file_nocase(const char* path, std::string& found);

// Date and time texts in the user's locale. flags DATE_SHORTDATE or DATE_LONGDATE, or a
// picture ("dd'/'MM'/'yy"). The characters stored including the NUL, 0 on failure
// (ERROR_INSUFFICIENT_BUFFER when n is too small); with n 0 the size needed.
using LCID = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD DATE_SHORTDATE = 0x1;
constexpr DWORD DATE_LONGDATE = 0x2;
constexpr DWORD TIME_NOSECONDS = 0x2;
constexpr DWORD LOCALE_IDATE = 0x21;
int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* st, const char* picture, char* out, int n);
int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* st, const char* picture, char* out, int n);
// LOCALE_IDATE: "0" month first, "1" day first, "2" year first.
int GetLocaleInfo(LCID locale, DWORD type, char* out, int n);

// Movable memory blocks (the clipboard takes them).
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, size_t n);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
size_t GlobalSize(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
};
// Sizes above 4 GiB read as 0xFFFFFFFF, as on a 32-bit system.
void GlobalMemoryStatus(MEMORYSTATUS* status);

// ---- The system's version ----
// This layer answers as Windows XP (5.1, build 2600, the NT family) with common controls and
// shell 6.0, so code written for that system takes its NT branches.
constexpr DWORD VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
BOOL GetVersionEx(OSVERSIONINFO* info); // FALSE unless dwOSVersionInfoSize is set
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
constexpr DWORD DLLVER_PLATFORM_WINDOWS = 1, DLLVER_PLATFORM_NT = 2;
// A library's DllGetVersion: 0 (S_OK) for "COMCTL32.DLL" and "SHELL32.DLL" (any case, with or
// without a folder), which answer 6.0; nonzero for any other library.
long DllGetVersion(LPCSTR library, DLLVERSIONINFO* info);

// ---- Thread priorities ----
// A thread's priority is its nice value: THREAD_PRIORITY_LOWEST the lowest the system allows
// (19), THREAD_PRIORITY_NORMAL the process's own. A thread may always lower its priority;
// raising it needs the right to (otherwise FALSE and the priority stays).
constexpr int THREAD_PRIORITY_LOWEST = -2, THREAD_PRIORITY_NORMAL = 0, THREAD_PRIORITY_HIGHEST = 2;
// The calling thread's system-wide number.
DWORD GetCurrentThreadId();
// HIGHEST asks for the process's own priority as well: no thread may go above it unprivileged.
BOOL SetThreadPriorityOf(DWORD thread_id, int priority);
// The thread's nice value, or INT_MIN when there is no such thread.
int thread_nice_value(DWORD thread_id);
