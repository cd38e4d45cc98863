/*
 * Draws a fixed sample of primitives, one to a cell of a half-inch grid, and judges a rendering of
 * it by counting dark pixels cell by cell. The table of names and areas and the drawing code are
 * tied together by the cell number alone, so both must list the primitives in the same order. A
 * test typically passes the drawing to render, has a tool turn the written file into an image
 * through run_tool, and hands that image with the items to expect_sample_coverage. The remaining
 * helpers manage files and folders per test program and process, and install hooks that collect
 * messages for as long as an object lives.
 */
#include "output/testdevices/filedevices.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/bezierseg.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/strtable.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/textstyle.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

// POSIX leaves this declaration to the program; run_tool hands it on so that the tool inherits the
// environment of the tests.
extern char** environ;

namespace {

constexpr double SQ = 1.0; // areas are in square inches

// Cells fill a row from the left, then go up a row. Cell 10 is column 2 of row 1, so it runs from
// (2540000, 1270000) to (3810000, 2540000). Neighbours share their edge coordinates, and the
// coverage check has to assign the shared edge to one of them.
BOX cell(int k) {
    const int32_t x = (k % SAMPLE_COLUMNS) * SAMPLE_CELL, y = (k / SAMPLE_COLUMNS) * SAMPLE_CELL;
    return BOX::raw(x, y, x + SAMPLE_CELL, y + SAMPLE_CELL);
}

// A point of a cell in thousandths of an inch from its lower left corner.
POINT at(int k, int32_t x_thou, int32_t y_thou) {
    // A cell is 500 thou wide and high, so (250, 250) is its centre, and the shapes of the sample
    // keep about 100 thou clear of the edges.
    const BOX c = cell(k);
    return {c.x1 + x_thou * THOU, c.y1 + y_thou * THOU};
}

double circle_area(double d) {
    return M_PI * d * d / 4 * SQ;
}

// A track or a line of round ends: length l, width w.
double stroke_area(double l, double w) {
    // The two half circles at the ends make one whole circle: 0.3 by 0.02 gives 0.006 + 0.000314 =
    // 0.006314 square inches.
    return l * w + circle_area(w);
}

// An area of -1 leaves the amount of ink unchecked. The others follow from the shapes in
// draw_sample and must change with them: the box is a 300 thou square under a 10 thou pen, so it
// covers 310 squared less 290 squared, 0.0961 - 0.0841 = 0.012. The octagon's four cut corners are
// triangles with legs of 15 thou, together 2 * 0.015 * 0.015.
struct ITEMSPEC {
    const char* name;
    double photo;   // photoplot area (pads flashed whole, thin lines of 2.5 thou)
    double picture; // PostScript area (holes cleared)
};

// Cell order is the order of this table.
const ITEMSPEC specs[] = {
    {"line", stroke_area(0.3, 0.02), 0.32 * 0.02},
    {"thin line", -1, -1},
    {"box", 0.31 * 0.31 - 0.29 * 0.29, 0.31 * 0.31 - 0.29 * 0.29},
    {"filled box", 0.3 * 0.2, -1},
    {"circle", M_PI * 0.3 * 0.01, M_PI * 0.3 * 0.01},
    {"arc", -1, -1},
    {"bezier", -1, -1},
    {"polyline", -1, -1},
    {"polygon", 0.045, -1},
    {"path", -1, -1},
    {"vector text", -1, -1},
    {"font text", -1, -1},
    {"round pad", circle_area(0.06), circle_area(0.06) - circle_area(0.03)},
    {"elliptic pad", M_PI * 0.04 * 0.02, M_PI * 0.04 * 0.02},
    {"rect pad", 0.08 * 0.04, 0.08 * 0.04},
    {"square pad", 0.06 * 0.06, 0.06 * 0.06 - circle_area(0.03)},
    // A pad with cut corners is an obround aperture on a photoplot (a circle here).
    {"octagon pad", circle_area(0.06), 0.06 * 0.06 - 2 * 0.015 * 0.015 - circle_area(0.03)},
    {"rotated pad", 0.08 * 0.04, 0.08 * 0.04},
    {"polygon pad", 0.0027, 0.0027},
    {"track", stroke_area(0.3, 0.02), stroke_area(0.3, 0.02)},
    {"sloped track", stroke_area(0.3 * M_SQRT2, 0.02), stroke_area(0.3 * M_SQRT2, 0.02)},
    {"arc track", stroke_area(M_PI / 2 * 0.3, 0.02), stroke_area(M_PI / 2 * 0.3, 0.02)},
    {"zone", 0.31 * 0.31 - 0.09 * 0.09, -1},
    {"arrow", -1, -1},
    {"hatched zone", -1, -1},
    {"filled area", 0.3 * 0.2, -1},
    {"bitmap", 0.3 * 0.2, -1},
};

// A monochrome bitmap of 4 by 2 pixels, all dark: drawn, it covers its whole rectangle.
struct MONOBITMAP {
    // The palette must follow the header directly, because draw_sample passes this struct on as a
    // BITMAPINFO.
    BITMAPINFOHEADER header;
    RGBQUAD palette[2];
};
// DIB rows are padded to four bytes, so two rows of 4 pixels at one bit take 8 bytes.
const MONOBITMAP dark_bitmap{{40, 4, 2, 1, 1, BI_RGB, 8, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
// Zero bits select palette entry 0, which is black.
const BYTE dark_bits[8] = {};

} // namespace

BOX sample_area() {
    return BOX::raw(0, 0, SAMPLE_COLUMNS * SAMPLE_CELL, SAMPLE_ROWS * SAMPLE_CELL);
}

std::vector<SAMPLEITEM> sample_items() {
    std::vector<SAMPLEITEM> items;
    int k = 0;
    for (const ITEMSPEC& s : specs) {
        items.push_back({s.name, cell(k), s.photo, s.picture});
        ++k;
    }
    return items;
}

// Each primitive takes the cell k and then moves k on, so a primitive added, removed or moved here
// needs the same change in specs; otherwise later shapes are measured against the wrong areas. The
// 27 primitives leave the last five of the 32 cells empty.
std::vector<SAMPLEITEM> draw_sample(DVC& d, int32_t colour) {
    const int32_t c = colour | DVC_COLOUR_PEN;
    GSTYLE pen20, pen10, pen0, filled;
    pen20.init_line(colour, 20 * THOU);
    pen10.init_line(colour, 10 * THOU);
    pen0.init_line(colour, 0);
    filled.init_fill(0, colour, colour);
    int k = 0;
    auto line = [&](POINT a, POINT b, const GSTYLE& s) { d.draw_line(a.x, a.y, b.x, b.y, s, c); };
    // line, thin line
    line(at(k, 100, 250), at(k, 400, 250), pen20);
    ++k;
    line(at(k, 100, 100), at(k, 400, 400), pen0);
    ++k;
    // box, filled box
    d.draw_box(BOX::from_corners(at(k, 100, 100), at(k, 400, 400)), pen10, c);
    ++k;
    d.draw_box(BOX::from_corners(at(k, 100, 150), at(k, 400, 350)), filled, c);
    ++k;
    // circle, arc, bezier, polyline
    d.draw_circle_at(at(k, 250, 250), 150 * THOU, pen10, c | DVC_COLOUR_NO_FILL);
    ++k;
    d.draw_arc(at(k, 100, 100), at(k, 400, 100), at(k, 100, 400), 300 * THOU, 300 * THOU, pen10, c);
    ++k;
    const POINT curve[4] = {at(k, 100, 100), at(k, 100, 400), at(k, 400, 100), at(k, 400, 400)};
    d.draw_bezier(curve, pen10, c);
    ++k;
    // The zigzag peaks lie 75 thou apart, which keeps its five points inside the same 300 thou
    // square as the other shapes.
    const POINT zigzag[5] = {at(k, 100, 100), at(k, 175, 400), at(k, 250, 100), at(k, 325, 400),
                             at(k, 400, 100)};
    d.draw_polyline(zigzag, 5, pen10, c);
    ++k;
    // polygon, path
    const POINT triangle[3] = {at(k, 100, 100), at(k, 400, 100), at(k, 100, 400)};
    d.draw_polygon(triangle, 3, filled, c);
    ++k;
    PATH path;
    path.append_point(at(k, 100, 100));
    path.append_segment({at(k, 100, 100), at(k, 400, 100)});
    BEZIERSEG bend;
    const POINT bend_points[4] = {at(k, 400, 100), at(k, 400, 400), at(k, 250, 400), at(k, 100, 400)};
    bend.copy(bend_points);
    path.append_bezier(bend);
    path.close();
    d.draw_path(path, pen10, c);
    ++k;
    // vector text, font text
    TEXTSTYLE vector(VECTOR_FONT_NAME, 150 * THOU, 100 * THOU, colour, TEXTSTYLE::VISIBLE);
    TEXTPLACEMENT t;
    const POINT tv = at(k, 100, 150);
    t.x = tv.x;
    t.y = tv.y;
    t.text = "Q42";
    t.style = &vector;
    t.colour = c;
    d.draw_text(t);
    ++k;
    TEXTSTYLE sans("DejaVu Sans", 150 * THOU, 100 * THOU, colour, TEXTSTYLE::VISIBLE);
    const POINT tf = at(k, 100, 150);
    t.x = tf.x;
    t.y = tf.y;
    t.text = "Ag";
    t.style = &sans;
    d.draw_text(t);
    ++k;
    // pads
    const POINT rp = at(k, 250, 250);
    d.draw_round_pad(rp.x, rp.y, 0, 0, 60 * THOU, 30 * THOU, c);
    ++k;
    // pad_round takes device coordinates, unlike the draw_ calls around it, so the centre is
    // mapped and the sizes are scaled by hand first.
    POINT ep;
    d.map_point(ep, at(k, 250, 250).x, at(k, 250, 250).y);
    d.pad_round(ep, d.scale_x_size(80 * THOU), d.scale_y_size(40 * THOU), 0, 0, d.masked(c));
    ++k;
    const POINT sp = at(k, 250, 250);
    d.draw_rect_pad(sp.x, sp.y, 0, 80 * THOU, 40 * THOU, 0, 0, c);
    ++k;
    const POINT qp = at(k, 250, 250);
    d.draw_rect_pad(qp.x, qp.y, 0, 60 * THOU, 60 * THOU, 30 * THOU, 0, c);
    ++k;
    const POINT op = at(k, 250, 250);
    d.draw_rect_pad(op.x, op.y, 0, 60 * THOU, 60 * THOU, 30 * THOU, 15 * THOU, c);
    ++k;
    const POINT tp = at(k, 250, 250);
    d.draw_rect_pad(tp.x, tp.y, 450, 80 * THOU, 40 * THOU, 0, 0, c);
    ++k;
    // The corners are relative to the pad's centre. The L is a 60 thou square without its upper
    // right 30 thou square: 3600 - 900 = 2700 square thou, the 0.0027 of the table.
    POLYGON ell;
    for (POINT v : {POINT{-30, -30}, POINT{30, -30}, POINT{30, 0}, POINT{0, 0}, POINT{0, 30}, POINT{-30, 30}})
        ell.push({v.x * THOU, v.y * THOU});
    const POINT pp = at(k, 250, 250);
    d.draw_poly_pad(pp.x, pp.y, 0, 0, ell, 0, c);
    ++k;
    // tracks
    const POINT straight[2] = {at(k, 100, 250), at(k, 400, 250)};
    // The count is one less than the number of points: 1 for these two, 8 for the nine of the arc
    // track.
    d.draw_track(0, 20 * THOU, 0, 0, 1, straight, c);
    ++k;
    const POINT sloped[2] = {at(k, 100, 100), at(k, 400, 400)};
    d.draw_track(0, 20 * THOU, 0, 0, 1, sloped, c);
    ++k;
    // Nine points on a quarter circle of radius 300 thou make eight chords; point 4, at 45
    // degrees, is (312, 312). The chords are together about 0.16% shorter than the true arc used
    // for the area, far inside the tolerance.
    POINT quarter[9];
    for (int i = 0; i <= 8; ++i) {
        const double a = M_PI / 2 * i / 8;
        quarter[i] = at(k, 100 + static_cast<int32_t>(std::lround(300 * std::cos(a))),
                        100 + static_cast<int32_t>(std::lround(300 * std::sin(a))));
    }
    d.draw_track(1, 20 * THOU, 0, 0, 8, quarter, c);
    ++k;
    // zones, arrow
    POLYGON outline = POLYGON::from_box(BOX::from_corners(at(k, 100, 100), at(k, 400, 400)));
    POLYGON hole = POLYGON::from_box(BOX::from_corners(at(k, 200, 200), at(k, 300, 300)));
    PTRARRAY holes;
    // The array is given the address of a local, so hole has to stay in scope until draw_area
    // returns.
    holes.insert(&hole, -1);
    d.draw_area(outline, &holes, 0, 10 * THOU, c);
    ++k;
    d.draw_arrow(at(k, 100, 100).x, at(k, 100, 100).y, at(k, 400, 400).x, at(k, 400, 400).y, 40 * THOU,
                 100 * THOU, c);
    ++k;
    POLYGON hatched = POLYGON::from_box(BOX::from_corners(at(k, 100, 100), at(k, 400, 400)));
    // There are no holes here, and the argument that was 0 for the zone above is 50 thou, which
    // gives the hatching.
    d.draw_area(hatched, nullptr, 50 * THOU, 10 * THOU, c);
    ++k;
    d.fill_world_box(BOX::from_corners(at(k, 100, 150), at(k, 400, 350)), c);
    ++k;
    BITMAPPLACEMENT picture;
    const POINT bp = at(k, 100, 150);
    picture.placement = {bp.x, bp.y, 0, 0};
    picture.width = 300 * THOU;
    picture.height = 200 * THOU;
    picture.bits = dark_bits;
    picture.info = reinterpret_cast<const BITMAPINFO*>(&dark_bitmap);
    picture.colour = c;
    d.draw_bitmap(picture);
    ++k;
    return sample_items();
}

// The drawing runs once before next_pass is first asked, then again for as long as the answer is
// 0. The callback must therefore draw the same picture on repeated calls and not count on being
// called once.
void render(DVC& d, const BOX& area, POINT origin, const std::function<void(DVC&)>& draw) {
    d.begin_document();
    d.set_rotation(1, 1, 1, 0, 0);
    d.begin_page(area, origin.x, origin.y);
    do {
        draw(d);
    } while (d.next_pass() == 0);
    d.end_page();
    d.end_document();
}

// ---- Files ----

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// "cam_tests" becomes "cam"; a program name without that ending, or consisting of nothing else, is
// used whole. The error code keeps a failed folder creation from throwing, so it shows up when the
// file is opened.
std::string artifact(const std::string& name) {
    // The folder of the test program's own floor: bin/cam_tests leaves its files in cam/.
    std::string floor = program_invocation_short_name;
    if (floor.size() > 6 && floor.ends_with("_tests")) floor.resize(floor.size() - 6);
    const std::filesystem::path folder = std::filesystem::path(QUOR_ARTIFACTS_DIR) / floor;
    std::error_code ec;
    std::filesystem::create_directories((folder / name).parent_path(), ec); // names may hold a folder
    return (folder / name).string();
}

namespace {

// The scratch folders of this test process, removed when it ends.
struct SCRATCHROOT {
    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quor-output-" + std::to_string(getpid()));
    // The error code form is used because an exception must not leave a destructor.
    ~SCRATCHROOT() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const SCRATCHROOT& scratch_root() {
    // Built on first use and destroyed at normal program exit, which is when the folders go.
    static const SCRATCHROOT root;
    return root;
}

} // namespace

// Asking twice for the same name in one process empties the folder, so files from the first call
// are gone after the second.
std::string scratch_folder(const std::string& name) {
    const std::filesystem::path folder = scratch_root().path / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

std::string prologue_folder() {
    return QUOR_BIN_DIR;
}

void expect_matches_file(const std::string& actual, const std::string& expected_name) {
    const std::string path = std::string(QUOR_TEST_DATA_DIR) + "/" + expected_name;
    // Any value of the variable counts, even an empty one, and the comparison is then left out
    // altogether.
    if (std::getenv("QUOR_UPDATE_EXPECTED") != nullptr) {
        write_file(path, actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::string expected = read_file(path);
    if (expected == actual) return;
    // The first line that differs, to say where.
    size_t i = 0, line = 1;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        if (expected[i++] == '\n') ++line;
    ADD_FAILURE() << expected_name << " differs from line " << line << ": expected \""
                  << expected.substr(i, 60) << "\", written \"" << actual.substr(i, 60) << "\"";
}

// "a\r\nb" gives "a" and "b". A text ending in CR LF adds no empty line after it, and a last piece
// without a line end is taken as it is.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        // This is EXPECT because gtest's ASSERT needs a function returning void; the loop goes on
        // and splits at the bare LF too.
        EXPECT_TRUE(lf > start && text[lf - 1] == '\r')
            << "a bare LF after \"" << text.substr(start, lf - start) << "\"";
        const size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// ---- Outside readers ----

TOOLRUN run_tool(const std::vector<std::string>& args, const std::string& folder) {
    TOOLRUN run;
    const std::string out = folder + "/tool.out", err = folder + "/tool.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input from /dev/null makes a tool that reads its standard input see the end at once instead
    // of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // argv must end in a null pointer; the other entries point into args, which outlives the call.
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp returns the error number itself, and pid is meaningful only when that is 0.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "the checker " << args[0] << " could not be run (the test command installs it)";
        return run;
    }
    int status = 0;
    // The wait comes before the files are read, as the tool may still be writing until it ends.
    waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit code and reports -1.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    // Exit code 127 is the customary sign that a program was not found, and can appear even though
    // the spawn itself succeeded.
    if (run.code == 127) ADD_FAILURE() << "the checker " << args[0] << " is missing";
    return run;
}

std::string system_python() {
    return "/usr/bin/python3";
}

// The box is clipped to the image, and one that is empty or wholly outside counts 0. Grey is taken
// from the colour alone, so a transparent pixel stored as black counts as dark.
int64_t dark_pixels(const QImage& image, int x1, int y1, int x2, int y2) {
    int64_t n = 0;
    for (int y = std::max(0, y1); y <= std::min(image.height() - 1, y2); ++y)
        for (int x = std::max(0, x1); x <= std::min(image.width() - 1, x2); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

void expect_sample_coverage(const QImage& image, int dpi, int left, int bottom,
                            const std::vector<SAMPLEITEM>& items, AREAS areas,
                            const std::vector<std::string>& absent) {
    ASSERT_FALSE(image.isNull());
    // Pixels per world unit; at 1000 dpi a cell is 500 pixels wide.
    const double px = static_cast<double>(dpi) / INCH;
    int64_t inside = 0;
    for (const SAMPLEITEM& item : items) {
        // Image rows grow downward while the cells grow upward, hence the subtraction from bottom.
        // The ones taken off and added give a shared edge to a single cell: at 1000 dpi cell 0
        // takes columns left to left + 499 and rows bottom - 499 to bottom, so no pixel is counted
        // twice.
        const int x1 = left + static_cast<int>(std::lround(item.cell.x1 * px));
        const int x2 = left + static_cast<int>(std::lround(item.cell.x2 * px)) - 1;
        const int y1 = bottom - static_cast<int>(std::lround(item.cell.y2 * px)) + 1;
        const int y2 = bottom - static_cast<int>(std::lround(item.cell.y1 * px));
        const int64_t n = dark_pixels(image, x1, y1, x2, y2);
        // Ink of an item expected to be absent is added too, so it fails under its own name and
        // not again as ink outside the cells.
        inside += n;
        const bool expect_none = std::find(absent.begin(), absent.end(), item.name) != absent.end();
        if (expect_none) {
            EXPECT_EQ(n, 0) << item.name;
            continue;
        }
        EXPECT_GT(n, 0) << item.name << " drew nothing";
        const double area = areas == AREAS::PHOTOPLOT ? item.photo_area
                            : areas == AREAS::PICTURE ? item.picture_area
                                                      : -1;
        if (area > 0) {
            // A PostScript renderer paints every pixel a shape touches: a stroke ten pixels
            // wide comes out up to a pixel wider all along.
            const double expected = area * dpi * dpi;
            const double over = areas == AREAS::PICTURE ? 0.15 : 0.06;
            EXPECT_GE(static_cast<double>(n), expected * 0.94) << item.name;
            EXPECT_LE(static_cast<double>(n), expected * (1 + over)) << item.name;
        }
    }
    // As the cells do not overlap, the total equals the sum exactly when there is no ink
    // elsewhere; the unused cells count as elsewhere.
    EXPECT_EQ(dark_pixels(image, 0, 0, image.width() - 1, image.height() - 1), inside)
        << "ink outside the cells";
}

// ---- Reports ----

REPORTS::REPORTS() : old_(set_output_hooks(this)) {
    texts().clear();
}

REPORTS::~REPORTS() {
    set_output_hooks(old_);
}

void REPORTS::output_file_error(const char* text) {
    texts().push_back(text);
}

std::vector<std::string>& REPORTS::texts() {
    static std::vector<std::string> t;
    return t;
}

ERRORLOG::ERRORLOG() : old_(set_ui_hooks(this)) {
    // The library is loaded once for the process and stays loaded, while the string table is
    // pointed at it for each new log.
    static HMODULE resources = LoadLibrary(QUOR_BIN_DIR "/quor.DLL");
    EXPECT_NE(resources, nullptr);
    strtable_set_module(resources);
}

ERRORLOG::~ERRORLOG() {
    set_ui_hooks(old_);
}

// Kinds other than 'E' and null texts are answered with 1 and dropped; the text is copied into the
// list.
int ERRORLOG::show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) {
    if (kind == 'E' && text != nullptr) errors.emplace_back(text);
    return 1;
}

// Bytes 78 56 34 12 give 0x12345678. The casts to uint8_t stop bytes from 0x80 up from being
// sign-extended, and the top byte is widened to unsigned before its shift so that it cannot run
// into the sign bit of an int. The caller must make sure that at + 3 lies within the string.
uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
           static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// info() presents the whole object as a BITMAPINFO, so the header has to stay first with the
// colours right behind it. Entry 0 stays black from its initializer, and the zeroed rows all refer
// to it.
MONODIB::MONODIB() {
    header.biSize = sizeof header;
    header.biWidth = 8;
    header.biHeight = 8;
    header.biPlanes = 1;
    header.biBitCount = 1;
    colours[1] = {255, 255, 255, 0};
}
