/*
 * Reads words, numbers, lengths and colours from NUL-terminated text through a cursor that the
 * caller passes by reference. The usual reader works on its own copy, answers 1 and moves the
 * cursor past what it took, or answers 0 and leaves it, so a caller can try one reader after
 * another. The skipping functions, and scan_coord at an unknown unit, move it even with a 0.
 * Integers are gathered by read_digits; decimal numbers collect in a DECIMAL and become a double
 * only once their exponent is complete.
 */
#include "core/scanner.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/rounding.h"
#include "core/textchar.h"
#include "core/units.h"

int scan_skip_white(const char*& cursor) {
    while (is_white(*cursor))
        ++cursor;
    return *cursor != 0;
}

int scan_match_char(const char*& cursor, char c) {
    const char* p = cursor;
    scan_skip_white(p);
    // A c of 0 would match the end of the text and carry the cursor past it, so it is refused.
    if (*p != c || c == 0) return 0;
    cursor = p + 1;
    return 1;
}

// The extent of an identifier at p (after white space); null when none starts there.
static const char* identifier_span(const char* p, const char** end) {
    while (is_white(*p))
        ++p;
    if (!is_alpha(*p) && *p != '_') return nullptr;
    const char* q = p + 1;
    while (is_alnum(*q) || *q == '_')
        ++q;
    *end = q;
    return p;
}

int scan_keyword(const char*& cursor, const char* word) {
    const char* end;
    const char* start = identifier_span(cursor, &end);
    if (!start || !word) return 0;
    size_t n = static_cast<size_t>(end - start);
    // The whole identifier has to match: "in" is not found at "inch".
    if (std::strlen(word) != n || !equal_nocase_n(start, word, n)) return 0;
    cursor = end;
    return 1;
}

// Unlike scan_keyword it may stop inside a word: "mm" at "mmx" leaves "x". A null or empty text
// matches and just skips white space.
int scan_keyword_prefix(const char*& cursor, const char* text) {
    const char* p = cursor;
    scan_skip_white(p);
    size_t n = text ? std::strlen(text) : 0;
    for (size_t i = 0; i < n; ++i)
        if (p[i] == 0 || fold_lower(p[i]) != fold_lower(text[i])) return 0;
    cursor = p + n;
    return 1;
}

int scan_skip_to(const char*& cursor, char c) {
    const char* p = cursor;
    while (*p && *p != c) {
        // Quoted text is stepped over whole, so a c inside it does not count. A doubled quote
        // works as the end of one quoted part and the start of the next; an unclosed one runs to
        // the end of the text.
        if (*p == '"') {
            ++p;
            while (*p && *p != '"')
                ++p;
            if (!*p) break;
        }
        ++p;
    }
    cursor = p;
    return *p != 0 && c != 0;
}

int scan_skip_past(const char*& cursor, char c) {
    if (!scan_skip_to(cursor, c)) return 0;
    ++cursor;
    return 1;
}

// Copies [start, end) into a buffer of size bytes, cutting to size - 1 characters.
static void store_bounded(char* buffer, size_t size, const char* start, size_t n) {
    if (!buffer || size == 0) return;
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, start, n);
    buffer[n] = 0;
}

int scan_identifier(const char*& cursor, char* buffer, size_t size) {
    const char* end;
    const char* start = identifier_span(cursor, &end);
    if (!start) return 0;
    store_bounded(buffer, size, start, static_cast<size_t>(end - start));
    cursor = end;
    return 1;
}

// Here the cut moves the cursor too: n = 3 at "WIDTH" stores "WID" and leaves "TH" to be read,
// where scan_identifier passes the whole word. The buffer needs n + 1 bytes.
int scan_identifier_n(const char*& cursor, char* buffer, size_t n) {
    const char* end;
    const char* start = identifier_span(cursor, &end);
    if (!start) return 0;
    if (static_cast<size_t>(end - start) > n) end = start + n;
    store_bounded(buffer, n + 1, start, static_cast<size_t>(end - start));
    cursor = end;
    return 1;
}

// Reads one token at p (white space already skipped) and hands each character to put.
template <class PUT> static const char* read_token(const char* p, const char* stop_set, PUT put) {
    if (*p == '"') {
        ++p;
        while (*p) {
            if (*p == '"') {
                // Two quotes stand for one, so "a""b" yields a"b; stop_set is not consulted inside
                // quotes.
                if (p[1] != '"') {
                    ++p;
                    break;
                }
                ++p;
            }
            put(*p++);
        }
        return p;
    }
    // The NUL is tested first because strchr would also find the one that ends stop_set. The stop
    // character itself is not taken, and a null stop_set takes the rest of the text.
    while (*p && !(stop_set && std::strchr(stop_set, *p)))
        put(*p++);
    return p;
}

// Characters beyond max are read but dropped, and the buffer needs max + 1 bytes. An empty token
// still answers 1 without passing the stop character, so a loop over tokens has to step over it
// itself.
int scan_token(const char*& cursor, char* buffer, const char* stop_set, size_t max) {
    if (!*cursor) {
        if (buffer) buffer[0] = 0;
        return 0;
    }
    const char* p = cursor;
    scan_skip_white(p);
    size_t n = 0;
    cursor = read_token(p, stop_set, [&](char c) {
        if (buffer && n < max) buffer[n++] = c;
    });
    if (buffer) buffer[n] = 0;
    return 1;
}

int scan_token_unbounded(const char*& cursor, std::string& out, const char* stop_set) {
    out.clear();
    if (!*cursor) return 0;
    const char* p = cursor;
    scan_skip_white(p);
    cursor = read_token(p, stop_set, [&](char c) { out.push_back(c); });
    return 1;
}

int scan_name_to(const char*& cursor, char* buffer, size_t size, char stop) {
    if (!buffer || size == 0) return 0;
    size_t max = size - 1 < SCAN_NAME_MAX ? size - 1 : SCAN_NAME_MAX;
    const char* p = cursor;
    scan_skip_white(p);
    size_t n = 0;
    // A quoted name longer than max is cut and still accepted, while an unquoted one stops at max
    // and then fails the test for stop.
    if (*p == '"') {
        const char stops[2] = {stop, 0};
        scan_token(p, buffer, stops, max);
        n = std::strlen(buffer);
        scan_skip_white(p);
    } else {
        while (*p && *p != stop && n < max)
            buffer[n++] = *p++;
        // Inner blanks stay and those before the stop go: "my net = 5" with '=' gives "my net".
        while (n > 0 && is_white(buffer[n - 1]))
            --n;
        buffer[n] = 0;
    }
    if (n == 0 || *p != stop || stop == 0) return 0;
    cursor = p + 1;
    return 1;
}

// Unsigned digits of one base into a 32-bit value; 0 when none or when they overflow.
static int read_digits(const char*& p, unsigned base, uint32_t& out) {
    uint64_t v = 0;
    const char* q = p;
    int d;
    while ((d = digit_value(*q, base)) >= 0) {
        v = v * base + static_cast<unsigned>(d);
        // Tested after each digit, so v never grows enough to overflow its 64 bits; 4294967296 is
        // refused and p stays put.
        if (v > 0xFFFFFFFFu) return 0;
        ++q;
    }
    if (q == p) return 0;
    p = q;
    out = static_cast<uint32_t>(v);
    return 1;
}

// Digits of one base after white space.
static int scan_unsigned(const char*& cursor, unsigned base, uint32_t& out) {
    const char* p = cursor;
    scan_skip_white(p);
    if (!read_digits(p, base, out)) return 0;
    cursor = p;
    return 1;
}

int scan_uint(const char*& cursor, uint32_t& out) {
    return scan_unsigned(cursor, 10, out);
}

int scan_int(const char*& cursor, int32_t& out) {
    const char* p = cursor;
    scan_skip_white(p);
    bool negative = false;
    if ((*p == '-' || *p == '+') && is_digit(p[1])) negative = *p++ == '-';
    uint32_t magnitude;
    if (!read_digits(p, 10, magnitude)) return 0;
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return 0;
    // Subtracting in unsigned arithmetic reaches -2147483648, whose magnitude has no positive
    // int32_t.
    out = negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
    cursor = p;
    return 1;
}

int scan_long(const char*& cursor, int32_t& out) {
    return scan_int(cursor, out);
}

int scan_hex(const char*& cursor, uint32_t& out) {
    return scan_unsigned(cursor, 16, out);
}

int scan_number(const char*& cursor, int32_t& out) {
    const char* p = cursor;
    unsigned base = 0;
    if (*p == '$' || *p == '%') {
        base = *p == '$' ? 16 : 2;
        ++p;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X' || p[1] == 'b' || p[1] == 'B')) {
        base = p[1] == 'x' || p[1] == 'X' ? 16 : 2;
        p += 2;
    }
    if (base == 0) return scan_long(cursor, out);
    uint32_t v;
    if (!read_digits(p, base, v)) return 0;
    // All 32 bits are allowed, so $FFFFFFFF gives -1.
    out = static_cast<int32_t>(v);
    cursor = p;
    return 1;
}

namespace {

// The digits of a decimal number and its power of ten, turned into a double in one correctly
// rounded step so that long mantissas and exponents lose nothing to repeated scaling.
struct DECIMAL {
    std::string digits; // significant digits, integer and fraction part together
    // The value is digits times ten to this power: "0.0250" leaves digits 250 and exponent -4.
    int64_t exponent = 0;
    // Tells "0" from no number at all, since leading zeros are not stored.
    bool any_digit = false;

    void add_digit(char c, bool fraction) {
        any_digit = true;
        if (digits.empty() && c == '0') {
            if (fraction) --exponent;
            return;
        }
        if (digits.size() < 800) {
            digits.push_back(c);
            if (fraction) --exponent;
        } else if (!fraction) {
            ++exponent; // beyond any double's precision: keep only the magnitude
        }
    }

    double value() const {
        if (digits.empty()) return 0.0;
        int64_t magnitude = static_cast<int64_t>(digits.size()) + exponent;
        // magnitude is the place of the decimal point, and a double ends near 1e308, so beyond 400
        // either way the answer is known without converting.
        if (magnitude > 400) return std::numeric_limits<double>::infinity();
        if (magnitude < -400) return 0.0;
        std::string text = digits + "e" + std::to_string(exponent);
        double v = 0.0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars leaves v alone when out of range, so the sign of magnitude tells overflow
        // from underflow.
        if (r.ec == std::errc::result_out_of_range)
            return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return v;
    }
};

// Powers of ten of the magnitude letters; 99 for a character that is none.
int magnitude_letter(char c) {
    switch (c) {
    case 'f':
        return -15;
    case 'p':
        return -12;
    case 'n':
        return -9;
    case 'u':
        return -6;
    case 'm':
        return -3;
    case 'k':
    case 'K':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    case 'T':
        return 12;
    // Power 0 scales nothing, but the letter can still mark the decimal point: 4R7 is 4.7.
    case 'r':
    case 'R':
    case 'v':
    case 'V':
        return 0;
    default:
        return 99;
    }
}

// A magnitude letter at p that scan_real may take; with unit_words a letter that runs on
// into more letters belongs to a unit name instead.
bool takes_magnitude(const char* p, bool unit_words) {
    // With unit_words "5m" is 0.005, but in "5mm" the first m is left for the unit name.
    return magnitude_letter(*p) != 99 && !(unit_words && is_alpha(p[1]));
}

// The reader behind scan_real and scan_double; null on a syntax error, else the end.
const char* read_real(const char* p, double& out, char separator, bool unit_words) {
    DECIMAL d;
    bool negative = false;
    int multiplier = 0;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p != separator && !is_digit(*p)) return nullptr;
    bool fraction = false;
    // Mantissa: integer digits, one separator (a second one ends the number) and fraction
    // digits; a magnitude letter may stand in for the separator when a digit follows it.
    for (;;) {
        if (is_digit(*p)) {
            d.add_digit(*p++, fraction);
        } else if (*p == separator && !fraction) {
            fraction = true;
            ++p;
        } else if (takes_magnitude(p, unit_words)) {
            multiplier = magnitude_letter(*p++);
            // "4k7" goes on with 7 as a fraction digit: digits 47, exponent -1 + 3, so 4700.
            // "2.5M" ends here as 2500000.
            if (!is_digit(*p)) break;
            fraction = true;
        } else {
            break;
        }
    }
    if (!d.any_digit) return nullptr;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool exp_negative = false;
        if (*p == '-' || *p == '+') exp_negative = *p++ == '-';
        if (!is_digit(*p)) return nullptr;
        int exponent = 0;
        while (is_digit(*p)) {
            exponent = exponent * 10 + (*p++ - '0');
            if (exponent > 999) return nullptr;
        }
        d.exponent += exp_negative ? -exponent : exponent;
        if (takes_magnitude(p, unit_words)) multiplier = magnitude_letter(*p++);
    }
    d.exponent += multiplier;
    out = negative ? -d.value() : d.value();
    return p;
}

} // namespace

// out changes on failure as well: NaN after a syntax error, an infinity when the number is too
// large. A number too small for a double succeeds as 0.
int scan_real(const char*& cursor, double& out, char separator) {
    const char* p = cursor;
    scan_skip_white(p);
    const char* end = read_real(p, out, separator, false);
    if (!end) {
        out = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    if (!std::isfinite(out)) return 0;
    cursor = end;
    return 1;
}

int scan_double(const char*& cursor, double& out) {
    const char* p = cursor;
    scan_skip_white(p);
    const char* end = read_real(p, out, '.', true);
    if (!end) {
        out = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    if (!std::isfinite(out)) return 0;
    // A unit word is passed over without being applied: "5mm" gives 5.
    if (!is_digit(*end))
        while (is_alpha(*end))
            ++end;
    cursor = end;
    return 1;
}

namespace {

struct LENGTHUNIT {
    const char* name;
    // Length units in one of this name: nm at 0.1 makes the unit 10 nm, which agrees with
    // feet_units, 304.8 mm as 30480000.
    double units;
};

// In the order they are looked up.
constexpr LENGTHUNIT length_units[] = {
    {"m", LENGTH_M},     {"cm", LENGTH_CM},   {"mm", LENGTH_MM},   {"um", LENGTH_UM},  {"nm", 0.1},
    {"yd", LENGTH_YARD}, {"ft", LENGTH_FOOT}, {"in", LENGTH_INCH}, {"th", LENGTH_MIL}, {"mil", LENGTH_MIL},
};

constexpr double feet_units = 30480000;
constexpr double inch_units = LENGTH_INCH;

} // namespace

// Gathers its mantissa itself instead of through read_real, because letters after it name units
// here: "5m" is five metres, not 0.005. The result is number times unit over divisor, rounded
// once; out is written only on success.
int scan_coord(const char*& cursor, int32_t& out, int32_t default_unit, int32_t divisor) {
    if (divisor == 0) return 0;
    const char* p = cursor;
    scan_skip_white(p);
    DECIMAL d;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    bool fraction = false;
    for (;;) {
        if (is_digit(*p)) {
            d.add_digit(*p++, fraction);
        } else if (*p == '.' && !fraction) {
            fraction = true;
            ++p;
        } else {
            break;
        }
    }
    if (!d.any_digit) return 0;
    bool mantissa_only = true;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool exp_negative = false;
        if (*q == '-' || *q == '+') exp_negative = *q++ == '-';
        if (!is_digit(*q)) return 0;
        int exponent = 0;
        while (is_digit(*q) && exponent <= 999)
            exponent = exponent * 10 + (*q++ - '0');
        d.exponent += exp_negative ? -exponent : exponent;
        p = q;
        mantissa_only = false;
    }
    double number = d.value();
    double unit = default_unit;
    if (*p == '\'') {
        ++p;
        unit = feet_units;
        // Whole inches may follow the foot mark: 1'6" is 1 + 6 / 12 = 1.5 feet, 45720000 with a
        // divisor of 1. A number with an exponent takes no inches.
        if (mantissa_only && is_digit(*p)) {
            DECIMAL inches;
            while (is_digit(*p))
                inches.add_digit(*p++, false);
            number += inches.value() / 12.0;
            if (*p == '"') ++p; // the inches of a feet-and-inches length
        }
    } else if (*p == '"') {
        ++p;
        unit = inch_units;
    } else {
        const char* end;
        const char* start = identifier_span(p, &end);
        if (start) {
            size_t n = static_cast<size_t>(end - start);
            const LENGTHUNIT* found = nullptr;
            for (const LENGTHUNIT& u : length_units)
                if (std::strlen(u.name) == n && equal_nocase_n(start, u.name, n)) {
                    found = &u;
                    break;
                }
            if (!found) {
                cursor = end; // an unknown unit name is consumed
                return 0;
            }
            unit = found->units;
            p = end;
        }
    }
    double v = number * unit / divisor;
    // The sign comes after the inches are added, so -1'6" is -1.5 feet and not -0.5.
    if (negative) v = -v;
    // Halves go to the even neighbour: with a divisor of 1, 5nm is 0.5 and gives 0, 15nm is 1.5
    // and gives 2.
    v = round_to_whole(v);
    // The negated test refuses NaN as well as values out of range; round_to_int would have hidden
    // an overflow by saturating.
    if (!(std::fabs(v) < 2147483647.0)) return 0;
    out = static_cast<int32_t>(v);
    cursor = p;
    return 1;
}

// One colour component: decimal, or hexadecimal after "0x".
static int read_component(const char*& p, uint32_t& out) {
    scan_skip_white(p);
    // Tested first, as the decimal reader would take the 0 and stop at the x.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (!read_digits(p, 16, out)) return 0;
    } else if (!read_digits(p, 10, out)) {
        return 0;
    }
    return out <= 255;
}

int scan_colour(const char*& cursor, uint32_t& out) {
    const char* p = cursor;
    uint32_t rgb[3];
    if (!scan_match_char(p, '(')) return 0;
    for (int i = 0; i < 3; ++i) {
        if (!read_component(p, rgb[i])) return 0;
        if (!scan_match_char(p, i < 2 ? ',' : ')')) return 0;
    }
    // "(16, 0x20, 48)" gives 0x302010; out is untouched when a component or mark fails.
    out = rgb[0] | rgb[1] << 8 | rgb[2] << 16;
    cursor = p;
    return 1;
}
