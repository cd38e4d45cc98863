// The pen plotter device: HPGL of the sample checked by hp2xx, the dialects' commands, pen
// moves, circles as chords, pads as rings and nested outlines, and the reviewed files of the
// MA/DA/CA and AU/AD languages.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/plotdvc.h"
#include "output/testdevices/filedevices.h"
#include "platform/wingdi.h"

namespace {

// The text the plotter writes for a drawing of the area.
std::string plot_of(PLOTDVC& plot, const std::string& name, const std::function<void(DVC&)>& draw,
                    const BOX& area = sample_area()) {
    const std::string path = scratch_folder("plot") + "/" + name;
    EXPECT_TRUE(output_file_open(path.c_str()));
    render(plot, area, {0, 0}, draw);
    output_file_close();
    EXPECT_EQ(output_file_error(), 0);
    return read_file(path);
}

// HPGL commands, split at ";".
std::vector<std::string> hpgl_commands(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t semi = text.find(';', start);
        out.push_back(text.substr(start, semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

GSTYLE pen(int32_t width) {
    GSTYLE s;
    s.init_line(1, width);
    return s;
}

// hp2xx draws a circle command as its own chords, and for radii below about 200 units it
// warns about one of them having no length. That warning, once per such circle, is the only
// one allowed; the chord form of the sample must render without any.
void expect_hp2xx_clean(const TOOLRUN& run, int small_circles) {
    EXPECT_EQ(run.code, 0) << run.err;
    int zero = 0;
    size_t start = 0;
    while (start < run.err.size()) {
        size_t end = run.err.find('\n', start);
        if (end == std::string::npos) end = run.err.size();
        const std::string line = run.err.substr(start, end - start);
        for (size_t at = line.find("Warning"); at != std::string::npos; at = line.find("Warning", at + 1)) {
            if (line.compare(at, 46, "Warning: Zero line segment length -- skipped") == 0)
                ++zero;
            else
                ADD_FAILURE() << line;
        }
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
        start = end + 1;
    }
    EXPECT_LE(zero, small_circles) << run.err;
}

int small_circles(const std::string& hpgl) {
    int n = 0;
    for (const std::string& c : hpgl_commands(hpgl)) {
        int r;
        if (std::sscanf(c.c_str(), " CI %d", &r) == 1 && r < 200) ++n;
    }
    return n;
}

} // namespace

TEST(Plotter, SampleInHpglRendersInHp2xxAsDrawn) {
    for (int segmentation : {0, 20}) {
        SCOPED_TRACE(segmentation);
        PLOTDVC plot(PLOTDVC::HPGL, 8 * THOU, 50, segmentation, INCH);
        std::vector<SAMPLEITEM> items;
        const std::string text = plot_of(plot, "sample.hgl", [&](DVC& d) { items = draw_sample(d, 1); });
        const std::string name = segmentation ? "sample_chords" : "sample";
        const std::string file = artifact(name + ".hgl");
        write_file(file, text);
        EXPECT_EQ(text.find('\n'), std::string::npos) << "HPGL is one line";
        EXPECT_EQ(text.rfind("IN;IW 0,0,4064,2032;PU 0,0;VS 50;SP 1;", 0), 0u);
        const int circles = small_circles(text);
        EXPECT_EQ(circles > 0, segmentation == 0);
        // The page at 250 dots per inch, true size, with hp2xx's frame of 2 pixels.
        const std::string png = artifact(name + "_hpgl.png");
        const TOOLRUN run = run_tool({"hp2xx", "-m", "png", "-t", "-x", "0", "-X", "4064", "-y", "0", "-Y",
                                      "2032", "-d", "250", "-p", "2", "-f", png, file},
                                     scratch_folder("hp2xx"));
        expect_hp2xx_clean(run, circles);
        const QImage image(QString::fromStdString(png));
        ASSERT_EQ(image.width(), 1004);
        expect_sample_coverage(image, 250, 2, 501, items, AREAS::NONE);
    }
}

TEST(Plotter, EveryDialectWritesOnlyItsCommandsInsideThePage) {
    struct DIALECT {
        int16_t code;
        const char* name;
        std::regex command; // one command with its numbers in groups
        char separator;
    };
    const DIALECT dialects[] = {
        {PLOTDVC::HPGL_CENTRED, "centred.hgl",
         std::regex(
             R"((?:IN|VS (\d+)|SP (\d+)|IW (-?\d+),(-?\d+),(-?\d+),(-?\d+)|P[UD] (-?\d+),(-?\d+)| CI (\d+)))"),
         ';'},
        {PLOTDVC::MADACA, "sample.plt",
         std::regex(
             R"((?:HO|VS(\d+)|SP (-?\d+)|IW (-?\d+),(-?\d+),(-?\d+),(-?\d+)|[MD]A (-?\d+),(-?\d+)|CA (-?\d+),(-?\d+),(\d+),0,3600)\r)"),
         '\n'},
        {PLOTDVC::AUAD, "sample.aua",
         std::regex(R"((?:;:P1,H EC1 v7 EM254,255,0|v(\d+);P1|P1|H P0|A[UD] (-?\d+),(-?\d+))\r)"), '\n'},
    };
    for (const DIALECT& dialect : dialects) {
        SCOPED_TRACE(dialect.name);
        PLOTDVC plot(dialect.code, 8 * THOU, 40, 0, INCH);
        const std::string text = plot_of(plot, dialect.name, [](DVC& d) { draw_sample(d, 1); });
        write_file(artifact(std::string("sample_") + dialect.name), text);
        // The page in device units: the sample area about its centre when centred, else
        // from the lower left corner.
        const int32_t w = 4 * plot.plotter_resolution(), h = 2 * plot.plotter_resolution();
        const BOX page = dialect.code == PLOTDVC::HPGL_CENTRED ? BOX::raw(-w / 2, -h / 2, w / 2, h / 2)
                                                               : BOX::raw(0, 0, w, h);
        size_t start = 0, commands = 0;
        while (start < text.size()) {
            const size_t end = std::min(text.find(dialect.separator, start), text.size());
            const std::string command = text.substr(start, end - start);
            start = end + 1;
            std::smatch m;
            if (!std::regex_match(command, m, dialect.command)) {
                ADD_FAILURE() << "\"" << command << "\"";
                continue;
            }
            ++commands;
            // Every position within the page (circles by their centres).
            for (size_t g = 1; g + 1 < m.size(); ++g)
                if (m[g].matched && m[g + 1].matched && command.find(',') != std::string::npos &&
                    command.find("IW") == std::string::npos) {
                    const int x = std::stoi(m[g]), y = std::stoi(m[g + 1]);
                    EXPECT_TRUE(x >= page.x1 && x <= page.x2 && y >= page.y1 && y <= page.y2) << command;
                    break;
                }
        }
        EXPECT_GT(commands, 1000u);
    }
}

TEST(Plotter, AnEmptyHpglPageIsOneLine) {
    PLOTDVC plot(PLOTDVC::HPGL, 8 * THOU, 50, 0, INCH);
    EXPECT_EQ(plot_of(
                  plot, "e.hgl", [](DVC&) {}, BOX::raw(0, 0, INCH, INCH)),
              "IN;IW 0,0,1016,1016;PU 0,0;VS 50;PU 0,0;SP 0;");
    PLOTDVC centred(PLOTDVC::HPGL_CENTRED, 8 * THOU, -1, 0, INCH);
    EXPECT_EQ(plot_of(
                  centred, "c.hgl", [](DVC&) {}, BOX::raw(0, 0, INCH, INCH)),
              "IN;IW -508,-508,508,508;PU 0,0;PU 0,0;SP 0;");
}

TEST(Plotter, JoinedLinesMoveOnceAndDraw) {
    PLOTDVC plot(PLOTDVC::HPGL, 8 * THOU, 50, 0, INCH);
    const std::string text = plot_of(
        plot, "j.hgl",
        [](DVC& d) {
            d.draw_line(0, 0, INCH / 2, 0, pen(0), 1);
            d.draw_line(INCH / 2, 0, INCH / 2, INCH / 2, pen(0), 1);
        },
        BOX::raw(0, 0, INCH, INCH));
    EXPECT_EQ(text, "IN;IW 0,0,1016,1016;PU 0,0;VS 50;SP 1;PU 0,0;PD 508,0;PD 508,508;PU 0,0;SP 0;");
}

TEST(Plotter, AuAdCirclesAreChords) {
    PLOTDVC plot(PLOTDVC::AUAD, 8 * THOU, -1, 0, INCH);
    EXPECT_EQ(plot.segmentation(), 50);
    const std::string text = plot_of(
        plot, "c.plt", [](DVC& d) { d.draw_circle(0, 0, INCH, pen(0), 1); },
        BOX::raw(-2 * INCH, -2 * INCH, 2 * INCH, 2 * INCH));
    const std::vector<std::string> lines = crlf_lines(text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], ";:P1,H EC1 v7 EM254,255,0");
    EXPECT_EQ(lines[1], "P1");
    EXPECT_EQ(lines.back(), "H P0");
    // Chords of 100 walk steps (radius 1000 times 50 / 500), every end on the circle about
    // the page centre, the last closing at the first.
    int moves = 0, draws = 0;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        int x, y;
        if (std::sscanf(lines[i].c_str(), "AU %d,%d", &x, &y) == 2)
            ++moves;
        else if (std::sscanf(lines[i].c_str(), "AD %d,%d", &x, &y) == 2)
            ++draws;
        else
            ADD_FAILURE() << lines[i];
        EXPECT_NEAR(std::hypot(x - 2000, y - 2000), 1000, 1.5) << lines[i];
    }
    EXPECT_EQ(moves, 1);
    EXPECT_GE(draws, 50);
    EXPECT_LE(draws, 60);
    EXPECT_EQ(lines[2], "AU 3000,2000");
    EXPECT_EQ(lines[lines.size() - 2], "AD 3000,2000");
}

TEST(Plotter, RoundPadsAreRingsClearOfTheHole) {
    // A pen of 8 units; a 60-unit pad with a 30-unit hole: rings at 26, then the limit of
    // half the hole plus the pen.
    PLOTDVC plot(PLOTDVC::HPGL, 8 * THOU, -1, 0, INCH);
    ASSERT_EQ(plot.pen(), 8);
    const auto circles = [&](int32_t size, int32_t hole) {
        std::vector<std::string> out;
        const std::string text = plot_of(
            plot, "r.hgl",
            [&](DVC& d) {
                d.pad_round({0, 0}, size, size, hole, hole, 1);
            },
            BOX::raw(0, 0, INCH, INCH));
        for (const std::string& c : hpgl_commands(text))
            if (c.rfind(" CI", 0) == 0) out.push_back(c);
        return out;
    };
    EXPECT_EQ(circles(60, 30), (std::vector<std::string>{" CI 26", " CI 23"}));
    EXPECT_EQ(circles(50, 0), (std::vector<std::string>{" CI 21", " CI 13", " CI 5", " CI 0"}));
    // Narrower than the pen: one dot, never a negative radius.
    EXPECT_EQ(circles(4, 0), (std::vector<std::string>{" CI 0"}));
    // No wider than hole and pen: the one ring.
    EXPECT_EQ(circles(40, 30), (std::vector<std::string>{" CI 16"}));
}

TEST(Plotter, RectangularPadsNestInwardsAndEnd) {
    PLOTDVC plot(PLOTDVC::MADACA, 20 * THOU, -1, 0, INCH);
    ASSERT_EQ(plot.pen(), 5); // 20 thou at 254 units an inch
    const auto outlines = [&](int32_t w, int32_t h, int32_t hole) {
        const std::string text = plot_of(
            plot, "p.plt",
            [&](DVC& d) {
                d.pad_rect({100, 100}, w, h, 0, 0, hole, hole, 1);
            },
            BOX::raw(0, 0, INCH, INCH));
        int n = 0;
        for (const std::string& line : crlf_lines(text))
            if (line.rfind("MA ", 0) == 0) ++n;
        return n;
    };
    // Half widths 20 by 10 in steps of 5 down to 5 by 0 (the point 0 by 0 adds nothing).
    EXPECT_EQ(outlines(45, 25, 0), 4);
    // With a hole down to its half width and the pen, 10 both ways: 20, 15, 10 across.
    EXPECT_EQ(outlines(45, 25, 10), 3);
    EXPECT_EQ(outlines(12, 12, 8), 1); // no larger than hole and pen: one outline
    EXPECT_EQ(outlines(3, 3, 0), 1);   // narrower than the pen
}

TEST(Plotter, MadacaAndAuadMatchTheReviewedFiles) {
    const auto drawing = [](DVC& d) {
        d.draw_line(0, 0, INCH / 2, 0, pen(0), 1);
        d.draw_circle(INCH / 4, INCH / 4, INCH / 10, pen(0), 1);
        d.draw_round_pad(INCH / 2, INCH / 2, 0, 0, 70 * THOU, 30 * THOU, 1);
        d.draw_rect_pad(0, INCH / 2, 0, 60 * THOU, 40 * THOU, 0, 0, 1);
        const POINT track[2] = {{0, INCH / 4}, {INCH / 2, INCH / 4}};
        d.draw_track(0, 40 * THOU, 0, 0, 1, track, 1);
    };
    const BOX area = BOX::raw(-INCH / 10, -INCH / 10, 6 * INCH / 10, 6 * INCH / 10);
    PLOTDVC madaca(PLOTDVC::MADACA, 10 * THOU, 20, 0, INCH);
    const std::string m = plot_of(madaca, "m.plt", drawing, area);
    crlf_lines(m);
    expect_matches_file(m, "small_madaca.plt");
    PLOTDVC auad(PLOTDVC::AUAD, 10 * THOU, 20, 0, INCH);
    const std::string a = plot_of(auad, "a.plt", drawing, area);
    crlf_lines(a);
    expect_matches_file(a, "small_auad.plt");
}
