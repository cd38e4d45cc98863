#pragma once
// The line and fill style of every drawn line, outline and fill. Each field may follow a
// parent, a named entry of the design's graphic-style table: the style keeps its own value
// of every field and an inherit bit per field, and resolving copies the inherited fields
// from the parent, so that editing a named style changes everything that follows it.
#include <cstdint>

class RECORDBUF;
class STREAM;
struct NAMEDGSTYLE;
template <class ENTRY> class NAMEDENTRYTABLE;
using GSTYLETABLE = NAMEDENTRYTABLE<NAMEDGSTYLE>;

struct GSTYLE {
    // Line patterns (the Windows pen styles).
    enum : uint8_t {
        LINE_SOLID = 0,
        LINE_DASH = 1,
        LINE_DOT = 2,
        LINE_DASHDOT = 3,
        LINE_DASHDOTDOT = 4,
        LINE_NONE = 5
    };
    // Fill pattern, low four bits (the Windows brush styles); the high four bits hold the
    // hatch style 0-5.
    // FILL_HALFTONE (the brush style of a pattern) fills every other pixel of the area: a
    // half-tone of the fill colour.
    enum : uint8_t { FILL_SOLID = 0, FILL_NONE = 1, FILL_HATCHED = 2, FILL_HALFTONE = 3 };
    enum : uint16_t {
        OPAQUE_HATCH = 0x0002, // the hatch background is painted
        ATTACH = 0x0080,       // take the parent offered at the next resolve
        INHERIT_LINE_PATTERN = 0x0100,
        INHERIT_WIDTH = 0x0200,
        INHERIT_PEN_COLOUR = 0x0400,
        INHERIT_FILL_PATTERN = 0x0800,
        INHERIT_FILL_COLOUR = 0x1000,
        INHERIT_HATCH_COLOUR = 0x2000,
        INHERIT_OPAQUE = 0x4000,
        INHERIT_ALL = 0x7F00,
    };
    // Bytes of a packed record without the parent's name.
    static constexpr int32_t PACKED_FIXED = 24;

    NAMEDGSTYLE* parent = nullptr;
    int32_t pen_colour = 0;
    int32_t fill_colour = 0;
    int32_t hatch_colour = 0;
    int32_t width = 0; // length units; 0 is the thinnest pen
    uint8_t line_pattern = 0;
    uint8_t fill_pattern = 0;
    uint16_t flags = 0;

    // No parent, solid line, no fill, everything marked inherited.
    void init_line(int32_t pen, int32_t line_width);
    // No parent; a pen colour of -1 means no line, a fill colour of -1 no fill.
    void init_fill(int32_t line_width, int32_t pen, int32_t fill);
    // No parent; a solid line of the colour and width and a half-tone fill of the colour.
    void init_halftone(int32_t line_width, int32_t colour);
    // No parent; pen -1 forces no line, fill and hatch both -1 force no fill.
    void init_full(uint8_t line, int32_t line_width, int32_t pen, uint8_t fill, int32_t fill_col,
                   int32_t hatch, uint16_t flag_bits);

    // Attaches the new parent when the attach flag asks for it or the current parent is a
    // placeholder, then refreshes the inherited fields from the parent.
    void resolve(NAMEDGSTYLE* new_parent);
    // Copies each field of the source whose inherit bit is in the mask.
    void copy_inherited(const GSTYLE& source, uint16_t mask);
    // Each stores the value; inheritance breaks, answering 1, only when the value differs
    // from the parent's (or there is no parent) or force is set.
    int set_width(int32_t line_width, int force);
    // Solid pen and fill of the one colour.
    int set_colour(int32_t colour, int force);

    // The packed record: int32 length, line pattern, width, pen colour, fill pattern, fill
    // colour, hatch colour, flags, the parent's name NUL-terminated (empty without parent).
    void pack(RECORDBUF& buffer) const;
    // Reads a packed record at the buffer's read position and resolves the parent by name
    // in the table (none when the table is null or lacks the name). A record that does not
    // hold what its length says raises RECORDBUF::DAMAGED.
    void unpack(RECORDBUF& buffer, const GSTYLETABLE* table);
    // The packed record as one block on a stream. 1 on success.
    int write(STREAM& stream) const;
    int read(STREAM& stream, const GSTYLETABLE* table);
    // The entry's style value, with the entry as parent unless its name is empty; null
    // gives an all-zero style.
    void from_packed(NAMEDGSTYLE* entry);
};
