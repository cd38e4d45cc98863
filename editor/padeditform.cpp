#include "editor/padeditform.h"

#include <cstdio>

#include "core/layerset.h"
#include "editor/layerbar.h"
#include "editor/selectors.h"
#include "forms/combobox.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "layout/padrec.h"
#include "layout/padstack.h"
#include "layout/style.h"
#include "layout/styletable.h"

namespace {

// The layer selector's kinds: the top or bottom copper, every copper layer.
constexpr int LAYERS_OUTER_COPPER = 3, LAYERS_ALL_COPPER = 4;
constexpr int ZONE_CODE_SHIFT = 12;

const PADSTACK* stack_of(const STYLE* style) {
    return dynamic_cast<const PADSTACK*>(style);
}

void copy_text(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

} // namespace

int pad_edit_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message != DM_INITIALISE && message != DM_CBSELCHANGE) return 0;
    auto* style = dynamic_cast<STYLESEL*>(form->control_by_name("STYLE"));
    auto* layer = dynamic_cast<LAYERSEL*>(form->control_by_name("LAYER"));
    if (style == nullptr || layer == nullptr) return 0;
    if (const PADSTACK* stack = stack_of(style->style()))
        layer->set_kind(stack->has_hole() ? LAYERS_ALL_COPPER : LAYERS_OUTER_COPPER);
    return 0;
}

int pad_edit_form(PADREC& pad, int mode, const char* name, NET net) {
    register_form_callback("pin_edit", pad_edit_callback);
    register_form_callback("pad_edit", pad_edit_callback);
    char style[STYLE_NAME_MAX + 1];
    const PADSTYLE* was = pad.style_object();
    copy_text(style, sizeof style, was != nullptr ? was->name() : "");
    char net_name[NET_NAME_MAX + 1];
    copy_text(net_name, sizeof net_name, net_text(net));
    char pin[32];
    copy_text(pin, sizeof pin, name);
    int32_t zone = static_cast<int32_t>((pad.flags & PAD_ZONE_CODE) >> ZONE_CODE_SHIFT);
    LAYERSET layer = pad.layers;
    const FORM_RESULT* r = nullptr;
    if (mode == 1) {
        r = form_open("pin_edit", pin, net_name, style, &zone, &layer).result;
    } else if (pad.is_owned()) {
        r = form_open("pad_edit", net_name, style, &zone, &layer).result;
    } else {
        // The via's first and last copper layer.
        int low = -1, high = -1;
        for (int l = LAYER_TOP_COPPER; l <= LAYER_BOTTOM_COPPER; ++l)
            if (pad.layers.has_layer(l)) {
                if (low < 0) low = l;
                high = l;
            }
        char first[40], last[40];
        copy_text(first, sizeof first, low >= 0 ? layer_name(low) : "");
        copy_text(last, sizeof last, high >= 0 ? layer_name(high) : "");
        r = form_open("via_edit", first, last, style, net_name, &zone).result;
    }
    if (r == nullptr || !r->accepted || r->result <= 0) return 0;
    const int32_t index = pad_styles.find(style, -1);
    if (index >= 0) pad.style = static_cast<uint16_t>(index);
    pad.flags =
        (pad.flags & ~PAD_ZONE_CODE) | ((static_cast<uint32_t>(zone) << ZONE_CODE_SHIFT) & PAD_ZONE_CODE);
    // A drilled stack goes through every copper layer it has.
    if (const PADSTACK* stack = stack_of(pad.style_object()); stack != nullptr && stack->has_hole())
        pad.layers = stack->copper_layers(LAYERSET(LAYERSET_ALL_COPPER));
    pad.mark_redraw();
    return 1;
}
