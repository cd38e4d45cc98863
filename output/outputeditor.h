#pragma once
// What the output commands keep in the editor and ask of it: the design's name, the command
// being run, the output area and origin shared by every output, the Gerber view's count and
// overlay extents, and the editor services they call (questions, warnings, file choosers,
// clearing the design, repainting). The editor's own object answers the services with its
// forms and views; the defaults here answer as a program without windows (batch runs and
// tests): every question counts as refused, every file chooser as cancelled, warnings go to
// the warning alert and nothing is drawn.
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/namevaluelist.h"
#include "core/point.h"

struct CADCAMSETTINGS;
struct GVIEWCHOICE;

// Command codes the output commands tell apart.
enum : int32_t {
    CMD_OUTPUT_MARGIN = 0x20, // an output command that wants a 0.1 inch margin round the board
    CMD_OUTPUT_AREA = 0x28,
    CMD_OUTPUT_ORIGIN = 0x29,
    CMD_CADCAM_NOTES = 0x2a,
    CMD_CADCAM = 0x2b,
    CMD_GERBER_VIEW = 0x2c,
    CMD_PICK_AND_PLACE = 0x2d,
    CMD_TESTPOINTS = 0xc2,
};

// Answers of OUTPUTEDITOR::ask_save_changes.
enum : int { SAVE_ANSWER_SAVE = 0, SAVE_ANSWER_DISCARD = 1, SAVE_ANSWER_CANCEL = 2 };

class OUTPUTEDITOR {
public:
    OUTPUTEDITOR() = default;
    virtual ~OUTPUTEDITOR();
    OUTPUTEDITOR(const OUTPUTEDITOR&) = delete;
    OUTPUTEDITOR& operator=(const OUTPUTEDITOR&) = delete;

    // ---- Editor services (headless defaults) ----
    // A yes/no question: true for yes.
    virtual bool ask(const std::string& question);
    // The warning alert.
    virtual void warn(const std::string& text);
    // The file selector: the chosen path in the buffer (it holds the proposed one) and true;
    // false when cancelled. save: 1 to save, 0 to open.
    virtual bool choose_file(int save, const char* title, const char* filter, const char* ext, char* path,
                             int size);
    // The question about a modified design before it is replaced: a SAVE_ANSWER_ code. The
    // default saves nothing and cancels.
    virtual int ask_save_changes();
    // Empties the design (objects, copper, nets, styles) as a new design does.
    virtual void clear_design();
    virtual void untag_all();
    // Re-enters the editing mode, zooms to everything and repaints both views.
    virtual void refresh_views();
    // Repaints one area of both views.
    virtual void repaint_area(const BOX& box);
    // Moves the snap grid's origin (and repaints the grid).
    virtual void update_snap_grid(POINT origin);
    // The CADCAM settings form ("CADCAM Settings") on the settings: true when accepted (the
    // settings then hold the user's values). The default: cancelled.
    virtual bool edit_cadcam_settings(CADCAMSETTINGS& settings);
    // The Gerber view form on the choice: true when accepted. The default: cancelled.
    virtual bool choose_gerber_layers(GVIEWCHOICE& choice);
    // The design's named notes (the manufacturing notes are the one named "CADCAM").
    virtual const char* note(const char* name);
    virtual void set_note(const char* name, const char* text);

    // ---- State ----
    std::string file_name = "UNTITLED.LYT";
    // The "CADCAM Path" preference: the folder of CADCAM sets (empty: the current folder).
    std::string cadcam_path;
    int32_t modified = 0;
    int32_t read_only = 0;
    int32_t command = 0;
    BOX work_area = BOX::raw(-15240000, -12700000, 15240000, 12700000);
    // Empty while unset: then outputs take the whole board.
    BOX output_area = BOX::empty();
    POINT output_origin{0, 0};
    POINT grid_origin{0, 0};
    // 0 while no Gerber view is shown, then the number of sets laid over the first.
    int32_t gerber_views = 0;
    BOX overlay_extents = BOX::empty();

private:
    NAMEVALUELIST notes_;
};
