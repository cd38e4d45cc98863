/*
 * Passes the editor's note lookups and changes on to the design's note store, design_notes.
 */
#include "cam/outputeditor.h"

#include "layout/designsettings.h"

OUTPUTEDITOR::~OUTPUTEDITOR() = default;

const char* OUTPUTEDITOR::note(const char* name) const {
    return design_notes.value(name);
}

void OUTPUTEDITOR::set_note(const char* name, const char* text) {
    design_notes.set(name, text);
}
