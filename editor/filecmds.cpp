// The commands on the design's files and history, each handing the editor to the layout
// database's own command.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "layout/boardtidy.h"
#include "layout/designfile.h"
#include "layout/netlistimport.h"
#include "layout/regionfile.h"
#include "layout/undosnapshot.h"

int cmd_new(PCBEDITOR& editor) {
    return cmd_new_layout(editor);
}

int cmd_load(PCBEDITOR& editor) {
    return cmd_load_layout(editor);
}

int cmd_save(PCBEDITOR& editor) {
    return cmd_save_layout(editor);
}

// This only asks for the quit, as closing the frame does, and reports 0.
int cmd_exit(PCBEDITOR& editor) {
    request_quit(editor);
    return 0;
}

int cmd_mail(PCBEDITOR& editor) {
    return cmd_mail_design(editor);
}

int cmd_undo_redo(PCBEDITOR& editor) {
    return layout_undo_redo(editor);
}

// The path starts empty and is filled by the dialogue. When the dialogue gives nothing, the
// command ends with 0 before a file is read; otherwise the reader's own result is passed on.
int cmd_load_netlist(PCBEDITOR& editor) {
    char path[DOC_PATH_SIZE] = "";
    if (!netlist_file_dialog(editor, path, sizeof path)) return 0;
    return read_netlist_file(path);
}

int cmd_region_import(PCBEDITOR& editor) {
    return cmd_import_region(editor);
}

// The exporter's result is dropped on purpose: a caller takes a nonzero return as a sign that the
// design was altered.
int cmd_region_export(PCBEDITOR& editor) {
    cmd_export_region(editor);
    return 0; // the design is unchanged
}

int cmd_pad_grid_check(PCBEDITOR& editor) {
    return cmd_grid_check(editor);
}

int cmd_tidy_packages(PCBEDITOR& editor) {
    return cmd_tidy(editor);
}
