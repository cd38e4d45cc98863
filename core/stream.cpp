#include "core/stream.h"
#include "platform/lefield.h"

#include <cstring>

STREAM::~STREAM() = default;

int STREAM::rewind() {
    return seek(0, 0);
}

int STREAM::read(void* buffer, int n) {
    auto* out = static_cast<unsigned char*>(buffer);
    int count = 0;
    while (count < n) {
        int c = getc();
        if (c < 0) break;
        out[count++] = static_cast<unsigned char>(c);
    }
    return count;
}

int STREAM::write(const void* data, int n) {
    const auto* in = static_cast<const unsigned char*>(data);
    int count = 0;
    while (count < n && putc(in[count]) == 0)
        ++count;
    return count;
}

int STREAM::gets(char* buffer, int n) {
    if (buffer == nullptr || n <= 0) return 0;
    int stored = 0;
    bool got_any = false;
    while (stored < n - 1) {
        int c = getc();
        if (c < 0) break;
        got_any = true;
        if (c == '\n') break;
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    // A line cut by the buffer size counts (the rest comes with the next call), and so does a
    // last line without a line feed.
    return got_any ? 1 : 0;
}

int STREAM::puts(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (putc(static_cast<unsigned char>(*p)) != 0) break;
        ++count;
    }
    return count;
}

int STREAM::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vprintf(format, args);
    va_end(args);
    return n;
}

int STREAM::vprintf(const char* format, va_list args) {
    char text[4096];
    if (format == nullptr) return 0;
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) return 0;
    return puts(text);
}

int STREAM::has_flags(uint32_t) const {
    return 0;
}

namespace {
// What of a text a length byte can count.
size_t string_length(const char* text) {
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    return length > 255 ? 255 : length;
}
} // namespace

int stream_write_string(const char* text, STREAM& stream) {
    const size_t length = string_length(text);
    if (stream.putc(static_cast<int>(length)) != 0) return 0;
    if (length == 0) return 1;
    return stream.write(text, static_cast<int>(length)) == static_cast<int>(length) ? 1 : 0;
}

char* stream_read_string(char* buffer, STREAM& stream) {
    int length = stream.getc();
    if (length < 0) length = 0;
    if (buffer == nullptr) buffer = new char[length + 1];
    int got = length > 0 ? stream.read(buffer, length) : 0;
    buffer[got > 0 ? got : 0] = '\0';
    return buffer;
}

int stream_write_int16(STREAM& stream, int16_t value) {
    unsigned char bytes[2];
    put_le16(bytes, static_cast<uint16_t>(value));
    return stream.write(bytes, 2) == 2 ? 1 : 0;
}

int stream_write_int32(STREAM& stream, int32_t value) {
    unsigned char bytes[4];
    put_le32(bytes, static_cast<uint32_t>(value));
    return stream.write(bytes, 4) == 4 ? 1 : 0;
}

int stream_read_int16(STREAM& stream, int16_t* value) {
    unsigned char bytes[2];
    if (stream.read(bytes, 2) != 2) return 0;
    if (value != nullptr) *value = get_le16_signed(bytes);
    return 1;
}

int stream_read_int32(STREAM& stream, int32_t* value) {
    unsigned char bytes[4];
    if (stream.read(bytes, 4) != 4) return 0;
    if (value != nullptr) *value = get_le32(bytes);
    return 1;
}

void STREAMFIELDS::string(const char* text) {
    const size_t length = string_length(text);
    byte(static_cast<int>(length));
    if (length == 0) return;
    if (used_ + static_cast<int>(length) > static_cast<int>(sizeof bytes_)) flush();
    std::memcpy(bytes_ + used_, text, length);
    used_ += static_cast<int>(length);
}

int STREAMFIELDS::flush() {
    if (used_ > 0 && stream_.write(bytes_, used_) != used_) ok_ = 0;
    used_ = 0;
    return ok_;
}
