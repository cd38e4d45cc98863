#include "core/propertytext.h"

#include <string>

#include <gtest/gtest.h>

#include "core/namevaluelist.h"

namespace {

std::string value_of(const PROPERTYTEXT& p, const char* section, const char* key) {
    auto v = p.get(section, key);
    return v ? *v : "<none>";
}

TEST(PropertyText, GetFindsKeysInSectionsAndMarkup) {
    PROPERTYTEXT p("TOP=t\n*COMPONENT\nKEY=1\nlong=a\\\nb\n;NOTE=n\nnot a key\n"
                   "{*Wrapped}\n{K=}v\nJ={w}\n{L=x}\n \"Q=K\" =q\nCR=v\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"COMPONENT", "key", "1"},      {"component", "LONG", "a b"}, {"COMPONENT", ";NOTE", "<none>"},
        {"COMPONENT", "TOP", "<none>"}, {nullptr, "TOP", "t"},        {nullptr, "KEY", "<none>"},
        {"WRAPPED", "K", "v"},          {"WRAPPED", "J", "w"},        {"WRAPPED", "L", "x"},
        {"WRAPPED", "Q=K", "q"},        {"WRAPPED", "CR", "v"},       {"MISSING", "K", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value_of(p, c.section, c.key), c.value)
            << (c.section ? c.section : "(null)") << " " << c.key;
    // Values are not cut at any line length, and two results can be held at once.
    PROPERTYTEXT big(("*S\nV=" + std::string(5000, 'v') + "\nW=w\n").c_str());
    auto v = big.get("S", "V"), w = big.get("S", "W");
    EXPECT_EQ(v->size(), 5000u);
    EXPECT_EQ(*w, "w");
}

TEST(PropertyText, SetReplacesAddsAndAppendsSections) {
    PROPERTYTEXT p("*COMPONENT\nKEY=1\n*NEXT\nX=9");
    ASSERT_EQ(p.set("COMPONENT", "NEW", "2"), 1);
    EXPECT_STREQ(p.text(), "*COMPONENT\nKEY=1\nNEW=2\n*NEXT\nX=9");
    p.set("OTHER", "A", "3");
    EXPECT_STREQ(p.text(), "*COMPONENT\nKEY=1\nNEW=2\n*NEXT\nX=9\n{*OTHER}\nA=3\n");
    p.set("component", "key", "one");
    EXPECT_STREQ(p.text(), "*COMPONENT\nkey=one\nNEW=2\n*NEXT\nX=9\n{*OTHER}\nA=3\n");
    p.set("NEXT", "X", nullptr); // a null value removes
    EXPECT_STREQ(p.text(), "*COMPONENT\nkey=one\nNEW=2\n*NEXT\n{*OTHER}\nA=3\n");
    EXPECT_EQ(value_of(p, "OTHER", "A"), "3");

    // A continued line is replaced and removed whole; CR LF line ends are kept.
    PROPERTYTEXT c("*S\r\nK=a\\\r\nb\r\nL=2\r\n");
    EXPECT_EQ(value_of(c, "S", "K"), "a b");
    c.set("S", "K", "new");
    EXPECT_STREQ(c.text(), "*S\r\nK=new\r\nL=2\r\n");
    c.set("S", "K", "x\\");
    EXPECT_EQ(c.remove("S", "K"), 1);
    EXPECT_STREQ(c.text(), "*S\r\nL=2\r\n");
    EXPECT_EQ(c.remove("S", "K"), 0);
}

TEST(PropertyText, WrappingOptions) {
    const struct {
        int options;
        const char* line;
    } cases[] = {
        {0, "K=v\n"},
        {PROPERTYTEXT::WRAP_KEY, "{K=}v\n"},
        {PROPERTYTEXT::WRAP_KEY | PROPERTYTEXT::WRAP_VALUE, "{K=v}\n"},
        {PROPERTYTEXT::WRAP_VALUE, "K={v}\n"},
    };
    for (const auto& c : cases) {
        PROPERTYTEXT p;
        p.set(nullptr, "K", "v", c.options);
        EXPECT_STREQ(p.text(), c.line) << c.options;
        EXPECT_EQ(value_of(p, nullptr, "K"), "v");
    }
    PROPERTYTEXT keep("{K=}old\nJ={old}\n");
    keep.set(nullptr, "K", "new", PROPERTYTEXT::KEEP_WRAPPING);
    keep.set(nullptr, "J", "new", PROPERTYTEXT::KEEP_WRAPPING | PROPERTYTEXT::WRAP_KEY);
    EXPECT_STREQ(keep.text(), "{K=}new\nJ={new}\n");
}

// Values come from netlists, libraries, DDE and user fields: they must not be able to add
// keys or sections, or swallow the line after them.
TEST(PropertyText, ValuesCannotAddLines) {
    PROPERTYTEXT p("*S\nA=1\nL=2\n");
    ASSERT_EQ(p.set("S", "A", "x\n*EVIL\nP=1\r\nQ=2"), 1);
    EXPECT_EQ(value_of(p, "S", "A"), "x *EVIL P=1 Q=2");
    EXPECT_EQ(value_of(p, "EVIL", "P"), "<none>");
    EXPECT_EQ(value_of(p, "S", "Q"), "<none>");
    ASSERT_EQ(p.set("S", "PATH", "C:\\DIR\\"), 1);
    EXPECT_EQ(value_of(p, "S", "PATH"), "C:\\DIR\\");
    EXPECT_EQ(value_of(p, "S", "L"), "2");
    p.set("S", "NEXT", "3");
    EXPECT_EQ(value_of(p, "S", "NEXT"), "3");

    // Keys the text could not hold are refused and change nothing.
    std::string before = p.text();
    for (const char* key :
         {"", "*X", "A=B", "A\nB", "0123456789012345678901234567890123456789012345678901234567890123"})
        EXPECT_EQ(p.set("S", key, "v"), 0) << key;
    EXPECT_EQ(p.text(), before);
}

TEST(PropertyText, CurrentSectionUsesTheUnnamedPart) {
    PROPERTYTEXT p("REF=R1\n*OTHER\nX=1\n");
    p.set_current_section("COMPONENT");
    EXPECT_EQ(value_of(p, nullptr, "REF"), "R1");
    EXPECT_EQ(value_of(p, "component", "REF"), "R1");
    p.set(nullptr, "VALUE", "10k");
    EXPECT_STREQ(p.text(), "REF=R1\nVALUE=10k\n*OTHER\nX=1\n");
    EXPECT_EQ(value_of(p, nullptr, "VALUE"), "10k");

    PROPERTYTEXT copy;
    copy.assign(p);
    EXPECT_STREQ(copy.current_section(), "COMPONENT");
    EXPECT_STREQ(copy.text(), p.text());
}

TEST(PropertyText, SectionTextAndReplaceSection) {
    PROPERTYTEXT p("U=1\n*A\nK=1\nL=a\\\nb\n{*B}\nM=2\n");
    EXPECT_EQ(p.section_text("A"), "K=1\nL=a\\\nb\n");
    EXPECT_EQ(p.section_text("b", 1), "{*B}\nM=2\n");
    EXPECT_EQ(p.section_text(""), "U=1\n");
    EXPECT_EQ(p.section_text("NONE"), "");
    p.replace_section("A", "Z=26");
    EXPECT_STREQ(p.text(), "U=1\n{*A}\nZ=26\n{*B}\nM=2\n");
    p.replace_section("C", "C=3\n");
    EXPECT_STREQ(p.text(), "U=1\n{*A}\nZ=26\n{*B}\nM=2\n{*C}\nC=3\n");
    p.replace_section("", "V=0\n");
    EXPECT_STREQ(p.text(), "V=0\n{*A}\nZ=26\n{*B}\nM=2\n{*C}\nC=3\n");
}

TEST(PropertyText, LoadSectionIntoANameValueList) {
    PROPERTYTEXT p("*COMPONENT\nB=2\nA= 1\n;C=3\nD=\n*X\nE=5\n");
    NAMEVALUELIST list;
    list.set("OLD", "x");
    EXPECT_EQ(p.load_section("COMPONENT", list, 0, 1), 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.name_at(0), "B"); // pinned: the text's order
    EXPECT_STREQ(list.name_at(1), "A");
    EXPECT_STREQ(list.value("A"), "1");
    EXPECT_EQ(p.load_section("X", list, 1, 0), 1);
    EXPECT_EQ(list.count(), 3);
    NAMEVALUELIST sorted;
    p.load_section("COMPONENT", sorted, 0, 0);
    EXPECT_STREQ(sorted.name_at(0), "A");
}

TEST(NameValueList, LoadSectionOfAPropertyText) {
    std::string longvalue(5000, 'L');
    STRINGOBJ text(("A=0\n*COMPONENT\n Name = R1\r\nEmpty=\n;c=1\n\"Q=K\"=v\nBig=" + longvalue +
                    "\n{*OTHER}\nZ=9\n*component\nAgain=yes\n")
                       .c_str());
    NAMEVALUELIST list;
    EXPECT_EQ(list.load_section(text, "COMPONENT"), 4);
    EXPECT_STREQ(list.value("name"), "R1");
    EXPECT_STREQ(list.value("Q=K"), "v");
    EXPECT_EQ(std::string(list.value("Big")), longvalue); // no line is split
    EXPECT_STREQ(list.value("Again"), "yes");
    EXPECT_EQ(list.value("Empty"), nullptr);
    EXPECT_EQ(list.value("Z"), nullptr);
    NAMEVALUELIST head;
    EXPECT_EQ(head.load_section(text, nullptr), 1);
    EXPECT_STREQ(head.value("A"), "0");
}

} // namespace
