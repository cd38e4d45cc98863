#pragma once
// A library item: a named part (package or symbol) read from a library file and kept in the
// design's part cache. The derived classes say how the part is drawn and serialised.
#include <cstdint>

struct TRANSFORM;
class DVC;
class STREAM;

class LIBITEM {
public:
    static constexpr int NAME_CHARS = 19;
    // Option flag of a stream holding the block of a library older than version 300, whose
    // length fields are 16-bit; without it they are 32-bit.
    static constexpr uint32_t NARROW_BLOCKS = 0x100;

    // The name is cut to 19 characters; the time stamp is now.
    explicit LIBITEM(const char* name = nullptr);
    virtual ~LIBITEM();
    LIBITEM(const LIBITEM&) = delete;
    LIBITEM& operator=(const LIBITEM&) = delete;

    // Draws the item for a preview at the placement; nothing in the base.
    virtual void draw(const TRANSFORM& placement, DVC* view);
    // The item as one block (a length field counting the whole block, then the body): 1 when
    // all was written.
    virtual int write(STREAM& stream) = 0;
    // Reads the item from such a block: 1 on success, 0 for data it cannot use (a damaged
    // block may also raise its error).
    virtual int read(STREAM& stream) = 0;
    // Reserved: no item does anything here.
    virtual void reserved(void* argument);
    // Whether pickers list the item: not for marker parts ("$MKR...") nor names beginning "[".
    virtual int is_listed() const;

    void set_name(const char* name);
    // A copy of the text, or none for null.
    void set_alternate(const char* name);
    const char* name() const { return name_; }
    const char* alternate() const { return alternate_; }
    int32_t time_stamp() const { return time_stamp_; }
    void set_time_stamp(int32_t stamp) { time_stamp_ = stamp; }

private:
    char name_[NAME_CHARS + 1] = {};
    int32_t time_stamp_;
    char* alternate_ = nullptr;
};

inline const char* libitem_name(const LIBITEM* item) {
    return item->name();
}
