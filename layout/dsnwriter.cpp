/*
 * Turns printf-like formats into the text of the design description and sends it to a stream line
 * by line. dsn_open, dsn_write and dsn_close all end in dsn_vwrite, which appends to the writer's
 * buffered line and passes it to flush_line once it ends or grows too long. The depth is read only
 * at that flush, so the order of changing it and writing decides the indentation. Nothing checks
 * the arguments against the format, so their types must match it.
 */
#include "layout/dsnwriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/stream.h"

namespace {

void put_int(std::string& s, long long v) {
    char digits[24];
    int n = 0;
    // Negated in unsigned arithmetic, because -v would overflow for the lowest value.
    unsigned long long u =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) s += '-';
    while (n > 0)
        s += digits[--n];
}

// A length in millimetres with five decimals: the length unit is 10 nm, so the decimals are
// the remainder of a division by 100000.
void put_length(std::string& s, int32_t length) {
    const long long v = length;
    const unsigned long long u =
        v < 0 ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    // The sign is written apart because the quotient can lose it: -2540 has quotient 0 and still
    // gives -0.02540.
    if (v < 0) s += '-';
    put_int(s, static_cast<long long>(u / 100000));
    s += '.';
    const unsigned long long fraction = u % 100000;
    // Starting at 10000 keeps the leading zeros: a remainder of 2540 gives 0, 2, 5, 4, 0.
    for (unsigned long long scale = 10000; scale > 0; scale /= 10)
        s += static_cast<char>('0' + fraction / scale % 10);
}

// Tenths of a degree as "%g" of degrees: at most one decimal, none when it is 0.
void put_angle(std::string& s, int tenths) {
    const long long v = tenths;
    const unsigned long long u =
        v < 0 ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    if (v < 0) s += '-';
    put_int(s, static_cast<long long>(u / 10));
    if (u % 10 != 0) {
        s += '.';
        s += static_cast<char>('0' + u % 10);
    }
}

// Characters that would end a quoted text or a line.
char safe_char(char c) {
    return c == '"' || c == '\r' || c == '\n' ? '_' : c;
}

void put_quoted(std::string& s, const char* text, size_t n) {
    s += '"';
    for (size_t i = 0; i < n; ++i)
        s += safe_char(text[i]);
    s += '"';
}

void put_name(std::string& s, const char* name) {
    if (name == nullptr) name = "";
    const size_t n = std::strlen(name);
    if (n == 0 || std::strpbrk(name, " -()") != nullptr) {
        put_quoted(s, name, n);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        s += safe_char(name[i]);
}

void put_net(std::string& s, const char* net) {
    if (net == nullptr) net = "";
    const char* strategy = std::strchr(net, '=');
    // A net name that starts with '=' gives an empty pair of quotes.
    put_quoted(s, net, strategy != nullptr ? static_cast<size_t>(strategy - net) : std::strlen(net));
}

void flush_line(DSNWRITER& w) {
    std::string out(static_cast<size_t>(w.depth > 0 ? w.depth : 0), ' ');
    out += w.line;
    w.line.clear();
    // A short write only sets failed; the line is already cleared and is not tried again.
    if (w.out->write(out.data(), static_cast<int>(out.size())) != static_cast<int>(out.size())) w.failed = 1;
}

} // namespace

void dsn_vwrite(DSNWRITER& w, const char* format, va_list args) {
    std::string& s = w.line;
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            s += *f;
            continue;
        }
        const char c = *++f;
        // Stops here, since the loop's own increment would step past the terminator.
        if (c == '\0') {
            s += '%';
            break;
        }
        switch (c) {
        case 'a':
            put_angle(s, va_arg(args, int));
            break;
        case 'c':
            put_length(s, va_arg(args, int32_t));
            break;
        case 'd':
            put_int(s, va_arg(args, int));
            break;
        case 'm': {
            const int m = va_arg(args, int) & 3;
            s += m == 3 ? "XY" : m == 1 ? "X" : m == 2 ? "Y" : "off";
            break;
        }
        case 'n':
            put_net(s, va_arg(args, const char*));
            break;
        case 'p': {
            // Two declarators are evaluated in order, so x is taken before y; as two arguments of
            // one call their order would be open.
            const int32_t x = va_arg(args, int32_t), y = va_arg(args, int32_t);
            put_length(s, x);
            s += ' ';
            put_length(s, y);
            break;
        }
        case 'r':
            put_name(s, va_arg(args, const char*));
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text != nullptr) s += text;
            break;
        }
        default:
            s += '%';
            break;
        }
    }
    // Only the end of the buffer is tested: after a line feed in the middle of the text the next
    // line gets no indentation.
    if (!s.empty() && s.back() == '\n') {
        flush_line(w);
    } else if (s.size() > DSN_LINE_LIMIT) {
        // The break falls after the whole write, so the line sent can be longer than the limit.
        s += '\n';
        flush_line(w);
    }
}

void dsn_write(DSNWRITER& w, const char* format, ...) {
    va_list args;
    va_start(args, format);
    dsn_vwrite(w, format, args);
    va_end(args);
}

void dsn_open(DSNWRITER& w, const char* format, ...) {
    if (!w.line.empty()) dsn_write(w, "\n");
    va_list args;
    va_start(args, format);
    dsn_vwrite(w, format, args);
    va_end(args);
    // Raised after the write, so a clause whose format ends with a line feed keeps the outer
    // indentation.
    ++w.depth;
}

void dsn_close(DSNWRITER& w) {
    // Lowered first, so that a parenthesis on its own line stands under the start of its clause.
    --w.depth;
    dsn_write(w, ")\n");
}
