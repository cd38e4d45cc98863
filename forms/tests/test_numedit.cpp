// Numeric edits as a user types into them: lengths in their units, ranges by code and their
// warnings naming the field, numbers beyond the variable's type, expressions, exact read-back of
// every shown length, stepping with wrap and clamp, and reals stored only when changed.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/numformat.h"
#include "core/units.h"
#include "forms/numedit.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"

namespace {

// Puts text into numeric edits and follows it through validation, transfer into bound variables
// and reading back. The fixture binds one set of variables to the form; a test either writes text
// and asks validate for a verdict, with refusals caught as recorded warnings, or calls the edits'
// own set, get and step methods. Transfer does not depend on validation, so the tests also check
// what is stored from text that was never approved. Tables of cases reuse one open form, so a row
// must set up what it relies on.
struct NUMBERVARS {
    int32_t width = 0, positive = 0;
    int16_t shortv = 0;
    // Starts at 1 because its edit accepts 1 to 10; posreal likewise starts above zero.
    int32_t ranged = 1, calc = 0, calcmm = 0;
    double real = 0;
    float flt = 0;
    int16_t angle = 0;
    double posreal = 1, calcreal = 0;
};

class Numbers : public ControlTest {
protected:
    NUMBERVARS v;
    // Arguments are matched by position. Those bound to variables go in as addresses, while 254,
    // 5, 5 and 12 are plain values that one edit takes as its scale, minimum, maximum and content.
    std::unique_ptr<FORM> open_numbers() {
        return open("TC_NUMBERS", {&v.width, &v.positive, &v.shortv, &v.ranged, &v.calc, &v.calcmm, 254, 5, 5,
                                   12, &v.real, &v.flt, &v.angle, &v.posreal, &v.calcreal});
    }
    // The message a bad value gives (0 when valid), the warnings then cleared.
    static std::string warned() {
        // An empty string means there was no warning. With several recorded the last one counts,
        // and the whole list is emptied.
        std::string w = recorded().warnings.empty() ? "" : recorded().warnings.back();
        recorded().warnings.clear();
        return w;
    }
};

} // namespace

TEST_F(Numbers, TypedIntegersAreStoredOrExplainedByTheirUnitAndRange) {
    auto f = open_numbers();
    struct CASE {
        const char* edit;
        const char* typed;
        int32_t stored;      // when valid
        const char* warning; // else the warning's text
    };
    // One thou is 0.0254 mm, so 0.254mm gives 10 steps and 2.54 cm, one inch, gives 1000. The
    // limit 2147484in is the largest 32-bit count, 2147483647 thou, in rounded inches. For RANGED,
    // 2540th is 2.54 inches or about 64.5 mm, well above 10mm, and a bare 0.5 is half a
    // millimetre. 200/2 shows that the upper limit itself is accepted.
    const CASE cases[] = {
        // Thou steps: a bare number is steps, a number with a unit is converted.
        {"WIDTH", "0.254mm", 10, nullptr},
        {"WIDTH", "10", 10, nullptr},
        {"WIDTH", "1in", 1000, nullptr},
        {"WIDTH", "2.54 cm", 1000, nullptr},
        {"WIDTH", "abc", 0,
         "The text for 'Width' is not a length: type a number, optionally followed by a unit (mm, cm, um, "
         "in, th, mil)."},
        {"WIDTH", "9e9in", 0, "The length for 'Width' must lie between -2147484in and 2147484in."},
        // Range code 2: zero or positive.
        {"POSITIVE", "5", 5, nullptr},
        {"POSITIVE", "-1", 0, "The value must not be negative."},
        {"POSITIVE", "3000000000", 0, "The value must not be negative."}, // beyond 32 bits: never wrapped
        {"POSITIVE", "12x", 0, "The text is not a whole number."},
        // A 16-bit variable: its own limits.
        {"SHORT", "-32768", -32768, nullptr},
        {"SHORT", "40000", 0, "The value must lie between -32768 and 32767."},
        // A range of lengths.
        {"RANGED", "10mm", 10, nullptr},
        {"RANGED", "0.5", 0, "The length must lie between 1mm and 10mm."},
        {"RANGED", "2540th", 0, "The length must lie between 1mm and 10mm."},
        // Expressions where the edit allows them.
        {"CALC", "2*(3+4)", 14, nullptr},
        {"CALC", "200/2", 100, nullptr},
        {"CALC", "300", 0, "The value must lie between 0 and 100."},
        {"CALC", "1/0", 0, "The expression cannot be computed: Division by zero."},
        {"CALC", "2*(3", 0, "The expression cannot be computed: Close bracket ')' expected."},
        {"CALC", "w+1", 0, "The expression cannot be computed: Variable not found."},
        {"CALCMM", "2.5*2", 5, nullptr}, // in the display unit, mm
        // Without S an expression is no number.
        {"POSITIVE", "2*3", 0, "The text is not a whole number."},
    };
    for (const CASE& c : cases) {
        auto* e = dynamic_cast<INTEDIT*>(f->control_by_name(c.edit));
        ASSERT_NE(e, nullptr) << c.edit;
        SetWindowText(e->hwnd, c.typed);
        // Emptied before validating, so a warning read afterwards belongs to this row.
        recorded().warnings.clear();
        const int valid = e->validate(0);
        EXPECT_EQ(valid, c.warning == nullptr ? 1 : 0) << c.edit << " " << c.typed;
        if (c.warning != nullptr) {
            EXPECT_EQ(warned(), c.warning) << c.edit << " " << c.typed;
            // A refused value brings the focus back to its edit, so the user can correct it at
            // once.
            EXPECT_EQ(GetFocus(), e->hwnd);
        } else {
            // Reached for valid rows alone. The text is stored in the variable first, then get_int
            // reads the text itself; the variables are looked at after the loop.
            e->transfer(0);
            int32_t stored = 0;
            EXPECT_TRUE(e->get_int(stored, nullptr)) << c.typed;
            EXPECT_EQ(stored, c.stored) << c.edit << " " << c.typed;
        }
    }
    // These hold the last valid row of their edits. CALC's later rows were refused and never
    // transferred, so 100 from 200/2 remains.
    EXPECT_EQ(v.calcmm, 5);
    EXPECT_EQ(v.calc, 100);
}

TEST_F(Numbers, StoredValuesStayWithinTheVariablesType) {
    auto f = open_numbers();
    SetWindowText(item(*f, 259), "40000"); // beyond 16 bits
    SetWindowText(item(*f, 258), "-7");    // below its range
    // No validation comes first here, so the transfer itself must keep the values in bounds. Cut
    // to 16 bits, 40000 would have become -25536.
    f->transfer_all(0);
    EXPECT_EQ(v.shortv, 32767) << "held at the type's limit, not wrapped";
    EXPECT_EQ(v.positive, 0) << "clamped into the range";
    SetWindowText(item(*f, 258), "junk");
    f->transfer_all(0);
    EXPECT_EQ(v.positive, 0) << "nothing readable stores 0";
}

TEST_F(Numbers, UnitTokensAndRangeCodesOfTheTemplate) {
    auto f = open_numbers();
    struct CASE {
        const char* edit;
        int32_t scale, minimum, maximum;
    };
    const CASE cases[] = {
        {"WIDTH", LENGTH_MIL, INT32_MIN, INT32_MAX},
        {"POSITIVE", 0, 0, INT32_MAX}, // 2 and 2: zero or positive
        {"SHORT", 0, INT16_MIN, INT16_MAX},
        {"RANGED", LENGTH_MM, 1, 10},
        {"BADUNIT", 0, INT32_MIN, INT32_MAX},
        {"FROMARGS", 254, 0, INT16_MAX}, // "*": scale 254, then 5 and 5 (no range code), value 12
    };
    for (const CASE& c : cases) {
        auto* e = dynamic_cast<INTEDIT*>(f->control_by_name(c.edit));
        ASSERT_NE(e, nullptr) << c.edit;
        EXPECT_EQ(e->scale, c.scale) << c.edit;
        // This edit takes its numbers from the arguments of open. Its limits are compared with 5
        // and 5 here, and continue passes over the comparison with the row's own limits. The value
        // 12 lies outside them and is still read back.
        if (std::strcmp(c.edit, "FROMARGS") == 0) {
            EXPECT_EQ(e->minimum, 5);
            EXPECT_EQ(e->maximum, 5);
            int32_t value = 0;
            EXPECT_TRUE(e->get_int(value, nullptr));
            EXPECT_EQ(value, 12);
            continue;
        }
        EXPECT_EQ(e->minimum, c.minimum) << c.edit;
        EXPECT_EQ(e->maximum, c.maximum) << c.edit;
    }
    // The ID in the message is hexadecimal: 0107 is 263, the control whose text is checked next.
    // Opening the form goes on after this error, and the edit falls back to scale 0.
    EXPECT_NE(recorded().errors.find("INTEDIT (ID=0107): Invalid Unit Type [XX]."), std::string::npos)
        << recorded().errors;
    EXPECT_EQ(text_of(item(*f, 263)), "5") << "plain with the unknown unit";
}

TEST_F(Numbers, EveryShownLengthReadsBackAsTheSameValue) {
    auto f = open_numbers();
    auto* e = dynamic_cast<INTEDIT*>(f->control_by_name("WIDTH"));
    ASSERT_NE(e, nullptr);
    // Eight scales times eleven values are tried. A seventy-second of an inch has no finite
    // decimal form, so the text shown for it has to carry enough digits to round back to the same
    // count.
    const int32_t scales[] = {1,         LENGTH_UM,   LENGTH_MIL,       LENGTH_MM,
                              LENGTH_CM, LENGTH_INCH, LENGTH_INCH / 72, 254};
    const int32_t values[] = {0, 1, -1, 7, 10, 99, 12345, -99999, 3937, 1000000, 845};
    for (int32_t scale : scales)
        for (int32_t value : values) {
            // The scale must be set before set_int, because the text is written in that unit and
            // get_int reads it with the same field.
            e->scale = scale;
            e->set_int(value, nullptr);
            int32_t back = 0;
            EXPECT_TRUE(e->get_int(back, nullptr)) << scale << " " << value << " " << text_of(e->hwnd);
            EXPECT_EQ(back, value) << scale << " shown as " << text_of(e->hwnd);
        }
    // Plain numbers with a unit text: "3 th" and "3" read, "3 mm" does not.
    e->scale = 0;
    // Scale 0 means a plain number, so no length is converted and the given unit text just follows
    // after a space.
    e->set_int(3, "th");
    EXPECT_EQ(text_of(e->hwnd), "3 th");
    for (const char* t : {"3 th", "3"}) {
        SetWindowText(e->hwnd, t);
        int32_t back = 0;
        EXPECT_TRUE(e->get_int(back, "th")) << t;
        EXPECT_EQ(back, 3);
    }
    // A different unit makes the reading fail; it is neither ignored nor converted.
    SetWindowText(e->hwnd, "3 mm");
    int32_t back = 0;
    EXPECT_FALSE(e->get_int(back, "th"));
}

TEST_F(Numbers, StepsWrapOrClampIntoTheRange) {
    auto f = open_numbers();
    auto* i = dynamic_cast<INTEDIT*>(f->control_by_name("POSITIVE"));
    auto* a = dynamic_cast<FPTEDIT*>(f->control_by_name("ANGLE"));
    ASSERT_NE(i, nullptr);
    ASSERT_NE(a, nullptr);
    struct CASE {
        double minimum, maximum, start, delta;
        int mode;
        double result;
        int changed;
    };
    // Wrapping treats the maximum as the same point as the minimum: 355 + 10 = 365, less the width
    // 360, is 5, and 10 + 3620 = 3630, less ten widths, is 30. From 270 in -360 to 360, adding 90
    // lands on the maximum and gives -360. Clamping instead lets the maximum stand. Equal limits
    // mean no range.
    const CASE cases[] = {
        {0, 360, 355, 10, 1, 5, 1},       // wrap past the maximum
        {0, 360, 350, 10, 1, 0, 1},       // the maximum becomes the minimum
        {-360, 360, 270, 90, 1, -360, 1}, // 360 is shown as -360
        {0, 360, 10, -20, 1, 350, 1},     // below the minimum
        {0, 360, 10, 3620, 1, 30, 1},     // many widths at once
        {0, 100, 95, 10, 2, 100, 1},      // clamp
        {0, 100, 0, -1, 2, 0, 0},         // clamped at the limit: no change
        {0, 0, 5, 10, 1, 15, 1},          // no range: the sum
        {0, 100, 50, 10, 3, 50, 0},       // another mode changes nothing
    };
    // Range and start value are set again for each row, so no row depends on the one before. Both
    // kinds of edit run the same table and must agree on the result and on whether anything
    // changed.
    for (const CASE& c : cases) {
        // The casts lose nothing, since the table holds whole numbers.
        i->set_range(static_cast<int32_t>(c.minimum), static_cast<int32_t>(c.maximum));
        i->set_int(static_cast<int32_t>(c.start), nullptr);
        EXPECT_EQ(i->step(static_cast<int64_t>(c.delta), c.mode), c.changed) << c.start << "+" << c.delta;
        int32_t got = 0;
        i->get_int(got, nullptr);
        EXPECT_EQ(got, static_cast<int32_t>(c.result)) << "integer " << c.start << "+" << c.delta;
        a->minimum = c.minimum;
        a->maximum = c.maximum;
        a->set_real(c.start, nullptr);
        EXPECT_EQ(a->step(c.delta, c.mode), c.changed) << c.start << "+" << c.delta;
        double real = 0;
        a->get_real(real, nullptr);
        EXPECT_DOUBLE_EQ(real, c.result) << "angle " << c.start << "+" << c.delta;
    }
}

TEST_F(Numbers, TypedRealsAndAnglesAreReadOrExplained) {
    // Set before the form opens, because opening is what turns the variable into text.
    v.angle = 900;
    auto f = open_numbers();
    EXPECT_EQ(text_of(item(*f, 272)), "90.0") << "900 tenths show as 90";
    struct CASE {
        const char* edit;
        const char* typed;
        double read;
        const char* warning;
    };
    // In 4k7 the k serves as decimal point and multiplier, giving 4700. The E24 series has 4.3 and
    // 4.7 next to 4.6, and 4.7 is nearer. POSREAL refuses 0 itself, unlike the ranges that merely
    // start at 0.
    const CASE cases[] = {
        {"REAL", "2.5", 2.5, nullptr},
        {"REAL", "4k7", 4700, nullptr},
        {"REAL", "-1e-3", -0.001, nullptr},
        {"REAL", "x", 0, "The text is not a number."},
        {"FLOAT", "5", 5, nullptr},
        {"FLOAT", "11", 0, "The value must lie between 0 and 10."},
        {"ANGLE", "45\xB0", 45, nullptr}, // the degree sign
        {"ANGLE", "400", 0, "The value must lie between 0 and 360."},
        {"POSREAL", "0", 0, "The value must be greater than zero."},
        {"POSREAL", "0.5", 0.5, nullptr},
        {"CALCREAL", "e24(4.6)", 4.7, nullptr},
        {"CALCREAL", "3/(1-1)", 0, "The expression cannot be computed: Division by zero."},
    };
    for (const CASE& c : cases) {
        auto* e = dynamic_cast<FPTEDIT*>(f->control_by_name(c.edit));
        ASSERT_NE(e, nullptr) << c.edit;
        SetWindowText(e->hwnd, c.typed);
        recorded().warnings.clear();
        EXPECT_EQ(e->validate(0), c.warning == nullptr ? 1 : 0) << c.edit << " " << c.typed;
        if (c.warning != nullptr) {
            EXPECT_EQ(warned(), c.warning) << c.edit << " " << c.typed;
        } else {
            double got = 0;
            EXPECT_TRUE(e->get_real(got, nullptr));
            // Compared with a tolerance because values such as 4.7 and -0.001 have no exact binary
            // form.
            EXPECT_NEAR(got, c.read, 1e-12) << c.edit << " " << c.typed;
        }
    }
    // A typed angle is stored in tenths.
    SetWindowText(item(*f, 272), "12.34");
    // Marks the text as edited. A real or angle that counts as untouched is not written back.
    SendMessage(item(*f, 272), EM_SETMODIFY, TRUE, 0);
    f->transfer_all(0);
    // 12.34 degrees are 123.4 tenths, held in a 16-bit integer as 123.
    EXPECT_EQ(v.angle, 123);
    // Searched for within the record, which holds the text of more than one error.
    EXPECT_NE(recorded().errors.find("FPTEDIT: Cannot parse minval from 'abc'...\n"), std::string::npos)
        << recorded().errors;
    EXPECT_NE(recorded().errors.find("the format '%s' does not print one real"), std::string::npos)
        << "a format that would print a text is refused";
}

TEST_F(Numbers, AnUntouchedRealKeepsItsPrecisionAndOneSetByTheFormIsStored) {
    // Has more digits than the edit shows, so a needless write from the text would be noticed: it
    // would leave 1.23.
    v.real = 1.23456789;
    auto f = open_numbers();
    EXPECT_EQ(text_of(item(*f, 270)), "1.23");
    f->transfer_all(0);
    EXPECT_DOUBLE_EQ(v.real, 1.23456789) << "shown rounded, stored untouched";
    // A value the form's callback puts in is stored like a typed one.
    auto* e = dynamic_cast<FPTEDIT*>(f->control_by_name("REAL"));
    e->set_real(2.5, nullptr);
    f->transfer_all(0);
    EXPECT_DOUBLE_EQ(v.real, 2.5);
    // Typed by the user.
    e->set_focus();
    // The result is 7 and not a longer number, so the key replaced the text that was there.
    type("7");
    f->transfer_all(0);
    EXPECT_DOUBLE_EQ(v.real, 7);
}

TEST_F(Numbers, ChangesAndFocusReachTheForm) {
    auto f = open_numbers();
    auto* e = dynamic_cast<INTEDIT*>(f->control_by_name("POSITIVE"));
    // Added to the flags already present, which stay as they are.
    e->flags |= CTL_L | CTL_3;
    e->set_focus();
    // Cleared after the edit has the focus, so reports of gaining it are left out.
    RECORDINGCALLBACK::heard().clear();
    type("4");
    ASSERT_FALSE(heard(DM_INTCHANGED).empty());
    EXPECT_EQ(heard(DM_INTCHANGED)[0].first, 258u);
    // Moving to another edit makes this one lose the focus, and pumping lets the report reach the
    // form before it is looked for.
    SetFocus(item(*f, 270));
    platform_test::pump_messages();
    auto focus = heard(DM_INTFOCUS);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().second, EN_KILLFOCUS);
}
