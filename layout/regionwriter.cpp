/*
 * Sends formatted items and quoted texts to the stream and latches a failure in failed_, so a
 * caller may write many items and ask once at the end.
 */
#include "layout/regionwriter.h"

#include <cstdio>

#include "core/stream.h"

REGIONWRITER::REGIONWRITER(STREAM& stream) : stream_(stream) {}

int REGIONWRITER::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char probe[1];
    va_list copy;
    va_copy(copy, args);
    // Size 0 stores nothing but yields the full length, which exposes a short write; the copy is
    // needed because a va_list can be walked only once.
    const int wanted = std::vsnprintf(probe, 0, format, copy);
    va_end(copy);
    const int written = stream_.vprintf(format, args);
    va_end(args);
    if (wanted < 0 || written != wanted) failed_ = 1;
    return written;
}

int REGIONWRITER::write_quoted(const char* text) {
    int ok = stream_.putc('"') == 0;
    for (const char* p = text ? text : ""; *p && ok; ++p) {
        if (*p == '"') ok = stream_.putc('"') == 0;
        if (ok) ok = stream_.putc(static_cast<unsigned char>(*p)) == 0;
    }
    if (ok) ok = stream_.putc('"') == 0;
    if (!ok) failed_ = 1;
    return ok;
}
