#pragma once
// Byte streams: the one interface through which binary and most text formats are read and
// written. FILESTREAM sits over an open C file, MEMSTREAM over growable memory.
//
// Results never throw: reads give short counts or -1, writes -1 or 0, seeks 0 on failure.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// What a reader decides for every record it reads from a stream: the factor the records'
// coordinates are multiplied by as they are read, and the records' format number. The reader
// lends it to the stream while it reads (lend_form), and the records' own readers find it
// there; what a stream without one holds is for its floor to say (layout/coordio.h).
struct RECORDFORM {
    int32_t unit_factor;
    int32_t format;
};

class STREAM {
public:
    // Streams are often handled through the base; destroying one that way must be safe.
    virtual ~STREAM();

    // Position 0; the result is that of seek (0, 0).
    virtual int rewind();
    // Next byte 0-255, or -1 at the end.
    virtual int getc() = 0;
    // 0, or -1 on failure.
    virtual int putc(int byte) = 0;
    // Bytes read (getc until n bytes or the end).
    virtual int read(void* buffer, int n);
    // Bytes written (putc per byte until one fails).
    virtual int write(const void* data, int n);
    // whence 0 from the start, 1 from the current position, 2 from the end: the new
    // position is end + offset for both stream kinds (as fseek counts). Non-zero on success.
    virtual int seek(long offset, int whence) = 0;
    virtual long tell() = 0;
    // One text line: bytes up to a line feed (not stored; a CR before it is kept) or the
    // end, at most n - 1 of them, always NUL-terminated. 1 when a line feed or any byte was
    // read, 0 when the stream was already at its end, so the last unterminated line counts.
    virtual int gets(char* buffer, int n);
    // The text without its NUL; the characters written.
    virtual int puts(const char* text);
    // Formatted text; the base formats into 4096 bytes (longer output is cut to 4095).
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual int vprintf(const char* format, va_list args);
    // Non-zero when the stream has any option bit of the mask (bit 1: a file stream).
    virtual int has_flags(uint32_t mask) const;

    // The form lent by the stream's reader, null while none is.
    const RECORDFORM* form() const { return form_; }
    // Lends a form (null takes it back); answers the one lent before, to be given back.
    const RECORDFORM* lend_form(const RECORDFORM* form) {
        const RECORDFORM* before = form_;
        form_ = form;
        return before;
    }

protected:
    STREAM() = default;
    STREAM(const STREAM&) = default;
    STREAM& operator=(const STREAM&) = default;

private:
    const RECORDFORM* form_ = nullptr;
};

// Strings travel as one length byte and the characters, so at most 255 of them: longer
// texts are cut to their first 255 characters. A null text is written as an empty one.
// 1 when everything was written.
int stream_write_string(const char* text, STREAM& stream);
// Reads a length-byte string into the buffer (which must hold 256 bytes), or into a new
// buffer of length + 1 bytes (free it with delete[]) when none is given. A stream that ends
// early gives the characters read so far; at the end of the stream the text is empty.
char* stream_read_string(char* buffer, STREAM& stream);

// Fixed-size little-endian fields: files are serialised field by field, never as structs.
// Writers answer 1 when all bytes went out; readers 1 when all bytes came in (the value is
// left unchanged otherwise).
int stream_write_int16(STREAM& stream, int16_t value);
int stream_write_int32(STREAM& stream, int32_t value);
int stream_read_int16(STREAM& stream, int16_t* value);
int stream_read_int32(STREAM& stream, int32_t* value);

// The same fields gathered and handed to the stream a few hundred bytes at a time, for records
// written field by field (a call of the stream for each field costs more than the field):
//   STREAMFIELDS out(stream); out.int32(x); out.string(name); ok = out.flush();
// The bytes are those the functions above write; flush answers 1 when everything went out
// (a failure anywhere fails it).
class STREAMFIELDS {
public:
    explicit STREAMFIELDS(STREAM& stream) : stream_(stream) {}
    STREAMFIELDS(const STREAMFIELDS&) = delete;
    STREAMFIELDS& operator=(const STREAMFIELDS&) = delete;
    ~STREAMFIELDS() { flush(); }

    void byte(int value) {
        room(1);
        bytes_[used_++] = static_cast<unsigned char>(value);
    }
    void int16(int16_t value) {
        room(2);
        const auto v = static_cast<uint16_t>(value);
        bytes_[used_++] = static_cast<unsigned char>(v);
        bytes_[used_++] = static_cast<unsigned char>(v >> 8);
    }
    void int32(int32_t value) {
        room(4);
        const auto v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes_[used_++] = static_cast<unsigned char>(v >> (8 * i));
    }
    // As stream_write_string: a length byte and at most 255 characters.
    void string(const char* text);
    int flush();

private:
    void room(int n) {
        if (used_ + n > static_cast<int>(sizeof bytes_)) flush();
    }

    STREAM& stream_;
    unsigned char bytes_[512];
    int used_ = 0;
    int ok_ = 1;
};
