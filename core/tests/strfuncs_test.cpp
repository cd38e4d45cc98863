/*
 * These tests cover the C string helpers: wildcard comparison, searching without regard to case,
 * bounded copying and replacing, splitting of comma-separated lines and lookup in word lists. The
 * editing helpers write into a buffer of the caller and return it, which lets a call be compared
 * directly. Some limits count characters without the NUL and others the whole buffer, so the two
 * kinds must not be mixed up.
 */
#include "core/strfuncs.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/textlookup.h"

namespace {

// The text after a star is looked for once, at its first occurrence. In "a.txt.txt" the pattern
// "*.txt" finds ".txt" at index 1, and the remaining ".txt" then makes the match fail.
TEST(Wildcard, MatchRules) {
    const struct {
        const char* pattern;
        const char* text;
        // When nonzero, a backslash makes the next pattern character literal.
        int escapes;
        bool nocase;
        bool match;
    } cases[] = {
        {"a*c", "abc", 0, false, true},
        {"a*c", "ac", 0, false, true},
        {"*.txt", "a.txt", 0, false, true},
        {"*.txt", "a.txt.txt", 0, false, false}, // first occurrence only, no backtracking
        {"a\\*", "a*", 1, false, true},
        {"a\\*", "abc", 1, false, false},
        {"a\\*", "a\\bc", 0, false, true}, // without escapes the star is a wildcard
        {"*\\?x", "ab?x", 1, false, true},
        {"?b?", "abc", 0, false, true},
        {"?b?", "ab", 0, false, false},
        {"*", "", 0, false, true},
        {"**?*", "anything", 0, false, true},
        {"", "", 0, false, true},
        {"", "x", 0, false, false},
        {"abc", "ab", 0, false, false},
        {"*.GBR", "board.gbr", 0, false, false},
        {"*.GBR", "board.gbr", 0, true, true},
        {"B*D.g?r", "BOARD.GBR", 0, true, true},
        {"*x*y", "axbxy", 0, false, true},
    };
    for (const auto& c : cases) {
        int r = c.nocase ? wildcard_compare_nocase(c.pattern, c.text, c.escapes)
                         : wildcard_compare(c.pattern, c.text, c.escapes);
        // As with strcmp, 0 means a match.
        EXPECT_EQ(r == 0, c.match) << c.pattern << " ~ " << c.text;
    }
    // The result orders like a comparison of the first mismatching characters.
    EXPECT_LT(wildcard_compare("abc", "abd", 0), 0);
    EXPECT_GT(wildcard_compare("abd", "abc", 0), 0);
    // Both characters are folded to one case before subtracting; unfolded, 'C' - 'd' would be -33
    // and not -1.
    EXPECT_EQ(wildcard_compare_nocase("ABC", "abd", 0), 'c' - 'd');
}

TEST(FindNocase, AgreesWithAPlainSearch) {
    EXPECT_EQ(str_find_nocase("hello", "LO"), static_cast<const char*>("hello") + 3);
    const char* text = "abc";
    EXPECT_EQ(str_find_nocase(text, ""), text);
    EXPECT_EQ(str_find_nocase("ab", "abc"), nullptr);
    EXPECT_EQ(str_find_nocase("xyz", "q"), nullptr);

    // Small alphabets make partial matches and shifts of every length.
    std::mt19937 rng(12345);
    // Words use one fixed seed, so a failing pair turns up again on every run.
    auto word = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s.push_back("aAbB"[rng() % 4]);
        return s;
    };
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string t = word(rng() % 20), p = word(1 + rng() % 5);
        // The reference result: both words lowered, then the leftmost occurrence.
        size_t expected = lower(t).find(lower(p));
        const char* found = str_find_nocase(t.c_str(), p.c_str());
        if (expected == std::string::npos) {
            EXPECT_EQ(found, nullptr) << t << " / " << p;
        } else {
            ASSERT_NE(found, nullptr) << t << " / " << p;
            EXPECT_EQ(static_cast<size_t>(found - t.c_str()), expected) << t << " / " << p;
        }
    }
}

TEST(StrCopy, LimitedTrimmedStrippedReplaced) {
    char buf[16];
    // Here 3 counts characters and the NUL comes on top, whereas str_copy_trimmed below takes the
    // buffer size, so 4 bytes leave room for 3 characters.
    EXPECT_STREQ(str_copy_limited(buf, "0123456789", 3), "012");
    EXPECT_STREQ(str_copy_limited(buf, nullptr, 3), "");

    // Arrays and not literals, because these helpers change the text in place.
    char t[] = "  text \t\r\n";
    EXPECT_STREQ(str_trim_right(t), "  text");
    char w[] = " \t ";
    EXPECT_STREQ(str_trim_right(w), "");
    EXPECT_STREQ(str_copy_trimmed(buf, "  a b  ", sizeof buf), "a b");
    char small[4];
    EXPECT_STREQ(str_copy_trimmed(small, "  abcdef  ", sizeof small), "abc");

    char s[] = "a-b_c-d";
    EXPECT_STREQ(str_strip_chars(s, "-_"), "abcd");
    char r[] = "a.b.c";
    EXPECT_STREQ(str_replace_char(r, r, '.', '\\', sizeof r), "a\\b\\c");
}

TEST(StrReplaceAll, CaseLimitsAndSharedBuffer) {
    char buf[64];
    // The fifth argument is 1 to respect case and 0 to ignore it; the last is the longest result
    // without its NUL. An empty search text changes nothing, and a null replacement deletes the
    // occurrences.
    EXPECT_STREQ(str_replace_all(buf, "a-b-c", "-", "--", 1, 63), "a--b--c");
    EXPECT_STREQ(str_replace_all(buf, "xAbxab", "ab", "!", 0, 63), "x!x!");
    EXPECT_STREQ(str_replace_all(buf, "xAbxab", "ab", "!", 1, 63), "xAbx!");
    EXPECT_STREQ(str_replace_all(buf, "keep", "", "zz", 1, 63), "keep");
    EXPECT_STREQ(str_replace_all(buf, "a-b", "-", nullptr, 1, 63), "ab");
    // A replacement that no longer fits is left out; its occurrence is still removed.
    EXPECT_STREQ(str_replace_all(buf, "ab-cd-e", "-", "XYZ", 1, 6), "abXYZc");
    // After "a" only three of the four characters are free, so the six of "LONGER" do not fit.
    EXPECT_STREQ(str_replace_all(buf, "a-b-c", "-", "LONGER", 1, 4), "abc");
    // The result grows from 11 to 15 characters in its own source buffer, so output must not
    // overwrite source text that is still unread.
    char same[32] = "one two two";
    EXPECT_STREQ(str_replace_all(same, same, "two", "three", 1, 31), "one three three");
}

TEST(SplitCsv, QuotedFieldsLimitsAndMissingFields) {
    char a[8], b[8], c[8];
    split_csv("a,\"b,c\",d", a, b, c);
    EXPECT_STREQ(a, "a");
    EXPECT_STREQ(b, "b,c");
    EXPECT_STREQ(c, "d");
    // The line ends at the newline; what follows is not part of the last field.
    split_csv("x,,z\nignored", a, b, c);
    EXPECT_STREQ(a, "x");
    EXPECT_STREQ(b, "");
    EXPECT_STREQ(c, "z");
    // c still holds "z" from the previous call, so missing fields must be actively emptied.
    split_csv("only", a, b, c);
    EXPECT_STREQ(a, "only");
    EXPECT_STREQ(b, "");
    EXPECT_STREQ(c, "");
    // A field longer than its buffer is cut without touching the next field.
    char tiny[4] = "";
    split_csv("abcdefgh,next", tiny, b);
    EXPECT_STREQ(tiny, "abc");
    EXPECT_STREQ(b, "next");
}

TEST(FindString, CaseInsensitiveLookup) {
    // The null entry ends the list for find_string; find_string_of takes its words as arguments
    // and needs none. Whole words are compared, so "m" does not find "mm".
    const char* units[] = {"mm", "in", "th", nullptr};
    EXPECT_EQ(find_string("MM", units), 0);
    EXPECT_EQ(find_string("Th", units), 2);
    EXPECT_EQ(find_string("m", units), -1);
    EXPECT_EQ(find_string(nullptr, units), -1);
    EXPECT_EQ(find_string_of("SVIA", "CPAD", "SPAD", "CVIA", "SVIA"), 3);
    EXPECT_EQ(find_string_of("TRACE", "CPAD"), -1);
}

} // namespace
