#pragma once
// The argument kinds a printf format takes, one letter each: i int (also char and short),
// l long, q long long and the other 64-bit sizes, f double, s text, p pointer; '*' widths and
// precisions take an i. Used to check that a numbered message text fits the arguments its
// callers pass: a text from the resources library is a format written apart from the code.
// Returns false for a format that is malformed or writes through its arguments (%n).
#include <cstring>
#include <string>

inline bool printf_signature(const char* format, std::string* signature) {
    std::string sig;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        // A width, then a precision: digits, or '*' taking an int argument.
        for (int field = 0; field < 2; ++field) {
            if (field == 1) {
                if (*p != '.') break;
                ++p;
            }
            if (*p == '*') {
                sig += 'i';
                ++p;
            } else
                while (*p >= '0' && *p <= '9')
                    ++p;
        }
        char size = 'i';
        if (p[0] == 'h') {
            p += (p[1] == 'h') ? 2 : 1;
        } else if (p[0] == 'l') {
            size = (p[1] == 'l') ? 'q' : 'l';
            p += (p[1] == 'l') ? 2 : 1;
        } else if (*p == 'j' || *p == 'z' || *p == 't' || *p == 'q') {
            size = 'q';
            ++p;
        } else if (*p == 'L') {
            size = 'L';
            ++p;
        }
        if (!*p) return false;
        if (std::strchr("diouxXc", *p) && size != 'L')
            sig += size;
        else if (std::strchr("eEfFgGaA", *p) && (size == 'i' || size == 'l'))
            sig += 'f';
        else if (*p == 's' && size == 'i')
            sig += 's';
        else if (*p == 'p' && size == 'i')
            sig += 'p';
        else
            return false;
    }
    if (signature) *signature = sig;
    return true;
}
