#pragma once
// The text scanner: every text format the editor reads (region files, netlists, style
// sections, property text, DDE commands, edit fields) is parsed with these functions. Each
// works on a cursor into a NUL-terminated text, passed by reference and advanced over what
// it consumes. Readers answer 1 on success and 0 otherwise.
//
// Output buffers are always bounded: a reader never stores more than its buffer holds.
// Numeric readers leave the cursor and the output unchanged when they fail, except where
// stated (an unknown unit name after a length is consumed).
#include <cstddef>
#include <cstdint>
#include <string>

// White space and matching.

// 1 when a character follows the white space, 0 at the end of the text.
int scan_skip_white(const char*& cursor);
// Skips white space; consumes c and answers 1 when it is next, else restores the cursor.
int scan_match_char(const char*& cursor, char c);
// Reads an identifier and matches it against the word ignoring case; restored unless it matches.
int scan_keyword(const char*& cursor, const char* word);
// Skips white space and matches the text ignoring case, without a word-boundary check.
int scan_keyword_prefix(const char*& cursor, const char* text);
// Advances to the next c outside double-quoted parts and leaves the cursor on it (or at the
// end); 1 when found.
int scan_skip_to(const char*& cursor, char c);
// scan_skip_to, then steps over c.
int scan_skip_past(const char*& cursor, char c);

// Tokens.

// An identifier: a letter or "_", then letters, digits and "_", after white space. The whole
// identifier is consumed; at most size - 1 characters are stored, NUL-terminated.
int scan_identifier(const char*& cursor, char* buffer, size_t size);
template <size_t N> int scan_identifier(const char*& cursor, char (&buffer)[N]) {
    return scan_identifier(cursor, buffer, N);
}
// The same, storing at most n characters (the buffer holds n + 1); the rest of a longer
// identifier stays unread.
int scan_identifier_n(const char*& cursor, char* buffer, size_t n);
// Skips white space, then reads a double-quoted text (a doubled quote stands for one quote)
// or the characters up to the first one of the stop set. At most max characters are stored
// (the buffer holds max + 1); the rest of the token is consumed. 0 only when the cursor was
// at the end of the text before the white space.
int scan_token(const char*& cursor, char* buffer, const char* stop_set, size_t max);
// The same without a limit on the token's length.
int scan_token_unbounded(const char*& cursor, std::string& out, const char* stop_set);
// A name followed by the stop character (key lines of property text use "="): a quoted
// name, or the characters up to the stop character with trailing white space removed; at
// most 63 characters and at most size - 1. 1 when a non-empty name was read and the stop
// character followed (it is consumed).
int scan_name_to(const char*& cursor, char* buffer, size_t size, char stop);
constexpr size_t SCAN_NAME_MAX = 63;

// Numbers. A value that does not fit its type is a failure.

// Decimal digits after white space.
int scan_uint(const char*& cursor, uint32_t& out);
// After white space, a "+" or "-" is taken only when a digit follows, then decimal digits.
int scan_int(const char*& cursor, int32_t& out);
int scan_long(const char*& cursor, int32_t& out);
// Hexadecimal digits after white space.
int scan_hex(const char*& cursor, uint32_t& out);
// At the cursor (no white space of its own): "0x", "0X" or "$" and hexadecimal digits, "0b",
// "0B" or "%" and binary digits (both give the 32-bit pattern), else scan_long.
int scan_number(const char*& cursor, int32_t& out);
// A real number with the given decimal separator, an exponent and the magnitude letters
// f p n u m k K M G T (and r R v V for 1), which may also stand for the separator (4k7).
// 1 when the result is finite; on a syntax error out is a quiet NaN.
int scan_real(const char*& cursor, double& out, char separator);
// scan_real with ".", then a unit word directly behind the number is skipped. A magnitude
// letter followed directly by another letter is part of that unit word, not a multiplier,
// so "1.5mm" reads 1.5 and "1.5m" reads 0.0015.
int scan_double(const char*& cursor, double& out);
// A length: a number with an optional unit (m cm mm um nm yd ft in th mil, "'" feet with
// optional inch digits, '"' inches), the default unit when none is given; out is
// round(number x unit / divisor). Units are internal units per unit (2540 for thou). Fails
// when the magnitude reaches 2147483647.
int scan_coord(const char*& cursor, int32_t& out, int32_t default_unit, int32_t divisor);
// "(" red "," green "," blue ")": decimal or "0x" hexadecimal components of 0 to 255;
// out = red | green << 8 | blue << 16.
int scan_colour(const char*& cursor, uint32_t& out);
