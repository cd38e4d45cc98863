#pragma once
// Small binary file helpers, little-endian: the building blocks of the settings file and other
// simple formats. Readers answer 1 on success and 0 at the end of the file.
#include <cstdint>
#include <cstdio>
#include <vector>

int read_word16(std::FILE* f, uint16_t* value);
int read_int32(std::FILE* f, int32_t* value);
int write_int32(std::FILE* f, int32_t value);
// One length byte, then the characters; a longer text is written as its first 255.
int write_short_string(std::FILE* f, const char* text);
// Into the buffer (at least 256 bytes) or, with buffer null, into a new one of length + 1 that
// the caller frees with delete[]; NUL-terminated. Null at the end of the file.
char* read_short_string(std::FILE* f, char* buffer);
// The rest of the file appended to data: false when reading failed (what was read is kept).
bool read_rest_of_file(std::FILE* f, std::vector<uint8_t>& data);
