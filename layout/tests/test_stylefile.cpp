/*
 * Tests how style sections are read and written, and how the default style file is found and
 * updated after an edit. The section tests pass text through TEXTSTREAM into a STYLETABLE, then
 * look at the styles made, the index map and where the next read picks up. The STYLEFILE fixture
 * works on the global pad_styles and trace_styles in a scratch directory, with RECORDER catching
 * the messages. It also switches the current directory, the hooks and the string module, so its
 * TearDown has to undo each. Lengths are counted in units of 10 nm: 1mm is 100000 and one thou is
 * 2540.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/numformat.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "layout/cpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/stylefile.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {
// A stream over a text (the stream keeps its own copy).
struct TEXTSTREAM : MEMSTREAM {
    explicit TEXTSTREAM(const std::string& text) {
        write(text.data(), static_cast<int>(text.size()));
        // Without the rewind a reader would start behind the text just written.
        rewind();
    }
};

// Takes the whole buffer whatever the read position, so it can be called right after a write.
std::string text_of(MEMSTREAM& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads one section into a new table of the kind.
std::unique_ptr<STYLETABLE> read(const std::string& text, STYLETABLE::KIND kind = STYLETABLE::PAD_STYLES,
                                 std::vector<int32_t>* map = nullptr) {
    auto table = std::make_unique<STYLETABLE>(kind);
    // The stream ends with this function while the table lives on, so the styles must not point
    // into the text.
    TEXTSTREAM s(text);
    table->read_section(s, map);
    return table;
}

// The warnings and status messages shown.
class RECORDER : public UIHOOKS {
public:
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        // The kind letter goes in front, so an error is kept as "E:cannot open MISSING.STY". A
        // null text leaves just the letter and the colon.
        shown.push_back(std::string(1, kind) + ":" + (text ? text : ""));
        return 1;
    }
    void alert_warning(const char* text) override { warnings.push_back(text); }
    std::vector<std::string> shown, warnings;
};
} // namespace

TEST(StyleSections, LinesReadAsTheirKeywordsSay) {
    auto traces = read(";TRACE STYLES\nT10,10th\nT20,20\nT1MM,1mm\n*\n", STYLETABLE::TRACE_STYLES);
    ASSERT_EQ(traces->count(), 3);
    // A bare number and one with th both count thou: 10 x 2540 = 25400 and 20 x 2540 = 50800.
    EXPECT_EQ(traces->trace(0)->width, 25400);
    EXPECT_EQ(traces->trace(1)->width, 50800);
    EXPECT_EQ(traces->trace(2)->width, 100000);

    auto pads =
        read("R1,smpad,40,60,0,5,0\nC1,CPAD,60,60,30,10\nC2,CPAD,,70,30,10,10\nV1,cvia,40,40,20,10,20\n");
    ASSERT_EQ(pads->count(), 4);
    const PADSTYLE* r1 = pads->pad(0);
    EXPECT_EQ(r1->type_code(), STYLE_RSMPAD);
    // After the keyword come width, height, hole, guard and mark: 40 x 2540 = 101600, 60 x 2540 =
    // 152400, and the 5 in fourth place gives a guard of 12700.
    EXPECT_EQ(r1->width, 101600);
    EXPECT_EQ(r1->height, 152400);
    EXPECT_EQ(r1->guard, 12700);
    EXPECT_EQ(pads->pad(1)->mark, 76200) << "six fields: the mark is the hole";
    EXPECT_EQ(pads->pad(2)->width, 152400) << "an empty length keeps its default";
    // The empty field still holds its place, so 70 thou lands in the height and does not slide
    // into the width.
    EXPECT_EQ(pads->pad(2)->height, 177800);
    EXPECT_EQ(pads->pad(3)->type_code(), STYLE_CVIA);
    // The text says cvia: keywords match in either case, and the style gives back its own
    // spelling.
    EXPECT_STREQ(pads->pad(3)->keyword(), "CVIA");
}

TEST(StyleSections, TerminatorsCommentsAndRepeats) {
    std::vector<int32_t> map;
    // The * comes first, so C1 is never reached and the map gets no entry.
    auto empty = read("*\nC1,CPAD,60,60,30,10,10\n", STYLETABLE::PAD_STYLES, &map);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_TRUE(map.empty());

    const std::string twice =
        ";PAD STYLES\n\n;comment\nA,CPAD,10,10,0,0,0\nB,CPAD,20,20,0,0,0\nA,SPAD,30,30,0,0,0\n*\n";
    auto pads = read(twice, STYLETABLE::PAD_STYLES, &map);
    ASSERT_EQ(pads->count(), 2);
    // There is one entry for each style line, holding the index its style landed at; blank and
    // comment lines add none. The second A gives 0 again, because it took over the first one's
    // index.
    EXPECT_EQ(map, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(pads->pad(0)->type_code(), STYLE_SPAD); // the later A replaced the first, in its place
    TEXTSTREAM again(twice);
    pads->read_section(again, nullptr);
    EXPECT_EQ(pads->count(), 2);
}

TEST(StyleSections, PolygonalPadsAndStacks) {
    // P2 announces four lines and junk uses up one of them, so three points are left and K1 is
    // still read as a style. K1 and K2 use the form with one + line for each layer, K3 the old
    // form with its layers on the same line.
    auto pads = read("P1,PSMPAD,3,0,0,0\n+ 10,10\n+ 10,10\n  + 10,10\n"
                     "P2,PSMPAD,4,0,0,0\n+ 0,0\njunk\n+ 1mm,0\n+ 1mm,1mm\n"
                     "K1,STACK,HOLE,30,10\n+ LATER\n+ <NONE>\n+ LATER\n+ "
                     "MISSING\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+ LATER\n+\n+\n+\n"
                     "K2,STACK,SLOT,1,2,3\n+ LATER\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n"
                     "K3,STACK,40,20,LATER,,,,,,,,,,,,,,,LATER\n"
                     "LATER,CPAD,50,50,20,10,10\n");
    // A static_cast checks nothing, so these casts are right only while the indexes follow the
    // text: P1 is 0, P2 1, K1 2, K2 3, K3 4 and LATER 5.
    auto* p1 = static_cast<PSMPADSTYLE*>(pads->pad(0));
    EXPECT_EQ(p1->polygon.count(), 1); // the same point three times
    auto* p2 = static_cast<PSMPADSTYLE*>(pads->pad(1));
    EXPECT_EQ(p2->polygon.count(), 3) << "a line without + is passed over";
    EXPECT_EQ(p2->polygon.points()[1], (POINT{100000, 0}));

    auto* k1 = static_cast<PADSTACK*>(pads->pad(2));
    PADSTYLE* later = pads->pad(pads->find("LATER", -1));
    EXPECT_EQ(k1->hole, 76200);
    EXPECT_EQ(k1->layer_style(0), later) << "resolved after the whole section";
    // Layer 1 is given as <NONE>, and layer 3 names MISSING, which no line defines. Both end
    // without a style.
    EXPECT_EQ(k1->layer_style(1), nullptr);
    EXPECT_EQ(k1->layer_style(3), nullptr);
    EXPECT_EQ(k1->layer_style(18), later); // the 17th line: top solder resist
    auto* k2 = static_cast<PADSTACK*>(pads->pad(3));
    EXPECT_EQ(k2->hole_kind, STACK_SLOT);
    EXPECT_EQ(k2->slot_c, 3 * 2540);
    auto* k3 = static_cast<PADSTACK*>(pads->pad(4));
    EXPECT_EQ(k3->hole_kind, STACK_HOLE);
    EXPECT_EQ(k3->layer_style(0), later);
    EXPECT_EQ(k3->layer_style(15), later);
    EXPECT_EQ(k3->layer_style(19), later) << "the old form copies layer 15 to the bottom resist";
}

TEST(StyleSections, StylesOfTheWrongKindAreRefusedAndKeepTheirPlace) {
    std::vector<int32_t> map;
    // One stream holds both sections, and each read_section stops after its own *. The two reads
    // below must therefore come in the order of the text.
    TEXTSTREAM file(";PAD STYLES\nC1,CPAD,60,60,30,10,10\nT9,10\nX1,CPADD,60,60,30,10,10\n*\n"
                    ";TRACE STYLES\nP1,PSMPAD,2,0,0,0\n+ 1,2\n+ 3,4\nK,STACK,SMT\n+ "
                    "C1\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n"
                    "T10,10th\n*\n");
    STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
    pads.read_section(file, &map);
    EXPECT_EQ(pads.count(), 1);
    // C1 is at index 0, and the refused T9 and X1 each add a 0 as well, so later lines keep their
    // position in the map. A 0 alone does not tell a refused line from the first style.
    EXPECT_EQ(map, (std::vector<int32_t>{0, 0, 0}));
    map.clear();
    traces.read_section(file, &map);
    ASSERT_EQ(traces.count(), 1) << "the continuation lines went with the refused pad styles";
    EXPECT_STREQ(traces.style(0)->name(), "T10");
    // The first two zeros are for P1 and K, which a trace table refuses; the third is the true
    // index of T10.
    EXPECT_EQ(map, (std::vector<int32_t>{0, 0, 0}));
}

TEST(StyleSections, ShortEntriesStopAtTheTerminator) {
    // P announces 4000000000 points, more than a signed 32-bit number holds, yet two lines follow.
    // K has two layer lines where a full stack has twenty. In both cases the * has to end the
    // entry as well as the section.
    TEXTSTREAM file("P,PSMPAD,4000000000,0,0,0\n+ 1,1\n+ 2,5\n*\nK,STACK,HOLE,30,10\n+ P\n+ P\n*\n");
    STYLETABLE first(STYLETABLE::PAD_STYLES), second(STYLETABLE::PAD_STYLES);
    first.read_section(file, nullptr);
    ASSERT_EQ(first.count(), 1);
    EXPECT_EQ(static_cast<PSMPADSTYLE*>(first.pad(0))->polygon.count(), 2);
    second.read_section(file, nullptr);
    ASSERT_EQ(second.count(), 1) << "the next section is still read as one";
    // P was read into the first table, not this one, so the layer is checked by its name and not
    // by its style.
    EXPECT_STREQ(static_cast<PADSTACK*>(second.pad(0))->layer_name(1), "P");
    EXPECT_EQ(static_cast<PADSTACK*>(second.pad(0))->layer_name(2), nullptr);
}

TEST(StyleSections, LineEndsAndOverlongLines) {
    auto pads = read("C1,CPAD,60,60,30,10,10\r\nK,STACK,SMT\r\n+ "
                     "C1\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+\r\n+"
                     "\r\n+\r\n+\r\n");
    ASSERT_EQ(pads->count(), 2);
    // A carriage return left on the name would keep the layer from matching C1.
    EXPECT_EQ(static_cast<PADSTACK*>(pads->pad(1))->layer_style(0), pads->pad(0));
    EXPECT_EQ(pads->pad(0)->mark, 25400);

    // The seven fields of L1 stand before the 9000 blanks, so cutting the line costs only its
    // tail. C2 on the following line must still come out at index 1.
    std::string longline =
        "L1,CPAD,60,60,30,10,10" + std::string(9000, ' ') + ",B2,CPAD\nC2,CPAD,60,60,30,10,10\n";
    auto cut = read(longline);
    ASSERT_EQ(cut->count(), 2) << "the rest of a cut line is not read as a line of its own";
    EXPECT_STREQ(cut->style(1)->name(), "C2");
}

TEST(StyleSections, WrittenAndReadBackUnchanged) {
    STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
    // The name contains the field separator, and neither 152401 nor 76203 is a whole number of
    // thou, so both quoting and rounding are put to the test.
    auto* c = new CPADSTYLE("A,B", 152401, 76203);
    c->guard = -1;
    pads.add_or_replace(c);
    auto* poly = new PSMPADSTYLE("POLY");
    POLYGON shape;
    for (POINT p : {POINT{0, 0}, POINT{1234567, 0}, POINT{1234567, 987654}})
        shape.push(p);
    poly->set_shape(shape, {0, 0});
    poly->guard = 12345;
    pads.add_or_replace(poly);
    auto* stack = new PADSTACK("K", nullptr);
    stack->hole_kind = STACK_SLOT;
    stack->slot_a = 111111;
    stack->set_layer_style(0, c);
    // No style has this name. It has to be written all the same, or the reference would be lost on
    // the first save.
    stack->set_layer_name(21, "NOTHERE");
    pads.add_or_replace(stack);
    auto* via = new RSMPADSTYLE("R", 1, 2);
    pads.add_or_replace(via);
    traces.add_or_replace(new TRACESTYLE("T", 33333));

    // The unit changes the text that is written but must not change the values read back from it.
    for (int32_t unit : {0, 100000, 2540}) {
        int32_t previous = set_output_unit(unit);
        MEMSTREAM out;
        pads.write_section(out, "PAD STYLES");
        traces.write_section(out, "TRACE STYLES");
        // Put back before the checks, since a failing ASSERT leaves the test at once and the
        // setting would carry over into later tests.
        set_output_unit(previous);
        out.rewind();
        STYLETABLE pads2(STYLETABLE::PAD_STYLES), traces2(STYLETABLE::TRACE_STYLES);
        pads2.read_section(out, nullptr);
        traces2.read_section(out, nullptr);
        ASSERT_EQ(pads2.count(), 4) << text_of(out);
        EXPECT_STREQ(pads2.style(0)->name(), "A,B");
        EXPECT_EQ(pads2.pad(0)->width, 152401);
        EXPECT_EQ(pads2.pad(0)->hole, 76203);
        EXPECT_EQ(pads2.pad(0)->guard, -1);
        auto* poly2 = static_cast<PSMPADSTYLE*>(pads2.pad(1));
        ASSERT_EQ(poly2->polygon.count(), 3);
        EXPECT_EQ(poly2->polygon.points()[2], (POINT{1234567, 987654})) << "lengths survive with their 10 nm";
        EXPECT_EQ(poly2->guard, 12345);
        auto* stack2 = static_cast<PADSTACK*>(pads2.pad(2));
        EXPECT_EQ(stack2->hole_kind, STACK_SLOT);
        EXPECT_EQ(stack2->slot_a, 111111);
        // The reference leads to the A,B of the new table, not to the object it was written from.
        EXPECT_EQ(stack2->layer_style(0), pads2.pad(0));
        EXPECT_STREQ(stack2->layer_name(21), "NOTHERE");
        // The height of R is 2 units, or 20 nm, so even such a small length must keep enough
        // digits in mm and in thou.
        EXPECT_EQ(pads2.pad(3)->height, 2);
        EXPECT_EQ(traces2.trace(0)->width, 33333);
    }
    MEMSTREAM out;
    traces.write_section(out, "TS");
    // The title becomes a comment line and the closing * ends the section, which is what allows a
    // second one to follow in the same stream.
    EXPECT_EQ(text_of(out).substr(0, 4), ";TS\n");
    EXPECT_EQ(text_of(out).substr(text_of(out).size() - 2), "*\n");
}

namespace {
// A style whose edit form the user accepts, changing its width.
class EDITED : public CPADSTYLE {
public:
    // With 0 and -1 the base class takes its default width of 152400, so the 254000 set by edit
    // shows up as a change.
    EDITED(const char* name, int accept) : CPADSTYLE(name, 0, -1), accept_(accept) {}
    int edit(STYLEEDITCONTEXT&) override {
        // The size changes even when accept_ is 0, so a refused edit that reached the file would
        // be noticed.
        width = height = 254000;
        return accept_;
    }

private:
    int accept_;
};

class STYLEFILE : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected messages below are made from these texts; 7169 has its %s filled with the
        // file name.
        module_ = test_library("layoutmsg.DLL", "strings APPLNMESSAGES\n"
                                                "  3602 \"no style file\"\n"
                                                "  7169 \"cannot open %s\"\n"
                                                "  7170 \"cannot write %s\"\n"
                                                "end\n"
                                                "strings XJLIBMESSAGES\nend\n"
                                                "strings APPLNSTRINGS\nend\n"
                                                "strings XJLIBSTRINGS\nend\n");
        strtable_set_module(module_);
        set_ui_hooks(&ui_);
        dir_ = scratch_subdir("stylefile");
        // Has to be taken before the directory changes, as TearDown returns to it.
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // Both tables are global and outlive a test, so they are emptied here and again in
        // TearDown.
        pad_styles.clear();
        trace_styles.clear();
    }
    void TearDown() override {
        pad_styles.clear();
        trace_styles.clear();
        std::filesystem::current_path(old_dir_);
        // ui_ goes away with the fixture, so the hooks must not keep pointing to it.
        set_ui_hooks(nullptr);
        // Detached before FreeLibrary, so that the string table does not hold the handle of an
        // unloaded module.
        strtable_set_module(nullptr);
        FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    RECORDER ui_;
    std::string dir_;
    std::filesystem::path old_dir_;
};

// C-60-30 gets index 0 and V40 index 1, and the tests below count on that order.
const char* const sample =
    ";PAD STYLES\nC-60-30,CPAD,60th,60th,30th,10th,10th\nV40,CVIA,40th,40th,20th,10th,20th\n*\n"
    ";TRACE STYLES\nT10,10th\n*\n";
} // namespace

TEST_F(STYLEFILE, TheDefaultFileIsFoundWhateverItsCase) {
    write_file(dir_ + "/default.sty", sample);
    load_default_styles();
    ASSERT_EQ(pad_styles.count(), 2);
    EXPECT_EQ(pad_styles.pad(1)->type_code(), STYLE_CVIA);
    EXPECT_EQ(trace_styles.count(), 1);
    EXPECT_TRUE(ui_.warnings.empty());
}

TEST_F(STYLEFILE, WithoutAFileTheDesignStartsWithOnePadStyle) {
    registry_open_file((dir_ + "/settings.dat").c_str());
    // Neither folder exists, so the search runs through the whole list without a match. The
    // scratch directory must not hold a style file either.
    settings_set_string(nullptr, "Library Path", (dir_ + "/nowhere;" + dir_ + "/neither").c_str());
    load_default_styles();
    // Closed before the checks, because a failing ASSERT would otherwise leave the settings file
    // open.
    registry_close();
    ASSERT_EQ(pad_styles.count(), 1);
    EXPECT_STREQ(pad_styles.style(0)->name(), "DEFAULT");
    EXPECT_EQ(pad_styles.pad(0)->width, 152400);
    EXPECT_EQ(pad_styles.pad(0)->hole, 50800);
    EXPECT_EQ(pad_styles.pad(0)->mark, 25400);
    EXPECT_EQ(ui_.warnings, (std::vector<std::string>{"no style file"}));
}

TEST_F(STYLEFILE, TheLibraryPathIsSearchedToo) {
    std::filesystem::create_directories(dir_ + "/lib");
    write_file(dir_ + "/lib/Default.Sty", sample);
    registry_open_file((dir_ + "/settings.dat").c_str());
    settings_set_string(nullptr, "Library Path", (dir_ + "/empty;" + dir_ + "/lib").c_str());
    char path[512];
    EXPECT_TRUE(find_style_file("DEFAULT.STY", path, sizeof path));
    // The path comes back as spelled on disk, not as asked for. The folder listed first does not
    // exist, and the search goes on past it.
    EXPECT_EQ(std::string(path), dir_ + "/lib/Default.Sty");
    load_default_styles();
    registry_close();
    EXPECT_EQ(pad_styles.count(), 2);
}

TEST_F(STYLEFILE, AnEditedStyleIsMergedIntoTheFileAndStaysTheDesigns) {
    // Old bytes after the sections are not left behind when the file shrinks.
    write_file(dir_ + "/DEFAULT.STY", std::string(sample) + "OLD TAIL THAT WAS NEVER READ\n");
    // In the design V40 is at index 0, but in the file it is at index 1: the merge has to go by
    // name, not by index.
    auto* edited = new EDITED("V40", 1);
    pad_styles.add_or_replace(edited);
    STYLEEDITCONTEXT context;
    context.save_to_file = 1;
    EXPECT_EQ(edited->edit_and_save(context), 1);
    EXPECT_EQ(pad_styles.style(0), edited);
    EXPECT_EQ(edited->width, 254000); // still alive: the temporary table let it go
    std::string text = file_text(dir_ + "/DEFAULT.STY");
    EXPECT_EQ(text.find("OLD TAIL"), std::string::npos);
    STYLETABLE back(STYLETABLE::PAD_STYLES);
    TEXTSTREAM s(text);
    back.read_section(s, nullptr);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.pad(1)->width, 254000);
    // The V40 in the file was a CVIA. The edited style replaces it whole, type included, and not
    // just its sizes.
    EXPECT_EQ(back.pad(1)->type_code(), STYLE_CPAD);
    EXPECT_TRUE(ui_.shown.empty());

    // Not asked to save, or not accepted: the file is left alone.
    context.save_to_file = 0;
    auto* other = new EDITED("NEW", 1);
    pad_styles.add_or_replace(other);
    other->edit_and_save(context);
    auto* refused = new EDITED("NEW2", 0);
    pad_styles.add_or_replace(refused);
    context.save_to_file = 1;
    EXPECT_EQ(refused->edit_and_save(context), 0);
    EXPECT_EQ(file_text(dir_ + "/DEFAULT.STY"), text);
}

TEST_F(STYLEFILE, AMissingStyleFileIsReported) {
    auto* edited = new EDITED("V40", 1);
    pad_styles.add_or_replace(edited);
    STYLEEDITCONTEXT context;
    context.save_to_file = 1;
    std::snprintf(context.file_name, sizeof context.file_name, "MISSING.STY");
    // The result tells that the edit was accepted, not that the file was written.
    EXPECT_EQ(edited->edit_and_save(context), 1);
    EXPECT_EQ(ui_.shown, (std::vector<std::string>{"E:cannot open MISSING.STY"}));
    EXPECT_EQ(edited->width, 254000); // the design's style changed all the same
}
