// The library manager's operations between two scratch libraries: copy, move, delete, rename,
// names, information, and the operations on library files of a set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/memstream.h"
#include "core/registry.h"
#include "core/stringlist.h"
#include "layout/libset.h"
#include "layout/tests/libfixture.h"
#include "libman/libmanager.h"
#include "libman/tests/libmantest.h"

namespace fs = std::filesystem;

namespace {
using NAMES = std::vector<std::string>;

// These tests rely on two libraries made by the base class. The left one holds six names in ten
// entries, and DIL14, DIP14 and SO14W are three names of a single block. The right one holds R0805
// in a table of four entries. The counts expected below follow from these sizes.
class MANAGER : public TWOLIBRARIES {
protected:
    MANAGER() : TWOLIBRARIES("manager") {}
};
} // namespace

TEST_F(MANAGER, CopyAsksOnceAndCopiesByteForByte) {
    // An answer is the index of the button to press, counted from 0 in the button list, so 0 is
    // Yes here. Once the queue is empty, a question gets its default button, No.
    log.answers = {0};
    const COPYRESULT r = copy_parts(left, right, {"C0603", "DIL14"}, false);
    EXPECT_EQ(r.processed, 2);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(log.questions, NAMES{"Copy 2 Items From \"left\" To \"right\"?"});
    EXPECT_EQ(log.button_lists, NAMES{"&Yes\\+&No"});
    EXPECT_EQ(right->read("C0603"), block("capacitor"));
    EXPECT_EQ(right->read("DIL14"), block("dip"));
    // DIL14 arrives without DIP14 and SO14W: a copy takes the names asked for, not the other names
    // of the same block.
    EXPECT_EQ(names_of(*right), (NAMES{"C0603", "DIL14", "R0805"}));
    EXPECT_EQ(names_of(*left).size(), 6u); // the source as it was
    EXPECT_TRUE(log.information.empty());
    // The destination is held while parts are written, and the hold must be given back by the end.
    EXPECT_EQ(right->is_held(), 0);
    // The percentage counts the parts finished before the step: 0 of 2 gives 0%, 1 of 2 gives 50%.
    // There is no closing 100% line.
    EXPECT_EQ(log.lines, (NAMES{"\"Copying\":   0%", "\"Copying\":  50%"}));
}

TEST_F(MANAGER, NoAnswerCopiesNothing) {
    // The whole file is compared, so a write that left the directory looking the same would still
    // be noticed.
    const std::string before = read_file(folder + "/right.lib");
    const COPYRESULT r = copy_parts(left, right, {"C0603"}, false); // the default button: No
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(read_file(folder + "/right.lib"), before);
}

TEST_F(MANAGER, AnotherVersionIsRefusedBeforeAnyQuestion) {
    // The right library's header says version 2.50: it is then read-only, as such files are.
    std::string file = read_file(folder + "/right.lib");
    // The header keeps the version times one hundred as a 16-bit number at offset 16, so 250 is
    // shown as 2.50 in the warning.
    put16(file, 16, 250);
    write_file(folder + "/right.lib", file);
    // A second object opens the changed file, because the fixture's own right library was opened
    // while the header still said 3.00.
    LIBRARY old;
    ASSERT_EQ(old.open((folder + "/right.lib").c_str(), package_type, 0, 0), 1);
    const COPYRESULT r = copy_parts(left, &old, {"C0603"}, false);
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(log.questions.empty());
    EXPECT_EQ(log.warnings,
              NAMES{"The libraries have different versions (3.00 and 2.50): QUOR copies parts only "
                    "between libraries of the same version."});
}

// The answers to "exists already": Yes writes over it, No skips it (and counts it as done),
// Stop skips it and ends, All writes over this one and every later one without asking.
TEST_F(MANAGER, ANameInTheDestinationIsAskedAbout) {
    // With C0603 added, both names to be copied exist on the right. Two of its four entries stay
    // free, so the question about space does not come up in place of the plain one.
    right->add("C0603", block("right capacitor").data());
    const struct {
        const char* what;
        std::vector<int> answers; // after the first question's Yes
        // The count includes the opening question: Yes and No are asked again for the second name,
        // 1 + 2 = 3, while Stop and All settle it at the first name, 1 + 1 = 2.
        size_t questions;
        const char *r0805, *c0603;
        // The name on which Stop is pressed is itself counted: R0805 comes first, nothing is
        // written, and processed is still 1.
        int processed;
    } cases[] = {
        {"yes", {0, 0}, 3, "left resistor", "capacitor", 2},
        {"no", {1, 1}, 3, "right resistor", "right capacitor", 2},
        {"stop", {2}, 2, "right resistor", "right capacitor", 1},
        {"all", {3}, 2, "left resistor", "capacitor", 2},
    };
    const std::string before = read_file(folder + "/right.lib");
    for (const auto& c : cases) {
        // Putting the saved bytes back undoes the previous case. The file changes behind the open
        // library's back, so refresh must follow before the directory can be relied on.
        write_file(folder + "/right.lib", before);
        right->refresh();
        log.questions.clear();
        log.information.clear();
        log.answers.assign(c.answers.begin(), c.answers.end());
        // The Yes for the opening question goes in front of the case's own answers, which begin
        // with the first name that exists already.
        log.answers.push_front(0);
        const COPYRESULT r = copy_parts(left, right, {"R0805", "C0603"}, false);
        EXPECT_EQ(log.questions.size(), c.questions) << c.what;
        // The check keeps a case with too few questions from indexing past the end, so it fails on
        // the count above and the other cases still run.
        if (log.questions.size() > 1) {
            EXPECT_EQ(log.questions[1], "Item \"R0805\" Exists In \"right\"! Overwrite it?") << c.what;
        }
        // The button lists are not cleared between cases, so the last entry is the one that
        // belongs to this case.
        EXPECT_EQ(log.button_lists.back(), "&Yes\\+&No\\&Stop\\&All") << c.what;
        EXPECT_EQ(right->read("R0805"), block(c.r0805)) << c.what;
        EXPECT_EQ(right->read("C0603"), block(c.c0603)) << c.what;
        EXPECT_EQ(r.processed, c.processed) << c.what;
        // A name skipped on the user's answer counts as done: only Stop leaves a shortfall.
        EXPECT_EQ(log.information, c.processed < 2 ? NAMES{"Only 1 of 2 items copied."} : NAMES{}) << c.what;
    }
}

TEST_F(MANAGER, AFullDestinationEndsAtTheFirstNewName) {
    right->add("X1", block("x1").data());
    right->add("X2", block("x2").data()); // 3 of 4 entries used
    // One Yes is for the space question, which takes the place of the plain copy question, and one
    // is for writing over R0805.
    log.answers = {0, 0};
    const COPYRESULT r = copy_parts(left, right, {"C0603", "R0805", "DIP14", "SO14W"}, false);
    // The question compares the number of names asked for with the free entries, 4 against 1. It
    // says "possibly" because names that exist already, such as R0805, need no new entry.
    EXPECT_EQ(log.questions[0], "Possibly insufficient space in \"right\" for 4 Items!\nCopy anyway?");
    EXPECT_EQ(r.processed, 2); // C0603 took the last entry, R0805 was written over, DIP14 did not fit
    // A part written over is counted in added just as a new one is: C0603 is new and R0805 is
    // replaced, which makes 2.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(log.information, NAMES{"Only 2 of 4 items copied."});
    EXPECT_EQ(right->directory().count(), 4);
    EXPECT_EQ(right->find("DIP14"), nullptr);
    EXPECT_EQ(right->is_held(), 0);
}

TEST_F(MANAGER, EscStopsBetweenParts) {
    log.answers = {0};
    // Esc is reported at the second progress step, which comes after C0603 was copied and before
    // DIL14 is begun. A part is therefore either copied whole or not at all.
    log.esc_at_step = 2;
    const COPYRESULT r = copy_parts(left, right, {"C0603", "DIL14"}, false);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.processed, 1);
    EXPECT_NE(right->find("C0603"), nullptr);
    EXPECT_EQ(right->find("DIL14"), nullptr);
    EXPECT_EQ(log.information, NAMES{"Only 1 of 2 items copied."});
}

TEST_F(MANAGER, MovedPartsLeaveTheSourceWithTheirOtherNames) {
    // The right library now gives SO14W to a different block, which clashes with the third name of
    // the part about to move.
    right->add("SO14W", block("another part").data());
    log.answers = {0};
    const COPYRESULT r = copy_parts(left, right, {"DIL14", "DIP14"}, true);
    EXPECT_EQ(log.questions[0], "Move 2 Items From \"left\" To \"right\"?");
    // DIP14 has already travelled with DIL14 when its turn comes. It still counts as done, so no
    // shortfall is reported and no question about an existing name is needed.
    EXPECT_EQ(r.processed, 2);
    // DIP14 went along with DIL14; SO14W is another part's name on the right, so it stays with
    // the part on the left rather than being lost.
    EXPECT_EQ(names_of(*right), (NAMES{"DIL14", "DIP14", "R0805", "SO14W"}));
    // Equal offsets show that the block was stored once and that both names point to it, as they
    // did on the left.
    EXPECT_EQ(right->offset_of("DIL14"), right->offset_of("DIP14"));
    EXPECT_EQ(right->read("SO14W"), block("another part"));
    EXPECT_EQ(names_of(*left), (NAMES{"C0603", "R0805", "SO14W", "[PINOUT]"}));
    EXPECT_EQ(left->read("SO14W"), block("dip"));
    EXPECT_TRUE(log.information.empty());
}

TEST_F(MANAGER, MovingNeedsBothLibrariesAndCopyingASource) {
    copy_parts(left, nullptr, {"C0603"}, true);
    copy_parts(nullptr, right, {"C0603"}, false);
    // The wording depends on the operation: a move with a side missing names both libraries, while
    // a copy without a source names the source alone. Both end before a question is asked.
    EXPECT_EQ(log.warnings, (NAMES{"Moving parts needs a source and a destination library.",
                                   "There is no source library."}));
    EXPECT_TRUE(log.questions.empty());
}

// A raised error ends the operation with the Internal Exception message, and the destination
// is released as the library layer left it.
TEST_F(MANAGER, ARaisedErrorEndsTheOperationAndIsReported) {
    // The permission is taken away before ro opens the file, so that this object sees it as
    // read-only. The fixture's right library was opened while the file was writable.
    chmod((folder + "/right.lib").c_str(), 0444);
    LIBRARY ro;
    ASSERT_EQ(ro.open((folder + "/right.lib").c_str(), package_type, 0, 0), 1);
    // Yes has to be queued for the error to be reached at all: with the default No the copy would
    // end as refused and nothing would be raised.
    log.answers = {0};
    // run_library_operation catches what the copy raises, shows the warning and returns the
    // error's code, so the caller needs no handler of its own.
    const int code = run_library_operation([&] { copy_parts(left, &ro, {"C0603"}, false); });
    EXPECT_EQ(code, LIBRARY::READ_ONLY);
    EXPECT_EQ(log.warnings, NAMES{"Internal Exception: \"Library is read only.\"\nOperation Aborted."});
    EXPECT_EQ(ro.is_held(), 0);
    // The same file is the destination of the second half, which must fail because of the damaged
    // source and not because of this permission.
    chmod((folder + "/right.lib").c_str(), 0644);

    // A part of the source whose block is damaged.
    std::string file = read_file(folder + "/left.lib");
    // One bit inside the stored block is flipped. The file keeps its length and the directory
    // still finds C0603, so the damage comes to light when the part is read.
    file[static_cast<size_t>(left->offset_of("C0603")) + 9] ^= 1;
    write_file(folder + "/left.lib", file);
    log.warnings.clear();
    log.answers = {0};
    EXPECT_EQ(run_library_operation([&] { copy_parts(left, right, {"C0603"}, false); }), LIBRARY::CORRUPTED);
    EXPECT_EQ(log.warnings, NAMES{std::string("Internal Exception: \"Part C0603 of library ") + left->path() +
                                  " cannot be read.\"\nOperation Aborted."});
    EXPECT_EQ(right->is_held(), 0);
}

TEST_F(MANAGER, DeleteRemovesEveryNameOfThePart) {
    log.answers = {0};
    // Three names are asked for but two parts go: SO14W takes DIL14 and DIP14 with it, so DIP14 is
    // gone when its turn comes, and C0603 is the second. The question counts names, the result
    // counts parts.
    EXPECT_EQ(delete_parts(left, {"SO14W", "DIP14", "C0603"}), 2);
    EXPECT_EQ(log.beeps, 1);
    EXPECT_EQ(log.questions, NAMES{"Delete 3 Items From \"left\"?"});
    EXPECT_EQ(names_of(*left), (NAMES{"R0805", "[PINOUT]"}));
    EXPECT_EQ(delete_parts(left, {"R0805"}), 0); // No
    EXPECT_NE(left->find("R0805"), nullptr);
}

TEST_F(MANAGER, RenameKeepsScriptBracketsAndRefusesANameInUse) {
    const struct {
        const char *old_name, *edited;
        int renamed;
        const char* now; // the name it has afterwards
    } cases[] = {
        {"C0603", "C0603X", 1, "C0603X"},
        {"[PINOUT]", "PINOUT2", 1, "[PINOUT2]"},
        {"R0805", "DIP14", 0, "R0805"},
        {"R0805", "", 0, "R0805"},
        {"R0805", "A-NAME-OF-MORE-THAN-19", 1, "A-NAME-OF-MORE-THAN"},
    };
    // The rows run one after another on the same library. The two refused edits must leave R0805
    // its name, or the last row would find nothing to rename.
    for (const auto& c : cases) {
        EXPECT_EQ(rename_part(*left, c.old_name, c.edited), c.renamed) << c.edited;
        EXPECT_NE(left->find(c.now), nullptr) << c.edited;
    }
    // One warning for two refusals: a name in use is explained, while an empty edit is dropped
    // without a word.
    EXPECT_EQ(log.warnings, NAMES{"There is a part \"DIP14\" in \"left\" already."});
    const RENAMEPROMPT script = rename_prompt("[PINOUT2]");
    EXPECT_EQ(script.text, "PINOUT2");
    // A name may have 19 characters. The brackets of a script are taken off for editing and put
    // back afterwards, which leaves 19 - 2 = 17.
    EXPECT_EQ(script.max_length, 17u);
    EXPECT_EQ(script.prompt_id, 61494);
    EXPECT_EQ(rename_prompt("DIP14").max_length, 19u);
}

TEST_F(MANAGER, TheNamesOfAPartAreEditedAsAList) {
    PARTNAMES names(*left, "DIL14");
    ASSERT_TRUE(names.valid());
    EXPECT_EQ(names.names(), (NAMES{"DIL14", "DIP14", "SO14W"}));
    // A part may have the names it has now plus one for each free entry of the table: 3 names, 10
    // entries, 6 of them used, which gives 7.
    EXPECT_EQ(names.maximum(), 3 + 10 - 6);
    EXPECT_EQ(names.title(), "&Names (maximum 7):");
    // A name already in the list is refused, and so is one made of blanks. Blanks around a real
    // name are cut off, so " 7400 " is stored as "7400".
    EXPECT_FALSE(names.can_add("DIP14"));
    EXPECT_FALSE(names.can_add("  "));
    EXPECT_TRUE(names.add(" 7400 "));
    // Positions refer to the list as it stands after the previous edit. Starting from DIL14,
    // DIP14, SO14W, 7400, the next three calls leave DIP-14 and 7400.
    EXPECT_TRUE(names.replace(1, "DIP-14"));
    EXPECT_TRUE(names.replace(2, "")); // an empty edit deletes
    EXPECT_TRUE(names.remove(0));
    // Pasting: names by line or comma, up to the maximum; a control character stops it.
    EXPECT_TRUE(names.paste("A1,A2\r\nA3"));
    // B1 is kept although the paste returns false. The literal is split because \x01B2 would be
    // read as one hexadecimal escape.
    EXPECT_FALSE(names.paste("B1\n\x01"
                             "B2"));
    EXPECT_EQ(names.names(), (NAMES{"DIP-14", "7400", "A1", "A2", "A3", "B1"}));
    // Six names are in the list and seven are allowed, so C1 goes in and C2 and C3 are dropped.
    // Reaching the maximum is not a failure: the paste returns true.
    EXPECT_TRUE(names.paste("C1,C2,C3"));
    EXPECT_EQ(names.names().size(), 7u);
    ASSERT_EQ(names.apply(*left), 1);
    // The part is looked up by a new name, since apply has removed the one it was opened with.
    const int32_t at = left->offset_of("C1");
    STRINGLIST stored;
    EXPECT_EQ(left->names_at(at, stored), 7);
    EXPECT_EQ(left->read("A3"), block("dip"));
    EXPECT_EQ(left->find("DIL14"), nullptr);

    // A name another part holds is refused, and a full table leaves no room for more.
    PARTNAMES taken(*left, "C0603");
    // The part edited above now has seven names, so with C0603, R0805 and [PINOUT] the table of
    // ten is full: 1 + 10 - 10 = 1.
    EXPECT_EQ(taken.maximum(), 1);
    EXPECT_FALSE(taken.can_add("C1603"));
    // The list accepts a name that belongs to another part of the library. The clash is found by
    // apply, which returns 0 and leaves C0603 in place.
    EXPECT_TRUE(taken.replace(0, "R0805"));
    EXPECT_EQ(taken.apply(*left), 0);
    EXPECT_NE(left->find("C0603"), nullptr);
}

TEST_F(MANAGER, InformationShowsTheLibraryAndThePart) {
    LIBINFO info = library_information(*left, "SO14W");
    EXPECT_EQ(info.path, left->path());
    EXPECT_EQ(info.version, "3.00.");
    EXPECT_EQ(info.max_objects, "10");
    EXPECT_EQ(info.max_prefixes, "0");
    EXPECT_TRUE(info.has_part);
    EXPECT_EQ(info.name, "SO14W");
    char offset[32];
    // The part was asked for as SO14W, and the offset expected is that of DIP14: both names lead
    // to the same block.
    std::snprintf(offset, sizeof offset, "%08X (Hex).", static_cast<unsigned>(left->offset_of("DIP14")));
    EXPECT_EQ(info.offset, offset);
    // The length alone is checked, so the test fixes the form of four digits and not the
    // checksum's value.
    EXPECT_EQ(info.checksum.size(), std::string("0000 (Hex).").size());
    EXPECT_EQ(info.cat, "Not given.");
    EXPECT_EQ(info.subcat, "left"); // a part with no category is indexed under its library

    // A null name means no part: the library's own fields are filled in as before, and the name
    // field carries a message instead.
    info = library_information(*left, nullptr);
    EXPECT_FALSE(info.has_part);
    EXPECT_EQ(info.name, "No part chosen.");
    EXPECT_EQ(info.version, "3.00.");
}

TEST_F(MANAGER, AdiNeedsAPackageOrDeviceLibraryAndASelection) {
    EXPECT_FALSE(adi_allowed(nullptr, false, 1));
    EXPECT_FALSE(adi_allowed(left, false, 0));
    EXPECT_TRUE(adi_allowed(left, false, 2));
    // With the second argument true, the empty selection is no obstacle: the run is to cover the
    // libraries, so a question takes the place of the warning.
    EXPECT_FALSE(adi_allowed(left, true, 0)); // the question answered No
    const std::string sym = new_library("symbols.lib", 0, 4, "SYMBOL LIBRARY\x1A");
    LIBRARY symbols;
    ASSERT_EQ(symbols.open(sym.c_str(), nullptr, 0, 0), 1);
    EXPECT_FALSE(adi_allowed(&symbols, false, 2));
    EXPECT_EQ(log.warnings,
              (NAMES{"There is no source library.", "Select the parts to run the ADI script over.",
                     "ADI scripts can only be run over device and package libraries of version "
                     "3.00 or later."}));
    EXPECT_EQ(log.questions, NAMES{"Run the ADI script over every part of every writable library?"});
}

TEST_F(MANAGER, AdiRunsOverTheSelectionOrEveryWritableLibrary) {
    ADISCRIPT script;
    MEMSTREAM in, report;
    const std::string text = "IF TRUE\nCAT=<LIBRARY>\nEND\n";
    in.write(text.data(), static_cast<int>(text.size()));
    // Writing leaves the stream at its end, and the parser has to read from the start.
    in.rewind();
    ASSERT_EQ(parse_adi(in, report, script), 1);
    // False comes back although the part was changed, so the result must not be read as "nothing
    // done".
    EXPECT_FALSE(adi_over_parts(script, *left, {"C0603"}));
    // <LIBRARY> stands for the name of the library that holds the part, which is why the same
    // script gives CAT=left here and CAT=right further down.
    EXPECT_EQ(left->read("C0603"), make_block("capacitor", "*COMPONENT\nVALUE=capacitor\nCAT=left\n"));
    EXPECT_EQ(left->read("R0805"), block("left resistor"));

    NAMES visited;
    EXPECT_FALSE(adi_over_set(script, set, [&](LIBSET::ELEMENT& e) { visited.emplace_back(e.name); }));
    EXPECT_EQ(visited.size(), 2u);
    // DIP14 shares its block with two other names, yet the block carries a single CAT line after
    // the run.
    EXPECT_EQ(left->read("DIP14"), make_block("dip", "*COMPONENT\nVALUE=dip\nCAT=left\n"));
    EXPECT_EQ(right->read("R0805"),
              make_block("right resistor", "*COMPONENT\nVALUE=right resistor\nCAT=right\n"));
    // A pinout script is no component, and the run over whole libraries leaves its block as it
    // was.
    EXPECT_EQ(left->read("[PINOUT]"), block("script"));
}

TEST_F(MANAGER, NewLibrariesAreMadeAndAddedToTheSet) {
    const std::string path = folder + "/made.lib";
    LIBSET::ELEMENT* made = create_set_library(set, path.c_str(), package_type, 100, folder.c_str());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name, "made");
    // A new library is written at full table size: a header of 32 bytes and 100 entries of 32
    // bytes each.
    EXPECT_EQ(fs::file_size(path), 32u + 3200u);
    EXPECT_EQ(set.all_count(), 3);
    EXPECT_TRUE(log.questions.empty());
    EXPECT_EQ(create_set_library(set, path.c_str(), package_type, 100, folder.c_str()), nullptr);
    EXPECT_EQ(log.warnings, NAMES{"The file " + path + " exists already."});

    // Outside the library path: a question first, whose No cancels.
    const std::string outside = scratch_subdir("elsewhere") + "/other.lib";
    EXPECT_EQ(create_set_library(set, outside.c_str(), package_type, 10, (folder + "/").c_str()), nullptr);
    ASSERT_EQ(log.questions.size(), 1u);
    // rfind with position 0 matches at the start of the string only, so this tests how the
    // question begins.
    EXPECT_EQ(log.questions[0].rfind("This folder is not on the library path of QUOR", 0), 0u);
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(MANAGER, LibraryFilesAreDeletedCompactedBackedUpAndMadeReadOnly) {
    // Compacting after the question; a read-only library is refused.
    left->remove(left->offset_of("C0603"));
    const auto size = fs::file_size(folder + "/left.lib");
    log.answers = {0};
    EXPECT_EQ(compact_set_library(set, left), 1);
    EXPECT_LT(fs::file_size(folder + "/left.lib"), size);
    EXPECT_TRUE(fs::exists(folder + "/left.BAK"));
    EXPECT_EQ(left->read("SO14W"), block("dip"));
    EXPECT_EQ(log.lines, NAMES{"Compacting"});

    EXPECT_EQ(backup_libraries(left, right), 2);
    EXPECT_EQ(read_file(folder + "/right.BAK"), read_file(folder + "/right.lib"));
    // The result is the number of libraries backed up. A side without a library is passed over, so
    // one null and one library give 1.
    EXPECT_EQ(backup_libraries(nullptr, left), 1);

    // Read-only and back.
    log.answers = {0};
    EXPECT_EQ(toggle_read_only(set, right), 1);
    EXPECT_EQ(right->read_only(), 1);
    EXPECT_EQ(log.questions.back(), "Make the library \"right\" read-only?");
    EXPECT_EQ(set.writable_count(), 1);
    // The result is 1 here as it was after the real compaction above, so the warning is what tells
    // that the library was refused.
    EXPECT_EQ(compact_set_library(set, right), 1);
    EXPECT_EQ(delete_set_library(set, right), 0);
    EXPECT_EQ(log.warnings,
              (NAMES{"The library \"right\" is read-only.", "The library \"right\" is read-only."}));
    log.answers = {0};
    EXPECT_EQ(toggle_read_only(set, right), 1);
    EXPECT_EQ(log.questions.back(), "Make the library \"right\" writable?");
    EXPECT_EQ(right->read_only(), 0);

    // Deleting the file after the question.
    log.answers = {0};
    // From here on the checks go through the file system and the set, and no longer through right,
    // whose library has left the set.
    EXPECT_EQ(delete_set_library(set, right), 1);
    EXPECT_FALSE(fs::exists(folder + "/right.lib"));
    EXPECT_EQ(set.all_count(), 1);
    EXPECT_EQ(log.questions.back(), "Delete the library file \"right\" with all its parts?");
}

TEST_F(MANAGER, TheSearchOrderIsSetAndStored) {
    set_library_order(set, {"right", "left"});
    ASSERT_EQ(set.search_count(), 2);
    EXPECT_STREQ(set.search(0)->name, "right");
    // A second set scanning the same folder comes up in the new order, which shows that the order
    // is stored outside the set object.
    LIBSET again(10, 0);
    again.scan(folder.c_str(), package_type);
    EXPECT_STREQ(again.search(0)->name, "right");
}

TEST_F(MANAGER, HelpIsNotAvailableHere) {
    EXPECT_EQ(library_manager_help(), 0);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("LIBMAN.HLP cannot be shown"), std::string::npos);
}
