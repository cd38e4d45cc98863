#include "core/natural_compare.h"

#include <cstring>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char upper(char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

unsigned char lower(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

int plain_compare(const char* a, const char* b, bool nocase) {
    if (!nocase) return std::strcmp(a, b);
    for (;; ++a, ++b) {
        int d = lower(*a) - lower(*b);
        if (d != 0 || *a == '\0') return d;
    }
}

// Compares the decimal values of the digit runs at a and b without converting them, so
// runs longer than any integer type still order correctly.
int compare_digit_runs(const char* a, const char* b) {
    while (*a == '0' && is_digit(a[1]))
        ++a;
    while (*b == '0' && is_digit(b[1]))
        ++b;
    size_t la = 0, lb = 0;
    while (is_digit(a[la]))
        ++la;
    while (is_digit(b[lb]))
        ++lb;
    if (la != lb) return la > lb ? 1 : -1;
    for (size_t i = 0; i < la; ++i)
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    return 0;
}

int compare(const char* a, const char* b, bool nocase) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    size_t i = 0;
    while (a[i] != '\0' && (nocase ? upper(a[i]) == upper(b[i]) : a[i] == b[i]))
        ++i;
    // The same text (or, ignoring case, the same letters) throughout.
    if (a[i] == '\0' && b[i] == '\0') return 0;
    size_t start = i;
    while (start > 0 && is_digit(a[start - 1]))
        --start;
    if (!is_digit(a[start]) || !is_digit(b[start])) return plain_compare(a + start, b + start, nocase);
    if (a[start] != '0' && b[start] != '0') {
        // Runs without a leading zero, alike up to i: the longer is the larger, then the digit at i
        // decides; runs that both end at i are equal in value.
        size_t la = i, lb = i;
        while (is_digit(a[la]))
            ++la;
        while (is_digit(b[lb]))
            ++lb;
        if (la != lb) return la > lb ? 1 : -1;
        if (la == i) return plain_compare(a, b, nocase);
        return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]) ? 1 : -1;
    }
    int by_value = compare_digit_runs(a + start, b + start);
    return by_value != 0 ? by_value : plain_compare(a, b, nocase);
}

} // namespace

int natural_compare(const char* a, const char* b) {
    return compare(a, b, false);
}

int natural_compare_nocase(const char* a, const char* b) {
    return compare(a, b, true);
}
