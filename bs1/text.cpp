/*
 * Converts text between the forms the compiler needs: case, words, lines, fixed-width digits and
 * quoted source strings. The functions keep no state, and only pad_to changes its argument. The
 * hexadecimal, binary and octal formatters share one digit loop, and hex_min and position_text
 * build on the hexadecimal one.
 */
#include "bs1/text.h"

namespace bs1 {

// Only a to z change, whatever the locale; other bytes stay, so the length is kept.
std::string upper_case(std::string_view s) {
    std::string out(s);
    for (auto& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

std::string lower_case(std::string_view s) {
    std::string out(s);
    for (auto& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// Only blanks are removed, not tabs; text of nothing but blanks gives an empty string.
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

std::vector<std::string> split_words(std::string_view list) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ')
            ++i;
        size_t j = i;
        while (j < list.size() && list[j] != ' ')
            ++j;
        // After trailing blanks i and j both stand at the end, and no empty word may be added.
        if (j > i) words.emplace_back(list.substr(i, j - i));
        i = j;
    }
    return words;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0;
    // A final newline adds no empty line, but an empty line in the middle is kept: "A\r\n\nB"
    // gives "A", "" and "B".
    while (i < text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        std::string line(text.substr(i, j - i));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        i = j + 1;
    }
    return lines;
}

namespace {
// Fills from the right, so a value too long loses its high digits: 0x1234 in 2 digits gives "34".
std::string digits_in_base(unsigned long long value, int digits, unsigned base) {
    static const char* d = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = d[value % base];
        value /= base;
    }
    return out;
}
} // namespace

std::string hex_digits(unsigned long long value, int digits) {
    return digits_in_base(value, digits, 16);
}
std::string bin_digits(unsigned long long value, int digits) {
    return digits_in_base(value, digits, 2);
}
std::string oct_digits(unsigned long long value, int digits) {
    return digits_in_base(value, digits, 8);
}

// Counts the digits by shifting: 0x1F0 with a minimum of 2 gives "1F0", and 0 still counts as one
// digit.
std::string hex_min(unsigned long long value, int min_digits) {
    int n = 1;
    for (unsigned long long v = value >> 4; v; v >>= 4)
        ++n;
    return hex_digits(value, n < min_digits ? min_digits : n);
}

std::string four_digits(int value) {
    std::string s = std::to_string(value);
    while (s.size() < 4)
        s = "0" + s;
    return s;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        out += ch;
        if (ch == '"') out += '"';
    }
    return out + "\"";
}

std::string unquote(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        // The i + 2 test keeps the closing quote from counting as the second of a pair.
        if (s[i] == '"' && i + 2 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

NUMBER_KIND number_kind_of(std::string_view text) {
    std::string u = upper_case(text);
    if (u.rfind("$", 0) == 0 || u.rfind("&H", 0) == 0 || u.rfind("0X", 0) == 0 || u.rfind("0H", 0) == 0)
        return NK_HEX;
    if (u.rfind("%", 0) == 0 || u.rfind("&B", 0) == 0 || u.rfind("0B", 0) == 0) return NK_BINARY;
    if (u.rfind("&O", 0) == 0 || u.rfind("0O", 0) == 0) return NK_OCTAL;
    return NK_DECIMAL;
}

void pad_to(std::string& s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

} // namespace bs1

namespace bs1 {
// Bit 19 is bit 3 of byte 2, shown as "02:3".
std::string position_text(int bit) {
    return hex_min(static_cast<unsigned>(bit / 8), 2) + ":" + std::to_string(bit & 7);
}
} // namespace bs1
