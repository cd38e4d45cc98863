// The bitmap import's checks over arbitrary bytes: a file is refused or gives a packed bitmap
// that the bitmap object can draw, never a crash or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cam/bmpimport.h"
#include "layout/bitmapobject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    BMPIMPORTED out;
    if (bmp_import_bytes(data, size, out) != 0) return 0;
    BITMAPOBJECT::DIBLAYOUT layout;
    if (!BITMAPOBJECT::dib_layout(out.packed.data(), out.packed.size(), layout) || out.width <= 0 ||
        out.height <= 0)
        std::abort();
    return 0;
}
