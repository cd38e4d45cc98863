#include "layout/nettable.h"

#include <cstring>
#include <string>

#include "core/natural_compare.h"

namespace {
// The part of a name before its first "=".
std::string before_equals(const char* name) {
    const char* eq = std::strchr(name, '=');
    return eq != nullptr ? std::string(name, static_cast<size_t>(eq - name)) : std::string(name);
}
} // namespace

int net_name_compare(const char* a, const char* b) {
    if (std::strchr(a, '=') == nullptr && std::strchr(b, '=') == nullptr) return natural_compare(a, b);
    return natural_compare(before_equals(a).c_str(), before_equals(b).c_str());
}

NETTABLE::NETTABLE() : SORTEDARRAY(1000, REPLACE, net_name_compare) {}

NETTABLE::~NETTABLE() = default;

NET NETTABLE::find_net(const char* name) const {
    if (name == nullptr) return nullptr;
    for (int32_t i = 0; i < pinned() && i < count(); ++i)
        if (compare(name, at(i)) == 0) return static_cast<NET>(at(i));
    // The run after the pinned head is kept in order by insert: a binary search finds a name
    // among the thousands of nets of a board without comparing it with each.
    int32_t lo = pinned(), hi = count();
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int r = compare(name, at(mid));
        if (r == 0) return static_cast<NET>(at(mid));
        if (r < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

NET NETTABLE::intern(const char* name) {
    if (name == nullptr) return nullptr;
    if (NET found = find_net(name)) return found;
    return add(net_new_string(name));
}

NET NETTABLE::add(NET net) {
    if (net != nullptr) insert(net, const_cast<char*>(net));
    return net;
}

int NETTABLE::remove_net(NET net) {
    for (int32_t i = 0; net != nullptr && i < count(); ++i)
        if (at(i) == net) {
            remove_at(i);
            return 1;
        }
    return 0;
}

int NETTABLE::contains(NET net) const {
    for (int32_t i = 0; net != nullptr && i < count(); ++i)
        if (at(i) == net) return 1;
    return 0;
}
