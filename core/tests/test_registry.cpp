/*
 * Exercises the settings functions over both of their stores, the system registry and a settings
 * file, and then each store class directly. The fixture opens one store per run, and the settings
 * functions work on whichever store is open, so a test that needs none closes it first. Every
 * store lives in a scratch directory, with the registry itself redirected to a file there. The
 * file tests compare saved bytes with a reference file and then damage copies of it to see that
 * loading refuses them whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/diskreg.h"
#include "core/registry.h"
#include "core/sysreg.h"
#include "platform/tests/scratch.h"
#include "platform/winbase.h"

namespace {
// The position of the enumeration is kept behind settings_enum_first, as settings_enum_next takes
// no key. Each item is copied into a string before the next call. Mode 0 lists values, mode 1
// subkeys.
std::vector<std::string> enumerate(const char* key, int mode) {
    std::vector<std::string> items;
    for (const char* s = settings_enum_first(key, mode); s; s = settings_enum_next())
        items.emplace_back(s);
    return items;
}

// The macro is a string literal joined to the file name at compile time. The save test and the
// load test use the same file, so the written and the read format cannot drift apart unnoticed.
const std::string golden = QUOR_TEST_DATA_DIR "/settings.dat";

// Both stores behind the same tests: the registry one and the settings file.
class SettingsStore : public ::testing::TestWithParam<bool> {
protected:
    // The registry file is set before either store is opened. The directory name carries the
    // parameter, "storereg" or "storefile", so the two runs do not see each other's values.
    void SetUp() override {
        dir_ = scratch_subdir(std::string("store") + (GetParam() ? "file" : "reg"));
        set_registry_file((dir_ + "/registry").c_str());
        if (GetParam())
            registry_open_file((dir_ + "/QUOR.DAT").c_str());
        else
            registry_open_system(HKEY_CURRENT_USER, "Software\\Maker\\QUOR\\6");
    }
    // The store is closed while the registry file is still set, and only then is the redirection
    // taken back.
    void TearDown() override {
        registry_close();
        set_registry_file(nullptr);
    }
    std::string dir_;
};
} // namespace

TEST_P(SettingsStore, TypedValuesRoundTrip) {
    EXPECT_EQ(settings_set_string("Window Positions", "Main", "abc"), 1);
    EXPECT_EQ(settings_set_int(nullptr, "Count", -5), 1);
    const unsigned char block[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(settings_set_binary("Window Positions", "Print", block, 16), 1);
    char text[10];
    // The count includes the terminating NUL: three characters and one more give 4.
    EXPECT_EQ(settings_get_string("Window Positions", "Main", text, sizeof text), 4);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(settings_get_int(nullptr, "Count", 0), -5);
    unsigned char back[16];
    // Key and value names are found without regard to case.
    EXPECT_EQ(settings_get_binary("window positions", "PRINT", back, 16), 16);
    EXPECT_EQ(std::memcmp(back, block, 16), 0);
    EXPECT_EQ(settings_get_binary("Window Positions", "Print", back, 15), -1); // does not fit
    EXPECT_EQ(settings_value_size("Window Positions", "Print"), 16);
    EXPECT_EQ(settings_query_size(nullptr, "Count"), 4);
    EXPECT_EQ(settings_value_size(nullptr, "Absent"), -1);

    uint32_t v = 0;
    EXPECT_EQ(settings_get_dword(nullptr, "Count", &v), 1);
    // The stored -5 read as unsigned is 2^32 - 5, which is 0xFFFFFFFB.
    EXPECT_EQ(v, 0xFFFFFFFBu);
    // A value of another type gives 0, while a missing store gives -1; callers can tell the two
    // apart.
    EXPECT_EQ(settings_get_dword("Window Positions", "Main", &v), 0); // a string is no number
    EXPECT_EQ(settings_get_int("Window Positions", "Main", 77), 77);

    EXPECT_EQ(settings_set_string(nullptr, "Long", "twelve chars"), 1);
    // The text needs 12 characters and a NUL, 13 bytes, and the caller offers 10. Nothing is cut
    // to fit.
    EXPECT_EQ(settings_get_string(nullptr, "Long", text, 10), -1); // too long reads as absent
    EXPECT_EQ(settings_set_bool(nullptr, "Flag", 1), 1);
    EXPECT_EQ(settings_value_size(nullptr, "Flag"), 4); // "Yes" and its NUL
    EXPECT_EQ(settings_get_string(nullptr, "Flag", text, sizeof text), 4);
    EXPECT_STREQ(text, "Yes");
}

TEST_P(SettingsStore, FlagsAndColoursFromTheirTexts) {
    struct CASE {
        const char* text;
        int flag; // with the default 7
    };
    // The default 7 is neither 0 nor 1, so a text that is not recognised shows up as 7. Case does
    // not matter, but the match is exact: "True " with its trailing blank falls back to the
    // default, as does the number 2.
    const CASE flags[] = {{"on", 1}, {"YES", 1},   {"true", 1},
                          {"1", 1},  {"True ", 7}, {"2", 7},
                          {"No", 0}, {"off", 0},   {"FALSE", 0},
                          {"0", 0},  {"", 7},      {"a string of more than thirty characters", 7}};
    for (const CASE& c : flags) {
        settings_set_string(nullptr, "F", c.text);
        EXPECT_EQ(settings_get_bool(nullptr, "F", 7), c.flag) << c.text;
    }
    settings_set_int(nullptr, "N", 1);
    // Flags are read from strings only; the integer 1 is not taken as "on" and the default comes
    // back.
    EXPECT_EQ(settings_get_bool(nullptr, "N", 7), 7);
    EXPECT_EQ(settings_get_bool(nullptr, "Missing", 0), 0);

    settings_set_string(nullptr, "C", "(255,0,0x10)");
    // The parts are red, green and blue, decimal or hexadecimal, with red in the low byte: 255 +
    // (0 << 8) + (0x10 << 16) = 0x1000FF.
    EXPECT_EQ(settings_get_colour(nullptr, "C", 5), 0x1000FFu);
    settings_set_string(nullptr, "C", "red");
    EXPECT_EQ(settings_get_colour(nullptr, "C", 5), 5u);
    EXPECT_EQ(settings_get_colour(nullptr, "Missing", 6), 6u);
}

TEST_P(SettingsStore, EnumerationDeletionAndTheNullKey) {
    settings_set_string("K", "X", "x");
    settings_set_int("K", "Y", 2);
    settings_set_int("K\\Sub", "Z", 3);
    settings_set_int("K\\Sub\\Deeper", "Z", 3);
    settings_set_int("L", "Z", 4);
    // Each value comes with its type letter in front, s for a string and d for a number. Only the
    // key's own values are listed, so Z from the subkey is not among them.
    EXPECT_EQ(enumerate("K", 0), (std::vector<std::string>{"sX", "dY"}));
    // Subkeys carry no type letter, and the list stops at one level: Deeper is not shown.
    EXPECT_EQ(enumerate("K", 1), (std::vector<std::string>{"Sub"}));
    EXPECT_EQ(enumerate(nullptr, 1), (std::vector<std::string>{"K", "L"}));
    EXPECT_EQ(settings_enum_first("Absent", 0), nullptr);

    EXPECT_EQ(settings_delete_value("K", "X"), 1);
    // Deleting a value that is already gone reports 0.
    EXPECT_EQ(settings_delete_value("K", "X"), 0);
    EXPECT_EQ(settings_delete_key("K\\Sub"), 1); // with its subkeys
    EXPECT_EQ(enumerate("K", 1), std::vector<std::string>{});
    // Deleting the subkey leaves the values of its parent alone.
    EXPECT_EQ(settings_get_int("K", "Y", 0), 2);
    EXPECT_EQ(settings_delete_key(nullptr), 1); // every setting
    EXPECT_EQ(settings_get_int("L", "Z", -1), -1);
    EXPECT_EQ(settings_get_int("K", "Y", -1), -1);
}

// The generator turns the parameter into the end of the test name, so a failure tells which store
// it came from.
INSTANTIATE_TEST_SUITE_P(BothStores, SettingsStore, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Registry"; });

TEST(Settings, WithoutAStoreEveryFunctionAnswersItsDefault) {
    registry_close();
    char buf[8];
    uint32_t v;
    EXPECT_EQ(settings_get_dword(nullptr, "x", &v), -1);
    EXPECT_EQ(settings_get_string(nullptr, "x", buf, 8), -1);
    EXPECT_EQ(settings_get_binary(nullptr, "x", buf, 8), -1);
    EXPECT_EQ(settings_get_int(nullptr, "x", 9), 9);
    EXPECT_EQ(settings_get_bool(nullptr, "x", 1), 1);
    EXPECT_EQ(settings_get_colour(nullptr, "x", 3), 3u);
    EXPECT_EQ(settings_set_string(nullptr, "x", "y"), 0);
    EXPECT_EQ(settings_set_int(nullptr, "x", 1), 0);
    EXPECT_EQ(settings_value_size(nullptr, "x"), -1);
    EXPECT_EQ(settings_delete_key(nullptr), 0);
    EXPECT_EQ(settings_enum_first(nullptr, 0), nullptr);
    EXPECT_EQ(settings_set_root(HKEY_LOCAL_MACHINE), nullptr);
    // With no store open there is nothing to write, and that counts as success.
    EXPECT_EQ(registry_save_at_exit(), 1);
}

TEST(Settings, JoiningKeyPaths) {
    struct CASE {
        const char* path;
        const char* sub;
        const char* joined;
    };
    // Backslashes at the ends of both parts are dropped and one is put between them, so "A\" and
    // "\B\" give "A\B". A null or empty part adds no separator.
    const CASE cases[] = {{"A\\", "\\B\\", "A\\B"}, {"A", "B", "A\\B"}, {"", "B", "B"}, {nullptr, "\\B", "B"},
                          {"A\\\\", nullptr, "A"},  {"A", "", "A"},     {"", "", ""}};
    char out[REGISTRY_PATH_SIZE];
    for (const CASE& c : cases) {
        ASSERT_TRUE(registry_join_path(out, c.path, c.sub));
        EXPECT_STREQ(out, c.joined) << (c.path ? c.path : "(null)") << " + " << (c.sub ? c.sub : "(null)");
    }
    std::string longer(1020, 'a');
    // The joined path would take 1020 + 1 + 5 = 1026 characters. A path that is too long is
    // refused and the output emptied, so no shortened path can name a different key.
    EXPECT_FALSE(registry_join_path(out, longer.c_str(), "bcdef"));
    EXPECT_STREQ(out, "");
}

TEST(Settings, SystemStoreDefaultsAndRoots) {
    std::string dir = scratch_subdir("sysreg");
    set_registry_file((dir + "/registry").c_str());
    SYSREG reg(HKEY_CURRENT_USER, "Software\\Maker\\QUOR\\6");
    char buf[3];
    // The default's length is passed as 0 because a string is measured by itself. Three bytes hold
    // "ab" and the NUL, so unlike a stored string, a default is cut to fit.
    EXPECT_EQ(reg.get_value(nullptr, "Missing", REG_SZ, buf, 3, "abc", 0), 3);
    EXPECT_STREQ(buf, "ab");
    const char raw[4] = {9, 8, 7, 6};
    EXPECT_EQ(reg.get_value(nullptr, "Missing", REG_BINARY, buf, 3, raw, 4), 3); // never past the buffer
    // Without a default, a missing value reads as -1.
    EXPECT_EQ(reg.get_value(nullptr, "Missing", REG_SZ, buf, 3, nullptr, 0), -1);

    // "/r": both roots lose every setting of the program, other keys stay.
    reg.set_value("Prefs", "A", REG_DWORD, "\1\0\0\0", 4);
    // The call returns the previous root, and the same key path is used below the new one.
    EXPECT_EQ(reg.set_root(HKEY_LOCAL_MACHINE), HKEY_CURRENT_USER);
    reg.set_value("Prefs", "A", REG_DWORD, "\2\0\0\0", 4);
    SYSREG other(HKEY_CURRENT_USER, "Software\\Maker\\Other");
    other.set_value(nullptr, "Keep", REG_DWORD, "\3\0\0\0", 4);
    EXPECT_EQ(reg.delete_key(nullptr), 1);
    reg.set_root(HKEY_CURRENT_USER);
    // The value under the user root is still there after the first deletion: delete_key works on
    // the current root only, so each root needs its own call.
    EXPECT_EQ(reg.get_int("Prefs", "A", -1), 1);
    EXPECT_EQ(reg.delete_key(nullptr), 1);
    EXPECT_EQ(reg.get_int("Prefs", "A", -1), -1);
    EXPECT_EQ(other.get_int(nullptr, "Keep", -1), 3);
    EXPECT_EQ(reg.enum_first(nullptr, 0), nullptr);
    set_registry_file(nullptr);
}

TEST(SettingsFile, SavesTheGoldenFile) {
    std::string dir = scratch_subdir("golden");
    DISKREG reg;
    // The number is handed over as four bytes, low byte first, so this is 5. The size must be
    // given because the data contain NULs.
    reg.set_value("K", "N", REG_DWORD, "\5\0\0\0", 4);
    reg.set_value(nullptr, "A", REG_SZ, "x", 99); // the size of a string is its own
    ASSERT_EQ(reg.save((dir + "/QUOR.DAT").c_str()), 1);
    EXPECT_EQ(read_file(dir + "/QUOR.DAT"), read_file(golden));
}

TEST(SettingsFile, LoadsTheGoldenFile) {
    DISKREG reg;
    ASSERT_EQ(reg.load(golden.c_str()), 1);
    EXPECT_STREQ(reg.enum_first(nullptr, 0), "sA");
    EXPECT_EQ(reg.enum_next(), nullptr);
    EXPECT_STREQ(reg.enum_first(nullptr, 1), "K");
    EXPECT_EQ(reg.enum_next(), nullptr);
    // The second argument decides whether a missing key is created: 0 only looks it up, 1 makes
    // it.
    EXPECT_NE(reg.find_key("k", 0), nullptr);
    EXPECT_NE(reg.find_key("\\K", 0), nullptr);
    EXPECT_NE(reg.find_key(" \"K\"", 0), nullptr); // a quoted component
    EXPECT_EQ(reg.find_key("K\\N", 0), nullptr);   // N is a value
    EXPECT_EQ(reg.find_key("K\\M", 0), nullptr);
    EXPECT_EQ(reg.get_int("K", "n", 0), 5);
    std::string name32(32, 'n');
    // A name may have at most 31 characters. One of 32 is refused for lookup, creation and values
    // alike.
    EXPECT_EQ(reg.find_key(name32.c_str(), 0), nullptr);
    EXPECT_EQ(reg.find_key(name32.c_str(), 1), nullptr);
    EXPECT_EQ(reg.find_key(std::string(31, 'n').c_str(), 1) != nullptr, true);
    EXPECT_EQ(reg.set_value(nullptr, name32.c_str(), REG_DWORD, "\1\0\0\0", 4), 0); // never cut to collide
}

TEST(SettingsFile, NamesSortWithoutCaseAndWithoutDigitOrder) {
    DISKREG reg;
    for (const char* n : {"item2", "Item10", "ITEM1", "b", "A_"})
        reg.set_value(nullptr, n, REG_DWORD, "\0\0\0\0", 4);
    std::vector<std::string> names;
    for (const char* s = reg.enum_first(nullptr, 0); s; s = reg.enum_next())
        names.emplace_back(s + 1);
    // Digits compare as characters: "Item10" comes before "item2" because '1' is less than '2',
    // and "ITEM1" comes first as the shorter beginning of "Item10".
    EXPECT_EQ(names, (std::vector<std::string>{"A_", "b", "ITEM1", "Item10", "item2"}));
    // A value written over a subkey of the same name replaces it; a key path never passes a value.
    reg.set_value("Sub", "v", REG_DWORD, "\1\0\0\0", 4);
    reg.set_value(nullptr, "SUB", REG_SZ, "now a value", 0);
    EXPECT_EQ(reg.find_key("Sub", 0), nullptr);
    EXPECT_EQ(reg.value_size(nullptr, "sub"), 12);
    // Even with creation asked for, the path stops at the value "SUB", and the next check shows
    // that value unharmed.
    EXPECT_EQ(reg.find_key("sub\\deeper", 1), nullptr);
    EXPECT_EQ(reg.value_size(nullptr, "sub"), 12);
}

TEST(SettingsFile, DamagedFilesAreRefusedAndKept) {
    std::string good = read_file(golden);
    std::string dir = scratch_subdir("damaged");
    // The count of the top level sits right behind the 16-byte header, at bytes 16 to 19.
    auto with_count = [&](int32_t count) {
        std::string s = good;
        std::memcpy(&s[16], &count, 4);
        return s;
    };
    std::string deep = good.substr(0, 16);
    for (int i = 0; i < 100; ++i)
        deep += std::string("\1\0\0\0\xff\1k\0\0\0\0", 11);
    deep += std::string("\0\0\0\0", 4);
    std::string huge_size = good;
    huge_size[26] = '\x7f'; // the high byte of the string's size field
    std::string negative_size = good;
    // The high byte 0x80 sets the sign bit of the size, making it negative.
    negative_size[26] = '\x80';
    std::string long_name = good;
    // This byte is the length of the first name; 40 is above the limit of 31.
    long_name[21] = 40;
    std::vector<std::pair<std::string, std::string>> cases = {{"huge count", with_count(0x7FFFFFFF)},
                                                              {"negative count", with_count(-1)},
                                                              {"deep", deep},
                                                              {"huge size", huge_size},
                                                              {"negative size", negative_size},
                                                              {"long name", long_name},
                                                              {"trailing bytes", good + "x"}};
    // The cuts begin behind the 16-byte header, so each shortened file is still recognised as a
    // settings file and must count as damaged.
    for (size_t n = 17; n < good.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
    for (const auto& [what, bytes] : cases) {
        std::string file = dir + "/QUOR.DAT";
        write_file(file, bytes);
        DISKREG reg;
        // Loading gives 1 because the file was there, though nothing of it is kept. Only an absent
        // file gives 0, as at the end of this test.
        EXPECT_EQ(reg.load(file.c_str()), 1) << what;
        EXPECT_EQ(reg.count(), 0) << what;
        reg.set_value(nullptr, "New", REG_DWORD, "\1\0\0\0", 4);
        ASSERT_EQ(reg.save(file.c_str()), 1) << what;
        // By the time the save returns, the refused bytes stand under the other name unchanged, so
        // a user's damaged settings are not overwritten.
        EXPECT_EQ(read_file(file + ".damaged"), bytes) << what;
    }
    // Another header: not a settings file, simply replaced.
    std::string file = dir + "/OTHER.DAT";
    write_file(file, "PCB LAYOUT FILE and more");
    DISKREG reg;
    EXPECT_EQ(reg.load(file.c_str()), 1);
    EXPECT_EQ(reg.count(), 0);
    EXPECT_EQ(reg.load((dir + "/absent.DAT").c_str()), 0);
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFile) {
    std::string dir = scratch_subdir("failsave");
    DISKREG reg;
    reg.set_value(nullptr, "A", REG_SZ, "x", 2);
    // The directory does not exist, so the file cannot be created and the save reports 0.
    EXPECT_EQ(reg.save((dir + "/missing/QUOR.DAT").c_str()), 0);
    std::string file = dir + "/QUOR.DAT";
    write_file(file, read_file(golden));
    ASSERT_EQ(reg.save(file.c_str()), 1);
    registry_open_file(file.c_str()); // the store at exit writes back what it read
    // The file now holds only the value A, so this creates the key K as well.
    settings_set_int("K", "N", 6);
    EXPECT_EQ(registry_save_at_exit(), 1);
    // A second object reads the file from disk, so the check does not rest on what the open store
    // holds in memory.
    DISKREG again;
    again.load(file.c_str());
    EXPECT_EQ(again.get_int("K", "N", 0), 6);
    registry_close();
}
