/*
 * Keeps the nets in a sorted array and, beside it, an index by name that answers find_net()
 * without searching the array. Both identify a net by the text before its first "=", and inserting
 * or removing updates the two together. intern() turns a name into the pointer already held for
 * it, or adds a new one; remove_net() and contains() then go by pointer, not by text.
 */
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
    // "A=1" and "A=2" compare as equal; names without "=" skip building the two strings.
    if (std::strchr(a, '=') == nullptr && std::strchr(b, '=') == nullptr) return natural_compare(a, b);
    return natural_compare(before_equals(a).c_str(), before_equals(b).c_str());
}

NETTABLE::NETTABLE() : SORTEDARRAY(1000, REPLACE, net_name_compare) {}

NETTABLE::~NETTABLE() = default;

NET NETTABLE::find_net(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = by_name_.find(before_equals(name));
    return found != by_name_.end() ? found->second : nullptr;
}

int32_t NETTABLE::insert(const void* key, void* item) {
    // The room grows by half when full: a netlist brings nets by the hundred thousand.
    if (count() >= capacity()) grow(capacity() / 2 + grow_step());
    const int32_t at_index = SORTEDARRAY::insert(key, item);
    // What the array holds now is the entry of the name (an equal one gave way to it).
    if (item != nullptr && at(at_index) == item)
        by_name_[before_equals(static_cast<NET>(item))] = static_cast<NET>(item);
    return at_index;
}

void NETTABLE::forget(void* item) {
    if (item == nullptr) return;
    auto found = by_name_.find(before_equals(static_cast<NET>(item)));
    // An entry that already belongs to another net of the same name stays.
    if (found != by_name_.end() && found->second == item) by_name_.erase(found);
}

void* NETTABLE::remove(const void* key) {
    void* item = SORTEDARRAY::remove(key);
    // forget() reads the name out of the removed item, so its text must still be alive here.
    forget(item);
    return item;
}

void* NETTABLE::remove_at(int32_t index) {
    void* item = SORTEDARRAY::remove_at(index);
    forget(item);
    return item;
}

void NETTABLE::delete_all() {
    SORTEDARRAY::delete_all();
    by_name_.clear();
}

NET NETTABLE::intern(const char* name) {
    if (name == nullptr) return nullptr;
    // With "CLK" in the table, "CLK=5" returns that net and creates nothing.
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
