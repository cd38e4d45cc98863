/*
 * Carries out two editor commands on the shared design tables. The tidy discards netlist parts
 * first, then library items and strategies no longer in use, then objects outside the board, and
 * finally has the copper store check vias and tracks. Parts go first because the packages still in
 * use are gathered from the parts that remain. The grid check counts how the tagged pads lie
 * relative to the grid, takes the commonest offset for x and y separately, and shifts objects and
 * copper by the same amount.
 */
#include "layout/boardtidy.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/stringlist.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/netlistimport.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/symbol.h"

namespace {

constexpr int MSG_TIDYING = 7425;
constexpr int MSG_SWEEP = 7426;
constexpr int MSG_OFF_BOARD = 7427;
constexpr int MSG_VIAS = 7428;
constexpr int MSG_TRACKS = 7429;
constexpr int MSG_METRIC_GRID = 7430;
constexpr int MSG_SMALL_GRID = 7431;
constexpr int MSG_NO_PADS = 7432;
constexpr int MSG_MOVE_QUESTION = 7433;
constexpr int MSG_TIDY_QUESTION = 7434;

// Drops parts that have a package but no pin map; a part without a package is kept. The lists are
// walked from the end, so removing an entry does not shift those still to be visited.
void drop_unplaced_without_pin_map() {
    for (int32_t i = unplaced_parts.count() - 1; i >= 0; --i) {
        NETLISTPART* part = unplaced_parts.part(i);
        if (part->package == nullptr || part->pin_map != nullptr) continue;
        unplaced_parts.PTRARRAY::remove_at(i);
        // Gate records point to the part through their part field, so they are deleted before it
        // is; otherwise they would keep a dangling pointer.
        for (int32_t g = gate_records.count() - 1; g >= 0; --g)
            if (gate_records[g]->part == part) delete static_cast<GATE*>(gate_records.PTRARRAY::remove_at(g));
        netlist_parts.PTRARRAY::remove(part);
        netlist_forget_deleted_links(part);
        delete part;
    }
}

// Gathers the names in use from the remaining parts, their packages' symbols and the layout
// objects, then lets both caches drop the rest. During a tidy the off-board objects are still
// listed here, so what they use is kept.
void sweep_library_items() {
    STRINGLIST packages, symbols;
    PTRARRAY styles;
    for (int32_t i = 0; i < netlist_parts.count(); ++i) {
        const PACKAGE* p = netlist_parts.part(i)->package;
        if (p == nullptr) continue;
        packages.add_unique(p->name());
        for (const SYMBOL* s : p->layers)
            if (s != nullptr)
                for (int32_t m = 0; m < s->members.count(); ++m)
                    s->members[m]->collect_used(symbols, styles);
    }
    // Deleted objects stay for undo: what they show stays too.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        o->collect_used_library_items(packages, symbols);
    for (LAYOUTOBJECT* o = object_list.deleted_head(); o != nullptr; o = OBJECTLIST::next(o))
        o->collect_used_library_items(packages, symbols);
    package_cache.remove_unused(packages);
    symbol_cache.remove_unused(symbols);
}

// Strategies no net names go. "SIGNAL" stays whatever the nets say: it is the fallback every
// lookup relies on. The connections forget their cached strategies, which may be among those
// freed.
void sweep_strategies() {
    std::unordered_set<const STRATEGY*> used;
    for (int32_t i = 0; i < net_table.count(); ++i)
        if (const STRATEGY* s = strategy_for_net(net_table.net_at(i))) used.insert(s);
    if (const STRATEGY* signal = strategy_table.find_strategy("SIGNAL")) used.insert(signal);
    for (int32_t i = 0; i < connection_list.count(); ++i)
        connection_list.at(i)->cached_strategy = nullptr;
    for (int32_t i = strategy_table.count() - 1; i >= 0; --i) {
        STRATEGY* s = strategy_table.strategy_at(i);
        if (used.count(s) != 0) continue;
        strategy_table.PTRARRAY::remove_at(i);
        delete s;
    }
}

void remove_off_board_objects() {
    const BOX board = layout_hooks()->board_area();
    // Objects are collected first and detached afterwards, because detaching during the walk could
    // break the link it follows next. An object that overlaps the board only partly stays.
    std::vector<LAYOUTOBJECT*> off;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        BOX b;
        o->get_bounds(b, BOUNDS_ALL);
        if (!b.overlaps(board)) off.push_back(o);
    }
    for (LAYOUTOBJECT* o : off)
        o->detach();
}

// x / d rounded towards minus infinity, so that residues do not depend on the side of the
// origin a pad lies on.
int64_t floor_div(int64_t x, int64_t d) {
    // Integer division truncates towards zero: -1500 / 1000 gives -1 with remainder -500, and the
    // correction makes it -2. Only the sign of x is tested, so d must be positive.
    int64_t q = x / d;
    if (x % d != 0 && x < 0) --q;
    return q;
}

} // namespace

int cmd_tidy(DESIGNDOC&) {
    if (!layout_hooks()->ask_question(MSG_TIDY_QUESTION, message_text(MSG_TIDY_QUESTION, ""))) return 0;
    process_by_id(MSG_TIDYING);
    status_by_id(MSG_SWEEP);
    object_list.validate_all();
    copper_store.reset_tags();
    drop_unplaced_without_pin_map();
    sweep_library_items();
    sweep_strategies();
    status_by_id(MSG_OFF_BOARD);
    remove_off_board_objects();
    DVC* view = layout_hooks()->edit_view();
    status_by_id(MSG_VIAS);
    copper_store.check_vias(view);
    status_by_id(MSG_TRACKS);
    copper_store.check_tracks(view);
    layout_hooks()->redraw_all();
    return 1;
}

int cmd_grid_check(DESIGNDOC&) {
    int metric = 0;
    // A grid finer than one LENGTH_MIL becomes 0 here and is refused below, which also keeps the %
    // grid operations from dividing by zero.
    const int32_t grid = layout_hooks()->grid(metric) / LENGTH_MIL;
    if (metric) {
        error_text_by_id(MSG_METRIC_GRID, "");
        return 0;
    }
    if (grid < 1) {
        error_text_by_id(MSG_SMALL_GRID, "");
        return 0;
    }
    if (!layout_hooks()->block_check_locked()) return 0;
    // One counter per residue of the grid, whatever its size.
    std::vector<int32_t> hx(static_cast<size_t>(grid)), hy(static_cast<size_t>(grid));
    BOX pads;
    bool any = false;
    copper_store.for_each_pad([&](PADREC* p) {
        if (!p->is_tagged()) return;
        any = true;
        // Adding grid turns a negative remainder positive: with grid 25, a pad at -30 leaves -5
        // and then 20, the same residue as a pad at 20 or 45.
        hx[static_cast<size_t>(((floor_div(p->x, LENGTH_MIL) % grid) + grid) % grid)]++;
        hy[static_cast<size_t>(((floor_div(p->y, LENGTH_MIL) % grid) + grid) % grid)]++;
        pads.unite(p->extent_of(0));
    });
    if (!any) {
        error_text_by_id(MSG_NO_PADS, "");
        return 0;
    }
    if (!layout_hooks()->ask_question(MSG_MOVE_QUESTION,
                                      message_text(MSG_MOVE_QUESTION, "i", static_cast<int>(grid))))
        return 0;
    // Turns the fullest counter into a shift; on a tie the lowest residue wins. With grid 25,
    // residue 10 gives -10 and residue 20 gives +5, so the pads go to the grid line below or above
    // them.
    auto offset_of = [grid](const std::vector<int32_t>& h) {
        int32_t best = 0;
        for (int32_t r = 1; r < grid; ++r)
            if (h[static_cast<size_t>(r)] > h[static_cast<size_t>(best)]) best = r;
        // A residue of 0 is on the grid already (with a 1 thou grid half the grid is 0).
        const int32_t th = best == 0 ? 0 : best < grid / 2 ? -best : grid - best;
        return static_cast<int32_t>(static_cast<int64_t>(th) * LENGTH_MIL);
    };
    const int32_t dx = offset_of(hx);
    const int32_t dy = offset_of(hy);
    // The block's own box is preferred; the united pad extents serve when there is none or it is
    // empty.
    BOX area;
    if (!layout_hooks()->block_box(area) || area.is_empty()) area = pads;
    if (pads.x1 == pads.x2 && pads.y1 == pads.y2) return 0;
    if (dx == 0 && dy == 0) return 0;
    object_list.move_tagged_by(dx, dy, 0);
    copper_store.transform_tagged(area, TRANSFORM{dx, dy, 0, 0});
    BOX moved = area;
    moved.unite(BOX(area.x1 + dx, area.y1 + dy, area.x2 + dx, area.y2 + dy));
    layout_hooks()->repaint_area(moved);
    return 1;
}
