// The DXF device: the sample read back by ezdxf (recover and audit, blocks, entities and their
// coordinates), polyline chaining, pads as block insertions with their holes, texts of
// several lines and control characters, the prologue and its line ends, a rotated page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "output/dxdvc.h"
#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/testdevices/filedevices.h"
#include "output/textstyle.h"

namespace {

// Centred on (0, 0), so coordinates relative to the area's centre are the drawn ones, just turned
// into inches.
const BOX around_origin = BOX::raw(-2 * INCH, -2 * INCH, 2 * INCH, 2 * INCH);

// The file the device writes for a drawing of the area (its coordinates are from the
// area's centre), with the prologue of the folder given.
std::string dxf_of(const std::string& name, const std::function<void(DVC&)>& draw,
                   const std::string& prologues = prologue_folder(), int rotation = 0,
                   const BOX& area = around_origin) {
    // The device is not handed the output file: it writes to the one opened through
    // output_file_open. So the file is opened before begin_document and closed before it is read
    // back. The rotation, in tenths of a degree, is set before the page begins.
    const std::string path = scratch_folder("dxf") + "/" + name;
    EXPECT_TRUE(output_file_open(path.c_str()));
    DXDVC dxf(prologues.c_str(), INCH);
    dxf.begin_document();
    dxf.set_rotation(1, 1, 1, static_cast<int16_t>(rotation), 0);
    dxf.begin_page(area, 0, 0);
    draw(dxf);
    dxf.end_page();
    dxf.end_document();
    output_file_close();
    return read_file(path);
}

// What ezdxf reads of the file: the lines of the checker, and its entities by kind.
struct DXFREAD {
    std::vector<std::string> lines;
    // Gives the rest of the lines that start with the kind and a space, in the checker's order, so
    // tests can index entities in the order they were written. The space keeps a kind from
    // matching a longer word that begins with it.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
        return out;
    }
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Saves the text as an artifact and runs the checker script on that file. Besides a clean exit it
// demands no errors, no fixes and no undefined names, so a file that ezdxf could read only by
// repairing it fails here, in whichever test calls this.
DXFREAD ezdxf_read(const std::string& text, const std::string& name) {
    const std::string file = artifact(name);
    write_file(file, text);
    const TOOLRUN run = run_tool({system_python(), std::string(QUOR_TEST_DATA_DIR) + "/dxfcheck.py", file},
                                 scratch_folder("ezdxf"));
    EXPECT_EQ(run.code, 0) << run.err;
    DXFREAD read;
    std::istringstream s(run.out);
    for (std::string line; std::getline(s, line);)
        read.lines.push_back(line);
    EXPECT_TRUE(read.has("ERRORS 0")) << run.out;
    EXPECT_TRUE(read.has("FIXES 0")) << run.out;
    EXPECT_TRUE(read.of("UNDEFINED").empty()) << run.out;
    return read;
}

// The centre of a sample cell in inches, as the device writes it: from the centre of the
// area drawn.
std::string centre_of(const SAMPLEITEM& item) {
    // The subtraction is done in whole world units and only the result is divided, so a cell at
    // the middle gives exactly "0.000000 0.000000". The result is text because it is compared with
    // the checker's lines.
    const POINT c = item.cell.centre(), middle = sample_area().centre();
    char text[64];
    std::snprintf(text, sizeof text, "%.6f %.6f", (c.x - middle.x) / 2540000.0, (c.y - middle.y) / 2540000.0);
    return text;
}

// The name must be one of those in items, and the reference stays good only while that vector is
// unchanged.
const SAMPLEITEM& item_named(const std::vector<SAMPLEITEM>& items, const std::string& name) {
    return *std::find_if(items.begin(), items.end(), [&](const SAMPLEITEM& i) { return i.name == name; });
}

// Width comes first here, colour second, the reverse of init_line. The colour matters when a
// drawing call does not set DVC_COLOUR_PEN, since the style's colour then picks the layer.
GSTYLE pen(int32_t width, int32_t colour = 7) {
    GSTYLE s;
    s.init_line(colour, width);
    return s;
}

} // namespace

TEST(Dxf, SampleReadsBackWithItsBlocksAndEntities) {
    // Set up before drawing so that anything the device reports, such as a prologue it cannot
    // find, is collected and fails the test.
    REPORTS reports;
    std::vector<SAMPLEITEM> items;
    // The colour word 0x0000FF is 255, which is the layer number expected below. The area is the
    // sample's own, because centre_of measures from its centre.
    const std::string text = dxf_of(
        "sample.dxf", [&](DVC& d) { items = draw_sample(d, 0x0000FF); }, prologue_folder(), 0, sample_area());
    EXPECT_TRUE(reports.texts().empty());
    crlf_lines(text);
    const DXFREAD read = ezdxf_read(text, "sample.dxf");
    EXPECT_TRUE(read.has("VERSION AC1009"));
    EXPECT_TRUE(read.has("BLOCK EPAD"));
    EXPECT_TRUE(read.has("BLOCK RPAD"));
    EXPECT_TRUE(read.of("OTHER").empty());
    // Every entity on the layer of the drawing's colour, holes on layer 0.
    for (const char* kind : {"INSERT", "TEXT", "POLYLINE"})
        for (const std::string& e : read.of(kind))
            EXPECT_EQ(e.rfind("255 ", 0), 0u) << kind << " " << e;
    // A pad is a block scaled to its size in inches: 60 thou gives 0.060000. Round and elliptic
    // pads share EPAD, rectangular ones RPAD. The last number is the angle in degrees. Octagon and
    // polygon pads are not among the five, as they are written as polylines.
    const auto inserts = read.of("INSERT");
    ASSERT_EQ(inserts.size(), 5u);
    EXPECT_EQ(inserts[0],
              "255 EPAD " + centre_of(item_named(items, "round pad")) + " 0.060000 0.060000 0.000000");
    EXPECT_EQ(inserts[1],
              "255 EPAD " + centre_of(item_named(items, "elliptic pad")) + " 0.080000 0.040000 0.000000");
    EXPECT_EQ(inserts[2],
              "255 RPAD " + centre_of(item_named(items, "rect pad")) + " 0.080000 0.040000 0.000000");
    EXPECT_EQ(inserts[3],
              "255 RPAD " + centre_of(item_named(items, "square pad")) + " 0.060000 0.060000 0.000000");
    EXPECT_EQ(inserts[4],
              "255 RPAD " + centre_of(item_named(items, "rotated pad")) + " 0.080000 0.040000 45.000000");
    // The circle and the three holes, each hole of half its size as radius.
    const auto circles = read.of("CIRCLE");
    // The order is that of drawing, with the plain circle first. A 30 thou hole has the radius
    // 0.030 / 2 = 0.015.
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_EQ(circles[0], "255 " + centre_of(item_named(items, "circle")) + " 0.150000");
    EXPECT_EQ(circles[1], "0 " + centre_of(item_named(items, "round pad")) + " 0.015000");
    EXPECT_EQ(circles[2], "0 " + centre_of(item_named(items, "square pad")) + " 0.015000");
    EXPECT_EQ(circles[3], "0 " + centre_of(item_named(items, "octagon pad")) + " 0.015000");
    // Both texts are TEXT entities: the stroke font's and the font's (a file of lines has no
    // raster), 0.8 of the style's height.
    const auto texts = read.of("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The height 0.12 is 0.8 of 0.15 inch.
    EXPECT_EQ(texts[0], "255 -0.900000 -0.335000 0.120000 0.000000 0 'Q42'");
    EXPECT_EQ(texts[1], "255 -0.400000 -0.335000 0.120000 0.000000 0 'Ag'");
    // The octagon and the polygon pad are closed outlines of 8 and 6 points, each with its
    // first point again at the end.
    int closed = 0;
    for (const std::string& p : read.of("POLYLINE"))
        if (p.find(" closed ") != std::string::npos) {
            ++closed;
            EXPECT_TRUE(p.find(" closed 9 0.000000") != std::string::npos ||
                        p.find(" closed 7 0.000000") != std::string::npos)
                << p;
        }
    EXPECT_EQ(closed, 2);
    // A lower bound is enough here: the sample's other lines and outlines are not counted one by
    // one.
    EXPECT_GT(read.of("POLYLINE").size(), 20u);
}

TEST(Dxf, AnEmptyDrawingIsThePrologueAndAnEmptyEntitiesSection) {
    const std::string text = dxf_of("empty.dxf", [](DVC&) {});
    std::string prologue;
    // The expected text turns the line feeds of the stored prologue into CR LF, as the device does
    // when copying it. The whole file is then compared, so one extra byte, even after EOF, fails.
    for (const char c : read_file(prologue_folder() + "/DXDVC.DXF"))
        prologue += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(text, prologue + "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n");
}

TEST(Dxf, TouchingLinesOfOneLayerAndWidthChainIntoOnePolyline) {
    const std::string text = dxf_of("chain.dxf", [](DVC& d) {
        // Four lines that each start where the last one ended become five points. The square
        // returns to its start yet stays "open", with the first point written again as the fifth.
        const GSTYLE p = pen(10 * THOU);
        d.draw_line(0, 0, INCH, 0, p, 7);
        d.draw_line(INCH, 0, INCH, INCH, p, 7);
        d.draw_line(INCH, INCH, 0, INCH, p, 7);
        d.draw_line(0, INCH, 0, 0, p, 7);
        // Starts at (0, 0), exactly where the square's chain ended, so it is the layer alone that
        // keeps it apart.
        d.draw_line(0, 0, INCH, INCH, p, 5 | DVC_COLOUR_PEN);       // another layer
        d.draw_line(INCH, INCH, 2 * INCH, INCH, pen(20 * THOU), 7); // another width
    });
    const DXFREAD read = ezdxf_read(text, "chain.dxf");
    const auto polylines = read.of("POLYLINE");
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0], "7 open 5 0.010000 0.000000,0.000000 1.000000,0.000000 1.000000,1.000000 "
                            "0.000000,1.000000 0.000000,0.000000");
    EXPECT_EQ(polylines[1], "5 open 2 0.010000 0.000000,0.000000 1.000000,1.000000");
    EXPECT_EQ(polylines[2], "7 open 2 0.020000 1.000000,1.000000 2.000000,1.000000");
}

TEST(Dxf, PadsWithoutHolesHaveNoHoleCircle) {
    const std::string text = dxf_of("pads.dxf", [](DVC& d) {
        d.draw_round_pad(0, 0, 0, 0, 50 * THOU, 0, 3);
        d.draw_rect_pad(INCH, 0, 0, 50 * THOU, 30 * THOU, 0, 0, 3);
    });
    // The prologue stands before this section and may hold circles of its own in its blocks, so
    // the search starts at the entities. The two inserts read back show that the pads themselves
    // were written.
    const size_t entities = text.find("ENTITIES");
    EXPECT_EQ(text.find("CIRCLE", entities), std::string::npos);
    EXPECT_EQ(ezdxf_read(text, "pads.dxf").of("INSERT").size(), 2u);
}

TEST(Dxf, CircleLayerIsTheColourTheCallDrawsWith) {
    const std::string text = dxf_of("circles.dxf", [](DVC& d) {
        // With DVC_COLOUR_PEN the word's 9 is the layer. Without the flag the 9 is ignored and the
        // style's 4 is used.
        d.draw_circle(0, 0, INCH / 4, pen(0, 4), 9 | DVC_COLOUR_PEN); // the call's colour
        d.draw_circle(INCH, 0, INCH / 4, pen(0, 4), 9);               // the style's
    });
    EXPECT_EQ(ezdxf_read(text, "circles.dxf").of("CIRCLE"),
              (std::vector<std::string>{"9 0.000000 0.000000 0.250000", "4 1.000000 0.000000 0.250000"}));
}

TEST(Dxf, TextOfSeveralLinesIsOneEntityALineWithoutControlCharacters) {
    const std::string text = dxf_of("texts.dxf", [](DVC& d) {
        TEXTSTYLE style(VECTOR_FONT_NAME, INCH / 10, INCH / 12, 6, TEXTSTYLE::VISIBLE);
        TEXTPLACEMENT t;
        // Covers both kinds of line break, a tab and a control character inside lines, and lines
        // reading "0" and "EOF", which look like DXF structure but must come back as plain text.
        t.text = "first\r\nsec\tond\n0\nEOF\x01";
        t.style = &style;
        t.colour = 6;
        d.draw_text(t);
        // The placement is reused, so style and colour carry over. The style is held by pointer
        // and has to outlive both calls.
        t.x = INCH;
        t.rotation = 900;
        t.mirror = 1;
        t.text = "up";
        d.draw_text(t);
    });
    const DXFREAD read = ezdxf_read(text, "texts.dxf");
    // Lines step down by the style's full height of 0.1 inch, from 0.01 to -0.09, -0.19 and -0.29,
    // while the text height is 0.8 of it. In the last text the offset of 0.01 above the point
    // turns with the 90 degrees and points left: 1 - 0.01 = 0.99. Its mirroring shows as the 2
    // where the others have 0.
    EXPECT_EQ(read.of("TEXT"), (std::vector<std::string>{"6 0.000000 0.010000 0.080000 0.000000 0 'first'",
                                                         "6 0.000000 -0.090000 0.080000 0.000000 0 'second'",
                                                         "6 0.000000 -0.190000 0.080000 0.000000 0 '0'",
                                                         "6 0.000000 -0.290000 0.080000 0.000000 0 'EOF'",
                                                         "6 0.990000 0.000000 0.080000 90.000000 2 'up'"}));
    EXPECT_TRUE(read.of("OTHER").empty());
}

TEST(Dxf, PadsAndTextTurnWithARotatedPage) {
    const std::string text = dxf_of(
        "rotated.dxf",
        [](DVC& d) {
            // The pad's own angle is 0, so the 90 degrees expected below come from the page alone.
            // Its sizes stay 0.08 by 0.04 and are not swapped, since the angle already carries the
            // turn.
            d.draw_rect_pad(0, 0, 0, 80 * THOU, 40 * THOU, 0, 0, 1);
            TEXTSTYLE style(VECTOR_FONT_NAME, INCH / 10, INCH / 12, 1, TEXTSTYLE::VISIBLE);
            TEXTPLACEMENT t;
            t.text = "T";
            t.style = &style;
            t.colour = 1;
            d.draw_text(t);
        },
        prologue_folder(), 900);
    const DXFREAD read = ezdxf_read(text, "rotated.dxf");
    const auto inserts = read.of("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NE(inserts[0].find(" 0.080000 0.040000 90.000000"), std::string::npos) << inserts[0];
    const auto texts = read.of("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" 0.080000 90.000000 0 'T'"), std::string::npos) << texts[0];
}

TEST(Dxf, AMissingPrologueIsReportedAndTheDrawingStillWritten) {
    REPORTS reports;
    const std::string empty = scratch_folder("no prologue");
    const std::string text = dxf_of(
        "bare.dxf", [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, 50 * THOU, 0, 3); }, empty);
    // Exactly one report is expected, and the text is fetched by index, so a missing one must stop
    // the test here.
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0], "Prologue file DXDVC.DXF not found!");
    // Searching backwards from position 0 can match only at the start, so the file has to begin
    // with the entities section. It is not passed to ezdxf_read: the INSERT names a block that the
    // prologue would have defined.
    EXPECT_EQ(text.rfind("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nINSERT\r\n", 0), 0u) << text;
}

TEST(Dxf, APrologueWithCrLfLinesKeepsOneCrLfALine) {
    const std::string folder = scratch_folder("crlf prologue");
    // The name is in lower case although the device reports the file as DXDVC.DXF. The content
    // mixes CR LF with one bare line feed and has no line end after its last line.
    write_file(folder + "/dxdvc.dxf", "999\r\nwritten elsewhere\r\n0\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC");
    const std::string text = dxf_of(
        "crlf.dxf", [](DVC&) {}, folder);
    // The bare line feed gains a CR, existing pairs stay as they are, and the last ENDSEC gets its
    // line end, without which it would run into the "0" of the next section.
    EXPECT_EQ(
        text.rfind(
            "999\r\nwritten elsewhere\r\n0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n", 0),
        0u)
        << text;
    EXPECT_EQ(text.find("\r\r"), std::string::npos);
}

TEST(Dxf, SmallDrawingMatchesTheReviewedFile) {
    const std::string text = dxf_of("small.dxf", [](DVC& d) {
        const POINT track[3] = {{0, 0}, {INCH / 2, 0}, {INCH / 2, INCH / 4}};
        // The track has three points, so two segments that share a corner at (0.5, 0).
        d.draw_track(0, 12 * THOU, 0, 0, 2, track, 2);
        d.draw_round_pad(0, 0, 0, 0, 62 * THOU, 28 * THOU, 2);
        d.draw_rect_pad(INCH / 2, INCH / 4, 900, 50 * THOU, 30 * THOU, 0, 0, 2);
        d.draw_circle(INCH, INCH, INCH / 8, pen(0), 1 | DVC_COLOUR_PEN);
    });
    // Only the part from the entities section to the end is compared, so a change to the prologue
    // does not touch the reference file. The ASSERT is needed because substr throws when given
    // npos.
    const size_t entities = text.find("0\r\nSECTION\r\n2\r\nENTITIES\r\n");
    ASSERT_NE(entities, std::string::npos);
    expect_matches_file(text.substr(entities), "small_entities.dxf");
}
