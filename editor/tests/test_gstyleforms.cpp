// The full graphic style forms in the running program: the named style a style follows, the
// fields it keeps as its own, the lock, the pen and brush colours from the palette and the
// sample; pictures of both forms go to build/artifacts/editor/.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/framewindow.h"
#include "editor/statusbar.h"
#include "editorfixture.h"
#include "formdriver.h"
#include "forms/colourctl.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "layout/gbox.h"
#include "layout/graphicobject.h"
#include "output/gstyleedit.h"
#include "output/namedgstyle.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Lengths are held in units of which 2540 make one "th": the text "12th" typed into a form is
// stored as 12 * 2540 = 30480.
constexpr int32_t TH = 2540;
// Byte order is blue, green, red from the top, as in a Windows COLORREF, so red sits in the lowest
// byte.
constexpr int32_t RED = 0x0000FF, BLUE = 0xFF0000, YELLOW = 0x00FFFF, GREEN = 0x00FF00;

bool enabled(FORM& form, const char* name) {
    return IsWindowEnabled(form_control(form, name)) != FALSE;
}

bool checked(FORM& form, const char* name) {
    return SendMessage(form_control(form, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_CLICK is sent, not posted, so the form has handled the click before this returns and its new
// state can be read on the next line.
void click(FORM& form, const char* name) {
    SendMessage(form_control(form, name), BM_CLICK, 0, 0);
}

// Chooses an item of a drop-down list as the user does: the selection, then its notification.
void choose(FORM& form, const char* name, int index) {
    // CB_SETCURSEL raises no CBN_SELCHANGE by itself; without the hand-sent WM_COMMAND the list
    // would show the new item but the form would never react to it.
    HWND list = form_control(form, name);
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(list));
}

// The form as shown, painted first.
void keep_picture(FORM& form, const std::string& path) {
    // Waiting messages are handled first so that the picture shows their effect; RDW_UPDATENOW
    // then paints the form and its children before the call returns.
    platform_test::pump_messages();
    RedrawWindow(form.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform_test::pump_messages();
    platform_test::save_window_image(form.hwnd, path);
}

// The colour popup of a colour button: picks the palette's cell.
bool pick_palette_cell(FORM& popup, int cell, int64_t& picked) {
    // False tells the caller that this is another form, which it then has to handle itself.
    if (std::strcmp(popup.template_name, "PALETTEPOPUP") != 0) return false;
    auto* box = dynamic_cast<PALETTEBOX*>(popup.control_by_name("PALETTE"));
    EXPECT_NE(box, nullptr);
    // EXPECT_NE records a failure but carries on, so the null pointer needs its own way out.
    if (box == nullptr) return false;
    // The value is read before the pick, so it is in hand whatever the pick does to the popup.
    picked = box->cell_value(cell);
    box->pick(cell);
    return true;
}

// Two named styles: a thin red line without fill, and a wide pen over an opaque blue cross-hatch
// on yellow.
class GStyleForms : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        GSTYLE thin;
        thin.init_fill(TH, RED, -1);
        table.add(new NAMEDGSTYLE(thin, "THIN", 0));
        GSTYLE hatch;
        hatch.init_full(GSTYLE::LINE_SOLID, 5 * TH, 0, 0x42, BLUE, YELLOW, GSTYLE::OPAQUE_HATCH);
        table.add(new NAMEDGSTYLE(hatch, "HATCH", 0));
        // The lock is static and outlives a form. Each test starts from the locked state, and
        // TearDown sets it again because a test may have clicked it off.
        GSTYLEEDIT::lock = 1;
    }
    void TearDown() override {
        GSTYLEEDIT::lock = 1;
        EditorRun::TearDown();
    }
    GSTYLETABLE table;
};

} // namespace

TEST_F(GStyleForms, AnAreaTakesANamedStyleKeepsTheFieldsMadeItsOwnAndTakesThePickedPenColour) {
    struct SEEN {
        std::string caption, selected_before, fill_after_pick;
        int entries = -1;
        // Each starting value is the opposite of what the test expects, so a form that never opens
        // fails the checks instead of passing them.
        bool width_enabled_inherited = true, width_enabled_own = false, hatch_back_enabled = true;
        bool opaque_checked = false;
    } seen;
    int64_t picked = -1;
    int accepted = -1;
    // Called for each form that opens: true means the form was dealt with, false that it is not
    // one this test knows. The palette comes through here too, while the click on PCOLOUR in the
    // outer call is still under way.
    on_form = [&](FORM& form) {
        if (pick_palette_cell(form, 7, picked)) return true; // red
        if (std::string(form.template_name) != "sm_edit_gsa") return false;
        char caption[64] = "";
        GetWindowText(form.hwnd, caption, sizeof caption);
        seen.caption = caption;
        seen.entries = static_cast<int>(SendMessage(form_control(form, "STYLELIST"), CB_GETCOUNT, 0, 0));
        seen.selected_before = list_text(form, "STYLELIST");
        // HATCH was added to the table after THIN and yet stands at index 1, so the list does not
        // follow the order of adding.
        choose(form, "STYLELIST", 1); // HATCH, after "(None)"
        seen.fill_after_pick = list_text(form, "BSTYLE");
        seen.opaque_checked = checked(form, "OPAQUE");
        seen.hatch_back_enabled = enabled(form, "BBKCOLOUR"); // follows the named style
        seen.width_enabled_inherited = enabled(form, "PWIDTH");
        // The FP_ box makes the field the style's own. Until then the edit is disabled and the
        // width comes from the named style, so this click has to precede the typing.
        click(form, "FP_PWIDTH");
        seen.width_enabled_own = enabled(form, "PWIDTH");
        type_into(form, "PWIDTH", "12th");
        click(form, "FP_PCOLOUR");
        click(form, "PCOLOUR"); // the palette: a cell is picked
        keep_picture(form, editor_artifact("gstyle_area_form.png"));
        // Posted, so that this callback can return before the form acts on OK.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    GSTYLE style;
    style.init_fill(2 * TH, GREEN, -1); // no parent, every field inherited
    // The first number chooses the form, 1 for the area form and 0 for the line form; the second
    // is 0 for the compact form without the apply button.
    step([&] { accepted = edit_graphic_style(style, "Box style", &table, 1, 1); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(seen.caption, "Box style");
    EXPECT_EQ(seen.entries, 3) << "(None) and the two named styles";
    EXPECT_EQ(seen.selected_before, "(None)");
    EXPECT_EQ(seen.fill_after_pick, "Cross");
    EXPECT_TRUE(seen.opaque_checked);
    EXPECT_FALSE(seen.hatch_back_enabled);
    EXPECT_FALSE(seen.width_enabled_inherited);
    EXPECT_TRUE(seen.width_enabled_own);

    const NAMEDGSTYLE* hatch = table.find_name("HATCH");
    EXPECT_EQ(style.parent, hatch);
    // Three widths compete: 2 * TH at the start, 5 * TH from HATCH and the typed 12 * TH. The
    // typed one wins because the field was made the style's own.
    EXPECT_EQ(style.width, 12 * TH);
    EXPECT_EQ(picked, RED);
    EXPECT_EQ(style.pen_colour, static_cast<int32_t>(picked));
    EXPECT_EQ(style.fill_pattern, 0x42);
    EXPECT_EQ(style.fill_colour, BLUE);
    EXPECT_EQ(style.hatch_colour, YELLOW);
    EXPECT_NE(style.flags & GSTYLE::OPAQUE_HATCH, 0);
    // The two fields made own have lost their inherit bits; the others must still be set.
    EXPECT_EQ(style.flags & GSTYLE::INHERIT_ALL,
              GSTYLE::INHERIT_ALL & ~(GSTYLE::INHERIT_WIDTH | GSTYLE::INHERIT_PEN_COLOUR));
}

TEST_F(GStyleForms, ALineFormsLockKeepsAPatternedPenThinAndACancelKeepsTheStyle) {
    struct SEEN {
        bool has_brush = true, pattern_enabled_inherited = true, width_enabled_dashed = true;
        bool width_box_enabled_dashed = true, width_box_enabled_unlocked = false;
        bool width_enabled_unlocked = false;
        std::string list_before, status;
    } seen;
    int accepted = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "sm_edit_gsp") return false;
        seen.has_brush =
            form.control_by_name("BRUSHGBOX") != nullptr || form.control_by_name("BSTYLE") != nullptr;
        seen.list_before = list_text(form, "STYLELIST");
        seen.pattern_enabled_inherited = enabled(form, "PSTYLE");
        click(form, "FP_PSTYLE");
        // With the width made own, inheritance no longer disables it, so the lock is what disables
        // it once the dashed pattern is chosen.
        click(form, "FP_PWIDTH");
        choose(form, "PSTYLE", 2); // dashed
        seen.width_enabled_dashed = enabled(form, "PWIDTH");
        seen.width_box_enabled_dashed = enabled(form, "FP_PWIDTH");
        keep_picture(form, editor_artifact("gstyle_line_form_locked.png"));
        // Takes effect at once on the shared lock, and the later Cancel does not undo it.
        click(form, "LOCK");
        seen.status = main_frame->status_bar->message();
        seen.width_enabled_unlocked = enabled(form, "PWIDTH");
        seen.width_box_enabled_unlocked = enabled(form, "FP_PWIDTH");
        keep_picture(form, editor_artifact("gstyle_line_form.png"));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    GSTYLE style;
    style.init_line(GREEN, 3 * TH);
    style.parent = table.find_name("THIN");
    // A copy to compare with, since the form is handed the style itself.
    const GSTYLE before = style;
    step([&] { accepted = edit_graphic_style(style, "Line style", &table, 0, 1); });
    EXPECT_EQ(run("/Q"), 0);
    // 0 is a cancelled form; -1 would mean that the call never returned a result.
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(seen.has_brush);
    EXPECT_EQ(seen.list_before, "THIN");
    EXPECT_FALSE(seen.pattern_enabled_inherited);
    EXPECT_FALSE(seen.width_enabled_dashed) << "a dashed pen is the thinnest";
    EXPECT_FALSE(seen.width_box_enabled_dashed);
    EXPECT_TRUE(seen.width_enabled_unlocked);
    EXPECT_TRUE(seen.width_box_enabled_unlocked);
    EXPECT_EQ(GSTYLEEDIT::lock, 0) << "the lock is kept for the program's run";
    EXPECT_NE(seen.status.find("Unlocked"), std::string::npos) << seen.status;
    EXPECT_EQ(style.parent, before.parent);
    EXPECT_EQ(style.line_pattern, before.line_pattern);
    EXPECT_EQ(style.width, before.width);
    EXPECT_EQ(style.flags, before.flags);
}

TEST_F(GStyleForms, TheCompactAreaFormHasOneClosingButtonAndKeepsAFillTheListDoesNotOffer) {
    RECT ok{}, cancel{}, box{};
    char ok_text[32] = "";
    bool named_visible = true;
    // The expected text is empty, so the start value must be something else to show that the list
    // was really read.
    std::string fill_shown = "?";
    int accepted = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "sm_edit_gsa") return false;
        // Control 162 is the apply button that the last test uses; a control that does not exist
        // also counts as not visible here.
        named_visible = IsWindowVisible(GetDlgItem(form.hwnd, 162)) != FALSE;
        GetWindowRect(GetDlgItem(form.hwnd, IDOK), &ok);
        GetWindowRect(GetDlgItem(form.hwnd, IDCANCEL), &cancel);
        GetWindowRect(form_control(form, "LGBOX"), &box);
        GetWindowText(GetDlgItem(form.hwnd, IDOK), ok_text, sizeof ok_text);
        fill_shown = list_text(form, "BSTYLE");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    GSTYLE style;
    style.init_halftone(TH, BLUE);
    // Makes every field the style's own. The complement is an int after promotion, hence the cast
    // back to the width of the flags.
    style.flags &= static_cast<uint16_t>(~GSTYLE::INHERIT_ALL);
    const GSTYLE before = style;
    step([&] { accepted = edit_graphic_style(style, "Fill", &table, 1, 0); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(named_visible);
    EXPECT_STREQ(ok_text, "OK");
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(ok.right - ok.left, cancel.right - cancel.left);
    EXPECT_EQ(ok.right, box.right);
    EXPECT_EQ(fill_shown, "") << "a half-tone is not in the brush list";
    // OK with nothing selected in the brush list must leave the half-tone as it was.
    EXPECT_EQ(style.fill_pattern, before.fill_pattern);
    EXPECT_EQ(style.fill_colour, before.fill_colour);
}

TEST_F(GStyleForms, EndingWithApplyStoresTheStyleAndAppliesItToTheTaggedGraphics) {
    int accepted = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "sm_edit_gsa") return false;
        click(form, "FP_PWIDTH");
        type_into(form, "PWIDTH", "7th");
        // Ends the form as OK does, with result 1, and also passes the style on to the tagged
        // objects.
        PostMessage(form.hwnd, WM_COMMAND, 162, 0); // apply to the selection
        return true;
    };
    GRAPHICOBJECT* tagged = nullptr;
    GRAPHICOBJECT* other = nullptr;
    int32_t kept_width = -1;
    // The checks stand inside the step because the style and the form's immediate effect on the
    // objects are both at hand here.
    step([&] {
        const LAYERSET silk(1u << LAYER_TOP_SILK);
        tagged = new GRAPHICOBJECT(silk, new GBOX(BOX(0, 0, 1000000, 1000000), nullptr));
        other = new GRAPHICOBJECT(silk, new GBOX(BOX(2000000, 0, 3000000, 1000000), nullptr));
        tagged->attach();
        other->attach();
        tagged->tag();
        // Read before the form opens, as the reference for the object that must stay unchanged.
        kept_width = other->primitive->style.width;
        // The edited style lives only as long as this step: the main window has it at once.
        GSTYLE style;
        style.init_fill(TH, GREEN, BLUE);
        accepted = edit_graphic_style(style, "Box style", &table, 1, 1);
        EXPECT_EQ(style.width, 7 * TH);
        EXPECT_EQ(tagged->primitive->style.width, 7 * TH);
        // The width was the one field edited, so the blue fill shows that the rest of the style is
        // applied as well.
        EXPECT_EQ(tagged->primitive->style.fill_colour, BLUE);
        EXPECT_EQ(other->primitive->style.width, kept_width) << "not tagged";
    });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(accepted, 1);
}
