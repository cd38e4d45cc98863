#pragma once
// The style of every text: font, size, colour and the bold, italic, underline, strike-out and
// visible bits, each of which may follow a parent entry of the design's text-style table.
#include <cstdint>

class RECORDBUF;
class STREAM;
struct NAMEDTEXTSTYLE;
template <class ENTRY> class NAMEDENTRYTABLE;
using TEXTSTYLETABLE = NAMEDENTRYTABLE<NAMEDTEXTSTYLE>;

// The built-in stroke font, and the name that stands for it.
inline constexpr const char* VECTOR_FONT_NAME = "Vector Font";
inline constexpr const char* DEFAULT_FONT_NAME = "Default Font";

struct TEXTSTYLE {
    enum : int32_t {
        VISIBLE = 0x01,
        BOLD = 0x02,
        UNDERLINE = 0x04,
        ITALIC = 0x08,
        STRIKEOUT = 0x10,
        ATTACH = 0x20,    // take the parent offered at the next resolve
        VECTOR = 0x1000,  // the font is the stroke font (from the name)
        DEFAULT = 0x2000, // the font name is the default font's (from the name)
        INHERIT_FONT = 0x10000,
        INHERIT_HEIGHT = 0x20000,
        INHERIT_WIDTH = 0x40000,
        INHERIT_BOLD = 0x80000,
        INHERIT_UNDERLINE = 0x100000,
        INHERIT_ITALIC = 0x200000,
        INHERIT_STRIKEOUT = 0x400000,
        INHERIT_COLOUR = 0x800000,
        INHERIT_VISIBLE = 0x1000000,
        INHERIT_ALL = 0x1FF0000,
    };
    static constexpr int FONT_SIZE = 32;
    // Bytes of a packed record besides the two names and their terminators.
    static constexpr int32_t PACKED_FIXED = 20;
    // A packed record's stored length counts four reserved bytes after the names.
    static constexpr int32_t PACKED_RESERVED = 4;

    NAMEDTEXTSTYLE* parent = nullptr;
    char font[FONT_SIZE] = {};
    int32_t height = 0; // length units
    int32_t width = 0;  // length units; the advance of the stroke font
    int32_t colour = 0;
    int32_t flags = 0;

    // All zero, no parent.
    TEXTSTYLE() = default;
    // No parent; the low 16 bits of the flags, visible unless the colour is -1, and every
    // field inherited.
    TEXTSTYLE(const char* font_name, int32_t text_height, int32_t text_width, int32_t text_colour,
              int32_t flag_bits);

    bool is_vector_font() const { return (flags & VECTOR) != 0; }
    bool is_visible() const { return (flags & VISIBLE) != 0; }

    void resolve(NAMEDTEXTSTYLE* new_parent);
    // Copies each field of the source whose inherit bit is in the flags.
    void copy_inherited(const TEXTSTYLE& source, int32_t mask);
    // Each stores the value; inheritance breaks, answering 1, only when the value differs
    // from the parent's (or there is no parent) or force is set.
    int set_font(const char* name, int force);
    int set_height(int32_t value, int force);
    int set_width(int32_t value, int force);
    int set_visible(int visible, int force);
    // The stroke-font bits from the name (exact, case-sensitive).
    void classify_font();
    // The entry's style value, with the entry as parent unless its name is empty; null
    // gives an all-zero style.
    void copy_from(NAMEDTEXTSTYLE* entry);

    // The packed record: int32 length, height, width, colour, flags, the font name and the
    // parent's name, each NUL-terminated, then the reserved bytes.
    void pack(RECORDBUF& buffer) const;
    // Reads the fields at their offsets and skips to the end its length gives, so a record
    // with or without the reserved bytes reads alike. A record that does not hold both names
    // raises RECORDBUF::DAMAGED.
    void unpack(RECORDBUF& buffer, const TEXTSTYLETABLE* table);
    int write(STREAM& stream) const;
    int read(STREAM& stream, const TEXTSTYLETABLE* table);

    void store_font(const char* name);
};
