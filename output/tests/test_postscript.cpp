// The PostScript device: the sample rendered by Ghostscript with its pads and lines where
// they were drawn, EPS with its one page and the ink inside its bounding box, page comments
// of a document, the bounding box, the title and the prologue.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/psdvc.h"
#include "output/testdevices/filedevices.h"

namespace {

// The file the device writes for the pages given, each a drawing of its area.
std::string ps_of(const std::string& name, int encapsulated, const std::vector<BOX>& pages,
                  const std::function<void(DVC&)>& draw, const char* title = "board.lyt",
                  const std::string& prologues = prologue_folder()) {
    const std::string path = scratch_folder("ps") + "/" + name;
    EXPECT_TRUE(output_file_open(path.c_str()));
    PSDVC ps(prologues.c_str(), title, encapsulated, INCH);
    ps.begin_document();
    ps.set_rotation(1, 1, 1, 0, 0);
    for (const BOX& page : pages) {
        ps.begin_page(page, 0, 0);
        draw(ps);
        ps.end_page();
    }
    ps.end_document();
    output_file_close();
    EXPECT_EQ(ps.pages(), static_cast<int32_t>(pages.size()));
    return read_file(path);
}

// Ghostscript's rendering of a file at the resolution, on a page of the size in pixels;
// the image of each page. An EPS file is read as a program: forcing the page shows what it
// draws without a page of its own.
std::vector<QImage> ghostscript(const std::string& file, int dpi, int width, int height, bool force_page) {
    const std::string folder = scratch_folder("gs");
    std::vector<std::string> args = {"gs",
                                     "-dNOEPS",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-dQUIET",
                                     "-sDEVICE=png16m",
                                     "-r" + std::to_string(dpi),
                                     "-g" + std::to_string(width) + "x" + std::to_string(height),
                                     "-dFIXEDMEDIA",
                                     "-sOutputFile=" + folder + "/page%d.png",
                                     file};
    if (force_page) {
        args.push_back("-c");
        args.push_back("showpage");
    }
    const TOOLRUN run = run_tool(args, folder);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    std::vector<QImage> pages;
    for (int i = 1;; ++i) {
        QImage page(QString::fromStdString(folder + "/page" + std::to_string(i) + ".png"));
        if (page.isNull()) break;
        pages.push_back(page);
    }
    return pages;
}

std::vector<std::string> comment_lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : crlf_lines(text))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

} // namespace

TEST(PostScript, SampleRendersInGhostscriptAsDrawn) {
    std::vector<SAMPLEITEM> items;
    const std::string text =
        ps_of("sample.ps", 0, {sample_area()}, [&](DVC& d) { items = draw_sample(d, 1); });
    const std::string file = artifact("sample.ps");
    write_file(file, text);
    // The drawing 0.3 inch from the page's lower left corner, at 1000 dots per inch.
    const std::vector<QImage> pages = ghostscript(file, 1000, 4600, 2600, false);
    ASSERT_EQ(pages.size(), 1u);
    pages[0].save(QString::fromStdString(artifact("sample_ps.png")));
    expect_sample_coverage(pages[0], 1000, 300, 2599 - 300, items, AREAS::PICTURE);
}

TEST(PostScript, EpsHasOnePageAndItsInkInsideTheBoundingBox) {
    const std::string text = ps_of("sample.eps", 1, {sample_area()}, [](DVC& d) { draw_sample(d, 1); });
    const std::string file = artifact("sample.eps");
    write_file(file, text);
    EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2\r\n", 0), 0u);
    EXPECT_TRUE(comment_lines(text, "%%Page").empty());
    EXPECT_TRUE(comment_lines(text, "showpage").empty());
    const auto boxes = comment_lines(text, "%%BoundingBox:");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "%%BoundingBox: (atend)");
    int x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(boxes[1].c_str(), "%%%%BoundingBox: %d %d %d %d", &x1, &y1, &x2, &y2), 4);
    EXPECT_EQ(x2, (4000 * 72 + 43200) / 1000);
    EXPECT_EQ(y2, (2000 * 72 + 43200) / 1000);
    // Rendered with a page forced, at 72 dots per inch on a page one inch larger: every
    // inked pixel within the box.
    const std::vector<QImage> pages = ghostscript(file, 72, x2 + 72, y2 + 72, true);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    const int64_t all = dark_pixels(page, 0, 0, page.width() - 1, page.height() - 1);
    EXPECT_GT(all, 1000);
    EXPECT_EQ(dark_pixels(page, x1, page.height() - y2, x2 - 1, page.height() - 1 - y1), all);
}

TEST(PostScript, ADocumentOfTwoPagesCountsThem) {
    const BOX inch = BOX::raw(0, 0, INCH, INCH), wide = BOX::raw(0, 0, 3 * INCH, INCH / 2);
    const std::string text = ps_of("two.ps", 0, {inch, wide}, [](DVC& d) {
        d.draw_round_pad(INCH / 2, INCH / 4, 0, 0, 100 * THOU, 40 * THOU, 1);
    });
    const std::string file = artifact("two_pages.ps");
    write_file(file, text);
    EXPECT_EQ(text.rfind("%!PS-Adobe-1.0\r\n", 0), 0u);
    EXPECT_EQ(comment_lines(text, "%%Page"),
              (std::vector<std::string>{"%%Pages: (atend)", "%%Page: ? 1", "%%Page: ? 2", "%%Pages: 2"}));
    EXPECT_EQ(comment_lines(text, "showpage").size(), 2u);
    // The widest and the tallest page make the box; the file ends with the character 4.
    EXPECT_NE(text.find("\r\n%%BoundingBox: 0 0 259 115\r\n%%Pages: 2\r\n\004"), std::string::npos);
    EXPECT_EQ(text.back(), '\004');
    EXPECT_EQ(ghostscript(file, 72, 300, 300, false).size(), 2u);
}

TEST(PostScript, TitlesCannotBreakTheComments) {
    const std::string text = ps_of(
        "title.ps", 1, {BOX::raw(0, 0, INCH, INCH)}, [](DVC&) {}, "board\n/showpage { quit } def\r%%EOF\x7f");
    const auto titles = comment_lines(text, "%%Title:");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "%%Title: board/showpage { quit } def%%EOF");
    EXPECT_EQ(comment_lines(text, "/showpage").size(), 0u);
    EXPECT_EQ(comment_lines(text, "%%EOF").size(), 0u);
}

TEST(PostScript, AMissingPrologueIsReported) {
    REPORTS reports;
    const std::string text = ps_of(
        "bare.ps", 1, {BOX::raw(0, 0, INCH, INCH)}, [](DVC&) {}, "t", scratch_folder("no prologue"));
    EXPECT_EQ(reports.texts(), (std::vector<std::string>{"Prologue file PSDVC.PS not found!"}));
    EXPECT_NE(text.find("/docstate save def\r\n%%EndProlog\r\n"), std::string::npos);
}

TEST(PostScript, EncapsulatedUnlessNamedPs) {
    const std::pair<const char*, int> names[] = {{"board.eps", 1}, {"board.EPS", 1},    {"board.ps", 0},
                                                 {"BOARD.PS", 0},  {"board.ps.eps", 1}, {"dir.ps/board", 1},
                                                 {"board", 1},     {nullptr, 1}};
    for (auto [name, eps] : names)
        EXPECT_EQ(PSDVC::encapsulated_for(name), eps) << (name ? name : "null");
}

TEST(PostScript, SmallPageMatchesTheReviewedFile) {
    std::string text = ps_of("small.eps", 1, {BOX::raw(0, 0, INCH, INCH / 2)}, [](DVC& d) {
        GSTYLE pen;
        pen.init_line(1, 10 * THOU);
        const POINT track[2] = {{INCH / 10, INCH / 10}, {INCH / 2, INCH / 10}};
        d.draw_track(0, 12 * THOU, 0, 0, 1, track, 1);
        d.draw_round_pad(INCH / 10, INCH / 4, 0, 0, 62 * THOU, 28 * THOU, 1);
        d.draw_rect_pad(INCH / 2, INCH / 4, 900, 50 * THOU, 30 * THOU, 20 * THOU, 10 * THOU, 1);
        d.draw_arc({INCH * 3 / 4, INCH / 10}, {INCH * 9 / 10, INCH / 10}, {INCH * 3 / 4, INCH / 4},
                   INCH * 3 / 20, INCH * 3 / 20, pen, 1);
        const POINT curve[4] = {{0, 0}, {0, INCH / 2}, {INCH, 0}, {INCH, INCH / 2}};
        d.draw_bezier(curve, pen, 1 | DVC_COLOUR_THIN);
    });
    // The creation date is the run's.
    const size_t date = text.find("%%CreationDate: ");
    ASSERT_NE(date, std::string::npos);
    text.replace(date + 16, text.find('\r', date) - date - 16, "(date)");
    expect_matches_file(text, "small.eps");
}
