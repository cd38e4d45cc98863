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
class SYMBOL;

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

    void draw(const TRANSFORM& placement, DVC* view) override;
    int write(STREAM& stream) override;
    int read(STREAM& stream) override;

    // The index of the pin of that name (exact), or -1.
    int32_t find_pin(const char* pin_name) const;
    void init_labels(LABEL& reference, LABEL& value) const;
    BOX& compute_bounds(BOX& out);
    void refresh_text_styles();
    BOX& pin_box(BOX& out) const;

    BOX body;
    LABEL labels[2];
    SYMBOL* layers[PACKAGE_LAYER_LISTS] = {}; // owned, null when empty
    PINROW* pins = nullptr;                   // owned
    int32_t pin_count = 0;
    PTRARRAY tracks; // owned TRACK records in package coordinates
    PROPERTYTEXT properties;
};
