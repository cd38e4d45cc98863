// The default decompositions: arcs and circles into chords or pixels, track outlines and
// fills, pads, regions, scan fills with holes and vertices, rasters, arrows and paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "output/dvc.h"
#include "output/dvcgraphics.h"
#include "output/gstyle.h"
#include "output/testdevices/rasterdvc.h"
#include "output/testdevices/recorddvc.h"

namespace {

GSTYLE pen(int32_t width, int32_t colour = 0x0000FF) {
    GSTYLE s;
    s.init_line(colour, width);
    return s;
}

// Distance of a device point from the origin.
double radius(POINT p) {
    return std::hypot(static_cast<double>(p.x), static_cast<double>(p.y));
}

std::set<int32_t> rows_of(const RECORDDVC& d) {
    std::set<int32_t> rows;
    for (const auto& p : d.of_kind('t'))
        rows.insert(p.s.a.y);
    return rows;
}

POLYGON square(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    POLYGON p;
    p.push({x1, y1});
    p.push({x2, y1});
    p.push({x2, y2});
    p.push({x1, y2});
    return p;
}

} // namespace

TEST(Arcs, CircleBecomesChordsAtTheStepRule) {
    // 1:1 on a line-only device: E = trunc(1000 * 1270000 / (1000 + 7620000)) = 166 steps per
    // chord; 2000 steps a quarter, the counter starting at 83, give 12 chords and the last one.
    RECORDDVC d;
    d.circle(0, 0, 1000, 1000, pen(254), DVC_COLOUR_NO_FILL);
    const auto chords = d.of_kind('w');
    ASSERT_EQ(chords.size(), 4u * 13u);
    for (size_t i = 0; i < chords.size(); ++i) {
        EXPECT_NEAR(radius(chords[i].s.a), 1000, 1.5);
        EXPECT_NEAR(radius(chords[i].s.b), 1000, 1.5);
        EXPECT_EQ(chords[i].width_x, 254);
        if (i % 13 != 0) {
            EXPECT_EQ(chords[i].s.a, chords[i - 1].s.b); // chords join up
        }
    }
    EXPECT_EQ(chords[0].s.a, (POINT{1000, 0}));
    EXPECT_EQ(chords[12].s.b, (POINT{0, 1000}));
}

TEST(Arcs, ThinArcsAreSteppedPixelByPixel) {
    RECORDDVC d(true);
    d.circle(0, 0, 10, 10, pen(0), 0);
    EXPECT_EQ(d.count("pixel"), 4 * 21); // each quarter: its start and 20 unit steps
    EXPECT_EQ(d.count("wide"), 0);
    EXPECT_EQ(d.count("thin"), 0); // no fill: the style fills nothing
}

TEST(Arcs, ChordStepUsesTheScaleMagnitudeOnYDownDevices) {
    // 100 device units per divisor; a radius of three scales used to divide by zero where
    // y grows downward.
    auto chords = [](int y_up) {
        RECORDDVC d;
        d.set_resolution(2540000, 2540000, 0, y_up, 0);
        d.set_rotation(100, 100, 2540000, 0, 0);
        d.circle(0, 0, 100, 300, pen(2540000), DVC_COLOUR_NO_FILL);
        return d.count("wide");
    };
    EXPECT_GT(chords(1), 4);
    EXPECT_EQ(chords(0), chords(1));
}

TEST(Arcs, ArcQuadrantFollowsTheRadiusSigns) {
    struct {
        int32_t rx, ry;
        int quadrant;
    } cases[] = {{100, 100, 0}, {-100, 100, 1}, {-100, -100, 2}, {100, -100, 3}};
    for (const auto& c : cases) {
        RECORDDVC d;
        d.pass_through = false;
        d.DVC::arc(ARCDESC{0, 0, 0, c.ry, c.rx, 0, c.rx, c.ry}, pen(0), 0);
        // The end with the larger x offset goes first, offsets as magnitudes.
        EXPECT_EQ(d.lines("elliptic_arc")[0],
                  "elliptic_arc 0,0 100,0 0,100 100,100 q" + std::to_string(c.quadrant) + " c0");
    }
}

TEST(Tracks, OutlineSidesOfSlopedHorizontalAndShortTracks) {
    struct {
        SEGMENT s;
        int32_t width, start_cut, end_cut;
        SEGMENT a, b;
    } cases[] = {
        // 3-4-5: the offset (800, 600) is exact.
        {{{0, 0}, {3000, 4000}}, 1000, 0, 0, {{-400, 300}, {2600, 4300}}, {{400, -300}, {3400, 3700}}},
        // The start cut back by 500 along the track.
        {{{0, 0}, {3000, 4000}}, 1000, 500, 0, {{-100, 700}, {2600, 4300}}, {{700, 100}, {3400, 3700}}},
        {{{0, 0}, {1000, 0}}, 200, 100, 50, {{100, -100}, {950, -100}}, {{100, 100}, {950, 100}}},
        {{{5, 0}, {5, -90}}, 20, 0, 0, {{-5, 0}, {-5, -90}}, {{15, 0}, {15, -90}}},
        // Truncation leaves (2, 1) short of width 3: the larger component is pushed out.
        {{{0, 0}, {1, 2}}, 3, 0, 0, {{-1, 0}, {0, 2}}, {{1, 0}, {2, 2}}},
        {{{7, 7}, {7, 7}}, 50, 0, 0, {{7, 7}, {7, 7}}, {{7, 7}, {7, 7}}},
    };
    for (const auto& c : cases) {
        RECORDDVC d;
        d.track_outline(c.s, c.width, c.start_cut, c.end_cut);
        EXPECT_EQ(segment_text(d.trk.side_a), segment_text(c.a)) << segment_text(c.s);
        EXPECT_EQ(segment_text(d.trk.side_b), segment_text(c.b)) << segment_text(c.s);
    }
}

TEST(Tracks, OutlineSidesStopAtTheEdgeOfTheCoordinateRange) {
    // Tracks read from a file may lie on the edge of the range: a side that would pass it
    // stays on it rather than wrap round to the other end.
    constexpr int32_t MIN = INT32_MIN, MAX = INT32_MAX;
    struct {
        SEGMENT s;
        int32_t width;
        SEGMENT a, b;
    } cases[] = {
        {{{0, MIN}, {1000, MIN}}, 200, {{0, MIN}, {1000, MIN}}, {{0, MIN + 100}, {1000, MIN + 100}}},
        {{{0, MAX}, {1000, MAX}}, 200, {{0, MAX - 100}, {1000, MAX - 100}}, {{0, MAX}, {1000, MAX}}},
        {{{MAX, 0}, {MAX, 90}}, 20, {{MAX - 10, 0}, {MAX - 10, 90}}, {{MAX, 0}, {MAX, 90}}},
        {{{MIN, MIN}, {MIN + 3000, MIN + 4000}},
         1000,
         {{MIN, MIN + 300}, {MIN + 2600, MIN + 4300}},
         {{MIN + 400, MIN}, {MIN + 3400, MIN + 3700}}},
    };
    for (const auto& c : cases) {
        RECORDDVC d;
        d.track_outline(c.s, c.width, 0, 0);
        EXPECT_EQ(segment_text(d.trk.side_a), segment_text(c.a)) << segment_text(c.s);
        EXPECT_EQ(segment_text(d.trk.side_b), segment_text(c.b)) << segment_text(c.s);
    }
}

TEST(Tracks, OutlineDrawsRoundEndsUnlessCutBack) {
    RECORDDVC d;
    d.pass_through = false;
    d.draw_track_outline({{0, 0}, {3000, 4000}}, 1000, 500, 0, 0x10000FF);
    EXPECT_EQ(d.count("circle"), 1);
    EXPECT_TRUE(d.has("circle 3000,4000 500,500 w0 penFF cFF"));
    EXPECT_EQ(d.count("thin"), 3); // the straight start edge and the two sides
    EXPECT_TRUE(d.has("thin -100,700 700,100 cFF"));
}

TEST(Tracks, EndShapesFollowTheCutBacks) {
    const POINT pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    RECORDDVC d;
    d.pass_through = false;
    d.draw_track(0, 100, 0, 0, 2, pts, 1);
    // Both ends and the joint.
    EXPECT_EQ(d.lines("track_end"),
              (std::vector<std::string>{"track_end 0,0 w100,100 c1", "track_end 1000,1000 w100,100 c1",
                                        "track_end 1000,0 w100,100 c1"}));
    d.reset();
    d.draw_track(0, 100, 30, 0, 2, pts, 1);
    EXPECT_EQ(d.count("track_end 0,0"), 0);
    // The default segment track fills and draws both its end shapes.
    d.reset();
    d.DVC::track({{0, 0}, {100, 0}}, 10, 10, 1);
    EXPECT_EQ(d.lines("track_end"),
              (std::vector<std::string>{"track_end 0,0 w10,10 c1", "track_end 100,0 w10,10 c1"}));
    EXPECT_EQ(d.count("line_horizontal"), 1);
}

TEST(Tracks, ArcTrackIsAQuarterAnnulusOrSegmentsWithJoints) {
    const POINT quarter[] = {{1000, 0}, {980, 200}, {700, 700}, {200, 980}, {0, 1000}};
    RECORDDVC d;
    d.pass_through = false;
    d.draw_track(1, 100, 0, 0, 4, quarter, 1);
    EXPECT_TRUE(d.has("track_quadrant 0,0 legs1000,1000 w100,100 c1"));
    EXPECT_EQ(d.count("track "), 0);
    // The same quarter at the most negative corner of the range: its legs are still 1000.
    constexpr int32_t MIN = INT32_MIN;
    const POINT corner[] = {{MIN + 1000, MIN},
                            {MIN + 980, MIN + 200},
                            {MIN + 700, MIN + 700},
                            {MIN + 200, MIN + 980},
                            {MIN, MIN + 1000}};
    d.reset();
    d.draw_track(1, 100, 0, 0, 4, corner, 1);
    EXPECT_TRUE(d.has("track_quadrant " + std::to_string(MIN) + "," + std::to_string(MIN) +
                      " legs1000,1000 w100,100 c1"))
        << d.lines("track_quadrant").size();
    RECORDDVC kind2;
    kind2.pass_through = false;
    kind2.device_kind = 2;
    kind2.draw_track(1, 100, 0, 0, 4, quarter, 1);
    EXPECT_EQ(kind2.count("track "), 4);
    EXPECT_EQ(kind2.count("track_end"), 2 + 3);
    EXPECT_EQ(kind2.count("track_quadrant"), 0);
    // The annulus: every pixel between the radii 950 and 1050 of the first quadrant.
    RASTERDVC r(1100, 1100, 1, false, false);
    r.track_quadrant(0, 0, 1000, 1000, 100, 100, 1);
    EXPECT_TRUE(r.at(1000, 0) && r.at(0, 1000) && r.at(707, 707));
    EXPECT_FALSE(r.at(600, 600) || r.at(800, 800));
}

TEST(Fills, EllipseFillRowsFollowTheRasterStep) {
    RECORDDVC d;
    d.pen_width = 3;
    d.set_rotation(1, 1, 1, 0, 0); // raster step 3
    d.ellipse_fill({0, 0}, 20, 20, 1);
    EXPECT_EQ(rows_of(d), (std::set<int32_t>{-10, -7, -4, -1, 0, 1, 4, 7, 10}));
    // A radius of 0: one dot, except in colour 0 where a size of 1 still counts.
    d.reset();
    d.ellipse_fill({5, 5}, 0, 20, 1);
    EXPECT_EQ(d.log, (std::vector<std::string>{"thin 5,5 5,5 c1"}));
    d.reset();
    d.ellipse_fill({5, 5}, 0, 20, 0);
    EXPECT_TRUE(d.log.empty());
}

TEST(Pads, OutlinePolygonIsTheRectangleOrTheOctagon) {
    RECORDDVC d;
    POLYGON p;
    d.pad_outline(p, {100, 100}, 0, 1000, 600, 0);
    EXPECT_EQ(p.count(), 4);
    EXPECT_EQ(p.points()[0], (POINT{-400, 400}));
    d.pad_outline(p, {0, 0}, 0, 1000, 600, 100);
    ASSERT_EQ(p.count(), 8);
    EXPECT_EQ(p.points()[0], (POINT{-500, 200}));
    EXPECT_EQ(p.points()[1], (POINT{-400, 300}));
    d.pad_outline(p, {0, 0}, 900, 1000, 600, 0); // turned: (x, y) -> (-y, x)
    EXPECT_EQ(p.points()[0], (POINT{-300, -500}));
}

TEST(Pads, ChamferedRowsHoleAndRegionSubstitution) {
    RASTERDVC r(21, 21);
    r.pad_rect({10, 10}, 10, 10, 2, 2, 4, 4, 1);
    // Rows 0-3 from the centre are the full half width 5, row 4 is 4 and row 5 is 3.
    EXPECT_TRUE(r.at(5, 13) && r.at(15, 13));
    EXPECT_TRUE(r.at(6, 14) && !r.at(5, 14));
    EXPECT_TRUE(r.at(7, 15) && !r.at(6, 15));
    EXPECT_FALSE(r.at(10, 10)); // the hole, drawn in colour 0
    // Inside a region a pad takes the region's hole and colour.
    RECORDDVC d;
    d.pass_through = false;
    d.begin_region("PAD", TRANSFORM{10, 20, 900, 1}, BOX(0, 0, 1000, 500), 300, 0x123);
    EXPECT_TRUE(d.has("region_begin \"PAD038401000003E8000001F4\" 0,0 1000,500 10,20"));
    d.draw_round_pad(0, 0, 0, 0, 100, 0, 0x456);
    d.end_region();
    EXPECT_TRUE(d.has("pad_round 0,0 100,100 hole300,300 c123"));
    EXPECT_TRUE(d.has("region_fill c123"));
}

TEST(Pads, ARegionEllipseOutsideARegionIsARoundPadOfTwiceItsRadii) {
    // Holes of pad stacks arrive as region ellipses: a device that draws them as round pads
    // must draw the whole hole, not one of half the size.
    RECORDDVC d;
    d.draw_region_ellipse(100, 200, 150, 75, 0x12);
    EXPECT_EQ(d.lines("pad_round"), (std::vector<std::string>{"pad_round 100,200 300,150 hole300,150 c12"}));
    // Inside a region the ellipse is only a cut-out.
    d.reset();
    d.begin_region("PAD", TRANSFORM{0, 0, 0, 0}, BOX(0, 0, 1000, 1000), 0, 1);
    d.draw_region_ellipse(500, 500, 100, 100, 0);
    d.end_region();
    EXPECT_EQ(d.count("pad_round"), 0);
}

TEST(Fills, ScanFillLeavesHolesEmpty) {
    RASTERDVC r(20, 20);
    POLYGON outer = square(2, 2, 17, 17);
    POLYGON hole = square(7, 7, 12, 12);
    PTRARRAY holes;
    holes.insert(&hole, -1);
    r.draw_area(outer, &holes, 0, 0, 1);
    EXPECT_TRUE(r.at(3, 3) && r.at(16, 16) && r.at(7, 10) && r.at(12, 10));
    EXPECT_FALSE(r.at(9, 9) || r.at(10, 11));
    EXPECT_FALSE(r.at(1, 1) || r.at(18, 10));
}

TEST(Fills, VertexWhoseEdgesGoTheSameWayDoesNotToggle) {
    // A notch from above: the vertex (10, 10) is a valley.
    POLYGON notch;
    for (POINT p : {POINT{0, 0}, POINT{20, 0}, POINT{20, 20}, POINT{10, 10}, POINT{0, 20}})
        notch.push(p);
    RECORDDVC d;
    d.fill_scan(notch, nullptr, 0, 1, 0, 0, 1);
    EXPECT_EQ(d.lines("thin 0,10 "), (std::vector<std::string>{"thin 0,10 20,10 c1"}));
    EXPECT_EQ(d.lines("thin 0,15 ").size(), 1u);
    EXPECT_TRUE(d.has("thin 15,15 20,15 c1"));
    // The peak of a triangle is drawn as its one point; its base row in full.
    POLYGON peak;
    for (POINT p : {POINT{0, 0}, POINT{20, 0}, POINT{10, 10}})
        peak.push(p);
    d.reset();
    d.fill_scan(peak, nullptr, 0, 1, 0, 0, 1);
    EXPECT_TRUE(d.has("thin 10,10 10,10 c1"));
    EXPECT_TRUE(d.has("thin 0,0 20,0 c1"));
    // Spans become tracks when a pen is given; the last line lies exactly at the top.
    d.reset();
    d.pass_through = false;
    d.DVC::fill_scan(square(0, 0, 10, 10), nullptr, 4, 4, 2, 2, 1);
    EXPECT_EQ(d.lines("track"),
              (std::vector<std::string>{"track 0,0 0,10 w2,2 c1", "track 4,0 4,10 w2,2 c1",
                                        "track 8,0 8,10 w2,2 c1", "track 10,0 10,10 w2,2 c1"}));
}

namespace {

// A raster for the raster and text tests: lit where the picture has '#'.
const char* picture[] = {"##..#", "....#", "#####"};
HDC picture_context = reinterpret_cast<HDC>(0x1);
COLORREF picture_pixel(HDC context, int x, int y) {
    if (context != picture_context) return 0;
    return picture[y][x] == '#' ? 0xFFFFFF : 0x101010;
}

} // namespace

TEST(Rasters, LitRunsBecomeThinLinesScaledByTheRasterStep) {
    DVCGRAPHICS g;
    g.get_pixel = picture_pixel;
    const DVCGRAPHICS* platform = set_dvc_graphics(&g);
    RECORDDVC d;
    d.raster_step = {2, 3};
    d.raster(picture_context, 100, 200, 5, 3, 1);
    set_dvc_graphics(platform);
    // A run reaching the end of its row ends at the edge; the next row starts afresh.
    EXPECT_EQ(d.lines("thin"),
              (std::vector<std::string>{"thin 100,200 104,200 c1", "thin 108,200 110,200 c1",
                                        "thin 108,203 110,203 c1", "thin 100,206 110,206 c1"}));
}

TEST(Arrows, HeadAndShaftAndNothingForNoLength) {
    RECORDDVC d;
    d.pass_through = false;
    d.draw_arrow(0, 0, 1000, 0, 100, 300, 1);
    EXPECT_TRUE(d.has("polygon_outline 3: 1000,0 700,100 700,-100 c1"));
    EXPECT_TRUE(d.has("thin 0,0 1000,0 c1"));
    d.reset();
    d.draw_arrow(50, 50, 50, 50, 100, 300, 1);
    EXPECT_TRUE(d.log.empty());
}

TEST(Paths, ClosedPathsGoToThePathOperationOpenOnesPieceByPiece) {
    PATH closed;
    closed.set_box(BOX(0, 0, 100, 50));
    RECORDDVC d;
    d.pass_through = false;
    d.draw_path(closed, pen(0), 1);
    EXPECT_EQ(d.count("path "), 1);

    PATH open;
    open.append_point({0, 0});
    open.append_point({100, 0});
    open.append_point({100, 100});
    BEZIERSEG b;
    b.p[0] = {100, 100};
    b.p[1] = {100, 200};
    b.p[2] = {0, 200};
    b.p[3] = {0, 100};
    open.append_bezier(b);
    d.reset();
    d.draw_path(open, pen(0), 1);
    EXPECT_EQ(d.log, (std::vector<std::string>{"polyline 2: 0,0 100,0 c1", "polyline 2: 100,0 100,100 c1",
                                               "bezier 4: 100,100 100,200 0,200 0,100 c1"}));
}

TEST(Paths, PathFillsByRowsAndSkipsAnOutlineOfNoLine) {
    PATH p;
    p.set_box(BOX(0, 0, 10, 4));
    GSTYLE filled;
    filled.init_fill(0, -1, 0xFF); // no line, solid fill
    RECORDDVC d;
    d.path(p, filled, 1);
    EXPECT_EQ(d.count("wide"), 0);
    EXPECT_EQ(d.count("fill_scan"), 1);
    EXPECT_EQ(rows_of(d), (std::set<int32_t>{0, 1, 2, 3, 4}));
}
