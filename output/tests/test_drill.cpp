// The NC drill device: tools by hole size and layer span, one block of hits per tool, the
// hit format, holes that are not drilled, and the sample drawing, of which only holes remain.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/numformat.h"
#include "core/ziparchive.h"
#include "output/drilldvc.h"
#include "output/testdevices/filedevices.h"

namespace {

// A span as the pads pass it in drill mode.
int32_t span(int first, int last) {
    // The first layer goes above bit 8 and the last into the low byte, unmasked, so last must stay
    // within 0 to 255: span(0, 15) is 15, span(1, 2) would be 258.
    return first << 8 | last;
}

// One drill file per object: the device writes into an entry of the archive, and the tool list is
// filled as pads are drawn, so a test can look at both the text and the tools.
struct DRILLRUN {
    explicit DRILLRUN(const std::string& name)
        : folder(scratch_folder(name)), zip(0, 1, 0), drill(tools, INCH, zip) {
        zip.open((folder + "/run.zip").c_str(), 0);
    }
    ~DRILLRUN() { tools.delete_all(); }
    // The entry must be open while the device renders and closed before the text is read, which
    // comes from a plain file beside run.zip. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    std::string file(const std::function<void(DVC&)>& draw) {
        EXPECT_EQ(zip.begin_entry("Drill.TXT", 0, 0), 1);
        render(drill, sample_area(), {0, 0}, draw);
        EXPECT_EQ(zip.end_entry(), 1) << zip.error_text();
        return read_file(folder + "/Drill.TXT");
    }
    // The order of these members matters: drill is constructed from tools and zip, so they come
    // before it, and it is destroyed before them.
    std::string folder;
    APERTURELIST tools;
    ZIPARCHIVE zip;
    DRILLDVC drill;
};

// The hits of each tool, read the way a drill reads the file: "M48", "%", then tool lines
// and coordinates, "M30".
std::map<int, std::vector<POINT>> hits_by_tool(const std::string& text) {
    std::map<int, std::vector<POINT>> hits;
    const std::vector<std::string> lines = crlf_lines(text);
    EXPECT_GE(lines.size(), 3u);
    // A failed EXPECT does not stop the function, so this return keeps the fixed indices below
    // within the vector.
    if (lines.size() < 3) return hits;
    EXPECT_EQ(lines[0], "M48");
    EXPECT_EQ(lines[1], "%");
    EXPECT_EQ(lines.back(), "M30");
    int tool = -1;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        int t, x, y;
        char end;
        // The trailing %c catches leftovers: "T01" converts one item and matches, "T01x" converts
        // two and ends up as an unknown line.
        if (std::sscanf(lines[i].c_str(), "T%d%c", &t, &end) == 1) {
            EXPECT_EQ(t, tool < 0 ? 1 : tool + 1) << "tools in order";
            tool = t;
            // Makes an entry even for a tool without hits, so the size of the map is the number of
            // tool lines.
            hits[tool];
        } else if (std::sscanf(lines[i].c_str(), "X%7dY%7d%c", &x, &y, &end) == 2) {
            // X and Y plus two fields of a sign and six digits make 2 + 2 * 7 = 16 characters.
            // Shorter numbers would still pass sscanf, so the length is checked apart.
            EXPECT_EQ(lines[i].size(), 16u) << lines[i];
            EXPECT_GE(tool, 1) << "a hit before any tool";
            hits[tool].push_back({x, y});
        } else {
            ADD_FAILURE() << "unknown line " << lines[i];
        }
    }
    return hits;
}

} // namespace

TEST(Drill, OfTheSampleOnlyTheHolesAreDrilled) {
    DRILLRUN run("sample");
    std::vector<SAMPLEITEM> items;
    const std::string text = run.file([&](DVC& d) { items = draw_sample(d, span(0, 15)); });
    write_file(artifact("sample_drill.txt"), text);
    const auto hits = hits_by_tool(text);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(run.tools.count(), 1);
    EXPECT_EQ(std::string(run.tools[0]->description),
              std::string(format_coord(30 * THOU, nullptr, 1)) + " (0-15)");
    // The round, square and octagonal pads with their 30 thou holes, at their cells' centres.
    std::vector<POINT> expected;
    // Centres are in world units, 2540000 to the inch, and hits in 1/10000 inch, hence the 254.
    // The vectors are compared in order, so hits must follow the order of drawing.
    for (const SAMPLEITEM& item : items)
        if (item.name == "round pad" || item.name == "square pad" || item.name == "octagon pad")
            expected.push_back({item.cell.centre().x / 254, item.cell.centre().y / 254});
    EXPECT_EQ(hits.at(1), expected);
}

TEST(Drill, ABoardWithoutHoles) {
    DRILLRUN run("none");
    // A hole size of 0 makes no tool, which leaves just the frame of the file.
    EXPECT_EQ(run.file([](DVC& d) { d.draw_round_pad(0, 0, 0, 0, 60 * THOU, 0, span(0, 15)); }),
              "M48\r\n%\r\nM30\r\n");
}

TEST(Drill, ToolsBySizeAndSpanEachWithItsBlockOfHits) {
    // The unit must be set while the tools get their descriptions. It is shared state, so it is
    // put back before the first ASSERT, which could leave the test early.
    const int32_t old = set_output_unit(2540);
    DRILLRUN run("tools");
    const std::string text = run.file([](DVC& d) {
        d.draw_round_pad(0, 0, 0, 0, 60 * THOU, 30 * THOU, span(0, 15));
        d.draw_round_pad(INCH, 0, 0, 0, 40 * THOU, 12 * THOU, span(0, 1)); // a blind via
        d.draw_rect_pad(0, INCH, 0, 60 * THOU, 60 * THOU, 30 * THOU, 0, span(0, 15));
        d.draw_round_pad(INCH, INCH, 0, 0, 40 * THOU, 30 * THOU, span(0, 1)); // same size, other span
        d.draw_round_pad(-INCH / 100, 0, 0, 0, 40 * THOU, 30 * THOU, span(0, 1));
    });
    set_output_unit(old);
    ASSERT_EQ(run.tools.count(), 3);
    EXPECT_STREQ(run.tools[0]->description, "30th (0-15)");
    EXPECT_STREQ(run.tools[1]->description, "12th (0-1)");
    EXPECT_STREQ(run.tools[2]->description, "30th (0-1)");
    EXPECT_EQ(run.tools[2]->code, 3);
    const auto hits = hits_by_tool(text);
    // The third pad joins the first one's block although tool 2 was used in between: hits are
    // grouped by tool, not left in drawing order.
    EXPECT_EQ(hits.at(1), (std::vector<POINT>{{0, 0}, {0, 10000}}));
    EXPECT_EQ(hits.at(2), (std::vector<POINT>{{10000, 0}}));
    EXPECT_EQ(hits.at(3), (std::vector<POINT>{{10000, 10000}, {-100, 0}}));
    EXPECT_NE(text.find("\r\nX-000100Y+000000\r\n"), std::string::npos);
}

TEST(Drill, HitFormatKeepsSignAndSixDigits) {
    DRILLRUN run("format");
    const std::string text = run.file([](DVC& d) {
        d.draw_round_pad(-254 * 254, 0, 0, 0, 40 * THOU, 20 * THOU, span(0, 15)); // 0.0254 inch left
        d.draw_round_pad(123456 * 254, -600 * 254, 0, 0, 40 * THOU, 20 * THOU, span(0, 15));
    });
    EXPECT_EQ(text, "M48\r\n%\r\nT01\r\nX-000254Y+000000\r\nX+123456Y-000600\r\nM30\r\n");
}

TEST(Drill, SlotsAndNonRoundHolesAreCountedNotDrilled) {
    DRILLRUN run("slots");
    const std::string text = run.file([](DVC& d) {
        // These calls pass device coordinates, which come out unscaled: 2000 stays 2000. Holes of
        // 300 by 200 and 400 by 200 are not round and raise the count to 2.
        d.pad_round({0, 0}, 600, 600, 300, 200, span(0, 15));
        d.pad_rect({1000, 0}, 600, 400, 0, 0, 400, 200, span(0, 15));
        d.pad_round({2000, 0}, 600, 600, 300, 300, span(0, 15));
    });
    EXPECT_EQ(run.drill.undrilled(), 2);
    EXPECT_EQ(hits_by_tool(text).at(1), (std::vector<POINT>{{2000, 0}}));
}

TEST(Drill, ManyToolsAndFarHits) {
    DRILLRUN run("many");
    const std::string text = run.file([](DVC& d) {
        for (int i = 1; i <= 101; ++i)
            d.draw_round_pad(0, 0, 0, 0, 200 * THOU, i * THOU, span(0, 15));
        // 101 inches are 1010000 units, one digit more than the format's 999999. The hole size is
        // that of the first tool, so no tool is added.
        d.draw_round_pad(101 * INCH, 0, 0, 0, 200 * THOU, THOU, span(0, 15));
    });
    EXPECT_NE(text.find("\r\nT100\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nT101\r\n"), std::string::npos);
    // The far hit widens its field: counted, for the run to warn.
    EXPECT_EQ(run.drill.out_of_range(), 1);
    // The number is written whole, not cut. The text is searched directly because hits_by_tool
    // reads at most seven characters a field, sign included, and would reject this line.
    EXPECT_NE(text.find("\r\nX+1010000Y+000000\r\n"), std::string::npos);
}
