// The factories that make graphics from their binary records, their region-file records and
// the records of old libraries.
#include <cstring>
#include <memory>

#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/textchar.h"
#include "layout/coordio.h"
#include "layout/garc.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gobject.h"
#include "layout/gpath.h"
#include "layout/gpolyline.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/regionreader.h"
#include "layout/symbol.h"

namespace {
// The lengths are compared first because the counted comparison alone would let "LINES" pass for
// "LINE".
bool equal_nocase(const char* a, const char* b) {
    const size_t n = std::strlen(b);
    return std::strlen(a) == n && equal_nocase_n(a, b, n);
}

// Region-file records nest through symbol members; a file nested deeper than any symbol
// library needs is refused rather than followed down the stack.
thread_local int text_nesting = 0;
} // namespace

// Looks at the kind and version without moving the read position, since read_binary takes the
// whole record itself. The caller owns the graphic returned; until release() the unique_ptr frees
// it if reading raises.
GOBJECT* read_gobject_record(RECORDBUF& reader) {
    if (!reader.wide()) return read_legacy_gobject(reader);
    if (reader.remaining() < 10) reader.take(10); // raises: no record header here
    const uint8_t* header = reader.data() + reader.position();
    std::unique_ptr<GOBJECT> g;
    switch (header[8]) {
    case GOBJECT::LINE:
        g = std::make_unique<GLINE>();
        break;
    case GOBJECT::BOX_KIND:
        g = std::make_unique<GBOX>();
        break;
    case GOBJECT::CIRCLE:
        g = std::make_unique<GCIRCLE>();
        break;
    case GOBJECT::BEZIER:
        // Version 0 records of this kind hold an arc in its older form, so GARC reads them; later
        // versions hold a Bézier curve.
        if (header[9] != 0)
            g = std::make_unique<GBEZIER>();
        else
            g = std::make_unique<GARC>();
        break;
    case GOBJECT::TEXT:
        g = std::make_unique<GTEXT>();
        break;
    case GOBJECT::POLYLINE:
        g = std::make_unique<GPOLYLINE>();
        break;
    case GOBJECT::SYMBOL_INSTANCE:
    case GOBJECT::MARKER:
        g = std::make_unique<GSYMBOL>(header[8]);
        break;
    case GOBJECT::PATH_KIND:
        g = std::make_unique<GPATH>();
        break;
    default: {
        // The unknown record is still taken, so the reader stands at the next one when null is
        // answered.
        int32_t length = 0;
        take_record(reader, &length);
        return nullptr;
    }
    }
    g->read_binary(reader);
    return g.release();
}

// Old records carry a 16-bit type code at offset 2, numbered apart from the kind codes. As above,
// the header is only looked at, and read_legacy takes the record.
GOBJECT* read_legacy_gobject(RECORDBUF& reader) {
    if (reader.remaining() < 4) reader.take(4); // raises: no record header here
    const uint8_t* header = reader.data() + reader.position();
    std::unique_ptr<GOBJECT> g;
    switch (get_le16(header + 2)) {
    case 32:
        g = std::make_unique<GLINE>();
        break;
    case 33:
        g = std::make_unique<GBOX>();
        break;
    case 34:
        g = std::make_unique<GCIRCLE>();
        break;
    case 35:
        g = std::make_unique<GARC>();
        break;
    case 36:
        g = std::make_unique<GTEXT>();
        break;
    case 37:
        g = std::make_unique<GSYMBOL>();
        break;
    case 38:
        g = std::make_unique<GPOLYLINE>();
        break;
    default:
        // Takes the record whole, as take_legacy_record does, so reading can go on after it.
        reader.take(-1);
        return nullptr;
    }
    g->read_legacy(reader);
    return g.release();
}

// Null means either that no word could be read or that the record was passed over; a caller cannot
// tell these apart from the result alone.
GOBJECT* read_gobject_text(REGIONREADER& file) {
    char word[16];
    if (!file.read_word(word, sizeof word)) return nullptr;
    // Noted after the keyword is read, so the failure path can tell whether the file is still on
    // the keyword's line.
    const int32_t line = file.line();
    static const char* const words[] = {"LINE",     "BOX",  "CIRCLE", "BEZIER", "ARC",
                                        "POLYLINE", "PATH", "TEXT",   "SYMBOL", "MARKER"};
    // The position in words is the case number below, so the two must be changed together. ARC has
    // an entry of its own here, though it has no kind code.
    int which = -1;
    for (int i = 0; i < 10 && which < 0; ++i)
        if (equal_nocase(word, words[i])) which = i;
    std::unique_ptr<GOBJECT> g;
    switch (which) {
    case 0:
        g = std::make_unique<GLINE>();
        break;
    case 1:
        g = std::make_unique<GBOX>();
        break;
    case 2:
        g = std::make_unique<GCIRCLE>();
        break;
    case 3:
        g = std::make_unique<GBEZIER>();
        break;
    case 4:
        g = std::make_unique<GARC>();
        break;
    case 5:
        g = std::make_unique<GPOLYLINE>();
        break;
    case 6:
        g = std::make_unique<GPATH>();
        break;
    case 7:
        g = std::make_unique<GTEXT>();
        break;
    case 8:
        g = std::make_unique<GSYMBOL>(GOBJECT::SYMBOL_INSTANCE);
        break;
    case 9:
        g = std::make_unique<GSYMBOL>(GOBJECT::MARKER);
        break;
    default:
        break;
    }
    int ok = 0;
    // At the nesting limit read_text is not called and ok stays 0, so the record is treated like
    // one with an unknown keyword.
    if (g != nullptr && text_nesting < SYMBOL::MAX_NESTING) {
        ++text_nesting;
        // The destructor lowers the count even if read_text raises; otherwise the thread would
        // keep a level and later files would reach the limit too early.
        struct LEAVE {
            ~LEAVE() { --text_nesting; }
        } leave;
        ok = g->read_text(file);
    }
    if (!ok) {
        // The record is passed over: the rest of its line, unless reading it already left it.
        if (file.line() == line) file.skip_line();
        return nullptr;
    }
    // Coordinates are converted only after the whole record was accepted: with a factor of 10, a
    // circle given as 5 5 2 becomes 50 50 20.
    g->scale(file.unit_factor(), 1);
    return g.release();
}
