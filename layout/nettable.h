#pragma once
// The table of net names: a sorted array whose order compares names only up to the first "="
// in either, so GND and GND=POWER are one entry. It refers to the strings of the net store and
// never frees them (see net.h for the ownership rule).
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
};

// Compares two names up to the first "=" in each (digit-aware, case-sensitive).
int net_name_compare(const char* a, const char* b);

// The design's net table.
extern NETTABLE net_table;
