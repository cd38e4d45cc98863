#pragma once
// Files replaced safely: written under a temporary name beside the target and only put in its
// place once everything is written and flushed, so a failed write leaves the old file as it
// was.
#include <cstdio>
#include <string>

// Opens the temporary file beside the target, with the target's permissions (or the usual
// ones for a new file); temporary receives its name. A target that exists but is no regular
// file (a device, a pipe) is opened directly and temporary left empty. Null on failure.
std::FILE* open_beside(const std::string& path, std::string& temporary);
// Flushes and closes; with keep and no failure the temporary file takes the target's place,
// otherwise it is removed. False when the flush, the close or the replacing failed.
bool close_beside(std::FILE* file, const std::string& temporary, const std::string& path, bool keep);
// The bytes as the whole new content of the file.
bool write_file_beside(const std::string& path, const void* bytes, size_t n);
