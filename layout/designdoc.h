#pragma once
// The one design document as the layout database sees it: the state the editor keeps about
// the design (its name, flags, work area, snap origin, change areas, undo lists) and the editor
// services that opening, saving, clearing and undo call. The editor's PCBEDITOR derives from it
// and answers the services with its views and forms; the defaults here answer as a program
// without windows (batch runs and tests): nothing is drawn, no form is shown, every question
// counts as refused and every file dialogue as cancelled, so nothing is ever lost for want of
// a user.
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/dlist.h"
#include "core/point.h"
#include "core/sidefile.h"

// Longest path the document keeps (and the buffer a converter may rewrite).
constexpr int DOC_PATH_SIZE = 520;
// The name of a design that has none yet.
constexpr const char* UNTITLED_NAME = "UNTITLED.LYT";

// Command codes the document operations tell apart.
enum : int32_t {
    CMD_LOAD_LAYOUT = 0x11,
    CMD_SAVE_LAYOUT = 0x12,
    CMD_SAVE_LAYOUT_AS = 0x13,
    CMD_MAIL_DESIGN = 0x1C,
    CMD_LOAD_RECENT = 0x1D, // the recent-file entry's number in bits 12-15
    CMD_LOAD_HANDED_OVER = 0x1E,
    CMD_UNDO = 0x41,
    CMD_REDO = 0x52,
};

// The design's file flag copied from and to the file header.
constexpr uint32_t FILE_FLAG_CURRENT = 0x20;

// Answers of DESIGNDOC::ask_save_changes.
enum : int { ANSWER_SAVE = 0, ANSWER_DISCARD = 1, ANSWER_CANCEL = 2 };

// The box a cleared design works in: 12 by 10 inches centred on the origin.
constexpr BOX DEFAULT_WORK_AREA = BOX::raw(-15240000, -12700000, 15240000, 12700000);

class DESIGNDOC {
public:
    DESIGNDOC();
    virtual ~DESIGNDOC();
    DESIGNDOC(const DESIGNDOC&) = delete;
    DESIGNDOC& operator=(const DESIGNDOC&) = delete;

    // ---- Editor services (headless defaults) ----
    // Question 3591 about a modified design: ANSWER_SAVE, ANSWER_DISCARD or ANSWER_CANCEL.
    virtual int ask_save_changes();
    // A yes/no question with the text of a numbered message: true for yes.
    virtual bool ask_question(int message_id, const std::string& text);
    // An information box.
    virtual void show_info(const std::string& text);
    // The open or save dialogue: the chosen path in the buffer and true, false when cancelled.
    // For opening, read_only receives the dialogue's read-only box.
    virtual bool choose_file(int save, const char* title, const char* filter, char* path, int size,
                             int* read_only);
    // The path of recent-file entry n, or null.
    virtual const char* recent_file(int n);
    // Re-enters the current editing mode (its state reset).
    virtual void restart_mode();
    virtual void set_zoom(int32_t x, int32_t y, int32_t factor);
    // The empty box means everything.
    virtual void zoom_to_box(const BOX& box);
    // Repaints both views whole, or one area of both.
    virtual void redraw_all();
    virtual void repaint_area(const BOX& box);
    // Empties the autosave file (a new or opened design has nothing to recover).
    virtual void autosave_reset();
    // Re-applies the current text styles to every object, package and symbol (the default:
    // the cached packages and the objects).
    virtual void apply_text_styles();
    // The text-style set-up form (files too old to hold text styles).
    virtual void run_text_style_setup();
    // Closes the design-check report windows.
    virtual void close_check_windows();
    // Forgets the object being placed and the pending object list.
    virtual void forget_pending_objects();

    // ---- Document state ----
    char file_name[DOC_PATH_SIZE];
    // A file name handed over by the command source (command 0x1E).
    char handed_over_name[DOC_PATH_SIZE] = "";
    int32_t modified = 0;
    int32_t quit = 0;
    uint32_t file_flags = 0;
    int32_t loaded_from_file = 0;
    int32_t read_only = 0;
    // The command being run (0x13 save as, 0x1D with its entry, 0x41 undo, ...).
    int32_t command = 0;
    BOX work_area = DEFAULT_WORK_AREA;
    POINT grid_origin{0, 0};
    POINT snap_origin{0, 0};
    int32_t own_snap_origin = 0;
    // The areas to erase and to redraw since the last repaint; their union is an undo step's
    // extent.
    BOX change_erase;
    BOX change_draw;
    // Snapshots kept for undo (a setting, 20 by default).
    uint16_t undo_depth = 20;
    // The netlist side file, named after the design with the extension "SDF".
    SIDEFILE netlist_file;
    // The undo and redo lists of UNDOSNAPSHOTs, oldest first.
    DLIST undo_list;
    DLIST redo_list;

    // Sets the design's name and lets the netlist side file follow it.
    void set_name(const char* path);
    // Destroys every snapshot of both lists.
    void free_undo_lists();
};

// Empties the design: objects, copper, ratsnest, netlist parts and gates, nets and strategies,
// design notes, the package and symbol caches and both style tables; the document's work
// area, origins, change areas and flags return to those of a new design, and the two
// reserved nets are made anew.
void layout_clear(DESIGNDOC& editor);

// The hooks that later parts of the layout database fill: reading a region file as a design
// (whole = 1: at its stored place, with its styles) and importing the netlist of a design
// opened through its ".SDF" file. Each answers 1 on success. Unset, opening such a file
// reports that the reader is not available.
using REGIONFILEREADER = int (*)(DESIGNDOC& editor, const char* path, int whole);
using NETLISTLOADER = int (*)(DESIGNDOC& editor, const char* path);
extern REGIONFILEREADER region_file_reader;
extern NETLISTLOADER netlist_loader;

// A converter library: older layouts ("retrofold"), foreign boards ("alienbrd") and DXF
// drawings ("vectorimp"). convert may replace the name in its buffer (DOC_PATH_SIZE bytes) by
// the file it produced, which the open then reads.
struct CONVERTERLIB {
    void (*initialise)(void* instance);
    int (*convert)(char* name, int size);
    const char* (*endmsg)();
    void (*terminate)();
};
// The library of that name, or null when it is not installed (the open then answers as for
// a missing library, warning 3609). Registering null removes one.
const CONVERTERLIB* find_converter(const char* name);
void register_converter(const char* name, const CONVERTERLIB* library);
