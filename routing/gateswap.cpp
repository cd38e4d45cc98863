/*
 * Shortens connections by exchanging equivalent gates, and decides and carries out exchanges of
 * single pins. gate_swap_run takes candidate pairs from build_swap_list and gives each to
 * try_gate_swap, pass after pass, until a pass keeps nothing or the user stops it. A swap moves
 * nets between pin map rows and marks them dirty in connection_list; try_gate_swap rebuilds just
 * those nets, compares lengths and keeps the swap or takes it back. Taking back relies on
 * swap_gates being its own inverse.
 */
#include "routing/gateswap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/progress.h"
#include "core/ptrarray.h"
#include "core/rounding.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/layoutobject.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/package.h"

namespace {

enum : int {
    MSG_SWAP_ASK = 3841,     // question: run the optimiser?
    MSG_SWAP_RUNNING = 3842, // long operation: the optimiser has begun
    MSG_SWAP_DONE = 3843,    // information: inches saved (%.2f), passes (%d)
};

// What the netlist says of a pad: its part, the row of its pin, its gate and swap group.
struct PININFO {
    NETLISTPART* part = nullptr;
    // Index of the pad in its owner's pin array, which is also its row in the part's pin map.
    int32_t row = -1;
    GATE* gate = nullptr;
    int position = 0;
    int swap_group = 0;
};

// The row comes from the pad's offset in the owner's pin array, so a pad outside that array is
// refused. On false, out may be partly filled and must not be used.
bool pin_info(const PADREC* pad, PININFO& out) {
    if (pad == nullptr || !pad->is_owned() || pad->owner == nullptr) return false;
    PADREC* first = nullptr;
    int32_t n = 0;
    if (!pad->owner->get_pins(first, n) || pad < first || pad >= first + n) return false;
    if (!pad->owner->get_pin_netlist_info(pad, out.part, out.gate, out.position, out.swap_group))
        return false;
    out.row = static_cast<int32_t>(pad - first);
    return out.part != nullptr && out.row < out.part->pin_count;
}

// The rows of the part that belong to the gate.
template <class F> void each_gate_row(const NETLISTPART* part, const GATE* gate, F f) {
    if (part == nullptr || part->pin_map == nullptr) return;
    for (int32_t i = 0; i < part->pin_count; ++i)
        if (part->pin_map[i].gate == gate) f(i);
}

// A pin whose copper reaches a track.
bool routed(PADREC* pin) {
    if (pin == nullptr) return false;
    PTRARRAY pads, tracks;
    copper_store.trace_from_pad(pin, pads, tracks);
    return tracks.count() > 0;
}

// Every pin of the gate placed, and none routed.
bool gate_free(const GATE* gate) {
    bool any = false, ok = true;
    each_gate_row(gate->part, gate, [&](int32_t i) {
        PADREC* pin = gate->part->placed_pin(i);
        any = true;
        if (pin == nullptr || routed(pin)) ok = false;
    });
    // A gate without rows is not free, and neither is one with an unplaced pin.
    return any && ok;
}

bool same_parts(const NETLISTPART* a, const NETLISTPART* b) {
    if (a == b) return true;
    if (a->package == nullptr || a->package != b->package || a->pin_count != b->pin_count) return false;
    if (std::strcmp(a->device, b->device) != 0 || std::strcmp(a->value, b->value) != 0) return false;
    // Rows that belong to no gate stay where they are in a swap, so both parts must have the same
    // nets on them.
    for (int32_t i = 0; i < a->pin_count; ++i)
        if (a->pin_map[i].gate == nullptr && b->pin_map[i].gate == nullptr &&
            a->pin_map[i].net != b->pin_map[i].net)
            return false;
    return true;
}

// Compares records without looking at copper, so build_swap_list can check routing once per gate
// instead of once per pair.
bool equivalent_records(const GATE* a, const GATE* b) {
    return a != nullptr && b != nullptr && a != b && a->type == b->type && a->part != nullptr &&
           b->part != nullptr && a->part->pin_map != nullptr && b->part->pin_map != nullptr &&
           same_parts(a->part, b->part);
}

// Net, gate and position travel together, which keeps each gate's rows consistent. The placed pins
// receive the new nets too, so pads and pin map agree.
void exchange_rows(NETLISTPART* pa, int32_t ia, NETLISTPART* pb, int32_t ib) {
    PINMAPROW& ra = pa->pin_map[ia];
    PINMAPROW& rb = pb->pin_map[ib];
    std::swap(ra.net, rb.net);
    std::swap(ra.gate, rb.gate);
    std::swap(ra.position, rb.position);
    connection_list.mark_net_dirty(ra.net);
    connection_list.mark_net_dirty(rb.net);
    if (PADREC* p = pa->placed_pin(ia)) p->set_net(ra.net);
    if (PADREC* p = pb->placed_pin(ib)) p->set_net(rb.net);
}

void clear_net_changed(const GATE* gate) {
    each_gate_row(gate->part, gate, [&](int32_t i) {
        if (PADREC* pin = gate->part->placed_pin(i)) pin->flags &= ~PAD_NET_CHANGED;
    });
}

} // namespace

int gates_equivalent(const GATE* a, const GATE* b) {
    // The routing tests come last because they trace copper from the pins of each gate.
    return equivalent_records(a, b) && gate_free(a) && gate_free(b);
}

// Averages the placed pins and ignores unplaced ones: x values 0, 100, 200 and 300 give 150. With
// no placed pin the result is 0 and out is left alone.
int gate_position(const NETLISTPART* part, POINT& out, const GATE* gate) {
    double x = 0, y = 0;
    int32_t n = 0;
    each_gate_row(part, gate, [&](int32_t i) {
        if (const PADREC* pin = part->placed_pin(i)) {
            x += pin->x;
            y += pin->y;
            ++n;
        }
    });
    if (n == 0) return 0;
    out = {round_to_int(x / n), round_to_int(y / n)};
    return 1;
}

void build_swap_list(std::vector<SWAPENTRY>& out) {
    out.clear();
    const int32_t n = gate_records.count();
    progress_begin(n, "Building swaplist: 100%%");
    // Each gate's position and whether it may move at all, once.
    std::vector<POINT> at(static_cast<size_t>(n));
    std::vector<char> usable(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        const GATE* g = gate_records[i];
        usable[static_cast<size_t>(i)] =
            g->part != nullptr && gate_position(g->part, at[static_cast<size_t>(i)], g) && gate_free(g);
    }
    for (int32_t i = 0; i < n; ++i) {
        progress_step();
        if (!usable[static_cast<size_t>(i)]) continue;
        // Starting at i + 1 lists each pair once, so four interchangeable gates give six entries.
        for (int32_t j = i + 1; j < n; ++j)
            if (usable[static_cast<size_t>(j)] && equivalent_records(gate_records[i], gate_records[j]))
                out.push_back(
                    {i, j, POINT::distance(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)])});
    }
    progress_end();
    // The pairs farthest apart are tried first; equal distances keep their order of creation, so
    // runs are repeatable.
    std::stable_sort(out.begin(), out.end(),
                     [](const SWAPENTRY& a, const SWAPENTRY& b) { return a.distance > b.distance; });
}

void swap_gates(GATE* a, GATE* b) {
    if (a == nullptr || b == nullptr || a == b || a->part == nullptr || b->part == nullptr) return;
    NETLISTPART* pa = a->part;
    NETLISTPART* pb = b->part;
    // The rows of each gate by position, found before any row changes hands.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // Both gates can sit in one part, and an exchange changes the gate field that each_gate_row
    // tests, so pairing during the exchange would go astray. Rows 0, 1, 2 and 3, 4, 5 with
    // positions 1, 2, 3 each pair as (0,3), (1,4), (2,5).
    each_gate_row(pa, a, [&](int32_t i) {
        each_gate_row(pb, b, [&](int32_t j) {
            if (pb->pin_map[j].position == pa->pin_map[i].position) pairs.emplace_back(i, j);
        });
    });
    for (const auto& [i, j] : pairs)
        exchange_rows(pa, i, pb, j);
    // The rows of pa now name b and those of pb name a, so the records must change parts as well.
    // A second call with the same gates then restores the start.
    std::swap(a->part, b->part);
    std::swap(a->element_id, b->element_id);
}

// list has to be connection_list, since exchange_rows marks the nets there. Nets already dirty on
// entry would be rebuilt and counted too. The gain is new length minus old, so a negative value is
// an improvement.
int try_gate_swap(CONNECTIONLIST& list, GATE* a, GATE* b, int32_t minimum_gain, int64_t& total_gain) {
    swap_gates(a, b);
    PTRARRAY added, replaced;
    std::vector<NET> nets;
    // The nets are copied out so that the dirty list can be cleared before the rebuilding starts.
    for (int32_t i = 0; i < list.dirty_count(); ++i)
        nets.push_back(list.dirty_net(i));
    list.clear_dirty();
    for (NET net : nets)
        list.rebuild_net(net, &added, &replaced);
    int64_t gain = 0;
    for (int32_t i = 0; i < added.count(); ++i)
        gain += static_cast<CONNECTION*>(added.at(i))->length();
    for (int32_t i = 0; i < replaced.count(); ++i)
        gain -= static_cast<CONNECTION*>(replaced.at(i))->length();
    int kept = 0;
    // With a minimum of 0, new connections of 900 against old ones of 1000 give -100 and are kept.
    // An equal length is undone, so a pair is not swapped back and forth for nothing.
    if (gain >= minimum_gain) {
        swap_gates(a, b);
        // The new connections belong to this function until they are either deleted here or handed
        // to the list below.
        for (int32_t i = 0; i < added.count(); ++i)
            delete static_cast<CONNECTION*>(added.at(i));
        for (int32_t i = 0; i < replaced.count(); ++i) {
            auto* c = static_cast<CONNECTION*>(replaced.at(i));
            // The old connections become open again; bits outside the kind mask are left as they
            // were.
            c->state = (c->state & ~CONNECTION_KIND_MASK) | CONNECTION_OPEN;
        }
    } else {
        for (int32_t i = 0; i < added.count(); ++i)
            list.add(static_cast<CONNECTION*>(added.at(i)));
        total_gain += gain;
        list.drop_gone();
        kept = 1;
    }
    // Swapping back marks the nets dirty once more, although their old connections are valid again
    // and need no rebuild.
    list.clear_dirty();
    clear_net_changed(a);
    clear_net_changed(b);
    return kept;
}

int can_swap_pins(PADREC* a, PADREC* b, int mode) {
    // A pin whose copper is bound (PAD_COPPER) is routed and keeps its connection.
    if (a == nullptr || b == nullptr || a == b) return 0;
    if ((a->flags & PAD_COPPER) || (b->flags & PAD_COPPER)) return 0;
    PININFO ia, ib;
    if (!pin_info(a, ia) || !pin_info(b, ib)) return 0;
    if ((ia.gate != nullptr) != (ib.gate != nullptr)) return 0;
    // Group 0 means the pin cannot be exchanged at all.
    if (ia.swap_group == 0 || ia.swap_group != ib.swap_group) return 0;
    if (ia.gate != nullptr) {
        if (ia.gate == ib.gate) return 1;
        // Pins of different gates need the whole gates to change places, so the mode must allow
        // that and both gates must be equivalent and unrouted.
        return (mode & SWAP_GATES) && gates_equivalent(ia.gate, ib.gate);
    }
    // Pins outside gates can be exchanged within one component, not across components.
    return a->owner == b->owner;
}

int swap_candidates(PADREC* pad, int gate_swap, std::vector<PADREC*>& out) {
    out.clear();
    PININFO info;
    if (!pin_info(pad, info)) return 0;
    const int mode = gate_swap ? SWAP_GATES : 0;
    // Drops duplicates and leaves the decision to can_swap_pins, which also refuses the pad
    // itself.
    auto offer = [&](PADREC* other) {
        if (other != nullptr && std::find(out.begin(), out.end(), other) == out.end() &&
            can_swap_pins(pad, other, mode))
            out.push_back(other);
    };
    if (info.gate != nullptr) {
        auto gate_pins = [&](const GATE* g) {
            each_gate_row(g->part, g, [&](int32_t i) { offer(g->part->placed_pin(i)); });
        };
        gate_pins(info.gate);
        if (gate_swap)
            for (int32_t i = 0; i < gate_records.count(); ++i)
                if (gate_records[i] != info.gate && equivalent_records(info.gate, gate_records[i]))
                    gate_pins(gate_records[i]);
    } else if (info.swap_group != 0) {
        PADREC* first = nullptr;
        int32_t n = 0;
        pad->owner->get_pins(first, n);
        for (int32_t i = 0; i < n; ++i)
            offer(&first[i]);
    }
    return !out.empty();
}

// Does not test whether the exchange is allowed; that is for can_swap_pins beforehand. Nets are
// marked dirty but their connections are not rebuilt here.
void swap_pins(PADREC* a, PADREC* b) {
    PININFO ia, ib;
    if (!pin_info(a, ia) || !pin_info(b, ib)) return;
    if (ia.gate != nullptr && ib.gate != nullptr) {
        PADREC* holder = a;
        // Between two gates the gates change places first. If a has position 1 and b position 2,
        // a's net then sits on the pin at position 1 beside b, and exchanging that pin with b
        // brings it to b. If the positions are equal, holder is already b and nothing more is
        // needed.
        if (ia.gate != ib.gate) {
            GATE* moved = ia.gate;
            swap_gates(ia.gate, ib.gate);
            // A's connection now sits in the other gate's place at the same position.
            holder = nullptr;
            each_gate_row(moved->part, moved, [&](int32_t i) {
                if (holder == nullptr && moved->part->pin_map[i].position == ia.position)
                    holder = moved->part->placed_pin(i);
            });
        }
        PININFO ih;
        if (holder != nullptr && holder != b && pin_info(holder, ih) && ih.part == ib.part)
            exchange_rows(ih.part, ih.row, ib.part, ib.row);
        return;
    }
    NET na = a->net, nb = b->net;
    a->set_net(nb);
    b->set_net(na);
    connection_list.mark_net_dirty(na);
    connection_list.mark_net_dirty(nb);
}

int gate_swap_run(DESIGNDOC&) {
    // Declining the question returns 0 with nothing changed; once started, the run returns 1 even
    // if it is stopped.
    if (!layout_hooks()->ask_question(MSG_SWAP_ASK, message_text(MSG_SWAP_ASK, ""))) return 0;
    process_message("%s", message_text(MSG_SWAP_RUNNING, "").c_str());
    std::vector<SWAPENTRY> swaps;
    build_swap_list(swaps);
    // Which record stands in each gate's place: kept swaps exchange them.
    std::vector<int32_t> in_place(static_cast<size_t>(gate_records.count()));
    for (size_t i = 0; i < in_place.size(); ++i)
        in_place[i] = static_cast<int32_t>(i);
    int64_t total = 0;
    int passes = 0;
    bool stopped = false;
    for (;;) {
        ++passes;
        progress_begin(static_cast<int32_t>(swaps.size()), "Pass %d: 100%%", passes);
        int kept = 0;
        for (const SWAPENTRY& e : swaps) {
            // Entries name places, not records. After keeping (0,1), in_place is {1, 0, 2}, so the
            // entry (0,2) tries record 1 against record 2. The list therefore needs no rebuilding
            // between passes.
            int32_t& ra = in_place[static_cast<size_t>(e.gate_a)];
            int32_t& rb = in_place[static_cast<size_t>(e.gate_b)];
            if (try_gate_swap(connection_list, gate_records[ra], gate_records[rb], 0, total)) {
                std::swap(ra, rb);
                ++kept;
            }
            // Asked after a trial has been settled, so stopping never leaves a swap half done, and
            // the swaps kept so far remain.
            if (layout_hooks()->user_abort()) {
                stopped = true;
                break;
            }
            progress_step();
        }
        progress_end();
        // The pass that finds nothing is counted as well, so the reported number is at least 1.
        if (stopped || kept == 0) break;
    }
    swaps.clear();
    layout_hooks()->redraw_all();
    // The total sums negative gains, so its sign is turned to report the length saved.
    info_message(
        "%s", message_text(MSG_SWAP_DONE, "fi", -static_cast<double>(total) / LENGTH_INCH, passes).c_str());
    return 1;
}
