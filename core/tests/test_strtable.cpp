/*
 * Checks string tables loaded from a resource library, and the scanner that lists the arguments of
 * a printf format. The fixture builds a library from a small script, makes it the module that
 * tables load from, and turns message boxes into a list of strings that a test can count and read.
 * That module is one setting shared by the tables, so the fixture sets it again before each of its
 * tests. The last two tests stand outside the fixture: one loads the program's own library, the
 * other needs none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pathutil.h"
#include "core/printfsig.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "platform/msgbox.h"

namespace {
const char* const source = "strings ONE\n"
                           "  2 value 7 \"two\"\n"
                           "  1 \"one\"\n"
                           "  65424 value -1 \"high\"\n" // above 0x7FFF: sorts first as a signed id
                           "  name zeta \"last\"\n"
                           "  name abc \"first\"\n"
                           "end\n"
                           "strings EMPTY end\n"
                           "rcdata CUT byte 0 5 0 0 0 0 0 0x41 0x42\n" // a text without its NUL
                           "  end\n"
                           "rcdata NOEND byte 0 3 0 1 0 0 0 0x43 0\n" // a record, then no end byte
                           "  end\n";

class StringTables : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = test_library("strtable.DLL", source);
        ASSERT_NE(module_, nullptr);
        set_message_box_hook([this](HWND, const char* text, const char* caption, UINT) {
            boxes_.push_back(std::string(caption) + ": " + text);
            return IDOK;
        });
        // The boxes are emptied after this call, not before it, so that one raised while the
        // module is being set is not counted by the test.
        strtable_set_module(module_);
        boxes_.clear();
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to go before the fixture object
        // does.
        set_message_box_hook(nullptr);
        FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    std::vector<std::string> boxes_;
};
} // namespace

TEST_F(StringTables, LookupsByNumberAndName) {
    STRTABLE t("ONE", 1);
    EXPECT_STREQ(t.text(1), "one");
    EXPECT_STREQ(t.text(65424), "high");
    // Names match in either case: the script has "abc".
    EXPECT_STREQ(t.text("ABC"), "first");
    EXPECT_STREQ(t.text(3), "");
    // The low 16 bits of 0x10001 are 1, so an id cut down to 16 bits would wrongly find "one".
    EXPECT_STREQ(t.text(0x10001), "");
    EXPECT_STREQ(t.text("nothing"), "");
    const char* text = nullptr;
    int32_t value = 0;
    EXPECT_EQ(t.lookup(2, &text, &value), 1);
    EXPECT_STREQ(text, "two");
    EXPECT_EQ(value, 7);
    EXPECT_EQ(t.lookup(65424, &text, &value), 1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(t.lookup("Zeta", &text, &value), 1);
    EXPECT_STREQ(text, "last");
    // A miss still writes both outputs: text held "last" from the lookup before and must now be an
    // empty string.
    EXPECT_EQ(t.lookup(9, &text, &value), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(StringTables, EntriesInOrderNumbersThenNames) {
    STRTABLE t("ONE", 1);
    std::vector<std::string> seen;
    STRKEY key;
    const char* text;
    for (int32_t i = 0; t.entry_at(i, &key, &text); ++i)
        seen.push_back(key.name ? std::string(key.name) + "=" + text : std::to_string(key.id) + "=" + text);
    // 65424 is 0xFF90, which is -112 as a signed 16-bit number, so it comes before 1. Names follow
    // the numbers in alphabetical order, although the script has zeta first.
    EXPECT_EQ(seen, (std::vector<std::string>{"65424=high", "1=one", "2=two", "abc=first", "zeta=last"}));
    EXPECT_EQ(t.entry_at(5, &key, &text), 0);
}

TEST_F(StringTables, MissingResourceIsReportedOnceAndTheRestLoads) {
    // The names are separated by commas, and a missing one does not cost the table the entries of
    // the others.
    STRTABLE t("ONE,MISSING,EMPTY", 1);
    EXPECT_STREQ(t.text(1), "one");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0],
              "String Table Error: String table resource 'MISSING' not found (GLE=0x00000716).\n.");
    // Loading replaces what the table held: "one" was there before, and both counts are 0
    // afterwards.
    EXPECT_EQ(t.load("EMPTY"), 1); // a table holding only its end byte is found and empty
    EXPECT_EQ(t.numbered_count() + t.named_count(), 0);
    // With 0 as second argument the missing resource raises no box, so the count stays at 1.
    STRTABLE quiet("MISSING", 0);
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(StringTables, DamagedResourcesAreReadOnlyToTheirEnd) {
    STRTABLE cut("CUT", 1);
    EXPECT_EQ(cut.numbered_count(), 0);
    // Damage goes to the internal error text, not to a box. That text may hold other messages too,
    // so it is searched, not compared whole.
    EXPECT_NE(ui_hooks()->internal_errors().find("'CUT' is damaged"), std::string::npos);
    STRTABLE noend("NOEND", 1);
    EXPECT_EQ(noend.numbered_count(), 1);
    EXPECT_STREQ(noend.text(3), "C");
    EXPECT_NE(ui_hooks()->internal_errors().find("'NOEND' is damaged"), std::string::npos);
    // The result is 0 because one of the two is damaged, yet the entries that could be read from
    // both are kept.
    EXPECT_EQ(noend.load("ONE,NOEND"), 0);
    EXPECT_STREQ(noend.text(3), "C");
    EXPECT_STREQ(noend.text(1), "one");
}

TEST_F(StringTables, TablesMadeBeforeTheLibraryWaitForIt) {
    strtable_set_module(nullptr);
    STRTABLE early("ONE", 1);
    EXPECT_STREQ(early.text(1), "");
    // Setting the module also fills tables that were constructed earlier.
    EXPECT_EQ(strtable_set_module(module_), 0); // app_strings and app_messages are not in this library
    EXPECT_STREQ(early.text(1), "one");
    EXPECT_EQ(strtable_set_module(module_), 0); // a second call reloads, it does not add twice
    EXPECT_EQ(early.numbered_count(), 3);
}

TEST(ProgramStrings, TheProgramsTablesLoad) {
    // The program finds its library by its own path with the extension "DLL".
    char path[MAX_PATH];
    ASSERT_NE(path_set_ext(path, QUOR_BIN_DIR "/quor", "DLL"), nullptr);
    HMODULE own = LoadLibrary(path);
    ASSERT_NE(own, nullptr) << path;
    FreeLibrary(own);
    ASSERT_NE(program_library(), nullptr);
    // The result is 1 here because the program's own tables are found, where the small test
    // library gave 0.
    EXPECT_EQ(strtable_set_module(program_library()), 1);
    EXPECT_STREQ(app_strings.text(65424), "Linux");
    EXPECT_STRNE(app_messages.text(0xFF00), "");
}

TEST(MessageFormats, ArgumentKindsOfAFormat) {
    // A star takes an int of its own before the value, so "%*d" gives "ii" and "%5.*s" gives "is";
    // "%%" takes no argument.
    const struct {
        const char* format;
        bool ok;
        const char* kinds;
    } cases[] = {{"%s (%d)", true, "si"},
                 {"%-5.2f%%", true, "f"},
                 {"%*d", true, "ii"},
                 {"%5.*s", true, "is"},
                 {"%ld %lld %zu", true, "lqq"},
                 {"%p %c %08X", true, "pii"},
                 {"100%%", true, ""},
                 {"%n", false, ""},
                 {"50%", false, ""},
                 {"%Lf", false, ""},
                 {"%ls", false, ""}};
    for (const auto& c : cases) {
        // The starting text shows that an accepted format without arguments, such as "100%%",
        // really sets kinds to empty.
        std::string kinds = "unset";
        EXPECT_EQ(printf_signature(c.format, &kinds), c.ok) << c.format;
        if (c.ok) {
            EXPECT_EQ(kinds, c.kinds) << c.format;
        }
    }
}
