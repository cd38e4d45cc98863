/*
 * Feeds small resource sources to the compiler and checks the outcome byte by byte. Accepted
 * sources are written out as a library, loaded through the platform's resource calls and compared
 * with expected bytes built by hand; some are also opened as menus, bitmaps, icons or cursors to
 * show that the loader agrees with the layout. Refused sources go through a table of mistakes,
 * each paired with a piece of the error text. Image tests first make their own input files in a
 * scratch folder. The last test loads the program's own library instead, which must already stand
 * in QUOR_BIN_DIR.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/scratch.h"
#include "platform/wingdi.h"
#include "platform/winres.h"
#include "platform/winuser.h"
#include "resources/rescompiler.h"

// A byte string written as a literal, NULs included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

namespace {
// Compiles the text, loads the result as a library; null (with the errors in msg) on failure.
HMODULE build(const std::string& text, std::string* msg = nullptr) {
    // A new compiler for each call keeps definitions, errors and image numbering from carrying
    // over between sources.
    RESCOMPILER rc;
    bool ok = rc.compile_text(text, "test.rcs");
    // The errors are copied before the early return below: rc ends with this call, and a refused
    // source is just the case whose messages the caller wants.
    if (msg) {
        msg->clear();
        for (const std::string& e : rc.errors())
            *msg += e + "\n";
    }
    if (!ok) return nullptr;
    // The path is the same for each call, so a later build replaces the earlier library; the tests
    // free their module before they end.
    std::string path = scratch_dir() + "/compiled.DLL";
    if (!rc.write_library(path)) return nullptr;
    return LoadLibrary(path.c_str());
}

// A source the compiler must refuse, and a line of what it reports.
struct MISTAKE {
    std::string source;
    // Looked for inside the joined errors, so it may leave out a path or position, and further
    // errors do not fail the case.
    std::string message;
};
// Checks with EXPECT rather than ASSERT, so one wrong case does not hide those after it; the
// source is printed to tell which case failed.
void expect_refused(const std::vector<MISTAKE>& cases) {
    for (const MISTAKE& c : cases) {
        std::string msg;
        EXPECT_EQ(build(c.source, &msg), nullptr) << c.source;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.source << " gave " << msg;
    }
}

// Gives a copy, which stays valid after FreeLibrary. The explicit size keeps bytes after a NUL,
// and a missing resource gives a marker text, so the comparison fails with a readable value
// instead of reading through a null handle.
std::string resource_bytes(HMODULE m, RESNAME name, RESNAME type) {
    HRSRC r = FindResource(m, name, type);
    if (!r) return "<missing>";
    return std::string(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
}
} // namespace

// Covers the record layout, the joining of two blocks of one table, and name lookup without regard
// to case.
TEST(ResourceCompiler, StringTablesCompileToTheirRecords) {
    HMODULE m = build("# messages\n"
                      "strings APPLNMESSAGES\n"
                      "    7 \"Caf\xC3\xA9 \xE2\x82\xAC\"   # UTF-8 source, Windows-1252 result\n"
                      "    65424 value 0x80000005 \"two \"\n"
                      "          \"lines\\n\"\n"
                      "    name Key args i \"named %d\"\n"
                      "end\n"
                      "strings APPLNMESSAGES  # a second block adds to the same table\n"
                      "    8 \"more\"\n"
                      "end\n"
                      "strings \"EMPTY ONE\" end\n");
    ASSERT_NE(m, nullptr);
    // A numbered record is the byte 0, a 16-bit id, a 32-bit value and the text with its NUL; a
    // named one is the byte 1 and the name with its NUL in place of the id. The byte 2 closes the
    // table. So id 65424 (0xFF90) is stored as 90 FF, and value 0x80000005 as 05 00 00 80. The
    // literals are split before "Caf" because a \x escape would take the C, a and f as further hex
    // digits.
    std::string expected = BYTES("\x00\x07\x00\x00\x00\x00\x00"
                                 "Caf\xE9 \x80\x00") +
                           BYTES("\x00\x90\xFF\x05\x00\x00\x80"
                                 "two lines\n\x00") +
                           BYTES("\x01Key\x00\x00\x00\x00\x00"
                                 "named %d\x00") +
                           BYTES("\x00\x08\x00\x00\x00\x00\x00"
                                 "more\x00\x02");
    EXPECT_EQ(resource_bytes(m, "applnmessages", RT_RCDATA), expected);
    // A table without entries is still a resource, holding just the closing byte.
    EXPECT_EQ(resource_bytes(m, "Empty One", RT_RCDATA), "\x02");
    FreeLibrary(m);
}

TEST(ResourceCompiler, RawDataIsLittleEndian) {
    HMODULE m = build("rcdata CMDINFO\n"
                      "  byte 1 255 -1  word 0xABCD  dword -2 0x01020304\n"
                      "  string \"ab\"  chars \"c\"\n"
                      "end\n"
                      "rcdata 12 byte 9 end\n");
    ASSERT_NE(m, nullptr);
    // Byte takes both 255 and -1, and each becomes FF; dword -2 becomes FE FF FF FF. "string" adds
    // a NUL after ab while "chars" adds none after c. The breaks before ab and c keep these
    // letters out of the preceding \x escape.
    EXPECT_EQ(resource_bytes(m, "CMDINFO", RT_RCDATA),
              BYTES("\x01\xFF\xFF\xCD\xAB\xFE\xFF\xFF\xFF\x04\x03\x02\x01"
                    "ab\x00"
                    "c"));
    // A numeric name is looked up as a number, not as the text "12".
    EXPECT_EQ(resource_bytes(m, 12, RT_RCDATA), "\x09");
    FreeLibrary(m);
}

TEST(ResourceCompiler, DialogTemplatesHaveTheClassicLayoutAndKeepTitlesAsWritten) {
    HMODULE m = build("dialog D\n"
                      "  style WS_POPUP\n"
                      "  rect 1 2 30 40\n"
                      "  caption \"A\"\n"
                      "  font 8 \"F\"\n"
                      "  control 5 BUTTON \"\\x87x\" 3 4 10 12 style WS_TABSTOP data 9\n"
                      "  control 6 SysListView32 7 0 0 1 1 style not WS_VISIBLE\n"
                      "end\n");
    ASSERT_NE(m, nullptr);
    // The header takes 18 bytes, and menu, class, caption and font 14 more, so the first control
    // starts at 32, already a multiple of 4. It takes 18 + 13 = 31 bytes and ends at 63, hence one
    // zero byte before the second at 64. Its style 0x50010000 is WS_CHILD, WS_VISIBLE and
    // WS_TABSTOP; the second control, with "not WS_VISIBLE", keeps just WS_CHILD. FF FF introduces
    // an ordinal, for the class BUTTON (0x80) and for the title 7. In \0003 the octal escape stops
    // after three digits, leaving the character 3.
    std::string expected =
        BYTES("\x40\x00\x00\x80\x00\x00\x00\x00\x02\x00"                 // style with DS_SETFONT, count
              "\x01\x00\x02\x00\x1E\x00\x28\x00"                         // x y cx cy
              "\x00\x00\x00\x00\x41\x00\x00\x00\x08\x00\x46\x00\x00\x00" // menu, class, caption, font
              "\x00\x00\x01\x50\x00\x00\x00\x00\x03\x00\x04\x00\x0A\x00\x0C\x00\x05\x00"
              "\xFF\xFF\x80\x00\x87\x00\x78\x00\x00\x00\x01\x00\x09") + // a kind byte stays 0x87
        BYTES("\x00"                                                    // to the next 4-byte boundary
              "\x00\x00\x00\x40\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00\x06\x00"
              "S\0y\0s\0L\0i\0s\0t\0V\0i\0e\0w\0003\0002\0\0\0\xFF\xFF\x07\x00\x00\x00");
    EXPECT_EQ(resource_bytes(m, "D", RT_DIALOG), expected);
    FreeLibrary(m);
}

TEST(ResourceCompiler, MistakesAreReportedWithTheirLine) {
    const std::vector<MISTAKE> cases = {
        {"strings T\n 1 \"a\"\n 1 \"b\"\nend\n", "test.rcs:3: entry 1 defined twice"},
        {"strings T\n name k \"a\"\n name K \"b\"\nend\n", "test.rcs:3: entry 'K' defined twice"},
        {"strings T\n 1 \"all 100%\"\nend\n", "test.rcs:2: the text is not a well-formed printf format"},
        {"strings T\n 1 \"%n\"\nend\n", "test.rcs:2: the text is not a well-formed printf format"},
        {"strings T\n 70000 \"a\"\nend\n", "test.rcs:2: an entry id is 0 to 65535"},
        {"strings T\n 1 \"\\u20AC\"\nend\n", "test.rcs:2: unknown escape \\u"},
        {"strings T\n 1 \"\xE2\x88\x9E\"\nend\n", "test.rcs:2: character U+221E has no Windows-1252 form"},
        {"strings T\n 1 \"open\nend\n", "test.rcs:2: text not closed on its line"},
        {"strings T\n 1 \"a\\x00b\"\nend\n", "test.rcs:2: a text may not hold the byte 0"},
        {"strings T\n 1 \"a\"\n", "test.rcs:3: 'end' is missing"},
        {"rcdata R byte 256 end\n", "test.rcs:1: the number does not fit its size"},
        {"rcdata R byte 1 end\nrcdata r byte 2 end\n",
         "test.rcs:2: resource defined again (first at test.rcs:1)"},
        {"rcdata T byte 1 end\nstrings T end\n", "test.rcs:2: resource defined again (first at test.rcs:1)"},
        {"accelerators M end\n",
         "test.rcs:1: a resource kind (strings, rcdata, dialog, menu, bitmap, icon, cursor) is expected"},
        {"dialog D style WS_NOSUCH end\n", "test.rcs:1: unknown style name 'WS_NOSUCH'"},
        {"dialog D control 1 BUTTON \"a\" 1 2 3\nend\n",
         "test.rcs:2: a coordinate in dialogue units is expected"},
        {"dialog D control 1 \"Button\" \"a\" 1 2 3 4\nend\n", "test.rcs:1: a control class is expected"},
        {"dialog D rect 0 0 10 10\n", "test.rcs:2: 'end' is missing"},
        {"strings T\n 1 args si \"%s\"\nend\n", "test.rcs:2: the text takes the arguments s, not si"},
        {"strings T\n 1 args none \"%d\"\nend\n", "test.rcs:2: the text takes the arguments i, not none"},
        {"strings T\n 1 args 5 \"%s\"\nend\n", "test.rcs:2: the argument kinds are expected after 'args'"},
    };
    expect_refused(cases);
}

TEST(ResourceCompiler, MenusHaveTheClassicTemplateLayout) {
    HMODULE m = build("menu APPMENU\n"
                      "  popup \"&File\"\n"
                      "    item \"&Open\" 0x102\n"
                      "    separator\n"
                      "    popup \"Recent\" grayed\n"
                      "      item \"x\" 7 checked ownerdraw\n"
                      "    end\n"
                      "  end\n"
                      "  item \"&Help\" 9 help\n"
                      "end\n");
    // In the expected bytes below, 0x91 is MF_POPUP, MF_GRAYED and MF_END together, 0x188 is
    // MF_CHECKED, MF_OWNERDRAW and MF_END, and 0x4080 is MF_HELP with MF_END. The separator is six
    // zero bytes: no options, id 0, empty text.
    ASSERT_NE(m, nullptr);
    // Header (version 0, no extra header), then items: options, id (not for popups), UTF-16
    // text; MF_END (0x80) on the last item of each level.
    std::string expected = BYTES("\x00\x00\x00\x00"
                                 "\x10\x00&\0F\0i\0l\0e\0\0\0"
                                 "\x00\x00\x02\x01&\0O\0p\0e\0n\0\0\0"
                                 "\x00\x00\x00\x00\x00\x00"
                                 "\x91\x00R\0e\0c\0e\0n\0t\0\0\0"
                                 "\x88\x01\x07\x00x\0\0\0"
                                 "\x80\x40\x09\x00&\0H\0e\0l\0p\0\0\0");
    EXPECT_EQ(resource_bytes(m, "APPMENU", RT_MENU), expected);
    // Loading the same template as a live menu checks that the platform's reader takes the nesting
    // and MF_END marks as the compiler wrote them.
    HMENU menu = LoadMenu(m, "appmenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 0x102u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(GetSubMenu(file, 2), 7, MF_BYCOMMAND) & MF_CHECKED);
    char text[32] = {};
    GetMenuString(menu, 9, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Help");
    DestroyMenu(menu);
    FreeLibrary(m);
}

namespace {
// Appends the low 16 bits, low byte first, whatever the host's byte order; higher bits are
// dropped.
void put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// A BITMAPINFOHEADER of w x h (h doubled for icon images) and bits per pixel.
std::string info_header(int w, int h, int bits, uint32_t colours = 0) {
    // The fields add up to the 40 bytes stated in the first one; compression 0 means uncompressed
    // pixels.
    std::string s;
    put32(s, 40);
    put32(s, uint32_t(w));
    put32(s, uint32_t(h));
    put16(s, 1);
    put16(s, uint32_t(bits));
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, colours);
    put32(s, 0);
    return s;
}
// A 4 x 2, 1-bit bitmap file: palette black and white, rows 0x80 and 0x40.
std::string bitmap_file() {
    // Each 4-pixel row needs one byte but is padded to four, so the DIB is 40 + 8 + 8 = 56 bytes
    // and the file 70, with its pixels at 62.
    std::string dib = info_header(4, 2, 1, 2) + std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) +
                      std::string("\x80\0\0\0\x40\0\0\0", 8);
    std::string f = "BM";
    put32(f, uint32_t(14 + dib.size()));
    put32(f, 0);
    put32(f, 14 + 40 + 8);
    return f + dib;
}
// An icon (type 1) or cursor (type 2) file of 16 x 16, 32-bit images, one per hot spot given.
std::string image_file(int type, const std::vector<std::pair<int, int>>& hots) {
    // One image is 40 + 1024 + 64 = 1128 bytes: header, 32-bit pixels, then a 1-bit mask whose
    // 2-byte rows are padded to 4. The header's height of 32 counts both pixels and mask.
    std::string image =
        info_header(16, 32, 32) + std::string(16 * 16 * 4, '\x7F') + std::string(16 * 4, '\0');
    std::string f;
    put16(f, 0);
    put16(f, uint32_t(type));
    put16(f, uint32_t(hots.size()));
    // Images follow the 6-byte header and the 16-byte entries: with one image it starts at 22,
    // with two they start at 38 and 1166.
    uint32_t offset = uint32_t(6 + 16 * hots.size());
    for (auto [x, y] : hots) {
        f += std::string("\x10\x10\0\0", 4);
        // These two fields hold planes and bit count in an icon file but the hot spot in a cursor
        // file, so for icons just the number of pairs matters.
        put16(f, type == 1 ? 1 : uint32_t(x));
        put16(f, type == 1 ? 32 : uint32_t(y));
        put32(f, uint32_t(image.size()));
        put32(f, offset);
        offset += uint32_t(image.size());
    }
    for (size_t i = 0; i < hots.size(); ++i)
        f += image;
    return f;
}
} // namespace

TEST(ResourceCompiler, BitmapsIconsAndCursorsComeFromTheirFiles) {
    std::string dir = scratch_subdir("images");
    write_file(dir + "/b.bmp", bitmap_file());
    write_file(dir + "/i.ico", image_file(1, {{0, 0}, {0, 0}}));
    write_file(dir + "/c.cur", image_file(2, {{3, 5}}));
    // Used directly rather than through build(), whose source name has no folder to resolve the
    // image names against.
    RESCOMPILER rc;
    // File names are taken from the source's folder.
    ASSERT_TRUE(rc.compile_text("bitmap B file \"b.bmp\"\n"
                                "icon I file \"i.ico\"\n"
                                "cursor C file \"" +
                                    dir + "/c.cur\"\n",
                                dir + "/images.rcs"))
        << (rc.errors().empty() ? "" : rc.errors()[0]);
    ASSERT_TRUE(rc.write_library(dir + "/images.DLL"));
    HMODULE m = LoadLibrary((dir + "/images.DLL").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(resource_bytes(m, "B", RT_BITMAP), bitmap_file().substr(14)) << "the packed DIB";
    HBITMAP b = LoadBitmap(m, "B");
    ASSERT_NE(b, nullptr);
    BITMAP info{};
    GetObject(b, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    DeleteObject(b);

    // The group names its images by number; each image is the file's bytes.
    std::string group = resource_bytes(m, "I", RT_GROUP_ICON);
    // A group entry is 14 bytes, not the file's 16, as a 16-bit image number replaces the 32-bit
    // offset. The numbers therefore lie at 6 + 12 = 18 and 6 + 14 + 12 = 32.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(group.substr(0, 6), BYTES("\0\0\1\0\2\0"));
    EXPECT_EQ(group.substr(6, 8), BYTES("\x10\x10\0\0\1\0\x20\0"));
    EXPECT_EQ(uint8_t(group[18]) | (uint8_t(group[19]) << 8), 1);
    EXPECT_EQ(uint8_t(group[32]) | (uint8_t(group[33]) << 8), 2);
    // Substr(22) skips the header and single entry of a one-image file, leaving the bare image.
    EXPECT_EQ(resource_bytes(m, 2, RT_ICON), image_file(1, {{0, 0}}).substr(22));
    EXPECT_NE(LoadIcon(m, "I"), nullptr);

    // A cursor image carries its hot spot first; the group gives width, doubled height, planes
    // and bit count, the size with the hot spot.
    std::string cgroup = resource_bytes(m, "C", RT_GROUP_CURSOR);
    ASSERT_EQ(cgroup.size(), 6u + 14);
    EXPECT_EQ(cgroup.substr(0, 14), BYTES("\0\0\2\0\1\0\x10\0\x20\0\1\0\x20\0"));
    // The cursor image is number 1 although the icons already took 1 and 2: the two kinds are
    // counted apart.
    std::string cimage = resource_bytes(m, 1, RT_CURSOR);
    EXPECT_EQ(cimage.substr(0, 4), BYTES("\3\0\5\0"));
    HCURSOR c = LoadCursor(m, "C");
    ASSERT_NE(c, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(c, &ii));
    EXPECT_EQ(ii.xHotspot, 3u);
    EXPECT_EQ(ii.yHotspot, 5u);
    FreeLibrary(m);
}

TEST(ResourceCompiler, DamagedImagesAndMenusAreReported) {
    std::string dir = scratch_subdir("badimages");
    std::string bmp = bitmap_file();
    // Twenty bytes hold the 14-byte file header and just 6 bytes of the bitmap header.
    write_file(dir + "/short.bmp", bmp.substr(0, 20));
    std::string gap = bmp;
    // Byte 10 is the low byte of the pixel offset, so 62 becomes 66 while the data stays where it
    // was.
    gap[10] = char(gap[10] + 4); // pixels not right after the colour table
    write_file(dir + "/gap.bmp", gap);
    std::string ico = image_file(1, {{0, 0}});
    // The entry still claims 1128 bytes from 22, that is up to 1150, but the file now ends at
    // 1140. Its type 1 also lets it serve as the file that is not a cursor.
    write_file(dir + "/outside.ico", ico.substr(0, ico.size() - 10));
    write_file(dir + "/cursor.ico", image_file(2, {{1, 1}}));
    // "greyed" is not an option word, so it ends the item and is read as the start of the next
    // one; that is why the message asks for an item.
    const std::vector<MISTAKE> cases = {
        {"bitmap B file \"missing.bmp\"\n", "missing.bmp: cannot be read"},
        {"bitmap B \"b.bmp\"\n", "test.rcs:1: 'file' and the file's name are expected"},
        {"bitmap B file \"" + dir + "/short.bmp\"\n", "test.rcs:1: not a bitmap file"},
        {"bitmap B file \"" + dir + "/gap.bmp\"\n",
         "test.rcs:1: the bitmap's pixels do not follow its colour table"},
        {"icon I file \"" + dir + "/outside.ico\"\n", "test.rcs:1: image 1 lies outside the file"},
        {"icon I file \"" + dir + "/cursor.ico\"\n", "test.rcs:1: not an icon file"},
        {"cursor C file \"" + dir + "/outside.ico\"\n", "test.rcs:1: not a cursor file"},
        {"menu M end\n", "test.rcs:1: a menu needs at least one item"},
        {"menu M popup \"p\" end end\n", "test.rcs:1: a popup needs at least one item"},
        {"menu M item \"a\" 70000 end\n", "test.rcs:1: a menu item id is expected"},
        {"menu M item 5 end\n", "test.rcs:1: the menu item's text is expected"},
        {"menu M popup \"p\" item \"a\" 1\n", "'end' is missing"},
        {"menu M\n item \"a\" 1 greyed\nend\n", "test.rcs:2: item, separator, popup or 'end' is expected"},
    };
    expect_refused(cases);
}

TEST(ResourceCompiler, TheProgramsLibraryHoldsItsTables) {
    // Checks presence, not contents, so editing a text or picture does not break this test, while
    // dropping or renaming a listed resource does.
    HMODULE m = LoadLibrary(QUOR_BIN_DIR "/quor.DLL");
    ASSERT_NE(m, nullptr);
    for (const char* t : {"APPLNSTRINGS", "XJLIBSTRINGS", "APPLNMESSAGES", "XJLIBMESSAGES",
                          "ZIPARCHIVE_ERRORS", "UNZIPARCHIVE_ERRORS"})
        EXPECT_NE(FindResource(m, t, RT_RCDATA), nullptr) << t;
    EXPECT_NE(LoadIcon(m, "APPICON"), nullptr);
    EXPECT_NE(LoadIcon(m, "APPLARGEICON"), nullptr);
    EXPECT_NE(LoadBitmap(m, "GRAYBITMAP"), nullptr);
    FreeLibrary(m);
}
