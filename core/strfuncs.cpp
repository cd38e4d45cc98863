#include "core/strfuncs.h"

#include <cstring>
#include <string>

#include "core/textchar.h"

char* str_copy_limited(char* destination, const char* source, size_t n) {
    size_t len = 0;
    if (source)
        while (len < n && source[len])
            ++len;
    if (len) std::memmove(destination, source, len);
    destination[len] = 0;
    return destination;
}

// Boyer-Moore-Horspool over upper-cased characters.
static const char* find_nocase(const char* text, size_t n, const char* pattern, size_t m) {
    if (m == 0) return text;
    if (n < m) return nullptr;
    size_t skip[256];
    for (size_t& s : skip)
        s = m;
    for (size_t i = 0; i < m; ++i)
        skip[static_cast<unsigned char>(fold_upper(pattern[i]))] = m - 1 - i;
    size_t q = m - 1;
    while (q < n) {
        size_t j = m - 1;
        size_t t = q;
        while (fold_upper(text[t]) == fold_upper(pattern[j])) {
            if (j == 0) return text + t;
            --j;
            --t;
        }
        size_t shift = skip[static_cast<unsigned char>(fold_upper(text[t]))];
        q = t + (shift > m - j ? shift : m - j);
    }
    return nullptr;
}

const char* str_find_nocase(const char* text, const char* pattern) {
    if (!text) return nullptr;
    if (!pattern) return text;
    return find_nocase(text, std::strlen(text), pattern, std::strlen(pattern));
}

static int char_difference(char a, char b, bool nocase) {
    if (nocase) {
        a = fold_lower(a);
        b = fold_lower(b);
    }
    return static_cast<unsigned char>(a) - static_cast<unsigned char>(b);
}

static int wildcard(const char* p, const char* t, bool escapes, bool nocase) {
    for (;;) {
        if (*p == '*') {
            while (*p == '*' || *p == '?')
                ++p;
            if (!*p) return 0;
            // The plain run up to the next wildcard, searched once: its first occurrence
            // is taken.
            std::string run;
            while (*p && *p != '*' && *p != '?' && run.size() < 1023) {
                if (escapes && *p == '\\' && p[1]) ++p;
                run.push_back(*p++);
            }
            const char* found =
                nocase ? find_nocase(t, std::strlen(t), run.data(), run.size()) : std::strstr(t, run.c_str());
            if (!found) {
                int d = char_difference(run[0], *t, nocase);
                return d ? d : 1;
            }
            t = found + run.size();
            continue;
        }
        if (!*p) return -static_cast<unsigned char>(*t);
        if (*p == '?') {
            if (!*t) return '?';
            ++p;
            ++t;
            continue;
        }
        if (escapes && *p == '\\' && p[1]) ++p;
        int d = char_difference(*p, *t, nocase);
        if (d) return d;
        ++p;
        ++t;
    }
}

int wildcard_compare(const char* pattern, const char* text, int escapes) {
    return wildcard(pattern ? pattern : "", text ? text : "", escapes != 0, false);
}

int wildcard_compare_nocase(const char* pattern, const char* text, int escapes) {
    return wildcard(pattern ? pattern : "", text ? text : "", escapes != 0, true);
}

char* str_trim_right(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && is_white(text[n - 1]))
        --n;
    text[n] = 0;
    return text;
}

char* str_copy_trimmed(char* destination, const char* source, size_t size) {
    if (size == 0) return destination;
    if (!source) source = "";
    while (is_white(*source))
        ++source;
    size_t n = std::strlen(source);
    while (n > 0 && is_white(source[n - 1]))
        --n;
    if (n > size - 1) n = size - 1;
    std::memmove(destination, source, n);
    destination[n] = 0;
    return destination;
}

char* str_strip_chars(char* text, const char* set) {
    if (!set || !*set) return text;
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (!std::strchr(set, *in)) *out++ = *in;
    *out = 0;
    return text;
}

char* str_replace_char(char* destination, const char* source, char a, char b, size_t size) {
    if (size == 0) return destination;
    if (!source) source = "";
    size_t i = 0;
    for (; source[i] && i < size - 1; ++i)
        destination[i] = source[i] == a ? b : source[i];
    destination[i] = 0;
    return destination;
}

char* str_replace_all(char* destination, const char* source, const char* find, const char* replacement,
                      int case_sensitive, size_t max) {
    if (!source) source = "";
    if (!replacement) replacement = "";
    std::string out;
    size_t find_len = find ? std::strlen(find) : 0;
    size_t repl_len = std::strlen(replacement);
    const char* p = source;
    while (find_len) {
        const char* hit = case_sensitive ? std::strstr(p, find) : str_find_nocase(p, find);
        if (!hit) break;
        out.append(p, static_cast<size_t>(hit - p));
        if (out.size() + repl_len <= max) out.append(replacement, repl_len);
        p = hit + find_len;
    }
    out += p;
    if (out.size() > max) out.resize(max);
    std::memcpy(destination, out.c_str(), out.size() + 1);
    return destination;
}
