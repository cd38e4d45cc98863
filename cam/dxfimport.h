#pragma once
// The DXF import command: a drawing chosen by the user goes through the DXF converter
// ("vectorimp", cam/dxfconvert.h) into a region file, which the user then places on the board.
// Between the two, the form "dxf_import" chooses the drawing's layers, the board layer, the
// scale and the converter's options (DXFIMPORTCHOICE holds what it edits).
//
//   DXFIMPORT import;
//   if (import.open(editor, "outline.dxf")) {   // the converter's getinfo
//       import.choice.layer_index = ...;         // what the form would set
//       import.convert_and_place(editor);        // convert, read for the user to place
//   }
//
// Every failure ends the import with one warning and leaves the design as it was; the
// converter's terminate ends every run its initialise began.
#include <cstdint>
#include <string>
#include <vector>

#include "core/box.h"
#include "core/memstream.h"
#include "layout/designdoc.h"

class DESIGNDOC;

// Messages of the DXF import.
enum : int {
    MSG_DXF_LAYERS = 2817,       // status while the form is up
    MSG_DXF_FAILED = 2818,       // convert failed: drawing, report
    MSG_DXF_NO_CONVERTER = 2820, // system error, converter name
    MSG_DXF_NO_FUNCTION = 2821,  // converter name
    MSG_DXF_READING = 2822,      // status
    MSG_DXF_UNREAD = 2823,       // getinfo failed: drawing, report
};

// The index in the layer code table of the board layer a drawing goes onto at first
// (Mechanical 1).
constexpr int32_t DXF_DEFAULT_LAYER = 22;

// What the form edits.
struct DXFIMPORTCHOICE {
    std::string file;
    int32_t layer_index = DXF_DEFAULT_LAYER;
    // The drawing's layers, sorted, and whether each is chosen (all at first).
    std::vector<std::string> names;
    std::vector<int32_t> chosen;
    // The drawing's extents in thou at scale 1 (empty: no shapes).
    BOX extents = BOX::empty();
    double scale = 1.0;
    // The scale that fits the drawing into the work area; 0 for a drawing without extents.
    double fit = 0;
    // The converter's options: LINARCS (options[0]), ARCTOL (the form's tolerance in length
    // units; the converter is given a tenth of it as options[2]).
    int32_t options[7] = {};
    int32_t tolerance = 2540;

    // The form's rules.
    bool scale_enabled() const { return fit != 0; }
    bool tolerance_enabled() const { return options[0] != 0; }
    bool accept_enabled() const;
    void select_all(bool on);
    void use_fit() { scale = fit; }
    // The chosen layers' names joined by ",".
    std::string chosen_layers() const;
};

// The log file of the conversions (kept for the run): "VECTORIMP.LOG" in the per-user
// temporary folder at first.
std::string& dxf_import_log_path();

// The fit of a drawing's extents (thou) into a board area (length units): the smaller of the
// two ratios of widths and heights; 0 for empty extents; 1 when the fit lies outside
// 0.001-1000.
double dxf_fit_scale(const BOX& extents, const BOX& board_area);

class DXFIMPORT {
public:
    DXFIMPORT() = default;
    ~DXFIMPORT();
    DXFIMPORT(const DXFIMPORT&) = delete;
    DXFIMPORT& operator=(const DXFIMPORT&) = delete;

    // The converter found and started, and the drawing's extents and layers read into the
    // choice with the fit to the design's work area. False after the warning (2820, 2821, 2823).
    bool open(DESIGNDOC& editor, const char* file);
    // The drawing converted as chosen and its region file read for the user to place (and
    // then removed). 1 when placed; 0 after warning 2818, or when the user cancelled.
    int convert_and_place(DESIGNDOC& editor);

    DXFIMPORTCHOICE choice;

private:
    const CONVERTERLIB* library_ = nullptr;
    bool started_ = false;
    MEMSTREAM stream_;
};

// The controls of the form "dxf_import" (resources/outputforms.rcs) by id, and its buttons: all
// layers, none, the fit scale, the log file.
enum : int {
    ID_DXF_LAYER = 500,
    ID_DXF_LAYERS = 501,
    ID_DXF_LINARCS = 502,
    ID_DXF_ARCTOL = 503,
    ID_DXF_SCALE = 504,
    ID_DXF_LOG = 505,
    BUTTON_DXF_ALL = 162,
    BUTTON_DXF_NONE = 163,
    BUTTON_DXF_FIT = 208,
    BUTTON_DXF_LOG = 158,
};

// Runs the form "dxf_import" on the choice: true when accepted (the choice and the log path then
// hold what the user set). Without a display it answers as cancelled.
bool run_dxf_import_form(DXFIMPORTCHOICE& choice);

// The command: the file selector "Import DXF File", the converter, the form, the conversion and
// the placing. 1 when something was placed.
int dxf_file_import(DESIGNDOC& editor);
