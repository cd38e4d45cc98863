// Stream readers over arbitrary bytes: a name=value list in its binary form, length-byte
// strings, text lines and little-endian fields. None may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/memstream.h"
#include "core/namevaluelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MEMSTREAM s;
    s.from_buffer(bytes.data(), static_cast<int32_t>(bytes.size()));

    NAMEVALUELIST list;
    if (list.read(s)) {
        MEMSTREAM out;
        list.write(out);
        out.rewind();
        NAMEVALUELIST again;
        if (!again.read(out) || again.count() > list.count()) __builtin_trap();
    }

    s.rewind();
    char line[64];
    while (s.gets(line, sizeof line)) {
    }
    s.rewind();
    char text[256];
    for (int i = 0; i < 64 && s.tell() < static_cast<long>(size); ++i)
        stream_read_string(text, s);
    s.rewind();
    int32_t v;
    while (stream_read_int32(s, &v)) {
    }
    s.seek(static_cast<long>(size) / 2, 0);
    s.seek(-3, 2);
    s.write("xyz", 3); // a caller's buffer: never grows
    return 0;
}
