#pragma once
// The table of net names: a sorted array whose order compares names only up to the first "="
// in either, so GND and GND=POWER are one entry. It refers to the strings of the net store and
// never frees them (see net.h for the ownership rule).
//
// Two names compare equal exactly when their parts before "=" are the same bytes, so the table
// also keeps its entries by that part in a hash: a name is found without a search. The array's
// own changes (insert, remove, remove_at, delete_all) are the table's, which keep the hash in
// step; change the table through them only.
#include <string>
#include <unordered_map>

#include "core/sortedarray.h"
#include "layout/net.h"

class NETTABLE : public SORTEDARRAY {
public:
    NETTABLE();
    ~NETTABLE() override;

    // The strings belong to the net store.
    void delete_item(void*) override {}

    // The entry equal to the name up to "=", or null.
    NET find_net(const char* name) const;
    // The entry for the name; a new string in the store, added, when there is none.
    NET intern(const char* name);
    // Adds a string of the store; an entry equal up to "=" gives way to it. The net.
    NET add(NET net);
    // Takes exactly this string out of the table (the string stays valid); 1 when it was there.
    int remove_net(NET net);
    int contains(NET net) const;
    NET net_at(int32_t index) const { return static_cast<NET>(at(index)); }

    // The array's changes, with the hash kept in step.
    int32_t insert(const void* key, void* item);
    void* remove(const void* key);
    void* remove_at(int32_t index);
    void delete_all();

private:
    void forget(void* item);

    std::unordered_map<std::string, NET> by_name_;
};

// Compares two names up to the first "=" in each (digit-aware, case-sensitive).
int net_name_compare(const char* a, const char* b);

// The design's net table.
extern NETTABLE net_table;
