// The token emitter's fields, the image layout and its size limits, and the image files.
#include "decoder.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace bs1test;

TEST(Emitter, ConstantSizes) {
    struct CASE {
        std::string value;
        size_t bits;
    } cases[] = {{"0", 4},   {"1", 4},    {"2", 7},    {"15", 7},
                 {"16", 11}, {"255", 11}, {"256", 19}, {"65535", 19}};
    for (auto& c : cases)
        EXPECT_EQ(statement_bits("PAUSE " + c.value).size(), 5 + c.bits) << c.value;
    // -1 is written as 65535.
    EXPECT_EQ(statement_bits("PAUSE -1"), "01111"
                                          "111" +
                                              std::string(16, '1'));
    EXPECT_EQ(statement_bits("PAUSE B0"), without_blanks("01111 0 100010"));
}

TEST(Emitter, UnknownFieldType) {
    bs1::MEMHOST host;
    bs1::COMPILER c(host);
    c.emitter.start_file(256);
    c.emitter.start_pass();
    c.emitter.gen(4, 1, "X");
    EXPECT_EQ(c.emitter.bit_pointer, 0);
    EXPECT_NE(c.reporter.error_text.find("INTERNAL ERROR : Unknown GEN(4,...,X) type"), std::string::npos);
}

TEST(Image, HeaderEndAndReturnTable) {
    struct CASE {
        std::string source;
        std::vector<std::string> switches;
        std::string bits; // the whole program, header first
    } cases[] = {
        // No statements: the header and the closing END.
        {"' nothing here", {}, "11111100 00000011000 11111"},
        // END is added after anything but END, GOTO or RETURN ...
        {"HIGH 1", {}, "11111011 00000100001 00000 1001 11111"},
        {"END", {}, "11111100 00000011000 11111"},
        {"L: GOTO L", {}, "11111011 00000100011 11001 00000010011"},
        // ... and after a label that follows them; always in /STRICT mode.
        {"GOTO L\nL:", {}, "11111010 00000101000 11001 00000100011 11111"},
        {"END", {"/STRICT"}, "11111100 00000011101 11111 11111"},
        // The return table: one address per GOSUB, just after it; the length byte counts it.
        {"GOSUB S\nEND\nS: RETURN",
         {},
         "11111000 00000110001 01110 0000 00000101100 11111 11011 00000100111"},
    };
    for (auto& c : cases) {
        const auto sw = quiet(c.switches);
        auto r = compile(c.source, sw);
        ASSERT_EQ(r.code, 0) << c.source << "\n" << r.console;
        std::string want = without_blanks(c.bits);
        EXPECT_EQ(bits_of(r.image).substr(0, want.size()), want) << c.source;
        EXPECT_EQ(bits_of(r.image).find('1', want.size()), std::string::npos) << c.source;
        EXPECT_TRUE(bs1test::decode(r.image).problems.empty()) << c.source;
    }
}

namespace {
// 123 PAUSEs of 16 bits, one of 9 and two of 24: 2025 bits; without the PAUSE 1, 2016.
std::string filler(bool one_bit_more) {
    std::string s;
    int sixteen = one_bit_more ? 123 : 125;
    for (int i = 0; i < sixteen; ++i)
        s += "PAUSE 100\n";
    if (one_bit_more)
        s += "PAUSE 1\nPAUSE 1000\nPAUSE 1000\n";
    else
        s += "PAUSE 5\nPAUSE 5\n";
    return s + "END\n";
}
} // namespace

TEST(Image, ExactlyFullAndOneBitOver) {
    auto full = compile(filler(false));
    EXPECT_EQ(full.code, 0);
    EXPECT_NE(full.console.find("No errors detected ( 256 bytes used / 0% free )"), std::string::npos)
        << full.console;
    auto over = compile(filler(true));
    EXPECT_EQ(over.code, 1);
    EXPECT_EQ(first_error(over), "Compiled image is too big");
    EXPECT_NE(over.console.find("1 error detected ( 257 bytes used / 1 byte too many )"), std::string::npos)
        << over.console;
    EXPECT_FALSE(over.has_image);
}

TEST(Image, ReturnTableIsReservedWhileReading) {
    // The GOSUB keeps 11 bits for its return address while the source is read: with 125 PAUSEs
    // the program would fit without its table (2044 bits), but the last PAUSE runs into the room.
    std::string s = "GOSUB S\n";
    for (int i = 0; i < 124; ++i)
        s += "PAUSE 100\n";
    auto r = compile(s + "S: RETURN\n", {"/QUIET", "/UNSAFE"});
    EXPECT_EQ(r.code, 0) << r.console;
    auto over = compile(s + "PAUSE 100\nS: RETURN\n", {"/QUIET", "/UNSAFE"});
    EXPECT_EQ(first_error(over), "Compiled image is too big");
    EXPECT_NE(over.errors.find("\n0126 : PAUSE 100\n"), std::string::npos) << over.errors;
}

TEST(Image, EepromDataFromTheEnd) {
    auto r = compile("EEPROM (1, 2)\nEEPROM 10, (\"AB\")\nEND", {"/QUIET", "/64"});
    ASSERT_EQ(r.image.size(), 64u);
    EXPECT_EQ(static_cast<unsigned char>(r.image[63]), 1);
    EXPECT_EQ(static_cast<unsigned char>(r.image[62]), 2);
    EXPECT_EQ(r.image[53], 'A');
    EXPECT_EQ(r.image[52], 'B');
    EXPECT_NE(r.listing.find("\n3F:0    00000001                1               0001  EEPROM (1, 2)\n"),
              std::string::npos);
    EXPECT_NE(r.console.find("( 15 bytes used / 77% free )"), std::string::npos) << r.console;
    EXPECT_EQ(first_error(compile("EEPROM 64, (1)", {"/QUIET", "/64"})),
              "Address is greater than size of EEPROM (64)");
    // The top byte holds the header; past it the address is out of the EEPROM.
    auto top = compile("EEPROM 63, (1)\nEEPROM (2)", {"/QUIET", "/64"});
    EXPECT_EQ(first_error(top), "Compiled image is too big ())");
    EXPECT_NE(top.errors.find("^ Address is greater than size of EEPROM (Address=64)"), std::string::npos);
    // Data that runs into the program reports the overflow.
    std::string code;
    for (int i = 0; i < 20; ++i)
        code += "PAUSE 1000\n";
    EXPECT_EQ(first_error(compile(code + "EEPROM 0, (\"" + std::string(6, 'x') + "\")", {"/QUIET", "/64"})),
              "Compiled image is too big ())");
}

TEST(Image, EnhancedObjectFile) {
    auto r = compile("DEBUG B0\nHIGH 1", {"/QUIET", "/ENHANCED", "/64"});
    ASSERT_EQ(r.code, 0) << r.console;
    const std::string& f = r.image;
    ASSERT_GT(f.size(), 80u + 64u);
    EXPECT_EQ(f.substr(0, 16), "KELPMOOR BS1 OBJ");
    EXPECT_EQ(f.substr(32, 8), "PROG    ");
    EXPECT_EQ(f.substr(40, 4), "  64");
    EXPECT_EQ(f.substr(44, 2), " 2");
    EXPECT_EQ(f.substr(46, 2), "01");
    EXPECT_EQ(f.substr(48, 16), "Original Version");
    EXPECT_EQ(bits_of(f.substr(64, 64)), r.bits);
    size_t at = 128;
    EXPECT_EQ(f[at], 1);
    EXPECT_EQ(f[at + 1], 5);
    // The flag word holds /ENHANCED and /LETFOR: $A000, little-endian.
    EXPECT_EQ(static_cast<unsigned char>(f[at + 10]), 0x00);
    EXPECT_EQ(static_cast<unsigned char>(f[at + 11]), 0xA0);
    at += 12;
    EXPECT_EQ(f[at], 2);
    EXPECT_EQ(f.substr(at + 1, 10), "2024-01-02");
    EXPECT_EQ(f.substr(at + 11, 8), "12:34:56");
    at += 19;
    EXPECT_EQ(f[at], 3);
    EXPECT_EQ(f[at + 1], 1);                              // one DEBUG statement
    EXPECT_EQ(static_cast<unsigned char>(f[at + 2]), 24); // its bit address, after the token
    EXPECT_EQ(f[at + 4], 2);
    EXPECT_EQ(f.substr(at + 6, 2), "b0");
    EXPECT_EQ(f.substr(at + 8), std::string(1, '\0'));
    EXPECT_FALSE(r.files.end() != std::find(r.files.begin(), r.files.end(), "/work/CODE.OBJ"));
}
