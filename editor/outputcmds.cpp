// The output commands: prints, plots and exports (their forms and jobs come with the output
// commands' own work and answer 0 until then), and the board outputs that exist: the CADCAM
// set, the Gerber view, the pick-and-place and testpoint files, the output area and origin.
#include "cam/cadcam.h"
#include "cam/gerberview.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/views.h"
#include "view/crosshair.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"

namespace {

constexpr int HINT_OUTPUT_AREA = 5380, HINT_OUTPUT_ORIGIN = 5382;

} // namespace

int cmd_print(PCBEDITOR&) {
    return 0;
}
int cmd_printer_setup(PCBEDITOR&) {
    return 0;
}
int cmd_printer_capabilities(PCBEDITOR&) {
    return 0;
}
int cmd_export_bitmap(PCBEDITOR&) {
    return 0;
}
int cmd_export_metafile(PCBEDITOR&) {
    return 0;
}
int cmd_export_dxf(PCBEDITOR&) {
    return 0;
}
int cmd_export_postscript(PCBEDITOR&) {
    return 0;
}
int cmd_plot(PCBEDITOR&) {
    return 0;
}
int cmd_overlay_bitmap(PCBEDITOR&) {
    return 0;
}
int cmd_import_bitmap(PCBEDITOR&) {
    return 0;
}
int cmd_import_dxf(PCBEDITOR&) {
    return 0;
}
int cmd_design_notes(PCBEDITOR&) {
    return 0;
}

int cmd_cadcam_output(PCBEDITOR& editor) {
    cadcam_output(editor);
    return 0; // the design is unchanged
}

int cmd_gerber_view(PCBEDITOR& editor) {
    gerber_view(editor, nullptr);
    return 0; // the viewer redraws the design it made itself
}

int cmd_pick_and_place(PCBEDITOR& editor) {
    pick_and_place_file(editor);
    return 0;
}

int cmd_testpoint_file(PCBEDITOR& editor) {
    testpoint_file(editor);
    return 0;
}

int cmd_output_area(PCBEDITOR& editor) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    hint_by_id(HINT_OUTPUT_AREA);
    edit_track->set_cursor("BOXENTER", 0);
    edit_track->wait_press();
    BOX box = BOX::empty();
    const int dragged = edit_track->left ? drag_box(box, *edit_view, *edit_track, 0) : 0;
    edit_track->set_cursor(nullptr, 0);
    output_area_set(editor, dragged ? box : BOX::empty());
    status_message("%s", "");
    return 0;
}

int cmd_output_origin(PCBEDITOR& editor) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    hint_by_id(HINT_OUTPUT_ORIGIN);
    edit_track->set_cursor("TARGET", 0);
    edit_track->wait_press();
    const bool clicked = edit_track->left != 0;
    const POINT at = edit_track->snapped;
    edit_track->wait_release();
    edit_track->set_cursor(nullptr, 0);
    status_message("%s", "");
    if (!clicked) return 0;
    return output_origin_set(editor, at);
}
