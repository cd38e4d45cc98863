#pragma once
// What the design rule check tests read of its markers: those on the board and the rows of the
// "Design Rule Errors" list.
#include <ostream>
#include <string>
#include <vector>

#include "layout/objectlist.h"
#include "routing/drcerrors.h"
#include "routing/drcmarker.h"

// The design-rule markers among the live objects.
inline int live_markers() {
    int n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        n += dynamic_cast<DRCMARKER*>(o) != nullptr;
    return n;
}

// A listed marker: its name, required and actual clearance.
struct FOUND {
    std::string name;
    int32_t required;
    int32_t actual;
    bool operator==(const FOUND&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const FOUND& f) {
    return os << f.name << " " << f.required << "/" << f.actual;
}

inline std::vector<FOUND> listed() {
    std::vector<FOUND> out;
    for (int32_t i = 0; i < drc_errors().count(); ++i) {
        const DRCMARKER* m = drc_errors().marker_at(i);
        out.push_back({m->name, m->required, m->actual});
    }
    return out;
}
