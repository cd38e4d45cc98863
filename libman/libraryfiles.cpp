#include "libman/libraryfiles.h"

#include <cstring>
#include <vector>

#include "core/errortrap.h"
#include "layout/library.h"
#include "platform/winbase.h"

void create_library(LIBRARY& library, const char* path, const char* type_text, int16_t max_prefixes,
                    int16_t max_entries) {
    if (!path || !*path || max_prefixes < 0 || max_entries < 0)
        ERRORTRAP::raise(LIBRARY::CREATE_FAILED, "Cannot create library %s", path ? path : "");
    library.set_header(type_text, max_prefixes, max_entries);
    std::vector<uint8_t> bytes(
        static_cast<size_t>(LIBRARY::HEADER_SIZE) +
            static_cast<size_t>(LIBRARY::PREFIX_SIZE) * static_cast<size_t>(max_prefixes) +
            static_cast<size_t>(LIBRARY::ENTRY_SIZE) * static_cast<size_t>(max_entries),
        0);
    std::memcpy(bytes.data(), library.header(), LIBRARY::HEADER_SIZE);
    // A new file takes the place of any old one only once it is complete.
    if (!save_file_atomic(path, bytes.data(), bytes.size()))
        ERRORTRAP::raise(LIBRARY::CREATE_FAILED, "Cannot create library %s", path);
}
