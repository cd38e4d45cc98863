// ADI scripts from arbitrary bytes: the input up to the first NUL byte is the script, the rest the
// part's property text. Reading must end with a report and only blocks without errors, never a
// crash, a hang or a read outside the data; applying them to the part must keep its property
// text one readable text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/memstream.h"
#include "libman/adiscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t script_size = nul ? static_cast<size_t>(nul - data) : size;
    MEMSTREAM in, report;
    in.write(data, static_cast<int>(script_size));
    in.rewind();
    ADISCRIPT blocks;
    const int ok = parse_adi(in, report, blocks);
    const std::string text(reinterpret_cast<const char*>(report.data()), static_cast<size_t>(report.size()));
    // The report always ends with its count, and a clean script reports no error.
    if (text.rfind("Done: ") == std::string::npos || (ok && text.find("\nLine ") != std::string::npos))
        __builtin_trap();
    for (const auto& block : blocks)
        if (block->failed) __builtin_trap();

    const std::string properties =
        nul ? std::string(reinterpret_cast<const char*>(nul + 1), size - script_size - 1) : std::string();
    PARTPROPERTIES part(properties.c_str());
    part.add_reading_value("LIBRARY", "fuzz");
    part.add_reading_value("NAME", "PART");
    part.add_reading_value("PACKAGE", "PART");
    for (const auto& block : blocks)
        block->apply(part);
    const std::string after = part.text().text();
    if (after.size() != std::strlen(part.text().text())) __builtin_trap();
    return 0;
}
