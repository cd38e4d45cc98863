// The autorouter's form "tl_arf": the options bound in their order, the rules between its check
// boxes, and button 141 that edits the net strategies.
#include <cstdint>

#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "platform/winctl.h"
#include "platform/winuser.h"
#include "routing/autoroute.h"
#include "routing/routinghooks.h"

namespace {

constexpr int BUTTON_STRATEGIES = 141;

HWND window_of(const FORM* form, const char* name) {
    const DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

bool checked(const FORM* form, const char* name) {
    HWND w = window_of(form, name);
    return w != nullptr && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enable(const FORM* form, const char* name, bool on) {
    if (HWND w = window_of(form, name)) EnableWindow(w, on ? TRUE : FALSE);
}

// What follows a stalemate matters only while rip-up is allowed.
void show_rules(const FORM* form) {
    const bool ripup = checked(form, "RIPUP");
    enable(form, "AUTOTIDY", ripup);
    enable(form, "INFINITE", ripup);
}

} // namespace

int autoroute_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case DM_INITIALISE:
        // The grids of every strategy are always kept.
        if (HWND cache = window_of(form, "CACHE")) {
            SendMessage(cache, BM_SETCHECK, BST_CHECKED, 0);
            EnableWindow(cache, FALSE);
        }
        show_rules(form);
        return 0;
    case DM_BUTTONCLICK:
        if (static_cast<int>(wparam) == BUTTON_STRATEGIES) routing_hooks()->edit_strategies();
        show_rules(form);
        return 0;
    default:
        return 0;
    }
}

int autoroute_form(AUTOROUTEOPTIONS& o) {
    register_form_callback("tl_arf", autoroute_form_callback);
    if (!form_template_exists("tl_arf")) return -1;
    const FORMOPENED opened = form_open("tl_arf", &o.connections, &o.grid, &o.route, &o.tidy, &o.shown,
                                        &o.cache, &o.ripup, &o.autotidy, &o.infinite);
    if (opened.result == nullptr || opened.result->result < 0) return -1;
    return opened.result->result == IDOK ? 1 : 0;
}
