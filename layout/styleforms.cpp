#include "layout/styleforms.h"

#include <cstring>

#include "core/layerset.h"
#include "core/uihooks.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/padstack.h"
#include "layout/styletable.h"
#include "platform/winuser.h"

const int stack_form_layers[20] = {0, 18, 20, 15, 19, 21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

namespace {

constexpr int MSG_NAME_IN_USE = 7171;

const char* const PAD_TOO_SMALL =
    "Drill hole and/or Drill mark must be smaller than the pad.\n\nIf you are trying to create a pad that is "
    "'only a hole' with nocopper you can place a pad, edit it, and set it to be on the Drill\nLayer";

int control_value(FORM* form, const char* name, int32_t& out) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr && c->get_int(out, nullptr);
}

// Closing with OK: every control valid, and the drill mark and the hole smaller than the pad
// (its diameter or side); otherwise the warning, and the form stays open.
int check_pad_sizes(FORM* form, UINT message, WPARAM wparam, const char* size_control) {
    if (message != DM_SUSPEND || wparam != IDOK) return 0;
    if (!form->validate(0, 0)) return 2;
    int32_t size = 0, mark = 0, hole = 0;
    if (control_value(form, size_control, size) && control_value(form, "MARK", mark) &&
        control_value(form, "HOLE", hole) && mark < size && hole < size)
        return 1;
    ui_hooks()->alert_warning(PAD_TOO_SMALL);
    return 2;
}

int cpadstyle_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    return check_pad_sizes(form, message, wparam, "DIAM");
}

int spadstyle_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    return check_pad_sizes(form, message, wparam, "SIDE");
}

// ---- The pad stack form ----

// Style selector kinds with the empty entry first: round, square and DIL pads; surface mount
// pads.
constexpr int THROUGH_HOLE_PADS = 0x80 | 7;
constexpr int SURFACE_PADS = 0x80 | 8;
// The lists that follow the hole kind: top and bottom copper, top and bottom resist.
constexpr int KIND_LISTS[] = {LAYER_TOP_COPPER, LAYER_BOTTOM_COPPER, LAYER_TOP_RESIST, LAYER_BOTTOM_RESIST};

DLGCONTROL* layer_selector(FORM* form, int layer) {
    return form->control_by_name(layer_code(layer));
}

// The layer whose selector that is, -1 for any other control.
int layer_of(const DLGCONTROL* control) {
    if (control == nullptr || control->name() == nullptr) return -1;
    for (int layer : stack_form_layers)
        if (std::strcmp(control->name(), layer_code(layer)) == 0) return layer;
    return -1;
}

int form_hole_kind(FORM* form) {
    auto* type = dynamic_cast<COMBOBOX*>(form->control_by_name("TYPE"));
    const int kind = type != nullptr ? type->current() : STACK_HOLE;
    return kind >= STACK_HOLE && kind <= STACK_SMT ? kind : STACK_HOLE;
}

STYLE* chosen_style(FORM* form, int layer) {
    DLGCONTROL* c = layer_selector(form, layer);
    return c != nullptr ? layout_hooks()->selector_style(*c) : nullptr;
}

// Selects the style in the layer's list; the empty entry when the list does not hold it.
void choose_style(FORM* form, int layer, const STYLE* style) {
    DLGCONTROL* c = layer_selector(form, layer);
    if (c == nullptr) return;
    if (!layout_hooks()->select_selector_style(*c, style)) layout_hooks()->select_selector_style(*c, nullptr);
}

void fill_kind_lists(FORM* form, int kind) {
    for (int layer : KIND_LISTS)
        if (DLGCONTROL* c = layer_selector(form, layer))
            layout_hooks()->fill_style_selector(*c, kind == STACK_SMT ? SURFACE_PADS : THROUGH_HOLE_PADS);
}

void enable_control(FORM* form, const char* name, bool on, bool whole_group) {
    DLGCONTROL* c = form->control_by_name(name);
    if (c == nullptr) return;
    if (whole_group)
        c->enable_run(on ? 1 : 0);
    else
        c->enable_with_label(on ? 1 : 0);
}

// Enables the parts of the form the hole kind uses and refills the lists that follow the kind,
// each selector keeping its style where its list still has it. A surface mount stack has no
// inner layer pads; a drilled one no paste.
void lay_out_stack_form(FORM* form, int kind) {
    STYLE* kept[STACK_LAYER_SLOTS] = {};
    for (int layer : stack_form_layers)
        kept[layer] = chosen_style(form, layer);
    const bool smt = kind == STACK_SMT;
    enable_control(form, "HOLE", kind == STACK_HOLE, true);
    enable_control(form, "SLOT", kind == STACK_SLOT, true);
    enable_control(form, "BOTTOM", !smt, true);
    enable_control(form, "INNER", !smt, true);
    enable_control(form, "TM", smt, false);
    if (!smt) enable_control(form, "BM", false, false);
    fill_kind_lists(form, kind);
    for (int layer : stack_form_layers) {
        const bool emptied =
            smt ? layer >= 1 && layer <= 14 : layer == LAYER_TOP_MASK || layer == LAYER_BOTTOM_MASK;
        choose_style(form, layer, emptied ? nullptr : kept[layer]);
    }
}

// A new choice in a layer's list: the copper of a side takes its resist and paste with it; a
// surface mount stack's bottom side is its top side's.
void follow_layer_choice(FORM* form, int layer, int kind) {
    if (layer == LAYER_TOP_COPPER || layer == LAYER_BOTTOM_COPPER) {
        const bool top = layer == LAYER_TOP_COPPER;
        STYLE* copper = chosen_style(form, layer);
        choose_style(form, top ? LAYER_TOP_RESIST : LAYER_BOTTOM_RESIST, copper);
        choose_style(form, top ? LAYER_TOP_MASK : LAYER_BOTTOM_MASK, copper);
    }
    if (kind != STACK_SMT) return;
    choose_style(form, LAYER_BOTTOM_COPPER, chosen_style(form, LAYER_TOP_COPPER));
    choose_style(form, LAYER_BOTTOM_RESIST, chosen_style(form, LAYER_TOP_RESIST));
    choose_style(form, LAYER_BOTTOM_MASK, chosen_style(form, LAYER_TOP_MASK));
}

} // namespace

int padstack_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    if (message == DM_INITIALISE) {
        // The lists were loaded from the stack before they held its kind of pads: fill them for
        // it and load them again.
        const int kind = form_hole_kind(form);
        fill_kind_lists(form, kind);
        for (int layer : KIND_LISTS)
            if (DLGCONTROL* c = layer_selector(form, layer)) c->transfer(1);
        lay_out_stack_form(form, kind);
        return 0;
    }
    // A programmatic choice leaves a list's last index behind, so a user's choice may come as
    // either notification.
    if (message != DM_CBSELCHANGE && message != DM_CBCHANGE) return 0;
    DLGCONTROL* c = form->control_by_id(LOWORD(wparam));
    if (c == nullptr || c->name() == nullptr) return 0;
    if (std::strcmp(c->name(), "TYPE") == 0) {
        lay_out_stack_form(form, form_hole_kind(form));
        return 0;
    }
    const int layer = layer_of(c);
    if (layer >= 0) follow_layer_choice(form, layer, form_hole_kind(form));
    return 0;
}

void register_style_form_callbacks() {
    static const FORMCALLBACKROW rows[] = {{"pads_cpef", cpadstyle_form_callback},
                                           {"pads_spef", spadstyle_form_callback},
                                           {"pads_stef", padstack_form_callback}};
    register_form_callbacks(rows, sizeof rows / sizeof rows[0]);
}

void STYLE::take_edited_name(const char* edited, const STYLETABLE& table) {
    if (edited == nullptr || edited[0] == '\0') return;
    if (name_[0] != '\0' && std::strcmp(edited, name_) != 0 && table.find(edited, -1) >= 0) {
        error_text_by_id(MSG_NAME_IN_USE, "s", edited);
        return;
    }
    set_name(edited);
}
