/*
 * Answers requests for files, the clock, the environment and other programs with POSIX calls.
 * Failures come back as an empty optional, false, an empty list or -1, so callers have to look at
 * the result. Folder names are joined to file names by plain concatenation and so must be empty or
 * end in a slash. The one thing kept between calls is the counter that numbers temporary files.
 */
#include "bs1/diskhost.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bs1 {

namespace {
// opendir needs a name, while an empty folder here means the current one.
std::string dir_or_dot(const std::string& dir) {
    return dir.empty() ? std::string(".") : dir;
}

// stat follows links, so a link to a regular file counts, but a folder, pipe or device does not.
bool is_regular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string clock_text(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}
} // namespace

std::ostream& DISKHOST::console() {
    return std::cout;
}

std::optional<std::string> DISKHOST::environment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string DISKHOST::console_date() {
    return clock_text("%m-%d-%Y");
}
std::string DISKHOST::console_time() {
    return clock_text("%H:%M:%S");
}

std::string DISKHOST::current_directory() {
    std::string dir;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        dir = cwd;
        std::free(cwd);
    }
    // The root is already "/" and gets no second slash.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Names come in the order readdir gives them, unsorted. A folder that cannot be opened looks the
// same as an empty one.
std::vector<std::string> DISKHOST::list_files(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir_or_dot(dir).c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (is_regular(dir + name)) names.push_back(name);
    }
    ::closedir(d);
    return names;
}

bool DISKHOST::file_exists(const std::string& path) {
    return is_regular(path);
}

std::optional<std::string> DISKHOST::read_file(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang. The type is then checked
    // on the open descriptor, so the file tested is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool DISKHOST::write_file(const std::string& path, std::string_view bytes) {
    // Written beside the target under a fresh name and renamed into place, so a failed write
    // never leaves half a file under the real name. The temporary name is short and the
    // target's own is not part of it: an output whose name just fits still gets one.
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + ".kelpmoor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses a name already in use; only that failure leads to another try with the
        // next number.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes counts as a failure, or the loop might not end.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename, so the real name does not point to contents
    // still unwritten.
    if (ok && ::fsync(fd) != 0) ok = false;
    // The descriptor is closed even after a failure, and close itself can report a late write
    // error.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool DISKHOST::remove_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool DISKHOST::rename_file(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A missing file is not protected, but a folder or device is. A link is judged by its target
// through access, so a link to nothing counts as protected.
bool DISKHOST::is_protected(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return true;
    // Read-only as DOS meant it: no write permission at all (root could still write it).
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

// Device and inode numbers are compared, so two spellings or links of one file match. If either
// file is missing the answer is false.
bool DISKHOST::same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Returns the program's exit code, or -1 if it could not be started or was ended by a signal. Code
// 127 also becomes -1, because a spawn may report a failed start that way.
int DISKHOST::run_program(const std::string& path, const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv only borrows these pointers; path and args outlive the spawn call. The list must end
    // with a null pointer.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
}

} // namespace bs1
