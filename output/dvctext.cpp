// Text on a device: placement, justification and markings, vector text from the stroke font,
// overlines, and font text rendered into a raster for devices that only draw lines.
#include <cmath>
#include <cstring>
#include <string>

#include "core/exactmath.h"
#include "core/geometry.h"
#include "core/transform.h"
#include "output/dvc.h"
#include "output/dvcgraphics.h"
#include "output/textstyle.h"
#include "output/vectorfont.h"

namespace {

// The text without its markings, and the attribute of each character kept; any is set when
// a marking was found (the attributes are then passed on).
struct MARKEDTEXT {
    std::string text;
    // One byte for each character of text when a marking mode is on, and empty otherwise; bit 7
    // marks a character to be overlined.
    std::string attributes;
    bool any = false;
};

// Bit-7 marking wins if both modes are set. Null text gives an empty result, and plain text is
// copied without attributes.
MARKEDTEXT remove_markings(const char* text, int justification) {
    MARKEDTEXT out;
    if (text == nullptr) return out;
    if (justification & JUST_MARKED_BIT7) {
        for (const char* p = text; *p; ++p) {
            const auto ch = static_cast<unsigned char>(*p);
            // The text gets the low seven bits and the attribute the whole byte: 0xC1 becomes the
            // letter A with attribute 0xC1.
            out.text += static_cast<char>(ch & 0x7F);
            out.attributes += static_cast<char>(ch);
            if (ch & 0x80) out.any = true;
        }
    } else if (justification & JUST_MARKED_DOLLAR) {
        // A single dollar switches the marking for what follows and is dropped itself. "A$B$C"
        // gives the text ABC with the attributes 0x21, 0xA1 and 0x21.
        unsigned char attribute = 0x21;
        for (const char* p = text; *p; ++p) {
            // The pair is tested before the single sign, as it stands for one literal dollar;
            // otherwise it would switch the marking twice and vanish.
            if (*p == '$' && p[1] == '$') {
                out.text += '$';
                out.attributes += static_cast<char>(attribute);
                ++p;
            } else if (*p == '$') {
                attribute ^= 0x80; // 0x21 <-> 0xA1
                out.any = true;
            } else {
                out.text += *p;
                out.attributes += static_cast<char>(attribute);
            }
        }
    } else {
        out.text = text;
    }
    return out;
}

} // namespace

FONTRECORD font_record(const TEXTSTYLE& style, uint8_t quality) {
    FONTRECORD f;
    f.weight = (style.flags & TEXTSTYLE::BOLD) ? 900 : 400;
    f.italic = (style.flags & TEXTSTYLE::ITALIC) ? 1 : 0;
    f.underline = (style.flags & TEXTSTYLE::UNDERLINE) ? 1 : 0;
    f.strike_out = (style.flags & TEXTSTYLE::STRIKEOUT) ? 1 : 0;
    f.quality = quality;
    const char* face = (style.flags & TEXTSTYLE::DEFAULT) ? VECTOR_FONT_NAME : style.font;
    // Copies at most one byte less than the field holds and writes no terminator, so the name's
    // end relies on face starting out zeroed.
    std::memcpy(f.face, face, strnlen(face, sizeof f.face - 1));
    return f;
}

// Builds the turn, size and flip of the text without any shift. A height of 200 without turn or
// mirroring gives m11 = 1.85 and m22 = -1.85.
DVCMATRIX text_space_matrix(int32_t height, int rot, int mir) {
    const double l = (height / 100) * 0.925;
    double c, s;
    cos_sin(rot, c, s);
    DVCMATRIX m;
    m.m11 = static_cast<float>(l * c);
    m.m12 = static_cast<float>(l * s);
    m.m21 = static_cast<float>(l * s);
    m.m22 = static_cast<float>(-l * c);
    // Mirror bit 1 reverses the direction the text runs in, the first row; bit 2 reverses its
    // height, the second row.
    if (mir & 1) {
        m.m11 = -m.m11;
        m.m12 = -m.m12;
    }
    if (mir & 2) {
        m.m21 = -m.m21;
        m.m22 = -m.m22;
    }
    return m;
}

// Gives the text's box relative to its anchor at zero. The size is the character count times the
// width unless the platform can measure the font, in which case its answer replaces both
// dimensions.
void text_extent(BOX& out, const TEXTSTYLE& style, int justification, const char* text) {
    const MARKEDTEXT t = remove_markings(text, justification);
    int64_t w = static_cast<int64_t>(t.text.size()) * style.width;
    int64_t h = style.height;
    const DVCGRAPHICS* g = dvc_graphics();
    float mw = 0, mh = 0;
    if (!style.is_vector_font() && g != nullptr && g->text_size != nullptr &&
        g->text_size(font_record(style), t.text.c_str(), &mw, &mh)) {
        w = static_cast<int64_t>(std::ceil(static_cast<double>(mw) * style.height / 100 * 0.925));
        h = static_cast<int64_t>(std::ceil(static_cast<double>(mh) * style.height / 100 * 0.925));
    }
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The vertical bits choose where the anchor lies, and middle wins over top. A height of 101 in
    // the middle gives -50 to 51, so the full height is kept when halving is uneven.
    switch (justification & 0x0C) {
    case JUST_TOP:
        y1 -= h;
        break;
    case JUST_MIDDLE:
    case JUST_MIDDLE | JUST_TOP:
        y1 -= h / 2;
        y2 = y1 + h;
        break;
    default:
        y2 += h;
    }
    switch (justification & 0x03) {
    case JUST_RIGHT:
        x1 -= w;
        break;
    case JUST_CENTRE:
    case JUST_CENTRE | JUST_RIGHT:
        x1 -= w / 2;
        x2 = x1 + w;
        break;
    default:
        x2 += w;
    }
    out = BOX::raw(clamp32(x1), clamp32(y1), clamp32(x2), clamp32(y2));
}

// Strips the markings, finds the anchor offset, maps the position and hands over to text. A colour
// of -1, a missing style or an invisible one draws nothing.
void DVC::draw_text(const TEXTPLACEMENT& t) {
    if (t.colour == -1 || t.style == nullptr || !t.style->is_visible()) return;
    const TEXTSTYLE& style = *t.style;
    // A stroke width of -1 asks for a tenth of the height: 50 gives 5.
    const int32_t stroke = t.stroke_width == -1 ? style.height / 10 : t.stroke_width;
    int rot = t.rotation, mir = t.mirror, just = t.justification;
    if (readable_text) {
        // Mirrored by the device's own flags and drawn with them, the text reads normally;
        // its justification turns the other way where the text now runs the other way.
        TRANSFORM placed{t.x, t.y, t.rotation, t.mirror};
        placed.mirror(mirror);
        int h = just & 0x03, v = just & 0x0C;
        // Left is the absence of the right bit, so the exclusive or exchanges the two; the
        // vertical bits work the same way.
        if (placed.mirror_flags & 1) h ^= JUST_RIGHT;
        if (placed.mirror_flags & 2) v ^= JUST_TOP;
        // On centred text the exchange may have set the right bit; it is cleared, leaving one form
        // for centred, and likewise for middle.
        if (h & JUST_CENTRE) h &= ~JUST_RIGHT;
        if (v & JUST_MIDDLE) v &= ~JUST_TOP;
        // The other bits are kept because the marking modes are among them and remove_markings
        // reads them next.
        just = (just & ~0x0F) | h | v;
        rot = placed.rotation;
        mir = mirror;
    }
    const MARKEDTEXT marked = remove_markings(t.text, just);
    POINT offset{0, 0};
    // Measured without the markings, which take no room. This also has to run before text, as it
    // stores the justification that text later gives to text_font.
    just = text_box(style, just, marked.text.c_str(), offset);
    // The offset is in the text's own frame, so it is mirrored and turned with the text before
    // being moved to its position.
    offset.place({t.x, t.y}, rot, mir);
    POINT at;
    map_point(at, offset.x, offset.y);
    text(at, rot, mir, marked.text.c_str(), marked.any ? marked.attributes.c_str() : nullptr, style, stroke,
         t.colour);
}

// Stroke text is justified here by an offset. Font text gets none, because text_font applies the
// justification itself.
int DVC::text_box(const TEXTSTYLE& style, int just, const char* text, POINT& offset) {
    justification = just;
    if (style.is_vector_font() || !font_text) {
        const int64_t w = static_cast<int64_t>(text != nullptr ? std::strlen(text) : 0) * style.width;
        justify(style.height, clamp32(w), just, offset);
    } else {
        offset = {0, 0};
    }
    return just;
}

// Offsets are worked out negated first, then halved towards zero: a centred width of 101 gives
// -50, the same as the left edge in text_extent.
void DVC::justify(int32_t height, int32_t width, int just, POINT& offset) {
    switch (just & 0x03) {
    // Sizes from a damaged file may be the most negative value, whose negation overflows.
    case JUST_RIGHT:
        offset.x = clamp32(-static_cast<int64_t>(width));
        break;
    case JUST_CENTRE:
    case JUST_CENTRE | JUST_RIGHT:
        offset.x = clamp32(-static_cast<int64_t>(width) / 2);
        break;
    default:
        offset.x = 0;
    }
    switch (just & 0x0C) {
    case JUST_TOP:
        offset.y = clamp32(-static_cast<int64_t>(height));
        break;
    case JUST_MIDDLE:
    case JUST_MIDDLE | JUST_TOP:
        offset.y = clamp32(-static_cast<int64_t>(height) / 2);
        break;
    default:
        offset.y = 0;
    }
}

void DVC::text(POINT p, int rot, int mir, const char* str, const char* attributes, const TEXTSTYLE& style,
               int32_t stroke_width, int32_t colour) {
    // With the pen flag the low 24 bits are the colour; otherwise the style's own colour is used.
    const int32_t c = masked((colour & DVC_COLOUR_PEN) ? colour & 0xFFFFFF : style.colour);
    // This must stay the same test as in text_box, or the justification would be applied twice or
    // not at all.
    if (style.is_vector_font() || !font_text)
        text_vector(p, rot, mir, style.height, style.width, stroke_width, str, attributes, c);
    else
        text_font(p, rot, mir, str, attributes, style, justification, c);
}

// Mirrors before turning, as the result depends on the order. The offset is scaled as a size,
// without the device's origin, which base already contains.
POINT DVC::text_point(POINT q, POINT base, int rotation, int mirror) {
    q.mirror(mirror);
    q.rotate(rotation);
    POINT d;
    map_size(d, q.x, q.y);
    return POINT{clamp32(static_cast<int64_t>(base.x) + d.x), clamp32(static_cast<int64_t>(base.y) + d.y)};
}

// Each character's origin is placed from the running cursor relative to p, so rounding does not
// add up along the line; its strokes are then placed relative to that origin.
void DVC::text_vector(POINT p, int rot, int mir, int32_t height, int32_t width, int32_t stroke_width,
                      const char* str, const char* attributes, int32_t colour) {
    if (str == nullptr) return;
    const int32_t sw_x = scale_x_size(stroke_width), sw_y = scale_y_size(stroke_width);
    const int32_t c = masked(colour);
    auto place = [&](POINT q, POINT base) { return text_point(q, base, rot, mir); };
    // Text too small to see becomes one pixel per character where the device can set pixels.
    const bool dots_only = set_pixel_fn != nullptr && !is_visible_size(width, height);
    POINT cursor{0, 0};
    VECTORSTROKE strokes[VECTOR_GLYPH_MAX_STROKES];
    for (const char* s = str; *s; ++s) {
        const POINT origin_point = place(cursor, p);
        cursor.x = clamp32(static_cast<int64_t>(cursor.x) + width);
        if (dots_only) {
            set_pixel(origin_point, c);
            continue;
        }
        const int n = vector_glyph_strokes(static_cast<unsigned char>(*s), width, height, strokes);
        for (int i = 0; i < n; ++i)
            wide_line({place(strokes[i].a, origin_point), place(strokes[i].b, origin_point)}, sw_x, sw_y, c);
    }
    if (attributes != nullptr)
        text_overline(p, rot, mir, height, width, stroke_width, str, attributes, colour);
}

void DVC::text_overline(POINT p, int rot, int mir, int32_t height, int32_t width, int32_t stroke_width,
                        const char* str, const char* attributes, int32_t colour) {
    if (str == nullptr || attributes == nullptr) return;
    const int32_t sw_x = scale_x_size(stroke_width), sw_y = scale_y_size(stroke_width);
    const int32_t c = masked(colour);
    auto place = [&](int64_t x, int64_t y) { return text_point(POINT{clamp32(x), clamp32(y)}, p, rot, mir); };
    // Reading stops at the shorter of the two strings, so neither is read past its end.
    const size_t n = std::min(std::strlen(str), std::strlen(attributes));
    for (size_t i = 0; i < n;) {
        if ((static_cast<unsigned char>(attributes[i]) & 0x80) == 0) {
            ++i;
            continue;
        }
        // A run of marked characters shares one line. With a width of 10 and characters 1 and 2
        // marked, it goes from 10 to 29; the one taken off keeps it out of the next character's
        // cell.
        const size_t first = i;
        while (i < n && (static_cast<unsigned char>(attributes[i]) & 0x80))
            ++i;
        wide_line({place(static_cast<int64_t>(width) * static_cast<int64_t>(first), height),
                   place(static_cast<int64_t>(width) * static_cast<int64_t>(i) - 1, height)},
                  sw_x, sw_y, c);
    }
}

void DVC::text_font(POINT p, int rot, int mir, const char* str, const char* attributes,
                    const TEXTSTYLE& style, int just, int32_t colour) {
    const DVCGRAPHICS* g = dvc_graphics();
    // The raster route needs all four of these functions; if one is absent the stroke font is
    // used.
    const bool rasterise = g != nullptr && g->raster_begin != nullptr && g->raster_end != nullptr &&
                           g->draw_text != nullptr && g->get_pixel != nullptr;
    // The text's box at its world position, grown by half the height, on the device.
    BOX area;
    int32_t w = 0, h = 0;
    HDC raster_context = nullptr;
    if (rasterise) {
        POINT world;
        // Back to world units, because text_extent and the style's height are in them; the
        // finished box is mapped to the device again below.
        unmap_point(world, p.x, p.y);
        BOX extent;
        text_extent(extent, style, just, str);
        extent.transform(TRANSFORM{world.x, world.y, static_cast<int16_t>(rot), static_cast<int16_t>(mir)});
        extent.inflate(style.height / 2);
        POINT a, b;
        map_point(a, extent.x1, extent.y1);
        map_point(b, extent.x2, extent.y2);
        area = BOX::from_corners(a, b);
        raster_context = open_raster(area, w, h);
    }
    if (raster_context == nullptr) {
        // Without the platform's graphics (or a raster from them) the text is drawn in the
        // stroke font, justified the same way, so that it is there and of the right size.
        POINT offset;
        const int64_t advance = static_cast<int64_t>(str != nullptr ? std::strlen(str) : 0) * style.width;
        // text_box left font text without an offset, so it is supplied here, mirrored and turned
        // as text_point does.
        justify(style.height, clamp32(advance), just, offset);
        offset.mirror(mir);
        offset.rotate(rot);
        POINT d;
        map_size(d, offset.x, offset.y);
        text_vector({clamp32(static_cast<int64_t>(p.x) + d.x), clamp32(static_cast<int64_t>(p.y) + d.y)}, rot,
                    mir, style.height, style.width, style.height / 10, str, attributes, colour);
        return;
    }
    // Device units per raster pixel, at least one since they are divisors below.
    const int32_t sx = std::max<int32_t>(1, raster_step.x), sy = std::max<int32_t>(1, raster_step.y);

    const DVCMATRIX text_matrix = text_space_matrix(style.height, rot, mir);
    DVCMATRIX to_raster;
    device_matrix(0, to_raster);
    // Elements that produce x are divided by the x step, those that produce y by the y step, which
    // takes device units to raster pixels.
    to_raster.m11 /= static_cast<float>(sx);
    to_raster.m21 /= static_cast<float>(sx);
    to_raster.m12 /= static_cast<float>(sy);
    to_raster.m22 /= static_cast<float>(sy);
    // Replaces the shift with the anchor's place inside the raster: 200 units from the area's edge
    // at a step of 4 is pixel 50.
    to_raster.dx = static_cast<float>(static_cast<double>(p.x - area.x1) / sx);
    to_raster.dy = static_cast<float>(static_cast<double>(p.y - area.y1) / sy);
    g->draw_text(raster_context, combine_matrices(text_matrix, to_raster), font_record(style), just, str,
                 attributes, 0xC0C0C0);
    // The final colour is given here, not when the text is drawn into the raster. raster_end has
    // to follow, as the context is still being used.
    raster(raster_context, area.x1, area.y1, w, h, colour);
    g->raster_end(raster_context);
}
