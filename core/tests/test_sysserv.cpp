/*
 * Checks the small system services the rest of the program calls: dates, number and key texts,
 * version figures, paths, folder searches, binary files, links, the clipboard and screen
 * rectangles. Most tests are tables of inputs with the expected results, run through one loop.
 * Those that touch the disk work in a scratch folder of their own. The string-table module, the
 * settings file and the message box and shell hooks are shared by the whole process, so a test
 * that depends on one sets it first, and hooks and the settings file are put back at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/binfile.h"
#include "core/datetime.h"
#include "core/dirsearch.h"
#include "core/diskreg.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/screen.h"
#include "core/shellutil.h"
#include "core/strtable.h"
#include "core/sysinfo.h"
#include "core/systext.h"
#include "core/tests/reslib.h"
#include "platform/msgbox.h"
#include "platform/winshell.h"

namespace fs = std::filesystem;

namespace {
// Creates the file or replaces its content; the folder must exist. The stream is a temporary, so
// it is closed, and the bytes written out, before the next statement runs.
void touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

// Dates as the packed fields: year field, month, day, hour, minute, second / 2.
std::vector<int> unpack(uint32_t v) {
    // The date is the high word and the time the low one. For example 0x5C21BF7D splits into
    // 0x5C21, which is year 46, month 1, day 1, and 0xBF7D, which is 23, 59 and 29, for 58
    // seconds.
    uint32_t d = v >> 16, t = v & 0xFFFF;
    return {static_cast<int>(d >> 9),  static_cast<int>((d >> 5) & 15), static_cast<int>(d & 31),
            static_cast<int>(t >> 11), static_cast<int>((t >> 5) & 63), static_cast<int>(t & 31)};
}
} // namespace

TEST(DosDates, PackingClampsEachField) {
    struct CASE {
        int day, month, year, hour, minute, second;
        std::vector<int> fields;
    };
    // The inputs are day first, the expected fields year first. A year is taken in one of three
    // forms: 126 counts from 1900 and gives 126 - 80 = 46, 5 already counts from 1980, and 2000 is
    // a full year and gives 20. Seconds are halved, so 31 becomes 15 and the odd second is lost.
    const CASE cases[] = {
        {0, 0, 126, 10, 20, 31, {46, 1, 1, 10, 20, 15}},  // years since 1900; day and month 0 become 1
        {15, 6, 1980, 0, 0, 0, {0, 6, 15, 0, 0, 0}},      // a full year
        {1, 1, 2026, 23, 59, 59, {46, 1, 1, 23, 59, 29}}, // a full year
        {1, 1, 207, 0, 0, 0, {99, 1, 1, 0, 0, 0}},        // 2107 as years since 1900: at most 2079
        {1, 1, 1979, 0, 0, 0, {0, 1, 1, 0, 0, 0}},        // a full year before 1980 is 1980, not 2079
        {1, 1, 5, 0, 0, 0, {5, 1, 1, 0, 0, 0}},           // years since 1980
        {40, 13, 2000, 30, 70, 70, {20, 12, 31, 23, 59, 29}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(unpack(pack_dos_datetime(c.day, c.month, c.year, c.hour, c.minute, c.second)), c.fields)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DosDates, FileTimesAndAttributes) {
    std::string d = scratch_subdir("filetime");
    touch(d + "/f.txt");
    // Access and modification time get the same moment, 2026-03-04 05:06:08 UTC.
    struct timespec times[2] = {{1772600768, 0}, {1772600768, 0}};
    utimensat(AT_FDCWD, (d + "/f.txt").c_str(), times, 0);
    // Taking away write permission is what should appear as the read-only bit, 0x01, beside the
    // archive bit 0x20.
    chmod((d + "/f.txt").c_str(), 0444);
    uint16_t date = 0, time = 0;
    uint8_t attributes = 0;
    ASSERT_EQ(file_time_attributes((d + "/f.txt").c_str(), &date, &time, &attributes), 1);
    EXPECT_EQ(date >> 9, 46); // 2026, whatever the local time zone
    // Month and year are the same in any time zone, but the day may be the 3rd or the 4th, so it
    // is not compared.
    EXPECT_EQ((date >> 5) & 15, 3);
    EXPECT_EQ(attributes, 0x21); // archive, read-only
    EXPECT_EQ(file_time_attributes((d + "/none").c_str(), &date, &time, &attributes), 0);
}

TEST(DateTexts, PicturesAndLocaleForms) {
    time_t t = 1772600768; // 2026-03-04, 05:06:08 UTC
    EXPECT_STREQ(date_text(t, "yyyy"), "2026");
    // Without a picture the text has three pairs of digits. Just the shape is compared, as the
    // order and the day can differ.
    EXPECT_TRUE(
        std::regex_match(date_text(t, static_cast<const char*>(nullptr)), std::regex("\\d\\d/\\d\\d/\\d\\d")))
        << date_text(t, static_cast<const char*>(nullptr));
    EXPECT_NE(std::string(date_text(t, 2)).find("2026"), std::string::npos);
    EXPECT_STRNE(date_text(t, 1), "");
    EXPECT_NE(std::string(time_text(t, 1)).find("05:06:08"), std::string::npos) << time_text(t, 1);
    char buf[64];
    date_time_text(t, buf, "yyyy-MM-dd", 1);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins so. The last digit of the day is left out because it depends on the time zone.
    EXPECT_EQ(std::string(buf).rfind("2026-03-0", 0), 0u) << buf;
    EXPECT_NE(std::string(buf).find(", "), std::string::npos);
    EXPECT_STRNE(date_text(0, "yyyy"), ""); // now
}

TEST(SystemTexts, ThousandsAndCapitals) {
    char buf[16];
    // -999 must not get a comma after its sign. INT32_MIN has no positive counterpart in 32 bits,
    // so it cannot simply be negated; its text is also the longest, 14 characters and a NUL in the
    // 16 of buf.
    const std::pair<int32_t, const char*> numbers[] = {
        {-1234567, "-1,234,567"},     {999, "999"}, {1000, "1,000"}, {0, "0"}, {-999, "-999"},
        {INT32_MIN, "-2,147,483,648"}};
    for (const auto& [v, text] : numbers)
        EXPECT_STREQ(format_thousands(v, buf), text);
    // With flag 1 a text that already has small letters is left alone, so "Top copper" stays; with
    // 0 it is converted regardless. A space or a hyphen starts a new word, a digit does not:
    // "X-Ray", but "Pad2".
    const struct {
        const char* in;
        int flag;
        const char* out;
    } words[] = {{"TOP COPPER", 1, "Top Copper"},
                 {"top copper", 0, "Top Copper"},
                 {"Top copper", 1, "Top copper"},
                 {"PAD2 X-RAY", 0, "Pad2 X-Ray"}};
    for (const auto& w : words) {
        char text[32];
        // The words are changed in place, so they are copied out of the constant text first.
        std::strcpy(text, w.in);
        EXPECT_STREQ(capitalise_words(text, w.flag), w.out);
    }
}

TEST(SystemTexts, KeyAndModifierNames) {
    ASSERT_NE(program_library(), nullptr);
    strtable_set_module(program_library());
    // named is the expected result: 0 when nothing better than the code in hex can be given. Key 0
    // counts as named, with an empty name.
    const struct {
        uint32_t key;
        const char* name;
        int named;
    } keys[] = {{0, "", 1},
                // Names the system gives, made into single words.
                {0x1B, "Esc", 1},
                {0x6A, "Num-*", 1},
                {0x125, "Left", 1},
                {0x41, "A", 1},
                {0x70, "F1", 1},
                // Keys the system cannot name: the table, the character, else the code.
                {0xA6, "Browser-Back", 1},
                {0x5F, "Sleep", 1},
                {0x07, "(0x07)", 0},
                {0xFF, "(0xFF)", 0}};
    for (const auto& k : keys) {
        char out[32];
        EXPECT_EQ(key_name_text(k.key, out), k.named) << k.key;
        EXPECT_STREQ(out, k.name) << k.key;
    }
    std::string dir = scratch_subdir("keys");
    // A fresh settings file, so that the upper-case setting is absent for the first call and
    // present for the second.
    registry_open_file((dir + "/QUOR.DAT").c_str());
    char text[64] = "";
    // The letters give the order of the names, and the separator follows each name, the last one
    // too. The result points at the closing NUL, where a caller can go on writing the key's own
    // name.
    char* end = modifier_names_text(0x11000 | 0x2000 | 0x100, text, sizeof text, "+", "SCAWE");
    EXPECT_STREQ(text, "Shift+LCtrl+Ext+");
    EXPECT_EQ(end, text + std::strlen(text));
    settings_set_bool(nullptr, "Uppercase Shift Names", 1);
    text[0] = '\0';
    // Here W comes before A in the letters, so WIN stands before RALT; with the letters used
    // above, Alt would come first.
    modifier_names_text(0x40000 | 0x88000, text, sizeof text, " ", "WCAS");
    EXPECT_STREQ(text, "WIN RALT ");
    // Closed so that the upper-case setting does not reach later tests.
    registry_close();
}

TEST(SystemInfo, VersionAndMemory) {
    ASSERT_NE(program_library(), nullptr);
    strtable_set_module(program_library());
    // The platform answers as XP with common controls and shell 6.0, so callers take the NT branch.
    OSVERSION v;
    EXPECT_EQ(os_version_info(&v), 0xC0001);
    // The structure is optional: null still gives the code.
    EXPECT_EQ(os_version_info(nullptr), 0xC0001);
    EXPECT_EQ(v.code, 0xC0001);
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 1);
    EXPECT_EQ(v.build, 2600);
    EXPECT_STREQ(os_version_name(0x10001), "Win32s");
    EXPECT_STREQ(os_version_name(0x7777), "Linux");
    char text[80];
    os_version_text(text, sizeof text);
    // The minor number is written with two digits, so 5 and 1 become "5.01".
    EXPECT_STREQ(text, "Windows XP v5.01, Build 2600");
    // The major version is in the high word, so 6.0 is 0x60000. A full path or capitals make no
    // difference, and an unknown name or null gives 0.
    EXPECT_EQ(dll_version("comctl32.dll"), 0x60000u);
    EXPECT_EQ(dll_version("C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL"), 0x60000u);
    EXPECT_EQ(dll_version("nosuch.dll"), 0u);
    EXPECT_EQ(dll_version(nullptr), 0u);
    MEMORYFIGURES m;
    memory_status(&m);
    // The amount depends on the machine, so it is compared with zero alone.
    EXPECT_NE(m.total_physical, 0);
    // Descriptor 2 is standard error, which is expected to be open while tests run.
    EXPECT_NE(os_file_handle(2), nullptr);
    EXPECT_EQ(os_file_handle(60), nullptr);
    EXPECT_EQ(os_file_handle(57), nullptr); // not open
}

TEST(Paths, TakenApartWithEitherSeparator) {
    EXPECT_STREQ(path_file_name("C:\\A\\B.TXT"), "B.TXT");
    EXPECT_STREQ(path_file_name("/home/me/board.lyt"), "board.lyt");
    EXPECT_STREQ(path_file_name("a/b\\c"), "c");
    // A drive's colon ends the folder part just as a separator does.
    EXPECT_STREQ(path_file_name("C:x.zip"), "x.zip");
    // A dot in a folder name starts no extension, and of several dots in the file name the last
    // one counts.
    EXPECT_STREQ(path_ext("dir.v2/name"), "");
    EXPECT_STREQ(path_ext("a/b.tar.gz"), ".gz");
    char out[64];
    const struct {
        const char* path;
        // The folder comes without a closing separator, except for a root, which would mean
        // something else without it: "C:" is the drive's current folder, "C:\" its top.
        const char* dir;
    } dirs[] = {{"/home/me/b.lyt", "/home/me"},
                {"/b.lyt", "/"},
                {"b.lyt", ""},
                {"C:\\B.TXT", "C:\\"},
                {"a\\b\\c.txt", "a\\b"}};
    for (const auto& d : dirs)
        EXPECT_STREQ(path_dir(out, d.path), d.dir) << d.path;
    // A separator is added only where one is needed: not after an existing one, not after a bare
    // drive, and not after an empty folder, where it would turn "x" into a path from the root. Of
    // a list with semicolons the first folder is used.
    EXPECT_STREQ(path_join(out, "/home/me", "x"), "/home/me/x");
    EXPECT_STREQ(path_join(out, "/home/me/", "x"), "/home/me/x");
    EXPECT_STREQ(path_join(out, "C:", "x"), "C:x");
    EXPECT_STREQ(path_join(out, "/a;/b", "x"), "/a/x");
    EXPECT_STREQ(path_join(out, "", "x"), "x");
    EXPECT_STREQ(path_set_ext(out, "/d.x/quor", "DLL"), "/d.x/quor.DLL");
    EXPECT_STREQ(path_set_ext(out, "board.lyt", "LBK"), "board.LBK");
    // This adds an extension only to a name that has none, whereas path_set_ext replaces the one
    // that is there.
    EXPECT_STREQ(path_default_ext(out, "lib", "LIB"), "lib.LIB");
    EXPECT_STREQ(path_default_ext(out, "lib.idx", "LIB"), "lib.idx");
    EXPECT_STREQ(path_base_name(out, "C:\\d\\board.lyt"), "board");
    EXPECT_STREQ(path_strip_ext(out, "d/board.lyt"), "d/board");
    EXPECT_STREQ(companion_path(out, sizeof out, "/d/board.lyt", "Backup Of ", "LBK"),
                 "/d/Backup Of board.LBK");
    EXPECT_STREQ(companion_path(out, sizeof out, "board.lyt", "Backup Of ", "LBK"), "Backup Of board.LBK");
    // The joined path needs 10 characters and a NUL. No size is passed, so the limit of 8 has to
    // come from the array's own type; a plain pointer would not carry it.
    char tiny[8];
    EXPECT_EQ(path_join(tiny, "/home/me", "x"), nullptr); // too long: refused, not cut
    EXPECT_STREQ(tiny, "");
    EXPECT_EQ(path_is_absolute("/x"), 1);
    EXPECT_EQ(path_is_absolute("\\x"), 1);
    // A drive counts as absolute even without a separator after its colon.
    EXPECT_EQ(path_is_absolute("c:x"), 1);
    EXPECT_EQ(path_is_absolute("x/y"), 0);
    EXPECT_EQ(path_is_unc("\\\\server\\share"), 1);
    EXPECT_EQ(path_is_unc("/x"), 0);
    // "." is dropped, ".." takes away the part before it, and a backslash becomes a slash. At the
    // root there is nothing left to take away, so ".." stays there.
    EXPECT_STREQ(parse_file_path(out, sizeof out, "/a/./b/../c\\d"), "/a/c/d");
    EXPECT_STREQ(parse_file_path(out, sizeof out, "/../.."), "/");
    EXPECT_STREQ(path_resolve(out, sizeof out, "/base/dir", "../x.hlp"), "/base/x.hlp");
    EXPECT_STREQ(path_resolve(out, sizeof out, "/base", "/abs/y"), "/abs/y");
    EXPECT_STREQ(shorten_path(out, 64, "/short"), "/short");
    // As many leading folders stay as fit. Keeping "someone" as well would give 26 characters,
    // over the limit of 25, so "/home" alone is left before the dots.
    EXPECT_STREQ(shorten_path(out, 25, "/home/someone/projects/boards/main.lyt"), "/home/.../main.lyt");
    // The limit includes the NUL: 10 leaves room for six letters and three dots, and 4 for the
    // dots alone. When no folder fits, the file name itself is cut.
    EXPECT_STREQ(shorten_path(out, 10, "/home/someone/averylongname.lyt"), "averyl...");
    EXPECT_STREQ(shorten_path(out, 4, "/home/someone/x.lyt"), "...");
}

// The target relative to the base: files and folders on either side, the base itself, other
// drives and relative texts (which stay as they are), and a result too long for the buffer.
TEST(Paths, RelativeToABase) {
    // base_file and target_file tell whether the last part is a file. A file at the end of the
    // base is dropped first: from /home/me/boards/b.lyt the start is /home/me/boards, one step up
    // reaches the shared /home/me, and the rest is libs/parts.lib. A folder as target gets a
    // closing slash, and add_dot puts "./" in front of a result that does not climb.
    const struct {
        const char *base, *target;
        int base_file, target_file, add_dot;
        const char* out;
        int relative;
    } cases[] = {
        {"C:\\A\\C", "C:\\A\\B\\X.LIB", 0, 1, 0, "../B/X.LIB", 1},
        {"D:\\A", "C:\\A\\B\\X.LIB", 0, 1, 0, "C:\\A\\B\\X.LIB", 0},
        {"/A", "C:\\A\\X.LIB", 0, 1, 0, "C:\\A\\X.LIB", 0},
        {"/home/me/boards/b.lyt", "/home/me/libs/parts.lib", 1, 1, 0, "../libs/parts.lib", 1},
        {"/home/me/boards", "/home/me/boards/sub/deeper", 0, 0, 0, "sub/deeper/", 1},
        {"/home/me/boards", "/home/me/boards/x.lib", 0, 1, 1, "./x.lib", 1},
        {"/home/me/boards", "/home/me/boards", 0, 0, 1, ".", 1},
        {"/home/me/boards", "/home/me/boards", 0, 0, 0, "", 1},
        {"/home/me/Boards", "/home/me/boards/x.lib", 0, 1, 0, "../boards/x.lib", 1}, // names keep their case
        {"/a/b/c", "/x/y.lib", 0, 1, 0, "../../../x/y.lib", 1},
        {"libs", "/home/me/x.lib", 0, 1, 0, "/home/me/x.lib", 0},
    };
    for (const auto& c : cases) {
        // The starting text shows that the buffer is written even when the result is empty, as for
        // the base itself without a dot.
        char out[64] = "unchanged";
        EXPECT_EQ(
            make_relative_path(out, sizeof out, c.base, c.base_file, c.target, c.target_file, c.add_dot),
            c.relative)
            << c.base << " " << c.target;
        EXPECT_STREQ(out, c.out) << c.base << " " << c.target;
    }
    // A missing base is the current folder.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    char out[64];
    EXPECT_EQ(make_relative_path(out, sizeof out, nullptr, 0, (std::string(here) + "/x.lib").c_str(), 1, 0),
              1);
    EXPECT_STREQ(out, "x.lib");
    // Too long for the buffer: the target as it is, or nothing when that does not fit either.
    char small[12];
    // The relative form would be "../../../../x.lib", 17 characters for a buffer of 12, while the
    // 6 of the target itself fit. In the second call the target has 16, so the text is left empty.
    EXPECT_EQ(make_relative_path(small, sizeof small, "/a/b/c/d", 0, "/x.lib", 1, 0), 0);
    EXPECT_STREQ(small, "/x.lib");
    EXPECT_EQ(make_relative_path(small, sizeof small, "/a/b/c/d", 0, "/long/target.lib", 1, 0), 0);
    EXPECT_STREQ(small, "");
}

// Every folder of a path is made in turn, with either separator; what exists already is no
// error, and a file standing where a folder must go makes it fail.
TEST(Paths, CreateEveryFolderOfAPath) {
    const std::string root = scratch_subdir("mkpath");
    EXPECT_EQ(create_directory_path((root + "/a/b\\c").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    // A closing separator does not ask for another folder with an empty name, and doubled
    // separators count as one.
    EXPECT_EQ(create_directory_path((root + "/a/b/c/").c_str()), 1); // all there already
    EXPECT_EQ(create_directory_path((root + "//a//d").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(root + "/a/d"));
    touch(root + "/file", "x");
    EXPECT_EQ(create_directory_path((root + "/file").c_str()), 0);
    EXPECT_EQ(create_directory_path((root + "/file/below").c_str()), 0);
    EXPECT_FALSE(fs::exists(root + "/file/below"));
    EXPECT_EQ(create_directory_path(""), 0);
    EXPECT_EQ(create_directory_path(nullptr), 0);
}

TEST(Paths, SearchAlongAPathListFindsAnyCase) {
    std::string a = scratch_subdir("search/A"), b = scratch_subdir("search/B");
    touch(b + "/default.sty", "styles");
    // The first folder exists but lacks the file, so the search has to go on to the second, whose
    // name is all small letters.
    std::string list = a + ";" + b + "\\"; // a list entry may end in either separator
    std::FILE* f = path_search_open(list.c_str(), "DEFAULT.STY", "rb", 0);
    ASSERT_NE(f, nullptr);
    char buf[8] = "";
    // buf starts filled with zeros, so the six bytes read are followed by a NUL and can be
    // compared as a string.
    EXPECT_EQ(std::fread(buf, 1, 6, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(buf, "styles");
    EXPECT_EQ(path_search_open(list.c_str(), "DEVICE.XLT", "rb", 0), nullptr);
    std::string made = a + "/new.txt";
    // A file opened for writing need not exist yet, and the path given already names its folder.
    f = path_search_open(list.c_str(), made.c_str(), "wb", 1);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(made));
}

TEST(DirectorySearch, MaskChoosesFoldersAndHiddenFiles) {
    std::string d = scratch_subdir("dirsearch");
    touch(d + "/a.lyt", "12345");
    touch(d + "/.hidden.lyt");
    fs::create_directory(d + "/sub.lyt");
    auto names = [&](int32_t mask) {
        std::vector<std::string> out;
        // The search keeps its place between calls by itself, as dir_find_next takes no argument.
        // Each name is copied before moving on.
        for (const DIRENTRY* e = dir_find_first((d + "/*.lyt").c_str(), mask); e; e = dir_find_next())
            out.push_back(e->name);
        // A folder is read in no particular order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(0), std::vector<std::string>{"a.lyt"});
    // Bit 0x10 adds folders to the ordinary files, whereas 0x02 gives the hidden file without the
    // ordinary one. A name starting with a dot counts as hidden.
    EXPECT_EQ(names(0x10), (std::vector<std::string>{"a.lyt", "sub.lyt"}));
    EXPECT_EQ(names(0x02), std::vector<std::string>{".hidden.lyt"});
    const DIRENTRY* e = dir_find_first((d + "/A.LYT").c_str(), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 5);
    EXPECT_EQ(e->attributes, 0x20);
    EXPECT_NE(e->written_date, 0);
    EXPECT_STREQ(e->short_name, "");
    EXPECT_EQ(dir_find_next(), nullptr);
    EXPECT_EQ(dir_find_next(), nullptr); // closed at its end
}

TEST(BinaryFiles, LittleEndianFieldsAndShortStrings) {
    std::string path = scratch_subdir("bin") + "/f.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    write_int32(f, -2);
    write_short_string(f, "abc");
    // The length is stored in one byte, so a string of 300 characters is cut to 255.
    write_short_string(f, std::string(300, 'z').c_str());
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The literal is split after \x03 because a, b and c are hex digits too and would be read as
    // part of the escape. The bytes are four for -2, lowest first, then the length and three
    // letters.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xFE\xFF\xFF\xFF\x03"
                                              "abc",
                                              8));
    EXPECT_EQ(bytes.size(), 8u + 1 + 255);
    f = std::fopen(path.c_str(), "rb");
    int32_t v;
    ASSERT_EQ(read_int32(f, &v), 1);
    EXPECT_EQ(v, -2);
    char buf[256];
    EXPECT_STREQ(read_short_string(f, buf), "abc");
    // Without a buffer the string is allocated with new[] and belongs to the caller.
    char* owned = read_short_string(f, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(std::strlen(owned), 255u);
    delete[] owned;
    uint16_t w;
    EXPECT_EQ(read_word16(f, &w), 0); // at the end
    EXPECT_EQ(read_short_string(f, buf), nullptr);
    std::fclose(f);
}

TEST(Launching, LinksBecomeAddresses) {
    const struct {
        const char* link;
        const char* address;
    } links[] = {{"https://example.org/a?b", "https://example.org/a?b"},
                 {"Write to me.you-2@example.org, please", "mailto:me.you-2@example.org"},
                 {"see WWW.example.org/page", "http://WWW.example.org"},
                 {"HTTP://example.org/", "HTTP://example.org/"},
                 {"mailto:me@example.org", "mailto:me@example.org"},
                 // Files, programs and other schemes are not addresses: nothing opens them.
                 {"/home/me/readme.txt", ""},
                 {"file:///usr/bin/xterm", ""},
                 {"javascript:alert(1)", ""},
                 {"help://./quor.hlp#12", ""}};
    for (const auto& l : links) {
        char out[256];
        link_address(l.link, out, sizeof out);
        EXPECT_STREQ(out, l.address) << l.link;
    }
    std::vector<std::string> opened, boxes;
    // Stands in for the desktop: it notes what would be opened and reports failure for names
    // containing "fail".
    set_shell_open_hook([&](const char*, const char* file, const char*, const char*) {
        opened.push_back(file);
        return std::strstr(file, "fail") == nullptr;
    });
    set_message_box_hook([&](HWND, const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    ASSERT_NE(program_library(), nullptr);
    strtable_set_module(program_library());
    EXPECT_EQ(open_link(nullptr, "www.example.org", 1), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.org"});
    EXPECT_EQ(run_program(nullptr, "fail.pdf", nullptr, nullptr, 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot open fail.pdf (system error 2).");
    // With 0 as last argument the same failure raises no box; the next box expected is the second.
    EXPECT_EQ(run_program(nullptr, "fail.pdf", nullptr, nullptr, 0), 0);
    EXPECT_EQ(open_link(nullptr, "help://./quor.hlp#12", 1), 0); // no help engine: said so
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("quor.hlp (system error 50)"), std::string::npos) << boxes[1];
    const size_t opened_before = opened.size();
    EXPECT_EQ(open_link(nullptr, "/usr/bin/xterm", 1), 0);
    EXPECT_EQ(open_link(nullptr, "file:///usr/bin/xterm", 0), 0);
    EXPECT_EQ(opened.size(), opened_before) << "a file or program link never reaches the desktop";
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], "Cannot open /usr/bin/xterm (system error 5).");
    // Back to two boxes, and three are expected below: of the three mail calls together, exactly
    // one tells the user that there is no mail.
    boxes.pop_back();
    EXPECT_EQ(mail_open(), 0);
    EXPECT_EQ(mail_available(), 0);
    EXPECT_EQ(mail_send_documents("/a.lyt", nullptr), 0);
    EXPECT_EQ(boxes.size(), 3u);
    // Both hooks refer to the local vectors, so they must not outlive this test.
    set_shell_open_hook(nullptr);
    set_message_box_hook(nullptr);
}

TEST(Clipboard, TextInAndOut) {
    // Only the first 7 characters are to be taken, which ends the text before the line break.
    ASSERT_EQ(clipboard_put_text("net GND\r\nnet VCC", 7, 1), 1);
    char* text = clipboard_get_text();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "net GND");
    delete[] text;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(h), "ab", 3);
    EXPECT_EQ(clipboard_set_data(CF_TEXT, h, 1), 1);
    text = clipboard_get_text();
    EXPECT_STREQ(text, "ab");
    delete[] text;
}

TEST(Screen, ColoursAndClamping) {
    // Each part is scaled and held within 0 to 255: 200 and 50 percent more would be 300 and
    // becomes 255. At -200 the parts would turn negative and become 0.
    EXPECT_EQ(colour_adjust_percent(RGB(100, 200, 10), 50), RGB(150, 255, 15));
    EXPECT_EQ(colour_adjust_percent(RGB(100, 200, 10), -50), RGB(50, 100, 5));
    EXPECT_EQ(colour_adjust_percent(RGB(100, 200, 10), -200), RGB(0, 0, 0));
    const RECT area{0, 0, 1000, 800};
    // A rectangle is moved, not cut, as long as it fits: 900 to 1100 slides left by 100 and keeps
    // its width of 200. One larger than the area shrinks to the area.
    const struct {
        RECT in;
        RECT out;
        int changed;
    } cases[] = {{{10, 10, 200, 100}, {10, 10, 200, 100}, 0},
                 {{-50, 10, 150, 100}, {0, 10, 200, 100}, 1},
                 {{900, 10, 1100, 100}, {800, 10, 1000, 100}, 1},
                 {{-10, -10, 1200, 900}, {0, 0, 1000, 800}, 1},
                 {{10, 750, 200, 850}, {10, 700, 200, 800}, 1}};
    for (const auto& c : cases) {
        RECT r = c.in;
        EXPECT_EQ(rect_clamp_to_area(&r, area), c.changed);
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.out.left, c.out.top, c.out.right, c.out.bottom}));
    }
    char name[32];
    // Spaces and punctuation are left out of the name; letters and digits stay.
    window_position_name("Print Preview", name, sizeof name);
    EXPECT_STREQ(name, "PrintPreview");
    window_position_name("Pick #2 (lib)", name, sizeof name);
    EXPECT_STREQ(name, "Pick2lib");
}
