// Every bundled example compiles cleanly and decodes to a sound image.
#include "decoder.h"
#include "harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

TEST(Examples, AllCompileWithoutErrors) {
    // Counts the sources found, so that an empty folder or a changed extension fails the test at
    // the end instead of passing with nothing checked.
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(QUOR_SOURCE_DIR) / "examples")) {
        if (bs1::upper_case(e.path().extension().string()) != ".BS1") continue;
        ++seen;
        // Binary mode hands the line ends to the compiler unchanged.
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto r = bs1test::compile(text.str());
        EXPECT_EQ(r.code, 0) << e.path() << "\n" << r.console;
        EXPECT_NE(r.console.find("No errors detected ("), std::string::npos) << e.path();
        // The hex dump in the listing must hold the same bytes as the image file.
        EXPECT_EQ(bs1test::dumped_image(r.listing), r.image) << e.path();
        auto d = bs1test::decode(r.image);
        for (auto& p : d.problems)
            ADD_FAILURE() << e.path() << ": " << p;
    }
    EXPECT_GE(seen, 4);
}
