/*
 * Passes stream calls through to the C library and turns its results into the stream's own
 * conventions. A null file is accepted throughout: single-byte calls and tell give -1, the others
 * 0.
 */
#include "core/filestream.h"

int FILESTREAM::getc() {
    return file_ != nullptr ? std::fgetc(file_) : -1;
}

int FILESTREAM::putc(int byte) {
    if (file_ == nullptr) return -1;
    return std::fputc(byte & 0xFF, file_) == EOF ? -1 : 0;
}

int FILESTREAM::read(void* buffer, int n) {
    if (file_ == nullptr || n <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), file_));
}

int FILESTREAM::write(const void* data, int n) {
    if (file_ == nullptr || n <= 0) return 0;
    return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(n), file_));
}

// Whence 0 counts from the start, 1 from the current position, and any other value from the end.
int FILESTREAM::seek(long offset, int whence) {
    if (file_ == nullptr) return 0;
    int origin = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    return std::fseek(file_, offset, origin) == 0 ? 1 : 0;
}

long FILESTREAM::tell() {
    return file_ != nullptr ? std::ftell(file_) : -1;
}

int FILESTREAM::vprintf(const char* format, va_list args) {
    if (file_ == nullptr || format == nullptr) return 0;
    int n = std::vfprintf(file_, format, args);
    return n < 0 ? 0 : n;
}
