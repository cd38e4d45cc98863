// The rich text mark-up: lines, runs, properties, what carries from run to run and line to
// line, and every error with the line it drops.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/uihooks.h"
#include "forms/ptextmarkup.h"

namespace {

class REPORTS : public UIHOOKS {
public:
    REPORTS() : old_(set_ui_hooks(this)) {}
    ~REPORTS() override { set_ui_hooks(old_); }
    int internal_error(const char* text) override {
        errors += text;
        return 1;
    }
    std::string errors;

private:
    UIHOOKS* old_;
};

std::string hex(int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(v));
    return b;
}

// A line as "J[flags] i<indent> w<tab width>: run | run", a run as its text with what it has
// other than the defaults.
std::string describe(const PTEXTLINE& line) {
    std::string s(1, line.justification);
    if (line.half_height) s += " H";
    if (line.rule) s += " HR";
    if (line.indent != 0) s += " i" + std::to_string(line.indent);
    if (line.tab_width != 8) s += " w" + std::to_string(line.tab_width);
    s += ":";
    for (size_t i = 0; i < line.runs.size(); ++i) {
        const PTEXTRUN& r = line.runs[i];
        s += (i ? " | " : " ") + r.text;
        if (!r.face.empty()) s += " !" + r.face;
        if (r.size != 100) s += " #" + std::to_string(r.size);
        if (r.bold) s += " bold";
        if (r.italic) s += " italic";
        if (r.colour != PTEXT_DEFAULT_COLOUR) s += " c" + hex(r.colour);
        if (r.underline != PTEXT_NO_UNDERLINE)
            s += " u" + (r.underline < 0 ? std::string("-") : hex(r.underline));
        if (r.flash != PTEXT_DEFAULT_COLOUR) s += " f" + hex(r.flash);
        if (r.tab != 0) s += " t" + std::to_string(r.tab);
        if (!r.link.empty()) s += " ->" + r.link;
    }
    return s;
}

std::vector<std::string> parsed(const char* text, bool markup = true, PTEXTMARKUP* into = nullptr) {
    PTEXTMARKUP local;
    PTEXTMARKUP& m = into != nullptr ? *into : local;
    m.parse_text(text, markup);
    std::vector<std::string> out;
    for (const PTEXTLINE& l : m.lines)
        out.push_back(describe(l));
    return out;
}

using LINES = std::vector<std::string>;

} // namespace

TEST(RichTextMarkup, LinesAndRuns) {
    struct CASE {
        const char* text;
        LINES lines;
    };
    const CASE cases[] = {
        {"{J=C,C=0000FF}Title", {"C: Title cFF"}},
        // Two blocks before one text combine; a block at the end of a line makes no run.
        {"{C=FF}{U}Both", {"L: Both cFF uFF"}},
        {"Text{C=FF}", {"L: Text"}},
        // Two opening braces stay in the run as they are.
        {"a{{b", {"L: a{{b"}},
        {"", {}},
        {"a\n", {"L: a"}},
        {"a\r\nb\nc", {"L: a", "L: b", "L: c"}},
        {"\n\n", {"L:", "L:"}},
        // Tabs count before a run; T and t set the next run's position only.
        {"a\tb\t\tc", {"L: a | b t1 | c t2"}},
        {"{T=3}x{T}y{t=2}z{t}w", {"L: x t3 | y t1 | z t-2 | w t-1"}},
        // The font applies to the next run only; colours stay.
        {"{!Arial#150,ITALIC,BOLD,C=FF}Big{C=FF00}Small",
         {"L: Big !Arial #150 bold italic cFF | Small cFF00"}},
        {"{!.#50}dot", {"L: dot !. #50"}},
        // Inside a link a default colour and no underline take the link colour; the link ends
        // with L or the line.
        {"{L=https://example.com/a,b}go{L} no", {"L: go c80 u80 ->https://example.com/a,b |  no"}},
        {"{C=FF,L=mailto:x@y}red\nplain", {"L: red cFF u80 ->mailto:x@y", "L: plain cFF"}},
        // Justification, indent and tab width carry to the next lines; the flags do not.
        {"{J=R,I=2,W=4,H}a\nb\n{J=X}c", {"R H i2 w4: a", "R i2 w4: b", "X i2 w4: c"}},
        {"{HR}\n{H}", {"L HR:", "L H:"}},
        // Underline toggles in the current colour; U= sets its own colour.
        {"{U}a{C=FF,U}b{U=00FF00}c", {"L: a u- | b cFF | c cFF uFF00"}},
        {"{f=FF}x{f}y", {"L: x fFF | y"}},
        {"{C=0x00FF00}x", {"L: x cFF00"}},
        {"{}empty", {"L: empty"}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(parsed(c.text), c.lines) << c.text;
}

TEST(RichTextMarkup, WithoutMarkUpBracesAreText) {
    EXPECT_EQ(parsed("{C=FF}x\ty", false), (LINES{"L: {C=FF}x | y t1"}));
}

TEST(RichTextMarkup, BlocksSetTheControlsState) {
    REPORTS reports;
    PTEXTMARKUP m;
    m.parse_text("{B=00FF00,X=3,Y=4,LL=5,F=b}x", true);
    EXPECT_EQ(m.background, 0x00FF00);
    EXPECT_EQ(m.x_margin, 3);
    EXPECT_EQ(m.y_margin, 4);
    EXPECT_EQ(m.leading, 5);
    EXPECT_EQ(m.frame, 'b');
    // Numbers far out of range are cut rather than overflowing the layout's products.
    m.parse_text("{I=99999999999999}x", true);
    EXPECT_EQ(m.lines.back().indent, 32767);
    EXPECT_EQ(reports.errors, "");
    m.clear();
    EXPECT_TRUE(m.lines.empty());
    EXPECT_EQ(m.background, PTEXT_DEFAULT_COLOUR);
    EXPECT_EQ(m.leading, 2);
    EXPECT_EQ(m.frame, 0);
}

TEST(RichTextMarkup, ALinkTargetIsCutAt199Characters) {
    const std::string text = "{L=" + std::string(250, 'a') + "}x";
    PTEXTMARKUP m;
    m.parse_text(text.c_str(), true);
    ASSERT_EQ(m.lines.size(), 1u);
    ASSERT_EQ(m.lines[0].runs.size(), 1u);
    EXPECT_EQ(m.lines[0].runs[0].link, std::string(199, 'a'));
    EXPECT_EQ(m.lines[0].runs[0].text, "x");
}

TEST(RichTextMarkup, EachErrorIsReportedAndDropsTheRestOfItsLineOnly) {
    struct CASE {
        const char* text;
        const char* report;
    };
    const CASE cases[] = {
        {"{B=}x", "Hex colour value expected for background colour in PTEXT text.\nHad '}x...'.\n"},
        {"{C=zz}x", "Hex colour value expected in PTEXT text.\nHad 'zz}x...'.\n"},
        {"{C}x", "Hex colour value expected in PTEXT text.\nHad '}x...'.\n"},
        {"{f=}x", "Hex colour value expected for flash colour in PTEXT text.\nHad '}x...'.\n"},
        {"{I}x", "Bad indent property in PTEXT text.\nHad '}x...'.\n"},
        {"{I=q}x", "Bad indent property in PTEXT text.\nHad 'q}x...'.\n"},
        {"{J=Q}x", "Bad line justification property in PTEXT text.\nHad 'Q}x...'.\n"},
        {"{LL=}x", "Line leading integer expected after LL=' property in PTEXT text.\nHad '}x...'.\n"},
        {"{L=}x", "URL expected after 'L=' property in PTEXT text.\nHad '}x...'.\n"},
        {"{U=g}x", "Underline colour expected in PTEXT text.\nHad 'g}x...'.\n"},
        {"{W}x", "Bad tab width property in PTEXT text.\nHad '}x...'.\n"},
        {"{X=}x", "Bad xmargin property in PTEXT text.\nHad '}x...'.\n"},
        {"{Y=-1}x", "Bad ymargin property in PTEXT text.\nHad '-1}x...'.\n"},
        {"{Q}Title",
         "Substring property expected after '{' in PTEXT text (had 'Q}Title').\nHad 'Q}Title...'.\n"},
        {"{C=FF,q}x",
         "Substring property expected after '{C=FF,' in PTEXT text (had 'q}x').\nHad 'q}x...'.\n"},
        {"{C=FF;U}x", "Comma expected between properties in PTEXT text.\nHad ';U}x...'.\n"},
        // An unterminated block runs into the line's end; "Had" stops there and at 15 characters.
        {"{C=FF", "Comma expected between properties in PTEXT text.\nHad '...'.\n"},
        {"{Q=0123456789abcdefghij}", "Substring property expected after '{' in PTEXT text (had "
                                     "'Q=0123456789abc').\nHad 'Q=0123456789abc...'.\n"},
    };
    for (const CASE& c : cases) {
        REPORTS reports;
        const std::string text = std::string("ok ") + c.text + "\n{C=FF}next";
        EXPECT_EQ(parsed(text.c_str()), (LINES{"L: ok ", "L: next cFF"})) << c.text;
        EXPECT_EQ(reports.errors, c.report) << c.text;
    }
}
