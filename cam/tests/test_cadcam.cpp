// The board renderer and the CADCAM set: the set of the sample board checked by unzip and
// gerbv, its copper against the board drawn on a raster, its drill hits against the board's
// holes, the names of old files, the pick-and-place and testpoint files, and the renderer's
// areas, layers, colours and drill legend.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <minizip/unzip.h>
#include <regex>
#include <set>
#include <tuple>

#include "cam/tests/cadcamboard.h"
#include "cam/tests/cadcamcheck.h"
#include "core/scanner.h"
#include "core/tests/comma_locale.h"
#include "layout/designfile.h"
#include "layout/padstack.h"
#include "layout/tests/messagelog.h"
#include "output/testdevices/recorddvc.h"
#include "platform/winshell.h"

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Gives the first line that begins with start, not one that merely contains it. An empty result
// means there is no such line, which callers use to check that a line is absent.
std::string line_starting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0) return l;
    return "";
}

// The tool information file's one volatile line, the time of the run, made the same.
std::string without_run_time(const std::string& text) {
    // The pattern stops before the line end, so a change of line endings is still seen as a
    // difference.
    return std::regex_replace(text, std::regex("CADCAM generated at [^\r\n]*"), "CADCAM generated at -");
}

// Names only, without the folder, so the contents of two folders can be compared as sets whatever
// order the directory gives them in.
std::set<std::string> files_of(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        names.insert(f.path().filename().string());
    return names;
}

// An archive's entries in order: name, the fields of the central directory but the date, and
// the stored (deflated) bytes; the tool information file's text instead, its run time made the same.
std::vector<std::string> archive_entries(const std::string& path) {
    std::vector<std::string> out;
    unzFile z = unzOpen(path.c_str());
    // The failure is returned as an entry naming the path, so the comparison fails with a readable
    // message, even if both archives cannot be opened, since their paths differ.
    if (z == nullptr) return {"not an archive: " + path};
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        unz_file_info info;
        char name[512];
        unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        const bool tool_info = std::string(name).find("Read-Me") != std::string::npos;
        int method = 0, level = 0;
        // The last argument asks for raw reading: 1 gives the deflated bytes as stored, 0 inflates
        // them. The tool information file must be inflated, or its run time could not be found and
        // replaced.
        unzOpenCurrentFile2(z, &method, &level, tool_info ? 0 : 1);
        std::string bytes;
        char buffer[65536];
        // Zero marks the end of the entry and a negative value an error; the loop ends on both.
        for (int n; (n = unzReadCurrentFile(z, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        unzCloseCurrentFile(z);
        char fields[200];
        // The checksum and both sizes of the tool information file depend on the run time inside
        // it, so they are written as 0. For the other entries they must match exactly.
        std::snprintf(fields, sizeof fields, " v%lu/%lu f%lu m%lu crc%08lx %lu/%lu a%lu/%lu", info.version,
                      info.version_needed, info.flag, info.compression_method, tool_info ? 0ul : info.crc,
                      tool_info ? 0ul : info.compressed_size, tool_info ? 0ul : info.uncompressed_size,
                      info.internal_fa, info.external_fa);
        out.push_back(name + std::string(fields) + " " + (tool_info ? without_run_time(bytes) : bytes));
    }
    unz_global_info global;
    char comment[1024] = "";
    unzGetGlobalInfo(z, &global);
    unzGetGlobalComment(z, comment, sizeof comment);
    out.push_back("comment: " + std::string(comment));
    unzClose(z);
    return out;
}

} // namespace

// Adds nothing to the sample board; it gives the tests below their suite name and a board of their
// own from the inherited set-up.
class CADCAMSET : public SAMPLEBOARD {};

TEST_F(CADCAMSET, ZipSetPassesUnzipAndGerbvAndMatchesTheBoard) {
    const std::string folder = scratch_folder("cadcam_zip");
    const std::vector<int> layers = {0, 1, 15, 16, 17, 18, 19, 20, 21, 22, 29};
    write_set(folder, layers, 1);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the warnings themselves.
    EXPECT_EQ(editor.warnings, std::vector<std::string>{});
    const std::string archive = folder + "/Sample - CADCAM.ZIP";
    ASSERT_TRUE(exists(archive));
    EXPECT_FALSE(exists(folder + "/Sample - CADCAM Top Copper.TXT")) << "entries only in the archive";
    // unzip -t inflates every entry and checks its checksum, so a bad archive stops the test
    // before its contents are compared.
    const TOOLRUN test = run_tool({"unzip", "-t", archive}, folder);
    ASSERT_EQ(test.code, 0) << test.out << test.err;
    const std::string out = folder + "/x";
    std::filesystem::create_directories(out);
    ASSERT_EQ(run_tool({"unzip", "-o", "-d", out, archive}, folder).code, 0);
    // Copied before the checks on the contents, so the files can be looked at when one of those
    // checks fails.
    leave_set_as_artifacts(out, "cadcam_zip");

    const std::string info = read_file(out + "/Sample - CADCAM Read-Me.TXT");
    const std::vector<std::string> lines = crlf_lines(info);
    // Stops the test here if the file is too short, since the lines below are read by index.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "OSTRAVELL MALDRIN TOOL INFORMATION FILE");
    EXPECT_EQ(lines[1], std::string(39, '='));
    EXPECT_EQ(lines[3], "Tool set up for Maldrin layout 'Sample.LYT'.");
    EXPECT_EQ(lines.back(), "[END OF FILE]");
    EXPECT_EQ(line_starting(lines, "Inner  1"), "Inner  1                : Sample - CADCAM Inner  1.TXT");
    EXPECT_EQ(line_starting(lines, "Drill"), "Drill                   : Sample - CADCAM Drill.TXT");
    EXPECT_EQ(line_starting(lines, "Format: RS274X"),
              "Format: RS274X, ASCII, 2.4, imperial, absolute, eob=*, LZO");

    for (int layer : layers) {
        // The drill file is not a Gerber layer for this check; its hits are compared with the
        // board's holes at the end of the test.
        if (layer == LAYER_DRILL) continue;
        const std::string file = out + "/Sample - CADCAM " + layer_long_name(layer) + ".TXT";
        ASSERT_TRUE(exists(file)) << file;
        const std::string png = artifact(std::string("cadcam_zip/") + layer_long_name(layer) + ".png");
        const TOOLRUN run = gerbv_png(file, png, 100);
        EXPECT_EQ(run.code, 0) << layer;
        // The messages are searched as well as the exit code, so a file that gerbv draws while
        // complaining about it does not pass.
        EXPECT_EQ(run.err.find("CRITICAL"), std::string::npos) << layer << run.err;
        EXPECT_EQ(run.err.find("WARNING"), std::string::npos) << layer << run.err;
    }

    // Copper, layer by layer, against the board on the raster.
    for (int layer : {0, 1, 15}) {
        const std::string file = out + "/Sample - CADCAM " + layer_long_name(layer) + ".TXT";
        // One pixel is 2540000 / 500 = 5080 units. The raster must have the size of gerbv's 3 by 2
        // inch picture, 1500 by 1000 pixels, or compare_copper reports a complete miss.
        COPPERRASTER raster(WIDTH_INCHES * DPI, HEIGHT_INCHES * DPI, INCH / DPI);
        render_copper(raster, layer);
        raster.write_pbm(artifact(std::string("cadcam_zip/") + layer_long_name(layer) + " board.pbm"));
        const std::string png = artifact(std::string("cadcam_zip/") + layer_long_name(layer) + " plot.png");
        ASSERT_EQ(gerbv_png(file, png, DPI).code, 0);
        const QImage image(QString::fromStdString(png));
        const COMPARISON c = compare_copper(raster, image);
        // Two blank pictures would agree with 0 misses out of 0, so a minimum of copper is
        // required before the ratio means anything.
        EXPECT_GT(c.ink, 1000) << layer;
        // With 50000 pixels of copper, for example, up to 1000 may be missed.
        EXPECT_LE(c.misses, c.ink * COPPER_TOLERANCE)
            << layer_long_name(layer) << ": " << c.misses << " of " << c.ink;
    }

    // Drill hits per tool against the board's holes, sizes from the tool information file.
    const DRILLHITS hits = drill_hits(read_file(out + "/Sample - CADCAM Drill.TXT"), lines);
    // Equality covers the diameters, the positions and how often each position is drilled. A hit
    // under a tool without a size sits under -1 and breaks it.
    EXPECT_EQ(hits, board_holes());
    EXPECT_EQ(hits.size(), 3u) << "30, 20 and 35 thou";
}

// The draw and flash points of a Gerber file, in 0.0001 inch, with their D code.
std::multiset<std::tuple<int, int, int>> gerber_points(const std::string& file) {
    std::multiset<std::tuple<int, int, int>> out;
    for (const std::string& line : crlf_lines(file)) {
        int x = 0, y = 0, d = 0;
        // Only lines with X, Y and a D code count, so aperture selections, parameters and the end
        // of the file are passed over. The multiset keeps a point as often as it occurs.
        if (std::sscanf(line.c_str(), "X%dY%dD%d*", &x, &y, &d) == 3) out.insert({x, y, d});
    }
    return out;
}

TEST_F(CADCAMSET, APadStackHoleReachesTheDrillFileAtItsSize) {
    // A stack of the round 60 th pad with a 30 th hole, placed as a free pad.
    auto* stack = new PADSTACK("K30", static_cast<PADSTYLE*>(pad_styles.style(0)));
    stack->hole = 30 * THOU;
    // The pad refers to its style by index, so the stack has to be in the table before the pad is
    // placed.
    const uint16_t index = static_cast<uint16_t>(pad_styles.add_or_replace(stack));
    free_pad(in(1.0, 1.6).x, in(1.0, 1.6).y, index);
    const std::string folder = scratch_folder("cadcam_stack_hole");
    write_set(folder, {0, 29}, 0);
    EXPECT_EQ(editor.warnings, std::vector<std::string>{});
    const std::vector<std::string> info = crlf_lines(read_file(folder + "/Sample - CADCAM Read-Me.TXT"));
    const DRILLHITS hits = drill_hits(read_file(folder + "/Sample - CADCAM Drill.TXT"), info);
    EXPECT_EQ(hits, board_holes());
    // Agreement with board_holes alone does not fix the value, so the diameter is also checked
    // against 30 * THOU. Stopping here also keeps at() below from throwing on a missing key.
    ASSERT_EQ(hits.count(30 * THOU), 1u) << "a tool of 30 th";
    EXPECT_EQ(hits.at(30 * THOU).count({in(1.0, 1.6).x / 254, in(1.0, 1.6).y / 254}), 1u);
    EXPECT_EQ(hits.count(15 * THOU), 0u) << "not one of half the size";
}

TEST_F(CADCAMSET, TheMechanicalLayerWithCopperAddsOnlyTheSlotsOfStacks) {
    // A slotted stack and a plain stack with a hole: the mechanical layer drawn with copper is
    // the layer itself plus the slot, and no pad or track.
    auto* slotted = new PADSTACK("KSLOT", static_cast<PADSTYLE*>(pad_styles.style(0)));
    slotted->hole_kind = STACK_SLOT;
    slotted->slot_a = 50 * THOU;
    slotted->slot_b = 120 * THOU;
    slotted->slot_c = 10 * THOU;
    const uint16_t slot_index = static_cast<uint16_t>(pad_styles.add_or_replace(slotted));
    auto* round = new PADSTACK("KROUND", static_cast<PADSTYLE*>(pad_styles.style(0)));
    round->hole = 30 * THOU;
    const uint16_t round_index = static_cast<uint16_t>(pad_styles.add_or_replace(round));
    const POINT at = in(2.0, 1.2);
    free_pad(at.x, at.y, slot_index);
    free_pad(in(0.6, 1.2).x, in(0.6, 1.2).y, round_index);
    // Runs the whole output once and returns the text of the mechanical layer's file; -1 leaves
    // copper out, a layer number asks for it. Each run has its own folder, so the second cannot
    // overwrite the first.
    auto mechanical = [&](int32_t with_copper) {
        const std::string folder = scratch_folder(with_copper >= 0 ? "cadcam_mech_copper" : "cadcam_mech");
        editor.cadcam_path = folder;
        // The form function stands for the user filling in the dialog: it changes the settings,
        // and returning true accepts them.
        editor.form = [=](CADCAMSETTINGS& s) {
            // The layers are cleared first, since the settings may arrive with others chosen; only
            // the mechanical layer is then switched on.
            for (int& f : s.output.layers)
                f = 0;
            s.output.layers[LAYER_MECH_1] = 1;
            s.generate_zip = 0;
            s.mech_with_copper = with_copper;
            return true;
        };
        EXPECT_EQ(cadcam_output(editor), 1);
        return read_file(folder + "/Sample - CADCAM " + layer_long_name(LAYER_MECH_1) + ".TXT");
    };
    const auto plain = gerber_points(mechanical(-1));
    const auto with_copper = gerber_points(mechanical(LAYER_MECH_1));
    ASSERT_FALSE(plain.empty()) << "the layer's own graphics";
    std::multiset<std::tuple<int, int, int>> added;
    // Both multisets are sorted, as set_difference needs, and repeats are counted: a point found
    // three times with copper and twice without is left once in added.
    std::set_difference(with_copper.begin(), with_copper.end(), plain.begin(), plain.end(),
                        std::inserter(added, added.end()));
    // The difference shows only what was added, so a point lost by drawing with copper has to be
    // looked for separately.
    EXPECT_TRUE(std::includes(with_copper.begin(), with_copper.end(), plain.begin(), plain.end()))
        << "the layer itself is all there";
    // Without a point in added the loop below would check nothing and pass.
    ASSERT_FALSE(added.empty()) << "the slot";
    // Every added point lies on the slot's outline box around the stack, and nothing is
    // flashed (a pad would be).
    const int reach = (120 * THOU / 2 + 10 * THOU) / 254 + 1;
    // reach is 701 in 0.0001 inch: half of 120 thou plus 10 thou is 70 thou, or 700, and one more
    // allows for rounding.
    for (const auto& [x, y, d] : added) {
        EXPECT_LE(std::abs(x - at.x / 254), reach) << x << "," << y;
        EXPECT_LE(std::abs(y - at.y / 254), reach) << x << "," << y;
        // In Gerber files D03 flashes an aperture, while D01 draws and D02 moves.
        EXPECT_NE(d, 3) << x << "," << y;
    }
}

TEST_F(CADCAMSET, LooseFilesRs274dAndOldFilesByTheirExactNames) {
    const std::string folder = scratch_folder("cadcam_loose");
    // Old output of this stem: a layer no longer chosen, the Board Edge, the archive; and
    // unrelated files a wildcard built from the stem would have caught.
    write_file(folder + "/Sample - CADCAM Top Silk Screen.TXT", "old");
    write_file(folder + "/Sample - CADCAM Board Edge.TXT", "old");
    write_file(folder + "/Sample - CADCAM.ZIP", "old");
    // These two names share the stem, and the second even begins with the full name of a file of
    // the set, so only a match on the exact name leaves them alone.
    write_file(folder + "/Sample - CADCAM Notes.TXT", "mine");
    write_file(folder + "/Sample - CADCAM Top Copper.TXT.bak", "mine");
    write_set(folder, {0, 15, 28, 29}, 0, 0);
    EXPECT_TRUE(exists(folder + "/Sample - CADCAM Top Copper.TXT"));
    EXPECT_TRUE(exists(folder + "/Sample - CADCAM Bottom Copper.TXT"));
    EXPECT_TRUE(exists(folder + "/Sample - CADCAM Drill.TXT"));
    EXPECT_TRUE(exists(folder + "/Sample - CADCAM Read-Me.TXT"));
    EXPECT_FALSE(exists(folder + "/Sample - CADCAM Top Silk Screen.TXT"));
    EXPECT_FALSE(exists(folder + "/Sample - CADCAM Board Edge.TXT")) << "the edge never gets a file";
    EXPECT_FALSE(exists(folder + "/Sample - CADCAM.ZIP"));
    EXPECT_EQ(read_file(folder + "/Sample - CADCAM Notes.TXT"), "mine");
    EXPECT_EQ(read_file(folder + "/Sample - CADCAM Top Copper.TXT.bak"), "mine");
    const std::string top = read_file(folder + "/Sample - CADCAM Top Copper.TXT");
    // RS274X defines its apertures inside the file with %ADD; RS274D has no such definitions.
    EXPECT_EQ(top.find("%ADD"), std::string::npos) << "RS274D";
    const std::vector<std::string> info = crlf_lines(read_file(folder + "/Sample - CADCAM Read-Me.TXT"));
    EXPECT_EQ(line_starting(info, "Format: RS274D").size(), 58u);
    EXPECT_EQ(line_starting(info, "Board Edge"), "");

    // A stem and folder holding wildcard characters name only themselves.
    const std::string odd = scratch_folder("cadcam_wild*?");
    // As a pattern, the stem * would match this file too, so its survival shows that the stem is
    // taken literally.
    write_file(odd + "/a - CADCAM Top Copper.TXT", "other design");
    write_file(odd + "/* - CADCAM Top Copper.TXT", "old");
    CADCAMNAMES names;
    EXPECT_TRUE(cadcam_file_names(editor, (odd + "/*").c_str(), names, 1, 0));
    EXPECT_FALSE(exists(odd + "/* - CADCAM Top Copper.TXT"));
    EXPECT_EQ(read_file(odd + "/a - CADCAM Top Copper.TXT"), "other design");
    // A stem of ? would match "a" as a wildcard, but no file bears that exact name, so the call
    // returns false where the one above, which had a file to remove, returned true. The names are
    // filled in all the same.
    EXPECT_FALSE(cadcam_file_names(editor, (odd + "/?").c_str(), names, 1, 0));
    EXPECT_EQ(names.tool_info, odd + "/? - CADCAM Read-Me.TXT");
    EXPECT_EQ(names.layers[LAYER_DRILL], odd + "/? - CADCAM Drill.TXT");
}

TEST_F(CADCAMSET, ContactNotesAndCommentAreTextNotFormats) {
    const std::string folder = scratch_folder("cadcam_notes");
    editor.cadcam_path = folder;
    // Used as a printf format, %s and %n would read arguments that were never passed, and %n would
    // write through one. The text has to come out character for character.
    const std::string contact = "Ann %s %n 100%\r\nphone 123";
    editor.set_note("CADCAM", "Gold plate %d%%\r\nno silk on pads");
    editor.form = [&](CADCAMSETTINGS& s) {
        for (int& f : s.output.layers)
            f = 0;
        s.output.layers[0] = 1;
        s.generate_zip = 1;
        s.contact = contact;
        s.zip_comment = "%s comment";
        // Added after the note already stored, so the overflow is cut from the end and the first
        // lines still reach the file.
        s.notes += std::string(5000, 'x'); // beyond what the notes hold
        return true;
    };
    ASSERT_EQ(cadcam_output(editor), 1);
    EXPECT_EQ(editor.modified, 1) << "the notes changed";
    // The note kept in the design is cut to exactly the limit, neither refused nor stored whole.
    EXPECT_EQ(std::string(editor.note("CADCAM")).size(), CADCAM_NOTES_MAX);
    const std::string archive = folder + "/Sample - CADCAM.ZIP";
    const TOOLRUN z = run_tool({"unzip", "-z", archive}, folder);
    EXPECT_NE(z.out.find("%s comment"), std::string::npos) << z.out;
    // unzip -p writes the entry to standard output, so the text is read without unpacking the
    // archive.
    const TOOLRUN p = run_tool({"unzip", "-p", archive, "Sample - CADCAM Read-Me.TXT"}, folder);
    const std::vector<std::string> lines = crlf_lines(p.out);
    const auto at = std::find(lines.begin(), lines.end(), "Contact Information");
    // The iterator is dereferenced below, so a missing heading has to stop the test here.
    ASSERT_NE(at, lines.end());
    // The text starts two lines after its heading, and the line break in the contact gives a line
    // of its own.
    EXPECT_EQ(*(at + 2), "Ann %s %n 100%");
    EXPECT_EQ(*(at + 3), "phone 123");
    const auto notes = std::find(lines.begin(), lines.end(), "Manufacturing Notes");
    ASSERT_NE(notes, lines.end());
    // Both percent signs must remain; a pass through a formatter would have made them one.
    EXPECT_EQ(*(notes + 2), "Gold plate %d%%");
}

TEST_F(CADCAMSET, CancelledFormWritesNothingAndFailuresAreWarned) {
    const std::string folder = scratch_folder("cadcam_cancel");
    editor.cadcam_path = folder;
    // No form has been set up at this point, which counts as the user cancelling.
    EXPECT_EQ(cadcam_output(editor), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // A folder that cannot be written: the archive's error, then the offer to delete.
    editor.cadcam_path = folder + "/missing/deeper";
    editor.form = [](CADCAMSETTINGS& s) {
        s.generate_zip = 1;
        return true;
    };
    // The result is 1 although nothing could be written: it tells that the form was accepted, and
    // the failure is reported through the warnings and the question.
    ASSERT_EQ(cadcam_output(editor), 1);
    EXPECT_FALSE(editor.warnings.empty());
    EXPECT_NE(std::find(editor.questions.begin(), editor.questions.end(),
                        "Delete ZIP file and associated CADCAM Files?"),
              editor.questions.end());
}

TEST_F(CADCAMSET, PickAndPlaceRowsUnderACommaLocale) {
    const std::string folder = scratch_folder("pkp");
    // No file name has been chosen yet, so the selector counts as cancelled.
    EXPECT_FALSE(pick_and_place_file(editor)) << "cancelled: nothing written";
    editor.chosen = folder + "/Sample.PKP";
    editor.output_origin = {INCH / 2, INCH / 4};
    {
        // The comma locale lasts only for this block. The expected rows are built with %g after it
        // ends, or they would contain the same decimal commas the test is meant to catch.
        COMMALOCALE comma;
        ASSERT_TRUE(pick_and_place_file(editor));
    }
    const std::string text = read_file(editor.chosen);
    write_file(artifact("cadcam_pkp/Sample.PKP"), text);
    const std::vector<std::string> lines = crlf_lines(text);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "OSTRAVELL MALDRIN PICK AND PLACE FILE");
    EXPECT_EQ(lines[3], "Component positions for Sample.LYT");
    // The component rows are the last four lines; the check on the number of lines above makes
    // this range valid.
    std::vector<std::string> rows(lines.end() - 4, lines.end());
    auto centre = [](COMPONENT* c) {
        BOX b;
        c->get_bounds(b, BOUNDS_WITH_PINS);
        return b.centre();
    };
    // Builds the expected row from the component's own bounds: the centre, pins included, less the
    // output origin, in thou. The rotation is passed as text because it is expected exactly as
    // written.
    auto row = [&](COMPONENT* c, const char* head, const char* rot) {
        const POINT p = centre(c);
        char b[200];
        std::snprintf(b, sizeof b, "%s%s,%g,%g", head, rot, (p.x - INCH / 2) / 2540.0,
                      (p.y - INCH / 4) / 2540.0);
        return std::string(b);
    };
    EXPECT_EQ(rows[0], row(parts[0], "\"U1\",\"74HC00\",\"DIL4\",TOP,", "0"));
    EXPECT_EQ(rows[1], row(parts[1], "\"U2\",\"LM358\",\"DIL4\",TOP,", "90"));
    // Quotes inside a value are doubled, as in CSV: the value 10k "A" becomes "10k ""A""".
    EXPECT_EQ(rows[2], row(parts[2], "\"R1\",\"10k \"\"A\"\"\",\"SMT2\",BOT,", "45.5"));
    EXPECT_EQ(rows[3], row(parts[3], "\"C1\",\"100n\",\"SMT2\",TOP,", "0"));
    // A literal row checks the arithmetic of the helper too: with the origin at 0.5 and 0.25 inch,
    // a centre at 1 inch both ways gives 500 and 750.
    EXPECT_EQ(rows[0], "\"U1\",\"74HC00\",\"DIL4\",TOP,0,500,750");

    // A file that cannot be created.
    MESSAGELOG log;
    editor.chosen = folder + "/no/such/folder/x.PKP";
    // True even though the file cannot be created: false is for a cancelled selector, and the
    // failure is told in a message that names the path.
    EXPECT_TRUE(pick_and_place_file(editor));
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_NE(log.shown[0].find(editor.chosen), std::string::npos);
}

TEST_F(CADCAMSET, TestpointsListTheBottomSideAtTheirOwnPositions) {
    const std::string folder = scratch_folder("tpi");
    editor.chosen = folder + "/Sample.TPI";
    editor.output_origin = {INCH, INCH}; // testpoints keep board positions
    pad_styles.add_or_replace(new CPADSTYLE("COVERED", 50800, 25400));
    // The style just added is expected at index 5. If the sample board gains or loses a pad style,
    // this index and that of the pad below must change with it.
    static_cast<PADSTYLE*>(pad_styles.style(5))->guard = -1;
    free_pad(in(2.8, 1.8).x, in(2.8, 1.8).y, 5); // covered by resist: not a testpoint
    free_pad(in(2.8, 0.3).x, in(2.8, 0.3).y, 0, LAYERSET(LAYER_TOP_COPPER)); // top side only
    ASSERT_TRUE(testpoint_file(editor));
    const std::string text = read_file(editor.chosen);
    write_file(artifact("cadcam_tpi/Sample.TPI"), text);
    const std::vector<std::string> lines = crlf_lines(text);
    EXPECT_EQ(lines[0], "OSTRAVELL MALDRIN TESTPOINT INFORMATION FILE");
    EXPECT_EQ(lines[1], "==================--------==================");
    // The first 11 lines are the heading. The rest go into a multiset, so the order of the rows
    // does not matter but a repeated row does.
    std::multiset<std::string> rows(lines.begin() + 11, lines.end());
    std::multiset<std::string> expected;
    copper_store.for_each_pad([&](PADREC* p) {
        const PADSTYLE* s = p->style_object();
        // Leaves out pads without bottom copper and those with a negative guard, the two pads
        // placed above being one of each.
        if (!p->layers.has_layer(LAYER_BOTTOM_COPPER) || s->guard < 0) return;
        // A pad without an owner keeps the name VIA; otherwise the owner overwrites it with the
        // name of the pin.
        char id[64] = "VIA";
        if (p->owner) p->owner->describe_pin(p, id, sizeof id, nullptr, 0);
        char b[200];
        std::snprintf(b, sizeof b, "\"%s\",\"%s\",%g,%g,\"<NONE>\"", id, s->has_hole() ? "THRU" : "SURF",
                      p->x / 2540.0, p->y / 2540.0);
        expected.insert(b);
    });
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows.size(), 8u + 2u + 5u) << "through pins, R1's bottom pads, free pads and vias";
    EXPECT_EQ(rows.count("\"R1:1\",\"SURF\",-0,0,\"<NONE>\""), 0u);
    // Every other testpoint has a hole; the two SURF rows are R1's pads on the bottom.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.find("SURF") != r.npos; }),
              2);
    // A via at 1.5 and 0.5 inch. Had the output origin of 1 inch been subtracted, the row would
    // read 500,-500.
    EXPECT_EQ(rows.count("\"VIA\",\"THRU\",1500,500,\"<NONE>\""), 1u);
}

TEST_F(CADCAMSET, RendererAreasLayersAndColours) {
    OUTPUTSETTINGS s;
    // Far smaller than the board, so the checks can tell an area taken from the editor from one
    // taken from the objects.
    editor.output_area = BOX(0, 0, 100, 100);
    output_settings_prepare(editor, s);
    EXPECT_EQ(s.mode, OUTPUT_ARTWORK);
    EXPECT_EQ(s.area, editor.output_area) << "an output area set is used";
    for (int layer : {0, 15, 16, 19, 20, 28, 29})
        EXPECT_EQ(s.layers[layer], 1) << layer;
    editor.command = CMD_CADCAM;
    output_settings_prepare(editor, s);
    BOX board;
    object_list.bounds(0, board);
    EXPECT_TRUE(s.area.contains_box(board)) << "the CADCAM command always takes the whole board";
    editor.command = CMD_OUTPUT_MARGIN;
    // With no area set, the bounds of the board are used, grown by a tenth of an inch (254000
    // units) on each side.
    editor.output_area = BOX::empty();
    output_settings_prepare(editor, s);
    BOX grown = board;
    grown.inflate(254000);
    EXPECT_EQ(s.area, grown);

    // Printing with colour off and invert on: every layer white.
    editor.command = 0;
    s.colour = 0;
    s.invert = 1;
    RECORDDVC dvc;
    output_render_board(editor, s, dvc, nullptr);
    for (int i = 0; i < OUTPUT_COLOUR_CLASSES; ++i)
        EXPECT_EQ(layer_output_colours[i], 0xFFFFFF) << i;
    // Layers 19, 20 and 29 were chosen as well but do not belong to artwork, so their bits stay
    // clear.
    EXPECT_EQ(layer_output_visible, (1u << 0) | (1u << 15) | (1u << 16) | (1u << 28))
        << "artwork draws its own layers of those chosen, with the edge";

    // Resist adds its copper, unless the board came from the Gerber viewer.
    s.mode = OUTPUT_RESIST;
    output_render_board(editor, s, dvc, nullptr);
    EXPECT_EQ(layer_output_visible, (1u << 19) | (1u << 28) | (1u << 15));
    copper_store.viewer_mode = 1;
    output_render_board(editor, s, dvc, nullptr);
    EXPECT_EQ(layer_output_visible, (1u << 19) | (1u << 28));
    // The flag lives in the global copper store, so it is put back for whatever uses the store
    // next.
    copper_store.viewer_mode = 0;
}

TEST_F(CADCAMSET, DrillPlotLegend) {
    // Seven hole sizes on a board an inch wide: five columns, two rows.
    reset_design();
    // The holes run from 25400 to 40640 units, 10 to 16 thou in steps of 1, so each pad needs a
    // tool of its own.
    for (int i = 0; i < 7; ++i) {
        pad_styles.add_or_replace(
            new CPADSTYLE(std::string(1, static_cast<char>('A' + i)).c_str(), 152400, 25400 + 2540 * i));
        free_pad(i * INCH / 7, 0, static_cast<uint16_t>(i));
    }
    trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
    track(0, {{0, 0}, {INCH - 20000, 0}}); // the area is that of the objects and tracks
    OUTPUTSETTINGS s;
    output_settings_prepare(editor, s);
    s.mode = OUTPUT_DRILL_PLOT;
    // A copy, because rendering widens s.area and the checks below need the area as it was before.
    const BOX area = s.area;
    // The legend needs 5080000 units, two inches. The area must start narrower than that, or
    // nothing would be widened.
    ASSERT_LT(area.x2 - area.x1, 5080000);
    RECORDDVC dvc;
    output_render_board(editor, s, dvc, nullptr);
    EXPECT_EQ(s.area.x2, area.x1 + 5080000) << "the settings' area right edge moves";
    char page[160];
    // The page keeps the old right edge, area.x2, although the settings now hold the wider one.
    // Its lower edge drops by 254000, which is 127000 for each of the two rows.
    std::snprintf(page, sizeof page, "begin_page %d,%d %d,%d 0,0", area.x1, area.y1 - 254000, area.x2,
                  area.y2);
    EXPECT_TRUE(dvc.has(page)) << "the run keeps its width; the page grows down by two rows";
    // Seven legend circles (no marker symbols in the library) and seven size texts.
    int circles = 0;
    for (const std::string& l : dvc.log)
        if (l.rfind("circle ", 0) == 0) ++circles;
    EXPECT_GE(circles, 7);
    // Rendering must leave no style pointing at a drill tool record, since such a pointer could
    // outlive the record.
    for (int i = 0; i < pad_styles.count(); ++i)
        EXPECT_EQ(static_cast<PADSTYLE*>(pad_styles.style(i))->drill_tool, nullptr)
            << "no record left dangling";
}

TEST_F(CADCAMSET, EmptyBoardOutputsNothing) {
    reset_design();
    MESSAGELOG log;
    OUTPUTSETTINGS s;
    output_settings_prepare(editor, s);
    RECORDDVC dvc;
    output_render_board(editor, s, dvc, nullptr);
    // The device must not even see the start of a page; the single message is all the user gets.
    EXPECT_TRUE(dvc.log.empty());
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], "E:Nothing to output: the board is empty.");
}

TEST_F(CADCAMSET, OutputAreaAndOrigin) {
    MESSAGELOG log;
    EXPECT_EQ(output_area_set(editor, BOX(0, 0, INCH, INCH)), 1);
    EXPECT_EQ(editor.output_area, BOX(0, 0, INCH, INCH));
    // An empty box is accepted and clears the area, so later output falls back to the board
    // itself.
    EXPECT_EQ(output_area_set(editor, BOX::empty()), 1);
    EXPECT_TRUE(editor.output_area.is_empty());
    // Two calls but one message: only one of setting and clearing the area tells the user
    // anything.
    EXPECT_EQ(log.shown.size(), 1u);
    // The grid is put where the output origin stands, since it follows the origin only when the
    // two coincide.
    editor.grid_origin = {0, 0};
    EXPECT_EQ(output_origin_set(editor, {INCH, 0}), 1);
    EXPECT_EQ(editor.output_origin, (POINT{INCH, 0}));
    EXPECT_EQ(editor.grid_origin, (POINT{INCH, 0})) << "the grid stood on the old origin";
    // Now the grid stands apart from the output origin, so moving the origin must leave it where
    // it is.
    editor.grid_origin = {5, 5};
    output_origin_set(editor, {0, 0});
    EXPECT_EQ(editor.grid_origin, (POINT{5, 5}));
}

TEST_F(CADCAMSET, OpensTheArchiveAndFolderWithTheDesktopNotAShell) {
    // The semicolon, the $( ) and the quotes would all mean something to a shell, so the path must
    // reach the desktop as one plain string.
    const std::string folder = scratch_folder("cadcam open; $(touch x) 'q'");
    std::vector<std::string> opened;
    SHELLOPENHOOK old =
        set_shell_open_hook([&](const char*, const char* file, const char* parameters, const char*) {
            opened.push_back(std::string(file) + "|" + parameters);
            return true;
        });
    editor.cadcam_path = folder;
    editor.form = [](CADCAMSETTINGS& s) {
        s.generate_zip = s.open_zip = s.open_folder = 1;
        return true;
    };
    ASSERT_EQ(cadcam_output(editor), 1);
    // The hook refers to the local list opened, so it must be taken out before the test returns.
    set_shell_open_hook(old);
    // The archive is opened before the folder, each with empty parameters.
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/Sample - CADCAM.ZIP|", folder + "|"}));
    EXPECT_FALSE(exists(folder + "/x"));
}

// The sample board of examples/ is this board: its set is the set of the board built here, file
// for file. With QUOR_UPDATE_EXPECTED set the example is written anew (for a person to review).
// Every layer of the example board as loose files and as an archive: byte for byte the reviewed
// set (tests/data/cadcam_sample) but for the run's time, and in the archive the entries' dates.
TEST_F(CADCAMSET, TheExampleSetKeepsTheReviewedBytes) {
    const std::string example = std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT";
    const std::string reviewed = std::string(QUOR_TEST_DATA_DIR) + "/cadcam_sample";
    layout_open_file(editor, example.c_str(), 0);
    // A design that fails to open is left as UNTITLED.LYT, and the sets written from it would
    // differ for a reason hard to see.
    ASSERT_STRNE(editor.file_name, "UNTITLED.LYT") << "the example opens";
    std::vector<int> every_layer;
    for (int layer = 0; layer < 30; ++layer)
        every_layer.push_back(layer);
    const std::string loose = scratch_folder("cadcam_reviewed_loose"),
                      zip = scratch_folder("cadcam_reviewed_zip");
    write_set(loose, every_layer, 0);
    write_set(zip, every_layer, 1);
    // The stored set is rewritten before the comparison, which then runs against it. Files the set
    // no longer has are not deleted from the loose folder, so the check of the names below still
    // fails until they are removed by hand.
    if (std::getenv("QUOR_UPDATE_EXPECTED")) {
        for (const std::string& name : files_of(loose))
            write_file(reviewed + "/loose/" + name, read_file(loose + "/" + name));
        write_file(reviewed + "/zip/cadcam_sample - CADCAM.ZIP",
                   read_file(zip + "/cadcam_sample - CADCAM.ZIP"));
    }
    ASSERT_EQ(files_of(loose), files_of(reviewed + "/loose"));
    for (const std::string& name : files_of(loose))
        EXPECT_TRUE(without_run_time(read_file(loose + "/" + name)) ==
                    without_run_time(read_file(reviewed + "/loose/" + name)))
            << name << " differs";
    // With an archive asked for, no loose layer file may stay beside it.
    EXPECT_EQ(files_of(zip), std::set<std::string>{"cadcam_sample - CADCAM.ZIP"});
    const auto written = archive_entries(zip + "/cadcam_sample - CADCAM.ZIP");
    const auto expected = archive_entries(reviewed + "/zip/cadcam_sample - CADCAM.ZIP");
    // The loop indexes both lists, so they must have the same length. The last entry is the
    // archive's comment, which is compared like the others.
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(written[i] == expected[i]) << "entry " << i << ": " << written[i].substr(0, 120);
}

TEST_F(CADCAMSET, TheSampleBoardInExamplesIsThisBoard) {
    const std::string example = std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT";
    const std::vector<int> layers = {0, 1, 15, 16, 17, 18, 19, 20, 21, 22, 29};
    const std::string built = scratch_folder("cadcam_built"), loaded = scratch_folder("cadcam_loaded");
    // Written first, because opening the example below replaces the board built by the set-up.
    write_set(built, layers, 0);
    if (std::getenv("QUOR_UPDATE_EXPECTED")) {
        // Saved to a scratch folder and then copied, so the design is never saved directly over
        // the example.
        const std::string saved = scratch_folder("cadcam_example") + "/cadcam_sample.LYT";
        layout_save_file(editor, saved.c_str());
        write_file(example, read_file(saved));
    }
    layout_open_file(editor, example.c_str(), 0);
    ASSERT_STRNE(editor.file_name, "UNTITLED.LYT") << "the example opens";
    EXPECT_EQ(parts.size(), 4u);
    int components = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o; o = OBJECTLIST::next(o))
        components += o->get_property("PID") != nullptr;
    EXPECT_EQ(components, 4);
    // After the example is opened the files would be named after cadcam_sample. The stem is set
    // back to Sample so that both folders use the same names.
    std::snprintf(cadcam_settings.stem, sizeof cadcam_settings.stem, "Sample");
    write_set(loaded, layers, 0);
    // Only the layer files are compared; the tool information file holds the time of the run and
    // would differ.
    for (int layer : layers) {
        const std::string name = std::string("/Sample - CADCAM ") + layer_long_name(layer) + ".TXT";
        EXPECT_TRUE(read_file(loaded + name) == read_file(built + name)) << name << " differs";
    }
    write_file(artifact("cadcam_example/cadcam_sample.LYT"), read_file(example));
}
