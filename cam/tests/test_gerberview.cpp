// The Gerber viewer: the sample board's set read back into a new design and laid over it, the
// copper of the view against the board's, and the tool information file's sections, the
// Gerber commands and the drill hits it reads, with damaged and foreign input.
#include <gtest/gtest.h>

#include <filesystem>

#include "cam/tests/cadcamboard.h"
#include "cam/tests/cadcamcheck.h"
#include "core/ziparchive.h"
#include "layout/gpolyline.h"
#include "layout/msgtext.h"
#include "platform/tests/specialfiles.h"

namespace {

// Counts pads whose layer set equals this one layer exactly, so a pad that also lies on another
// layer is not counted. The totals are therefore those of single-layer pads, which is what a
// viewed flash or drill hit becomes.
int32_t live_pads(int layer) {
    int32_t n = 0;
    copper_store.for_each_pad([&](PADREC* p) { n += p->layers == LAYERSET(static_cast<uint32_t>(layer)); });
    return n;
}

// Counts tracks, not segments: one long draw split into two tracks counts as 2, however many
// points they hold.
int32_t count_tracks(int layer) {
    int32_t n = 0;
    copper_store.for_each_track(layer, [&](TRACK*) { ++n; });
    return n;
}

// The dash row has to match its heading in length: "File List" has nine characters and gets nine
// dashes. The section test feeds a row of eight and expects the list not to be found.
const char* const TOOL_INFO_HEAD = "OSTRAVELL MALDRIN TOOL INFORMATION FILE\n"
                                   "=======================================\n\n"
                                   "File List\n"
                                   "---------\n";

// Builds a complete tool information file around the rows a test cares about. Each argument holds
// zero or more full lines ending in a newline; an empty one leaves its section with heading and
// notes but no rows, so a test can fail one section while the others stay well formed.
std::string tool_info(const std::string& files, const std::string& apertures, const std::string& tools) {
    return std::string(TOOL_INFO_HEAD) + files +
           "\nPhotoplotter Setup\n------------------\n"
           "Format: RS274X, ASCII, 2.4, imperial, absolute, eob=*, LZO\n"
           "Notes:  D=Diameter, S=Side, W=Width, H=Height\n\n" +
           apertures + "\nNC Drill Setup\n--------------\nFormat: ASCII\nNotes:  sizes\n\n" + tools +
           "\n[END OF FILE]\n";
}

} // namespace

// Fixture for the viewer tests. The design they inspect lives in shared stores (copper_store,
// pad_styles, trace_styles, object_list) that a view replaces or adds to, so anything needed from
// the original board has to be taken before gerber_view runs.
class GERBERVIEW : public SAMPLEBOARD {
protected:
    // Raster pictures of copper layers 0, 1 and 15 of the design as it stands.
    std::vector<std::unique_ptr<COPPERRASTER>> copper_pictures() {
        std::vector<std::unique_ptr<COPPERRASTER>> out;
        // The pictures are indexed by position, not by layer number: index 2 is layer 15. Two
        // calls give vectors that can be compared element by element.
        for (int layer : {0, 1, 15}) {
            // The last argument is the size of a pixel in design units, INCH / DPI, which matches
            // the picture size of inches times DPI.
            out.push_back(
                std::make_unique<COPPERRASTER>(WIDTH_INCHES * DPI, HEIGHT_INCHES * DPI, INCH / DPI));
            render_copper(*out.back(), layer);
        }
        return out;
    }
    void accept_all() {
        editor.pick = [](GVIEWCHOICE&) {};
    }
};

TEST_F(GERBERVIEW, ZipSetViewedAsANewDesignHasTheBoardsCopperAndHoles) {
    const std::string folder = scratch_folder("gview_zip");
    write_set(folder, {0, 1, 15, 16, 18, 22, 29}, 1);
    // Pictures and holes are taken now because the view below replaces the board in the same
    // stores.
    const auto before = copper_pictures();
    const DRILLHITS holes = board_holes();
    // The design is marked as changed, and the view is still expected to open without a warning.
    editor.modified = 1;

    gerber_view(editor, (folder + "/Sample - CADCAM.ZIP").c_str());
    EXPECT_EQ(editor.warnings, std::vector<std::string>{});
    EXPECT_STREQ(editor.file_name, "GERBVIEW.LYT");
    EXPECT_EQ(copper_store.viewer_mode, 1);
    EXPECT_EQ(editor.offered.name, "Sample - CADCAM Read-Me");
    // Checks every flag, so a layer offered without a file in the set fails just as a missing one
    // does.
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer)
        EXPECT_EQ(editor.offered.layers[layer], layer == 0 || layer == 1 || layer == 15 || layer == 16 ||
                                                    layer == 18 || layer == 22 || layer == 29)
            << layer;
    EXPECT_EQ(editor.offered.overlay, 0);
    EXPECT_EQ(object_list.head() == nullptr, false) << "the mechanical layer's draws are polylines";
    ASSERT_GT(pad_styles.count(), 0);
    EXPECT_EQ(std::string(pad_styles.style(0)->name()).rfind("D", 0), 0u) << "styles named by their D-codes";

    // The copper rendered again is the board's.
    const auto after = copper_pictures();
    for (size_t i = 0; i < before.size(); ++i) {
        const COMPARISON c = compare_copper(*before[i], *after[i]);
        // Guards the ratio below: two blank pictures would have no misses and would otherwise
        // pass.
        EXPECT_GT(c.ink, 1000);
        EXPECT_LE(c.misses, c.ink * COPPER_TOLERANCE) << i << ": " << c.misses << " of " << c.ink;
        after[i]->write_pbm(artifact("gview_zip/viewed copper " + std::to_string(i) + ".pbm"));
    }
    // The drill hits are pads of the tools' sizes on the Drill layer.
    DRILLHITS viewed;
    // Groups the hits by hole size, the same shape as board_holes() returns. Dividing by 254 turns
    // design units into the files' 1/10000 inch steps: 10 thou is 25400 units, so 0.1 thou is 254.
    copper_store.for_each_pad([&](PADREC* p) {
        if (p->layers == LAYERSET(static_cast<uint32_t>(LAYER_DRILL)))
            viewed[p->style_object()->hole].insert({p->x / 254, p->y / 254});
    });
    EXPECT_EQ(viewed, holes);
    EXPECT_FALSE(editor.work_area.is_empty());

    // A second set laid over the first: its styles carry "B1_", the first set stays.
    const int32_t first_pads = live_pads(LAYER_TOP_COPPER);
    // The design is now itself a view, so the form offers to overlay. Switching Drill off here
    // shows that the choice edited in the form is what gets loaded.
    editor.pick = [](GVIEWCHOICE& c) {
        EXPECT_EQ(c.overlay, 1);
        c.layers[LAYER_DRILL] = 0;
    };
    gerber_view(editor, (folder + "/Sample - CADCAM.ZIP").c_str());
    // The count is 1 after two views: the one that opened a new design is not counted, only the
    // overlay. The same number appears in the style prefix "B1_".
    EXPECT_EQ(editor.gerber_views, 1);
    // The same set is loaded twice, so its single-layer top pads double exactly if the first set
    // is kept and the second is complete.
    EXPECT_EQ(live_pads(LAYER_TOP_COPPER), 2 * first_pads);
    const std::string first = pad_styles.style(0)->name();
    EXPECT_GE(pad_styles.find(("B1_" + first).c_str(), -1), 0);
    EXPECT_EQ(editor.warnings, std::vector<std::string>{message_text(8706, "")});
    EXPECT_FALSE(editor.overlay_extents.is_empty());
}

TEST_F(GERBERVIEW, LooseSetThroughItsToolInformationFile) {
    // The folder name holds spaces, quotes and $(x), which a shell would interpret, so the set is
    // found only if the path reaches the file system unchanged.
    const std::string folder = scratch_folder("gview loose 'q' $(x)");
    write_set(folder, {0, 29}, 0);
    const int32_t pins = live_pads(LAYER_TOP_COPPER);
    (void)pins;
    gerber_view(editor, (folder + "/Sample - CADCAM Read-Me.TXT").c_str());
    EXPECT_EQ(editor.warnings, std::vector<std::string>{});
    EXPECT_STREQ(editor.file_name, "GERBVIEW.LYT");
    EXPECT_GT(live_pads(LAYER_TOP_COPPER), 10);
    EXPECT_EQ(live_pads(LAYER_DRILL), 13);

    // Declined form: the design stays.
    const int32_t pads = live_pads(LAYER_DRILL);
    // Had the declined view gone ahead, it would have been laid over the present one and added its
    // drill pads to the count.
    editor.accept_view = false;
    gerber_view(editor, (folder + "/Sample - CADCAM Read-Me.TXT").c_str());
    EXPECT_EQ(live_pads(LAYER_DRILL), pads);
    // No file chosen: nothing happens.
    gerber_view(editor, nullptr);
    EXPECT_EQ(live_pads(LAYER_DRILL), pads);
}

TEST_F(GERBERVIEW, ToolInformationSections) {
    const std::string folder = scratch_folder("gview_info");
    const std::string path = folder + "/info.TXT";
    // One file list and the result expected of it. The warning is matched as a prefix, so the text
    // may go on with details of the failing line.
    struct CASE {
        const char* what;
        std::string text;
        bool ok;
        const char* warning; // start of the warning
    } cases[] = {
        {"two spaces in Inner  1", tool_info("Inner  1                : C:\\cam\\in1.TXT\n", "", ""), true,
         ""},
        {"Inner 1 names no layer", tool_info("Inner 1 : in1.TXT\n", "", ""), false,
         "Unable to parse valid layer name and file name from 'File List'"},
        {"a dash row of another length", "File List\n--------\nTop Copper : a.TXT\n", false,
         "Cannot find file list"},
        {"no file name", tool_info("Top Copper :\n", "", ""), false, "Unable to parse"},
    };
    for (const CASE& c : cases) {
        editor.warnings.clear();
        write_file(path, c.text);
        // Fresh slots for each case, so a name stored by an earlier case can't pass for a result
        // of this one.
        GVIEWSLOTS slots;
        EXPECT_EQ(tool_info_parse(editor, path.c_str(), &slots, -1), c.ok) << c.what;
        if (c.ok) {
            EXPECT_TRUE(editor.warnings.empty()) << c.what;
        } else {
            ASSERT_EQ(editor.warnings.size(), 1u) << c.what;
            EXPECT_EQ(editor.warnings[0].rfind(c.warning, 0), 0u) << c.what << ": " << editor.warnings[0];
        }
    }
    GVIEWSLOTS slots;
    // One path uses backslashes and the other climbs with "../"; both are cut to the last
    // component, so a list can't point the viewer outside the set's own folder.
    write_file(path, tool_info("Inner  1 : C:\\cam\\in1.TXT\nDrill : ../../x/drill.TXT\n", "", ""));
    ASSERT_TRUE(tool_info_parse(editor, path.c_str(), &slots, -1));
    EXPECT_EQ(slots.file[1], "in1.TXT") << "only the file-name part, whichever separator";
    EXPECT_EQ(slots.file[LAYER_DRILL], "drill.TXT");

    // Styles, with CR LF line ends.
    std::string text = tool_info("",
                                 "D10\tCIRCLE\tD=10.0th    DRAW\nD11\tCIRCLE\tD=60.0th   FLASH\n"
                                 "D12\tSQUARE\tS=70.0th FLASH\nD13\tDIL\tW=80.0th   H=60.0th  FLASH\n"
                                 "D14\tSMT\tW=40.0th H=60.0th FLASH\n",
                                 "T01\t30.0th (0-15)\n");
    // Puts a CR before each LF, so every line of the file, headings and dash rows included, ends
    // the way a Windows text file does.
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    write_file(path, crlf);
    // Both style lists are emptied so that the counts and index 0 below refer only to styles read
    // from this file.
    pad_styles.clear();
    trace_styles.clear();
    editor.warnings.clear();
    // No slots are passed, and the batch number 2 becomes the prefix "B2_" on the style names. The
    // calls above pass -1 with slots.
    ASSERT_TRUE(tool_info_parse(editor, path.c_str(), nullptr, 2));
    EXPECT_EQ(editor.warnings, std::vector<std::string>{});
    // The usage word decides the list: D10 is marked DRAW and becomes the one trace style. The
    // four FLASH apertures and the drill tool T01 make the five pad styles.
    EXPECT_EQ(trace_styles.count(), 1);
    EXPECT_STREQ(trace_styles.style(0)->name(), "B2_D10");
    EXPECT_EQ(static_cast<TRACESTYLE*>(trace_styles.style(0))->width, 25400);
    ASSERT_EQ(pad_styles.count(), 5);
    const int32_t drill = pad_styles.find("B2_T01", -1);
    ASSERT_GE(drill, 0);
    auto* t01 = static_cast<PADSTYLE*>(pad_styles.style(drill));
    // 30.0 thou at 2540 units each is 76200. Hole and width are equal and the guard is 0, so a hit
    // shows as the bare hole with no copper ring.
    EXPECT_EQ(t01->hole, 76200);
    EXPECT_EQ(t01->width, 76200);
    EXPECT_EQ(t01->guard, 0);
    auto* dil = static_cast<PADSTYLE*>(pad_styles.style(pad_styles.find("B2_D13", -1)));
    EXPECT_EQ(dil->width, 80 * THOU);
    EXPECT_EQ(dil->height, 60 * THOU);

    // A tool that is not a through hole fails the section; a foreign aperture line too.
    struct BAD {
        std::string apertures, tools;
        const char* warning;
    } bad[] = {
        {"", "T01\t30.0th (0-3)\n", "The drill tool T01 spans the layers (0-3)"},
        {"D10\tTRIANGLE\tS=3\n", "", "Cannot parse all Gerber tool information"},
        {"D10\tCIRCLE\tD=abc FLASH\n", "", "Cannot parse all Gerber tool information"},
        {"", "T01 30.0th\n", "Cannot parse all drill tool information"},
    };
    for (const BAD& b : bad) {
        editor.warnings.clear();
        write_file(path, tool_info("", b.apertures, b.tools));
        EXPECT_FALSE(tool_info_parse(editor, path.c_str(), nullptr, 0)) << b.warning;
        // Exactly one warning: parsing stops at the first bad row and the section isn't reported a
        // second time.
        ASSERT_EQ(editor.warnings.size(), 1u);
        EXPECT_EQ(editor.warnings[0].rfind(b.warning, 0), 0u) << editor.warnings[0];
    }
}

TEST_F(GERBERVIEW, AFailedParseLeavesTheDesignAsItWas) {
    const std::string folder = scratch_folder("gview_fail");
    write_set(folder, {0, 29}, 0);
    const std::string info = folder + "/Sample - CADCAM Read-Me.TXT";
    std::string text = read_file(info);
    const size_t t = text.find("(0-15)");
    ASSERT_NE(t, std::string::npos);
    // Only the first tool's layer span changes, and the replacement has the same six characters,
    // so the rest of the file stays byte for byte as written.
    text.replace(t, 6, "(0-14)");
    write_file(info, text);
    const int32_t pads = live_pads(LAYER_TOP_COPPER);
    gerber_view(editor, info.c_str());
    // The name, the viewer mode and the pads are all still the board's, which requires the tool
    // information to be judged before the old design is cleared.
    EXPECT_STREQ(editor.file_name, "/designs/Sample.LYT");
    EXPECT_EQ(copper_store.viewer_mode, 0);
    EXPECT_EQ(live_pads(LAYER_TOP_COPPER), pads);
    ASSERT_FALSE(editor.warnings.empty());
    EXPECT_NE(editor.warnings[0].find("(0-14)"), std::string::npos);
}

TEST_F(GERBERVIEW, GerberDrawsFlashesAndLongDraws) {
    const std::string folder = scratch_folder("gview_draws");
    write_file(folder + "/info.TXT",
               tool_info("Top Copper : top.GBR\nMechanical 1 : mech.GBR\n",
                         "D10\tCIRCLE\tD=10.0th DRAW\nD11\tCIRCLE\tD=60.0th FLASH\n", ""));
    // The 24 format has four decimals, so 10 steps are 0.001 inch. These lines end in CR LF and
    // later ones in LF alone, so both endings occur in one file.
    std::string top = "G04 TEST*\r\n%FSLAX24Y24*%\r\nG54D10*\r\nX+0Y+0D02*\r\n";
    // 300 draws of 10 steps each, with no pen-up between them, form one unbroken line from the
    // origin to X 3000.
    for (int i = 1; i <= 300; ++i)
        top += "X+" + std::to_string(i * 10) + "Y+0D01*\r\n";
    top += "X+5000Y+5000D03*\r\n"; // a flash with a draw aperture: the first pad style
    // The flash after M02 would appear as a third pad at 9999 if reading went on past the end of
    // the program.
    top += "G54D11*\nX+100Y+200D03*\nM02*\nX+9999Y+9999D03*\n";
    write_file(folder + "/top.GBR", top);
    write_file(folder + "/mech.GBR", "G54D10*\nX+0Y+0D02*\nX+100Y+0D01*\nX+100Y+100D01*\nM02*\n");
    gerber_view(editor, (folder + "/info.TXT").c_str());
    ASSERT_EQ(editor.warnings, std::vector<std::string>{});
    std::vector<int32_t> segments;
    POINT second_start{-1, -1};
    copper_store.for_each_track(0, [&](TRACK* t) {
        segments.push_back(t->segments);
        if (segments.size() == 2) second_start = t->first();
    });
    // A track holds at most 255 segments here, so 300 draws become 255 and 45.
    EXPECT_EQ(segments, (std::vector<int32_t>{255, 45}));
    // Segment 255 ends at step 255 * 10 = 2550, which is 2550 * 254 = 647700 units. Starting the
    // second track there leaves no gap in the line.
    EXPECT_EQ(second_start, (POINT{2550 * 254, 0})) << "the second starts where the first ended";
    std::vector<std::string> flashes;
    copper_store.for_each_pad([&](PADREC* p) {
        flashes.push_back(std::string(p->style_object()->name()) + "@" + std::to_string(p->x / 254));
    });
    EXPECT_EQ(flashes,
              (std::vector<std::string>{std::string(pad_styles.style(0)->name()) + "@5000", "D11@100"}))
        << "nothing after M02";
    ASSERT_NE(object_list.head(), nullptr);
    EXPECT_EQ(count_tracks(LAYER_MECH_1), 0) << "mechanical draws are polylines";
}

TEST_F(GERBERVIEW, DrillHitsInFixedColumns) {
    const std::string folder = scratch_folder("gview_drill");
    write_file(folder + "/info.TXT",
               tool_info("Drill : d.TXT\n", "", "T01\t30.0th (0-15)\nT02\t20.0th (0-15)\n"));
    // Each coordinate is a sign and six digits. X+001000 is 1000 * 254 = 254000 units and Y-000500
    // is -127000. The second hit has a letter among its digits; the third is well formed but still
    // belongs to T01.
    write_file(folder + "/d.TXT",
               "M48\r\n%\r\nT01\r\nX+001000Y-000500\r\nX+00x000Y+000000\r\nX+000001Y+000001\r\n"
               "T02\r\nX-000010Y+000020\r\nM30\r\n");
    gerber_view(editor, (folder + "/info.TXT").c_str());
    ASSERT_EQ(editor.warnings.size(), 1u) << "the bad hit";
    EXPECT_NE(editor.warnings[0].find("X+00x000Y+000000"), std::string::npos);
    std::vector<std::string> hits;
    copper_store.for_each_pad([&](PADREC* p) {
        hits.push_back(std::string(p->style_object()->name()) + " " + std::to_string(p->x) + "," +
                       std::to_string(p->y));
    });
    // The third T01 hit, which would have been at 254,254, is dropped along with the bad one. T02
    // gives -10 * 254 = -2540 and 20 * 254 = 5080.
    EXPECT_EQ(hits, (std::vector<std::string>{"T01 254000,-127000", "T02 -2540,5080"}))
        << "the hits of a tool end at a bad one; the next tool starts again";
}

TEST_F(GERBERVIEW, ArchivesWithoutASetAndDamagedFiles) {
    const std::string folder = scratch_folder("gview_bad");
    write_file(folder + "/not.ZIP", "this is no archive");
    gerber_view(editor, (folder + "/not.ZIP").c_str());
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_EQ(editor.warnings[0].rfind("Cannot open ZIP archive:\n", 0), 0u);

    // Emptied so that the count after the next view covers that view alone.
    editor.warnings.clear();
    {
        // A valid archive with one unrelated entry, so the view gets past opening it and fails on
        // the search for the read-me. The inner scope ends the writer before the viewer opens the
        // file.
        ZIPARCHIVE zip(1, 0, 0);
        ASSERT_EQ(zip.open((folder + "/other.ZIP").c_str(), 0), 1);
        zip.begin_entry("readme.txt", 0, 0);
        zip.write_text("hello\n");
        ASSERT_EQ(zip.close(nullptr), 1);
    }
    gerber_view(editor, (folder + "/other.ZIP").c_str());
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_NE(editor.warnings[0].find("unable to find a file matching '* - CADCAM Read-Me.TXT'"),
              std::string::npos);
    EXPECT_STREQ(editor.file_name, "/designs/Sample.LYT");

    // Every cut of a real set's files: a warning or a smaller board, never a crash.
    write_set(folder, {0, 15, 29}, 0);
    const std::string info = read_file(folder + "/Sample - CADCAM Read-Me.TXT");
    const std::string top = read_file(folder + "/Sample - CADCAM Top Copper.TXT");
    const std::string drill = read_file(folder + "/Sample - CADCAM Drill.TXT");
    // The result is ignored on purpose: some cuts leave a readable list and others don't, and the
    // loop asks only that each call returns.
    for (size_t cut = 0; cut < info.size(); cut += 37) {
        write_file(folder + "/cut.TXT", info.substr(0, cut));
        GVIEWSLOTS slots;
        tool_info_parse(editor, (folder + "/cut.TXT").c_str(), &slots, 0);
    }
    write_file(folder + "/Sample - CADCAM Read-Me.TXT", info);
    // The step is more than a seventeenth of the file, giving at most 17 cuts, and the + 1 keeps
    // it from being zero for a very short file, which would loop forever.
    for (size_t cut = 0; cut < top.size(); cut += top.size() / 17 + 1) {
        // The tail adds a control byte inside a coordinate, an empty %% pair and a D with no
        // number. The hex escape ends at Y, since Y is not a hex digit.
        write_file(folder + "/Sample - CADCAM Top Copper.TXT", top.substr(0, cut) + "X+99\x01Y*%%D");
        // The remainder keeps the cut between 0 and the drill file's size; a start or length taken
        // from the larger copper file is wrapped. With 100 drill bytes, a cut of 250 becomes 250 %
        // 101 = 48.
        write_file(folder + "/Sample - CADCAM Drill.TXT", drill.substr(0, cut % (drill.size() + 1)));
        gerber_view(editor, (folder + "/Sample - CADCAM Read-Me.TXT").c_str());
    }
    // At least one of the damaged sets was still shown as a view rather than refused.
    EXPECT_EQ(copper_store.viewer_mode, 1);
}

TEST_F(GERBERVIEW, LayerFilesThatAreNoRegularFilesAreWarnedAboutNotRead) {
    // A set whose Top Copper file is a pipe nobody writes to, an endless device or a folder:
    // the view warns that it cannot open that layer and shows the rest, without waiting.
    WATCHDOG watchdog(60);
    const std::string folder = scratch_folder("gview_special");
    write_set(folder, {0, 15, 29}, 0);
    const std::string top = folder + "/Sample - CADCAM Top Copper.TXT";
    for (const SPECIALFILE& f : special_files(folder + "/special", "x")) {
        SCOPED_TRACE(f.what);
        // From the second round on, this is the special file of the round before. It has to go
        // first, because a folder can't be renamed onto an existing file. The path stays the same,
        // so the read-me still names it.
        std::filesystem::remove(top);
        std::filesystem::rename(f.path, top);
        editor.warnings.clear();
        const int32_t holes = live_pads(LAYER_DRILL); // each further view is laid over the last
        gerber_view(editor, (folder + "/Sample - CADCAM Read-Me.TXT").c_str());
        ASSERT_EQ(editor.warnings.size(), 1u);
        EXPECT_EQ(editor.warnings[0].rfind("Cannot open Gerber file:\n" + top, 0), 0u) << editor.warnings[0];
        // Each view adds the sample's 13 drill hits to those already there, so the difference is
        // checked, not the total.
        EXPECT_EQ(live_pads(LAYER_DRILL) - holes, 13) << "the rest of the set is there";
    }
}

TEST_F(GERBERVIEW, ViewAfterOpensTheSetJustWritten) {
    const std::string folder = scratch_folder("gview_after");
    // Runs once with the set packed in an archive and once with loose files, since the viewer is
    // handed a different kind of file in each case.
    for (int zip : {1, 0}) {
        editor.cadcam_path = folder;
        // Stands in for the output form: all layer flags are cleared first, so the set holds just
        // layer 0 and Drill whatever the settings were before.
        editor.form = [zip](CADCAMSETTINGS& s) {
            for (int& f : s.output.layers)
                f = 0;
            s.output.layers[0] = s.output.layers[LAYER_DRILL] = 1;
            s.generate_zip = zip;
            s.view_after = 1;
            return true;
        };
        // The first round leaves the viewer mode on. Without this reset the second view would be
        // laid over the first, and the drill count would be 26 instead of 13.
        copper_store.viewer_mode = 0; // a new view each time
        ASSERT_EQ(cadcam_output(editor), 1);
        EXPECT_EQ(editor.warnings, std::vector<std::string>{}) << zip;
        EXPECT_STREQ(editor.file_name, "GERBVIEW.LYT") << zip;
        EXPECT_EQ(live_pads(LAYER_DRILL), 13) << zip;
    }
}
