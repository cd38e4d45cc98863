// The settings file reader on arbitrary bytes: never past the end, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/diskreg.h"
#include "fuzz/memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MEMFILE file(data, size);
    if (file.path().empty()) return 0;
    std::FILE* out = std::freopen("/dev/null", "w", stdout); // the reader's count lines
    (void)out;
    DISKREG reg;
    reg.load(file.path().c_str());
    for (const char* s = reg.enum_first(nullptr, 1); s; s = reg.enum_next())
        reg.find_key(s, 0);
    char buf[64];
    reg.get_value(nullptr, "A", 1, buf, sizeof buf, nullptr, 0);
    return 0;
}
