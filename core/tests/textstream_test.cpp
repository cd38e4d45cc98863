/*
 * Checks two ways through the text of a STRINGOBJ: TEXTCURSOR, which moves by character and can
 * interpret brace markup, and STRINGSTREAM, which reads and writes it like a file. In both, a
 * single brace is markup and a doubled one stands for the character itself, unless the caller asks
 * for raw text. Stream output is buffered and reaches the string on close or destruction.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/stringobj.h"
#include "core/stringstream.h"
#include "core/textcursor.h"

namespace {

// The characters a cursor reads, forward or backward, with their markup depths.
std::string walk(STRINGOBJ& s, bool forward, std::string* depths = nullptr) {
    TEXTCURSOR c;
    std::string out;
    // begin, end, next and previous answer 0 when there is no character to read, so an empty text
    // or "{}" never enters the loop.
    for (int more = forward ? c.begin(s, 1) : c.end(s, 1); more; more = forward ? c.next() : c.previous()) {
        out.push_back(static_cast<char>(c.current()));
        if (depths) depths->push_back(static_cast<char>('0' + c.depth()));
    }
    return out;
}

// Pairs are taken from the left: in "{{{x}}}" the first two braces are a literal at depth 0 and
// the third opens the markup, so x and the literal closing brace are at depth 1. The backward walk
// must find the same pairs although it meets the run from its other end.
TEST(TextCursor, BraceMarkupBothWays) {
    const struct {
        const char* text;
        const char* chars;
        const char* depths;
    } cases[] = {
        {"a{hid}b{{c}}", "ahidb{c}", "01110000"},
        {"{{{x}}}", "{x}", "011"},
        {"{}", "", ""},
        {"plain", "plain", "00000"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        STRINGOBJ s(c.text);
        std::string depths;
        EXPECT_EQ(walk(s, true, &depths), c.chars) << c.text;
        EXPECT_EQ(depths, c.depths) << c.text;
        std::string back = walk(s, false);
        EXPECT_EQ(std::string(back.rbegin(), back.rend()), c.chars) << c.text;
    }
}

TEST(TextCursor, SeekAndWrite) {
    STRINGOBJ s("abcdef");
    TEXTCURSOR c;
    c.begin(s, 0);
    EXPECT_EQ(c.seek(2), 2);
    EXPECT_EQ(c.current(), 'c');
    // From 2 this would be -3. The length itself, 6, is a valid position, but nothing can be read
    // there.
    EXPECT_EQ(c.seek(-5), -1); // would leave the text: unmoved
    EXPECT_EQ(c.current(), 'c');
    EXPECT_EQ(c.seek(4), 6); // the end: no current character
    EXPECT_EQ(c.current(), -1);
    EXPECT_EQ(c.seek(-1), 5); // from the end
    EXPECT_EQ(c.current(), 'f');

    // Writing overwrites, then extends; braces double in brace mode.
    STRINGOBJ t("xy");
    TEXTCURSOR w;
    w.begin(t, 1);
    // The first two bytes replace "xy" and the rest extend the text; each brace written takes two
    // bytes.
    for (char ch : std::string("a{b}"))
        ASSERT_EQ(w.put_char(ch), 1);
    EXPECT_STREQ(t.text(), "a{{b}}");
    EXPECT_EQ(walk(t, true), "a{b}");
    STRINGOBJ empty;
    TEXTCURSOR e;
    e.begin(empty, 0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(e.put_char('z'), 1);
    EXPECT_EQ(empty.length(), 5000u);
}

TEST(StringStream, ReadsLinesJoiningContinuations) {
    // A backslash before the line end joins the next line with one space, also when \r stands
    // between them. The \r of an ordinary line end is kept, hence "CR=c d\r".
    STRINGOBJ s("KEY=a\\\nb\nCR=c\\\r\nd\r\n{*SEC}\nlast");
    STRINGSTREAM in(&s, 0);
    std::string line;
    const char* expected[] = {"KEY=a b", "CR=c d\r", "*SEC", "last"};
    for (const char* e : expected) {
        ASSERT_EQ(in.read_line(line), 1);
        EXPECT_EQ(line, e);
    }
    EXPECT_EQ(in.read_line(line), 0);

    // In raw mode the backslash stays in the text and the line ends there.
    STRINGSTREAM raw(&s, STRINGSTREAM::RAW);
    char buf[16];
    ASSERT_EQ(raw.gets(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "KEY=a\\");
    ASSERT_EQ(raw.gets(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "b");
    EXPECT_EQ(raw.seek(0, 0), 1);
    EXPECT_EQ(raw.getc(), 'K');
}

TEST(StringStream, WritesReachTheStringWithBracesDoubled) {
    STRINGOBJ s;
    {
        STRINGSTREAM out(&s, 0);
        out.printf("%s=%d\n", "A{1}", 5);
        // Not flushed yet: nothing in the string until close or destruction.
        EXPECT_TRUE(s.empty());
    }
    EXPECT_STREQ(s.text(), "A{{1}}=5\n");
    {
        STRINGSTREAM in(&s, 0);
        std::string line;
        ASSERT_EQ(in.read_line(line), 1);
        EXPECT_EQ(line, "A{1}=5");
    }
    // With RAW the braces go in undoubled; APPEND starts writing after the existing text.
    STRINGSTREAM more(&s, STRINGSTREAM::APPEND | STRINGSTREAM::RAW);
    more.puts("{raw}\n");
    EXPECT_EQ(more.close(), 1);
    EXPECT_STREQ(s.text(), "A{{1}}=5\n{raw}\n");
    STRINGSTREAM over(&s, STRINGSTREAM::RAW);
    // Only the first character is replaced: writing does not cut off the rest.
    over.puts("B");
    over.close();
    EXPECT_STREQ(s.text(), "B{{1}}=5\n{raw}\n"); // without append, writing starts at the start

    STRINGSTREAM none(nullptr, 0);
    EXPECT_EQ(none.putc('x'), -1);
    EXPECT_EQ(none.open(nullptr, 0), 0);
    EXPECT_EQ(none.fail(), 1);
}

} // namespace
