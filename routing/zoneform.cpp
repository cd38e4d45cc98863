// The user's side of zones: the zone form ("zone_edit") with its callback, the zone settings
// form ("cfg_zcf") and the regenerate command.
#include <cstdio>
#include <cstring>

#include "core/usermsg.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formopen.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "platform/winctl.h"
#include "platform/winuser.h"
#include "routing/zone.h"
#include "routing/zoneform.h"
#include "routing/zonesettings.h"

// Carries zone settings between the user and the zones. For one zone, the values are copied out,
// edited by the form through pointers into that copy, and written back only on acceptance, where a
// comparison with the old values decides whether the copper must be made again. The global
// settings held here are also read by the drawing code, and switching automatic regeneration on
// catches up on the zones that are not valid.
ZONESETTINGS zone_settings;

namespace {
enum : int {
    MSG_RELIEF_TOO_WIDE = 8452,
    MSG_AUTO_ON = 8453,
    MSG_AUTO_OFF = 8454,
    MSG_RESERVED_NET = 8459,
};

// Types 0 to 2 own generated copper; cut-out and halftone zones do not.
bool is_generated(int32_t type) {
    return type >= ZONE_SOLID && type <= ZONE_HATCHED;
}

int32_t style_width(const char* name) {
    const TRACESTYLE* s = trace_styles.trace(trace_styles.find(name, 0));
    return s != nullptr ? s->width : 0;
}

// A control's window: by its name, else the template item of that id.
HWND control_window(FORM* form, const char* name, int id) {
    if (DLGCONTROL* c = form->control_by_name(name))
        if (c->hwnd != nullptr) return c->hwnd;
    return GetDlgItem(form->hwnd, id);
}

// The TYPE combo's choice (-1 when there is none).
int chosen_type(FORM* form) {
    // The position in the list is used directly as the zone type, so the combo's entries must
    // follow the order of the ZONE_ constants.
    if (auto* combo = dynamic_cast<COMBOBOX*>(form->control_by_name("TYPE"))) return combo->current();
    const HWND w = GetDlgItem(form->hwnd, ZONE_FORM_TYPE);
    return w != nullptr ? static_cast<int>(SendMessage(w, CB_GETCURSEL, 0, 0)) : -1;
}

// A control missing from the template is passed over.
void enable(FORM* form, const char* name, int id, bool on) {
    if (const HWND w = control_window(form, name, id)) EnableWindow(w, on ? TRUE : FALSE);
}
} // namespace

// Equal widths fit: a relief of 12 is accepted in a zone pen of 12, while 13 is refused.
int zone_form_relief_fits(const char* relief, const char* zone) {
    return style_width(relief) <= style_width(zone);
}

int zone_edit_callback(FORM* form, UINT message, WPARAM, LPARAM lparam) {
    if (form == nullptr) return 0;
    // Handled at opening as well as on each new choice, so the fields match the type from the
    // start.
    if (message == DM_INITIALISE || message == DM_CBSELCHANGE) {
        const int type = chosen_type(form);
        enable(form, "STEP", ZONE_FORM_STEP, type == ZONE_HATCHED);
        enable(form, "PPG", ZONE_FORM_PPG, type == ZONE_SOLID || type == ZONE_HATCHED);
        return 0;
    }
    // The check compares the style names as they stand in the controls at that moment.
    if (message == DM_SUSPEND && LOWORD(lparam) != 0) {
        char relief[64] = "", zone[64] = "";
        if (const HWND w = control_window(form, "RSTYLE", ZONE_FORM_RSTYLE))
            GetWindowText(w, relief, sizeof relief);
        if (const HWND w = control_window(form, "BSTYLE", ZONE_FORM_BSTYLE))
            GetWindowText(w, zone, sizeof zone);
        if (zone_form_relief_fits(relief, zone)) return 0;
        // A nonzero high word means refuse silently: 1 warns and moves the focus, 0x10001 only
        // answers 2.
        if (static_cast<uint32_t>(lparam) < 0x10000) {
            warning_by_id(MSG_RELIEF_TOO_WIDE, "ss", relief, zone);
            if (const HWND w = control_window(form, "RSTYLE", ZONE_FORM_RSTYLE)) SetFocus(w);
        }
        return 2;
    }
    return 0;
}

ZONEFORMVALUES zone_form_values(const ZONE& zone) {
    ZONEFORMVALUES v;
    // These copies take the whole destination array, so the name arrays in ZONE and ZONEFORMVALUES
    // must keep equal sizes.
    std::memcpy(v.net, zone.net_name, sizeof v.net);
    v.layer = LAYERSET(static_cast<uint32_t>(zone.layer));
    std::memcpy(v.zone_style, zone.zone_style, sizeof v.zone_style);
    std::memcpy(v.relief_style, zone.relief_style, sizeof v.relief_style);
    v.type = zone.zone_type;
    // Since the shown step is stored on acceptance, a zone without a step gets the default one
    // even if the user never touched the field.
    v.step = zone.hatch_step != 0 ? zone.hatch_step : ZONE_DEFAULT_HATCH;
    v.clearance = zone.clearance;
    v.use_reliefs = zone.use_reliefs;
    v.isolate_tracks = zone.isolate_tracks;
    v.drop_unconnected = zone.drop_unconnected;
    v.power_plane = zone.power_plane;
    return v;
}

void zone_form_apply(ZONE& zone, const ZONEFORMVALUES& v) {
    // Works on a copy so that each name can be terminated before the string comparisons without
    // altering the caller's values.
    ZONEFORMVALUES in = v;
    in.net[sizeof in.net - 1] = '\0';
    in.zone_style[sizeof in.zone_style - 1] = '\0';
    in.relief_style[sizeof in.relief_style - 1] = '\0';
    // A layer mask is reduced to its first layer with the top bit cleared, because zone.layer
    // holds a plain number.
    const int32_t layer = in.layer.is_mask() ? static_cast<int32_t>(in.layer.first() & 0x7FFFFFFF)
                                             : static_cast<int32_t>(in.layer.value);
    // Must be worked out before any field is stored, or old and new would compare equal. Going
    // from solid (0) to hatched (2) keeps the copper; going from solid to cut-out (3) drops it.
    const bool regenerate = std::strcmp(in.net, zone.net_name) != 0 || layer != zone.layer ||
                            std::strcmp(in.zone_style, zone.zone_style) != 0 ||
                            is_generated(in.type) != is_generated(zone.zone_type) ||
                            in.clearance != zone.clearance || in.use_reliefs != zone.use_reliefs ||
                            in.isolate_tracks != zone.isolate_tracks ||
                            in.drop_unconnected != zone.drop_unconnected;
    if (in.net[0] == '#' || in.net[0] == '%') warning_by_id(MSG_RESERVED_NET, "s", in.net);
    // The old copper goes while the zone still carries the net and layer it was made for.
    if (regenerate) zone.invalidate();
    zone.set_net_name(in.net);
    zone.set_zone_style(in.zone_style);
    zone.set_relief_style(in.relief_style);
    // A layer outside 0 to 15 leaves the zone where it was. Both fields change together, since
    // drawing reads layer while cutting and merging test layers.
    if (layer >= 0 && layer < 16) {
        zone.layer = layer;
        zone.layers = LAYERSET(static_cast<uint32_t>(layer));
    }
    zone.zone_type = in.type >= ZONE_SOLID && in.type <= ZONE_HALFTONE ? in.type : ZONE_SOLID;
    zone.hatch_step = in.step;
    zone.clearance = in.clearance;
    zone.use_reliefs = in.use_reliefs != 0;
    zone.isolate_tracks = in.isolate_tracks != 0;
    zone.drop_unconnected = in.drop_unconnected != 0;
    if (regenerate) {
        zone.changed = 1;
        // Validity is set again because invalidate judged the old type: a cut-out turned solid
        // would otherwise stay valid without copper, and a solid zone turned cut-out would stay
        // invalid.
        zone.valid = !is_generated(zone.zone_type);
    }
    zone.erase_pending = zone.dirty = 1;
}

int ZONE::edit_properties(LAYERSET, int32_t, int32_t) {
    ZONEFORMVALUES v = zone_form_values(*this);
    // The arguments must follow the form's binding order. The power-plane flag goes by value, so
    // the form can read it but not change it.
    const FORM_RESULT* r =
        form_open("zone_edit", v.net, &v.layer, v.zone_style, v.relief_style, &v.type, &v.step, &v.clearance,
                  &v.use_reliefs, &v.isolate_tracks, &v.drop_unconnected, static_cast<int>(v.power_plane))
            .result;
    if (r == nullptr || !form_accepted(*r)) return 0;
    zone_form_apply(*this, v);
    return 1;
}

int form_accepted(const FORM_RESULT& r) {
    return r.accepted && r.result != -1 && r.result != IDCANCEL;
}

// The switch is reported back whatever the command and even after a cancel; the answer is 1 only
// for an accepted form.
int cmd_zone_settings(int command, int32_t& auto_switch) {
    int accepted = 0;
    if (command == CMD_ZONE_SETTINGS) {
        const FORM_RESULT* r = form_open("cfg_zcf", &zone_settings.auto_regenerate,
                                         &zone_settings.fast_drawing, &zone_settings.background_threshold)
                                   .result;
        accepted = r != nullptr && form_accepted(*r);
    }
    auto_switch = zone_settings.auto_regenerate;
    return accepted;
}

int cmd_zone_auto_regenerate(int32_t auto_switch) {
    zone_settings.auto_regenerate = auto_switch != 0;
    // Switching off leaves existing copper alone and generates nothing.
    if (!zone_settings.auto_regenerate) {
        info_by_id(MSG_AUTO_OFF);
        return auto_switch;
    }
    // Generation runs to its end before the redraw, so the repaint shows the new copper.
    regenerate_invalid_zones();
    layout_hooks()->redraw_all();
    info_by_id(MSG_AUTO_ON);
    return auto_switch;
}

// Quiet mode works at once on the calling thread and starts no worker. A zone whose generation
// fails stays invalid and is tried again on the next call.
void regenerate_invalid_zones() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* zone = dynamic_cast<ZONE*>(o))
            if (!zone->valid) zone->regenerate(ZONE_QUIET);
}
