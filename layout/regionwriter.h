#pragma once
// Writes the text of a region file: formatted items and quoted texts, in which a quote
// character is doubled so that the reader gives the text back whole. The first failed write
// is remembered.
#include <cstdarg>

class STREAM;

class REGIONWRITER {
public:
    explicit REGIONWRITER(STREAM& stream);
    REGIONWRITER(const REGIONWRITER&) = delete;
    REGIONWRITER& operator=(const REGIONWRITER&) = delete;

    STREAM& stream() { return stream_; }
    // Only integers and texts are formatted, so the locale never shows.
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text between double quotes (null: an empty text).
    int write_quoted(const char* text);
    // 1 once any write has failed.
    int failed() const { return failed_; }

private:
    STREAM& stream_;
    int failed_ = 0;
};
