#pragma once
// An owned text. It travels on a stream as int32 N = 4 + length + 1 (4 for an empty text)
// followed by the text and its NUL, and in a record buffer as a length L = length + 1 (0
// for an empty text; int32, or int16 in a narrow buffer) followed by the L bytes.
#include <cstddef>
#include <cstdint>

class RECORDBUF;
class STREAM;

class STRINGOBJ {
public:
    explicit STRINGOBJ(const char* text = nullptr);
    STRINGOBJ(const STRINGOBJ& other);
    STRINGOBJ& operator=(const STRINGOBJ& other);
    // Derived texts (property texts, text blocks) may be deleted through this class.
    virtual ~STRINGOBJ();

    // Replaces the text with a copy (null: empty).
    virtual void set(const char* text);
    // Room for n characters and the NUL; the new text, or null (the old one kept) when the
    // memory cannot be had. A text longer than n is cut to n characters.
    virtual char* reserve(size_t n);
    // 1 when a whole text was read or written.
    virtual int read(STREAM& stream);
    virtual int write(STREAM& stream) const;
    virtual void pack(RECORDBUF& buffer) const;
    // Raises RECORDBUF::DAMAGED when the length runs past the block.
    virtual void unpack(RECORDBUF& buffer);

    // The text; "" when empty.
    const char* text() const { return text_ ? text_ : ""; }
    // The owned storage itself (null when nothing is allocated) and its size in bytes.
    char* data() { return text_; }
    size_t allocated() const { return allocated_; }
    size_t length() const;
    bool empty() const { return !text_ || !*text_; }

private:
    // Takes n bytes of text (not necessarily NUL-terminated; cut at a NUL inside).
    void assign_bytes(const char* bytes, size_t n);

    char* text_ = nullptr;
    size_t allocated_ = 0;
};
