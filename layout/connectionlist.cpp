#include "layout/connectionlist.h"

#include <cstddef>
#include <cstdint>

#include "layout/padrec.h"

namespace {
bool in_run(const PADREC* pad, const PADREC* run, int32_t count) {
    auto p = reinterpret_cast<uintptr_t>(pad), r = reinterpret_cast<uintptr_t>(run);
    return pad != nullptr && p >= r && p < r + sizeof(PADREC) * static_cast<size_t>(count);
}
} // namespace

CONNECTIONLIST::CONNECTIONLIST() : connections_(100), dirty_(100, SORTEDARRAY::KEEP, net_identity_compare) {}

CONNECTIONLIST::~CONNECTIONLIST() {
    clear();
}

void CONNECTIONLIST::add(CONNECTION* connection) {
    if (connection != nullptr) connections_.insert(connection, -1);
}

void CONNECTIONLIST::clear() {
    connections_.delete_all();
    clear_dirty();
    delete spare_;
    spare_ = nullptr;
    while (live_.count() > 0)
        live_.remove_at(live_.count() - 1);
}

void CONNECTIONLIST::mark_net_dirty(NET net) {
    if (net == nullptr || net == net_nc() || net == net_void()) return;
    dirty_.insert(net, const_cast<char*>(net));
}

int CONNECTIONLIST::is_net_dirty(NET net) const {
    return net != nullptr && dirty_.index_of(net) >= 0;
}

void CONNECTIONLIST::clear_dirty() {
    while (dirty_.count() > 0)
        dirty_.remove_at(dirty_.count() - 1);
}

void CONNECTIONLIST::remove_for_pads(const PADREC* pads, int32_t count) {
    if (pads == nullptr || count <= 0) return;
    for (int32_t i = connections_.count() - 1; i >= 0; --i) {
        CONNECTION* c = connections_[i];
        bool hit = in_run(c->end_a, pads, count) || in_run(c->end_b, pads, count);
        if (!hit) continue;
        connections_.remove_at(i);
        for (int32_t k = live_.count() - 1; k >= 0; --k)
            if (live_.at(k) == c) live_.remove_at(k);
        delete c;
    }
}

void CONNECTIONLIST::untag_all() {
    for (int32_t i = 0; i < connections_.count(); ++i)
        connections_[i]->untag();
}
