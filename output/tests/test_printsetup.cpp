// The chosen printer: its blocks in their stored layouts (checked against records built field by
// field), what a stored set-up gives back when the printer, its driver or the stored bytes
// changed, what the printer information record reads of a printer, and the information log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/recordfields.h"
#include "core/registry.h"
#include "output/printsetup.h"
#include "output/testdevices/filedevices.h"
#include "platform/platform_test.h"
#include "platform/winbase.h"

namespace {

// The length comes from size(), so the stream needs no closing NUL and a NUL inside the text would
// not cut it short.
std::string text_of(const MEMSTREAM& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

// Every status message shown, besides the errors.
class STATUSLOG : public ERRORLOG {
public:
    // Keeps the text and then passes every argument on, so the base class still does its own work
    // and its result is returned. A null text is skipped because a std::string cannot be built
    // from a null pointer.
    int show_status(char kind, const char* text, int a, int b, COLORREF c, COLORREF d, int e) override {
        if (text != nullptr) shown.emplace_back(text);
        return ERRORLOG::show_status(kind, text, a, b, c, d, e);
    }
    std::vector<std::string> shown;
};

// The resolution and margin set here are the source of the pixel figures expected further down: 5
// mm at 300 dpi is 5 / 25.4 * 300, about 59 pixels.
platform_test::TESTPRINTER test_printer(const std::string& name, const std::string& port = "LPT1:") {
    platform_test::TESTPRINTER p;
    p.name = name;
    p.port = port;
    p.dpi = 300;
    p.marginMM = 5;
    return p;
}

// The tests share global state: the settings file, the system's printer list and the two chosen
// blocks, printer_names_block and printer_mode_block. SetUp fills the first two and TearDown
// releases all of them, so a test may replace the printers or the blocks freely.
class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_folder("printsetup");
        registry_open_file((folder_ + "/QUOR.DAT").c_str());
        platform_test::set_print_folder(folder_);
        printers({test_printer("Office"), test_printer("Plotter room")});
    }
    // The chosen blocks are globals, so without freeing them here a printer chosen by one test
    // would still be chosen in the next.
    void TearDown() override {
        printer_setup_free();
        platform_test::set_printers({});
        registry_close();
    }
    // The first printer of the list becomes the default. The list must not be empty, since front()
    // of an empty vector is undefined. It is taken by value, so the caller's own records stay
    // unmarked.
    static void printers(std::vector<platform_test::TESTPRINTER> list) {
        list.front().isDefault = true;
        platform_test::set_printers(list);
    }
    // The driver's own mode record of a printer.
    static DEVMODE own_mode(const char* device) {
        DEVMODE m{};
        // DM_OUT_BUFFER alone asks for the driver's settings to be written to m, with no mode
        // passed in and no dialog shown. The check is an EXPECT because an ASSERT returns without
        // a value and so works only in void functions.
        EXPECT_EQ(DocumentProperties(nullptr, nullptr, device, &m, nullptr, DM_OUT_BUFFER), IDOK);
        return m;
    }
    // Writes raw bytes straight into the settings, past the code that saves a set-up, so a test
    // can plant a record that saving would not produce.
    static void store(const char* value, const std::vector<uint8_t>& bytes) {
        settings_set_binary(PRINTERS_KEY, value, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // Builds the block with the real function, copies its bytes out and frees it. The caller owns
    // no handle and can damage the bytes before storing them.
    static std::vector<uint8_t> names(const std::string& driver, const std::string& device,
                                      const std::string& port) {
        HGLOBAL b = make_names_block(driver, device, port);
        std::vector<uint8_t> out(GlobalSize(b));
        std::memcpy(out.data(), GlobalLock(b), out.size());
        GlobalUnlock(b);
        GlobalFree(b);
        return out;
    }
    // The printer and mode the chosen set-up holds.
    static std::string chosen_device() {
        std::string driver, device, port;
        // Reading through the block's own parser means that each use of this helper also checks
        // that the chosen block is well formed.
        EXPECT_TRUE(names_of_block(printer_names_block, driver, device, port));
        return device;
    }
    static DEVMODE chosen_mode() {
        DEVMODE m{};
        EXPECT_TRUE(mode_of_block(printer_mode_block, m));
        return m;
    }
    std::string folder_;
};

} // namespace

// Writer and reader are both compared with bytes placed by hand rather than only with each other,
// so a mistake made the same way in both still shows.
TEST(PrinterBlocks, ModeRecordIsStoredFieldByFieldInItsFixedLayout) {
    DEVMODE m{};
    std::snprintf(reinterpret_cast<char*>(m.dmDeviceName), sizeof m.dmDeviceName, "Office");
    m.dmSpecVersion = 0x0401;
    m.dmDriverVersion = 0x0100;
    m.dmSize = 156;
    m.dmFields = DM_ORIENTATION | DM_COPIES;
    m.dmOrientation = DMORIENT_LANDSCAPE;
    m.dmPaperSize = DMPAPER_A4;
    m.dmCopies = 7;
    m.dmCollate = DMCOLLATE_TRUE;
    std::snprintf(reinterpret_cast<char*>(m.dmFormName), sizeof m.dmFormName, "A4");
    m.dmLogPixels = 300;
    m.dmBitsPerPel = 24;
    // All four bytes differ, so a wrong byte order cannot pass: the record must hold 04 03 02 01.
    m.dmPanningHeight = 0x01020304;

    // The record as its layout describes it: each field at its offset, little-endian.
    std::vector<uint8_t> expected(156, 0);
    std::memcpy(expected.data(), "Office", 6);
    // The device name fills bytes 0 to 31, so the numbers start at 32. Bytes the test does not
    // write, such as 38 and 39, must be zero because m was cleared first.
    put_le16(&expected[32], 0x0401);
    put_le16(&expected[34], 0x0100);
    put_le16(&expected[36], 156);
    put_le32(&expected[40], DM_ORIENTATION | DM_COPIES);
    // The values 2, 9 and 1 are landscape, A4 and collate written as plain numbers, so that the
    // stored form is checked without the constants used to fill m.
    put_le16(&expected[44], 2);
    put_le16(&expected[46], 9);
    put_le16(&expected[54], 7);
    put_le16(&expected[68], 1);
    std::memcpy(&expected[70], "A4", 2);
    // The form name takes 32 bytes from offset 70, which puts the next field at 102.
    put_le16(&expected[102], 300);
    put_le32(&expected[104], 24);
    // The last field ends at 152 + 4 = 156, exactly the size of the record.
    put_le32(&expected[152], 0x01020304);
    EXPECT_EQ(mode_block_bytes(m), expected);

    DEVMODE back{};
    ASSERT_TRUE(mode_block_from_bytes(expected.data(), expected.size(), back));
    // Writing the record out again compares all its bytes in one go; the two checks after it look
    // at the values as a caller sees them.
    EXPECT_EQ(mode_block_bytes(back), expected);
    EXPECT_EQ(back.dmCopies, 7);
    EXPECT_EQ(back.dmPanningHeight, 0x01020304u);

    // Records of other sizes are not this layer's, whatever their bytes say.
    std::vector<uint8_t> longer = expected;
    // The size must match exactly: 157, 155 and 0 bytes are each refused, although the first holds
    // a complete valid record.
    longer.push_back(0);
    EXPECT_FALSE(mode_block_from_bytes(longer.data(), longer.size(), back));
    EXPECT_FALSE(mode_block_from_bytes(expected.data(), 155, back));
    EXPECT_FALSE(mode_block_from_bytes(expected.data(), 0, back));
    std::vector<uint8_t> other = expected;
    // Here the byte count is right and only the size field inside the record, at offset 36,
    // disagrees.
    put_le16(&other[36], 148);
    EXPECT_FALSE(mode_block_from_bytes(other.data(), other.size(), back)) << "a size field of another record";
}

TEST(PrinterBlocks, NamesBlockOffsetsMustPointInsideAtTexts) {
    // Header of three offsets and the default flag, then "winspool", "Office", "LPT1:".
    std::vector<uint8_t> good(8, 0);
    // Each offset follows from the text before it: 8 for the header, 8 + 9 = 17 after "winspool"
    // and its NUL, 17 + 7 = 24 after "Office". "LPT1:" takes 6 more, so the block has 30 bytes.
    put_le16(&good[0], 8);
    put_le16(&good[2], 17);
    put_le16(&good[4], 24);
    for (const char* s : {"winspool", "Office", "LPT1:"})
        good.insert(good.end(), s, s + std::strlen(s) + 1);
    std::string driver, device, port;
    ASSERT_TRUE(names_from_bytes(good.data(), good.size(), driver, device, port));
    EXPECT_EQ(driver, "winspool");
    EXPECT_EQ(device, "Office");
    EXPECT_EQ(port, "LPT1:");

    struct CASE {
        const char* what;
        int field;       // the offset field changed (-1: none)
        uint16_t offset; // its new value
        size_t size;     // the bytes given
    };
    // With 30 good bytes, offset 200 lies beyond the end, 4 points into the header, 29 bytes lose
    // the NUL of "LPT1:", and 8 bytes leave the offsets nothing to point at.
    const CASE cases[] = {
        {"the output offset past the end", 2, 200, good.size()},
        {"an offset inside the header", 1, 4, good.size()},
        {"the last text without its NUL", -1, 0, good.size() - 1},
        {"only the header", -1, 0, 8},
        {"shorter than the header", -1, 0, 5},
    };
    for (const CASE& c : cases) {
        // A fresh copy for each case keeps one damage from hiding another. The vector keeps its
        // full length and only the size passed on shrinks, so a parser that read past that size
        // would find good text and wrongly succeed.
        std::vector<uint8_t> bad = good;
        if (c.field >= 0) put_le16(&bad[2 * c.field], c.offset);
        EXPECT_FALSE(names_from_bytes(bad.data(), c.size, driver, device, port)) << c.what;
    }
    // The length is that of the good block, so only the null pointer can be the reason for the
    // refusal.
    EXPECT_FALSE(names_from_bytes(nullptr, 30, driver, device, port));
}

TEST_F(PrinterSetup, StoredPrinterComesBackWithItsModeWhileItsDriverStaysTheSame) {
    STATUSLOG log;
    // Loading reports 0 and does not fall back by itself; taking the default printer is a separate
    // call.
    ASSERT_EQ(printer_setup_load(&printer_names_block, &printer_mode_block), 0) << "nothing stored yet";
    ASSERT_EQ(printer_setup_default(&printer_names_block, &printer_mode_block), 1);
    EXPECT_EQ(chosen_device(), "Office") << "the system's default printer";

    // The user chose the second printer with three copies, landscape.
    printer_setup_free();
    // The two globals are filled by hand in place of a user's choice. From here on the set-up
    // holds these handles, so the test does not free them itself.
    printer_names_block = make_names_block("winspool", "Plotter room", "LPT1:");
    // Starting from the driver's own mode gives the record the right size and driver version;
    // loading would otherwise replace it, as the later steps show.
    DEVMODE m = own_mode("Plotter room");
    PRINTERINFO options;
    options.copies = 3;
    options.landscape = 1;
    printer_mode_set_options(&m, options);
    printer_mode_block = GlobalAlloc(GMEM_MOVEABLE, sizeof m);
    std::memcpy(GlobalLock(printer_mode_block), &m, sizeof m);
    GlobalUnlock(printer_mode_block);
    printer_setup_save(1);
    ASSERT_FALSE(log.shown.empty());
    // The message names the printer as device and port in brackets, the same text that names the
    // stored value checked next.
    EXPECT_NE(log.shown.back().find("Plotter room (LPT1:)"), std::string::npos) << log.shown.back();
    EXPECT_EQ(settings_value_size(PRINTERS_KEY, "Plotter room (LPT1:)"), 156);

    // Dropping the blocks first forces the next call to rebuild the set-up from the settings
    // instead of using what is still in memory.
    printer_setup_free();
    ASSERT_EQ(printer_setup_ensure(), 1);
    EXPECT_EQ(chosen_device(), "Plotter room");
    PRINTERINFO read;
    const DEVMODE back = chosen_mode();
    printer_mode_get_options(&back, read);
    EXPECT_EQ(read.copies, 3);
    EXPECT_EQ(read.landscape, 1);

    // A record the driver of another version made is replaced by the driver's own.
    DEVMODE older = back;
    // Only the version changes. The record still says three copies and landscape, so using it by
    // mistake would show in the options. The cast is needed because the subtraction is done in
    // int.
    older.dmDriverVersion = static_cast<WORD>(older.dmDriverVersion - 1);
    store("Plotter room (LPT1:)", mode_block_bytes(older));
    // The result is still 1 and the printer stays chosen: an outdated mode costs the user the
    // options, not the printer.
    ASSERT_EQ(printer_setup_load(&printer_names_block, &printer_mode_block), 1);
    EXPECT_EQ(chosen_device(), "Plotter room");
    const DEVMODE own = own_mode("Plotter room");
    printer_mode_get_options(&own, options);
    const DEVMODE now = chosen_mode();
    printer_mode_get_options(&now, read);
    EXPECT_EQ(read.copies, options.copies);
    EXPECT_EQ(read.landscape, options.landscape);

    // So is a stored record of another size.
    std::vector<uint8_t> cut = mode_block_bytes(back);
    // The copy count lies at offset 54, so the 100 bytes left still contain the 3. A loader that
    // accepted the short record would give three copies.
    cut.resize(100);
    store("Plotter room (LPT1:)", cut);
    ASSERT_EQ(printer_setup_load(&printer_names_block, &printer_mode_block), 1);
    EXPECT_EQ(chosen_mode().dmCopies, own_mode("Plotter room").dmCopies);
}

TEST_F(PrinterSetup, UnsoundOrVanishedLastPrinterFallsBackToTheDefault) {
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> damaged = names("winspool", "Plotter room", "LPT1:");
    // Byte 4 holds the third offset, that of the output name. Adding 10 to the block's own length
    // puts it past the end however long the names are.
    put_le16(&damaged[4], static_cast<uint16_t>(damaged.size() + 10));
    std::vector<uint8_t> unterminated = names("winspool", "Plotter room", "LPT1:");
    unterminated.pop_back();
    // The first block is perfectly formed and fails only because no printer of that name exists;
    // the other three fail on their bytes. The last has 3 bytes, not even two whole offsets.
    const CASE cases[] = {
        {"a printer the system no longer has", names("winspool", "Gone", "LPT1:")},
        {"an output offset past the block", damaged},
        {"a last text without its NUL", unterminated},
        {"a block shorter than its header", {8, 0, 9}},
    };
    for (const CASE& c : cases) {
        store(LAST_PRINTER_VALUE, c.bytes);
        printer_setup_free();
        EXPECT_EQ(printer_setup_load(&printer_names_block, &printer_mode_block), 0) << c.what;
        // A failed load must leave no half-made choice behind: the names block stays null until
        // printer_setup_ensure supplies the default.
        EXPECT_EQ(printer_names_block, nullptr) << c.what;
        ASSERT_EQ(printer_setup_ensure(), 1) << c.what;
        EXPECT_EQ(chosen_device(), "Office") << c.what;
    }
}

TEST_F(PrinterSetup, InformationRecordReadsThePrinterAndItsMode) {
    // The port name is the only thing set here that tells of output to a file, so it has to be
    // what turns to_file on.
    platform_test::TESTPRINTER file = test_printer("To file", "file:");
    file.maxCopies = 1;
    file.canTurn = false;
    file.colour = false;
    platform_test::TESTPRINTER plotter = test_printer("Pens");
    plotter.plotter = true;
    // Replaces the two printers made by SetUp; "Office" comes first and so stays the default.
    printers({test_printer("Office"), file, plotter});

    struct CASE {
        const char* device;
        const char* port;
        int to_file, plotter, max_copies, can_turn;
    };
    const CASE cases[] = {
        {"Office", "LPT1:", 0, 0, 99, 1},
        {"To file", "file:", 1, 0, 1, 0},
        {"Pens", "LPT1:", 0, 1, 99, 1},
    };
    for (const CASE& c : cases) {
        HGLOBAL n = make_names_block("winspool", c.device, c.port);
        DEVMODE m = own_mode(c.device);
        m.dmCopies = 2;
        // The count is read only when its bit is among the fields; without the bit it would be
        // taken as 1.
        m.dmFields |= DM_COPIES;
        HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, sizeof m);
        std::memcpy(GlobalLock(b), &m, sizeof m);
        GlobalUnlock(b);
        PRINTERINFO info;
        ASSERT_EQ(printer_info_read(n, b, info), 1) << c.device;
        EXPECT_STREQ(info.device, c.device);
        EXPECT_STREQ(info.port, c.port);
        EXPECT_EQ(info.to_file, c.to_file) << c.device;
        EXPECT_EQ(info.plotter, c.plotter) << c.device;
        EXPECT_EQ(info.max_copies, c.max_copies) << c.device;
        EXPECT_EQ(info.can_turn, c.can_turn) << c.device;
        // Two copies are reported even for "To file", whose maximum is 1: the record shows what
        // the mode says and does not clamp it to max_copies.
        EXPECT_EQ(info.copies, 2) << c.device;
        EXPECT_EQ(info.ppi_x, 300);
        EXPECT_EQ(info.ppi_y, 300);
        // A4 at 300 dpi with 5 mm all round.
        EXPECT_NEAR(info.page_width, 2480, 1);
        // 297 mm is 297 / 25.4 * 300 = 3507.9 pixels, and the width of 210 mm gives 2480.3. The
        // tolerance of one pixel lets a size be rounded either way.
        EXPECT_NEAR(info.page_height, 3508, 1);
        EXPECT_NEAR(info.offset_x, 59, 1);
        EXPECT_NEAR(info.offset_y, 59, 1);
        EXPECT_NEAR(info.margin_right, 59, 1);
        EXPECT_NEAR(info.margin_bottom, 59, 1);
        // A plotter reports no colour bits at all, while "To file" must report some although its
        // colour is off, so zero here cannot be read as monochrome.
        if (c.plotter)
            EXPECT_EQ(info.colour_bits, 0);
        else
            EXPECT_GT(info.colour_bits, 0);
        // These blocks belong to the test and were never made the chosen set-up, so TearDown would
        // not release them.
        GlobalFree(n);
        GlobalFree(b);
    }
    PRINTERINFO info;
    HGLOBAL gone = make_names_block("winspool", "Gone", "LPT1:");
    // The names block is well formed, yet the result is 0 because the system has no such printer.
    EXPECT_EQ(printer_info_read(gone, nullptr, info), 0);
    GlobalFree(gone);
}

TEST_F(PrinterSetup, ModeOptionsReadOnlyTheFieldsTheRecordSays) {
    struct CASE {
        DWORD fields;
        SHORT copies, orientation;
        int32_t want_copies, want_landscape;
    };
    // Row two raises a count of 0 to 1. Row three has 9 copies and landscape in the record but no
    // field bits, so both are ignored and the defaults 1 and 0 come back. Row four raises -3 to 1.
    const CASE cases[] = {
        {DM_COPIES | DM_ORIENTATION, 4, DMORIENT_LANDSCAPE, 4, 1},
        {DM_COPIES | DM_ORIENTATION, 0, DMORIENT_PORTRAIT, 1, 0},
        {0, 9, DMORIENT_LANDSCAPE, 1, 0},
        {DM_COPIES, -3, 0, 1, 0},
    };
    for (const CASE& c : cases) {
        DEVMODE m{};
        m.dmFields = c.fields;
        m.dmCopies = c.copies;
        m.dmOrientation = c.orientation;
        PRINTERINFO info;
        printer_mode_get_options(&m, info);
        EXPECT_EQ(info.copies, c.want_copies);
        EXPECT_EQ(info.landscape, c.want_landscape);
    }
    PRINTERINFO info;
    info.copies = 5;
    info.landscape = 0;
    // The mode starts with no field bits, so the setter must add them itself; otherwise the values
    // it writes would be ignored on reading.
    DEVMODE m{};
    printer_mode_set_options(&m, info);
    EXPECT_EQ(m.dmCopies, 5);
    EXPECT_EQ(m.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(m.dmFields & (DM_COPIES | DM_ORIENTATION), DM_COPIES | DM_ORIENTATION);
}

// No set-up is chosen beforehand, so the log has to find the default printer on its own.
TEST_F(PrinterSetup, InformationLogOfTheDefaultPrinter) {
    STATUSLOG log;
    MEMSTREAM out;
    std::string title;
    ASSERT_EQ(log_printer_info(out, title), 1);
    EXPECT_EQ(title, "Office");
    const std::string text = text_of(out);
    // Written before the checks, so the full text is there to look at even when one of them fails.
    write_file(artifact("printer-information.txt"), text);

    for (const char* line : {
             "General Information\n",
             "Printer Driver Name.....: \"winspool\".\n",
             "Printer Device Name.....: \"Office\".\n",
             "Printer Output Name.....: \"LPT1:\".\n",
             "Dump of Device Capabilities\n",
             "Dump of Device Mode\n",
             "initialised by the device.\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Rows of each kind, with their labels padded to one column.
    for (const char* row : {"(LOGPIXELSX).......: 300\n", "(TECHNOLOGY).......: Raster printer (2)\n",
                            "(CLIPCAPS).........: Yes\n", "   RC_BITBLT.........: 0x00000001\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
    // The page of A4 with 5 mm all round, in inches and millimetres (to the pixel).
    double w_in, h_in, w_mm, h_mm, left_in, left_mm, top_in, top_mm;
    const size_t page = text.find("Physical Page Size......: "),
                 indent = text.find("Printable Area Indent...: ");
    ASSERT_NE(page, std::string::npos);
    ASSERT_NE(indent, std::string::npos);
    // sscanf returns the number of values converted before the first mismatch, so 4 means that the
    // text between the numbers matched too. What follows the last number is not proved by it.
    ASSERT_EQ(std::sscanf(text.c_str() + page, "Physical Page Size......: %lf\" x %lf\" (%lfmm x %lfmm).",
                          &w_in, &h_in, &w_mm, &h_mm),
              4);
    ASSERT_EQ(std::sscanf(text.c_str() + indent,
                          "Printable Area Indent...: %lf\" (%lfmm) from left, %lf\" (%lfmm) from top.",
                          &left_in, &left_mm, &top_in, &top_mm),
              4);
    // One pixel at 300 dpi is about 0.085 mm, so 0.2 mm allows an error of roughly two pixels.
    EXPECT_NEAR(w_mm, 210, 0.2);
    EXPECT_NEAR(h_mm, 297, 0.2);
    EXPECT_NEAR(w_in, 210 / 25.4, 0.01);
    EXPECT_NEAR(h_in, 297 / 25.4, 0.01);
    EXPECT_NEAR(left_mm, 5, 0.2);
    EXPECT_NEAR(top_mm, 5, 0.2);
    EXPECT_NEAR(left_in, 5 / 25.4, 0.01);
    // A version is shown as hundreds and the rest.
    HDC dc = printer_dc(1, 1);
    // The version is asked of the printer instead of being written into the test. The two digits
    // after the point are padded: 105 would be shown as 1.05.
    const int version = GetDeviceCaps(dc, DRIVERVERSION);
    DeleteDC(dc);
    char version_row[64];
    std::snprintf(version_row, sizeof version_row, "(DRIVERVERSION)....: %d.%02d\n", version / 100,
                  version % 100);
    EXPECT_NE(text.find(version_row), std::string::npos) << version_row;

    const size_t pixels = text.find("Pixels per logical inch (X)"), tech = text.find("Device technology");
    ASSERT_NE(pixels, std::string::npos);
    ASSERT_NE(tech, std::string::npos);
    // The two labels differ in length, so the distance from label to bracket can be equal only if
    // the dots make up the difference.
    EXPECT_EQ(text.find("(LOGPIXELSX)", pixels) - pixels, text.find("(TECHNOLOGY)", tech) - tech);

    std::vector<std::string> statuses;
    // rfind with position 0 tests whether the message starts with these words; other status
    // messages are left out of the count.
    for (const std::string& s : log.shown)
        if (s.rfind("Creating log", 0) == 0) statuses.push_back(s);
    EXPECT_EQ(statuses.size(), 3u);
}

TEST(PrinterLog, ModeDumpTellsAssignedFieldsFromLeftovers) {
    DEVMODE m{};
    m.dmSpecVersion = 0x0401;
    m.dmDriverVersion = 0x0100;
    m.dmSize = 156;
    // The bits add up to the value expected in the table: 0x1 + 0x2 + 0x800 + 0x10000 =
    // 0x00010803.
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_FORMNAME | DM_COLOR;
    m.dmOrientation = DMORIENT_LANDSCAPE;
    m.dmPaperSize = DMPAPER_A4;
    m.dmColor = 9;   // none of the named values
    m.dmCopies = 2;  // set, but not among the fields
    m.dmCollate = 0; // neither set nor holding anything
    std::snprintf(reinterpret_cast<char*>(m.dmFormName), sizeof m.dmFormName, "A4");
    MEMSTREAM out;
    log_printer_mode(out, &m);
    const std::string text = text_of(out);
    struct ROW {
        const char* label;
        const char* value;
    };
    // The rows cover each outcome: a named value, an assigned value without a name, an unassigned
    // field that still holds something, and an unassigned field that is zero.
    const ROW rows[] = {
        {"Specification Version", "4.01"},
        {"Fields assigned in DEVMODE structure", "0x00010803"},
        {"Orientation", "Landscape"},
        {"Standard paper size", "A4, 210 x 297 mm"},
        {"Color/monochrome mode", "Assigned but none-standard (9)."},
        {"Number of printed copies", "Not assigned but field contains: 2"},
        {"Ouput is collated", "Not assigned"},
        {"Form Name", "'A4'"},
    };
    for (const ROW& r : rows) {
        const size_t at = text.find(r.label);
        ASSERT_NE(at, std::string::npos) << r.label;
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // The first ": " ends the padded label. The value "Not assigned but field contains: 2" has
        // another one, so searching from the end would cut it wrongly.
        EXPECT_EQ(line.substr(line.find(": ") + 2), r.value) << line;
    }
    MEMSTREAM none;
    // A null mode is accepted and gives this one line instead of a dump.
    log_printer_mode(none, nullptr);
    EXPECT_EQ(text_of(none), "DEVMODE pointer NULL.\n");
}

TEST(PrinterLog, LabelColumnPadsBothPartsWithDots) {
    struct CASE {
        const char* prefix;
        const char* label;
        int width;
        const char* name;
        int name_width;
        const char* expected;
    };
    // "Copies" has 6 letters, so width 10 adds 4 dots; "(dmCopies)" has 10 characters with its
    // brackets, so width 12 adds 2. The prefix is not counted: "RC_BITBLT" gets 2 dots for width
    // 11 after the three blanks. A label longer than its width is neither padded nor cut.
    const CASE cases[] = {
        {nullptr, "Copies", 10, "dmCopies", 12, "Copies....(dmCopies)..: "},
        {"   ", "RC_BITBLT", 11, nullptr, 0, "   RC_BITBLT..: "},
        {nullptr, "A label longer than its width", 4, nullptr, 0, "A label longer than its width: "},
    };
    for (const CASE& c : cases) {
        MEMSTREAM out;
        log_label(out, c.prefix, c.label, c.width, c.name, c.name_width);
        EXPECT_EQ(text_of(out), c.expected);
    }
}
