#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/tests/scratch.h"
#include "platform/winres.h"
#include "resources/rescompiler.h"

// A byte string written as a literal, NULs included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

namespace {
// Compiles the text, loads the result as a library; null (with the errors in msg) on failure.
HMODULE build(const std::string& text, std::string* msg = nullptr) {
    RESCOMPILER rc;
    bool ok = rc.compile_text(text, "test.rcs");
    if (msg) {
        msg->clear();
        for (const std::string& e : rc.errors())
            *msg += e + "\n";
    }
    if (!ok) return nullptr;
    std::string path = scratch_dir() + "/compiled.DLL";
    if (!rc.write_library(path)) return nullptr;
    return LoadLibrary(path.c_str());
}

std::string resource_bytes(HMODULE m, RESNAME name, RESNAME type) {
    HRSRC r = FindResource(m, name, type);
    if (!r) return "<missing>";
    return std::string(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
}
} // namespace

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
    std::string expected = BYTES("\x00\x07\x00\x00\x00\x00\x00"
                                 "Caf\xE9 \x80\x00") +
                           BYTES("\x00\x90\xFF\x05\x00\x00\x80"
                                 "two lines\n\x00") +
                           BYTES("\x01Key\x00\x00\x00\x00\x00"
                                 "named %d\x00") +
                           BYTES("\x00\x08\x00\x00\x00\x00\x00"
                                 "more\x00\x02");
    EXPECT_EQ(resource_bytes(m, "applnmessages", RT_RCDATA), expected);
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
    EXPECT_EQ(resource_bytes(m, "CMDINFO", RT_RCDATA),
              BYTES("\x01\xFF\xFF\xCD\xAB\xFE\xFF\xFF\xFF\x04\x03\x02\x01"
                    "ab\x00"
                    "c"));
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
    struct CASE {
        const char* source;
        const char* message;
    };
    const CASE cases[] = {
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
        {"menu M end\n", "test.rcs:1: a resource kind (strings, rcdata, dialog) is expected"},
        {"dialog D style WS_NOSUCH end\n", "test.rcs:1: unknown style name 'WS_NOSUCH'"},
        {"dialog D control 1 BUTTON \"a\" 1 2 3\nend\n",
         "test.rcs:2: a coordinate in dialogue units is expected"},
        {"dialog D control 1 \"Button\" \"a\" 1 2 3 4\nend\n", "test.rcs:1: a control class is expected"},
        {"dialog D rect 0 0 10 10\n", "test.rcs:2: 'end' is missing"},
        {"strings T\n 1 args si \"%s\"\nend\n", "test.rcs:2: the text takes the arguments s, not si"},
        {"strings T\n 1 args none \"%d\"\nend\n", "test.rcs:2: the text takes the arguments i, not none"},
        {"strings T\n 1 args 5 \"%s\"\nend\n", "test.rcs:2: the argument kinds are expected after 'args'"},
    };
    for (const CASE& c : cases) {
        std::string msg;
        EXPECT_EQ(build(c.source, &msg), nullptr) << c.source;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.source << " gave " << msg;
    }
}

TEST(ResourceCompiler, TheProgramsLibraryHoldsItsTables) {
    HMODULE m = LoadLibrary(QUOR_BIN_DIR "/quor.DLL");
    ASSERT_NE(m, nullptr);
    for (const char* t : {"APPLNSTRINGS", "XJLIBSTRINGS", "APPLNMESSAGES", "XJLIBMESSAGES",
                          "ZIPARCHIVE_ERRORS", "UNZIPARCHIVE_ERRORS"})
        EXPECT_NE(FindResource(m, t, RT_RCDATA), nullptr) << t;
    FreeLibrary(m);
}
