// The output commands' jobs on the sample board: every export read back by its outside reader
// (Pillow, emf2svg, Ghostscript, ezdxf, hp2xx), prints into PDF files rendered by poppler (where
// the board lands on the page, fit to the page, inverted paper, the printer plotter), the abort
// procedure and a cancelled job, the proposed output names, and the failures a user sees.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "cam/tests/cadcamboard.h"
#include "core/registry.h"
#include "layout/tests/messagelog.h"
#include "output/printsetup.h"
#include "platform/platform_test.h"
#include "platform/winbase.h"
#include "platform/winuser.h"

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The first page of a PDF file at the resolution, as poppler renders it (a copy is kept as PNG
// beside the file).
QImage pdf_page(const std::string& pdf, int dpi) {
    const std::string prefix = pdf.substr(0, pdf.size() - 4);
    const TOOLRUN run = run_tool(
        {"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, prefix},
        scratch_folder("pdftoppm"));
    EXPECT_EQ(run.code, 0) << run.err;
    return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

int pdf_pages(const std::string& pdf) {
    const TOOLRUN run = run_tool({"pdfinfo", pdf}, scratch_folder("pdfinfo"));
    EXPECT_EQ(run.code, 0) << run.err;
    const size_t at = run.out.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(run.out.c_str() + at + 6);
}

// The box of the dark pixels of an image (empty when there are none).
QRect ink_box(const QImage& image, int threshold = 128) {
    int x1 = image.width(), y1 = image.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

class OUTPUTJOBS : public SAMPLEBOARD {
protected:
    void SetUp() override {
        SAMPLEBOARD::SetUp();
        folder_ = scratch_folder("outputjobs");
        registry_open_file((folder_ + "/QUOR.DAT").c_str());
        platform_test::set_print_folder(folder_);
        platform_test::set_printers({});
        printer_setup_free();
        for (OUTPUTKIND k : {OUTPUTKIND::PRINT, OUTPUTKIND::BITMAP, OUTPUTKIND::METAFILE, OUTPUTKIND::EPS,
                             OUTPUTKIND::DXF, OUTPUTKIND::VECTOR})
            output_job(k) = OUTPUTJOB{};
    }
    void TearDown() override {
        printer_setup_free();
        platform_test::set_printers({});
        registry_close();
        SAMPLEBOARD::TearDown();
    }
    // A job of the kind made ready for the sample board, writing to the artifact of that name:
    // copper and silk, and with the flag the outline on Mechanical 1, a filled box over the
    // whole area that makes the area's extent the extent of the ink.
    OUTPUTJOB& job(OUTPUTKIND kind, const std::string& name, bool outline = false) {
        OUTPUTJOB& j = output_job(kind);
        output_job_prepare(editor, j, editor.file_name);
        for (int& f : j.settings.layers)
            f = 0;
        for (int layer : {LAYER_TOP_COPPER, LAYER_BOTTOM_COPPER, LAYER_TOP_SILK})
            j.settings.layers[layer] = 1;
        if (outline) j.settings.layers[LAYER_MECH_1] = 1;
        j.settings.to_file = 1;
        j.settings.output_file = artifact(name);
        std::filesystem::remove(j.settings.output_file);
        return j;
    }
    // One printer of the print service (A4, 300 dpi, 5 mm unprintable), the default.
    static void one_printer(bool plotter = false) {
        platform_test::TESTPRINTER p;
        p.name = "Office";
        p.dpi = 300;
        p.marginMM = 5;
        p.plotter = plotter;
        p.isDefault = true;
        platform_test::set_printers({p});
    }
    std::string folder_;
};

TEST_F(OUTPUTJOBS, ProposedNamesFollowTheDesignUnlessTheUserChoseAnother) {
    OUTPUTJOB& bitmap = output_job(OUTPUTKIND::BITMAP);
    EXPECT_EQ(default_output_name(bitmap, "/boards/A.LYT"), "/boards/A.BMP");
    bitmap.last_output = "/pictures/B.BMP"; // chosen in the form
    EXPECT_EQ(default_output_name(bitmap, "/boards/A.LYT"), "/pictures/B.BMP");
    EXPECT_EQ(default_output_name(bitmap, "/boards/a.lyt"), "/pictures/B.BMP") << "the same design";
    EXPECT_EQ(default_output_name(bitmap, "/boards/C.LYT"), "/pictures/B.BMP")
        << "the user's name stays while the design is the one it was chosen for";
    // Once the job has worked on C, the proposal follows C again.
    bitmap.last_output = "/boards/C.BMP";
    EXPECT_EQ(default_output_name(bitmap, "/boards/D.LYT"), "/boards/D.BMP");

    // Each job its own extension and its own memory.
    struct CASE {
        OUTPUTKIND kind;
        const char* name;
    };
    const CASE cases[] = {{OUTPUTKIND::PRINT, "/b/x.PRN"},
                          {OUTPUTKIND::METAFILE, "/b/x.EMF"},
                          {OUTPUTKIND::EPS, "/b/x.EPS"},
                          {OUTPUTKIND::DXF, "/b/x.DXF"},
                          {OUTPUTKIND::VECTOR, "/b/x.HGL"}};
    for (const CASE& c : cases)
        EXPECT_EQ(default_output_name(output_job(c.kind), "/b/x.lyt"), c.name);
    EXPECT_EQ(output_job(OUTPUTKIND::BITMAP).last_design, "/boards/D.LYT");
}

TEST_F(OUTPUTJOBS, EveryExportIsReadByItsOutsideReader) {
    const std::string dxfcheck = QUOR_SOURCE_DIR "/output/tests/data/dxfcheck.py";
    struct CASE {
        OUTPUTKIND kind;
        const char* file;
        std::function<void(const std::string&)> check;
    };
    const std::vector<CASE> cases = {
        {OUTPUTKIND::BITMAP, "job_bitmap.bmp",
         [](const std::string& file) {
             // The board's extent at 200 dots per inch, one bit a pixel, with ink.
             const TOOLRUN run = run_tool({system_python(), "-c",
                                           "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                           "dark = sum(1 for v in im.convert('L').getdata() if v < 128)\n"
                                           "print(im.format, im.mode, im.size[0], im.size[1], dark)\n",
                                           file},
                                          scratch_folder("pil"));
             ASSERT_EQ(run.code, 0) << run.err;
             char format[16] = {}, mode[16] = {};
             int w = 0, h = 0;
             long dark = 0;
             ASSERT_EQ(std::sscanf(run.out.c_str(), "%15s %15s %d %d %ld", format, mode, &w, &h, &dark), 5);
             EXPECT_STREQ(format, "BMP");
             EXPECT_STREQ(mode, "1");
             EXPECT_NEAR(w, 2.8 * 200, 4);
             EXPECT_NEAR(h, 1.8 * 200, 4);
             EXPECT_GT(dark, 5000);
         }},
        {OUTPUTKIND::METAFILE, "job_metafile.emf",
         [](const std::string& file) {
             const std::string svg = artifact("job_metafile.svg");
             const TOOLRUN run = run_tool({"emf2svg-conv", "-i", file, "-o", svg}, scratch_folder("emf2svg"));
             ASSERT_EQ(run.code, 0) << run.out << run.err;
             const std::string text = read_file(svg);
             size_t shapes = 0;
             for (const char* tag : {"<path", "<polyline", "<polygon", "<rect", "<ellipse"})
                 for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
                     ++shapes;
             EXPECT_GT(shapes, 10u);
         }},
        {OUTPUTKIND::EPS, "job_export.eps",
         [](const std::string& file) {
             // Ghostscript's bounding box of what is drawn: the board's 2.8 by 1.8 inches.
             const TOOLRUN run =
                 run_tool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=bbox", file},
                          scratch_folder("gs"));
             ASSERT_EQ(run.code, 0) << run.err;
             int x1, y1, x2, y2;
             const size_t at = run.err.find("%%BoundingBox:");
             ASSERT_NE(at, std::string::npos) << run.err;
             ASSERT_EQ(std::sscanf(run.err.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x1, &y1, &x2, &y2),
                       4);
             EXPECT_NEAR(x2 - x1, 2.8 * 72, 3);
             EXPECT_NEAR(y2 - y1, 1.8 * 72, 3);
         }},
        {OUTPUTKIND::DXF, "job_export.dxf",
         [&](const std::string& file) {
             const TOOLRUN run = run_tool({system_python(), dxfcheck, file}, scratch_folder("ezdxf"));
             ASSERT_EQ(run.code, 0) << run.err;
             EXPECT_NE(run.out.find("ERRORS 0\n"), std::string::npos) << run.out;
             EXPECT_NE(run.out.find("\nINSERT "), std::string::npos) << "pads";
             EXPECT_NE(run.out.find("\nPOLYLINE "), std::string::npos) << "tracks and graphics";
             EXPECT_EQ(run.out.find("UNDEFINED"), std::string::npos);
         }},
        {OUTPUTKIND::VECTOR, "job_plot.hgl",
         [](const std::string& file) {
             const std::string png = artifact("job_plot_hpgl.png");
             const TOOLRUN run =
                 run_tool({"hp2xx", "-m", "png", "-d", "100", "-f", png, file}, scratch_folder("hp2xx"));
             ASSERT_EQ(run.code, 0) << run.err;
             const QImage image(QString::fromStdString(png));
             ASSERT_FALSE(image.isNull());
             EXPECT_FALSE(ink_box(image).isNull());
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        OUTPUTJOB& j = job(c.kind, c.file, c.kind == OUTPUTKIND::BITMAP || c.kind == OUTPUTKIND::EPS);
        j.settings.resolution_index = 1; // 200 dpi for the bitmap
        ASSERT_EQ(output_job_run(editor, j, editor.file_name, prologue_folder().c_str()), 1);
        ASSERT_TRUE(exists(j.settings.output_file));
        EXPECT_EQ(j.last_output, j.settings.output_file) << "the name chosen is the job's from now on";
        c.check(j.settings.output_file);
    }
}

TEST_F(OUTPUTJOBS, PrintingToAFileMakesAPdfWithTheBoardOnThePage) {
    one_printer();
    OUTPUTJOB& j = job(OUTPUTKIND::PRINT, "job_print.pdf");
    ASSERT_EQ(output_job_run(editor, j, editor.file_name, nullptr), 1);
    ASSERT_TRUE(exists(j.settings.output_file));
    EXPECT_EQ(pdf_pages(j.settings.output_file), 1);
    const QImage page = pdf_page(j.settings.output_file, 100);
    ASSERT_FALSE(page.isNull());
    // A4 at 100 dpi; the board's area of 2.8 by 1.8 inches at 1:1, centred on the paper,
    // holds the ink: the silk line 2.6 inches long and the pads above it.
    EXPECT_NEAR(page.width(), 827, 2);
    const QRect area(page.width() / 2 - 140, page.height() / 2 - 90, 280, 180);
    const QRect ink = ink_box(page);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(ink))
        << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
    EXPECT_GE(ink.width(), 259);
    EXPECT_GE(ink.height(), 140);

    // With a preview centre the board's middle goes there (printable-area pixels at 300 dpi).
    OUTPUTJOB& moved = job(OUTPUTKIND::PRINT, "job_print_moved.pdf", true);
    moved.settings.has_preview_centre = 1;
    moved.settings.preview_centre = {600, 600};
    ASSERT_EQ(output_job_run(editor, moved, editor.file_name, nullptr), 1);
    const QRect there = ink_box(pdf_page(moved.settings.output_file, 100));
    const double margin = 5 / 25.4 * 100; // the unprintable strip at 100 dpi
    EXPECT_NEAR(there.center().x(), margin + 200, 3);
    EXPECT_NEAR(there.center().y(), margin + 200, 3);
}

TEST_F(OUTPUTJOBS, FitToPageScalesTheBoardToThePrintableAreaAndOnlyShrinkKeepsItSmall) {
    one_printer();
    struct CASE {
        const char* file;
        int32_t only_shrink;
        float aspect_x;
        double width; // inches of ink
    };
    // A4's printable width is 200 mm; the board's area is 2.8 inches wide.
    const double printable = 200 / 25.4;
    const CASE cases[] = {
        {"job_print_fit.pdf", 0, 1.0f, printable},
        {"job_print_fit_shrink.pdf", 1, 1.0f, 2.8},
        {"job_print_fit_aspect.pdf", 0, 2.0f, printable},
    };
    for (const CASE& c : cases) {
        OUTPUTJOB& j = job(OUTPUTKIND::PRINT, c.file, true);
        j.settings.scale_index = SCALE_FIT_PAGE;
        j.settings.only_shrink = c.only_shrink;
        j.settings.scale_factor_x = c.aspect_x;
        ASSERT_EQ(output_job_run(editor, j, editor.file_name, nullptr), 1) << c.file;
        EXPECT_EQ(j.settings.scale_index, SCALE_FIT_PAGE) << "the choice is kept";
        const QRect ink = ink_box(pdf_page(j.settings.output_file, 100));
        EXPECT_NEAR(ink.width() / 100.0, c.width, 0.05) << c.file;
        // The height keeps the board's proportions, less the aspect factor's stretch.
        EXPECT_NEAR(ink.height() / 100.0, c.width / 2.8 / c.aspect_x * 1.8, 0.05) << c.file;
    }
}

TEST_F(OUTPUTJOBS, InvertedPrintsOnBlackPaperAndPlotterModePrintsThroughPens) {
    one_printer();
    OUTPUTJOB& inverted = job(OUTPUTKIND::PRINT, "job_print_inverted.pdf");
    inverted.settings.invert = 1;
    ASSERT_EQ(output_job_run(editor, inverted, editor.file_name, nullptr), 1);
    // The board's area is black paper with white ink; the rest of the page is left alone.
    const QImage page = pdf_page(inverted.settings.output_file, 100);
    const QRect area(page.width() / 2 - 135, page.height() / 2 - 85, 270, 170);
    int64_t black = 0, white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            (qGray(page.pixel(x, y)) < 60 ? black : white) += 1;
    EXPECT_GT(black, 10 * white);
    EXPECT_GT(white, 500) << "the ink";
    EXPECT_GT(qGray(page.pixel(20, 20)), 200);

    one_printer(true);
    printer_setup_free();
    OUTPUTJOB& plotted = job(OUTPUTKIND::PRINT, "job_print_plotter.pdf", true);
    plotted.settings.plotter = 1;
    ASSERT_EQ(output_job_run(editor, plotted, editor.file_name, nullptr), 1);
    const QRect ink = ink_box(pdf_page(plotted.settings.output_file, 100));
    ASSERT_FALSE(ink.isNull());
    // The printer plotter turns the plot a quarter: the board stands 2.8 inches tall.
    EXPECT_NEAR(ink.height(), 280, 6);
    EXPECT_NEAR(ink.width(), 180, 6);
}

TEST_F(OUTPUTJOBS, AbortProcedureStopsOnSpoolerErrorsAndOnceTheBoxIsCancelled) {
    struct CASE {
        int code;
        int cancelled;
        BOOL go_on;
    };
    const CASE cases[] = {
        {0, 0, TRUE},  {SP_OUTOFDISK, 0, TRUE},  {SP_ERROR, 0, FALSE}, {SP_USERABORT, 0, FALSE},
        {0, 1, FALSE}, {SP_OUTOFDISK, 1, FALSE},
    };
    for (const CASE& c : cases) {
        print_cancelled = c.cancelled;
        EXPECT_EQ(printcbf(nullptr, c.code), c.go_on) << c.code << " " << c.cancelled;
    }
    print_cancelled = 0;
}

namespace {
LRESULT cancelling_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_APP) {
        print_cancelled = 1;
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
} // namespace

TEST_F(OUTPUTJOBS, ACancelledPrintLeavesNoFile) {
    one_printer();
    // The cancel box's button, as a message waiting in the queue when the job starts.
    WNDCLASS wc{};
    wc.lpfnWndProc = cancelling_proc;
    wc.lpszClassName = "CancelBoxStandIn";
    RegisterClass(&wc);
    HWND box =
        CreateWindow("CancelBoxStandIn", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    PostMessage(box, WM_APP, 0, 0);
    OUTPUTJOB& j = job(OUTPUTKIND::PRINT, "job_print_cancelled.pdf");
    EXPECT_EQ(output_job_run(editor, j, editor.file_name, nullptr), 0);
    EXPECT_FALSE(exists(j.settings.output_file));
    DestroyWindow(box);
    MSG rest; // the queue hands a destroyed window's widget back only when it is next read
    while (PeekMessage(&rest, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&rest);
    print_cancelled = 0;
}

TEST_F(OUTPUTJOBS, FailuresAreReportedAndWriteNothing) {
    // A printer the system does not have: its context cannot be made.
    HGLOBAL names = make_names_block("winspool", "Vanished", "LPT1:");
    OUTPUTJOB& j = job(OUTPUTKIND::PRINT, "job_print_vanished.pdf");
    EXPECT_EQ(print_job(editor, editor.file_name, j.settings, names, nullptr), 0);
    GlobalFree(names);
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_NE(editor.warnings[0].find("Vanished"), std::string::npos) << editor.warnings[0];
    EXPECT_FALSE(exists(j.settings.output_file));

    // A file that cannot be made: the document does not start.
    editor.warnings.clear();
    OUTPUTJOB& nowhere = job(OUTPUTKIND::PRINT, "job_print_nowhere.pdf");
    nowhere.settings.output_file = folder_ + "/no such folder/board.pdf";
    EXPECT_EQ(output_job_run(editor, nowhere, editor.file_name, nullptr), 0);
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_NE(editor.warnings[0].find("could not be started"), std::string::npos) << editor.warnings[0];

    // Files that cannot be made: a bitmap too large to make, a DXF into a folder that is not
    // there. Each is reported by its device or the output file, and the job says so.
    {
        MESSAGELOG shown;
        OUTPUTJOB& huge = job(OUTPUTKIND::BITMAP, "job_huge.bmp");
        huge.settings.area = BOX::raw(-1000000000, -1000000000, 1000000000, 1000000000); // 787 inches square
        huge.settings.resolution_index = 4;                                              // 600 dpi
        EXPECT_EQ(output_job_run(editor, huge, editor.file_name, nullptr), 0);
        EXPECT_FALSE(exists(huge.settings.output_file));
        bool too_large = false;
        for (const std::string& m : shown.shown)
            too_large = too_large || m.find("could not be made") != std::string::npos;
        EXPECT_TRUE(too_large);
        editor.warnings.clear();
        OUTPUTJOB& lost = job(OUTPUTKIND::DXF, "job_lost.dxf");
        lost.settings.output_file = folder_ + "/no such folder/board.dxf";
        EXPECT_EQ(output_job_run(editor, lost, editor.file_name, prologue_folder().c_str()), 0);
    }

    // An empty board: the renderer's message and no file, whatever the job.
    reset_design();
    MESSAGELOG messages;
    for (OUTPUTKIND k : {OUTPUTKIND::BITMAP, OUTPUTKIND::DXF}) {
        OUTPUTJOB& empty = job(k, k == OUTPUTKIND::DXF ? "job_empty.dxf" : "job_empty.bmp");
        EXPECT_EQ(output_job_run(editor, empty, editor.file_name, prologue_folder().c_str()), 0);
        EXPECT_FALSE(exists(empty.settings.output_file));
    }
    bool empty_shown = false;
    for (const std::string& m : messages.shown)
        empty_shown = empty_shown || m.find("Nothing to output") != std::string::npos;
    EXPECT_TRUE(empty_shown);
}

TEST_F(OUTPUTJOBS, CommandsRunNothingWhenTheirFormIsCancelled) {
    // Without a display every form answers as cancelled: nothing is written, the proposal is kept.
    output_bitmap(editor, editor.file_name, nullptr);
    output_dxf(editor, editor.file_name, prologue_folder().c_str(), nullptr);
    output_print(editor, editor.file_name, nullptr);
    EXPECT_EQ(output_job(OUTPUTKIND::BITMAP).last_output, "/designs/Sample.BMP");
    EXPECT_EQ(output_job(OUTPUTKIND::DXF).last_output, "/designs/Sample.DXF");
    EXPECT_FALSE(exists("/designs/Sample.BMP"));
    EXPECT_TRUE(editor.warnings.empty());
}
