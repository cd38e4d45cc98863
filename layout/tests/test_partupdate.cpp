// A package of the design replaced by a library's copy: every user takes the new copy, undo
// brings the old one back, and whatever cannot be done leaves the design as it was.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "layout/component.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/library.h"
#include "layout/netlistpart.h"
#include "layout/partupdate.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/libfixture.h"
#include "layout/tests/messagelog.h"
#include "layout/undosnapshot.h"
#include "platform/tests/scratch.h"

namespace {

// Stands in for the layout hooks as long as it is in scope and puts the former ones back when it
// goes. Questions are recorded by id and answered with yes, which a test may change between calls.
class ANSWERS : public LAYOUTHOOKS {
public:
    ANSWERS() : old_(set_layout_hooks(this)) {}
    ~ANSWERS() override { set_layout_hooks(old_); }
    bool ask_question(int id, const std::string&) override {
        asked.push_back(id);
        return yes;
    }
    std::vector<int> asked;
    bool yes = true;

private:
    LAYOUTHOOKS* old_;
};

class WARNINGS : public MESSAGELOG {
public:
    void alert_warning(const char* text) override { warnings.push_back(text); }
    std::vector<std::string> warnings;
};

class PARTUPDATE : public BOARD {
protected:
    // A library holding a six-pin "DIL4", the library's newer version of the design's part.
    void SetUp() override {
        // The base design comes first because the package below is made within it; TearDown() goes
        // the other way and closes the library before the design goes.
        BOARD::SetUp();
        path = scratch_subdir("partupdate") + "/parts.lib";
        std::unique_ptr<PACKAGE> newer(six_pins("DIL4"));
        MEMSTREAM block;
        newer->write(block);
        write_new_library(path, package_type, 0, 10);
        library.open(path.c_str(), package_type, 1, 0);
        // The library is given the written block and not the package, which is deleted when
        // SetUp() ends.
        library.add("DIL4", block.data());
    }
    void TearDown() override {
        library.close();
        BOARD::TearDown();
    }
    std::string path;
    LIBRARY library;
    DESIGNDOC doc;
};

} // namespace

TEST_F(PARTUPDATE, EveryUserTakesTheLibrarysCopyAndUndoBringsTheOldOneBack) {
    // The design uses the old package in three ways: through a netlist part, through a component
    // made from that part, and through a component with no netlist part.
    PACKAGE* old_package = cached(dil4(false));
    auto* part = new NETLISTPART("U1");
    netlist_parts.insert(part->reference, part);
    // Must come before the component is made from the part, as that is where the component gets
    // its package.
    part->set_package(old_package);
    unplaced_parts.insert(part->reference, part);
    auto* placed = new COMPONENT(part, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    placed->attach();
    auto* other = new COMPONENT("U2", "", old_package, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                                {1000000, 0, 0, 0});
    other->attach();
    ANSWERS answers;
    WARNINGS log;

    ASSERT_EQ(update_package_in_design(doc, "DIL4", &library, 0), 1);
    EXPECT_EQ(answers.asked, std::vector<int>{1545});
    // Looked up again, because the cache now holds another object under the name. The old pointer
    // is compared from here on and not followed.
    auto* now = static_cast<PACKAGE*>(package_cache.at(package_cache.index_of("DIL4")));
    ASSERT_NE(now, old_package);
    EXPECT_EQ(now->pin_count, 6);
    EXPECT_EQ(now->time_stamp(), library.find("DIL4")->time_stamp);
    EXPECT_EQ(placed->package, now);
    EXPECT_EQ(placed->pin_count, 6);
    EXPECT_EQ(other->package, now);
    EXPECT_EQ(part->package, now);
    EXPECT_EQ(length_of(doc.undo_list), 1) << "one step of the history";

    doc.command = CMD_UNDO;
    layout_undo_redo(doc);
    int components = 0;
    // The list is walked afresh since undo may put other component objects in place of placed and
    // other, so those pointers are not used again.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* c = dynamic_cast<COMPONENT*>(o)) {
            ++components;
            EXPECT_EQ(c->pin_count, 4);
        }
    // Guards the loop above, which would pass without a check if undo had left no components.
    EXPECT_EQ(components, 2);
}

TEST_F(PARTUPDATE, NothingChangesWhenThereIsNothingToReplaceOrTheAnswerIsNo) {
    PACKAGE* old_package = cached(dil4(false));
    auto* placed =
        new COMPONENT("U1", "", old_package, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
    placed->attach();
    ANSWERS answers;
    WARNINGS log;
    // The first call asks and is told No. The second, for SO8, ends before a question because the
    // design has no such part, so the record still holds a single 1545.
    answers.yes = false;
    EXPECT_EQ(update_package_in_design(doc, "DIL4", &library, 0), 0) << "answered No";
    answers.yes = true;
    EXPECT_EQ(update_package_in_design(doc, "SO8", &library, 0), 0) << "not in the design";
    EXPECT_EQ(answers.asked, std::vector<int>{1545}) << "only a part of the design is asked about";
    // A part the library does not hold: a warning, and the design keeps its copy.
    cached(collect("SO8", {0, 0, 0, 0}, {{{0, 0}, 0, "1"}}));
    // SO8 is now in the design but not in the library, so this call gets as far as the lookup
    // there and ends with one warning.
    EXPECT_EQ(update_package_in_design(doc, "SO8", &library, 1), 0);
    EXPECT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(placed->package, old_package);
    EXPECT_EQ(package_cache.at(package_cache.index_of("DIL4")), old_package);
    // A refused update must not leave an empty step behind for undo to run through.
    EXPECT_EQ(length_of(doc.undo_list), 0) << "no step was added";
}
