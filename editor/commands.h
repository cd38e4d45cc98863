#pragma once
// The handlers of the global command table (cmdtable.cpp), each in the file of the part it
// belongs to. A handler takes the editor and answers nonzero when it changed the design. Those
// whose part is not built yet answer 0 and do nothing.
class PCBEDITOR;
struct BOX;
struct POINT;

// The design's files, undo, netlist, regions, checks (editor/filecmds.cpp).
int cmd_new(PCBEDITOR& editor);
int cmd_load(PCBEDITOR& editor);
int cmd_save(PCBEDITOR& editor);
int cmd_exit(PCBEDITOR& editor);
int cmd_mail(PCBEDITOR& editor);
int cmd_undo_redo(PCBEDITOR& editor);
int cmd_load_netlist(PCBEDITOR& editor);
int cmd_region_import(PCBEDITOR& editor);
int cmd_region_export(PCBEDITOR& editor);
int cmd_pad_grid_check(PCBEDITOR& editor);
int cmd_tidy_packages(PCBEDITOR& editor);

// Board outputs (editor/outputcmds.cpp).
int cmd_print(PCBEDITOR& editor);
int cmd_printer_setup(PCBEDITOR& editor);
int cmd_printer_capabilities(PCBEDITOR& editor);
int cmd_export_bitmap(PCBEDITOR& editor);
int cmd_export_metafile(PCBEDITOR& editor);
int cmd_export_dxf(PCBEDITOR& editor);
int cmd_export_postscript(PCBEDITOR& editor);
int cmd_plot(PCBEDITOR& editor);
int cmd_overlay_bitmap(PCBEDITOR& editor);
int cmd_import_bitmap(PCBEDITOR& editor);
int cmd_import_dxf(PCBEDITOR& editor);
int cmd_design_notes(PCBEDITOR& editor);
int cmd_cadcam_output(PCBEDITOR& editor);
int cmd_gerber_view(PCBEDITOR& editor);
int cmd_pick_and_place(PCBEDITOR& editor);
int cmd_testpoint_file(PCBEDITOR& editor);
int cmd_output_area(PCBEDITOR& editor);
int cmd_output_origin(PCBEDITOR& editor);

// Modes (editor/modes.cpp) and the repaint (editor/viewcontrol.cpp).
int cmd_start_mode(PCBEDITOR& editor);
// The right-button handler of the placement modes and the zone mode (PCBEDITOR::tag_or_delete).
int mode_tag_or_delete(PCBEDITOR& editor);
// The setups of the mode groups: each writes the enter callback, the button handlers and the
// command table (placemodes.cpp, routemodes.cpp, pickermodes.cpp).
void setup_placement_mode(PCBEDITOR& editor);
void setup_routing_mode(PCBEDITOR& editor);
void setup_picker_mode(PCBEDITOR& editor);
int cmd_apply_selectors(PCBEDITOR& editor);
int cmd_redraw_changes(PCBEDITOR& editor);

// Block, view and edit commands (editor/editcmds.cpp).
int cmd_block(PCBEDITOR& editor);
int block_replicate(PCBEDITOR& editor);
// The redraw also brings the zones up to date (zones_before_redraw, editor/routingcmds.cpp).
int cmd_redraw(PCBEDITOR& editor);
// Whether a bound menu item has set the option of the command being run already (a key or a
// posted command sets it in the command itself).
bool option_set_by_menu();
int cmd_recentre(PCBEDITOR& editor);
int cmd_layers_form(PCBEDITOR& editor);
int cmd_units(PCBEDITOR& editor);
int cmd_origin(PCBEDITOR& editor);
int cmd_cursor_style(PCBEDITOR& editor);
int cmd_goto(PCBEDITOR& editor);
int cmd_snap_refresh(PCBEDITOR& editor);
int cmd_zoom(PCBEDITOR& editor);
int cmd_toolbars_form(PCBEDITOR& editor);
int cmd_selection_filter(PCBEDITOR& editor);
int cmd_layer_copy(PCBEDITOR& editor);
int cmd_layer_move(PCBEDITOR& editor);
int cmd_front_back(PCBEDITOR& editor);
int cmd_vias_to_pads(PCBEDITOR& editor);
int cmd_edit_under_pointer(PCBEDITOR& editor);
int cmd_search_tag(PCBEDITOR& editor);
// The block's box (1 when there is a block), the snap of a box outwards to the grid (1 when not
// empty) and the locked-object check (1 when nothing tagged is locked; else the question, whose
// yes shows the locked objects tagged).
int block_box(BOX& out);
int snap_box_to_grid(BOX& box);
int block_check_locked();
// The block's outline dragged into place: 1 and the offset, 0 when cancelled.
int block_drag_tagged(const BOX& box, POINT& offset);
// A point clicked in the edit view: the hint shown, the pointer put at start (when given), the
// named cursor until the press; 1 with the snapped point for the left button, else 0.
int pick_point(int hint, const char* cursor, const POINT* start, POINT& at);

// Placement and routing modes (editor/placemodes.cpp, editor/routemodes.cpp), picker modes
// (editor/pickermodes.cpp).
int set_stack_layer_kind(PCBEDITOR& editor);
int cmd_new_component(PCBEDITOR& editor);
int cmd_new_pad_style(PCBEDITOR& editor);
int cmd_new_pad_stack(PCBEDITOR& editor);
int cmd_new_trace_style(PCBEDITOR& editor);
int cmd_new_via_style(PCBEDITOR& editor);
int cmd_automatic_naming(PCBEDITOR& editor);
// The key-assignment form.
int cmd_keyboard_map(PCBEDITOR& editor);

// Routing, zones and libraries (editor/routingcmds.cpp, editor/librarycmds.cpp).
int cmd_design_rule_check(PCBEDITOR& editor);
int cmd_gate_swap(PCBEDITOR& editor);
int cmd_regenerate_zones(PCBEDITOR& editor);
// The stored worker threshold taken again and every zone not generated yet generated.
void zones_before_redraw();
int cmd_autoroute(PCBEDITOR& editor);
int cmd_zone_settings(PCBEDITOR& editor);
int cmd_power_plane(PCBEDITOR& editor);
int cmd_library_browser(PCBEDITOR& editor);
int cmd_make_package(PCBEDITOR& editor);
int cmd_make_symbol(PCBEDITOR& editor);
int cmd_decompose(PCBEDITOR& editor);
int cmd_compile_library(PCBEDITOR& editor);
int cmd_picker_library(PCBEDITOR& editor);

// Preferences and settings forms (editor/preferences.cpp), help and about (editor/helpcmds.cpp).
int cmd_settings_form(PCBEDITOR& editor);
int cmd_about(PCBEDITOR& editor);
int cmd_help(PCBEDITOR& editor);
