#pragma once
// A design for the route tests: trace style "T5" (style 1) beside the fixture's, nets A and B,
// pins of one object each, routes from point lists, and the tracks and free pads they leave.
#include <vector>

#include "layout/route.h"
#include "layout/tests/design_fixture.h"

class ROUTES : public DESIGN {
protected:
    void SetUp() override {
        DESIGN::SetUp();
        trace_styles.add_or_replace(new TRACESTYLE("T5", 12700)); // trace style 1
        a_ = net_table.intern("A");
        b_ = net_table.intern("B");
        connection_list.clear_dirty();
    }

    // Pins of one object, each on its net.
    PADREC* pin(POINT at, NET net, LAYERSET on = LAYERSET(0u)) {
        auto* o = new TESTOBJECT(BOX(at.x - 1000, at.y - 1000, at.x + 1000, at.y + 1000));
        o->add_pins({at}, 0, on);
        o->pin(0)->net = net;
        object_list.add(o);
        return o->pin(0);
    }
    static ROUTE* path(std::vector<POINT> points, int layer = 0, int style = 0, ROUTE* into = nullptr) {
        ROUTE* r = into != nullptr ? into : new ROUTE(0, 0);
        for (POINT p : points)
            r->append_vertex(p.x, p.y, layer, style, nullptr);
        return r;
    }
    static std::vector<TRACK*> live_tracks(int layer = 0) {
        std::vector<TRACK*> out;
        copper_store.for_each_track(layer, [&](TRACK* t) { out.push_back(t); });
        return out;
    }
    static std::vector<PADREC*> live_free_pads() {
        std::vector<PADREC*> out;
        copper_store.for_each_pad([&](PADREC* p) {
            if (!p->is_owned()) out.push_back(p);
        });
        return out;
    }
    static std::vector<POINT> points_of(const TRACK* t) {
        return std::vector<POINT>(t->vertices(), t->vertices() + t->segments + 1);
    }
    // The track with these ends (either way round), or null.
    static TRACK* track_between(POINT p, POINT q, int layer = 0) {
        for (TRACK* t : live_tracks(layer))
            if ((t->first() == p && t->last() == q) || (t->first() == q && t->last() == p)) return t;
        return nullptr;
    }

    NET a_ = nullptr, b_ = nullptr;
};
