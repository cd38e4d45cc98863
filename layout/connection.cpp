#include "layout/connection.h"

#include "layout/padrec.h"
#include "layout/strategy.h"

CONNECTION::CONNECTION(PADREC* pad1, PADREC* pad2)
    : end_a(pad1), end_b(pad2), point_a{0, 0}, point_b{0, 0},
      state(CONNECTION_OPEN | (CONNECTION_DONE << CONNECTION_SHOWN_SHIFT)) {
    if (pad1 == nullptr || pad2 == nullptr) {
        end_a = end_b = nullptr;
        return;
    }
    if ((pad1->x == pad2->x && pad1->y > pad2->y) || (pad1->y == pad2->y && pad1->x > pad2->x)) {
        end_a = pad2;
        end_b = pad1;
    }
    point_a = end_a->centre();
    point_b = end_b->centre();
}

bool CONNECTION::is_gone() const {
    return kind() == CONNECTION_DONE || (end_a != nullptr && end_a->is_deleted()) ||
           (end_b != nullptr && end_b->is_deleted());
}

void CONNECTION::tag() {
    if (!is_gone() && kind() != CONNECTION_FAILED)
        state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_TAGGED;
}

void CONNECTION::untag() {
    if (!is_gone() && kind() != CONNECTION_FAILED) state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_OPEN;
}

void CONNECTION::mark_failed() {
    if (!is_gone()) state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_FAILED;
}

int CONNECTION::has_unnamed_end() const {
    return (end_a != nullptr && net_is_unnamed(end_a->net)) ||
           (end_b != nullptr && net_is_unnamed(end_b->net));
}

int CONNECTION::has_named_net() const {
    return (end_a != nullptr && net_is_user_named(end_a->net)) ||
           (end_b != nullptr && net_is_user_named(end_b->net));
}

int CONNECTION::is_open_on_net(NET net) const {
    return !is_gone() && ((end_a != nullptr && end_a->net == net) || (end_b != nullptr && end_b->net == net));
}

STRATEGY* CONNECTION::strategy() {
    if (cached_strategy == nullptr) {
        if (end_b != nullptr && end_b->net != nullptr)
            cached_strategy = strategy_for_net(end_b->net);
        else if (end_a != nullptr)
            cached_strategy = strategy_for_net(end_a->net);
    }
    return cached_strategy;
}
