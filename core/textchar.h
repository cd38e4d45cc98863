#pragma once
// Character classes of the text functions: those of the C locale whatever locale the
// program runs under (Qt sets the user's), so reading and writing never depend on it.
#include <cstddef>

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool is_white(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
inline bool is_alpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool is_alnum(char c) {
    return is_alpha(c) || is_digit(c);
}
// A-Z folded onto a-z (and the other way); other bytes unchanged.
inline char fold_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
inline char fold_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The value of a digit in the base (2, 10 or 16), or -1.
inline int digit_value(char c, unsigned base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

// The first n characters of a and b are equal ignoring case.
inline bool equal_nocase_n(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (fold_lower(a[i]) != fold_lower(b[i])) return false;
    return true;
}
