#include "bench/synthboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/propertytext.h"
#include "core/ptrarray.h"
#include "core/units.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/rsmpadstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tracestyle.h"

namespace {
// The package: two rows of five pins 30 th apart, the rows 60 th apart. Pin 1 is through-hole,
// 60 th across (the ground bus reaches it on bottom copper), and stands 50 th from pin 2; the
// others are surface-mount pads of 15 by 30 th. With the escapes below, every pad, via and
// track is at least 10 th (the default strategy's clearances) from any of another net, in the
// package and across the 200 th cells of the board.
constexpr int32_t PITCH = 30 * LENGTH_MIL;
constexpr int32_t PIN1_GAP = 50 * LENGTH_MIL;
constexpr int32_t ROW_GAP = 60 * LENGTH_MIL;
constexpr int32_t PINS = 10;
// Escape tracks: a stub of 20 th away from the row, a jog of half the pitch at 45 degrees, a
// second stub of 15 th. Pin 2's jog turns toward pin 1, away from pin 3's escape, and its
// escape ends on the via (40 th across).
constexpr int32_t STUB = 20 * LENGTH_MIL;
constexpr int32_t JOG = PITCH / 2;
constexpr int32_t LAST_STUB = 15 * LENGTH_MIL;

enum : uint16_t { STYLE_PIN = 0, STYLE_SMD = 1, STYLE_VIA = 2 };

POINT pin_offset(int k) {
    if (k < 5) return {k == 0 ? 0 : PIN1_GAP + (k - 1) * PITCH, 0};
    return {(k - 5) * PITCH, ROW_GAP};
}

PACKAGE* make_package() {
    PTRARRAY graphics[PACKAGE_LAYER_LISTS];
    PTRARRAY rows, tracks;
    for (int k = 0; k < PINS; ++k) {
        auto* row = new PINROW{};
        const POINT at = pin_offset(k);
        row->pad.init(LAYER_TOP_COPPER, at.x, at.y, 0, k == 0 ? STYLE_PIN : STYLE_SMD);
        row->pad.flags = 0;
        std::snprintf(row->name, sizeof row->name, "%d", k + 1);
        rows.insert(row, -1);
    }
    return new PACKAGE("SYN10", {0, 0, 0, 0}, graphics, rows, tracks, PROPERTYTEXT(""));
}

TRACK* add_track(int layer, const std::vector<POINT>& points, NET net, bool start_bound, bool end_bound) {
    TRACK* t = copper_store.alloc_track(layer, 0, static_cast<int32_t>(points.size()) - 1, points.data());
    t->style = 0;
    t->net = net;
    if (start_bound) t->flags |= TRACK_START_BOUND;
    if (end_bound) t->flags |= TRACK_END_BOUND;
    t->extent = t->extent_of();
    return t;
}
} // namespace

SYNTHBOARDSPEC synthboard_scaled(double factor) {
    const SYNTHBOARDSPEC base;
    const double side = std::sqrt(factor > 0 ? factor : 1.0);
    SYNTHBOARDSPEC s;
    s.columns = std::max(1, static_cast<int32_t>(std::lround(base.columns * side)));
    s.rows = std::max(1, static_cast<int32_t>(std::lround(base.rows * side)));
    s.width = base.width / base.columns * s.columns;
    s.height = base.height / base.rows * s.rows;
    return s;
}

void clear_synthetic_board() {
    connection_list.clear();
    object_list.free_live();
    object_list.free_deleted();
    connection_list.clear();
    copper_store.clear();
    netlist_clear();
    strategy_table.clear();
    package_cache.clear();
    symbol_cache.clear();
    pad_styles.clear();
    trace_styles.clear();
    nets_clear();
}

SYNTHBOARD build_synthetic_board(const SYNTHBOARDSPEC& spec) {
    clear_synthetic_board();
    create_reserved_nets(net_table);
    strategy_table.make("SIGNAL");
    pad_styles.add_or_replace(new CPADSTYLE("PIN", 152400, 76200));
    pad_styles.add_or_replace(new RSMPADSTYLE("SMD", 38100, 76200));
    auto* via = new CPADSTYLE("VIA", 101600, 50800);
    via->set_type_code(STYLE_CVIA);
    pad_styles.add_or_replace(via);
    trace_styles.add_or_replace(new TRACESTYLE("T8", 20320));

    SYNTHBOARD out;
    out.package = make_package();
    package_cache.add(out.package);
    NET gnd = net_table.intern("GND");
    NET vcc = net_table.intern("VCC");
    const int32_t cell_w = spec.width / spec.columns;
    const int32_t cell_h = spec.height / spec.rows;
    const int32_t x0 = -spec.width / 2, y0 = -spec.height / 2;
    std::vector<COMPONENT*> placed(static_cast<size_t>(spec.columns) * static_cast<size_t>(spec.rows));
    char name[32];
    for (int32_t r = 0; r < spec.rows; ++r)
        for (int32_t c = 0; c < spec.columns; ++c) {
            const int32_t index = r * spec.columns + c;
            std::snprintf(name, sizeof name, "U%d", index + 1);
            // The package sits in the middle of its cell, room above and below for escapes.
            const TRANSFORM at{x0 + c * cell_w + cell_w / 4, y0 + r * cell_h + cell_h / 2 - ROW_GAP / 2, 0,
                               0};
            auto* comp =
                new COMPONENT(name, "SYN", out.package, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), at);
            object_list.add(comp);
            placed[static_cast<size_t>(index)] = comp;
            ++out.components;
            out.pads += comp->pin_count;
            comp->pins[0].set_net(gnd);
            comp->pins[PINS - 1].set_net(vcc);
            // Signal pins k = 1..8: a two-pin net with the same pin of the next component of the
            // row (the last component of a row closes the pairs of the one before).
            for (int k = 1; k < PINS - 1; ++k) {
                const int32_t pair = c % 2 == 0 ? index : index - 1;
                std::snprintf(name, sizeof name, "N%d_%d", pair, k);
                comp->pins[k].set_net(net_table.intern(name));
            }
            // Escape tracks from the signal pins on top copper; pin 2's ends on the via.
            for (int k = 1; k < PINS - 1; ++k) {
                const POINT p = comp->pins[k].centre();
                const int32_t dir = k < 5 ? -1 : 1;
                const int32_t jog = k == 1 ? -JOG : JOG;
                std::vector<POINT> v{p,
                                     {p.x, p.y + dir * STUB},
                                     {p.x + jog, p.y + dir * (STUB + JOG)},
                                     {p.x + jog, p.y + dir * (STUB + JOG + LAST_STUB)}};
                add_track(LAYER_TOP_COPPER, v, comp->pins[k].net, true, k == 1);
                ++out.tracks;
                out.segments += 3;
                if (k == 1) {
                    PADREC* v_pad = copper_store.alloc_pad();
                    v_pad->init(LAYER_TOP_COPPER, v.back().x, v.back().y, 0, STYLE_VIA);
                    v_pad->flags &= ~PAD_OWNED;
                    v_pad->layers = LAYERSET(LAYERSET_ALL_COPPER);
                    v_pad->net = comp->pins[k].net;
                    v_pad->extent = v_pad->extent_of(0);
                    ++out.vias;
                }
            }
        }
    // The ground bus on bottom copper: pin 1 to pin 1 along each row, down the first column,
    // and one link in the last (which makes 50,000 segments on the default board).
    auto pin1 = [&](int32_t r, int32_t c) {
        return placed[static_cast<size_t>(r * spec.columns + c)]->pins[0].centre();
    };
    for (int32_t r = 0; r < spec.rows; ++r)
        for (int32_t c = 0; c + 1 < spec.columns; ++c) {
            add_track(LAYER_BOTTOM_COPPER, {pin1(r, c), pin1(r, c + 1)}, gnd, true, true);
            ++out.tracks;
            ++out.segments;
        }
    for (int32_t r = 0; r + 1 < spec.rows; ++r) {
        add_track(LAYER_BOTTOM_COPPER, {pin1(r, 0), pin1(r + 1, 0)}, gnd, true, true);
        ++out.tracks;
        ++out.segments;
    }
    if (spec.rows > 1 && spec.columns > 1) {
        add_track(LAYER_BOTTOM_COPPER, {pin1(0, spec.columns - 1), pin1(1, spec.columns - 1)}, gnd, true,
                  true);
        ++out.tracks;
        ++out.segments;
    }
    out.largest_net_pin = &placed[0]->pins[0];
    out.nets = net_table.count();
    return out;
}
