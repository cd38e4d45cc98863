// Fonts and text: the face-name mapping, metrics that agree with what is drawn, alignment, OEM
// characters, DrawText's formatting, and the stored form of LOGFONT.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/gdifixture.h"
#include "platform/tests/winfixture.h"
#include "platform/wingdi.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0);

// The caller owns the font and must select it out of every device context before deleting it. The
// structure starts zeroed and the copy stops one byte short of the field, so a face name that is
// too long is cut and still terminated.
HFONT make_font(const char* face, int height, BYTE charset = ANSI_CHARSET, int weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

TEST(Text, SystemFaceNamesMapToInstalledFamiliesWithStableMetrics) {
    CANVAS c(10, 10);
    // The expected pitch depends on the charset as well as the name: an unknown face with
    // OEM_CHARSET must still come out fixed, and the spelling in capitals must behave like the
    // mixed one.
    struct CASE {
        const char* face;
        BYTE charset;
        bool fixed;
    };
    // The first case fills this and the Arial case compares against it, so "MS Sans Serif" has to
    // stay ahead of Arial in the list.
    TEXTMETRIC sans{};
    for (CASE k : {CASE{"MS Sans Serif", ANSI_CHARSET, false}, CASE{"MS SANS SERIF", ANSI_CHARSET, false},
                   CASE{"Arial", ANSI_CHARSET, false}, CASE{"Terminal", OEM_CHARSET, true},
                   CASE{"No Such Face", OEM_CHARSET, true}, CASE{"Courier New", ANSI_CHARSET, true}}) {
        // A negative height asks for 13 pixels of character height; the cell adds internal
        // leading, so tmHeight may be larger but not smaller.
        HFONT f = make_font(k.face, -13, k.charset);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        SIZE i{}, m{};
        GetTextExtentPoint32(c.dc, "i", 1, &i);
        GetTextExtentPoint32(c.dc, "M", 1, &m);
        // In a fixed-pitch font the narrow "i" advances as far as the wide "M"; in a proportional
        // one it does not.
        EXPECT_EQ(i.cx == m.cx, k.fixed) << k.face;
        EXPECT_EQ(!(tm.tmPitchAndFamily & TMPF_FIXED_PITCH), k.fixed)
            << k.face << ": the bit means variable pitch";
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GE(tm.tmHeight, 13);
        if (std::strcmp(k.face, "MS Sans Serif") == 0) sans = tm;
        if (std::strcmp(k.face, "Arial") == 0) {
            EXPECT_EQ(tm.tmHeight, sans.tmHeight) << "the two sans faces are one family here";
            EXPECT_EQ(tm.tmAveCharWidth, sans.tmAveCharWidth);
        }
        // A font still selected into a device context must not be deleted, so the previous one
        // goes back first.
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
    // A positive height is the cell height, a negative one the character height.
    HFONT cell = make_font("Arial", 20), em = make_font("Arial", -20);
    TEXTMETRIC a{}, b{};
    SelectObject(c.dc, cell);
    GetTextMetrics(c.dc, &a);
    SelectObject(c.dc, em);
    GetTextMetrics(c.dc, &b);
    EXPECT_NEAR(a.tmHeight, 20, 1);
    // Both fonts ask for 20, but for the negative height that is the character alone, and the
    // internal leading comes on top of it.
    EXPECT_GT(b.tmHeight, a.tmHeight);
    EXPECT_GT(b.tmInternalLeading, 0);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
    DeleteObject(em);
}

// The extent is the reference for every check here: drawn pixels, the opaque cell, aligned text
// and the moved position must all agree with the same measured widths.
TEST(Text, TextCoversWhatItsExtentMeasuresAndFollowsTheAlignment) {
    CANVAS c(200, 60);
    HFONT f = make_font("MS Sans Serif", -16);
    SelectObject(c.dc, f);
    SIZE whole{}, one{};
    GetTextExtentPoint32(c.dc, "WWWW", 4, &whole);
    GetTextExtentPoint32(c.dc, "W", 1, &one);
    // Layout code may add up single widths only if each advance is rounded before summing and no
    // kerning is applied between the letters.
    EXPECT_EQ(whole.cx, 4 * one.cx) << "whole-pixel advances add up";
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 5, "WWWW", 4);
    RECT ink = c.ink();
    EXPECT_GE(ink.left, 10);
    // One pixel of slack allows the last letter's edge to hang over its advance width.
    EXPECT_LE(ink.right, 10 + whole.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + whole.cy);
    // An opaque background fills the text's cell.
    CANVAS o(200, 60);
    SelectObject(o.dc, f);
    SetBkColor(o.dc, RED);
    TextOut(o.dc, 0, 0, "W", 1);
    EXPECT_EQ(GetPixel(o.dc, 0, 0), RED);
    // The extent is exclusive: the cell's last column is one.cx - 1, and column one.cx must keep
    // the canvas's white.
    EXPECT_EQ(GetPixel(o.dc, one.cx - 1, one.cy - 1), RED);
    EXPECT_EQ(GetPixel(o.dc, one.cx, 0), WHITE);
    // Right and bottom alignment put the text before and above the point.
    CANVAS r(200, 60);
    SelectObject(r.dc, f);
    SetBkMode(r.dc, TRANSPARENT);
    SetTextAlign(r.dc, TA_RIGHT | TA_BOTTOM);
    // The text should span from 100 - whole.cx to 100 and end above y 40; a pixel at either side
    // is allowed for the letters' edges.
    TextOut(r.dc, 100, 40, "WWWW", 4);
    ink = r.ink();
    EXPECT_LE(ink.right, 101);
    EXPECT_GE(ink.left, 100 - whole.cx - 1);
    EXPECT_LE(ink.bottom, 40);
    // TA_UPDATECP draws at the current position and moves it on.
    SetTextAlign(r.dc, TA_UPDATECP);
    MoveToEx(r.dc, 5, 5, nullptr);
    // The 0, 0 passed here is ignored while TA_UPDATECP is set. Drawing starts at 5,5, and two
    // letters move x on by two advances.
    TextOut(r.dc, 0, 0, "WW", 2);
    POINT cp;
    GetCurrentPositionEx(r.dc, &cp);
    EXPECT_EQ(cp.x, 5 + 2 * one.cx);
    // One font is selected into three device contexts, and all of them must let go of it before it
    // is deleted.
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(o.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(r.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, OemFontsShowTheDosCharacters) {
    CANVAS c(100, 30);
    HFONT t = make_font("Terminal", 12, OEM_CHARSET);
    SelectObject(c.dc, t);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 2, 2, "\xFE", 1); // a filled square in code page 437
    RECT ink = c.ink();
    // If the font had no glyph and drew nothing, the rectangle would be empty and the area check
    // below meaningless.
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GE((ink.right - ink.left) * (ink.bottom - ink.top), 16) << "a block, not a thin letter";
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(t);
}

TEST(Text, EscapementTurnsTheText) {
    CANVAS c(80, 200);
    LOGFONT lf{};
    lf.lfHeight = -14;
    // The angle is in tenths of a degree, counter-clockwise from the horizontal, so 900 is a
    // quarter turn.
    lf.lfEscapement = 900;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 30, 150, "WWWWWW", 6);
    RECT ink = c.ink();
    // Six wide letters in a row make a long strip; once turned, its height must be more than twice
    // its width.
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << "runs upward";
    // The text starts at y 150 and climbs, so nothing may appear below that apart from one pixel
    // of rounding.
    EXPECT_LE(ink.bottom, 151);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// Most checks use DT_CALCRECT, which changes the rectangle instead of drawing, so sizes can be
// compared exactly; the centring check has to look at the ink.
TEST(Text, DrawTextMeasuresAlignsWrapsAndMarksMnemonics) {
    CANVAS c(200, 100);
    HFONT f = make_font("MS Sans Serif", -12);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    RECT calc{0, 0, 0, 0};
    int h = DrawText(c.dc, "one\r\ntwo\nthree", -1, &calc, DT_CALCRECT);
    // A carriage return with its line feed counts as one break and a lone line feed as another,
    // which makes three lines. The length of -1 reads up to the terminator.
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 3 * tm.tmHeight);
    SIZE three;
    GetTextExtentPoint32(c.dc, "three", 5, &three);
    // The rectangle becomes as wide as the widest line, here "three".
    EXPECT_EQ(calc.right, three.cx);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), WHITE) << "measuring draws nothing";
    // Centred on one line, vertically too.
    RECT box{0, 0, 200, 100};
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    DrawText(c.dc, "mid", 3, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT ink = c.ink();
    SIZE mid;
    GetTextExtentPoint32(c.dc, "mid", 3, &mid);
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
    // The vertical tolerance is wide because the cell is centred, not the ink: "mid" has no
    // descender, so its pixels sit above the middle of the cell.
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, tm.tmHeight / 2 + 1);
    // Words wrap to the width.
    RECT narrow{0, 0, three.cx + 2, 0};
    // The width holds one word and two spare pixels, so no second word fits and the three words
    // take three lines.
    int wrapped = DrawText(c.dc, "three three three", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped, 3 * tm.tmHeight);
    // "&x" underlines x and "&&" is an ampersand; DT_NOPREFIX keeps them as they are.
    RECT m1{0, 0, 0, 0}, m2{0, 0, 0, 0};
    // Read as a prefix, the ampersand takes no width, so this rectangle is narrower than the
    // DT_NOPREFIX one by that character.
    DrawText(c.dc, "&File", -1, &m1, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.dc, "&File", -1, &m2, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_LT(m1.right, m2.right);
    // Long paths lose their middle.
    RECT path{0, 0, 60, 20};
    char p[] = "C:\\aaaaaaaa\\bbbbbbbbbb\\cccccccc\\file.lyt";
    CANVAS e(60, 20);
    SelectObject(e.dc, f);
    SetBkMode(e.dc, TRANSPARENT);
    DrawText(e.dc, p, -1, &path, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    EXPECT_LE(e.ink().right, 60);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(e.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, ExtTextOutFillsAndClipsItsRectangle) {
    CANVAS c(100, 40);
    HFONT f = make_font("Arial", -20);
    SelectObject(c.dc, f);
    SetBkColor(c.dc, RED);
    RECT r{10, 10, 30, 30};
    // The text starts at 5,5, outside the rectangle. ETO_OPAQUE fills the rectangle with the
    // background colour and ETO_CLIPPED cuts the letters at its edges, so the ink runs exactly
    // from 10 to 30.
    ExtTextOut(c.dc, 5, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWW", 4, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 29, 29), RED);
    EXPECT_EQ(c.ink().left, 10) << "nothing outside the rectangle";
    EXPECT_EQ(c.ink().right, 30);
    // Given advances place each character.
    CANVAS d(200, 40);
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    const INT dx[] = {50, 50};
    // The first advance puts the second "i" at x 50 instead of directly behind the first, so ink
    // must appear beyond 50.
    ExtTextOut(d.dc, 0, 0, 0, nullptr, "ii", 2, dx);
    EXPECT_GT(d.ink().right, 50);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// Fonts are stored as a fixed byte layout, so each field must stay at its offset and in its byte
// order, or data written earlier would be read wrongly.
TEST(Text, LogfontKeepsItsSixtyByteStoredForm) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWidth = 3;
    lf.lfEscapement = 900;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfCharSet = OEM_CHARSET;
    lf.lfQuality = 3;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    BYTE bytes[LOGFONT_STORED_SIZE];
    logfont_to_bytes(lf, bytes);
    // Numbers are little-endian 32-bit values: -11 is 0xFFFFFFF5 and starts with F5, and 900 is
    // 0x384, stored as 84 03.
    const BYTE expectStart[] = {0xF5, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0x84, 3, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expectStart, sizeof expectStart), 0);
    // FW_BOLD is 700, or 0x2BC, whose low byte comes first at offset 16.
    EXPECT_EQ(bytes[16], 0xBC);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[23], OEM_CHARSET);
    // The face name fills the last 32 bytes, from offset 28 to the end at 60.
    EXPECT_EQ(std::memcmp(bytes + 28, "MS Sans Serif", 13), 0);
    LOGFONT back{};
    ASSERT_TRUE(logfont_from_bytes(back, bytes, sizeof bytes));
    // Comparing whole structures also covers the unused bytes after the face name; both structures
    // began zeroed, so those must come back as zero.
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
    EXPECT_FALSE(logfont_from_bytes(back, bytes, 59)) << "only the exact stored size is read";
    BYTE unterminated[LOGFONT_STORED_SIZE];
    std::memset(unterminated, 'A', sizeof unterminated);
    // Here the 32 bytes of the name hold no terminator. Reading must still produce a proper
    // string, giving up the last character and leaving 31.
    ASSERT_TRUE(logfont_from_bytes(back, unterminated, sizeof unterminated));
    EXPECT_EQ(std::strlen(back.lfFaceName), size_t(LF_FACESIZE - 1));
}

} // namespace

TEST(Text, FontFamiliesAreEnumeratedUntilTheProcedureStops) {
    CANVAS c(10, 10);
    // Collects what the callback is given. A stop_after of 0 lets the enumeration run to its end;
    // another value is the number of names after which the callback answers 0.
    struct SEEN {
        std::vector<std::string> names;
        std::vector<DWORD> types;
        size_t stop_after = 0;
    } seen;
    // The lambda captures nothing, so it converts to the plain function pointer the call needs;
    // the collector travels through the LPARAM instead.
    auto proc = [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) -> int {
        auto* s = reinterpret_cast<SEEN*>(data);
        s->names.emplace_back(lf->lfFaceName);
        s->types.push_back(type);
        EXPECT_EQ((type & TRUETYPE_FONTTYPE) != 0, (tm->tmPitchAndFamily & TMPF_TRUETYPE) != 0);
        // With stop_after at 1 the first name makes this 1 < 1, which is false, so the callback
        // answers 0 at once.
        return s->stop_after == 0 || s->names.size() < s->stop_after;
    };
    // The result is the callback's last answer, so 1 means that it was never asked to stop.
    EXPECT_EQ(EnumFontFamiliesEx(c.dc, nullptr, proc, reinterpret_cast<LPARAM>(&seen), 0), 1);
    ASSERT_FALSE(seen.names.empty());
    EXPECT_NE(std::find(seen.names.begin(), seen.names.end(), "DejaVu Sans"), seen.names.end())
        << "the families the program's faces map to are there";
    const size_t all = seen.names.size();
    // A face name in the filter gives that family alone, whatever its case.
    LOGFONT filter{};
    std::strcpy(filter.lfFaceName, "dejavu sans");
    seen = SEEN{};
    EnumFontFamiliesEx(c.dc, &filter, proc, reinterpret_cast<LPARAM>(&seen), 0);
    // The filter was written in lower case, but the name reported is the family's own spelling,
    // and it is reported once.
    EXPECT_EQ(seen.names, std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(seen.types, std::vector<DWORD>{TRUETYPE_FONTTYPE});
    // An answer of 0 stops it.
    seen = SEEN{};
    seen.stop_after = 1;
    if (all > 1) EXPECT_EQ(EnumFontFamiliesEx(c.dc, nullptr, proc, reinterpret_cast<LPARAM>(&seen), 0), 0);
    EXPECT_EQ(seen.names.size(), 1u);
}
