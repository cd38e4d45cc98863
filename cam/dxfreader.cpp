/*
 * Turns the bytes of an ASCII DXF drawing into a flat list of polylines, arcs and texts. GROUPS
 * cuts the data into code and value pairs, READER::read files the entities into the model list and
 * the named blocks, and READER::expand then walks the model and carries inserted blocks through a
 * DXFAFFINE into shapes. Expansion waits for the end of the file, so an INSERT can use a block
 * wherever it is defined. A failure is thrown as DXFERROR and caught in dxf_read, which empties
 * the drawing and hands back the message.
 */
#include "cam/dxfreader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>

// Composes two maps so that o is applied first and this one second, with x' = ax + by + e and y' =
// cx + dy + f. With this one doubling (a = d = 2) and o moving by (3, 0), the new e is 2 * 3 = 6,
// and the point (1, 0) goes to 2 + 6 = 8.
DXFAFFINE DXFAFFINE::after(const DXFAFFINE& o) const {
    DXFAFFINE r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.e = a * o.e + b * o.f + e;
    r.f = c * o.e + d * o.f + f;
    return r;
}

bool DXFAFFINE::similar() const {
    // The columns are the images of the unit vectors: of one length and at right angles.
    const double l1 = a * a + c * c, l2 = b * b + d * d, dot = a * b + c * d;
    // The tolerance is relative to the longer column, so tiny and huge scales are judged alike. A
    // mirroring map passes too, since lengths and right angles do not show it; a map that flattens
    // everything to a point fails.
    const double scale = std::max(l1, l2);
    return scale > 0 && std::abs(l1 - l2) <= 1e-9 * scale && std::abs(dot) <= 1e-9 * scale;
}

void DXFBOX::add(DXFPOINT p) {
    // An empty box has no sides to compare with, so the first point becomes both corners.
    if (empty()) {
        x1 = x2 = p.x;
        y1 = y2 = p.y;
        return;
    }
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
}

DXFBOX DXFDRAWING::extents() const {
    DXFBOX box;
    for (const DXFSHAPE& s : shapes) {
        switch (s.kind) {
        case DXFSHAPE::KIND::POLYLINE:
            for (const DXFPOINT& p : s.points)
                box.add(p);
            break;
        case DXFSHAPE::KIND::ARC: {
            // The image of the unit circle reaches hypot(a, b) to either side of its centre (e, f)
            // and hypot(c, d) above and below: a = 3 with b = 4 reaches 5. The whole ellipse is
            // counted even for a short arc, so the box may be larger than the arc itself.
            const double rx = std::hypot(s.map.a, s.map.b), ry = std::hypot(s.map.c, s.map.d);
            box.add({s.map.e - rx, s.map.f - ry});
            box.add({s.map.e + rx, s.map.f + ry});
            break;
        }
        case DXFSHAPE::KIND::TEXT:
            // A text counts as a square of two heights around its point, whatever the length of
            // its string.
            box.add({s.at.x - s.height, s.at.y - s.height});
            box.add({s.at.x + s.height, s.at.y + s.height});
            break;
        }
    }
    return box;
}

bool dxf_same_layer(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values, which bytes above 127 become where char
               // is signed; hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

namespace {

constexpr double PI = std::numbers::pi;

// Block names pass through here both when they are stored and when an insert names them, so they
// match whatever their case.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The failure that ends a reading: its message names the line.
struct DXFERROR {
    std::string message;
};

// For limits that belong to no single line, such as the number of shapes.
[[noreturn]] void fail(const std::string& what) {
    throw DXFERROR{what};
}

[[noreturn]] void fail(size_t line, const std::string& what) {
    char where[48];
    std::snprintf(where, sizeof where, "line %zu: ", line);
    throw DXFERROR{where + what};
}

// value is a view into the file's bytes, so a group is good only while they are; text() makes a
// copy that can outlive them.
struct GROUP {
    int code = 0;
    std::string_view value;
    size_t line = 0; // of the value

    double number() const {
        const std::string_view t = trim(value);
        double v = 0;
        // The whole trimmed value has to be a number: "12 mm" and an empty value fail. The test
        // for finite values is needed because from_chars accepts "inf" and "nan".
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
            fail(line, "\"" + std::string(t.substr(0, 40)) + "\" is not a number");
        return v;
    }
    // Goes through number(), so "70.0" is read as 70 and a fraction is cut towards zero. The range
    // is checked before the cast, which is undefined outside it.
    int integer() const {
        const double v = number();
        if (v < -2147483648.0 || v > 2147483647.0) fail(line, "the number is out of range");
        return static_cast<int>(v);
    }
    // Strings keep their spaces, all but the line end's.
    std::string text() const {
        std::string_view t = value;
        if (!t.empty() && t.back() == '\r') t.remove_suffix(1);
        return std::string(t);
    }
};

// The file as a sequence of groups: a code line and a value line each.
class GROUPS {
public:
    GROUPS(const char* data, size_t size) : p_(data), end_(data + size) {}

    // The next group (999 comments passed over); false at the end of the data.
    bool next(GROUP& g) {
        if (peeked_) {
            g = *peeked_;
            peeked_.reset();
            return true;
        }
        for (;;) {
            std::string_view code_line;
            if (!line(code_line)) return false;
            // Kept before the value line moves line_ on, so that the messages name the line of the
            // code.
            const size_t code_at = line_;
            const std::string_view c = trim(code_line);
            int code = 0;
            const auto r = std::from_chars(c.data(), c.data() + c.size(), code);
            // A missing or extra line shifts values into the places of codes, and this is where a
            // text found there stops the reading.
            if (c.empty() || r.ec != std::errc() || r.ptr != c.data() + c.size() || code < -5 || code > 1071)
                fail(code_at, "a group code was expected, not \"" + std::string(c.substr(0, 40)) + "\"");
            std::string_view value;
            if (!line(value)) fail(code_at, "the file ends inside a group");
            // The comment's value line has been taken by now, so codes and values stay in step.
            if (code == 999) continue;
            g = GROUP{code, value, line_};
            return true;
        }
    }
    // Reads one group ahead and keeps it in peeked_, from where next() hands it out. entity_groups
    // needs this to stop in front of the next entity without taking its 0 group.
    bool peek(GROUP& g) {
        if (!peeked_) {
            GROUP n;
            if (!next(n)) return false;
            peeked_ = n;
        }
        g = *peeked_;
        return true;
    }
    size_t line() const { return line_; }

private:
    // A last line without a newline still counts, while a final newline makes no empty line after
    // it, because p_ then equals end_. The carriage return is cut off, so both kinds of line end
    // work.
    bool line(std::string_view& out) {
        if (p_ >= end_) return false;
        const char* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
        const char* stop = nl != nullptr ? nl : end_;
        out = std::string_view(p_, static_cast<size_t>(stop - p_));
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        p_ = nl != nullptr ? nl + 1 : end_;
        ++line_;
        return true;
    }

    const char* p_;
    const char* end_;
    size_t line_ = 0;
    std::optional<GROUP> peeked_;
};

// ---- Entities as read ----

enum class TYPE { LINE, CIRCLE, ARC, ELLIPSE, POLYLINE, SOLID, TEXT, MTEXT, INSERT, DIMENSION };

// The bulge belongs to the segment that starts at this vertex and runs to the next one; 0 is a
// straight segment.
struct VERTEX {
    DXFPOINT p;
    double bulge = 0;
};

// One record serves all types, so some fields change their meaning: r, a1 and a2 are a radius and
// degrees for an arc, but the ratio of the axes and radians for an ellipse. The defaults are what
// a group left out of the file stands for, such as scale 1 and one column.
struct ENTITY {
    TYPE type = TYPE::LINE;
    std::string layer = "0";
    std::vector<VERTEX> vertices; // lines, polylines, solids (their corners)
    bool closed = false;
    DXFPOINT p1, p2;              // centre or insertion point; second point or axis
    double r = 0, a1 = 0, a2 = 0; // radius or ratio; start and end angles
    std::string text, block;
    double height = 0, width_factor = 1, rotation = 0;
    int mirror = 0, horizontal = 0, vertical = 0;
    double sx = 1, sy = 1;
    int columns = 1, rows = 1;
    double column_spacing = 0, row_spacing = 0;
};

// base is the point of the block that comes to lie on the insertion point.
struct BLOCK {
    DXFPOINT base;
    std::vector<ENTITY> entities;
};

// The groups of one entity after its type, up to the next entity.
std::vector<GROUP> entity_groups(GROUPS& in) {
    std::vector<GROUP> out;
    GROUP g;
    // The loop also stops at the end of the data without an error; the caller's next read then
    // finds nothing and reports the missing end word.
    while (in.peek(g) && g.code != 0) {
        in.next(g);
        out.push_back(g);
    }
    return out;
}

// 1252 bytes of a text's special codes: %%d degree, %%p plus-minus, %%c diameter, %%% percent;
// %%u and %%o (underline, overline) and unknown codes are dropped; \U+XXXX becomes its
// character where 1252 has it.
std::string plain_text(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A code needs a character after its two percent signs: "45%%d" becomes 45 and the degree
        // byte, while "50%%" at the end of a text stays as written.
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 2])));
            if (c == 'd')
                out += '\xB0';
            else if (c == 'p')
                out += '\xB1';
            else if (c == 'c')
                out += '\xD8';
            else if (c == '%')
                out += '%';
            // Stops on the code's letter; the loop's own step then passes it.
            i += 2;
            continue;
        }
        if (s.compare(i, 3, "\\U+") == 0 && i + 7 <= s.size()) {
            unsigned v = 0;
            const auto r = std::from_chars(s.data() + i + 3, s.data() + i + 7, v, 16);
            // All four digits have to be read: \U+00B0 gives the byte B0, \U+2205 lies above FF
            // and gives "?", and \U+12G4 stays as written.
            if (r.ec == std::errc() && r.ptr == s.data() + i + 7) {
                out += v < 0x100 ? static_cast<char>(v) : '?';
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A multi-line text's characters without its formatting: paragraphs and hard spaces become
// spaces, stacked fractions "a/b", every other code is dropped.
std::string mtext_plain(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Bare braces only group formatting. A brace meant as text is written \{ and is handled
        // below.
        if (c == '{' || c == '}') continue;
        // A backslash that ends the text has no code after it and is kept as a character.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const char k = s[++i];
        switch (k) {
        case 'P':
        case '~':
            out += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            out += k;
            break;
        // Both \S1/2; and \S1^2; give "1/2". Without a ';' the rest of the text belongs to the
        // fraction.
        case 'S': {
            const size_t stop = s.find(';', i);
            std::string part = s.substr(i + 1, stop == std::string::npos ? std::string::npos : stop - i - 1);
            std::replace_if(
                part.begin(), part.end(), [](char x) { return x == '^' || x == '#'; }, '/');
            out += part;
            i = stop == std::string::npos ? s.size() : stop;
            break;
        }
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        // The backslash goes back in because plain_text decodes \U+XXXX at the end; the default
        // branch would swallow it up to the next ';'.
        case 'U':
            out += "\\U";
            break;
        default: {
            // A code with a value: up to its ';'.
            const size_t stop = s.find(';', i);
            // "\H2.5;Text" leaves "Text". Without a ';' the rest of the text is dropped.
            i = stop == std::string::npos ? s.size() : stop;
            break;
        }
        }
    }
    return plain_text(out);
}

// Works in two passes, read() and then expand(). Both write to out_: the first adds the layer
// table and counts entities it skips, the second adds shapes, their layers and inserts without a
// block, so the drawing is complete only after expand().
class READER {
public:
    READER(const char* data, size_t size, DXFDRAWING& out) : in_(data, size), out_(out) {}

    void read() {
        GROUP g;
        for (;;) {
            if (!in_.next(g)) return; // a file may stop after its last section
            if (g.code != 0) fail(g.line, "a section was expected");
            const std::string word = upper(trim(g.value));
            if (word == "EOF") return;
            if (word != "SECTION") fail(g.line, "a section was expected, not \"" + word.substr(0, 40) + "\"");
            GROUP name;
            if (!in_.next(name) || name.code != 2) fail(g.line, "the section has no name");
            // The section is read through its ENDSEC, so the loop is back where a 0 group has to
            // follow.
            section(upper(trim(name.value)), g.line);
        }
    }

    // At depth 0 layer_of leaves layer names alone, so the parent "0" given here has no effect on
    // the model's own entities.
    void expand() { expand_list(model_, DXFAFFINE{}, "0", 0); }

private:
    // ---- Sections ----

    void section(const std::string& name, size_t line) {
        if (name == "ENTITIES") {
            entities(model_, "ENDSEC", line);
        } else if (name == "BLOCKS") {
            blocks(line);
        } else if (name == "TABLES") {
            tables(line);
        } else {
            // Other sections, HEADER for one, are passed over unread, but they still have to end
            // properly.
            GROUP g;
            do {
                if (!in_.next(g)) {
                    std::string what = "the file ends inside the section ";
                    what += name;
                    fail(line, what);
                }
            } while (!(g.code == 0 && upper(trim(g.value)) == "ENDSEC"));
        }
    }

    void tables(size_t line) {
        GROUP g;
        for (;;) {
            if (!in_.next(g)) fail(line, "the file ends inside the TABLES section");
            if (g.code != 0) continue;
            const std::string word = upper(trim(g.value));
            if (word == "ENDSEC") return;
            const std::vector<GROUP> groups = entity_groups(in_);
            // The head of the layer table is a TABLE record, so its own name is not taken for a
            // layer.
            if (word != "LAYER") continue;
            // Layers come in here in file order and even without a shape on them, so the drawing
            // may list more layers than its shapes use.
            for (const GROUP& f : groups)
                if (f.code == 2) add_layer(f.text());
        }
    }

    void blocks(size_t line) {
        GROUP g;
        for (;;) {
            if (!in_.next(g)) fail(line, "the file ends inside the BLOCKS section");
            if (g.code != 0) continue;
            const std::string word = upper(trim(g.value));
            if (word == "ENDSEC") return;
            if (word != "BLOCK") {
                entity_groups(in_);
                continue;
            }
            BLOCK block;
            std::string name;
            for (const GROUP& f : entity_groups(in_)) {
                if (f.code == 2) name = upper(f.text());
                if (f.code == 10) block.base.x = f.number();
                if (f.code == 20) block.base.y = f.number();
            }
            // The block's own groups ended at its first entity; from here the entities are read up
            // to and including the ENDBLK word.
            entities(block.entities, "ENDBLK", g.line);
            entity_groups(in_); // the end's own groups
            // A later block of the same name replaces the earlier one. A block without a name
            // could not be inserted and is dropped.
            if (!name.empty()) blocks_[name] = std::make_shared<BLOCK>(std::move(block));
        }
    }

    // Entities up to the word that ends the list (ENDSEC or ENDBLK), which is taken.
    void entities(std::vector<ENTITY>& list, const char* end_word, size_t line) {
        GROUP g;
        // The POLYLINE whose VERTEX records are being collected. It points into list, so it is
        // cleared before the push_back below, which may move the elements.
        ENTITY* polyline = nullptr;
        for (;;) {
            if (!in_.next(g)) fail(line, std::string("the file ends before its ") + end_word);
            if (g.code != 0) continue;
            const std::string word = upper(trim(g.value));
            if (word == end_word) return;
            const std::vector<GROUP> groups = entity_groups(in_);
            // The vertices follow their POLYLINE as records of their own up to SEQEND. Strays are
            // dropped, such as those of a mesh that entity() turned down.
            if (word == "VERTEX") {
                if (polyline != nullptr) vertex(*polyline, groups);
                continue;
            }
            if (word == "SEQEND") {
                polyline = nullptr;
                continue;
            }
            polyline = nullptr;
            std::optional<ENTITY> e = entity(word, groups);
            if (!e) {
                ++out_.skipped[word.substr(0, 40)];
                continue;
            }
            list.push_back(std::move(*e));
            // An LWPOLYLINE has the same type but carries its points in its own groups, so only
            // the word POLYLINE opens a run of VERTEX records.
            if (list.back().type == TYPE::POLYLINE && word == "POLYLINE") polyline = &list.back();
        }
    }

    static void vertex(ENTITY& polyline, const std::vector<GROUP>& groups) {
        VERTEX v;
        int flags = 0;
        for (const GROUP& f : groups) {
            if (f.code == 10) v.p.x = f.number();
            if (f.code == 20) v.p.y = f.number();
            if (f.code == 42) v.bulge = f.number();
            if (f.code == 70) flags = f.integer();
        }
        // Spline frame points are not on the line; the faces of a polyface mesh are not points.
        if (flags & (16 | 128)) return;
        polyline.vertices.push_back(v);
    }

    // Works in two steps: the loop files each group by its code, and the switch after it settles
    // what depends on several groups, whose order in the file is mostly free. Types that are not
    // drawn and polyline meshes give nullopt, which the caller counts as skipped.
    std::optional<ENTITY> entity(const std::string& word, const std::vector<GROUP>& groups) {
        static const std::unordered_map<std::string, TYPE> types = {
            {"LINE", TYPE::LINE},       {"CIRCLE", TYPE::CIRCLE},       {"ARC", TYPE::ARC},
            {"ELLIPSE", TYPE::ELLIPSE}, {"LWPOLYLINE", TYPE::POLYLINE}, {"POLYLINE", TYPE::POLYLINE},
            {"SOLID", TYPE::SOLID},     {"TRACE", TYPE::SOLID},         {"TEXT", TYPE::TEXT},
            {"MTEXT", TYPE::MTEXT},     {"INSERT", TYPE::INSERT},       {"DIMENSION", TYPE::DIMENSION},
        };
        const auto t = types.find(word);
        if (t == types.end()) return std::nullopt;
        ENTITY e;
        e.type = t->second;
        DXFPOINT corner[4];
        DXFPOINT align;
        bool has_align = false, has_direction = false;
        DXFPOINT direction;
        int flags = 0, h = 0, v = 0, attach = 0;
        std::string mtext;
        for (const GROUP& f : groups) {
            switch (f.code) {
            case 8:
                e.layer = f.text();
                break;
            case 1:
                // A long MTEXT arrives as several 3 groups with its last part in a 1 group, so
                // both append in file order.
                if (e.type == TYPE::MTEXT)
                    mtext += f.text();
                else
                    e.text = f.text();
                break;
            case 3:
                if (e.type == TYPE::MTEXT) mtext += f.text();
                break;
            case 2:
                e.block = upper(f.text());
                break;
            case 10:
                // Each 10 group opens a new vertex, and the 20 and 42 groups after it complete the
                // last one, so here the order does count.
                if (e.type == TYPE::POLYLINE && word == "LWPOLYLINE") {
                    e.vertices.push_back(VERTEX{{f.number(), 0}, 0});
                } else {
                    e.p1.x = corner[0].x = f.number();
                }
                break;
            case 20:
                if (e.type == TYPE::POLYLINE && word == "LWPOLYLINE") {
                    if (!e.vertices.empty()) e.vertices.back().p.y = f.number();
                } else {
                    e.p1.y = corner[0].y = f.number();
                }
                break;
            case 11:
                // What this point means depends on the type and on groups that may come later, so
                // all its possible uses are filled and the switch below picks one.
                e.p2.x = corner[1].x = align.x = direction.x = f.number();
                has_align = has_direction = true;
                break;
            case 21:
                e.p2.y = corner[1].y = align.y = direction.y = f.number();
                break;
            case 12:
                corner[2].x = f.number();
                break;
            case 22:
                corner[2].y = f.number();
                break;
            case 13:
                corner[3].x = f.number();
                break;
            case 23:
                corner[3].y = f.number();
                break;
            case 40:
                // Code 40 is a radius, a text height or an ellipse's ratio, so both fields take
                // it.
                e.r = e.height = f.number();
                break;
            case 41:
                if (e.type == TYPE::ELLIPSE)
                    e.a1 = f.number();
                else if (e.type == TYPE::INSERT)
                    e.sx = f.number();
                else if (e.type == TYPE::TEXT)
                    e.width_factor = f.number();
                break;
            case 42:
                if (e.type == TYPE::ELLIPSE)
                    e.a2 = f.number();
                else if (e.type == TYPE::INSERT)
                    e.sy = f.number();
                else if (e.type == TYPE::POLYLINE && !e.vertices.empty())
                    e.vertices.back().bulge = f.number();
                break;
            case 44:
                e.column_spacing = f.number();
                break;
            case 45:
                e.row_spacing = f.number();
                break;
            case 50:
                e.a1 = e.rotation = f.number();
                break;
            case 51:
                e.a2 = f.number();
                break;
            case 70:
                flags = f.integer();
                // The same code holds flags for a polyline but the number of columns for an
                // insert.
                if (e.type == TYPE::INSERT) e.columns = flags;
                break;
            case 71:
                if (e.type == TYPE::INSERT) e.rows = f.integer();
                // Bit 2 (backwards) becomes 1 and bit 4 (upside down) becomes 2, so a value of 6
                // gives 3.
                if (e.type == TYPE::TEXT) e.mirror = (f.integer() & 2 ? 1 : 0) | (f.integer() & 4 ? 2 : 0);
                if (e.type == TYPE::MTEXT) attach = f.integer();
                break;
            case 72:
                h = f.integer();
                break;
            case 73:
                v = f.integer();
                break;
            default:
                break;
            }
        }
        switch (e.type) {
        case TYPE::LINE:
            e.vertices = {VERTEX{e.p1, 0}, VERTEX{e.p2, 0}};
            break;
        case TYPE::POLYLINE:
            // A 3-D mesh or polyface is no outline.
            if (word == "POLYLINE" && (flags & (16 | 64))) return std::nullopt;
            e.closed = (flags & 1) != 0;
            break;
        case TYPE::SOLID: {
            // A triangle is written with its third corner repeated as the fourth.
            const bool triangle = corner[2].x == corner[3].x && corner[2].y == corner[3].y;
            // The file lists the corners crosswise, so the last two change places: (0,0), (1,0),
            // (0,1), (1,1) becomes the outline (0,0), (1,0), (1,1), (0,1) instead of a bow tie.
            e.vertices = {VERTEX{corner[0], 0}, VERTEX{corner[1], 0}, VERTEX{corner[3], 0}};
            if (!triangle) e.vertices.push_back(VERTEX{corner[2], 0});
            e.closed = true;
            break;
        }
        case TYPE::ELLIPSE:
            e.r = e.height; // the ratio of the axes
            // A missing end angle means a full turn; a2 alone could not tell it from a written 0.
            if (groups.end() ==
                std::find_if(groups.begin(), groups.end(), [](const GROUP& g) { return g.code == 42; }))
                e.a2 = 2 * PI;
            break;
        case TYPE::TEXT:
            e.text = plain_text(e.text);
            // The results 0, 1, 2 mean left, centre, right and, upright, bottom, middle, top, as
            // for MTEXT below. A 72 group of 4 centres both ways; values not named here count as
            // left and bottom.
            e.horizontal = h == 1 || h == 4 ? 1 : h == 2 ? 2 : 0;
            e.vertical = h == 4 || v == 2 ? 1 : v == 3 ? 2 : 0;
            // A justified text stands at its second point, if the file gave one.
            if ((h != 0 || v != 0) && has_align) e.p1 = align;
            break;
        case TYPE::MTEXT:
            e.text = mtext_plain(mtext);
            if (attach >= 1 && attach <= 9) {
                // The nine places count row by row from the top left: 6 gives 5 % 3 = 2, right,
                // and 2 - 5 / 3 = 1, middle.
                e.horizontal = (attach - 1) % 3;
                e.vertical = 2 - (attach - 1) / 3;
            }
            // A direction vector wins over the angle of group 50: (0, 1) gives 90 degrees. A zero
            // vector has no direction and is passed over.
            if (has_direction && (direction.x != 0 || direction.y != 0))
                e.rotation = std::atan2(direction.y, direction.x) * 180 / PI;
            break;
        case TYPE::INSERT:
            // A count of 0 or less still places the block once.
            if (e.columns < 1) e.columns = 1;
            if (e.rows < 1) e.rows = 1;
            break;
        default:
            break;
        }
        return e;
    }

    // ---- Expansion into shapes ----

    void add_layer(std::string name) {
        if (name.empty()) name.push_back('0');
        // Cut before the comparison, so long names that agree up to the limit share one entry. The
        // first spelling met is the one kept.
        if (name.size() > DXFDRAWING::MAX_LAYER_NAME) name.resize(DXFDRAWING::MAX_LAYER_NAME);
        for (const std::string& l : out_.layers)
            if (dxf_same_layer(l, name)) return;
        out_.layers.push_back(name);
    }

    std::string layer_of(const ENTITY& e, const std::string& parent, int depth) {
        std::string l = e.layer.empty() ? "0" : e.layer;
        // Inside a block, layer "0" stands for the layer of the insert: an entity on "0" in a
        // block inserted on TOP lands on TOP. The name is then cut as add_layer cuts it, so that
        // the two agree.
        if (depth > 0 && l == "0") l = parent;
        if (l.size() > DXFDRAWING::MAX_LAYER_NAME) l.resize(DXFDRAWING::MAX_LAYER_NAME);
        return l;
    }

    // Every shape is made here, which keeps the limit and the layer list right for all kinds. The
    // reference points into a vector and is good only until the next call.
    DXFSHAPE& shape(DXFSHAPE::KIND kind, const std::string& layer) {
        if (out_.shapes.size() >= DXFDRAWING::MAX_SHAPES)
            fail("the drawing has more than " + std::to_string(DXFDRAWING::MAX_SHAPES) + " shapes");
        add_layer(layer);
        out_.shapes.emplace_back();
        out_.shapes.back().kind = kind;
        out_.shapes.back().layer = layer;
        return out_.shapes.back();
    }

    // map carries the unit circle onto the curve, so start and end are angles in radians on the
    // unit circle, before any stretching.
    void arc(const DXFAFFINE& map, double start, double end, const std::string& layer) {
        DXFSHAPE& s = shape(DXFSHAPE::KIND::ARC, layer);
        s.map = map;
        s.start = start;
        s.end = end;
    }

    // Angles from start to end anticlockwise, the start within one turn and the end after it
    // (a whole turn when the two are the same angle).
    static std::pair<double, double> sweep(double start, double end) {
        start = std::fmod(start, 2 * PI);
        end = std::fmod(end, 2 * PI);
        // fmod keeps the sign, so -90 degrees is lifted to 270 here. A sweep from 350 to 10
        // degrees comes back as 350 to 370, in radians.
        if (start < 0) start += 2 * PI;
        if (end < 0) end += 2 * PI;
        if (end <= start) end += 2 * PI;
        return {start, end};
    }

    static DXFAFFINE circle_map(DXFPOINT c, double r) { return DXFAFFINE{r, 0, 0, r, c.x, c.y}; }

    // A polyline's vertices: straight runs become polylines, bulged segments arcs. In a closed
    // polyline the run that closes it goes on into the first.
    void polyline(const std::vector<VERTEX>& v, bool closed, const DXFAFFINE& t, const std::string& layer) {
        if (v.empty()) return;
        // Pieces are gathered before any shape is made, because the last run of a closed polyline
        // may have to join the first.
        struct PIECE {
            std::vector<DXFPOINT> run; // a straight run, or empty for an arc
            DXFAFFINE map;
            double start = 0, end = 0;
        };
        std::vector<PIECE> pieces;
        // Closing adds the segment from the last vertex back to the first: four vertices make four
        // segments closed and three open.
        const size_t segments = closed ? v.size() : v.size() - 1;
        // Goes on with the last piece if that is a straight run and starts a new one after an arc,
        // which is known by its empty run. The reference holds only until pieces grows.
        auto run = [&]() -> std::vector<DXFPOINT>& {
            if (pieces.empty() || pieces.back().run.empty()) pieces.push_back(PIECE{});
            return pieces.back().run;
        };
        for (size_t i = 0; i < segments; ++i) {
            const VERTEX& a = v[i];
            const VERTEX& b = v[(i + 1) % v.size()];
            // Ends that coincide count as straight whatever the bulge, because the chord would be
            // 0 and the centre below is divided by it.
            if (a.bulge == 0 || (a.p.x == b.p.x && a.p.y == b.p.y)) {
                std::vector<DXFPOINT>& r = run();
                if (r.empty()) r.push_back(t.apply(a.p));
                r.push_back(t.apply(b.p));
                continue;
            }
            // The bulge is the tangent of a quarter of the arc's angle.
            const double theta = 4 * std::atan(a.bulge);
            const double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y, chord = std::hypot(dx, dy);
            // For a bulge of 0.4142 from (0,0) to (2,0), theta is 90 degrees and the chord 2, so
            // the radius is 1 / sin 45 = 1.414 and the centre lies 1 to the left of the chord, at
            // (1,1).
            const double radius = chord / (2 * std::sin(std::abs(theta) / 2));
            // Positive bulges turn anticlockwise and have the centre on the left of the chord.
            // Beyond half a turn the cosine becomes negative and takes the centre across to the
            // other side.
            const double to_centre = radius * std::cos(std::abs(theta) / 2) * (theta > 0 ? 1 : -1);
            const DXFPOINT centre{(a.p.x + b.p.x) / 2 - dy / chord * to_centre,
                                  (a.p.y + b.p.y) / 2 + dx / chord * to_centre};
            const double start = std::atan2(a.p.y - centre.y, a.p.x - centre.x);
            // A negative theta leaves the end before the start, so a clockwise arc keeps its
            // direction. With t applied after the circle, an unevenly scaled block gives an
            // ellipse.
            pieces.push_back(PIECE{{}, t.after(circle_map(centre, radius)), start, start + theta});
        }
        // Only an open polyline of one vertex has no segments and comes here.
        if (pieces.empty()) {
            // A single point.
            DXFSHAPE& s = shape(DXFSHAPE::KIND::POLYLINE, layer);
            s.points = {t.apply(v[0].p), t.apply(v[0].p)};
            return;
        }
        const bool all_straight = pieces.size() == 1 && !pieces[0].run.empty();
        // A closed square has gathered five points; the repeated first one goes and the closed
        // flag takes its place. A run of two points, from a single closed vertex, stays open.
        if (all_straight && closed && pieces[0].run.size() > 2) {
            pieces[0].run.pop_back(); // the first point again
            DXFSHAPE& s = shape(DXFSHAPE::KIND::POLYLINE, layer);
            s.points = std::move(pieces[0].run);
            s.closed = true;
            return;
        }
        // The last run ends on the vertex where the first begins, so the first is appended without
        // its first point. More than one piece is required, or a run would be joined to itself.
        if (closed && pieces.size() > 1 && !pieces.front().run.empty() && !pieces.back().run.empty()) {
            std::vector<DXFPOINT>& last = pieces.back().run;
            last.insert(last.end(), pieces.front().run.begin() + 1, pieces.front().run.end());
            pieces.erase(pieces.begin());
        }
        for (PIECE& p : pieces) {
            if (p.run.empty()) {
                arc(p.map, p.start, p.end, layer);
            } else {
                DXFSHAPE& s = shape(DXFSHAPE::KIND::POLYLINE, layer);
                s.points = std::move(p.run);
            }
        }
    }

    void text(const ENTITY& e, const DXFAFFINE& t, const std::string& layer) {
        if (e.text.empty()) return;
        DXFSHAPE& s = shape(DXFSHAPE::KIND::TEXT, layer);
        s.text = e.text;
        s.at = t.apply(e.p1);
        const double r = e.rotation * PI / 180;
        // along and up are the images of the text's own reading and upright directions; angle,
        // height and width all follow from these two.
        const DXFPOINT along{t.a * std::cos(r) + t.b * std::sin(r), t.c * std::cos(r) + t.d * std::sin(r)};
        const DXFPOINT up{-t.a * std::sin(r) + t.b * std::cos(r), -t.c * std::sin(r) + t.d * std::cos(r)};
        s.rotation = std::atan2(along.y, along.x) * 180 / PI;
        // The height follows the upright direction alone, and the width factor takes up the
        // difference: scales of 3 across and 2 up turn height 2.5 into 5 and a factor of 1 into
        // 1.5.
        s.height = e.height * std::hypot(up.x, up.y);
        const double along_length = std::hypot(along.x, along.y), up_length = std::hypot(up.x, up.y);
        s.width_factor = e.width_factor * (up_length > 0 ? along_length / up_length : 1);
        // The rotation already follows the reading direction, so a mirroring map shows only as
        // upside down. The exclusive or lets two mirrorings cancel out.
        s.mirror = e.mirror ^ (t.determinant() < 0 ? 2 : 0);
        s.horizontal = e.horizontal;
        s.vertical = e.vertical;
    }

    void insert(const ENTITY& e, const DXFAFFINE& t, const std::string& layer, int depth) {
        const auto b = blocks_.find(e.block);
        if (b == blocks_.end()) {
            // Counted and passed over, so a missing block does not end the reading.
            ++out_.skipped["INSERT without its block"];
            return;
        }
        // Stops a block that inserts itself, directly or through others, before the recursion uses
        // up the stack.
        if (depth + 1 > DXFDRAWING::MAX_NESTING)
            fail("blocks are nested more than " + std::to_string(DXFDRAWING::MAX_NESTING) +
                 " deep (a block that inserts itself?)");
        const std::shared_ptr<BLOCK> block = b->second; // kept while it is expanded
        const double r = e.rotation * PI / 180, c = std::cos(r), s = std::sin(r);
        const int columns = std::min(e.columns, 1000), rows = std::min(e.rows, 1000);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                // Counted over the whole drawing, because nested arrays multiply: 100 by 100
                // copies of a block that holds another 100 by 100 array would make 100 million
                // inner copies.
                if (++copies_ > DXFDRAWING::MAX_COPIES)
                    fail("the blocks are inserted more than " + std::to_string(DXFDRAWING::MAX_COPIES) +
                         " times");
                const double ox = column * e.column_spacing, oy = row * e.row_spacing;
                // Takes off the block's base, scales, rotates and moves to the insertion point, in
                // that order. The spacing turns with the insert but is not scaled. With base
                // (1,0), scale 2, no rotation and insertion at (10,0), the offset is 10 - 2 = 8,
                // and the base lands on 2 + 8 = 10.
                const DXFAFFINE placed{
                    c * e.sx,
                    -s * e.sy,
                    s * e.sx,
                    c * e.sy,
                    e.p1.x + c * ox - s * oy - (c * e.sx * block->base.x - s * e.sy * block->base.y),
                    e.p1.y + s * ox + c * oy - (s * e.sx * block->base.x + c * e.sy * block->base.y)};
                // The block's own placing is applied first and the surrounding map after it, so
                // nested inserts work from the inside out.
                expand_list(block->entities, t.after(placed), layer, depth + 1);
            }
    }

    void expand_list(const std::vector<ENTITY>& list, const DXFAFFINE& t, const std::string& parent,
                     int depth) {
        for (const ENTITY& e : list) {
            // Needed for an INSERT too, whose layer becomes the parent of what its block holds.
            const std::string layer = layer_of(e, parent, depth);
            switch (e.type) {
            case TYPE::LINE:
            case TYPE::POLYLINE:
            case TYPE::SOLID:
                polyline(e.vertices, e.closed, t, layer);
                break;
            case TYPE::CIRCLE:
                if (e.r > 0) arc(t.after(circle_map(e.p1, e.r)), 0, 2 * PI, layer);
                break;
            case TYPE::ARC: {
                if (e.r <= 0) break;
                const auto [start, end] = sweep(e.a1 * PI / 180, e.a2 * PI / 180);
                arc(t.after(circle_map(e.p1, e.r)), start, end, layer);
                break;
            }
            case TYPE::ELLIPSE: {
                const DXFPOINT major = e.p2;
                if ((major.x == 0 && major.y == 0) || e.r <= 0) break;
                const auto [start, end] = sweep(e.a1, e.a2);
                // The columns of the map are the two half axes; the minor one is the major turned
                // a quarter to the left and shortened by the ratio. A major axis (4,0) with ratio
                // 0.5 gives (0,2).
                arc(t.after(DXFAFFINE{major.x, -e.r * major.y, major.y, e.r * major.x, e.p1.x, e.p1.y}),
                    start, end, layer);
                break;
            }
            case TYPE::TEXT:
            case TYPE::MTEXT:
                text(e, t, layer);
                break;
            case TYPE::INSERT:
                insert(e, t, layer, depth);
                break;
            case TYPE::DIMENSION:
                // The picture of a dimension is a block already drawn in its final place, so it is
                // inserted at the origin, unscaled and unturned. Without a block name nothing is
                // drawn.
                if (!e.block.empty()) {
                    ENTITY at_origin;
                    at_origin.type = TYPE::INSERT;
                    at_origin.block = e.block;
                    insert(at_origin, t, layer, depth);
                }
                break;
            }
        }
    }

    GROUPS in_;
    DXFDRAWING& out_;
    std::vector<ENTITY> model_;
    std::unordered_map<std::string, std::shared_ptr<BLOCK>> blocks_;
    size_t copies_ = 0;
};

} // namespace

bool dxf_read(const char* data, size_t size, DXFDRAWING& out, std::string& error) {
    out = DXFDRAWING{};
    error.clear();
    static const char binary[] = "AutoCAD Binary DXF";
    // sizeof counts the closing null, which the file does not have; hence the - 1.
    if (size >= sizeof binary - 1 && std::memcmp(data, binary, sizeof binary - 1) == 0) {
        error = "a binary DXF file: save the drawing as ASCII DXF";
        return false;
    }
    if (size > DXFDRAWING::MAX_FILE) {
        error = "the file is larger than " + std::to_string(DXFDRAWING::MAX_FILE >> 20) + " MB";
        return false;
    }
    try {
        READER reader(data, size, out);
        reader.read();
        reader.expand();
    } catch (const DXFERROR& e) {
        // Drops what was read so far, so that false never comes with half a drawing.
        out = DXFDRAWING{};
        error = e.message;
        return false;
    } catch (const std::bad_alloc&) {
        out = DXFDRAWING{};
        error = "the drawing does not fit in memory";
        return false;
    }
    return true;
}

bool dxf_read_file(const char* path, DXFDRAWING& out, std::string& error) {
    out = DXFDRAWING{};
    std::FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) {
        error = std::string("cannot open ") + (path != nullptr ? path : "(no file)");
        return false;
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    bool too_large = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Tested before appending, so no more than MAX_FILE bytes are held.
        if (bytes.size() + n > DXFDRAWING::MAX_FILE) {
            too_large = true;
            break;
        }
        bytes.append(buffer, n);
    }
    // fread gives 0 for an error and for the end of the file alike; only ferror tells them apart,
    // and it has to be asked before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = std::string("cannot read ") + path;
        return false;
    }
    if (too_large) {
        error = "the file is larger than " + std::to_string(DXFDRAWING::MAX_FILE >> 20) + " MB";
        return false;
    }
    // The groups are views into bytes, which therefore has to live until dxf_read returns.
    return dxf_read(bytes.data(), bytes.size(), out, error);
}
