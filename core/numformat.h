#pragma once
// Numbers written for display and into text files: lengths with a unit suffix in a chosen
// or automatically chosen unit, engineering notation with SI prefixes, and colours.
//
// A display unit is named by its number of internal units (10 nm each): 1 nm (shown
// multiplied by 10), 100 um, 2540 th, 100000 mm, 1000000 cm, 2540000 in, 30480000 ft,
// 91440000 yd, 100000000 m.
#include <cstddef>
#include <cstdint>

// Big enough for every text the formatters below produce.
constexpr size_t NUMBER_TEXT_SIZE = 64;

// The unit's name, "" for a number that names no unit.
const char* unit_name(int32_t units);
// Forces the unit format_coord uses (0: chosen by value); returns the previous setting.
int32_t set_output_unit(int32_t units);
// The unit set_output_unit forced (0: none).
int32_t output_unit();
// The display unit for a length of value x scale internal units.
int32_t choose_unit(int32_t value, int32_t scale);

// The length value x scale in its display unit with the unit's name, "0" for 0. The unit is
// also stored to out_unit when given. Written with as many decimals as reading the text back
// with scan_coord (that unit as default, scale as divisor) needs to give the same value.
char* format_coord(int32_t value, int32_t* out_unit, int32_t scale, char* buffer, size_t size);
// The same into a buffer of the calling thread that the next call overwrites.
const char* format_coord(int32_t value, int32_t* out_unit, int32_t scale);

// Engineering notation: the value divided by a power of 1000 and followed by its prefix
// letter (T G M k m u n p f), with digits significant digits (at most 15); with
// prefix_as_point the letter stands in the place of the decimal point (4k7).
char* format_eng(double x, int digits, int prefix_as_point, char* buffer, size_t size);
const char* format_eng(double x, int digits, int prefix_as_point);

// The decimal text of v written at out, as printf's "%0*d" writes it with that width, or
// "%+0*d" with plus (a sign always; the width counts it); no NUL. The end of the text. For
// the many numbers of manufacturing files: no format string to parse, no locale. Room for
// 12 characters or the width is the caller's.
char* put_decimal(char* out, int32_t v, int width, bool plus);

// "(%d,%d,%d)" or "(0x%02X,0x%02X,0x%02X)" of red, green and blue (bits 0-7, 8-15, 16-23).
char* format_colour(char* buffer, size_t size, uint32_t colour, int hexadecimal);
