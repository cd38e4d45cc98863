/*
 * Keeps one lasting job per kind of output and takes a command from its form to the finished
 * output. A command readies the job's settings and file name, runs the setup form on them and,
 * once that is accepted, builds the device for the kind and has output_render_board draw on it.
 * Printing does this inside a printer document, with an abort callback that keeps input flowing.
 * Most file outputs are judged by the file's time stamp, which has to be taken before the device
 * is made.
 */
#include "cam/outputjobs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <strings.h>

#include "cam/camhooks.h"
#include "cam/outputeditor.h"
#include "cam/outputsetup.h"
#include "core/pathutil.h"
#include "core/usermsg.h"
#include "layout/msgtext.h"
#include "output/bmpdvc.h"
#include "output/dxdvc.h"
#include "output/emfdvc.h"
#include "output/outputfile.h"
#include "output/outputhooks.h"
#include "output/plotdvc.h"
#include "output/printsetup.h"
#include "output/prndvc.h"
#include "output/psdvc.h"
#include "platform/commdlg.h"
#include "platform/winbase.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

// print_job clears this before it starts a document. Once it is nonzero, printcbf returns FALSE
// and print_job aborts the document instead of ending it.
int print_cancelled = 0;
// After a change, print_plot_defaults_changed copies these into the jobs. The printer plotter pen
// width is the exception: print_job reads it from here directly.
PRINTPLOTDEFAULTS print_plot_defaults;

namespace {

constexpr COLORREF WHITE = 0xFFFFFF;

// Indexed by the OUTPUTKIND value, so the rows must keep the order of that enum. EPS and DXF share
// one form and are told apart by title.
const OUTPUTJOBKIND job_kinds[] = {
    {"OP_PRINT", nullptr, "Printer Files/*.prn/All Files/*.*", "PRN", MSG_PRINTING},
    {"OP_BITMAP", nullptr, "Bitmap Files/*.bmp;*.dib/All Files/*.*", "BMP", MSG_DRAWING_BITMAP},
    {"OP_METAFILE", nullptr, "Enhanced Metafiles/*.EMF/All Files/*.*", "EMF", MSG_WRITING_METAFILE},
    {"OP_SPECIAL", "Export Postscript", "EPS Files/*.eps/Postscript Files/*.ps/All Files/*.*", "EPS",
     MSG_WRITING_EPS},
    {"OP_SPECIAL", "Export DXF", "DXF Files/*.dxf/All Files/*.*", "DXF", MSG_WRITING_DXF},
    {"OP_VECTOR", nullptr, "HPGL Files/*.hgl/Plotter Files/*.plt/All Files/*.*", "HGL", MSG_WRITING_PLOT},
};

// Also indexed by OUTPUTKIND. The jobs outlive a command, so settings and file names carry over to
// the next use.
OUTPUTJOB jobs[6];

// The user's starting values into the print or plot job.
void take_print_plot_defaults(OUTPUTJOB& job) {
    // Jobs of the other kinds are left as they are.
    const PRINTPLOTDEFAULTS& d = print_plot_defaults;
    if (job.kind == OUTPUTKIND::VECTOR) {
        job.plot_dialect = d.plot_dialect;
        job.plot_pen_width = d.plot_pen_width;
        job.plot_velocity = d.plot_velocity;
        job.plot_segmentation = d.plot_segmentation;
    } else if (job.kind == OUTPUTKIND::PRINT) {
        OUTPUTSETTINGS& s = job.settings;
        s.plotter = d.print_plotter;
        s.scale_index = d.print_scale_index;
        s.only_shrink = d.print_only_shrink;
        s.scale_factor_x = d.print_aspect_x;
        s.scale_factor_y = d.print_aspect_y;
    }
}

// The name without its extension, for comparing two names of one design.
std::string stem_of(const std::string& path) {
    const char* p = path.c_str();
    // path_ext must point into the same string for this difference to be the stem's length:
    // "amp.lyt" gives 3.
    return std::string(p, static_cast<size_t>(path_ext(p) - p));
}

// The name with the extension replaced (or added).
std::string with_extension(const char* path, const char* ext) {
    char out[1024];
    // If the new name cannot be built in the buffer, the path is returned unchanged.
    return path_set_ext(out, sizeof out, path, ext) != nullptr ? std::string(out) : std::string(path);
}

// The colour of the page a job draws on: white, or the board's background in colour output,
// inverted with the invert flag.
COLORREF page_colour(const OUTPUTSETTINGS& s) {
    // The mask keeps the three colour bytes, so the inversion works on colour alone: white becomes
    // 0x000000.
    const COLORREF c = s.colour ? output_hooks()->screen_background() & 0xFFFFFF : WHITE;
    return s.invert ? c ^ 0xFFFFFF : c;
}

// Pending input, so that the cancel box answers while a job runs.
void process_pending_input() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void alert(const std::string& text) {
    cam_hooks()->warn(text);
}

// The state of a file before a run, to tell whether the run made or replaced it.
struct FILESTAMP {
    bool exists = false;
    std::filesystem::file_time_type time{};
};
FILESTAMP stamp_of(const std::string& path) {
    std::error_code e;
    FILESTAMP s;
    // The error_code form does not throw. A missing or unreadable file gives an error and counts
    // as not existing.
    s.time = std::filesystem::last_write_time(path, e);
    s.exists = !e;
    return s;
}
// Whether the file is there and new since the stamp.
bool made_since(const std::string& path, const FILESTAMP& before) {
    const FILESTAMP after = stamp_of(path);
    return after.exists && (!before.exists || after.time != before.time);
}

} // namespace

// Returns the largest factor at which the area fits the page both ways. A 4 by 3 inch area on 2400
// by 3000 pixels at 300 ppi, with scale factors 1, gives min(2400/1200, 3000/900) = 2; rotated it
// gives min(2400/900, 3000/1200) = 2.5; only_shrink caps either at 1. An empty area or a
// resolution of 0 gives 1.0 rather than a division by zero.
double output_fit_factor(const OUTPUTSETTINGS& s, int32_t width_px, int32_t height_px, int32_t ppi_x,
                         int32_t ppi_y) {
    // Converted before subtracting, so a wide area cannot overflow 32 bits.
    double w = (static_cast<double>(s.area.x2) - s.area.x1) / OUTPUT_DIVISOR;
    double h = (static_cast<double>(s.area.y2) - s.area.y1) / OUTPUT_DIVISOR;
    if (s.rotate) std::swap(w, h);
    if (w <= 0 || h <= 0 || ppi_x <= 0 || ppi_y <= 0) return 1.0;
    double f =
        std::min(width_px / (w * ppi_x * s.scale_factor_x), height_px / (h * ppi_y * s.scale_factor_y));
    if (s.only_shrink) f = std::min(f, 1.0);
    return f > 0 ? f : 1.0;
}

const OUTPUTJOBKIND& output_job_kind(OUTPUTKIND kind) {
    return job_kinds[static_cast<int>(kind)];
}

OUTPUTJOB& output_job(OUTPUTKIND kind) {
    OUTPUTJOB& job = jobs[static_cast<int>(kind)];
    // The array entries do not know their kind until it is set here, so jobs are to be reached
    // through this function.
    job.kind = kind;
    return job;
}

// Follows the design's name until another name is chosen. If the last design was "amp.lyt" and the
// last output "amp.bmp", opening "psu.lyt" gives a name built on "psu"; a last output "proof.bmp"
// is kept. The comparison ignores case and extension, and needs last_design as it was before this
// call, so that is updated last.
const std::string& default_output_name(OUTPUTJOB& job, const char* design) {
    const std::string name = design != nullptr ? design : "";
    if (job.last_output.empty() ||
        strcasecmp(stem_of(job.last_output).c_str(), stem_of(job.last_design).c_str()) == 0)
        job.last_output = with_extension(name.c_str(), output_job_kind(job.kind).extension);
    job.last_design = name;
    return job.last_output;
}

void print_plot_defaults_changed() {
    take_print_plot_defaults(output_job(OUTPUTKIND::PRINT));
    take_print_plot_defaults(output_job(OUTPUTKIND::VECTOR));
}

void output_job_prepare(OUTPUTEDITOR& editor, OUTPUTJOB& job, const char* design) {
    // Mode 0 marks settings never prepared, and has to be read before the prepare call is handed
    // them. On later uses the user's own changes are therefore not overwritten by the defaults.
    const bool first_use = job.settings.mode == 0;
    output_settings_prepare(editor, job.settings);
    if (first_use) take_print_plot_defaults(job);
    job.settings.output_file = default_output_name(job, design);
}

int32_t bitmap_resolution(int32_t index) {
    static const int32_t dpi[] = {100, 200, 300, 400, 600};
    // An index out of range takes the nearest end: -1 gives 100, 7 gives 600.
    return dpi[std::clamp(index, 0, 4)];
}

// Indexes 0 to 2 pick a fixed depth; others take the screen's, as bits per pixel times planes: 32
// * 1 = 32. Without a screen context it is 24.
int bitmap_depth(int32_t index) {
    static const int bits[] = {1, 4, 8};
    if (index >= 0 && index < 3) return bits[index];
    HDC screen = GetDC(nullptr);
    const int depth =
        screen != nullptr ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 24;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return depth;
}

int render_bitmap_job(OUTPUTEDITOR& editor, OUTPUTSETTINGS& s) {
    // A file job without a name counts as not going to a file.
    const bool to_file = s.to_file && !s.output_file.empty();
    const FILESTAMP before = stamp_of(s.output_file);
    BMPDVC bitmap(to_file ? s.output_file.c_str() : nullptr, !to_file, bitmap_depth(s.colour_index),
                  static_cast<int32_t>(page_colour(s)), OUTPUT_DIVISOR,
                  bitmap_resolution(s.resolution_index));
    process_by_id(MSG_DRAWING_BITMAP);
    output_render_board(editor, s, bitmap, nullptr);
    // Comes before the check below, so that the page is complete when the file is looked at.
    bitmap.end_page();
    // The device reports a bitmap that could not be made or written.
    return !s.area.is_empty() && (!to_file || made_since(s.output_file, before));
}

// Input is processed before the flag is read, so a cancel made meanwhile takes effect in this very
// call. SP_OUTOFDISK is let through because it can be a passing shortage of spool space; other
// codes end the job.
BOOL printcbf(HDC, int code) {
    if (code != 0 && code != SP_OUTOFDISK) return FALSE;
    process_pending_input();
    return print_cancelled ? FALSE : TRUE;
}

// Returns nonzero only when the document was ended, not cancelled or failed. From CreateDC on,
// each way out has to delete dc, and once StartDoc has succeeded the document must be closed by
// EndDoc or AbortDoc.
int print_job(OUTPUTEDITOR& editor, const char* design, OUTPUTSETTINGS& s, HGLOBAL names, HGLOBAL mode) {
    std::string driver, device, port;
    DEVMODE m{};
    const bool have_mode = mode_of_block(mode, m);
    HDC dc = names_of_block(names, driver, device, port)
                 ? CreateDC(driver.c_str(), device.c_str(), port.c_str(), have_mode ? &m : nullptr)
                 : nullptr;
    if (dc == nullptr) {
        alert(message_text(MSG_PRINTER_FAILED, "si", device.c_str(), static_cast<int>(GetLastError())));
        return 0;
    }
    const std::string document = std::string(PRODUCT_TITLE) + " - " + (design != nullptr ? design : "");
    const bool to_file = s.to_file && !s.output_file.empty();
    DOCINFO doc{sizeof(DOCINFO), document.c_str(), to_file ? s.output_file.c_str() : nullptr, nullptr, 0};
    print_cancelled = 0;
    // Set before StartDoc, so the callback is in place for the whole document.
    SetAbortProc(dc, printcbf);
    const int started = StartDoc(dc, &doc);
    if (started <= 0) {
        alert(message_text(MSG_PRINT_NOT_STARTED, "ii", started, static_cast<int>(GetLastError())));
        DeleteDC(dc);
        return 0;
    }

    // The page: the printable area, centred where the preview put the board, else on the
    // middle of the paper.
    const int32_t width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    const int32_t ppi_x = GetDeviceCaps(dc, LOGPIXELSX), ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    // The page box starts at the printable area, so the unprintable offset is taken from the
    // middle of the paper: a width of 2550 with an offset of 75 gives 1275 - 75 = 1200.
    const POINT centre =
        s.has_preview_centre
            ? s.preview_centre
            : POINT{GetDeviceCaps(dc, PHYSICALWIDTH) / 2 - GetDeviceCaps(dc, PHYSICALOFFSETX),
                    GetDeviceCaps(dc, PHYSICALHEIGHT) / 2 - GetDeviceCaps(dc, PHYSICALOFFSETY)};
    // A fit to the page draws at 1:1 with the factor that fits.
    OUTPUTSETTINGS run = s;
    double fit = 1.0;
    if (s.scale_index == SCALE_FIT_PAGE) {
        // Changed in the copy, so the job still says fit to page next time. The factor goes in
        // through set_aspect instead.
        run.scale_index = 1;
        fit = output_fit_factor(s, width, height, ppi_x, ppi_y);
    }
    std::unique_ptr<DVC> printer;
    if (s.plotter)
        printer =
            std::make_unique<PLOTDVC>(dc, print_plot_defaults.printer_plotter_pen_width, 0, OUTPUT_DIVISOR);
    else
        printer =
            std::make_unique<PRNDVC>(dc, static_cast<int32_t>(s.invert ? 0x000000 : WHITE), OUTPUT_DIVISOR);
    printer->set_page_box(0, 0, width, height, centre.x, centre.y);
    // output_fit_factor has already divided by the scale factors, so multiplying by them here does
    // not push the board off the page.
    printer->set_aspect(static_cast<float>(s.scale_factor_x * fit),
                        static_cast<float>(s.scale_factor_y * fit));

    open_print_cancel_box(message_text(MSG_PRINTING_DOCUMENT, "s", document.c_str()));
    process_pending_input();
    process_by_id(MSG_PRINTING);
    output_render_board(editor, run, *printer, nullptr);
    set_print_cancel_text(message_text(MSG_PRINT_FINISHING, ""));
    // The device draws on dc, so it is destroyed while the document is open and dc still valid.
    printer.reset();
    // After a cancel EndDoc is skipped and AbortDoc discards the document; a failed EndDoc leads
    // there too.
    const bool finished = !print_cancelled && EndDoc(dc) > 0;
    if (!finished) AbortDoc(dc);
    status_by_id(MSG_PRINT_DONE);
    close_print_cancel_box();
    DeleteDC(dc);
    return finished;
}

int output_job_run(OUTPUTEDITOR& editor, OUTPUTJOB& job, const char* design, const char* search_path) {
    OUTPUTSETTINGS& s = job.settings;
    // Kept before the run, so the chosen name is offered again even if the output fails.
    job.last_output = s.output_file;
    const char* file = s.output_file.c_str();
    switch (job.kind) {
    case OUTPUTKIND::PRINT:
        if (!printer_setup_ensure()) {
            alert(message_text(MSG_NO_PRINTER, ""));
            return 0;
        }
        return print_job(editor, design, s, printer_names_block, printer_mode_block);
    case OUTPUTKIND::BITMAP:
        return render_bitmap_job(editor, s);
    case OUTPUTKIND::METAFILE: {
        const bool to_file = s.to_file && !s.output_file.empty();
        const FILESTAMP before = stamp_of(s.output_file);
        {
            // The inner block destroys the device before the file is checked, so whatever it
            // writes on closing is included.
            EMFDVC metafile(to_file ? file : nullptr, !to_file, s.erase_background,
                            static_cast<int32_t>(page_colour(s)), OUTPUT_DIVISOR);
            process_by_id(MSG_WRITING_METAFILE);
            output_render_board(editor, s, metafile, nullptr);
        }
        return !s.area.is_empty() && (!to_file || made_since(s.output_file, before));
    }
    case OUTPUTKIND::EPS:
    case OUTPUTKIND::DXF:
    case OUTPUTKIND::VECTOR: {
        // Files of the output text file: made whole, or reported by the renderer.
        const FILESTAMP before = stamp_of(s.output_file);
        std::unique_ptr<DVC> device;
        if (job.kind == OUTPUTKIND::EPS) {
            device =
                std::make_unique<PSDVC>(search_path, design, PSDVC::encapsulated_for(file), OUTPUT_DIVISOR);
            process_by_id(MSG_WRITING_EPS);
        } else if (job.kind == OUTPUTKIND::DXF) {
            device = std::make_unique<DXDVC>(search_path, OUTPUT_DIVISOR);
            process_by_id(MSG_WRITING_DXF);
        } else {
            device = std::make_unique<PLOTDVC>(job.plot_dialect, job.plot_pen_width, job.plot_velocity,
                                               job.plot_segmentation, OUTPUT_DIVISOR);
            process_by_id(MSG_WRITING_PLOT);
        }
        // These devices are not given the output file; it goes to the renderer, while the bitmap,
        // metafile and printer paths pass null here.
        output_render_board(editor, s, *device, file);
        // All three are needed: something to draw, no error reported by the text file, and a file
        // that is new since the stamp.
        return !s.area.is_empty() && output_file_error() == 0 && made_since(s.output_file, before);
    }
    }
    return 0;
}

namespace {

// The form edits the job's settings in place, and output_job_run then reads them from the same
// job. Any form result but 1 ends the command without output, though the prepared settings stay in
// the job.
void run_command(OUTPUTEDITOR& editor, OUTPUTKIND kind, const char* design, const char* search_path,
                 RENDERCALLBACK render) {
    OUTPUTJOB& job = output_job(kind);
    const bool printing = kind == OUTPUTKIND::PRINT;
    if (printing && !printer_setup_ensure()) {
        alert(message_text(MSG_NO_PRINTER, ""));
        return;
    }
    output_job_prepare(editor, job, design);
    const OUTPUTJOBKIND& k = output_job_kind(kind);
    OUTPUTSETUPARGS args;
    args.editor = &editor;
    args.job = &job;
    args.template_name = k.form_template;
    args.title = k.title;
    args.filter = k.filter;
    args.render = render;
    // The print and plot commands' forms show the printer.
    if (printing || kind == OUTPUTKIND::VECTOR) {
        // Addresses of the shared handles, so a printer picked in the form is the one print_job
        // uses.
        args.names = &printer_names_block;
        args.mode = &printer_mode_block;
    }
    if (output_setup_run(args) != 1) return;
    output_job_run(editor, job, design, search_path);
}

} // namespace

void output_print(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::PRINT, design, nullptr, render);
}

void output_bitmap(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::BITMAP, design, nullptr, render);
}

void output_metafile(OUTPUTEDITOR& editor, const char* design, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::METAFILE, design, nullptr, render);
}

void output_eps(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::EPS, design, search_path, render);
}

void output_dxf(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::DXF, design, search_path, render);
}

void output_vector(OUTPUTEDITOR& editor, const char* design, const char* search_path, RENDERCALLBACK render) {
    run_command(editor, OUTPUTKIND::VECTOR, design, search_path, render);
}

int printer_setup_command() {
    if (!printer_setup_ensure()) {
        alert(message_text(MSG_NO_PRINTER, ""));
        return 0;
    }
    // The shared blocks are saved only after the dialog is accepted; a cancelled one returns 0
    // without saving.
    const int chosen = run_print_setup_dialog(&printer_names_block, &printer_mode_block);
    if (!chosen) return 0;
    printer_setup_save(1);
    return 1;
}
