/*
 * Checks the Win32-style base calls against a real POSIX system: files, searches, times, memory,
 * versions and thread priority. Most file tests make their own scratch folder, fill it with
 * touch() and read it back through the calls under test, often by way of find_all(). Failures are
 * judged by the result and by GetLastError(), which has to be read before another call can replace
 * it. The temporary-folder test changes environment variables for the whole process and puts them
 * back at its end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/tests/scratch.h"
#include "platform/winbase.h"

namespace {
// The stream is a temporary, so the file is flushed and closed by the time this returns; an
// existing file is replaced. Binary mode keeps the byte count equal to the content's length.
void touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

// Gathers the names into a set, so tests do not depend on the order in which the folder lists
// them. No match and a failed search both give an empty set.
std::set<std::string> find_all(const std::string& pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        names.insert(fd.cFileName);
    while (FindNextFile(h, &fd));
    // A search that ends normally says so through the last error. It is read before FindClose,
    // which could change it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    FindClose(h);
    return names;
}
} // namespace

TEST(WinBase, LastErrorFollowsErrnoAndIsPerThread) {
    EXPECT_EQ(set_last_error_from_errno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(set_last_error_from_errno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_last_error_from_errno(ENOSPC), ERROR_DISK_FULL);
    SetLastError(7);
    DWORD seen = 0;
    // The new thread starts with an error value of its own, 0, and must not see the 7 set here.
    // Joining first makes the read of seen well defined.
    std::thread([&] { seen = GetLastError(); }).join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), 7u);
}

TEST(WinBase, ModulePathIsTheRunningProgram) {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::strlen(buf), n);
    // This holds only while the test program's path contains this name.
    EXPECT_NE(std::string(buf).find("platform_tests"), std::string::npos);
    char small[5];
    // When the path does not fit, the answer is the buffer size, 5, and not the length needed; the
    // buffer keeps 4 characters and a terminator.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::strlen(small), 4u);
}

TEST(WinBase, AttributesOfFilesAndFolders) {
    std::string d = scratch_subdir("attrs");
    touch(d + "/plain.txt");
    touch(d + "/.hidden");
    touch(d + "/locked.txt");
    // Without write permission the file must be reported as read-only, just as a leading dot
    // stands for the hidden attribute.
    chmod((d + "/locked.txt").c_str(), 0444);
    EXPECT_EQ(GetFileAttributes((d + "/plain.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributes((d + "/.hidden").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributes((d + "/locked.txt").c_str()),
              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes(d.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes((d + "/missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    WIN32_FILE_ATTRIBUTE_DATA data;
    touch(d + "/sized", "12345");
    ASSERT_TRUE(GetFileAttributesEx((d + "/sized").c_str(), &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    SYSTEMTIME now, written;
    GetSystemTime(&now);
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &written));
    // Both times are in UTC, so the years can be compared without regard to the local time zone.
    EXPECT_EQ(written.wYear, now.wYear);
}

TEST(WinBase, DirectorySearchMatchesWildcardsWithoutCase) {
    std::string d = scratch_subdir("find");
    // With the folder made below, these five files give the six names that "*.*" must find,
    // including README and sub, which have no dot.
    for (const char* n : {"Board.LYT", "other.lyt", "notes.txt", "README", "a[1].lyt"})
        touch(d + "/" + n);
    mkdir((d + "/sub").c_str(), 0755);
    // The case of the extension does not matter, and the brackets in "a[1].lyt" are ordinary
    // characters rather than a pattern.
    EXPECT_EQ(find_all(d + "/*.lyt"), (std::set<std::string>{"Board.LYT", "other.lyt", "a[1].lyt"}));
    EXPECT_EQ(find_all(d + "/*.*").size(), 6u); // every name, none of "." and ".."
    EXPECT_EQ(find_all(d + "/?OARD.*"), (std::set<std::string>{"Board.LYT"}));
    // A backslash separates folders as a slash does, and a pattern without wildcards still ignores
    // case.
    EXPECT_EQ(find_all(d + "\\readme"), (std::set<std::string>{"README"}));
    WIN32_FIND_DATA fd;
    EXPECT_EQ(FindFirstFile((d + "/*.none").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile((d + "/nofolder/*").c_str(), &fd), INVALID_HANDLE_VALUE);
    // A folder that does not exist is told apart from an existing folder in which nothing matches.
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    HANDLE h = FindFirstFile((d + "/sub").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_STREQ(fd.cAlternateFileName, "");
    FindClose(h);
}

TEST(WinBase, TemporaryFolderIsPrivate) {
    // The scratch set-up must come first: XDG_RUNTIME_DIR and XDG_CACHE_HOME are read below, and
    // building a string from an unset variable's null pointer is undefined.
    scratch_dir();
    char buf[MAX_PATH];
    DWORD n = GetTempPath(sizeof buf, buf);
    ASSERT_GT(n, 0u);
    std::string dir(buf);
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir, std::string(getenv("XDG_RUNTIME_DIR")) + "/quor/");
    struct stat st;
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    char path[MAX_PATH];
    // The 0 asks for a unique name and creates the file at once. Only the first three letters of
    // the prefix are used, so "QUORX" gives names that begin with "QUO".
    UINT u = GetTempFileName(dir.c_str(), "QUORX", 0, path);
    ASSERT_NE(u, 0u);
    EXPECT_EQ(std::string(path).rfind(dir + "QUO", 0), 0u);
    ASSERT_EQ(lstat(path, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // This overwrites buf with a file path; dir is a string of its own and keeps the folder.
    EXPECT_NE(GetTempFileName(dir.c_str(), "QUORX", 0, buf), u); // never the same file twice

    // A link planted in place of the folder is refused: the cache folder serves instead, and
    // with that one taken too there is none.
    std::string base = scratch_subdir("runtime2");
    symlink("/tmp", (base + "/quor").c_str());
    // The values are copied into strings because the pointers from getenv may no longer be valid
    // after setenv.
    std::string saved_runtime = getenv("XDG_RUNTIME_DIR"), saved_cache = getenv("XDG_CACHE_HOME");
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    ASSERT_GT(GetTempPath(sizeof buf, buf), 0u);
    EXPECT_EQ(std::string(buf), saved_cache + "/quor/tmp/");
    mkdir((base + "/cache").c_str(), 0700);
    symlink("/tmp", (base + "/cache/quor").c_str());
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    EXPECT_EQ(GetTempPath(sizeof buf, buf), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The environment is shared by the whole process, so later tests would use these planted links
    // if the old values were not restored.
    setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
    setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
}

TEST(WinBase, AtomicSaveReplacesWholeOrLeavesTheOldFile) {
    std::string d = scratch_subdir("atomic");
    std::string f = d + "/settings";
    touch(f, "old contents");
    chmod(f.c_str(), 0640);
    ASSERT_TRUE(save_file_atomic(f.c_str(), "new", 3));
    std::ifstream in(f);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "new");
    struct stat st;
    stat(f.c_str(), &st);
    // The new contents must not reset the permissions: the 0640 set on the old file has to remain
    // on its replacement.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A failed save (the target is a folder) leaves the target and no stray file.
    mkdir((d + "/taken").c_str(), 0755);
    EXPECT_FALSE(save_file_atomic((d + "/taken").c_str(), "x", 1));
    EXPECT_EQ(GetFileAttributes((d + "/taken").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    // Only "settings" and "taken" may be left; a third name would be a leftover of the failed
    // save.
    EXPECT_EQ(find_all(d + "/*").size(), 2u);
}

TEST(WinBase, FindsFixedNamesWhateverTheirCase) {
    std::string d = scratch_subdir("nocase");
    touch(d + "/default.sty");
    std::string found;
    ASSERT_TRUE(find_file_nocase((d + "/DEFAULT.STY").c_str(), found));
    // The answer carries the spelling found on disk, not the one asked for, so it can be opened on
    // a file system that respects case.
    EXPECT_EQ(found, d + "/default.sty");
    ASSERT_TRUE(find_file_nocase((d + "\\Default.Sty").c_str(), found));
    EXPECT_EQ(found, d + "/default.sty");
    EXPECT_FALSE(find_file_nocase((d + "/DEVICE.XLT").c_str(), found));
}

TEST(WinBase, FileTimesConvert) {
    // 2026-03-04 05:06:08 UTC.
    FILETIME ft = unix_time_to_filetime(1772600768);
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 4);
    EXPECT_EQ(st.wHour, 5);
    EXPECT_EQ(st.wMinute, 6);
    EXPECT_EQ(st.wSecond, 8);
    FILETIME back;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
    // The structure holds the moment in full because it is a whole second, so converting back must
    // give exactly the same 64-bit value.
    EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
    WORD date, time;
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    // The DOS date packs the years since 1980 above four bits of month and five of day.
    EXPECT_EQ(date, ((2026 - 1980) << 9) | (3 << 5) | 4);
    // DOS time counts in steps of two seconds, so second 8 is stored as 4.
    EXPECT_EQ(time, (5 << 11) | (6 << 5) | 4);
    FILETIME old = unix_time_to_filetime(0); // 1970: before DOS dates
    EXPECT_FALSE(FileTimeToDosDateTime(&old, &date, &time));
    SYSTEMTIME bad = st;
    bad.wMonth = 13;
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &back));
}

TEST(WinBase, DateAndTimeTexts) {
    // The third field is the day of the week, so the date is 4 March 2026 at 15:06:08.
    SYSTEMTIME st{2026, 3, 0, 4, 15, 6, 8, 0};
    char buf[64];
    // Quoted text is copied as it stands, so the slashes do not depend on the locale's separator.
    ASSERT_GT(GetDateFormat(LOCALE_USER_DEFAULT, 0, &st, "dd'/'MM'/'yy", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "04/03/26");
    ASSERT_GT(GetDateFormat(LOCALE_USER_DEFAULT, 0, &st, "yyyy-MM-dd", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2026-03-04");
    ASSERT_GT(GetTimeFormat(LOCALE_USER_DEFAULT, 0, &st, "HH':'mm':'ss", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "15:06:08");
    // A lower-case h counts in twelve hours, so 15 becomes 3 and tt supplies the PM.
    ASSERT_GT(GetTimeFormat(LOCALE_USER_DEFAULT, 0, &st, "h:mm tt", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "3:06 PM");
    // A null format string leaves the layout to the locale, so only the year can be relied on to
    // appear in the text.
    EXPECT_GT(GetDateFormat(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buf, sizeof buf), 0);
    EXPECT_NE(std::string(buf).find("2026"), std::string::npos);
    EXPECT_GT(GetTimeFormat(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf), 0);
    EXPECT_NE(std::string(buf).find("15"), std::string::npos);
    char tiny[4];
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &st, "yyyy-MM-dd", tiny, sizeof tiny), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A size of 0 asks for the room needed: ten characters of date and a terminator.
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &st, "yyyy-MM-dd", nullptr, 0), 11);
    // The setting is one digit, and the count of 2 includes its terminator.
    ASSERT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IDATE, buf, sizeof buf), 2);
    EXPECT_TRUE(buf[0] >= '0' && buf[0] <= '2');
}

TEST(WinBase, MovableMemoryBlocks) {
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // GHND asks for a movable block that is also cleared, so all ten bytes must read as zero.
    EXPECT_EQ(std::string(p, 10), std::string(10, '\0'));
    GlobalUnlock(h);
    // GlobalFree answers null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), nullptr);
    MEMORYSTATUS ms;
    GlobalMemoryStatus(&ms);
    EXPECT_GT(ms.dwTotalPhys, 0u);
    EXPECT_LE(ms.dwMemoryLoad, 100u);
}

TEST(Version, TheSystemAnswersAsWindowsXpWithVersionSixLibraries) {
    OSVERSIONINFO v{};
    EXPECT_FALSE(GetVersionEx(&v)) << "the size field must be set";
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwMajorVersion, 5u);
    EXPECT_EQ(v.dwMinorVersion, 1u);
    EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // The library is recognised whatever the case of its name, and with or without a folder before
    // it.
    for (const char* lib : {"COMCTL32.DLL", "shell32.dll", "C:\\WINDOWS\\system32\\comctl32.dll"}) {
        // The size is the first field, and callers have to set it before the call; the rest starts
        // at zero.
        DLLVERSIONINFO d{sizeof(DLLVERSIONINFO)};
        EXPECT_EQ(DllGetVersion(lib, &d), 0) << lib;
        EXPECT_EQ(d.dwMajorVersion, 6u) << lib;
        EXPECT_EQ(d.dwMinorVersion, 0u) << lib;
    }
    DLLVERSIONINFO d{sizeof(DLLVERSIONINFO)};
    EXPECT_NE(DllGetVersion("trapwell.dll", &d), 0);
}

TEST(WinBase, AThreadLowersItsOwnPriorityAndOnlyThatThreadChanges) {
    const DWORD self = GetCurrentThreadId();
    const int before = thread_nice_value(self);
    DWORD worker = 0;
    int lowered = 0;
    BOOL raised = FALSE;
    int after_raise = 0;
    std::thread t([&] {
        // The worker writes these variables by reference and the main thread reads them only after
        // join, so no lock is needed.
        worker = GetCurrentThreadId();
        EXPECT_TRUE(SetThreadPriorityOf(worker, THREAD_PRIORITY_LOWEST));
        lowered = thread_nice_value(worker);
        // Raising needs the right to; without it the thread stays where it is.
        raised = SetThreadPriorityOf(worker, THREAD_PRIORITY_HIGHEST);
        after_raise = thread_nice_value(worker);
    });
    t.join();
    EXPECT_NE(worker, self);
    // The lowest priority maps to 19, the weakest nice value there is on Linux.
    EXPECT_EQ(lowered, 19);
    // Whether raising succeeds depends on the rights of the account running the test, so both
    // outcomes are accepted: back to the starting value, or still 19.
    EXPECT_EQ(after_raise, raised ? before : 19);
    EXPECT_EQ(thread_nice_value(self), before);
}
