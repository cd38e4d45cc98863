#pragma once
// A board that holds every kind of record the layout file carries: a netlist part with a gate
// placed by a component whose package brings its own track, a loose component, a free pad, a
// graphic, a bitmap, a dimension, a script block, a design-check marker (never stored), free
// vias and tracks on two layers, a strategy, a design note and ratsnest connections. Built on the
// BOARD fixture's styles. The zone joined to a free via and a track is routing's kind: routing's
// tests set sample_zone_maker to add it; the layout tests build the board without it.
#include <cstdint>
#include <vector>

#include "core/memstream.h"
#include "core/polygon.h"
#include "core/recordfields.h"
#include "core/strfuncs.h"
#include "layout/bitmapobject.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/designsettings.h"
#include "layout/dimension.h"
#include "layout/gbox.h"
#include "layout/graphicobject.h"
#include "layout/layoutfile.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padobject.h"
#include "layout/scriptblock.h"
#include "layout/strategy.h"
#include "layout/tests/board_fixture.h"

// An object that is never stored (as design-check markers are): the base record only.
class UNSTOREDOBJECT : public LAYOUTOBJECT {
public:
    BOX& get_bounds(BOX& out, int) override {
        out = BOX(0, 0, 10, 10);
        return out;
    }
    int read_region(REGIONREADER&) override { return 0; }
    void write_region(REGIONWRITER&) override {}
};

// Makes the zone joined to the via and the track (its relief and track end attached to them);
// null: the board has no zone.
inline LAYOUTOBJECT* (*sample_zone_maker)(PADREC* via, TRACK* track) = nullptr;

struct SAMPLEBOARD {
    COMPONENT* placed = nullptr;
    COMPONENT* loose = nullptr;
    LAYOUTOBJECT* zone = nullptr;
    PADREC* zone_via = nullptr;
    TRACK* zone_track = nullptr;
    PADREC* via = nullptr;
    LAYOUTOBJECT* marker = nullptr;
};

class SAMPLEDESIGN : public BOARD {
protected:
    // The design as a layout file (portable byte order), and a layout file read into it.
    static std::vector<uint8_t> layout_bytes(DESIGNDOC& doc) {
        MEMSTREAM s;
        s.set_flags(STREAM_PORTABLE);
        EXPECT_EQ(layout_write(doc, s), 1);
        return std::vector<uint8_t>(s.data(), s.data() + s.size());
    }
    static int read_layout_bytes(DESIGNDOC& doc, const std::vector<uint8_t>& bytes) {
        MEMSTREAM s;
        s.from_buffer(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        s.set_flags(STREAM_PORTABLE);
        return layout_read(doc, s);
    }

    // Builds the board into the design (the fixture has emptied it).
    static SAMPLEBOARD build_sample_board(PACKAGE* package, bool with_marker = true) {
        SAMPLEBOARD b;
        NET gnd = net_table.intern("GND=POWER");
        NET sig = net_table.intern("SIG1");
        strategy_table.make("SIGNAL");
        STRATEGY* power = strategy_table.make("POWER");
        power->clearance[CLEAR_PAD_TRACK] = 30480;
        str_copy_limited(power->neck_style, "T10", sizeof power->neck_style - 1);
        design_notes.set("CADCAM", "layers=1,2");

        auto* part = new NETLISTPART("U1");
        part->set_device("7400");
        part->set_value("74HC00");
        part->properties.set("EID_A", "2A");
        netlist_parts.insert(part->reference, part);
        part->set_package(package);
        const char* const gate_pins[] = {"1", "2"};
        part->add_gate("7400", 3, 'A', gate_pins, 2);
        part->pin_map[0].net = gnd;
        part->pin_map[1].net = sig;
        auto* unplaced = new NETLISTPART("U9");
        unplaced->set_package(package);
        unplaced->pin_map[2].net = sig;
        netlist_parts.insert(unplaced->reference, unplaced);
        unplaced_parts.insert(unplaced->reference, unplaced);

        b.placed =
            new COMPONENT(part, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {1000000, 500000, 900, 0});
        object_list.add(b.placed);
        b.loose = new COMPONENT("R7", "10k", package, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)),
                                {-1000000, -500000, 0, 1});
        object_list.add(b.loose);
        object_list.add(new PADOBJECT(LAYERSET(LAYERSET_ALL_COPPER), 200000, 700000, 450, 0));
        object_list.add(new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                                          new GBOX(BOX(-300000, -300000, 300000, 200000), nullptr)));
        std::vector<uint8_t> bits(40 + 8 + 4 * 2, 0);
        put_le32(bits.data(), 40);
        put_le32(bits.data() + 4, 2);
        put_le32(bits.data() + 8, 2);
        put_le16(bits.data() + 12, 1);
        put_le16(bits.data() + 14, 1);
        put_le32(bits.data() + 32, 2);
        object_list.add(new BITMAPOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                                         BOX(0, 0, 254000, 254000), bits));
        object_list.add(
            new DIMENSION(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, -900000}, {800000, -900000}));
        object_list.add(
            new SCRIPTBLOCK(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), 100, 200, "KEY=VALUE"));
        if (with_marker) {
            b.marker = new UNSTOREDOBJECT();
            object_list.add(b.marker);
        }

        // Free copper: vias on both nets, tracks on both layers, one owned by the loose component.
        b.via = free_pad(2000000, 0, 2, LAYERSET(LAYERSET_ALL_COPPER), sig);
        b.zone_via = free_pad(2500000, 2500000, 2, LAYERSET(LAYERSET_ALL_COPPER), gnd);
        free_pad(-2000000, 1500000, 0, LAYERSET(LAYERSET_ALL_COPPER), nullptr);
        track(LAYER_TOP_COPPER, {{2000000, 0}, {2000000, 1000000}, {2500000, 1500000}}, sig);
        b.zone_track = track(LAYER_BOTTOM_COPPER, {{2500000, 2500000}, {3000000, 2500000}}, gnd);
        TRACK* owned = track(LAYER_BOTTOM_COPPER, {{-1000000, -500000}, {-1200000, -500000}}, nullptr, false);
        owned->owner = b.loose;
        owned->flags |= TRACK_AUTOROUTED | TRACK_HIGHLIGHT;
        owned->start_radius = 12700;
        owned->end_link = 3;

        if (sample_zone_maker != nullptr) {
            b.zone = sample_zone_maker(b.zone_via, b.zone_track);
            object_list.add(b.zone);
        }
        b.loose->locked = 1;

        // Ratsnest lines between pins of SIG1 and GND.
        b.loose->pins[0].set_net(sig);
        b.loose->pins[1].set_net(gnd);
        b.loose->pins[2].set_net(sig);
        connection_list.rebuild_all();
        return b;
    }
};
