#include "layout/clearshape.h"

#include <algorithm>

#include "layout/strategy.h"

CLEARSHAPE::CLEARSHAPE(int item_kind, const STRATEGY* net_strategy, int on_layer)
    : kind(item_kind), strategy(net_strategy), layer(on_layer) {}

CLEARSHAPE::~CLEARSHAPE() = default;

int32_t CLEARSHAPE::clearance_to(int other_kind) const {
    int32_t values[6];
    if (strategy != nullptr) {
        strategy->clearances(kind, values);
    } else {
        STRATEGY rules("");
        rules.clearances(kind, values);
    }
    return other_kind >= 0 && other_kind < 3 ? values[other_kind] : 0;
}

int32_t CLEARSHAPE::largest_clearance() const {
    return std::max({clearance_to(0), clearance_to(1), clearance_to(2)});
}
