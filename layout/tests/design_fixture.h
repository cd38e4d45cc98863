#pragma once
// A small design for tests: the global collections emptied, a few styles, and helpers that
// place pads, vias, tracks and test objects with pins.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ptrarray.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/designdoc.h"
#include "layout/layoutobject.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/rsmpadstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

// The number of links in a list (the undo and redo lists).
inline int32_t length_of(const DLIST& list) {
    int32_t n = 0;
    for (DLISTLINK* node = list.head(); node != nullptr; node = node->next)
        ++n;
    return n;
}

// Empties every collection of the design (what the design clear does).
inline void reset_design() {
    DESIGNDOC cleared;
    layout_clear(cleared);
    reset_design_rule_defaults();
}

// An object with a body box, optional labels and a run of pins in the copper store.
class TESTOBJECT : public LAYOUTOBJECT {
public:
    explicit TESTOBJECT(BOX body, const char* reference = nullptr, LAYERSET on = LAYERSET(LAYER_TOP_SILK))
        : body_(body), reference_(reference ? reference : "") {
        layers = on;
        extent = body;
    }
    ~TESTOBJECT() override { release_pins(pins_, count_); }

    // Pins of the pad style at the points, named "1", "2", ... unless names are given.
    void add_pins(const std::vector<POINT>& at, uint16_t style, LAYERSET pin_layers,
                  const std::vector<std::string>& names = {}) {
        count_ = static_cast<int32_t>(at.size());
        pins_ = copper_store.alloc_pads(count_);
        for (int32_t i = 0; i < count_; ++i) {
            pins_[i].init(LAYER_TOP_COPPER, at[i].x, at[i].y, 0, style);
            pins_[i].layers = pin_layers;
            pins_[i].owner = this;
            pins_[i].extent = pins_[i].extent_of(0);
            names_.push_back(i < static_cast<int32_t>(names.size()) ? names[i] : std::to_string(i + 1));
        }
    }

    BOX& get_bounds(BOX& out, int mode) override {
        out = body_;
        if (mode != BOUNDS_BODY)
            for (int32_t i = 0; i < count_; ++i)
                out.unite(pins_[i].extent_of(mode));
        return out;
    }
    LABEL* label_at(LAYERSET layer, int32_t x, int32_t y) override {
        if (!layers.intersects(layer) || !label_.contains_xy(x, y)) return nullptr;
        return reinterpret_cast<LABEL*>(&label_);
    }
    const char* get_property(const char* name) override {
        return std::strcmp(name, "REF") == 0 && !reference_.empty() ? reference_.c_str() : nullptr;
    }
    int get_kind_and_layers(int32_t& kind, LAYERSET& out) override {
        if (selection_class_ < 0) return 0;
        kind = selection_class_;
        out = layers;
        return 1;
    }
    int get_pins(PADREC*& first, int32_t& count) override {
        first = pins_;
        count = count_;
        return count_ > 0;
    }
    int describe_pin(const PADREC* pin, char* short_name, int short_size, char*, int) override {
        for (int32_t i = 0; i < count_; ++i)
            if (pin == &pins_[i]) {
                if (short_name)
                    std::snprintf(short_name, static_cast<size_t>(short_size), "%s:%s", reference_.c_str(),
                                  names_[i].c_str());
                return 1;
            }
        return 0;
    }
    int read_region(REGIONREADER&) override { return 0; }
    void write_region(REGIONWRITER&) override {}

    PADREC* pin(int i) { return &pins_[i]; }
    BOX label_{1, 1, -1, -1};
    int32_t selection_class_ = -1;

private:
    BOX body_;
    std::string reference_;
    PADREC* pins_ = nullptr;
    int32_t count_ = 0;
    std::vector<std::string> names_;
};

// The styles of the test design: pad 0 "C60" (round, 60 th, 30 th hole), pad 1 "SMD"
// (rectangular surface mount 40 x 60 th), pad 2 "V40" (via 40 th); trace 0 "T10".
class DESIGN : public ::testing::Test {
protected:
    void SetUp() override {
        reset_design();
        add_styles();
    }
    static void add_styles() {
        pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
        pad_styles.add_or_replace(new RSMPADSTYLE("SMD", 101600, 152400));
        auto* via = new CPADSTYLE("V40", 101600, 50800);
        via->set_type_code(STYLE_CVIA);
        pad_styles.add_or_replace(via);
        trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
    }
    void TearDown() override { reset_design(); }

    // A free pad or via of the style at the point, on the layers, with the net.
    static PADREC* free_pad(int32_t x, int32_t y, uint16_t style = 2, LAYERSET on = LAYERSET_ALL_COPPER,
                            NET net = nullptr) {
        PADREC* p = copper_store.alloc_pad();
        p->init(LAYER_TOP_COPPER, x, y, 0, style);
        p->flags &= ~PAD_OWNED;
        p->layers = on;
        p->net = net;
        p->extent = p->extent_of(0);
        return p;
    }
    // A track through the points on the layer; an end lying on a pad centre is bound to it
    // (as committed copper is) unless asked otherwise.
    static TRACK* track(int layer, std::vector<POINT> points, NET net = nullptr, bool bind = true) {
        TRACK* t = copper_store.alloc_track(layer, 0, static_cast<int32_t>(points.size()) - 1, points.data());
        t->net = net;
        t->extent = t->extent_of();
        if (bind && copper_store.pad_at_point(LAYERSET(static_cast<uint32_t>(layer)), t->first()))
            t->flags |= TRACK_START_BOUND;
        if (bind && copper_store.pad_at_point(LAYERSET(static_cast<uint32_t>(layer)), t->last()))
            t->flags |= TRACK_END_BOUND;
        return t;
    }
    static std::vector<void*> items(const PTRARRAY& list) {
        return std::vector<void*>(list.items(), list.items() + list.count());
    }
};
