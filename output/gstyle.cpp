/*
 * Sets up, refreshes, edits and serialises graphic styles whose fields can follow a named parent
 * entry. A style holds a value for each field, and the inherit bits in flags say which of them
 * copy_inherited overwrites when the parent is read again. pack stores the parent by name and
 * unpack looks that name up in a table, so a record carries no pointer. The parent is borrowed:
 * nothing here frees the entry, which has to outlive the styles pointing to it.
 */
#include "output/gstyle.h"

#include <cstring>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "output/namedgstyle.h"

void GSTYLE::init_line(int32_t pen, int32_t line_width) {
    parent = nullptr;
    pen_colour = pen;
    width = line_width;
    line_pattern = LINE_SOLID;
    fill_pattern = FILL_NONE;
    flags = INHERIT_ALL;
}

void GSTYLE::init_fill(int32_t line_width, int32_t pen, int32_t fill) {
    parent = nullptr;
    width = line_width;
    // The -1 marker is not stored: the colour becomes 0xFFFFFF and the pattern alone says that
    // there is no line.
    if (pen == -1) {
        line_pattern = LINE_NONE;
        pen_colour = 0xFFFFFF;
    } else {
        line_pattern = LINE_SOLID;
        pen_colour = pen;
    }
    if (fill == -1) {
        fill_pattern = FILL_NONE;
        fill_colour = hatch_colour = 0xFFFFFF;
    } else {
        fill_pattern = FILL_SOLID;
        fill_colour = hatch_colour = fill;
    }
    flags = INHERIT_ALL | OPAQUE_HATCH;
}

void GSTYLE::init_halftone(int32_t line_width, int32_t colour) {
    init_fill(line_width, colour, colour);
    fill_pattern = FILL_HALFTONE;
}

void GSTYLE::init_full(uint8_t line, int32_t line_width, int32_t pen, uint8_t fill, int32_t fill_col,
                       int32_t hatch, uint16_t flag_bits) {
    parent = nullptr;
    line_pattern = pen == -1 ? static_cast<uint8_t>(LINE_NONE) : line;
    width = line_width;
    pen_colour = pen;
    // The fill is dropped only when both colours are -1: fill_col -1 with hatch 0 keeps the
    // pattern given.
    fill_pattern = fill_col == -1 && hatch == -1 ? static_cast<uint8_t>(FILL_NONE) : fill;
    fill_colour = fill_col;
    hatch_colour = hatch;
    flags = flag_bits;
}

void GSTYLE::resolve(NAMEDGSTYLE* new_parent) {
    // ATTACH works once and is cleared on use; with a null new_parent it stays set for a later
    // resolve.
    if ((flags & ATTACH) && new_parent != nullptr) {
        flags &= static_cast<uint16_t>(~ATTACH);
        parent = new_parent;
    } else if (parent != nullptr && (parent->flags & NAMEDGSTYLE::PLACEHOLDER)) {
        parent = new_parent;
    }
    if (parent != nullptr) copy_inherited(parent->style, flags);
}

void GSTYLE::copy_inherited(const GSTYLE& source, uint16_t mask) {
    if (mask & INHERIT_LINE_PATTERN) line_pattern = source.line_pattern;
    if (mask & INHERIT_WIDTH) width = source.width;
    if (mask & INHERIT_PEN_COLOUR) pen_colour = source.pen_colour;
    if (mask & INHERIT_FILL_PATTERN) fill_pattern = source.fill_pattern;
    if (mask & INHERIT_FILL_COLOUR) fill_colour = source.fill_colour;
    if (mask & INHERIT_HATCH_COLOUR) hatch_colour = source.hatch_colour;
    // The opaque setting is a single bit inside flags, so only that bit is merged: flags 0x7F00
    // and source flags 0x0102 give 0x7F02, the source's inherit bits staying out.
    if (mask & INHERIT_OPAQUE)
        flags = static_cast<uint16_t>((flags & ~OPAQUE_HATCH) | (source.flags & OPAQUE_HATCH));
}

int GSTYLE::set_width(int32_t line_width, int force) {
    // With a parent width of 10, setting 10 leaves the inherit bit as it was and 12 clears it; a
    // bit already clear is not set again.
    int broken = force || parent == nullptr || parent->style.width != line_width;
    if (broken) flags &= static_cast<uint16_t>(~INHERIT_WIDTH);
    width = line_width;
    return broken;
}

int GSTYLE::set_colour(int32_t colour, int force) {
    int broken = force || parent == nullptr;
    if (!broken) {
        const GSTYLE& p = parent->style;
        broken = p.line_pattern != LINE_SOLID || p.fill_pattern != FILL_SOLID || p.pen_colour != colour ||
                 p.fill_colour != colour;
    }
    if (broken)
        flags &= static_cast<uint16_t>(~(INHERIT_PEN_COLOUR | INHERIT_FILL_PATTERN | INHERIT_FILL_COLOUR));
    pen_colour = fill_colour = colour;
    line_pattern = LINE_SOLID;
    fill_pattern = FILL_SOLID;
    return broken;
}

void GSTYLE::pack(RECORDBUF& buffer) const {
    const char* name = parent != nullptr ? parent->name : "";
    auto n = static_cast<int32_t>(std::strlen(name));
    auto* p = static_cast<uint8_t*>(buffer.append(PACKED_FIXED + n + 1));
    // The length counts itself and the closing NUL: a parent named AB gives 24 + 1 + 2 = 27.
    put_le32(p + 0, PACKED_FIXED + 1 + n);
    p[4] = line_pattern;
    put_le32(p + 5, width);
    put_le32(p + 9, pen_colour);
    p[13] = fill_pattern;
    put_le32(p + 14, fill_colour);
    put_le32(p + 18, hatch_colour);
    put_le16(p + 22, flags);
    std::memcpy(p + PACKED_FIXED, name, static_cast<size_t>(n) + 1);
}

void GSTYLE::unpack(RECORDBUF& buffer, const GSTYLETABLE* table) {
    int32_t length = 0;
    const uint8_t* p = take_record(buffer, &length);
    const char* name = record_text(p, length, PACKED_FIXED);
    if (length < PACKED_FIXED + 1 || name == nullptr)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged graphic style record (%d bytes).", length);
    line_pattern = p[4];
    width = get_le32(p + 5);
    pen_colour = get_le32(p + 9);
    fill_pattern = p[13];
    fill_colour = get_le32(p + 14);
    hatch_colour = get_le32(p + 18);
    flags = get_le16(p + 22);
    // A name the table lacks leaves no parent, but the style still has the values packed for its
    // fields.
    parent = name[0] != '\0' && table != nullptr ? table->find_name(name) : nullptr;
    if (parent != nullptr) copy_inherited(parent->style, flags);
}

int GSTYLE::write(STREAM& stream) const {
    RECORDBUF buffer(4096, 1);
    pack(buffer);
    return buffer.write(stream);
}

int GSTYLE::read(STREAM& stream, const GSTYLETABLE* table) {
    RECORDBUF buffer(4096, 1);
    if (!buffer.read(stream)) return 0;
    unpack(buffer, table);
    return 1;
}

void GSTYLE::from_packed(NAMEDGSTYLE* entry) {
    if (entry == nullptr) {
        *this = GSTYLE{};
        return;
    }
    *this = entry->style;
    // The copy above brought along the parent of the entry's own style; a named entry takes its
    // place, so that the style follows the entry itself.
    if (entry->name[0] != '\0') parent = entry;
}
