#pragma once
// What board objects give when a library part is made from them: the property texts (script
// blocks, and the name-and-index text of a component), the eight graphics lists by package
// layer slot, the pin rows and the copper tracks. Making packages and symbols, breaking
// components up and the library compile all collect through it. The collection owns its texts,
// graphics and pin rows (what a built part does not take over is freed with it); the tracks are
// the board's own records, which a package copies.
#include <cstdint>
#include <vector>

#include "core/propertytext.h"
#include "core/ptrarray.h"
#include "core/transform.h"
#include "layout/package.h"

class LAYOUTOBJECT;
class LIBRARY;
class SYMBOL;

// The marker whose placement is the origin of a part made from the board.
constexpr const char* ORIGIN_MARKER = "$MKRORIGIN";

class PACKAGEPARTS {
public:
    PACKAGEPARTS() = default;
    ~PACKAGEPARTS();
    PACKAGEPARTS(const PACKAGEPARTS&) = delete;
    PACKAGEPARTS& operator=(const PACKAGEPARTS&) = delete;

    // The object's parts for a package (LAYOUTOBJECT::add_to_package): whether it gave any.
    int add_package_parts(LAYOUTOBJECT& object);
    // The object's graphics for a symbol (LAYOUTOBJECT::add_to_symbol) into graphics list 0.
    int add_symbol_parts(LAYOUTOBJECT& object);
    // Frees everything collected.
    void clear();

    // The placement point of a collected origin marker; false when there is none.
    bool marker_origin(TRANSFORM& out) const;
    // A package's origin: the origin marker's point, else the first pin row's position.
    TRANSFORM package_origin() const;
    // A symbol's origin: the origin marker's point, else the centre of the box given.
    TRANSFORM symbol_origin(const BOX& tagged_bounds) const;
    // The one collected text (empty when there is none).
    PROPERTYTEXT joined_text() const;

    // A package of the name at the origin from everything collected (taken over).
    PACKAGE* build_package(const char* name, const TRANSFORM& origin, const PROPERTYTEXT& properties);
    // A symbol of the name at the origin from graphics list 0 (taken over).
    SYMBOL* build_symbol(const char* name, const TRANSFORM& origin);

    int32_t graphic_count() const;

    PTRARRAY texts;                         // TEXTBLOCK (owned)
    PTRARRAY graphics[PACKAGE_LAYER_LISTS]; // GOBJECT (owned)
    PTRARRAY pins;                          // PINROW (owned)
    PTRARRAY tracks;                        // TRACK records of the board (not owned)
};

// The package written as a library block (32-bit lengths) and added to the library under its
// name; an entry of the name takes the new block. Errors of the library are raised.
void store_package(LIBRARY& library, const PACKAGE& package);

class LIBSET;
// The names of the set's writable libraries, for the list of a form (valid while the set is
// unchanged).
std::vector<const char*> writable_library_names(const LIBSET& set);
