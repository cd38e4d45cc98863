#pragma once
// Hard links that a test can refuse, as a file system without links does (EPERM): the test
// program's calls of link() pass through here. Include it in one source file of a test program.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

// While set, every hard link fails.
inline bool links_refused = false;

extern "C" int link(const char* from, const char* to) noexcept {
    using LINK = int (*)(const char*, const char*);
    static const auto system_link = reinterpret_cast<LINK>(dlsym(RTLD_NEXT, "link"));
    if (links_refused) {
        errno = EPERM;
        return -1;
    }
    return system_link(from, to);
}
