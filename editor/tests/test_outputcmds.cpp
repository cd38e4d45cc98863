// The output, help and about commands in the running program: the output set-up form's modes
// and layers filled by the editor and stored on acceptance, the about box's summary of an empty
// design, and the help commands leaving the current folder alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "core/layerset.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/commands.h"
#include "editor/helpcmds.h"
#include "editor/outputcmds.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "forms/form.h"
#include "forms/pagepreview.h"
#include "forms/static.h"
#include "forms/tests/formdriver.h"
#include "forms/textviewer.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace {

// Asks a control for one number with a message that takes no arguments, such as an entry count or
// the current selection. Win32 list and combo boxes answer -1 on error, and the callers' variables
// also start at -1, so a failed query and a form that never opened both fail the checks.
int count_of(HWND form, int id, UINT message) {
    return static_cast<int>(SendMessage(GetDlgItem(form, id), message, 0, 0));
}

} // namespace

// The driver lambda plays the user while the program runs, and the locals it captures are checked
// once run() has returned. It first records what the form opened with, then changes the mode and
// the layer selection and accepts, so that the stored job can be compared with what was chosen.
TEST_F(EditorRun, TheOutputFormsShowTheModesAndTheirLayersAndStoreTheChoice) {
    const std::string board = sample_copy("outputcmds");
    int modes = -1, artwork_layers = -1, shown_mode = -1;
    std::vector<std::string> names;
    set_form_test_driver([&](FORM& form) {
        // Other forms that come up during the run are cancelled, so none of them holds up the
        // program. The cancel is posted rather than sent, which lets this driver return before the
        // form closes.
        if (std::string(form.template_name) != "OP_METAFILE") {
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        modes = count_of(form.hwnd, ID_MODE, CB_GETCOUNT);
        shown_mode = count_of(form.hwnd, ID_MODE, CB_GETCURSEL);
        artwork_layers = count_of(form.hwnd, ID_LAYERS, LB_GETCOUNT);
        // The drill plot chosen, then its layers but the first cleared, then OK.
        HWND mode = GetDlgItem(form.hwnd, ID_MODE);
        // CB_SETCURSEL does not raise CBN_SELCHANGE, so the notification is sent by hand straight
        // after it. Without it the form would not hear of the new mode and the layer list would
        // still show the artwork's 23 entries instead of the drill plot's two.
        SendMessage(mode, CB_SETCURSEL, 3, 0);
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ID_MODE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(mode));
        HWND layers = GetDlgItem(form.hwnd, ID_LAYERS);
        // The list was refilled by the mode change, so its length is asked for again here and not
        // taken from artwork_layers.
        for (int i = 0; i < count_of(form.hwnd, ID_LAYERS, LB_GETCOUNT); ++i) {
            char text[64] = "";
            SendMessage(layers, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
            // For LB_SETSEL the first argument is the state and the second the index. Entry 0 is
            // selected and entry 1 cleared, which later shows up as flag 1 for layer 29 and flag 0
            // for layer 28.
            SendMessage(layers, LB_SETSEL, i == 0 ? TRUE : FALSE, i);
        }
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // The job is held by reference and outlives the form, so the same object shows the stored
    // choice after the run. The mode is set to 0 first so that the form opens on artwork whatever
    // the job held before.
    OUTPUTJOB& job = output_job(OUTPUTKIND::METAFILE);
    job.settings.mode = 0;
    step([] { post_command(0x23); });
    step([] {});
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(modes, 6);
    EXPECT_EQ(shown_mode, 0) << "artwork first";
    EXPECT_EQ(artwork_layers, 23);
    // An assertion rather than an expectation, because names[0] is read next and would be out of
    // bounds if the driver had never filled the list.
    ASSERT_EQ(names.size(), 2u) << "the drill plot's layers";
    EXPECT_EQ(names[0], layer_name(29));
    EXPECT_EQ(job.settings.mode, OUTPUT_DRILL_PLOT) << "stored when the form is accepted";
    EXPECT_EQ(job.settings.layers[29], 1);
    EXPECT_EQ(job.settings.layers[28], 0) << "cleared in the list";
}

// Runs one job twice in the same step, first with an Escape keystroke waiting and then without, so
// the key is the difference between the two results.
TEST_F(EditorRun, EscapeStopsAnOutputRunAndTheUserIsToldTheFileIsIncomplete) {
    const std::string board = sample_copy("outputescape");
    // Puts the plot beside the copied board: a board at /tmp/a/b.x gives /tmp/a/stopped.hgl. This
    // relies on the path containing a '/'.
    const std::string plot = board.substr(0, board.find_last_of('/')) + "/stopped.hgl";
    int made = -1, made_after = -1;
    step([&] {
        OUTPUTJOB& job = output_job(OUTPUTKIND::VECTOR);
        // The job is prepared before the file name is set, so the path assigned on the next line
        // is the one in force when the output runs.
        output_job_prepare(pcb_editor, job, pcb_editor.file_name);
        job.settings.output_file = plot;
        // The key is queued before the output starts and is therefore already waiting when the run
        // looks for input. No timing is involved.
        platform_test::inject_keystroke(VK_ESCAPE);
        made = output_job_run(pcb_editor, job, pcb_editor.file_name, nullptr);
        // The key was taken: the next run goes to its end.
        std::filesystem::remove(plot);
        // The job and the file are as before and no key is waiting, so the result must be 1 where
        // the first run gave 0. Had the Escape stayed queued, this run would be stopped as well.
        made_after = output_job_run(pcb_editor, job, pcb_editor.file_name, nullptr);
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_EQ(made, 0) << "a stopped run is not reported as made";
    // Each matching alert adds 1. The total must be exactly 1: the stopped run tells the user, and
    // the completed run must not repeat it.
    int told = 0;
    for (const std::string& a : alerts)
        told += a.find("The output was stopped before it ended") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(made_after, 1);
}

// Uses two program runs: one without a board for the about box, the help commands and the printer
// information, and a second with the sample board, whose figures must not be empty.
TEST_F(EditorRun, TheAboutBoxSumsUpTheDesignAndHelpLeavesTheFolderAlone) {
    std::string about;
    set_form_test_driver([&](FORM& form) {
        if (std::string(form.template_name) == "quor_aif") {
            // RDW_UPDATENOW paints the form and its children before the call returns, so the saved
            // image shows a finished window.
            RedrawWindow(form.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            platform_test::save_window_image(form.hwnd, artifact("about_box.png"));
            // The fields in reading order, a figure marked with '*' when drawn in its colour.
            for (const char* name : {"TITLE", "RELEASE", "OBJECTS", "LENGTH", "MISSLEN", "MEMORY"}) {
                // The cast gives null both for a name the form lacks and for a control of another
                // type. Such a field is left out of the text, and the comparison with the expected
                // lines then fails and prints what was found.
                auto* field = dynamic_cast<STATIC*>(form.control_by_name(name));
                if (field == nullptr) continue;
                char text[256] = "";
                GetWindowText(field->hwnd, text, sizeof text);
                // Builds one line for each field. OBJECTS showing 0 in colour 0xC00000 becomes
                // "OBJECTS=0*", while MISSLEN showing 0 in another colour becomes "MISSLEN=0".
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
        // The folder is noted just before the help commands and again just after them, so a change
        // made by the about box would not be blamed on help.
        getcwd(before, sizeof before);
        for (uint32_t code : {0xA0u, 0xA1u}) {
            // cmd_help takes no code argument, so the command to carry out is placed in the editor
            // first, as it would be for a dispatched command.
            pcb_editor.command = static_cast<int32_t>(code);
            EXPECT_EQ(cmd_help(pcb_editor), 1);
        }
        getcwd(after, sizeof after);
        // The printer information: a viewer titled with the printer, or "Oopps!" without one.
        const size_t viewers = text_viewers.size();
        cmd_printer_capabilities(pcb_editor);
        // One more viewer than before means that the last in the list is the one just opened. Its
        // title is read before it is closed, since the window is needed for that.
        if (text_viewers.size() == viewers + 1) {
            char title[256] = "";
            GetWindowText(text_viewers.back()->hwnd, title, sizeof title);
            printer_title = title;
            text_viewers.back()->close();
        } else {
            // With no new viewer the outcome is looked for among the reported internal errors
            // instead. Both outcomes are accepted below, as a machine may have no printer.
            printer_title = ui_hooks()->internal_errors();
        }
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    // Adding the six counts lets one comparison cover them: as counts are not negative, a sum of 0
    // means that each is 0.
    EXPECT_EQ(empty.objects + empty.pins + empty.free_pads + empty.drilled + empty.tracks + empty.unrouted,
              0);
    EXPECT_EQ(empty.track_length, "0");
    EXPECT_EQ(empty.unrouted_length, "0");
    // The five lines are searched for as one piece, which checks their order and the stars as
    // well: the object count and the length carry one, the missing length does not.
    EXPECT_NE(
        about.find("TITLE=QUOR\nRELEASE=Release 6.6, Service Pack 1\nOBJECTS=0*\nLENGTH=0*\nMISSLEN=0\n"),
        std::string::npos)
        << about;
    // The amount of memory differs between machines, so only the unit and the star are checked.
    EXPECT_NE(about.find(" KB*\n"), std::string::npos) << "free memory is a figure too: " << about;
    EXPECT_STREQ(before, after);
    // rfind with position 0 can match only at the start, so this asks whether the title begins
    // with the text.
    EXPECT_TRUE(printer_title.rfind("Printer Capabilities (", 0) == 0 ||
                printer_title.find("Oopps!") != std::string::npos)
        << printer_title;

    // The sample board's figures.
    const std::string board = sample_copy("about");
    // The figures are taken in a step because the board named on the command line is loaded by the
    // run.
    DESIGNSUMMARY sample;
    step([&] { sample = design_summary(); });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    EXPECT_GT(sample.objects, 0);
    EXPECT_GT(sample.pins, 0);
    EXPECT_NE(sample.track_length, "");
}

// Each side comes out as extent * dpi / 2540000, rounded down, plus one: two inches at 100 dpi
// give 201. The third row has an extent of 1000000000, and times 600 that is 600000000000, far
// beyond 32 bits, before the division brings it to 236220 and the extra one to 236221.
TEST(OverlayBitmap, ItsSizeIsComputedIn64BitsAndCapped) {
    // One row of the table. A width of 0 marks a row whose size is not compared, as for the empty
    // area, where only the refusal matters.
    struct CASE {
        BOX area;
        int rotate;
        int32_t dpi;
        bool made;
        int64_t width, height;
    };
    // Coordinates count 2540000 to the inch, so 50 inches are 127000000 and still fit the 32-bit
    // corners of a box. It is the later product with the resolution that does not.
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
        // A refused bitmap still has its computed size reported, so w and h are compared for those
        // rows too. The limit is on the number of pixels and not on one side: 24001 by 61 is made
        // although it is long, while 30001 by 30001, about 900 million pixels, is refused.
        if (c.width != 0) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

// Opens the overlay form twice in one step: first for the whole board with a real file name, then
// for an area that is too large and must end in a warning. The file and the warning are examined
// after the run.
TEST_F(EditorRun, TheOverlayBitmapIsWrittenAtTheChosenResolutionOrRefusedWhenTooLarge) {
    const std::string board = sample_copy("overlay");
    const std::string file = artifact("overlay_bitmap.bmp");
    // Clears away a bitmap left by an earlier run, so that opening the file below proves that this
    // run wrote it. It does no harm when there is none.
    std::remove(file.c_str());
    int round = 0;
    std::string warning;
    set_form_test_driver([&](FORM& form) {
        const std::string name = form.template_name;
        // The warning arrives as a form of its own, so its text has to be copied here before it is
        // dismissed.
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
        // FILE is a compound control, and the text goes into its child window 0x100, not into the
        // control itself.
        DLGCONTROL* f = form.control_by_name("FILE");
        HWND edit = f != nullptr ? GetDlgItem(f->hwnd, 0x100) : nullptr;
        // The second round gives no file name, so the refused bitmap has no way to overwrite the
        // file that the first round wrote.
        SetWindowText(edit, round == 1 ? file.c_str() : "");
        // 100 dpi, as the display.
        SendMessage(GetDlgItem(form.hwnd, 0x500), BM_CLICK, 0, 0);
        SendMessage(GetDlgItem(form.hwnd, 0x603), BM_CLICK, 0, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    int64_t want_width = 0, want_height = 0;
    step([&] {
        // An empty output area makes the output cover the board. It is set again at the end of the
        // step, so the huge area does not stay in the editor.
        pcb_editor.output_area = BOX::empty();
        cmd_overlay_bitmap(pcb_editor);
        // The expected size is worked out with the program's own functions, from the area the
        // settings choose for this board, unrotated and at the 100 dpi picked in the form.
        OUTPUTSETTINGS board_area;
        output_settings_prepare(pcb_editor, board_area);
        overlay_bitmap_size(board_area.area, 0, 100, want_width, want_height);
        // An output area twenty metres square at 100 dpi is too large.
        pcb_editor.output_area = BOX::raw(-1000000000, -1000000000, 1000000000, 1000000000);
        // The extent of 2000000000 still fits in 32 bits. At 100 dpi it makes 78741 dots a side,
        // over six thousand million pixels, so this call must warn.
        cmd_overlay_bitmap(pcb_editor);
        pcb_editor.output_area = BOX::empty();
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr) << file;
    // 54 bytes are the 14-byte file header of a BMP followed by its 40-byte information header.
    unsigned char header[54] = {};
    const size_t n = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    ASSERT_EQ(n, sizeof header);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    // The width is stored at offset 18, lowest byte first: the bytes C9 00 00 00 would read as
    // 201.
    const int32_t width = header[18] | header[19] << 8 | header[20] << 16 | header[21] << 24;
    // Guards the next comparison: if the expected width were 0, a nearly empty bitmap would pass
    // within the tolerance of 2.
    EXPECT_GT(want_width, 10);
    EXPECT_NEAR(width, want_width, 2) << "100 dots per inch over the board";
    EXPECT_NE(warning.find("pixels"), std::string::npos) << warning;
}

namespace {

// The pixels of a bitmap, top row first, in 0xRRGGBB.
std::vector<uint32_t> pixels_of(HBITMAP bitmap, int& width, int& height) {
    // Returns an empty vector for a null handle or a failed query, with both sizes 0. If the copy
    // of the rows fails the vector is empty too, but the sizes are already set.
    BITMAP bm{};
    width = height = 0;
    if (bitmap == nullptr || GetObject(bitmap, sizeof bm, &bm) == 0) return {};
    width = bm.bmWidth;
    height = bm.bmHeight;
    // At 32 bits a pixel the rows of a DIB need no padding, so width * height values hold the
    // picture exactly.
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for the top row first. A positive one would give the rows
    // from the bottom up.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS) != height)
        return {};
    // The top byte of a 32-bit pixel carries no colour. It is cleared so that pixels can be
    // compared with 0xFFFFFF and with those of another picture.
    for (uint32_t& p : out)
        p &= 0xFFFFFF;
    return out;
}

// With white as the colour this measures how much has been drawn on the page.
size_t count_not(const std::vector<uint32_t>& pixels, uint32_t colour) {
    return static_cast<size_t>(
        std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != colour; }));
}

// What the print form's preview showed at one moment.
struct SHOWN {
    // Holds a copy of the pixels and not the bitmap handle, because later changes in the form
    // redraw the preview while the earlier states are still to be compared.
    bool has_image = false;
    PREVIEWPLACE image;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

SHOWN shown_by(PAGEPREVIEW& preview) {
    SHOWN s;
    s.has_image = preview.image() != nullptr;
    s.image = PREVIEWPLACE{preview.image_x, preview.image_y, preview.image_width, preview.image_height};
    s.pixels = pixels_of(preview.image(), s.width, s.height);
    return s;
}

// The timer callback below is a plain function pointer and cannot capture anything. The steps,
// which capture the test's locals, are therefore kept here, and the form in the pointer beneath,
// where the callback can reach both.
std::function<void(FORM&)>& print_form_steps() {
    static std::function<void(FORM&)> steps;
    return steps;
}
FORM* print_form = nullptr;

} // namespace

// Waits until the print form is on screen, then drives it from a timer: the preview request is
// made directly twice, then the controls are clicked one after another with a snapshot after each
// change. The measurements are compared once the program has ended.
TEST_F(EditorRun, ThePrintFormShowsTheBoardOnThePageAsTheSettingsSay) {
    const std::string board = sample_copy("printpreview");
    platform_test::TESTPRINTER printer;
    printer.name = "Office";
    printer.dpi = 300;
    // At 300 dpi a margin of 5 mm is about 59 dots. The checks below use the margin the preview
    // reports, so they do not depend on how it is rounded.
    printer.marginMM = 5;
    printer.isDefault = true;
    platform_test::set_printers({printer});
    printer_setup_free();
    OUTPUTJOB& job = output_job(OUTPUTKIND::PRINT);
    // The job outlives a single test, so it is reset to its defaults to make the form open at 1:1,
    // unmirrored and unrotated.
    job = OUTPUTJOB{};

    int answered = -1;
    OUTPUTPREVIEW direct, mirrored_direct;
    std::vector<uint32_t> direct_pixels, mirrored_pixels;
    int direct_w = 0, direct_h = 0, mirrored_w = 0, mirrored_h = 0;
    SHOWN first, mirrored, turned, doubled, fitted;
    int32_t paper_width = 0, paper_height = 0, margin = 0;
    LRESULT portrait_icon = 0, landscape_icon = 0;
    bool turned_paper = false;
    print_form_steps() = [&](FORM& form) {
        auto* preview = dynamic_cast<PAGEPREVIEW*>(form.control_by_name("PREVIEW"));
        OUTPUTSETUP* setup = output_setup_of(&form);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(setup, nullptr);
        // Paper size and margin are read before the orientation is switched, so the checks below
        // work with the portrait values.
        paper_width = preview->paper_width;
        paper_height = preview->paper_height;
        margin = preview->margin_left;
        RedrawWindow(form.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        platform_test::save_window_image(form.hwnd, artifact("print_preview.png"));
        first = shown_by(*preview);

        // The request itself: the board drawn at the page's scale, and drawn again mirrored.
        direct = setup->preview_request();
        // Calls the drawing callback itself, without going through the form. The request is passed
        // by address and comes back with its picture, a bitmap which this code then has to delete
        // after copying the pixels.
        answered = output_form_callback(&form, OUTPUT_PREVIEW_MESSAGE, 0, reinterpret_cast<LPARAM>(&direct));
        direct_pixels = pixels_of(direct.picture, direct_w, direct_h);
        if (direct.picture != nullptr) DeleteObject(direct.picture);
        setup->settings().mirror = 1;
        mirrored_direct = setup->preview_request();
        output_form_callback(&form, OUTPUT_PREVIEW_MESSAGE, 0, reinterpret_cast<LPARAM>(&mirrored_direct));
        mirrored_pixels = pixels_of(mirrored_direct.picture, mirrored_w, mirrored_h);
        if (mirrored_direct.picture != nullptr) DeleteObject(mirrored_direct.picture);
        // The mirror is switched off again before the clicks that follow, so they start from the
        // same state as the first snapshot.
        setup->settings().mirror = 0;

        // The user's changes redraw the preview: mirror, rotation, then 2:1, then fit to the page.
        SendMessage(GetDlgItem(form.hwnd, ID_REFLECTION), BM_CLICK, 0, 0);
        // BM_CLICK is sent and not posted, so the form has dealt with the change by the time the
        // preview is read. The second click then undoes the mirror, which leaves the rotation to
        // be seen on its own.
        mirrored = shown_by(*preview);
        SendMessage(GetDlgItem(form.hwnd, ID_REFLECTION), BM_CLICK, 0, 0);
        SendMessage(GetDlgItem(form.hwnd, ID_ROTATION), BM_CLICK, 0, 0);
        turned = shown_by(*preview);
        SendMessage(GetDlgItem(form.hwnd, ID_ROTATION), BM_CLICK, 0, 0);
        HWND scale = GetDlgItem(form.hwnd, ID_SCALE);
        // Entry 3 is 2:1. As with any combo box, setting the selection in code sends no
        // notification, so the change is announced separately.
        SendMessage(scale, CB_SETCURSEL, 3, 0);
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ID_SCALE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(scale));
        doubled = shown_by(*preview);
        SendMessage(scale, CB_SETCURSEL, SCALE_FIT_PAGE, 0);
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ID_SCALE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(scale));
        fitted = shown_by(*preview);
        RedrawWindow(form.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        platform_test::save_window_image(form.hwnd, artifact("print_preview_fitted.png"));
        // Landscape: the paper and its icon turn.
        HWND icon = GetDlgItem(form.hwnd, ID_PAGEICON);
        // The icon handle is read before and after the click, and two different handles show that
        // the page icon was exchanged.
        portrait_icon = SendMessage(icon, STM_GETICON, 0, 0);
        SendMessage(GetDlgItem(form.hwnd, ID_ORIENTATION), BM_CLICK, 0, 0);
        landscape_icon = SendMessage(icon, STM_GETICON, 0, 0);
        turned_paper = preview->paper_width > preview->paper_height;
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    };
    on_form = [](FORM& form) {
        if (std::string(form.template_name) != "OP_PRINT") return false;
        print_form = &form;
        // Once the form is up and painted (timers come after the posted input).
        SetTimer(form.hwnd, 9, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
            // A Win32 timer repeats until it is killed. Stopping it first makes the steps run
            // once, even if messages are handled while they work.
            KillTimer(h, id);
            print_form_steps()(*print_form);
        });
        return true;
    };
    step([] { post_command(0x20); });
    step([] {});
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
    printer_setup_free();
    platform_test::set_printers({});
    // The stored steps refer to this test's locals, so they are dropped before those go out of
    // scope.
    print_form_steps() = nullptr;

    bool told = false;
    for (const std::string& a : alerts)
        told = told || a.find("The preview shows the board on the page") != std::string::npos;
    EXPECT_TRUE(told) << "the preview is explained when the form opens";

    // The answer: a picture the size of the board at 50 pixels an inch, with the board on it.
    EXPECT_EQ(answered, 1);
    EXPECT_GT(direct.drawn_width, 10);
    EXPECT_GT(direct.drawn_height, 10);
    EXPECT_EQ(direct_w, direct.picture_width);
    EXPECT_EQ(direct_h, direct.picture_height);
    // Converts printer dots to preview pixels. Paper 2480 dots wide with margins of 59 leaves
    // 2362, and 2362 * 50 / 300 gives 393.
    EXPECT_EQ(direct.width, (paper_width - 2 * margin) * 50 / 300) << "the printable page at 50 dpi";
    // More than a fiftieth of the pixels must differ from white, so a blank picture or a few stray
    // dots do not pass.
    EXPECT_GT(count_not(direct_pixels, 0xFFFFFF), direct_pixels.size() / 50) << "the board is drawn";
    EXPECT_EQ(mirrored_w, direct_w);
    EXPECT_NE(mirrored_pixels, direct_pixels) << "the mirror is drawn";

    // On the page: the board at 1:1 in printer dots, in the middle of the paper.
    ASSERT_TRUE(first.has_image);
    // One preview pixel stands for 300 / 50 = 6 printer dots, which is also the tolerance allowed
    // here.
    EXPECT_NEAR(first.image.width, direct.drawn_width * 300 / 50, 6);
    EXPECT_NEAR(first.image.x + first.image.width / 2, paper_width / 2, 2);
    EXPECT_NEAR(first.image.y + first.image.height / 2, paper_height / 2, 2);
    EXPECT_GT(count_not(first.pixels, 0xFFFFFF), first.pixels.size() / 50);
    EXPECT_NE(mirrored.pixels, first.pixels) << "the preview follows the mirror";
    EXPECT_EQ(mirrored.image.width, first.image.width);
    // A quarter turn exchanges the sides, so the turned width is compared with the first height
    // and the other way round.
    EXPECT_NEAR(turned.image.width, first.image.height, 2) << "the rotation";
    EXPECT_NEAR(turned.image.height, first.image.width, 2);
    EXPECT_NEAR(doubled.image.width, 2 * first.image.width, 2) << "and the scale";
    // Fitted: the board fills the printable area along one side.
    const bool fills_width = std::abs(fitted.image.width - (paper_width - 2 * margin)) <= 2;
    const bool fills_height = std::abs(fitted.image.height - (paper_height - 2 * margin)) <= 2;
    // Either side may be the one that fills, since the board keeps its proportions and the shape
    // of the sample decides which limit is met first.
    EXPECT_TRUE(fills_width || fills_height) << fitted.image.width << " x " << fitted.image.height;
    EXPECT_NE(portrait_icon, 0);
    EXPECT_NE(landscape_icon, 0);
    EXPECT_NE(landscape_icon, portrait_icon);
    EXPECT_TRUE(turned_paper);
    EXPECT_EQ(job.settings.mirror, 0) << "nothing stored when cancelled";
}

namespace {

// A set-up form whose layers are a run of check boxes: Top Copper (the first, 1STLAYER),
// Bottom Copper, Top Silk and the Board Edge by the low bytes of their ids, with All and None.
const char* const layer_run_template = R"(
dialog TO_LAYERRUN
    rect 0 0 200 120
    caption "0,A,Layers"
    font 8 "MS Sans Serif"
    control 768 BUTTON "\x95=1STLAYER,,0,-,?" 6 6 90 10 style BS_AUTOCHECKBOX | WS_TABSTOP
    control 783 BUTTON "\x95=L15,,0,-,?" 6 18 90 10 style BS_AUTOCHECKBOX | WS_TABSTOP
    control 784 BUTTON "\x95=L16,,0,-,?" 6 30 90 10 style BS_AUTOCHECKBOX | WS_TABSTOP
    control 796 BUTTON "\x95=L28,,0,-,?" 6 42 90 10 style BS_AUTOCHECKBOX | WS_TABSTOP
    control 162 BUTTON "\x80&All" 110 6 40 14 style WS_TABSTOP
    control 163 BUTTON "\x80&None" 110 24 40 14 style WS_TABSTOP
    control 1 BUTTON "\x80OK" 90 100 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "\x80Cancel" 145 100 50 14 style WS_TABSTOP
end
)";

} // namespace

// Runs the set-up form by itself on a small template, without starting the editor. The low byte of
// a check box id is its layer: 783 is 0x30F, so it stands for layer 15, and 796 is 0x31C, layer
// 28.
TEST(OutputFormLayerRun, TheRunIsLabelledAndBoundToTheLayerFlagsAndAllOrNoneSetsIt) {
    ASSERT_TRUE(forms_ui_started());
    static HMODULE library = test_library("outputlayerrun.DLL", layer_run_template);
    ASSERT_NE(library, nullptr);
    // The string table's module is shared by the process, so the earlier one is remembered and put
    // back after the form has closed.
    HMODULE old_module = strtable_module();
    strtable_set_module(library);
    const int ids[] = {768, 783, 784, 796};
    const int layers[] = {0, 15, 16, 28};

    OUTPUTJOB job;
    job.kind = OUTPUTKIND::BITMAP;
    job.settings.mode = OUTPUT_ARTWORK;
    // Two of the four boxes start set, at the two ends of the run, so the first reading must be 1,
    // 0, 0, 1.
    job.settings.layers[0] = job.settings.layers[28] = 1;
    job.settings.layers[5] = 1; // no box: left alone
    std::vector<std::string> labels;
    std::vector<int> shown, after_none, after_all;
    bool open_after_buttons = false;
    when_form_shown([&](FORM& form) {
        // Reads the four boxes in the order of ids, so each reading can be compared with a plain
        // list.
        const auto states = [&] {
            std::vector<int> v;
            for (int id : ids)
                v.push_back(static_cast<int>(SendMessage(GetDlgItem(form.hwnd, id), BM_GETCHECK, 0, 0)));
            return v;
        };
        for (int id : ids) {
            char text[64] = "";
            GetWindowText(GetDlgItem(form.hwnd, id), text, sizeof text);
            labels.push_back(text);
        }
        shown = states();
        SendMessage(GetDlgItem(form.hwnd, 163), BM_CLICK, 0, 0);
        after_none = states();
        SendMessage(GetDlgItem(form.hwnd, 162), BM_CLICK, 0, 0);
        after_all = states();
        open_after_buttons = IsWindowVisible(form.hwnd) != FALSE;
        // One box is cleared after All, so the stored flags must be 1, 0, 1, 1. That tells a
        // stored form apart from one that merely sets everything.
        SendMessage(GetDlgItem(form.hwnd, 783), BM_CLICK, 0, 0); // Bottom Copper off again
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    OUTPUTSETUPARGS args;
    args.job = &job;
    args.template_name = "TO_LAYERRUN";
    args.render = output_form_callback;
    // Returns when the form has closed, so the local job and arguments live long enough for it.
    const int accepted = output_setup_run(args);
    // The driver refers to locals of this test and must not be called for a form opened later.
    set_form_test_driver(nullptr);
    strtable_set_module(old_module);

    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(labels.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(labels[i], layer_name(layers[i])) << "by the id's low byte";
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 1})) << "the settings' flags";
    EXPECT_EQ(after_none, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(after_all, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(open_after_buttons) << "the buttons do not close the form";
    EXPECT_EQ(job.settings.layers[0], 1);
    EXPECT_EQ(job.settings.layers[15], 0);
    EXPECT_EQ(job.settings.layers[16], 1);
    EXPECT_EQ(job.settings.layers[28], 1);
    // Layer 5 has no check box, so None, All and OK must all pass over its flag.
    EXPECT_EQ(job.settings.layers[5], 1);
}
