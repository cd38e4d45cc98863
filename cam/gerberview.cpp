// The Gerber viewer: a CADCAM set read back as a board.
#include "cam/gerberview.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cam/camhooks.h"
#include "cam/outputeditor.h"
#include "core/layerset.h"
#include "core/pathutil.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/units.h"
#include "core/unziparchive.h"
#include "core/usermsg.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/designfile.h"
#include "layout/dpadstyle.h"
#include "layout/gpolyline.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "output/cformat.h"
#include "platform/winbase.h"

namespace {

// One less than the parsers' token buffers, so a token as long as a whole line still leaves room
// for the terminating zero. The %1023s widths in the sscanf formats repeat this number as text and
// must change with it.
constexpr size_t TOOL_LINE_MAX = 1023;
constexpr int32_t MAX_VERTICES = 256; // 255 segments to a track
// Half an inch: 1270000 / GERBER_UNIT is 5000 steps of 0.0001 inch.
constexpr int32_t VIEW_MARGIN = 1270000;
constexpr int32_t GERBER_UNIT = 254; // 0.0001 inch in length units

// The lines of a text file, each without its line end (LF or CR LF) and cut to the limit
// (0: whole). False when it cannot be opened or is no regular file; no more than the file's
// size is read.
bool read_lines(const char* path, std::vector<std::string>& lines, size_t limit) {
    // The size found at opening bounds the loop below, so a file that grows while it is read is
    // cut off at its first size. The deleter closes the file on every way out.
    long long size = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(open_regular_file(path, "rb", &size), std::fclose);
    if (!f) return false;
    std::string line;
    int c;
    // Tells a last line without a line end from the nothing after a final LF: "a", LF, "b" gives
    // two lines, "a", LF just one.
    bool any = false;
    for (long long left = size; left > 0 && (c = std::fgetc(f.get())) != EOF; --left) {
        any = true;
        if (c == '\n') {
            // The CR goes before the cut, so it does not count towards the limit. A CR inside the
            // line is kept.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (limit && line.size() > limit) line.resize(limit);
            lines.push_back(line);
            line.clear();
            any = false;
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    if (any) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (limit && line.size() > limit) line.resize(limit);
        lines.push_back(line);
    }
    return true;
}

// The casts to unsigned char matter: tolower is undefined for negative values, which bytes over
// 127 give where char is signed.
bool starts_with_nocase(const std::string& line, const char* text) {
    const size_t n = std::strlen(text);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool equal_nocase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Both strings must end together: ".ZIP" against ".ZIPX" leaves the loop at the zero and the
    // X, and is unequal.
    return *a == *b;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool is_blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// A stored name may come with a folder in either kind of separator: the name alone.
std::string file_part(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A file of a folder; a ';' in the folder is part of its name (no folder list here).
std::string in_folder(const char* folder, const std::string& name) {
    // A null or empty folder adds no separator, so the name stays relative to the current folder.
    // With an empty name the result is the folder and its separator, which gerber_view uses to
    // preset the file dialog.
    std::string out = folder ? folder : "";
    if (!out.empty() && !path_is_separator(out.back())) out += '/';
    return out + name;
}

// Finds a heading from the cursor: a line beginning with it (any case) followed by a row of
// dashes exactly as long. The cursor is left after the dashes.
bool find_heading(const std::vector<std::string>& lines, size_t& cursor, const char* heading) {
    const size_t n = std::strlen(heading);
    // Written as i + 1 < size, since size() - 1 would wrap round for an empty file. When nothing
    // matches, the cursor keeps its old value.
    for (size_t i = cursor; i + 1 < lines.size(); ++i) {
        if (!starts_with_nocase(lines[i], heading)) continue;
        const std::string& dashes = lines[i + 1];
        // "File List" needs exactly nine dashes below it; a tenth dash or a trailing blank makes
        // it no heading, and the search goes on.
        if (dashes.size() == n && dashes.find_first_not_of('-') == std::string::npos) {
            cursor = i + 2;
            return true;
        }
    }
    return false;
}

// Set 0 gives bare names such as "D10", set 2 gives "B2_D10", so an overlaid set does not take
// over the style names of the sets below it. The readers look styles up by this name and must be
// given the set number the styles were created with.
std::string style_prefix(int32_t set) {
    return set > 0 ? c_format("B%d_", static_cast<int>(set)) : std::string();
}

bool scan_size(const char* text, int32_t& out) {
    const char* cursor = text;
    return scan_coord(cursor, out, LENGTH_MIL, 1) != 0;
}

// One style the tool information file asks for.
struct NEWSTYLE {
    enum KIND { CIRCLE_PAD, TRACE, SQUARE, DIL, SMT, DRILL } kind;
    std::string name;
    // In length units. Only DIL and SMT set the height; it stays 0 for the other kinds.
    int32_t width, height;
};

// Reads lines of the form "layer name: file", divided at the first colon. It stops on the
// "Photoplotter Setup" line without passing it, so parse_apertures can find that heading from the
// same cursor. One bad line fails the whole list, though slots may by then hold earlier entries.
bool parse_file_list(OUTPUTEDITOR&, const std::vector<std::string>& lines, size_t& cursor,
                     GVIEWSLOTS& slots) {
    if (!find_heading(lines, cursor, "File List")) {
        cam_hooks()->warn("Cannot find file list...\n");
        return false;
    }
    for (; cursor < lines.size() && !starts_with_nocase(lines[cursor], "Photoplotter Setup"); ++cursor) {
        const std::string& line = lines[cursor];
        if (is_blank(line)) continue;
        const size_t colon = line.find(':');
        int layer = -1;
        std::string file;
        if (colon != std::string::npos) {
            const std::string name = trimmed(line.substr(0, colon));
            // The match with the layer's long name is exact, case included. A name that is unknown
            // or too long leaves layer at -1 and is refused below.
            if (name.size() <= 99)
                for (int n = 0; n < OUTPUT_LAYER_FLAGS; ++n)
                    if (name == layer_long_name(n)) layer = n;
            file = file_part(trimmed(line.substr(colon + 1)));
        }
        if (layer < 0 || file.empty() || file.size() > GVIEWSLOTS::NAME_LIMIT) {
            cam_hooks()->warn(
                "Unable to parse valid layer name and file name from 'File List' of CADCAM Tool "
                "Information File!\n\nThe line was:\n" +
                line);
            return false;
        }
        // A layer listed twice keeps the later file.
        slots.file[layer] = file;
    }
    return true;
}

// The aperture and tool tables share this: their "Format:" and "Notes:" lines would otherwise fail
// the strict row parsing.
bool skipped(const std::string& line) {
    return is_blank(line) || starts_with_nocase(line, "Format:") || starts_with_nocase(line, "Notes:");
}

// Turns each row into one NEWSTYLE, choosing the kind by the shape word and, for CIRCLE, by the
// word after the size. In set 1 a row "D10 CIRCLE D=size DRAW" becomes a TRACE named "B1_D10";
// with FLASH it stays a CIRCLE_PAD. The first row that does not fit ends the parse. Rows before it
// remain in out, so a caller must not use out after false.
bool parse_apertures(OUTPUTEDITOR&, const std::vector<std::string>& lines, size_t& cursor,
                     const std::string& prefix, std::vector<NEWSTYLE>& out) {
    if (!find_heading(lines, cursor, "Photoplotter Setup")) {
        cam_hooks()->warn("Cannot find Photoplotter Setup");
        return false;
    }
    for (; cursor < lines.size() && !starts_with_nocase(lines[cursor], "NC Drill Setup"); ++cursor) {
        const std::string& line = lines[cursor];
        if (skipped(line)) continue;
        char token[TOOL_LINE_MAX + 1], shape[TOOL_LINE_MAX + 1], a[TOOL_LINE_MAX + 1], b[TOOL_LINE_MAX + 1];
        int rest = 0;
        // The %n stores how far the scan got and is not counted in the result, so 2 means both
        // words were read. The blank before it carries rest to the start of the size fields.
        bool ok = std::sscanf(line.c_str(), "%1023s %1023s %n", token, shape, &rest) == 2 && token[0] == 'D';
        NEWSTYLE spec{NEWSTYLE::CIRCLE_PAD, prefix + token, 0, 0};
        const char* tail = line.c_str() + rest;
        if (ok && equal_nocase(shape, "CIRCLE")) {
            // The buffers are filled only if sscanf returns 2; ok is false otherwise, and the &&
            // in both branches then keeps b from being compared.
            ok = std::sscanf(tail, "D=%1023s %1023s", a, b) == 2 && scan_size(a, spec.width);
            if (ok && equal_nocase(b, "DRAW"))
                spec.kind = NEWSTYLE::TRACE;
            else
                ok = ok && equal_nocase(b, "FLASH");
        } else if (ok && equal_nocase(shape, "SQUARE")) {
            spec.kind = NEWSTYLE::SQUARE;
            ok = std::sscanf(tail, "S=%1023s", a) == 1 && scan_size(a, spec.width);
        } else if (ok && (equal_nocase(shape, "DIL") || equal_nocase(shape, "SMT"))) {
            spec.kind = equal_nocase(shape, "DIL") ? NEWSTYLE::DIL : NEWSTYLE::SMT;
            ok = std::sscanf(tail, "W=%1023s H=%1023s", a, b) == 2 && scan_size(a, spec.width) &&
                 scan_size(b, spec.height);
        } else {
            ok = false;
        }
        if (!ok) {
            cam_hooks()->warn(
                "Cannot parse all Gerber tool information from 'Photoplotter Setup' section of the tool "
                "information (read-me) file.");
            return false;
        }
        out.push_back(spec);
    }
    return true;
}

// Reads rows of tool, size and layer span. The section may run to the end of the file, as the
// closing headings are optional. The cursor must stand at or before its own heading, where
// parse_apertures leaves it.
bool parse_tools(OUTPUTEDITOR&, const std::vector<std::string>& lines, size_t& cursor,
                 const std::string& prefix, std::vector<NEWSTYLE>& out) {
    if (!find_heading(lines, cursor, "NC Drill Setup")) {
        cam_hooks()->warn("Cannot find NC Drill Setup");
        return false;
    }
    for (; cursor < lines.size(); ++cursor) {
        const std::string& line = lines[cursor];
        if (starts_with_nocase(line, "Manufacturing Notes") || starts_with_nocase(line, "[END")) break;
        if (skipped(line)) continue;
        char token[TOOL_LINE_MAX + 1], size[TOOL_LINE_MAX + 1], span[TOOL_LINE_MAX + 1];
        NEWSTYLE spec{NEWSTYLE::DRILL, "", 0, 0};
        if (std::sscanf(line.c_str(), "%1023s %1023s %1023s", token, size, span) != 3 || token[0] != 'T' ||
            !scan_size(size, spec.width)) {
            cam_hooks()->warn(
                "Cannot parse all drill tool information from 'NC Drill Setup' section of the tool "
                "information (read-me) file.");
            return false;
        }
        // The span is compared as text. A tool with any other span fails the whole parse, before a
        // style is made for it.
        if (std::strcmp(span, "(0-15)") != 0) {
            cam_hooks()->warn(message_text(8705, "ss", token, span));
            return false;
        }
        // excellon_read looks the style up by the prefix and the drill file's whole tool line, so
        // this token and that line must spell the tool alike.
        spec.name = prefix + token;
        out.push_back(spec);
    }
    return true;
}

void create_styles(const std::vector<NEWSTYLE>& wanted) {
    for (const NEWSTYLE& s : wanted) {
        const char* name = s.name.c_str();
        if (s.kind == NEWSTYLE::TRACE) {
            auto* t = new TRACESTYLE(name, s.width);
            // A negative result means the table did not take the object, so it is deleted here;
            // otherwise it belongs to the table. The pad styles below follow the same rule.
            if (trace_styles.add_or_replace(t) < 0) delete t;
            continue;
        }
        PADSTYLE* p = nullptr;
        switch (s.kind) {
        case NEWSTYLE::CIRCLE_PAD:
            p = new CPADSTYLE(name, s.width, 0);
            break;
        case NEWSTYLE::SQUARE:
            p = new SPADSTYLE(name, s.width, 0);
            break;
        case NEWSTYLE::DIL:
            p = new DPADSTYLE(name, s.width, s.height, 0);
            break;
        case NEWSTYLE::SMT:
            p = new RSMPADSTYLE(name, s.width, s.height);
            break;
        case NEWSTYLE::DRILL:
            // The size is passed twice, where a flashed circle passes 0 as the last argument.
            p = new CPADSTYLE(name, s.width, s.width);
            break;
        case NEWSTYLE::TRACE:
            break;
        }
        // Traces have already left through the continue above, so one of the pad cases has set p.
        // A new kind needs a case of its own, or p is null here.
        p->guard = 0;
        if (pad_styles.add_or_replace(p) < 0) delete p;
    }
}

// Parses what is asked for; the styles go to wanted without being created.
bool parse(OUTPUTEDITOR& editor, const char* path, GVIEWSLOTS* slots, int32_t set,
           std::vector<NEWSTYLE>& wanted) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines, TOOL_LINE_MAX)) {
        cam_hooks()->warn(c_format("Cannot open file:\n%s", path));
        return false;
    }
    size_t cursor = 0;
    if (slots && !parse_file_list(editor, lines, cursor, *slots)) return false;
    // A negative set asks for the File List alone. gerber_view uses this to fill its form before
    // the set number is settled.
    if (set < 0) return true;
    const std::string prefix = style_prefix(set);
    // The two share the cursor and must run in the file's order: the search goes forward only.
    return parse_apertures(editor, lines, cursor, prefix, wanted) &&
           parse_tools(editor, lines, cursor, prefix, wanted);
}

PADREC* add_pad(int layer, POINT at, uint16_t style) {
    PADREC* p = copper_store.alloc_pad();
    p->init(LAYER_TOP_COPPER, at.x, at.y, 0, style);
    p->flags &= ~PAD_OWNED;
    // init was given the top copper layer; this puts the pad on the wanted one, before the extent
    // is worked out.
    p->layers = LAYERSET(static_cast<uint32_t>(layer));
    p->extent = p->extent_of(0);
    p->flags |= PAD_MARK_REDRAW;
    return p;
}

// A name without a style gives index 0 instead of an error, so the pad is still laid, in the
// table's first style.
uint16_t pad_style_index(const std::string& name) {
    const int32_t i = pad_styles.find(name.c_str(), 0);
    return static_cast<uint16_t>(i < 0 ? 0 : i);
}

// The vertices of one draw become a track, or a polyline on a mechanical layer.
void lay_draw(int layer, const std::vector<POINT>& vertices, const std::string& aperture) {
    // A pen-up with nothing drawn brings an empty list, and a draw cut at MAX_VERTICES may leave
    // just the vertex carried over. Neither makes a segment.
    if (vertices.size() < 2) return;
    const int32_t n = static_cast<int32_t>(vertices.size()) - 1;
    // A draw on a layer that is neither below TRACK_STORES nor one of the four mechanical layers
    // is dropped without a warning.
    if (layer >= 0 && layer < TRACK_STORES) {
        TRACK* t = copper_store.alloc_track(layer, 0, n, vertices.data());
        if (!t) return;
        const int32_t style = trace_styles.find(aperture.c_str(), 0);
        t->style = static_cast<uint16_t>(style < 0 ? 0 : style);
        t->extent = t->extent_of();
        t->flags |= TRACK_MARK_REDRAW;
    } else if (layer >= LAYER_MECH_1 && layer < LAYER_MECH_1 + 4) {
        // The second pointer is to the last vertex itself, not one past it.
        auto* line = new GPOLYLINE(&vertices.front(), &vertices.back(), nullptr);
        object_list.add(new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(layer)), line));
    }
}

// Plays the file back line by line. The current point, the aperture and the pen state last from
// one line to the next. Draws gather in vertices and are laid as one track when the pen lifts, the
// aperture changes, the vertex limit is reached or the data ends.
void read_gerber(const std::vector<std::string>& lines, int layer, const std::string& prefix, BOX& extents) {
    POINT at{0, 0}, start{0, 0};
    bool pen_down = false;
    std::string aperture;
    std::vector<POINT> vertices;
    // Lays what was gathered and makes the current point the start of the next draw. Calling it
    // with the pen already up is harmless, as lay_draw ignores an empty list.
    auto pen_up = [&]() {
        lay_draw(layer, vertices, aperture);
        vertices.clear();
        pen_down = false;
        start = at;
    };
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '%' || line[0] == '*') continue;
        // Unlike the coordinates, codes do not carry over between lines: a line with just X and Y
        // moves the point and lays nothing.
        int32_t d = -1, g = -1, m = -1;
        const char* p = line.c_str();
        for (;;) {
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p == '\0' || *p == '*') break;
            char letter;
            int value, used = 0;
            // Takes one letter and its number at a time: "X100Y200D01*" yields X 100, Y 200 and D
            // 1 before the star stops it. A letter without a number also ends the line, and the
            // codes read before it still count.
            if (std::sscanf(p, " %c%d%n", &letter, &value, &used) != 2 || used <= 0) break;
            p += used;
            switch (letter) {
            case 'D':
                d = value;
                break;
            case 'G':
                g = value;
                break;
            case 'M':
                m = value;
                break;
            case 'X':
                // The product is formed in 64 bits, as value * 254 can pass the range of int.
                // X1000 is 0.1 inch and gives 254000. An axis the line does not name keeps its
                // value.
                at.x = static_cast<int32_t>(static_cast<int64_t>(value) * GERBER_UNIT);
                break;
            case 'Y':
                at.y = static_cast<int32_t>(static_cast<int64_t>(value) * GERBER_UNIT);
                break;
            default:
                break; // I, J, U, V: kept by the format, unused here
            }
            extents.extend(at);
        }
        if (g == 54) {
            // The pending track has to be laid before the aperture changes, or it would get the
            // new aperture's style.
            pen_up();
            // "G54D10*" in set 1 gives "B1_D10", the name parse_apertures built from the table's
            // token.
            aperture = prefix + c_format("D%-2d", static_cast<int>(d));
            // Here the D number named an aperture; clearing it keeps it from being taken as a
            // draw, move or flash below.
            d = -1;
        }
        if (d == 1) {
            // The first draw after a pen-up begins at the point where the pen lifted. A move to
            // (0,0) followed by draws to (100,0) and (100,50) gathers three vertices, laid as one
            // track of two segments.
            if (!pen_down) {
                vertices.assign(1, start);
                pen_down = true;
            }
            vertices.push_back(at);
            if (static_cast<int32_t>(vertices.size()) == MAX_VERTICES) {
                lay_draw(layer, vertices, aperture);
                // The last point of the full track opens the next one, so the two join without a
                // gap. The pen stays down.
                vertices.assign(1, at);
            }
        } else if (d == 2) {
            pen_up();
        } else if (d == 3 || d == 9) {
            // Besides laying a track in progress, this moves start to the flash, so a draw right
            // after it begins there.
            pen_up();
            add_pad(layer, at, pad_style_index(aperture));
        }
        // Tested last, so a D code on the same line is still carried out.
        if (m == 0 || m == 1 || m == 2 || m == 30) break;
    }
    // Data that ends without a closing move still has its last track pending.
    pen_up();
}

// Six digits and a sign in fixed columns from the offset: "X+001234Y-000010".
bool fixed_coordinate(const std::string& line, size_t sign, int32_t& out) {
    // Covers the sign and all six digits, so the loop below stays inside the line.
    if (line.size() < sign + 7 || (line[sign] != '+' && line[sign] != '-')) return false;
    int32_t v = 0;
    for (size_t i = sign + 1; i < sign + 7; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        v = v * 10 + (line[i] - '0');
    }
    // At most 999999 * 254 = 253999746, which fits in 32 bits. "-000010" gives -2540.
    out = (line[sign] == '-' ? -v : v) * GERBER_UNIT;
    return true;
}

} // namespace

// The styles are created once everything asked for has parsed, so a failure leaves the style
// tables alone. slots may be partly filled even on false.
bool tool_info_parse(OUTPUTEDITOR& editor, const char* path, GVIEWSLOTS* slots, int32_t set) {
    std::vector<NEWSTYLE> wanted;
    if (!parse(editor, path, slots, set, wanted)) return false;
    create_styles(wanted);
    return true;
}

// A file that cannot be opened costs a warning and its own layer; the remaining layers are still
// read. extents grows over all the layers read and is not reset here.
void gerber_read_layers(OUTPUTEDITOR&, const char* folder, const GVIEWSLOTS& slots, const int32_t* layers,
                        int32_t set, BOX& extents) {
    const std::string prefix = style_prefix(set);
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer) {
        // The drill file has a format of its own and goes through excellon_read.
        if (!layers[layer] || slots.file[layer].empty() || layer == LAYER_DRILL) continue;
        const std::string path = in_folder(folder, slots.file[layer]);
        std::vector<std::string> lines;
        if (!read_lines(path.c_str(), lines, 0)) {
            cam_hooks()->warn(
                std::string("Cannot open Gerber file:\n") + path +
                "\n\nThis Gerber file was specified in the tool information (read-me) file as being part "
                "of the CADCAM output but cannot be found/opened.");
            continue;
        }
        read_gerber(lines, layer, prefix, extents);
    }
}

// A T line selects the pad style, and the X lines after it are hits of that tool. Lines before the
// first T line, and lines starting with neither letter, are passed over.
void excellon_read(OUTPUTEDITOR&, const char* path, int32_t set, BOX& extents) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines, 0)) {
        cam_hooks()->warn(
            std::string("Cannot open Excellon drill file:\n") + path +
            "\n\nA drill file was specified in the tool information (read-me) file as being part of the "
            "CADCAM output but cannot be found/opened.");
        return;
    }
    const std::string prefix = style_prefix(set);
    bool in_tool = false, hits_ended = false;
    uint16_t style = 0;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == 'T') {
            style = pad_style_index(prefix + line);
            in_tool = true;
            hits_ended = false;
            continue;
        }
        if (!in_tool || hits_ended || line.empty() || line[0] != 'X') continue;
        POINT at;
        // In "X+001234Y-000010" the signs stand at 1 and 9 and the Y at 8, which the fixed offsets
        // rely on.
        if (line.size() < 9 || line[8] != 'Y' || !fixed_coordinate(line, 1, at.x) ||
            !fixed_coordinate(line, 9, at.y)) {
            cam_hooks()->warn(message_text(8707, "s", line.c_str()));
            // Gives one warning per T line: the hits that follow are passed over until the next T
            // line clears the flag.
            hits_ended = true;
            continue;
        }
        add_pad(LAYER_DRILL, at, style);
        extents.extend(at);
    }
}

// Parses the tool information file twice: first its File List, to fill the form, then its
// apertures and tools, once the form's answer has settled the set number. The layer and drill
// files are read after the design has changed, so one that cannot be opened leaves a view without
// it.
void gerber_view(OUTPUTEDITOR& editor, const char* file) {
    const bool shown = copper_store.viewer_mode != 0;
    // With a Gerber view already shown no question is put; otherwise a refusal ends the command
    // before anything is changed.
    if (!shown && !layout_query_save(editor)) return;
    // The same pattern filters the file dialog and finds the tool information file inside a ZIP
    // archive.
    std::string pattern = message_text(5504, "s", "*");
    if (pattern.find('*') == std::string::npos) pattern = "* - CADCAM Read-Me.TXT"; // no resources
    char path[1024] = "";
    if (file) {
        std::snprintf(path, sizeof path, "%s", file);
    } else {
        if (!editor.cadcam_path.empty())
            std::snprintf(path, sizeof path, "%s", in_folder(editor.cadcam_path.c_str(), "").c_str());
        const std::string filter = "CADCAM READ-ME Files/" + pattern + "/ZIP Archives/*.ZIP/All Files/*.*";
        if (!layout_hooks()->choose_file(0, "Gerber View", filter.c_str(), path, sizeof path, nullptr))
            return;
    }

    UNZIPARCHIVE unzip;
    std::string tool_info = path;
    char folder[1024] = "";
    const bool zipped = equal_nocase(path_ext(path), ".ZIP");
    // Every way out from here on goes through this, so the extracted files are removed and the
    // screen redrawn after a failure too. For an archive that means remove_folder also runs when
    // nothing was extracted.
    auto finish = [&]() {
        if (zipped) {
            unzip.remove_folder();
            unzip.close();
        }
        layout_hooks()->restart_mode();
        layout_hooks()->zoom_to_box(BOX::empty());
        layout_hooks()->redraw_all();
    };
    if (!zipped) {
        path_dir(folder, path);
    } else {
        if (!unzip.open(path)) {
            cam_hooks()->warn(std::string("Cannot open ZIP archive:\n") + path);
            return finish();
        }
        const char* entry = unzip.find(pattern.c_str());
        if (!entry) {
            cam_hooks()->warn(std::string("ZIP archive doesn't contain tooling information file:\n") + path +
                              "\n\nQUOR was unable to find a file matching '" + pattern +
                              "' in the ZIP archive.");
            return finish();
        }
        // Copied, and stripped of its folder, before the extraction; the file is then looked for
        // directly in the extraction folder.
        const std::string entry_name = file_part(entry);
        if (!unzip.extract_all(folder, 1, 1)) {
            cam_hooks()->warn(unzip.error_text());
            return finish();
        }
        tool_info = in_folder(folder, entry_name);
    }

    status_message("Parsing tool information file '%s'...", tool_info.c_str());
    GVIEWSLOTS slots;
    std::vector<NEWSTYLE> wanted;
    if (!parse(editor, tool_info.c_str(), &slots, -1, wanted)) {
        cam_hooks()->warn(
            "Failed to succesfully parse tool information (read-me) file.\n\nGerber view aborted.");
        return finish();
    }
    GVIEWCHOICE choice;
    char name[1024];
    path_base_name(name, tool_info.c_str());
    choice.name = std::string(name).substr(0, 64);
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer)
        choice.layers[layer] = slots.file[layer].empty() ? 0 : 1;
    choice.overlay = shown ? 1 : 0;
    choice.views = editor.gerber_views;
    if (!cam_hooks()->choose_gerber_layers(choice)) return finish();

    // The form's overlay answer counts only while a Gerber view is shown.
    const bool overlay = shown && choice.overlay;
    // With two sets already laid over the first, the next is number 3 and its styles begin with
    // "B3_".
    const int32_t set = overlay ? editor.gerber_views + 1 : 0;
    // The styles are checked before anything of the design changes.
    if (!parse(editor, tool_info.c_str(), nullptr, set, wanted)) return finish();
    BOX extents;
    if (!overlay) {
        layout_clear(editor);
        editor.set_name("GERBVIEW.LYT");
        copper_store.viewer_mode = 1;
        editor.gerber_views = 0;
    } else {
        cam_hooks()->untag_all();
        // The count now equals set, so the next overlay gets a new prefix.
        ++editor.gerber_views;
    }
    // This comes after layout_clear, so the clearing cannot touch the new styles, and before the
    // readers, which find them by name.
    create_styles(wanted);
    gerber_read_layers(editor, folder, slots, choice.layers, set, extents);
    if (choice.layers[LAYER_DRILL] && !slots.file[LAYER_DRILL].empty()) {
        excellon_read(editor, in_folder(folder, slots.file[LAYER_DRILL]).c_str(), set, extents);
    } else if (overlay) {
        cam_hooks()->warn(message_text(8706, ""));
    }
    extents.inflate(VIEW_MARGIN);
    if (overlay) {
        // An overlay keeps its box apart and leaves the first view's work area as it was.
        editor.overlay_extents = extents;
    } else {
        cam_hooks()->untag_all();
        editor.work_area = extents;
    }
    finish();
}
