// The preference commands in the running program: each form shows its group of the preferences
// block and, accepted, feeds the settings that stand for it; the work area's limits; saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "core/layerset.h"
#include "core/registry.h"
#include "editor/appmain.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/outputcmds.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/settingsforms.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/symbol.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"
#include "platform/platform_test.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winreg.h"
#include "routing/electraform.h"

namespace {

// Gives null when the form has no control of that name. enabled() reads a null window as disabled,
// so a missing control fails the checks that expect an enabled one instead of crashing.
HWND named(FORM& form, const char* name) {
    DLGCONTROL* c = form.control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

std::string text_of(HWND w) {
    // Starts empty, so a window without text gives "". Longer texts are cut to 511 characters and
    // the closing zero.
    char text[512] = "";
    GetWindowText(w, text, sizeof text);
    return text;
}

bool enabled(HWND w) {
    return w != nullptr && IsWindowEnabled(w) != FALSE;
}

void click(HWND w) {
    // Sent, not posted: the button has changed state and its parent has been told before this
    // returns, so the caller can read the effect on its next line.
    SendMessage(w, BM_CLICK, 0, 0);
}

// Runs each form's handler by template name; alerts are recorded and closed.
struct FORMSCRIPT {
    // Looked up by template name as each form appears, so one handler serves every opening of its
    // form. A test that opens the same form repeatedly has to count the rounds itself.
    std::map<std::string, std::function<void(FORM&)>> handlers;
    std::vector<std::string> alerts;
    void install() {
        // The driver keeps a pointer to this object, so the script must stay in place, neither
        // moved nor destroyed, for as long as forms can open. Here it is a local of the test that
        // also calls run.
        set_form_test_driver([this](FORM& form) {
            const std::string name = form.template_name;
            if (name == "ALERTFORM") {
                char text[1024] = "";
                GetDlgItemText(form.hwnd, 101, text, sizeof text);
                alerts.push_back(text);
                PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // A form without a handler is cancelled, so that an unexpected one does not wait for a
            // user who is not there. The closing command is posted, which lets the driver return
            // before the form acts on it.
            auto found = handlers.find(name);
            if (found != handlers.end())
                found->second(form);
            else
                PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
    }
};

void run_command(uint32_t code) {
    // cmd_settings_form takes no argument for which form to open; it goes by the editor's current
    // command. That is swapped in for the call and put back afterwards, so the editor is left with
    // the command it had.
    const int32_t before = pcb_editor.command;
    pcb_editor.command = static_cast<int32_t>(code);
    cmd_settings_form(pcb_editor);
    pcb_editor.command = before;
}

} // namespace

// The two sides are judged separately: a refused width does not stop a good height from being
// taken, and the return value is 1 as soon as one side is taken. The upper limit is inclusive,
// 1000000000 being accepted and 1000000001 refused.
TEST_F(EditorRun, TheWorkAreaTakesEachSideWithinItsLimitsAboutTheCentre) {
    struct CASE {
        int32_t width, height;
        int changed;
        int32_t want_width, want_height;
    };
    // An inch is 2540000 units, so the starting area is 30480000 by 25400000.
    const int32_t w0 = 12 * 2540000, h0 = 10 * 2540000;
    const CASE cases[] = {
        {20 * 2540000, 8 * 2540000, 1, 20 * 2540000, 8 * 2540000},
        {2539999, 4 * 2540000, 1, w0, 4 * 2540000},    // width below one inch: kept
        {1000000001, 3 * 2540000, 1, w0, 3 * 2540000}, // width above the limit: kept
        {2540000, 1000000000, 1, 2540000, 1000000000}, // both limits taken
        {-1, -1, 0, w0, h0},                           // nothing asked
        {100, 2000000000, 0, w0, h0},                  // both out of range
    };
    std::vector<std::string> results;
    step([&] {
        for (const CASE& c : cases) {
            // Set afresh for each case, so no case depends on the one before. The centre lies at
            // (1000, -500) and not at the origin, so a resize about the origin, or one that moves
            // a single edge, would show up in the result.
            pcb_editor.work_area = BOX::raw(-w0 / 2 + 1000, -h0 / 2 - 500, w0 / 2 + 1000, h0 / 2 - 500);
            const int changed = set_work_area_size(pcb_editor, c.width, c.height);
            const BOX& a = pcb_editor.work_area;
            char line[200];
            std::snprintf(line, sizeof line, "%d %d %d centre %d %d", changed, a.x2 - a.x1, a.y2 - a.y1,
                          (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
            results.push_back(line);
        }
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    // Stops the test on a mismatch, since the loop below uses one index for both the results and
    // the cases.
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) {
        char want[200];
        std::snprintf(want, sizeof want, "%d %d %d centre %d %d", cases[i].changed, cases[i].want_width,
                      cases[i].want_height, 1000, -500);
        EXPECT_EQ(results[i], want) << "case " << i;
    }
}

TEST_F(EditorRun, TheSettingsFormsFeedTheirSettingsAndSavingStoresTheBlock) {
    FORMSCRIPT script;
    // Each result starts at the value its check rejects, so a handler that never runs makes the
    // test fail.
    bool tips_off_disables = false, tips_on_enables = false, cadcam_folder_enabled_without = true;
    std::string first_grid, shown_width;
    script.handlers["cfg_gcf"] = [&](FORM& f) {
        first_grid = text_of(named(f, "IG1"));
        // IG2 is the second grid, which preference_grid_step counts from 0 as step 1. The 10 is in
        // thousandths of an inch and is stored as 10 * 2540 = 25400.
        SetWindowText(named(f, "IG2"), "10");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.handlers["cfg_lpcf"] = [&](FORM& f) {
        SetWindowText(named(f, "P0"), "3");
        SetWindowText(named(f, "P1"), "16"); // out of range: refused by the form
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
        // The refusal's warning keeps the form; the value is put right and OK again.
        static const char* const right = "2";
        // Posted, so that the first OK still finds 16 in P1 and is refused. The message carries a
        // pointer that is read after this handler has returned, which is why the text is static
        // and not a local buffer.
        PostMessage(named(f, "P1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(right));
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.handlers["cfg_ecf"] = [&](FORM& f) {
        HWND delay = named(f, "TIPDELAY");
        SetWindowText(delay, "0");
        // Tells the form that the number in the delay box has changed. It is sent, so the
        // dependent controls have been switched by the time the next line looks at them. A delay
        // of 0 disables them and 400 enables them.
        SendMessage(f.hwnd, DM_INTCHANGED, GetDlgCtrlID(delay), 0);
        tips_off_disables = !enabled(named(f, "LONGTEXT")) && !enabled(named(f, "CTRL"));
        SetWindowText(delay, "400");
        SendMessage(f.hwnd, DM_INTCHANGED, GetDlgCtrlID(delay), 0);
        tips_on_enables = enabled(named(f, "LONGTEXT")) && enabled(named(f, "SHIFT"));
        SetWindowText(named(f, "UNDO"), "35");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.handlers["cfg_paths"] = [&](FORM& f) {
        HWND use = named(f, "USEDIR");
        // The box may be ticked or not when the form opens. It is first brought to unticked, where
        // the folder must be disabled, and the click below then ticks it so that the folder typed
        // is taken.
        if (SendMessage(use, BM_GETCHECK, 0, 0) == BST_CHECKED) click(use);
        cadcam_folder_enabled_without = enabled(named(f, "CCDIR"));
        click(use);
        SetWindowText(named(f, "CCDIR"), "/tmp/cadcam sets");
        SetWindowText(named(f, "LIBPATH"), "/tmp/libraries");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.handlers["cfg_sluf"] = [&](FORM& f) {
        // A click flips the layer's box. Inner 1 is bit 1 of the copper mask and must end cleared,
        // while bit 2 must stay set; Mech 2 is bit 23 of the graphic mask.
        click(named(f, "I1"));
        click(named(f, "M2"));
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.handlers["cfg_drf"] = [&](FORM& f) {
        SetWindowText(named(f, "PADPAD"), "12");
        // Command 162 is posted in place of OK. The 12 must then reach both the default rules and
        // the strategy used for a null net, as 12 * 2540 = 30480.
        PostMessage(f.hwnd, WM_COMMAND, 162, 0);
    };
    script.handlers["cfg_wcf64"] = [&](FORM& f) {
        shown_width = text_of(named(f, "WIDTH"));
        // Both spellings are the same half inch, 1270000 units, which is under the 2540000 minimum
        // whichever unit the form displays. The height is still taken, as 4 inches or 10160000
        // units.
        SetWindowText(named(f, "WIDTH"), shown_width.ends_with("in") ? "0.5" : "500"); // below one inch: kept
        // Each length reads in the unit it is shown in.
        const std::string height = text_of(named(f, "HEIGHT"));
        SetWindowText(named(f, "HEIGHT"), height.ends_with("in") ? "4" : "4000");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    // Accepted untouched: the point is what OK does to the highlight colour, whose top byte was
    // set to 0x55 before the form opened.
    script.handlers["cfg_ccf"] = [&](FORM& f) { PostMessage(f.hwnd, WM_COMMAND, IDOK, 0); };
    bool vector_width_shown = false, other_font_width_hidden = true;
    int fonts_offered = 0;
    script.handlers["cfg_tcf"] = [&](FORM& f) {
        HWND value_font = named(f, "VALF");
        fonts_offered = static_cast<int>(SendMessage(value_font, CB_GETCOUNT, 0, 0));
        SendMessage(value_font, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
        // cause is sent by hand. Without it the form would not learn of the new font and the width
        // box would not be shown or hidden.
        SendMessage(f.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(value_font), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(value_font));
        vector_width_shown = IsWindowVisible(named(f, "VALW")) != FALSE;
        // With one font offered there is no other to choose, so other_font_width_hidden keeps its
        // initial true and that check passes without being exercised.
        if (fonts_offered > 1) {
            SendMessage(value_font, CB_SETCURSEL, 1, 0);
            SendMessage(f.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(value_font), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(value_font));
            other_font_width_hidden = IsWindowVisible(named(f, "VALW")) == FALSE;
            SendMessage(value_font, CB_SETCURSEL, 0, 0);
        }
        SetWindowText(named(f, "REFH"), "100");
        SetWindowText(named(f, "GWIDTH"), "12");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.install();
    int32_t grid2 = 0, pair0 = -1, pair1 = -1, undo = 0, delay = 0;
    uint16_t frame_delay = 0;
    std::string cadcam_path, library_path;
    uint32_t copper = 0, graphic = 0;
    int32_t pad_rule = 0, signal_rule = 0;
    BOX area{};
    int32_t stored_size = 0;
    uint32_t highlight_top = 0;
    int32_t reference_height = 0, graphic_width = 0, stored_reference_height = 0, stored_graphic_width = -1;
    step([&] {
        // Must come before the forms run, since the colour form is expected to carry this top byte
        // through its OK.
        preference_set32(PREFS_HIGHLIGHT_COLOUR, static_cast<int32_t>(0x55FFFFFFu));
        // Nine codes for the nine handlers above. Each form has been answered when run_command
        // returns, so the values read below are those left by the whole sequence.
        for (uint32_t code : {0x94u, 0x95u, 0x96u, 0x97u, 0x9eu, 0x92u, 0x9bu, 0x91u, 0x9au})
            run_command(code);
        grid2 = preference_grid_step(1);
        pair0 = preference_layer_pair(0);
        pair1 = preference_layer_pair(1);
        undo = pcb_editor.undo_depth;
        // The delay is read from the preferences here and from the frame on the next line, because
        // accepting the form must change both the stored value and the one the running window
        // uses.
        delay = preference_get16(PREFS_TOOLTIP_DELAY);
        frame_delay = main_frame->tooltip_delay;
        cadcam_path = pcb_editor.cadcam_path;
        char path[517] = "";
        settings_get_string(nullptr, "Library Path", path, sizeof path);
        library_path = path;
        copper = track_layers.mask();
        graphic = graphic_layers.mask();
        pad_rule = design_rule_defaults[CLEAR_PAD_PAD];
        // If there is no such strategy, signal_rule stays 0 and the check against 30480 fails.
        if (STRATEGY* s = strategy_for_net(nullptr)) signal_rule = s->clearance[CLEAR_PAD_PAD];
        area = pcb_editor.work_area;
        if (const NAMEDTEXTSTYLE* e = text_styles.find_name("PART REFERENCE"))
            reference_height = e->style.height;
        graphic_width = graphic_styles.count() > 0 ? graphic_styles[0]->style.width : -1;
        stored_reference_height = preference_get32(PREFS_REFERENCE_TEXT);
        stored_graphic_width = preference_get32(PREFS_GRAPHIC_WIDTH);
        // Made unsigned before the shift, so that a colour with its top bit set would not bring in
        // copies of the sign.
        highlight_top = static_cast<uint32_t>(preference_get32(PREFS_HIGHLIGHT_COLOUR)) >> 24;
        // The stored value's size is read straight after this command, so it shows that the whole
        // block was written, PREFS_SIZE bytes, and not just the fields the forms changed.
        run_command(0x9d);
        stored_size = settings_value_size(nullptr, "Preferences");
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(first_grid, "1th") << "the first imperial grid in the display unit";
    EXPECT_EQ(grid2, 25400);
    EXPECT_EQ(pair0, 3);
    EXPECT_EQ(pair1, 2) << "an out-of-range pair is not taken";
    bool refused = false;
    // The alerts of all the forms share one list, so the refusal is searched for by the upper
    // limit, 15, that its text has to name.
    for (const std::string& a : script.alerts)
        refused = refused || a.find("15") != std::string::npos;
    EXPECT_TRUE(refused) << "the form names the range";
    EXPECT_TRUE(tips_off_disables);
    EXPECT_TRUE(tips_on_enables);
    EXPECT_EQ(undo, 35);
    EXPECT_EQ(delay, 400);
    EXPECT_EQ(frame_delay, 400);
    EXPECT_FALSE(cadcam_folder_enabled_without);
    EXPECT_EQ(cadcam_path, "/tmp/cadcam sets");
    EXPECT_EQ(library_path, "/tmp/libraries");
    EXPECT_EQ(copper & 0x2u, 0u) << "Inner 1 no longer in use";
    EXPECT_NE(copper & 0x4u, 0u);
    // Compared with the default mask and not with a fixed value, so the check holds whether Mech 2
    // is in use by default or not.
    EXPECT_NE(graphic & (1u << 23), (DEFAULT_GRAPHIC_LAYERS & (1u << 23))) << "Mech 2 toggled";
    EXPECT_EQ(pad_rule, 12 * 2540);
    EXPECT_EQ(signal_rule, 12 * 2540) << "162 updates every strategy";
    bool told = false;
    for (const std::string& a : script.alerts)
        told = told || a.find("All strategies were updated") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(shown_width, "12in");
    EXPECT_EQ(area.x2 - area.x1, 12 * 2540000) << "a width below one inch leaves the width";
    EXPECT_EQ(area.y2 - area.y1, 4 * 2540000);
    EXPECT_EQ(highlight_top, 0x55u) << "the highlight colour keeps its top byte";
    EXPECT_EQ(stored_size, PREFS_SIZE);
    EXPECT_GE(fonts_offered, 1);
    EXPECT_TRUE(vector_width_shown);
    EXPECT_TRUE(other_font_width_hidden) << "the width is the vector font's only";
    EXPECT_EQ(reference_height, 100 * 2540);
    EXPECT_EQ(stored_reference_height, 100 * 2540) << "the preferences take the styles";
    // Needed beside the equality below: without graphic styles the width read is -1, which must
    // not count as a match with a stored -1.
    EXPECT_GT(graphic_width, 0);
    EXPECT_EQ(stored_graphic_width, graphic_width);
}

namespace {

// An empty library file of the type: the header, the prefix slots and the directory.
void write_empty_library(const std::string& path, const char* type) {
    // 32 + 32 + 256 = 320 bytes, all zero, so everything not filled in below reads as empty.
    std::string file(32 + 8 * 4 + 32 * 8, '\0');
    // At most 16 bytes, because the number fields start at offset 16. A shorter type stays padded
    // with zeros.
    std::memcpy(file.data(), type, std::min<size_t>(std::strlen(type), 16));
    const int16_t fields[3] = {300, 4, 8};
    std::memcpy(file.data() + 16, fields, sizeof fields);
    FILE* f = std::fopen(path.c_str(), "wb");
    // Leaves this function only; the calling test goes on, and its later search for the library
    // then fails too.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

} // namespace

TEST_F(EditorRun, ThePrinterAndPlotterFormSetsWhatTheNextPlotAndPrintStartFrom) {
    const std::string board = sample_copy("printplot");
    FORMSCRIPT script;
    std::string shown_velocity, shown_pen;
    int shown_dialect = -1;
    script.handlers["cfg_pecf"] = [&](FORM& f) {
        HWND dialect = named(f, "DIALECT");
        shown_dialect = static_cast<int>(SendMessage(dialect, CB_GETCURSEL, 0, 0));
        shown_velocity = text_of(named(f, "VELOCITY"));
        // Paints the form and its controls at once. Otherwise the image saved next could show a
        // form that has not been drawn yet. The picture is taken before the handler changes
        // anything.
        RedrawWindow(f.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        platform_test::save_window_image(f.hwnd, artifact("printers_plotters.png"));
        // The list position and the stored value differ: position 2 is kept in the preferences as
        // 18, and the plot form must turn it back into position 2.
        SendMessage(dialect, CB_SETCURSEL, 2, 0); // MA/DA/CA
        // Typed with its unit, stored as 5 * 2540 = 12700, and shown by the plot form as "5.0".
        SetWindowText(named(f, "PEN"), "5th");
        SetWindowText(named(f, "VELOCITY"), "20");
        SetWindowText(named(f, "CHORDS"), "36");
        click(named(f, "PLOTTER"));
        SendMessage(named(f, "SCALE"), CB_SETCURSEL, 5, 0); // fit to page
        // As typed: a real edit stores only what the user changed.
        SetWindowText(named(f, "XFACTOR"), "1.25");
        // Setting the text from code clears the edit's modified flag, so it is raised by hand;
        // without it the form would take 1.25 for an untouched value and not store it.
        SendMessage(named(f, "XFACTOR"), EM_SETMODIFY, TRUE, 0);
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    // The plot form shows what it starts from and is accepted as it is.
    std::string plot_velocity, plot_pen, plot_chords;
    int plot_dialect = -1;
    // Reads the fields before accepting, so they show what the plot form was opened with. Nothing
    // is changed here, and the plot file therefore carries the values chosen in the settings form.
    script.handlers["OP_VECTOR"] = [&](FORM& f) {
        plot_dialect = static_cast<int>(SendMessage(GetDlgItem(f.hwnd, ID_DIALECT), CB_GETCURSEL, 0, 0));
        plot_velocity = text_of(GetDlgItem(f.hwnd, ID_VELOCITY));
        plot_pen = text_of(GetDlgItem(f.hwnd, ID_PEN));
        plot_chords = text_of(GetDlgItem(f.hwnd, ID_SEGMENTATION));
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.install();
    int32_t dialect = 0, pen = 0, velocity = 0, chords = -1, plotter = 0, scale = 0;
    float aspect_x = 0;
    OUTPUTSETTINGS print;
    std::string plot_file;
    step([&] {
        output_job(OUTPUTKIND::VECTOR).last_output.clear();
        run_command(0x98);
        dialect = preference_get32(PREFS_PLOT_DIALECT);
        pen = preference_get32(PREFS_PLOT_PEN_WIDTH);
        velocity = preference_get32(PREFS_PLOT_VELOCITY);
        chords = preference_get32(PREFS_PLOT_SEGMENTATION);
        plotter = preference_get32(PREFS_PRINT_PLOTTER);
        scale = preference_get32(PREFS_PRINT_SCALE);
        aspect_x = preference_get_float(PREFS_PRINT_ASPECT_X);
        // Read without opening a print form, which shows that accepting the settings form itself
        // updates the print job.
        print = output_job(OUTPUTKIND::PRINT).settings;
        cmd_plot(pcb_editor);
        // Taken after the plot, to learn which file was written; the test opens it once the run is
        // over.
        plot_file = output_job(OUTPUTKIND::VECTOR).settings.output_file;
        // Later runs start from the built-in settings again.
        reset_preferences();
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(shown_dialect, 0) << "HPGL at first";
    EXPECT_EQ(shown_velocity, "50");
    EXPECT_EQ(dialect, 18);
    EXPECT_EQ(pen, 5 * 2540);
    EXPECT_EQ(velocity, 20);
    EXPECT_EQ(chords, 36);
    EXPECT_EQ(plotter, 1);
    EXPECT_EQ(scale, 5);
    EXPECT_EQ(aspect_x, 1.25f);
    EXPECT_EQ(print.plotter, 1) << "the print job starts from them too";
    EXPECT_EQ(print.scale_index, 5);
    EXPECT_EQ(print.scale_factor_x, 1.25f);
    EXPECT_EQ(plot_dialect, 2);
    EXPECT_EQ(plot_velocity, "20");
    EXPECT_EQ(plot_pen, "5.0");
    EXPECT_EQ(plot_chords, "36");
    ASSERT_FALSE(plot_file.empty());
    std::string text;
    if (FILE* f = std::fopen(plot_file.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        // Appends by count, so zero bytes in the file would not cut the text short. If the file
        // cannot be opened, the text stays empty and the check on its first characters fails.
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    EXPECT_TRUE(text.starts_with("IW ")) << "the MA/DA/CA language: " << text.substr(0, 80);
    // The end of the chain for the velocity: 20 typed in the settings form, 20 in the preferences,
    // "20" in the plot form and VS20 in the file. The last check makes sure that the earlier 50 is
    // not written in the HPGL spelling.
    EXPECT_NE(text.find("VS20\r\n"), std::string::npos) << "the velocity chosen";
    EXPECT_EQ(text.find("CA "), std::string::npos) << "circles drawn in chords";
    EXPECT_EQ(text.find("VS 50;"), std::string::npos);
}

TEST_F(EditorRun, TheLayerNamesFontsAndLibrariesOfTheSettingsAreTakenAtStartUp) {
    const std::string board = sample_copy("startupsettings");
    const std::string folder = board.substr(0, board.find_last_of('/')) + "/libraries";
    std::filesystem::create_directories(folder);
    write_empty_library(folder + "/MYPKGS.LIB", LIBRARY::kind_text(LIBRARY::PACKAGE));
    write_empty_library(folder + "/MYSYMS.LIB", LIBRARY::kind_text(LIBRARY::SYMBOL));
    std::string type_at_start, name_back, font_back, help, library;
    uint32_t copper_back = 0;
    int32_t packages = -1, symbols = -1, delay = 0;
    step([&] {
        // Read before this test calls scan_part_libraries itself, so a filled type can only come
        // from the program's own start.
        type_at_start = package_libraries.type_text();
        // Stored, then put back to the defaults and read again.
        layer_set_name(1, "Signal A");
        preference_fonts.pin_number = "Courier";
        // The mask set is 0x80008001 and 0x00008001 is expected back: bits 0 and 15 survive the
        // round trip and bit 31 does not.
        track_layers = LAYERSET(0x80000000u | 0x8001u);
        preference_set16(PREFS_TOOLTIP_DELAY, 250);
        write_preferences();
        // The values in memory are put back to their defaults between the write and the read.
        // Otherwise the checks would pass even if nothing had been stored.
        layer_set_name(1, "Inner 1");
        preference_fonts = PREFFONTS{};
        track_layers = LAYERSET(DEFAULT_TRACK_LAYERS);
        char program[1024] = "";
        GetModuleFileName(nullptr, program, sizeof program);
        // The program's path is handed to the readers of the settings; the help and library
        // folders that come back must end in /HELP and /Library.
        read_preferences(program, 0);
        name_back = layer_name(1);
        font_back = preference_fonts.pin_number;
        copper_back = track_layers.mask();
        const STARTUPSETTINGS s = read_startup_settings(program);
        help = s.help_folder;
        library = s.library_folder;
        delay = s.tooltip_delay_ms;
        // The library path's libraries.
        settings_set_string(nullptr, "Library Path", folder.c_str());
        // The scan uses the library path, so the path has to be set first. A library is then found
        // by its file name without the extension, and a result of 0 or more is its index.
        scan_part_libraries();
        packages = package_libraries.find_library("MYPKGS");
        symbols = symbol_libraries.find_library("MYSYMS");
        // The layer set and the names are global, so the defaults are restored for whatever runs
        // next in this process.
        track_layers = LAYERSET(DEFAULT_TRACK_LAYERS);
        layer_set_name(1, "Inner 1");
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(type_at_start, LIBRARY::kind_text(LIBRARY::PACKAGE))
        << "the package libraries are scanned at start-up";
    EXPECT_EQ(name_back, "Signal A");
    EXPECT_EQ(font_back, "Courier");
    EXPECT_EQ(copper_back, 0x8001u);
    EXPECT_TRUE(help.ends_with("/HELP")) << help;
    EXPECT_TRUE(library.ends_with("/Library")) << library;
    EXPECT_EQ(delay, 250);
    EXPECT_GE(packages, 0);
    EXPECT_GE(symbols, 0);
}

TEST_F(EditorRun, TheStrategyFormShowsTheStrategyChosenAndAppliesItToOneOrAll) {
    FORMSCRIPT script;
    int listed = -1, forms = 0;
    bool power_shown_hidden = false;
    script.handlers["cfg_stcf"] = [&](FORM& f) {
        ++forms;
        HWND list = named(f, "SLIST");
        listed = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        // A start of -1 searches the list from its top. The position is looked up because the
        // order of the strategies in the list is not assumed.
        const LRESULT at =
            SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("POWER"));
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // LB_SETCURSEL sends no notice either, so the selection change is sent by hand to make the
        // form load POWER into its controls before the box is read.
        SendMessage(f.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
        HWND hide = named(f, "STHIDE");
        power_shown_hidden = SendMessage(hide, BM_GETCHECK, 0, 0) == BST_CHECKED;
        click(hide);                    // shown again
        click(GetDlgItem(f.hwnd, 180)); // to POWER
        click(GetDlgItem(f.hwnd, 137)); // to every strategy
        // Buttons 180 and 137 apply at once, so cancelling afterwards must not take their changes
        // back.
        PostMessage(f.hwnd, WM_COMMAND, IDCANCEL, 0);
    };
    script.install();
    int32_t power_hidden = -1, signal_hidden = -1, count = 0;
    step([&] {
        STRATEGY* power = strategy_table.make("POWER");
        // Both strategies start hidden. POWER alone turning to 0 could come from button 180;
        // SIGNAL, which is not the one selected, can only have been changed by 137.
        power->hide_ratsnest = 1;
        if (STRATEGY* signal = strategy_table.make("SIGNAL")) signal->hide_ratsnest = 1;
        // Counted after POWER is made, so that the list in the form has to include it.
        count = strategy_table.count();
        run_command(0x99);
        power_hidden = strategy_table.find_strategy("POWER")->hide_ratsnest;
        signal_hidden = strategy_table.find_strategy("SIGNAL")->hide_ratsnest;
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(listed, count);
    EXPECT_TRUE(power_shown_hidden) << "choosing a strategy shows it";
    EXPECT_EQ(power_hidden, 0);
    EXPECT_EQ(signal_hidden, 0) << "137 applies the form to every strategy";
}

TEST(StartupSettings, TheOutsideAutoroutersFolderComesFromItsInstallersRecord) {
    const char* where = "Software\\KONEKT\\ELECTRA";
    auto record = [&](const std::string& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, where, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The length includes the closing zero, as a REG_SZ value requires.
        RegSetValueEx(key, "InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                      static_cast<DWORD>(path.size() + 1));
        RegCloseKey(key);
    };
    record("/opt/electra");
    read_electra_install_path();
    EXPECT_STREQ(electra_install_path, "/opt/electra");
    // A path longer than the folder buffer is not cut to name another folder.
    record("/opt/" + std::string(300, 'e'));
    read_electra_install_path();
    EXPECT_STREQ(electra_install_path, "");
    RegDeleteKey(HKEY_LOCAL_MACHINE, where);
    // Filled on purpose: the buffer is already empty from the previous check, and only a leftover
    // value can show that reading without a record clears it.
    std::strcpy(electra_install_path, "/stale");
    read_electra_install_path();
    EXPECT_STREQ(electra_install_path, "") << "no record: not installed";
}

TEST_F(EditorRun, TheLayersFormShowsNamesColoursAndVisibilityAndTakesThemOnlyWhenAccepted) {
    // Three runs of 0x33: buttons and a name change accepted; a cleared name and the highlight
    // options box accepted; everything hidden, then cancelled.
    FORMSCRIPT script;
    int round = 0;
    std::string first_name;
    bool silk_shown = false, inner_after_none = true, all_after_invert = false, option_shown = false;
    script.handlers["ds_layers"] = [&](FORM& form) {
        HWND w = form.hwnd;
        // The same handler serves all three openings, and the round picks what it does. Each round
        // starts from what the one before it left behind.
        ++round;
        if (round == 1) {
            // Control ids are a base plus the layer number: 0x100 for names and 0x300 for
            // visibility boxes. 0x101 is thus the name of layer 1, and 0x310 the box of layer 16,
            // Top Silk.
            first_name = text_of(GetDlgItem(w, 0x100));
            silk_shown = SendMessage(GetDlgItem(w, 0x310), BM_GETCHECK, 0, 0) == BST_CHECKED;
            option_shown = SendMessage(GetDlgItem(w, 1028), BM_GETCHECK, 0, 0) == BST_CHECKED;
            click(GetDlgItem(w, 163));
            inner_after_none = SendMessage(GetDlgItem(w, 0x305), BM_GETCHECK, 0, 0) == BST_CHECKED;
            // Button 163 has just cleared the boxes, so inverting them must tick all 30, from
            // 0x300 to 0x31D. Both buttons are tested by this one sequence.
            click(GetDlgItem(w, 209));
            all_after_invert = true;
            for (int i = 0; i < 30; ++i)
                all_after_invert = all_after_invert &&
                                   SendMessage(GetDlgItem(w, 0x300 + i), BM_GETCHECK, 0, 0) == BST_CHECKED;
            click(GetDlgItem(w, 0x310)); // Top Silk hidden
            SetWindowText(GetDlgItem(w, 0x101), "Power");
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            platform_test::save_window_image(w, artifact("layers_form.png"));
            PostMessage(w, WM_COMMAND, IDOK, 0);
        } else if (round == 2) {
            SetWindowText(GetDlgItem(w, 0x101), "");
            // The box was ticked because the highlight's top byte was not 0. Unticking it must
            // clear that byte alone: 0x55ABCDEF becomes 0x00ABCDEF.
            click(GetDlgItem(w, 1028));
            PostMessage(w, WM_COMMAND, IDOK, 0);
        } else {
            click(GetDlgItem(w, 163));
            SetWindowText(GetDlgItem(w, 0x100), "Lost");
            PostMessage(w, WM_COMMAND, IDCANCEL, 0);
        }
    };
    script.install();
    uint32_t visible1 = 0, visible3 = 0;
    int32_t colour16 = 0, ratsnest = 0, screen16 = 0;
    uint32_t top1 = 0, top2 = 0, highlight2 = 0;
    std::string name1, name2, name3;
    // Each starts at the opposite of the expected answer: 1 for an accepted form and 0 for a
    // cancelled one.
    int accepted1 = 0, accepted3 = 1;
    step([&] {
        layerset_set_screen_visible(0xFFFFFFFFu);
        // Changed in the screen's table and not in the preferences, so that finding it in the
        // preferences after the first OK shows that accepting copies it there.
        layer_screen_colours[16] = 0x123456;
        preference_set32(PREFS_HIGHLIGHT_COLOUR, static_cast<int32_t>(0x55ABCDEFu));
        const int32_t ratsnest_before = preference_get32(PREFS_RATSNEST_COLOUR);
        accepted1 = cmd_layers_form(pcb_editor);
        visible1 = layer_screen_visible;
        name1 = layer_name(1);
        // The layer colours lie one after another, 4 bytes each, so layer 16 is 64 bytes past the
        // first.
        colour16 = preference_get32(PREFS_LAYER_COLOURS + 4 * 16);
        screen16 = layer_screen_colours[16];
        ratsnest = preference_get32(PREFS_RATSNEST_COLOUR) == ratsnest_before;
        top1 = static_cast<uint32_t>(preference_get32(PREFS_HIGHLIGHT_COLOUR)) >> 24;
        cmd_layers_form(pcb_editor);
        name2 = layer_name(1);
        highlight2 = static_cast<uint32_t>(preference_get32(PREFS_HIGHLIGHT_COLOUR));
        top2 = highlight2 >> 24;
        accepted3 = cmd_layers_form(pcb_editor);
        visible3 = layer_screen_visible;
        name3 = layer_name(0);
        // Visibility is global state and Top Silk is still hidden after the third round, so all
        // layers are shown again.
        layerset_set_screen_visible(0xFFFFFFFFu);
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    ASSERT_EQ(round, 3);
    EXPECT_EQ(first_name, "Top Copper");
    EXPECT_TRUE(silk_shown);
    EXPECT_TRUE(option_shown) << "the highlight's top byte was set";
    EXPECT_FALSE(inner_after_none);
    EXPECT_TRUE(all_after_invert);
    EXPECT_EQ(accepted1, 1);
    // The mask expected is 0xFFFEFFFF. Bits 30 and 31 lie beyond the 30 boxes checked above and
    // must come through the form unchanged.
    EXPECT_EQ(visible1, 0xFFFFFFFFu & ~(1u << 16)) << "only Top Silk hidden; layers above 29 kept";
    EXPECT_EQ(name1, "Power");
    EXPECT_EQ(colour16, 0x123456) << "the screen colour stored in the preferences";
    EXPECT_EQ(screen16, 0x123456);
    EXPECT_TRUE(ratsnest);
    EXPECT_EQ(top1, 0x55u) << "options kept while the box is unchanged";
    EXPECT_EQ(name2, "Inner 1") << "a cleared name is the layer's standard name again";
    EXPECT_EQ(top2, 0u);
    EXPECT_EQ(highlight2 & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(accepted3, 0);
    EXPECT_EQ(visible3, visible1) << "cancelled: nothing changed";
    EXPECT_EQ(name3, "Top Copper");
}

TEST_F(EditorRun, ATextStyleFontThisMachineLacksIsShownAndKeptByTheTextStylesForm) {
    FORMSCRIPT script;
    std::string shown;
    script.handlers["cfg_tcf"] = [&](FORM& f) {
        shown = text_of(named(f, "TXTF"));
        SetWindowText(named(f, "REFH"), "90");
        PostMessage(f.hwnd, WM_COMMAND, IDOK, 0);
    };
    script.install();
    std::string kept;
    int32_t reference_height = 0;
    step([&] {
        // Builds the default styles first, so that DEFAULT and PART REFERENCE exist and the
        // pointer taken next stays valid.
        init_default_styles();
        NAMEDTEXTSTYLE* other = text_styles.find_name("DEFAULT");
        // Leaves the step only, before the form is opened; the checks after run then fail as well.
        ASSERT_NE(other, nullptr);
        other->style.store_font("Nowhere Sans Condensed");
        // Follows store_font because the style's font class has to be worked out from the new
        // name.
        other->style.classify_font();
        run_command(0x9a);
        // Read from the style after OK. Only the reference height was edited, so a form that put
        // an available font in place of the missing one would be caught here.
        kept = other->style.font;
        if (const NAMEDTEXTSTYLE* e = text_styles.find_name("PART REFERENCE"))
            reference_height = e->style.height;
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(shown, "Nowhere Sans Condensed");
    EXPECT_EQ(kept, "Nowhere Sans Condensed") << "OK with another row changed keeps the font";
    EXPECT_EQ(reference_height, 90 * 2540);
}
