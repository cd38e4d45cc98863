#pragma once
// Small text helpers shared by the compiler's parts: case, number formats, padding.
#include "bs1/tokeniser.h"

#include <string>
#include <string_view>
#include <vector>

namespace bs1 {

std::string upper_case(std::string_view s);
std::string lower_case(std::string_view s);
std::string trim(std::string_view s);
std::vector<std::string> split_words(std::string_view list);
std::vector<std::string> split_lines(std::string_view text);

// Digits of the low bits of a value, with leading zeros, upper-case letters.
std::string hex_digits(unsigned long long value, int digits);
std::string bin_digits(unsigned long long value, int digits);
std::string oct_digits(unsigned long long value, int digits);
// As many hexadecimal digits as needed, at least `min_digits`.
std::string hex_min(unsigned long long value, int min_digits);
std::string four_digits(int value); // line numbers: 0001

// A string as written in the source: in double quotes, inner quotes doubled.
std::string quote(std::string_view s);
std::string unquote(std::string_view s);
NUMBER_KIND number_kind_of(std::string_view text);

// Pads the text with blanks to `width` characters (nothing when it is longer).
void pad_to(std::string& s, size_t width);

} // namespace bs1

namespace bs1 {
// A bit position as the listing shows it: byte index in hexadecimal, ":", bit within the byte.
std::string position_text(int bit);
} // namespace bs1
