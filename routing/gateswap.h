#pragma once
// Gate and pin swap. Logically equivalent gates of a netlist part, or of two parts of one
// device, may exchange their connections without changing the circuit, and so may the pins of
// one swap group. The optimiser (gate_swap_run) tries every pair of equivalent gates, farthest
// apart first, keeps each exchange that shortens the ratsnest and repeats passes until one keeps
// none. The interactive pin swap of the ratsnest mode asks swap_candidates and swap_pins.
//
// Equivalent gates: two records of one gate type whose pins are all placed; of two parts, only
// when both have the same package and the same device and value texts and every pin row outside
// the gates (supplies and the like) has the same net in both; and no pin of either gate is
// routed (its copper reaches a track).
#include <cstdint>
#include <vector>

#include "core/point.h"

class CONNECTIONLIST;
class DESIGNDOC;
class NETLISTPART;
struct GATE;
struct PADREC;

// A pair of equivalent gates (indices in the gate table) and the distance between them.
struct SWAPENTRY {
    int32_t gate_a;
    int32_t gate_b;
    int32_t distance;
};

// Bit 0 of the pin-swap mode: pins of equivalent gates may be swapped too.
constexpr int SWAP_GATES = 1;

int gates_equivalent(const GATE* a, const GATE* b);
// Every pair i < j of equivalent gates of the gate table, farthest apart first.
void build_swap_list(std::vector<SWAPENTRY>& out);
// Swaps the two gates and keeps the swap when the ratsnest's length changes by less than the
// minimum gain (with 0: when it gets shorter): the new connections join the list and the change
// is added to the total. Otherwise the gates go back and the ratsnest is as it was. 1 when kept.
int try_gate_swap(CONNECTIONLIST& list, GATE* a, GATE* b, int32_t minimum_gain, int64_t& total_gain);
// Exchanges the nets of corresponding pins (same position in the gate) and the gates' parts and
// element ids; both nets are marked for the ratsnest.
void swap_gates(GATE* a, GATE* b);
// The mean of the positions of the gate's placed pins, rounded; 0 when none is placed.
int gate_position(const NETLISTPART* part, POINT& out, const GATE* gate);

// Whether the two pads may exchange their connections (SWAP_GATES in the mode lets pins of
// equivalent gates swap).
int can_swap_pins(PADREC* a, PADREC* b, int mode);
// The pads the pad may be swapped with; 1 when there is any.
int swap_candidates(PADREC* pad, int gate_swap, std::vector<PADREC*>& out);
// Gate pins: the gates first when they differ, then the pins within the gate; other pins
// exchange their nets. Both nets are marked for the ratsnest.
void swap_pins(PADREC* a, PADREC* b);

// The optimiser command: after question 3841 (0 when declined), passes until one keeps no swap,
// Esc ending the run after the swap in hand; then information message 3843 with the saving in
// inches and the number of passes. 1 after running.
int gate_swap_run(DESIGNDOC& editor);
