/*
 * Keeps a text style's values in step with an optional parent entry. The inherit bits in flags
 * name the fields that resolve and unpack overwrite from the parent, and the set functions clear a
 * bit when a value departs from it. VECTOR and DEFAULT follow from the font name, so classify_font
 * runs after a font change. A record holds the parent by name, and unpack finds the entry again in
 * the table.
 */
#include "output/textstyle.h"

#include <cstring>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "output/namedtextstyle.h"

TEXTSTYLE::TEXTSTYLE(const char* font_name, int32_t text_height, int32_t text_width, int32_t text_colour,
                     int32_t flag_bits)
    : height(text_height), width(text_width), colour(text_colour) {
    store_font(font_name);
    // The mask keeps a caller's bits out of the inherit range: BOLD with colour 1 gives 0x1FF0003.
    flags = (flag_bits & 0xFFFF) | (text_colour != -1 ? VISIBLE : 0) | INHERIT_ALL;
    classify_font();
}

void TEXTSTYLE::store_font(const char* name) {
    if (name == nullptr) name = "";
    size_t n = strnlen(name, FONT_SIZE - 1);
    std::memcpy(font, name, n);
    // Zeroing the whole tail terminates a name cut at 31 bytes and leaves no remains of a longer
    // earlier one.
    std::memset(font + n, 0, FONT_SIZE - n);
}

void TEXTSTYLE::classify_font() {
    // Both bits are cleared first, so a style that leaves the stroke font loses them.
    flags &= ~(VECTOR | DEFAULT);
    if (std::strcmp(font, DEFAULT_FONT_NAME) == 0) flags |= DEFAULT | VECTOR;
    if (std::strcmp(font, VECTOR_FONT_NAME) == 0) flags |= VECTOR;
}

void TEXTSTYLE::resolve(NAMEDTEXTSTYLE* new_parent) {
    // ATTACH is used up by the first parent offered. Otherwise only a placeholder parent is
    // replaced, and a null offer then leaves the style without a parent, keeping its present
    // values.
    if ((flags & ATTACH) && new_parent != nullptr) {
        flags &= ~ATTACH;
        parent = new_parent;
    } else if (parent != nullptr && (parent->flags & NAMEDTEXTSTYLE::PLACEHOLDER)) {
        parent = new_parent;
    }
    if (parent != nullptr) copy_inherited(parent->style, flags);
    classify_font();
}

void TEXTSTYLE::copy_inherited(const TEXTSTYLE& source, int32_t mask) {
    if (mask & INHERIT_FONT) {
        store_font(source.font);
        classify_font();
    }
    if (mask & INHERIT_HEIGHT) height = source.height;
    if (mask & INHERIT_WIDTH) width = source.width;
    if (mask & INHERIT_COLOUR) colour = source.colour;
    static constexpr struct {
        int32_t inherit, bit;
    } BITS[] = {{INHERIT_BOLD, BOLD},
                {INHERIT_UNDERLINE, UNDERLINE},
                {INHERIT_ITALIC, ITALIC},
                {INHERIT_STRIKEOUT, STRIKEOUT},
                {INHERIT_VISIBLE, VISIBLE}};
    // The mask is a copy, so changing flags here cannot alter which bits are still to be
    // inherited; the inherit bits themselves stay as they are.
    for (const auto& b : BITS)
        if (mask & b.inherit) flags = (flags & ~b.bit) | (source.flags & b.bit);
}

int TEXTSTYLE::set_font(const char* name, int force) {
    if (name == nullptr) name = "";
    int broken = force || parent == nullptr || std::strcmp(parent->style.font, name) != 0;
    if (broken) flags &= ~INHERIT_FONT;
    store_font(name);
    classify_font();
    return broken;
}

int TEXTSTYLE::set_height(int32_t value, int force) {
    // A cleared bit is not set again. With a parent height of 1000, setting 1200 answers 1 and
    // clears it; setting 1000 later answers 0 and the height still no longer follows the parent.
    int broken = force || parent == nullptr || parent->style.height != value;
    if (broken) flags &= ~INHERIT_HEIGHT;
    height = value;
    return broken;
}

int TEXTSTYLE::set_width(int32_t value, int force) {
    int broken = force || parent == nullptr || parent->style.width != value;
    if (broken) flags &= ~INHERIT_WIDTH;
    width = value;
    return broken;
}

int TEXTSTYLE::set_visible(int visible, int force) {
    // Both sides are reduced to true or false, so any nonzero argument matches a set bit.
    int broken = force || parent == nullptr || ((parent->style.flags & VISIBLE) != 0) != (visible != 0);
    if (broken) flags &= ~INHERIT_VISIBLE;
    flags = visible ? flags | VISIBLE : flags & ~VISIBLE;
    return broken;
}

void TEXTSTYLE::copy_from(NAMEDTEXTSTYLE* entry) {
    if (entry == nullptr) {
        *this = TEXTSTYLE{};
        return;
    }
    *this = entry->style;
    // For an unnamed entry the parent stays the one copied with its style.
    if (entry->name[0] != '\0') parent = entry;
    classify_font();
}

void TEXTSTYLE::pack(RECORDBUF& buffer) const {
    const char* name = parent != nullptr ? parent->name : "";
    auto f = static_cast<int32_t>(strnlen(font, FONT_SIZE - 1));
    auto n = static_cast<int32_t>(std::strlen(name));
    // The length counts its own four bytes: "Arial" without a parent gives 20 + 5 + 1 + 0 + 1 + 4
    // = 31.
    int32_t length = PACKED_FIXED + f + 1 + n + 1 + PACKED_RESERVED;
    auto* p = static_cast<uint8_t*>(buffer.append(length));
    put_le32(p + 0, length);
    put_le32(p + 4, height);
    put_le32(p + 8, width);
    put_le32(p + 12, colour);
    put_le32(p + 16, flags);
    std::memcpy(p + PACKED_FIXED, font, static_cast<size_t>(f));
    std::memcpy(p + PACKED_FIXED + f + 1, name, static_cast<size_t>(n));
    // The terminators and the reserved bytes are the zeros append gave.
}

void TEXTSTYLE::unpack(RECORDBUF& buffer, const TEXTSTYLETABLE* table) {
    int32_t length = 0;
    const uint8_t* p = take_record(buffer, &length);
    const char* font_name = record_text(p, length, PACKED_FIXED);
    // The second name starts after the first one's terminator. If the font name is missing, this
    // is null too, so one test covers both.
    const char* name =
        font_name != nullptr
            ? record_text(p, length, PACKED_FIXED + static_cast<int32_t>(std::strlen(font_name)) + 1)
            : nullptr;
    if (name == nullptr)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged text style record (%d bytes).", length);
    height = get_le32(p + 4);
    width = get_le32(p + 8);
    colour = get_le32(p + 12);
    flags = get_le32(p + 16);
    store_font(font_name);
    parent = name[0] != '\0' && table != nullptr ? table->find_name(name) : nullptr;
    // The parent's present values replace the recorded ones for inherited fields; without a parent
    // the recorded values stand.
    if (parent != nullptr) copy_inherited(parent->style, flags);
    classify_font();
}

int TEXTSTYLE::write(STREAM& stream) const {
    RECORDBUF buffer(4096, 1);
    pack(buffer);
    return buffer.write(stream);
}

int TEXTSTYLE::read(STREAM& stream, const TEXTSTYLETABLE* table) {
    RECORDBUF buffer(4096, 1);
    if (!buffer.read(stream)) return 0;
    unpack(buffer, table);
    return 1;
}
