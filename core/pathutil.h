#pragma once
// Path texts. Stored paths may come from the system's own files with '\' and drive letters, so
// every function takes '/', '\' and ':' as separators; paths it makes use '/'. Results go into
// caller buffers of a given size: a result that does not fit is not cut (a cut path names
// another file) but refused, the function answering null with an empty buffer.
#include <cstddef>
#include <cstdio>
#include <string>

inline bool path_is_separator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

// The file-name part: the text after the last separator.
const char* path_file_name(const char* path);
char* path_file_part(char* out, size_t size, const char* path);
// The '.' that starts the file name's extension, or the end of the text.
const char* path_ext(const char* path);
// The folder part without its last separator ("" when there is none; a root keeps its '/').
char* path_dir(char* out, size_t size, const char* path);
// folder + '/' + name (no '/' after a separator; only the folder's part before a ';' is used;
// no folder gives the name alone).
char* path_join(char* out, size_t size, const char* folder, const char* name);
char* path_default_ext(char* out, size_t size, const char* path, const char* ext);
char* path_set_ext(char* out, size_t size, const char* path, const char* ext);
char* path_base_name(char* out, size_t size, const char* path);
char* path_strip_ext(char* out, size_t size, const char* path);
// 1 for "/..." or "\..." or a drive letter with ':'.
int path_is_absolute(const char* path);
// 1 for "\\..." or "//...".
int path_is_unc(const char* path);
// The full path: made absolute against the current folder, '\' turned into '/', "." and ".."
// steps resolved in the text (the file need not exist). The fixed-disk flag has no meaning here.
char* parse_file_path(char* out, size_t size, const char* file_name, int fixed_disk = 0);
// An absolute path stays; anything else is joined to the base folder (or the current one);
// the result is normalised by parse_file_path.
char* path_resolve(char* out, size_t size, const char* base_folder, const char* path);
// A file in the same folder named prefix + the file's name, with the extension replaced.
char* companion_path(char* out, size_t size, const char* path, const char* prefix, const char* ext);
// The path in at most n - 1 characters: the first component, "/..." and as much of the tail as
// fits; a file name that does not fit is cut and ends in "...".
char* shorten_path(char* out, size_t n, const char* path);
// The target as a path relative to the base, for the file-name and path controls: a missing
// base or target is the current folder; base_is_file and target_is_file say whether each names a
// file (whose last component is then the file, not a folder). 1 when out holds a relative path
// ("../B/X.LIB"; "." or "./" for the base itself with add_dot), 0 when out holds the target
// unchanged: the two lie on different drive letters, or either is not absolute. Components are
// compared as written (names are case-sensitive here); a result that does not fit gives the
// target unchanged, or an empty buffer when that does not fit either.
int make_relative_path(char* out, size_t size, const char* base, int base_is_file, const char* target,
                       int target_is_file, int add_dot);
// Creates every folder of the path in turn ('/' or '\\' between them; a leading drive "X:" means
// nothing here and is passed over); a folder that exists already is no error. 1 when the last
// folder exists afterwards, 0 when it could not be made (something else of that name is there,
// or a folder above it could not be made).
int create_directory_path(const char* path);
// Opens the name as passed when it exists, else in the first folder of the ';'-separated list
// that holds it; names are found whatever their case. Without one, the create flag opens the
// name as passed with the mode; otherwise null.
std::FILE* path_search_open(const char* path_list, const char* file_name, const char* mode, int create);
// The path path_search_open would open: the name as passed when it exists, else in the first
// folder of the list that holds it, whatever its case. False when there is none.
bool path_search_find(const char* path_list, const char* file_name, std::string& found);

template <size_t N> char* path_file_part(char (&out)[N], const char* path) {
    return path_file_part(out, N, path);
}
template <size_t N> char* path_dir(char (&out)[N], const char* path) {
    return path_dir(out, N, path);
}
template <size_t N> char* path_join(char (&out)[N], const char* folder, const char* name) {
    return path_join(out, N, folder, name);
}
template <size_t N> char* path_default_ext(char (&out)[N], const char* path, const char* ext) {
    return path_default_ext(out, N, path, ext);
}
template <size_t N> char* path_set_ext(char (&out)[N], const char* path, const char* ext) {
    return path_set_ext(out, N, path, ext);
}
template <size_t N> char* path_base_name(char (&out)[N], const char* path) {
    return path_base_name(out, N, path);
}
template <size_t N> char* path_strip_ext(char (&out)[N], const char* path) {
    return path_strip_ext(out, N, path);
}
