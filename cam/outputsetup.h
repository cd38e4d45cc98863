#pragma once
// The output set-up form that every output command runs, and the cancel box of print jobs.
//
// OUTPUTSETUP is what the form edits and the rules its controls follow, apart from the form:
// the printer's record (copies, orientation, page, depth), which controls are enabled, the
// texts of the printer's lines, the "Always Enable" settings with their questions, the output
// file, and what is stored when the form is accepted. The form (output_setup_run) shows it.
#include <cstdint>
#include <string>

#include "cam/outputjobs.h"
#include "core/point.h"
#include "output/printsetup.h"

// What an output command gives its set-up form: the job (its settings and output name), the
// form's template, title (null: the template's) and file filter, the editor's render callback,
// and for the print and plot commands the holders of the printer's blocks.
struct OUTPUTSETUPARGS {
    OUTPUTEDITOR* editor = nullptr;
    OUTPUTJOB* job = nullptr;
    const char* template_name = nullptr;
    const char* title = nullptr;
    const char* filter = nullptr;
    RENDERCALLBACK render = nullptr;
    HGLOBAL* names = nullptr;
    HGLOBAL* mode = nullptr;
};

// Messages of the form: the warning when background erasing is switched off, the questions
// before an "Always Enable" setting is switched on, the information about the page preview.
enum : int {
    MSG_NO_ERASE_WARNING = 0xF20E,
    MSG_ASK_ALWAYS_COLOUR = 0xF20F,
    MSG_ASK_ALWAYS_PLOTTER = 0xF210,
    MSG_PREVIEW_INFO = 0xF211,
};
// The preview message the render callback is sent, with an OUTPUTPREVIEW record.
constexpr UINT OUTPUT_PREVIEW_MESSAGE = 0x50D;
// The settings (at the root) that offer colour on printers of one colour and plotter output on
// every printer; the context-menu items that toggle them.
constexpr const char* ALWAYS_COLOUR_SETTING = "Always Enable Printer Colour";
constexpr const char* ALWAYS_PLOTTER_SETTING = "Always Enable Plotter";
enum : int { MENU_ALWAYS_COLOUR = 208, MENU_ALWAYS_PLOTTER = 209 };
// The buttons of the form.
enum : int { BUTTON_FILE = 157, BUTTON_FILE_NAME = 158, BUTTON_PRINTER_SETUP = 161 };
// The controls of the set-up forms' templates (resources/outputforms.rcs) by id. MODE and
// LAYERS are the editor's: its render callback fills them at the form's initialisation.
enum : int {
    ID_PRINTERNAME = 300,
    ID_OUTPUTNAME = 301,
    ID_PRINTERINFO = 302,
    ID_COPIES = 311,
    ID_ORIENTATION = 312,
    ID_PAGEICON = 313,
    ID_COLOURCBOX = 320,
    ID_INVERTCBOX = 321,
    ID_ERASEBKGND = 322,
    ID_COLOURGBOX = 330,
    ID_NUMCOLOURS = 331, // four radio buttons, 331-334
    ID_SCALE = 341,
    ID_ONLYSHRINK = 342,
    ID_ROTATION = 343,
    ID_REFLECTION = 344,
    ID_XCF = 351,
    ID_YCF = 353,
    ID_TOFILEGBOX = 360,
    ID_TOFILECBOX = 361,
    ID_FILENAME = 362, // the output file
    ID_XJPLOTTER = 370,
    ID_RESOLUTION = 381,
    ID_MODE = 390,
    ID_LAYERS = 391,
    ID_DIALECT = 401,
    ID_PEN = 403,
    ID_VELOCITY = 405,
    ID_SEGMENTATION = 407,
    ID_CANCEL_TEXT = 100,
};

// What the render callback is given to draw the page preview: the editor, the settings, the
// scale (50) and the printable page in pixels at 50 dots per inch. A callback that drew the
// board answers 1 with the picture (the form's preview takes it over), the picture's own size
// in pixels, and the size the board takes on the page in pixels at the scale (at 1:1 when the
// settings fit the board to the page, which the form does).
struct OUTPUTPREVIEW {
    OUTPUTEDITOR* editor = nullptr;
    OUTPUTSETTINGS* settings = nullptr;
    int32_t scale = 50;
    int32_t width = 0, height = 0;
    HBITMAP picture = nullptr;
    int32_t picture_width = 0, picture_height = 0;
    int32_t drawn_width = 0, drawn_height = 0;
};

// Where the board lies on the paper, in printer dots from the paper's top left.
struct PREVIEWPLACE {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

class OUTPUTSETUP {
public:
    explicit OUTPUTSETUP(const OUTPUTSETUPARGS& args);

    // The start of the form: the two "Always Enable" settings read (default off), the display's
    // depth noted, the default printer taken when there is none, the printer read.
    void initialise(int display_depth);
    // The printer's copies, orientation and record read again (at the start and after a printer
    // change); print to file follows the printer's port.
    void refresh_printer();

    // ---- What the controls show ----
    struct STATE {
        int32_t copies_max = 1;
        bool copies_enabled = false;        // COPIES: a spin from 1 to copies_max
        bool orientation_enabled = false;   // ORIENTATION
        const char* page_icon = "PORTRAIT"; // PAGEICON
        std::string printer_name;           // PRINTERNAME
        std::string output_name;            // OUTPUTNAME
        std::string printer_info;           // PRINTERINFO
        bool invert_enabled = true;         // INVERTCBOX
        bool to_file_port = false;          // TOFILECBOX, TOFILEGBOX and TOFILEPBTN follow it
        bool colour_enabled = true;         // COLOURCBOX
        uint32_t colour_choices = 0;        // NUMCOLOURS: the choices enabled, bit n choice n
        bool colour_group_enabled = true;   // COLOURGBOX
        bool plotter_enabled = false;       // XJPLOTTER
        bool only_shrink_enabled = false;   // ONLYSHRINK
        bool erase_enabled = false;         // ERASEBKGND
    };
    STATE state() const;
    // Whether the form has a printer (the print and plot commands), and whether its template
    // has the file name button (FILENAMEPBTN) that OUTPUTNAME names the output file for.
    bool has_printer() const { return names_ != nullptr; }
    bool has_file_name_button = false;

    // ---- What the user does ----
    // A file button: the output file as chosen (not changed in case: names on Linux keep it).
    void choose_output_file(const std::string& name);
    // The printer set-up button: copies and orientation into the mode block, the system's print
    // set-up dialogue, the printer read again. 1 when another set-up was chosen.
    int printer_setup();
    void set_copies(int32_t copies);
    // ORIENTATION: written into the mode block, the page read again.
    void set_orientation(int landscape);
    // COLOURCBOX: ERASEBKGND follows it.
    void set_colour(int on);
    // ERASEBKGND: switching it off shows the warning.
    void set_erase(int on);
    void set_scale(int32_t index);
    // The context menu's items: switching one on asks first (false when the user said no);
    // switching off does not.
    bool toggle_always(int item);
    bool always(int item) const { return item == MENU_ALWAYS_COLOUR ? always_colour_ : always_plotter_; }
    // The point the user set in PREVIEW (printer pixels from the printable area's top left).
    void set_preview_point(POINT p);
    // The form is accepted: copies and orientation into the mode block, the two settings stored,
    // the preview centre into the settings (the user's point, else half the page less the
    // physical offsets), and the job given what the form edited.
    void store();
    // The record of the preview message.
    OUTPUTPREVIEW preview_request() const;
    // The board drawn as the callback answered, laid on the paper as the print job will lay
    // it: its size in printer dots with the aspect factors (fitted into the printable area when
    // the scale fits the page), its centre at the user's point, else at the stored centre, else
    // at the middle of the paper. Empty when the printer or the answer has no size.
    PREVIEWPLACE preview_place(const OUTPUTPREVIEW& answer) const;
    // The image the user placed in PREVIEW (its rectangle on the paper): its centre becomes the
    // page's centre the print job takes.
    void preview_moved(const PREVIEWPLACE& image);

    const PRINTERINFO& printer() const { return info_; }
    // The form works on a copy of the job, which store gives the job.
    OUTPUTSETTINGS& settings() { return working_.settings; }
    const OUTPUTSETTINGS& settings() const { return working_.settings; }
    OUTPUTJOB& job() { return working_; }
    const OUTPUTSETUPARGS& args() const { return args_; }

private:
    int32_t depth() const;
    // Copies and orientation of the record into the mode block.
    void write_mode_options();

    OUTPUTSETUPARGS args_;
    OUTPUTJOB* job_;
    OUTPUTJOB working_;
    HGLOBAL* names_;
    HGLOBAL* mode_;
    PRINTERINFO info_;
    bool have_info_ = false;
    int display_depth_ = 24;
    bool always_colour_ = false;
    bool always_plotter_ = false;
    bool has_preview_point_ = false;
    POINT preview_point_{0, 0};
};

// The set-up an open set-up form works on (null for another form): the editor's render callback
// reads and writes the settings it edits through it. The callback hears DM_INITIALISE (to fill
// MODE and LAYERS), DM_BUTTON with the id of every other control changed (2 keeps SCALE as it
// is) and DM_UPDATEARGS when the form is accepted (to store MODE and LAYERS into settings()).
OUTPUTSETUP* output_setup_of(const FORM* form);

// The editor's option bits that the output forms read: with OPTION_PLAIN_DIALOGUES the system's
// print set-up dialogue runs without the program's common-dialogue hook. The editor's
// preferences set it (0 until then).
constexpr uint32_t OPTION_PLAIN_DIALOGUES = 0x10;
extern uint32_t editor_option_flags;
// The system's print set-up dialogue on the printer's blocks (replaced when it is accepted),
// with the common-dialogue hook unless the option says otherwise. 1 when accepted.
int run_print_setup_dialog(HGLOBAL* names, HGLOBAL* mode);

// Runs the form modally: 1 when accepted (the job's settings then hold the user's choices),
// anything else when cancelled. Without a display every form answers as cancelled.
int output_setup_run(const OUTPUTSETUPARGS& args);

// The modeless cancel box of a print job with its text; its button sets print_cancelled.
// Without a display there is none, and a job can only end by itself.
void open_print_cancel_box(const std::string& text);
void set_print_cancel_text(const std::string& text);
void close_print_cancel_box();
