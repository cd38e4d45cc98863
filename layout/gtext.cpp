#include "layout/gtext.h"

#include <cstdlib>
#include <cstring>

#include "core/exactmath.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/strfuncs.h"
#include "forms/formopen.h"
#include "layout/clearrect.h"
#include "layout/designstyles.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "output/dvc.h"

GTEXT::DEFAULTS GTEXT::defaults;

namespace {
// Offsets in the body: placement, justification, two zero bytes, height, width, font, text
// flags, then the string and its NUL.
constexpr int32_t BODY_FONT = 24;
constexpr int32_t BODY_FLAGS = BODY_FONT + GTEXT::FONT_SIZE;
constexpr int32_t BODY_STRING = BODY_FLAGS + 2;

// The NUL-terminated text at p within n bytes (the rest, when no NUL comes, up to max).
void copy_bounded(char* out, const uint8_t* p, int32_t n, int32_t max) {
    int32_t k = 0;
    while (k < n && k < max && p[k] != 0) {
        out[k] = static_cast<char>(p[k]);
        ++k;
    }
    out[k] = '\0';
}
} // namespace

GTEXT::GTEXT() : GOBJECT(TEXT, 0) {
    take_defaults();
}

GTEXT::GTEXT(const TRANSFORM& at, const char* style_name, const char* string)
    : GOBJECT(TEXT, 0, style_name), placement(at) {
    take_defaults();
    if (string != nullptr) set_string(string);
}

void GTEXT::take_defaults() {
    justification = defaults.justification;
    text_flags = defaults.text_flags;
    height = defaults.height;
    width = defaults.width;
    set_font(defaults.font);
}

GOBJECT* GTEXT::clone(int) const {
    return new GTEXT(*this);
}

void GTEXT::set_string(const char* string) {
    std::memset(text, 0, sizeof text);
    str_copy_limited(text, string != nullptr ? string : "", TEXT_MAX);
    object_size = FIXED_SIZE + static_cast<int32_t>(std::strlen(text));
}

void GTEXT::set_font(const char* name) {
    std::memset(font, 0, sizeof font);
    str_copy_limited(font, name != nullptr ? name : "", FONT_SIZE - 1);
}

TEXTSTYLE GTEXT::text_style() const {
    return TEXTSTYLE(font, height, width, style.pen_colour, text_flags);
}

BOX& GTEXT::bounds(BOX& out) const {
    text_extent(out, text_style(), justification, text);
    out.transform(placement);
    return out;
}

int GTEXT::hit_test(POINT p, int32_t& best) const {
    BOX box;
    text_extent(box, text_style(), justification, text);
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    if (!box.contains(p)) return 0;
    best = 0;
    return 1;
}

int GTEXT::get_placement(TRANSFORM& out) const {
    out = placement;
    return 1;
}

void GTEXT::transform(const TRANSFORM& t) {
    placement.compose(t);
}

void GTEXT::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    TRANSFORM at = placement;
    at.compose(t);
    const TEXTSTYLE ts = text_style();
    TEXTPLACEMENT tp;
    tp.x = at.x;
    tp.y = at.y;
    tp.rotation = at.rotation;
    tp.mirror = at.mirror_flags;
    tp.justification = static_cast<int16_t>(justification);
    tp.text = text;
    tp.style = &ts;
    tp.stroke_width = style.width;
    tp.colour = colour;
    device.draw_text(tp);
}

uint16_t GTEXT::justification_of(int horizontal, int vertical) {
    static const uint16_t h[3] = {JUST_LEFT, JUST_CENTRE, JUST_RIGHT};
    static const uint16_t v[3] = {JUST_TOP, JUST_MIDDLE, JUST_BOTTOM};
    return static_cast<uint16_t>(h[horizontal >= 0 && horizontal < 3 ? horizontal : 0] |
                                 v[vertical >= 0 && vertical < 3 ? vertical : 2]);
}

void GTEXT::indices_of(uint16_t code, int& horizontal, int& vertical) {
    horizontal = (code & 3) == JUST_CENTRE ? 1 : (code & 3) == JUST_RIGHT ? 2 : 0;
    vertical = (code & 12) == JUST_TOP ? 0 : (code & 12) == JUST_MIDDLE ? 1 : 2;
}

void GTEXT::finish_form(int was_new) {
    if (was_new && text[0] != '\0') {
        defaults.justification = justification;
        defaults.text_flags = text_flags;
        defaults.height = height;
        defaults.width = width;
        std::memcpy(defaults.font, font, sizeof font);
    }
    if (object_size != 0 || text[0] != '\0')
        object_size = FIXED_SIZE + static_cast<int32_t>(std::strlen(text));
}

// The text form: the full form with the object when the resources hold one, else the short one
// with the string, the justification as two choices, the height and the width.
int GTEXT::edit_style() {
    const int was_new = object_size == 0;
    int accepted = 0;
    if (form_template_exists("text_edit")) {
        accepted = run_text_edit_form(*this);
    } else {
        int horizontal = 0, vertical = 0;
        indices_of(justification, horizontal, vertical);
        int32_t across = horizontal, down = vertical;
        accepted = form_accepted("text_edit_quor", text, &across, &down, &height, &width) ? 1 : 0;
        if (accepted)
            justification = static_cast<uint16_t>((justification & ~0xF) | justification_of(across, down));
    }
    finish_form(was_new);
    return accepted;
}

void GTEXT::write_binary(RECORDBUF& buffer) const {
    const auto n = static_cast<int32_t>(strnlen(text, TEXT_MAX));
    const int32_t start = begin_record(buffer, FIXED_SIZE + n, 1);
    auto* p = static_cast<uint8_t*>(buffer.append(BODY_STRING + n + 1));
    put_le32(p, placement.x);
    put_le32(p + 4, placement.y);
    put_le16(p + 8, static_cast<uint16_t>(placement.rotation));
    put_le16(p + 10, static_cast<uint16_t>(placement.mirror_flags));
    put_le16(p + 12, justification);
    put_le32(p + 16, height);
    put_le32(p + 20, width);
    std::memcpy(p + BODY_FONT, font, strnlen(font, FONT_SIZE - 1));
    put_le16(p + BODY_FLAGS, static_cast<uint16_t>(text_flags));
    std::memcpy(p + BODY_STRING, text, static_cast<size_t>(n));
    end_record(buffer, start);
}

void GTEXT::read_binary(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_record(reader, &length);
    if (length < 10) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged text record: %d bytes.", length);
    if (r[9] < RECORD_VERSION) {
        // Older layout files: no style, the default font and flags.
        if (length < 40) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged text record: %d bytes.", length);
        placement = {get_le32(r + 16), get_le32(r + 20), static_cast<int16_t>(get_le16(r + 24)),
                     static_cast<int16_t>(get_le16(r + 26))};
        justification = get_le16(r + 28);
        height = get_le32(r + 32);
        width = get_le32(r + 36);
        set_font(DEFAULT_FONT_NAME);
        text_flags = defaults.text_flags;
        char string[TEXT_MAX + 1];
        copy_bounded(string, r + 40, length - 40, TEXT_MAX);
        set_string(string);
        return;
    }
    RECORDBUF record;
    record.from_packed(r, static_cast<size_t>(length), 1);
    record.take(4);
    const int32_t size = record.take_int32();
    record.take(2);
    if (size < FIXED_SIZE || size > SIZE)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged text record: object size %d.", size);
    style.unpack(record, &graphic_styles);
    const auto* p = static_cast<const uint8_t*>(record.take(size - HEADER_SIZE));
    placement = {get_le32(p), get_le32(p + 4), static_cast<int16_t>(get_le16(p + 8)),
                 static_cast<int16_t>(get_le16(p + 10))};
    justification = get_le16(p + 12);
    height = get_le32(p + 16);
    width = get_le32(p + 20);
    char name[FONT_SIZE];
    copy_bounded(name, p + BODY_FONT, FONT_SIZE, FONT_SIZE - 1);
    set_font(name);
    text_flags = static_cast<int16_t>(get_le16(p + BODY_FLAGS));
    char string[TEXT_MAX + 1];
    copy_bounded(string, p + BODY_STRING, size - FIXED_SIZE + 1, TEXT_MAX);
    set_string(string);
}

void GTEXT::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    if (length < 24) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged text record: %d bytes.", length);
    const auto value = [&](int offset) {
        return static_cast<int32_t>(static_cast<int16_t>(get_le16(r + offset)));
    };
    // Y values and angles change sign; the angles stay in the whole degrees of the old
    // units, which the symbol's scaling turns into tenths.
    placement = {value(10), -value(12), static_cast<int16_t>(-value(14)), static_cast<int16_t>(value(16))};
    justification = static_cast<uint16_t>(get_le16(r + 18) | OLD_LIBRARY);
    height = std::abs(value(20));
    width = std::abs(value(22));
    set_font(DEFAULT_FONT_NAME);
    text_flags = defaults.text_flags;
    char string[TEXT_MAX + 1];
    copy_bounded(string, r + 24, length - 24, TEXT_MAX);
    set_string(string);
}

void GTEXT::scale(int32_t numerator, int32_t denominator) {
    if (denominator < 1) return;
    placement.scale(numerator, denominator);
    width = clamp32(static_cast<WIDE>(width) * numerator / denominator);
    height = clamp32(static_cast<WIDE>(height) * numerator / denominator);
}

int GTEXT::read_text(REGIONREADER& file) {
    set_font(DEFAULT_FONT_NAME);
    text_flags = defaults.text_flags;
    justification = 0;
    if (!file.read_int(placement.x) || !file.read_int(placement.y) || !file.read_short(placement.rotation) ||
        !file.read_short(placement.mirror_flags) || !file.read_int(height) || !file.read_int(width))
        return 0;
    if (file.version() >= 210) {
        int32_t code = 0;
        if (!file.read_int(code) || code < 0 || code > 0xFFFF) return 0;
        justification = static_cast<uint16_t>(code);
    }
    char string[TEXT_MAX + 1];
    if (!file.read_quoted(string, TEXT_MAX)) return 0;
    set_string(string);
    return 1;
}

void GTEXT::write_text(REGIONWRITER& file) const {
    file.printf("TEXT %d %d %d %d %d %d %d ", placement.x, placement.y, placement.rotation,
                placement.mirror_flags, height, width, justification);
    file.write_quoted(text);
    file.printf("\n");
}

void GTEXT::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    if (shape_kind == SHAPE_OCCUPANCY) return;
    BOX box;
    text_extent(box, text_style(), justification, text);
    if (box.is_empty()) return;
    TRANSFORM placed = placement;
    placed.compose(t);
    shapes.add(new CLEARRECT(shape_kind, nullptr, layers, box, placed, 1, 0));
}
