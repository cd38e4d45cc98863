/*
 * Holds the one pointer to the hooks in use, which starts at a static default object, so callers
 * need no null test and the outputs run without an editor.
 */
#include "cam/camhooks.h"

#include "core/uihooks.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/objectlist.h"

namespace {
CAMHOOKS default_hooks;
CAMHOOKS* current = &default_hooks;
} // namespace

CAMHOOKS::~CAMHOOKS() = default;

void CAMHOOKS::warn(const std::string& text) {
    ui_hooks()->alert_warning(text.c_str());
}

void CAMHOOKS::untag_all() {
    object_list.untag_all();
    copper_store.untag_all();
}

void CAMHOOKS::update_snap_grid(DESIGNDOC& document, POINT origin) {
    document.grid_origin = origin;
}

bool CAMHOOKS::edit_cadcam_settings(CADCAMSETTINGS&) {
    return false;
}

bool CAMHOOKS::choose_gerber_layers(GVIEWCHOICE&) {
    return false;
}

CAMHOOKS* cam_hooks() {
    return current;
}

CAMHOOKS* set_cam_hooks(CAMHOOKS* hooks) {
    // Handed back so that a caller can install the earlier hooks again when done.
    CAMHOOKS* old = current;
    current = hooks != nullptr ? hooks : &default_hooks;
    return old;
}
