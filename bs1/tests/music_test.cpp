// PLAY music strings: notes, octaves, lengths, tempo, articulation, pauses and long notes.
#include "fields.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

namespace {
// PLAY 1, (music): the SOUND token, the pin, the pairs and the closing bit.
std::string play(const std::string& pairs) {
    return T(18) + C(1) + pairs + "0";
}
std::string pair(unsigned units, unsigned note) {
    return C(units) + C(note);
}
} // namespace

TEST(Music, Notes) {
    struct CASE {
        std::string music;
        std::vector<std::string> switches;
        std::string pairs;
    } cases[] = {
        // At the defaults (octave 3, eighth notes, tempo 300): 100 ms are 8 units.
        {"C", {}, pair(8, 105)},
        {"c d", {}, pair(8, 105) + "1" + pair(8, 108)},
        {"C# D- C- B#", {}, pair(8, 106) + "1" + pair(8, 106) + "1" + pair(8, 104) + "1" + pair(8, 117)},
        {">>>>>C", {}, pair(8, 117)},
        {"<<<<<G", {}, pair(8, 5)},
        {"O5C", {}, pair(8, 105)},
        {"O1A", {}, pair(8, 73)},
        {"L4C", {}, pair(17, 105)},
        {"L3C", {}, pair(8, 105)},
        {"C.", {}, pair(13, 105)},
        {"T10C", {}, pair(83, 105)},
        {"T900C", {}, pair(5, 105)},
        // Staccato on a quarter: 3/4 sounding (12.5, rounded up), the rest a pause pair.
        {"MS L4 C", {}, pair(13, 105) + "1" + pair(4, 0)},
        {"MN C", {}, pair(7, 105) + "1" + pair(1, 0)},
        {"ML C", {}, pair(8, 105)},
        {"P4", {}, pair(17, 0)},
        {"C P8 D", {}, pair(8, 105) + "1" + pair(8, 0) + "1" + pair(8, 108)},
        {"XYZ C !", {}, pair(8, 105)},
        // A whole note at tempo 30 is 667 units: in pairs of at most 255, or one pair in /ENHANCED mode.
        {"T30 L1 C", {}, pair(255, 105) + "1" + pair(255, 105) + "1" + pair(157, 105)},
        {"T30 L1 C", {"/ENHANCED"}, pair(667, 105)},
    };
    for (auto& c : cases) {
        const auto sw = quiet(c.switches);
        EXPECT_EQ(statement_bits("PLAY 1, (\"" + c.music + "\")", sw), play(c.pairs)) << c.music;
    }
}

TEST(Music, ListingAndErrors) {
    auto r = compile("PLAY 1, (\"C# P4\")");
    EXPECT_NE(r.listing.find("1 01 1000               96mS"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("1 10 01101010           C#"), std::string::npos);
    EXPECT_NE(r.listing.find("1 00 0                  P4"), std::string::npos);
    EXPECT_EQ(first_error(compile("PLAY 1, (\"T120\")")), "Music string holds no notes or pauses ())");
    EXPECT_EQ(first_error(compile("PLAY 1, (5)")), "Character string expected (5)");
    // The sixty notes of the table, in equal temperament from 65.406 Hz.
    EXPECT_NEAR(bs1::MUSIC::note(0, 0).hertz, 65.406, 0.001);
    EXPECT_NEAR(bs1::MUSIC::note(4, 11).hertz, 1975.533, 0.001);
    EXPECT_EQ(bs1::MUSIC::note(2, 9).code, 101);
}
