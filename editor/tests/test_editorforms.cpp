// The editor's form callbacks in the running program: the registry's rows, the CADCAM settings
// (the stem's refused characters, the layer buttons, the archive option), the Gerber view's
// layers without data, the design notes (sections, acceptance, read-only, resizing) and the
// package picker.
#include <gtest/gtest.h>

#include <string>

#include "cam/cadcam.h"
#include "cam/gerberview.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/editorforms.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/tabbedform.h"
#include "layout/designsettings.h"
#include "layout/libcache.h"
#include "layout/libitem.h"
#include "layout/package.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Null stands for both a missing form and a missing control, so a wrong name shows up as a failed
// expectation further down and not as a crash here.
HWND named(FORM* form, const char* name) {
    DLGCONTROL* c = form != nullptr ? form->control_by_name(name) : nullptr;
    return c != nullptr ? c->hwnd : nullptr;
}

// A box in the third, indeterminate state counts as not checked, because only BST_CHECKED is
// accepted.
bool is_checked(HWND w) {
    return SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Text past 511 characters is cut off by the buffer. The buffer starts empty, so a window that
// gives no text yields an empty string.
std::string text_of(HWND w) {
    char text[512] = "";
    GetWindowText(w, text, sizeof text);
    return text;
}

// Characters go in one at a time as WM_CHAR because that is where an edit control can refuse them;
// SetWindowText would replace the whole text without passing through that message. The step
// through unsigned char keeps a byte above 127 from being sign-extended into a huge WPARAM.
void type(HWND edit, const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        SendMessage(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*p)), 0);
}

// A picture of the form as shown, painted first.
void keep_picture(HWND form, const std::string& path) {
    // RDW_UPDATENOW paints the form and its children before the call returns, so the picture does
    // not depend on paint messages still waiting in the queue.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform_test::save_window_image(form, path);
}

// The check box of layer n has the id LAYER_BOX + n: layer 21 is 0x315, and clicking that box
// changes layers[21] in the result.
constexpr int LAYER_BOX = 0x300;
constexpr int ALERT_TEXT_ID = 101; // the alert form's text

} // namespace

TEST_F(EditorRun, TheEditorsFormCallbacksAreFoundByTemplateNameInAnyCase) {
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // test instead of passing it. The later tests choose their starting values in the same way.
    bool found_all = false, cadcam_page = false, others_none = false;
    step([&] {
        found_all = find_form_callback("ds_layers") == layers_form_callback &&
                    find_form_callback("OP_GVIEW") == gview_form_callback &&
                    find_form_callback("op_notes") == notes_form_callback &&
                    find_form_callback("Tl_Psf") == package_pick_form_callback &&
                    find_form_callback("QUOR_TTL") != nullptr && find_form_callback("quor_aif") != nullptr;
        // Pages are looked up apart from whole forms: cadcam_output is found as a page and by the
        // CADCAM lookup, while the form lookup below must give null for that same name.
        cadcam_page = find_page_callback("cadcam_output") == cadcam_form_callback &&
                      find_cadcam_form_callback("CADCAM_OUTPUT") == cadcam_form_callback;
        others_none = find_form_callback("no_such_form") == nullptr &&
                      find_cadcam_form_callback("op_gview") == nullptr &&
                      find_form_callback("cadcam_output") == nullptr;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_TRUE(found_all);
    EXPECT_TRUE(cadcam_page);
    EXPECT_TRUE(others_none) << "an absent template has no callback: the form runs with the defaults";
}

TEST_F(EditorRun, TheCadcamFormRefusesPathCharactersInTheStemAndDrivesItsLayersAndArchive) {
    std::string stem_typed;
    int layer_boxes = 0, checked_after_none = -1, checked_after_all = -1;
    bool open_zip_enabled_without_zip = true, open_zip_checked_without_zip = true,
         open_zip_enabled_with_zip = false;
    // The driver is handed each form as it is shown and has to end it, since the call that opened
    // the form returns only afterwards. Closing commands are posted, not sent, so the form handles
    // them after the driver has returned.
    set_form_test_driver([&](FORM& form) {
        auto* tabbed = dynamic_cast<TABBEDFORM*>(&form);
        // Any form other than the two-page settings is cancelled at once, so that an unexpected
        // one cannot hold up the run.
        if (tabbed == nullptr || tabbed->page_count() < 2) {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        FORM* page = tabbed->page(0);
        keep_picture(form.hwnd, artifact("cadcam_settings.png"));
        HWND stem = named(page, "OPSTEM");
        SetWindowText(stem, "");
        // Five of the eleven characters, the colon, asterisk, slash, backslash and question mark,
        // are to be dropped, which leaves abcdef.
        type(stem, "a:b*c/d\\e?f");
        stem_typed = text_of(stem);
        SetWindowText(stem, "PANEL");
        // The ids come from the page itself, so the counts below cover exactly the boxes it has,
        // without assuming that they are consecutive.
        const std::vector<int> run = layer_box_run(page);
        layer_boxes = static_cast<int>(run.size());
        auto count_checked = [&] {
            int n = 0;
            for (int id : run)
                n += is_checked(GetDlgItem(page->hwnd, id)) ? 1 : 0;
            return n;
        };
        // Button 163 unchecks every layer and 162, further down, checks them all. The order
        // matters: the all button comes last, so the single click on layer 21 after it leaves one
        // known layer off in the accepted settings.
        SendMessage(GetDlgItem(page->hwnd, 163), BM_CLICK, 0, 0);
        checked_after_none = count_checked();
        // No archive: opening it afterwards is off and unavailable.
        HWND zip = named(page, "FILETYPE"), open_zip = named(page, "OPENZIP");
        // The click is made only if the archive is on, so this point is reached with it off
        // whatever the form started with. The click after the readings then always turns it on
        // again.
        if (is_checked(zip)) SendMessage(zip, BM_CLICK, 0, 0);
        open_zip_enabled_without_zip = IsWindowEnabled(open_zip) != FALSE;
        open_zip_checked_without_zip = is_checked(open_zip);
        SendMessage(zip, BM_CLICK, 0, 0);
        // Turning the archive back on makes the open option available but does not check it again.
        // That is why open_zip goes in as 1 and comes out as 0 although generate_zip ends as 1.
        open_zip_enabled_with_zip = IsWindowEnabled(open_zip) != FALSE;
        SendMessage(GetDlgItem(page->hwnd, 162), BM_CLICK, 0, 0);
        checked_after_all = count_checked();
        // Switches off one layer after all were checked, so the result must show layers[21] as 0
        // between neighbours that stay 1.
        SendMessage(GetDlgItem(page->hwnd, LAYER_BOX + 21), BM_CLICK, 0, 0); // Bottom Mask off
        // The mechanical layer with copper: Mech 3.
        SendMessage(GetDlgItem(page->hwnd, 0x600 | 3), BM_CLICK, 0, 0);
        // The notes page.
        FORM* notes = tabbed->page(1);
        // The second page is filled in without being selected first; OK must collect its text
        // along with the first page's.
        SetWindowText(named(notes, "CCNOTES"), "Two layers, 1.6 mm");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    CADCAMSETTINGS s;
    // These values differ from what the driver leaves behind, except units, which nothing in the
    // driver touches and which must therefore come back as 1.
    s.open_zip = 1;
    s.generate_zip = 1;
    s.notes = "old notes";
    s.units = 1;
    bool accepted = false;
    // The settings are edited in place. They are captured by reference and have to outlive the
    // step, which holds here because run returns before the function ends.
    step([&] { accepted = edit_cadcam_settings(s); });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(stem_typed, "abcdef") << "the path and wildcard characters are refused";
    EXPECT_EQ(layer_boxes, 28);
    EXPECT_EQ(checked_after_none, 0);
    EXPECT_EQ(checked_after_all, 28);
    EXPECT_FALSE(open_zip_enabled_without_zip);
    EXPECT_FALSE(open_zip_checked_without_zip);
    EXPECT_TRUE(open_zip_enabled_with_zip);
    // Stops the test here if the form was not accepted, since the fields below would then only
    // show the starting values.
    ASSERT_TRUE(accepted);
    EXPECT_STREQ(s.stem, "PANEL");
    EXPECT_EQ(s.generate_zip, 1);
    EXPECT_EQ(s.open_zip, 0) << "unchecked while no archive was chosen";
    EXPECT_EQ(s.output.layers[0], 1);
    EXPECT_EQ(s.output.layers[29], 1);
    EXPECT_EQ(s.output.layers[21], 0);
    EXPECT_EQ(s.mech_with_copper, LAYER_MECH_1 + 2);
    EXPECT_EQ(s.units, 1) << "kept as it was";
    EXPECT_EQ(s.notes, "Two layers, 1.6 mm");
}

TEST_F(EditorRun, TheGerberViewOffersOnlyTheLayersWithDataAndItsButtonsLeaveTheOthersAlone) {
    bool copper_enabled = false, inner_enabled = true, inner_checked_after_all = true;
    bool bottom_checked_after_none = true;
    set_form_test_driver([&](FORM& form) {
        // This comparison is case-sensitive, unlike the callback lookup, so the name must be spelt
        // as the form reports it.
        if (std::string(form.template_name) != "op_gview") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        keep_picture(form.hwnd, artifact("gerber_view_layers.png"));
        copper_enabled = IsWindowEnabled(GetDlgItem(form.hwnd, LAYER_BOX)) != FALSE;
        inner_enabled = IsWindowEnabled(GetDlgItem(form.hwnd, LAYER_BOX + 1)) != FALSE;
        // Layer 15 comes in checked, so finding it unchecked proves the none button worked. It has
        // to be read before the all button checks it again.
        SendMessage(GetDlgItem(form.hwnd, 163), BM_CLICK, 0, 0);
        bottom_checked_after_none = is_checked(GetDlgItem(form.hwnd, LAYER_BOX + 15));
        SendMessage(GetDlgItem(form.hwnd, 162), BM_CLICK, 0, 0);
        inner_checked_after_all = is_checked(GetDlgItem(form.hwnd, LAYER_BOX + 1));
        // After the all button, layers 0, 15 and 29 are on; this click takes 15 off, leaving 0 and
        // 29 as the accepted choice.
        SendMessage(GetDlgItem(form.hwnd, LAYER_BOX + 15), BM_CLICK, 0, 0); // Bottom Copper off
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    GVIEWCHOICE choice;
    choice.name = "PANEL - CADCAM Read-Me";
    // The array works both ways: on entry a nonzero element marks a layer that has data and may be
    // chosen, on return it marks a layer that was chosen. Layer 1 is left unset and so must appear
    // disabled.
    choice.layers[0] = choice.layers[15] = choice.layers[29] = 1;
    bool accepted = false;
    step([&] { accepted = choose_gerber_layers(choice); });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_TRUE(copper_enabled);
    EXPECT_FALSE(inner_enabled) << "a layer without a file cannot be chosen";
    EXPECT_FALSE(bottom_checked_after_none);
    EXPECT_FALSE(inner_checked_after_all) << "all checks only the layers with data";
    ASSERT_TRUE(accepted);
    EXPECT_EQ(choice.layers[0], 1);
    EXPECT_EQ(choice.layers[1], 0);
    EXPECT_EQ(choice.layers[15], 0);
    EXPECT_EQ(choice.layers[29], 1);
}

TEST_F(EditorRun, TheDesignNotesEditEachSectionAndKeepTheDesignAsItWasUntilAccepted) {
    // 0x2a: the CADCAM section shown first, the assembly section chosen and edited, then OK;
    // a second run edits and cancels; a read-only design shows the notes without OK.
    std::string first_shown, assembly_shown, read_only_title;
    bool ok_enabled_read_only = true, text_read_only = false;
    int text_grew_x = 0, text_grew_y = 0, ok_moved_y = 0, section_moved_y = 0, section_grew_x = 0;
    MINMAXINFO limits{};
    // Counts the notes forms only. Its three values match the three edit_design_notes calls in the
    // step below, so the calls and the branches must stay in the same order.
    int round = 0;
    set_form_test_driver([&](FORM& form) {
        if (std::string(form.template_name) != "op_notes") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        HWND text = GetDlgItem(form.hwnd, 256), sections = GetDlgItem(form.hwnd, 512);
        // CB_SETCURSEL does not notify the parent window, so the CBN_SELCHANGE a user's choice
        // would cause is sent by hand; without it the form would go on showing the old section.
        // The search start of -1 covers the list from its first entry.
        auto choose = [&](const char* section) {
            const LRESULT at = SendMessage(sections, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(section));
            SendMessage(sections, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
            SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(512, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(sections));
        };
        ++round;
        if (round == 1) {
            keep_picture(form.hwnd, artifact("design_notes.png"));
            first_shown = text_of(text); // a multi-line edit ends its last line
            // This edit is made before the section changes and is never confirmed on its own, so
            // it tests that leaving a section keeps its text.
            SetWindowText(text, "Gold plating");
            choose("Assembly");
            assembly_shown = text_of(text);
            SetWindowText(text, "Hand solder U1");
            // Resizing keeps the layout: the text grows, the section line moves down and widens,
            // the buttons keep to the bottom right.
            auto rect_of = [&](HWND w) {
                RECT r{};
                GetWindowRect(w, &r);
                return r;
            };
            const RECT t0 = rect_of(text), s0 = rect_of(sections), o0 = rect_of(GetDlgItem(form.hwnd, IDOK));
            RECT frame = rect_of(form.hwnd);
            // SWP_NOMOVE holds the top left corner still, so the screen positions taken before and
            // after differ only by the change in size.
            SetWindowPos(form.hwnd, nullptr, 0, 0, frame.right - frame.left + 100,
                         frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
            const RECT t1 = rect_of(text), s1 = rect_of(sections), o1 = rect_of(GetDlgItem(form.hwnd, IDOK));
            text_grew_x = (t1.right - t1.left) - (t0.right - t0.left);
            text_grew_y = (t1.bottom - t1.top) - (t0.bottom - t0.top);
            // The terms with the text's top cancel out, leaving s1.top - s0.top: a frame 50 higher
            // must move the section line down by 50. The sum for the OK button below works the
            // same way.
            section_moved_y = (s1.top - t1.top) - (s0.top - t0.top) + (t1.top - t0.top);
            section_grew_x = (s1.right - s1.left) - (s0.right - s0.left);
            ok_moved_y = (o1.top - t1.top) - (o0.top - t0.top) + (t1.top - t0.top);
            // The structure starts zeroed and is sent straight to the form, so the minimum of 400
            // by 200 can only have been filled in by the form's own handling.
            SendMessage(form.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        } else if (round == 2) {
            // Changing section after the edit makes the form put the text aside as in the first
            // round; the cancel must then discard that too and leave Gold plating in the design.
            SetWindowText(text, "Thrown away");
            choose("Assembly");
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        } else {
            read_only_title = text_of(form.hwnd);
            ok_enabled_read_only = IsWindowEnabled(GetDlgItem(form.hwnd, IDOK)) != FALSE;
            text_read_only = (GetWindowLong(text, GWL_STYLE) & ES_READONLY) != 0;
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    int changed = -1, cancelled = -1;
    std::string cadcam_after, assembly_after, cadcam_after_cancel;
    step([&] {
        // Both sections get known texts before the form opens, so what each one shows can be told
        // apart.
        design_notes.set("CADCAM", "Green mask");
        design_notes.set("Assembly", "Reflow");
        pcb_editor.modified = 0;
        changed = edit_design_notes(pcb_editor);
        cadcam_after = design_notes.value("CADCAM");
        assembly_after = design_notes.value("Assembly");
        cancelled = edit_design_notes(pcb_editor);
        cadcam_after_cancel = design_notes.value("CADCAM");
        pcb_editor.read_only = 1;
        edit_design_notes(pcb_editor);
        // The editor object is global, so the read-only state is taken back before the program
        // goes on to close.
        pcb_editor.read_only = 0;
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    // The edit control shows a line end that the stored note does not have: Green mask is read
    // back with a newline, yet Gold plating is stored without one.
    EXPECT_EQ(first_shown, "Green mask\n");
    EXPECT_EQ(assembly_shown, "Reflow\n");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(cadcam_after, "Gold plating") << "the section left keeps its edit";
    EXPECT_EQ(assembly_after, "Hand solder U1");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(cadcam_after_cancel, "Gold plating") << "cancelled: nothing of the design changed";
    EXPECT_NE(read_only_title.find("(read-only)"), std::string::npos) << read_only_title;
    EXPECT_FALSE(ok_enabled_read_only);
    EXPECT_TRUE(text_read_only);
    EXPECT_EQ(text_grew_x, 100);
    EXPECT_EQ(text_grew_y, 50);
    EXPECT_EQ(section_moved_y, 50);
    EXPECT_EQ(section_grew_x, 100);
    EXPECT_EQ(ok_moved_y, 50);
    EXPECT_EQ(limits.ptMinTrackSize.x, 400);
    EXPECT_EQ(limits.ptMinTrackSize.y, 200);
}

TEST_F(EditorRun, ThePackagePickerTakesOnlyAKnownPackage) {
    const std::string board = sample_copy("packagepick");
    bool use_enabled_empty = true, remember_enabled = true;
    std::string known;
    int round = 0;
    set_form_test_driver([&](FORM& form) {
        // The warning appears while the picker is still handling the OK sent in round 1, so the
        // driver is entered again inside itself. This branch returns before the counter is raised,
        // so the alert does not count as a round.
        if (std::string(form.template_name) == "ALERTFORM") {
            char text[1024] = "";
            GetDlgItemText(form.hwnd, ALERT_TEXT_ID, text, sizeof text);
            alerts.push_back(text);
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (std::string(form.template_name) != "tl_psf") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        HWND package = named(&form, "PACKAGE");
        ++round;
        if (round == 1) {
            keep_picture(form.hwnd, artifact("package_picker.png"));
            SetWindowText(package, "");
            // The form is told of the new text explicitly, so that it brings its buttons up to
            // date before they are read.
            SendMessage(form.hwnd, DM_TEXTCHANGED, GetDlgCtrlID(package), 0);
            use_enabled_empty = IsWindowEnabled(GetDlgItem(form.hwnd, IDOK)) != FALSE;
            remember_enabled = IsWindowEnabled(GetDlgItem(form.hwnd, 130)) != FALSE;
            SetWindowText(package, "NO SUCH PACKAGE");
            SendMessage(form.hwnd, DM_TEXTCHANGED, GetDlgCtrlID(package), 0);
            // Refused with a warning: the form stays, then the part is given no package.
            SendMessage(form.hwnd, WM_COMMAND, IDOK, 0);
            PostMessage(form.hwnd, WM_COMMAND, 154, 0);
        } else {
            SetWindowText(package, known.c_str());
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        }
    });
    int refused = -1, taken = -1;
    char name[20] = "";
    step([&] {
        // Read inside the step, once the board is loaded, and before the second pick needs it.
        // With an empty cache it stays empty, and the assertion after the run reports that.
        if (package_cache.count() > 0) known = static_cast<LIBITEM*>(package_cache.at(0))->name();
        // The empty second argument leaves no device, which is why the remember control must be
        // disabled in round 1. The second call names one.
        refused = pick_package("U9", "", "", name, sizeof name);
        taken = pick_package("U9", "74HC00", "", name, sizeof name);
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    ASSERT_FALSE(known.empty()) << "the sample board caches its packages";
    EXPECT_FALSE(use_enabled_empty);
    EXPECT_FALSE(remember_enabled) << "nothing to remember without a device";
    EXPECT_EQ(refused, 154);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("NO SUCH PACKAGE"), std::string::npos) << alerts[0];
    EXPECT_EQ(taken, 1);
    // Both calls write to the same buffer, so this checks what the second, accepted pick left
    // there.
    EXPECT_EQ(std::string(name), known);
}
