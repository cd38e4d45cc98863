#include "routing/drcerrors.h"

#include <algorithm>

#include "routing/drcmarker.h"

DRCERRORS::~DRCERRORS() = default;

void DRCERRORS::add(const char*, int32_t, int32_t, DRCMARKER* marker) {
    if (marker == nullptr || std::find(rows_.begin(), rows_.end(), marker) != rows_.end()) return;
    rows_.push_back(marker);
}

void DRCERRORS::remove(DRCMARKER* marker) {
    const auto it = std::find(rows_.begin(), rows_.end(), marker);
    if (it != rows_.end()) rows_.erase(it);
}

void DRCERRORS::clear() {
    while (!rows_.empty()) {
        DRCMARKER* m = rows_.back();
        m->detach();
        // A marker detached already (not listed by attach) leaves its row here.
        if (!rows_.empty() && rows_.back() == m) rows_.pop_back();
    }
}

DRCMARKER* DRCERRORS::marker_at(int32_t row) const {
    return row >= 0 && row < count() ? rows_[static_cast<size_t>(row)] : nullptr;
}

DRCMARKER* DRCERRORS::find(uint32_t serial) const {
    for (DRCMARKER* m : rows_)
        if (m->serial == serial) return m;
    return nullptr;
}

DRCERRORS& drc_errors() {
    // Never destroyed: markers freed at exit still unlist themselves.
    static DRCERRORS* list = new DRCERRORS;
    return *list;
}
