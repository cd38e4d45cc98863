#pragma once
// A footprint: its pins (pad records relative to the package origin, with pin names), its
// graphics by layer, optional copper tracks, and a property list. Packages live in package
// libraries and, once used, in the design's package cache; components are placed instances.
#include <cstdint>

#include "core/box.h"
#include "core/propertytext.h"
#include "core/ptrarray.h"
#include "core/transform.h"
#include "layout/label.h"
#include "layout/libitem.h"
#include "layout/padrec.h"

class DVC;
class LIBCACHE;
class LIBSET;
class RECORDBUF;
class SYMBOL;
struct TRACK;

// The layer lists of a package, in this order.
enum : int {
    PACKAGE_TOP_SILK = 0,
    PACKAGE_BOTTOM_SILK = 1,
    PACKAGE_KEEPOUT = 2,
    PACKAGE_OCCUPANCY = 3,
    PACKAGE_MECH = 4, // 4-7: Mech 1-4
    PACKAGE_LAYER_LISTS = 8,
};
// "TSLK", "BSLK", "KEEPOUT", "OCCUPANCY", "MECH1" ... "MECH4".
extern const char* const package_list_names[PACKAGE_LAYER_LISTS];

// A track record of n segments that no store holds (a package's copper, a preview copy):
// zeroed, with room for its n + 1 vertices; null for an impossible n. Freed by free_track.
TRACK* new_track(int32_t n);
void free_track(TRACK* track);

// One pin of a package: the pad record relative to the package origin and the pin name.
struct PINROW {
    PADREC pad;
    char name[8]; // at most 7 characters
};

class PACKAGE : public LIBITEM {
public:
    // An empty package; the name is cut to 19 characters.
    explicit PACKAGE(const char* name);
    // Made from parts collected on the board (the lists are emptied): eight graphics lists,
    // pin rows, tracks and the property text.
    PACKAGE(const char* name, const TRANSFORM& origin, PTRARRAY* graphics, PTRARRAY& pin_rows,
            PTRARRAY& track_list, const PROPERTYTEXT& property_text);
    ~PACKAGE() override;

    // The creator of the package cache: an empty package of the name.
    static LIBITEM* create(const char* name);

    // The preview: the package at the placement, fitted into the view.
    void draw(const TRANSFORM& placement, DVC* view) override;
    // The package at the placement as it stands on the board, for rubber bands: tracks, pins,
    // silk and mechanical lists in their layer colours and, on a screen, the pin names.
    void draw_at(const TRANSFORM& placement, DVC& device, int mode) const;
    // The package block (in libraries and in the design's package cache).
    int write(STREAM& stream) override;
    // Reads a package block; 0 when the stream does not hold a whole block. A block that does
    // not hold what its head and counts claim raises RECORDBUF::DAMAGED and leaves the package
    // as it was.
    int read(STREAM& stream) override;
    void write(RECORDBUF& block) const;

    // The index of the pin of that name (exact), or -1.
    int32_t find_pin(const char* pin_name) const;
    void init_labels(LABEL& reference, LABEL& value) const;
    BOX& compute_bounds(BOX& out);
    void refresh_text_styles();
    BOX& pin_box(BOX& out) const;
    // The name of pin i, or null outside the table.
    const char* pin_name(int32_t index) const;
    // Row i as a pad record placed on the board by the placement: moved, turned and with its
    // layers on the placement's side; no net, no owner.
    PADREC placed_pin(int32_t index, const TRANSFORM& placement) const;

    // The format of the blocks written, and the pin entry's size in a block.
    static constexpr int16_t FORMAT = 660;
    static constexpr int32_t PIN_ENTRY_SIZE = 36;
    static constexpr int32_t HEAD_SIZE = 28;

    BOX body;
    LABEL labels[2];
    SYMBOL* layers[PACKAGE_LAYER_LISTS] = {}; // owned, null when empty
    PINROW* pins = nullptr;                   // owned
    int32_t pin_count = 0;
    PTRARRAY tracks; // owned TRACK records in package coordinates (new_track, free_track)
    PROPERTYTEXT properties;
};

// The package libraries and the design's cache of packages.
extern LIBSET package_libraries;
extern LIBCACHE package_cache;
