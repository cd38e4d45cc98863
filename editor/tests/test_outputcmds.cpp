// The output, help and about commands in the running program: the output set-up form's modes
// and layers filled by the editor and stored on acceptance, the about box's summary of an empty
// design, and the help commands leaving the current folder alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "core/layerset.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/commands.h"
#include "editor/helpcmds.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "forms/textviewer.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

int count_of(HWND form, int id, UINT message) {
    return static_cast<int>(SendMessage(GetDlgItem(form, id), message, 0, 0));
}

} // namespace

TEST_F(EditorRun, TheOutputFormsShowTheModesAndTheirLayersAndStoreTheChoice) {
    const std::string board = sample_copy("outputcmds");
    int modes = -1, artwork_layers = -1, shown_mode = -1;
    std::vector<std::string> names;
    set_form_test_driver([&](FORM& form) {
        if (std::string(form.template_name) != "OP_METAFILE") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        modes = count_of(form.hwnd, ID_MODE, CB_GETCOUNT);
        shown_mode = count_of(form.hwnd, ID_MODE, CB_GETCURSEL);
        artwork_layers = count_of(form.hwnd, ID_LAYERS, LB_GETCOUNT);
        // The drill plot chosen, then its layers but the first cleared, then OK.
        HWND mode = GetDlgItem(form.hwnd, ID_MODE);
        SendMessage(mode, CB_SETCURSEL, 3, 0);
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ID_MODE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(mode));
        HWND layers = GetDlgItem(form.hwnd, ID_LAYERS);
        for (int i = 0; i < count_of(form.hwnd, ID_LAYERS, LB_GETCOUNT); ++i) {
            char text[64] = "";
            SendMessage(layers, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
            SendMessage(layers, LB_SETSEL, i == 0 ? TRUE : FALSE, i);
        }
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    OUTPUTJOB& job = output_job(OUTPUTKIND::METAFILE);
    job.settings.mode = 0;
    step([] { post_command(0x23); });
    step([] {});
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(modes, 6);
    EXPECT_EQ(shown_mode, 0) << "artwork first";
    EXPECT_EQ(artwork_layers, 23);
    ASSERT_EQ(names.size(), 2u) << "the drill plot's layers";
    EXPECT_EQ(names[0], layer_name(29));
    EXPECT_EQ(job.settings.mode, OUTPUT_DRILL_PLOT) << "stored when the form is accepted";
    EXPECT_EQ(job.settings.layers[29], 1);
    EXPECT_EQ(job.settings.layers[28], 0) << "cleared in the list";
}

TEST_F(EditorRun, TheAboutBoxSumsUpTheDesignAndHelpLeavesTheFolderAlone) {
    std::string about;
    set_form_test_driver([&](FORM& form) {
        if (std::string(form.template_name) == "quor_aif") {
            char text[2048] = "";
            GetDlgItemText(form.hwnd, 101, text, sizeof text);
            about = text;
        }
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    DESIGNSUMMARY empty;
    char before[4096] = "", after[4096] = "";
    std::string printer_title;
    step([&] {
        empty = design_summary();
        EXPECT_EQ(cmd_about(pcb_editor), 1);
        getcwd(before, sizeof before);
        for (uint32_t code : {0xA0u, 0xA1u}) {
            pcb_editor.command = static_cast<int32_t>(code);
            EXPECT_EQ(cmd_help(pcb_editor), 1);
        }
        getcwd(after, sizeof after);
        // The printer information: a viewer titled with the printer, or "Oopps!" without one.
        const size_t viewers = text_viewers.size();
        cmd_printer_capabilities(pcb_editor);
        if (text_viewers.size() == viewers + 1) {
            char title[256] = "";
            GetWindowText(text_viewers.back()->hwnd, title, sizeof title);
            printer_title = title;
            text_viewers.back()->close();
        } else {
            printer_title = ui_hooks()->internal_errors();
        }
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(empty.objects + empty.pins + empty.free_pads + empty.drilled + empty.tracks + empty.unrouted,
              0);
    EXPECT_EQ(empty.track_length, "0");
    EXPECT_EQ(empty.unrouted_length, "0");
    EXPECT_NE(about.find("QUOR\nRelease 6.6, Service Pack 1"), std::string::npos) << about;
    EXPECT_NE(about.find("Components: 0"), std::string::npos) << about;
    EXPECT_NE(about.find("Track length: 0\n"), std::string::npos) << about;
    EXPECT_STREQ(before, after);
    EXPECT_TRUE(printer_title.rfind("Printer Capabilities (", 0) == 0 ||
                printer_title.find("Oopps!") != std::string::npos)
        << printer_title;

    // The sample board's figures.
    const std::string board = sample_copy("about");
    DESIGNSUMMARY sample;
    step([&] { sample = design_summary(); });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_GT(sample.objects, 0);
    EXPECT_GT(sample.pins, 0);
    EXPECT_NE(sample.track_length, "");
}
