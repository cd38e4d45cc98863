// The photoplotter device: RS274X and RS274D files of the sample drawing checked by gerbv and
// against each other, apertures and their D-codes, the command stream, polygon and elliptic
// pads, and the run's shared aperture list.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "core/numformat.h"
#include "core/polygon.h"
#include "core/tests/comma_locale.h"
#include "core/ziparchive.h"
#include "output/gerbdvc.h"
#include "output/gstyle.h"
#include "output/testdevices/filedevices.h"

namespace {

// Writes one layer file per call as a loose file of a run, all sharing the run's apertures.
struct PHOTOPLOTRUN {
    // An extended of 1 gives RS274X files and 0 plain RS274D. A test that renders several layers
    // through one PHOTOPLOTRUN therefore carries its apertures and their codes from file to file,
    // while two runs start afresh.
    explicit PHOTOPLOTRUN(const std::string& name, int extended = 1)
        : folder(scratch_folder(name)), zip(0, 1, 0), gerber(apertures, extended, INCH, zip) {
        zip.open((folder + "/run.zip").c_str(), 0);
    }
    ~PHOTOPLOTRUN() { apertures.delete_all(); }
    std::string layer(const std::string& name, const std::function<void(DVC&)>& draw,
                      const BOX& area = sample_area()) {
        // Failures here are EXPECTs, because an ASSERT returns without a value and cannot stand in
        // a function that returns a string. After a failure the layer is still drawn and the text
        // still returned, so the caller's checks run as well.
        EXPECT_EQ(zip.begin_entry(name.c_str(), 0, 0), 1) << zip.error_text();
        render(gerber, area, {0, 0}, draw);
        EXPECT_EQ(zip.end_entry(), 1) << zip.error_text();
        return read_file(folder + "/" + name);
    }
    // Members are built in the order of declaration, whatever the initialiser list says. The
    // device is handed the list and the archive, so gerber must stay last; it is then also the
    // first to be destroyed.
    std::string folder;
    APERTURELIST apertures;
    ZIPARCHIVE zip;
    GERBDVC gerber;
};

// The lines of a file without their "*" ends.
std::vector<std::string> commands(const std::string& text) {
    std::vector<std::string> out;
    for (std::string line : crlf_lines(text)) {
        // Only a star at the very end goes. Parameter lines end in a percent sign, so
        // "%FSLAX24Y24*%" keeps its star and must be compared with it.
        if (!line.empty() && line.back() == '*') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// gerbv's verdict is its standard error: every CRITICAL or WARNING line fails.
void expect_gerbv_clean(const TOOLRUN& run) {
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err.find("CRITICAL"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("WARNING"), std::string::npos) << run.err;
}

GSTYLE pen(int32_t width) {
    GSTYLE s;
    s.init_line(1, width);
    return s;
}

} // namespace

TEST(Gerber, SampleInAnArchiveEntryRendersAsDrawnInGerbv) {
    const std::string folder = scratch_folder("gerbv");
    const std::string archive = folder + "/Sample - CADCAM.ZIP";
    // The list is declared outside the block so that it outlives the device drawing with it. The
    // block's end also makes sure that archive and device are gone before unzip reads the file.
    APERTURELIST apertures;
    std::vector<SAMPLEITEM> items;
    {
        ZIPARCHIVE zip(1, 0, 0);
        ASSERT_EQ(zip.open(archive.c_str(), 0), 1);
        GERBDVC gerber(apertures, 1, INCH, zip);
        ASSERT_EQ(zip.begin_entry("Sample - CADCAM Top Copper.TXT", 0, 0), 1);
        render(gerber, sample_area(), {0, 0}, [&](DVC& d) { items = draw_sample(d, 1); });
        EXPECT_EQ(gerber.out_of_range(), 0);
        // Closed by hand rather than left to the end of the block, so that a failure to finish the
        // archive is seen here and not first as a complaint from unzip.
        ASSERT_EQ(zip.close(nullptr), 1) << zip.error_text();
    }
    apertures.delete_all();
    const TOOLRUN test = run_tool({"unzip", "-t", archive}, folder);
    ASSERT_EQ(test.code, 0) << test.out << test.err;
    const TOOLRUN extract = run_tool({"unzip", "-o", "-d", folder, archive}, folder);
    ASSERT_EQ(extract.code, 0) << extract.err;
    const std::string file = folder + "/Sample - CADCAM Top Copper.TXT";
    write_file(artifact("sample_rs274x.gbr"), read_file(file));

    const std::string png = artifact("sample_rs274x.png");
    // A window of 4 by 2 inches at 1000 dots per inch, without a border, must give exactly 4000 by
    // 2000 pixels. Any other size would shift every position the coverage check looks at.
    const TOOLRUN run = run_tool({"gerbv", "-x", "png", "-o", png, "-D", "1000", "-O", "0x0", "-W", "4x2",
                                  "-B", "0", "-b", "#FFFFFF", "-f", "#000000FF", file},
                                 folder);
    expect_gerbv_clean(run);
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.width(), 4000);
    ASSERT_EQ(image.height(), 2000);
    // QImage counts rows from the top, so 1999 is the bottom row of the 2000, where the drawing's
    // y of 0 lies.
    expect_sample_coverage(image, 1000, 0, 1999, items, AREAS::PHOTOPLOT);
}

TEST(Gerber, Rs274dWritesTheSameCommandsWithoutHeaderAndDefinitions) {
    // Each run has its own aperture list, so both hand out codes from the start and the G54 lines
    // of the two files can be compared as they stand.
    PHOTOPLOTRUN x("rs274x", 1), d("rs274d", 0);
    const auto draw = [](DVC& dvc) { draw_sample(dvc, 1); };
    const std::vector<std::string> extended = commands(x.layer("x.TXT", draw));
    const std::vector<std::string> plain = commands(d.layer("d.TXT", draw));
    write_file(artifact("sample_rs274d.gbr"), read_file(d.folder + "/d.TXT"));
    // Guards the fixed indices below: three header lines and at least one more.
    ASSERT_GE(extended.size(), 4u);
    EXPECT_EQ(extended[0], "G04 MALDRIN RS274X GERBER FILE");
    EXPECT_EQ(extended[1], "%FSLAX24Y24*%");
    EXPECT_EQ(extended[2], "%MOIN*%");
    std::vector<std::string> drawing;
    size_t definitions = 0;
    for (size_t i = 3; i < extended.size(); ++i) {
        if (extended[i].rfind("%ADD", 0) == 0) {
            ++definitions;
            // Holds for each definition only while no drawing command has been collected, so one
            // definition after the first G54 is enough to fail.
            EXPECT_EQ(drawing.size(), 0u) << "definitions come first";
        } else {
            drawing.push_back(extended[i]);
        }
    }
    // Equal only because this run writes a single layer; with more layers the shared list could
    // hold apertures that this file does not use.
    EXPECT_EQ(definitions, static_cast<size_t>(x.apertures.count()));
    EXPECT_EQ(drawing, plain);
    EXPECT_EQ(plain.back(), "M00");
    // Keeps the comparison above from passing on two files that are equal but nearly empty.
    EXPECT_GT(plain.size(), 1000u);
}

TEST(Gerber, CommandStreamOfMovesDrawsAndFlashes) {
    PHOTOPLOTRUN run("stream", 0);
    const std::string text = run.layer("s.TXT", [](DVC& d) {
        GSTYLE p = pen(10 * THOU);
        // The file counts in steps of 254 units, 0.0001 inch: 254000 / 254 gives X+1000. The first
        // move is written even though it goes to 0,0.
        d.draw_line(0, 0, 254000, 0, p, 1);           // draws from the origin
        d.draw_line(254000, 0, 254000, 254000, p, 1); // from where the last ended: no move
        d.draw_round_pad(254000, 254000, 0, 0, 60 * THOU, 0, 1);
        d.draw_line(254000, 254000, 0, 254000, p, 1); // after a flash the move is written
        d.draw_line(-2540, -600 * 254, 0, 0, p, 1);   // signs always written
    });
    // Codes follow first use: the 10 thou pen becomes D10 and the 60 thou pad D11. Going back to
    // the pen selects D10 again without a new entry, so the list ends with two apertures.
    EXPECT_EQ(commands(text),
              (std::vector<std::string>{"G54D10", "X+0Y+0D02", "X+1000Y+0D01", "X+1000Y+1000D01", "G54D11",
                                        "X+1000Y+1000D03", "G54D10", "X+1000Y+1000D02", "X+0Y+1000D01",
                                        "X-10Y-600D02", "X+0Y+0D01", "M00"}));
    ASSERT_EQ(run.apertures.count(), 2);
    // The size is padded to 42 characters before the word for its use: "10th" takes 4 and 38
    // blanks follow. The polygon test's "2.4th" takes 5 and is followed by 37.
    EXPECT_STREQ(run.apertures[0]->description,
                 (std::string("CIRCLE\tD=") + "10th" + std::string(38, ' ') + "DRAW").c_str());
    EXPECT_STREQ(run.apertures[1]->description,
                 (std::string("CIRCLE\tD=") + "60th" + std::string(38, ' ') + "FLASH").c_str());
}

TEST(Gerber, EmptyLayersStillGetAFile) {
    PHOTOPLOTRUN x("emptyx", 1), d("emptyd", 0);
    const auto nothing = [](DVC&) {};
    EXPECT_EQ(x.layer("x.TXT", nothing),
              "G04 MALDRIN RS274X GERBER FILE*\r\n%FSLAX24Y24*%\r\n%MOIN*%\r\nM00*\r\n");
    EXPECT_EQ(d.layer("d.TXT", nothing), "M00*\r\n");
}

TEST(Gerber, DCodesSkipTheReservedRanges) {
    // The table holds the turning points of a sequence that jumps: positions 0 to 9 give 10 to 19,
    // the next two 70 and 71, then 12 to 21 give 20 to 29, 22 and 23 give 72 and 73, 24 to 63 give
    // 30 to 69, and from 64 on the code is the position plus 10.
    const std::pair<int, int> table[] = {{0, 10},  {9, 19},  {10, 70}, {11, 71}, {12, 20}, {21, 29}, {22, 72},
                                         {23, 73}, {24, 30}, {63, 69}, {64, 74}, {65, 75}, {90, 100}};
    for (auto [index, code] : table)
        EXPECT_EQ(GERBDVC::d_code(index), code) << index;
    // The 11th, 13th, 23rd, 25th and 65th apertures of a run, selected as drawn.
    PHOTOPLOTRUN run("codes", 0);
    const std::string text = run.layer("c.TXT", [](DVC& d) {
        // 66 different widths make 66 apertures at positions 0 to 65. The last one, 66 thou wide,
        // gets code 75, which the search of the text below looks for.
        for (int i = 1; i <= 66; ++i)
            d.draw_line(0, 0, INCH, 0, pen(i * THOU), 1);
    });
    EXPECT_EQ(run.apertures[10]->code, 70);
    EXPECT_EQ(run.apertures[12]->code, 20);
    EXPECT_EQ(run.apertures[22]->code, 72);
    EXPECT_EQ(run.apertures[24]->code, 30);
    EXPECT_EQ(run.apertures[64]->code, 74);
    EXPECT_NE(text.find("G54D75*\r\n"), std::string::npos);
}

TEST(Gerber, ApertureShapesOfPads) {
    struct CASE {
        // Sizes in thou, multiplied up when the pad is drawn. The first two cases share one
        // definition and differ only in the description, so kind is what tells them apart. The
        // hole never shows in the definition.
        int32_t w, h, hole, corner;
        const char* body;
        const char* kind;
    };
    const CASE cases[] = {
        {60, 60, 30, 0, "%ADD10R,0.0600X0.0600*%", "SQUARE\tS=60th"}, // square with a hole
        {60, 60, 0, 0, "%ADD10R,0.0600X0.0600*%", "SMT\tW=60th"},     // square without: a rectangle
        {80, 40, 0, 0, "%ADD10R,0.0800X0.0400*%", "SMT\tW=80th"},
        {60, 60, 30, 15, "%ADD10O,0.0600X0.0600*%", "DIL\tW=60th"}, // cut corners: obround
    };
    for (const CASE& c : cases) {
        PHOTOPLOTRUN run("shapes", 1);
        const std::string text = run.layer("p.TXT", [&](DVC& d) {
            d.draw_rect_pad(0, 0, 0, c.w * THOU, c.h * THOU, c.hole * THOU, c.corner * THOU, 1);
        });
        const std::vector<std::string> lines = crlf_lines(text);
        // Three header lines, one definition, one selection, one flash and the closing M00.
        ASSERT_EQ(lines.size(), 7u) << text;
        EXPECT_EQ(lines[3], c.body);
        EXPECT_EQ(lines[4], "G54D10*");
        EXPECT_EQ(lines[5], "X+0Y+0D03*");
        // rfind with a start of 0 can match only at the beginning, so this is a test for a prefix;
        // what follows the first size is left open.
        EXPECT_EQ(std::string(run.apertures[0]->description).rfind(c.kind, 0), 0u)
            << run.apertures[0]->description;
        EXPECT_EQ(
            std::string(run.apertures[0]->description).substr(std::strlen(run.apertures[0]->description) - 5),
            "FLASH");
    }
}

TEST(Gerber, EveryFileDefinesTheApertureItUsesOnceKeepingTheRunsCode) {
    PHOTOPLOTRUN run("shared", 1);
    // Two flashes of one size, so that a definition written per pad instead of per aperture would
    // show up twice.
    const auto pads = [](DVC& d) {
        d.draw_round_pad(0, 0, 0, 0, 50 * THOU, 0, 1);
        d.draw_round_pad(INCH / 2, 0, 0, 0, 50 * THOU, 0, 1);
    };
    const std::string first =
        run.layer("a.TXT", [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, 40 * THOU, 0, 1); });
    const std::string second = run.layer("b.TXT", pads);
    const std::string third = run.layer("c.TXT", pads);
    EXPECT_NE(first.find("%ADD10C,0.0400*%"), std::string::npos);
    // Each file has to be readable by itself. The third file must define D11 again although the
    // second already did, and neither may define D10, which only the first one uses.
    for (const std::string* later : {&second, &third}) {
        EXPECT_EQ(later->find("%ADD10"), std::string::npos);
        const size_t at = later->find("%ADD11C,0.0500*%");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(later->find("%ADD11", at + 1), std::string::npos) << "defined twice";
        EXPECT_NE(later->find("G54D11*"), std::string::npos);
    }
    EXPECT_EQ(run.apertures.count(), 2);
}

TEST(Gerber, SizesOneDeviceUnitApartAreDistinctApertures) {
    // The description is the identity; in every listing unit it tells sizes 0.0001 inch apart.
    for (int32_t unit : {2540, 100000, 0}) {
        // The unit is a setting shared by the whole program and descriptions are written in it. It
        // is put back right after drawing, before any check, so that tests expecting sizes in "th"
        // are not disturbed.
        const int32_t old = set_output_unit(unit);
        PHOTOPLOTRUN run("distinct", 1);
        const std::string text = run.layer("u.TXT", [](DVC& d) {
            // Neighbours such as 236 and 237 or 9999 and 10000 would fall together if a
            // description rounded its size, and the count would drop below 10.
            for (int32_t size : {1, 2, 3, 236, 237, 600, 601, 9999, 10000, 10001})
                d.draw_round_pad(0, 0, 0, 0, size * 254, 0, 1);
        });
        set_output_unit(old);
        EXPECT_EQ(run.apertures.count(), 10) << unit;
        EXPECT_NE(text.find("C,0.0237*%"), std::string::npos);
        EXPECT_NE(text.find("C,1.0001*%"), std::string::npos);
    }
}

TEST(Gerber, LineWidthClassesSetThinPenAndAperture) {
    // Columns are class, pen width and thin aperture. Each class up to 3 halves the pen of the one
    // before, and the aperture is 5/4 of the pen: 20320 gives 25400. Class 7 gets the values of
    // class 3.
    const int32_t table[][3] = {
        {0, 20320, 25400}, {1, 10160, 12700}, {2, 5080, 6350}, {3, 2540, 3175}, {7, 2540, 3175}};
    APERTURELIST apertures;
    ZIPARCHIVE zip(0, 0, 0);
    GERBDVC g(apertures, 1, INCH, zip);
    EXPECT_EQ(g.pen_width, 5080); // class 2 by default
    for (const auto& row : table) {
        g.set_line_width_class(row[0]);
        EXPECT_EQ(g.pen_width, row[1]);
        EXPECT_EQ(g.thin_aperture(), row[2]);
    }
}

TEST(Gerber, PolygonPadsAreOutlinedAndFilledWithOneAperture) {
    PHOTOPLOTRUN run("polygon", 0);
    POLYGON square = POLYGON::from_box(BOX::raw(-100 * 254, -100 * 254, 100 * 254, 100 * 254));
    const std::string text = run.layer("p.TXT", [&](DVC& d) { d.draw_poly_pad(0, 0, 0, 0, square, 0, 1); });
    const std::vector<std::string> c = commands(text);
    // Half the thin aperture of 25 units, halved once: the outline 12 units inside the edge
    // with a 24-unit aperture.
    ASSERT_GT(c.size(), 8u);
    EXPECT_EQ(c[0], "G54D10");
    EXPECT_STREQ(run.apertures[0]->description, ("CIRCLE\tD=2.4th" + std::string(37, ' ') + "DRAW").c_str());
    // The edge lies at 100 steps and 100 - 12 = 88. After this move c[2] to c[5] draw the four
    // sides, the last one returning to the start.
    EXPECT_EQ(c[1], "X-88Y-88D02");
    EXPECT_EQ(c[5], "X-88Y-88D01");
    // Then the fill with the same aperture, ending the file.
    EXPECT_EQ(run.apertures.count(), 1);
    EXPECT_EQ(c.back(), "M00");
}

TEST(Gerber, AnEllipticRoundPadIsPaintedNotDropped) {
    PHOTOPLOTRUN run("ellipse", 0);
    // Called below the mapping, so the size is in device steps and not in drawing units: half of
    // 800 and 400, less 12, gives the 388 and 188 expected below.
    const std::string text = run.layer("e.TXT", [](DVC& d) { d.pad_round({0, 0}, 800, 400, 0, 0, 1); });
    const std::vector<std::string> c = commands(text);
    EXPECT_GT(c.size(), 20u);
    BOX drawn;
    for (const std::string& line : c) {
        int x, y;
        // %d accepts the written plus sign. Selections and M00 do not begin with X, so they yield
        // no pair and are passed over.
        if (std::sscanf(line.c_str(), "X%dY%d", &x, &y) == 2) drawn.extend({x, y});
    }
    // Centre lines of the painting aperture stay 12 units inside the ellipse.
    EXPECT_NEAR(drawn.x1, -388, 2);
    EXPECT_NEAR(drawn.x2, 388, 2);
    EXPECT_NEAR(drawn.y1, -188, 2);
    EXPECT_NEAR(drawn.y2, 188, 2);
}

TEST(Gerber, CoordinatesBeyondTheFormatAreCounted) {
    PHOTOPLOTRUN run("range", 0);
    run.layer("r.TXT", [](DVC& d) {
        // The format has two digits before the point, so 99 inches still fits. 101 and -100 inches
        // need three, and each of these pads adds one to the count; the layer itself is still
        // completed.
        d.draw_line(0, 0, 99 * INCH, 0, pen(10 * THOU), 1);
        d.draw_round_pad(101 * INCH, 0, 0, 0, 10 * THOU, 0, 1);
        d.draw_round_pad(0, -100 * INCH, 0, 0, 10 * THOU, 0, 1);
    });
    EXPECT_EQ(run.gerber.out_of_range(), 2);
}

TEST(Gerber, SmallLayerMatchesTheReviewedFile) {
    PHOTOPLOTRUN run("expected", 1);
    const std::string text = run.layer("g.TXT", [](DVC& d) {
        const POINT track[3] = {{0, 0}, {INCH / 2, 0}, {INCH / 2, INCH / 4}};
        d.draw_track(0, 12 * THOU, 0, 0, 2, track, 1);
        d.draw_round_pad(0, 0, 0, 0, 62 * THOU, 28 * THOU, 1);
        // The turn is in tenths of a degree: 900 stands the 50 by 30 thou pad on end.
        d.draw_rect_pad(INCH / 2, INCH / 4, 900, 50 * THOU, 30 * THOU, 0, 0, 1);
        d.draw_line(-INCH / 10, -INCH / 10, INCH / 10, -INCH / 10, pen(0), 1);
    });
    expect_matches_file(text, "small_rs274x.gbr");
}

TEST(Gerber, ApertureSizesKeepTheirPointUnderACommaLocale) {
    COMMALOCALE comma;
    // Without a comma locale in force the test would pass without having tried anything, so it
    // fails instead.
    ASSERT_TRUE(comma.active());
    PHOTOPLOTRUN run("comma", 1);
    const std::string text =
        run.layer("l.TXT", [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, 62 * THOU, 0, 1); });
    EXPECT_NE(text.find("%ADD10C,0.0620*%"), std::string::npos) << text;
}
