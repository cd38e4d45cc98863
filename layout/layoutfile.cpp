/*
 * Saves and loads a whole design as a header and five sections in a fixed order. The section work
 * is done by LAYOUTWRITER and LAYOUTREADER; the code here runs them, checks the header and turns
 * failures into messages. The version word and the offset byte together give a format number, and
 * that number decides how stored layers are translated. Writing reports failure through return
 * values, reading through the error trap. Loading clears the design first, so anything worth
 * keeping must be saved before the call.
 */
#include "layout/layoutfile.h"

#include <cstring>
#include <string>

#include <strings.h>

#include "core/errortrap.h"
#include "core/layerset.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "layout/coordio.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/layoutreader.h"
#include "layout/layoutwriter.h"
#include "layout/msgtext.h"
#include "layout/padrec.h"
#include "layout/track.h"

// Fifteen characters, 0x1A and the NUL make 17 bytes; the NUL also lets header_matches use the
// array as a string.
const char layout_header[LAYOUT_HEADER_SIZE] = {'P', 'C', 'B', ' ', 'L', 'A', 'Y',  'O', 'U',
                                                'T', ' ', 'F', 'I', 'L', 'E', 0x1A, 0x00};

namespace {
// Old layer codes 0-13 of the oldest formats.
constexpr int OLD_LAYERS[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 28, 26};

// Code 9 becomes layer 15 and code 13 layer 26; a code outside the table becomes layer 0.
int old_layer(int code) {
    return code >= 0 && code < 14 ? OLD_LAYERS[code] : 0;
}

// The header as text up to its NUL, compared without regard to case.
bool header_matches(const char (&bytes)[LAYOUT_HEADER_SIZE]) {
    // One byte more than the header, so the comparison ends inside the array even when the file's
    // bytes hold no NUL.
    char text[LAYOUT_HEADER_SIZE + 1];
    std::memcpy(text, bytes, LAYOUT_HEADER_SIZE);
    text[LAYOUT_HEADER_SIZE] = '\0';
    return strcasecmp(text, layout_header) == 0;
}
} // namespace

// The header's offset byte is added to this base: version 606 with offset 60 is format 660,
// version 401 with offset 5 is format 305.
int32_t layout_format_base(int32_t version) {
    if (version < 402) return 300;
    if (version < 600) return 400;
    return 600;
}

PADREC* pad_from_reference(const PTRARRAY* pad_lists, int32_t reference) {
    if (pad_lists == nullptr) return nullptr;
    // Taken as unsigned so that bit 31 is a plain mark: 0x80000002 is entry 2 of pad_lists[1],
    // while 2 is entry 2 of pad_lists[0]. The caller must pass two lists.
    const uint32_t r = static_cast<uint32_t>(reference);
    const PTRARRAY& list = (r & FREE_PAD_REFERENCE) != 0 ? pad_lists[1] : pad_lists[0];
    const int64_t index =
        (r & FREE_PAD_REFERENCE) != 0 ? static_cast<int64_t>(r & ~FREE_PAD_REFERENCE) : reference;
    if (index < 0 || index >= list.count()) return nullptr;
    return static_cast<PADREC*>(list.at(static_cast<int32_t>(index)));
}

TRACK* track_from_reference(const PTRARRAY& tracks, int32_t reference) {
    if (reference < 0 || reference >= tracks.count()) return nullptr;
    return static_cast<TRACK*>(tracks.at(reference));
}

int read_file_layer(STREAM& stream, int32_t& out) {
    int c = stream.getc();
    if (c < 0) return 0;
    const int32_t format = record_form(stream).format;
    if (format <= 304) {
        c = old_layer(c);
    } else if (format == 305 && c > 15) {
        // Format 305 numbered the layers above 15 two places higher: 20 becomes 18.
        c -= 2;
    }
    // Layer bytes name one of the 32 layers.
    out = c & 31;
    return 1;
}

int read_file_layerset(STREAM& stream, LAYERSET& out) {
    const int32_t format = record_form(stream).format;
    if (format <= 304) {
        const int a = stream.getc();
        const int b = stream.getc();
        if (a < 0 || b < 0) return 0;
        LAYERSET set;
        // The old form stores a range by its two end codes, each translated first: 9 and 11 give
        // layers 15 to 17.
        set.set_range(old_layer(a), old_layer(b));
        out = set;
        return 1;
    }
    int32_t value = 0;
    if (!stream_read_int32(stream, &value)) return 0;
    uint32_t v = static_cast<uint32_t>(value);
    if (format == 305) {
        // A set of one layer above 15 was stored two places higher; layer 29 is now 28. The
        // layer may stand bare or as the one bit of a mask.
        auto lowered = [](uint32_t layer) { return layer == 29 ? 28u : layer > 15 ? layer - 2 : layer; };
        // Bit 31 tells a mask from a bare layer number. Bare 20 becomes 18, and the mask
        // 0x80100000 becomes 0x80040000. A mask with no layer bit or with several passes
        // unchanged.
        const uint32_t bits = v & 0x7FFFFFFFu;
        if ((v & 0x80000000u) == 0) {
            v = lowered(v);
        } else if (bits != 0 && (bits & (bits - 1)) == 0) {
            uint32_t layer = 0;
            // Ends because exactly one bit is set, as the condition above ensures; with bits 0 it
            // would never stop.
            while ((bits >> layer) != 1)
                ++layer;
            v = 0x80000000u | (1u << lowered(layer));
        }
    }
    out = LAYERSET(v);
    return 1;
}

int layout_write(DESIGNDOC& editor, STREAM& stream) {
    LAYOUTWRITER writer(editor);
    // Stops at the first section that fails. The order is the one layout_read expects, since the
    // sections are read back one after another.
    int ok = writer.write_header(stream) && writer.write_settings(stream) && writer.write_objects(stream) &&
             writer.write_copper(stream) && writer.write_strategies(stream) &&
             writer.write_connections(stream);
    if (!ok) {
        // A message appears only when the writer names a problem; otherwise the caller has just
        // the 0 to go by.
        if (writer.problem()[0] != '\0') error_text_by_id(3616, "s", writer.problem());
        return 0;
    }
    return 1;
}

int layout_read(DESIGNDOC& editor, STREAM& stream) {
    layout_clear(editor);
    char header[LAYOUT_HEADER_SIZE] = {};
    int16_t version = 0;
    const int got = stream.read(header, LAYOUT_HEADER_SIZE);
    // Each read depends on the one before, so offset stays -1 when any of the 21 head bytes (17,
    // 2, 1 and 1) is missing. A file cut short here gets the wrong-header message.
    const int have_version = got == LAYOUT_HEADER_SIZE && stream_read_int16(stream, &version);
    const int flags = have_version ? stream.getc() : -1;
    const int offset = flags >= 0 ? stream.getc() : -1;
    if (offset < 0 || !header_matches(header)) {
        warning_by_id(3603, "s", editor.file_name);
        return 0;
    }
    const int32_t format = layout_format_base(version) + offset;
    // Version 606 with offset 61 makes format 661, one above LAYOUT_FORMAT, and is reported as 6
    // and 61.
    if (version / 100 > 6 || format > LAYOUT_FORMAT) {
        warning_by_id(3604, "ii", format / 100, format % 100);
        return 0;
    }
    // Only the FILE_FLAG_CURRENT bits come from the file; the editor's other flags stay.
    editor.file_flags =
        (editor.file_flags & ~FILE_FLAG_CURRENT) | (static_cast<uint32_t>(flags) & FILE_FLAG_CURRENT);
    // Declared outside because the reader is gone once the trapped block ends.
    bool text_styles = true;
    const int code = trap_run([&] {
        LAYOUTREADER reader(editor, format);
        reader.read_settings(stream);
        reader.read_objects(stream);
        reader.read_copper(stream);
        reader.read_strategies(stream);
        reader.read_connections(stream);
        reader.finish();
        text_styles = reader.has_text_styles();
    });
    if (code != 0) {
        // What was read so far is dropped: a damaged file leaves the design empty.
        std::string why = ERRORTRAP::message();
        // The message was copied to a string of its own first, so nothing done while clearing can
        // change it.
        layout_clear(editor);
        warning_by_id(3606, "ss", editor.file_name, why.c_str());
        return 0;
    }
    if (text_styles)
        layout_hooks()->apply_text_styles();
    else
        layout_hooks()->run_text_style_setup();
    editor.loaded_from_file = 1;
    return 1;
}
