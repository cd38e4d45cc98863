#pragma once
// The reader of dialogue templates as the forms toolkit reads them: the classic DLGTEMPLATE
// layout (an extended DLGTEMPLATEEX is refused), every field checked against the resource's
// size, and the caption's own grammar: a hexadecimal help base, a comma, the form flag letters,
// a comma, the title.
//
// Texts are UTF-16 units whose low bytes are the 8-bit texts (the kind byte of an item title
// included); an ordinal (0xFFFF and a number) in a text field reads as the empty text. A text
// longer than its limit is cut, the rest stepped over.
#include <cstddef>
#include <cstdint>
#include <string>

struct DLGTEMPLATECURSOR {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool failed = false; // a field ran past the end: every later read fails
};

// To the next 4-byte boundary of the template.
void dlgtemplate_align(DLGTEMPLATECURSOR& cursor);
// A menu or class field: 0 (none), 0xFFFF and an ordinal, or a text. The name or the ordinal
// (0 for a text) when asked for.
bool dlgtemplate_read_class(DLGTEMPLATECURSOR& cursor, std::string* name, uint16_t* ordinal);
bool dlgtemplate_read_text(DLGTEMPLATECURSOR& cursor, std::string& out, size_t max);
bool dlgtemplate_skip_field(DLGTEMPLATECURSOR& cursor);
// One whole item template, from its boundary to the end of its creation data.
bool dlgtemplate_skip_item(DLGTEMPLATECURSOR& cursor);

struct DLGHEADER {
    uint32_t style = 0;
    uint16_t count = 0;
    std::string caption; // at most 255 characters
};
// The header, menu, class, caption and (with DS_SETFONT) the font block; false for a short or
// extended template.
bool dlgtemplate_read_header(DLGTEMPLATECURSOR& cursor, DLGHEADER& out);

struct DLGITEM {
    uint32_t style = 0;
    uint16_t id = 0;
    std::string title; // at most 2047 characters: the kind byte, then the parameter text
};
// One item from its boundary, its creation data stepped over.
bool dlgtemplate_read_item(DLGTEMPLATECURSOR& cursor, DLGITEM& out);

// The form flag letters of a caption, one bit each.
enum : uint32_t {
    CAPTION_TITLE_ARG = 0x1, // *
    CAPTION_3D = 0x2,        // 3
    CAPTION_RUN = 0x4,       // A
    CAPTION_FADE = 0x8,      // F
    CAPTION_KEEP_ORDER = 0x10,
    CAPTION_MODELESS = 0x20,
    CAPTION_NOT_PLACED = 0x40,
    CAPTION_OPEN = 0x80,
    CAPTION_PAINT = 0x100,
    CAPTION_SIZEABLE = 0x200,
    CAPTION_TOOL = 0x400,
    CAPTION_NO_ACTIVATE = 0x800,
};

struct FORMCAPTION {
    uint32_t help_base = 0; // the number shifted left by 16 bits
    uint32_t letters = 0;   // CAPTION_ bits
    bool titled = false;    // a comma followed the letters: the title is the rest
    std::string title;
    char bad_letter = 0; // the unknown letter that stopped the reading
};

enum class CAPTIONERROR { NONE, HELP_BASE, UNKNOWN_FLAG };
// Reads a caption; an empty caption is help base 0, no letters and no title. On an error the
// letters read before it are kept.
CAPTIONERROR parse_form_caption(const std::string& caption, FORMCAPTION& out);
