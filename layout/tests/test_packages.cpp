/*
 * Checks the binary block that a PACKAGE writes and reads, from its byte layout to its way through
 * a library, a cache and a design section. The tests build a package with dil4() or collect(),
 * turn it into bytes with bytes_of(), often patch those bytes at a computed offset, and pass them
 * to read_into(). Offsets have to be walked, because the layer lists after the 28-byte head vary
 * in length. Pads refer to styles by index into the shared pad_styles table, so the state of the
 * style tables is part of what a read depends on.
 */
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/component.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/libfixture.h"
#include "layout/tests/packageblock.h"

namespace {

using BYTES = std::vector<uint8_t>;

// Reads little-endian whatever the host. The offset is not checked here, so the caller keeps at +
// 4 within the bytes.
int32_t at32(const BYTES& b, size_t at) {
    return get_le32(b.data() + at);
}
void put_at32(BYTES& b, size_t at, int32_t v) {
    put_le32(b.data() + at, v);
}

// Reads a block into the package: 1 read, 0 refused, or the error code raised.
int read_into(PACKAGE& p, const BYTES& block, uint32_t flags = 0) {
    MEMSTREAM s;
    // The stream wants a writable pointer, hence the cast; the block is meant to be read and the
    // tests compare against it afterwards.
    s.from_buffer(const_cast<uint8_t*>(block.data()), static_cast<int32_t>(block.size()));
    s.set_flags(flags);
    int ok = 0;
    // ok is captured by reference to carry the result of read() out of the trapped call; it stays
    // 0 when an error is raised, and the error code is returned instead.
    const int code = trap_run([&] { ok = p.read(s); });
    return code != 0 ? code : ok;
}

class PACKAGES : public BOARD {};

} // namespace

TEST_F(PACKAGES, TheBlockHoldsHeadListsPinsTracksStylesAndProperties) {
    std::unique_ptr<PACKAGE> p(dil4(true));
    const BYTES block = bytes_of(*p);
    ASSERT_GE(block.size(), 28u);
    EXPECT_EQ(at32(block, 0), static_cast<int32_t>(block.size()));
    EXPECT_EQ(get_le16(block.data() + 8), 1) << "unit factor";
    EXPECT_EQ(get_le16(block.data() + 10), 660) << "format";
    EXPECT_EQ(at32(block, 12), 4) << "pins";
    EXPECT_EQ(at32(block, 16), 1) << "tracks";
    // The lists: top silk and Mech 1 hold symbols; every empty slot is the single int32 4.
    size_t at = 28;
    for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i) {
        // The length word counts itself, so adding n steps to the next list, and an empty list
        // takes 4 bytes.
        const int32_t n = at32(block, at);
        EXPECT_EQ(n == 4, p->layers[i] == nullptr) << package_list_names[i];
        at += static_cast<size_t>(n);
    }
    // The first pin entry: layers, position, orientation, style name, pin name.
    EXPECT_EQ(static_cast<uint32_t>(at32(block, at)), LAYERSET_ALL_COPPER);
    EXPECT_EQ(at32(block, at + 4), -150000);
    EXPECT_EQ(at32(block, at + 8), -50000);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + at + 16), "C60");
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + at + 28), "1");
    // A pin entry takes 36 bytes: four int32 values, a style name of 12 bytes at 16 and a pin name
    // at 28. Four pins make 144.
    at += 4 * 36;
    EXPECT_EQ(at32(block, at), 1) << "the track's segments";
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + at + 12), "T10");
    // A track has 24 bytes of head, then 8 per point; one segment has two points, so this one
    // takes 40 bytes.
    at += 24 + 2 * 8;
    const int32_t styles = at32(block, at);
    // The text is bounded by its length word, less the 4 bytes of the word itself, and not by a
    // terminator.
    const std::string text(reinterpret_cast<const char*>(block.data() + at + 4),
                           static_cast<size_t>(styles - 4));
    EXPECT_EQ(text.find(";PAD STYLES"), 0u) << text;
    EXPECT_NE(text.find("C60,CPAD"), std::string::npos) << text;
    EXPECT_EQ(text.find("SMD"), std::string::npos) << "only the styles the pins use: " << text;
    EXPECT_NE(text.find(";TRACE STYLES\nT10,"), std::string::npos) << text;
    at += static_cast<size_t>(styles);
    EXPECT_EQ(at32(block, 4), static_cast<int32_t>(at)) << "the properties start where the head says";
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + at), "*INDEX\nCAT=IC\n");

    // Read back and written again, the block is the same.
    PACKAGE back("DIL4");
    ASSERT_EQ(read_into(back, block), 1);
    // Comparing the bytes covers the parts that the checks below do not name.
    EXPECT_EQ(bytes_of(back), block);
    EXPECT_EQ(back.pin_count, 4);
    EXPECT_STREQ(back.pins[3].name, "4");
    EXPECT_EQ(back.layers[PACKAGE_BOTTOM_SILK], nullptr);
    EXPECT_EQ(back.body, p->body);
    EXPECT_EQ(back.properties.get("INDEX", "CAT").value_or(""), "IC");
    ASSERT_EQ(back.tracks.count(), 1);
    EXPECT_TRUE(static_cast<TRACK*>(back.tracks.at(0))->flags & TRACK_REDRAW);
}

TEST_F(PACKAGES, PinsAreKeptRelativeToTheOriginAndNumberedWhenUnnamed) {
    // An origin away from zero shows that it is taken out on collecting and put back on placing:
    // the second pin is kept at (100000, 0) and lands at (800000, -300000).
    const TRANSFORM origin{700000, -300000, 0, 0};
    std::unique_ptr<PACKAGE> p(
        collect("P", origin, {{{0, 0}, 0, ""}, {{100000, 0}, 1, "", 900}, {{0, 100000}, 0, "X"}}));
    EXPECT_EQ(POINT(p->pins[1].pad.x, p->pins[1].pad.y), POINT(100000, 0));
    EXPECT_EQ(p->pins[1].pad.rotation, 900);
    EXPECT_STREQ(p->pins[0].name, "1");
    // An unnamed pin gets its place in the list as its name, counted from 1.
    EXPECT_STREQ(p->pins[1].name, "2");
    EXPECT_STREQ(p->pins[2].name, "X");
    EXPECT_EQ(p->find_pin("X"), 2);
    EXPECT_EQ(p->find_pin("x"), -1) << "pin names compare exactly";
    COMPONENT back("P1", "", p.get(), LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), origin);
    EXPECT_EQ(POINT(back.pins[1].x, back.pins[1].y), POINT(origin.x + 100000, origin.y));
    // A package without pins is legal: the lookup gives -1 and the pin box is empty.
    std::unique_ptr<PACKAGE> none(collect("NONE", origin, {}));
    EXPECT_EQ(none->find_pin("1"), -1);
    BOX b;
    EXPECT_TRUE(none->pin_box(b).is_empty());
}

TEST_F(PACKAGES, StylesComeWithTheBlockAndMissingOnesFallBackToTheFirst) {
    std::unique_ptr<PACKAGE> p(dil4(true));
    // Written before the tables are emptied, since p's pads hold indices that mean nothing after
    // that.
    BYTES block = bytes_of(*p);
    // A design that knows neither C60 nor T10.
    pad_styles.clear();
    trace_styles.clear();
    // Takes index 0, so a style that arrives with the block must be at 1 or higher, and a pad at 0
    // has fallen back.
    pad_styles.add_or_replace(new RSMPADSTYLE("FIRST", 101600, 101600));
    trace_styles.add_or_replace(new TRACESTYLE("T5", 12700));
    PACKAGE back("DIL4");
    ASSERT_EQ(read_into(back, block), 1);
    const int32_t c60 = pad_styles.find("C60", -1);
    ASSERT_GE(c60, 1) << "the pad style arrived with the block";
    EXPECT_EQ(back.pins[0].pad.style, c60);
    EXPECT_GE(trace_styles.find("T10", -1), 1);
    // A pin naming a style that neither the design nor the block has takes the first style.
    size_t at = 28;
    for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i)
        at += static_cast<size_t>(at32(block, at));
    // Fills the whole 12-byte name field of the first pin: four letters, seven written zeros and
    // the literal's own terminator. Nothing of the old name is left behind, and the second pin
    // still finds C60.
    std::memcpy(block.data() + at + 16, "NOPE\0\0\0\0\0\0\0", 12);
    PACKAGE odd("ODD");
    ASSERT_EQ(read_into(odd, block), 1);
    EXPECT_EQ(odd.pins[0].pad.style, 0);
    EXPECT_EQ(odd.pins[1].pad.style, c60);
}

TEST_F(PACKAGES, OlderBlocksHoldFewerListsAndNoStyles) {
    // The format decides the number of lists where it is set: 400 has four, 399 two. With format 0
    // the version decides: 500 has four, 350 two.
    struct CASE {
        int16_t format, version;
        int lists;
    } cases[] = {{600, 0, 8}, {400, 0, 4}, {399, 0, 2}, {0, 350, 2}, {0, 300, 2}, {0, 500, 4}};
    for (const CASE& c : cases) {
        const std::string what =
            "format " + std::to_string(c.format) + " version " + std::to_string(c.version);
        PACKAGE p("OLD");
        ASSERT_EQ(read_into(p, older_block(c.format, c.version, c.lists)), 1) << what;
        ASSERT_NE(p.layers[PACKAGE_TOP_SILK], nullptr) << what;
        EXPECT_EQ(p.layers[PACKAGE_TOP_SILK]->members.count(), 1) << what;
        ASSERT_EQ(p.pin_count, 1) << what;
        EXPECT_EQ(POINT(p.pins[0].pad.x, p.pins[0].pad.y), POINT(1000, 2000)) << what;
        EXPECT_EQ(p.pins[0].pad.rotation, 900) << what;
        EXPECT_STREQ(p.pins[0].name, "A1") << what;
        EXPECT_EQ(p.pins[0].pad.style, 0) << what;
    }
}

TEST_F(PACKAGES, ADamagedBlockIsRefusedAndLeavesThePackageAsItWas) {
    std::unique_ptr<PACKAGE> p(dil4(true));
    const BYTES good = bytes_of(*p);
    // The offsets are worked out from the good block, so the rows of the table hit the intended
    // field even if the lists change in size.
    size_t pins_at = 28;
    for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i)
        pins_at += static_cast<size_t>(at32(good, pins_at));
    const size_t track_at = pins_at + 4 * 36;
    const size_t styles_at = track_at + 24 + 16;
    struct CASE {
        const char* what;
        size_t at;
        int32_t value; // an int32 written at the offset
        // The unit factor is 16 bits wide and the format follows it directly; a 32-bit write would
        // damage both and blur what is refused.
        bool word16;
    } cases[] = {
        {"a pin count beyond the data", 12, 1000000, false},
        {"a negative pin count", 12, -1, false},
        {"a track count beyond the data", 16, 100000, false},
        {"a track of no segments", track_at, 0, false},
        {"a track of more segments than points", track_at, 1000000, false},
        {"a track on no layer of the store", track_at + 4, 40, false},
        {"a style part longer than the block", styles_at, 1 << 30, false},
        {"a style part shorter than its length word", styles_at, 2, false},
        {"a unit factor of 0", 8, 0, true},
        {"a list longer than the block", 28, 1 << 20, false},
    };
    for (const CASE& c : cases) {
        BYTES bad = good;
        if (c.word16)
            put_le16(bad.data() + c.at, static_cast<uint16_t>(c.value));
        else
            put_at32(bad, c.at, c.value);
        PACKAGE target("KEEP");
        // The target must hold a package before the bad read, otherwise there would be nothing to
        // show that a refused block changes nothing.
        ASSERT_EQ(read_into(target, good), 1);
        EXPECT_EQ(read_into(target, bad), RECORDBUF::DAMAGED) << c.what;
        EXPECT_EQ(bytes_of(target), good) << c.what << ": the package is unchanged";
    }
    // Cut short: the block claims more than the stream holds, or its length is cut with it.
    for (size_t n = 0; n < good.size(); n += 7) {
        BYTES cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        PACKAGE target("KEEP");
        // A block shorter than its own length word says is refused with 0 and raises no error,
        // unlike damage found inside a complete block.
        EXPECT_EQ(read_into(target, cut), 0) << n;
        // From 28 bytes on the head is whole, so the length can be made to agree with the cut and
        // the reader has to go into the contents.
        if (n >= 28) {
            put_at32(cut, 0, static_cast<int32_t>(n));
            const int r = read_into(target, cut);
            // A cut inside the property text at the end can leave a block that still reads, so 1
            // is accepted here.
            EXPECT_TRUE(r == RECORDBUF::DAMAGED || r == 1) << n;
        }
    }
}

TEST_F(PACKAGES, APackageStoredInALibraryLoadsIntoTheCache) {
    EXPECT_EQ(package_cache.creator(), &PACKAGE::create);
    EXPECT_EQ(package_cache.set(), &package_libraries);
    std::unique_ptr<PACKAGE> p(dil4(true));
    const BYTES block = bytes_of(*p);
    const std::string folder = scratch_subdir("packagelib");
    const std::string path = folder + "/parts.lib";
    {
        // The library is closed and gone at the end of this scope, before the set scans the
        // folder.
        LIBRARY lib;
        write_new_library(path, package_type, 0, 10);
        lib.open(path.c_str(), package_type, 1, 0);
        lib.add("DIL4", block.data());
        lib.close();
    }
    LIBSET set(20, 1);
    set.scan(folder.c_str(), package_type);
    ASSERT_EQ(set.search_count(), 1);
    const LIBENTRY* entry = set.search(0)->library.find("DIL4");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->cat, nullptr) << "the index reads the package's properties";
    EXPECT_STREQ(entry->cat, "IC");

    // Declared after the set it points to, so it is destroyed first. The cache keeps the loaded
    // package, and the test does not delete it.
    LIBCACHE cache(50, PACKAGE::create, &set);
    auto* loaded = static_cast<PACKAGE*>(cache.get("DIL4", nullptr, 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->time_stamp(), entry->time_stamp);
    EXPECT_EQ(bytes_of(*loaded), block);
    COMPONENT placed("U1", "", loaded, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    EXPECT_EQ(placed.pin_count, 4);

    // The preview fits the package into the device and draws its pins.
    RECORDDVC dvc;
    dvc.pass_through = false;
    EXPECT_EQ(cache.preview("DIL4", &set.search(0)->library, &dvc), 1);
    EXPECT_EQ(dvc.count("begin_page "), 1);
    EXPECT_GE(dvc.count("pad_round "), 4);

    // The design's cache section carries it too.
    MEMSTREAM section;
    ASSERT_EQ(cache.write(section), 1);
    // Writing leaves the position at the end; the other cache has to read from the start.
    section.rewind();
    // No library set is given, so the package can come just from the section.
    LIBCACHE other(50, PACKAGE::create, nullptr);
    ASSERT_EQ(other.read(section), 1);
    ASSERT_EQ(other.count(), 1);
    EXPECT_EQ(bytes_of(*other.at(0)), block);
}
