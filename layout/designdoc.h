#pragma once
// The one design document as the layout database sees it: the state the editor keeps about the
// design (its name, flags, work area, snap origin, change areas, undo lists). The editor's
// PCBEDITOR derives from it, so the object the editor passes to the layout operations is its
// own; what the operations ask of the editor (questions, dialogues, views) goes through the
// layout floor's service interface, LAYOUTHOOKS (layout/layouthooks.h).
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/dlist.h"
#include "core/point.h"
#include "core/sidefile.h"
#include "core/units.h"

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

// Answers of LAYOUTHOOKS::ask_save_changes.
enum : int { ANSWER_SAVE = 0, ANSWER_DISCARD = 1, ANSWER_CANCEL = 2 };

// The box a cleared design works in: 12 by 10 inches centred on the origin.
constexpr BOX DEFAULT_WORK_AREA =
    BOX::raw(-(6 * LENGTH_INCH), -(5 * LENGTH_INCH), 6 * LENGTH_INCH, 5 * LENGTH_INCH);

class DESIGNDOC {
public:
    DESIGNDOC();
    virtual ~DESIGNDOC();
    DESIGNDOC(const DESIGNDOC&) = delete;
    DESIGNDOC& operator=(const DESIGNDOC&) = delete;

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

// A converter library: older layouts ("retrofold"), foreign boards ("alienbrd") and DXF
// drawings ("vectorimp"). Called in the order initialise, (getinfo,) convert, endmsg and
// terminate; terminate ends every run that initialise began. convert may replace the name in its
// buffer (of the size given) by the file it produced, which the caller then reads.
class STREAM;
// What a DXF conversion is asked to do (the other converters are given none): the log file
// (null: none), the code of the board layer the drawing goes onto, the drawing's layers to take
// joined by "," (null: all of them), the scale from drawing units to thou, and options of the
// converter's own.
struct CONVERTARGS {
    const char* log_path = nullptr;
    const char* layer_code = "M1";
    const char* layers = nullptr;
    int32_t options[5] = {};
    double scale = 1.0;
    int32_t more_options[2] = {};
};
struct CONVERTERLIB {
    // 0, 0, the stream getinfo writes into, the program's instance.
    void (*initialise)(int, int, STREAM* stream, void* instance);
    int (*convert)(char* name, int size, const CONVERTARGS* args);
    // The text of the last failure (or the report of the last conversion).
    const char* (*endmsg)();
    void (*terminate)();
    // What a drawing holds, into the stream: its extents in thou at scale 1 (four int32, x1 y1
    // x2 y2, little-endian), then one line per layer name. 1 when the drawing was understood.
    // Only the DXF converter has it (null for the others).
    int (*getinfo)(const char* name, STREAM* stream);
};
// The library of that name, or null when it is not installed (the open then answers as for
// a missing library, warning 3609). Registering null removes one.
const CONVERTERLIB* find_converter(const char* name);
void register_converter(const char* name, const CONVERTERLIB* library);
