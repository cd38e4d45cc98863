#include "cam/outputeditor.h"

#include "core/uihooks.h"
#include "layout/copperstore.h"
#include "layout/designsettings.h"
#include "layout/objectlist.h"

OUTPUTEDITOR::~OUTPUTEDITOR() = default;

void OUTPUTEDITOR::warn(const std::string& text) {
    ui_hooks()->alert_warning(text.c_str());
}

void OUTPUTEDITOR::untag_all() {
    object_list.untag_all();
    copper_store.untag_all();
}

void OUTPUTEDITOR::update_snap_grid(POINT origin) {
    grid_origin = origin;
}

bool OUTPUTEDITOR::edit_cadcam_settings(CADCAMSETTINGS&) {
    return false;
}

bool OUTPUTEDITOR::choose_gerber_layers(GVIEWCHOICE&) {
    return false;
}

const char* OUTPUTEDITOR::note(const char* name) const {
    return design_notes.value(name);
}

void OUTPUTEDITOR::set_note(const char* name, const char* text) {
    design_notes.set(name, text);
}
