#pragma once
// Files replaced safely, the one way every file of the program is saved: written under a
// temporary name beside the target and only put in its place, by one rename, once everything
// is written and flushed to disk. The target's name therefore always names a whole file, the
// old one or the new one, and a failed write leaves the old file as it was.
//
//   std::string temporary;
//   std::FILE* f = open_beside(path, temporary);
//   ... write to f ...
//   if (!close_beside(f, temporary, path, true)) ... report; the old file is untouched
//
// A write that fails (a full disk, a file-size limit) fails the close; the temporary file is
// then removed. On failure errno holds the first error.
#include <cstddef>
#include <cstdio>
#include <string>

// Opens the temporary file beside the target, with the target's permissions (or the usual
// ones for a new file); temporary receives its name. A target that exists but is no regular
// file is refused (null, errno EINVAL) unless devices is set: then it is opened directly for
// writing, without waiting for a reader (a pipe nobody reads fails with ENXIO), and temporary
// is left empty. Null on failure.
std::FILE* open_beside(const std::string& path, std::string& temporary, bool devices = false);
// Flushes, syncs and closes the stream; false when any of that failed (the stream is closed
// either way).
bool finish_beside(std::FILE* file);
// Puts the finished temporary file in the target's place; false (and the temporary file
// removed) when it cannot be moved.
bool put_in_place(const std::string& temporary, const std::string& path);
// finish_beside, then with keep and no failure put_in_place; otherwise the temporary file is
// removed. False when the flush, the close or the replacing failed.
bool close_beside(std::FILE* file, const std::string& temporary, const std::string& path, bool keep);
// The bytes as the whole new content of the (regular) file.
bool write_file_beside(const std::string& path, const void* bytes, size_t n);
// A second name for an existing file, made without ever leaving the first one: a hard link, or
// where the file system has none a whole copy (written beside and renamed, with the same
// permissions). False when neither could be made; an existing file under the new name is not
// replaced by the link (errno EEXIST).
bool link_or_copy(const std::string& from, const std::string& to);
