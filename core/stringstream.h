#pragma once
// A line-oriented text stream over a STRINGOBJ, for reading and writing. Unless opened raw,
// it works in brace mode (single braces are markup, doubled braces one brace; written
// braces are doubled) and joins continued lines when reading: a line whose last character
// before the line feed (or CR LF) is "\" goes on with the next one, the "\" read as one
// space. Written characters are collected and reach the string on flush, close or
// destruction.
#include <cstdint>
#include <string>

#include "core/stream.h"

class STRINGOBJ;

class STRINGSTREAM : public STREAM {
public:
    enum : int {
        APPEND = 0x08, // writing starts at the end of the text (else at its start)
        RAW = 0x80,    // characters pass unchanged
    };

    explicit STRINGSTREAM(STRINGOBJ* string = nullptr, int mode = 0);
    ~STRINGSTREAM() override;
    STRINGSTREAM(const STRINGSTREAM&) = delete;
    STRINGSTREAM& operator=(const STRINGSTREAM&) = delete;

    // Attaches to the string (closing an attached one first); 0 and the fail state when
    // there is no string.
    int open(STRINGOBJ* string, int mode);
    // Flushes into the string and detaches; 0 (and the fail state) when the flush failed.
    int close();
    int flush();
    int fail() const { return fail_; }

    // Reading: the characters of one line at a time, up to and including its line feed.
    int getc() override;
    // One whole line without its line feed (a CR before it is kept); 0 at the end.
    int read_line(std::string& line);
    // Writing: 0, or -1 when no string is attached.
    int putc(int byte) override;
    // Positions the reading in the text (offsets count the text's own characters).
    int seek(long offset, int whence) override;
    long tell() override;

private:
    bool fill_line();

    STRINGOBJ* string_ = nullptr;
    int mode_ = 0;
    bool fail_ = false;
    size_t read_at_ = 0;  // offset in the text of the next line to read
    std::string line_;    // the line being read
    size_t line_pos_ = 0; // what of it has been handed out
    size_t write_at_ = 0; // offset in the text where the next flush writes
    std::string pending_; // written, not yet flushed
};
