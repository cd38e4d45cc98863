/*
 * Bytes bound for a regular file go into a temporary file in the target's own folder, which keeps
 * the final rename within one file system. open_beside creates that file and hands its name to the
 * caller, who writes and then passes both to close_beside, which syncs and either renames or
 * removes it. An empty temporary name marks a stream opened straight on a device, with nothing to
 * rename or remove. link_or_copy takes the same route when no hard link can be made. Most cleanup
 * steps save errno and restore it, because callers read the cause of a failure from there.
 */
#include "platform/filebeside.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permissions a new file gets: what the umask leaves of rw for everyone.
mode_t new_file_mode() {
    // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A fresh file in the target's folder under a short name of its own, so that a target whose
// name is as long as a name may be still gets one; -1 on failure.
int open_temporary(const std::string& path, mode_t mode, std::string& temporary) {
    const size_t slash = path.rfind('/');
    std::string name =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".quor-XXXXXX";
    // mkostemp replaces the X's inside name's own buffer, so name holds the real path afterwards.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp creates the file with mode 0600; fchmod then sets the wanted bits exactly, without
    // the umask being applied again.
    if (fchmod(fd, mode) != 0) {
        const int err = errno;
        close(fd);
        unlink(name.c_str());
        errno = err;
        return -1;
    }
    temporary = name;
    return fd;
}

void remove_keeping_errno(const std::string& path) {
    const int err = errno;
    unlink(path.c_str());
    errno = err;
}

// A device or pipe opened for writing without waiting for the other end, then made blocking
// again for the writes.
std::FILE* open_device(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    // Left non-blocking, a full pipe would fail a write with EAGAIN instead of waiting for the
    // reader.
    std::FILE* f = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

// The whole content of a regular file; false when it cannot be read.
bool read_regular(const std::string& path, std::string& out, mode_t& mode) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; fstat then refuses the pipe
    // with EINVAL. Regular files read as usual.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok) mode = st.st_mode & 07777;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    const int err = errno;
    close(fd);
    errno = err;
    return ok;
}

bool write_temporary(std::FILE* f, const void* bytes, size_t n) {
    return n == 0 || std::fwrite(bytes, 1, n, f) == n;
}

} // namespace

std::FILE* open_beside(const std::string& path, std::string& temporary, bool devices) {
    temporary.clear();
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (devices) return open_device(path);
        errno = EINVAL;
        return nullptr;
    }
    std::string name;
    const int fd = open_temporary(path, exists ? st.st_mode & 07777 : new_file_mode(), name);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        unlink(name.c_str());
        errno = err;
        return nullptr;
    }
    temporary = name;
    return f;
}

bool finish_beside(std::FILE* file) {
    if (file == nullptr) return false;
    int err = 0;
    // ferror catches a write that failed earlier, even if this flush succeeds. EIO stands in when
    // errno is 0, so that a failure is never lost.
    if ((std::fflush(file) != 0 || std::ferror(file)) && err == 0) err = errno ? errno : EIO;
    // Pipes and some devices cannot be synced; that is no failure of the write.
    if (fsync(fileno(file)) != 0 && errno != EINVAL && errno != EROFS && err == 0) err = errno;
    if (std::fclose(file) != 0 && err == 0) err = errno ? errno : EIO;
    if (err != 0) errno = err;
    return err == 0;
}

bool put_in_place(const std::string& temporary, const std::string& path) {
    if (temporary.empty()) return true; // written straight to a device
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    remove_keeping_errno(temporary);
    return false;
}

bool close_beside(std::FILE* file, const std::string& temporary, const std::string& path, bool keep) {
    if (file == nullptr) return false;
    const bool finished = finish_beside(file);
    if (keep && finished) return put_in_place(temporary, path);
    // Reached when the caller drops the file or finishing failed. Dropping a file that was flushed
    // and closed well still returns true.
    if (!temporary.empty()) remove_keeping_errno(temporary);
    return finished;
}

bool write_file_beside(const std::string& path, const void* bytes, size_t n) {
    std::string temporary;
    std::FILE* f = open_beside(path, temporary);
    if (f == nullptr) return false;
    if (!write_temporary(f, bytes, n)) {
        // The error is saved first because closing and removing the file can change errno.
        const int err = errno ? errno : EIO;
        close_beside(f, temporary, path, false);
        errno = err;
        return false;
    }
    return close_beside(f, temporary, path, true);
}

bool link_or_copy(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) return true;
    // These errors mean that a link is not possible here, so a copy may still work. Others, such
    // as a missing source, are final.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) return false;
    struct stat st;
    // The rename at the end would silently replace an existing file, so the name is checked first;
    // lstat also sees a dangling symbolic link.
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    std::string bytes;
    mode_t mode = 0;
    if (!read_regular(from, bytes, mode)) return false;
    std::string temporary;
    const int fd = open_temporary(to, mode, temporary);
    std::FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0) {
            close(fd);
            remove_keeping_errno(temporary);
        }
        return false;
    }
    const bool written = write_temporary(f, bytes.data(), bytes.size());
    return close_beside(f, temporary, to, written) && written;
}
