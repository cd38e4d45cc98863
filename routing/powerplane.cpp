// The power-plane command: a solid zone of a net laid over the board outline (the closed
// outline traced from the Board Edge layer), at most one per copper layer.
#include <cstring>

#include "core/layerset.h"
#include "core/path.h"
#include "core/usermsg.h"
#include "forms/formopen.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "routing/zone.h"
#include "routing/zoneform.h"
#include "routing/zonesettings.h"

namespace {
enum : int {
    MSG_PLANE_WORKING = 8457,
    MSG_NO_BOARD_OUTLINE = 8458,
    MSG_PLANE_EXISTS = 8460,
};
} // namespace

// Answers 1 at the first object that reports itself as a power plane covering the layer; its net
// does not matter.
int power_plane_on_layer(int32_t layer) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        NET net = nullptr;
        LAYERSET on;
        if (o->get_power_plane(net, on) && on.has_layer(layer)) return 1;
    }
    return 0;
}

// Does not look for a plane already on the layer: the caller asks power_plane_on_layer first.
// Without a traceable board outline nothing is created and the answer is null. A null or empty net
// gives a zone with an empty net name.
ZONE* create_power_plane(int32_t layer, const char* net, const char* style) {
    PATH board;
    if (!object_list.trace_outline(0, LAYERSET(static_cast<uint32_t>(LAYER_BOARD_EDGE)), board))
        return nullptr;
    const NET interned = net != nullptr && net[0] != '\0' ? net_table.intern(net) : nullptr;
    auto* zone = new ZONE(layer, board, ZONE_SOLID, interned != nullptr ? interned : "", style, 1);
    zone->attach();
    layout_hooks()->redraw_all();
    return zone;
}

int cmd_power_plane() {
    char net[256] = "";
    LAYERSET layer(15u);
    char style[ZONE::STYLE_NAME_MAX + 1] = "DEFAULT";
    const FORM_RESULT* r = form_open("tl_pgf", net, &layer, style).result;
    if (r == nullptr) return 0;
    if (!form_accepted(*r)) return r->result;
    // The form writes into both buffers; ending them here bounds the names at the buffer size less
    // one.
    net[sizeof net - 1] = '\0';
    style[sizeof style - 1] = '\0';
    // The form may leave a mask or a plain layer number. A mask is reduced to its first layer with
    // the top bit cleared.
    const int32_t on = layer.is_mask() ? static_cast<int32_t>(layer.first() & 0x7FFFFFFF)
                                       : static_cast<int32_t>(layer.value);
    if (power_plane_on_layer(on)) {
        warning_by_id(MSG_PLANE_EXISTS, "");
        return 0;
    }
    PATH board;
    // Traced here so that a missing outline is reported before the working message;
    // create_power_plane traces its own copy.
    if (!object_list.trace_outline(0, LAYERSET(static_cast<uint32_t>(LAYER_BOARD_EDGE)), board)) {
        error_by_id(MSG_NO_BOARD_OUTLINE);
        return 0;
    }
    process_by_id(MSG_PLANE_WORKING);
    return create_power_plane(on, net, style) != nullptr ? 1 : 0;
}
