/*
 * Walks a dialogue template in memory through one cursor, and separately splits the caption it
 * yields into help base, flag letters and title. Each read checks the bytes left before it moves,
 * and a failure sets the cursor's failed flag, which makes later reads fail too. Read the header
 * first and then its items in order, because an item's position is known only once the one before
 * it has been stepped over. A failed read may leave its output partly filled.
 */
#include "forms/dlgtemplate.h"

#include "core/scanner.h"
#include "platform/lefield.h"
#include "platform/windlg.h"

namespace {

bool read16(DLGTEMPLATECURSOR& c, uint16_t& out) {
    // The bytes left are compared instead of pos + 2, which could wrap; pos > size is tested first
    // because the subtraction would wrap as well.
    if (c.failed || c.pos > c.size || c.size - c.pos < 2) {
        c.failed = true;
        return false;
    }
    out = get_le16(c.bytes + c.pos);
    c.pos += 2;
    return true;
}

bool read32(DLGTEMPLATECURSOR& c, uint32_t& out) {
    // The low half comes first: bytes 01 00 FF FF give 0xFFFF0001.
    uint16_t lo = 0, hi = 0;
    if (!read16(c, lo) || !read16(c, hi)) return false;
    out = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
}

bool skip(DLGTEMPLATECURSOR& c, size_t n) {
    if (c.failed || c.pos > c.size || c.size - c.pos < n) {
        c.failed = true;
        return false;
    }
    c.pos += n;
    return true;
}

// The units of a text after its first one, up to the 0 unit, kept as low bytes.
bool read_units(DLGTEMPLATECURSOR& c, uint16_t first, std::string* out, size_t max) {
    for (uint16_t u = first; u != 0;) {
        // Units past max are still read, so the cursor ends behind the 0 unit even when the text
        // is cut.
        if (out != nullptr && out->size() < max) out->push_back(static_cast<char>(u & 0xFF));
        if (!read16(c, u)) return false;
    }
    return true;
}

} // namespace

void dlgtemplate_align(DLGTEMPLATECURSOR& cursor) {
    // Positions 21 to 24 all give 24, counted from the template's start and not from its memory
    // address.
    size_t aligned = (cursor.pos + 3) & ~size_t(3);
    // Padding at the very end of a template is not a fault; reading past it is.
    cursor.pos = aligned <= cursor.size ? aligned : cursor.size;
}

bool dlgtemplate_read_class(DLGTEMPLATECURSOR& cursor, std::string* name, uint16_t* ordinal) {
    if (name != nullptr) name->clear();
    if (ordinal != nullptr) *ordinal = 0;
    uint16_t first = 0;
    if (!read16(cursor, first)) return false;
    if (first == 0xFFFF) {
        uint16_t number = 0;
        if (!read16(cursor, number)) return false;
        if (ordinal != nullptr) *ordinal = number;
        return true;
    }
    return read_units(cursor, first, name, 255);
}

bool dlgtemplate_read_text(DLGTEMPLATECURSOR& cursor, std::string& out, size_t max) {
    out.clear();
    uint16_t first = 0;
    if (!read16(cursor, first)) return false;
    if (first == 0xFFFF) {
        uint16_t number = 0;
        return read16(cursor, number);
    }
    return read_units(cursor, first, &out, max);
}

bool dlgtemplate_skip_field(DLGTEMPLATECURSOR& cursor) {
    return dlgtemplate_read_class(cursor, nullptr, nullptr);
}

bool dlgtemplate_skip_item(DLGTEMPLATECURSOR& cursor) {
    dlgtemplate_align(cursor);
    uint16_t extra = 0;
    // The 18 bytes are style, extended style, four 16-bit coordinates and the id.
    return skip(cursor, 18) && dlgtemplate_skip_field(cursor) && dlgtemplate_skip_field(cursor) &&
           read16(cursor, extra) && skip(cursor, extra);
}

bool dlgtemplate_read_header(DLGTEMPLATECURSOR& cursor, DLGHEADER& out) {
    uint32_t extended = 0;
    if (!read32(cursor, out.style) || !read32(cursor, extended) || !read16(cursor, out.count) ||
        !skip(cursor, 8))
        return false;
    // DLGTEMPLATEEX begins with version 1 and the signature 0xFFFF.
    if (out.style == 0xFFFF0001u) {
        // Marking the cursor as well makes item reads after a refused header fail.
        cursor.failed = true;
        return false;
    }
    if (!dlgtemplate_skip_field(cursor) || !dlgtemplate_skip_field(cursor) ||
        !dlgtemplate_read_text(cursor, out.caption, 255))
        return false;
    // The font block, a 2-byte point size and the face name, exists only with this style. It has
    // to be stepped over, or the first item would be read from the wrong place.
    if (out.style & DS_SETFONT) {
        std::string face;
        return skip(cursor, 2) && dlgtemplate_read_text(cursor, face, 255);
    }
    return true;
}

bool dlgtemplate_read_item(DLGTEMPLATECURSOR& cursor, DLGITEM& out) {
    dlgtemplate_align(cursor);
    uint32_t extended = 0;
    uint16_t extra = 0;
    if (!read32(cursor, out.style) || !read32(cursor, extended) || !skip(cursor, 8) ||
        !read16(cursor, out.id) || !dlgtemplate_skip_field(cursor) ||
        !dlgtemplate_read_text(cursor, out.title, 2047) || !read16(cursor, extra))
        return false;
    // Creation data is not the toolkit's, but stepping over it keeps the walk on the items.
    return skip(cursor, extra);
}

CAPTIONERROR parse_form_caption(const std::string& caption, FORMCAPTION& out) {
    out = FORMCAPTION{};
    if (caption.empty()) return CAPTIONERROR::NONE;
    const char* p = caption.c_str();
    uint32_t base = 0;
    if (!scan_hex(p, base) || *p != ',') return CAPTIONERROR::HELP_BASE;
    ++p;
    // The caption 1F,3K,Size, mm gives help base 0x1F0000, letters 0x12 and the title Size, mm.
    // The shift keeps only the low 16 bits of the number.
    out.help_base = base << 16;
    static const struct {
        char letter;
        uint32_t bit;
    } letters[] = {{'*', CAPTION_TITLE_ARG},  {'3', CAPTION_3D},         {'A', CAPTION_RUN},
                   {'F', CAPTION_FADE},       {'K', CAPTION_KEEP_ORDER}, {'M', CAPTION_MODELESS},
                   {'N', CAPTION_NOT_PLACED}, {'O', CAPTION_OPEN},       {'P', CAPTION_PAINT},
                   {'R', CAPTION_SIZEABLE},   {'T', CAPTION_TOOL},       {'X', CAPTION_NO_ACTIVATE}};
    for (; *p != '\0' && *p != ','; ++p) {
        uint32_t bit = 0;
        for (const auto& l : letters)
            if (l.letter == *p) bit = l.bit;
        if (bit == 0) {
            out.bad_letter = *p;
            return CAPTIONERROR::UNKNOWN_FLAG;
        }
        out.letters |= bit;
    }
    if (*p == ',') {
        // This tells an empty title from none: 1F,3, sets it and 1F,3 does not.
        out.titled = true;
        out.title = p + 1;
    }
    return CAPTIONERROR::NONE;
}
