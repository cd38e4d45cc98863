#include "core/numformat.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "core/scanner.h"
#include "core/tests/comma_locale.h"

namespace {

// Restores automatic unit choice whatever a test forced.
struct UNITGUARD {
    ~UNITGUARD() { set_output_unit(0); }
};

TEST(FormatCoord, ChoosesTheRounderSystem) {
    const struct {
        int32_t value;
        int32_t scale;
        const char* text;
        int32_t unit;
    } cases[] = {
        {25400, 1, "10th", 2540},        {100000, 1, "1mm", 100000}, {2540000, 1, "1in", 2540000},
        {254000, 1, "0.1in", 2540000},   {-7620, 1, "-3th", 2540},   {5000, 1, "50um", 100},
        {12345, 1, "0.12345mm", 100000}, {50, 1, "500nm", 1},        {5, 2540, "5th", 2540},
        {10, 100000, "10mm", 100000},    {3, 50, "1.5um", 100},      {1234567, 1, "12.34567mm", 100000},
    };
    for (const auto& c : cases) {
        int32_t unit = 0;
        char buf[NUMBER_TEXT_SIZE];
        EXPECT_STREQ(format_coord(c.value, &unit, c.scale, buf, sizeof buf), c.text) << c.value;
        EXPECT_EQ(unit, c.unit) << c.value;
    }
    int32_t unit = 77;
    EXPECT_STREQ(format_coord(0, &unit, 1), "0");
    EXPECT_EQ(unit, 77);
}

TEST(ChooseUnit, DefaultsFollowTheScale) {
    const struct {
        int32_t scale;
        int32_t unit;
    } cases[] = {{1, 1}, {50, 100}, {100, 100}, {500, 2540}, {2540, 2540}, {5000, 100000}, {100000, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(choose_unit(5, c.scale), c.unit) << c.scale;
    UNITGUARD guard;
    EXPECT_EQ(set_output_unit(2540), 0);
    EXPECT_EQ(choose_unit(100000, 1), 2540);
    EXPECT_EQ(set_output_unit(0), 2540);
}

// Every length written in any unit reads back as the same number of units: where the
// display's decimals would lose units, more are written.
TEST(FormatCoord, RoundTripsInEveryUnit) {
    UNITGUARD guard;
    const int32_t units[] = {0, 1, 100, 2540, 100000, 1000000, 2540000, 30480000, 91440000, 100000000};
    const int32_t scales[] = {1, 10, 254, 2540};
    const int32_t values[] = {1, -1, 7, 99, 101, 2539, 12345, 1234567, 1234568, -987654321, 2147483646};
    for (int32_t u : units)
        for (int32_t scale : scales)
            for (int32_t v : values) {
                if (std::fabs(static_cast<double>(v) * scale) > 2e9) continue;
                set_output_unit(u);
                int32_t chosen = 0;
                std::string text = format_coord(v, &chosen, scale);
                const char* cursor = text.c_str();
                int32_t back = 0;
                ASSERT_EQ(scan_coord(cursor, back, chosen, scale), 1) << text;
                EXPECT_EQ(back, v) << text << " unit " << u << " scale " << scale;
                EXPECT_STREQ(cursor, "") << text;
            }
    // Display precision is kept where it already reads back exactly.
    set_output_unit(2540);
    EXPECT_STREQ(format_coord(100000, nullptr, 1), "39.37th");
    EXPECT_STREQ(format_coord(1234568, nullptr, 1), "486.0504th");
    set_output_unit(100000);
    EXPECT_STREQ(format_coord(2540, nullptr, 1), "0.0254mm");
}

TEST(FormatEng, PrefixesDigitsAndPointStyle) {
    const struct {
        double x;
        int digits;
        int as_point;
        const char* text;
    } cases[] = {
        {4700, 2, 1, "4k7"},     {4700, 2, 0, "4.7k"},
        {4.7, 2, 1, "4.7"},      {0, 2, 0, "0.00"},
        {1e-20, 3, 0, "0.00"},   {150, 3, 0, "150"},
        {1500, 3, 0, "1.50k"},   {-2.2e-6, 2, 0, "-2.2u"},
        {12e3, 2, 0, "12k"},     {1234.5678, 5, 0, "1.2346k"},
        {3.3e12, 2, 1, "3T3"},   {1e-15, 2, 0, "1.0f"},
        {5, 1, 0, "5.0"},        {50, 1, 0, "50"},
        {INFINITY, 2, 0, "inf"},
    };
    for (const auto& c : cases) {
        char buf[NUMBER_TEXT_SIZE];
        EXPECT_STREQ(format_eng(c.x, c.digits, c.as_point, buf, sizeof buf), c.text) << c.x;
    }
}

// The decimal writer against printf on the numbers and widths manufacturing files use,
// extremes included.
TEST(PutDecimal, WritesWhatPrintfWrites) {
    const int32_t values[] = {
        0,      1,       -1,     7,       -7,      12,       99,         100,
        123456, -123456, 999999, -999999, 1000000, -1000000, 2147483647, -2147483647 - 1};
    for (int32_t v : values)
        for (int width : {0, 2, 7})
            for (bool plus : {false, true}) {
                char expected[32], got[32];
                std::snprintf(expected, sizeof expected, plus ? "%+0*d" : "%0*d", width, v);
                *put_decimal(got, v, width, plus) = '\0';
                EXPECT_STREQ(got, expected) << v << " width " << width << (plus ? " plus" : "");
            }
}

TEST(FormatColour, DecimalAndHexadecimal) {
    char buf[32];
    EXPECT_STREQ(format_colour(buf, sizeof buf, 0x1000FF, 0), "(255,0,16)");
    EXPECT_STREQ(format_colour(buf, sizeof buf, 0x1000FF, 1), "(0xFF,0x00,0x10)");
    char tiny[6];
    EXPECT_STREQ(format_colour(tiny, sizeof tiny, 0x1000FF, 0), "(255,");
}

// Numbers keep their decimal point when the program runs under a comma locale.
TEST(NumberText, CommaLocaleChangesNothing) {
    COMMALOCALE locale;
    if (!locale.active()) GTEST_SKIP() << "no comma locale can be made here";
    char check[16];
    std::snprintf(check, sizeof check, "%.1f", 1.5);
    ASSERT_STREQ(check, "1,5"); // the C library really is in the comma locale
    EXPECT_STREQ(format_coord(1234567, nullptr, 1), "12.34567mm");
    EXPECT_STREQ(format_eng(4700, 3, 0), "4.70k");
    const char* cursor = "1.5mm";
    int32_t v = 0;
    EXPECT_EQ(scan_coord(cursor, v, 2540, 1), 1);
    EXPECT_EQ(v, 150000);
    double d = 0;
    cursor = "2.25";
    EXPECT_EQ(scan_real(cursor, d, '.'), 1);
    EXPECT_EQ(d, 2.25);
}

} // namespace
