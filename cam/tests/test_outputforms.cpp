// The output commands with their forms, driven as a user would: the print form shows the printer,
// takes landscape, fit to page and a file and prints the board into it; a cancelled form writes
// nothing; the render callback hears the form's start and the editor's controls; the context
// menu asks before it always offers colour; the cancel box stops a print job; the DXF import's
// form; the printer set-up command with and without the program's dialogue hook. Pictures of
// the forms go under build/artifacts/cam/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cam/dxfconvert.h"
#include "cam/dxfimport.h"
#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "cam/tests/cadcamboard.h"
#include "core/registry.h"
#include "forms/alert.h"
#include "forms/commdlghook.h"
#include "forms/form.h"
#include "forms/pagepreview.h"
#include "forms/tests/formdriver.h"
#include "forms/toolkit.h"
#include "layout/gpolyline.h"
#include "layout/graphicobject.h"
#include "layout/objectlist.h"
#include "platform/commdlg.h"
#include "platform/msgbox.h"
#include "platform/platform_test.h"
#include "platform/winbase.h"
#include "platform/winctl.h"

namespace {

// What the editor's render callback heard.
std::vector<std::pair<UINT, WPARAM>>& heard() {
    static std::vector<std::pair<UINT, WPARAM>> h;
    return h;
}
// The answer render gives to DM_BUTTON, and to no other message. SetUp puts it back to 0; the
// cancelled form's test sets 2.
int render_answer = 0;
// While this is false a preview request falls through render and gets 0, so the form receives no
// picture from it.
bool render_draws = false;

// Plays the editor's part for the forms. Each message is logged before it is handled, so heard()
// keeps the true order, even of messages that are answered with 0.
int render(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    heard().emplace_back(message, wparam);
    // A board of 2 by 1 inches at the preview's scale, when asked to draw one.
    if (message == OUTPUT_PREVIEW_MESSAGE && render_draws) {
        // The result goes back through the structure behind lparam. A scale of 100 gives a bitmap
        // of 200 by 100 pixels; it is left to the receiver and not deleted here.
        auto* request = reinterpret_cast<OUTPUTPREVIEW*>(lparam);
        HDC screen = GetDC(nullptr);
        request->picture = CreateCompatibleBitmap(screen, 2 * request->scale, request->scale);
        ReleaseDC(nullptr, screen);
        request->picture_width = request->drawn_width = 2 * request->scale;
        request->picture_height = request->drawn_height = request->scale;
        return 1;
    }
    // The editor fills its own controls at the start.
    if (message == DM_INITIALISE && form->hwnd != nullptr)
        if (HWND mode = GetDlgItem(form->hwnd, ID_MODE)) {
            // The order of these two strings matters: on DM_UPDATEARGS index 1 is read as the
            // drill plot and any other index as artwork.
            SendMessage(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Artwork"));
            SendMessage(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Drill plot"));
            SendMessage(mode, CB_SETCURSEL, 0, 0);
        }
    // It stores its mode on OK.
    if (message == DM_UPDATEARGS)
        if (OUTPUTSETUP* setup = output_setup_of(form))
            setup->settings().mode = SendMessage(GetDlgItem(form->hwnd, ID_MODE), CB_GETCURSEL, 0, 0) == 1
                                         ? OUTPUT_DRILL_PLOT
                                         : OUTPUT_ARTWORK;
    return message == DM_BUTTON ? render_answer : 0;
}

// The click is posted, not sent, so it is handled only when the form's message loop reaches it, in
// turn with the other posted steps.
void click(FORM& form, int id) {
    PostMessage(GetDlgItem(form.hwnd, id), BM_CLICK, 0, 0);
}

// CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification is posted by hand. The
// selection itself changes at once, ahead of any step still waiting in the queue.
void choose(FORM& form, int id, int index) {
    HWND combo = GetDlgItem(form.hwnd, id);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The steps run once the form has been shown and painted (timers come after the input): its
// picture is saved under the name first.
std::function<void(HWND)>& later() {
    // Static because a timer procedure cannot carry captures. There is room for one set of steps,
    // and a second call of after_painting replaces the first.
    static std::function<void(HWND)> steps;
    return steps;
}
void after_painting(FORM& form, const std::string& picture, std::function<void(HWND)> steps) {
    static std::string path;
    path = artifact(picture);
    later() = std::move(steps);
    SetTimer(form.hwnd, 9, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed; without this the picture and the steps could run
        // again at a later tick.
        KillTimer(h, id);
        EXPECT_TRUE(platform_test::save_window_image(h, path));
        later()(h);
    });
}

// Text longer than 255 characters is cut; the buffer starts empty, so a control without text gives
// an empty string.
std::string text_of(FORM& form, int id) {
    char text[256] = "";
    GetWindowText(GetDlgItem(form.hwnd, id), text, sizeof text);
    return text;
}

} // namespace

// Gives each test the sample board, a settings file in a scratch folder, one default printer and
// fresh jobs. Message boxes are collected in boxes_ and answered, so none waits for a user.
class OUTPUTFORMS : public SAMPLEBOARD {
protected:
    void SetUp() override {
        SAMPLEBOARD::SetUp();
        ASSERT_TRUE(forms_ui_started());
        folder_ = scratch_folder("outputforms");
        registry_open_file((folder_ + "/QUOR.DAT").c_str());
        // The print form's word about its preview, hidden as the user may hide it.
        settings_set_int(HIDDEN_MESSAGES, "0000F211", 0);
        platform_test::TESTPRINTER p;
        p.name = "Office";
        p.dpi = 300;
        p.marginMM = 5;
        p.isDefault = true;
        platform_test::set_printers({p});
        platform_test::set_print_folder(folder_);
        // Drops the printer set-up an earlier test may have left, so that the next use starts from
        // the printer list just installed.
        printer_setup_free();
        // The jobs are shared by the whole program and outlive a test; without the reset a scale
        // or file name from one test would show up in the next form.
        for (OUTPUTKIND k : {OUTPUTKIND::PRINT, OUTPUTKIND::BITMAP, OUTPUTKIND::EPS})
            output_job(k) = OUTPUTJOB{};
        heard().clear();
        render_answer = 0;
        render_draws = false;
        old_boxes_ = set_message_box_hook([this](HWND, const char* text, const char* caption, UINT) {
            boxes_.push_back(std::string(caption) + "|" + text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The drivers capture local variables of the test by reference. Those are gone by now, so
        // the driver must be removed before any messages are pumped.
        set_form_test_driver(nullptr);
        set_message_box_hook(old_boxes_);
        platform_test::pump_messages();
        printer_setup_free();
        platform_test::set_printers({});
        registry_close();
        SAMPLEBOARD::TearDown();
    }
    std::string folder_;
    std::vector<std::string> boxes_;
    MESSAGEBOXHOOK old_boxes_;
};

TEST_F(OUTPUTFORMS, ThePrintFormShowsThePrinterAndPrintsWhatTheUserChose) {
    const std::string pdf = artifact("form_print.pdf");
    // An old file from an earlier run would satisfy the check at the end even if nothing were
    // printed.
    std::filesystem::remove(pdf);
    editor.chosen = pdf; // the file the user picks with the name button
    std::string printer_line, info_line;
    // Capturing locals by reference works because output_print runs the form to its end before it
    // returns.
    set_form_test_driver([&](FORM& form) {
        printer_line = text_of(form, ID_PRINTERNAME);
        info_line = text_of(form, ID_PRINTERINFO);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form.hwnd, ID_ONLYSHRINK))) << "1:1 at first";
        // The steps run from the timer after this driver has returned, so they keep the form's
        // address by value; the form is still open then.
        FORM* f = &form;
        after_painting(form, "form_print.png", [f](HWND h) {
            click(*f, ID_ORIENTATION);
            choose(*f, ID_SCALE, SCALE_FIT_PAGE);
            // This box is disabled when the form opens at 1:1. Its click has to stand behind the
            // scale's notification in the queue, which is what enables it.
            click(*f, ID_ONLYSHRINK);
            PostMessage(h, WM_COMMAND, MAKEWPARAM(BUTTON_FILE_NAME, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(h, BUTTON_FILE_NAME)));
            click(*f, ID_TOFILECBOX);
            // OK is posted last, so every step above has been handled before the form stores its
            // settings and closes.
            PostMessage(h, WM_COMMAND, IDOK, 0);
        });
    });
    output_print(editor, editor.file_name, render);
    EXPECT_EQ(printer_line, "Office");
    EXPECT_EQ(info_line, "(Colour bitmap device).");
    const OUTPUTSETTINGS& s = output_job(OUTPUTKIND::PRINT).settings;
    EXPECT_EQ(s.scale_index, SCALE_FIT_PAGE);
    EXPECT_EQ(s.only_shrink, 1);
    EXPECT_EQ(s.to_file, 1);
    EXPECT_EQ(s.output_file, pdf);
    // The user moved nothing in the preview, yet OK stores a centre all the same.
    EXPECT_EQ(s.has_preview_centre, 1);
    EXPECT_EQ(s.mode, OUTPUT_ARTWORK) << "stored by the editor's callback";
    DEVMODE m{};
    // The orientation is not among the job's settings; it is kept in the printer's own mode block,
    // so it is read from there.
    ASSERT_TRUE(mode_of_block(printer_mode_block, m));
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "printed into the file chosen";
    // The render callback heard the start.
    ASSERT_FALSE(heard().empty());
    EXPECT_EQ(heard().front().first, DM_INITIALISE);
}

TEST_F(OUTPUTFORMS, TheBoardPlacedInThePreviewIsWhereThePrintCentresIt) {
    render_draws = true;
    PREVIEWPLACE shown, placed;
    int32_t left_margin = -1, top_margin = -1;
    set_form_test_driver([&](FORM& form) {
        auto* preview = dynamic_cast<PAGEPREVIEW*>(form.control_by_name("PREVIEW"));
        ASSERT_NE(preview, nullptr);
        // Copied before the menu commands, which move the image in place.
        shown = PREVIEWPLACE{preview->image_x, preview->image_y, preview->image_width, preview->image_height};
        // The user aligns the board to the top left margins from the preview's menu.
        preview->command(PREVIEW_TO_LEFT);
        preview->command(PREVIEW_TO_TOP);
        placed =
            PREVIEWPLACE{preview->image_x, preview->image_y, preview->image_width, preview->image_height};
        left_margin = preview->margin_left;
        top_margin = preview->margin_top;
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    output_print(editor, editor.file_name, render);
    // 2 by 1 inches at the printer's 300 dots per inch, first in the middle of the paper.
    EXPECT_EQ(shown.width, 600);
    EXPECT_EQ(shown.height, 300);
    // A4 is 210 mm wide, and 210 / 25.4 * 300 gives 2480 dots. The middle is 1240, so a board 600
    // dots wide starts near 940.
    EXPECT_NEAR(shown.x + shown.width / 2, 2480 / 2, 1);
    EXPECT_EQ(placed.x, left_margin);
    EXPECT_EQ(placed.y, top_margin);
    const OUTPUTSETTINGS& s = output_job(OUTPUTKIND::PRINT).settings;
    EXPECT_EQ(s.has_preview_centre, 1);
    // With the board's corner on the margins its middle lies at half its size, 600 / 2 and 300 /
    // 2. The unprintable 5 mm, about 59 dots, is not counted.
    EXPECT_EQ(s.preview_centre, (POINT{300, 150})) << "from the printable area's top left";
}

TEST_F(OUTPUTFORMS, ACancelledFormWritesNothingAndTheEditorsControlsGoToItsCallback) {
    render_answer = 2; // the editor takes the change itself
    set_form_test_driver([&](FORM& form) {
        // Two entries already at this point show that the callback's DM_INITIALISE comes before
        // the driver is called.
        EXPECT_EQ(SendMessage(GetDlgItem(form.hwnd, ID_MODE), CB_GETCOUNT, 0, 0), 2)
            << "filled by the editor";
        choose(form, ID_SCALE, 3);
        choose(form, ID_MODE, 1);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    output_bitmap(editor, editor.file_name, render);
    bool mode_heard = false;
    // The whole log is searched, since the callback hears other messages before and after the
    // mode's change.
    for (const auto& [message, id] : heard())
        mode_heard = mode_heard || (message == DM_BUTTON && id == static_cast<WPARAM>(ID_MODE));
    EXPECT_TRUE(mode_heard);
    EXPECT_EQ(output_job(OUTPUTKIND::BITMAP).settings.scale_index, 1) << "nothing stored when cancelled";
    EXPECT_FALSE(std::filesystem::exists("/designs/Sample.BMP"));
}

TEST_F(OUTPUTFORMS, TheExportFormTakesItsTitleAndItsFile) {
    const std::string eps = artifact("form_export.eps");
    std::filesystem::remove(eps);
    editor.chosen = eps;
    std::string title;
    set_form_test_driver([&](FORM& form) {
        char text[64] = "";
        GetWindowText(form.hwnd, text, sizeof text);
        title = text;
        FORM* f = &form;
        after_painting(form, "form_export.png", [f](HWND h) {
            choose(*f, ID_MODE, 1); // a drill plot
            PostMessage(h, WM_COMMAND, MAKEWPARAM(BUTTON_FILE, BN_CLICKED), 0);
            PostMessage(h, WM_COMMAND, IDOK, 0);
        });
    });
    output_eps(editor, editor.file_name, prologue_folder().c_str(), render);
    EXPECT_EQ(title, "Export Postscript");
    EXPECT_TRUE(std::filesystem::exists(eps));
    // Index 1 chosen above is still selected when DM_UPDATEARGS arrives, and render turns it into
    // OUTPUT_DRILL_PLOT.
    EXPECT_EQ(output_job(OUTPUTKIND::EPS).settings.mode, OUTPUT_DRILL_PLOT)
        << "the editor's choice, stored on OK";
}

TEST_F(OUTPUTFORMS, TheContextMenuAsksBeforeColourIsAlwaysOffered) {
    editor.answer = true;
    set_form_test_driver([&](FORM& form) {
        // The menu's choice is posted directly, without opening the menu. It stands ahead of OK,
        // so the question is asked while the form is still open.
        PostMessage(form.hwnd, 0x73A, 0, MENU_ALWAYS_COLOUR);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    const OUTPUTJOB before = output_job(OUTPUTKIND::PRINT);
    output_print(editor, editor.file_name, render);
    ASSERT_EQ(editor.questions.size(), 1u);
    EXPECT_EQ(settings_get_bool(nullptr, ALWAYS_COLOUR_SETTING, 0), 1);
    (void)before;
}

TEST_F(OUTPUTFORMS, TheCancelBoxStopsAPrintJob) {
    // This flag is global and printcbf answers FALSE while it is set, so it is cleared both before
    // the test and after it.
    print_cancelled = 0;
    open_print_cancel_box("Printing QUOR - Sample");
    // Its button, as the user presses it.
    platform_test::pump_messages();
    // The window is found by its fixed title; the text given on opening appears in the label
    // inside it.
    HWND box = FindWindow(nullptr, "Printing");
    ASSERT_NE(box, nullptr) << "the box is shown";
    char text[128] = "";
    GetWindowText(GetDlgItem(box, ID_CANCEL_TEXT), text, sizeof text);
    EXPECT_STREQ(text, "Printing QUOR - Sample");
    platform_test::save_window_image(box, artifact("form_cancel_box.png"));
    PostMessage(box, WM_COMMAND, IDCANCEL, 0);
    // Nothing has read the queue since the button was posted, so printcbf must pump messages
    // itself. Code 0 reports no spooler error, which leaves the cancel as the only cause of FALSE.
    EXPECT_EQ(printcbf(nullptr, 0), FALSE) << "the next call stops the job";
    close_print_cancel_box();
    print_cancelled = 0;
}

namespace {
// A user who picks the drawing and places it where it is offered.
class DXFUSER : public LAYOUTHOOKS {
public:
    // Installs itself for its own lifetime and keeps the former hooks for the destructor, so the
    // object must live until the import has finished.
    DXFUSER() : old_(set_layout_hooks(this)) {}
    ~DXFUSER() override { set_layout_hooks(old_); }
    // An empty name answers false, as a user who cancels the file dialogue.
    bool choose_file(int, const char*, const char*, char* path, int size, int*) override {
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        return !chosen.empty();
    }
    // Records the outline and accepts it with no offset, so the drawing stays where it was
    // offered.
    int block_drag(const BOX& outline, POINT& offset) override {
        offered = outline;
        offset = {0, 0};
        return 1;
    }
    std::string chosen;
    // The test measures its width: 70 thou of the drawing times 90.9091 is about 6364 thou, at
    // 2540 units a thou.
    BOX offered = BOX::empty();

private:
    LAYOUTHOOKS* old_;
};
} // namespace

TEST_F(OUTPUTFORMS, TheDxfImportFormChoosesLayersArcsAsLinesAndTheFitScale) {
    // Clears the sample board, so that the polylines counted at the end can only come from the
    // import.
    reset_design();
    register_dxf_converter();
    dxf_import_log_path() = folder_ + "/VECTORIMP.LOG";
    DXFUSER user;
    user.chosen = artifact("form_drawing.dxf");
    ASSERT_EQ(
        run_tool({system_python(), QUOR_SOURCE_DIR "/cam/tests/data/make_drawing.py", user.chosen, "R2010"},
                 folder_)
            .code,
        0);
    // Both start as true, the wrong answer, so the test fails if the steps never run.
    bool ok_without_layers = true, tolerance_at_first = true;
    std::string fitted;
    set_form_test_driver([&](FORM& form) {
        FORM* f = &form;
        after_painting(form, "form_dxf_import.png", [&, f](HWND h) {
            // No layer: no OK. Then HOLES alone, arcs as lines, the fit scale.
            SendMessage(h, WM_COMMAND, MAKEWPARAM(BUTTON_DXF_NONE, BN_CLICKED), 0);
            // The None button's command was sent, not posted, so its effect can be read at once.
            ok_without_layers = IsWindowEnabled(GetDlgItem(h, IDOK)) != 0;
            tolerance_at_first = IsWindowEnabled(GetDlgItem(h, ID_DXF_ARCTOL)) != 0;
            HWND list = GetDlgItem(h, ID_DXF_LAYERS);
            const LRESULT holes = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>("HOLES"));
            SendMessage(list, LB_SETSEL, TRUE, holes);
            // LB_SETSEL does not notify the parent, so the form is told by hand that the selection
            // changed.
            SendMessage(h, WM_COMMAND, MAKEWPARAM(ID_DXF_LAYERS, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list));
            // This click is posted while the fit command below is sent, so the fit is worked out
            // first; the click is still handled before OK.
            click(*f, ID_DXF_LINARCS);
            SendMessage(h, WM_COMMAND, MAKEWPARAM(BUTTON_DXF_FIT, BN_CLICKED), 0);
            char text[64] = "";
            GetWindowText(GetDlgItem(h, ID_DXF_SCALE), text, sizeof text);
            fitted = text;
            PostMessage(h, WM_COMMAND, IDOK, 0);
        });
    });
    EXPECT_EQ(dxf_file_import(editor), 1);
    EXPECT_FALSE(ok_without_layers);
    EXPECT_FALSE(tolerance_at_first);
    EXPECT_EQ(fitted, "90.9091") << "10000 thou over the drawing's 110";
    // Four rings of chords, 90.9 times their size: the holes' 5 thou become 454.5.
    int rings = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* g = dynamic_cast<GRAPHICOBJECT*>(o))
            rings += dynamic_cast<GPOLYLINE*>(g->primitive) != nullptr;
    EXPECT_EQ(rings, 4);
    // The outline the user places: the holes from 15 to 85 thou of the drawing, snapped out to the grid.
    EXPECT_NEAR(user.offered.x2 - user.offered.x1, (85 - 15) * 90.9091 * 2540, 254000);
    register_converter("vectorimp", nullptr);
}

TEST_F(OUTPUTFORMS, ThePrinterSetUpCommandKeepsAndStoresThePrinterChosen) {
    platform_test::TESTPRINTER office, plotter;
    office.name = "Office";
    office.isDefault = true;
    plotter.name = "Plotter room";
    platform_test::set_printers({office, plotter});
    struct CASE {
        uint32_t options;
        bool hooked;
    };
    // The same choice is made twice, once through the hooked dialogue and once through the plain
    // one; only the wrapping may differ.
    for (const CASE& c : {CASE{0, true}, CASE{OPTION_PLAIN_DIALOGUES, false}}) {
        editor_option_flags = c.options;
        printer_setup_free();
        bool wrapped = false;
        platform_test::set_common_dialog_driver([&](HWND dialog, const char* kind) {
            EXPECT_STREQ(kind, "printsetup");
            // The program's hook wraps the dialogue's controls in its own objects.
            wrapped = commdlg_controls(dialog) != nullptr;
            HWND printers = GetDlgItem(dialog, cmb4);
            // Index 1 is the plotter. Office is the default, so the name read back later proves a
            // real change.
            SendMessage(printers, CB_SETCURSEL, 1, 0);
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(printers));
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(printer_setup_command(), 1);
        // The driver refers to this round's wrapped and must not outlive it.
        platform_test::set_common_dialog_driver(nullptr);
        EXPECT_EQ(wrapped, c.hooked) << c.options;
        std::string driver, device, port;
        ASSERT_TRUE(names_of_block(printer_names_block, driver, device, port));
        EXPECT_EQ(device, "Plotter room");
        // Stored: the next run starts with it.
        printer_setup_free();
        // The blocks in memory were just freed, so the plotter's name can only come back from the
        // stored settings.
        ASSERT_EQ(printer_setup_ensure(), 1);
        ASSERT_TRUE(names_of_block(printer_names_block, driver, device, port));
        EXPECT_EQ(device, "Plotter room");
        // Without this the second round would start with the plotter already stored and could pass
        // without storing anything.
        settings_delete_key(PRINTERS_KEY);
    }
    editor_option_flags = 0;
}
