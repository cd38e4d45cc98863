#pragma once
// Reads the text of a region file item by item, as the object lines and graphics records need
// it: numbers, words and quoted texts separated by blanks and line ends. Quoted texts are
// bounded by their field and a doubled quote inside one stands for one quote character, so a
// text holding a quote survives the trip through a region file.
//
// The reader keeps the unit factor of the file's coordinates (a "UNITS" line sets it) and lends
// it to its stream for its life, so that the binary sections of the file read with it too.
#include <cstddef>
#include <cstdint>

#include "layout/coordio.h"
#include "layout/layoutfile.h"

class REGIONREADER {
public:
    // The file format of this program's region files (the second "VERSION" number).
    static constexpr int32_t CURRENT_VERSION = 600;

    explicit REGIONREADER(STREAM& stream);
    REGIONREADER(const REGIONREADER&) = delete;
    REGIONREADER& operator=(const REGIONREADER&) = delete;

    STREAM& stream() { return stream_; }
    // The factor the file's coordinates are multiplied by as they are read (1 until set).
    int32_t unit_factor() const { return form_.unit_factor; }
    void set_unit_factor(int32_t factor) { form_.unit_factor = factor; }
    // v times the unit factor, kept within 32 bits.
    int32_t scale(int32_t v) const { return scaled_by(v, form_.unit_factor); }
    // The two numbers of the header's "VERSION" line; the record forms follow the second.
    int32_t versions[2] = {606, CURRENT_VERSION};
    int32_t version() const { return versions[1]; }

    // The next character without taking it, and taking it; -1 at the end.
    int peek();
    int get();
    // Skips blanks, tabs and line ends; the next character, or -1 at the end.
    int skip_white();
    // A decimal integer after white space (an optional sign, then digits). 0, consuming what
    // was looked at, when there is none or it does not fit.
    int read_int(int32_t& out);
    int read_short(int16_t& out);
    // The characters up to the next white space, after white space; at most size - 1 are
    // stored (the rest of the word is passed over). 0 at the end of the file.
    int read_word(char* buffer, size_t size);
    // After white space, a text between double quotes on one line, a doubled quote inside
    // standing for one. At most max characters are stored (the buffer holds max + 1); the
    // rest of the text is passed over. 0 when no quote opens it or the line ends before the
    // closing quote (the rest of the line is then taken).
    int read_quoted(char* buffer, size_t max);
    // Passes over the rest of the line and its line end.
    void skip_line();

    // The number of line ends taken so far.
    int32_t line() const { return line_; }

    // The position of the next character, and a return to such a position.
    long tell();
    int seek(long position);

private:
    STREAM& stream_;
    RECORDFORM form_{1, LAYOUT_FORMAT};
    LENTFORM lent_{stream_, form_};
    int pending_ = -2; // a character looked at and not taken; -2 none
    int32_t line_ = 0;
};
