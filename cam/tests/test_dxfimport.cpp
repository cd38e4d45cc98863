// The DXF import: the reader over small drawings written here (every entity it takes, blocks and
// their layers, what it passes over) and over damaged ones (each refused with its reason), the
// converter's region text (layers chosen, arcs as curves or as lines within the tolerance, a
// scale that leaves the board), drawings written by ezdxf in two releases imported and measured,
// the board's own DXF export imported back and compared with its pads, the import's warnings,
// its fit scale, and a drawing opened as a design.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cam/dxfconvert.h"
#include "cam/dxfimport.h"
#include "cam/dxfreader.h"
#include "cam/outputjobs.h"
#include "cam/tests/cadcamboard.h"
#include "core/registry.h"
#include "layout/designfile.h"
#include "layout/gbezier.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpolyline.h"
#include "layout/graphicobject.h"
#include "layout/gtext.h"
#include "layout/objectlist.h"
#include "layout/regionfile.h"
#include "platform/winbase.h"

namespace {

// A DXF text from its lines (a code line, a value line, ...).
std::string dxf(const std::vector<std::string>& lines, const char* end = "\n") {
    // The ending goes after the last line too, so the text finishes on a whole group. Tests that
    // need a file cut short take a substring of it.
    std::string out;
    for (const std::string& l : lines)
        out += l + end;
    return out;
}

// The entities section around the entities' lines, and the file's end.
std::string entities(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"0", "SECTION", "2", "ENTITIES"};
    all.insert(all.end(), lines.begin(), lines.end());
    for (const char* l : {"0", "ENDSEC", "0", "EOF"})
        all.emplace_back(l);
    return dxf(all);
}

// Values that would round to zero are set to 0.0 first. Otherwise the tiny negative left by a
// cosine of 90 degrees would print as "-0.000" and fail a comparison with "0.000".
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    return text;
}

// A shape as one line: its kind, layer and geometry to three decimals.
std::string describe(const DXFSHAPE& s) {
    // The cases compare these strings, so a change of format here changes every expected shape in
    // the reader tests.
    switch (s.kind) {
    case DXFSHAPE::KIND::POLYLINE: {
        std::string out = "POLYLINE " + s.layer;
        for (const DXFPOINT& p : s.points)
            out += " " + num(p.x) + "," + num(p.y);
        return out + (s.closed ? " closed" : "");
    }
    case DXFSHAPE::KIND::ARC:
        // The map carries the unit circle to the curve: a to d hold the two axes and e,f the
        // centre, so a circle of radius 2 shows [2 0 0 2] and an ellipse shows two different
        // lengths. Angles are held in radians and shown in degrees.
        return "ARC " + s.layer + " [" + num(s.map.a) + " " + num(s.map.b) + " " + num(s.map.c) + " " +
               num(s.map.d) + "] " + num(s.map.e) + "," + num(s.map.f) + " " + num(s.start * 180 / M_PI) +
               ".." + num(s.end * 180 / M_PI);
    case DXFSHAPE::KIND::TEXT:
        // The rotation is printed as it is held, in degrees, unlike the angles of an arc. The two
        // digits after j are the horizontal and then the vertical alignment.
        return "TEXT " + s.layer + " '" + s.text + "' " + num(s.at.x) + "," + num(s.at.y) + " h" +
               num(s.height) + " w" + num(s.width_factor) + " r" + num(s.rotation) + " m" +
               std::to_string(s.mirror) + " j" + std::to_string(s.horizontal) + std::to_string(s.vertical);
    }
    return "";
}

// A caller that passes no error string expects the read to succeed, and a refusal then fails the
// test with the reader's reason. A caller that passes one gets the reason and judges it itself.
std::vector<std::string> shapes_of(const std::string& text, std::string* error = nullptr) {
    DXFDRAWING d;
    std::string e;
    const bool ok = dxf_read(text.data(), text.size(), d, e);
    if (error != nullptr) *error = e;
    EXPECT_TRUE(ok || error != nullptr) << e;
    std::vector<std::string> out;
    for (const DXFSHAPE& s : d.shapes)
        out.push_back(describe(s));
    return out;
}

// A block section with one block.
std::vector<std::string> block(const std::string& name, const std::vector<std::string>& body, double bx = 0,
                               double by = 0) {
    // The base point passes through num, so it keeps three decimals only. The lines are a bare
    // block; with_blocks puts the section around it.
    std::vector<std::string> out = {"0", "BLOCK", "8", "0", "2", name, "10", num(bx), "20", num(by)};
    out.insert(out.end(), body.begin(), body.end());
    for (const char* l : {"0", "ENDBLK", "8", "0"})
        out.emplace_back(l);
    return out;
}

std::string with_blocks(const std::vector<std::vector<std::string>>& blocks,
                        const std::vector<std::string>& model) {
    // The blocks are written ahead of the entities that insert them, in the order given. An empty
    // list still writes a BLOCKS section with nothing in it.
    std::vector<std::string> all = {"0", "SECTION", "2", "BLOCKS"};
    for (const auto& b : blocks)
        all.insert(all.end(), b.begin(), b.end());
    for (const char* l : {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
        all.emplace_back(l);
    all.insert(all.end(), model.begin(), model.end());
    for (const char* l : {"0", "ENDSEC", "0", "EOF"})
        all.emplace_back(l);
    return dxf(all);
}

} // namespace

// Each case is one entity, wrapped by entities() and compared as text, which checks layer,
// geometry and flags at once. An entity without a group 8 is expected on layer 0.
TEST(DxfReader, EachEntityBecomesItsShape) {
    struct CASE {
        const char* what;
        std::vector<std::string> lines;
        // The whole list is compared, so a shape too many, one missing or two in another order
        // fail the case.
        std::vector<std::string> shapes;
    };
    // An arc's end is kept above its start: 270 to 45 becomes 270..405, and 7200090 less 20000
    // turns is 90, with -180 brought up to 180. A bulge is the tangent of a quarter of the angle,
    // so 1 means 180 degrees: from (10,0) to (0,0) that is radius 5 about (5,0). A closed polyline
    // with a bulge is split into arcs and open runs, and the straight run after the last bulge
    // continues through the first vertex.
    const CASE cases[] = {
        {"a line",
         {"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3.5", "21", "-4"},
         {"POLYLINE A 1.000,2.000 3.500,-4.000"}},
        {"a circle",
         {"0", "CIRCLE", "8", "H", "10", "5", "20", "6", "40", "2"},
         {"ARC H [2.000 0.000 0.000 2.000] 5.000,6.000 0.000..360.000"}},
        {"an arc across 0 degrees",
         {"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "270", "51", "45"},
         {"ARC 0 [1.000 0.000 0.000 1.000] 0.000,0.000 270.000..405.000"}},
        {"an arc of twenty thousand turns is its angle within one",
         {"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "7200090", "51", "-180"},
         {"ARC 0 [1.000 0.000 0.000 1.000] 0.000,0.000 90.000..180.000"}},
        {"a closed polyline with a bulge: a half circle from (10,0) over the top to (0,0), and back",
         {"0", "LWPOLYLINE", "8", "P", "90", "2", "70", "1", "10", "10", "20", "0", "42", "1", "10", "0",
          "20", "0"},
         {"ARC P [5.000 0.000 0.000 5.000] 5.000,0.000 0.000..180.000",
          "POLYLINE P 0.000,0.000 10.000,0.000"}},
        {"the run that closes a polyline goes on into its first",
         {"0",  "LWPOLYLINE", "90", "4", "70", "1", "10", "0", "20", "0", "10", "4",
          "20", "0",          "10", "4", "20", "2", "42", "1", "10", "0", "20", "2"},
         {"ARC 0 [2.000 0.000 0.000 2.000] 2.000,2.000 0.000..180.000",
          "POLYLINE 0 0.000,2.000 0.000,0.000 4.000,0.000 4.000,2.000"}},
        {"an old polyline of vertices, closed",
         {"0", "POLYLINE", "8",  "Q", "66", "1", "70", "1",      "0",  "VERTEX", "10", "0", "20", "0",
          "0", "VERTEX",   "10", "4", "20", "0", "0",  "VERTEX", "10", "4",      "20", "3", "0",  "SEQEND"},
         {"POLYLINE Q 0.000,0.000 4.000,0.000 4.000,3.000 closed"}},
        {"a solid's corners go round in the order 1 2 4 3",
         {"0", "SOLID", "10", "0", "20", "0", "11", "2", "21", "0", "12", "0", "22", "1", "13", "2", "23",
          "1"},
         {"POLYLINE 0 0.000,0.000 2.000,0.000 2.000,1.000 0.000,1.000 closed"}},
        {"an ellipse, half of it",
         {"0", "ELLIPSE", "10", "1", "20", "1", "11", "4", "21", "0", "40", "0.5", "41", "0", "42",
          "3.14159265358979"},
         {"ARC 0 [4.000 0.000 0.000 2.000] 1.000,1.000 0.000..180.000"}},
        {"a text aligned at the middle of its second point",
         {"0",  "TEXT", "8",  "T",   "10", "1",  "20", "1", "11", "5", "21", "6",
          "40", "2.5",  "41", "0.8", "50", "90", "72", "4", "73", "0", "1",  "R1 %%d %%p %%c 100%%%"},
         {"TEXT T 'R1 \xB0 \xB1 \xD8 100%' 5.000,6.000 h2.500 w0.800 r90.000 m0 j11"}},
        {"a mirrored text keeps its first point when it is left aligned",
         {"0", "TEXT", "10", "1", "20", "2", "11", "9", "21", "9", "40", "1", "71", "6", "1", "X"},
         {"TEXT 0 'X' 1.000,2.000 h1.000 w1.000 r0.000 m3 j00"}},
        {"a multi-line text without its formatting",
         {"0", "MTEXT", "10", "0", "20", "0", "40", "3", "71", "1", "3", "{\\fArial|b0;Top}\\Pline ", "1",
          "\\S1^2; and \\\\"},
         {"TEXT 0 'Top line 1/2 and \\' 0.000,0.000 h3.000 w1.000 r0.000 m0 j02"}},
    };
    // In the text cases above, the second point counts only when an alignment is given, so the
    // left-aligned text stays at 1,2 and not 9,9. Generation flags 6 become mirror 3. The
    // multi-line text joins its group 3 piece with its group 1 piece, drops the font code and
    // braces, turns the paragraph mark into a space and the stack 1^2 into 1/2.
    for (const CASE& c : cases)
        EXPECT_EQ(shapes_of(entities(c.lines)), c.shapes) << c.what;
}

// The expected shapes carry final drawing coordinates, as the reader leaves no insertions in its
// result. Nested insertions are worked out from the inside outwards: INNER at 1,1 within OUTER at
// 10,0 starts at 11,1.
TEST(DxfReader, BlocksAreExpandedWhereTheyAreInserted) {
    struct CASE {
        const char* what;
        std::vector<std::vector<std::string>> blocks;
        std::vector<std::string> model;
        std::vector<std::string> shapes;
    };
    // The line lies on layer 0 on purpose: inside a block that layer gives way to the insertion's,
    // which is how it comes out on PADS and DIMS below, while the circle on MINE keeps its own.
    const std::vector<std::string> unit_line = {"0",  "LINE", "8",  "0", "10", "0",
                                                "20", "0",    "11", "1", "21", "0"};
    // The order is base point, scale, turn, move. In the first case (1,0) is scaled to (2,0),
    // turned 90 degrees to (0,2) and moved to (10,22). With base point (1,0) the line's start goes
    // to (0,0) - (1,0) + (5,5) = (4,5). The first case also inserts "b" where the block is "B", so
    // names match without regard to case. In an array the columns, 5 apart, run before the rows, 3
    // apart.
    const CASE cases[] = {
        {"moved, scaled, turned, on the insertion's layer",
         {block("B", unit_line)},
         {"0", "INSERT", "8", "PADS", "2", "b", "10", "10", "20", "20", "41", "2", "42", "3", "50", "90"},
         {"POLYLINE PADS 10.000,20.000 10.000,22.000"}},
        {"a block's base point goes to the insertion point",
         {block("B", unit_line, 1, 0)},
         {"0", "INSERT", "2", "B", "10", "5", "20", "5"},
         {"POLYLINE 0 4.000,5.000 5.000,5.000"}},
        {"an entity on its own layer keeps it",
         {block("B", {"0", "CIRCLE", "8", "MINE", "10", "0", "20", "0", "40", "1"})},
         {"0", "INSERT", "8", "OTHER", "2", "B", "10", "0", "20", "0", "41", "2", "42", "2"},
         {"ARC MINE [2.000 0.000 0.000 2.000] 0.000,0.000 0.000..360.000"}},
        {"blocks within blocks",
         {block("INNER", unit_line), block("OUTER", {"0", "INSERT", "2", "INNER", "10", "1", "20", "1"})},
         {"0", "INSERT", "2", "OUTER", "10", "10", "20", "0"},
         {"POLYLINE 0 11.000,1.000 12.000,1.000"}},
        {"rows and columns",
         {block("B", unit_line)},
         {"0", "INSERT", "2", "B", "10", "0", "20", "0", "70", "2", "71", "2", "44", "5", "45", "3"},
         {"POLYLINE 0 0.000,0.000 1.000,0.000", "POLYLINE 0 5.000,0.000 6.000,0.000",
          "POLYLINE 0 0.000,3.000 1.000,3.000", "POLYLINE 0 5.000,3.000 6.000,3.000"}},
        {"a dimension draws its block",
         {block("*D1", unit_line)},
         {"0", "DIMENSION", "8", "DIMS", "2", "*D1"},
         {"POLYLINE DIMS 0.000,0.000 1.000,0.000"}},
        {"a mirrored insertion mirrors its circles and texts",
         {block("B", {"0", "TEXT", "10", "1", "20", "0", "40", "2", "1", "T"})},
         {"0", "INSERT", "2", "B", "10", "0", "20", "0", "41", "-1"},
         {"TEXT 0 'T' -1.000,0.000 h2.000 w1.000 r180.000 m2 j00"}},
        {"an insertion of a block that is not there",
         {},
         {"0", "INSERT", "2", "NONE", "10", "0", "20", "0"},
         {}},
    };
    // A mirror in x equals a flip in y followed by a half turn, so the mirrored text at 1,0 comes
    // out at -1,0 with r180 and m2. Inserting an unknown block gives no shapes, yet the read must
    // still succeed.
    for (const CASE& c : cases)
        EXPECT_EQ(shapes_of(with_blocks(c.blocks, c.model)), c.shapes) << c.what;
}

TEST(DxfReader, LayersComeFromTheTableAndTheEntitiesAndOthersArePassedOver) {
    // The lines end in CR LF here, where the other drawings use LF alone, and a comment group 999
    // stands before the first section. Both must be read without complaint.
    const std::string text =
        dxf({"999", "written by hand", "0",  "SECTION", "2",  "HEADER",  "9",  "$ACADVER", "1",  "AC1009",
             "0",   "ENDSEC",          "0",  "SECTION", "2",  "TABLES",  "0",  "TABLE",    "2",  "LAYER",
             "0",   "LAYER",           "2",  "Outline", "70", "0",       "0",  "LAYER",    "2",  "unused",
             "0",   "ENDTAB",          "0",  "ENDSEC",  "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",
             "8",   "OUTLINE",         "10", "0",       "20", "0",       "11", "1",        "21", "1",
             "0",   "SPLINE",          "8",  "curves",  "70", "8",       "0",  "HATCH",    "8",  "fill",
             "0",   "SPLINE",          "0",  "POINT",   "10", "1",       "20", "1",        "0",  "LINE",
             "8",   "Second",          "10", "0",       "20", "0",       "11", "0",        "21", "5",
             "0",   "ENDSEC",          "0",  "EOF"},
            "\r\n");
    DXFDRAWING d;
    std::string error;
    ASSERT_TRUE(dxf_read(text.data(), text.size(), d, error)) << error;
    // The table's spelling comes first and stays, although the line says OUTLINE. Layers keep the
    // order in which they were met and a table layer stays listed even when nothing is drawn on
    // it.
    EXPECT_EQ(d.layers, (std::vector<std::string>{"Outline", "unused", "Second"}))
        << "one entry for OUTLINE and Outline; layers of passed-over entities are not listed";
    EXPECT_EQ(d.shapes.size(), 2u);
    // Entities the reader does not take are counted by type and do not stop the read. The second
    // SPLINE has no groups of its own and still counts.
    EXPECT_EQ(d.skipped, (std::map<std::string, int>{{"HATCH", 1}, {"POINT", 1}, {"SPLINE", 2}}));
    // The box spans both lines: (0,0) to (1,1) gives the width and (0,0) to (0,5) the height.
    const DXFBOX box = d.extents();
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y2, 5);
    // A file may end after its last section without EOF.
    const std::string no_eof = text.substr(0, text.rfind("0\r\nEOF"));
    // The cut falls before the code of the EOF group, so the text ends on a whole ENDSEC group. A
    // cut after the code would be a file that ends inside a group, which is refused.
    EXPECT_TRUE(dxf_read(no_eof.data(), no_eof.size(), d, error)) << error;
}

TEST(DxfReader, DamagedFilesAreRefusedWithTheirReason) {
    // Cases below cut this text at chosen places, so its groups must stay complete and valid for
    // the cut to be the only damage.
    const std::string good = entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    // Expanding this block would never end, so the reader has to limit the depth of nesting.
    std::vector<std::string> self = block("LOOP", {"0", "INSERT", "2", "LOOP", "10", "0", "20", "0"});
    // One WIDE asks for 1000 by 1000 copies of LEAF, and the model asks for as many of WIDE, which
    // makes 10 to the 12th. LEAF is empty, so a limit on the number of shapes would not stop it;
    // the insertions themselves must be counted.
    std::vector<std::string> wide = block("WIDE", {"0", "INSERT", "2", "LEAF", "70", "1000", "71", "1000"});
    struct CASE {
        const char* what;
        std::string text;
        // Only a part of the message, looked for anywhere in it, so the wording around it may
        // change.
        const char* reason;
    };
    // The binary header is built with its length of 22 because it holds a zero byte, at which a
    // plain C string would end. The cut inside a group keeps the code 11 and drops its value. The
    // value 1e999 is written as a number but overflows a double, and is refused like one that is
    // no number.
    const CASE cases[] = {
        {"a binary file", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", "binary DXF"},
        {"a code that is not a number", "0\nSECTION\n2\nENTITIES\nzero\nLINE\n",
         "line 5: a group code was expected"},
        {"a coordinate that is not a number", entities({"0", "LINE", "10", "1,5", "20", "0"}),
         "line 8: \"1,5\" is not a number"},
        {"a coordinate beyond a double", entities({"0", "CIRCLE", "10", "1e999", "20", "0", "40", "1"}),
         "is not a number"},
        {"the file cut inside a group", good.substr(0, good.find("11\n") + 3),
         "the file ends inside a group"},
        {"the file cut inside the section", good.substr(0, good.find("0\nENDSEC")), "before its ENDSEC"},
        {"the file cut inside a header", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n", "inside the section HEADER"},
        {"text before the first section", "garbage\nmore\n", "a group code was expected"},
        {"a block that inserts itself", with_blocks({self}, {"0", "INSERT", "2", "LOOP"}),
         "nested more than 16"},
        {"a million copies of a million copies",
         with_blocks({block("LEAF", {}), wide}, {"0", "INSERT", "2", "WIDE", "70", "1000", "71", "1000"}),
         "inserted more than"},
    };
    for (const CASE& c : cases) {
        DXFDRAWING d;
        std::string error;
        EXPECT_FALSE(dxf_read(c.text.data(), c.text.size(), d, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refusal must leave no partial drawing. The file cut before ENDSEC holds a complete
        // LINE, and even that may not remain.
        EXPECT_TRUE(d.shapes.empty() && d.layers.empty()) << c.what;
    }
}

namespace {

// The graphics of the design as they lie on the board, each described by its kind and its
// numbers in thou (rounded).
struct PLACEDGRAPHIC {
    std::string layer;
    // A copy owned by this entry, apart from the design's own primitive.
    std::unique_ptr<GOBJECT> shape;
};

// Gives copies with their placement applied, so the tests can compare board coordinates directly
// instead of combining a primitive with its placement. The copies stay valid after the design
// changes.
std::vector<PLACEDGRAPHIC> board_graphics() {
    std::vector<PLACEDGRAPHIC> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        auto* g = dynamic_cast<GRAPHICOBJECT*>(o);
        // The list holds other kinds of object too; those, and graphics without a primitive, are
        // left out.
        if (g == nullptr || g->primitive == nullptr) continue;
        PLACEDGRAPHIC p;
        // Only the first layer of the set is recorded, so a graphic on several layers would show
        // just that one.
        p.layer = layer_code(static_cast<int>(g->layers.first()));
        // The transform on the next line changes the shape, so it must act on a clone; applied to
        // the primitive itself it would move the design's graphic.
        p.shape.reset(g->primitive->clone(0));
        p.shape->transform(g->placement);
        out.push_back(std::move(p));
    }
    return out;
}

int32_t object_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return total;
}

// The pointers belong to the list passed in, so that list must outlive the result. The callers
// keep it in a local variable for this reason.
template <class T> std::vector<const T*> of_kind(const std::vector<PLACEDGRAPHIC>& all) {
    std::vector<const T*> out;
    for (const PLACEDGRAPHIC& g : all)
        if (auto* t = dynamic_cast<const T*>(g.shape.get())) out.push_back(t);
    return out;
}

// The layout hooks of a user who chooses the file given and places what is offered where it
// was drawn (or cancels).
class PLACING : public LAYOUTHOOKS {
public:
    // Creating the object installs it and destroying it puts back the hooks that were there
    // before. Objects of this class must therefore be destroyed in the reverse order of their
    // creation, as locals are.
    PLACING() : old_(set_layout_hooks(this)) {}
    ~PLACING() override { set_layout_hooks(old_); }
    bool choose_file(int, const char*, const char*, char* path, int size, int*) override {
        // An empty path stands for a user who closes the file dialog without choosing.
        if (chosen.empty()) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        return true;
    }
    // Answers at once in place of a drag: it keeps the outline offered, for the test to check, and
    // returns the offset and verdict set beforehand.
    int block_drag(const BOX& outline, POINT& offset) override {
        offered.push_back(outline);
        offset = move;
        return place;
    }
    POINT view_centre() override { return {0, 0}; }
    int32_t grid(int& metric) override {
        metric = 0;
        return 0;
    }
    std::string chosen;
    std::vector<BOX> offered;
    // Added to the position offered; zero leaves the graphics there. In board units, 2540 to the
    // thou.
    POINT move{0, 0};
    // 1 places the graphics, 0 cancels.
    int place = 1;

private:
    LAYOUTHOOKS* old_;
};

} // namespace

class DXFIMPORTS : public SAMPLEBOARD {
protected:
    // The converter must be registered before a test opens a drawing, since the import finds it by
    // name. The log is sent to the test's own folder, so the test that reads it finds its own run.
    void SetUp() override {
        SAMPLEBOARD::SetUp();
        register_dxf_converter();
        folder_ = scratch_folder("dxfimport");
        dxf_import_log_path() = folder_ + "/VECTORIMP.LOG";
    }
    void TearDown() override {
        // Registering a null pointer takes the converter out again, so it does not stay behind for
        // tests of other fixtures.
        register_converter("vectorimp", nullptr);
        SAMPLEBOARD::TearDown();
    }
    // The drawing of make_drawing.py in that release.
    std::string ezdxf_drawing(const char* release) {
        // In this test's own folder: tests running side by side write the same drawings.
        const std::string file = folder_ + "/ezdxf_drawing_" + release + ".dxf";
        // Runs the script with the file and the release as arguments, so these tests need a Python
        // that has ezdxf. A failed run is reported with the script's error output.
        const TOOLRUN run = run_tool(
            {system_python(), std::string(QUOR_TEST_DATA_DIR) + "/make_drawing.py", file, release}, folder_);
        EXPECT_EQ(run.code, 0) << run.err;
        return file;
    }
    // Imports the file with every layer at the scale: the offset at which it was placed.
    POINT import_all(const std::string& file, double scale, PLACING& user) {
        reset_design();
        DXFIMPORT import;
        EXPECT_TRUE(import.open(editor, file.c_str()));
        import.choice.scale = scale;
        EXPECT_EQ(import.convert_and_place(editor), 1) << (editor.warnings.empty() ? "" : editor.warnings[0]);
        return user.move;
    }
    std::string folder_;
};

TEST_F(DXFIMPORTS, EzdxfDrawingsOfTwoReleasesComeInMeasured) {
    for (const char* release : {"R12", "R2010"}) {
        SCOPED_TRACE(release);
        reset_design();
        const std::string file = ezdxf_drawing(release);
        PLACING user;
        DXFIMPORT import;
        ASSERT_TRUE(import.open(editor, file.c_str()));
        // What the converter says of the drawing before anything is chosen.
        EXPECT_EQ(import.choice.extents, BOX::raw(0, 0, 100, 110));
        for (const char* layer : {"Cut", "HOLES", "OUTLINE", "TEXT"})
            EXPECT_NE(std::find(import.choice.names.begin(), import.choice.names.end(), layer),
                      import.choice.names.end())
                << layer;
        EXPECT_TRUE(std::is_sorted(import.choice.names.begin(), import.choice.names.end()));
        EXPECT_EQ(import.choice.layer_index, DXF_DEFAULT_LAYER);
        // 12000 / 100 is 120 and 10000 / 110 is about 90.9; the smaller is taken so that both
        // sides fit.
        EXPECT_NEAR(import.choice.fit, std::min(12000.0 / 100, 10000.0 / 110), 1e-9)
            << "into the 12 by 10 inch area";
        user.move = {254000, 508000}; // placed 0.1 inch right and 0.2 up of where it was offered
        ASSERT_EQ(import.convert_and_place(editor), 1);
        // The placing is asked for once, for the drawing as a whole. The check must stop the test,
        // because the next line reads the first outline.
        ASSERT_EQ(user.offered.size(), 1u);
        const BOX outline = user.offered[0];

        const std::vector<PLACEDGRAPHIC> all = board_graphics();
        for (const PLACEDGRAPHIC& g : all)
            EXPECT_EQ(g.layer, "M1");
        // Where drawing point (0, 0) went: the outline's corner is the drawing's lowest point.
        const POINT origin{outline.x1 + user.move.x, outline.y1 + user.move.y};
        // Takes drawing units to board units: at a scale of 1 one unit is one thou, or 2540 board
        // units, rounded to the nearest.
        const auto at = [&](double x, double y) {
            return POINT{origin.x + static_cast<int32_t>(std::lround(x * 2540)),
                         origin.y + static_cast<int32_t>(std::lround(y * 2540))};
        };
        // Circles: the two holes and the two pads of the block at twice its size.
        std::multiset<std::string> circles;
        for (const GCIRCLE* c : of_kind<GCIRCLE>(all)) {
            char text[64];
            std::snprintf(text, sizeof text, "%d %d r%d", c->centre.x - origin.x, c->centre.y - origin.y,
                          c->radius);
            circles.insert(text);
        }
        // Divided by 2540 these are the holes at (20,20) and (80,20) with radius 5, and the pads
        // at (30,50) and (70,50) with radius 4.
        EXPECT_EQ(circles, (std::multiset<std::string>{"50800 50800 r12700", "203200 50800 r12700",
                                                       "76200 127000 r10160", "177800 127000 r10160"}));
        // The line of Cut, the outline's three straight sides.
        const std::vector<const GLINE*> lines = of_kind<GLINE>(all);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->line.a, at(50, 0));
        EXPECT_EQ(lines[0]->line.b, at(50, 60));
        const std::vector<const GPOLYLINE*> polylines = of_kind<GPOLYLINE>(all);
        ASSERT_EQ(polylines.size(), 1u);
        // Three sides joined end to end make four points. The run starts at (0, 60), where the
        // half circle ends, and not at the drawing's first corner.
        ASSERT_EQ(polylines[0]->count, 4);
        EXPECT_EQ(polylines[0]->points[0], at(0, 60));
        EXPECT_EQ(polylines[0]->points[1], at(0, 0));
        EXPECT_EQ(polylines[0]->points[3], at(100, 60));
        // Curves: the bulge's half circle (two quarters), the quarter arc and, after R12, the
        // half ellipse (two quarters). Every curve ends on its circle or ellipse.
        const std::vector<const GBEZIER*> curves = of_kind<GBEZIER>(all);
        // Two quarters and the quarter arc make 3; the ellipse, which the R12 drawing does not
        // have, adds 2.
        EXPECT_EQ(curves.size(), std::string(release) == "R12" ? 3u : 5u);
        for (const GBEZIER* b : curves)
            for (const POINT& end : {b->curve.p[0], b->curve.p[3]}) {
                const double x = (end.x - origin.x) / 2540.0, y = (end.y - origin.y) / 2540.0;
                // Each value is zero on its curve: the bulge about (50,60) with radius 50, the arc
                // about (50,30) with radius 10, the ellipse about (50,30) with half axes 20 and
                // 10. The last is relative to the axes and not a length. An end need only lie on
                // one of the three.
                const double on_bulge = std::hypot(x - 50, y - 60) - 50;
                const double on_arc = std::hypot(x - 50, y - 30) - 10;
                const double on_ellipse = std::hypot((x - 50) / 20, (y - 30) / 10) - 1;
                EXPECT_LT(std::min({std::abs(on_bulge), std::abs(on_arc), std::abs(on_ellipse)}), 0.01)
                    << x << "," << y;
            }
        const std::vector<const GTEXT*> texts = of_kind<GTEXT>(all);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->text, "QUOR");
        EXPECT_EQ(texts[0]->placement.x, at(10, 40).x);
        EXPECT_EQ(texts[0]->height, 8 * 2540);
        // The temporary region file is gone; the log tells what was made.
        const std::string log = read_file(dxf_import_log_path());
        EXPECT_NE(log.find("graphics imported"), std::string::npos) << log;
    }
}

TEST_F(DXFIMPORTS, TheBoardsOwnDxfExportComesBackAsEzdxfReadsIt) {
    // The board's top copper exported, in inches from the middle of its area.
    OUTPUTJOB& j = output_job(OUTPUTKIND::DXF);
    // The job is reset to its defaults, so settings left by an earlier use cannot reach the
    // export. That clears the kind as well, which is why it is set again.
    j = OUTPUTJOB{};
    j.kind = OUTPUTKIND::DXF;
    output_job_prepare(editor, j, editor.file_name);
    // All layers are switched off before top copper is switched on, which leaves it as the only
    // one exported.
    for (int& f : j.settings.layers)
        f = 0;
    j.settings.layers[LAYER_TOP_COPPER] = 1;
    j.settings.output_file = artifact("roundtrip_export.dxf");
    ASSERT_EQ(output_job_run(editor, j, editor.file_name, prologue_folder().c_str()), 1);
    // What ezdxf reads of it: hole circles, lines (tracks and pads drawn as tracks) and pad
    // insertions, in thou.
    const TOOLRUN run = run_tool(
        {system_python(), QUOR_SOURCE_DIR "/output/tests/data/dxfcheck.py", j.settings.output_file}, folder_);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::array<double, 3>> circles; // x, y, r
    std::vector<std::array<double, 4>> lines;
    size_t inserts = 0;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // Fields marked with a star are read and dropped and do not count in the result, hence 4
        // for a line that holds more. Only open polylines of two points match. The factor of 1000
        // takes inches to thou.
        double v[4];
        if (std::sscanf(line.c_str(), "CIRCLE 0 %lf %lf %lf", &v[0], &v[1], &v[2]) == 3)
            circles.push_back({v[0] * 1000, v[1] * 1000, v[2] * 1000});
        if (std::sscanf(line.c_str(), "POLYLINE %*s open 2 %*f %lf,%lf %lf,%lf", &v[0], &v[1], &v[2],
                        &v[3]) == 4)
            lines.push_back({v[0] * 1000, v[1] * 1000, v[2] * 1000, v[3] * 1000});
        if (line.rfind("INSERT ", 0) == 0) ++inserts;
    }
    // Without these two checks an empty export would pass, as the loops below would compare
    // nothing. The code also reads the first circle.
    ASSERT_GT(circles.size(), 3u);
    ASSERT_GT(lines.size(), 2u);

    PLACING user;
    // The board is cleared after the export, so that every graphic found below comes from the
    // import and not from the original.
    reset_design();
    DXFIMPORT import;
    ASSERT_TRUE(import.open(editor, j.settings.output_file.c_str()));
    import.choice.scale = 1000; // inches to thou
    ASSERT_EQ(import.convert_and_place(editor), 1) << (editor.warnings.empty() ? "" : editor.warnings[0]);
    const std::vector<PLACEDGRAPHIC> all = board_graphics();
    // Where the drawing's (0, 0) went: the first hole circle's shift.
    const std::vector<const GCIRCLE*> imported = of_kind<GCIRCLE>(all);
    // Two board units, less than a thousandth of a thou: room for rounding in the export and again
    // in the import.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const GCIRCLE* first = nullptr;
    // Takes the first imported circle with the radius of the first exported one. If that were the
    // wrong circle, the shift found from it would have to fit all the others too, so the checks
    // below would fail.
    for (const GCIRCLE* c : imported)
        if (near(c->radius, circles[0][2] * 2540)) first = first != nullptr ? first : c;
    ASSERT_NE(first, nullptr);
    const double ox = first->centre.x - circles[0][0] * 2540, oy = first->centre.y - circles[0][1] * 2540;
    for (const auto& c : circles) {
        const bool found = std::any_of(imported.begin(), imported.end(), [&](const GCIRCLE* i) {
            return near(i->centre.x, c[0] * 2540 + ox) && near(i->centre.y, c[1] * 2540 + oy) &&
                   near(i->radius, c[2] * 2540);
        });
        EXPECT_TRUE(found) << "a circle at " << c[0] << "," << c[1] << " r" << c[2];
    }
    const std::vector<const GLINE*> imported_lines = of_kind<GLINE>(all);
    for (const auto& l : lines) {
        // The ends are compared in order, a with a and b with b, so a line that came back reversed
        // would not be found.
        const bool found = std::any_of(imported_lines.begin(), imported_lines.end(), [&](const GLINE* i) {
            return near(i->line.a.x, l[0] * 2540 + ox) && near(i->line.a.y, l[1] * 2540 + oy) &&
                   near(i->line.b.x, l[2] * 2540 + ox) && near(i->line.b.y, l[3] * 2540 + oy);
        });
        EXPECT_TRUE(found) << "a line from " << l[0] << "," << l[1];
    }
    // Every pad insertion is a shape: a circle beside the holes, four curves of an ellipse, or
    // a square's outline.
    EXPECT_GT(inserts, 0u);
    // Four curves count as one ellipse. The comparison is "at least", since the polylines counted
    // need not all be pads.
    EXPECT_GE(imported.size() - circles.size() + of_kind<GBEZIER>(all).size() / 4 +
                  of_kind<GPOLYLINE>(all).size(),
              inserts);
}

TEST_F(DXFIMPORTS, LayersLeftOutAndArcsAsLinesWithinTheTolerance) {
    const std::string file = ezdxf_drawing("R2010");
    PLACING user;
    DXFIMPORT import;
    ASSERT_TRUE(import.open(editor, file.c_str()));
    reset_design();
    // The entries of chosen run parallel to names, so the index of one is the index of the other.
    for (size_t i = 0; i < import.choice.names.size(); ++i)
        import.choice.chosen[i] = import.choice.names[i] == "HOLES";
    EXPECT_EQ(import.choice.chosen_layers(), "HOLES");
    import.choice.options[DXF_OPTION_LINES] = 1;
    import.choice.tolerance = 254;  // 0.1 thou
    import.choice.layer_index = 16; // Top Silk
    ASSERT_EQ(import.convert_and_place(editor), 1);
    const std::vector<PLACEDGRAPHIC> all = board_graphics();
    EXPECT_TRUE(of_kind<GCIRCLE>(all).empty()) << "circles are lines now";
    const std::vector<const GPOLYLINE*> rings = of_kind<GPOLYLINE>(all);
    ASSERT_EQ(rings.size(), 4u) << "two holes, two pads; nothing of the other layers";
    for (const PLACEDGRAPHIC& g : all)
        EXPECT_EQ(g.layer, "TS");
    // A ring repeats its first point at the end, so it has one vertex fewer than its count. The
    // loops stop before the last point; including it in the mean would pull the centre towards it.
    for (const GPOLYLINE* ring : rings) {
        // The chords are even: the centre is the mean of the vertices, each of them on the circle
        // and every chord's middle within the tolerance of it.
        EXPECT_EQ(ring->points[0], ring->points[ring->count - 1]) << "closed";
        double cx = 0, cy = 0;
        for (int32_t i = 0; i + 1 < ring->count; ++i) {
            cx += ring->points[i].x;
            cy += ring->points[i].y;
        }
        cx /= ring->count - 1;
        cy /= ring->count - 1;
        const double r = std::hypot(ring->points[0].x - cx, ring->points[0].y - cy);
        // 5 and 4 thou, the radii of the holes and of the doubled pads.
        EXPECT_TRUE(std::abs(r - 12700) < 3 || std::abs(r - 10160) < 3) << r;
        for (int32_t i = 0; i + 1 < ring->count; ++i) {
            const POINT a = ring->points[i], c = ring->points[i + 1];
            EXPECT_NEAR(std::hypot(a.x - cx, a.y - cy), r, 2);
            // The gap between a chord's middle and the circle is r(1 - cos of half the chord's
            // angle). For r 12700 and 254 the cosine must be at least 0.98, half the angle is then
            // at most about 11.5 degrees, and the ring needs 16 chords or more. The 2 allows for
            // rounding.
            EXPECT_LE(r - std::hypot((a.x + c.x) / 2.0 - cx, (a.y + c.y) / 2.0 - cy), 254 + 2);
        }
    }
}

TEST_F(DXFIMPORTS, FailuresWarnOnceAndLeaveTheDesignAlone) {
    PLACING user;
    const std::string good = folder_ + "/good.dxf";
    write_file(good, entities({"0", "LINE", "8", "A", "10", "0", "20", "0", "11", "10", "21", "0"}));
    const std::string broken = folder_ + "/broken.dxf";
    write_file(broken, entities({"0", "LINE", "10", "zero"}));
    // Taken before any case runs. No case may add or remove an object, so one count serves them
    // all.
    const int32_t objects_before = object_count();
    struct CASE {
        const char* what;
        std::function<int()> run;
        const char* warning;
    };
    // Each run returns 0 for the failure it expects. One that opens a drawing it should not
    // returns 1 and fails the check below.
    const CASE cases[] = {
        {"no converter",
         [&] {
             register_converter("vectorimp", nullptr);
             DXFIMPORT i;
             const bool opened = i.open(editor, good.c_str());
             // The converter goes back before the case returns, whatever the result. Otherwise the
             // later cases would fail for want of a converter and not for their own reason.
             register_dxf_converter();
             return opened ? 1 : 0;
         },
         "cannot be loaded"},
        {"a drawing the converter cannot read",
         [&] {
             DXFIMPORT i;
             return i.open(editor, broken.c_str()) ? 1 : 0;
         },
         "\"zero\" is not a number"},
        {"a missing drawing",
         [&] {
             DXFIMPORT i;
             return i.open(editor, (folder_ + "/none.dxf").c_str()) ? 1 : 0;
         },
         "cannot open"},
        {"nothing on the layers chosen",
         [&] {
             DXFIMPORT i;
             // The drawing must open here, because the failure under test comes from the
             // conversion. Returning 1 tells the two steps apart.
             if (!i.open(editor, good.c_str())) return 1;
             i.choice.select_all(false);
             return i.convert_and_place(editor);
         },
         "nothing of the drawing"},
        {"a scale that leaves the board",
         [&] {
             DXFIMPORT i;
             if (!i.open(editor, good.c_str())) return 1;
             // The line is 10 units long, so it would reach 1e7 thou, or 2.54e10 board units,
             // where a 32-bit coordinate ends near 2.1e9.
             i.choice.scale = 1e6;
             return i.convert_and_place(editor);
         },
         "beyond the coordinates"},
    };
    for (const CASE& c : cases) {
        // Cleared for each case, so the count of one below belongs to this case alone. It shows
        // that a failure is not reported twice on its way up.
        editor.warnings.clear();
        EXPECT_EQ(c.run(), 0) << c.what;
        ASSERT_EQ(editor.warnings.size(), 1u) << c.what;
        EXPECT_NE(editor.warnings[0].find(c.warning), std::string::npos)
            << c.what << ": " << editor.warnings[0];
        EXPECT_EQ(object_count(), objects_before) << c.what;
    }
    // The user who cancels the placing, or the form, changes nothing and is not warned.
    editor.warnings.clear();
    user.place = 0;
    DXFIMPORT cancelled;
    ASSERT_TRUE(cancelled.open(editor, good.c_str()));
    // Cancelling returns 0 just as a failure does; only the empty list of warnings at the end
    // tells them apart.
    EXPECT_EQ(cancelled.convert_and_place(editor), 0);
    // The menu command asks the hooks for a file first. Without this path it would end there and
    // never reach the form.
    user.chosen = good;
    EXPECT_EQ(dxf_file_import(editor), 0) << "without a display the form answers as cancelled";
    EXPECT_EQ(object_count(), objects_before);
    EXPECT_TRUE(editor.warnings.empty());
}

TEST_F(DXFIMPORTS, FitScaleAndTheFormsRules) {
    struct CASE {
        BOX extents;
        double fit;
    };
    const BOX area = DEFAULT_WORK_AREA; // 12000 by 10000 thou
    const CASE cases[] = {
        {BOX::empty(), 0},                 // no extents: the scale stays 1.0, SCALE is greyed
        {BOX::raw(0, 0, 1200, 500), 10},   // the width decides
        {BOX::raw(-50, -50, 50, 50), 100}, // the height decides
        {BOX::raw(0, 0, 1, 1), 1},         // 10000 is beyond 1000
        {BOX::raw(0, 0, 200000000, 1), 1}, // below 0.001
        {BOX::raw(0, 0, 0, 100), 100},     // a drawing of no width
    };
    // The smaller of width and height ratios is taken: 12000 / 1200 = 10 against 10000 / 500 = 20
    // gives 10. A result outside 0.001 to 1000 becomes 1, as with 12000 / 200000000 = 0.00006. A
    // side of zero length is left out of the choice, so the last case rests on 10000 / 100 alone.
    for (const CASE& c : cases)
        EXPECT_DOUBLE_EQ(dxf_fit_scale(c.extents, area), c.fit);

    // The rules of the form live in this plain structure, so they can be checked without a window.
    DXFIMPORTCHOICE choice;
    choice.names = {"A", "B"};
    choice.chosen = {1, 0};
    EXPECT_TRUE(choice.accept_enabled());
    choice.select_all(false);
    EXPECT_FALSE(choice.accept_enabled()) << "OK needs a layer";
    choice.select_all(true);
    EXPECT_EQ(choice.chosen_layers(), "A,B");
    // No fit has been set yet, and a fit of zero means there is none to offer. Setting 2.5 enables
    // it.
    EXPECT_FALSE(choice.scale_enabled());
    choice.fit = 2.5;
    EXPECT_TRUE(choice.scale_enabled());
    choice.use_fit();
    EXPECT_EQ(choice.scale, 2.5);
    // The tolerance matters only when arcs are turned into lines, so it is open to change only
    // with that option set.
    EXPECT_FALSE(choice.tolerance_enabled());
    choice.options[DXF_OPTION_LINES] = 1;
    EXPECT_TRUE(choice.tolerance_enabled());
}

TEST_F(DXFIMPORTS, ADrawingOpenedAsADesignIsAllOnMechanicalOne) {
    const std::string file = ezdxf_drawing("R12");
    layout_open_file(editor, file.c_str(), 0);
    // The last four characters, ".dxf", are replaced, so the design takes a name of its own and
    // does not point at the drawing's file.
    EXPECT_EQ(std::string(editor.file_name), file.substr(0, file.size() - 4) + ".lyt")
        << "named after the drawing";
    const std::vector<PLACEDGRAPHIC> all = board_graphics();
    EXPECT_EQ(all.size(), 10u) << "4 circles, a line, a polyline, 3 curves, a text";
    for (const PLACEDGRAPHIC& g : all)
        EXPECT_EQ(g.layer, "M1");
    // Read where it was drawn: the first hole at (20, 20) thou.
    bool hole = false;
    // The coordinates are compared as they are, with no origin taken off, because opening a
    // drawing as a design adds no offset: 20 thou is 50800 and the radius of 5 is 12700.
    for (const GCIRCLE* c : of_kind<GCIRCLE>(all))
        hole = hole || (c->centre == POINT{50800, 50800} && c->radius == 12700);
    EXPECT_TRUE(hole);
}
