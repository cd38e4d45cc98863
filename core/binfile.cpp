/*
 * Reads and writes integers byte by byte through the little-endian helpers, and strings behind a
 * length byte; a short read or write is reported by the return value.
 */
#include "core/binfile.h"
#include "platform/lefield.h"

#include <cstring>

int read_word16(std::FILE* f, uint16_t* value) {
    unsigned char b[2];
    // A short read leaves *value untouched.
    if (std::fread(b, 1, 2, f) != 2) return 0;
    *value = get_le16(b);
    return 1;
}

int read_int32(std::FILE* f, int32_t* value) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return 0;
    *value = get_le32(b);
    return 1;
}

int write_int32(std::FILE* f, int32_t value) {
    unsigned char b[4];
    put_le32(b, static_cast<uint32_t>(value));
    return std::fwrite(b, 1, 4, f) == 4 ? 1 : 0;
}

int write_short_string(std::FILE* f, const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    // Limited before the narrowing below, which would turn 300 into 44.
    if (n > 255) n = 255;
    unsigned char len = static_cast<unsigned char>(n);
    return std::fwrite(&len, 1, 1, f) == 1 && std::fwrite(text ? text : "", 1, n, f) == n ? 1 : 0;
}

char* read_short_string(std::FILE* f, char* buffer) {
    int len = std::fgetc(f);
    if (len == EOF) return nullptr;
    char* out = buffer ? buffer : new char[static_cast<size_t>(len) + 1];
    if (std::fread(out, 1, static_cast<size_t>(len), f) != static_cast<size_t>(len)) {
        // Only a buffer made here is freed; the caller's may be left partly filled.
        if (!buffer) delete[] out;
        return nullptr;
    }
    out[len] = '\0';
    return out;
}

bool read_rest_of_file(std::FILE* f, std::vector<uint8_t>& data) {
    uint8_t chunk[16384];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        data.insert(data.end(), chunk, chunk + n);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    return std::ferror(f) == 0;
}
