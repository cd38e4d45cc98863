// The library compile: a package for every named object of the design, the names it takes, the
// objects it skips, and the library's errors reaching the caller with what was written kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "core/memstream.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "layout/component.h"
#include "layout/library.h"
#include "layout/padobject.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/libfixture.h"
#include "libman/libcompile.h"
#include "libman/tests/libmantest.h"

namespace {

class LIBCOMPILE : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        strtable_set_module(program_library());
    }
    // The library is closed before the board underneath is torn down.
    void TearDown() override {
        library.close();
        BOARD::TearDown();
    }
    // Several components may share one package, as the tests do with dil; the component's own
    // reference and position are what set them apart.
    COMPONENT* place(const char* reference, PACKAGE* package, TRANSFORM at) {
        auto* c = new COMPONENT(reference, "", package, LAYERSET(LAYER_TOP_SILK), at);
        c->attach();
        return c;
    }
    // The entry limit is each test's lever: 10 leaves room to spare, 1 makes the second new name
    // fail. A failed ASSERT here leaves only this helper, and the test goes on.
    void open(int16_t max_entries) {
        const std::string path = new_library("compile.lib", 0, max_entries);
        ASSERT_EQ(library.open(path.c_str(), package_type, 0, 0), 1);
    }
    // Returns null both when the library gives no block for the name and when the block does not
    // read back as a package. The block is kept in a local so that its bytes last until the
    // reading is done.
    std::unique_ptr<PACKAGE> stored(const char* name) {
        LIBRARY::BLOCK block = library.read(name);
        if (block.empty()) return nullptr;
        auto package = std::make_unique<PACKAGE>(name);
        MEMSTREAM in;
        in.from_buffer(block.data(), static_cast<int32_t>(block.size()));
        return package->read(in) ? std::move(package) : nullptr;
    }
    // Names come in directory order, not in the order the objects were placed.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (int32_t i = 0; i < library.directory().count(); ++i)
            n.emplace_back(library.directory()[i]->name);
        return n;
    }

    LIBMANLOG log;
    LIBRARY library;
    DESIGNDOC doc;
};

} // namespace

TEST_F(LIBCOMPILE, EveryNamedObjectWithPinsBecomesAPackageUnderItsReferenceOrPackageName) {
    open(10);
    PACKAGE* dil = cached(dil4(false));
    PACKAGE* six = cached(six_pins("SIX"));
    PACKAGE* bare = cached(collect("BARE", {0, 0, 0, 0}, {}));
    place("U1", dil, {1000000, 500000, 900, 0});
    place("", dil, {-2000000, 0, 0, 0}); // an empty reference: the package's name
    place("R1", dil, {0, 2000000, 0, 0});
    place("R1", six, {0, -2000000, 0, 0});                             // the later R1 leaves its package
    place("NOPINS", bare, {3000000, 0, 0, 0});                         // skipped, not counted
    auto* pad = new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 0, 0, 0, 0); // no name: skipped
    pad->attach();

    // Four compiled but three names stored: U1, DIL4 and both R1 count, and the second R1 takes
    // the place of the first.
    EXPECT_EQ(compile_packages_to_library(doc, library), 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"DIL4", "R1", "U1"}));
    const std::unique_ptr<PACKAGE> u1 = stored("U1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(u1->pin_count, 4);
    // U1 stands at 1000000, 500000 on the board, so zero here shows that the placement was taken
    // out of the stored pins.
    EXPECT_EQ(u1->pins[0].pad.x, 0) << "the first pin is the origin";
    EXPECT_EQ(u1->pins[0].pad.y, 0);
    EXPECT_EQ(u1->properties.get("INDEX", "CAT").value_or(""), "IC") << "the component's text";
    EXPECT_NE(u1->layers[PACKAGE_TOP_SILK], nullptr);
    const std::unique_ptr<PACKAGE> r1 = stored("R1");
    ASSERT_NE(r1, nullptr);
    // Six pins can only come from the package named SIX, which proves that the later R1 won.
    EXPECT_EQ(r1->pin_count, 6);

    ASSERT_GE(log.status.size(), 2u);
    EXPECT_EQ(log.status.front().rfind("S: ", 0), 0u) << log.status.front();
    EXPECT_NE(log.status.front().find("compile.lib"), std::string::npos) << log.status.front();
    // The number equals the returned count, replaced parts included, and the library is named
    // without folder or extension.
    EXPECT_EQ(log.status.back(), "I: 4 packages compiled into the library compile.");
}

TEST_F(LIBCOMPILE, ALibraryErrorEndsTheCompileAndKeepsWhatWasWritten) {
    open(1);
    PACKAGE* dil = cached(dil4(false));
    place("A1", dil, {0, 0, 0, 0});
    place("A2", dil, {1000000, 0, 0, 0});
    // A value the compile cannot return: it survives only if the error leaves the call before the
    // assignment.
    int32_t written = -1;
    EXPECT_EQ(raised([&] { written = compile_packages_to_library(doc, library); }), LIBRARY::FULL);
    EXPECT_EQ(written, -1) << "the error reached the caller";
    EXPECT_EQ(names(), (std::vector<std::string>{"A1"}));

    // The file is closed before its mode changes, so that the new opening finds it read-only.
    library.close();
    const std::string path = scratch_dir() + "/compile.lib";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(library.open(path.c_str(), package_type, 0, 0), 1);
    EXPECT_EQ(raised([&] { compile_packages_to_library(doc, library); }), LIBRARY::READ_ONLY);
    // Write permission is given back so that a later run can replace the scratch file.
    chmod(path.c_str(), 0644);
}
