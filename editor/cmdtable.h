#pragma once
// Command tables and their dispatch. Every user action that is not a pointer drag inside a mode
// becomes a command word (bits 0-11 the code, bits 12-15 a parameter), and every word is run by
// looking its code up first in the current mode's table and then in the global table. The
// entry's flags decide whether an undo snapshot is taken around the handler and whether the
// command is refused while the design is read-only; the same flags decide which menu items and
// toolbar buttons are enabled. Menus, keys, toolbars, the DDE server and the program's own
// posted commands all arrive here.
//
// Adding a command: write its handler (int handler(PCBEDITOR&), nonzero when it changed the
// design) in the file of the part it belongs to, declare it in editor/commands.h and add its
// row to the global table in cmdtable.cpp; give it a menu item in resources/editor.rcs (APPMENU)
// and a record in CMDINFO so that it has a name, a status text and a tooltip.
#include <cstdint>
#include <vector>

class PCBEDITOR;

using CMDHANDLER = int (*)(PCBEDITOR& editor);

// One entry: a table ends with an entry of code 0.
struct CMDENTRY {
    uint32_t code;
    CMDHANDLER handler;
    uint32_t flags;
};

enum : uint32_t {
    CMD_UNDO_SNAPSHOT = 0x1,       // an undo snapshot is begun before the handler runs
    CMD_OWN_ENABLING = 0x4,        // the general enabling rule never lists the command
    CMD_GREY_WHILE_MODIFIED = 0x8, // disabled while the design has unsaved changes
    CMD_REFUSED_READ_ONLY = 0x20,  // refused (message 3332) and disabled while read-only
    CMD_CODE_MASK = 0xFFF,
};

// Codes the editor itself produces or tells apart.
enum : uint32_t {
    CMD_POINTER_EVENT = 0x3, // a press in the edit view: the mode's button handlers
    CMD_PICKER_CHANGED = 0x4,
    CMD_REPAINT = 0x6,
    CMD_APPLY_SELECTORS = 0x7,
    CMD_MODE_GROUP = 0x8,
    CMD_NEW = 0x10,
    CMD_EXIT = 0x16,
    CMD_NETLIST = 0x17,
    CMD_LAYERS_FORM = 0x33,
    CMD_ZOOM_IN = 0x3D,
    CMD_ZOOM_OUT = 0x3E,
    CMD_ZOOM_ALL = 0x3F,
    CMD_DESIGN_RULE_CHECK = 0x6A,
    CMD_GATE_SWAP = 0x6B,
    CMD_START_MODE = 0x100,
    CMD_APPLY_SELECTION = 0x104,
};

// The table of the command codes (108 entries: the editor's 106 and the two checks).
extern const CMDENTRY global_command_table[];

// The entry that runs a command word: the mode table's last match, else the global table's
// last match, else null.
const CMDENTRY* command_lookup(const PCBEDITOR& editor, uint32_t word);
// Runs an entry: refused with message 3332 while read-only when flagged so; a snapshot begun
// first when flagged so; then the handler. When the handler reports a change, the changed
// areas are collected and repainted and the pending snapshot is committed (so that deleted
// objects are still there to be erased); otherwise the pending snapshot is dropped. The
// handler's answer, 0 when refused or without a handler.
int command_run(PCBEDITOR& editor, const CMDENTRY& entry);
// Lookup and run of the editor's command word (nothing for an unknown code); the answer.
int command_dispatch(PCBEDITOR& editor);
// The codes the enabling rule lists: every entry of the global and the mode's table but those
// flagged CMD_OWN_ENABLING, CMD_GREY_WHILE_MODIFIED while modified and CMD_REFUSED_READ_ONLY
// while read-only; and mail (0x1C) when it can be sent and the design has a name.
std::vector<uint32_t> enabled_commands(const PCBEDITOR& editor);
