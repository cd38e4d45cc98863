/*
 * Supplies the answers an editor without windows gives: questions and choosers are refused, view
 * updates do nothing, and warnings go to the core's alert. Emptying the design, untagging, the
 * grid origin and the notes do real work on the shared layout tables or on the editor's own
 * fields.
 */
#include "output/outputeditor.h"

#include "core/uihooks.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/strategy.h"
#include "layout/styletable.h"

OUTPUTEDITOR::~OUTPUTEDITOR() = default;

bool OUTPUTEDITOR::ask(const std::string&) {
    return false;
}

void OUTPUTEDITOR::warn(const std::string& text) {
    ui_hooks()->alert_warning(text.c_str());
}

bool OUTPUTEDITOR::choose_file(int, const char*, const char*, const char*, char*, int) {
    return false;
}

int OUTPUTEDITOR::ask_save_changes() {
    return SAVE_ANSWER_CANCEL;
}

void OUTPUTEDITOR::clear_design() {
    object_list.free_live();
    object_list.free_deleted();
    copper_store.clear();
    connection_list.clear();
    nets_clear();
    strategy_table.clear();
    pad_styles.clear();
    trace_styles.clear();
    reset_design_rule_defaults();
    // The reserved nets must be created after nets_clear, so that an emptied design still has
    // them. The file name, output area and output origin are not touched here.
    create_reserved_nets(net_table);
    work_area = BOX::raw(-15240000, -12700000, 15240000, 12700000);
    modified = 0;
}

void OUTPUTEDITOR::untag_all() {
    object_list.untag_all();
    copper_store.untag_all();
}

void OUTPUTEDITOR::refresh_views() {}

void OUTPUTEDITOR::repaint_area(const BOX&) {}

void OUTPUTEDITOR::update_snap_grid(POINT origin) {
    grid_origin = origin;
}

bool OUTPUTEDITOR::edit_cadcam_settings(CADCAMSETTINGS&) {
    return false;
}

bool OUTPUTEDITOR::choose_gerber_layers(GVIEWCHOICE&) {
    return false;
}

const char* OUTPUTEDITOR::note(const char* name) {
    return notes_.value(name);
}

void OUTPUTEDITOR::set_note(const char* name, const char* text) {
    notes_.set(name, text);
}
