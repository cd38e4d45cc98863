// The region file reader over arbitrary text, opened as a design and imported into a board
// that already has a package of the same name: any input must be read without a crash or a
// hang, and what was read must write back out.
#include <cstddef>
#include <cstdint>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "fuzz/fuzzdesign.h"
#include "layout/regionfile.h"
#include "routing/registration.h"

// The zone kind is read as the program reads it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    routing_register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    FUZZDESIGN design;
    package_cache.add(new PACKAGE("DIL4"));
    trap_run([&] {
        MEMSTREAM in;
        in.write(data, static_cast<int>(size));
        in.rewind();
        BOX work(-15240000, -12700000, 15240000, 12700000);
        read_region_stream(in, "fuzz.rgn", 1, work);
        MEMSTREAM out;
        write_region_stream(out, work, nullptr);
    });
    return 0;
}
