/*
 * Keeps a measured line, the barb points of its arrowheads and its length label in step with each
 * other. The end points, arrow sizes, format and unit are the inputs; update_text derives the
 * barbs and the label text from them, and drawing, bounds and clearance use the stored results
 * without recomputing them. Code that changes an input therefore has to call update_text
 * afterwards, as moving, handle dragging and unit changes do here. Loading differs for the text:
 * the barbs are recomputed, but the saved label is put back.
 */
#include "layout/dimension.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/drawmode.h"
#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/numformat.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/segment.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/units.h"
#include "layout/clearseg.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/layerpen.h"
#include "layout/layouthooks.h"
#include "output/cformat.h"
#include "output/dvc.h"

namespace {
constexpr double PI = 3.14159265358979323846;

int32_t round_coord(double v) {
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(std::lround(v));
}
} // namespace

DIMENSION::DIMENSION() {
    line_style.init_line(0, 0);
    line_style.flags |= GSTYLE::ATTACH;
    line_style.resolve(first_graphic_style());
    take_text_parent(label.style, design_text_style(DIMENSION_TEXT_STYLE));
}

// Delegating first gives the styles, arrow sizes and format their values before update_text uses
// them to build the barbs and centre the label.
DIMENSION::DIMENSION(LAYERSET layer, POINT from, POINT to) : DIMENSION() {
    layers = layer;
    start = from;
    end = to;
    update_text(1);
}

int16_t DIMENSION::direction() const {
    // Widened before subtracting: from -2000000000 to 2000000000 the difference is 4000000000,
    // which would overflow int32_t.
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    if (dx == 0 && dy == 0) return 0;
    long tenths = std::lround(std::atan2(dy, dx) * 1800.0 / PI);
    tenths %= 3600;
    // atan2 answers between -180 and 180 degrees, so a line pointing along negative y arrives as
    // -900 and becomes 2700.
    if (tenths < 0) tenths += 3600;
    return static_cast<int16_t>(tenths);
}

// Codes work in either case. For a length of 2540000, "%T" gives 1000, "%I" gives 1 and "%M" gives
// 25.4. An unknown code is copied as typed, with its percent sign, and a percent sign that ends
// the format stays as plain text.
std::string DIMENSION::format_length(double length) const {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
        ++p;
        switch (code) {
        case 'A':
            out += c_format("%g%s", length / unit, unit_name(unit));
            break;
        case 'B': {
            char text[NUMBER_TEXT_SIZE];
            out += format_coord(round_coord(length), nullptr, 1, text, sizeof text);
            break;
        }
        case 'M':
            out += c_format("%g", length / static_cast<double>(LENGTH_MM));
            break;
        case 'C':
            out += c_format("%g", length / 1000000.0);
            break;
        case 'T':
            out += c_format("%g", length / static_cast<double>(LENGTH_MIL));
            break;
        case 'I':
            out += c_format("%g", length / static_cast<double>(LENGTH_INCH));
            break;
        case '%':
            out += '%';
            break;
        default:
            out += '%';
            out += *p;
            break;
        }
    }
    return out;
}

void DIMENSION::update_text(int reposition) {
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Each arrowhead: along the line towards the other end, then square to it on either side.
    for (int k = 0; k < 2; ++k) {
        const POINT tip = k == 0 ? start : end;
        const int32_t flag = k == 0 ? start_arrow : end_arrow;
        // Without an arrowhead both barbs collapse onto the tip, so get_bounds can include all
        // four points regardless. The length test also prevents the division by zero below.
        if (!flag || length == 0) {
            arrows[2 * k] = arrows[2 * k + 1] = tip;
            continue;
        }
        // The unit vector points from this tip into the line. With start (0,0), end (1000000,0)
        // and both arrow sizes 127000, the start's barbs are (127000,127000) and (127000,-127000);
        // arrow_width is thus the offset to each side, not the full spread.
        const double ux = (k == 0 ? dx : -dx) / length, uy = (k == 0 ? dy : -dy) / length;
        const double bx = tip.x + ux * arrow_length, by = tip.y + uy * arrow_length;
        arrows[2 * k] = {round_coord(bx - uy * arrow_width), round_coord(by + ux * arrow_width)};
        arrows[2 * k + 1] = {round_coord(bx + uy * arrow_width), round_coord(by - ux * arrow_width)};
    }
    label.set_text(format_length(length).c_str());
    if (reposition) {
        const POINT mid{round_coord((static_cast<double>(start.x) + end.x) / 2),
                        round_coord((static_cast<double>(start.y) + end.y) / 2)};
        label.set_placement(TRANSFORM{mid.x, mid.y, direction(), 0}, label.flags);
    }
}

// The label wins over the line and reports distance 0. The line counts only when it is at least as
// near as the distance passed in, so a caller can carry the best distance from object to object;
// on a miss it is left unchanged.
int DIMENSION::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    if (label_at(layer, x, y) != nullptr) {
        distance = 0;
        return 4;
    }
    const int32_t d = SEGMENT{start, end}.distance_to({x, y});
    if (layer.intersects(layers) && distance >= d) {
        distance = d;
        return 1;
    }
    return 0;
}

LABEL* DIMENSION::label_at(LAYERSET layer, int32_t x, int32_t y) {
    return layer.intersects(layers) && label.hit_test({x, y}) ? &label : nullptr;
}

int DIMENSION::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    selection_class = SELECT_DIMENSION;
    layer_set = layers;
    return 1;
}

int DIMENSION::get_placement(TRANSFORM& out) {
    out = {round_coord((static_cast<double>(start.x) + end.x) / 2),
           round_coord((static_cast<double>(start.y) + end.y) / 2), direction(), 0};
    return 1;
}

int DIMENSION::get_handles(PTRARRAY& handles) {
    for (int i = 0; i < 2; ++i) {
        auto* h = new EDITHANDLE;
        // The index is what move_handle uses to choose the end point: 0 is the start, 1 the end.
        h->index = i;
        h->position = i == 0 ? start : end;
        h->colour = edithandle_end_colour;
        h->cursor = CURSOR_SIZEALL;
        handles.insert(h, -1);
    }
    return 1;
}

int DIMENSION::move_handle(EDITHANDLE& handle) {
    if (handle.index != 0 && handle.index != 1) return 0;
    (handle.index == 0 ? start : end) = handle.position;
    // The label stays where it is while an end is dragged; only its text and the barbs follow the
    // new length.
    update_text(0);
    erase_pending = dirty = 1;
    return 1;
}

void DIMENSION::duplicate(int32_t dx, int32_t dy) {
    auto* copy = new DIMENSION();
    copy->locked = locked;
    copy->layers = layers;
    copy->start = start;
    copy->end = end;
    copy->start_arrow = start_arrow;
    copy->end_arrow = end_arrow;
    copy->arrow_length = arrow_length;
    copy->arrow_width = arrow_width;
    copy->line_style = line_style;
    std::memcpy(copy->format, format, sizeof format);
    copy->label = label;
    std::memcpy(copy->arrows, arrows, sizeof arrows);
    copy->unit = unit;
    // Comes after all the fields are copied, because move_by calls update_text, which reads the
    // copy's own points, format and unit.
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

int DIMENSION::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    start.transform(t);
    end.transform(t);
    label.transform(t, 1);
    // A plain shift keeps the label's offset from the line. A real turn or a mirror puts it back
    // on the middle along the new direction: rotation 900 does so, while 3600 is a whole turn and
    // does not.
    update_text(t.rotation % 3600 != 0 || (t.mirror_flags & 3) != 0);
    return 1;
}

int DIMENSION::apply_graphic_style(const GSTYLE& style) {
    line_style = style;
    dirty = erase_pending = 1;
    return 1;
}

void DIMENSION::set_units(int32_t new_unit) {
    // The unit is the divisor of the "%A" code, so zero and negative values are refused; an
    // unchanged unit causes no redraw.
    if (new_unit == unit || new_unit <= 0) return;
    unit = new_unit;
    update_text(0);
    dirty = erase_pending = 1;
}

BOX& DIMENSION::get_bounds(BOX& out, int) {
    out = BOX::from_corners(start, end);
    for (const POINT& p : arrows)
        out.extend(p);
    out.unite(label.bounds());
    // Half the pen width is added last, since the points gathered so far lie on the centre of the
    // strokes.
    out.inflate(line_style.width / 2);
    return out;
}

void DIMENSION::draw_top_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    const int32_t colour = layers.colour(mode);
    if (start == end || colour == -1) return;
    const int32_t pen = layer_pen_colour(layers, mode);
    // These two modes get just a thin line between the end points, without arrowheads, centre
    // circle or label.
    if (m == DRAW_FIXED || m == DRAW_OUTLINE_VIEW) {
        GSTYLE thin;
        thin.init_line(colour & 0xFFFFFF, 0);
        device.draw_line(start.x, start.y, end.x, end.y, thin, pen);
        return;
    }
    if (m >= DRAW_RESIST && m <= DRAW_MECHANICAL) return;
    device.draw_line(start.x, start.y, end.x, end.y, line_style, pen);
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? start_arrow : end_arrow)) continue;
        const POINT tip = k == 0 ? start : end;
        for (int side = 0; side < 2; ++side)
            device.draw_line(tip.x, tip.y, arrows[2 * k + side].x, arrows[2 * k + side].y, line_style, pen);
    }
    const POINT mid{round_coord((static_cast<double>(start.x) + end.x) / 2),
                    round_coord((static_cast<double>(start.y) + end.y) / 2)};
    device.draw_circle(mid.x, mid.y, arrow_width / 4, line_style, pen);
    label.draw(device, mode, colour, 0);
}

int DIMENSION::edit_properties(LAYERSET layer, int32_t x, int32_t y) {
    return layout_hooks()->edit_object_properties(*this, layer, x, y);
}

void DIMENSION::refresh_text_styles() {
    // Looks the entry up again by name; if the table lacks it, the label keeps its present style.
    take_text_parent(label.style, design_text_style(DIMENSION_TEXT_STYLE));
    update_text(0);
}

int DIMENSION::read_region(REGIONREADER&) {
    // The dimension line of region files comes with the region file reader.
    return 0;
}

void DIMENSION::write_region(REGIONWRITER&) {}

void DIMENSION::write_binary(STREAM& stream) {
    // The leading 6 is not read by read_binary, so it must be consumed before that call. The
    // fields after it have to stay in the order in which read_binary takes them.
    stream.putc(6);
    stream_write_int32(stream, static_cast<int32_t>(layers.value));
    write_point(stream, start);
    write_point(stream, end);
    stream.putc(start_arrow ? 1 : 0);
    stream.putc(end_arrow ? 1 : 0);
    write_coord(stream, arrow_length);
    write_coord(stream, arrow_width);
    line_style.write(stream);
    stream_write_string(format, stream);
    label.write_binary(stream);
}

void DIMENSION::read_binary(STREAM& stream) {
    int32_t layer_value = 0, length = 0, width = 0;
    POINT a{0, 0}, b{0, 0};
    if (!stream_read_int32(stream, &layer_value) || !read_point(stream, a) || !read_point(stream, b))
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged dimension record.");
    const int first = stream.getc(), second = stream.getc();
    // Everything is read into locals, and members are assigned only after the label has been read,
    // so a damaged record is reported before this dimension changes.
    GSTYLE style = line_style;
    LABEL text = label;
    char format_text[256];
    if (first < 0 || second < 0 || !read_coord(stream, length) || !read_coord(stream, width) ||
        !style.read(stream, &graphic_styles))
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged dimension record.");
    stream_read_string(format_text, stream);
    if (!text.read_binary(stream)) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged dimension record.");
    layers = LAYERSET(static_cast<uint32_t>(layer_value));
    start = a;
    end = b;
    start_arrow = first != 0;
    end_arrow = second != 0;
    arrow_length = length;
    arrow_width = width;
    line_style = style;
    std::memset(format, 0, sizeof format);
    str_copy_limited(format, format_text, FORMAT_MAX);
    label = text;
    // The label keeps the text it was saved with; the arrowheads follow the points.
    const LABEL kept = label;
    update_text(0);
    label = kept;
}

void DIMENSION::add_clearance_shapes(SHAPELIST& shapes) {
    // Off copper nothing is added. Otherwise the line and two barbs per enabled arrowhead make up
    // to five segments, followed by the label's shapes.
    if (!layers.intersects(LAYERSET(LAYERSET_ALL_COPPER))) return;
    const int32_t w = line_style.width;
    shapes.add(new CLEARSEG(SHAPE_GRAPHIC, nullptr, layers, SEGMENT{start, end}, w));
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? start_arrow : end_arrow)) continue;
        const POINT tip = k == 0 ? start : end;
        for (int side = 0; side < 2; ++side)
            shapes.add(new CLEARSEG(SHAPE_GRAPHIC, nullptr, layers, SEGMENT{tip, arrows[2 * k + side]}, w));
    }
    label.add_clearance_shapes(layers, shapes);
}
