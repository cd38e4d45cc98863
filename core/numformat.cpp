/*
 * Turns lengths, engineering values, integers and colours into display text. format_coord asks
 * choose_unit for a unit, then adds decimals until scan_coord reads the same value back. The unit
 * kept by set_output_unit is shared by all callers and overrides that choice until it is set to 0.
 * The overloads without a buffer argument write to a thread-local array that the next call on that
 * thread overwrites.
 */
#include "core/numformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/rounding.h"
#include "core/scanner.h"
#include "core/units.h"

namespace {

struct DISPLAYUNIT {
    int32_t units;
    const char* name;
};

constexpr DISPLAYUNIT display_units[] = {
    {1, "nm"},           {LENGTH_UM, "um"},   {LENGTH_MIL, "th"},  {LENGTH_MM, "mm"}, {LENGTH_CM, "cm"},
    {LENGTH_INCH, "in"}, {LENGTH_FOOT, "ft"}, {LENGTH_YARD, "yd"}, {LENGTH_M, "m"},
};

int32_t forced_unit = 0;

} // namespace

const char* unit_name(int32_t units) {
    for (const DISPLAYUNIT& u : display_units)
        if (u.units == units) return u.name;
    return "";
}

int32_t output_unit() {
    return forced_unit;
}

char* put_decimal(char* out, int32_t v, int width, bool plus) {
    // The digits backwards, of the magnitude in 64 bits (INT32_MIN has no 32-bit one).
    const int64_t wide = v;
    uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const bool sign = v < 0 || plus;
    if (sign) *out++ = v < 0 ? '-' : '+';
    // The sign takes one place of the width: -5 with width 4 leaves two zeros and gives -005. A
    // number longer than the width keeps all its digits.
    for (int pad = width - n - (sign ? 1 : 0); pad > 0; --pad)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

int32_t set_output_unit(int32_t units) {
    int32_t previous = forced_unit;
    forced_unit = units;
    return previous;
}

// The scale alone gives the unit for magnitudes below 100; longer lengths are tested for
// roundness. At scale 100, value 2540 is e = 254000: a tenth of an inch fits it, but the coarsest
// metric step that does is 1000, so inches win and the text is 0.1in.
int32_t choose_unit(int32_t value, int32_t scale) {
    if (forced_unit) return forced_unit;
    int32_t unit;
    if (scale >= 2541 && scale <= 99999)
        unit = LENGTH_MM;
    else if (scale == LENGTH_MIL || scale >= LENGTH_MM)
        unit = scale;
    else if (scale < 2 || scale == 100)
        unit = scale;
    else if (scale <= 99)
        unit = 100;
    else
        unit = LENGTH_MIL;
    int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    if (magnitude < 100) return unit;

    // A length that is a whole number of some step (within the resolution s) is shown in the
    // system, imperial or metric, in which that step is coarser.
    int64_t e = static_cast<int64_t>(scale) * magnitude;
    int64_t s = scale;
    auto whole_step = [&](std::initializer_list<int64_t> steps) -> int64_t {
        for (int64_t step : steps) {
            // A step finer than s would pass the next test for any length. Adding s / 2 there
            // accepts lengths about half of s to either side of a multiple.
            if (step < s) break;
            if ((e + s / 2) % step < s) return step;
        }
        return 0;
    };
    int64_t c = whole_step({LENGTH_INCH, LENGTH_INCH / 10, LENGTH_INCH / 100, LENGTH_MIL, LENGTH_MIL / 10});
    int64_t g = whole_step(
        {LENGTH_M, LENGTH_M / 10, LENGTH_CM, LENGTH_MM, LENGTH_MM / 10, LENGTH_MM / 100, LENGTH_UM});
    // With no step in either system both are 0 and metric is used: mm from e = 10000 upward, um
    // below.
    if (c && (!g || c > g)) return e >= LENGTH_INCH / 10 ? LENGTH_INCH : LENGTH_MIL;
    return e >= LENGTH_MM / 10 ? LENGTH_MM : LENGTH_UM;
}

// "%*.*f" in the C locale whatever the program's locale: decimal points stay points.
static void fixed_text(char* out, size_t size, double v, int decimals, int width) {
    char text[NUMBER_TEXT_SIZE];
    auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) r.ptr = text;
    *r.ptr = 0;
    int n = static_cast<int>(r.ptr - text);
    std::snprintf(out, size, "%*s%s", n < width ? width - n : 0, "", text);
}

// n / 10^decimals as text with trailing zeros of the fraction removed.
static void write_scaled(char* out, size_t size, long long n, int decimals) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", std::llabs(n));
    std::string text = n < 0 ? "-" : "";
    int len = static_cast<int>(std::strlen(digits));
    // -1250 with 3 decimals splits into -1 and 250 and ends as -1.25; 5 needs two zeros in front
    // and gives 0.005.
    if (len <= decimals) {
        text += "0.";
        text.append(static_cast<size_t>(decimals - len), '0');
        text += digits;
    } else {
        text.append(digits, static_cast<size_t>(len - decimals));
        if (decimals) {
            text += '.';
            text += digits + (len - decimals);
        }
    }
    // Whole numbers keep their zeros, so 100 stays 100. The point stops the loop, so 0.00 becomes
    // 0.
    if (decimals) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    std::snprintf(out, size, "%s", text.c_str());
}

char* format_coord(int32_t value, int32_t* out_unit, int32_t scale, char* buffer, size_t size) {
    if (!buffer || size == 0) return buffer;
    if (scale < 1) scale = 1;
    // Zero is written without a unit and leaves out_unit as the caller had it.
    if (value == 0) {
        std::snprintf(buffer, size, "0");
        return buffer;
    }
    int32_t unit = choose_unit(value, scale);
    if (out_unit) *out_unit = unit;
    if (unit < 1) unit = 1;
    const char* name = unit_name(unit);
    double ratio = static_cast<double>(unit) / scale;
    double v = static_cast<double>(value) * scale / unit;
    if (unit == 1) v *= 10; // nanometres
    // The display's own precision first, one more decimal at a time until the text reads
    // back as the same value: "%g" and a fixed count of decimals both lose units of lengths
    // that are round in neither system.
    int decimals = std::max(0, static_cast<int>(std::floor(std::log10(ratio))));
    char text[NUMBER_TEXT_SIZE];
    // Millimetres at scale 1 have a ratio of 100000 and start at 5 decimals; inches start at 6 and
    // go on where 6 read back as a neighbouring value. Past 15 digits or decimals the loop ends
    // with a whole number instead.
    for (int k = decimals;; ++k) {
        double n = round_to_whole(v * std::pow(10.0, k));
        if (std::fabs(n) >= 1e15 || k > 15) {
            fixed_text(text, sizeof text - 8, v, 0, 0);
            std::strcat(text, name);
            break;
        }
        write_scaled(text, sizeof text - 8, static_cast<long long>(n), k);
        std::strcat(text, name);
        const char* cursor = text;
        int32_t back;
        if (scan_coord(cursor, back, unit, scale) && back == value) break;
    }
    std::snprintf(buffer, size, "%s", text);
    return buffer;
}

const char* format_coord(int32_t value, int32_t* out_unit, int32_t scale) {
    thread_local char buffer[NUMBER_TEXT_SIZE];
    return format_coord(value, out_unit, scale, buffer, sizeof buffer);
}

char* format_eng(double x, int digits, int prefix_as_point, char* buffer, size_t size) {
    if (!buffer || size == 0) return buffer;
    if (!std::isfinite(x)) {
        auto r = std::to_chars(buffer, buffer + size - 1, x);
        *r.ptr = 0;
        return buffer;
    }
    if (digits > 15) digits = 15;
    static const struct {
        char letter;
        double step;
    } prefixes[] = {{'T', 1e12}, {'G', 1e9},  {'M', 1e6},  {'k', 1e3},   {0, 1},
                    {'m', 1e-3}, {'u', 1e-6}, {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15}};
    double magnitude = std::fabs(x);
    int i = 0;
    // The limit just under 1 keeps a quotient that rounding leaves a hair short of 1 on its own
    // prefix. Zero and values below 1e-15 run off the end and print as 0.00.
    while (i < 10 && magnitude / prefixes[i].step < 0.999999999999999)
        ++i;
    if (i == 10) {
        std::snprintf(buffer, size, "0.00");
        return buffer;
    }
    double q = magnitude / prefixes[i].step;
    int decimals, width;
    // The limits sit just under 100 and 10 because rounding comes later: at 3 digits, 9.999 with
    // two decimals would print as 10.00, so it gets one and prints as 10.0.
    if (q >= 99.99) {
        decimals = 0;
        width = 3;
    } else {
        decimals = (digits > 2 ? 1 : 0) + (q < 9.999 ? 1 : 0);
        width = digits >= 3 ? 4 : (q >= 9.999 ? 2 : 3);
    }
    if (digits >= 4) {
        decimals += digits - 3;
        width += digits - 3;
    }
    char letter = prefixes[i].letter;
    char text[NUMBER_TEXT_SIZE];
    fixed_text(text, sizeof text - 1, x / prefixes[i].step, decimals, width);
    if (letter) {
        char* point = std::strchr(text, '.');
        // 4700 at 3 digits is 4.70k, or 4k70 with prefix_as_point. 470000 has no point to replace,
        // so the letter goes last in both modes: 470k.
        if (prefix_as_point && point) {
            *point = letter;
        } else {
            size_t n = std::strlen(text);
            text[n] = letter;
            text[n + 1] = 0;
        }
    }
    std::snprintf(buffer, size, "%s", text);
    return buffer;
}

const char* format_eng(double x, int digits, int prefix_as_point) {
    thread_local char buffer[NUMBER_TEXT_SIZE];
    return format_eng(x, digits, prefix_as_point, buffer, sizeof buffer);
}

char* format_colour(char* buffer, size_t size, uint32_t colour, int hexadecimal) {
    if (!buffer || size == 0) return buffer;
    // 0xFF8000 gives red 0, green 128 and blue 255, written (0,128,255) or (0x00,0x80,0xFF).
    unsigned r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    std::snprintf(buffer, size, hexadecimal ? "(0x%02X,0x%02X,0x%02X)" : "(%u,%u,%u)", r, g, b);
    return buffer;
}
