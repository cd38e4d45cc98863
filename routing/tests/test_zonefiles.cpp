// Zones in the layout and region files, read through routing's registration: the sample board
// with its zone reads back to the same bytes with the zone's references resolved, and zones go
// out to a region file and come back as they were.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "layout/designdoc.h"
#include "layout/objectlist.h"
#include "layout/regionfile.h"
#include "layout/tests/sample_board.h"
#include "platform/tests/scratch.h"
#include "routing/zone.h"

namespace {

// The zone on bottom copper with one island, a relief to the via and a track end.
LAYOUTOBJECT* make_sample_zone(PADREC* via, TRACK* track) {
    // The copper below is filled in by hand and the generator isn't run, so the file tests work on
    // known values and don't depend on how zones are generated.
    ZONE* zone = ZONE::ZONE_copy(nullptr);
    zone->layer = LAYER_BOTTOM_COPPER;
    zone->layers = LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_COPPER));
    zone->outline_path.set_box(BOX(2000000, 2000000, 4000000, 4000000));
    zone->flatten_outline();
    zone->set_net_name("GND=POWER");
    zone->set_zone_style("T10");
    zone->set_relief_style("T10");
    zone->clearance = 25400;
    zone->hatch_step = 50800;
    // Marks the hand-made islands and reliefs as the zone's current copper.
    zone->valid = 1;
    auto* island = new ISLAND(POLYGON::from_box(BOX(2100000, 2100000, 3900000, 3900000)));
    island->holes.insert(new POLYGON(POLYGON::from_box(BOX(3000000, 3000000, 3100000, 3100000))), -1);
    zone->islands.insert(island, -1);
    // The relief sits at (2500000, 2500000) and points to the via; the reading test later finds
    // the via by that x. The four spoke lengths differ, so each can be told from the others.
    zone->reliefs.insert(new RELIEF{2500000, 2500000, 10, 20, 30, 40, via, 0, 0}, -1);
    // The link goes both ways: the relief names the via, and the via lists the zone among its
    // attachments. The track below is tied in the same way.
    via->attach_zone(zone);
    zone->track_ends.insert(new TRACKEND{3000000, 2500000, track, 0, 0}, -1);
    track->attach_zone(zone);
    // Comes last, when the outline and the copper it may have to cover are in place.
    zone->get_bounds(zone->extent, BOUNDS_ALL);
    return zone;
}

int count_objects() {
    int n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++n;
    return n;
}

ZONE* first_zone() {
    // The list holds objects of several kinds, so the cast picks out the zones; the result is null
    // when there is none.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* z = dynamic_cast<ZONE*>(o)) return z;
    return nullptr;
}

class ZONEFILES : public SAMPLEDESIGN {
protected:
    void SetUp() override {
        SAMPLEDESIGN::SetUp();
        // The hook is global and must be set before build_sample_board runs, as that is where the
        // zone gets made. TearDown clears it, so later tests in the same program get their board
        // without a zone.
        sample_zone_maker = make_sample_zone;
    }
    void TearDown() override {
        sample_zone_maker = nullptr;
        SAMPLEDESIGN::TearDown();
    }
    DESIGNDOC doc;
};

} // namespace

TEST_F(ZONEFILES, TheSampleBoardWithItsZoneReadsBackToTheSameBytes) {
    const SAMPLEBOARD board = build_sample_board(cached(dil4(true)), false);
    // Without this check a board built with no zone could pass the rest of the test.
    ASSERT_NE(board.zone, nullptr);
    const std::vector<uint8_t> first = layout_bytes(doc);
    ASSERT_EQ(read_layout_bytes(doc, first), 1);
    EXPECT_EQ(count_objects(), 8);
    const std::vector<uint8_t> second = layout_bytes(doc);
    // The second writing comes from records the reader made. Equal size shows that reading
    // replaced the board in the list; had it added to it, the output would have grown. Bytes are
    // compared from this second writing on.
    EXPECT_EQ(second.size(), first.size());
    ASSERT_EQ(read_layout_bytes(doc, second), 1);
    EXPECT_EQ(layout_bytes(doc), second) << "write, read, write gives the same bytes";
}

TEST_F(ZONEFILES, TheZoneReferencesResolveToTheRecordsMadeFromThem) {
    build_sample_board(cached(dil4(true)), false);
    ASSERT_EQ(read_layout_bytes(doc, layout_bytes(doc)), 1);
    // Looked up afresh, because reading has replaced the objects that build_sample_board made.
    ZONE* zone = first_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->reliefs.count(), 1);
    PADREC* via = zone->reliefs[0]->pad;
    ASSERT_NE(via, nullptr);
    EXPECT_FALSE(via->is_owned());
    EXPECT_EQ(via->x, 2500000);
    ASSERT_NE(via->attachments, nullptr);
    EXPECT_EQ(via->attachments->object, zone);
    ASSERT_EQ(zone->track_ends.count(), 1);
    ASSERT_NE(zone->track_ends[0]->track, nullptr);
    // The track is known by its own first point, x 2500000, and not by the track end's point,
    // whose x is 3000000.
    EXPECT_EQ(zone->track_ends[0]->track->first().x, 2500000);
    ASSERT_EQ(zone->islands.count(), 1);
    EXPECT_EQ(zone->islands[0]->holes.count(), 1);
}

TEST_F(ZONEFILES, ZonesGoToARegionFileAndComeBack) {
    for (int32_t type : {ZONE_SOLID, ZONE_HALFTONE}) {
        ZONE* zone = ZONE::ZONE_copy(nullptr);
        zone->layer = type == ZONE_SOLID ? LAYER_BOTTOM_COPPER : LAYER_TOP_COPPER;
        zone->layers = LAYERSET(static_cast<uint32_t>(zone->layer));
        zone->zone_type = type;
        zone->isolate_tracks = 1;
        zone->set_net_name("GND");
        zone->set_zone_style("T10");
        zone->set_relief_style("T10");
        // Adding the type's number to the lower edge gives the two zones different outlines, so
        // one can't pass for the other.
        zone->outline_path.set_box(BOX(-2000000, -2000000 + type, 2000000, 2000000));
        zone->flatten_outline();
        zone->attach();
    }
    auto exported = [] {
        MEMSTREAM s;
        // The small box round the origin lies inside both outlines, so both zones are picked
        // although neither fits in it.
        EXPECT_TRUE(write_region_stream(s, BOX(-100, -100, 100, 100), nullptr));
        return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
    };
    const std::string first = exported();
    EXPECT_NE(first.find("ZONE BOT 00C0 \"T10\" 4 "), std::string::npos) << first;
    EXPECT_NE(first.find(" \"T10\" \"GND\" 25400 0\n"), std::string::npos) << first;
    EXPECT_NE(first.find("ZONE TOP 00C4 \"T10\" 4 "), std::string::npos) << first;
    // Emptied first, so the count of 2 below can come only from the file; zones left over would
    // make it 4.
    layout_clear(doc);
    const std::string path = scratch_dir() + "/zones.rgn";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Binary mode keeps the line ends as exported.
    std::ofstream(path, std::ios::binary) << first;
    ASSERT_TRUE(read_region_file(doc, path.c_str(), 1, nullptr));
    EXPECT_EQ(count_objects(), 2);
    EXPECT_EQ(exported(), first);
}
