/*
 * Ties command codes to their handlers and runs them under one set of rules. command_dispatch
 * takes the editor's command word, command_lookup finds its entry in the mode's table or else in
 * the global one, and command_run applies the read-only rule, sets an undo snapshot around the
 * handler and repaints after a change. enabled_commands reads the same tables and flags to list
 * the codes that can be used at the moment, so changing a flag in a row affects both running and
 * enabling.
 */
#include "editor/cmdtable.h"

#include <cstring>

#include "core/shellutil.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "layout/undosnapshot.h"
#include "routing/zonesettings.h"

namespace {

constexpr uint32_t NONE = 0;
// The usual flags of a command that edits the design: it can be undone, and it is refused while
// the design is read-only.
constexpr uint32_t UNDO_AND_READ_ONLY = CMD_UNDO_SNAPSHOT | CMD_REFUSED_READ_ONLY; // 0x21
constexpr int MSG_READ_ONLY = 3332;

} // namespace

// In table order; a later entry of the same code would win.
const CMDENTRY global_command_table[] = {
    {0x100, cmd_start_mode, NONE},
    {0x8, cmd_start_mode, NONE},
    {0x104, cmd_apply_selectors, NONE},
    {0x7, cmd_apply_selectors, NONE},
    {0x6, cmd_redraw_changes, NONE},
    {0x105, cmd_block, UNDO_AND_READ_ONLY},
    {0x106, cmd_block, UNDO_AND_READ_ONLY},
    {0x108, cmd_block, UNDO_AND_READ_ONLY},
    {0x107, cmd_block, UNDO_AND_READ_ONLY},
    {0x10, cmd_new, NONE},
    {0x11, cmd_load, NONE},
    {0x1d, cmd_load, NONE},
    {0x1e, cmd_load, NONE},
    {0x16, cmd_exit, NONE},
    {0x12, cmd_save, CMD_REFUSED_READ_ONLY},
    {0x13, cmd_save, CMD_REFUSED_READ_ONLY},
    {0x17, cmd_load_netlist, UNDO_AND_READ_ONLY},
    {0x1b, cmd_import_bitmap, UNDO_AND_READ_ONLY},
    {0x1a, cmd_import_dxf, UNDO_AND_READ_ONLY},
    {0x15, cmd_region_import, UNDO_AND_READ_ONLY},
    {0x14, cmd_region_export, NONE},
    {0x1c, cmd_mail, CMD_OWN_ENABLING},
    {0x20, cmd_print, NONE},
    {0x21, cmd_printer_setup, NONE},
    {0x2f, cmd_printer_capabilities, NONE},
    {0x22, cmd_export_bitmap, NONE},
    {0x23, cmd_export_metafile, NONE},
    {0x25, cmd_export_dxf, NONE},
    {0x26, cmd_export_postscript, NONE},
    {0x2e, cmd_plot, NONE},
    {0x27, cmd_overlay_bitmap, NONE},
    {0x2a, cmd_design_notes, CMD_UNDO_SNAPSHOT},
    {0x2b, cmd_cadcam_output, NONE},
    {0x2c, cmd_gerber_view, NONE},
    {0x2d, cmd_pick_and_place, NONE},
    {0xc2, cmd_testpoint_file, NONE},
    {0x28, cmd_output_area, NONE},
    {0x29, cmd_output_origin, UNDO_AND_READ_ONLY},
    {0x30, cmd_redraw, NONE},
    {0x32, cmd_redraw, NONE},
    {0x31, cmd_recentre, NONE},
    {0x33, cmd_layers_form, NONE},
    {0x34, cmd_units, NONE},
    {0x35, cmd_origin, NONE},
    {0x37, cmd_origin, NONE},
    {0x36, cmd_cursor_style, NONE},
    {0x38, cmd_goto, NONE},
    {0x39, cmd_goto, NONE},
    {0x3a, cmd_goto, NONE},
    {0x3b, cmd_snap_refresh, NONE},
    {0x3c, cmd_zoom, NONE},
    {0x3d, cmd_zoom, NONE},
    {0x3e, cmd_zoom, NONE},
    {0x3f, cmd_zoom, NONE},
    {0xc0, cmd_zoom, NONE},
    {0xc1, cmd_toolbars_form, NONE},
    {0x41, cmd_undo_redo, CMD_REFUSED_READ_ONLY},
    {0x52, cmd_undo_redo, CMD_REFUSED_READ_ONLY},
    {0x42, cmd_pad_grid_check, UNDO_AND_READ_ONLY},
    {0x43, block_replicate, UNDO_AND_READ_ONLY},
    {0x45, cmd_tidy_packages, UNDO_AND_READ_ONLY},
    {0x51, cmd_selection_filter, NONE},
    {0x4e, cmd_layer_copy, UNDO_AND_READ_ONLY},
    {0x4f, cmd_layer_move, UNDO_AND_READ_ONLY},
    {0x46, cmd_front_back, UNDO_AND_READ_ONLY},
    {0x47, cmd_front_back, UNDO_AND_READ_ONLY},
    {0x48, cmd_vias_to_pads, UNDO_AND_READ_ONLY},
    {0x49, cmd_new_component, UNDO_AND_READ_ONLY},
    {0x4a, cmd_new_pad_style, UNDO_AND_READ_ONLY},
    {0x4b, cmd_new_pad_stack, UNDO_AND_READ_ONLY},
    {0x4c, cmd_new_trace_style, UNDO_AND_READ_ONLY},
    {0x4d, cmd_new_via_style, UNDO_AND_READ_ONLY},
    {0x53, cmd_edit_under_pointer, UNDO_AND_READ_ONLY},
    // The Layout toolbar's switches: the menu bindings keep them.
    {0x60, nullptr, NONE},
    {0x61, nullptr, NONE},
    {0x62, nullptr, NONE},
    {0x63, nullptr, NONE},
    {0x65, cmd_regenerate_zones, NONE},
    {CMD_POWER_PLANE, cmd_power_plane, UNDO_AND_READ_ONLY},
    {0x70, cmd_search_tag, NONE},
    {0x71, cmd_search_tag, NONE},
    {0x72, cmd_search_tag, NONE},
    {0x64, cmd_automatic_naming, CMD_REFUSED_READ_ONLY},
    {0x69, cmd_autoroute, UNDO_AND_READ_ONLY},
    // The design rule check (its markers are never saved) and the gate-swap optimiser: codes of
    // the program's own choosing.
    {CMD_DESIGN_RULE_CHECK, cmd_design_rule_check, NONE},
    {CMD_GATE_SWAP, cmd_gate_swap, UNDO_AND_READ_ONLY},
    {0x80, cmd_library_browser, UNDO_AND_READ_ONLY},
    {0x81, cmd_make_package, UNDO_AND_READ_ONLY},
    {0x82, cmd_make_symbol, UNDO_AND_READ_ONLY},
    {0x84, cmd_decompose, UNDO_AND_READ_ONLY},
    {0x85, cmd_compile_library, NONE},
    {0x88, cmd_picker_library, NONE},
    {0x90, cmd_about, NONE},
    {0x91, cmd_settings_form, NONE},
    {0x92, cmd_settings_form, UNDO_AND_READ_ONLY},
    {0x96, cmd_settings_form, NONE},
    {0x94, cmd_settings_form, NONE},
    {0x95, cmd_settings_form, UNDO_AND_READ_ONLY},
    {0x9e, cmd_settings_form, UNDO_AND_READ_ONLY},
    {0x97, cmd_settings_form, NONE},
    {0x98, cmd_settings_form, NONE},
    {0x99, cmd_settings_form, UNDO_AND_READ_ONLY},
    {0x9a, cmd_settings_form, UNDO_AND_READ_ONLY},
    {0x9b, cmd_settings_form, NONE},
    {0x9f, cmd_keyboard_map, NONE},
    {0x9d, cmd_settings_form, NONE},
    {0x9c, cmd_zone_settings, NONE},
    {0xa0, cmd_help, NONE},
    {0xa1, cmd_help, NONE},
    {0, nullptr, 0},
};

namespace {

// The last entry of the table whose code is c, or null.
const CMDENTRY* last_match(const CMDENTRY* table, uint32_t c) {
    // The scan goes on after a hit, which is what lets a later row win. It stops only at code 0,
    // so a table handed in must have its closing row.
    const CMDENTRY* found = nullptr;
    if (table == nullptr) return nullptr;
    for (const CMDENTRY* e = table; e->code != 0; ++e)
        if (e->code == c) found = e;
    return found;
}

} // namespace

const CMDENTRY* command_lookup(const PCBEDITOR& editor, uint32_t word) {
    // Drops the parameter bits: 0x203C is looked up as 0x3C. The parameter has no part in choosing
    // the entry.
    const uint32_t c = word & CMD_CODE_MASK;
    // Code 0 is the end mark of the tables and so cannot name a command.
    if (c == 0) return nullptr;
    // A mode takes over a global command by listing the same code; the global row is then not
    // reached while that table is in force.
    if (const CMDENTRY* e = last_match(editor.mode_commands, c)) return e;
    return last_match(global_command_table, c);
}

int command_run(PCBEDITOR& editor, const CMDENTRY& entry) {
    // The refusal comes before the checkpoint, so a refused command neither calls its handler nor
    // leaves a snapshot pending.
    if (editor.read_only && (entry.flags & CMD_REFUSED_READ_ONLY)) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    // Has to precede the handler, because the snapshot must hold the state from before the
    // command's changes.
    if (entry.flags & CMD_UNDO_SNAPSHOT) layout_undo_checkpoint(editor, UNDO_BEGIN);
    if (entry.handler == nullptr) return 0;
    // This answer decides what follows. A handler that alters the design must return nonzero, or
    // its snapshot is abandoned and no repaint is made here.
    const int changed = entry.handler(editor);
    if (changed) {
        // A commit frees the deleted objects and released copper: their areas are collected
        // and repainted first; the repaint commits the snapshot last.
        editor.redraw_changes();
        layout_undo_checkpoint(editor, UNDO_COMMIT);
    } else {
        // Reached also for entries that began no snapshot of their own, as the flag is not tested
        // again.
        layout_undo_checkpoint(editor, UNDO_ABANDON);
    }
    return changed;
}

int command_dispatch(PCBEDITOR& editor) {
    // A word that neither table knows gives 0, the same answer as a command that changed nothing.
    const CMDENTRY* e = command_lookup(editor, static_cast<uint32_t>(editor.command));
    return e != nullptr ? command_run(editor, *e) : 0;
}

std::vector<uint32_t> enabled_commands(const PCBEDITOR& editor) {
    std::vector<uint32_t> out;
    // Both tables go through the same rule one after the other. A code present in both can be
    // added twice, and a code held back in one table can still come in through the other, so a
    // caller should test for presence and not count.
    auto list = [&](const CMDENTRY* table) {
        if (table == nullptr) return;
        for (const CMDENTRY* e = table; e->code != 0; ++e) {
            if (e->flags & CMD_OWN_ENABLING) continue;
            // No row of the global table carries this flag; it takes effect only through a mode's
            // table.
            if ((e->flags & CMD_GREY_WHILE_MODIFIED) && editor.modified) continue;
            if ((e->flags & CMD_REFUSED_READ_ONLY) && editor.read_only) continue;
            out.push_back(e->code);
        }
    };
    list(global_command_table);
    list(editor.mode_commands);
    // The global row of 0x1C has CMD_OWN_ENABLING and was passed over above, so mail is added
    // here. It needs a working mail service and a file name other than the untitled one.
    if (mail_available() && std::strcmp(editor.file_name, UNTITLED_NAME) != 0) out.push_back(0x1C);
    return out;
}
