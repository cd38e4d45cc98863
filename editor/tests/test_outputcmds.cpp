// The output, help and about commands in the running program: the output set-up form's modes
// and layers filled by the editor and stored on acceptance, the about box's summary of an empty
// design, and the help commands leaving the current folder alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "core/layerset.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/commands.h"
#include "editor/helpcmds.h"
#include "editor/outputcmds.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "forms/static.h"
#include "forms/textviewer.h"
#include "platform/platform_test.h"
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
            RedrawWindow(form.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            platform_test::save_window_image(form.hwnd, artifact("about_box.png"));
            // The fields in reading order, a figure marked with '*' when drawn in its colour.
            for (const char* name : {"TITLE", "RELEASE", "OBJECTS", "LENGTH", "MISSLEN", "MEMORY"}) {
                auto* field = dynamic_cast<STATIC*>(form.control_by_name(name));
                if (field == nullptr) continue;
                char text[256] = "";
                GetWindowText(field->hwnd, text, sizeof text);
                about += std::string(name) + "=" + text + (field->text_colour == 0xC00000 ? "*" : "") + "\n";
            }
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
    EXPECT_NE(
        about.find("TITLE=QUOR\nRELEASE=Release 6.6, Service Pack 1\nOBJECTS=0*\nLENGTH=0*\nMISSLEN=0\n"),
        std::string::npos)
        << about;
    EXPECT_NE(about.find(" KB*\n"), std::string::npos) << "free memory is a figure too: " << about;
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

TEST(OverlayBitmap, ItsSizeIsComputedIn64BitsAndCapped) {
    struct CASE {
        BOX area;
        int rotate;
        int32_t dpi;
        bool made;
        int64_t width, height;
    };
    const int32_t inch = 2540000;
    const CASE cases[] = {
        {BOX::raw(0, 0, 2 * inch, inch), 0, 100, true, 201, 101},
        {BOX::raw(0, 0, 2 * inch, inch), 1, 100, true, 101, 201}, // rotated
        {BOX::raw(-500000000, -500000000, 500000000, 500000000), 0, 600, false, 236221, 236221},
        {BOX::raw(0, 0, 50 * inch, 50 * inch), 0, 600, false, 30001, 30001}, // too many pixels
        {BOX::raw(0, 0, 40 * inch, inch / 10), 0, 600, true, 24001, 61},
        {BOX::empty(), 0, 100, false, 0, 0},
    };
    for (const CASE& c : cases) {
        int64_t w = 0, h = 0;
        EXPECT_EQ(overlay_bitmap_size(c.area, c.rotate, c.dpi, w, h), c.made) << c.width;
        if (c.width != 0) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST_F(EditorRun, TheOverlayBitmapIsWrittenAtTheChosenResolutionOrRefusedWhenTooLarge) {
    const std::string board = sample_copy("overlay");
    const std::string file = artifact("overlay_bitmap.bmp");
    std::remove(file.c_str());
    int round = 0;
    std::string warning;
    set_form_test_driver([&](FORM& form) {
        const std::string name = form.template_name;
        if (name == "ALERTFORM") {
            char text[1024] = "";
            GetDlgItemText(form.hwnd, 101, text, sizeof text);
            warning = text;
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (name != "OP_OVERLAY") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ++round;
        DLGCONTROL* f = form.control_by_name("FILE");
        HWND edit = f != nullptr ? GetDlgItem(f->hwnd, 0x100) : nullptr;
        SetWindowText(edit, round == 1 ? file.c_str() : "");
        // 100 dpi, as the display.
        SendMessage(GetDlgItem(form.hwnd, 0x500), BM_CLICK, 0, 0);
        SendMessage(GetDlgItem(form.hwnd, 0x603), BM_CLICK, 0, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    int64_t want_width = 0, want_height = 0;
    step([&] {
        pcb_editor.output_area = BOX::empty();
        cmd_overlay_bitmap(pcb_editor);
        OUTPUTSETTINGS board_area;
        output_settings_prepare(pcb_editor, board_area);
        overlay_bitmap_size(board_area.area, 0, 100, want_width, want_height);
        // An output area twenty metres square at 100 dpi is too large.
        pcb_editor.output_area = BOX::raw(-1000000000, -1000000000, 1000000000, 1000000000);
        cmd_overlay_bitmap(pcb_editor);
        pcb_editor.output_area = BOX::empty();
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr) << file;
    unsigned char header[54] = {};
    const size_t n = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    ASSERT_EQ(n, sizeof header);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    const int32_t width = header[18] | header[19] << 8 | header[20] << 16 | header[21] << 24;
    EXPECT_GT(want_width, 10);
    EXPECT_NEAR(width, want_width, 2) << "100 dots per inch over the board";
    EXPECT_NE(warning.find("pixels"), std::string::npos) << warning;
}
