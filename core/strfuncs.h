#pragma once
// Operations on NUL-terminated texts shared by all subsystems: bounded copies, a
// case-insensitive search, wildcard matching, trimming and replacing. Case-insensitive
// comparisons fold A-Z onto a-z. White space is that of the C locale.
#include <cstddef>

// Copies at most n characters and always ends with a NUL (the destination holds n + 1
// bytes); a null source gives an empty text.
char* str_copy_limited(char* destination, const char* source, size_t n);

// The first case-insensitive occurrence of the pattern, or null; the text itself for an
// empty pattern.
const char* str_find_nocase(const char* text, const char* pattern);
inline char* str_find_nocase(char* text, const char* pattern) {
    return const_cast<char*>(str_find_nocase(static_cast<const char*>(text), pattern));
}

// 0 when the text matches the pattern, else the difference of the first mismatching
// characters. "?" matches one character; "*" matches up to the first occurrence of the
// characters that follow it (there is no backtracking, so "*.txt" does not match
// "a.txt.txt"). With escapes, "\" makes the next character an ordinary one.
int wildcard_compare(const char* pattern, const char* text, int escapes);
int wildcard_compare_nocase(const char* pattern, const char* text, int escapes);

// Trailing white space removed in place.
char* str_trim_right(char* text);
// The source without leading and trailing white space, cut to size - 1 characters.
char* str_copy_trimmed(char* destination, const char* source, size_t size);
// Removes every character of the set from the text in place.
char* str_strip_chars(char* text, const char* set);
// A copy with every a replaced by b, cut to size - 1 characters; source and destination
// may be the same buffer.
char* str_replace_char(char* destination, const char* source, char a, char b, size_t size);
// A copy with every occurrence of find replaced (null replacement: removed). At most max
// characters are produced (the destination holds max + 1); a replacement that no longer
// fits is left out while its occurrence is still removed. Source and destination may be the
// same buffer. An empty find text copies the source unchanged.
char* str_replace_all(char* destination, const char* source, const char* find, const char* replacement,
                      int case_sensitive, size_t max);
