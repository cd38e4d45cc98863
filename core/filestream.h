#pragma once
// A stream over an open C file. The stream neither owns nor closes the file.
#include <cstdio>

#include "core/stream.h"

class FILESTREAM : public STREAM {
public:
    explicit FILESTREAM(FILE* file) : file_(file) {}

    FILE* file() const { return file_; }

    int getc() override;
    int putc(int byte) override;
    int read(void* buffer, int n) override;
    int write(const void* data, int n) override;
    // fseek underneath; 1 on success, 0 on failure, like every other stream.
    int seek(long offset, int whence) override;
    long tell() override;
    int vprintf(const char* format, va_list args) override;
    // Option bit 1: this is a file.
    int has_flags(uint32_t mask) const override { return static_cast<int>(mask & 1); }

private:
    FILE* file_;
};
