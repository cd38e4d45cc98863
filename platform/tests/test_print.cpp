// Printing: printer device contexts and their capabilities, mode records, documents written as PDF
// and read back by poppler's tools, the abort procedure and the failures of a print run.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/winbase.h"
#include "platform/winerror.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"

namespace {

// The folder is made on demand, and an existing one is no error, so a test can ask for a path at
// any time.
std::string artifact(const char* name) {
    std::filesystem::create_directories(QUOR_ARTIFACTS_DIR);
    return std::string(QUOR_ARTIFACTS_DIR) + "/" + name;
}

// An outside tool's standard output; empty when it failed.
std::string run(const QString& tool, const QStringList& args) {
    // A tool that cannot start, runs longer than 30 seconds, crashes or returns a non-zero code
    // gives an empty string. A tool that succeeds without printing anything gives the same, so
    // callers look for expected text or for the file it made.
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

std::string pdf_info(const std::string& pdf) {
    return run("pdfinfo", {QString::fromStdString(pdf)});
}
// The closing "-" sends the text to standard output, where run picks it up, instead of to a file
// beside the PDF.
std::string pdf_text(const std::string& pdf) {
    return run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
}

class Print : public ::testing::Test {
protected:
    // Each test starts with an empty print folder of its own and no printers set, which leaves the
    // built-in "PDF" printer. Tests count the files in folder_, so anything else written there
    // would upset them.
    void SetUp() override {
        folder_ = scratch_subdir("print");
        platform_test::set_print_folder(folder_);
        platform_test::set_printers({});
    }
    // The printer list outlives the test object, so it is emptied again for whatever test runs
    // next.
    void TearDown() override { platform_test::set_printers({}); }
    std::string folder_;
};

// Draws a framed page with a line of text, in device pixels of the printable area.
void draw_page(HDC dc, const char* text) {
    // Lengths are taken from the resolution, so the page looks the same on any printer. At 600
    // dots per inch the pen is 12 pixels wide, the frame starts 300 pixels in and the block runs
    // from (600, 1200) to (1200, 1800).
    int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES), dpi = GetDeviceCaps(dc, LOGPIXELSY);
    HPEN pen = CreatePen(PS_SOLID, dpi / 50, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The empty brush leaves the inside of the frame unpainted.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // A failed ASSERT in this helper returns from the helper, not from the test that called it.
    ASSERT_TRUE(Rectangle(dc, dpi / 2, dpi / 2, w - dpi / 2, h - dpi / 2));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT block{dpi, dpi * 2, dpi * 2, dpi * 3}; // one inch square, one inch in, two down
    FillRect(dc, &block, black);
    // A negative height asks for the character height without the internal leading: a quarter of
    // an inch, 150 pixels at 600 dots per inch, or 18 points.
    HFONT font = CreateFont(-dpi / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, dpi, dpi, text, int(std::strlen(text))));
    // The old objects go back first, because a GDI object must not be deleted while a device
    // context still has it selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(black);
}

TEST_F(Print, WithoutPrintersThePdfPrinterWritesPagesThatPopplerReads) {
    HGLOBAL names = nullptr, mode = nullptr;
    // Both blocks belong to the caller, who frees them with GlobalFree.
    ASSERT_TRUE(default_printer_blocks(&names, &mode));
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
    // The offsets in DEVNAMES count characters from the start of the structure, hence the char
    // pointer as their base.
    const char* base = reinterpret_cast<const char*>(dn);
    EXPECT_STREQ(base + dn->wDriverOffset, "winspool");
    EXPECT_STREQ(base + dn->wDeviceOffset, "PDF");
    EXPECT_STREQ(base + dn->wOutputOffset, "FILE:");
    EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
    auto* dm = static_cast<DEVMODE*>(GlobalLock(mode));
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), "PDF");
    EXPECT_EQ(dm->dmSize, sizeof(DEVMODE));
    EXPECT_EQ(dm->dmSpecVersion, DM_SPECVERSION);
    // A mode field counts when its bit in dmFields is set; paper and orientation are therefore
    // announced before they are filled in.
    dm->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmOrientation = DMORIENT_PORTRAIT;

    // The names and the mode still point into the locked blocks here. They may be unlocked and
    // freed after CreateDC has returned, not before.
    HDC dc = CreateDC(base + dn->wDriverOffset, base + dn->wDeviceOffset, base + dn->wOutputOffset, dm);
    ASSERT_NE(dc, nullptr);
    GlobalUnlock(names);
    GlobalUnlock(mode);
    GlobalFree(names);
    GlobalFree(mode);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    // Sizes go through whole points: 595 / 72 * 600 = 4958.3 gives 4958, and 842 / 72 * 600 =
    // 7016.7 gives 7017.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4958) << "A4, 595 points, at 600 dots per inch";
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7017);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);

    std::string pdf = artifact("platform_printed.pdf");
    // A file from an earlier run would make the check after StartDoc fail, as that check expects
    // no file yet.
    std::filesystem::remove(pdf);
    DOCINFO di{sizeof(DOCINFO), "QUOR - board.pcb", pdf.c_str(), nullptr, 0};
    EXPECT_GT(StartDoc(dc, &di), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "the file appears when the document is complete";
    ASSERT_GT(StartPage(dc), 0);
    draw_page(dc, "PRINTED PAGE ONE");
    EXPECT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    draw_page(dc, "SECOND SHEET");
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));

    std::string info = pdf_info(pdf);
    // The spaces belong to the layout of pdfinfo's output and have to match exactly; the line end
    // keeps 2 from matching 20.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("PRINTED PAGE ONE"), std::string::npos) << text;
    EXPECT_NE(text.find("SECOND SHEET"), std::string::npos) << text;
    EXPECT_LT(text.find("PRINTED PAGE ONE"), text.find("SECOND SHEET"));

    // The first page at 50 dots per inch: the filled inch square and the frame where they were drawn.
    std::string prefix = artifact("platform_printed_page");
    // pdftoppm writes its picture to a file and prints nothing, so empty output is expected here.
    // Whether a page was made shows when the picture is loaded.
    ASSERT_TRUE(run("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile",
                                 QString::fromStdString(pdf), QString::fromStdString(prefix)})
                    .empty());
    QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 413, 1); // 8.27 inches
    // At 50 dots per inch the square covers 50 to 100 across and 100 to 150 down, so (75, 125) is
    // its middle. The positions count from the edge of the sheet while draw_page counts from the
    // printable area; they agree because this printer has no margins.
    EXPECT_EQ(qGray(page.pixel(75, 125)), 0) << "inside the square, 1.5 inches in and 2.5 down";
    EXPECT_GT(qGray(page.pixel(40, 125)), 200) << "left of it";
    EXPECT_GT(qGray(page.pixel(75, 160)), 200) << "below it";
    // The frame line, a fiftieth of an inch, is about one pixel wide at this size and may be
    // shared by two pixels. Darker than half is therefore enough.
    EXPECT_LT(qGray(page.pixel(25, 200)), 128) << "the frame half an inch in";
}

TEST_F(Print, APrinterAnswersItsPageAndModeInDevicePixels) {
    // Members left out of a printer's description keep their defaults. The two differ in colour,
    // copies, turning, paper and resolution, so an answer taken from the wrong printer shows.
    platform_test::set_printers({{.name = "Office Laser",
                                  .port = "LPT1:",
                                  .colour = false,
                                  .maxCopies = 5,
                                  .dpi = 300,
                                  .marginMM = 5},
                                 {.name = "Plotter",
                                  .port = "COM1:",
                                  .plotter = true,
                                  .canTurn = false,
                                  .isDefault = true,
                                  .letter = true,
                                  .maxCopies = 1,
                                  .dpi = 1016}});
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinter("Office Laser", &h, nullptr));
    // With mode 0 the call changes nothing and returns the number of bytes a mode record needs.
    EXPECT_EQ(DocumentProperties(nullptr, h, "Office Laser", nullptr, nullptr, 0), LONG(sizeof(DEVMODE)));
    DEVMODE in{}, out{};
    in.dmSize = sizeof(DEVMODE);
    // The request asks on purpose for more than the printer can do: 40 copies where it makes 5,
    // and colour on a mono device. The landscape orientation is one it can grant.
    in.dmFields = DM_ORIENTATION | DM_COPIES | DM_COLOR;
    in.dmOrientation = DMORIENT_LANDSCAPE;
    in.dmCopies = 40;
    in.dmColor = DMCOLOR_COLOR;
    // The request goes in through one record and the corrected mode comes out in the other; 1 is
    // IDOK. Fields that were not asked for, such as the paper, are filled from the printer's own
    // defaults.
    EXPECT_EQ(DocumentProperties(nullptr, h, nullptr, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_TRUE(ClosePrinter(h));
    // The handle is spent after the first call, so closing it again is refused.
    EXPECT_FALSE(ClosePrinter(h));
    EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(out.dmCopies, 5) << "no more than the printer makes";
    EXPECT_EQ(out.dmColor, DMCOLOR_MONOCHROME) << "a mono printer stays mono";
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
    EXPECT_TRUE(out.dmFields & DM_COPIES);

    HDC dc = CreateDC("winspool", "Office Laser", "LPT1:", &out);
    ASSERT_NE(dc, nullptr);
    // The margin too goes through whole points: 5 mm is 14.17 points, taken as 14, and 14 / 72 *
    // 300 = 58.3 gives 58.
    int margin = 58; // 5 mm, 14 points, at 300 dots per inch
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), margin);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), margin);
    // Landscape swaps the edges: 842 / 72 * 300 gives 3508 across and 595 / 72 * 300 gives 2479
    // down.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3508) << "landscape: the long edge across";
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2479);
    // Two pixels of play cover the rounding of the two margins.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), 3508 - 2 * margin, 2);
    EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), 2479 - 2 * margin, 2);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 2);
    DeleteDC(dc);

    EXPECT_EQ(DeviceCapabilities("Office Laser", "LPT1:", DC_COPIES, nullptr, nullptr), 5);
    // The answer is the angle by which landscape is turned from portrait; 0 means that the printer
    // cannot turn the page.
    EXPECT_EQ(DeviceCapabilities("Office Laser", "LPT1:", DC_ORIENTATION, nullptr, nullptr), 90);
    EXPECT_EQ(DeviceCapabilities("Plotter", "COM1:", DC_COPIES, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilities("Plotter", "COM1:", DC_ORIENTATION, nullptr, nullptr), 0);
    EXPECT_EQ(DeviceCapabilities("Nobody", "LPT1:", DC_COPIES, nullptr, nullptr), -1);
    WORD papers[32];
    // The output parameter is a char pointer whatever is asked for; for DC_PAPERS it receives one
    // WORD for each paper, and the return value is their number.
    int n = DeviceCapabilities("Office Laser", "LPT1:", DC_PAPERS, reinterpret_cast<LPSTR>(papers), nullptr);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::find(papers, papers + n, WORD(DMPAPER_A4)), papers + n);

    // The plotter: vector technology, one resolution both ways, and the default of the two.
    HDC ic = CreateIC("winspool", "Plotter", "COM1:", nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_PLOTTER);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 1016);
    // 612 points / 72 * 1016 dots per inch = 8636.
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 8636) << "Letter, 8.5 inches";
    DOCINFO di{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
    EXPECT_EQ(StartDoc(ic, &di), SP_ERROR) << "an information context prints nothing";
    DeleteDC(ic);
    HGLOBAL names = nullptr;
    // Null in place of the mode means that just the names are wanted. The plotter is second in the
    // list, so its name here comes from isDefault and not from the order.
    ASSERT_TRUE(default_printer_blocks(&names, nullptr));
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
    EXPECT_STREQ(reinterpret_cast<const char*>(dn) + dn->wDeviceOffset, "Plotter");
    GlobalUnlock(names);
    GlobalFree(names);
}

TEST_F(Print, ModeRecordsFromElsewhereAreCheckedFieldByField) {
    platform_test::set_printers({{.name = "Laser"}});
    DEVMODE base{};
    base.dmSize = sizeof(DEVMODE);
    // Each case changes a zeroed record in one respect and states the width and the copies that
    // must result. The lambdas capture nothing, so they convert to plain function pointers. A
    // value that cannot be used falls back to the printer's default, here A4 at 300 dots per inch
    // and one copy.
    struct CASE {
        const char* what;
        void (*change)(DEVMODE&);
        int horzres; // at 300 dpi, no margins (A4 is 595 points wide, Letter 612)
        int copies;
    } cases[] = {
        {"nothing set", [](DEVMODE&) {}, 2479, 1},
        {"Letter", [](DEVMODE& m) { m.dmFields = DM_PAPERSIZE, m.dmPaperSize = DMPAPER_LETTER; }, 2550, 1},
        {"a size of its own",
         [](DEVMODE& m) {
             // These lengths are in tenths of a millimetre. A width of 1500 is 150 mm, or 425
             // whole points, and 425 / 72 * 300 = 1770.8 gives 1771.
             m.dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH, m.dmPaperLength = 1000, m.dmPaperWidth = 1500;
         },
         1771, 1},
        {"an unknown paper code", [](DEVMODE& m) { m.dmFields = DM_PAPERSIZE, m.dmPaperSize = 999; }, 2479,
         1},
        {"a damaged size field",
         [](DEVMODE& m) { m.dmSize = 12, m.dmFields = DM_PAPERSIZE, m.dmPaperSize = DMPAPER_LETTER; }, 2479,
         1},
        {"copies out of range", [](DEVMODE& m) { m.dmFields = DM_COPIES, m.dmCopies = -3; }, 2479, 1},
        {"an absurd resolution", [](DEVMODE& m) { m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = 30000; },
         2479, 1},
        {"a finer resolution", [](DEVMODE& m) { m.dmFields = DM_PRINTQUALITY, m.dmPrintQuality = 600; }, 4958,
         1},
        {"an orientation that is none", [](DEVMODE& m) { m.dmFields = DM_ORIENTATION, m.dmOrientation = 7; },
         2479, 1},
    };
    for (const CASE& c : cases) {
        // A fresh copy for each case, so that no change carries over into the next.
        DEVMODE m = base;
        c.change(m);
        HDC dc = CreateDC("winspool", "Laser", "LPT1:", &m);
        ASSERT_NE(dc, nullptr) << c.what;
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzres) << c.what;
        DeleteDC(dc);
        DEVMODE out{};
        HANDLE h = nullptr;
        ASSERT_TRUE(OpenPrinter("Laser", &h, nullptr));
        // The same record also goes through DocumentProperties, so both ways in, this one and
        // CreateDC, have to cope with it.
        DocumentProperties(nullptr, h, nullptr, &out, &m, DM_IN_BUFFER | DM_OUT_BUFFER);
        ClosePrinter(h);
        EXPECT_EQ(out.dmCopies, c.copies) << c.what;
    }
    // Cleared first, so that the code read below must come from this CreateDC.
    SetLastError(0);
    EXPECT_EQ(CreateDC("winspool", "No Such Printer", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    // The handle starts out non-null, so the last check proves that a failed OpenPrinter sets it
    // to null.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinter("No Such Printer", &h, nullptr));
    EXPECT_EQ(h, nullptr);
}

TEST_F(Print, DocumentsWithoutAnOutputFileGoToThePrintFolderUnderUnusedNames) {
    // Both rounds print under the same title. The first takes the plain name and the second,
    // finding it in use, gets " (2)" before the extension.
    for (int i = 0; i < 2; ++i) {
        HDC dc = CreateDC("winspool", "PDF", "FILE:", nullptr);
        ASSERT_NE(dc, nullptr);
        // The title holds slashes that must not lead out of the print folder. Each becomes "_", so
        // "../boards/demo.pcb" ends up as ".._boards_demo.pcb".
        DOCINFO di{sizeof(DOCINFO), "QUOR - ../boards/demo.pcb", nullptr, nullptr, 0};
        ASSERT_GT(StartDoc(dc, &di), 0);
        StartPage(dc);
        draw_page(dc, "FOLDER COPY");
        EndPage(dc);
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/QUOR - .._boards_demo.pcb.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/QUOR - .._boards_demo.pcb (2).pdf"));
    // A default-made iterator marks the end, so the distance is the number of entries in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2)
        << "no temporary files left";
}

// The abort procedure is a plain function without a context argument, so it shares its counter and
// its answer with the test through these globals.
int abort_calls = 0;
bool abort_answer = true;
BOOL abort_proc(HDC, int code) {
    // Code 0 says that printing goes on without an error.
    EXPECT_EQ(code, 0);
    ++abort_calls;
    return abort_answer ? TRUE : FALSE;
}

TEST_F(Print, TheAbortProcedureAndAbortDocLeaveAnEarlierFileAsItWas) {
    std::string pdf = folder_ + "/kept.pdf";
    write_file(pdf, "earlier");
    // One round cancels through the procedure's answer and the other through AbortDoc; the file
    // from before must survive both.
    for (bool byProcedure : {true, false}) {
        HDC dc = CreateDC("winspool", "PDF", "FILE:", nullptr);
        ASSERT_NE(dc, nullptr);
        // The globals keep their values from the round before, in which the answer may have ended
        // as false.
        abort_calls = 0;
        abort_answer = true;
        EXPECT_GT(SetAbortProc(dc, abort_proc), 0);
        DOCINFO di{sizeof(DOCINFO), "kept", pdf.c_str(), nullptr, 0};
        ASSERT_GT(StartDoc(dc, &di), 0);
        StartPage(dc);
        draw_page(dc, "NEVER");
        EXPECT_GT(EndPage(dc), 0);
        // The procedure has been asked once, by the time one page is finished.
        EXPECT_EQ(abort_calls, 1);
        // A second page is begun so that the cancel hits a document that already holds a finished
        // page.
        StartPage(dc);
        if (byProcedure) {
            abort_answer = false; // the user cancelled
            EXPECT_EQ(EndPage(dc), SP_APPABORT);
            EXPECT_EQ(GetLastError(), ERROR_PRINT_CANCELLED);
            EXPECT_EQ(EndDoc(dc), SP_ERROR) << "the document is gone";
        } else {
            EXPECT_GT(AbortDoc(dc), 0);
        }
        EXPECT_EQ(read_file(pdf), "earlier");
        // Just kept.pdf is there: the abandoned document leaves no partial file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
        DeleteDC(dc);
    }
    // A DC deleted in the middle of a document abandons it.
    HDC dc = CreateDC("winspool", "PDF", "FILE:", nullptr);
    DOCINFO di{sizeof(DOCINFO), "kept", pdf.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    StartPage(dc);
    // Neither EndPage nor EndDoc comes first; the delete has to clean up the open page and
    // document by itself.
    DeleteDC(dc);
    EXPECT_EQ(read_file(pdf), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(Print, CallsOutOfOrderAndFilesThatCannotBeMadeFail) {
    HDC dc = CreateDC("winspool", "PDF", "FILE:", nullptr);
    ASSERT_NE(dc, nullptr);
    // The refused calls share one device context with the good document further down, so each
    // refusal must also leave the context usable.
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    Rectangle(dc, 0, 0, 100, 100); // outside a page: drawn nowhere
    // The folder does not exist, so the failure shows at StartDoc, before a page is drawn. No
    // document is left open by it, as the next StartDoc succeeds.
    DOCINFO bad{sizeof(DOCINFO), "x", "/nonexistent-folder/x.pdf", nullptr, 0};
    SetLastError(0);
    EXPECT_EQ(StartDoc(dc, &bad), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    std::string pdf = folder_ + "/order.pdf";
    DOCINFO di{sizeof(DOCINFO), "x", pdf.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    EXPECT_EQ(StartDoc(dc, &di), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page";
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "a page is open";
    EXPECT_TRUE(Rectangle(dc, 0, 0, 100, 100));
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    // One page, although StartPage was called three times: the two refused calls add nothing to
    // the document.
    EXPECT_NE(pdf_info(pdf).find("Pages:           1\n"), std::string::npos);
    DeleteDC(dc);
    // A context for the display is valid for queries but is no printer, so StartDoc reports the
    // handle as the wrong kind.
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(StartDoc(screen, &di), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteDC(screen);
}

} // namespace
