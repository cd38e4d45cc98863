#pragma once
// Fuzz inputs as files without touching the disk: a memory file named by its /proc path.
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MEMFILE {
public:
    MEMFILE(const void* data, size_t n) : fd_(memfd_create("fuzz", 0)) {
        if (fd_ >= 0 && write(fd_, data, n) == static_cast<ssize_t>(n))
            path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MEMFILE() {
        if (fd_ >= 0) close(fd_);
    }
    MEMFILE(const MEMFILE&) = delete;
    MEMFILE& operator=(const MEMFILE&) = delete;
    // Empty when the file could not be made.
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};
