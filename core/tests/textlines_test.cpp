/*
 * Checks TEXTLINES, a linked list of text lines that is split from and joined to one string or
 * file, and DISJOINTSET, which merges numbered elements into labelled sets. The two are
 * independent of each other. Each test compares whole results, such as the full list of lines or
 * the sequence of capacities.
 */
#include "core/textlines.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/disjointset.h"

namespace {

std::vector<std::string> lines_of(const TEXTLINES& t) {
    std::vector<std::string> out;
    for (TEXTLINE* l = t.first(); l; l = dlist_next(l))
        out.push_back(l->text);
    return out;
}

TEST(TextLines, SplitJoinAndWidths) {
    // A newline ends a line rather than separating two, so "a\n" is one line and "\n\n" is two
    // empty ones.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\n\nb", {"a", "", "b"}}, {"a\n", {"a"}}, {"\n\n", {"", ""}}, {"", {}}, {"one", {"one"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines_of(TEXTLINES(c.text)), c.lines) << c.text;

    TEXTLINES t("ab\ncdef\ng");
    // Each line counts its text and a newline, and the final 1 is the terminating zero.
    EXPECT_EQ(t.joined_length(), 3u + 5u + 2u + 1u);
    EXPECT_EQ(t.join(), "ab\ncdef\ng\n");
    char buf[8];
    // After "ab\n", "cdef\n" would need 3 + 5 + 1 = 9 bytes of 8; the shorter line after it is
    // still tried and fits.
    EXPECT_EQ(t.join(buf, sizeof buf), 5u); // "cdef\n" no longer fits and is left out
    EXPECT_STREQ(buf, "ab\ng\n");

    // Widths run from each line to the end: the widest line below counts.
    TEXTLINES w;
    // insert places a line before the one given, or at the end for null. The new top line is 3
    // wide but takes 9 from the line below it.
    TEXTLINE* last = w.insert("x", nullptr);
    w.insert("wide line", last);
    TEXTLINE* top = w.insert("mid", w.first());
    EXPECT_EQ(lines_of(w), (std::vector<std::string>{"mid", "wide line", "x"}));
    EXPECT_EQ(top->width, 9);
    EXPECT_EQ(last->width, 1);
}

TEST(TextLines, LoadAndSaveFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("textlines-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "in.txt").string();
    std::string longline(3000, 'q');
    {
        std::ofstream f(path, std::ios::binary);
        f << "first\r\n" << longline << "\n\nlast";
    }
    TEXTLINES t;
    ASSERT_EQ(t.load(path.c_str()), 1);
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"first", longline, "", "last"}));

    std::string out = (dir / "out.txt").string();
    ASSERT_EQ(t.save(out.c_str()), 1);
    std::ifstream back(out, std::ios::binary);
    std::stringstream ss;
    ss << back.rdbuf();
    EXPECT_EQ(ss.str(), "first\n" + longline + "\n\nlast\n");

    // A failed load leaves the four lines already held.
    EXPECT_EQ(t.load((dir / "missing.txt").string().c_str()), 0);
    EXPECT_EQ(t.count(), 4);
    EXPECT_EQ(t.save((dir / "no/such/folder.txt").string().c_str()), 0);
    std::filesystem::remove_all(dir);
}

TEST(DisjointSet, GrowthAndJoins) {
    DISJOINTSET s;
    EXPECT_EQ(s.capacity(), 0);
    std::vector<int32_t> seen;
    for (int i = 0; i < 301; ++i) {
        s.add();
        if (seen.empty() || seen.back() != s.capacity()) seen.push_back(s.capacity());
    }
    // Each growth doubles the capacity and adds 100: 0, 100, 300, 700. The 301st element forces
    // the last step.
    EXPECT_EQ(seen, (std::vector<int32_t>{100, 300, 700}));

    DISJOINTSET d(4, 1);
    EXPECT_EQ(d.count(), 4);
    d.join(0, 1);
    EXPECT_EQ(d.parent(1), 0);
    EXPECT_EQ(d.label(0), 1);
    EXPECT_EQ(d.label(1), 1);
    d.join(1, 0); // already one label: nothing changes
    EXPECT_EQ(d.parent(0), 0);
    EXPECT_EQ(d.parent(1), 0);
    // The second element's root goes under the first's, and the merged set keeps the second's
    // label: 0 now hangs under 2, and 2 takes label 1.
    d.join(2, 0);
    EXPECT_EQ(d.parent(0), 2);
    EXPECT_EQ(d.label(2), 1);
    d.join(7, 0); // not an element
    d.join(3, 3);
    EXPECT_EQ(d.label(3), 3);
}

} // namespace
