// The DXF reader over arbitrary text, and what it reads converted to region text twice (arcs as
// curves, arcs as lines): any input must be read or refused without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cam/dxfconvert.h"
#include "cam/dxfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    DXFDRAWING drawing;
    std::string error;
    if (!dxf_read(reinterpret_cast<const char*>(data), size, drawing, error)) return 0;
    (void)drawing.extents();
    for (int lines = 0; lines < 2; ++lines) {
        CONVERTARGS args;
        args.options[DXF_OPTION_LINES] = lines;
        args.options[DXF_OPTION_TOLERANCE] = 1;
        DXFCONVERSION out;
        dxf_region_text(drawing, args, out, error);
    }
    return 0;
}
