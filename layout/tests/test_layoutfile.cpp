/*
 * Checks that layout files and snapshots come back from writing and reading as they were, that
 * older formats are still read, and that foreign, newer or damaged files are refused. Each test
 * starts from a sample board in the shared stores for objects, copper, connections, nets and
 * strategies. Writing turns those stores into bytes, and reading replaces what they hold, so a
 * test takes its bytes first and afterwards looks records up again instead of using pointers from
 * before. ALERTS catches the warnings that a refusal shows, while OLDFILE and old_board supply
 * input in older formats.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/layoutreader.h"
#include "layout/layoutwriter.h"
#include "layout/tests/filebytes.h"
#include "layout/tests/sample_board.h"
#include "layout/tracestyle.h"

namespace {

using BYTES = std::vector<uint8_t>;

// The warning boxes shown while it lives.
class ALERTS : public UIHOOKS {
public:
    // The hooks are global, so the previous ones are kept here for the destructor. The string
    // table is pointed at the program's library because tests look for pieces of the real warning
    // texts.
    ALERTS() : old_(set_ui_hooks(this)) { strtable_set_module(program_library()); }
    ~ALERTS() override {
        set_ui_hooks(old_);
        strtable_set_module(nullptr);
    }
    // The text is copied into a string, so it can be examined after the caller's buffer is gone.
    void alert_warning(const char* text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;

private:
    UIHOOKS* old_;
};

// Reads four bytes, lowest first, without relying on the host's byte order. The top byte is
// widened as unsigned because shifting a value of 128 or more into the sign bit of an int is to be
// avoided; FF FF FF FF gives -1.
int32_t le32(const BYTES& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}

int32_t count_objects() {
    int32_t n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++n;
    return n;
}

// Pads that belong to an owner are passed over: the negated test adds 1 for a free pad and 0 for
// an owned one.
int32_t count_free_pads() {
    int32_t n = 0;
    copper_store.for_each_pad([&](PADREC* p) { n += !p->is_owned(); });
    return n;
}

int32_t count_tracks() {
    int32_t n = 0;
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK*) { ++n; });
    return n;
}

// Builds the sample board before each test, after the base fixture has set up its own state. The
// doc member carries the file name and settings, while the board itself lives in the shared
// stores.
class LAYOUTFILE : public SAMPLEDESIGN {
protected:
    void SetUp() override {
        SAMPLEDESIGN::SetUp();
        PACKAGE* p = cached(dil4(true));
        board = build_sample_board(p);
    }

    BYTES write_file() { return layout_bytes(doc); }
    int read_file(const BYTES& bytes) { return read_layout_bytes(doc, bytes); }
    // The design is cleared: nothing but the two reserved nets.
    static void expect_cleared() {
        EXPECT_EQ(count_objects(), 0);
        EXPECT_EQ(count_free_pads(), 0);
        EXPECT_EQ(count_tracks(), 0);
        EXPECT_EQ(connection_list.count(), 0);
        EXPECT_EQ(netlist_parts.count(), 0);
        EXPECT_EQ(package_cache.count(), 0);
        EXPECT_EQ(net_table.count(), 2);
    }

    DESIGNDOC doc;
    SAMPLEBOARD board;
};

} // namespace

// The first write still counts the unstored marker, so the second file is two bytes shorter. Only
// from the second file on must write, read and write give identical bytes.
TEST_F(LAYOUTFILE, ABoardWithEveryRecordReadsBackToTheSameBytes) {
    const int32_t connections = connection_list.count();
    ASSERT_GT(connections, 0);
    const int32_t tracks = count_tracks();
    const BYTES first = write_file();
    ASSERT_GT(first.size(), 128u);
    // Fifteen characters, the 0x1A byte and a zero make up the 17 bytes compared.
    EXPECT_EQ(std::memcmp(first.data(), "PCB LAYOUT FILE\x1A\0", 17), 0);
    // The version follows with its low byte first: 94 + 2 * 256 = 606. Byte 20 holds the format
    // offset, here 60.
    EXPECT_EQ(first[17], 94);
    EXPECT_EQ(first[18], 2);
    EXPECT_EQ(first[19], 0x20);
    EXPECT_EQ(first[20], 60);
    EXPECT_EQ(le32(first, 21), 1) << "unit factor";

    ASSERT_EQ(read_file(first), 1);
    EXPECT_EQ(doc.loaded_from_file, 1);
    // Seven objects: the unstored marker is gone (the zone is routing's, read in its tests).
    EXPECT_EQ(count_objects(), 7) << "the unstored marker is gone";
    EXPECT_EQ(count_free_pads(), 3);
    EXPECT_EQ(count_tracks(), tracks);
    EXPECT_EQ(connection_list.count(), connections);
    EXPECT_EQ(netlist_parts.count(), 2);
    EXPECT_EQ(unplaced_parts.count(), 1);
    EXPECT_EQ(gate_records.count(), 1);
    EXPECT_STREQ(design_notes.value("CADCAM"), "layers=1,2");
    ASSERT_NE(strategy_table.find_strategy("POWER"), nullptr);
    EXPECT_EQ(strategy_table.find_strategy("POWER")->clearance[CLEAR_PAD_TRACK], 30480);

    const BYTES second = write_file();
    // The marker's two bytes (254 and its trailer) are all that the second file lacks.
    ASSERT_EQ(second.size(), first.size() - 2);
    EXPECT_EQ(read_file(second), 1);
    EXPECT_EQ(write_file(), second) << "write, read, write gives the same bytes";
}

TEST_F(LAYOUTFILE, ReferencesResolveToTheRecordsMadeFromThem) {
    ASSERT_EQ(read_file(write_file()), 1);
    COMPONENT* loose = nullptr;
    // The cast relies on R7 being the reference of a component, since has_reference is asked of
    // any layout object.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->has_reference("R7")) loose = static_cast<COMPONENT*>(o);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->locked, 1);
    // The owned track points at the component read from the owner's record.
    int owned = 0;
    copper_store.for_each_track(LAYER_BOTTOM_COPPER, [&](TRACK* t) {
        if (t->owner == nullptr) return;
        ++owned;
        EXPECT_EQ(t->owner, loose);
        EXPECT_EQ(t->start_radius, 12700);
        EXPECT_EQ(t->end_link, 3);
        EXPECT_NE(t->flags & TRACK_AUTOROUTED, 0u);
    });
    // Without this count the test would pass if no owned track had been read, as the checks above
    // would never run.
    EXPECT_EQ(owned, 1);
    // A connection's pads are the pins and vias of its references, at their places.
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        const CONNECTION* c = connection_list.at(i);
        ASSERT_NE(c->end_a, nullptr);
        EXPECT_EQ(c->point_a, c->end_a->centre());
        EXPECT_EQ(c->point_b, c->end_b->centre());
    }
}

TEST_F(LAYOUTFILE, AnEmptyDesignWritesEmptySections) {
    layout_clear(doc);
    const BYTES b = write_file();
    // ... objects: 255; pads: 0; 22 track lists: 0; strategies: 0; connections: 0.
    const size_t tail = 1 + 4 + 22 * 4 + 4 + 4;
    // The sizes are unsigned, so a shorter file would make the subtraction below wrap round to a
    // huge index.
    ASSERT_GT(b.size(), tail);
    const size_t at = b.size() - tail;
    EXPECT_EQ(b[at], 255);
    for (size_t k = at + 1; k < b.size(); ++k)
        EXPECT_EQ(b[k], 0) << k;
}

TEST_F(LAYOUTFILE, TheHeaderAndTheFormatAreChecked) {
    const BYTES good = write_file();
    struct CASE {
        const char* why;
        const char* header; // 17 bytes; null keeps the file's
        int16_t version;
        uint8_t offset;
        int ok;
        const char* warning; // a piece of the warning shown, null for none
    } cases[] = {
        {"lower case is the same header", "pcb layout file\x1A", 606, 60, 1, nullptr},
        {"a newer offset", nullptr, 606, 61, 0, "6.61"},
        {"a newer version", nullptr, 700, 60, 0, "6.60"},
        {"a foreign header", "PCB LAYOUT FILX\x1A", 606, 60, 0, "x.LYT"},
    };
    for (const CASE& c : cases) {
        BYTES b = good;
        // Sixteen bytes are replaced, the 0x1A included; the zero at byte 16 stays as the file had
        // it.
        if (c.header) std::memcpy(b.data(), c.header, 16);
        b[17] = static_cast<uint8_t>(c.version & 0xFF);
        b[18] = static_cast<uint8_t>(c.version >> 8);
        b[20] = c.offset;
        // Made anew for each case, so that the count below covers this case's warnings alone.
        ALERTS alerts;
        std::strcpy(doc.file_name, "x.LYT");
        EXPECT_EQ(read_file(b), c.ok) << c.why;
        // The first case loads the whole board, so the refusal in the second shows that a failed
        // format check also clears a design that was there before.
        if (!c.ok) expect_cleared();
        if (c.warning == nullptr) {
            EXPECT_TRUE(alerts.shown.empty()) << c.why;
        } else {
            ASSERT_EQ(alerts.shown.size(), 1u) << c.why;
            EXPECT_NE(alerts.shown[0].find(c.warning), std::string::npos) << alerts.shown[0];
        }
    }
    // A format is the base of the version plus the offset byte: version 350 with offset 10 is
    // format 310, and 606 with offset 60 is 660. Version 401 still counts from 300; the 400 base
    // starts at 402.
    EXPECT_EQ(layout_format_base(350) + 10, 310);
    EXPECT_EQ(layout_format_base(401), 300);
    EXPECT_EQ(layout_format_base(402), 400);
    EXPECT_EQ(layout_format_base(606), 600);
}

TEST_F(LAYOUTFILE, ADamagedFileIsRefusedAndLeavesTheDesignCleared) {
    const BYTES good = write_file();
    BYTES cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    ALERTS alerts;
    std::strcpy(doc.file_name, "cut.LYT");
    EXPECT_EQ(read_file(cut), 0);
    expect_cleared();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("cut.LYT is damaged"), std::string::npos) << alerts.shown[0];
}

TEST_F(LAYOUTFILE, EveryPrefixAndFlippedByteIsRefusedCleanlyOrReadWhole) {
    const BYTES good = write_file();
    // Collects the warnings of the many refusals below; their number and wording are not checked
    // here.
    ALERTS alerts;
    // Every truncated prefix: never a crash, and a refusal leaves nothing behind.
    for (size_t n = 0; n < good.size(); n += (n < 400 ? 1 : 7)) {
        BYTES cut(good.begin(), good.begin() + static_cast<long>(n));
        if (read_file(cut) == 0) {
            ASSERT_EQ(count_objects(), 0) << n;
            ASSERT_EQ(count_tracks(), 0) << n;
            ASSERT_EQ(connection_list.count(), 0) << n;
        }
    }
    // Flipped bytes at spread positions, several values each.
    for (size_t at = 0; at < good.size(); at += 3)
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            // A fresh copy each time, so exactly one byte differs from the good file. At byte 18,
            // the high byte of the version, the value 2 becomes 3, 130 and 253 in turn.
            BYTES b = good;
            b[at] ^= mask;
            if (read_file(b) == 0) {
                ASSERT_EQ(count_objects(), 0) << at;
                ASSERT_EQ(count_free_pads(), 0) << at;
            } else {
                // A design that was read can be written again.
                MEMSTREAM s;
                s.set_flags(STREAM_PORTABLE);
                // The result is not checked, since a changed design may be one the writer refuses;
                // the point is that writing comes to its end.
                layout_write(doc, s);
            }
        }
}

// Writes the design to four streams in selection mode, clears it and reads it back with one
// reader. One object and one free pad are tagged beforehand, and exactly one of each must be
// tagged afterwards.
TEST_F(LAYOUTFILE, ASnapshotKeepsTagsAndFullRecordState) {
    board.loose->tag();
    board.via->set_tagged(1);
    LAYOUTWRITER writer(doc);
    MEMSTREAM parts[4];
    for (MEMSTREAM& p : parts)
        p.set_flags(STREAM_SELECTION);
    // Settings and strategies share the first stream, so they must be read back in this same
    // order.
    ASSERT_TRUE(writer.write_settings(parts[0]) && writer.write_strategies(parts[0]) &&
                writer.write_objects(parts[1]) && writer.write_copper(parts[2]) &&
                writer.write_connections(parts[3]));
    layout_clear(doc);
    LAYOUTREADER reader(doc, LAYOUT_FORMAT);
    for (MEMSTREAM& p : parts)
        p.rewind();
    // The reads run inside a trap, where 0 means that none of them raised an error. finish comes
    // last, once every section has been read.
    ASSERT_EQ(trap_run([&] {
                  reader.read_settings(parts[0]);
                  reader.read_strategies(parts[0]);
                  reader.read_objects(parts[1]);
                  reader.read_copper(parts[2]);
                  reader.read_connections(parts[3]);
                  reader.finish();
              }),
              0)
        << ERRORTRAP::message();
    int tagged_objects = 0, tagged_pads = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        tagged_objects += o->tagged != 0;
    copper_store.for_each_pad([&](PADREC* p) { tagged_pads += !p->is_owned() && p->is_tagged(); });
    EXPECT_EQ(tagged_objects, 1);
    EXPECT_EQ(tagged_pads, 1);
}

namespace {
// A layout file of an older format, put together field by field.
class OLDFILE : public FILEBYTES {
public:
    // Lays out the first 21 bytes as in a current file. Version 350 has the base 300, so format
    // 304 is stored as offset 4 and 310 as offset 10.
    explicit OLDFILE(int format) : format_(format) {
        text("PCB LAYOUT FILE\x1A");
        u8(0);
        i16(350);
        u8(0x20);
        u8(static_cast<uint8_t>(format - 300));
    }
    // A layer set: the range of two old layer codes up to format 304.
    void layers(int32_t value, uint8_t old_first, uint8_t old_last) {
        // The two forms differ in length, two bytes against four, so a wrong choice here would
        // shift every field that follows.
        if (format_ <= 304) {
            u8(old_first);
            u8(old_last);
        } else {
            i32(value);
        }
    }
    // A pad record with the net, its flags byte as given.
    void pad(int32_t x, int32_t y, uint8_t flag_bits, const char* net) {
        layers(static_cast<int32_t>(LAYERSET_ALL_COPPER), 0, 9);
        i16(0);
        u8(flag_bits);
        i32(x);
        i32(y);
        i16(0);
        i16(0);
        i32(1);
        str(net);
    }

private:
    int format_;
};

// The order of calls is the file's layout: header and settings, styles, parts, objects, pads,
// track lists, strategies, connections. The format decides the length of some fields, so a field
// added or left out in one place misaligns all the rest.
BYTES old_board(int format) {
    OLDFILE f(format);
    f.i32(1);
    for (int32_t v : {-1000000, -1000000, 1000000, 1000000, 2540, 5080})
        f.i32(v);
    for (int32_t clearance : {30480, 35560, 40640})
        f.i32(clearance);
    f.i32(99999); // a pitch word these formats do not use
    f.str("T10");
    f.str("RELIEF");
    f.i16(1); // the layer count flag: 12 track lists in the oldest files
    // The header block is filled with zeros to 128 bytes; the style text starts right after it.
    while (f.bytes.size() < 128)
        f.u8(0);
    f.text(";PS\nC60,CPAD,60th,60th,30th,10th,30th\n*\n;TS\nT10,10th\n*\n");
    f.text("\xFE\xFF");
    f.u8(0);
    f.text("\xFE\xFF");
    f.u8(0);
    f.i32(1); // one netlist part, without a device, rows or properties
    f.str("R1");
    f.str("1k");
    f.str("");
    f.i32(0);
    for (int32_t x : {0, 500000}) { // two free pad objects on GND
        f.u8(2);
        f.pad(x, 0, 0x2, "GND");
        f.str("1");
    }
    // 255 ends the objects, whereas the pads and each track list end with a 32-bit zero.
    f.u8(255);
    f.i32(44); // a via
    f.pad(250000, 250000, 0x2, "GND");
    f.i32(0);
    const int lists = format <= 304 ? 12 : 20;
    const int track_list = 0;
    for (int list = 0; list < lists; ++list) {
        // The track goes before the zero that ends list 0, the list read into the top copper
        // store.
        if (list == track_list) {
            TRACKFIELDS t;
            t.start_bound = 1;
            t.vertices = {{0, 0}, {250000, 250000}};
            t.net = "GND";
            track_record(f, t, format);
        }
        f.i32(0);
    }
    f.i32(1); // one strategy
    // Up to format 306 the name fills a fixed field of 256 bytes; format 310 takes the string
    // form.
    if (format <= 306) {
        f.field("POWER", 256);
    } else {
        f.str("POWER");
    }
    f.str("T10");
    f.str("C60");
    for (int16_t w : {0, 1, 0, 0, 0})
        f.i16(w);
    for (int pair = 0; pair < 4; ++pair) {
        f.u8(0);
        f.i32(0);
        f.layers(LAYER_TOP_COPPER, 0, 0);
        f.layers(LAYER_BOTTOM_COPPER, 9, 9);
    }
    f.str("");
    f.i32(1); // one connection, which these formats rebuild from the nets
    if (format < 305)
        for (int k = 0; k < 4; ++k)
            f.u8(0);
    f.i32(0);
    f.i32(1);
    f.u8(0);
    return f.bytes;
}
} // namespace

// 304 and 310 lie on either side of the changes in layer sets, track lists, strategy names and
// connections, so both branches of old_board are read.
TEST_F(LAYOUTFILE, OlderFormatsReadTheirOwnFields) {
    for (int format : {304, 310}) {
        ASSERT_EQ(read_file(old_board(format)), 1) << format << ": " << ERRORTRAP::message();
        // The pitch word of 99999 in the file must be ignored in favour of the default.
        EXPECT_EQ(routing_grid_pitch, DEFAULT_ROUTING_GRID) << format;
        EXPECT_EQ(design_rule_defaults[0], 30480) << format;
        EXPECT_EQ(design_rule_defaults[2], 40640) << format;
        EXPECT_EQ(doc.grid_origin, (POINT{2540, 5080})) << format;
        EXPECT_EQ(count_objects(), 2) << format;
        EXPECT_EQ(netlist_parts.count(), 1) << format;
        // The flags byte of these formats: bit 1 is the zone-connection code; a track on
        // copper layers 0-14 gives every pad the copper flag.
        int pads = 0;
        copper_store.for_each_pad([&](PADREC* p) {
            ++pads;
            EXPECT_EQ(p->flags & PAD_ZONE_CODE, PAD_ZONE_CODE) << format;
            // (The ratsnest works the flag out anew for pins.)
            if (!p->is_owned()) {
                EXPECT_NE(p->flags & PAD_COPPER, 0u) << format;
            }
            EXPECT_EQ(p->layers.value, LAYERSET_ALL_COPPER) << format;
        });
        EXPECT_EQ(pads, 3);
        int tracks = 0;
        copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) {
            ++tracks;
            EXPECT_STREQ(t->net, "GND");
            EXPECT_NE(t->flags & TRACK_START_BOUND, 0u);
        });
        EXPECT_EQ(tracks, 1) << format;
        const STRATEGY* power = strategy_table.find_strategy("POWER");
        ASSERT_NE(power, nullptr) << format;
        // The strategy record of these formats holds no clearances, so they come from the design
        // rules, here the third value, 40640.
        EXPECT_EQ(power->clearance[CLEAR_TRACK_TRACK], 40640) << "the defaults read before";
        EXPECT_EQ(power->layer_pairs[0].b, LAYERSET(LAYER_BOTTOM_COPPER)) << format;
        EXPECT_NE(strategy_table.find_strategy("SIGNAL"), nullptr);
        // The ratsnest comes from the nets: the two pins of GND.
        EXPECT_EQ(connection_list.count(), 1) << format;
    }
}

// Style 280 does not fit in one byte and would come back as 24 if it were cut to one. The style is
// checked by name through the table as it stands after reading, not by its old number.
TEST_F(LAYOUTFILE, TracksKeepTheirStylesBeyondTheFirst256) {
    for (int i = 1; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%03d", i);
        trace_styles.add_or_replace(new TRACESTYLE(name, 2540 * i));
    }
    TRACK* wide = track(LAYER_TOP_COPPER, {{-5000000, 0}, {-4000000, 0}}, nullptr, false);
    wide->style = 280;
    ASSERT_EQ(read_file(write_file()), 1);
    int found = 0;
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) {
        // Picks out the wide track by its starting x among those of the sample board.
        if (t->first().x != -5000000) return;
        ++found;
        EXPECT_STREQ(trace_styles.style(t->style)->name(), "T280");
    });
    EXPECT_EQ(found, 1);
    // More styles in use than a file can name: the design is not written.
    int used = 0;
    // Gives each style, up to 300 of them, a track of its own, so that all count as in use when
    // the file is written.
    for (int i = 0; i < trace_styles.count() && used < 300; ++i, ++used)
        track(LAYER_BOTTOM_COPPER, {{i * 1000, -9000000}, {i * 1000, -9100000}}, nullptr, false)->style =
            static_cast<uint16_t>(i);
    MEMSTREAM s;
    s.set_flags(STREAM_PORTABLE);
    EXPECT_EQ(layout_write(doc, s), 0);
}
