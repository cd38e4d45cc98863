// The DXF import's form on the forms toolkit: the choice (DXFIMPORTCHOICE) into its controls and
// back, with the form's rules (the scale only with a fit, the tolerance only with arcs as lines,
// OK only with a layer chosen).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "cam/dxfimport.h"
#include "core/layerset.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "layout/layouthooks.h"
#include "output/cformat.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

namespace {

// Length units in a thou. The form shows the tolerance in thou while the choice keeps it in units,
// so 2540 appears as 1.
constexpr double UNITS_PER_THOU = 2540.0;

// Ties each open form to the choice it edits, because the callback is a plain function without an
// object of its own. The pointers belong to the caller of run_dxf_import_form.
std::map<const FORM*, DXFIMPORTCHOICE*>& choices() {
    static std::map<const FORM*, DXFIMPORTCHOICE*> map;
    return map;
}

HWND item(const FORM* form, int id) {
    return form->hwnd != nullptr ? GetDlgItem(form->hwnd, id) : nullptr;
}

// A control that is missing reads as an empty text, and a long one is cut at 1023 characters.
std::string text_of(const FORM* form, int id) {
    char buffer[1024] = "";
    if (HWND w = item(form, id)) GetWindowText(w, buffer, sizeof buffer);
    return buffer;
}

// Leading spaces are passed over here because from_chars does not do it. What follows the number
// is ignored, so "2.5 thou" gives 2.5. On failure out keeps its value.
bool number_of(const FORM* form, int id, double& out) {
    const std::string t = text_of(form, id);
    const char* first = t.c_str();
    while (*first == ' ')
        ++first;
    double v = 0;
    const auto r = std::from_chars(first, t.c_str() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool checked(const FORM* form, int id) {
    HWND w = item(form, id);
    return w != nullptr && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The drawing's layers chosen in the list.
void read_layers(const FORM* form, DXFIMPORTCHOICE& c) {
    HWND list = item(form, ID_DXF_LAYERS);
    if (list == nullptr) return;
    // Row i of the list has to be names[i], so the list must keep the order in which load added
    // the rows. LB_GETSEL is positive for a selected row, 0 for another and negative on an error,
    // which counts as not chosen.
    for (size_t i = 0; i < c.chosen.size(); ++i)
        c.chosen[i] = SendMessage(list, LB_GETSEL, i, 0) > 0 ? 1 : 0;
}

void select_layers(const FORM* form, bool on) {
    // The index -1 makes LB_SETSEL act on all rows of a multiple-selection list.
    if (HWND list = item(form, ID_DXF_LAYERS))
        SendMessage(list, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(-1));
}

// The rules after every change.
void show_rules(const FORM* form, DXFIMPORTCHOICE& c) {
    // The controls go into the choice first, because the rules below are asked of the choice and
    // not of the controls.
    read_layers(form, c);
    c.options[0] = checked(form, ID_DXF_LINARCS) ? 1 : 0;
    EnableWindow(item(form, ID_DXF_SCALE), c.scale_enabled() ? TRUE : FALSE);
    EnableWindow(item(form, BUTTON_DXF_FIT), c.scale_enabled() ? TRUE : FALSE);
    EnableWindow(item(form, ID_DXF_ARCTOL), c.tolerance_enabled() ? TRUE : FALSE);
    EnableWindow(item(form, IDOK), c.accept_enabled() ? TRUE : FALSE);
}

void load(const FORM* form, DXFIMPORTCHOICE& c) {
    if (HWND combo = item(form, ID_DXF_LAYER)) {
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
        for (int layer = 0; layer < LAYER_COUNT; ++layer) {
            const std::string entry = std::string(layer_code(layer)) + "  " + layer_name(layer);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
        // The rows were added from layer 0 upwards, so the row number is the layer index, and
        // store reads it back as such.
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(c.layer_index), 0);
    }
    if (HWND list = item(form, ID_DXF_LAYERS)) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (size_t i = 0; i < c.names.size(); ++i) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.names[i].c_str()));
            SendMessage(list, LB_SETSEL, i < c.chosen.size() && c.chosen[i] ? TRUE : FALSE,
                        static_cast<LPARAM>(i));
        }
    }
    SendMessage(item(form, ID_DXF_LINARCS), BM_SETCHECK, c.options[0] ? BST_CHECKED : BST_UNCHECKED, 0);
    SetWindowText(item(form, ID_DXF_ARCTOL), c_format("%g", c.tolerance / UNITS_PER_THOU).c_str());
    SetWindowText(item(form, ID_DXF_SCALE), c_format("%g", c.scale).c_str());
    SetWindowText(item(form, ID_DXF_LOG), dxf_import_log_path().c_str());
}

// A control without a usable value leaves the choice's old one in place instead of holding up the
// form.
void store(const FORM* form, DXFIMPORTCHOICE& c) {
    read_layers(form, c);
    const LRESULT layer = SendMessage(item(form, ID_DXF_LAYER), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers with a negative number when no row is selected.
    if (layer >= 0 && layer < LAYER_COUNT) c.layer_index = static_cast<int32_t>(layer);
    c.options[0] = checked(form, ID_DXF_LINARCS) ? 1 : 0;
    double v = 0;
    if (number_of(form, ID_DXF_ARCTOL, v) && v > 0 && v < 1e6)
        c.tolerance = static_cast<int32_t>(std::lround(v * UNITS_PER_THOU));
    // Without a fit the scale field is disabled, so its text is not taken and the scale stays as
    // open set it.
    if (c.scale_enabled() && number_of(form, ID_DXF_SCALE, v) && v > 0) c.scale = v;
    const std::string log = text_of(form, ID_DXF_LOG);
    if (!log.empty()) dxf_import_log_path() = log;
}

int dxf_import_form_proc(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    if (message == DM_INITIALISE) {
        FORMVARIABLE v;
        // The argument is the address that run_dxf_import_form gave to form_open, so the form
        // edits the caller's choice in place.
        if (!form->args.take_variable(v, sizeof(DXFIMPORTCHOICE), "the DXF import")) return 3;
        auto* c = static_cast<DXFIMPORTCHOICE*>(v.pointer);
        choices()[form] = c;
        load(form, *c);
        // load has to come first: show_rules reads the list and the check box back into the
        // choice, and from controls not yet filled it would clear both.
        show_rules(form, *c);
        return 0;
    }
    const auto found = choices().find(form);
    // Messages before DM_INITIALISE or after DM_TERMINATE find no choice and are left alone.
    if (found == choices().end()) return 0;
    DXFIMPORTCHOICE& c = *found->second;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        if (id == BUTTON_DXF_ALL || id == BUTTON_DXF_NONE) {
            select_layers(form, id == BUTTON_DXF_ALL);
            // Selecting rows by message sends no LBN_SELCHANGE, so the rules are run by hand;
            // after "none" this disables OK.
            show_rules(form, c);
            return 1;
        }
        if (id == BUTTON_DXF_FIT) {
            // Only the field changes. The choice gets the scale when store reads the text, with
            // the digits shown there.
            SetWindowText(item(form, ID_DXF_SCALE), c_format("%g", c.fit).c_str());
            return 1;
        }
        if (id == BUTTON_DXF_LOG) {
            char path[1024];
            std::snprintf(path, sizeof path, "%s", text_of(form, ID_DXF_LOG).c_str());
            if (layout_hooks()->choose_file(1, "Log Import To",
                                            "Log Files/*.LOG/Text Files/*.TXT/All Files/*.*", path,
                                            static_cast<int>(sizeof path), nullptr))
                SetWindowText(item(form, ID_DXF_LOG), path);
            return 1;
        }
        // Other controls share these code values, a combo box's CBN_SELCHANGE for one; the rules
        // then simply run once more.
        if (code == BN_CLICKED || code == LBN_SELCHANGE) show_rules(form, c);
        return 0;
    }
    case DM_UPDATEARGS:
        store(form, c);
        return 0;
    case DM_TERMINATE:
        // The entry has to go before the form and the caller's choice do, or a later form at the
        // same address would find a stale pointer.
        choices().erase(found);
        return 0;
    default:
        return 0;
    }
}

} // namespace

bool run_dxf_import_form(DXFIMPORTCHOICE& choice) {
    if (!form_template_exists("dxf_import")) return false;
    register_form_callback("dxf_import", dxf_import_form_proc);
    const FORMOPENED opened = form_open("dxf_import", &choice);
    // Anything but IDOK counts as cancelled, a form that gave no result included.
    return opened.result != nullptr && opened.result->result == IDOK;
}
