#pragma once
// Bytes of a binary file put together field by field in the test itself, little-endian, so
// that a fixture pins a format independently of the program's own readers and writers; and
// the layout file's track record, which the fixtures of several formats share.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class FILEBYTES {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void i16(int16_t v) {
        u8(static_cast<uint8_t>(v & 0xFF));
        u8(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k)
            u8(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
    }
    // A length byte and the characters.
    void str(const char* s) {
        u8(static_cast<uint8_t>(std::strlen(s)));
        text(s);
    }
    // The characters alone.
    void text(const char* s) {
        for (; *s; ++s)
            u8(static_cast<uint8_t>(*s));
    }
    // The characters and a NUL.
    void zstr(const char* s) {
        text(s);
        u8(0);
    }
    // A fixed field of n bytes: the characters, then zeros.
    void field(const char* s, size_t n) {
        const size_t k = std::strlen(s);
        for (size_t i = 0; i < n; ++i)
            u8(i < k ? static_cast<uint8_t>(s[i]) : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void pad_to(size_t offset) {
        if (bytes.size() < offset) zeros(offset - bytes.size());
    }
    void point(int32_t x, int32_t y) {
        i32(x);
        i32(y);
    }
    // Offset, int16 rotation, int16 mirror flags.
    void transform(int32_t x, int32_t y, int16_t rotation, int16_t mirror) {
        point(x, y);
        i16(rotation);
        i16(mirror);
    }

    // An int32 length that counts itself and everything up to end_length: where it stands.
    size_t begin_length() {
        const size_t at = bytes.size();
        i32(0);
        return at;
    }
    void end_length(size_t at) { put32(at, static_cast<uint32_t>(bytes.size() - at)); }
    void put32(size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
    }

    std::vector<uint8_t> bytes;
};

// A track record of the layout file's copper section, as a file of the format holds it: the
// segment count that announces it; layer; trace style index; start and end radius; square,
// start bound and end bound; start and end link; whether a net follows; autorouted (formats
// 356 on); highlighted (603 on); the vertices; the owner's object number (651 on); the net.
struct TRACKFIELDS {
    uint8_t layer = 0;
    uint8_t style = 0;
    int32_t start_radius = 0, end_radius = 0;
    uint8_t square = 0, start_bound = 0, end_bound = 0;
    uint8_t start_link = 0, end_link = 0;
    uint8_t autorouted = 0, highlighted = 0;
    std::vector<std::pair<int32_t, int32_t>> vertices;
    int32_t owner = -1;
    const char* net = nullptr;
};

inline void track_record(FILEBYTES& f, const TRACKFIELDS& t, int format) {
    f.i32(static_cast<int32_t>(t.vertices.size()) - 1);
    f.u8(t.layer);
    f.u8(t.style);
    f.i32(t.start_radius);
    f.i32(t.end_radius);
    f.u8(t.square);
    f.u8(t.start_bound);
    f.u8(t.end_bound);
    f.u8(t.start_link);
    f.u8(t.end_link);
    f.i32(t.net != nullptr ? 1 : 0);
    if (format >= 356) f.u8(t.autorouted);
    if (format >= 603) f.u8(t.highlighted);
    for (const auto& [x, y] : t.vertices)
        f.point(x, y);
    if (format >= 651) f.i32(t.owner);
    if (t.net != nullptr) f.str(t.net);
}
