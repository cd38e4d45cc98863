/*
 * A set is held either as one layer number or as a bit mask flagged by bit 31, and mask() decodes
 * both forms so that the set operations can work on plain bits. Results are encoded again as a
 * single layer or a flagged mask. The rest looks up names and colours by layer number. colour()
 * chooses a table index from the set, then applies the visibility mask and colour table that the
 * draw mode selects. Those tables, the masks and the current names are shared mutable globals,
 * which the reset functions put back to their defaults.
 */
#include "core/layerset.h"

#include <bit>
#include <cstring>

#include "core/drawmode.h"
#include "core/transform.h"

namespace {

constexpr uint32_t layer_bits = 0x7FFFFFFF;
constexpr uint32_t bits_0_to_29 = 0x3FFFFFFF;
// Used by last(), which leaves layers 29 and 30 out of a mask.
constexpr uint32_t bits_0_to_28 = 0x1FFFFFFF;

const char codes[32][4] = {"TOP", "I1",  "I2",  "I3",  "I4",  "I5", "I6", "I7",  "I8", "I9", "I10",
                           "I11", "I12", "I13", "I14", "BOT", "TS", "BS", "TR",  "BR", "TM", "BM",
                           "M1",  "M2",  "M3",  "M4",  "RIP", "KO", "ED", "DRL", "OC", ""};

// The array is wrapped in a struct so that the whole table can be copied by one assignment, as
// layer_names_reset does. A slot holds 24 characters and the terminating NUL.
struct NAMETABLE {
    char name[32][25];
};

constexpr NAMETABLE default_names = {{"Top Copper", "Inner 1",     "Inner 2",    "Inner 3",
                                      "Inner 4",    "Inner 5",     "Inner 6",    "Inner 7",
                                      "Inner 8",    "Inner 9",     "Inner 10",   "Inner 11",
                                      "Inner 12",   "Inner 13",    "Inner 14",   "Bottom Copper",
                                      "Top Silk",   "Bottom Silk", "Top Resist", "Bottom Resist",
                                      "Top Mask",   "Bottom Mask", "Mech 1",     "Mech 2",
                                      "Mech 3",     "Mech 4",      "ECO Rip",    "Keepout",
                                      "Board Edge", "Drill",       "Occupancy",  ""}};

const char long_names[32][25] = {"Top Copper",
                                 "Inner  1",
                                 "Inner  2",
                                 "Inner  3",
                                 "Inner  4",
                                 "Inner  5",
                                 "Inner  6",
                                 "Inner  7",
                                 "Inner  8",
                                 "Inner  9",
                                 "Inner 10",
                                 "Inner 11",
                                 "Inner 12",
                                 "Inner 13",
                                 "Inner 14",
                                 "Bottom Copper",
                                 "Top Silk Screen",
                                 "Bottom Silk Screen",
                                 "Top Solder Resist",
                                 "Bottom Solder Resist",
                                 "Top SMT Paste Mask",
                                 "Bottom SMT Paste Mask",
                                 "Mechanical 1",
                                 "Mechanical 2",
                                 "Mechanical 3",
                                 "Mechanical 4",
                                 "ECO Rip",
                                 "Keepout",
                                 "Board Edge",
                                 "Drill",
                                 "Occupancy",
                                 ""};

NAMETABLE current_names = default_names;

// The default screen colours (0x00BBGGRR): layers 0-30, 31 unused, the copper classes 32-39.
#define QUOR_DEFAULT_LAYER_COLOURS                                                                           \
    0x0000C0, 0x4080FF, 0xC0C000, 0xC000C0, 0x00C0C0, 0xC0C0C0, 0xFF0000, 0x00FF00, 0x000080, 0x008000,      \
        0x808000, 0x800080, 0x008080, 0x400040, 0x404000, 0xC00000, 0xFFFF00, 0xFF00FF, 0x00C000, 0x00C000,  \
        0x00C0C0, 0x00C0C0, 0xC0C0C0, 0x0000C0, 0x00C000, 0x00C0C0, 0x0000FF, 0x0000FF, 0x00FFFF, 0x808080,  \
        0x4080FF, 0x000000, 0xC000C0, 0x0000C0, 0xC00000, 0xC0C0C0, 0x008080, 0x0000C0, 0xC00000, 0x808040

// An unchanging copy for layerset_reset_colours, since both live tables can be overwritten.
constexpr int32_t default_screen_colours[40] = {QUOR_DEFAULT_LAYER_COLOURS};

// The fixed colours of draw modes 1-5 and 13-15.
const int32_t fixed_colours[16] = {-1, 0x000000, 0x00C000, 0xC0C0C0, 0x00FFFF, 0xFFFFFF, -1,       -1,
                                   -1, -1,       -1,       -1,       -1,       0xC00000, 0x000000, 0x00C000};

// 31 is refused because bit 31 marks a mask and can't stand for a layer.
bool valid_layer(int layer) {
    return layer >= 0 && layer < LAYER_COUNT;
}

// A set from plain layer bits, as intersections make them: none, one layer or a mask.
uint32_t from_bits(uint32_t bits) {
    if (bits == 0) return LAYERSET_NONE;
    // Bits 0x8 hold one layer, so the result is the plain number 3 and not the mask 0x80000008.
    if (std::popcount(bits) == 1) return static_cast<uint32_t>(std::countr_zero(bits));
    return 0x80000000u | bits;
}

// Both bits of a pair are read before either is cleared, so a set holding both sides keeps both.
// Layers outside the four pairs are unchanged. Example: 0x00010001 (layers 0 and 16) becomes
// 0x00028000 (layers 15 and 17).
uint32_t flip_bits(uint32_t bits) {
    static const int pairs[4][2] = {{0, 15}, {16, 17}, {18, 19}, {20, 21}};
    for (const auto& p : pairs) {
        const uint32_t a = 1u << p[0], b = 1u << p[1];
        const bool has_a = bits & a, has_b = bits & b;
        bits &= ~(a | b);
        if (has_a) bits |= b;
        if (has_b) bits |= a;
    }
    return bits;
}

} // namespace

// Constant-initialised, so that they hold their defaults before any start-up code runs.
int32_t layer_screen_colours[40] = {QUOR_DEFAULT_LAYER_COLOURS};
int32_t layer_output_colours[40] = {QUOR_DEFAULT_LAYER_COLOURS};
uint32_t layer_screen_visible = 0xFFFFFFFF;
uint32_t layer_output_visible = 0xFFFFFFFF;
LAYERSET layerset_copper = LAYERSET_ALL_COPPER;
// A plain mask, not a LAYERSET value: inverting LAYERSET_ALL_COPPER also clears bit 31. Layers 0
// and 15 go out with the copper and are put back by the last two terms, which gives 0x7BFF8001.
uint32_t layerset_outer_layers = ~(LAYERSET_ALL_COPPER | (1u << LAYER_ECO_RIP)) | 1u | (1u << 15);

uint32_t LAYERSET::mask() const {
    if (is_mask()) return value & layer_bits;
    // A value of 31 or more without the mask flag names no layer. The test also keeps the shift
    // count within the width of the type.
    return value < static_cast<uint32_t>(LAYER_COUNT) ? 1u << value : 0;
}

int LAYERSET::has_layer(int layer) const {
    // The range test must come first, as a negative or too large shift count is undefined.
    return valid_layer(layer) && (mask() & (1u << layer)) != 0;
}

int LAYERSET::intersects(LAYERSET other) const {
    return (mask() & other.mask()) != 0;
}

// An empty other is contained in every set, even an empty one.
int LAYERSET::contains_all(LAYERSET other) const {
    return (other.mask() & ~mask()) == 0;
}

void LAYERSET::add(LAYERSET other) {
    const uint32_t theirs = other.mask();
    if (theirs == 0) return;
    const uint32_t mine = mask();
    if (mine == 0) {
        // The raw value is copied, so a single layer stays in its single form.
        value = other.value;
        return;
    }
    // The comparison is between decoded masks: adding 0x80000008 to the single layer 3 leaves the
    // value 3.
    if (mine == theirs) return;
    // Two different non-empty masks join to at least two bits, so the mask form is right here.
    // Layers 0 and 15 give 0x80008001.
    value = 0x80000000u | mine | theirs;
}

void LAYERSET::intersect_with(LAYERSET other) {
    // LAYERSET_TOP_SIDE with LAYERSET_ALL_COPPER leaves only bit 0, which from_bits turns into the
    // single layer 0.
    value = from_bits(mask() & other.mask() & bits_0_to_29);
}

// The caller must supply 30 readable ints. Layer 30 has no flag and is dropped.
void LAYERSET::intersect_flags(const int* flags) {
    uint32_t keep = 0;
    for (int j = 0; j < 30; ++j)
        if (flags[j] != 0) keep |= 1u << j;
    value = from_bits(mask() & keep);
}

void LAYERSET::set_range(int a, int b) {
    if (!valid_layer(a) || !valid_layer(b)) {
        value = LAYERSET_NONE;
        return;
    }
    if (a == b) {
        value = static_cast<uint32_t>(a);
        return;
    }
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    const uint32_t upto_b = b >= 30 ? layer_bits : (1u << (b + 1)) - 1;
    // Bits up to b, less those below a. For 1 to 14 that is 0x7FFF without 0x1, giving 0x80007FFE,
    // which is LAYERSET_INNER.
    value = 0x80000000u | (upto_b & ~((1u << a) - 1));
}

void LAYERSET::flip() {
    if (is_mask()) {
        value = 0x80000000u | flip_bits(value & layer_bits);
        return;
    }
    // A single layer goes through its bit and back: 16 becomes bit 16, then bit 17, then 17. A
    // value that names no layer is left alone, since its mask is 0 and has no bit to count to.
    if (valid_layer(static_cast<int>(value)))
        value = static_cast<uint32_t>(std::countr_zero(flip_bits(mask())));
}

void LAYERSET::transform(const TRANSFORM& t) {
    if (t.mirror_flags == 1 || t.mirror_flags == 2) flip();
}

int LAYERSET::is_bottom() const {
    // A mask counts as bottom only when it is exactly layers 15 and 17. The mask 0x80008000 gives
    // 0 although the single layer 15 gives 1.
    if (is_mask()) return value == LAYERSET_BOTTOM_SIDE;
    return value == 15 || value == 17 || value == 19 || value == 21;
}

uint32_t LAYERSET::first() const {
    if (!is_mask()) return value;
    const uint32_t bits = value & layer_bits;
    return bits != 0 ? static_cast<uint32_t>(std::countr_zero(bits)) : LAYERSET_NONE;
}

// A single layer is returned unfiltered, even 29 or 30. In a mask, 0x80010001 has 15 leading zeros
// once bit 31 is stripped, so the result is 31 - 15 = 16.
uint32_t LAYERSET::last() const {
    if (!is_mask()) return value;
    const uint32_t bits = value & bits_0_to_28;
    return bits != 0 ? static_cast<uint32_t>(31 - std::countl_zero(bits)) : LAYERSET_NONE;
}

// First picks c, an index into the 40-entry colour tables, then lets the draw mode decide which
// table, if any, it is used with.
int32_t LAYERSET::colour(int draw_mode) const {
    int c;
    if (!is_mask()) {
        if (!valid_layer(static_cast<int>(value))) return -1;
        const int n = static_cast<int>(value);
        // The pin flag is tested first and wins if both flags are set. Pins have classes of their
        // own on layers 0 and 15 only, free pads on the inner copper layers as well.
        if (draw_mode & DRAW_PIN)
            c = n == 0 ? 33 : n == 15 ? 34 : n;
        else if (draw_mode & DRAW_FREE_PAD)
            c = n == 0 ? 37 : n == 15 ? 38 : (n >= 1 && n <= 14) ? 39 : n;
        else
            c = n;
    } else if (value == LAYERSET_TOP_SIDE) {
        // The exact side sets take the colour of their silk layer, whatever the pin and free pad
        // flags say.
        c = 16;
    } else if (value == LAYERSET_BOTTOM_SIDE) {
        c = 17;
    } else {
        const bool top = value & 1, bottom = value & (1u << 15);
        // Classes 32 to 35 mean both outer copper layers, top only, bottom only and neither. Free
        // pads use the same order from 36, so LAYERSET_ALL_COPPER gives 32, or 36 for a free pad.
        c = top && bottom ? 32 : top ? 33 : bottom ? 34 : 35;
        if (draw_mode & DRAW_FREE_PAD) c += 4;
    }
    if (c >= 40) return -1;
    switch (draw_mode & DRAW_MODE_MASK) {
    case DRAW_NORMAL:
    case DRAW_OUTLINE:
        // One visible layer is enough for the whole set to be shown.
        return (mask() & layer_screen_visible) != 0 ? layer_screen_colours[c] : -1;
    case DRAW_ARTWORK:
    case DRAW_RESIST:
    case DRAW_PASTE:
    case DRAW_DRILL_PLOT:
    case DRAW_MECHANICAL:
        return (mask() & layer_output_visible) != 0 ? layer_output_colours[c] : -1;
    // The result here is a pair of layers, not a colour: the last layer in the low byte and the
    // first in the next. Layer 3 alone gives 0x0303. The drill layer gives 15, the same as
    // LAYERSET_ALL_COPPER with last 15 and first 0.
    case DRAW_DRILL_DATA: {
        if ((mask() & layer_output_visible) == 0) return -1;
        if (!is_mask()) return value == LAYER_DRILL ? 15 : static_cast<int32_t>(value | (value << 8));
        return static_cast<int32_t>((last() & 0xFF) | ((first() & 0xFF) << 8));
    }
    default:
        return fixed_colours[draw_mode & DRAW_MODE_MASK];
    }
}

const char* layer_code(int layer) {
    return valid_layer(layer) ? codes[layer] : "";
}

const char* layer_default_name(int layer) {
    return valid_layer(layer) ? default_names.name[layer] : "";
}

const char* layer_long_name(int layer) {
    return valid_layer(layer) ? long_names[layer] : "";
}

// The pointer leads into the live table, so its text changes with a later rename or reset.
const char* layer_name(int layer) {
    return valid_layer(layer) ? current_names.name[layer] : "";
}

void layer_set_name(int layer, const char* name) {
    if (!valid_layer(layer)) return;
    if (name == nullptr) name = "";
    char* slot = current_names.name[layer];
    size_t n = strnlen(name, 24);
    // The whole slot is cleared because it is stored as 25 bytes: no tail of a longer old name
    // remains, and the NUL after at most 24 characters is already in place.
    std::memset(slot, 0, 25);
    std::memcpy(slot, name, n);
}

void layer_names_reset() {
    current_names = default_names;
}

// Writing through this pointer bypasses layer_set_name, so the writer must leave a NUL within each
// 25-byte slot.
char (*layer_names_block())[25] {
    return current_names.name;
}

void layerset_set_screen_visible(uint32_t mask) {
    layer_screen_visible = mask;
}

// Output colours return to the screen defaults too, and both masks show every layer again.
void layerset_reset_colours() {
    std::memcpy(layer_screen_colours, default_screen_colours, sizeof layer_screen_colours);
    std::memcpy(layer_output_colours, default_screen_colours, sizeof layer_output_colours);
    layer_screen_visible = layer_output_visible = 0xFFFFFFFF;
}

void layerset_make_copper_masks() {
    layerset_copper = LAYERSET_ALL_COPPER;
    layerset_outer_layers = ~(LAYERSET_ALL_COPPER | (1u << LAYER_ECO_RIP)) | 1u | (1u << 15);
}
