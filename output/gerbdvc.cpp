/*
 * Turns drawing calls into Gerber text in an archive entry. A shape method asks for an aperture,
 * which goes through a key cache and then the shared list, and gets back an index while apertures
 * are being defined or -1 once drawing. define_aperture acts on the index alone, and move_to,
 * draw_to and flash_at write only while drawing, so the same calls serve both passes. The selected
 * aperture and the last position are remembered to leave out repeated commands. begin_page has to
 * come first for each file, since it resets this state.
 */
#include "output/gerbdvc.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "core/numformat.h"
#include "core/polygon.h"
#include "core/units.h"
#include "core/ziparchive.h"
#include "output/cformat.h"

namespace {

const char* kind_text(int flash) {
    return flash ? "FLASH" : "DRAW";
}

// The product is formed in double, so a large size times 254 cannot overflow: 100 device units
// give 100 * 254 / 2540000 = 0.0100 inch.
double inches(int32_t size, int32_t scale) {
    return static_cast<double>(size) * scale / static_cast<double>(LENGTH_INCH);
}

// An ellipse of the two sizes about (0, 0) as a polygon whose edges stay within a device
// unit of the curve.
POLYGON ellipse_polygon(int32_t size_x, int32_t size_y) {
    const double a = std::fabs(size_x / 2.0), b = std::fabs(size_y / 2.0);
    const double r = std::max({a, b, 1.0});
    // A chord of n equal ones strays r * (1 - cos(pi / n)) from a circle of radius r; setting that
    // to one unit gives n. For r = 500 this is 50.
    int n = static_cast<int>(std::ceil(std::numbers::pi / std::acos(std::max(-1.0, 1.0 - 1.0 / r))));
    // Rounding up to a multiple of four puts vertices on both axes, so the full width and height
    // are kept: 50 becomes 52. Tiny shapes still get 16 corners.
    n = std::clamp((n + 3) / 4 * 4, 16, 720);
    POLYGON out;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        out.push({static_cast<int32_t>(std::lround(a * std::cos(t))),
                  static_cast<int32_t>(std::lround(b * std::sin(t)))});
    }
    return out;
}

} // namespace

GERBDVC::GERBDVC(APERTURELIST& apertures, int extended, double div, ZIPARCHIVE& archive)
    : DVC(nullptr, thin_line_cb, wide_line_cb, div), archive_(archive), apertures_(apertures),
      extended_(extended) {
    set_resolution(10000, 10000, 0, 1, 1);
    font_text = 1;
    device_kind = 2;
    set_line_width_class(2);
    set_rotation(1, 1, 1, 0, 0);
}

// Must not change between the two passes of a file: the thin aperture would then be selected in
// the second without having been defined in the first. Any value but 0, 1 and 2 gives the finest
// class.
void GERBDVC::set_line_width_class(int line_class) {
    switch (line_class) {
    case 0:
        pen_width = 20320;
        thin_aperture_ = 10 * LENGTH_MIL;
        break;
    case 1:
        pen_width = 10160;
        thin_aperture_ = 5 * LENGTH_MIL;
        break;
    case 2:
        pen_width = 2 * LENGTH_MIL;
        thin_aperture_ = 6350;
        break;
    default:
        pen_width = LENGTH_MIL;
        thin_aperture_ = 3175;
    }
}

// Maps indexes to codes without overlap: 0-9 to 10-19, 10-11 to 70-71, 12-21 to 20-29, 22-23 to
// 72-73, 24-63 to 30-69, and from 64 on to 74 and up.
int32_t GERBDVC::d_code(int32_t i) {
    if (i < 10) return i + 10;
    if (i < 12) return i + 60;
    if (i < 22) return i + 8;
    if (i < 24) return i + 50;
    if (i < 64) return i + 6;
    return i + 10;
}

// ---- Output ----

void GERBDVC::write_text(const std::string& text) {
    archive_.write(text.data(), text.size());
}

void GERBDVC::put_command(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = c_vformat(format, args);
    va_end(args);
    write_text(text + "*\r\n");
}

void GERBDVC::put_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = c_vformat(format, args);
    va_end(args);
    write_text(text + "\r\n");
}

void GERBDVC::coordinate(char code, POINT p) {
    // A coordinate beyond the limit is counted but still written as it is.
    if (std::llabs(p.x) > FORMAT_LIMIT || std::llabs(p.y) > FORMAT_LIMIT) ++out_of_range_;
    // The longest text is 30 characters: two letters, two signed numbers of up to 11 and the six
    // closing characters.
    char text[40];
    char* at = text;
    *at++ = 'X';
    at = put_decimal(at, p.x, 0, true);
    *at++ = 'Y';
    at = put_decimal(at, p.y, 0, true);
    for (char c : {'D', '0', code, '*', '\r', '\n'})
        *at++ = c;
    archive_.write(text, static_cast<size_t>(at - text));
}

void GERBDVC::move_to(POINT p) {
    if (!drawing()) return;
    // A line that starts where the last one ended needs no move, so a polyline is written as one
    // move and a run of draws.
    if (position_known_ && p == last_) return;
    coordinate('2', p);
    last_ = p;
    position_known_ = true;
}

void GERBDVC::draw_to(POINT p) {
    if (!drawing()) return;
    coordinate('1', p);
    last_ = p;
    position_known_ = true;
}

void GERBDVC::flash_at(POINT p) {
    if (!drawing()) return;
    coordinate('3', p);
    // Forces the next move_to to be written, even one to the flashed point.
    position_known_ = false;
}

// ---- Apertures ----

size_t GERBDVC::KEYHASH::operator()(const KEY& k) const {
    // Multiplying after each field makes their order count, so 10 by 20 and 20 by 10 normally hash
    // apart. A clash costs only time, as KEY's equality decides.
    uint64_t h = static_cast<uint64_t>(k.shape) * 0x9E3779B97F4A7C15ull;
    for (int32_t v : {k.width, k.height, k.scale, k.flash, k.unit})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 31));
}

int32_t GERBDVC::index_of(const std::string& text) {
    // Cut to the stored size before the search, so that an overlong text finds its own entry again
    // instead of being appended each time.
    char description[APERTURE::DESCRIPTION_SIZE] = {};
    std::strncpy(description, text.c_str(), sizeof description - 1);
    for (int32_t i = 0; i < apertures_.count(); ++i)
        if (std::strcmp(apertures_[i]->description, description) == 0) return i;
    auto* a = new APERTURE;
    std::memcpy(a->description, description, sizeof description);
    // The count before the insertion is the index the appended aperture gets, and its code follows
    // from that index.
    const int32_t index = apertures_.count();
    a->code = d_code(index);
    apertures_.insert(a, -1);
    return index;
}

int32_t GERBDVC::select_index(int32_t index) {
    if (drawing()) {
        if (index != current_) {
            char text[24] = "G54D";
            char* end = put_decimal(text + 4, apertures_[index]->code, 2, false);
            for (char c : {'*', '\r', '\n'})
                *end++ = c;
            archive_.write(text, static_cast<size_t>(end - text));
            current_ = index;
        }
        // The -1 makes define_aperture do nothing, so callers can pass this result straight on in
        // either pass.
        return -1;
    }
    return index;
}

int32_t GERBDVC::select_aperture(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = c_vformat(format, args);
    va_end(args);
    return select_index(index_of(text));
}

int32_t GERBDVC::aperture(SHAPE shape, int32_t width, int32_t height, int32_t scale, int flash) {
    // The flash flag is reduced to 0 or 1 so that every nonzero value finds the same entry.
    const KEY key{shape, width, height, scale, flash ? 1 : 0, output_unit()};
    auto known = known_.find(key);
    // The list is the run's: an index beyond it (a list emptied meanwhile) is asked anew.
    if (known != known_.end() && known->second < apertures_.count()) return select_index(known->second);
    char w[NUMBER_TEXT_SIZE], h[NUMBER_TEXT_SIZE];
    format_coord(width, nullptr, scale, w, sizeof w);
    format_coord(height, nullptr, scale, h, sizeof h);
    std::string text;
    switch (shape) {
    case SHAPE::CIRCLE:
        // The padding of 42 equals the 20 + 2 + 20 of the two-size forms, so FLASH or DRAW starts
        // in the same column for all shapes.
        text = c_format("CIRCLE\tD=%-42s%s", w, kind_text(flash));
        break;
    case SHAPE::SQUARE:
        text = c_format("SQUARE\tS=%-42s%s", w, kind_text(flash));
        break;
    case SHAPE::OBROUND:
        text = c_format("DIL\tW=%-20sH=%-20s%s", w, h, kind_text(flash));
        break;
    case SHAPE::RECT:
        text = c_format("SMT\tW=%-20sH=%-20s%s", w, h, kind_text(flash));
        break;
    }
    const int32_t index = index_of(text);
    // Two keys may share an index when their descriptions read alike, for instance one size given
    // in different scales.
    known_[key] = index;
    return select_index(index);
}

void GERBDVC::define_aperture(int32_t index, const char* format, ...) {
    // The index test has to precede the list access, because -1 arrives here on every call made
    // while drawing.
    if (!extended_ || pass_ != 0 || index < 0) return;
    APERTURE* a = apertures_[index];
    if (a == nullptr || a->defined) return;
    va_list args;
    va_start(args, format);
    const std::string body = c_vformat(format, args);
    va_end(args);
    // A circle of 100 device units at index 0 gives "%ADD10C,0.0100*%".
    put_line("%%ADD%02d%s*%%", a->code, body.c_str());
    a->defined = 1;
}

void GERBDVC::circle_aperture(int32_t diameter, int32_t scale, int flash) {
    define_aperture(aperture(SHAPE::CIRCLE, diameter, diameter, scale, flash), "C,%.4f",
                    inches(diameter, scale));
}

void GERBDVC::square_aperture(int32_t side, int32_t scale, int flash) {
    const double v = inches(side, scale);
    define_aperture(aperture(SHAPE::SQUARE, side, side, scale, flash), "R,%.4fX%.4f", v, v);
}

void GERBDVC::obround_aperture(int32_t width, int32_t height, int32_t scale, int flash) {
    define_aperture(aperture(SHAPE::OBROUND, width, height, scale, flash), "O,%.4fX%.4f",
                    inches(width, scale), inches(height, scale));
}

void GERBDVC::rect_aperture(int32_t width, int32_t height, int32_t scale, int flash) {
    define_aperture(aperture(SHAPE::RECT, width, height, scale, flash), "R,%.4fX%.4f", inches(width, scale),
                    inches(height, scale));
}

// ---- Page and passes ----

void GERBDVC::begin_page(const BOX&, int32_t origin_x, int32_t origin_y) {
    DVC::begin_page(BOX::empty(), origin_x, origin_y);
    position_known_ = false;
    current_ = -1;
    pass_ = 0;
    out_of_range_ = 0;
    // The list outlives the file, but each RS274X file must carry its own definitions, so the
    // marks of the previous one are cleared.
    for (int32_t i = 0; i < apertures_.count(); ++i)
        apertures_[i]->defined = 0;
    if (extended_) {
        put_line("G04 MALDRIN RS274X GERBER FILE*");
        put_line("%%FSLAX24Y24*%%");
        put_line("%%MOIN*%%");
    }
}

// Answers 0 when the drawing must be repeated. The repeat has to ask for the same apertures, since
// nothing is defined any more in the second pass.
int GERBDVC::next_pass() {
    current_ = -1;
    if (extended_ && pass_ == 0) {
        pass_ = 1;
        return 0;
    }
    return 1;
}

void GERBDVC::end_page() {
    put_command("M00");
}

// ---- Drawing ----

void GERBDVC::thin_line_cb(DVC& d, const SEGMENT& s, int32_t) {
    auto& g = static_cast<GERBDVC&>(d);
    // Scale 1, as the thin aperture is held in length units: the finest, 3175, is 12.5 device
    // units and could not be given as a whole number of them.
    g.circle_aperture(g.thin_aperture_, 1, 0);
    g.move_to(s.a);
    g.draw_to(s.b);
}

void GERBDVC::wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t, int32_t colour) {
    auto& g = static_cast<GERBDVC&>(d);
    // A line of no width is the thinnest the medium draws; an aperture of no size would
    // leave no image.
    if (width_x <= 0) {
        thin_line_cb(d, s, colour);
        return;
    }
    g.circle_aperture(width_x, 254, 0);
    g.move_to(s.a);
    g.draw_to(s.b);
}

void GERBDVC::track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) {
    wide_line_cb(*this, s, width_x, width_y, colour);
}

// Nothing to add: the round aperture that draws the track already leaves round ends.
void GERBDVC::track_end(POINT, int32_t, int32_t, int32_t) {}

void GERBDVC::pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                        int32_t colour) {
    if (size_x == size_y) {
        circle_aperture(size_x, 254, 1);
        flash_at(p);
        return;
    }
    // An ellipse has no flash aperture: painted as a polygon, so its copper is not lost.
    pad_polygon(p, ellipse_polygon(size_x, size_y), hole_x, hole_y, colour);
}

// Any nonzero corner gives an obround, whatever its size. Square and rectangle both become an "R"
// aperture; they differ in their description, and so in their D-code.
void GERBDVC::pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y,
                       int32_t hole_x, int32_t hole_y, int32_t) {
    if (corner_x != 0 || corner_y != 0)
        obround_aperture(size_x, size_y, 254, 1);
    else if (size_x == size_y && hole_x != 0 && hole_y != 0)
        square_aperture(size_x, 254, 1);
    else
        rect_aperture(size_x, size_y, 254, 1);
    flash_at(p);
}

void GERBDVC::pad_polygon(POINT p, const POLYGON& polygon, int32_t, int32_t, int32_t colour) {
    if (polygon.count() == 0) return;
    // The widest aperture, up to half the thin one, whose centre line (the outline moved
    // inward by its radius) does not cross itself.
    int32_t b = thin_aperture_ / 254;
    POLYGON copy;
    for (;;) {
        copy = polygon;
        b /= 2;
        if (b == 0) break;
        copy.offset(-b);
        if (copy.is_simple()) break;
    }
    // No inset worked, so the outline itself becomes the centre line, and the two-unit aperture
    // reaches one unit beyond it.
    if (b == 0) {
        copy = polygon;
        b = 1;
    }
    circle_aperture(2 * b, 254, 0);
    // Moved only now, as the outline is given relative to the pad's point.
    copy.translate(p);
    move_to(copy.points()[0]);
    for (int32_t i = 1; i < copy.count(); ++i)
        draw_to(copy.points()[i]);
    draw_to(copy.points()[0]);
    const BOX& box = copy.bbox();
    // Compared in 64 bits, since the difference of two extreme 32-bit coordinates could overflow.
    const int axis = static_cast<int64_t>(box.x2) - box.x1 < static_cast<int64_t>(box.y2) - box.y1 ? 4 : 0;
    // The fill gets the same width, 2 * b, as the outline's aperture, so wide lines of that width
    // need no new selection.
    fill_scan(copy, nullptr, axis, b, 2 * b, 2 * b, colour);
}
