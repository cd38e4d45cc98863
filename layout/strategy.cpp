/*
 * Keeps the routing strategies and chooses one for a net from the text after "=" in its name. A
 * strategy starts with clearances copied from the global defaults, so later changes to those
 * defaults reach it only through set_default_rules. The table owns its strategies, and both add
 * and make look up the name first so that a name is not entered twice.
 */
#include "layout/strategy.h"

#include <cstring>

#include "core/natural_compare.h"
#include "core/strfuncs.h"
#include "core/units.h"

int32_t design_rule_defaults[CLEARANCE_COUNT] = {10 * LENGTH_MIL, 10 * LENGTH_MIL, 10 * LENGTH_MIL,
                                                 15 * LENGTH_MIL, 15 * LENGTH_MIL};

// Repeats the numbers of the initialiser above; the two lists must change together.
void reset_design_rule_defaults() {
    const int32_t start[CLEARANCE_COUNT] = {10 * LENGTH_MIL, 10 * LENGTH_MIL, 10 * LENGTH_MIL,
                                            15 * LENGTH_MIL, 15 * LENGTH_MIL};
    std::memcpy(design_rule_defaults, start, sizeof start);
}

int16_t strategy_kind_of(const char* name) {
    if (name == nullptr) return STRATEGY_SIGNAL;
    // The match is exact and case-sensitive: "Power" gives STRATEGY_SIGNAL.
    if (std::strcmp(name, "POWER") == 0) return STRATEGY_POWER;
    if (std::strcmp(name, "BUS") == 0) return STRATEGY_BUS;
    return STRATEGY_SIGNAL;
}

STRATEGY::STRATEGY(const char* strategy_name) {
    set_name(strategy_name);
    str_copy_limited(trace_style, "DEFAULT", sizeof trace_style - 1);
    str_copy_limited(via_style, "DEFAULT", sizeof via_style - 1);
    neck_style[0] = '\0';
    // Uses the stored, already cut name, so set_name has to run first.
    kind = strategy_kind_of(name);
    option2 = option3 = kind == STRATEGY_POWER ? 0 : 1;
    layer_pairs[0] = {LAYERSET(LAYER_TOP_COPPER), LAYERSET(LAYER_BOTTOM_COPPER)};
    for (int i = 1; i < 4; ++i)
        layer_pairs[i] = {LAYERSET(), LAYERSET()};
    set_default_rules();
}

void STRATEGY::set_name(const char* strategy_name) {
    str_copy_limited(name, strategy_name, STRATEGY_NAME_MAX);
}

void STRATEGY::set_default_rules() {
    std::memcpy(clearance, design_rule_defaults, sizeof clearance);
}

void STRATEGY::copy_rules(const STRATEGY& other) {
    std::memcpy(clearance, other.clearance, sizeof clearance);
}

// The pointers lead into this strategy's own buffers and are valid only while it lives.
void STRATEGY::get_routing_params(const char** trace, const char** neck, const char** via) const {
    if (trace != nullptr) *trace = trace_style;
    if (neck != nullptr) *neck = neck_style;
    if (via != nullptr) *via = via_style;
}

// The first three outputs are indexed by the kind of the other item (pad, track, via), which
// same_kind_clearance relies on.
void STRATEGY::clearances(int item_kind, int32_t out[6]) const {
    const int32_t* c = clearance;
    if (item_kind == ITEM_PAD) {
        const int32_t v[6] = {c[CLEAR_PAD_PAD],  c[CLEAR_PAD_TRACK], c[CLEAR_PAD_TRACK],
                              c[CLEAR_GRAPHICS], c[CLEAR_EDGE],      0};
        std::memcpy(out, v, sizeof v);
    } else if (item_kind == ITEM_TRACK || item_kind == ITEM_VIA) {
        const int32_t v[6] = {c[CLEAR_PAD_TRACK], c[CLEAR_TRACK_TRACK], c[CLEAR_TRACK_TRACK],
                              c[CLEAR_GRAPHICS],  c[CLEAR_EDGE],        0};
        std::memcpy(out, v, sizeof v);
    } else {
        std::memset(out, 0, 6 * sizeof(int32_t));
    }
}

int32_t STRATEGY::same_kind_clearance(int item_kind) const {
    if (item_kind < ITEM_PAD || item_kind > ITEM_VIA) return 0;
    int32_t v[6];
    clearances(item_kind, v);
    // Picks the item's clearance to its own kind: a via reads v[2], the track-to-track value. The
    // range check above keeps the index off the graphics and edge entries.
    return v[item_kind];
}

STRATEGYTABLE::STRATEGYTABLE() : SORTEDARRAY(10, KEEP, nullptr) {}

STRATEGYTABLE::~STRATEGYTABLE() {
    // Must happen here, since in the base destructor a virtual call no longer reaches this class's
    // delete_item.
    delete_all();
}

void STRATEGYTABLE::delete_item(void* item) {
    delete static_cast<STRATEGY*>(item);
}

int STRATEGYTABLE::compare(const void* key, const void* item) const {
    auto* a = static_cast<const STRATEGY*>(key);
    auto* b = static_cast<const STRATEGY*>(item);
    // Equal names match before kinds are compared, so one name cannot count as two entries because
    // of differing kinds.
    if (std::strcmp(a->name, b->name) == 0) return 0;
    if (a->kind != b->kind) return a->kind < b->kind ? -1 : 1;
    return natural_compare(a->name, b->name);
}

STRATEGY* STRATEGYTABLE::find_strategy(const char* strategy_name) const {
    if (strategy_name == nullptr) return nullptr;
    // The probe cuts the name as storage does and derives its kind from it. A stored strategy
    // should therefore keep the kind its name gives, because compare ranks kind above name.
    STRATEGY probe(strategy_name);
    return static_cast<STRATEGY*>(find(&probe));
}

STRATEGY* STRATEGYTABLE::add(STRATEGY* strategy) {
    if (strategy == nullptr) return nullptr;
    if (STRATEGY* existing = find_strategy(strategy->name)) {
        // Adding the stored pointer again must not delete it. For another duplicate the caller's
        // pointer is dead after this, so only the returned one may be used.
        if (existing != strategy) delete strategy;
        return existing;
    }
    insert(strategy, strategy);
    return strategy;
}

STRATEGY* STRATEGYTABLE::make(const char* strategy_name) {
    if (STRATEGY* existing = find_strategy(strategy_name)) return existing;
    return add(new STRATEGY(strategy_name));
}

STRATEGY* strategy_for_net(const char* net_name) {
    STRATEGY* signal = strategy_table.find_strategy("SIGNAL");
    if (net_name == nullptr || std::strcmp(net_name, "{NC}") == 0) return signal;
    // Splits at the first "=": "VCC=POWER" looks up "POWER", and "A=B=C" looks up "B=C".
    const char* eq = std::strchr(net_name, '=');
    if (eq == nullptr) return signal;
    STRATEGY* found = strategy_table.find_strategy(eq + 1);
    return found != nullptr ? found : signal;
}
