/*
 * Replaces a file by way of a temporary one. open_beside and close_beside work as a pair that
 * shares the temporary name, where an empty name means the target itself is open;
 * write_file_beside runs both.
 */
#include "output/filebeside.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* open_beside(const std::string& path, std::string& temporary) {
    temporary.clear();
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return std::fopen(path.c_str(), "wb");
    // Being in the target's own directory keeps the later rename within one file system.
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return nullptr;
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put straight back. A mask of 022 gives
        // mode 0644 in place of mkstemp's private one.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        close(fd);
        unlink(tmp.c_str());
        return nullptr;
    }
    temporary = tmp;
    return f;
}

bool close_beside(std::FILE* file, const std::string& temporary, const std::string& path, bool keep) {
    if (file == nullptr) return false;
    bool failed = std::fflush(file) != 0;
    // Targets that cannot be synced, such as pipes, report EINVAL or EROFS, which is no failure.
    failed = (fsync(fileno(file)) != 0 && errno != EINVAL && errno != EROFS) || failed;
    failed = std::fclose(file) != 0 || failed;
    if (!temporary.empty()) {
        if (keep && !failed && std::rename(temporary.c_str(), path.c_str()) != 0) failed = true;
        if (!keep || failed) unlink(temporary.c_str());
    }
    return !failed;
}

bool write_file_beside(const std::string& path, const void* bytes, size_t n) {
    std::string temporary;
    std::FILE* f = open_beside(path, temporary);
    if (f == nullptr) return false;
    const bool written = n == 0 || std::fwrite(bytes, 1, n, f) == n;
    return close_beside(f, temporary, path, written) && written;
}
