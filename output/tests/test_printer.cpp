// The printer device and the printer driven as a plotter, printing into PDF files that poppler
// renders: the sample where it was drawn on the printable area, one printed page per page, the
// paper colour, the plotter's colours and pens, and what a printer plotter needs of its context.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QTransform>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "output/outputfile.h"
#include "output/plotdvc.h"
#include "output/prndvc.h"
#include "output/testdevices/filedevices.h"
#include "platform/platform_test.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"

namespace {

// One test printer (A4, the given resolution and unprintable margin) for the test, writing
// the documents it is given into artifacts.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::set_print_folder(scratch_folder("printer"));
        platform_test::set_printers({});
    }
    void TearDown() override {
        if (dc_ != nullptr) DeleteDC(dc_);
        platform_test::set_printers({});
    }

    HDC printer(int dpi, double margin_mm, bool plotter = false) {
        platform_test::TESTPRINTER p;
        p.name = "Board printer";
        p.dpi = dpi;
        p.marginMM = margin_mm;
        p.plotter = plotter;
        p.isDefault = true;
        platform_test::set_printers({p});
        dc_ = CreateDC("winspool", "Board printer", "LPT1:", nullptr);
        EXPECT_NE(dc_, nullptr);
        return dc_;
    }
    // Starts the document that goes to the artifact of that name.
    std::string start(const std::string& name) {
        const std::string pdf = artifact(name);
        std::filesystem::remove(pdf);
        const DOCINFO doc{sizeof(DOCINFO), "QUOR - sample", pdf.c_str(), nullptr, 0};
        EXPECT_GT(StartDoc(dc_, &doc), 0);
        return pdf;
    }
    // The page of the document at dpi dots per inch, or the part of it in the pixel box.
    static QImage page(const std::string& pdf, int number, int dpi, const QRect& part = QRect()) {
        const std::string prefix = pdf.substr(0, pdf.size() - 4) + "_page" + std::to_string(number);
        std::vector<std::string> args{"pdftoppm",   "-png",
                                      "-r",         std::to_string(dpi),
                                      "-f",         std::to_string(number),
                                      "-l",         std::to_string(number),
                                      "-singlefile"};
        if (!part.isNull())
            for (const auto& [option, value] :
                 {std::pair{"-x", part.x()}, std::pair{"-y", part.y()}, std::pair{"-W", part.width()},
                  std::pair{"-H", part.height()}}) {
                args.emplace_back(option);
                args.push_back(std::to_string(value));
            }
        args.push_back(pdf);
        args.push_back(prefix);
        const TOOLRUN run = run_tool(args, scratch_folder("pdftoppm"));
        EXPECT_EQ(run.code, 0) << run.err;
        return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
    }
    static int pages(const std::string& pdf) {
        const TOOLRUN run = run_tool({"pdfinfo", pdf}, scratch_folder("pdfinfo"));
        EXPECT_EQ(run.code, 0) << run.err;
        const size_t at = run.out.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(run.out.c_str() + at + 6);
    }

    HDC dc_ = nullptr;
};

// Where the sample area lies on the page, in the printer's pixels, as the print job places it:
// centred on the printable area.
QRect sample_on_page(HDC dc) {
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    return {GetDeviceCaps(dc, PHYSICALOFFSETX) + w / 2 - 2 * dpi,
            GetDeviceCaps(dc, PHYSICALOFFSETY) + h / 2 - dpi, 4 * dpi, 2 * dpi};
}

} // namespace

TEST_F(Printing, EachPageIsAPrintedPageWithTheSampleWhereItWasDrawn) {
    HDC dc = printer(600, 6);
    ASSERT_NE(dc, nullptr);
    const std::string pdf = start("printed_sample.pdf");
    std::vector<SAMPLEITEM> items;
    {
        PRNDVC prn(dc, 0xFFFFFF, INCH);
        EXPECT_EQ(prn.resolution_x, 600);
        EXPECT_EQ(prn.resolution_y, 600);
        EXPECT_EQ(prn.is_plotter(), 0);
        EXPECT_EQ(prn.is_screen(), 0);
        prn.set_page_size(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
        for (int i = 0; i < 2; ++i)
            render(prn, sample_area(), {0, 0}, [&](DVC& d) { items = draw_sample(d, 1); });
    }
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(pages(pdf), 2);
    const QImage sample = page(pdf, 1, 600, sample_on_page(dc));
    ASSERT_EQ(sample.width(), 2400);
    expect_sample_coverage(sample, 600, 0, sample.height(), items, AREAS::PICTURE);
    // Nothing was printed beyond the sample: the whole second page, at a tenth of the
    // resolution, has its ink within the sample's place alone.
    const QImage whole = page(pdf, 2, 60);
    ASSERT_FALSE(whole.isNull());
    const QRect place = sample_on_page(dc);
    const int64_t all = dark_pixels(whole, 0, 0, whole.width() - 1, whole.height() - 1);
    EXPECT_GT(all, 0);
    EXPECT_EQ(dark_pixels(whole, place.x() / 10 - 1, place.y() / 10 - 1, (place.right() + 1) / 10 + 1,
                          (place.bottom() + 1) / 10 + 1),
              all);
}

TEST_F(Printing, APageIsClearedToThePaperColour) {
    // Inverted output: black paper, white ink; the negative of the picture has every item.
    HDC dc = printer(200, 0);
    ASSERT_NE(dc, nullptr);
    const std::string pdf = start("printed_inverted.pdf");
    std::vector<SAMPLEITEM> items;
    {
        PRNDVC prn(dc, 0x000000, INCH);
        prn.set_page_size(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
        render(prn, sample_area(), {0, 0}, [&](DVC& d) { items = draw_sample(d, 0xFFFFFF); });
    }
    ASSERT_GT(EndDoc(dc), 0);
    QImage sample = page(pdf, 1, 200, sample_on_page(dc));
    ASSERT_FALSE(sample.isNull());
    EXPECT_LT(qGray(sample.pixel(2, 2)), 60) << "the paper colour";
    sample.invertPixels();
    expect_sample_coverage(sample, 200, 0, sample.height(), items, AREAS::NONE);
}

TEST_F(Printing, APrinterPlotterDrawsEveryShapeWithThinPensInItsColours) {
    HDC dc = printer(300, 6);
    ASSERT_NE(dc, nullptr);
    const std::string pdf = start("plotted_sample.pdf");
    std::vector<SAMPLEITEM> items;
    {
        REPORTS reports;
        PLOTDVC plot(dc, 20 * THOU, 0, INCH);
        EXPECT_TRUE(plot.is_open());
        EXPECT_EQ(plot.plotter_resolution(), 300);
        EXPECT_EQ(plot.pen(), 6) << "20 thou at 300 dots per inch";
        EXPECT_EQ(plot.is_plotter(), 1);
        // Red ink (0x0000FF as the devices take colours); nothing goes to a plot file.
        output_file_open(artifact("plotted_sample.txt").c_str());
        render(plot, sample_area(), {0, 0}, [&](DVC& d) { items = draw_sample(d, 0x0000FF); });
        output_file_close();
        EXPECT_TRUE(reports.texts().empty());
    }
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(read_file(artifact("plotted_sample.txt")), "");
    EXPECT_EQ(pages(pdf), 1);
    const QImage whole = page(pdf, 1, 300);
    ASSERT_FALSE(whole.isNull());
    // The plot is turned a quarter on the paper and starts at the printable area's top left
    // corner: the sample is two inches across and four down there.
    const int x0 = GetDeviceCaps(dc, PHYSICALOFFSETX), y0 = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const QImage turned = whole.copy(x0, y0, 600, 1200);
    const QImage sample = turned.transformed(QTransform().rotate(-90));
    sample.save(QString::fromStdString(artifact("plotted_sample.png")));
    ASSERT_EQ(sample.width(), 1200);
    expect_sample_coverage(sample, 300, 0, sample.height(), items, AREAS::NONE);
    // All of the ink is red: each drawing's colour became the pen.
    int64_t red = 0, other = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb p = whole.pixel(x, y);
            if (qGray(p) > 200) continue;
            if (qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120)
                ++red;
            else if (qRed(p) < 100)
                ++other;
        }
    EXPECT_GT(red, 10000);
    EXPECT_EQ(other, 0) << "ink of another colour";
}

TEST_F(Printing, APlottedCircleIsAPenLineThatLeavesWhatItEnclosesAlone) {
    HDC dc = printer(300, 0);
    ASSERT_NE(dc, nullptr);
    const std::string pdf = start("plotted_circle.pdf");
    {
        PLOTDVC plot(dc, 20 * THOU, 0, INCH);
        plot.begin_page(BOX(0, 0, 2 * INCH, 2 * INCH), 0, 0);
        plot.plot(PLOTDVC::OP_PEN, 0x000000);
        plot.plot(PLOTDVC::OP_LINE, 100, 300, 500, 300);
        plot.plot(PLOTDVC::OP_CIRCLE, 300, 300, 150);
        plot.end_page();
    }
    ASSERT_GT(EndDoc(dc), 0);
    const QImage image = page(pdf, 1, 300);
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(qGray(image.pixel(300, 300)), 128) << "the line inside the circle";
    EXPECT_LT(qGray(image.pixel(450, 300)), 128) << "the circle";
    EXPECT_GT(qGray(image.pixel(300, 380)), 200) << "inside the circle, off the line";
}

TEST(PrinterPlotter, WithoutAContextItCannotOpenAndDrawsNothing) {
    REPORTS reports;
    PLOTDVC plot(nullptr, 20 * THOU, 0, INCH);
    EXPECT_FALSE(plot.is_open());
    EXPECT_EQ(plot.dialect(), PLOTDVC::GDI);
    const std::string file = artifact("unopened_plot.txt");
    output_file_open(file.c_str());
    render(plot, sample_area(), {0, 0}, [](DVC& d) { draw_sample(d, 1); });
    output_file_close();
    EXPECT_EQ(read_file(file), "");
}
