/*
 * Holds a short placed text and carries it between memory, the binary record and the region-file
 * line. New text goes through set_text, which bounds it, so the readers can take in longer strings
 * first. Measuring, hit testing and clearance all start from text_box in label coordinates and
 * differ in how they apply the placement; draw hands text and placement to the device. The readers
 * fill the members as they go, so after a 0 the label may hold part of the new record.
 */
#include "layout/label.h"

#include <cstring>

#include "core/drawmode.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "layout/clearrect.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "output/dvc.h"

namespace {
// Rotations count in tenths of a degree, 3600 to the full turn: 1799 still reads forward, 1800
// does not. The value must be normalised first.
bool reads_forward(int rotation) {
    return rotation >= 0 && rotation <= 1799;
}
} // namespace

LABEL::LABEL() : LABEL(nullptr, TEXTSTYLE(VECTOR_FONT_NAME, 0, 0, 0, 0)) {}

LABEL::LABEL(const char* label_text, const TEXTSTYLE& text_style)
    : text{}, placement{0, 0, 0, 0}, flags(CENTRED), reserved(0), style(text_style) {
    set_text(label_text);
}

void LABEL::set_text(const char* label_text) {
    // Clearing the whole array leaves nothing of a longer former text behind the new terminator.
    std::memset(text, 0, sizeof text);
    str_copy_limited(text, label_text, TEXT_MAX);
}

void LABEL::set_placement(const TRANSFORM& t, uint8_t justification) {
    placement = {0, 0, 0, 0};
    // The flags must be in place before the transform, which may mirror them.
    flags = justification;
    transform(t, 1);
}

void LABEL::transform(const TRANSFORM& t, int keep_upright) {
    if (!keep_upright) {
        placement.compose(t);
        placement.normalise();
        return;
    }
    // Normalised before and after the compose, since reads_forward judges only rotations within
    // one turn.
    placement.normalise();
    const bool before = reads_forward(placement.rotation);
    placement.compose(t);
    placement.normalise();
    // What counts is a change of half, not the half itself. From 900, a turn of 900 gives 1800,
    // which is put back to 0; from 2700, a turn of 100 gives 2800 and stays.
    if (reads_forward(placement.rotation) == before) return;
    placement.rotation = static_cast<int16_t>((placement.rotation + 1800) % 3600);
    // The extra half turn goes about the anchor and would throw the text to its other side;
    // swapping the side bits brings it back. A centred axis is symmetric and keeps its bits.
    if ((flags & JUST_CENTRE) == 0) flags ^= JUST_RIGHT;
    if ((flags & JUST_MIDDLE) == 0) flags ^= JUST_TOP;
}

BOX LABEL::text_box() const {
    BOX box;
    // The same dollar-mark flag as in draw, so that the box fits the text as drawn.
    text_extent(box, style, flags | JUST_MARKED_DOLLAR, text);
    return box;
}

BOX LABEL::bounds() const {
    if (!is_visible()) return BOX();
    BOX box = text_box();
    box.transform(placement);
    return box;
}

void LABEL::add_clearance_shapes(LAYERSET on_layers, SHAPELIST& shapes) const {
    if (!is_visible()) return;
    const BOX box = text_box();
    // Box and placement go in separately, so the shape can follow the label's rotation.
    if (!box.is_empty()) shapes.add(new CLEARRECT(SHAPE_GRAPHIC, nullptr, on_layers, box, placement, 1, 0));
}

int LABEL::hit_test(POINT p) const {
    if (text[0] == '\0' || !is_visible()) return 0;
    // The point is brought into label coordinates instead of turning the box, so one upright test
    // serves every rotation.
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    return text_box().contains(p);
}

void LABEL::draw(DVC& device, int mode, int32_t colour, int32_t) const {
    const int m = mode & DRAW_MODE_MASK;
    if (text[0] == '\0' || m == DRAW_OUTLINE_VIEW || !is_visible()) return;
    if (m == DRAW_ERASE || m == DRAW_FIXED) {
        // A negative background means there is none to combine with, and the plain colour is used.
        // With background 0xFFFFFF, colour 0x0000FF fills as 0xFFFF00.
        const int32_t fill = m == DRAW_FIXED && device.background >= 0 ? colour ^ device.background : colour;
        device.fill_placed_box(text_box(), placement, fill);
        return;
    }
    // Only fonts of the stroke kind have a character width; the height tells for the others.
    if (!device.is_visible_size(style.width > 0 ? style.width : style.height, style.height)) return;
    TEXTPLACEMENT tp;
    tp.x = placement.x;
    tp.y = placement.y;
    tp.rotation = placement.rotation;
    tp.mirror = placement.mirror_flags;
    tp.justification = static_cast<int16_t>(flags | JUST_MARKED_DOLLAR);
    // Text and style are passed as pointers into this label, not as copies.
    tp.text = text;
    tp.style = &style;
    tp.colour = colour;
    device.draw_text(tp);
}

int LABEL::read_binary(STREAM& stream) {
    const int first = stream.getc();
    if (first < 0) return 0;
    if (first == RECORD_MARK) {
        const int length = stream.getc();
        // A length byte is at most 255, so the text and its terminator fit. A text over TEXT_MAX
        // is still read whole, to leave the stream at the next field, and set_text cuts it.
        char buffer[256];
        if (length < 0 || stream.read(buffer, length) != length) return 0;
        buffer[length] = '\0';
        set_text(buffer);
        int f = 0, r = 0;
        if (!read_transform(stream, placement) || (f = stream.getc()) < 0 || (r = stream.getc()) < 0)
            return 0;
        flags = static_cast<uint8_t>(f);
        reserved = static_cast<uint8_t>(r);
        return style.read(stream, &text_styles);
    }
    // The older form: the text, its size, the placement, the flags and a spare byte.
    char buffer[256];
    if (stream.read(buffer, first) != first) return 0;
    buffer[first] = '\0';
    set_text(buffer);
    int32_t height = 0, width = 0;
    int f = 0;
    // The height comes before the width here, the reverse of the region-file form. The spare byte
    // must be present but its value is dropped.
    if (!read_coord(stream, height) || !read_coord(stream, width) || !read_transform(stream, placement) ||
        (f = stream.getc()) < 0 || stream.getc() < 0)
        return 0;
    // The old form names no font, so the stroke font is filled in with the two sizes read.
    style = TEXTSTYLE(VECTOR_FONT_NAME, height, width, 0, 0);
    flags = static_cast<uint8_t>(f);
    reserved = 0;
    return 1;
}

int LABEL::write_binary(STREAM& stream) const {
    // The chain stops at the first failed write. Only the marked form is written; the order must
    // match read_binary.
    return stream.putc(RECORD_MARK) == 0 && stream_write_string(text, stream) &&
           write_transform(stream, placement) && stream.putc(flags) == 0 && stream.putc(reserved) == 0 &&
           style.write(stream);
}

int LABEL::read_text(REGIONREADER& reader) {
    char buffer[TEXT_MAX + 1];
    int32_t width = 0, height = 0;
    int16_t both = 0;
    if (!reader.read_quoted(buffer, TEXT_MAX)) return 0;
    set_text(buffer);
    if (!read_placement_text(reader, placement) || !reader.read_int(width) || !reader.read_int(height) ||
        !reader.read_short(both))
        return 0;
    style.width = reader.scale(width);
    style.height = reader.scale(height);
    // The flags and the reserved byte travel as one 16-bit value, flags in the low byte.
    const auto word = static_cast<uint16_t>(both);
    // For example 266 is 0x010A: flags 0x0A, reserved 1.
    flags = static_cast<uint8_t>(word & 0xFF);
    reserved = static_cast<uint8_t>(word >> 8);
    return 1;
}

void LABEL::write_text(REGIONWRITER& writer) const {
    writer.write_quoted(text);
    writer.printf(" ");
    write_placement_text(writer, placement);
    // The flags are one byte, so the last number is 0 to 255 and read_text gets 0 for its high
    // byte.
    writer.printf(" %d %d %d\n", style.width, style.height, flags);
}
