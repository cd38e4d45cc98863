/*
 * Turns a character stream into integers, words and quoted texts with one character of lookahead.
 * All scanning goes through peek and get, which share pending_, so no character is lost between
 * two reads and line_ counts a newline only when it is taken. While a character is pending the
 * stream stands one position ahead, which tell and seek allow for.
 */
#include "layout/regionreader.h"

#include <cstdint>
#include <limits>

#include "core/stream.h"

namespace {
bool is_white(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

REGIONREADER::REGIONREADER(STREAM& stream) : stream_(stream) {}

int REGIONREADER::peek() {
    if (pending_ == -2) pending_ = stream_.getc();
    return pending_;
}

int REGIONREADER::get() {
    const int c = peek();
    // The end mark -1 stays in pending_, so once the end is met further reads answer -1 without
    // asking the stream, until seek clears it.
    if (c >= 0) pending_ = -2;
    if (c == '\n') ++line_;
    return c;
}

int REGIONREADER::skip_white() {
    while (is_white(peek()))
        get();
    return peek();
}

int REGIONREADER::read_int(int32_t& out) {
    skip_white();
    bool negative = false;
    if (peek() == '-' || peek() == '+') negative = get() == '-';
    if (peek() < '0' || peek() > '9') return 0;
    int64_t value = 0;
    bool fits = true;
    while (peek() >= '0' && peek() <= '9') {
        value = value * 10 + (get() - '0');
        // One above the maximum passes here so that -2147483648 can be read; without the minus
        // 2147483648 is refused below. On overflow the value restarts at 0, so the remaining
        // digits are consumed without overflowing 64 bits.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) {
            fits = false;
            value = 0;
        }
    }
    if (negative) value = -value;
    if (!fits || value > std::numeric_limits<int32_t>::max()) return 0;
    out = static_cast<int32_t>(value);
    return 1;
}

int REGIONREADER::read_short(int16_t& out) {
    int32_t v = 0;
    if (!read_int(v) || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return 0;
    out = static_cast<int16_t>(v);
    return 1;
}

int REGIONREADER::read_word(char* buffer, size_t size) {
    if (size > 0) buffer[0] = '\0';
    if (skip_white() < 0) return 0;
    size_t n = 0;
    while (peek() >= 0 && !is_white(peek())) {
        const int c = get();
        if (n + 1 < size) buffer[n++] = static_cast<char>(c);
    }
    if (size > 0) buffer[n] = '\0';
    return 1;
}

int REGIONREADER::read_quoted(char* buffer, size_t max) {
    buffer[0] = '\0';
    if (skip_white() != '"') return 0;
    get();
    size_t n = 0;
    for (;;) {
        int c = get();
        if (c < 0 || c == '\n') return 0;
        if (c == '"') {
            // In "a""b" the second quote of the pair is taken here and c, still a quote, is stored
            // below, giving a"b.
            if (peek() != '"') break;
            get();
        }
        if (c == '\r' && peek() == '\n') {
            get();
            return 0;
        }
        if (n < max) buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
    return 1;
}

void REGIONREADER::skip_line() {
    for (int c = get(); c >= 0 && c != '\n'; c = get()) {
    }
}

long REGIONREADER::tell() {
    const long at = stream_.tell();
    return pending_ >= 0 ? at - 1 : at;
}

int REGIONREADER::seek(long position) {
    pending_ = -2;
    return stream_.seek(position, 0);
}
