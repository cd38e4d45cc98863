#pragma once
// The editor's small form callbacks and the forms the floors below ask the editor to run: the
// CADCAM settings ("tabbed_op_ccf" with its output page "cadcam_output"), the Gerber view's
// layers ("op_gview"), the layer display form ("ds_layers"), the design notes ("op_notes") and
// the package picker of the netlist import ("tl_psf").
//
// The layer forms share one run of check boxes: the box named 1STLAYER and each following
// control id of the same group (the id's high byte) that has a window.
#include <string>
#include <vector>

#include "forms/form.h"

class PCBEDITOR;
struct CADCAMSETTINGS;
struct GVIEWCHOICE;

// The editor's rows of the form-callback registry and the CADCAM page's table; called once at
// start-up.
void register_editor_form_callbacks();
// The callback of a template of the CADCAM page's one-row table ("cadcam_output"), or null.
FORMCALLBACK find_cadcam_form_callback(const char* name);

// The ids of the run of layer check boxes (empty when the form has no 1STLAYER).
std::vector<int> layer_box_run(FORM* form);
// Buttons 162, 163 and 209 on the run: every box checked, cleared or inverted; with
// only_enabled the disabled boxes are left alone. False for any other button.
bool act_on_run(FORM* form, int button, bool only_enabled);

int layers_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
int gview_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
int cadcam_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
int notes_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
int package_pick_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The CADCAM settings form on the settings: true when accepted (the settings then hold the
// user's values).
bool edit_cadcam_settings(CADCAMSETTINGS& settings);
// The Gerber view form on the choice: true when accepted.
bool choose_gerber_layers(GVIEWCHOICE& choice);
// The package picker for a part; the name (in and out, size bytes). The button that closed it:
// 1 use the name, 130 use it and remember it for the device, 154 no package for this part, 3 no
// package and ask no more (2, cancelled, counts as 154).
int pick_package(const char* reference, const char* device, const char* value, char* name, int size);
// The design notes form over the design's notes, read-only when the design is: whether a note
// changed.
int edit_design_notes(PCBEDITOR& editor);
