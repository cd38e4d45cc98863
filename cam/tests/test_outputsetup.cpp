// The output set-up form's rules apart from the form: what each kind of printer enables and shows,
// the colour choices by depth, the "Always Enable" settings and their questions, orientation
// and copies written into the printer's mode, the erase warning, and what is stored on OK (the
// preview centre, the settings) and asked for the preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/outputsetup.h"
#include "cam/tests/cadcamboard.h"
#include "core/registry.h"
#include "platform/platform_test.h"
#include "platform/winbase.h"

namespace {

// The numbers expected below rest on these two values: 2 inches of board become 600 dots at 300
// dpi, and a 5 mm margin on both sides leaves 200 mm of a 210 mm wide page to print on.
platform_test::TESTPRINTER printer(const std::string& name) {
    platform_test::TESTPRINTER p;
    p.name = name;
    p.dpi = 300;
    p.marginMM = 5;
    return p;
}

// The questions the user is asked and the answer given.
class ASKED : public LAYOUTHOOKS {
public:
    // Puts itself in as the current hooks and keeps the former ones for the destructor, so objects
    // of this class must end in the reverse order of their making.
    ASKED() : old_(set_layout_hooks(this)) {}
    ~ASKED() override { set_layout_hooks(old_); }
    // Records the id alone, the text being ignored. The reply is read at the moment of the
    // question, so a test can change `answer` between two toggles of one form.
    bool ask_question(int id, const std::string&) override {
        asked.push_back(id);
        return answer;
    }
    std::vector<int> asked;
    bool answer = true;

private:
    LAYOUTHOOKS* old_;
};

} // namespace

// Gives each test an editor with the sample board, a settings file in a scratch folder and a
// prepared print job. Forms made here point at the fixture's job and at its two handles, so what a
// form writes on OK or into the printer's mode is read back from these members. A form must
// therefore not outlive the test, and a new one from print_form() ends the use of the one before,
// whose blocks are freed.
class OUTPUTSETUPFORM : public SAMPLEBOARD {
protected:
    void SetUp() override {
        // The base comes first because output_job_prepare() below needs the editor and its file
        // name.
        SAMPLEBOARD::SetUp();
        folder_ = scratch_folder("outputsetup");
        // Settings go to a file of this test's own folder, so a stored "always" setting can't
        // reach the user's settings. TearDown closes it again.
        registry_open_file((folder_ + "/QUOR.DAT").c_str());
        printer_setup_free();
        names_ = mode_ = nullptr;
        job_ = OUTPUTJOB{};
        job_.kind = OUTPUTKIND::PRINT;
        output_job_prepare(editor, job_, editor.file_name);
    }
    void TearDown() override {
        if (names_ != nullptr) GlobalFree(names_);
        if (mode_ != nullptr) GlobalFree(mode_);
        printer_setup_free();
        platform_test::set_printers({});
        registry_close();
        SAMPLEBOARD::TearDown();
    }
    // The set-up of the print form on the only printer there is.
    OUTPUTSETUP print_form(const platform_test::TESTPRINTER& p, int display_depth = 24) {
        // A copy, since the caller's printer is const and the default flag has to be set on it.
        platform_test::TESTPRINTER def = p;
        def.isDefault = true;
        platform_test::set_printers({def});
        // Tests call this in loops, so blocks of an earlier form are freed here. Both handles are
        // then nulled: GlobalFree doesn't change the variable, and TearDown would free the same
        // block a second time.
        if (names_ != nullptr) GlobalFree(names_);
        if (mode_ != nullptr) GlobalFree(mode_);
        names_ = mode_ = nullptr;
        OUTPUTSETUPARGS args;
        // All four pointers lead to fixture members and not to locals, which keeps them valid in
        // the form that is returned by value.
        args.editor = &editor;
        args.job = &job_;
        args.names = &names_;
        args.mode = &mode_;
        OUTPUTSETUP form(args);
        form.initialise(display_depth);
        return form;
    }
    DEVMODE mode() const {
        DEVMODE m{};
        // EXPECT and not ASSERT, because the function returns a value. After a failure the test
        // goes on with whatever m holds.
        EXPECT_TRUE(mode_of_block(mode_, m));
        return m;
    }
    std::string folder_;
    OUTPUTJOB job_;
    HGLOBAL names_ = nullptr, mode_ = nullptr;
};

// Runs one table of printers through a fresh form each and compares its whole state. The printers
// differ from the plain colour laser only in the properties set here, so a failing row points at
// the rule for that property.
TEST_F(OUTPUTSETUPFORM, EachKindOfPrinterEnablesAndShowsItsOwn) {
    platform_test::TESTPRINTER colour = printer("Colour laser");
    platform_test::TESTPRINTER mono = printer("Mono laser");
    mono.colour = false;
    platform_test::TESTPRINTER pens = printer("Pens");
    pens.plotter = true;
    platform_test::TESTPRINTER single = printer("One copy");
    single.maxCopies = 1;
    single.canTurn = false;
    platform_test::TESTPRINTER file = printer("To file");
    file.port = "FILE:";
    struct CASE {
        platform_test::TESTPRINTER p;
        bool copies, orientation, invert, colour, group, plotter, file_port;
        // A bit mask of the colour choices offered: 0xF has bits 0 to 3 set, 0x9 only bits 0 and
        // 3.
        uint32_t choices;
        const char* info;
        const char* output;
    };
    const CASE cases[] = {
        {colour, true, true, true, true, true, false, false, 0xF, "(Colour bitmap device).", "(LPT1:)"},
        {mono, true, true, true, false, true, false, false, 0x9, "(Mono. bitmap device).", "(LPT1:)"},
        // A plotter has no depth: no colour counts, their group greyed.
        {pens, true, true, false, true, false, true, false, 0x0, "(Colour vector device).", "(LPT1:)"},
        {single, false, false, true, true, true, false, false, 0xF, "(Colour bitmap device).", "(LPT1:)"},
        {file, true, true, true, true, true, false, true, 0xF, "(Colour bitmap device).",
         "(FILE) (/designs/Sample.PRN)"},
    };
    for (const CASE& c : cases) {
        // Colour starts switched on in every round, so a 0 read back at the end of the loop was
        // set by the form.
        job_.settings.colour = 1;
        OUTPUTSETUP form = print_form(c.p);
        form.has_file_name_button = true;
        const OUTPUTSETUP::STATE s = form.state();
        EXPECT_EQ(s.printer_name, c.p.name);
        EXPECT_EQ(s.copies_enabled, c.copies) << c.p.name;
        // The upper limit is 99 where the printer makes copies itself; with maxCopies = 1 the
        // limit is 1 and the field is disabled.
        EXPECT_EQ(s.copies_max, c.copies ? 99 : 1) << c.p.name;
        EXPECT_EQ(s.orientation_enabled, c.orientation) << c.p.name;
        EXPECT_EQ(s.invert_enabled, c.invert) << c.p.name;
        EXPECT_EQ(s.colour_enabled, c.colour) << c.p.name;
        EXPECT_EQ(s.colour_group_enabled, c.group) << c.p.name;
        EXPECT_EQ(s.plotter_enabled, c.plotter) << c.p.name;
        EXPECT_EQ(s.to_file_port, c.file_port) << c.p.name;
        EXPECT_EQ(s.colour_choices, c.choices) << c.p.name;
        EXPECT_EQ(s.printer_info, c.info) << c.p.name;
        EXPECT_EQ(s.output_name, c.output) << c.p.name;
        EXPECT_STREQ(s.page_icon, "PORTRAIT");
        EXPECT_EQ(form.settings().to_file, c.file_port ? 1 : 0)
            << "print to file follows the port: " << c.p.name;
        // On a printer of one colour, colour output is switched off.
        EXPECT_EQ(form.settings().colour, c.colour ? 1 : 0) << c.p.name;
    }
}

// A bitmap job has neither names nor mode block, so the depth passed to initialise() decides in
// place of a printer's.
TEST_F(OUTPUTSETUPFORM, ColourChoicesFollowTheDisplaysDepthWithoutAPrinter) {
    struct CASE {
        int depth;
        uint32_t choices;
        bool group;
    };
    // The mask grows with the depth: bits 0 and 3 at 1 and 4 bits per pixel, bit 1 added at 8, bit
    // 2 added from 16 on.
    const CASE cases[] = {{1, 0x9, true}, {4, 0x9, true}, {8, 0xB, true}, {16, 0xF, true}, {32, 0xF, true}};
    for (const CASE& c : cases) {
        OUTPUTJOB bitmap;
        bitmap.kind = OUTPUTKIND::BITMAP;
        OUTPUTSETUPARGS args;
        args.editor = &editor;
        args.job = &bitmap;
        OUTPUTSETUP form(args);
        form.initialise(c.depth);
        EXPECT_FALSE(form.has_printer());
        EXPECT_EQ(form.state().colour_choices, c.choices) << c.depth;
        EXPECT_EQ(form.state().colour_group_enabled, c.group) << c.depth;
    }
}

TEST_F(OUTPUTSETUPFORM, AlwaysEnableAsksBeforeSwitchingOnAndIsStoredOnOk) {
    platform_test::TESTPRINTER mono = printer("Mono laser");
    mono.colour = false;
    // Must exist before the first toggle, as the form's questions reach the test through these
    // hooks.
    ASKED user;
    {
        OUTPUTSETUP form = print_form(mono);
        EXPECT_FALSE(form.state().colour_enabled);
        EXPECT_FALSE(form.state().plotter_enabled);
        // A refusal has to leave the setting off, yet the question counts as asked; that is why
        // the colour question stands twice in the list compared below.
        user.answer = false;
        EXPECT_FALSE(form.toggle_always(MENU_ALWAYS_COLOUR)) << "the user said no";
        EXPECT_FALSE(form.always(MENU_ALWAYS_COLOUR));
        user.answer = true;
        EXPECT_TRUE(form.toggle_always(MENU_ALWAYS_COLOUR));
        EXPECT_TRUE(form.toggle_always(MENU_ALWAYS_PLOTTER));
        EXPECT_EQ(user.asked,
                  (std::vector<int>{MSG_ASK_ALWAYS_COLOUR, MSG_ASK_ALWAYS_COLOUR, MSG_ASK_ALWAYS_PLOTTER}));
        EXPECT_TRUE(form.state().colour_enabled) << "a printer of one colour now offers colour";
        EXPECT_TRUE(form.state().plotter_enabled);
        // Switching off asks nothing.
        EXPECT_TRUE(form.toggle_always(MENU_ALWAYS_PLOTTER));
        EXPECT_EQ(user.asked.size(), 3u);
        EXPECT_FALSE(form.state().plotter_enabled);
        // The default of 0 makes a missing entry read as off, so a 1 here could only come from
        // storing too early.
        EXPECT_EQ(settings_get_bool(nullptr, ALWAYS_COLOUR_SETTING, 0), 0) << "stored only on OK";
        form.store();
    }
    EXPECT_EQ(settings_get_bool(nullptr, ALWAYS_COLOUR_SETTING, 0), 1);
    // The plotter setting was switched on and off again before OK; the final state counts, not
    // that it was touched.
    EXPECT_EQ(settings_get_bool(nullptr, ALWAYS_PLOTTER_SETTING, 0), 0);
    // Read at the next start of a form.
    job_.settings.colour = 1;
    OUTPUTSETUP again = print_form(mono);
    EXPECT_TRUE(again.always(MENU_ALWAYS_COLOUR));
    EXPECT_TRUE(again.state().colour_enabled);
    // The same printer turned colour off in the first test. With the stored setting in force the
    // job's 1 survives.
    EXPECT_EQ(again.settings().colour, 1);
}

TEST_F(OUTPUTSETUPFORM, OrientationAndCopiesGoIntoThePrintersMode) {
    OUTPUTSETUP form = print_form(printer("Office"));
    // Copied by value before the turn, because form.printer() shows the new page afterwards.
    const int32_t portrait_width = form.printer().page_width;
    form.set_orientation(1);
    // The orientation is in the mode block at once, without store(); the copies below are looked
    // at only after it.
    EXPECT_EQ(mode().dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_STREQ(form.state().page_icon, "LANDSCAPE");
    EXPECT_GT(form.printer().page_width, portrait_width) << "the page was read again, turned";
    form.set_copies(3);
    // The later call wins and is limited to the range 1 to 99: 500 gives 99, and 0 further down
    // gives 1.
    form.set_copies(500); // beyond the printer's 99
    form.store();
    EXPECT_EQ(mode().dmCopies, 99);
    form.set_copies(0);
    form.store();
    EXPECT_EQ(mode().dmCopies, 1);
}

TEST_F(OUTPUTSETUPFORM, StoringOnOkSetsThePreviewCentre) {
    OUTPUTSETUP form = print_form(printer("Office"));
    // A reference into the form, valid as long as the form lives.
    const PRINTERINFO& p = form.printer();
    form.store();
    EXPECT_EQ(job_.settings.has_preview_centre, 1);
    // The centre counts from the printable area's corner, not the paper's. For a 210 mm page at
    // 300 dpi that is about 1240 - 59 = 1181 dots across.
    EXPECT_EQ(job_.settings.preview_centre,
              (POINT{p.page_width / 2 - p.offset_x, p.page_height / 2 - p.offset_y}))
        << "half the page less the physical offsets";
    // A point set by the user replaces the middle of the page and is stored unchanged.
    form.set_preview_point({400, 500});
    form.store();
    EXPECT_EQ(job_.settings.preview_centre, (POINT{400, 500}));

    // The preview is asked for at 50 dots per inch of the printable page.
    const OUTPUTPREVIEW request = form.preview_request();
    EXPECT_EQ(request.editor, &editor);
    // Addresses are compared: the request refers to the form's own settings, so it must not be
    // used after the form is gone.
    EXPECT_EQ(request.settings, &form.settings());
    EXPECT_EQ(request.scale, 50);
    // 200 mm come to 393.7 dots and 287 mm to 565.0; the allowance of 1 leaves the way of rounding
    // open.
    EXPECT_NEAR(request.width, 200 / 25.4 * 50, 1);
    EXPECT_NEAR(request.height, 287 / 25.4 * 50, 1);
}

TEST_F(OUTPUTSETUPFORM, EraseFollowsColourAndWarnsWhenSwitchedOffAndOnlyShrinkFollowsFit) {
    OUTPUTSETUP form = print_form(printer("Office"));
    form.set_colour(0);
    EXPECT_FALSE(form.state().erase_enabled);
    form.set_colour(1);
    EXPECT_TRUE(form.state().erase_enabled);
    form.set_erase(1);
    EXPECT_TRUE(editor.warnings.empty());
    form.set_erase(0);
    // ASSERT, because the next line indexes the first warning and would read past an empty vector.
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_NE(editor.warnings[0].find("background"), std::string::npos) << editor.warnings[0];
    // Erase is already off, so there is no change from 1 to 0 and the count stays at 1.
    form.set_erase(0);
    EXPECT_EQ(editor.warnings.size(), 1u) << "only when it is switched off";

    // Runs through all scale indices up to and including the fitting one, the only one for which
    // "only shrink" makes sense.
    for (int32_t scale = 0; scale <= SCALE_FIT_PAGE; ++scale) {
        form.set_scale(scale);
        EXPECT_EQ(form.state().only_shrink_enabled, scale == SCALE_FIT_PAGE) << scale;
    }
    form.choose_output_file("/Home/Boards/Out.PRN");
    EXPECT_EQ(form.settings().output_file, "/Home/Boards/Out.PRN") << "the name as chosen, case and all";
    EXPECT_NE(job_.settings.output_file, "/Home/Boards/Out.PRN") << "the job's only once accepted";
    form.store();
    EXPECT_EQ(job_.settings.output_file, "/Home/Boards/Out.PRN");
}

TEST_F(OUTPUTSETUPFORM, ThePreviewLaysTheBoardOnThePaperAsThePrintWill) {
    // The callback drew a board of 2 by 1 inches at 50 dots per inch.
    OUTPUTPREVIEW drawn;
    // 100 by 50 dots at 50 per inch are 2 by 1 inches, hence 600 by 300 printer dots at 1:1.
    drawn.scale = 50;
    drawn.drawn_width = 100;
    drawn.drawn_height = 50;
    struct CASE {
        const char* what;
        int32_t scale_index;
        float factor_x;
        int32_t only_shrink;
        bool user_point, stored_centre;
        int32_t width, height; // in printer dots; 0: the printable width
        POINT centre;          // from the printable area's top left; {-1, -1}: half the page
    };
    // The factor 1.5 widens 600 to 900 and leaves the height at 300. Fitting enlarges the board to
    // the printable width, but with only_shrink the board, already smaller than the page, keeps
    // its 600 by 300.
    const CASE cases[] = {
        {"1:1 in the middle of the paper", 1, 1.0f, 0, false, false, 600, 300, {-1, -1}},
        {"the aspect factor stretches it", 1, 1.5f, 0, false, false, 900, 300, {-1, -1}},
        {"the user's point", 1, 1.0f, 0, true, false, 600, 300, {400, 500}},
        {"the centre stored by an earlier form", 1, 1.0f, 0, false, true, 600, 300, {1000, 900}},
        {"fitted to the printable width", SCALE_FIT_PAGE, 1.0f, 0, false, false, 0, 0, {-1, -1}},
        {"fitted, only shrinking", SCALE_FIT_PAGE, 1.0f, 1, false, false, 600, 300, {-1, -1}},
    };
    for (const CASE& c : cases) {
        OUTPUTSETUP form = print_form(printer("Office"));
        const PRINTERINFO& p = form.printer();
        OUTPUTSETTINGS& s = form.settings();
        // The same 2 by 1 inches in board units, 2540000 to the inch, so that area and drawn
        // picture agree.
        s.area = BOX::raw(0, 0, 2 * 2540000, 2540000);
        s.scale_index = c.scale_index;
        s.scale_factor_x = c.factor_x;
        s.only_shrink = c.only_shrink;
        // The centre is filled in for every row; this flag alone decides whether the form may use
        // it.
        s.has_preview_centre = c.stored_centre;
        s.preview_centre = {1000, 900};
        if (c.user_point) form.set_preview_point({400, 500});
        const PREVIEWPLACE place = form.preview_place(drawn);
        const int32_t printable = p.page_width - p.offset_x - p.margin_right;
        const int32_t width = c.width != 0 ? c.width : printable;
        EXPECT_NEAR(place.width, width, 1) << c.what;
        // A height of 0 in the table means that it isn't checked, as for the row fitted to the
        // width.
        if (c.height != 0) EXPECT_NEAR(place.height, c.height, 1) << c.what;
        const POINT centre =
            c.centre.x >= 0 ? c.centre : POINT{p.page_width / 2 - p.offset_x, p.page_height / 2 - p.offset_y};
        // The place is measured from the paper's corner and the centre from the printable area's,
        // so the offset is added to compare them.
        EXPECT_NEAR(place.x + place.width / 2, centre.x + p.offset_x, 1) << c.what;
        EXPECT_NEAR(place.y + place.height / 2, centre.y + p.offset_y, 1) << c.what;

        // Where the user leaves it is where the print centres the board.
        form.preview_moved(PREVIEWPLACE{place.x + 30, place.y - 20, place.width, place.height});
        form.store();
        // Moving by 30 and -20 moves the centre by exactly that, with no allowance for rounding:
        // the user's point 400, 500 is stored as 430, 480.
        EXPECT_EQ(job_.settings.preview_centre, (POINT{centre.x + 30, centre.y - 20})) << c.what;
    }
    // Nothing drawn, nothing placed.
    OUTPUTSETUP form = print_form(printer("Office"));
    // A preview with no drawn size must give an empty place.
    EXPECT_EQ(form.preview_place(OUTPUTPREVIEW{}).width, 0);
}
