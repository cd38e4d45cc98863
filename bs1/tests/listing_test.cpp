// The listing: golden output for a small program, its closing sections and the image dump.
#include "decoder.h"
#include "harness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace bs1test;

namespace {
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void keep_artifact(const std::string& name, const std::string& text) {
    std::ofstream(std::string(QUOR_ARTIFACTS_DIR) + "/" + name, std::ios::binary) << text;
}

} // namespace

TEST(Listing, GoldenSmallProgram) {
    const std::string source = read(std::string(QUOR_TEST_DATA_DIR) + "/listing.bs1");
    auto r = compile(source);
    ASSERT_EQ(r.code, 0) << r.console;
    keep_artifact("listing.PRN", r.listing);
    EXPECT_EQ(r.listing, read(std::string(QUOR_TEST_DATA_DIR) + "/listing.PRN"));
    EXPECT_EQ(dumped_image(r.listing), r.image);
    EXPECT_TRUE(bs1test::decode(r.image).problems.empty());
}

TEST(Listing, ImageRowsFollowTheSize) {
    // A 64-byte image lists four rows, "00 :" to "30 :".
    for (int size : {64, 128, 256}) {
        auto r = compile("HIGH 1", {"/QUIET", "/" + std::to_string(size)});
        EXPECT_EQ(r.image.size(), static_cast<size_t>(size));
        EXPECT_EQ(dumped_image(r.listing), r.image) << size;
        const std::string last = bs1::hex_digits(static_cast<unsigned>(size / 16 - 1), 1) + "0 :";
        EXPECT_NE(r.listing.find("\n" + last), std::string::npos) << size;
    }
}

TEST(Listing, HeadNotes) {
    // The pass-1 listing, kept when errors stop the compile, carries the warning.
    auto failed = compile("HIGH PIN3");
    EXPECT_NE(
        failed.listing.find("===========\n\nWarning : Some tokens may have wrong values because errors were "
                            "detected\n\nAddr    Token"),
        std::string::npos);
    auto clean = compile("HIGH 1");
    EXPECT_EQ(clean.listing.find("Warning :"), std::string::npos);
    // Kept optimisations are noted in the head and on the console.
    auto strict = compile("B0 = B1 + 0", {"/QUIET", "/STRICT"});
    EXPECT_NE(
        strict.listing.find("\n\nCompiled image is not optimised because the /STRICT switch was used\n"),
        std::string::npos);
    EXPECT_NE(strict.console.find(
                  "Warning : Compiled image is not optimised because the /STRICT switch was used\n\n"),
              std::string::npos);
}

TEST(Listing, CodeSignature) {
    // An image of zeros sums to zero; the masks name the tokens used, the flags the modes.
    bs1::MEMHOST host;
    bs1::COMPILER c(host);
    c.emitter.start_file(256);
    c.emitter.start_pass();
    auto s = c.listing.signature();
    EXPECT_EQ(s.checksum, 0u);
    auto r = compile("HIGH 1\nB0 = 5", {"/QUIET", "/STRICT", "/LETFOR"});
    auto at = r.listing.find("Code Signature\n==============\n\n");
    ASSERT_NE(at, std::string::npos);
    // HIGH (0) and LET (21) and the closing END (31); /STRICT and /LETFOR.
    EXPECT_EQ(r.listing.substr(at + 31, 24).substr(4), " 8020 0001 0000 6000");
}
