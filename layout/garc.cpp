/*
 * Reads an elliptic arc from its several record forms and keeps it as a Bézier curve, so that
 * drawing and hit tests are those of the base class. Only the legacy form is decoded here.
 */
#include "layout/garc.h"

#include "core/arcdesc.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"

GARC::GARC(const ARCDESC& arc, const char* style_name) : GBEZIER(BEZIERSEG::from_arc(arc).p, style_name) {}

GOBJECT* GARC::clone(int) const {
    return new GARC(*this);
}

void GARC::read_binary(RECORDBUF& reader) {
    read_arc_record(reader);
}

void GARC::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    // The last 16-bit value starts at offset 24, so 26 bytes are the least that hold them.
    if (length < 26) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged arc record: %d bytes.", length);
    const auto value = [&](int offset) {
        return static_cast<int32_t>(static_cast<int16_t>(get_le16(r + offset)));
    };
    // Y values change sign, the y radius with them (which keeps the quadrant the right way up).
    set_arc(
        ARCDESC{value(10), -value(12), value(14), -value(16), value(18), -value(20), value(22), -value(24)});
}

int GARC::read_text(REGIONREADER& file) {
    return read_arc_text(file);
}
