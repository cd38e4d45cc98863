#pragma once
// A net strategy: the routing choices (trace, via and neck-down styles, layer pairs, option
// words) and design-rule clearances of the nets whose name carries its name after "=". "SIGNAL"
// is the fallback of every net. The layout file stores the fields in this order.
#include <cstddef>
#include <cstdint>

#include "core/layerset.h"
#include "core/sortedarray.h"

// Longest strategy name (a 12-byte field).
constexpr size_t STRATEGY_NAME_MAX = 11;

enum : int16_t {
    STRATEGY_POWER = 0,
    STRATEGY_BUS = 1,
    STRATEGY_SIGNAL = 2,
};

// Clearance entries: pad to pad, pad to track or via, track or via to track or via, copper to
// graphics, copper to the board edge.
enum : int {
    CLEAR_PAD_PAD = 0,
    CLEAR_PAD_TRACK = 1,
    CLEAR_TRACK_TRACK = 2,
    CLEAR_GRAPHICS = 3,
    CLEAR_EDGE = 4,
    CLEARANCE_COUNT = 5,
};

// Item kinds of STRATEGY::clearances.
enum : int {
    ITEM_PAD = 0,
    ITEM_TRACK = 1,
    ITEM_VIA = 2,
};

struct LAYERPAIR {
    LAYERSET a;
    LAYERSET b;
};

// The design-rule defaults (10, 10, 10, 15 and 15 thou at start).
extern int32_t design_rule_defaults[CLEARANCE_COUNT];
void reset_design_rule_defaults();

// The kind a name gives: 0 exactly "POWER", 1 exactly "BUS", else 2.
int16_t strategy_kind_of(const char* name);

class STRATEGY {
public:
    // The name is cut to STRATEGY_NAME_MAX characters; clearances from the defaults.
    explicit STRATEGY(const char* strategy_name);

    void set_default_rules();
    void copy_rules(const STRATEGY& other);
    // Each output is optional (null).
    void get_routing_params(const char** trace, const char** neck, const char** via) const;
    // Kind 0 (pad): pad-pad, pad-track, pad-track, graphics, edge, 0; kinds 1 (track) and 2
    // (via): pad-track, track-track, track-track, graphics, edge, 0; any other kind: zeros.
    void clearances(int item_kind, int32_t out[6]) const;
    int32_t same_kind_clearance(int item_kind) const;
    void set_name(const char* strategy_name);

    char name[STRATEGY_NAME_MAX + 1];
    char trace_style[12];
    char via_style[12];
    int16_t layer_mode = 0;
    int16_t option1 = 1;
    int16_t kind = STRATEGY_SIGNAL;
    int16_t option2 = 1;
    int16_t option3 = 1;
    LAYERPAIR layer_pairs[4];
    char neck_style[12];
    int32_t hide_ratsnest = 0;
    int32_t clearance[CLEARANCE_COUNT];
};

// The strategy table: ordered by kind (POWER, BUS, the others), then by name; two entries of
// one name are the same entry. It owns its strategies.
class STRATEGYTABLE : public SORTEDARRAY {
public:
    STRATEGYTABLE();
    ~STRATEGYTABLE() override;
    void delete_item(void* item) override;
    int compare(const void* key, const void* item) const override;

    // The strategy of that name (cut to STRATEGY_NAME_MAX characters, as stored), or null.
    STRATEGY* find_strategy(const char* strategy_name) const;
    // Takes ownership; a strategy of the same name already there is kept and the new one is
    // destroyed. The strategy now in the table.
    STRATEGY* add(STRATEGY* strategy);
    // The strategy of that name, made when absent.
    STRATEGY* make(const char* strategy_name);
    STRATEGY* strategy_at(int32_t index) const { return static_cast<STRATEGY*>(at(index)); }
    void clear() { delete_all(); }
};

extern STRATEGYTABLE strategy_table;

// A null name or "{NC}": "SIGNAL"; else the strategy named by the text after the first "=" (cut
// to STRATEGY_NAME_MAX characters like every stored name), "SIGNAL" when there is none or no
// such strategy; null when "SIGNAL" does not exist either.
STRATEGY* strategy_for_net(const char* net_name);
