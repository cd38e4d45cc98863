// Zone generation: the four steps on a job of obstacles made by hand (holes, reliefs, islands,
// labels), generation from a design (foreign and own copper, own tracks joining or isolated),
// the worker thread (its result installed by the message, a cancelled worker, a zone freed and
// the design cleared while the message waits), cutting and merging zones, the power plane, the
// zone's clause for the outside autorouter, and a picture of zones drawn (build/artifacts/routing/).
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "core/drawmode.h"
#include "core/memstream.h"
#include "forms/window.h"
#include "forms/windowclasses.h"
#include "layout/designdoc.h"
#include "layout/dsnwriter.h"
#include "layout/gbox.h"
#include "layout/graphicobject.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/obstacle.h"
#include "layout/padrec.h"
#include "layout/tests/design_fixture.h"
#include "output/bmpdvc.h"
#include "output/testdevices/filedevices.h"
#include "platform/platform_test.h"
#include "platform/winuser.h"
#include "routing/tests/mainwindow.h"
#include "routing/zone.h"
#include "routing/zonedone.h"
#include "routing/zonejob.h"
#include "routing/zonesettings.h"

namespace {

double area_of(const POLYGON& p) {
    double a = 0;
    for (int32_t i = 0; i < p.count(); ++i) {
        const POINT u = p.at(i), v = p.at(i + 1);
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::fabs(a) / 2;
}

// The copper area of a zone: islands less their holes.
double copper_area(const ZONE& zone) {
    double a = 0;
    for (int32_t i = 0; i < zone.islands.count(); ++i) {
        a += area_of(zone.islands[i]->outline);
        for (int32_t h = 0; h < zone.islands[i]->holes.count(); ++h)
            a -= area_of(*zone.islands[i]->holes[h]);
    }
    return a;
}

// A job over the box with the obstacles; reliefs name obstacles, track ends are points.
struct JOBCASE {
    BOX outline;
    std::vector<OBSTACLE*> obstacles;
    std::vector<int32_t> reliefs;
    std::vector<POINT> track_ends;
};

std::unique_ptr<ZONEJOB> run_job(const JOBCASE& c) {
    auto job = std::make_unique<ZONEJOB>();
    job->outline = POLYGON::from_box(c.outline);
    for (OBSTACLE* o : c.obstacles)
        job->obstacles.insert(o, -1);
    job->relief_obstacles = c.reliefs;
    job->track_end_points = c.track_ends;
    generate_zone_job(*job, nullptr);
    return job;
}

const BOX BOARD_BOX(0, 0, 1000000, 1000000);

} // namespace

TEST(ZoneJob, HolesIslandsReliefsAndLabels) {
    // No obstacles: one island, the outline itself.
    {
        auto job = run_job({BOARD_BOX, {}, {}, {}});
        ASSERT_TRUE(job->done);
        ASSERT_EQ(job->islands.count(), 1);
        EXPECT_EQ(area_of(job->islands[0]->outline), 1e12);
        EXPECT_EQ(job->islands[0]->holes.count(), 0);
    }
    // Two overlapping pads: one hole covering both.
    {
        auto job = run_job(
            {BOARD_BOX,
             {new CIRCLEOBSTACLE({400000, 500000}, 100000), new CIRCLEOBSTACLE({460000, 500000}, 100000)},
             {},
             {}});
        ASSERT_EQ(job->islands.count(), 1);
        ASSERT_EQ(job->islands[0]->holes.count(), 1);
        const POLYGON& hole = *job->islands[0]->holes[0];
        EXPECT_TRUE(hole.contains({350000, 500000}));
        EXPECT_TRUE(hole.contains({510000, 500000}));
    }
    // A free pad gets four spokes to its clearance ring and labels its island.
    {
        auto job = run_job({BOARD_BOX, {new CIRCLEOBSTACLE({500000, 500000}, 100000)}, {0}, {}});
        ASSERT_EQ(job->reliefs.size(), 1u);
        const RELIEFSPOKES& s = job->reliefs[0];
        EXPECT_EQ(s.x, 500000);
        EXPECT_EQ(s.y, 500000);
        EXPECT_EQ(s.left, 50000);
        EXPECT_EQ(s.right, 50000);
        EXPECT_EQ(s.down, 50000);
        EXPECT_EQ(s.up, 50000);
        EXPECT_EQ(s.label, 0);
        ASSERT_EQ(job->island_labels.size(), 1u);
        EXPECT_EQ(job->island_labels[0], 0);
    }
    // A spoke that would end inside another pad's ring is left out.
    {
        auto job = run_job(
            {BOARD_BOX,
             {new CIRCLEOBSTACLE({500000, 500000}, 100000), new RECTOBSTACLE({560000, 500000}, 40000, 40000)},
             {0},
             {}});
        const RELIEFSPOKES& s = job->reliefs[0];
        EXPECT_EQ(s.right, 0);
        EXPECT_EQ(s.left, 50000);
        EXPECT_EQ(s.up, 50000);
        EXPECT_EQ(s.label, 0);
    }
    // A pad whose ring lies inside a larger hole gets no spokes and joins no island.
    {
        auto job = run_job({BOARD_BOX,
                            {new CIRCLEOBSTACLE({500000, 500000}, 100000),
                             new RECTOBSTACLE({500000, 500000}, 300000, 300000)},
                            {0},
                            {}});
        const RELIEFSPOKES& s = job->reliefs[0];
        EXPECT_EQ(s.left + s.right + s.down + s.up, 0);
        EXPECT_EQ(s.label, -1);
        ASSERT_EQ(job->islands.count(), 1);
        EXPECT_EQ(job->islands[0]->holes.count(), 1) << "the nested ring is gone";
        EXPECT_EQ(job->island_labels[0], -1);
    }
    // An obstacle across the zone splits it in two islands; each track end labels its own,
    // and one inside a hole labels none.
    {
        auto job = run_job({BOARD_BOX,
                            {new RECTOBSTACLE({500000, 500000}, 100000, 1200000),
                             new CIRCLEOBSTACLE({200000, 200000}, 50000)},
                            {},
                            {{100000, 500000}, {900000, 500000}, {200000, 200000}}});
        ASSERT_EQ(job->islands.count(), 2);
        ASSERT_EQ(job->track_end_labels.size(), 3u);
        EXPECT_GE(job->track_end_labels[0], 0);
        EXPECT_GE(job->track_end_labels[1], 0);
        EXPECT_NE(job->track_end_labels[0], job->track_end_labels[1]);
        EXPECT_EQ(job->track_end_labels[2], -1);
        int holes = 0;
        for (int32_t i = 0; i < job->islands.count(); ++i)
            holes += job->islands[i]->holes.count();
        EXPECT_EQ(holes, 1) << "the pad's hole goes to the island around it";
    }
    // An obstacle covering the whole outline removes every island.
    {
        auto job = run_job({BOARD_BOX, {new RECTOBSTACLE({500000, 500000}, 2000000, 2000000)}, {}, {}});
        EXPECT_TRUE(job->done);
        EXPECT_EQ(job->islands.count(), 0);
    }
    // Cancelled before it runs: not done and no copper.
    {
        auto job = std::make_unique<ZONEJOB>();
        job->outline = POLYGON::from_box(BOARD_BOX);
        job->obstacles.insert(new CIRCLEOBSTACLE({500000, 500000}, 100000), -1);
        job->cancel = true;
        generate_zone_job(*job, nullptr);
        EXPECT_FALSE(job->done);
        EXPECT_EQ(job->islands.count(), 0);
    }
}

namespace {

// The main window: hands the zones' messages to the installer, as the frame does.
class ZONEMAIN : public TESTMAINWINDOW {
public:
    ZONEMAIN() : TESTMAINWINDOW(WS_OVERLAPPEDWINDOW) {}
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == ZONE_DONE_MESSAGE) {
            const auto* done = reinterpret_cast<const ZONEDONE*>(wparam);
            answers.push_back(zone_generation_done(*done));
            nets.emplace_back(done->net);
            return 0;
        }
        return WINDOW::handle_message(window, message, wparam, lparam);
    }
    // Waits until a zone message is queued (true) or a second has passed.
    // The worker's answer, waited for long enough for a slow (instrumented, busy) machine.
    bool wait_for_message() {
        for (int i = 0; i < 12000; ++i) {
            MSG m;
            if (PeekMessage(&m, hwnd, ZONE_DONE_MESSAGE, ZONE_DONE_MESSAGE, PM_NOREMOVE)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<int> answers;
    std::vector<std::string> nets;
};

class ZONEGEN : public DESIGN {
protected:
    void SetUp() override {
        DESIGN::SetUp();
        saved_ = zone_settings;
        a_ = net_table.intern("A");
        b_ = net_table.intern("B");
    }
    void TearDown() override {
        zone_stop_all_workers();
        platform_test::pump_messages();
        zone_settings = saved_;
        DESIGN::TearDown();
    }
    // A zone of net A (pen T10) over the box on bottom copper, attached.
    static ZONE* zone_over(const BOX& box, const char* net = "A", int32_t type = ZONE_SOLID) {
        PATH path;
        path.set_box(box);
        auto* zone = new ZONE(LAYER_BOTTOM_COPPER, path, type, net, "T10", 0);
        zone->attach();
        return zone;
    }
    static void update(ZONE* zone) {
        BOX erase, redraw;
        zone->update_after_change(erase, redraw);
    }

    ZONESETTINGS saved_;
    DESIGNDOC doc_;
    NET a_ = nullptr, b_ = nullptr;
};

} // namespace

TEST_F(ZONEGEN, ForeignCopperIsCutOutAndOwnCopperJoins) {
    ZONE* zone = zone_over(BOX(0, 0, 2000000, 2000000));
    EXPECT_EQ(zone->generate_pending, 1);
    EXPECT_EQ(zone->valid, 0);
    zone->regenerate(ZONE_QUIET);
    ASSERT_EQ(zone->valid, 1);
    ASSERT_EQ(zone->islands.count(), 1) << "no obstacles: the outline";
    EXPECT_EQ(copper_area(*zone), area_of(zone->outline));

    // Two foreign vias close together: one hole. An own via: joined, and its track end too.
    free_pad(500000, 500000, 2, LAYERSET_ALL_COPPER, b_);
    free_pad(580000, 500000, 2, LAYERSET_ALL_COPPER, b_);
    PADREC* own = free_pad(1500000, 1500000, 2, LAYERSET_ALL_COPPER, a_);
    TRACK* t = track(LAYER_BOTTOM_COPPER, {{1200000, 1200000}, {1200000, 2500000}}, a_);
    zone->regenerate(ZONE_QUIET);
    ASSERT_EQ(zone->valid, 1);
    ASSERT_EQ(zone->islands.count(), 1);
    ASSERT_EQ(zone->island_holes.count(), 2) << "the merged foreign hole and the own via's joint";
    ASSERT_EQ(zone->reliefs.count(), 1);
    EXPECT_EQ(zone->reliefs[0]->pad, own);
    EXPECT_EQ(zone->reliefs[0]->index, zone->island_labels[0]);
    ASSERT_EQ(zone->track_ends.count(), 1) << "only the end inside the outline";
    EXPECT_EQ(zone->track_ends[0]->track, t);
    EXPECT_EQ(zone->track_ends[0]->label, zone->island_labels[0]);
    PTRARRAY pads, tracks;
    zone->trace_from_pad(own, pads, tracks);
    EXPECT_EQ(tracks.count(), 1) << "the tracer goes from the via through the island to the track";

    // Isolated, the own track is cut out like a foreign one: it crosses the edge, so it
    // notches the island instead of making a hole.
    const double joined = copper_area(*zone);
    zone->isolate_tracks = 1;
    zone->regenerate(ZONE_QUIET);
    EXPECT_EQ(zone->track_ends.count(), 0);
    EXPECT_EQ(zone->island_holes.count(), 2);
    ASSERT_EQ(zone->islands.count(), 1);
    EXPECT_FALSE(zone->islands[0]->outline.contains({1200000, 1800000}));
    EXPECT_LT(copper_area(*zone), joined);

    // Invalidating drops the copper and the pads' attachments; cut-out and half-tone zones
    // are never generated and always valid.
    zone->invalidate();
    EXPECT_EQ(zone->valid, 0);
    EXPECT_EQ(zone->reliefs.count(), 0);
    ZONE* keepout = zone_over(BOX(0, 0, 100000, 100000), "", ZONE_CUTOUT);
    EXPECT_EQ(keepout->valid, 1);
    keepout->regenerate(ZONE_QUIET);
    EXPECT_EQ(keepout->valid, 1);
    EXPECT_EQ(keepout->islands.count(), 0);
}

TEST_F(ZONEGEN, AZoneWithoutANetConnectsNoFreeViaButKeepsClearOfIt) {
    ZONE* zone = zone_over(BOX(0, 0, 2000000, 2000000), "");
    free_pad(1000000, 1000000, 2, LAYERSET_ALL_COPPER, a_);
    zone->regenerate(ZONE_QUIET);
    EXPECT_EQ(zone->reliefs.count(), 0);
    EXPECT_EQ(zone->island_holes.count(), 1);
}

TEST_F(ZONEGEN, TheWorkerResultIsInstalledWhenItsMessageArrives) {
    ZONEMAIN main;
    zone_settings.background_threshold = 1;
    ZONE* zone = zone_over(BOX(0, 0, 2000000, 2000000));
    free_pad(500000, 500000, 2, LAYERSET_ALL_COPPER, b_);
    update(zone);
    ASSERT_TRUE(zone->worker_running()) << "one obstacle reaches the threshold of 1";
    EXPECT_EQ(zone->generate_pending, 0);
    EXPECT_EQ(zone->valid, 0) << "nothing is installed before the message";
    ASSERT_TRUE(main.wait_for_message());
    EXPECT_EQ(zone->valid, 0);
    platform_test::pump_messages();
    ASSERT_EQ(main.answers, std::vector<int>{1});
    EXPECT_EQ(main.nets, std::vector<std::string>{"A"});
    EXPECT_FALSE(zone->worker_running());
    EXPECT_EQ(zone->valid, 1);
    EXPECT_EQ(zone->island_holes.count(), 1);

    // While regenerating, the previous islands are kept for drawing.
    zone->regenerate(ZONE_BACKGROUND);
    ASSERT_TRUE(zone->worker_running());
    EXPECT_EQ(zone->previous_islands.count(), 1);
    EXPECT_EQ(zone->islands.count(), 0);
    ASSERT_TRUE(main.wait_for_message());
    platform_test::pump_messages();
    EXPECT_EQ(zone->valid, 1);
    EXPECT_EQ(zone->previous_islands.count(), 0);

    // Threshold 0: never the worker.
    zone_settings.background_threshold = 0;
    zone->regenerate(ZONE_BACKGROUND);
    EXPECT_FALSE(zone->worker_running());
    EXPECT_EQ(zone->valid, 1);
}

TEST_F(ZONEGEN, ACancelledOrOrphanedWorkerInstallsNothing) {
    ZONEMAIN main;
    zone_settings.background_threshold = 1;
    for (int i = 0; i < 400; ++i)
        free_pad(100000 + (i % 20) * 90000, 100000 + (i / 20) * 90000, 2, LAYERSET_ALL_COPPER, b_);

    // Cancelled: the worker is joined at once and whatever it posted is dropped.
    ZONE* zone = zone_over(BOX(0, 0, 2000000, 2000000));
    zone->regenerate(ZONE_BACKGROUND);
    ASSERT_TRUE(zone->worker_running());
    zone->invalidate();
    EXPECT_FALSE(zone->worker_running());
    EXPECT_EQ(zone->valid, 0);
    platform_test::pump_messages();
    for (int answer : main.answers)
        EXPECT_EQ(answer, 0);

    // Freed while its message waits.
    main.answers.clear();
    zone->regenerate(ZONE_BACKGROUND);
    ASSERT_TRUE(main.wait_for_message());
    zone->detach();
    object_list.free_deleted();
    platform_test::pump_messages();
    EXPECT_EQ(main.answers, std::vector<int>{0});

    // The design cleared while the message waits.
    main.answers.clear();
    ZONE* other = zone_over(BOX(0, 0, 2000000, 2000000));
    other->regenerate(ZONE_BACKGROUND);
    ASSERT_TRUE(main.wait_for_message());
    layout_clear(doc_);
    platform_test::pump_messages();
    EXPECT_EQ(main.answers, std::vector<int>{0});

    // The design cleared while the worker still runs: it is stopped first. Clearing dropped
    // the nets, so the pads take them afresh.
    b_ = net_table.intern("B");
    for (int i = 0; i < 400; ++i)
        free_pad(100000 + (i % 20) * 90000, 100000 + (i / 20) * 90000, 2, LAYERSET_ALL_COPPER, b_);
    main.answers.clear();
    zone_over(BOX(0, 0, 2000000, 2000000))->regenerate(ZONE_BACKGROUND);
    layout_clear(doc_);
    platform_test::pump_messages();
    for (int answer : main.answers)
        EXPECT_EQ(answer, 0);
}

TEST_F(ZONEGEN, SplittingCuttingOutAndMerging) {
    ZONE* zone = zone_over(BOX(0, 0, 2000000, 1000000));
    zone->clearance = 12345;
    PTRARRAY pieces;
    // A polygon inside: a cut-out, and the zone stays.
    EXPECT_EQ(
        zone->split_by_polygon(zone->layers, POLYGON::from_box(BOX(100000, 100000, 200000, 200000)), pieces),
        1);
    EXPECT_EQ(pieces.count(), 0);
    EXPECT_EQ(zone->cutouts.count(), 1);
    EXPECT_EQ(zone->zone_scratch, 0);
    // A second cut-out overlapping the first becomes one with it.
    zone->add_cutout(POLYGON::from_box(BOX(150000, 150000, 300000, 300000)));
    ASSERT_EQ(zone->cutouts.count(), 1);
    EXPECT_EQ(area_of(*zone->cutouts[0]), 100000.0 * 100000 + 150000.0 * 150000 - 50000.0 * 50000);

    // A polygon across: two zones with the same settings, each to be generated; the old one goes.
    EXPECT_EQ(zone->split_by_polygon(zone->layers, POLYGON::from_box(BOX(900000, -100000, 1100000, 1100000)),
                                     pieces),
              1);
    ASSERT_EQ(pieces.count(), 2);
    EXPECT_EQ(zone->zone_scratch, 1);
    double total = 0;
    for (int32_t i = 0; i < pieces.count(); ++i) {
        auto* piece = static_cast<ZONE*>(pieces.at(i));
        EXPECT_STREQ(piece->net_name, "A");
        EXPECT_EQ(piece->clearance, 12345);
        EXPECT_EQ(piece->generate_pending, 1);
        total += area_of(piece->outline);
    }
    EXPECT_EQ(total, 2000000.0 * 1000000 - 200000.0 * 1000000);
    auto* left = static_cast<ZONE*>(pieces.at(0));
    auto* right = static_cast<ZONE*>(pieces.at(1));
    EXPECT_EQ(left->cutouts.count() + right->cutouts.count(), 1) << "the cut-out goes with its piece";
    left->attach();
    right->attach();

    // Merging two overlapping zones: the other takes the union, this one goes.
    ZONE* a = zone_over(BOX(0, 2000000, 1000000, 3000000));
    ZONE* b = zone_over(BOX(500000, 2500000, 1500000, 3500000));
    EXPECT_EQ(a->merge_with(a->layers, POLYGON::from_box(BOX(0, 0, 1, 1)), b), 1);
    EXPECT_EQ(a->zone_scratch, 1);
    EXPECT_EQ(area_of(b->outline), 2e12 - 0.25e12);
    EXPECT_EQ(b->valid, 0);
    // Disjoint zones are not merged.
    ZONE* c = zone_over(BOX(5000000, 5000000, 6000000, 6000000));
    EXPECT_EQ(b->merge_with(b->layers, POLYGON::from_box(BOX(0, 0, 1, 1)), c), 1);
    EXPECT_EQ(b->zone_scratch, 0);
    EXPECT_EQ(area_of(c->outline), 1e12);
}

TEST_F(ZONEGEN, APowerPlaneNeedsAClosedBoardOutlineAndOneLayerOfItsOwn) {
    EXPECT_EQ(create_power_plane(LAYER_BOTTOM_COPPER, "A", "T10"), nullptr) << "no board outline";
    EXPECT_EQ(object_list.head(), nullptr);
    (new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_BOARD_EDGE)),
                       new GBOX(BOX(0, 0, 3000000, 2000000), nullptr)))
        ->attach();
    ZONE* plane = create_power_plane(LAYER_BOTTOM_COPPER, "GND", "T10");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->power_plane, 1);
    EXPECT_EQ(plane->zone_type, ZONE_SOLID);
    EXPECT_STREQ(plane->net_name, "GND");
    EXPECT_EQ(plane->generate_pending, 1);
    EXPECT_EQ(area_of(plane->outline), 6e12);
    EXPECT_EQ(power_plane_on_layer(LAYER_BOTTOM_COPPER), 1);
    EXPECT_EQ(power_plane_on_layer(LAYER_TOP_COPPER), 0);
}

TEST_F(ZONEGEN, TheZoneWritesItsPlaneWithTheWindowsOfItsObstacles) {
    ZONE* zone = zone_over(BOX(0, 0, 1000000, 1000000), "GND=POWER");
    zone->clearance = 0;
    // A cut-out zone crossing it: a window; another layer's zone: none.
    zone_over(BOX(900000, 0, 1100000, 100000), "", ZONE_CUTOUT)->clearance = 0;
    PATH path;
    path.set_box(BOX(0, 0, 100, 100));
    (new ZONE(LAYER_TOP_COPPER, path, ZONE_CUTOUT, "", "T10", 0))->attach();
    MEMSTREAM out;
    DSNWRITER writer(out);
    zone->write_dsn_structure(writer);
    const std::string text(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size()));
    EXPECT_EQ(text.rfind("(plane \"GND\"\n", 0), 0u) << text;
    EXPECT_NE(text.find(" (polygon BOT 0.25400 "), std::string::npos) << text;
    EXPECT_EQ(text.find("(window"), text.rfind("(window")) << text;
    EXPECT_NE(text.find(" (window (polygon BOT 0.25400 "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), ")\n");
    // Other types write nothing.
    ZONE* hatched = zone_over(BOX(0, 0, 10, 10), "", ZONE_POLYGON);
    MEMSTREAM none;
    DSNWRITER w2(none);
    hatched->write_dsn_structure(w2);
    EXPECT_EQ(none.size(), 0);
}

TEST_F(ZONEGEN, TheCopperDrawsAsGenerated) {
    // A solid zone with two foreign vias merged into one hole and an own via joined; a hatched
    // zone around a foreign via; a cut-out zone and a half-tone zone, never generated.
    free_pad(500000, 1000000, 2, LAYERSET_ALL_COPPER, b_);
    free_pad(600000, 1000000, 2, LAYERSET_ALL_COPPER, b_);
    free_pad(1400000, 1000000, 2, LAYERSET_ALL_COPPER, a_);
    free_pad(3200000, 1000000, 2, LAYERSET_ALL_COPPER, b_);
    ZONE* solid = zone_over(BOX(0, 0, 2000000, 2000000));
    ZONE* hatched = zone_over(BOX(2200000, 0, 4200000, 2000000));
    hatched->zone_type = ZONE_HATCHED;
    hatched->hatch_step = 63500;
    solid->regenerate(ZONE_QUIET);
    hatched->regenerate(ZONE_QUIET);
    ASSERT_EQ(solid->valid, 1);
    ASSERT_EQ(hatched->valid, 1);
    ZONE* keepout = zone_over(BOX(0, 2200000, 2000000, 3200000), "", ZONE_CUTOUT);
    ZONE* halftone = zone_over(BOX(2200000, 2200000, 4200000, 3200000), "", ZONE_HALFTONE);

    const std::string bmp_path = artifact("zones.bmp");
    {
        BMPDVC bmp(bmp_path.c_str(), 0, 32, 0x000000, INCH, 200);
        render(bmp, BOX(-100000, -100000, 4300000, 3300000), {0, 0}, [&](DVC& d) {
            for (ZONE* z : {solid, hatched, keepout, halftone})
                z->draw_fill_pass(d, DRAW_NORMAL);
        });
    }
    QImage image(QString::fromStdString(bmp_path));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString::fromStdString(artifact("zones.png"))));
    // Copper where the solid zone is filled, none in the middle of the merged hole.
    auto pixel = [&](POINT world) {
        const int x = static_cast<int>((world.x + 100000) / (INCH / 200));
        const int y = image.height() - 1 - static_cast<int>((world.y + 100000) / (INCH / 200));
        return image.pixel(x, y) & 0xFFFFFF;
    };
    EXPECT_NE(pixel({1000000, 500000}), 0u) << "filled copper";
    EXPECT_EQ(pixel({550000, 1000000}), 0u) << "the merged hole";
}
