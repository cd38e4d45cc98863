// The style edit forms in the running program: the bound sizes, the naming rule of the style
// tables, the clips applied after the form and the round pad's size check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/framewindow.h"
#include "editor/statusbar.h"
#include "editorfixture.h"
#include "formdriver.h"
#include "forms/form.h"
#include "layout/cpadstyle.h"
#include "layout/dimension.h"
#include "layout/dpadstyle.h"
#include "layout/gtext.h"
#include "layout/styletable.h"
#include "output/gstyleedit.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// One "th" as typed in the forms, in the units the styles are stored in: "50th" is stored as 50 *
// 2540 = 127000.
constexpr int32_t TH = 2540;

} // namespace

// Starts from a hole of 80 in a pad of 60 and a height of 10. The cancel throws away the typed
// 200, yet edit() still cuts the hole to 60 and sets the height to the diameter, 60.
TEST_F(EditorRun, ACancelledRoundPadFormStillClipsTheHoleAndSetsTheHeight) {
    // edit() answers 0 for a cancel and 1 for OK, so -1 can only mean that the step never got that
    // far.
    int accepted = -1;
    // Called for forms as they open. It returns false for another template and true once it has
    // dealt with its own.
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pads_cpef") return false;
        type_into(form, "DIAM", "200th"); // not taken: cancelled
        // Posted, not sent: the message waits until the form's own loop takes it, after this
        // handler has returned. Sent, it would close the form while the handler is still working
        // on it.
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    CPADSTYLE style("ROUND", 60 * TH, 80 * TH);
    style.height = 10 * TH;
    step([&] {
        STYLEEDITCONTEXT context;
        accepted = style.edit(context);
    });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(style.width, 60 * TH);
    EXPECT_EQ(style.hole, 60 * TH) << "clipped to the diameter";
    EXPECT_EQ(style.height, 60 * TH);
}

TEST_F(EditorRun, TheRoundPadFormStaysOpenUntilTheHoleAndMarkAreSmallerThanThePad) {
    int accepted = -1, shown = 0;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pads_cpef") return false;
        ++shown;
        type_into(form, "DIAM", "50th");
        // Equal to the diameter, which is already too large: the rule asks for a hole smaller than
        // the pad, not one that just fits.
        type_into(form, "HOLE", "50th");
        // OK is refused with the warning; then a hole that fits is taken.
        SendMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        // The OK before this was sent, so the refusal is over when the hole is changed. Had it
        // been posted, the form would have seen 30 at the first OK and never warned.
        type_into(form, "HOLE", "30th");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    CPADSTYLE style("ROUND", 60 * TH, 20 * TH);
    // Well below the typed diameter of 50, so the hole alone causes the warning.
    style.mark = 10 * TH;
    step([&] {
        STYLEEDITCONTEXT context;
        accepted = style.edit(context);
    });
    EXPECT_EQ(run("/Q"), 0);
    // One opening for two presses of OK: the refused form stayed open and was not shown a second
    // time.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(accepted, 1);
    // Counts only this text among the collected alerts. Exactly one is expected, because the
    // second OK must pass without it.
    int warnings = 0;
    for (const std::string& a : alerts)
        if (a.find("Drill hole and/or Drill mark must be smaller than the pad.") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(style.width, 50 * TH);
    EXPECT_EQ(style.hole, 30 * TH);
    EXPECT_EQ(style.height, 50 * TH);
}

TEST_F(EditorRun, ANewStyleNameIsRefusedWhenAnotherStyleHasItAndItsOwnNameIsKept) {
    struct CASE {
        std::string typed;
        std::string expected;
        bool refused;
    };
    // Read by the handler when the form opens, so each step sets the name to type before it calls
    // edit().
    std::string other, typed;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pads_dpef") return false;
        type_into(form, "NAME", typed);
        type_into(form, "HOLE", "90th"); // beyond the smaller side
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    DPADSTYLE style("DIL", 100 * TH, 60 * TH, 30 * TH);
    std::vector<CASE> cases;
    // The name of an existing style can only be looked up once the program has filled its tables,
    // so the cases are made in a first step. The vector is still empty when the steps below are
    // registered, which is why their loop counts to a plain 3.
    step([&] {
        ASSERT_GT(pad_styles.count(), 0);
        other = pad_styles.style(0)->name();
        cases = {{other, "DIL", true}, {"DIL", "DIL", false}, {"DILNEW", "DILNEW", false}};
    });
    // The index is captured by value, as the loop variable is gone when the step runs. The style
    // itself is shared by the three steps and carries its name from one to the next.
    for (size_t i = 0; i < 3; ++i)
        step([&, i] {
            // Empties the status bar first, so that the refusal of the first case is not read
            // again in the second, which expects none.
            main_frame->status_bar->show_message('S', "", -1, 0, -1, 0);
            typed = cases[i].typed;
            STYLEEDITCONTEXT context;
            // A refused name does not refuse the form: edit() answers 1 in all three cases and
            // only the name stays "DIL".
            EXPECT_EQ(style.edit(context), 1);
            EXPECT_EQ(std::string(style.name()), cases[i].expected) << typed;
            const bool said =
                std::string(main_frame->status_bar->message()).find("is used by another style") !=
                std::string::npos;
            EXPECT_EQ(said, cases[i].refused) << typed;
            // The sides are 100 and 60, so the typed 90 is cut to 60.
            EXPECT_EQ(style.hole, 60 * TH) << "clipped to the smaller side";
        });
    EXPECT_EQ(run("/Q"), 0);
}

TEST_F(EditorRun, ANewTextFromTheTextFormBecomesTheDefaultsAndItsSizeFollowsTheString) {
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "text_edit") return false;
        type_into(form, "STRING", "HELLO");
        SendMessage(form.control_by_name("HJUST")->hwnd, CB_SETCURSEL, 2, 0); // right
        SendMessage(form.control_by_name("VJUST")->hwnd, CB_SETCURSEL, 0, 0); // top
        type_into(form, "HEIGHT", "80th");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    // The defaults are static and shared by the whole test process. They are put back at the end,
    // so that later tests do not start from a height of 80.
    const GTEXT::DEFAULTS kept = GTEXT::defaults;
    GTEXT text(TRANSFORM{0, 0, 0, 0}, "", nullptr);
    int accepted = -1;
    step([&] { accepted = text.edit_style(); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 1);
    EXPECT_STREQ(text.text, "HELLO");
    EXPECT_EQ(text.justification & 0xF, GTEXT::justification_of(2, 0));
    EXPECT_EQ(text.height, 80 * TH);
    // The size of an object grows with its string, here by the five letters of HELLO.
    EXPECT_EQ(text.object_size, GTEXT::FIXED_SIZE + 5);
    EXPECT_EQ(GTEXT::defaults.height, 80 * TH) << "a new text with a string sets the defaults";
    EXPECT_EQ(GTEXT::defaults.justification, text.justification);
    GTEXT::defaults = kept;
}

TEST_F(EditorRun, TheGraphicStyleFormSetsAnAreasOwnWidthAndFillAlsoWhenLeftForTheNamedStyles) {
    int accepted = -1, fills = -1, width_enabled_before = -1, width_enabled_after = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "gstyle_edit") return false;
        HWND w = form.hwnd;
        // The controls are reached by number here. Everything is read while the form is open,
        // because its windows are gone after run().
        fills = static_cast<int>(SendMessage(GetDlgItem(w, 321), CB_GETCOUNT, 0, 0));
        width_enabled_before = IsWindowEnabled(GetDlgItem(w, 311)) ? 1 : 0;
        // BM_CLICK acts like a press by the user and notifies the form, which then enables the
        // width field. It comes before the typing because the field is disabled while the width is
        // inherited.
        SendMessage(GetDlgItem(w, 312), BM_CLICK, 0, 0); // the width no longer inherited
        width_enabled_after = IsWindowEnabled(GetDlgItem(w, 311)) ? 1 : 0;
        type_into(form, "PWIDTH", "12th");
        SendMessage(GetDlgItem(w, 321), CB_SETCURSEL, 1, 0); // none
        SendMessage(GetDlgItem(w, 322), BM_CLICK, 0, 0);     // the fill no longer inherited
        // Leaves by the button for the named styles instead of OK. edit_graphic_style_short() must
        // still answer 1 and store what was entered.
        PostMessage(w, WM_COMMAND, 162, 0);                  // on to the named styles
        return true;
    };
    GSTYLE style;
    style.init_fill(5 * TH, 0, 0x0000FF);
    step([&] { accepted = edit_graphic_style_short(style, nullptr, 1, 1); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(fills, 2) << "areas are solid or empty";
    EXPECT_EQ(width_enabled_before, 0);
    EXPECT_EQ(width_enabled_after, 1);
    EXPECT_EQ(style.width, 12 * TH);
    // Only the low four bits are compared with the pattern.
    EXPECT_EQ(style.fill_pattern & 0x0F, GSTYLE::FILL_NONE);
    EXPECT_EQ(style.flags & (GSTYLE::INHERIT_WIDTH | GSTYLE::INHERIT_FILL_PATTERN), 0);
    EXPECT_NE(style.flags & GSTYLE::INHERIT_PEN_COLOUR, 0) << "other fields still inherited";
}

TEST_F(EditorRun, TheCompactLineStyleFormHasOneClosingButtonAndACancelKeepsTheStyle) {
    int accepted = -1, fill_enabled = -1, named_visible = -1;
    RECT ok{}, cancel{};
    char ok_text[32] = "";
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "gstyle_edit") return false;
        HWND w = form.hwnd;
        fill_enabled = IsWindowEnabled(GetDlgItem(w, 321)) ? 1 : 0;
        named_visible = IsWindowVisible(GetDlgItem(w, 162)) ? 1 : 0;
        GetWindowRect(GetDlgItem(w, IDOK), &ok);
        GetWindowRect(GetDlgItem(w, IDCANCEL), &cancel);
        GetWindowText(GetDlgItem(w, IDOK), ok_text, sizeof ok_text);
        SendMessage(GetDlgItem(w, 312), BM_CLICK, 0, 0);
        type_into(form, "PWIDTH", "40th"); // not taken: cancelled
        PostMessage(w, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    GSTYLE style;
    style.init_line(0, 3 * TH);
    // Taken before the form opens, so the checks compare with the style as it was, flags included,
    // and not with numbers written out again.
    const GSTYLE before = style;
    // The last two arguments are 0 here and 1 in the test above. With them the form shows no way
    // on to the named styles and its fill list is disabled.
    step([&] { accepted = edit_graphic_style_short(style, nullptr, 0, 0); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(fill_enabled, 0) << "a line has no fill";
    EXPECT_EQ(named_visible, 0);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(ok.right - ok.left, cancel.right - cancel.left) << "the size of Cancel";
    EXPECT_STREQ(ok_text, "OK");
    EXPECT_EQ(style.width, before.width);
    EXPECT_EQ(style.flags, before.flags);
}

TEST_F(EditorRun, TheDimensionFormSetsTheLabelFormatArrowsAndUnitAndRecomputesTheLabel) {
    int accepted = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "dim_edit") return false;
        type_into(form, "FORMAT", "L=%A");
        type_into(form, "ALENGTH", "20th");
        SendMessage(form.control_by_name("UNIT")->hwnd, CB_SETCURSEL, 1, 0); // mm
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    const LAYERSET layer(1u << 20);
    std::unique_ptr<DIMENSION> made;
    // The dimension is made inside the running program, but its owner lives outside the step, so
    // that it can still be checked after run().
    step([&] {
        made = std::make_unique<DIMENSION>(layer, POINT{0, 0}, POINT{2000 * TH, 0});
        accepted = made->edit_properties(layer, 0, 0); // at the start, away from the label
    });
    EXPECT_EQ(run("/Q"), 0);
    // Stops the test before the dereference below if the step never made the dimension.
    ASSERT_NE(made, nullptr);
    DIMENSION& d = *made;
    EXPECT_EQ(accepted, 1);
    EXPECT_STREQ(d.format, "L=%A");
    EXPECT_EQ(d.arrow_length, 20 * TH);
    EXPECT_EQ(d.unit, DIMENSION::UNIT_MM);
    // Asks only that the label begins with this: 2000 th are 2 inches, or 50.8 mm. Further
    // decimals or a unit after it are left open.
    EXPECT_EQ(std::string(d.label.text).rfind("L=50.8", 0), 0u) << d.label.text;
    EXPECT_TRUE(d.changed);
}
