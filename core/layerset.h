#pragma once
// One 32-bit value naming one layer or a set of layers. Bit 31 clear: bits 0-30 hold one
// layer number 0-30. Bit 31 set: bits 0-30 are a mask, bit n standing for layer n.
// A bare layer number is a valid set, so every operation taking a set takes a layer too.
#include <cstdint>

struct TRANSFORM;

constexpr uint32_t LAYERSET_NONE = 0x80000000;
constexpr uint32_t LAYERSET_ALL_COPPER = 0x8000FFFF;
constexpr uint32_t LAYERSET_INNER = 0x80007FFE;
constexpr uint32_t LAYERSET_MECH = 0x83C00000;
constexpr uint32_t LAYERSET_TOP_SIDE = 0x80010001;
constexpr uint32_t LAYERSET_BOTTOM_SIDE = 0x80028000;

enum : int {
    LAYER_TOP_COPPER = 0,
    LAYER_BOTTOM_COPPER = 15,
    LAYER_TOP_SILK = 16,
    LAYER_BOTTOM_SILK = 17,
    LAYER_TOP_RESIST = 18,
    LAYER_BOTTOM_RESIST = 19,
    LAYER_TOP_MASK = 20,
    LAYER_BOTTOM_MASK = 21,
    LAYER_MECH_1 = 22,
    LAYER_ECO_RIP = 26,
    LAYER_KEEPOUT = 27,
    LAYER_BOARD_EDGE = 28,
    LAYER_DRILL = 29,
    LAYER_OCCUPANCY = 30,
    LAYER_COUNT = 31,
};

struct LAYERSET {
    uint32_t value;

    constexpr LAYERSET(uint32_t v = LAYERSET_NONE) : value(v) {}
    bool operator==(const LAYERSET&) const = default;

    bool is_mask() const { return (value & 0x80000000u) != 0; }
    // The set as a plain mask of bits 0-30 (a single layer n gives 1 << n; a value that is
    // no layer gives 0).
    uint32_t mask() const;
    // 1 when the set is that layer or holds it.
    int has_layer(int layer) const;
    int intersects(LAYERSET other) const;
    int contains_all(LAYERSET other) const;
    // Adds other: none adds nothing, an empty set becomes other, equal sets stay as they are
    // (a single layer stays single), otherwise the mask of both.
    void add(LAYERSET other);
    // The common layers among 0-29 (layer 30 never survives): none, a single layer when one
    // remains, else their mask.
    void intersect_with(LAYERSET other);
    // Keeps the layers j in 0-29 whose flag j is non-zero (30 flags).
    void intersect_flags(const int* flags);
    // a = b: that layer; otherwise the mask of the inclusive range (either order); a layer
    // outside 0-30 gives none.
    void set_range(int a, int b);
    // Top and bottom swap: 0/15, 16/17, 18/19, 20/21.
    void flip();
    // Flips when exactly one axis is mirrored.
    void transform(const TRANSFORM& t);
    int is_bottom() const;
    // The layer itself, or the lowest layer of a mask; LAYERSET_NONE for an empty set.
    uint32_t first() const;
    // The layer itself, or the highest of layers 0-28 in a mask; LAYERSET_NONE when none.
    uint32_t last() const;
    // The colour (0x00BBGGRR) of the set in a draw mode, or -1 when it is not shown.
    int32_t colour(int draw_mode) const;
};

// Layer names: codes (region files, DDE, the outside autorouter), default names, long
// names (CADCAM headings) and the user's current names, which start as the defaults and
// are stored with the design as 32 slots of 25 bytes. Out-of-range layers give "".
const char* layer_code(int layer);
const char* layer_default_name(int layer);
const char* layer_long_name(int layer);
const char* layer_name(int layer);
void layer_set_name(int layer, const char* name);
void layer_names_reset();
// The 800-byte block of current names, as stored.
char (*layer_names_block())[25];

// Colours by draw mode: the screen table (40 entries: layers 0-30, then the copper classes
// 32-39) and the masks of the layers shown on screen and in the current output run, all
// visible at start. The editor's layer settings set the screen mask; the board renderer
// sets the output mask and colour table at the start of every run.
extern int32_t layer_screen_colours[40];
extern int32_t layer_output_colours[40];
extern uint32_t layer_screen_visible;
extern uint32_t layer_output_visible;
void layerset_set_screen_visible(uint32_t mask);
void layerset_reset_colours();

// Derived from LAYERSET_ALL_COPPER at start and whenever the copper layer count changes:
// a copy of it, and the plain mask of all layers but the inner copper layers and ECO Rip.
extern LAYERSET layerset_copper;
extern uint32_t layerset_outer_layers;
void layerset_make_copper_masks();
