#pragma once
// The writer of the outside autorouter's design description: parenthesised clauses in
// millimetres with five decimals, one clause per line, each line indented by one space per
// nesting level. Layout objects and pad styles write their clauses through it
// (LAYOUTOBJECT::write_dsn_structure, write_dsn_placement, write_dsn_image and
// PADSTYLE::write_dsn_shape).
//
//     DSNWRITER w(stream);
//     dsn_open(w, "(image %r (side %s)\n", name, "front");
//     dsn_write(w, "(outline (rect TOP %p %p))\n", box.x1, box.y1, box.x2, box.y2);
//     dsn_close(w);
//
// Conversions of the formats (no width or precision):
//   %a  int, an angle in tenths of a degree: "%g" of degrees        450 -> "45", -15 -> "-1.5"
//   %c  int32 length: millimetres with five decimals                 2540 -> "0.02540"
//   %d  int                                                          "%d"
//   %m  int mirror flags: "XY" for 3, "X" bit 0, "Y" bit 1, else "off"
//   %n  net name: up to its first '=', always in double quotes
//   %p  two int32 lengths x, y: "%c %c"
//   %r  name: as it is when not empty and free of ' ', '-', '(' and ')', else in double quotes
//   %s  text as it is
//   any other: a single '%' (the character after it is dropped)
// The format has no escape, so inside %n and %r a double quote, a carriage return or a line
// feed is written as '_': a name can never end a quoted text or a clause. Numbers do not
// depend on the locale.
//
// A line goes out when the buffered text ends with a line feed, or when a write leaves more
// than 80 characters buffered (a line feed is then added). The buffer grows as needed.
#include <cstdarg>
#include <string>

class STREAM;

class DSNWRITER {
public:
    explicit DSNWRITER(STREAM& stream) : out(&stream) {}

    STREAM* out;
    std::string line;
    int depth = 0;
    // Set when a write to the stream failed.
    int failed = 0;
};

// The longest line kept before a line feed is forced.
constexpr size_t DSN_LINE_LIMIT = 80;

void dsn_write(DSNWRITER& writer, const char* format, ...);
void dsn_vwrite(DSNWRITER& writer, const char* format, va_list args);
// A buffered partial line is ended first; then the clause is written and the nesting deepens.
void dsn_open(DSNWRITER& writer, const char* format, ...);
// The nesting returns one level and ")" ends the clause's line.
void dsn_close(DSNWRITER& writer);
