// ADI scripts: the reader's error lines and report, what the blocks do to a part's
// properties, and applying a script to parts of a library.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/stringlist.h"
#include "layout/library.h"
#include "layout/package.h"
#include "layout/tests/libfixture.h"
#include "layout/tests/packageblock.h"
#include "libman/adiscript.h"
#include "libman/tests/libmantest.h"

namespace fs = std::filesystem;

namespace {
std::string text_of(MEMSTREAM& s) {
    // Takes the whole stream by its size, so the bytes need no terminating zero.
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

// What one run of the reader gave: its return value, the text of its report and the number of
// blocks it kept.
struct PARSED {
    int ok;
    std::string report;
    size_t blocks;
};

PARSED parse(const std::string& script, ADISCRIPT* keep = nullptr) {
    MEMSTREAM in, report;
    in.write(script.data(), static_cast<int>(script.size()));
    // Writing leaves the position at the end of the stream; without the rewind the reader would
    // start there and find no script.
    in.rewind();
    ADISCRIPT blocks;
    const int ok = parse_adi(in, report, blocks);
    // Counted before the move below, after which the contents of blocks can no longer be relied
    // on. The blocks are handed over even when the script had errors, so callers that need a good
    // script check ok.
    const size_t n = blocks.size();
    if (keep) *keep = std::move(blocks);
    return {ok, text_of(report), n};
}

// The "Line N: ..." lines of a report, joined by '|'.
std::string error_lines(const std::string& report) {
    std::istringstream in(report);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("Line ", 0) == 0) out += (out.empty() ? "" : "|") + line;
    return out;
}

// The part's property text after the script, with NAME and PACKAGE reading values.
std::string applied(const std::string& script, const std::string& properties, const char* name = "74HC00") {
    ADISCRIPT blocks;
    const PARSED p = parse(script, &blocks);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The report is printed on failure, which shows the line at fault.
    EXPECT_EQ(p.ok, 1) << p.report;
    PARTPROPERTIES part(properties.c_str());
    part.add_reading_value("LIBRARY", "parts");
    part.add_reading_value("NAME", name);
    part.add_reading_value("PACKAGE", name);
    // The blocks run in script order on the same part, so a later block sees what an earlier one
    // set.
    for (const auto& b : blocks)
        b->apply(part);
    return part.text().text();
}
} // namespace

TEST(AdiReader, ErrorsAreReportedWithTheirLineNumbers) {
    // The three long strings go wrong in different ways: a line of 1025 characters, a value of 513
    // and a name of 65. The line that holds the long value has 515 characters, well below the long
    // line, so it is the value that gets reported.
    const std::string long_line(1025, 'A');
    const std::string long_value = "IF TRUE\nX=" + std::string(513, 'v') + "\nEND\n";
    const std::string long_name = "IF " + std::string(65, 'N') + "\nEND\n";
    const struct {
        std::string script, errors;
        size_t blocks;
    } cases[] = {
        {"IF TRUE\nX=1\nEND\n", "", 1},
        {"; only a comment\n\n   \nDATA A : B\n x : 1\n*\n", "", 1},
        {"IF TRUE ; a comment\nX=\"a;b\" ; another\r\nend\r\n", "", 1},
        {"IF A\n X=1\n", "Line 2: Unexpected end of file.", 0},
        {"X=1\n", "Line 1: Line not in a block.", 0},
        {"END\n", "Line 1: Line not in a block.", 0},
        {"BLOCK\n", "Line 1: Target block name expected", 0},
        {"BLOCK =\n", "Line 1: Target block name expected", 0},
        {"IF (A\nEND\n", "Line 1: Close Bracket Expected.", 0},
        {"IF ((A) OR B\nEND\n", "Line 1: Close Bracket Expected.", 0},
        {"IF A)\nEND\n", "Line 1: Unexpected Close Bracket.", 0},
        {"IF A B\nEND\n", "Line 1: Operator Expected.", 0},
        {"IF A and B\nEND\n", "Line 1: Operator Expected.", 0}, // operators are upper case
        {"IF NOT\nEND\n", "Line 1: Property Name Expected.", 0},
        {"IF A AND\nEND\n", "Line 1: Property Name Expected.", 0},
        {"IF A=\nEND\n", "Line 1: Property Value Expected.", 0},
        {"IF TRUE X\nEND\n", "Line 1: End-Of-Line Expected.", 0},
        {"IF TRUE\n=1\nEND\n", "Line 2: Property Name Expected.", 0},
        {"IF TRUE\nX=\nEND\n", "Line 2: Property Value Expected.", 0},
        {"IF TRUE\nX=1,\nEND\n", "Line 2: Command Expected.", 0},
        {"IF TRUE\nX=1,HIDDEN\nEND\n", "Line 2: Bad Command Name.", 0},
        {"IF TRUE\nX=1,HIDE more\nEND\n", "Line 2: End-Of-Line Expected.", 0},
        {"IF TRUE\nX=\"open\nEND\n", "Line 2: String Expected.", 0},
        {"DATA A B\nEND\n", "Line 1: Colon Expected.", 0},
        {"DATA (A : B\nEND\n", "Line 1: Close Bracket Expected.", 0},
        {"DATA A : B C\nEND\n", "Line 1: End-Of-Line Expected.", 0},
        {"DATA : B\nEND\n", "Line 1: Property Name Expected.", 0},
        {"DATA A : B,\nEND\n", "Line 1: Property Name Expected.", 0},
        {"DATA A+B : C\nx : 1\nEND\n", "Line 2: Property Value Expected.", 0},
        {"DATA A : C\nx y : 1\nEND\n", "Line 2: Colon Expected.", 0},
        {"DATA A : C, D\nx : 1\nEND\n", "Line 2: Property Value Expected.", 0},
        {"DATA A : C\nx : 1, 2\nEND\n", "Line 2: End-Of-Line Expected.", 0},
        {"DATA (N) : C\nabc : 1\nEND\n", "Line 2: Numeric Value Expected.", 0},
        {long_line + "\n", "Line 1: Line Too Long.", 0},
        {"IF TRUE\n" + long_line + "\nEND\nIF TRUE\nY=1\nEND\n", "Line 2: Line Too Long.", 1},
        {long_value, "Line 2: Value Too Long.", 0},
        {long_name, "Line 1: Name Too Long.", 0},
        // An error drops its own block only, and every error is counted.
        {"IF TRUE\nX=1\nBAD LINE\nEND\nIF TRUE\nY=2\nEND\nZ\n",
         "Line 3: End-Of-Line Expected.|Line 8: Line not in a block.", 1},
    };
    for (const auto& c : cases) {
        const PARSED p = parse(c.script);
        EXPECT_EQ(error_lines(p.report), c.errors) << c.script;
        // The return value is 1 just for a script without errors; it is 0 even when some of its
        // blocks were kept.
        EXPECT_EQ(p.ok, c.errors.empty() ? 1 : 0) << c.script;
        EXPECT_EQ(p.blocks, c.blocks) << c.script;
    }
}

TEST(AdiReader, TheReportShowsTheLineAndCountsTheErrors) {
    EXPECT_EQ(parse("IF TRUE\nX=1\nEND\n").report, "Done: No Errors.\n");
    // The faulty line is repeated with its leading spaces, then comes the message and an empty
    // line. The end of the file has no source line to repeat, and it is reported under the number
    // of the last line read, here 2.
    EXPECT_EQ(parse("  Y=2\nIF A\n").report,
              "  Y=2\nLine 1: Line not in a block.\n\nLine 2: Unexpected end of file.\n\nDone: 2 Errors.\n");
}

TEST(AdiReader, ALineEndingWithoutALineFeedAndCrLfEndsAreRead) {
    // The block counts just when END is recognised, so this fails if a carriage return stays on a
    // line or if a last line without a line feed is dropped.
    EXPECT_EQ(parse("IF TRUE\r\nX=1\r\nEND").blocks, 1u);
}

TEST(AdiReader, FilesAreFoundAlongTheSearchPathAndAMissingOneIsSaid) {
    const std::string folder = scratch_subdir("adi");
    // Written as Parts.adi and asked for as PARTS.ADI, so the file has to be found whatever the
    // case of its name. The BLOCK line makes no block of its own: it sets the section of the one
    // that follows.
    write_file(folder + "/Parts.adi", "BLOCK=INDEX\nIF TRUE\nCAT=IC\nEND\n");
    MEMSTREAM report;
    ADISCRIPT blocks;
    EXPECT_EQ(load_adi_file(folder.c_str(), "PARTS.ADI", report, blocks), 1);
    EXPECT_EQ(text_of(report), "Loading ADI file...\nDone: No Errors.\n");
    // Fatal, because the next line reads blocks[0].
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->section, "INDEX");

    MEMSTREAM missing;
    ADISCRIPT none;
    EXPECT_EQ(load_adi_file(folder.c_str(), "other.adi", missing, none), 0);
    // A file that can't be opened ends the report after this message: the reader never runs, so
    // there is no "Done" line.
    EXPECT_EQ(text_of(missing), "Loading ADI file...\nUnable to open file [other.adi].\n");
    EXPECT_TRUE(none.empty());
}

// What the blocks do to a part's properties (NAME and PACKAGE read "74HC00" unless said).
TEST(AdiBlocks, SetHideAndRemoveProperties) {
    const std::string base = "*COMPONENT\nVALUE=7400\nPINS=14\nMFR=Maker\n";
    // In the property texts braces mark what is hidden: {MFR=Maker} the whole property,
    // {MFR=}Maker the keyword and MFR={Maker} the value. A section the script has to create gets a
    // hidden heading, {*INDEX}, while one already there keeps its own. In "values put in", <NAME>
    // gives 74HC00, <MFR> gives Maker, the missing <NONE> gives nothing and << stands for a plain
    // <, which makes "74HC00 by Maker <x>".
    const struct {
        const char* what;
        std::string script, properties, result;
        // Null stands for the usual 74HC00. With SO8 the condition PACKAGE=74HC* is false and the
        // properties stay as they were.
        const char* name;
    } cases[] = {
        {"a new value", "IF TRUE\nCAT=IC\nEND\n", base, base + "CAT=IC\n", nullptr},
        {"condition by wildcard", "IF PACKAGE=74HC*\nCAT=IC\nEND\n", base, base + "CAT=IC\n", nullptr},
        {"condition false", "IF PACKAGE=74HC*\nCAT=IC\nEND\n", base, base, "SO8"},
        {"wildcards in IF keep case", "IF PACKAGE=74hc*\nCAT=IC\nEND\n", base, base, nullptr},
        {"NOT a missing property", "IF NOT CAT\nCAT=IC\nEND\n", base, base + "CAT=IC\n", nullptr},
        {"NOT a present property", "IF NOT MFR\nCAT=IC\nEND\n", base, base, nullptr},
        {"left to right: (false OR true) AND false", "IF PINS=8 OR PINS=14 AND CAT\nX=1\nEND\n", base, base,
         nullptr},
        {"left to right: (true AND false) OR true", "IF PINS=14 AND CAT OR MFR\nX=1\nEND\n", base,
         base + "X=1\n", nullptr},
        {"brackets first", "IF PINS=14 OR ( CAT AND MFR )\nX=1\nEND\n", base, base + "X=1\n", nullptr},
        {"a value hidden", "IF TRUE\nMFR=Other, HIDEVAL\nEND\n", base,
         "*COMPONENT\nVALUE=7400\nPINS=14\nMFR={Other}\n", nullptr},
        {"the present value hidden", "IF TRUE\nMFR, HIDE\nEND\n", base,
         "*COMPONENT\nVALUE=7400\nPINS=14\n{MFR=Maker}\n", nullptr},
        {"keyword hidden", "IF TRUE\nMFR, HIDEKWD\nEND\n", base,
         "*COMPONENT\nVALUE=7400\nPINS=14\n{MFR=}Maker\n", nullptr},
        {"shown again", "IF TRUE\nMFR, SHOW\nEND\n", "*COMPONENT\n{MFR=Maker}\n", "*COMPONENT\nMFR=Maker\n",
         nullptr},
        {"no visibility keeps the old", "IF TRUE\nMFR=New\nEND\n", "*COMPONENT\n{MFR=Maker}\n",
         "*COMPONENT\n{MFR=New}\n", nullptr},
        {"a missing property with no value", "IF TRUE\nCAT, HIDE\nEND\n", base, base, nullptr},
        {"removed", "IF TRUE\nPINS, REMOVE\nEND\n", base, "*COMPONENT\nVALUE=7400\nMFR=Maker\n", nullptr},
        {"values put in", "IF TRUE\nDESC=\"<NAME> by <MFR><NONE> <<x>\"\nEND\n", base,
         base + "DESC=74HC00 by Maker <x>\n", nullptr},
        {"another section", "IF TRUE\nINDEX:CAT=IC\nEND\n", base, base + "{*INDEX}\nCAT=IC\n", nullptr},
        {"the block's section", "BLOCK=INDEX\nIF TRUE\nCAT=IC\nEND\n", base, base + "{*INDEX}\nCAT=IC\n",
         nullptr},
        {"a section's value read", "IF TRUE\nNOTE=<INDEX:CAT>\nEND\n", "*COMPONENT\n*INDEX\nCAT=IC\n",
         "*COMPONENT\nNOTE=IC\n*INDEX\nCAT=IC\n", nullptr},
        {"reading values are not written back", "IF LIBRARY=parts\nX=1\nEND\n", "*COMPONENT\n",
         "*COMPONENT\nX=1\n", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(c.script, c.properties, c.name ? c.name : "74HC00"), c.result) << c.what;
}

TEST(AdiBlocks, DataTablesMatchKeysAndSetTargets) {
    const std::string base = "*COMPONENT\nVALUE=7400\nPINS=14\nMFR=Maker\n";
    // A row applies when all its keys match, and later rows overwrite earlier ones: 74HC00 matches
    // both 74* and *00, so CAT becomes A and then B. With two keys, "74HC00 Other" fails on
    // MFR=Maker and "74HC00, Mak*" matches. A key in round brackets compares as a number, so 14.0
    // matches PINS=14. Unlike the wildcards of IF, the keys here ignore case. A '+' after a target
    // shows it and a '-' hides it; [NULL] leaves "MFR=" in the text, while [REMOVE] takes the line
    // out.
    const struct {
        const char* what;
        std::string script, result;
        const char* name;
    } cases[] = {
        {"a row by name, shown and hidden fields",
         "DATA NAME : CAT+, DESC-\n74HC* : IC, \"Quad NAND\"\nEND\n", base + "CAT=IC\n{DESC=Quad NAND}\n",
         nullptr},
        {"keys compare ignoring case", "DATA NAME : CAT\n74hc00 : IC\nEND\n", base + "CAT=IC\n", nullptr},
        {"no row matches", "DATA NAME : CAT\n4000 : IC\nEND\n", base, nullptr},
        {"two keys must both match", "DATA NAME + MFR : CAT\n74HC00 Other : A\n74HC00, Mak* : B\nEND\n",
         base + "CAT=B\n", nullptr},
        {"a missing key property never matches", "DATA NAME + CAT : DESC\n* * : X\nEND\n", base, nullptr},
        {"skipped keys match every part", "DATA [SKIP] : CAT\nanything : IC\nEND\n", base + "CAT=IC\n",
         "9999"},
        {"every matching row applies", "DATA NAME : CAT\n74* : A\n*00 : B\nEND\n", base + "CAT=B\n", nullptr},
        {"numeric keys by value", "DATA (PINS) : CAT\n14.0 : DIP\n8 : SO\nEND\n", base + "CAT=DIP\n",
         nullptr},
        {"[SKIP] leaves a field", "DATA NAME : CAT, MFR\n74HC00 : IC, [SKIP]\nEND\n", base + "CAT=IC\n",
         nullptr},
        {"a skipped target field", "DATA NAME : [SKIP], MFR\n74HC00 : IC, New\nEND\n",
         "*COMPONENT\nVALUE=7400\nPINS=14\nMFR=New\n", nullptr},
        {"[NULL] makes it empty", "DATA NAME : MFR\n74HC00 : [NULL]\nEND\n",
         "*COMPONENT\nVALUE=7400\nPINS=14\nMFR=\n", nullptr},
        {"[REMOVE] deletes it", "DATA NAME : MFR\n74HC00 : [REMOVE]\nEND\n",
         "*COMPONENT\nVALUE=7400\nPINS=14\n", nullptr},
        {"[NAME] copies a property", "DATA NAME : DESC\n74HC00 : [VALUE]\nEND\n", base + "DESC=7400\n",
         nullptr},
        {"a missing property copies nothing", "DATA NAME : DESC\n74HC00 : [NONE]\nEND\n", base, nullptr},
        {"in the block's section", "BLOCK=INDEX\nDATA NAME : CAT\n74HC00 : IC\nEND\n",
         base + "{*INDEX}\nCAT=IC\n", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(c.script, base, c.name ? c.name : "74HC00"), c.result) << c.what;
}

namespace {
// A package library with a part of three names and properties, one without properties and a
// pinout script.
class ADILIBRARY : public ::testing::Test {
protected:
    void SetUp() override {
        path = new_library("adi.lib", 0, 10);
        // Fatal, so that a library that doesn't open stops the test before its body runs.
        ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
        const LIBRARY::BLOCK a = make_block("binary part", "*COMPONENT\nVALUE=7400\n");
        // The place add returns lets set_names give this one entry three names, which then lead to
        // the same block.
        const int32_t at = lib.add("DIP14", a.data());
        STRINGLIST names;
        for (const char* n : {"DIP14", "DIL14", "SO14W"})
            names.add(n);
        lib.set_names(at, names);
        // R0805 and [PINOUT] get the same bytes, so when a script changes the first and leaves the
        // second alone, the name alone makes the difference.
        const LIBRARY::BLOCK b = make_block("no properties");
        lib.add("R0805", b.data());
        lib.add("[PINOUT]", b.data());
    }
    ADISCRIPT script(const std::string& text) {
        ADISCRIPT blocks;
        EXPECT_EQ(parse(text, &blocks).ok, 1);
        return blocks;
    }

    // Gathers the warnings given while a script is applied; the tests read them from log.warnings.
    LIBMANLOG log;
    std::string path;
    LIBRARY lib;
};
} // namespace

TEST_F(ADILIBRARY, AChangedPartIsWrittenBackUnderAllItsNames) {
    const ADISCRIPT s = script("IF PACKAGE=DI* AND LIBRARY=adi\nCAT=IC\nEND\n");
    // The script is applied through the second name, DIL14. PACKAGE=DI* matches it and LIBRARY
    // reads the "adi" passed here, so both conditions hold.
    ASSERT_EQ(apply_adi_to_part(s, lib, "adi", "DIL14"), 1);
    const LIBRARY::BLOCK expected = make_block("binary part", "*COMPONENT\nVALUE=7400\nCAT=IC\n");
    for (const char* n : {"DIP14", "DIL14", "SO14W"})
        EXPECT_EQ(lib.read(n), expected) << n;
    // Equal offsets show that the names still share one entry, which equal contents alone would
    // not prove.
    EXPECT_EQ(lib.offset_of("DIP14"), lib.offset_of("SO14W"));

    // A part without a property text gets one after its binary part.
    ASSERT_EQ(apply_adi_to_part(script("IF TRUE\nCAT=R\nEND\n"), lib, "adi", "R0805"), 1);
    EXPECT_EQ(lib.read("R0805"), make_block("no properties", "{*COMPONENT}\nCAT=R\n"));
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(ADILIBRARY, UnchangedScriptsAndPinoutScriptsLeaveTheFileAlone) {
    // The whole file is compared, so even a rewrite that moved the same part elsewhere would show.
    // The three scripts leave it alone for different reasons: the value is already 7400, the
    // condition is false, and the part is a pinout script. Each call still returns 1, since having
    // nothing to change is no failure.
    const std::string before = read_file(path);
    EXPECT_EQ(apply_adi_to_part(script("IF TRUE\nVALUE=7400\nEND\n"), lib, "adi", "DIP14"), 1);
    EXPECT_EQ(apply_adi_to_part(script("IF PACKAGE=X\nCAT=IC\nEND\n"), lib, "adi", "DIP14"), 1);
    EXPECT_EQ(apply_adi_to_part(script("IF TRUE\nCAT=IC\nEND\n"), lib, "adi", "[PINOUT]"), 1);
    EXPECT_EQ(read_file(path), before);
}

TEST_F(ADILIBRARY, APartThatCannotBeReadIsNamedAndLeftAlone) {
    std::string file = read_file(path);
    // Flipping one bit inside the stored entry is enough to make R0805 unreadable. The library
    // stays open meanwhile, so the test needs the entry to be read from the file again when the
    // script is applied.
    file[static_cast<size_t>(lib.offset_of("R0805")) + 9] ^= 1;
    write_file(path, file);
    EXPECT_EQ(apply_adi_to_part(script("IF TRUE\nCAT=IC\nEND\n"), lib, "adi", "R0805"), 0);
    EXPECT_EQ(apply_adi_to_part(script("IF TRUE\nCAT=IC\nEND\n"), lib, "adi", "NOSUCH"), 0);
    // Both the damaged part and the missing one give a warning. The count is checked fatally
    // because the next line reads the first of them.
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_EQ(log.warnings[0], "The part R0805 could not be read: the ADI script left it as it was.");
    // Compared with the damaged copy, not with the file as SetUp left it: a failed part must not
    // be written back at all.
    EXPECT_EQ(read_file(path), file);
}

// A package of a format before property texts is brought to the current layout before the
// script gives it one; the package reads back whole.
TEST_F(ADILIBRARY, AnOldPackageBlockIsBroughtUpToDateFirst) {
    const std::vector<uint8_t> old = older_block(0, 500, 4);
    lib.add("OLDPKG", old.data());
    ASSERT_EQ(apply_adi_to_part(script("IF TRUE\nCAT=IC\nEND\n"), lib, "adi", "OLDPKG"), 1);
    const LIBRARY::BLOCK now = lib.read("OLDPKG");
    // The format number is read straight from the bytes below, so the block must be at least as
    // long as a package head.
    ASSERT_GE(now.size(), static_cast<size_t>(PACKAGE::HEAD_SIZE));
    EXPECT_EQ(get_le16_signed(now.data() + 10), PACKAGE::FORMAT);
    EXPECT_EQ(block_properties(now), "{*COMPONENT}\nCAT=IC\n");
    // Reading the block back with PACKAGE itself shows that the rewritten layout is whole, beyond
    // the format number and property text checked above. The const_cast is there because
    // from_buffer takes a pointer to writable bytes.
    PACKAGE back("OLDPKG");
    MEMSTREAM in;
    in.from_buffer(const_cast<uint8_t*>(now.data()), static_cast<int32_t>(now.size()));
    ASSERT_EQ(back.read(in), 1);
    // Fatal, because pins[0] is read next. The pin A1 comes from the old block, so it shows that
    // the conversion kept the pins.
    ASSERT_EQ(back.pin_count, 1);
    EXPECT_STREQ(back.pins[0].name, "A1");
    // A missing property reads as an empty string here, so it fails the comparison instead of
    // throwing.
    EXPECT_EQ(back.properties.get("COMPONENT", "CAT").value_or(""), "IC");
}
