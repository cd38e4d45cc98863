#pragma once
// A synthetic board for benchmarks, built straight into the design's collections: a grid of
// components of one ten-pin package, escape tracks from their pins, one via per component and
// a ground bus joining every component, over a board of the given size centred on the origin.
// The board is one that could be made: pads, vias and tracks of different nets stand at least
// the default strategy's clearances (10 th) apart, on cells of 200 by 200 th (the default
// board's; a board of other columns and rows keeps that density when its size follows them, as
// synthboard_scaled's does).
//
// The default is the board of the board-scale benchmarks: 2,000 components of 10 pads, 50,000
// track segments on top and bottom copper, 2,000 vias, 10 by 8 inches. Nets: "GND" (pin 1 of
// every component, joined by copper: the largest net), "VCC" (pin 10 of every component, no
// copper: 2,000 pins for the ratsnest) and two-pin signal nets between neighbouring components.
#include <cstdint>

class PACKAGE;
struct PADREC;

struct SYNTHBOARDSPEC {
    int32_t columns = 50;
    int32_t rows = 40;
    int32_t width = 25400000;  // 10 in
    int32_t height = 20320000; // 8 in
};

// The default board grown by the factor in components: columns and rows each by its square
// root (rounded), the board's size with them, so that the density stays that of the default.
SYNTHBOARDSPEC synthboard_scaled(double factor);
// The factors, in percent of the default's components, that the benchmarks run at to show how
// each operation grows (0.25x to 4x); k of time ~ n^k comes from the first and the last.
constexpr int SYNTHBOARD_GROWTH[] = {25, 50, 100, 200, 400};

struct SYNTHBOARD {
    int32_t components = 0;
    int32_t pads = 0;
    int32_t vias = 0;
    int32_t tracks = 0;
    int32_t segments = 0;
    int32_t nets = 0;
    // A pin of the largest net (GND), where a trace of it starts.
    PADREC* largest_net_pin = nullptr;
    PACKAGE* package = nullptr;
};

// Empties the design (its collections, as the design clear does, without a document) and
// builds the board: styles "PIN" (through-hole), "SMD", "VIA" and trace style "T8", the
// package "SYN10" in the package cache, components "U1".."Un" with their pins and nets, and
// the copper. The ratsnest is not built (rebuild it to measure that).
SYNTHBOARD build_synthetic_board(const SYNTHBOARDSPEC& spec = SYNTHBOARDSPEC());
// Empties the design again.
void clear_synthetic_board();
