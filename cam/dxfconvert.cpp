/*
 * Turns a DXF drawing into the text of a region file and offers this as a converter.
 * dxf_region_text checks the board layer and the scale, passes the shapes on chosen layers to
 * EMITTER, which maps their points through BOARDMAP into board graphics, and writes these out. The
 * converter calls wrap it: dxf_convert reads the drawing, writes the region to a temporary file
 * and returns its path in the caller's name buffer. The calls share one static state, so
 * conversions must not overlap, and dxf_endmsg gives the message the last of them left.
 */
#include "cam/dxfconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "cam/dxfreader.h"
#include "core/layerset.h"
#include "core/memstream.h"
#include "core/pathutil.h"
#include "core/recordfields.h"
#include "core/stream.h"
#include "layout/gbezier.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpolyline.h"
#include "layout/gtext.h"
#include "layout/regionfile.h"
#include "layout/regionwriter.h"
#include "output/cformat.h"
#include "output/dvc.h"
#include "platform/winbase.h"

namespace {

constexpr double PI = std::numbers::pi;
// One length unit is therefore 10 nanometres, as a thou is 25400 of them.
constexpr double UNITS_PER_THOU = 2540.0;
// The most a coordinate of the board may be (a margin inside 32 bits).
constexpr double COORD_MOST = 2.0e9;
// Chords of an arc drawn as lines: never fewer than a full circle's 8, never more than this.
constexpr int MOST_CHORDS = 4096;

// The converter's state between initialise and terminate.
struct STATE {
    // Borrowed from the caller of dxf_initialise and only forgotten, not deleted, at the end.
    STREAM* stream = nullptr;
    std::string message;
};
STATE state;

class BOARDMAP {
public:
    // The scale is in thou per drawing unit: at scale 1 a coordinate of 100 becomes 254000 length
    // units.
    explicit BOARDMAP(double scale) : factor_(scale * UNITS_PER_THOU) {}
    // A drawing point on the board; false when it lies beyond the board's coordinates.
    bool point(DXFPOINT p, POINT& out) {
        const double x = std::round(p.x * factor_), y = std::round(p.y * factor_);
        // Written as a negated test so that NaN, which fails every comparison, is refused too.
        // within_ is not set back to true, so one bad point marks the whole drawing. At scale 1
        // the limit lies near 787401 drawing units.
        if (!(std::abs(x) <= COORD_MOST && std::abs(y) <= COORD_MOST)) return within_ = false;
        out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
        return true;
    }
    int32_t length(double v) {
        const double l = std::round(std::abs(v) * factor_);
        if (!(l <= COORD_MOST)) {
            within_ = false;
            return 0;
        }
        return static_cast<int32_t>(l);
    }
    double factor() const { return factor_; }
    bool within() const { return within_; }

private:
    double factor_;
    bool within_ = true;
};

int board_layer(const char* code) {
    if (code == nullptr) return -1;
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        if (layer_code(layer)[0] != '\0' && strcasecmp(layer_code(layer), code) == 0) return layer;
    return -1;
}

// Whether the layer is one of the chosen: names joined by ","; null chooses every layer.
bool chosen(const char* layers, const std::string& layer) {
    if (layers == nullptr) return true;
    const char* p = layers;
    for (;;) {
        const char* comma = std::strchr(p, ',');
        // The last name has no comma after it and runs to the terminator. An empty string is thus
        // one empty name, not a choice of every layer as null is.
        const size_t n = comma != nullptr ? static_cast<size_t>(comma - p) : std::strlen(p);
        if (dxf_same_layer(std::string(p, n), layer)) return true;
        if (comma == nullptr) return false;
        p = comma + 1;
    }
}

class EMITTER {
public:
    // The tolerance option counts tens of length units, so 25 gives 250. It is held at 1 or more
    // because a tolerance of 0 would make the chord step 0.
    explicit EMITTER(const CONVERTARGS& args)
        : map_(args.scale), lines_(args.options[DXF_OPTION_LINES] != 0),
          tolerance_(std::max(1.0, args.options[DXF_OPTION_TOLERANCE] * 10.0)) {}

    void shape(const DXFSHAPE& s) {
        switch (s.kind) {
        case DXFSHAPE::KIND::POLYLINE:
            polyline(s.points, s.closed);
            break;
        case DXFSHAPE::KIND::ARC:
            arc(s);
            break;
        case DXFSHAPE::KIND::TEXT:
            text(s);
            break;
        }
    }

    bool within() const { return map_.within(); }
    std::vector<std::unique_ptr<GOBJECT>>& graphics() { return graphics_; }

private:
    // The list takes ownership at once, so graphics already made are freed when a later shape
    // fails.
    void add(GOBJECT* g) { graphics_.emplace_back(g); }

    void polyline(const std::vector<DXFPOINT>& drawing_points, bool closed) {
        std::vector<POINT> points;
        for (const DXFPOINT& d : drawing_points) {
            POINT p;
            if (!map_.point(d, p)) return;
            // Compared after rounding: points of the drawing that fall on the same board unit are
            // kept once, which avoids segments of no length.
            if (points.empty() || !(points.back() == p)) points.push_back(p);
        }
        // A closed outline ends with its first point again: a triangle of three points becomes
        // four.
        if (closed && points.size() > 1 && !(points.back() == points.front()))
            points.push_back(points.front());
        if (points.size() == 1) points.push_back(points.front()); // a dot
        if (points.size() == 2) {
            add(new GLINE(SEGMENT{points[0], points[1]}, nullptr));
            return;
        }
        // A polyline graphic holds 256 points: longer ones go on in the next, from the last point.
        for (size_t first = 0; first + 1 < points.size(); first += GPOLYLINE::MAX_POINTS - 1) {
            const size_t last = std::min(points.size() - 1, first + GPOLYLINE::MAX_POINTS - 1);
            add(new GPOLYLINE(&points[first], &points[last], nullptr));
        }
    }

    void arc(const DXFSHAPE& s) {
        // The arc is held as angles on the unit circle, and this map carries it to its true place,
        // size and shape.
        const DXFAFFINE& m = s.map;
        const double sweep = s.end - s.start;
        // The small margin lets a full turn count as whole when rounding has left it just short of
        // two pi.
        const bool whole = std::abs(sweep) >= 2 * PI - 1e-12;
        // A circle graphic is used only when the map keeps circles round. A whole ellipse goes on
        // to the cubic pieces, or to chords when lines are asked for.
        if (whole && m.similar() && !lines_) {
            POINT c;
            if (!map_.point({m.e, m.f}, c)) return;
            add(new GCIRCLE(c.x, c.y, map_.length(std::hypot(m.a, m.c)), nullptr));
            return;
        }
        if (lines_) {
            // Chords within the tolerance of the largest radius.
            const double radius = std::max(std::hypot(m.a, m.c), std::hypot(m.b, m.d)) * map_.factor();
            // A chord over the angle step strays from the arc by radius times 1 - cos(step / 2),
            // solved here for the step. A radius of 254000 units with a tolerance of 250 gives
            // about 0.0887 radians, so 71 chords for a full circle.
            const double step = radius > tolerance_ ? 2 * std::acos(1 - tolerance_ / radius) : PI / 2;
            // Within the bounds in doubles before it becomes a count (a radius beyond the board
            // gives a step of 0; its points are refused below).
            const double chords =
                step > 0 ? std::ceil(std::abs(sweep) / std::min(step, PI / 4)) : MOST_CHORDS;
            const int n = static_cast<int>(std::clamp(std::isfinite(chords) ? chords : MOST_CHORDS, 1.0,
                                                      static_cast<double>(MOST_CHORDS)));
            std::vector<DXFPOINT> points;
            // Runs up to n itself, as n chords need n + 1 points.
            for (int i = 0; i <= n; ++i) {
                const double t = s.start + sweep * i / n;
                points.push_back(m.apply({std::cos(t), std::sin(t)}));
            }
            polyline(points, false);
            return;
        }
        // Cubic pieces of at most a quarter turn each: exact at their ends and midpoints, the
        // ellipse being the map of the circle.
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (PI / 2) - 1e-9)));
        for (int i = 0; i < n; ++i) {
            const double t0 = s.start + sweep * i / n, t1 = s.start + sweep * (i + 1) / n;
            // The distance of the inner control points along the tangents, about 0.5523 for a
            // quarter turn. It takes the sign of the sweep, so arcs running backwards need no case
            // of their own.
            const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
            const DXFPOINT unit[4] = {{std::cos(t0), std::sin(t0)},
                                      {std::cos(t0) - k * std::sin(t0), std::sin(t0) + k * std::cos(t0)},
                                      {std::cos(t1) + k * std::sin(t1), std::sin(t1) - k * std::cos(t1)},
                                      {std::cos(t1), std::sin(t1)}};
            POINT p[4];
            for (int j = 0; j < 4; ++j)
                if (!map_.point(m.apply(unit[j]), p[j])) return;
            add(new GBEZIER(p, nullptr));
        }
    }

    void text(const DXFSHAPE& s) {
        POINT at;
        if (!map_.point(s.at, at)) return;
        // Reduced below one turn before the scaling by ten, so that the number fits an int. A
        // rotation that is not finite counts as 0.
        const double turned = std::isfinite(s.rotation) ? std::fmod(s.rotation, 360.0) : 0.0;
        // The remainder is taken after rounding, so 359.97 degrees becomes 3600 and then 0. An
        // angle of -90 gives -900, which the next line turns into 2700.
        int tenths = static_cast<int>(std::lround(turned * 10)) % 3600;
        if (tenths < 0) tenths += 3600;
        auto* t =
            new GTEXT(TRANSFORM{at.x, at.y, static_cast<int16_t>(tenths), static_cast<int16_t>(s.mirror & 3)},
                      nullptr, s.text.c_str());
        const int32_t height = map_.length(s.height);
        // A height that rounds to 0 leaves the text with the height and width its constructor gave
        // it.
        if (height > 0) {
            t->height = height;
            // The drawing's width factor over the proportions of the program's own letters.
            const double width = height * s.width_factor * GTEXT::defaults.width / GTEXT::defaults.height;
            // At least one unit wide, so a very small factor does not make the letters vanish.
            // When the factor gives no finite number, the width equals the height.
            t->width = std::isfinite(width)
                           ? static_cast<int32_t>(std::clamp(std::round(width), 1.0, COORD_MOST))
                           : height;
        }
        static const uint16_t horizontal[] = {JUST_LEFT, JUST_CENTRE, JUST_RIGHT};
        static const uint16_t vertical[] = {JUST_BOTTOM, JUST_MIDDLE, JUST_TOP};
        // The codes index three-entry tables, so one out of range takes the nearest entry: a
        // horizontal 5 counts as right.
        t->justification = static_cast<uint16_t>(horizontal[std::clamp(s.horizontal, 0, 2)] |
                                                 vertical[std::clamp(s.vertical, 0, 2)]);
        add(t);
    }

    BOARDMAP map_;
    bool lines_;
    double tolerance_; // length units
    std::vector<std::unique_ptr<GOBJECT>> graphics_;
};

std::string stem_of(const char* path) {
    char stem[512];
    if (path_base_name(stem, sizeof stem, path_file_name(path)) == nullptr || stem[0] == '\0')
        return "drawing";
    std::string s = stem;
    // Only plain characters in a name the program makes.
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
    // Cut to 40 characters, to keep the temporary path short. The stem "my board" arrives here as
    // "my_board".
    return s.substr(0, 40);
}

// A new file in the per-user temporary folder, made exclusively: its path, or "" when none
// could be made.
std::string new_region_file(const char* drawing, const std::string& text) {
    char folder[MAX_PATH];
    if (GetTempPath(sizeof folder, folder) == 0) return "";
    std::string path = std::string(folder) + stem_of(drawing) + "-XXXXXX.RGN";
    // mkstemps replaces the six X in place, hence the writable data. The 4 is the length of
    // ".RGN", which has to stay behind them.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return "";
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from where it stopped. An error
    // ends it with done short of the size.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool whole = done == text.size();
    // close stands first so that the descriptor is released even after a short write. A file that
    // is not whole is removed, so no caller gets part of a region.
    if (::close(fd) != 0 || !whole) {
        ::unlink(path.c_str());
        return "";
    }
    return path;
}

void write_log(const char* path, const char* drawing, const DXFDRAWING& d, const CONVERTARGS& args,
               const DXFCONVERSION& made, const std::string& outcome) {
    if (path == nullptr || path[0] == '\0') return;
    std::string log = "DXF import of " + std::string(drawing) + "\n";
    log += c_format("Onto layer %s at scale %g (one drawing unit = %g thou)\n", args.layer_code, args.scale,
                    args.scale);
    log += "Drawing layers:";
    for (const std::string& l : d.layers)
        log += std::string(" ") + l + (chosen(args.layers, l) ? "" : " (left out)");
    log += c_format("\nShapes: %zu; graphics written: %d; on layers left out: %d\n", d.shapes.size(),
                    made.graphics, made.left_out);
    for (const auto& [kind, n] : d.skipped)
        log += c_format("Not imported: %d %s\n", n, kind.c_str());
    log += outcome + "\n";
    std::FILE* f = std::fopen(path, "w");
    // The log is an extra: if it cannot be opened, the conversion keeps its result.
    if (f == nullptr) return;
    std::fwrite(log.data(), 1, log.size(), f);
    std::fclose(f);
}

// ---- The five calls ----

void dxf_initialise(int, int, STREAM* stream, void*) {
    // Clears the message as well, so dxf_endmsg does not repeat one from an earlier run.
    state = STATE{};
    state.stream = stream;
}

int dxf_getinfo(const char* name, STREAM* stream) {
    DXFDRAWING d;
    std::string error;
    if (!dxf_read_file(name, d, error)) {
        state.message = error;
        return 0;
    }
    // A stream given with the call goes before the one from dxf_initialise.
    STREAM* out = stream != nullptr ? stream : state.stream;
    if (out == nullptr) {
        state.message = "no stream to write the drawing's layers into";
        return 0;
    }
    // The extents in thou, rounded outwards and kept within 32 bits.
    const DXFBOX box = d.extents();
    int32_t extents[4] = {0, 0, 0, 0};
    if (!box.empty()) {
        // A drawing from 0.4 to 99.2 across is reported as 0 to 100.
        const double v[4] = {std::floor(box.x1), std::floor(box.y1), std::ceil(box.x2), std::ceil(box.y2)};
        for (int i = 0; i < 4; ++i)
            extents[i] =
                std::isfinite(v[i]) ? static_cast<int32_t>(std::clamp(v[i], -2147483647.0, 2147483647.0)) : 0;
    }
    // The reply starts with 16 bytes, the left, lower, right and upper extents as little-endian
    // 32-bit numbers, all 0 for an empty drawing. The layer names follow, each ended by LF.
    for (int32_t e : extents) {
        uint8_t b[4];
        put_le32(b, e);
        out->write(b, 4);
    }
    for (const std::string& l : d.layers) {
        out->write(l.data(), static_cast<int>(l.size()));
        out->putc('\n');
    }
    state.message.clear();
    return 1;
}

// name is used both ways: the drawing's path comes in and the region file's path goes out, within
// the same size. On failure it is left untouched.
int dxf_convert(char* name, int size, const CONVERTARGS* given) {
    const CONVERTARGS args = given != nullptr ? *given : CONVERTARGS{};
    if (name == nullptr || size <= 0) {
        state.message = "no drawing named";
        return 0;
    }
    // A copy, because name is overwritten before the message and the log mention the drawing.
    // strnlen stops at size if there is no terminator.
    const std::string drawing(name, strnlen(name, static_cast<size_t>(size)));
    DXFDRAWING d;
    std::string error;
    DXFCONVERSION made;
    if (!dxf_read_file(drawing.c_str(), d, error) || !dxf_region_text(d, args, made, error)) {
        state.message = error;
        // A log is written for a failure only when something was read from the drawing for it to
        // describe.
        if (!d.shapes.empty() || !d.layers.empty())
            write_log(args.log_path, drawing.c_str(), d, args, made, error);
        return 0;
    }
    const std::string region = new_region_file(drawing.c_str(), made.region_text);
    if (region.empty()) {
        state.message = "the region file could not be written into the temporary folder";
        return 0;
    }
    // The terminator counts too: a size of 20 takes a path of 19 characters. The file is removed
    // because the caller would not learn its name.
    if (region.size() + 1 > static_cast<size_t>(size)) {
        ::unlink(region.c_str());
        state.message = "the name of the region file does not fit";
        return 0;
    }
    std::memcpy(name, region.c_str(), region.size() + 1);
    state.message = c_format("%d graphics imported from %s.", made.graphics, drawing.c_str());
    write_log(args.log_path, drawing.c_str(), d, args, made, state.message);
    return 1;
}

const char* dxf_endmsg() {
    // Points into the shared state, so it holds only until a later call changes the message.
    return state.message.c_str();
}

void dxf_terminate() {
    // The message is kept, so it can still be asked for after this call.
    state.stream = nullptr;
}

// The entries are matched by position to the fields of CONVERTERLIB, so their order has to follow
// that declaration.
const CONVERTERLIB converter = {dxf_initialise, dxf_convert, dxf_endmsg, dxf_terminate, dxf_getinfo};

} // namespace

bool dxf_region_text(const DXFDRAWING& drawing, const CONVERTARGS& args, DXFCONVERSION& out,
                     std::string& error) {
    out = DXFCONVERSION{};
    const int layer = board_layer(args.layer_code);
    if (layer < 0) {
        error = std::string("there is no board layer \"") +
                (args.layer_code != nullptr ? args.layer_code : "") + "\"";
        return false;
    }
    // The negated test also refuses NaN; infinity needs the second one.
    if (!(args.scale > 0) || !std::isfinite(args.scale)) {
        error = c_format("the scale %g is not above 0", args.scale);
        return false;
    }
    EMITTER emit(args);
    for (const DXFSHAPE& s : drawing.shapes) {
        if (!chosen(args.layers, s.layer)) {
            ++out.left_out;
            continue;
        }
        emit.shape(s);
        // Asked after each shape, so that a drawing too large for the board is refused as a whole
        // and not imported in part.
        if (!emit.within()) {
            error = c_format("at scale %g the drawing reaches beyond the coordinates of a board", args.scale);
            return false;
        }
    }
    if (emit.graphics().empty()) {
        error = "nothing of the drawing is on the layers chosen";
        return false;
    }
    // Starts empty and grows by the bounds of each graphic. The header needs it, so the graphics
    // are collected first and written in a second pass.
    BOX area = BOX::empty();
    for (const auto& g : emit.graphics()) {
        BOX b;
        area.unite(g->bounds(b));
    }
    MEMSTREAM text;
    REGIONWRITER writer(text);
    write_region_header(writer, area);
    writer.printf("\n*OBJECTS\n");
    for (const auto& g : emit.graphics()) {
        writer.printf("GRAPHIC ");
        // All graphics go onto the one board layer asked for, whichever drawing layer they came
        // from.
        write_layerset_text(writer, LAYERSET(static_cast<uint32_t>(layer)));
        writer.printf(" ");
        g->write_text(writer);
    }
    writer.printf("*END_OBJECTS\n");
    // Copied by its size, because the stream and its data end with this function.
    out.region_text.assign(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(text.size()));
    out.graphics = static_cast<int>(emit.graphics().size());
    return true;
}

const CONVERTERLIB& dxf_converter() {
    return converter;
}

void register_dxf_converter() {
    // The table is static, so the pointer registered here stays good for the whole run.
    register_converter("vectorimp", &converter);
}
