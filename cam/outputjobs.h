#pragma once
// The output commands: print, export a bitmap, a metafile, EPS or DXF, and plot to a pen-plotter
// file. Each keeps its own job for the whole run (output settings, the last output name and the
// design it was proposed for), fills the settings, proposes an output name, runs its output
// set-up form and, when the form is accepted, makes its device and lets the board renderer draw
// the design onto it. Printing drives the printer's spooler with an abort procedure and a cancel
// box.
//
// The work after the form is its own call, so that it can run without one:
//
//   OUTPUTJOB& job = output_job(OUTPUTKIND::BITMAP);
//   output_job_prepare(editor, job, "board.lyt");   // settings and proposed name
//   job.settings.to_file = 1;
//   output_job_run(editor, job, "board.lyt", search_path);
//
// Failures are reported to the user (warnings through CAMHOOKS, messages on the status bar);
// the calls answer whether the output was made.
#include <cstdint>
#include <string>

#include "cam/outputsettings.h"
#include "platform/winspool.h"

class FORM;
class OUTPUTEDITOR;

// The editor's callback for the output set-up forms: it sets up its own controls at the form's
// initialisation and draws the page preview (OUTPUT_PREVIEW_MESSAGE); 2 refuses a control
// change.
using RENDERCALLBACK = int (*)(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

enum class OUTPUTKIND { PRINT, BITMAP, METAFILE, EPS, DXF, VECTOR };

// Messages (long operations while drawing, and the print job's).
enum : int {
    MSG_WRITING_METAFILE = 0xF202,
    MSG_WRITING_EPS = 0xF203,
    MSG_WRITING_DXF = 0xF204,
    MSG_WRITING_PLOT = 0xF205,
    MSG_DRAWING_BITMAP = 0xF206,
    MSG_PRINTER_FAILED = 0xF207,
    MSG_PRINT_NOT_STARTED = 0xF208,
    MSG_PRINTING_DOCUMENT = 0xF209,
    MSG_PRINTING = 0xF20A,
    MSG_PRINT_FINISHING = 0xF20B,
    MSG_PRINT_DONE = 0xF20C,
};

// The product's title in print documents ("<title> - <design>").
constexpr const char* PRODUCT_TITLE = "QUOR";
// Length units per inch: every job's device works in them.
constexpr double OUTPUT_DIVISOR = 2540000.0;
// The scale choice of a print that fits the board to the page.
constexpr int32_t SCALE_FIT_PAGE = 5;

// What each command is: its form, title, file filter, extension and long-operation message.
struct OUTPUTJOBKIND {
    const char* form_template;
    const char* title; // null: the template's own
    const char* filter;
    const char* extension;
    int message;
};
const OUTPUTJOBKIND& output_job_kind(OUTPUTKIND kind);

// The values the print and plot jobs start from (the user's printer and plotter settings):
// the plot command's pen plotter, the pen of a printer driven as a plotter, and the print
// command's plotter mode, scale (SCALE_FIT_PAGE fits the page), only-shrink flag and the
// printer's aspect factors.
struct PRINTPLOTDEFAULTS {
    int16_t plot_dialect = 16;
    int32_t plot_pen_width = 20320;
    int32_t plot_velocity = 50;
    int32_t plot_segmentation = 0;
    int32_t printer_plotter_pen_width = 20320;
    int32_t print_plotter = 0;
    int32_t print_scale_index = 1;
    int32_t print_only_shrink = 0;
    float print_aspect_x = 1.0f, print_aspect_y = 1.0f;
};
extern PRINTPLOTDEFAULTS print_plot_defaults;

// A command's state for the run.
struct OUTPUTJOB {
    OUTPUTKIND kind = OUTPUTKIND::PRINT;
    OUTPUTSETTINGS settings;
    std::string last_output;
    std::string last_design;
    // The plot command's pen plotter: dialect (PLOTDVC), pen width in length units, velocity
    // (none when negative) and circle segmentation (0: the dialect's circles).
    int16_t plot_dialect = PRINTPLOTDEFAULTS{}.plot_dialect;
    int32_t plot_pen_width = PRINTPLOTDEFAULTS{}.plot_pen_width;
    int32_t plot_velocity = PRINTPLOTDEFAULTS{}.plot_velocity;
    int32_t plot_segmentation = PRINTPLOTDEFAULTS{}.plot_segmentation;
};
// The job of each command (one each for the whole run).
OUTPUTJOB& output_job(OUTPUTKIND kind);
// The print and plot jobs take print_plot_defaults now (a job not used yet also takes them at
// its first use, after the settings' own defaults).
void print_plot_defaults_changed();

// The proposed output name: when the job's last output name is empty, or names the same file
// (extension aside, case ignored) as the last design the job worked on, the design's name with
// the job's extension; then the design is remembered. Answers the proposal.
const std::string& default_output_name(OUTPUTJOB& job, const char* design);
// Steps before the form: the settings filled and their area found, and the output name proposed
// into settings.output_file.
void output_job_prepare(OUTPUTEDITOR& editor, OUTPUTJOB& job, const char* design);
// The step after an accepted form: the device made (the PostScript and DXF devices with the
// search path and the design name), the message shown, the design rendered, the device
// finished. Printing goes through print_job with the chosen printer. 1 when the output was made.
int output_job_run(OUTPUTEDITOR& editor, OUTPUTJOB& job, const char* design, const char* search_path);

// ---- The commands ----

void output_print(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render);
void output_bitmap(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render);
void output_metafile(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render);
void output_eps(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render);
void output_dxf(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render);
void output_vector(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render);

// ---- Printing ----

// Prints the design on the printer of the blocks: a device context for it (alert 0xF207 when
// none), the document "<title> - <design>" (to the settings' output file when printing to a
// file; alert 0xF208 when it does not start), the printer device (or the printer plotter) on
// the printable area with the page's centre and the aspect factors, the abort procedure and the
// cancel box, the rendering, the end of the document. 1 when the document was finished.
int print_job(OUTPUTEDITOR& editor, const char* design, OUTPUTSETTINGS& settings, HGLOBAL names,
              HGLOBAL mode);
// The abort procedure of print jobs: a spooler code other than 0 and SP_OUTOFDISK stops the job
// at once; otherwise pending input is processed and the job goes on while its cancel box has not
// been cancelled.
BOOL printcbf(HDC dc, int code);
// Set by the cancel box's button: the next call of printcbf stops the job. Cleared when a job
// starts.
extern int print_cancelled;

// The factor that fits the area, as the renderer lays it on the page at 1:1 with the aspect
// factors, into a printable area of the size in pixels (never above 1 with only-shrink); 1 at
// 1:1 means one inch on the page per inch of board.
double output_fit_factor(const OUTPUTSETTINGS& s, int32_t width_px, int32_t height_px, int32_t ppi_x,
                         int32_t ppi_y);

// The bitmap export after its form: a memory bitmap at the chosen resolution and depth, on
// white (or the board's background when colour output is on; inverted with the invert flag),
// written to the output file with print-to-file, else put on the clipboard. 1 when made.
int render_bitmap_job(OUTPUTEDITOR& editor, OUTPUTSETTINGS& settings);
// Dots per inch and bits a pixel of the bitmap choices.
int32_t bitmap_resolution(int32_t index);
int bitmap_depth(int32_t index);

// The printer set-up command: the printer (saved or default; alert 0xF200 when there is none)
// through the system's print set-up dialogue, kept and saved when the dialogue is accepted.
// 1 when a printer was chosen.
int printer_setup_command();
