#pragma once
// What the tests of the file devices share: one drawing of every primitive, laid out in cells
// so that a rendering of the file can be checked cell by cell; the board renderer's sequence
// of calls; running the outside readers; artifacts, expected files and the output text file's
// reports; the error messages shown; reading little-endian fields and a small bitmap to place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/box.h"
#include "core/point.h"
#include "core/uihooks.h"
#include "output/outputhooks.h"
#include "platform/wingdi.h"

class DVC;
class QImage;

constexpr int32_t INCH = 2540000;
constexpr int32_t THOU = 2540;

// ---- The sample drawing ----

// One primitive of the sample: its name, the cell it is drawn in (world units), and the area
// it covers in square inches on a photoplot (pads flashed whole) and in a picture (holes
// cleared), each negative where only its presence is checked.
struct SAMPLEITEM {
    std::string name;
    BOX cell;
    double photo_area;
    double picture_area;
};

// The sample is 8 cells of half an inch across and 4 down, from (0, 0) to (4, 2) inches.
constexpr int32_t SAMPLE_COLUMNS = 8, SAMPLE_ROWS = 4, SAMPLE_CELL = INCH / 2;
BOX sample_area();
// Draws every primitive through the device's world-coordinate operations (and a round pad
// whose two sizes differ, which only a changed mapping produces, straight to pad_round) in
// the colour given; answers the items.
std::vector<SAMPLEITEM> draw_sample(DVC& device, int32_t colour);
// The items' cells and areas without drawing.
std::vector<SAMPLEITEM> sample_items();

// The board renderer's run: begin_document, set_rotation 1:1, begin_page with the area and
// origin, the drawing in every pass the device asks for, end_page, end_document.
void render(DVC& device, const BOX& area, POINT origin, const std::function<void(DVC&)>& draw);

// ---- Files ----

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// A file of the artifacts folder (made when missing): QUOR_ARTIFACTS_DIR/<floor>/name, the floor
// being the test program's (output for output_tests, cam for cam_tests); the name may hold a
// folder.
std::string artifact(const std::string& name);
// A fresh scratch folder for one test.
std::string scratch_folder(const std::string& name);
// The folder holding the prologue files beside the program.
std::string prologue_folder();
// Compares with the expected file of the test data; with QUOR_UPDATE_EXPECTED set in the
// environment the expected file is written instead (for a person to review the change).
void expect_matches_file(const std::string& actual, const std::string& expected_name);
// Lines of a CR LF text; a line end that is not CR LF fails the test.
std::vector<std::string> crlf_lines(const std::string& text);

// ---- Outside readers ----

struct TOOLRUN {
    int code = -1; // exit code; -1 when the program could not be run
    std::string out, err;
};
// Runs the program with the arguments (no shell); a checker that is missing fails the test
// that needs it rather than skipping it.
TOOLRUN run_tool(const std::vector<std::string>& args, const std::string& folder);
// The Python interpreter that has Debian's modules.
std::string system_python();
// Dark pixels in the image within a box of pixels (x1, y1 top left, inclusive).
int64_t dark_pixels(const QImage& image, int x1, int y1, int x2, int y2);
// Checks a rendering of the sample: every item has ink in its cell (within 6% of its
// photoplot or picture area where it has one and those are asked for; up to 15% more in a
// picture), the absent ones none, and there is none
// outside the cells. The image shows the sample area at dpi dots per inch, its lower left
// corner at pixel (left, bottom).
enum class AREAS { NONE, PHOTOPLOT, PICTURE };
void expect_sample_coverage(const QImage& image, int dpi, int left, int bottom,
                            const std::vector<SAMPLEITEM>& items, AREAS areas,
                            const std::vector<std::string>& absent = {});

// ---- The output text file's reports ----

// Takes the output text file's reports while it lives (as the output floor's hooks; a test may
// derive from it to answer the other calls too).
class REPORTS : public OUTPUTHOOKS {
public:
    REPORTS();
    ~REPORTS() override;
    REPORTS(const REPORTS&) = delete;
    REPORTS& operator=(const REPORTS&) = delete;
    void output_file_error(const char* text) override;
    static std::vector<std::string>& texts();

private:
    OUTPUTHOOKS* old_;
};

// ---- Error messages ----

// The error messages shown while it lives, with their texts from the program's resources.
class ERRORLOG : public UIHOOKS {
public:
    ERRORLOG();
    ~ERRORLOG() override;
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override;
    std::vector<std::string> errors;

private:
    UIHOOKS* old_;
};

// ---- Bytes and bitmaps ----

// Little-endian fields of a file's bytes.
uint32_t le32(const std::string& s, size_t at);
uint16_t le16(const std::string& s, size_t at);

// A monochrome 8 x 8 DIB, all dark (colour 0 black, colour 1 white).
struct MONODIB {
    MONODIB();
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    BITMAPINFOHEADER header{};
    RGBQUAD colours[2]{};
    uint8_t rows[8][4]{};
};
